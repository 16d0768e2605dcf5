#pragma once
// Popup menus of the headless window layer and the tracker that shows them.
// Menus live in a registry: a destroyed or unknown handle is not a menu, and
// handles are never reused within a process. Items keep the Win32 type and
// state numbers. The tracker is scripted: it records every menu it opens,
// sends the owner the messages a real menu loop would and answers from the
// script (no script: cancel).
#include "foundation/TolvaNamespace.h"
#include "platform/PlatformGDI.h"
#include "platform/PlatformScriptedService.h"
#include "platform/PlatformWindows.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

TOLVA_BEGIN_NAMESPACE
namespace Platform {

struct PlatformMenu;
using MenuHandle = PlatformMenu*;

// Item types and states.
constexpr uint32_t kMenuTypeString = 0x0;
constexpr uint32_t kMenuTypeOwnerDraw = 0x100;
constexpr uint32_t kMenuTypeRadioCheck = 0x200;
constexpr uint32_t kMenuTypeSeparator = 0x800;
constexpr uint32_t kMenuStateChecked = 0x8;
constexpr uint32_t kMenuStateDisabled = 0x3; // greyed and disabled
constexpr uint32_t kMenuStateHighlighted = 0x80;

// Which fields of a MenuItem a set or insert uses (Win32 numbers).
constexpr uint32_t kMenuFieldState = 0x1;
constexpr uint32_t kMenuFieldCommand = 0x2;
constexpr uint32_t kMenuFieldSubMenu = 0x4;
constexpr uint32_t kMenuFieldCheckMarks = 0x8;
constexpr uint32_t kMenuFieldData = 0x20;
constexpr uint32_t kMenuFieldText = 0x40;
constexpr uint32_t kMenuFieldBitmap = 0x80;
constexpr uint32_t kMenuFieldType = 0x100;
constexpr uint32_t kMenuFieldAll = 0x1EF;

// The menu's no-check-mark style.
constexpr uint32_t kMenuStyleNoCheck = 0x80000000u;

// Tracking flags.
constexpr uint32_t kTrackRightButton = 0x2;
constexpr uint32_t kTrackNoNotify = 0x80;
constexpr uint32_t kTrackReturnCommand = 0x100;
constexpr uint32_t kTrackNoAnimation = 0x4000;

// Messages the tracker sends the owner.
constexpr uint32_t kMsgDrawItem = 0x002B;
constexpr uint32_t kMsgMeasureItem = 0x002C;
constexpr uint32_t kMsgInitMenuPopup = 0x0117;

struct MenuItem {
    uint32_t type = kMenuTypeString;
    uint32_t state = 0;
    uint32_t command = 0;
    MenuHandle subMenu = nullptr;
    BitmapHandle checkedBitmap = nullptr;
    BitmapHandle uncheckedBitmap = nullptr;
    intptr_t data = 0;
    std::string text;
    BitmapHandle bitmap = nullptr;
};

struct MenuInfo {
    uint32_t style = 0;
    intptr_t data = 0;
};

// Null when the registry cannot take another menu.
TOLVA_API MenuHandle CreatePopupMenuHandle();
// Destroys the menu and, as the system does, every sub-menu its items open.
TOLVA_API bool DestroyMenuHandle(MenuHandle menu);
TOLVA_API bool IsMenuHandle(MenuHandle menu);
// -1 for a handle that is not a menu.
TOLVA_API int MenuItemCount(MenuHandle menu);
TOLVA_API bool GetMenuInfo(MenuHandle menu, MenuInfo& out);
TOLVA_API bool SetMenuInfo(MenuHandle menu, const MenuInfo& info);
// By position, or by command: before the first item of that command in this
// menu, else at the end. Only the fields of the mask are taken.
TOLVA_API bool InsertMenuItemAt(MenuHandle menu, uint32_t item, bool byPosition, uint32_t fields,
                                const MenuItem& value);
// By position or by the command of an item of this menu (no sub-menus).
TOLVA_API bool GetMenuItem(MenuHandle menu, uint32_t item, bool byPosition, MenuItem& out);
TOLVA_API bool SetMenuItem(MenuHandle menu, uint32_t item, bool byPosition, uint32_t fields, const MenuItem& value);
// Delete destroys the item's sub-menu; remove leaves it alive.
TOLVA_API bool DeleteMenuItem(MenuHandle menu, uint32_t item, bool byPosition);
TOLVA_API bool RemoveMenuItem(MenuHandle menu, uint32_t item, bool byPosition);
TOLVA_API int LiveMenuCount();

// The record of the measure-item message (its second parameter).
struct MeasureItemRecord {
    uint32_t controlType = 1; // a menu
    uint32_t controlId = 0;
    uint32_t itemId = 0;
    uint32_t itemWidth = 0;
    uint32_t itemHeight = 0;
    intptr_t itemData = 0;
};

constexpr uint32_t kOwnerDrawMenu = 1;
constexpr uint32_t kDrawActionEntire = 0x1;
constexpr uint32_t kDrawActionSelect = 0x2;
constexpr uint32_t kDrawStateSelected = 0x1;
constexpr uint32_t kDrawStateGrayed = 0x2;
constexpr uint32_t kDrawStateDisabled = 0x4;
constexpr uint32_t kDrawStateChecked = 0x8;

// The record of the draw-item message (its second parameter).
struct DrawItemRecord {
    uint32_t controlType = kOwnerDrawMenu;
    uint32_t controlId = 0;
    uint32_t itemId = 0;
    uint32_t itemAction = kDrawActionEntire;
    uint32_t itemState = 0;
    MenuHandle menu = nullptr;
    DeviceContextHandle dc = nullptr;
    WindowRect rect;
    intptr_t itemData = 0;
};

// One step of a path through the menus: an item text (compared without
// surrounding spaces and with "&&" read as "&") or, with none, a position.
struct MenuPathStep {
    std::string text;
    int position = -1;
};

// What the user does with a tracked menu.
struct TOLVA_API MenuTrackScript {
    enum class Kind { eCancel, eCommand, ePath };
    Kind kind = Kind::eCancel;
    uint32_t command = 0;
    std::vector<MenuPathStep> path;

    static MenuTrackScript Cancel() { return MenuTrackScript(); }
    static MenuTrackScript Command(uint32_t command);
    static MenuTrackScript Path(std::vector<MenuPathStep> path);
};

// One menu the tracker opened: its items as they were then, the drawing of
// its owner-drawn items and their measured sizes.
struct OpenedMenu {
    MenuHandle menu = nullptr;
    WindowHandle owner = nullptr;
    WindowPoint point;
    uint32_t flags = 0;
    std::vector<MenuItem> items;
    std::vector<MeasureItemRecord> measured;
    std::vector<DrawOperation> drawing;
};

// Chosen is apart from the command: command 0 may be a real choice.
struct MenuTrackResult {
    bool chosen = false;
    uint32_t command = 0;
};

class TOLVA_API IMenuTracker {
public:
    virtual ~IMenuTracker();
    // Runs the menu loop for a menu owned by the window at a screen point.
    virtual MenuTrackResult Track(MenuHandle menu, WindowHandle owner, WindowPoint screen, uint32_t flags) = 0;
};

// The default tracker. For each menu it opens (the menu and the sub-menus on
// the way to the choice) it sends the owner kMsgInitMenuPopup (unless
// kTrackNoNotify), kMsgMeasureItem for each owner-drawn item, then
// kMsgDrawItem for each (selected for the chosen item). A choice of a
// disabled item, a separator or an item that opens a sub-menu is no choice.
class TOLVA_API ScriptedMenuTracker final : public IMenuTracker {
public:
    MenuTrackResult Track(MenuHandle menu, WindowHandle owner, WindowPoint screen, uint32_t flags) override;
    void Push(MenuTrackScript script) { m_Service.Push(std::move(script)); }
    std::size_t Pending() const { return m_Service.Pending(); }
    // Every menu opened since the last reset, in order.
    std::vector<OpenedMenu> Opened() const;
    // Number of Track calls since the last reset.
    std::size_t TrackCount() const { return m_Service.Requests().size(); }
    void Reset();

private:
    ScriptedService<MenuHandle, MenuTrackScript> m_Service;
    mutable std::mutex m_Lock;
    std::vector<OpenedMenu> m_Opened;
};

TOLVA_API ScriptedMenuTracker& GetScriptedMenuTracker();
TOLVA_API MenuTrackResult TrackPopupMenu(MenuHandle menu, WindowHandle owner, WindowPoint screen, uint32_t flags);

} // namespace Platform
TOLVA_END_NAMESPACE
