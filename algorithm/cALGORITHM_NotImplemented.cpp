// Operations of the shell that are not implemented yet: each answers
// eNotImplemented, null, false or does nothing. Move a body out of this file
// when it is implemented.
#include "algorithm/cALGORITHM.h"

TOLVA_BEGIN_NAMESPACE

// Setups, presets and chunks.
int32_t cALGORITHM::LoadControlsFromPreset(Preset::CPresetInfo*, Preset::sPresetData*, EPluginSetup)
{
    return eNotImplemented;
}
int32_t cALGORITHM::InitializeInternalPresets()
{
    return eNotImplemented;
}
int32_t cALGORITHM::LoadFromInternalPresets()
{
    return eNotImplemented;
}


// The real-time MIDI map of the automation controls.
int32_t ZCAutomationManager::MidiProcessControlChange(TolvaMidiEvent&)
{
    return eNotImplemented;
}

// Control registration and automation pass-throughs of the GUI side.
int32_t cALGORITHM::ClearMidiControlsAttachment(Preset::CPresetInfo*)
{
    return eNotImplemented;
}
int32_t cALGORITHM::SyncronizeMidiGroup(bool, int32_t, int32_t, int32_t)
{
    return eNotImplemented;
}
int32_t cALGORITHM::SetControllerValue(int32_t, double)
{
    return eNotImplemented;
}
int32_t cALGORITHM::GetControlAutomationInfo(ControllerAutomationInfoVer9*)
{
    return eNotImplemented;
}
int32_t cALGORITHM::TranslateController(int32_t, double, ZCFixedStringBase&)
{
    return eNotImplemented;
}
int32_t cALGORITHM::SetAutomationRefCons(int32_t, int32_t, int32_t)
{
    return eNotImplemented;
}
int32_t cALGORITHM::ControlLedStateFromMap(int32_t, int32_t, int32_t&)
{
    return eNotImplemented;
}
int32_t cALGORITHM::GetMIDIEventControls(TolvaMidiEvent&, std::vector<uint32_t>&)
{
    return eNotImplemented;
}
int32_t cALGORITHM::WriteDefaultPageTablesToXML(XML::CXMLElement*)
{
    return eNotImplemented;
}
int32_t cALGORITHM::WriteDefaultPageTablesDiscCtrlsToXML(XML::CXMLElement*)
{
    return eNotImplemented;
}

// Named plug-in values and Redis reporting.
void cALGORITHM::InitExportItemMap()
{
    InitExportItemMapSelf();
}
void cALGORITHM::StartRedisReporting() {}
void cALGORITHM::StopRedisReporting() {}

TOLVA_END_NAMESPACE
