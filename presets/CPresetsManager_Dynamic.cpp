// The dynamic factory presets: the tree of groups the plug-in's source
// folders give, built once, and its flat list.
#include "algorithm/CPublicAlg.h"
#include "algorithm/cALGORITHM.h"
#include "files/ZCStFolderIterator.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "presets/CPresetAPI.h"
#include "presets/CPresetsManager.h"

#include <cstring>
#include <utility>

// Builds a tree of preset groups from the plug-in's source folders and flattens it into
// m_DynamicFactoryPresets. ScanForDynamicFactoryPresets makes one root for a source folder, and
// ParseFolderContents fills it, with a sub-group for a folder and another for a preset file.
// Presets hang on the file groups, paths are set on those groups alone, and groups that stay empty
// are taken out again. The tree is kept in m_DynamicJustInTime beside the sources it came from, in
// matching order.
TOLVA_BEGIN_NAMESPACE
namespace Preset {

using JustInTime = CPresetsManager::ZCDynamicFactoryPresetsJustInTime;

JustInTime::ZCDynamicFactoryPresetsJustInTime(const ZCDynamicFactoryPresetsJustInTime& other)
    : m_Scanned(other.m_Scanned), m_Groups(other.m_Groups), m_Sources(other.m_Sources)
{
}

// The copy is made before the target is touched, so an exception while copying leaves the old
// content in place.
JustInTime& JustInTime::operator=(const ZCDynamicFactoryPresetsJustInTime& other)
{
    if (this != &other) {
        ZCDynamicFactoryPresetsJustInTime copy(other);
        *this = std::move(copy);
    }
    return *this;
}

JustInTime::ZCDynamicFactoryPresetsJustInTime(ZCDynamicFactoryPresetsJustInTime&& other) noexcept
    : m_Scanned(other.m_Scanned), m_Groups(std::move(other.m_Groups)), m_Sources(std::move(other.m_Sources))
{
    other.m_Groups.clear();
    other.m_Sources.clear();
}

JustInTime& JustInTime::operator=(ZCDynamicFactoryPresetsJustInTime&& other) noexcept
{
    if (this != &other) {
        m_Scanned = other.m_Scanned;
        m_Sources.clear();
        m_Groups.clear();
        // Swapping with vectors just cleared hands the content over without copying elements and
        // leaves the other object's vectors empty.
        m_Groups.swap(other.m_Groups);
        m_Sources.swap(other.m_Sources);
    }
    return *this;
}

JustInTime::~ZCDynamicFactoryPresetsJustInTime()
{
    m_Sources.clear();
    m_Groups.clear();
}

int32_t CPresetsManager::ScanForDynamicFactoryPresets(const CPublicAlg& alg)
{
    if (m_DynamicJustInTime.IsScanned())
        return eNoErr;
    // Set first: a scan that fails is not repeated.
    m_DynamicJustInTime.SetScanned();
    if (alg.Algorithm() == nullptr)
        return eNoErr;
    return Detail::NoThrowCode([&] {
        ZCDynamicFactoryPresetVec listed;
        // A failed query is treated like an empty list: no dynamic presets, and no error for the
        // caller.
        if (alg.GetPluginDynamicFactoryPresetsDirectories(listed) != eNoErr || listed.empty())
            return eNoErr;
        SPresetGroupDescVec& roots = m_DynamicJustInTime.GetPresetGroupDescVec();
        ZCDynamicFactoryPresetVec& sources = m_DynamicJustInTime.GetDynamicFactoryPresetVec();
        roots.reserve(listed.size());
        sources.reserve(listed.size());
        for (const ZCDynamicFactoryPreset& source : listed) {
            roots.emplace_back();
            // The source itself may be a link to its folder; links below it are not followed.
            if (source.m_Folder.IsFolder(true))
                ParseFolderContents(alg, eFolderParseNoData, source.m_Folder, 0, roots.back(), source.m_Recurse,
                                    source.m_CompatibleTypes, source.m_Type);
            // A root without content is dropped and its source not recorded, so roots[i] and
            // sources[i] stay a pair. Of three sources with an empty second one, the first and
            // third remain at 0 and 1. The loop below relies on this.
            const SPresetGroupDesc& root = roots.back();
            if (root.GetPresets().empty() && root.GetSubGroups().empty())
                roots.pop_back();
            else
                sources.push_back(source);
        }
        uint32_t counter = 0;
        for (size_t i = 0; i < roots.size(); ++i) {
            if (sources[i].m_SubFoldersAsSubMenus)
                roots[i].FillAllDynamicPresetsVectorRecursive(m_DynamicFactoryPresets, counter);
            else
                roots[i].FillAllDynamicPresetsVectorRecursiveAndSortByGroup(m_DynamicFactoryPresets, counter);
        }
        return eNoErr;
    });
}

int32_t CPresetsManager::ParseFolderContents(const CPublicAlg& alg, EFolderParseType parseType,
                                             const FM::ZCStPath& folder, uint32_t counter, SPresetGroupDesc& group,
                                             bool recurse, bool compatibleTypes, ZCFourCC type)
{
    // The recursion calls ParseFolderContentsAtDepth directly, so an exception from a deeper
    // folder unwinds to this one wrapper and ends the whole parse.
    return Detail::NoThrowCode([&] {
        return ParseFolderContentsAtDepth(alg, parseType, folder, counter, group, recurse, compatibleTypes, type, 0);
    });
}

int32_t CPresetsManager::ParseFolderContentsAtDepth(const CPublicAlg& alg, EFolderParseType parseType,
                                                    const FM::ZCStPath& folder, uint32_t counter,
                                                    SPresetGroupDesc& group, bool recurse, bool compatibleTypes,
                                                    ZCFourCC type, unsigned depth)
{
    // The items are collected first so that the iterator is gone before the recursion starts,
    // instead of one staying open for each level.
    std::vector<FM::ZCStPath> items;
    {
        FM::ZCStFolderIterator iterator(folder);
        FM::ZCStPath item;
        while (iterator.GetNextFolderItem(item))
            items.push_back(item);
    }
    // A reference to the vector itself stays good when it grows; references to its elements do
    // not. While a child is being filled, this vector is not changed, so the child's reference
    // holds.
    SPresetGroupDesc::SubGroupVec& subs = group.GetSubGroups();
    subs.reserve(subs.size() + items.size());
    for (const FM::ZCStPath& item : items) {
        // Sub-groups are reached by position: an insertion moves them.
        if (item.IsFolder()) {
            SPresetGroupDesc empty;
            group.AddSubGroup(empty);
            const size_t at = subs.size() - 1;
            // Links to folders are not followed; the depth cap stops mount loops.
            if (recurse && depth + 1 < kMaxFolderDepth)
                ParseFolderContentsAtDepth(alg, parseType, item, counter, subs[at], recurse, compatibleTypes, type,
                                           depth + 1);
            // Files get groups of their own, so a folder's content shows as sub-groups. A folder
            // with none, be it empty, too deep or not entered because recurse is off, is removed.
            if (!subs[at].GetSubGroups().empty())
                subs[at].SetGroupName(item.GetLeaf().c_str());
            else
                subs.erase(subs.begin() + static_cast<std::ptrdiff_t>(at));
            continue;
        }
        if (std::strcmp(item.GetLeaf().c_str(), CPresetGroupsSorter::GetGroupOrderFileName()) == 0)
            continue;
        SPresetGroupDesc empty;
        group.AddSubGroup(empty);
        const size_t at = subs.size() - 1;
        // The result is not passed on: a file that cannot be read and yields no presets is dropped
        // below, and the scan goes on with the next item.
        AddPresetFile(alg, parseType, item, subs[at], compatibleTypes, type, eDynamicFactorySection);
        // The path is tested too because eFolderParseCheckOnly clears the presets but leaves the
        // path as the sign that some were found. The group is named after the folder:
        // /P/Bass/Deep.xps gives Bass.
        if (!subs[at].GetPresets().empty() || *subs[at].c_str() != '\0')
            subs[at].SetGroupName(FM::ZCStPath(item, "..").GetLeaf().c_str());
        else
            subs.erase(subs.begin() + static_cast<std::ptrdiff_t>(at));
    }
    // Sorting waits until the positions used above are no longer needed. It gets the folder as
    // well, where the order file skipped in the loop lies.
    CPresetGroupsSorter::Sort(group, folder);
    return eNoErr;
}

int32_t CPresetsManager::AddPresetFile(const CPublicAlg& alg, EFolderParseType parseType, const FM::ZCStPath& file,
                                       SPresetGroupDesc& group, bool compatibleTypes, ZCFourCC type,
                                       EPresetSection section)
{
    cALGORITHM* algorithm = alg.Algorithm();
    if (algorithm == nullptr)
        return eMemNullPointer;
    return Detail::NoThrowCode([&] {
        CPresetsFileInfo info(file);
        info.SetReadOnlySource(true);
        info.SetSection(section);
        // The format has to be set before IsFileFormatSupported is asked. An unsupported file is
        // no error and leaves the group untouched, so a folder may hold other files.
        info.SetFormat(CPresetAPI::GetPresetFileFormat(alg, info));
        if (!info.IsFileFormatSupported())
            return eNoErr;
        if (type == ZCFourCC("????"))
            type = algorithm->GetAlgType();
        PresetInfoPtrVec& presets = group.GetPresets();
        int result;
        if (parseType == eFolderParseWithData)
            result = CPresetAPI::ReadAllPresetsInfo(alg, info, presets, type, compatibleTypes,
                                                    algorithm->GetAlgSubType(), -1);
        else
            result = CPresetAPI::GetPresetList(alg, info, presets, type, algorithm->GetAlgSubType(), -1, false);
        if (!presets.empty()) {
            static_cast<FM::ZCStPath&>(group) = file;
            if (parseType == eFolderParseCheckOnly)
                ClearPresetInfoPtrVec(presets);
        }
        return result;
    });
}

int32_t CPresetsManager::IterateFolderForXPSFiles(const CPublicAlg& alg, EFolderParseType parseType,
                                                  const ZCDynamicFactoryPreset& source, SPresetGroupDesc& group)
{
    if (!source.m_Folder.IsFolder(true))
        return eNoErr;
    return ParseFolderContents(alg, parseType, source.m_Folder, 0, group, source.m_Recurse, source.m_CompatibleTypes,
                               source.m_Type);
}

// Returns the folder that contains the group's file or folder, not the group's own. The file group
// /P/Bass/Deep.xps gives /P/Bass; the group of the folder Bass has no path, takes that result from
// its first child and goes up once more to /P. Siblings lie in one folder, so the first is enough.
// An empty path means no file was found on the way down.
FM::ZCStPath CPresetsManager::GetGroupPathRecursively(const SPresetGroupDesc& group)
{
    return Detail::NoThrow(FM::ZCStPath(), [&] {
        if (*group.c_str() != '\0')
            return FM::ZCStPath(static_cast<const FM::ZCStPath&>(group), "..");
        if (!group.GetSubGroups().empty()) {
            const FM::ZCStPath first = GetGroupPathRecursively(group.GetSubGroups().front());
            if (*first.c_str() != '\0')
                return FM::ZCStPath(first, "..");
        }
        return FM::ZCStPath();
    });
}

} // namespace Preset
TOLVA_END_NAMESPACE
