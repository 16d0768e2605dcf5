#include "params/ZCParamExtensionMeter.h"

#include "ParamXMLValues.h"
#include "foundation/UMicroseconds.h"
#include "params/GainConversions.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>

TOLVA_BEGIN_NAMESPACE

namespace {

const char* const kOrientations[] = {"BottomLeft", "TopRight", "Center"};
const char* const kMeterTypes[] = {"Input", "Output", "CompLim_Gain", "ExpGate_Gain", "Analysis", "Other"};

template <std::size_t N> void ReadName(const XML::CXMLElement* element, const char* const (&names)[N], int& value)
{
    for (std::size_t i = 0; i < N; ++i)
        if (element->GetText() == names[i]) {
            value = int(i);
            return;
        }
}

template <std::size_t N> const char* NameOf(const char* const (&names)[N], int value)
{
    return value >= 0 && std::size_t(value) < N ? names[value] : "";
}

bool Is(const XML::CXMLElement* element, const char* name)
{
    return std::strcmp(element->GetNameText(), name) == 0;
}

// v and the reference lie on different sides of the origin.
bool Opposite(double v, double h, double origin)
{
    return (v > origin && origin > h) || (v < origin && origin < h);
}

double BoostAttenHold(double h, double v, double origin)
{
    if (Opposite(v, h, origin))
        return v;
    return v > origin ? std::max(h, v) : std::min(h, v);
}

} // namespace

ZCParamExtensionMeter::ZCParamExtensionMeter(ZTResContainerType*& container) : ZCParamExtension(container) {}

ZCParamExtensionMeter::~ZCParamExtensionMeter() = default;

ZCParamExtension* ZCParamExtensionMeter::CreateCopy() const
{
    return new (std::nothrow) ZCParamExtensionMeter(*this);
}

void ZCParamExtensionMeter::ReadFromXML(const XML::CXMLElement* element)
{
    if (element == nullptr)
        return;
    for (const XML::CXMLElement* part : *element) {
        if (Is(part, "Description")) {
            for (const XML::CXMLElement* item : *part) {
                if (Is(item, "Orientation")) {
                    ReadName(item, kOrientations, m_Orientation);
                } else if (Is(item, "MeterType")) {
                    ReadName(item, kMeterTypes, m_MeterType);
                } else if (Is(item, "DisplayInControlSurface")) {
                    m_DisplayInControlSurface = true;
                    if (const XML::CXMLElement* order = item->SubElement("OrderInControlSurface"))
                        ParamXML::ReadInt(order, m_OrderInControlSurface);
                }
            }
        } else if (Is(part, "Dsp")) {
            for (const XML::CXMLElement* item : *part) {
                if (Is(item, "ReadResetVal")) {
                    std::string type;
                    if (!item->GetAttrib("Type", type))
                        continue;
                    m_ReadWithReset = true;
                    if (type == "Native")
                        ParamXML::ReadDouble(item, m_ReadResetNative);
                    else if (type == "DSP")
                        ParamXML::ReadDouble(item, m_ReadResetDSP);
                } else if (Is(item, "StateOffset")) {
                    ParamXML::ReadInt(item, m_StatesReadOffset);
                } else if (Is(item, "Multiplier")) {
                    ParamXML::ReadDouble(item, m_Multiplier);
                }
            }
        } else if (Is(part, "Range")) {
            for (const XML::CXMLElement* item : *part) {
                if (Is(item, "Min"))
                    ParamXML::ReadDouble(item, m_RangeMin);
                else if (Is(item, "Max"))
                    ParamXML::ReadDouble(item, m_RangeMax);
                else if (Is(item, "Origin"))
                    ParamXML::ReadDouble(item, m_Origin);
            }
        } else if (Is(part, "Smoothing")) {
            for (const XML::CXMLElement* item : *part) {
                double ms = 0.0;
                if (Is(item, "AttackTimeCoeff")) {
                    ParamXML::ReadDouble(item, m_AttackCoef);
                } else if (Is(item, "ReleaseTimeCoeff")) {
                    ParamXML::ReadDouble(item, m_ReleaseCoef);
                } else if (Is(item, "AttackTimeMilisec")) {
                    ParamXML::ReadDouble(item, ms);
                    SetAttackTimeMiliSec(ms);
                } else if (Is(item, "ReleaseTimeMilisec")) {
                    ParamXML::ReadDouble(item, ms);
                    SetReleaseTimeMiliSec(ms);
                }
            }
        }
    }
}

XML::CXMLElement* ZCParamExtensionMeter::WriteToXML(XML::CXMLElement* element) const
{
    if (element == nullptr)
        return element;
    try {
        element->SetAttrib("Type", "Meter");
        XML::CXMLElement* description = ParamXML::AddText(element, "Description", "");
        ParamXML::AddText(description, "Orientation", NameOf(kOrientations, m_Orientation));
        ParamXML::AddText(description, "MeterType", NameOf(kMeterTypes, m_MeterType));
        if (m_DisplayInControlSurface) {
            XML::CXMLElement* display = ParamXML::AddText(description, "DisplayInControlSurface", "");
            ParamXML::AddInt(display, "OrderInControlSurface", m_OrderInControlSurface);
        }
        XML::CXMLElement* smoothing = ParamXML::AddText(element, "Smoothing", "");
        ParamXML::AddDouble(smoothing, "AttackTimeCoeff", m_AttackCoef);
        ParamXML::AddDouble(smoothing, "ReleaseTimeCoeff", m_ReleaseCoef);
        XML::CXMLElement* range = ParamXML::AddText(element, "Range", "");
        ParamXML::AddDouble(range, "Min", m_RangeMin);
        ParamXML::AddDouble(range, "Max", m_RangeMax);
        ParamXML::AddDouble(range, "Origin", m_Origin);
        XML::CXMLElement* dsp = ParamXML::AddText(element, "Dsp", "");
        ParamXML::AddDouble(dsp, "ReadResetVal", m_ReadResetNative)->SetAttrib("Type", "Native");
        ParamXML::AddDouble(dsp, "ReadResetVal", m_ReadResetDSP)->SetAttrib("Type", "DSP");
        ParamXML::AddDouble(dsp, "Multiplier", m_Multiplier);
    } catch (...) {
        // what was written stays; the rest is missing
    }
    return element;
}

TolvaMeterInfo ZCParamExtensionMeter::GetMeterInfo() const
{
    TolvaMeterInfo info;
    info.index = -1;
    info.meterType = m_MeterType;
    info.orientation = m_Orientation;
    info.hasClip = m_HasClip;
    info.displayInControlSurface = m_DisplayInControlSurface;
    info.orderInControlSurface = m_OrderInControlSurface;
    return info;
}

double ZCParamExtensionMeter::Hold(double h, double v) const
{
    return std::max(h, v);
}

void ZCParamExtensionMeter::SetValue(double v)
{
    if (v != m_Value)
        m_NeedsUpdate = true;
    m_Value = v;
    SetPeakValue(v);
    m_Held[0] = Hold(m_Held[0], v);
    if (m_DisplayInControlSurface)
        m_Held[1] = Hold(m_Held[1], v);
}

double ZCParamExtensionMeter::GetValue(EMeterCallerRef caller)
{
    if (caller != eMeterCallerGUI && caller != eMeterCallerControlSurface)
        return m_Value;
    double r = m_Held[caller];
    m_Held[caller] = m_Value;
    if (caller == eMeterCallerGUI)
        Smooth(r, m_AttackCoef, m_ReleaseCoef);
    return r;
}

void ZCParamExtensionMeter::SetValueFromProcess(double v)
{
    if (IsLegalValue(v))
        SetValue(v * m_Multiplier);
}

void ZCParamExtensionMeter::SetPeakValue(double v)
{
    if (v > m_Peak) {
        m_Peak = v;
        m_PeakTime = UMicroseconds().MilliSeconds();
    }
}

bool ZCParamExtensionMeter::IsLegalValue(double v) const
{
    return v >= m_RangeMin;
}

void ZCParamExtensionMeter::Smooth(double& value, double attack, double release)
{
    if (std::fabs(value - m_SmoothedValue) > 0.0001) {
        const double now = Utils::GetTickExact();
        const double coefficient = m_SmoothedValue > value ? release : attack;
        double dt = now - m_LastSmoothingTime;
        if (dt == 0.0)
            dt = 0.5;
        double factor = std::pow(coefficient, dt);
        if (!(factor > 0.0))
            factor = 0.0;
        m_LastSmoothingTime = now;
        value = value + (m_SmoothedValue - value) * factor;
    }
    m_SmoothedValue = value;
}

void ZCParamExtensionMeter::FinishCreate()
{
    m_Value = m_Held[0] = m_Held[1] = m_SmoothedValue = m_Peak = m_Origin;
}

void ZCParamExtensionMeter::ResetPeak()
{
    m_Peak = m_Origin;
    m_NeedsUpdate = true;
}

void ZCParamExtensionMeter::ResetValue()
{
    SetValue(m_Origin);
}

void ZCParamExtensionMeter::SetAttackTimeMiliSec(double ms)
{
    m_AttackCoef = msToDspCoef(ms, 60.0);
}

void ZCParamExtensionMeter::SetReleaseTimeMiliSec(double ms)
{
    m_ReleaseCoef = msToDspCoef(ms, 60.0);
}

void ZCParamExtensionMeter::SetNeedsUpdate(bool on)
{
    if (on)
        m_NeedsUpdate = true;
    else if (m_SmoothedValue == m_Held[0])
        m_NeedsUpdate = false;
}

ZCParamExtensionMeterWithClip::ZCParamExtensionMeterWithClip(ZTResContainerType*& container)
    : ZCParamExtensionMeter(container)
{
    m_HasClip = true;
}

ZCParamExtensionMeterWithClip::~ZCParamExtensionMeterWithClip() = default;

ZCParamExtension* ZCParamExtensionMeterWithClip::CreateCopy() const
{
    return new (std::nothrow) ZCParamExtensionMeterWithClip(*this);
}

void ZCParamExtensionMeterWithClip::ReadFromXML(const XML::CXMLElement* element)
{
    ZCParamExtensionMeter::ReadFromXML(element);
    if (element == nullptr)
        return;
    for (const XML::CXMLElement* part : *element)
        if (Is(part, "Clip"))
            if (const XML::CXMLElement* level = part->SubElement("ClipLevel"))
                ParamXML::ReadDouble(level, m_ClipLevel);
}

XML::CXMLElement* ZCParamExtensionMeterWithClip::WriteToXML(XML::CXMLElement* element) const
{
    ZCParamExtensionMeter::WriteToXML(element);
    if (element == nullptr)
        return element;
    try {
        element->SetAttrib("Type", "MeterWithClip");
        XML::CXMLElement* clip = ParamXML::AddText(element, "Clip", "");
        ParamXML::AddDouble(clip, "ClipLevel", m_ClipLevel);
    } catch (...) {
        // what was written stays
    }
    return element;
}

void ZCParamExtensionMeterWithClip::SetValue(double v)
{
    ZCParamExtensionMeter::SetValue(v);
    CheckForClipping(m_Value);
}

void ZCParamExtensionMeterWithClip::CheckForClipping(double v)
{
    if (m_ClipState != 1 && v >= m_ClipLevel) {
        m_ClipState = 1;
        m_NeedsUpdate = true;
    }
}

void ZCParamExtensionMeterWithClip::ResetClip()
{
    m_ClipState = 0;
    const double lowered = m_ClipLevel * 0.999;
    if (m_DisplayInControlSurface)
        for (double& held : m_Held)
            if (held >= m_ClipLevel)
                held = lowered;
    m_NeedsUpdate = true;
    if (m_Value >= m_ClipLevel)
        m_Value = lowered;
}

ZCParamExtensionAttenuationMeter::ZCParamExtensionAttenuationMeter(ZTResContainerType*& container)
    : ZCParamExtensionMeter(container)
{
    m_Orientation = 1;
    m_ReadResetNative = 2.0;
    m_ReadResetDSP = 1.0;
    m_Origin = m_RangeMax;
    m_ReleaseCoef = 0.0;
}

ZCParamExtensionAttenuationMeter::~ZCParamExtensionAttenuationMeter() = default;

ZCParamExtension* ZCParamExtensionAttenuationMeter::CreateCopy() const
{
    return new (std::nothrow) ZCParamExtensionAttenuationMeter(*this);
}

void ZCParamExtensionAttenuationMeter::SetPeakValue(double v)
{
    m_Peak = std::min(m_Peak, v);
}

bool ZCParamExtensionAttenuationMeter::IsLegalValue(double v) const
{
    return v <= m_RangeMax + kLegalMargin;
}

double ZCParamExtensionAttenuationMeter::Hold(double h, double v) const
{
    return std::min(h, v);
}

ZCParamExtensionBoostAttenMeter::ZCParamExtensionBoostAttenMeter(ZTResContainerType*& container)
    : ZCParamExtensionMeter(container)
{
    m_Orientation = 2;
    m_ReadResetNative = 0.0;
    m_ReadResetDSP = 1.0;
    m_Peak = 1.0;
    m_RangeMin = -1.0;
    m_Origin = 0.0;
    m_ReleaseCoef = 0.0;
}

ZCParamExtensionBoostAttenMeter::~ZCParamExtensionBoostAttenMeter() = default;

ZCParamExtension* ZCParamExtensionBoostAttenMeter::CreateCopy() const
{
    return new (std::nothrow) ZCParamExtensionBoostAttenMeter(*this);
}

void ZCParamExtensionBoostAttenMeter::SetPeakValue(double v)
{
    m_Peak = BoostAttenHold(m_Peak, v, m_Origin);
}

bool ZCParamExtensionBoostAttenMeter::IsLegalValue(double v) const
{
    return m_RangeMin - kLegalMargin <= v && v <= m_RangeMax + kLegalMargin;
}

double ZCParamExtensionBoostAttenMeter::Hold(double h, double v) const
{
    return BoostAttenHold(h, v, m_Origin);
}

TOLVA_END_NAMESPACE
