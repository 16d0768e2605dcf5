/*
 * Pins down how single values, lists and small structures are turned into element text, attributes
 * or sub-elements and back. Most tests run a table of inputs through one reader and compare the
 * value, then check the exact text of the matching writer. The targets often start with a value
 * that differs from the expected one, which shows whether a reader sets, keeps or clears them.
 * Number formats and separators are compared literally, so a change in either shows here.
 */
#include "xml/XMLValueConversions.h"
#include "foundation/ZCFourCC.h"
#include "xml/CXMLTreeBuilder.h"

#include <gtest/gtest.h>

using namespace TOLVA_NAMESPACE;
using XML::CXMLElement;

namespace {

// Returns the tree by value. A parse failure is reported with the text but does not stop the test,
// which goes on with whatever was built.
CXMLElement Parse(const std::string& text)
{
    CXMLElement root;
    XML::CXMLTreeBuilder builder(root);
    EXPECT_EQ(builder.BuildFromSingleBuffer(text.data(), text.size()), 0) << text;
    return root;
}

} // namespace

TEST(XMLValueConversions, BoolsAndScalars)
{
    struct Case {
        const char* text;
        bool value;
    } bools[] = {{"false", false}, {"no", false}, {"False", true}, {"", true}, {"yes", true}, {"0", true}};
    for (const Case& c : bools) {
        // Starts as the opposite, so a reader that leaves the value alone fails the case.
        bool v = !c.value;
        CXMLElement e("b", c.text);
        XML::ReadFromXML_Bool(&e, v);
        EXPECT_EQ(v, c.value) << c.text;
    }
    // Leading blanks are skipped and reading stops at the first character that is no digit.
    CXMLElement e("n", " 42xyz");
    int i = 0;
    XML::ReadFromXML_Int(&e, i);
    EXPECT_EQ(i, 42);
    e.SetText("nope");
    XML::ReadFromXML_Int(&e, i);
    // Text without a number leaves the old value in place.
    EXPECT_EQ(i, 42);
    e.SetText("70000");
    unsigned short us = 7;
    XML::ReadFromXML_Int(&e, us);
    // 70000 does not fit 16 bits. The old value is kept rather than the wrapped one, 4464.
    EXPECT_EQ(us, 7);
    e.SetText("2.5e1");
    double d = 0;
    XML::ReadFromXML_Float(&e, d);
    EXPECT_DOUBLE_EQ(d, 25.0);
}

TEST(XMLValueConversions, ListsWriteTenPerLineAndReadBack)
{
    CXMLElement e("list", "");
    std::vector<double> twelve;
    // Twelve values, so that the line break after the tenth shows; halves are exact in binary and
    // compare equal after reading back.
    for (int i = 0; i < 12; ++i)
        twelve.push_back(i + 0.5);
    XML::WriteToXML_Float_Vector(twelve, &e);
    EXPECT_EQ(e.GetText(), "0.5 1.5 2.5 3.5 4.5 5.5 6.5 7.5 8.5 9.5\n10.5 11.5");
    std::vector<double> back;
    XML::ReadFromXML_Float_Vector(&e, back);
    EXPECT_EQ(back, twelve);

    // A run of separators counts as one, so the two commas add no entry. The x is no number but
    // still takes a place, as 0.
    CXMLElement mixed("m", "1.5,,2 ;x\t+3");
    std::vector<float> f;
    XML::ReadFromXML_Float_Vector(&mixed, f);
    EXPECT_EQ(f, (std::vector<float>{1.5f, 2.f, 0.f, 3.f}));

    CXMLElement ints("i", "");
    const short s[] = {-1, 2, 3};
    XML::WriteToXML_Int_Array(s, 3, &ints);
    EXPECT_EQ(ints.GetText(), "-1 2 3");
    std::vector<int> iv;
    XML::ReadFromXML_Int_Vector(&ints, iv);
    EXPECT_EQ(iv, (std::vector<int>{-1, 2, 3}));
    XML::WriteToXML_Int_Vector(std::vector<unsigned>{4000000000u}, &ints);
    // The new number is joined to the old text with no blank between, so 3 and 4000000000 run
    // together. Clear the text first when writing to an element that is in use.
    EXPECT_EQ(ints.GetText(), "-1 2 34000000000"); // writers append

    CXMLElement flags("f", "");
    // A flag word is written as a signed number: with its 16 bits set, a short is -1.
    XML::WriteToXML_Flags_Vector(std::vector<TBitVector<short>>{TBitVector<short>(short(0xFFFF)), 5}, &flags);
    EXPECT_EQ(flags.GetText(), "-1 5");
    std::vector<TBitVector<short>> fv;
    XML::ReadFromXML_Flags_Vector(&flags, fv);
    ASSERT_EQ(fv.size(), 2u);
    // Cast to unsigned, since the short compared directly would be -1 and not 65535.
    EXPECT_EQ(static_cast<unsigned short>(fv[0].Value()), 0xFFFF);

    // Empty parts between separators are dropped here, so the double semicolon gives no empty
    // string.
    CXMLElement words("w", "a,b;;c");
    std::vector<std::string> sv;
    XML::ReadFromXML_String_Vector(&words, sv, ",;");
    EXPECT_EQ(sv, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(XMLValueConversions, PointsAndSizes)
{
    struct Case {
        const char* xml;
        int x, y;
    } cases[] = {
        {"<p x='3' v='4'/>", 3, 4},
        {"<p/>", 0, 0},
        {"<p h='1' x='9' v='2'/>", 1, 2},
        {"<p><h>5</h><v>6</v><x>9</x></p>", 5, 6},
    };
    for (const Case& c : cases) {
        CXMLElement e = Parse(c.xml);
        // Starts at -1, so the case without coordinates shows that missing ones are set to 0 and
        // not left alone.
        ZCPoint2D<int> p(-1, -1);
        XML::ReadFromXML_ZCPoint(&e, p);
        EXPECT_EQ(p.x, c.x) << c.xml;
        EXPECT_EQ(p.y, c.y) << c.xml;
    }
    CXMLElement fp("p", "");
    XML::WriteToXML_ZCPoint(ZCPoint2D<float>(1.25f, -2.f), &fp);
    // Floats get five decimals and doubles ten. Each attribute ends with a carriage return, the
    // last one too.
    EXPECT_EQ(fp.GetAttribString(), "h=\"1.25000\"\rv=\"-2.00000\"\r");
    CXMLElement dp("p", "");
    XML::WriteToXML_ZCPoint(ZCPoint2D<double>(0.1, 2), &dp);
    EXPECT_EQ(dp.GetAttribString(), "h=\"0.1000000000\"\rv=\"2.0000000000\"\r");

    CXMLElement se("s", "");
    XML::WriteToXML_ZCSize(ZCSize2D<double>(1.5, 2), &se);
    // Sizes are written as sub-elements, with six decimals even for double.
    EXPECT_STREQ(se.SubElementText("Width"), "1.500000");
    EXPECT_STREQ(se.SubElementText("Height"), "2.000000");
    ZCSize2D<double> sz;
    XML::ReadFromXML_ZCSize(&se, sz);
    EXPECT_DOUBLE_EQ(sz.width, 1.5);
    EXPECT_DOUBLE_EQ(sz.height, 2.0);
}

TEST(XMLValueConversions, RectanglesRoundTripIncludingEmptyOnes)
{
    struct Case {
        const char* xml;
        // Expected edges in the order the constructor takes them, not in the order of the
        // attributes.
        short top, left, bottom, right;
    } cases[] = {
        {"<r left='10' top='20' width='30' height='40'/>", 20, 10, 60, 40},
        {"<r left='10' right='50' width='30'/>", 0, 10, 0, 40},        // a non-zero width wins
        {"<r left='10' right='50' width='0'/>", 0, 10, 0, 50},         // a zero width leaves right
        {"<r left='10' top='5' width='0' height='0'/>", 5, 10, 5, 10}, // empty: right = left
        {"<r><left>1</left><right>3</right><bottom>4</bottom></r>", 0, 1, 4, 3},
    };
    for (const Case& c : cases) {
        CXMLElement e = Parse(c.xml);
        ZURect<short> r;
        XML::ReadFromXML_ZURect(&e, r);
        EXPECT_EQ(r, ZURect<short>(c.top, c.left, c.bottom, c.right)) << c.xml;
    }
    // An empty rectangle, a plain one and one with negative edges. The last is written with width
    // -2 - (-6) = 4 and read back as -6 + 4 = -2.
    for (ZURect<int> r : {ZURect<int>(5, 10, 5, 10), ZURect<int>(1, 2, 30, 40), ZURect<int>(-5, -6, -1, -2)}) {
        CXMLElement e("r", "");
        XML::WriteToXML_ZURect(r, &e);
        // Starts with 99 on each side, so an edge the reader skips cannot pass unnoticed.
        ZURect<int> back(99, 99, 99, 99);
        XML::ReadFromXML_ZURect(&e, back);
        EXPECT_EQ(back, r);
    }
    CXMLElement de("r", "");
    // Top 0, left 0.5, bottom 1 and right 2 give a width of 1.5 and a height of 1.
    XML::WriteToXML_ZURect(ZURect<double>(0, 0.5, 1, 2), &de);
    EXPECT_EQ(de.GetAttribString(),
              "left=\"0.5000000000\"\rtop=\"0.0000000000\"\rwidth=\"1.5000000000\"\rheight=\"1.0000000000\"\r");
}

TEST(XMLValueConversions, Colours)
{
    struct Case {
        const char* xml;
        ZCRGBAColor start;
        ZCRGBAColor expected;
    } cases[] = {
        {"<c red='10'/>", ZCRGBAColor(1, 2, 3, 4), ZCRGBAColor(10, 255, 255, 255)},
        {"<c red='266' alpha='x'/>", ZCRGBAColor(), ZCRGBAColor(10, 255, 255, 255)},
        {"<c><Green>7</Green><Alpha>300</Alpha><red>1</red></c>", ZCRGBAColor(1, 2, 3, 4), ZCRGBAColor(1, 7, 3, 44)},
    };
    for (const Case& c : cases) {
        CXMLElement e = Parse(c.xml);
        ZCRGBAColor color = c.start;
        XML::ReadFromXML_ZCRGBAColor(&e, color);
        EXPECT_EQ(color, c.expected) << c.xml;
    }
    CXMLElement e("c", "");
    XML::WriteToXML_ZCRGBAColor(ZCRGBAColor(0, 128, 255, 1), &e);
    EXPECT_EQ(e.GetAttribString(), "red=\"0\"\rgreen=\"128\"\rblue=\"255\"\ralpha=\"1\"\r");
}

TEST(XMLValueConversions, FourCharacterCodesAndCDATAEntities)
{
    struct Case {
        const char* text;
        std::uint32_t code;
    } cases[] = {{"'abcd'", 0x61626364},  {"abcd", 0x61626364}, {"abc", 0x3F3F3F3F},
                 {"'abcde'", 0x61626364}, {"'ab'", 0x3F3F3F3F}, {"", 0x3F3F3F3F}};
    for (const Case& c : cases) {
        CXMLElement e("c", c.text);
        ZCFourCC code(0u);
        XML::ReadFromXML_ZCFourCC(&e, code);
        EXPECT_EQ(code.Value(), c.code) << c.text;
    }
    CXMLElement e("c", "old");
    XML::WriteToXML_ZCFourCC(ZCFourCC("XPst"), &e);
    // Replaces the old text, unlike the list writers, which append.
    EXPECT_EQ(e.GetText(), "'XPst'");

    // Covers the end mark of a CDATA section, empty text, repeated brackets and an entity that is
    // already there, which must come back unchanged.
    for (std::string text : {"a[b]]>c", "", "[[", "&amp;]"}) {
        std::string in = XML::InsertCDATAEntities(text);
        // With no closing bracket left, the text cannot end a CDATA section early.
        EXPECT_EQ(in.find(']'), std::string::npos);
        EXPECT_EQ(XML::RemoveCDATAEntities(in), text);
    }
    // A name without its semicolon is no entity and stays as it is, also at the very end of the
    // text.
    EXPECT_EQ(XML::RemoveCDATAEntities("&rsqb;&lsqb;&lsq"), "][&lsq");
}
