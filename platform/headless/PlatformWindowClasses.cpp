#include "platform/PlatformWindowClasses.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>

TOLVA_BEGIN_NAMESPACE
namespace Platform {
namespace {

struct Registry {
    std::mutex lock;
    std::multimap<std::string, const void*> classes;
    std::string failNext;
    unsigned registrations = 0;
};

Registry& TheRegistry()
{
    // Never destroyed: the library's shut-down may run after static objects end.
    static auto* r = new Registry;
    return *r;
}

std::atomic<int> g_fonts{0};

} // namespace

bool RegisterWindowClass(const std::string& name, const void* module)
{
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.lock);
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

bool UnregisterWindowClass(const std::string& name, const void* module)
{
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.lock);
    auto range = r.classes.equal_range(name);
    for (auto it = range.first; it != range.second; ++it)
        if (it->second == module) {
            r.classes.erase(it);
            return true;
        }
    return false;
}

bool IsWindowClassRegistered(const std::string& name)
{
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.lock);
    return r.classes.count(name) != 0;
}

std::vector<std::string> RegisteredWindowClasses()
{
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.lock);
    std::vector<std::string> names;
    for (const auto& c : r.classes)
        names.push_back(c.first);
    return names;
}

unsigned WindowClassRegistrationCount()
{
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.lock);
    return r.registrations;
}

void FailNextWindowClassRegistration(const std::string& name)
{
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.lock);
    r.failNext = name;
}

FontObject* CreateFontObject(const std::string& face, int height)
{
    ++g_fonts;
    return new FontObject{face, height};
}

void DeleteFontObject(FontObject* font)
{
    if (!font)
        return;
    --g_fonts;
    delete font;
}

int LiveFontObjects()
{
    return g_fonts.load();
}

} // namespace Platform
TOLVA_END_NAMESPACE
