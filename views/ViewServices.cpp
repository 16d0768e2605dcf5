#include "views/ViewServices.h"

#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "views/Dialogs.h"
#include "views/PluginViewManager.h"
#include "views/ZCAnimation.h"
#include "views/ZCBaseImage.h"

#include <atomic>

TOLVA_BEGIN_NAMESPACE
namespace PluginViewManager {
namespace {
constinit std::atomic<IViewServices*> g_services{nullptr};

int OwnNativeView(ZSPluginView* view, void*& native)
{
    Platform::WindowHandle window = nullptr;
    const int result = GetNativeView(view, window);
    if (result == eNoErr)
        native = window;
    return result;
}
} // namespace

IViewServices::~IViewServices() = default;

int IViewServices::AlertBox(const ZCGetUserTextCreateOpts& options)
{
    return PluginViewManager::AlertBox(options);
}

int IViewServices::GetNativeView(ZSPluginView* view, void*& native)
{
    return OwnNativeView(view, native);
}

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

int ServicesAlertBox(const ZCGetUserTextCreateOpts& options)
{
    if (IViewServices* services = g_services.load())
        return Detail::NoThrowCode([&] { return services->AlertBox(options); });
    return AlertBox(options);
}

int ServicesGetNativeView(ZSPluginView* view, void*& native)
{
    if (IViewServices* services = g_services.load())
        return Detail::NoThrowCode([&] { return services->GetNativeView(view, native); });
    return OwnNativeView(view, native);
}

} // namespace PluginViewManager
TOLVA_END_NAMESPACE
