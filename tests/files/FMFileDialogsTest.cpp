/*
 * Drives the save, open and folder-tree dialogs with no screen: a scripted dialog object is told
 * the user's answer beforehand and keeps the requests that reach it. A test fills in the options,
 * sets an answer with Choose, Cancel or Fail, calls the dialog function and then compares the
 * newest request and the reply. The script is reached through a global accessor, while options and
 * reply belong to the fixture, so what a test changes early still holds for its later calls. With
 * no answer set, a dialog ends as cancelled.
 */
#include "files/FMFileDialogs.h"
#include "platform/PlatformFileDialogs.h"

#include <gtest/gtest.h>

#include <string>

namespace tl = TOLVA_NAMESPACE;
using tl::FM::ZCDialogCreationOptions;
using tl::FM::ZCDialogReply;
using tl::Platform::EFileDialogKind;

namespace {

class FileDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order counts: the first type supplies the default extension and the first filter.
        options.m_FileTypes = {tl::kXPSFileType, tl::kYPSFileType, tl::kPNGFileType};
        options.m_Title = "Save preset";
        options.m_DefaultFileName = "Init.xps";
        options.m_DefaultFolder = tl::FM::ZCStPath("/presets");
    }
    static tl::Platform::ScriptedFileDialogs& script() { return tl::Platform::GetScriptedFileDialogs(); }

    ZCDialogCreationOptions options;
    ZCDialogReply reply;
};

} // namespace

TEST_F(FileDialogs, SaveDialogOffersEveryTypeAndReturnsTheChoice)
{
    script().Choose("/presets/My.xps");
    options.m_Flags = tl::FM::eDialogForceDefaultFolder;
    EXPECT_EQ(tl::FM::SaveAsDialog(options, reply), 0);
    EXPECT_TRUE(reply.m_Chosen);
    EXPECT_STREQ(reply.m_Path.c_str(), "/presets/My.xps");

    auto requests = script().Requests();
    // An ASSERT, because requests[0] is read next. The count of one also needs a recorder that
    // starts empty for this test.
    ASSERT_EQ(requests.size(), 1u);
    const auto& r = requests[0];
    EXPECT_EQ(r.kind, EFileDialogKind::eSave);
    EXPECT_EQ(r.title, "Save preset");
    EXPECT_EQ(r.defaultName, "Init.xps");
    EXPECT_EQ(r.defaultFolder, "/presets");
    EXPECT_TRUE(r.forceDefaultFolder);
    EXPECT_TRUE(r.fileSystemOnly);
    EXPECT_EQ(r.defaultExtension, "xps");
    ASSERT_EQ(r.filters.size(), 3u);
    EXPECT_EQ(r.filters[0].name, "XPS files (*.xps)");
    EXPECT_EQ(r.filters[2].pattern, "*.png");

    // No types: no default extension; a long extension is cut to four.
    options.m_FileTypes.clear();
    // The default name is still "Init.xps" here, so the empty extension shows that it comes from
    // the type list and not from the name.
    EXPECT_EQ(tl::FM::SaveAsDialog(options, reply), 0);
    EXPECT_EQ(script().Requests().back().defaultExtension, "");
    EXPECT_TRUE(script().Requests().back().filters.empty());
    options.m_FileTypes = {tl::ZCFileType("Long", "jpeg2000", tl::ZCFourCC(0u), tl::ZCFourCC(0u))};
    EXPECT_EQ(tl::FM::SaveAsDialog(options, reply), 0);
    EXPECT_EQ(script().Requests().back().defaultExtension, "jpeg");
}

TEST_F(FileDialogs, OpenDialogFiltersByFlags)
{
    struct Case {
        std::uint32_t flags;
        size_t filters;
        // Null in the rows without filters, where there is no filters[0] to look at.
        const char* firstPattern;
        bool folders;
    };
    // The three types are set in each row, yet without eDialogOfferFileTypes no filter appears,
    // and eDialogChooseFolder drops them even when they are offered.
    const Case cases[] = {
        {0, 0, nullptr, false},
        {tl::FM::eDialogOfferFileTypes, 3, "*.xps", false},
        {tl::FM::eDialogOfferFileTypes | tl::FM::eDialogAllTypesInOneFilter, 1, "*.xps;*.yps;*.png", false},
        {tl::FM::eDialogChooseFolder | tl::FM::eDialogOfferFileTypes, 0, nullptr, true},
    };
    for (const Case& c : cases) {
        options.m_Flags = c.flags;
        EXPECT_EQ(tl::FM::SelectFileSystemObjectDialog(options, reply), 0);
        const auto r = script().Requests().back();
        EXPECT_EQ(r.kind, EFileDialogKind::eOpen);
        EXPECT_EQ(r.pickFolders, c.folders);
        ASSERT_EQ(r.filters.size(), c.filters) << c.flags;
        if (c.firstPattern) {
            EXPECT_EQ(r.filters[0].pattern, c.firstPattern);
            // A combined filter takes the bare name of the first type, without the "(*.xps)" that
            // a separate filter adds.
            if (c.filters == 1) {
                EXPECT_EQ(r.filters[0].name, "XPS files");
            }
        }
    }
    // The combined pattern is cut at 31 characters.
    options.m_Flags = tl::FM::eDialogOfferFileTypes | tl::FM::eDialogAllTypesInOneFilter;
    // "*.xps;*.yps;*.png" has 17 characters and ";*.abcdefghijkl" adds 15, which makes 32: one too
    // many, so the final "l" is lost.
    options.m_FileTypes.push_back(tl::ZCFileType("More", "abcdefghijkl", tl::ZCFourCC(0u), tl::ZCFourCC(0u)));
    tl::FM::SelectFileSystemObjectDialog(options, reply);
    EXPECT_EQ(script().Requests().back().filters[0].pattern,
              std::string("*.xps;*.yps;*.png;*.abcdefghijkl").substr(0, 31));
}

TEST_F(FileDialogs, CancelFailureAndTheTree)
{
    // Seeds the reply with a path of its own, so that a cancelled or failed dialog that writes to
    // it is noticed.
    reply.m_Path = tl::FM::ZCStPath("/kept");
    // No script: the user cancels.
    EXPECT_EQ(tl::FM::SaveAsDialog(options, reply), 0);
    EXPECT_FALSE(reply.m_Chosen);
    EXPECT_STREQ(reply.m_Path.c_str(), "/kept");
    script().Cancel();
    EXPECT_EQ(tl::FM::SelectFileSystemObjectDialog(options, reply), 0);
    EXPECT_FALSE(reply.m_Chosen);

    // The first failing step answers, not a mix of codes.
    script().Fail(-2000);
    EXPECT_EQ(tl::FM::SaveAsDialog(options, reply), -2000);
    EXPECT_FALSE(reply.m_Chosen);
    // The dialog itself succeeds here; turning its text into a path is what fails. The reply must
    // therefore not be marked as chosen before that step has passed.
    script().Choose("relative/choice");
    EXPECT_EQ(tl::FM::SaveAsDialog(options, reply), tl::eFMIncompletePath);
    EXPECT_FALSE(reply.m_Chosen);
    EXPECT_STREQ(reply.m_Path.c_str(), "/kept");

    // The tree shows only for folders, and always answers 0.
    size_t before = script().Requests().size();
    // m_Flags is still 0, so the call returns without any request reaching the script.
    EXPECT_EQ(tl::FM::SelectFileSystemObjectDialogTree(options, reply), 0);
    EXPECT_EQ(script().Requests().size(), before);
    options.m_Flags = tl::FM::eDialogChooseFolder;
    // The failure is swallowed, so the returned code cannot tell a caller whether a folder was
    // chosen; m_Chosen has to be read for that.
    script().Fail(-1);
    EXPECT_EQ(tl::FM::SelectFileSystemObjectDialogTree(options, reply), 0);
    script().Choose("/chosen/folder");
    EXPECT_EQ(tl::FM::SelectFileSystemObjectDialogTree(options, reply), 0);
    EXPECT_TRUE(reply.m_Chosen);
    EXPECT_STREQ(reply.m_Path.c_str(), "/chosen/folder");
    EXPECT_EQ(script().Requests().back().kind, EFileDialogKind::eFolderTree);
    EXPECT_EQ(script().Requests().back().defaultFolder, "/presets");
    // An invalid default folder is not preselected.
    options.m_DefaultFolder = tl::FM::ZCStPath("no/root");
    // The bad folder does not stop the dialog: a request is still made, with an empty default
    // folder.
    tl::FM::SelectFileSystemObjectDialogTree(options, reply);
    EXPECT_EQ(script().Requests().back().defaultFolder, "");
}
