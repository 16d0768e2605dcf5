#pragma once
// The narrow facade of an algorithm that the preset, undo and GUI code take
// instead of the whole algorithm: one pointer and forwarding operations.
#include "algorithm/cALGORITHM.h"
#include "foundation/TolvaNamespace.h"

#include <vector>

TOLVA_BEGIN_NAMESPACE

struct ZSPluginView;

class TOLVA_API CPublicAlg {
public:
    explicit CPublicAlg(cALGORITHM* algorithm) : m_Algorithm(algorithm) {}
    CPublicAlg(const CPublicAlg&) = default;
    CPublicAlg& operator=(const CPublicAlg&) = default;

    cALGORITHM* Algorithm() const { return m_Algorithm; }

    bool AllowLoadPresetToPlugin() const;
    int DisplayMessage(const char* text) const;
    EPluginSetup GetActiveSetup();
    const ZCFixedString<63>& GetAlgName() const;
    ZCFourCC GetAlgSubType();
    ZCFourCC GetAlgType();
    int GetDataFolder(FM::ZCStPath& path) const;
    int GetDataSubFolder(const char* name, FM::ZCStPath& path) const;
    int GetPathToFileInDataFolder(const char* name, FM::ZCStPath& path) const;
    // The native window of the GUI's plug-in view; null without a GUI or view.
    void* GetNativePluginView() const;
    // Null without a GUI.
    ZSPluginView* GetPluginView() const;
    unsigned GetNumParams() const;
    const TolvaComponentInfo& GetPlugInCD() const;
    int GetPluginDynamicFactoryPresetsDirectories(std::vector<Preset::ZCDynamicFactoryPreset>& list) const;
    int16_t GetPresetResourceNumber() const;
    bool IsPresetFileInResource() const;
    void GetPresetSpecificDataAsYaml(YAML::Emitter& out) const;
    void SetPresetSpecificDataFromYaml(YAML::Node& node) const;
    ZCFixedString<63> GetProcessorTypeString();
    int GetResourcesBase() const;
    // The active setup's name.
    const ZCFixedStringBase& GetSetupName() const;
    void SetSetupName(const char* name) const;
    // The version text of the plug-in file.
    ZCFixedString<63> GetVersNumString();
    // The load's result; the presets manager is updated only after a load
    // that answered 0, when asked.
    int LoadFromPreset(Preset::CPresetInfo* preset, bool updateManager, bool notify) const;
    Preset::EReplyFromPresetFilter QueryPresetFilter(Preset::EQueryPresetFilter query, const char* text,
                                                     Preset::CPresetInfo* preset, int value) const;
    ZTResContainerType* ResourceContainer() const;
    int SaveToPreset(Preset::CPresetInfo* preset, bool saveNames, bool bothSetups, bool pluginHooks) const;
    // As SaveToPreset, every ignore mark preset to 1.
    int SaveToMidiMap(Preset::CPresetInfo* preset, bool saveNames, bool bothSetups, bool pluginHooks) const;
    // Builds and sends the coefficients.
    void UpdateAlg() const;

private:
    cALGORITHM* m_Algorithm;
};

TOLVA_END_NAMESPACE
