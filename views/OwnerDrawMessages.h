#pragma once
// Inside the view layer only: where the draw-item and measure-item messages
// of views and system windows go, for the owner-drawn menu items.
#include "platform/PlatformWindows.h"

TOLVA_BEGIN_NAMESPACE
namespace PluginViewManager {

// Lets the menu code measure or paint an owner-drawn item, then does the
// default processing.
intptr_t HandleOwnerDrawMessage(Platform::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

} // namespace PluginViewManager
TOLVA_END_NAMESPACE
