#include "params/ZCParamExtensionMenu.h"

#include "views/ViewServices.h"

#include <new>

TOLVA_BEGIN_NAMESPACE

ZCParamExtensionMenu::Data::Data() : m_Menu(std::make_shared<ZSMenu*>(nullptr)) {}

ZCParamExtensionMenu::Data::~Data() = default;

ZCParamExtension::Data* ZCParamExtensionMenu::Data::CreateCopy() const
{
    return new (std::nothrow) Data(*this);
}

void ZCParamExtensionMenu::Data::CopyContent(ZCParamExtension::Data* target) const
{
    auto* other = dynamic_cast<Data*>(target);
    if (other == nullptr || other == this)
        return;
    // Both then hold the same handle: a menu disposed through one is gone for all.
    other->m_Menu = m_Menu;
    other->m_CurrentState = m_CurrentState;
}

ZCParamExtensionMenu::ZCParamExtensionMenu(ZTResContainerType*& container) : ZCParamExtension(container) {}

ZCParamExtensionMenu::~ZCParamExtensionMenu() = default;

ZCParamExtension* ZCParamExtensionMenu::CreateCopy() const
{
    try {
        return new ZCParamExtensionMenu(*this);
    } catch (...) {
        return nullptr;
    }
}

ZCParamExtension::Data* ZCParamExtensionMenu::CreateData() const
{
    try {
        return new Data();
    } catch (...) {
        return nullptr;
    }
}

ZCParamExtensionMenu::Data* ZCParamExtensionMenu::MenuData() const
{
    return dynamic_cast<Data*>(m_Data);
}

ZSMenu*& ZCParamExtensionMenu::GetZCMenuRef()
{
    if (Data* data = MenuData())
        return data->Menu();
    m_NoMenu = nullptr;
    return m_NoMenu;
}

int16_t ZCParamExtensionMenu::GetCurrentState() const
{
    const Data* data = MenuData();
    return data != nullptr ? data->m_CurrentState : int16_t(-1);
}

void ZCParamExtensionMenu::SetCurrentState(int16_t state)
{
    if (Data* data = MenuData())
        data->m_CurrentState = state;
}

void ZCParamExtensionMenu::DestroyMenu()
{
    Data* data = MenuData();
    if (data != nullptr && data->GetMenu() != nullptr)
        PluginViewManager::DisposeMenu(data->Menu());
}

void ZCParamExtensionMenu::PrepareMenu(PluginViewManager::ZCEventData*) {}

void ZCParamExtensionMenu::MenuSelect() {}

void ZCParamExtensionMenu::PreActivate(PluginViewManager::ZCMenuItemInfo&, bool& markCurrent)
{
    markCurrent = true;
}

TOLVA_END_NAMESPACE
