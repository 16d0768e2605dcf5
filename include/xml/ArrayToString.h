#pragma once
// Number lists as text: arrays joined with a separator (and optionally a line
// feed after every n values), and a free-form integer list reader.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"

#include <string>
#include <vector>

TOLVA_BEGIN_NAMESPACE

// The appending functions leave the string as it was when memory runs out.

// Appends the strings with the separator between two of them.
TOLVA_API void JoinStrings(const std::vector<ZCFixedString<31>>& strings, const char* separator, std::string& out);
// As JoinStrings, but a line feed instead of the separator after every n
// strings; no line feed ends the appended text.
TOLVA_API void JoinStringsWithLineBreaks(const std::vector<ZCFixedString<31>>& strings, const char* separator,
                                         std::string& out, unsigned n);

// Each value with "%.20g"; perLine 0 joins on one line.
template <typename T>
TOLVA_API void FloatArrayToString(const T* values, unsigned count, const char* separator, std::string& out,
                                  unsigned perLine);
template <typename T>
TOLVA_API void FloatVectorToString(const std::vector<T>& values, const char* separator, std::string& out,
                                   unsigned perLine);
// Each value in decimal, "-" before negatives.
template <typename T>
TOLVA_API void IntArrayToString(const T* values, unsigned count, const char* separator, std::string& out,
                                unsigned perLine);
template <typename T>
TOLVA_API void IntVectorToString(const std::vector<T>& values, const char* separator, std::string& out,
                                 unsigned perLine);

// Reads one integer of a free-form list: characters other than digits and
// signs separate values. Answers 0, -12 when no digit was read, or -19 when
// the value does not fit T (its low bits are stored). next is where reading
// stopped, always behind the start.
template <typename T> TOLVA_API int str_to_int(const char* text, const char*& next, T& value);
// Appends every value read; -4003 for a null text, -19 when a value did not
// fit (that value is left out), -4001 when memory ran out (nothing appended),
// else 0.
template <typename T> TOLVA_API int StringToIntVector(const char* text, std::vector<T>& out);

TOLVA_END_NAMESPACE
