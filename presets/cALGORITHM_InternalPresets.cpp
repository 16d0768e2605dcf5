// The algorithm's internal presets: presets of its own module's resources
// that it loads as a whole or into chosen parameters, outside the menus.
#include "algorithm/CPublicAlg.h"
#include "algorithm/cALGORITHM.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "presets/CPresetAPI.h"
#include "presets/CPresetsManager.h"
#include "presets/model/CPresetInfo.h"
#include "presets/model/PresetParams.h"

#include <string_view>

TOLVA_BEGIN_NAMESPACE

namespace {

constexpr int16_t kInternalPresetsResID = 1001;

// Compares whole names byte by byte, so case counts; the first of several equal names wins. The
// result still belongs to the list and is dead after ClearInternalPresets.
const Preset::CPresetInfo* FindByName(const std::vector<Preset::CPresetInfo*>& list, const ZCFixedStringBase& name)
{
    const std::string_view wanted(name.c_str(), name.size());
    for (const Preset::CPresetInfo* preset : list) {
        if (preset != nullptr &&
            std::string_view(preset->GetPresetName().c_str(), preset->GetPresetName().size()) == wanted)
            return preset;
    }
    return nullptr;
}

} // namespace

// Fills m_InternalPresets, which the two load methods search, so it has to run before them.
int32_t cALGORITHM::InitializeInternalPresets()
{
    return Detail::NoThrowCode([&]() -> int {
        const CPublicAlg alg(this);
        const ZCFourCC type = GetAlgType();
        const ZCFourCC subType = GetAlgSubType();
        Preset::CPresetsFileInfo file(m_CD.pluginFilePath);
        file.SetReadOnlySource(true);
        file.SetSection(Preset::eFactorySection);
        // Section and format must both be set before IsValidPresetFile, which checks them along
        // with the file's existence.
        file.SetFormat(Preset::CPresetAPI::GetPresetFileFormat(alg, file));
        if (!file.IsValidPresetFile())
            return ePresetFileProblem;
        return Preset::CPresetAPI::GetPresetList(alg, file, m_InternalPresets, type, subType, kInternalPresetsResID,
                                                 true);
    });
}

ZCFixedString<255> cALGORITHM::GetInternalPresetsName(int32_t)
{
    return ZCFixedString<255>();
}

// Answers eNoErr on every path: no presets, no match, no data and a failed load all look alike to
// the caller.
int32_t cALGORITHM::LoadFromInternalPresets()
{
    if (m_InternalPresets.empty())
        return eNoErr;
    Detail::NoThrowCode([&] {
        const Preset::CPresetInfo* found = FindByName(m_InternalPresets, GetInternalPresetsName(0));
        if (found == nullptr)
            return eNoErr;
        // Works on a deep copy, because the name, the index and the load flags are changed below
        // and the listed preset must keep its own.
        Preset::CPresetInfo copy(*found);
        copy.SetAllLoadFlags(true);
        if (copy.GetPresetDataVec().empty())
            return eNoErr;
        Preset::CPresetsManager* manager = GetPresetsManager();
        if (manager == nullptr)
            return eNoErr;
        // The loaded state keeps the setup's title and menu place.
        const EPluginSetup active = GetActiveSetup();
        copy.SetPresetName(GetSetupName(active));
        copy.SetPresetIndex(manager->GetStoredPresetIndex(active));
        return manager->LoadPresetToPlugin(CPublicAlg(this), copy, true);
    });
    return eNoErr;
}

// Unlike LoadFromInternalPresets, this reports a missing name, and a preset without data records,
// as ePresetInfoNotFound. The preset list is left unchanged, since the load flags are set on a
// copy.
int32_t cALGORITHM::LoadInternalPresetParams(std::vector<sCONTROL_PARAM>& params, const ZCFixedString<255>& name,
                                             const int32_t* indexes, uint32_t size)
{
    return Detail::NoThrowCode([&]() -> int {
        const Preset::CPresetInfo* found = FindByName(m_InternalPresets, name);
        if (found == nullptr)
            return ePresetInfoNotFound;
        Preset::CPresetInfo copy(*found);
        copy.SetAllLoadFlags(true);
        if (copy.GetPresetDataVec().empty())
            return ePresetInfoNotFound;
        // size counts bytes, not entries: 12 bytes stand for 3 parameter indexes.
        return Preset::LoadParamsFromPreset(copy, params, size / sizeof(int32_t), 0, indexes, GetActiveSetup());
    });
}

// Deletes the presets as well as emptying the list, so pointers taken from it must not be used
// afterwards.
void cALGORITHM::ClearInternalPresets()
{
    Preset::ClearPresetInfoPtrVec(m_InternalPresets);
}

TOLVA_END_NAMESPACE
