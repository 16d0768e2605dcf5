#include "foundation/ZUStringConversions.h"

#include "foundation/ZTErrName.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

TOLVA_BEGIN_NAMESPACE

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

struct ParsedDigits {
    int status;           // eNoErr, eNotANumber or eNotJustANumber
    bool negative;        // a "-" sign was read
    bool overflow;        // the digits do not fit in 64 bits
    std::uint64_t digits; // their value modulo 2^64
};

// Blanks (tab and space), one sign, then decimal digits to the end of the text.
ParsedDigits ParseDigits(const char* text)
{
    ParsedDigits r{eNotANumber, false, false, 0};
    if (text == nullptr)
        return r;
    const char* p = text;
    while (*p == ' ' || *p == '\t')
        ++p;
    if (*p == '+' || *p == '-')
        r.negative = *p++ == '-';
    if (!IsDigit(*p))
        return r;
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    for (; IsDigit(*p); ++p) {
        const unsigned digit = unsigned(*p - '0');
        if (r.digits > (kMax - digit) / 10)
            r.overflow = true;
        r.digits = r.digits * 10 + digit;
    }
    r.status = *p == '\0' ? eNoErr : eNotJustANumber;
    return r;
}

// The signed 64-bit parse; range is the magnitude limit of the target type.
int ParseSigned(const char* text, long long& value, std::uint64_t positiveMax)
{
    const ParsedDigits r = ParseDigits(text);
    const std::uint64_t wrapped = r.negative ? 0 - r.digits : r.digits;
    value = static_cast<long long>(wrapped);
    if (r.status != eNoErr)
        return r.status;
    const std::uint64_t limit = r.negative ? positiveMax + 1 : positiveMax;
    return (r.overflow || r.digits > limit) ? eOutOfRangeNumber : eNoErr;
}

int ParseUnsigned(const char* text, std::uint64_t& value, std::uint64_t max)
{
    const ParsedDigits r = ParseDigits(text);
    value = r.digits;
    if (r.status != eNoErr)
        return r.status;
    if (r.negative)
        return eNegativeNumber;
    return (r.overflow || r.digits > max) ? eOutOfRangeNumber : eNoErr;
}

template <class T> int ZUAtoiInto(const char* text, T& value)
{
    long long v = 0;
    const int status = ParseSigned(text, v, std::uint64_t(std::numeric_limits<T>::max()));
    value = static_cast<T>(v); // the low bits when out of range
    return status;
}

template <class T> int ZUAtouInto(const char* text, T& value)
{
    std::uint64_t v = 0;
    const int status = ParseUnsigned(text, v, std::uint64_t(std::numeric_limits<T>::max()));
    value = static_cast<T>(v);
    return status;
}

} // namespace

int ZUAtoi(const char* text, long& value)
{
    return ZUAtoiInto(text, value);
}
int ZUAtoi(const char* text, long long& value)
{
    return ZUAtoiInto(text, value);
}
int ZUAtoi(const char* text, int& value)
{
    return ZUAtoiInto(text, value);
}
int ZUAtoi(const char* text, short& value)
{
    return ZUAtoiInto(text, value);
}
int ZUAtoi(const char* text, signed char& value)
{
    return ZUAtoiInto(text, value);
}
int ZUAtou(const char* text, unsigned long& value)
{
    return ZUAtouInto(text, value);
}
int ZUAtou(const char* text, unsigned long long& value)
{
    return ZUAtouInto(text, value);
}
int ZUAtou(const char* text, unsigned int& value)
{
    return ZUAtouInto(text, value);
}
int ZUAtou(const char* text, unsigned short& value)
{
    return ZUAtouInto(text, value);
}
int ZUAtou(const char* text, unsigned char& value)
{
    return ZUAtouInto(text, value);
}

int ZUAtol(const char* text)
{
    if (text == nullptr)
        return 0;
    const char* p = text;
    while (*p == ' ' || *p == '\t')
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    std::uint32_t v = 0; // wraps as 32-bit arithmetic
    for (; IsDigit(*p); ++p)
        v = v * 10 + std::uint32_t(*p - '0');
    return static_cast<int>(negative ? 0 - v : v);
}

double ZUAtof(const char* text)
{
    if (text == nullptr)
        return 0.0;
    constexpr double kMantissaLimit = 72057594037927936.0; // 2^56
    const char* p = text;
    while (*p == ' ')
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';

    double mantissa = 0.0;
    long exponent = 0;
    for (; IsDigit(*p); ++p) {
        if (mantissa < kMantissaLimit)
            mantissa = mantissa * 10.0 + (*p - '0');
        else
            ++exponent;
    }
    if (*p == '.') {
        for (++p; IsDigit(*p); ++p) {
            if (mantissa < kMantissaLimit) {
                mantissa = mantissa * 10.0 + (*p - '0');
                --exponent;
            }
        }
    }
    if (*p == 'e' || *p == 'E') {
        ++p;
        bool negativeExponent = false;
        if (*p == '+' || *p == '-')
            negativeExponent = *p++ == '-';
        long e = 0;
        for (; IsDigit(*p); ++p)
            if (e < 100000) // far beyond any double; keeps the sum bounded
                e = e * 10 + (*p - '0');
        exponent += negativeExponent ? -e : e;
    }

    if (mantissa == 0.0)
        return negative ? -0.0 : 0.0;
    // mantissa * 10^p as (mantissa / or * 5^|p|) * 2^p. The six powers give
    // exact factors below 5^64; larger exponents use further 5^64 steps.
    static const double kPowersOfFive[] = {5.0, 25.0, 625.0, 390625.0, 152587890625.0, 23283064365386962890625.0};
    const long magnitude = exponent < 0 ? -exponent : exponent;
    double factor = 1.0;
    for (int bit = 0; bit < 6; ++bit)
        if (magnitude & (1L << bit))
            factor *= kPowersOfFive[bit];
    for (long rest = magnitude >> 6; rest > 0 && std::isfinite(factor); --rest)
        factor *= kPowersOfFive[5] * kPowersOfFive[5];
    double result = exponent < 0 ? mantissa / factor : mantissa * factor;
    result = std::ldexp(result, int(std::clamp<long>(exponent, -100000, 100000)));
    return negative ? -result : result;
}

namespace {

// Digits least significant first; the callers place them.
int RadixDigits(std::uint64_t value, unsigned radix, char* out)
{
    int n = 0;
    do {
        const unsigned digit = unsigned(value % radix);
        value /= radix;
        out[n++] = char(digit < 10 ? '0' + digit : 'A' + digit - 10);
    } while (value != 0);
    return n;
}

bool RadixOk(unsigned radix)
{
    return radix >= 2 && radix <= 36;
}

std::uint64_t Magnitude(long long value)
{
    return value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
}

} // namespace

std::string& ZUUtoa(std::uint64_t value, std::string& string, unsigned radix)
{
    if (!RadixOk(radix))
        return string;
    char digits[64];
    const int n = RadixDigits(value, radix, digits);
    std::reverse(digits, digits + n);
    return string.append(digits, std::size_t(n));
}

ZCFixedStringBase& ZUUtoa(std::uint64_t value, ZCFixedStringBase& string, unsigned radix)
{
    if (!RadixOk(radix))
        return string;
    // Built whole first, so a capacity cut keeps the most significant digits.
    ZCFixedString<63> digits;
    digits.append_uint(value, radix);
    return string << digits;
}

std::string& ZULtoa(long long value, std::string& string, unsigned radix)
{
    if (value < 0)
        string += '-';
    return ZUUtoa(Magnitude(value), string, radix);
}

ZCFixedStringBase& ZULtoa(long long value, ZCFixedStringBase& string, unsigned radix)
{
    if (value < 0)
        string << '-';
    return ZUUtoa(Magnitude(value), string, radix);
}

void ZUSafeStrcpy(char* destination, const char* source, std::size_t n)
{
    if (destination == nullptr || source == nullptr || n >= 256)
        return;
    const std::size_t count = strnlen(source, n);
    std::memmove(destination, source, count);
    destination[count] = '\0';
}

namespace {

bool IsVowel(char c)
{
    return c != '\0' && std::strchr("AEIOUaeiou", c) != nullptr;
}

bool IsSeparator(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '-';
}

// Removes vowels from the end towards the start of text[from..] until the
// whole name is at most limit characters long.
void DropVowelsFromTheEnd(std::string& name, std::size_t from, std::size_t limit)
{
    for (std::size_t i = name.size(); i > from && name.size() > limit; --i)
        if (IsVowel(name[i - 1]))
            name.erase(i - 1, 1);
}

} // namespace

void FormatShortName(std::size_t maxLength, std::string& name)
{
    const std::size_t m = maxLength;
    if (name.size() <= m)
        return;

    static const char* const kAbbreviations[][2] = {
        {"Microphone", "Mic"}, {"Stomp", "Stmp"}, {"Frequency", "Frq"}, {"SideChain", "SC"}, {"ZudUzor", "OnKb"},
        {"Channel", "Chn"},    {"Group", "Grp"},  {"channel", "chn"},   {"group", "grp"},
    };
    for (const auto& row : kAbbreviations) {
        const std::size_t at = name.find(row[0]);
        if (at != std::string::npos)
            name.replace(at, std::strlen(row[0]), row[1]);
    }
    if (name.size() <= m)
        return;

    // After a removal the scan moves on, skipping the character that moved in.
    for (std::size_t i = 0; i < name.size() && name.size() > m; ++i)
        if (IsSeparator(name[i]))
            name.erase(i, 1);
    if (name.size() <= m)
        return;

    // A leading vowel is kept; the rest is shortened to m - 1 characters.
    if (IsVowel(name[0]))
        DropVowelsFromTheEnd(name, 1, m);
    else
        DropVowelsFromTheEnd(name, 0, m);
    if (name.size() <= m)
        return;

    // The middle cut takes the whole length, also for names of 256 or more.
    // Every step shortens in place: the name never needs new memory.
    const std::size_t h = m / 2;
    const std::size_t tail = (m % 2 == 0) ? h : h + 1;
    name.erase(h, name.size() - tail - h);
}

namespace {

bool IsAsciiAlnum(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

unsigned char StepForward(unsigned char c)
{
    do {
        c = c == 127 ? 32 : static_cast<unsigned char>(c + 1);
    } while (!IsAsciiAlnum(c));
    return c;
}

unsigned char StepBackward(unsigned char c)
{
    switch (c) {
    case '0':
        return 'z';
    case 'A':
        return '9';
    case 'a':
        return 'Z';
    default:
        return static_cast<unsigned char>(c - 1);
    }
}

unsigned char StepCharacter(unsigned char c, int count)
{
    long long steps = count < 0 ? -static_cast<long long>(count) : count;
    // Until the character is a letter or digit each step counts; from there on
    // it moves through the cycle of 62, so whole turns can be skipped.
    while (steps > 0 && !IsAsciiAlnum(c)) {
        c = count > 0 ? StepForward(c) : StepBackward(c);
        --steps;
    }
    for (steps %= 62; steps > 0; --steps)
        c = count > 0 ? StepForward(c) : StepBackward(c);
    return c;
}

} // namespace

ZCFourCC OffsetOSTypeAlphanumerically(ZCFourCC code, int count)
{
    for (int index = 0; index < 4; ++index)
        code = OffsetOSTypeAlphanumerically(code, index, count);
    return code;
}

ZCFourCC OffsetOSTypeAlphanumerically(ZCFourCC code, int index, int count)
{
    if (index < 0 || index > 3)
        return code;
    const int shift = (3 - index) * 8;
    const std::uint32_t value = code.Value();
    const unsigned char c = StepCharacter(static_cast<unsigned char>(value >> shift), count);
    return ZCFourCC((value & ~(0xFFu << shift)) | (std::uint32_t(c) << shift));
}

TOLVA_END_NAMESPACE
