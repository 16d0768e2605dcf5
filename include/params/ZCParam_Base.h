#pragma once
// The value model of one parameter: per setup a state on 0..1000 and the
// real-world value it maps to through the parameter's scale, the scale set-up,
// initial and reset values, flags and the value text.
#include "foundation/EPluginSetup.h"
#include "foundation/TBitVector.h"
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "params/DisplayFunctions.h"
#include "params/ScaleFunctions.h"

#include <cstdint>
#include <vector>

TOLVA_BEGIN_NAMESPACE

// 0 is discrete (whole states, step 1); every other value is continuous.
enum EParamType : int32_t { eParamTypeNotSet = -1, eParamTypeDiscrete = 0, eParamTypeContinuous = 1 };

// Bit numbers of the parameter flag word.
enum EParamFlagBit : unsigned {
    eParamFlagNoDisplay = 1,
    eParamFlagDisplayOnlyParam = 2,
    eParamFlagDontUpdateWhileDrag = 3,
    eParamFlagAlwaysUpdate = 4,
    eParamFlagDontSaveToPreset = 5,
    eParamFlagDontReadFromPreset = 6,
    eParamFlagPositiveTextEntryToNegative = 7,
    eParamFlagKeepValueString = 8,
    eParamFlagConstantDisabled = 9,
    eParamFlagAvoidValidation = 10,
    eParamFlagUnused = 11,
    eParamFlagNotCyclic = 12,
    eParamFlagCyclicContinious = 13,
    eParamFlagLab = 14,
    eParamFlagLoadFilter = 15,
    eParamFlagDontRecordUndo = 16,
    eParamFlagLoadFromHostOnly = 17,
};

class TOLVA_API ZCParam_Base {
public:
    static constexpr double kNoMouseAcceleration = -1.0;
    static constexpr int kNumSetups = 2;

    ZCParam_Base();
    ZCParam_Base(const ZCParam_Base& other);
    ZCParam_Base& operator=(const ZCParam_Base& other);
    ~ZCParam_Base();

    void ResetMembers();
    // Every field except the display strings, which keep what this record held.
    void copy_members(const ZCParam_Base& other);
    void CopySetup(EPluginSetup from, EPluginSetup to);

    // Scale set-up.
    void SetScale(double minimum, double maximum, double resolution, int numStates, double extra, const char* scaleType,
                  ZTScaleFunc scaleFunc, ZTScaleFunc inverseFunc, std::vector<double> stateBreakPoints,
                  std::vector<double> realWorldBreakPoints);
    void SetScaleLin(double minimum, double maximum, double resolution);
    void SetScaleLog(double minimum, double maximum, double resolution);
    void SetScaleToggle(int positions);
    void SetScaleGeneric(double offset, double slope, double extra, double resolution);
    int SetScaleDefaults(double resetValue, const char* resetKind, double initialValue, const char* initialKind);
    void SetRealWorldInitialValue(double x);
    void SetRealWorldResetValue(double x);

    void GetScale(double& minimum, double& maximum, double& resolution, int& numStates, double& extra,
                  ZCFixedStringBase& scaleType, ZTScaleFunc& scaleFunc, ZTScaleFunc& inverseFunc,
                  std::vector<double>& stateBreakPoints, std::vector<double>& realWorldBreakPoints) const;
    void GetScaleLin(double& minimum, double& maximum, double& resolution) const;
    void GetScaleLog(double& minimum, double& maximum, double& resolution) const;
    void GetScaleGeneric(double& offset, double& slope, double& extra, double& resolution) const;
    int GetScaleToggle() const { return m_nStatesNum; }
    int GetNumStates() const { return m_nStatesNum; }
    const ZCFixedString<127>& GetScaleType() const { return m_scale_type; }
    double GetStateStep() const { return m_dStateStep; }
    EParamType GetType() const { return m_ParamType; }
    const sSCALE_INFO& GetScaleInfo() const { return m_ScaleInfo; }

    // Conversions; none clamps or quantises unless its name says so.
    // Inline: they run on every drag and automation value. While a function
    // pointer holds one of the library's scale functions, its own form is
    // computed here (ScaleFormula); any other function is called. The
    // library's scale functions never change the description they are
    // handed.
    __attribute__((always_inline)) double StateToRealWorld(double state) const
    {
#ifdef TOLVA_INLINE_SCALES
        double x;
        if (ScaleFormula::Forward(m_ScaleFunc, state, m_ScaleInfo, x))
            return x;
#endif
        return m_ScaleFunc ? m_ScaleFunc(state, const_cast<sSCALE_INFO*>(&m_ScaleInfo)) : 0.0;
    }
    __attribute__((always_inline)) double RealWorldToState(double x) const
    {
        if (__builtin_expect(!m_ScaleFunc, 0))
            return 0.0;
        return InverseOf(x);
    }
    double QuantizeState(double state) const;
    bool DoesNewStateChangeRealWorld(EPluginSetup setup, double state) const;
    void SetStateAndUpdate(double state, EPluginSetup setup);
    void SetRealWorldAndUpdate(double x, EPluginSetup setup);
    double UpdateRealWorldFromState(EPluginSetup setup);
    double UpdateStateFromRealWorld(EPluginSetup setup);
    void LimitRealWorld(double& x) const;
    bool ValidateRealWorld(double x) const;
    int SanityTests() const;

    // Per-setup values of setup A or B. Any other setup (the active one, -1,
    // included) is resolved by the algorithm first; here it reads 0 and
    // writes nothing.
    double GetState(EPluginSetup setup) const;
    double GetRealWorld(EPluginSetup setup) const;
    int GetDisabledMode(EPluginSetup setup) const;

    // Texts (cut at 127 characters).
    void GetLabelString(ZCFixedStringBase& text) const
    {
        text = m_LabelString;
    }
    void SetLabelString(const ZCFixedStringBase& text)
    {
        m_LabelString = text;
    }
    void GetUnitsString(ZCFixedStringBase& text) const
    {
        text = m_UnitsString;
    }
    void SetUnitsString(const ZCFixedStringBase& text)
    {
        m_UnitsString = text;
    }
    void GetValueString(ZCFixedStringBase& text) const
    {
        text = m_ValueString;
    }
    void SetValueString(const ZCFixedStringBase& text)
    {
        m_ValueString = text;
    }
    void SetValueString(const char* text)
    {
        m_ValueString = text;
    }
    const ZCFixedString<127>& GetStringValue() const
    {
        return m_ValueString;
    }

    void SetDisplayFunc(ZTDisplayFunc function);
    void UpdateValueString(EPluginSetup setup);
    void TranslateValueString(double state, ZCFixedStringBase& text) const;

    unsigned int GetFlags() const
    {
        return m_Flags.Value();
    }
    void SetFlags(unsigned int flags)
    {
        m_Flags = flags;
    }
    bool IsNeedToReset() const
    {
        return m_bNeedToReset;
    }
    void SetNeedToReset(bool on)
    {
        m_bNeedToReset = on;
    }

    // The record's fields, in the order of the record.
    int m_bDisabled[kNumSetups];
    ZCFixedString<127> m_Name;
    double m_dState[kNumSetups];
    double m_dRealWorld[kNumSetups];
    double m_dInitialState;
    double m_dInitialRealWorld;
    double m_dResetState;
    double m_dResetRealWorld;
    EParamType m_ParamType;
    TBitVector<unsigned int> m_Flags;
    sSCALE_INFO m_ScaleInfo;
    ZCFixedString<127> m_LabelString;
    ZCFixedString<127> m_UnitsString;
    ZCFixedString<127> m_ValueString;
    int m_ToUpdate; // 3 after an "AndUpdate" setter; the display pass clears it
    ZCFixedString<127> m_scale_type;
    ZTScaleFunc m_ScaleFunc;
    ZTScaleFunc m_InverseScaleFunc;
    int m_nStatesNum;
    double m_dStateStep;
    ZTDisplayFunc m_DisplayFunc;
    ZCFixedString<127> m_sDisplayFuncName;
    std::vector<ZCFixedString<127>> m_svDisplayNames;
    bool m_bNeedToReset;

private:
    static bool IsSetup(EPluginSetup setup)
    {
        return setup >= 0 && setup < kNumSetups;
    }
    void SetScaleFunctions(ZTScaleFunc scaleFunc, ZTScaleFunc inverseFunc);
    // The inverse function of x; 0 without one.
    __attribute__((always_inline)) double InverseOf(double x) const
    {
#ifdef TOLVA_INLINE_SCALES
        double state;
        if (ScaleFormula::Inverse(m_InverseScaleFunc, x, m_ScaleInfo, state))
            return state;
#endif
        return m_InverseScaleFunc ? m_InverseScaleFunc(x, const_cast<sSCALE_INFO*>(&m_ScaleInfo)) : 0.0;
    }
    void SetContinuous(double offset, double slope, double resolution, ZTScaleFunc fine, ZTScaleFunc coarse,
                       ZTScaleFunc inverseFunc, const char* scaleType);
    // A discrete scale of that many positions with the given functions.
    void SetPositions(int positions, ZTScaleFunc scaleFunc, ZTScaleFunc inverseFunc);
    // Points a DisplayRealWorldString at this record's own strings.
    void BindDisplayFunc();
    void CallDisplayFunc(double state, double realWorld, ZCFixedStringBase& text) const;
};

TOLVA_END_NAMESPACE
