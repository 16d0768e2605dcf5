// The shell's automation operations over its automation manager.
#include "algorithm/cALGORITHM.h"

TOLVA_BEGIN_NAMESPACE

void cALGORITHM::Touch(uint32_t index)
{
    m_AutomationManager.Touch(index);
}

void cALGORITHM::Release(uint32_t index)
{
    m_AutomationManager.Release(index);
}

void cALGORITHM::TouchAllPararms()
{
    for (uint32_t i = 0; i < GetNumParams(); ++i)
        Touch(i);
}

void cALGORITHM::ReleaseAllParams()
{
    for (uint32_t i = 0; i < GetNumParams(); ++i)
        Release(i);
}

int32_t cALGORITHM::ControlLeadParamID(int32_t index, uint32_t& paramID)
{
    if (index < 0 || index >= m_AutomationManager.GetNumAutomationControllers())
        return eOutOfRangeNumber;
    paramID = m_AutomationManager.GetAutomationControl(index)->GetLeadParamID();
    return eNoErr;
}

int32_t cALGORITHM::GetNumRegisteredParamsForControl(int32_t index)
{
    const ZCAutomationControl* control = m_AutomationManager.GetAutomationControl(index);
    if (control == nullptr)
        return eControlOutOfRange;
    return static_cast<int32_t>(control->GetParamDataVec().size());
}

int32_t cALGORITHM::GetAutomationControlIndexByName(const char* name)
{
    return m_AutomationManager.GetControlIndexByName(name);
}

int32_t cALGORITHM::GetNumAutomationControllers()
{
    return m_AutomationManager.GetNumAutomationControllers();
}

ZCAutomationControl* cALGORITHM::GetAutomationControlByLeadParamID(uint32_t paramID)
{
    return m_AutomationManager.GetAutomationControlByLeadParamID(paramID);
}

ZCAutomationControl* cALGORITHM::GetAutomationControlByName(const char* name)
{
    return m_AutomationManager.GetAutomationControlByName(name);
}

ZCAutomationControl* cALGORITHM::GetAutomationControl(int32_t index)
{
    return m_AutomationManager.GetAutomationControl(index);
}

int32_t cALGORITHM::MidiProcessInput(tlMIDI::TolvaMidiEvent& event)
{
    bool passOn = true;
    const int32_t result = MidiProcessInputSelf(event, passOn);
    if (result == eNoErr && passOn)
        return m_AutomationManager.MidiProcessControlChange(event);
    return result;
}

TOLVA_END_NAMESPACE
