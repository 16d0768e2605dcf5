#pragma once
// A popup menu a parameter shows. Data that share a menu (copied content)
// share one handle to it: disposing it once clears it for all of them.
#include "params/ZCParamExtension.h"

#include <cstdint>
#include <memory>
#include <vector>

TOLVA_BEGIN_NAMESPACE

struct ZSMenu;
namespace PluginViewManager {
class ZCEventData;
class ZCMenuItemInfo;
} // namespace PluginViewManager

class TOLVA_API ZCParamExtensionMenu : public ZCParamExtension {
public:
    // One entry per menu item; only eMenuItemDisabled disables its item.
    enum eMenuItemEnabledState : int32_t { eMenuItemEnabled = 0, eMenuItemDisabled = 1 };

    class TOLVA_API Data : public ZCParamExtension::Data {
    public:
        Data();
        Data(const Data&) = default;
        Data& operator=(const Data&) = default;
        ~Data() override;
        ZCParamExtension::Data* CreateCopy() const override;
        void CopyContent(ZCParamExtension::Data* target) const override;

        ZSMenu*& Menu() { return *m_Menu; }
        ZSMenu* GetMenu() const { return *m_Menu; }
        bool SharesMenuWith(const Data& other) const { return m_Menu == other.m_Menu; }

        int16_t m_CurrentState = -1;

    private:
        std::shared_ptr<ZSMenu*> m_Menu;
    };

    explicit ZCParamExtensionMenu(ZTResContainerType*& container);
    ZCParamExtensionMenu(const ZCParamExtensionMenu& other) = default;
    ~ZCParamExtensionMenu() override;

    ZCParamExtension* CreateCopy() const override;
    ZCParamExtension::Data* CreateData() const override;

    // The data's menu; without data a null that is cleared on every call.
    ZSMenu*& GetZCMenuRef();
    int16_t GetCurrentState() const;
    void SetCurrentState(int16_t state);
    // Disposes the data's menu when there is one.
    void DestroyMenu();

    // Called by the popup control around showing the menu; a plug-in's
    // subclass overrides them to fill the menu and react to the choice.
    virtual void PrepareMenu(PluginViewManager::ZCEventData* event);
    // Fills the record the menu is shown with; markCurrent is set true.
    virtual void PreActivate(PluginViewManager::ZCMenuItemInfo& item, bool& markCurrent);
    virtual void MenuSelect();
    void SetDestroyMenuAfterActivate(bool on) { m_DestroyMenuAfterActivate = on; }
    bool GetDestroyMenuAfterActivate() const { return m_DestroyMenuAfterActivate; }
    void SetMenuItemEnabledStates(const std::vector<eMenuItemEnabledState>& states) { m_ItemEnabledStates = states; }
    const std::vector<eMenuItemEnabledState>& GetMenuItemEnabledStates() const { return m_ItemEnabledStates; }

private:
    Data* MenuData() const;

    bool m_DestroyMenuAfterActivate = true;
    std::vector<eMenuItemEnabledState> m_ItemEnabledStates;
    ZSMenu* m_NoMenu = nullptr;
};

TOLVA_END_NAMESPACE
