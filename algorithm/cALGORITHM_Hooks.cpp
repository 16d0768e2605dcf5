// The library's own versions of the hooks and small virtual operations that
// plug-ins override.
#include "algorithm/cALGORITHM.h"

// Supplies the neutral answers used when a plug-in does not override a hook: empty bodies, success
// codes, null pointers or a refusal. The public operations do their own bookkeeping and then call
// the matching hook, so a default has to let that operation finish normally. Hooks that return a
// buffer chain answer null for nothing to send, and the selectors answer with an error so that the
// caller knows no value was written. A few methods do real work on members, such as the parameter
// state count, the meter refresh request and the link notification switch.
TOLVA_BEGIN_NAMESPACE

void cALGORITHM::GetPresetAlgTypes(nlohmann::json&) {}
void cALGORITHM::UploadPresetListToCloud(nlohmann::json&) {}
ZCAlgorithmBroadcaster& cALGORITHM::Broadcaster()
{
    return m_Broadcaster;
}
bool cALGORITHM::UpdateToolbarName(Preset::CPresetInfo*, EPluginSetup)
{
    return true;
}
int32_t cALGORITHM::CheckPluginReadiness()
{
    return eNoErr;
}
// The double is left untouched, so a caller may use it only after checking for a result other than
// the rejection.
ETranslateTextRetType cALGORITHM::TranslateTextToState_Self(uint32_t, const char*, double&)
{
    return eTranslateTextRejected;
}
bool cALGORITHM::DoParamsMatch(const Preset::CPresetInfo*)
{
    return false;
}
void cALGORITHM::GetPresetSpecificDataAsYaml(YAML::Emitter&) const {}
void cALGORITHM::SetPresetSpecificDataFromYaml(YAML::Node&) const {}
// Called by SetTrackName with both strings as the host gave them, not with the shortened copy in
// m_TrackName. The result is not used there.
int32_t cALGORITHM::SetTrackNameSelf(const char*, const char*)
{
    return eNoErr;
}
// The library's generic hooks have no value of their own: a plug-in that
// answers keys overrides them.
int32_t cALGORITHM::SetGenericValueSelf(const char*, const char*)
{
    return eValueNotFound;
}
// Null is the answer for every key, so callers have to test it before using it as a string.
const char* cALGORITHM::GetGenericValueSelf(const char*)
{
    return nullptr;
}
void cALGORITHM::AddSpecificLinkFuncs(ZCLinkGroups*) {}
// SetBypass calls this only when the value really changes while processing is active; m_Bypass
// already holds the new value by then.
void cALGORITHM::SetBypassSelf(bool) {}
// A chain returned by an override passes to SetMute, which sends and frees it, so the override
// must not keep using it. Null means nothing is sent and the mute call succeeds.
ZTBufferChain* cALGORITHM::SetMuteSelf(bool)
{
    return nullptr;
}
void cALGORITHM::SetBypassCoefsSelf(bool) {}
// Leaves both the event and the flag as the caller set them.
int32_t cALGORITHM::MidiProcessInputSelf(tlMIDI::TolvaMidiEvent&, bool&)
{
    return eNoErr;
}
int32_t cALGORITHM::TransportChangeSelf(bool, bool, int32_t, int32_t)
{
    return eNoErr;
}
// Unlike most hooks this one reports eNotImplemented, so a caller can tell that no plug-in code
// took the request.
int32_t cALGORITHM::CallProcessSideAllocSelf()
{
    return eNotImplemented;
}
void cALGORITHM::CopySetupSelf() {}
int32_t cALGORITHM::FinishCreateSelf()
{
    return eNoErr;
}
// Runs while ChangeSampleRate holds m_AlgLock and after m_SampleRate has taken the new rate. What
// it returns becomes the result of that call.
int32_t cALGORITHM::ChangeSampleRateSelf(int32_t)
{
    return eNoErr;
}
int32_t cALGORITHM::InitDataSelf()
{
    return eNoErr;
}
int32_t cALGORITHM::InitInstanceDataSelf()
{
    return eNoErr;
}
void cALGORITHM::InitProcessCodeSelf() {}
void cALGORITHM::ActivatePluginSpecificToolBarSelf() {}
int32_t cALGORITHM::ReceiveMessageSelf(const void*, ZCFourCC)
{
    return eNoErr;
}
int32_t cALGORITHM::GetActualOutInSizeSelf(int32_t)
{
    return eNoErr;
}
void cALGORITHM::PreScanSelf(ZPAPI_PROCESS_MEMORY::TolvaSoundBuf*, int32_t, int32_t, uint8_t*, uint8_t*,
                             ZPAPI_PROCESS_MEMORY::ExternStruct*, ZPAPI_PROCESS_MEMORY::sNativeShellInfo*)
{
}
// The reference passed by SetTimeCodeData is to the stored m_TimeCode, so a change made by an
// override stays in the instance.
void cALGORITHM::SetTimeCodeDataSelf(sTolvaTimeCodeType&) {}
void cALGORITHM::SetTrimModeRatioSelf(double) {}
// Receives the merged record from SetMusicInfo, in which fields the host left out carry their
// earlier values.
void cALGORITHM::SetMusicInfoSelf(const ZCMusicInfo&) {}
int32_t cALGORITHM::ReadAlgXMLSelf(const XML::CXMLElement*)
{
    return eNoErr;
}
void cALGORITHM::UpdateSkin() {}
ZTBufferChain* cALGORITHM::DragParamSelf(uint32_t, double)
{
    return nullptr;
}
// The record arrives with each word already set to the through delay, so an override changes only
// the words that differ.
int32_t cALGORITHM::GetDelayInfoSelf(ZCDelayInfo&)
{
    return eNoErr;
}
// Ownership is as for SetMuteSelf: SetDelay sends the returned chain and frees it.
ZTBufferChain* cALGORITHM::SetDelaySelf(int32_t)
{
    return nullptr;
}

// Selectors nobody answers.
int32_t cALGORITHM::GetPluginInfo_bool(uint32_t, bool&, intptr_t)
{
    return eNotImplemented;
}
int32_t cALGORITHM::GetPluginInfo_double(uint32_t, double&, intptr_t)
{
    return eNotImplemented;
}
int32_t cALGORITHM::GetPluginInfo_float(uint32_t, float&, intptr_t)
{
    return eNotImplemented;
}
int32_t cALGORITHM::GetPluginInfo_int32_t(uint32_t, int32_t&, intptr_t)
{
    return eNotImplemented;
}
int32_t cALGORITHM::GetPluginInfo_size_t(uint32_t, size_t&, intptr_t)
{
    return eNotImplemented;
}
int32_t cALGORITHM::GetPluginInfo_struct(uint32_t, void*, intptr_t)
{
    return eNotImplemented;
}
int32_t cALGORITHM::GetPluginInfo_uint32_t(uint32_t, uint32_t&, intptr_t)
{
    return eNotImplemented;
}
int32_t cALGORITHM::GetPluginInfo_ZCFixedString(uint32_t, ZCFixedStringBase&, intptr_t)
{
    return eNotImplemented;
}
int32_t cALGORITHM::GetPluginInfo_ZCStMemObj(uint32_t, Utils::ZCStMemObj&, intptr_t)
{
    return eNotImplemented;
}
int32_t cALGORITHM::SetPluginInfo_bool(uint32_t, bool, intptr_t)
{
    return eNotImplemented;
}
int32_t cALGORITHM::SetPluginInfo_c_str(uint32_t, const char*, intptr_t)
{
    return eNotImplemented;
}
int32_t cALGORITHM::SetPluginInfo_double(uint32_t, double, intptr_t)
{
    return eNotImplemented;
}
int32_t cALGORITHM::SetPluginInfo_int32_t(uint32_t, int32_t, intptr_t)
{
    return eNotImplemented;
}
int32_t cALGORITHM::SetPluginInfo_size_t(uint32_t, size_t, intptr_t)
{
    return eNotImplemented;
}
int32_t cALGORITHM::SetPluginInfo_struct(uint32_t, void*, intptr_t)
{
    return eNotImplemented;
}
int32_t cALGORITHM::SetPluginInfo_uint32_t(uint32_t, uint32_t, intptr_t)
{
    return eNotImplemented;
}

int32_t cALGORITHM::SetChainerInputsOffset(int32_t)
{
    return eNoErr;
}
int32_t cALGORITHM::SetChainerOutputsOffset(int32_t)
{
    return eNoErr;
}
int32_t cALGORITHM::SetChainerSideChainOffset(int32_t)
{
    return eNoErr;
}
// The index is unsigned, so one comparison covers the whole range check. With 10 parameters, index
// 10 gives 0 states instead of reading past the vector.
int32_t cALGORITHM::GetParamNumStates(uint32_t index)
{
    return index < m_Params.size() ? m_Params[index].GetNumStates() : 0;
}
// The map is left as it came and success is reported, so a plug-in with no entries of its own
// needs no override. The other Prepare hooks below work the same way.
int32_t cALGORITHM::PrepareMouseDeltaFunctionsMapSelf(ZTMouseDeltaFunctionsMap&)
{
    return eNoErr;
}
int32_t cALGORITHM::PrepareScaleFunctionsMapSelf(ZTUserScaleFunctionsMap&)
{
    return eNoErr;
}
int32_t cALGORITHM::PrepareDrawClassFactoryMapSelf(ZTDrawClassFactoryMap&)
{
    return eNoErr;
}
int32_t cALGORITHM::PrepareDisplayFunctionsMapSelf(ZTDisplayFunctionsMap&)
{
    return eNoErr;
}
int32_t cALGORITHM::PrepareParamExtensionFactoryMapSelf(ZTParamExtensionFactoryMap&)
{
    return eNoErr;
}
int32_t cALGORITHM::SetSideChainNum(int32_t)
{
    return eNoErr;
}
void cALGORITHM::DisposeSelf() {}
// Reached through AdjustProcessCodeDescriptions, which skips it once a call has completed.
void cALGORITHM::AdjustProcessCodeDescriptionsSelf() {}
bool cALGORITHM::GetDefaultProcessorForComponentSelf(SProcessorSpec&)
{
    return false;
}
int32_t cALGORITHM::GetMaxNumOfChannels()
{
    return 0;
}
// Only raises the flag; no buffer is read or sent here.
void cALGORITHM::RequestRefreshMetersBuffers()
{
    m_RefreshMetersRequest = true;
}
void cALGORITHM::ReadMeterSelf(uint32_t, ZCParamExtensionMeter*, double&) {}
void cALGORITHM::DumpAllExternals() {}
Preset::EReplyFromPresetFilter cALGORITHM::QueryPresetFilterSelf(Preset::EQueryPresetFilter, const char*,
                                                                 Preset::CPresetInfo*, int32_t)
{
    return static_cast<Preset::EReplyFromPresetFilter>(0);
}
// The vector gets no entries, and -1 tells the caller so.
int32_t cALGORITHM::GetPluginDynamicFactoryPresetsDirectories(std::vector<Preset::ZCDynamicFactoryPreset>&) const
{
    return -1;
}
bool cALGORITHM::AllowLoadPresetToPlugin() const
{
    return true;
}
// There are two overloads, one for XML and one for a preset record. In C++, overriding just one in
// a plug-in class hides the other for calls made through that class. The save hooks come in the
// same pair.
int32_t cALGORITHM::LoadFromPresetSelf(XML::CXMLElement&, EPluginSetup)
{
    return eNoErr;
}
int32_t cALGORITHM::LoadFromPresetSelf(Preset::CPresetInfo*, EPluginSetup)
{
    return eNoErr;
}
bool cALGORITHM::LoadParamsForPreset(Preset::CPresetInfo*)
{
    return true;
}
bool cALGORITHM::NotifyPresetLoadedToHost(Preset::CPresetInfo*)
{
    return true;
}
int32_t cALGORITHM::LoadControlsFromPresetSelf(Preset::CPresetInfo*, Preset::sPresetData*, EPluginSetup)
{
    return eNoErr;
}
int32_t cALGORITHM::SaveToPresetSelf(XML::CXMLElement&, EPluginSetup)
{
    return eNoErr;
}
int32_t cALGORITHM::SaveToPresetSelf(Preset::CPresetInfo*, EPluginSetup)
{
    return eNoErr;
}
int32_t cALGORITHM::SaveRTMidiToPresetSelf(Preset::sPresetData&, EPluginSetup)
{
    return eNoErr;
}
int32_t cALGORITHM::GetNumChunks()
{
    return 1;
}
// Reduces the option bit to exactly 1 or 0, so callers never see the mask value itself.
int32_t cALGORITHM::GetHasGlobalDataInPreset()
{
    return (m_OptionWord & eHasGlobalDataInPresets) != 0 ? 1 : 0;
}
// Hands out a reference to the member, not a copy; it follows later changes and must not outlive
// the algorithm.
const std::vector<ZCFourCC>& cALGORITHM::GetPresetCompatibleTypes() const
{
    return m_PresetCompatibleTypes;
}
void cALGORITHM::Reserved124() {}
void cALGORITHM::Reserved125() {}
void cALGORITHM::GetMidiPortName(int32_t, ZCFixedStringBase&) {}
// The last step of SetExecCallBack, reached with a null callback too. Word size and converters are
// settled by then, and the value returned here is what the host receives.
int32_t cALGORITHM::SetExecCallBackSelf(ZTExecCallBack, intptr_t)
{
    return eNoErr;
}
// Taken from the current processor's requirements, so SetCurrentProcessor can change it, and with
// it the answers of IsMono, IsStereo and IsMono2Stereo.
int32_t cALGORITHM::GetNumSideChainInputs()
{
    return int32_t(m_DSPReqRes.SideChainInputs);
}
void cALGORITHM::SetInputStem(int32_t stem)
{
    m_InputStem = stem;
}
void cALGORITHM::SetOutputStem(int32_t stem)
{
    m_OutputStem = stem;
}
void cALGORITHM::FillMenuItemInfoSelf(uint32_t, PluginViewManager::ZCMenuItemInfo&) {}
int32_t cALGORITHM::DefaultGUIFinishCreateSelf()
{
    return eNoErr;
}
// SetProcessActive calls this before it updates m_ProcessActive, so an override still sees the old
// state in the member.
int32_t cALGORITHM::SetProcessActiveSelf(bool)
{
    return eNoErr;
}
int32_t cALGORITHM::InitDefaultGUISelf(CStandardGUI_X*)
{
    return eNoErr;
}
int32_t cALGORITHM::DestroyDefaultGUISelf(CStandardGUI_X*)
{
    return eNoErr;
}
ZCBaseControl* cALGORITHM::CreateSpecificControls(CStandardGUI_X*, const char*)
{
    return nullptr;
}
ZCAutomationControl* cALGORITHM::CreateSpecificAutomationControls(const char*)
{
    return nullptr;
}

// Private selectors nobody answers.
int32_t cALGORITHM::GetPluginInfo_bool_Private(bool&, intptr_t)
{
    return -1;
}
int32_t cALGORITHM::GetPluginInfo_double_Private(double&, intptr_t)
{
    return -1;
}
int32_t cALGORITHM::GetPluginInfo_float_Private(float&, intptr_t)
{
    return -1;
}
int32_t cALGORITHM::GetPluginInfo_int32_t_Private(int32_t&, intptr_t)
{
    return -1;
}
int32_t cALGORITHM::GetPluginInfo_size_t_Private(size_t&, intptr_t)
{
    return -1;
}
int32_t cALGORITHM::GetPluginInfo_struct_Private(void*, intptr_t)
{
    return -1;
}
int32_t cALGORITHM::GetPluginInfo_uint32_t_Private(uint32_t&, intptr_t)
{
    return -1;
}
int32_t cALGORITHM::GetPluginInfo_ZCFixedString_Private(ZCFixedStringBase&, intptr_t)
{
    return -1;
}
int32_t cALGORITHM::GetPluginInfo_ZCStMemObj_Private(Utils::ZCStMemObj&, intptr_t)
{
    return -1;
}
int32_t cALGORITHM::SetPluginInfo_bool_Private(bool, intptr_t)
{
    return -1;
}
int32_t cALGORITHM::SetPluginInfo_struct_Private(void*, intptr_t)
{
    return -1;
}
int32_t cALGORITHM::SetPluginInfo_double_Private(double, intptr_t)
{
    return -1;
}
int32_t cALGORITHM::SetPluginInfo_int32_t_Private(int32_t, intptr_t)
{
    return -1;
}
int32_t cALGORITHM::SetPluginInfo_size_t_Private(size_t, intptr_t)
{
    return -1;
}
int32_t cALGORITHM::SetPluginInfo_uint32_t_Private(uint32_t, intptr_t)
{
    return -1;
}

int32_t cALGORITHM::DisplayMessageSelf(const char*)
{
    return eNoErr;
}
// Leaves the value unchanged and answers -1, so a caller must not read the result as a confirmed
// value.
int32_t cALGORITHM::ValidateRealWorldSelf(uint32_t, double&)
{
    return -1;
}
void cALGORITHM::LimitLoadedRealWorld(uint32_t, EPluginSetup) {}
// Without link groups the setting is dropped, not remembered: the getter below then answers false
// whatever was passed here.
void cALGORITHM::SetNotifyOnLinkedParams(bool notify)
{
    if (m_LinkGroups != nullptr)
        m_LinkGroups->SetNotifyOnLinkedParams(notify);
}
bool cALGORITHM::GetNotifyOnLinkedParams()
{
    return m_LinkGroups != nullptr && m_LinkGroups->GetNotifyOnLinkedParams();
}
MidiParamController* cALGORITHM::GetMidiParamController()
{
    return nullptr;
}
void cALGORITHM::UpdateMidiParamSelf(uint32_t) {}
int32_t cALGORITHM::LoadPresetParamsSelf(Preset::CPresetInfo*, EPluginSetup)
{
    return eNoErr;
}
int32_t cALGORITHM::HandleRedisTextCommandForChainer(const char*, Utils::ZCStMemObj*)
{
    return eNoErr;
}
void cALGORITHM::InitExportItemMapSelf() {}

TOLVA_END_NAMESPACE
