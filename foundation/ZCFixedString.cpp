/*
 * Holds text in a char buffer handed over from outside and never grows it: input that does not fit
 * is cut. The state is a start pointer, a capacity and an end pointer; the terminating NUL sits at
 * the end pointer, so the buffer needs one byte more than the capacity. Nearly all text input
 * funnels into the assign and append overloads that take a length, which measure the source, move
 * the bytes and then write the NUL. Numbers are turned into digits first, and numbers are read
 * back by parsing from the start of the text. A string may have no buffer at all, and the
 * operations check for that.
 */
#include "foundation/ZCFixedString.h"

#include "foundation/ZCFourCC.h"
#include "foundation/ZUNumberText.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <ostream>
#include <sstream>

TOLVA_BEGIN_NAMESPACE

namespace {

// Works on the ASCII range alone and ignores the locale, so the bytes of multi-byte UTF-8
// characters pass through unchanged.
inline char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}
inline char AsciiUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

// strchr also matches the terminator of the set, so without the first test a NUL inside the text
// would count as a member of every set.
bool InSet(const char* set, char c)
{
    return c != '\0' && std::strchr(set, c) != nullptr;
}

// Case-insensitive (ASCII) equality of n bytes.
bool EqualNoCase(const char* a, const char* b, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    return true;
}

// A string without a buffer parses as the empty text.
const char* TextOrEmpty(const char* text)
{
    return text != nullptr ? text : "";
}

// The first n bytes of text up to its NUL: the count of characters to take.
std::size_t BoundedLength(const char* text, std::size_t n)
{
    // The scan ends at the first NUL, so n may be larger than the source as long as a NUL comes
    // first. Without a NUL in range the result is n itself.
    const void* nul = std::memchr(text, 0, n);
    return nul ? std::size_t(static_cast<const char*>(nul) - text) : n;
}

bool IsContinuation(char c)
{
    // UTF-8 continuation bytes have the top bits 10: 0xA9 masks to 0x80 and matches, while the
    // lead byte 0xC3 masks to 0xC0 and does not.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The bytes to keep of a text cut after count bytes while it goes on: a
// UTF-8 character the cut splits is left out whole. Bytes that form no
// UTF-8 sequence are cut where they are.
std::size_t WholeCharacters(const char* text, std::size_t count)
{
    // Reads the byte just after the cut, so callers must make sure that text[count] exists. If it
    // starts a new character, the cut falls between characters already.
    if (!IsContinuation(text[count]))
        return count;
    // A UTF-8 character has at most three continuation bytes, so its lead byte is at most four
    // back from its end and three back from a cut inside it.
    for (std::size_t back = 1; back <= 3 && back <= count; ++back) {
        const unsigned char c = static_cast<unsigned char>(text[count - back]);
        if (c >= 0xC0) {
            // The lead byte gives the length of the sequence. For the bytes 61 C3 A9 cut at 2,
            // back is 1 and C3 announces 2 bytes, so the character is split and 1 byte is kept.
            const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
            return length > back ? count - back : count;
        }
        if (!IsContinuation(char(c)))
            return count;
    }
    return count;
}

// What to take of a source of n bytes (npos: up to its NUL) into room bytes.
std::size_t TakenLength(const char* text, std::size_t n, std::size_t room)
{
    // Limiting the scan to the room means a long source is not walked to its end. With n as npos
    // the smaller value is the room.
    const std::size_t count = BoundedLength(text, std::min(n, room));
    // Only a source that goes on past the room is cut.
    if (count == room && n > room && text[count] != '\0')
        return WholeCharacters(text, count);
    return count;
}

// A source range of n bytes as a count the operations take.
ZCFixedStringBase::size_type RangeLength(std::ptrdiff_t n)
{
    // The cap stays one below npos, so that a very long range is not mistaken for the value
    // meaning "up to the NUL". Callers pass a positive n, having turned away empty and reversed
    // ranges.
    return ZCFixedStringBase::size_type(std::min<std::ptrdiff_t>(n, ZCFixedStringBase::npos - 1));
}

} // namespace

const char ZCFixedStringBase::hexdigits[17] = "0123456789ABCDEF";
const char ZCFixedStringBase::alphanum[63] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// The buffer must have capacity + 1 bytes, because the NUL of a full text is written at
// buffer[capacity]. Existing content is dropped by writing a NUL at the front. A null buffer
// forces the capacity to 0, which leaves no room for any later write.
ZCFixedStringBase::ZCFixedStringBase(char* buffer, size_type capacity)
    : mBegin(buffer), mCapacity(capacity), mEnd(buffer)
{
    if (mBegin)
        *mBegin = '\0';
    else
        mCapacity = 0;
}

// ---- assignment -------------------------------------------------------------

ZCFixedStringBase& ZCFixedStringBase::operator=(const ZCFixedStringBase& other)
{
    if (&other == this)
        return *this;
    // Only the text is taken over; this string keeps its own buffer and capacity, so a longer
    // source is cut to fit here.
    if (other.mBegin == nullptr)
        return clear();
    return assign(other.mBegin, other.length());
}

ZCFixedStringBase& ZCFixedStringBase::operator=(char c)
{
    clear();
    push(c);
    return *this;
}

ZCFixedStringBase& ZCFixedStringBase::operator=(const char* text)
{
    return assign(text);
}

ZCFixedStringBase& ZCFixedStringBase::assign(const char* text)
{
    return assign(text, npos);
}

ZCFixedStringBase& ZCFixedStringBase::assign(const char* first, const char* last)
{
    // The range is half-open. A null, empty or reversed range empties the string, whereas the
    // matching append leaves the text alone.
    if (first == nullptr || last <= first)
        return clear();
    return assign(first, RangeLength(last - first));
}

ZCFixedStringBase& ZCFixedStringBase::assign(const char* text, size_type n)
{
    if (mBegin == nullptr)
        return *this;
    // Assigning null means the empty text, and is not ignored as it is in append.
    if (text == nullptr)
        return clear();
    // Measure first and move: the source may lie in this very buffer.
    const std::size_t count = TakenLength(text, n, mCapacity);
    std::memmove(mBegin, text, count);
    // The terminator is written only after the move; written earlier, it could overwrite a byte of
    // a source that lies in this buffer.
    mEnd = mBegin + count;
    *mEnd = '\0';
    return *this;
}

ZCFixedStringBase& ZCFixedStringBase::clear()
{
    mEnd = mBegin;
    if (mBegin)
        *mEnd = '\0';
    return *this;
}

// ---- appending ----------------------------------------------------------------

ZCFixedStringBase& ZCFixedStringBase::append(char c, size_type n)
{
    if (mBegin == nullptr)
        return *this;
    // The end pointer never passes mBegin + mCapacity, so this subtraction cannot wrap. With
    // capacity 7 and 5 characters held, a request for 10 adds 2.
    const size_type count = std::min<size_type>(n, mCapacity - length());
    std::memset(mEnd, c, count);
    mEnd += count;
    *mEnd = '\0';
    return *this;
}

ZCFixedStringBase& ZCFixedStringBase::append(const char* first, const char* last)
{
    if (first == nullptr || last <= first)
        return *this;
    return append(first, RangeLength(last - first));
}

ZCFixedStringBase& ZCFixedStringBase::append(const char* text)
{
    return append(text, npos);
}

ZCFixedStringBase& ZCFixedStringBase::append(const char* text, size_type n)
{
    // A null source adds nothing, and a string without a buffer stays as it is.
    if (text == nullptr || mBegin == nullptr)
        return *this;
    // A source inside this text ends at our NUL, so it never overlaps the target.
    const std::size_t count = TakenLength(text, n, mCapacity - length());
    std::memmove(mEnd, text, count);
    mEnd += count;
    *mEnd = '\0';
    return *this;
}

ZCFixedStringBase& ZCFixedStringBase::append_uint(std::uint64_t value, unsigned radix)
{
    // Digits run from 0 to 9 and then A to Z, which limits the radix to 36. Any other radix
    // appends nothing.
    if (radix < 2 || radix > 36 || mBegin == nullptr)
        return *this;
    // Digits least significant first; when the room cuts the number short the
    // lowest-order digits are kept, written in their normal order.
    char digits[64];
    // The do loops run at least once, so zero gives "0". The longest case, a 64-bit value in base
    // 2, fills the 64 entries exactly.
    unsigned n = 0;
    if (radix == 10) {
        do {
            digits[n++] = char('0' + value % 10);
            value /= 10;
        } while (value != 0);
    } else {
        do {
            const unsigned digit = unsigned(value % radix);
            value /= radix;
            digits[n++] = char(digit < 10 ? '0' + digit : 'A' + digit - 10);
        } while (value != 0);
    }
    // Starting at the smaller of digit count and room drops the leading digits. For 12345 with
    // room for 3, the array holds 5 4 3 2 1 and writing from index 2 down gives "345".
    for (unsigned keep = std::min<unsigned>(n, mCapacity - length()); keep > 0; --keep)
        *mEnd++ = digits[keep - 1];
    *mEnd = '\0';
    return *this;
}

void ZCFixedStringBase::append_signed(long long value)
{
    if (value < 0) {
        push('-');
        // Subtracting in unsigned arithmetic gives the magnitude even for the smallest long long,
        // whose plain negation would overflow.
        append_uint(0ull - static_cast<unsigned long long>(value), 10);
    } else {
        append_uint(static_cast<unsigned long long>(value), 10);
    }
}

void ZCFixedStringBase::append_number_text(const char* text, size_type n)
{
    // Number text is limited to 31 characters here, whatever room the string has left.
    append(text, std::min<size_type>(n, 31));
}

ZCFixedStringBase& ZCFixedStringBase::append_double_with_precision(double value, int precision)
{
    char scratch[kNumberTextScratch];
    // A precision of -1 chooses the general form with 20 as its argument; any other value is
    // handed on to the fixed form.
    const std::size_t n = precision == -1 ? FormatDoubleGeneral(scratch, sizeof scratch, value, 20)
                                          : FormatDoubleFixed(scratch, sizeof scratch, value, precision);
    append_number_text(scratch, size_type(n));
    return *this;
}

ZCFixedStringBase& ZCFixedStringBase::append_hex_binary(const void* bytes, size_type n)
{
    if (bytes == nullptr)
        return *this;
    const unsigned char* data = static_cast<const unsigned char*>(bytes);
    // Goes from the last byte to the first, so that an integer stored in little-endian order reads
    // with its highest digits first: the bytes 34 12 come out as "1234".
    for (size_type i = n; i > 0; --i) {
        const unsigned char b = data[i - 1];
        push(hexdigits[b >> 4]);
        push(hexdigits[b & 0x0F]);
    }
    return *this;
}

ZCFixedStringBase& ZCFixedStringBase::append_random_chars(size_type n)
{
    // The loop stops once the buffer is full, so a huge n costs no extra rounds and draws no
    // further values from rand.
    for (size_type i = 0; i < n && mEnd < mBegin + mCapacity; ++i)
        push(alphanum[std::rand() % 62]);
    return *this;
}

// ---- streaming in ---------------------------------------------------------------

ZCFixedStringBase& ZCFixedStringBase::operator<<(const ZCFixedStringBase& other)
{
    if (other.mBegin == nullptr)
        return *this;
    if (&other == this) {
        // Appending to itself: take the text as it was on entry.
        const size_type n = length();
        const size_type room = mCapacity - n;
        // When n exceeds the room, mBegin[room] is still inside the text, so the whole-character
        // check may read it. With capacity 7, "abcde" has room for 2 and becomes "abcdeab".
        const std::size_t count = n > room ? WholeCharacters(mBegin, room) : n;
        std::memmove(mEnd, mBegin, count);
        mEnd += count;
        *mEnd = '\0';
        return *this;
    }
    return append(other.mBegin, other.length());
}

ZCFixedStringBase& ZCFixedStringBase::operator<<(char c)
{
    push(c);
    return *this;
}

ZCFixedStringBase& ZCFixedStringBase::operator<<(short value)
{
    append_signed(value);
    return *this;
}

ZCFixedStringBase& ZCFixedStringBase::operator<<(int value)
{
    append_signed(value);
    return *this;
}

ZCFixedStringBase& ZCFixedStringBase::operator<<(long value)
{
    append_signed(value);
    return *this;
}

ZCFixedStringBase& ZCFixedStringBase::operator<<(long long value)
{
    append_signed(value);
    return *this;
}

ZCFixedStringBase& ZCFixedStringBase::operator<<(unsigned short value)
{
    return append_uint(value, 10);
}
ZCFixedStringBase& ZCFixedStringBase::operator<<(unsigned int value)
{
    return append_uint(value, 10);
}
ZCFixedStringBase& ZCFixedStringBase::operator<<(unsigned long value)
{
    return append_uint(value, 10);
}
ZCFixedStringBase& ZCFixedStringBase::operator<<(unsigned long long value)
{
    return append_uint(value, 10);
}

ZCFixedStringBase& ZCFixedStringBase::operator<<(float value)
{
    // Five digits of precision for float and ten for double; use PDoubleWithPrecision to choose
    // another count.
    return append_double_with_precision(value, 5);
}

ZCFixedStringBase& ZCFixedStringBase::operator<<(double value)
{
    return append_double_with_precision(value, 10);
}

ZCFixedStringBase& ZCFixedStringBase::operator<<(const char* text)
{
    return append(text);
}

ZCFixedStringBase& ZCFixedStringBase::operator<<(bool value)
{
    return append(value ? "true" : "false");
}

ZCFixedStringBase& ZCFixedStringBase::operator<<(const std::string& text)
{
    // The size is clamped below npos. Since append stops at a NUL, a std::string with an embedded
    // NUL contributes only the part before it.
    return append(text.data(), size_type(std::min<std::size_t>(text.size(), npos - 1)));
}

ZCFixedStringBase& ZCFixedStringBase::operator<<(const std::stringstream& stream)
{
    return *this << stream.str();
}

ZCFixedStringBase& ZCFixedStringBase::operator<<(const std::ostringstream& stream)
{
    return *this << stream.str();
}

ZCFixedStringBase& ZCFixedStringBase::operator<<(const PDoubleWithPrecision& value)
{
    return append_double_with_precision(value.value, value.precision);
}

ZCFixedStringBase& ZCFixedStringBase::operator<<(const PCurrentDateAndTime&)
{
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // If the local time cannot be worked out, the text is left as it was.
    if (localtime_r(&now, &local) == nullptr)
        return *this;
    // The fixed English form of the C library's time text, whatever the locale.
    char text[64];
    // The day is padded with a space to two places, so the text is 24 characters long for a
    // four-digit year. There is no newline at its end, unlike the text from asctime.
    const int n = std::snprintf(text, sizeof text, "%s %s %2d %02d:%02d:%02d %d", kDays[local.tm_wday % 7],
                                kMonths[local.tm_mon % 12], local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                                local.tm_year + 1900);
    // snprintf returns the length it wanted to write, which can exceed the array, so the count is
    // held to the 63 characters that can be there.
    if (n > 0)
        append(text, size_type(std::min(n, int(sizeof text) - 1)));
    return *this;
}

ZCFixedStringBase& ZCFixedStringBase::operator<<(const ZCFourCC& code)
{
    // The temporary returned by Text() lives until the end of this statement, which keeps its
    // characters valid while append reads them.
    return append(code.Text().c_str());
}

ZCFixedStringBase& ZCFixedStringBase::operator<<(const void* pointer)
{
    const std::uintptr_t value = reinterpret_cast<std::uintptr_t>(pointer);
    append("(*");
    // Takes four bits at a time from the top without skipping zeros, so the width is fixed: a
    // 64-bit pointer always gives 16 digits between "(*" and ")".
    for (int shift = int(sizeof(value) * 8) - 4; shift >= 0; shift -= 4)
        push(hexdigits[(value >> shift) & 0x0F]);
    push(')');
    return *this;
}

void PDoubleWithPrecision::operator()(ZCFixedStringBase& string) const
{
    string.append_double_with_precision(value, precision);
}

void PCurrentDateAndTime::operator()(ZCFixedStringBase& string) const
{
    string << *this;
}

// ---- streaming out --------------------------------------------------------------

const ZCFixedStringBase& ZCFixedStringBase::operator>>(int& value) const
{
    // A 32-bit long saturates; keep that on a 64-bit system.
    const long long v = std::strtoll(TextOrEmpty(mBegin), nullptr, 10);
    // strtoll saturates at its own limits first, then the clamp narrows to int: "99999999999"
    // gives INT_MAX instead of its low 32 bits.
    value = int(std::clamp<long long>(v, INT_MIN, INT_MAX));
    return *this;
}

const ZCFixedStringBase& ZCFixedStringBase::operator>>(long& value) const
{
    value = std::strtol(TextOrEmpty(mBegin), nullptr, 10);
    return *this;
}

const ZCFixedStringBase& ZCFixedStringBase::operator>>(long long& value) const
{
    value = std::strtoll(TextOrEmpty(mBegin), nullptr, 10);
    return *this;
}

const ZCFixedStringBase& ZCFixedStringBase::operator>>(unsigned int& value) const
{
    // As a 32-bit strtoul: saturate above 32 bits, negate a "-" text modulo 2^32.
    const char* p = TextOrEmpty(mBegin);
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    // The sign is taken off by hand so that the range test below sees the magnitude. Left to
    // strtoull, "-1" would come back as a 64-bit value and look too large.
    const bool negative = *p == '-';
    const unsigned long long magnitude = std::strtoull(negative ? p + 1 : p, nullptr, 10);
    // strtoull accepts a sign of its own, so a second sign as in "--5" has to be caught here. The
    // plain "-1" goes on to the last branch and gives 4294967295.
    if (negative && (p[1] == '+' || p[1] == '-'))
        value = 0;
    else if (magnitude > 0xFFFFFFFFull)
        value = 0xFFFFFFFFu;
    else
        value = negative ? 0u - unsigned(magnitude) : unsigned(magnitude);
    return *this;
}

const ZCFixedStringBase& ZCFixedStringBase::operator>>(unsigned long& value) const
{
    value = std::strtoul(TextOrEmpty(mBegin), nullptr, 10);
    return *this;
}

const ZCFixedStringBase& ZCFixedStringBase::operator>>(unsigned long long& value) const
{
    value = std::strtoull(TextOrEmpty(mBegin), nullptr, 10);
    return *this;
}

const ZCFixedStringBase& ZCFixedStringBase::operator>>(float& value) const
{
    value = ParseFloatLocaleFree(c_str());
    return *this;
}

const ZCFixedStringBase& ZCFixedStringBase::operator>>(double& value) const
{
    value = ParseDoubleLocaleFree(c_str());
    return *this;
}

const ZCFixedStringBase& ZCFixedStringBase::operator>>(bool& value) const
{
    // Any other text leaves value untouched, so what the caller stored beforehand acts as the
    // default.
    if (case_insensitive_compare("yes") == 0 || case_insensitive_compare("true") == 0 || compare("1") == 0)
        value = true;
    else if (case_insensitive_compare("no") == 0 || case_insensitive_compare("false") == 0 || compare("0") == 0)
        value = false;
    return *this;
}

// ---- access ---------------------------------------------------------------------

void ZCFixedStringBase::copy_to_buffer(size_type size, char* buffer) const
{
    if (size == 0 || buffer == nullptr)
        return;
    // The size includes the NUL: "hello" copied with size 4 gives "hel". The cut counts bytes, not
    // characters.
    const size_type n = std::min<size_type>(length(), size - 1);
    if (n)
        std::memcpy(buffer, mBegin, n);
    buffer[n] = '\0';
}

// Needed after something has written straight into the buffer, since length and appending go by
// the end pointer and not by the NUL.
void ZCFixedStringBase::reposition_end()
{
    if (mBegin == nullptr)
        return;
    const void* nul = std::memchr(mBegin, 0, mCapacity);
    // Without a NUL the text fills the buffer; keep it terminated.
    mEnd = nul ? static_cast<char*>(const_cast<void*>(nul)) : mBegin + mCapacity;
    *mEnd = '\0';
}

// Only moves the end; no bytes are filled in. When growing, the bytes after the old end, starting
// with its NUL, become part of the text as they stand. The result can be smaller than n, because
// it is limited by the capacity.
ZCFixedStringBase::size_type ZCFixedStringBase::resize(size_type n)
{
    if (mBegin == nullptr)
        return 0;
    mEnd = mBegin + std::min(n, mCapacity);
    *mEnd = '\0';
    return length();
}

// ---- comparison -----------------------------------------------------------------

int ZCFixedStringBase::compare(const char* text) const
{
    // Null or a missing buffer on either side gives 1, so two strings without buffers do not
    // compare equal, and swapping the operands does not flip the sign.
    if (text == nullptr || mBegin == nullptr)
        return 1;
    const unsigned char* a = reinterpret_cast<const unsigned char*>(mBegin);
    const unsigned char* b = reinterpret_cast<const unsigned char*>(text);
    // Testing only a for NUL is enough: if b ends first, its NUL differs from the current byte of
    // a and stops the loop. Bytes are compared unsigned, so non-ASCII ones sort after ASCII.
    while (*a != 0 && *a == *b) {
        ++a;
        ++b;
    }
    return *a < *b ? -1 : (*a > *b ? 1 : 0);
}

int ZCFixedStringBase::compare(const ZCFixedStringBase& other) const
{
    if (other.mBegin == nullptr)
        return 1;
    return compare(other.mBegin);
}

int ZCFixedStringBase::case_insensitive_compare(const char* text) const
{
    if (text == nullptr || mBegin == nullptr)
        return 1;
    const char* a = mBegin;
    const char* b = text;
    for (;; ++a, ++b) {
        const int ca = static_cast<unsigned char>(AsciiLower(*a));
        const int cb = static_cast<unsigned char>(AsciiLower(*b));
        // Returns the difference of the lowered bytes, not just -1, 0 or 1: "A" against "c" gives
        // -2. Callers should look at the sign alone.
        if (ca != cb || ca == 0)
            return ca - cb;
    }
}

int ZCFixedStringBase::case_insensitive_compare(const ZCFixedStringBase& other) const
{
    if (other.mBegin == nullptr)
        return 1;
    return case_insensitive_compare(other.mBegin);
}

bool ZCFixedStringBase::begins_with(const char* pattern) const
{
    // A null or empty pattern matches any string, even one without a buffer. The find functions
    // treat such a pattern as not found.
    if (pattern == nullptr || *pattern == '\0')
        return true;
    const std::size_t n = std::strlen(pattern);
    return n <= length() && std::memcmp(mBegin, pattern, n) == 0;
}

bool ZCFixedStringBase::ends_with(const char* pattern) const
{
    if (pattern == nullptr || *pattern == '\0')
        return true;
    const std::size_t n = std::strlen(pattern);
    // The length test comes first because mEnd - n would otherwise point before the start of the
    // buffer.
    return n <= length() && std::memcmp(mEnd - n, pattern, n) == 0;
}

bool operator==(const ZCFixedStringBase& a, const ZCFixedStringBase& b)
{
    return a.compare(b) == 0;
}
bool operator!=(const ZCFixedStringBase& a, const ZCFixedStringBase& b)
{
    return a.compare(b) != 0;
}

bool operator==(const ZCFixedStringBase& a, const std::string& b)
{
    // The standard string's bytes up to its first NUL.
    const std::size_t n = BoundedLength(b.data(), b.size());
    // A string without a buffer differs even from an empty std::string. Comparing the lengths
    // first keeps memcmp inside both texts.
    return a.c_str() != nullptr && n == a.length() && std::memcmp(a.c_str(), b.data(), n) == 0;
}
bool operator!=(const ZCFixedStringBase& a, const std::string& b)
{
    return !(a == b);
}

bool operator==(const ZCFixedStringBase& a, const char* b)
{
    return a.compare(b) == 0;
}
bool operator!=(const ZCFixedStringBase& a, const char* b)
{
    return a.compare(b) != 0;
}

bool operator<(const ZCFixedStringBase& a, const ZCFixedStringBase& b)
{
    // Orders by signed bytes, unlike compare: a text starting with byte 0xC3 (-61) sorts before
    // "a" (97) here but after it in compare. Changing this would change the order of anything
    // sorted with it.
    const signed char* x = reinterpret_cast<const signed char*>(a.begin());
    const signed char* y = reinterpret_cast<const signed char*>(b.begin());
    const signed char* xe = reinterpret_cast<const signed char*>(a.end());
    const signed char* ye = reinterpret_cast<const signed char*>(b.end());
    return std::lexicographical_compare(x, xe, y, ye);
}

std::ostream& operator<<(std::ostream& stream, const ZCFixedStringBase& string)
{
    // write is unformatted output, so a field width or fill set on the stream has no effect on
    // this text.
    if (string.c_str())
        stream.write(string.c_str(), std::streamsize(string.length()));
    return stream;
}

// ---- search ---------------------------------------------------------------------

ZCFixedStringBase::size_type ZCFixedStringBase::find(char c) const
{
    const void* hit = empty() ? nullptr : std::memchr(mBegin, c, length());
    return hit ? size_type(static_cast<const char*>(hit) - mBegin) : npos;
}

ZCFixedStringBase::size_type ZCFixedStringBase::rfind(char c) const
{
    for (const char* p = mEnd; p > mBegin;)
        if (*--p == c)
            return size_type(p - mBegin);
    return npos;
}

ZCFixedStringBase::size_type ZCFixedStringBase::find(const char* pattern, size_type start) const
{
    return find_pattern(pattern, start, false);
}

ZCFixedStringBase::size_type ZCFixedStringBase::find_case_insensitive(const char* pattern, size_type start) const
{
    return find_pattern(pattern, start, true);
}

ZCFixedStringBase::size_type ZCFixedStringBase::find_pattern(const char* pattern, size_type start,
                                                             bool ignoreCase) const
{
    if (pattern == nullptr || *pattern == '\0')
        return npos;
    const std::size_t n = std::strlen(pattern);
    const size_type len = length();
    // After this test the last offset tried is len - n: for "lo" in "hello" that is 3, where it
    // matches. A start at or beyond the end finds nothing.
    if (n > len || start >= len)
        return npos;
    for (std::size_t p = start; p + n <= len; ++p)
        if (ignoreCase ? EqualNoCase(mBegin + p, pattern, n) : std::memcmp(mBegin + p, pattern, n) == 0)
            return size_type(p);
    return npos;
}

ZCFixedStringBase::size_type ZCFixedStringBase::rfind(const char* pattern) const
{
    if (pattern == nullptr || *pattern == '\0')
        return npos;
    const std::size_t n = std::strlen(pattern);
    const size_type len = length();
    if (n > len)
        return npos;
    // p is one more than the offset being tried, so that the unsigned counter can end at 0. With
    // length 5 and a pattern of 2, p goes from 4 to 1 and tries offsets 3 to 0.
    for (std::size_t p = len - n + 1; p > 0; --p)
        if (std::memcmp(mBegin + p - 1, pattern, n) == 0)
            return size_type(p - 1);
    return npos;
}

ZCFixedStringBase::size_type ZCFixedStringBase::find_first_of(const char* set, size_type start) const
{
    if (set == nullptr)
        return npos;
    for (size_type p = start; p < length(); ++p)
        if (InSet(set, mBegin[p]))
            return p;
    return npos;
}

ZCFixedStringBase::size_type ZCFixedStringBase::find_first_not_of(const char* set, size_type start) const
{
    const char* s = set ? set : "";
    for (size_type p = start; p < length(); ++p)
        if (!InSet(s, mBegin[p]))
            return p;
    return npos;
}

ZCFixedStringBase::size_type ZCFixedStringBase::find_last_of(const char* set, size_type start) const
{
    if (set == nullptr)
        return npos;
    // Here start is the lowest index examined; the search itself begins at the end of the text. In
    // std::string the position argument is the upper limit instead.
    for (size_type p = length(); p > start; --p)
        if (InSet(set, mBegin[p - 1]))
            return p - 1;
    return npos;
}

ZCFixedStringBase::size_type ZCFixedStringBase::find_last_not_of(const char* set, size_type start) const
{
    const char* s = set ? set : "";
    for (size_type p = length(); p > start; --p)
        if (!InSet(s, mBegin[p - 1]))
            return p - 1;
    return npos;
}

// ---- editing --------------------------------------------------------------------

ZCFixedStringBase& ZCFixedStringBase::erase(int position, size_type n)
{
    // Signed 64-bit arithmetic lets a negative position count from the end and keeps a large n
    // from wrapping.
    const long long len = length();
    long long pos = position;
    if (pos < 0)
        pos += len;
    // A position still outside the text changes nothing: -5 on "abcd" becomes -1 and is refused,
    // while -2 with n of 1 removes the "c" and leaves "abd".
    if (pos < 0 || pos >= len || n == 0)
        return *this;
    const long long count = std::min<long long>(n, len - pos);
    // The tail moves down over the gap and the two ranges may overlap, hence memmove.
    std::memmove(mBegin + pos, mBegin + pos + count, std::size_t(len - pos - count));
    mEnd -= count;
    *mEnd = '\0';
    return *this;
}

ZCFixedStringBase& ZCFixedStringBase::erase_all_of(const char* set)
{
    return keep_only(set, false);
}

ZCFixedStringBase& ZCFixedStringBase::erase_all_not_of(const char* set)
{
    return keep_only(set, true);
}

ZCFixedStringBase& ZCFixedStringBase::keep_only(const char* set, bool inSet)
{
    if (set == nullptr || mBegin == nullptr)
        return *this;
    // Compacts in place. The write position never overtakes the read position, so no byte is
    // overwritten before it has been examined: "a-b-c" without "-" becomes "abc".
    char* out = mBegin;
    for (const char* p = mBegin; p < mEnd; ++p)
        if (InSet(set, *p) == inSet)
            *out++ = *p;
    mEnd = out;
    *mEnd = '\0';
    return *this;
}

ZCFixedStringBase::size_type ZCFixedStringBase::replace(char c, char replacement)
{
    size_type count = 0;
    // Swaps byte for byte, so the end does not move; the result is the number of bytes changed.
    for (char* p = mBegin; p < mEnd; ++p)
        if (*p == c) {
            *p = replacement;
            ++count;
        }
    return count;
}

// Rebuilds the text from a heap copy, because the replacement can be longer than one character.
// Null as replacement removes the matches. The count includes matches whose replacement no longer
// fitted: with capacity 4, replacing "." by "--" in "a.b." gives "a--b" and returns 2.
ZCFixedStringBase::size_type ZCFixedStringBase::replace(char c, const char* replacement)
{
    if (mBegin == nullptr || c == '\0')
        return 0;
    std::unique_ptr<char[]> copy(new (std::nothrow) char[std::size_t(mCapacity) + 1]);
    // Without memory for the copy, 0 is returned and the text is still intact, as nothing has been
    // written yet.
    if (!copy)
        return 0;
    const size_type len = length();
    // The NUL is copied too, so a replacement redirected into the copy is terminated as well. Both
    // steps must come before clear(), which overwrites the first byte of the buffer.
    std::memcpy(copy.get(), mBegin, std::size_t(len) + 1);
    // A replacement taken from this buffer is read from the copy instead.
    if (replacement && replacement >= mBegin && replacement <= mBegin + mCapacity)
        replacement = copy.get() + (replacement - mBegin);
    clear();
    size_type count = 0;
    for (size_type i = 0; i < len; ++i) {
        if (copy[i] == c) {
            ++count;
            append(replacement);
        } else {
            push(copy[i]);
        }
    }
    return count;
}

ZCFixedStringBase& ZCFixedStringBase::reverse()
{
    std::reverse(mBegin, mEnd);
    return *this;
}

ZCFixedStringBase& ZCFixedStringBase::reverse(char* first, char* last)
{
    // The range is half-open and is used as given; both pointers should lie within this text. The
    // end pointer is not changed.
    if (first && last && first < last)
        std::reverse(first, last);
    return *this;
}

ZCFixedStringBase& ZCFixedStringBase::to_lower()
{
    // Case changes replace one byte by one byte, so the length and the terminator stay valid.
    for (char* p = mBegin; p < mEnd; ++p)
        *p = AsciiLower(*p);
    return *this;
}

ZCFixedStringBase& ZCFixedStringBase::to_upper()
{
    for (char* p = mBegin; p < mEnd; ++p)
        *p = AsciiUpper(*p);
    return *this;
}

// ---- four-character codes -------------------------------------------------------

ZCFixedString<4> ZCFourCC::Text() const
{
    // The highest byte comes first, whatever the byte order of the machine: 0x41424344 gives
    // "ABCD".
    const char bytes[5] = {char(mCode >> 24), char(mCode >> 16), char(mCode >> 8), char(mCode), '\0'};
    return ZCFixedString<4>(bytes);
}

// Explicit instantiation compiles the template's members for these sizes even if nothing calls
// them, so a change to the template that fails for one of the sizes shows up here.
template class ZCFixedString<3>;
template class ZCFixedString<4>;
template class ZCFixedString<15>;
template class ZCFixedString<31>;
template class ZCFixedString<63>;
template class ZCFixedString<127>;
template class ZCFixedString<255>;
template class ZCFixedString<511>;
template class ZCFixedString<1023>;
template class ZCFixedString<2047>;
template class ZCFixedString<100000>;

TOLVA_END_NAMESPACE
