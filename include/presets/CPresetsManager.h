#pragma once
// The presets of one instance: the preset each setup was last loaded from or
// saved to, the factory, dynamic factory, user menu and user external
// presets and their files, the default preset and host chunks; and the one
// place where the presets layer registers how the shell makes a manager.
#include "foundation/EPluginSetup.h"
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "foundation/ZCPoint2D.h"
#include "presets/model/CPresetInfo.h"
#include "presets/model/SPresetGroupDesc.h"

#include <nlohmann/json_fwd.hpp>

#include <atomic>
#include <cstdint>

namespace YAML {
class Emitter;
}

TOLVA_BEGIN_NAMESPACE

class CPublicAlg;
struct ZTResContainerType;
namespace FM {
class ZCStPath;
}
namespace Utils {
class ZCStMemObj;
class ZCStConstMemObj;
} // namespace Utils
namespace XML {
class CXMLElement;
}
namespace PluginViewManager {
class ZCPopupMenuItemData;
}

namespace Preset {

class CPresetMenu;

class TOLVA_API CPresetsManager {
public:
    // The scan state, the group tree (one root per kept source) and the
    // sources, parallel to the roots.
    class TOLVA_API ZCDynamicFactoryPresetsJustInTime {
    public:
        ZCDynamicFactoryPresetsJustInTime() = default;
        ZCDynamicFactoryPresetsJustInTime(const ZCDynamicFactoryPresetsJustInTime& other);
        ZCDynamicFactoryPresetsJustInTime& operator=(const ZCDynamicFactoryPresetsJustInTime& other);
        ZCDynamicFactoryPresetsJustInTime(ZCDynamicFactoryPresetsJustInTime&& other) noexcept;
        ZCDynamicFactoryPresetsJustInTime& operator=(ZCDynamicFactoryPresetsJustInTime&& other) noexcept;
        ~ZCDynamicFactoryPresetsJustInTime();

        SPresetGroupDescVec& GetPresetGroupDescVec() { return m_Groups; }
        const SPresetGroupDescVec& GetPresetGroupDescVec() const { return m_Groups; }
        ZCDynamicFactoryPresetVec& GetDynamicFactoryPresetVec() { return m_Sources; }
        const ZCDynamicFactoryPresetVec& GetDynamicFactoryPresetVec() const { return m_Sources; }
        bool IsScanned() const { return m_Scanned != 0; }
        void SetScanned() { m_Scanned = 1; }

    private:
        uint32_t m_Scanned = 0;
        SPresetGroupDescVec m_Groups;
        ZCDynamicFactoryPresetVec m_Sources;
    };

    // A manager with empty files and lists; nothing is read.
    CPresetsManager();
    // Takes the active setup, builds the settings folder and file paths and
    // reads the factory presets; stops quietly at the first failure.
    explicit CPresetsManager(const CPublicAlg& alg);
    CPresetsManager(const CPresetsManager&) = delete;
    CPresetsManager& operator=(const CPresetsManager&) = delete;

    // Virtual operations in their fixed order.
    virtual ~CPresetsManager();
    virtual int32_t Init(const CPublicAlg& alg);
    virtual int32_t LoadPresetMenu(const CPublicAlg& alg, const ZCPoint2D<short>& point, bool touchFriendly);
    virtual int32_t SavePresetMenu(const CPublicAlg& alg, const ZCPoint2D<short>& point, bool touchFriendly);
    virtual int32_t SetUserExternalPresetsFile(const CPublicAlg& alg, const CPresetsFileInfo& file);
    virtual int32_t UserExternalPresetFile_LoadPresets(const CPublicAlg& alg);
    virtual int32_t UserExternalPresetFile_Open(const CPublicAlg& alg, const FM::ZCStPath& path);
    virtual void SetOpenUserExternalFileLoadsFirstPreset(bool on);
    virtual int32_t UserExternalPresetFile_Close();
    virtual int32_t GetSaveDirectoryDefaultPath(const CPublicAlg& alg, FM::ZCStPath& path);
    virtual int32_t SaveMenu_PreparePresetUniqueName(const CPublicAlg& alg, CPresetInfo& preset,
                                                     const PresetInfoPtrVec& list);
    virtual int32_t SaveMenu_SaveToNewFile(const CPublicAlg& alg);
    virtual int PrepareJsonLoadMenu(nlohmann::json& reply, const CPublicAlg& alg);
    virtual int SavePresetFromHTML(const CPublicAlg& alg, const nlohmann::json& request);
    virtual int32_t SaveToNewFileHTML(const CPublicAlg& alg, const nlohmann::json& request);
    virtual int32_t AddPresetToFile(const CPublicAlg& alg, const ZCFixedString<127>& name, FM::ZCStPath file);
    virtual int RemovePresetFromFile(const CPublicAlg& alg, const ZCFixedString<127>& name, FM::ZCStPath file);
    virtual int RenamePresetInFile(const CPublicAlg& alg, const ZCFixedString<127>& name, FM::ZCStPath file);
    virtual int SaveMenu_CopyPreset(const CPublicAlg& alg);
    virtual int LoadMenu_PastePreset(const CPublicAlg& alg);
    virtual int SaveAsDefaultPreset(const CPublicAlg& alg);
    virtual int32_t LoadDefaultPreset(const CPublicAlg& alg);
    virtual int32_t MakeMenu_DefaultSavePopupItem(PluginViewManager::ZCPopupMenuItemData& parent, bool touchFriendly);
    virtual int32_t MakeMenu_SaveToFileAsPopupItem(PluginViewManager::ZCPopupMenuItemData& parent, bool touchFriendly);
    virtual int32_t SaveMenu_ExecuteSelectedPopupMenuItem(const CPublicAlg& alg,
                                                          PluginViewManager::ZCPopupMenuItemData* item);
    virtual int32_t SaveMenu_PrepareMenu(PluginViewManager::ZCPopupMenuItemData& menuData, bool touchFriendly);
    virtual int32_t SaveMenu_SaveActiveSetup(const CPublicAlg& alg);
    virtual int32_t SaveMenu_SaveToFileAs(const CPublicAlg& alg);
    virtual int32_t SaveMenu_SaveAsUserMenuPreset(const CPublicAlg& alg);
    virtual int32_t MakeMenu_UserMenuPresetFile(CPresetMenu& menu, PluginViewManager::ZCPopupMenuItemData& menuData,
                                                bool touchFriendly);
    virtual int32_t MakeMenu_OpenPresetFile(CPresetMenu& menu, PluginViewManager::ZCPopupMenuItemData& menuData,
                                            bool touchFriendly);
    virtual int32_t MakeMenu_UserExternalPresetFile(CPresetMenu& menu, PluginViewManager::ZCPopupMenuItemData& menuData,
                                                    bool touchFriendly);
    virtual int32_t MakeMenu_FactoryPresets(CPresetMenu& menu, PluginViewManager::ZCPopupMenuItemData& menuData,
                                            bool touchFriendly);
    virtual int32_t MakeMenu_DynamicPresets(CPresetMenu& menu, PluginViewManager::ZCPopupMenuItemData& menuData,
                                            bool touchFriendly);
    virtual int32_t MakeMenu_PastePreset(CPresetMenu& menu, PluginViewManager::ZCPopupMenuItemData& menuData,
                                         bool touchFriendly);
    virtual int32_t MakeYaml_FromPresetsTree(YAML::Emitter& out, const PresetInfoPtrVec& tree);
    virtual int32_t MakeYaml_UserMenuPresetFile(YAML::Emitter& out, const CPublicAlg& alg);
    virtual int32_t MakeYaml_DynamicPresets(YAML::Emitter& out, const CPublicAlg& alg);
    virtual int32_t MakeYaml_UserExternalPresetFile(YAML::Emitter& out);
    virtual int32_t MakeYaml_FactoryPresets(YAML::Emitter& out);
    virtual int32_t LoadMenu_ExecuteSelectedPopupMenuItem(const CPublicAlg& alg,
                                                          PluginViewManager::ZCPopupMenuItemData* item,
                                                          const ZCFixedStringBase& title, bool modifier);
    virtual int32_t LoadMenu_PrepareMenu(CPresetMenu& menu, PluginViewManager::ZCPopupMenuItemData& menuData,
                                         bool touchFriendly);
    virtual int32_t LoadMenu_LoadPreset(const CPublicAlg& alg, CPresetInfo* preset, const ZCFixedStringBase& title);
    virtual int32_t LoadMenu_DeletePreset(const CPublicAlg& alg, CPresetInfo* preset);
    virtual int32_t LoadMenu_LoadPluginSpecificPreset(const CPublicAlg& alg, EMenuItemType type, CPresetInfo* preset,
                                                      const ZCFixedStringBase& title);
    // -1 starts at 0 (forward) or count - 1 (back); the result wraps at both ends.
    virtual int32_t ComputePresetIndex(int32_t index, bool forward, int32_t count);
    // The factory presets followed by the dynamic ones; section 3 moves index
    // past the factory presets.
    virtual int32_t GetPresetsVecAndIndexForFactoryAndDynamicFactorySections(EPresetSection section,
                                                                             PresetInfoPtrVec& list, int32_t& index);
    virtual int32_t LoadMenu_IterateDynamicFactoryPresetsFiles(SPresetGroupDescVec& groups, CPresetMenu& menu,
                                                               PluginViewManager::ZCPopupMenuItemData& parent,
                                                               const ZCDynamicFactoryPreset& source);
    // -2 when the plug-in vetoes the load.
    virtual int LoadPresetToPlugin(const CPublicAlg& alg, CPresetInfo& preset, bool notify);
    virtual int32_t SavePresetFromPlugin(const CPublicAlg& alg, CPresetInfo& preset, bool withSetupNames);
    virtual int32_t LoadPresetFromCurrentPresetSection(const CPublicAlg& alg, bool forward);
    virtual int32_t LoadMenu_OpenUserExternalPresetsFile(const CPublicAlg& alg);

    // The operations the algorithm shell calls; virtual so that a plug-in's
    // or a test's manager sees them too.
    virtual void SetActiveSetup(EPluginSetup setup);
    virtual void CopySetup(EPluginSetup from, EPluginSetup to);
    virtual int32_t UpdatePluginSetup(CPresetInfo* preset);
    virtual int32_t GetCurrentSetupPresetChunk(const CPublicAlg& alg, Utils::ZCStMemObj& memory, bool withPluginData);
    // The stored preset of a setup (0 or 1), null for another.
    virtual CPresetInfo* GetSetupPresetInfo(EPluginSetup setup);
    // -7967 when the index is past the end.
    virtual int GetFactoryPresetName(unsigned index, ZCFixedStringBase& name);
    virtual unsigned GetNumFactoryPresets();
    virtual int LoadFactoryPresetToPluginByName(const CPublicAlg& alg, const char* name, bool dynamic);
    virtual int LoadFactoryPresetToPluginByIndex(const CPublicAlg& alg, unsigned index);
    virtual int ReadFactoryPresetFromFile(const CPublicAlg& alg, const char* path, bool clearFirst, bool dynamic);

    // Host chunks; they run under the algorithm lock on any thread.
    static int32_t PreparePresetChunk(const CPublicAlg& alg, Utils::ZCStMemObj& memory, bool withPluginData);
    static int32_t SetPresetChunk(const CPublicAlg& alg, const Utils::ZCStConstMemObj& chunk);

    // Folders and files.
    void InitializePresetFileTemplate(const CPublicAlg& alg);
    static int32_t CreatePathToPluginSettingsFolder(const CPublicAlg& alg, FM::ZCStPath& path);
    static int32_t CreatePathToFactoryPresetFile(const CPublicAlg& alg, FM::ZCStPath& path);
    static int32_t CreatePathToUserMenuPresetFile(const CPublicAlg& alg, FM::ZCStPath& path);
    static int32_t CreatePathToDefaultPresetFile(const CPublicAlg& alg, FM::ZCStPath& path);
    static int32_t CreatePathToClipboardPresetFile(const CPublicAlg& alg, FM::ZCStPath& path);
    // 0 when the file exists or was copied from the folder above or created empty.
    static int32_t OpenOrCreateUserMenuSettingsFile(const FM::ZCStPath& path, ZTResContainerType* container);

    // Setups.
    EPluginSetup GetActiveSetup() const { return m_ActiveSetup.load(std::memory_order_acquire); }
    // The stored preset of the active setup (UI thread).
    CPresetInfo& GetCurrentPreset();
    // The preset index of a setup's stored preset, safe from any thread.
    uint32_t GetStoredPresetIndex(EPluginSetup setup) const;

    // Factory presets. GetFactoryPreset: -7965 and out unchanged without
    // presets, -7964 and the first preset past the end.
    int32_t GetFactoryPreset(const CPublicAlg& alg, CPresetInfo& out, unsigned index);
    CPresetsFileInfo GetFactoryPresetsFile() const { return m_FactoryPresetsFile; }
    const PresetInfoPtrVec& GetFactoryPresets() const { return m_FactoryPresets; }
    int32_t WriteAllPresetsToXML(XML::CXMLElement& element);

    // User menu and user external presets.
    CPresetsFileInfo& GetUserMenuPresetsFile() { return m_UserMenuPresetsFile; }
    CPresetsFileInfo GetUserExternalPresetsFile() const { return m_UserExternalPresetsFile; }
    const CPresetsFileInfo& GetDefaultPresetFile() const { return m_DefaultPresetFile; }
    const CPresetsFileInfo& GetPresetFileTemplate() const { return m_NewFileTemplate; }
    const PresetInfoPtrVec& GetUserExternalPresets() const { return m_UserExternalPresets; }
    bool GetOpenUserExternalFileLoadsFirstPreset() const { return m_OpenLoadsFirstPreset; }
    int32_t LoadUserMenuPresetToPluginByName(const CPublicAlg& alg, const char* name);
    int32_t LoadUserExternalPresetToPluginByName(const CPublicAlg& alg, const char* name);

    // Preset names: the name, or "Untitled Preset" when empty, made unique in
    // the list by counting up its last digit run or appending " 1"; the
    // result fits 127 bytes, cut on a character boundary.
    static int32_t CreateNextUniqueName(const ZCFixedStringBase& name, const PresetInfoPtrVec& list,
                                        ZCFixedStringBase& out);
    // False when a preset of the list has exactly the name.
    static bool IsPresetNameUnique(const ZCFixedStringBase& name, const PresetInfoPtrVec& list);

    // 1 when a preset holds two plug-in-specific blocks of one tag id in one
    // setup record, else 0.
    static int32_t PresetsSanityCheck(const PresetInfoPtrVec& list);

    // Dynamic factory presets.
    const ZCDynamicFactoryPresetsJustInTime& GetDynamicFactoryPresetsJustInTime() const { return m_DynamicJustInTime; }
    const PresetInfoPtrVec& GetDynamicFactoryPresets() const { return m_DynamicFactoryPresets; }
    int32_t ParseFolderContents(const CPublicAlg& alg, EFolderParseType parseType, const FM::ZCStPath& folder,
                                uint32_t counter, SPresetGroupDesc& group, bool recurse, bool compatibleTypes,
                                ZCFourCC type);
    int32_t AddPresetFile(const CPublicAlg& alg, EFolderParseType parseType, const FM::ZCStPath& file,
                          SPresetGroupDesc& group, bool compatibleTypes, ZCFourCC type, EPresetSection section);
    int32_t IterateFolderForXPSFiles(const CPublicAlg& alg, EFolderParseType parseType,
                                     const ZCDynamicFactoryPreset& source, SPresetGroupDesc& group);
    static FM::ZCStPath GetGroupPathRecursively(const SPresetGroupDesc& group);

    // Folders deeper than this below a source are not entered.
    static constexpr unsigned kMaxFolderDepth = 32;

protected:
    // The scan runs once per manager.
    int32_t ScanForDynamicFactoryPresets(const CPublicAlg& alg);
    // The load sequence: all load flags, the data read, then the load.
    int32_t LoadPresetSequence(const CPublicAlg& alg, CPresetInfo& preset);
    void StorePreset(EPluginSetup setup, const CPresetInfo& preset);

private:
    int32_t ParseFolderContentsAtDepth(const CPublicAlg& alg, EFolderParseType parseType, const FM::ZCStPath& folder,
                                       uint32_t counter, SPresetGroupDesc& group, bool recurse, bool compatibleTypes,
                                       ZCFourCC type, unsigned depth);
    int32_t ReadFactoryPresets(const CPublicAlg& alg);
    static int32_t LoadByName(const CPublicAlg& alg, CPresetsManager& self, const PresetInfoPtrVec& list,
                              const char* name, int32_t missing);

    std::atomic<EPluginSetup> m_ActiveSetup{eSetupA};
    CPresetInfo m_StoredPresets[2];
    // The stored presets' indexes, read by host threads while the UI thread replaces the presets.
    std::atomic<uint32_t> m_StoredPresetIndex[2] = {0xFFFFFFFF, 0xFFFFFFFF};
    CPresetsFileInfo m_FactoryPresetsFile;
    CPresetsFileInfo m_NewFileTemplate;
    PresetInfoPtrVec m_FileDynamicFactoryPresets; // owned
    PresetInfoPtrVec m_FactoryPresets;            // owned
    PresetInfoPtrVec m_UserMenuPresets;           // owned
    PresetInfoPtrVec m_DynamicFactoryPresets;     // into the group tree
    PresetInfoPtrVec m_UserExternalPresets;       // owned
    ZCDynamicFactoryPresetsJustInTime m_DynamicJustInTime;
    CPresetsFileInfo m_UserMenuPresetsFile;
    bool m_OpenLoadsFirstPreset = true;
    CPresetsFileInfo m_DefaultPresetFile;
    CPresetsFileInfo m_UserExternalPresetsFile;
};

// What the presets layer gives the shell: the manager's maker, the static
// chunk operations (PreparePresetChunk, SetPresetChunk) and the road to the
// manager's GetCurrentSetupPresetChunk. Each takes the algorithm's facade.
struct TOLVA_API ZSPresetsManagerServices {
    CPresetsManager* (*Create)(const CPublicAlg& alg) = nullptr;
    int32_t (*PreparePresetChunk)(const CPublicAlg& alg, Utils::ZCStMemObj& memory, bool flag) = nullptr;
    int32_t (*SetPresetChunk)(const CPublicAlg& alg, const Utils::ZCStConstMemObj& data) = nullptr;
    int32_t (*GetCurrentSetupPresetChunk)(const CPublicAlg& alg, Utils::ZCStMemObj& memory, bool flag) = nullptr;
};

// Null leaves every algorithm without a presets manager. The record is
// copied. The library installs the real manager's services when it loads.
TOLVA_API void SetPresetsManagerServices(const ZSPresetsManagerServices* services);
TOLVA_API const ZSPresetsManagerServices& GetPresetsManagerServices();
// The services of this manager class (null only for a failed allocation).
TOLVA_API const ZSPresetsManagerServices& GetDefaultPresetsManagerServices();

} // namespace Preset
TOLVA_END_NAMESPACE
