// Creating, placing, checking and disposing plug-in views, and system windows.
#include "ViewFixture.h"

#include "foundation/ZCLibraryInit.h"
#include "platform/PlatformGDI.h"
#include "platform/PlatformWindowClasses.h"
#include "views/ZCPluginViewWin.h"

#include <atomic>
#include <string>
#include <thread>

using namespace tolva_test;
using tl::Platform::WindowHandle;
namespace P = tl::Platform;

namespace {

using PluginView = ViewFixture;

TEST_F(PluginView, CreationStylesClassFontAndLineHeight)
{
    tl::ZSPluginView* child = MakeView();
    const WindowHandle window = WindowOf(child);
    EXPECT_EQ(0x56000000u, P::GetWindowStyle(window));
    EXPECT_EQ(parent, P::GetWindowParent(window));
    EXPECT_EQ(std::string(PVM::GetViewWindowClassName()), P::GetWindowClassName(window));
    // A search instead of an equality check, as the registered name holds more than this text.
    EXPECT_NE(std::string::npos, P::GetWindowClassName(window).find(" Tolva OpenGL Window Class"));
    EXPECT_EQ("", P::GetWindowTitle(window));
    EXPECT_EQ(12, PVM::GetViewLineHeight(child)); // the dialog font, height -12
    EXPECT_EQ(tl::tlThread::GetCurrentThreadRef(), PVM::GetThreadWhereViewWasCreated(child));
    uint32_t touchFlags = 0;
    EXPECT_TRUE(P::GetTouchRegistration(window, touchFlags));
    EXPECT_EQ(2u, touchFlags);

    // The second view has no parent and starts hidden, and of the child's style bits just
    // 0x02000000 remains.
    PVM::ZCPluginViewCreateOptions o = Options();
    o.parent = nullptr;
    o.flags = PVM::eViewCreateHidden;
    o.pixelFormat = 3;
    tl::ZSPluginView* top = MakeView(o);
    EXPECT_EQ(0x02000000u, P::GetWindowStyle(WindowOf(top)));
    EXPECT_FALSE(P::IsWindowVisible(WindowOf(top)));
    // A single entry in the list shows that the first view, made with the default options, did not
    // ask for a pixel format.
    EXPECT_EQ((std::vector<std::pair<WindowHandle, int>>{{WindowOf(top), 3}}), P::PixelFormatRequests());
    WindowHandle none = nullptr;
    // The same code covers a view that has no parent and a missing view, so callers cannot tell
    // the two apart by it.
    EXPECT_EQ(-9, PVM::GetNativeParentView(top, none));
    EXPECT_EQ(-9, PVM::GetNativeView(nullptr, none));
}

TEST_F(PluginView, CenteringInTheParentAndWithoutOne)
{
    // The x of 7 is replaced by the centred position, while the y of 9 is kept because vertical
    // centering was not asked for.
    PVM::ZCPluginViewCreateOptions o = Options(7, 9, 200, 101);
    o.flags = PVM::eViewCenterHorizontally;
    tl::ZSPluginView* view = MakeView(o);
    P::WindowRect r;
    ASSERT_TRUE(P::GetWindowRectangle(WindowOf(view), r));
    EXPECT_EQ(100 + 150, r.left); // (500 - 200) x 0.5 in the parent at x = 100
    EXPECT_EQ(50 + 9, r.top);
    // Now the axes swap: y is centred and x comes from the point, so the view moves back to the
    // parent's left edge. The spare height is 199, and half of it, 99.5, is cut to 99.
    EXPECT_EQ(0, PVM::RepositionView(view, tl::ZCPoint2D<short>(0, 0), false, true, false));
    ASSERT_TRUE(P::GetWindowRectangle(WindowOf(view), r));
    EXPECT_EQ(50 + 99, r.top); // (300 - 101) x 0.5 truncated
    EXPECT_EQ(100, r.left);

    o.parent = nullptr;
    const int windows = P::LiveWindowCount();
    // A recognisable pointer that is not dereferenced. It shows that this refusal leaves the
    // caller's variable alone instead of setting it to null.
    tl::ZSPluginView* untouched = reinterpret_cast<tl::ZSPluginView*>(0x1);
    EXPECT_EQ(PVM::eViewCenteringWithoutParent, PVM::CreatePluginView(o, untouched));
    EXPECT_EQ(reinterpret_cast<tl::ZSPluginView*>(0x1), untouched);
    EXPECT_EQ(windows, P::LiveWindowCount());
}

TEST_F(PluginView, FailedCreationLeavesNoWindowOrView)
{
    // One way to make creation fail and the code it must give. arrange may change the options or
    // the shared platform state.
    struct Failure {
        const char* name;
        std::function<void(PVM::ZCPluginViewCreateOptions&)> arrange;
        int code;
    };
    const std::vector<Failure> failures = {
        {"pixel format refused", [](PVM::ZCPluginViewCreateOptions& o) { o.pixelFormat = 9; }, -3510},
        {"text height 0", [](PVM::ZCPluginViewCreateOptions&) { P::SetLineHeight(0); }, -1},
        {"centering without a parent",
         [](PVM::ZCPluginViewCreateOptions& o) {
             o.parent = nullptr;
             o.flags = PVM::eViewCenterVertically;
         },
         PVM::eViewCenteringWithoutParent},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.name);
        PVM::ZCPluginViewCreateOptions o = Options();
        f.arrange(o);
        // Windows and device contexts are counted because creation can fail after it has taken
        // either, and both must be given back.
        const int windows = P::LiveWindowCount();
        const int contexts = P::LiveDeviceContexts();
        tl::ZSPluginView* view = nullptr;
        EXPECT_EQ(f.code, PVM::CreatePluginView(o, view));
        EXPECT_EQ(nullptr, view);
        EXPECT_EQ(windows, P::LiveWindowCount());
        EXPECT_EQ(contexts, P::LiveDeviceContexts());
        // The line height is shared platform state, so it is put back after each row. Otherwise
        // the 0 set by the second row would also break the third.
        P::SetLineHeight(-1);
    }
}

TEST_F(PluginView, ShowHideInvalidateAndRenderCheckTheThread)
{
    tl::ZSPluginView* view = MakeView();
    const WindowHandle window = WindowOf(view);
    int show = 0, hide = 0, invalidate = 0, render = 0, resize = 0;
    // Results go into locals that are read after join(), so the checks run on the test's thread
    // without a race. Resizing is the one call here that does not compare threads.
    std::thread other([&] {
        show = PVM::ShowPluginView(view);
        hide = PVM::HidePluginView(view);
        invalidate = PVM::InvalidateRect(view, tl::ZURect<int>(0, 0, 5, 5));
        render = PVM::RenderNow(view);
        resize = PVM::ResizeView(view, 50, 40, false); // not checked
    });
    other.join();
    EXPECT_EQ(tl::eGMWrongThread, show);
    EXPECT_EQ(tl::eGMWrongThread, hide);
    EXPECT_EQ(tl::eGMWrongThread, invalidate);
    EXPECT_EQ(tl::eGMWrongThread, render);
    EXPECT_EQ(0, resize);
    EXPECT_TRUE(P::IsWindowVisible(window)); // the foreign hide left it as it was

    EXPECT_EQ(0, PVM::HidePluginView(view));
    EXPECT_FALSE(P::IsWindowVisible(window));
    EXPECT_EQ(0, PVM::ShowPluginView(view));
    EXPECT_TRUE(P::IsWindowVisible(window));
    tl::ZURect<int> bounds;
    EXPECT_EQ(0, PVM::GetViewBounds(view, bounds));
    // The size set from the other thread took effect. Width 50 and height 40 appear as bottom 40
    // and right 50, since the rectangle lists top and left before bottom and right.
    EXPECT_EQ((tl::ZURect<int>(0, 0, 40, 50)), bounds);
    // A missing view is no error here but resets the caller's rectangle to empty, whereas
    // ResizeView reports it.
    EXPECT_EQ(0, PVM::GetViewBounds(nullptr, bounds));
    EXPECT_EQ((tl::ZURect<int>()), bounds);
    EXPECT_EQ(PVM::eViewNoView, PVM::ResizeView(nullptr, 1, 1, false));
}

TEST_F(PluginView, GeometryCaptureAndInputState)
{
    tl::ZSPluginView* view = MakeView();
    tl::ZCPoint2D<short> out;
    // The view's corner is at 120, 80 on the screen, so 130 - 120 = 10 and 85 - 80 = 5. The call
    // below adds the same offset back.
    EXPECT_EQ(0, PVM::PVMGlobalToLocal(view, tl::ZCPoint2D<short>(130, 85), out));
    EXPECT_EQ(tl::ZCPoint2D<short>(10, 5), out);
    EXPECT_EQ(0, PVM::PVMLocalToGlobal(view, tl::ZCPoint2D<short>(10, 5), out));
    EXPECT_EQ(tl::ZCPoint2D<short>(130, 85), out);
    EXPECT_EQ(PVM::eViewNoView, PVM::PVMGlobalToLocal(nullptr, out, out));
    EXPECT_EQ(tl::eMemNullPointer, PVM::PVMSetCapture(nullptr));
    EXPECT_EQ(0, PVM::PVMSetCapture(view));
    EXPECT_EQ(WindowOf(view), P::GetCaptureWindow());
    EXPECT_EQ(0, PVM::PVMReleaseCapture());
    EXPECT_EQ(0, PVM::EnableWindowEvents(false, view));
    EXPECT_FALSE(P::IsWindowEnabled(WindowOf(view)));

    bool pressed = false;
    EXPECT_FALSE(PVM::GetModifierKeyState(tl::eModifierShift));
    // Flipping sends the opposite of the current key state and reports the new one, so two flips
    // make a press and a release and leave the key as it was found.
    EXPECT_EQ(0, PVM::FlipModifierKey(tl::eModifierShift, pressed));
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(PVM::GetModifierKeyState(tl::eModifierShift));
    EXPECT_EQ(0, PVM::FlipModifierKey(tl::eModifierShift, pressed));
    EXPECT_FALSE(pressed);
    // No key belongs to this modifier, so the call fails and sends nothing. The failed input
    // further down adds no record either, which is why two entries remain.
    EXPECT_EQ(-1, PVM::FlipModifierKey(tl::eModifierNone, pressed));
    P::SetKeyInputFails(true);
    EXPECT_EQ(-1, PVM::FlipModifierKey(tl::eModifierAlt, pressed));
    const std::vector<P::KeyInputRecord> sent = P::SentKeyInputs();
    ASSERT_EQ(2u, sent.size());
    EXPECT_EQ(16, sent[0].virtualKey);
    EXPECT_FALSE(sent[0].up);
    EXPECT_TRUE(sent[1].up);

    uint32_t packed = 0;
    // The first value takes the upper 16 bits: 3 * 65536 + 65535 = 262143. Using 0xFFFF as the
    // lower half shows that it does not spill into the upper one.
    PVM::Pack(3, 0xFFFF, packed);
    EXPECT_EQ(3u * 65536u + 0xFFFFu, packed);
    uint16_t a = 0, b = 0;
    PVM::UnPack(a, b, packed);
    EXPECT_EQ(3, a);
    EXPECT_EQ(0xFFFF, b);
    EXPECT_EQ(6, PVM::GetRuntimeEnviron());
    EXPECT_EQ(1.0, PVM::GetRetinaScaleFactor(view));
}

TEST_F(PluginView, AnUnconsumedCloseQuitsWithZeroAndEndsTouch)
{
    tl::ZSPluginView* view = MakeView();
    const WindowHandle window = WindowOf(view);
    Settle();
    P::PostWindowMessage(window, PVM::kMsgClose, 0, 0);
    P::PumpWindowMessages();
    int code = -1;
    // The fixture's default answer counts as handling the close, so no quit follows. Touch
    // registration has ended all the same.
    EXPECT_FALSE(P::TakeQuit(code)); // consumed
    uint32_t flags = 0;
    EXPECT_FALSE(P::GetTouchRegistration(window, flags));

    // Refusing the event leads to a quit with code 0. The window itself survives, so quitting and
    // destroying it are separate steps.
    recorder.answer = [](PVM::ZEEventTypes, PVM::ZCEventData*, void*) { return false; };
    P::PostWindowMessage(window, PVM::kMsgClose, 0, 0);
    P::PumpWindowMessages();
    ASSERT_TRUE(P::TakeQuit(code));
    EXPECT_EQ(0, code);
    EXPECT_TRUE(P::IsWindow(window));
}

TEST_F(PluginView, ResizeNoticeFromAnotherThreadArrivesOnTheViewsThread)
{
    tl::ZSPluginView* view = MakeView();
    Settle();
    // Starts at 1 so that the 0 checked later must have come from the call.
    std::atomic<int> posted{1};
    std::thread other([&] { posted = PVM::SendMessageToMainThreadViewSizeChanged(view); });
    other.join();
    EXPECT_EQ(0, posted.load());
    // The notice is queued, not delivered on the calling thread. The handler runs when the view's
    // own thread pumps its messages, which the recorded thread id confirms.
    EXPECT_TRUE(recorder.calls.empty());
    P::PumpWindowMessages();
    ASSERT_EQ(std::vector<int>{PVM::eEventViewResized}, recorder.Kinds());
    EXPECT_EQ(std::this_thread::get_id(), recorder.calls[0].thread);
}

TEST_F(PluginView, AViewDisposedInsideItsOwnHandlerLivesUntilTheDispatchReturns)
{
    tl::ZSPluginView* view = MakeView();
    const WindowHandle window = WindowOf(view);
    Settle();
    const int windows = P::LiveWindowCount();
    // The handler disposes of the view that is dispatching to it. The window goes at once, but the
    // view's memory and the event record have to last until the handler returns, since the flag is
    // still written afterwards. A second disposal returns 0 and does nothing more.
    recorder.answer = [&](PVM::ZEEventTypes kind, PVM::ZCEventData* record, void* owner) {
        if (kind == PVM::eEventMouseDown) {
            // A close button: the view goes, and the dispatcher reads the flag after.
            EXPECT_EQ(0, PVM::DisposePluginView(static_cast<tl::ZSPluginView*>(owner)));
            EXPECT_FALSE(P::IsWindow(window));
            EXPECT_EQ(0, PVM::DisposePluginView(static_cast<tl::ZSPluginView*>(owner))); // once only
            record->SetModalWindowOnMouseDownFlag(true);
        }
        return true;
    };
    // The view is disposed of inside the handler, so the fixture is told beforehand not to look
    // after it.
    Forget(view);
    P::PostWindowMessage(window, P::kMsgLeftButtonDown, 1, Point(1, 1));
    // Both messages are queued before pumping, so the release is waiting for a window that no
    // longer exists by the time its turn comes.
    P::PostWindowMessage(window, P::kMsgLeftButtonUp, 0, Point(1, 1));
    P::PumpWindowMessages();
    // The window went at once, so no release was reported after the press.
    EXPECT_EQ(std::vector<int>{PVM::eEventMouseDown}, recorder.Kinds());
    EXPECT_EQ(windows - 1, P::LiveWindowCount());
}

TEST_F(PluginView, DisposeRemovesTheAltKeyHookAndInitTakesItsModuleAgain)
{
    tl::ZSPluginView* view = MakeView();
    const int hooks = P::LiveKeyboardHooks();
    // Bit 29 is how Win32 marks a key pressed while Alt is held. Handling this message installs
    // the hook counted below.
    P::PostWindowMessage(WindowOf(view), P::kMsgSysKeyDown, 'F', intptr_t(1) << 29);
    P::PumpWindowMessages();
    ASSERT_EQ(hooks + 1, P::LiveKeyboardHooks());
    // Read before Dispose(), which clears it, because Init() needs the module again at the end.
    tl::ZTNativeDLLRefType* module = PVM::GetInitModule();
    EXPECT_EQ(0, PVM::Dispose());
    EXPECT_EQ(hooks, P::LiveKeyboardHooks());
    EXPECT_EQ(nullptr, PVM::GetInitModule());
    EXPECT_FALSE(P::IsWindowClassRegistered(PVM::GetViewWindowClassName()));
    EXPECT_EQ(0, PVM::Init(module, 0x800));
    EXPECT_TRUE(P::IsWindowClassRegistered(PVM::GetViewWindowClassName()));
    // Disposing and starting again must not pile up fonts, so a single one is alive.
    EXPECT_EQ(1, P::LiveFontObjects());
}

TEST_F(PluginView, SystemWindowsFrameTheirClientAreaAndAskTheHostToClose)
{
    // Static storage lets the callback reach the list without capturing it. It also outlives the
    // test, so it is cleared first in case the test runs more than once.
    static std::vector<std::vector<intptr_t>> closes;
    closes.clear();
    PVM::ZCSystemWindowCreateOptions o;
    o.width = 300;
    o.height = 200;
    o.x = 10;
    o.y = 40;
    o.title.assign("Preset Browser");
    o.reference = 77;
    o.callback = [](int operation, intptr_t reference, void* first, void* second, void* result) {
        closes.push_back({operation, reference, reinterpret_cast<intptr_t>(first), reinterpret_cast<intptr_t>(second),
                          reinterpret_cast<intptr_t>(result)});
        return 0;
    };
    PVM::ZCPluginNativeView window = nullptr;
    ASSERT_EQ(0, PVM::CreateSystemWindow(o, window));
    EXPECT_EQ(std::string(PVM::GetSystemWindowClassName()), P::GetWindowClassName(window));
    EXPECT_EQ(0x10C80000u, P::GetWindowStyle(window));
    P::WindowRect client, outer;
    ASSERT_TRUE(P::GetClientRectangle(window, client));
    EXPECT_EQ(300, client.right);
    EXPECT_EQ(200, client.bottom);
    // The requested position and size describe the client area, and the frame is added outside it.
    // With 1 to the left and 21 above, the outer corner lands at 10 - 1 = 9 and 40 - 21 = 19.
    P::WindowPoint origin{0, 0};
    P::ClientToScreen(window, origin);
    EXPECT_EQ(10, origin.x);
    EXPECT_EQ(40, origin.y);
    ASSERT_TRUE(P::GetWindowRectangle(window, outer));
    EXPECT_EQ(9, outer.left);
    EXPECT_EQ(19, outer.top);

    // Eight bytes hold seven characters and the terminator, so the title is cut after "Preset "
    // and still ends properly.
    char title[8];
    EXPECT_EQ(0, PVM::GetSystemWindowTitle(window, title, sizeof title));
    EXPECT_STREQ("Preset ", title);
    EXPECT_EQ(0, PVM::UpdateSystemWindowTitle(window, "Other"));
    EXPECT_EQ("Other", P::GetWindowTitle(window));

    // Sent, not posted, so the callback has run by the time the call returns. With a reference
    // set, the close is just a question to the host: the callback gets the reference and the
    // window, and the window stays until the host disposes of it.
    P::SendWindowMessage(window, PVM::kMsgClose, 0, 0);
    ASSERT_EQ(1u, closes.size());
    EXPECT_EQ((std::vector<intptr_t>{87, 77, 424242, reinterpret_cast<intptr_t>(window), 0}), closes[0]);
    EXPECT_TRUE(P::IsWindow(window));
    EXPECT_EQ(0, PVM::DisposeSystemWindow(window));
    EXPECT_FALSE(P::IsWindow(window));

    // Without a reference the close closes it.
    o.reference = 0;
    ASSERT_EQ(0, PVM::CreateSystemWindow(o, window));
    P::SendWindowMessage(window, PVM::kMsgClose, 0, 0);
    EXPECT_FALSE(P::IsWindow(window));
    EXPECT_EQ(1u, closes.size());
}

} // namespace
