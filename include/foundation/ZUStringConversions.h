#pragma once
// The library's own conversions between numbers and text: strict decimal
// parsers that say why a text is no number, lenient ones that answer a value
// only, radix output, a bounded copy, display-name shortening and the stepping
// of four-character codes through the letters and digits.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "foundation/ZCFourCC.h"

#include <cstddef>
#include <cstdint>
#include <string>

TOLVA_BEGIN_NAMESPACE

// Strict parsers: 0, eNotANumber (-12), eNotJustANumber (-13),
// eNegativeNumber (-14, unsigned only) or eOutOfRangeNumber (-19). Leading
// tabs and spaces are skipped, one sign is allowed with no blank after it.
// A value is stored whatever the status (the low bits when out of range).
TOLVA_API int ZUAtoi(const char* text, long& value);
TOLVA_API int ZUAtoi(const char* text, long long& value);
TOLVA_API int ZUAtoi(const char* text, int& value);
TOLVA_API int ZUAtoi(const char* text, short& value);
TOLVA_API int ZUAtoi(const char* text, signed char& value);
TOLVA_API int ZUAtou(const char* text, unsigned long& value);
TOLVA_API int ZUAtou(const char* text, unsigned long long& value);
TOLVA_API int ZUAtou(const char* text, unsigned int& value);
TOLVA_API int ZUAtou(const char* text, unsigned short& value);
TOLVA_API int ZUAtou(const char* text, unsigned char& value);

// Lenient: the leading number, anything after it ignored; no digits give 0.
TOLVA_API int ZUAtol(const char* text);
TOLVA_API double ZUAtof(const char* text);

// Append the value in radix 2..36 (digits above 9 are "A".."Z"); another radix
// leaves the string unchanged. A fixed string keeps the most significant digits.
TOLVA_API std::string& ZUUtoa(std::uint64_t value, std::string& string, unsigned radix = 10);
TOLVA_API ZCFixedStringBase& ZUUtoa(std::uint64_t value, ZCFixedStringBase& string, unsigned radix = 10);
// "-" for a negative value (also when the radix is refused), then the magnitude.
TOLVA_API std::string& ZULtoa(long long value, std::string& string, unsigned radix = 10);
TOLVA_API ZCFixedStringBase& ZULtoa(long long value, ZCFixedStringBase& string, unsigned radix = 10);

// Copies at most n characters and a NUL (destination holds n + 1 bytes);
// does nothing for null pointers or n of 256 or more.
TOLVA_API void ZUSafeStrcpy(char* destination, const char* source, std::size_t n);

// Shortens a display name in place to at most maxLength characters:
// abbreviations, then separators, then vowels, then a middle cut.
TOLVA_API void FormatShortName(std::size_t maxLength, std::string& name);

// Steps characters through the cycle 0-9, A-Z, a-z: every character of the
// code, or only the one at index 0..3 (0 is the most significant byte).
TOLVA_API ZCFourCC OffsetOSTypeAlphanumerically(ZCFourCC code, int count);
TOLVA_API ZCFourCC OffsetOSTypeAlphanumerically(ZCFourCC code, int index, int count);

TOLVA_END_NAMESPACE
