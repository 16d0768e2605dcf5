// Operations of the presets manager that are not implemented yet: each
// answers eNotImplemented. Move a body out of this file when it is
// implemented.
#include "foundation/ZTErrName.h"
#include "presets/CPresetsManager.h"

TOLVA_BEGIN_NAMESPACE
namespace Preset {

using PluginViewManager::ZCPopupMenuItemData;

// The load and save menus.
int32_t CPresetsManager::LoadPresetMenu(const CPublicAlg&, const ZCPoint2D<short>&, bool)
{
    return eNotImplemented;
}
int32_t CPresetsManager::SavePresetMenu(const CPublicAlg&, const ZCPoint2D<short>&, bool)
{
    return eNotImplemented;
}
int32_t CPresetsManager::SaveMenu_PreparePresetUniqueName(const CPublicAlg&, CPresetInfo&, const PresetInfoPtrVec&)
{
    return eNotImplemented;
}
int32_t CPresetsManager::SaveMenu_SaveToNewFile(const CPublicAlg&)
{
    return eNotImplemented;
}
int CPresetsManager::SaveMenu_CopyPreset(const CPublicAlg&)
{
    return eNotImplemented;
}
int CPresetsManager::LoadMenu_PastePreset(const CPublicAlg&)
{
    return eNotImplemented;
}
int32_t CPresetsManager::MakeMenu_DefaultSavePopupItem(ZCPopupMenuItemData&, bool)
{
    return eNotImplemented;
}
int32_t CPresetsManager::MakeMenu_SaveToFileAsPopupItem(ZCPopupMenuItemData&, bool)
{
    return eNotImplemented;
}
int32_t CPresetsManager::SaveMenu_ExecuteSelectedPopupMenuItem(const CPublicAlg&, ZCPopupMenuItemData*)
{
    return eNotImplemented;
}
int32_t CPresetsManager::SaveMenu_PrepareMenu(ZCPopupMenuItemData&, bool)
{
    return eNotImplemented;
}
int32_t CPresetsManager::SaveMenu_SaveActiveSetup(const CPublicAlg&)
{
    return eNotImplemented;
}
int32_t CPresetsManager::SaveMenu_SaveToFileAs(const CPublicAlg&)
{
    return eNotImplemented;
}
int32_t CPresetsManager::SaveMenu_SaveAsUserMenuPreset(const CPublicAlg&)
{
    return eNotImplemented;
}
int32_t CPresetsManager::MakeMenu_UserMenuPresetFile(CPresetMenu&, ZCPopupMenuItemData&, bool)
{
    return eNotImplemented;
}
int32_t CPresetsManager::MakeMenu_OpenPresetFile(CPresetMenu&, ZCPopupMenuItemData&, bool)
{
    return eNotImplemented;
}
int32_t CPresetsManager::MakeMenu_UserExternalPresetFile(CPresetMenu&, ZCPopupMenuItemData&, bool)
{
    return eNotImplemented;
}
int32_t CPresetsManager::MakeMenu_FactoryPresets(CPresetMenu&, ZCPopupMenuItemData&, bool)
{
    return eNotImplemented;
}
int32_t CPresetsManager::MakeMenu_DynamicPresets(CPresetMenu&, ZCPopupMenuItemData&, bool)
{
    return eNotImplemented;
}
int32_t CPresetsManager::MakeMenu_PastePreset(CPresetMenu&, ZCPopupMenuItemData&, bool)
{
    return eNotImplemented;
}
int32_t CPresetsManager::LoadMenu_ExecuteSelectedPopupMenuItem(const CPublicAlg&, ZCPopupMenuItemData*,
                                                               const ZCFixedStringBase&, bool)
{
    return eNotImplemented;
}
int32_t CPresetsManager::LoadMenu_PrepareMenu(CPresetMenu&, ZCPopupMenuItemData&, bool)
{
    return eNotImplemented;
}
int32_t CPresetsManager::LoadMenu_LoadPreset(const CPublicAlg&, CPresetInfo*, const ZCFixedStringBase&)
{
    return eNotImplemented;
}
int32_t CPresetsManager::LoadMenu_DeletePreset(const CPublicAlg&, CPresetInfo*)
{
    return eNotImplemented;
}
int32_t CPresetsManager::LoadMenu_LoadPluginSpecificPreset(const CPublicAlg&, EMenuItemType, CPresetInfo*,
                                                           const ZCFixedStringBase&)
{
    return eNotImplemented;
}
int32_t CPresetsManager::LoadMenu_IterateDynamicFactoryPresetsFiles(SPresetGroupDescVec&, CPresetMenu&,
                                                                    ZCPopupMenuItemData&, const ZCDynamicFactoryPreset&)
{
    return eNotImplemented;
}
int32_t CPresetsManager::LoadMenu_OpenUserExternalPresetsFile(const CPublicAlg&)
{
    return eNotImplemented;
}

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
