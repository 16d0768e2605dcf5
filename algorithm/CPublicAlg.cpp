#include "algorithm/CPublicAlg.h"

TOLVA_BEGIN_NAMESPACE

bool CPublicAlg::AllowLoadPresetToPlugin() const
{
    return m_Algorithm->AllowLoadPresetToPlugin();
}

EPluginSetup CPublicAlg::GetActiveSetup()
{
    return m_Algorithm->GetActiveSetup();
}

const ZCFixedString<63>& CPublicAlg::GetAlgName() const
{
    return m_Algorithm->GetAlgName();
}

ZCFourCC CPublicAlg::GetAlgSubType()
{
    return m_Algorithm->GetAlgSubType();
}

ZCFourCC CPublicAlg::GetAlgType()
{
    return m_Algorithm->GetAlgType();
}

int CPublicAlg::GetDataFolder(FM::ZCStPath& path) const
{
    return m_Algorithm->GetDataFolder(path);
}

int CPublicAlg::GetDataSubFolder(const char* name, FM::ZCStPath& path) const
{
    return m_Algorithm->GetDataSubFolder(name, path);
}

int CPublicAlg::GetPathToFileInDataFolder(const char* name, FM::ZCStPath& path) const
{
    return m_Algorithm->GetPathToFileInDataFolder(name, path);
}

unsigned CPublicAlg::GetNumParams() const
{
    return m_Algorithm->GetNumParams();
}

const TolvaComponentInfo& CPublicAlg::GetPlugInCD() const
{
    return m_Algorithm->GetCD();
}

int CPublicAlg::GetPluginDynamicFactoryPresetsDirectories(std::vector<FM::ZCStPath>& list) const
{
    return m_Algorithm->GetPluginDynamicFactoryPresetsDirectories(list);
}

int16_t CPublicAlg::GetPresetResourceNumber() const
{
    return m_Algorithm->GetPresetResourceNumber();
}

void CPublicAlg::GetPresetSpecificDataAsYaml(YAML::Emitter& out) const
{
    m_Algorithm->GetPresetSpecificDataAsYaml(out);
}

void CPublicAlg::SetPresetSpecificDataFromYaml(YAML::Node& node) const
{
    m_Algorithm->SetPresetSpecificDataFromYaml(node);
}

ZCFixedString<63> CPublicAlg::GetProcessorTypeString()
{
    return m_Algorithm->GetProcessorTypeString();
}

int CPublicAlg::GetResourcesBase() const
{
    return m_Algorithm->GetCodeResID();
}

Preset::EReplyFromPresetFilter CPublicAlg::QueryPresetFilter(Preset::EQueryPresetFilter query, const char* text,
                                                             Preset::CPresetInfo* preset, int value) const
{
    return m_Algorithm->QueryPresetFilter(query, text, preset, value);
}

ZTResContainerType* CPublicAlg::ResourceContainer() const
{
    ZTResContainerType** container = m_Algorithm->ResourceContainer();
    return container != nullptr ? *container : nullptr;
}

void CPublicAlg::UpdateAlg() const
{
    m_Algorithm->UpdateDSPCoefs(true);
}

TOLVA_END_NAMESPACE
