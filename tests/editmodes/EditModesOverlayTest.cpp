// The mouse-position overlay and the graphic-stream dump of the edit modes,
// read back by tools the project did not write: gs_decode.py, PyYAML,
// xmllint, rsvg-convert and PIL.
#include "editmodes/CTolvaEditModes_X.h"
#include "editmodes/EditModesRig.h"
#include "files/FMSystemFolders.h"
#include "files/ZCStPath.h"
#include "graph/ZCGraphData.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "gui/ZCStaticText.h"
#include "support/AutomationControls.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
using namespace tolva_test;
using Rect = tl::ZURect<short>;

namespace {

bool Move(EditModesRig& r, short x, short y)
{
    EditModesRig::Event e = EditModesRig::At(x, y);
    e.SetMouseButtonPressed(tl::PluginViewManager::eMouseButtonLeft, false);
    e.SetMouseClickCount(tl::PluginViewManager::eClickNone);
    return r.modes->DoMouseMove(e);
}

std::string Desktop()
{
    const tl::FM::ZCStPath desktop(tl::eUserDomain, tl::eDesktopFolder);
    return desktop.GetNativePathString().c_str();
}

} // namespace

// The rectangle stays inside the 400 x 300 GUI; the text shows the pointer
// as it is. The overlay starts at the last location.
TEST(EditModesOverlay, FollowsThePointerInsideTheGUI)
{
    EditModesRig r;
    EXPECT_FALSE(Move(r, 5, 7)) << "a move without an editor is not consumed";
    r.modes->MouseInfo_ToggleOnOff();
    ASSERT_TRUE(r.modes->IsMouseInfoOn());
    EXPECT_EQ(r.modes->GetMouseOverlay()->GetDrawableRect(), Rect(17, 15, 32, 75));
    EXPECT_STREQ(r.modes->GetMouseOverlay()->GetText().c_str(), "X:5 Y:7");

    struct Case {
        short x, y;
        Rect rect; // top, left, bottom, right
        const char* text;
    } cases[] = {
        {-3, 12, Rect(22, 10, 37, 70), "X:-3 Y:12"},
        {100, -40, Rect(10, 110, 25, 170), "X:100 Y:-40"},
        {395, 290, Rect(285, 340, 300, 400), "X:395 Y:290"},
        {330, 275, Rect(285, 340, 300, 400), "X:330 Y:275"},
        {331, 276, Rect(285, 340, 300, 400), "X:331 Y:276"},
        {-32768, 32767, Rect(285, 10, 300, 70), "X:-32768 Y:32767"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(Move(r, c.x, c.y));
        EXPECT_EQ(r.modes->GetMouseOverlay()->GetDrawableRect(), c.rect) << c.text;
        EXPECT_STREQ(r.modes->GetMouseOverlay()->GetText().c_str(), c.text);
        EXPECT_EQ(r.modes->GetLastMouseLocation(), tl::ZCPoint2D<short>(c.x, c.y));
    }
    r.modes->MouseInfo_ToggleOnOff();
    EXPECT_FALSE(r.modes->IsMouseInfoOn());
    EXPECT_FALSE(Move(r, 50, 50));
}

// A black solid rectangle, a white one-pixel wire around it and the text in
// white in a frame over it; every draw asks for the next full redraw.
TEST(EditModesOverlay, DrawsBlackWithAWhiteBorderAndText)
{
    EditModesRig r;
    {
        r.rig.gui->SettleRedraws();
        ControlsRig::Writer off(0);
        EXPECT_EQ(r.modes->GetDrawInstructions(off), 0);
        EXPECT_EQ(off.GetStreamMemObj().GetPtrSize(), 0u);
        EXPECT_EQ(r.rig.gui->GetRedrawCounter(), 0);
    }
    Move(r, 100, 100);
    r.modes->MouseInfo_ToggleOnOff();
    ControlsRig::Writer writer(0);
    {
        tl::SGSStream head;
        head.rect.w = 400;
        head.rect.h = 300;
        tl::tlGS::ZCStGSStreamStructWriter stream(writer, head);
        EXPECT_EQ(r.modes->GetDrawInstructions(writer), 0);
    }
    EXPECT_GT(r.rig.gui->GetRedrawCounter(), 0);
    const nlohmann::json records = ControlsRig::Decode(writer);
    const std::vector<nlohmann::json> shapes = ControlsRig::Only(records, "dVIN");
    ASSERT_EQ(shapes.size(), 2u) << records.dump();
    EXPECT_EQ(shapes[0]["color"], nlohmann::json({0, 0, 0, 255})) << shapes[0].dump();
    EXPECT_EQ(shapes[1]["color"], nlohmann::json({255, 255, 255, 255})) << shapes[1].dump();

    // The overlay spans (110, 110) to (170, 125).
    const auto px = ControlsRig::RenderedPixels(writer, 400, 300, {{112, 123}, {168, 112}, {110, 117}, {90, 90}});
    ASSERT_EQ(px.size(), 4u);
    for (int i : {0, 1})
        EXPECT_LT(px[i][0] + px[i][1] + px[i][2], 60) << "black inside " << i;
    EXPECT_GT(px[2][0] + px[2][1] + px[2][2], 300) << "the white border";
    EXPECT_LT(px[3][3], 10) << "nothing drawn outside";
}

// Code 17: the GUI's full drawing with remarks as "gs", "yaml" and "svg"
// desktop files, then the algorithm's graph data (its automation controls')
// as "graph_data".
TEST(EditModesDumps, GraphicStreamFilesOnTheDesktop)
{
    EnableEditMode();
    EditModesRig r;
    ASSERT_TRUE(r.rig.alg->IsEditModeEnabled());
    const uint32_t alpha = r.rig.ParamID("Alpha");
    tl::ZCGraphData<tl::ZCPoint2D<short>> graph(r.rig.container->GetResContainerRefRef());
    graph.ResizeGraph(4);
    r.rig.alg->m_Params[alpha].SetGraphDataObject(&graph);
    // The description's control on Alpha is its automation control.
    ASSERT_NE(r.rig.alg->GetAutomationManager().GetAutomationControlByLeadParamID(alpha), nullptr);
    Move(r, 300, 200);
    r.modes->MouseInfo_ToggleOnOff();

    r.Popup(300, 200, r.Path({"Dump GS Files To Desktop"}));
    const std::string base = Desktop() + "/" + r.rig.alg->GetAlgName().c_str();
    for (const char* ext : {".gs", ".yaml", ".svg", ".graph_data"})
        ASSERT_TRUE(boost::filesystem::exists(base + ext)) << ext;

    // Every command's length checked, every block inline.
    const ProcessResult gs =
        RunProgram({TOLVA_TEST_PYTHON, std::string(TOLVA_TEST_SUPPORT_DIR) + "/gs_decode.py", "--json", base + ".gs"});
    ASSERT_EQ(gs.status, 0) << gs.out;
    const nlohmann::json records = nlohmann::json::parse(gs.out, nullptr, false);
    EXPECT_FALSE(ControlsRig::Only(records, "#REM").empty()) << "remarks are on";
    // The graph parameter's id, then its four points, reach "graph_data".
    const ProcessResult loaded = RunPython("import sys, yaml\n"
                                           "with open(sys.argv[1]) as f:\n"
                                           "    yaml.safe_load(f)\n"
                                           "with open(sys.argv[2]) as f:\n"
                                           "    s = yaml.safe_load(f)['stream']['contents']\n"
                                           "print([c['MetaData'] for c in s if 'MetaData' in c])\n"
                                           "print([len(c['DataHere']['the_data']) for c in s if 'DataHere' in c])\n",
                                           {base + ".yaml", base + ".graph_data"});
    EXPECT_EQ(loaded.status, 0) << loaded.out;
    EXPECT_EQ(loaded.out, "['ParamID: " + std::to_string(alpha) + "']\n[8]\n") << ReadFile(base + ".graph_data");

    const ProcessResult lint = RunProgram({"xmllint", "--noout", base + ".svg"});
    EXPECT_EQ(lint.status, 0) << lint.out;
    const std::string dir = MakeTempDir("svg");
    const ProcessResult png =
        RunProgram({"rsvg-convert", "-w", "400", "-h", "300", "-o", dir + "/dump.png", base + ".svg"});
    ASSERT_EQ(png.status, 0) << png.out;
    // The overlay spans (310, 210) to (370, 225).
    const ProcessResult read = RunPython(R"(
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert('RGBA')
for p in [(312, 223), (368, 212), (310, 217)]:
    print(sum(im.getpixel(p)[:3]))
)",
                                         {dir + "/dump.png"});
    ASSERT_EQ(read.status, 0) << read.out;
    std::vector<int> sums;
    for (size_t at = 0; at < read.out.size();) {
        size_t used = 0;
        sums.push_back(std::stoi(read.out.substr(at), &used));
        at += used + 1;
    }
    ASSERT_EQ(sums.size(), 3u);
    EXPECT_LT(sums[0], 60);
    EXPECT_LT(sums[1], 60);
    EXPECT_GT(sums[2], 300);
}
