/*
 * Covers the number parsers, the number formatters, a bounded copy, name shortening and the
 * stepping of four-character codes. The strict parsers return a status and store a value even when
 * that status is an error, so their tables check both. The lenient ones return just the number,
 * with 0 for text that has none. The formatters append to the string they are given, so a string
 * used twice shows the result of both calls.
 */
#include "foundation/ZUStringConversions.h"

#include "foundation/ZTErrName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace tl = TOLVA_NAMESPACE;

namespace {

// One strict-parser case: the text, the status and the value stored.
template <class T> struct ParseCase {
    const char* text;
    int status;
    T value;
};

template <class T, std::size_t N, class Parse> void ExpectParses(const ParseCase<T> (&cases)[N], Parse parse)
{
    for (const ParseCase<T>& c : cases) {
        // Starts at a value that no case expects, so an expected 0 proves that the parser stored
        // it.
        T value = T(99);
        EXPECT_EQ(parse(c.text, value), c.status) << (c.text ? c.text : "(null)");
        EXPECT_EQ(value, c.value) << (c.text ? c.text : "(null)");
    }
}

} // namespace

TEST(ZUAtoi, StatusesAndStoredValues)
{
    // Blanks may precede the number, then one sign directly before the digits. Trailing text, even
    // a single blank, changes the status but keeps the number read so far. Text without a number
    // stores 0.
    const ParseCase<int> cases[] = {
        {"12x", tl::eNotJustANumber, 12},
        {"  \t ", tl::eNotANumber, 0},
        {"", tl::eNotANumber, 0},
        {"-5", tl::eNoErr, -5},
        {"+7", tl::eNoErr, 7},
        {"\t 42", tl::eNoErr, 42},
        {"- 5", tl::eNotANumber, 0},
        {"\n5", tl::eNotANumber, 0}, // only tab and space are blanks
        {"5 ", tl::eNotJustANumber, 5},
        {"--5", tl::eNotANumber, 0},
        {"2147483647", tl::eNoErr, 2147483647},
        {"-2147483648", tl::eNoErr, std::numeric_limits<int>::min()},
        {"2147483648", tl::eOutOfRangeNumber, std::numeric_limits<int>::min()},
        {nullptr, tl::eNotANumber, 0},
    };
    ExpectParses(cases, [](const char* t, int& v) { return tl::ZUAtoi(t, v); });

    signed char sc = 0;
    // An out-of-range value is stored cut down to the width of the target: 200-256 = -56.
    EXPECT_EQ(tl::ZUAtoi("200", sc), tl::eOutOfRangeNumber);
    EXPECT_EQ(sc, -56);
    EXPECT_EQ(tl::ZUAtoi("-128", sc), tl::eNoErr);
    EXPECT_EQ(sc, -128);
    // Trailing text outranks the range error: 300 does not fit either, yet the status is
    // eNotJustANumber, and 300-256 = 44 is stored.
    EXPECT_EQ(tl::ZUAtoi("300x", sc), tl::eNotJustANumber);
    EXPECT_EQ(sc, 44);
    short sh = 0;
    // The wrap works the same way at the lower end: -32769+65536 = 32767.
    EXPECT_EQ(tl::ZUAtoi("-32769", sh), tl::eOutOfRangeNumber);
    EXPECT_EQ(sh, 32767);
}

TEST(ZUAtoi, SixtyFourBitOverflowIsOutOfRange)
{
    struct Case {
        const char* text;
        int status;
        long long value;
    };
    // No wider type is there to hold the excess, so overflow has to be noticed while digits are
    // added. The stored value is still the number modulo 2^64: 99999999999999999999 less five
    // times 2^64 leaves 7766279631452241919.
    const Case cases[] = {
        {"9223372036854775807", tl::eNoErr, std::numeric_limits<long long>::max()},
        {"-9223372036854775808", tl::eNoErr, std::numeric_limits<long long>::min()},
        {"9223372036854775808", tl::eOutOfRangeNumber, std::numeric_limits<long long>::min()},
        {"-9223372036854775809", tl::eOutOfRangeNumber, std::numeric_limits<long long>::max()},
        {"18446744073709551616", tl::eOutOfRangeNumber, 0}, // 2^64 wraps to 0
        {"99999999999999999999x", tl::eNotJustANumber, 7766279631452241919LL},
    };
    for (const Case& c : cases) {
        long long value = 1;
        EXPECT_EQ(tl::ZUAtoi(c.text, value), c.status) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
        long same = 1; // int64_t is long here
        EXPECT_EQ(tl::ZUAtoi(c.text, same), c.status) << c.text;
    }
}

TEST(ZUAtou, StatusesAndStoredValues)
{
    // A minus sign is reported as eNegativeNumber, but the magnitude is stored, so "-5" gives 5. A
    // lone "-" has no digits and counts as no number at all.
    const ParseCase<unsigned> cases[] = {
        {"-5", tl::eNegativeNumber, 5},
        {"4294967295", tl::eNoErr, 4294967295u},
        {"4294967296", tl::eOutOfRangeNumber, 0},
        {"7z", tl::eNotJustANumber, 7},
        {"-", tl::eNotANumber, 0},
        {" +12", tl::eNoErr, 12},
    };
    ExpectParses(cases, [](const char* t, unsigned& v) { return tl::ZUAtou(t, v); });
    unsigned char uc = 0;
    EXPECT_EQ(tl::ZUAtou("256", uc), tl::eOutOfRangeNumber);
    EXPECT_EQ(uc, 0);
    unsigned short us = 0;
    EXPECT_EQ(tl::ZUAtou("65535", us), tl::eNoErr);
    EXPECT_EQ(us, 65535);
    unsigned long long ull = 0;
    EXPECT_EQ(tl::ZUAtou("18446744073709551615", ull), tl::eNoErr);
    EXPECT_EQ(ull, std::numeric_limits<unsigned long long>::max());
    // One above the largest value must be reported, although the wrapped result, 0, looks like an
    // ordinary number.
    EXPECT_EQ(tl::ZUAtou("18446744073709551616", ull), tl::eOutOfRangeNumber);
}

TEST(ZUAtol, LenientSignedParse)
{
    EXPECT_EQ(tl::ZUAtol("42abc"), 42);
    EXPECT_EQ(tl::ZUAtol("abc"), 0);
    EXPECT_EQ(tl::ZUAtol(" \t-17"), -17);
    EXPECT_EQ(tl::ZUAtol("4294967297"), 1); // 32-bit wrap
    EXPECT_EQ(tl::ZUAtol(nullptr), 0);
}

TEST(ZUAtof, LenientDecimalParse)
{
    struct Case {
        const char* text;
        double value;
    };
    // An exponent without digits is ignored, so "12e" is 12. A zero mantissa stays 0 whatever the
    // exponent, while 1e400 overflows to HUGE_VAL and 1e-400 underflows to 0.
    const Case cases[] = {
        {"1.5e3", 1500.0}, {"-0.25", -0.25},    {"12e", 12.0},   {"  +3.5", 3.5},  {"2E-2", 0.02},
        {"abc", 0.0},      {".5", 0.5},         {"7.", 7.0},     {"1e+2x", 100.0}, {"\t1", 0.0},
        {"0e999", 0.0},    {"1e400", HUGE_VAL}, {"1e-400", 0.0}, {nullptr, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(tl::ZUAtof(c.text), c.value) << (c.text ? c.text : "(null)");

    // Within the exact range the result agrees with the C library's parser.
    const char* texts[] = {"3.14159265358979",
                           "123456789012345678901234567890",
                           "0.000001234",
                           "6.02214076e23",
                           "1.5e60",
                           "4.9e-60",
                           "0.1",
                           "98765.4321e-10"};
    // The tolerance is relative to the expected value, so one bound suits both 1.5e60 and 4.9e-60.
    for (const char* t : texts)
        EXPECT_NEAR(tl::ZUAtof(t), std::strtod(t, nullptr), std::fabs(std::strtod(t, nullptr)) * 1e-15) << t;
    // Beyond it the result stays close.
    EXPECT_NEAR(tl::ZUAtof("1e300"), 1e300, 1e288);
    // A tolerance of 1e-312 around 2.5e-300 allows an error of 4 parts in 10^13, looser than the
    // 1e-15 used above.
    EXPECT_NEAR(tl::ZUAtof("2.5e-300"), 2.5e-300, 1e-312);
}

TEST(ZUUtoa, RadixOutputOnBothStringKinds)
{
    std::string s = "x=";
    EXPECT_EQ(tl::ZUUtoa(255, s, 16), "x=FF");
    // Radix 1 and radix 37 are refused and leave the string as it was; 2 and 36 are accepted
    // further down.
    EXPECT_EQ(tl::ZUUtoa(7, s, 1), "x=FF");
    EXPECT_EQ(tl::ZUUtoa(7, s, 37), "x=FF");
    std::string b;
    EXPECT_EQ(tl::ZULtoa(-10, b, 2), "-1010");
    std::string m;
    // The magnitude of the smallest value is one more than the largest long long, so plain
    // negation would overflow.
    EXPECT_EQ(tl::ZULtoa(std::numeric_limits<long long>::min(), m, 10), "-9223372036854775808");
    std::string refused;
    // Refusing the radix suppresses the digits but not the sign, so a caller finds "-" in the
    // string.
    EXPECT_EQ(tl::ZULtoa(-3, refused, 99), "-");

    // Room for five characters: "ab" leaves three places for the five digits of 12345.
    tl::ZCFixedString<5> f("ab");
    tl::ZUUtoa(12345, f, 10); // keeps the most significant digits
    EXPECT_STREQ(f.c_str(), "ab123");
    tl::ZCFixedString<31> g;
    tl::ZULtoa(-255, g, 16);
    EXPECT_STREQ(g.c_str(), "-FF");
    // The string must be cleared first, since the digits would otherwise follow "-FF".
    tl::ZUUtoa(35, g.clear(), 36);
    EXPECT_STREQ(g.c_str(), "Z");
}

TEST(ZUSafeStrcpy, BoundedCopy)
{
    char dest[300];
    std::memset(dest, 'x', sizeof dest);
    // The limit counts characters without the terminator, so a limit of 3 writes four bytes.
    tl::ZUSafeStrcpy(dest, "hello", 3);
    EXPECT_STREQ(dest, "hel");
    tl::ZUSafeStrcpy(dest, "hi", 10);
    EXPECT_STREQ(dest, "hi");

    std::memset(dest, 'x', sizeof dest);
    // A limit of 256 is refused outright, not reduced: the refilled buffer keeps its first 'x'.
    // The last call shows that 255 is still accepted.
    tl::ZUSafeStrcpy(dest, "hello", 256);
    EXPECT_EQ(dest[0], 'x');
    tl::ZUSafeStrcpy(dest, nullptr, 5);
    EXPECT_EQ(dest[0], 'x');
    // A null destination must simply return; there is nothing to check but that the call comes
    // back.
    tl::ZUSafeStrcpy(nullptr, "a", 5);
    tl::ZUSafeStrcpy(dest, "abc", 255);
    EXPECT_STREQ(dest, "abc");
}

TEST(FormatShortName, StepsUntilTheNameFits)
{
    struct Case {
        std::size_t max;
        const char* name;
        const char* expected;
    };
    // The steps run in a fixed order, each only while the name is too long: abbreviations,
    // separators, vowels, then a cut in the middle. "Umbrella" to 3 loses a and e, giving
    // "Umbrll", and the cut keeps one character in front and two at the back: "Ull". For an odd
    // limit the back gets the extra character.
    const Case cases[] = {
        {20, "Short", "Short"},
        {5, "Short", "Short"},
        {10, "Microphone Channel", "Mic Chn"}, // abbreviations are all applied
        {8, "Mic-Frequency", "Mic-Frq"},       // fits after the first step
        {6, "a b c d e", "abcd e"},            // separators, left to right
        {3, "a  b", "a b"},                    // the moved-in separator is skipped
        {8, "abcdefghij", "abcdfghj"},         // vowels from the end, leading vowel kept
        {7, "abcdefghij", "abcfghj"},          // then the middle cut: three and four
        {5, "bcdfghjk", "bchjk"},              // eight consonants: first two, last three
        {4, "bcdfghjk", "bcjk"},               // even: two and two
        {3, "Umbrella", "Ull"},
        {0, "xyz", ""},
    };
    for (const Case& c : cases) {
        std::string name = c.name;
        tl::FormatShortName(c.max, name);
        EXPECT_EQ(name, c.expected) << c.name << " to " << c.max;
    }

    // Long host track names: the cut takes the whole length.
    std::string longName(300, 'b');
    // Different ends make the cut visible: three characters survive from each side of 300. The Y
    // stays, so it is not dropped as a vowel.
    longName.replace(0, 3, "XYZ");
    longName.replace(297, 3, "PQR");
    tl::FormatShortName(6, longName);
    EXPECT_EQ(longName, "XYZPQR");
}

TEST(OffsetOSTypeAlphanumerically, StepsThroughLettersAndDigits)
{
    using tl::ZCFourCC;
    // The order is digits, capitals, small letters, then back to 0, and each character steps on
    // its own without a carry. So z becomes 0, 9 becomes A and Z becomes a.
    EXPECT_EQ(tl::OffsetOSTypeAlphanumerically(ZCFourCC("z9Za"), 1).Value(), ZCFourCC("0Aab").Value());
    EXPECT_EQ(tl::OffsetOSTypeAlphanumerically(ZCFourCC("0Aab"), -1).Value(), ZCFourCC("z9Za").Value());
    EXPECT_EQ(tl::OffsetOSTypeAlphanumerically(ZCFourCC("abcd"), 0).Value(), ZCFourCC("abcd").Value());
    // The cycle has 62 characters, so an offset of 62 changes nothing, and 63 + 62*1000 on the
    // next check counts as 1.
    EXPECT_EQ(tl::OffsetOSTypeAlphanumerically(ZCFourCC("aaaa"), 62).Value(), ZCFourCC("aaaa").Value());
    EXPECT_EQ(tl::OffsetOSTypeAlphanumerically(ZCFourCC("aaaa"), 63 + 62 * 1000).Value(), ZCFourCC("bbbb").Value());
    // Going back two from a passes Z and ends at Y.
    EXPECT_EQ(tl::OffsetOSTypeAlphanumerically(ZCFourCC("aaaa"), -2).Value(), ZCFourCC("YYYY").Value());
    // A character that is no letter or digit moves to the next one that is.
    EXPECT_EQ(tl::OffsetOSTypeAlphanumerically(ZCFourCC("PNG "), 1).Value(), ZCFourCC("QOH0").Value());
    EXPECT_EQ(tl::OffsetOSTypeAlphanumerically(ZCFourCC(0x7F7F7F7Fu), 1).Value(), ZCFourCC("0000").Value());
    // The next valid character follows byte order: '[' lies between Z and a, so it becomes a. 0xE9
    // and '{' lie beyond z and wrap to 0, and '-' lies below 0 and moves up to it.
    EXPECT_EQ(tl::OffsetOSTypeAlphanumerically(ZCFourCC(0xE92D7B5Bu), 1).Value(), ZCFourCC("000a").Value());

    // With three arguments, the middle one picks a single character, counted from the left at 0,
    // and the last is the offset. Index 4 is past the end and leaves the code unchanged.
    EXPECT_EQ(tl::OffsetOSTypeAlphanumerically(ZCFourCC("abcd"), 0, 1).Value(), ZCFourCC("bbcd").Value());
    EXPECT_EQ(tl::OffsetOSTypeAlphanumerically(ZCFourCC("abcd"), 3, -1).Value(), ZCFourCC("abcc").Value());
    EXPECT_EQ(tl::OffsetOSTypeAlphanumerically(ZCFourCC("abcd"), 4, 1).Value(), ZCFourCC("abcd").Value());
}
