/*
 * Keeps popup menus as records in a registry and replaces the user's choice with a script. Handles
 * are numbers in disguise, looked up under the registry lock on each call, so an unknown handle
 * fails instead of being dereferenced. Tracking asks the script service for an answer, turns it
 * into a path of item positions, then opens each menu along that path, sending the owner the
 * notice, measure and draw messages. What was opened is logged for later inspection, and the
 * command is returned only if the path ends on an item that can be chosen.
 */
#include "platform/PlatformMenus.h"
#include "platform/PlatformLifetime.h"

#include "platform/PlatformDefaults.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

TOLVA_BEGIN_NAMESPACE
namespace Platform {
namespace {

struct MenuData {
    MenuInfo info;
    std::vector<MenuItem> items;
};

struct MenuRegistry {
    std::recursive_mutex lock;
    // Starts at 1 and only grows, so no handle is null and the handle of a destroyed menu is not
    // given out again.
    uintptr_t next = 1;
    std::map<uintptr_t, MenuData> menus;
};

MenuRegistry& Registry()
{
    // Never destroyed: menus may be destroyed during the library's shut-down.
    return Defaults::NeverDestroyed<MenuRegistry>();
}

uintptr_t Number(MenuHandle menu)
{
    // Undoes the shift made in CreatePopupMenuHandle: number 3 becomes handle 0x30 and comes back
    // as 3. A null handle gives 0, which is never a key.
    return reinterpret_cast<uintptr_t>(menu) >> 4;
}

MenuData* Find(MenuRegistry& r, MenuHandle menu)
{
    auto it = r.menus.find(Number(menu));
    // The pointer is good only while the lock is held and the menu stays registered.
    return it == r.menus.end() ? nullptr : &it->second;
}

// Copies just the fields named in the mask and leaves the others as they were, so a new item keeps
// its defaults and an existing one its old values. Both check mark bitmaps hang on one bit.
void Assign(MenuItem& to, uint32_t fields, const MenuItem& from)
{
    if (fields & kMenuFieldState)
        to.state = from.state;
    if (fields & kMenuFieldCommand)
        to.command = from.command;
    if (fields & kMenuFieldSubMenu)
        to.subMenu = from.subMenu;
    if (fields & kMenuFieldCheckMarks) {
        to.checkedBitmap = from.checkedBitmap;
        to.uncheckedBitmap = from.uncheckedBitmap;
    }
    if (fields & kMenuFieldData)
        to.data = from.data;
    if (fields & kMenuFieldText)
        to.text = from.text;
    if (fields & kMenuFieldBitmap)
        to.bitmap = from.bitmap;
    if (fields & kMenuFieldType)
        to.type = from.type;
}

// The position of an item, or -1.
int Position(const MenuData& m, uint32_t item, bool byPosition)
{
    // By position, item is a zero-based index. Otherwise it is a command and the first match in
    // this menu wins; sub menus are not searched.
    if (byPosition)
        return item < m.items.size() ? int(item) : -1;
    for (std::size_t i = 0; i < m.items.size(); ++i)
        if (m.items[i].command == item)
            return int(i);
    return -1;
}

void DestroyLocked(MenuRegistry& r, MenuHandle menu, int depth)
{
    auto it = r.menus.find(Number(menu));
    if (it == r.menus.end() || depth > 64)
        return;
    // The items are moved out and the entry is erased before the recursion. A menu that is reached
    // again, through a shared or circular sub menu, is then no longer found and the descent ends
    // there.
    std::vector<MenuItem> items = std::move(it->second.items);
    r.menus.erase(it);
    for (const MenuItem& item : items)
        if (item.subMenu != nullptr)
            DestroyLocked(r, item.subMenu, depth + 1);
}

// Runs use on the item under the registry lock; false for an unknown menu or item.
template <class F> bool WithItem(MenuHandle menu, uint32_t item, bool byPosition, F&& use)
{
    MenuRegistry& r = Registry();
    std::lock_guard<std::recursive_mutex> guard(r.lock);
    MenuData* m = Find(r, menu);
    // An unknown menu and an unknown item both end up as -1, so use always gets a valid menu and
    // an index inside its items.
    const int at = m == nullptr ? -1 : Position(*m, item, byPosition);
    if (at < 0)
        return false;
    use(r, m, at);
    return true;
}

} // namespace

MenuHandle CreatePopupMenuHandle()
{
    MenuRegistry& r = Registry();
    std::lock_guard<std::recursive_mutex> guard(r.lock);
    const uintptr_t number = r.next++;
    r.menus.emplace(number, MenuData());
    return reinterpret_cast<MenuHandle>(number << 4);
}

bool DestroyMenuHandle(MenuHandle menu)
{
    MenuRegistry& r = Registry();
    std::lock_guard<std::recursive_mutex> guard(r.lock);
    // Checked here because DestroyLocked ignores unknown handles silently and could not report the
    // failure.
    if (Find(r, menu) == nullptr)
        return false;
    DestroyLocked(r, menu, 0);
    return true;
}

bool IsMenuHandle(MenuHandle menu)
{
    MenuRegistry& r = Registry();
    std::lock_guard<std::recursive_mutex> guard(r.lock);
    return Find(r, menu) != nullptr;
}

int MenuItemCount(MenuHandle menu)
{
    MenuRegistry& r = Registry();
    std::lock_guard<std::recursive_mutex> guard(r.lock);
    MenuData* m = Find(r, menu);
    // An unknown menu gives -1, which keeps it apart from an empty one with 0. Loops that count up
    // to this value simply do not run for either.
    return m == nullptr ? -1 : int(m->items.size());
}

bool GetMenuInfo(MenuHandle menu, MenuInfo& out)
{
    MenuRegistry& r = Registry();
    std::lock_guard<std::recursive_mutex> guard(r.lock);
    MenuData* m = Find(r, menu);
    if (m == nullptr)
        return false;
    out = m->info;
    return true;
}

bool SetMenuInfo(MenuHandle menu, const MenuInfo& info)
{
    MenuRegistry& r = Registry();
    std::lock_guard<std::recursive_mutex> guard(r.lock);
    MenuData* m = Find(r, menu);
    if (m == nullptr)
        return false;
    m->info = info;
    return true;
}

bool InsertMenuItemAt(MenuHandle menu, uint32_t item, bool byPosition, uint32_t fields, const MenuItem& value)
{
    MenuRegistry& r = Registry();
    std::lock_guard<std::recursive_mutex> guard(r.lock);
    MenuData* m = Find(r, menu);
    // The sub menu must exist, but only if its field bit is set; without the bit Assign ignores
    // the handle.
    if (m == nullptr || (value.subMenu != nullptr && (fields & kMenuFieldSubMenu) && Find(r, value.subMenu) == nullptr))
        return false;
    MenuItem fresh;
    Assign(fresh, fields, value);
    // Appending is the fallback. Position 9 in a menu of 3 items is cut to 3, the end; an unknown
    // command also appends, while a known one puts the new item in front of its first match.
    std::size_t at = m->items.size();
    if (byPosition)
        at = std::min<std::size_t>(item, m->items.size());
    else if (int found = Position(*m, item, false); found >= 0)
        at = std::size_t(found);
    m->items.insert(m->items.begin() + std::ptrdiff_t(at), std::move(fresh));
    return true;
}

bool GetMenuItem(MenuHandle menu, uint32_t item, bool byPosition, MenuItem& out)
{
    return WithItem(menu, item, byPosition,
                    [&](MenuRegistry&, MenuData* m, int at) { out = m->items[std::size_t(at)]; });
}

bool SetMenuItem(MenuHandle menu, uint32_t item, bool byPosition, uint32_t fields, const MenuItem& value)
{
    return WithItem(menu, item, byPosition,
                    [&](MenuRegistry&, MenuData* m, int at) { Assign(m->items[std::size_t(at)], fields, value); });
}

bool DeleteMenuItem(MenuHandle menu, uint32_t item, bool byPosition)
{
    return WithItem(menu, item, byPosition, [&](MenuRegistry& r, MenuData* m, int at) {
        // The handle is copied first, because the erase destroys the item that holds it. After
        // DestroyLocked m must not be used: if the menus form a circle, its own entry may be gone.
        const MenuHandle sub = m->items[std::size_t(at)].subMenu;
        m->items.erase(m->items.begin() + at);
        if (sub != nullptr)
            DestroyLocked(r, sub, 0);
    });
}

bool RemoveMenuItem(MenuHandle menu, uint32_t item, bool byPosition)
{
    // Unlike DeleteMenuItem this leaves the item's sub menu registered, so the caller can attach
    // it elsewhere or has to destroy it.
    return WithItem(menu, item, byPosition,
                    [&](MenuRegistry&, MenuData* m, int at) { m->items.erase(m->items.begin() + at); });
}

int LiveMenuCount()
{
    MenuRegistry& r = Registry();
    std::lock_guard<std::recursive_mutex> guard(r.lock);
    return int(r.menus.size());
}

MenuTrackScript MenuTrackScript::Command(uint32_t command)
{
    MenuTrackScript s;
    s.kind = Kind::eCommand;
    s.command = command;
    return s;
}

MenuTrackScript MenuTrackScript::Path(std::vector<MenuPathStep> path)
{
    MenuTrackScript s;
    s.kind = Kind::ePath;
    s.path = std::move(path);
    return s;
}

IMenuTracker::~IMenuTracker() = default;

namespace {

// Strips spaces at both ends, then turns each doubled ampersand into one: " Save && Exit " becomes
// "Save & Exit". Single ampersands stay, so "&Open" does not match "Open".
std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    const auto last = text.find_last_not_of(' ');
    std::string out = text.substr(first, last - first + 1);
    // The search goes on behind the ampersand that was kept, so four in a row become two and not
    // one.
    for (std::size_t at = out.find("&&"); at != std::string::npos; at = out.find("&&", at + 1))
        out.erase(at, 1);
    return out;
}

bool Choosable(const MenuItem& item)
{
    return (item.type & kMenuTypeSeparator) == 0 && (item.state & kMenuStateDisabled) == 0 && item.subMenu == nullptr;
}

// The positions from the menu down to the item of the command, depth first.
bool PathToCommand(MenuHandle menu, uint32_t command, std::vector<int>& path, int depth)
{
    // On success path holds one position per level, for example {2, 0} for the first item in the
    // sub menu of the third. On failure each pushed position has been popped again.
    const int count = MenuItemCount(menu);
    for (int i = 0; i < count && depth < 64; ++i) {
        MenuItem item;
        if (!GetMenuItem(menu, uint32_t(i), true, item))
            continue;
        path.push_back(i);
        // An item with a sub menu is only descended into; its own command is not compared. A
        // disabled match does not end the search, so a later enabled item with the same command
        // can still be found.
        if (item.subMenu == nullptr ? item.command == command && Choosable(item)
                                    : PathToCommand(item.subMenu, command, path, depth + 1))
            return true;
        path.pop_back();
    }
    return false;
}

bool PathFromScript(MenuHandle menu, const std::vector<MenuPathStep>& steps, std::vector<int>& path)
{
    MenuHandle current = menu;
    for (std::size_t s = 0; s < steps.size(); ++s) {
        const int count = MenuItemCount(current);
        int found = -1;
        // A step without text goes by its position; with text, the first item whose trimmed text
        // is equal wins and the position is ignored.
        if (steps[s].text.empty())
            found = steps[s].position >= 0 && steps[s].position < count ? steps[s].position : -1;
        for (int i = 0; found < 0 && !steps[s].text.empty() && i < count; ++i) {
            MenuItem item;
            if (GetMenuItem(current, uint32_t(i), true, item) && Trimmed(item.text) == Trimmed(steps[s].text))
                found = i;
        }
        // Positions found so far stay in path, so Track still opens the menus along them although
        // nothing gets chosen.
        if (found < 0)
            return false;
        path.push_back(found);
        MenuItem item;
        GetMenuItem(current, uint32_t(found), true, item);
        // Every step but the last must lead into a sub menu; the last one just names the item.
        if (s + 1 < steps.size()) {
            if (item.subMenu == nullptr)
                return false;
            current = item.subMenu;
        }
    }
    return !path.empty();
}

// Opens one menu: the notice, then measuring and painting its owner-drawn
// items stacked from the top; selected is the position drawn selected, or -1.
OpenedMenu Open(MenuHandle menu, WindowHandle owner, WindowPoint point, uint32_t flags, int selected)
{
    OpenedMenu opened;
    opened.menu = menu;
    opened.owner = owner;
    opened.point = point;
    opened.flags = flags;
    const int count = MenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        MenuItem item;
        if (GetMenuItem(menu, uint32_t(i), true, item))
            opened.items.push_back(item);
    }
    if ((flags & kTrackNoNotify) == 0)
        SendWindowMessage(owner, kMsgInitMenuPopup, reinterpret_cast<uintptr_t>(menu), 0);
    // Runs parallel to opened.measured: entry k is the index in opened.items of the item measured
    // as number k.
    std::vector<int> drawn;
    for (std::size_t i = 0; i < opened.items.size(); ++i) {
        const MenuItem& item = opened.items[i];
        if ((item.type & kMenuTypeOwnerDraw) == 0)
            continue;
        MeasureItemRecord measure;
        measure.itemId = item.command;
        measure.itemData = item.data;
        // The record goes by address, so the sizes the owner writes into it during this send are
        // the ones stored below.
        SendWindowMessage(owner, kMsgMeasureItem, 0, reinterpret_cast<intptr_t>(&measure));
        opened.measured.push_back(measure);
        drawn.push_back(int(i));
    }
    // All rows share the width of the widest item, which is why every item is measured before the
    // first is drawn.
    uint32_t width = 0;
    for (const MeasureItemRecord& m : opened.measured)
        width = std::max(width, m.itemWidth);
    DeviceContextHandle dc = CreateMemoryDeviceContext(nullptr);
    int32_t top = 0;
    for (std::size_t k = 0; k < drawn.size(); ++k) {
        const MenuItem& item = opened.items[std::size_t(drawn[k])];
        DrawItemRecord draw;
        draw.itemId = item.command;
        draw.itemAction = drawn[k] == selected ? kDrawActionSelect : kDrawActionEntire;
        // Bits 1 and 2 of the item state are passed on as separate flags: state 3 on the selected
        // item gives selected, grayed and disabled together.
        draw.itemState = (drawn[k] == selected ? kDrawStateSelected : 0) | (item.state & 1 ? kDrawStateGrayed : 0) |
                         (item.state & 2 ? kDrawStateDisabled : 0) |
                         (item.state & kMenuStateChecked ? kDrawStateChecked : 0);
        draw.menu = menu;
        draw.dc = dc;
        // Each rectangle starts where the previous one ended: heights of 20 and 30 give rows from
        // 0 to 20 and from 20 to 50.
        draw.rect = WindowRect{0, top, int32_t(width), top + int32_t(opened.measured[k].itemHeight)};
        draw.itemData = item.data;
        top = draw.rect.bottom;
        SendWindowMessage(owner, kMsgDrawItem, 0, reinterpret_cast<intptr_t>(&draw));
    }
    // Has to be read before the device context is deleted in the next line.
    opened.drawing = DrawnOn(dc);
    DeleteMemoryDeviceContext(dc);
    return opened;
}

} // namespace

MenuTrackResult ScriptedMenuTracker::Track(MenuHandle menu, WindowHandle owner, WindowPoint screen, uint32_t flags)
{
    MenuTrackResult result;
    if (!IsMenuHandle(menu) || !IsWindow(owner))
        return result;
    const MenuTrackScript script = m_Service.Ask(menu);
    std::vector<int> path;
    bool chosen = false;
    if (script.kind == MenuTrackScript::Kind::eCommand)
        chosen = PathToCommand(menu, script.command, path, 0);
    else if (script.kind == MenuTrackScript::Kind::ePath)
        chosen = PathFromScript(menu, script.path, path);
    MenuItem choice;
    MenuHandle current = menu;
    std::vector<OpenedMenu> opened;
    // Opens one menu per path entry. For {2, 0} the first round opens the menu with item 2
    // selected, the second its sub menu with item 0 selected, and the loop ends. An empty path
    // still opens the top menu, with nothing selected.
    for (std::size_t level = 0;; ++level) {
        const int selected = level < path.size() ? path[level] : -1;
        opened.push_back(Open(current, owner, screen, flags, selected));
        // Read from the registry again after Open, since the owner may have changed the menu while
        // handling its messages.
        if (selected < 0 || !GetMenuItem(current, uint32_t(selected), true, choice))
            break;
        if (level + 1 == path.size() || choice.subMenu == nullptr)
            break;
        current = choice.subMenu;
    }
    {
        // Taken only for the append. No lock is held while the owner handles messages, so it may
        // call Opened or change menus from there.
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Opened.insert(m_Opened.end(), opened.begin(), opened.end());
    }
    // Fewer opened menus than path entries means that a sub menu was gone on the way. Choosable is
    // asked again because a scripted path may end on a disabled item, a separator or a sub menu.
    if (chosen && path.size() == opened.size() && Choosable(choice)) {
        result.chosen = true;
        result.command = choice.command;
    }
    return result;
}

std::vector<OpenedMenu> ScriptedMenuTracker::Opened() const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_Opened;
}

void ScriptedMenuTracker::Reset()
{
    m_Service.Reset();
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Opened.clear();
}

ScriptedMenuTracker& GetScriptedMenuTracker()
{
    return Defaults::NeverDestroyed<ScriptedMenuTracker>();
}

MenuTrackResult TrackPopupMenu(MenuHandle menu, WindowHandle owner, WindowPoint screen, uint32_t flags)
{
    return GetMenuTracker().Track(menu, owner, screen, flags);
}

namespace Defaults {
IMenuTracker& MenuTracker()
{
    // The same instance as the one tests or other callers get from GetScriptedMenuTracker, so
    // menus tracked through this default show up in its Opened list.
    return GetScriptedMenuTracker();
}
} // namespace Defaults

} // namespace Platform
TOLVA_END_NAMESPACE
