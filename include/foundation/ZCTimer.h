#pragma once
// Repeating timers delivered on the thread that started them: each timer has
// a hidden window of its own and ticks while that thread pumps its queue.
#include "foundation/TolvaNamespace.h"

#include <cstdint>

TOLVA_BEGIN_NAMESPACE
namespace Utils {

// The address of the timer's record; 0 when no timer.
using ZTTimerRef = intptr_t;
using ZTTimerCallback = void (*)(intptr_t userValue);

// The class name of the hidden windows is this prefix and a process-wide
// counter; their title is kTimerWindowTitle.
TOLVA_API extern const char* const kTimerWindowClassPrefix; // "TolvaWindowClassForSetTimer_"
TOLVA_API extern const char* const kTimerWindowTitle;       // "TolvaSetTimerWindow"

// Interval in seconds, run on whole milliseconds (at least the platform's
// minimum; a negative or not-a-number interval counts as 0). 0 with the
// reference, or -7 when no hidden window can be created (reference unset).
TOLVA_API int StartTimer(double seconds, ZTTimerCallback callback, intptr_t userValue, ZTTimerRef& timer);
// Stops the timer, destroys its window, unregisters its class when no other
// window uses it and clears the reference. A reference of 0 does nothing.
TOLVA_API int StopTimer(ZTTimerRef& timer);

class TOLVA_API ZCTimer {
public:
    explicit ZCTimer(double seconds) : m_Seconds(seconds) {}
    ZCTimer(const ZCTimer&) = delete;
    ZCTimer& operator=(const ZCTimer&) = delete;
    virtual ~ZCTimer();
    virtual void YourCallbackFunc() = 0;

    // 0 when already running.
    int Start();
    void Stop();
    bool IsRunning() const { return m_Timer != 0; }
    double GetInterval() const { return m_Seconds; }
    // Taken by the next Start.
    void SetInterval(double seconds) { m_Seconds = seconds; }

private:
    static void Tick(intptr_t self);

    double m_Seconds;
    ZTTimerRef m_Timer = 0;
};

} // namespace Utils
TOLVA_END_NAMESPACE
