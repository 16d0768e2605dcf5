#pragma once
// Dynamic factory presets: the sources a plug-in names, the tree of groups
// their folders give, and the order of the groups of one folder.
#include "files/ZCStPath.h"
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "foundation/ZCFourCC.h"
#include "presets/model/CPresetInfo.h"

#include <cstdint>
#include <map>
#include <vector>

TOLVA_BEGIN_NAMESPACE
namespace XML {
class CXMLElement;
}
namespace Preset {

// One source folder of dynamic factory presets, as the plug-in lists it.
struct TOLVA_API ZCDynamicFactoryPreset {
    ZCFixedString<127> m_Name;  // title of the source's sub-menu
    ZCFixedString<127> m_Title; // disabled label before the items; none when empty
    FM::ZCStPath m_Folder;
    ZCFourCC m_Type{"????"}; // "????": the plug-in's own type
    bool m_Recurse = false;
    bool m_SubFoldersAsSubMenus = false;
    bool m_OneSubMenuPerFile = false;
    bool m_AsSubMenu = false;
    bool m_SeparatorBefore = false;
    bool m_CompatibleTypes = false;
};
using ZCDynamicFactoryPresetVec = std::vector<ZCDynamicFactoryPreset>;

// How the preset files of a folder are read.
enum EFolderParseType : int32_t {
    eFolderParseCheckOnly = 0, // read, then dropped
    eFolderParseNoData = 1,
    eFolderParseWithData = 2,
};

// A node of the group tree: the file or folder it stands for (empty for a
// folder node), its name, its sub-groups and, for a file node, its presets.
struct TOLVA_API SPresetGroupDesc : public FM::ZCStPath {
    using SubGroupVec = std::vector<SPresetGroupDesc>;

    SPresetGroupDesc();
    SPresetGroupDesc(const SPresetGroupDesc& other);
    SPresetGroupDesc& operator=(const SPresetGroupDesc& other);
    SPresetGroupDesc(SPresetGroupDesc&& other) noexcept;
    SPresetGroupDesc& operator=(SPresetGroupDesc&& other) noexcept;
    ~SPresetGroupDesc() override;

    // Takes path, name, sub-groups and presets; other is left empty.
    SPresetGroupDesc& TakeOver(SPresetGroupDesc& other) noexcept;
    // The new sub-group, which took group over. References into the
    // sub-groups end with the next insertion.
    SPresetGroupDesc& AddSubGroup(SPresetGroupDesc& group);
    // The base name of path.
    void SetGroupName(const FM::ZCStPath& path);
    void SetGroupName(const char* name) { m_GroupName = name; }
    const ZCFixedString<255>& GetGroupName() const { return m_GroupName; }

    SubGroupVec& GetSubGroups() { return m_SubGroups; }
    const SubGroupVec& GetSubGroups() const { return m_SubGroups; }
    PresetInfoPtrVec& GetPresets() { return m_Presets; }
    const PresetInfoPtrVec& GetPresets() const { return m_Presets; }

    // Appends the presets of the tree (a node with presets hides its
    // sub-groups), each with its position as preset index.
    void FillAllDynamicPresetsVectorRecursive(PresetInfoPtrVec& list, uint32_t& counter) const;
    // As above, but each preset goes behind the last consecutive preset of
    // its group text from counter on; then counter moves to the end.
    void FillAllDynamicPresetsVectorRecursiveAndSortByGroup(PresetInfoPtrVec& list, uint32_t& counter) const;

private:
    void FreeContents() noexcept;

    ZCFixedString<255> m_GroupName;
    SubGroupVec m_SubGroups;
    PresetInfoPtrVec m_Presets; // owned
};
using SPresetGroupDescVec = std::vector<SPresetGroupDesc>;

// Orders the sub-groups of a group: by "GroupOrder.xps" of the folder when
// it numbers every sub-group's name, else by path (names when both paths
// are empty), ties by path text.
class TOLVA_API CPresetGroupsSorter {
public:
    using SortMap = std::map<ZCFixedString<63>, uint16_t>;
    using Comparator = bool (*)(const SPresetGroupDesc& a, const SPresetGroupDesc& b, const SortMap& map);

    static int Sort(SPresetGroupDesc& group, const FM::ZCStPath& folder);
    static const char* GetGroupOrderFileName();
    // The comparator and, for the custom one, its map.
    static Comparator GetComparatorFunction(const FM::ZCStPath& folder, const SPresetGroupDesc& group, SortMap& map);
    // True when the folder's order file numbers every sub-group.
    static bool GetCustomOrderCompareFunction(Comparator& comparator, const FM::ZCStPath& folder,
                                              const SPresetGroupDesc& group, SortMap& map);
    static void GetDefaultOrderCompareFunction(Comparator& comparator);
    // 0 and the map, or the parse error.
    static int GetCustomOrderSortMap(const FM::ZCStPath& file, const SPresetGroupDesc& group, SortMap& map);
    static void GetCustomOrderSortMapFromXml(const XML::CXMLElement& top, SortMap& map);
    static bool IsSortMapValid(const SortMap& map, const SPresetGroupDesc& group);
};

} // namespace Preset
TOLVA_END_NAMESPACE
