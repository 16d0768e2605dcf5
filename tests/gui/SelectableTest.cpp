/*
 * Checks selection levels, modes, flags and neighbour links of selectable objects, and the home
 * that keeps one level 3 moving among its members and itself. Probe stands in for a control: it
 * counts hook calls and can refuse requests. Home supplies a fixed member list. Low-level rules
 * come first, then the walk along neighbour links that finds a partner for a tab, then clicks,
 * which combine these rules. Probes and homes hold plain pointers to one another, so the linked
 * objects must live as long as they are used.
 */
#include "gui/CSelectable.h"

#include "views/ZCEventData.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace tl = TOLVA_NAMESPACE;

namespace tolva_test {
namespace {

using tl::CSelectable;
using tl::CSelectableHome;
using tl::ENeighbors;

// Counts its hooks and can refuse levels or swaps.
class Probe : public CSelectable {
public:
    // The range comes first, because a level set before it would be clamped to the old range.
    // Setting the range may itself run the hook when it moves the level, so the counter is cleared
    // last and tests count from zero.
    Probe(int minimum, int maximum, int level = 0)
    {
        SetMinMax(minimum, maximum);
        SetSelection(level, false);
        hooks = 0;
    }
    using CSelectable::FindNextHighestSelectable;
    void SetModeMask(unsigned mask) { m_ModeMask = mask; }
    uint32_t Flags() const { return m_SelectableFlags; }

    bool strict = false;
    bool swappable = true;
    // Levels that CanDoSelectionSelf turns down. The answer matters to a strict probe; a
    // non-strict one takes the level in SetSelection all the same.
    std::set<int> refused;
    std::set<unsigned> refusedModes;
    int hooks = 0;
    int modeHooks = 0;
    // Mutable because the hook that counts is const. The tab walk asks this hook once per visit,
    // so the number tells how often a probe was visited.
    mutable int levelQueries = 0;

protected:
    void SetSelectionSelf() override { ++hooks; }
    bool CanDoSelectionSelf(int level) const override
    {
        ++levelQueries;
        return refused.count(level) == 0;
    }
    bool IsStrictSelectSelf() const override { return strict; }
    void SetModeSelf() override { ++modeHooks; }
    bool CanDoModeSelf(unsigned mode) const override { return refusedModes.count(mode) == 0; }
    bool CanSwapSelectionsSelf(const CSelectable*) const override { return swappable; }
};

// The GUI's home: levels 0 (list), 2 (selected), 3 (own), range 0..3.
class Home : public CSelectableHome {
public:
    // Stores the members and the three special levels, then has the base build its list, which
    // calls back into BuildSelectableListSelf below. The call must come after m_Members is filled,
    // or the list would be empty. The members are not owned.
    explicit Home(std::vector<CSelectable*> members, int listHome = 0, int selected = 2, int ownHome = 3)
        : m_Members(std::move(members))
    {
        m_ListHomeLevel = listHome;
        m_SelectedLevel = selected;
        m_OwnHomeLevel = ownHome;
        SetMinMax(0, 3);
        BuildSelectableList();
    }
    using CSelectableHome::CurrMaxSelected;
    using CSelectableHome::GetNumSelectedControls;
    int OwnHomeLevel() const { return m_OwnHomeLevel; }
    int SelectedLevel() const { return m_SelectedLevel; }
    int ListHomeLevel() const { return m_ListHomeLevel; }
    const std::vector<CSelectable*>& List() const { return m_SelectableList; }

protected:
    // Copies the members instead of moving them, so building the list again gives the same result.
    void BuildSelectableListSelf() override { m_SelectableList = m_Members; }

private:
    std::vector<CSelectable*> m_Members;
};

TEST(Selectable, SetSelectionAndRangeTable)
{
    struct Case {
        const char* what;
        bool strict;
        int minimum, maximum, level;
        int request;
        bool notify;
        // The value -100 lies outside each range used here and so refuses nothing.
        int refused; // level CanDoSelectionSelf refuses, or -100
        int expected;
        int hooks;
    };
    // A request of 9 in the range 0..3 shows the two ways: a non-strict object clamps it to 3, a
    // strict one keeps its level 1. The hook runs only when the level really changes and
    // notification was asked for.
    const Case cases[] = {
        {"in range, notified", false, 0, 3, 0, 2, true, -100, 2, 1},
        {"in range, not notified", false, 0, 3, 0, 2, false, -100, 2, 0},
        {"unchanged level runs no hook", false, 0, 3, 2, 2, true, -100, 2, 0},
        {"above range is clamped", false, 0, 3, 0, 9, true, -100, 3, 1},
        {"below range is clamped", false, 1, 3, 2, -4, true, -100, 1, 1},
        {"non-strict ignores the hook's refusal", false, 0, 3, 0, 2, true, 2, 2, 1},
        {"strict refuses outside the range", true, 0, 3, 1, 9, true, -100, 1, 0},
        {"strict refuses what the hook refuses", true, 0, 3, 1, 2, true, 2, 1, 0},
        {"strict accepts an allowed level", true, 0, 3, 1, 3, true, -100, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Probe p(c.minimum, c.maximum, c.level);
        p.strict = c.strict;
        // The refusal is entered after construction, so it cannot interfere with the starting
        // level.
        p.refused.insert(c.refused);
        // The return value is the level after the call, which may differ from the one requested.
        EXPECT_EQ(p.SetSelection(c.request, c.notify), c.expected);
        EXPECT_EQ(p.GetSelection(), c.expected);
        EXPECT_EQ(p.hooks, c.hooks);
    }
}

TEST(Selectable, SetMinMaxMovesTheLevelToTheNearerEnd)
{
    struct Case {
        int level, minimum, maximum;
        // An impossible range such as 5..2 is not swapped round but becomes 0..0, which also pulls
        // the level to 0. Otherwise the new range is taken as given, and a level outside it moves
        // just far enough to fit.
        int expectedMin, expectedMax, expectedLevel, hooks;
    } const cases[] = {
        {2, 5, 2, 0, 0, 0, 1}, // maximum below minimum: 0..0
        {3, 0, 1, 0, 1, 1, 1}, // above: to the maximum
        {0, 2, 4, 2, 4, 2, 1}, // below: to the minimum
        {2, 1, 3, 1, 3, 2, 0}, // inside: kept, no hook
        {0, -2, -1, -2, -1, -1, 1},
    };
    for (const auto& c : cases) {
        Probe p(0, 3, c.level);
        EXPECT_EQ(p.SetMinMax(c.minimum, c.maximum), c.expectedLevel);
        // Preset to a value that no row expects, so an output left unwritten would be noticed.
        int minimum = -9, maximum = -9;
        EXPECT_EQ(p.GetMinMax(minimum, maximum), c.expectedLevel);
        EXPECT_EQ(minimum, c.expectedMin);
        EXPECT_EQ(maximum, c.expectedMax);
        EXPECT_EQ(p.GetMinSelection(), c.expectedMin);
        EXPECT_EQ(p.GetMaxSelection(), c.expectedMax);
        EXPECT_EQ(p.hooks, c.hooks) << c.minimum << ".." << c.maximum;
    }
    Probe p(1, 4, 2);
    EXPECT_EQ(p.MaxSelect(), 4);
    EXPECT_EQ(p.MinSelect(), 1);
    // From level 2 the calls go to 4 and then to 1: two real changes, hence two hook runs.
    EXPECT_EQ(p.hooks, 2);
}

TEST(Selectable, ModesNeedTheMaskAndTheHook)
{
    Probe p(0, 3);
    EXPECT_EQ(p.SetMode(1), 0u); // mask 0 allows nothing
    // The mask 0x6 has bits 1 and 2 set. Mode 1 shares no bit with it and fails there; mode 4
    // passes the mask but is turned down by the hook.
    p.SetModeMask(0x6);
    p.refusedModes.insert(4);
    EXPECT_FALSE(p.CanDoMode(1));
    EXPECT_FALSE(p.CanDoMode(4));
    // One common bit is enough: 3 & 6 is 2, even though bit 0 of the mode is not in the mask.
    EXPECT_TRUE(p.CanDoMode(3)); // shares bit 1 with the mask
    EXPECT_EQ(p.SetMode(4), 0u);
    EXPECT_EQ(p.SetMode(3), 3u);
    // A refused request returns the mode in force, here 3, so a caller has to compare the result
    // with its request to learn whether it was accepted.
    EXPECT_EQ(p.SetMode(1), 3u);
    EXPECT_EQ(p.GetMode(), 3u);
    EXPECT_EQ(p.modeHooks, 1);
}

TEST(Selectable, FlagsAreBitsOfOneWord)
{
    Probe p(0, 3);
    EXPECT_FALSE(p.GetSelectableFlag(tl::eSelectableNoMultipleSelection));
    p.SetSelectableFlag(tl::eSelectableNoMultipleSelection, true);
    // The enum value is a bit number, not a mask: 5 sets 0x20, which together with bit 0 gives
    // 0x21.
    p.SetSelectableFlag(tl::ESelectableFlags(5), true);
    p.SetSelectableFlag(tl::ESelectableFlags(32), true); // outside the word: ignored
    // A negative number must be ignored like 32. Shifting by either would be undefined in C++, so
    // the range has to be checked before the shift.
    p.SetSelectableFlag(tl::ESelectableFlags(-1), true);
    EXPECT_TRUE(p.GetSelectableFlag(tl::eSelectableNoMultipleSelection));
    EXPECT_FALSE(p.GetSelectableFlag(tl::ESelectableFlags(32)));
    EXPECT_EQ(p.Flags(), 0x21u);
    p.SetSelectableFlag(tl::eSelectableNoMultipleSelection, false);
    EXPECT_EQ(p.Flags(), 0x20u);
}

TEST(Selectable, NeighboursAndLevelNames)
{
    Probe a(0, 3), b(0, 3);
    EXPECT_EQ(a.GetNeighbor(tl::eNeighborRight), nullptr);
    a.SetNeighbor(tl::eNeighborRight, &b);
    a.SetNeighbor(tl::eNeighborTop, &b);
    // A direction outside the four is ignored on writing and reads as null, so the neighbour array
    // is not indexed beyond its end.
    a.SetNeighbor(ENeighbors(4), &b); // no such direction
    EXPECT_EQ(a.GetNeighbor(tl::eNeighborRight), &b);
    EXPECT_EQ(a.GetNeighbor(ENeighbors(4)), nullptr);
    a.Reset();
    for (int d = 0; d < tl::kNeighborCount; ++d)
        EXPECT_EQ(a.GetNeighbor(ENeighbors(d)), nullptr);

    // The order is that of the level numbers, so the index in this array is the level. The loop
    // checks the conversion in both directions.
    const char* names[] = {"Idle", "Automated", "Selected", "Active", "Disabled", "Hover"};
    for (int level = 0; level < tl::kSelectLevelCount; ++level) {
        EXPECT_STREQ(tl::SelectLevelToText(level), names[level]);
        EXPECT_EQ(tl::SelectLevelFromText(names[level]), level);
    }
    EXPECT_EQ(tl::SelectLevelToText(6), nullptr);
    EXPECT_EQ(tl::SelectLevelToText(-1), nullptr);
    // Names are matched with their case, and -1 reports an unknown or null name; the opposite
    // direction reports an unknown level as null.
    EXPECT_EQ(tl::SelectLevelFromText("idle"), -1);
    EXPECT_EQ(tl::SelectLevelFromText(nullptr), -1);
    EXPECT_EQ(tl::eSelectLevelHover, 5);
}

TEST(Selectable, CopyTakesEverythingAssignmentKeepsFlagsAndNeighbours)
{
    Probe neighbour(0, 3), other(0, 3);
    Probe source(1, 4, 3);
    // The mask must be set before the mode, since SetMode refuses everything while the mask is 0.
    source.SetModeMask(0xF);
    source.SetMode(2);
    source.SetSelectableFlag(tl::eSelectableNoMultipleSelection, true);
    source.SetNeighbor(tl::eNeighborBottom, &neighbour);

    Probe copy(source);
    EXPECT_EQ(copy.GetSelection(), 3);
    EXPECT_EQ(copy.GetMinSelection(), 1);
    EXPECT_EQ(copy.GetMaxSelection(), 4);
    EXPECT_EQ(copy.GetMode(), 2u);
    EXPECT_TRUE(copy.CanDoMode(8)); // the mask came along
    EXPECT_EQ(copy.Flags(), 1u);
    // The copy points to the same neighbour; the neighbour object itself is not duplicated.
    EXPECT_EQ(copy.GetNeighbor(tl::eNeighborBottom), &neighbour);

    Probe assigned(0, 0);
    assigned.SetSelectableFlag(tl::ESelectableFlags(3), true);
    assigned.SetNeighbor(tl::eNeighborLeft, &other);
    // The cast selects the assignment of the base class, leaving the counters and refusals that
    // belong to Probe as they are.
    static_cast<CSelectable&>(assigned) = source;
    EXPECT_EQ(assigned.GetSelection(), 3);
    EXPECT_EQ(assigned.GetMinSelection(), 1);
    EXPECT_EQ(assigned.GetMaxSelection(), 4);
    EXPECT_EQ(assigned.GetMode(), 2u);
    EXPECT_TRUE(assigned.CanDoMode(8));
    // Bit 3 is the target's own flag, and bit 0 of the source has not come over. The left
    // neighbour below stays for the same reason, and no bottom neighbour appears.
    EXPECT_EQ(assigned.Flags(), 0x8u);
    EXPECT_EQ(assigned.GetNeighbor(tl::eNeighborLeft), &other);
    EXPECT_EQ(assigned.GetNeighbor(tl::eNeighborBottom), nullptr);

    Probe member(0, 3);
    Home home({&member}, 1, 2, 3);
    home.SetSelection(2, false);
    Home homeCopy(home);
    EXPECT_EQ(homeCopy.ListHomeLevel(), 1);
    EXPECT_EQ(homeCopy.List(), std::vector<CSelectable*>{&member});
    EXPECT_EQ(homeCopy.GetSelection(), 2);
    // Built with three levels that differ from those of the source. After the assignment the list
    // and the selection are the source's, but these levels are still 0, 1 and 2, whereas the copy
    // constructor took them along.
    Home homeAssigned({}, 0, 1, 2);
    homeAssigned = home;
    EXPECT_EQ(homeAssigned.List(), std::vector<CSelectable*>{&member});
    EXPECT_EQ(homeAssigned.GetSelection(), 2);
    EXPECT_EQ(homeAssigned.ListHomeLevel(), 0);
    EXPECT_EQ(homeAssigned.SelectedLevel(), 1);
    EXPECT_EQ(homeAssigned.OwnHomeLevel(), 2);
}

TEST(Selectable, SwapsFollowTheRulesOfBothSides)
{
    // Each side must be able to hold the other's level. The second probe ends at 1 and cannot take
    // 3; the third reaches 3, so its swap is allowed until its own hook refuses.
    Probe a(0, 3, 3), b(0, 1, 0), c(0, 3, 1);
    EXPECT_FALSE(CSelectable::CanSwapSelections(&a, &b)); // b cannot take 3
    EXPECT_TRUE(CSelectable::CanSwapSelections(&a, &c));
    c.swappable = false;
    EXPECT_FALSE(CSelectable::CanSwapSelections(&a, &c));
    EXPECT_FALSE(CSelectable::CanSwapSelections(&a, nullptr));
    EXPECT_FALSE(CSelectable::CanSwapSelections(nullptr, &a));

    // Each side by the rule of SetSelection: the strict one refuses, the other clamps.
    Probe strict(0, 2, 1), wide(0, 5, 4);
    strict.strict = true;
    // A swap is not all or nothing. The strict probe ends at 2 and refuses level 4, staying at 1,
    // while the wide one still takes that 1. Callers that need a true exchange have to ask
    // CanSwapSelections first.
    CSelectable::SwapSelections(&strict, &wide);
    EXPECT_EQ(strict.GetSelection(), 1);
    EXPECT_EQ(wide.GetSelection(), 1);
    Probe narrow(0, 2, 0);
    Probe high(0, 5, 5);
    // Both old levels are read before either is changed: narrow clamps 5 to its end 2, but high
    // receives narrow's old 0, not the new 2.
    CSelectable::SwapSelections(&narrow, &high);
    EXPECT_EQ(narrow.GetSelection(), 2);
    EXPECT_EQ(high.GetSelection(), 0);
    EXPECT_EQ(narrow.hooks, 1);
    CSelectable::SwapSelections(&narrow, nullptr);
    EXPECT_EQ(narrow.GetSelection(), 2);
}

// Links the probes one after another in the right direction.
void Chain(CSelectable& start, std::vector<std::unique_ptr<Probe>>& probes)
{
    // Overwrites the start's right link, so the same start can serve several chains. The last
    // probe's link is left alone; a test that wants a ring closes it afterwards.
    CSelectable* previous = &start;
    for (auto& p : probes) {
        previous->SetNeighbor(tl::eNeighborRight, p.get());
        previous = p.get();
    }
}

// Each probe is allocated on its own, so its address stays the same when the vector grows or is
// returned. Chain relies on that, since it stores these addresses as links.
std::vector<std::unique_ptr<Probe>> MakeProbes(std::vector<int> levels, int maximum = 3)
{
    std::vector<std::unique_ptr<Probe>> probes;
    for (int level : levels)
        probes.push_back(std::make_unique<Probe>(0, maximum, level));
    return probes;
}

TEST(Selectable, TabWalkEndsOnRingsSubRingsAndLongChains)
{
    // The start holds level 3, the level a candidate must be able to take over.
    Probe start(0, 3, 3);
    // A ring back to the start: one turn.
    auto ring = MakeProbes({0, 0, 0});
    Chain(start, ring);
    ring.back()->SetNeighbor(tl::eNeighborRight, &start);
    // With equal levels the first probe found is kept. The walk still completes its turn, as a
    // higher one might follow.
    EXPECT_EQ(start.FindNextHighestSelectable(tl::eNeighborRight), ring[0].get());
    for (auto& p : ring)
        EXPECT_EQ(p->levelQueries, 1);

    // A ring back to the first neighbour: one turn too.
    auto loop = MakeProbes({0, 0, 0});
    Chain(start, loop);
    loop.back()->SetNeighbor(tl::eNeighborRight, loop[0].get());
    start.FindNextHighestSelectable(tl::eNeighborRight);
    for (auto& p : loop)
        EXPECT_EQ(p->levelQueries, 1);

    // A sub-ring that returns neither to the start nor to the first.
    auto lasso = MakeProbes({0, 0, 0});
    Chain(start, lasso);
    // The walk runs 0, 1, 2, 1, 2 and so on, passing neither the start nor the first probe again.
    // Only the limit on visits ends it, and the sum of the queries shows that limit.
    lasso.back()->SetNeighbor(tl::eNeighborRight, lasso[1].get());
    EXPECT_EQ(start.FindNextHighestSelectable(tl::eNeighborRight), lasso[0].get());
    EXPECT_EQ(lasso[0]->levelQueries + lasso[1]->levelQueries + lasso[2]->levelQueries, CSelectable::kMaxTabVisits);

    // A chain of 2000: the first 1001 are visited.
    auto chain = MakeProbes(std::vector<int>(2000, 0));
    Chain(start, chain);
    start.FindNextHighestSelectable(tl::eNeighborRight);
    int visited = 0;
    for (auto& p : chain)
        visited += p->levelQueries;
    EXPECT_EQ(visited, 1001);
    // The last visited probe has index 1000; the one behind it was not asked.
    EXPECT_EQ(chain[1000]->levelQueries, 1);
    EXPECT_EQ(chain[1001]->levelQueries, 0);

    start.SetNeighbor(tl::eNeighborRight, nullptr);
    EXPECT_EQ(start.FindNextHighestSelectable(tl::eNeighborRight), nullptr);
    // A start linked to itself must not be offered as its own partner, so the result is null as it
    // is without a neighbour.
    start.SetNeighbor(tl::eNeighborRight, &start);
    EXPECT_EQ(start.FindNextHighestSelectable(tl::eNeighborRight), nullptr);
}

TEST(Selectable, TabWalkKeepsTheFirstHighestAllowedAndStopsJustBelow)
{
    Probe start(0, 3, 3);
    // 0 (cannot take 3), 1, 1, 2 (just below: stop), 2.
    auto probes = MakeProbes({0, 1, 1, 2, 2});
    // Replaced before linking, because Chain stores addresses. The new probe has level 2 but its
    // range ends at 2, so it cannot take 3; without that check it would be chosen as the first one
    // just below.
    probes[0] = std::make_unique<Probe>(0, 2, 2);
    Chain(start, probes);
    EXPECT_EQ(start.FindNextHighestSelectable(tl::eNeighborRight), probes[3].get());
    // Level 2 is one below the start's 3, and nothing better can follow, so the walk ends at index
    // 3 and the last probe is not asked.
    EXPECT_EQ(probes[4]->levelQueries, 0);

    auto equals = MakeProbes({1, 1, 0});
    Chain(start, equals);
    EXPECT_EQ(start.FindNextHighestSelectable(tl::eNeighborRight), equals[0].get());
    // Level 1 is not just below 3, so the walk goes on to the end; a later equal does not replace
    // the first.
    EXPECT_EQ(equals[2]->levelQueries, 1);

    // A maximum of 2 leaves no probe able to take 3.
    auto none = MakeProbes({0, 0}, 2);
    Chain(start, none);
    EXPECT_EQ(start.FindNextHighestSelectable(tl::eNeighborRight), nullptr);
}

TEST(Selectable, DoTabSwapsWithTheNeighbourFound)
{
    Probe start(0, 3, 3);
    auto probes = MakeProbes({0, 2});
    Chain(start, probes);
    // The second neighbour wins with level 2 over the first with 0. The two then exchange 3 and 2,
    // and the probe passed over keeps its level.
    EXPECT_EQ(start.DoTab(tl::eNeighborRight), probes[1].get());
    EXPECT_EQ(start.GetSelection(), 2);
    EXPECT_EQ(probes[1]->GetSelection(), 3);
    EXPECT_EQ(probes[0]->GetSelection(), 0);

    // Found but not swappable: nothing changes.
    probes[1]->SetSelection(2, false);
    start.SetSelection(3, false);
    probes[1]->swappable = false;
    EXPECT_EQ(start.DoTab(tl::eNeighborRight), nullptr);
    EXPECT_EQ(start.GetSelection(), 3);
    EXPECT_EQ(probes[1]->GetSelection(), 2);
    // Null also reports that there is no neighbour in the direction, so the caller cannot tell
    // this from a refused swap.
    EXPECT_EQ(start.DoTab(tl::eNeighborLeft), nullptr);
}

TEST(SelectableHome, DirectionFromTabModifiers)
{
    struct Case {
        bool control, windows, shift, alt;
        ENeighbors expected;
    } const cases[] = {
        {false, false, true, true, tl::eNeighborTop},   {false, false, false, true, tl::eNeighborBottom},
        {false, false, true, false, tl::eNeighborLeft}, {false, false, false, false, tl::eNeighborRight},
        {true, false, true, false, tl::eNeighborLeft},  {true, true, false, false, tl::eNeighborRight},
        {true, true, true, true, tl::eNeighborTop},
    };
    Home home({});
    for (const auto& c : cases) {
        tl::PluginViewManager::ZCEventData event;
        const bool modifiers[4] = {c.control, c.windows, c.shift, c.alt};
        event.SetAllKeyModifiers(modifiers);
        EXPECT_EQ(home.DirectionFromTabModifiers(event), c.expected) << c.control << c.windows << c.shift << c.alt;
    }
}

TEST(SelectableHome, ListQueriesAndGoingHome)
{
    // Three different ranges and levels: 0..3 at 3, 1..2 at 2 and 0..5 at 0. The second cannot go
    // down to 0, which matters when the list is sent home.
    Probe a(0, 3, 3), b(1, 2, 2), c(0, 5, 0);
    Home home({&a, &b, &c});
    EXPECT_EQ(home.List().size(), 3u);
    EXPECT_TRUE(home.IsThisYours(&b));
    Probe stranger(0, 3);
    EXPECT_FALSE(home.IsThisYours(&stranger));
    EXPECT_FALSE(home.IsThisYours(nullptr));
    EXPECT_TRUE(home.IsSelected(&a));
    EXPECT_TRUE(home.IsSelected(&b));
    EXPECT_FALSE(home.IsSelected(&c));
    EXPECT_FALSE(home.IsSelected(nullptr));
    // Both bounds are included: 1 to 3 counts the members at 3 and 2, and 3 to 3 only the first.
    EXPECT_EQ(home.GetNumSelectedControls(1, 3), 2);
    EXPECT_EQ(home.GetNumSelectedControls(3, 3), 1);
    int minimum = -1, maximum = -1;
    // Reports the ends of the ranges the members allow, not their current levels: 5 comes from the
    // third member, which is at 0.
    home.GetListMinMax(minimum, maximum);
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 5);

    // The highest listed wins only above the home's current level.
    home.SetSelection(0, false);
    EXPECT_EQ(home.CurrMaxSelected(), &a);
    home.SetSelection(3, false);
    // On a tie at 3 the home itself is the answer.
    EXPECT_EQ(home.CurrMaxSelected(), &home);

    home.SetSelection(0, false);
    // Sends the members to the list level 0 and the home to its own level 3.
    home.GoHome(false);
    EXPECT_EQ(a.GetSelection(), 0);
    EXPECT_EQ(b.GetSelection(), 1); // clamped into its range
    EXPECT_EQ(c.GetSelection(), 0);
    EXPECT_EQ(a.hooks + b.hooks + c.hooks, 0); // members without notify
    EXPECT_EQ(home.GetSelection(), 3);

    a.SetSelection(2, false);
    // Unlike the call above, this runs the member's hook, and it leaves the home where it is.
    home.ResetSelectedList();
    EXPECT_EQ(a.GetSelection(), 0);
    EXPECT_EQ(a.hooks, 1);
    EXPECT_EQ(home.GetSelection(), 3);

    Home empty({});
    // The outputs still hold 0 and 5 from before, so an empty list has to write zeros actively.
    empty.GetListMinMax(minimum, maximum);
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 0);
    EXPECT_EQ(empty.CurrMaxSelected(), &empty);
}

TEST(SelectableHome, AdjustSelectionToClickTable)
{
    // The first four are indexes into the member array; H is the home's place in the before and
    // after arrays.
    enum { A, B, C, D, H };
    constexpr int kNone = -1;
    struct Case {
        const char* what;
        int before[5];  // A, B, C, D, home
        int noMultiple; // which one carries "NoMultipleSelection"
        bool shift;
        std::vector<int> clicked; // kNone stands for a null entry
        int after[5];
        bool result;
        std::vector<int> clickedAfter;
    };
    // Level 3 is the active one, 2 selected, 0 idle. Each row begins and ends with exactly one 3
    // among the members and the home. Plain clicks return false, and so does shift on nothing;
    // other shift clicks return true. A member with the flag is never selected beside others: it
    // is left at 0, or stays alone when it is the active one. In the last row the active member
    // gives up its 3, and C at 2 takes it rather than B at 0.
    const Case cases[] = {
        {"plain click from home", {0, 0, 0, 0, 3}, kNone, false, {B}, {0, 3, 0, 0, 0}, false, {B}},
        {"plain click elsewhere sends the others home",
         {3, 2, 0, 1, 0},
         kNone,
         false,
         {C},
         {0, 0, 3, 0, 0},
         false,
         {C}},
        {"plain click on two: the last found is active",
         {0, 0, 0, 0, 3},
         kNone,
         false,
         {A, B},
         {2, 3, 0, 0, 0},
         false,
         {B, A}},
        {"plain click on a selected one takes over", {3, 2, 0, 0, 0}, kNone, false, {B}, {2, 3, 0, 0, 0}, false, {B}},
        {"plain click skips the unselectable and nulls",
         {0, 0, 0, 0, 3},
         kNone,
         false,
         {D, kNone, B},
         {0, 3, 0, 0, 0},
         false,
         {B}},
        {"plain click on three, a lone one among them",
         {0, 0, 0, 0, 3},
         A,
         false,
         {A, B, C},
         {0, 2, 3, 0, 0},
         false,
         {C, B, A}},
        {"plain click on three, the active one lone",
         {0, 0, 0, 0, 3},
         C,
         false,
         {A, B, C},
         {0, 0, 3, 0, 0},
         false,
         {C, B, A}},
        {"plain click on nothing goes home", {3, 2, 0, 0, 0}, kNone, false, {}, {0, 0, 0, 0, 3}, false, {}},
        {"shift on nothing does nothing", {3, 2, 0, 0, 0}, kNone, true, {}, {3, 2, 0, 0, 0}, false, {}},
        {"shift on unselected adds it", {3, 0, 0, 0, 0}, kNone, true, {C}, {3, 0, 2, 0, 0}, true, {C}},
        {"shift from home makes it active", {0, 0, 0, 0, 3}, kNone, true, {C}, {0, 0, 3, 0, 0}, true, {C}},
        {"shift on a lone unselected is skipped", {3, 0, 0, 0, 0}, C, true, {C}, {3, 0, 0, 0, 0}, true, {C}},
        {"shift while a lone one is active swaps", {3, 0, 0, 0, 0}, A, true, {C}, {0, 0, 3, 0, 0}, true, {C}},
        {"shift on a selected one removes it", {3, 2, 0, 0, 0}, kNone, true, {B}, {3, 0, 0, 0, 0}, true, {B}},
        {"shift on the only active goes home", {3, 0, 0, 0, 0}, kNone, true, {A}, {0, 0, 0, 0, 3}, true, {A}},
        {"shift on the active hands it on", {3, 0, 2, 0, 0}, kNone, true, {A}, {0, 0, 3, 0, 0}, true, {A}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The last probe has the range 0..0 and so can never be selected; a plain click drops it
        // from the clicked list together with null entries.
        Probe a(0, 3), b(0, 3), cc(0, 3), d(0, 0);
        CSelectable* members[] = {&a, &b, &cc, &d};
        a.SetNeighbor(tl::eNeighborRight, &b);
        b.SetNeighbor(tl::eNeighborRight, &cc);
        cc.SetNeighbor(tl::eNeighborRight, &d);
        Home home({&a, &b, &cc, &d});
        // Levels are set without hooks, members first and the home after them, so the row starts
        // exactly from its before array.
        for (int i = 0; i < 4; ++i)
            members[i]->SetSelection(c.before[i], false);
        home.SetSelection(c.before[H], false);
        if (c.noMultiple != kNone)
            members[c.noMultiple]->SetSelectableFlag(tl::eSelectableNoMultipleSelection, true);

        // The list is both input and output: the call may remove entries and change their order,
        // with the active one in front after a plain click on several.
        std::vector<CSelectable*> clicked;
        for (int i : c.clicked)
            clicked.push_back(i == kNone ? nullptr : members[i]);
        bool modifiers[4] = {false, false, c.shift, false};
        EXPECT_EQ(home.AdjustSelectionToClick(clicked, modifiers), c.result);

        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(members[i]->GetSelection(), c.after[i]) << "member " << i;
        EXPECT_EQ(home.GetSelection(), c.after[H]);
        std::vector<CSelectable*> expectedClicked;
        for (int i : c.clickedAfter)
            expectedClicked.push_back(members[i]);
        // Compares the pointers in order, so a right set in the wrong order fails too.
        EXPECT_EQ(clicked, expectedClicked);
    }
}

TEST(SelectableHome, ClickWithoutModifiersIsAPlainClick)
{
    Probe a(0, 3);
    Home home({&a});
    // Begins with the home active at 3 and the member at 0, so the click has to move the 3 from
    // one to the other.
    home.GoHome(true);
    std::vector<CSelectable*> clicked{&a};
    // A null modifier array must be accepted and count as no key held, hence the result false of a
    // plain click.
    EXPECT_FALSE(home.AdjustSelectionToClick(clicked, nullptr));
    EXPECT_EQ(a.GetSelection(), 3);
    EXPECT_EQ(home.GetSelection(), 0);
}

} // namespace
} // namespace tolva_test
