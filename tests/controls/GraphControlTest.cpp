// The graph control over the control rig: items of the registered
// parameters in frames under one clip, markers and dependents in order, the
// background, the XML form and the rendering; and the multi-thumb container.
#include "controls/CMarker_X.h"
#include "controls/ZCGraph.h"
#include "controls/ZCMultiThumbSlider.h"
#include "graph/ZCDrawGraph_LineStrip.h"
#include "graph/ZCDrawGraph_Series.h"
#include "gui/GUIFactories.h"
#include "support/GUIControlRig.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
using namespace tolva_test;

namespace {

using Rect = tl::ZURect<short>;
using Point = tl::ZCPoint2D<short>;

// Returns a copy of the XML in which the first self-closing Class element of type cls is replaced
// by an open one holding the children, so the caller's string stays as it was. The match is on the
// exact text: if the element is absent or written otherwise, find gives npos and replace throws
// std::out_of_range.
std::string WithClass(std::string xml, const std::string& cls, const std::string& children)
{
    const std::string empty = "<Class Type=\"" + cls + "\"/>";
    return xml.replace(xml.find(empty), empty.size(), "<Class Type=\"" + cls + "\">" + children + "</Class>");
}

// Graph "G" at {20, 10, 220, 310} with the class children and body.
std::string GraphXML(const std::string& cls, const std::string& body)
{
    // The position text reads left, top, width, height, while Rect takes top, left, bottom, right.
    // So "10 20 300 200" becomes top 20, left 10, bottom 20 + 200 = 220 and right 10 + 300 = 310.
    return WithClass(ControllerXML("G", "10 20 300 200", body, "Graph"), "Graph", cls);
}

// Both areas use the same coordinates as the control's own position, not offsets from it. The draw
// area starts 10 to the right of and 10 below the clipping area, which is where the item rectangle
// (10, 10, 110, 210) expected later comes from.
const char* kAreas = "<DrawArea left=\"30\" top=\"40\" width=\"200\" height=\"100\"/>"
                     "<ClippingArea left=\"20\" top=\"30\" width=\"250\" height=\"150\"/>";

// Three registrations (a line strip, a hidden item, no item), two markers
// and a knob as dependents.
struct GraphScene : GUIControlRig {
    // The extra XML goes after the two areas as further children of the graph's Class element, so
    // a test can switch on a flag without repeating the scene.
    explicit GraphScene(const std::string& extra = "")
    {
        tl::TZCDrawGraph_LineStrip<Point> strip(container);
        alg.m_Params[kCont].SetGraphDataObject(&strip);
        // The points are set through the pointer the parameter hands back, not through strip,
        // which is gone when this constructor returns. ResizeGraph(2) has to come first, because
        // the next lines write to indexes 0 and 1.
        tl::ZCGraphDataBase* own = alg.GetParamGraphData(kCont);
        own->ResizeGraph(2);
        static_cast<Point*>(own->GetGraphData())[0] = Point(0, 0);
        static_cast<Point*>(own->GetGraphData())[1] = Point(1000, 1000);
        tl::ZCDrawGraph_ColorRect hidden(container);
        alg.m_Params[kThree].SetGraphDataObject(&hidden);
        // Three keeps a graph item but must leave no trace in the stream, and Cyclic, registered
        // below, is given no item at all. The expected table therefore holds a single META entry,
        // the one for Cont.
        alg.GetParamGraphData(kThree)->Hide();
        m1 = Make<tl::CMarker_X>(ControllerXML("M1", "50 60 100 50", "", "Marker"));
        m2 = Make<tl::CMarker_X>(ControllerXML("M2", "200 100 20 20", "", "Marker"));
        knob = Make(ControllerXML("D", "15 25 10 10", ""));
        // The knob D is listed between the two markers on purpose. The stream is expected to hold
        // M1, M2 and then D, so markers are drawn ahead of other dependents whatever their place
        // in the list.
        graph = Make<tl::ZCGraph>(GraphXML(
            kAreas + extra, "<DependentsList><Dependent>M1</Dependent><Dependent>D</Dependent><Dependent>M2</Dependent>"
                            "</DependentsList><ParameterList>" +
                                ParamXML("Cont", {"MouseDown"}) + ParamXML("Three", {"MouseDown"}) +
                                ParamXML("Cyclic", {}) + "</ParameterList>"));
        // The graph is finished before its dependents, the same order as in the test where a
        // marker of no size takes its rectangle from the graph.
        graph->FinishCreate();
        // The casts give the braced list one element type; the markers are CMarker_X pointers and
        // the knob is a ZCGUIControl pointer, so the list's type could not be deduced otherwise.
        for (tl::ZCGUIControl* c :
             {static_cast<tl::ZCGUIControl*>(m1.get()), static_cast<tl::ZCGUIControl*>(m2.get()), knob.get()})
            c->FinishCreate();
    }
    // Draws the graph into a fresh stream and returns it as text, one line per command with the
    // chosen fields. Remarks are switched on because the tests look for the #REM lines. The check
    // is an EXPECT, since an ASSERT cannot be used in a function that returns a value.
    std::string Drawn()
    {
        tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
        writer.ActivateRemarks(true);
        EXPECT_EQ(graph->GetDrawInstructions(writer), 0);
        return DecodedLines(writer, "command", "purpose,text,rect,method");
    }

    // Members are destroyed in reverse order, so the graph goes first and the controls it refers
    // to go after it. The rig is the base class and outlives them all; keep the graph declared
    // last.
    std::unique_ptr<tl::CMarker_X> m1, m2;
    std::unique_ptr<tl::ZCGUIControl> knob;
    std::unique_ptr<tl::ZCGraph> graph;
};

// The order of frames, metadata and remarks, byte-exact, against a table
// python builds from the rectangles, with and without the outside flag.
TEST(GraphControl, StreamOrderMatchesPythonTable)
{
    for (bool outside : {false, true}) {
        GraphScene scene(outside ? "<DrawDependentsOutsideClippingRect/>" : "");
        EXPECT_EQ(scene.graph->GetDrawDependentsOutsideClippingRect(), outside);
        // The knob is a dependent too, but it is not in the marker list; the list follows the
        // order of the names in the XML.
        EXPECT_EQ(scene.graph->GetMarkers(), (std::vector<tl::CMarker_X*>{scene.m1.get(), scene.m2.get()}));
        EXPECT_EQ(scene.m1->GetFatherControl(), scene.graph.get());
        EXPECT_EQ(scene.knob->GetFatherControl(), scene.graph.get());
        // The script works with left, top, width, height and subtracts the origin of the enclosing
        // frame. The clip becomes [10, 10, 250, 150] in the control, and the draw area [10, 10,
        // 200, 100] in the clip. D at (15, 25) becomes [-5, -5, 10, 10], as a dependent may start
        // outside the clip. With the outside flag only the place of the clip's EFRM changes: it
        // comes before the dependents, whose rectangles are still relative to the clip.
        const auto expected = RunPython(R"(
import sys
outside = sys.argv[1] == '1'
def rel(r, o):  # r, o: left, top, width, height
    return [r[0] - o[0], r[1] - o[1], r[2], r[3]]
control, draw, clip = (10, 20, 300, 200), (30, 40, 200, 100), (20, 30, 250, 150)
lines = ['BFRM %s' % rel(clip, control), 'cRIN ', 'data META ParamID: 0', 'BFRM %s' % rel(draw, clip),
         'data pnt2', 'dVIN strp', 'EFRM ']
deps = []
for name, r, marker in (('M1', (50, 60, 100, 50), True), ('M2', (200, 100, 20, 20), True)):
    deps += ['data #REM Graph Marker  "%s" (Marker)' % name, 'BFRM %s' % rel(r, clip),
             'BFRM [0, 0, %d, %d]' % r[2:], 'data #REM Marker', 'EFRM ', 'EFRM ']
deps += ['data #REM Graph Dependent  "D" (Knob)', 'BFRM %s' % rel((15, 25, 10, 10), clip), 'EFRM ']
lines += (['EFRM '] + deps) if outside else (deps + ['EFRM '])
print('\n'.join(lines))
)",
                                        {outside ? "1" : "0"});
        EXPECT_EQ(scene.Drawn(), expected.out) << outside;
        // Drawing set each item's rectangle relative to the clipping area.
        EXPECT_EQ(scene.alg.GetParamGraphData(kCont)->GetDrawableRect(), Rect(10, 10, 110, 210));
    }
}

TEST(GraphControl, RemarksAreCutAt63Characters)
{
    GraphScene scene;
    // The 60 characters fit the 63 of the name, so what gets cut is the remark built around the
    // name, not the name itself.
    scene.m2->SetName(tl::ZCFixedString<63>(std::string(60, 'n').c_str()));
    const std::string drawn = scene.Drawn();
    // The text up to and including the opening quote takes 15 characters, which leaves 48 of the
    // 60 n's; the closing quote and the type are lost. The newline at the end matters, since
    // without it a longer remark would match as well.
    const std::string cut = "data #REM Graph Marker  \"" + std::string(63 - 15, 'n') + "\n";
    EXPECT_NE(drawn.find(cut), std::string::npos) << drawn;
}

// A skin update finishes the graph again: its markers are listed and drawn
// once, and the outside flag is read anew.
TEST(GraphControl, UpdateFromXMLClearsTheOutsideFlagAndKeepsMarkersOnce)
{
    GraphScene scene("<DrawDependentsOutsideClippingRect/>");
    // The skin has no outside flag and names no dependents. The flag must therefore go down, while
    // the two markers from the first XML must stay.
    auto skin = Parse(GraphXML("<FixedMarkersZOrder/>", ""));
    scene.graph->UpdateFromXMLWithAlg(skin.get(), &scene.alg);
    EXPECT_FALSE(scene.graph->GetDrawDependentsOutsideClippingRect());
    EXPECT_TRUE(scene.graph->IsFixedZOrder());
    EXPECT_EQ(scene.graph->GetMarkers().size(), 2u);
    const std::string drawn = scene.Drawn();
    // The first and the last position agree when M1 occurs once; a marker listed twice would be
    // drawn twice and move the last one.
    EXPECT_EQ(drawn.find("\"M1\""), drawn.rfind("\"M1\"")) << drawn;
}

// A graph among its own dependents is met again inside its drawing and
// skipped there, instead of drawing itself without end.
TEST(GraphControl, GraphListedAsItsOwnDependentDrawsOnce)
{
    GUIControlRig rig;
    auto graph = rig.Make<tl::ZCGraph>(GraphXML("", "<DependentsList><Dependent>G</Dependent></DependentsList>"));
    graph->FinishCreate();
    tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
    writer.ActivateRemarks(true);
    EXPECT_EQ(graph->GetDrawInstructions(writer), 0);
    // The inner BFRM and EFRM pair is the graph met as its own dependent: it gets a remark and a
    // frame, but no content. Its frame starts at 0, 0 because the clip covers the whole control
    // here.
    EXPECT_EQ(DecodedLines(writer, "command", "text,rect"), "BFRM [0, 0, 300, 200]\ncRIN \n"
                                                            "data Graph Dependent  \"G\" (Graph)\n"
                                                            "BFRM [0, 0, 300, 200]\nEFRM \nEFRM \n");
    // Drawn again later, it is whole again.
    tl::tlGS::ZCGraphicStreamBinaryWriter again(0);
    // A second drawing of equal size shows that the mark which stops the recursion is taken back
    // once drawing ends; if it stayed, this stream would come out shorter.
    again.ActivateRemarks(true);
    graph->GetDrawInstructions(again);
    EXPECT_EQ(again.GetStreamMemObj().GetPtrSize(), writer.GetStreamMemObj().GetPtrSize());
}

// A width of 0 is enough to make the draw area count as empty, even with a height of 9. It then
// falls back to the control's rectangle, as does the clipping area, which the XML leaves out.
TEST(GraphControl, EmptyAreasCoverTheControlAndMoveShiftsBoth)
{
    GUIControlRig rig;
    auto marker = rig.Make<tl::CMarker_X>(ControllerXML("M", "0 0 0 0", "", "Marker"));
    auto graph = rig.Make<tl::ZCGraph>(GraphXML("<DrawArea left=\"5\" top=\"5\" width=\"0\" height=\"9\"/>",
                                                "<DependentsList><Dependent>M</Dependent></DependentsList>"
                                                "<ParameterList>" +
                                                    ParamXML("Cont", {"MouseDown"}) + "</ParameterList>"));
    tl::ZCDrawGraph_ColorRect item(rig.container);
    rig.alg.m_Params[kCont].SetGraphDataObject(&item);
    graph->FinishCreate();
    marker->FinishCreate();
    EXPECT_EQ(graph->GetDrawArea(), Rect(20, 10, 220, 310));
    EXPECT_EQ(graph->GetClippingArea(), Rect(20, 10, 220, 310));
    EXPECT_EQ(graph->GetDefaultMarkerRect(), Rect(20, 10, 220, 310));
    EXPECT_EQ(marker->GetDrawableRect(), Rect(20, 10, 220, 310)); // from the home
    tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
    graph->GetDrawInstructions(writer);
    const std::string drawn = DecodedLines(writer, "command", "rect");
    // Position 0 means the stream must begin with this text; what follows it is not compared. The
    // bare data line is an entry without a rectangle.
    EXPECT_EQ(drawn.find("BFRM [0, 0, 300, 200]\ncRIN \ndata \nBFRM [0, 0, 300, 200]\n"), 0u) << drawn;
    // Move takes the new left and top, not a distance. Left 40 and top 50 with the size 300 by 200
    // kept give bottom 250 and right 340, and both areas follow by the same shift.
    graph->Move(40, 50);
    EXPECT_EQ(graph->GetDrawableRect(), Rect(50, 40, 250, 340));
    EXPECT_EQ(graph->GetDrawArea(), Rect(50, 40, 250, 340));
    EXPECT_EQ(graph->GetClippingArea(), Rect(50, 40, 250, 340));
    // The answer is no even for a rectangle that covers the whole graph.
    EXPECT_FALSE(graph->DoYouIntersect(Rect(0, 0, 1000, 1000), nullptr));
    // A click offsets the MouseDown registrations by one.
    rig.alg.updates.clear();
    tl::PluginViewManager::ZCEventData event;
    tl::ZURect<double> limits;
    bool hide = true;
    graph->MouseDown(event, &limits, hide);
    EXPECT_EQ(rig.Updates(kCont), std::vector<double>{501});
}

// Only the default colour, all zero, is not written back: opaque black is.
TEST(GraphControl, BackgroundPolygonNeedsAlphaAndIsWrittenUnlessDefault)
{
    // Drawing depends on alpha alone, and writing on whether any component differs from zero. The
    // first row separates the two: a colour with alpha 0 is kept in the XML though it paints
    // nothing. The last row shows that alpha 1 is already enough to draw.
    const struct {
        const char* colour;
        bool drawn, written;
    } cases[] = {{"<BKGColor red=\"10\" green=\"20\" blue=\"30\" alpha=\"0\"/>", false, true},
                 {"<BKGColor red=\"0\" green=\"0\" blue=\"0\" alpha=\"0\"/>", false, false},
                 {"<BKGColor red=\"0\" green=\"0\" blue=\"0\" alpha=\"255\"/>", true, true},
                 {"<BKGColor red=\"0\" green=\"0\" blue=\"9\" alpha=\"1\"/>", true, true}};
    for (const auto& c : cases) {
        GUIControlRig rig;
        auto graph = rig.Make<tl::ZCGraph>(GraphXML(c.colour, ""));
        graph->FinishCreate();
        tl::tlGS::ZCGraphicStreamBinaryWriter empty(0);
        graph->GetBGDrawInstructions(empty);
        EXPECT_EQ(empty.GetStreamMemObj().GetPtrSize(), 0u) << c.colour; // no vertices, nothing
        // The loop adds (0, 0) and (1000, 1000), and the line after it adds the third corner of a
        // triangle.
        for (short v : {0, 1000})
            graph->GetBKGArrays().AddPoint_2Ds(v, v);
        graph->GetBKGArrays().AddPoint_2Ds(0, 1000);
        tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
        graph->GetBGDrawInstructions(writer);
        const std::string drawn = DecodedLines(writer, "command", "method,scale,size");
        // The scale maps the range of 1000 onto the control: 300 / 1000 = 0.3 across and 200 /
        // 1000 = 0.2 down, negative to turn the vertical axis over. The long decimals are the
        // single-precision values of 0.3 and 0.2, so the text has to match them digit for digit.
        EXPECT_EQ(drawn.find("dVIN poly [0.30000001192092896, -0.20000000298023224, 1.0] [1000, 1000]") !=
                      std::string::npos,
                  c.drawn)
            << c.colour << drawn;
        tl::XML::CXMLElement element("cCONTROLLER", "");
        graph->WriteToXMLWithAlg(&element, &rig.alg);
        EXPECT_EQ(XMLText(element).find("BKGColor") != std::string::npos, c.written) << c.colour;
    }
}

TEST(GraphControl, XMLWrittenParsesAndReadsBack)
{
    GUIControlRig rig;
    auto graph = rig.Make<tl::ZCGraph>(
        GraphXML(std::string("<BKGColor red=\"1\" green=\"2\" blue=\"3\" alpha=\"4\"/>") + kAreas +
                     "<ImageList Type=\"Gloss\"><Image ResID=\"77\"/></ImageList><ImageList Type=\"Other\"><Image "
                     "ResID=\"5\"/></ImageList><DrawDependentsOutsideClippingRect/><FixedMarkersZOrder/>",
                 ""));
    graph->FinishCreate();
    // Of the two image lists only the one of type Gloss is taken up; the other is also missing
    // from the XML written below.
    EXPECT_EQ(graph->GetGlossImages().GetImagesVectorSize(), 1u);
    tl::XML::CXMLElement element("cCONTROLLER", "");
    graph->WriteToXMLWithAlg(&element, &rig.alg);
    const std::string text = XMLText(element);
    const std::string dir = MakeTempDir("graphxml");
    WriteFile(dir + "/g.xml", text);
    EXPECT_EQ(RunProgram({"xmllint", "--noout", dir + "/g.xml"}).status, 0) << text;
    // Lists the children of Class in the order they were written, so a change in the writing order
    // fails here too. The draw area must come back as left, top, width and height with no further
    // attribute.
    const auto parsed = RunPython(R"(
import sys, xml.etree.ElementTree as ET
c = ET.parse(sys.argv[1]).getroot().find('Class')
b = c.find('BKGColor')
print(c.get('Type'), [e.tag for e in c], c.find('ImageList').get('Type'), c.find('ImageList/Image').get('ResID'),
      c.find('DrawArea').attrib == {'left': '30', 'top': '40', 'width': '200', 'height': '100'})
)",
                                  {dir + "/g.xml"});
    EXPECT_EQ(parsed.out, "Graph ['BKGColor', 'ImageList', 'DrawArea', 'ClippingArea', "
                          "'DrawDependentsOutsideClippingRect', 'FixedMarkersZOrder'] Gloss 77 True\n")
        << text;
    GUIControlRig again;
    // The copy lives in a rig of its own and is not finished, so the values checked below come
    // from the written XML and not from FinishCreate.
    auto copy = again.Make<tl::ZCGraph>(text);
    EXPECT_EQ(copy->GetDrawArea(), Rect(40, 30, 140, 230));
    EXPECT_EQ(copy->GetClippingArea(), Rect(30, 20, 180, 270));
    EXPECT_EQ(copy->GetBKGColor(), tl::ZCRGBAColor(1, 2, 3, 4));
    EXPECT_EQ(copy->GetGlossImages().GetCurrentImageResID(), 77);
    EXPECT_TRUE(copy->GetDrawDependentsOutsideClippingRect());
    EXPECT_TRUE(copy->IsFixedZOrder());
    // Areas equal to the rectangles they default to are not written; "off" clears the gloss.
    GUIControlRig plain;
    auto bare = plain.Make<tl::ZCGraph>(GraphXML("<ImageList Type=\"Gloss\" Value=\"off\"/>", ""));
    bare->FinishCreate();
    tl::XML::CXMLElement none("cCONTROLLER", "");
    bare->WriteToXMLWithAlg(&none, &plain.alg);
    // "Area" matches the tags of both the draw area and the clipping area, so one search covers
    // the two.
    EXPECT_EQ(XMLText(none).find("Area"), std::string::npos) << XMLText(none);
    EXPECT_EQ(XMLText(none).find("Gloss"), std::string::npos) << XMLText(none);
}

// A colour-rectangle item rendered through the SVG back end by rsvg-convert:
// its fill covers the draw area and nothing outside it.
TEST(GraphControl, ColorRectItemRenderedInTheDrawArea)
{
    GUIControlRig rig;
    tl::ZCDrawGraph_ColorRect item(rig.container);
    item.SetFillColor(tl::ZCRGBAColor(200, 30, 40, 255));
    rig.alg.m_Params[kCont].SetGraphDataObject(&item);
    auto graph =
        rig.Make<tl::ZCGraph>(GraphXML("<DrawArea left=\"30\" top=\"40\" width=\"200\" height=\"100\"/>",
                                       "<ParameterList>" + ParamXML("Cont", {"MouseDown"}) + "</ParameterList>"));
    graph->FinishCreate();
    // The item lies at x 30 to 230 and y 40 to 140 in the picture, the same coordinates as in the
    // XML.
    const std::string text = DrawnSVG(*graph, 400, 300, tl::ZURect<int>(20, 10, 220, 310));
    const std::string dir = MakeTempDir("graphsvg");
    WriteFile(dir + "/g.svg", text);
    ASSERT_EQ(RunProgram({"rsvg-convert", "-o", dir + "/g.png", dir + "/g.svg"}).status, 0) << text;
    // The first three points lie just inside two opposite corners and in the middle. The next four
    // lie just beyond the left, right, top and bottom edges, and (300, 200) is inside the control
    // but far from the draw area. No point sits on an edge, where blending could change the
    // colour.
    const auto sampled = RunPython(R"(
import sys
from PIL import Image
image = Image.open(sys.argv[1]).convert('RGBA')
print(' '.join('fill' if image.getpixel(p) == (200, 30, 40, 255) else 'other' for p in
               [(31, 41), (130, 90), (228, 138), (29, 90), (231, 90), (130, 39), (130, 141), (300, 200)]))
)",
                                   {dir + "/g.png"});
    ASSERT_EQ(sampled.status, 0) << sampled.out;
    EXPECT_EQ(sampled.out, "fill fill fill other other other other other\n") << text;
}

// A and B both claim the thumb T. B is finished first and becomes its father, then A is finished
// and takes it over, so the order of the FinishCreate calls decides and not the order of creation.
// L names T as its father in its own XML and is not affected.
TEST(MultiThumbSlider, ThumbsGetTheContainerFinishedLast)
{
    GUIControlRig rig;
    auto thumb = rig.Make(ControllerXML("T", "0 0 10 10", ""));
    auto loner = rig.Make(ControllerXML("L", "0 0 10 10", "<FatherControl>T</FatherControl>"));
    auto first = rig.Make<tl::ZCMultiThumbSlider>(
        WithClass(ControllerXML("A", "0 0 50 50", "<DependentsList><Dependent>T</Dependent></DependentsList>",
                                "MultiThumbSlider"),
                  "MultiThumbSlider", ""));
    auto second = rig.Make<tl::ZCMultiThumbSlider>(
        WithClass(ControllerXML("B", "0 0 50 50", "<DependentsList><Dependent>T</Dependent></DependentsList>",
                                "MultiThumbSlider"),
                  "MultiThumbSlider", ""));
    auto empty = rig.Make<tl::ZCMultiThumbSlider>(ControllerXML("E", "0 0 5 5", "", "MultiThumbSlider"));
    EXPECT_EQ(first->GetDirection(), tl::eDirectionVertical);
    loner->FinishCreate();
    second->FinishCreate();
    EXPECT_EQ(thumb->GetFatherControl(), second.get());
    first->FinishCreate();
    empty->FinishCreate();
    EXPECT_EQ(thumb->GetFatherControl(), first.get());
    EXPECT_EQ(loner->GetFatherControl(), thumb.get());
    std::unique_ptr<tl::ZCBaseControl> clone(first->Clone());
    // An ASSERT, because the static_cast on the next line is only valid if the clone really is a
    // multi-thumb slider.
    ASSERT_NE(dynamic_cast<tl::ZCMultiThumbSlider*>(clone.get()), nullptr);
    EXPECT_EQ(static_cast<tl::ZCMultiThumbSlider*>(clone.get())->GetDirection(), tl::eDirectionVertical);
    tl::XML::CXMLElement element("cCONTROLLER", "");
    empty->WriteToXMLWithAlg(&element, &rig.alg);
    EXPECT_NE(XMLText(element).find("<Class Type=\"MultiThumbSlider\"/>"), std::string::npos) << XMLText(element);
}

// Each name must give the matching class, checked by dynamic_cast because the factory returns the
// common base. The results are held in unique_ptrs declared after the rig, so they are destroyed
// before the GUI they were created with.
TEST(GraphControl, LibraryCreatesTheThreeByName)
{
    GUIControlRig rig;
    std::unique_ptr<tl::ZCGUIControl> graph(tl::CreateDefaultControls(tl::ZCFixedString<31>("Graph"), &rig.gui));
    std::unique_ptr<tl::ZCGUIControl> marker(tl::CreateDefaultControls(tl::ZCFixedString<31>("Marker"), &rig.gui));
    std::unique_ptr<tl::ZCGUIControl> thumbs(
        tl::CreateDefaultControls(tl::ZCFixedString<31>("MultiThumbSlider"), &rig.gui));
    EXPECT_NE(dynamic_cast<tl::ZCGraph*>(graph.get()), nullptr);
    EXPECT_NE(dynamic_cast<tl::CMarker_X*>(marker.get()), nullptr);
    EXPECT_NE(dynamic_cast<tl::ZCMultiThumbSlider*>(thumbs.get()), nullptr);
    EXPECT_EQ(marker->GetDirection(), tl::eDirectionOmni);
    std::unique_ptr<tl::ZCBaseControl> copy(graph->Clone());
    EXPECT_NE(dynamic_cast<tl::ZCGraph*>(copy.get()), nullptr);
}

} // namespace
