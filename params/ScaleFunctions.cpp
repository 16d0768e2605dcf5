/*
 * Gives the scale formulas of ScaleFormula a plain function form that takes a pointer to the scale
 * description. The wrappers that need a description check the pointer first and answer 0 when it
 * is null, so the formulas themselves can take a reference. The description's own reset and
 * resolution setup are here as well.
 */
#include "params/ScaleFunctions.h"

#include <cmath>

TOLVA_BEGIN_NAMESPACE

void sSCALE_INFO::Reset()
{
    a = 0.0;
    b = 0.0;
    c = 0.0;
    // Quantize and OverQuantize are reciprocals, so both start at 1; a resolution of 1 set through
    // SetResolution gives the same pair.
    Quantize = 1.0;
    OverQuantize = 1.0;
    m_dvRealWorld.clear();
    m_dvState.clear();
}

void sSCALE_INFO::SetResolution(double resolution)
{
    Quantize = resolution;
    const double inv = 1.0 / resolution;
    // A resolution of 0.5 gives 2. A resolution of 0 makes the reciprocal infinite, and 0 is
    // stored in its place, so no infinity or NaN gets into OverQuantize.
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
    return info ? ScaleFormula::Log(state, *info) : 0.0;
}

double ExtendedResLogScale(double state, sSCALE_INFO* info)
{
    return info ? ScaleFormula::ExtendedResLog(state, *info) : 0.0;
}

double InverseLogScale(double x, sSCALE_INFO* info)
{
    return info ? ScaleFormula::InverseLog(x, *info) : 0.0;
}

double ToggleScale(double state, sSCALE_INFO* info)
{
    return info ? ScaleFormula::Toggle(state, *info) : 0.0;
}

// The description is not used, so a null one makes no difference here, whereas ToggleScale then
// returns 0.
double InverseToggleScale(double x, sSCALE_INFO*)
{
    return ScaleFormula::Identity(x);
}

double ToggleRangesScale(double state, sSCALE_INFO* info)
{
    return info ? ScaleFormula::ToggleRanges(state, *info) : 0.0;
}

double InverseToggleRangesScale(double x, sSCALE_INFO* info)
{
    return info ? ScaleFormula::InverseToggleRanges(x, *info) : 0.0;
}

double ToggleMapScale(double state, sSCALE_INFO* info)
{
    return info ? ScaleFormula::ToggleMap(state, *info) : 0.0;
}

double InverseToggleMapScale(double x, sSCALE_INFO* info)
{
    return info ? ScaleFormula::InverseToggleMap(x, *info) : 0.0;
}

double LinearRangesScale(double state, sSCALE_INFO* info)
{
    return info ? ScaleFormula::LinearRanges(state, *info) : 0.0;
}

double InverseLinearRangesScale(double x, sSCALE_INFO* info)
{
    return info ? ScaleFormula::InverseLinearRanges(x, *info) : 0.0;
}

double InverseLinearRangesScaleWithRounding(double x, sSCALE_INFO* info)
{
    // Without a description the unrounded answer is 0, which rounds to 0.
    return info ? ScaleFormula::InverseLinearRangesWithRounding(x, *info) : 0.0;
}

double FrqScale(double state, sSCALE_INFO* info)
{
    return info ? ScaleFormula::Frq(state, *info) : 0.0;
}

// Works from x alone and needs no description, although FrqScale in the other direction does.
double InverseFrqScale(double x, sSCALE_INFO*)
{
    return ScaleFormula::InverseFrq(x);
}

TOLVA_END_NAMESPACE
