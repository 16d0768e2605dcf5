#include "views/ViewServices.h"

#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "views/ZCAnimation.h"
#include "views/ZCBaseImage.h"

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

// With no services installed the view layer's own images and animations
// are made.
ZCBaseImage* CreateImage(ZTResContainerType*& container)
{
    if (IViewServices* services = g_services.load())
        return services->CreateImage(container);
    return Detail::NoThrow<ZCBaseImage*>(nullptr, [&] { return new ZCBaseImage(container); });
}

ZCAnimation* CreateAnimation(ZTResContainerType*& container)
{
    if (IViewServices* services = g_services.load())
        return services->CreateAnimation(container);
    return Detail::NoThrow<ZCAnimation*>(nullptr, [&] { return new ZCAnimation(container); });
}

} // namespace PluginViewManager
TOLVA_END_NAMESPACE
