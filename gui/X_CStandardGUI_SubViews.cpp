/*
 * Holds a GUI's sub-views and control batches and moves the sub-views' controls in and out of the
 * shown list m_Controls. InitializeSubViews has to run before the other set-up steps, since
 * PrepareControlsBatches works on the batch objects it makes and the reader's callbacks need the
 * sub-views built from the records. In a path the first number picks a sub-view here, and that
 * sub-view resolves the rest from position 1. Controls below m_FirstSubViewIndex are treated as
 * the GUI's own; requests for others go to the sub-views.
 */
#include "gui/X_CStandardGUI_SubViews.h"

#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "gui/ZCGUIControl.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

TOLVA_BEGIN_NAMESPACE

namespace {

// A sub-view that answers with this code does not have the control, and SetControlHighlightInfo
// then asks the next one.
constexpr int kControlIndexOutOfRange = -5016;

} // namespace

X_CStandardGUI_SubViews::X_CStandardGUI_SubViews(ZTResContainerType*& container) : CStandardGUI_X(container) {}

X_CStandardGUI_SubViews::~X_CStandardGUI_SubViews() = default;

// Every sub-view is finished even after one has failed. The last sub-view failure is returned in
// preference to the base result: a base result of -1 with sub-view results 0, 5 and 0 returns 5.
int X_CStandardGUI_SubViews::FinishCreate()
{
    const int base = CStandardGUI_X::FinishCreate();
    int kept = eNoErr;
    for (ZCSubView* subView : m_SubViews) {
        const int result = subView->FinishCreate();
        if (result != eNoErr)
            kept = result;
    }
    return kept != eNoErr ? kept : base;
}

// Sub-views are asked first, so their control wins over one of the GUI's own with the same name.
ZCGUIControl* X_CStandardGUI_SubViews::GetControlPtrByName(const char* name)
{
    if (ZCGUIControl* c = GetSubViewsControlPtrByName(name))
        return c;
    // If the whole list counts as the GUI's own, the base search will do. Otherwise only the part
    // before the first sub-view index is compared, since the sub-views have already been asked.
    if (m_FirstSubViewIndex >= m_Controls.size())
        return CStandardGUI_X::GetControlPtrByName(name);
    if (name == nullptr)
        return nullptr;
    for (uint32_t i = 0; i < m_FirstSubViewIndex; ++i)
        if (std::strcmp(m_Controls[i]->GetNamePtr(), name) == 0)
            return m_Controls[i];
    return nullptr;
}

int X_CStandardGUI_SubViews::SetControlHighlightInfo(int index, bool notify, bool highlighted)
{
    // The cast turns a negative index into a very large one, so it does not reach the base and is
    // offered to the sub-views.
    if (static_cast<uint32_t>(index) < m_FirstSubViewIndex)
        return CStandardGUI_X::SetControlHighlightInfo(index, notify, highlighted);
    for (ZCSubView* subView : m_SubViews) {
        const int result = subView->SetControlHighlightInfo(static_cast<unsigned>(index), notify, highlighted);
        if (result != kControlIndexOutOfRange)
            return result;
    }
    return m_SubViews.empty() ? eNoErr : kControlIndexOutOfRange;
}

int X_CStandardGUI_SubViews::DeleteControl(ZCGUIControl* control, bool rebuild)
{
    // A shown clone the base deletes must leave its sub-view first, or the
    // sub-view deletes it again.
    if (control != nullptr && std::find(m_Controls.begin(), m_Controls.end(), control) != m_Controls.end())
        for (ZCSubView* subView : m_SubViews)
            subView->ReleaseControl(control);
    const int result = CStandardGUI_X::DeleteControl(control, rebuild);
    m_FirstSubViewIndex = GetSubViewsFirstIndex();
    return result;
}

int X_CStandardGUI_SubViews::AddNewControl(ZCGUIControl* control, bool rebuild)
{
    const int result = CStandardGUI_X::AddNewControl(control, rebuild);
    m_FirstSubViewIndex = GetSubViewsFirstIndex();
    return result;
}

// PrepareControlsBatches uses this sum as the capacity to reserve for m_Controls.
uint32_t X_CStandardGUI_SubViews::GetNumGUIControllers()
{
    uint32_t count = static_cast<uint32_t>(m_Controls.size());
    for (const ZCSubView* subView : m_SubViews)
        count += subView->GetNumGUIControllers();
    return count;
}

void X_CStandardGUI_SubViews::InitializeSubViews(const GUIXML::ZCReader& reader)
{
    Detail::NoThrowCode([&] {
        // The records belong to the set-up's reader, which is not const there:
        // each learns the object built from it.
        auto& subViews = const_cast<std::vector<GUIXML::ZSSubView>&>(reader.GetSubViews());
        auto& batches = const_cast<std::vector<GUIXML::ZSControlsBatch>&>(reader.GetBatches());
        // Room is reserved before the objects are created, so push_back does not have to allocate
        // and cannot lose a new object by throwing.
        m_SubViews.reserve(m_SubViews.size() + subViews.size());
        for (GUIXML::ZSSubView& record : subViews)
            m_SubViews.push_back(new ZCSubView(record));
        m_Batches.reserve(m_Batches.size() + batches.size());
        for (GUIXML::ZSControlsBatch& record : batches)
            m_Batches.push_back(new ZCControlsBatch(record));
        return eNoErr;
    });
}

void X_CStandardGUI_SubViews::PrepareControlsBatches()
{
    for (ZCControlsBatch* batch : m_Batches)
        batch->UpdateGuiControlRect(m_TemplateControls);
    Detail::NoThrowCode([&] {
        m_Controls.reserve(GetNumGUIControllers());
        return eNoErr;
    });
}

void X_CStandardGUI_SubViews::CreateSubViewsControls(GUIXML::ZCReader& reader)
{
    m_FirstSubViewIndex = GetSubViewsFirstIndex();
    // Shown controls and templates both count against kMaxControls. The comparison below keeps the
    // unsigned subtraction from wrapping: once the limit is reached, the budget is 0.
    const size_t held = m_Controls.size() + m_TemplateControls.size();
    reader.SetControlsBudget(held < kMaxControls ? static_cast<uint32_t>(kMaxControls - held) : 0u);
    // The row lives only for this build; its address comes back to the callbacks as their data
    // argument.
    ZCSubView::Row row;
    reader.BuildSubViewsControls(this, &row);
    if (reader.AreControlsRefused())
        m_ControlsRefused = true;
}

// Equal paths change nothing. A failed removal stops the exchange before anything is added, but a
// first number of the old path that is out of range counts as success, so the new sub-view is
// still added.
int X_CStandardGUI_SubViews::ReplaceSubView(const ZTSubViewPath& from, const ZTSubViewPath& to)
{
    if (from == to)
        return eNoErr;
    const int result = RemoveSubViewControls(from);
    return result != eNoErr ? result : AddSubViewControls(to);
}

// An empty path hides all sub-views. A first number outside m_SubViews is no error and removes
// nothing, though the list has been reported as changed by then.
int X_CStandardGUI_SubViews::RemoveSubViewControls(const ZTSubViewPath& path)
{
    ControlListChanged();
    return Detail::NoThrowCode([&] {
        if (path.empty()) {
            for (ZCSubView* subView : m_SubViews)
                subView->RemoveSubViewControlsBatches(m_Controls);
            // A span the plug-in broke up is not erased by hiding: none of the
            // sub-views' controls may stay, since the GUI deletes what its list holds.
            std::unordered_set<const ZCGUIControl*> owned;
            // The set is gathered from all sub-views first, so a single pass over m_Controls drops
            // their controls and keeps the others in order.
            for (const ZCSubView* subView : m_SubViews)
                subView->ForEachControl([&owned](ZCGUIControl* c) { owned.insert(c); });
            if (!owned.empty())
                m_Controls.erase(std::remove_if(m_Controls.begin(), m_Controls.end(),
                                                [&owned](ZCGUIControl* c) { return owned.count(c) != 0; }),
                                 m_Controls.end());
            return eNoErr;
        }
        if (path[0] < 0 || static_cast<size_t>(path[0]) >= m_SubViews.size())
            return eNoErr;
        return m_SubViews[size_t(path[0])]->RemoveSubViewControls(path, 1, m_Controls);
    });
}

int X_CStandardGUI_SubViews::RemoveSubViewControlsBatches(ZCSubView* subView)
{
    ControlListChanged();
    if (subView == nullptr)
        return eNoErr;
    return Detail::NoThrowCode([&] { return subView->RemoveSubViewControlsBatches(m_Controls); });
}

// Takes each control out of m_Controls, however often it is listed, and then has ForgetControl
// drop it too. Nothing is deleted here, so this has to run while the sub-view and its controls
// still exist.
void X_CStandardGUI_SubViews::ForgetSubViewControls(const ZCSubView& subView)
{
    ControlListChanged();
    subView.ForEachControl([this](ZCGUIControl* c) {
        m_Controls.erase(std::remove(m_Controls.begin(), m_Controls.end(), c), m_Controls.end());
        ForgetControl(c);
    });
}

void X_CStandardGUI_SubViews::RemoveSubViews()
{
    for (auto it = m_SubViews.rbegin(); it != m_SubViews.rend(); ++it) {
        // A sub-view still shown must leave no pointer behind in the GUI's lists.
        ForgetSubViewControls(**it);
        delete *it;
    }
    // After the loop the list holds only pointers to deleted objects, so it is emptied before the
    // index is worked out again.
    m_SubViews.clear();
    m_FirstSubViewIndex = GetSubViewsFirstIndex();
}

void X_CStandardGUI_SubViews::RemoveControlsBatches()
{
    for (auto it = m_Batches.rbegin(); it != m_Batches.rend(); ++it)
        delete *it;
    m_Batches.clear();
}

// With an empty path the sub-views are added in order until one fails; those added before it stay
// in m_Controls.
int X_CStandardGUI_SubViews::AddSubViewControls(const ZTSubViewPath& path)
{
    ControlListChanged();
    return Detail::NoThrowCode([&] {
        if (path.empty()) {
            for (ZCSubView* subView : m_SubViews) {
                const int result = subView->AddSubViewControlsBatches(m_Controls);
                if (result != eNoErr)
                    return result;
            }
        } else {
            if (path[0] < 0 || static_cast<size_t>(path[0]) >= m_SubViews.size())
                return eNoErr;
            const int result = m_SubViews[size_t(path[0])]->AddSubViewControls(path, 1, m_Controls);
            if (result != eNoErr)
                return result;
        }
        // Both selection lists are made from scratch after a successful change, the selectable one
        // first. An earlier return leaves them as they were.
        BuildSelectableList();
        PrepareCurrSelectedList();
        return eNoErr;
    });
}

int X_CStandardGUI_SubViews::AddSubViewControlsBatches(ZCSubView* subView)
{
    ControlListChanged();
    if (subView == nullptr)
        return eNoErr;
    return Detail::NoThrowCode([&] {
        const int result = subView->AddSubViewControlsBatches(m_Controls);
        if (result == eNoErr) {
            BuildSelectableList();
            PrepareCurrSelectedList();
        }
        return result;
    });
}

// An empty path names no single sub-view, so it gives null here, unlike in the calls that add and
// remove.
ZCGUIControl* X_CStandardGUI_SubViews::GetSubViewControlPtr(int row, int column, const ZTSubViewPath& path)
{
    if (path.empty() || path[0] < 0 || static_cast<size_t>(path[0]) >= m_SubViews.size())
        return nullptr;
    return m_SubViews[size_t(path[0])]->GetControl(row, column, path, 1);
}

// A missing control gives -1, and a lead index without a registration gives eOutOfRangeNumber. The
// id is written only on success.
int X_CStandardGUI_SubViews::GetSubViewLeadParamID(int row, int column, const ZTSubViewPath& path, uint32_t& id)
{
    const ZCGUIControl* control = GetSubViewControlPtr(row, column, path);
    if (control == nullptr)
        return -1;
    const unsigned lead = control->GetLeadParamIndex();
    if (lead >= control->GetParamDataVec().size())
        return eOutOfRangeNumber;
    id = control->GetParamDataVec()[lead].GetParamID();
    return eNoErr;
}

ZCGUIControl* X_CStandardGUI_SubViews::GetControlPtrControlIndex(int index)
{
    const uint32_t i = static_cast<uint32_t>(index);
    // The inner test covers a list that has become shorter than m_FirstSubViewIndex. Negative
    // indexes go on to the sub-views as large unsigned numbers.
    if (index >= 0 && i < m_FirstSubViewIndex)
        return i < m_Controls.size() ? m_Controls[i] : nullptr;
    for (const ZCSubView* subView : m_SubViews)
        if (ZCGUIControl* c = subView->GetControlPtrControlIndex(i))
            return c;
    return nullptr;
}

ZCGUIControl* X_CStandardGUI_SubViews::GetSubViewsControlPtrByName(const char* name)
{
    for (const ZCSubView* subView : m_SubViews)
        if (ZCGUIControl* c = subView->GetSubViewControlPtrByName(name))
            return c;
    return nullptr;
}

// The result is the length of the whole list at the time of the call, so whatever it holds then
// counts as lying before the sub-views.
uint32_t X_CStandardGUI_SubViews::GetSubViewsFirstIndex()
{
    return static_cast<uint32_t>(m_Controls.size());
}

void X_CStandardGUI_SubViews::OnFixWindowPos(const GUIXML::ZSSubView& subView, void* data)
{
    if (ZCSubView* built = subView.builtSubView)
        built->OnFixWindowPos(subView, data);
}

// A record without a built sub-view yields null, which makes the reader skip the entry, so neither
// naming nor MoveControl follows for it.
ZCBaseControl* X_CStandardGUI_SubViews::OnCreateControl(const GUIXML::ZSSubView& subView, const char* suffix,
                                                        unsigned repeat, unsigned entry, ZCBaseControl* templateControl,
                                                        void* data)
{
    ZCSubView* built = subView.builtSubView;
    return built != nullptr ? built->OnCreateControl(subView, suffix, repeat, entry, templateControl, data) : nullptr;
}

int X_CStandardGUI_SubViews::MoveControl(const GUIXML::ZSSubView& subView, unsigned repeat, unsigned entry,
                                         ZCBaseControl* control)
{
    ZCSubView* built = subView.builtSubView;
    return built != nullptr ? built->MoveControl(subView, repeat, entry, control) : eNoErr;
}

// Both results are set to UINT32_MAX first, so an early return leaves them marked as not found. An
// empty path is not an error.
int X_CStandardGUI_SubViews::GetBatchIndex(const ZTSubViewPath& path, short x, short y, uint32_t& column, uint32_t& row)
{
    column = row = UINT32_MAX;
    if (path.empty())
        return eNoErr;
    if (path[0] < 0 || static_cast<size_t>(path[0]) >= m_SubViews.size())
        return eOutOfRangeNumber;
    return m_SubViews[size_t(path[0])]->GetBatchIndex(path, 1, x, y, column, row);
}

// A repeated name gives -1, but the remaining templates are still entered. The map is not cleared
// here, so a name left from an earlier call counts as repeated too.
int X_CStandardGUI_SubViews::CreateMapTemplateControlNameToData(const std::vector<ZCGUIControl*>& templates)
{
    int result = eNoErr;
    for (const ZCGUIControl* c : templates)
        if (c != nullptr && !m_TemplateNameMap.emplace(ZCFixedString<63>(c->GetNamePtr()), 0).second)
            result = -1;
    return result;
}

TOLVA_END_NAMESPACE
