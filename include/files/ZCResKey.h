#pragma once
// Resource keys, the conversion between stored bytes and the objects callers
// use, and the opaque handles of containers and loaded resources.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "foundation/ZCFourCC.h"

#include <cstdint>

TOLVA_BEGIN_NAMESPACE

// An open resource container (owned by the resource manager) and a loaded
// resource; both are used only through the RM functions.
struct ZTResContainerType;
struct ZTResourceType;

// Type, id as decimal text (or a name) and an optional variant. Ordered by
// type without regard to case, then id, then variant byte by byte.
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
