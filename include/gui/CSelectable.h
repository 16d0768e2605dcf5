#pragma once
// Selection levels of the GUI's elements: a selectable has a level within a
// range, modes, flags and four tab neighbours; a home owns a list of
// selectables and applies clicks and Tab keys to their levels.
#include "foundation/TolvaNamespace.h"
#include "gui/ZCNeighborable.h"

#include <cstdint>
#include <vector>

TOLVA_BEGIN_NAMESPACE

namespace PluginViewManager {
class ZCEventData;
}

// The levels also index a control's selection images.
enum EContolSelectLevel {
    eSelectLevelIdle = 0,
    eSelectLevelAutomated = 1,
    eSelectLevelSelected = 2,
    eSelectLevelActive = 3,
    eSelectLevelDisabled = 4,
    eSelectLevelHover = 5,
};
constexpr int kSelectLevelCount = 6;

// The one table of level names, as the GUI description writes them.
inline constexpr const char* kSelectLevelNames[kSelectLevelCount] = {"Idle",   "Automated", "Selected",
                                                                     "Active", "Disabled",  "Hover"};

// Null for a level outside 0..5.
TOLVA_API const char* SelectLevelToText(int level);
// -1 for a null or unknown name; names compare exactly.
TOLVA_API int SelectLevelFromText(const char* name);

// Bit numbers in the flag set of a selectable.
enum ESelectableFlags {
    eSelectableNoMultipleSelection = 0,
};

class CSelectable;
extern template class TOLVA_API ZCNeighborable<CSelectable*>;

class TOLVA_API CSelectable : public ZCNeighborable<CSelectable*> {
public:
    // Tab walks give up after visiting this many selectables, so that a chain
    // that never comes back to its start still ends.
    static constexpr int kMaxTabVisits = 1001;

    CSelectable() = default;
    // Copies the neighbours, the range, level, mode mask, mode and flags.
    CSelectable(const CSelectable& other) = default;
    // Copies the range, level, mode mask and mode; keeps flags and neighbours.
    CSelectable& operator=(const CSelectable& other);
    ~CSelectable() override;

    // A strict selectable refuses a level it does not allow; otherwise the
    // level is clamped into the range. The hook runs with notify on a change.
    int SetSelection(int level, bool notify);
    int GetSelection() const { return m_CurrSelect; }
    int GetMinMax(int& minimum, int& maximum) const;
    int GetMinSelection() const { return m_MinSelect; }
    int GetMaxSelection() const { return m_MaxSelect; }
    // A maximum below the minimum makes the range 0..0.
    int SetMinMax(int minimum, int maximum);
    int MinSelect() { return SetSelection(m_MinSelect, true); }
    int MaxSelect() { return SetSelection(m_MaxSelect, true); }
    bool CanDoSelection(int level) const;

    unsigned SetMode(unsigned mode);
    unsigned GetMode() const { return m_Mode; }
    bool CanDoMode(unsigned mode) const;

    bool GetSelectableFlag(ESelectableFlags flag) const;
    void SetSelectableFlag(ESelectableFlags flag, bool on);

    // Moves this level to the neighbour found in that direction and takes its
    // level; answers that neighbour, or null when nothing was swapped.
    CSelectable* DoTab(ENeighbors direction);

    static bool CanSwapSelections(const CSelectable* a, const CSelectable* b);
    static void SwapSelections(CSelectable* a, CSelectable* b);

protected:
    virtual void SetSelectionSelf();
    virtual bool CanDoSelectionSelf(int level) const;
    virtual bool IsStrictSelectSelf() const;
    virtual void SetModeSelf();
    virtual bool CanDoModeSelf(unsigned mode) const;
    virtual bool CanSwapSelectionsSelf(const CSelectable* other) const;

    CSelectable* FindNextHighestSelectable(ENeighbors direction);

    int m_MinSelect = 0;
    int m_MaxSelect = 0;
    int m_CurrSelect = 0;
    uint32_t m_ModeMask = 0;
    uint32_t m_Mode = 0;
    uint32_t m_SelectableFlags = 0;
};

class TOLVA_API CSelectableHome : public CSelectable {
public:
    CSelectableHome() = default;
    // Copies the three home levels and the list too.
    CSelectableHome(const CSelectableHome& other) = default;
    // Copies the selectable part as a selectable does, and the list.
    CSelectableHome& operator=(const CSelectableHome& other);
    ~CSelectableHome() override;

    // Alt with Shift: top, Alt: bottom, Shift: left, neither: right.
    virtual ENeighbors DirectionFromTabModifiers(const PluginViewManager::ZCEventData& event);

    // Applies a click on the selectables under the mouse, in the order the
    // caller found them, and rewrites the list as the new clicked set.
    // modifiers: four flags in ZEModifier order (null: none down). True only
    // for a Shift-click on a non-empty list.
    bool AdjustSelectionToClick(std::vector<CSelectable*>& clicked, const bool* modifiers);
    void GoHome(bool notify);
    void ResetSelectedList();
    bool IsSelected(const CSelectable* selectable) const;
    bool IsThisYours(const CSelectable* selectable) const;
    // Both 0 for an empty list.
    void GetListMinMax(int& minimum, int& maximum) const;

protected:
    // The owner fills the list.
    virtual void BuildSelectableListSelf();

    void BuildSelectableList();
    CSelectable* CurrMaxSelected();
    int GetNumSelectedControls(int from, int to) const;

    int m_OwnHomeLevel = 0;
    int m_SelectedLevel = 0;
    int m_ListHomeLevel = 0;
    // Not owned.
    std::vector<CSelectable*> m_SelectableList;

private:
    void AdjustSelectionToSelectableFlags(std::vector<CSelectable*>& clicked);
};

TOLVA_END_NAMESPACE
