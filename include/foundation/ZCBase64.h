#pragma once
// Base64 text of binary data. Encoded text holds a line break after its first four characters
// and then after every further 76; decoding drops every byte outside the alphabet and "=".
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/TolvaNamespace.h"

TOLVA_BEGIN_NAMESPACE

namespace Utils {
class ZCStMemObj;
}

class TOLVA_API ZCBase64 {
public:
    // Append to the text; it is not cleared first.
    static void Encode(const void* bytes, size_t n, std::string& text);
    static void Encode(const std::vector<uint8_t>& bytes, std::string& text);
    // Append to the vector. A short final group yields only the bytes it carries.
    static void Decode(const char* text, size_t n, std::vector<uint8_t>& bytes);
    static void Decode(const std::string& text, std::vector<uint8_t>& bytes);

    // Replace the block's bytes by their Base64 text without line breaks, and back.
    static int EncodeInPlace(Utils::ZCStMemObj& block);
    static int DecodeInPlace(Utils::ZCStMemObj& block);

    // 4 * ceil(n / 3): the text length without line breaks.
    static size_t size_for_encoding(size_t n) { return (n + 2) / 3 * 4; }

private:
    static char Encode(uint8_t value);
    static uint8_t Decode(char c);
    static bool IsBase64(char c);
    static void EncodeGroup(const uint8_t* in, size_t n, char* out);
    static size_t DecodeGroup(const char* in, size_t n, uint8_t* out);
};

TOLVA_END_NAMESPACE
