#pragma once
// Stand-in window-class registry and font objects of the headless window
// layer: what the view layer registers at start-up is recorded here. The
// calls forward to the window system in use (IWindowSystem, PlatformWindows.h).
#include "foundation/TolvaNamespace.h"

#include <string>
#include <vector>

TOLVA_BEGIN_NAMESPACE
namespace Platform {

// False when a class of that name is already registered for the module.
TOLVA_API bool RegisterWindowClass(const std::string& name, const void* module);
// False when no such class is registered for the module.
TOLVA_API bool UnregisterWindowClass(const std::string& name, const void* module);
TOLVA_API bool IsWindowClassRegistered(const std::string& name);
TOLVA_API std::vector<std::string> RegisteredWindowClasses();
// Counts every registration made since the process started (tests).
TOLVA_API unsigned WindowClassRegistrationCount();
// Makes the next registration of that name fail (tests of failure paths).
TOLVA_API void FailNextWindowClassRegistration(const std::string& name);

struct FontObject {
    std::string face;
    int height = 0;
};
TOLVA_API FontObject* CreateFontObject(const std::string& face, int height);
TOLVA_API void DeleteFontObject(FontObject* font);
TOLVA_API int LiveFontObjects();

} // namespace Platform
TOLVA_END_NAMESPACE
