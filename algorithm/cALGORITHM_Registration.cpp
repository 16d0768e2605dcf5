// The automation queries the shell answers itself, through its automation manager.
#include "algorithm/cALGORITHM.h"

#include <algorithm>
#include <cstring>

TOLVA_BEGIN_NAMESPACE

namespace {
// The manager's answer for an automation index it does not hold.
constexpr int32_t kNoAutomationControl = -5016;
} // namespace

int32_t cALGORITHM::ControlStateFromRealWorldValue(int32_t index, double value, double& state)
{
    uint32_t lead = 0;
    if (m_Automation == nullptr || !m_Automation->GetLeadParamID(index, lead))
        return eOutOfRangeNumber;
    if (!IsParamIndex(lead))
        return eIndexOutOfRange;
    state = RealWorldToState(lead, value);
    return eNoErr;
}

int32_t cALGORITHM::SetAutomatableControlStr(const char* text, int32_t index)
{
    uint32_t lead = 0;
    if (m_Automation == nullptr || !m_Automation->GetLeadParamID(index, lead))
        return -1;
    if (!IsParamIndex(lead))
        return eIndexOutOfRange;
    SetParamValueString(lead, text);
    SetParamToUpdateFlag(lead, 3);
    return eNoErr;
}

int32_t cALGORITHM::GetControlNameOfLength(int32_t index, int32_t length, char* text)
{
    return m_Automation != nullptr ? m_Automation->GetControlNameOfLength(index, length, text) : eNoErr;
}

int32_t cALGORITHM::GetAutomationRefCon1(int32_t index)
{
    return m_Automation != nullptr ? m_Automation->GetAutomationRefCon1(index) : 0;
}

int32_t cALGORITHM::GetAutomationRefCon2(int32_t index)
{
    return m_Automation != nullptr ? m_Automation->GetAutomationRefCon2(index) : 0;
}

// Automation pass-throughs: the manager's operation of the same name answers;
// without a manager, its answer for a control it does not hold.
int32_t cALGORITHM::ClearMidiControlsAttachment(Preset::CPresetInfo* preset)
{
    return m_Automation != nullptr ? m_Automation->ClearMidiControlsAttachment(preset) : eNoErr;
}
int32_t cALGORITHM::SyncronizeMidiGroup(bool on, int32_t group, int32_t first, int32_t second)
{
    return m_Automation != nullptr ? m_Automation->SyncronizeMidiGroup(on, group, first, second) : eNoErr;
}
int32_t cALGORITHM::SetControllerValue(int32_t index, double value)
{
    return m_Automation != nullptr ? m_Automation->SetControllerValue(index, value) : kNoAutomationControl;
}
int32_t cALGORITHM::GetControlAutomationInfo(ControllerAutomationInfoVer9* info)
{
    if (m_Automation == nullptr)
        return info == nullptr ? eMemNullPointer : kNoAutomationControl;
    return m_Automation->GetControlAutomationInfo(info);
}
int32_t cALGORITHM::TranslateController(int32_t index, double value, ZCFixedStringBase& text)
{
    return m_Automation != nullptr ? m_Automation->TranslateController(index, value, text) : kNoAutomationControl;
}
int32_t cALGORITHM::SetAutomationRefCons(int32_t index, int32_t first, int32_t second)
{
    return m_Automation != nullptr ? m_Automation->SetAutomationRefCons(index, first, second) : kNoAutomationControl;
}
int32_t cALGORITHM::ControlLedStateFromMap(int32_t index, int32_t value, int32_t& state)
{
    return m_Automation != nullptr ? m_Automation->ControlLedStateFromMap(index, value, state) : eOutOfRangeNumber;
}
int32_t cALGORITHM::GetMIDIEventControls(tlMIDI::TolvaMidiEvent& event, std::vector<uint32_t>& controls)
{
    return m_Automation != nullptr ? m_Automation->GetMIDIEventControls(event, controls) : eNoErr;
}
int32_t cALGORITHM::WriteDefaultPageTablesToXML(XML::CXMLElement* element)
{
    return m_Automation != nullptr ? m_Automation->WriteDefaultPageTablesToXML(element) : eNoErr;
}
int32_t cALGORITHM::WriteDefaultPageTablesDiscCtrlsToXML(XML::CXMLElement* element)
{
    return m_Automation != nullptr ? m_Automation->WriteDefaultPageTablesDiscCtrlsToXML(element) : eNoErr;
}

TOLVA_END_NAMESPACE
