#pragma once
// A 16-byte identifier, written as Base64 text.
#include <cstdint>
#include <string>

#include "foundation/TolvaNamespace.h"

TOLVA_BEGIN_NAMESPACE

class TOLVA_API ZC16BytesID {
public:
    ZC16BytesID() = default;
    explicit ZC16BytesID(const void* bytes);
    ZC16BytesID(const ZC16BytesID&) = default;
    ZC16BytesID& operator=(const ZC16BytesID&) = default;

    bool operator==(const ZC16BytesID& other) const;
    bool operator!=(const ZC16BytesID& other) const { return !(*this == other); }
    // Lexicographic over the unsigned bytes.
    bool operator<(const ZC16BytesID& other) const;

    bool IsDefault() const;
    void clear();
    const uint8_t* getRawID() const { return m_bytes; }

    // Base64 text with the coder's line break after the first four characters.
    std::string Encode() const;
    // Clears, then keeps at most the first 16 decoded bytes.
    void Decode(const std::string& text);
    void Decode(const char* text);

private:
    uint8_t m_bytes[16] = {};
};
static_assert(sizeof(ZC16BytesID) == 16, "exactly the 16 raw bytes");

TOLVA_END_NAMESPACE
