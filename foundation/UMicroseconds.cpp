#include "foundation/UMicroseconds.h"

#include "foundation/ZCFixedString.h"
#include "platform/PlatformClock.h"

TOLVA_BEGIN_NAMESPACE

namespace {

uint64_t MonotonicMicroseconds()
{
    return Platform::MonotonicMicroseconds();
}

} // namespace

UMicroseconds& UMicroseconds::ReadTime()
{
    m_time = MonotonicMicroseconds();
    return *this;
}

void UMicrosecondsAccumulator::Start()
{
    m_start.ReadTime();
}

void UMicrosecondsAccumulator::Stop()
{
    UMicroseconds now;
    m_accumulated += int64_t(now.GetNativeTime() - m_start.GetNativeTime());
    ++m_count;
}

void UMicrosecondsAccumulator::Restart()
{
    Clear();
    Start();
}

void UMicrosecondsAccumulator::Clear()
{
    m_start = UMicroseconds(0);
    m_accumulated = UMicroseconds(0);
    m_count = 0;
}

double UMicrosecondsAccumulator::AverageMicroSeconds() const
{
    return m_count == 0 ? 0.0 : m_accumulated.MicroSeconds() / m_count;
}

double UMicrosecondsAccumulator::AverageMilliSeconds() const
{
    return m_count == 0 ? 0.0 : m_accumulated.MicroSeconds() / 1000.0 / m_count;
}

double UMicrosecondsAccumulator::AverageSeconds() const
{
    return m_count == 0 ? 0.0 : m_accumulated.MicroSeconds() / 1000000.0 / m_count;
}

UMicrosecondsAccumulator& UMicrosecondsAccumulator::operator+=(const UMicrosecondsAccumulator& other)
{
    m_accumulated += int64_t(other.m_accumulated.GetNativeTime());
    return *this;
}

double Utils::GetSecondsCount()
{
    return UMicroseconds().Seconds();
}

double Utils::GetTickExact()
{
    return UMicroseconds().Seconds() * 60.0;
}

double Utils::GetTickCount()
{
    const uint32_t ms = uint32_t(MonotonicMicroseconds() / 1000u); // wraps like a 32-bit tick count
    return double(ms / 17u);
}

int Utils::GetCurrentDateAndTimeString(ZCFixedStringBase& text)
{
    text.clear();
    text << PCurrentDateAndTime();
    return 0;
}

TOLVA_END_NAMESPACE
