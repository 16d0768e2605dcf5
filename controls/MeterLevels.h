#pragma once
// Inside the library only: what the VU meters share, the lit part of a
// state and their pixel positions held inside 16 bits.
#include "foundation/TolvaNamespace.h"

TOLVA_BEGIN_NAMESPACE

namespace Detail {

// The lit fraction of a state of 0..1000; NaN shows as nothing lit.
inline double MeterLevelOfState(double state)
{
    if (!(state > 0.0))
        return 0.0;
    return (state < 1000.0 ? state : 1000.0) * 0.001;
}

// Truncated toward zero, held inside the 16-bit range (NaN gives 0).
inline short MeterTruncToShort(double v)
{
    if (!(v == v))
        return 0;
    if (v >= 32767.0)
        return 32767;
    if (v <= -32768.0)
        return -32768;
    return static_cast<short>(v);
}

} // namespace Detail

TOLVA_END_NAMESPACE
