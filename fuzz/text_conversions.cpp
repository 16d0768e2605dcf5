// Feeds arbitrary bytes to the text parsers and the fixed-string editors: none
// may read or write past a buffer, and every string must stay terminated.
#include "foundation/ZCFixedString.h"
#include "foundation/ZUStringConversions.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace tl = TOLVA_NAMESPACE;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The copy adds a terminator that the raw input lacks. Calls given c stop at the first NUL,
    // while FormatShortName gets the whole text.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const char* c = text.c_str();

    long long ll = 0;
    unsigned long long ull = 0;
    int i = 0;
    signed char sc = 0;
    unsigned char uc = 0;
    tl::ZUAtoi(c, ll);
    tl::ZUAtoi(c, i);
    tl::ZUAtoi(c, sc);
    tl::ZUAtou(c, ull);
    tl::ZUAtou(c, uc);
    (void)tl::ZUAtol(c);
    (void)tl::ZUAtof(c);

    std::string name = text;
    tl::FormatShortName(size ? data[0] % 40 : 0, name);
    // The limit runs from 0 to 39, so a first byte of 45 means 5. A longer name is tolerated only
    // if it was left unchanged.
    if (size && name.size() > data[0] % 40u && name != text)
        std::abort();

    tl::ZCFixedString<31> s(c);
    double d = 0;
    bool b = false;
    s >> d >> b >> i;
    // Positions run from -128 to 127, covering starts before the string and past its end.
    s.erase(size ? int(data[0]) - 128 : 0, 3);
    // The replacement may itself contain 'a' and be longer than the 31 characters s can hold.
    s.replace('a', c);
    s.erase_all_of("xyz");
    (void)s.find(c + (size / 2));
    (void)s.rfind(c + (size / 3));
    (void)s.find_case_insensitive(c);
    s.append_double_with_precision(tl::ZUAtof(c), size ? int(data[size - 1]) - 2 : 0);
    tl::ZUUtoa(ull, s, size ? data[0] % 40 : 10);
    // Checked after all the edits: the length fits the capacity and the terminator sits exactly at
    // the length.
    if (s.length() > s.capacity() || s.c_str()[s.length()] != '\0')
        std::abort();
    (void)tl::OffsetOSTypeAlphanumerically(tl::ZCFourCC(c), size ? int(data[0]) - 128 : 0);
    return 0;
}
