/*
 * Tests the graph items that are created by name: their class, their data array, their XML form
 * and their export as a graphic stream. Most items hold an array whose element type depends on the
 * class; ResizeGraph() sets its length and clears it, and GetGraphData() hands it out untyped, so
 * each test casts to the matching type. The XML tests use Python and xmllint as independent
 * writers and readers, so an error shared by the project's own reader and writer would still show.
 */
#include "GraphTestSupport.h"

#include "support/FailingAllocation.h"

#include "foundation/ZCStMemObj.h"
#include "graph/ZCDrawGraph_ImageItems.h"
#include "graph/ZCDrawGraph_LineStrip.h"
#include "graph/ZCDrawGraph_Series.h"
#include "graph/ZCDrawGraph_SurroundScope.h"
#include "graph/ZCGraphData.h"

#include <typeinfo>

namespace tolva_test {
namespace {

using tl::ZCGraphDataBase;
using tl::ZCPoint2D;

TEST(GraphItemCreators, EveryNameMakesItsClassAndClonesToTheSameClass)
{
    struct Case {
        const char* name;
        const std::type_info& type;
        unsigned elementSize;
    };
    // Element sizes are in bytes: two shorts make 4, two doubles make 16. The text item uses
    // sizeof because the layout of its element depends on the platform.
    const Case cases[] = {
        {"GraphData_Point", typeid(tl::ZCGraphData<ZCPoint2D<short>>), 4},
        {"GraphData_fPoint", typeid(tl::ZCGraphData<ZCPoint2D<float>>), 8},
        {"GraphData_dPoint", typeid(tl::ZCGraphData<ZCPoint2D<double>>), 16},
        {"GraphData_long", typeid(tl::ZCGraphData<int>), 4},
        {"GraphData_float", typeid(tl::ZCGraphData<float>), 4},
        {"GraphData_double", typeid(tl::ZCGraphData<double>), 8},
        {"GraphData_char", typeid(tl::ZCGraphData<char>), 1},
        {"DrawLineStrip", typeid(tl::ZCDrawGraph_LineStrip), 4},
        {"DrawLineStripShort", typeid(tl::TZCDrawGraph_LineStrip<ZCPoint2D<short>>), 4},
        {"DrawLineStripFloat", typeid(tl::TZCDrawGraph_LineStrip<ZCPoint2D<float>>), 8},
        {"DrawSurroundScope", typeid(tl::ZCDrawGraph_SurroundScope), 4},
        {"DrawLineSeries", typeid(tl::ZCDrawGraph_LineSeries), 12},
        {"DrawPointSeries", typeid(tl::ZCDrawGraph_PointSeries), 8},
        {"DrawOvalSeries", typeid(tl::ZCDrawGraph_OvalSeries), 16},
        {"DrawPolygon", typeid(tl::ZCDrawGraph_Polygon), 4},
        {"DrawClippedTexture", typeid(tl::ZCDrawGraph_ClippedTexture), 4},
        {"DrawText", typeid(tl::ZCDrawGraph_Text), unsigned(sizeof(tl::PluginViewManager::ZCTextObject))},
    };
    // Items without a resizable array: they keep size 0 and share no data.
    const Case fixed[] = {
        {"DrawColorRect", typeid(tl::ZCDrawGraph_ColorRect), 0},
        {"DrawGradientPipe", typeid(tl::ZCDrawGraph_GradientPipe), 0},
    };
    // Ties the two tables to the registry: a creator added without a row here fails the test.
    ASSERT_EQ(tl::Controls::GetGraphItemCreators().size(), std::size(cases) + std::size(fixed));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto item = CreateItem(c.name);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(typeid(*item), c.type);
        // A new item: opaque black, empty, drawable and visible.
        const tl::ZCRGBAColor color = item->GetColor();
        EXPECT_EQ(color, tl::ZCRGBAColor(0, 0, 0, 255));
        EXPECT_EQ(item->GetGraphData(), nullptr);
        EXPECT_EQ(item->GetGraphSize(), 0u);
        EXPECT_TRUE(item->ToDraw());
        EXPECT_EQ(item->GetDrawableRect(), tl::ZURect<short>());

        item->ResizeGraph(3);
        // The array is counted in elements but measured in bytes, so three points of two floats
        // take 3*8 = 24.
        EXPECT_EQ(item->GetGraphSizeInBytes(), 3 * c.elementSize);
        // Clone() returns a raw pointer that the caller owns, so it is wrapped at once.
        std::unique_ptr<ZCGraphDataBase> copy(item->Clone());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(typeid(*copy), c.type);
        EXPECT_EQ(copy->GetGraphSize(), 3u);
        // The copy needs an array of its own; with a shared one, changing or freeing one item
        // would affect the other.
        EXPECT_NE(copy->GetGraphData(), item->GetGraphData());
    }
    for (const Case& c : fixed) {
        SCOPED_TRACE(c.name);
        auto item = CreateItem(c.name);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(typeid(*item), c.type);
        EXPECT_EQ(item->GetColor(), tl::ZCRGBAColor(0, 0, 0, 255));
        // Resizing has no effect on these items: the size stays 0 and no array appears.
        item->ResizeGraph(3);
        EXPECT_EQ(item->GetGraphSize(), 0u);
        EXPECT_EQ(item->GetGraphData(), nullptr);
        std::unique_ptr<ZCGraphDataBase> copy(item->Clone());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(typeid(*copy), c.type);
    }
    EXPECT_EQ(CreateItem("DrawNothing"), nullptr);
}

TEST(GraphData, ResizeClearsFirstAndZeroEmpties)
{
    tl::ZTResContainerType* container = nullptr;
    tl::ZCGraphData<tl::sLineDescription> lines(container);
    lines.ResizeGraph(3);
    // One line description takes 12 bytes, so three take 36.
    EXPECT_EQ(lines.GetGraphSizeInBytes(), 36u);
    auto* data = static_cast<tl::sLineDescription*>(lines.GetGraphData());
    data[1].end = ZCPoint2D<short>(7, 8);
    data[2].color = tl::ZCRGBAColor(1, 2, 3, 4);
    // The same size again is not a shortcut: the elements written above must still be cleared.
    lines.ResizeGraph(3);
    // Fetched again because a resize may replace the array and leave the old pointer dangling.
    data = static_cast<tl::sLineDescription*>(lines.GetGraphData());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(data[i].end.x, 0);
        // Cleared elements have alpha 0, unlike the colour of a new item, which is opaque black.
        EXPECT_EQ(data[i].color, tl::ZCRGBAColor(0, 0, 0, 0));
    }
    lines.ResizeGraph(0);
    EXPECT_EQ(lines.GetGraphData(), nullptr);
    EXPECT_EQ(lines.GetGraphSize(), 0u);
    EXPECT_EQ(lines.GetGraphSizeInBytes(), 0u);

    tl::ZCGraphData<tl::sOvalDescription> ovals(container);
    ovals.ResizeGraph(2);
    EXPECT_EQ(static_cast<tl::sOvalDescription*>(ovals.GetGraphData())[1].value, 0.0f);
    tl::ZCGraphData<tl::PluginViewManager::ZCTextObject> texts(container);
    texts.ResizeGraph(2);
    // Text elements are objects rather than plain numbers, so this checks that a resize resets
    // their content as well.
    static_cast<tl::PluginViewManager::ZCTextObject*>(texts.GetGraphData())[0].SetText("kept?");
    texts.ResizeGraph(2);
    EXPECT_STREQ(static_cast<tl::PluginViewManager::ZCTextObject*>(texts.GetGraphData())[0].GetText().c_str(), "");
}

TEST(GraphData, FailedAllocationLeavesTheArrayEmpty)
{
    auto item = CreateItem("GraphData_double");
    item->ResizeGraph(4);
    {
        // The inner block ends the life of this object before the checks that follow. Refused()
        // confirms that an allocation was really turned down, so the test cannot pass without a
        // failure.
        FailAllocations fail(0);
        item->ResizeGraph(1000);
        EXPECT_TRUE(FailAllocations::Refused());
    }
    // The four elements from before are gone too: a failed resize does not fall back to the old
    // array.
    EXPECT_EQ(item->GetGraphSize(), 0u);
    EXPECT_EQ(item->GetGraphData(), nullptr);
    {
        FailAllocations fail(0);
        // A refused allocation is reported by a null result, so callers of Clone() have to check
        // for it.
        EXPECT_EQ(item->Clone(), nullptr);
    }
}

TEST(GraphData, DataSizeFromXMLIsCappedAndMustBeACount)
{
    struct Case {
        const char* text;
        unsigned size;
    };
    // The item starts with 5 elements; a size that is not accepted keeps them.
    const Case cases[] = {{"10", 10},     {" 12\n", 12},     {"0", 0},  {"1048576", 1048576},
                          {"1048577", 5}, {"4294967296", 5}, {"-1", 5}, {"abc", 5},
                          {"7x", 5},      {"", 5},           {"+3", 5}, {"3.5", 5}};
    // The largest size is 1048576, which is 2^20, and one more is rejected rather than lowered to
    // the limit. 4294967296 is 2^32 and would turn into 0 if cut to 32 bits; keeping 5 elements
    // shows that it is not. Blanks and line breaks around the number are accepted, but a sign, a
    // fraction or trailing text is not.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto item = CreateItem("GraphData_Point");
        item->ResizeGraph(5);
        tl::XML::CXMLElement root;
        ASSERT_EQ(ParseXML(std::string("<DrawClass><DataSize>") + c.text + "</DataSize></DrawClass>", root), 0);
        item->ReadFromXML(&root);
        EXPECT_EQ(item->GetGraphSize(), c.size);
    }
}

TEST(GraphData, WritesTypeFontRectAndSizeButNeverTheColour)
{
    // Written by python, not by the project.
    const auto fixture = RunPython(R"(
import xml.etree.ElementTree as ET
root = ET.Element('DrawClass', Type='GraphData', DataType='long')
font = ET.SubElement(root, 'Font', Name='Sans', Size='11')
ET.SubElement(font, 'Color', red='10', green='20', blue='30', alpha='255')
ET.SubElement(root, 'GraphColor', red='200', green='100', blue='0', alpha='255')
ET.SubElement(root, 'DataSize').text = '10'
print(ET.tostring(root).decode())
)");
    // Stops here if Python failed, and prints its output, since the rest would only test a missing
    // fixture.
    ASSERT_EQ(fixture.status, 0) << fixture.out;
    auto item = CreateItem("GraphData_long");
    tl::XML::CXMLElement root;
    ASSERT_EQ(ParseXML(fixture.out, root), 0);
    item->ReadFromXML(&root);
    EXPECT_EQ(item->GetTypeName(), "GraphData");
    // Two colours are read from different places: GraphColor sets that of the item, and the one
    // inside Font sets that of its label.
    EXPECT_EQ(item->GetColor(), tl::ZCRGBAColor(200, 100, 0, 255));
    EXPECT_EQ(item->GetLabel().GetTextColor(), tl::ZCRGBAColor(10, 20, 30, 255));
    ASSERT_EQ(item->GetGraphSize(), 10u);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(static_cast<int*>(item->GetGraphData())[i], 0);

    // Written while the rectangle is still all zero, in which case the PositionRect element is
    // left out.
    const std::string empty = WriteItem(*item);
    // One non-zero edge is enough for the rectangle to be written. Its width is 0-5 = -5, so
    // negative sizes have to survive the trip through XML.
    item->SetDrawableRect(tl::ZURect<short>(0, 5, 0, 0));
    const std::string withRect = WriteItem(*item);

    const std::string dir = MakeTempDir("xml");
    WriteFile(dir + "/empty.xml", empty);
    WriteFile(dir + "/rect.xml", withRect);
    for (const char* file : {"/empty.xml", "/rect.xml"})
        EXPECT_EQ(RunProgram({"xmllint", "--noout", dir + file}).status, 0) << file;
    const auto check = RunPython(R"(
import sys, xml.etree.ElementTree as ET
for path in sys.argv[1:]:
    root = ET.parse(path).getroot()
    names = [c.tag for c in root]
    rect = root.find('PositionRect')
    print(root.get('Type'), ','.join(names), root.find('DataSize').text,
          root.find('Font/Color').get('green'), None if rect is None else sorted(rect.attrib.items()))
)",
                                 {dir + "/empty.xml", dir + "/rect.xml"});
    // The element names are printed in order, so the comparison below also shows that GraphColor
    // is absent although the item had one.
    ASSERT_EQ(check.status, 0) << check.out;
    EXPECT_EQ(check.out, "GraphData Font,DataSize 10 20 None\n"
                         "GraphData Font,PositionRect,DataSize 10 20 "
                         "[('height', '0'), ('left', '5'), ('top', '0'), ('width', '-5')]\n");

    // Reading the written form back: an all-zero rectangle stays all zero.
    auto again = CreateItem("GraphData_long");
    tl::XML::CXMLElement written;
    ASSERT_EQ(ParseXML(empty, written), 0);
    again->ReadFromXML(&written);
    EXPECT_EQ(again->GetDrawableRect(), tl::ZURect<short>());
    // The written form carries no graph colour, so the item read back keeps its default and 200,
    // 100, 0 is lost.
    EXPECT_EQ(again->GetColor(), tl::ZCRGBAColor(0, 0, 0, 255));
    EXPECT_EQ(again->GetGraphSize(), 10u);
    tl::XML::CXMLElement written2;
    ASSERT_EQ(ParseXML(withRect, written2), 0);
    again->ReadFromXML(&written2);
    // The right edge is rebuilt from left plus width: 5 + -5 = 0.
    EXPECT_EQ(again->GetDrawableRect(), tl::ZURect<short>(0, 5, 0, 0));
}

TEST(GraphData, OnlySixteenBitPointsExportAsAStream)
{
    tl::Utils::ZCStMemObj buffer;
    tl::tlGS::ZCGraphicStreamBinaryWriter writer(buffer, 0);
    auto floats = CreateItem("GraphData_fPoint");
    floats->ResizeGraph(2);
    // Points of another type are refused with an error before anything reaches the buffer, as the
    // size check below confirms.
    EXPECT_EQ(floats->GetGraphDataAsGraphicStream(writer), -18001);
    EXPECT_EQ(buffer.GetPtrSize(), 0u);

    auto empty = CreateItem("GraphData_Point");
    // An empty array is no error and still writes a command with a count of 0, which becomes
    // commands[0] below.
    EXPECT_EQ(empty->GetGraphDataAsGraphicStream(writer), 0);
    auto points = CreateItem("DrawLineStrip");
    points->ResizeGraph(2);
    // Only the second point is set; the first stays at the zeros left by the resize, hence 0, 0,
    // -3, 900 in the decoded values.
    static_cast<ZCPoint2D<short>*>(points->GetGraphData())[1] = ZCPoint2D<short>(-3, 900);
    EXPECT_EQ(points->GetGraphDataAsGraphicStream(writer), 0);
    // Both exports went to the same writer, so the decoded list holds the empty item first and the
    // line strip second.
    const auto commands = DecodeStream(writer);
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0]["purpose"], "pnt2");
    EXPECT_EQ(commands[0]["type"], "16in");
    EXPECT_EQ(commands[0]["count"], 0);
    // A negative coordinate must come back as -3, which shows that the 16-bit values are read as
    // signed.
    EXPECT_EQ(commands[1]["values"], nlohmann::json::parse("[0, 0, -3, 900]"));
}

} // namespace
} // namespace tolva_test
