#pragma once
// Microsecond clock on CLOCK_MONOTONIC, an interval accumulator and the Utils clock functions.
#include <cstdint>

#include "foundation/TolvaNamespace.h"

TOLVA_BEGIN_NAMESPACE

class ZCFixedStringBase;

class TOLVA_API UMicroseconds {
public:
    UMicroseconds() { ReadTime(); }
    explicit UMicroseconds(uint64_t microseconds) : m_time(microseconds) {}

    UMicroseconds& ReadTime();

    uint64_t GetNativeTime() const { return m_time; }
    operator uint64_t() const { return m_time; }
    double MicroSeconds() const { return double(int64_t(m_time)); }
    explicit operator double() const { return MicroSeconds(); }
    double MilliSeconds() const { return MicroSeconds() / 1000.0; }
    double Seconds() const { return MicroSeconds() / 1000000.0; }

    UMicroseconds& operator+=(int64_t microseconds)
    {
        m_time += uint64_t(microseconds); // wraps around
        return *this;
    }

private:
    uint64_t m_time = 0;
};

class TOLVA_API UMicrosecondsAccumulator {
public:
    UMicrosecondsAccumulator() : m_start(0), m_accumulated(0) {}

    void Start();
    void Stop();
    void Restart();
    void Clear();

    UMicroseconds GetAccumulatedTime() const { return m_accumulated; }
    double AverageMicroSeconds() const;
    double AverageMilliSeconds() const;
    double AverageSeconds() const;

    // Adds the other's accumulated time only.
    UMicrosecondsAccumulator& operator+=(const UMicrosecondsAccumulator& other);

private:
    UMicroseconds m_start;
    UMicroseconds m_accumulated;
    uint32_t m_count = 0;
};

namespace Utils {
TOLVA_API double GetSecondsCount();
// Sixtieths of a second from the microsecond clock.
TOLVA_API double GetTickExact();
// The millisecond tick count divided by 17: a coarse sixtieth of a second.
TOLVA_API double GetTickCount();
// Replaces the text with the local date and time in the C library's 24-character form.
TOLVA_API int GetCurrentDateAndTimeString(ZCFixedStringBase& text);
} // namespace Utils

TOLVA_END_NAMESPACE
