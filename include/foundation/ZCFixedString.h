#pragma once
// Fixed-capacity character strings that never allocate. Every write stops
// silently at the capacity and leaves the text NUL-terminated; look-ups answer
// a position or npos. Text is bytes; only a cut at the capacity knows UTF-8:
// it leaves out a character it would split.
// Numbers are formatted and parsed locale-free (always "." as decimal point).
#include "foundation/TolvaNamespace.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <type_traits>

TOLVA_BEGIN_NAMESPACE

class ZCFourCC;
class ZCFixedStringBase;

// Appends value with a precision: -1 is "%.20g", any other "%.*f".
struct TOLVA_API PDoubleWithPrecision {
    PDoubleWithPrecision(double value, int precision) : value(value), precision(precision) {}
    void operator()(ZCFixedStringBase& string) const;

    double value;
    int precision;
};

// Appends the current local date and time as "Www Mmm dd hh:mm:ss yyyy".
struct TOLVA_API PCurrentDateAndTime {
    void operator()(ZCFixedStringBase& string) const;
};

// The operations of every fixed string over {begin, capacity, end}. It can
// wrap a caller's buffer of capacity + 1 bytes; a wrapper is made through a
// derived class, since the base alone is neither copied nor destroyed.
class TOLVA_API ZCFixedStringBase {
public:
    typedef std::uint32_t size_type;
    static constexpr size_type npos = 0xFFFFFFFF;
    static const char hexdigits[17];
    static const char alphanum[63];

    ZCFixedStringBase(char* buffer, size_type capacity);

    // Assignment: empty the string, then append.
    ZCFixedStringBase& operator=(const ZCFixedStringBase& other);
    ZCFixedStringBase& operator=(char c);
    ZCFixedStringBase& operator=(const char* text);
    ZCFixedStringBase& assign(const char* text);
    ZCFixedStringBase& assign(const char* first, const char* last);
    ZCFixedStringBase& assign(const char* text, size_type n);
    ZCFixedStringBase& clear();

    // Appending; each stops at the capacity.
    ZCFixedStringBase& append(char c, size_type n);
    ZCFixedStringBase& append(const char* first, const char* last);
    ZCFixedStringBase& append(const char* text);
    ZCFixedStringBase& append(const char* text, size_type n);
    // Radix 2 to 36; when cut short the lowest-order digits are kept.
    ZCFixedStringBase& append_uint(std::uint64_t value, unsigned radix = 10);
    ZCFixedStringBase& append_double_with_precision(double value, int precision);
    // Two upper-case hex digits per byte, from the last byte to the first.
    ZCFixedStringBase& append_hex_binary(const void* bytes, size_type n);
    ZCFixedStringBase& append_random_chars(size_type n);

    ZCFixedStringBase& operator<<(const ZCFixedStringBase& other);
    ZCFixedStringBase& operator<<(char c);
    ZCFixedStringBase& operator<<(short value);
    ZCFixedStringBase& operator<<(int value);
    ZCFixedStringBase& operator<<(long value);
    ZCFixedStringBase& operator<<(long long value);
    ZCFixedStringBase& operator<<(unsigned short value);
    ZCFixedStringBase& operator<<(unsigned int value);
    ZCFixedStringBase& operator<<(unsigned long value);
    ZCFixedStringBase& operator<<(unsigned long long value);
    ZCFixedStringBase& operator<<(float value);  // "%.*f", 5 decimals
    ZCFixedStringBase& operator<<(double value); // "%.*f", 10 decimals
    ZCFixedStringBase& operator<<(const char* text);
    ZCFixedStringBase& operator<<(bool value);
    ZCFixedStringBase& operator<<(const std::string& text);
    ZCFixedStringBase& operator<<(const std::stringstream& stream);
    ZCFixedStringBase& operator<<(const std::ostringstream& stream);
    ZCFixedStringBase& operator<<(const PDoubleWithPrecision& value);
    ZCFixedStringBase& operator<<(const PCurrentDateAndTime& now);
    ZCFixedStringBase& operator<<(const ZCFourCC& code);
    // "(*" then the pointer as 16 upper-case hex digits, then ")".
    ZCFixedStringBase& operator<<(const void* pointer);

    // Parse the whole text; a text that is no number gives 0.
    const ZCFixedStringBase& operator>>(int& value) const;
    const ZCFixedStringBase& operator>>(long& value) const;
    const ZCFixedStringBase& operator>>(long long& value) const;
    const ZCFixedStringBase& operator>>(unsigned int& value) const;
    const ZCFixedStringBase& operator>>(unsigned long& value) const;
    const ZCFixedStringBase& operator>>(unsigned long long& value) const;
    const ZCFixedStringBase& operator>>(float& value) const;
    const ZCFixedStringBase& operator>>(double& value) const;
    // yes/true/1 and no/false/0, ignoring case; other texts leave it unchanged.
    const ZCFixedStringBase& operator>>(bool& value) const;

    const char* begin() const { return mBegin; }
    const char* c_str() const { return mBegin; }
    char* peek() { return mBegin; }
    const char* end() const { return mEnd; }
    size_type size() const { return size_type(mEnd - mBegin); }
    size_type length() const { return size_type(mEnd - mBegin); }
    size_type capacity() const { return mCapacity; }
    size_type max_size() const { return mCapacity; }
    bool empty() const { return mBegin == mEnd; }
    // Indexes past the capacity give the last byte of the buffer.
    char& operator[](size_type i) { return mBegin[i < mCapacity ? i : mCapacity]; }
    const char& operator[](size_type i) const { return mBegin[i < mCapacity ? i : mCapacity]; }
    void copy_to_buffer(size_type size, char* buffer) const;
    // After writing through peek(): end at the first NUL within the capacity.
    void reposition_end();
    size_type resize(size_type n);

    int compare(const ZCFixedStringBase& other) const;
    int compare(const char* text) const;
    int case_insensitive_compare(const ZCFixedStringBase& other) const;
    int case_insensitive_compare(const char* text) const;
    bool begins_with(const char* pattern) const;
    bool ends_with(const char* pattern) const;

    size_type find(char c) const;
    size_type rfind(char c) const;
    size_type find(const char* pattern, size_type start = 0) const;
    size_type find_case_insensitive(const char* pattern, size_type start = 0) const;
    size_type rfind(const char* pattern) const;
    size_type find_first_of(const char* set, size_type start = 0) const;
    size_type find_first_not_of(const char* set, size_type start = 0) const;
    // The last position at or after start holding (not holding) a character of the set.
    size_type find_last_of(const char* set, size_type start = 0) const;
    size_type find_last_not_of(const char* set, size_type start = 0) const;

    // A negative position counts from the end.
    ZCFixedStringBase& erase(int position, size_type n);
    ZCFixedStringBase& erase_all_of(const char* set);
    ZCFixedStringBase& erase_all_not_of(const char* set);
    size_type replace(char c, char replacement);
    // A null replacement removes the occurrences; answers their number.
    size_type replace(char c, const char* replacement);
    ZCFixedStringBase& reverse();
    ZCFixedStringBase& reverse(char* first, char* last);
    ZCFixedStringBase& to_lower();
    ZCFixedStringBase& to_upper();

protected:
    ~ZCFixedStringBase() = default;
    ZCFixedStringBase(const ZCFixedStringBase&) = delete;

    void push(char c)
    {
        if (mBegin == nullptr) // a wrapper without a buffer holds nothing
            return;
        if (mEnd < mBegin + mCapacity)
            *mEnd++ = c;
        *mEnd = '\0';
    }
    void append_signed(long long value);
    size_type find_pattern(const char* pattern, size_type start, bool ignoreCase) const;
    // Keeps the characters that are (inSet) or are not in the set.
    ZCFixedStringBase& keep_only(const char* set, bool inSet);
    // Writes the text of a formatted number, cut at 31 characters.
    void append_number_text(const char* text, size_type n);

    char* mBegin;
    size_type mCapacity;
    char* mEnd;
};

TOLVA_API bool operator==(const ZCFixedStringBase& a, const ZCFixedStringBase& b);
TOLVA_API bool operator!=(const ZCFixedStringBase& a, const ZCFixedStringBase& b);
TOLVA_API bool operator==(const ZCFixedStringBase& a, const std::string& b);
TOLVA_API bool operator!=(const ZCFixedStringBase& a, const std::string& b);
TOLVA_API bool operator==(const ZCFixedStringBase& a, const char* b);
TOLVA_API bool operator!=(const ZCFixedStringBase& a, const char* b);
// Orders by SIGNED bytes (0x80..0xFF before ASCII), unlike compare.
TOLVA_API bool operator<(const ZCFixedStringBase& a, const ZCFixedStringBase& b);
TOLVA_API std::ostream& operator<<(std::ostream& stream, const ZCFixedStringBase& string);

// A fixed string with its buffer of N characters plus the NUL inside the object.
template <std::uint32_t N> class ZCFixedString : public ZCFixedStringBase {
public:
    ZCFixedString() : ZCFixedStringBase(mBuffer, N) {}
    ZCFixedString(const ZCFixedString& other) : ZCFixedStringBase(mBuffer, N)
    {
        ZCFixedStringBase::append(other.c_str());
    }
    ZCFixedString(const ZCFixedStringBase& string, const char* suffix = nullptr) : ZCFixedStringBase(mBuffer, N)
    {
        ZCFixedStringBase::operator<<(string);
        ZCFixedStringBase::append(suffix);
    }
    ZCFixedString(const char* first, const char* second) : ZCFixedStringBase(mBuffer, N)
    {
        ZCFixedStringBase::append(first);
        ZCFixedStringBase::append(second);
    }
    ZCFixedString(const char* text) : ZCFixedStringBase(mBuffer, N) { ZCFixedStringBase::append(text); }
    ZCFixedString(const std::string& text) : ZCFixedStringBase(mBuffer, N) { ZCFixedStringBase::operator<<(text); }
    ZCFixedString(const char* text, size_type n) : ZCFixedStringBase(mBuffer, N) { ZCFixedStringBase::append(text, n); }
    ZCFixedString(char c, size_type n) : ZCFixedStringBase(mBuffer, N) { ZCFixedStringBase::append(c, n); }
    // An integer in decimal, "-" before a negative one.
    template <class I,
              std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, char> && !std::is_same_v<I, bool>, int> = 0>
    explicit ZCFixedString(I value) : ZCFixedStringBase(mBuffer, N)
    {
        if constexpr (std::is_signed_v<I>)
            ZCFixedStringBase::operator<<(static_cast<long long>(value));
        else
            ZCFixedStringBase::operator<<(static_cast<unsigned long long>(value));
    }
    // "%.*f" with 10 decimals.
    explicit ZCFixedString(double value) : ZCFixedStringBase(mBuffer, N) { ZCFixedStringBase::operator<<(value); }

    ZCFixedString& operator=(const ZCFixedString& other)
    {
        ZCFixedStringBase::operator=(other);
        return *this;
    }
    ZCFixedString& operator=(const ZCFixedStringBase& other)
    {
        ZCFixedStringBase::operator=(other);
        return *this;
    }
    ZCFixedString& operator=(const char* text)
    {
        ZCFixedStringBase::operator=(text);
        return *this;
    }
    ZCFixedString& operator=(char c)
    {
        ZCFixedStringBase::operator=(c);
        return *this;
    }
    ZCFixedString& operator=(const std::string& text)
    {
        ZCFixedStringBase::clear();
        ZCFixedStringBase::operator<<(text);
        return *this;
    }

    // Streaming answers the derived string, so temporaries can be built inline.
    template <class T> ZCFixedString& operator<<(const T& value)
    {
        ZCFixedStringBase::operator<<(value);
        return *this;
    }
    ZCFixedString& operator<<(const char* text)
    {
        ZCFixedStringBase::operator<<(text);
        return *this;
    }
    ZCFixedString& operator<<(const void* pointer)
    {
        ZCFixedStringBase::operator<<(pointer);
        return *this;
    }

    // From min(position, length); a negative count takes what remains less its magnitude.
    ZCFixedString substr(size_type position, int count = 0x7FFFFFFF) const
    {
        ZCFixedString result;
        const size_type start = position < length() ? position : length();
        const long long remain = static_cast<long long>(length() - start);
        long long take = count >= 0 ? (count < remain ? count : remain) : remain + count;
        if (take > 0)
            result.ZCFixedStringBase::append(c_str() + start, static_cast<size_type>(take));
        return result;
    }

private:
    char mBuffer[N + 1];
};

// The common lengths are instantiated once, in the library, and exported from it.
extern template class TOLVA_API ZCFixedString<3>;
extern template class TOLVA_API ZCFixedString<4>;
extern template class TOLVA_API ZCFixedString<15>;
extern template class TOLVA_API ZCFixedString<31>;
extern template class TOLVA_API ZCFixedString<63>;
extern template class TOLVA_API ZCFixedString<127>;
extern template class TOLVA_API ZCFixedString<255>;
extern template class TOLVA_API ZCFixedString<511>;
extern template class TOLVA_API ZCFixedString<1023>;
extern template class TOLVA_API ZCFixedString<2047>;
extern template class TOLVA_API ZCFixedString<100000>;

TOLVA_END_NAMESPACE

#include "foundation/ZCFourCC.h"
