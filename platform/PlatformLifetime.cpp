#include "platform/PlatformLifetime.h"

#include <atomic>

TOLVA_BEGIN_NAMESPACE
namespace Platform {
namespace Defaults {
namespace {

// Constant-initialised and trivially destroyed: usable at any point of the
// start-up and the unload.
constinit std::atomic<UnloadEntry*> g_kept{nullptr};

} // namespace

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
