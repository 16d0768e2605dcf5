#pragma once
// A four-character code held in one 32-bit integer, the first character in the
// most significant byte. 0x3F3F3F3F ("????") stands for no code or any code.
#include "foundation/TolvaNamespace.h"

#include <cstdint>
#include <type_traits>

TOLVA_BEGIN_NAMESPACE

template <std::uint32_t N> class ZCFixedString;

class TOLVA_API ZCFourCC {
public:
    static constexpr std::uint32_t kAnyCode = 0x3F3F3F3F; // "????"

    constexpr ZCFourCC() : mCode(kAnyCode) {}
    // Any integer: its low 32 bits are the code.
    template <class I, std::enable_if_t<std::is_integral_v<I>, int> = 0>
    constexpr ZCFourCC(I code) : mCode(static_cast<std::uint32_t>(code))
    {
    }
    // Exactly four characters give their bytes, the first most significant;
    // any other length (or null) gives "????".
    constexpr ZCFourCC(const char* text) : mCode(FromText(text)) {}

    constexpr std::uint32_t Value() const { return mCode; }
    constexpr operator std::uint32_t() const { return mCode; }

    // The four bytes from the most significant down as a C string, so a zero
    // byte ends the text early.
    ZCFixedString<4> Text() const;

    static constexpr std::uint32_t FromText(const char* text)
    {
        if (text == nullptr)
            return kAnyCode;
        std::uint32_t length = 0;
        while (length < 5 && text[length] != '\0')
            ++length;
        if (length != 4)
            return kAnyCode;
        return (std::uint32_t(static_cast<unsigned char>(text[0])) << 24) |
               (std::uint32_t(static_cast<unsigned char>(text[1])) << 16) |
               (std::uint32_t(static_cast<unsigned char>(text[2])) << 8) |
               std::uint32_t(static_cast<unsigned char>(text[3]));
    }

private:
    std::uint32_t mCode;
};

static_assert(sizeof(ZCFourCC) == 4, "a four-character code is one 32-bit word");

TOLVA_END_NAMESPACE

#include "foundation/ZCFixedString.h"
