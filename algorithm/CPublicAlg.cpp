/*
 * Forwards calls to the algorithm behind m_Algorithm, so that preset code can work with an
 * algorithm without holding it directly. The pointer is used without a test, so a CPublicAlg must
 * wrap a live algorithm. Most methods pass arguments and replies through unchanged; the preset,
 * setup name, version and resource methods add fixed arguments or a small step of their own.
 */
#include "algorithm/CPublicAlg.h"

#include "foundation/UtilsSystem.h"

TOLVA_BEGIN_NAMESPACE

bool CPublicAlg::AllowLoadPresetToPlugin() const
{
    return m_Algorithm->AllowLoadPresetToPlugin();
}

int CPublicAlg::DisplayMessage(const char* text) const
{
    return m_Algorithm->DisplayMessage(text);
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

int CPublicAlg::GetPluginDynamicFactoryPresetsDirectories(std::vector<Preset::ZCDynamicFactoryPreset>& list) const
{
    return m_Algorithm->GetPluginDynamicFactoryPresetsDirectories(list);
}

bool CPublicAlg::IsPresetFileInResource() const
{
    return m_Algorithm->IsPresetFileInResource();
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

// The name is that of the setup in use at the time of the call, since eCurrentSetup is filled in
// here.
const ZCFixedStringBase& CPublicAlg::GetSetupName() const
{
    return m_Algorithm->GetSetupName(eCurrentSetup);
}

// Changes the algorithm although the method is const: constness covers the m_Algorithm pointer,
// not the object it points to.
void CPublicAlg::SetSetupName(const char* name) const
{
    m_Algorithm->SetSetupName(name, eCurrentSetup);
}

ZCFixedString<63> CPublicAlg::GetVersNumString()
{
    ZCFixedString<63> text;
    m_Algorithm->GetVersNumString(text, false);
    return text;
}

int CPublicAlg::LoadFromPreset(Preset::CPresetInfo* preset, bool updateManager, bool notify) const
{
    const int result = m_Algorithm->LoadFromPreset(preset, notify);
    // The manager is told about the preset only after a load that succeeded, so a failed load
    // leaves its state alone. The result of the load is what the caller gets in both cases.
    if (result == eNoErr && updateManager)
        m_Algorithm->UpdatePresetManager(preset);
    return result;
}

Preset::EReplyFromPresetFilter CPublicAlg::QueryPresetFilter(Preset::EQueryPresetFilter query, const char* text,
                                                             Preset::CPresetInfo* preset, int value) const
{
    return m_Algorithm->QueryPresetFilter(query, text, preset, value);
}

ZTResContainerType* CPublicAlg::ResourceContainer() const
{
    // The algorithm answers with a pointer to its container pointer. Both levels can be null, and
    // both cases reach the caller as nullptr.
    ZTResContainerType** container = m_Algorithm->ResourceContainer();
    return container != nullptr ? *container : nullptr;
}

int CPublicAlg::SaveToPreset(Preset::CPresetInfo* preset, bool saveNames, bool bothSetups, bool pluginHooks) const
{
    return m_Algorithm->SaveToPreset(preset, saveNames, bothSetups, pluginHooks, false);
}

// Shares its path with SaveToPreset; the last argument, true here and false there, is the one
// difference.
int CPublicAlg::SaveToMidiMap(Preset::CPresetInfo* preset, bool saveNames, bool bothSetups, bool pluginHooks) const
{
    return m_Algorithm->SaveToPreset(preset, saveNames, bothSetups, pluginHooks, true);
}

void CPublicAlg::UpdateAlg() const
{
    m_Algorithm->UpdateDSPCoefs(true);
}

TOLVA_END_NAMESPACE
