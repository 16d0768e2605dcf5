#include "platform/PlatformLifetime.h"

#include "platform/PlatformModules.h"

#include <atomic>
#include <dlfcn.h>

TOLVA_BEGIN_NAMESPACE
namespace Platform {
namespace Defaults {
namespace {

// Constant-initialised and trivially destroyed: usable at any point of the
// start-up and the unload.
constinit std::atomic<UnloadEntry*> g_kept{nullptr};

} // namespace

bool LibraryInGlobalScope()
{
    // An exported function of the library, looked up by name in the global
    // scope: the program's handle searches it (RTLD_DEFAULT would search the
    // caller's own scope too).
    void* own = reinterpret_cast<void*>(&ModuleOfAddress);
    Dl_info info{};
    void* program = dlopen(nullptr, RTLD_NOW);
    if (!dladdr(own, &info) || info.dli_sname == nullptr || program == nullptr) {
        if (program != nullptr)
            dlclose(program);
        return true; // unknown: keep everything
    }
    const bool global = dlsym(program, info.dli_sname) == own;
    dlclose(program);
    return global;
}

void FreeAtUnload(UnloadEntry& entry)
{
    entry.next = g_kept.load(std::memory_order_relaxed);
    while (!g_kept.compare_exchange_weak(entry.next, &entry, std::memory_order_release, std::memory_order_relaxed)) {
    }
}

void FreeObjectsAtUnload()
{
    // The last made first; one that a destructor makes here goes too.
    while (UnloadEntry* entry = g_kept.exchange(nullptr, std::memory_order_acquire)) {
        while (entry != nullptr) {
            UnloadEntry* next = entry->next;
            entry->release(entry->object);
            entry = next;
        }
    }
}

} // namespace Defaults
} // namespace Platform
TOLVA_END_NAMESPACE
