/*
 * Pins down the lookups between graphic stream ids and their texts, in both directions, and the
 * tables that pair commands and match data types with purposes. For commands, the second argument
 * selects the text: 0 means the plain name, 1 the key used in dumps. Failed lookups differ by
 * function, giving a readable text, a null pointer, the illegal command or -1, and the tests fix
 * which one applies where.
 */
#include "graphicstream/GraphicStreamCommandNames.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace tl = TOLVA_NAMESPACE;
namespace gs = TOLVA_NAMESPACE::tlGS;

TEST(GraphicStreamCommandNames, NamesAndDumpKeys)
{
    // With which = 1 an id that has no key of its own falls back to its name, as kEndStream shows.
    // For kDataPtr the two texts differ, "DataHere" against "DataPtr".
    struct Case {
        int32_t id;
        int which;
        const char* text;
    } cases[] = {
        {gs::kDataPtr, 1, "DataHere"},
        {gs::kDataPtr, 0, "DataPtr"},
        {gs::kBeginStream, 1, "stream"},
        {gs::kBeginStream, 0, "BeginStream"},
        {gs::kEndStream, 1, "EndStream"},
        {gs::kBeginFrame, 1, "frame"},
        {gs::kPurposeResourcesBaseURL, 1, "resources_base_url"},
        {gs::kStreamFormat, 1, "format"},
        {gs::kIllegalGraphicStreamCommand, 0, "IllegalGraphicStreamCommand"},
        {gs::kFont, 1, "font"},
        {gs::kMethodTriangleStrip, 0, "TriangleStrip"},
        {gs::kAlignBottom, 0, "Bottom"},
        {gs::kTypeUInt8, 0, "uint8"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(gs::GraphicStreamCommandToText(c.id, c.which), c.text) << c.text;
    }
}

TEST(GraphicStreamCommandNames, UnknownIdsAndTheObsoleteOnes)
{
    // The bytes 41, 42, 43 and 44 are the ASCII letters A to D, and the text shows them in that
    // order.
    EXPECT_STREQ(gs::GraphicStreamCommandToText(gs::FourCCValue(0x41424344), 0), "Unknown GraphicStreamCommand ABCD");
    // No entry for the obsolete images, the old-style command or the points method.
    for (int32_t id : {gs::kDrawPNGAtPositionDeprecated, gs::kOldStyleDraw, gs::kMethodPoints}) {
        // Calling rfind with position 0 is a starts-with test: it yields 0 only if the text begins
        // with the prefix.
        EXPECT_EQ(std::string(gs::GraphicStreamCommandToText(id, 1)).rfind("Unknown GraphicStreamCommand ", 0), 0u);
    }
}

TEST(GraphicStreamCommandNames, UnknownTextBufferIsPerThread)
{
    // Kept as a raw pointer on purpose: a copy made here would hide an overwrite by the other
    // thread.
    const char* mine = gs::GraphicStreamCommandToText(gs::FourCCValue(0x41414141), 0);
    std::string other;
    // The text is copied into a string inside the thread, as a per-thread buffer ends with its
    // thread. The join makes reading the copy below free of a race.
    std::thread([&other] { other = gs::GraphicStreamCommandToText(gs::FourCCValue(0x42424242), 0); }).join();
    EXPECT_STREQ(mine, "Unknown GraphicStreamCommand AAAA");
    EXPECT_EQ(other, "Unknown GraphicStreamCommand BBBB");
}

TEST(GraphicStreamCommandNames, TextToCommand)
{
    struct Case {
        const char* text;
        int which;
        int32_t id;
    } cases[] = {
        {"stream", 1, gs::kBeginStream},
        {"BeginStream", 1, gs::kBeginStream},
        {"BeginStream", 0, gs::kBeginStream},
        {"beginstream", 0, gs::kIllegalGraphicStreamCommand},
        {"stream", 0, gs::kIllegalGraphicStreamCommand},
        // The first entry wins: "DataHere" is the name of the inline record.
        {"DataHere", 1, gs::kDataHere},
        {"DataPtr", 1, gs::kDataPtr},
        {"Polygon", 0, gs::kMethodPolygon},
        {"", 0, gs::kIllegalGraphicStreamCommand},
    };
    // With which = 1 both keys and names are accepted, with 0 only names, and case matters. Text
    // and id don't always round-trip: kDataPtr dumps as "DataHere", which reads back as kDataHere.
    for (const Case& c : cases) {
        EXPECT_EQ(gs::GraphicStreamTextToCommand(c.text, c.which), c.id) << c.text << " " << c.which;
    }
    EXPECT_EQ(gs::GraphicStreamTextToCommand(nullptr, 0), gs::kIllegalGraphicStreamCommand);
}

TEST(GraphicStreamCommandNames, LineFlagNames)
{
    using F = tl::SGSDrawVertices;
    EXPECT_STREQ(gs::GraphicStreamDrawLineFlagsToText(F::eNoAntialias), "NoAntialias");
    EXPECT_STREQ(gs::GraphicStreamDrawLineFlagsToText(F::eColorsInData), "ColorsInData");
    EXPECT_STREQ(gs::GraphicStreamDrawLineFlagsToText(F::eDrawInXORMode), "eDrawInXORMode");
    // Unlike the command lookup, an unknown flag yields a null pointer, so callers must test the
    // result before printing it.
    EXPECT_EQ(gs::GraphicStreamDrawLineFlagsToText(static_cast<F::EGSDrawLineFlags>(3)), nullptr);
    EXPECT_EQ(gs::GraphicStreamTextToDrawLineFlags("ColorsInData"), F::eColorsInData);
    // The value -1 marks a failed lookup, for a wrong case as well as for null. The cast allows a
    // comparison with a number that is no named flag.
    EXPECT_EQ(static_cast<int>(gs::GraphicStreamTextToDrawLineFlags("colorsindata")), -1);
    EXPECT_EQ(static_cast<int>(gs::GraphicStreamTextToDrawLineFlags(nullptr)), -1);
}

TEST(GraphicStreamCommandNames, PairTables)
{
    EXPECT_EQ(gs::CloseCommandFromOpenCommand(gs::kBeginStream), gs::kEndStream);
    EXPECT_EQ(gs::CloseCommandFromOpenCommand(gs::kBeginFrame), gs::kEndFrame);
    // Only an opening command has a partner: a closing one maps to the illegal command, not back
    // to its opener.
    EXPECT_EQ(gs::CloseCommandFromOpenCommand(gs::kEndFrame), gs::kIllegalGraphicStreamCommand);
    EXPECT_EQ(gs::CloseCommandFromOpenCommand(0), gs::kIllegalGraphicStreamCommand);

    // The order of both arrays is tied to the rows and columns of the table below, so a new entry
    // needs its digit in the same place.
    const int32_t types[] = {gs::kTypeChar,  gs::kTypeFloat, gs::kTypeInt8,
                             gs::kTypeUInt8, gs::kTypeInt16, gs::kTypeInt32};
    const int32_t purposes[] = {gs::kPurposeText,     gs::kPurposeResourcesBaseURL, gs::kPurposeRemark,
                                gs::kPurposeMetaData, gs::kPurposePoint2D,          gs::kPurposePoint3D,
                                gs::kPurposeRGBColor, gs::kPurposeRGBAColor,        gs::kPurposeResID};
    // Rows: types in the order above; columns: purposes.
    const char* allowed[] = {"111100000", "000011000", "000000000", "000000110", "000011000", "000000000"};
    // Row 3, "000000110", reads as kTypeUInt8 matching only the RGB and RGBA colors. The rows of
    // kTypeInt8 and kTypeInt32 and the column of kPurposeResID hold no match.
    for (int t = 0; t < 6; ++t) {
        for (int p = 0; p < 9; ++p) {
            EXPECT_EQ(gs::DataTypeToPurposeMatch(types[t], purposes[p]), allowed[t][p] == '1') << t << "," << p;
        }
    }
}
