/*
 * Places sliders on a full control rig and checks their geometry, mouse handling, drawing and XML.
 * Small builders turn rectangles, thumb pictures, flags and parameters into XML, and the rig
 * creates controls from it that tests fetch by name. The size of the thumb picture and the
 * movement area decide the travel, from which the thumb position and the states per pixel follow.
 * Most sliders are driven by SetState and read back through their rectangles, others by injected
 * mouse events. Rectangles are written as left, top, width, height in XML but built as top, left,
 * bottom, right in code, which is easy to mix up.
 */
#include "controls/CSlider_X.h"

#include "gui/ZCStaticText.h"
#include "support/ControlBaseRig.h"
#include "support/ControlsRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

namespace tl = TOLVA_NAMESPACE;
using namespace tolva_test;

namespace {

using PVM = tl::PluginViewManager::ZCEventData;

// The element name is a parameter because the movement area, the background rectangle and the
// relative text rectangle share these four attributes.
std::string Rect(const char* name, int left, int top, int width, int height)
{
    return "<" + std::string(name) + " left=\"" + std::to_string(left) + "\" top=\"" + std::to_string(top) +
           "\" width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\"/>";
}

// The idle selection picture is the thumb itself, so the resource id chosen here also fixes the
// thumb's size.
std::string Thumb(int id)
{
    return "<ImageList><Selection><Image Type=\"Idle\" ResID=\"" + std::to_string(id) + "\"/></Selection></ImageList>";
}

// Takes names separated by blanks and writes an empty element for each. An empty string gives an
// empty Flags element, so callers need no special case.
std::string Flags(const std::string& names)
{
    std::string out = "<Flags>";
    std::istringstream in(names);
    for (std::string n; in >> n;)
        out += "<" + n + "/>";
    return out + "</Flags>";
}

// Each entry starts with resource id, width and height. The odd sizes 7 x 5 and 9 x 13 make the
// two halves of a thumb differ, which shows rounding mistakes that a 20 x 20 thumb would hide.
const std::vector<PNGFixture> kPictures = {{100, 20, 20}, {101, 7, 5},    {102, 9, 13},  {200, 60, 140},
                                           {300, 20, 20}, {400, 60, 140}, {401, 60, 140}};

// One slider per line: name, register type, flags, control rect, movement
// area (or "-"), thumb picture; its parameter is the name.
struct SliderSpec {
    // The name serves as control name and as parameter name, so one string finds the slider and
    // sets its state. Both arrays hold left, top, width, height.
    const char* name;
    const char* type;
    const char* flags;
    int rect[4];
    int area[4]; // width 0: none
    int thumb;
};

// Covers both orientations, a movement area smaller than the control, odd thumb sizes, logarithmic
// placement and, with Full, a control exactly as large as its thumb, which leaves no travel.
const SliderSpec kSliders[] = {
    {"V20", "MouseVertical", "", {10, 20, 40, 120}, {10, 30, 40, 100}, 100},
    {"H7", "MouseHorizontal", "", {50, 200, 150, 30}, {0, 0, 0, 0}, 101},
    {"V7", "MouseVertical:Shift", "", {220, 10, 30, 101}, {0, 0, 0, 0}, 101},
    {"Odd", "MouseDrawHorizontal", "", {260, 10, 25, 77}, {262, 12, 20, 70}, 102},
    {"HLog", "MouseDrawVertical", "SliderLogResolution", {50, 240, 221, 20}, {0, 0, 0, 0}, 100},
    {"VLog", "MouseVertical", "SliderLogResolution", {300, 10, 20, 201}, {0, 0, 0, 0}, 100},
    {"Full", "MouseVertical", "", {340, 10, 20, 20}, {0, 0, 0, 0}, 100},
};

std::string SliderXML(const SliderSpec& s)
{
    // Without a movement area nothing is written, and the slider falls back to its control
    // rectangle.
    const std::string area = s.area[2] > 0 ? Rect("ThumbMovementArea", s.area[0], s.area[1], s.area[2], s.area[3]) : "";
    return ControlXML(s.name, "Slider",
                      std::to_string(s.rect[0]) + " " + std::to_string(s.rect[1]) + " " + std::to_string(s.rect[2]) +
                          " " + std::to_string(s.rect[3]),
                      area, Thumb(s.thumb) + Flags(s.flags) + RegistrationsXML({{s.name, {s.type}}}));
}

// Each parameter runs from 0 to 100 with a reset value of 25, which is state 250 out of 1000.
std::string ParamsFor(std::initializer_list<const char*> names)
{
    std::string out;
    for (const char* n : names)
        out += ParameterXML(n, 0, 100, 0.001, "linear", "<ResetValue Type=\"RealWorld\">25</ResetValue>");
    return out;
}

// Prints top, left, bottom, right, the order the script reads and prints, so both sides can be
// compared as text.
std::string Quad(const tl::ZURect<short>& r)
{
    return std::to_string(r.top) + " " + std::to_string(r.left) + " " + std::to_string(r.bottom) + " " +
           std::to_string(r.right);
}

} // namespace

// Placement over states, thumb sizes, orientations and the log resolution
// against python's reading of the same rules: the thumb rectangle, travel
// and states per pixel of each slider.
TEST(Slider, PlacementTableMatchesPython)
{
    std::string controls, spec;
    for (const SliderSpec& s : kSliders) {
        controls += SliderXML(s);
        // Converts to corner form: the V20 area 10, 30, 40, 100 becomes top 30, left 10, bottom
        // 130, right 50.
        const tl::ZURect<short> area =
            s.area[2] > 0 ? tl::ZURect<short>(s.area[1], s.area[0], s.area[1] + s.area[3], s.area[0] + s.area[2])
                          : tl::ZURect<short>(s.rect[1], s.rect[0], s.rect[1] + s.rect[3], s.rect[0] + s.rect[2]);
        // Looks up the thumb's size by its id. Each thumb id used in kSliders has to be listed in
        // kPictures, because the pointer is used below without a null check.
        const PNGFixture* p = nullptr;
        for (const PNGFixture& f : kPictures)
            if (f.id == s.thumb)
                p = &f;
        const std::string type(s.type);
        // The prefix test also accepts a type with a modifier such as ":Shift".
        // MouseDrawHorizontal belongs to a vertical slider, since it is drawn across by a
        // horizontal move while each column holds its own value.
        const bool vertical = type.rfind("MouseVertical", 0) == 0 || type == "MouseDrawHorizontal";
        // One entry per slider, fields separated by commas and closed by a semicolon; the script
        // drops the empty piece after the last one. Any flag at all is reported as log, which fits
        // as the table uses no other flag.
        spec += std::string(s.name) + "," + (vertical ? "v" : "h") + "," +
                (std::string(s.flags).empty() ? "lin" : "log") + "," + Quad(area) + "," + std::to_string(p->width) +
                "," + std::to_string(p->height) + ";";
    }
    ControlsRig rig(controls, ParamsFor({"V20", "H7", "V7", "Odd", "HLog", "VLog", "Full"}), kPictures);
    std::string seen;
    for (const SliderSpec& s : kSliders) {
        auto* slider = rig.As<tl::CSlider_X>(s.name);
        ASSERT_NE(slider, nullptr);
        // The ends and the middle check the travel, while 333 and 1 fall between pixels and check
        // that positions are truncated.
        for (double state : {0.0, 500.0, 1000.0, 333.0, 1.0}) {
            rig.SetState(s.name, state);
            char line[200];
            // The format has to agree with the script's print statement in order, spacing and
            // number of decimals, as the two outputs are compared as plain text.
            std::snprintf(line, sizeof line, "%s %g %s %d %.6f %.6f\n", s.name, state,
                          Quad(slider->GetSelectionBitmapRect()).c_str(), slider->GetTravel(),
                          slider->GetStatesPerPixelV(), slider->GetStatesPerPixelH());
            seen += line;
        }
    }
    // For V20 the halves are 10 and 10, so the thumb centre runs from 120 at state 0 to 40 at
    // state 1000, a travel of 80, and state 500 gives 40 + 40 = 80. A vertical thumb has the
    // smaller half above its centre, a horizontal one the larger half to its left. The max with 1
    // keeps the states per pixel finite when thumb and area are equally long.
    const auto expected = RunPython(R"(
import math, sys
for entry in sys.argv[1].split(';')[:-1]:
    name, orient, scale, area, tw, th = entry.split(',')
    top, left, bottom, right = map(int, area.split())
    tw, th = int(tw), int(th)
    lo_w, lo_h = int(tw / 2), int(th / 2)
    hi_w, hi_h = tw - lo_w, th - lo_h
    if orient == 'v':
        at_min, at_max = bottom - hi_h, top + lo_h
        travel = at_min - at_max
    else:
        at_min, at_max = left + hi_w, right - lo_w
        travel = at_max - at_min
    spv = 1000 / max(bottom - top - th, 1)
    sph = 1000 / max(right - left - tw, 1)
    for state in (0, 500, 1000, 333, 1):
        g = state * 0.001
        if scale == 'log':
            g = (10 ** (state * 0.001 * math.log10(1001)) - 1) * 0.001
        if orient == 'v':
            pos = at_max + int((1 - g) * travel)
            t, l, b, r = pos - lo_h, left, pos + hi_h, left + tw
        else:
            pos = at_min + int(g * travel)
            t, l, b, r = top, pos - hi_w, top + th, pos + lo_w
        print('%s %g %d %d %d %d %d %.6f %.6f' % (name, state, t, l, b, r, travel, spv, sph))
)",
                                    {spec});
    ASSERT_EQ(expected.status, 0) << expected.out;
    EXPECT_EQ(seen, expected.out);

    // The worked example's numbers.
    auto* v20 = rig.As<tl::CSlider_X>("V20");
    // The area is 100 high and the thumb 20, which leaves 80 pixels for 1000 states, so 12.5
    // states per pixel.
    EXPECT_EQ(v20->GetTravel(), 80);
    EXPECT_DOUBLE_EQ(v20->GetStatesPerPixelV(), 12.5);
    auto* h7 = rig.As<tl::CSlider_X>("H7");
    // A width of 7 splits into 3 and 4. At state 0 the centre is 50 + 4 = 54 and the left edge 54
    // - 4 = 50, flush with the control.
    EXPECT_EQ(h7->GetThumbHalfLow().x, 3);
    EXPECT_EQ(h7->GetThumbHalfHigh().x, 4);
    rig.SetState("H7", 0);
    EXPECT_EQ(h7->GetSelectionBitmapRect().left, 50);
    auto* full = rig.As<tl::CSlider_X>("Full");
    // No travel is left, and the divisor is held at 1, which gives 1000 states per pixel instead
    // of infinity.
    EXPECT_EQ(full->GetTravel(), 0);
    EXPECT_DOUBLE_EQ(full->GetStatesPerPixelV(), 1000.0);
    // Log placement at 500: about 3.06 % of the travel from the state-0 end.
    rig.SetState("HLog", 500);
    // HLog has a travel of 201 pixels, so one pixel is about 0.005 of it. The tolerance of 0.006
    // therefore allows for the truncation to a whole pixel and little more.
    auto* hlog = rig.As<tl::CSlider_X>("HLog");
    const double share = double(hlog->GetThumbPos() - hlog->GetPosAtMin()) / hlog->GetTravel();
    EXPECT_NEAR(share, (std::sqrt(1001.0) - 1) / 1000, 0.006);
    // The drag extent is the movement area doubled.
    EXPECT_EQ(v20->GetMouseDragRect(), tl::ZURect<short>(60, 20, 260, 100));
}

// Orientation asks only the lead registration, modifiers ignored; without
// a selection picture the thumb has no size and stays an empty rectangle.
TEST(Slider, OrientationAndNoThumb)
{
    // MouseDown names no direction and counts as horizontal, so horizontal is the default. The
    // modifier variants show that the text after the colon plays no part.
    const struct {
        const char* type;
        bool vertical;
    } cases[] = {{"MouseVertical", true},
                 {"MouseVertical:Alt", true},
                 {"MouseDrawHorizontal", true},
                 {"MouseHorizontal", false},
                 {"MouseDrawVertical", false},
                 {"MouseDown", false},
                 {"MouseDrawHorizontal:Shift", true}};
    std::string controls;
    // The counter builds the names S0, S1 and so on. It is reset before the second loop, which has
    // to visit the cases in the same order to find the matching slider.
    int i = 0;
    for (const auto& c : cases) {
        const std::string name = "S" + std::to_string(i++);
        controls += ControlXML(name, "Slider", "0 0 20 40", "", Thumb(100) + RegistrationsXML({{"P", {c.type}}}));
    }
    // Has a registration but no picture, so it still follows the parameter although there is
    // nothing to place.
    controls += ControlXML("Bare", "Slider", "100 0 20 40", "", RegistrationsXML({{"P", {"MouseVertical"}}}));
    ControlsRig rig(controls, ParamsFor({"P"}), kPictures);
    i = 0;
    for (const auto& c : cases) {
        const std::string name = "S" + std::to_string(i++);
        EXPECT_EQ(rig.As<tl::CSlider_X>(name.c_str())->IsVertical(), c.vertical) << c.type;
    }
    auto* bare = rig.As<tl::CSlider_X>("Bare");
    rig.SetState("P", 700);
    // Checked after one state change here and after another below, since a later update could
    // otherwise give the rectangle a position.
    EXPECT_TRUE(bare->GetSelectionBitmapRect().IsEmpty());
    EXPECT_EQ(bare->GetThumbSize(), tl::ZCPoint2D<short>(0, 0));
    rig.SetState("P", 100);
    EXPECT_TRUE(bare->GetSelectionBitmapRect().IsEmpty()) << "an empty thumb is never placed again";
}

// A click grabs the thumb where it is (relative drag); the drag's request
// moves the parameter and the thumb; the release puts the cursor back at
// the grab point unless it was a double click.
TEST(Slider, DragThroughInjectedEvents)
{
    ControlsRig rig(SliderXML(kSliders[0]), ParamsFor({"V20"}), kPictures);
    auto* slider = rig.As<tl::CSlider_X>("V20");
    ASSERT_NE(slider, nullptr);
    rig.SetState("V20", 500);
    // At state 500 the centre is 40 + 80 / 2 = 80 down and 10 + 10 = 20 across. The hold point
    // below depends on this position.
    ASSERT_EQ(slider->GetThumbCenter(), tl::ZCPoint2D<short>(20, 80));

    // The click is 5 right and 6 below the thumb centre. That difference is kept as the hold
    // point, and no state is sent.
    PVM down = ControlsRig::MouseEvent(25, 86);
    EXPECT_EQ(rig.Down(*slider, down), 0u);
    EXPECT_EQ(slider->GetHoldPoint(), tl::ZCPoint2D<short>(5, 6));
    EXPECT_DOUBLE_EQ(rig.State("V20"), 500.0) << "the thumb does not jump to the click";

    // The same event object goes from the press through the drag to the release, as in one
    // gesture. Just one request is expected from the single step.
    EXPECT_EQ(rig.Drag(*slider, down, 0, 250), 1u);
    const auto updates = rig.TakeUpdates();
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_GT(rig.State("V20"), 500.0);
    // Kept so that the check after the release can show that letting go does not change the state
    // again.
    const double moved = rig.State("V20");
    // Brings the thumb to the new state before its centre is read.
    slider->UpdatePointer(0);
    EXPECT_LT(slider->GetThumbCenter().y, 80) << "a higher state moves a vertical thumb up";

    EXPECT_EQ(rig.Up(*slider, down), 0u);
    // The cursor returns to the grabbed spot on the thumb, so the expected point is the new centre
    // plus the hold point, not the place where the mouse was pressed.
    EXPECT_EQ(slider->GetCursorPosOnRelease(), slider->GetThumbCenter() + tl::ZCPoint2D<short>(5, 6));
    EXPECT_DOUBLE_EQ(rig.State("V20"), moved);

    // After a double click the release position stays the clicked point 12, 100, without regard to
    // the thumb.
    PVM twice = ControlsRig::MouseEvent(12, 100, {}, tl::PluginViewManager::eClickDouble);
    rig.Down(*slider, twice);
    rig.Up(*slider, twice);
    EXPECT_EQ(slider->GetCursorPosOnRelease(), tl::ZCPoint2D<short>(12, 100));
}

// A mouse draw sets every draw registration to the state under the pointer
// (python's numbers); with Alt every registration goes to its reset value;
// a thumb as long as its rectangle sends nothing and never a non-finite state.
TEST(Slider, MouseDrawWithAndWithoutAltAndWithoutTravel)
{
    // A, B and C share one slider, C with a Shift registration only. Flat is 20 high with a 20
    // high thumb, so it has no travel at all.
    ControlsRig rig(ControlXML("D", "Slider", "10 20 40 120", "",
                               Thumb(100) + RegistrationsXML({{"A", {"MouseDrawHorizontal"}},
                                                              {"B", {"MouseDrawHorizontal"}},
                                                              {"C", {"MouseDrawHorizontal:Shift"}}})) +
                        ControlXML("Flat", "Slider", "100 20 40 20", "",
                                   Thumb(100) + RegistrationsXML({{"F", {"MouseDrawHorizontal"}}})),
                    ParamsFor({"A", "B", "C", "F"}), kPictures);
    auto* slider = rig.As<tl::CSlider_X>("D");
    ASSERT_NE(slider, nullptr);
    // Clears the grab offset, so the pointer is taken as the thumb centre. The script's formula
    // has a 0 in its place.
    slider->ResetHoldPoint();
    std::string seen;
    // The heights give the states 1000, 830, 500, 10, 0, 400 and 1000. Each differs from the one
    // before, so A and B both change at every step and two updates are expected each time. The
    // first and fifth lie beyond the ends and test the clamping.
    for (int y : {20, 47, 80, 129, 139, 90, 30}) {
        PVM e = ControlsRig::MouseEvent(20, static_cast<short>(y));
        const size_t sent = rig.MouseDraw(*slider, e, 20, y);
        char line[80];
        std::snprintf(line, sizeof line, "%d %zu %.3f %.3f %.3f\n", y, sent, rig.State("A"), rig.State("B"),
                      rig.State("C"));
        seen += line;
    }
    // For y = 80 this is 1000 * (1 - (80 - 20 - 10) / 100) = 500. The 10 is half the thumb and the
    // 100 the travel, 120 - 20. C keeps its initial 0 in every line.
    const auto expected = RunPython(R"(
state_c = 0.0
for y in (20, 47, 80, 129, 139, 90, 30):
    s = 1000 * (1 - (y - 20 - 0 - 20 / 2) / (120 - 20))
    s = min(max(s, 0), 1000)
    print('%d %d %.3f %.3f %.3f' % (y, 2, s, s, state_c))
)");
    ASSERT_EQ(expected.status, 0) << expected.out;
    // The parameters start at state 0; C is registered with Shift only and never moves.
    EXPECT_EQ(seen, expected.out);

    PVM alt = ControlsRig::MouseEvent(20, 50, {tl::eModifierAlt});
    // With Alt the reset reaches C as well, although its draw registration asks for Shift, hence
    // three updates. The reset value 25 of 0..100 is state 250.
    EXPECT_EQ(rig.MouseDraw(*slider, alt, 20, 50), 3u);
    EXPECT_DOUBLE_EQ(rig.State("A"), 250.0);
    EXPECT_DOUBLE_EQ(rig.State("B"), 250.0);
    EXPECT_DOUBLE_EQ(rig.State("C"), 250.0);

    auto* flat = rig.As<tl::CSlider_X>("Flat");
    // Discards earlier updates so that the empty list below speaks for the Flat slider alone.
    rig.TakeUpdates();
    for (int y : {10, 20, 30}) {
        PVM e = ControlsRig::MouseEvent(110, static_cast<short>(y));
        EXPECT_EQ(rig.MouseDraw(*flat, e, 110, y), 0u) << y;
    }
    EXPECT_TRUE(rig.TakeUpdates().empty());
    // Called directly, the conversion does yield NaN without travel. The loop above shows that a
    // mouse draw filters it out before it becomes a request.
    EXPECT_TRUE(std::isnan(flat->ThumbPositionToState({0, 0}, {110, 25})));
    EXPECT_DOUBLE_EQ(rig.State("F"), 0.0);
}

// Fill, background, thumb, then the shadow remark always; the fill is the
// VU meter's routine over the slit pictures.
TEST(Slider, DrawingOrder)
{
    // The slit has its own foreground, 400, and background, 401. They are separate from the slider
    // background 200, which is a list of its own in the control.
    const std::string slit = "<Slit><ForeGroundImageList><ImageList><Image ResID=\"400\"/></ImageList>"
                             "</ForeGroundImageList><BackGroundImageList><ImageList><Image ResID=\"401\"/>"
                             "</ImageList></BackGroundImageList></Slit>";
    const std::string background = "<ImageList Type=\"BackGround\"><Image ResID=\"200\"/></ImageList>";
    // All has each optional part, Plain has just a thumb, and NoBack has the background picture
    // together with the flag that suppresses it. They share parameter P, so one SetState places
    // all three.
    ControlsRig rig(ControlXML("All", "Slider", "10 20 40 120", slit + "<Image Type=\"Shadow\" ResID=\"300\"/>",
                               Thumb(100) + background + RegistrationsXML({{"P", {"MouseVertical"}}})) +
                        ControlXML("Plain", "Slider", "100 20 40 120", "",
                                   Thumb(100) + RegistrationsXML({{"P", {"MouseVertical"}}})) +
                        ControlXML("NoBack", "Slider", "200 20 40 120", "",
                                   Thumb(100) + background + Flags("SliderNoBackground") +
                                       RegistrationsXML({{"P", {"MouseVertical"}}})),
                    ParamsFor({"P"}), kPictures);
    rig.SetState("P", 250);
    // Reduces the decoded records to remarks in quotes and picture ids, in drawing order, and
    // drops the rest. The purpose is read with a default because not every record has that field.
    auto sequence = [&](const char* name) {
        std::string out;
        for (const auto& r : ControlsRig::Drawn(*rig.Control(name))) {
            if (r.value("purpose", "") == "#REM")
                out += "'" + r["text"].get<std::string>() + "' ";
            else if (r["id"] == "ePNG")
                out += std::to_string(r["resid"].get<int>()) + " ";
        }
        return out;
    };
    // Fill level 0.25 of a 120 high fill: the clip starts at 90.
    EXPECT_EQ(sequence("All"),
              "'bmpBKGVec.DrawCurrentImage' 401 'Draw VU at 0 - 90' 400 'Slider background' 200 100 'Shadow' 300 ");
    // The shadow remark appears even though no shadow picture is set, so only the picture after it
    // depends on the setting.
    EXPECT_EQ(sequence("Plain"), "100 'Shadow' ");
    EXPECT_EQ(sequence("NoBack"), "100 'Shadow' ");

    // The thumb and shadow sit at the thumb, in frame coordinates.
    for (const auto& r : ControlsRig::Drawn(*rig.Control("All"))) {
        if (r["id"] == "ePNG" && (r["resid"] == 100 || r["resid"] == 300)) {
            // At state 250 the centre is 30 + 0.75 * 100 = 105 and the thumb's top 95. Less the
            // control's top of 20, that is 75 in the frame.
            EXPECT_EQ(r["draw_rect"][1], 75) << r.dump();
        }
    }
}

// The background is erased only with the flag (or its alias) while no full
// redraw is pending, in a frame whose far corner is 0, 0.
TEST(Slider, ErasingItsBackground)
{
    const std::string body = Thumb(100) + RegistrationsXML({{"P", {"MouseVertical"}}});
    // Erase has its own background rectangle, Alias uses the other flag name without a rectangle,
    // and Keep has neither flag.
    const std::string controls =
        ControlXML("Erase", "Slider", "10 20 40 120", Rect("BackGroundPictRect", 12, 25, 30, 100),
                   body + Flags("EraseWithBackground")) +
        ControlXML("Alias", "Slider", "100 20 40 120", "", body + Flags("SliderCopyFromBackground")) +
        ControlXML("Keep", "Slider", "200 20 40 120", "", body);
    // Collects just the frame begins with their rectangles and the frame ends. An empty result
    // means that no frame was written at all.
    auto frames = [](ControlsRig& rig, const char* name) {
        tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
        writer.ActivateRemarks(true);
        rig.Control(name)->GetDrawInstructionsControlBackground(writer);
        std::string out;
        for (const auto& r : ControlsRig::Decode(writer))
            if (r["id"] == "BFRM")
                out += r["rect"].dump();
            else if (r["id"] == "EFRM")
                out += " EFRM";
        return out;
    };
    {
        ControlsRig rig(controls, ParamsFor({"P"}), kPictures, "<Flag_List><NoAlwaysDraw/></Flag_List>");
        // A new window starts with redraws pending, which would suppress the erasing. They are
        // settled first, and the assertion makes sure of it.
        rig.gui->SettleRedraws();
        ASSERT_FALSE(rig.gui->NeedToRedrawGUI());
        // The rectangle begins at 12, 25 in a control at 10, 20, so at 2, 5 in the frame. The size
        // -2, -5 leads back to the far corner 0, 0. Alias starts at the control's own corner,
        // which leaves four zeros.
        EXPECT_EQ(frames(rig, "Erase"), "[2,5,-2,-5] EFRM");
        EXPECT_EQ(frames(rig, "Alias"), "[0,0,0,0] EFRM");
        EXPECT_EQ(frames(rig, "Keep"), "");
    }
    // This rig is made without the NoAlwaysDraw flag, so a full redraw stays pending. The slider
    // with the erase flag then writes nothing.
    ControlsRig always(controls, ParamsFor({"P"}), kPictures);
    ASSERT_TRUE(always.gui->NeedToRedrawGUI());
    EXPECT_EQ(frames(always, "Erase"), "");
}

// A following text window takes the thumb rectangle, or the relative
// rectangle moved by the thumb's corner; the icon follows too.
TEST(Slider, TextAndIconFollowTheThumb)
{
    ControlsRig rig(
        ControlXML("T", "Slider", "10 20 40 120", "",
                   Thumb(100) + Flags("SliderTextFollowKnob SliderIconFollowKnob") +
                       RegistrationsXML({{"P", {"MouseVertical"}}})) +
            ControlXML("R", "Slider", "100 20 40 120", Rect("TextWindowRelativeToThumb", 25, -3, 30, 8),
                       Thumb(100) + Flags("SliderTextFollowKnob") + RegistrationsXML({{"P", {"MouseVertical"}}})),
        ParamsFor({"P"}), kPictures);
    // Both sliders listen to P, so one change moves both thumbs, and their text windows and icon
    // with them.
    rig.SetState("P", 1000);
    auto* t = rig.As<tl::CSlider_X>("T");
    auto* r = rig.As<tl::CSlider_X>("R");
    const tl::ZCStaticText* tw = t->GetParamDataVec()[0].GetValueWin();
    const tl::ZCStaticText* rw = r->GetParamDataVec()[0].GetValueWin();
    // Both windows are checked before they are used, as the lines below dereference them.
    ASSERT_NE(tw, nullptr);
    ASSERT_NE(rw, nullptr);
    EXPECT_EQ(tw->GetTextWinRect(), t->GetSelectionBitmapRect());
    EXPECT_EQ(tw->GetDrawableRect(), t->GetSelectionBitmapRect());
    EXPECT_EQ(t->GetParamDataVec()[0].GetImageRect(), t->GetSelectionBitmapRect());
    const tl::ZURect<short> thumb = r->GetSelectionBitmapRect();
    // The relative rectangle is left 25, top -3, width 30, height 8. Added to the thumb's corner
    // it ends at top - 3 + 8 = top + 5 and left + 25 + 30 = left + 55.
    EXPECT_EQ(rw->GetTextWinRect(), tl::ZURect<short>(thumb.top - 3, thumb.left + 25, thumb.top + 5, thumb.left + 55));
}

// The written element passes xmllint, python reads its settings, and a new
// slider reads it back to the same settings; an update clears both
// rectangles and reads again.
TEST(Slider, WrittenXMLReadsBack)
{
    // The relative text rectangle has width 0 on purpose: it has to be left out on writing, which
    // the list of tags below confirms. Slider Z has width 6 and is expected to write it.
    const std::string settings = "<Slit><ForeGroundImageList><ImageList><Image ResID=\"400\"/></ImageList>"
                                 "</ForeGroundImageList><SelectionImageList><ImageList><Selection>"
                                 "<Image Type=\"Disabled\" ResID=\"401\"/></Selection></ImageList>"
                                 "</SelectionImageList></Slit>" +
                                 Rect("ThumbMovementArea", 12, 30, 30, 100) +
                                 Rect("TextWindowRelativeToThumb", 1, 2, 0, 5) +
                                 "<Image Type=\"Shadow\" ResID=\"300\"/><ResetFromRect/>";
    ControlsRig rig(
        ControlXML("W", "Slider", "10 20 40 120", settings, Thumb(100) + RegistrationsXML({{"P", {"MouseVertical"}}})) +
            ControlXML("Z", "Slider", "100 20 40 120", Rect("TextWindowRelativeToThumb", 1, 2, 6, 5),
                       Thumb(100) + RegistrationsXML({{"P", {"MouseVertical"}}})),
        ParamsFor({"P"}), kPictures);
    auto* w = rig.As<tl::CSlider_X>("W");
    const std::string written = rig.WrittenXML(*w);
    const std::string dir = MakeTempDir("slider");
    WriteFile(dir + "/w.xml", written);
    EXPECT_EQ(RunProgram({"xmllint", "--noout", dir + "/w.xml"}).status, 0) << written;
    // Prints the Class children in written order and then single settings. The third value of the
    // second line asks for a background list in the slit, which is written although the
    // description gave none.
    const auto parsed = RunPython(R"(
import sys, xml.etree.ElementTree as ET
c = ET.parse(sys.argv[1]).getroot().find('Class')
print([e.tag for e in c])
print(c.find('Slit/ForeGroundImageList/ImageList/Image').get('ResID'),
      c.find('Slit/SelectionImageList/ImageList/Selection/Image[@Type="Disabled"]').get('ResID'),
      c.find('Slit/BackGroundImageList/ImageList') is not None)
a = c.find('ThumbMovementArea')
print(a.get('left'), a.get('top'), a.get('width'), a.get('height'))
print(c.find('Image').get('Type'), c.find('Image').get('ResID'))
)",
                                  {dir + "/w.xml"});
    ASSERT_EQ(parsed.status, 0) << parsed.out << written;
    EXPECT_EQ(parsed.out, "['Slit', 'ThumbMovementArea', 'ResetFromRect', 'Image']\n400 401 True\n12 30 30 100\n"
                          "Shadow 300\n");

    auto root = Parse(written);
    // Made directly on the rig's window instead of from its XML, so the test itself reads the
    // element, finishes the slider and later takes back its registrations.
    tl::CSlider_X back(rig.gui);
    back.ReadFromXMLWithAlg(root.get(), rig.alg.get(), true);
    back.FinishCreate();
    EXPECT_EQ(back.GetThumbMovementArea(), w->GetThumbMovementArea());
    // The description sets no background rectangle, so this compares the value that both sliders
    // derive on their own.
    EXPECT_EQ(back.GetBackGroundPictRect(), w->GetBackGroundPictRect());
    EXPECT_EQ(back.GetShadowImage().GetResID(), 300);
    EXPECT_TRUE(back.GetResetFromRect());
    EXPECT_EQ(back.GetFillForeGroundImages().GetCurrentImageResID(), 400);
    // The disabled picture is found at index 4 of the selection list. The pointer is checked first
    // because a list without that entry would give nothing to dereference.
    ASSERT_NE(back.GetFillSelectionImages().GetImagePtr(4), nullptr);
    EXPECT_EQ(back.GetFillSelectionImages().GetImagePtr(4)->GetResID(), 401);
    // Ends the registrations of the local slider before the test goes on using the rig it was
    // registered with.
    back.UnRegisterAll();

    // A positive width writes the relative rectangle; nothing else differs.
    const std::string z = rig.WrittenXML(*rig.Control("Z"));
    EXPECT_NE(z.find("<TextWindowRelativeToThumb"), std::string::npos) << z;
    EXPECT_EQ(z.find("<ThumbMovementArea"), std::string::npos) << z;
    EXPECT_EQ(z.find("<ResetFromRect"), std::string::npos) << z;

    // The element carries no settings, so the old movement area has to be cleared and falls back
    // to the control's rectangle instead of surviving the update.
    auto update = Parse("<cCONTROLLER><Class Type=\"Slider\"/></cCONTROLLER>");
    w->UpdateFromXMLWithAlg(update.get(), nullptr);
    EXPECT_EQ(w->GetThumbMovementArea(), w->GetDrawableRect());
}

// Hit tests: with "ResetFromRect" and Alt the alpha picture decides at the
// thumb's middle row; a rubber band must meet the thumb itself. Moving the
// slider carries its rectangles and thumb along; a touch converts pixels by
// the states per pixel, upward raising the state.
TEST(Slider, HitTestsMoveAndTouchDelta)
{
    // Picture 110 is as large as the control, and its left 20 columns are transparent, so the hit
    // test result depends on the column.
    const std::vector<PNGFixture> pictures = {{100, 20, 20}, {110, 40, 120, {9, 9, 9, 255}, {0, 0, 20, 120}}};
    const std::string alpha = "<ImageList><Image Type=\"AlphaSelection\" ResID=\"110\"/></ImageList>";
    ControlsRig rig(
        ControlXML("A", "Slider", "10 20 40 120", "<ResetFromRect/>",
                   Thumb(100) + alpha + RegistrationsXML({{"P", {"MouseVertical"}}})) +
            ControlXML("B", "Slider", "100 20 40 120", "", Thumb(100) + RegistrationsXML({{"P", {"MouseVertical"}}})),
        ParamsFor({"P"}), pictures);
    rig.SetState("P", 500);
    auto* a = rig.As<tl::CSlider_X>("A");
    auto* b = rig.As<tl::CSlider_X>("B");
    ASSERT_EQ(a->GetSelectionBitmapRect(), tl::ZURect<short>(70, 10, 90, 30));
    PVM alt = ControlsRig::MouseEvent(0, 0, {tl::eModifierAlt});
    // Columns 0..19 of the alpha picture are transparent, the thumb is at 10..30.
    EXPECT_FALSE(a->IsPointInside({25, 40}, &alt));
    // Column 35 - 10 = 25 of the picture is opaque, so the point counts as inside although it lies
    // beside the thumb.
    EXPECT_TRUE(a->IsPointInside({35, 40}, &alt));
    EXPECT_FALSE(a->IsPointInside({35, 150}, &alt)) << "outside the control";

    // The band covers rows 20 to 60, while the thumb at state 500 covers 70 to 90. The second band
    // starts at 85 and overlaps it.
    EXPECT_FALSE(b->DoYouIntersectSelf(tl::ZURect<short>(20, 100, 60, 140), nullptr)) << "the control, not the thumb";
    EXPECT_TRUE(b->DoYouIntersectSelf(tl::ZURect<short>(85, 100, 95, 140), nullptr));

    // Across, 1000 / (40 - 20) is 50 states per pixel; down, 1000 / (120 - 20) is 10. Two pixels
    // to the right and four upward give 100 and 40.
    EXPECT_EQ(b->GetTouchDelta({3, 10}, {1, 14}), tl::ZCPoint2D<double>(2 * 1000.0 / 20, 4 * 10.0));
    // The corner goes from 100, 20 to 150, 30, a shift of 50 across and 10 down. The thumb follows
    // from top 70, left 100 to top 80, left 150 without a new state being set.
    b->Move(150, 30);
    EXPECT_EQ(b->GetDrawableRect(), tl::ZURect<short>(30, 150, 150, 190));
    EXPECT_EQ(b->GetThumbMovementArea(), tl::ZURect<short>(30, 150, 150, 190));
    EXPECT_EQ(b->GetSelectionBitmapRect(), tl::ZURect<short>(80, 150, 100, 170));
}
