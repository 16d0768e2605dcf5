// The shell's automation operations over its automation manager.
#include "algorithm/cALGORITHM.h"

TOLVA_BEGIN_NAMESPACE

void cALGORITHM::Touch(uint32_t index)
{
    if (m_Automation != nullptr)
        m_Automation->Touch(index);
}

void cALGORITHM::Release(uint32_t index)
{
    if (m_Automation != nullptr)
        m_Automation->Release(index);
}

// Goes through Touch for each index, so it does nothing without an automation manager.
// ReleaseAllParams covers the same range and undoes it.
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

// A missing manager and an index the manager does not know give the same error.
int32_t cALGORITHM::ControlLeadParamID(int32_t index, uint32_t& paramID)
{
    if (m_Automation == nullptr || !m_Automation->GetLeadParamID(index, paramID))
        return eOutOfRangeNumber;
    return eNoErr;
}

// The count and the error share one return value, so a caller must check for eControlOutOfRange
// before using it as a count.
int32_t cALGORITHM::GetNumRegisteredParamsForControl(int32_t index)
{
    if (m_Automation == nullptr)
        return eControlOutOfRange;
    return m_Automation->GetNumRegisteredParams(index);
}

// -1 stands for no manager here, whereas GetNumAutomationControllers answers 0, so a loop over the
// controllers simply does not run.
int32_t cALGORITHM::GetAutomationControlIndexByName(const char* name)
{
    return m_Automation != nullptr ? m_Automation->GetControlIndexByName(name) : -1;
}

int32_t cALGORITHM::GetNumAutomationControllers()
{
    return m_Automation != nullptr ? m_Automation->GetNumAutomationControllers() : 0;
}

ZCAutomationControl* cALGORITHM::GetAutomationControlByLeadParamID(uint32_t paramID)
{
    return m_Automation != nullptr ? m_Automation->GetAutomationControlByLeadParamID(paramID) : nullptr;
}

ZCAutomationControl* cALGORITHM::GetAutomationControlByName(const char* name)
{
    return m_Automation != nullptr ? m_Automation->GetAutomationControlByName(name) : nullptr;
}

ZCAutomationControl* cALGORITHM::GetAutomationControl(int32_t index)
{
    return m_Automation != nullptr ? m_Automation->GetAutomationControl(index) : nullptr;
}

int32_t cALGORITHM::MidiProcessInput(tlMIDI::TolvaMidiEvent& event)
{
    // Starts true, so a MidiProcessInputSelf that ignores the flag lets the event through.
    bool passOn = true;
    const int32_t result = MidiProcessInputSelf(event, passOn);
    // The manager sees the event only after the algorithm has had it, and only if that step
    // succeeded and left passOn set. Without a manager the event counts as handled.
    if (result == eNoErr && passOn)
        return m_Automation != nullptr ? m_Automation->MidiProcessControlChange(event) : eNoErr;
    return result;
}

TOLVA_END_NAMESPACE
