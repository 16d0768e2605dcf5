/*
 * Checks the series, polygon, rectangle, texture, gradient pipe, text and scope items by what they
 * draw and what XML they write. An item comes from Make with its initial state or from ReadItem
 * with XML, Draw runs it through the python decoder, and the tests compare the order of the
 * commands before looking into single ones. Round trips write an item, read the text into a fresh
 * one and compare the two texts. Some results are worked out again in Python, and the last group
 * renders items to PNG and samples pixels.
 */
#include "GraphTestSupport.h"

#include "foundation/ZCStMemObj.h"
#include "graph/ZCDrawGraph_ImageItems.h"
#include "graph/ZCDrawGraph_Series.h"
#include "graph/ZCDrawGraph_SurroundScope.h"
#include "graphicstream/GraphicStreamRecords.h"
#include "graphicstream/ZCGraphicStreamToSVG.h"

#include <cstring>
#include <sstream>
#include <vector>

namespace tolva_test {
namespace {

using tl::ZCPoint2D;
using tl::ZCRGBAColor;
using tl::ZURect;
using Json = nlohmann::json;

const ZCRGBAColor kBlack(0, 0, 0, 255);
const ZCRGBAColor kRed(255, 0, 0, 255);
const ZCRGBAColor kBlue(0, 0, 255, 255);

// Unlike ReadItem this calls neither ReadFromXML nor FinishCreate, so the item keeps its initial
// state. An unknown name or an item of another class gives null.
template <class Item> std::unique_ptr<Item> Make(const char* name)
{
    auto item = CreateItem(name);
    return std::unique_ptr<Item>(dynamic_cast<Item*>(item.release()));
}

// No stream command is wrapped around the item, so index 0 is the item's own first command. If
// decoding fails the array is empty, and the ASSERT on the command list stops a test before it
// indexes into it.
Json Draw(tl::ZCGraphDataBase& item)
{
    tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
    EXPECT_EQ(item.GetDrawInstructions(writer), 0);
    return DecodeStream(writer);
}

// The command ids in order, data commands as "data".
std::vector<std::string> Commands(const Json& stream)
{
    std::vector<std::string> out;
    for (const Json& c : stream)
        out.push_back(c["command"].get<std::string>());
    return out;
}

// Reads the oval records in place, to compare fields such as the angles and slice count directly
// from the struct. Other commands are stepped over by the byte length in their header.
std::vector<tl::SGSDrawOval> Ovals(tl::ZCGraphDataBase& item)
{
    tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
    EXPECT_EQ(item.GetDrawInstructions(writer), 0);
    tl::Utils::ZCStMemObj& bytes = writer.GetStreamMemObj();
    std::vector<tl::SGSDrawOval> out;
    for (std::size_t pos = 0; pos + 8 <= bytes.GetPtrSize();) {
        int32_t head[2];
        std::memcpy(head, bytes.GetPtr() + pos, 8);
        if (head[0] == tl::tlGS::kDrawOval) {
            tl::SGSDrawOval oval;
            std::memcpy(&oval, bytes.GetPtr() + pos, sizeof oval);
            out.push_back(oval);
        }
        // Without a positive length pos would stay on this record and the loop would not end.
        if (head[1] <= 0)
            break;
        pos += std::size_t(head[1]);
    }
    return out;
}

// Floating-point JSON numbers are cut to whole ones by this conversion, so use it where the
// expected values are integers.
std::vector<int> Ints(const Json& values)
{
    return values.get<std::vector<int>>();
}

// ---- series

TEST(LineSeries, ZeroLinesFromGrowingAreSkippedAndEachEndCarriesItsColour)
{
    auto series = Make<tl::ZCDrawGraph_LineSeries>("DrawLineSeries");
    series->SetDrawableRect(ZURect<short>(0, 0, 100, 200));
    // Setting index 3 of an empty series grows it to four lines. The three before it are filled
    // with black lines from 0,0 to 0,0.
    series->SetLine(3, tl::sLineDescription{{10, 20}, {300, 400}, kRed});
    ASSERT_EQ(series->GetGraphSize(), 4u);
    for (unsigned i = 0; i < 3; ++i) {
        EXPECT_EQ(series->GetLine(i).start, ZCPoint2D<short>(0, 0));
        EXPECT_EQ(series->GetLine(i).color, kBlack);
    }
    const Json stream = Draw(*series);
    ASSERT_EQ(Commands(stream), (std::vector<std::string>{"data", "data", "dVIN"}));
    // Of the four stored lines one is drawn, as two points. The colour data has one entry of four
    // channels for each end, 2 * 4 = 8 values.
    EXPECT_EQ(Ints(stream[0]["values"]), (std::vector<int>{10, 20, 300, 400}));
    EXPECT_EQ(stream[1]["purpose"], "abgr");
    EXPECT_EQ(stream[1]["count"], 8u);
    const Json& v = stream[2];
    EXPECT_EQ(v["method"], "stln");
    EXPECT_FLOAT_EQ(v["width"].get<float>(), 2.0f);
    EXPECT_EQ(v["size"], Json::array({1000, 1000}));
    EXPECT_FLOAT_EQ(v["scale"][0].get<float>(), 0.2f);
    EXPECT_FLOAT_EQ(v["scale"][1].get<float>(), -0.1f);
}

TEST(LineSeries, IndexesBeyondTheCapAreIgnored)
{
    auto series = Make<tl::ZCDrawGraph_LineSeries>("DrawLineSeries");
    // Growing to index + 1 would wrap round to 0 for this index, so it has to be turned away
    // before any resize. The text item keeps the same rule.
    series->SetLine(0xFFFFFFFFu, tl::sLineDescription{{1, 1}, {2, 2}, kRed});
    EXPECT_EQ(series->GetGraphSize(), 0u);
    auto texts = Make<tl::ZCDrawGraph_Text>("DrawText");
    texts->SetText(0xFFFFFFFFu, tl::ZCFixedString<15>("x"));
    EXPECT_EQ(texts->GetGraphSize(), 0u);
}

TEST(PointSeries, WritesLineColorThatReadingIgnores)
{
    auto points = ReadItem<tl::ZCDrawGraph_PointSeries>(
        "DrawPointSeries", "<LineColor red='255' green='0' blue='0' alpha='255'/><PointSize>4</PointSize>");
    // The reader skips LineColor for this item while the writer still puts it out, so the colour
    // does not survive a round trip. PointSize does.
    EXPECT_EQ(points->GetColor(), kBlack);
    points->SetPointsColor(kRed);
    const std::string text = WriteItem(*points);
    EXPECT_NE(text.find("<LineColor"), std::string::npos) << text;
    EXPECT_NE(text.find("<PointSize>4</PointSize>"), std::string::npos) << text;

    // Adding at index 1 also creates point 0. Unlike the zero lines of a line series, this filler
    // point is drawn, at 0,0, and the point size goes out as the stroke width.
    points->AddPoint(1, tl::sPointDescription{{5, 6}, kBlue});
    const Json stream = Draw(*points);
    ASSERT_EQ(Commands(stream), (std::vector<std::string>{"data", "data", "dVIN"}));
    EXPECT_EQ(Ints(stream[0]["values"]), (std::vector<int>{0, 0, 5, 6}));
    EXPECT_EQ(stream[2]["method"], "pnts");
    EXPECT_FLOAT_EQ(stream[2]["width"].get<float>(), 4.0f);
}

TEST(OvalSeries, PixelRectanglesFromTheBottomLeftAndEmptyBoundsSkipped)
{
    auto ovals = Make<tl::ZCDrawGraph_OvalSeries>("DrawOvalSeries");
    ovals->SetDrawableRect(ZURect<short>(10, 20, 110, 220)); // 200 x 100 pixels
    ovals->SetOval(0, tl::sOvalDescription{ZURect<short>(500, 250, 750, 500), kRed, 0.25f});
    ovals->SetOval(1, tl::sOvalDescription{ZURect<short>(100, 300, 200, 300), kBlue, 1.0f}); // left == right
    ovals->SetOval(2, tl::sOvalDescription{ZURect<short>(300, 100, 300, 200), kBlue, 1.0f}); // top == bottom
    const auto drawn = Ovals(*ovals);
    ASSERT_EQ(drawn.size(), 1u);
    const tl::SGSDrawOval& o = drawn[0];
    // With 200 by 100 pixels the scales are 0.2 and 0.1. Left 250 gives x 50 and top 500 gives y
    // -50; the width is (500 - 250) * 0.2 = 50 and the height -(750 - 500) * 0.1 = -25. The
    // negative values point upwards from the bottom edge.
    EXPECT_EQ(o.rect.x, 50);
    EXPECT_EQ(o.rect.y, -50);
    EXPECT_EQ(o.rect.w, 50);
    EXPECT_EQ(o.rect.h, -25);
    EXPECT_EQ(o.slices_num, 20);
    EXPECT_FLOAT_EQ(o.sweep_angle, 360.0f);
    EXPECT_FLOAT_EQ(o.start_angle, 0.0f);
    EXPECT_FLOAT_EQ(o.stroke_width, 1.0f);
    EXPECT_FLOAT_EQ(o.value, 0.25f);
    EXPECT_EQ(o.draw_color.red, 255);

    const Json stream = Draw(*ovals);
    ASSERT_EQ(Commands(stream), (std::vector<std::string>{"BFRM", "lavO", "EFRM"}));
    // The frame moves the origin to the bottom left, 100 pixels down, which is what makes the
    // negative y values land inside the item.
    EXPECT_EQ(stream[0]["rect"], Json::array({0, 100, 0, 0}));
}

TEST(Polygon, FillWithoutAntialiasingThenOutlineEvenWithoutFill)
{
    auto polygon = ReadItem<tl::ZCDrawGraph_Polygon>("DrawPolygon",
                                                     "<OutlineColor red='0' green='0' blue='255' alpha='255'/>"
                                                     "<OutlineThickness>3</OutlineThickness><DataSize>2</DataSize>");
    EXPECT_EQ(polygon->GetOutlineColor(), kBlue);
    // DataSize sizes the outline but adds no fill vertices, so just the outline is drawn.
    Json stream = Draw(*polygon);
    ASSERT_EQ(Commands(stream), (std::vector<std::string>{"data", "dVIN"}));
    EXPECT_EQ(stream[0]["values"].size(), 4u);
    EXPECT_EQ(stream[1]["method"], "strp");
    EXPECT_FLOAT_EQ(stream[1]["width"].get<float>(), 3.0f);
    EXPECT_EQ(stream[1]["color"], Json::array({0, 0, 255, 255}));
    EXPECT_EQ(stream[1]["flags"], 0);

    // SetPoint feeds both the outline and the fill. The fill comes first with its own point and
    // colour data, so that the outline lies on top, and the outline needs a second data command.
    polygon->SetPoint(2, tl::sPointDescription{{7, 8}, kRed});
    stream = Draw(*polygon);
    ASSERT_EQ(Commands(stream), (std::vector<std::string>{"data", "data", "dVIN", "data", "dVIN"}));
    EXPECT_EQ(stream[2]["method"], "poly");
    EXPECT_EQ(stream[2]["flags"].get<int>() & 1, 1);
    EXPECT_EQ(Ints(stream[3]["values"]), (std::vector<int>{0, 0, 0, 0, 7, 8}));
}

TEST(Polygon, SetPointGrowsBothListsWhenAResizeShortenedTheOutline)
{
    auto polygon = Make<tl::ZCDrawGraph_Polygon>("DrawPolygon");
    // The outline and the fill have separate lengths. Through the three calls the outline goes 5,
    // 1, 4 while the fill stays at 5, so SetPoint must check each list by itself before it writes
    // index 3.
    polygon->SetPoint(4, tl::sPointDescription{{1, 2}, kRed});
    polygon->ResizeGraph(1); // outline shorter than the fill vertices
    polygon->SetPoint(3, tl::sPointDescription{{5, 6}, kBlue});
    ASSERT_EQ(polygon->GetGraphSize(), 4u);
    EXPECT_EQ(polygon->GetData()[3], ZCPoint2D<short>(5, 6));
    EXPECT_EQ(polygon->GetFillVertexCount(), 5u);
    EXPECT_EQ(polygon->GetPoint(3).color, kBlue);
}

TEST(ColorRect, OnlyFillColorInXMLAndTheFrameFilledInPixels)
{
    auto rect = ReadItem<tl::ZCDrawGraph_ColorRect>(
        "DrawColorRect",
        "<FillColor red='255' green='0' blue='0' alpha='255'/><PositionRect top='1' left='2' "
        "bottom='3' right='4'/>",
        "Type='x'");
    EXPECT_EQ(rect->GetFillColor(), kRed);
    // The PositionRect in the XML is not taken over, so the rectangle has to be set in code. Clone
    // does carry it, although the written XML leaves it out.
    EXPECT_EQ(rect->GetDrawableRect(), ZURect<short>());
    rect->SetDrawableRect(ZURect<short>(10, 20, 60, 120));
    const std::string text = WriteItem(*rect);
    for (const char* absent : {"Type", "Font", "PositionRect"})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent << text;
    EXPECT_NE(text.find("<FillColor"), std::string::npos);

    std::unique_ptr<tl::ZCGraphDataBase> copy(rect->Clone());
    EXPECT_EQ(copy->GetDrawableRect(), ZURect<short>(10, 20, 60, 120));
    const Json stream = Draw(*copy);
    ASSERT_EQ(Commands(stream), (std::vector<std::string>{"data", "dVIN"}));
    EXPECT_EQ(stream[1]["method"], "poly");
    const auto corners = Ints(stream[0]["values"]);
    // The rectangle is 100 wide and 50 high. A maximum of 100 and a minimum of 0 show that the
    // corners are pixels counted from the item's own corner: logical units would reach 1000, and
    // adding the left offset would reach 120.
    EXPECT_EQ(*std::max_element(corners.begin(), corners.end()), 100);
    EXPECT_EQ(*std::min_element(corners.begin(), corners.end()), 0);
}

// ---- texture

TEST(ClippedTexture, ClipPolygonClosesAtTheBottomAndTheStrokeIsSolid)
{
    auto texture = ReadItem<tl::ZCDrawGraph_ClippedTexture>(
        "DrawClippedTexture", "<Image ResID='300'/><Pattern/><LineThickness>2</LineThickness><DataSize>2</DataSize>");
    texture->SetDrawableRect(ZURect<short>(0, 0, 100, 200));
    texture->GetData()[0] = ZCPoint2D<short>(100, 500);
    texture->GetData()[1] = ZCPoint2D<short>(900, 600);
    const Json stream = Draw(*texture);
    ASSERT_EQ(Commands(stream), (std::vector<std::string>{"BFRM", "data", "cVIN", "ePNG", "EFRM", "data", "dVIN"}));
    EXPECT_EQ(stream[0]["rect"], Json::array({0, 0, 200, 100}));
    // The clip polygon is the line with one point added below each end. Their y is the height over
    // the vertical scale, 100 / -0.1 = -1000, so two data points become four corners.
    EXPECT_EQ(Ints(stream[1]["values"]), (std::vector<int>{100, -1000, 100, 500, 900, 600, 900, -1000}));
    EXPECT_EQ(stream[2]["method"], "poly");
    EXPECT_EQ(stream[3]["resid"], 300);
    // The pattern read from the XML is kept and written back but not used for the stroke. The
    // stroke also comes after the frame has ended, outside the clip that cuts the image.
    EXPECT_EQ(stream[6]["pattern"], 0xFFFF);
    EXPECT_FLOAT_EQ(stream[6]["width"].get<float>(), 2.0f);
    EXPECT_NE(WriteItem(*texture).find("<Pattern"), std::string::npos);
}

TEST(ClippedTexture, NoPointsOrAnEmptyRectangleDrawSafely)
{
    auto texture = Make<tl::ZCDrawGraph_ClippedTexture>("DrawClippedTexture");
    texture->SetDrawableRect(ZURect<short>(0, 0, 100, 200));
    Json stream = Draw(*texture);
    // Without points there is no clip polygon, but the frame and an empty stroke are still
    // written.
    EXPECT_EQ(Commands(stream), (std::vector<std::string>{"BFRM", "EFRM", "data", "dVIN"}));
    EXPECT_EQ(stream[2]["count"], 0u);

    // Height over the vertical scale is 0/0 here: the closing points sit at 0.
    texture->SetDrawableRect(ZURect<short>());
    texture->ResizeGraph(1);
    stream = Draw(*texture);
    ASSERT_EQ(Commands(stream), (std::vector<std::string>{"BFRM", "data", "cVIN", "EFRM", "data", "dVIN"}));
    // Converting the result of 0/0 to an integer is undefined in C++, so this case must be caught
    // before the conversion. One data point and two closing points make the six zeros.
    EXPECT_EQ(Ints(stream[1]["values"]), (std::vector<int>{0, 0, 0, 0, 0, 0}));
}

// ---- gradient pipe

const char* const kPipeXML = "<DataSize>3</DataSize><XScale>0.125</XScale><YScale>-0.0625</YScale>"
                             "<BorderLineThickness>2.5</BorderLineThickness><NoAntialiasing/>"
                             "<Colors Index='1'><FillColorTop red='255' green='0' blue='0' alpha='255'/>"
                             "<FillColorBottom red='0' green='0' blue='255' alpha='255'/>"
                             "<BorderLineColorTop red='1' green='2' blue='3' alpha='4'/></Colors>";

TEST(GradientPipe, ThicknessScalesAndColourSetsSurviveWriteThenRead)
{
    // Index 1 in the XML makes two colour sets, 0 and 1. The scales 0.125 and -0.0625 are exact in
    // binary, so their text can be compared literally.
    auto pipe = ReadItem<tl::ZCDrawGraph_GradientPipe>("DrawGradientPipe", kPipeXML);
    ASSERT_EQ(pipe->GetColorSetCount(), 2u);
    const std::string text = WriteItem(*pipe);
    EXPECT_NE(text.find("<BorderLineThickness>"), std::string::npos) << text;
    EXPECT_NE(text.find("<XScale>0.125</XScale>"), std::string::npos) << text;
    EXPECT_NE(text.find("<YScale>-0.0625</YScale>"), std::string::npos) << text;

    tl::XML::CXMLElement root;
    ASSERT_EQ(ParseXML(text, root), 0);
    auto back = Make<tl::ZCDrawGraph_GradientPipe>("DrawGradientPipe");
    back->ReadFromXML(&root);
    EXPECT_EQ(WriteItem(*back), text);
    // Both pipes must use the same set for the streams to match; set 1 is the one with colours
    // from the XML.
    back->SetColorIndex(1);
    pipe->SetColorIndex(1);
    tl::tlGS::ZCGraphicStreamBinaryWriter a(0), b(0);
    pipe->GetDrawInstructions(a);
    back->GetDrawInstructions(b);
    const Json drawn = DecodeStream(b);
    EXPECT_EQ(DecodeStream(a), drawn);
    // The first three commands are the fill, followed by data and a stroke for each border line.
    // Index 4 is the top border, which takes its colour from BorderLineColorTop and its scale from
    // XScale and YScale.
    ASSERT_EQ(Commands(drawn), (std::vector<std::string>{"data", "data", "dVIN", "data", "dVIN", "data", "dVIN"}));
    EXPECT_FLOAT_EQ(drawn[4]["width"].get<float>(), 2.5f);
    EXPECT_FLOAT_EQ(drawn[4]["scale"][0].get<float>(), 0.125f);
    EXPECT_FLOAT_EQ(drawn[4]["scale"][1].get<float>(), -0.0625f);
    EXPECT_EQ(drawn[4]["color"], Json::array({1, 2, 3, 4}));

    // Older files name the thickness "LineThickness".
    auto old = ReadItem<tl::ZCDrawGraph_GradientPipe>("DrawGradientPipe", "<LineThickness>0</LineThickness>");
    // Zero is a real value, meaning no border lines, so it must be written and not dropped like a
    // missing one.
    EXPECT_NE(WriteItem(*old).find("<BorderLineThickness>0</BorderLineThickness>"), std::string::npos);
}

TEST(GradientPipe, FillAlternatesTopAndBottomOverTheShorterLine)
{
    auto pipe = ReadItem<tl::ZCDrawGraph_GradientPipe>("DrawGradientPipe", kPipeXML);
    pipe->SetColorIndex(1);
    pipe->SetDrawableRect(ZURect<short>(0, 0, 100, 100));
    for (unsigned i = 0; i < 3; ++i) {
        pipe->GetTopLine()[i] = ZCPoint2D<short>(short(i * 100), 800);
        pipe->GetBottomLine()[i] = ZCPoint2D<short>(short(i * 100), 200);
    }
    EXPECT_EQ(pipe->GetGraphSize(), 3u);
    // The size counts the points of one line, not of both: 3 points of two 16-bit numbers are 12
    // bytes.
    EXPECT_EQ(pipe->GetGraphSizeInBytes(), 12u);
    EXPECT_EQ(pipe->GetGraphData(), pipe->GetBottomLine());
    const Json stream = Draw(*pipe);
    // The fill takes a top point, then the bottom point of the same index, and so on. Swapping the
    // order would pair the vertices with the wrong colours below.
    EXPECT_EQ(Ints(stream[0]["values"]), (std::vector<int>{0, 800, 0, 200, 100, 800, 100, 200, 200, 800, 200, 200}));
    const auto colours = Ints(stream[1]["values"]);
    ASSERT_EQ(colours.size(), 24u);
    // Even vertices are top ones, with red at channel 0; odd ones are bottom ones, with blue at
    // channel 2. Vertex 3, for example, is checked at 3 * 4 + 2 = 14.
    for (unsigned i = 0; i < 6; ++i)
        EXPECT_EQ(colours[i * 4 + (i % 2 == 0 ? 0 : 2)], 255) << i;
    EXPECT_EQ(stream[2]["method"], "trln");
    EXPECT_EQ(stream[2]["flags"].get<int>() & 1, 1);

    tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
    EXPECT_EQ(pipe->GetGraphDataAsGraphicStream(writer), 0);
    const Json exported = DecodeStream(writer);
    ASSERT_EQ(exported.size(), 2u);
    // The export holds the top line first and the bottom line second; value 1 is the y of each
    // first point.
    EXPECT_EQ(Ints(exported[0]["values"])[1], 800);
    EXPECT_EQ(Ints(exported[1]["values"])[1], 200);
}

TEST(GradientPipe, ColourIndexesAndThicknessZero)
{
    struct Case {
        const char* xml;
        unsigned sets;
    };
    // An index creates all sets up to itself, so 2 gives three and 255 gives the largest count,
    // 256. A missing, negative or larger index leaves just set 0, which is present in each case.
    const Case cases[] = {
        {"", 1},
        {"<Colors Index='2'/>", 3},
        {"<Colors/>", 1},
        {"<Colors Index='-1'/>", 1},
        {"<Colors Index='255'/>", 256},
        {"<Colors Index='256'/>", 1},
        {"<Colors Index='4000000000'/>", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        auto pipe = ReadItem<tl::ZCDrawGraph_GradientPipe>("DrawGradientPipe", c.xml);
        EXPECT_EQ(pipe->GetColorSetCount(), c.sets);
        EXPECT_EQ(pipe->GetColorSet(0)->fillTop, kBlack);
        // The count is one past the last valid index, so the call must leave the index at 0.
        pipe->SetColorIndex(c.sets);
        EXPECT_EQ(pipe->GetColorIndex(), 0u);
    }
    auto pipe = ReadItem<tl::ZCDrawGraph_GradientPipe>(
        "DrawGradientPipe", "<DataSize>2</DataSize><BorderLineThickness>0</BorderLineThickness>");
    EXPECT_EQ(Commands(Draw(*pipe)), (std::vector<std::string>{"data", "data", "dVIN"}));
}

TEST(GradientPipe, WrittenXMLMatchesThePythonTableItWasReadFrom)
{
    auto pipe = ReadItem<tl::ZCDrawGraph_GradientPipe>("DrawGradientPipe", kPipeXML);
    const std::string dir = MakeTempDir("pipe");
    WriteFile(dir + "/pipe.xml", WriteItem(*pipe));
    EXPECT_EQ(RunProgram({"xmllint", "--noout", dir + "/pipe.xml"}).status, 0);
    // The table states the expected content a second time, apart from the C++ reader.
    // BorderLineColorBottom is missing from the XML read, so set 1 must show it as black, as set 0
    // does for all four colours.
    const auto checked = RunPython(R"(
import sys, xml.etree.ElementTree as ET
black = {'red': '0', 'green': '0', 'blue': '0', 'alpha': '255'}
table = {'DataSize': '3', 'XScale': 0.125, 'YScale': -0.0625, 'BorderLineThickness': 2.5,
         'sets': [[black] * 4,
                  [{'red': '1', 'green': '2', 'blue': '3', 'alpha': '4'}, black,
                   {'red': '255', 'green': '0', 'blue': '0', 'alpha': '255'},
                   {'red': '0', 'green': '0', 'blue': '255', 'alpha': '255'}]]}
root = ET.parse(sys.argv[1]).getroot()
assert root.findtext('DataSize') == table['DataSize']
for name in ('XScale', 'YScale', 'BorderLineThickness'):
    assert float(root.findtext(name)) == table[name], name
assert root.find('LineThickness') is None and root.find('NoAntialiasing') is not None
sets = root.findall('Colors')
assert [c.get('Index') for c in sets] == ['0', '1']
names = ['BorderLineColorTop', 'BorderLineColorBottom', 'FillColorTop', 'FillColorBottom']
for c, want in zip(sets, table['sets']):
    assert [c.find(n).attrib for n in names] == want, [c.find(n).attrib for n in names]
print('ok')
)",
                                   {dir + "/pipe.xml"});
    EXPECT_EQ(checked.status, 0) << checked.out;
}

TEST(ShapeItems, EveryWrittenItemIsWellFormedXML)
{
    const std::string dir = MakeTempDir("items");
    // The file names are appended to one command line, so a single xmllint run checks all items
    // and its output names the bad file.
    std::vector<std::string> argv = {"xmllint", "--noout"};
    for (const auto& entry : tl::Controls::GetGraphItemCreators()) {
        auto item = CreateItem(entry.name);
        ASSERT_NE(item, nullptr);
        // A rectangle and two entries give the writers something to put out, beyond what an empty
        // item would.
        item->SetDrawableRect(ZURect<short>(1, 2, 30, 40));
        item->ResizeGraph(2);
        const std::string path = dir + "/" + entry.name + ".xml";
        WriteFile(path, WriteItem(*item));
        argv.push_back(path);
    }
    const auto result = RunProgram(argv);
    EXPECT_EQ(result.status, 0) << result.out;
}

// ---- text

TEST(TextItem, WriteThenReadKeepsTheTextsImageRectAndFlag)
{
    auto item = Make<tl::ZCDrawGraph_Text>("DrawText");
    // Setting index 1 first creates text 0 as well, which is why GetText(0) can be used two lines
    // down. The characters & and < must be escaped on writing and restored on reading.
    item->SetText(1, tl::ZCFixedString<31>("Left & <right>"));
    item->GetText(1)->SetCurrentDrawPosition(ZCPoint2D<short>(12, 34));
    item->GetText(0)->SetText("first");
    item->GetBackgroundImage().SetResID(410);
    item->SetImageRect(ZURect<short>(5, 6, 70, 80));
    item->SetRelativeToGraphWin(true);
    const std::string text = WriteItem(*item);

    tl::XML::CXMLElement root;
    ASSERT_EQ(ParseXML(text, root), 0);
    auto back = Make<tl::ZCDrawGraph_Text>("DrawText");
    back->ReadFromXML(&root);
    ASSERT_EQ(back->GetGraphSize(), 2u) << text;
    EXPECT_STREQ(back->GetText(0)->GetText().c_str(), "first");
    EXPECT_STREQ(back->GetText(1)->GetText().c_str(), "Left & <right>");
    EXPECT_EQ(back->GetText(1)->GetCurrentDrawPosition(), ZCPoint2D<short>(12, 34));
    EXPECT_EQ(back->GetBackgroundImage().GetResID(), 410);
    EXPECT_EQ(back->GetImageRect(), ZURect<short>(5, 6, 70, 80));
    EXPECT_TRUE(back->GetRelativeToGraphWin());
    EXPECT_EQ(WriteItem(*back), text);

    // The python side sees the images and flags once, at item level.
    const std::string dir = MakeTempDir("text");
    WriteFile(dir + "/item.xml", text);
    EXPECT_EQ(RunProgram({"xmllint", "--noout", dir + "/item.xml"}).status, 0);
    // The rectangle is written as a corner with a size, not as four edges: from top 5, left 6,
    // bottom 70, right 80 come the width 80 - 6 = 74 and the height 70 - 5 = 65.
    const auto checked = RunPython(R"(
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
items = root.findall('TextItem')
assert [i.findtext('String') for i in items] == ['first', 'Left & <right>'], items
assert items[1].find('Position').attrib == {'h': '12', 'v': '34'}, items[1].find('Position').attrib
assert all(i.find('Flags') is None for i in items)
assert len(root.findall('Image')) == 1 and root.find('Image').attrib == {'Type': 'BackGround', 'ResID': '410'}
assert root.find('ImageRect').attrib == {'left': '6', 'top': '5', 'width': '74', 'height': '65'}, root.find('ImageRect').attrib
assert root.find('Flags').find('RelativeToGraphWin') is not None
assert root.findtext('DataSize') == '2'
print('ok')
)",
                                   {dir + "/item.xml"});
    EXPECT_EQ(checked.status, 0) << checked.out << text;
}

TEST(TextItem, OlderShapeAndDataSizeWithoutTexts)
{
    // A flag inside a TextItem sets the flag of the whole item. Of several BackGround images the
    // first one counts, so 7 stays and 8 is ignored, as is an image of another type. Texts are
    // collected even with images between them.
    auto old = ReadItem<tl::ZCDrawGraph_Text>(
        "DrawText", "<TextItem><String>a</String><Flags><RelativeToGraphWin/></Flags></TextItem>"
                    "<Image Type='BackGround' ResID='7'/><TextItem><String>b</String></TextItem>"
                    "<Image Type='BackGround' ResID='8'/><Image Type='Other' ResID='9'/><DataSize>2</DataSize>");
    ASSERT_EQ(old->GetGraphSize(), 2u);
    EXPECT_STREQ(old->GetText(1)->GetText().c_str(), "b");
    EXPECT_TRUE(old->GetRelativeToGraphWin());
    EXPECT_EQ(old->GetBackgroundImage().GetResID(), 7);

    auto sized = ReadItem<tl::ZCDrawGraph_Text>("DrawText", "<DataSize>3</DataSize>");
    EXPECT_EQ(sized->GetGraphSize(), 3u);
    // One past the last text gives null, not a new entry; growing is left to SetText.
    EXPECT_EQ(sized->GetText(3), nullptr);
    sized->PopBack();
    sized->Clear();
    sized->PopBack(); // empty: nothing
    EXPECT_EQ(sized->GetGraphSize(), 0u);
    sized->SetText(5, tl::ZCFixedString<7>("six"));
    EXPECT_EQ(sized->GetGraphSize(), 6u);
    tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
    // Six texts make 5 the last valid index, so 6 is the nearest one that must be refused with an
    // error.
    EXPECT_EQ(sized->GetDrawInstructionsTextItem(writer, 6), tl::eGraphDataIndexOutOfRange);
}

// ---- surround scope

std::vector<int> ScopePoints(unsigned steps, const std::vector<short>& levels, const ZURect<short>& rect)
{
    auto scope = Make<tl::ZCDrawGraph_SurroundScope>("DrawSurroundScope");
    scope->SetDrawableRect(rect);
    scope->SetNumSteps(steps);
    scope->ResizeGraph(unsigned(levels.size()));
    // A level is held in the x of a data point; y is not used and stays 0.
    for (std::size_t i = 0; i < levels.size(); ++i)
        scope->GetData()[i] = ZCPoint2D<short>(levels[i], 0);
    const Json stream = Draw(*scope);
    // ASSERT macros return without a value and cannot be used in a function that returns one. The
    // empty result then fails the size or value checks of the callers.
    if (stream.size() != 2) {
        ADD_FAILURE() << stream.dump();
        return {};
    }
    EXPECT_EQ(stream[1]["method"], "strp");
    EXPECT_EQ(stream[1]["pattern"], 0xAAAA);
    // No logical size and a scale of 1 mean that the points are already pixels.
    EXPECT_EQ(stream[1]["size"], Json::array({0, 0}));
    EXPECT_EQ(stream[1]["scale"], Json::array({1.0, 1.0, 1.0}));
    return Ints(stream[0]["values"]);
}

TEST(SurroundScope, StartsAtSeventyTwoStepsAndFewStepsGiveTwoPoints)
{
    auto scope = Make<tl::ZCDrawGraph_SurroundScope>("DrawSurroundScope");
    EXPECT_EQ(scope->GetNumSteps(), 72u);
    std::unique_ptr<tl::ZCGraphDataBase> copy(scope->Clone());
    EXPECT_EQ(dynamic_cast<tl::ZCDrawGraph_SurroundScope&>(*copy).GetNumSteps(), 72u);
    const ZURect<short> rect(0, 0, 220, 300); // r = 0.1 pixel per level unit, centre (150, 110)
    // With too few steps for a curve the start point is put out twice. It lies straight above the
    // centre: 110 - 500 * 0.1 = 60.
    for (unsigned steps : {0u, 1u})
        EXPECT_EQ(ScopePoints(steps, {500, 100, 100, 100, 100}, rect), (std::vector<int>{150, 60, 150, 60}));
    // Missing levels are 0; all zero: every point is the centre.
    const auto centre = ScopePoints(8, {}, rect);
    // Eight steps give nine points, since the last repeats the first to close the curve: 9 * 2 =
    // 18 values.
    ASSERT_EQ(centre.size(), 18u);
    for (std::size_t i = 0; i < centre.size(); i += 2)
        EXPECT_EQ((std::vector<int>{centre[i], centre[i + 1]}), (std::vector<int>{150, 110}));
    // 30 degrees on from up lies to the upper left.
    const auto twelve = ScopePoints(12, {500, 500, 500, 500, 500}, rect);
    ASSERT_EQ(twelve.size(), 26u);
    // Equal levels give a circle of radius 500 * 0.1 = 50. The second point is one step of 30
    // degrees on, near x 150 - 25 = 125 and y 110 - 43 = 67, so the curve runs anticlockwise.
    EXPECT_LT(twelve[2], 150);
    EXPECT_LT(twelve[3], 110);
}

TEST(SurroundScope, PointsMatchPythonMath)
{
    const std::vector<short> levels = {900, 400, 700, 250, 600};
    const auto points = ScopePoints(72, levels, ZURect<short>(10, 20, 230, 260));
    ASSERT_EQ(points.size(), 146u);
    std::ostringstream list;
    for (int v : points)
        list << v << ' ';
    // Works out the curve again as a Catmull-Rom spline over the angle. The levels sit at 0, 30,
    // 120, 240 and 330 degrees, and the radii list wraps round at both ends so that the curve
    // closes smoothly. Here the radius per unit is 0.1 and the centre (140, 120), so the first
    // point is (140, 120 - 90) = (140, 30). One pixel of difference is allowed for rounding.
    const auto checked = RunPython(R"(
import math, sys
levels = [900, 400, 700, 250, 600]
got = [int(v) for v in sys.argv[1].split()]
top, left, bottom, right = 10, 20, 230, 260
r = (bottom - top - 20) * 0.5 * 0.001
cx, cy = (left + right) * 0.5, (top + bottom) * 0.5
angles = [-0.5236, 0, 0.5236, 2.0944, 4.18879, 5.7596, 6.28319, 6.80678]
radii = [levels[i] * r for i in (4, 0, 1, 2, 3, 4, 0, 1)]
n = 72
step = 2 * math.pi / n
want = [(int(cx), int(cy - levels[0] * r))]
k = 1
for i in range(1, n):
    a = i * step
    t = (a - angles[k]) / (angles[k + 1] - angles[k])
    r0, r1, r2, r3 = radii[k - 1:k + 3]
    h = 0.5 * ((2*r0 - 5*r1 + 4*r2 - r3) * t*t + (3*r1 - r0 - 3*r2 + r3) * t**3 + (r2 - r0) * t + 2*r1)
    want.append((int(-math.sin(a) * h + cx), int(cy - math.cos(a) * h)))
    if (i + 1) * step > angles[k + 1] and k < 5:
        k += 1
want.append(want[0])
pairs = list(zip(got[0::2], got[1::2]))
assert len(pairs) == len(want), (len(pairs), len(want))
bad = [(i, p, w) for i, (p, w) in enumerate(zip(pairs, want)) if abs(p[0] - w[0]) > 1 or abs(p[1] - w[1]) > 1]
assert not bad, bad
print('ok')
)",
                                   {list.str()});
    EXPECT_EQ(checked.status, 0) << checked.out;
}

// ---- rendered

std::string RenderPNG(tl::ZCGraphDataBase& item, short width, short height)
{
    tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
    {
        tl::SGSStream head;
        head.rect.w = width;
        head.rect.h = height;
        tl::tlGS::ZCStGSStreamStructWriter stream(writer, head);
        // ZURect takes top, left, bottom, right, so height comes before width. The frame is
        // declared after the stream and so closes first, inside it.
        tl::tlGS::ZCStGSFrameStructWriter frame(writer, tl::ZURect<int>(0, 0, height, width), 1);
        EXPECT_EQ(item.GetDrawInstructions(writer), 0);
    }
    tl::XML::CXMLElement root;
    {
        tl::tlGS::ZCGraphicStreamToSVG svg(&root);
        tl::Utils::ZCStMemObj& bytes = writer.GetStreamMemObj();
        EXPECT_EQ(svg.ExecStream(bytes.GetPtr(), bytes.GetPtrSize(), true), 0);
    }
    std::string text;
    tl::XML::CXMLTreeBuilder(root).WriteToString(text);
    const std::string dir = MakeTempDir("svg");
    WriteFile(dir + "/item.svg", text);
    EXPECT_EQ(RunProgram({"rsvg-convert", "-o", dir + "/item.png", dir + "/item.svg"}).status, 0) << text;
    return dir + "/item.png";
}

// Per point 1 when PIL sees it red (or, with anyInk, opaque), else 0.
std::string Sample(const std::string& png, const std::vector<std::pair<int, int>>& at, bool anyInk = false)
{
    std::ostringstream args;
    for (auto [x, y] : at)
        args << x << ',' << y << ' ';
    const auto out = RunPython(R"(
import sys
from PIL import Image
image = Image.open(sys.argv[1]).convert('RGBA')
res = []
for p in sys.argv[2].split():
    x, y = map(int, p.split(','))
    c = image.getpixel((x, y))
    red = c[0] > 128 and c[1] < 100
    res.append('1' if (red or sys.argv[3] == '1') and c[3] > 128 else '0')
print(''.join(res))
)",
                               {png, args.str(), anyInk ? "1" : "0"});
    EXPECT_EQ(out.status, 0) << out.out;
    // Cuts the result to one digit for each point, which drops the line break that print adds.
    return out.out.substr(0, at.size());
}

TEST(ShapeRendering, ColourRectFillsItsFrameAndALineSegmentLiesWhereItsLogicalYSays)
{
    auto rect = Make<tl::ZCDrawGraph_ColorRect>("DrawColorRect");
    rect->SetFillColor(kRed);
    rect->SetDrawableRect(ZURect<short>(0, 0, 100, 200));
    // Two samples sit just inside opposite corners, far enough from the edge not to hit blended
    // pixels.
    EXPECT_EQ(Sample(RenderPNG(*rect, 200, 100), {{2, 2}, {197, 97}, {100, 50}}), "111");

    auto series = Make<tl::ZCDrawGraph_LineSeries>("DrawLineSeries");
    series->SetDrawableRect(ZURect<short>(0, 0, 100, 200));
    series->SetLineThickness(40.0f);
    // The line runs from pixel x 20 to 180 at row 25. The sample at row 75 is where it would lie
    // if y were not turned round, 750 * 0.1, and the one at x 10 lies before its start, so both
    // must be empty.
    series->SetLine(0, tl::sLineDescription{{100, 750}, {900, 750}, kRed});
    // Logical y 750 is a quarter down from the top. The SVG form strokes in
    // the command's colour, not the per-vertex ones: any ink counts.
    EXPECT_EQ(Sample(RenderPNG(*series, 200, 100), {{100, 25}, {100, 75}, {10, 25}}, true), "100");
}

} // namespace
} // namespace tolva_test
