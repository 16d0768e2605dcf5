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

// Messages between instances.
void cALGORITHM::RegisterAsyncMessageListener(cALGORITHM*) {}
void cALGORITHM::UnregisterAsyncMessageListener(cALGORITHM*) {}
int32_t cALGORITHM::SendAsyncMessageToInstances(ZCFourCC, ZCFourCC, const void*, int32_t, bool)
{
    return eNotImplemented;
}
int32_t cALGORITHM::JoinPluginCommunication()
{
    return eNotImplemented;
}

// Other host operations.
void cALGORITHM::SetDefaultSkin(const char*) {}
int32_t cALGORITHM::GetDataFolder(FM::ZCStPath&) const
{
    return eNotImplemented;
}
int32_t cALGORITHM::GetDataSubFolder(const char*, FM::ZCStPath&) const
{
    return eNotImplemented;
}
int32_t cALGORITHM::GetPathToFileInDataFolder(const char*, FM::ZCStPath&) const
{
    return eNotImplemented;
}
int32_t cALGORITHM::GetGraphDataAsGraphicStream(tlGS::ZCGraphicStreamBinaryWriter&)
{
    return eNotImplemented;
}
int32_t cALGORITHM::GetGraphDataAsGraphicStreamForControl(int32_t, tlGS::ZCGraphicStreamBinaryWriter&)
{
    return eNotImplemented;
}

// Process code: native modules and DSP code.
int32_t cALGORITHM::Locate(LocateInfo*, int32_t*, int32_t*)
{
    return eNotImplemented;
}
int32_t cALGORITHM::GetPathToNativeProcessDLL(FM::ZCStPath&)
{
    return eNotImplemented;
}
void cALGORITHM::FixCodeSizes() {}
ZCFixedString<63> cALGORITHM::GetNativeProcessResourceType() const
{
    return ZCFixedString<63>();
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
