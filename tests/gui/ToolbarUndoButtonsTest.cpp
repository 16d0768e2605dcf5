/*
 * Checks toolbar undo and redo buttons against a real undo manager, a scripted menu tracker and a
 * gui rig that logs requested steps as text such as "Undo 3". Each test fills a manager, hands its
 * pointer to the rig, then presses and releases a button or draws it, and reads back the log, the
 * shown items or the disabled state. A menu script has to be pushed before the press, because the
 * menu runs inside MouseDownSelf. Reading the log with Take also empties it, so a later empty
 * result proves that nothing new was requested.
 */
#include "gui/X_CToolbarButton.h"

#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "presets/UndoAPI.h"
#include "presets/UndoCommand.h"
#include "support/ToolbarRig.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
using namespace tolva_test;
using tl::Platform::MenuTrackScript;
namespace API = tl::Undo::API;

namespace {

// A command whose Execute changes nothing, so undoing it only moves the position in the stacks.
// Equality compares the value alone, not the name.
class Step : public tl::Undo::Command {
public:
    Step(int value, const std::string& name) : Command(name.c_str(), 2), value(value) {}
    bool IsSameType(const Command* other) const override { return dynamic_cast<const Step*>(other) != nullptr; }
    bool operator==(const Command& other) const override
    {
        const auto* s = dynamic_cast<const Step*>(&other);
        return s != nullptr && s->value == value;
    }
    int32_t Execute() override { return 0; }
    int value;
};

// A manager of the level holding the first state and steps "Gain 1".."Gain n",
// of which redone are undone again.
struct Undo {
    // The level is set before the first insert, so the limit already holds while the steps arrive.
    // The loop runs from 0 to steps inclusive: steps = 3 inserts four commands, and steps = 0
    // still inserts "Initial". The values all differ, so eInsertUnlessSame has no equal neighbour
    // to drop.
    Undo(unsigned short level, int steps, int undone = 0)
    {
        EXPECT_EQ(API::CreateDefaultUndoManager(manager), 0);
        API::SetUndoLevel(manager, level);
        for (int i = 0; i <= steps; ++i)
            API::InsertCommand(manager, new Step(i, i == 0 ? "Initial" : "Gain " + std::to_string(i)),
                               tl::Undo::eInsertUnlessSame);
        for (int i = 0; i < undone; ++i)
            API::ExecuteUndo(manager);
    }
    // The fixture owns the manager and disposes of it here. Copying is deleted because two copies
    // would dispose of the same manager.
    ~Undo() { API::DisposeUndoManager(manager); }
    Undo(const Undo&) = delete;
    Undo& operator=(const Undo&) = delete;
    tl::Undo::ZTUndoManagerType manager = nullptr;
};

// Reads the most recently opened menu, and gives an empty list when none has been opened.
std::vector<std::string> ShownItems()
{
    std::vector<std::string> out;
    const auto opened = tl::Platform::GetScriptedMenuTracker().Opened();
    if (!opened.empty())
        for (const tl::Platform::MenuItem& item : opened.back().items)
            out.push_back(item.text);
    return out;
}

tl::PluginViewManager::ZCEventData Press()
{
    tl::PluginViewManager::ZCEventData e;
    e.SetMouseLocation({20, 25});
    return e;
}

} // namespace

// The history menu lists the steps newest first; the third item undoes three
// steps, a cancel none (with the modal flag), and the menu is always gone.
TEST(ToolbarUndoButtons, HistoryMenuChoosesTheSteps)
{
    ToolbarRig rig;
    // "Initial" and "Gain 1" to "Gain 4" go in and one step is undone, which leaves "Gain 4" as
    // the one step to redo.
    Undo undo(10, 4, 1);
    rig.gui.undo = undo.manager;
    auto button = rig.Make<tl::X_CUndoButton>(ToolButtonXML("Undo", "<HistoryMenu/>"));
    ASSERT_TRUE(button->HasHistoryMenu());
    const unsigned size = API::GetUndoStackSize(undo.manager);
    // The script below picks index 2, which needs at least three items.
    ASSERT_GE(size, 3u);
    std::vector<std::string> expected;
    // The highest index is the newest step. The test decrements before the body runs, so size 3
    // visits 2, 1, 0 and the unsigned counter still stops after 0.
    for (unsigned i = size; i-- > 0;) {
        tl::ZCFixedString<255> name;
        API::GetUndoCommandName(undo.manager, i, name);
        expected.push_back(std::string("Undo ") + name.c_str());
    }
    const int menusBefore = tl::Platform::LiveMenuCount();
    auto& tracker = tl::Platform::GetScriptedMenuTracker();

    // The index counts from 0, so 2 is the third item and asks for three steps.
    tracker.Push(MenuTrackScript::Path({{"", 2}}));
    auto e = Press();
    bool handled = true;
    EXPECT_EQ(button->MouseDownSelf(e, nullptr, handled), nullptr);
    EXPECT_EQ(ShownItems(), expected);
    EXPECT_EQ(rig.gui.Take(), "Undo 3");
    EXPECT_TRUE(e.GetModalWindowOnMouseDownFlag());
    EXPECT_FALSE(rig.Captured()); // the base mouse-up ran
    EXPECT_EQ(button->GetBMPMode(), 1);
    // The press has already made the request, so the release that follows must not add a second
    // one.
    button->MouseUpSelf(e);
    EXPECT_EQ(rig.gui.Take(), "");
    EXPECT_EQ(tl::Platform::LiveMenuCount(), menusBefore);

    tracker.Push(MenuTrackScript::Cancel());
    auto cancelled = Press();
    button->MouseDownSelf(cancelled, nullptr, handled);
    button->MouseUpSelf(cancelled);
    EXPECT_TRUE(cancelled.GetModalWindowOnMouseDownFlag());
    EXPECT_EQ(rig.gui.Take(), "");
    EXPECT_EQ(tl::Platform::LiveMenuCount(), menusBefore);

    // Redo lists the redo stack the same way.
    auto redo = rig.Make<tl::X_CRedoButton>(ToolButtonXML("Redo", "<HistoryMenu/>"));
    tracker.Push(MenuTrackScript::Path({{"", 0}}));
    auto r = Press();
    redo->MouseDownSelf(r, nullptr, handled);
    redo->MouseUpSelf(r);
    tl::ZCFixedString<255> name;
    API::GetRedoCommandName(undo.manager, 0, name);
    // One item is expected although "Undo 3" was requested earlier: the rig logs requests and
    // leaves the manager's stacks as they were, so the name can still be read after the choice.
    EXPECT_EQ(ShownItems(), std::vector<std::string>{std::string("Redo ") + name.c_str()});
    EXPECT_EQ(rig.gui.Take(), "Redo 1");
    EXPECT_EQ(tl::Platform::LiveMenuCount(), menusBefore);
}

// With the history menu, an undo level of 1 or an empty stack shows nothing
// and neither press nor release undoes, nor does a menu that cannot be
// shown; without it every release does, inside or not, and so does one
// without any manager.
TEST(ToolbarUndoButtons, NothingToShowAndPlainReleases)
{
    ToolbarRig rig;
    auto& tracker = tl::Platform::GetScriptedMenuTracker();
    const struct {
        unsigned short level;
        int steps;
        int undone;
    } managers[] = {{1, 3, 0}, {5, 0, 0}};
    for (const auto& m : managers) {
        Undo undo(m.level, m.steps, m.undone);
        rig.gui.undo = undo.manager;
        for (bool redoKind : {false, true}) {
            std::unique_ptr<tl::X_CToolbarButton> button;
            if (redoKind)
                button = rig.Make<tl::X_CRedoButton>(ToolButtonXML("Redo", "<HistoryMenu/>"));
            else
                button = rig.Make<tl::X_CUndoButton>(ToolButtonXML("Undo", "<HistoryMenu/>"));
            auto e = Press();
            bool handled = true;
            button->MouseDownSelf(e, nullptr, handled);
            button->MouseUpSelf(e);
            EXPECT_EQ(tracker.TrackCount(), 0u);
            EXPECT_EQ(rig.gui.Take(), "");
        }
    }
    // A menu that cannot be shown (no view) ends quietly and is gone.
    {
        Undo manager(5, 3);
        rig.gui.undo = manager.manager;
        auto button = rig.Make<tl::X_CUndoButton>(ToolButtonXML("Undo", "<HistoryMenu/>"));
        tl::ZSPluginView* view = rig.gui.view;
        // The view is taken away only for this press and release, and put back before the checks.
        // Unlike a cancelled menu, one that never appears leaves the modal flag unset.
        rig.gui.view = nullptr;
        const int menus = tl::Platform::LiveMenuCount();
        tracker.Push(MenuTrackScript::Path({{"", 0}}));
        auto e = Press();
        bool handled = true;
        button->MouseDownSelf(e, nullptr, handled);
        button->MouseUpSelf(e);
        rig.gui.view = view;
        EXPECT_EQ(rig.gui.Take(), "");
        EXPECT_FALSE(e.GetModalWindowOnMouseDownFlag());
        EXPECT_EQ(tl::Platform::LiveMenuCount(), menus);
        EXPECT_EQ(button->GetBMPMode(), 1);
        // Clears the tracker so that neither this script nor its count reaches the plain buttons
        // checked below.
        tracker.Reset();
    }
    // The managers above are disposed of with their scopes, so the pointer is cleared before
    // another button can use it.
    rig.gui.undo = nullptr;
    auto undo = rig.Make<tl::X_CUndoButton>(ToolButtonXML("Undo"));
    auto redo = rig.Make<tl::X_CRedoButton>(ToolButtonXML("Redo"));
    tl::PluginViewManager::ZCEventData far;
    far.SetMouseLocation({300, 300});
    bool handled = true;
    for (tl::X_CToolbarButton* b :
         {static_cast<tl::X_CToolbarButton*>(undo.get()), static_cast<tl::X_CToolbarButton*>(redo.get())}) {
        b->MouseDownSelf(far, nullptr, handled);
        b->MouseUpSelf(far);
    }
    EXPECT_EQ(rig.gui.Take(), "Undo 1 Redo 1");
    EXPECT_EQ(tracker.TrackCount(), 0u);
}

// Drawing sets the disabled state first: "Undo" needs something to undo and
// a level above 1, "Redo" something to redo; the disabled image wins.
TEST(ToolbarUndoButtons, DrawingDisablesWithoutHistory)
{
    ToolbarRig rig;
    const std::string images = "<ImageList><Selection><Image Type=\"Idle\" ResID=\"501\"/>"
                               "<Image Type=\"Disabled\" ResID=\"503\"/></Selection></ImageList>";
    auto undo = rig.Make<tl::X_CUndoButton>(ToolButtonXML("Undo", images));
    auto redo = rig.Make<tl::X_CRedoButton>(ToolButtonXML("Redo", images));
    // The state is updated as a side effect of producing the draw instructions, so the flag is
    // read only after drawing. The written stream itself is discarded.
    auto disabledAfterDrawing = [](tl::X_CToolbarButton& b) {
        tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
        b.GetDrawInstructions(writer);
        return b.IsDisabled();
    };
    const struct {
        unsigned short level;
        int steps;
        int undone;
        bool undoOn;
        // The same two buttons go through all the cases, so the state has to change in both
        // directions: undo is off, on, on, off and redo is off, off, on, off.
        bool redoOn;
    } cases[] = {{1, 3, 0, false, false}, {2, 3, 0, true, false}, {2, 3, 1, true, true}, {4, 0, 0, false, false}};
    // The same two buttons go through all the cases, so the state has to change in both
    // directions: undo is off, on, on, off and redo is off, off, on, off.
    for (const auto& c : cases) {
        Undo manager(c.level, c.steps, c.undone);
        rig.gui.undo = manager.manager;
        EXPECT_EQ(undo->IsAbleToUndo(), c.undoOn);
        EXPECT_EQ(disabledAfterDrawing(*undo), !c.undoOn);
        EXPECT_EQ(disabledAfterDrawing(*redo), !c.redoOn);
    }
    rig.gui.undo = nullptr;
    EXPECT_TRUE(disabledAfterDrawing(*undo));
    EXPECT_TRUE(disabledAfterDrawing(*redo));
}
