#pragma once
// Scale functions: the conversions between a parameter's state (0..1000) and
// its real-world value, each driven by one scale description.
#include "foundation/TolvaNamespace.h"

#include <cmath>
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

// The linear formulas, inline: the exported functions above are these, and a
// parameter's conversions compute some of them without a call.
namespace ScaleFormula {

inline double FiniteOrZero(double v)
{
    return std::isfinite(v) ? v : 0.0;
}

// a = floor(v); a + whole steps of the resolution for the fraction. A
// resolution without a usable inverse (0, negative, not finite) is no rounding.
inline double RoundToResolution(double v, const sSCALE_INFO& info)
{
    const double res = info.Quantize;
    const double inv = info.OverQuantize;
    if (!(res > 0.0) || !(inv > 0.0) || !std::isfinite(res) || !std::isfinite(inv))
        return v;
    const double a = std::floor(v);
    return a + std::floor((v - a) * inv + 0.5) * res;
}

// No test of the input: a value that is not finite stays so through the
// formula and the final test answers 0.
inline double Linear(double state, const sSCALE_INFO& info)
{
    return FiniteOrZero(RoundToResolution(info.b * state + info.a, info));
}

inline double ExtendedResLinear(double state, const sSCALE_INFO& info)
{
    return FiniteOrZero(std::floor((info.b * state + info.a) * info.OverQuantize + 0.5) * info.Quantize);
}

inline double InverseLinear(double x, const sSCALE_INFO& info)
{
    return info.b == 0.0 ? 0.0 : FiniteOrZero((x - info.a) / info.b);
}

} // namespace ScaleFormula

// Whether a caller may compute the formulas inline and still round exactly
// like the library: not where the compiler may reassociate, assume finite
// values, or (for a product plus a sum) contract into a fused multiply-add.
#if !defined(__FAST_MATH__) && !(defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__)
#define TOLVA_INLINE_INVERSE_SCALES 1
#if !defined(__FP_FAST_FMA)
#define TOLVA_INLINE_LINEAR_SCALES 1
#endif
#endif

TOLVA_END_NAMESPACE
