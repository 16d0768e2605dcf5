#include "gui/CSelectable.h"

#include "views/ZCEventData.h"

#include <algorithm>
#include <cstring>

TOLVA_BEGIN_NAMESPACE

template class ZCNeighborable<CSelectable*>;

const char* SelectLevelToText(int level)
{
    return level >= 0 && level < kSelectLevelCount ? kSelectLevelNames[level] : nullptr;
}

int SelectLevelFromText(const char* name)
{
    if (name == nullptr)
        return -1;
    for (int level = 0; level < kSelectLevelCount; ++level)
        if (std::strcmp(name, kSelectLevelNames[level]) == 0)
            return level;
    return -1;
}

CSelectable& CSelectable::operator=(const CSelectable& other)
{
    m_MinSelect = other.m_MinSelect;
    m_MaxSelect = other.m_MaxSelect;
    m_CurrSelect = other.m_CurrSelect;
    m_ModeMask = other.m_ModeMask;
    m_Mode = other.m_Mode;
    return *this;
}

CSelectable::~CSelectable() = default;

void CSelectable::SetSelectionSelf() {}

bool CSelectable::CanDoSelectionSelf(int) const
{
    return true;
}

bool CSelectable::IsStrictSelectSelf() const
{
    return false;
}

void CSelectable::SetModeSelf() {}

bool CSelectable::CanDoModeSelf(unsigned) const
{
    return true;
}

bool CSelectable::CanSwapSelectionsSelf(const CSelectable*) const
{
    return true;
}

bool CSelectable::CanDoSelection(int level) const
{
    return m_MinSelect <= level && level <= m_MaxSelect && CanDoSelectionSelf(level);
}

int CSelectable::SetSelection(int level, bool notify)
{
    if (IsStrictSelectSelf() && !CanDoSelection(level))
        return m_CurrSelect;
    const int clamped = std::clamp(level, m_MinSelect, m_MaxSelect);
    if (clamped != m_CurrSelect) {
        m_CurrSelect = clamped;
        if (notify)
            SetSelectionSelf();
    }
    return m_CurrSelect;
}

int CSelectable::GetMinMax(int& minimum, int& maximum) const
{
    minimum = m_MinSelect;
    maximum = m_MaxSelect;
    return m_CurrSelect;
}

int CSelectable::SetMinMax(int minimum, int maximum)
{
    if (maximum < minimum)
        minimum = maximum = 0;
    m_MinSelect = minimum;
    m_MaxSelect = maximum;
    const int clamped = std::clamp(m_CurrSelect, minimum, maximum);
    if (clamped != m_CurrSelect) {
        m_CurrSelect = clamped;
        SetSelectionSelf();
    }
    return m_CurrSelect;
}

bool CSelectable::CanDoMode(unsigned mode) const
{
    return (mode & m_ModeMask) != 0 && CanDoModeSelf(mode);
}

unsigned CSelectable::SetMode(unsigned mode)
{
    if (CanDoMode(mode)) {
        m_Mode = mode;
        SetModeSelf();
    }
    return m_Mode;
}

bool CSelectable::GetSelectableFlag(ESelectableFlags flag) const
{
    const int bit = int(flag);
    return bit >= 0 && bit < 32 && (m_SelectableFlags >> bit & 1u) != 0;
}

void CSelectable::SetSelectableFlag(ESelectableFlags flag, bool on)
{
    const int bit = int(flag);
    if (bit < 0 || bit >= 32)
        return;
    if (on)
        m_SelectableFlags |= 1u << bit;
    else
        m_SelectableFlags &= ~(1u << bit);
}

bool CSelectable::CanSwapSelections(const CSelectable* a, const CSelectable* b)
{
    return a != nullptr && b != nullptr && a->CanDoSelection(b->m_CurrSelect) && b->CanDoSelection(a->m_CurrSelect) &&
           a->CanSwapSelectionsSelf(b) && b->CanSwapSelectionsSelf(a);
}

void CSelectable::SwapSelections(CSelectable* a, CSelectable* b)
{
    if (a == nullptr || b == nullptr)
        return;
    const int levelA = a->m_CurrSelect, levelB = b->m_CurrSelect;
    a->SetSelection(levelB, true);
    b->SetSelection(levelA, true);
}

CSelectable* CSelectable::FindNextHighestSelectable(ENeighbors direction)
{
    CSelectable* const first = GetNeighbor(direction);
    CSelectable* kept = nullptr;
    int visits = 0;
    for (CSelectable* s = first; s != nullptr && s != this; s = s->GetNeighbor(direction)) {
        if (visits > 0 && s == first)
            break;
        ++visits;
        if (s->CanDoSelection(m_CurrSelect)) {
            if (kept == nullptr || s->m_CurrSelect > kept->m_CurrSelect)
                kept = s;
            if (kept->m_CurrSelect == m_CurrSelect - 1)
                break;
        }
        if (visits >= kMaxTabVisits)
            break;
    }
    return kept;
}

CSelectable* CSelectable::DoTab(ENeighbors direction)
{
    CSelectable* next = FindNextHighestSelectable(direction);
    if (next == nullptr || !CanSwapSelections(this, next))
        return nullptr;
    SwapSelections(this, next);
    return next;
}

CSelectableHome& CSelectableHome::operator=(const CSelectableHome& other)
{
    if (this != &other) {
        CSelectable::operator=(other);
        m_SelectableList = other.m_SelectableList;
    }
    return *this;
}

CSelectableHome::~CSelectableHome() = default;

ENeighbors CSelectableHome::DirectionFromTabModifiers(const PluginViewManager::ZCEventData& event)
{
    const bool* modifiers = event.GetKeyModifiers();
    const bool shift = modifiers[eModifierShift];
    const bool alt = modifiers[eModifierAlt];
    if (alt)
        return shift ? eNeighborTop : eNeighborBottom;
    return shift ? eNeighborLeft : eNeighborRight;
}

void CSelectableHome::BuildSelectableListSelf() {}

void CSelectableHome::BuildSelectableList()
{
    m_SelectableList.clear();
    BuildSelectableListSelf();
}

void CSelectableHome::GoHome(bool notify)
{
    for (CSelectable* s : m_SelectableList)
        if (s != nullptr)
            s->SetSelection(m_ListHomeLevel, notify);
    SetSelection(m_OwnHomeLevel, true);
}

void CSelectableHome::ResetSelectedList()
{
    for (CSelectable* s : m_SelectableList)
        if (s != nullptr)
            s->SetSelection(m_ListHomeLevel, true);
}

bool CSelectableHome::IsSelected(const CSelectable* selectable) const
{
    return selectable != nullptr && selectable->GetSelection() >= m_SelectedLevel;
}

bool CSelectableHome::IsThisYours(const CSelectable* selectable) const
{
    return selectable != nullptr &&
           std::find(m_SelectableList.begin(), m_SelectableList.end(), selectable) != m_SelectableList.end();
}

int CSelectableHome::GetNumSelectedControls(int from, int to) const
{
    int count = 0;
    for (const CSelectable* s : m_SelectableList)
        if (s != nullptr && s->GetSelection() >= from && s->GetSelection() <= to)
            ++count;
    return count;
}

void CSelectableHome::GetListMinMax(int& minimum, int& maximum) const
{
    bool any = false;
    minimum = maximum = 0;
    for (const CSelectable* s : m_SelectableList) {
        if (s == nullptr)
            continue;
        if (!any || s->GetMinSelection() < minimum)
            minimum = s->GetMinSelection();
        if (!any || s->GetMaxSelection() > maximum)
            maximum = s->GetMaxSelection();
        any = true;
    }
}

CSelectable* CSelectableHome::CurrMaxSelected()
{
    CSelectable* highest = nullptr;
    for (CSelectable* s : m_SelectableList)
        if (s != nullptr && (highest == nullptr || s->GetSelection() > highest->GetSelection()))
            highest = s;
    // Compared with the home's current level: once a click made a listed
    // selectable active, the home has left its own home level.
    if (highest != nullptr && highest->GetSelection() > GetSelection())
        return highest;
    return this;
}

bool CSelectableHome::AdjustSelectionToClick(std::vector<CSelectable*>& clicked, const bool* modifiers)
{
    clicked.erase(std::remove(clicked.begin(), clicked.end(), nullptr), clicked.end());
    const bool shift = modifiers != nullptr && modifiers[eModifierShift];
    CSelectable* home = CurrMaxSelected();
    const int selectedCount = GetNumSelectedControls(m_ListHomeLevel + 1, m_OwnHomeLevel);

    if (clicked.empty()) {
        if (!shift)
            GoHome(true);
        return false;
    }

    if (shift) {
        for (CSelectable* p : clicked) {
            const int level = p->GetSelection();
            if (level == m_ListHomeLevel) {
                if (home != this) {
                    if (p->GetSelectableFlag(eSelectableNoMultipleSelection))
                        continue;
                    if (!home->GetSelectableFlag(eSelectableNoMultipleSelection)) {
                        p->SetSelection(m_SelectedLevel, true);
                        continue;
                    }
                }
                SwapSelections(home, p);
            } else if (level != m_OwnHomeLevel) {
                p->MinSelect();
            } else if (selectedCount < 2) {
                GoHome(true);
            } else {
                p->DoTab(eNeighborRight);
                p->MinSelect();
            }
        }
    } else {
        auto selectable = [this](const CSelectable* p) {
            return p->GetMaxSelection() >= m_ListHomeLevel + 1 && p->GetMaxSelection() <= m_OwnHomeLevel;
        };
        auto inRange = [this](const CSelectable* p) {
            return p->GetSelection() >= m_ListHomeLevel + 1 && p->GetSelection() <= m_OwnHomeLevel;
        };
        bool any = false, allInRange = true;
        for (const CSelectable* p : clicked)
            if (selectable(p)) {
                any = true;
                allInRange = allInRange && inRange(p);
            }
        if (!any || !allInRange) {
            GoHome(true);
            home = CurrMaxSelected();
        }
        const std::vector<CSelectable*> given = clicked;
        clicked.clear();
        bool first = true;
        for (auto it = given.rbegin(); it != given.rend(); ++it) {
            CSelectable* p = *it;
            if (p->GetMaxSelection() <= m_ListHomeLevel)
                continue;
            clicked.push_back(p);
            if (p == home)
                continue;
            if (first) {
                first = false;
                const int level = p->MaxSelect();
                if (home == this)
                    MinSelect();
                else if (home->GetSelection() == level)
                    home->SetSelection(m_SelectedLevel, true);
                home = p;
            } else {
                p->SetSelection(m_SelectedLevel, true);
            }
        }
    }
    AdjustSelectionToSelectableFlags(clicked);
    return shift;
}

void CSelectableHome::AdjustSelectionToSelectableFlags(std::vector<CSelectable*>& clicked)
{
    if (clicked.size() < 2)
        return;
    CSelectable* highest = clicked.front();
    for (CSelectable* p : clicked)
        if (p->GetSelection() > highest->GetSelection())
            highest = p;
    const bool highestAlone = highest->GetSelectableFlag(eSelectableNoMultipleSelection);
    for (CSelectable* p : clicked) {
        if (p == highest)
            continue;
        if (highestAlone || p->GetSelectableFlag(eSelectableNoMultipleSelection))
            p->SetSelection(0, true);
    }
}

TOLVA_END_NAMESPACE
