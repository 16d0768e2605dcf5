/*
 * Opens, counts and closes resource containers, and loads, adds, changes, writes and releases the
 * resources in them. Most calls turn a handle into a locked object through WithContainer, WithKey
 * or WithResource, run a lambda on it and turn whatever was raised into a code. Retaining,
 * releasing and getting a loaded key first try a short path without the container lock, and fall
 * back to the locked one when that cannot decide. Locks nest in one order: life lock, manager
 * lock, container lock, handle lock.
 */
#include "files/RMResourceManager.h"

#include "files/FMBundles.h"
#include "files/ZCStPath.h"
#include "files/rm/RMInternal.h"
#include "foundation/ZCStMemObj.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "foundation/ZUStringConversions.h"
#include "platform/PlatformLifetime.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_map>
#include <utility>
#include <vector>

TOLVA_BEGIN_NAMESPACE
namespace RM {
namespace {

ResourceManagerObject& Manager()
{
    // Never destroyed by the runtime: the shut-down disposes the manager, at
    // exit after the static objects ended. Freed at unload.
    return Platform::Defaults::NeverDestroyed<ResourceManagerObject>();
}

struct ManagerLifeLockObject : tlThread::ThreadMutexInited {
    ManagerLifeLockObject() { init(); }
};

tlThread::ThreadMutexInited& ManagerLifeLock()
{
    // As the manager it guards.
    return Platform::Defaults::NeverDestroyed<ManagerLifeLockObject>();
}

// The handle lock: the set of open containers and every container's index of
// its loaded records change only while it is held (besides the manager's or
// the container's lock), so a container found open under it stays allocated
// until it is let go, and a record joins and leaves only while it is held.
// Retain counts are atomic: a loaded key is counted under the handle lock
// after its look-up, a joined record is retained or released without a lock
// while its count stays above zero, and a count drops from one to zero only
// under the handle lock and the container's lock.
struct Registry {
    // Not recursive: DisposeObject and LiveResourceOwner take it themselves, so neither may be
    // called while it is held.
    std::mutex lock;
    Internal::FlatTable open; // open containers by address

    static uint64_t Address(const void* p) { return reinterpret_cast<uintptr_t>(p); }
    bool IsOpen(const ZTResContainerType* handle) const
    {
        // The tag is the whole address, so an equal tag is the same handle and no further test is
        // needed. The handle is only compared, never followed, so one of a closed container may be
        // asked about.
        return open.Find(Address(handle), [](void*) { return true; }) != nullptr;
    }
    // The handle lock held: out of its container's index, no longer joined.
    void Forget(ZTResourceType* resource)
    {
        // Needs the owner and the key hash as they were on joining: with another hash the erase
        // would look in the wrong run and leave the entry behind.
        if (resource->owner && resource->owner->m_index)
            resource->owner->m_index->Erase(resource->keyHash, resource);
        resource->joined.store(false, std::memory_order_release);
    }
};

Registry& TheRegistry()
{
    // As the manager: the shut-down releases the resources it lists.
    return Platform::Defaults::NeverDestroyed<Registry>();
}

// Holds the manager lock for its lifetime, or nothing when no manager exists. Exists must be asked
// after construction: Dispose may have finished while this thread waited, and then the lock is
// held but the manager is gone.
class ManagerLock {
public:
    ManagerLock() : m_manager(Manager())
    {
        if (!m_manager.exists.load(std::memory_order_acquire))
            return;
        m_manager.lock.obtain();
        m_held = true;
    }
    ~ManagerLock()
    {
        if (m_held)
            m_manager.lock.release();
    }
    ManagerLock(const ManagerLock&) = delete;
    ManagerLock& operator=(const ManagerLock&) = delete;
    bool Exists() const { return m_held && m_manager.exists.load(std::memory_order_relaxed); }
    ResourceManagerObject& Object() { return m_manager; }

private:
    ResourceManagerObject& m_manager;
    bool m_held = false;
};

// A container found in the manager's set and locked: the container lock is
// taken while the manager lock is held, then the manager lock is let go.
class LockedContainer {
public:
    LockedContainer() = default;
    explicit LockedContainer(ZTResContainerType* handle) { Acquire(handle); }
    // Looks the handle up in the set before turning it into a container, so a closed handle is not
    // followed. The container lock is taken before the manager lock goes, since CloseBody needs
    // the manager lock to remove the container; nothing can delete it in between. On failure Code
    // tells why and no container is held.
    void Acquire(ZTResContainerType* handle)
    {
        ManagerLock manager;
        if (!manager.Exists() || !handle) {
            m_code = eMemNullPointer;
            return;
        }
        if (!manager.Object().containers.count(handle)) {
            m_code = eRMContainerNotFound;
            return;
        }
        m_container = ZCResContainer_Base::FromHandle(handle);
        m_container->m_lock.obtain();
        m_container->m_locked = true;
    }
    ~LockedContainer()
    {
        if (m_container) {
            m_container->m_locked = false;
            m_container->m_lock.release();
        }
    }
    LockedContainer(const LockedContainer&) = delete;
    LockedContainer& operator=(const LockedContainer&) = delete;

    int Code() const { return m_code; }
    ZCResContainer_Base* operator->() { return m_container; }
    ZCResContainer_Base& operator*() { return *m_container; }

private:
    ZCResContainer_Base* m_container = nullptr;
    int m_code = eNoErr;
};

// A resource's container, locked, after the resource was found live.
class LockedResource {
public:
    // The refusals keep apart a null handle, a manager that is not running and a record that is no
    // longer joined. Container and Resource may be used only when Code is eNoErr, and the
    // container stays locked as long as this object lives.
    explicit LockedResource(ZTResourceType* resource)
    {
        if (!resource) {
            m_code = eRMInvalidResRef;
            return;
        }
        if (!Manager().exists.load(std::memory_order_acquire)) {
            m_code = eMemNullPointer;
            return;
        }
        ZCResContainer_Base* owner = Internal::LiveResourceOwner(resource);
        if (!owner) {
            m_code = eRMResRefNotFound;
            return;
        }
        m_container.Acquire(owner->Handle());
        m_code = m_container.Code();
        // Records die only under their container's lock: check again now.
        if (m_code == eNoErr && Internal::LiveResourceOwner(resource) != owner)
            m_code = eRMResRefNotFound;
        if (m_code == eNoErr)
            m_resource = resource;
    }
    int Code() const { return m_code; }
    ZCResContainer_Base& Container() { return *m_container; }
    ZTResourceType& Resource() { return *m_resource; }

private:
    LockedContainer m_container;
    ZTResourceType* m_resource = nullptr;
    int m_code = eNoErr;
};

const ZSResConvertFuncs& FuncsOrDefault(const ZSResConvertFuncs* funcs)
{
    return funcs ? *funcs : DefaultConvertFuncs();
}

void FreeRaw(void* raw)
{
    ZTPtr p = static_cast<ZTPtr>(raw);
    Utils::DisposeZTPtr(p);
}

// Leaves first, frees second: leaving finds the record by its key, hash and owner, which going
// back to the pool resets.
void Forget(ZCResContainer_Base& container, ZTResourceType* record)
{
    Internal::LeaveLoaded(container, record);
    Internal::FreeRecordObject(record);
}

// The record takes its converted object and joins the loaded set and the
// registry. When joining fails the record is deleted, and with ownsObject its
// object disposed.
int Join(ZCResContainer_Base& container, ZTResourceType* record, void* object, unsigned size, ZTResourceType*& out,
         bool ownsObject)
{
    record->data = object;
    record->size = size;
    const int code = Internal::JoinLoaded(container, record);
    if (code != eNoErr) {
        if (ownsObject)
            Internal::DisposeObject(*record);
        Internal::FreeRecordObject(record);
        return code;
    }
    out = record;
    return eNoErr;
}

// One count less while more than one remain; false at one or zero.
bool ReleaseIfShared(ZTResourceType& record)
{
    // The floor is 1: a count of 3 becomes 2 and a count of 2 becomes 1, while 1 stays and answers
    // false, which leaves the last count to ReleaseLocked.
    return record.retain.TakeAbove(1);
}

// Loads or retains a key (container locked).
int GetLocked(ZCResContainer_Base& container, const ZCResKey& key, ZTResourceType*& out, const ZSResConvertFuncs* funcs,
              unsigned options)
{
    out = nullptr;
    const ZSResConvertFuncs& f = FuncsOrDefault(funcs);
    auto found = container.m_loaded.find(key);
    if (found != container.m_loaded.end()) {
        // The loaded object was made by other conversion functions.
        if (found->second->tag != f.tag)
            return eWrongObjectState;
        // AddLocked reads and writes the added half in two steps, so two threads adding without
        // the handle lock could lose a count.
        std::lock_guard<std::mutex> counts(TheRegistry().lock);
        found->second->retain.AddLocked();
        out = found->second;
        return eNoErr;
    }
    auto* record = Internal::NewRecordObject();
    if (!record)
        return eMemNewFailed;
    record->key = key;
    if (options & 0x2)
        record->flags |= eResRecordedOption;
    // The record is not yet owned by anything: nothing may leave here unseen.
    int code = TOLVA_NAMESPACE::Detail::NoThrowCode([&] { return container.LoadResource(*record); });
    // A null block with a size is a load that found nothing; a null block of size 0 is taken as an
    // empty resource.
    if (code == eNoErr && !record->data && record->size)
        code = eRMResNotFound;
    if (code != eNoErr) {
        FreeRaw(record->data);
        Internal::FreeRecordObject(record);
        return code;
    }
    record->retain.SetLocked(1); // not yet seen by anyone else
    record->owner = &container;
    record->funcs = f;
    record->tag = f.tag;
    void* object = nullptr;
    unsigned objectSize = 0;
    // A converter may throw as well; the record is still only ours.
    code = f.fromRaw ? TOLVA_NAMESPACE::Detail::NoThrowCode(
                           [&] { return f.fromRaw(record->data, record->size, &object, &objectSize, f.context); })
                     : eNoErr;
    if (!f.fromRaw) {
        object = record->data;
        objectSize = record->size;
    }
    if (code != eNoErr) {
        FreeRaw(record->data);
        Internal::FreeRecordObject(record);
        return code;
    }
    // The raw block goes only when the converter made another object; without a converter, or with
    // one that works in place, it is the object.
    if (object != record->data)
        FreeRaw(record->data);
    return Join(container, record, object, objectSize, out, true);
}

// A new record over the caller's data with retain count 1 (not yet joined).
ZTResourceType* NewRecord(ZCResContainer_Base& container, const ZCResKey& key, void* data, unsigned size,
                          const ZSResConvertFuncs& f, unsigned options, uint32_t flag)
{
    auto* record = Internal::NewRecordObject();
    if (!record)
        return nullptr;
    record->key = key;
    record->data = data;
    record->size = size;
    record->retain.SetLocked(1); // not yet seen by anyone else
    record->flags = flag | ((options & 0x2) ? uint32_t(eResRecordedOption) : 0u);
    record->funcs = f;
    record->tag = f.tag;
    record->owner = &container;
    return record;
}

// Adds a record over the caller's data (container locked). With a base the
// data is the base's block, which stays the base's.
int AddLocked(ZCResContainer_Base& container, const ZCResKey& key, void* data, unsigned size, ZTResourceType*& out,
              const ZSResConvertFuncs* funcs, unsigned options, ZTResourceType* base)
{
    out = nullptr;
    // Refused when the key is loaded or in storage, so an add never replaces anything;
    // AddOrReplaceResource does.
    if (container.m_loaded.count(key) || container.DoesResourceExist(key))
        return eRMResExists;
    const ZSResConvertFuncs& f = FuncsOrDefault(funcs);
    ZTResourceType* record = NewRecord(container, key, data, size, f, options, eResAdded);
    if (!record)
        return eMemNewFailed;
    record->base = base;
    void* object = data;
    unsigned objectSize = size;
    if (f.fromRaw) {
        const int code = TOLVA_NAMESPACE::Detail::NoThrowCode(
            [&] { return f.fromRaw(data, size, &object, &objectSize, f.context); });
        if (code != eNoErr) {
            Internal::FreeRecordObject(record);
            return code;
        }
    }
    // The caller's data becomes ours only once the record has joined.
    const int code = Join(container, record, object, objectSize, out, object != data);
    // With a converter that turns block A into object B, a successful join frees A and keeps B; a
    // failed one disposes B and leaves A with the caller. A base's block is not freed, as the base
    // still uses it.
    if (code == eNoErr && object != data && !base)
        FreeRaw(data);
    return code;
}

// Takes one count and, with the last one, disposes the object, removes the record and clears the
// caller's pointer. While the record is shared the pointer is left as it is. A derived record then
// gives back the count it held on its base: a variant and its plain record, each at 1, both go in
// one call.
int ReleaseLocked(ZCResContainer_Base& container, ZTResourceType*& resource)
{
    ZTResourceType* record = resource;
    if (!record)
        return eRMInvalidResRef;
    if (ReleaseIfShared(*record))
        return eNoErr;
    {
        // The last count goes under the handle lock, so that no quick retain
        // finds the record at one and counts it while it is deleted.
        std::lock_guard<std::mutex> counts(TheRegistry().lock);
        // Above one, another count came meanwhile; at zero it was dead already.
        if (record->retain.TakeAbove(1))
            return eNoErr;
        // Down to zero: from now on AddIfCounted fails, and GetLoadedQuickly sends its caller to
        // the container lock, which is held until the record is gone.
        record->retain.TakeAbove(0);
    }
    // Outside the handle lock, which DisposeObject takes to look at the base. The base is released
    // further down, so a shared block is still seen as the base's and is not disposed here.
    const int code = Internal::DisposeObject(*record);
    record->data = nullptr;
    record->size = 0;
    ZTResourceType* base = record->base;
    auto it = container.m_loaded.find(record->key);
    const bool inSet = it != container.m_loaded.end() && it->second == record;
    Forget(container, record);
    resource = nullptr;
    if (!inSet)
        return eRMResRefNotFound;
    if (base && Internal::LiveResourceOwner(base) == &container)
        ReleaseLocked(container, base);
    return code;
}

// Observes storage calls in tests.
void (*g_storageObserver)(const char*) = nullptr;
void Observe(const char* what)
{
    if (g_storageObserver)
        g_storageObserver(what);
}

// One resource's storage step; failed records keep their flags.
int StoreLocked(ZCResContainer_Base& container, ZTResourceType& record)
{
    int code = eNoErr;
    // A mark for delete wins over added or changed. The record is only emptied and flagged here,
    // since the caller still holds it or a list with it; RemoveWritten takes it out after the
    // commit.
    if (record.flags & eResMarkedForDelete) {
        code = container.DeleteFromStorage(record);
        if (code == eNoErr) {
            Internal::DisposeObject(record);
            record.data = nullptr;
            record.size = 0;
            {
                std::lock_guard<std::mutex> counts(TheRegistry().lock);
                record.retain.SetLocked(0);
            }
            record.remove = true;
            record.flags = 0;
        }
        return code;
    }
    if (record.flags & (eResAdded | eResChanged)) {
        void* raw = nullptr;
        unsigned rawSize = 0;
        const ZSResConvertFuncs& f = record.funcs;
        if (f.toRaw) {
            code = f.toRaw(record.data, record.size, &raw, &rawSize, f.context);
        } else {
            raw = record.data;
            rawSize = record.size;
        }
        if (code != eNoErr)
            return code;
        void* object = record.data;
        const unsigned objectSize = record.size;
        // The storage calls are given only the record, so the raw form takes the object's place in
        // it for the call, and the object returns before the code is looked at.
        record.data = raw;
        record.size = rawSize;
        // A record both added and changed is added, as it is not in storage yet.
        code = (record.flags & eResAdded) ? container.AddToStorage(record) : container.UpdateInStorage(record);
        record.data = object;
        record.size = objectSize;
        // The library hands the raw block to storage and keeps nothing of it.
        if (raw != object)
            FreeRaw(raw);
        if (code == eNoErr)
            record.flags = 0;
        return code;
    }
    record.flags = 0;
    return eNoErr;
}

void RemoveWritten(ZCResContainer_Base& container)
{
    // Collected first, because Forget erases from the set being walked. The objects were already
    // disposed in StoreLocked.
    std::vector<ZTResourceType*> removed;
    for (const auto& entry : container.m_loaded)
        if (entry.second->remove)
            removed.push_back(entry.second);
    for (ZTResourceType* record : removed)
        Forget(container, record);
}

// The loaded resources in key order, in which they are stored.
std::vector<ZTResourceType*> InKeyOrder(const ZCResContainer_Base& container)
{
    std::vector<ZTResourceType*> records;
    records.reserve(container.m_loaded.size());
    for (const auto& entry : container.m_loaded)
        records.push_back(entry.second);
    std::sort(records.begin(), records.end(),
              [](const ZTResourceType* a, const ZTResourceType* b) { return a->key < b->key; });
    return records;
}

// The manager lock must be held: it guards the set and keeps the container found from being
// closed.
ZCResContainer_Base* FindOpen(ResourceManagerObject& m, const FM::ZCStPath& containerPath)
{
    for (ZTResContainerType* h : m.containers) {
        ZCResContainer_Base* c = ZCResContainer_Base::FromHandle(h);
        if (FM::IsSamePath(c->GetContainerInfoPath().GetPathRef(), containerPath.GetPathRef()))
            return c;
    }
    return nullptr;
}

// The container must already be out of the manager's set and the open table, or a new operation
// could find it while it is deleted. Its lock is a member, so it is let go before the delete.
void DeleteContainer(ZCResContainer_Base* c)
{
    // Wait for an operation that found it before it left the set.
    c->m_lock.obtain();
    Internal::DisposeAllLoaded(*c);
    c->m_lock.release();
    delete c;
}

// The caller's handle is cleared even when it is then refused. After two opens the first close
// leaves a count of 1 and calls OnRelease; the second reaches 0, takes the handle out of both
// look-ups and deletes the container with its loaded resources.
int CloseBody(ZTResContainerType*& container)
{
    if (!container)
        return eMemNullPointer;
    ZTResContainerType* handle = container;
    container = nullptr;
    ManagerLock manager;
    if (!manager.Exists())
        return eMemNullPointer;
    auto& set = manager.Object().containers;
    if (!set.count(handle))
        return eRMContainerNotFound;
    ZCResContainer_Base* c = ZCResContainer_Base::FromHandle(handle);
    if (c->m_retainCount > 0)
        --c->m_retainCount;
    if (c->m_retainCount == 0) {
        {
            // In a scope of its own: DeleteContainer takes the handle lock again for each record
            // and would wait for itself.
            std::lock_guard<std::mutex> handles(TheRegistry().lock);
            set.erase(handle);
            TheRegistry().open.Erase(Registry::Address(handle), handle);
        }
        DeleteContainer(c);
    } else {
        c->OnRelease();
    }
    return eNoErr;
}

// Codes raised inside an operation become its answer; so does a failed
// allocation.
template <class F> int Guarded(F&& f) noexcept
{
    return TOLVA_NAMESPACE::Detail::NoThrowCode(std::forward<F>(f), Internal::RaisedCode);
}

// f runs with the container locked and the manager lock already let go. The reference it gets is
// good only until it returns, after which the container may be closed.
template <class F> int WithContainer(ZTResContainerType* container, F&& f)
{
    return Guarded([&] {
        LockedContainer c(container);
        return c.Code() != eNoErr ? c.Code() : f(*c);
    });
}

// A key text holding a NUL would be taken for the shorter text before it, a
// text cut to fit for another key.
bool IsUsable(const ZCResKey& key)
{
    if (!key.IsWhole())
        return false;
    // memchr looks at the whole length, not just up to the first NUL: a text of four bytes with a
    // NUL as its third is refused.
    for (const ZCFixedString<31>* text : {&key.m_type, &key.m_id, &key.m_variant})
        if (std::memchr(text->c_str(), 0, text->size()))
            return false;
    return true;
}

// A container operation on a key; unusable keys are refused.
template <class F> int WithKey(ZTResContainerType* container, const ZCResKey& key, F&& f)
{
    return WithContainer(container, [&](ZCResContainer_Base& c) { return IsUsable(key) ? f(c) : eRMInvalidResID; });
}

// Answered by the quick paths below when the full path must decide.
constexpr int kTakeLockedPath = 1;

// One more count on a record whose count is above zero; false at zero.
bool RetainIfCounted(ZTResourceType& record)
{
    return record.retain.AddIfCounted();
}

// A loaded key of an open container: the look-up under the handle lock, the
// count atomic.
int GetLoadedQuickly(ZTResContainerType* handle, const ZCResKey& key, const ZSResConvertFuncs* funcs,
                     ZTResourceType*& out)
{
    size_t hash = 0;
    if (!handle || !key.IsWhole() || !Internal::HashKey(key, hash))
        return kTakeLockedPath;
    // Worked out before the lock, which all containers share, so that it is held for the look-up
    // alone.
    const uint32_t tag = FuncsOrDefault(funcs).tag;
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.lock);
    // The handle is followed only after it is found in the open table, and it stays open while the
    // lock is held, because closing removes it under the same lock.
    if (!Manager().exists.load(std::memory_order_acquire) || !r.IsOpen(handle))
        return kTakeLockedPath;
    const ZCResContainer_Base* c = ZCResContainer_Base::FromHandle(handle);
    if (!c->m_index)
        return kTakeLockedPath;
    // Different keys may share a hash, so each candidate's key is compared as well.
    auto* record = static_cast<ZTResourceType*>(
        c->m_index->Find(hash, [&](void* value) { return static_cast<const ZTResourceType*>(value)->HasKey(key); }));
    if (!record)
        return kTakeLockedPath;
    // The same answer GetLocked would give, so the locked path is not needed.
    if (record->tag != tag)
        return eWrongObjectState;
    // Under the handle lock a count above zero cannot drop to zero.
    if (record->retain.Load() == 0)
        return kTakeLockedPath;
    record->retain.AddLocked();
    out = record;
    return eNoErr;
}

// Retains a joined record whose count is above zero, or releases one whose
// count stays above zero, without a lock: a record's memory stays a record.
int CountQuickly(ZTResourceType* resource, int step)
{
    if (!resource)
        return kTakeLockedPath;
    // The address is tested first, as only one of the pool's may be read at all. A record that has
    // left its container is not joined, and the locked path then finds the right refusal.
    if (!Internal::IsRecordObject(resource) || !resource->joined.load(std::memory_order_acquire) ||
        !Manager().exists.load(std::memory_order_acquire))
        return kTakeLockedPath;
    // A release at 1 answers false, as the last count needs the container lock to dispose the
    // object.
    const bool counted = step > 0 ? RetainIfCounted(*resource) : ReleaseIfShared(*resource);
    return counted ? eNoErr : kTakeLockedPath;
}

template <class F> int WithResource(ZTResourceType* resource, F&& f)
{
    return Guarded([&] {
        LockedResource r(resource);
        return r.Code() != eNoErr ? r.Code() : f(r.Container(), r.Resource());
    });
}

// Hands out one field of a live resource.
template <class T> int ReadField(ZTResourceType* resource, T& out, T ZTResourceType::*field)
{
    // Cleared first, so a refused handle leaves a default value. Only the field is copied: for
    // data that is the pointer, and the block behind it lasts only until the record is released
    // for good or updated.
    out = T{};
    return WithResource(resource, [&](ZCResContainer_Base&, ZTResourceType& r) {
        out = r.*field;
        return eNoErr;
    });
}

} // namespace

namespace Internal {

// The container lock must be held; the handle lock is taken here. While the record is joined its
// key must not change, since the set points at it and leaving looks for the hash stored here. An
// equal key already loaded answers eRMResExists, and the record loaded before stays.
int JoinLoaded(ZCResContainer_Base& container, ZTResourceType* resource)
{
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.lock);
    resource->owner = &container;
    resource->keyHash = ZCResKey::Hash(resource->key);
    resource->PackKey();
    return TOLVA_NAMESPACE::Detail::NoThrowCode([&] {
        // Room first: past it nothing can fail half-way.
        if (!container.m_index)
            container.m_index = std::make_unique<LoadedIndex>();
        container.m_index->Reserve();
        // The set keeps the key's address: an equal key already there stays.
        if (!container.m_loaded.try_emplace(&resource->key, resource).second)
            return eRMResExists;
        container.m_index->Insert(resource->keyHash, resource);
        // Set last and with release order, so that CountQuickly, which reads it without a lock,
        // sees the record's fields in place.
        resource->joined.store(true, std::memory_order_release);
        return eNoErr;
    });
}

void LeaveLoaded(ZCResContainer_Base& container, ZTResourceType* resource)
{
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.lock);
    auto it = container.m_loaded.find(resource->key);
    if (it != container.m_loaded.end() && it->second == resource)
        container.m_loaded.erase(it);
    r.Forget(resource);
}

// Takes the handle lock, so its holder must not call this. The answer may be out of date as soon
// as that lock is let go, unless the owner's lock is held; LockedResource therefore asks twice.
ZCResContainer_Base* LiveResourceOwner(ZTResourceType* resource)
{
    if (!IsRecordObject(resource))
        return nullptr;
    std::lock_guard<std::mutex> lock(TheRegistry().lock);
    return resource->joined.load(std::memory_order_relaxed) ? resource->owner : nullptr;
}

int DisposeObject(ZTResourceType& resource)
{
    if (!resource.data)
        return eNoErr;
    // A derived record that shows its base's block leaves it alone, as the base disposes it. The
    // base's data is read only after the base is known to be live. A derived record with an object
    // of its own goes on to dispose that.
    if (resource.base && Internal::LiveResourceOwner(resource.base) && resource.base->data == resource.data)
        return eNoErr;
    return resource.funcs.dispose ? resource.funcs.dispose(resource.data, resource.funcs.context) : eNoErr;
}

void DisposeAllLoaded(ZCResContainer_Base& container)
{
    // Derived resources first, so that a base's block is still known.
    for (int pass = 0; pass < 2; ++pass)
        for (auto it = container.m_loaded.begin(); it != container.m_loaded.end();) {
            ZTResourceType* record = it->second;
            // Pass 0 skips the records without a base, pass 1 those with one. Retain counts play
            // no part, so a resource still held by a caller goes too.
            if ((pass == 0) != (record->base != nullptr)) {
                ++it;
                continue;
            }
            DisposeObject(*record);
            {
                std::lock_guard<std::mutex> lock(TheRegistry().lock);
                it = container.m_loaded.erase(it);
                TheRegistry().Forget(record);
            }
            Internal::FreeRecordObject(record);
        }
}

int RaisedCode() noexcept
{
    try {
        // Rethrows what is being handled to sort it by type, so this may be called only from
        // within a handler; with no exception in flight, throw ends the program.
        throw;
    } catch (int code) {
        return code;
    } catch (const std::bad_alloc&) {
        return eMemNewFailed;
    } catch (...) {
        return eExceptionErr;
    }
}

int RaisedDescriptionCode() noexcept
{
    try {
        throw;
    } catch (int code) {
        // A raised 0 would read as success to the caller, so it becomes eGenericErr.
        return code != eNoErr ? code : eGenericErr;
    } catch (...) {
        return TOLVA_NAMESPACE::Detail::CurrentExceptionCode();
    }
}

void SetStorageObserver(void (*observer)(const char*))
{
    g_storageObserver = observer;
}

} // namespace Internal

int Init(uint64_t options, const char* ownerName)
{
    tlThread::ZCThreadMutexLocker life(ManagerLifeLock());
    ResourceManagerObject& m = Manager();
    // A second Init succeeds and changes nothing: the first owner and options stay until Dispose.
    if (m.exists.load())
        return eNoErr;
    m.lock.obtain();
    m.owner = ownerName;
    m.options = options;
    m.started = true;
    // Stored last with release order: readers that test exists without the lock then see the owner
    // and options.
    m.exists.store(true, std::memory_order_release);
    m.lock.release();
    return eNoErr;
}

// Closes every container whatever its retain count, with the manager lock held throughout. The
// manager object itself stays, so Init may start it again. Threads that waited for the lock find
// exists false and answer as if there were no manager.
int Dispose()
{
    tlThread::ZCThreadMutexLocker life(ManagerLifeLock());
    ResourceManagerObject& m = Manager();
    if (!m.exists.load())
        return eNoErr;
    m.lock.obtain();
    // Out of the set before they go, so that nothing finds them any more.
    std::set<ZTResContainerType*> closing;
    {
        std::lock_guard<std::mutex> handles(TheRegistry().lock);
        closing.swap(m.containers);
        for (ZTResContainerType* h : closing)
            TheRegistry().open.Erase(Registry::Address(h), h);
    }
    for (ZTResContainerType* h : closing)
        DeleteContainer(ZCResContainer_Base::FromHandle(h));
    m.started = false;
    m.exists.store(false, std::memory_order_release);
    m.owner.clear();
    m.options = 0;
    m.lock.release();
    return eNoErr;
}

ZEManagerInitOptions GetRuntimeEnviron()
{
    ResourceManagerObject& m = Manager();
    ManagerLock lock;
    return lock.Exists() && (m.options & eRuntimeEnvironOption) ? ZEManagerInitOptions(6) : eNoManagerInitOptions;
}

void* GetResourceManagerObjectCurrent()
{
    ResourceManagerObject& m = Manager();
    return m.exists.load(std::memory_order_acquire) ? &m : nullptr;
}

const char* GetResourceManagerObjectCurrentOwnerName()
{
    ResourceManagerObject& m = Manager();
    return m.exists.load(std::memory_order_acquire) ? m.owner.c_str() : "";
}

void* GetResourceManagerObjectFromContainerPtr(ZTResContainerType* container)
{
    ManagerLock lock;
    if (!lock.Exists() || !container || !lock.Object().containers.count(container))
        return nullptr;
    return ZCResContainer_Base::FromHandle(container)->m_owner;
}

bool IsResContainerFromCurrentResourceManagerObject(ZTResContainerType* container)
{
    // A null container counts as the current manager's; one that is not open has no owner and
    // answers false.
    if (!container)
        return true;
    void* owner = GetResourceManagerObjectFromContainerPtr(container);
    return owner && owner == GetResourceManagerObjectCurrent();
}

namespace {
// One body for opening a path and attaching a module: a container already
// open for the same container path is counted once more.
template <class Describe>
int OpenDescribed(ZTResContainerType*& out, ZTNativeDLLRefType* module, bool ownCodeWhenInvalid, Describe&& describe)
{
    out = nullptr;
    return Guarded([&] {
        // Held from the search to the registration, so that two threads opening the same path
        // cannot both make a container for it.
        ManagerLock manager;
        if (!manager.Exists())
            return eMemNullPointer;
        const ZCResContainerInfo info = describe();
        int code = eNoErr;
        if (!info.IsValid(code))
            return code != eNoErr ? code : eRMInvalidResContainer;
        ResourceManagerObject& m = manager.Object();
        if (ZCResContainer_Base* open = FindOpen(m, info.GetContainerInfoPath())) {
            ++open->m_retainCount;
            // A container first opened by path gets its module when one is attached to it later.
            if (module && !open->GetModule())
                open->KeepModule(module);
            // Pairs with OnRelease in CloseBody: two opens and two closes call each of them once.
            open->OnRetain();
            out = open->Handle();
            return eNoErr;
        }
        ZCResContainer_Base* c = ZCResContainer_Base::Make(info);
        if (!c)
            return eMemNewFailed;
        if (!c->IsValid(code)) {
            delete c;
            // Attaching a module passes on the container's own code; opening a path gives
            // eRMInvalidResContainer whatever that code is.
            return ownCodeWhenInvalid && code != eNoErr ? code : eRMInvalidResContainer;
        }
        c->m_retainCount = 1;
        c->m_owner = &m;
        // Reserve and insert can run out of memory, Insert after Reserve cannot, so the handle is
        // in both look-ups or in neither. On failure no one has seen the container yet, and a
        // plain delete is enough.
        if (int err = TOLVA_NAMESPACE::Detail::NoThrowCode([&] {
                std::lock_guard<std::mutex> handles(TheRegistry().lock);
                TheRegistry().open.Reserve();
                m.containers.insert(c->Handle());
                TheRegistry().open.Insert(Registry::Address(c->Handle()), c->Handle());
                return eNoErr;
            })) {
            delete c;
            return err;
        }
        out = c->Handle();
        return eNoErr;
    });
}
} // namespace

int OpenResContainer(const FM::ZCStPath& path, int permission, ZTResContainerType*& out, unsigned flags)
{
    return OpenDescribed(out, nullptr, false, [&] { return ZCResContainerInfo(path, flags, permission); });
}

int AttachResContainer(ZTNativeDLLRefType* module, ZTResContainerType*& out, unsigned flags)
{
    return OpenDescribed(out, module, true, [&] { return ZCResContainerInfo(module, flags); });
}

// Opening and attaching share one count per container, so closing and detaching do the same.
int CloseResContainer(ZTResContainerType*& container)
{
    return CloseBody(container);
}
int DetachResContainer(ZTResContainerType*& container)
{
    return CloseBody(container);
}

bool IsOpenResContainer(ZTResContainerType* container)
{
    ManagerLock lock;
    return lock.Exists() && container && lock.Object().containers.count(container);
}

bool IsBundleResContainer(ZTResContainerType* container)
{
    ManagerLock lock;
    return lock.Exists() && container && lock.Object().containers.count(container) &&
           ZCResContainer_Base::FromHandle(container)->GetKind() == ZCResContainerInfo::eKindBundle;
}

int IsResContainer(const FM::ZCStPath& path, bool& isContainer)
{
    isContainer = ZCResContainerInfo::IsNativeModuleFile(path) || FM::IsExistingBundle(path);
    return eNoErr;
}

unsigned GetRetainCount(const FM::ZCStPath& containerPath)
{
    ManagerLock lock;
    if (!lock.Exists())
        return 0;
    ZCResContainer_Base* c = FindOpen(lock.Object(), containerPath);
    return c ? c->m_retainCount : 0;
}

unsigned GetRetainCount(ZTResContainerType* container)
{
    ManagerLock lock;
    if (!lock.Exists() || !container || !lock.Object().containers.count(container))
        return 0;
    return ZCResContainer_Base::FromHandle(container)->m_retainCount;
}

int GetOSRetainCount(ZTResContainerType*)
{
    return 0;
}

int GetContainerPath(ZTResContainerType* container, FM::ZCStPath& path)
{
    return WithContainer(container, [&](ZCResContainer_Base& c) {
        path = c.GetContainerPath();
        // A path that carries an error of its own makes the call fail with it.
        return path.GetError();
    });
}

int GetHMODULE(ZTResContainerType* container, ZTNativeDLLRefType*& module)
{
    module = nullptr;
    return WithContainer(container, [&](ZCResContainer_Base& c) { return c.GetHMODULE(module); });
}

int GetPathToActualFile(ZTResContainerType* container, const ZCResKey& key, FM::ZCStPath& path)
{
    return WithKey(container, key, [&](ZCResContainer_Base& c) { return c.GetPathToActualFile(key, path); });
}

int GetPathToActualFile(ZTResContainerType* container, const char* type, int16_t id, FM::ZCStPath& path)
{
    return GetPathToActualFile(container, ZCResKey(type, id), path);
}

int GetPathToTheoreticalFile(ZTResContainerType* container, const ZCResKey& key, FM::ZCStPath& path)
{
    return WithKey(container, key, [&](ZCResContainer_Base& c) { return c.GetPathToTheoreticalFile(key, path); });
}

int GetPathToTheoreticalFile(ZTResContainerType* container, const char* type, int16_t id, FM::ZCStPath& path)
{
    return GetPathToTheoreticalFile(container, ZCResKey(type, id), path);
}

int GetModificationTime(ZTResContainerType* container, const ZCResKey& key, int64_t& seconds)
{
    seconds = 0;
    FM::ZCStPath file;
    // The container lock is held only while the path is found. The time is read after that, so the
    // file may have gone by then, and the code of that read is the answer.
    const int code = GetPathToActualFile(container, key, file);
    if (code != eNoErr)
        return code;
    return FM::GetFileLastWriteTimeFromPathRef(file.GetPathRef(), seconds);
}

int GetModificationTime(ZTResContainerType* container, const char* type, int16_t id, int64_t& seconds)
{
    return GetModificationTime(container, ZCResKey(type, id), seconds);
}

int GetResTypeList(ZTResContainerType* container, std::vector<ZCFixedString<31>>& types)
{
    return WithContainer(container, [&](ZCResContainer_Base& c) { return c.GetResTypeList(types); });
}

int GetResIDList(ZTResContainerType* container, const char* type, std::vector<ZCFixedString<31>>& ids)
{
    return WithContainer(container, [&](ZCResContainer_Base& c) { return c.GetResIDList(type, ids); });
}

int GetResIDList(ZTResContainerType* container, const char* type, std::vector<short>& ids)
{
    return Guarded([&] {
        std::vector<ZCFixedString<31>> texts;
        int code = GetResIDList(container, type, texts);
        if (code != eNoErr)
            return code;
        for (const auto& text : texts) {
            // A text that is no number leaves its leading digits, 0 when none.
            short value = 0;
            code = ZUAtoi(text.c_str(), value);
            ids.push_back(value);
        }
        return code;
    });
}

bool DoesResourceExist(ZTResContainerType* container, const ZCResKey& key)
{
    bool exists = false;
    // The code is dropped: a closed container or an unusable key answers false, like a key not
    // found.
    WithKey(container, key, [&](ZCResContainer_Base& c) {
        exists = c.DoesResourceExist(key);
        return eNoErr;
    });
    return exists;
}

bool DoesResourceExist(ZTResContainerType* container, const char* type, int16_t id)
{
    return DoesResourceExist(container, ZCResKey(type, id));
}

int GetRawResSize(ZTResContainerType* container, const ZCResKey& key, unsigned& size)
{
    size = 0;
    return WithKey(container, key, [&](ZCResContainer_Base& c) { return c.GetRawResSize(key, size); });
}

int GetRawResourceData(ZTResContainerType* container, const ZCResKey& key, Utils::ZCStMemObj& data)
{
    return WithKey(container, key, [&](ZCResContainer_Base& c) { return c.GetRawResourceData(key, data); });
}

int GetResourceManagerInfo(ZSResourceManagerInfo& info, ZTResContainerType* container)
{
    ManagerLock lock;
    if (!lock.Exists())
        return eMemNullPointer;
    for (ZTResContainerType* h : lock.Object().containers) {
        if (container && h != container)
            continue;
        ZCResContainer_Base* c = ZCResContainer_Base::FromHandle(h);
        tlThread::ZCThreadMutexLocker containerLock(c->m_lock);
        // Adds to the figures already in info, so the caller must pass it zeroed; the test at the
        // end relies on that to tell that the given container was not found.
        ++info.containers;
        info.retainCounts += static_cast<int>(c->m_retainCount);
        info.resources += static_cast<int>(c->m_loaded.size());
    }
    return container && info.containers == 0 ? eRMInvalidResContainer : eNoErr;
}

// Stores the loaded records in key order, then commits. A record that fails does not stop the
// others: the first such code is kept and answered at the end, and the record's flags stay for the
// next write. A failed begin or end of an update stops at once, without a commit.
int WriteResContainer(ZTResContainerType* container)
{
    return WithContainer(container, [&](ZCResContainer_Base& c) {
        int first = eNoErr;
        if (!c.m_loaded.empty()) {
            Observe("begin");
            int code = c.BeginStorageUpdate();
            if (code != eNoErr)
                return code;
            unsigned done = 0;
            for (ZTResourceType* record : InKeyOrder(c)) {
                code = StoreLocked(c, *record);
                if (code != eNoErr && first == eNoErr)
                    first = code;
                ++done;
                // The update is ended and begun anew after records 31, 61, 91 and so on. With 70
                // records the updates hold 31, 30 and 9.
                if (done == 31 || (done > 31 && (done - 31) % 30 == 0)) {
                    Observe("end");
                    code = c.EndStorageUpdate();
                    if (code != eNoErr)
                        return code;
                    Observe("begin");
                    code = c.BeginStorageUpdate();
                    if (code != eNoErr)
                        return code;
                }
            }
            Observe("end");
            code = c.EndStorageUpdate();
            if (code != eNoErr)
                return code;
        }
        Observe("commit");
        const int committed = c.CommitStorage();
        RemoveWritten(c);
        return first != eNoErr ? first : committed;
    });
}

int ReleaseAllResources(ZTResContainerType* container)
{
    return WithContainer(container, [&](ZCResContainer_Base& c) {
        // Counts are not looked at, so handles that callers still hold must not be used after
        // this.
        Internal::DisposeAllLoaded(c);
        return eNoErr;
    });
}

int DumpResFileMap()
{
    ManagerLock lock;
    if (!lock.Exists())
        return eMemNullPointer;
    for (ZTResContainerType* h : lock.Object().containers) {
        ZCResContainer_Base* c = ZCResContainer_Base::FromHandle(h);
        tlThread::ZCThreadMutexLocker containerLock(c->m_lock);
        for ([[maybe_unused]] const auto& entry : c->m_loaded) {
        }
    }
    return eNoErr;
}

int GetAResource(ZTResContainerType* container, const ZCResKey& key, ZTResourceType*& out,
                 const ZSResConvertFuncs* funcs, unsigned options)
{
    out = nullptr;
    // A loaded key is answered here without the container lock. Unusable keys, closed containers
    // and keys not loaded come back as kTakeLockedPath and get their code, or their load, below.
    // options matters only for a new load.
    const int quick = GetLoadedQuickly(container, key, funcs, out);
    if (quick != kTakeLockedPath)
        return quick;
    return WithKey(container, key, [&](ZCResContainer_Base& c) { return GetLocked(c, key, out, funcs, options); });
}

int GetAResource(ZTResContainerType* container, const char* type, int16_t id, ZTResourceType*& out,
                 const ZSResConvertFuncs* funcs, unsigned options)
{
    return GetAResource(container, ZCResKey(type, id), out, funcs, options);
}

int GetResourceAndData(ZTResContainerType* container, const ZCResKey& key, ZTResourceType*& out, void*& data,
                       unsigned& size, const ZSResConvertFuncs* funcs, unsigned options)
{
    out = nullptr;
    data = nullptr;
    size = 0;
    return WithKey(container, key, [&](ZCResContainer_Base& c) {
        int code;
        auto found = c.m_loaded.find(key);
        if (found != c.m_loaded.end() || key.m_variant.size() == 0) {
            code = GetLocked(c, key, out, funcs, options);
        } else {
            // A variant not loaded yet is built over the plain resource of the same type and ID.
            // The count GetLocked takes on the plain record is kept as the variant's hold on its
            // base, and ReleaseLocked gives it back when the variant goes. With neither loaded,
            // the first call leaves both at 1; a second one finds the variant and makes it 2,
            // while the plain record stays at 1.
            ZTResourceType* plain = nullptr;
            code = GetLocked(c, ZCResKey(key.m_type.c_str(), key.m_id.c_str()), plain, funcs, options);
            if (code != eNoErr)
                return code;
            code = AddLocked(c, key, plain->data, plain->size, out, funcs, options, plain);
            if (code != eNoErr) {
                ReleaseLocked(c, plain);
                return code;
            }
        }
        if (code == eNoErr) {
            data = out->data;
            size = out->size;
        }
        return code;
    });
}

bool IsResourceLoaded(ZTResContainerType* container, const ZCResKey& key, ZTResourceType*& out)
{
    // The handle is given without a count of its own, so it stays good only while someone else
    // holds the resource.
    out = nullptr;
    WithKey(container, key, [&](ZCResContainer_Base& c) {
        auto it = c.m_loaded.find(key);
        if (it != c.m_loaded.end())
            out = it->second;
        return eNoErr;
    });
    return out != nullptr;
}

bool IsResourceLoaded(ZTResContainerType* container, const char* type, int16_t id, ZTResourceType*& out)
{
    return IsResourceLoaded(container, ZCResKey(type, id), out);
}

int GetResData(ZTResourceType* resource, void*& data)
{
    return ReadField(resource, data, &ZTResourceType::data);
}

int GetResSize(ZTResourceType* resource, unsigned& size)
{
    return ReadField(resource, size, &ZTResourceType::size);
}

int GetResInfo(ZTResourceType* resource, ZCResKey& key)
{
    return ReadField(resource, key, &ZTResourceType::key);
}

int GetResInfo(ZTResourceType* resource, ZCFixedString<31>& type, short& id)
{
    ZCResKey key;
    int code = GetResInfo(resource, key);
    if (code != eNoErr)
        return code;
    type = key.m_type;
    return ZUAtoi(key.m_id.c_str(), id);
}

int CopyResourceToZCStMemObj(ZTResourceType* resource, Utils::ZCStMemObj& memory)
{
    // Runs under the container lock, which UpdateResource also needs, so the block cannot be
    // replaced meanwhile.
    return WithResource(resource,
                        [&](ZCResContainer_Base&, ZTResourceType& r) { return memory.Assign(r.data, r.size); });
}

int RetainResource(ZTResourceType* resource)
{
    // A count that cannot drop to zero meanwhile; else under the container lock.
    const int quick = CountQuickly(resource, +1);
    if (quick != kTakeLockedPath)
        return quick;
    return WithResource(resource, [&](ZCResContainer_Base&, ZTResourceType& r) {
        // The container lock keeps the record from being released for good; the handle lock is
        // needed for the count itself.
        std::lock_guard<std::mutex> counts(TheRegistry().lock);
        r.retain.AddLocked();
        return eNoErr;
    });
}

// The caller's pointer is cleared only when its record is gone: released with the last count here,
// or found no longer live. From a count of 2 the first call takes the quick path to 1 and leaves
// the pointer; the second deletes the record and sets it to null.
int ReleaseResource(ZTResourceType*& resource)
{
    ZTResourceType* handle = resource;
    if (CountQuickly(handle, -1) == eNoErr)
        return eNoErr;
    const int code = WithResource(handle, [&](ZCResContainer_Base& c, ZTResourceType&) {
        ZTResourceType* r = handle;
        const int released = ReleaseLocked(c, r);
        if (!r)
            resource = nullptr;
        return released;
    });
    if (code == eRMResRefNotFound)
        resource = nullptr;
    return code;
}

int ReleaseResources(ZTResContainerType*, ZTResourceType** resources, unsigned count)
{
    int code = eNoErr;
    for (unsigned i = 0; resources && i < count; ++i)
        code = ReleaseResource(resources[i]);
    return code;
}

int AddResource(ZTResContainerType* container, const ZCResKey& key, void* data, unsigned size, ZTResourceType*& out,
                const ZSResConvertFuncs* funcs, unsigned options)
{
    out = nullptr;
    // On success the data is the resource manager's to free, on failure it stays the caller's.
    return WithKey(container, key,
                   [&](ZCResContainer_Base& c) { return AddLocked(c, key, data, size, out, funcs, options, nullptr); });
}

int AddResource(ZTResContainerType* container, const char* type, int16_t id, void* data, unsigned size,
                ZTResourceType*& out, const ZSResConvertFuncs* funcs, unsigned options)
{
    return AddResource(container, ZCResKey(type, id), data, size, out, funcs, options);
}

namespace {
int UpdateLocked(ZTResourceType& r, void* data, unsigned size)
{
    // The same block handed back means it was changed in place; disposing it would leave the
    // record with a dead pointer.
    if (data != r.data)
        Internal::DisposeObject(r);
    r.data = data;
    r.size = size;
    // Storage is touched only by WriteResource or WriteResContainer, whose StoreLocked looks for
    // this flag.
    r.flags |= eResChanged;
    return eNoErr;
}
} // namespace

int AddOrReplaceResource(ZTResContainerType* container, const ZCResKey& key, void* data, unsigned size,
                         ZTResourceType*& out, const ZSResConvertFuncs* funcs, unsigned options)
{
    out = nullptr;
    return WithKey(container, key, [&](ZCResContainer_Base& c) {
        auto it = c.m_loaded.find(key);
        if (it != c.m_loaded.end()) {
            // A loaded resource is changed in place: its retain count and conversion functions
            // stay, and funcs and options are not used.
            UpdateLocked(*it->second, data, size);
            out = it->second;
            return eNoErr;
        }
        if (!c.DoesResourceExist(key))
            return AddLocked(c, key, data, size, out, funcs, options, nullptr);
        // In storage but not loaded: the record is flagged as changed rather than added, so that
        // the next write updates the stored resource instead of adding it.
        ZTResourceType* record = NewRecord(c, key, data, size, FuncsOrDefault(funcs), options, eResChanged);
        if (!record)
            return eMemNewFailed;
        // Joins the loaded set, so that writing the container stores it.
        if (int code = Internal::JoinLoaded(c, record)) {
            Internal::FreeRecordObject(record);
            return code;
        }
        out = record;
        return eNoErr;
    });
}

int AddOrReplaceResource(ZTResContainerType* container, const char* type, int16_t id, void* data, unsigned size,
                         ZTResourceType*& out, const ZSResConvertFuncs* funcs, unsigned options)
{
    return AddOrReplaceResource(container, ZCResKey(type, id), data, size, out, funcs, options);
}

int UpdateResource(ZTResourceType* resource, void* data, unsigned size)
{
    return WithResource(resource, [&](ZCResContainer_Base& c, ZTResourceType& r) {
        auto it = c.m_loaded.find(r.key);
        // The set must hold this very record under the key, or the change would be flagged on a
        // record that no container write visits.
        if (it == c.m_loaded.end() || it->second != &r)
            return eRMResNotFound;
        return UpdateLocked(r, data, size);
    });
}

int MarkResourceForDelete(ZTResourceType* resource)
{
    return WithResource(resource, [&](ZCResContainer_Base& c, ZTResourceType& r) {
        auto it = c.m_loaded.find(r.key);
        if (it == c.m_loaded.end() || it->second != &r)
            return eRMResNotFound;
        // Only a mark: the resource stays readable until a later write deletes it from storage.
        r.flags |= eResMarkedForDelete;
        return eNoErr;
    });
}

int WriteResource(ZTResourceType* resource)
{
    return WithResource(resource, [&](ZCResContainer_Base& c, ZTResourceType& r) {
        auto it = c.m_loaded.find(r.key);
        if (it == c.m_loaded.end() || it->second != &r)
            return eRMResNotFound;
        int stored = eNoErr;
        Observe("begin");
        if (c.BeginStorageUpdate() == eNoErr) {
            stored = StoreLocked(c, r);
            Observe("end");
            c.EndStorageUpdate();
        }
        Observe("commit");
        const int committed = c.CommitStorage();
        // Frees the record if it was marked and deleted, so r must not be used after this; stored
        // was taken before.
        RemoveWritten(c);
        return stored != eNoErr ? stored : committed;
    });
}

int GetResFlags(ZTResourceType* resource, uint32_t& flags)
{
    return ReadField(resource, flags, &ZTResourceType::flags);
}

int GetResRetainCount(ZTResourceType* resource, unsigned& count)
{
    count = 0;
    return WithResource(resource, [&](ZCResContainer_Base&, ZTResourceType& r) {
        // Read under both locks, yet quick retains and releases need neither, so the count may
        // have changed by the time the caller looks at it.
        std::lock_guard<std::mutex> counts(TheRegistry().lock);
        count = r.retain.Load();
        return eNoErr;
    });
}

} // namespace RM
TOLVA_END_NAMESPACE
