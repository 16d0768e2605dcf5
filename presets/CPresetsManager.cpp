#include "presets/CPresetsManager.h"

#include "algorithm/CPublicAlg.h"
#include "algorithm/cALGORITHM.h"
#include "component/TolvaComponentInfo.h"
#include "files/RMResourceManager.h"
#include "files/ZCStFile.h"
#include "files/ZCStPath.h"
#include "foundation/UtilsSystem.h"
#include "foundation/ZCStMemObj.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "presets/CPresetAPI.h"
#include "presets/PresetsManagerDetail.h"
#include "presets/model/CPresetInfoXML.h"
#include "xml/CXMLElement.h"

#include <cstring>
#include <memory>
#include <new>

TOLVA_BEGIN_NAMESPACE
namespace Preset {

namespace {

ZSPresetsManagerServices g_Services;

bool IsSetup(EPluginSetup setup)
{
    return setup == eSetupA || setup == eSetupB;
}

CPresetsManager* CreateManager(const CPublicAlg& alg)
{
    if (alg.Algorithm() == nullptr)
        return nullptr;
    return Detail::NoThrow(static_cast<CPresetsManager*>(nullptr),
                           [&] { return new (std::nothrow) CPresetsManager(alg); });
}

int32_t CurrentSetupChunk(const CPublicAlg& alg, Utils::ZCStMemObj& memory, bool withPluginData)
{
    CPresetsManager* manager = alg.Algorithm() != nullptr ? alg.Algorithm()->GetPresetsManager() : nullptr;
    if (manager == nullptr)
        return eMemNullPointer;
    return manager->GetCurrentSetupPresetChunk(alg, memory, withPluginData);
}

// Settings files are in the current form of XML preset files.
void SetFileInfo(CPresetsFileInfo& file, const FM::ZCStPath& path, EPresetSection section, EPresetsFormat format)
{
    static_cast<FM::ZCStPath&>(file) = path;
    file.SetSection(section);
    file.SetFormat(format);
}

} // namespace

void SetPresetsManagerServices(const ZSPresetsManagerServices* services)
{
    g_Services = services != nullptr ? *services : ZSPresetsManagerServices();
}

const ZSPresetsManagerServices& GetPresetsManagerServices()
{
    return g_Services;
}

const ZSPresetsManagerServices& GetDefaultPresetsManagerServices()
{
    static const ZSPresetsManagerServices services{&CreateManager, &CPresetsManager::PreparePresetChunk,
                                                   &CPresetsManager::SetPresetChunk, &CurrentSetupChunk};
    return services;
}

// Construction and start.

CPresetsManager::CPresetsManager() = default;

CPresetsManager::CPresetsManager(const CPublicAlg& alg)
{
    Detail::NoThrowCode([&]() -> int {
        cALGORITHM* algorithm = alg.Algorithm();
        if (algorithm == nullptr)
            return eMemNullPointer;
        const EPluginSetup active = algorithm->GetActiveSetup();
        m_ActiveSetup.store(IsSetup(active) ? active : eSetupA, std::memory_order_release);
        FM::ZCStPath path;
        if (int32_t result = CreatePathToUserMenuPresetFile(alg, path))
            return result;
        SetFileInfo(m_UserMenuPresetsFile, path, eUserMenuSection, eXPSFile);
        if (int32_t result = CreatePathToDefaultPresetFile(alg, path))
            return result;
        SetFileInfo(m_DefaultPresetFile, path, eUserFileSection, eXPSFile);
        if (int32_t result = ReadFactoryPresets(alg))
            return result;
        InitializePresetFileTemplate(alg);
        return eNoErr;
    });
}

CPresetsManager::~CPresetsManager()
{
    ClearPresetInfoPtrVec(m_FileDynamicFactoryPresets);
    ClearPresetInfoPtrVec(m_FactoryPresets);
    ClearPresetInfoPtrVec(m_UserMenuPresets);
    ClearPresetInfoPtrVec(m_UserExternalPresets);
    m_DynamicFactoryPresets.clear();
}

int32_t CPresetsManager::ReadFactoryPresets(const CPublicAlg& alg)
{
    FM::ZCStPath path;
    if (int32_t result = CreatePathToFactoryPresetFile(alg, path))
        return result;
    FM::ZCStPath containerPath;
    if (RM::GetContainerPath(alg.ResourceContainer(), containerPath) == eNoErr)
        static_cast<FM::ZCStPath&>(m_FactoryPresetsFile) = containerPath;
    if (OpenOrCreateUserMenuSettingsFile(path, alg.ResourceContainer()) == eNoErr) {
        static_cast<FM::ZCStPath&>(m_FactoryPresetsFile) = path;
        m_FactoryPresetsFile.SetReadOnlySource(true);
        m_FactoryPresetsFile.SetSection(eFactorySection);
        m_FactoryPresetsFile.SetFormat(CPresetAPI::GetPresetFileFormat(alg, m_FactoryPresetsFile));
    }
    if (m_FactoryPresetsFile.IsValidPresetFile()) {
        if (!m_FactoryPresetsFile.IsFileFormatSupported())
            CPresetAPI::ConvertFileToCurrFormat(alg, m_FactoryPresetsFile);
        cALGORITHM* algorithm = alg.Algorithm();
        CPresetAPI::GetPresetList(alg, m_FactoryPresetsFile, m_FactoryPresets, algorithm->GetAlgType(),
                                  algorithm->GetAlgSubType(), alg.GetPresetResourceNumber(), false);
        if (!m_FactoryPresets.empty()) {
            CPresetInfo* first = m_FactoryPresets.front();
            alg.QueryPresetFilter(ManagerDetail::kQueryPresetLoaded, first->GetPresetName().c_str(), first, 0);
        }
    }
    return eNoErr;
}

int32_t CPresetsManager::Init(const CPublicAlg& alg)
{
    LoadDefaultPreset(alg);
    ScanForDynamicFactoryPresets(alg);
    return eNoErr;
}

void CPresetsManager::InitializePresetFileTemplate(const CPublicAlg& alg)
{
    FM::ZCStPath path(eUserDomain, eDesktopFolder);
    ZCFixedString<255> leaf(alg.GetAlgName().c_str());
    leaf.append(" setups.xps");
    path.Append(leaf.c_str());
    SetFileInfo(m_NewFileTemplate, path, eUserFileSection, eXPSFile);
}

int32_t CPresetsManager::CreatePathToPluginSettingsFolder(const CPublicAlg& alg, FM::ZCStPath& path)
{
    return Detail::NoThrowCode([&]() -> int {
        FM::ZCStPath folder;
        if (Utils::IsVistaOrAbove()) {
            folder = FM::ZCStPath(eLocalDomain, eTolvaSharedUserDataFolder);
        } else {
            if (alg.Algorithm() == nullptr)
                return eMemNullPointer;
            folder = FM::ZCStPath(alg.GetPlugInCD().pluginFilePath, "..");
        }
        int code = eNoErr;
        if (!folder.IsValid(code))
            return code != eNoErr ? code : eGenericErr;
        folder.Append("Plug-In Settings");
        if (!folder.IsValid(code))
            return code != eNoErr ? code : eGenericErr;
        if (!folder.IsExist() && !folder.IsFileSystemLink()) {
            if (int result = FM::CreateFolder(folder))
                return result;
        } else if (!folder.IsFolder()) {
            folder.ResolveFileSystemLink();
            if (!folder.IsFolder())
                return eFMIsNotAFolder;
        }
        path = folder;
        return eNoErr;
    });
}

namespace {

int32_t SettingsFile(const CPublicAlg& alg, FM::ZCStPath& path, const char* suffix, bool named)
{
    return Detail::NoThrowCode([&]() -> int {
        FM::ZCStPath folder;
        if (int32_t result = CPresetsManager::CreatePathToPluginSettingsFolder(alg, folder))
            return result;
        ZCFixedString<255> leaf;
        if (named)
            leaf.append(alg.GetAlgName().c_str());
        leaf.append(suffix);
        if (int result = folder.Append(leaf.c_str()))
            return result;
        path = folder;
        return eNoErr;
    });
}

} // namespace

int32_t CPresetsManager::CreatePathToFactoryPresetFile(const CPublicAlg& alg, FM::ZCStPath& path)
{
    if (alg.Algorithm() != nullptr && alg.IsPresetFileInResource()) {
        path = alg.GetPlugInCD().pluginFilePath;
        int code = eNoErr;
        return path.IsValid(code) ? eNoErr : (code != eNoErr ? code : eGenericErr);
    }
    return SettingsFile(alg, path, " Factory Settings.xps", true);
}

int32_t CPresetsManager::CreatePathToUserMenuPresetFile(const CPublicAlg& alg, FM::ZCStPath& path)
{
    return SettingsFile(alg, path, " Settings.xps", true);
}

int32_t CPresetsManager::CreatePathToDefaultPresetFile(const CPublicAlg& alg, FM::ZCStPath& path)
{
    return SettingsFile(alg, path, " Default Preset.xps", true);
}

int32_t CPresetsManager::CreatePathToClipboardPresetFile(const CPublicAlg& alg, FM::ZCStPath& path)
{
    return SettingsFile(alg, path, "Preset-Clipboard.yps", false);
}

int32_t CPresetsManager::OpenOrCreateUserMenuSettingsFile(const FM::ZCStPath& path, ZTResContainerType* container)
{
    return Detail::NoThrowCode([&]() -> int {
        if (path.IsExist())
            return eNoErr;
        int result = eNoErr;
        if (std::strcmp(path.GetExtension().c_str(), "xps") == 0) {
            // The same name one folder further up, e.g. left there by an older installation.
            const FM::ZCStPath above(path, "../..");
            FM::ZCStPath candidate(above, path.GetLeaf().c_str());
            if (candidate.IsFile(true))
                result = FM::DuplicateFile(candidate, path, eCreateAlways);
        }
        if (!path.IsExist())
            return CPresetAPI::CreatePresetFile(path, container);
        return result;
    });
}

int32_t CPresetsManager::GetSaveDirectoryDefaultPath(const CPublicAlg&, FM::ZCStPath&)
{
    return eFMFileNotFound;
}

// Setups.

void CPresetsManager::SetActiveSetup(EPluginSetup setup)
{
    if (IsSetup(setup))
        m_ActiveSetup.store(setup, std::memory_order_release);
}

void CPresetsManager::StorePreset(EPluginSetup setup, const CPresetInfo& preset)
{
    if (!IsSetup(setup) || &m_StoredPresets[setup] == &preset)
        return;
    m_StoredPresets[setup] = preset;
    m_StoredPresetIndex[setup].store(preset.GetPresetIndex(), std::memory_order_release);
}

void CPresetsManager::CopySetup(EPluginSetup from, EPluginSetup to)
{
    if (!IsSetup(from) || !IsSetup(to) || from == to)
        return;
    Detail::NoThrowCode([&] {
        StorePreset(to, m_StoredPresets[from]);
        return eNoErr;
    });
}

int32_t CPresetsManager::UpdatePluginSetup(CPresetInfo* preset)
{
    if (preset == nullptr)
        return eMemNullPointer;
    return Detail::NoThrowCode([&] {
        StorePreset(GetActiveSetup(), *preset);
        return eNoErr;
    });
}

CPresetInfo* CPresetsManager::GetSetupPresetInfo(EPluginSetup setup)
{
    return IsSetup(setup) ? &m_StoredPresets[setup] : nullptr;
}

CPresetInfo& CPresetsManager::GetCurrentPreset()
{
    return m_StoredPresets[GetActiveSetup()];
}

uint32_t CPresetsManager::GetStoredPresetIndex(EPluginSetup setup) const
{
    if (setup == eCurrentSetup)
        setup = GetActiveSetup();
    return IsSetup(setup) ? m_StoredPresetIndex[setup].load(std::memory_order_acquire) : 0xFFFFFFFFu;
}

// Loading into the plug-in.

int CPresetsManager::LoadPresetToPlugin(const CPublicAlg& alg, CPresetInfo& preset, bool notify)
{
    if (alg.Algorithm() == nullptr)
        return eMemNullPointer;
    // A veto is no load: the callers must not record one.
    if (!alg.AllowLoadPresetToPlugin())
        return eUserCanceled;
    const int result = alg.LoadFromPreset(&preset, false, notify);
    if (result == eNoErr)
        Detail::NoThrowCode([&] {
            StorePreset(GetActiveSetup(), preset);
            return eNoErr;
        });
    return result;
}

int32_t CPresetsManager::SavePresetFromPlugin(const CPublicAlg& alg, CPresetInfo& preset, bool withSetupNames)
{
    if (alg.Algorithm() == nullptr)
        return eMemNullPointer;
    return alg.SaveToPreset(&preset, withSetupNames, false, true);
}

int32_t CPresetsManager::LoadPresetSequence(const CPublicAlg& alg, CPresetInfo& preset)
{
    if (alg.Algorithm() == nullptr)
        return eMemNullPointer;
    preset.SetAllLoadFlags(true);
    const int32_t read = CPresetAPI::ReadPresetInfo(alg, preset, ZCFourCC("????"));
    if (read != eNoErr)
        return read;
    if (preset.GetPresetDataVec().empty())
        return eNoErr;
    preset.SetAllLoadFlags(true);
    return LoadPresetToPlugin(alg, preset, true);
}

int32_t CPresetsManager::ComputePresetIndex(int32_t index, bool forward, int32_t count)
{
    if (index == -1)
        index = forward ? 0 : count - 1;
    else
        index += forward ? 1 : -1;
    if (index == -1)
        index = count - 1;
    else if (index >= count)
        index = 0;
    return index;
}

int32_t CPresetsManager::GetPresetsVecAndIndexForFactoryAndDynamicFactorySections(EPresetSection section,
                                                                                  PresetInfoPtrVec& list,
                                                                                  int32_t& index)
{
    return Detail::NoThrowCode([&] {
        list.clear();
        list.reserve(m_FactoryPresets.size() + m_DynamicFactoryPresets.size());
        list.insert(list.end(), m_FactoryPresets.begin(), m_FactoryPresets.end());
        list.insert(list.end(), m_DynamicFactoryPresets.begin(), m_DynamicFactoryPresets.end());
        if (section == eDynamicFactorySection && index >= 0)
            index += static_cast<int32_t>(m_FactoryPresets.size());
        return eNoErr;
    });
}

int32_t CPresetsManager::LoadPresetFromCurrentPresetSection(const CPublicAlg& alg, bool forward)
{
    cALGORITHM* algorithm = alg.Algorithm();
    if (algorithm == nullptr)
        return eMemNullPointer;
    return Detail::NoThrowCode([&]() -> int {
        const CPresetInfo& current = GetCurrentPreset();
        int32_t index = static_cast<int32_t>(current.GetPresetIndex());
        EPresetSection section = current.GetSection();
        if (section == eNoSection)
            section = eFactorySection;
        PresetInfoPtrVec list;
        ManagerDetail::ScopedPresetList owned;
        if (section == eFactorySection || section == eDynamicFactorySection) {
            GetPresetsVecAndIndexForFactoryAndDynamicFactorySections(section, list, index);
        } else {
            const CPresetsFileInfo file(current);
            CPresetAPI::GetPresetList(alg, file, owned.list, algorithm->GetAlgType(), algorithm->GetAlgSubType(), -1,
                                      false);
            list = owned.list;
        }
        if (list.empty())
            return eNoErr;
        // Separators and titles have no preset index but a place in the list:
        // step from the place of the current preset's index.
        if (index >= 0 && section != eDynamicFactorySection) {
            const size_t end = section == eFactorySection ? m_FactoryPresets.size() : list.size();
            for (size_t i = 0; i < end && i < list.size(); ++i) {
                const CPresetInfo* entry = list[i];
                if (!entry->IsSeperator() && !entry->IsDummyTitle() &&
                    entry->GetPresetIndex() == static_cast<uint32_t>(index)) {
                    index = static_cast<int32_t>(i);
                    break;
                }
            }
        }
        const int32_t count = static_cast<int32_t>(list.size());
        index = ComputePresetIndex(index, forward, count);
        // A filter that skips every preset leaves the plug-in as it is.
        for (int32_t tried = 0; ManagerDetail::IsSkipped(alg, *list[size_t(index)]); ++tried) {
            if (tried + 1 >= count)
                return eNoErr;
            index = ComputePresetIndex(index, forward, count);
        }
        CPresetInfo copy(*list[size_t(index)]);
        const int32_t result = LoadPresetSequence(alg, copy);
        alg.QueryPresetFilter(ManagerDetail::kQueryPresetLoaded, copy.GetPresetName().c_str(), &copy, 1);
        return result;
    });
}

// Factory presets.

unsigned CPresetsManager::GetNumFactoryPresets()
{
    return static_cast<unsigned>(m_FactoryPresets.size());
}

int CPresetsManager::GetFactoryPresetName(unsigned index, ZCFixedStringBase& name)
{
    if (index >= m_FactoryPresets.size())
        return eFactoryPresetNotFound;
    name = m_FactoryPresets[index]->GetPresetName();
    return eNoErr;
}

int32_t CPresetsManager::GetFactoryPreset(const CPublicAlg&, CPresetInfo& out, unsigned index)
{
    if (m_FactoryPresets.empty())
        return eNoFactoryPresets;
    return Detail::NoThrowCode([&] {
        if (index >= m_FactoryPresets.size()) {
            out = *m_FactoryPresets.front();
            return eFactoryPresetNumOutOfRange;
        }
        out = *m_FactoryPresets[index];
        return eNoErr;
    });
}

int CPresetsManager::LoadFactoryPresetToPluginByIndex(const CPublicAlg& alg, unsigned index)
{
    if (m_FactoryPresets.empty())
        return eNoFactoryPresets;
    if (index >= m_FactoryPresets.size())
        return eFactoryPresetNumOutOfRange;
    return Detail::NoThrowCode([&] {
        CPresetInfo copy(*m_FactoryPresets[index]);
        return LoadPresetSequence(alg, copy);
    });
}

int32_t CPresetsManager::LoadByName(const CPublicAlg& alg, CPresetsManager& self, const PresetInfoPtrVec& list,
                                    const char* name, int32_t missing)
{
    if (name == nullptr)
        return missing;
    for (const CPresetInfo* preset : list) {
        if (preset == nullptr || std::strcmp(preset->GetPresetName().c_str(), name) != 0)
            continue;
        return Detail::NoThrowCode([&] {
            CPresetInfo copy(*preset);
            return self.LoadPresetSequence(alg, copy);
        });
    }
    return missing;
}

int CPresetsManager::LoadFactoryPresetToPluginByName(const CPublicAlg& alg, const char* name, bool dynamic)
{
    return LoadByName(alg, *this, dynamic ? m_FileDynamicFactoryPresets : m_FactoryPresets, name,
                      eFactoryPresetNotFound);
}

int CPresetsManager::ReadFactoryPresetFromFile(const CPublicAlg& alg, const char* path, bool clearFirst, bool dynamic)
{
    cALGORITHM* algorithm = alg.Algorithm();
    if (algorithm == nullptr)
        return eMemNullPointer;
    return Detail::NoThrowCode([&]() -> int {
        if (path == nullptr || *path == '\0')
            return eFMFileNotFound;
        CPresetsFileInfo file{FM::ZCStPath(path)};
        file.SetReadOnlySource(true);
        file.SetSection(eFactorySection);
        if (!file.IsFile(true) || CPresetAPI::GetPresetFileFormat(alg, file) != eXPSFile)
            return eFMFileNotFound;
        file.SetFormat(eXPSFile);
        PresetInfoPtrVec& list = dynamic ? m_FileDynamicFactoryPresets : m_FactoryPresets;
        if (clearFirst)
            ClearPresetInfoPtrVec(list);
        m_FactoryPresetsFile = file;
        return CPresetAPI::GetPresetList(alg, file, list, algorithm->GetAlgType(), algorithm->GetAlgSubType(),
                                         alg.GetPresetResourceNumber(), true);
    });
}

int32_t CPresetsManager::WriteAllPresetsToXML(XML::CXMLElement& element)
{
    return Detail::NoThrowCode([&] {
        for (const CPresetInfo* preset : m_FactoryPresets) {
            std::unique_ptr<XML::CXMLElement> child(new XML::CXMLElement("Preset", ""));
            int status = eNoErr;
            WriteToXML_CPresetInfo(*preset, child.get(), status);
            if (status != eNoErr)
                return status;
            element.push_back(child.get());
            child.release();
        }
        return eNoErr;
    });
}

// User menu and user external presets.

int32_t CPresetsManager::LoadUserMenuPresetToPluginByName(const CPublicAlg& alg, const char* name)
{
    return LoadByName(alg, *this, m_UserMenuPresets, name, ePresetInfoNotFound);
}

int32_t CPresetsManager::LoadUserExternalPresetToPluginByName(const CPublicAlg& alg, const char* name)
{
    return LoadByName(alg, *this, m_UserExternalPresets, name, ePresetInfoNotFound);
}

int32_t CPresetsManager::SetUserExternalPresetsFile(const CPublicAlg&, const CPresetsFileInfo& file)
{
    return Detail::NoThrowCode([&] {
        m_UserExternalPresetsFile = file;
        return eNoErr;
    });
}

void CPresetsManager::SetOpenUserExternalFileLoadsFirstPreset(bool on)
{
    m_OpenLoadsFirstPreset = on;
}

int32_t CPresetsManager::UserExternalPresetFile_Open(const CPublicAlg& alg, const FM::ZCStPath& path)
{
    cALGORITHM* algorithm = alg.Algorithm();
    if (algorithm == nullptr)
        return eMemNullPointer;
    return Detail::NoThrowCode([&]() -> int {
        CPresetsFileInfo file(path);
        file.SetSection(eUserFileSection);
        file.SetFormat(CPresetAPI::GetPresetFileFormat(alg, file));
        if (!CPresetsFileInfo::IsValidFormat(file.GetFormat()))
            return eInvalidFileFormatProblem;
        ManagerDetail::ScopedPresetList presets;
        // A file that cannot be read is not opened.
        if (int result = CPresetAPI::GetPresetList(alg, file, presets.list, algorithm->GetAlgType(),
                                                   algorithm->GetAlgSubType(), -1, false))
            return result;
        if (int result = SetUserExternalPresetsFile(alg, file))
            return result;
        if (!m_OpenLoadsFirstPreset || presets.list.empty())
            return eNoErr;
        CPresetInfo copy(*presets.list.front());
        copy.SetChosenMenuItemType(static_cast<EMenuItemType>(ManagerDetail::kMenuItemFullPreset));
        return LoadPresetSequence(alg, copy);
    });
}

int32_t CPresetsManager::UserExternalPresetFile_LoadPresets(const CPublicAlg& alg)
{
    cALGORITHM* algorithm = alg.Algorithm();
    if (algorithm == nullptr)
        return eMemNullPointer;
    return Detail::NoThrowCode([&]() -> int {
        ClearPresetInfoPtrVec(m_UserExternalPresets);
        CPresetAPI::GetPresetList(alg, m_UserExternalPresetsFile, m_UserExternalPresets, algorithm->GetAlgType(),
                                  algorithm->GetAlgSubType(), -1, false);
        return m_UserExternalPresets.empty() ? eLoadPresetToPlugin_vec_empty : eNoErr;
    });
}

int32_t CPresetsManager::UserExternalPresetFile_Close()
{
    m_UserExternalPresetsFile.FM::ZCStPath::Clear();
    return eNoErr;
}

// Checks.

int32_t CPresetsManager::PresetsSanityCheck(const PresetInfoPtrVec& list)
{
    for (const CPresetInfo* preset : list) {
        if (preset == nullptr || preset->IsSeperator() || preset->IsDummyTitle())
            continue;
        for (const sPresetData* record : preset->GetPresetDataVec()) {
            if (record == nullptr)
                continue;
            const auto& blocks = record->m_PluginSpecific;
            for (size_t i = 0; i < blocks.size(); ++i)
                for (size_t j = i + 1; j < blocks.size(); ++j)
                    if (blocks[i] != nullptr && blocks[j] != nullptr && blocks[i]->GetID() == blocks[j]->GetID())
                        return 1;
        }
    }
    return 0;
}

} // namespace Preset
TOLVA_END_NAMESPACE
