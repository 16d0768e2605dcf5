/*
 * Checks how lists of numbers and strings are turned into separated text and how free-form text is
 * read back into integers. Expected results sit in literal tables or beside the calls, and each
 * case compares the whole output string or vector. Reading cases compare the returned code and the
 * collected values separately, because a list can report an error and still deliver values.
 */
#include "xml/ArrayToString.h"
#include "foundation/ZTErrName.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace TOLVA_NAMESPACE;

TEST(JoinStrings, SeparatorsAndLineBreaks)
{
    std::vector<ZCFixedString<31>> items{"a", "b", "c", "d", "e"};
    // Starting with ">" proves that joining appends to the string and does not replace it.
    std::string out = ">";
    JoinStrings(items, ", ", out);
    EXPECT_EQ(out, ">a, b, c, d, e");
    struct Case {
        unsigned n;
        std::size_t count;
        const char* expected;
    } cases[] = {{2, 5, "a b\nc d\ne"}, {5, 5, "a b c d e"}, {1, 3, "a\nb\nc"}, {2, 4, "a b\nc d"}, {3, 0, ""}};
    for (const Case& c : cases) {
        std::vector<ZCFixedString<31>> part(items.begin(), items.begin() + c.count);
        std::string text;
        // With n = 2 and five items the breaks follow b and d; with four items none follows d,
        // since a break stands only between items.
        JoinStringsWithLineBreaks(part, " ", text, c.n);
        EXPECT_EQ(text, c.expected) << c.n << " " << c.count;
    }
}

TEST(ArrayToString, NumbersInTheirTextForms)
{
    std::string out;
    const double d[] = {0.1, -2, 1e300, 12345678901234567890.0};
    FloatArrayToString(d, 4, " ", out, 0);
    // 0.1 is not exact in binary, so its twenty significant digits show the rounding, while -2
    // stays short.
    EXPECT_EQ(out, "0.10000000000000000555 -2 1.0000000000000000525e+300 12345678901234567168");
    out.clear();
    const float f[] = {0.5f, 0.1f};
    FloatArrayToString(f, 2, ";", out, 0);
    EXPECT_EQ(out, "0.5;0.10000000149011611938");
    out.clear();
    const signed char sc[] = {-128, 127};
    IntArrayToString(sc, 2, ",", out, 0);
    EXPECT_EQ(out, "-128,127");
    out.clear();
    const unsigned char uc[] = {255, 0};
    IntArrayToString(uc, 2, ",", out, 0);
    EXPECT_EQ(out, "255,0");
    out.clear();
    std::vector<std::int64_t> big{INT64_MIN, 42};
    IntVectorToString(big, " ", out, 0);
    EXPECT_EQ(out, "-9223372036854775808 42");
    out.clear();
    std::vector<int> twelve(12, 7);
    // Ten values fit on a line, so the remaining two go on the second.
    IntVectorToString(twelve, " ", out, 10);
    EXPECT_EQ(out, "7 7 7 7 7 7 7 7 7 7\n7 7");
}

TEST(StringToIntVector, FreeFormListsSignsAndRanges)
{
    struct Case {
        const char* text;
        std::vector<int> values;
        int result;
    } cases[] = {
        {"1, 2;3x4", {1, 2, 3, 4}, eNoErr},
        {"--5 +-6 - 7", {5, -6, 7}, eNoErr},
        {"1.5", {1, 5}, eNoErr},
        {"", {}, eNoErr},
        {"abc -", {}, eNoErr},
        {"2147483647 -2147483648 2147483648 9", {2147483647, INT32_MIN, 9}, eOutOfRangeNumber},
        {"99999999999999999999999 1", {1}, eOutOfRangeNumber},
    };
    // A value that does not fit is left out and reading goes on: 2147483648 is dropped, 9 is still
    // collected, and the error is returned at the end.
    for (const Case& c : cases) {
        std::vector<int> out;
        EXPECT_EQ(StringToIntVector(c.text, out), c.result) << c.text;
        EXPECT_EQ(out, c.values) << c.text;
    }
    std::vector<short> flags;
    EXPECT_EQ(StringToIntVector("-1 32767 65535", flags), eOutOfRangeNumber);
    EXPECT_EQ(flags, (std::vector<short>{-1, 32767}));
    std::vector<unsigned> u;
    // For an unsigned target -1 wraps to 4294967295 and is no error.
    EXPECT_EQ(StringToIntVector("-1 4294967295", u), eNoErr);
    EXPECT_EQ(u, (std::vector<unsigned>{4294967295u, 4294967295u}));
    std::vector<int> none;
    EXPECT_EQ(StringToIntVector(nullptr, none), eMemNullPointer);

    const char* next = nullptr;
    signed char sc = 0;
    EXPECT_EQ(str_to_int("200 x", next, sc), eOutOfRangeNumber);
    // Unlike the list reader, the single read stores the narrowed value, here -56, along with the
    // error.
    EXPECT_EQ(sc, static_cast<signed char>(200));
    EXPECT_EQ(*next, '\0');
    int v = 3;
    EXPECT_EQ(str_to_int(" - ", next, v), eNotANumber);
    // A sign without digits sets the target to 0, replacing the earlier 3.
    EXPECT_EQ(v, 0);
}
