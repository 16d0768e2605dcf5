// The about box, the text dialog, the alert and the message box, run from
// the input script.
#include "ViewFixture.h"

#include "files/RMResourceManager.h"
#include "files/ZCStPath.h"
#include "foundation/ZTErrName.h"
#include "platform/PlatformDialogs.h"
#include "support/ResourceFixtures.h"
#include "views/Dialogs.h"
#include "views/ZCPluginViewWin.h"

#include <cstring>
#include <map>
#include <string>

using namespace tolva_test;
using tl::Platform::InputStep;
using tl::Platform::WindowHandle;
namespace P = tl::Platform;

namespace {

// Each test queues input steps, calls a dialog function that returns once the dialog has ended,
// and then checks the result and the record the platform kept. The steps must be queued before the
// call, because nothing after it runs while the dialog is open. What exists just while it is open,
// such as icons, selection or disabled owners, is read by a Call step into locals of the test.
// When the steps run out, the dialog ends as if cancelled.
class Dialogs : public ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        view = MakeView();
        // A fatal failure here keeps the test body from running, so the tests use the view without
        // checking it again.
        ASSERT_NE(nullptr, view);
        Settle();
    }
    // With no record at all this gives a default one, so a dialog that failed to open shows up as
    // wrong values instead of a read past an empty vector.
    static P::DialogRecord LastDialog()
    {
        const std::vector<P::DialogRecord> records = P::DialogRecords();
        return records.empty() ? P::DialogRecord() : records.back();
    }
    // Indexes the template's items by id; if an id occurs twice, the later item wins. The callers
    // read the map with [], which inserts a default item for an absent id, so presence has to be
    // tested with count before the first [] on that id.
    static std::map<int, P::DialogItemTemplate> Items(const P::DialogRecord& r)
    {
        std::map<int, P::DialogItemTemplate> items;
        for (const P::DialogItemTemplate& i : r.dialogTemplate.items)
            items[i.id] = i;
        return items;
    }
    // The marker text tells a control that is missing from one whose text is empty.
    static std::string ItemText(const P::DialogRecord& r, int id)
    {
        for (const auto& [itemId, text] : r.itemTexts)
            if (itemId == id)
                return text;
        return "<none>";
    }
    tl::ZSPluginView* view = nullptr;
};

TEST_F(Dialogs, MessageBoxTemplateAndAnswers)
{
    // The text field pushes the buttons down and makes the box taller by the same 80: y goes from
    // 70 to 150 and the height from 90 to 170. The -1 is not compared, since the plain box has no
    // additional button.
    const struct {
        const char* name;
        bool extra;
        bool additional;
        int okX, cancelX, additionalX, y, height;
    } layouts[] = {{"plain", false, false, 120, 45, -1, 70, 90},
                   {"with the text field and the additional button", true, true, 20, 80, 130, 150, 170}};
    for (const auto& l : layouts) {
        SCOPED_TRACE(l.name);
        P::ResetDialogs();
        PVM::ZCMessageBoxCreateOptions o;
        o.title = "Save?";
        o.message = "The preset changed.";
        o.okLabel = "Save";
        o.cancelLabel = "Discard";
        if (l.extra)
            o.extraText = "details";
        if (l.additional)
            o.additionalLabel = "Later";
        o.iconPath = "/nonexistent/icon.png";
        EXPECT_EQ(-2, PVM::DisplayMessageBox(o)); // no script: closed
        const P::DialogRecord r = LastDialog();
        EXPECT_EQ(200, r.dialogTemplate.width);
        EXPECT_EQ(l.height, r.dialogTemplate.height);
        // The ids follow from the texts checked below: 1013 is the accepting button, 1012 the
        // declining one, 1022 the additional one, 1011 the text field and 1014 the message.
        std::map<int, P::DialogItemTemplate> items = Items(r);
        EXPECT_EQ(l.okX, items[1013].x);
        EXPECT_EQ(l.cancelX, items[1012].x);
        EXPECT_EQ(l.y, items[1013].y);
        EXPECT_EQ(l.y, items[1012].y);
        // Counted before items[1022] is read, which would itself create the entry.
        EXPECT_EQ(l.additional, items.count(1022) == 1);
        if (l.additional) {
            EXPECT_EQ(l.additionalX, items[1022].x);
            EXPECT_EQ(l.y, items[1022].y);
        }
        EXPECT_EQ(l.extra, items.count(1011) == 1);
        EXPECT_EQ("Save?", r.title);
        EXPECT_EQ("The preset changed.", ItemText(r, 1014));
        EXPECT_EQ("Save", ItemText(r, 1013));
        EXPECT_EQ("Discard", ItemText(r, 1012));
        if (l.extra) {
            EXPECT_EQ("details", ItemText(r, 1011));
        }
        EXPECT_EQ(0, P::LiveIconObjects()); // the missing icon leaves it empty
    }

    // The additional label has to be set, or there would be no button 1022 to press. The same
    // options serve all the answers.
    PVM::ZCMessageBoxCreateOptions o;
    o.additionalLabel = "More";
    // The additional button has its own result, -33. The 2 is not pressed as a button: the loop
    // turns it into the system cancel, which must give the same -2 as button 1012.
    const struct {
        int button;
        int result;
    } answers[] = {{1013, 0}, {1012, -2}, {1022, -33}, {2, -2}};
    for (const auto& a : answers) {
        SCOPED_TRACE(a.button);
        P::PushInputStep(a.button == 2 ? P::CancelDialog() : P::PressDialogButton(a.button));
        EXPECT_EQ(a.result, PVM::DisplayMessageBox(o));
    }
}

TEST_F(Dialogs, MessageBoxShowsAnIconFromAFile)
{
    const std::string path = ::testing::TempDir() + "/dialog-icon.ico";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    // These four bytes hold no picture size, so the width of 64 expected below does not come from
    // the file's contents.
    std::fputs("icon", f);
    std::fclose(f);
    PVM::ZCMessageBoxCreateOptions o;
    o.iconPath = path.c_str();
    int iconWidth = 0;
    // The icon has to be read while the box is open, as no icon object is left once it has closed.
    // The width is copied out for the same reason; keeping the pointer would leave it dangling.
    P::PushInputStep(InputStep::Call([&] {
        const intptr_t icon =
            P::SendWindowMessage(P::GetDialogItem(P::ActiveDialog(), 1015), P::kMsgStaticGetIcon, 0, 0);
        if (icon != 0)
            iconWidth = reinterpret_cast<P::IconObject*>(icon)->width;
    }));
    P::PushInputStep(P::PressDialogButton(1013));
    EXPECT_EQ(0, PVM::DisplayMessageBox(o));
    EXPECT_EQ(64, iconWidth);
    EXPECT_EQ(0, P::LiveIconObjects());
}

TEST_F(Dialogs, TextDialogKeepsAcceptedChangesOnly)
{
    // A refused character is dropped and typing goes on: of 12a3 the letter goes and 123 stays. A
    // maximum of 0 sets no limit, so all 12 characters of the second row are kept, while a maximum
    // of 3 cuts 1234 to 123.
    const struct {
        const char* name;
        const char* accepted;
        int32_t maximum;
        const char* typed;
        const char* kept;
    } cases[] = {
        {"digits only revert a letter", "0123456789", 0, "12a3", "123"},
        {"default options accept anything", "", 0, "hello, world", "hello, world"},
        {"a maximum length", "", 3, "1234", "123"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each row, because the dialog writes its result into o.text and a shared
        // object would carry one row's text into the next.
        PVM::ZCGetUserTextCreateOpts o;
        o.view = view;
        o.title = "Name";
        o.message = "Type a name";
        o.acceptedCharacters = c.accepted;
        o.maximumLength = c.maximum;
        P::PushInputStep(InputStep::Text(c.typed));
        P::PushInputStep(P::PressDialogButton(1016));
        EXPECT_EQ(0, PVM::ActivateWindowDialog(nullptr, &o));
        EXPECT_STREQ(c.kept, o.text.c_str());
        const P::DialogRecord r = LastDialog();
        EXPECT_EQ(101, r.templateId);
        EXPECT_EQ(WindowOf(view), r.owner);
        EXPECT_EQ("Name", r.title);
        EXPECT_EQ("Type a name", ItemText(r, 1020));
        EXPECT_EQ("Ok", ItemText(r, 1016));
        // Closing the dialog has to give the focus back to the view, or the host's keys would go
        // nowhere.
        EXPECT_EQ(WindowOf(view), P::GetFocusWindow());
    }
}

TEST_F(Dialogs, TextDialogCancelPlacementAndSelection)
{
    PVM::ZCGetUserTextCreateOpts o;
    o.view = view;
    o.text = "initial";
    o.secondButton = true;
    o.selectOnActivation = true;
    bool cancelVisible = false;
    // Both start at 9, which is neither expected value, so a selection message that is not
    // answered cannot pass for the range 0 to 7.
    uint32_t start = 9, end = 9;
    bool ownerEnabled = true;
    P::PushInputStep(InputStep::Call([&] {
        WindowHandle d = P::ActiveDialog();
        cancelVisible = P::IsWindowVisible(P::GetDialogItem(d, 1017));
        // The edit control writes the two ends through the pointers passed as parameters. The text
        // "initial" has seven characters, so a full selection runs from 0 to 7.
        P::SendWindowMessage(P::GetDialogItem(d, 1018), P::kMsgEditGetSelection, reinterpret_cast<uintptr_t>(&start),
                             reinterpret_cast<intptr_t>(&end));
        // The view's window is disabled while the dialog is open and must be enabled again after
        // it.
        ownerEnabled = P::IsWindowEnabled(WindowOf(view));
    }));
    P::PushInputStep(P::PressDialogButton(1017));
    EXPECT_EQ(-2, PVM::ActivateWindowDialog(nullptr, &o));
    // Cancelling empties the text; the caller does not get the initial text back.
    EXPECT_STREQ("", o.text.c_str());
    EXPECT_TRUE(cancelVisible);
    EXPECT_EQ(0u, start);
    EXPECT_EQ(7u, end);
    EXPECT_FALSE(ownerEnabled);
    EXPECT_TRUE(P::IsWindowEnabled(WindowOf(view)));
    // Centred horizontally on the view, a quarter of its height down.
    const P::DialogRecord r = LastDialog();
    P::WindowRect owner;
    P::GetWindowRectangle(WindowOf(view), owner);
    // For example, with an owner at left 100 and 400 wide and a dialog 200 wide, the dialog's left
    // edge is 100 + (400 - 200) / 2 = 200.
    EXPECT_EQ(owner.left + ((owner.right - owner.left) - (r.rect.right - r.rect.left)) / 2, r.rect.left);
    EXPECT_EQ(owner.top + (owner.bottom - owner.top) / 4, r.rect.top);

    // Without the second button Cancel is hidden; the script's end is the system cancel.
    o.secondButton = false;
    // The first cancel emptied the text, so it is filled again to show that this cancel empties it
    // too.
    o.text = "x";
    P::PushInputStep(
        InputStep::Call([&] { cancelVisible = P::IsWindowVisible(P::GetDialogItem(P::ActiveDialog(), 1017)); }));
    EXPECT_EQ(-2, PVM::ActivateWindowDialog(nullptr, &o));
    EXPECT_FALSE(cancelVisible);
    EXPECT_STREQ("", o.text.c_str());
    EXPECT_EQ(-7, PVM::ActivateWindowDialog(nullptr, nullptr));
}

TEST_F(Dialogs, AlertBoxOwnerButtonsAndAnswers)
{
    P::ScriptedMessageBoxes& boxes = P::GetScriptedMessageBoxes();
    PVM::ZCGetUserTextCreateOpts o;
    o.title = "Dump";
    o.message = "Written.";
    // No view (the developer dumps): no owner, and no crash.
    EXPECT_EQ(0, PVM::AlertBox(o));
    o.secondButton = true;
    EXPECT_EQ(-2, PVM::AlertBox(o));
    o.view = view;
    // The pushed answer is used by the next box, so it must come after the two unscripted calls.
    boxes.Push(P::kDialogOk);
    EXPECT_EQ(0, PVM::AlertBox(o));
    const std::vector<P::MessageBoxRequest> asked = boxes.Requests();
    ASSERT_EQ(3u, asked.size());
    EXPECT_EQ(nullptr, asked[0].owner);
    EXPECT_EQ(P::kMessageBoxOk, asked[0].buttons);
    EXPECT_EQ(P::kMessageBoxOkCancel, asked[1].buttons);
    // The owner is the window above the view, not the view's own window as with the text dialog.
    EXPECT_EQ(parent, asked[2].owner);
    EXPECT_EQ("Written.", asked[2].text);
    EXPECT_EQ("Dump", asked[2].caption);
}

TEST_F(Dialogs, AboutBoxWithoutInfoOrImage)
{
    EXPECT_EQ(-7, PVM::ActivateAboutBox(nullptr, nullptr));
    PVM::ZCAboutBoxInfo info;
    info.view = view;
    info.imageID = 300;
    info.title = "About";
    info.width = 300;
    info.height = 200;
    // No container: the image cannot load, the box ends at its first paint.
    EXPECT_EQ(-7, PVM::ActivateAboutBox(&info, nullptr));
    EXPECT_TRUE(P::IsWindowEnabled(parent));
    EXPECT_EQ(WindowOf(view), P::GetFocusWindow());
    const P::DialogRecord r = LastDialog();
    EXPECT_EQ(520, r.templateId);
    EXPECT_EQ("About", r.title);
    EXPECT_EQ(nullptr, info.nativeImage);
}

TEST_F(Dialogs, AboutBoxShowsTheImageAndTheLines)
{
    // A 3 x 2 RGB image.
    static const unsigned char kPng[] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49,
                                         0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x02, 0x08, 0x02,
                                         0x00, 0x00, 0x00, 0x12, 0x16, 0xf1, 0x4d, 0x00, 0x00, 0x00, 0x10, 0x49, 0x44,
                                         0x41, 0x54, 0x78, 0x9c, 0x63, 0xe0, 0x12, 0x91, 0x83, 0x20, 0x06, 0x38, 0x0b,
                                         0x00, 0x0d, 0xac, 0x01, 0x69, 0xf8, 0x51, 0x7e, 0xdc, 0x00, 0x00, 0x00, 0x00,
                                         0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    const std::string bundle = tolva_test::MakeBundleFixture("AboutBox", "plain");
    tl::ZTResContainerType* container = nullptr;
    ASSERT_EQ(tl::eNoErr, tl::RM::OpenResContainer(tl::FM::ZCStPath(bundle.c_str()), 2, container));
    tl::ZTPtr data = tl::Utils::NewZTPtr(sizeof kPng);
    std::memcpy(data, kPng, sizeof kPng);
    tl::ZTResourceType* resource = nullptr;
    // The type and the id 300 are how the box finds the image; the id must equal info.imageID
    // below. That the box is also 300 wide has nothing to do with it.
    ASSERT_EQ(tl::eNoErr, tl::RM::AddResource(container, "PNG_", 300, data, sizeof kPng, resource));
    ASSERT_EQ(tl::eNoErr, tl::RM::WriteResource(resource));
    ASSERT_EQ(tl::eNoErr, tl::RM::ReleaseResource(resource));

    PVM::ZCAboutBoxInfo info;
    info.container = container;
    info.view = view;
    info.imageID = 300;
    info.title = "About";
    // lines[1] is left unset to show that an empty line is skipped: the field reads Tolva and 1.0
    // with no blank line between them, each ended by a newline.
    info.lines[0] = "Tolva";
    info.lines[2] = "1.0";
    info.width = 300;
    info.height = 200;
    // Both start with the opposite of what is expected, so the test fails if the step does not
    // run.
    bool rootEnabled = true, hadBitmap = false;
    std::string lines;
    P::WindowRect box, field;
    P::PushInputStep(InputStep::Call([&] {
        WindowHandle d = P::ActiveDialog();
        rootEnabled = P::IsWindowEnabled(parent);
        hadBitmap = info.nativeImage != nullptr;
        P::GetWindowRectangle(d, box);
        P::GetWindowRectangle(P::GetDialogItem(d, 1021), field);
        lines = P::GetControlText(P::GetDialogItem(d, 1021));
        // Posted rather than sent, so the click that closes the box is handled after this step has
        // finished reading it.
        P::PostWindowMessage(d, P::kMsgLeftButtonDown, 1, 0);
    }));
    EXPECT_EQ(0, PVM::ActivateAboutBox(&info, nullptr));
    EXPECT_FALSE(rootEnabled);
    EXPECT_TRUE(P::IsWindowEnabled(parent));
    EXPECT_TRUE(hadBitmap);
    EXPECT_EQ("Tolva\n1.0\n", lines);
    EXPECT_EQ(300, box.right - box.left);
    EXPECT_EQ(200, box.bottom - box.top);
    // The image is 2 high and the gap below it 8, so the text starts 10 below the top of the box.
    EXPECT_EQ(box.top + 2 + 8, field.top); // below the image
    EXPECT_EQ(box.left + 4, field.left);
    EXPECT_EQ(WindowOf(view), P::GetFocusWindow());
    // Closed after the box has returned, because info refers to the container until then.
    tl::RM::CloseResContainer(container);
}

TEST_F(Dialogs, DialogsOpenFromInsideTheViewsHandler)
{
    // 1 is neither result of the box, 0 or -2, so it shows a handler that was not called.
    int answer = 1;
    recorder.answer = [&](PVM::ZEEventTypes kind, PVM::ZCEventData*, void*) {
        if (kind == PVM::eEventMouseDown) {
            PVM::ZCMessageBoxCreateOptions o;
            // The box runs its own message loop inside the dispatch of the mouse press, so the
            // view's dispatcher is still busy with one message while others are handled.
            answer = PVM::DisplayMessageBox(o);
        }
        return true;
    };
    // Queued before the pump, because the box opens within it and the pump cannot return until the
    // box is answered.
    P::PushInputStep(P::PressDialogButton(1013));
    P::InjectMessage(WindowOf(view), P::kMsgLeftButtonDown, 1, Point(5, 5), 0);
    P::PumpWindowMessages();
    EXPECT_EQ(0, answer);
}

} // namespace
