#include "gui/CStandardGUI_X.h"
#include "support/RecordingStackedMarker.h"

#include <gtest/gtest.h>

#include <vector>

namespace tolva_test {
namespace {

namespace tl = TOLVA_NAMESPACE;

using Clicked = std::vector<tl::CSelectable *>;

struct StackedMarkerFilter : testing::Test {
  tl::ZTResContainerType *container = nullptr;
  tl::CStandardGUI_X gui{container};
};

TEST_F(StackedMarkerFilter, KeepsTheTopmostMarkerAndRaisesItOnce) {
  RecordingStackedMarker low(1), high(4), middle(2);
  tl::CSelectable plain;
  Clicked clicked{&low, &plain, &high, &middle};
  gui.FilterOverlappedMarkers(clicked);
  EXPECT_EQ(clicked, (Clicked{&plain, &high}));
  EXPECT_EQ(high.raises, (std::vector<int>{4}));
  EXPECT_TRUE(low.raises.empty());
  EXPECT_TRUE(middle.raises.empty());
}

TEST_F(StackedMarkerFilter, HomeSelectionAndFixedOrderDecideTheCandidate) {
  // A higher marker against one at position 3: without a home or a
  // selection range it is no candidate and is dropped as a marker; a fixed
  // drawing order keeps it on top without raising it.
  struct Case {
    const char *name;
    bool inHome;
    bool fixedOrder;
    int maxSelect;
    bool higherKept;
    std::vector<int> higherRaises;
    std::vector<int> otherRaises;
  };
  const Case cases[] = {
      {"top", true, false, 1, true, {7}, {}},
      {"fixed order", true, true, 1, true, {}, {}},
      {"no home", false, false, 1, false, {}, {3}},
      {"no selection", true, false, 0, false, {}, {3}},
  };
  for (const Case &c : cases) {
    RecordingStackedMarker higher(7, c.inHome, c.fixedOrder, c.maxSelect),
        other(3);
    Clicked clicked{&higher, &other};
    gui.FilterOverlappedMarkers(clicked);
    EXPECT_EQ(clicked, c.higherKept ? Clicked{&higher} : Clicked{&other})
        << c.name;
    EXPECT_EQ(higher.raises, c.higherRaises) << c.name;
    EXPECT_EQ(other.raises, c.otherRaises) << c.name;
  }
}

} // namespace
} // namespace tolva_test
