// Window messages of a view, as they reach the host's handler.
#include "ViewFixture.h"

#include "platform/PlatformGDI.h"

#include <string>

using namespace tolva_test;
using tl::Platform::WindowHandle;
namespace P = tl::Platform;

namespace {

// A message without its window, because the table is built before a view exists; the test adds the
// window when it sends the message. Cases lists a message, the state that precedes it and the
// expected call, and DispatchTable runs each row on a new view. The dispatcher keeps buttons,
// clicks and positions between messages, so a row checks the record both as the handler saw it and
// as it stands afterwards. The Dispatch tests below cover what a row cannot express, such as
// results, focus, painting, hooks and forwarding.
struct Msg {
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
};

using Point16 = PVM::ZCEventData::Point;

// The rows fill these members by position, so a new member belongs at the end, with a default. A
// null check compares just the kind, the owner and the system message.
struct DispatchCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    std::string name;
    std::vector<Msg> before; // delivered first; their calls are not checked
    Msg msg;
    // Put down after the messages in before have been handled, so those see none of these keys
    // held.
    std::vector<int> keysHeld;
    intptr_t extraInfo = 0;
    int kind = -1; // -1: the handler is not called
    // The first argument is the record as it was during the call, the second the dispatcher's own
    // record after the message. They differ where the dispatcher resets something once the handler
    // has returned.
    std::function<void(const PVM::ZCEventData& during, const PVM::ZCEventData& after)> check;
    // Runs before the view is made.
    std::function<void()> setup;
};

// The lowest byte is not compared: with 0x7F in it the move still counts as a pen's, while
// 0xFF515600 differs in the next byte and is a mouse. Bits above the low 32 are ignored too.
constexpr uint32_t kPen = 0xFF515700;

std::vector<DispatchCase> Cases()
{
    using D = const PVM::ZCEventData&;
    // The wheel's travel is the signed high half of wParam, and 120 makes one notch. 60 gives 0
    // but is still reported; -300 is -2.5 notches and gives -2. With page scrolling one notch
    // counts as 10.
    const uintptr_t up120 = uintptr_t(120) << 16;
    // Each row gives the name, the earlier messages, the message, the held keys, the extra info,
    // the kind, the check and the setup. Some numbers are split into halves: a command of 42 is
    // reported, while 0x0001002A, the same 42 with a 1 in the high half, is not. For the message
    // number just the low half counts, so 0x00010200 is handled as 0x0200, a mouse move.
    return {
        {"ActivateInactive", {}, {PVM::kMsgActivate, 0, 0}, {}, 0, PVM::eEventWindowDeactivated, nullptr, nullptr},
        {"ActivateMinimisedNotReported", {}, {PVM::kMsgActivate, 0x00010000, 0}, {}, 0, -1, nullptr, nullptr},
        {"ActivateActiveNotReported", {}, {PVM::kMsgActivate, 1, 0}, {}, 0, -1, nullptr, nullptr},
        {"Close", {}, {PVM::kMsgClose, 0, 0}, {}, 0, PVM::eEventWindowClose, nullptr, nullptr},
        {"CancelModeWithoutButton", {}, {PVM::kMsgCancelMode, 0, 0}, {}, 0, -1, nullptr, nullptr},
        {"CancelModeWithLeftHeld",
         {{P::kMsgLeftButtonDown, 1, Point(5, 6)}},
         {PVM::kMsgCancelMode, 0, 0},
         {P::kVirtualKeyControl},
         0,
         PVM::eEventMouseUp,
         [](D during, D after) {
             // The message carries no position, so the release gets the largest coordinates a
             // 16-bit number can hold instead of the (5, 6) of the press.
             EXPECT_EQ(Point16(32767, 32767), during.GetMouseLocation());
             // Control went down after the press, so the modifiers must be read when the cancel
             // arrives and not be kept from the press.
             EXPECT_TRUE(during.GetKeyModifiers()[tl::eModifierControl]);
             EXPECT_EQ(PVM::eKeyNone, during.GetKeyCode());
             // The handler sees the end of the press, and then the button and the click count are
             // cleared, so a later press starts afresh.
             EXPECT_FALSE(after.GetMouseButtonPressed()[PVM::eMouseButtonLeft]);
             EXPECT_EQ(PVM::eClickNone, after.GetMouseClickCount());
         },
         nullptr},
        {"KeyDownWithShift",
         {},
         {P::kMsgKeyDown, 113, 1},
         {P::kVirtualKeyShift},
         0,
         PVM::eEventKeyDown,
         [](D during, D) {
             // Keys without a character are translated: 113 arrives as key code 18, not as the
             // number in the message.
             EXPECT_EQ(18, during.GetKeyCode());
             EXPECT_TRUE(during.GetKeyModifiers()[tl::eModifierShift]);
             EXPECT_FALSE(during.GetKeyModifiers()[tl::eModifierAlt]);
         },
         nullptr},
        {"KeyDownLetter",
         {},
         {P::kMsgKeyDown, 'A', 1},
         {},
         0,
         PVM::eEventKeyDown,
         [](D during, D) {
             // A letter is reported as a character and has no key code. The message names the key
             // by its capital, the record gives the small letter.
             EXPECT_EQ(PVM::eKeyNone, during.GetKeyCode());
             EXPECT_EQ('a', during.GetKeyChar());
         },
         nullptr},
        {"KeyUp",
         {},
         {P::kMsgKeyUp, 27, 0},
         {},
         0,
         PVM::eEventKeyUp,
         [](D during, D) { EXPECT_EQ(PVM::eKeyEscape, during.GetKeyCode()); },
         nullptr},
        {"SystemKeyUp",
         {},
         {P::kMsgSysKeyUp, 'B', 0},
         {P::kVirtualKeyAlt},
         0,
         PVM::eEventKeyUp,
         [](D during, D) {
             // A system key is reported with the same kind as an ordinary one; that Alt was held
             // shows just in the modifiers.
             EXPECT_EQ('b', during.GetKeyChar());
             EXPECT_TRUE(during.GetKeyModifiers()[tl::eModifierAlt]);
         },
         nullptr},
        {"Command",
         {},
         {PVM::kMsgCommand, 42, 0},
         {},
         0,
         PVM::eEventCommand,
         [](D during, D) { EXPECT_EQ(42, during.GetCommand()); },
         nullptr},
        {"ControlNotificationNotReported", {}, {PVM::kMsgCommand, 0x0001002A, 0}, {}, 0, -1, nullptr, nullptr},
        {"MenuAboutToOpen",
         {},
         {PVM::kMsgInitMenuPopup, 0x1234, 0},
         {},
         0,
         PVM::eEventBeforeMenuShows,
         [](D during, D) { EXPECT_EQ(reinterpret_cast<void*>(0x1234), during.GetMenu_Ref()); },
         nullptr},
        {"MouseMove",
         {},
         {P::kMsgMouseMove, 0, Point(10, -20)},
         {},
         0,
         PVM::eEventMouseMove,
         [](D during, D) {
             // The negative y checks that the coordinate keeps its sign. With no earlier mouse
             // message, the old location equals the new one.
             EXPECT_EQ(Point16(10, -20), during.GetMouseLocation());
             EXPECT_EQ(Point16(10, -20), during.GetMouseOldLocation());
         },
         nullptr},
        {"MouseMoveHighBitsOfTheNumberIgnored",
         {},
         {0x00010200, 0, Point(1, 2)},
         {},
         0,
         PVM::eEventMouseMove,
         nullptr,
         nullptr},
        {"PenMoveLeftToTheSystem", {}, {P::kMsgMouseMove, 0, Point(1, 2)}, {}, kPen | 0x7F, -1, nullptr, nullptr},
        {"PenSignatureInTheLow32BitsOnly",
         {},
         {P::kMsgMouseMove, 0, Point(1, 2)},
         {},
         static_cast<intptr_t>(0x1234567800000000LL | kPen),
         -1,
         nullptr,
         nullptr},
        {"NearPenSignatureIsAMouse",
         {},
         {P::kMsgMouseMove, 0, Point(1, 2)},
         {},
         0xFF515600,
         PVM::eEventMouseMove,
         nullptr,
         nullptr},
        {"LeftPress",
         {{PVM::kMsgCommand, 1, 0}},
         {P::kMsgLeftButtonDown, 1, Point(3, 4)},
         {},
         0,
         PVM::eEventMouseDown,
         [](D during, D) {
             // A press sets the current click and puts its own point into both the down and the
             // old location. The rows after this one show that a second button's press is not
             // reported while the first is held, and is reported again after the release.
             EXPECT_EQ(PVM::eClickSingle, during.GetMouseClickCount());
             EXPECT_EQ(Point16(3, 4), during.GetMouseDownLocation());
             EXPECT_EQ(Point16(3, 4), during.GetMouseOldLocation());
             EXPECT_TRUE(during.GetMouseButtonPressed()[PVM::eMouseButtonLeft]);
             EXPECT_FALSE(during.GetMouseButtonPressed()[PVM::eMouseButtonRight]);
             EXPECT_EQ(PVM::eKeyNone, during.GetKeyCode());
         },
         nullptr},
        {"RightPressWhileLeftHeld",
         {{P::kMsgLeftButtonDown, 1, 0}},
         {PVM::kMsgRightButtonDown, 2, 0},
         {},
         0,
         -1,
         nullptr,
         nullptr},
        {"LeftPressWhileRightHeld",
         {{PVM::kMsgRightButtonDown, 2, 0}},
         {P::kMsgLeftButtonDown, 1, 0},
         {},
         0,
         -1,
         nullptr,
         nullptr},
        {"RightPressAfterRelease",
         {{P::kMsgLeftButtonDown, 1, 0}, {P::kMsgLeftButtonUp, 0, 0}},
         {PVM::kMsgRightButtonDown, 2, Point(7, 8)},
         {},
         0,
         PVM::eEventMouseDown,
         [](D during, D) { EXPECT_TRUE(during.GetMouseButtonPressed()[PVM::eMouseButtonRight]); },
         nullptr},
        {"LeftRelease",
         {{P::kMsgKeyDown, 27, 1}, {P::kMsgLeftButtonDown, 1, 0}},
         {P::kMsgLeftButtonUp, 0, Point(9, 10)},
         {},
         0,
         PVM::eEventMouseUp,
         [](D during, D after) {
             EXPECT_EQ(Point16(9, 10), during.GetMouseLocation());
             EXPECT_EQ(PVM::eClickSingle, during.GetMouseClickCount());
             // The earlier Escape must not linger in the record of a mouse event.
             EXPECT_EQ(PVM::eKeyNone, during.GetKeyCode());
             // The click count is still there for the handler of the release and is reset after
             // it.
             EXPECT_EQ(PVM::eClickNone, after.GetMouseClickCount());
             EXPECT_FALSE(after.GetMouseButtonPressed()[PVM::eMouseButtonLeft]);
         },
         nullptr},
        {"LeftDoubleClickOnlyItsButton",
         {{PVM::kMsgRightButtonDown, 2, 0}},
         {P::kMsgLeftButtonDoubleClick, 1, Point(11, 12)},
         {},
         0,
         PVM::eEventMouseDown,
         [](D during, D) {
             // Unlike a plain press, a double click is reported although the other button is held.
             // It replaces the set of pressed buttons, so the right one no longer counts as down.
             EXPECT_EQ(PVM::eClickDouble, during.GetMouseClickCount());
             EXPECT_EQ(Point16(11, 12), during.GetMouseLocation());
             EXPECT_TRUE(during.GetMouseButtonPressed()[PVM::eMouseButtonLeft]);
             EXPECT_FALSE(during.GetMouseButtonPressed()[PVM::eMouseButtonRight]);
         },
         nullptr},
        {"RightDoubleClick",
         {},
         {PVM::kMsgRightButtonDoubleClick, 2, 0},
         {},
         0,
         PVM::eEventMouseDown,
         [](D during, D) {
             EXPECT_EQ(PVM::eClickDouble, during.GetMouseClickCount());
             EXPECT_TRUE(during.GetMouseButtonPressed()[PVM::eMouseButtonRight]);
         },
         nullptr},
        // The view's client origin lies at (120, 80) on the screen.
        {"WheelNotch",
         {},
         {PVM::kMsgMouseWheel, up120, Point(150, 95)},
         {},
         0,
         PVM::eEventMouseWheel,
         [](D during, D) {
             // The message gives the position in screen coordinates, the record in those of the
             // view: 150 - 120 = 30 and 95 - 80 = 15.
             EXPECT_EQ(1, during.GetMouseWheelDelta());
             EXPECT_EQ(PVM::eMouseWheelVertical, during.GetMouseWheelAxis());
             EXPECT_EQ(Point16(30, 15), during.GetMouseLocation());
         },
         nullptr},
        {"WheelWithShiftIsHorizontal",
         {},
         {PVM::kMsgMouseWheel, up120, 0},
         {P::kVirtualKeyShift},
         0,
         PVM::eEventMouseWheel,
         [](D during, D) { EXPECT_EQ(PVM::eMouseWheelHorizontal, during.GetMouseWheelAxis()); },
         nullptr},
        {"WheelHalfNotchIsZero",
         {},
         {PVM::kMsgMouseWheel, uintptr_t(60) << 16, 0},
         {},
         0,
         PVM::eEventMouseWheel,
         [](D during, D) { EXPECT_EQ(0, during.GetMouseWheelDelta()); },
         nullptr},
        {"WheelDownTruncatesTowardZero",
         {},
         {PVM::kMsgMouseWheel, uintptr_t(uint16_t(-300)) << 16, 0},
         {},
         0,
         PVM::eEventMouseWheel,
         [](D during, D) { EXPECT_EQ(-2, during.GetMouseWheelDelta()); },
         nullptr},
        {"WheelPagePerNotch",
         {},
         {PVM::kMsgMouseWheel, up120, 0},
         {},
         0,
         PVM::eEventMouseWheel,
         [](D during, D) { EXPECT_EQ(10, during.GetMouseWheelDelta()); },
         [] { P::SetWheelScrollLines(P::kWheelScrollPage); }},
        {"DeviceChange", {}, {PVM::kMsgDeviceChange, 7, 0}, {}, 0, PVM::eEventDeviceChange, nullptr, nullptr},
        {"KillFocus", {}, {P::kMsgKillFocus, 0, 0}, {}, 0, PVM::eEventClickOutsideWindow, nullptr, nullptr},
        {"DisposeGUI", {}, {PVM::kMsgDisposeGUI, 0, 0}, {}, 0, PVM::eEventDisposeGUI, nullptr, nullptr},
        {"ViewResized", {}, {PVM::kMsgViewResized, 0, 0}, {}, 0, PVM::eEventViewResized, nullptr, nullptr},
        {"DrawItemGoesToTheMenuPainter", {}, {PVM::kMsgDrawItem, 0, 0}, {}, 0, -1, nullptr, nullptr},
        {"EditControlColourIsDefault", {}, {PVM::kMsgEditControlColour, 0, 0}, {}, 0, -1, nullptr, nullptr},
        {"UnlistedMessage", {}, {0x0300, 0, 0}, {}, 0, -1, nullptr, nullptr},
    };
}

class DispatchTable : public ViewFixture, public ::testing::WithParamInterface<DispatchCase> {};

TEST_P(DispatchTable, MessageGivesItsKindAndRecord)
{
    const DispatchCase& c = GetParam();
    if (c.setup)
        c.setup();
    tl::ZSPluginView* view = MakeView();
    const WindowHandle window = WindowOf(view);
    // Handles what creating the view has queued, so that the earlier messages of the row meet a
    // view at rest.
    P::PumpWindowMessages();
    for (const Msg& m : c.before)
        P::PostWindowMessage(window, m.message, m.wParam, m.lParam);
    // Must finish before the keys go down, or the earlier messages would be recorded with the
    // modifiers of the tested one.
    P::PumpWindowMessages();
    for (int key : c.keysHeld)
        P::SetKeyState(key, true);
    // Drops the calls of creation and of the earlier messages, so the counts below concern the
    // tested message alone.
    recorder.calls.clear();
    // Injected instead of posted, because posting has no place for the extra info that marks a
    // pen.
    P::InjectMessage(window, c.msg.message, c.msg.wParam, c.msg.lParam, c.extraInfo);
    P::PumpWindowMessages();
    if (c.kind < 0) {
        // The text after << is evaluated just when the check fails, and then the list has a first
        // element.
        EXPECT_TRUE(recorder.calls.empty()) << "kind " << recorder.calls.front().kind;
        return;
    }
    // Fatal, because the lines below read the first call.
    ASSERT_EQ(1u, recorder.calls.size());
    EXPECT_EQ(c.kind, recorder.calls[0].kind);
    EXPECT_EQ(view, recorder.calls[0].owner);
    const P::WindowMessage* system = recorder.calls[0].record.GetSystemMsg().GetOSMessage();
    ASSERT_NE(nullptr, system);
    EXPECT_EQ(window, system->window);
    // The whole number is expected here, even where its high bits were ignored to choose the kind.
    EXPECT_EQ(c.msg.message, system->message);
    EXPECT_EQ(c.msg.wParam, system->wParam);
    if (c.check)
        c.check(recorder.calls[0].record, PVM::GetViewDispatcher(view)->GetEventData());
}

// Names each test after its row instead of its index, so a failure still points to the same row
// when others are added.
INSTANTIATE_TEST_SUITE_P(Messages, DispatchTable, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<DispatchCase>& info) { return info.param.name; });

using Dispatch = ViewFixture;

TEST_F(Dispatch, WithoutAHandlerEveryMessageIsDefault)
{
    PVM::ZCPluginViewCreateOptions o = Options();
    o.handler = nullptr;
    tl::ZSPluginView* view = MakeView(o);
    // False means that the message was not consumed and is left to the default handling.
    EXPECT_FALSE(PVM::GetViewDispatcher(view)->HandleEvent(PVM::ZCEventMessage(P::WindowMessage{})));
    // Not consumed: an unhandled close still ends the loop.
    P::PostWindowMessage(WindowOf(view), PVM::kMsgClose, 0, 0);
    P::PumpWindowMessages();
    int code = -1;
    EXPECT_TRUE(P::TakeQuit(code));
}

TEST_F(Dispatch, PressTakesTheFocusAndAModalHandlerGetsTheReleaseAtOnce)
{
    tl::ZSPluginView* view = MakeView();
    const WindowHandle window = WindowOf(view);
    Settle();
    // The handler answers true to the press and false to anything else, which makes it visible
    // whose answer becomes the result.
    recorder.answer = [&](PVM::ZEEventTypes kind, PVM::ZCEventData* record, void*) {
        if (kind == PVM::eEventMouseDown) {
            EXPECT_EQ(window, P::GetFocusWindow());
            // With this flag set, the dispatcher does not wait for a release message but reports
            // the release itself, straight after the press.
            record->SetModalWindowOnMouseDownFlag(true);
            return true;
        }
        return false; // the release's answer is the press's result
    };
    P::PostWindowMessage(window, PVM::kMsgRightButtonDown, 2, Point(4, 5));
    P::PumpWindowMessages();
    // Just a press was posted, so the second call comes from the dispatcher. It repeats the
    // position of the press.
    ASSERT_EQ((std::vector<int>{PVM::eEventMouseDown, PVM::eEventMouseUp}), recorder.Kinds());
    EXPECT_EQ(Point16(4, 5), recorder.calls[1].record.GetMouseLocation());
    const PVM::ZCEventData& after = PVM::GetViewDispatcher(view)->GetEventData();
    // The flag holds for one press; if it stayed set, the next ordinary press would be released at
    // once as well.
    EXPECT_FALSE(after.GetModalWindowOnMouseDownFlag());
    EXPECT_FALSE(after.GetMouseButtonPressed()[PVM::eMouseButtonRight]);
    // The press was consumed, the release not: the release's answer is the result.
    recorder.calls.clear();
    // Handed to the dispatcher directly, because the result of a posted message cannot be seen.
    P::WindowMessage press;
    press.window = window;
    press.message = PVM::kMsgRightButtonDown;
    EXPECT_FALSE(PVM::GetViewDispatcher(view)->HandleEvent(PVM::ZCEventMessage(press)));
    EXPECT_EQ(2u, recorder.calls.size());
}

TEST_F(Dispatch, UnconsumedKeyDownReachesTheRootWindowOnce)
{
    // Static because a window procedure is a plain function pointer and its lambda can capture
    // nothing. It outlives the test, so it is emptied before use.
    static std::vector<uint32_t> rootSeen;
    rootSeen.clear();
    auto rootProcedure = [](WindowHandle, uint32_t message, uintptr_t, intptr_t) -> intptr_t {
        rootSeen.push_back(message);
        return 0;
    };
    P::SetWindowProcedure(parent, rootProcedure);
    // Refusing everything is what lets the key travel on to the root window.
    recorder.answer = [](PVM::ZEEventTypes, PVM::ZCEventData*, void*) { return false; };
    tl::ZSPluginView* child = MakeView();
    Settle();
    // Forgets what the root received while the child was made, so that the comparison covers the
    // two keys alone.
    rootSeen.clear();
    P::PostWindowMessage(WindowOf(child), P::kMsgKeyDown, 'A', 1);
    P::PostWindowMessage(WindowOf(child), P::kMsgKeyUp, 'A', 1);
    P::PumpWindowMessages();
    // Both keys were refused, but just the key down is passed on, and a single time.
    EXPECT_EQ(std::vector<uint32_t>{P::kMsgKeyDown}, rootSeen);

    // A top-level view is its own root: the key is not sent to it again.
    PVM::ZCPluginViewCreateOptions o = Options();
    o.parent = nullptr;
    tl::ZSPluginView* top = MakeView(o);
    // The recorder has to be empty after this, or the child's two keys would still be in the list
    // compared below.
    Settle();
    P::PostWindowMessage(WindowOf(top), P::kMsgKeyDown, 'A', 1);
    P::PumpWindowMessages();
    // If the key were sent to the root here, the view would get it a second time and the list
    // would hold two entries.
    EXPECT_EQ(std::vector<int>{PVM::eEventKeyDown}, recorder.Kinds());
}

TEST_F(Dispatch, PaintReportsTheUpdateRectangleBetweenBeginAndEnd)
{
    tl::ZSPluginView* view = MakeView();
    Settle();
    int contextsDuring = -1;
    recorder.answer = [&](PVM::ZEEventTypes, PVM::ZCEventData*, void*) {
        // Counted inside the handler, since the paint's device context is open just for the length
        // of the call.
        contextsDuring = P::LiveDeviceContexts();
        return true;
    };
    const int contexts = P::LiveDeviceContexts();
    ASSERT_EQ(0, PVM::InvalidateRect(view, tl::ZURect<int>(10, 20, 30, 40)));
    P::PumpWindowMessages();
    ASSERT_EQ(std::vector<int>{PVM::eEventUpdate}, recorder.Kinds());
    EXPECT_EQ((tl::ZURect<short>(10, 20, 30, 40)), recorder.calls[0].record.GetRect());
    EXPECT_EQ(contexts + 1, contextsDuring);
    EXPECT_EQ(contexts, P::LiveDeviceContexts());
    P::WindowRect update;
    // The paint must leave no update rectangle, or the window would go on asking to be painted.
    EXPECT_FALSE(P::GetUpdateRectangle(WindowOf(view), update));
    // RenderNow paints at once; Draw calls the handler without the record.
    EXPECT_EQ(0, PVM::RenderNow(view));
    EXPECT_TRUE(PVM::GetViewDispatcher(view)->Draw());
    // One call each from the invalidated rectangle, RenderNow and Draw.
    EXPECT_EQ(3u, recorder.calls.size());
}

TEST_F(Dispatch, AltKeyHookSwallowsAltDownsUntilTheAltRelease)
{
    tl::ZSPluginView* view = MakeView();
    const WindowHandle window = WindowOf(view);
    // A starting count, so the test compares differences and does not depend on hooks that exist
    // already.
    const int hooks = P::LiveKeyboardHooks();
    // Bit 29 of lParam says that Alt is held. This first system key is what makes the dispatcher
    // install the hook.
    P::PostWindowMessage(window, P::kMsgSysKeyDown, 'F', intptr_t(1) << 29);
    P::PumpWindowMessages();
    EXPECT_EQ(hooks + 1, P::LiveKeyboardHooks());
    recorder.calls.clear();
    // Alt downs are dropped whether taken or looked at; other keys pass.
    P::PostWindowMessage(window, P::kMsgSysKeyDown, P::kVirtualKeyAlt, 1);
    P::WindowMessage looked;
    EXPECT_FALSE(P::LookAtWindowMessage(looked));
    // Posted again, because the look above has already dropped the first one; this one is dropped
    // when the pump takes it.
    P::PostWindowMessage(window, P::kMsgSysKeyDown, P::kVirtualKeyAlt, 1);
    P::PostWindowMessage(window, P::kMsgKeyDown, 'G', 1);
    P::PumpWindowMessages();
    EXPECT_EQ(std::vector<int>{PVM::eEventKeyDown}, recorder.Kinds());
    // The release passes and takes the hook with it.
    recorder.calls.clear();
    // Bits 30 and 31 mark a key that was down and is now released. The shift is done on intptr_t,
    // because 3 shifted by 30 does not fit a 32-bit signed number.
    P::PostWindowMessage(window, P::kMsgKeyUp, P::kVirtualKeyAlt, intptr_t(3) << 30);
    P::PumpWindowMessages();
    EXPECT_EQ(std::vector<int>{PVM::eEventKeyUp}, recorder.Kinds());
    EXPECT_EQ(hooks, P::LiveKeyboardHooks());
    P::PostWindowMessage(window, P::kMsgSysKeyDown, P::kVirtualKeyAlt, 1);
    P::PumpWindowMessages();
    EXPECT_EQ(2u, recorder.calls.size()); // passed on: this system key installs the hook again
    // Releases Alt once more so that the hook just installed again does not outlive the test.
    P::PostWindowMessage(window, P::kMsgKeyUp, P::kVirtualKeyAlt, intptr_t(3) << 30);
    P::PumpWindowMessages();
}

TEST_F(Dispatch, WindowEventHandlerServesRecordsHoldingADispatcher)
{
    // Static, so that the class is registered once per process even when the test is repeated;
    // registering the same name again would fail.
    static bool registered = P::RegisterWindowClassEx("DispatcherRecordWindow", P::ExecutableModule(),
                                                      &PVM::ZCDispatcherWIN::WindowEventHandler, 0);
    ASSERT_TRUE(registered);
    PVM::ZCDispatcherWIN dispatcher;
    dispatcher.InstallEventHandler(nullptr, &recorder, &HandlerRecorder::Handler);
    // The record and the dispatcher are locals that the window refers to, so the window is
    // destroyed at the end of the test, before they go.
    PVM::ZSDispatcherWindowRecord record{nullptr, &dispatcher};
    static std::vector<uint32_t> aboveSeen;
    aboveSeen.clear();
    P::SetWindowProcedure(parent, [](WindowHandle, uint32_t message, uintptr_t, intptr_t) -> intptr_t {
        aboveSeen.push_back(message);
        return 0;
    });
    // Stands between the parent and the tested window, so a message forwarded to the parent must
    // have skipped one level.
    tl::ZSPluginView* middle = MakeView();
    P::WindowCreateParams p;
    p.className = "DispatcherRecordWindow";
    p.module = P::ExecutableModule();
    p.parent = WindowOf(middle);
    // The window procedure gets the record through the creation parameter. Creation also makes the
    // record the dispatcher's owner, which is what the handler later receives in place of a view.
    p.createParam = &record;
    WindowHandle window = P::CreateWindowOfClass(p);
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(&record, dispatcher.GetOwner());

    recorder.answer = [](PVM::ZEEventTypes, PVM::ZCEventData*, void*) { return false; };
    // Refused by the handler, yet not passed up: the list checked below holds just the measure
    // message.
    P::SendWindowMessage(window, P::kMsgMouseMove, 0, Point(1, 1));
    P::SendWindowMessage(window, PVM::kMsgMeasureItem, 0, 0);
    EXPECT_EQ(std::vector<uint32_t>{PVM::kMsgMeasureItem}, aboveSeen); // the parent of its parent
    // A refused close ends the message loop with code 0; the -1 below shows whether the code was
    // really written.
    P::SendWindowMessage(window, PVM::kMsgClose, 0, 0);
    int code = -1;
    EXPECT_TRUE(P::TakeQuit(code));
    EXPECT_EQ(0, code);
    // The measure message is missing here because it goes up without the handler being asked.
    EXPECT_EQ((std::vector<int>{PVM::eEventMouseMove, PVM::eEventWindowClose}), recorder.Kinds());
    EXPECT_EQ(static_cast<void*>(&record), recorder.calls[0].owner);
    P::DestroyWindow(window);
}

} // namespace
