/*
 * Writes arrays of numbers and short strings as separated text and reads integers back from such
 * text. The vector forms call the array forms, which format each value in ValuesToString and pass
 * the texts to Join. Writers append to the caller's string and restore its old length if memory
 * runs out. StringToIntVector reads by calling str_to_int repeatedly, each call starting where the
 * last one stopped.
 */
#include "xml/ArrayToString.h"

#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "xml/XMLNumberText.h"

#include <cstdint>
#include <limits>
#include <type_traits>

TOLVA_BEGIN_NAMESPACE

namespace {

// Runs an appending body; when it fails for memory the text is as it was.
template <typename Body> void AppendAllOrNothing(std::string& out, Body&& body) noexcept
{
    // Restoring the length is enough because the bodies only append. Shrinking a string needs no
    // memory, so the repair cannot fail in turn.
    const std::size_t kept = out.size();
    if (Detail::NoThrowCode([&] {
            body();
            return eNoErr;
        }) != eNoErr)
        out.resize(kept);
}

} // namespace

void JoinStrings(const std::vector<ZCFixedString<31>>& strings, const char* separator, std::string& out)
{
    AppendAllOrNothing(out, [&] {
        const char* sep = separator == nullptr ? "" : separator;
        for (std::size_t i = 0; i < strings.size(); ++i) {
            if (i != 0)
                out.append(sep);
            out.append(strings[i].c_str(), strings[i].size());
        }
    });
}

// A line break takes the separator's place after every n strings: "a", "b", "c" with "," and n of
// 2 give "a,b", a break, then "c". Nothing follows the last string, even when it fills its line.
void JoinStringsWithLineBreaks(const std::vector<ZCFixedString<31>>& strings, const char* separator, std::string& out,
                               unsigned n)
{
    // Zero would divide by zero in the remainder below; it is taken as one string per line.
    if (n == 0)
        n = 1;
    AppendAllOrNothing(out, [&] {
        const char* sep = separator == nullptr ? "" : separator;
        for (std::size_t i = 0; i < strings.size(); ++i) {
            out.append(strings[i].c_str(), strings[i].size());
            if (i + 1 == strings.size())
                break;
            if ((i + 1) % n == 0)
                out.push_back('\n');
            else
                out.append(sep);
        }
    });
}

namespace {

void Join(const std::vector<ZCFixedString<31>>& strings, const char* separator, std::string& out, unsigned perLine)
{
    // Here zero means no line breaks at all, so it must not reach JoinStringsWithLineBreaks, which
    // would put each string on its own line.
    if (perLine == 0)
        JoinStrings(strings, separator, out);
    else
        JoinStringsWithLineBreaks(strings, separator, out, perLine);
}

// Formats every value into a short text, then joins the texts.
template <typename T, typename Format>
void ValuesToString(const T* values, unsigned count, const char* separator, std::string& out, unsigned perLine,
                    Format format)
{
    // A null array counts as empty and appends nothing, whatever count says.
    if (values == nullptr)
        count = 0;
    AppendAllOrNothing(out, [&] {
        std::vector<ZCFixedString<31>> texts;
        texts.reserve(count);
        for (unsigned i = 0; i < count; ++i) {
            XML::detail::NumberText t = format(values[i]);
            texts.emplace_back(t.data(), static_cast<std::uint32_t>(t.size()));
        }
        Join(texts, separator, out, perLine);
    });
}

} // namespace

template <typename T>
void FloatArrayToString(const T* values, unsigned count, const char* separator, std::string& out, unsigned perLine)
{
    ValuesToString(values, count, separator, out, perLine,
                   [](T v) { return XML::detail::General20(static_cast<double>(v)); });
}

template <typename T>
void FloatVectorToString(const std::vector<T>& values, const char* separator, std::string& out, unsigned perLine)
{
    // An empty vector may give a null pointer here; with a count of 0 that is harmless.
    FloatArrayToString(values.data(), static_cast<unsigned>(values.size()), separator, out, perLine);
}

template <typename T>
void IntArrayToString(const T* values, unsigned count, const char* separator, std::string& out, unsigned perLine)
{
    using Wide = std::conditional_t<std::is_unsigned_v<T>, unsigned long long, long long>;
    // Widening by signedness keeps large unsigned values from turning negative, and makes a signed
    // char of 65 print as "65" and not as a letter.
    ValuesToString(values, count, separator, out, perLine,
                   [](T v) { return XML::detail::Decimal(static_cast<Wide>(v)); });
}

template <typename T>
void IntVectorToString(const std::vector<T>& values, const char* separator, std::string& out, unsigned perLine)
{
    IntArrayToString(values.data(), static_cast<unsigned>(values.size()), separator, out, perLine);
}

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool IsSeparator(char c)
{
    // Anything but digits, signs and the end counts, letters and dots included, so "1.5" reads as
    // 1 and then 5. The end is left out so that the skipping loops stop there.
    return c != '\0' && !IsDigit(c) && c != '-' && c != '+';
}

} // namespace

// Reads one number and the separators on both sides of it: for "12, -7" value is 12 and next
// points at "-7". Without digits value is 0 and the answer eNotANumber. Out of range, value holds
// the low bits: "300" read as unsigned char leaves 44.
template <typename T> int str_to_int(const char* text, const char*& next, T& value)
{
    using U = std::make_unsigned_t<T>;
    value = 0;
    const char* p = text;
    if (p == nullptr) {
        next = p;
        return eNotANumber;
    }
    while (IsSeparator(*p))
        ++p;
    bool negative = false;
    // Each minus flips the sign, so "--5" is 5 and "+-5" is -5.
    while (*p == '-' || *p == '+') {
        if (*p == '-')
            negative = !negative;
        ++p;
    }
    std::uint64_t magnitude = 0;
    bool overflow = false;
    unsigned digits = 0;
    for (; IsDigit(*p); ++p, ++digits) {
        unsigned d = unsigned(*p - '0');
        // Tested before multiplying, as the product would wrap unnoticed. The loop still runs on
        // after an overflow, so that next ends up behind the whole number.
        if (magnitude > (std::numeric_limits<std::uint64_t>::max() - d) / 10)
            overflow = true;
        magnitude = magnitude * 10 + d;
    }
    while (IsSeparator(*p))
        ++p;
    next = p;
    if (digits == 0)
        return eNotANumber;
    // A negative signed number may be one larger in size: for signed char "-128" fits, while "128"
    // exceeds 127.
    std::uint64_t limit = std::numeric_limits<T>::max();
    if constexpr (std::is_signed_v<T>)
        if (negative)
            limit += 1;
    U bits = static_cast<U>(magnitude);
    // Negated as unsigned, where wrapping is defined: for signed char 128 stays 0x80, which
    // becomes -128.
    if (negative)
        bits = static_cast<U>(U(0) - bits);
    value = static_cast<T>(bits);
    if (overflow || magnitude > limit)
        return eOutOfRangeNumber;
    return eNoErr;
}

// Appends to what out already holds. Numbers out of range are left out but remembered: "1 300 2"
// read as unsigned char adds 1 and 2 and answers eOutOfRangeNumber. Stretches without digits are
// passed over, so "abc" adds nothing and answers eNoErr.
template <typename T> int StringToIntVector(const char* text, std::vector<T>& out)
{
    if (text == nullptr)
        return eMemNullPointer;
    const std::size_t kept = out.size();
    const int status = Detail::NoThrowCode([&] {
        int result = eNoErr;
        const char* p = text;
        while (*p != '\0') {
            T value = 0;
            const char* next = p;
            int status = str_to_int(p, next, value);
            if (status == eNoErr)
                out.push_back(value);
            else if (status == eOutOfRangeNumber)
                result = eOutOfRangeNumber;
            if (next == p) // cannot happen: every call reads at least one character
                break;
            p = next;
        }
        return result;
    });
    // Only a lack of memory takes the added values back; after eOutOfRangeNumber the good ones
    // stay.
    if (status == eMemNewFailed)
        out.resize(kept);
    return status;
}

// The templates' bodies are in this source file, so other files can link only to the types listed
// here. A new element type needs its own line.
#define TOLVA_FLOAT_LIST(T)                                                                                            \
    template TOLVA_API void FloatArrayToString<T>(const T*, unsigned, const char*, std::string&, unsigned);            \
    template TOLVA_API void FloatVectorToString<T>(const std::vector<T>&, const char*, std::string&, unsigned);
TOLVA_FLOAT_LIST(float)
TOLVA_FLOAT_LIST(double)

#define TOLVA_INT_LIST(T)                                                                                              \
    template TOLVA_API void IntArrayToString<T>(const T*, unsigned, const char*, std::string&, unsigned);              \
    template TOLVA_API void IntVectorToString<T>(const std::vector<T>&, const char*, std::string&, unsigned);
TOLVA_INT_LIST(signed char)
TOLVA_INT_LIST(unsigned char)
TOLVA_INT_LIST(short)
TOLVA_INT_LIST(unsigned short)
TOLVA_INT_LIST(int)
TOLVA_INT_LIST(unsigned int)
TOLVA_INT_LIST(long)
TOLVA_INT_LIST(unsigned long)
TOLVA_INT_LIST(long long)
TOLVA_INT_LIST(unsigned long long)

#define TOLVA_INT_READ(T)                                                                                              \
    template TOLVA_API int str_to_int<T>(const char*, const char*&, T&);                                               \
    template TOLVA_API int StringToIntVector<T>(const char*, std::vector<T>&);
TOLVA_INT_READ(signed char)
TOLVA_INT_READ(unsigned char)
TOLVA_INT_READ(short)
TOLVA_INT_READ(unsigned short)
TOLVA_INT_READ(int)
TOLVA_INT_READ(unsigned int)

TOLVA_END_NAMESPACE
