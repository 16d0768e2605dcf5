/*
 * Builds, changes, searches, shows and tears down popup menus on top of the platform's native
 * ones. Adding an item creates a record that holds the caller's text, look, image and user data,
 * and stores its address in the item's data word; later calls find the item by packed command,
 * position or user data and read that record back. Showing a menu first marks checks, then
 * rewrites texts, then works out looks and drawing objects, and only then tracks the popup and
 * looks up the chosen command. Menus carry a record too, with a look that sub-menus inherit and
 * the command of the entry that opens them.
 */
#include "views/NativeMenus.h"

#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "views/PluginViewManager.h"
#include "views/menus/MenuRecords.h"

#include <algorithm>
#include <cstring>
#include <string>

TOLVA_BEGIN_NAMESPACE
namespace PluginViewManager {

using namespace Menus;

// ---- looks

ZCMenuUICustomization ZCMenuUICustomization::MergeWith(const ZCMenuUICustomization& other) const
{
    // Works group by group: a group set in the other look wins, else this look's value is taken,
    // else the default of a fresh look stays. Neither input is changed.
    ZCMenuUICustomization out;
    auto from = [&](uint32_t group) -> const ZCMenuUICustomization* {
        if (other.setMask & group)
            return &other;
        if (setMask & group)
            return this;
        return nullptr;
    };
    if (auto* s = from(eLookFontName))
        out.fontName = s->fontName;
    if (auto* s = from(eLookFontSize))
        out.fontSize = s->fontSize;
    if (auto* s = from(eLookNormalBackground))
        out.normalBackground = s->normalBackground;
    if (auto* s = from(eLookSelectedBackground))
        out.selectedBackground = s->selectedBackground;
    if (auto* s = from(eLookTextColors)) {
        out.normalText = s->normalText;
        out.disabledText = s->disabledText;
        out.selectedText = s->selectedText;
    }
    if (auto* s = from(eLookTextOffset))
        out.textOffset = s->textOffset;
    const struct {
        uint32_t group, option;
    } options[] = {
        {eLookNoCheckMarks, eLookOptionNoCheckMarks}, {eLookItalic, eLookOptionItalic}, {eLookBold, eLookOptionBold}};
    // Each option has its own group bit, so one can be switched off as well as on. If this look is
    // bold and the other sets the bold group with the bold option clear, the result is not bold,
    // while italic still comes from whichever look set it.
    for (const auto& o : options)
        if (auto* s = from(o.group))
            out.options = (out.options & ~o.option) | (s->options & o.option);
    // The result counts as set wherever either input was, so it can be merged again further down
    // the menu tree.
    out.setMask = (setMask | other.setMask) & 0x1FF;
    return out;
}

bool ZCMenuUICustomization::MergeWith(ZCMenuUICustomization& out, const ZCMenuUICustomization* a,
                                      const ZCMenuUICustomization* b)
{
    // With two nulls the output is left untouched and false tells the caller there is no look;
    // with a single look that one is copied whole, mask included.
    if (a == nullptr && b == nullptr)
        return false;
    if (a == nullptr || b == nullptr) {
        out = a != nullptr ? *a : *b;
        return true;
    }
    out = a->MergeWith(*b);
    return true;
}

ZCMenuUICustomization ZCMenuUICustomization::DarkLook()
{
    ZCMenuUICustomization dark;
    dark.fontName = "ARIALN";
    dark.fontSize = 18;
    dark.normalBackground = ZCRGBAColor(56, 56, 56, 255);
    dark.selectedBackground = ZCRGBAColor(0, 120, 215, 255);
    dark.normalText = ZCRGBAColor(190, 190, 190, 255);
    dark.disabledText = ZCRGBAColor(109, 109, 109, 255);
    dark.selectedText = ZCRGBAColor(255, 255, 255, 255);
    dark.textOffset = 8;
    dark.setMask = 0x3F;
    return dark;
}

// ---- item descriptions

void ZCMenuItemInfo::Reset()
{
    text = "";
    id = -1;
    index = -1;
    menu = nullptr;
    subMenu = nullptr;
    image = ZCNativeImage();
    checkedImage = nullptr;
    userData = nullptr;
    flags = 0;
    look = ZCMenuUICustomization();
    userDataSet = false;
}

// Until SetUserData has been called, the user data follows the index: SetIndex(5) makes it the
// pointer value 5. SetUserData ends that, even when it is given null.
void ZCMenuItemInfo::SetIndex(int16_t i)
{
    index = i;
    if (!userDataSet)
        userData = reinterpret_cast<void*>(static_cast<intptr_t>(i));
}

void ZCMenuItemInfo::SetUserData(void* data)
{
    userData = data;
    userDataSet = true;
}

namespace {

// Limit on how deep the recursive walks go into sub-menus, and on how many parents PreMark climbs.
constexpr int kMaxDepth = 64;

uint32_t Pack(int16_t id, int16_t index)
{
    // The id fills the high 16 bits and the index the low 16: id 2 and index 3 give 0x00020003.
    // Both go through uint16_t first, because a negative index would otherwise be sign-extended
    // over the id; id 1 with index -1 gives 0x0001FFFF.
    return uint32_t(uint16_t(id)) << 16 | uint16_t(index);
}

void UnPack(uint32_t command, int16_t& id, int16_t& index)
{
    // Going back through int16_t restores negative values, so 0x0001FFFF yields id 1 and index -1
    // again.
    id = int16_t(uint16_t(command >> 16));
    index = int16_t(uint16_t(command & 0xFFFF));
}

ZCRGBAColor FromColorWord(uint32_t c)
{
    // Red sits in the lowest byte and blue in the third: 0x00D77800 becomes red 0, green 120, blue
    // 215. The top byte is ignored and the colour is made opaque.
    return ZCRGBAColor(uint8_t(c & 0xFF), uint8_t(c >> 8 & 0xFF), uint8_t(c >> 16 & 0xFF), 255);
}

std::string ShownText(const char* text)
{
    // Null and empty text both become a single space, so an item is not given an empty text.
    std::string shown = text != nullptr ? text : "";
    return shown.empty() ? std::string(" ") : shown;
}

// The item of a command in the menu or below it: this menu's items first.
// A chosen command is always an item that opens no sub-menu: a sub-menu's
// entry may carry the command of the first item inside it.
bool FindByCommand(Platform::MenuHandle menu, uint32_t command, Platform::MenuHandle& holder, int& position,
                   int depth = 0, bool leavesOnly = false)
{
    const int count = Platform::MenuItemCount(menu);
    if (count < 0 || depth > kMaxDepth)
        return false;
    // Sub-menus are collected and searched only after this whole level has failed to match, so a
    // command used both here and deeper down resolves to the item nearer the top.
    std::vector<Platform::MenuHandle> subs;
    for (int i = 0; i < count; ++i) {
        Platform::MenuItem item;
        if (!Platform::GetMenuItem(menu, uint32_t(i), true, item))
            continue;
        if (item.command == command && !(leavesOnly && item.subMenu != nullptr)) {
            holder = menu;
            position = i;
            return true;
        }
        // An entry passed over because of leavesOnly still has its sub-menu searched.
        if (item.subMenu != nullptr)
            subs.push_back(item.subMenu);
    }
    for (Platform::MenuHandle sub : subs)
        if (FindByCommand(sub, command, holder, position, depth + 1, leavesOnly))
            return true;
    return false;
}

// Depth first in item order, into sub-menus.
bool FindByUserData(Platform::MenuHandle menu, void* userData, Platform::MenuHandle& holder, int& position,
                    int depth = 0)
{
    const int count = Platform::MenuItemCount(menu);
    if (count < 0 || depth > kMaxDepth)
        return false;
    for (int i = 0; i < count; ++i) {
        Platform::MenuItem item;
        if (!Platform::GetMenuItem(menu, uint32_t(i), true, item))
            continue;
        // Only items with a record can match; the raw data word of other items is not compared.
        // Null is compared like any other value, so it finds the first record whose user data is
        // null.
        if (MenuItemRecord* record = ItemRecordOf(item.data);
            record != nullptr && record->second.userData == userData) {
            holder = menu;
            position = i;
            return true;
        }
        // Unlike the search by command, this one enters a sub-menu as soon as it meets its entry,
        // so a match inside it comes before later items of this level.
        if (item.subMenu != nullptr && FindByUserData(item.subMenu, userData, holder, position, depth + 1))
            return true;
    }
    return false;
}

void SetChecked(Platform::MenuHandle menu, int position, bool checked)
{
    Platform::MenuItem item;
    if (!Platform::GetMenuItem(menu, uint32_t(position), true, item))
        return;
    // The current state is read first and only the check bit is changed, so a disabled item stays
    // disabled.
    item.state = checked ? item.state | Platform::kMenuStateChecked : item.state & ~Platform::kMenuStateChecked;
    Platform::SetMenuItem(menu, uint32_t(position), true, Platform::kMenuFieldState, item);
}

void ClearChecks(Platform::MenuHandle menu, int depth = 0)
{
    const int count = Platform::MenuItemCount(menu);
    // A menu whose count cannot be read gives a negative number here, and the loop does not run.
    for (int i = 0; i < count && depth <= kMaxDepth; ++i) {
        SetChecked(menu, i, false);
        Platform::MenuItem item;
        if (Platform::GetMenuItem(menu, uint32_t(i), true, item) && item.subMenu != nullptr)
            ClearChecks(item.subMenu, depth + 1);
    }
}

void PreMark(Platform::MenuHandle menu, void* userData)
{
    Platform::MenuHandle holder = nullptr;
    int position = -1;
    // When no item carries the user data, the existing checks stay as they are; clearing starts
    // only after a match.
    if (!FindByUserData(menu, userData, holder, position))
        return;
    ClearChecks(menu);
    SetChecked(holder, position, true);
    for (int depth = 0; depth < kMaxDepth; ++depth) {
        // Climbs from the found item to the top and checks every entry on the way, so the user can
        // follow the marks down. The menu's record names the command of the entry that opens it,
        // and FindByCommand moves holder to the menu containing that entry for the next round.
        // Zero means no parent is recorded, which ends the climb at the top menu.
        MenuRecord* record = MenuRecordOf(holder);
        if (record == nullptr || record->parentCommand == 0)
            break;
        if (!FindByCommand(menu, record->parentCommand, holder, position))
            break;
        SetChecked(holder, position, true);
    }
}

// The caller's texts rewritten for showing: only when some item has a bitmap.
void MakeDisplayTexts(Platform::MenuHandle menu)
{
    const int count = Platform::MenuItemCount(menu);
    // Two passes are needed, since the padding of the first item depends on the longest text and
    // on bitmaps found in later ones. Only this level is rewritten; texts in sub-menus stay as
    // Describe made them.
    std::size_t longest = 0;
    bool anyBitmap = false;
    for (int i = 0; i < count; ++i) {
        Platform::MenuItem item;
        if (!Platform::GetMenuItem(menu, uint32_t(i), true, item))
            continue;
        MenuItemRecord* record = ItemRecordOf(item.data);
        longest = std::max(longest, record != nullptr ? record->second.text.size() : item.text.size());
        anyBitmap = anyBitmap || item.bitmap != nullptr;
    }
    for (int i = 0; i < count; ++i) {
        Platform::MenuItem item;
        if (!Platform::GetMenuItem(menu, uint32_t(i), true, item) || (item.type & Platform::kMenuTypeSeparator))
            continue;
        MenuItemRecord* record = ItemRecordOf(item.data);
        if (record == nullptr)
            continue; // only the library's own texts are known
        // Starts from the caller's text each time, not from the last display text, so padding and
        // doubled ampersands do not pile up when the menu is shown again.
        std::string text = record->second.text.c_str();
        if (anyBitmap) {
            text.erase(0, text.find_first_not_of(' ') == std::string::npos ? text.size() : text.find_first_not_of(' '));
            text.insert(0, "  ");
            // Items without a bitmap are padded to the longest original text plus 8. With a
            // longest text of 10, "Open" becomes two spaces and "Open", 6 characters, and gets 12
            // more spaces to reach 18.
            if (item.bitmap == nullptr && text.size() < longest + 8)
                text.append(longest + 8 - text.size(), ' ');
            // Doubles single ampersands, so "A & B" becomes "A && B"; stepping on by 2 passes the
            // pair just made, without which the loop would find its own insertion forever. A text
            // that already holds a double ampersand is taken as written and left alone.
            if (text.find("&&") == std::string::npos)
                for (std::size_t at = text.find('&'); at != std::string::npos; at = text.find('&', at + 2))
                    text.insert(at, 1, '&');
        }
        record->displayText = ShownText(text.c_str()).c_str();
        record->Refresh();
        item.text = record->displayText.c_str();
        Platform::SetMenuItem(menu, uint32_t(i), true, Platform::kMenuFieldText, item);
    }
}

// Fills what the look leaves unset from the system.
void FillFromSystem(ZCMenuUICustomization& look)
{
    // Groups taken from the system are not added to the mask, so the mask still tells which values
    // came from a look. The three option groups are marked as set, with their option bits left as
    // the merge produced them.
    const uint32_t mask = look.setMask;
    const Platform::FontDescription menuFont = Platform::GetMenuFontDescription();
    if (!(mask & eLookFontName))
        look.fontName = menuFont.faceName;
    if (!(mask & eLookFontSize))
        look.fontSize = int16_t(menuFont.height);
    if (!(mask & eLookNormalBackground))
        look.normalBackground = FromColorWord(Platform::GetSystemColor(Platform::kColorMenu));
    if (!(mask & eLookSelectedBackground))
        look.selectedBackground = FromColorWord(Platform::GetSystemColor(Platform::kColorHighlight));
    if (!(mask & eLookTextColors)) {
        look.normalText = FromColorWord(Platform::GetSystemColor(Platform::kColorMenuText));
        look.selectedText = FromColorWord(Platform::GetSystemColor(Platform::kColorMenuHighlight));
        look.disabledText = FromColorWord(Platform::GetSystemColor(Platform::kColorGrayText));
    }
    if (!(mask & eLookTextOffset))
        look.textOffset = 4;
    look.setMask = mask | eLookNoCheckMarks | eLookItalic | eLookBold;
}

void Prepare(Platform::MenuHandle menu, const ZCMenuUICustomization& menuLook, int depth)
{
    const int count = Platform::MenuItemCount(menu);
    for (int i = 0; i < count && depth <= kMaxDepth; ++i) {
        Platform::MenuItem item;
        if (!Platform::GetMenuItem(menu, uint32_t(i), true, item))
            continue;
        MenuItemRecord* record = ItemRecordOf(item.data);
        if (record != nullptr) {
            // The item's own look is laid over the look of its menu, so an item overrides only the
            // groups it sets itself.
            ZCMenuUICustomization look = menuLook.MergeWith(record->second.ownLook);
            // With nothing set, or only the check mark group, the native menu can draw the item
            // itself. The owner-draw bit is then taken away, in case an earlier showing had put it
            // there.
            if (look.setMask == 0 || look.setMask == eLookNoCheckMarks) {
                record->second.effectiveLook = look;
                item.type &= ~Platform::kMenuTypeOwnerDraw;
            } else {
                FillFromSystem(look);
                record->second.effectiveLook = look;
                ZCGDIObjectCache& cache = ZCGDIObjectCache::Get();
                // Get runs before the old pen is let go, so a second showing with the same colours
                // keeps its reference to the shared pen throughout. The font below is handled the
                // same way.
                record->second.pen.Adopt(cache.GetPen(
                    Platform::kPenSolid, 1,
                    Platform::MakeColorWord(look.normalText.red, look.normalText.green, look.normalText.blue)));
                Platform::FontDescription font;
                std::strncpy(font.faceName, look.fontName.c_str(), 31);
                font.height = look.fontSize;
                font.weight = (look.options & eLookOptionBold) ? 700 : 0;
                font.italic = (look.options & eLookOptionItalic) ? 1 : 0;
                record->second.font.Adopt(cache.GetFont(font));
                record->second.separator = (item.type & Platform::kMenuTypeSeparator) != 0;
                // The check bitmap is held only while the item is checked. This reads the native
                // state, which is why PreMark has to run before Prepare.
                if (item.state & Platform::kMenuStateChecked)
                    record->second.checkMark.Adopt(cache.GetBitmap(BitmapIdName(Platform::kSystemBitmapCheck)));
                else
                    record->second.checkMark.Adopt(nullptr);
                item.type |= Platform::kMenuTypeOwnerDraw;
                // Must come after the pen and font are adopted: Refresh copies the handles into
                // the first part, which would otherwise keep the ones just released.
                record->Refresh();
            }
            Platform::SetMenuItem(menu, uint32_t(i), true, Platform::kMenuFieldType, item);
        }
        if (item.subMenu != nullptr) {
            MenuRecord* subRecord = MenuRecordOf(item.subMenu);
            // A sub-menu inherits the look of the menu above it, overlaid with its own; the own
            // look of the entry that opens it is not passed down. A sub-menu without a record is
            // not entered, so its items keep their present drawing.
            if (subRecord != nullptr)
                Prepare(item.subMenu, menuLook.MergeWith(subRecord->look), depth + 1);
        }
    }
}

int FillInfo(Platform::MenuHandle holder, const Platform::MenuItem& item, ZCMenuItemInfo& info)
{
    // With a record, text, look, image and user data are the caller's originals, not the padded
    // display text. Without one they come from the native item: its data word is handed out as
    // user data and its bitmap is only borrowed by the image. The look is then left as the caller
    // passed it.
    MenuItemRecord* record = ItemRecordOf(item.data);
    UnPack(item.command, info.id, info.index);
    info.menu = MenuFromNative(holder);
    info.subMenu = MenuFromNative(item.subMenu);
    info.checkedImage = item.checkedBitmap;
    info.userData = nullptr;
    info.userDataSet = false;
    if (record != nullptr) {
        info.text = record->second.text;
        info.look = record->second.ownLook;
        info.userData = record->second.userData;
        info.userDataSet = record->userDataSet;
        info.image = record->image;
    } else {
        info.text = item.text.c_str();
        info.userData = reinterpret_cast<void*>(item.data);
        info.image = ZCNativeImage();
        info.image.SetBorrowedImage(item.bitmap);
    }
    uint32_t flags = 0;
    if (item.type & Platform::kMenuTypeSeparator)
        flags |= eMenuItemSeparator;
    if (item.subMenu != nullptr)
        flags |= eMenuItemHasSubMenu;
    if (item.state & Platform::kMenuStateChecked) {
        flags |= eMenuItemChecked;
        flags &= ~eMenuItemUnchecked;
        if (item.type & Platform::kMenuTypeRadioCheck)
            flags |= eMenuItemRadioChecked;
    }
    if (item.state & Platform::kMenuStateDisabled)
        flags |= eMenuItemDisabled;
    // Owner drawing is what gets reported as the dark look, whatever the colours are. An item
    // therefore gains this flag once Prepare has given it a look to draw.
    if (item.type & Platform::kMenuTypeOwnerDraw)
        flags |= eMenuItemDarkLook;
    info.flags = flags;
    return eNoErr;
}

// Type, state and text of an item as the description asks.
void Describe(const ZCMenuItemInfo& info, Platform::MenuItem& item, uint32_t& fields, MenuItemRecord& record)
{
    // Bits are added to fields, not assigned, so those the caller set before stay. State is
    // rebuilt from the flags alone: updating a checked item with a description that lacks the
    // checked flags unchecks it.
    fields |= Platform::kMenuFieldType | Platform::kMenuFieldState;
    item.type = Platform::kMenuTypeString;
    item.state = 0;
    if (info.flags & eMenuItemSeparator) {
        item.type = Platform::kMenuTypeSeparator;
        record.second.separator = true;
        record.displayText = "";
        // A separator asks for type and state only; text, bitmap and check flags in the
        // description have no effect on it.
        return;
    }
    record.second.separator = false;
    record.displayText = ShownText(info.text.c_str()).c_str();
    item.text = record.displayText.c_str();
    item.bitmap = info.image.GetNativeImage();
    fields |= Platform::kMenuFieldText | Platform::kMenuFieldBitmap;
    if (info.checkedImage != nullptr) {
        // Shown in place of the check mark while the item is checked.
        item.checkedBitmap = info.checkedImage;
        fields |= Platform::kMenuFieldCheckMarks;
    }
    if (info.flags & eMenuItemDisabled)
        item.state |= Platform::kMenuStateDisabled;
    if (info.flags & (eMenuItemChecked | eMenuItemRadioChecked))
        item.state |= Platform::kMenuStateChecked;
    // Radio items need both bits: the state says the item is checked, the type says how the mark
    // looks.
    if (info.flags & eMenuItemRadioChecked)
        item.type |= Platform::kMenuTypeRadioCheck;
}

int ClearMenuAt(Platform::MenuHandle menu, int depth)
{
    const int count = Platform::MenuItemCount(menu);
    if (count < 0)
        return eGenericSystemError;
    int result = eNoErr;
    // Item records go first, while the items can still be listed and lead to them. From here on
    // the data words are stale, and the loop below reads only the sub-menu handle.
    for (int i = 0; i < count; ++i) {
        Platform::MenuItem item;
        if (Platform::GetMenuItem(menu, uint32_t(i), true, item))
            FreeItemRecord(ItemRecordOf(item.data));
    }
    if (MenuRecord* record = MenuRecordOf(menu)) {
        Platform::MenuInfo info;
        Platform::GetMenuInfo(menu, info);
        // The data word is cleared before the record is freed, so the menu is not left pointing at
        // deleted memory.
        info.data = 0;
        Platform::SetMenuInfo(menu, info);
        FreeMenuRecord(record);
    }
    // Runs from the last item to the first, because deleting one shifts those after it: removing
    // position 0 of 3 first would turn positions 1 and 2 into 0 and 1. Sub-menus are emptied
    // before the deletion that destroys them, as their records could not be reached afterwards.
    // Errors inside a sub-menu do not reach the result.
    for (int i = count - 1; i >= 0; --i) {
        Platform::MenuItem item;
        if (Platform::GetMenuItem(menu, uint32_t(i), true, item) && item.subMenu != nullptr && depth < kMaxDepth)
            ClearMenuAt(item.subMenu, depth + 1);
        if (!Platform::DeleteMenuItem(menu, uint32_t(i), true))
            result = eGenericSystemError;
    }
    return result;
}

} // namespace

// ---- menus

int CreatePopupMenu(const ZCMenuCreationOptions& options, ZSMenu*& out)
{
    out = nullptr;
    return Detail::NoThrowCode([&] {
        Platform::MenuHandle menu = Platform::CreatePopupMenuHandle();
        if (menu == nullptr)
            return eMenuCreateFailed;
        ZCMenuUICustomization look = options;
        // The dark look is only the base; groups the caller set in the options still win over it.
        if (options.options & eMenuOptionDarkLook)
            look = ZCMenuUICustomization::DarkLook().MergeWith(options);
        // Handed out before the record is attached, so a caller that gets eMenuNoRecord still
        // holds the menu and can dispose of it.
        out = MenuFromNative(menu);
        Platform::MenuInfo info;
        if (!Platform::GetMenuInfo(menu, info))
            return eMenuNoRecord;
        if (options.options & eLookOptionNoCheckMarks)
            info.style |= Platform::kMenuStyleNoCheck;
        MenuRecord* record = NewMenuRecord();
        if (record == nullptr)
            return eMenuNoRecord;
        record->look = look;
        info.data = reinterpret_cast<intptr_t>(record);
        if (!Platform::SetMenuInfo(menu, info)) {
            // The menu did not take the pointer, so nothing else refers to the record and it has
            // to be freed here.
            FreeMenuRecord(record);
            return eMenuNoRecord;
        }
        return eNoErr;
    });
}

int DisposeMenu(ZSMenu*& menu)
{
    // When view services are present they take over the whole disposal, including what happens to
    // the caller's pointer. Otherwise that pointer is set to null at once, even if a later step
    // fails, and a handle that is not a menu counts as success.
    if (IViewServices* services = GetViewServices())
        return services->DisposeMenu(menu);
    Platform::MenuHandle native = NativeMenu(menu);
    menu = nullptr;
    if (!Platform::IsMenuHandle(native))
        return eNoErr;
    int result = ClearMenuAt(native, 0);
    if (!Platform::DestroyMenuHandle(native))
        result = eGenericSystemError;
    return result;
}

int ClearMenu(ZSMenu* menu)
{
    return ClearMenuAt(NativeMenu(menu), 0);
}

int AddMenuItem(ZSMenu* menu, ZCMenuItemInfo& info)
{
    Platform::MenuHandle native = NativeMenu(menu);
    Platform::MenuInfo menuInfo;
    if (!Platform::GetMenuInfo(native, menuInfo))
        return eGenericErr;
    int16_t index = info.index;
    // An index of -1 asks for the next one, which is the present item count: in a menu of 3 items
    // it becomes 3. Counts above 32767 are refused because the index has 16 bits.
    if (index == -1) {
        const int count = Platform::MenuItemCount(native);
        if (count > 32767)
            return eOutOfRangeNumber;
        index = int16_t(count);
    }
    const uint32_t command = Pack(info.id, index);
    return Detail::NoThrowCode([&] {
        MenuItemRecord* record = NewItemRecord();
        if (record == nullptr)
            return eMemNewFailed;
        record->second.userData = info.userData;
        record->userDataSet = info.userDataSet;
        record->second.text = info.text;
        // A dark item gets the full dark look with the caller's own groups laid over it; other
        // items keep just what the caller set and take the rest from their menu in Prepare.
        record->second.ownLook =
            (info.flags & eMenuItemDarkLook) ? ZCMenuUICustomization::DarkLook().MergeWith(info.look) : info.look;
        record->image = info.image;
        Platform::MenuItem item;
        uint32_t fields = Platform::kMenuFieldCommand | Platform::kMenuFieldData;
        item.command = command;
        item.data = reinterpret_cast<intptr_t>(record);
        if (info.subMenu != nullptr) {
            item.subMenu = NativeMenu(info.subMenu);
            fields |= Platform::kMenuFieldSubMenu;
        }
        Describe(info, item, fields, *record);
        if (!Platform::InsertMenuItemAt(native, command, false, fields, item)) {
            // Until the insertion succeeds the record belongs to this function. Afterwards the
            // item holds it, and it lives until the item is removed or its menu is cleared.
            FreeItemRecord(record);
            return eGenericSystemError;
        }
        // The caller's description gets its menu and index only after success. AddSubMenu relies
        // on this to read the index that was really used.
        info.menu = menu;
        info.SetIndex(index);
        record->Refresh();
        return eNoErr;
    });
}

int AddSubMenu(ZSMenu* menu, ZCMenuItemInfo& info, ZSMenu* subMenu)
{
    // Checked before anything is added, so a sub-menu without a record leaves the parent menu
    // unchanged.
    MenuRecord* subRecord = MenuRecordOf(NativeMenu(subMenu));
    if (subRecord == nullptr)
        return eMenuNoRecord;
    info.subMenu = subMenu;
    const int result = AddMenuItem(menu, info);
    // Stored after the call, when an index of -1 has been replaced by the real one; PreMark needs
    // exactly this command to find the entry when it climbs.
    if (result == eNoErr)
        subRecord->parentCommand = Pack(info.id, info.index);
    return result;
}

int UpdateMenuItem(ZSMenu* menu, int16_t index, ZCMenuItemInfo& info)
{
    Platform::MenuHandle holder = nullptr;
    int position = -1;
    // The index here is the low half of the command, not a position, and info.id supplies the high
    // half. The item may lie in a sub-menu, so holder can differ from the menu passed in.
    if (!FindByCommand(NativeMenu(menu), Pack(info.id, index), holder, position))
        return eGenericSystemError;
    Platform::MenuItem item;
    if (!Platform::GetMenuItem(holder, uint32_t(position), true, item))
        return eGenericSystemError;
    MenuItemRecord* record = ItemRecordOf(item.data);
    // Stands in for an item that has no record, so Describe has somewhere to put the text. It is
    // dropped at the end and the item still has no record. User data is not touched in either
    // case.
    MenuItemRecord scratch;
    MenuItemRecord& target = record != nullptr ? *record : scratch;
    return Detail::NoThrowCode([&] {
        target.second.ownLook = info.look;
        target.second.text = info.text;
        target.image = info.image;
        // Describe builds the type from nothing, so the owner-draw bit is saved here and put back
        // after it; otherwise an update would lose it until the next Prepare.
        const uint32_t ownerDrawn = item.type & Platform::kMenuTypeOwnerDraw;
        uint32_t fields = 0;
        Describe(info, item, fields, target);
        item.type |= ownerDrawn;
        if (!Platform::SetMenuItem(holder, uint32_t(position), true, fields, item))
            return eGenericSystemError;
        target.Refresh();
        info.menu = MenuFromNative(holder);
        info.index = index;
        return eNoErr;
    });
}

int RemoveMenuItem(ZSMenu* menu, int16_t position)
{
    Platform::MenuHandle native = NativeMenu(menu);
    const int count = Platform::MenuItemCount(native);
    // This takes a position in this menu only, not an index from a command, and does not look into
    // sub-menus.
    if (position < 0 || position >= count)
        return eMenuItemNotFound;
    Platform::MenuItem item;
    if (!Platform::GetMenuItem(native, uint32_t(position), true, item))
        return eGenericSystemError;
    // The sub-menu's records have to be freed before the entry is deleted. Depth starts at 1
    // because it lies one level below this menu.
    if (item.subMenu != nullptr)
        ClearMenuAt(item.subMenu, 1);
    FreeItemRecord(ItemRecordOf(item.data));
    // Deleting destroys the sub-menu as well.
    if (!Platform::DeleteMenuItem(native, uint32_t(position), true))
        return eGenericSystemError;
    return eNoErr;
}

int GetMenuItemCount(ZSMenu* menu, int16_t& count)
{
    const int n = Platform::MenuItemCount(NativeMenu(menu));
    if (n < 0)
        return eGenericSystemError;
    // Clamped before the cast, since 40000 items would otherwise turn into -25536.
    count = int16_t(std::min(n, 32767));
    return eNoErr;
}

namespace {
int CountLeaves(Platform::MenuHandle menu, int depth)
{
    const int count = Platform::MenuItemCount(menu);
    int leaves = 0;
    for (int i = 0; i < count; ++i) {
        Platform::MenuItem item;
        // An entry that opens a sub-menu is not counted itself, only what lies in it: three items,
        // one of which opens a sub-menu of four, give 2 + 4 = 6. An empty sub-menu adds nothing,
        // while an item that cannot be read counts as one.
        if (Platform::GetMenuItem(menu, uint32_t(i), true, item) && item.subMenu != nullptr && depth < kMaxDepth)
            leaves += CountLeaves(item.subMenu, depth + 1);
        else
            ++leaves;
    }
    return leaves;
}
} // namespace

int GetMenuItemCountRecursive(ZSMenu* menu, int16_t& count)
{
    if (Platform::MenuItemCount(NativeMenu(menu)) < 0)
        return eGenericSystemError;
    count = int16_t(std::min(CountLeaves(NativeMenu(menu), 0), 32767));
    return eNoErr;
}

int GetMenuItemByIndex(ZSMenu* menu, int16_t index, ZCMenuItemInfo& info, bool byPosition)
{
    Platform::MenuHandle holder = NativeMenu(menu);
    int position = index;
    // By position, the item is taken straight from this menu and info.id is not read. Otherwise
    // info.id and index form a command that is searched in sub-menus too, so info.id must be
    // filled in before the call.
    if (!byPosition && !FindByCommand(NativeMenu(menu), Pack(info.id, index), holder, position))
        return eGenericSystemError;
    Platform::MenuItem item;
    // The sign is tested first, because a negative position would become a huge number in the
    // cast.
    if (position < 0 || !Platform::GetMenuItem(holder, uint32_t(position), true, item))
        return eGenericSystemError;
    return Detail::NoThrowCode([&] { return FillInfo(holder, item, info); });
}

int GetMenuItemByUserData(ZSMenu* menu, void* userData, ZCMenuItemInfo& info)
{
    Platform::MenuHandle holder = nullptr;
    int position = -1;
    if (!FindByUserData(NativeMenu(menu), userData, holder, position))
        return eMenuItemNotFound;
    // FillInfo overwrites the flags, so the caller's are kept aside and added back; the result
    // holds both the item's flags and those passed in.
    const uint32_t callerFlags = info.flags;
    const int result = GetMenuItemByIndex(MenuFromNative(holder), int16_t(position), info, true);
    info.flags |= callerFlags;
    return result;
}

int GetSubMenuByIndex(ZSMenu* menu, int16_t position, ZCMenuItemInfo& info, ZSMenu*& subMenu)
{
    const int result = GetMenuItemByIndex(menu, position, info, true);
    if (result != eNoErr)
        return result;
    // The description is already filled when this is returned, but subMenu is left as it was. On
    // success info.menu names the sub-menu itself, not the menu that holds the entry.
    if (info.subMenu == nullptr)
        return eMenuNoSubMenu;
    info.menu = info.subMenu;
    subMenu = info.subMenu;
    return eNoErr;
}

int ActivatePopup(ZSMenu* menu, Platform::WindowHandle view, const ZCPoint2D<short>& point, ZSMenu*& chosenMenu,
                  ZCMenuItemInfo& info, bool preMark)
{
    // The view's window owns the menu and gets its owner-draw messages.
    if (view == nullptr || !Platform::IsWindow(view))
        return eMenuNoOwnerView;
    Platform::MenuHandle native = NativeMenu(menu);
    if (Platform::MenuItemCount(native) < 0)
        return eGenericSystemError;
    return Detail::NoThrowCode([&] {
        // The order matters: Prepare reads the checks that PreMark sets and copies the display
        // texts that MakeDisplayTexts writes. All of it happens before tracking, which shows the
        // menu as it then stands.
        if (preMark)
            PreMark(native, info.userData);
        MakeDisplayTexts(native);
        // A menu without a record has no look to pass on, so its items are shown with the type
        // they already have.
        if (MenuRecord* record = MenuRecordOf(native))
            Prepare(native, record->look, 0);
        Platform::WindowPoint screen{point.x, point.y};
        Platform::ClientToScreen(view, screen);
        const Platform::MenuTrackResult choice =
            Platform::TrackPopupMenu(native, view, screen,
                                     Platform::kTrackNoAnimation | Platform::kTrackReturnCommand |
                                         Platform::kTrackNoNotify | Platform::kTrackRightButton);
        // On cancel, chosenMenu and the description are left as the caller passed them, though
        // checks set by preMark remain in the menu.
        if (!choice.chosen)
            return eUserCanceled;
        Platform::MenuHandle holder = nullptr;
        int position = -1;
        // Tracking yields just a command, so the item is searched again, and entries that open
        // sub-menus are passed over. holder ends up as the menu that directly contains the choice,
        // which is what chosenMenu reports.
        if (!FindByCommand(native, choice.command, holder, position, 0, true))
            return eGenericSystemError;
        UnPack(choice.command, info.id, info.index);
        const int result = GetMenuItemByIndex(MenuFromNative(holder), int16_t(position), info, true);
        chosenMenu = MenuFromNative(holder);
        return result;
    });
}

int ActivatePopup(ZSMenu* menu, ZSPluginView* view, const ZCPoint2D<short>& point, ZSMenu*& chosenMenu,
                  ZCMenuItemInfo& info, bool preMark)
{
    Platform::WindowHandle window = nullptr;
    // A null view and a view without a native window give the same error, and the menu has not
    // been touched at that point.
    if (view == nullptr || GetNativeView(view, window) != eNoErr)
        return eMenuNoOwnerView;
    return ActivatePopup(menu, window, point, chosenMenu, info, preMark);
}

} // namespace PluginViewManager
TOLVA_END_NAMESPACE
