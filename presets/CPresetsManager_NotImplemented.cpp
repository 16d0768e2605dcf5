// Operations of the presets manager that are not implemented yet: each
// answers eNotImplemented. Move a body out of this file when it is
// implemented.
#include "foundation/ZTErrName.h"
#include "presets/CPresetsManager.h"

TOLVA_BEGIN_NAMESPACE
namespace Preset {

// The browser page, preset files edited from it, and YAML menu trees.
int CPresetsManager::PrepareJsonLoadMenu(nlohmann::json&, const CPublicAlg&)
{
    return eNotImplemented;
}
int CPresetsManager::SavePresetFromHTML(const CPublicAlg&, const nlohmann::json&)
{
    return eNotImplemented;
}
int32_t CPresetsManager::SaveToNewFileHTML(const CPublicAlg&, const nlohmann::json&)
{
    return eNotImplemented;
}
int32_t CPresetsManager::AddPresetToFile(const CPublicAlg&, const ZCFixedString<127>&, FM::ZCStPath)
{
    return eNotImplemented;
}
int CPresetsManager::RemovePresetFromFile(const CPublicAlg&, const ZCFixedString<127>&, FM::ZCStPath)
{
    return eNotImplemented;
}
int CPresetsManager::RenamePresetInFile(const CPublicAlg&, const ZCFixedString<127>&, FM::ZCStPath)
{
    return eNotImplemented;
}
int32_t CPresetsManager::MakeYaml_FromPresetsTree(YAML::Emitter&, const PresetInfoPtrVec&)
{
    return eNotImplemented;
}
int32_t CPresetsManager::MakeYaml_UserMenuPresetFile(YAML::Emitter&, const CPublicAlg&)
{
    return eNotImplemented;
}
int32_t CPresetsManager::MakeYaml_DynamicPresets(YAML::Emitter&, const CPublicAlg&)
{
    return eNotImplemented;
}
int32_t CPresetsManager::MakeYaml_UserExternalPresetFile(YAML::Emitter&)
{
    return eNotImplemented;
}
int32_t CPresetsManager::MakeYaml_FactoryPresets(YAML::Emitter&)
{
    return eNotImplemented;
}

} // namespace Preset
TOLVA_END_NAMESPACE
