#include "views/OwnerDrawMessages.h"

TOLVA_BEGIN_NAMESPACE
namespace PluginViewManager {

intptr_t HandleOwnerDrawMessage(Platform::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    return Platform::DefaultWindowProcedure(window, message, wParam, lParam);
}

} // namespace PluginViewManager
TOLVA_END_NAMESPACE
