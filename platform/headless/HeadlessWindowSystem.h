/*
 * Declares the headless backend that answers the platform calls for windows, messages, input,
 * drawing contexts and time. Free functions such as GetTextExtent fetch the current IWindowSystem
 * and call the matching override here. Painting joins two of the groups: BeginPaint takes a
 * context from WindowContext and then the pending rectangle from TakeUpdate, and EndPaint hands
 * the context back through ReleaseWindowContext. The free functions at the end let one source file
 * clear or consult state that another source file keeps to itself.
 */
#pragma once
// Inside the library only: the headless window system, the default backend
// of IWindowSystem (classes and fonts in PlatformWindowClasses.cpp, windows,
// queues, timers and the clock in PlatformWindows.cpp).
#include "platform/PlatformWindows.h"

TOLVA_BEGIN_NAMESPACE
namespace Platform {

// The class has no data members. Its state sits in the source files that define the methods, such
// as GDIState in PlatformGDI.cpp for the context methods, so a new method belongs in the file that
// holds the state it needs.
class HeadlessWindowSystem final : public IWindowSystem {
public:
    bool RegisterClass(const std::string& name, const void* module) override;
    bool UnregisterClass(const std::string& name, const void* module) override;
    bool IsClassRegistered(const std::string& name) override;
    std::vector<std::string> RegisteredClasses() override;
    unsigned ClassRegistrationCount() override;
    void FailNextClassRegistration(const std::string& name) override;
    bool RegisterClassEx(const std::string& name, const void* module, WindowProcedure procedure,
                         unsigned extraWords) override;
    bool UnregisterClassIfUnused(const std::string& name, const void* module) override;
    FontObject* CreateFont(const std::string& face, int height) override;
    void DeleteFont(FontObject* font) override;
    int LiveFonts() override;

    WindowHandle Create(const WindowCreateParams& params) override;
    bool Destroy(WindowHandle window) override;
    // WindowContext relies on this answer to refuse a context for a window that is gone, and asks
    // before it takes the lock on the context state.
    bool IsLive(WindowHandle window) override;
    std::string ClassName(WindowHandle window) override;
    std::string Title(WindowHandle window) override;
    bool SetTitle(WindowHandle window, const std::string& title) override;
    bool SetVisible(WindowHandle window, bool visible) override;
    bool IsVisible(WindowHandle window) override;
    bool SetWord(WindowHandle window, unsigned index, intptr_t value) override;
    intptr_t Word(WindowHandle window, unsigned index) override;
    std::vector<WindowHandle> TopLevel() override;
    WindowHandle Owner(WindowHandle window) override;
    int LiveWindows() override;

    // geometry
    bool WindowRectangle(WindowHandle window, WindowRect& screen) override;
    bool ClientRectangle(WindowHandle window, WindowRect& client) override;
    bool ClientToScreen(WindowHandle window, WindowPoint& point) override;
    bool ScreenToClient(WindowHandle window, WindowPoint& point) override;
    bool Move(WindowHandle window, int32_t x, int32_t y, int32_t width, int32_t height) override;
    WindowHandle SetParent(WindowHandle window, WindowHandle parent) override;
    WindowHandle Parent(WindowHandle window) override;
    uint32_t SetStyle(WindowHandle window, uint32_t style) override;
    uint32_t Style(WindowHandle window) override;
    intptr_t ChildId(WindowHandle window) override;
    std::vector<WindowHandle> Children(WindowHandle window) override;
    WindowHandle RootAncestor(WindowHandle window) override;
    FrameMetrics Frame() override;
    void SetFrame(const FrameMetrics& metrics) override;

    // words
    intptr_t SetUserData(WindowHandle window, intptr_t value) override;
    intptr_t UserData(WindowHandle window) override;
    WindowProcedure SetProcedure(WindowHandle window, WindowProcedure procedure) override;
    WindowProcedure Procedure(WindowHandle window) override;
    bool SetProperty(WindowHandle window, const std::string& name, intptr_t value) override;
    intptr_t Property(WindowHandle window, const std::string& name) override;
    intptr_t RemoveProperty(WindowHandle window, const std::string& name) override;

    // state
    bool Enable(WindowHandle window, bool enable) override;
    bool IsEnabled(WindowHandle window) override;
    WindowHandle SetFocus(WindowHandle window) override;
    WindowHandle Focus() override;
    WindowHandle SetCapture(WindowHandle window) override;
    bool ReleaseCapture() override;
    WindowHandle Capture() override;
    bool SetForeground(WindowHandle window) override;
    WindowHandle Foreground() override;

    // paint
    bool Invalidate(WindowHandle window, const WindowRect* rect) override;
    bool UpdateRectangle(WindowHandle window, WindowRect& update) override;
    // Hands out the update rectangle and clears it (BeginPaint's half).
    bool TakeUpdate(WindowHandle window, WindowRect& update) override;

    // queues and timers
    bool Post(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    bool Inject(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t extraInfo) override;
    intptr_t Send(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    bool Peek(WindowMessage& out) override;
    intptr_t Dispatch(const WindowMessage& message) override;
    unsigned Pump() override;
    intptr_t MessageExtraInfo() override;
    void PostQuit(int code) override;
    bool TakeQuit(int& code) override;
    void PushInput(InputStep step) override;
    std::size_t PendingInput() override;
    bool Wait(WindowMessage& out) override;
    bool SetTimer(WindowHandle window, uintptr_t timerId, uint32_t milliseconds, TimerProcedure procedure) override;
    bool KillTimer(WindowHandle window, uintptr_t timerId) override;
    int LiveTimers() override;

    // keyboard
    int16_t KeyState(int virtualKey) override;
    void SetKeyState(int virtualKey, bool down) override;
    int16_t AsyncKeyState(int virtualKey) override;
    void SetAsyncKeyState(int virtualKey, bool down) override;
    bool Translate(const WindowMessage& message) override;

    // touch, keyboard hooks, synthesised keys and settings (PlatformInput.cpp)
    TouchFunctions TouchTable() override;
    void SetTouchMissing(bool missing) override;
    bool RegisterTouch(WindowHandle window, uint32_t flags) override;
    bool UnregisterTouch(WindowHandle window) override;
    bool TouchRegistration(WindowHandle window, uint32_t& flags) override;
    bool InjectTouch(WindowHandle window, const std::vector<TouchInput>& inputs) override;
    bool ReadTouch(TouchInputHandle handle, unsigned count, TouchInput* inputs, int recordSize) override;
    bool CloseTouch(TouchInputHandle handle) override;
    int LiveTouchHandles() override;
    KeyboardHookHandle SetHook(KeyboardHookProcedure procedure) override;
    bool RemoveHook(KeyboardHookHandle hook) override;
    intptr_t CallNextHook(KeyboardHookHandle hook, int code, uintptr_t virtualKey, intptr_t flags) override;
    int LiveHooks() override;
    bool Look(WindowMessage& out) override;
    std::vector<WindowMessage> TakeQueued(WindowHandle window, uint32_t message) override;
    bool SendKey(int virtualKey, bool up) override;
    std::vector<KeyInputRecord> SentKeys() override;
    void SetKeyInputFails(bool fail) override;
    int WheelScrollLines() override;
    void SetWheelScrollLines(int lines) override;

    // device contexts and fonts (PlatformGDI.cpp)
    FontObject* CreateFontFrom(const FontDescription& description) override;
    // Makes a new context on every call, even for a window that already has one, and returns null
    // when the window is not live. Each context has to go back through ReleaseWindowContext, or
    // LiveContexts keeps counting it.
    DeviceContext* WindowContext(WindowHandle window) override;
    // Succeeds only when dc is live and was made for this same window. A memory context is refused
    // even if window is null.
    bool ReleaseWindowContext(WindowHandle window, DeviceContext* dc) override;
    // A memory context has no window behind it. It ends with DeleteMemoryContext, because
    // ReleaseWindowContext refuses it.
    DeviceContext* MemoryContext(DeviceContext* compatible) override;
    // Refuses window contexts, so the two ways of ending a context cannot be swapped.
    bool DeleteMemoryContext(DeviceContext* dc) override;
    // Returns the font that was selected before, so that a caller can put it back. Null means
    // either that no font was selected or that dc is unknown. The context only borrows the font,
    // which must stay alive while it is selected because measuring and drawing read it.
    FontObject* Select(DeviceContext* dc, FontObject* font) override;
    // The length is explicit, so text needs no terminating zero. When the answer is false, out is
    // left as it was.
    bool Extent(DeviceContext* dc, const char* text, int length, TextExtent& out) override;
    // Takes the height by the same rule as Extent, so both agree for the same context.
    bool Metrics(DeviceContext* dc, TextMetrics& out) override;
    // A negative byte sets the width of all 256 byte values at once, 0 to 255 sets a single one,
    // and anything larger is ignored.
    void SetCharacterWidth(int byte, int32_t width) override;
    // Fixes the line height for all contexts, whatever font they hold. A negative height goes back
    // to the height of the selected font.
    void SetLineHeight(int32_t height) override;
    // Counts the Extent calls that gave a measurement since the last ResetDeviceContexts. Refused
    // calls are left out, which lets a test check that a caller caches its text sizes.
    int ExtentQueries() override;
    // Counts window and memory contexts together. ResetDeviceContexts does not lower it, since
    // live contexts stay.
    int LiveContexts() override;
    // Accepts indexes from 1 up to the count set by SetPixelFormatCount, and only for a window
    // context. The context itself does not remember the format; the request list does.
    bool SetPixelFormat(DeviceContext* dc, int index) override;
    // The count is taken as given, so zero makes SetPixelFormat refuse every index.
    void SetPixelFormatCount(int count) override;
    // Lists the requests in call order, refused ones included, as pairs of window and index. The
    // window is null where the request came from a memory context.
    std::vector<std::pair<WindowHandle, int>> PixelFormatRequests() override;

    // the clock
    uint64_t Now() override;
    uint64_t NowMicroseconds() override;
    void UseManualClock(uint64_t startMilliseconds) override;
    void AdvanceManualClock(uint64_t milliseconds) override;
    void UseSystemClock() override;

    // Tests: the system clock and no registration set to fail.
    void Reset();
};

// Returns the concrete class rather than IWindowSystem, because Reset is not an override and can
// be reached only through this type.
HeadlessWindowSystem& TheHeadlessWindowSystem();
// Forgets the device contexts' metrics and counts (PlatformGDI.cpp).
void ResetDeviceContexts();
// Forgets a registration set to fail (PlatformWindowClasses.cpp).
void ResetWindowClassFailure();
// Returns touch, key input and settings to their start (PlatformInput.cpp).
void ResetInputSettings();
// Runs the calling thread's hooks on a key message; true when one dropped
// it (PlatformInput.cpp). Other messages pass untouched.
bool HookDropsKeyMessage(const WindowMessage& message, int code);
// Forgets the touch handles of a window being destroyed (PlatformInput.cpp).
void DropTouchHandlesOf(WindowHandle window);

} // namespace Platform
TOLVA_END_NAMESPACE
