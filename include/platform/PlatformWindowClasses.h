#pragma once
// Stand-in window-class registry and font objects of the headless window
// layer: what the view layer registers at start-up is recorded here. The
// calls forward to the window system in use (IWindowSystem, PlatformWindows.h).
#include "foundation/TolvaNamespace.h"

#include <cstddef>
#include <cstdint>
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

// A font's description: the fields and order of the Win32 logical font
// record (60 bytes), zero-filled by default.
struct FontDescription {
    int32_t height = 0;
    int32_t width = 0;
    int32_t escapement = 0;
    int32_t orientation = 0;
    int32_t weight = 0;
    uint8_t italic = 0;
    uint8_t underline = 0;
    uint8_t strikeOut = 0;
    uint8_t charSet = 0;
    uint8_t outPrecision = 0;
    uint8_t clipPrecision = 0;
    uint8_t quality = 0;
    uint8_t pitchAndFamily = 0;
    char faceName[32] = {};
};
static_assert(sizeof(FontDescription) == 60, "the Win32 logical font layout");
static_assert(offsetof(FontDescription, italic) == 20 && offsetof(FontDescription, faceName) == 28,
              "the Win32 logical font layout");

struct FontObject {
    std::string face;
    int height = 0;
    FontDescription description;
};
TOLVA_API FontObject* CreateFontObject(const std::string& face, int height);
TOLVA_API void DeleteFontObject(FontObject* font);
TOLVA_API int LiveFontObjects();

} // namespace Platform
TOLVA_END_NAMESPACE
