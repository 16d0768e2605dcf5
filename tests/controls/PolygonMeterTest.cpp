/*
 * Draws polygon meters at chosen parameter states and checks which part of each colour zone is
 * lit. Controls are built from XML in a ControlsRig, a state is set, and the recorded drawing is
 * reduced to text that can be compared with a Python model or with worked numbers. One test
 * renders the drawing to pixels instead, and the last sends the settings through XML and back. A
 * state must be set before the drawing is taken, because the lit part follows the parameter's
 * level. Rectangles in the text are relative to the meter's own frame, not to its place in the
 * GUI.
 */
#include "controls/ZCPolygonMeter.h"

#include "support/ControlBaseRig.h"
#include "support/ControlsRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace tl = TOLVA_NAMESPACE;
using namespace tolva_test;

namespace {

// Red, green and blue belong to the first, second and third zone, counted from the low end of the
// level, so a colour in the results identifies its zone.
const std::string kColors = "<MeterColor1 red=\"255\" green=\"0\" blue=\"0\"/><MeterColor2 red=\"0\" green=\"255\" "
                            "blue=\"0\"/><MeterColor3 red=\"0\" green=\"0\" blue=\"255\"/>";
const std::string kBackground = "<BackgroundColor red=\"10\" green=\"20\" blue=\"30\"/>";

// The rectangle is x, y, width and height. A null parameter leaves the registration out, which
// gives a meter with no level to show; otherwise the registration follows any body text, such as a
// direction.
std::string Meter(const std::string& name, const std::string& rect, const std::string& settings,
                  const std::string& body = "", const char* param = "M")
{
    return ControlXML(name, "PolygonVU", rect, settings,
                      body + (param != nullptr ? RegistrationsXML({{param, {"DisplayOnly"}}}) : ""));
}

// Each solid rectangle of a drawing as "r,g,b top left bottom right".
std::string SolidRects(const nlohmann::json& records)
{
    std::string out;
    // Kept across records, because the corners arrive in a "pnt2" record and the "dVIN" record
    // that draws them comes later. The values alternate x and y, so eight of them make four
    // corners.
    std::vector<int> points;
    for (const auto& r : records) {
        if (r.value("purpose", "") == "pnt2")
            points = r["values"].get<std::vector<int>>();
        // Shapes with another number of corners are passed over.
        if (r["id"] == "dVIN" && points.size() == 8) {
            // Taking the extremes makes the result independent of the corner the polygon starts at
            // and of its winding.
            const int left = std::min({points[0], points[2], points[4], points[6]});
            const int right = std::max({points[0], points[2], points[4], points[6]});
            const int top = std::min({points[1], points[3], points[5], points[7]});
            const int bottom = std::max({points[1], points[3], points[5], points[7]});
            out += std::to_string(r["color"][0].get<int>()) + "," + std::to_string(r["color"][1].get<int>()) + "," +
                   std::to_string(r["color"][2].get<int>()) + " " + std::to_string(top) + " " + std::to_string(left) +
                   " " + std::to_string(bottom) + " " + std::to_string(right) + "; ";
        }
    }
    return out;
}

} // namespace

// Zones and lit parts of both directions over levels against python's
// reading of the rules, with the worked example's numbers among them.
TEST(PolygonMeter, ZonesTableMatchesPython)
{
    // On this parameter 60 and 90 become levels 0.6 and 0.9, the fractions the Python table uses
    // for V and H.
    const std::string switches = "<ColorSwitchValues>60 90</ColorSwitchValues>";
    // V and Tall give no direction and fill upwards; H and Odd fill to the right, "omni" being
    // treated like horizontal. The uneven sizes and switch values of Odd and Tall make the
    // boundaries depend on rounding.
    ControlsRig rig(Meter("V", "10 10 20 100", kColors + switches + kBackground) +
                        Meter("H", "50 10 200 16", kColors + switches, "<Direction>horizontal</Direction>") +
                        Meter("Odd", "50 50 77 13", kColors + "<ColorSwitchValues>33.3 71.7</ColorSwitchValues>",
                              "<Direction>omni</Direction>") +
                        Meter("Tall", "300 10 9 141", kColors + "<ColorSwitchValues>12.5 87.5</ColorSwitchValues>"),
                    ParameterXML("M"));
    std::string seen;
    // State 1 rounds to no lit pixel on these sizes. State 601 is just past the first switch, yet
    // on V and H it rounds back to the boundary, so their second zone stays dark.
    for (double state : {0.0, 1.0, 250.0, 400.0, 601.0, 750.0, 900.0, 1000.0}) {
        rig.SetState("M", state);
        for (const char* name : {"V", "H", "Odd", "Tall"})
            seen += std::to_string(int(state)) + " " + name + ": " +
                    SolidRects(ControlsRig::Drawn(*rig.Control(name))) + "\n";
    }
    // Works out the same text independently: round the zone edges, round the lit extent, then
    // intersect the two and drop empty parts. For Tall, 141 high, 0.875 * 141 = 123.375 gives 123
    // and 0.125 * 141 = 17.625 gives 18, so the zones are 123..141, 18..123 and 0..18.
    const auto expected = RunPython(R"(
import math
def r(x):
    return math.trunc(x + 0.5)
def meet(a, b):
    t, l, bo, ri = max(a[0], b[0]), max(a[1], b[1]), min(a[2], b[2]), min(a[3], b[3])
    return (t, l, bo, ri) if l < ri and t < bo else None
colors = ['255,0,0', '0,255,0', '0,0,255']
meters = [('V', 20, 100, True, 0.6, 0.9, True), ('H', 200, 16, False, 0.6, 0.9, False),
          ('Odd', 77, 13, False, 0.333, 0.717, False), ('Tall', 9, 141, True, 0.125, 0.875, False)]
for state in (0, 1, 250, 400, 601, 750, 900, 1000):
    level = state * 0.001
    for name, w, h, vertical, s1, s2, back in meters:
        if vertical:
            zones = [(r(h * (1 - s1)), 0, h, w), (r((1 - s2) * h), 0, r(h * (1 - s1)), w), (0, 0, r((1 - s2) * h), w)]
            lit = (r((1 - level) * zones[0][2]), 0, zones[0][2], zones[2][3])
        else:
            zones = [(0, 0, h, r(w * s1)), (0, r(w * s1), h, r(w * s2)), (0, r(w * s2), h, w)]
            lit = (0, 0, zones[2][2], r(zones[2][3] * level))
        out = '10,20,30 0 0 %d %d; ' % (h, w) if back else ''
        if level != 0:
            for zone, color in zip(zones, colors):
                part = meet(zone, lit)
                if part:
                    out += '%s %d %d %d %d; ' % ((color,) + part)
        print('%d %s: %s' % (state, name, out))
)");
    // Checked first so that a failing script shows its own output rather than a long text
    // mismatch.
    ASSERT_EQ(expected.status, 0) << expected.out;
    EXPECT_EQ(seen, expected.out);

    // The worked examples: h 100, level 0.75 lights 40..100 and 25..40;
    // w 200, level 1 gives 0..120, 120..180 and 180..200.
    rig.SetState("M", 750);
    EXPECT_EQ(SolidRects(ControlsRig::Drawn(*rig.Control("V"))),
              "10,20,30 0 0 100 20; 255,0,0 40 0 100 20; 0,255,0 25 0 40 20; ");
    rig.SetState("M", 1000);
    EXPECT_EQ(SolidRects(ControlsRig::Drawn(*rig.Control("H"))),
              "255,0,0 0 0 16 120; 0,255,0 0 120 16 180; 0,0,255 0 180 16 200; ");
    // The answer is false even for a rectangle that covers the whole meter.
    EXPECT_FALSE(static_cast<const tl::ZCPolygonMeter&>(*rig.As<tl::ZCPolygonMeter>("V"))
                     .DoYouIntersectSelf(tl::ZURect<short>(0, 0, 300, 400), nullptr));
}

// The SVG back end's drawing rendered by rsvg-convert: PIL finds each
// zone's colour in its lit rows and the background where it is unlit.
TEST(PolygonMeter, RenderedZoneColours)
{
    ControlsRig rig(Meter("V", "10 10 20 100", kColors + "<ColorSwitchValues>60 90</ColorSwitchValues>" + kBackground),
                    ParameterXML("M"));
    rig.SetState("M", 750);
    tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
    ControlsRig::DrawInto(writer, *rig.Control("V"));
    // Frame rows 99, 41 and 60 (zone 1), 26 and 39 (zone 2), 20 (zone 2
    // unlit) and 5 (zone 3) at column 10.
    const auto px = ControlsRig::RenderedPixels(
        writer, 400, 300, {{20, 109}, {20, 51}, {20, 70}, {20, 36}, {20, 49}, {20, 30}, {20, 15}, {5, 50}});
    // The meter sits at 10, 10, so frame column 10 and row 99 are sampled at 20, 109. The last
    // point, 5, 50, lies left of the meter and must stay fully transparent.
    const std::array<int, 4> red{255, 0, 0, 255}, green{0, 255, 0, 255}, back{10, 20, 30, 255};
    const std::vector<std::array<int, 4>> want = {red, red, red, green, green, back, back, {0, 0, 0, 0}};
    EXPECT_EQ(px, want);
}

// Without a registration the meter draws its background only and writes its
// switch values as read; a missing switch value counts as 1, so the zones
// past it stay empty.
TEST(PolygonMeter, NoRegistrationAndMissingSwitchValues)
{
    ControlsRig rig(Meter("None", "10 10 20 100",
                          kColors + "<ColorSwitchValues>60 90</ColorSwitchValues>" + kBackground, "", nullptr) +
                        Meter("One", "50 10 20 100", kColors + "<ColorSwitchValues>60</ColorSwitchValues>") +
                        Meter("Zero", "90 10 20 100", kColors, "<Direction>horizontal</Direction>"),
                    ParameterXML("M"));
    // Full level, so a zone that stays dark is empty because of its switch values and not for want
    // of signal.
    rig.SetState("M", 1000);
    auto* none = rig.As<tl::ZCPolygonMeter>("None");
    // With no parameter attached the update has no level to fetch, and the drawing must still be
    // the background alone.
    none->UpdatePointer(0);
    EXPECT_EQ(SolidRects(ControlsRig::Drawn(*none)), "10,20,30 0 0 100 20; ");
    const std::string written = rig.WrittenXML(*none);
    EXPECT_NE(written.find("<ColorSwitchValues>60 90</ColorSwitchValues>"), std::string::npos) << written;

    // The missing second value acts as 1, so zone 2 reaches the top, rows 0 to 40, and nothing is
    // left for zone 3.
    EXPECT_EQ(SolidRects(ControlsRig::Drawn(*rig.Control("One"))), "255,0,0 40 0 100 20; 0,255,0 0 0 40 20; ");
    EXPECT_TRUE(rig.As<tl::ZCPolygonMeter>("One")->GetZoneRect(2).IsEmpty());
    // With both values missing the first boundary is at 1 as well, and red fills the whole width.
    EXPECT_EQ(SolidRects(ControlsRig::Drawn(*rig.Control("Zero"))), "255,0,0 0 0 100 20; ");
}

// Written: the three meter colours, the background colour only when the
// background is on (reading it turns it on) and the switch values in
// real-world units again; xmllint and python read it, and a new meter reads
// the same settings; a second finish keeps the zones.
TEST(PolygonMeter, WrittenXMLReadsBack)
{
    // Over -60 to 0, -12 becomes (-12 + 60) / 60 = 0.8 and -3 becomes 0.95. Two values bound the
    // three zones; the third, 5, lies outside the range and has to survive the round trip all the
    // same.
    ControlsRig rig(Meter("V", "10 10 20 100", kColors + "<ColorSwitchValues>-12 -3 5</ColorSwitchValues>"),
                    ParameterXML("M", -60, 0, 0.1));
    auto* meter = rig.As<tl::ZCPolygonMeter>("V");
    EXPECT_NEAR(meter->GetSwitchValues()[0], 0.8, 1e-9);
    EXPECT_NEAR(meter->GetSwitchValues()[1], 0.95, 1e-9);
    const tl::ZURect<short> zone = meter->GetZoneRect(0);
    // Converting again would turn 0.8 into (0.8 + 60) / 60, about 1.01, and move the first zone's
    // edge.
    meter->FinishCreate();
    EXPECT_EQ(meter->GetZoneRect(0), zone) << "switch values become states once";

    const std::string dir = MakeTempDir("polygon");
    WriteFile(dir + "/m.xml", rig.WrittenXML(*meter));
    EXPECT_EQ(RunProgram({"xmllint", "--noout", dir + "/m.xml"}).status, 0);
    // Prints the tags in written order and then their contents; %g hides the small floating-point
    // error left by converting to levels and back.
    const auto read = RunPython(R"(
import sys, xml.etree.ElementTree as ET
c = ET.parse(sys.argv[1]).getroot().find('Class')
print([e.tag for e in c])
for e in c:
    if e.tag == 'ColorSwitchValues':
        print(' '.join('%g' % float(v) for v in e.text.split()))
    else:
        print(e.get('red'), e.get('green'), e.get('blue'), e.get('alpha'))
)",
                                {dir + "/m.xml"});
    // No BackgroundColor tag appears, since this meter never read one. The alpha of 255 is written
    // out although the input colours gave none.
    EXPECT_EQ(read.out, "['MeterColor1', 'MeterColor2', 'MeterColor3', 'ColorSwitchValues']\n"
                        "255 0 0 255\n0 255 0 255\n0 0 255 255\n-12 -3 5\n");

    auto root = Parse(ReadFile(dir + "/m.xml"));
    tl::ZCPolygonMeter back(rig.gui);
    back.ReadFromXMLWithAlg(root.get(), rig.alg.get(), true);
    // The index counts from 0, so 1 is MeterColor2.
    EXPECT_EQ(back.GetMeterColor(1), (tl::ZCRGBAColor{0, 255, 0, 255}));
    EXPECT_FALSE(back.GetDrawBackground()) << "a meter without background comes back without one";
    ASSERT_EQ(back.GetSwitchValues().size(), 3u);
    // Before FinishCreate the values are still in the parameter's own units; the call below
    // converts them, and only then can the zones be compared.
    EXPECT_NEAR(back.GetSwitchValues()[0], -12, 1e-9);
    EXPECT_NEAR(back.GetSwitchValues()[1], -3, 1e-9);
    back.FinishCreate();
    EXPECT_EQ(back.GetZoneRect(0), zone);
}
