/*
 * Turns numbers into text through std::to_chars, which does not consult the locale. A NumberText
 * carries its characters in a fixed buffer, so nothing is allocated until str() is called. The
 * text has no terminating null, so data() must be used together with size().
 */
#pragma once
// Locale-free number texts shared by the XML code: the printf forms "%.*f"
// and "%.20g" and decimal integers, each cut at 31 characters.
#include "foundation/TolvaNamespace.h"

#include <charconv>
#include <cstddef>
#include <string>
#include <system_error>

TOLVA_BEGIN_NAMESPACE
namespace XML {
namespace detail {

constexpr std::size_t kNumberTextMax = 31;

struct NumberText {
    char buf[400];
    std::size_t len = 0;
    const char* data() const { return buf; }
    std::size_t size() const { return len; }
    std::string str() const { return std::string(buf, len); }
};

inline NumberText Fixed(double value, int decimals)
{
    NumberText t;
    // The largest double has 309 digits before the point, which 400 bytes hold along with a few
    // decimals. Should the text still not fit, it comes out empty.
    auto r = std::to_chars(t.buf, t.buf + sizeof(t.buf), value, std::chars_format::fixed, decimals);
    t.len = r.ec == std::errc() ? static_cast<std::size_t>(r.ptr - t.buf) : 0;
    if (t.len > kNumberTextMax)
        t.len = kNumberTextMax;
    return t;
}

inline NumberText General20(double value)
{
    NumberText t;
    auto r = std::to_chars(t.buf, t.buf + sizeof(t.buf), value, std::chars_format::general, 20);
    t.len = r.ec == std::errc() ? static_cast<std::size_t>(r.ptr - t.buf) : 0;
    if (t.len > kNumberTextMax)
        t.len = kNumberTextMax;
    return t;
}

template <typename T> inline NumberText Decimal(T value)
{
    NumberText t;
    auto r = std::to_chars(t.buf, t.buf + sizeof(t.buf), value);
    t.len = static_cast<std::size_t>(r.ptr - t.buf);
    return t;
}

} // namespace detail
} // namespace XML
TOLVA_END_NAMESPACE
