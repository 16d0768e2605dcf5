/*
 * Records which window classes are registered, by name and module, and creates and counts fonts.
 * The class methods work on one shared Registry under its mutex, while the fonts need just an
 * atomic counter. A failure armed with FailNextClassRegistration is used up by the next
 * registration of that name. The free functions at the end forward to GetWindowSystem(), except
 * ResetWindowClassFailure, which clears the armed failure in the shared Registry directly.
 */
#include "platform/PlatformWindowClasses.h"

#include "platform/PlatformDefaults.h"

#include "platform/headless/HeadlessWindowSystem.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>

TOLVA_BEGIN_NAMESPACE
namespace Platform {
namespace {

struct Registry {
    std::mutex lock;
    // A multimap, since one name may be registered once for each module.
    std::multimap<std::string, const void*> classes;
    // Name whose next registration fails; empty means none, so the empty name cannot be armed.
    std::string failNext;
    // Counts successful registrations and does not fall when a class is unregistered.
    unsigned registrations = 0;
};

Registry& TheRegistry()
{
    // Never destroyed by the runtime: the library's shut-down unregisters the
    // view classes, at exit after the static objects ended.
    return Platform::Defaults::NeverDestroyed<Registry>();
}

std::atomic<int> g_fonts{0};

} // namespace

bool HeadlessWindowSystem::RegisterClass(const std::string& name, const void* module)
{
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.lock);
    // The armed failure is tested first and fires once, so a duplicate registration uses it up
    // too.
    if (!r.failNext.empty() && r.failNext == name) {
        r.failNext.clear();
        return false;
    }
    auto range = r.classes.equal_range(name);
    if (std::any_of(range.first, range.second, [&](const auto& c) { return c.second == module; }))
        return false;
    r.classes.emplace(name, module);
    ++r.registrations;
    return true;
}

bool HeadlessWindowSystem::UnregisterClass(const std::string& name, const void* module)
{
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.lock);
    auto range = r.classes.equal_range(name);
    // Erases just the entry of this module; the same name stays registered for others.
    for (auto it = range.first; it != range.second; ++it)
        if (it->second == module) {
            r.classes.erase(it);
            return true;
        }
    return false;
}

bool HeadlessWindowSystem::IsClassRegistered(const std::string& name)
{
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.lock);
    return r.classes.count(name) != 0;
}

std::vector<std::string> HeadlessWindowSystem::RegisteredClasses()
{
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.lock);
    std::vector<std::string> names;
    // The map is sorted by name, and a name appears once for each module that registered it.
    for (const auto& c : r.classes)
        names.push_back(c.first);
    return names;
}

unsigned HeadlessWindowSystem::ClassRegistrationCount()
{
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.lock);
    return r.registrations;
}

void HeadlessWindowSystem::FailNextClassRegistration(const std::string& name)
{
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.lock);
    r.failNext = name;
}

FontObject* HeadlessWindowSystem::CreateFont(const std::string& face, int height)
{
    FontDescription description;
    description.height = height;
    // std::string::copy writes no terminating zero, so one byte of the field is left out of the
    // copy. The font object is still given the full face.
    face.copy(description.faceName, sizeof description.faceName - 1);
    ++g_fonts;
    return new FontObject{face, height, description};
}

FontObject* HeadlessWindowSystem::CreateFontFrom(const FontDescription& description)
{
    FontDescription copy = description;
    copy.faceName[sizeof copy.faceName - 1] = 0; // a face name without its end stops at the field
    ++g_fonts;
    return new FontObject{std::string(copy.faceName), copy.height, copy};
}

// A null font returns early, so the count stays in step with the fonts created.
void HeadlessWindowSystem::DeleteFont(FontObject* font)
{
    if (!font)
        return;
    --g_fonts;
    delete font;
}

int HeadlessWindowSystem::LiveFonts()
{
    return g_fonts.load();
}

void ResetWindowClassFailure()
{
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.lock);
    r.failNext.clear();
}

bool RegisterWindowClass(const std::string& name, const void* module)
{
    return GetWindowSystem().RegisterClass(name, module);
}

bool UnregisterWindowClass(const std::string& name, const void* module)
{
    return GetWindowSystem().UnregisterClass(name, module);
}

bool IsWindowClassRegistered(const std::string& name)
{
    return GetWindowSystem().IsClassRegistered(name);
}

std::vector<std::string> RegisteredWindowClasses()
{
    return GetWindowSystem().RegisteredClasses();
}

unsigned WindowClassRegistrationCount()
{
    return GetWindowSystem().ClassRegistrationCount();
}

void FailNextWindowClassRegistration(const std::string& name)
{
    GetWindowSystem().FailNextClassRegistration(name);
}

FontObject* CreateFontObject(const std::string& face, int height)
{
    return GetWindowSystem().CreateFont(face, height);
}

void DeleteFontObject(FontObject* font)
{
    GetWindowSystem().DeleteFont(font);
}

int LiveFontObjects()
{
    return GetWindowSystem().LiveFonts();
}

} // namespace Platform
TOLVA_END_NAMESPACE
