/*
 * Drives toolbar buttons with synthetic mouse and touch events and compares what the rig's GUI,
 * acting as their listener, records as text. Buttons are mostly built by type name from XML, and a
 * click helper sends a press and a release, then drains the GUI's record so that the next check
 * starts empty. One test leaves the buttons out and checks the order, copying and return values of
 * the broadcaster alone. The others follow mouse capture and image mode through press, drag and
 * release, the state seen while a listener runs, and the buffer chain that a reset hands to its
 * caller.
 */
#include "gui/X_CToolbarButton.h"

#include "gui/ZCStaticText.h"
#include "platform/PlatformHostShell.h"
#include "support/ToolbarRig.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace tl = TOLVA_NAMESPACE;
using namespace tolva_test;
using Event = tl::PluginViewManager::ZCEventData;

namespace {

using Maker = std::function<std::unique_ptr<tl::X_CToolbarButton>(tl::CStandardGUI_X*)>;
template <class B> Maker MakerOf()
{
    // The lambda captures nothing, so one map can hold makers for unrelated classes; each must be
    // constructible from the GUI pointer alone.
    return [](tl::CStandardGUI_X* gui) { return std::make_unique<B>(gui); };
}

// The kinds by their type names.
const std::map<std::string, Maker>& Kinds()
{
    // Built once on first use and then shared. The keys double as the type written into the XML
    // and as the class name that the button must report.
    static const std::map<std::string, Maker> kinds = {
        {"Switch", MakerOf<tl::X_CSwitchButton>()},
        {"Copy", MakerOf<tl::X_CCopyButton>()},
        {"Save", MakerOf<tl::X_CSaveButton>()},
        {"Load", MakerOf<tl::X_CLoadButton>()},
        {"About", MakerOf<tl::X_CAboutButton>()},
        {"Undo", MakerOf<tl::X_CUndoButton>()},
        {"Redo", MakerOf<tl::X_CRedoButton>()},
        {"Help", MakerOf<tl::X_CHelpButton>()},
        {"PluginSpecific", MakerOf<tl::X_CPluginSpecificButton>()},
        {"Reset", MakerOf<tl::CToolReset_X>()},
        {"PrevPreset", MakerOf<tl::X_CPrevPresetButton>()},
        {"NextPreset", MakerOf<tl::X_CNextPresetButton>()},
        {"SideChain", MakerOf<tl::X_CSideChainButton>()},
        {"PresetLoader", MakerOf<tl::X_CPresetLoader>()},
        {"HtmlView", MakerOf<tl::X_CHtmlViewButton>()},
    };
    return kinds;
}

std::unique_ptr<tl::X_CToolbarButton> MakeKind(ToolbarRig& rig, const std::string& type, const std::string& body = "")
{
    // at() throws for a type that is not in the map, so a misspelt kind fails the test instead of
    // adding an empty maker.
    auto button = Kinds().at(type)(&rig.gui);
    auto root = Parse(ToolButtonXML(type, body));
    // The element is read before FinishCreate, and the parsed tree is a local, so callers use the
    // button only after that tree is gone.
    button->ReadFromXMLWithAlg(root.get(), &rig.alg, true);
    button->FinishCreate();
    return button;
}

Event At(short x, short y, bool ctrl = false)
{
    Event e;
    e.SetMouseLocation({x, y});
    // Load and save report the mouse location less this offset: a click at 20,25 is heard as
    // 10,20, and one at 100,100 as 90,95.
    e.SetParentWindowOffset({10, 5});
    e.SetMouseButtonPressed(tl::PluginViewManager::eMouseButtonLeft, true);
    e.SetKeyModifier(tl::eModifierControl, ctrl);
    return e;
}

// What one click (down, then up) at the point broadcasts.
std::string Click(ToolbarRig& rig, tl::X_CToolbarButton& button, Event e)
{
    // The event is taken by value, so whatever the press changes in it reaches the release but not
    // the caller. The release gets the same event, with the left button still marked as pressed.
    bool handled = true;
    tl::ZCGUIControl::Limits limits{1000, 1000, 0, 0};
    button.MouseDownSelf(e, &limits, handled);
    button.MouseUpSelf(e);
    // Holds what was heard during both the press and the release, so a kind that acted on both
    // would show up as a longer string.
    return rig.gui.Take();
}

} // namespace

// Every kind against a click inside, inside with Ctrl and outside (the
// button covers x 10..49, y 20..35; the window offset is 10, 5).
TEST(ToolbarButtonActions, EveryKindBroadcastsAsItsTableSays)
{
    // An empty string means that nothing may be heard. PluginSpecific sends its first text only:
    // when that one is empty it falls back to "Button" and does not go on to "Later". Undo, Redo
    // and SideChain answer even to a click outside the rectangle.
    const struct {
        const char* type;
        const char* body;
        const char* inside;
        const char* ctrl;
        const char* outside;
    } cases[] = {
        {"Switch", "", "Switch", "RenameSetup", ""},
        {"Copy", "", "Copy", "Copy", ""},
        {"Save", "", "Save 10,20", "Save 10,20", "Save 90,95"},
        {"Load", "", "Load 10,20", "Load 10,20", "Load 90,95"},
        {"About", "", "About", "About", ""},
        {"Undo", "", "Undo 1", "Undo 1", "Undo 1"},
        {"Redo", "", "Redo 1", "Redo 1", "Redo 1"},
        {"Help", "", "Help", "Help", ""},
        {"PluginSpecific", "<TextString>Tune</TextString><TextString>Other</TextString>", "PluginSpecific Tune",
         "PluginSpecific Tune", ""},
        {"PluginSpecific", "", "PluginSpecific Button", "PluginSpecific Button", ""},
        {"PluginSpecific", "<TextString></TextString><TextString>Later</TextString>", "PluginSpecific Button",
         "PluginSpecific Button", ""},
        {"Reset", "", "Reset", "Reset", ""},
        {"PrevPreset", "", "Prev", "Prev", ""},
        {"NextPreset", "", "Next", "Next", ""},
        {"SideChain", "", "SideChain on", "SideChain on", "SideChain on"},
        {"PresetLoader", "", "", "", ""},
        {"HtmlView", "", "HtmlView", "HtmlView", ""},
    };
    ToolbarRig rig;
    for (const auto& c : cases) {
        // The body is part of the trace because PluginSpecific has three rows that differ only
        // there.
        SCOPED_TRACE(std::string(c.type) + c.body);
        auto button = MakeKind(rig, c.type, c.body);
        // Must stop the test here, since front() on an empty list is undefined.
        ASSERT_FALSE(button->GetListeners().empty());
        // The cast makes both sides pointers to the listener base, whose address can differ from
        // that of the whole GUI object.
        EXPECT_EQ(button->GetListeners().front(), static_cast<tl::ZCSystemBarListener*>(&rig.gui));
        EXPECT_STREQ(button->GetControlClass(), c.type);
        EXPECT_EQ(Click(rig, *button, At(20, 25)), c.inside);
        EXPECT_EQ(Click(rig, *button, At(20, 25, true)), c.ctrl);
        EXPECT_EQ(Click(rig, *button, At(100, 100)), c.outside);
        // Half-open: the far corner pixel is inside, the next column outside
        // (load and save open their menus anywhere).
        EXPECT_EQ(Click(rig, *button, At(49, 35)),
                  std::string(c.inside).find(',') == std::string::npos ? c.inside : std::string(c.type) + " 39,30");
        // Clicked for every kind, but compared only where the outside answer carries no position,
        // because the table's 90,95 belongs to another point.
        const std::string edge = Click(rig, *button, At(50, 35));
        if (std::string(c.outside).find(',') == std::string::npos) {
            EXPECT_EQ(edge, c.outside);
        }
    }
}

// Every listener hears the action in insertion order; copies share them; the
// preset broadcasts answer the last listener's result.
TEST(ToolbarButtonActions, BroadcasterListenersInOrder)
{
    class Tagged : public tl::ZCSystemBarListener {
    public:
        // Keeps a reference to the log, so the string has to outlive the listener.
        Tagged(std::string& log, char tag, int result) : log(log), tag(tag), result(result) {}
        void System_ExecuteAbout() override { log += tag; }
        void System_ExecuteUndo(unsigned short n) override { log += tag + std::to_string(n); }
        // The std::string wrapper is needed: adding a char to a bare literal would move the
        // pointer instead of joining text.
        void System_ExecuteNextPrevPreset(bool next) override { log += tag + std::string(next ? "+" : "-"); }
        // Logs the tag, then answers its own result plus x, so the returned number shows which
        // listener spoke and that the point arrived.
        int System_ExecuteLoadPreset(tl::ZCPoint2D<short> at) override { return log += tag, result + at.x; }
        int System_ExecuteSavePreset(tl::ZCPoint2D<short>) override { return result; }
        std::string& log;
        char tag;
        int result;
    };
    std::string log;
    Tagged a(log, 'a', 1), b(log, 'b', 2);
    tl::ZCSystemBarBroadcaster empty;
    EXPECT_EQ(empty.Broadcast_ExecuteLoadPreset({5, 5}), 0);
    empty.Broadcast_ExecuteAbout();

    tl::ZCSystemBarBroadcaster broadcaster;
    broadcaster.insert(&a);
    broadcaster.insert(&b);
    broadcaster.insert(&a); // a second time, not looked for
    // A null is not kept: the list assigned from this one later has three entries, a, b and a.
    broadcaster.insert(nullptr);
    // Copied after the insertions, so the undo and preset calls below reach the same three
    // listeners through the copy.
    tl::ZCSystemBarBroadcaster copy(broadcaster);
    broadcaster.Broadcast_ExecuteAbout();
    copy.Broadcast_ExecuteUndo(3);
    copy.Broadcast_ExecuteNextPreset();
    copy.Broadcast_ExecutePrevPreset();
    // Made of "aba" from About, "a3b3a3" from Undo, "a+b+a+" from next and "a-b-a-" from previous.
    EXPECT_EQ(log, "abaa3b3a3a+b+a+a-b-a-");
    log.clear();
    // The calls answer 1+10, 2+10 and 1+10; the last one, 11, is returned, not a sum.
    EXPECT_EQ(copy.Broadcast_ExecuteLoadPreset({10, 0}), 11);
    EXPECT_EQ(log, "aba");
    tl::ZCSystemBarBroadcaster assigned;
    assigned.insert(&b);
    // Assignment replaces the earlier entry: three listeners remain, not four, and the answer 1
    // comes from the final a, where b would have given 2.
    assigned = broadcaster;
    ASSERT_EQ(assigned.GetListeners().size(), 3u);
    EXPECT_EQ(assigned.Broadcast_ExecuteSavePreset({0, 0}), 1);

    // The base listener does nothing and answers 0.
    tl::ZCSystemBarListener plain;
    tl::ZCSystemBarBroadcaster quiet;
    quiet.insert(&plain);
    EXPECT_EQ(quiet.Broadcast_ExecuteSavePreset({1, 1}), 0);
    quiet.Broadcast_ExecutePluginSpecific(tl::ZCFixedString<31>("x"));
}

// The base press: capture for the GUI's view, selected image while pressed
// and inside, idle when dragged out or released; a busy button keeps its
// image while dragged.
TEST(ToolbarButtonActions, BasePressCapturesAndFollowsTheMouse)
{
    ToolbarRig rig;
    auto button = MakeKind(rig, "Copy");
    EXPECT_EQ(button->GetBMPMode(), tl::X_CToolbarButton::e_bmpIdle);
    Event e = At(20, 25);
    bool handled = true;
    EXPECT_EQ(button->MouseDownSelf(e, nullptr, handled), nullptr);
    EXPECT_FALSE(handled);
    EXPECT_TRUE(rig.Captured());
    EXPECT_EQ(button->GetBMPMode(), tl::X_CToolbarButton::eBMPSelectionMode);
    EXPECT_GT(button->GetRedrawCount(), 0);

    // x 5 lies left of the button's edge at 10, so the drag leaves it while the left button is
    // still held.
    Event out = At(5, 25);
    button->MouseDragSelf(out, 0, 0, nullptr);
    EXPECT_EQ(button->GetBMPMode(), tl::X_CToolbarButton::e_bmpIdle);
    button->MouseDragSelf(e, 0, 0, nullptr);
    EXPECT_EQ(button->GetBMPMode(), tl::X_CToolbarButton::eBMPSelectionMode);
    // With the left button up, the drag is ignored: the selected image stays although the point is
    // outside.
    Event released = At(5, 25);
    released.SetMouseButtonPressed(tl::PluginViewManager::eMouseButtonLeft, false);
    button->MouseDragSelf(released, 0, 0, nullptr);
    EXPECT_EQ(button->GetBMPMode(), tl::X_CToolbarButton::eBMPSelectionMode);

    EXPECT_EQ(button->MouseUpSelf(e), nullptr);
    EXPECT_FALSE(rig.Captured());
    EXPECT_EQ(button->GetBMPMode(), tl::X_CToolbarButton::e_bmpIdle);
    rig.gui.Take();
}

// Load and save: busy with the selected image while the listener runs, then
// idle and free again; the modal flag is set and no capture is taken. A touch
// down does nothing; a touch up clicks. The side chain follows the image
// mode; the preset loader only changes its image mode.
TEST(ToolbarButtonActions, LoadSaveSideChainAndPresetLoader)
{
    ToolbarRig rig;
    for (const char* type : {"Load", "Save"}) {
        SCOPED_TRACE(type);
        auto button = MakeKind(rig, type);
        rig.gui.watched = button.get();
        // The GUI outlives each pass, so the states recorded for Load must go before Save is
        // counted.
        rig.gui.states.clear();
        Event e = At(30, 30);
        bool handled = true;
        EXPECT_EQ(button->MouseDownSelf(e, nullptr, handled), nullptr);
        EXPECT_FALSE(handled);
        EXPECT_TRUE(e.GetModalWindowOnMouseDownFlag());
        EXPECT_FALSE(rig.Captured());
        ASSERT_EQ(rig.gui.states.size(), 1u);
        // Taken while the listener ran: image mode 0 is the selected one, and true means busy. By
        // the time the press returns, the mode is back to 1, idle.
        EXPECT_EQ(rig.gui.states[0], std::make_pair(int32_t(0), true));
        EXPECT_EQ(button->GetBMPMode(), 1);
        EXPECT_FALSE(button->IsBusy());
        EXPECT_EQ(rig.gui.Take(), std::string(type) + " 20,25");
        // The action was already sent on the press, so the release must stay silent or one click
        // would act twice.
        EXPECT_EQ(button->MouseUpSelf(e), nullptr);
        EXPECT_EQ(rig.gui.Take(), "");

        Event touch = At(30, 30);
        EXPECT_EQ(button->TouchDown(touch, nullptr, handled), nullptr);
        EXPECT_EQ(rig.gui.Take(), "");
        button->TouchUp(touch);
        EXPECT_EQ(rig.gui.Take(), std::string(type) + " 20,25");
        // The button is destroyed at the end of this pass, so the GUI must not keep pointing at
        // it.
        rig.gui.watched = nullptr;
    }

    auto side = MakeKind(rig, "SideChain");
    Event e = At(30, 30);
    bool handled = true;
    const struct {
        int32_t mode;
        const char* heard;
    } modes[] = {{1, "SideChain on"}, {0, "SideChain off"}, {5, ""}};
    // The button reports the mode it is in and leaves it unchanged: 1 is heard as on, 0 as off,
    // and any other value, such as 5, sends nothing.
    for (const auto& m : modes) {
        side->SetBMPMode(static_cast<tl::X_CToolbarButton::enumBmpModeType>(m.mode));
        side->MouseDownSelf(e, nullptr, handled);
        EXPECT_EQ(side->GetBMPMode(), m.mode);
        EXPECT_EQ(rig.gui.Take(), m.heard);
    }
    EXPECT_FALSE(rig.Captured());
    // The loop left mode 5, in which the touch up below would broadcast nothing.
    side->SetBMPMode(tl::X_CToolbarButton::e_bmpIdle);
    EXPECT_EQ(side->TouchDown(e, nullptr, handled), nullptr);
    EXPECT_EQ(rig.gui.Take(), "");
    side->TouchUp(e);
    EXPECT_EQ(rig.gui.Take(), "SideChain on");

    auto loader = MakeKind(rig, "PresetLoader", "<TextString>First</TextString><TextString>Last</TextString>");
    ASSERT_NE(loader->GetTextWin(), nullptr);
    // With several texts the loader shows the last one, unlike PluginSpecific, which uses the
    // first.
    EXPECT_STREQ(loader->GetTextWin()->GetText().c_str(), "Last");
    // Counted before the press, to show that the loader's mode goes to 0 and back to 1 without
    // asking for a redraw.
    const int redraws = loader->GetRedrawCount();
    loader->MouseDownSelf(e, nullptr, handled);
    EXPECT_EQ(loader->GetBMPMode(), 0);
    EXPECT_FALSE(rig.Captured());
    loader->MouseUpSelf(e);
    EXPECT_EQ(loader->GetBMPMode(), 1);
    EXPECT_EQ(loader->GetRedrawCount(), redraws);
    // A loader with no texts still has a text window, and it is empty.
    auto bare = MakeKind(rig, "PresetLoader");
    ASSERT_NE(bare->GetTextWin(), nullptr);
    EXPECT_STREQ(bare->GetTextWin()->GetText().c_str(), "");
    EXPECT_EQ(rig.gui.Take(), "");
}

// Reset releases inside its rectangle (half-open): every registration is
// reset, the chains are joined through the GUI and handed back, the reset
// mark is cleared and the GUI hears "Reset". Unknown names are skipped.
TEST(ToolbarButtonActions, ResetChainsItsParameters)
{
    ChainRig chains(700);
    ASSERT_EQ(chains.alg.SetExecCallBack(&tl::Platform::ZCHostStandIn::ExecCallBack, chains.ref), 0);
    // Declared after the rig and before the button, so destruction runs button, GUI, rig, and
    // neither pointer outlives its target.
    ToolbarGUI gui(chains.container, &chains.alg);
    tl::CToolReset_X reset(&gui);
    auto root = Parse(ToolButtonXML("Reset", "<ParameterList><Param Name=\"A\"/><Param Name=\"Nope\"/>"
                                             "<Param Name=\"C\"/></ParameterList>"));
    reset.ReadFromXMLWithAlg(root.get(), &chains.alg, true);
    reset.FinishCreate();
    ASSERT_EQ(reset.GetParamDataVec().size(), 2u);
    // "Nope" leaves no gap in the list: A keeps parameter ID 0 and C, now second, keeps ID 2.
    EXPECT_EQ(reset.GetParamDataVec()[0].GetParamID(), 0u);
    EXPECT_EQ(reset.GetParamDataVec()[1].GetParamID(), 2u);

    // Each point is just past one edge: x 50 is the first column to the right, y 36 the first row
    // below. Both must return no chain and broadcast nothing.
    for (const auto& point : {tl::ZCPoint2D<short>{50, 25}, tl::ZCPoint2D<short>{20, 36}}) {
        Event e;
        e.SetMouseLocation(point);
        EXPECT_EQ(reset.MouseUpSelf(e), nullptr);
        EXPECT_EQ(gui.Take(), "");
    }
    chains.host.ClearLog();
    Event e;
    // The top left corner is the first pixel inside. No press comes before it; the release alone
    // triggers the reset.
    e.SetMouseLocation({10, 20});
    tl::ZTBufferChain* chain = reset.MouseUpSelf(e);
    ASSERT_NE(chain, nullptr);
    // Two parameters give two chains, so a single join is enough.
    EXPECT_EQ(gui.joins, 1);
    EXPECT_EQ(gui.Take(), "Reset");
    EXPECT_EQ(chains.alg.updates.size(), 2u);
    EXPECT_EQ(chains.host.LiveBuffers(), 2u);
    // The caller owns the returned chain, and freeing from its head releases both buffers, which
    // shows that they were linked.
    EXPECT_EQ(chains.alg.FreeBuffers(chain), 0);
    EXPECT_EQ(chains.host.LiveBuffers(), 0u);
    EXPECT_TRUE(chains.host.FinalReport().empty());
}
