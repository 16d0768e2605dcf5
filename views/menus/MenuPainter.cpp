/*
 * Measures and paints owner-drawn menu items. MeasureMenuItem and DrawMenuItem take the platform's
 * request, find the item record behind its item data and call the function stored in that record;
 * MeasureItem and PaintItem have the matching signatures. Both work from the item's effective look
 * and must agree on the layout, or text would not fit the measured space.
 */
#include "views/menus/MenuRecords.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

TOLVA_BEGIN_NAMESPACE
namespace PluginViewManager {
namespace Menus {
namespace {

uint32_t ColorWord(const ZCRGBAColor& c)
{
    return Platform::MakeColorWord(c.red, c.green, c.blue);
}

// The system's sub-menu arrow, measured once per process.
int32_t ArrowWidth()
{
    // The value -1 means not measured yet. Threads that arrive together may each measure, but they
    // store the width of the same system bitmap.
    static std::atomic<int32_t> width{-1};
    int32_t w = width.load();
    if (w >= 0)
        return w;
    // Stays 0 when the bitmap cannot be loaded, and that 0 is stored too, so loading is not tried
    // again.
    w = 0;
    if (Platform::BitmapHandle arrow = Platform::LoadSystemBitmap(Platform::kSystemBitmapMenuArrow)) {
        Platform::BitmapInfo info;
        if (Platform::GetBitmapInfo(arrow, info))
            w = info.width;
        Platform::DeleteBitmapObject(arrow);
    }
    width.store(w);
    return w;
}

bool NoCheckMarks(const ZCMenuUICustomization& look)
{
    return (look.options & eLookOptionNoCheckMarks) != 0;
}

} // namespace

bool MeasureItem(MenuItemRecord& record, Platform::MeasureItemRecord& measure)
{
    // Separators show no text, so they get a fixed size and skip the font work.
    if (record.second.separator) {
        measure.itemWidth = 100;
        measure.itemHeight = 20;
        return true;
    }
    const ZCMenuUICustomization& look = record.second.effectiveLook;
    Platform::TextExtent extent;
    Platform::DeviceContextHandle dc = Platform::CreateMemoryDeviceContext(nullptr);
    if (dc != nullptr) {
        Platform::FontObject* old = Platform::SelectFont(dc, record.second.font.Get());
        Platform::GetTextExtent(dc, record.displayText.c_str(), int(record.displayText.size()), extent);
        // The old font goes back before the context is deleted, so the record's font is no longer
        // selected there.
        Platform::SelectFont(dc, old);
        Platform::DeleteMemoryDeviceContext(dc);
    }
    // The 2 is the left margin that PaintItem adds before the text. With an arrow of 16, text of
    // 80 and a check mark of 16, the width is 114.
    int32_t width = ArrowWidth() + extent.width + 2;
    if (!NoCheckMarks(look))
        width += Platform::GetCheckMarkWidth();
    measure.itemWidth = uint32_t(std::max(width, 0));
    // The offset counts above and below: text 15 high with an offset of 3 gives 21. Clamping at 0
    // keeps a negative sum from turning into a huge unsigned height.
    measure.itemHeight = uint32_t(std::max(extent.height + 2 * look.textOffset, 0));
    return true;
}

bool PaintItem(MenuItemRecord& record, const Platform::DrawItemRecord& draw)
{
    const ZCMenuUICustomization& look = record.second.effectiveLook;
    Platform::DeviceContextHandle dc = draw.dc;
    const bool disabled = (draw.itemState & (Platform::kDrawStateGrayed | Platform::kDrawStateDisabled)) != 0;
    const bool selected = (draw.itemState & Platform::kDrawStateSelected) != 0;
    // Disabled wins over selected for the text colour, while the background depends on selection
    // alone, so a disabled item can still show the selection.
    const ZCRGBAColor& text = disabled ? look.disabledText : selected ? look.selectedText : look.normalText;
    const ZCRGBAColor& back = selected ? look.selectedBackground : look.normalBackground;
    const uint32_t oldText = Platform::SetTextColor(dc, ColorWord(text));
    const uint32_t oldBack = Platform::SetBackgroundColor(dc, ColorWord(back));
    int32_t x = draw.rect.left + 2;
    // Leaves the same room for the check mark that MeasureItem added to the width.
    if (!NoCheckMarks(look))
        x += Platform::GetCheckMarkWidth();
    const int32_t y = draw.rect.top + look.textOffset;
    Platform::FontObject* oldFont = Platform::SelectFont(dc, record.second.font.Get());
    if (record.second.separator) {
        Platform::DrawTextAt(dc, x, y, &draw.rect, true, false, "   ");
        Platform::PenHandle oldPen = Platform::SelectPen(dc, record.second.pen.Get());
        // Halfway down the item: a top of 40 and a bottom of 60 put the line at 50.
        const int32_t middle = (draw.rect.top + draw.rect.bottom) / 2;
        Platform::DrawLine(dc, Platform::WindowPoint{x, middle}, Platform::WindowPoint{draw.rect.right - x, middle});
        Platform::SelectPen(dc, oldPen);
    } else {
        Platform::DrawTextAt(dc, x, y, &draw.rect, true, true, record.displayText.c_str());
    }
    // Drawn when the item is checked, the look allows marks and a bitmap exists; its own size is
    // used without scaling.
    if ((draw.itemState & Platform::kDrawStateChecked) && !NoCheckMarks(look) && record.second.checkMark.Get()) {
        Platform::BitmapInfo info;
        if (Platform::GetBitmapInfo(record.second.checkMark.Get(), info))
            Platform::DrawBitmap(dc, record.second.checkMark.Get(), 0, y, info.width, info.height);
    }
    // The device context belongs to the caller, so its font and colours are put back as they were.
    Platform::SelectFont(dc, oldFont);
    Platform::SetTextColor(dc, oldText);
    Platform::SetBackgroundColor(dc, oldBack);
    return true;
}

} // namespace Menus

// False tells the caller that the request was not handled: it is null, not for a menu, or has no
// record or measuring function.
bool MeasureMenuItem(Platform::MeasureItemRecord* record)
{
    if (record == nullptr || record->controlType != Platform::kOwnerDrawMenu)
        return false;
    Menus::MenuItemRecord* item = Menus::ItemRecordOf(record->itemData);
    return item != nullptr && item->second.measure != nullptr && item->second.measure(*item, *record);
}

bool DrawMenuItem(const Platform::DrawItemRecord* record)
{
    if (record == nullptr || record->controlType != Platform::kOwnerDrawMenu)
        return false;
    Menus::MenuItemRecord* item = Menus::ItemRecordOf(record->itemData);
    // The tests run left to right, so the function pointer is read and called just when the record
    // exists.
    return item != nullptr && item->second.paint != nullptr && item->second.paint(*item, *record);
}

} // namespace PluginViewManager
TOLVA_END_NAMESPACE
