/*
 * Checks a level meter from its description to its pixels. Descriptions built by Meter are loaded
 * into a rig, SetState changes the parameter, and the drawing that follows is read either as a
 * command string or as rendered pixels. The registration type decides what a state does: the
 * MouseVertical meters turn it into a lit portion, the DisplayOnly one into a picture index.
 * Python scripts supply the expected clip table and read the written XML independently of the C++
 * code.
 */
#include "controls/CVuMeter_X.h"

#include "support/ControlBaseRig.h"
#include "support/ControlsRig.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
using namespace tolva_test;

namespace {

// The drawing tests tell the layers apart by these numbers: 200 is the background, 201 the lit
// foreground that gets clipped.
const std::string kImages = "<ImageList Type=\"BackGround\"><Image ResID=\"200\"/></ImageList>"
                            "<ImageList Type=\"ForeGround\"><Image ResID=\"201\"/></ImageList>";

// cls ends up inside the Class element, body beside it together with the single registration.
// Tests that need a moving level must override the default type, since DisplayOnly leaves the
// level at 0.
std::string Meter(const std::string& name, const std::string& rect, const std::string& body,
                  const std::string& param = "L", const std::string& type = "DisplayOnly", const std::string& cls = "")
{
    return ControlXML(name, "VU", rect, cls, body + RegistrationsXML({{param.c_str(), {type}}}));
}

// The remark texts and picture commands of a drawing, in order.
std::string Commands(const nlohmann::json& records)
{
    // A clip whose third number, the right edge, is 0 counts as no clip and is left out. A
    // horizontal meter at state 0 therefore prints a bare 201, while a vertical one prints its
    // empty clip, such as [0,100,30,0]. Every entry ends in a blank, which the Python text has to
    // reproduce.
    std::string out;
    for (const auto& r : records) {
        if (r.value("purpose", "") == "#REM")
            out += "'" + r["text"].get<std::string>() + "' ";
        else if (r["id"] == "ePNG")
            out += std::to_string(r["resid"].get<int>()) + (r["clip_rect"][2] != 0 ? r["clip_rect"].dump() : "") + " ";
    }
    return out;
}

} // namespace

// Clip rectangles and remarks over level and direction against python's
// numbers; the meter reads its first registration through the host's refresh.
TEST(VuMeter, ClipAndRemarkTableMatchesPython)
{
    // Without a Direction the meter fills vertically; "omni" is expected to fill like
    // "horizontal". The uneven sizes bring out the rounding: Tall at 333 has top = int(133 *
    // 0.667) = 88 and height 133 - 88 = 45, whereas cutting 133 * 0.333 directly would give 44.
    ControlsRig rig(
        Meter("Up", "10 10 30 100", kImages, "L", "MouseVertical") +
            Meter("Across", "50 10 80 20", kImages + "<Direction>horizontal</Direction>", "L", "MouseVertical") +
            Meter("Odd", "150 10 33 77", kImages + "<Direction>omni</Direction>", "L", "MouseVertical") +
            Meter("Tall", "200 10 17 133", kImages, "L", "MouseVertical"),
        ParameterXML("L"));
    std::string seen;
    // States outside, names inside: the Python loops run in the same order because the two texts
    // are compared whole.
    for (double state : {0.0, 1.0, 250.0, 333.0, 500.0, 777.0, 999.0, 1000.0}) {
        rig.SetState("L", state);
        for (const char* name : {"Up", "Across", "Odd", "Tall"})
            seen += std::to_string(int(state)) + " " + name + ": " + Commands(ControlsRig::Drawn(*rig.Control(name))) +
                    "\n";
    }
    const auto expected = RunPython(R"(
for state in (0, 1, 250, 333, 500, 777, 999, 1000):
    level = min(max(state, 0), 1000) * 0.001
    for name, w, h, vertical in (('Up', 30, 100, True), ('Across', 80, 20, False),
                                 ('Odd', 33, 77, False), ('Tall', 17, 133, True)):
        top, right = 0, w
        if vertical:
            top = int(h * (1 - level))
        else:
            right = int(w * level)
        clip = '[0,%d,%d,%d]' % (top, right, h - top)
        print("%d %s: 'bmpBKGVec.DrawCurrentImage' 200 'Draw VU at 0 - %d' 201%s " %
              (state, name, top, clip if right != 0 else ''))
)");
    // Stops here if Python failed, showing its output instead of a long text mismatch.
    ASSERT_EQ(expected.status, 0) << expected.out;
    EXPECT_EQ(seen, expected.out);
}

// The exported picture shows what a host draws: the lit picture only below
// the level, so a meter at its lowest (-60 dB) shows none of it.
TEST(VuMeter, RenderedPictureShowsTheLevel)
{
    ControlsRig rig(Meter("Out", "10 10 16 160", kImages, "Level", "MouseVertical"),
                    ParameterXML("Level", -60, 6, 0.1));
    const std::array<int, 4> unlit{10, 60, 120, 255}, lit{240, 220, 40, 255};
    // Both pictures have the meter's full size, so a pixel's colour depends only on whether the
    // clip reaches it.
    const std::vector<ControlsRig::Picture> pictures = {{200, 16, 160, unlit}, {201, 16, 160, lit}};
    const struct {
        double state;
        std::array<int, 4> top, bottom;
    } cases[] = {{0, unlit, unlit}, {500, unlit, lit}, {1000, lit, lit}};
    for (const auto& c : cases) {
        rig.SetState("Level", c.state);
        ControlsRig::Writer writer(0);
        ControlsRig::DrawInto(writer, *rig.Control("Out"));
        // The meter covers y 10 to 169. At state 500 the clip starts 80 pixels down, at y 90, so
        // the point at y 30 stays unlit and the one at y 160 is lit.
        const auto px = ControlsRig::RenderedPixels(writer, 400, 300, {{18, 30}, {18, 160}}, pictures);
        EXPECT_EQ(px[0], c.top) << c.state;
        EXPECT_EQ(px[1], c.bottom) << c.state;
    }
}

// The level is the state clamped into 0..1000 as a fraction; NaN is nothing lit.
TEST(VuMeter, LevelOfAState)
{
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double state, level;
    } cases[] = {{-5, 0}, {0, 0}, {500, 0.5}, {1000, 1}, {1500, 1}, {inf, 1}, {-inf, 0}, {std::nan(""), 0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(tl::CVuMeter_X::CalculateVUValueByParamValue(c.state), c.level) << c.state;
}

// Disabled: the Disabled selection picture whole or nothing over the
// background; a display-only registration switches frames only while the
// list has them and keeps the level; a foreground without a resource takes
// selection picture 0 at finish; "GeneralRect1" places the meter; a rubber
// band never takes it while selection tests do; a click steps a mouse-down
// registration through the host.
TEST(VuMeter, DisabledFramesFinishIntersectAndClick)
{
    // Two backgrounds against three foregrounds, so that index 2 exists in only one of the lists.
    const std::string frames = "<ImageList Type=\"BackGround\"><Image ResID=\"200\"/><Image ResID=\"205\"/></ImageList>"
                               "<ImageList Type=\"ForeGround\"><Image ResID=\"201\"/><Image ResID=\"202\"/>"
                               "<Image ResID=\"203\"/></ImageList>";
    ControlsRig rig(
        Meter("Dis", "10 10 30 100",
              kImages + "<ImageList><Selection><Image Type=\"Disabled\" ResID=\"204\"/></Selection></ImageList>", "L",
              "MouseVertical") +
            Meter("Bare", "50 10 30 100", kImages, "L", "MouseVertical") +
            Meter("Frames", "90 10 30 100", frames, "F", "DisplayOnly") +
            Meter("Borrow", "130 10 30 100",
                  "<ImageList Type=\"ForeGround\"><Image/></ImageList>"
                  "<ImageList><Selection><Image Type=\"Idle\" ResID=\"206\"/></Selection></ImageList>"
                  "<GeneralRect1 left=\"5\" top=\"6\" width=\"7\" height=\"8\"/>",
                  "L", "MouseVertical") +
            Meter("Click", "170 10 30 100", kImages, "Step", "MouseDown"),
        ParameterXML("L") + ParameterXML("F") + ParameterXML("Step", 0, 2, 3, "toggle"));
    rig.SetState("L", 500);
    rig.Control("Dis")->SetDisabled();
    rig.Control("Bare")->SetDisabled();
    // The remark still reports the level, 50 of 100 pixels, but picture 204 follows without a
    // clip. Bare has no Disabled picture and so draws nothing after the remark.
    EXPECT_EQ(Commands(ControlsRig::Drawn(*rig.Control("Dis"))),
              "'bmpBKGVec.DrawCurrentImage' 200 'Draw VU at 0 - 50' 204 ");
    EXPECT_EQ(Commands(ControlsRig::Drawn(*rig.Control("Bare"))),
              "'bmpBKGVec.DrawCurrentImage' 200 'Draw VU at 0 - 50' ");

    auto* frameMeter = rig.As<tl::CVuMeter_X>("Frames");
    // Each step starts from the indices the previous one left. State 2 moves only the foreground,
    // 7 fits neither list and keeps 1 and 1, and 2.9 is cut to 2, leaving the background at 0.
    const struct {
        double state;
        unsigned background, foreground;
    } steps[] = {{2, 0, 2}, {1, 1, 1}, {7, 1, 1}, {0, 0, 0}, {2.9, 0, 2}};
    for (const auto& s : steps) {
        rig.SetState("F", s.state);
        // 9 is no valid index in either list, so a getter that leaves its argument untouched fails
        // the comparison.
        unsigned b = 9, f = 9;
        frameMeter->GetBackgroundImages().GetCurrentImageIndex(b);
        frameMeter->GetForegroundImages().GetCurrentImageIndex(f);
        EXPECT_EQ(b, s.background) << s.state;
        EXPECT_EQ(f, s.foreground) << s.state;
        EXPECT_EQ(frameMeter->GetVULevel(), 0.0);
    }

    auto* borrow = rig.As<tl::CVuMeter_X>("Borrow");
    EXPECT_EQ(borrow->GetForegroundImages().GetCurrentImageResID(), 206);
    // ZURect takes top, left, bottom, right: 6, 5, 6 + 8 = 14, 5 + 7 = 12. The rectangle given to
    // Meter no longer counts.
    EXPECT_EQ(borrow->GetDrawableRect(), tl::ZURect<short>(6, 5, 14, 12));

    // The band encloses the meter completely, so the false answer cannot come from geometry. The
    // static type picks the answer: false through the const meter reference, true through the
    // non-const base pointer.
    const tl::ZURect<short> band(0, 0, 300, 400);
    const tl::CVuMeter_X& constant = *borrow;
    EXPECT_FALSE(constant.DoYouIntersectSelf(band, nullptr));
    EXPECT_TRUE(static_cast<tl::ZCGUIControl*>(borrow)->DoYouIntersectSelf(band, nullptr));

    auto* click = rig.Control("Click");
    auto e = ControlsRig::MouseEvent(175, 20);
    // Starting from 0 makes any step visible as a nonzero state.
    rig.SetState("Step", 0);
    EXPECT_EQ(rig.Down(*click, e), 1u);
    EXPECT_NE(rig.State("Step"), 0.0);
}

// "UsedAsFillControl" is kept and written back: xmllint and python read it,
// and a new meter reads it again.
TEST(VuMeter, UsedAsFillControlWrittenAndReadBack)
{
    ControlsRig rig(Meter("Fill", "10 10 30 100", kImages, "L", "MouseVertical", "<UsedAsFillControl/>") +
                        Meter("Plain", "50 10 30 100", kImages, "L", "MouseVertical"),
                    ParameterXML("L"));
    EXPECT_TRUE(rig.As<tl::CVuMeter_X>("Fill")->IsUsedAsFillControl());
    EXPECT_FALSE(rig.As<tl::CVuMeter_X>("Plain")->IsUsedAsFillControl());
    const std::string dir = MakeTempDir("vu");
    WriteFile(dir + "/fill.xml", rig.WrittenXML(*rig.Control("Fill")));
    WriteFile(dir + "/plain.xml", rig.WrittenXML(*rig.Control("Plain")));
    EXPECT_EQ(RunProgram({"xmllint", "--noout", dir + "/fill.xml", dir + "/plain.xml"}).status, 0);
    const auto read = RunPython(R"(
import sys, xml.etree.ElementTree as ET
for f in sys.argv[1:]:
    c = ET.parse(f).getroot().find('Class')
    print(c.get('Type'), [e.tag for e in c])
)",
                                {dir + "/fill.xml", dir + "/plain.xml"});
    // The flag is written as an empty element when set and left out otherwise; its presence alone
    // carries the value.
    EXPECT_EQ(read.out, "VU ['UsedAsFillControl']\nVU []\n");

    auto root = Parse(ReadFile(dir + "/fill.xml"));
    tl::CVuMeter_X back(rig.gui);
    back.ReadFromXMLWithAlg(root.get(), rig.alg.get(), true);
    EXPECT_TRUE(back.IsUsedAsFillControl());
    // The caller owns the clone. The reference cast below throws if the clone is not a CVuMeter_X,
    // so a copy cut down to a base type fails too.
    std::unique_ptr<tl::ZCBaseControl> copy(back.Clone());
    EXPECT_TRUE(dynamic_cast<tl::CVuMeter_X&>(*copy).IsUsedAsFillControl());
}
