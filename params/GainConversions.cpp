/*
 * Converts between gain and decibels, splits gains into a fraction and a count of doublings, and
 * turns milliseconds into filter coefficients or sample counts.
 */
#include "params/GainConversions.h"

#include <algorithm>
#include <cmath>
#include <limits>

TOLVA_BEGIN_NAMESPACE

double GainTodb(double gain)
{
    // 20 * log10(6.31e-8) is about -144, so the floor joins the curve there and keeps zero and
    // negative gains out of log10.
    if (gain < 6.31e-8)
        return -144.0;
    return 20.0 * std::log10(gain);
}

double dbToGain(double dB)
{
    return std::pow(10.0, dB * 0.05);
}

double dbToGainWithOff(double dB, double offLevel)
{
    return dB > offLevel ? std::pow(10.0, dB * 0.05) : 0.0;
}

void dbToGainStage(double* value, short* stages)
{
    // The result satisfies gain = value * 2^stages with at least one stage: 12 dB is about 3.98,
    // giving 0.995 and 2; 0 dB gives 0.5 and 1.
    const double gain = std::pow(10.0, *value * 0.05);
    // Halving an infinite gain never ends; leave such input alone.
    if (!std::isfinite(*value) || !std::isfinite(gain))
        return;
    double v = gain;
    short n = 0;
    while (v > 1.0) {
        v *= 0.5;
        ++n;
    }
    if (n == 0) {
        v *= 0.5;
        n = 1;
    }
    *value = v;
    *stages = n;
}

void gainToGainStage(float* value, int* stages)
{
    if (!std::isfinite(*value))
        return;
    float v = *value;
    int n = 0;
    // -1.0 is representable in the fixed-point fractions the stage feeds, +1.0 is not.
    while (std::fabs(v) >= 1.0f && v != -1.0f) {
        v *= 0.5f;
        ++n;
    }
    // At least one stage here too: 0.5 becomes 0.25 with 1, while 3.0 becomes 0.75 with 2.
    if (n == 0) {
        v *= 0.5f;
        n = 1;
    }
    *value = v;
    *stages = n;
}

double msToDspCoef(double ms, double sampleRate)
{
    const double n = ms * sampleRate * 0.001;
    // The base is 1/e, so the coefficient decays to 1/e after n samples: 1 ms at 48000 gives n =
    // 48 and about 0.979.
    if (n > 0.0)
        return std::pow(0.36787944117, 1.0 / n);
    return 0.0;
}

int msToSamples(double ms, double sampleRate)
{
    const double n = std::round(ms * sampleRate * 0.001);
    // Only NaN differs from itself. It must go before the clamp, which would pass it on to the
    // cast; the clamp keeps large values within int.
    if (!(n == n))
        return 0;
    return static_cast<int>(
        std::clamp(n, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

TOLVA_END_NAMESPACE
