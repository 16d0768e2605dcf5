#pragma once
// What the lower subsystems ask of the view layer: images and animations
// they cannot build themselves, menu disposal, the alert box and the native
// window of a plug-in view. A host or a test may install its own services
// here; with none installed the view layer's own are used.
#include "foundation/TolvaNamespace.h"

TOLVA_BEGIN_NAMESPACE

struct ZTResContainerType;

class ZCBaseImage;
class ZCAnimation;
// A native popup menu (views/NativeMenus.h); only the view layer looks inside.
struct ZSMenu;
struct ZSPluginView;

namespace PluginViewManager {

// The options of the alert box (views/Dialogs.h).
struct ZCGetUserTextCreateOpts;

class TOLVA_API IViewServices {
public:
    virtual ~IViewServices();
    // New objects owned by the caller, or null.
    virtual ZCBaseImage* CreateImage(ZTResContainerType*& container) = 0;
    virtual ZCAnimation* CreateAnimation(ZTResContainerType*& container) = 0;
    // Destroys the menu and clears the reference.
    virtual int DisposeMenu(ZSMenu*& menu) = 0;
    // The view layer's own alert box and native view unless overridden.
    virtual int AlertBox(const ZCGetUserTextCreateOpts& options);
    virtual int GetNativeView(ZSPluginView* view, void*& native);
};

TOLVA_API void SetViewServices(IViewServices* services);
TOLVA_API IViewServices* GetViewServices();

// With no view services installed, the view layer's own image and
// animation; null when none could be made.
TOLVA_API ZCBaseImage* CreateImage(ZTResContainerType*& container);
TOLVA_API ZCAnimation* CreateAnimation(ZTResContainerType*& container);
// Destroys the menu and clears the reference; without view services the
// view layer's own menus do it (NativeMenus.h).
TOLVA_API int DisposeMenu(ZSMenu*& menu);
// The alert box of the installed services, else the view layer's own
// (Dialogs.h AlertBox): 0 OK, -2 Cancel, -1 not shown.
TOLVA_API int ServicesAlertBox(const ZCGetUserTextCreateOpts& options);
// The native window of a plug-in view; the handle stays null when there is
// none.
TOLVA_API int ServicesGetNativeView(ZSPluginView* view, void*& native);

} // namespace PluginViewManager
TOLVA_END_NAMESPACE
