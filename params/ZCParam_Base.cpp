#include "params/ZCParam_Base.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

TOLVA_BEGIN_NAMESPACE

namespace {

bool Is(const ZCFixedStringBase& text, const char* name)
{
    return text.compare(name) == 0;
}

bool Is(const char* text, const char* name)
{
    return text != nullptr && std::strcmp(text, name) == 0;
}

// A user scale function may answer NaN or infinity; such a value never
// becomes a state or real-world value.
double FiniteOr(double v, double fallback)
{
    return std::isfinite(v) ? v : fallback;
}

} // namespace

ZCParam_Base::ZCParam_Base()
{
    ResetMembers();
}

ZCParam_Base::ZCParam_Base(const ZCParam_Base& other)
{
    ResetMembers();
    copy_members(other);
}

ZCParam_Base& ZCParam_Base::operator=(const ZCParam_Base& other)
{
    if (this != &other)
        copy_members(other);
    return *this;
}

ZCParam_Base::~ZCParam_Base() = default;

void ZCParam_Base::ResetMembers()
{
    for (int s = 0; s < kNumSetups; ++s) {
        m_bDisabled[s] = 0;
        m_dState[s] = 0.0;
        m_dRealWorld[s] = 0.0;
    }
    m_dInitialState = 0.0;
    m_dInitialRealWorld = 0.0;
    m_dResetState = 0.0;
    m_dResetRealWorld = 0.0;
    m_ParamType = eParamTypeNotSet;
    m_Flags.ClearAll();
    m_ScaleInfo.Reset();
    m_ToUpdate = 0;
    SetScaleFunctions(nullptr, nullptr);
    m_nStatesNum = 1001;
    m_dStateStep = 1.0;
    m_bNeedToReset = false;
}

void ZCParam_Base::copy_members(const ZCParam_Base& other)
{
    if (this == &other)
        return;
    for (int s = 0; s < kNumSetups; ++s) {
        m_bDisabled[s] = other.m_bDisabled[s];
        m_dState[s] = other.m_dState[s];
        m_dRealWorld[s] = other.m_dRealWorld[s];
    }
    m_Name = other.m_Name;
    m_dInitialState = other.m_dInitialState;
    m_dInitialRealWorld = other.m_dInitialRealWorld;
    m_dResetState = other.m_dResetState;
    m_dResetRealWorld = other.m_dResetRealWorld;
    m_ParamType = other.m_ParamType;
    m_Flags = other.m_Flags;
    m_ScaleInfo = other.m_ScaleInfo;
    m_LabelString = other.m_LabelString;
    m_UnitsString = other.m_UnitsString;
    m_ValueString = other.m_ValueString;
    m_ToUpdate = other.m_ToUpdate;
    m_scale_type = other.m_scale_type;
    SetScaleFunctions(other.m_ScaleFunc, other.m_InverseScaleFunc);
    m_nStatesNum = other.m_nStatesNum;
    m_dStateStep = other.m_dStateStep;
    m_DisplayFunc = other.m_DisplayFunc;
    m_sDisplayFuncName = other.m_sDisplayFuncName;
    m_bNeedToReset = other.m_bNeedToReset;
    // The copied function must show this record's strings, not the other's.
    BindDisplayFunc();
}

void ZCParam_Base::CopySetup(EPluginSetup from, EPluginSetup to)
{
    if (!IsSetup(from) || !IsSetup(to))
        return;
    m_dState[to] = m_dState[from];
    m_dRealWorld[to] = m_dRealWorld[from];
    m_bDisabled[to] = m_bDisabled[from];
}

// ---- scale set-up ------------------------------------------------------

void ZCParam_Base::SetScale(double minimum, double maximum, double resolution, int numStates, double extra,
                            const char* scaleType, ZTScaleFunc scaleFunc, ZTScaleFunc inverseFunc,
                            std::vector<double> stateBreakPoints, std::vector<double> realWorldBreakPoints)
{
    m_nStatesNum = numStates;
    m_scale_type = scaleType;
    const ZCFixedString<127>& type = m_scale_type;

    if (Is(type, "linear")) {
        SetScaleLin(minimum, maximum, resolution);
    } else if (Is(type, "logarithmic")) {
        SetScaleLog(minimum, maximum, resolution);
    } else if (Is(type, "toggle")) {
        // The resolution carries the number of positions; only whole 16-bit
        // counts set the toggle up.
        if (resolution >= 0.0 && resolution <= 32767.0 && resolution == std::trunc(resolution))
            SetScaleToggle(static_cast<int>(resolution));
    } else if (Is(type, "linearRanges") || Is(type, "linearRangesWithRounding")) {
        m_ScaleInfo.m_dvRealWorld = std::move(realWorldBreakPoints);
        m_ScaleInfo.m_dvState = std::move(stateBreakPoints);
        SetScaleFunctions(LinearRangesScale,
                          Is(type, "linearRanges") ? InverseLinearRangesScale : InverseLinearRangesScaleWithRounding);
        m_ScaleInfo.SetResolution(resolution);
    } else if (Is(type, "toggleRanges") || Is(type, "toggleMap")) {
        const bool map = Is(type, "toggleMap");
        m_ScaleInfo.m_dvRealWorld = std::move(realWorldBreakPoints);
        if (map)
            m_ScaleInfo.m_dvState = std::move(stateBreakPoints);
        SetPositions(static_cast<int>(m_ScaleInfo.m_dvRealWorld.size()), map ? ToggleMapScale : ToggleRangesScale,
                     map ? InverseToggleMapScale : InverseToggleRangesScale);
    } else if (Is(type, "STDFreq")) {
        SetScaleFunctions(FrqScale, InverseFrqScale);
        m_ScaleInfo.SetResolution(resolution);
    } else {
        SetScaleGeneric(minimum, maximum, extra, resolution);
        SetScaleFunctions(scaleFunc ? scaleFunc : InverseToggleScale, inverseFunc ? inverseFunc : InverseToggleScale);
    }

    // One state (or none) has no distance to a neighbour: step 0, and every
    // state quantises to 0.
    if (m_ParamType == eParamTypeDiscrete)
        m_dStateStep = 1.0;
    else
        m_dStateStep = m_nStatesNum > 1 ? 1000.0 / (m_nStatesNum - 1) : 0.0;
}

void ZCParam_Base::SetContinuous(double offset, double slope, double resolution, ZTScaleFunc fine, ZTScaleFunc coarse,
                                 ZTScaleFunc inverseFunc, const char* scaleType)
{
    m_ParamType = eParamTypeContinuous;
    m_ScaleInfo.a = offset;
    m_ScaleInfo.b = slope;
    m_ScaleInfo.c = 0.0;
    m_ScaleInfo.SetResolution(resolution);
    // Resolutions above 1 round to whole multiples of the resolution.
    SetScaleFunctions(resolution <= 1.0 ? fine : coarse, inverseFunc);
    m_scale_type = scaleType;
}

void ZCParam_Base::SetScaleLin(double minimum, double maximum, double resolution)
{
    SetContinuous(minimum, (maximum - minimum) * 0.001, resolution, LinearScale, ExtendedResLinearScale,
                  InverseLinearScale, "linear");
}

void ZCParam_Base::SetScaleLog(double minimum, double maximum, double resolution)
{
    // A minimum <= 0 or a range of opposite signs has no factor per state:
    // store 0 so that the functions answer finite numbers.
    const double factor = std::pow(maximum / minimum, 0.001);
    const double slope = std::isfinite(factor) && factor > 0.0 && minimum > 0.0 ? factor : 0.0;
    SetContinuous(minimum, slope, resolution, LogScale, ExtendedResLogScale, InverseLogScale, "logarithmic");
}

void ZCParam_Base::SetPositions(int positions, ZTScaleFunc scaleFunc, ZTScaleFunc inverseFunc)
{
    m_nStatesNum = positions;
    m_ParamType = eParamTypeDiscrete;
    m_ScaleInfo.a = positions;
    m_ScaleInfo.b = 0.0;
    m_ScaleInfo.c = 0.0;
    m_ScaleInfo.SetResolution(1.0);
    SetScaleFunctions(scaleFunc, inverseFunc);
}

void ZCParam_Base::SetScaleFunctions(ZTScaleFunc scaleFunc, ZTScaleFunc inverseFunc)
{
    m_ScaleFunc = scaleFunc;
    m_InverseScaleFunc = inverseFunc;
}

void ZCParam_Base::SetScaleToggle(int positions)
{
    SetPositions(positions, ToggleScale, InverseToggleScale);
    m_scale_type = "toggle";
}

void ZCParam_Base::SetScaleGeneric(double offset, double slope, double extra, double resolution)
{
    m_ScaleInfo.a = offset;
    m_ScaleInfo.b = slope;
    m_ScaleInfo.c = extra;
    m_ScaleInfo.SetResolution(resolution);
    SetScaleFunctions(InverseToggleScale, InverseToggleScale);
}

int ZCParam_Base::SetScaleDefaults(double resetValue, const char* resetKind, double initialValue,
                                   const char* initialKind)
{
    // The state a value of a kind gives; false for an unknown kind or a value
    // that is not finite.
    auto stateOf = [this](double v, const char* kind, double& state) {
        if (!std::isfinite(v))
            return false;
        if (Is(kind, "double"))
            state = std::clamp(v, 0.0, 1.0) * 1000.0;
        else if (Is(kind, "state"))
            state = std::clamp(v, 0.0, 1000.0);
        else if (Is(kind, "RealWorld"))
            state = std::round(RealWorldToState(v));
        else if (Is(kind, "RealWorldExact"))
            state = RealWorldToState(v);
        else
            return false;
        return true;
    };
    // Clamp, map to the real world and derive the state back from it.
    auto settle = [this](const char* kind, double& state, double& realWorld) {
        state = std::clamp(FiniteOr(state, 0.0), 0.0, 1000.0);
        realWorld = StateToRealWorld(state);
        // 0 without a scale function; breakpoints outside the state range
        // still give a state inside it.
        state = std::clamp(FiniteOr(RealWorldToState(realWorld), 0.0), 0.0, 1000.0);
        if (!Is(kind, "RealWorldExact"))
            state = std::round(state);
    };

    stateOf(initialValue, initialKind, m_dInitialState);
    settle(initialKind, m_dInitialState, m_dInitialRealWorld);

    if (!stateOf(resetValue, resetKind, m_dResetState))
        m_dResetState = m_dInitialState;
    settle(resetKind, m_dResetState, m_dResetRealWorld);

    for (int s = 0; s < kNumSetups; ++s) {
        m_dState[s] = m_dInitialState;
        m_dRealWorld[s] = m_dInitialRealWorld;
    }
    return 0;
}

void ZCParam_Base::SetRealWorldInitialValue(double x)
{
    if (!std::isfinite(x))
        return;
    m_dInitialRealWorld = x;
    m_dInitialState = RealWorldToState(x);
}

void ZCParam_Base::SetRealWorldResetValue(double x)
{
    if (!std::isfinite(x))
        return;
    m_dResetRealWorld = x;
    m_dResetState = RealWorldToState(x);
}

void ZCParam_Base::GetScale(double& minimum, double& maximum, double& resolution, int& numStates, double& extra,
                            ZCFixedStringBase& scaleType, ZTScaleFunc& scaleFunc, ZTScaleFunc& inverseFunc,
                            std::vector<double>& stateBreakPoints, std::vector<double>& realWorldBreakPoints) const
{
    const ZCFixedString<127>& type = m_scale_type;
    scaleType = type;
    numStates = m_nStatesNum;
    if (Is(type, "linear")) {
        GetScaleLin(minimum, maximum, resolution);
    } else if (Is(type, "logarithmic")) {
        GetScaleLog(minimum, maximum, resolution);
    } else if (Is(type, "toggle") || Is(type, "toggleRanges") || Is(type, "toggleMap")) {
        minimum = 0.0;
        maximum = m_nStatesNum - 1;
        resolution = m_nStatesNum;
        if (!Is(type, "toggle"))
            realWorldBreakPoints = m_ScaleInfo.m_dvRealWorld;
        if (Is(type, "toggleMap"))
            stateBreakPoints = m_ScaleInfo.m_dvState;
    } else if (Is(type, "linearRanges") || Is(type, "linearRangesWithRounding")) {
        resolution = m_ScaleInfo.Quantize;
        stateBreakPoints = m_ScaleInfo.m_dvState;
        realWorldBreakPoints = m_ScaleInfo.m_dvRealWorld;
    } else {
        GetScaleGeneric(minimum, maximum, extra, resolution);
        stateBreakPoints = m_ScaleInfo.m_dvState;
        realWorldBreakPoints = m_ScaleInfo.m_dvRealWorld;
        scaleFunc = m_ScaleFunc;
        inverseFunc = m_InverseScaleFunc;
    }
}

void ZCParam_Base::GetScaleLin(double& minimum, double& maximum, double& resolution) const
{
    minimum = m_ScaleInfo.a;
    maximum = m_ScaleInfo.b / 0.001 + m_ScaleInfo.a;
    resolution = m_ScaleInfo.Quantize;
}

void ZCParam_Base::GetScaleLog(double& minimum, double& maximum, double& resolution) const
{
    minimum = m_ScaleInfo.a;
    maximum = m_ScaleInfo.a * std::pow(m_ScaleInfo.b, 1000.0);
    resolution = m_ScaleInfo.Quantize;
}

void ZCParam_Base::GetScaleGeneric(double& offset, double& slope, double& extra, double& resolution) const
{
    offset = m_ScaleInfo.a;
    slope = m_ScaleInfo.b;
    extra = m_ScaleInfo.c;
    resolution = m_ScaleInfo.Quantize;
}

// ---- conversions -------------------------------------------------------

double ZCParam_Base::QuantizeState(double state) const
{
    if (!std::isfinite(state) || !(m_dStateStep > 0.0) || !std::isfinite(m_dStateStep))
        return 0.0;
    return std::floor(state / m_dStateStep + 0.5) * m_dStateStep;
}

bool ZCParam_Base::DoesNewStateChangeRealWorld(EPluginSetup setup, double state) const
{
    // A state that is not finite is no state at all: it changes nothing.
    if (!IsSetup(setup) || !m_ScaleFunc || !std::isfinite(state))
        return false;
    if (RealWorldToState(m_dRealWorld[setup]) == state)
        return false;
    return StateToRealWorld(state) != m_dRealWorld[setup];
}

void ZCParam_Base::SetStateAndUpdate(double state, EPluginSetup setup)
{
    if (!IsSetup(setup) || !std::isfinite(state))
        return;
    m_dState[setup] = state;
    UpdateRealWorldFromState(setup);
    m_ToUpdate = 3;
}

void ZCParam_Base::SetRealWorldAndUpdate(double x, EPluginSetup setup)
{
    if (!IsSetup(setup) || !std::isfinite(x))
        return;
    m_dRealWorld[setup] = x;
    if (m_InverseScaleFunc)
        m_dState[setup] = FiniteOr(InverseOf(x), m_dState[setup]);
    m_ToUpdate = 3;
}

double ZCParam_Base::UpdateRealWorldFromState(EPluginSetup setup)
{
    if (!IsSetup(setup))
        return 0.0;
    // A real-world value that already lies on the state is kept exactly.
    if (RealWorldToState(m_dRealWorld[setup]) != m_dState[setup])
        m_dRealWorld[setup] = FiniteOr(StateToRealWorld(m_dState[setup]), 0.0);
    return m_dRealWorld[setup];
}

double ZCParam_Base::UpdateStateFromRealWorld(EPluginSetup setup)
{
    if (!IsSetup(setup))
        return 0.0;
    if (m_InverseScaleFunc)
        m_dState[setup] = FiniteOr(InverseOf(m_dRealWorld[setup]), m_dState[setup]);
    return m_dState[setup];
}

void ZCParam_Base::LimitRealWorld(double& x) const
{
    if (!m_ScaleFunc) {
        x = 0.0;
        return;
    }
    x = StateToRealWorld(std::clamp(FiniteOr(RealWorldToState(x), 0.0), 0.0, 1000.0));
}

bool ZCParam_Base::ValidateRealWorld(double x) const
{
    if (!std::isfinite(x))
        return false;
    double a, b;
    if (m_ParamType != eParamTypeDiscrete) {
        a = StateToRealWorld(0.0);
        b = StateToRealWorld(1000.0);
    } else if (Is(m_scale_type, "toggleMap")) {
        a = 0.0;
        b = m_nStatesNum - 1;
    } else {
        a = StateToRealWorld(0.0);
        b = StateToRealWorld(m_nStatesNum - 1);
    }
    return std::min(a, b) - 1e-06 <= x && x <= std::max(a, b) + 1e-06;
}

int ZCParam_Base::SanityTests() const
{
    if (!m_Flags.Test(eParamFlagPositiveTextEntryToNegative))
        return 0;
    if (m_ParamType == eParamTypeDiscrete)
        return -1;
    if (StateToRealWorld(0.0) > 0.0 || StateToRealWorld(1000.0) > 0.0)
        return -1;
    return 0;
}

double ZCParam_Base::GetState(EPluginSetup setup) const
{
    return IsSetup(setup) ? m_dState[setup] : 0.0;
}

double ZCParam_Base::GetRealWorld(EPluginSetup setup) const
{
    return IsSetup(setup) ? m_dRealWorld[setup] : 0.0;
}

int ZCParam_Base::GetDisabledMode(EPluginSetup setup) const
{
    return IsSetup(setup) ? m_bDisabled[setup] : 0;
}

// ---- value text --------------------------------------------------------

void ZCParam_Base::SetDisplayFunc(ZTDisplayFunc function)
{
    m_DisplayFunc = function ? std::move(function) : ZTDisplayFunc(DisplayNothing);
    BindDisplayFunc();
}

void ZCParam_Base::BindDisplayFunc()
{
    if (auto* strings = m_DisplayFunc.target<DisplayRealWorldString>())
        strings->Bind(&m_svDisplayNames);
}

void ZCParam_Base::CallDisplayFunc(double state, double realWorld, ZCFixedStringBase& text) const
{
    // Display strings always come from this record, even when the function
    // was assigned to the field directly with another record's binding.
    if (m_DisplayFunc.target<DisplayRealWorldString>()) {
        DisplayRealWorldString(this)(state, realWorld, text);
        return;
    }
    m_DisplayFunc(state, realWorld, text);
}

void ZCParam_Base::UpdateValueString(EPluginSetup setup)
{
    if (!m_DisplayFunc || !IsSetup(setup))
        return;
    if (!m_Flags.Test(eParamFlagKeepValueString))
        m_ValueString.clear();
    CallDisplayFunc(m_dState[setup], m_dRealWorld[setup], m_ValueString);
}

void ZCParam_Base::TranslateValueString(double state, ZCFixedStringBase& text) const
{
    if (!m_DisplayFunc)
        return;
    CallDisplayFunc(state, StateToRealWorld(state), text);
}

TOLVA_END_NAMESPACE
