/*
 * Hands out and takes back resource records from 64 KB slabs that stay allocated until unload.
 * Taking and giving work on a free list under the pool's mutex, and a new slab is added when that
 * list is empty. Asking whether an address is a record takes no lock: the address is rounded down
 * to its slab, the slab is looked up in the table, and the offset within it is checked. The
 * record's own methods reset it for the pool and compare keys from a packed copy of their texts.
 */
#include "files/rm/RMInternal.h"

#include "platform/PlatformLifetime.h"

#include <memory>
#include <mutex>
#include <new>

TOLVA_BEGIN_NAMESPACE
namespace RM {
namespace Internal {
namespace {

// Records in slabs aligned to their size, so that the slab of an address is
// its upper bits. The slabs are known by a table that only grows and is read
// without a lock: a table outgrown is kept, since a reader may still look
// into it. Nothing is given back before the library unloads.
constexpr uintptr_t kSlabBytes = uintptr_t(1) << 16;

struct alignas(64) SlabHeader {
    SlabHeader* next = nullptr; // every slab, for the unload
};

// The header's size rounded up to the record's alignment: both are 64, so (64 + 63) / 64 * 64 puts
// the first record at byte 64 of the slab.
constexpr size_t kFirstRecord =
    (sizeof(SlabHeader) + alignof(ZTResourceType) - 1) / alignof(ZTResourceType) * alignof(ZTResourceType);
constexpr size_t kRecordsPerSlab = (kSlabBytes - kFirstRecord) / sizeof(ZTResourceType);
static_assert(kRecordsPerSlab >= 64, "a slab holds a good number of records");

struct SlabTable {
    // The size must be a power of two, since mask stands in for a modulo. The slot array may be
    // missing when memory is short, so whoever builds a table checks slots before using it.
    explicit SlabTable(size_t size) : mask(size - 1), slots(new (std::nothrow) std::atomic<uintptr_t>[size])
    {
        for (size_t i = 0; slots && i < size; ++i)
            slots[i].store(0, std::memory_order_relaxed);
    }
    size_t mask;
    std::unique_ptr<std::atomic<uintptr_t>[]> slots; // slab addresses, 0 for none
    size_t used = 0;
    SlabTable* retired = nullptr; // the table this one replaced
};

size_t Home(uintptr_t slab, size_t mask)
{
    uint64_t h = slab >> 16;
    h *= 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(h >> 32) & mask;
}

// Ends only at a match or a free slot, so the table must never fill; AddSlab keeps at least half
// of it free. The acquire load pairs with the release store in Place, so a reader that finds a
// slab also sees the records built in it.
bool Contains(const SlabTable& t, uintptr_t slab)
{
    for (size_t i = Home(slab, t.mask);; i = (i + 1) & t.mask) {
        const uintptr_t v = t.slots[i].load(std::memory_order_acquire);
        if (v == slab)
            return true;
        if (v == 0)
            return false;
    }
}

void Place(SlabTable& t, uintptr_t slab)
{
    size_t i = Home(slab, t.mask);
    while (t.slots[i].load(std::memory_order_relaxed) != 0)
        i = (i + 1) & t.mask;
    t.slots[i].store(slab, std::memory_order_release);
    ++t.used;
}

class RecordPool {
public:
    ZTResourceType* Take() noexcept
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (!m_free && !AddSlab())
            return nullptr;
        ZTResourceType* record = m_free;
        m_free = record->nextFree;
        record->nextFree = nullptr;
        return record;
    }

    void Give(ZTResourceType* record) noexcept
    {
        record->Reset();
        std::lock_guard<std::mutex> guard(m_lock);
        record->nextFree = m_free;
        m_free = record;
    }

    bool Holds(const void* p) const noexcept
    {
        const uintptr_t a = reinterpret_cast<uintptr_t>(p);
        const uintptr_t slab = a & ~(kSlabBytes - 1);
        const SlabTable* t = m_table.load(std::memory_order_acquire);
        if (!t || !Contains(*t, slab))
            return false;
        // An address inside a record leaves a remainder and is refused; one in the bytes left over
        // after the last record gives an index of kRecordsPerSlab or more. With the first record
        // at 64, an offset of 100 gives 36, which is no multiple of the record size.
        const uintptr_t offset = a - slab;
        return offset >= kFirstRecord && (offset - kFirstRecord) % sizeof(ZTResourceType) == 0 &&
               (offset - kFirstRecord) / sizeof(ZTResourceType) < kRecordsPerSlab;
    }

    ~RecordPool()
    {
        for (SlabTable* t = m_table.load(); t;) {
            SlabTable* older = t->retired;
            delete t;
            t = older;
        }
        while (m_slabs) {
            SlabHeader* next = m_slabs->next;
            ::operator delete(static_cast<void*>(m_slabs), std::align_val_t(kSlabBytes));
            m_slabs = next;
        }
    }

private:
    // The pool lock held.
    bool AddSlab() noexcept
    {
        SlabTable* t = m_table.load(std::memory_order_relaxed);
        // Grows before the table would be more than half full: with 64 slots the 32nd slab still
        // fits (32 * 2 = 64), the 33rd makes 66 and doubles the table to 128. The grown table is
        // filled before it is published, so a reader never misses an older slab.
        if (!t || (t->used + 1) * 2 > t->mask + 1) {
            SlabTable* grown = new (std::nothrow) SlabTable(t ? (t->mask + 1) * 2 : 64);
            if (!grown || !grown->slots) {
                delete grown;
                return false;
            }
            for (size_t i = 0; t && i <= t->mask; ++i)
                if (const uintptr_t v = t->slots[i].load(std::memory_order_relaxed))
                    Place(*grown, v);
            grown->retired = t;
            m_table.store(grown, std::memory_order_release);
            t = grown;
        }
        void* memory = ::operator new(kSlabBytes, std::align_val_t(kSlabBytes), std::nothrow);
        if (!memory)
            return false;
        auto* header = new (memory) SlabHeader;
        header->next = m_slabs;
        m_slabs = header;
        char* first = static_cast<char*>(memory) + kFirstRecord;
        for (size_t i = kRecordsPerSlab; i-- > 0;) {
            auto* record = new (first + i * sizeof(ZTResourceType)) ZTResourceType;
            record->nextFree = m_free;
            m_free = record;
        }
        // The records exist before anyone can take the slab for one.
        Place(*t, reinterpret_cast<uintptr_t>(memory));
        return true;
    }

    std::mutex m_lock;
    ZTResourceType* m_free = nullptr;
    SlabHeader* m_slabs = nullptr;
    std::atomic<SlabTable*> m_table{nullptr};
};

RecordPool& Pool()
{
    // Records may outlive every other static object. Freed at unload.
    return Platform::Defaults::NeverDestroyed<RecordPool>();
}

} // namespace

ZTResourceType* NewRecordObject() noexcept
{
    return Pool().Take();
}

void FreeRecordObject(ZTResourceType* record) noexcept
{
    if (record)
        Pool().Give(record);
}

bool IsRecordObject(const void* p) noexcept
{
    return p && Pool().Holds(p);
}

} // namespace Internal
} // namespace RM

void ZTResourceType::Reset()
{
    // The count returns to zero by raising what was taken to what was added, so m_added never runs
    // backwards when a record is reused.
    retain.SetLocked(0);
    joined.store(false, std::memory_order_release);
    tag = 0x6E616461; // 'nada'
    owner = nullptr;
    key = ZCResKey();
    data = nullptr;
    size = 0;
    flags = 0;
    base = nullptr;
    funcs = ZSResConvertFuncs{};
    keyHash = 0;
    remove = false;
    packedType = kNotPacked;
}

void ZTResourceType::PackKey()
{
    // Says unpacked until the end, so a key that is too long leaves HasKey with the full
    // comparison. The texts stand without separators: a type of 4 and an ID of 3 characters fill
    // bytes 0 to 3 and 4 to 6, and the lengths mark the borders.
    packedType = kNotPacked;
    const uint32_t t = key.m_type.size(), i = key.m_id.size(), v = key.m_variant.size();
    if (t + i + v > kPackedBytes)
        return;
    std::memcpy(packedKey, key.m_type.c_str(), t);
    std::memcpy(packedKey + t, key.m_id.c_str(), i);
    std::memcpy(packedKey + t + i, key.m_variant.c_str(), v);
    packedID = static_cast<uint8_t>(i);
    packedVariant = static_cast<uint8_t>(v);
    packedType = static_cast<uint8_t>(t);
}

namespace {
inline unsigned char FoldASCII(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}
} // namespace

bool ZTResourceType::HasKey(const ZCResKey& other) const
{
    if (packedType == kNotPacked)
        return ZCResKey::Equal(key, other);
    const uint32_t t = other.m_type.size(), i = other.m_id.size(), v = other.m_variant.size();
    // Lengths first: without them "ab" followed by "c" and "a" followed by "bc" would be the same
    // packed bytes.
    if (t != packedType || i != packedID || v != packedVariant)
        return false;
    // Byte by byte: the texts are short. Types compare without regard to
    // ASCII case.
    const char* type = other.m_type.c_str();
    for (uint32_t k = 0; k < t; ++k)
        if (packedKey[k] != type[k] &&
            FoldASCII(static_cast<unsigned char>(packedKey[k])) != FoldASCII(static_cast<unsigned char>(type[k])))
            return false;
    const char* id = other.m_id.c_str();
    for (uint32_t k = 0; k < i; ++k)
        if (packedKey[t + k] != id[k])
            return false;
    const char* variant = other.m_variant.c_str();
    for (uint32_t k = 0; k < v; ++k)
        if (packedKey[t + i + k] != variant[k])
            return false;
    return true;
}

TOLVA_END_NAMESPACE
