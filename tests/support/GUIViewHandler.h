#pragma once
// A host's plug-in view handler that hands every mouse event to the GUI
// given as its reference, and the point word of a native mouse message.
#include "foundation/ZTErrName.h"
#include "gui/CStandardGUI_X.h"
#include "views/PluginViewManager.h"

#include <cstdint>

namespace tolva_test {

inline bool ForwardToGUI(void*, TOLVA_NAMESPACE::PluginViewManager::ZEEventTypes kind,
                         TOLVA_NAMESPACE::PluginViewManager::ZCEventData* record, void* reference)
{
    namespace PVM = TOLVA_NAMESPACE::PluginViewManager;
    auto* gui = static_cast<TOLVA_NAMESPACE::CStandardGUI_X*>(reference);
    switch (kind) {
    case PVM::eEventMouseDown:
        return gui->DoMouseDown(*record) == TOLVA_NAMESPACE::eNoErr;
    case PVM::eEventMouseMove:
        return gui->DoMouseMove(*record) == TOLVA_NAMESPACE::eNoErr;
    case PVM::eEventMouseUp:
        return gui->DoMouseUp(*record) == TOLVA_NAMESPACE::eNoErr;
    default:
        return false;
    }
}

// y in the high word, x in the low one.
inline intptr_t MessagePoint(short x, short y)
{
    return static_cast<intptr_t>((static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16) | static_cast<uint16_t>(x));
}

} // namespace tolva_test
