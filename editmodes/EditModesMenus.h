#pragma once
// The editors' popups: items carry their action code as user data, items
// without one carry 0, so that no item's position is taken for a code.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZTErrName.h"
#include "gui/CStandardGUI_X.h"
#include "views/NativeMenus.h"
#include "views/ViewServices.h"
#include "views/ZCEventData.h"

#include <cstdint>

TOLVA_BEGIN_NAMESPACE
namespace EditModesMenus {

inline PluginViewManager::ZCMenuCreationOptions Options()
{
    PluginViewManager::ZCMenuCreationOptions options;
    options.fontSize = 14;
    return options;
}

inline int AddItem(ZSMenu* menu, const char* text, int16_t id, uint32_t flags, intptr_t code)
{
    PluginViewManager::ZCMenuItemInfo info;
    info.text = text;
    info.id = id;
    info.flags = flags;
    info.SetUserData(reinterpret_cast<void*>(code));
    return PluginViewManager::AddMenuItem(menu, info);
}

// Appends the sub-menu under a titled item; it belongs to the menu from then
// on, or is disposed here when it could not be added.
inline int AddSubMenu(ZSMenu* menu, const char* title, int16_t id, ZSMenu*& subMenu)
{
    PluginViewManager::ZCMenuItemInfo info;
    info.text = title;
    info.id = id;
    info.flags = PluginViewManager::eMenuItemHasSubMenu;
    info.SetUserData(nullptr);
    const int result = PluginViewManager::AddSubMenu(menu, info, subMenu);
    if (result != eNoErr)
        PluginViewManager::DisposeMenu(subMenu);
    subMenu = nullptr;
    return result;
}

// One popup of an editor: made into the editor's menu reference, disposed
// on every path, and the event marked as having shown a modal window.
class StPopup {
public:
    StPopup(ZSMenu*& menu, PluginViewManager::ZCEventData& event) : m_Menu(menu), m_Event(event) {}
    ~StPopup()
    {
        m_Event.SetModalWindowOnMouseDownFlag(true);
        if (m_Menu != nullptr)
            PluginViewManager::DisposeMenu(m_Menu);
    }
    StPopup(const StPopup&) = delete;
    StPopup& operator=(const StPopup&) = delete;

    int Create() { return PluginViewManager::CreatePopupMenu(Options(), m_Menu); }
    ZSMenu* Menu() const { return m_Menu; }

    // Shows the menu at the mouse in the GUI's view: 0 and the chosen code
    // (0 for none), or the error; -2 (nothing chosen) is no error here.
    int Show(const CStandardGUI_X* gui, int& code)
    {
        code = 0;
        PluginViewManager::ZCMenuItemInfo info;
        ZSMenu* chosen = nullptr;
        const ZCPoint2D<short> at = m_Event.GetMouseLocation() - m_Event.GetParentWindowOffset();
        const int result = PluginViewManager::ActivatePopup(m_Menu, gui != nullptr ? gui->GetPluginView() : nullptr, at,
                                                            chosen, info, false);
        if (result == eUserCanceled)
            return eNoErr;
        if (result != eNoErr)
            return result;
        if (info.IsUserDataSet())
            code = static_cast<int>(reinterpret_cast<intptr_t>(info.userData));
        return eNoErr;
    }

private:
    ZSMenu*& m_Menu;
    PluginViewManager::ZCEventData& m_Event;
};

} // namespace EditModesMenus
TOLVA_END_NAMESPACE
