#include "foundation/ZUNumberText.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <locale.h>

TOLVA_BEGIN_NAMESPACE

namespace {

// Every finite double's fixed text fits: 309 integer digits, sign, point and
// the fraction digits; past 1074 decimals the exact expansion only adds zeros.
constexpr int kMaxFixedPrecision = 1100;
constexpr std::size_t kLargeScratch = 320 + kMaxFixedPrecision;

std::size_t CopyStart(char* out, std::size_t capacity, const char* text, std::size_t n)
{
    if (capacity == 0)
        return 0;
    const std::size_t count = std::min(n, capacity - 1);
    std::memcpy(out, text, count);
    out[count] = '\0';
    return count;
}

template <class Format> std::size_t FormatInto(char* out, std::size_t capacity, Format format)
{
    char small[kNumberTextScratch];
    auto result = format(small, small + sizeof small);
    if (result.ec == std::errc())
        return CopyStart(out, capacity, small, std::size_t(result.ptr - small));
    char large[kLargeScratch];
    result = format(large, large + sizeof large);
    if (result.ec == std::errc())
        return CopyStart(out, capacity, large, std::size_t(result.ptr - large));
    return CopyStart(out, capacity, "", 0);
}

locale_t CLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

} // namespace

namespace {

std::size_t FormatDouble(char* out, std::size_t capacity, double value, int precision, std::chars_format format)
{
    if (precision < 0)
        precision = 6;
    precision = std::min(precision, kMaxFixedPrecision);
    return FormatInto(out, capacity,
                      [&](char* first, char* last) { return std::to_chars(first, last, value, format, precision); });
}

} // namespace

std::size_t FormatDoubleFixed(char* out, std::size_t capacity, double value, int precision)
{
    return FormatDouble(out, capacity, value, precision, std::chars_format::fixed);
}

std::size_t FormatDoubleGeneral(char* out, std::size_t capacity, double value, int digits)
{
    return FormatDouble(out, capacity, value, digits, std::chars_format::general);
}

namespace {

template <class T, class Parse, class Fallback>
T ParseInCLocale(const char* text, char** end, Parse parse, Fallback fallback)
{
    if (text == nullptr) {
        if (end)
            *end = nullptr;
        return T(0);
    }
    const locale_t c = CLocale();
    return c ? parse(text, end, c) : fallback(text, end);
}

} // namespace

double ParseDoubleLocaleFree(const char* text, char** end)
{
    return ParseInCLocale<double>(text, end, strtod_l, [](const char* t, char** e) { return std::strtod(t, e); });
}

float ParseFloatLocaleFree(const char* text, char** end)
{
    return ParseInCLocale<float>(text, end, strtof_l, [](const char* t, char** e) { return std::strtof(t, e); });
}

TOLVA_END_NAMESPACE
