/*
 * Builds line strips from short XML texts, draws them into inline binary command streams, and
 * checks the commands and the XML written back. In the simpler cases ReadItem creates the item,
 * SetPoints fills it, and Draw collects the records straight from the writer's buffer. Two longer
 * cases wrap the item in a stream command and pass the result to outside programs, which must be
 * installed. Expected scales rest on a logical range of 1000 with y growing upwards, and on ZURect
 * taking top, left, bottom, right.
 */
#include "GraphTestSupport.h"

#include "foundation/ZCStMemObj.h"
#include "graph/ZCDrawGraph_LineStrip.h"
#include "graphicstream/GraphicStreamRecords.h"
#include "graphicstream/ZCGraphicStreamToSVG.h"
#include "graphicstream/ZCGraphicStreamToYAML.h"

#include <cstring>
#include <vector>

namespace tolva_test {
namespace {

using FStrip = tl::TZCDrawGraph_LineStrip<tl::ZCPoint2D<float>>;
using SStrip = tl::TZCDrawGraph_LineStrip<tl::ZCPoint2D<short>>;
using tl::ZCRGBAColor;

const ZCRGBAColor kBlack(0, 0, 0, 255);

// The lists are filled separately, in stream order, and can differ in length: a strip with an
// outer line gives one data count but two vertex commands.
struct Drawn {
    std::vector<unsigned> dataCounts;
    std::vector<tl::SGSDrawVertices> vertices;
};

// The data counts and vertex commands of an inline stream, read in place.
Drawn Draw(tl::ZCGraphDataBase& item)
{
    tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
    EXPECT_EQ(item.GetDrawInstructions(writer), 0);
    tl::Utils::ZCStMemObj& bytes = writer.GetStreamMemObj();
    Drawn drawn;
    // A record starts with two 32-bit integers, its id and its length in bytes, so 8 bytes must
    // remain before a header is read. The length leads to the next record, which lets other ids be
    // stepped over.
    for (std::size_t pos = 0; pos + 8 <= bytes.GetPtrSize();) {
        int32_t head[2];
        std::memcpy(head, bytes.GetPtr() + pos, 8);
        if (head[0] == tl::tlGS::kDrawVertices) {
            tl::SGSDrawVertices v;
            std::memcpy(&v, bytes.GetPtr() + pos, sizeof v);
            drawn.vertices.push_back(v);
        } else if (head[0] == tl::tlGS::kDataHere) {
            // The element count lies 16 bytes into the record and counts single numbers, not
            // points: three points of x and y give 6.
            uint32_t count;
            std::memcpy(&count, bytes.GetPtr() + pos + 16, 4);
            drawn.dataCounts.push_back(count);
        }
        // A length of zero or less would never move pos past this record, so the walk ends.
        if (head[1] <= 0)
            break;
        pos += std::size_t(head[1]);
    }
    return drawn;
}

ZCRGBAColor Color(const tl::SGSDrawVertices& v)
{
    return ZCRGBAColor(v.draw_color.red, v.draw_color.green, v.draw_color.blue, v.draw_color.alpha);
}

// Resizes first so that GetGraphData has room, then overwrites the points as raw bytes. The item
// must therefore store float points; a 16-bit strip has another layout.
void SetPoints(tl::ZCGraphDataBase& item, const std::vector<tl::ZCPoint2D<float>>& points)
{
    item.ResizeGraph(unsigned(points.size()));
    // An empty vector may return a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!points.empty())
        std::memcpy(item.GetGraphData(), points.data(), points.size() * sizeof(points[0]));
}

// Tells apart the colour drawn, the value of GetColor and the runtime flag. GetColor stays black
// in each row although the line changes colour, unlike the plain 16-bit strip tested further down,
// which reports its LineColor there.
TEST(LineStrip, ColoursOfTheReader)
{
    struct Case {
        const char* children;
        ZCRGBAColor line; // what the line is drawn in
        ZCRGBAColor item; // GetColor afterwards
        bool runtime;
        int commands;      // 2 with the outer line
        ZCRGBAColor outer; // the first of two commands
    };
    const char* red = "<LineColor red='255' green='0' blue='0' alpha='255'/>";
    const ZCRGBAColor kRed(255, 0, 0, 255);
    // A missing channel counts as 255, so red='255' alone draws white. FGLineColor wins over the
    // LineColor before it. BGLineColor leaves the drawn colour alone but clears the runtime flag,
    // while either outer colour keeps the flag set and adds a second command.
    const Case cases[] = {
        {"", kBlack, kBlack, true, 1, kBlack},
        {red, kRed, kBlack, false, 1, kBlack},
        {"<LineColor red='255'/>", ZCRGBAColor(255, 255, 255, 255), kBlack, false, 1, kBlack},
        {"<FGLineColor red='0' green='0' blue='200' alpha='255'/>", ZCRGBAColor(0, 0, 200, 255), kBlack, false, 1,
         kBlack},
        {"<LineColor red='255' green='0' blue='0' alpha='255'/><FGLineColor red='0' green='90' blue='0' alpha='255'/>",
         ZCRGBAColor(0, 90, 0, 255), kBlack, false, 1, kBlack},
        {"<BGLineColor red='9' green='9' blue='9' alpha='255'/>", kBlack, kBlack, false, 1, kBlack},
        {"<GraphColor red='7' green='0' blue='0' alpha='255'/>", ZCRGBAColor(7, 0, 0, 255), kBlack, false, 1, kBlack},
        {"<OuterFGLineColor red='250' green='250' blue='0' alpha='255'/>", kBlack, kBlack, true, 2,
         ZCRGBAColor(250, 250, 0, 255)},
        {"<OuterBGLineColor red='1' green='1' blue='1' alpha='255'/>", kBlack, kBlack, true, 2, kBlack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.children);
        auto strip = ReadItem<FStrip>("DrawLineStripFloat", c.children);
        ASSERT_NE(strip, nullptr);
        EXPECT_EQ(strip->GetColor(), c.item);
        EXPECT_EQ(strip->GetIsRuntimeLineColor(), c.runtime);
        const Drawn drawn = Draw(*strip);
        ASSERT_EQ(drawn.vertices.size(), std::size_t(c.commands));
        // The strip is the last command, after the wider outer line, so it is painted on top. The
        // default widths are 1 and 3.
        EXPECT_EQ(Color(drawn.vertices.back()), c.line);
        EXPECT_FLOAT_EQ(drawn.vertices.back().stroke_width, 1.0f);
        if (c.commands == 2) {
            EXPECT_EQ(Color(drawn.vertices[0]), c.outer);
            EXPECT_FLOAT_EQ(drawn.vertices[0].stroke_width, 3.0f);
        }
    }
}

// An empty Interpolation element selects Spline2 with 1000 intervals: a capacity of 1001 points
// and a step of 1000 / 1000 = 1.
TEST(LineStrip, InterpolationDefaultsDrawAThousandPoints)
{
    auto strip = ReadItem<FStrip>("DrawLineStripFloat", "<Interpolation/>");
    EXPECT_EQ(strip->GetInterpolation().m_Type, tl::sInterpolation::eSpline2);
    EXPECT_EQ(strip->GetInterpolation().m_NumPoints, 1001);
    EXPECT_EQ(strip->GetInterpolation().m_Step, 1.0f);
    EXPECT_EQ(strip->GetInterpolatedPoints().size(), 1001u);
    std::vector<tl::ZCPoint2D<float>> points;
    for (int i = 0; i <= 10; ++i)
        points.emplace_back(float(i * 100), float(i * 50));
    SetPoints(*strip, points);
    const Drawn drawn = Draw(*strip);
    ASSERT_EQ(drawn.dataCounts.size(), 1u);
    EXPECT_EQ(drawn.dataCounts[0], 2000u); // 1000 points of x and y
    // These values exist only after Draw, which fills the buffer. Point i lies at x = i and the
    // last one drawn is 999, so x = 1000 is not reached despite the capacity of 1001.
    EXPECT_EQ(strip->GetInterpolatedPoints()[0].x, 0.0f);
    EXPECT_EQ(strip->GetInterpolatedPoints()[999].x, 999.0f);
    // On a straight line Catmull-Rom is exact.
    EXPECT_NEAR(strip->GetInterpolatedPoints()[450].y, 225.0f, 1e-3);
}

// The capacity is NumPoints + 1 and the step 1000 / NumPoints: 500 gives 501 and 2.0.
// AdaptToResolution adds the twenty data points, 501 + 20 = 521, and counts as set by being
// present, even with the value 'no'. An unknown type name falls back to Spline2, which is 2.
TEST(LineStrip, NumPointsAndAdaptToResolution)
{
    struct Case {
        const char* attribs;
        int type;
        int capacity;
        float step;
        bool adapt;
    };
    // Twenty data points; sizes that are not counts keep the default.
    const Case cases[] = {
        {"NumPoints='500'", 2, 501, 2.0f, false},
        {"NumPoints='500' AdaptToResolution='no'", 2, 521, 2.0f, true},
        {"Type='Cosine' NumPoints='10'", 3, 20, 100.0f, false}, // 11 points, the data has more
        {"Type='Spline1'", 1, 1001, 1.0f, false},
        {"Type='Bezier'", 2, 1001, 1.0f, false},
        {"Type='Off'", 0, 1001, 1.0f, false},
        {"NumPoints='-3'", 2, 1001, 1.0f, false},
        {"NumPoints='many'", 2, 1001, 1.0f, false},
        {"NumPoints='2000000'", 2, 1001, 1.0f, false},
        {"NumPoints='0'", 2, 1001, 1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attribs);
        // DataSize follows Interpolation in the text, yet the capacities 521 and 20 depend on it,
        // so the Interpolation element alone cannot settle the buffer size.
        auto strip = ReadItem<FStrip>("DrawLineStripFloat",
                                      std::string("<Interpolation ") + c.attribs + "/><DataSize>20</DataSize>");
        const tl::sInterpolation& interpolation = strip->GetInterpolation();
        EXPECT_EQ(interpolation.m_Type, c.type);
        EXPECT_EQ(interpolation.m_NumPoints, c.capacity);
        EXPECT_EQ(interpolation.m_Step, c.step);
        EXPECT_EQ(interpolation.m_AdaptToResolution, c.adapt);
        EXPECT_EQ(strip->GetInterpolatedPoints().size(), c.type == 0 ? 0u : unsigned(c.capacity));
    }
}

TEST(LineStrip, ShortInputIsDrawnAsItIs)
{
    auto strip = ReadItem<FStrip>("DrawLineStripFloat", "<Interpolation/>");
    // Up to two points go out unchanged, and a data command is written even for none. Reusing one
    // strip also shows that no earlier points are left over.
    for (std::size_t n : {0u, 1u, 2u}) {
        SetPoints(*strip, std::vector<tl::ZCPoint2D<float>>(n, tl::ZCPoint2D<float>(5, 5)));
        const Drawn drawn = Draw(*strip);
        ASSERT_EQ(drawn.dataCounts.size(), 1u);
        EXPECT_EQ(drawn.dataCounts[0], 2 * n);
    }
    SetPoints(*strip, {{-3, 1}, {-2, 1}, {-1, 1}});
    EXPECT_EQ(Draw(*strip).dataCounts[0], 6u);
}

TEST(LineStrip, SixteenBitStripIgnoresInterpolation)
{
    auto strip = ReadItem<SStrip>("DrawLineStripShort", "<Interpolation Type='Cosine'/><DataSize>3</DataSize>");
    EXPECT_EQ(strip->GetInterpolation().m_Type, 0);
    EXPECT_TRUE(strip->GetInterpolatedPoints().empty());
    EXPECT_EQ(Draw(*strip).dataCounts[0], 6u);
    EXPECT_EQ(WriteItem(*strip).find("Interpolation"), std::string::npos);
    // The float strip does write the element. NumPoints comes out as the 11 held, not the 10 read,
    // and an empty AdaptToResolution is written as "True".
    auto floats = ReadItem<FStrip>("DrawLineStripFloat", "<Interpolation NumPoints='10' AdaptToResolution=''/>");
    EXPECT_NE(WriteItem(*floats).find("<Interpolation Type=\"Spline2\" NumPoints=\"11\" AdaptToResolution=\"True\""),
              std::string::npos)
        << WriteItem(*floats);
}

TEST(LineStrip, PatternBitsFlagsAndScale)
{
    struct Case {
        const char* children;
        unsigned pattern;
        const char* written;
    };
    // Bits are binary digits aligned to the right: 1100 becomes 0x000C, and of twenty digits the
    // last sixteen stay, giving 0x0F0A. A wrong digit, an empty text or a missing attribute gives
    // 0xAAAA. Without the element the stroke is solid and no Pattern is written.
    const Case cases[] = {
        {"<Pattern/>", 0xAAAA, "1010101010101010"},
        {"<Pattern Bits='1100'/>", 0x000C, "0000000000001100"},
        {"<Pattern Bits='11110000111100001010'/>", 0x0F0A, "0000111100001010"},
        {"<Pattern Bits='12'/>", 0xAAAA, "1010101010101010"},
        {"<Pattern Bits=''/>", 0xAAAA, "1010101010101010"},
        {"", 0xFFFF, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.children);
        auto strip = ReadItem<FStrip>("DrawLineStripFloat", std::string(c.children) + "<XOR/><NoAntialiasing/>");
        // The rectangle is 200 pixels wide and 100 high, so the scales are 200 / 1000 = 0.2 and
        // -100 / 1000 = -0.1, negative because logical y grows upwards. Its offset of 20 and 10
        // does not enter them.
        strip->SetDrawableRect(tl::ZURect<short>(10, 20, 110, 220));
        const Drawn drawn = Draw(*strip);
        ASSERT_EQ(drawn.vertices.size(), 1u);
        const tl::SGSDrawVertices& v = drawn.vertices[0];
        EXPECT_EQ(v.stroke_pattern, c.pattern);
        EXPECT_EQ(v.flags, 5u);
        EXPECT_EQ(v.method, tl::tlGS::kMethodLineStrip);
        EXPECT_EQ(v.logical_size.w, 1000);
        EXPECT_EQ(v.logical_size.h, 1000);
        EXPECT_FLOAT_EQ(v.scale.h, 0.2f);
        EXPECT_FLOAT_EQ(v.scale.v, -0.1f);
        EXPECT_FLOAT_EQ(v.scale.z, 1.0f);
        const std::string text = WriteItem(*strip);
        if (c.written != nullptr)
            EXPECT_NE(text.find(std::string("<Pattern Bits=\"") + c.written + "\""), std::string::npos) << text;
        else
            EXPECT_EQ(text.find("Pattern"), std::string::npos);
    }
}

TEST(LineStrip, PlainSixteenBitStrip)
{
    auto strip = ReadItem("DrawLineStrip",
                          "<LineColor red='0' green='128' blue='0' alpha='255'/><LineThickness>2.5</LineThickness>"
                          "<Pattern/><DataSize>4</DataSize>");
    EXPECT_EQ(strip->GetColor(), ZCRGBAColor(0, 128, 0, 255));
    const Drawn drawn = Draw(*strip);
    ASSERT_EQ(drawn.vertices.size(), 1u);
    EXPECT_EQ(drawn.dataCounts[0], 8u);
    EXPECT_EQ(drawn.vertices[0].stroke_pattern, 0xAAAA);
    EXPECT_FLOAT_EQ(drawn.vertices[0].stroke_width, 2.5f);
    EXPECT_EQ(Color(drawn.vertices[0]), ZCRGBAColor(0, 128, 0, 255));
    EXPECT_EQ(drawn.vertices[0].flags, 0u);
    std::unique_ptr<tl::ZCGraphDataBase> copy(strip->Clone());
    EXPECT_EQ(WriteItem(*copy), WriteItem(*strip));
}

// A float strip with an outer line, decoded by the support decoder and by
// PyYAML from the YAML dump; the written XML read by xmllint and etree.
TEST(LineStrip, OuterLineStreamAndXMLCrossCheck)
{
    // NumPoints='4' gives a step of 250. The data points set below share those x positions, so the
    // interpolated values equal the data and can be compared exactly.
    auto strip = ReadItem<FStrip>(
        "DrawLineStripFloat",
        "<LineColor red='255' green='0' blue='0' alpha='255'/>"
        "<OuterFGLineColor red='0' green='0' blue='255' alpha='128'/><OuterLineThickness>5</OuterLineThickness>"
        "<LineThickness>2</LineThickness><Interpolation Type='Cosine' NumPoints='4'/>",
        "Type='LineStrip'");
    strip->SetDrawableRect(tl::ZURect<short>(0, 0, 100, 200));
    SetPoints(*strip, {{0, 0}, {250, 500}, {500, 1000}, {750, 500}, {1000, 0}});

    tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
    {
        // The stream writer adds its closing command when it is destroyed, so this block must end
        // before the bytes are decoded. The five commands are the opening one, the data, two
        // vertex commands and the closing one.
        tl::SGSStream head;
        head.rect.w = 200;
        head.rect.h = 100;
        tl::tlGS::ZCStGSStreamStructWriter stream(writer, head);
        ASSERT_EQ(strip->GetDrawInstructions(writer), 0);
    }
    const auto commands = DecodeStream(writer);
    ASSERT_EQ(commands.size(), 5u) << commands.dump();
    EXPECT_EQ(commands[1]["purpose"], "pnt2");
    EXPECT_EQ(commands[1]["type"], "flot");
    EXPECT_EQ(commands[1]["count"], 8); // capacity 5 (1000 / 250 + 1), 4 drawn
    EXPECT_EQ(commands[1]["values"], nlohmann::json::parse("[0, 0, 250, 500, 500, 1000, 750, 500]"));
    const char* expected[2][2] = {{"[0, 0, 255, 128]", "5.0"}, {"[255, 0, 0, 255]", "2.0"}};
    for (int i = 0; i < 2; ++i) {
        const auto& v = commands[2 + i];
        EXPECT_EQ(v["command"], "dVIN");
        EXPECT_EQ(v["method"], "strp");
        EXPECT_EQ(v["color"], nlohmann::json::parse(expected[i][0]));
        EXPECT_EQ(v["width"], nlohmann::json::parse(expected[i][1]));
        EXPECT_EQ(v["size"], nlohmann::json::parse("[1000, 1000]"));
        EXPECT_NEAR(v["scale"][0].get<double>(), 0.2, 1e-6);
        EXPECT_NEAR(v["scale"][1].get<double>(), -0.1, 1e-6);
        EXPECT_EQ(v["pattern"], 0xFFFF);
    }

    tl::tlGS::ZCGraphicStreamToYAML yaml;
    tl::Utils::ZCStMemObj& bytes = writer.GetStreamMemObj();
    ASSERT_EQ(yaml.ExecStream(bytes.GetPtr(), bytes.GetPtrSize()), 0);
    const auto loaded = RunPython(R"(
import sys, yaml
doc = yaml.safe_load(sys.stdin.read())
items = doc['stream']['contents']
for item in items:
    (kind, body), = item.items()
    if kind == 'DrawVertices':
        c = body['draw_color']
        print(kind, body['method'], '%g' % body['stroke_width'], c['red'], c['blue'], c['alpha'],
              '%g' % body['scale']['v'])
    else:
        print(kind, body['num_elements'], *['%g' % v for v in body['the_data'][2:4]])
)",
                                  {}, yaml.GetYamlStr());
    ASSERT_EQ(loaded.status, 0) << loaded.out;
    EXPECT_EQ(loaded.out, "DataHere 8 250 500\n"
                          "DrawVertices LineStrip 5 0 255 128 -0.1\n"
                          "DrawVertices LineStrip 2 255 0 255 -0.1\n");

    const std::string dir = MakeTempDir("strip");
    WriteFile(dir + "/strip.xml", WriteItem(*strip));
    EXPECT_EQ(RunProgram({"xmllint", "--noout", dir + "/strip.xml"}).status, 0);
    const auto parsed = RunPython(R"(
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
print(root.get('Type'), ' '.join(c.tag for c in root))
i = root.find('Interpolation')
print(i.get('Type'), i.get('NumPoints'), i.get('AdaptToResolution'), root.find('OuterLineThickness').text)
)",
                                  {dir + "/strip.xml"});
    ASSERT_EQ(parsed.status, 0) << parsed.out;
    // FGLineColor is written beside LineColor although the source had just LineColor. NumPoints is
    // the capacity, 4 + 1, and the unset AdaptToResolution is left out.
    EXPECT_EQ(parsed.out, "LineStrip LineColor FGLineColor OuterFGLineColor LineThickness OuterLineThickness "
                          "Interpolation Font PositionRect DataSize\n"
                          "Cosine 5 None 5\n");
}

// Follows a position from the item to the pixels: y 750 in a frame 100 high lies (1000 - 750) *
// 0.1 = 25 rows below the top.
TEST(LineStrip, RedStripAtLogicalSevenFiftyRendersAtRowTwentyFive)
{
    auto strip = ReadItem<FStrip>("DrawLineStripFloat", "<LineColor red='255' green='0' blue='0' alpha='255'/>"
                                                        "<LineThickness>40</LineThickness>");
    strip->SetDrawableRect(tl::ZURect<short>(0, 0, 100, 200));
    SetPoints(*strip, {{0, 750}, {1000, 750}});
    tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
    {
        tl::SGSStream head;
        head.rect.w = 200;
        head.rect.h = 100;
        // Locals are destroyed in reverse order, so the frame closes before the stream around it,
        // and both close before the conversion to SVG.
        tl::tlGS::ZCStGSStreamStructWriter stream(writer, head);
        tl::tlGS::ZCStGSFrameStructWriter frame(writer, tl::ZURect<int>(0, 0, 100, 200), 1);
        ASSERT_EQ(strip->GetDrawInstructions(writer), 0);
    }
    tl::XML::CXMLElement root;
    {
        tl::tlGS::ZCGraphicStreamToSVG svg(&root);
        tl::Utils::ZCStMemObj& bytes = writer.GetStreamMemObj();
        ASSERT_EQ(svg.ExecStream(bytes.GetPtr(), bytes.GetPtrSize(), true), 0);
    }
    std::string text;
    tl::XML::CXMLTreeBuilder(root).WriteToString(text);
    const std::string dir = MakeTempDir("svg");
    WriteFile(dir + "/strip.svg", text);
    ASSERT_EQ(RunProgram({"rsvg-convert", "-o", dir + "/strip.png", dir + "/strip.svg"}).status, 0) << text;
    // Scans the middle column, x 100 of 200. With no red pixel min() raises an error, and the
    // status check below reports it.
    const auto pixels = RunPython(R"(
import sys
from PIL import Image
image = Image.open(sys.argv[1]).convert('RGBA')
rows = [y for y in range(image.height) if image.getpixel((100, y))[0] > 128 and image.getpixel((100, y))[3] > 128]
print(image.width, image.height, min(rows), max(rows))
)",
                                  {dir + "/strip.png"});
    ASSERT_EQ(pixels.status, 0) << pixels.out << text;
    int width = 0, height = 0, top = 0, bottom = 0;
    std::istringstream(pixels.out) >> width >> height >> top >> bottom;
    EXPECT_EQ(width, 200);
    EXPECT_EQ(height, 100);
    EXPECT_LE(top, 25) << text;
    EXPECT_GE(bottom, 25) << text;
    // Checks the middle of the band, so the result does not hang on how thick the stroke is in
    // pixels. A band from y 5 to 45 would cover rows 5 to 44 with a mean of 24.5, hence the
    // tolerance.
    EXPECT_NEAR((top + bottom) / 2.0, 25.0, 1.0) << pixels.out;
}

} // namespace
} // namespace tolva_test
