#include "editmodes/ZCGUIEditor.h"

#include "editmodes/CTolvaEditModes_X.h"
#include "editmodes/EditModesRig.h"
#include "files/RMResourceManager.h"
#include "instance/PluginInstance.h"
#include "views/NativeMenus.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
using namespace tolva_test;
using tl::Platform::MenuTrackScript;
using Rect = tl::ZURect<short>;

namespace {

constexpr uint32_t S(const char (&c)[5])
{
    return (uint32_t(uint8_t(c[0])) << 24) | (uint32_t(uint8_t(c[1])) << 16) | (uint32_t(uint8_t(c[2])) << 8) |
           uint32_t(uint8_t(c[3]));
}

// Counts its deletions, to show who frees a replaced editor.
struct CountingEditor : tl::ZCGUIEditor {
    CountingEditor(int& deleted) : ZCGUIEditor(nullptr, nullptr, nullptr), count(deleted) {}
    ~CountingEditor() override { ++count; }
    void OnMouseUp(Event*) override { Finish(); }
    int& count;
};

} // namespace

// The host selectors make a GUI maker in move or resize mode and delete only
// a GUI maker; drags go to it with the first button and a single click.
TEST(GUIMaker, SelectorsPickAndDragTheLastControlUnderTheMouse)
{
    EditModesRig r;
    tl::PluginInstance instance;
    instance.SetAlgorithm(r.rig.alg.get());
    instance.SetGUI(r.rig.gui);

    ASSERT_EQ(tl::SetPluginInfo_bool(instance, S("gemc"), true, 0), tl::eNoErr);
    ASSERT_NE(r.Maker(), nullptr);
    EXPECT_EQ(r.Maker()->GetMode(), 1);

    // Beta and Gamma both hold the point; Gamma comes later in the list.
    EXPECT_TRUE(r.Down(r.At(130, 30)));
    EXPECT_EQ(r.Maker()->GetPickedControl(), r.Control("Gamma"));
    EXPECT_EQ(r.Maker()->GetGrabOffset(), tl::ZCPoint2D<short>(10, 10));
    EXPECT_TRUE(r.Drag(200, 150));
    EXPECT_EQ(r.Rect("Gamma"), Rect(140, 190, 180, 250));
    EXPECT_EQ(r.Rect("Beta"), Rect(10, 100, 50, 160));

    // Only the first button with a single click drags.
    auto twice = r.At(10, 10);
    twice.SetMouseClickCount(tl::PluginViewManager::eClickDouble);
    EXPECT_FALSE(r.modes->DoMouseMove(twice));
    auto right = r.At(10, 10);
    right.SetMouseButtonPressed(tl::PluginViewManager::eMouseButtonLeft, false);
    right.SetMouseButtonPressed(tl::PluginViewManager::eMouseButtonRight, true);
    EXPECT_FALSE(r.modes->DoMouseMove(right));
    EXPECT_EQ(r.modes->GetLastMouseLocation(), tl::ZCPoint2D<short>(10, 10));
    EXPECT_EQ(r.Rect("Gamma"), Rect(140, 190, 180, 250));
    EXPECT_TRUE(r.Up());
    EXPECT_NE(r.Maker(), nullptr) << "a maker that did not finish stays";

    // Resize mode: a mouse left of the control's left edge gives a negative width.
    ASSERT_EQ(tl::SetPluginInfo_bool(instance, S("gerc"), true, 0), tl::eNoErr);
    EXPECT_EQ(r.Maker()->GetMode(), 2);
    r.Down(r.At(20, 20));
    r.Drag(5, 60);
    EXPECT_EQ(r.Rect("Alpha"), Rect(10, 10, 60, 5));

    // Empty space clears the pick: later drags do nothing.
    r.Down(r.At(300, 200));
    EXPECT_EQ(r.Maker()->GetPickedControl(), nullptr);
    EXPECT_TRUE(r.Drag(50, 50));
    EXPECT_EQ(r.Rect("Alpha"), Rect(10, 10, 60, 5));

    ASSERT_EQ(tl::SetPluginInfo_bool(instance, S("gued"), true, 0), tl::eNoErr);
    EXPECT_EQ(r.modes->GetActiveEditor(), nullptr);
    EXPECT_FALSE(r.Drag(60, 60));
    EXPECT_FALSE(r.Up());

    // A new maker has neither mode and drags nothing.
    r.modes->EnterGUIEditorMode();
    ASSERT_NE(r.Maker(), nullptr);
    EXPECT_EQ(r.Maker()->GetMode(), 0);
    r.Down(r.At(20, 20));
    r.Drag(100, 100);
    EXPECT_EQ(r.Rect("Alpha"), Rect(10, 10, 60, 5));
}

// Without an editor the edit modes consume nothing but the popup's click.
// Replacing an editor deletes the one before; a finished one is deleted at
// the next mouse-up; 'gued' leaves other editors alone.
TEST(EditModes, EditorsAreOwnedAndFreed)
{
    EditModesRig r;
    EXPECT_FALSE(r.Down(r.At(20, 20)));
    EXPECT_FALSE(r.Up());
    EXPECT_EQ(r.tracker().TrackCount(), 0u);

    int deleted = 0;
    r.modes->SetActiveEditor(new CountingEditor(deleted));
    r.modes->SetActiveEditor(new CountingEditor(deleted));
    EXPECT_EQ(deleted, 1) << "the replaced editor is freed";
    r.modes->ExitGUIEditorMode();
    EXPECT_NE(r.modes->GetActiveEditor(), nullptr);
    r.modes->EnterGUIEditorMode();
    EXPECT_EQ(deleted, 2);
    r.modes->SetActiveEditor(new CountingEditor(deleted));
    EXPECT_EQ(deleted, 2) << "a GUI maker is no counting editor";
    EXPECT_TRUE(r.Down(r.At(20, 20)));
    EXPECT_TRUE(r.Up());
    EXPECT_EQ(deleted, 3);
    EXPECT_EQ(r.modes->GetActiveEditor(), nullptr);
}

// The popup tree per control under the mouse; Alt keeps it closed; a popup
// without a view ends the handling; every menu is disposed.
TEST(GUIMaker, PopupTree)
{
    EditModesRig r;
    const int menus = tl::Platform::LiveMenuCount();
    r.modes->EnterGUIEditorMode();

    // A disabled item is no choice, which finishes the maker; the tracker
    // opened the way there.
    auto e = r.Popup(20, 20, r.Path({"Alpha", "Images", "Bmp Selection:"}));
    EXPECT_TRUE(e.GetModalWindowOnMouseDownFlag());
    const auto opened = r.tracker().Opened();
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(r.Items(opened[0]), (std::vector<std::string>{"Alpha", "New Control (Not Implemented)", "-", "Exit"}));
    EXPECT_EQ(r.Items(opened[1]),
              (std::vector<std::string>{"Reposition", "Resize", "Position X\t= 10", "Position Y\t= 10", "Width\t= 40",
                                        "Height\t= 40", "-", "Images", "Delete \"Alpha\""}));
    EXPECT_EQ(r.Items(opened[2]), (std::vector<std::string>{"bmpBKG\t= No image", "bmpFG\t= 102", "Bmp Selection:[off]",
                                                            "Idle\t= 100", "Selected\t= 101"}));
    const uint32_t ids[] = {1000, 2000, 3000};
    for (size_t m = 0; m < 3; ++m) {
        for (const auto& item : opened[m].items) {
            EXPECT_EQ(item.command >> 16, ids[m]) << item.text;
        }
    }
    EXPECT_TRUE(r.Maker()->IsFinished());
    EXPECT_EQ(tl::Platform::LiveMenuCount(), menus);

    // Two controls under the mouse: one sub-menu each, in list order.
    r.tracker().Reset();
    r.Popup(130, 30, MenuTrackScript::Cancel());
    EXPECT_EQ(r.Items(r.tracker().Opened().at(0)),
              (std::vector<std::string>{"Beta", "Gamma", "New Control (Not Implemented)", "-", "Exit"}));
    EXPECT_EQ(r.Maker()->GetPickedControl(), r.Control("Gamma"));

    // Shift, secondary and Alt: no popup, the pick still happens.
    r.tracker().Reset();
    auto alt = r.At(20, 20, {tl::eModifierShift, tl::eModifierWindowsKey, tl::eModifierAlt});
    EXPECT_TRUE(r.Down(alt));
    EXPECT_EQ(r.tracker().TrackCount(), 0u);
    EXPECT_EQ(r.Maker()->GetPickedControl(), r.Control("Alpha"));

    // Without a view the popup fails: no Finish, nothing left alive.
    r.modes->EnterGUIEditorMode();
    r.rig.gui->ResetPluginView();
    r.tracker().Push(r.Path({"Exit"}));
    auto lost = r.PopupAt(20, 20);
    r.modes->DoMouseDown(lost);
    EXPECT_TRUE(lost.GetModalWindowOnMouseDownFlag());
    EXPECT_FALSE(r.Maker()->IsFinished());
    EXPECT_EQ(tl::Platform::LiveMenuCount(), menus);
    r.rig.gui->SetPluginView(r.view);
}

// Each popup choice: the two modes, "Delete" (a drag afterwards does
// nothing), and everything else finishing the maker.
TEST(GUIMaker, Choices)
{
    const struct {
        std::vector<std::string> path;
        int mode;
        bool finished;
    } cases[] = {
        {{"Alpha", "Reposition"}, 1, false},
        {{"Alpha", "Resize"}, 2, false},
        {{"Alpha", "Position X\t= 10"}, 0, true},
        {{"New Control (Not Implemented)"}, 0, true},
        {{"Exit"}, 0, true},
    };
    for (const auto& c : cases) {
        EditModesRig r;
        r.modes->EnterGUIEditorMode();
        r.Popup(20, 20, r.Path(c.path));
        EXPECT_EQ(r.Maker()->GetMode(), c.mode) << c.path.back();
        EXPECT_EQ(r.Maker()->IsFinished(), c.finished) << c.path.back();
        r.Up();
        EXPECT_EQ(r.modes->GetActiveEditor() == nullptr, c.finished) << "a finished maker goes at the mouse-up";
    }

    EditModesRig r;
    r.modes->SetGUIEditorMode_Move();
    const uint32_t before = r.rig.gui->GetNumGUIControllers();
    r.Popup(130, 30, r.Path({"Gamma", "Delete \"Gamma\""}));
    EXPECT_EQ(r.Control("Gamma"), nullptr);
    EXPECT_EQ(r.rig.gui->GetNumGUIControllers(), before - 1);
    EXPECT_EQ(r.Maker()->GetPickedControl(), nullptr);
    EXPECT_TRUE(r.Drag(300, 250));
    EXPECT_EQ(r.Rect("Beta"), Rect(10, 100, 50, 160));
    EXPECT_FALSE(r.Maker()->IsFinished());
}

// The image dialog's answers as resource ids; only the selection states 0,
// 2 and 3 take a loaded picture's size, and nothing shrinks to 0 x 0.
TEST(GUIMaker, ImageDialogAnswers)
{
    const std::string folder = MakeTempDir("images");
    WritePNGFile(folder + "/1234x.png", 5, 5);
    WritePNGFile(folder + "/abc.png", 5, 5);
    WritePNGFile(folder + "/70000.png", 5, 5);
    WritePNGFile(folder + "/0.png", 5, 5);
    tl::Platform::FileDialogScriptStep cancel;
    const auto choose = [](const std::string& path) {
        tl::Platform::FileDialogScriptStep s;
        s.confirm = true;
        s.path = path;
        return s;
    };
    tl::Platform::FileDialogScriptStep failed;
    failed.result = -13501;
    const Rect alpha(10, 10, 50, 50);
    const Rect sized(10, 10, 31, 43); // the 33 x 21 picture 1234
    const struct {
        tl::Platform::FileDialogScriptStep answer;
        int position; // in "Images": 0 bmpBKG, 1 bmpFG, 3 Idle, 4 Selected
        short id;
        Rect rect;
    } cases[] = {
        {choose(folder + "/1234x.png"), 4, 1234, sized},
        {choose(folder + "/1234x.png"), 3, 1234, sized},
        {choose(folder + "/1234x.png"), 1, 1234, alpha},
        {choose(folder + "/abc.png"), 4, 0, alpha},
        {choose(folder + "/70000.png"), 4, 0, alpha},
        {choose(folder + "/0.png"), 4, 0, alpha},
        {cancel, 4, 0, alpha},
        {choose(folder + "/missing.png"), 4, 0, alpha},
        {choose(folder), 4, 0, alpha},
        {failed, 4, 0, alpha},
    };
    for (const auto& c : cases) {
        EditModesRig r;
        r.modes->EnterGUIEditorMode();
        r.dialogs().Push(c.answer);
        r.Popup(20, 20, MenuTrackScript::Path({{"Alpha"}, {"Images"}, {"", c.position}}));
        tl::ZCGUIControl* alphaControl = r.Control("Alpha");
        tl::ZCBaseImage* image = c.position == 1
                                     ? alphaControl->GetForegroundImages().GetCurrentImage()
                                     : alphaControl->GetSelectionBitmapVector().GetImagePtr(c.position == 3 ? 0u : 2u);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->GetResID(), c.id) << c.answer.path << " at " << c.position;
        EXPECT_EQ(r.Rect("Alpha"), c.rect) << c.answer.path << " at " << c.position;
        const auto requests = r.dialogs().Requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].kind, tl::Platform::EFileDialogKind::eOpen);
        EXPECT_EQ(requests[0].title, "Open");
        EXPECT_NE(requests[0].parentWindow, nullptr);
        EXPECT_FALSE(r.Maker()->IsFinished());
    }

    // The next dialog starts in the folder of the last file chosen; a
    // background image is given to a control without one.
    EditModesRig r;
    r.modes->EnterGUIEditorMode();
    r.dialogs().Push(choose(folder + "/1234x.png"));
    r.Popup(20, 20, MenuTrackScript::Path({{"Alpha"}, {"Images"}, {"", 0}}));
    tl::ZCBaseImage* background = r.Control("Alpha")->GetBackgroundImages().GetCurrentImage();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->GetResID(), 1234);
    r.dialogs().Push(cancel);
    r.Popup(20, 20, MenuTrackScript::Path({{"Alpha"}, {"Images"}, {"", 0}}));
    const auto requests = r.dialogs().Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].defaultFolder, "");
    EXPECT_EQ(requests[1].defaultFolder, folder);
    EXPECT_EQ(tl::ZCGUIEditorGUIMaker::ImageIDFromFileName("32767"), 32767);
    EXPECT_EQ(tl::ZCGUIEditorGUIMaker::ImageIDFromFileName("32768"), 0);
    EXPECT_EQ(tl::ZCGUIEditorGUIMaker::ImageIDFromFileName("99999999999999999999"), 0);
    EXPECT_EQ(tl::ZCGUIEditorGUIMaker::ImageIDFromFileName("-12"), 0);
}

// A moved and a deleted control reach the bundle's description when the
// container is written back; python reads it, and a GUI built from it has
// the new layout.
TEST(GUIMaker, FinishStoresTheDescription)
{
    EditModesRig r;
    r.modes->SetGUIEditorMode_Move();
    r.Down(r.At(170, 55));
    r.Drag(230, 105);
    r.Up();
    r.Popup(105, 15, r.Path({"Beta", "Delete \"Beta\""}));
    const std::string file = r.rig.bundlePath + "/Contents/Resources/GUIXML/1000.xml";
    const std::string before = ReadFile(file);
    r.Popup(300, 200, r.Path({"Exit"}));
    EXPECT_TRUE(r.Up());
    EXPECT_EQ(r.modes->GetActiveEditor(), nullptr);
    EXPECT_EQ(ReadFile(file), before) << "only the write-back reaches the disk";
    ASSERT_EQ(tl::RM::WriteResContainer(r.rig.container->GetResContainerRefRef()), tl::eNoErr);

    const ProcessResult checked = RunProgram({"xmllint", "--noout", file});
    EXPECT_EQ(checked.status, 0) << checked.out;
    const ProcessResult read = RunPython(R"(
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
print(root.tag, root.get("version"))
for c in root.iter("cCONTROLLER"):
    r = c.find("ControlRect")
    print(c.get("Name"), r.get("left"), r.get("top"), r.get("width"), r.get("height"))
)",
                                         {file});
    ASSERT_EQ(read.status, 0) << read.out;
    EXPECT_EQ(read.out, "GUITree 4\nAlpha 10 10 40 40\nGamma 180 70 60 40\nDelta 200 100 30 30\nEdge 380 290 20 10\n");

    tl::XML::CXMLElement written;
    ASSERT_EQ(tl::XML::CXMLTreeBuilder(written).BuildFromFile(tl::FM::ZCStPath(file.c_str())), tl::eNoErr);
    std::unique_ptr<tl::CStandardGUI_X> again(r.rig.alg->CreateGUI(r.rig.container->GetResContainerRefRef()));
    again->ReadFromXML(&written, nullptr);
    EXPECT_EQ(again->GetControlPtrByName("Beta"), nullptr);
    ASSERT_NE(again->GetControlPtrByName("Gamma"), nullptr);
    EXPECT_EQ(again->GetControlPtrByName("Gamma")->GetDrawableRect(), Rect(70, 180, 110, 240));
    again->Dispose();
}
