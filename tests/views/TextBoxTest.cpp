// The in-place text box: its field, the character filter, the dismissal keys
// and its nested loop, driven by the input script.
#include "ViewFixture.h"

#include "foundation/ZCFixedString.h"
#include "platform/PlatformDesktop.h"
#include "platform/PlatformDialogs.h"
#include "views/Dialogs.h"
#include "views/ZCPluginViewWin.h"

#include <string>
#include <vector>

using namespace tolva_test;
using tl::Platform::InputStep;
using tl::Platform::WindowHandle;
namespace P = tl::Platform;

namespace {

// The starting values are ones no run here should end with: a result of -99 or a key of None means
// that ActivateTextBox never set them.
struct BoxResult {
    std::string text;
    PVM::TolvaTextDismissalKey key = PVM::eTextDismissalNone;
    int result = -99;
};

class TextBox : public ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        view = MakeView();
        ASSERT_NE(nullptr, view);
        Settle();
    }
    // Opens a box at (10, 20), 80 pixels wide, and returns what it left behind. The steps are
    // queued first because ActivateTextBox runs its own message loop and returns only when the box
    // is dismissed.
    BoxResult Run(const std::string& initial, std::vector<InputStep> steps, const char* accepted = nullptr,
                  int32_t maximum = 0, bool selectAll = false, short height = 20)
    {
        for (InputStep& s : steps)
            P::PushInputStep(std::move(s));
        // The same string goes in as the initial text and comes back as the answer.
        tl::ZCFixedString<511> text(initial.c_str());
        BoxResult r;
        r.result = PVM::ActivateTextBox(view, tl::ZCPoint2D<short>(10, 20), tl::ZCPoint2D<short>(80, height), text,
                                        r.key, selectAll, accepted, maximum);
        r.text = text.c_str();
        return r;
    }
    tl::ZSPluginView* view = nullptr;
};

TEST_F(TextBox, DismissalKeysSetTheKeyAndTheAnswer)
{
    const WindowHandle viewWindow = WindowOf(view);
    // Each case types 5 behind the initial 12. Keys that accept give 125, while a cancel gives an
    // empty text and not the 12 from before. Return and keypad Enter share the code 13, and only
    // the last argument tells them apart.
    const struct {
        const char* name;
        std::vector<InputStep> end;
        PVM::TolvaTextDismissalKey key;
        const char* text;
    } cases[] = {
        {"Tab", {InputStep::Key(9)}, PVM::eTextDismissalTab, "125"},
        {"Shift+Tab", {InputStep::Key(9, true)}, PVM::eTextDismissalShiftTab, "125"},
        {"Control+Tab", {InputStep::Key(9, false, true)}, PVM::eTextDismissalControlTab, "125"},
        {"Control+Shift+Tab", {InputStep::Key(9, true, true)}, PVM::eTextDismissalControlShiftTab, "125"},
        {"Return", {InputStep::Key(13)}, PVM::eTextDismissalReturn, "125"},
        {"keypad Enter", {InputStep::Key(13, false, false, false, true)}, PVM::eTextDismissalEnter, "125"},
        {"Escape", {InputStep::Key(27)}, PVM::eTextDismissalCancelled, ""},
        {"click beside the box", {InputStep::Click(viewWindow, 150, 80)}, PVM::eTextDismissalCancelled, ""},
        {"QuitTextBox", {InputStep::Call([] { PVM::QuitTextBox(); })}, PVM::eTextDismissalCancelled, ""},
        {"exhausted script", {}, PVM::eTextDismissalCancelled, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<InputStep> steps{InputStep::Text("5")};
        steps.insert(steps.end(), c.end.begin(), c.end.end());
        const BoxResult r = Run("12", steps);
        EXPECT_EQ(0, r.result);
        EXPECT_EQ(c.key, r.key);
        EXPECT_EQ(c.text, r.text);
        // The box has to be gone completely after each case, both from the count of open boxes and
        // from the view's child windows.
        EXPECT_EQ(0, PVM::Internal::OpenTextBoxes());
        EXPECT_TRUE(P::ChildWindows(viewWindow).empty());
        int code = 0;
        EXPECT_FALSE(P::TakeQuit(code)); // the box's own quit stays with it
        // Handles what is still queued, so that it does not run into the box of the next case.
        P::PumpWindowMessages();
    }
}

TEST_F(TextBox, FilterOfTypedAndPastedCharacters)
{
    // A null set means a numeric box, an empty set accepts everything, and a maximum of 0 sets no
    // limit. The filter looks at typed characters only, so a pasted ab2 arrives whole. A typed
    // character that replaces a selection counts after the replacement: 4 over the selected 123
    // leaves one character and fits into 3.
    const struct {
        const char* name;
        const char* initial;
        std::vector<InputStep> typing;
        const char* accepted;
        int32_t maximum;
        bool selectAll;
        const char* text;
    } cases[] = {
        {"a letter in a numeric box", "12", {InputStep::Text("a")}, nullptr, 0, false, "12"},
        {"1.5 in a numeric box", "", {InputStep::Text("1.5")}, nullptr, 0, false, "1.5"},
        {"a pasted text with letters", "1", {InputStep::Paste("ab2")}, nullptr, 0, false, "1ab2"},
        {"a fourth digit at maximum 3", "123", {InputStep::Text("4")}, nullptr, 3, false, "123"},
        {"a fourth digit over a selection", "123", {InputStep::Text("4")}, nullptr, 3, true, "4"},
        {"below the maximum", "12", {InputStep::Text("34")}, nullptr, 3, false, "123"},
        {"an empty set accepts all", "", {InputStep::Text("x/y")}, "", 0, false, "x/y"},
        {"a set of its own", "", {InputStep::Text("abcab")}, "ab", 0, false, "abab"},
        {"backspace passes", "12", {InputStep::Key(8)}, nullptr, 0, false, "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<InputStep> steps = c.typing;
        // Closed with Return, since a cancelled box would return an empty text and hide what the
        // filter let through.
        steps.push_back(InputStep::Key(13));
        const BoxResult r = Run(c.initial, steps, c.accepted, c.maximum, c.selectAll);
        EXPECT_EQ(PVM::eTextDismissalReturn, r.key);
        EXPECT_EQ(c.text, r.text);
    }
}

TEST_F(TextBox, FieldRectangleStyleIdFontAndSubclassing)
{
    const WindowHandle viewWindow = WindowOf(view);
    WindowHandle field = nullptr, parentOfField = nullptr;
    P::WindowRect rect;
    uint32_t style = 0;
    intptr_t id = 0, property = 0, font = 0;
    P::WindowProcedure procedure = nullptr;
    const BoxResult r = Run("7",
                            {InputStep::Call([&] {
                                 // The field exists only while the box runs, so it is examined
                                 // from a step inside the loop. The box gives it the focus, which
                                 // is how the test gets hold of it.
                                 field = P::GetFocusWindow();
                                 parentOfField = P::GetWindowParent(field);
                                 P::GetWindowRectangle(field, rect);
                                 style = P::GetWindowStyle(field);
                                 id = P::GetWindowChildId(field);
                                 property = P::GetWindowProperty(field, PVM::kEditBoxSubclassProperty);
                                 procedure = P::GetWindowProcedure(field);
                                 font = P::SendWindowMessage(field, P::kMsgGetFont, 0, 0);
                             }),
                             InputStep::Key(27)},
                            nullptr, 0, false, 10);
    ASSERT_NE(nullptr, field);
    EXPECT_EQ(viewWindow, parentOfField);
    P::WindowPoint origin{0, 0};
    P::ClientToScreen(viewWindow, origin);
    // The field's rectangle is in screen coordinates, so the requested (10, 20) is measured from
    // the view's client origin.
    EXPECT_EQ(origin.x + 10, rect.left);
    EXPECT_EQ(origin.y + 20, rect.top);
    EXPECT_EQ(80, rect.right - rect.left);
    EXPECT_EQ(13, rect.bottom - rect.top); // a height of 10 gives 13
    EXPECT_EQ(0x50800084u, style);
    EXPECT_EQ(4, id);
    EXPECT_NE(0, property);
    EXPECT_EQ(&PVM::ZCDispatcherWIN::EditBoxEventHandler, procedure);
    EXPECT_NE(0, font);
    EXPECT_FALSE(P::IsWindow(field));
    EXPECT_EQ(PVM::eTextDismissalCancelled, r.key);
}

TEST_F(TextBox, HostQuitEndsTheBoxAndStillEndsTheHostLoop)
{
    // The quit comes from the host between typing and Return. The box must end at once as
    // cancelled, dropping the 3 that was typed.
    const BoxResult r =
        Run("12", {InputStep::Text("3"), InputStep::Call([] { P::PostQuitMessage(7); }), InputStep::Key(13)});
    EXPECT_EQ(PVM::eTextDismissalCancelled, r.key);
    EXPECT_EQ("", r.text);
    EXPECT_EQ(1u, P::PendingInputSteps()); // the Return was never played
    int code = 0;
    // The box took the host's quit out of the queue to end itself and has to hand it on with its
    // code, or the host's loop would never stop.
    ASSERT_TRUE(P::TakeQuit(code));
    EXPECT_EQ(7, code);
    // Uses up the Return that is left, so that it cannot dismiss a box opened by a later test.
    while (P::PendingInputSteps() > 0) {
        P::WindowMessage m;
        P::WaitWindowMessage(m);
        P::PumpWindowMessages();
    }
}

TEST_F(TextBox, KeyUpsReachTheViewAndOtherKeysChangeNothing)
{
    const BoxResult r = Run("12", {InputStep::Key(37), InputStep::Key(13)});
    EXPECT_EQ("12", r.text);
    P::PumpWindowMessages();
    const std::vector<int> kinds = recorder.Kinds();
    // The view sees keys being released but not pressed; the presses belong to the field while it
    // has the focus.
    EXPECT_NE(kinds.end(), std::find(kinds.begin(), kinds.end(), PVM::eEventKeyUp));
    EXPECT_EQ(kinds.end(), std::find(kinds.begin(), kinds.end(), PVM::eEventKeyDown));
}

TEST_F(TextBox, OpenedFromTheViewsHandlerAndDisposedInsideTheBox)
{
    const WindowHandle viewWindow = WindowOf(view);
    BoxResult inner;
    // The handler opens a box and so runs a nested loop inside the dispatch of the mouse message.
    // It captures locals by reference and must be removed before they go out of scope.
    recorder.answer = [&](PVM::ZEEventTypes kind, PVM::ZCEventData*, void*) {
        if (kind == PVM::eEventMouseDown) {
            tl::ZCFixedString<511> text("4");
            inner.result = PVM::ActivateTextBox(view, tl::ZCPoint2D<short>(0, 0), tl::ZCPoint2D<short>(50, 20), text,
                                                inner.key, true, nullptr, 0);
            inner.text = text.c_str();
        }
        return true;
    };
    // Queued before the click, because the box opens and closes within the PumpWindowMessages call
    // below. The initial 4 is fully selected, so the typed 9 replaces it.
    P::PushInputStep(InputStep::Text("9"));
    P::PushInputStep(InputStep::Key(9, true));
    P::InjectMessage(viewWindow, P::kMsgLeftButtonDown, 1, Point(5, 5), 0);
    P::PumpWindowMessages();
    EXPECT_EQ(0, inner.result);
    EXPECT_EQ(PVM::eTextDismissalShiftTab, inner.key);
    EXPECT_EQ("9", inner.text);

    // The view goes while its box runs: the box ends, the record lives until it returns.
    recorder.answer = nullptr;
    const BoxResult r = Run("12", {InputStep::Call([&] {
                                       PVM::DisposePluginView(view);
                                       Forget(view);
                                   }),
                                   InputStep::Key(13)});
    EXPECT_EQ(PVM::eTextDismissalCancelled, r.key);
    EXPECT_EQ("", r.text);
    EXPECT_FALSE(P::IsWindow(viewWindow));
    // The view was disposed inside the box, so the fixture must not keep the old pointer.
    view = nullptr;
}

TEST_F(TextBox, NoViewOrNoFieldLeavesTheTextAndCancels)
{
    tl::ZCFixedString<511> text("keep");
    PVM::TolvaTextDismissalKey key = PVM::eTextDismissalNone;
    EXPECT_EQ(0, PVM::ActivateTextBox(nullptr, tl::ZCPoint2D<short>(0, 0), tl::ZCPoint2D<short>(10, 10), text, key,
                                      false, nullptr, 0));
    EXPECT_EQ(PVM::eTextDismissalCancelled, key);
    // Without a view the text stays as it was, unlike a cancelled box, which empties it. The key
    // reads cancelled in both cases.
    EXPECT_STREQ("keep", text.c_str());
}

} // namespace
