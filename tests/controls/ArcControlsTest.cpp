#include "controls/CArc_X.h"

#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "gui/GUIFactories.h"
#include "platform/PlatformDesktop.h"
#include "support/GUIControlRig.h"
#include "views/PluginViewManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
using namespace tolva_test;
using P = tl::ZCPoint2D<short>;

namespace {

// A "cCONTROLLER" whose "Class" holds the settings; rect is "left top width height".
std::string ArcXML(const std::string& cls, const std::string& settings, const std::string& rect,
                   const std::string& params, const std::string& extra = "")
{
    std::istringstream in(rect);
    std::string l, t, w, h;
    in >> l >> t >> w >> h;
    return "<cCONTROLLER Name=\"A\"><Class Type=\"" + cls + "\">" + settings + "</Class><ControlRect left=\"" + l +
           "\" top=\"" + t + "\" width=\"" + w + "\" height=\"" + h + "\"/>" + extra + "<ParameterList>" + params +
           "</ParameterList></cCONTROLLER>";
}

// Two more continuous parameters "U" (7) and "W" (8) at state 0.
constexpr uint32_t kU = kRigParams, kW = kRigParams + 1;
void AddTwoParams(GUIControlRig& rig)
{
    rig.alg.m_Params.resize(kRigParams + 2);
    rig.alg.m_Params[kU].m_Name = "U";
    rig.alg.m_Params[kW].m_Name = "W";
    for (uint32_t id : {kU, kW}) {
        rig.alg.m_Params[id].SetScaleLin(0, 100, 0.001);
        rig.SetState(id, 0);
    }
}

// The control's drawing decoded: one line per command, "id field...".
std::string Drawn(tl::ZCGUIControl& control, const std::string& fields = "method,color,count,rect,width")
{
    tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
    control.GetDrawInstructions(writer);
    if (writer.GetStreamMemObj().GetPtrSize() == 0)
        return "";
    std::string text = DecodedLines(writer, "id", fields);
    for (size_t at; (at = text.find(" \n")) != std::string::npos;)
        text.erase(at, 1);
    return text;
}

std::string Lines(std::initializer_list<std::string> lines)
{
    std::string out;
    for (const std::string& l : lines)
        out += l + "\n";
    return out;
}

// The band, inner and outer strips of n degrees in one colour, in a frame.
std::string ArcStrips(const std::string& frame, int degrees, const std::string& color)
{
    // Two values per point.
    const std::string n = std::to_string(2 * degrees), n2 = std::to_string(4 * degrees);
    return Lines({"BFRM " + frame, "\r>>> " + n2, "dVIN strp " + color + " 1.0", "\r>>> " + n,
                  "dVIN strp " + color + " 1.0", "\r>>> " + n, "dVIN strp " + color + " 1.0", "EFRM"});
}

} // namespace

// The ring table of every degree equals python's: trunc(8192 - r sin a) and
// trunc(8192 - r cos a) for the middle, inner and outer radius, with the
// float scale and half thickness.
TEST(ArcControls, RingTableMatchesPython)
{
    GUIControlRig rig;
    auto arc = rig.Make<tl::CArc_X>(ArcXML("Arc", "<ArcThickness>7.5</ArcThickness>", "10 20 90 61", ""));
    arc->FinishCreate();
    EXPECT_EQ(arc->GetArcRect(), (tl::ZURect<short>(24, 14, 77, 96)));
    std::string table;
    for (unsigned k = 0; k < 361; ++k) {
        const auto& e = arc->GetRingEntry(k);
        table += std::to_string(e.middle.x) + " " + std::to_string(e.middle.y) + " " + std::to_string(e.inner.x) + " " +
                 std::to_string(e.inner.y) + " " + std::to_string(e.outer.x) + " " + std::to_string(e.outer.y) + "\n";
    }
    const auto expected = RunPython(R"(
import math, struct
f32 = lambda x: struct.unpack('f', struct.pack('f', x))[0]
top, left, bottom, right, thickness = 24, 14, 77, 96, 7.5
vs = f32((bottom - top) * 0.5 / 8192)
d = f32(f32(thickness) / vs) * 0.5
for k in range(361):
    a = k * 0.017453292519943295
    row = []
    for r in (8192, 8192 - d, 8192 + d):
        row += [math.trunc(8192 - r * math.sin(a)), math.trunc(8192 - r * math.cos(a))]
    print(' '.join(map(str, row)))
)");
    ASSERT_EQ(expected.status, 0) << expected.out;
    EXPECT_EQ(table, expected.out);
}

// The edge cases, drawn and decoded: defaults 5..354 at full value,
// nothing at value 0, the third of three colours at index 1000, a start
// beyond the table clamped to an empty arc, two values in either order.
TEST(ArcControls, DrawingEdgeCases)
{
    const std::string blue = "[0, 100, 200, 255]", orange = "[200, 100, 0, 255]";
    const std::string frame = "[3, 3, 94, 94]";
    struct Case {
        const char* what;
        std::string settings;
        std::string params;
        std::vector<std::pair<uint32_t, double>> states;
        std::string expected;
    };
    const Case cases[] = {
        {"one value at 1000: degrees 5..354", "", ParamXML("U", {"Graph"}), {{kU, 1000}}, ArcStrips(frame, 350, blue)},
        {"one value at 0 draws no points", "", ParamXML("U", {"Graph"}), {{kU, 0}}, Lines({"BFRM " + frame, "EFRM"})},
        {"no registration: the table as it was made", "", "", {}, ArcStrips(frame, 361, blue)},
        {"colour index 1000 of three colours",
         "<ArcColor red=\"1\" green=\"0\" blue=\"0\" alpha=\"255\"/><ArcColor red=\"2\" green=\"0\" blue=\"0\" "
         "alpha=\"255\"/><ArcColor red=\"3\" green=\"4\" blue=\"5\" alpha=\"6\"/>",
         ParamXML("U", {"Graph"}) + ParamXML("W", {"User2"}),
         {{kU, 1000}, {kW, 1000}},
         ArcStrips(frame, 350, "[3, 4, 5, 6]")},
        {"a colour without parts is opaque black",
         "<ArcColor/>",
         ParamXML("U", {"Graph"}),
         {{kU, 1000}},
         ArcStrips(frame, 350, "[0, 0, 0, 255]")},
        {"750 and 250: the middle half, swapped colour",
         "",
         ParamXML("U", {"Graph"}) + ParamXML("W", {"Graph"}),
         {{kU, 750}, {kW, 250}},
         ArcStrips(frame, 175, orange)},
        {"250 and 750: the same range, normal colour",
         "",
         ParamXML("U", {"Graph"}) + ParamXML("W", {"Graph"}),
         {{kU, 250}, {kW, 750}},
         ArcStrips(frame, 175, blue)},
        {"start and end beyond 360 leave an empty arc",
         "<ArcStartDeg>400</ArcStartDeg><ArcEndDeg>500</ArcEndDeg>",
         ParamXML("U", {"Graph"}) + ParamXML("W", {"Graph"}),
         {{kU, 0}, {kW, 1000}},
         Lines({"BFRM " + frame, "EFRM"})},
        {"an end below the start leaves an empty arc",
         "<ArcStartDeg>200</ArcStartDeg><ArcEndDeg>100</ArcEndDeg>",
         ParamXML("U", {"Graph"}),
         {{kU, 1000}},
         Lines({"BFRM " + frame, "EFRM"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GUIControlRig rig;
        AddTwoParams(rig);
        auto arc = rig.Make<tl::CArc_X>(ArcXML("Arc", c.settings, "0 0 100 100", c.params));
        arc->FinishCreate();
        for (const auto& [id, state] : c.states)
            rig.SetState(id, state);
        for (unsigned i = 0; i < arc->GetParamDataVec().size(); ++i)
            arc->UpdatePointer(int(i));
        EXPECT_EQ(Drawn(*arc), c.expected);
    }

    // 750 and 250 start at 5 + round(350 * 0.25) and span round(350 * 0.5).
    GUIControlRig rig;
    AddTwoParams(rig);
    auto arc =
        rig.Make<tl::CArc_X>(ArcXML("Arc", "", "0 0 100 100", ParamXML("U", {"Graph"}) + ParamXML("W", {"Graph"})));
    arc->FinishCreate();
    rig.SetState(kU, 750);
    rig.SetState(kW, 250);
    arc->UpdatePointer(0);
    // Every strip carries the ring space's size and the scale (sx, -sy, 1).
    const std::string scaled = Drawn(*arc, "size,scale");
    const std::string strip = "dVIN [16384, 16384] [0.0057373046875, -0.0057373046875, 1.0]\n";
    size_t strips = 0;
    for (size_t at = scaled.find(strip); at != std::string::npos; at = scaled.find(strip, at + 1))
        ++strips;
    EXPECT_EQ(strips, 3u) << scaled;
    EXPECT_EQ(arc->GetDrawnStart(), 5 + 88);
    EXPECT_EQ(arc->GetDrawnSpan(), 263 - 88);
    EXPECT_TRUE(arc->IsSwapped());
}

// Colour lists after finishing: defaults, highlight lists filled up from the
// normal ones beyond their length; hover picks the highlight list.
TEST(ArcControls, ColourListsAndHover)
{
    GUIControlRig rig;
    auto arc = rig.Make<tl::CArc_X>(ArcXML("Arc",
                                           "<ArcColor red=\"10\" green=\"0\" blue=\"0\" alpha=\"255\"/><ArcColor "
                                           "red=\"20\" green=\"0\" blue=\"0\" alpha=\"255\"/>"
                                           "<ArcHighlightColor red=\"99\" green=\"0\" blue=\"0\" "
                                           "alpha=\"255\"/><MarkColor red=\"0\" green=\"7\" blue=\"0\" alpha=\"255\"/>",
                                           "0 0 100 100", ""));
    arc->FinishCreate();
    using C = tl::ZCRGBAColor;
    EXPECT_EQ(arc->GetHighlightColors(), (std::vector<C>{C(99, 0, 0, 255), C(20, 0, 0, 255)}));
    EXPECT_EQ(arc->GetSwappedColors(), (std::vector<C>{C(200, 100, 0, 255)}));
    EXPECT_EQ(arc->GetSwappedHighlightColors(), (std::vector<C>{C(200, 100, 0, 255)}));
    EXPECT_EQ(arc->GetMarkHighlightColors(), (std::vector<C>{C(0, 7, 0, 255)}));
    tl::PluginViewManager::ZCEventData e;
    arc->MouseOver(e, true, nullptr);
    EXPECT_TRUE(arc->IsHovered());
    EXPECT_NE(Drawn(*arc, "color").find("[99, 0, 0, 255]"), std::string::npos);

    // The marker's mark is lit while selected.
    auto marker = rig.Make<tl::CArcMarker_X>(
        ArcXML("ArcMarker", "<MarkHighlightColor red=\"0\" green=\"0\" blue=\"9\" alpha=\"255\"/>", "0 0 100 100", "",
               "<MaxSelection>3</MaxSelection>"));
    marker->FinishCreate();
    EXPECT_EQ(Drawn(*marker, "color,width"), Lines({"BFRM", "\r>>>", "dVIN [255, 255, 255, 255] 3.0", "EFRM"}));
    marker->SetSelection(1, true);
    ASSERT_EQ(marker->GetSelection(), 1);
    EXPECT_EQ(Drawn(*marker, "color"), Lines({"BFRM", "\r>>>", "dVIN [0, 0, 9, 255]", "EFRM"}));
}

// Angles run from straight down, clockwise; the hit test and the release
// point of a grid of clicks and ranges equal python's math.
TEST(ArcControls, HitTestsAndReleasePointsMatchPython)
{
    GUIControlRig rig;
    AddTwoParams(rig);
    auto arc = rig.Make<tl::CArc_X>(ArcXML("Arc", "", "0 0 100 80", ParamXML("U", {"Graph"})));
    arc->FinishCreate();
    const P c = arc->GetCenter();
    EXPECT_EQ(arc->PointAngle(P(c.x, short(c.y + 10))), 0.0);
    EXPECT_EQ(arc->PointAngle(P(short(c.x - 10), c.y)), 90.0);
    EXPECT_EQ(arc->PointAngle(P(c.x, short(c.y - 10))), 180.0);

    std::string ours;
    for (double v : {0.0, 250.0, 500.0, 1000.0}) {
        rig.SetState(kU, v);
        arc->UpdatePointer(0);
        for (int y = 2; y < 80; y += 11)
            for (int x = 2; x < 100; x += 13)
                ours += arc->IsPointInside(P(short(x), short(y)), nullptr) ? '1' : '0';
        tl::PluginViewManager::ZCEventData e;
        e.SetMouseClickCount(tl::PluginViewManager::eClickSingle);
        arc->MouseUpSelf(e);
        const P r = arc->GetCursorPosOnRelease();
        ours += " " + std::to_string(r.x) + "," + std::to_string(r.y) + "\n";
    }
    const auto expected = RunPython(R"(
import math, struct
f32 = lambda x: struct.unpack('f', struct.pack('f', x))[0]
top, left, bottom, right = 3, 3, 77, 97
cx, cy = (left + right) // 2, (top + bottom) // 2
w, h = right - left, bottom - top
mark = f32(math.atan(3.0 / ((h + w) * 0.25)) * 360 / (2 * math.pi))
start, span = 5, 350
for v in (0, 250, 500, 1000):
    drawn = math.floor(span * v * 0.001 + 0.5)
    line = ''
    for y in range(2, 80, 11):
        for x in range(2, 100, 13):
            a = math.degrees(math.atan2(cx - x, y - cy))
            if a < 0: a += 360
            a = math.floor(a + 0.5)
            inside = 0 <= x < 100 and 0 <= y < 80
            line += '1' if inside and start - mark <= a <= start + drawn + mark else '0'
    k = start + drawn // 2
    mx = math.trunc(8192 - 8192 * math.sin(k * 0.017453292519943295))
    my = math.trunc(8192 - 8192 * math.cos(k * 0.017453292519943295))
    print(line, '%d,%d' % (left + math.trunc(w * mx / 16384), bottom - math.trunc(h * my / 16384)))
)");
    ASSERT_EQ(expected.status, 0) << expected.out;
    EXPECT_EQ(ours, expected.out);

    // A double click or Alt inside the value rectangle leave the point.
    rig.SetState(kU, 0);
    arc->UpdatePointer(0);
    const P before = arc->GetCursorPosOnRelease();
    tl::PluginViewManager::ZCEventData twice;
    twice.SetMouseClickCount(tl::PluginViewManager::eClickDouble);
    rig.SetState(kU, 1000);
    arc->UpdatePointer(0);
    arc->MouseUpSelf(twice);
    EXPECT_EQ(arc->GetCursorPosOnRelease(), before);
    tl::PluginViewManager::ZCEventData alt;
    alt.SetKeyModifier(tl::eModifierAlt, true);
    alt.SetMouseLocation(P(50, 40));
    arc->MouseUpSelf(alt);
    EXPECT_EQ(arc->GetCursorPosOnRelease(), before);
}

// The marker: factors from the mark length, the mark's ends from the table,
// the gap and direction of two values, and one value never hits.
TEST(ArcControls, MarkerGeometryAndHits)
{
    GUIControlRig rig;
    AddTwoParams(rig);
    auto one = rig.Make<tl::CArcMarker_X>(ArcXML("ArcMarker", "", "0 0 100 100", ParamXML("U", {"Graph"})));
    one->FinishCreate();
    rig.SetState(kU, 500);
    one->UpdatePointer(0);
    EXPECT_EQ(one->GetMarkerAngle(), 180.0);
    // Degree 180 is straight up; the factors are (94 -+ 3) / 94.
    const P top = one->GetRingEntry(180).middle;
    EXPECT_EQ(top.y, 16384);
    EXPECT_EQ(one->GetMarkInnerEnd(),
              P(short(std::trunc((top.x - 8192) * 91.0 / 94 + 8192)), short(std::trunc(8192 * 91.0 / 94 + 8192))));
    EXPECT_EQ(one->GetMarkOuterEnd(),
              P(short(std::trunc((top.x - 8192) * 97.0 / 94 + 8192)), short(std::trunc(8192 * 97.0 / 94 + 8192))));
    for (int y = 0; y < 100; y += 7)
        for (int x = 0; x < 100; x += 7)
            EXPECT_FALSE(one->IsPointInside(P(short(x), short(y)), nullptr)) << x << "," << y;

    auto two = rig.Make<tl::CArcMarker_X>(
        ArcXML("ArcMarker", "", "0 0 100 100", ParamXML("U", {"Graph", "User1"}) + ParamXML("W", {"Graph"})));
    two->FinishCreate();
    rig.SetState(kU, 500);
    rig.SetState(kW, 500);
    two->UpdatePointer(0);
    EXPECT_EQ(two->GetMarkDirection(), 1.0);
    EXPECT_EQ(two->GetHalfGap(), 180.0);
    rig.SetState(kW, 250);
    two->UpdatePointer(0);
    EXPECT_EQ(two->GetMarkDirection(), -1.0);
    EXPECT_DOUBLE_EQ(two->GetHalfGap(), (360 - 350 * 0.25) * 0.5);
    rig.SetState(kW, 500);
    two->UpdatePointer(0);
    EXPECT_EQ(two->GetMarkDirection(), -1.0) << "a decided direction stays";
    // With the partner below the mark (at the top, 180 degrees) the hit
    // range lies on the gap's side: clockwise, right of the top.
    rig.SetState(kW, 250);
    two->UpdatePointer(0);
    EXPECT_TRUE(two->IsPointInside(P(55, 5), nullptr));
    EXPECT_FALSE(two->IsPointInside(P(45, 5), nullptr));

    // A release outside the mark goes to the table point two mark angles off.
    tl::PluginViewManager::ZCEventData e;
    e.SetMouseClickCount(tl::PluginViewManager::eClickSingle);
    e.SetMouseLocation(P(10, 50));
    two->MouseUpSelf(e);
    const double k = std::trunc(180 + 0.5 + 2 * two->GetMarkAngle());
    const auto& m = two->GetRingEntry(unsigned(k));
    EXPECT_EQ(two->GetCursorPosOnRelease(), P(short(3 + std::floor(94.0 * m.middle.x / 16384 + 0.5)),
                                              short(97 + std::floor(0.5 - 94.0 * m.middle.y / 16384))));
    e.SetMouseLocation(P(55, 5));
    two->MouseUpSelf(e);
    EXPECT_EQ(two->GetCursorPosOnRelease(), P(55, 5));
}

// A rectangle without height draws nothing and hits nothing; the marker's
// factors stay 1; an empty rectangle is the drawable one shrunk by
// floor(thickness / 2 + 0.5).
TEST(ArcControls, EmptyRectangles)
{
    GUIControlRig rig;
    AddTwoParams(rig);
    auto flat = rig.Make<tl::CArc_X>(ArcXML("Arc", "", "0 0 100 6", ParamXML("U", {"Graph"})));
    flat->FinishCreate();
    EXPECT_FALSE(flat->HasArea());
    EXPECT_EQ(flat->GetVerticalScale(), 0.0f);
    rig.SetState(kU, 1000);
    flat->UpdatePointer(0);
    EXPECT_EQ(Drawn(*flat), "");
    EXPECT_FALSE(flat->IsPointInside(P(50, 3), nullptr));

    auto marker = rig.Make<tl::CArcMarker_X>(ArcXML("ArcMarker", "", "0 0 4 100", ParamXML("U", {"Graph"})));
    marker->FinishCreate();
    marker->UpdatePointer(0);
    EXPECT_EQ(marker->GetMarkInnerEnd(), marker->GetMarkOuterEnd());
    EXPECT_EQ(Drawn(*marker), "");

    auto shrunk = rig.Make<tl::CArc_X>(ArcXML("Arc", "", "10 10 50 40", ""));
    shrunk->FinishCreate();
    EXPECT_EQ(shrunk->GetArcRect(), (tl::ZURect<short>(13, 13, 47, 57)));
    auto given = rig.Make<tl::CArc_X>(
        ArcXML("Arc", "", "10 10 50 40", "", "<GeneralRect1 left=\"20\" top=\"12\" width=\"30\" height=\"30\"/>"));
    given->FinishCreate();
    EXPECT_EQ(given->GetArcRect(), (tl::ZURect<short>(12, 20, 42, 50)));
    given->Move(110, 10);
    EXPECT_EQ(given->GetCenter(), P(135, 27));
}

// The plain drag takes the deltas as given and compares the modifiers as
// they are (the default drag drops Control); the wheel touches, offsets six
// input kinds, finishes, releases and moves the cursor to the release point
// in screen coordinates.
TEST(ArcControls, PlainDragAndWheel)
{
    GUIControlRig rig;
    AddTwoParams(rig);
    rig.SetState(kU, 100);
    rig.SetState(kW, 100);
    auto arc = rig.Make<tl::CArc_X>(ArcXML("Arc", "", "0 0 100 100",
                                           ParamXML("U", {"Graph", "MouseVertical:Primary"}) +
                                               ParamXML("W", {"MouseHorizontal", "ScrollY", "ZoomX"})));
    arc->FinishCreate();
    // The states of both parameters since the last call.
    auto updates = [&rig] {
        std::vector<std::pair<uint32_t, double>> out = rig.alg.updates;
        rig.alg.updates.clear();
        return out;
    };
    using U = std::vector<std::pair<uint32_t, double>>;
    updates();
    tl::PluginViewManager::ZCEventData e;
    EXPECT_EQ(arc->MouseDrag(e, 7, 30, nullptr), nullptr);
    EXPECT_EQ(updates(), (U{{kW, 107}})) << "U wants Control";
    e.SetKeyModifier(tl::eModifierControl, true);
    arc->MouseDrag(e, 7, 30, nullptr);
    EXPECT_EQ(updates(), (U{{kU, 130}})) << "W wants no modifier";

    tl::Platform::WindowHandle parent = nullptr;
    tl::ZSPluginView* view = nullptr;
    static const bool registered =
        tl::Platform::RegisterWindowClassEx("ArcWheelParent", tl::Platform::ExecutableModule(), nullptr, 0);
    (void)registered;
    ASSERT_TRUE(OpenViewInParent("ArcWheelParent", parent, view));
    rig.gui.view = view;
    tl::PluginViewManager::ZCEventData plain;
    plain.SetMouseClickCount(tl::PluginViewManager::eClickSingle);
    ASSERT_TRUE(tl::Platform::SetCursorPosition(0, 0));
    arc->MouseWheel(plain, 2, 5, nullptr);
    // W: horizontal 2, scroll-y 5, zoom-x 2.
    EXPECT_EQ(rig.Updates(kW), (std::vector<double>{109, 114, 116}));
    const P release = arc->GetCursorPosOnRelease();
    P screen;
    ASSERT_EQ(tl::PluginViewManager::PVMLocalToGlobal(view, release, screen), 0);
    int x = -1, y = -1;
    ASSERT_TRUE(tl::Platform::GetCursorPosition(x, y));
    EXPECT_EQ(P(short(x), short(y)), screen);
    const auto& middle = arc->GetRingEntry(unsigned(arc->GetDrawnStart()) + arc->GetDrawnSpan() / 2u).middle;
    EXPECT_EQ(release,
              P(short(3 + std::trunc(94.0 * middle.x / 16384)), short(97 - std::trunc(94.0 * middle.y / 16384))));
    rig.gui.view = nullptr;
    CloseViewInParent(parent, view);
}

// Two "Graph" values fully reversed rendered by rsvg-convert and sampled by
// PIL: the band's colour at the middle radius left of the centre, nothing in
// the bottom gap, the swapped colour when reversed.
TEST(ArcControls, RenderedBySVG)
{
    auto render = [](double u, double w) {
        GUIControlRig rig;
        AddTwoParams(rig);
        auto arc = rig.Make<tl::CArc_X>(ArcXML("Arc", "<ArcThickness>10</ArcThickness>", "0 0 100 100",
                                               ParamXML("U", {"Graph"}) + ParamXML("W", {"Graph"})));
        arc->FinishCreate();
        rig.SetState(kU, u);
        rig.SetState(kW, w);
        arc->UpdatePointer(0);
        std::string text = DrawnSVG(*arc, 100, 100, tl::ZURect<int>(0, 0, 100, 100));
        // rsvg-convert ignores "non-scaling-stroke": the 1-pixel strokes are
        // given in the ring space's units instead (16384 over 90 pixels).
        const std::string pixel = "stroke-width=\"1px\" vector-effect=\"non-scaling-stroke\"";
        for (size_t at; (at = text.find(pixel)) != std::string::npos;)
            text.replace(at, pixel.size(), "stroke-width=\"182\"");
        const std::string dir = MakeTempDir("arcsvg");
        WriteFile(dir + "/a.svg", text);
        EXPECT_EQ(RunProgram({"rsvg-convert", "-o", dir + "/a.png", dir + "/a.svg"}).status, 0) << text;
        const auto sampled = RunPython(R"(
import sys
from PIL import Image
image = Image.open(sys.argv[1]).convert('RGBA')
def kind(p):
    r, g, b, a = image.getpixel(p)
    if a < 20: return 'clear'
    return '%d,%d,%d' % (r, g, b) if a > 200 else 'edge'
# left at the middle radius, right, top, the bottom gap, the centre
print(' '.join(kind(p) for p in [(5, 50), (95, 50), (50, 5), (50, 95), (50, 50)]))
)",
                                       {dir + "/a.png"});
        EXPECT_EQ(sampled.status, 0) << sampled.out;
        return sampled.out;
    };
    EXPECT_EQ(render(0, 1000), "0,100,200 0,100,200 0,100,200 clear clear\n");
    EXPECT_EQ(render(1000, 0), "200,100,0 200,100,0 200,100,0 clear clear\n");
}

// Clones keep every setting, colour lists and table included; the library
// makes the four controls by their class names.
TEST(ArcControls, ClonesAndFactoryNames)
{
    GUIControlRig rig;
    auto arc = rig.Make<tl::CArc_X>(
        ArcXML("Arc", "<ArcColor red=\"5\" green=\"0\" blue=\"0\" alpha=\"255\"/><ArcStartDeg>30</ArcStartDeg>",
               "0 0 80 80", ""));
    arc->FinishCreate();
    std::unique_ptr<tl::ZCBaseControl> copy(arc->Clone());
    auto* clone = dynamic_cast<tl::CArc_X*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetArcColors(), arc->GetArcColors());
    EXPECT_EQ(clone->GetStartAngle(), 30);
    EXPECT_EQ(clone->GetRingEntry(90).outer, arc->GetRingEntry(90).outer);
    EXPECT_EQ(Drawn(*clone), Drawn(*arc));
    std::unique_ptr<tl::ZCBaseControl> markerCopy(tl::CArcMarker_X(&rig.gui).Clone());
    EXPECT_NE(dynamic_cast<tl::CArcMarker_X*>(markerCopy.get()), nullptr);

    for (const char* name : {"Arc", "ArcMarker", "RotationKnob", "RotationKnobMeter"}) {
        std::unique_ptr<tl::ZCGUIControl> made(tl::CreateDefaultControls(tl::ZCFixedString<31>(name), &rig.gui));
        ASSERT_NE(made, nullptr) << name;
        EXPECT_EQ(made->GetDirection(),
                  std::string(name).find("Arc") == 0 ? tl::eDirectionVertical : tl::eDirectionToggle)
            << name;
    }
}
