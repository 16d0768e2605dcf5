/*
 * Checks folder listing and the layout of bundles on small trees built on disk. The fixture makes
 * one tree that is listed through different filters, depths and link settings, and then walked
 * item by item through the raw cursor functions and the iterator class. The bundle test starts
 * from an empty bundle folder and adds its parts step by step, which separates the questions
 * answered from the name alone from those that look at the disk.
 */
#include "files/ZCStFolderIterator.h"
#include "files/FMBundles.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
using tl::FM::ZCStFolderIterator;
using tl::FM::ZCStPath;

namespace {

// root/ a.txt b.zip c.ZIP sub/{s.txt deeper/d.txt} X.bundle/ link -> sub
class FolderTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = tolva_test::MakeTempDir("tree");
        for (const char* folder : {"/sub", "/sub/deeper", "/X.bundle", "/empty"})
            ::mkdir((root + folder).c_str(), 0755);
        for (const char* file : {"/a.txt", "/b.zip", "/c.ZIP", "/sub/s.txt", "/sub/deeper/d.txt"})
            tolva_test::WriteFile(root + file, "x");
        // Made last, as a link with an absolute target. A fatal failure here keeps the test body
        // from running on an incomplete tree.
        ASSERT_EQ(::symlink((root + "/sub").c_str(), (root + "/link").c_str()), 0);
    }

    // Returns names relative to the root: with a root of "/t/r" the item "/t/r/sub/s.txt" loses
    // five characters and becomes "sub/s.txt". The inner check is an EXPECT because ASSERT needs a
    // function returning void.
    std::vector<std::string> List(const tl::FM::FileFilterFunctor& filter, int depth, bool resolve)
    {
        std::vector<ZCStPath> items;
        EXPECT_EQ(
            ZCStFolderIterator::GetFilePathVectorFromFolder(ZCStPath(root.c_str()), filter, items, depth, resolve), 0);
        std::vector<std::string> names;
        for (const ZCStPath& item : items)
            names.push_back(std::string(item.c_str()).substr(root.size() + 1));
        // Folders are read in no fixed order. Sorting goes by byte value, so capitals come first
        // and "X.bundle" stands before "b.zip".
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string root;
};

using Names = std::vector<std::string>;

} // namespace

TEST_F(FolderTree, FiltersDepthAndLinks)
{
    // A link to a folder is no folder unless resolved, like a shortcut file.
    EXPECT_EQ(List(tl::FM::OnlyFiles(), 0, false), (Names{"a.txt", "b.zip", "c.ZIP", "link"}));
    // Depth counts the levels below the starting folder: 0 lists the root alone, 1 adds sub/s.txt,
    // and sub/deeper/d.txt needs 2.
    EXPECT_EQ(List(tl::FM::OnlyFiles(), 1, false), (Names{"a.txt", "b.zip", "c.ZIP", "link", "sub/s.txt"}));
    // When resolved, the link is still listed as a file itself, and its contents appear under the
    // path of the link, not under that of its target.
    EXPECT_EQ(List(tl::FM::OnlyFiles(), 1, true),
              (Names{"a.txt", "b.zip", "c.ZIP", "link", "link/s.txt", "sub/s.txt"}));
    EXPECT_EQ(List(tl::FM::OnlyFiles(), 5, false),
              (Names{"a.txt", "b.zip", "c.ZIP", "link", "sub/deeper/d.txt", "sub/s.txt"}));
    EXPECT_EQ(List(tl::FM::OnlyFolders(), 0, false), (Names{"X.bundle", "empty", "sub"}));
    // "c.ZIP" is absent, so the zip extension is matched with its case, unlike the bundle
    // extension tested further down.
    EXPECT_EQ(List(tl::FM::FoldersOrZips(), 0, false), (Names{"X.bundle", "b.zip", "empty", "sub"}));
    EXPECT_EQ(List(tl::FM::OnlyBundles(), 3, false), (Names{"X.bundle"}));
    // Seven entries lie directly in the root: three files, three folders and the link. The
    // unspecialised filter in the next check accepts them all too.
    EXPECT_EQ(List(tl::FM::EveryThing(), 0, false).size(), 7u);
    EXPECT_EQ(List(tl::FM::FileFilterFunctor(), 0, false).size(), 7u);

    // Empty means that nothing passes the filter: this folder holds d.txt but no folder.
    EXPECT_TRUE(ZCStFolderIterator::IsFolderEmpty(ZCStPath((root + "/sub/deeper").c_str()), tl::FM::OnlyFolders()));
    EXPECT_FALSE(ZCStFolderIterator::IsFolderEmpty(ZCStPath((root + "/sub").c_str()), tl::FM::OnlyFolders()));
    EXPECT_TRUE(ZCStFolderIterator::IsFolderEmpty(ZCStPath((root + "/empty").c_str()), tl::FM::EveryThing()));
}

TEST_F(FolderTree, CursorsEndAndRefuseNonFolders)
{
    // Starts non-null to show that an empty folder clears the cursor.
    void* cursor = &root;
    tl::ZTPathType* item = nullptr;
    EXPECT_EQ(tl::FM::FindFirstFolderItem(ZCStPath((root + "/empty").c_str()).GetPathRef(), cursor, item),
              tl::eFMEndOfFolder);
    EXPECT_EQ(cursor, nullptr);
    EXPECT_EQ(tl::FM::FindFirstFolderItem(ZCStPath((root + "/a.txt").c_str()).GetPathRef(), cursor, item),
              tl::eFMIsNotAFolder);
    EXPECT_EQ(tl::FM::FindFirstFolderItem(ZCStPath((root + "/none").c_str()).GetPathRef(), cursor, item),
              tl::eFMIsNotAFolder);

    ASSERT_EQ(tl::FM::FindFirstFolderItem(ZCStPath((root + "/sub").c_str()).GetPathRef(), cursor, item), 0);
    int count = 1;
    for (;;) {
        // Each item is a handle that belongs to the caller and is disposed before the variable is
        // reused. At the end of the folder no new item has to be released.
        tl::FM::DisposePathRef(item);
        int code = tl::FM::FindNextFolderItem(cursor, item);
        if (code == tl::eFMEndOfFolder)
            break;
        ASSERT_EQ(code, 0);
        ++count;
    }
    EXPECT_EQ(count, 2);
    EXPECT_EQ(cursor, nullptr);
    // Reaching the end has already released the cursor and set it to null; disposing it again is
    // accepted.
    EXPECT_EQ(tl::FM::DisposeFolderIterator(cursor), 0);

    ZCStFolderIterator it(ZCStPath((root + "/sub/deeper").c_str()));
    ZCStPath one;
    EXPECT_TRUE(it.GetNextFolderItem(one));
    EXPECT_EQ(std::string(one.c_str()), root + "/sub/deeper/d.txt");
    EXPECT_FALSE(it.GetNextFolderItem(one));
    EXPECT_EQ(it.GetError(), tl::eFMEndOfFolder);
    ZCStFolderIterator none(ZCStPath((root + "/a.txt").c_str()));
    EXPECT_EQ(none.GetError(), tl::eFMIsNotAFolder);
    EXPECT_FALSE(none.GetNextFolderItem(one));
}

TEST(Bundles, LayoutAndMainModule)
{
    std::string dir = tolva_test::MakeTempDir("bundles");
    std::string bundle = dir + "/A.BUNDLE";
    ::mkdir(bundle.c_str(), 0755);
    ZCStPath path(bundle.c_str());
    EXPECT_TRUE(tl::FM::IsBundlePath(path));
    // Only the name is examined here, without regard to case, so a path that does not exist
    // qualifies. IsExistingBundle also wants the folder to be there.
    EXPECT_TRUE(tl::FM::IsBundlePath(ZCStPath("/nowhere/x.bundle")));
    EXPECT_FALSE(tl::FM::IsBundlePath(ZCStPath("/nowhere/x.bund")));
    EXPECT_TRUE(tl::FM::IsExistingBundle(path));
    EXPECT_FALSE(tl::FM::IsExistingBundle(ZCStPath("/nowhere/x.bundle")));

    ZCStPath out;
    // The layout getters only build a path: nothing exists inside the bundle at this point.
    EXPECT_EQ(tl::FM::GetPathToBundleResourcesFolder(path, out), 0);
    EXPECT_EQ(std::string(out.c_str()), bundle + "/Contents/Resources");
    EXPECT_EQ(tl::FM::GetPathToBundleLinux32Folder(path, out), 0);
    EXPECT_EQ(std::string(out.c_str()), bundle + "/Contents/Linux32");
    EXPECT_EQ(tl::FM::GetPathToBundleDLLFolder(path, out), 0);
    EXPECT_EQ(std::string(out.c_str()), bundle + "/Contents/Linux64");

    EXPECT_EQ(tl::FM::GetPathToBundleMainExecutable(path, out), tl::eBundleExecutableNotFound);
    // The output is filled in although the call failed, so a caller can name the file it expected.
    // Its name is that of the bundle with the extension changed: A.BUNDLE gives A.so.
    EXPECT_EQ(std::string(out.c_str()), bundle + "/Contents/Linux64/A.so");
    ::mkdir((bundle + "/Contents").c_str(), 0755);
    ::mkdir((bundle + "/Contents/Linux64").c_str(), 0755);
    tolva_test::WriteFile(bundle + "/Contents/Linux64/A.so", "elf");
    EXPECT_EQ(tl::FM::GetPathToBundleMainExecutable(path, out), 0);
    ZCStPath back;
    // The way back climbs three levels from the module: Linux64, Contents, then the bundle.
    EXPECT_EQ(tl::FM::GetPathToBundleGivenMainExecutable(out, back), 0);
    EXPECT_TRUE(back == path);
    EXPECT_EQ(tl::FM::GetPathToBundleGivenMainExecutable(ZCStPath((dir + "/x/y/z.so").c_str()), back),
              tl::FM::eNotABundle);
    // Three levels up from x/y/z.so is dir itself. It is stored in the output even though it is no
    // bundle, so the code must be checked before the path is used.
    EXPECT_EQ(std::string(back.c_str()), dir);

    // A link to a bundle is no bundle; neither is a plain folder.
    ::symlink(bundle.c_str(), (dir + "/L.bundle").c_str());
    EXPECT_FALSE(tl::FM::IsExistingBundle(ZCStPath((dir + "/L.bundle").c_str())));
    EXPECT_EQ(tl::FM::GetPathToBundleMainExecutable(ZCStPath((dir + "/L.bundle").c_str()), out), tl::FM::eNotABundle);
    EXPECT_EQ(tl::FM::GetPathToBundleMainExecutable(ZCStPath(dir.c_str()), out), tl::FM::eNotABundle);
}
