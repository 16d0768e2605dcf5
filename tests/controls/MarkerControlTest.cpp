// The marker control: positions from its registrations, the rectangles and
// text window, mouse and touch input through a recording home, the alpha hit
// test over PNGs drawn by PIL, drawing, and its XML form.
#include "controls/CMarker_X.h"
#include "controls/ZCMarkerHome.h"
#include "files/RMResourceManager.h"
#include "files/ZCStPath.h"
#include "graph/GraphItemCreators.h"
#include "graph/ZCGraphData.h"
#include "gui/ZCStaticText.h"
#include "support/GUIControlRig.h"
#include "support/ResourceFixtures.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
using namespace tolva_test;

namespace {

using Rect = tl::ZURect<short>;
using Point = tl::ZCPoint2D<short>;

// PNG resources drawn by PIL into a bundle container: "Off" 1001 and "On"
// 1002 (12 x 8, opaque) and the mask 1003 (12 x 8, the left half and the
// pixel (8, 2) transparent).
class PILImages {
public:
    // Python writes the three pictures to a temporary folder, then each file is copied into the
    // opened bundle container as a "PNG_" resource under its own number. Failures are reported
    // with EXPECT, so construction carries on after one.
    PILImages()
    {
        const std::string folder = MakeTempDir("pil");
        const auto made = RunPython(R"(
import sys
from PIL import Image
out = sys.argv[1]
for rid in (1001, 1002):
    Image.new('RGBA', (12, 8), (rid % 256, 40, 90, 255)).save('%s/%d.png' % (out, rid))
mask = Image.new('RGBA', (12, 8), (0, 0, 0, 255))
for y in range(8):
    for x in range(6):
        mask.putpixel((x, y), (0, 0, 0, 0))
mask.putpixel((8, 2), (0, 0, 0, 0))
mask.save('%s/1003.png' % out)
)",
                                    {folder});
        EXPECT_EQ(made.status, 0) << made.out;
        const std::string bundle = MakeBundleFixture("Plug", "plain");
        EXPECT_EQ(tl::eNoErr, tl::RM::OpenResContainer(tl::FM::ZCStPath(bundle.c_str()), 2, container));
        for (short id : {1001, 1002, 1003}) {
            const std::string bytes = ReadFile(folder + "/" + std::to_string(id) + ".png");
            tl::ZTPtr data = tl::Utils::NewZTPtr(static_cast<uint32_t>(bytes.size()));
            std::memcpy(data, bytes.data(), bytes.size());
            tl::ZTResourceType* r = nullptr;
            EXPECT_EQ(tl::eNoErr, tl::RM::AddResource(container, "PNG_", id, data, unsigned(bytes.size()), r));
        }
    }
    // The container stays null when opening failed. Tests declare this object before the rig, so
    // the rig and its markers are destroyed first and the container closes last.
    ~PILImages()
    {
        if (container != nullptr)
            tl::RM::CloseResContainer(container);
    }
    // A copy would close the same container a second time.
    PILImages(const PILImages&) = delete;
    PILImages& operator=(const PILImages&) = delete;

    tl::ZTResContainerType* container = nullptr;
};

// Records what a marker tells its home.
struct RecordingHome : tl::ZCMarkerHome {
    // One entry per release; true means the marker was reported as moved.
    std::vector<bool> releases;
    std::vector<std::pair<double, double>> deltas;
    std::vector<Point> points;
    std::vector<bool> focus;
    int updates = 0;
    std::vector<int> keys;
    void UpdateMarkersRelease(tl::CMarker_X* m, bool moved) override
    {
        releases.push_back(moved);
        ZCMarkerHome::UpdateMarkersRelease(m, moved);
    }
    // The relative overload just records and does not call the base, so a drag that arrives here
    // leaves the marker where it was. The absolute overload below passes the point on, and the
    // marker really moves.
    void UpdateMarkersPosition(tl::CMarker_X*, double dx, double dy) override { deltas.emplace_back(dx, dy); }
    void UpdateMarkersPosition(tl::CMarker_X* m, Point p) override
    {
        points.push_back(p);
        ZCMarkerHome::UpdateMarkersPosition(m, p);
    }
    void UpdateMarkersFocus(tl::CMarker_X* m, bool f) override
    {
        focus.push_back(f);
        ZCMarkerHome::UpdateMarkersFocus(m, f);
    }
    void SetParamToUpdateFlag() override { ++updates; }
    // Reports the key as handled without calling the base, so no key moves a marker in these
    // tests.
    void UpdateMarkersKey(tl::CMarker_X*, tl::PluginViewManager::ZEKeyCode key, bool& handled) override
    {
        keys.push_back(key);
        handled = true;
    }
};

// A marker element at {50, 100, 150, 300}; cls the children of "Class".
std::string MarkerXML(const std::string& cls, const std::string& body, const std::string& rect = "100 50 200 100")
{
    // ControllerXML leaves an empty Class element, which is swapped for one holding cls. The
    // search text must match its output exactly; if it is not found, replace throws
    // std::out_of_range. The rect string is left, top, width, height, so "100 50 200 100" becomes
    // Rect(50, 100, 150, 300).
    std::string xml = ControllerXML("M", rect, body, "Marker");
    const std::string empty = "<Class Type=\"Marker\"/>";
    return xml.replace(xml.find(empty), empty.size(), "<Class Type=\"Marker\">" + cls + "</Class>");
}

const char* kImages = "<Image Type=\"Off\" ResID=\"1001\"/><Image Type=\"On\" ResID=\"1002\"/>";

// Serves for presses, drags, releases and taps alike, since the position and the click count are
// all these tests need to set.
tl::PluginViewManager::ZCEventData Click(Point at, tl::PluginViewManager::ZEClickCount count)
{
    tl::PluginViewManager::ZCEventData event;
    event.SetMouseLocation(at);
    event.SetMouseClickCount(count);
    return event;
}

struct MarkerRig : GUIControlRig {
    std::unique_ptr<tl::CMarker_X> Marker(const std::string& cls, const std::string& params,
                                          const std::string& flags = "")
    {
        // The Flags element is written just when flags are given, ahead of the parameter list.
        auto m = Make<tl::CMarker_X>(MarkerXML(cls, (flags.empty() ? "" : "<Flags>" + flags + "</Flags>") +
                                                        "<ParameterList>" + params + "</ParameterList>"));
        // The marker is finished first and joins the home afterwards. Tests that need no home, or
        // an unfinished marker, call Make directly.
        m->FinishCreate();
        home.AddMarker(m.get());
        return m;
    }
    // Part of the rig, so it outlives markers that a test declares after the rig.
    RecordingHome home;
};

// Centres for a table of states on horizontal, vertical and graph-point
// registrations, against the same formula evaluated by python.
TEST(MarkerControl, PositionsFollowRegistrationsAsPythonComputes)
{
    MarkerRig rig;
    auto horizontal = rig.Marker("", ParamXML("Cont", {"MouseHorizontal"}));
    auto vertical = rig.Marker("", ParamXML("Cont", {"MouseVertical"}));
    tl::ZCGraphData<Point> item(rig.container);
    rig.alg.m_Params[tolva_test::kThree].SetGraphDataObject(&item);
    auto graph = rig.Marker("", ParamXML("Three", {"Graph"}));
    // Both ends of the range, a step next to each end, and a fraction to show how it is cut off.
    const double states[] = {0, 1, 333, 500, 567.9, 999, 1000};
    std::ostringstream got;
    for (double s : states) {
        rig.SetState(kCont, s);
        tl::ZCGraphDataBase* points = rig.alg.GetParamGraphData(kThree);
        points->ResizeGraph(1);
        // The second coordinate mirrors the first, so one graph point checks both axes. For state
        // 333 the point is (333, 667).
        static_cast<Point*>(points->GetGraphData())[0] = Point(short(s), short(1000 - short(s)));
        // Each marker has a single registration, hence index 0. The centres are read only after
        // this call.
        for (auto* m : {horizontal.get(), vertical.get(), graph.get()})
            m->UpdatePointer(0);
        got << horizontal->GetCenter().x << ' ' << vertical->GetCenter().y << ' ' << graph->GetCenter().x << ' '
            << graph->GetCenter().y << '\n';
    }
    // The vertical factor is negative, so state 0 lies at the bottom. Results are truncated, not
    // rounded: state 333 gives 0.2 * 333 + 100 = 166.6, so x is 166, and -0.1 * 333 + 150 = 116.7,
    // so y is 116.
    const auto expected = RunPython(R"(
import math
left, top, right, bottom = 100, 50, 300, 150
px, py = (right - left) * 0.001, (top - bottom) * 0.001
for s in (0, 1, 333, 500, 567.9, 999, 1000):
    gx, gy = int(s), 1000 - int(s)
    print(math.trunc(px * s + left), math.trunc(py * s + bottom), math.trunc(gx * px + left), math.trunc(gy * py + bottom))
)",
                                    {});
    EXPECT_EQ(got.str(), expected.out);
    rig.SetState(kCont, 1000);
    vertical->UpdatePointer(0);
    EXPECT_EQ(vertical->GetCenter().y, 50); // state 1000 sits on the top edge
    EXPECT_EQ(horizontal->GetValueArea(), Rect(50, 100, 150, 300));
}

// An item with less than one 16-bit point leaves the marker where it is.
TEST(MarkerControl, GraphItemShorterThanAPointKeepsThePosition)
{
    MarkerRig rig;
    for (const char* kind : {"GraphData_char", "GraphData_Point"}) {
        std::unique_ptr<tl::ZCGraphDataBase> item;
        // Looks the creator up by name; an unknown name leaves item null and the ASSERT below ends
        // the test.
        for (const auto& entry : tl::Controls::GetGraphItemCreators())
            if (std::strcmp(entry.name, kind) == 0)
                item.reset(entry.create(rig.container));
        ASSERT_NE(item, nullptr);
        rig.alg.m_Params[kThree].SetGraphDataObject(item.get());
        tl::ZCGraphDataBase* own = rig.alg.GetParamGraphData(kThree);
        // Three chars are 3 bytes where a point of two shorts needs 4; the other kind holds no
        // point at all.
        own->ResizeGraph(std::strcmp(kind, "GraphData_char") == 0 ? 3 : 0);
        // Filling the bytes with 100 makes a wrong read visible: two such bytes form the short
        // 25700, which would put the centre far outside the control.
        if (own->GetGraphSize() > 0)
            std::memset(own->GetGraphData(), 100, own->GetGraphSizeInBytes());
        auto marker = rig.Marker("", ParamXML("Three", {"Graph"}));
        // The middle of the control, (100 + 300) / 2 and (50 + 150) / 2, is where a marker stands
        // before a registration has moved it.
        EXPECT_EQ(marker->GetCenter(), Point(200, 100)) << kind;
        marker->UpdatePointer(0);
        EXPECT_EQ(marker->GetCenter(), Point(200, 100)) << kind;
    }
}

TEST(MarkerControl, TouchDeltaIsStatesPerPixelAndZeroOnAnEmptySide)
{
    // The finger moves by (4, -2). Over 200 pixels the x delta is 1000 / 200 * 4 = 20. The y delta
    // changes sign because states grow upwards while pixels grow downwards, so -2 over 100 pixels
    // is also 20. An empty side gives 0 on its own axis and leaves the other axis alone.
    const struct {
        std::string rect;
        double x, y;
    } cases[] = {{"100 50 200 100", 1000.0 / 200 * 4, -(-2.0) * 1000 / 100},
                 {"100 50 0 100", 0.0, 20.0},
                 {"100 50 200 0", 20.0, 0.0},
                 {"100 50 0 0", 0.0, 0.0}};
    for (const auto& c : cases) {
        GUIControlRig rig;
        // Neither finished nor added to a home; the delta is expected from the control's rectangle
        // alone.
        auto marker = rig.Make<tl::CMarker_X>(MarkerXML("", "", c.rect));
        const tl::ZCPoint2D<double> d = marker->GetTouchDelta(Point(14, 8), Point(10, 10));
        EXPECT_TRUE(std::isfinite(d.x) && std::isfinite(d.y)) << c.rect;
        EXPECT_DOUBLE_EQ(d.x, c.x) << c.rect;
        EXPECT_DOUBLE_EQ(d.y, c.y) << c.rect;
    }
}

TEST(MarkerControl, RectanglesAndTextWindowFollowTheCentre)
{
    PILImages images;
    MarkerRig rig;
    // Set before the markers are made, so that their picture numbers are looked up in the PIL
    // container.
    rig.container = images.container;
    const std::string value = ParamXML("Cont", {"MouseHorizontal"}, "<TextWin Type=\"Value\"/>");
    auto plain = rig.Marker(kImages, value);
    // The size comes from the pictures. Around centre (200, 100) that gives left 200 - 6 = 194 and
    // top 100 - 4 = 96.
    EXPECT_EQ(plain->GetMarkerSize(), Point(12, 8));
    // Centre (200, 100); the halves are integer halves.
    EXPECT_EQ(plain->GetMarkerRect(), Rect(96, 194, 104, 206));
    EXPECT_EQ(plain->GetSelectionBitmapRect(), plain->GetMarkerRect());
    EXPECT_EQ(plain->GetParamDataVec()[0].GetValueWin()->GetDrawableRect(), Rect(96, 194, 104, 206));
    // The shift moves the window right by x and up by y. With the marker's corner at (115, 57) the
    // window starts at 115 + 3 = 118 and 57 - 5 = 52. The shift is set first and the new position
    // laid out after it.
    plain->SetTextShift(Point(3, 5));
    plain->SetPosition(Point(121, 61));
    EXPECT_EQ(plain->GetMarkerRect(), Rect(57, 115, 65, 127));
    EXPECT_EQ(plain->GetParamDataVec()[0].GetValueWin()->GetDrawableRect(), Rect(52, 118, 60, 130));
    auto offset = rig.Marker(std::string(kImages) + "<TextValueOffset hOffset=\"7\" vOffset=\"-4\"/>", value);
    EXPECT_EQ(offset->GetTextValueOffset(), Point(7, -4));
    // A text offset is counted from the control's corner, not from the marker, and its vertical
    // part is added: 100 + 7 = 107 and 50 - 4 = 46. The window keeps the marker's size.
    EXPECT_EQ(offset->GetParamDataVec()[0].GetValueWin()->GetDrawableRect(), Rect(46, 107, 54, 119));
    // Movement: the value area only while active.
    EXPECT_EQ(plain->GetMovementRect(), plain->GetMarkerRect());
    EXPECT_EQ(plain->GetMouseDragRect(), Rect(50, 100, 150, 300));
}

// Opaque and transparent pixels of the PIL mask, relative to the marker
// rectangle's top-left {96, 194}; the clipping rectangle limits hits too.
TEST(MarkerControl, AlphaSelectionHitTestOnPILImage)
{
    PILImages images;
    MarkerRig rig;
    rig.container = images.container;
    auto marker = rig.Make<tl::CMarker_X>(
        MarkerXML(std::string(kImages) + "<ClippingRect left=\"100\" top=\"50\" width=\"104\" height=\"100\"/>",
                  "<ImageList><Image Type=\"AlphaSelection\" ResID=\"1003\"/></ImageList>"));
    marker->FinishCreate();
    const struct {
        int x, y;
        bool hit;
    } pixels[] = {{2, 3, false},  {5, 0, false},  {6, 0, true},   {7, 3, true},   {8, 2, false}, {9, 2, true},
                  {11, 7, false}, {10, 7, false}, {12, 3, false}, {-1, 3, false}, {7, 8, false}};
    // Columns from 10 on lie right of the clipping rectangle (x < 204).
    for (const auto& p : pixels) {
        // Turns a mask pixel into a view point. Pixel (9, 2) lands on x 203 and is a hit; pixel
        // (10, 7) lands on 204, the first column past the clipping rectangle.
        const Point at(short(194 + p.x), short(96 + p.y));
        EXPECT_EQ(marker->IsPointInside(at, nullptr), p.hit) << p.x << "," << p.y;
    }
    // The point tried while hidden is pixel (7, 3), which the table above has just shown to be a
    // hit.
    marker->Hide();
    EXPECT_FALSE(marker->IsPointInside(Point(201, 99), nullptr));
    marker->Show();
    // Columns 200 and 201 are mask pixels 6 and 7, the first opaque ones, so a strip two pixels
    // wide is enough.
    EXPECT_TRUE(marker->DoYouIntersect(Rect(90, 200, 110, 202), nullptr));
    EXPECT_FALSE(marker->DoYouIntersect(Rect(90, 190, 110, 200), nullptr)); // only transparent columns
    EXPECT_FALSE(marker->DoYouIntersect(Rect(90, 204, 110, 210), nullptr)); // outside the clip
}

TEST(MarkerControl, ClickDragAndReleaseGoThroughTheHome)
{
    MarkerRig rig;
    // Without pictures the marker's size is zero, yet presses, drags and releases still reach the
    // home.
    auto marker = rig.Marker("", ParamXML("Cont", {"MouseHorizontal"}));
    tl::ZURect<double> limits;
    bool hide = true;
    auto down = Click(Point(203, 101), tl::PluginViewManager::eClickSingle);
    marker->MouseDown(down, &limits, hide);
    EXPECT_TRUE(hide);
    EXPECT_EQ(rig.home.focus, std::vector<bool>{false}); // a zero-size marker is never under the pointer
    marker->MouseDrag(down, 4, 0, &limits);
    // The pixel delta arrives at the home as given, not converted to states.
    ASSERT_EQ(rig.home.deltas.size(), 1u);
    EXPECT_EQ(rig.home.deltas[0].first, 4.0);
    marker->MouseUp(down);
    EXPECT_EQ(rig.home.releases, std::vector<bool>{false}); // released where pressed
    // Press, drag and release together set the home's update flag once.
    EXPECT_EQ(rig.home.updates, 1);
    EXPECT_EQ(marker->GetCursorPosOnRelease(), Point(203, 101));
    // This release follows no new press; it lies 27 pixels right of and 11 above the earlier
    // point, so it counts as moved.
    auto moved = Click(Point(230, 90), tl::PluginViewManager::eClickSingle);
    marker->MouseUp(moved);
    EXPECT_EQ(rig.home.releases, (std::vector<bool>{false, true}));
    // Alt drags nothing; a double click neither drags nor releases.
    auto alt = down;
    alt.SetKeyModifier(tl::eModifierAlt, true);
    marker->MouseDrag(alt, 4, 0, &limits);
    auto twice = Click(Point(203, 101), tl::PluginViewManager::eClickDouble);
    marker->MouseDown(twice, &limits, hide);
    marker->MouseDrag(twice, 4, 0, &limits);
    marker->MouseUp(twice);
    // All three counts are unchanged since the plain click, which covers the Alt drag and the
    // whole double click at once.
    EXPECT_EQ(rig.home.deltas.size(), 1u);
    EXPECT_EQ(rig.home.releases.size(), 2u);
    EXPECT_EQ(rig.home.focus.size(), 1u);
    // Keys go to the home.
    bool handled = false;
    auto key = down;
    key.SetKeyCode(tl::PluginViewManager::eKeyPageUp);
    marker->Key(key, handled);
    EXPECT_EQ(rig.home.keys, std::vector<int>{tl::PluginViewManager::eKeyPageUp});
}

TEST(MarkerControl, NoHideMouseFollowsThePointerAbsolutely)
{
    MarkerRig rig;
    auto marker = rig.Marker("<NoHideMouse/>", ParamXML("Cont", {"MouseHorizontal"}));
    EXPECT_EQ(marker->GetCenter(), Point(200, 100));
    tl::ZURect<double> limits;
    bool hide = true;
    // The press is 5 right of and 2 above the centre. That distance is kept while dragging: the
    // pointer at (150, 60) puts the centre at (145, 62). The deltas passed to MouseDrag are 0, so
    // the movement comes from the event's position.
    auto down = Click(Point(205, 98), tl::PluginViewManager::eClickSingle);
    marker->MouseDown(down, &limits, hide);
    EXPECT_FALSE(hide);
    auto there = Click(Point(150, 60), tl::PluginViewManager::eClickSingle);
    marker->MouseDrag(there, 0, 0, &limits);
    EXPECT_EQ(rig.home.points, std::vector<Point>{Point(145, 62)});
    EXPECT_EQ(marker->GetCenter(), Point(145, 62));
}

TEST(MarkerControl, OnOffSwitchesByDoubleClickDragAndMouseUp)
{
    PILImages images;
    MarkerRig rig;
    rig.container = images.container;
    rig.SetState(kThree, 0);
    const std::string params = ParamXML("Cont", {"MouseHorizontal"}) + ParamXML("Three", {"OnOff"});
    auto flip = rig.Marker(kImages, params, "<MarkerSwitchOnDoubleClick/>");
    EXPECT_FALSE(flip->IsOn());
    // Drops whatever was recorded during creation. After that, Updates returns what has arrived
    // since its previous call, which is why the later checks see one value each.
    rig.alg.updates.clear();
    tl::ZURect<double> limits;
    bool hide = true;
    auto twice = Click(Point(200, 100), tl::PluginViewManager::eClickDouble);
    flip->MouseDown(twice, &limits, hide);
    EXPECT_EQ(rig.Updates(kThree), std::vector<double>{1});
    // Index 1 is the "OnOff" registration, second in params. The marker shows the new state once
    // this call has read it.
    flip->UpdatePointer(1);
    EXPECT_TRUE(flip->IsOn());
    EXPECT_EQ(flip->GetCenter(), Point(200, 100)); // a double click does not move it
    flip->MouseDown(twice, &limits, hide);
    EXPECT_EQ(rig.Updates(kThree), std::vector<double>{0});
    // Outside the marker a double click switches nothing.
    auto beside = Click(Point(230, 100), tl::PluginViewManager::eClickDouble);
    // The marker covers x from 194 up to 206, so 230 is well outside.
    flip->MouseDown(beside, &limits, hide);
    EXPECT_TRUE(rig.Updates(kThree).empty());
    // A drag with either switch flag switches on.
    auto drag = Click(Point(200, 100), tl::PluginViewManager::eClickSingle);
    // A drag sets the switch to 1 rather than flipping it.
    flip->MouseDrag(drag, 1, 0, &limits);
    EXPECT_EQ(rig.Updates(kThree), std::vector<double>{1});
    auto up = rig.Marker(kImages, params, "<MarkerSwitchOnMouseUp/>");
    rig.SetState(kThree, 0);
    rig.alg.updates.clear();
    // No press comes before this; the release alone switches the parameter on.
    up->MouseUp(drag);
    EXPECT_EQ(rig.Updates(kThree), std::vector<double>{1});
    // A double tap inside flips it.
    rig.SetState(kThree, 1);
    rig.alg.updates.clear();
    // Reuses the double click event at the marker's centre, so its click count makes this a double
    // tap.
    flip->TouchUp(twice);
    EXPECT_EQ(rig.Updates(kThree), std::vector<double>{0});
}

TEST(MarkerControl, DrawsFrameImageAndWindowsAndNoImageWhenDisabled)
{
    PILImages images;
    MarkerRig rig;
    rig.container = images.container;
    // There is no "OnOff" registration here, and the marker is drawn with its "On" picture, 1002.
    auto marker = rig.Marker(kImages, ParamXML("Cont", {"MouseHorizontal"}, "<TextWin Type=\"Value\"/>"));
    marker->GetParamDataVec()[0].GetValueWin()->SetText("50");
    // Each call uses a fresh writer, so outputs do not add up. Remarks are switched on because
    // their texts name the parts that the checks below look for. The marker's frame starts at 194
    // - 100 = 94 and 96 - 50 = 46.
    auto draw = [&] {
        tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
        writer.ActivateRemarks(true);
        EXPECT_EQ(marker->GetDrawInstructions(writer), 0);
        return DecodedLines(writer, "command", "rect,text,resid");
    };
    // Frame of the marker rectangle relative to the control; the value
    // window lies on the marker, so its frame is at the marker's origin.
    EXPECT_EQ(draw(), "BFRM [94, 46, 12, 8]\n"
                      "data Marker\n"
                      "ePNG 1002\n"
                      "data ValueWin\n"
                      "tnof \n"
                      "data ...\n"
                      "dTXT \n"
                      "EFRM \n");
    // A shifted window is framed relative to the marker's own frame.
    marker->SetTextShift(Point(2, 1));
    // Setting the same centre again leaves the marker in place and lays the window out with the
    // new shift. Its vertical part counts upwards, hence -1 in the expected frame.
    marker->SetPosition(marker->GetCenter());
    const std::string shifted = draw();
    EXPECT_NE(shifted.find("data ValueWin\nBFRM [2, -1, 12, 8]\n"), std::string::npos) << shifted;
    marker->SetDisabled();
    const std::string disabled = draw();
    EXPECT_EQ(disabled.find("Marker"), std::string::npos) << disabled;
    EXPECT_EQ(disabled.find("ePNG"), std::string::npos) << disabled;
    // Disabling removes the marker's remark and picture, while the value window is still drawn.
    EXPECT_NE(disabled.find("ValueWin"), std::string::npos) << disabled;
}

TEST(MarkerControl, XMLWrittenParsesAndReadsBack)
{
    GUIControlRig rig;
    // "Gloss" is not among the types that are written back, and the missing vOffset reads as 0. No
    // ClippingRect is given either, but one is written after the finish.
    auto marker = rig.Make<tl::CMarker_X>(MarkerXML(
        std::string(kImages) + "<Image Type=\"Gloss\" ResID=\"7\"/>"
                               "<MovementBorder left=\"1\" top=\"2\" width=\"30\" height=\"40\"/><NoHideMouse/>"
                               "<TextValueOffset hOffset=\"3\"/>",
        ""));
    EXPECT_EQ(marker->GetTextValueOffset(), Point(3, 0));
    EXPECT_EQ(marker->GetDirection(), tl::eDirectionOmni);
    marker->FinishCreate();
    tl::XML::CXMLElement element("cCONTROLLER", "");
    marker->WriteToXMLWithAlg(&element, &rig.alg);
    const std::string text = XMLText(element);
    const std::string dir = MakeTempDir("markerxml");
    WriteFile(dir + "/m.xml", text);
    EXPECT_EQ(RunProgram({"xmllint", "--noout", dir + "/m.xml"}).status, 0) << text;
    const auto parsed = RunPython(R"(
import sys, xml.etree.ElementTree as ET
c = ET.parse(sys.argv[1]).getroot().find('Class')
print(c.get('Type'), [(i.get('Type'), i.get('ResID')) for i in c.findall('Image')],
      c.find('MovementBorder') is not None, c.find('ClippingRect') is not None,
      c.find('NoHideMouse') is not None, c.find('TextValueOffset').attrib == {'hOffset': '3', 'vOffset': '0'})
)",
                                  {dir + "/m.xml"});
    EXPECT_EQ(parsed.out, "Marker [('Off', '1001'), ('On', '1002')] True True True True\n");
    // A second rig, so the copy is built from the text alone.
    GUIControlRig again;
    auto copy = again.Make<tl::CMarker_X>(text);
    // Width and height become far edges: top 2, left 1, bottom 2 + 40 = 42, right 1 + 30 = 31.
    EXPECT_EQ(copy->GetMovementBorder(), Rect(2, 1, 42, 31));
    // The clipping rectangle that was never given comes back as the control's own rectangle.
    EXPECT_EQ(copy->GetClippingRect(), Rect(50, 100, 150, 300));
    EXPECT_TRUE(copy->GetNoHideMouse());
    // Index 1 is the "On" picture.
    EXPECT_EQ(copy->GetOnOffImages().GetImagePtr(1)->GetResID(), 1002);
    EXPECT_EQ(copy->GetTextValueOffset(), Point(3, 0));
}

} // namespace
