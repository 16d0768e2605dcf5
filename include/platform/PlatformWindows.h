#pragma once
// The headless window layer: windows of registered classes with procedures
// and extra words, one message queue per thread, post and send, and timers
// that fire on the thread that owns their window when that thread pumps its
// queue. Time comes from an injectable clock so tests can advance it.
#include "foundation/TolvaNamespace.h"
#include "platform/PlatformServices.h"
#include "platform/PlatformWindowClasses.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

TOLVA_BEGIN_NAMESPACE
namespace Platform {

struct PlatformWindow;
struct DeviceContext;
struct TextExtent;
struct TextMetrics;
// Handles are never reused within a process: a destroyed window's handle
// answers as dead for good, even after the heap has given its memory away.
using WindowHandle = PlatformWindow*;

// The Win32 numbers the library's tables use.
constexpr uint32_t kMsgCreate = 0x0001;
constexpr uint32_t kMsgDestroy = 0x0002;
constexpr uint32_t kMsgSetFocus = 0x0007;
constexpr uint32_t kMsgKillFocus = 0x0008;
constexpr uint32_t kMsgPaint = 0x000F;
constexpr uint32_t kMsgQuit = 0x0012;
constexpr uint32_t kMsgKeyDown = 0x0100;
constexpr uint32_t kMsgKeyUp = 0x0101;
constexpr uint32_t kMsgChar = 0x0102;
constexpr uint32_t kMsgSysKeyDown = 0x0104;
constexpr uint32_t kMsgSysKeyUp = 0x0105;
constexpr uint32_t kMsgSysChar = 0x0106;
constexpr uint32_t kMsgTimer = 0x0113;
constexpr uint32_t kMsgMouseMove = 0x0200;
constexpr uint32_t kMsgLeftButtonDown = 0x0201;
constexpr uint32_t kMsgLeftButtonUp = 0x0202;
constexpr uint32_t kMsgLeftButtonDoubleClick = 0x0203;
constexpr uint32_t kMsgTouch = 0x0240; // wParam the input count, lParam the input handle
constexpr uint32_t kMsgUser = 0x0400;
// The smallest timer interval; shorter ones are raised to it.
constexpr uint32_t kMinimumTimerMilliseconds = 10;

constexpr uint32_t kStyleChild = 0x40000000;
constexpr uint32_t kStyleVisible = 0x10000000;
// Title bar and border: such a window has a frame around its client area.
constexpr uint32_t kStyleCaption = 0x00C00000;

// Virtual keys of the modifiers, and the extended-key bit of a key message's
// second parameter.
constexpr int kVirtualKeyShift = 16;
constexpr int kVirtualKeyControl = 17;
constexpr int kVirtualKeyAlt = 18;
constexpr int kVirtualKeyLeftWindows = 91;
constexpr int kVirtualKeyRightWindows = 92;
constexpr intptr_t kKeyExtendedBit = intptr_t(1) << 24;

using WindowProcedure = intptr_t (*)(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// Called for a timer's tick instead of the window procedure when given.
using TimerProcedure = void (*)(WindowHandle window, uint32_t message, uintptr_t timerId, uint32_t milliseconds);

struct WindowPoint {
    int32_t x = 0;
    int32_t y = 0;
};

// Win32 order: left, top, right, bottom.
struct WindowRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// One queued message. Time (clock milliseconds) and the cursor's screen
// point are taken when it is posted; extraInfo is what GetMessageExtraInfo
// answers while it is dispatched.
struct WindowMessage {
    WindowHandle window = nullptr;
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
    uint32_t time = 0;
    WindowPoint point;
    intptr_t extraInfo = 0;
};

// The procedure of a class registered without one: answers 0.
TOLVA_API intptr_t DefaultWindowProcedure(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

// The module handle of the process's executable.
TOLVA_API const void* ExecutableModule();

// Registers a class in the window-class registry with its procedure (null:
// the default one) and the number of extra words of its windows. False when
// the class is already registered for the module.
TOLVA_API bool RegisterWindowClassEx(const std::string& name, const void* module, WindowProcedure procedure,
                                     unsigned extraWords);
// False while windows of the class exist or when it is not registered.
TOLVA_API bool UnregisterWindowClassIfUnused(const std::string& name, const void* module);

struct WindowCreateParams {
    std::string className;
    std::string title;
    const void* module = nullptr;
    WindowHandle parent = nullptr;
    WindowHandle owner = nullptr;
    bool visible = false; // or kStyleVisible in style
    uint32_t style = 0;
    intptr_t childId = 0;
    // In the parent's client area; a top-level window's on the screen.
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    void* createParam = nullptr;
    WindowProcedure procedure = nullptr; // null: the class's
};

// The record kMsgCreate carries in its second parameter; the creation
// parameter is its first word.
struct WindowCreateRecord {
    void* createParam;
    const void* module;
    intptr_t childId;
    WindowHandle parent;
    int32_t height;
    int32_t width;
    int32_t y;
    int32_t x;
    uint32_t style;
    const char* title;
    const char* className;
};

// Null when the class is not registered or the procedure answers kMsgCreate
// with -1 (the window is then destroyed). The window belongs to the calling
// thread.
TOLVA_API WindowHandle CreateWindowOfClass(const WindowCreateParams& params);
// Sends kMsgDestroy to the window and then to its children, kills their
// timers and drops their queued messages.
TOLVA_API bool DestroyWindow(WindowHandle window);
TOLVA_API bool IsWindow(WindowHandle window);
TOLVA_API std::string GetWindowClassName(WindowHandle window);
TOLVA_API std::string GetWindowTitle(WindowHandle window);
TOLVA_API bool SetWindowTitle(WindowHandle window, const std::string& title);
// A window that becomes visible is wholly invalid.
TOLVA_API bool SetWindowVisible(WindowHandle window, bool visible);
// Index counts words; false (and 0) outside the class's extra words.
TOLVA_API bool SetWindowWord(WindowHandle window, unsigned index, intptr_t value);
TOLVA_API intptr_t GetWindowWord(WindowHandle window, unsigned index);
// Live top-level windows (no parent) in creation order, and their owner and visibility.
TOLVA_API std::vector<WindowHandle> TopLevelWindows();
TOLVA_API WindowHandle GetWindowOwner(WindowHandle window);
TOLVA_API bool IsWindowVisible(WindowHandle window);
TOLVA_API int LiveWindowCount();

// Geometry. A window's rectangle lies in its parent's client area (a
// top-level window's on the screen); a captioned window's client area sits
// inside a frame of the metrics below.
TOLVA_API bool GetWindowRectangle(WindowHandle window, WindowRect& screen);
TOLVA_API bool GetClientRectangle(WindowHandle window, WindowRect& client);
TOLVA_API bool ClientToScreen(WindowHandle window, WindowPoint& point);
TOLVA_API bool ScreenToClient(WindowHandle window, WindowPoint& point);
TOLVA_API bool MoveWindow(WindowHandle window, int32_t x, int32_t y, int32_t width, int32_t height);
// Answers the previous parent (null also on failure).
TOLVA_API WindowHandle SetWindowParent(WindowHandle window, WindowHandle parent);
TOLVA_API WindowHandle GetWindowParent(WindowHandle window);
// Answers the previous style.
TOLVA_API uint32_t SetWindowStyle(WindowHandle window, uint32_t style);
TOLVA_API uint32_t GetWindowStyle(WindowHandle window);
TOLVA_API intptr_t GetWindowChildId(WindowHandle window);
// Live children in creation order.
TOLVA_API std::vector<WindowHandle> ChildWindows(WindowHandle window);
// The top-level window above it (itself when it has no parent).
TOLVA_API WindowHandle GetRootAncestor(WindowHandle window);
struct FrameMetrics {
    int32_t border = 1;
    int32_t caption = 20;
};
TOLVA_API FrameMetrics GetFrameMetrics();
TOLVA_API void SetFrameMetrics(const FrameMetrics& metrics);
// Grows a client rectangle to the window rectangle of that style.
TOLVA_API bool AdjustWindowRect(WindowRect& rect, uint32_t style);

// Words: user data, the procedure (its setter answers the previous one, for
// subclassing) and named properties.
TOLVA_API intptr_t SetWindowUserData(WindowHandle window, intptr_t value);
TOLVA_API intptr_t GetWindowUserData(WindowHandle window);
TOLVA_API WindowProcedure SetWindowProcedure(WindowHandle window, WindowProcedure procedure);
TOLVA_API WindowProcedure GetWindowProcedure(WindowHandle window);
TOLVA_API intptr_t CallWindowProcedure(WindowProcedure procedure, WindowHandle window, uint32_t message,
                                       uintptr_t wParam, intptr_t lParam);
TOLVA_API bool SetWindowProperty(WindowHandle window, const std::string& name, intptr_t value);
TOLVA_API intptr_t GetWindowProperty(WindowHandle window, const std::string& name);
TOLVA_API intptr_t RemoveWindowProperty(WindowHandle window, const std::string& name);

// State. Focus and capture are the calling thread's; changing the focus
// sends kMsgKillFocus to the old window and kMsgSetFocus to the new one.
TOLVA_API bool EnableWindow(WindowHandle window, bool enable);
TOLVA_API bool IsWindowEnabled(WindowHandle window);
TOLVA_API WindowHandle SetFocusWindow(WindowHandle window);
TOLVA_API WindowHandle GetFocusWindow();
TOLVA_API WindowHandle SetCaptureWindow(WindowHandle window);
TOLVA_API bool ReleaseCaptureWindow();
TOLVA_API WindowHandle GetCaptureWindow();
TOLVA_API bool SetForegroundWindow(WindowHandle window);
TOLVA_API WindowHandle GetForegroundWindow();

// Paint. Invalidation unions the update rectangle (null: the whole client
// area); the pump delivers kMsgPaint to visible windows only, and only when
// its thread has nothing posted. A window whose procedure does not begin painting is validated when
// the paint message returns, as the default procedure would.
TOLVA_API bool InvalidateWindow(WindowHandle window, const WindowRect* rect);
TOLVA_API bool GetUpdateRectangle(WindowHandle window, WindowRect& update);

// Queues a message for the window's thread; false for a dead window.
TOLVA_API bool PostWindowMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// As posting, with the extra-info word a device would attach (tests).
TOLVA_API bool InjectMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam,
                             intptr_t extraInfo);
// Calls the procedure at once on the owning thread; from another thread the
// call waits until the owner pumps its queue. 0 for a dead window.
TOLVA_API intptr_t SendWindowMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// Takes the calling thread's next message: sent messages first, then posted
// ones, then the quit message, then paint, then a due timer. False when
// nothing is waiting. Taking a key message updates the thread's key states.
TOLVA_API bool PeekWindowMessage(WindowMessage& out);
TOLVA_API intptr_t DispatchWindowMessage(const WindowMessage& message);
// Dispatches everything waiting on the calling thread (timers fire at most
// once per call, each window paints at most once) and stops before the quit
// message, which stays for TakeQuit; answers the number of messages handled.
TOLVA_API unsigned PumpWindowMessages();
// The extra-info word of the message being dispatched on this thread.
TOLVA_API intptr_t GetMessageExtraInfo();

// The thread's quit flag: taken as kMsgQuit (wParam the code) only when
// nothing else is posted.
TOLVA_API void PostQuitMessage(int code);
// True and the code when the calling thread's quit flag was set; clears it.
TOLVA_API bool TakeQuit(int& code);

// One step of a thread's scripted user input. Keys, clicks and text go to
// the given window, or with none to the thread's focus window.
struct TOLVA_API InputStep {
    enum class Kind { eText, eKey, eClick, eDoubleClick, ePaste, eCall };
    Kind kind = Kind::eCall;
    WindowHandle window = nullptr;
    std::string text;
    int virtualKey = 0;
    bool shift = false;
    bool control = false;
    bool alt = false;
    bool extended = false;
    int32_t x = 0;
    int32_t y = 0;
    std::function<void()> call;

    static InputStep Text(std::string text, WindowHandle window = nullptr);
    static InputStep Key(int virtualKey, bool shift = false, bool control = false, bool alt = false,
                         bool extended = false, WindowHandle window = nullptr);
    static InputStep Click(WindowHandle window, int32_t x, int32_t y);
    static InputStep DoubleClick(WindowHandle window, int32_t x, int32_t y);
    // Puts the text on the clipboard and presses Control+V.
    static InputStep Paste(std::string text, WindowHandle window = nullptr);
    static InputStep Call(std::function<void()> call);
};
// Appends to the calling thread's script.
TOLVA_API void PushInputStep(InputStep step);
TOLVA_API std::size_t PendingInputSteps();
// The blocking take of nested loops: answers the next message, playing the
// next script step when nothing is waiting; false when the script is used
// up (every modal loop takes that as the user cancelling).
TOLVA_API bool WaitWindowMessage(WindowMessage& out);

// Keyboard. The calling thread's key states (the high bit 0x8000 while
// held) and the asynchronous, process-wide ones; both settable.
TOLVA_API int16_t GetKeyState(int virtualKey);
TOLVA_API void SetKeyState(int virtualKey, bool down);
TOLVA_API int16_t GetAsyncKeyState(int virtualKey);
TOLVA_API void SetAsyncKeyState(int virtualKey, bool down);
// For a key down, posts kMsgChar with the character of one fixed US layout
// under the thread's Shift and Control (Control+V gives 22); true when posted.
TOLVA_API bool TranslateWindowMessage(const WindowMessage& message);
// The layout's character of a key with the given modifiers; 0 for none.
TOLVA_API unsigned KeyboardCharacter(int virtualKey, bool shift, bool control);
// The unshifted character of a virtual key; 0 for none.
TOLVA_API unsigned MapVirtualKeyToChar(int virtualKey);

// Starts or restarts the window's timer of that id. Only the window's own
// thread fires it.
TOLVA_API bool SetWindowTimer(WindowHandle window, uintptr_t timerId, uint32_t milliseconds, TimerProcedure procedure);
TOLVA_API bool KillWindowTimer(WindowHandle window, uintptr_t timerId);
TOLVA_API int LiveTimerCount();

// The clock of timers, in milliseconds. The manual clock stands still until
// advanced; the system clock is the monotonic one.
TOLVA_API uint64_t ClockMilliseconds();
TOLVA_API uint64_t ClockMicroseconds();
TOLVA_API void UseManualClock(uint64_t startMilliseconds);
TOLVA_API void AdvanceManualClock(uint64_t milliseconds);
TOLVA_API void UseSystemClock();

// Touch input. A window registered for touch receives kMsgTouch with the
// number of inputs and a handle that holds them until it is closed. Points
// are screen pixels in hundredths.
constexpr uint32_t kTouchInputMove = 1;
constexpr uint32_t kTouchInputDown = 2;
constexpr uint32_t kTouchInputUp = 4;
constexpr uint32_t kTouchInputInRange = 8;
constexpr uint32_t kTouchInputPrimary = 16;
using TouchInputHandle = intptr_t;
struct TouchInput {
    int32_t x = 0;
    int32_t y = 0;
    void* source = nullptr;
    uint32_t id = 0;
    uint32_t flags = 0;
};
// The four touch functions as the system offers them; a missing one is null.
struct TouchFunctions {
    bool (*registerTouchWindow)(WindowHandle window, uint32_t flags) = nullptr;
    bool (*unregisterTouchWindow)(WindowHandle window) = nullptr;
    // False for a closed handle, more inputs than it holds, or another record size.
    bool (*getTouchInputInfo)(TouchInputHandle handle, unsigned count, TouchInput* inputs, int recordSize) = nullptr;
    bool (*closeTouchInputHandle)(TouchInputHandle handle) = nullptr;
};
TOLVA_API TouchFunctions GetTouchFunctions();
// Tests: a system without touch (every entry null) or with it again.
TOLVA_API void SetTouchFunctionsMissing(bool missing);
// Whether the window is registered and its registration flags.
TOLVA_API bool GetTouchRegistration(WindowHandle window, uint32_t& flags);
// Posts kMsgTouch with a new handle holding the inputs; false for a dead
// window or one not registered for touch.
TOLVA_API bool InjectTouch(WindowHandle window, const std::vector<TouchInput>& inputs);
TOLVA_API int LiveTouchInputHandles();

// Keyboard hooks of the calling thread. A keystroke message (kMsgKeyDown,
// kMsgKeyUp, kMsgSysKeyDown, kMsgSysKeyUp) taken from a queue first goes to the thread's newest hook
// with code kHookCodeTaken, or kHookCodePeeked when only looked at; the
// hook passes it on with CallNextKeyboardHook; a non-zero answer drops the
// message.
constexpr int kHookCodeTaken = 0;
constexpr int kHookCodePeeked = 3;
using KeyboardHookHandle = intptr_t;
using KeyboardHookProcedure = intptr_t (*)(int code, uintptr_t virtualKey, intptr_t flags);
// 0 when the hook cannot be installed.
TOLVA_API KeyboardHookHandle SetKeyboardHook(KeyboardHookProcedure procedure);
// From any thread; false for a handle not installed.
TOLVA_API bool RemoveKeyboardHook(KeyboardHookHandle hook);
// The answer of the hooks after this one on its thread; 0 past the last.
TOLVA_API intptr_t CallNextKeyboardHook(KeyboardHookHandle hook, int code, uintptr_t virtualKey, intptr_t flags);
TOLVA_API int LiveKeyboardHooks();
// The calling thread's next posted message, left in the queue (hooks run
// with kHookCodePeeked); false when nothing is posted.
TOLVA_API bool LookAtWindowMessage(WindowMessage& out);
// Takes out the posted messages of that number for the window (all numbers
// for 0), in queue order, so their owner can free what they carry.
TOLVA_API std::vector<WindowMessage> TakeQueuedMessages(WindowHandle window, uint32_t message);

// Synthesised key input: sets or clears the asynchronous state of the key;
// false (and nothing changed) while input is made to fail.
struct KeyInputRecord {
    int virtualKey = 0;
    bool up = false;
};
TOLVA_API bool SendKeyInput(int virtualKey, bool up);
TOLVA_API std::vector<KeyInputRecord> SentKeyInputs();
TOLVA_API void SetKeyInputFails(bool fail);

// Settings: the lines one wheel notch scrolls (-1: a page per notch; 3
// unless set).
constexpr int kWheelScrollPage = -1;
TOLVA_API int GetWheelScrollLines();
TOLVA_API void SetWheelScrollLines(int lines);

// The service behind every call of this header and of
// PlatformWindowClasses.h (installed through PlatformServices.h); each call
// forwards to the method of the same meaning.
class TOLVA_API IWindowSystem {
public:
    virtual ~IWindowSystem();

    // window classes and fonts
    virtual bool RegisterClass(const std::string& name, const void* module) = 0;
    virtual bool UnregisterClass(const std::string& name, const void* module) = 0;
    virtual bool IsClassRegistered(const std::string& name) = 0;
    virtual std::vector<std::string> RegisteredClasses() = 0;
    virtual unsigned ClassRegistrationCount() = 0;
    virtual void FailNextClassRegistration(const std::string& name) = 0;
    virtual bool RegisterClassEx(const std::string& name, const void* module, WindowProcedure procedure,
                                 unsigned extraWords) = 0;
    virtual bool UnregisterClassIfUnused(const std::string& name, const void* module) = 0;
    virtual FontObject* CreateFont(const std::string& face, int height) = 0;
    virtual void DeleteFont(FontObject* font) = 0;
    virtual int LiveFonts() = 0;

    // windows
    virtual WindowHandle Create(const WindowCreateParams& params) = 0;
    virtual bool Destroy(WindowHandle window) = 0;
    virtual bool IsLive(WindowHandle window) = 0;
    virtual std::string ClassName(WindowHandle window) = 0;
    virtual std::string Title(WindowHandle window) = 0;
    virtual bool SetTitle(WindowHandle window, const std::string& title) = 0;
    virtual bool SetVisible(WindowHandle window, bool visible) = 0;
    virtual bool IsVisible(WindowHandle window) = 0;
    virtual bool SetWord(WindowHandle window, unsigned index, intptr_t value) = 0;
    virtual intptr_t Word(WindowHandle window, unsigned index) = 0;
    virtual std::vector<WindowHandle> TopLevel() = 0;
    virtual WindowHandle Owner(WindowHandle window) = 0;
    virtual int LiveWindows() = 0;

    // geometry
    virtual bool WindowRectangle(WindowHandle window, WindowRect& screen) = 0;
    virtual bool ClientRectangle(WindowHandle window, WindowRect& client) = 0;
    virtual bool ClientToScreen(WindowHandle window, WindowPoint& point) = 0;
    virtual bool ScreenToClient(WindowHandle window, WindowPoint& point) = 0;
    virtual bool Move(WindowHandle window, int32_t x, int32_t y, int32_t width, int32_t height) = 0;
    virtual WindowHandle SetParent(WindowHandle window, WindowHandle parent) = 0;
    virtual WindowHandle Parent(WindowHandle window) = 0;
    virtual uint32_t SetStyle(WindowHandle window, uint32_t style) = 0;
    virtual uint32_t Style(WindowHandle window) = 0;
    virtual intptr_t ChildId(WindowHandle window) = 0;
    virtual std::vector<WindowHandle> Children(WindowHandle window) = 0;
    virtual WindowHandle RootAncestor(WindowHandle window) = 0;
    virtual FrameMetrics Frame() = 0;
    virtual void SetFrame(const FrameMetrics& metrics) = 0;

    // words
    virtual intptr_t SetUserData(WindowHandle window, intptr_t value) = 0;
    virtual intptr_t UserData(WindowHandle window) = 0;
    virtual WindowProcedure SetProcedure(WindowHandle window, WindowProcedure procedure) = 0;
    virtual WindowProcedure Procedure(WindowHandle window) = 0;
    virtual bool SetProperty(WindowHandle window, const std::string& name, intptr_t value) = 0;
    virtual intptr_t Property(WindowHandle window, const std::string& name) = 0;
    virtual intptr_t RemoveProperty(WindowHandle window, const std::string& name) = 0;

    // state
    virtual bool Enable(WindowHandle window, bool enable) = 0;
    virtual bool IsEnabled(WindowHandle window) = 0;
    virtual WindowHandle SetFocus(WindowHandle window) = 0;
    virtual WindowHandle Focus() = 0;
    virtual WindowHandle SetCapture(WindowHandle window) = 0;
    virtual bool ReleaseCapture() = 0;
    virtual WindowHandle Capture() = 0;
    virtual bool SetForeground(WindowHandle window) = 0;
    virtual WindowHandle Foreground() = 0;

    // paint
    virtual bool Invalidate(WindowHandle window, const WindowRect* rect) = 0;
    virtual bool UpdateRectangle(WindowHandle window, WindowRect& update) = 0;
    // Hands out the update rectangle and clears it (BeginPaint's half).
    virtual bool TakeUpdate(WindowHandle window, WindowRect& update) = 0;

    // queues and timers
    virtual bool Post(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;
    virtual bool Inject(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam,
                        intptr_t extraInfo) = 0;
    virtual intptr_t Send(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;
    virtual bool Peek(WindowMessage& out) = 0;
    virtual intptr_t Dispatch(const WindowMessage& message) = 0;
    virtual unsigned Pump() = 0;
    virtual intptr_t MessageExtraInfo() = 0;
    virtual void PostQuit(int code) = 0;
    virtual bool TakeQuit(int& code) = 0;
    virtual void PushInput(InputStep step) = 0;
    virtual std::size_t PendingInput() = 0;
    virtual bool Wait(WindowMessage& out) = 0;
    virtual bool SetTimer(WindowHandle window, uintptr_t timerId, uint32_t milliseconds, TimerProcedure procedure) = 0;
    virtual bool KillTimer(WindowHandle window, uintptr_t timerId) = 0;
    virtual int LiveTimers() = 0;

    // keyboard
    virtual int16_t KeyState(int virtualKey) = 0;
    virtual void SetKeyState(int virtualKey, bool down) = 0;
    virtual int16_t AsyncKeyState(int virtualKey) = 0;
    virtual void SetAsyncKeyState(int virtualKey, bool down) = 0;
    virtual bool Translate(const WindowMessage& message) = 0;

    // touch, keyboard hooks, synthesised keys and settings
    virtual TouchFunctions TouchTable() = 0;
    virtual void SetTouchMissing(bool missing) = 0;
    virtual bool RegisterTouch(WindowHandle window, uint32_t flags) = 0;
    virtual bool UnregisterTouch(WindowHandle window) = 0;
    virtual bool TouchRegistration(WindowHandle window, uint32_t& flags) = 0;
    virtual bool InjectTouch(WindowHandle window, const std::vector<TouchInput>& inputs) = 0;
    virtual bool ReadTouch(TouchInputHandle handle, unsigned count, TouchInput* inputs, int recordSize) = 0;
    virtual bool CloseTouch(TouchInputHandle handle) = 0;
    virtual int LiveTouchHandles() = 0;
    virtual KeyboardHookHandle SetHook(KeyboardHookProcedure procedure) = 0;
    virtual bool RemoveHook(KeyboardHookHandle hook) = 0;
    virtual intptr_t CallNextHook(KeyboardHookHandle hook, int code, uintptr_t virtualKey, intptr_t flags) = 0;
    virtual int LiveHooks() = 0;
    virtual bool Look(WindowMessage& out) = 0;
    virtual std::vector<WindowMessage> TakeQueued(WindowHandle window, uint32_t message) = 0;
    virtual bool SendKey(int virtualKey, bool up) = 0;
    virtual std::vector<KeyInputRecord> SentKeys() = 0;
    virtual void SetKeyInputFails(bool fail) = 0;
    virtual int WheelScrollLines() = 0;
    virtual void SetWheelScrollLines(int lines) = 0;

    // device contexts and fonts (PlatformGDI.h)
    virtual FontObject* CreateFontFrom(const FontDescription& description) = 0;
    virtual DeviceContext* WindowContext(WindowHandle window) = 0;
    virtual bool ReleaseWindowContext(WindowHandle window, DeviceContext* dc) = 0;
    virtual DeviceContext* MemoryContext(DeviceContext* compatible) = 0;
    virtual bool DeleteMemoryContext(DeviceContext* dc) = 0;
    virtual FontObject* Select(DeviceContext* dc, FontObject* font) = 0;
    virtual bool Extent(DeviceContext* dc, const char* text, int length, TextExtent& out) = 0;
    virtual bool Metrics(DeviceContext* dc, TextMetrics& out) = 0;
    virtual void SetCharacterWidth(int byte, int32_t width) = 0;
    virtual void SetLineHeight(int32_t height) = 0;
    virtual int ExtentQueries() = 0;
    virtual int LiveContexts() = 0;
    virtual bool SetPixelFormat(DeviceContext* dc, int index) = 0;
    virtual void SetPixelFormatCount(int count) = 0;
    virtual std::vector<std::pair<WindowHandle, int>> PixelFormatRequests() = 0;

    // the clock
    virtual uint64_t Now() = 0;
    virtual uint64_t NowMicroseconds() = 0;
    virtual void UseManualClock(uint64_t startMilliseconds) = 0;
    virtual void AdvanceManualClock(uint64_t milliseconds) = 0;
    virtual void UseSystemClock() = 0;
};

} // namespace Platform
TOLVA_END_NAMESPACE
