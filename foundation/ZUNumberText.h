#pragma once
// Locale-free number texts used by the fixed strings and the parsers: the
// output equals the C library's "%.*f" and "%.*g" under the "C" locale.
#include "foundation/TolvaNamespace.h"

#include <cstddef>

TOLVA_BEGIN_NAMESPACE

// Scratch size of one number text; callers keep at most 31 characters.
constexpr std::size_t kNumberTextScratch = 64;

// "%.*f": writes at most capacity - 1 characters (the start of the text) and a
// NUL; answers the number written. A negative precision means 6, as printf.
std::size_t FormatDoubleFixed(char* out, std::size_t capacity, double value, int precision);
// "%.*g" with the given number of significant digits.
std::size_t FormatDoubleGeneral(char* out, std::size_t capacity, double value, int digits);

// strtod and strtof under the "C" locale, whatever the process locale is.
double ParseDoubleLocaleFree(const char* text, char** end = nullptr);
float ParseFloatLocaleFree(const char* text, char** end = nullptr);

TOLVA_END_NAMESPACE
