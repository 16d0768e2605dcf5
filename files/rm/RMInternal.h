#pragma once
// Records shared by the resource manager and the containers.
#include "files/ZCResContainer.h"
#include "files/ZCResKey.h"
#include "foundation/tlThread.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <set>
#include <vector>

TOLVA_BEGIN_NAMESPACE

struct ZTResContainerType {};

// A record's retain count in two halves, so that the count a look-up adds
// under the handle lock needs no locked instruction: what the counts under
// that lock added (changed only there) and what every other count took away
// (atomic, compared and exchanged). The count is their difference.
class RetainCount {
public:
    unsigned Load() const
    {
        return static_cast<unsigned>(m_added.load(std::memory_order_acquire) - m_taken.load(std::memory_order_acquire));
    }
    // The handle lock held: one more.
    void AddLocked() { m_added.store(m_added.load(std::memory_order_relaxed) + 1, std::memory_order_release); }
    // The handle lock held (or the record not yet shared): the count becomes n.
    void SetLocked(unsigned n)
    {
        uint64_t taken = m_taken.load(std::memory_order_relaxed);
        while (!m_taken.compare_exchange_weak(taken, m_added.load(std::memory_order_relaxed) - n,
                                              std::memory_order_acq_rel)) {
        }
    }
    // One more while the count is above zero, anywhere; false at zero.
    bool AddIfCounted() { return Step(1, -1); }
    // One less while more than `floor` remain, anywhere; false otherwise.
    // Only the handle lock's holder takes the count down to zero (floor 0).
    bool TakeAbove(unsigned floor) { return Step(floor + 1, 1); }

private:
    // m_added only grows outside the handle lock, so a count read there is
    // never above the real one.
    bool Step(unsigned atLeast, int64_t taken)
    {
        uint64_t t = m_taken.load(std::memory_order_acquire);
        for (;;) {
            const uint64_t count = m_added.load(std::memory_order_acquire) - t;
            if (static_cast<int64_t>(count) < static_cast<int64_t>(atLeast))
                return false;
            if (m_taken.compare_exchange_weak(t, t + static_cast<uint64_t>(taken), std::memory_order_acq_rel))
                return true;
        }
    }
    std::atomic<uint64_t> m_added{0};
    std::atomic<uint64_t> m_taken{0};
};

// One loaded resource. The fields the quick counts and look-ups read share
// its first cache line.
struct alignas(64) ZTResourceType {
    // Counted under the handle lock or without a lock (RMResourceManager.cpp).
    RetainCount retain;
    // Set while the record is in its container's loaded set (under the handle
    // lock); read without a lock by the quick counts, which may only read it
    // because records are never given back to the heap (NewRecordObject).
    std::atomic<bool> joined{false};
    // The key's three texts one after the other, set on joining, when they
    // fit (kNotPacked otherwise): a look-up compares them in this line.
    static constexpr uint8_t kNotPacked = 0xFF;
    static constexpr size_t kPackedBytes = 40;
    uint8_t packedType = kNotPacked;
    uint8_t packedID = 0;
    uint8_t packedVariant = 0;
    uint32_t tag = 0x6E616461; // 'nada'
    char packedKey[kPackedBytes] = {};

    ZCResContainer_Base* owner = nullptr;
    ZCResKey key;
    void* data = nullptr;
    unsigned size = 0;
    uint32_t flags = 0;
    ZTResourceType* base = nullptr;
    ZSResConvertFuncs funcs{};
    size_t keyHash = 0; // set on joining the loaded set
    bool remove = false;
    ZTResourceType* nextFree = nullptr; // in the pool's list of free records

    // Back to a new record's fields (the pool's list link stays).
    void Reset();
    // Copies the key's texts into packedKey when they fit.
    void PackKey();
    // Whether the key equals the record's (ZCResKey::Equal), from the packed
    // texts when there are.
    bool HasKey(const ZCResKey& other) const;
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

// Addresses by a 64-bit tag: open addressing over a power-of-two table with
// linear probing and backward-shift deletion, so that a look-up mostly reads
// one cache line. Several values may share a tag.
class FlatTable {
public:
    // Room for one more entry; throws std::bad_alloc, leaving the table as it was.
    void Reserve()
    {
        if ((m_used + 1) * 2 <= m_slots.size())
            return;
        std::vector<Slot> grown(m_slots.empty() ? 16 : m_slots.size() * 2);
        const unsigned bits = Bits(grown.size());
        for (const Slot& slot : m_slots)
            if (slot.value)
                Place(grown, bits, slot);
        m_slots.swap(grown);
        m_bits = bits;
    }
    // After Reserve.
    void Insert(uint64_t tag, void* value)
    {
        Place(m_slots, m_bits, Slot{tag, value});
        ++m_used;
    }
    template <class Accept> void* Find(uint64_t tag, Accept&& accept) const
    {
        if (m_slots.empty())
            return nullptr;
        const size_t mask = m_slots.size() - 1;
        for (size_t i = Home(tag, m_bits);; i = (i + 1) & mask) {
            const Slot& slot = m_slots[i];
            if (!slot.value)
                return nullptr;
            if (slot.tag == tag && accept(slot.value))
                return slot.value;
        }
    }
    void Erase(uint64_t tag, const void* value)
    {
        if (m_slots.empty())
            return;
        const size_t mask = m_slots.size() - 1;
        size_t i = Home(tag, m_bits);
        for (;; i = (i + 1) & mask) {
            if (!m_slots[i].value)
                return;
            if (m_slots[i].tag == tag && m_slots[i].value == value)
                break;
        }
        // Later entries of the run move up where their home allows.
        for (size_t j = (i + 1) & mask; m_slots[j].value; j = (j + 1) & mask) {
            const size_t home = Home(m_slots[j].tag, m_bits);
            if (((j - home) & mask) >= ((j - i) & mask)) {
                m_slots[i] = m_slots[j];
                i = j;
            }
        }
        m_slots[i] = Slot{};
        --m_used;
    }

private:
    struct Slot {
        uint64_t tag = 0;
        void* value = nullptr;
    };
    static unsigned Bits(size_t size)
    {
        unsigned bits = 0;
        while ((size_t(1) << bits) < size)
            ++bits;
        return bits;
    }
    // Addresses share their low and high bits: every bit is mixed in first.
    static size_t Home(uint64_t tag, unsigned bits)
    {
        tag ^= tag >> 33;
        tag *= 0xFF51AFD7ED558CCDull;
        tag ^= tag >> 33;
        tag *= 0xC4CEB9FE1A85EC53ull;
        tag ^= tag >> 33;
        return static_cast<size_t>(tag >> (64 - bits));
    }
    static void Place(std::vector<Slot>& slots, unsigned bits, const Slot& slot)
    {
        const size_t mask = slots.size() - 1;
        size_t i = Home(slot.tag, bits);
        while (slots[i].value)
            i = (i + 1) & mask;
        slots[i] = slot;
    }

    std::vector<Slot> m_slots;
    size_t m_used = 0;
    unsigned m_bits = 0;
};

// A container's loaded records by key hash, for the look-ups that take no
// container lock.
class LoadedIndex : public FlatTable {};

// Records come from a pool and go back to it; their memory is never given
// back to the heap before the library unloads, so a released handle still
// names a record, one that is not joined, and is refused without a lock.
// NewRecordObject answers null when memory is short.
ZTResourceType* NewRecordObject() noexcept;
void FreeRecordObject(ZTResourceType* record) noexcept;
// Whether p is the address of one of the pool's records, joined or not.
bool IsRecordObject(const void* p) noexcept;

// Records are handed out as raw pointers; a joined record is one of its
// container's loaded set, so a stale handle is refused instead of read. A
// record joins its container's loaded set and index together (both or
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
