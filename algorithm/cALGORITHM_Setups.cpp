// Setups A and B: switching, copying, names; presets loaded into and saved
// from the parameters.
#include "algorithm/cALGORITHM.h"
#include "foundation/UtilsSystem.h"
#include "foundation/ZCStNumericLocale.h"
#include "foundation/ZTErrName.h"
#include "presets/model/CPresetInfo.h"

#include <cmath>
#include <cstring>
#include <memory>

// Keeps two sets of parameter values, setups A and B, and moves them between the parameters and
// preset records. Most calls take a setup that may be eCurrentSetup, which GetAbsoluteSetup turns
// into A or B before a per-setup array is indexed. Saving writes one record per setup, with a
// value and a mark for each parameter. Loading walks the records, uses the marks to decide whether
// a parameter is loaded, left or reset, and switches the active setup only at the end. Switching,
// copying and loading also notify automation, the presets manager or the broadcaster, so listeners
// follow the change.
TOLVA_BEGIN_NAMESPACE

namespace {

// Bits of sCONTROL_PARAM::GetFlags. Saving tests 0x4 and 0x20, and 0x10000 when asked; loading
// from a record tests 0x4, 0x40 and 0x8000.
constexpr uint32_t kFlagDisplayOnly = 0x4;
constexpr uint32_t kFlagDontSaveToPreset = 0x20;
constexpr uint32_t kFlagDontReadFromPreset = 0x40;
constexpr uint32_t kFlagAvoidValidation = 0x400;
constexpr uint32_t kFlagLoadFilter = 0x8000;
constexpr uint32_t kFlagDontRecordUndo = 0x10000;
constexpr uint32_t kFlagLoadFromHostOnly = 0x20000;

constexpr double kMaxState = 1000.0;

// Guards the indexing of per-setup arrays; callers test this before they call GetAbsoluteSetup.
bool IsSetupOrCurrent(EPluginSetup setup)
{
    return setup == eCurrentSetup || setup == eSetupA || setup == eSetupB;
}

bool SkippedOnLoad(const sCONTROL_PARAM& param)
{
    return (param.GetFlags() & (kFlagDisplayOnly | kFlagDontReadFromPreset | kFlagLoadFilter)) != 0;
}

// Mark 0 means load the value, 1 means leave the parameter alone, and anything else means reset
// it. A record with fewer marks than values counts as marked 0, so those values still load.
int32_t MarkOf(const Preset::sPresetData& record, uint32_t i)
{
    return i < record.m_ValueFlags.size() ? record.m_ValueFlags[i] : 0;
}

// The number of values a record really holds for the given vector.
template <class V> uint32_t LoadCount(const Preset::sPresetData& record, const V& values, size_t params)
{
    // Takes the smallest of the three sizes, so an index below it is valid in both vectors. A
    // record claiming 10 parameters but holding 6 values, loaded into 8 parameters, gives 6.
    size_t n = record.m_NumParameters;
    if (n > params)
        n = params;
    if (n > values.size())
        n = values.size();
    return static_cast<uint32_t>(n);
}

// Walks the parameters a load may touch: those the record marks for reset
// (or holds no value for) go to 'reset', those it holds a value for to 'load'.
template <class V, class Reset, class Load>
void ForEachLoadedParam(std::vector<sCONTROL_PARAM>& params, const Preset::sPresetData& record, const V& values,
                        Reset reset, Load load)
{
    const uint32_t n = LoadCount(record, values, params.size());
    for (uint32_t i = 0; i < params.size(); ++i) {
        sCONTROL_PARAM& param = params[i];
        if (SkippedOnLoad(param))
            continue;
        // Parameters past the record's values get mark 2 and are reset: with 3 values for 5
        // parameters, numbers 3 and 4 go back to their reset value. A record with no values
        // therefore resets every parameter that is not skipped.
        const int32_t mark = i < n ? MarkOf(record, i) : 2;
        if (mark == 1)
            continue;
        if (mark != 0)
            reset(param);
        else
            load(i, param);
    }
}

// Several real-world values can share one state, so the exact value is kept when it already maps
// to the new state. It is recomputed only when the two disagree, which avoids losing precision on
// each load.
void SetStateKeepingRealWorld(sCONTROL_PARAM& param, double state, EPluginSetup s)
{
    param.m_dState[s] = state;
    if (param.m_ScaleFunc != nullptr && param.RealWorldToState(param.m_dRealWorld[s]) != state)
        param.m_dRealWorld[s] = param.StateToRealWorld(state);
}

// The value is stored first because the state is then derived from it. Without an inverse scale
// function the state stays as it was.
void SetRealWorldWithState(sCONTROL_PARAM& param, double value, EPluginSetup s)
{
    param.m_dRealWorld[s] = value;
    if (param.m_InverseScaleFunc != nullptr)
        param.UpdateStateFromRealWorld(s);
}

} // namespace

// ---- setups ----

const char* cALGORITHM::SetupToSetupString(EPluginSetup setup)
{
    switch (setup) {
    case eSetupA:
        return "SETUP_A";
    case eSetupB:
        return "SETUP_B";
    default:
        return "CURRENT_SETUP";
    }
}

// Null and unknown texts give eCurrentSetup, so a caller cannot tell them apart from
// "CURRENT_SETUP".
EPluginSetup cALGORITHM::SetupStringToSetup(const char* text)
{
    if (text != nullptr && std::strcmp(text, "SETUP_A") == 0)
        return eSetupA;
    if (text != nullptr && std::strcmp(text, "SETUP_B") == 0)
        return eSetupB;
    return eCurrentSetup;
}

const ZCFixedString<127>& cALGORITHM::GetSetupName(EPluginSetup setup) const
{
    // Static, so the returned reference stays valid after the call for a setup that has no name
    // slot.
    static const ZCFixedString<127> kNone;
    if (!IsSetupOrCurrent(setup))
        return kNone;
    return m_SetupNames[GetAbsoluteSetup(setup)];
}

void cALGORITHM::SetSetupName(const char* name, EPluginSetup setup)
{
    if (!IsSetupOrCurrent(setup))
        return;
    const EPluginSetup s = GetAbsoluteSetup(setup);
    // A null name is stored as an empty one. Listeners get the resolved setup, A or B, not
    // eCurrentSetup.
    m_SetupNames[s] = name != nullptr ? name : "";
    m_Broadcaster.SetupTitleChanged(s, m_SetupNames[s]);
}

void cALGORITHM::ClearSetupName(EPluginSetup setup)
{
    if (IsSetupOrCurrent(setup))
        m_SetupNames[GetAbsoluteSetup(setup)].clear();
}

EPluginSetup cALGORITHM::ToggleActiveSetup(EPluginSetup setup)
{
    // Here eCurrentSetup asks for the other setup: with A active, the call switches to B. Naming
    // the setup that is already active, or an unknown one, changes nothing and sends no notices.
    if (setup == eCurrentSetup)
        setup = GetPassiveSetup();
    if (setup == m_ActiveSetup || (setup != eSetupA && setup != eSetupB))
        return m_ActiveSetup;
    SetUpdateAlgRequired();
    m_ActiveSetup = setup;
    // Parameter extensions work on data held per setup, so each must be pointed at the new setup's
    // data before listeners are told of the switch.
    for (sCONTROL_PARAM& param : m_Params)
        if (param.GetParamExtension() != nullptr)
            param.GetParamExtension()->SetDataPtr(param.GetParamExtensionData(setup));
    Preset::CPresetsManager* manager = m_PresetsManager.get();
    if (manager != nullptr)
        TellPresetsManagerActiveSetup(manager, setup);
    // The calls with 1 and 0 bracket the run of parameter notices, so both must stay around the
    // loop, and both are made even without automation.
    CallExec(eExecParamNoticeBurst, reinterpret_cast<void*>(intptr_t(1)), nullptr, nullptr);
    if (m_Automation != nullptr)
        for (uint32_t i = 0; i < m_Params.size(); ++i)
            m_Automation->NotifyParamValue(i, m_Params[i].GetState(setup));
    CallExec(eExecParamNoticeBurst, reinterpret_cast<void*>(intptr_t(0)), nullptr, nullptr);
    m_Broadcaster.ActiveSetupChanged(setup);
    // The preset notice follows the setup notice, and is sent only when the manager has a preset
    // for the new setup.
    if (manager != nullptr) {
        Preset::CPresetInfo* preset = GetPresetsManagerSetupPreset(manager, setup);
        if (preset != nullptr)
            m_Broadcaster.PresetLoaded(*preset);
    }
    for (sCONTROL_PARAM& param : m_Params)
        param.m_ToUpdate = 3;
    m_MeterManager.SetNeedsUpdate(true);
    ReportDetail("active_setup", static_cast<int64_t>(m_ActiveSetup));
    return m_ActiveSetup;
}

// Unlike ToggleActiveSetup, this refuses eCurrentSetup instead of switching to the other setup.
// True means that a switch took place.
bool cALGORITHM::ChangeActiveSetup(EPluginSetup setup)
{
    if (setup == eCurrentSetup || setup == m_ActiveSetup || (setup != eSetupA && setup != eSetupB))
        return false;
    ToggleActiveSetup(setup);
    TellGUIPresetModified(setup);
    return true;
}

// Overwrites the passive setup with the active one; the active setup stays active. The
// CopySetupSelf hook runs after parameters, coefficients and name are copied, so it already finds
// them in the passive setup.
void cALGORITHM::CopySetup()
{
    const EPluginSetup a = m_ActiveSetup;
    const EPluginSetup p = GetPassiveSetup();
    for (sCONTROL_PARAM& param : m_Params)
        param.CopySetup(a, p);
    m_Coefs[p] = m_Coefs[a];
    m_BypassCoefs[p] = m_BypassCoefs[a];
    m_SetupNames[p] = m_SetupNames[a];
    CopySetupSelf();
    if (m_LinkGroups != nullptr)
        m_LinkGroups->CopyLastValuesToOtherSetup(a, p);
    TellPresetsManagerSetupCopied(a, p);
    m_Broadcaster.PresetModified(p);
}

// ---- loading ----

void cALGORITHM::IgnoreHostOnlyParams(Preset::CPresetInfo* preset)
{
    // Presets that came from the host keep these parameters. For others the change is made in the
    // preset's own records, so it has to come before those records are loaded.
    if (preset == nullptr || preset->IsLoadedFromHost())
        return;
    for (uint32_t i = 0; i < m_Params.size(); ++i) {
        if ((m_Params[i].GetFlags() & kFlagLoadFromHostOnly) == 0)
            continue;
        for (Preset::sPresetData* record : preset->GetPresetDataVec())
            if (record != nullptr)
                record->IgnoreParam(i);
    }
}

int32_t cALGORITHM::LoadRealWorldFromPreset(Preset::sPresetData* record, EPluginSetup setup, bool notify)
{
    if (record == nullptr || !IsSetupOrCurrent(setup))
        return eNoErr;
    const EPluginSetup s = GetAbsoluteSetup(setup);
    auto reset = [s](sCONTROL_PARAM& param) { SetRealWorldWithState(param, param.m_dResetRealWorld, s); };
    ForEachLoadedParam(m_Params, *record, record->m_RealWorldValues, reset, [&](uint32_t i, sCONTROL_PARAM& param) {
        double value = record->m_RealWorldValues[i];
        // A value that is no number leaves the parameter.
        if (!std::isfinite(value))
            return;
        // Stored before it is checked, because LimitLoadedRealWorld and the validation below work
        // on the parameter's stored value and not on the local one.
        param.m_dRealWorld[s] = value;
        LimitLoadedRealWorld(i, s);
        if ((param.GetFlags() & kFlagAvoidValidation) == 0) {
            // The hook may not change the loaded value; a rejected one is limited to the range.
            double asked = param.m_dRealWorld[s];
            // The hook gets a copy, so whatever it writes there is dropped. eGenericErr hands the
            // decision to the parameter's own ValidateRealWorld, eNoErr accepts the value, and any
            // other answer rejects it.
            const int32_t answer = ValidateRealWorldSelf(i, asked);
            const bool accepted =
                answer == eGenericErr ? param.ValidateRealWorld(param.m_dRealWorld[s]) : answer == eNoErr;
            if (!accepted) {
                // Limiting is done on a local copy, so a result that is not finite never replaces
                // the stored value.
                value = param.m_dRealWorld[s];
                param.LimitRealWorld(value);
                if (std::isfinite(value))
                    param.m_dRealWorld[s] = value;
            }
        }
        // Comes last, so the state matches the value left after limiting and validation.
        if (param.m_InverseScaleFunc != nullptr)
            param.UpdateStateFromRealWorld(s);
    });
    for (sCONTROL_PARAM& param : m_Params)
        param.m_ToUpdate = 3;
    // Controls are refreshed here only if a notice was asked for and NotifyPresetLoadedToHost
    // returned true.
    if (notify && NotifyPresetLoadedToHost(nullptr))
        UpdateControlsFromParams(s);
    return eNoErr;
}

int32_t cALGORITHM::LoadStatesFromPreset(Preset::sPresetData* record, EPluginSetup setup)
{
    if (record == nullptr || !IsSetupOrCurrent(setup))
        return eNoErr;
    const EPluginSetup s = GetAbsoluteSetup(setup);
    auto reset = [s](sCONTROL_PARAM& param) { SetStateKeepingRealWorld(param, param.m_dResetState, s); };
    ForEachLoadedParam(m_Params, *record, record->m_States, reset, [&](uint32_t i, sCONTROL_PARAM& param) {
        const int32_t state = record->m_States[i];
        // Stored states outside 0..1000 leave the parameter.
        if (state >= 0 && state <= kMaxState)
            SetStateKeepingRealWorld(param, state, s);
    });
    for (sCONTROL_PARAM& param : m_Params)
        param.m_ToUpdate = 3;
    UpdateControlsFromParams(s);
    return eNoErr;
}

// Takes a bare array of states, so parameter flags and record marks play no part. With {500, 1200}
// for four parameters, the first becomes 500, the second keeps its state because 1200 is out of
// range, and the last two are reset. A null array resets them all.
int32_t cALGORITHM::LoadStatesFromBuffer(const int32_t* states, uint32_t count, EPluginSetup setup)
{
    if (!IsSetupOrCurrent(setup))
        return eNoErr;
    const EPluginSetup s = GetAbsoluteSetup(setup);
    if (states == nullptr)
        count = 0;
    if (count > m_Params.size())
        count = static_cast<uint32_t>(m_Params.size());
    for (uint32_t i = 0; i < m_Params.size(); ++i) {
        if (i >= count)
            m_Params[i].m_dState[s] = m_Params[i].m_dResetState;
        else if (states[i] >= 0 && states[i] <= kMaxState)
            m_Params[i].m_dState[s] = states[i];
    }
    UpdateControlsFromParams(s);
    // The loop wrote only the states, so scaling the whole setup is still needed afterwards.
    ScaleAllParams(s);
    return eNoErr;
}

// "curS" picks the active setup and "setB" picks B; any other code loads into A.
int32_t cALGORITHM::LoadSetupFromBuffer(const int32_t* states, ZCFourCC setupCode, uint32_t count)
{
    EPluginSetup setup = eSetupA;
    if (setupCode == ZCFourCC("curS"))
        setup = m_ActiveSetup;
    else if (setupCode == ZCFourCC("setB"))
        setup = eSetupB;
    return LoadStatesFromBuffer(states, count, setup);
}

int32_t cALGORITHM::LoadFromPreset(Preset::CPresetInfo* preset, bool notify)
{
    if (preset == nullptr)
        return eMemNullPointer;
    int32_t result = eNoErr;
    // A preset without records is reported as an error, yet the load notice and the redraw below
    // still happen.
    if (preset->GetPresetDataVec().empty()) {
        result = ePresetNoSetupData;
    } else {
        ClearMidiControlsAttachment(preset);
        SetUpdateAlgRequired();
        IgnoreHostOnlyParams(preset);
        // Keeps the first error and lets the remaining steps and records go on, so a failed result
        // can still mean that parameters were changed.
        auto keep = [&result](int32_t code) {
            if (result == eNoErr)
                result = code;
        };
        for (Preset::sPresetData* record : preset->GetPresetDataVec()) {
            if (record == nullptr)
                continue;
            const EPluginSetup setup = record->m_Setup;
            // Only A, B and the current setup name a setup's names and images.
            if (!IsSetupOrCurrent(setup)) {
                keep(eOutOfRangeNumber);
                continue;
            }
            // The hook that takes the preset runs only if the one that takes the record's XML
            // succeeded.
            int32_t step = LoadFromPresetSelf(record->m_PluginSpecificXML, setup);
            if (step == eNoErr)
                step = LoadFromPresetSelf(preset, setup);
            keep(step);
            if (LoadParamsForPreset(preset) && record->m_LoadParams) {
                // Type 0 holds states and type 1 real-world values, and both need a parameter
                // count. Type 2 needs a count of zero: no values are read, so
                // LoadRealWorldFromPreset resets every parameter it may touch. Other combinations
                // load nothing.
                const bool values = record->m_NumParameters != 0;
                if (!values && record->m_DataType == 2)
                    LoadRealWorldFromPreset(record, setup, notify);
                else if (values && record->m_DataType == 0)
                    LoadStatesFromPreset(record, setup);
                else if (values && record->m_DataType == 1)
                    LoadRealWorldFromPreset(record, setup, notify);
            }
            LoadControlsFromPreset(preset, record, setup);
            if (UpdateToolbarName(preset, setup)) {
                // The preset's name goes to the active setup only. A name held by the record
                // itself is applied second and so wins, for either setup.
                if (setup == eCurrentSetup || setup == m_ActiveSetup)
                    SetSetupName(preset->GetPresetName().c_str(), setup);
                if (!record->m_SetupName.empty())
                    SetSetupName(record->m_SetupName.c_str(), setup);
            }
            // The start value -1 is not accepted below, so the side-chain state stays as it is
            // unless the preset supplies 0 or 1.
            int8_t sideChain = -1;
            preset->GetVST24SideChainActive(sideChain);
            if (sideChain == 0 || sideChain == 1)
                m_SideChainState = sideChain;
        }
        // Switching waits until all records are loaded, because a record for eCurrentSetup
        // resolves against the active setup and would otherwise land in the wrong one. The texts
        // are compared directly since SetupStringToSetup turns unknown text into eCurrentSetup,
        // which ToggleActiveSetup would take as a request to switch.
        const char* active = preset->GetActiveSetup().c_str();
        if (std::strcmp(active, "SETUP_A") == 0)
            ToggleActiveSetup(eSetupA);
        else if (std::strcmp(active, "SETUP_B") == 0)
            ToggleActiveSetup(eSetupB);
    }
    if (notify)
        m_Broadcaster.PresetLoaded(*preset);
    TellGUIToRedraw();
    return result;
}

// ---- saving ----

void cALGORITHM::SaveSetupName(Preset::sPresetData* record, EPluginSetup setup)
{
    if (record == nullptr || !IsSetupOrCurrent(setup))
        return;
    const ZCFixedString<127>& name = m_SetupNames[GetAbsoluteSetup(setup)];
    if (!name.empty())
        record->m_SetupName = name;
}

int32_t cALGORITHM::SaveRealWorldToPreset(Preset::sPresetData& record, EPluginSetup setup, bool skipUndoExcluded)
{
    if (!IsSetupOrCurrent(setup))
        return eOutOfRangeNumber;
    const EPluginSetup s = GetAbsoluteSetup(setup);
    record.m_ValueFlags.resize(m_Params.size(), 0);
    record.m_RealWorldValues.resize(m_Params.size(), 0.0);
    for (uint32_t i = 0; i < m_Params.size(); ++i) {
        const uint32_t flags = m_Params[i].GetFlags();
        // A skipped parameter is marked 1, which makes a later load leave it alone instead of
        // resetting it.
        uint32_t skip = kFlagDisplayOnly | kFlagDontSaveToPreset;
        if (skipUndoExcluded)
            skip |= kFlagDontRecordUndo;
        if ((flags & skip) != 0) {
            record.m_ValueFlags[i] = 1;
            continue;
        }
        record.m_RealWorldValues[i] = m_Params[i].m_dRealWorld[s];
        record.m_ValueFlags[i] = 0;
    }
    record.m_DataType = 1;
    return eNoErr;
}

// Replaces the preset's records with one for the current setup, or one each for A and B. Errors
// from hooks and automation are remembered, the first one being returned, but do not stop the
// save.
int32_t cALGORITHM::SaveToPreset(Preset::CPresetInfo* preset, bool saveNames, bool bothSetups, bool pluginHooks,
                                 bool initialIgnore)
{
    if (preset == nullptr)
        return eMemNullPointer;
    // Numbers in "C" form for this thread only.
    Utils::ZCStNumericLocale numbers("C");
    preset->ClearPresetData();
    preset->SetPluginName(m_AlgName.c_str());
    preset->SetPluginSubComp(m_CD.componentSubType.Text().c_str());
    ZCFixedString<63> version;
    Utils::GetVersionString(m_CD.pluginFilePath, version, false);
    preset->SetPluginVersion(version.c_str());
    preset->SetGenericType(m_AlgType);
    preset->SetVST24SideChainActive(m_SideChainState);
    std::vector<EPluginSetup> setups;
    // Only a save of both setups stores which one is active. A single record is labelled
    // eCurrentSetup, so it loads into whichever setup is active at that time.
    if (bothSetups) {
        preset->SetActiveSetup(SetupToSetupString(m_ActiveSetup));
        setups = {eSetupA, eSetupB};
    } else {
        setups = {eCurrentSetup};
    }
    // This 0x20 is a bit of the preset's flags, not the parameter flag with the same value. It
    // also leaves out parameters marked kFlagDontRecordUndo.
    const bool skipUndoExcluded = (preset->GetFlags() & 0x20) != 0;
    int32_t result = eNoErr;
    auto keep = [&result](int32_t code) {
        if (result == eNoErr)
            result = code;
    };
    for (EPluginSetup setup : setups) {
        // Owned here until the preset takes it, so a failed fill frees it.
        std::unique_ptr<Preset::sPresetData> owned(new (std::nothrow) Preset::sPresetData());
        if (owned == nullptr)
            return eMemNewFailed;
        Preset::sPresetData* record = owned.get();
        if (saveNames || bothSetups)
            SaveSetupName(record, setup);
        record->m_ValueFlags.assign(m_Params.size(), initialIgnore ? 1 : 0);
        record->m_RealWorldValues.assign(m_Params.size(), 0.0);
        SaveRealWorldToPreset(*record, setup, skipUndoExcluded);
        record->m_NumParameters = static_cast<uint32_t>(m_Params.size());
        record->m_Setup = setup;
        record->m_LoadParams = true;
        if (m_Automation != nullptr)
            keep(m_Automation->SaveControlsToPreset(*record, setup, m_ActiveSetup));
        keep(SaveRTMidiToPresetSelf(*record, setup));
        // Ownership passes to the preset here; the raw pointer is used further only once the check
        // below has found the record at the back of the list.
        preset->SetPresetData(owned.release());
        // A preset that could not keep the record has freed it.
        if (preset->GetPresetDataVec().empty() || preset->GetPresetDataVec().back() != record)
            return eMemNewFailed;
        // Runs after the preset holds the record, so the hook that takes the preset can find the
        // new record in it.
        if (pluginHooks) {
            keep(SaveToPresetSelf(record->m_PluginSpecificXML, setup));
            keep(SaveToPresetSelf(preset, setup));
        }
    }
    return result;
}

int32_t cALGORITHM::LoadControlsFromPreset(Preset::CPresetInfo*, Preset::sPresetData* record, EPluginSetup setup)
{
    if (m_Automation == nullptr)
        return eNoErr;
    return m_Automation->LoadControlsFromPreset(record, setup, m_ActiveSetup);
}

// A true mark keeps that parameter out of preset loads until it is cleared; other flags are
// untouched, so 0x400 becomes 0x8400. The count must equal the number of parameters, otherwise
// nothing changes.
int32_t cALGORITHM::SetLoadParamsDynFilter(const bool* marks, uint32_t count)
{
    if (count != m_Params.size() || (count != 0 && marks == nullptr))
        return eGenericErr;
    for (uint32_t i = 0; i < count; ++i)
        m_Params[i].SetFlags(marks[i] ? (m_Params[i].GetFlags() | kFlagLoadFilter)
                                      : (m_Params[i].GetFlags() & ~kFlagLoadFilter));
    return eNoErr;
}

int32_t cALGORITHM::ResetLoadParamsDynFilter()
{
    for (sCONTROL_PARAM& param : m_Params)
        param.SetFlags(param.GetFlags() & ~kFlagLoadFilter);
    return eNoErr;
}

Preset::EReplyFromPresetFilter cALGORITHM::QueryPresetFilter(Preset::EQueryPresetFilter query, const char* text,
                                                             Preset::CPresetInfo* preset, int32_t value)
{
    // This one query is answered here and never reaches the hook; all others, including those with
    // null text, are passed on.
    if (static_cast<int32_t>(query) == 6 && text != nullptr && std::strcmp(text, "Separator") == 0)
        return static_cast<Preset::EReplyFromPresetFilter>(4);
    return QueryPresetFilterSelf(query, text, preset, value);
}

TOLVA_END_NAMESPACE
