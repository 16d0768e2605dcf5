#pragma once
// Turns preset lists into popup menu items for the load menu, asking the
// plug-in's preset filter which presets and blocks get items. The lists
// given are never changed: a preset the filter edits is copied, and the
// copies live as long as the builder.
#include "algorithm/CPublicAlg.h"
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "presets/model/CPresetInfo.h"

#include <cstdint>
#include <memory>
#include <vector>

TOLVA_BEGIN_NAMESPACE
namespace PluginViewManager {
class ZCPopupMenuItemData;
}
namespace Preset {

// The questions put to the plug-in's preset filter.
enum EQueryPresetFilter : int32_t {
    eQueryPluginSpecificBlock = 0,
    eQueryParametersOnly = 1,
    eQueryFullPreset = 2,
    eQueryBeforeExecute = 4,
    eQueryMenuItem = 5,
    eQueryStepToPreset = 6,
};

// The filter's answers.
enum EReplyFromPresetFilter : int32_t {
    eReplyDefault = 0,
    eReplyOwnItem = 1, // a block gets an item; a title takes the filter's text
    eReplyLoadBlock = 2,
    eReplyDropBlock = 3,
    eReplySkipPreset = 4,
};

// Item flags the preset menus use.
constexpr uint32_t kPresetItemDisabled = 0x4;
constexpr uint32_t kPresetItemChecked = 0x8;
constexpr uint32_t kPresetItemRadioChecked = 0x20;
constexpr uint32_t kPresetItemUnderlined = 0x40;
constexpr uint32_t kPresetItemTouchFriendly = 0x80;

class TOLVA_API CPresetMenu {
public:
    using Item = PluginViewManager::ZCPopupMenuItemData;

    CPresetMenu(const CPublicAlg& alg, const CPresetInfo& current, bool modifier);
    CPresetMenu(const CPresetMenu& other);
    CPresetMenu& operator=(const CPresetMenu& other);
    virtual ~CPresetMenu();

    bool Modifier() const { return m_Modifier; }
    const CPublicAlg& Alg() const { return m_Alg; }
    const CPresetInfo& CurrentPreset() const { return *m_Current; }

    // One item per preset of the list, in list order; 0 or -4001.
    int32_t CreateMenuItems_PresetInfoVec(Item& parent, const PresetInfoPtrVec& list);
    // The presets of one file of the dynamic tree, in a sub-menu named after
    // the file when asked; an empty sub-menu is left out.
    int32_t LoadMenu_IterateOneDynamicFactoryPresetsFile(Item& parent, const PresetInfoPtrVec& list, bool asSubMenu);

protected:
    // Null when the item could not be made.
    Item* CreatePresetPopupMenuItem(Item& parent, CPresetInfo* preset, bool& isCurrent, int32_t& blockResult);
    // The outermost sub-menu of the group path; the item goes into the
    // innermost. The chain owns the item; null (the item freed) when the
    // chain could not be made.
    Item* CreateGroupPopupMenu(Item* item, const ZCFixedStringBase& group, bool checked);
    // -1 when the filter leaves the preset out.
    int32_t CreateMenuItems_FilterSpecificChunks(Item& item);

private:
    // Puts the item into the sub-menus of its group path below parent, the
    // same as inserting its CreateGroupPopupMenu chain, without making
    // sub-menus that are merged away at once.
    int32_t InsertIntoGroup(Item& parent, Item* item, const ZCFixedStringBase& group, bool checked);
    // A copy of the preset that this builder owns.
    CPresetInfo* Keep(const CPresetInfo& preset);

    CPublicAlg m_Alg;
    const CPresetInfo* m_Current;
    bool m_Modifier;
    std::vector<std::shared_ptr<CPresetInfo>> m_Copies;
};

} // namespace Preset
TOLVA_END_NAMESPACE
