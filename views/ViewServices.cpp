#include "views/ViewServices.h"

#include "foundation/ZTErrName.h"

#include <atomic>

TOLVA_BEGIN_NAMESPACE
namespace PluginViewManager {
namespace {
constinit std::atomic<IViewServices*> g_services{nullptr};
}

IViewServices::~IViewServices() = default;

void SetViewServices(IViewServices* services)
{
    g_services.store(services);
}

IViewServices* GetViewServices()
{
    return g_services.load();
}

ZCBaseImage* CreateImage(ZTResContainerType*& container)
{
    IViewServices* services = g_services.load();
    return services != nullptr ? services->CreateImage(container) : nullptr;
}

ZCAnimation* CreateAnimation(ZTResContainerType*& container)
{
    IViewServices* services = g_services.load();
    return services != nullptr ? services->CreateAnimation(container) : nullptr;
}

int DisposeMenu(ZSMenu*& menu)
{
    IViewServices* services = g_services.load();
    if (services != nullptr)
        return services->DisposeMenu(menu);
    menu = nullptr;
    return eNotImplemented;
}

} // namespace PluginViewManager
TOLVA_END_NAMESPACE
