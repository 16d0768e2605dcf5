/*
 * Shares fonts, bitmaps and pens among callers by reference count, so that equal requests get one
 * platform object. A request becomes a 64-bit key, which is looked up in the part for its kind. A
 * hit adds a reference; a miss makes the object and records it under both its key and its handle.
 * Release starts from the handle, and the object is deleted once its last reference goes. Each
 * successful get needs one release of the same kind.
 */
#include "views/ZCGDIObjectCache.h"
#include "platform/PlatformLifetime.h"

#include "foundation/ZUNoThrow.h"

#include <cstring>
#include <mutex>
#include <unordered_map>

TOLVA_BEGIN_NAMESPACE
namespace PluginViewManager {

namespace {
// The length is mixed into the start value. Whole 8-byte blocks come first, then the 0 to 7 bytes
// left: 11 bytes make one block and a tail of 3.
inline uint64_t Murmur(const void* data, std::size_t length, uint64_t seed)
{
    const uint64_t m = 0xc6a4a7935bd1e995ull;
    const int r = 47;
    uint64_t h = seed ^ (uint64_t(length) * m);
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    const std::size_t blocks = length / 8;
    for (std::size_t i = 0; i < blocks; ++i) {
        uint64_t k;
        std::memcpy(&k, bytes + i * 8, 8);
        k *= m;
        k ^= k >> r;
        k *= m;
        h ^= k;
        h *= m;
    }
    const unsigned char* tail = bytes + blocks * 8;
    // Enters at the tail's length and falls through to case 1, so every leftover byte is mixed in
    // before the single multiply; an empty tail skips both.
    switch (length & 7) {
    case 7:
        h ^= uint64_t(tail[6]) << 48;
        [[fallthrough]];
    case 6:
        h ^= uint64_t(tail[5]) << 40;
        [[fallthrough]];
    case 5:
        h ^= uint64_t(tail[4]) << 32;
        [[fallthrough]];
    case 4:
        h ^= uint64_t(tail[3]) << 24;
        [[fallthrough]];
    case 3:
        h ^= uint64_t(tail[2]) << 16;
        [[fallthrough]];
    case 2:
        h ^= uint64_t(tail[1]) << 8;
        [[fallthrough]];
    case 1:
        h ^= uint64_t(tail[0]);
        h *= m;
    }
    h ^= h >> r;
    h *= m;
    h ^= h >> r;
    return h;
}
} // namespace

uint64_t MurmurHash64A(const void* data, std::size_t length, uint64_t seed)
{
    return Murmur(data, length, seed);
}

namespace {
// The flags of the zero bytes of a word; the lowest is exact.
inline uint64_t ZeroBytes(uint64_t word)
{
    // A borrow out of a zero byte can also flag a 0x01 right above it: the bytes 00 01 are both
    // flagged. Nothing below the first zero is, so callers take the lowest flag.
    return (word - 0x0101010101010101ull) & ~word & 0x8080808080808080ull;
}

// True when the name ends within its field and every byte after is zero
// already, as in a record made zero-filled.
inline bool FaceNameIsZeroFilled(const uint64_t (&words)[4])
{
    bool ended = false;
    for (uint64_t word : words) {
        if (ended) {
            if (word != 0)
                return false;
            continue;
        }
        const uint64_t zeros = ZeroBytes(word);
        if (zeros == 0)
            continue;
        // A flag is the top bit of its byte, so with the first character in the lowest byte,
        // "Tahoma" has its first flag at bit 55, and 55 / 8 = 6.
        const int byte = __builtin_ctzll(zeros) / 8;
        // A zero in byte 7 has nothing after it, and its shift would be by 64, which is undefined.
        // For byte 6 the shift is 56 and leaves just byte 7.
        if (byte < 7 && (word >> (8 * byte + 8)) != 0)
            return false;
        ended = true;
    }
    return ended;
}
} // namespace

namespace {

// A stored entry has a count of at least 1: Get inserts it with 1 and Release erases it at 0. So
// References can use 0 for an unknown handle.
struct Entry {
    void* handle = nullptr;
    unsigned count = 0;
};

struct HandleEntry {
    uint64_t key = 0;
    Entry* entry = nullptr;
};

// One part: a key map and a handle map under one recursive lock. Entries
// of an unordered map keep their address, so the handle map points at them.
struct Part {
    mutable std::recursive_mutex lock;
    std::unordered_map<uint64_t, Entry> byKey;
    std::unordered_map<const void*, HandleEntry> byHandle;

    // make runs with the lock held, so two threads that want one key cannot both make the object.
    // A null from make is not stored, and the next request tries again.
    template <class Make> void* Get(uint64_t key, Make&& make)
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        auto it = byKey.find(key);
        if (it != byKey.end()) {
            ++it->second.count;
            return it->second.handle;
        }
        void* handle = make();
        if (handle == nullptr)
            return nullptr;
        auto added = byKey.emplace(key, Entry{handle, 1}).first;
        byHandle.emplace(handle, HandleEntry{key, &added->second});
        return handle;
    }

    // True when the last reference went and the caller deletes the object.
    bool Release(const void* handle)
    {
        if (handle == nullptr)
            return false;
        std::lock_guard<std::recursive_mutex> guard(lock);
        auto it = byHandle.find(handle);
        if (it == byHandle.end())
            return false;
        if (--it->second.entry->count != 0)
            return false;
        // Comes before byHandle.erase, which destroys the key used here. Both records are gone
        // before the caller deletes the object, so a handle value given out again meets no stale
        // record.
        byKey.erase(it->second.key);
        byHandle.erase(it);
        return true;
    }

    std::size_t Count() const
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        return byKey.size();
    }

    unsigned References(const void* handle) const
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        auto it = byHandle.find(handle);
        return it == byHandle.end() ? 0u : it->second.entry->count;
    }

    // Deletes whatever the counts are. The handles are then unknown, so a late Release returns
    // false and its caller does not delete the object again.
    template <class Delete> void DeleteAll(Delete&& remove)
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        for (auto& [key, entry] : byKey)
            remove(entry.handle);
        byKey.clear();
        byHandle.clear();
    }
};

} // namespace

// Separate maps and locks: work on pens does not wait for fonts, and a handle is found only
// through the release method of its own kind.
struct ZCGDIObjectCache::Parts {
    Part fonts;
    Part bitmaps;
    Part pens;
};

ZCGDIObjectCache::ZCGDIObjectCache() : m_Parts(new Parts) {}

ZCGDIObjectCache::~ZCGDIObjectCache()
{
    DeleteAll();
}

ZCGDIObjectCache& ZCGDIObjectCache::Get()
{
    // The maps outlive every static, so that item records freed late in the
    // shut-down still release into them; the objects left are deleted at
    // process end.
    static ZCGDIObjectCache* cache = &Platform::Defaults::NeverDestroyed<ZCGDIObjectCache>();
    static struct Reaper {
        ~Reaper() { cache->DeleteAll(); }
    } reaper;
    return *cache;
}

uint64_t ZCGDIObjectCache::FontKey(const Platform::FontDescription& description)
{
    // The whole record with every byte after the face name's end zero, made a
    // word at a time: the lowest flagged byte of a word is its first zero.
    constexpr std::size_t kFace = offsetof(Platform::FontDescription, faceName);
    static_assert(sizeof(Platform::FontDescription) == kFace + 32, "the face name ends the record");
    uint64_t words[4];
    std::memcpy(words, description.faceName, sizeof words);
    // A name already zero to its end is hashed in place and gives the same key as the rebuilt copy
    // would.
    if (FaceNameIsZeroFilled(words))
        return Murmur(&description, sizeof description, 0);
    unsigned char record[sizeof(Platform::FontDescription)];
    std::memcpy(record, &description, kFace);
    words[3] &= 0x00FFFFFFFFFFFFFFull; // the last byte always ends the name
    bool ended = false;
    for (uint64_t& word : words) {
        if (ended) {
            word = 0;
            continue;
        }
        const uint64_t zeros = ZeroBytes(word);
        if (zeros != 0) {
            const int byte = __builtin_ctzll(zeros) / 8;
            // Keeps the bytes before the zero: byte 2 gives a shift of 48 and the mask 0xFFFF.
            // Byte 0 is handled apart, as a shift by 64 is undefined.
            word &= byte == 0 ? 0 : ~0ull >> (64 - 8 * byte);
            ended = true;
        }
    }
    std::memcpy(record + kFace, words, sizeof words);
    return Murmur(record, sizeof record, 0);
}

uint64_t ZCGDIObjectCache::BitmapKey(const char* nameOrId)
{
    const uintptr_t value = reinterpret_cast<uintptr_t>(nameOrId);
    // Values up to 0xFFFF are ids, not addresses, and must not be read as text; the id itself is
    // the key.
    if (value <= 0xFFFF)
        return value;
    return MurmurHash64A(nameOrId, std::strlen(nameOrId), 0);
}

uint64_t ZCGDIObjectCache::PenKey(int style, int32_t width, uint32_t color)
{
    // Style 1, width 2 and color 0xFF give 0x000000FF00010002. The product is made in 64 bits so
    // that a large style does not overflow int.
    return uint64_t(color) << 32 | uint32_t(int64_t(style) * 65536 + width);
}

Platform::FontObject* ZCGDIObjectCache::GetFont(const Platform::FontDescription& description)
{
    const uint64_t key = FontKey(description);
    return Detail::NoThrow<Platform::FontObject*>(nullptr, [&] {
        return static_cast<Platform::FontObject*>(
            m_Parts->fonts.Get(key, [&] { return Platform::CreateFontFromDescription(description); }));
    });
}

void ZCGDIObjectCache::ReleaseFont(Platform::FontObject* font)
{
    // The deletion runs here, after the part's lock is let go. A null or unknown font is ignored.
    if (m_Parts->fonts.Release(font))
        Platform::DeleteFontObject(font);
}

Platform::BitmapHandle ZCGDIObjectCache::GetBitmap(const char* nameOrId)
{
    const uintptr_t value = reinterpret_cast<uintptr_t>(nameOrId);
    // BitmapKey would take null for id 0.
    if (value == 0)
        return nullptr;
    const uint64_t key = BitmapKey(nameOrId);
    return Detail::NoThrow<Platform::BitmapHandle>(nullptr, [&] {
        return static_cast<Platform::BitmapHandle>(m_Parts->bitmaps.Get(key, [&]() -> void* {
            // The system's bitmaps are known by id only.
            return value <= 0xFFFF ? Platform::LoadSystemBitmap(int(value)) : nullptr;
        }));
    });
}

void ZCGDIObjectCache::ReleaseBitmap(Platform::BitmapHandle bitmap)
{
    if (m_Parts->bitmaps.Release(bitmap))
        Platform::DeleteBitmapObject(bitmap);
}

Platform::PenHandle ZCGDIObjectCache::GetPen(int style, int32_t width, uint32_t color)
{
    const uint64_t key = PenKey(style, width, color);
    return Detail::NoThrow<Platform::PenHandle>(nullptr, [&] {
        return static_cast<Platform::PenHandle>(
            m_Parts->pens.Get(key, [&] { return Platform::CreatePenObject(style, width, color); }));
    });
}

void ZCGDIObjectCache::ReleasePen(Platform::PenHandle pen)
{
    if (m_Parts->pens.Release(pen))
        Platform::DeletePenObject(pen);
}

std::size_t ZCGDIObjectCache::FontCount() const
{
    return m_Parts->fonts.Count();
}

std::size_t ZCGDIObjectCache::BitmapCount() const
{
    return m_Parts->bitmaps.Count();
}

std::size_t ZCGDIObjectCache::PenCount() const
{
    return m_Parts->pens.Count();
}

unsigned ZCGDIObjectCache::References(const void* handle) const
{
    if (unsigned n = m_Parts->fonts.References(handle))
        return n;
    if (unsigned n = m_Parts->bitmaps.References(handle))
        return n;
    return m_Parts->pens.References(handle);
}

void ZCGDIObjectCache::DeleteAll()
{
    m_Parts->fonts.DeleteAll([](void* h) { Platform::DeleteFontObject(static_cast<Platform::FontObject*>(h)); });
    m_Parts->bitmaps.DeleteAll([](void* h) { Platform::DeleteBitmapObject(static_cast<Platform::BitmapHandle>(h)); });
    m_Parts->pens.DeleteAll([](void* h) { Platform::DeletePenObject(static_cast<Platform::PenHandle>(h)); });
}

// The cache stays usable and later gets make their objects anew, but handles got before this call
// must no longer be used for drawing.
void DisposeGDIObjectCache()
{
    ZCGDIObjectCache::Get().DeleteAll();
}

} // namespace PluginViewManager
TOLVA_END_NAMESPACE
