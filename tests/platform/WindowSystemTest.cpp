/*
 * Covers window handles, creation, geometry, painting, scripted input, focus, key states and
 * threads, then text measuring and the reset of the test settings. Fixture windows share one class
 * whose procedure records messages in a thread-local list; a test clears the list, acts, and
 * compares what arrived. Posted messages appear there only after the owning thread has pumped or
 * dispatched them, sent ones at once. Tear-down destroys the windows before the class, which
 * cannot be removed while one is left.
 */
#include "platform/PlatformDesktop.h"
#include "platform/PlatformGDI.h"
#include "platform/PlatformServices.h"
#include "platform/PlatformWindowClasses.h"
#include "platform/PlatformWindows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace TOLVA_NAMESPACE;
using Platform::WindowHandle;

namespace {

struct Seen {
    WindowHandle window;
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
    intptr_t extraInfo;
};
// Each thread sees only its own list, so a test that runs a second thread must copy the result out
// before that thread ends.
thread_local std::vector<Seen> t_seen;
thread_local void* t_createParam = nullptr;

intptr_t Recorder(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    // The extra info has to be read here, while the message is being handled; after dispatch it is
    // 0 again.
    t_seen.push_back({window, message, wParam, lParam, Platform::GetMessageExtraInfo()});
    if (message == Platform::kMsgCreate) {
        // On creation lParam points to the creation record, from which the caller's own pointer is
        // kept for comparison.
        t_createParam = reinterpret_cast<const Platform::WindowCreateRecord*>(lParam)->createParam;
        // A parameter of -1 is this file's signal to refuse: the procedure returns -1 and the
        // creation gives null.
        if (t_createParam == reinterpret_cast<void*>(-1))
            return -1;
    }
    return 0;
}

// A null window stands for no filter and returns the messages of every window on this thread.
std::vector<uint32_t> Messages(WindowHandle window = nullptr)
{
    std::vector<uint32_t> result;
    for (const Seen& s : t_seen)
        if (window == nullptr || s.window == window)
            result.push_back(s.message);
    return result;
}

class WindowSystemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        t_seen.clear();
        ASSERT_TRUE(Platform::RegisterWindowClassEx(kClass, Platform::ExecutableModule(), Recorder, 0));
    }
    void TearDown() override
    {
        // The list may hold handles that already died in the test or together with their parent,
        // so the results are not checked.
        for (WindowHandle w : made)
            Platform::DestroyWindow(w);
        EXPECT_TRUE(Platform::UnregisterWindowClassIfUnused(kClass, Platform::ExecutableModule()));
    }
    WindowHandle Make(WindowHandle parent = nullptr, uint32_t style = 0, int32_t x = 0, int32_t y = 0,
                      int32_t width = 100, int32_t height = 50, void* param = nullptr)
    {
        Platform::WindowCreateParams p;
        p.className = kClass;
        p.module = Platform::ExecutableModule();
        p.parent = parent;
        p.style = style;
        p.x = x;
        p.y = y;
        p.width = width;
        p.height = height;
        p.createParam = param;
        WindowHandle w = Platform::CreateWindowOfClass(p);
        // A refused creation gives null and is left out of the tear-down list.
        if (w != nullptr)
            made.push_back(w);
        return w;
    }
    static constexpr const char* kClass = "WindowSystemTestClass";
    std::vector<WindowHandle> made;
};

intptr_t g_subclassCalls = 0;
// The procedure that Subclass replaced. It must be set before the first message that Subclass
// passes on.
Platform::WindowProcedure g_original = nullptr;
intptr_t Subclass(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    ++g_subclassCalls;
    // Answered here without forwarding, so Recorder does not see this message.
    if (message == Platform::kMsgUser + 7)
        return 77;
    return Platform::CallWindowProcedure(g_original, window, message, wParam, lParam);
}

int g_paints = 0;
intptr_t Painter(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    // Paints are counted and not recorded, so the message lists in the tests show only the other
    // messages.
    if (message == Platform::kMsgPaint) {
        ++g_paints;
        Platform::PaintRecord paint;
        // The BeginPaint and EndPaint pair answers the paint request; after the pump no update
        // rectangle is left and no second paint follows.
        EXPECT_NE(Platform::BeginPaint(window, paint), nullptr);
        Platform::EndPaint(window, paint);
        return 0;
    }
    return Recorder(window, message, wParam, lParam);
}

} // namespace

TEST_F(WindowSystemTest, HandlesAreNeverReusedAndDeadOnesStayDead)
{
    std::set<WindowHandle> seen;
    std::vector<WindowHandle> dead;
    // Each window dies before the next is made, which is when a freed handle could most easily be
    // given out again. The set keeps the old handles, so a repeated one makes insert report false.
    for (int i = 0; i < 64; ++i) {
        Platform::WindowCreateParams p;
        p.className = kClass;
        p.module = Platform::ExecutableModule();
        WindowHandle w = Platform::CreateWindowOfClass(p);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(seen.insert(w).second) << "handle handed out twice at " << i;
        ASSERT_TRUE(Platform::DestroyWindow(w));
        dead.push_back(w);
    }
    // A live window is added to show that the dead handles neither equal it nor have come back to
    // life through it.
    WindowHandle live = Make();
    for (WindowHandle w : dead) {
        EXPECT_NE(w, live);
        EXPECT_FALSE(Platform::IsWindow(w));
        EXPECT_FALSE(Platform::PostWindowMessage(w, Platform::kMsgUser, 0, 0));
        EXPECT_FALSE(Platform::SetWindowTimer(w, 1, 10, nullptr));
    }
}

TEST_F(WindowSystemTest, CreationSendsItsRecordAndMinusOneRefusesTheWindow)
{
    int token = 0;
    // The address of a local serves as a unique value: the procedure must receive exactly this
    // pointer.
    WindowHandle w = Make(nullptr, Platform::kStyleCaption, 10, 20, 200, 100, &token);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(t_createParam, &token);
    ASSERT_FALSE(t_seen.empty());
    EXPECT_EQ(t_seen.front().message, Platform::kMsgCreate);

    // The first window is still alive, so the count is compared with this value and not with 0.
    const int live = Platform::LiveWindowCount();
    t_seen.clear();
    EXPECT_EQ(Make(nullptr, 0, 0, 0, 10, 10, reinterpret_cast<void*>(-1)), nullptr);
    EXPECT_EQ(Platform::LiveWindowCount(), live);
    // The refused window gets a destroy message after its create message, so a procedure can
    // release there what it set up on creation.
    EXPECT_EQ(Messages(), (std::vector<uint32_t>{Platform::kMsgCreate, Platform::kMsgDestroy}));
}

TEST_F(WindowSystemTest, ParentChildGeometryAndFrames)
{
    // A frame has a border of 2 on each side and a caption of 18. The client width is therefore
    // 304 - 2 * 2 = 300, and the client area of top starts at 100 + 2 = 102 and 50 + 2 + 18 = 70
    // on the screen.
    Platform::SetFrameMetrics({2, 18});
    WindowHandle top = Make(nullptr, Platform::kStyleCaption, 100, 50, 304, 220);
    WindowHandle child = Make(top, Platform::kStyleChild, 10, 20, 40, 30);
    WindowHandle grandChild = Make(child, Platform::kStyleChild, 1, 2, 5, 5);
    ASSERT_TRUE(top && child && grandChild);

    Platform::WindowRect r;
    ASSERT_TRUE(Platform::GetClientRectangle(top, r));
    EXPECT_EQ(r.right, 300);
    EXPECT_EQ(r.bottom, 198); // 220 - 2 * 2 - 18
    ASSERT_TRUE(Platform::GetWindowRectangle(child, r));
    // The child sits in the parent's client area, inside the frame.
    EXPECT_EQ(r.left, 112);
    // 70 + 20 = 90, and with the height of 30 the bottom edge is at 120. Across, it is 102 + 10 =
    // 112 and 112 + 40 = 152.
    EXPECT_EQ(r.top, 90);
    EXPECT_EQ(r.right, 152);
    EXPECT_EQ(r.bottom, 120);

    // A plain child has no frame, so its client origin is its window corner: (5, 6) in child is
    // 112 + 5 = 117 and 90 + 6 = 96, and grandChild starts at 112 + 1 = 113 and 90 + 2 = 92.
    // Converting back must restore the input.
    struct Conversion {
        WindowHandle window;
        int32_t x, y, screenX, screenY;
    } cases[] = {{top, 0, 0, 102, 70}, {child, 5, 6, 117, 96}, {grandChild, 0, 0, 113, 92}};
    for (const auto& c : cases) {
        Platform::WindowPoint p{c.x, c.y};
        ASSERT_TRUE(Platform::ClientToScreen(c.window, p));
        EXPECT_EQ(p.x, c.screenX);
        EXPECT_EQ(p.y, c.screenY);
        ASSERT_TRUE(Platform::ScreenToClient(c.window, p));
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
    }

    Platform::WindowRect client{0, 0, 300, 198};
    ASSERT_TRUE(Platform::AdjustWindowRect(client, Platform::kStyleCaption));
    // The reverse of the client calculation: 300 + 4 = 304 and 198 + 4 + 18 = 220. Differences are
    // compared because the left and top edges may move as well.
    EXPECT_EQ(client.right - client.left, 304);
    EXPECT_EQ(client.bottom - client.top, 220);
    Platform::WindowRect plain{0, 0, 30, 40};
    Platform::AdjustWindowRect(plain, Platform::kStyleChild);
    // The child style adds no frame, so the rectangle keeps its size.
    EXPECT_EQ(plain.right, 30);

    EXPECT_EQ(Platform::ChildWindows(top), std::vector<WindowHandle>{child});
    EXPECT_EQ(Platform::GetRootAncestor(grandChild), top);
    EXPECT_EQ(Platform::GetRootAncestor(top), top);
    // No cycles through re-parenting.
    EXPECT_EQ(Platform::SetWindowParent(top, grandChild), nullptr);
    // The null answer alone would not prove a refusal, since top has no earlier parent to return
    // either. Reading the parent shows that nothing changed.
    EXPECT_EQ(Platform::GetWindowParent(top), nullptr);
    // A successful change returns the former parent, and the moved window is listed after the
    // children already there.
    EXPECT_EQ(Platform::SetWindowParent(grandChild, top), child);
    EXPECT_EQ(Platform::ChildWindows(top), (std::vector<WindowHandle>{child, grandChild}));
    ASSERT_TRUE(Platform::MoveWindow(child, 0, 0, 8, 9));
    ASSERT_TRUE(Platform::GetClientRectangle(child, r));
    EXPECT_EQ(r.right, 8);
    EXPECT_EQ(r.bottom, 9);
    // The setter returns the style it replaces, not the new one.
    EXPECT_EQ(Platform::SetWindowStyle(child, Platform::kStyleChild | 4), Platform::kStyleChild);

    // Destroying the parent takes the children with it.
    ASSERT_TRUE(Platform::DestroyWindow(top));
    EXPECT_FALSE(Platform::IsWindow(child));
    EXPECT_FALSE(Platform::IsWindow(grandChild));
}

TEST_F(WindowSystemTest, SubclassPaintQuitAndAScriptedNestedLoop)
{
    WindowHandle parent = Make(nullptr, 0, 0, 0, 200, 100);
    WindowHandle child = Make(parent, Platform::kStyleChild, 10, 10, 50, 40);
    ASSERT_TRUE(parent && child);

    // Subclassing: the setter answers the procedure it replaces.
    g_subclassCalls = 0;
    g_original = Platform::SetWindowProcedure(child, Subclass);
    EXPECT_EQ(g_original, &Recorder);
    EXPECT_EQ(Platform::SendWindowMessage(child, Platform::kMsgUser + 7, 0, 0), 77);
    Platform::SendWindowMessage(child, Platform::kMsgUser + 8, 0, 0);
    // Both sends reach Subclass, but only the second is passed on to Recorder.
    EXPECT_EQ(g_subclassCalls, 2);
    EXPECT_EQ(Messages(child).back(), Platform::kMsgUser + 8);

    // Paint: once per invalidation, the union of the rectangles, after posted messages.
    Platform::SetWindowProcedure(parent, Painter);
    // The counter is global, so it is set back before the first paint is expected.
    g_paints = 0;
    // A window that becomes visible is wholly invalid.
    ASSERT_TRUE(Platform::SetWindowVisible(parent, true));
    Platform::WindowRect update;
    ASSERT_TRUE(Platform::GetUpdateRectangle(parent, update));
    EXPECT_EQ(update.right, 200);
    EXPECT_EQ(update.bottom, 100);
    // The first pump paints the whole window and uses up its update rectangle, so the next
    // invalidations start from an empty one.
    Platform::PumpWindowMessages();
    EXPECT_EQ(g_paints, 1);
    Platform::WindowRect a{0, 0, 10, 10}, b{20, 30, 40, 50};
    Platform::InvalidateWindow(parent, &a);
    Platform::InvalidateWindow(parent, &b);
    ASSERT_TRUE(Platform::GetUpdateRectangle(parent, update));
    // The union of (0, 0, 10, 10) and (20, 30, 40, 50) ends at 40 and 50, the far edges of the
    // second rectangle.
    EXPECT_EQ(update.right, 40);
    EXPECT_EQ(update.bottom, 50);
    // Posted after the invalidations to the other window, to show that the order holds across the
    // thread's windows.
    Platform::PostWindowMessage(child, Platform::kMsgUser + 1, 0, 0);
    t_seen.clear();
    Platform::PumpWindowMessages();
    EXPECT_EQ(g_paints, 2);
    EXPECT_EQ(Messages(), std::vector<uint32_t>{Platform::kMsgUser + 1}); // posted before the paint
    EXPECT_FALSE(Platform::GetUpdateRectangle(parent, update));
    // Nothing is invalid any more, so a further pump must not paint.
    Platform::PumpWindowMessages();
    EXPECT_EQ(g_paints, 2);
    // A hidden window keeps its update rectangle and is not painted.
    Platform::SetWindowVisible(parent, false);
    Platform::InvalidateWindow(parent, &a);
    Platform::PumpWindowMessages();
    EXPECT_EQ(g_paints, 2);
    // The rectangle survives while the window is hidden, so the paint follows once it is shown
    // again.
    EXPECT_TRUE(Platform::GetUpdateRectangle(parent, update));
    Platform::SetWindowVisible(parent, true);
    Platform::PumpWindowMessages();
    EXPECT_EQ(g_paints, 3);

    // Quit: the pump stops before it and keeps it; posted messages go first.
    Platform::PostQuitMessage(3);
    Platform::PostWindowMessage(child, Platform::kMsgUser + 2, 0, 0);
    t_seen.clear();
    // Only the delivered message counts. The quit was posted earlier but is neither counted nor
    // removed by the pump.
    EXPECT_EQ(Platform::PumpWindowMessages(), 1u);
    EXPECT_EQ(Messages(), std::vector<uint32_t>{Platform::kMsgUser + 2});
    int code = 0;
    ASSERT_TRUE(Platform::TakeQuit(code));
    EXPECT_EQ(code, 3);
    // Taking the quit removes it, so its code can be fetched only once.
    EXPECT_FALSE(Platform::TakeQuit(code));

    // A nested loop plays the script and ends when it runs out.
    Platform::SetWindowProcedure(child, Recorder);
    // Text, Key and Paste name no window, unlike Click, so the focus is given to the child before
    // the script runs.
    Platform::SetFocusWindow(child);
    bool called = false;
    Platform::PushInputStep(Platform::InputStep::Text("hi"));
    // The last argument marks the key as extended; the loop checks this through kKeyExtendedBit in
    // lParam.
    Platform::PushInputStep(Platform::InputStep::Key(13, false, false, false, true));
    Platform::PushInputStep(Platform::InputStep::Click(child, 5, 7));
    Platform::PushInputStep(Platform::InputStep::Paste("pasted"));
    // The lambda holds a reference to a local, so the step must be played before this test
    // returns.
    Platform::PushInputStep(Platform::InputStep::Call([&] { called = true; }));
    t_seen.clear();
    std::string typed;
    bool returnWasExtended = false;
    Platform::WindowMessage m;
    int taken = 0;
    // WaitWindowMessage returns false once the script has run out, which is what ends this loop.
    while (Platform::WaitWindowMessage(m)) {
        ++taken;
        // Translation turns a key-down message into a posted character message, which the loop
        // takes in a later round.
        Platform::TranslateWindowMessage(m);
        Platform::DispatchWindowMessage(m);
        if (m.message == Platform::kMsgChar)
            typed += static_cast<char>(m.wParam);
        if (m.message == Platform::kMsgKeyDown && m.wParam == 13)
            returnWasExtended = (m.lParam & Platform::kKeyExtendedBit) != 0;
    }
    EXPECT_TRUE(called);
    EXPECT_EQ(Platform::PendingInputSteps(), 0u);
    // Return adds the '\r'. Pasting puts its text on the clipboard and arrives as Ctrl+V, whose
    // character is 22 because V is the 22nd letter, so "pasted" itself is not typed.
    EXPECT_EQ(typed, std::string("hi\r") + char(22));
    EXPECT_TRUE(returnWasExtended);
    std::string clip;
    ASSERT_TRUE(Platform::GetClipboardText(clip));
    EXPECT_EQ(clip, "pasted");
    bool clicked = false;
    // Mouse positions are packed into lParam with y in the upper and x in the lower 16 bits: (5,
    // 7) becomes 7 * 65536 + 5 = 458757.
    for (const Seen& s : t_seen)
        if (s.message == Platform::kMsgLeftButtonDown && s.window == child && s.lParam == ((7 << 16) | 5))
            clicked = true;
    EXPECT_TRUE(clicked);
    EXPECT_FALSE(Platform::WaitWindowMessage(m)); // exhausted: every modal loop cancels
}

TEST_F(WindowSystemTest, MessageRecordCarriesTimePointAndExtraInfo)
{
    WindowHandle w = Make();
    Platform::UseManualClock(5000);
    // Set before the message is injected, because the record carries the cursor position along
    // with the time.
    Platform::SetCursorPosition(33, 44);
    ASSERT_TRUE(Platform::InjectMessage(w, Platform::kMsgMouseMove, 0, 0, 0xFF515700));
    // The clock moves on before the message is taken, so the expected 5000 shows that the time is
    // stamped on posting and not on taking.
    Platform::AdvanceManualClock(7);
    ASSERT_TRUE(Platform::PostWindowMessage(w, Platform::kMsgUser, 0, 0));
    Platform::WindowMessage m;
    // Takes the message out of the queue. It has to be dispatched by hand, and the pump after it
    // delivers only the second one.
    ASSERT_TRUE(Platform::PeekWindowMessage(m));
    EXPECT_EQ(m.time, 5000u);
    EXPECT_EQ(m.point.x, 33);
    EXPECT_EQ(m.point.y, 44);
    EXPECT_EQ(m.extraInfo, 0xFF515700);
    t_seen.clear();
    Platform::DispatchWindowMessage(m);
    Platform::PumpWindowMessages();
    ASSERT_EQ(t_seen.size(), 2u);
    EXPECT_EQ(t_seen[0].extraInfo, 0xFF515700); // seen from inside the procedure
    // The second message was posted without extra info, so the value of the first must not linger.
    EXPECT_EQ(t_seen[1].extraInfo, 0);
    EXPECT_EQ(Platform::GetMessageExtraInfo(), 0);
    EXPECT_EQ(Platform::ClockMilliseconds(), 5007u);
    EXPECT_EQ(Platform::ClockMicroseconds(), 5007000u);
}

TEST_F(WindowSystemTest, FocusCaptureWordsAndProperties)
{
    WindowHandle a = Make();
    WindowHandle b = Make();
    // Creating the two windows has already filled the list, which would spoil the count of three
    // below.
    t_seen.clear();
    EXPECT_EQ(Platform::SetFocusWindow(a), nullptr);
    // The setter returns the window that had the focus before, here a.
    EXPECT_EQ(Platform::SetFocusWindow(b), a);
    EXPECT_EQ(Platform::GetFocusWindow(), b);
    // The sequence is focus to a, focus lost by a, focus to b. The last message names the window
    // that lost the focus in wParam.
    ASSERT_EQ(t_seen.size(), 3u);
    EXPECT_EQ(t_seen[0].message, Platform::kMsgSetFocus);
    EXPECT_EQ(t_seen[1].window, a);
    EXPECT_EQ(t_seen[1].message, Platform::kMsgKillFocus);
    EXPECT_EQ(t_seen[2].window, b);
    EXPECT_EQ(t_seen[2].wParam, reinterpret_cast<uintptr_t>(a));

    EXPECT_EQ(Platform::SetCaptureWindow(a), nullptr);
    // Focus and capture belong to the thread that set them.
    std::thread([&] {
        EXPECT_EQ(Platform::GetCaptureWindow(), nullptr);
        EXPECT_EQ(Platform::GetFocusWindow(), nullptr);
        EXPECT_EQ(Platform::SetFocusWindow(a), nullptr); // not its window
    }).join();
    // The other thread saw no capture of its own and left this thread's capture alone.
    EXPECT_EQ(Platform::GetCaptureWindow(), a);
    EXPECT_TRUE(Platform::ReleaseCaptureWindow());
    EXPECT_EQ(Platform::GetCaptureWindow(), nullptr);

    EXPECT_TRUE(Platform::SetForegroundWindow(b));
    EXPECT_EQ(Platform::GetForegroundWindow(), b);
    EXPECT_TRUE(Platform::EnableWindow(a, false));
    EXPECT_FALSE(Platform::IsWindowEnabled(a));

    // Returns the previous value, which is 0 for a new window.
    EXPECT_EQ(Platform::SetWindowUserData(a, 42), 0);
    EXPECT_EQ(Platform::GetWindowUserData(a), 42);
    EXPECT_TRUE(Platform::SetWindowProperty(a, "prop", 9));
    EXPECT_EQ(Platform::GetWindowProperty(a, "prop"), 9);
    EXPECT_EQ(Platform::RemoveWindowProperty(a, "prop"), 9);
    // A missing property reads as 0, so a stored 0 could not be told apart from none.
    EXPECT_EQ(Platform::GetWindowProperty(a, "prop"), 0);

    // b holds both the focus and the foreground, and its destruction must clear the two of them.
    ASSERT_TRUE(Platform::DestroyWindow(b));
    EXPECT_EQ(Platform::GetFocusWindow(), nullptr);
    EXPECT_EQ(Platform::GetForegroundWindow(), nullptr);
}

TEST_F(WindowSystemTest, KeyStatesFollowTakenKeysAndTranslationUsesTheLayout)
{
    WindowHandle w = Make();
    Platform::PostWindowMessage(w, Platform::kMsgKeyDown, Platform::kVirtualKeyShift, 1);
    // Posting a key does not change the state; it follows when the thread takes the message. A
    // negative value means held down.
    EXPECT_GE(Platform::GetKeyState(Platform::kVirtualKeyShift), 0); // not yet taken
    Platform::PumpWindowMessages();
    EXPECT_LT(Platform::GetKeyState(Platform::kVirtualKeyShift), 0);

    // Shift selects the upper character of a key, and Control with V gives 22. Key 112 has no
    // character and 300 lies outside the table, so both give 0.
    struct Case {
        int key;
        bool shift, control;
        unsigned expected;
    } cases[] = {{'A', false, false, 'a'}, {'A', true, false, 'A'},  {'V', false, true, 22},
                 {'1', true, false, '!'},  {'1', false, false, '1'}, {190, true, false, '>'},
                 {112, false, false, 0},   {300, false, false, 0},   {32, false, false, ' '}};
    for (const Case& c : cases)
        EXPECT_EQ(Platform::KeyboardCharacter(c.key, c.shift, c.control), c.expected) << c.key;
    EXPECT_EQ(Platform::MapVirtualKeyToChar('Q'), unsigned('q'));

    // Translation reads the thread's key states: Shift is held now.
    Platform::WindowMessage down;
    down.window = w;
    down.message = Platform::kMsgKeyDown;
    down.wParam = 'B';
    t_seen.clear();
    // Gives 'B' and not 'b', because the Shift key pumped above has not been released.
    ASSERT_TRUE(Platform::TranslateWindowMessage(down));
    down.wParam = 300; // beyond the table: nothing posted
    EXPECT_FALSE(Platform::TranslateWindowMessage(down));
    Platform::PumpWindowMessages();
    // The key-down record was never queued itself, so the pump delivers only the character posted
    // for it.
    ASSERT_EQ(t_seen.size(), 1u);
    EXPECT_EQ(t_seen[0].message, Platform::kMsgChar);
    EXPECT_EQ(t_seen[0].wParam, uintptr_t('B'));

    Platform::SetAsyncKeyState(Platform::kVirtualKeyControl, true);
    EXPECT_LT(Platform::GetAsyncKeyState(Platform::kVirtualKeyControl), 0);
    // The asynchronous state and the thread's own key state are kept apart: setting the first
    // leaves the second as it was.
    EXPECT_GE(Platform::GetKeyState(Platform::kVirtualKeyControl), 0);
    EXPECT_EQ(Platform::GetKeyState(999), 0);
}

TEST_F(WindowSystemTest, EachThreadGetsOnlyItsOwnWindowsMessages)
{
    WindowHandle mine = Make();
    // Null until the other thread has made its window; this thread spins on it before using the
    // handle.
    std::atomic<WindowHandle> theirs{nullptr};
    std::atomic<bool> posted{false}, done{false};
    std::vector<uint32_t> theirSeen;
    std::thread other([&] {
        Platform::WindowCreateParams p;
        p.className = kClass;
        p.module = Platform::ExecutableModule();
        // Made without the fixture's helper, whose list has no lock. The thread that creates this
        // window also destroys it.
        theirs = Platform::CreateWindowOfClass(p);
        // No pumping before both messages are posted, so clearing the list afterwards removes the
        // creation message and neither of the awaited ones.
        while (!posted)
            std::this_thread::yield();
        t_seen.clear();
        // The owner's pump answers the cross-thread send and takes its posted message.
        while (!done)
            Platform::PumpWindowMessages();
        // One more pump after the flag, for a posted message that may still be in the queue.
        Platform::PumpWindowMessages();
        // Copied out because the recorded list belongs to this thread; the test reads the copy
        // only after the join.
        theirSeen = Messages();
        Platform::DestroyWindow(theirs);
    });
    while (theirs == nullptr)
        std::this_thread::yield();
    Platform::PostWindowMessage(theirs, Platform::kMsgUser + 1, 0, 0);
    Platform::PostWindowMessage(mine, Platform::kMsgUser + 2, 0, 0);
    posted = true;
    // Returns only when the other thread has run the procedure, so setting the flag afterwards
    // cannot end its loop too early.
    Platform::SendWindowMessage(theirs, Platform::kMsgUser + 3, 0, 0);
    done = true;
    other.join();
    t_seen.clear();
    Platform::PumpWindowMessages();
    EXPECT_EQ(Messages(), std::vector<uint32_t>{Platform::kMsgUser + 2});
    // Their pump may take the posted message before the send arrives: the order is not fixed here.
    std::sort(theirSeen.begin(), theirSeen.end());
    EXPECT_EQ(theirSeen, (std::vector<uint32_t>{Platform::kMsgUser + 1, Platform::kMsgUser + 3}));
}

TEST(DeviceContexts, MetricsAreDeterministicAndCounted)
{
    Platform::FontDescription description;
    EXPECT_EQ(description.weight, 0);
    EXPECT_EQ(description.faceName[0], 0);
    description.height = -12;
    // std::string::copy writes no NUL, so the end of the name rests on the zero already standing
    // behind it in faceName.
    std::string("MS Shell Dlg").copy(description.faceName, 31);
    Platform::FontObject* font = Platform::CreateFontFromDescription(description);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->face, "MS Shell Dlg");
    // Taken while the font exists and before the context is made, so at the end the fonts must be
    // one fewer and the contexts equal.
    const int fonts = Platform::LiveFontObjects();
    const int contexts = Platform::LiveDeviceContexts();

    Platform::DeviceContextHandle dc = Platform::CreateMemoryDeviceContext(nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(Platform::LiveDeviceContexts(), contexts + 1);
    EXPECT_EQ(Platform::SelectFont(dc, font), nullptr);

    // A byte of -2 leaves the widths alone, -1 sets them all, and any other value sets one. A
    // lineHeight of -1 means the font's own height, here 12. Widths carry over from row to row, so
    // the order matters: "aXa" is 7 + 20 + 7 = 34, and once all widths are 3 the last two rows
    // give 9 and 6.
    struct Case {
        const char* text;
        int byte;
        int32_t byteWidth;
        int32_t lineHeight;
        int32_t width, height;
    } cases[] = {
        {"abc", -2, 0, -1, 21, 12},     // default widths, the font's |height|
        {"", -2, 0, -1, 0, 12},         // nothing measured is 0 wide
        {"aXa", 'X', 20, -1, 34, 12},   // one byte set
        {"abc", -1, 3, -1, 9, 12},      // all bytes set
        {"abc", -2, 0, 0, 9, 0},        // a zero line height, for failure paths
        {"\xff\x01", -2, 0, 30, 6, 30}, // bytes above 127 count like any other
    };
    const int queries = Platform::TextExtentQueryCount();
    int made = 0;
    for (const Case& c : cases) {
        if (c.byte != -2)
            Platform::SetCharacterWidth(c.byte, c.byteWidth);
        Platform::SetLineHeight(c.lineHeight);
        Platform::TextExtent extent;
        ASSERT_TRUE(Platform::GetTextExtent(dc, c.text, static_cast<int>(std::string(c.text).size()), extent));
        ++made;
        EXPECT_EQ(extent.width, c.width) << c.text;
        EXPECT_EQ(extent.height, c.height) << c.text;
    }
    // Compared with the count taken before the loop, so each successful measurement must add
    // exactly one query.
    EXPECT_EQ(Platform::TextExtentQueryCount(), queries + made);
    Platform::TextMetrics metrics;
    ASSERT_TRUE(Platform::GetTextMetrics(dc, metrics));
    // The line height set by the last row overrides the font's 12 here too.
    EXPECT_EQ(metrics.height, 30);

    // Returns the font it deselects, so the context no longer uses it when the font is deleted
    // below.
    EXPECT_EQ(Platform::SelectFont(dc, nullptr), font);
    Platform::SetLineHeight(-1);
    ASSERT_TRUE(Platform::GetTextMetrics(dc, metrics));
    // Without a font and without a set line height, the stock height applies.
    EXPECT_EQ(metrics.height, Platform::kStockFontHeight);
    EXPECT_TRUE(Platform::DeleteMemoryDeviceContext(dc));
    // A context can be deleted once; afterwards its handle also fails for measuring.
    EXPECT_FALSE(Platform::DeleteMemoryDeviceContext(dc));
    Platform::TextExtent extent;
    EXPECT_FALSE(Platform::GetTextExtent(dc, "a", 1, extent));
    EXPECT_EQ(Platform::LiveDeviceContexts(), contexts);
    Platform::DeleteFontObject(font);
    EXPECT_EQ(Platform::LiveFontObjects(), fonts - 1);
}

TEST(WindowSystemReset, ReturnsKeysScriptsQuitAndMetricsToTheirStart)
{
    // Each setting is first moved away from its start value, since otherwise a reset that did
    // nothing would pass.
    Platform::SetKeyState(Platform::kVirtualKeyShift, true);
    Platform::SetAsyncKeyState(Platform::kVirtualKeyAlt, true);
    Platform::PushInputStep(Platform::InputStep::Text("x"));
    Platform::PostQuitMessage(1);
    Platform::SetFrameMetrics({9, 9});
    Platform::SetCharacterWidth(-1, 1);
    Platform::SetLineHeight(3);
    Platform::ResetForTests();
    EXPECT_EQ(Platform::GetKeyState(Platform::kVirtualKeyShift), 0);
    EXPECT_EQ(Platform::GetAsyncKeyState(Platform::kVirtualKeyAlt), 0);
    EXPECT_EQ(Platform::PendingInputSteps(), 0u);
    int code = 0;
    EXPECT_FALSE(Platform::TakeQuit(code));
    // Compared with a freshly constructed FrameMetrics, so the check does not repeat the default
    // number.
    EXPECT_EQ(Platform::GetFrameMetrics().border, Platform::FrameMetrics().border);
    Platform::DeviceContextHandle dc = Platform::CreateMemoryDeviceContext(nullptr);
    Platform::TextExtent extent;
    ASSERT_TRUE(Platform::GetTextExtent(dc, "ab", 2, extent));
    // Had the settings survived, "ab" would measure 2 wide and 3 high.
    EXPECT_EQ(extent.width, 2 * Platform::kDefaultCharacterWidth);
    EXPECT_EQ(extent.height, Platform::kStockFontHeight);
    Platform::DeleteMemoryDeviceContext(dc);
}
