#pragma once
// Resource keys, the conversion between stored bytes and the objects callers
// use, and the opaque handles of containers and loaded resources.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "foundation/ZCFourCC.h"

#include <cstddef>
#include <cstdint>

TOLVA_BEGIN_NAMESPACE

// An open resource container (owned by the resource manager) and a loaded
// resource; both are used only through the RM functions.
struct ZTResContainerType;
struct ZTResourceType;

// Type, id as decimal text (or a name) and an optional variant. Ordered by
// type without regard to ASCII case, then id, then variant byte by byte.
class TOLVA_API ZCResKey {
public:
    ZCResKey();
    ZCResKey(const char* type, int16_t id);
    // Keeps ZCResKey(type, 0) from meaning a null id text.
    ZCResKey(const char* type, int id) : ZCResKey(type, static_cast<int16_t>(id)) {}
    ZCResKey(const char* type, const char* id);
    ZCResKey(const char* type, const char* id, const char* variant);

    ZCFixedString<31> m_type;
    ZCFixedString<31> m_id;
    ZCFixedString<31> m_variant;

    bool operator<(const ZCResKey& other) const { return Compare(*this, other) < 0; }
    bool operator==(const ZCResKey& other) const { return Compare(*this, other) == 0; }
    bool operator!=(const ZCResKey& other) const { return Compare(*this, other) != 0; }
    static int Compare(const ZCResKey& a, const ZCResKey& b);
    // For keys whose texts hold no NUL (the only ones the manager takes):
    // Equal is Compare == 0, and equal keys hash alike.
    static bool Equal(const ZCResKey& a, const ZCResKey& b);
    static size_t Hash(const ZCResKey& key);

    // False when a text given to a constructor was longer than its 31 bytes:
    // the cut key would name another resource, so the manager refuses it.
    bool IsWhole() const { return m_whole; }

private:
    bool m_whole = true;
};

// Hashing and equality of a container's loaded set, which is keyed by the
// address of each record's key and looked up by keys. A probe carries a hash
// computed before the set's lock is taken.
struct ZCResKeyProbe {
    const ZCResKey& key;
    size_t hash;
};

struct ZCResKeyHash {
    using is_transparent = void;
    size_t operator()(const ZCResKey& key) const { return ZCResKey::Hash(key); }
    size_t operator()(const ZCResKey* key) const { return ZCResKey::Hash(*key); }
    size_t operator()(const ZCResKeyProbe& probe) const { return probe.hash; }
};

struct ZCResKeyEqual {
    using is_transparent = void;
    template <class A, class B> bool operator()(const A& a, const B& b) const
    {
        return ZCResKey::Equal(Key(a), Key(b));
    }

private:
    static const ZCResKey& Key(const ZCResKey& key) { return key; }
    static const ZCResKey& Key(const ZCResKey* key) { return *key; }
    static const ZCResKey& Key(const ZCResKeyProbe& probe) { return probe.key; }
};

// Conversion of a resource between its stored bytes and the caller's object.
struct ZSResConvertFuncs {
    int (*fromRaw)(const void* raw, unsigned rawSize, void** object, unsigned* objectSize, void* context);
    int (*toRaw)(const void* object, unsigned objectSize, void** raw, unsigned* rawSize, void* context);
    int (*dispose)(void* object, void* context);
    void* context;
    uint32_t tag;
};

namespace RM {
// Bytes passed through unchanged, freed with the library heap; tag 'dflt'.
TOLVA_API const ZSResConvertFuncs& DefaultConvertFuncs();
} // namespace RM

TOLVA_END_NAMESPACE
