/*
 * Drives a radio button control with synthetic mouse and key events and checks three results: the
 * state it requests for its parameter, its own current index, and the instructions it draws. The
 * control divides its area in one of two ways, and both are covered: a regular grid whose cells
 * are numbered by row and column, and lists of divisions that carry their own rectangle, image,
 * identifier and neighbours. A test builds the control from an XML description through RadioRig,
 * sends an event, then compares the collected requests with a literal vector. The neighbour search
 * is also compared with a second implementation in python, and written descriptions are parsed by
 * outside tools before they are read back.
 */
#include "controls/CRadioButton_X.h"

#include "graph/ZCGraphData.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "support/GUIControlRig.h"
#include "support/TestEnvironment.h"
#include "xml/CXMLElement.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace tl = TOLVA_NAMESPACE;

namespace tolva_test {
namespace {

using tl::CRadioButton_X;
using Event = tl::PluginViewManager::ZCEventData;

// A radio control over "Cont" at 10, 20 of 90 x 60; classBody goes into "Class".
std::string RadioXML(const std::string& classBody, const std::string& extra = "")
{
    // Image 700 is the background and 701 the foreground; the drawing tests search for these
    // numbers. The control covers x 10 to 100 and y 20 to 80 in the coordinates of its parent.
    return "<cCONTROLLER Name=\"Radio\"><Class Type=\"RadioButton\">" + classBody +
           "</Class><ControlRect left=\"10\" top=\"20\" width=\"90\" height=\"60\"/>"
           "<ImageList Type=\"BackGround\"><Image ResID=\"700\"/></ImageList>"
           "<ImageList Type=\"ForeGround\"><Image ResID=\"701\"/></ImageList>"
           "<ParameterList>" +
           ParamXML("Cont", {"RadioButton"}) + "</ParameterList>" + extra + "</cCONTROLLER>";
}

// Two rows of three columns, so on the 90 x 60 control a cell is 30 x 30 and its index is row * 3
// + column, from 0 to 5.
const char* kGrid = "<NumVertDivisions>2</NumVertDivisions><NumHorizDivisions>3</NumHorizDivisions>";

// Divisions with identifiers that are not their list positions.
const char* kDivisions =
    "<DivisionList>"
    "<Division ID=\"10\"><Image ResID=\"810\"/><Rect left=\"0\" top=\"0\" right=\"30\" bottom=\"60\"/>"
    "<Neighbors right=\"20\"/></Division>"
    "<Division ID=\"20\"><Image ResID=\"820\"/><Rect left=\"30\" top=\"0\" right=\"60\" bottom=\"60\"/>"
    "<Neighbors left=\"10\" right=\"30\"/></Division>"
    "<Division ID=\"30\"><Image ResID=\"830\"/><Rect left=\"60\" top=\"0\" right=\"90\" bottom=\"60\"/>"
    "<Neighbors left=\"20\"/></Division>"
    "</DivisionList>";

// A single click with the left button down. ClickAt replaces the location, so tests that go
// through it pass 0, 0 here and only the buttons and modifiers count.
Event Click(int x, int y)
{
    Event e;
    e.SetMouseLocation(tl::ZCPoint2D<short>(short(x), short(y)));
    e.SetMouseClickCount(tl::PluginViewManager::eClickSingle);
    e.SetMouseButtonPressed(tl::PluginViewManager::eMouseButtonLeft, true);
    return e;
}

Event KeyEvent(tl::PluginViewManager::ZEKeyCode code)
{
    Event e;
    e.SetKeyCode(code);
    return e;
}

// The helpers work on the one parameter kCont: an action is sent to the control, the buffer chain
// it returns is handed back to the algorithm, and the requested states are the result.
struct RadioRig : GUIControlRig {
    std::unique_ptr<CRadioButton_X> Radio(const std::string& xml, double state = 0)
    {
        // The state has to be in place before the control is made, because the tests expect the
        // new control to start with it as its index.
        SetState(kCont, state);
        auto radio = Make<CRadioButton_X>(xml);
        radio->FinishCreate();
        // The result is dropped on purpose: requests made while the control is created must not
        // show up in the first vector a test compares.
        Updates(kCont);
        return radio;
    }
    // The states requested by a click at (x, y) relative to the control.
    std::vector<double> ClickAt(CRadioButton_X& radio, int x, int y, Event e)
    {
        // Mouse locations are in parent coordinates, so the control's origin of 10, 20 is added: a
        // click at (30, 0) is sent as (40, 20). The event is a copy, and the caller's stays as it
        // was.
        e.SetMouseLocation(tl::ZCPoint2D<short>(short(10 + x), short(20 + y)));
        tl::ZURect<double> limits;
        bool handled = true;
        tl::ZTBufferChain* c = radio.MouseDown(e, &limits, handled);
        // The chain returned by the control belongs to the caller and goes back to the algorithm
        // that supplies the buffers; without this each simulated click would leave one behind.
        alg.FreeBuffers(c);
        return Updates(kCont);
    }
    std::vector<double> Press(CRadioButton_X& radio, tl::PluginViewManager::ZEKeyCode code)
    {
        Event e = KeyEvent(code);
        bool handled = false;
        tl::ZTBufferChain* c = radio.Key(e, handled);
        alg.FreeBuffers(c);
        return Updates(kCont);
    }
    // One line per instruction with its image number and clip rectangle, such as "ePNG 701 [30,
    // 30, 31, 31]", where the clip reads x, y, width, height.
    std::string Drawn(CRadioButton_X& radio)
    {
        tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
        radio.GetDrawInstructions(writer);
        return DecodedLines(writer, "id", "resid,clip_rect");
    }
};

// Checks the mapping from position to index on both sides of the cell borders: x = 29 is still
// column 0 and x = 30 is column 1. The point (90, 60) lies just past the last cell, where 90 / 30
// = 3 and 60 / 30 = 2 are capped to column 2 and row 1, giving 1 * 3 + 2 = 5.
TEST(RadioButton, GridClicksChooseRowByColumnAndCapTheEdges)
{
    RadioRig rig;
    auto radio = rig.Radio(RadioXML(kGrid), 900);
    EXPECT_EQ(radio->GetDirection(), tl::eDirectionToggle);
    const struct {
        int x, y;
        uint32_t index;
    } cases[] = {{0, 0, 0}, {29, 29, 0}, {30, 0, 1}, {30, 30, 4}, {89, 59, 5}, {90, 60, 5}, {60, 30, 5}, {0, 59, 3}};
    for (const auto& c : cases) {
        // 900 is no cell index, so every case, including those that choose cell 0, asks for a
        // state other than the current one and does not depend on the case before it.
        rig.SetState(kCont, 900);
        EXPECT_EQ(rig.ClickAt(*radio, c.x, c.y, Click(0, 0)), std::vector<double>{double(c.index)})
            << c.x << "," << c.y;
        // The index is checked apart from the request because the two can differ: a Shift click in
        // the next test moves the index without requesting anything.
        EXPECT_EQ(radio->GetCurrentIndex(), c.index);
    }
}

TEST(RadioButton, AltCtrlWindowsKeyOrTheRightButtonDoNothingShiftDoes)
{
    RadioRig rig;
    auto radio = rig.Radio(RadioXML(kGrid), 0);
    // Shift has to stay last. It is the one case that moves the index, to 5, and the others expect
    // to find it still at 0.
    const struct {
        tl::ZEModifier modifier;
        bool right;
    } cases[] = {{tl::eModifierAlt, false},
                 {tl::eModifierControl, false},
                 {tl::eModifierWindowsKey, false},
                 {tl::eModifierNone, true},
                 {tl::eModifierShift, false}};
    for (const auto& c : cases) {
        Event e = Click(0, 0);
        if (c.modifier != tl::eModifierNone)
            e.SetKeyModifier(c.modifier, true);
        // Click already pressed the left button, so the right-button case has both down and still
        // must be refused.
        e.SetMouseButtonPressed(tl::PluginViewManager::eMouseButtonRight, c.right);
        // Shift reaches the cell but the registration asks for no modifier.
        EXPECT_EQ(rig.ClickAt(*radio, 89, 59, e).size(), 0u) << c.modifier;
        EXPECT_EQ(radio->GetCurrentIndex(), c.modifier == tl::eModifierShift ? 5u : 0u) << c.modifier;
    }
}

// ButtonsDrawArea is given in the same coordinates as the control's rectangle: left 40 minus the
// origin 10 is 30, so the two columns cover 30 to 60 and 60 to 90 inside the control.
TEST(RadioButton, GridCellsAreHitWhereTheyAreDrawnAndAFlatAreaChangesNothing)
{
    RadioRig rig;
    // Two columns over the right two thirds of the control.
    auto radio = rig.Radio(RadioXML("<NumHorizDivisions>2</NumHorizDivisions>"
                                    "<ButtonsDrawArea left=\"40\" top=\"20\" right=\"100\" bottom=\"80\"/>"),
                           900);
    // x = 50 lies in the first drawn cell; over the whole control it would be the second.
    EXPECT_EQ(rig.ClickAt(*radio, 50, 10, Click(0, 0)), std::vector<double>{0});
    // (60 - 30) / 30 = 1, the first pixel of the second column.
    EXPECT_EQ(rig.ClickAt(*radio, 60, 10, Click(0, 0)), std::vector<double>{1});
    const std::string drawn = rig.Drawn(*radio);
    // The second cell starts at 60 and is 30 wide and 60 high; the clip is one pixel larger each
    // way, hence 31 and 61.
    EXPECT_NE(drawn.find("ePNG 701 [60, 0, 31, 61]"), std::string::npos) << drawn;

    // With a height of 0 there is no cell a click could land in. The click must request nothing
    // and leave the index at the 900 the control was created with.
    auto flat = rig.Radio("<cCONTROLLER Name=\"Flat\"><Class Type=\"RadioButton\"/>"
                          "<ControlRect left=\"10\" top=\"20\" width=\"90\" height=\"0\"/><ParameterList>" +
                              ParamXML("Cont", {"RadioButton"}) + "</ParameterList></cCONTROLLER>",
                          900);
    EXPECT_EQ(rig.ClickAt(*flat, 5, 0, Click(0, 0)).size(), 0u);
    EXPECT_EQ(flat->GetCurrentIndex(), 900u);
}

TEST(RadioButton, GridDrawsTheForegroundClippedToTheCellOnePixelLarger)
{
    RadioRig rig;
    // Index 4 is row 1, column 1, so its cell starts at 30, 30.
    auto radio = rig.Radio(RadioXML(kGrid), 4);
    EXPECT_EQ(radio->GetCurrentIndex(), 4u);
    // The comparison below cuts the text at the end of the first line that mentions 701. It fixes
    // the background as the first instruction and the clipped foreground as the second, and
    // ignores whatever follows.
    const std::string drawn = rig.Drawn(*radio);
    // The clip is x, y, width, height: {top 30, left 30, bottom 61, right 61}.
    EXPECT_EQ(drawn.substr(0, drawn.find('\n', drawn.find("701"))), "ePNG 700 [0, 0, 0, 0]\nePNG 701 [30, 30, 31, 31]")
        << drawn;
}

// Up and Left step back by one, Down and Right step forward by one; the vertical keys do not jump
// a row, as Down from 0 gives 1 and not 3. Stepping back from 0 wraps to 5 and forward from 5 to
// 0.
TEST(RadioButton, GridKeysStepAndWrapAndRequestThroughTheAlgorithm)
{
    RadioRig rig;
    auto radio = rig.Radio(RadioXML(kGrid), 0);
    using K = tl::PluginViewManager::ZEKeyCode;
    // Each step starts from the index the previous one left, so the expected states hold only in
    // this order.
    const struct {
        K key;
        double state;
    } steps[] = {{tl::PluginViewManager::eKeyUp, 5},
                 {tl::PluginViewManager::eKeyRight, 0},
                 {tl::PluginViewManager::eKeyDown, 1},
                 {tl::PluginViewManager::eKeyLeft, 0},
                 {tl::PluginViewManager::eKeyLeft, 5}};
    for (const auto& s : steps)
        EXPECT_EQ(rig.Press(*radio, s.key), std::vector<double>{s.state}) << s.key;
    // Home is not a stepping key: it requests nothing and the index stays at the 5 of the last
    // step.
    EXPECT_TRUE(rig.Press(*radio, tl::PluginViewManager::eKeyHome).empty());
    EXPECT_EQ(radio->GetCurrentIndex(), 5u);
}

// With divisions the parameter's state is the identifier itself: 10, 20 or 30, not 0, 1 or 2.
TEST(RadioButton, DivisionsChooseNavigateAndDrawByIdentifier)
{
    RadioRig rig;
    auto radio = rig.Radio(RadioXML(kDivisions), 10);
    EXPECT_EQ(radio->GetCurrentIndex(), 10u);
    EXPECT_NE(rig.Drawn(*radio).find("ePNG 810"), std::string::npos);

    // The neighbour of the division whose identifier is current, not of
    // the division at that list position.
    EXPECT_EQ(rig.Press(*radio, tl::PluginViewManager::eKeyRight), std::vector<double>{20});
    EXPECT_EQ(rig.Press(*radio, tl::PluginViewManager::eKeyRight), std::vector<double>{30});
    // Division 30 has no right neighbour and none of the divisions has one above. Unlike the grid,
    // a missing neighbour ends the movement instead of wrapping.
    EXPECT_TRUE(rig.Press(*radio, tl::PluginViewManager::eKeyRight).empty());
    EXPECT_TRUE(rig.Press(*radio, tl::PluginViewManager::eKeyUp).empty());
    // Only the image of the current division is drawn, so 830 is present and 810 is gone.
    const std::string drawn = rig.Drawn(*radio);
    EXPECT_NE(drawn.find("ePNG 830"), std::string::npos) << drawn;
    EXPECT_EQ(drawn.find("ePNG 810"), std::string::npos) << drawn;

    EXPECT_EQ(rig.ClickAt(*radio, 35, 5, Click(0, 0)), std::vector<double>{20});
    // Outside every division the unchanged index is sent again.
    rig.SetState(kCont, 0);
    // The last rectangle ends at 90, so 95 hits nothing. The state was just set to 0, yet 20 is
    // requested: the value comes from the control's own index, left by the click before.
    EXPECT_EQ(rig.ClickAt(*radio, 95, 5, Click(0, 0)), std::vector<double>{20});
}

TEST(RadioButton, GraphDataSelectsTheDivisionListAndIgnoresListsBeyondTheLast)
{
    RadioRig rig;
    tl::ZCGraphData<tl::ZCPoint2D<short>> graph(rig.container);
    graph.ResizeGraph(1);
    rig.alg.m_Params[kCont].SetGraphDataObject(&graph);
    // This pointer reaches into the graph data the parameter holds. Later writes to x change the
    // selection, and UpdatePointer makes the control look at it again.
    auto* layout = static_cast<tl::ZCPoint2D<short>*>(rig.alg.GetParamGraphData(kCont)->GetGraphData());
    // List numbers count from 0, so 1 selects the second list. It is set before the control is
    // made, which must therefore start with that list's single division 7.
    layout->x = 1;
    const std::string second = "<DivisionList><Division ID=\"7\"><Rect left=\"0\" top=\"0\" right=\"90\" "
                               "bottom=\"60\"/></Division></DivisionList>";
    auto radio = rig.Radio(RadioXML(std::string(kDivisions) + second), 7);
    ASSERT_EQ(radio->GetActiveDivisions().size(), 1u);
    EXPECT_EQ(radio->GetActiveDivisions()[0].GetID(), 7);

    // With two lists, 2 and -1 name none of them. The valid 0 has to come last, because the
    // expected size of 3 is that of the first list.
    for (short k : {short(2), short(-1), short(0)}) {
        layout->x = k;
        radio->UpdatePointer(0);
    }
    EXPECT_EQ(radio->GetActiveDivisions().size(), 3u);
    // 5 is past the last list, so the selection made by 0 must remain.
    layout->x = 5;
    radio->UpdatePointer(0);
    EXPECT_EQ(radio->GetActiveDivisions().size(), 3u);
}

// A neighbour is the nearest division on a side whose span overlaps or touches. From 1, both 2 and
// 4 lie to the right with gaps of 10 and 40, so 2 wins. A single neighbour in the description
// turns the search off for all four sides of that division.
TEST(RadioButton, NeighboursComeFromGeometryOnlyWhereTheDescriptionGivesNone)
{
    RadioRig rig;
    // 1 and 2 side by side overlapping vertically, 3 touching 2 from below,
    // 4 with only "left" given.
    auto radio =
        rig.Radio(RadioXML("<DivisionList>"
                           "<Division ID=\"1\"><Rect left=\"0\" top=\"0\" right=\"20\" bottom=\"20\"/></Division>"
                           "<Division ID=\"2\"><Rect left=\"30\" top=\"10\" right=\"50\" bottom=\"30\"/></Division>"
                           "<Division ID=\"3\"><Rect left=\"30\" top=\"30\" right=\"50\" bottom=\"50\"/></Division>"
                           "<Division ID=\"4\"><Rect left=\"60\" top=\"0\" right=\"80\" bottom=\"20\"/>"
                           "<Neighbors left=\"2\"/></Division>"
                           "</DivisionList>"));
    const auto& list = radio->GetDivisionLists().at(0);
    // Takes a position in the list but prints identifiers, in the order left, top, right, bottom,
    // with -1 for no neighbour. Position 0 is the division with identifier 1.
    auto neighbours = [&](size_t i) {
        std::ostringstream out;
        for (tl::ENeighbors side : {tl::eNeighborLeft, tl::eNeighborTop, tl::eNeighborRight, tl::eNeighborBottom})
            out << list[i].GetNeighbor(side) << ' ';
        return out.str();
    };
    EXPECT_EQ(neighbours(0), "-1 -1 2 -1 ");
    EXPECT_EQ(neighbours(1), "1 -1 4 3 ");
    // The bottom edge of 2 is the top edge of 3: a gap of 0.
    EXPECT_EQ(neighbours(2), "-1 2 -1 -1 ");
    EXPECT_EQ(neighbours(3), "2 -1 -1 -1 ");
}

// The four rules again in python, on random lists with touching spans, equal
// gaps and 16-bit extremes; both sides print one line per division.
TEST(RadioButton, NeighbourSearchMatchesAnIndependentImplementation)
{
    // The script makes 40 lists from a fixed seed, so each run sees the same input; every fifth
    // list draws its edges from 16-bit extremes. Differences wrap to 16 bits: 32767 - (-32768)
    // becomes -1, a negative gap that does not count. The strict comparison lets the earlier of
    // two equal gaps win. Identifiers may repeat, so a division skips itself by identity and not
    // by number.
    const auto made = RunPython(R"(
import random
random.seed(7)
def s16(v):
    return ((v + 32768) & 0xffff) - 32768
def find(divs):
    out = []
    for d in divs:
        n = list(d['given'])
        if n == [-1, -1, -1, -1]:
            dist = [-1, -1, -1, -1]
            for o in divs:
                if o is d:
                    continue
                cut_lr = s16(d['l'] - o['r']) * s16(o['l'] - d['r']) >= 0
                cut_tb = s16(d['t'] - o['b']) * s16(o['t'] - d['b']) >= 0
                # order top, bottom, right, left; index left 0, top 1, right 2, bottom 3
                for side, cut, gap in ((1, cut_lr, s16(d['t'] - o['b'])), (3, cut_lr, s16(o['t'] - d['b'])),
                                       (2, cut_tb, s16(o['l'] - d['r'])), (0, cut_tb, s16(d['l'] - o['r']))):
                    if cut and gap >= 0 and (dist[side] < 0 or gap < dist[side]):
                        n[side], dist[side] = o['id'], gap
        out.append(n)
    return out
xml, table = '', ''
for li in range(40):
    divs = []
    extreme = li % 5 == 4
    for i in range(random.randint(1, 9)):
        if extreme:
            pick = lambda: random.choice([-32768, -32767, -1, 0, 1, 32766, 32767, random.randint(-32768, 32767)])
            l, t, r, b = pick(), pick(), pick(), pick()
        else:
            l, t = random.randrange(0, 100, 10), random.randrange(0, 100, 10)
            r, b = l + random.choice([10, 20]), t + random.choice([10, 20])
        given = [-1, -1, -1, -1]
        if random.random() < 0.15:
            given[random.randrange(4)] = random.randint(0, 9)
        divs.append(dict(id=random.randint(0, 12), l=l, t=t, r=r, b=b, given=given))
    xml += '<DivisionList>'
    for d in divs:
        g = d['given']
        attrs = ' '.join('%s="%d"' % (k, v) for k, v in zip(('left', 'top', 'right', 'bottom'), g) if v != -1)
        xml += '<Division ID="%d"><Rect left="%d" top="%d" right="%d" bottom="%d"/><Neighbors %s/></Division>' % (
            d['id'], d['l'], d['t'], d['r'], d['b'], attrs)
    xml += '</DivisionList>'
    for i, n in enumerate(find(divs)):
        table += '%d %d %s\n' % (li, i, ' '.join(map(str, n)))
print(xml)
print(table, end='')
)",
                                {});
    ASSERT_EQ(made.status, 0) << made.out;
    // The script prints the whole description on one line and the table after it. The split at the
    // first newline works only while the XML contains none.
    const std::string xml = made.out.substr(0, made.out.find('\n'));
    const std::string expected = made.out.substr(made.out.find('\n') + 1);

    RadioRig rig;
    auto radio = rig.Radio(RadioXML(xml));
    std::ostringstream actual;
    const auto& lists = radio->GetDivisionLists();
    ASSERT_EQ(lists.size(), 40u);
    for (size_t l = 0; l < lists.size(); ++l)
        for (size_t i = 0; i < lists[l].size(); ++i) {
            // Each line must match the script's format exactly: list, position, then left, top,
            // right, bottom, the order in which the script indexes its sides.
            actual << l << ' ' << i;
            for (tl::ENeighbors side : {tl::eNeighborLeft, tl::eNeighborTop, tl::eNeighborRight, tl::eNeighborBottom})
                actual << ' ' << lists[l][i].GetNeighbor(side);
            actual << '\n';
        }
    EXPECT_EQ(actual.str(), expected);
}

// The written description is well-formed for xmllint and python, and reads
// back into the same lists, identifiers, neighbours and images.
TEST(RadioButton, WrittenDescriptionsReadBackToTheSameSettings)
{
    // Runs once with division lists and once with a grid, since each writes different elements.
    // Each description goes through write, outside parsing, read back and clone.
    RadioRig rig;
    for (const std::string& body : {std::string(kDivisions), std::string(kGrid)}) {
        auto radio = rig.Radio(RadioXML(body), 10);
        tl::XML::CXMLElement written("cCONTROLLER", "");
        radio->WriteToXMLWithAlg(&written, &rig.alg);
        const std::string text = XMLText(written);
        const std::string dir = MakeTempDir("radio");
        WriteFile(dir + "/radio.xml", text);
        EXPECT_EQ(RunProgram({"/usr/bin/xmllint", "--noout", dir + "/radio.xml"}).status, 0) << text;
        const auto parsed = RunPython(R"(
import sys, xml.etree.ElementTree as ET
c = ET.parse(sys.argv[1]).getroot().find('Class')
for l in c.findall('DivisionList'):
    for d in l.findall('Division'):
        n = d.find('Neighbors').attrib
        print(d.get('ID'), d.get('ResID'), n['left'], n['top'], n['right'], n['bottom'])
for name in ('NumVertDivisions', 'NumHorizDivisions'):
    if c.find(name) is not None:
        print(name, c.find(name).text)
)",
                                      {dir + "/radio.xml"});
        if (body == kGrid) {
            EXPECT_EQ(parsed.out, "NumVertDivisions 2\nNumHorizDivisions 3\n");
        } else {
            // Sides without a neighbour are written out as -1, although the input left them out,
            // and the image number is an attribute of the division where the input used a child
            // element. The exact match also shows that no grid counts are written beside
            // divisions.
            EXPECT_EQ(parsed.out, "10 810 -1 -1 20 -1\n20 820 10 -1 30 -1\n30 830 20 -1 -1 -1\n");
        }

        tl::XML::CXMLElement* cls = written.SubElement("Class");
        ASSERT_NE(cls, nullptr);
        // A bare control that reads only the "Class" element, so what it holds afterwards comes
        // from the written text and not from the first control.
        CRadioButton_X again(&rig.gui);
        again.ReadFromXMLWithAlgSelf(cls, &rig.alg);
        ASSERT_EQ(again.GetDivisionLists().size(), radio->GetDivisionLists().size());
        for (size_t l = 0; l < again.GetDivisionLists().size(); ++l) {
            const auto& a = again.GetDivisionLists()[l];
            const auto& b = radio->GetDivisionLists()[l];
            ASSERT_EQ(a.size(), b.size());
            for (size_t i = 0; i < a.size(); ++i) {
                EXPECT_EQ(a[i].GetID(), b[i].GetID());
                EXPECT_EQ(a[i].GetRect(), b[i].GetRect());
                EXPECT_EQ(a[i].GetImage().GetResID(), b[i].GetImage().GetResID());
                for (int side = 0; side < tl::kNeighborCount; ++side)
                    EXPECT_EQ(a[i].GetNeighbor(tl::ENeighbors(side)), b[i].GetNeighbor(tl::ENeighbors(side)));
            }
        }
        // The divisions give no grid counts, so there the reader must stay at 0 rows and an empty
        // draw area.
        EXPECT_EQ(again.GetNumVertDivisions(), body == kGrid ? 2u : 0u);
        EXPECT_EQ(again.GetButtonsDrawArea(), body == kGrid ? radio->GetButtonsDrawArea() : tl::ZURect<short>());

        std::unique_ptr<tl::ZCBaseControl> clone(radio->Clone());
        // Confirms the clone's type first; the static_cast on the next line relies on it.
        ASSERT_NE(dynamic_cast<CRadioButton_X*>(clone.get()), nullptr);
        EXPECT_EQ(static_cast<CRadioButton_X&>(*clone).GetDivisionLists().size(), radio->GetDivisionLists().size());
    }
}

} // namespace
} // namespace tolva_test
