// The headless edit, static and button controls, modal dialogs and the
// scripted message boxes.
#include "platform/PlatformDesktop.h"
#include "platform/PlatformDialogs.h"
#include "platform/PlatformWindows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
namespace P = TOLVA_NAMESPACE::Platform;
using P::InputStep;
using P::WindowHandle;

namespace {

// Holds the wParam of each command message that reached the parent window, in order of arrival. It
// outlives a single test, so SetUp and the tests clear it before they count.
std::vector<uintptr_t> g_commands;

intptr_t RecordingParent(WindowHandle, uint32_t message, uintptr_t wParam, intptr_t)
{
    if (message == P::kMsgCommandMessage)
        g_commands.push_back(wParam);
    return 0;
}

class DialogControls : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(P::RegisterControlClasses());
        // SetUp runs before every test, but the function-local static registers the parent class
        // only once per process. The result is not asserted here; the check on parent below is
        // what stops the test if no window could be made.
        static const bool registered = P::RegisterWindowClassEx("DialogControlsParent", nullptr, RecordingParent, 0);
        (void)registered;
        P::WindowCreateParams p;
        p.className = "DialogControlsParent";
        p.width = 300;
        p.height = 200;
        parent = P::CreateWindowOfClass(p);
        ASSERT_NE(nullptr, parent);
        g_commands.clear();
    }
    void TearDown() override { P::DestroyWindow(parent); }
    // Creates a visible child of the fixture's parent, so its notices arrive in RecordingParent.
    // The id comes back in the low 16 bits of a command, which is why the edit test looks for 7.
    WindowHandle Make(const char* className, uint32_t style, const char* text, intptr_t id = 7)
    {
        P::WindowCreateParams p;
        p.className = className;
        p.parent = parent;
        p.style = P::kStyleChild | P::kStyleVisible | style;
        p.childId = id;
        p.title = text;
        return P::CreateWindowOfClass(p);
    }
    WindowHandle parent = nullptr;
};

TEST_F(DialogControls, EditCharactersSelectionPasteAndChangeNotices)
{
    // Selection offsets count bytes, not characters: "a\xC3\xA9" has its caret at 3, after both
    // bytes of the last character, and one backspace must remove the two together. A row with
    // equal start and end is a plain caret.
    const struct {
        const char* name;
        const char* initial;
        uint32_t start, end; // selection before
        std::vector<uintptr_t> chars;
        uint32_t style;
        const char* text;
        bool changed;
    } cases[] = {
        {"typing at the caret", "ac", 1, 1, {'b'}, 0, "abc", true},
        {"typing over the selection", "abcd", 1, 3, {'X'}, 0, "aXd", true},
        {"backspace", "abc", 3, 3, {8}, 0, "ab", true},
        {"backspace over a selection", "abc", 0, 2, {8}, 0, "c", true},
        {"backspace at the start", "abc", 0, 0, {8}, 0, "abc", false},
        {"backspace over a whole UTF-8 character", "a\xC3\xA9", 3, 3, {8}, 0, "a", true},
        {"paste", "ad", 1, 1, {22}, 0, "abcd", true},
        {"other control characters", "ab", 2, 2, {13, 9, 27, 1}, 0, "ab", false},
        {"read-only", "ab", 2, 2, {'c', 8, 22}, P::kEditStyleReadOnly, "ab", false},
        {"UTF-8 bytes one by one", "", 0, 0, {0xC3, 0xA9}, 0, "\xC3\xA9", true},
        {"a code point beyond a byte", "", 0, 0, {0x20AC}, 0, "\xE2\x82\xAC", true},
    };
    // Only the address of this variable is used, as the argument to OpenClipboard.
    static const char kTask = 0;
    ASSERT_TRUE(P::OpenClipboard(&kTask));
    P::EmptyClipboard();
    // Filled once for the whole table. Character 22 pastes it, so "ad" with the caret at 1 becomes
    // "abcd", while the read-only row must ignore the same character.
    P::SetClipboardText("bc");
    P::CloseClipboard();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WindowHandle edit = Make(P::kEditClassName, c.style, c.initial);
        ASSERT_NE(nullptr, edit);
        P::SendWindowMessage(edit, P::kMsgEditSetSelection, c.start, c.end);
        // Cleared after creation and selection, so that only commands caused by the characters are
        // counted.
        g_commands.clear();
        for (uintptr_t ch : c.chars)
            P::SendWindowMessage(edit, P::kMsgChar, ch, 1);
        EXPECT_EQ(c.text, P::GetControlText(edit));
        // Only the presence of a notice is checked, not the number, since a row may send several
        // characters.
        EXPECT_EQ(c.changed, !g_commands.empty());
        for (uintptr_t command : g_commands)
            EXPECT_EQ((P::kEditNotifyChange << 16) | 7u, command);
        P::DestroyWindow(edit);
    }
}

TEST_F(DialogControls, EditTextMessagesAndSelectionBounds)
{
    WindowHandle edit = Make(P::kEditClassName, 0, "hello");
    EXPECT_EQ(5, P::SendWindowMessage(edit, P::kMsgGetTextLength, 0, 0));
    // The size passed includes the terminator: with 4 bytes, "hello" is cut to "hel" plus a null,
    // and the return value 3 leaves the null out.
    char small[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(3, P::SendWindowMessage(edit, P::kMsgGetText, sizeof small, reinterpret_cast<intptr_t>(small)));
    EXPECT_STREQ("hel", small);
    P::SendWindowMessage(edit, P::kMsgEditSetSelection, 4, 100); // end past the text
    uint32_t start = 0, end = 0;
    // The selection comes back twice, through the two pointers and packed into the result with the
    // start in the low 16 bits and the end above them. Here the end was clamped from 100 to 5, the
    // text length, so the packed value is 4 + 5 * 65536 = 327684.
    const intptr_t packed = P::SendWindowMessage(edit, P::kMsgEditGetSelection, reinterpret_cast<uintptr_t>(&start),
                                                 reinterpret_cast<intptr_t>(&end));
    EXPECT_EQ(4u, start);
    EXPECT_EQ(5u, end);
    EXPECT_EQ(4 | (5 << 16), packed);
    g_commands.clear();
    EXPECT_TRUE(P::SetControlText(edit, "new"));
    EXPECT_EQ("new", P::GetControlText(edit));
    EXPECT_EQ(1u, g_commands.size()); // setting the text is a change too

    WindowHandle label = Make(P::kStaticClassName, 0, "label");
    EXPECT_EQ("label", P::GetControlText(label));
    EXPECT_EQ(0, P::SendWindowMessage(label, P::kMsgStaticSetIcon, 42, 0));
    EXPECT_EQ(42, P::SendWindowMessage(label, P::kMsgStaticGetIcon, 0, 0));

    WindowHandle button = Make(P::kButtonClassName, 0, "OK", 1);
    g_commands.clear();
    // A press and a release together make one click and must give a single command. Its value is
    // the bare id 1, so the bits above the low 16 are zero, unlike an edit's change notice.
    P::SendWindowMessage(button, P::kMsgLeftButtonDown, 1, 0);
    P::SendWindowMessage(button, P::kMsgLeftButtonUp, 0, 0);
    ASSERT_EQ(1u, g_commands.size());
    EXPECT_EQ(1u, g_commands[0]);
    EXPECT_EQ(nullptr, P::LoadIconFromFile("/nonexistent/icon", 64, 64));
    EXPECT_EQ(nullptr, P::LoadIconFromFile("/tmp", 64, 64)); // not a regular file
}

// What LoggingDialog saw during a run. Tests assign a fresh DialogLog before a run so that counts
// and indexes start from zero.
struct DialogLog {
    std::vector<uint32_t> messages;
    std::vector<uintptr_t> commands;
    intptr_t parameter = 0;
    bool endOnCancel = true;
};
DialogLog g_log;

// Ends the dialog with 11 for button 1 and with 22 for cancel, so the result of RunModalDialog
// tells which command closed it. With endOnCancel false, a cancel is logged but EndDialog is not
// called.
intptr_t LoggingDialog(WindowHandle dialog, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    g_log.messages.push_back(message);
    if (message == P::kMsgInitDialog)
        g_log.parameter = lParam;
    if (message == P::kMsgCommandMessage) {
        g_log.commands.push_back(wParam);
        if ((wParam & 0xFFFF) == 1)
            P::EndDialog(dialog, 11);
        else if ((wParam & 0xFFFF) == P::kDialogCancel && g_log.endOnCancel)
            P::EndDialog(dialog, 22);
        return 1;
    }
    return 0;
}

// Positions and sizes are in dialog units, which the base units turn into pixels. The order of the
// items matters: tests reach the button as items[0] and the edit's text as itemTexts[1].
P::DialogTemplate SmallTemplate()
{
    P::DialogTemplate t;
    t.title = "Small";
    t.x = 8;
    t.y = 8;
    t.width = 100;
    t.height = 40;
    t.items.push_back({1, P::kButtonClassName, P::kStyleChild | P::kStyleVisible, 10, 20, 40, 16, "Go"});
    t.items.push_back({5, P::kEditClassName, P::kStyleChild | P::kStyleVisible, 4, 4, 80, 12, "text"});
    return t;
}

TEST_F(DialogControls, ModalDialogOpensRunsAndEnds)
{
    g_log = DialogLog();
    P::SetDialogBaseUnits({8, 16});
    bool ownerEnabled = true;
    // Steps are queued first because RunModalDialog returns only once the dialog has ended. This
    // one samples the owner while the dialog is up; ownerEnabled starts as true, so a false later
    // proves that the step ran and found the owner disabled.
    P::PushInputStep(InputStep::Call([&] { ownerEnabled = P::IsWindowEnabled(parent); }));
    P::PushInputStep(P::PressDialogButton(1));
    EXPECT_EQ(11, P::RunModalDialog(SmallTemplate(), parent, LoggingDialog, 1234));
    EXPECT_EQ(1234, g_log.parameter);
    ASSERT_GE(g_log.messages.size(), 2u);
    EXPECT_EQ(P::kMsgInitDialog, g_log.messages[0]);
    EXPECT_EQ(P::kMsgActivateWindow, g_log.messages[1]);
    EXPECT_FALSE(ownerEnabled);
    EXPECT_TRUE(P::IsWindowEnabled(parent));
    const std::vector<P::DialogRecord> records = P::DialogRecords();
    ASSERT_EQ(1u, records.size());
    // The dialog was given as a template object rather than by number, and its record carries -1
    // as the id.
    EXPECT_EQ(-1, records[0].templateId);
    EXPECT_EQ(parent, records[0].owner);
    EXPECT_EQ("Small", records[0].title);
    ASSERT_EQ(2u, records[0].itemTexts.size());
    EXPECT_EQ("text", records[0].itemTexts[1].second);
    EXPECT_EQ(16, records[0].rect.left); // 8 units at 8 / 4
    EXPECT_EQ(16, records[0].rect.top);  // 8 units at 16 / 8
    // Width scales like x and height like y: 100 * 8 / 4 = 200 and 40 * 16 / 8 = 80.
    EXPECT_EQ(200, records[0].rect.right - records[0].rect.left);
    EXPECT_EQ(80, records[0].rect.bottom - records[0].rect.top);
    EXPECT_EQ(11, records[0].result);
    EXPECT_EQ(nullptr, P::ActiveDialog());

    // An exhausted script is the system cancel.
    g_log = DialogLog();
    EXPECT_EQ(22, P::RunModalDialog(SmallTemplate(), nullptr, LoggingDialog, 0));
    ASSERT_EQ(1u, g_log.commands.size());
    EXPECT_EQ(uintptr_t(P::kDialogCancel), g_log.commands[0]);
    // A procedure that ignores it still ends: no hang.
    g_log = DialogLog();
    g_log.endOnCancel = false;
    // Nothing calls EndDialog here, so the result is kDialogCancel itself instead of the 22 seen
    // above.
    EXPECT_EQ(P::kDialogCancel, P::RunModalDialog(SmallTemplate(), nullptr, LoggingDialog, 0));

    EXPECT_EQ(-1, P::RunModalDialog(4242, nullptr, LoggingDialog, 0));
    P::DialogTemplate unknownClass = SmallTemplate();
    unknownClass.items[0].className = "NoSuchControl";
    // One item of an unknown class makes the whole dialog fail with -1, the same result as the
    // unknown template number.
    EXPECT_EQ(-1, P::RunModalDialog(unknownClass, nullptr, LoggingDialog, 0));
}

TEST_F(DialogControls, HostQuitInsideADialogReachesTheHost)
{
    g_log = DialogLog();
    // The quit arrives before the button step. The dialog is then cancelled, giving 22 rather than
    // 11, the quit code 3 stays available to TakeQuit, and the button press is left as the one
    // pending step.
    P::PushInputStep(InputStep::Call([] { P::PostQuitMessage(3); }));
    P::PushInputStep(P::PressDialogButton(1));
    EXPECT_EQ(22, P::RunModalDialog(SmallTemplate(), nullptr, LoggingDialog, 0));
    int code = 0;
    ASSERT_TRUE(P::TakeQuit(code));
    EXPECT_EQ(3, code);
    EXPECT_EQ(1u, P::PendingInputSteps());
}

TEST_F(DialogControls, MessageBoxesAnswerFromTheScript)
{
    P::ScriptedMessageBoxes& boxes = P::GetScriptedMessageBoxes();
    const struct {
        uint32_t buttons;
        int scripted; // 0: none
        // Without a scripted answer, an OK box gives 1 and an OK/Cancel box gives 2. A scripted 2
        // on a box with only OK also gives 1, since that box has no cancel to choose.
        int answer;
    } cases[] = {{P::kMessageBoxOk, 0, 1},
                 {P::kMessageBoxOkCancel, 0, 2},
                 {P::kMessageBoxOkCancel, 1, 1},
                 {P::kMessageBoxOkCancel, 2, 2},
                 {P::kMessageBoxOk, 2, 1}};
    for (const auto& c : cases) {
        // Pushed just before its own box, so an answer is used at once and the rows do not affect
        // each other.
        if (c.scripted != 0)
            boxes.Push(c.scripted);
        EXPECT_EQ(c.answer, P::ShowMessageBox(parent, "text", "caption", c.buttons, P::kMessageBoxIconWarning));
    }
    const std::vector<P::MessageBoxRequest> asked = boxes.Requests();
    // Boxes are recorded whether or not an answer was scripted, so all five rows appear.
    ASSERT_EQ(5u, asked.size());
    EXPECT_EQ(parent, asked[0].owner);
    EXPECT_EQ("caption", asked[0].caption);
    EXPECT_EQ(P::kMessageBoxIconWarning, asked[0].icon);
}

} // namespace
