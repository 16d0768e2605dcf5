/*
 * Checks how a text object measures, shortens, streams and stores its text. The platform is given
 * fixed character widths, so expected pixel sizes can be worked out by hand; they have to be set
 * before a text is measured. Shortening is checked against tables, then against a slow reference
 * on random texts, and finally for the number of measurements it takes. Drawing instructions are
 * decoded by a Python script that knows only the byte layout, and the XML form is written, read by
 * Python and read back.
 */
#include "views/ZCTextObject.h"

#include "foundation/ZUStringConversions.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "platform/PlatformGDI.h"
#include "support/TestEnvironment.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace TOLVA_NAMESPACE;
using PluginViewManager::ZCFontDescription;
using PluginViewManager::ZCTextObject;

namespace {

// Walks a stream by its byte layout alone.
const char* kDecoder = R"(
import struct, sys
data = open(sys.argv[1], 'rb').read()
pos, out = 0, []
while pos < len(data):
    cid, length = data[pos:pos + 4], struct.unpack_from('<i', data, pos + 4)[0]
    name = cid.decode('latin-1')
    if cid == b'\x0d\x3e\x3e\x3e':
        count = struct.unpack_from('<I', data, pos + 16)[0]
        name = 'data:' + data[pos + 28:pos + 28 + count].decode()
    elif cid == b'tnof':
        size, r, g, b, a, flags = struct.unpack_from('<i4Bi', data, pos + 40)
        name += ':%s:%d:%d,%d,%d,%d:%d' % (data[pos + 8:pos + 40].rstrip(b'\0').decode(), size, r, g, b, a, flags)
    elif cid == b'BFRM':
        name += ':%d:%d,%d,%d,%d' % struct.unpack_from('<q4i', data, pos + 8)
    elif cid == b'dTXT':
        owner, h, v = struct.unpack_from('<q4s4s', data, pos + 8)
        name += ':%s:%s:%s' % ('self' if owner == int(sys.argv[2]) else str(owner), h.decode(), v.decode())
    out.append(name)
    pos += length
assert pos == len(data)
print(' '.join(out))
)";

// Writes the stream to a file and lets Python walk it. The address of the object is passed along
// in decimal, so a text record owned by it prints as self and other owners print as numbers. The
// result ends with the newline of print.
std::string Decode(tlGS::ZCGraphicStreamBinaryWriter& writer, const void* self)
{
    const std::string dir = tolva_test::MakeTempDir("text");
    Utils::ZCStMemObj& bytes = writer.GetStreamMemObj();
    // Built from pointer and size, since the stream contains zero bytes that would end a C string.
    tolva_test::WriteFile(dir + "/s.bin", std::string(bytes.GetPtr(), bytes.GetPtrSize()));
    const auto r = tolva_test::RunPython(kDecoder, {dir + "/s.bin", std::to_string(reinterpret_cast<intptr_t>(self))});
    EXPECT_EQ(0, r.status) << r.out;
    return r.out;
}

XML::CXMLElement Parse(const std::string& text)
{
    XML::CXMLElement root;
    XML::CXMLTreeBuilder builder(root);
    EXPECT_EQ(0, builder.BuildFromSingleBuffer(text.data(), text.size()));
    return root;
}

class TextObject : public testing::Test {
protected:
    void SetUp() override
    {
        // The -1 stands for all characters, so with 10 pixels each and a line height of 12, "Gain"
        // measures 40 by 12. The platform keeps these values outside the fixture, hence they are
        // set again for each test.
        Platform::SetCharacterWidth(-1, 10);
        Platform::SetLineHeight(12);
    }
};

} // namespace

TEST_F(TextObject, TruncationTable)
{
    // é is two bytes; measured 10 pixels as one character.
    Platform::SetCharacterWidth(0xA9, 0);
    // Six characters in twelve bytes, 60 pixels wide. A cut that counted bytes would leave half a
    // character at the end.
    const std::string e6 = "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9";
    const int fonts = Platform::LiveFontObjects(), contexts = Platform::LiveDeviceContexts();
    ZCTextObject object;
    object.SetText("ab"); // box width 20: the filler a null filler stands for
    // A maximum of 0 means no limit, and "Threshold" is 90 pixels. At 60 the filler takes 20,
    // which leaves four characters: "Thre..". A null filler reserves the width of the object's own
    // text, here 20, but adds nothing, hence "Thre" with 40. At 5 nothing of the text fits, and
    // the filler stays although it is wider than the limit.
    const struct {
        const char* text;
        const char* filler;
        unsigned maxWidth;
        ETruncationTextMode mode;
        const char* before;
        std::string out;
        unsigned width;
    } cases[] = {
        {"Threshold", "..", 0, TruncTextToEnd, "x", "Threshold", 90},
        {"Threshold", "..", 90, TruncTextToMiddle, "x", "Threshold", 90},
        {"Threshold", "..", 60, DontTruncText, "x:", "x:Threshold", 90},
        {"Threshold", "..", 60, TruncTextToEnd, "", "Thre..", 60},
        {"Threshold", "..", 60, TruncTextToEnd, "x:", "x:Thre..", 80},
        {"Threshold", nullptr, 60, TruncTextToEnd, "", "Thre", 40},
        {"Threshold", "..", 60, TruncTextToMiddle, "x", "Th..ld", 60},
        {"Threshold", "", 60, TruncTextToMiddle, "x", "Throld", 60},
        {"Threshold", "..", 5, TruncTextToEnd, "", "..", 20},
        {e6.c_str(), "..", 40, TruncTextToEnd, "", "\xC3\xA9\xC3\xA9..", 40},
        {e6.c_str(), "", 40, TruncTextToMiddle, "", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 40},
        {e6.c_str(), "", 25, TruncTextToMiddle, "", "\xC3\xA9\xC3\xA9", 20},
    };
    for (const auto& c : cases) {
        // The output starts with some text because the modes treat it differently. Cutting the end
        // of a text, or not cutting at all, appends to it, while cutting the middle replaces it.
        // The returned width covers the prefix only when the end was really cut: "x:Thre.." counts
        // 80, but "x:Threshold" counts 90.
        ZCFixedString<255> out(c.before);
        const unsigned width = object.TruncateStringToPixelsSize(c.text, c.filler, c.maxWidth, c.mode, out);
        EXPECT_EQ(c.out, out.c_str()) << c.text << " " << c.maxWidth << " mode " << c.mode;
        EXPECT_EQ(c.width, width) << c.text << " " << c.maxWidth << " mode " << c.mode;
    }

    ZCFixedString<255> shortened("x");
    const unsigned width = object.TruncateStringToPixelsSize("Threshold", "..", 60, TruncShortenText, shortened);
    // The abbreviated wording is left open here; only the limit, the matching width and the first
    // letter are fixed.
    EXPECT_LE(width, 60u);
    EXPECT_EQ(width, std::string(shortened.c_str()).size() * 10);
    EXPECT_EQ('T', shortened.c_str()[0]); // assigned, not appended
    // Every measurement makes and deletes its own context and font.
    EXPECT_EQ(contexts, Platform::LiveDeviceContexts());
    EXPECT_EQ(fonts, Platform::LiveFontObjects());
}

TEST_F(TextObject, FittingMeasuresLongAndWideTextsWhole)
{
    // 400 characters of 10 pixels are 4000 pixels, not the first 255 of
    // them; 250 of 160 pixels are 40 000 pixels, more than 16 bits hold.
    const std::string four(400, 'a'), wide(250, 'w');
    const struct {
        // A reference, so the strings have to outlive the table.
        const std::string& text;
        int32_t charWidth;
        const char* filler;
        unsigned maxWidth;
        ETruncationTextMode mode;
        size_t characters; // of the result, filler included
        unsigned width;
    } cases[] = {
        {four, 10, "..", 3000, TruncTextToEnd, 300, 3000},     {four, 10, "", 3000, TruncTextToMiddle, 300, 3000},
        {four, 10, "..", 3000, TruncShortenText, 300, 3000},   {four, 10, "..", 4000, TruncTextToEnd, 400, 4000},
        {wide, 160, "", 1000, TruncTextToEnd, 6, 960},         {wide, 160, "", 1000, TruncTextToMiddle, 6, 960},
        {wide, 160, "", 40000, TruncTextToMiddle, 250, 40000}, {wide, 160, "", 39999, TruncTextToEnd, 249, 39840},
    };
    for (const auto& c : cases) {
        Platform::SetCharacterWidth(-1, c.charWidth);
        ZCTextObject object;
        ZCFixedString<1023> out;
        const unsigned width = object.TruncateStringToPixelsSize(c.text.c_str(), c.filler, c.maxWidth, c.mode, out);
        EXPECT_EQ(c.characters, std::string(out.c_str()).size()) << c.text.size() << " into " << c.maxWidth;
        EXPECT_EQ(c.width, width) << c.text.size() << " into " << c.maxWidth << " mode " << c.mode;
    }
}

namespace {

// The fitting as it is specified, one character at a time, over widths that
// are the sum of each byte's width.
struct ReferenceFit {
    // Indexed by the unsigned byte value, so it needs all 256 entries before Width is called.
    std::vector<int32_t> widths;
    unsigned Width(const std::string& s) const
    {
        unsigned w = 0;
        for (char c : s)
            w += unsigned(widths[static_cast<unsigned char>(c)]);
        return w;
    }
    // UTF-8 continuation bytes have 10 as their top two bits. In é, C3 A9, the A9 gives 80 and
    // belongs to the character before it, while C3 gives C0 and starts one.
    static bool Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
    // Removes the continuation bytes first and then the byte that leads them, so an é at the end
    // goes as two bytes. A string of continuation bytes alone ends up empty.
    static void DropLast(std::string& s)
    {
        while (!s.empty() && Continuation(s.back()))
            s.pop_back();
        if (!s.empty())
            s.pop_back();
    }
    // The first byte goes whatever it is, followed by the continuation bytes after it. An empty
    // string stays empty.
    static void DropFirst(std::string& s)
    {
        std::size_t n = s.empty() ? 0 : 1;
        while (n < s.size() && Continuation(s[n]))
            ++n;
        s.erase(0, n);
    }
    static std::size_t Characters(const std::string& s)
    {
        std::size_t n = 0;
        for (char c : s)
            n += Continuation(c) ? 0 : 1;
        return n;
    }
    // Returns the width of what it puts into out. The text is taken by value because it is cut
    // down step by step. It is the plain, slow form that the object's faster search has to match
    // in text and width.
    unsigned Fit(std::string s, const std::string& fill, unsigned maxWidth, ETruncationTextMode mode,
                 std::string& out) const
    {
        const unsigned w = Width(s);
        if (maxWidth == 0 || maxWidth >= w) {
            out = s;
            return w;
        }
        const unsigned fillWidth = Width(fill);
        if (mode == TruncTextToMiddle) {
            std::size_t half = 0, seen = 0;
            // Stops at the first byte of the middle character, so no character is split; `seen`
            // advances on leading bytes only. "Threshold" has nine characters, nine halves to
            // four, and the parts are "Thre" and "shold", with the odd one on the right.
            for (; half < s.size(); ++half)
                if (!Continuation(s[half]) && seen++ == Characters(s) / 2)
                    break;
            std::string left = s.substr(0, half), right = s.substr(half);
            out = left + fill + right;
            unsigned builtWidth = Width(out);
            // Takes from the longer side, and from the right when both are equal. With ".." and a
            // limit of 60, "Thre..shold" at 110 goes through "Thre..hold", "Thre..old", "Thr..old"
            // and "Thr..ld" to "Th..ld" at 60.
            while (builtWidth > maxWidth && (!left.empty() || !right.empty())) {
                if (Characters(right) < Characters(left))
                    DropLast(left);
                else
                    DropFirst(right);
                out = left + fill + right;
                builtWidth = Width(out);
            }
            return builtWidth;
        }
        if (mode == TruncTextToEnd) {
            unsigned textWidth = w;
            // The filler's width is counted from the start, so it is added later without another
            // cut. If the filler alone is too wide, the loop empties the text and the filler
            // remains.
            while (fillWidth + textWidth > maxWidth && !s.empty()) {
                DropLast(s);
                textWidth = Width(s);
            }
            out = s + fill;
            return Width(out);
        }
        unsigned last = w;
        // FormatShortName is asked for one byte less each time. If it cannot shorten any further,
        // the last character is dropped instead, so each round makes the text shorter. The filler
        // plays no part in this mode.
        while (!s.empty() && last > maxWidth) {
            const std::size_t before = s.size();
            TOLVA_NAMESPACE::FormatShortName(before - 1, s);
            if (s.size() >= before)
                DropLast(s);
            last = Width(s);
        }
        out = s;
        return last;
    }
};

} // namespace

TEST_F(TextObject, FittingCutsWhereTheOneCharacterAtATimeCutStops)
{
    // Words that are abbreviated, words that form when a separator or a
    // vowel goes, separators, vowels, two-byte characters.
    const std::vector<std::string> pieces = {"Gain",  " ",     "Side",  "Chain",    "Sto", "a",         "mp", "-",
                                             "Chan",  "nel",   "Grou",  "p",        "e",   "Frequency", "\t", "x",
                                             "Micro", "phone", "group", "\xC3\xA9", "AE",  "Threshold", "  ", "7"};
    // The fixed seed gives the same texts on each run, so the round number in a failure message is
    // enough to find it again.
    std::mt19937 random(79);
    const ETruncationTextMode modes[] = {TruncTextToMiddle, TruncTextToEnd, TruncShortenText};
    const char* fillers[] = {"..", "", "~"};
    for (int round = 0; round < 3000; ++round) {
        ReferenceFit reference;
        reference.widths.assign(256, 10);
        // Even rounds use 10 pixels for each byte, odd ones a width from 1 to 23 of its own. Equal
        // widths alone would not notice a cut that counts characters instead of measuring them.
        const bool uneven = round % 2 == 1;
        for (int byte = 0; byte < 256; ++byte) {
            reference.widths[byte] = uneven ? 1 + int(random() % 23) : 10;
            // Reference and platform have to hold the same width for each byte, or the two results
            // could not be compared.
            Platform::SetCharacterWidth(byte, reference.widths[byte]);
        }
        std::string text;
        // Every tenth round makes a longer text. With at most 200 times 4 bytes and pieces of up
        // to 9 bytes, a text never passes 808 bytes and fits into the 1023 of the output.
        const std::size_t count = 1 + random() % (round % 10 == 0 ? 200 : 14);
        while (text.size() < 1000 && text.size() < count * 4)
            text += pieces[random() % pieces.size()];
        const ETruncationTextMode mode = modes[random() % 3];
        const std::string fill = fillers[random() % 3];
        // Starts at 1, because 0 would switch the limit off, and reaches 20 pixels past the full
        // width, so some texts fit without a cut.
        const unsigned maxWidth = 1 + unsigned(random() % (reference.Width(text) + 20));

        std::string expected;
        const unsigned expectedWidth = reference.Fit(text, fill, maxWidth, mode, expected);
        ZCTextObject object;
        ZCFixedString<1023> out;
        const unsigned width = object.TruncateStringToPixelsSize(text.c_str(), fill.c_str(), maxWidth, mode, out);
        ASSERT_EQ(expected, out.c_str()) << "round " << round << " mode " << mode << " into " << maxWidth << ": "
                                         << text;
        ASSERT_EQ(expectedWidth, width) << "round " << round;
    }
}

TEST_F(TextObject, FittingTakesLogarithmicallyManyMeasurements)
{
    const std::string text(1023, 'a');
    const ETruncationTextMode modes[] = {TruncTextToMiddle, TruncTextToEnd, TruncShortenText};
    for (ETruncationTextMode mode : modes)
        for (unsigned maxWidth : {7u, 1000u, 5555u, 10200u}) {
            ZCTextObject object;
            ZCFixedString<1023> out;
            // Taken after the object is made, so that only the measurements of the call itself are
            // counted.
            const int before = Platform::TextExtentQueryCount();
            EXPECT_LE(object.TruncateStringToPixelsSize(text.c_str(), "", maxWidth, mode, out), maxWidth);
            // Dropping one of the 1023 characters at a time could take about a thousand
            // measurements. Halving the range needs about ten, as 2 to the 10th is 1024, and 24
            // leaves room for the measurements around the search.
            EXPECT_LE(Platform::TextExtentQueryCount() - before, 24) << "mode " << mode << " into " << maxWidth;
        }
}

TEST_F(TextObject, CuttingTheMiddleEndsWhenNoWholeCharacterIsLeft)
{
    // Bytes before the first whole character: the cut once went on forever.
    ZCTextObject object;
    ZCFixedString<255> out;
    // The literal is split because a and b are hex digits and would otherwise be read as part of
    // the escape. The stray first byte counts as no character, so character counts alone cannot
    // tell that the text is used up. In the end only the filler is left, 20 pixels wide despite
    // the limit of 5.
    EXPECT_EQ(20u, object.TruncateStringToPixelsSize("\x80"
                                                     "ab",
                                                     "..", 5, TruncTextToMiddle, out));
    EXPECT_STREQ("..", out.c_str());
}

TEST_F(TextObject, EqualTextMeasuresOnceAndEmptyMeasuresNothing)
{
    ZCTextObject object;
    const int before = Platform::TextExtentQueryCount();
    object.SetText("Gain");
    object.SetText("Gain");
    EXPECT_EQ(before + 1, Platform::TextExtentQueryCount());
    EXPECT_EQ(40, object.GetTextWidth());
    EXPECT_EQ(12, object.GetTextHeight());
    const std::string longText(300, 'a');
    object.SetText(longText.c_str());
    // The object kept only the first 255 of the 300 characters, so this text equals what it holds
    // and is not measured again. The width is 255 times 10.
    object.SetText(longText.substr(0, 255).c_str()); // equal after the cut
    EXPECT_EQ(before + 2, Platform::TextExtentQueryCount());
    EXPECT_EQ(2550, object.GetTextWidth());
    // An empty text has a size of 0 by 0 without asking the platform, so the count does not move.
    object.SetText("");
    EXPECT_EQ(0, object.GetTextWidth());
    EXPECT_EQ(0, object.GetTextHeight());
    EXPECT_EQ(before + 2, Platform::TextExtentQueryCount());
}

// A text longer than the object holds keeps its whole characters only: no
// split character is measured or written into the stream.
TEST_F(TextObject, LongTextsAreCutAtWholeCharacters)
{
    // 128 characters of two bytes are 256 bytes, one more than fits. A cut at 255 would split the
    // last é, so 254 bytes, or 127 characters, are kept.
    std::string accents;
    for (int i = 0; i < 128; ++i)
        accents += "\xC3\xA9";
    ZCTextObject object;
    object.SetText(accents.c_str());
    EXPECT_EQ(std::string(object.GetText().c_str()), accents.substr(0, 254));
    tlGS::ZCGraphicStreamBinaryWriter writer(0);
    object.GetDrawInstructions(writer);
    // The decoder reads the text as UTF-8.
    EXPECT_EQ("tnof:Tahoma:12:0,0,0,255:0 data:" + accents.substr(0, 254) + " dTXT:self:rtch:rtcv\n",
              Decode(writer, &object));
}

TEST_F(TextObject, StreamAtOriginAndInsideAFrame)
{
    ZCTextObject object;
    object.SetBold(true);
    object.SetTextColor(ZCRGBAColor(1, 2, 3, 4));
    {
        // Without text nothing at all is written, not even the font record.
        tlGS::ZCGraphicStreamBinaryWriter empty(0);
        object.GetDrawInstructions(empty);
        EXPECT_EQ(0u, empty.GetStreamMemObj().GetPtrSize());
    }
    object.SetText("Gain");
    tlGS::ZCGraphicStreamBinaryWriter atOrigin(0);
    EXPECT_EQ(0, object.GetDrawInstructions(atOrigin));
    // At the origin the text record names the object itself as its owner and needs no frame. The 8
    // at the end of the font record comes from bold; the text without bold above has 0 there.
    EXPECT_EQ("tnof:Tahoma:12:1,2,3,4:8 data:Gain dTXT:self:rtch:rtcv\n", Decode(atOrigin, &object));

    object.SetCurrentDrawPosition(ZCPoint2D<short>(10, 5));
    tlGS::ZCGraphicStreamBinaryWriter placed(0);
    object.GetDrawInstructions(placed);
    // Away from the origin the text is wrapped in a frame that holds the position and the measured
    // size, 40 by 12. The text record inside then has 0 as its owner.
    EXPECT_EQ("tnof:Tahoma:12:1,2,3,4:8 BFRM:0:10,5,40,12 data:Gain dTXT:0:rtch:rtcv EFRM\n", Decode(placed, &object));
}

TEST_F(TextObject, XMLFormFiltersOtherPlatformsAndKeepsUnknownAlignments)
{
    ZCTextObject object;
    object.SetBold(true);
    object.SetTextColor(ZCRGBAColor(10, 20, 30, 255));
    const XML::CXMLElement alignment = Parse("<Font><Alignment Vertical=\"Top\" Horizontal=\"Left\"/></Font>");
    object.ReadFromXML(&alignment);
    EXPECT_EQ(tlGS::kAlignTop, object.GetVerticalAlignment());
    EXPECT_EQ(tlGS::kAlignLeft, object.GetHorizontalAlignment());

    XML::CXMLElement written("Font", "");
    object.WriteToXML(&written);
    std::string text;
    XML::WriteXMLToString(text, &written, false, false, 0);
    // Python reads the XML from its standard input and prints the child tags in order, so the form
    // is checked by a parser other than the one that reads it back.
    const auto seen =
        tolva_test::RunPython("import sys, xml.etree.ElementTree as E\n"
                              "r = E.fromstring(sys.stdin.read())\n"
                              "a = r.find('Alignment')\n"
                              "print(' '.join(c.tag for c in r), a.get('Vertical'), a.get('Horizontal'))\n",
                              {}, text);
    EXPECT_EQ("Color Alignment Name Size Bold Top Left\n", seen.out);
    ZCTextObject back;
    const XML::CXMLElement parsed = Parse(text);
    back.ReadFromXML(&parsed);
    EXPECT_TRUE(back == object);
    EXPECT_EQ(30, back.GetTextColor().blue);
    EXPECT_EQ(tlGS::kAlignLeft, back.GetHorizontalAlignment());

    // The alignment words are known only with a capital first letter, so these two are ignored. Of
    // the two sizes the one for Linux64 counts and the 30 for Win is skipped.
    const XML::CXMLElement lower = Parse("<Font><Alignment Vertical=\"bottom\" Horizontal=\"center\"/>"
                                         "<Name>Arial</Name><Size OS=\"Win\">30</Size><Size OS=\"Linux64\">14</Size>"
                                         "</Font>");
    // Read into the object that already holds Top and Left. A fresh object could not show that
    // unknown words leave the earlier alignment in place.
    back.ReadFromXML(&lower);
    EXPECT_EQ(tlGS::kAlignTop, back.GetVerticalAlignment());
    EXPECT_EQ(tlGS::kAlignLeft, back.GetHorizontalAlignment());
    EXPECT_STREQ("Arial", back.GetFontDescription().name.c_str());
    EXPECT_EQ(14, back.GetFontDescription().size);
}

TEST(TextObjectFont, UnsupportedFacesBecomeTheDefault)
{
    struct OnlyVerdana : ZCTextObject {
        // Refuses Tahoma too, yet Tahoma is what the object falls back to, so the default is used
        // without being checked itself. Only the name is replaced; the size of 9 from the XML
        // stays.
        bool IsFontSupported(const char* name) const override { return std::string(name) == "Verdana"; }
    };
    OnlyVerdana object;
    const XML::CXMLElement other = Parse("<Font><Name>Comic</Name><Size>9</Size></Font>");
    object.ReadFromXML(&other);
    EXPECT_STREQ("Tahoma", object.GetFontDescription().name.c_str());
    EXPECT_EQ(9, object.GetFontDescription().size);
}
