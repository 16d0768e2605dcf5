// The user's default preset: loaded at start, saved on request after the
// user agreed to replace an existing one.
#include "algorithm/CPublicAlg.h"
#include "algorithm/cALGORITHM.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "presets/CPresetAPI.h"
#include "presets/CPresetsManager.h"
#include "presets/PresetsManagerDetail.h"
#include "views/Dialogs.h"

// Keeps one preset in a file of its own. Loading reads the presets that match the plug-in's type
// and subtype and applies the first; saving captures the current state under a fixed name and
// rewrites the whole file. Both work on m_DefaultPresetFile.
TOLVA_BEGIN_NAMESPACE
namespace Preset {

namespace {
constexpr const char* kDefaultPresetName = "My Default Preset";
}

int32_t CPresetsManager::LoadDefaultPreset(const CPublicAlg& alg)
{
    cALGORITHM* algorithm = alg.Algorithm();
    if (algorithm == nullptr)
        return eMemNullPointer;
    if (!m_DefaultPresetFile.IsExist())
        return eFMFileNotFound;
    return Detail::NoThrowCode([&]() -> int {
        ManagerDetail::ScopedPresetList presets;
        if (int result = CPresetAPI::GetPresetList(alg, m_DefaultPresetFile, presets.list, algorithm->GetAlgType(),
                                                   algorithm->GetAlgSubType(), -1, true))
            return result;
        // A file without a preset for this type and subtype counts as success and changes nothing,
        // whereas a missing file gives eFMFileNotFound.
        if (presets.list.empty())
            return eNoErr;
        CPresetInfo copy(*presets.list.front());
        return LoadPresetSequence(alg, copy);
    });
}

int CPresetsManager::SaveAsDefaultPreset(const CPublicAlg& alg)
{
    if (alg.Algorithm() == nullptr)
        return eMemNullPointer;
    return Detail::NoThrowCode([&]() -> int {
        // This test must stay ahead of OpenOrCreateUserMenuSettingsFile: once that has created the
        // file, the question would appear on a first save too. A nonzero answer ends the call
        // before anything is captured or written.
        if (m_DefaultPresetFile.IsExist()) {
            PluginViewManager::ZCMessageBoxCreateOptions box;
            box.title = "Save My Default Preset";
            box.message = "Preset already exists! Would you like to override?";
            box.okLabel = "Ok";
            box.cancelLabel = "Cancel";
            if (int answer = PluginViewManager::DisplayMessageBox(box))
                return answer;
        }
        if (int result = OpenOrCreateUserMenuSettingsFile(m_DefaultPresetFile, alg.ResourceContainer()))
            return result;
        CPresetInfo preset(m_DefaultPresetFile);
        if (int result = alg.SaveToPreset(&preset, true, true, true))
            return result;
        // The name is kept in two places, the preset and its first data block, and both are set
        // after SaveToPreset so that the fixed name is the one written. The data list may be empty
        // or start with null.
        preset.SetPresetName(kDefaultPresetName);
        if (!preset.GetPresetDataVec().empty() && preset.GetPresetDataVec().front() != nullptr)
            preset.GetPresetDataVec().front()->m_SetupName = kDefaultPresetName;
        // The one-preset document replaces the file in one write, so a failed
        // write keeps the previous default preset.
        const PresetInfoPtrVec list{&preset};
        return CPresetAPI::WritePresetsDataToFile(alg, list, m_DefaultPresetFile);
    });
}

} // namespace Preset
TOLVA_END_NAMESPACE
