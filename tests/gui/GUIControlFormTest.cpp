/*
 * Builds controls from XML descriptions and checks what they hold, what they write back and what
 * they draw. GUIControlRig supplies the GUI and the algorithm. A test makes a control from text,
 * usually calls FinishCreate to complete it, and then either writes it to XML again or has it put
 * its draw instructions into a binary stream. The written text and the streams go through
 * temporary files to xmllint, Python and rsvg-convert, so these programs and Python's PIL must be
 * installed. Controls that others refer to by name are made first and kept alive for the whole
 * test.
 */
#include "gui/CDummyControl.h"
#include "gui/CNoGUI.h"
#include "gui/ZCGUIControl.h"

#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "graphicstream/ZCGraphicStreamToSVG.h"
#include "gui/ZCStaticText.h"
#include "support/GUIControlRig.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
using namespace tolva_test;

namespace {

std::string Write(tl::ZCGUIControl& control, tl::cALGORITHM* alg)
{
    // The caller supplies the element with its tag; WriteToXMLWithAlg then fills in the attributes
    // and the children.
    tl::XML::CXMLElement element("cCONTROLLER", "");
    control.WriteToXMLWithAlg(&element, alg);
    return XMLText(element);
}

// The stream as gs_decode.py's JSON, one line per command: id and fields.
std::string Decoded(tl::tlGS::ZCGraphicStreamBinaryWriter& writer, const std::string& fields)
{
    // Each line starts with the command's id, followed by the chosen fields, so the tests can look
    // for a text such as "ePNG 45" and compare positions to learn the drawing order.
    return DecodedLines(writer, "id", fields);
}

} // namespace

// A written control passes xmllint, equals python's tree of the expected
// element, and reads back into an equal control, disabled maximum and image
// sequence included.
TEST(GUIControlForm, WriteReadBack)
{
    // With this flag the draw dependents are resolved to controls. A rig without it leaves them as
    // names, as the next test shows.
    GUIControlRig rig(tl::eGUIFlagNoAlwaysDraw);
    // The dependents and the father below refer to this control by name. Its class "Toggle" is
    // what the writer adds as the "Class" attribute of both dependents, which the input does not
    // have.
    auto other = rig.Make(ControllerXML("Other", "0 0 5 5", "", "Toggle"));
    // Several entries are there for what the writer does with them. GeneralRect2 equals the
    // control rectangle and is left out, the second "Idle" image (799) gives way to the first
    // (720), and the untyped image with 8 steps comes back with the type "SequenceSteps".
    auto source = rig.Make(ControllerXML(
        "Knob", "10 20 64 32",
        "<DependentsList><Dependent>Other</Dependent><DrawDependent>Other</DrawDependent></DependentsList>"
        "<FatherControl>Other</FatherControl><MaxSelection>3</MaxSelection><Direction>vertical</Direction>"
        "<DisableMode>WhenAllDisabled</DisableMode><Flags><Automatable/><NoMultipleSelection/></Flags>"
        "<GeneralRect1 left=\"1\" top=\"2\" width=\"3\" height=\"4\"/>"
        "<GeneralRect2 left=\"10\" top=\"20\" width=\"64\" height=\"32\"/>"
        "<ImageList Type=\"BackGround\"><Image ResID=\"700\"/></ImageList>"
        "<ImageList><Image Type=\"AlphaSelection\" ResID=\"710\"/>"
        "<AdditionalImages><Image ResID=\"300\" SequenceSteps=\"8\"/></AdditionalImages>"
        "<Selection><Image Type=\"Idle\" ResID=\"720\"/><Image Type=\"Idle\" ResID=\"799\"/>"
        "<Image Type=\"Hover\" ResID=\"725\"/></Selection></ImageList><ParameterList>" +
            ParamXML("Cont", {"MouseVertical"}) + ParamXML("Three", {"MouseUp"}) + "</ParameterList>"));
    source->FinishCreate();
    source->SetDisabled();
    // A disabled control reports a maximum of 0, but the stored 3 must survive: the script below
    // expects "MaxSelection" 3 in the text written in this state.
    EXPECT_EQ(source->GetMaxSelection(), 0);

    const std::string written = Write(*source, &rig.alg);
    const std::string dir = MakeTempDir("ctl");
    WriteFile(dir + "/c.xml", written);
    EXPECT_EQ(RunProgram({"xmllint", "--noout", dir + "/c.xml"}).status, 0) << written;
    // The function strip turns an element into nested tuples with its attributes as a dictionary,
    // so attribute order and indentation do not count but the order of children does. A failed
    // assert ends the script with a non-zero status.
    const auto compared = RunPython(R"(
import sys, xml.etree.ElementTree as E
got = E.parse(sys.argv[1]).getroot()
def strip(e):
    return (e.tag, dict(e.attrib), (e.text or '').strip(), [strip(c) for c in e])
def find(tag):
    return [strip(c) for c in got if c.tag == tag]
assert got.attrib == {'Name': 'Knob', 'Page': '0'}, got.attrib
assert find('Class') == [('Class', {'Type': 'Knob'}, '', [])], find('Class')
assert find('DependentsList') == [('DependentsList', {}, '', [
    ('Dependent', {'Class': 'Toggle'}, 'Other', []), ('DrawDependent', {'Class': 'Toggle'}, 'Other', [])])]
assert find('FatherControl') == [('FatherControl', {}, 'Other', [])]
assert find('MaxSelection') == [('MaxSelection', {}, '3', [])], find('MaxSelection')
assert find('Direction') == [('Direction', {}, 'vertical', [])]
assert find('DisableMode') == [('DisableMode', {}, 'WhenAllDisabled', [])]
assert find('Flags') == [('Flags', {}, '', [('Automatable', {}, '', []), ('NoMultipleSelection', {}, '', [])])]
assert find('ControlRect') == [('ControlRect', {'left': '10', 'top': '20', 'width': '64', 'height': '32'}, '', [])]
assert find('GeneralRect1') == [('GeneralRect1', {'left': '1', 'top': '2', 'width': '3', 'height': '4'}, '', [])]
assert find('GeneralRect2') == [], 'equal to the control rectangle'
lists = find('ImageList')
assert lists[0] == ('ImageList', {'Type': 'BackGround'}, '', [('Image', {'ResID': '700'}, '', [])]), lists[0]
assert lists[1] == ('ImageList', {}, '', [
    ('Image', {'ResID': '710', 'Type': 'AlphaSelection'}, '', []),
    ('AdditionalImages', {}, '', [('Image', {'ResID': '300', 'Type': 'SequenceSteps', 'SequenceSteps': '8'}, '', [])]),
    ('Selection', {}, '', [('Image', {'ResID': '720', 'Type': 'Idle'}, '', []),
                           ('Image', {'ResID': '725', 'Type': 'Hover'}, '', [])])]), lists[1]
params = find('ParameterList')[0][3]
assert [p[1]['Name'] for p in params] == ['Cont', 'Three'], params
assert [[c[2] for c in p[3] if c[0] == 'RegisterType'] for p in params] == [['MouseVertical'], ['MouseUp']]
print('ok')
)",
                                    {dir + "/c.xml"});
    EXPECT_EQ(compared.status, 0) << compared.out << written;

    // The second control is made from the written text alone, so a value that the writer dropped
    // or changed shows up in the comparisons with the source.
    auto again = rig.Make(written);
    again->FinishCreate();
    EXPECT_STREQ(again->GetNamePtr(), "Knob");
    EXPECT_STREQ(again->GetControlClass(), "Knob");
    EXPECT_EQ(again->GetControlFlags(), source->GetControlFlags());
    EXPECT_TRUE(again->GetSelectableFlag(tl::eSelectableNoMultipleSelection));
    EXPECT_EQ(again->GetBounds(), source->GetBounds());
    EXPECT_EQ(again->GetGeneralRect1(), source->GetGeneralRect1());
    // Not written while it equals the control rectangle.
    EXPECT_EQ(again->GetGeneralRect2(), (tl::ZURect<short>()));
    EXPECT_EQ(again->GetMaxSelection(), 3);
    EXPECT_EQ(again->GetDirection(), tl::eDirectionVertical);
    EXPECT_EQ(again->GetDisableMode(), tl::eDisableWhenAllDisabled);
    // The same object, not just the same name: FinishCreate looks the father up among the controls
    // of the GUI, which is why the first control must still exist here.
    EXPECT_EQ(again->GetFatherControl(), other.get());
    ASSERT_EQ(again->GetControlDependentsVector().size(), 1u);
    ASSERT_EQ(again->GetControlDrawDependentsVector().size(), 1u);
    ASSERT_EQ(again->GetAdditionalBitmapVector().GetImagesVectorSize(), 8u);
    // One entry with ResID 300 and 8 steps expands to eight images with consecutive ids, 300 to
    // 307.
    for (unsigned i = 0; i < 8; ++i)
        EXPECT_EQ(again->GetAdditionalBitmapVector().GetImagePtr(i)->GetResID(), 300 + int(i));
    EXPECT_EQ(again->GetSelectionBitmapVector().GetImagePtr(0)->GetResID(), 720);
    // The hover image has its own getter, although it is described in the same "Selection" list as
    // the state images.
    EXPECT_EQ(again->GetHoverImageID(), 725);
    ASSERT_EQ(again->GetParamDataVec().size(), 2u);
    EXPECT_EQ(again->GetParamDataVec()[1].GetParamID(), kThree);
    // The source is still disabled and the copy is not, so equal texts also show that the disabled
    // state itself is not written. Their GeneralRect2 values differ too, and neither is written.
    EXPECT_EQ(Write(*again, &rig.alg), Write(*source, &rig.alg));
}

// Draw dependents of a GUI that draws everything stay names; they are
// written back as read, not dropped.
TEST(GUIControlForm, UnresolvedDrawDependentsAreKept)
{
    GUIControlRig rig;
    auto other = rig.Make(ControllerXML("Other", "0 0 5 5", ""));
    auto control = rig.Make(
        ControllerXML("K", "0 0 5 5", "<DependentsList><DrawDependent>Other</DrawDependent></DependentsList>"));
    control->FinishCreate();
    // The name stays unresolved even though a control called "Other" exists, because this rig was
    // made without eGUIFlagNoAlwaysDraw.
    EXPECT_TRUE(control->GetControlDrawDependentsVector().empty());
    const std::string written = Write(*control, &rig.alg);
    EXPECT_NE(written.find("<DrawDependent>Other</DrawDependent>"), std::string::npos) << written;
    auto again = rig.Make(written);
    // Reading alone fills the list of names; FinishCreate has not been called on this control.
    ASSERT_EQ(again->GetControlDrawDependentsIDs().size(), 1u);
    EXPECT_STREQ(again->GetControlDrawDependentsIDs()[0].c_str(), "Other");
}

// Reader details: "off" empties a typed list, an unknown direction keeps the
// value, and the skin update re-reads images and clears "Hidden".
TEST(GUIControlForm, ReaderAndSkinUpdate)
{
    GUIControlRig rig;
    // Order matters in this description: the "off" list follows the one that adds image 1 and so
    // empties it, and "sideways" follows "omni", which has to stay. The foreground list is of
    // another type and keeps its image.
    auto control = rig.Make(ControllerXML(
        "K", "0 0 40 40",
        "<ImageList Type=\"BackGround\"><Image ResID=\"1\"/></ImageList><ImageList Type=\"BackGround\" "
        "Value=\"off\"/><ImageList Type=\"ForeGround\"><Image ResID=\"2\"/></ImageList>"
        "<Direction>omni</Direction><Direction>sideways</Direction><Flags><Hidden/></Flags>"
        "<ImageList><Selection><Image Type=\"Active\" ResID=\"30\"/></Selection></ImageList><ParameterList>" +
            ParamXML("Cont", {"MouseVertical"}, "<TextWin Type=\"Value\"/>") + "</ParameterList>",
        "Slider"));
    EXPECT_TRUE(control->GetBackgroundImages().Empty());
    EXPECT_EQ(control->GetForegroundImages().GetImagesVectorSize(), 1u);
    EXPECT_EQ(control->GetDirection(), tl::eDirectionOmni);
    EXPECT_TRUE(control->IsHidden());

    // The skin has no "Flags" element, and that absence is what clears "Hidden". It also offers an
    // "Idle" image the control does not have, to show that an update replaces images but adds
    // none.
    auto skin = Parse("<cCONTROLLER Page=\"4\"><ControlRect left=\"5\" top=\"6\" width=\"50\" height=\"20\"/>"
                      "<ImageList><Selection><Image Type=\"Active\" ResID=\"31\"/><Image Type=\"Idle\" ResID=\"9\"/>"
                      "</Selection></ImageList><ParameterList><Param Name=\"Cont\"><TextWin Type=\"Value\">"
                      "<PositionRect left=\"5\" top=\"30\" width=\"50\" height=\"10\"/></TextWin></Param>"
                      "</ParameterList></cCONTROLLER>");
    control->UpdateFromXMLWithAlg(skin.get(), &rig.alg);
    EXPECT_EQ(control->GetPageNumber(), 4);
    EXPECT_FALSE(control->GetControlFlag(tl::eHidden));
    // ZURect takes top, left, bottom, right. Left 5, top 6, width 50 and height 20 give 6, 5, 6 +
    // 20 = 26 and 5 + 50 = 55.
    EXPECT_EQ(control->GetBounds(), (tl::ZURect<short>(6, 5, 26, 55)));
    // Index 3 is the place of the "Active" image and index 0 that of "Idle".
    EXPECT_EQ(control->GetSelectionBitmapVector().GetImagePtr(3)->GetResID(), 31);
    EXPECT_EQ(control->GetSelectionBitmapVector().GetImagePtr(0), nullptr); // no image to update
    // The window is found through the parameter's name and the window's type. The description had
    // given it no position, so the rectangle comes from the skin alone: 30, 5, 30 + 10 = 40, 5 +
    // 50 = 55.
    EXPECT_EQ(control->GetParamDataVec()[0].GetValueWin()->GetDrawableRect(), (tl::ZURect<short>(30, 5, 40, 55)));

    // A sequence longer than 16-bit resource ids reach is cut there.
    auto huge = rig.Make(ControllerXML("S", "0 0 5 5",
                                       "<ImageList><AdditionalImages><Image ResID=\"0\" SequenceSteps=\"2000000000\"/>"
                                       "</AdditionalImages></ImageList>"));
    // The requested two billion steps must not be taken as a count to allocate; the list stops at
    // 32767, the largest signed 16-bit value.
    EXPECT_EQ(huge->GetAdditionalBitmapVector().GetImagesVectorSize(), 32767u);
}

// Selection images by state, parameter windows in order with their remarks,
// the default drawing's colours, and the windows' background patches.
TEST(GUIControlForm, DrawingOrderAndImages)
{
    GUIControlRig rig(tl::eGUIFlagNoAlwaysDraw);
    // The control covers (20, 10, 50, 50) and the value window starts at top 60, outside it, so
    // erasing the control's bounds would not reach the window. The units window has no position,
    // and it is listed first to show that drawing does not follow the order of the description.
    auto control = rig.Make(ControllerXML(
        "K", "10 20 40 30",
        "<Flags><EraseWithBackground/></Flags><MaxSelection>3</MaxSelection><ImageList><Selection>"
        "<Image Type=\"Idle\" ResID=\"40\"/><Image Type=\"Automated\" ResID=\"41\"/>"
        "<Image Type=\"Active\" ResID=\"43\"/><Image Type=\"Disabled\" ResID=\"44\"/>"
        "<Image Type=\"Hover\" ResID=\"45\"/></Selection></ImageList><ParameterList>" +
            ParamXML("Cont", {"MouseVertical"},
                     "<TextWin Type=\"Units\"/><TextWin Type=\"Value\"><PositionRect left=\"10\" top=\"60\" "
                     "width=\"40\" height=\"10\"/></TextWin>") +
            "</ParameterList>"));
    control->FinishCreate();
    EXPECT_EQ(control->GetSelectionBitmapResID(), 40);
    // From here the states are piled up without clearing the earlier ones, which shows their rank:
    // the selection at its maximum (43) wins over the automation highlight (41), and disabled (44)
    // wins over both.
    control->SetControlHighlightInfo(false, true);
    EXPECT_EQ(control->GetSelectionBitmapResID(), 41);
    control->SetSelection(3, true);
    EXPECT_EQ(control->GetSelectionBitmapResID(), 43);
    control->SetDisabled();
    EXPECT_EQ(control->GetSelectionBitmapResID(), 44);
    // All three states are taken back, so that the drawing below starts from the idle image.
    control->ClearDisabled();
    control->SetSelection(0, true);
    control->SetControlHighlightInfo(false, false);

    tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
    // The names "ValueWin" and "UnitsWin" searched for below come from remarks in the stream, so
    // they have to be switched on before anything is drawn.
    writer.ActivateRemarks(true);
    tl::PluginViewManager::ZCEventData e;
    // The hover image is drawn only in the hover state, so the mouse has to enter before the
    // instructions are fetched.
    control->MouseOver(e, true, nullptr);
    control->GetDrawInstructions(writer);
    const std::string lines = Decoded(writer, "resid,text");
    // Hover then idle image at (0, 0); the value window's background and
    // frame lie 30 below the control's top.
    EXPECT_NE(lines.find("ePNG 45"), std::string::npos) << lines;
    // An earlier place in the stream means drawn earlier, hence underneath: the hover image lies
    // below the idle one.
    EXPECT_LT(lines.find("ePNG 45"), lines.find("ePNG 40")) << lines;
    EXPECT_LT(lines.find("ValueWin"), lines.find("UnitsWin")) << lines;
    // Two patches for three candidates: the units window, which has no position, asks for none.
    // The value window's patch comes first, from top 60 to 60 + 10 = 70 and from left 10 to 10 +
    // 40 = 50, followed by the control's own bounds.
    ASSERT_EQ(rig.gui.backgrounds.size(), 2u);
    EXPECT_EQ(rig.gui.backgrounds[0], (tl::ZURect<short>(60, 10, 70, 50)));
    EXPECT_EQ(rig.gui.backgrounds[1], control->GetBounds());

    // Reversed with "DrawSelectionAboveControl".
    control->SetControlFlag("DrawSelectionAboveControl", true);
    tl::tlGS::ZCGraphicStreamBinaryWriter above(0);
    above.ActivateRemarks(true);
    control->GetDrawInstructions(above);
    const std::string reversed = Decoded(above, "resid,text");
    EXPECT_LT(reversed.find("UnitsWin"), reversed.find("ePNG 40")) << reversed;

    // With a full redraw pending nothing is patched.
    rig.gui.backgrounds.clear();
    rig.gui.redrawAll = true;
    tl::tlGS::ZCGraphicStreamBinaryWriter full(0);
    control->GetDrawInstructions(full);
    EXPECT_TRUE(rig.gui.backgrounds.empty());
}

// "DefaultDraw" at level 3, rendered by rsvg-convert: yellow inside, black on
// the outline, the colour table checked on the decoded stream.
TEST(GUIControlForm, DefaultDrawRendered)
{
    GUIControlRig rig;
    auto control =
        rig.Make(ControllerXML("K", "0 0 60 40", "<Flags><DefaultDraw/></Flags><MaxSelection>5</MaxSelection>"));
    control->FinishCreate();
    // The colours are written as the script prints them, red, green and blue joined by commas,
    // because they are compared as text with the start of its output.
    const struct {
        int level;
        const char* fill;
    } levels[] = {{0, "220,220,220"}, {1, "255,0,180"}, {2, "0,255,246"}, {3, "255,222,0"}, {4, "255,255,255"}};
    for (const auto& l : levels) {
        control->SetSelection(l.level, true);
        tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
        control->GetDrawInstructions(writer);
        const std::string dir = MakeTempDir("dd");
        tl::Utils::ZCStMemObj& bytes = writer.GetStreamMemObj();
        // The stream is binary and may contain zero bytes, so the string is built with an explicit
        // size; from the pointer alone it would end at the first zero.
        WriteFile(dir + "/s.bin", std::string(static_cast<const char*>(bytes.GetPtr()), bytes.GetPtrSize()));
        // Prints each dVIN record as red,green,blue/width, with semicolons between the records.
        // Level 3 thus gives a text that starts with 255,222,0/ for the fill and goes on with
        // ;0,0,0/1.0 for the outline.
        const auto colours = RunPython(R"(
import json, subprocess, sys
records = json.loads(subprocess.run(['/usr/bin/python3', sys.argv[1], '--json', sys.argv[2]],
                                    capture_output=True, check=True).stdout)
shapes = [r for r in records if r['id'] == 'dVIN']
print(';'.join(','.join(str(c) for c in r['color'][:3]) + '/' + str(r.get('width')) for r in shapes))
)",
                                       {TOLVA_TEST_SUPPORT_DIR "/gs_decode.py", dir + "/s.bin"});
        ASSERT_EQ(colours.status, 0) << colours.out;
        // The first cut isolates the first shape, the fill; the second shortens it to the length
        // of the expected colour, so that the width after the slash plays no part.
        EXPECT_EQ(colours.out.substr(0, colours.out.find(';')).substr(0, std::string(l.fill).size()), l.fill)
            << colours.out;
        // The leading semicolon requires the black shape to follow another one, so the outline is
        // drawn after the fill and over its edge.
        EXPECT_NE(colours.out.find(";0,0,0/1.0"), std::string::npos) << colours.out;
    }

    // Rendered in a frame at (10, 10): the outline's outer half lies on
    // pixels 9 and 70 just outside the fill.
    control->SetSelection(3, true);
    // The frame is given as top 10, left 10, bottom 50, right 70. That is 60 by 40, the size of
    // the control, and leaves a margin of 10 pixels on each side of the 80 by 60 picture.
    const std::string text = DrawnSVG(*control, 80, 60, tl::ZURect<int>(10, 10, 50, 70));
    const std::string dir = MakeTempDir("svg");
    WriteFile(dir + "/c.svg", text);
    ASSERT_EQ(RunProgram({"rsvg-convert", "-o", dir + "/c.png", dir + "/c.svg"}).status, 0) << text;
    // The points are x, y pairs in the order of the expected words: the centre, a point near the
    // lower left corner, the left, right, top and bottom outline, and one in the margin. Pixels
    // are sorted into kinds because the exact shade of the outline depends on anti-aliasing; a
    // colour of no kind is printed as numbers and so shows in the failure.
    const auto sampled = RunPython(R"(
import sys
from PIL import Image
image = Image.open(sys.argv[1]).convert('RGBA')
def kind(p):
    r, g, b, a = image.getpixel(p)
    if a < 20: return 'clear'
    if (r, g, b) == (255, 222, 0) and a == 255: return 'yellow'
    # The 1-pixel outline straddles the edge; anti-aliasing leaves it dark.
    if r < 128 and g < 128 and b < 64 and a > 100: return 'black'
    return '%d,%d,%d,%d' % (r, g, b, a)
print(' '.join(kind(p) for p in [(40, 30), (12, 48), (9, 30), (70, 30), (40, 9), (40, 50), (4, 4)]))
)",
                                   {dir + "/c.png"});
    ASSERT_EQ(sampled.status, 0) << sampled.out;
    EXPECT_EQ(sampled.out, "yellow yellow black black black black clear\n") << text;
}

// A dummy for an "AutomationType" entry writes the element it stands for
// back unchanged; the placeholders keep their class through clones.
TEST(PlaceholderControls, DummyRoundTripAndNoGUI)
{
    GUIControlRig rig;
    // The "Num", "LeadParam" and "MidiInfo" parts, the last with an attribute and a text of its
    // own, are there to be carried through unchanged.
    const std::string entry =
        "<cCONTROLLER Name=\"Auto1\" Num=\"1\"><Class AutomationType=\"Switch\"/><ParameterList>"
        "<Param Name=\"Cont\" LeadParam=\"true\"/></ParameterList><MidiInfo Channel=\"3\">x</MidiInfo></cCONTROLLER>";
    tl::CDummyControl unnamed(&rig.gui);
    EXPECT_STREQ(unnamed.GetNamePtr(), "Dummy");

    auto dummy = rig.Make<tl::CDummyControl>(entry);
    EXPECT_STREQ(dummy->GetNamePtr(), "Dummy"); // the GUI names it
    // The "Param" of the entry is kept as part of the element and not turned into a registration.
    EXPECT_TRUE(dummy->GetParamDataVec().empty());
    // The expected text is parsed and written by the same code as the result, so the two differ
    // only if the content does, not through formatting.
    EXPECT_EQ(Write(*dummy, &rig.alg), XMLText(*Parse(entry)));
    // Clone returns an owned pointer to the base class. The cast below checks that the copy is
    // still a dummy and not just a plain control.
    std::unique_ptr<tl::ZCBaseControl> copy(dummy->Clone());
    ASSERT_NE(dynamic_cast<tl::CDummyControl*>(copy.get()), nullptr);
    EXPECT_EQ(Write(*static_cast<tl::CDummyControl*>(copy.get()), &rig.alg), XMLText(*Parse(entry)));

    // Unlike the dummy, this placeholder does read its parameters: the clone must hold the one
    // registration while still refusing to be drawn.
    auto nogui = rig.Make<tl::CNoGUI>(
        ControllerXML("N", "0 0 5 5", "<ParameterList>" + ParamXML("Cont", {"MouseVertical"}) + "</ParameterList>"));
    EXPECT_FALSE(nogui->IsDrawable());
    std::unique_ptr<tl::ZCBaseControl> clone(nogui->Clone());
    auto* drawn = dynamic_cast<tl::CNoGUI*>(clone.get());
    ASSERT_NE(drawn, nullptr);
    EXPECT_FALSE(drawn->IsDrawable());
    EXPECT_EQ(drawn->GetParamDataVec().size(), 1u);
    // Moving must keep the control undrawable as well; the clone's content is given away here and
    // is not looked at again.
    tl::CNoGUI moved(std::move(*drawn));
    EXPECT_FALSE(moved.IsDrawable());
}
