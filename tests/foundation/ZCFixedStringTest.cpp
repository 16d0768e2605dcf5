#include "foundation/ZCFixedString.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>

namespace tl = TOLVA_NAMESPACE;
using tl::ZCFixedString;
using tl::ZCFixedStringBase;

namespace {

// Checks the invariants every write must keep.
template <std::uint32_t N> void ExpectWellFormed(const ZCFixedString<N>& s)
{
    ASSERT_LE(s.length(), N);
    EXPECT_EQ(s.c_str()[s.length()], '\0');
    EXPECT_EQ(std::strlen(s.c_str()), s.length());
}

std::string Printf(const char* format, double value, int precision)
{
    char text[512];
    std::snprintf(text, sizeof text, format, precision, value);
    return text;
}

} // namespace

TEST(ZCFixedString, EveryWriteStopsAtTheCapacityAndKeepsTheNul)
{
    ZCFixedString<4> s;
    s << "abcdef";
    EXPECT_STREQ(s.c_str(), "abcd");
    EXPECT_EQ(s.length(), 4u);
    ExpectWellFormed(s);

    // Each kind of write, starting from a nearly full string.
    struct Case {
        const char* what;
        void (*write)(ZCFixedStringBase&);
        const char* expected;
    };
    const Case cases[] = {
        {"append n chars", [](ZCFixedStringBase& t) { t.append('x', 10); }, "abxx"},
        {"append range",
         [](ZCFixedStringBase& t) {
             const char r[] = "12345";
             t.append(r, r + 5);
         },
         "ab12"},
        {"append counted", [](ZCFixedStringBase& t) { t.append("12345", 1); }, "ab1"},
        {"stream int", [](ZCFixedStringBase& t) { t << -12345; }, "ab-5"},
        {"stream double", [](ZCFixedStringBase& t) { t << 3.25; }, "ab3."},
        {"stream bool", [](ZCFixedStringBase& t) { t << true; }, "abtr"},
        {"stream std::string", [](ZCFixedStringBase& t) { t << std::string("wxyz"); }, "abwx"},
        {"hex binary",
         [](ZCFixedStringBase& t) {
             const unsigned char b[] = {0x12, 0xAB};
             t.append_hex_binary(b, 2);
         },
         "abAB"},
        {"random chars", [](ZCFixedStringBase& t) { t.append_random_chars(9); }, nullptr},
        {"pointer", [](ZCFixedStringBase& t) { t << static_cast<const void*>(&t); }, "ab(*"},
        {"assign", [](ZCFixedStringBase& t) { t.assign("0123456789"); }, "0123"},
        {"char n times", [](ZCFixedStringBase& t) { t = 'q'; }, "q"},
    };
    for (const Case& c : cases) {
        ZCFixedString<4> t("ab");
        c.write(t);
        ExpectWellFormed(t);
        if (c.expected)
            EXPECT_STREQ(t.c_str(), c.expected) << c.what;
        else
            EXPECT_EQ(t.length(), 4u) << c.what;
    }
}

// A cut at the capacity never splits a UTF-8 character: it backs off to the
// last whole one. Bytes that are no UTF-8 sequence are cut where they are.
TEST(ZCFixedString, CapacityCutsKeepWholeUTF8Characters)
{
    const std::string e = "\xC3\xA9";            // two bytes
    const std::string euro = "\xE2\x82\xAC";     // three
    const std::string clef = "\xF0\x9D\x84\x9E"; // four
    struct Case {
        const char* what;
        std::string start;
        std::string written;
        std::string expected;
    };
    const Case cases[] = {
        {"two bytes at the end", "", "abc" + e, "abc"},
        {"two bytes whole", "", "ab" + e, "ab" + e},
        {"three bytes", "", "a" + euro + "x", "a" + euro},
        {"three bytes cut after one", "", "abc" + euro, "abc"},
        {"three bytes cut after two", "", "ab" + euro, "ab"},
        {"four bytes", "", "a" + clef, "a"},
        {"appended", "ab", e + e, "ab" + e},
        {"appended past a whole one", "a", e + euro, "a" + e},
        {"Latin-1 byte before ASCII", "", "abc\xE9xyz", "abc\xE9"},
        {"lone continuation bytes", "", "a\x80\x80\x80\x80\x80", "a\x80\x80\x80"},
    };
    for (const Case& c : cases) {
        ZCFixedString<4> t(c.start.c_str());
        t.append(c.written.c_str());
        ExpectWellFormed(t);
        EXPECT_EQ(std::string(t.c_str()), c.expected) << c.what;
        ZCFixedString<4> assigned;
        assigned = (c.start + c.written).c_str();
        EXPECT_EQ(std::string(assigned.c_str()), c.expected) << c.what << " (assigned)";
        ZCFixedString<4> streamed(c.start.c_str());
        streamed << c.written;
        EXPECT_EQ(std::string(streamed.c_str()), c.expected) << c.what << " (streamed)";
    }
    // 128 two-byte characters into 255 bytes: 127 whole ones.
    std::string many;
    for (int i = 0; i < 128; ++i)
        many += e;
    const ZCFixedString<255> text(many.c_str());
    EXPECT_EQ(text.length(), 254u);
    EXPECT_EQ(std::string(text.c_str()), many.substr(0, 254));
    // A count the caller gives is taken as given.
    ZCFixedString<8> counted;
    counted.assign(many.c_str(), 3);
    EXPECT_EQ(counted.length(), 3u);
}

TEST(ZCFixedString, ConstructorsAndAssignment)
{
    const ZCFixedString<15> base("path");
    EXPECT_STREQ(ZCFixedString<15>(base, "/leaf").c_str(), "path/leaf");
    EXPECT_STREQ(ZCFixedString<15>(base, nullptr).c_str(), "path");
    EXPECT_STREQ(ZCFixedString<15>(nullptr, "second").c_str(), "second");
    EXPECT_STREQ(ZCFixedString<15>("first", nullptr).c_str(), "first");
    EXPECT_STREQ(ZCFixedString<15>(static_cast<const char*>(nullptr)).c_str(), "");
    EXPECT_STREQ(ZCFixedString<15>("abcdef", 3).c_str(), "abc");
    EXPECT_STREQ(ZCFixedString<15>("ab", 7).c_str(), "ab");
    EXPECT_STREQ(ZCFixedString<15>('z', 3).c_str(), "zzz");
    EXPECT_STREQ(ZCFixedString<31>(std::int64_t(-5000000000)).c_str(), "-5000000000");
    EXPECT_STREQ(ZCFixedString<31>(0.5).c_str(), "0.5000000000");

    ZCFixedString<15> copy(base);
    EXPECT_STREQ(copy.c_str(), "path");
    EXPECT_NE(copy.c_str(), base.c_str());
    copy << "!";
    EXPECT_STREQ(base.c_str(), "path");

    ZCFixedString<15> a("abc");
    a = a; // self-assignment keeps the text
    EXPECT_STREQ(a.c_str(), "abc");
    a = a.c_str() + 1; // from its own buffer
    EXPECT_STREQ(a.c_str(), "bc");
    a = static_cast<const char*>(nullptr);
    EXPECT_TRUE(a.empty());
    a.assign("hello", 2);
    EXPECT_STREQ(a.c_str(), "he");
    const char range[] = "wor\0ld";
    a.assign(range, range + 6);
    EXPECT_STREQ(a.c_str(), "wor");
    EXPECT_TRUE(a.clear().empty());

    // A bigger string narrows into a smaller one.
    ZCFixedString<3> small(ZCFixedString<15>("abcdef"));
    EXPECT_STREQ(small.c_str(), "abc");

    // The base wraps a caller's buffer.
    struct Wrapper : ZCFixedStringBase {
        using ZCFixedStringBase::ZCFixedStringBase;
    };
    char buffer[6];
    std::memset(buffer, 'x', sizeof buffer);
    Wrapper w(buffer, 5);
    EXPECT_EQ(buffer[0], '\0');
    w << "abcdefgh";
    EXPECT_STREQ(buffer, "abcde");

    // A wrapper without a buffer holds nothing and ignores every write.
    Wrapper none(nullptr, 5);
    none << 'c' << -5 << 7u << 1.5 << "text" << static_cast<const void*>(buffer);
    none.ZCFixedStringBase::operator=('c');
    none.append('c', 3).append_hex_binary("ab", 2).append_random_chars(3);
    none.reposition_end();
    EXPECT_EQ(none.capacity(), 0u);
    EXPECT_EQ(none.c_str(), nullptr);
    EXPECT_EQ(none.length(), 0u);
    EXPECT_EQ(none.compare("x"), 1);
    EXPECT_EQ(none.find('c'), ZCFixedStringBase::npos);
    int i = 7;
    unsigned u = 7;
    long long ll = 7;
    unsigned long long ull = 7;
    double d = 7;
    none >> i >> u >> ll >> ull >> d;
    // No digits read as 0.
    EXPECT_EQ(i, 0);
    EXPECT_EQ(u, 0u);
    EXPECT_EQ(ll, 0);
    EXPECT_EQ(ull, 0u);
    EXPECT_EQ(d, 0.0);
}

TEST(ZCFixedString, IntegersAndRadix)
{
    ZCFixedString<63> s;
    s << short(-32768) << ' ' << std::numeric_limits<long long>::min() << ' '
      << std::numeric_limits<unsigned long long>::max() << ' ' << 0 << ' ' << 7u;
    EXPECT_STREQ(s.c_str(), "-32768 -9223372036854775808 18446744073709551615 0 7");

    struct Case {
        std::uint64_t value;
        unsigned radix;
        const char* text;
    };
    const Case cases[] = {{255, 16, "FF"}, {35, 36, "Z"}, {5, 2, "101"}, {0, 8, "0"}, {99, 1, ""}, {99, 37, ""}};
    for (const Case& c : cases) {
        ZCFixedString<31> t;
        t.append_uint(c.value, c.radix);
        EXPECT_STREQ(t.c_str(), c.text) << c.value << " radix " << c.radix;
    }

    // A cut keeps the lowest-order digits.
    ZCFixedString<5> cut("ab");
    cut.append_uint(12345, 10);
    EXPECT_STREQ(cut.c_str(), "ab345");
}

TEST(ZCFixedString, FloatingPointTextsMatchPrintfInTheCLocale)
{
    const double values[] = {0.0,  -0.0,  0.5,     1.0 / 3.0, -2.675,  1e-7, 123456789.125,
                             1e21, 1e300, DBL_MIN, DBL_MAX,   -1e-320, 0.1,  42.0};
    for (double v : values) {
        ZCFixedString<255> d, f, g, p2, neg;
        d << v;
        f << float(v);
        g.append_double_with_precision(v, -1);
        p2 << tl::PDoubleWithPrecision(v, 2);
        neg.append_double_with_precision(v, -3);
        // The text of one number is cut at 31 characters.
        EXPECT_EQ(std::string(d.c_str()), Printf("%.*f", v, 10).substr(0, 31)) << v;
        EXPECT_EQ(std::string(f.c_str()), Printf("%.*f", double(float(v)), 5).substr(0, 31)) << v;
        EXPECT_EQ(std::string(g.c_str()), Printf("%.*g", v, 20).substr(0, 31)) << v;
        EXPECT_EQ(std::string(p2.c_str()), Printf("%.*f", v, 2).substr(0, 31)) << v;
        EXPECT_EQ(std::string(neg.c_str()), Printf("%.*f", v, -3).substr(0, 31)) << v;
    }
    ZCFixedString<31> s;
    s.append_double_with_precision(0.5, -1);
    EXPECT_STREQ(s.c_str(), "0.5");
    s.clear().append_double_with_precision(0.5, 2);
    EXPECT_STREQ(s.c_str(), "0.50");
    s.clear() << std::numeric_limits<double>::infinity() << ' ' << -std::numeric_limits<double>::infinity() << ' '
              << std::nan("");
    EXPECT_STREQ(s.c_str(), "inf -inf nan");
    s.clear().append_double_with_precision(1.0 / 3.0, 200);
    EXPECT_EQ(s.length(), 31u);
    EXPECT_STREQ(s.c_str(), "0.33333333333333331482961625624");
}

TEST(ZCFixedString, NumbersIgnoreADecimalCommaLocale)
{
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "locale de_DE.UTF-8 is not installed";
    char probe[32];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    const bool commaActive = std::string(probe) == "1,5";

    ZCFixedString<127> s;
    s << 1.5 << ' ' << 2.25f << ' ' << tl::PDoubleWithPrecision(0.125, -1) << ' ' << tl::PDoubleWithPrecision(3.5, 1);
    double d = 0;
    float f = 0;
    ZCFixedString<31>("2.75") >> d;
    ZCFixedString<31>("-0.5e1") >> f;
    std::setlocale(LC_NUMERIC, saved.c_str());

    EXPECT_TRUE(commaActive);
    EXPECT_STREQ(s.c_str(), "1.5000000000 2.25000 0.125 3.5");
    EXPECT_EQ(d, 2.75);
    EXPECT_EQ(f, -5.0f);
}

TEST(ZCFixedString, StreamingOut)
{
    long long big = 0;
    ZCFixedString<31>("5000000000") >> big;
    EXPECT_EQ(big, 5000000000LL);

    int i = 1;
    ZCFixedString<31>(" -42xyz") >> i;
    EXPECT_EQ(i, -42);
    ZCFixedString<31>("abc") >> i;
    EXPECT_EQ(i, 0);
    ZCFixedString<31>("99999999999") >> i; // saturates as a 32-bit strtol
    EXPECT_EQ(i, std::numeric_limits<int>::max());

    unsigned u = 0;
    ZCFixedString<31>("-1") >> u;
    EXPECT_EQ(u, 0xFFFFFFFFu);
    ZCFixedString<31>("4294967296") >> u;
    EXPECT_EQ(u, 0xFFFFFFFFu);
    unsigned long long ull = 0;
    ZCFixedString<31>("18446744073709551615") >> ull;
    EXPECT_EQ(ull, std::numeric_limits<unsigned long long>::max());

    struct BoolCase {
        const char* text;
        bool start;
        bool expected;
    };
    const BoolCase bools[] = {{"TRUE", false, true}, {"Yes", false, true},    {"1", false, true},
                              {"no", true, false},   {"False", true, false},  {"0", true, false},
                              {"maybe", true, true}, {"maybe", false, false}, {"", true, true}};
    for (const BoolCase& c : bools) {
        bool b = c.start;
        ZCFixedString<15>(c.text) >> b;
        EXPECT_EQ(b, c.expected) << c.text;
    }
}

TEST(ZCFixedString, AccessAndSize)
{
    ZCFixedString<15> s("hello");
    EXPECT_EQ(s.size(), 5u);
    EXPECT_EQ(s.capacity(), 15u);
    EXPECT_EQ(s.max_size(), 15u);
    EXPECT_EQ(s.end() - s.begin(), 5);
    EXPECT_EQ(&s[100], &s[15]); // past the capacity: the last byte of the buffer
    EXPECT_EQ(s[1], 'e');

    char out[4];
    s.copy_to_buffer(sizeof out, out);
    EXPECT_STREQ(out, "hel");
    out[0] = 'x';
    s.copy_to_buffer(0, out);
    EXPECT_EQ(out[0], 'x');
    s.copy_to_buffer(10, nullptr);

    std::strcpy(s.peek(), "hi");
    s.reposition_end();
    EXPECT_EQ(s.length(), 2u);
    std::memset(s.peek(), 'a', 16); // overwrites every byte, the NUL too
    s.reposition_end();
    EXPECT_EQ(s.length(), 15u);
    ExpectWellFormed(s);

    EXPECT_EQ(s.resize(3), 3u);
    EXPECT_STREQ(s.c_str(), "aaa");
    EXPECT_EQ(s.resize(99), 15u);

    std::ostringstream os;
    os << ZCFixedString<15>("out");
    EXPECT_EQ(os.str(), "out");

    std::ostringstream oss;
    oss << "from stream";
    ZCFixedString<31> t;
    t << oss << std::string("!");
    EXPECT_STREQ(t.c_str(), "from stream!");
}

TEST(ZCFixedString, Comparison)
{
    const ZCFixedString<15> e9("\xE9t\xE9");
    const ZCFixedString<15> a("a");
    EXPECT_TRUE(e9 < a); // signed bytes
    EXPECT_FALSE(a < e9);
    EXPECT_EQ(e9.compare(a), 1); // unsigned bytes
    EXPECT_EQ(a.compare(e9), -1);
    EXPECT_TRUE(ZCFixedString<15>("ab") < ZCFixedString<15>("abc"));
    EXPECT_FALSE(ZCFixedString<15>("abc") < ZCFixedString<15>("abc"));

    EXPECT_EQ(a.compare("a"), 0);
    EXPECT_EQ(a.compare("b"), -1);
    EXPECT_EQ(a.compare(static_cast<const char*>(nullptr)), 1);
    EXPECT_EQ(a.compare(""), 1);

    EXPECT_EQ(ZCFixedString<15>("HeLLo").case_insensitive_compare("hello"), 0);
    EXPECT_LT(ZCFixedString<15>("abc").case_insensitive_compare("ABD"), 0);
    EXPECT_GT(ZCFixedString<15>("abd").case_insensitive_compare(ZCFixedString<15>("ABC")), 0);
    EXPECT_EQ(a.case_insensitive_compare(static_cast<const char*>(nullptr)), 1);

    EXPECT_TRUE(ZCFixedString<15>("x") == ZCFixedString<31>("x"));
    EXPECT_TRUE(ZCFixedString<15>("x") != ZCFixedString<31>("y"));
    EXPECT_TRUE(ZCFixedString<15>("text") == std::string("text"));
    EXPECT_TRUE(ZCFixedString<15>("te") == std::string("te\0xt", 5)); // up to the NUL
    EXPECT_TRUE(ZCFixedString<15>("text") != std::string("texts"));
    EXPECT_TRUE(ZCFixedString<15>("text") == "text");

    const ZCFixedString<31> s("preset.xps");
    EXPECT_TRUE(s.begins_with(""));
    EXPECT_TRUE(s.ends_with(""));
    EXPECT_TRUE(s.begins_with("pre"));
    EXPECT_FALSE(s.begins_with("set"));
    EXPECT_TRUE(s.ends_with(".xps"));
    EXPECT_FALSE(s.ends_with("preset"));
    EXPECT_FALSE(ZCFixedString<3>("ab").ends_with("xab"));
}

TEST(ZCFixedString, Search)
{
    const auto npos = ZCFixedStringBase::npos;
    EXPECT_EQ(npos, 0xFFFFFFFFu);
    const ZCFixedString<31> s("abcabcXY");
    struct Case {
        const char* what;
        std::uint32_t got;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {"find char", s.find('c'), 2},
        {"find char miss", s.find('z'), npos},
        {"rfind char", s.rfind('a'), 3},
        {"find pattern", s.find("bc"), 1},
        {"find from start", s.find("bc", 2), 4},
        {"find empty", s.find(""), npos},
        {"find longer than text", s.find("abcabcXYZ"), npos},
        {"find start past end", s.find("a", 8), npos},
        {"find case insensitive", s.find_case_insensitive("xy"), 6},
        {"find case insensitive upper", s.find_case_insensitive("BCA"), 1},
        {"rfind pattern", s.rfind("abc"), 3},
        {"rfind empty", s.rfind(""), npos},
        {"rfind at end", s.rfind("XY"), 6},
        {"first of", s.find_first_of("YXc"), 2},
        {"first of from", s.find_first_of("a", 1), 3},
        {"first of start past end", s.find_first_of("a", 99), npos},
        {"first not of", s.find_first_not_of("ab"), 2},
        {"first not of all in set", ZCFixedString<7>("aaa").find_first_not_of("a"), npos},
        {"last of", s.find_last_of("ab"), 4},
        {"last of below start", s.find_last_of("a", 4), npos},
        {"last of at start", s.find_last_of("a", 3), 3},
        {"last not of", s.find_last_not_of("XY"), 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what;
}

TEST(ZCFixedString, EditingInPlace)
{
    struct Case {
        const char* start;
        void (*edit)(ZCFixedString<15>&);
        const char* expected;
    };
    const Case cases[] = {
        {"hello", [](ZCFixedString<15>& s) { s.erase(-2, 5); }, "hel"},
        {"hello", [](ZCFixedString<15>& s) { s.erase(1, 2); }, "hlo"},
        {"hello", [](ZCFixedString<15>& s) { s.erase(5, 1); }, "hello"},
        {"hello", [](ZCFixedString<15>& s) { s.erase(0, 0); }, "hello"},
        {"hello", [](ZCFixedString<15>& s) { s.erase(-9, 1); }, "hello"},
        {"a-b c-d", [](ZCFixedString<15>& s) { s.erase_all_of("- "); }, "abcd"},
        {"a-b c-d", [](ZCFixedString<15>& s) { s.erase_all_not_of("ab"); }, "ab"},
        {"hello", [](ZCFixedString<15>& s) { s.reverse(); }, "olleh"},
        {"hello", [](ZCFixedString<15>& s) { s.reverse(s.peek() + 1, s.peek() + 4); }, "hlleo"},
        {"MiXed \xC4", [](ZCFixedString<15>& s) { s.to_lower(); }, "mixed \xC4"},
        {"MiXed \xE4", [](ZCFixedString<15>& s) { s.to_upper(); }, "MIXED \xE4"},
    };
    for (const Case& c : cases) {
        ZCFixedString<15> s(c.start);
        c.edit(s);
        EXPECT_STREQ(s.c_str(), c.expected) << c.start;
        ExpectWellFormed(s);
    }

    ZCFixedString<15> s("hello");
    EXPECT_EQ(s.replace('l', 'L'), 2u);
    EXPECT_STREQ(s.c_str(), "heLLo");
    s = "hello";
    EXPECT_EQ(s.replace('l', static_cast<const char*>(nullptr)), 2u);
    EXPECT_STREQ(s.c_str(), "heo");
    s = "a.b.c";
    EXPECT_EQ(s.replace('.', "::"), 2u);
    EXPECT_STREQ(s.c_str(), "a::b::c");
    ZCFixedString<6> cut("a.b.c");
    EXPECT_EQ(cut.replace('.', "---"), 2u); // stops at the capacity, still counts
    EXPECT_STREQ(cut.c_str(), "a---b-");
    s = "ab";
    EXPECT_EQ(s.replace('a', s.c_str()), 1u); // replacement from its own buffer
    EXPECT_STREQ(s.c_str(), "abb");
}

TEST(ZCFixedString, Substr)
{
    const ZCFixedString<15> s("hello");
    struct Case {
        std::uint32_t position;
        int count;
        const char* expected;
    };
    const Case cases[] = {{1, -1, "ell"}, {9, 2, ""},  {0, 5, "hello"}, {1, 2, "el"},          {3, 99, "lo"},
                          {1, -4, ""},    {1, -9, ""}, {0, 0, ""},      {2, 0x7FFFFFFF, "llo"}};
    for (const Case& c : cases)
        EXPECT_STREQ(s.substr(c.position, c.count).c_str(), c.expected) << c.position << "," << c.count;
}

TEST(ZCFixedString, MiscellaneousStreaming)
{
    ZCFixedString<63> s;
    s << tl::ZCFourCC(0x54657374u) << ' ' << false << ' ' << 'c';
    EXPECT_STREQ(s.c_str(), "Test false c");

    s.clear() << reinterpret_cast<const void*>(std::uintptr_t(0x1234ABCDu));
    EXPECT_STREQ(s.c_str(), "(*000000001234ABCD)");

    s.clear() << tl::PCurrentDateAndTime();
    // "Www Mmm dd hh:mm:ss yyyy"
    ASSERT_EQ(s.length(), 24u);
    EXPECT_EQ(s[3], ' ');
    EXPECT_EQ(s[13], ':');
    EXPECT_EQ(s[16], ':');

    s.clear().append_random_chars(40);
    EXPECT_EQ(s.length(), 40u);
    EXPECT_EQ(s.find_first_not_of(ZCFixedStringBase::alphanum), ZCFixedStringBase::npos);

    // Streaming answers the derived string: a temporary binds to a parameter.
    auto length = [](const ZCFixedString<31>& t) { return t.length(); };
    EXPECT_EQ(length(ZCFixedString<31>() << "n=" << 12), 4u);

    ZCFixedString<15> self("ab");
    self << self;
    EXPECT_STREQ(self.c_str(), "abab");
    self.append(self.c_str());
    EXPECT_STREQ(self.c_str(), "abababab");
}
