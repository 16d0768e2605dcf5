// Touch lists and long presses of views, on the manual clock.
#include "ViewFixture.h"

#include "views/ZCPluginViewWin.h"

using namespace tolva_test;
using tl::Platform::WindowHandle;
namespace P = tl::Platform;

namespace {

// The view's client origin lies at (120, 80) on the screen.
P::TouchInput Input(uint32_t id, uint32_t flags, int32_t x = 15050, int32_t y = 9525)
{
    // Positions are in hundredths of a pixel: the defaults 15050 and 9525 are screen pixel (150,
    // 95), which is (30, 15) from the view's origin.
    P::TouchInput in;
    in.x = x;
    in.y = y;
    in.id = id;
    in.flags = flags;
    // An arbitrary marker value that lets a test see the source pointer arrive unchanged.
    in.source = reinterpret_cast<void*>(0x5);
    return in;
}

class TouchInput : public ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        // Set before the view exists, so that its timers run on this clock from the start and
        // deadlines can be checked to the millisecond.
        P::UseManualClock(1000);
        view = MakeView();
        window = WindowOf(view);
        Settle();
    }
    void Touch(std::vector<P::TouchInput> inputs, WindowHandle target = nullptr)
    {
        // A failed assertion returns from this helper alone; the calling test runs on.
        ASSERT_TRUE(P::InjectTouch(target != nullptr ? target : window, inputs));
        P::PumpWindowMessages();
    }
    void Advance(uint64_t ms)
    {
        // The clock moves first, so that the pump delivers what has fallen due by the new time.
        P::AdvanceManualClock(ms);
        P::PumpWindowMessages();
    }
    int LongPresses() const
    {
        int n = 0;
        // The flags must equal eTouchLongPress exactly, so a list with several touches or with
        // further flags does not count.
        for (const HandlerCall& c : recorder.calls)
            n += c.kind == PVM::eEventTouch && c.touches.size() == 1 && c.touches[0].flags == PVM::eTouchLongPress;
        return n;
    }

    tl::ZSPluginView* view = nullptr;
    WindowHandle window = nullptr;
};

TEST_F(TouchInput, ATouchArrivesAsAListAfterTheTouchMessage)
{
    // The baseline for the last check: an equal count there shows that the posted list was
    // released after delivery.
    const int lists = PVM::Internal::LiveTouchLists();
    Touch({Input(7, P::kTouchInputDown | P::kTouchInputPrimary | P::kTouchInputInRange),
           Input(8, P::kTouchInputMove, 15099, 9599)});
    ASSERT_EQ(std::vector<int>{PVM::eEventTouch}, recorder.Kinds());
    const std::vector<PVM::ZCTouchEvent>& t = recorder.calls[0].touches;
    ASSERT_EQ(2u, t.size());
    EXPECT_EQ(7, t[0].id);
    EXPECT_EQ(uint32_t(PVM::eTouchDown | PVM::eTouchPrimary | PVM::eTouchInRange), t[0].flags);
    EXPECT_EQ(tl::ZCPoint2D<short>(30, 15), t[0].location);
    EXPECT_EQ(reinterpret_cast<void*>(0x5), t[0].source);
    EXPECT_FALSE(t[0].handled);
    EXPECT_EQ(uint32_t(PVM::eTouchMove), t[1].flags);
    // Rounding 15099 and 9599 would give pixel (151, 96) and so (31, 16).
    EXPECT_EQ(tl::ZCPoint2D<short>(30, 15), t[1].location); // hundredths truncated
    EXPECT_EQ(0, P::LiveTouchInputHandles());
    EXPECT_EQ(lists, PVM::Internal::LiveTouchLists());
}

TEST_F(TouchInput, LongPressTimings)
{
    struct Case {
        const char* name;
        std::vector<std::vector<P::TouchInput>> after100ms; // touches, 100 ms apart, after the down
        int longPresses;
        int id = 1; // of the last contact that went down
    };
    // Travel is judged on each axis by itself: the third row moves 3.00 pixels on both, about 4.24
    // diagonally, and is still a press, while 3.01 on y alone cancels it.
    const std::vector<Case> cases = {
        {"held still", {}, 1},
        {"up within half a second", {{Input(1, P::kTouchInputUp)}}, 0},
        {"moved 3.00 pixels", {{Input(1, P::kTouchInputMove, 15050 + 300, 9525 - 300)}}, 1},
        {"moved 3.01 pixels", {{Input(1, P::kTouchInputMove, 15050, 9525 + 301)}}, 0},
        {"a second contact going down does not restart it",
         {{Input(1, P::kTouchInputMove), Input(2, P::kTouchInputDown)}},
         1,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.calls.clear();
        Touch({Input(1, P::kTouchInputDown)});
        for (const auto& touches : c.after100ms) {
            Advance(100);
            Touch(touches);
        }
        // Brings the clock to 499 ms after the down, for example 100 + 399 when one list followed
        // it; the next millisecond is the deadline. The subtraction is unsigned, so a case may
        // hold at most four lists.
        Advance(499 - 100 * c.after100ms.size());
        EXPECT_EQ(0, LongPresses());
        Advance(1);
        EXPECT_EQ(c.longPresses, LongPresses());
        Advance(2000);
        EXPECT_EQ(c.longPresses, LongPresses()); // at most one
        if (c.longPresses == 1) {
            const HandlerCall& last = recorder.calls.back();
            EXPECT_EQ(c.id, last.touches[0].id);
            EXPECT_FALSE(last.touches[0].handled);
        }
    }
}

TEST_F(TouchInput, APressInAnyViewRestartsTheOneTimer)
{
    HandlerRecorder second;
    PVM::ZCPluginViewCreateOptions o = Options(250, 30);
    o.handlerReference = &second;
    tl::ZSPluginView* other = MakeView(o);
    P::PumpWindowMessages();
    // The first press would be due at 500 ms. The down in the other view at 300 ms replaces it, so
    // nothing has fired at 600 ms and the only long press comes at 800 ms, for contact 9.
    Touch({Input(1, P::kTouchInputDown)});
    Advance(300);
    Touch({Input(9, P::kTouchInputDown, 40000, 10000)}, WindowOf(other));
    Advance(300);
    EXPECT_EQ(0, LongPresses());
    Advance(200);
    EXPECT_EQ(0, LongPresses());
    ASSERT_FALSE(second.calls.empty());
    EXPECT_EQ(PVM::eTouchLongPress, second.calls.back().touches.at(0).flags);
    EXPECT_EQ(9, second.calls.back().touches.at(0).id);
}

TEST_F(TouchInput, FirstInputMustGoDownToStartTheTimer)
{
    const int timers = P::LiveTimerCount();
    // Contact 2 does go down, but the list is led by a move, and the first input decides whether
    // the timer starts.
    Touch({Input(1, P::kTouchInputMove), Input(2, P::kTouchInputDown)});
    Advance(1000);
    EXPECT_EQ(0, LongPresses());
    EXPECT_EQ(timers, P::LiveTimerCount());
}

TEST_F(TouchInput, AFailedReadStillPostsAnEmptyList)
{
    P::SetTouchFunctionsMissing(true);
    // The view was made while the touch functions were present, so the injection is still accepted
    // and just the reading of the touches fails.
    ASSERT_TRUE(P::InjectTouch(window, {Input(1, P::kTouchInputDown)}));
    P::PumpWindowMessages();
    ASSERT_EQ(std::vector<int>{PVM::eEventTouch}, recorder.Kinds());
    EXPECT_TRUE(recorder.calls[0].touches.empty());
    P::SetTouchFunctionsMissing(false);

    // A view made without touch functions hears no touches.
    P::SetTouchFunctionsMissing(true);
    tl::ZSPluginView* deaf = MakeView();
    // Restored before the injection, so that the refusal comes from how the view was made and not
    // from the functions being missing at that moment.
    P::SetTouchFunctionsMissing(false);
    EXPECT_FALSE(P::InjectTouch(WindowOf(deaf), {Input(1, P::kTouchInputDown)}));
}

TEST_F(TouchInput, DisposeStopsItsTimerAndFreesQueuedLists)
{
    const int lists = PVM::Internal::LiveTouchLists();
    const int timers = P::LiveTimerCount();
    // The Touch helper would not do here: it pumps the queue, which would deliver the list that
    // has to stay queued.
    ASSERT_TRUE(P::InjectTouch(window, {Input(1, P::kTouchInputDown)}));
    // Dispatch the touch message alone: its list stays queued.
    P::WindowMessage m;
    ASSERT_TRUE(P::PeekWindowMessage(m));
    ASSERT_EQ(P::kMsgTouch, m.message);
    P::DispatchWindowMessage(m);
    EXPECT_EQ(lists + 1, PVM::Internal::LiveTouchLists());
    EXPECT_EQ(timers + 1, P::LiveTimerCount());

    // Taken off the fixture's list first, or TearDown would dispose the same view a second time.
    Forget(view);
    EXPECT_EQ(0, PVM::DisposePluginView(view));
    EXPECT_EQ(lists, PVM::Internal::LiveTouchLists());
    EXPECT_EQ(timers, P::LiveTimerCount());
    Advance(1000); // nothing fires for the freed view
    EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(TouchInput, PluginViewManagerDisposeStopsTheTimer)
{
    const int timers = P::LiveTimerCount();
    Touch({Input(1, P::kTouchInputDown)});
    EXPECT_EQ(timers + 1, P::LiveTimerCount());
    // Read before Dispose so that Init gets the same module back. The restart matters beyond this
    // test, as the fixture's SetUp asserts a module that is not null.
    tl::ZTNativeDLLRefType* module = PVM::GetInitModule();
    EXPECT_EQ(0, PVM::Dispose());
    EXPECT_EQ(timers, P::LiveTimerCount());
    EXPECT_EQ(0, PVM::Init(module, 0));
}

} // namespace
