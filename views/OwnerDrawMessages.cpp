#include "views/OwnerDrawMessages.h"

#include "views/NativeMenus.h"

TOLVA_BEGIN_NAMESPACE
namespace PluginViewManager {

namespace {
constexpr uint32_t kDrawItem = 0x2B;
constexpr uint32_t kMeasureItem = 0x2C;
} // namespace

intptr_t HandleOwnerDrawMessage(Platform::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    if (lParam != 0) {
        if (message == kMeasureItem)
            MeasureMenuItem(reinterpret_cast<Platform::MeasureItemRecord*>(lParam));
        else if (message == kDrawItem)
            DrawMenuItem(reinterpret_cast<const Platform::DrawItemRecord*>(lParam));
    }
    return Platform::DefaultWindowProcedure(window, message, wParam, lParam);
}

} // namespace PluginViewManager
TOLVA_END_NAMESPACE
