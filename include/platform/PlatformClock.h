#pragma once
// The microsecond clock under UMicroseconds: CLOCK_MONOTONIC, or a manual
// clock that tests set and advance.
#include "foundation/TolvaNamespace.h"

#include <cstdint>

TOLVA_BEGIN_NAMESPACE
namespace Platform {

TOLVA_API uint64_t MonotonicMicroseconds();
TOLVA_API void UseManualMicrosecondClock(uint64_t startMicroseconds);
TOLVA_API void AdvanceManualMicrosecondClock(uint64_t microseconds);
TOLVA_API void UseSystemMicrosecondClock();

} // namespace Platform
TOLVA_END_NAMESPACE
