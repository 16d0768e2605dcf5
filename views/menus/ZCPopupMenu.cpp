/*
 * Holds a popup menu as a tree of items and turns that tree into native menus. The tree is filled
 * from XML, by insertion or by copying, and each item owns the items under it. CreatePopUpMenu
 * walks it depth first, making one native menu for the top and one for each item with children.
 * Plain native entries keep pointers back to their items, so the tree must outlive the menus.
 * ActivatePopupMenu needs a menu created first.
 */
#include "views/ZCPopupMenu.h"

#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "views/ViewServices.h"
#include "xml/CXMLElement.h"
#include "xml/XMLValueConversions.h"

#include <cstring>
#include <limits>
#include <memory>
#include <new>

TOLVA_BEGIN_NAMESPACE
namespace PluginViewManager {

namespace {

// Deeper trees than any menu shown are refused rather than recursed into.
constexpr int kMaxMenuDepth = 256;

// Children come before their parent, so fn may empty the item it is given, but it must not add to
// or remove from the list being walked. Items below the depth limit are skipped without an error.
void ApplyOnList(ZCPopupMenuItemData::SubMenuItemVec& list, ZCPopupMenuData::ItemFunc fn, void* data, bool recursive,
                 int depth)
{
    for (ZCPopupMenuItemData* item : list) {
        if (recursive && depth < kMaxMenuDepth)
            ApplyOnList(item->GetSubMenuItemVec(), fn, data, true, depth + 1);
        fn(item, data);
    }
}

void CheckAll(ZCPopupMenuItemData& item, int depth)
{
    item.flags |= eMenuItemChecked;
    if (depth < kMaxMenuDepth)
        for (ZCPopupMenuItemData* child : item.GetSubMenuItemVec())
            CheckAll(*child, depth + 1);
}

} // namespace

// ---- items

ZCPopupMenuItemData::ZCPopupMenuItemData(ePopupMenuItemType type, const char* title)
{
    Initialize(type, title);
}

ZCPopupMenuItemData::ZCPopupMenuItemData(const ZCPopupMenuItemData& other)
{
    Clone(other);
}

ZCPopupMenuItemData& ZCPopupMenuItemData::operator=(const ZCPopupMenuItemData& other)
{
    Clone(other);
    return *this;
}

ZCPopupMenuItemData::~ZCPopupMenuItemData()
{
    DisposeSubMenuItems();
}

// Adds the type's flag to those already set; only a separator also drops one, its check mark. A
// null title becomes empty.
void ZCPopupMenuItemData::Initialize(ePopupMenuItemType newType, const char* newTitle)
{
    type = newType;
    title = newTitle != nullptr ? newTitle : "";
    switch (newType) {
    case ePopupMenuItemSeparator:
        flags &= ~(eMenuItemChecked | eMenuItemSeparator);
        flags |= eMenuItemSeparator;
        break;
    case ePopupMenuItemDisabled:
        flags |= eMenuItemDisabled;
        break;
    case ePopupMenuItemSubMenu:
        flags |= eMenuItemHasSubMenu;
        break;
    default:
        break;
    }
}

int ZCPopupMenuItemData::ReadFromXML(const XML::CXMLElement* element)
{
    if (element == nullptr)
        return eMemNullPointer;
    return Detail::NoThrowCode([&] {
        // The flag elements count by being there; their text is not read. "Seperator" is the
        // spelling matched, so changing it here would make documents that use it lose their
        // separators.
        for (const XML::CXMLElement* sub : *element) {
            const XML::CXMLElement::NameType& name = sub->GetName();
            if (name == "Text")
                title = sub->GetText().c_str();
            else if (name == "Seperator")
                flags |= eMenuItemSeparator;
            else if (name == "Underlined")
                flags |= ePopupItemUnderlined;
            else if (name == "Checked")
                flags |= ePopupItemCheckedFromXML;
            else if (name == "Disabled")
                flags |= eMenuItemDisabled;
            else if (name == "IdleImageResID")
                XML::ReadFromXML_Int(sub, idleImageId);
            else if (name == "SelectedImageResID")
                XML::ReadFromXML_Int(sub, selectedImageId);
            else if (name == "MenuItem") {
                // Nested items are made plain even when they hold items of their own; AddItems
                // goes by the children, not the type.
                std::unique_ptr<ZCPopupMenuItemData> child(new ZCPopupMenuItemData(ePopupMenuItemPlain, ""));
                const int result = child->ReadFromXML(sub);
                // The child is kept even when reading it failed part way. It is released only
                // after push_back, so that a throw there still deletes it.
                children.push_back(child.get());
                child.release();
                if (result != eNoErr)
                    return result;
            }
        }
        return eNoErr;
    });
}

// Takes ownership of child whatever the result and may delete it before returning, so callers must
// not use the pointer afterwards. Submenus with equal titles become one, plain items do not:
// adding "Filter" [Low, High] to a list with "Filter" [Low] gives "Filter" [Low, Low, High].
int ZCPopupMenuItemData::InsertSubMenuItem(ZCPopupMenuItemData* child)
{
    if (child == nullptr)
        return eNoErr;
    std::unique_ptr<ZCPopupMenuItemData> owned(child);
    return Detail::NoThrowCode([&] {
        for (ZCPopupMenuItemData* existing : children) {
            if (existing->type != ePopupMenuItemSubMenu || owned->type != ePopupMenuItemSubMenu ||
                !(existing->title == owned->title))
                continue;
            // Hand the grandchildren over one by one; the emptied child goes.
            SubMenuItemVec& handed = owned->children;
            int result = eNoErr;
            while (!handed.empty() && result == eNoErr) {
                ZCPopupMenuItemData* grandchild = handed.front();
                // Taken out first, so that the grandchild never has two owners: the insertion
                // below takes it over, and on an error the rest goes with owned.
                handed.erase(handed.begin());
                // The check mark is only added, while the dark look follows the newcomer, on or
                // off. An empty newcomer changes neither.
                if (owned->flags & eMenuItemChecked)
                    existing->flags |= eMenuItemChecked;
                existing->flags = (existing->flags & ~eMenuItemDarkLook) | (owned->flags & eMenuItemDarkLook);
                result = existing->InsertSubMenuItem(grandchild);
            }
            return result;
        }
        children.push_back(owned.get());
        owned.release();
        return eNoErr;
    });
}

// Makes deep copies, as the copy constructor calls Clone again for each level. The item's own
// fields are copied even when a child failed, and the result tells of the failure.
int ZCPopupMenuItemData::Clone(const ZCPopupMenuItemData& other)
{
    if (&other == this)
        return eNoErr;
    DisposeSubMenuItems();
    const int result = Detail::NoThrowCode([&] {
        for (const ZCPopupMenuItemData* child : other.children) {
            const int code = InsertSubMenuItem(new ZCPopupMenuItemData(*child));
            if (code != eNoErr)
                return code;
        }
        return eNoErr;
    });
    userData = other.userData;
    userCommand = other.userCommand;
    title = other.title;
    flags = other.flags;
    type = other.type;
    idleImageId = other.idleImageId;
    selectedImageId = other.selectedImageId;
    return result;
}

void ZCPopupMenuItemData::CheckAllItems()
{
    CheckAll(*this, 0);
}

ZCPopupMenuItemData* ZCPopupMenuItemData::GetChildByName(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    for (ZCPopupMenuItemData* child : children)
        if (child->title == name)
            return child;
    return nullptr;
}

bool ZCPopupMenuItemData::AreItemsSubMenusAndIdentical(const ZCPopupMenuItemData* a, const ZCPopupMenuItemData* b)
{
    // Untitled submenus do not count as identical here, whereas InsertSubMenuItem merges them.
    if (a == nullptr || b == nullptr || b->title.empty())
        return false;
    return a->title == b->title && a->type == ePopupMenuItemSubMenu && b->type == ePopupMenuItemSubMenu;
}

// Equal titles give false both ways, as sorting needs. Neither pointer may be null.
bool ZCPopupMenuItemData::CompareItemTitles(const ZCPopupMenuItemData* a, const ZCPopupMenuItemData* b)
{
    return a->title.compare(b->title) < 0;
}

void ZCPopupMenuItemData::Reset()
{
    userData = nullptr;
    DisposeSubMenuItems();
    idleImageId = -1;
    selectedImageId = -1;
    flags = 0;
    title = "";
}

void ZCPopupMenuItemData::DisposeSubMenuItems()
{
    SubMenuItemVec gone;
    // The list is empty before the first delete; each child's destructor then does the same for
    // its own children, so whole branches go.
    gone.swap(children);
    for (ZCPopupMenuItemData* child : gone)
        delete child;
}

// ---- the tree

int ZCPopupMenuData::ReadFromXML(const XML::CXMLElement* element)
{
    if (element == nullptr)
        return eMemNullPointer;
    for (const XML::CXMLElement* sub : *element) {
        if (sub->GetName() == "MenuItem") {
            // Read into root itself, so the items nested in this element become the top level. A
            // second "MenuItem" adds to the same list.
            const int result = root.ReadFromXML(sub);
            if (result != eNoErr)
                return result;
        } else if (sub->GetName() == "Flags") {
            for (const XML::CXMLElement* flag : *sub) {
                if (flag->GetName() == "disable_checkmarks")
                    menuFlags |= ePopupMenuCheckMarksDisabled;
                else if (flag->GetName() == "disable_auto_selection")
                    menuFlags |= ePopupMenuAutoSelectionDisabled;
            }
        }
    }
    return eNoErr;
}

// root only holds the top level and is not itself passed to fn.
void ZCPopupMenuData::ApplyFuncOnAllMenuItems(ItemFunc fn, void* data)
{
    ApplyFuncOnAllMenuItems(root.GetSubMenuItemVec(), fn, data, true);
}

void ZCPopupMenuData::ApplyFuncOnAllMenuItems(ZCPopupMenuItemData::SubMenuItemVec& list, ItemFunc fn, void* data,
                                              bool recursive)
{
    if (fn != nullptr)
        ApplyOnList(list, fn, data, recursive, 0);
}

void ZCPopupMenuData::DisableItem(ZCPopupMenuItemData* item, void*)
{
    item->flags |= eMenuItemDisabled;
}

void ZCPopupMenuData::UnCheckItem(ZCPopupMenuItemData* item, void*)
{
    item->flags &= ~uint32_t(ePopupItemCheckedFromXML);
}

// ---- native menus

ZCPopupMenu::ZCPopupMenu(ZTResContainerType** container, int16_t fontSize)
    : RM::ZCResContainerUser(container), subMenuFontSize(fontSize)
{
}

ZCPopupMenu::~ZCPopupMenu()
{
    ClearMenus();
}

int ZCPopupMenu::CreatePopUpMenu(const ZCPopupMenuData& data, int16_t firstId, int16_t idBase)
{
    if (data.Empty())
        return eGenericErr;
    // Comes after the empty test, so a call with empty data leaves the earlier menus standing.
    ClearMenus();
    return Detail::NoThrowCode([&] {
        idCounter = idBase;
        ZCMenuCreationOptions options;
        // Fixed for the top menu; the size given to the constructor reaches only the submenus.
        options.fontSize = 14;
        options.setMask = eLookNoCheckMarks;
        options.options &= ~uint32_t(eLookOptionNoCheckMarks);
        const int result = CreatePopupMenu(options, topMenu);
        if (result != eNoErr)
            return result;
        return AddItems(topMenu, data.root.GetSubMenuItemVec(), firstId, 0);
    });
}

// Plain entries of one menu share its id and differ by their user data. With idBase 100, A [B [x],
// y] and C [z] give A 101, B 102 and C 103; x gets 102, y 101 and z 103.
int ZCPopupMenu::AddItems(ZSMenu* menu, const ZCPopupMenuItemData::SubMenuItemVec& items, int16_t id, int depth)
{
    if (depth >= kMaxMenuDepth)
        return eOutOfRangeNumber;
    for (ZCPopupMenuItemData* item : items) {
        ZCMenuItemInfo info;
        info.text = item->title;
        info.flags = item->flags;
        if (item->GetSubMenuItemVec().empty()) {
            info.id = id;
            info.index = -1;
            info.SetUserData(item);
            const int result = AddMenuItem(menu, info);
            if (result != eNoErr)
                return result;
            continue;
        }
        // Tested before the increment, whose result would not fit int16_t; 32767 is the last id
        // given out.
        if (idCounter == std::numeric_limits<int16_t>::max())
            return eOutOfRangeNumber;
        const int16_t subId = ++idCounter;
        ZCMenuCreationOptions options;
        options.fontSize = subMenuFontSize;
        ZSMenu* sub = nullptr;
        int result = CreatePopupMenu(options, sub);
        // Allows for a menu that comes back along with an error: it is recorded in subMenus before
        // the code is looked at, so ClearMenus disposes of it even if it was never attached.
        if (sub == nullptr)
            return result != eNoErr ? result : eMenuCreateFailed;
        subMenus.push_back(sub);
        if (result != eNoErr)
            return result;
        result = AddItems(sub, item->GetSubMenuItemVec(), subId, depth + 1);
        if (result != eNoErr)
            return result;
        info.id = subId;
        result = AddSubMenu(menu, info, sub);
        if (result != eNoErr)
            return result;
    }
    return eNoErr;
}

int ZCPopupMenu::ActivatePopupMenu(ZSPluginView* view, const ZCPoint2D<short>& point, ZSMenu*& chosenMenu,
                                   ZCMenuItemInfo& info)
{
    if (topMenu == nullptr)
        return eGenericErr;
    return ActivatePopup(topMenu, view, point, chosenMenu, info, false);
}

// Goes from the last menu made back to the top menu and carries on after a failure: if the second
// and fourth disposals fail, the second's code is returned.
int ZCPopupMenu::ClearMenus()
{
    int result = eNoErr;
    while (!subMenus.empty()) {
        ZSMenu* sub = subMenus.back();
        subMenus.pop_back();
        const int code = DisposeMenu(sub);
        if (result == eNoErr)
            result = code;
    }
    if (topMenu != nullptr) {
        const int code = DisposeMenu(topMenu);
        if (result == eNoErr)
            result = code;
    }
    topMenu = nullptr;
    return result;
}

} // namespace PluginViewManager
TOLVA_END_NAMESPACE
