#include "gui/CStandardGUI_X.h"

#include "GUIDrawingRig.h"
#include "foundation/ZTErrName.h"
#include "gui/ZCGUIControl.h"
#include "support/TestEnvironment.h"
#include "views/ZCBaseImage.h"
#include "views/ZCBaseImageVector.h"
#include "xml/CXMLElement.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
using namespace tolva_test;

namespace {

std::string Written(tl::CStandardGUI_X& gui)
{
    tl::XML::CXMLElement root("GUITree", "");
    EXPECT_EQ(gui.WriteToXML(&root), &root);
    return XMLText(root);
}

// The document's outline as python's xml.etree sees it, after xmllint has
// read it: each element as its path of tags with its sorted attributes.
std::string Outline(const std::string& text)
{
    const std::string dir = MakeTempDir("guixml");
    WriteFile(dir + "/gui.xml", text);
    EXPECT_EQ(RunProgram({"xmllint", "--noout", dir + "/gui.xml"}).status, 0) << text;
    const auto out = RunPython(R"(
import sys
import xml.etree.ElementTree as ET
def walk(e, path):
    here = path + '/' + e.tag
    print(here, ' '.join('%s=%s' % kv for kv in sorted(e.attrib.items())))
    for c in e:
        walk(c, here)
walk(ET.parse(sys.argv[1]).getroot(), '')
)",
                               {dir + "/gui.xml"});
    EXPECT_EQ(out.status, 0) << out.out;
    return out.out;
}

} // namespace

// A GUI without pictures and toolbar writes its view, order and controls
// only; "ViewRect_List" even when there is nothing else.
TEST(GUIWriter, SmallestDocuments)
{
    DrawingRig rig;
    rig.Read("<ViewRect_List><Rect left=\"0\" top=\"0\" width=\"300\" height=\"200\"/></ViewRect_List>"
             "<Control_List>" +
             Knob("A", "1 2 3 4") + "</Control_List>");
    const std::string outline = Outline(Written(rig.gui));
    std::vector<std::string> tops;
    for (size_t at = 0; (at = outline.find("\n/GUITree/", at)) != std::string::npos; ++at) {
        const size_t start = at + 10, end = outline.find_first_of(" /\n", start);
        if (outline[end] != '/')
            tops.push_back(outline.substr(start, end - start));
    }
    EXPECT_EQ(tops, (std::vector<std::string>{"ref", "ViewRect_List", "ControlOrder_List", "Control_List"})) << outline;
    EXPECT_EQ(outline.substr(0, outline.find('\n')), "/GUITree version=4");
    EXPECT_NE(outline.find("/GUITree/ref name=Default_Plugin\n"), std::string::npos);
    EXPECT_NE(outline.find("/GUITree/ViewRect_List/Rect height=200 left=0 top=0 width=300\n"), std::string::npos);
    EXPECT_NE(outline.find("/GUITree/ControlOrder_List/ControlOrder SubComp=Sub1\n"
                           "/GUITree/ControlOrder_List/ControlOrder/Control Name=A\n"),
              std::string::npos)
        << outline;

    DrawingRig empty;
    EXPECT_EQ(Outline(Written(empty.gui)),
              "/GUITree version=4\n/GUITree/ref name=Default_Plugin\n/GUITree/ViewRect_List \n"
              "/GUITree/ViewRect_List/Rect height=0 left=0 top=0 width=0\n");
}

namespace {

const std::string kFullDescription =
    "<ViewRect_List><Rect left=\"0\" top=\"0\" width=\"300\" height=\"200\"/></ViewRect_List>"
    "<Pict_List><Image Type=\"About\" ResID=\"-5\"/><Image Type=\"Icon\" ResID=\"31\"/>"
    "<Image Type=\"Base\" ResID=\"10\"/><Image Type=\"Base\" ResID=\"-1\"/>"
    "<Image Type=\"Base\" ResID=\"11\"><PositionRect left=\"5\" top=\"6\" width=\"7\" height=\"8\"/></Image>"
    "<AdditionalImageList><Image Type=\"Base\" ResID=\"12\"/></AdditionalImageList>"
    "<AdditionalImageList/></Pict_List>"
    "<ToolBarControl_List><ToolButton Name=\"H\" type=\"Help\"><ControlRect left=\"250\" top=\"2\" width=\"20\" "
    "height=\"10\"/></ToolButton></ToolBarControl_List>"
    "<Control_List>" +
    Knob("A", "10 10 20 20", "<Flags><DefaultDraw/></Flags>") + Knob("B", "40 10 20 20") + Knob("C", "70 10 20 20") +
    "<cCONTROLLER Name=\"Auto\"><Class AutomationType=\"Param\"/></cCONTROLLER></Control_List>"
    "<ControlOrder_List><ControlOrder><Control Name=\"C\"/><Dummy/><Control Name=\"A\"/></ControlOrder>"
    "</ControlOrder_List>";

} // namespace

// Every list of a full GUI, checked as a tree: pictures with their types,
// a place and a rectangle only for a picture that does not cover the view, the
// toolbar button, the current order with its placeholder, and the
// controls without it.
TEST(GUIWriter, EveryListAsATree)
{
    DrawingRig rig;
    rig.Read(kFullDescription);
    rig.gui.PrepareControlOrder();
    const std::string outline = Outline(Written(rig.gui));
    const std::string pictures = "/GUITree/Pict_List \n"
                                 "/GUITree/Pict_List/Image ResID=-5 Type=About\n"
                                 "/GUITree/Pict_List/Image ResID=31 Type=Icon\n"
                                 "/GUITree/Pict_List/Image ResID=10 Type=Base\n"
                                 "/GUITree/Pict_List/Image ResID=11 Type=Base\n"
                                 "/GUITree/Pict_List/Image/PositionRect height=8 left=5 top=6 width=7\n"
                                 "/GUITree/Pict_List/Image/Rect height=8 left=5 top=6 width=7\n"
                                 "/GUITree/Pict_List/AdditionalImageList \n"
                                 "/GUITree/Pict_List/AdditionalImageList/Image ResID=12 Type=Base\n"
                                 "/GUITree/ToolBarControl_List \n"
                                 "/GUITree/ToolBarControl_List/ToolButton Name=H type=Help\n";
    EXPECT_NE(outline.find(pictures), std::string::npos) << outline;
    const std::string order = "/GUITree/ControlOrder_List \n"
                              "/GUITree/ControlOrder_List/ControlOrder SubComp=Sub1\n"
                              "/GUITree/ControlOrder_List/ControlOrder/Control Name=C\n"
                              "/GUITree/ControlOrder_List/ControlOrder/Dummy \n"
                              "/GUITree/ControlOrder_List/ControlOrder/Control Name=A\n"
                              "/GUITree/ControlOrder_List/ControlOrder/Control Name=B\n"
                              "/GUITree/ControlOrder_List/ControlOrder/Control Name=Auto\n"
                              "/GUITree/Control_List \n"
                              "/GUITree/Control_List/cCONTROLLER Name=C Page=0\n";
    EXPECT_NE(outline.find(order), std::string::npos) << outline;
    std::vector<std::string> written;
    for (size_t at = 0; (at = outline.find("/GUITree/Control_List/cCONTROLLER Name=", at)) != std::string::npos; ++at)
        written.push_back(outline.substr(at + 39, outline.find_first_of(" \n", at + 39) - at - 39));
    EXPECT_EQ(written, (std::vector<std::string>{"C", "A", "B", "Auto"}));
}

// What is written reads back into a GUI with the same controls, order,
// places and pictures, and that GUI writes the same document again.
TEST(GUIWriter, WrittenDescriptionReadsBackToTheSameGUI)
{
    DrawingRig rig;
    rig.Read(kFullDescription);
    rig.gui.PrepareControlOrder();
    const std::string first = Written(rig.gui);

    DrawingRig again;
    again.Read(first.substr(first.find('>', first.find("<GUITree")) + 1,
                            first.rfind("</GUITree>") - first.find('>', first.find("<GUITree")) - 1));
    again.gui.PrepareControlOrder();
    EXPECT_EQ(again.Names(), (std::vector<std::string>{"C", "Dummy", "A", "B", "Auto"}));
    ASSERT_EQ(again.Names(), rig.Names());
    for (size_t i = 0; i < rig.gui.m_Controls.size(); ++i)
        EXPECT_EQ(again.gui.m_Controls[i]->GetDrawableRect(), rig.gui.m_Controls[i]->GetDrawableRect()) << i;
    EXPECT_EQ(again.gui.GetDrawableRect(), rig.gui.GetDrawableRect());
    // A picture keeps its place, one that covers the view its size.
    auto place = [](DrawingRig& r, short id) {
        tl::ZCBaseImageVector& pictures = *r.gui.m_PictVectors.at(0);
        for (unsigned i = 0; i < pictures.GetImagesVectorSize(); ++i)
            if (pictures.GetImagePtr(i) != nullptr && pictures.GetImagePtr(i)->GetResID() == id)
                return pictures.GetImagePtr(i)->GetBoundRect();
        return tl::ZURect<short>(-1, -1, -1, -1);
    };
    EXPECT_EQ(place(again, 10), tl::ZURect<short>(0, 0, 200, 300));
    EXPECT_EQ(place(again, 11), tl::ZURect<short>(6, 5, 14, 12));
    EXPECT_EQ(place(rig, 11), place(again, 11));
    EXPECT_EQ(again.gui.GetAboutPictID(), -5);
    EXPECT_EQ(again.gui.GetIconPictID(), 31);
    EXPECT_EQ(again.gui.GetNumToolbarButtons(), 1u);
    EXPECT_EQ(Written(again.gui), first);
}
