// A GUI description with a control of every class the factory knows, each
// with settings away from its defaults: the GUI reads it and writes it, a
// second GUI reads what was written and writes it again. Nothing the first
// description set may be missing from the written one, both writes must be
// the same bytes, and every control must draw the same in both GUIs.
#include "gui/GUIFactories.h"
#include "support/ControlsRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
using namespace tolva_test;

namespace {

std::string Rect(int left, int top, int width, int height, const char* name = "PositionRect")
{
    return "<" + std::string(name) + " left=\"" + std::to_string(left) + "\" top=\"" + std::to_string(top) +
           "\" width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\"/>";
}

std::string Color(const char* name, int r, int g, int b, int a)
{
    return "<" + std::string(name) + " red=\"" + std::to_string(r) + "\" green=\"" + std::to_string(g) + "\" blue=\"" +
           std::to_string(b) + "\" alpha=\"" + std::to_string(a) + "\"/>";
}

std::string Param(const char* name, const std::string& body, const char* extra = "")
{
    return "<Param Name=\"" + std::string(name) + "\" UpdateGraphics=\"true\"" + extra + ">" + body + "</Param>";
}

std::string Params(const std::string& params)
{
    return "<ParameterList>" + params + "</ParameterList>";
}

std::string Type(const char* type, const char* modifiers = nullptr)
{
    if (modifiers == nullptr)
        return "<RegisterType>" + std::string(type) + "</RegisterType>";
    return "<RegisterType Modifiers=\"" + std::string(modifiers) + "\">" + type + "</RegisterType>";
}

std::string Image(const char* type, int id, const std::string& body = "")
{
    return "<Image Type=\"" + std::string(type) + "\" ResID=\"" + std::to_string(id) + "\"" +
           (body.empty() ? "/>" : ">" + body + "</Image>");
}

// The pictures the descriptions name, so that the controls that measure
// their images find them.
std::vector<PNGFixture> Pictures()
{
    std::vector<PNGFixture> out;
    for (short id : {100, 101, 110, 120, 121, 122, 123, 130, 131, 132, 133, 134, 135, 136, 137, 138, 140, 141,
                     142, 143, 150, 151, 152, 153, 154, 160, 161, 170, 171, 180, 181, 190, 200, 201, 202, 203,
                     204, 205, 206, 210, 211, 212, 220, 221, 230, 231, 240, 241, 242, 243, 244, 245, 250, 251})
        out.push_back({id, 12, 8, {20, 40, short(id % 250), 255}});
    return out;
}

std::string Parameters()
{
    return ParameterXML("A") + ParameterXML("B") + ParameterXML("C", 0, 10, 1) + ParameterXML("D") +
           ParameterXML("Curve", 0, 100, 0.001, "linear",
                        "<DrawClass Type=\"DrawColorRect\"><FillColor red=\"9\" green=\"8\" blue=\"7\" "
                        "alpha=\"255\"/></DrawClass>");
}

struct Case {
    const char* name;
    const char* type;
    std::string xml;
};

std::string Controller(const char* name, const char* type, const std::string& rect, const std::string& classBody,
                       const std::string& body, const std::string& page = "")
{
    return "<cCONTROLLER Name=\"" + std::string(name) + "\"" + (page.empty() ? "" : " Page=\"" + page + "\"") +
           "><Class Type=\"" + type + "\">" + classBody + "</Class>" + rect + body + "</cCONTROLLER>";
}

const std::string kToggleImages = Image("Released", 120) + Image("Pushed", 121);
const std::string kMenu = "<MenuItemList><MenuItem State=\"3\">One</MenuItem><MenuItem Separator=\"true\"/>"
                          "<MenuItem>Three</MenuItem>"
                          "<MenuItem State=\"5\">Two" +
                          Image("IdleBitmap", 122) + Image("SelectBitmap", 123) + "</MenuItem></MenuItemList>";

std::vector<Case> Cases()
{
    const std::string slit = "<Slit><ForeGroundImageList><ImageList><Image ResID=\"150\"/></ImageList>"
                             "</ForeGroundImageList><BackGroundImageList><ImageList><Image ResID=\"151\"/>"
                             "</ImageList></BackGroundImageList><SelectionImageList><ImageList><Selection>" +
                             Image("Idle", 152) + "</Selection></ImageList></SelectionImageList></Slit>";
    const std::string arcSettings = Color("ArcColor", 10, 20, 30, 255) + Color("ArcColor", 11, 21, 31, 255) +
                                    Color("ArcSwappedColor", 40, 50, 60, 255) +
                                    Color("ArcHighlightColor", 70, 80, 90, 255) +
                                    Color("ArcSwappedHighlightColor", 1, 2, 3, 200) + Color("MarkColor", 4, 5, 6, 255) +
                                    Color("MarkHighlightColor", 7, 8, 9, 255) +
                                    "<ArcThickness>7</ArcThickness><ArcStartDeg>20</ArcStartDeg>"
                                    "<ArcEndDeg>300</ArcEndDeg><MarkThickness>2</MarkThickness>"
                                    "<MarkLength>9</MarkLength>";
    const std::string barSettings = Color("BarColor", 10, 20, 30, 255) + Color("BarSwappedColor", 40, 50, 60, 255) +
                                    Color("BarHighlightColor", 70, 80, 90, 255) +
                                    Color("BarSwappedHighlightColor", 1, 2, 3, 200) + Color("MarkColor", 4, 5, 6, 255) +
                                    Color("MarkHighlightColor", 7, 8, 9, 255) + "<BarMargin>3</BarMargin>";
    const std::string graphSettings = Color("BKGColor", 30, 0, 0, 128) + "<ImageList Type=\"Gloss\">" +
                                      "<Image ResID=\"131\">" + Rect(4, 5, 12, 8) + "</Image>" + "</ImageList>" +
                                      Rect(40, 40, 150, 70, "DrawArea") + Rect(35, 35, 160, 80, "ClippingArea") +
                                      "<DrawDependentsOutsideClippingRect/><FixedMarkersZOrder/>";
    return {
        {"Plain", "NoGUI",
         Controller(
             "Plain", "NoGUI", Rect(10, 10, 30, 20, "ControlRect"), "",
             "<DependentsList><Dependent>TK</Dependent><DrawDependent>VU</DrawDependent></DependentsList>"
             "<FatherControl>MTS</FatherControl><MaxSelection>4</MaxSelection>"
             "<AcceptableCharactersForTextEntry>abc+-</AcceptableCharactersForTextEntry>"
             "<Direction>omni</Direction><DisableMode>WhenAllDisabled</DisableMode>"
             "<Flags><EraseWithBackground/></Flags>" +
                 Rect(11, 12, 20, 10, "GeneralRect1") + Rect(13, 14, 8, 6, "GeneralRect2") +
                 "<ImageList Type=\"BackGround\"><Image ResID=\"200\"/><Animation><Time>500</Time><ImageList>"
                 "<Image ResID=\"211\"/><Image ResID=\"212\"/></ImageList></Animation></ImageList>"
                 "<ImageList Type=\"ForeGround\"><Image ResID=\"201\"/></ImageList><ImageList>" +
                 Image("AlphaSelection", 202, Rect(12, 11, 26, 16)) + Image("ScaleMarksMask", 203) +
                 "<AdditionalImages><Image ResID=\"210\" SequenceSteps=\"3\"/></AdditionalImages><Selection>" +
                 Image("Idle", 204) + Image("Hover", 205) + "</Selection></ImageList>" +
                 Params(
                     Param("A",
                           Type("MouseVertical", "Shift") + "<Role Modifiers=\"Shift\">gain</Role>" +
                               "<TextWin Type=\"Label\">" + Rect(10, 0, 30, 10) + "<DontShowOnHover/>" +
                               Rect(12, 1, 20, 8, "TextWinRect") +
                               "<TextTruncRule>TruncTextToEnd</TextTruncRule></TextWin><TextWin Type=\"Value\"><Font>" +
                               Color("Color", 5, 6, 7, 200) +
                               "<Alignment Vertical=\"Top\" Horizontal=\"Right\"/><Name>Arial</Name>"
                               "<Size>14</Size><Bold/></Font>" +
                               Rect(10, 30, 30, 10) + "<ShowOnHover/>" + Image("EraseBitmap", 206) +
                               "</TextWin><BitmapWin Type=\"AlgBitmap\"><ImageList ParamArraySkip=\"10\">"
                               "<Image ResID=\"220\">220</Image><Image ResID=\"221\">221</Image></ImageList>" +
                               Rect(12, 12, 12, 8) + "</BitmapWin>") +
                     Param("Curve", Type("Graph") + "<ParamDependantGraphWin/>") +
                     Param("B", "<RegisterType State=\"300\">FixedState</RegisterType>" + Type("MouseDown"),
                           " LeadParam=\"true\"")),
             "2")},
        {"TK", "TextKnob",
         Controller("TK", "TextKnob", Rect(50, 10, 20, 20, "ControlRect"), "<SupportMouseDown/>",
                    Params(Param("A", Type("MouseDown")) + Param("D", Type("MouseDown"))))},
        {"MF", "MFTextKnob",
         Controller("MF", "MFTextKnob", Rect(80, 10, 60, 12, "ControlRect"), Image("Edit", 110),
                    Params(Param("A", Type("MouseDown") + "<TextWin Type=\"Value\"/>")))},
        {"Tog", "Toggle",
         Controller("Tog", "Toggle", Rect(150, 10, 20, 20, "ControlRect"), kToggleImages + kMenu,
                    Params(Param("C", Type("MouseDown") + Type("PopUpRightButton"))))},
        {"TogP", "Toggle",
         Controller("TogP", "Toggle", Rect(175, 10, 20, 20, "ControlRect"),
                    kToggleImages + "<PopulateMenuFromParameter/>", Params(Param("C", Type("PopUp"))))},
        {"Sld", "Slider",
         Controller("Sld", "Slider", Rect(200, 10, 20, 80, "ControlRect"),
                    slit + Rect(202, 12, 16, 70, "ThumbMovementArea") + Rect(199, 9, 22, 82, "BackGroundPictRect") +
                        Rect(-5, -12, 30, 10, "TextWindowRelativeToThumb") + "<ResetFromRect/>" + Image("Shadow", 153),
                    "<ImageList><Selection>" + Image("Idle", 154) + "</Selection></ImageList>" +
                        Params(Param("A", Type("MouseVertical"))))},
        {"Pop", "Popup",
         Controller("Pop", "Popup", Rect(230, 10, 40, 14, "ControlRect"), kMenu, Params(Param("C", Type("PopUp"))))},
        {"DynPop", "DynamicPopup",
         Controller("DynPop", "DynamicPopup", Rect(280, 10, 40, 14, "ControlRect"),
                    Image("Pushed", 130) + Image("Released", 132), Params(Param("C", Type("PopUp"))))},
        {"Gr", "Graph",
         Controller("Gr", "Graph", Rect(30, 30, 170, 90, "ControlRect"), graphSettings,
                    "<DependentsList><Dependent>M1</Dependent></DependentsList>" +
                        Params(Param("Curve", Type("MouseDown"))))},
        {"M1", "Marker",
         Controller("M1", "Marker", "",
                    Image("Off", 133) + Image("On", 134) + Rect(45, 45, 100, 50, "MovementBorder") +
                        Rect(40, 40, 120, 60, "ClippingRect") +
                        "<NoHideMouse/><TextValueOffset hOffset=\"3\" vOffset=\"-4\"/>",
                    Params(Param("A", Type("MouseHorizontal")) + Param("B", Type("MouseVertical"))))},
        {"VU", "VU",
         Controller("VU", "VU", Rect(330, 10, 10, 60, "ControlRect"), "<UsedAsFillControl/>",
                    "<ImageList Type=\"ForeGround\"><Image ResID=\"135\"/></ImageList>" +
                        Params(Param("B", Type("DisplayOnly"))))},
        {"PVU", "PolygonVU",
         Controller("PVU", "PolygonVU", Rect(345, 10, 10, 60, "ControlRect"),
                    Color("MeterColor1", 0, 200, 0, 255) + Color("MeterColor2", 200, 200, 0, 255) +
                        Color("MeterColor3", 200, 0, 0, 255) + "<ColorSwitchValues>60 90</ColorSwitchValues>",
                    Params(Param("B", Type("DisplayOnly"))))},
        {"PVUB", "PolygonVU",
         Controller("PVUB", "PolygonVU", Rect(360, 10, 10, 60, "ControlRect"),
                    Color("MeterColor1", 0, 200, 0, 255) + Color("BackgroundColor", 9, 9, 9, 200) +
                        "<ColorSwitchValues>50 75</ColorSwitchValues>",
                    "<Direction>horizontal</Direction>" + Params(Param("B", Type("DisplayOnly"))))},
        {"RK", "RotationKnob",
         Controller("RK", "RotationKnob", Rect(10, 130, 40, 40, "ControlRect"),
                    "<Image ResID=\"136\" SequenceSteps=\"3\"/><Image ResID=\"250\" SequenceSteps=\"3\" "
                    "Type=\"Alpha\"/><DiscreteStep/><Clipable/>"
                    "<AngleRange minAngle=\"30\" maxAngle=\"330\" direction=\"CCW\"/><KnobCenter h=\"18\" v=\"22\"/>"
                    "<ScaleMarksScaling scaleType=\"arbitraryAngles\"><Angle>10 20 30</Angle>"
                    "<RealWorld>1 2 3</RealWorld></ScaleMarksScaling><DrawFilledRing Value=\"On\">" +
                        Color("Color", 100, 10, 10, 255) +
                        "<Thickness>4</Thickness><StartDegree>10</StartDegree><EndDegree>350</EndDegree>"
                        "<ImageList>" +
                        Image("Gloss", 137, Rect(2, 3, 10, 10)) + Image("Rotating", 138) +
                        "</ImageList></DrawFilledRing>",
                    Params(Param("A", Type("MouseVertical") + Type("Graph"))))},
        {"RKM", "RotationKnobMeter",
         Controller("RKM", "RotationKnobMeter", Rect(60, 130, 40, 40, "ControlRect"),
                    "<Image ResID=\"140\" SequenceSteps=\"4\" SubSequenceSteps=\"2\"/>"
                    "<ScaleMarksScaling scaleType=\"predefined\">0 25 50</ScaleMarksScaling>"
                    "<KnobCenterPointsForMouseUp><Point h=\"1\" v=\"2\" Index=\"0\"/><Point h=\"3\" v=\"4\" "
                    "Index=\"1\"/></KnobCenterPointsForMouseUp>"
                    "<DrawFilledRing Value=\"Off\">" +
                        Color("Color", 1, 2, 3, 4) + "<Thickness>3</Thickness></DrawFilledRing>",
                    "<Flags><DrawSelectionAboveControl Value=\"off\"/></Flags>" +
                        Params(Param("B", Type("MouseVertical"))))},
        {"RB", "RadioButton",
         Controller("RB", "RadioButton", Rect(110, 130, 90, 60, "ControlRect"),
                    "<NumVertDivisions>2</NumVertDivisions><NumHorizDivisions>3</NumHorizDivisions>" +
                        Rect(112, 132, 84, 56, "ButtonsDrawArea"),
                    "<ImageList Type=\"ForeGround\"><Image ResID=\"141\"/></ImageList>" +
                        Params(Param("C", Type("RadioButton"))))},
        {"RBD", "RadioButton",
         Controller("RBD", "RadioButton", Rect(210, 130, 60, 30, "ControlRect"),
                    "<DivisionList><Division ID=\"0\" ResID=\"142\">" + Rect(0, 0, 30, 30, "Rect") +
                        "<Neighbors top=\"-1\" bottom=\"-1\" left=\"-1\" right=\"1\"/></Division>"
                        "<Division ID=\"1\" ResID=\"143\">" +
                        Rect(30, 0, 30, 30, "Rect") +
                        "<Neighbors top=\"-1\" bottom=\"-1\" left=\"0\" right=\"-1\"/></Division></DivisionList>",
                    Params(Param("C", Type("RadioButton"))))},
        {"DD", "DigitDisplay",
         Controller("DD", "DigitDisplay", Rect(280, 130, 60, 16, "ControlRect"),
                    "<DigitList><Image ResID=\"160\" Color=\"0\" Type=\"1\"/><Image ResID=\"161\" Color=\"1\" "
                    "Type=\"2\"/></DigitList><UseFirstDigitAsStatusIndication/><AlwaysDisplayMaximumDigits/>"
                    "<AlwaysShowSign/><MaximumDisplayDigits>4</MaximumDisplayDigits>" +
                        Rect(282, 131, 50, 14, "DigitDrawArea") + "<DigitsAlignment>Right</DigitsAlignment>",
                    Params(Param("C", Type("DisplayOnly"))))},
        {"ID", "IncDec",
         Controller("ID", "IncDec", Rect(10, 200, 16, 16, "ControlRect"),
                    "<Constant>2.5</Constant><Resolution>0.2</Resolution><Rates>1 2 4</Rates>"
                    "<WhenToChangeRates>0.5 1</WhenToChangeRates>" +
                        Image("Released", 170) + Image("Pushed", 171),
                    Params(Param("C", Type("MouseDown"))))},
        {"SB", "ScrollerButton",
         Controller("SB", "ScrollerButton", Rect(30, 200, 16, 16, "ControlRect"),
                    "<IncDecTypeZoom/><Constant>3</Constant><Resolution>0.25</Resolution>",
                    Params(Param("D", Type("ZoomX"))))},
        {"Scr", "Scrollbar",
         Controller("Scr", "Scrollbar", Rect(50, 200, 100, 10, "ControlRect"), Color("ScrollColor", 0, 0, 0, 255),
                    Params(Param("D", Type("ScrollX"))))},
        {"LRB", "LRB",
         Controller("LRB", "LRB", Rect(160, 200, 60, 20, "ControlRect"),
                    Image("LRB_LEFT_OFF", 240) + Image("LRB_LEFT_ON", 241) + Image("LRB_RIGHT_OFF", 242) +
                        Image("LRB_RIGHT_ON", 243) + Image("LRB_nCHANS_OFF", 244) + Image("LRB_nCHANS_ON", 245) +
                        Rect(160, 200, 20, 20, "LeftBox") + Rect(200, 200, 20, 20, "RightBox"),
                    "<DependentsList><Dependent>TK</Dependent></DependentsList>" +
                        Params(Param("D", Type("DisplayOnly"))))},
        {"ZG", "ZoomVerticesGraph",
         Controller("ZG", "ZoomVerticesGraph", Rect(230, 200, 100, 60, "ControlRect"),
                    "<ClearMasterVertexOnMouseUp/>" + Rect(235, 205, 90, 50, "DrawArea") +
                        "<DrawDependentsOutsideClippingRect/>",
                    Params(Param("Curve", Type("Graph"))))},
        {"MTS", "MultiThumbSlider",
         Controller("MTS", "MultiThumbSlider", Rect(340, 200, 40, 60, "ControlRect"), "",
                    "<DependentsList><Dependent>Plain</Dependent></DependentsList>")},
        {"CFA", "ControlForAutomation",
         Controller("CFA", "ControlForAutomation", "", "<Steps>7</Steps><DiscreteStep/>",
                    Params(Param("D", Type("None"))))},
        {"AT", "AutoTrim",
         Controller("AT", "AutoTrim", Rect(10, 230, 20, 20, "ControlRect"),
                    Image("Released", 180) + Image("Pushed", 181), Params(Param("C", Type("MouseDown"))))},
        {"FST", "FixedStateToggleWithOff",
         Controller("FST", "FixedStateToggleWithOff", Rect(40, 230, 20, 20, "ControlRect"), kToggleImages,
                    Params(Param("B", "<RegisterType State=\"250\">FixedState</RegisterType>" + Type("MouseDown"))))},
        {"Arc", "Arc",
         Controller("Arc", "Arc", Rect(70, 230, 40, 40, "ControlRect"), arcSettings,
                    "<Direction>none</Direction>" + Rect(72, 232, 36, 36, "GeneralRect1") +
                        Params(Param("A", Type("Graph") + Type("MouseVertical")) + Param("B", Type("Graph")) +
                               Param("C", Type("User2"))))},
        {"ArcM", "ArcMarker",
         Controller("ArcM", "ArcMarker", Rect(120, 230, 40, 40, "ControlRect"), arcSettings,
                    Params(Param("A", Type("MouseVertical")) + Param("B", Type("User1"))))},
        {"Bar", "Bar",
         Controller("Bar", "Bar", Rect(170, 230, 80, 14, "ControlRect"), barSettings,
                    "<Direction>vertical</Direction>" +
                        Params(Param("A", Type("Graph") + Type("MouseHorizontal")) + Param("C", Type("User2"))))},
        {"BarM", "BarMarker",
         Controller("BarM", "BarMarker", Rect(170, 250, 80, 14, "ControlRect"),
                    barSettings + "<MarkThickness>2.5</MarkThickness>",
                    Rect(172, 251, 76, 12, "GeneralRect1") +
                        Params(Param("A", Type("MouseHorizontal")) + Param("B", Type("User1"))))},
        {"TE", "TextEntry",
         Controller("TE", "TextEntry", Rect(260, 250, 40, 14, "ControlRect"), kToggleImages,
                    "<AcceptableCharactersForTextEntry></AcceptableCharactersForTextEntry>" +
                        Params(Param("A", Type("MouseDown") + "<TextWin Type=\"Value\"/>")))},
        // Its own default set, with characters that XML escapes.
        {"TE2", "TextEntry", Controller("TE2", "TextEntry", Rect(310, 250, 40, 14, "ControlRect"), "", "")},
    };
}

std::string Description()
{
    std::string out;
    for (const Case& c : Cases())
        out += c.xml;
    return out;
}

std::string WrittenGUI(ControlsRig& rig)
{
    tl::XML::CXMLElement root("GUITree", "");
    EXPECT_EQ(rig.gui->WriteToXML(&root), &root);
    std::string text;
    tl::XML::CXMLTreeBuilder(root).WriteToString(text);
    return text;
}

std::string ControlList(const std::string& written)
{
    const std::string open = "<Control_List>", close = "</Control_List>";
    const size_t from = written.find(open), to = written.rfind(close);
    if (from == std::string::npos || to == std::string::npos)
        return "";
    return written.substr(from + open.size(), to - from - open.size());
}

// Per control of the description, what of it the written document lacks:
// an element that no written element of the same place holds (tag,
// attributes a subset, numbers compared as numbers, texts equal).
std::map<std::string, std::string> Missing(const std::string& description, const std::string& written)
{
    const std::string dir = MakeTempDir("roundtrip");
    WriteFile(dir + "/d.xml", "<r>" + description + "</r>");
    WriteFile(dir + "/w.xml", written);
    const ProcessResult out = RunPython(R"(
import sys, xml.etree.ElementTree as ET
def same(a, b):
    if a == b:
        return True
    try:
        return abs(float(a) - float(b)) <= 1e-6 * max(1.0, abs(float(a)))
    except ValueError:
        return False
def alike(w, d):
    if w.tag != d.tag or not same((w.text or '').strip(), (d.text or '').strip()):
        return False
    return all(k in w.attrib and same(w.attrib[k], v) for k, v in d.attrib.items())
def holds(w, d):
    return alike(w, d) and not lacking(w, d, '')
def lacking(w, d, path):
    used, out = set(), []
    for dc in d:
        free = [i for i in range(len(w)) if i not in used]
        held = [i for i in free if holds(w[i], dc)]
        if held:
            used.add(held[0])
            continue
        here = path + '/' + dc.tag
        near = [i for i in free if alike(w[i], dc)]
        if near:
            used.add(near[0])
            out += lacking(w[near[0]], dc, here)
        else:
            out.append(here + ': ' + ET.tostring(dc, encoding='unicode').strip()[:300])
    return out
written = {c.get('Name'): c for c in ET.parse(sys.argv[2]).getroot().iter('cCONTROLLER')}
for d in ET.parse(sys.argv[1]).getroot():
    w = written.get(d.get('Name'))
    if w is None:
        print(d.get('Name'), 'not written')
        continue
    for m in lacking(w, d, ''):
        print(d.get('Name'), m)
)",
                                        {dir + "/d.xml", dir + "/w.xml"});
    EXPECT_EQ(out.status, 0) << out.out;
    std::map<std::string, std::string> missing;
    size_t at = 0;
    while (at < out.out.size()) {
        size_t end = out.out.find('\n', at);
        if (end == std::string::npos)
            end = out.out.size();
        const std::string line = out.out.substr(at, end - at);
        const size_t blank = line.find(' ');
        missing[line.substr(0, blank)] += line.substr(blank + 1) + "\n";
        at = end + 1;
    }
    return missing;
}

// The drawing with the frames' owners (object addresses) numbered by first
// appearance.
nlohmann::json Drawing(tl::ZCGUIControl& control)
{
    nlohmann::json drawn = ControlsRig::Drawn(control);
    std::map<int64_t, int> owners;
    for (auto& record : drawn)
        if (record.contains("owner")) {
            const int64_t owner = record["owner"].get<int64_t>();
            record["owner"] = owners.emplace(owner, int(owners.size())).first->second;
        }
    return drawn;
}

// Empty when both drawings are the same; else the first record that differs.
std::string FirstDifference(const nlohmann::json& actual, const nlohmann::json& expected)
{
    for (size_t i = 0; i < std::max(actual.size(), expected.size()); ++i) {
        const std::string a = i < actual.size() ? actual[i].dump() : "(none)";
        const std::string e = i < expected.size() ? expected[i].dump() : "(none)";
        if (a != e)
            return "record " + std::to_string(i) + ": " + a.substr(0, 300) + "\n  instead of " + e.substr(0, 300);
    }
    return "";
}

// Empty when both texts are the same; else the first line that differs.
std::string FirstDifferentLine(const std::string& actual, const std::string& expected)
{
    size_t line = 1, at = 0;
    while (at < actual.size() || at < expected.size()) {
        const size_t a = std::min(actual.find('\n', at), actual.size());
        const size_t e = std::min(expected.find('\n', at), expected.size());
        if (actual.compare(at, a - at, expected, at, e - at) != 0)
            return "line " + std::to_string(line) + ": " + actual.substr(at, a - at) + "\n  instead of " +
                   expected.substr(at, e - at);
        if (a != e)
            break;
        at = a + 1;
        ++line;
    }
    return actual == expected ? "" : "line " + std::to_string(line) + ": the texts end apart";
}

void SetStates(ControlsRig& rig)
{
    for (const auto& [name, state] :
         std::vector<std::pair<const char*, double>>{{"A", 620}, {"B", 270}, {"C", 400}, {"D", 550}, {"Curve", 300}})
        rig.SetState(name, state);
}

} // namespace

TEST(DescriptionRoundTrip, EveryControlClassWritesWhatItReadsAndDrawsTheSame)
{
    std::set<std::string> covered;
    for (const Case& c : Cases())
        covered.insert(c.type);
    for (size_t i = 0; i < tl::NumDefaultControlTypes(); ++i)
        EXPECT_EQ(covered.count(tl::DefaultControlTypeName(i)), 1u)
            << "no description of class " << tl::DefaultControlTypeName(i);

    const std::string description = Description();
    ControlsRig first(description, Parameters(), Pictures());
    const std::string written = WrittenGUI(first);
    ControlsRig second(ControlList(written), Parameters(), Pictures());
    const std::string again = WrittenGUI(second);

    const std::map<std::string, std::string> missing = Missing(description, written);
    SetStates(first);
    SetStates(second);
    for (const Case& c : Cases()) {
        SCOPED_TRACE(std::string(c.name) + " (" + c.type + ")");
        const auto lacking = missing.find(c.name);
        EXPECT_TRUE(lacking == missing.end()) << "the written description lacks:\n" << lacking->second;
        tl::ZCGUIControl* before = first.Control(c.name);
        tl::ZCGUIControl* after = second.Control(c.name);
        ASSERT_TRUE(before != nullptr && after != nullptr);
        EXPECT_STREQ(after->GetControlClass(), c.type);
        EXPECT_EQ(FirstDifference(Drawing(*after), Drawing(*before)), "");
    }
    EXPECT_EQ(FirstDifferentLine(again, written), "");
}
