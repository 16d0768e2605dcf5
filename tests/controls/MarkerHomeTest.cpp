// The marker home: creation order, drawing order, the master marker and the
// focus swap, over markers made without a GUI.
#include "controls/CMarker_X.h"
#include "controls/ZCMarkerHome.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tl = TOLVA_NAMESPACE;

namespace {

using Rect = tl::ZURect<short>;

struct Home : tl::ZCMarkerHome {};

// Each marker is made without a GUI and added in turn, so M(0), M(1) and M(2) start with indices
// 0, 1 and 2 and share the home's default rectangle.
struct ThreeMarkers {
    ThreeMarkers()
    {
        // Set before the loop because AddMarker hands the default to an empty marker when it is
        // added. The order is top, left, bottom, right, so this one is 200 wide and 100 high.
        home.SetDefaultMarkerRect(Rect(10, 20, 110, 220));
        for (int i = 0; i < 3; ++i) {
            markers.push_back(std::make_unique<tl::CMarker_X>(nullptr));
            home.AddMarker(markers.back().get());
        }
    }
    // Numbers follow creation, not the home's present order: after a focus swap M(0) is still the
    // first marker made. The pointer is borrowed.
    tl::CMarker_X* M(int i) { return markers[size_t(i)].get(); }

    // These own the markers, while the home's lists hold plain pointers. Members end in reverse
    // order, so the home goes first and must leave the markers usable.
    std::vector<std::unique_ptr<tl::CMarker_X>> markers;
    Home home;
};

TEST(MarkerHome, AddGivesHomeIndexAndDefaultRectOnlyToEmptyMarkers)
{
    ThreeMarkers t;
    tl::CMarker_X sized(nullptr);
    sized.SetDrawableRect(Rect(1, 2, 3, 4));
    tl::CMarker_X flat(nullptr);
    flat.SetDrawableRect(Rect(5, 5, 5, 50)); // top == bottom: empty
    t.home.AddMarker(&sized);
    t.home.AddMarker(&flat);
    t.home.AddMarker(nullptr);
    EXPECT_EQ(sized.GetDrawableRect(), Rect(1, 2, 3, 4));
    EXPECT_EQ(flat.GetDrawableRect(), Rect(10, 20, 110, 220));
    EXPECT_EQ(t.M(0)->GetDrawableRect(), Rect(10, 20, 110, 220));
    // Three from the fixture plus the two here; adding null lists nothing.
    ASSERT_EQ(t.home.GetMarkers().size(), 5u);
    EXPECT_EQ(t.home.GetZOrder(), t.home.GetMarkers());
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(t.home.GetMarkers()[size_t(i)]->GetIndex(), i);
        EXPECT_EQ(t.home.GetMarkers()[size_t(i)]->GetHome(), &t.home);
    }
}

TEST(MarkerHome, FocusSetsMasterThenSwapsWithLastAndLeavesZOrder)
{
    ThreeMarkers t;
    // The master takes the marker's index, 0, and then positions 0 and 2 trade places, giving 2,
    // 1, 0.
    t.home.UpdateMarkersFocus(t.M(0), true);
    EXPECT_EQ(t.home.GetMasterMarker(), 0);
    EXPECT_EQ(t.home.GetMarkers(), (std::vector<tl::CMarker_X*>{t.M(2), t.M(1), t.M(0)}));
    EXPECT_EQ(t.home.GetZOrder(), (std::vector<tl::CMarker_X*>{t.M(0), t.M(1), t.M(2)}));
    // Stale until re-indexed, then the two markers have exchanged indices.
    EXPECT_EQ(t.M(0)->GetIndex(), 0);
    // Writes each list position back into its marker. The next focus call relies on it, since it
    // finds M(2) through index 0.
    t.home.UpdateMarkersIndex();
    EXPECT_EQ(t.M(0)->GetIndex(), 2);
    EXPECT_EQ(t.M(2)->GetIndex(), 0);
    EXPECT_EQ(t.M(1)->GetIndex(), 1);
    // Losing focus keeps the master and swaps again.
    t.home.UpdateMarkersFocus(t.M(2), false);
    EXPECT_EQ(t.home.GetMasterMarker(), 0);
    EXPECT_EQ(t.home.GetMarkers(), (std::vector<tl::CMarker_X*>{t.M(0), t.M(1), t.M(2)}));
}

// A marker of another home (or one removed) keeps its index; the lists of
// this home must not change, whatever that index names here.
TEST(MarkerHome, FocusOfAMarkerNotListedChangesOnlyTheMaster)
{
    ThreeMarkers t;
    Home other;
    tl::CMarker_X stranger(nullptr);
    other.AddMarker(&stranger);
    // 0 and 1 name markers listed here and 7 lies past the end, so a swap by index alone would
    // move the wrong marker or read outside the list.
    for (int index : {0, 1, 7}) {
        stranger.SetIndex(index);
        t.home.UpdateMarkersFocus(&stranger, true);
        EXPECT_EQ(t.home.GetMasterMarker(), index);
        EXPECT_EQ(t.home.GetMarkers(), (std::vector<tl::CMarker_X*>{t.M(0), t.M(1), t.M(2)})) << index;
    }
}

TEST(MarkerHome, HighestInZOrderIgnoresOutOfRange)
{
    const struct {
        // The marker to raise, then the expected drawing order from lowest to highest. Raising 0
        // gives 1, 2, 0: the others close up and keep their order. -1 and 3 lie just outside the
        // valid range.
        int i;
        std::vector<int> order;
    } cases[] = {{-1, {0, 1, 2}}, {3, {0, 1, 2}}, {0, {1, 2, 0}}, {1, {0, 2, 1}}, {2, {0, 1, 2}}};
    for (const auto& c : cases) {
        ThreeMarkers t;
        t.home.SetHighestInZOrder(c.i);
        std::vector<tl::CMarker_X*> expected;
        for (int k : c.order)
            expected.push_back(t.M(k));
        EXPECT_EQ(t.home.GetZOrder(), expected) << c.i;
        EXPECT_EQ(t.home.GetMarkers(), (std::vector<tl::CMarker_X*>{t.M(0), t.M(1), t.M(2)}));
        // The position counts in drawing order, so the raised marker is at 2 even though its place
        // in the creation list is unchanged.
        EXPECT_EQ(t.home.GetPosInZOrderVec(t.M(c.order.back())), 2);
    }
    ThreeMarkers t;
    tl::CMarker_X absent(nullptr);
    EXPECT_EQ(t.home.GetPosInZOrderVec(&absent), -1);
}

TEST(MarkerHome, ReleaseClearsTheMasterOnlyWhenAskedAndMaster)
{
    ThreeMarkers t;
    t.home.SetMasterMarker(1);
    t.home.UpdateMarkersRelease(t.M(1), true);
    EXPECT_EQ(t.home.GetMasterMarker(), 1);
    // Until this is on, releasing the master leaves it set. Afterwards the marker must also be the
    // master: M(2) leaves 1 in place, M(1) resets it to -1.
    t.home.SetReleaseClearsMaster(true);
    t.home.UpdateMarkersRelease(t.M(2), false);
    EXPECT_EQ(t.home.GetMasterMarker(), 1);
    t.home.UpdateMarkersRelease(t.M(1), false);
    EXPECT_EQ(t.home.GetMasterMarker(), -1);
}

TEST(MarkerHome, PositionMovesTheMarkerAndUnderPointFindsTheFirst)
{
    ThreeMarkers t;
    for (auto& m : t.markers)
        m->FinishCreate();
    // Without an image or a registration a marker covers its rectangle.
    EXPECT_EQ(t.home.GetFirstMarkerUnderPoint(tl::ZCPoint2D<short>(120, 60), nullptr), t.M(0));
    // The rectangle runs from x 20 to 220 and the right edge is exclusive, so 220 already misses.
    EXPECT_EQ(t.home.GetFirstMarkerUnderPoint(tl::ZCPoint2D<short>(220, 60), nullptr), nullptr);
    t.M(0)->Hide();
    // All three markers share one rectangle, so hiding the first lets the search go on to the
    // next.
    EXPECT_EQ(t.home.GetFirstMarkerUnderPoint(tl::ZCPoint2D<short>(120, 60), nullptr), t.M(1));
    t.home.UpdateMarkersPosition(t.M(1), tl::ZCPoint2D<short>(30, 40));
    EXPECT_EQ(t.M(1)->GetCenter(), tl::ZCPoint2D<short>(30, 40));
    // The searches above only return their result; the index kept by the home is still -1.
    EXPECT_EQ(t.home.GetMarkerUnderPoint(), -1);
}

TEST(MarkerHome, EndingMarkerLeavesTheListsAndEndingHomeLeavesTheMarker)
{
    auto home = std::make_unique<Home>();
    auto first = std::make_unique<tl::CMarker_X>(nullptr);
    tl::CMarker_X second(nullptr);
    home->AddMarker(first.get());
    home->AddMarker(&second);
    // The marker's destructor has to take it out of both lists, or the home would keep dangling
    // pointers.
    first.reset();
    EXPECT_EQ(home->GetMarkers(), (std::vector<tl::CMarker_X*>{&second}));
    EXPECT_EQ(home->GetZOrder(), (std::vector<tl::CMarker_X*>{&second}));
    // Moving to another home leaves the first one.
    Home other;
    other.AddMarker(&second);
    EXPECT_TRUE(home->GetMarkers().empty());
    // The marker now belongs to the other home, so ending its former one must not reset that link.
    home.reset();
    EXPECT_EQ(second.GetHome(), &other);
    const tl::CMarker_X copy(second);
    // A copy is in no home's list, so it must not carry over the link of its source.
    EXPECT_EQ(copy.GetHome(), nullptr);
}

} // namespace
