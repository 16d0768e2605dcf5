// The GUI's set-up steps in their order, the edit modes made through their
// registration point, control names of repeated entries, the order and tab
// lists of the description, and deleting controls that open touches hold.
#include "gui/CStandardGUI_X.h"

#include "editmodes/CTolvaEditModes_X.h"
#include "foundation/ZTErrName.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "gui/GUIXMLReader.h"
#include "gui/ZCGUIControl.h"
#include "support/ControlBaseRig.h"
#include "support/XMLResourceBundle.h"
#include "xml/CXMLElement.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
using namespace tolva_test;

namespace {

// Builds the text of one control. Its rectangle is fixed at 0, 0 with a size of 10 by 10, so
// controls made here lie on top of each other, which the deletion test uses. Both arguments go
// into the text unescaped, and cls may hold several elements in a row, such as a class followed by
// a MaxSelection.
std::string Controller(const std::string& attrs, const std::string& cls = "<Class Type=\"NoGUI\"/>")
{
    return "<cCONTROLLER " + attrs + ">" + cls + "<ControlRect left=\"0\" top=\"0\" width=\"10\" height=\"10\"/>" +
           "</cCONTROLLER>";
}

// Notes every set-up step it sees, in order.
struct StepGUI : tl::CStandardGUI_X {
    StepGUI(tl::ZTResContainerType*& container, std::vector<std::string>& s) : CStandardGUI_X(container), steps(s) {}
    // Dispose is called here because virtual calls made during it still reach this class; once the
    // base destructor runs, the overrides and the members below are gone.
    ~StepGUI() override { Dispose(); }
    void ReadXML_PluginSpecific(const tl::XML::CXMLElement*) override { steps.push_back("PluginSpecific"); }
    void InitializeSubViews(const tl::GUIXML::ZCReader& reader) override
    {
        steps.push_back("InitializeSubViews");
        // Kept only to compare addresses later; it is not read through.
        first = &reader;
    }
    void PrepareControlsBatches() override { steps.push_back("PrepareControlsBatches"); }
    void CreateSubViewsControls(tl::GUIXML::ZCReader& reader) override
    {
        // The note carries two checks in its text: whether this is the very reader that
        // InitializeSubViews got, and whether the reader and the GUI agree on the algorithm. A
        // second reader would show up as "other" in the expected list.
        steps.push_back(std::string("CreateSubViewsControls") + (&reader == first ? " same" : " other") +
                        (reader.GetAlgorithm() == GetAlg() ? " alg" : ""));
    }
    int InitDefaultGUISelf(const tl::XML::CXMLElement* element) override
    {
        // The number of controls at this moment shows that they were created before this step: 1
        // with the description, 0 without.
        steps.push_back("InitDefaultGUISelf " + std::to_string(GetNumGUIControllers()) +
                        (element != nullptr ? " element" : " none"));
        // The note is made before the base version runs, so anything noted during that call comes
        // after it.
        return CStandardGUI_X::InitDefaultGUISelf(element);
    }
    // A reference to the test's own list, which must therefore outlive the GUI.
    std::vector<std::string>& steps;
    const tl::GUIXML::ZCReader* first = nullptr;
};

// Writes to the same list as the GUI, so the place of the plug-in's hook among the GUI's steps can
// be seen.
struct StepPlugin : TestAlgorithm {
    StepPlugin(const tl::TolvaComponentInfo& info, tl::ZTResContainerType*& container, std::vector<std::string>& s)
        : TestAlgorithm(info, container), steps(s)
    {
    }
    int32_t InitDefaultGUISelf(tl::CStandardGUI_X*) override { return steps.push_back("plug-in hook"), 0; }
    std::vector<std::string>& steps;
};

} // namespace

TEST(GUISetUp, InitDefaultGUIRunsItsStepsInOrder)
{
    XMLResourceBundle bundle({{"GUIXML",
                               {{"1000", "<GUITree version=\"4\"><PluginSpecificData/><Control_List>" +
                                             Controller("Name=\"A\"") + "</Control_List></GUITree>"}}}});
    tl::TolvaComponentInfo info;
    std::vector<std::string> steps;
    StepPlugin alg(info, bundle.container, steps);
    // Declared after the algorithm, so it is destroyed first and its Dispose runs while the
    // algorithm passed to InitDefaultGUI still exists.
    StepGUI gui(bundle.container, steps);
    EXPECT_EQ(gui.InitDefaultGUI(&alg), tl::eNoErr);
    EXPECT_EQ(steps, (std::vector<std::string>{"PluginSpecific", "InitializeSubViews", "PrepareControlsBatches",
                                               "CreateSubViewsControls same alg", "InitDefaultGUISelf 1 element",
                                               "plug-in hook"}));

    // Without a description every step after the reading still runs.
    XMLResourceBundle empty({{"Other", {{"1", "<x/>"}}}});
    std::vector<std::string> bareSteps;
    StepPlugin other(info, empty.container, bareSteps);
    StepGUI bare(empty.container, bareSteps);
    // Only the steps matter here. With no GUIXML resource the plug-in part is left out and the
    // element is null, yet both sub-view steps still get one and the same reader.
    bare.InitDefaultGUI(&other);
    EXPECT_EQ(bareSteps, (std::vector<std::string>{"InitializeSubViews", "PrepareControlsBatches",
                                                   "CreateSubViewsControls same alg", "InitDefaultGUISelf 0 none",
                                                   "plug-in hook"}));
}

namespace {

// Stands in for real edit modes and logs its own creation and deletion, which makes the GUI's
// ownership visible.
struct RecordingModes : tl::CTolvaEditModes_X {
    explicit RecordingModes(std::vector<std::string>& l) : log(l) { log.push_back("made"); }
    ~RecordingModes() override { log.push_back("deleted"); }
    void SetGUIEditorMode_Move() override {}
    void SetGUIEditorMode_Resize() override {}
    void ExitGUIEditorMode() override {}
    void SetGUIAndAlgorithm(tl::CStandardGUI_X* g, tl::cALGORITHM* a) override
    {
        gui = g;
        alg = a;
    }
    // Refers to a list outside the object, as "deleted" has to be readable after the object is
    // gone.
    std::vector<std::string>& log;
    tl::CStandardGUI_X* gui = nullptr;
    tl::cALGORITHM* alg = nullptr;
};

// At namespace level because a maker gets nothing but the GUI and has no way to receive a log.
std::vector<std::string> gModesLog;
tl::ZIGUIEditModes* MakeModes(tl::CStandardGUI_X&)
{
    return new RecordingModes(gModesLog);
}
tl::ZIGUIEditModes* MakeNone(tl::CStandardGUI_X&)
{
    return nullptr;
}
tl::ZIGUIEditModes* MakeThrowing(tl::CStandardGUI_X&)
{
    // A maker that throws must leave the GUI constructed and without edit modes, just like one
    // that returns null.
    throw std::bad_alloc();
}

// Swaps the registered maker for the length of a block. The old one is read in the initializer
// list, before the body replaces it, and it comes back even when an ASSERT leaves the test early.
struct MakerScope {
    explicit MakerScope(tl::ZTEditModesMaker maker) : old(tl::GetEditModesMaker()) { tl::SetEditModesMaker(maker); }
    ~MakerScope() { tl::SetEditModesMaker(old); }
    tl::ZTEditModesMaker old;
};

} // namespace

TEST(GUISetUp, EditModesComeFromTheRegisteredMaker)
{
    // Has to come before the first MakerScope, which would hide what the library registered.
    ASSERT_NE(tl::GetEditModesMaker(), nullptr) << "the library registers its edit modes";
    tl::TolvaComponentInfo info;
    tl::ZTResContainerType* container = nullptr;
    TestAlgorithm alg(info, container);
    std::vector<std::string> steps;
    {
        MakerScope none(nullptr);
        StepGUI gui(container, steps);
        EXPECT_EQ(gui.GetEditModes(), nullptr);
        // Edit modes are optional: finishing the creation succeeds without them.
        EXPECT_EQ(gui.FinishCreate(), tl::eNoErr);
    }
    for (tl::ZTEditModesMaker maker : {&MakeNone, &MakeThrowing}) {
        MakerScope scope(maker);
        StepGUI gui(container, steps);
        EXPECT_EQ(gui.GetEditModes(), nullptr);
    }
    gModesLog.clear();
    {
        MakerScope scope(&MakeModes);
        StepGUI gui(container, steps);
        auto* modes = dynamic_cast<RecordingModes*>(gui.GetEditModes());
        ASSERT_NE(modes, nullptr);
        // The maker returns modes that know no GUI yet; the GUI and algorithm are handed over by
        // the time InitDefaultGUI and FinishCreate are done.
        EXPECT_EQ(modes->gui, nullptr);
        gui.InitDefaultGUI(&alg);
        EXPECT_EQ(gui.FinishCreate(), tl::eNoErr);
        EXPECT_EQ(modes->gui, &gui);
        EXPECT_EQ(modes->alg, &alg);
    }
    // Checked after the block, when the GUI is gone. Exactly one pair means that the GUI asked the
    // maker once and deleted the result itself.
    EXPECT_EQ(gModesLog, (std::vector<std::string>{"made", "deleted"}));
}

TEST(GUISetUp, ControlNameAndRepeat)
{
    const struct {
        const char* attrs;
        int count;
        // -1 is the answer when there is no repeat, but negative starts are not refused: -5 with
        // two repeats comes back as -5.
        int first;
    } cases[] = {
        {"Name=\"A\"", 7, -1},                           // no "Num": the caller's count stays
        {"Name=\"A\" Num=\"3\"", 1, -1},                 // no "InitIndex": one control
        {"Name=\"A\" Num=\"3\" InitIndex=\"4\"", 3, 4},  // repeated
        {"Name=\"A\" Num=\"1\" InitIndex=\"4\"", 1, -1}, // one is no repeat
        {"Name=\"A\" Num=\"-2\" InitIndex=\"4\"", 1, -1},
        {"Name=\"A\" Num=\"2\" InitIndex=\"-5\"", 2, -5},
    };
    for (const auto& c : cases) {
        auto element = Parse(std::string("<cCONTROLLER ") + c.attrs + "/>");
        tl::ZCFixedString<63> name;
        // Seeds that reveal what gets written. A count of 7 survives only where "Num" is missing,
        // and 99 is expected nowhere, so the first index must be set in every case.
        int count = 7;
        int first = 99;
        tl::GUIXML::ReadControlNameAndRepeat(element.get(), name, count, first);
        EXPECT_STREQ(name.c_str(), "A") << c.attrs;
        EXPECT_EQ(count, c.count) << c.attrs;
        EXPECT_EQ(first, c.first) << c.attrs;
    }
}

namespace {

// Opens the inherited members to the tests, which read the lists and fill the touch map directly.
struct ListGUI : tl::CStandardGUI_X {
    using CStandardGUI_X::CStandardGUI_X;
    ~ListGUI() override { Dispose(); }
    using CStandardGUI_X::m_Controls;
    using CStandardGUI_X::m_HorizontalTabList;
    using CStandardGUI_X::m_TouchCount;
    using CStandardGUI_X::m_TouchMap;
    using CStandardGUI_X::m_VerticalTabList;
};

std::vector<std::string> Texts(const std::vector<tl::ZCFixedString<63>>& names)
{
    std::vector<std::string> out;
    for (const auto& n : names)
        out.push_back(n.c_str());
    return out;
}

} // namespace

// Indexes run as 64-bit numbers: the last names of a repeat that starts at
// the largest int go on counting instead of wrapping to negative numbers.
TEST(GUISetUp, RepeatedNamesAtTheEndOfTheIntRange)
{
    tl::ZTResContainerType* container = nullptr;
    ListGUI gui(container);
    // The same repeat appears as controls and as an order entry, so both ways of building names
    // are checked. The second index is 2147483647 + 1, one more than a 32-bit int can hold.
    auto doc = Parse("<GUITree version=\"4\"><Control_List>" +
                     Controller("Name=\"K\" Num=\"2\" InitIndex=\"" + std::to_string(INT_MAX) + "\"") +
                     "</Control_List><ControlOrder_List><ControlOrder><Control Name=\"K\" Num=\"2\" InitIndex=\"" +
                     std::to_string(INT_MAX) + "\"/></ControlOrder></ControlOrder_List></GUITree>");
    gui.ReadFromXML(doc.get(), nullptr);
    ASSERT_EQ(gui.GetNumGUIControllers(), 2u);
    EXPECT_STREQ(gui.m_Controls[0]->GetNamePtr(), "K2147483647");
    EXPECT_STREQ(gui.m_Controls[1]->GetNamePtr(), "K2147483648");
    EXPECT_EQ(Texts(gui.GetControlOrderNames()), (std::vector<std::string>{"K2147483647", "K2147483648"}));
}

TEST(GUISetUp, OrderAndTabListsOfTheDescription)
{
    tl::ZTResContainerType* container = nullptr;
    ListGUI gui(container);
    // "Dummy" is listed under its element name, while Other and NotOrder are skipped. "Row
    // ReplaceByIndex" with two repeats from 0 gives "Row 0" and "Row 1", the index taking the
    // place of the marker. "Single" has no "InitIndex" and so appears once despite its "Num". The
    // second ControlOrder adds "A" to the same list.
    auto doc = Parse("<GUITree version=\"4\"><ControlOrder_List>"
                     "<ControlOrder><Control Name=\"B\"/><Dummy/><Control Name=\"Row ReplaceByIndex\" Num=\"2\" "
                     "InitIndex=\"0\"/><Control Name=\"Single\" Num=\"2\"/><Other Name=\"X\"/></ControlOrder>"
                     "<NotOrder><Control Name=\"Y\"/></NotOrder>"
                     "<ControlOrder><Control Name=\"A\"/><Flags><IgnoreControlOrder/></Flags></ControlOrder>"
                     "</ControlOrder_List>"
                     "<TabOrder_List><TabHORIZ><Control Name=\"A\"/><Control Name=\"B\"/><Skip Name=\"Z\"/></TabHORIZ>"
                     "<TabVERT><Control Name=\"C\"/></TabVERT><TabHORIZ><Control Name=\"D\"/></TabHORIZ>"
                     "<Flags><NonIdenticalTabOrderSizes/></Flags></TabOrder_List></GUITree>");
    gui.ReadFromXML(doc.get(), nullptr);
    EXPECT_EQ(Texts(gui.GetControlOrderNames()),
              (std::vector<std::string>{"B", "Dummy", "Row 0", "Row 1", "Single", "A"}));
    EXPECT_TRUE(gui.GetAutomationControlOrderNames().empty());
    // Both flags are set, one from each list, and together they make 3.
    EXPECT_EQ(gui.GetControlOrderTabOrderFlags(), 3u);
    std::vector<std::string> horizontal, vertical;
    for (const tl::ZSTabEntry& e : gui.m_HorizontalTabList)
        horizontal.push_back(e.name.c_str());
    for (const tl::ZSTabEntry& e : gui.m_VerticalTabList)
        vertical.push_back(e.name.c_str());
    // The two TabHORIZ blocks join into one list in document order, and the Skip entry is left
    // out.
    EXPECT_EQ(horizontal, (std::vector<std::string>{"A", "B", "D"}));
    EXPECT_EQ(vertical, (std::vector<std::string>{"C"}));

    // The automation order goes to its own list.
    auto list = Parse("<ControlOrder_List><ControlOrder><Control Name=\"M\"/></ControlOrder></ControlOrder_List>");
    gui.ReadXML_ControlOrderList(list.get(), true);
    EXPECT_EQ(Texts(gui.GetAutomationControlOrderNames()), (std::vector<std::string>{"M"}));
    // Still the six names from before: reading the automation order neither clears nor extends the
    // normal one.
    EXPECT_EQ(gui.GetControlOrderNames().size(), 6u);
}

// A touch that holds a deleted control forgets it; one that held nothing
// else ends. Looking for the control under the point and drawing the others
// afterwards touch only live controls (checked under ASan).
TEST(GUISetUp, DeletedControlLeavesTheTouchMap)
{
    for (bool rebuild : {false, true}) {
        tl::ZTResContainerType* container = nullptr;
        ListGUI gui(container);
        auto doc = Parse("<GUITree version=\"4\"><Control_List>" +
                         Controller("Name=\"Doomed\"", "<Class Type=\"NoGUI\"/><MaxSelection>3</MaxSelection>") +
                         Controller("Name=\"Keeper\"", "<Class Type=\"NoGUI\"/><MaxSelection>3</MaxSelection>") +
                         "</Control_List></GUITree>");
        gui.ReadFromXML(doc.get(), nullptr);
        ASSERT_EQ(gui.GetNumGUIControllers(), 2u);
        EXPECT_EQ(gui.FinishCreate(), tl::eNoErr);
        tl::ZCGUIControl* doomed = gui.m_Controls[0];
        tl::ZCGUIControl* keeper = gui.m_Controls[1];
        // Covers the three situations: a touch holding only the doomed control, one holding both,
        // and one that must stay as it is.
        gui.m_TouchMap[1].controls = {doomed};
        gui.m_TouchMap[2].controls = {doomed, keeper};
        gui.m_TouchMap[3].controls = {keeper};
        // Set by hand because the map was filled directly; the count is a member of its own and
        // has to agree with the map.
        gui.m_TouchCount = 3;

        ASSERT_EQ(gui.DeleteControl(doomed, rebuild), tl::eNoErr);
        ASSERT_EQ(gui.m_TouchMap.size(), 2u) << rebuild;
        // Uses count, since the index operator would insert an empty touch 1 and spoil the map.
        EXPECT_EQ(gui.m_TouchMap.count(1), 0u) << rebuild;
        EXPECT_EQ(gui.m_TouchMap[2].controls, (std::vector<tl::ZCGUIControl*>{keeper})) << rebuild;
        EXPECT_EQ(gui.m_TouchMap[3].controls, (std::vector<tl::ZCGUIControl*>{keeper})) << rebuild;
        EXPECT_EQ(gui.GetTouchCount(), 2u) << rebuild;

        // A click at the shared place now finds the keeper; it still draws.
        EXPECT_EQ(gui.InsideWhichControl(tl::ZCPoint2D<short>(5, 5)), 0) << rebuild;
        gui.GoHome(true);
        tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
        EXPECT_EQ(keeper->GetDrawInstructions(writer), tl::eNoErr);
        // The destructor calls Dispose once more, so a second call has to be harmless.
        EXPECT_EQ(gui.Dispose(), tl::eNoErr);
        EXPECT_TRUE(gui.m_TouchMap.empty());
        EXPECT_EQ(gui.GetTouchCount(), 0u);
    }
}
