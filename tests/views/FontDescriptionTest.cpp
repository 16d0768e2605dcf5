/*
 * Checks the font description as a value that is ordered, validated, copied and passed through
 * XML. One test compares every pair of a sorted list, another probes the limits for size and name
 * length, and the last writes a font to XML, lets Python parse the text, then reads it back over a
 * font that already holds other values.
 */
#include "views/ZCFontDescription.h"

#include "support/TestEnvironment.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace TOLVA_NAMESPACE;
using PluginViewManager::ZCFontDescription;

namespace {

ZCFontDescription Font(const char* name, unsigned short size, std::uint32_t style, ZCRGBAColor color)
{
    ZCFontDescription f(name, size);
    f.style = style;
    f.color = color;
    return f;
}

} // namespace

TEST(FontDescription, OrderAndEqualityGoByNameSizeStyleThenColourBytes)
{
    // Each entry sorts strictly before the next.
    const std::vector<ZCFontDescription> ordered = {
        Font("Arial", 12, 0, {0, 0, 0, 255}),  Font("Tahoma", 9, 8, {0, 0, 0, 255}),
        Font("Tahoma", 12, 0, {9, 9, 9, 255}), Font("Tahoma", 12, 4, {0, 0, 0, 255}),
        Font("Tahoma", 12, 8, {0, 0, 0, 255}), Font("Tahoma", 12, 8, {1, 0, 0, 0}),
        Font("Tahoma", 12, 8, {1, 0, 1, 0}),   Font("Tahoma", 12, 8, {1, 1, 0, 0}),
        Font("Tahoma", 12, 8, {1, 1, 0, 7}),   Font("Tahoma", 12, 8, {1, 1, 0, 8}),
        Font("Tahoma", 300, 0, {0, 0, 0, 0}),  Font("Verdana", 5, 0, {0, 0, 0, 0}),
    };
    // All 144 ordered pairs are compared, so the diagonal shows that no entry is less than itself,
    // and each pair is tried both ways round.
    for (std::size_t i = 0; i < ordered.size(); ++i)
        for (std::size_t j = 0; j < ordered.size(); ++j) {
            EXPECT_EQ(i < j, ordered[i] < ordered[j]) << i << " " << j;
            EXPECT_EQ(i == j, ordered[i] == ordered[j]) << i << " " << j;
            EXPECT_EQ(i != j, ordered[i] != ordered[j]) << i << " " << j;
        }
    // Entry 5 differs from entry 4 in colour alone, so a copy that dropped the colour would
    // compare unequal here.
    ZCFontDescription copy(ordered[5]);
    EXPECT_EQ(ordered[5], copy);
    copy = ordered[2];
    EXPECT_EQ(ordered[2], copy);
}

TEST(FontDescription, ValidityAndNameCut)
{
    EXPECT_TRUE(ZCFontDescription("Tahoma", 5).IsValid());
    EXPECT_FALSE(ZCFontDescription("Tahoma", 4).IsValid());
    EXPECT_FALSE(ZCFontDescription("", 12).IsValid());
    const std::string longName(40, 'n');
    ZCFontDescription cut(longName.c_str(), 12);
    // The name holds at most 31 characters: the 40 given are cut without an error.
    EXPECT_EQ(longName.substr(0, 31), cut.name.c_str());
    const ZCRGBAColor black = ZCFontDescription().color;
    EXPECT_EQ(255, black.alpha);
    EXPECT_EQ(0, black.red + black.green + black.blue);
}

TEST(FontDescription, XMLWritesSetStylesOnlyAndReadingNeverClearsABit)
{
    ZCFontDescription font = Font("Verdana", 14, ZCFontDescription::kBold | ZCFontDescription::kItalic, {1, 2, 3, 4});
    XML::CXMLElement root("Font", "");
    font.WriteToXML(&root);
    std::string text;
    XML::WriteXMLToString(text, &root, false, false, 0);

    // An outside parser sees exactly the four elements in order, and no colour.
    const auto seen = tolva_test::RunPython("import sys, xml.etree.ElementTree as E\n"
                                            "r = E.fromstring(sys.stdin.read())\n"
                                            "print(' '.join(c.tag + '=' + (c.text or '') for c in r))\n",
                                            {}, text);
    EXPECT_EQ(0, seen.status);
    EXPECT_EQ("Name=Verdana Size=14 Bold= Italic=\n", seen.out);

    XML::CXMLElement parsed;
    XML::CXMLTreeBuilder builder(parsed);
    ASSERT_EQ(0, builder.BuildFromSingleBuffer(text.data(), text.size()));
    // Name and size start out different from the XML, so they must be overwritten. Underline is
    // set beforehand and has no element in the text, so it has to survive while bold and italic
    // are added.
    ZCFontDescription back("Arial", 9);
    back.style = ZCFontDescription::kUnderline;
    back.ReadFromXML(&parsed);
    EXPECT_STREQ("Verdana", back.name.c_str());
    EXPECT_EQ(14, back.size);
    EXPECT_EQ(ZCFontDescription::kUnderline | ZCFontDescription::kBold | ZCFontDescription::kItalic, back.style);
    // The written font had alpha 4; 255 is what the constructor gave.
    EXPECT_EQ(255, back.color.alpha); // colour not read
}
