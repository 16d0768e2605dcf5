// The presets manager for the preset browser page: preset locations as JSON,
// saves from the page's requests, presets added, removed and renamed in a
// file; and the preset menus as YAML trees.
#include "presets/CPresetsManager.h"

#include "algorithm/CPublicAlg.h"
#include "algorithm/cALGORITHM.h"
#include "files/RMResourceManager.h"
#include "files/ZCResKey.h"
#include "files/ZCStPath.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "presets/CPresetAPI.h"
#include "presets/PresetsManagerDetail.h"

#include <nlohmann/json.hpp>
#include <yaml-cpp/yaml.h>

#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// Serves the preset browser page: it reports preset file locations as JSON, writes the plug-in's
// current settings into preset files, and edits those files by preset name. Texts from the page
// are checked before a path is built from them; then SavePresetFromPlugin fills a CPresetInfo and
// CPresetAPI writes it. After a good write the saves also store the preset for the active setup
// and set the setup name. The MakeYaml methods append to an emitter the caller owns and turn
// preset lists into nested menus.
TOLVA_BEGIN_NAMESPACE
namespace Preset {

namespace {

constexpr int16_t kFactoryPresetsResID = 1000;
// Key for presets without a group type. They are listed without a sub-menu, and so is a preset
// whose own group type is this very text.
constexpr const char* kDefaultGroup = "DEFAULT";

nlohmann::json PathArray(const FM::ZCStPath& path)
{
    return nlohmann::json::array({std::string(path.GetNativePathString().c_str())});
}

// A text member of the request, or eValueNotFound when missing or not a text.
int TextMember(const nlohmann::json& request, const char* key, std::string& out)
{
    if (!request.is_object())
        return eValueNotFound;
    const auto it = request.find(key);
    if (it == request.end() || !it->is_string())
        return eValueNotFound;
    out = it->get<std::string>();
    return eNoErr;
}

// Compares whole path elements, not substrings: "/a/../b" splits into "", "a", ".." and "b" and so
// contains "..", while "/a/..b" does not.
bool HasElement(std::string_view text, std::string_view element)
{
    std::size_t start = 0;
    // Equality is allowed so that a closing slash yields its empty last element: for "a/" start
    // becomes 2, the size, where substr is still valid.
    while (start <= text.size()) {
        const std::size_t slash = text.find('/', start);
        const std::size_t end = slash == std::string_view::npos ? text.size() : slash;
        if (text.substr(start, end - start) == element)
            return true;
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    return false;
}

// A file name from the page: one leaf.
bool IsPlainLeaf(const std::string& name)
{
    // A NUL is refused because the name later passes through c_str(), where the text would end
    // early and lose the ".xps" added behind it.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// A folder from the page: complete, without "..", and an existing folder.
bool IsCompleteFolder(const std::string& folder)
{
    if (folder.empty() || folder.front() != '/' || folder.find('\0') != std::string::npos || HasElement(folder, ".."))
        return false;
    return FM::ZCStPath(folder.c_str()).IsFolder(true);
}

// A preset file to edit: a complete ".xps" path without "..".
bool IsCompletePresetFile(const FM::ZCStPath& path)
{
    int code = eNoErr;
    if (!path.IsValid(code))
        return false;
    const std::string_view text(path.c_str());
    if (text.empty() || text.front() != '/' || HasElement(text, ".."))
        return false;
    const std::size_t slash = text.rfind('/');
    const std::string_view leaf = text.substr(slash + 1);
    // The size test demands a name before the extension: the leaf "b.xps" has 5 characters and
    // passes, ".xps" has 4 and fails. The match is case-sensitive.
    return leaf.size() > 4 && leaf.substr(leaf.size() - 4) == ".xps";
}

// Writes one map from title to tree. An empty list writes nothing, not even the title, so the menu
// is left out.
int EmitTree(CPresetsManager& manager, YAML::Emitter& out, const char* title, const PresetInfoPtrVec& presets)
{
    if (presets.empty())
        return eNoErr;
    out << YAML::BeginMap << YAML::Key << title << YAML::Value;
    const int32_t result = manager.MakeYaml_FromPresetsTree(out, presets);
    out << YAML::EndMap;
    return result;
}

} // namespace

// Fills reply["results"] with names and one-path arrays, such as {"User": ["/u/m.xps"]}. A source
// without a valid file gets no key, and a failed lookup of the factory file drops its key without
// failing the call.
int CPresetsManager::PrepareJsonLoadMenu(nlohmann::json& reply, const CPublicAlg& alg)
{
    return Detail::NoThrowCode([&] {
        ScanForDynamicFactoryPresets(alg);
        nlohmann::json results = nlohmann::json::object();
        if (m_FactoryPresetsFile.IsValidPresetFile()) {
            FM::ZCStPath file;
            if (RM::GetPathToActualFile(alg.ResourceContainer(), ZCResKey("Presets", kFactoryPresetsResID), file) ==
                eNoErr)
                results["Factory"] = PathArray(file);
        }
        if (m_UserExternalPresetsFile.IsValidPresetFile())
            results["Default"] = PathArray(m_UserExternalPresetsFile);
        if (m_UserMenuPresetsFile.IsValidPresetFile())
            results["User"] = PathArray(m_UserMenuPresetsFile);
        for (const SPresetGroupDesc& root : m_DynamicJustInTime.GetPresetGroupDescVec()) {
            for (const SPresetGroupDesc& group : root.GetSubGroups()) {
                FM::ZCStPath path;
                // A group made from a file has its own path; one made from a folder has none. Then
                // the first child is asked for the folder containing it: the child
                // /P/Bass/Deep.xps gives /P/Bass.
                if (*group.c_str() != '\0')
                    path = static_cast<const FM::ZCStPath&>(group);
                else if (!group.GetSubGroups().empty())
                    path = GetGroupPathRecursively(group.GetSubGroups().front());
                if (*path.c_str() == '\0')
                    continue;
                results[std::string(group.GetGroupName().c_str())] = PathArray(path);
            }
        }
        reply["results"] = std::move(results);
        return eNoErr;
    });
}

int CPresetsManager::SavePresetFromHTML(const CPublicAlg& alg, const nlohmann::json& request)
{
    return Detail::NoThrowCode([&]() -> int {
        std::string location, name;
        if (TextMember(request, "saveLocation", location) != eNoErr)
            return eValueNotFound;
        // "file" leads to a file in a folder the page names; other location texts end in the user
        // menu file and need just presetName.
        if (location == "file")
            return SaveToNewFileHTML(alg, request);
        if (TextMember(request, "presetName", name) != eNoErr)
            return eValueNotFound;
        return AddPresetToFile(alg, ZCFixedString<127>(name), m_UserMenuPresetsFile);
    });
}

// Expects the file name without its extension: the folder /presets and the name Lead give
// /presets/Lead.xps. An existing file is kept and the preset written into it; otherwise the file
// is created first.
int32_t CPresetsManager::SaveToNewFileHTML(const CPublicAlg& alg, const nlohmann::json& request)
{
    if (alg.Algorithm() == nullptr)
        return eMemNullPointer;
    return Detail::NoThrowCode([&]() -> int {
        std::string folder, leaf, name;
        if (TextMember(request, "fileLocation", folder) != eNoErr || TextMember(request, "fileName", leaf) != eNoErr ||
            TextMember(request, "presetName", name) != eNoErr)
            return eValueNotFound;
        if (!IsPlainLeaf(leaf) || !IsCompleteFolder(folder))
            return eFMWrongParameters;
        // The destructor resets m_NewFileTemplate on each way out below, error returns included,
        // so the chosen path does not carry over into the next save.
        struct ResetTemplate {
            CPresetsManager& self;
            const CPublicAlg& alg;
            ~ResetTemplate() { self.InitializePresetFileTemplate(alg); }
        } reset{*this, alg};
        FM::ZCStPath path(folder.c_str());
        if (int result = path.Append((leaf + ".xps").c_str()))
            return result;
        if (!path.IsExist() && CPresetAPI::CreatePresetFile(path, alg.ResourceContainer()) != eNoErr)
            return eFMFileNotFound;
        // The assignment goes through the path base, so what the template holds beside the path
        // stays and passes into the preset copied from it.
        static_cast<FM::ZCStPath&>(m_NewFileTemplate) = path;
        CPresetInfo preset(m_NewFileTemplate);
        preset.SetSection(eUserFileSection);
        preset.SetPresetName(ZCFixedString<127>(name));
        if (int result = SavePresetFromPlugin(alg, preset, false))
            return result;
        const int written = CPresetAPI::WritePresetInfo(alg, preset);
        // The stored preset, external file and setup name are updated here after a good write
        // alone, so they do not refer to a preset that was not written.
        if (written == eNoErr) {
            StorePreset(GetActiveSetup(), preset);
            SetUserExternalPresetsFile(alg, preset);
            alg.SetSetupName(preset.GetPresetName().c_str());
        }
        return written;
    });
}

// Saves the current settings under name, or under a derived unique name when the file already has
// that one. The path is taken by value, so later changes to the caller's path do not move the
// target.
int32_t CPresetsManager::AddPresetToFile(const CPublicAlg& alg, const ZCFixedString<127>& name, FM::ZCStPath file)
{
    cALGORITHM* algorithm = alg.Algorithm();
    if (algorithm == nullptr)
        return eMemNullPointer;
    if (!IsCompletePresetFile(file))
        return eFMWrongParameters;
    return Detail::NoThrowCode([&]() -> int {
        if (int result = OpenOrCreateUserMenuSettingsFile(m_UserMenuPresetsFile, alg.ResourceContainer()))
            return result;
        CPresetInfo preset(m_UserMenuPresetsFile);
        static_cast<FM::ZCStPath&>(preset) = file;
        // The name is tested against the file written.
        ManagerDetail::ScopedPresetList presets;
        if (int result = CPresetAPI::GetPresetList(alg, preset, presets.list, algorithm->GetAlgType(),
                                                   algorithm->GetAlgSubType(), -1, false))
            return result;
        ZCFixedString<127> unique(name);
        if (!IsPresetNameUnique(unique, presets.list))
            if (int result = CreateNextUniqueName(name, presets.list, unique))
                return result;
        preset.SetPresetName(unique);
        if (int result = SavePresetFromPlugin(alg, preset, false))
            return result;
        if (int result = CPresetAPI::WritePresetInfo(alg, preset))
            return result;
        // The list was read before the write, so its size is the position behind the old presets:
        // with 3 listed, the new one is stored with index 3.
        preset.SetPresetIndex(static_cast<uint32_t>(presets.list.size()));
        StorePreset(GetActiveSetup(), preset);
        alg.SetSetupName(unique.c_str());
        return eNoErr;
    });
}

int CPresetsManager::RemovePresetFromFile(const CPublicAlg& alg, const ZCFixedString<127>& name, FM::ZCStPath file)
{
    if (alg.Algorithm() == nullptr)
        return eMemNullPointer;
    if (!IsCompletePresetFile(file))
        return eFMWrongParameters;
    return Detail::NoThrowCode([&] {
        CPresetInfo preset(m_UserMenuPresetsFile);
        static_cast<FM::ZCStPath&>(preset) = file;
        preset.SetPresetName(name);
        return CPresetAPI::RemovePresetInfo(alg, preset);
    });
}

// Asks the user for the new name, writes a renamed copy, then removes the old preset by its old
// name. The order means the file holds both for a moment.
int CPresetsManager::RenamePresetInFile(const CPublicAlg& alg, const ZCFixedString<127>& name, FM::ZCStPath file)
{
    cALGORITHM* algorithm = alg.Algorithm();
    if (algorithm == nullptr)
        return eMemNullPointer;
    if (!IsCompletePresetFile(file))
        return eFMWrongParameters;
    return Detail::NoThrowCode([&]() -> int {
        ZCFixedString<127> renamed;
        if (int answer = CPresetAPI::GetPresetNameFromUser(alg, renamed))
            return answer;
        // Without this, an unchanged name would be found in the list as taken, and the preset
        // would get a derived name instead.
        if (renamed == name)
            return eNoErr;
        CPresetsFileInfo info(m_UserMenuPresetsFile);
        static_cast<FM::ZCStPath&>(info) = file;
        // The old preset with its data: a rename keeps what it holds.
        ManagerDetail::ScopedPresetList presets;
        if (int result = CPresetAPI::GetPresetList(alg, info, presets.list, algorithm->GetAlgType(),
                                                   algorithm->GetAlgSubType(), -1, true))
            return result;
        const CPresetInfo* old = nullptr;
        // Separators and dummy titles share the list with presets, so one with the same text must
        // not match. The first matching preset is taken.
        for (const CPresetInfo* preset : presets.list) {
            if (preset != nullptr && !preset->IsSeperator() && !preset->IsDummyTitle() &&
                preset->GetPresetName() == name.c_str()) {
                old = preset;
                break;
            }
        }
        if (old == nullptr)
            return ePresetInfoNotFound;
        if (!IsPresetNameUnique(renamed, presets.list))
            if (int result = CreateNextUniqueName(renamed, presets.list, renamed))
                return result;
        CPresetInfo copy(*old);
        copy.SetPresetName(renamed);
        // Written first: on any failure the old preset stays.
        if (int result = CPresetAPI::WritePresetInfo(alg, copy))
            return result;
        // If the removal fails, its code is returned and the file has the preset under both names.
        return RemovePresetFromFile(alg, name, file);
    });
}

// Emits one sequence: a preset A without a group and presets B and C of the group Bass give the
// items A and {Bass: [B, C]}. The map's key order decides the order of groups; presets inside a
// group keep the order of the tree.
int32_t CPresetsManager::MakeYaml_FromPresetsTree(YAML::Emitter& out, const PresetInfoPtrVec& tree)
{
    return Detail::NoThrowCode([&] {
        std::map<ZCFixedString<255>, std::vector<const CPresetInfo*>> groups;
        for (const CPresetInfo* preset : tree) {
            if (preset == nullptr)
                continue;
            const ZCFixedString<255> group(preset->GetGroupType().empty() ? ZCFixedString<255>(kDefaultGroup)
                                                                          : ZCFixedString<255>(preset->GetGroupType()));
            groups[group].push_back(preset);
        }
        out << YAML::BeginSeq;
        for (const auto& [group, presets] : groups) {
            const bool direct = group == kDefaultGroup;
            if (!direct)
                out << YAML::BeginMap << YAML::Key << group.c_str() << YAML::Value << YAML::BeginSeq;
            for (const CPresetInfo* preset : presets)
                out << preset->GetPresetName().c_str();
            if (!direct)
                out << YAML::EndSeq << YAML::EndMap;
        }
        out << YAML::EndSeq;
        return eNoErr;
    });
}

int32_t CPresetsManager::MakeYaml_FactoryPresets(YAML::Emitter& out)
{
    return Detail::NoThrowCode([&] { return EmitTree(*this, out, "Factory Presets", m_FactoryPresets); });
}

int32_t CPresetsManager::MakeYaml_UserExternalPresetFile(YAML::Emitter& out)
{
    return Detail::NoThrowCode([&] { return EmitTree(*this, out, "User Presets", m_UserExternalPresets); });
}

int32_t CPresetsManager::MakeYaml_UserMenuPresetFile(YAML::Emitter& out, const CPublicAlg& alg)
{
    cALGORITHM* algorithm = alg.Algorithm();
    if (algorithm == nullptr)
        return eMemNullPointer;
    // Without a valid file there is nothing to show: the call succeeds with no output and leaves
    // m_UserMenuPresets as it was.
    if (!m_UserMenuPresetsFile.IsValidPresetFile())
        return eNoErr;
    return Detail::NoThrowCode([&]() -> int {
        // Cleared before the file is read again, so entries of an earlier call are not listed
        // twice. Pointers taken from the old list must not be used after this.
        ClearPresetInfoPtrVec(m_UserMenuPresets);
        if (int result = CPresetAPI::GetPresetList(alg, m_UserMenuPresetsFile, m_UserMenuPresets,
                                                   algorithm->GetAlgType(), algorithm->GetAlgSubType(), -1, false))
            return result;
        return EmitTree(*this, out, "Default Presets", m_UserMenuPresets);
    });
}

int32_t CPresetsManager::MakeYaml_DynamicPresets(YAML::Emitter&, const CPublicAlg&)
{
    return eNoErr;
}

} // namespace Preset
TOLVA_END_NAMESPACE
