#pragma once
// Records shared by the resource manager and the containers.
#include "files/ZCResContainer.h"
#include "files/ZCResKey.h"
#include "foundation/tlThread.h"

#include <atomic>
#include <set>

TOLVA_BEGIN_NAMESPACE

struct ZTResContainerType {};

// One loaded resource.
struct ZTResourceType {
    ZCResKey key;
    void* data = nullptr;
    unsigned size = 0;
    unsigned retain = 0;
    uint32_t flags = 0;
    ZTResourceType* base = nullptr;
    ZSResConvertFuncs funcs{};
    uint32_t tag = 0x6E616461; // 'nada'
    ZCResContainer_Base* owner = nullptr;
    bool remove = false;
};

class ResourceManagerObject {
public:
    ResourceManagerObject() { lock.init(); }
    ZCFixedString<255> owner;
    uint64_t options = 0;
    bool started = false;
    std::atomic<bool> exists{false};
    tlThread::ThreadMutexInited lock;
    std::set<ZTResContainerType*> containers;
};

namespace RM {
namespace Internal {

// Records are handed out as raw pointers; this registry tells live ones from
// released ones, so a stale handle is refused instead of read.
void RegisterResource(ZTResourceType* resource, ZCResContainer_Base* owner);
void UnregisterResource(ZTResourceType* resource);
ZCResContainer_Base* LiveResourceOwner(ZTResourceType* resource);

// Disposes a record's object unless it is its base's block.
int DisposeObject(ZTResourceType& resource);
// Disposes and forgets every loaded resource of a container (its lock held).
void DisposeAllLoaded(ZCResContainer_Base& container);
// SetStorageObserver, the tests' hook, is declared in files/RMResourceManager.h.

} // namespace Internal
} // namespace RM
TOLVA_END_NAMESPACE
