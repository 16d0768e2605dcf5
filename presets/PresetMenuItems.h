#pragma once
// Inside the preset menus: a new menu item that takes the touch-friendly bit
// of its parent's flags. It throws std::bad_alloc; callers run under the
// no-throw helper.
#include "foundation/TolvaNamespace.h"
#include "presets/CPresetMenu.h"
#include "views/ZCPopupMenu.h"

TOLVA_BEGIN_NAMESPACE
namespace Preset {
namespace MenuDetail {

inline PluginViewManager::ZCPopupMenuItemData* NewItem(PluginViewManager::ePopupMenuItemType type, const char* title,
                                                       uint32_t parentFlags)
{
    auto* item = new PluginViewManager::ZCPopupMenuItemData(type, title);
    item->flags |= parentFlags & kPresetItemTouchFriendly;
    return item;
}

} // namespace MenuDetail
} // namespace Preset
TOLVA_END_NAMESPACE
