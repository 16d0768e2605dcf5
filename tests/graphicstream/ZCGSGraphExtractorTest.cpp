/*
 * Replays written streams through the extractor and checks which curves it collects and which
 * parameter id each one gets. Curve writes points followed by a draw command, metadata texts set
 * the id for the curves after them, and Extract fills a list with one entry per curve. The entries
 * point into the writer's buffer, so the writer must live and stay unchanged while they are
 * examined.
 */
#include "graphicstream/ZCGSGraphExtractor.h"
#include "foundation/ZTErrName.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"

#include <gtest/gtest.h>

namespace tl = TOLVA_NAMESPACE;
namespace gs = TOLVA_NAMESPACE::tlGS;

namespace {

// Two 2D points, (0, 0) and (10, 10); the count passed on is 4 because it counts values.
const short kCurve[4] = {0, 0, 10, 10};

// The data must come before the command, which uses the points most recently supplied.
void Curve(gs::ZCGraphicStreamBinaryWriter& writer, int method = gs::kMethodLineStrip)
{
    writer.DataHere(kCurve, 4, gs::kPurposePoint2D);
    tl::SGSDrawVertices command;
    command.method = method;
    writer.DrawVertices(command);
}

// Call it once the stream scope has closed, so that the bytes end with the closing record. The
// extractor holds a reference to out and adds to it while it walks.
int Extract(gs::ZCGraphicStreamBinaryWriter& writer, std::vector<gs::GraphInfo>& out)
{
    gs::ZCGSGraphExtractor extractor(out);
    tl::Utils::ZCStMemObj& bytes = writer.GetStreamMemObj();
    return extractor.ExecStream(bytes.GetPtr(), bytes.GetPtrSize(), true);
}

} // namespace

TEST(GraphExtractor, CurvesPerParameter)
{
    gs::ZCGraphicStreamBinaryWriter writer;
    {
        gs::ZCStGSStreamStructWriter stream(writer, tl::SGSStream());
        // No id is known yet, so this curve gets 4294967295, the largest 32-bit value, as its mark
        // for none.
        Curve(writer); // before any parameter text
        writer.MetaData("ParamID: 12");
        {
            gs::ZCStGSFrameStructWriter frame(writer, tl::ZURect<int>(0, 0, 10, 10), 0);
            Curve(writer, gs::kMethodPolygon);
        }
        Curve(writer); // the id stays in force after the frame
    }
    std::vector<gs::GraphInfo> graphs;
    EXPECT_EQ(Extract(writer, graphs), tl::eNoErr);
    ASSERT_EQ(graphs.size(), 3u);
    EXPECT_EQ(graphs[0].paramID, 4294967295u);
    EXPECT_EQ(graphs[1].paramID, 12u);
    EXPECT_EQ(graphs[1].command.method, gs::kMethodPolygon);
    EXPECT_EQ(graphs[2].paramID, 12u);
    // The data record points into the stream.
    const char* begin = writer.GetStreamMemObj().GetPtr();
    const char* data = reinterpret_cast<const char*>(graphs[2].data);
    // Lying between the start and end of the buffer proves that the entry refers to the stream's
    // own record rather than to a copy.
    EXPECT_GT(data, begin);
    EXPECT_LT(data, writer.GetStreamMemObj().GetPtrEnd());
    EXPECT_EQ(graphs[2].data->num_elements, 4u);
}

TEST(GraphExtractor, OnlyExactParameterTextsChangeTheId)
{
    // Where the expected id is 5 the text was refused and the earlier id stayed. 4294967298 is
    // 2^32 + 2, which leaves 2 in 32 bits.
    struct Case {
        const char* text;
        uint32_t id;
    } cases[] = {
        {"ParamID: 7", 7},          {"ParamID:    8", 8}, // leading blanks
        {"ParamID: 4294967298", 2},                       // the low 32 bits
        {"x ParamID: 9", 5},                              // something before it
        {"ParamID: abc", 5},                              // no digits
        {"ParamID: 9x", 5},                               // characters after the digits
        {"ParamID: -9", 5},                               // a sign
        {"ParamID: ", 5},                                 // nothing
        {"paramid: 9", 5},                                // case counts
    };
    for (const Case& c : cases) {
        gs::ZCGraphicStreamBinaryWriter writer;
        {
            gs::ZCStGSStreamStructWriter stream(writer, tl::SGSStream());
            // Sets a known id first, so a refused text can be told from one that resets the id.
            writer.MetaData("ParamID: 5");
            writer.MetaData(c.text);
            Curve(writer);
        }
        std::vector<gs::GraphInfo> graphs;
        EXPECT_EQ(Extract(writer, graphs), tl::eNoErr);
        // Must hold before graphs[0] is read; the parameter texts themselves add no entry.
        ASSERT_EQ(graphs.size(), 1u);
        EXPECT_EQ(graphs[0].paramID, c.id) << c.text;
    }
}

TEST(GraphExtractor, CommandWithoutTwoDimensionalPoints)
{
    const float points3D[3] = {1, 2, 3};
    gs::ZCGraphicStreamBinaryWriter writer;
    {
        gs::ZCStGSStreamStructWriter stream(writer, tl::SGSStream());
        // Points are supplied, but under the 3D purpose, so the command finds no 2D points. The
        // walk returns the error and no half-filled entry is left in the list.
        writer.DataHere(points3D, 3, gs::kPurposePoint3D);
        tl::SGSDrawVertices command;
        command.method = gs::kMethodLineStrip;
        writer.DrawVertices(command);
    }
    std::vector<gs::GraphInfo> graphs;
    EXPECT_EQ(Extract(writer, graphs), gs::kErrIndexOutOfRange);
    EXPECT_TRUE(graphs.empty());
}
