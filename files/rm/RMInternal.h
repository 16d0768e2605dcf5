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
    // Read and changed under the handle lock only (see RMResourceManager.cpp).
    // The fields a look-up reads come first.
    unsigned retain = 0;
    uint32_t tag = 0x6E616461; // 'nada'
    ZCResContainer_Base* owner = nullptr;
    ZCResKey key;
    void* data = nullptr;
    unsigned size = 0;
    uint32_t flags = 0;
    ZTResourceType* base = nullptr;
    ZSResConvertFuncs funcs{};
    size_t keyHash = 0; // set on joining the loaded set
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

// Records are handed out as raw pointers; a registry of live ones tells them
// from released ones, so a stale handle is refused instead of read. A record
// joins its container's loaded set and the registry together (both or
// neither, -4001 when memory is short), and leaves both together; both happen
// under the container's lock.
int JoinLoaded(ZCResContainer_Base& container, ZTResourceType* resource);
void LeaveLoaded(ZCResContainer_Base& container, ZTResourceType* resource);
ZCResContainer_Base* LiveResourceOwner(ZTResourceType* resource);

// The key's hash (ZCResKey::Hash); false when a text holds a NUL.
bool HashKey(const ZCResKey& key, size_t& hash);

// Mappers for Detail::NoThrowCode, for code raised inside an operation: a
// raised int is the answer, a failed allocation -4001, anything else -4;
// describing a container answers -1 for a raised 0 and for anything else.
int RaisedCode() noexcept;
int RaisedDescriptionCode() noexcept;

// Disposes a record's object unless it is its base's block.
int DisposeObject(ZTResourceType& resource);
// Disposes and forgets every loaded resource of a container (its lock held).
void DisposeAllLoaded(ZCResContainer_Base& container);
// SetStorageObserver, the tests' hook, is declared in files/RMResourceManager.h.

} // namespace Internal
} // namespace RM
TOLVA_END_NAMESPACE
