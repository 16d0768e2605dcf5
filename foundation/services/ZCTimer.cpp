#include "foundation/ZCTimer.h"

#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "platform/PlatformWindows.h"

#include <atomic>
#include <cmath>
#include <string>

TOLVA_BEGIN_NAMESPACE
namespace Utils {

const char* const kTimerWindowClassPrefix = "TolvaWindowClassForSetTimer_";
const char* const kTimerWindowTitle = "TolvaSetTimerWindow";

namespace {

struct TimerRecord {
    ZTTimerCallback callback;
    intptr_t userValue;
    Platform::WindowHandle window;
    uintptr_t timerId;
};

// Grows only when a window cannot be created, so timers share one class.
std::atomic<uint16_t> g_classCounter{0};
constexpr uint16_t kMaxClassTries = 100;

Platform::WindowHandle CreateTimerWindow()
{
    const void* module = Platform::ExecutableModule();
    while (g_classCounter.load() < kMaxClassTries) {
        const std::string name = std::string(kTimerWindowClassPrefix) + std::to_string(g_classCounter.load());
        Platform::RegisterWindowClassEx(name, module, nullptr, 1);
        Platform::WindowCreateParams params;
        params.className = name;
        params.title = kTimerWindowTitle;
        params.module = module;
        if (Platform::WindowHandle window = Platform::CreateWindowOfClass(params))
            return window;
        ++g_classCounter;
    }
    return nullptr;
}

void OnTick(Platform::WindowHandle window, uint32_t, uintptr_t, uint32_t)
{
    auto* record = reinterpret_cast<TimerRecord*>(Platform::GetWindowWord(window, 0));
    if (record != nullptr && record->callback != nullptr)
        record->callback(record->userValue);
}

uint32_t ToMilliseconds(double seconds)
{
    const double ms = seconds * 1000.0;
    if (!(ms > 0.0))
        return 0;
    return ms >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<uint32_t>(ms);
}

} // namespace

int StartTimer(double seconds, ZTTimerCallback callback, intptr_t userValue, ZTTimerRef& timer)
{
    Platform::WindowHandle window = nullptr;
    TimerRecord* record = nullptr;
    const int code = Detail::NoThrowCode([&] {
        window = CreateTimerWindow();
        if (window == nullptr)
            return eSomeThingNotInitailzed;
        record = new TimerRecord{callback, userValue, window, 0};
        record->timerId = reinterpret_cast<uintptr_t>(record);
        Platform::SetWindowWord(window, 0, reinterpret_cast<intptr_t>(record));
        Platform::SetWindowTimer(window, record->timerId, ToMilliseconds(seconds), OnTick);
        return eNoErr;
    });
    if (code != eNoErr) {
        // A half-made timer leaves neither its window nor its record.
        if (window != nullptr)
            Platform::DestroyWindow(window);
        delete record;
        return code;
    }
    timer = reinterpret_cast<ZTTimerRef>(record);
    return eNoErr;
}

int StopTimer(ZTTimerRef& timer)
{
    if (timer == 0)
        return eNoErr;
    auto* record = reinterpret_cast<TimerRecord*>(timer);
    // Without memory for the class name the class stays registered; the
    // timer still stops.
    std::string name;
    Detail::NoThrowCode([&] {
        name = Platform::GetWindowClassName(record->window);
        return eNoErr;
    });
    Platform::KillWindowTimer(record->window, record->timerId);
    Platform::DestroyWindow(record->window);
    // Fails harmlessly while other timer windows use the class.
    if (!name.empty())
        Detail::NoThrowCode([&] {
            Platform::UnregisterWindowClassIfUnused(name, Platform::ExecutableModule());
            return eNoErr;
        });
    delete record;
    timer = 0;
    return eNoErr;
}

ZCTimer::~ZCTimer()
{
    Stop();
}

int ZCTimer::Start()
{
    if (m_Timer != 0)
        return eNoErr;
    return StartTimer(m_Seconds, &ZCTimer::Tick, reinterpret_cast<intptr_t>(this), m_Timer);
}

void ZCTimer::Stop()
{
    if (m_Timer != 0)
        StopTimer(m_Timer);
}

void ZCTimer::Tick(intptr_t self)
{
    reinterpret_cast<ZCTimer*>(self)->YourCallbackFunc();
}

} // namespace Utils
TOLVA_END_NAMESPACE
