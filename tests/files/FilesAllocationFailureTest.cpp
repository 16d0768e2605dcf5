/*
 * Checks that file operations answer an error code when memory is refused, instead of letting an
 * exception out. Each table row is one operation: it prepares its input, creates a FailAllocations
 * guard from the number it is given, runs the calls under test and returns their code. The sweep
 * at the end takes the rows one by one. The rows work in one temporary folder, so each must cope
 * with what an earlier run left there. After the sweep the folder is searched for leftover
 * temporary files.
 */
#include "files/FMBundles.h"
#include "files/FMFileDialogs.h"
#include "files/FMSystemFolders.h"
#include "files/ZCStFile.h"
#include "files/ZCStFileReadFromZip.h"
#include "files/ZCStFolderIterator.h"
#include "files/ZCStPath.h"
#include "foundation/ZCStMemObj.h"
#include "platform/PlatformFileDialogs.h"
#include "support/AllocationSweep.h"
#include "support/PlatformScope.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
namespace FM = tl::FM;
using FM::ZCStPath;
using tolva_test::FailAllocations;
using namespace tolva_test;

// Names longer than the short-string buffer, so that every text allocates.
TEST(FilesAllocationFailure, EveryRefusedAllocationBecomesACode)
{
    const std::string dir = MakeTempDir("nomem");
    // Just a text so far: no such folder is made here. The row "file in new folders" has
    // CreateAFile build it.
    const std::string deep = dir + "/a_folder_with_a_long_name/another_long_folder_name";
    const std::string source = dir + "/source_file_with_a_long_name.bin";
    WriteFile(source, std::string(100, 'x'));
    // This folder will hold three items, the inner folder and the two files, which is the number
    // the listing row expects.
    std::filesystem::create_directories(dir + "/listed_folder_of_the_test/inner_folder_name");
    for (const char* leaf : {"first_item_with_long_name", "second_item_with_long_name"})
        WriteFile(dir + "/listed_folder_of_the_test/" + leaf, "x");
    ASSERT_EQ(::symlink(source.c_str(), (dir + "/link_to_the_source_file").c_str()), 0);
    const std::string bundle = dir + "/Some_Long_Bundle_Name.bundle";
    std::filesystem::create_directories(bundle + "/Contents/Linux64");
    WriteFile(bundle + "/Contents/Linux64/Some_Long_Bundle_Name.so", "x");
    ASSERT_EQ(RunPython("import sys, zipfile\n"
                        "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                        "    z.writestr('folder/entry_with_a_long_name.txt', 'x' * 200)\n",
                        {dir + "/archive.zip"})
                  .status,
              0);
    // Built before any guard exists, so its own allocations cannot be refused and the rows can
    // rely on it.
    const ZCStPath root(dir.c_str());
    ASSERT_TRUE(root.IsValid());

    // The place of the guard inside a row matters: what is built above it is preparation and
    // allocates freely, what follows it is under test until the guard goes out of scope.
    const tolva_test::AllocationCase cases[] = {
        {"path from text",
         [&](long n) {
             // Starts as null because it is disposed of below whether or not a path was made.
             FM::ZTPathType* ref = nullptr;
             const std::string text = deep + "/../x_name_long_enough_to_allocate";
             FailAllocations fail(n);
             int err = FM::CreatePathRefFromString(text.c_str(), ref);
             FM::DisposePathRef(ref);
             return err;
         }},
        {"path object below a parent",
         [&](long n) {
             // The guard comes first here, since the constructors themselves are tested. A
             // constructor cannot return a code, so GetError is asked after each one.
             FailAllocations fail(n);
             ZCStPath child(root, "some_long_folder_name/../file_with_a_long_name.txt");
             if (int err = child.GetError())
                 return err;
             // Copying is a step of its own that can fail, and the copy keeps its own error.
             ZCStPath copy(child);
             return copy.GetError();
         }},
        {"path parts",
         [&](long n) {
             ZCStPath path(deep.c_str());
             std::vector<tl::ZCFixedString<255>> parts;
             tl::ZCFixedString<1023> difference;
             FailAllocations fail(n);
             if (int err = FM::GetRelativeDifference(root.GetPathRef(), path.GetPathRef(), difference))
                 return err;
             // SplitPath gives no code of its own here; a failure is read from the path object
             // afterwards.
             path.SplitPath(parts);
             if (int err = path.GetError())
                 return err;
             // The returned text is not needed: the call is made for the error it may leave in the
             // path.
             path.GetStringFromPathToLevel(2);
             if (int err = path.GetError())
                 return err;
             return path.ExtendLeafName("_with_a_long_suffix");
         }},
        {"shortcut",
         [&](long n) {
             ZCStPath link(root, "link_to_the_source_file");
             FailAllocations fail(n);
             // IsFile answers just yes or no. The link does lead to a file, so "no" means failure
             // and must become a code: the recorded one, or eMemNewFailed if none was recorded.
             // Returning 0 here would make the failure look like success.
             if (!link.IsFile(true))
                 return link.GetError() ? link.GetError() : tl::eMemNewFailed;
             return link.ResolveFileSystemLink();
         }},
        {"file in new folders",
         [&](long n) {
             // Removes what an earlier run created, so that both folders have to be made again in
             // each run.
             std::filesystem::remove_all(dir + "/a_folder_with_a_long_name");
             ZCStPath path((deep + "/created_file_name.txt").c_str());
             // Starts as the invalid reference, because CloseFile is called on success and on
             // failure alike.
             tl::ZTOpenFileType* file = FM::GetInvalidOpenFileRef();
             FailAllocations fail(n);
             int err = FM::CreateAFile(path, tl::eCreateAlways, tl::eReadWritePermition, file);
             FM::CloseFile(file);
             return err;
         }},
        {"whole file",
         [&](long n) {
             ZCStPath path(root, "whole_file_written_and_read.bin");
             // Both memory objects are made above the guard, so the source bytes are complete
             // before allocations start to fail.
             tl::Utils::ZCStMemObj bytes("some bytes", 10), back;
             FailAllocations fail(n);
             if (int err = FM::WriteFileFromZCStMemObj(path, bytes))
                 return err;
             return FM::ReadFileToZCStMemObj(path, back);
         }},
        {"duplicate",
         [&](long n) {
             ZCStPath from(source.c_str()), to(root, "duplicate_of_the_source.bin");
             FailAllocations fail(n);
             return FM::DuplicateFile(from, to, tl::eCreateAlways);
         }},
        {"delete a tree",
         [&](long n) {
             // Built anew in each run, since a run that succeeds, or fails halfway, has removed
             // some or all of it.
             std::filesystem::create_directories(dir + "/tree_to_delete_again/with_a_sub_folder");
             WriteFile(dir + "/tree_to_delete_again/with_a_sub_folder/file_in_the_tree", "x");
             ZCStPath tree(root, "tree_to_delete_again");
             FailAllocations fail(n);
             return FM::DeleteFileSystemObjectRecursively(tree);
         }},
        {"folder listing",
         [&](long n) {
             ZCStPath folder(root, "listed_folder_of_the_test");
             std::vector<ZCStPath> items;
             FailAllocations fail(n);
             int err = FM::ZCStFolderIterator::GetFilePathVectorFromFolder(folder, FM::EveryThing(), items, 1);
             // A listing that reports success but lacks items counts as a failure: with two items
             // instead of three the row answers eGenericErr.
             return err == tl::eNoErr && items.size() != 3 ? tl::eGenericErr : err;
         }},
        {"system folder and cache mirror",
         [&](long n) {
             FailAllocations fail(n);
             ZCStPath logs(tl::eUserDomain, tl::eTolvaUserLogsFolder);
             if (int err = logs.GetError())
                 return err;
             FM::ZCStCachePath cache(root);
             return cache.GetError();
         }},
        {"temporary file",
         [&](long n) {
             tl::ZTOpenFileType* file = FM::GetInvalidOpenFileRef();
             FM::ZTPathType* path = nullptr;
             int err;
             {
                 // The inner block ends the guard before the clean-up, because the ZCStPath built
                 // there to name the file needs memory itself.
                 FailAllocations fail(n);
                 err = FM::CreateTempFile(root.GetPathRef(), file, path);
             }
             // Each successful run makes a new file, which would pile up in the test folder if it
             // were not removed.
             if (path)
                 ::unlink(FM::ZCStPath(path, "").c_str());
             FM::CloseFile(file);
             FM::DisposePathRef(path);
             return err;
         }},
        {"dialog",
         [&](long n) {
             tolva_test::PlatformScope platform;
             // The answer is scripted above the guard, so of the dialog work only SaveAsDialog
             // runs short of memory.
             platform.FileDialogs().Choose(source);
             FM::ZCDialogCreationOptions options;
             options.m_FileTypes.push_back(tl::kXPSFileType);
             options.m_DefaultFolder = root;
             FM::ZCDialogReply reply;
             FailAllocations fail(n);
             return FM::SaveAsDialog(options, reply);
         }},
        {"zip entry",
         [&](long n) {
             ZCStPath archive(root, "archive.zip");
             std::string text;
             FailAllocations fail(n);
             // Opening the archive and reading the entry are both under the guard; the reading is
             // tried only if the opening left no error.
             FM::ZCStFileReadFromZip zip(archive);
             if (int err = zip.GetError())
                 return err;
             return zip.ReadToStdString("folder/entry_with_a_long_name.txt", text);
         }},
        {"bundle executable",
         [&](long n) {
             ZCStPath path(bundle.c_str()), executable;
             FailAllocations fail(n);
             return FM::GetPathToBundleMainExecutable(path, executable);
         }},
    };
    // The rows run in table order. The search after them matches ".ZS" at the start of a file name
    // only, as rfind with position 0 looks nowhere else.
    for (const tolva_test::AllocationCase& c : cases)
        tolva_test::SweepAllocationFailures(c);

    // Failed writes and copies leave no temporary file behind.
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        EXPECT_NE(entry.path().filename().string().rfind(".ZS", 0), 0u) << entry.path();
}
