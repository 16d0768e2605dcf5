/*
 * Tests path handles and the ZCStPath object that owns one. The first tests work on text alone:
 * normalising, splitting into elements, relating two paths and appending. Later ones ask the file
 * system about sizes, identity and symbolic links. Free functions report errors through return
 * codes, whereas the object keeps its code for GetError, and several checks pin down where the two
 * differ. The last test compares the normalisation with an independent program over generated
 * texts.
 */
#include "files/ZCStPath.h"
#include "files/ZCStFile.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace tl = TOLVA_NAMESPACE;
using tl::FM::ZCStPath;

namespace {

// Taking the base class lets strings of any capacity through, and the conversion makes comparisons
// go by content instead of by address.
std::string Str(const tl::ZCFixedStringBase& s)
{
    return std::string(s.c_str());
}

} // namespace

TEST(Paths, TextsBecomeCompleteNormalPathsOrCodes)
{
    struct Case {
        std::string text;
        int code;
        const char* stored;
    };
    // The slash and 1023 letters make 1024 characters, one too many. The last row, with 1022
    // letters, reaches the limit of 1023 exactly and must be accepted.
    const std::string longText = "/" + std::string(1023, 'x');
    const Case cases[] = {
        {"/a/./b/../c", 0, "/a/c"},
        {"/a/b/", 0, "/a/b"}, // the filesystem library would keep a trailing "/."
        {"/a/b/.", 0, "/a/b"},
        {"//a//b", 0, "/a/b"},
        {"/..", 0, "/"},
        {"/a/../../b", 0, "/b"},
        {"/", 0, "/"},
        {"a/b", tl::eFMIncompletePath, nullptr},
        {"C:", tl::eFMIncompletePath, nullptr},
        {"C:\\a\\b", tl::eFMIncompletePath, nullptr},
        {"", tl::eFMPathTooShort, nullptr},
        {longText, tl::eFMPathTooLong, nullptr},
        {"/" + std::string(1022, 'y'), 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        // Its address only supplies a non-null start value for the handle and is not read through.
        int dummy = 0;
        tl::ZTPathType* ref = reinterpret_cast<tl::ZTPathType*>(&dummy); // must be cleared
        EXPECT_EQ(tl::FM::CreatePathRefFromString(c.text.c_str(), ref), c.code);
        EXPECT_EQ(ref != nullptr, c.code == 0);
        // Rows without a stored text check the code alone; that covers the failures and the
        // longest valid path.
        if (ref && c.stored) {
            tl::ZCFixedString<1023> text;
            EXPECT_STREQ(tl::FM::GetPathAsString(ref, text), c.stored);
            EXPECT_STREQ(tl::FM::GetNativePathAsString(ref, text), c.stored);
            EXPECT_STREQ(tl::FM::GetPathAsPosixString(ref, text), c.stored);
        }
        // Failed rows arrive here with a null handle, so disposing has to accept null as well as
        // clear the variable.
        tl::FM::DisposePathRef(ref);
        EXPECT_EQ(ref, nullptr);
    }
    tl::ZTPathType* ref = nullptr;
    EXPECT_EQ(tl::FM::CreatePathRefFromString(nullptr, ref), tl::eMemNullPointer);

    // The path object stays empty for an empty text, and keeps other codes.
    EXPECT_EQ(ZCStPath("").GetError(), tl::eFMIllegalPathRef);
    // For null and for empty text the object reports eFMIllegalPathRef, where the free function
    // distinguishes eMemNullPointer and eFMPathTooShort.
    EXPECT_EQ(ZCStPath(static_cast<const char*>(nullptr)).GetError(), tl::eFMIllegalPathRef);
    EXPECT_EQ(ZCStPath("a/b").GetError(), tl::eFMIncompletePath);
    EXPECT_FALSE(ZCStPath("a/b").IsValid());
    EXPECT_EQ(ZCStPath(longText.c_str()).GetError(), tl::eFMPathTooLong);
}

TEST(Paths, ElementTextsAndLevels)
{
    struct Case {
        const char* path;
        const char* leaf;
        const char* base;
        const char* extension;
        const char* parent;
    };
    // The extension starts after the last dot, so "b.tar.gz" splits into "b.tar" and "gz". A
    // leading dot begins a name and not an extension, a trailing dot belongs to neither part, and
    // the root yields empty texts throughout.
    const Case cases[] = {
        {"/a/b.tar.gz", "b.tar.gz", "b.tar", "gz", "/a"},
        {"/a/.profile", ".profile", ".profile", "", "/a"},
        {"/a/name.", "name.", "name", "", "/a"},
        {"/x", "x", "x", "", "/"},
        {"/", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ZCStPath p(c.path);
        ASSERT_TRUE(p.IsValid());
        EXPECT_EQ(Str(p.GetLeaf()), c.leaf);
        EXPECT_EQ(Str(p.GetBase()), c.base);
        EXPECT_EQ(Str(p.GetExtension()), c.extension);
        EXPECT_EQ(Str(p.GetParentDirectory()), c.parent);
    }

    ZCStPath p("/a/b/c");
    // The level counts elements from the end, joined by underscores. Larger numbers stop at the
    // elements present, and the root itself is left out.
    EXPECT_EQ(Str(p.GetStringFromPathToLevel(2)), "b_c");
    EXPECT_EQ(Str(p.GetStringFromPathToLevel(0)), "");
    EXPECT_EQ(Str(p.GetStringFromPathToLevel(3)), "a_b_c");
    EXPECT_EQ(Str(p.GetStringFromPathToLevel(9)), "a_b_c");
    std::vector<tl::ZCFixedString<255>> elements;
    p.SplitPath(elements);
    // Splitting, in contrast, does count the root: "/", "a", "b" and "c" make four.
    ASSERT_EQ(elements.size(), 4u);
    EXPECT_EQ(Str(elements[0]), "/");
    EXPECT_EQ(Str(elements[3]), "c");

    ZCStPath file("/a/b.txt");
    // The addition goes behind the whole leaf, extension included, so the extension changes from
    // "txt" to "txt_old".
    EXPECT_EQ(file.ExtendLeafName("_old"), 0);
    EXPECT_EQ(Str(file.GetPathString()), "/a/b.txt_old");
    EXPECT_STREQ(file.c_str(), "/a/b.txt_old");

    // Element texts are cut at their capacity; the path itself is not.
    ZCStPath longLeaf(("/d/" + std::string(300, 'n')).c_str());
    EXPECT_TRUE(longLeaf.IsValid());
    EXPECT_EQ(longLeaf.GetLeaf().size(), 255u);
}

TEST(Paths, RelativeDifferenceAndAppending)
{
    struct Case {
        const char* from;
        const char* to;
        const char* text;
    };
    // The starting path is taken as a folder. From /a/b/c to /a/d the common part is /a, so two
    // steps lead up and one leads down: "../../d". Equal paths give an empty text.
    const Case cases[] = {
        {"/a/b/c", "/a/d", "../../d"},
        {"/a", "/a/b/c", "b/c"},
        {"/a/b", "/a/b", ""},
        {"/a/bc", "/a/b", "../b"}, // whole elements only
    };
    for (const Case& c : cases)
        EXPECT_EQ(Str(ZCStPath(c.from).GetRelativeDifference(ZCStPath(c.to))), c.text) << c.from << " " << c.to;
    // Old contents show that a failed call clears the output instead of leaving a text that looks
    // valid.
    tl::ZCFixedString<1023> text("stale");
    EXPECT_EQ(tl::FM::GetRelativeDifference(nullptr, ZCStPath("/a").GetPathRef(), text), tl::eMemNullPointer);
    EXPECT_TRUE(text.empty());

    ZCStPath base("/a/b");
    // The first two steps up from /a/b reach the root, the third stays there, and x is then added:
    // "/x".
    EXPECT_EQ(Str(ZCStPath(base, "../../../x").GetPathString()), "/x");
    EXPECT_EQ(Str(ZCStPath(base, "/c").GetPathString()), "/a/b/c"); // an absolute name is appended
    EXPECT_EQ(Str(ZCStPath(base, "").GetPathString()), "/a/b");
    // An invalid parent gives eFMIllegalPathRef, not the eFMIncompletePath that the parent holds.
    EXPECT_EQ(ZCStPath(ZCStPath("rel"), "x").GetError(), tl::eFMIllegalPathRef);

    // In place: the parent handle itself changes.
    tl::ZTPathType* ref = base.CreatePathRefCopy();
    // Remembers the handle, since the same variable is passed as parent and as result. The callee
    // has to build the new path before it changes the parent.
    tl::ZTPathType* same = ref;
    EXPECT_EQ(tl::FM::CreatePathRef(ref, "c/d", ref), 0);
    EXPECT_EQ(ref, same);
    EXPECT_EQ(Str(ZCStPath(ref, "").GetPathString()), "/a/b/c/d");
    // A result too long for the path texts is refused; the parent stays.
    std::string name(1100, 'z');
    EXPECT_EQ(tl::FM::CreatePathRef(ref, name.c_str(), ref), tl::eFMPathTooLong);
    EXPECT_EQ(ref, same);
    tl::ZTPathType* other = nullptr;
    EXPECT_EQ(tl::FM::CreatePathRef(nullptr, "x", other), tl::eMemNullPointer);
    tl::FM::DisposePathRef(ref);

    ZCStPath appended("/a");
    // Failure differs from the in-place handle call: there the parent survives, here the object
    // loses its path and becomes invalid.
    EXPECT_EQ(appended.Append(name.c_str()), tl::eFMPathTooLong);
    EXPECT_FALSE(appended.IsValid());
    ZCStPath empty;
    EXPECT_EQ(empty.Append("x"), tl::eFMIllegalPathRef);
}

TEST(Paths, ValueSemantics)
{
    ZCStPath a("/a/b");
    ZCStPath copy(a);
    EXPECT_TRUE(copy.IsValid());
    // Each object owns a handle of its own, so that neither frees the other's; equality goes by
    // the path.
    EXPECT_NE(copy.GetPathRef(), a.GetPathRef());
    EXPECT_TRUE(copy == a);

    ZCStPath moved(std::move(copy));
    EXPECT_TRUE(moved == a);
    // The moved-from object holds no handle, which prevents a second release. It can still be
    // queried: its code is eFMIllegalPathRef and its text is empty, not null.
    EXPECT_EQ(copy.GetPathRef(), nullptr);
    EXPECT_EQ(copy.GetError(), tl::eFMIllegalPathRef);
    EXPECT_STREQ(copy.c_str(), "");

    ZCStPath assigned("/z");
    assigned = a;
    EXPECT_TRUE(assigned == a);
    assigned = static_cast<const tl::ZTPathType*>(nullptr);
    EXPECT_EQ(assigned.GetError(), tl::eFMIllegalPathRef);
    EXPECT_FALSE(assigned == a);

    ZCStPath taken;
    // The copy is handed over to the object, which is why it is not disposed here.
    taken.TakeOver(a.CreatePathRefCopy());
    EXPECT_EQ(taken.GetError(), 0);
    EXPECT_TRUE(taken == a.GetPathRef());
    EXPECT_TRUE(a.GetPathRef() == taken);
    taken.Clear();
    EXPECT_FALSE(taken.IsValid());
    EXPECT_EQ(taken.CreatePathRefCopy(), nullptr);

    EXPECT_TRUE(ZCStPath("/a") < ZCStPath("/b"));
    EXPECT_FALSE(ZCStPath("/b") < ZCStPath("/a"));
    EXPECT_TRUE(tl::FM::IsSameExtension("BUNDLE", "bundle"));
    // The texts differ only in their sixteenth character and still count as equal, so the
    // comparison covers the first 15.
    EXPECT_TRUE(tl::FM::IsSameExtension("abcdefghijklmnoX", "abcdefghijklmnoY"));
    EXPECT_FALSE(tl::FM::IsSameExtension("zip", nullptr));
    // Null is treated like an empty extension.
    EXPECT_TRUE(tl::FM::IsSameExtension(nullptr, ""));
}

TEST(Paths, UnNormalizeRemovesOnlyLeadingPrefixes)
{
    struct Case {
        const char* in;
        const char* out;
    };
    // In the first row the escapes stand for two backslashes, a question mark and one backslash.
    // The third row shows that removal repeats while a prefix of either style leads the text; the
    // last shows that one further in is kept.
    const Case cases[] = {
        {"\\\\?\\C:\\a", "C:\\a"},
        {"//?/x/y", "x/y"},
        {"\\\\?\\//?/q", "q"},
        {"/a//?/b", "/a//?/b"},
    };
    for (const Case& c : cases) {
        tl::ZCFixedString<1023> text(c.in);
        EXPECT_EQ(tl::FM::UnNormalizePathString(text), 0);
        EXPECT_EQ(Str(text), c.out);
    }
}

TEST(Paths, CacheMirrorLiesBelowTheMakersCacheFolder)
{
    tl::FM::ZCStCachePath mirror(ZCStPath("/opt/plug/x.so"));
    ASSERT_EQ(mirror.GetError(), 0);
    // XDG_CACHE_HOME must be set for this test. The absolute source path is appended whole below
    // the cache folder, so sources in different folders get different mirrors.
    std::string expected = std::string(std::getenv("XDG_CACHE_HOME")) + "/Tolva Audio/Caches/opt/plug/x.so";
    EXPECT_EQ(Str(mirror.GetPathString()), expected);
    // This makes a copy: building from a cache path does not mirror it a second time.
    tl::FM::ZCStCachePath again(mirror);
    EXPECT_TRUE(again == mirror);
    EXPECT_EQ(tl::FM::ZCStCachePath(ZCStPath()).GetError(), tl::eFMIllegalPathRef);
}

TEST(Paths, QueriesOnTheFileSystem)
{
    std::string dir = tolva_test::MakeTempDir("query");
    tolva_test::WriteFile(dir + "/f.txt", "12345");
    ZCStPath file((dir + "/f.txt").c_str());
    ZCStPath folder(dir.c_str());
    ZCStPath missing((dir + "/none").c_str());
    EXPECT_TRUE(file.IsExist());
    EXPECT_TRUE(file.IsFile());
    EXPECT_FALSE(file.IsFolder());
    EXPECT_TRUE(folder.IsFolder());
    EXPECT_FALSE(folder.IsFile());
    EXPECT_FALSE(missing.IsExist());
    EXPECT_FALSE(missing.IsFile());
    EXPECT_EQ(file.GetFileSize(), 5u);
    EXPECT_EQ(file.GetError(), 0);
    // A size of 0 alone is ambiguous, because an empty file has it too. The code tells them apart.
    EXPECT_EQ(folder.GetFileSize(), 0u);
    EXPECT_EQ(folder.GetError(), tl::eFMIsNotAFile);
    EXPECT_GT(file.GetFileLastWriteTime(), 1600000000);
    std::int64_t seconds = 1;
    EXPECT_EQ(tl::FM::GetFileLastWriteTimeFromPathRef(nullptr, seconds), tl::eMemNullPointer);
    EXPECT_EQ(seconds, 0);

    // The same file under other spellings.
    ASSERT_EQ(::link((dir + "/f.txt").c_str(), (dir + "/hard").c_str()), 0);
    // Two hard links are one file under two names: IsSameFile looks at the identity on disk,
    // IsSamePath at the path itself. A missing file is the same as nothing.
    EXPECT_TRUE(tl::FM::IsSameFile(file.GetPathRef(), ZCStPath((dir + "/hard").c_str()).GetPathRef()));
    EXPECT_FALSE(tl::FM::IsSamePath(file.GetPathRef(), ZCStPath((dir + "/hard").c_str()).GetPathRef()));
    EXPECT_FALSE(tl::FM::IsSameFile(file.GetPathRef(), missing.GetPathRef()));
}

TEST(Paths, ShortcutsAreSymbolicLinks)
{
    std::string dir = tolva_test::MakeTempDir("links");
    tolva_test::WriteFile(dir + "/target.txt", "t");
    ::mkdir((dir + "/sub").c_str(), 0755);
    ZCStPath target((dir + "/target.txt").c_str());

    tl::ZTPathType* link = ZCStPath((dir + "/link").c_str()).CreatePathRefCopy();
    ASSERT_EQ(tl::FM::CreateFileSystemLink(target.GetPathRef(), 0, link), 0);
    EXPECT_TRUE(tl::FM::IsWinShortcut(link));
    tl::ZTPathType* resolved = nullptr;
    // The result is a new handle that the caller must dispose.
    EXPECT_EQ(tl::FM::ResolveFileSystemLink(link, resolved), 0);
    EXPECT_TRUE(tl::FM::IsSamePath(resolved, target.GetPathRef()));
    tl::FM::DisposePathRef(resolved);
    // Saving again replaces the link; a plain file is never replaced.
    ZCStPath sub((dir + "/sub").c_str());
    // From here on the link leads to the folder sub, which the later checks on asPath depend on.
    EXPECT_EQ(tl::FM::CreateFileSystemLink(sub.GetPathRef(), 0, link), 0);
    tl::ZTPathType* onFile = target.CreatePathRefCopy();
    EXPECT_EQ(tl::FM::CreateFileSystemLink(sub.GetPathRef(), 0, onFile), tl::eFMFileAllreadyExists);
    tl::FM::DisposePathRef(onFile);
    EXPECT_EQ(tolva_test::ReadFile(dir + "/target.txt"), "t");

    // The path object makes its own copy, so the link handle can be disposed right after.
    ZCStPath asPath(link, "");
    tl::FM::DisposePathRef(link);
    EXPECT_TRUE(asPath.IsFileSystemLink());
    // Without the argument the link itself is judged, and it is no folder. With true its target is
    // judged.
    EXPECT_FALSE(asPath.IsFolder());
    EXPECT_TRUE(asPath.IsFolder(true));
    EXPECT_FALSE(asPath.IsFile(true));
    EXPECT_EQ(asPath.ResolveFileSystemLink(), 0);
    EXPECT_TRUE(asPath == sub);

    // A relative target is taken from the link's folder.
    ASSERT_EQ(::symlink("target.txt", (dir + "/rel").c_str()), 0);
    ZCStPath rel((dir + "/rel").c_str());
    EXPECT_TRUE(rel.IsFile(true));
    EXPECT_FALSE(rel.IsFile(false));
    EXPECT_EQ(rel.ResolveFileSystemLink(), 0);
    EXPECT_TRUE(rel == target);

    // A dangling link is no shortcut; a plain file does not resolve.
    ASSERT_EQ(::symlink("nowhere", (dir + "/dangling").c_str()), 0);
    EXPECT_FALSE(ZCStPath((dir + "/dangling").c_str()).IsFileSystemLink());
    // The free function reports a plain file as an error, while the method used below leaves the
    // path alone and returns 0.
    EXPECT_EQ(tl::FM::ResolveFileSystemLink(target.GetPathRef(), resolved), tl::eFMIsNoAFileSystemLink);
    EXPECT_EQ(resolved, nullptr);
    ZCStPath plain = target;
    EXPECT_EQ(plain.ResolveFileSystemLink(), 0);
    EXPECT_TRUE(plain == target);
}

TEST(Paths, NormalisationAgreesWithCoreutilsRealpath)
{
    // Random texts of awkward elements, normalised lexically by `realpath -ms`.
    const char* elements[] = {"a", "b", ".", "..", "", "...", "c.d", "..e", " x"};
    // -m accepts elements that do not exist and -s leaves links unresolved, so the program works
    // on the text alone. The double dash ends the options.
    std::vector<std::string> args{"/usr/bin/realpath", "-ms", "--"};
    // The fixed start value produces the same 300 texts on each run, so a failure can be repeated.
    unsigned seed = 12345;
    for (int i = 0; i < 300; ++i) {
        std::string text;
        // One to seven elements. The upper 16 bits are used because the low bits of such a
        // generator repeat after short periods.
        int n = 1 + static_cast<int>((seed = seed * 1103515245u + 12345u) >> 16) % 7;
        for (int k = 0; k < n; ++k) {
            seed = seed * 1103515245u + 12345u;
            // The leading slash makes each text absolute, and an empty element then yields doubled
            // slashes.
            text += "/";
            text += elements[(seed >> 16) % (sizeof elements / sizeof elements[0])];
        }
        args.push_back(text);
    }
    tolva_test::ProcessResult r = tolva_test::RunProgram(args);
    ASSERT_EQ(r.status, 0);
    std::istringstream lines(r.out);
    // Starts at 3 to skip the program name and its two options. The program prints one line per
    // argument in the same order, and no element contains a line break, so lines and arguments
    // stay in step.
    for (size_t i = 3; i < args.size(); ++i) {
        std::string expected;
        ASSERT_TRUE(std::getline(lines, expected));
        EXPECT_EQ(std::string(ZCStPath(args[i].c_str()).c_str()), expected) << args[i];
    }
}
