#include "gui/ZCMouseHover.h"

#include "foundation/UMicroseconds.h"
#include "platform/PlatformClock.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace tl = TOLVA_NAMESPACE;

namespace tolva_test {
namespace {

using tl::ZCMouseHover;

constexpr uint64_t kNow = 100'000'000; // 100 s on the manual clock

// Sets any state; counts the calls of the hover-off hook.
class Hover : public ZCMouseHover {
public:
    explicit Hover(bool noAlwaysDraw = false) : ZCMouseHover(noAlwaysDraw) {}
    void Put(int32_t state, int32_t previous, double start)
    {
        m_HoverState = state;
        m_LastHoverState = previous;
        m_StartTime = start;
    }
    void ClearMouseHover() override
    {
        ++clears;
        ZCMouseHover::ClearMouseHover();
    }
    int clears = 0;
};

class MouseHover : public testing::Test {
protected:
    void SetUp() override { tl::Platform::UseManualMicrosecondClock(kNow); }
    void TearDown() override { tl::Platform::UseSystemMicrosecondClock(); }
    static void Advance(double seconds) { tl::Platform::AdvanceManualMicrosecondClock(uint64_t(seconds * 1e6)); }
};

enum Op { None, MouseIn, Clear, Key, Down, Up };

TEST_F(MouseHover, StateTable)
{
    // The hover starts in a state with a start time 10 s old; the operation
    // runs now, the clock advances, then the visibility is asked.
    struct Row {
        int32_t state, previous;
        bool measure;
        Op op;
        double advance;
        int32_t stateAfter, previousAfter;
        bool visible;
    } const rows[] = {
        {0, 0, true, MouseIn, 0.5, 1, 0, false},
        {0, 0, true, MouseIn, 1.0, 1, 0, false}, // exactly one second is not more than one
        {0, 0, true, MouseIn, 1.5, 2, 1, true},
        {0, 0, false, MouseIn, 0.0, 2, 0, true},
        {3, 2, true, MouseIn, 0.0, 2, 3, true},
        {2, 1, true, MouseIn, 0.0, 2, 1, true},
        {1, 0, true, MouseIn, 0.0, 2, 1, true}, // no restart: the old start has passed
        {1, 0, true, Clear, 0.0, 0, 1, false},
        {3, 2, true, Clear, 0.0, 0, 3, false},
        {2, 0, false, Clear, 5.0, 3, 2, true}, // without measure-time it stays
        {2, 0, true, Clear, 0.0, 0, 3, false}, // the old start ends it at the next query
        {0, 0, true, Clear, 0.0, 0, 0, false},
        {1, 0, true, Key, 0.0, 2, 1, true},
        {0, 0, true, Key, 0.5, 3, 0, true},
        {3, 2, true, Key, 0.5, 3, 3, true},
        {3, 2, true, Key, 1.5, 0, 3, false},
        {2, 1, true, Key, 0.0, 2, 1, true},
        {0, 0, true, Down, 0.0, 2, 0, true},
        {1, 0, true, Down, 0.0, 2, 1, true},
        {3, 2, false, Down, 0.0, 3, 2, true},
        {2, 0, true, Up, 0.5, 3, 2, true},
        {2, 0, true, Up, 1.5, 0, 3, false},
        {2, 1, true, Up, 0.0, 2, 1, true}, // reached by the timed start: nothing
        {0, 0, true, Up, 0.0, 0, 0, false},
        {3, 2, false, None, 100.0, 3, 2, true},
        {1, 0, false, None, 100.0, 1, 0, false},
    };
    for (const Row& r : rows) {
        tl::Platform::UseManualMicrosecondClock(kNow);
        Hover hover;
        hover.SetMeasureTime(r.measure);
        hover.Put(r.state, r.previous, kNow / 1e6 - 10.0);
        switch (r.op) {
        case MouseIn:
            hover.SetMouseHover();
            break;
        case Clear:
            hover.ClearMouseHover();
            break;
        case Key:
            hover.SetKeyOnHover();
            break;
        case Down:
            hover.SetMouseDownOnHover();
            break;
        case Up:
            hover.SetMouseUpOnHover();
            break;
        case None:
            break;
        }
        Advance(r.advance);
        const bool visible = hover.GetHoverVisibility();
        const auto where = testing::Message()
                           << "from " << r.state << "/" << r.previous << " op " << r.op << " +" << r.advance << "s";
        EXPECT_EQ(hover.GetHoverState(), r.stateAfter) << where;
        EXPECT_EQ(hover.GetLastHoverState(), r.previousAfter) << where;
        EXPECT_EQ(visible, r.visible) << where;
    }
}

TEST_F(MouseHover, PressAndReleaseKeepItOneSecondFromTheRelease)
{
    Hover hover;
    hover.SetMouseDownOnHover();
    EXPECT_TRUE(hover.GetHoverVisibility());
    Advance(0.9);
    hover.SetMouseUpOnHover();
    EXPECT_DOUBLE_EQ(hover.GetHoverStartTime(), kNow / 1e6 + 0.9);
    Advance(0.9);
    EXPECT_TRUE(hover.GetHoverVisibility());
    EXPECT_EQ(hover.clears, 0);
    Advance(0.2);
    EXPECT_FALSE(hover.GetHoverVisibility());
    EXPECT_EQ(hover.clears, 1); // the timed end goes through the overridable hook
    EXPECT_EQ(hover.GetHoverState(), tl::HOVER_OFF);
}

TEST_F(MouseHover, CleanedOnceAfterGoingOff)
{
    Hover hover;
    hover.Put(tl::HOVER_ON, tl::HOVER_WILL_BE_ON, 0.0);
    EXPECT_FALSE(hover.IsHoverToBeCleaned());
    hover.ClearMouseHover();
    EXPECT_FALSE(hover.IsHoverToBeCleaned()); // still shown, going off
    hover.ClearMouseHover();
    EXPECT_TRUE(hover.IsHoverToBeCleaned());
    EXPECT_EQ(hover.GetLastHoverState(), tl::HOVER_OFF);
    EXPECT_FALSE(hover.IsHoverToBeCleaned());

    // A hover that never showed needs no cleaning.
    hover.SetMouseHover();
    hover.ClearMouseHover();
    EXPECT_FALSE(hover.IsHoverToBeCleaned());
}

TEST_F(MouseHover, NamesDefaultsAndCopies)
{
    const char* names[] = {"HOVER_OFF", "HOVER_WILL_BE_ON", "HOVER_ON", "HOVER_WILL_BE_OFF"};
    for (int32_t s = 0; s < 4; ++s)
        EXPECT_STREQ(ZCMouseHover::HoverStateToText(s), names[s]);
    EXPECT_STREQ(ZCMouseHover::HoverStateToText(4), "UNKNOWN_HOVER_STATE");
    EXPECT_STREQ(ZCMouseHover::HoverStateToText(-1), "UNKNOWN_HOVER_STATE");

    Hover fresh(true);
    EXPECT_EQ(fresh.GetHoverState(), tl::HOVER_OFF);
    EXPECT_EQ(fresh.GetLastHoverState(), tl::HOVER_OFF);
    EXPECT_TRUE(fresh.GetMeasureTime());
    EXPECT_TRUE(fresh.GetIsNoAlwaysDraw());
    EXPECT_FALSE(Hover(false).GetIsNoAlwaysDraw());

    Hover source(true);
    source.Put(tl::HOVER_WILL_BE_OFF, tl::HOVER_ON, 42.5);
    source.SetMeasureTime(false);
    const ZCMouseHover copy(source);
    ZCMouseHover assigned(false);
    const ZCMouseHover* const both[] = {&copy, &assigned};
    assigned = source;
    for (const ZCMouseHover* h : both) {
        EXPECT_EQ(h->GetHoverState(), tl::HOVER_WILL_BE_OFF);
        EXPECT_EQ(h->GetLastHoverState(), tl::HOVER_ON);
        EXPECT_DOUBLE_EQ(h->GetHoverStartTime(), 42.5);
        EXPECT_FALSE(h->GetMeasureTime());
        EXPECT_TRUE(h->GetIsNoAlwaysDraw());
    }
}

} // namespace
} // namespace tolva_test
