#pragma once
// The narrow facade of an algorithm that the preset, undo and GUI code take
// instead of the whole algorithm: one pointer and forwarding operations.
#include "algorithm/cALGORITHM.h"
#include "foundation/TolvaNamespace.h"

#include <vector>

TOLVA_BEGIN_NAMESPACE

class TOLVA_API CPublicAlg {
public:
    explicit CPublicAlg(cALGORITHM* algorithm) : m_Algorithm(algorithm) {}
    CPublicAlg(const CPublicAlg&) = default;
    CPublicAlg& operator=(const CPublicAlg&) = default;

    cALGORITHM* Algorithm() const { return m_Algorithm; }

    bool AllowLoadPresetToPlugin() const;
    EPluginSetup GetActiveSetup();
    const ZCFixedString<63>& GetAlgName() const;
    ZCFourCC GetAlgSubType();
    ZCFourCC GetAlgType();
    int GetDataFolder(FM::ZCStPath& path) const;
    int GetDataSubFolder(const char* name, FM::ZCStPath& path) const;
    int GetPathToFileInDataFolder(const char* name, FM::ZCStPath& path) const;
    unsigned GetNumParams() const;
    const TolvaComponentInfo& GetPlugInCD() const;
    int GetPluginDynamicFactoryPresetsDirectories(std::vector<FM::ZCStPath>& list) const;
    int16_t GetPresetResourceNumber() const;
    void GetPresetSpecificDataAsYaml(YAML::Emitter& out) const;
    void SetPresetSpecificDataFromYaml(YAML::Node& node) const;
    ZCFixedString<63> GetProcessorTypeString();
    int GetResourcesBase() const;
    Preset::EReplyFromPresetFilter QueryPresetFilter(Preset::EQueryPresetFilter query, const char* text,
                                                     Preset::CPresetInfo* preset, int value) const;
    ZTResContainerType* ResourceContainer() const;
    // Builds and sends the coefficients.
    void UpdateAlg() const;

private:
    cALGORITHM* m_Algorithm;
};

TOLVA_END_NAMESPACE
