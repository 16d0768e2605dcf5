#pragma once
// Inside the library only: the headless window system, the default backend
// of IWindowSystem (classes and fonts in PlatformWindowClasses.cpp, windows,
// queues, timers and the clock in PlatformWindows.cpp).
#include "platform/PlatformWindows.h"

TOLVA_BEGIN_NAMESPACE
namespace Platform {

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
    bool IsLive(WindowHandle window) override;
    std::string ClassName(WindowHandle window) override;
    std::string Title(WindowHandle window) override;
    bool SetVisible(WindowHandle window, bool visible) override;
    bool IsVisible(WindowHandle window) override;
    bool SetWord(WindowHandle window, unsigned index, intptr_t value) override;
    intptr_t Word(WindowHandle window, unsigned index) override;
    std::vector<WindowHandle> TopLevel() override;
    WindowHandle Owner(WindowHandle window) override;
    int LiveWindows() override;

    bool Post(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    intptr_t Send(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    bool Peek(WindowMessage& out) override;
    intptr_t Dispatch(const WindowMessage& message) override;
    unsigned Pump() override;
    bool SetTimer(WindowHandle window, uintptr_t timerId, uint32_t milliseconds, TimerProcedure procedure) override;
    bool KillTimer(WindowHandle window, uintptr_t timerId) override;
    int LiveTimers() override;

    uint64_t Now() override;
    void UseManualClock(uint64_t startMilliseconds) override;
    void AdvanceManualClock(uint64_t milliseconds) override;
    void UseSystemClock() override;

    // Tests: the system clock and no registration set to fail.
    void Reset();
};

HeadlessWindowSystem& TheHeadlessWindowSystem();
// Forgets a registration set to fail (PlatformWindowClasses.cpp).
void ResetWindowClassFailure();

} // namespace Platform
TOLVA_END_NAMESPACE
