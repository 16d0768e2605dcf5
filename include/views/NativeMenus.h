#pragma once
// Native popup menus: items carry a record of the library's own, and items
// whose look asks for it are painted by the library (font, five colours,
// text offset); the rest is left to the system. Command numbers are
// id x 65536 + index.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "foundation/ZCPoint2D.h"
#include "foundation/ZCRGBAColor.h"
#include "platform/PlatformMenus.h"
#include "views/ImageData.h"
#include "views/ViewServices.h"
#include "views/ZCEventData.h"

#include <cstdint>

TOLVA_BEGIN_NAMESPACE

// The native popup menu itself.
struct ZSMenu;

namespace PluginViewManager {

constexpr int eMenuItemNotFound = -13007;
constexpr int eMenuNoSubMenu = -13008;
constexpr int eMenuNoOwnerView = -13010;
constexpr int eMenuCreateFailed = -13501;
constexpr int eMenuNoRecord = -13503;

// Which field groups a look sets.
enum : uint32_t {
    eLookFontName = 0x1,
    eLookFontSize = 0x2,
    eLookNormalBackground = 0x4,
    eLookSelectedBackground = 0x8,
    eLookTextColors = 0x10,
    eLookTextOffset = 0x20,
    eLookNoCheckMarks = 0x40,
    eLookItalic = 0x80,
    eLookBold = 0x100,
};
// The look's options word; the creation options also carry the dark look.
enum : uint32_t {
    eLookOptionNoCheckMarks = 0x1,
    eLookOptionItalic = 0x2,
    eLookOptionBold = 0x4,
    eMenuOptionDarkLook = 0x80,
};

struct TOLVA_API ZCMenuUICustomization {
    ZCFixedString<63> fontName{"Geneva"};
    int16_t fontSize = 14;
    ZCRGBAColor normalBackground{0, 0, 0, 255};
    ZCRGBAColor selectedBackground{0, 0, 0, 255};
    ZCRGBAColor normalText{0, 0, 0, 255};
    ZCRGBAColor disabledText{0, 0, 0, 255};
    ZCRGBAColor selectedText{0, 0, 0, 255};
    int32_t textOffset = 1;
    uint32_t options = 0;
    uint32_t setMask = 0;

    // Every group from other when other sets it, else from this when this
    // sets it, else the default; the mask is the union.
    ZCMenuUICustomization MergeWith(const ZCMenuUICustomization& other) const;
    // False when both are null; one null: the other; else a.MergeWith(b).
    static bool MergeWith(ZCMenuUICustomization& out, const ZCMenuUICustomization* a, const ZCMenuUICustomization* b);
    static ZCMenuUICustomization DarkLook();
};

struct TOLVA_API ZCMenuCreationOptions : ZCMenuUICustomization {};

enum : uint32_t {
    eMenuItemSeparator = 0x1,
    eMenuItemHasSubMenu = 0x2,
    eMenuItemDisabled = 0x4,
    eMenuItemChecked = 0x8,
    eMenuItemUnchecked = 0x40,
    eMenuItemRadioChecked = 0x20,
    eMenuItemDarkLook = 0x80,
};

class TOLVA_API ZCMenuItemInfo {
public:
    ZCMenuItemInfo() { Reset(); }

    void Reset();
    // While no user data was set, the index also becomes the user data.
    void SetIndex(int16_t index);
    void SetUserData(void* data);
    int16_t GetIndex() const { return index; }
    bool IsUserDataSet() const { return userDataSet; }

    ZCFixedString<255> text;
    int16_t id = -1;
    ZSMenu* menu = nullptr;
    ZSMenu* subMenu = nullptr;
    uint32_t flags = 0;
    ZCNativeImage image;
    Platform::BitmapHandle checkedImage = nullptr;
    ZCMenuUICustomization look;
    int16_t index = -1;
    void* userData = nullptr;
    bool userDataSet = false;
};

// Results are codes of the shared table and the numbers above.
TOLVA_API int CreatePopupMenu(const ZCMenuCreationOptions& options, ZSMenu*& out);
// DisposeMenu (ViewServices.h): ClearMenu, then the menu is destroyed and
// the reference cleared; not a menu: 0.
TOLVA_API int ClearMenu(ZSMenu* menu);
TOLVA_API int AddMenuItem(ZSMenu* menu, ZCMenuItemInfo& info);
TOLVA_API int AddSubMenu(ZSMenu* menu, ZCMenuItemInfo& info, ZSMenu* subMenu);
TOLVA_API int UpdateMenuItem(ZSMenu* menu, int16_t index, ZCMenuItemInfo& info);
TOLVA_API int RemoveMenuItem(ZSMenu* menu, int16_t position);
TOLVA_API int GetMenuItemCount(ZSMenu* menu, int16_t& count);
TOLVA_API int GetMenuItemCountRecursive(ZSMenu* menu, int16_t& count);
// By position, or by the command Pack(info id, index) anywhere below the menu.
TOLVA_API int GetMenuItemByIndex(ZSMenu* menu, int16_t index, ZCMenuItemInfo& info, bool byPosition);
TOLVA_API int GetMenuItemByUserData(ZSMenu* menu, void* userData, ZCMenuItemInfo& info);
TOLVA_API int GetSubMenuByIndex(ZSMenu* menu, int16_t position, ZCMenuItemInfo& info, ZSMenu*& subMenu);
// Shows the menu at a point of the owner view's window and reads the choice
// back into info and chosenMenu; -2 when nothing was chosen, -13010 without
// an owner window. With preMark, the item of info's user data is checked
// along its path first.
TOLVA_API int ActivatePopup(ZSMenu* menu, ZSPluginView* view, const ZCPoint2D<short>& point, ZSMenu*& chosenMenu,
                            ZCMenuItemInfo& info, bool preMark);
// The same with the owner given as the view's native window.
TOLVA_API int ActivatePopup(ZSMenu* menu, Platform::WindowHandle view, const ZCPoint2D<short>& point,
                            ZSMenu*& chosenMenu, ZCMenuItemInfo& info, bool preMark);

// The owner-draw messages of a menu's owner: the measure-item and draw-item
// records of the messages' second parameter. True when the item is one of
// the library's; false leaves it to the system.
TOLVA_API bool MeasureMenuItem(Platform::MeasureItemRecord* record);
TOLVA_API bool DrawMenuItem(const Platform::DrawItemRecord* record);

// Native handles of a menu.
inline Platform::MenuHandle NativeMenu(ZSMenu* menu)
{
    return reinterpret_cast<Platform::MenuHandle>(menu);
}
inline ZSMenu* MenuFromNative(Platform::MenuHandle menu)
{
    return reinterpret_cast<ZSMenu*>(menu);
}

} // namespace PluginViewManager
TOLVA_END_NAMESPACE
