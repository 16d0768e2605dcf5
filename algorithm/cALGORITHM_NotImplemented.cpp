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


// The real-time MIDI map of the automation controls.
int32_t ZCAutomationManager::MidiProcessControlChange(tlMIDI::TolvaMidiEvent&)
{
    return eNotImplemented;
}

// The automation manager's MIDI attachments and page tables.
int32_t ZCAutomationManager::ClearMidiControlsAttachment(Preset::CPresetInfo*)
{
    return eNotImplemented;
}
int32_t ZCAutomationManager::SyncronizeMidiGroup(bool, int32_t, int32_t, int32_t)
{
    return eNotImplemented;
}
int32_t ZCAutomationManager::GetMIDIEventControls(tlMIDI::TolvaMidiEvent&, std::vector<uint32_t>&)
{
    return eNotImplemented;
}

TOLVA_END_NAMESPACE
