/*
 * Builds knobs from XML text on a rig with its own parameters, then feeds them clicks and states
 * and compares what comes out: states sent, images chosen, drawing instructions and written XML. A
 * test makes the knob through the rig, calls FinishCreate, sets a parameter state with SetState
 * and lets UpdatePointer carry it into the knob. Click works the other way, from a mouse position
 * to the states the parameter receives. Expected values are either worked out by hand or computed
 * by a Python script whose printed text has to match character for character. States run from 0 to
 * 1000 over the range of the continuous parameter.
 */
#include "controls/CRotationKnob.h"

#include "files/RMResourceManager.h"
#include "graph/ZCGraphData.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "support/GUIControlRig.h"
#include "support/ResourceFixtures.h"
#include "xml/CXMLElement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
using namespace tolva_test;
using P = tl::ZCPoint2D<short>;
using Knob = tl::CRotationKnob;

namespace {

// Puts the pieces in the order Class settings, ControlRect, extra elements, ParameterList. The
// rectangle is given as "left top width height", so "10 20 50 50" ends at right 60 and bottom 70.
std::string KnobXML(const std::string& settings, const std::string& rect, const std::string& params,
                    const std::string& extra = "", const std::string& cls = "RotationKnob")
{
    // Splitting on blanks keeps the numbers as text, so they go into the attributes unchanged.
    // With fewer than four numbers the remaining attributes would be empty strings.
    std::istringstream in(rect);
    std::string l, t, w, h;
    in >> l >> t >> w >> h;
    return "<cCONTROLLER Name=\"K\"><Class Type=\"" + cls + "\">" + settings + "</Class><ControlRect left=\"" + l +
           "\" top=\"" + t + "\" width=\"" + w + "\" height=\"" + h + "\"/>" + extra + "<ParameterList>" + params +
           "</ParameterList></cCONTROLLER>";
}

// Coordinates are narrowed to short, the type of the point class, so positions have to stay in
// that range; the largest knob here is 2000 pixels wide.
tl::PluginViewManager::ZCEventData ClickAt(int x, int y)
{
    tl::PluginViewManager::ZCEventData e;
    e.SetMouseLocation(P(short(x), short(y)));
    e.SetMouseClickCount(tl::PluginViewManager::eClickSingle);
    return e;
}

// The states a click sends to the parameter, which is at state 1 before
// (a request of the state it has sends nothing).
std::vector<double> Click(GUIControlRig& rig, tl::ZCGUIControl& knob, uint32_t id, int x, int y,
                          tl::ZURect<double>* limits = nullptr)
{
    // Starting from state 1 makes a jump to 0 or 1000 visible as a change. Calling Updates here
    // throws away what setting the state has recorded, so the return value holds the click's own
    // requests.
    rig.SetState(id, 1);
    rig.Updates(id);
    auto e = ClickAt(x, y);
    bool handled = true;
    knob.MouseDown(e, limits, handled);
    return rig.Updates(id);
}

std::string Lines(std::initializer_list<std::string> lines)
{
    std::string out;
    for (const std::string& l : lines)
        out += l + "\n";
    return out;
}

// Yields one line per drawing instruction: its id followed by the requested fields, in drawing
// order. Tests compare this text as a whole, so an additional or swapped instruction fails as well
// as a wrong value.
std::string Drawn(tl::ZCGUIControl& control, const std::string& fields)
{
    tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
    control.GetDrawInstructions(writer);
    std::string text = DecodedLines(writer, "id", fields);
    // Instructions without some of the fields end in blanks. Erasing one blank can put another in
    // front of the line end, so the search runs again until none is left.
    for (size_t at; (at = text.find(" \n")) != std::string::npos;)
        text.erase(at, 1);
    return text;
}

// "PNG_" resources drawn by PIL in a bundle container: each an id, a size
// and python drawing on `d` (ImageDraw of a transparent RGBA image).
class PilImages {
public:
    struct Picture {
        short id;
        int width, height;
        std::string draw;
    };
    // Works in two passes: all pictures are first drawn to PNG files by one Python run each, then
    // read back as bytes and added to a freshly opened container under their ids.
    explicit PilImages(const std::vector<Picture>& pictures)
    {
        const std::string folder = MakeTempDir("pil");
        for (const Picture& p : pictures) {
            const auto made = RunPython(R"(
import sys
from PIL import Image, ImageDraw
image = Image.new('RGBA', (int(sys.argv[2]), int(sys.argv[3])), (0, 0, 0, 0))
d = ImageDraw.Draw(image)
exec(sys.argv[4])
image.save(sys.argv[1])
)",
                                        {folder + "/" + std::to_string(p.id) + ".png", std::to_string(p.width),
                                         std::to_string(p.height), p.draw});
            // A constructor cannot use the ASSERT macros, which return from the function, so a
            // failed step is only recorded and the work goes on.
            EXPECT_EQ(made.status, 0) << made.out;
        }
        EXPECT_EQ(tl::eNoErr,
                  tl::RM::OpenResContainer(tl::FM::ZCStPath(MakeBundleFixture("Plug", "plain").c_str()), 2, container));
        for (const Picture& p : pictures) {
            const std::string bytes = ReadFile(folder + "/" + std::to_string(p.id) + ".png");
            tl::ZTPtr data = tl::Utils::NewZTPtr(static_cast<uint32_t>(bytes.size()));
            std::memcpy(data, bytes.data(), bytes.size());
            tl::ZTResourceType* r = nullptr;
            EXPECT_EQ(tl::eNoErr, tl::RM::AddResource(container, "PNG_", p.id, data, unsigned(bytes.size()), r));
        }
    }
    // The container stays open as long as this object lives. Declare it before the rig that uses
    // the container, so that the rig and its controls are destroyed first.
    ~PilImages()
    {
        if (container != nullptr)
            tl::RM::CloseResContainer(container);
    }
    // A copy would hold the same container pointer and close it a second time in its destructor.
    PilImages(const PilImages&) = delete;
    PilImages& operator=(const PilImages&) = delete;

    // Stays null when opening fails without setting it, which the destructor checks. A test hands
    // this pointer to the rig but does not take over its ownership.
    tl::ZTResContainerType* container = nullptr;
};

} // namespace

// A grid of clicks on a 100 x 100 knob over the default range sends python's
// atan2(dx, -dy) + pi as a fraction of the turn: above 500, left 250,
// exactly below 1000, just left of below near 0.
TEST(RotationKnob, ClickAnglesMatchPython)
{
    GUIControlRig rig;
    auto knob = rig.Make<Knob>(KnobXML("", "0 0 100 100", ParamXML("Cont", {"MouseDown"})));
    knob->FinishCreate();
    // Without a KnobCenter setting the centre is the middle of the rectangle. The angles below are
    // measured from it, so it is checked first.
    EXPECT_EQ(knob->GetKnobCenter(), P(50, 50));
    // With dx = 0 and dy = -40, atan2(0, 40) + pi is pi, half of the turn, hence 500. To the left,
    // atan2(-40, 0) + pi is pi / 2, hence 250.
    EXPECT_NEAR(Click(rig, *knob, kCont, 50, 10).at(0), 500, 1e-9);
    EXPECT_NEAR(Click(rig, *knob, kCont, 10, 50).at(0), 250, 1e-9);
    EXPECT_NEAR(Click(rig, *knob, kCont, 50, 90).at(0), 1000, 1e-9);
    // One pixel left of straight below is about 0.0204 radians into the turn, or 3.2 states.
    // Together with the 1000 exactly below, this pins the place where the angle wraps.
    EXPECT_LT(Click(rig, *knob, kCont, 49, 99).at(0), 4.0);

    std::string ours;
    char text[32];
    // The grid has 13 rows and 11 columns, and neither x nor y hits 50. So no click falls on the
    // centre, where the angle is undefined, or on the vertical axis, where it jumps from 0 to
    // 1000.
    for (int y = 3; y < 100; y += 8)
        for (int x = 1; x < 100; x += 9) {
            const auto sent = Click(rig, *knob, kCont, x, y);
            // The value -1 stands for a click that sent nothing. The script clamps its numbers to
            // 0..1000, so such a line can never match by chance.
            std::snprintf(text, sizeof text, "%.4f\n", sent.empty() ? -1.0 : sent[0]);
            ours += text;
        }
    const auto expected = RunPython(R"(
import math
for y in range(3, 100, 8):
    for x in range(1, 100, 9):
        angle = math.atan2(x - 50, -(y - 50)) + math.pi
        print('%.4f' % min(1000.0, max(0.0, angle * 1000 / (2 * math.pi))))
)");
    ASSERT_EQ(expected.status, 0) << expected.out;
    EXPECT_EQ(ours, expected.out);
}

// Ranges, directions and scale marks, each a click at a degree measured from
// straight down, clockwise (the knob's own angle).
TEST(RotationKnob, RangesAndScaleMarks)
{
    // A case holds the content of the Class element, the clicked angle in degrees and the state
    // expected from it. The angle is written as a fraction of 360 where the raw state matters:
    // 0.437 * 360 is state 437 before any mark is applied.
    struct Case {
        const char* what;
        std::string settings;
        double degrees;
        double expected;
    };
    // Outside the range the nearer end wins: for 90..300, an angle of 45 is 45 from the start and
    // 105 from the end, so 0; an angle of 10 is 80 from the start and 70 from the end, so 1000.
    // For 300..420 the angle 0 counts as 360, giving 60 / 120 = 500. Marks are real-world values
    // of 0..100: state 330 is 33, the nearest multiple of 20 is 40, so 400. Near a turn, 359 is 6
    // degrees from the mark at 5, which carries the value 10, state 100.
    const Case cases[] = {
        {"default range, the top", "", 180, 500},
        {"below a 90..300 range, near its start", "<AngleRange minAngle=\"90\" maxAngle=\"300\"/>", 45, 0},
        {"below a 90..300 range, near its end", "<AngleRange minAngle=\"90\" maxAngle=\"300\"/>", 10, 1000},
        {"300 and 60 become 300..420: past the bottom", "<AngleRange minAngle=\"300\" maxAngle=\"60\"/>", 0, 500},
        {"300..420 at 330", "<AngleRange minAngle=\"300\" maxAngle=\"60\"/>", 330, 250},
        {"300..420: the left side snaps to the end", "<AngleRange minAngle=\"300\" maxAngle=\"60\"/>", 90, 1000},
        {"a minimum of 400 is ignored", "<AngleRange minAngle=\"400\"/>", 180, 500},
        {"counter-clockwise", "<AngleRange direction=\"CCW\"/>", 90, 750},
        {"statesSteps 100 turns 437 into 400", "<ScaleMarksScaling scaleType=\"statesSteps\">100</ScaleMarksScaling>",
         0.437 * 360, 400},
        {"statesSteps 0 leaves the state", "<ScaleMarksScaling scaleType=\"statesSteps\">0</ScaleMarksScaling>", 180,
         500},
        {"realWorldSteps 20 of 0..100", "<ScaleMarksScaling scaleType=\"realWorldSteps\">20</ScaleMarksScaling>",
         0.33 * 360, 400},
        {"predefined marks: the nearest", "<ScaleMarksScaling scaleType=\"predefined\">0 50 90</ScaleMarksScaling>",
         0.3 * 360, 500},
        {"predefined marks: past the last one",
         "<ScaleMarksScaling scaleType=\"predefined\">0 10 20</ScaleMarksScaling>", 0.9 * 360, 200},
        {"predefined without marks sends the state", "<ScaleMarksScaling scaleType=\"predefined\"/>", 180, 500},
        {"angle marks",
         "<ScaleMarksScaling scaleType=\"arbitraryAngles\"><Angle>0 90 -180 630</Angle>"
         "<RealWorld>0 25 50 75</RealWorld></ScaleMarksScaling>",
         100, 250},
        {"angle marks near a turn",
         "<ScaleMarksScaling scaleType=\"arbitraryAngles\"><Angle>5 90 180</Angle>"
         "<RealWorld>10 25 50</RealWorld></ScaleMarksScaling>",
         359, 100},
        {"angle marks without values send the state",
         "<ScaleMarksScaling scaleType=\"arbitraryAngles\"><Angle>0 90</Angle></ScaleMarksScaling>", 180, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new rig for each case keeps the parameter state and recorded updates of one case away
        // from the next.
        GUIControlRig rig;
        auto knob = rig.Make<Knob>(KnobXML(c.settings, "0 0 2000 2000", ParamXML("Cont", {"MouseDown"})));
        knob->FinishCreate();
        // The point at that angle, far out so that the pixel grid hardly moves it.
        const double phi = c.degrees * M_PI / 180.0 - M_PI;
        // Reverses the knob's own angle formula. For 90 degrees phi is -pi / 2, which gives x =
        // 1000 - 900 = 100 and y = 1000, the left side.
        const int x = 1000 + int(std::lround(900 * std::sin(phi)));
        const int y = 1000 + int(std::lround(-900 * std::cos(phi)));
        const auto sent = Click(rig, *knob, kCont, x, y);
        // Exactly one request is required, so index 0 below is valid and a knob that sends both
        // the raw and the snapped state fails.
        ASSERT_EQ(sent.size(), 1u);
        // Rounding moves the point by at most 0.71 pixel at radius 900, about 0.0008 radians. That
        // is 0.13 of a state over a full turn and 0.38 over the 120 degree range, within the
        // tolerance of 1.
        EXPECT_NEAR(sent[0], c.expected, 1.0);
    }
    // Both limits lie outside the accepted degrees, so the default full turn remains. The getters
    // return radians, and the range can be read without FinishCreate or any registration.
    GUIControlRig rig;
    auto knob = rig.Make<Knob>(KnobXML("<AngleRange minAngle=\"400\" maxAngle=\"-5\"/>", "0 0 10 10", ""));
    EXPECT_EQ(knob->GetMinAngle(), 0.0);
    EXPECT_EQ(knob->GetMaxAngle(), 2 * M_PI);
}

// Without a "MouseDown" hit (or a mask pixel hit) a click only widens the drag
// limits; a one-state parameter gives value 0 and span 1000 instead of
// dividing by zero; a wrapping parameter widens nothing.
TEST(RotationKnob, LimitsAndOneStateParameters)
{
    GUIControlRig rig;
    // Reduces the parameter to a single state before the knob is made. The check after it guards
    // the purpose of the test, since with more states no division by zero could arise.
    rig.alg.m_Params[kNoStates].SetScaleToggle(1);
    ASSERT_EQ(rig.alg.GetParamNumStates(kNoStates), 1);
    // Registration order matters: the first entry is the lead parameter, which decides the
    // discrete step flag checked at the end.
    auto knob =
        rig.Make<Knob>(KnobXML("", "0 0 100 100",
                               ParamXML("NoStates", {"MouseVertical"}) + ParamXML("Three", {"MouseHorizontal"}) +
                                   ParamXML("Cyclic", {"MouseVertical"}) + ParamXML("NoStates", {"MouseDown"})));
    knob->FinishCreate();
    // The order is top, left, bottom, right. Vertical values widen top and bottom, horizontal ones
    // left and right. Starting at 100 on all sides, value 0 lowers the top to 0 and value 1000
    // raises the right side to 1000, while left and bottom keep 100.
    tl::ZURect<double> limits(100, 100, 100, 100);
    rig.SetState(kThree, 2);
    // The jump on the one-state parameter requests the state it has.
    EXPECT_EQ(Click(rig, *knob, kNoStates, 50, 10, &limits), (std::vector<double>{}));
    EXPECT_EQ(limits, (tl::ZURect<double>(0, 100, 100, 1000))) << "one state: value 0; Three: 2 of 0..2 = 1000";
    EXPECT_TRUE((knob->GetKnobFlags() & Knob::eKnobDiscreteStep) != 0) << "the lead parameter is discrete";
}

// The sequence image follows the lead state, the sub-sequence comes from the
// first 16-bit value of the parameter's graph data; mouse-up points move the
// cursor when the image changed; a mouse-up without a sequence does not
// divide by zero.
TEST(RotationKnob, SequencesAndMouseUpPoints)
{
    GUIControlRig rig;
    // The parameter receives a pointer to this local graph, so it has to stay alive while the knob
    // reads it. The x of the first point is the first 16-bit value, here 1, and selects
    // sub-sequence 1.
    tl::ZCGraphData<tl::ZCPoint2D<short>> graph(rig.container);
    graph.ResizeGraph(1);
    static_cast<tl::ZCPoint2D<short>*>(graph.GetGraphData())[0] = P(1, 0);
    rig.alg.m_Params[kCont].SetGraphDataObject(&graph);
    const std::string points = "<KnobCenterPointsForMouseUp><Point Index=\"0\" h=\"1\" v=\"2\"/>"
                               "<Point Index=\"1\" h=\"3\" v=\"4\"/><Point Index=\"2\" h=\"5\" v=\"6\"/>"
                               "<Point Index=\"3\" h=\"7\" v=\"8\"/></KnobCenterPointsForMouseUp>";
    auto knob = rig.Make<Knob>(KnobXML("<Image ResID=\"100\" SequenceSteps=\"8\" SubSequenceSteps=\"4\"/>" + points,
                                       "10 20 50 50", ParamXML("Cont", {"MouseVertical", "Graph"})));
    knob->FinishCreate();
    // Comparing the whole low group of flag bits also proves that no other flag of that group was
    // switched on by the description.
    EXPECT_EQ(knob->GetKnobFlags() & 0x1F, unsigned(Knob::eKnobSequence | Knob::eKnobMouseUpCenters));
    // Eight steps load eight consecutive resources starting at 100, so image 7 is resource 107.
    // With four images per sub-sequence they form two blocks, 0..3 and 4..7.
    ASSERT_EQ(knob->GetSequenceImages().GetImagesVectorSize(), 8u);
    EXPECT_EQ(knob->GetSequenceImages().GetImagePtr(7)->GetResID(), 107);
    struct Step {
        double state;
        unsigned image;
    } steps[] = {{0, 4}, {500, 6}, {1000, 7}};
    // Sub-sequence 1 starts at image 4. State 0 shows its first image, 500 the one at offset 2, so
    // 6, and 1000 stops at offset 3, so 7, instead of running past the block.
    for (const Step& s : steps) {
        rig.SetState(kCont, s.state);
        knob->UpdatePointer(0);
        EXPECT_EQ(knob->GetSubSequence(), 1);
        EXPECT_EQ(knob->GetCurrentImage(), s.image) << s.state;
    }
    EXPECT_NE(Drawn(*knob, "resid").find("ePNG 107"), std::string::npos);

    // Down at image 7 (3 of its block), up at image 4 (0): the first point.
    auto e = ClickAt(30, 30);
    // The drag limits may be null here. MouseDown remembers the image as an offset in its block, 7
    // - 4 = 3, to compare it on release.
    bool handled = true;
    knob->MouseDown(e, nullptr, handled);
    EXPECT_EQ(knob->GetImageAtMouseDown(), 3);
    rig.SetState(kCont, 0);
    knob->UpdatePointer(0);
    // The image has to be updated before the release, because MouseUp looks up the point of the
    // image shown then. Offset 0 has h = 1 and v = 2, and adding the control's corner 10, 20 gives
    // 11, 22.
    knob->MouseUp(e);
    EXPECT_EQ(knob->GetCursorPosOnRelease(), P(11, 22));

    // Points not numbered in order, or without a sequence to count them, are dropped.
    for (const std::string& settings :
         {std::string("<Image ResID=\"1\" SequenceSteps=\"2\"/><KnobCenterPointsForMouseUp><Point Index=\"1\"/>"
                      "<Point Index=\"0\"/></KnobCenterPointsForMouseUp>"),
          std::string("<KnobCenterPointsForMouseUp/>"),
          std::string("<Image ResID=\"1\" SequenceSteps=\"5000\"/><KnobCenterPointsForMouseUp/>")}) {
        SCOPED_TRACE(settings);
        auto other = rig.Make<Knob>(KnobXML(settings, "0 0 50 50", ParamXML("Cont", {"MouseDown"})));
        other->FinishCreate();
        // Of the three descriptions only the first contains "2" in quotes and keeps its sequence,
        // without the points. The other two end with neither flag.
        EXPECT_EQ(other->GetKnobFlags() & (Knob::eKnobMouseUpCenters | Knob::eKnobSequence),
                  settings.find("\"2\"") != std::string::npos ? unsigned(Knob::eKnobSequence) : 0u);
        Click(rig, *other, kCont, 25, 5);
        auto up = ClickAt(25, 5);
        other->MouseUp(up);
        rig.SetState(kCont, 300);
        other->UpdatePointer(0);
        // State 300 lies in the lower part of a two-image sequence, so image 0 is right for the
        // first description too, not only for those without a sequence.
        EXPECT_EQ(other->GetCurrentImage(), 0u) << "no sequence above 4096 images";
    }
}

// Drawing order: the ring, the clipped registration images, the selection
// below, the sequence image, the windows, the selection above.
TEST(RotationKnob, DrawingOrder)
{
    GUIControlRig rig;
    const std::string selection = "<ImageList><Selection><Image Type=\"Idle\" ResID=\"900\"/></Selection></ImageList>";
    auto above = rig.Make<Knob>(KnobXML("<Image ResID=\"100\" SequenceSteps=\"4\"/>", "0 0 50 50",
                                        ParamXML("Cont", {"MouseVertical"}), selection));
    above->FinishCreate();
    // Moves the image from 0 to the one for the rig's initial state, resource 102. The next knob
    // is drawn without this call and therefore shows resource 100.
    above->UpdatePointer(0);
    EXPECT_EQ(Drawn(*above, "resid"), Lines({"ePNG 102", "ePNG 900"}));

    auto below = rig.Make<Knob>(KnobXML("<Image ResID=\"100\" SequenceSteps=\"4\"/><Clipable/>", "0 0 50 50",
                                        ParamXML("Cont", {"MouseVertical"}), selection + "<Flags></Flags>"));
    // The flag is changed before FinishCreate. The selection picture 900 then comes before the
    // sequence image instead of after it.
    below->SetControlFlag("DrawSelectionAboveControl", false);
    below->FinishCreate();
    EXPECT_EQ(Drawn(*below, "resid"), Lines({"ePNG 900", "ePNG 100"}));

    auto ring = rig.Make<Knob>(
        KnobXML("<DrawFilledRing><Thickness>4</Thickness><StartDegree>0</StartDegree>"
                "<EndDegree>360</EndDegree><Color red=\"9\" green=\"0\" blue=\"0\" alpha=\"255\"/><ImageList>"
                "<Image Type=\"Rotating\" ResID=\"300\"/><Image Type=\"Gloss\" ResID=\"301\"/>"
                "</ImageList></DrawFilledRing>",
                "0 0 50 50", ParamXML("Cont", {"Graph"})));
    ring->FinishCreate();
    rig.SetState(kCont, 1000);
    ring->UpdatePointer(0);
    // Stops the test before the ring is dereferenced below if the description produced none.
    ASSERT_NE(ring->GetFilledRing(), nullptr);
    EXPECT_EQ(ring->GetFilledRing()->GetCurrentDegree(), 360);
    // Thickness 4 insets the frame by 2 on each side, so its size is 50 - 2 * 2 = 46. The rotating
    // picture is drawn inside the nested frames after the rotation, while the gloss picture
    // follows the last EFRM and so is not turned.
    EXPECT_EQ(Drawn(*ring, "method,color,count,rect,resid,flags"),
              Lines({"BFRM [2, 2, 46, 46]", "\r>>> 1440", "dVIN trln [9, 0, 0, 255] 0", "\r>>> 720",
                     "dVIN strp [9, 0, 0, 255] 0", "\r>>> 720", "dVIN strp [9, 0, 0, 255] 0", "BFRM [23, 23, 1, 1]",
                     "BFRM [0, 0, 0, 0]", "FTOR", "ePNG 300 1", "EFRM", "EFRM", "EFRM", "ePNG 301 0"}));
}

// The ring's points equal python's with B = thickness / scaleY * 0.5.
TEST(RotationKnob, RingTableMatchesPython)
{
    GUIControlRig rig;
    auto knob = rig.Make<Knob>(KnobXML("<DrawFilledRing><Thickness>6.5</Thickness><StartDegree>30</StartDegree>"
                                       "<EndDegree>400</EndDegree></DrawFilledRing>",
                                       "0 0 80 70", ParamXML("Cont", {"Graph"})));
    knob->FinishCreate();
    const Knob::FilledRingData* ring = knob->GetFilledRing();
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->GetEndDegree(), 360) << "the table ends at 360";
    std::string table;
    // The table runs from 0 to 360 inclusive, so 361 entries are read. It begins at degree 0 even
    // though the ring's start degree is 30.
    for (unsigned d = 0; d < 361; ++d) {
        const P in = ring->GetInnerPoint(d), out = ring->GetOuterPoint(d);
        table += std::to_string(in.x) + " " + std::to_string(in.y) + " " + std::to_string(out.x) + " " +
                 std::to_string(out.y) + "\n";
    }
    // Here h is 3, sy is 64 / 16384 and b is 6.5 * 256 / 2 = 832. At degree 0 the inner point is
    // (8192, 832) and the outer one (8192, -832). Values go through f32 to round as single
    // precision does, and trunc rounds negative outer coordinates toward zero like a C++ cast.
    const auto expected = RunPython(R"(
import math, struct
f32 = lambda x: struct.unpack('f', struct.pack('f', x))[0]
h = math.floor(6.5 * 0.5 + 0.5)
sy = f32((70 - 2 * h) / 16384)
b = f32(f32(6.5) / sy) * 0.5
for d in range(361):
    a = d * math.pi / 180
    print(math.trunc(8192 - (8192 - b) * math.sin(a)), math.trunc(8192 - (8192 - b) * math.cos(a)),
          math.trunc(8192 - (8192 + b) * math.sin(a)), math.trunc(8192 - (8192 + b) * math.cos(a)))
)");
    ASSERT_EQ(expected.status, 0) << expected.out;
    EXPECT_EQ(table, expected.out);
}

// Every written knob passes xmllint and python's xml.etree, and reads back
// into a knob that writes the same text: sequence, alpha images, mouse-up
// points (as numbered "Point" children), ring, range, centre, marks.
TEST(RotationKnob, WrittenDescriptionsReadBack)
{
    // Each text combines settings that do not get in each other's way. The second has a range
    // across the bottom, the third a ring and a picture that are switched off, so non-default
    // values have to survive the round trip.
    const std::string settings[] = {
        "<Image ResID=\"100\" SequenceSteps=\"6\" SubSequenceSteps=\"3\"/><Image Type=\"Alpha\" ResID=\"200\"/>"
        "<KnobCenterPointsForMouseUp><Point Index=\"0\" h=\"1\" v=\"2\"/><Point Index=\"1\" h=\"3\" v=\"4\"/>"
        "<Point Index=\"2\" h=\"5\" v=\"6\"/></KnobCenterPointsForMouseUp><DiscreteStep/><Clipable/>",
        "<AngleRange minAngle=\"300\" maxAngle=\"60\" direction=\"CCW\"/><KnobCenter h=\"7\" v=\"9\"/>"
        "<ScaleMarksScaling scaleType=\"statesSteps\">12.5</ScaleMarksScaling>",
        "<AngleRange minAngle=\"45\"/><ScaleMarksScaling scaleType=\"predefined\">1 2.5 7</ScaleMarksScaling>"
        "<DrawFilledRing Value=\"Off\"><Thickness>3.5</Thickness><StartDegree>10</StartDegree>"
        "<EndDegree>300</EndDegree><Color red=\"1\" green=\"2\" blue=\"3\" alpha=\"4\"/><ImageList>"
        "<Image Type=\"Gloss\" ResID=\"5\"/><Image Type=\"Rotating\" Value=\"Off\" ResID=\"6\"/></ImageList>"
        "</DrawFilledRing>",
    };
    // A new element for each call keeps the text of one knob from being appended to that of
    // another.
    auto write = [](tl::ZCGUIControl& control, tl::cALGORITHM* alg) {
        tl::XML::CXMLElement element("cCONTROLLER", "");
        control.WriteToXMLWithAlg(&element, alg);
        return XMLText(element);
    };
    for (const std::string& s : settings) {
        SCOPED_TRACE(s);
        GUIControlRig rig;
        auto knob = rig.Make<Knob>(KnobXML(s, "10 10 60 60", ParamXML("Cont", {"MouseDown"})));
        knob->FinishCreate();
        const std::string text = write(*knob, &rig.alg);
        const std::string dir = MakeTempDir("knobxml");
        WriteFile(dir + "/k.xml", text);
        // With --noout only the exit status counts. The script after it parses the same file with
        // a second parser and prints the Class children, which serve as the failure message.
        EXPECT_EQ(RunProgram({"xmllint", "--noout", dir + "/k.xml"}).status, 0) << text;
        const auto parsed = RunPython(R"(
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
print(' '.join(sorted({child.tag for child in root.find('Class')})))
)",
                                      {dir + "/k.xml"});
        EXPECT_EQ(parsed.status, 0) << parsed.out << text;

        auto again = rig.Make<Knob>(text);
        again->FinishCreate();
        // Equal text shows that writing is stable, but a setting that is dropped on writing would
        // be equal in both texts too. The getters below compare the knobs themselves to catch
        // that.
        EXPECT_EQ(write(*again, &rig.alg), text);
        EXPECT_EQ(again->GetKnobFlags(), knob->GetKnobFlags());
        EXPECT_EQ(again->GetMouseUpCenters(), knob->GetMouseUpCenters());
        EXPECT_EQ(again->GetMinAngle(), knob->GetMinAngle());
        EXPECT_EQ(again->GetMaxAngle(), knob->GetMaxAngle());
        EXPECT_EQ(again->GetKnobCenter(), knob->GetKnobCenter());
        EXPECT_EQ(again->GetScaleValues(), knob->GetScaleValues());
        EXPECT_EQ(again->GetSequenceSteps(), knob->GetSequenceSteps());
        EXPECT_EQ(again->GetSubSequenceSteps(), knob->GetSubSequenceSteps());
    }
}

// Hit tests on PIL-made masks of a 64 x 64 knob: the scale-marks mask is
// opaque in the outer band, the alpha images opaque in the middle disc. A
// click on the band jumps; on the disc it drags (limits only); outside both
// it drags too.
TEST(RotationKnob, ScaleMarksAndAlphaMasks)
{
    // Picture 600 is a disc with its middle cut out, leaving the band. Picture 700 has an opaque
    // strip at columns 56..63 in addition to its disc, and 701 has only the disc, so the strip
    // shows which alpha picture is consulted.
    PilImages images({{600, 64, 64,
                       "d.ellipse((0, 0, 63, 63), fill=(255, 0, 0, 255)); "
                       "d.ellipse((12, 12, 51, 51), fill=(0, 0, 0, 0))"},
                      {700, 64, 64,
                       "d.ellipse((20, 20, 43, 43), fill=(0, 0, 255, 255)); "
                       "d.rectangle((56, 0, 63, 63), fill=(0, 0, 255, 255))"},
                      {701, 64, 64, "d.ellipse((20, 20, 43, 43), fill=(0, 0, 255, 255))"}});
    GUIControlRig rig;
    // Replaces the rig's container before the knob is made, because the knob looks up its masks
    // there.
    rig.container = images.container;
    auto knob =
        rig.Make<Knob>(KnobXML("<Image ResID=\"800\" SequenceSteps=\"2\"/><Image Type=\"Alpha\" ResID=\"700\"/>",
                               "100 100 64 64", ParamXML("Cont", {"MouseDown", "MouseVertical"}),
                               "<ImageList><Image Type=\"ScaleMarksMask\" ResID=\"600\"/></ImageList>"));
    knob->FinishCreate();
    EXPECT_EQ(knob->GetAlphaImages().GetImagePtr(1)->GetResID(), 701);
    // Points are in window coordinates with the knob at 100, 100: (132, 103) is pixel (32, 3), in
    // the band. Point (161, 132) is pixel (61, 32), in the band and also in the strip of picture
    // 700, so it neither jumps nor widens. Pixel (32, 15) lies in the cut-out but outside the disc
    // and therefore drags.
    struct Case {
        const char* what;
        int x, y;
        bool jumps, widens;
    } cases[] = {{"the band above", 132, 103, true, false},
                 {"the band left", 103, 132, true, false},
                 {"the band where the knob image is opaque", 161, 132, false, false},
                 {"the disc", 132, 132, false, true},
                 {"between disc and band", 132, 115, false, true},
                 {"a transparent corner", 101, 101, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rectangle starts inside out, with top above every state. Since Click sets state 1
        // first, a drag pulls top down to exactly 1, which the check below looks for.
        tl::ZURect<double> limits(2000, 2000, -1, -1);
        const auto sent = Click(rig, *knob, kCont, c.x, c.y, &limits);
        EXPECT_EQ(sent.size(), c.jumps ? 1u : 0u);
        EXPECT_EQ(limits.top == 1, c.widens);
    }
}

// The meter steps every registration that asks for no reset by one state;
// clones own their ring; moving moves the centre.
TEST(RotationKnob, MeterClonesAndMoves)
{
    GUIControlRig rig;
    auto meter = rig.Make<tl::CRotationKnobMeter>(
        KnobXML("", "0 0 40 40", ParamXML("Three", {"MouseDown"}) + ParamXML("Cont", {"MouseDown", "Reset"}), "",
                "RotationKnobMeter"));
    meter->FinishCreate();
    rig.SetState(kThree, 1);
    // Drops what creating the meter and setting the state have recorded, so that only the click's
    // requests are left.
    rig.alg.updates.clear();
    tl::ZURect<double> limits(7, 7, 7, 7);
    auto e = ClickAt(20, 2);
    bool handled = true;
    meter->MouseDown(e, &limits, handled);
    EXPECT_EQ(limits, (tl::ZURect<double>(7, 7, 7, 7)));
    // The list is copied before Updates is called, so the loop below still sees the requests for
    // both parameters.
    const auto updates = rig.alg.updates;
    EXPECT_EQ(rig.Updates(kThree), (std::vector<double>{2}));
    for (const auto& [id, state] : updates)
        EXPECT_FALSE(id == kCont && state == 501) << "a resetting registration is not stepped";

    // The centre setting is relative to the control: 10 + 5 and 10 + 6 give 15, 16. Move takes the
    // new corner, not a distance, so the centre goes to 30 + 5 and 40 + 6.
    auto knob = rig.Make<Knob>(KnobXML("<DrawFilledRing><Thickness>2</Thickness><EndDegree>90</EndDegree>"
                                       "</DrawFilledRing><KnobCenter h=\"5\" v=\"6\"/>",
                                       "10 10 40 40", ParamXML("Cont", {"Graph"})));
    knob->FinishCreate();
    EXPECT_EQ(knob->GetKnobCenter(), P(15, 16));
    knob->Move(30, 40);
    EXPECT_EQ(knob->GetKnobCenter(), P(35, 46));
    // Clone returns a new object that the caller has to delete. It comes back as the base type,
    // hence the cast before knob methods can be used.
    std::unique_ptr<tl::ZCBaseControl> copy(knob->Clone());
    auto* clone = dynamic_cast<Knob*>(copy.get());
    ASSERT_NE(clone, nullptr);
    ASSERT_NE(clone->GetFilledRing(), nullptr);
    EXPECT_NE(clone->GetFilledRing(), knob->GetFilledRing());
    EXPECT_EQ(clone->GetFilledRing()->GetEndDegree(), 90);
    EXPECT_EQ(clone->GetKnobCenter(), P(35, 46));
    EXPECT_EQ(clone->GetDirection(), tl::eDirectionToggle);
    EXPECT_TRUE(clone->GetControlFlag(tl::eDrawSelectionAboveControl));
    // Destroying the original first shows that the clone depends on neither its ring nor its
    // registrations. State 500 is then half of the 90 degree ring, 45.
    knob.reset();
    rig.SetState(kCont, 500);
    clone->UpdatePointer(0);
    EXPECT_EQ(clone->GetFilledRing()->GetCurrentDegree(), 45);
}
