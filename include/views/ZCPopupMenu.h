#pragma once
// Popup menus described as a tree of items, read from XML or built in code,
// and the native menus made from such a tree. Each item keeps the caller's
// command number and user data, so the chosen item leads back to its data.
#include "files/ZCStRes.h"
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "foundation/ZCPoint2D.h"
#include "views/NativeMenus.h"

#include <cstdint>
#include <vector>

TOLVA_BEGIN_NAMESPACE
namespace XML {
class CXMLElement;
}
struct ZSPluginView;

namespace PluginViewManager {

enum ePopupMenuItemType : int32_t {
    ePopupMenuItemPlain = 0,
    ePopupMenuItemSeparator = 1,
    ePopupMenuItemDisabled = 2,
    ePopupMenuItemSubMenu = 3,
};

// Item flags beyond the native ones: checked and underlined from the XML.
constexpr uint32_t ePopupItemCheckedFromXML = 0x20;
constexpr uint32_t ePopupItemUnderlined = 0x40;

// Menu flags.
constexpr uint32_t ePopupMenuCheckMarksDisabled = 0x1;
constexpr uint32_t ePopupMenuAutoSelectionDisabled = 0x2;

class TOLVA_API ZCPopupMenuItemData {
public:
    using SubMenuItemVec = std::vector<ZCPopupMenuItemData*>;

    ZCPopupMenuItemData() = default;
    ZCPopupMenuItemData(ePopupMenuItemType type, const char* title);
    ZCPopupMenuItemData(const ZCPopupMenuItemData& other);
    ZCPopupMenuItemData& operator=(const ZCPopupMenuItemData& other);
    virtual ~ZCPopupMenuItemData();

    // Title and type; the type sets its flags.
    void Initialize(ePopupMenuItemType type, const char* title);
    int ReadFromXML(const XML::CXMLElement* element);
    // The tree takes the child: kept, or merged into a sub-menu child of the
    // same title and deleted. Null: nothing.
    int InsertSubMenuItem(ZCPopupMenuItemData* child);
    int Clone(const ZCPopupMenuItemData& other);
    void CheckAllItems();
    ZCPopupMenuItemData* GetChildByName(const char* title) const;
    static bool AreItemsSubMenusAndIdentical(const ZCPopupMenuItemData* a, const ZCPopupMenuItemData* b);
    static bool CompareItemTitles(const ZCPopupMenuItemData* a, const ZCPopupMenuItemData* b);
    // The user data belongs to the caller: the pointer is cleared, nothing
    // is freed.
    void Reset();
    void DisposeSubMenuItems();

    ePopupMenuItemType GetMenuItemType() const { return type; }
    void SetMenuItemType(ePopupMenuItemType value) { type = value; }
    SubMenuItemVec& GetSubMenuItemVec() { return children; }
    const SubMenuItemVec& GetSubMenuItemVec() const { return children; }
    void SetUserCommand(int32_t command) { userCommand = command; }
    void SetUserData(void* data) { userData = data; }

    uint32_t flags = 0;
    ZCFixedString<255> title;
    ePopupMenuItemType type = ePopupMenuItemPlain;
    int32_t userCommand = 0;
    void* userData = nullptr;
    int16_t idleImageId = -1;
    int16_t selectedImageId = -1;

private:
    SubMenuItemVec children;
};

class TOLVA_API ZCPopupMenuData {
public:
    using ItemFunc = void (*)(ZCPopupMenuItemData* item, void* data);

    virtual ~ZCPopupMenuData() = default;

    int ReadFromXML(const XML::CXMLElement* element);
    // Every item below the root, an item's children before the item.
    void ApplyFuncOnAllMenuItems(ItemFunc fn, void* data);
    static void ApplyFuncOnAllMenuItems(ZCPopupMenuItemData::SubMenuItemVec& list, ItemFunc fn, void* data,
                                        bool recursive);
    static void DisableItem(ZCPopupMenuItemData* item, void* data);
    static void UnCheckItem(ZCPopupMenuItemData* item, void* data);
    bool Empty() const { return root.GetSubMenuItemVec().empty(); }

    uint32_t menuFlags = 0;
    ZCPopupMenuItemData root;
};

// Builds and owns the native menus of a tree.
class TOLVA_API ZCPopupMenu : public RM::ZCResContainerUser {
public:
    ZCPopupMenu(ZTResContainerType** container, int16_t subMenuFontSize);
    ~ZCPopupMenu() override;
    ZCPopupMenu(const ZCPopupMenu&) = delete;
    ZCPopupMenu& operator=(const ZCPopupMenu&) = delete;

    // Top items take firstId, each sub-menu's items the next counter value
    // after idBase. -1 for a tree without items; the first failure ends it.
    int CreatePopUpMenu(const ZCPopupMenuData& data, int16_t firstId, int16_t idBase);
    // -2 when nothing was chosen; the chosen info's user data is the item.
    int ActivatePopupMenu(ZSPluginView* view, const ZCPoint2D<short>& point, ZSMenu*& chosenMenu, ZCMenuItemInfo& info);
    int ClearMenus();

    ZSMenu* GetTopMenu() const { return topMenu; }
    const std::vector<ZSMenu*>& GetSubMenus() const { return subMenus; }

private:
    int AddItems(ZSMenu* menu, const ZCPopupMenuItemData::SubMenuItemVec& items, int16_t id, int depth);

    std::vector<ZSMenu*> subMenus;
    ZSMenu* topMenu = nullptr;
    int16_t subMenuFontSize = 14;
    int16_t idCounter = 0;
};

} // namespace PluginViewManager
TOLVA_END_NAMESPACE
