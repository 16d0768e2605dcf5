// The dialogs of preset handling over the scripted text and file dialogs.
#include "presets/CPresetAPI.h"

#include "PresetFilesRig.h"
#include "foundation/ZTErrName.h"
#include "platform/PlatformDialogs.h"
#include "platform/PlatformFileDialogs.h"
#include "platform/PlatformWindows.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
namespace P = tl::Platform;
using P::InputStep;
using tl::Preset::CPresetAPI;
using namespace tolva_test;

namespace {

// What the running name dialog showed: its field's text when it opened.
struct Shown {
    // One entry for each time the dialog came up, so the size also tells how often the user was
    // asked.
    std::vector<std::string> fields;
};

// Queues one round of the dialog: note the field's text, type, press the button. The note must
// come first, because typing changes the field. An empty typed text leaves the field as it opened.
// The queued step holds a reference to shown, which must live until the dialog has run.
void Expect(Shown& shown, const std::string& typed, int button)
{
    P::PushInputStep(InputStep::Call(
        [&shown] { shown.fields.push_back(P::GetControlText(P::GetDialogItem(P::ActiveDialog(), 1018))); }));
    if (!typed.empty())
        P::PushInputStep(InputStep::Text(typed));
    P::PushInputStep(P::PressDialogButton(button));
}

} // namespace

TEST(PresetDialogs, NameDialogTextsCharactersLengthAndAnswers)
{
    PresetFilesRig rig;
    P::ResetDialogs();
    // Kept as it is: accepted at once.
    {
        Shown shown;
        Expect(shown, "", 1016);
        tl::ZCFixedString<127> name("Init");
        EXPECT_EQ(CPresetAPI::GetPresetNameFromUser(rig.Pub(), name), 0);
        EXPECT_STREQ(name.c_str(), "Init");
        ASSERT_EQ(shown.fields, (std::vector<std::string>{"Init"}));
        const std::vector<P::DialogRecord> records = P::DialogRecords();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].title, "Save Preset");
        bool prompt = false;
        // The prompt is looked for in all items, so the test does not depend on the item's id.
        for (const auto& [id, text] : records[0].itemTexts)
            prompt = prompt || text == "New Preset Name:";
        EXPECT_TRUE(prompt);
    }
    // Characters outside the 93 are not taken; an empty answer asks again.
    {
        // The name starts empty and the first round accepts it like that, so the dialog has to
        // come back for the second round; hence two field texts.
        Shown shown;
        Expect(shown, "", 1016);
        Expect(shown, "Mix \"ed\" \xC3\xA9 [1]{2}\\/'ok'", 1016);
        tl::ZCFixedString<127> name;
        EXPECT_EQ(CPresetAPI::GetPresetNameFromUser(rig.Pub(), name), 0);
        EXPECT_EQ(shown.fields.size(), 2u);
        // Both kinds of quotes and the accented letter are left out, while brackets, braces and
        // slashes stay. The two spaces are those that stood on either side of the dropped letter.
        EXPECT_STREQ(name.c_str(), "Mix ed  [1]{2}\\/ok");
    }
    // A long name is cut to 123 bytes on a character boundary; typing stops there.
    {
        Shown shown;
        Expect(shown, "abc", 1016);
        // 122 letters and one character of two bytes make 124 bytes. A cut at 123 would split that
        // character, so it goes as a whole and the field opens with 122 letters.
        std::string long_name(122, 'a');
        long_name += "\xC3\xA9";
        tl::ZCFixedString<127> name(long_name.c_str());
        EXPECT_EQ(CPresetAPI::GetPresetNameFromUser(rig.Pub(), name), 0);
        ASSERT_EQ(shown.fields.size(), 1u);
        EXPECT_EQ(shown.fields[0], std::string(122, 'a'));
        // One byte was free, so of the typed "abc" just the "a" went in: 122 + 1 = 123.
        EXPECT_EQ(name.size(), 123u);
    }
    // Cancel keeps the name.
    {
        Shown shown;
        // The typed text must not reach the name, since the caller goes on using it after a
        // cancel.
        Expect(shown, "zzz", 1017);
        tl::ZCFixedString<127> name("Keep");
        EXPECT_EQ(CPresetAPI::GetPresetNameFromUser(rig.Pub(), name), tl::eUserCanceled);
        EXPECT_STREQ(name.c_str(), "Keep");
    }
}

TEST(PresetDialogs, CreateAndOpenFileDialogs)
{
    PresetFilesRig rig;
    P::ScriptedFileDialogs& dialogs = P::GetScriptedFileDialogs();
    dialogs.Reset();
    const std::string dir = MakeTempDir("dialogs");
    // The file info supplies the proposed file name and start supplies the folder; the first
    // request below shows both.
    tl::Preset::CPresetsFileInfo info{tl::FM::ZCStPath((dir + "/Proposed.xps").c_str())};
    const tl::FM::ZCStPath start(dir.c_str());

    // The three answers are used in this order, one for each call, and the requests are recorded
    // in the same order.
    dialogs.Cancel();
    EXPECT_EQ(CPresetAPI::CreateNewPresetsFile(rig.Pub(), info, start), tl::eUserCanceled);
    // An error of the dialog comes back with its own code, so callers can tell it from a cancel.
    dialogs.Fail(-1018);
    EXPECT_EQ(CPresetAPI::CreateNewPresetsFile(rig.Pub(), info, start), -1018);
    dialogs.Choose(dir + "/Chosen.xps");
    EXPECT_EQ(CPresetAPI::CreateNewPresetsFile(rig.Pub(), info, start), 0);
    // After a success the info names the file the user chose, not the proposed one.
    EXPECT_STREQ(info.GetLeaf().c_str(), "Chosen.xps");
    // The file exists on disk as soon as the call returns, with an empty root element ready for
    // presets.
    EXPECT_EQ(ReadFile(dir + "/Chosen.xps"), "<PresetXMLTree version=\"2\"/>\n");
    const std::vector<P::FileDialogRequest> requests = dialogs.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].kind, P::EFileDialogKind::eSave);
    EXPECT_EQ(requests[0].title, "Save File");
    EXPECT_EQ(requests[0].message, "Create New Preset file As:");
    EXPECT_EQ(requests[0].defaultName, "Proposed.xps");
    EXPECT_EQ(requests[0].defaultFolder, dir);
    ASSERT_FALSE(requests[0].filters.empty());
    EXPECT_EQ(requests[0].filters[0].pattern, "*.xps");

    // Clears the earlier requests as well, so the count of two below covers the open dialogs
    // alone.
    dialogs.Reset();
    tl::FM::ZCStPath chosen;
    dialogs.Cancel();
    // This call answers with a bool, so a cancel is plain false and not an error code.
    EXPECT_FALSE(CPresetAPI::GetPresetsFile(rig.Pub(), chosen));
    dialogs.Choose(dir + "/Chosen.xps");
    EXPECT_TRUE(CPresetAPI::GetPresetsFile(rig.Pub(), chosen));
    EXPECT_STREQ(chosen.GetLeaf().c_str(), "Chosen.xps");
    const std::vector<P::FileDialogRequest> opens = dialogs.Requests();
    ASSERT_EQ(opens.size(), 2u);
    EXPECT_EQ(opens[0].kind, P::EFileDialogKind::eOpen);
    EXPECT_EQ(opens[0].title, "Open");
    // Both bits of 0x5 must be set; further flags may be present.
    EXPECT_EQ(opens[0].flags & 0x5u, 0x5u);
}
