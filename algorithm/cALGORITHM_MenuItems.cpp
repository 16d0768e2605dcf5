/*
 * Gives a parameter's menu item its flags and current state, then calls the hook, which also runs
 * for indices that are no parameter.
 */
#include "algorithm/cALGORITHM.h"
#include "views/NativeMenus.h"

#include <cmath>

TOLVA_BEGIN_NAMESPACE

namespace {
constexpr uint32_t kParamMenuItemFlags = 0x18;
}

void cALGORITHM::FillMenuItemInfo(uint32_t index, PluginViewManager::ZCMenuItemInfo& item)
{
    if (IsParamIndex(index)) {
        item.flags |= kParamMenuItemFlags;
        const double state = GetParamState(index);
        // NaN and infinity have no integer value and become 0; 2.7 is cut to 2.
        const intptr_t data = std::isfinite(state) ? static_cast<intptr_t>(state) : 0;
        item.SetUserData(reinterpret_cast<void*>(data));
    }
    FillMenuItemInfoSelf(index, item);
}

TOLVA_END_NAMESPACE
