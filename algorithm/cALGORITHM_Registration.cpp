// The automation queries the shell answers itself, through its automation manager.
#include "algorithm/cALGORITHM.h"

#include <algorithm>
#include <cstring>

TOLVA_BEGIN_NAMESPACE

int32_t cALGORITHM::ControlStateFromRealWorldValue(int32_t index, double value, double& state)
{
    const ZCAutomationControl* control = m_AutomationManager.GetAutomationControl(index);
    if (control == nullptr)
        return eOutOfRangeNumber;
    const uint32_t lead = control->GetLeadParamID();
    if (!IsParamIndex(lead))
        return eIndexOutOfRange;
    state = RealWorldToState(lead, value);
    return eNoErr;
}

int32_t cALGORITHM::SetAutomatableControlStr(const char* text, int32_t index)
{
    const ZCAutomationControl* control = m_AutomationManager.GetAutomationControl(index);
    if (control == nullptr)
        return -1;
    const uint32_t lead = control->GetLeadParamID();
    if (!IsParamIndex(lead))
        return eIndexOutOfRange;
    SetParamValueString(lead, text);
    SetParamToUpdateFlag(lead, 3);
    return eNoErr;
}

int32_t cALGORITHM::GetControlNameOfLength(int32_t index, int32_t length, char* text)
{
    return m_AutomationManager.GetControlNameOfLength(index, length, text);
}

int32_t cALGORITHM::GetAutomationRefCon1(int32_t index)
{
    return m_AutomationManager.GetAutomationRefCon1(index);
}

int32_t cALGORITHM::GetAutomationRefCon2(int32_t index)
{
    return m_AutomationManager.GetAutomationRefCon2(index);
}

// Automation pass-throughs: the manager's operation of the same name answers.
int32_t cALGORITHM::ClearMidiControlsAttachment(Preset::CPresetInfo* preset)
{
    return m_AutomationManager.ClearMidiControlsAttachment(preset);
}
int32_t cALGORITHM::SyncronizeMidiGroup(bool on, int32_t group, int32_t first, int32_t second)
{
    return m_AutomationManager.SyncronizeMidiGroup(on, group, first, second);
}
int32_t cALGORITHM::SetControllerValue(int32_t index, double value)
{
    return m_AutomationManager.SetControllerValue(index, value);
}
int32_t cALGORITHM::GetControlAutomationInfo(ControllerAutomationInfoVer9* info)
{
    return m_AutomationManager.GetControlAutomationInfo(info);
}
int32_t cALGORITHM::TranslateController(int32_t index, double value, ZCFixedStringBase& text)
{
    return m_AutomationManager.TranslateController(index, value, text);
}
int32_t cALGORITHM::SetAutomationRefCons(int32_t index, int32_t first, int32_t second)
{
    return m_AutomationManager.SetAutomationRefCons(index, first, second);
}
int32_t cALGORITHM::ControlLedStateFromMap(int32_t index, int32_t value, int32_t& state)
{
    return m_AutomationManager.ControlLedStateFromMap(index, value, state);
}
int32_t cALGORITHM::GetMIDIEventControls(tlMIDI::TolvaMidiEvent& event, std::vector<uint32_t>& controls)
{
    return m_AutomationManager.GetMIDIEventControls(event, controls);
}
int32_t cALGORITHM::WriteDefaultPageTablesToXML(XML::CXMLElement* element)
{
    return m_AutomationManager.WriteDefaultPageTablesToXML(element);
}
int32_t cALGORITHM::WriteDefaultPageTablesDiscCtrlsToXML(XML::CXMLElement* element)
{
    return m_AutomationManager.WriteDefaultPageTablesDiscCtrlsToXML(element);
}

TOLVA_END_NAMESPACE
