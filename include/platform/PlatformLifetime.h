#pragma once
// Inside the library only (nothing here is exported): the lifetime of the
// library's process-wide objects and of the threads the platform layer runs.
// A host may unload the library with dlclose: its shut-down then stops those
// threads, and what was made on first use is freed after the static objects.
#include "foundation/TolvaNamespace.h"

#include <new>

TOLVA_BEGIN_NAMESPACE
namespace Platform {

// Stops and joins the platform layer's own threads (the reaper of detached
// children), whatever backends a host installed. May run more than once.
void StopOwnThreads();

namespace Defaults {

// One object that the library's unload frees; in static storage beside it.
struct UnloadEntry {
    void (*release)(void*) = nullptr;
    void* object = nullptr;
    UnloadEntry* next = nullptr;
};

// Whether the library is in the program's global scope (linked by the
// program, preloaded, or loaded with RTLD_GLOBAL): then the program holds it
// until it exits and its objects are never freed, as at exit threads of the
// host may still use them. Called at load.
bool LibraryInGlobalScope();

// Keeps the entry for the unload; cannot fail.
void FreeAtUnload(UnloadEntry& entry);
// Frees every kept object, the last made first. Only the library's own
// unload (dlclose, after the static objects of the library ended) calls it:
// at process exit they stay, as threads of the host may still call in.
void FreeObjectsAtUnload();

// An object in static storage that is made on first use and that the C++
// runtime never destroys: at process exit the static objects end before the
// library's shut-down runs, which still uses it. First use cannot fail for
// memory. The library's unload frees it (FreeObjectsAtUnload). Tag tells
// apart two objects of one type.
template <class T, class Tag = T> T& NeverDestroyed()
{
    alignas(T) static unsigned char storage[sizeof(T)];
    static UnloadEntry entry;
    static T* object = [] {
        T* made = ::new (static_cast<void*>(storage)) T;
        entry.release = [](void* p) { static_cast<T*>(p)->~T(); };
        entry.object = made;
        FreeAtUnload(entry);
        return made;
    }();
    return *object;
}

} // namespace Defaults
} // namespace Platform
TOLVA_END_NAMESPACE
