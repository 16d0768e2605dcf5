#pragma once
// What the lower subsystems ask of the view layer: images and animations
// they cannot build themselves, and menu disposal. A host or a test may
// install its own services here; with none installed the view layer's own
// images, animations and menus are used.
#include "foundation/TolvaNamespace.h"


TOLVA_BEGIN_NAMESPACE

struct ZTResContainerType;

class ZCBaseImage;
class ZCAnimation;
// A native popup menu (views/NativeMenus.h); only the view layer looks inside.
struct ZSMenu;

namespace PluginViewManager {

class TOLVA_API IViewServices {
public:
    virtual ~IViewServices();
    // New objects owned by the caller, or null.
    virtual ZCBaseImage* CreateImage(ZTResContainerType*& container) = 0;
    virtual ZCAnimation* CreateAnimation(ZTResContainerType*& container) = 0;
    // Destroys the menu and clears the reference.
    virtual int DisposeMenu(ZSMenu*& menu) = 0;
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

} // namespace PluginViewManager
TOLVA_END_NAMESPACE
