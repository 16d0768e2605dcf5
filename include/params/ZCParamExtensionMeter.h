#pragma once
// Meter extensions: a value fed from the processing with held extremes per
// reader, a peak, smoothing for the display and, for one class, a clip mark.
#include "params/ZCParamExtension.h"

#include <cstdint>

TOLVA_BEGIN_NAMESPACE

enum EMeterCallerRef : int32_t { eMeterCallerGUI = 0, eMeterCallerControlSurface = 1 };

struct TOLVA_API TolvaMeterInfo {
    int index = -1;
    int meterType = 5;
    int orientation = 0;
    bool hasClip = false;
    bool displayInControlSurface = false;
    int orderInControlSurface = 0;
};

class TOLVA_API ZCParamExtensionMeter : public ZCParamExtension {
public:
    // Values within this of a bound still count as inside the range (the
    // single-precision value of 1e-5).
    static constexpr double kLegalMargin = 9.999999747378752e-06;

    explicit ZCParamExtensionMeter(ZTResContainerType*& container);
    ZCParamExtensionMeter(const ZCParamExtensionMeter& other) = default;
    ~ZCParamExtensionMeter() override;

    void ReadFromXML(const XML::CXMLElement* element) override;
    XML::CXMLElement* WriteToXML(XML::CXMLElement* element) const override;
    ZCParamExtension* CreateCopy() const override;

    virtual TolvaMeterInfo GetMeterInfo() const;
    virtual void SetValue(double v);
    virtual double GetValue(EMeterCallerRef caller);
    virtual double GetStateValue() const { return m_Value; }
    virtual double GetSmoothValueNoReset() const { return m_SmoothedValue; }
    virtual void SetValueFromProcess(double v);
    virtual void SetPeakValue(double v);
    virtual bool IsLegalValue(double v) const;

    void FinishCreate();
    void ResetPeak();
    void ResetValue();
    double GetPeak() const { return m_Peak; }
    double GetLastPeakTimeMillis() const { return m_PeakTime; }
    double GetReadResetValue(bool native) const { return native ? m_ReadResetNative : m_ReadResetDSP; }
    bool IsReadWithReset() const { return m_ReadWithReset; }
    void SetAttackTimeMiliSec(double ms);
    void SetReleaseTimeMiliSec(double ms);
    void SetNeedsUpdate(bool on);
    bool GetNeedsUpdate() const { return m_NeedsUpdate; }
    void SetStatesReadOffset(int offset) { m_StatesReadOffset = offset; }
    int GetStatesReadOffset() const { return m_StatesReadOffset; }
    double GetMultiplier() const { return m_Multiplier; }
    void SetMultiplier(double multiplier) { m_Multiplier = multiplier; }
    double GetRangeMin() const { return m_RangeMin; }
    double GetRangeMax() const { return m_RangeMax; }
    double GetOrigin() const { return m_Origin; }
    double GetAttackCoefficient() const { return m_AttackCoef; }
    double GetReleaseCoefficient() const { return m_ReleaseCoef; }
    double GetHeldValue(EMeterCallerRef caller) const { return m_Held[caller == eMeterCallerGUI ? 0 : 1]; }

protected:
    virtual void Smooth(double& value, double attack, double release);
    // The held value or peak h after v for a meter whose extreme is the
    // maximum (or the minimum, or the farthest from the origin).
    virtual double Hold(double h, double v) const;

    int m_MeterType = 5;
    int m_Orientation = 0;
    bool m_DisplayInControlSurface = false;
    int m_OrderInControlSurface = 0;
    bool m_HasClip = false;
    double m_Value = 0.0;
    double m_Held[2] = {0.0, 0.0};
    bool m_ReadWithReset = false;
    double m_ReadResetNative = -1.0;
    double m_ReadResetDSP = 0.0;
    bool m_NeedsUpdate = true;
    int m_StatesReadOffset = -1;
    double m_Peak = 0.0;
    double m_PeakTime = 0.0;
    double m_Multiplier = 1.0;
    double m_RangeMin = 0.0;
    double m_RangeMax = 1.0;
    double m_Origin = 0.0;
    double m_SmoothedValue = 0.0;
    double m_LastSmoothingTime = 0.0;
    double m_AttackCoef = 0.0;
    double m_ReleaseCoef = 0.95;
};

class TOLVA_API ZCParamExtensionMeterWithClip : public ZCParamExtensionMeter {
public:
    explicit ZCParamExtensionMeterWithClip(ZTResContainerType*& container);
    ZCParamExtensionMeterWithClip(const ZCParamExtensionMeterWithClip& other) = default;
    ~ZCParamExtensionMeterWithClip() override;

    void ReadFromXML(const XML::CXMLElement* element) override;
    XML::CXMLElement* WriteToXML(XML::CXMLElement* element) const override;
    ZCParamExtension* CreateCopy() const override;
    void SetValue(double v) override;
    virtual void CheckForClipping(double v);

    bool GetClip() const { return m_ClipState == 1; }
    void ResetClip();
    bool IsValueOverClipLevel(double v) const { return v >= m_ClipLevel; }
    double GetClipLevel() const { return m_ClipLevel; }

protected:
    int m_ClipState = 0;
    double m_ClipLevel = 1.0;
};

class TOLVA_API ZCParamExtensionAttenuationMeter : public ZCParamExtensionMeter {
public:
    explicit ZCParamExtensionAttenuationMeter(ZTResContainerType*& container);
    ZCParamExtensionAttenuationMeter(const ZCParamExtensionAttenuationMeter& other) = default;
    ~ZCParamExtensionAttenuationMeter() override;

    ZCParamExtension* CreateCopy() const override;
    void SetPeakValue(double v) override;
    bool IsLegalValue(double v) const override;

protected:
    double Hold(double h, double v) const override;
};

class TOLVA_API ZCParamExtensionBoostAttenMeter : public ZCParamExtensionMeter {
public:
    explicit ZCParamExtensionBoostAttenMeter(ZTResContainerType*& container);
    ZCParamExtensionBoostAttenMeter(const ZCParamExtensionBoostAttenMeter& other) = default;
    ~ZCParamExtensionBoostAttenMeter() override;

    ZCParamExtension* CreateCopy() const override;
    void SetPeakValue(double v) override;
    bool IsLegalValue(double v) const override;

protected:
    double Hold(double h, double v) const override;
};

TOLVA_END_NAMESPACE
