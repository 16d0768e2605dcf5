/*
 * Drives the two recording editors through simulated clicks and scripted popup choices, then
 * checks the XML they write. Each test hands a maker to the edit modes, which own it from then on,
 * and keeps a raw pointer for inspection that is good only until the maker is replaced or freed at
 * a mouse-up. Clicks fill the maker's entry list, and a popup choice turns that list into a file
 * or finishes the maker. Dialog answers are queued before the popup that consumes them, because
 * the popup and its dialog run to completion inside the one call.
 */
#include "editmodes/ZCGUIEditorOrderMakers.h"

#include "editmodes/EditModesRig.h"
#include "gui/ZCStaticText.h"
#include "xml/CXMLTreeBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
using namespace tolva_test;
using Rect = tl::ZURect<short>;

namespace {

// Copies the names in recording order, so a test compares both content and sequence. A gap in the
// recording shows up as a single space.
std::vector<std::string> Names(const tl::ZCGUIEditorRecorder& maker)
{
    std::vector<std::string> out;
    for (const auto& e : maker.GetEntries())
        out.push_back(e.name.c_str());
    return out;
}

// The file as python's xml.etree reads it, after xmllint accepted it: one
// line per element below the root, indented by depth, "tag attr=value".
std::string Outline(const std::string& file)
{
    // EXPECT rather than ASSERT, since a fatal assertion returns without a value and can't be used
    // in a function that returns a string.
    const ProcessResult checked = RunProgram({"xmllint", "--noout", file});
    EXPECT_EQ(checked.status, 0) << checked.out;
    // Attributes are sorted so that the text doesn't depend on their order in the file. A Control
    // two levels below the root comes out as four spaces and "Control Name=Beta".
    const ProcessResult read = RunPython(R"(
import sys, xml.etree.ElementTree as ET
def walk(e, depth):
    attrs = " ".join("%s=%s" % kv for kv in sorted(e.attrib.items()))
    print("  " * depth + e.tag + (" " + attrs if attrs else ""))
    for c in e:
        walk(c, depth + 1)
walk(ET.parse(sys.argv[1]).getroot(), 0)
)",
                                         {file});
    EXPECT_EQ(read.status, 0) << read.out;
    return read.out;
}

} // namespace

// Clicks record each selectable control once, in click order, numbered by
// list position; the popup writes the horizontal map. A failed write keeps
// the recording; a cancel empties it.
TEST(TabMapMaker, RecordsAndWritesTheTabOrder)
{
    EditModesRig r;
    auto* maker = new tl::ZCGUIEditorTabMapMaker(r.modes, r.rig.gui, r.rig.alg.get());
    r.modes->SetActiveEditor(maker);
    // The second click on Alpha, the one on Delta at 210, 110 and the one on empty space at 300,
    // 250 add no entry, yet the maker consumes them like the others.
    for (auto [x, y] :
         {std::pair<short, short>{170, 55}, {20, 20}, {105, 15}, {20, 20}, {210, 110}, {300, 250}, {390, 295}})
        EXPECT_TRUE(r.Down(r.At(x, y)));
    EXPECT_EQ(Names(*maker), (std::vector<std::string>{"Gamma", "Alpha", "Beta", "Edge"}));
    std::vector<int> numbers;
    for (const auto& e : maker->GetEntries())
        numbers.push_back(e.number);
    // Positions count from 1 and include controls that can't be recorded: Delta holds 4, so Edge
    // gets 5.
    EXPECT_EQ(numbers, (std::vector<int>{3, 1, 2, 5}));
    // Labels sit at the control's corner, kept inside the view.
    ASSERT_NE(maker->GetEntries()[0].label, nullptr);
    // Rect takes top, left, bottom, right: the label is 30 wide and 15 high, with its corner on
    // Gamma's at left 120, top 20.
    EXPECT_EQ(maker->GetEntries()[0].label->GetDrawableRect(), Rect(20, 120, 35, 150));
    // Edge starts at left 380, top 290, so a label of the same size is moved left by 50 and up by
    // 15.
    EXPECT_EQ(maker->GetEntries()[3].label->GetDrawableRect(), Rect(275, 330, 290, 360));
    // The text is the entry's index from 0 in click order, not its list position, which is 5 here.
    EXPECT_STREQ(maker->GetEntries()[3].label->GetText().c_str(), "3");

    const std::string dir = MakeTempDir("tabs");
    // Writing below a plain file fails: nothing is lost.
    WriteFile(dir + "/plain", "x");
    r.dialogs().Push(SaveTo(dir + "/plain/tabs.xml"));
    r.Popup(20, 20, r.Path({"Output Horizontal Tab Map to XML"}));
    // The popup's own click lands on Alpha, which is already recorded, so the count stays at four.
    EXPECT_EQ(Names(*maker).size(), 4u);
    r.dialogs().Push(SaveTo(dir + "/tabs.xml"));
    auto e = r.Popup(20, 20, r.Path({"Output Horizontal Tab Map to XML"}));
    EXPECT_TRUE(e.GetModalWindowOnMouseDownFlag());
    EXPECT_TRUE(maker->GetEntries().empty());
    EXPECT_EQ(Outline(dir + "/tabs.xml"), "TabOrder_List\n  TabHORIZ\n    Control Name=Gamma\n    Control Name=Alpha\n"
                                          "    Control Name=Beta\n    Control Name=Edge\n");
    const auto items = r.Items(r.tracker().Opened().back());
    EXPECT_EQ(items, (std::vector<std::string>{"TabMaker:[off]", "Output Horizontal Tab Map to XML",
                                               "Output Vertical Tab Map to XML", "-", "Exit"}));
    const auto requests = r.dialogs().Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].kind, tl::Platform::EFileDialogKind::eSave);
    EXPECT_EQ(requests[1].message, "Create new XML output file as:");
    EXPECT_EQ(requests[1].title, "Save XML Output File");
    EXPECT_EQ(requests[1].defaultName, "Ctls OutputTab.xml");
    ASSERT_EQ(requests[1].filters.size(), 1u);
    EXPECT_EQ(requests[1].filters[0].pattern, "*.xml");

    // The vertical map; then a cancel, which empties the list as before.
    r.Down(r.At(105, 15));
    r.dialogs().Push(SaveTo(dir + "/vert.xml"));
    // The click that opens the popup is recorded too: Beta comes from the click before, Alpha from
    // this one, hence two names in the file.
    r.Popup(20, 20, r.Path({"Output Vertical Tab Map to XML"}));
    EXPECT_EQ(Outline(dir + "/vert.xml"), "TabOrder_List\n  TabVERT\n    Control Name=Beta\n    Control Name=Alpha\n");
    r.Down(r.At(105, 15));
    r.dialogs().Push(tl::Platform::FileDialogScriptStep{});
    r.Popup(20, 20, r.Path({"Output Vertical Tab Map to XML"}));
    EXPECT_TRUE(maker->GetEntries().empty());
    EXPECT_FALSE(maker->IsFinished());

    // No choice and "Exit" both finish; the mouse-up frees the maker.
    r.Popup(20, 20, tl::Platform::MenuTrackScript::Cancel());
    EXPECT_TRUE(maker->IsFinished());
    r.modes->ExitGUIEditorMode();
    EXPECT_EQ(r.modes->GetActiveEditor(), maker) << "'gued' deletes only a GUI maker";
    // The finished maker is freed here, so the pointer must not be dereferenced afterwards.
    EXPECT_TRUE(r.Up());
    EXPECT_EQ(r.modes->GetActiveEditor(), nullptr);
}

// Five continuous entries, one of them a click on empty space, then two
// discrete ones: groups of four numbered from 0 in each section. A failed
// write takes the discrete section back, so that a retry writes it once.
TEST(PageTableMaker, RecordsContinuousThenDiscreteControls)
{
    EditModesRig r;
    auto* maker = new tl::ZCGUIEditorPageTableMaker(r.modes, r.rig.gui, r.rig.alg.get());
    r.modes->SetActiveEditor(maker);
    for (auto [x, y] :
         {std::pair<short, short>{20, 20}, {105, 15}, {20, 20}, {300, 200}, {210, 110}, {170, 55}, {390, 295}})
        r.Down(r.At(x, y));
    // Unlike the tab order, a page table keeps a place for clicks that hit nothing usable, and
    // gaps may repeat. Only the second click on Alpha is dropped, so seven clicks give six
    // entries.
    EXPECT_EQ(Names(*maker), (std::vector<std::string>{"Alpha", "Beta", " ", " ", "Gamma", "Edge"}))
        << "empty space and an unselectable control leave gaps";
    EXPECT_EQ(maker->GetEntries()[2].control, nullptr);
    // The number isn't the list position in this maker: Alpha has 5 here, but 1 in the tab order.
    EXPECT_EQ(maker->GetEntries()[0].number, 5);

    // Start again with five entries.
    r.modes->SetActiveEditor(maker = new tl::ZCGUIEditorPageTableMaker(r.modes, r.rig.gui, r.rig.alg.get()));
    // Five entries are one more than a group holds, which forces a second group in the continuous
    // section.
    for (auto [x, y] : {std::pair<short, short>{20, 20}, {105, 15}, {300, 200}, {170, 55}, {390, 295}})
        r.Down(r.At(x, y));
    // Opening on Alpha adds nothing, as it is already recorded. The choice closes the continuous
    // section and empties the list for the discrete one.
    r.Popup(20, 20, r.Path({"Continue Selecting Discrete Controls"}));
    EXPECT_EQ(r.Items(r.tracker().Opened().back()),
              (std::vector<std::string>{"PageTableMaker:[off]", "Continue Selecting Discrete Controls", "-", "Exit"}));
    EXPECT_TRUE(maker->IsDiscretePhase());
    EXPECT_TRUE(maker->GetEntries().empty());

    r.Down(r.At(105, 15));
    const std::string dir = MakeTempDir("pages");
    WriteFile(dir + "/plain", "x");
    r.dialogs().Push(SaveTo(dir + "/plain/pages.xml"));
    r.Popup(170, 55, r.Path({"Output Page Table to XML"}));
    EXPECT_EQ(r.Items(r.tracker().Opened().back()),
              (std::vector<std::string>{"PageTableMaker:[off]", "Output Page Table to XML", "-", "Exit"}));
    // Gamma comes from the popup's click. Both names survive the failed write, ready for the
    // retry.
    EXPECT_EQ(Names(*maker), (std::vector<std::string>{"Beta", "Gamma"}));
    ASSERT_NE(maker->GetOutputTree(), nullptr);
    // Just the continuous section is left in the tree; a discrete section still there would appear
    // twice after the retry.
    EXPECT_EQ(maker->GetOutputTree()->size(), 1u);

    r.dialogs().Push(SaveTo(dir + "/pages.xml"));
    // Opened on Gamma again, which is now a duplicate, so the retry writes the same two discrete
    // controls.
    r.Popup(170, 55, r.Path({"Output Page Table to XML"}));
    EXPECT_EQ(r.dialogs().Requests().back().defaultName, "Ctls OutputPageTable.xml");
    EXPECT_EQ(maker->GetOutputTree(), nullptr);
    EXPECT_TRUE(maker->GetEntries().empty());
    // Entries 0 to 3, gap included, fill group 0 and the fifth starts group 1. Numbering begins
    // again at 0 for the discrete section.
    EXPECT_EQ(Outline(dir + "/pages.xml"), "PageTable_List\n"
                                           "  ContinuousControls\n"
                                           "    Group Number=0\n"
                                           "      Control Name=Alpha\n"
                                           "      Control Name=Beta\n"
                                           "      Control Name= \n"
                                           "      Control Name=Gamma\n"
                                           "    Group Number=1\n"
                                           "      Control Name=Edge\n"
                                           "  DiscreteControls\n"
                                           "    Group Number=0\n"
                                           "      Control Name=Beta\n"
                                           "      Control Name=Gamma\n");

    // A cancelled dialog still clears the tree; "Exit" finishes.
    r.Down(r.At(20, 20));
    // A default step confirms nothing, which the maker takes as a cancel. Unlike a failed write,
    // it discards the recording.
    r.dialogs().Push(tl::Platform::FileDialogScriptStep{});
    r.Popup(20, 20, r.Path({"Output Page Table to XML"}));
    EXPECT_EQ(maker->GetOutputTree(), nullptr);
    EXPECT_TRUE(maker->GetEntries().empty());
    r.Popup(20, 20, r.Path({"Exit"}));
    EXPECT_TRUE(maker->IsFinished());
    r.Up();
    EXPECT_EQ(r.modes->GetActiveEditor(), nullptr);
}
