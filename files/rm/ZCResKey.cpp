#include "files/ZCResKey.h"

#include "files/rm/RMInternal.h"
#include "foundation/ZCStMemObj.h"
#include "foundation/ZTErrName.h"

#include <cstring>

TOLVA_BEGIN_NAMESPACE

namespace {

bool Fits(const char* text)
{
    return !text || strnlen(text, 32) < 32;
}

// ASCII only, whatever locale the host set: the hash folds the same way.
inline unsigned char Fold(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

int CompareFolded(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        const unsigned char x = Fold(static_cast<unsigned char>(*a)), y = Fold(static_cast<unsigned char>(*b));
        if (x != y || x == 0)
            return int(x) - int(y);
    }
}

constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;

// Bytes 'A' to 'Z' of a word get bit 0x20, all at once.
inline uint64_t FoldWord(uint64_t w)
{
    const uint64_t low = w & 0x7F7F7F7F7F7F7F7Full;
    const uint64_t upper = (low + 0x3F3F3F3F3F3F3F3Full) & ~(low + 0x2525252525252525ull) & ~w & 0x8080808080808080ull;
    return w | (upper >> 2);
}

// Bytes 1 to 8 of p as the low bytes of a word, read in at most two loads
// that may overlap (and never past the bytes).
inline uint64_t Load(const char* p, uint32_t m)
{
    if (m >= 4) {
        uint32_t low, high;
        std::memcpy(&low, p, 4);
        std::memcpy(&high, p + m - 4, 4);
        return low | (uint64_t(high) << (8 * (m - 4)));
    }
    const unsigned char* u = reinterpret_cast<const unsigned char*>(p);
    return u[0] | (uint64_t(u[m / 2]) << (8 * (m / 2))) | (uint64_t(u[m - 1]) << (8 * (m - 1)));
}

// Whether a byte of w that the mask keeps is 0.
inline bool HasZeroByte(uint64_t w, uint64_t kept)
{
    const uint64_t x = w | ~kept;
    return ((x - 0x0101010101010101ull) & ~x & 0x8080808080808080ull) != 0;
}

// The text's bytes in words of 8, the last one padded with zeros; tells
// whether a NUL lies inside the text.
template <bool fold> inline uint64_t Mix(uint64_t h, const ZCFixedStringBase& text, bool& nul)
{
    const char* p = text.c_str();
    const uint32_t n = text.size();
    h = (h ^ n) * kMultiplier;
    for (uint32_t i = 0; i < n; i += 8) {
        const uint32_t m = n - i < 8 ? n - i : 8;
        uint64_t w = Load(p + i, m);
        nul |= HasZeroByte(w, m == 8 ? ~uint64_t(0) : (uint64_t(1) << (8 * m)) - 1);
        if constexpr (fold)
            w = FoldWord(w);
        h = (h ^ w) * kMultiplier;
        h ^= h >> 29;
    }
    return h;
}

inline bool SameBytes(const char* a, const char* b, uint32_t n)
{
    for (uint32_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

} // namespace

ZCResKey::ZCResKey() : m_type("????") {}

ZCResKey::ZCResKey(const char* type, int16_t id) : m_type(type), m_whole(Fits(type))
{
    m_id << static_cast<int>(id);
}

ZCResKey::ZCResKey(const char* type, const char* id) : m_type(type), m_id(id), m_whole(Fits(type) && Fits(id)) {}

ZCResKey::ZCResKey(const char* type, const char* id, const char* variant)
    : m_type(type), m_id(id), m_variant(variant), m_whole(Fits(type) && Fits(id) && Fits(variant))
{
}

int ZCResKey::Compare(const ZCResKey& a, const ZCResKey& b)
{
    int c = CompareFolded(a.m_type.c_str(), b.m_type.c_str());
    if (c == 0)
        c = std::strcmp(a.m_id.c_str(), b.m_id.c_str());
    if (c == 0)
        c = std::strcmp(a.m_variant.c_str(), b.m_variant.c_str());
    return c;
}

bool ZCResKey::Equal(const ZCResKey& a, const ZCResKey& b)
{
    const uint32_t n = a.m_type.size();
    if (n != b.m_type.size() || a.m_id.size() != b.m_id.size() || a.m_variant.size() != b.m_variant.size())
        return false;
    const char *x = a.m_type.c_str(), *y = b.m_type.c_str();
    for (uint32_t i = 0; i < n; ++i)
        if (x[i] != y[i] && Fold(static_cast<unsigned char>(x[i])) != Fold(static_cast<unsigned char>(y[i])))
            return false;
    return SameBytes(a.m_id.c_str(), b.m_id.c_str(), a.m_id.size()) &&
           SameBytes(a.m_variant.c_str(), b.m_variant.c_str(), a.m_variant.size());
}

size_t ZCResKey::Hash(const ZCResKey& key)
{
    size_t hash = 0;
    RM::Internal::HashKey(key, hash);
    return hash;
}

namespace RM {
namespace Internal {

bool HashKey(const ZCResKey& key, size_t& hash)
{
    bool nul = false;
    const uint64_t h = Mix<false>(Mix<false>(Mix<true>(0, key.m_type, nul), key.m_id, nul), key.m_variant, nul);
    hash = static_cast<size_t>(h);
    return !nul;
}

} // namespace Internal
} // namespace RM

namespace RM {
namespace {

int PassFromRaw(const void* raw, unsigned rawSize, void** object, unsigned* objectSize, void*)
{
    *object = const_cast<void*>(raw);
    *objectSize = rawSize;
    return eNoErr;
}

int PassToRaw(const void* object, unsigned objectSize, void** raw, unsigned* rawSize, void*)
{
    *raw = const_cast<void*>(object);
    *rawSize = objectSize;
    return eNoErr;
}

int FreeBlock(void* object, void*)
{
    ZTPtr p = static_cast<ZTPtr>(object);
    Utils::DisposeZTPtr(p);
    return eNoErr;
}

const ZSResConvertFuncs kDefault = {&PassFromRaw, &PassToRaw, &FreeBlock, nullptr, ZCFourCC("dflt").Value()};

} // namespace

const ZSResConvertFuncs& DefaultConvertFuncs()
{
    return kDefault;
}

} // namespace RM
TOLVA_END_NAMESPACE
