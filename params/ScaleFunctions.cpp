#include "params/ScaleFunctions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

TOLVA_BEGIN_NAMESPACE

namespace {

using ScaleFormula::FiniteOrZero;

inline double RoundToResolution(double v, const sSCALE_INFO* info)
{
    return ScaleFormula::RoundToResolution(v, *info);
}

// trunc(state) as a 32-bit unsigned number, wrapping like the integer cast of
// the processing side (-1 becomes 0xFFFFFFFF) instead of being undefined.
inline uint32_t TruncToUnsigned(double state)
{
    const double t = std::trunc(state);
    if (!(std::fabs(t) < 9.2e18))
        return 0;
    return static_cast<uint32_t>(static_cast<int64_t>(t));
}

// The value beside the first key equal to the given one; 0 when none is.
double LookUpPair(const std::vector<double>& keys, const std::vector<double>& values, double key)
{
    const size_t n = std::min(keys.size(), values.size());
    for (size_t i = 0; i < n; ++i) {
        if (keys[i] == key)
            return FiniteOrZero(values[i]);
    }
    return 0.0;
}

// Both breakpoint lists present and of one length.
inline bool HasRanges(const sSCALE_INFO* info)
{
    return info && !info->m_dvState.empty() && info->m_dvState.size() == info->m_dvRealWorld.size();
}

// values[i] when keys[i] is the key itself, else the straight line from the
// previous breakpoint pair to pair i.
inline double Interpolate(const std::vector<double>& keys, const std::vector<double>& values, size_t i, double key)
{
    if (keys[i] == key || i == 0)
        return values[i];
    return values[i - 1] + (values[i] - values[i - 1]) * (key - keys[i - 1]) / (keys[i] - keys[i - 1]);
}

} // namespace

void sSCALE_INFO::Reset()
{
    a = 0.0;
    b = 0.0;
    c = 0.0;
    Quantize = 1.0;
    OverQuantize = 1.0;
    m_dvRealWorld.clear();
    m_dvState.clear();
}

void sSCALE_INFO::SetResolution(double resolution)
{
    Quantize = resolution;
    const double inv = 1.0 / resolution;
    OverQuantize = std::isfinite(inv) ? inv : 0.0;
}

double LinearScale(double state, sSCALE_INFO* info)
{
    return info ? ScaleFormula::Linear(state, *info) : 0.0;
}

double ExtendedResLinearScale(double state, sSCALE_INFO* info)
{
    return info ? ScaleFormula::ExtendedResLinear(state, *info) : 0.0;
}

double InverseLinearScale(double x, sSCALE_INFO* info)
{
    return info ? ScaleFormula::InverseLinear(x, *info) : 0.0;
}

double LogScale(double state, sSCALE_INFO* info)
{
    if (!info || !std::isfinite(state))
        return 0.0;
    return FiniteOrZero(RoundToResolution(info->a * std::pow(info->b, state), info));
}

double ExtendedResLogScale(double state, sSCALE_INFO* info)
{
    if (!info || !std::isfinite(state))
        return 0.0;
    return FiniteOrZero(std::floor(std::pow(info->b, state) * info->a * info->OverQuantize + 0.5) * info->Quantize);
}

double InverseLogScale(double x, sSCALE_INFO* info)
{
    // A minimum or factor <= 0 has no logarithm; a factor of 1 divides by 0.
    if (!info || !std::isfinite(x) || x <= 0.0 || !(info->a > 0.0) || !(info->b > 0.0) || info->b == 1.0)
        return 0.0;
    return FiniteOrZero(std::log(x / info->a) / std::log(info->b));
}

double ToggleScale(double state, sSCALE_INFO* info)
{
    if (!info || !std::isfinite(state))
        return 0.0;
    const double positions = std::trunc(info->a);
    if (positions == 0.0 || !std::isfinite(positions))
        return 0.0;
    // fmod keeps the dividend's sign, like the integer remainder.
    return FiniteOrZero(std::fmod(std::trunc(state), positions));
}

double InverseToggleScale(double x, sSCALE_INFO*)
{
    return FiniteOrZero(x);
}

double ToggleRangesScale(double state, sSCALE_INFO* info)
{
    if (!info || !std::isfinite(state) || info->m_dvRealWorld.empty())
        return 0.0;
    const auto& rw = info->m_dvRealWorld;
    return FiniteOrZero(rw[TruncToUnsigned(state) % rw.size()]);
}

double InverseToggleRangesScale(double x, sSCALE_INFO* info)
{
    if (!info || !std::isfinite(x) || info->m_dvRealWorld.empty())
        return 0.0;
    const auto& rw = info->m_dvRealWorld;
    const size_t n = rw.size();
    if (x >= rw[n - 1])
        return static_cast<double>(n - 1);
    for (size_t i = 0; i + 1 < n; ++i) {
        if (rw[i + 1] > x)
            return (rw[i + 1] - rw[i]) * 0.5 > x - rw[i] ? static_cast<double>(i) : static_cast<double>(i + 1);
    }
    return 0.0;
}

double ToggleMapScale(double state, sSCALE_INFO* info)
{
    return info ? LookUpPair(info->m_dvState, info->m_dvRealWorld, state) : 0.0;
}

double InverseToggleMapScale(double x, sSCALE_INFO* info)
{
    return info ? LookUpPair(info->m_dvRealWorld, info->m_dvState, x) : 0.0;
}

double LinearRangesScale(double state, sSCALE_INFO* info)
{
    if (!HasRanges(info) || !std::isfinite(state))
        return 0.0;
    const auto& S = info->m_dvState;
    const size_t n = S.size();
    const double c = std::min(S[n - 1], std::max(state, S[0]));
    double v = 0.0;
    for (size_t i = 0; i < n; ++i) {
        if (c <= S[i]) {
            v = Interpolate(S, info->m_dvRealWorld, i, c);
            break;
        }
    }
    return FiniteOrZero(RoundToResolution(v, info));
}

double InverseLinearRangesScale(double x, sSCALE_INFO* info)
{
    if (!HasRanges(info))
        return 0.0;
    const auto& R = info->m_dvRealWorld;
    const size_t n = R.size();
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
    return FiniteOrZero(Interpolate(R, info->m_dvState, i, x));
}

double InverseLinearRangesScaleWithRounding(double x, sSCALE_INFO* info)
{
    return std::floor(InverseLinearRangesScale(x, info) + 0.5);
}

double FrqScale(double state, sSCALE_INFO* info)
{
    if (!info || !std::isfinite(state))
        return 0.0;
    const double u = (state * 0.001 - 0.25) * 2.0;
    const double e = (std::max(u, 1.0) - 1.0) * 0.4306765580733929 * 2.0 + std::clamp(u, 0.0, 1.0) +
                     std::min(u, 0.0) * 0.715338279036696 * 2.0;
    return FiniteOrZero(RoundToResolution(std::pow(25.0, e) * 200.0, info));
}

double InverseFrqScale(double x, sSCALE_INFO*)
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

TOLVA_END_NAMESPACE
