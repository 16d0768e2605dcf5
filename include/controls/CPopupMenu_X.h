#pragma once
// The popup-menu mix-in of toggles and popups: a list of items read from the
// control's description or made from its parameters' states, a native menu
// built on first use, shown at a mouse-down, and the choice sent at the
// following mouse-up. The carrying control derives from ZCGUIControl too.
#include "foundation/TolvaNamespace.h"
#include "gui/ZCParamRegistrationData.h"
#include "params/ZCParamExtensionMenu.h"
#include "views/ImageData.h"
#include "views/NativeMenus.h"

#include <vector>

TOLVA_BEGIN_NAMESPACE

class cALGORITHM;
class CStandardGUI_X;
class ZCGUIControl;
struct ZSMenu;
namespace XML {
class CXMLElement;
}

// One menu item: the record shown (its image is the idle picture), the
// selected picture as a native image, and the decoded pictures of both.
struct TOLVA_API ZCPopupMenuItemRecord {
    ZCPopupMenuItemRecord() = default;
    // A copy takes its own references to the decoded pictures.
    ZCPopupMenuItemRecord(const ZCPopupMenuItemRecord& other);
    ZCPopupMenuItemRecord& operator=(const ZCPopupMenuItemRecord& other);
    ~ZCPopupMenuItemRecord();
    // Lets go of both pictures and their native images.
    void ReleaseImages();

    PluginViewManager::ZCMenuItemInfo info;
    PluginViewManager::ZCNativeImage selectedImage;
    PluginViewManager::ImageData* selectImageData = nullptr;
    PluginViewManager::ImageData* idleImageData = nullptr;
    // The resource container both pictures came from.
    ZTResContainerType* container = nullptr;
};

class TOLVA_API CPopupMenu_X {
public:
    using ItemList = std::vector<ZCPopupMenuItemRecord>;

    CPopupMenu_X();
    // Copies flags, menu reference, chosen item and items; a clone then
    // runs PostClone so that it builds a menu of its own.
    CPopupMenu_X(const CPopupMenu_X& other);
    // Assignment leaves the target without a menu instead of sharing one.
    CPopupMenu_X& operator=(const CPopupMenu_X& other);
    // Disposes of the menu and releases the items' pictures.
    virtual ~CPopupMenu_X();

    // Disposes of the menu when the lead parameter's menu extension now
    // enables or disables an item otherwise than the menu shows it.
    virtual void CheckNewMenuRequired();
    // Empties the native menu; the item list stays.
    virtual void ClearPopupItems();
    // Builds the menu unless there is one; 0 or the first error.
    virtual int CreatePopUpMenu();
    // Shows the menu; the chosen user data cut to 16 bits, -1 on failure.
    virtual short ActivatePopUpMenu(PluginViewManager::ZCEventData* event);
    // The GUI of the carrying control.
    virtual CStandardGUI_X* StnGUI() = 0;

    // Called by the carrying control.
    void ReadFromXMLWithAlgSelf(const XML::CXMLElement* element, cALGORITHM* algorithm);
    // The menu settings in the form the reader takes.
    void WriteToXMLWithAlgSelf(XML::CXMLElement* element, cALGORITHM* algorithm) const;
    void FinishCreateSelf();
    void MouseDownSelf(PluginViewManager::ZCEventData* event);
    ZTBufferChain* MouseUpSelf(PluginViewManager::ZCEventData* event);
    void PostClone();
    // One item per state of each popup registration.
    void PopulateMenuItemsFromParam();

    ZSMenu* GetZCMenuRef() const { return m_Menu; }
    // The menu held before is the caller's to dispose of.
    void SetZCMenuRef(ZSMenu* menu) { m_Menu = menu; }
    const PluginViewManager::ZCMenuItemInfo& GetChosenItem() const { return m_ChosenItem; }
    const ItemList& GetPopupItems() const { return m_Items; }
    bool GetPopulateFromParameter() const { return m_PopulateFromParameter; }
    bool GetMarkCurrentItem() const { return m_MarkCurrentItem; }
    void SetMarkCurrentItem(bool on) { m_MarkCurrentItem = on; }
    // Releases every item's pictures and empties the list.
    void ClearItemInfos();

private:
    ZCGUIControl* Control();
    ZTBufferChain* JoinChains(ZTBufferChain* first, ZTBufferChain* second);
    void ReadMenuItemList(const XML::CXMLElement* list);
    void DisposeOwnMenu();
    int AddItems(Platform::WindowHandle window,
                 const std::vector<ZCParamExtensionMenu::eMenuItemEnabledState>* enabled);

    bool m_PopulateFromParameter = false;
    bool m_MarkCurrentItem = true;
    ZSMenu* m_Menu = nullptr;
    PluginViewManager::ZCMenuItemInfo m_ChosenItem;
    ItemList m_Items;
};

TOLVA_END_NAMESPACE
