#pragma once
// The headless window layer: windows of registered classes with procedures
// and extra words, one message queue per thread, post and send, and timers
// that fire on the thread that owns their window when that thread pumps its
// queue. Time comes from an injectable clock so tests can advance it.
#include "foundation/TolvaNamespace.h"
#include "platform/PlatformServices.h"
#include "platform/PlatformWindowClasses.h"

#include <cstdint>
#include <string>
#include <vector>

TOLVA_BEGIN_NAMESPACE
namespace Platform {

struct PlatformWindow;
using WindowHandle = PlatformWindow*;

// The Win32 numbers the library's tables use.
constexpr uint32_t kMsgDestroy = 0x0002;
constexpr uint32_t kMsgQuit = 0x0012;
constexpr uint32_t kMsgTimer = 0x0113;
constexpr uint32_t kMsgUser = 0x0400;
// The smallest timer interval; shorter ones are raised to it.
constexpr uint32_t kMinimumTimerMilliseconds = 10;

using WindowProcedure = intptr_t (*)(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// Called for a timer's tick instead of the window procedure when given.
using TimerProcedure = void (*)(WindowHandle window, uint32_t message, uintptr_t timerId, uint32_t milliseconds);

struct WindowMessage {
    WindowHandle window = nullptr;
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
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
    bool visible = false;
};
// Null when the class is not registered. The window belongs to the calling
// thread.
TOLVA_API WindowHandle CreateWindowOfClass(const WindowCreateParams& params);
// Sends kMsgDestroy, kills the window's timers and drops its queued messages.
TOLVA_API bool DestroyWindow(WindowHandle window);
TOLVA_API bool IsWindow(WindowHandle window);
TOLVA_API std::string GetWindowClassName(WindowHandle window);
TOLVA_API std::string GetWindowTitle(WindowHandle window);
TOLVA_API bool SetWindowVisible(WindowHandle window, bool visible);
// Index counts words; false (and 0) outside the class's extra words.
TOLVA_API bool SetWindowWord(WindowHandle window, unsigned index, intptr_t value);
TOLVA_API intptr_t GetWindowWord(WindowHandle window, unsigned index);
// Live top-level windows (no parent) in creation order, and their owner and visibility.
TOLVA_API std::vector<WindowHandle> TopLevelWindows();
TOLVA_API WindowHandle GetWindowOwner(WindowHandle window);
TOLVA_API bool IsWindowVisible(WindowHandle window);
TOLVA_API int LiveWindowCount();

// Queues a message for the window's thread; false for a dead window.
TOLVA_API bool PostWindowMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// Calls the procedure at once on the owning thread; from another thread the
// call waits until the owner pumps its queue. 0 for a dead window.
TOLVA_API intptr_t SendWindowMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// Takes the calling thread's next message: sent messages first, then posted
// ones, then a due timer. False when nothing is waiting.
TOLVA_API bool PeekWindowMessage(WindowMessage& out);
TOLVA_API intptr_t DispatchWindowMessage(const WindowMessage& message);
// Dispatches everything waiting on the calling thread (timers fire at most
// once per call); answers the number of messages handled.
TOLVA_API unsigned PumpWindowMessages();

// Starts or restarts the window's timer of that id. Only the window's own
// thread fires it.
TOLVA_API bool SetWindowTimer(WindowHandle window, uintptr_t timerId, uint32_t milliseconds, TimerProcedure procedure);
TOLVA_API bool KillWindowTimer(WindowHandle window, uintptr_t timerId);
TOLVA_API int LiveTimerCount();

// The clock of timers, in milliseconds. The manual clock stands still until
// advanced; the system clock is the monotonic one.
TOLVA_API uint64_t ClockMilliseconds();
TOLVA_API void UseManualClock(uint64_t startMilliseconds);
TOLVA_API void AdvanceManualClock(uint64_t milliseconds);
TOLVA_API void UseSystemClock();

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
    virtual bool SetVisible(WindowHandle window, bool visible) = 0;
    virtual bool IsVisible(WindowHandle window) = 0;
    virtual bool SetWord(WindowHandle window, unsigned index, intptr_t value) = 0;
    virtual intptr_t Word(WindowHandle window, unsigned index) = 0;
    virtual std::vector<WindowHandle> TopLevel() = 0;
    virtual WindowHandle Owner(WindowHandle window) = 0;
    virtual int LiveWindows() = 0;

    // queues and timers
    virtual bool Post(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;
    virtual intptr_t Send(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;
    virtual bool Peek(WindowMessage& out) = 0;
    virtual intptr_t Dispatch(const WindowMessage& message) = 0;
    virtual unsigned Pump() = 0;
    virtual bool SetTimer(WindowHandle window, uintptr_t timerId, uint32_t milliseconds, TimerProcedure procedure) = 0;
    virtual bool KillTimer(WindowHandle window, uintptr_t timerId) = 0;
    virtual int LiveTimers() = 0;

    // the clock
    virtual uint64_t Now() = 0;
    virtual void UseManualClock(uint64_t startMilliseconds) = 0;
    virtual void AdvanceManualClock(uint64_t milliseconds) = 0;
    virtual void UseSystemClock() = 0;
};

} // namespace Platform
TOLVA_END_NAMESPACE
