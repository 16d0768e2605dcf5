#include "platform/PlatformClock.h"

#include <atomic>
#include <ctime>

TOLVA_BEGIN_NAMESPACE
namespace Platform {
namespace {
constinit std::atomic<bool> g_manual{false};
constinit std::atomic<uint64_t> g_manualTime{0};
} // namespace

uint64_t MonotonicMicroseconds()
{
    if (g_manual.load(std::memory_order_acquire))
        return g_manualTime.load(std::memory_order_relaxed);
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return uint64_t(now.tv_sec) * 1000000u + uint64_t(now.tv_nsec) / 1000u;
}

void UseManualMicrosecondClock(uint64_t startMicroseconds)
{
    g_manualTime.store(startMicroseconds, std::memory_order_relaxed);
    g_manual.store(true, std::memory_order_release);
}

void AdvanceManualMicrosecondClock(uint64_t microseconds)
{
    g_manualTime.fetch_add(microseconds, std::memory_order_relaxed);
}

void UseSystemMicrosecondClock()
{
    g_manual.store(false, std::memory_order_release);
}

} // namespace Platform
TOLVA_END_NAMESPACE
