#pragma once
// Inside the library only: numbers from XML held in the ranges the controls store.
#include "foundation/TolvaNamespace.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

TOLVA_BEGIN_NAMESPACE

namespace Detail {

// A value held in 0..65535 before it becomes 16-bit; NaN and infinities give 0.
inline uint16_t ToU16(double value)
{
    if (!std::isfinite(value))
        return 0;
    return static_cast<uint16_t>(std::clamp(value, 0.0, 65535.0));
}

} // namespace Detail

TOLVA_END_NAMESPACE
