#pragma once
// What the lower subsystems ask of the view layer: images and animations
// they cannot build themselves, and menu disposal. The view layer (or a
// test) installs its services here; with none installed nothing is created
// and a menu is only forgotten.
#include "foundation/TolvaNamespace.h"


TOLVA_BEGIN_NAMESPACE

struct ZTResContainerType;

class ZCBaseImage;
class ZCAnimation;
// The platform-independent menu record; only the view layer looks inside.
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

// Null when no view services are installed.
TOLVA_API ZCBaseImage* CreateImage(ZTResContainerType*& container);
TOLVA_API ZCAnimation* CreateAnimation(ZTResContainerType*& container);
// Destroys the menu and clears the reference; without view services the
// reference is cleared and -25 answered.
TOLVA_API int DisposeMenu(ZSMenu*& menu);

} // namespace PluginViewManager
TOLVA_END_NAMESPACE
