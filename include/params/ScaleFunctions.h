#pragma once
// Scale functions: the conversions between a parameter's state (0..1000) and
// its real-world value, each driven by one scale description.
#include "foundation/TolvaNamespace.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

TOLVA_BEGIN_NAMESPACE

// What every scale function receives. The meaning of a, b and c depends on
// the scale: offset and slope (or factor) of linear and logarithmic scales,
// the number of positions of toggle scales, and a free value of user scales.
struct TOLVA_API sSCALE_INFO {
    double a = 0.0;            // offset
    double b = 0.0;            // slope
    double c = 0.0;            // extra ("Var")
    double Quantize = 1.0;     // rounding step of the real-world value
    double OverQuantize = 1.0; // 1 / Quantize
    std::vector<double> m_dvRealWorld;
    std::vector<double> m_dvState;

    sSCALE_INFO() = default;
    sSCALE_INFO(const sSCALE_INFO&) = default;
    sSCALE_INFO& operator=(const sSCALE_INFO&) = default;
    ~sSCALE_INFO() = default;

    // Back to the defaults above, both lists emptied.
    void Reset();
    // Stores the rounding step and its inverse (0 for a step that has none).
    void SetResolution(double resolution);
};

// Forward (state -> real world) and inverse (real world -> state) functions
// share this plain function type.
typedef double (*ZTScaleFunc)(double value, sSCALE_INFO* info);

// Every function answers a finite number: a value that is not finite, a null
// description or a description that cannot be evaluated (a zero slope or
// toggle count, a log minimum <= 0, empty or unequal lists) gives 0.
TOLVA_API double LinearScale(double state, sSCALE_INFO* info);
TOLVA_API double ExtendedResLinearScale(double state, sSCALE_INFO* info);
TOLVA_API double InverseLinearScale(double x, sSCALE_INFO* info);

TOLVA_API double LogScale(double state, sSCALE_INFO* info);
TOLVA_API double ExtendedResLogScale(double state, sSCALE_INFO* info);
TOLVA_API double InverseLogScale(double x, sSCALE_INFO* info);

TOLVA_API double ToggleScale(double state, sSCALE_INFO* info);
// The identity; also the inverse of generic scales.
TOLVA_API double InverseToggleScale(double x, sSCALE_INFO* info);

TOLVA_API double ToggleRangesScale(double state, sSCALE_INFO* info);
TOLVA_API double InverseToggleRangesScale(double x, sSCALE_INFO* info);

TOLVA_API double ToggleMapScale(double state, sSCALE_INFO* info);
TOLVA_API double InverseToggleMapScale(double x, sSCALE_INFO* info);

TOLVA_API double LinearRangesScale(double state, sSCALE_INFO* info);
TOLVA_API double InverseLinearRangesScale(double x, sSCALE_INFO* info);
TOLVA_API double InverseLinearRangesScaleWithRounding(double x, sSCALE_INFO* info);

// The standard frequency scale: 20 Hz to 20 kHz in three logarithmic stretches.
TOLVA_API double FrqScale(double state, sSCALE_INFO* info);
TOLVA_API double InverseFrqScale(double x, sSCALE_INFO* info);

// The formulas themselves, inline: the exported functions above are these,
// and a parameter's conversions compute them without the call through the
// function pointer.
namespace ScaleFormula {

// The cheap forms are inlined wherever a conversion is: called, they would
// cost what the call through the function pointer costs.
#define TOLVA_SCALE_INLINE __attribute__((always_inline)) inline

TOLVA_SCALE_INLINE double FiniteOrZero(double v)
{
    return __builtin_expect(std::isfinite(v), 1) ? v : 0.0;
}

// a = floor(v); a + whole steps of the resolution for the fraction. A
// resolution without a usable inverse (0, negative, not finite) is no rounding.
TOLVA_SCALE_INLINE double RoundToResolution(double v, const sSCALE_INFO& info)
{
    const double res = info.Quantize;
    const double inv = info.OverQuantize;
    if (!(res > 0.0) || !(inv > 0.0) || !std::isfinite(res) || !std::isfinite(inv))
        return v;
    const double a = std::floor(v);
    return a + std::floor((v - a) * inv + 0.5) * res;
}

// trunc(state) as a 32-bit unsigned number, wrapping like the integer cast of
// the processing side (-1 becomes 0xFFFFFFFF) instead of being undefined.
TOLVA_SCALE_INLINE uint32_t TruncToUnsigned(double state)
{
    const double t = std::trunc(state);
    if (!(std::fabs(t) < 9.2e18))
        return 0;
    return static_cast<uint32_t>(static_cast<int64_t>(t));
}

// The value beside the first key equal to the given one; 0 when none is,
// and 0 when that key has no value beside it (no later key has one either).
TOLVA_SCALE_INLINE double LookUpPair(const std::vector<double>& keys, const std::vector<double>& values, double key)
{
    const double* k = keys.data();
    const size_t n = keys.size();
    for (size_t i = 0; i < n; ++i) {
        if (k[i] == key)
            return i < values.size() ? FiniteOrZero(values.data()[i]) : 0.0;
    }
    return 0.0;
}

// values[i] when keys[i] is the key itself, else the straight line from the
// previous breakpoint pair to pair i.
TOLVA_SCALE_INLINE double Interpolate(const double* keys, const double* values, size_t i, double key)
{
    if (keys[i] == key || i == 0)
        return values[i];
    return values[i - 1] + (values[i] - values[i - 1]) * (key - keys[i - 1]) / (keys[i] - keys[i - 1]);
}

// Both breakpoint lists present and of one length.
TOLVA_SCALE_INLINE bool HasRanges(const sSCALE_INFO& info)
{
    return !info.m_dvState.empty() && info.m_dvState.size() == info.m_dvRealWorld.size();
}

// No test of the input: a value that is not finite stays so through the
// formula and the final test answers 0.
TOLVA_SCALE_INLINE double Linear(double state, const sSCALE_INFO& info)
{
    return FiniteOrZero(RoundToResolution(info.b * state + info.a, info));
}

TOLVA_SCALE_INLINE double ExtendedResLinear(double state, const sSCALE_INFO& info)
{
    return FiniteOrZero(std::floor((info.b * state + info.a) * info.OverQuantize + 0.5) * info.Quantize);
}

TOLVA_SCALE_INLINE double InverseLinear(double x, const sSCALE_INFO& info)
{
    return info.b == 0.0 ? 0.0 : FiniteOrZero((x - info.a) / info.b);
}

TOLVA_SCALE_INLINE double Log(double state, const sSCALE_INFO& info)
{
    if (!std::isfinite(state))
        return 0.0;
    return FiniteOrZero(RoundToResolution(info.a * std::pow(info.b, state), info));
}

TOLVA_SCALE_INLINE double ExtendedResLog(double state, const sSCALE_INFO& info)
{
    if (!std::isfinite(state))
        return 0.0;
    return FiniteOrZero(std::floor(std::pow(info.b, state) * info.a * info.OverQuantize + 0.5) * info.Quantize);
}

TOLVA_SCALE_INLINE double InverseLog(double x, const sSCALE_INFO& info)
{
    // A minimum or factor <= 0 has no logarithm; a factor of 1 divides by 0.
    if (!std::isfinite(x) || x <= 0.0 || !(info.a > 0.0) || !(info.b > 0.0) || info.b == 1.0)
        return 0.0;
    return FiniteOrZero(std::log(x / info.a) / std::log(info.b));
}

TOLVA_SCALE_INLINE double Toggle(double state, const sSCALE_INFO& info)
{
    if (!std::isfinite(state))
        return 0.0;
    const double positions = std::trunc(info.a);
    if (positions == 0.0 || !std::isfinite(positions))
        return 0.0;
    // fmod keeps the dividend's sign, like the integer remainder.
    return FiniteOrZero(std::fmod(std::trunc(state), positions));
}

TOLVA_SCALE_INLINE double Identity(double x)
{
    return FiniteOrZero(x);
}

TOLVA_SCALE_INLINE double ToggleRanges(double state, const sSCALE_INFO& info)
{
    const auto& rw = info.m_dvRealWorld;
    if (!std::isfinite(state) || rw.empty())
        return 0.0;
    const uint32_t position = TruncToUnsigned(state);
    const size_t n = rw.size();
    // Most lists have few positions: the division only when it wraps.
    return FiniteOrZero(rw[position < n ? position : position % n]);
}

TOLVA_SCALE_INLINE double InverseToggleRanges(double x, const sSCALE_INFO& info)
{
    const auto& list = info.m_dvRealWorld;
    if (!std::isfinite(x) || list.empty())
        return 0.0;
    const double* rw = list.data();
    const size_t n = list.size();
    if (x >= rw[n - 1])
        return static_cast<double>(n - 1);
    for (size_t i = 0; i + 1 < n; ++i) {
        if (rw[i + 1] > x)
            return (rw[i + 1] - rw[i]) * 0.5 > x - rw[i] ? static_cast<double>(i) : static_cast<double>(i + 1);
    }
    return 0.0;
}

TOLVA_SCALE_INLINE double ToggleMap(double state, const sSCALE_INFO& info)
{
    return LookUpPair(info.m_dvState, info.m_dvRealWorld, state);
}

TOLVA_SCALE_INLINE double InverseToggleMap(double x, const sSCALE_INFO& info)
{
    return LookUpPair(info.m_dvRealWorld, info.m_dvState, x);
}

TOLVA_SCALE_INLINE double LinearRanges(double state, const sSCALE_INFO& info)
{
    if (!HasRanges(info) || !std::isfinite(state))
        return 0.0;
    const double* S = info.m_dvState.data();
    const size_t n = info.m_dvState.size();
    const double c = std::min(S[n - 1], std::max(state, S[0]));
    double v = 0.0;
    for (size_t i = 0; i < n; ++i) {
        if (c <= S[i]) {
            v = Interpolate(S, info.m_dvRealWorld.data(), i, c);
            break;
        }
    }
    return FiniteOrZero(RoundToResolution(v, info));
}

TOLVA_SCALE_INLINE double InverseLinearRanges(double x, const sSCALE_INFO& info)
{
    if (!HasRanges(info))
        return 0.0;
    const double* R = info.m_dvRealWorld.data();
    const size_t n = info.m_dvRealWorld.size();
    const double first = R[0];
    const double last = R[n - 1];
    if (x < std::min(first, last))
        return 0.0;
    if (!(x <= std::max(first, last)))
        return 1000.0; // above the larger end, or not a number
    // The first breakpoint that reaches x in the list's direction.
    const bool ascending = last > first;
    size_t i = n - 1;
    for (size_t k = 0; k < n; ++k) {
        if (ascending ? R[k] >= x : R[k] <= x) {
            i = k;
            break;
        }
    }
    return FiniteOrZero(Interpolate(R, info.m_dvState.data(), i, x));
}

TOLVA_SCALE_INLINE double InverseLinearRangesWithRounding(double x, const sSCALE_INFO& info)
{
    return std::floor(InverseLinearRanges(x, info) + 0.5);
}

TOLVA_SCALE_INLINE double Frq(double state, const sSCALE_INFO& info)
{
    if (!std::isfinite(state))
        return 0.0;
    const double u = (state * 0.001 - 0.25) * 2.0;
    const double e = (std::max(u, 1.0) - 1.0) * 0.4306765580733929 * 2.0 + std::clamp(u, 0.0, 1.0) +
                     std::min(u, 0.0) * 0.715338279036696 * 2.0;
    return FiniteOrZero(RoundToResolution(std::pow(25.0, e) * 200.0, info));
}

TOLVA_SCALE_INLINE double InverseFrq(double x)
{
    if (!std::isfinite(x) || x <= 0.0)
        return 0.0;
    const double b = std::log(x * 0.005) / std::log(25.0);
    const double state = (((std::max(b, 1.0) - 1.0) * 1.1609640474436815 + std::min(b, 0.0) * 0.6989700043360193 +
                           std::clamp(b, 0.0, 1.0)) *
                              0.5 +
                          0.25) *
                         1000.0;
    return state < 0.0 ? 0.0 : FiniteOrZero(state);
}

// The library's function f computed in its own form; false for any other
// function, which the caller calls. Tests of the pointer, cheapest forms
// first: a jump table's indirect jump would cost the cheap forms what the
// call saves, and the forms at the end cost far more than the tests before.
#define TOLVA_SCALE_FORM(function, form)                                                                               \
    if (f == &function) {                                                                                              \
        out = form;                                                                                                    \
        return true;                                                                                                   \
    }
TOLVA_SCALE_INLINE bool Forward(ZTScaleFunc f, double v, const sSCALE_INFO& info, double& out)
{
    TOLVA_SCALE_FORM(ToggleMapScale, ToggleMap(v, info))
    TOLVA_SCALE_FORM(InverseToggleScale, Identity(v))
    TOLVA_SCALE_FORM(ExtendedResLinearScale, ExtendedResLinear(v, info))
    TOLVA_SCALE_FORM(ToggleRangesScale, ToggleRanges(v, info))
    TOLVA_SCALE_FORM(ToggleScale, Toggle(v, info))
    TOLVA_SCALE_FORM(LinearScale, Linear(v, info))
    TOLVA_SCALE_FORM(LinearRangesScale, LinearRanges(v, info))
    TOLVA_SCALE_FORM(FrqScale, Frq(v, info))
    TOLVA_SCALE_FORM(LogScale, Log(v, info))
    TOLVA_SCALE_FORM(ExtendedResLogScale, ExtendedResLog(v, info))
    return false;
}

TOLVA_SCALE_INLINE bool Inverse(ZTScaleFunc f, double v, const sSCALE_INFO& info, double& out)
{
    TOLVA_SCALE_FORM(InverseToggleMapScale, InverseToggleMap(v, info))
    TOLVA_SCALE_FORM(InverseToggleScale, Identity(v))
    TOLVA_SCALE_FORM(InverseLinearScale, InverseLinear(v, info))
    TOLVA_SCALE_FORM(InverseToggleRangesScale, InverseToggleRanges(v, info))
    TOLVA_SCALE_FORM(InverseLinearRangesScale, InverseLinearRanges(v, info))
    TOLVA_SCALE_FORM(InverseLinearRangesScaleWithRounding, InverseLinearRangesWithRounding(v, info))
    TOLVA_SCALE_FORM(InverseFrqScale, InverseFrq(v))
    TOLVA_SCALE_FORM(InverseLogScale, InverseLog(v, info))
    return false;
}

#undef TOLVA_SCALE_FORM
#undef TOLVA_SCALE_INLINE

} // namespace ScaleFormula

// Whether a caller may compute the formulas inline and still round exactly
// like the library: not where the compiler may reassociate, assume finite
// values, or contract a product plus a sum into a fused multiply-add.
#if !defined(__FAST_MATH__) && !(defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__) && !defined(__FP_FAST_FMA)
#define TOLVA_INLINE_SCALES 1
#endif

TOLVA_END_NAMESPACE
