/*
 * Checks scan views, the lists of folders, paths and GUIDs that decide which scanned files are
 * kept. A view is filled by hand or read as YAML from a file, a stream or a resource, and then
 * applied to results, where a rejected file gets a reason bit and loses its components. Filtering
 * runs in a fixed order: include only, exclude GUID, exclude. A failed read leaves the lists as
 * they were, so several tests put in /kept first and look for it afterwards. PyYAML takes the
 * other side of reading and writing, which tests the format against a second implementation.
 */
#include "scanner/ZCScanViewSpec.h"

#include "files/ZCStRes.h"
#include "foundation/ZTErrName.h"
#include "scanner/ScanErrors.h"
#include "scanner/ScanTrace.h"
#include "scanner/ZCPluginDiskScannerResults.h"

#include "ScannerFixtures.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

using namespace TOLVA_NAMESPACE;
using ZSC::ZCPluginDiskScannerResults;
using ZSC::ZCScannedFile;
using ZSC::ZCScanViewSpec;

namespace {

// The bars make empty entries visible: x, x and two empty entries give x|x||. An empty entry at
// the front would leave no mark, so the expected lists begin with a text.
template <class Vec> std::string Join(const Vec& list)
{
    std::string out;
    for (const auto& entry : list)
        out += std::string(out.empty() ? "" : "|") + entry.c_str();
    return out;
}

template <class Vec> void Fill(Vec& list, std::initializer_list<const char*> entries)
{
    for (const char* e : entries)
        list.emplace_back(e);
}

// The filter passes over files without components, and one default component is enough to make a
// file count. The GUID goes into the descriptor of the file, not into the component.
ZCScannedFile File(const char* path, bool withComponent, const char* guid = "")
{
    ZCScannedFile file{FM::ZCStPath(path)};
    file.m_Info.componentGUID = guid;
    if (withComponent)
        file.m_Components.Add(TolvaComponentInfo());
    return file;
}

// Gives leaf, reason mask and number of components per file, with a space after each, the last
// included. 262144 is bit 18 (include filter), 524288 bit 19 (exclude filter) and 1048576 bit 20
// (exclude GUID filter).
std::string Summary(const ZCPluginDiskScannerResults& results)
{
    std::string out;
    for (const ZCScannedFile& f : results.GetFiles())
        out += std::string(f.m_Info.pluginFilePath.GetLeaf().c_str()) + ":" + std::to_string(f.m_Reasons.Value()) +
               ":" + std::to_string(f.GetNumComponents()) + " ";
    return out;
}

// The leaf may name subfolders, as in sub/dir/Shell_ScanView.txt. They are not made here but left
// to the writer.
std::string ViewFile(const char* leaf = "My_ScanView.txt")
{
    return tolva_test::MakeTempDir("view") + "/" + leaf;
}

} // namespace

// Case and separators do not matter and entries match anywhere; empty
// entries match nothing, and an empty GUID is never excluded.
TEST(ScanView, FilterScanResults)
{
    // In the first case plugins/old matches X through /Plugins/Old and Y through my
    // plugins/oldies. N matches too but has no components, so it stays at 0. {abc} does not
    // exclude {ABC}, as case counts for GUIDs. An include list that holds only "" is not empty yet
    // matches nothing, so every file with components is rejected.
    struct Case {
        std::initializer_list<const char*> include, exclude, excludeGUID;
        const char* summary;
    } cases[] = {
        {{}, {"plugins/old"}, {}, "X.bundle:524288:0 Y.bundle:524288:0 Z.bundle:0:1 N.bundle:0:0 G.bundle:0:1 "},
        {{"PLUGINS\\NEW"}, {}, {}, "X.bundle:262144:0 Y.bundle:262144:0 Z.bundle:0:1 N.bundle:0:0 G.bundle:0:1 "},
        {{"nothing", "oldies"},
         {},
         {},
         "X.bundle:262144:0 Y.bundle:0:1 Z.bundle:262144:0 N.bundle:0:0 G.bundle:262144:0 "},
        {{}, {}, {"{ABC}"}, "X.bundle:0:1 Y.bundle:0:1 Z.bundle:0:1 N.bundle:0:0 G.bundle:1048576:0 "},
        {{}, {}, {"{abc}"}, "X.bundle:0:1 Y.bundle:0:1 Z.bundle:0:1 N.bundle:0:0 G.bundle:0:1 "},
        {{""}, {""}, {""}, "X.bundle:262144:0 Y.bundle:262144:0 Z.bundle:262144:0 N.bundle:0:0 G.bundle:262144:0 "},
        {{},
         {"", "x.bundle"},
         {"", "{ABC}"},
         "X.bundle:524288:0 Y.bundle:0:1 Z.bundle:0:1 N.bundle:0:0 G.bundle:1048576:0 "},
        // A file dropped by an earlier step is not looked at again.
        {{"/plugins/"},
         {"g.bundle"},
         {"{ABC}"},
         "X.bundle:0:1 Y.bundle:262144:0 Z.bundle:0:1 N.bundle:0:0 G.bundle:1048576:0 "},
    };
    // In the last case Y fails because /plugins/ wants a slash where "my plugins" has a space. G
    // is matched by both {ABC} and g.bundle and gets bit 20, which shows that the GUID step runs
    // before the exclude step.
    for (const Case& c : cases) {
        ZCScanViewSpec view;
        Fill(view.GetIncludeOnly(), c.include);
        Fill(view.GetExclude(), c.exclude);
        Fill(view.GetExcludeGUID(), c.excludeGUID);
        ZCPluginDiskScannerResults results;
        // Built anew for each case, as filtering changes the files in place.
        results.GetFiles().push_back(File("/Volumes/Plugins/Old/X.bundle", true));
        results.GetFiles().push_back(File("/d/my plugins/oldies/Y.bundle", true));
        results.GetFiles().push_back(File("/Plugins/New/Z.bundle", true));
        results.GetFiles().push_back(File("/plugins/old/N.bundle", false));
        results.GetFiles().push_back(File("/Plugins/New/G.bundle", true, "{ABC}"));
        EXPECT_EQ(view.FilterScanResults(results), 0);
        EXPECT_EQ(Summary(results), c.summary)
            << (c.include.size() ? *c.include.begin() : "-") << " / " << (c.exclude.size() ? *c.exclude.begin() : "-");
    }
}

TEST(ScanView, MatchingReportsTheFirstEntry)
{
    ZCScanViewSpec view;
    // An empty include list accepts every path and an empty exclude list rejects none. Neither
    // matches an entry, so this text must stay.
    ZCFixedString<255> matched("none");
    EXPECT_TRUE(view.ShouldPathBeIncluded("/any", matched));
    EXPECT_FALSE(view.ShouldPathBeExcluded("/any", matched));
    EXPECT_EQ(matched, "none");
    // The order of the list decides: a.bundle matches both PLUG\ins and plug, and the earlier one
    // is reported, spelled as listed. The empty entry in front is passed over.
    Fill(view.GetIncludeOnly(), {"", "Zeta", "PLUG\\ins", "plug"});
    EXPECT_TRUE(view.ShouldPathBeIncluded("/x/Plug/Ins/zeta.bundle", matched));
    EXPECT_EQ(matched, "Zeta");
    EXPECT_TRUE(view.ShouldPathBeIncluded("/x/Plug/Ins/a.bundle", matched));
    EXPECT_EQ(matched, "PLUG\\ins");
    EXPECT_FALSE(view.ShouldPathBeIncluded("/x/other", matched));
    EXPECT_FALSE(view.ShouldGUIDBeExcluded(""));
    Fill(view.GetExcludeGUID(), {"", "AbC"});
    EXPECT_FALSE(view.ShouldGUIDBeExcluded(""));
    EXPECT_FALSE(view.ShouldGUIDBeExcluded("abc"));
    EXPECT_TRUE(view.ShouldGUIDBeExcluded("AbC"));
}

TEST(ScanView, ReadsViewsWrittenByPyYAML)
{
    // Both documents go into one file and are read in order. The second replaces exclude, but its
    // include_only is no sequence and leaves the keep of the first. The key other fills no list.
    const char* documents = R"([
        {"folders": ["/plugins/one", "relative/two"], "include_only": ["keep"], "exclude": ["drop"],
         "include_guid": ["{G1}"], "exclude_guid": ["{G2}"], "other": ["x"]},
        {"exclude": ["second", ["nested"], {"a": 1}, 12, ""], "include_only": "not a sequence"}])";
    for (const char* style : {"block", "flow", "quoted"}) {
        const std::string file = ViewFile();
        tolva_test::WriteYAMLWithPython(file, documents, style);
        ZCScanViewSpec view;
        Fill(view.GetIncludeOnly(), {"before"});
        EXPECT_EQ(view.ReadScanViewSpecFromFile(FM::ZCStPath(file.c_str())), 0) << style;
        EXPECT_EQ(view.GetFilePath().GetNativePathString(), file.c_str());
        EXPECT_EQ(Join(view.GetFolders()), "/plugins/one|relative/two") << style;
        EXPECT_EQ(Join(view.GetIncludeOnly()), "keep") << style;
        // Entries that are not plain values keep their place as empty texts, so second, [nested],
        // {a: 1}, 12 and "" give second, two empty entries, 12 and one more empty entry.
        EXPECT_EQ(Join(view.GetExclude()), "second|||12|") << style;
        EXPECT_EQ(Join(view.GetIncludeGUID()), "{G1}");
        EXPECT_EQ(Join(view.GetExcludeGUID()), "{G2}");
    }
    // Texts longer than an entry are cut.
    std::istringstream longer("exclude: [" + std::string(300, 'e') + "]\nfolders: [" + std::string(1100, 'f') + "]\n");
    ZCScanViewSpec view;
    EXPECT_EQ(view.ReadScanViewSpecFromIstream(longer), 0);
    // The limits differ by list: 300 letters are cut to 255 in exclude, 1100 to 1023 in folders.
    EXPECT_EQ(view.GetExclude().at(0).size(), 255u);
    EXPECT_EQ(view.GetFolders().at(0).size(), 1023u);
}

TEST(ScanView, WrittenViewsReadByPyYAML)
{
    const std::string file = ViewFile("sub/dir/Shell_ScanView.txt");
    ZCScanViewSpec view;
    view.SetFilePath(FM::ZCStPath(file.c_str()));
    ASSERT_EQ(view.WriteScanViewSpecToFile(), 0);
    // The braces keep an empty view a mapping. An empty file would hold no document at all, and
    // Python would print [] instead of [{}].
    EXPECT_EQ(tolva_test::ReadFile(file), "{}\n");
    const char* check = R"(
import sys, yaml
docs = list(yaml.safe_load_all(open(sys.argv[1])))
print(docs)
print([list(d.keys()) for d in docs])
)";
    EXPECT_EQ(tolva_test::RunPython(check, {file}).out, "[{}]\n[[]]\n");
    struct stat st;
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask takes in the set-ID and sticky bits, so the mode must be 0644 and nothing more.
    EXPECT_EQ(st.st_mode & 07777, 0644u);

    // The lists are filled in another order than they are written: the keys come out as folders,
    // exclude, exclude_guid, and the two lists that are still empty get no key.
    Fill(view.GetExcludeGUID(), {"{G}"});
    // Several of these need quotes: written plain, "with: colon" would read as a mapping, "- dash"
    // as a sequence and the empty text as null.
    Fill(view.GetFolders(), {"/plugins/one", "C:\\Program Files\\x", "with: colon", "- dash", "'quoted'", ""});
    Fill(view.GetExclude(), {"old"});
    ASSERT_EQ(view.WriteScanViewSpecToFile(), 0);
    const std::string text = tolva_test::ReadFile(file);
    // The length 25 is 9 for the first line with its line end, 4 for indent and dash, and 12 for
    // the path.
    EXPECT_EQ(text.substr(0, 25), "folders:\n  - /plugins/one") << text;
    EXPECT_EQ(tolva_test::RunPython(check, {file}).out,
              "[{'folders': ['/plugins/one', 'C:\\\\Program Files\\\\x', 'with: colon', '- dash', \"'quoted'\", ''], "
              "'exclude': ['old'], 'exclude_guid': ['{G}']}]\n"
              "[['folders', 'exclude', 'exclude_guid']]\n")
        << text;
    ZCScanViewSpec back;
    EXPECT_EQ(back.ReadScanViewSpecFromFile(FM::ZCStPath(file.c_str())), 0);
    EXPECT_EQ(Join(back.GetFolders()), Join(view.GetFolders()));
    EXPECT_EQ(Join(back.GetExclude()), "old");
    // clear forgets the file path as well as the lists.
    back.clear();
    EXPECT_TRUE(back.GetFolders().empty());
    EXPECT_FALSE(back.GetFilePath().IsValid());
}

// A view that cannot be read or parsed is an error and leaves the lists;
// only a missing file reads as an empty view.
TEST(ScanView, CorruptUnreadableAndMissingViews)
{
    const std::string dir = tolva_test::MakeTempDir("bad");
    tolva_test::WriteFile(dir + "/corrupt.txt", "folders: [unclosed\nexclude: {\n");
    std::filesystem::create_directory(dir + "/folder.txt");
    // Both cases leave /kept in place, but only the corrupt file returns an error and prints
    // something.
    struct Case {
        std::string path;
        int result;
    } cases[] = {{dir + "/missing.txt", 0}, {dir + "/corrupt.txt", ZSC::eScanViewNotParsed}};
    for (const Case& c : cases) {
        ZCScanViewSpec view;
        Fill(view.GetFolders(), {"/kept"});
        testing::internal::CaptureStdout();
        EXPECT_EQ(view.ReadScanViewSpecFromFile(FM::ZCStPath(c.path.c_str())), c.result) << c.path;
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out.empty(), c.result == 0) << out;
        EXPECT_EQ(Join(view.GetFolders()), "/kept");
    }
    ZCScanViewSpec view;
    Fill(view.GetFolders(), {"/kept"});
    // The path exists but is a folder, so it must not pass for a missing view.
    EXPECT_NE(view.ReadScanViewSpecFromFile(FM::ZCStPath((dir + "/folder.txt").c_str())), 0);
    EXPECT_EQ(Join(view.GetFolders()), "/kept");
    // Root may read a file whatever its mode, so the check would prove nothing there.
    if (::geteuid() != 0) {
        tolva_test::WriteFile(dir + "/locked.txt", "folders: [/new]\n");
        ::chmod((dir + "/locked.txt").c_str(), 0);
        EXPECT_EQ(view.ReadScanViewSpecFromFile(FM::ZCStPath((dir + "/locked.txt").c_str())), eFMPermissionErr);
        EXPECT_EQ(Join(view.GetFolders()), "/kept");
    }
}

TEST(ScanView, SecondDocumentReplacesOnlyItsKeys)
{
    // The second document has no folders key, so /a and /b stay. The third is no mapping and is
    // passed over without an error.
    std::istringstream two("folders: [/a, /b]\nexclude: [x]\n---\nexclude: [y, z]\n---\n- not a mapping\n");
    ZCScanViewSpec view;
    EXPECT_EQ(view.ReadScanViewSpecFromIstream(two), 0);
    EXPECT_EQ(Join(view.GetFolders()), "/a|/b");
    EXPECT_EQ(Join(view.GetExclude()), "y|z");
}

TEST(ScanView, ReadsAResource)
{
    // The resource holds YAML in spite of its .xml name. Its path gives the type ScanFilter and
    // the id 1004 used below.
    const std::string bundle = tolva_test::MakeScannerBundle(
        "Host", R"({"resources": {"ScanFilter/1004.xml": "folders:\n  - Plugins\ninclude_only: [Tolva]\n"}})");
    RM::ZCStResContainer container(FM::ZCStPath(bundle.c_str()), 0);
    ASSERT_TRUE(container.IsValid());
    ZCScanViewSpec view;
    EXPECT_EQ(view.ReadScanViewSpecFromResource(container.GetResContainerRef(), "ScanFilter", 1004), 0);
    EXPECT_EQ(Join(view.GetFolders()), "Plugins");
    EXPECT_EQ(Join(view.GetIncludeOnly()), "Tolva");
    // Unlike a missing file, a missing resource is an error. The lists stay as the read before
    // left them.
    EXPECT_EQ(view.ReadScanViewSpecFromResource(container.GetResContainerRef(), "ScanFilter", 1005), eRMResNotFound);
    EXPECT_EQ(Join(view.GetFolders()), "Plugins");
}

TEST(ScanView, FilterTraces)
{
    ZCScanViewSpec view;
    view.SetFilePath(FM::ZCStPath("/views/A_ScanView.txt"));
    Fill(view.GetIncludeOnly(), {"KEEP"});
    Fill(view.GetExclude(), {"drop"});
    ZCPluginDiskScannerResults results;
    results.GetFiles().push_back(File("/p/keep/a.bundle", true));
    results.GetFiles().push_back(File("/p/other/b.bundle", true));
    results.GetFiles().push_back(File("/p/keep/drop.bundle", true));
    // The level outlasts this test, so the old one is put back after the capture.
    const unsigned old = GetTraceScanLevel();
    SetTraceScanLevel(3);
    testing::internal::CaptureStdout();
    EXPECT_EQ(view.FilterScanResults(results), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    SetTraceScanLevel(old);
    // Each step goes over the files before the next begins. That is why b is missing from the
    // exclude lines: the include step has already dropped it. The GUID list is empty and gives a
    // single line. The matched entry is traced as listed, KEEP, though the path has keep.
    EXPECT_EQ(out, "Include only filters were found in scanview file/resource /views/A_ScanView.txt\n"
                   "Path was accepted by include only filter: \"KEEP/p/keep/a.bundle\n"
                   "Plugin rejected by include only filter: /p/other/b.bundle\n"
                   "Path was accepted by include only filter: \"KEEP/p/keep/drop.bundle\n"
                   "Exclude guid filters were not found in scanview file/resource /views/A_ScanView.txt\n"
                   "Exclude filters were found in scanview file/resource /views/A_ScanView.txt\n"
                   "Plugin was not rejected by exclude filter: /p/keep/a.bundle\n"
                   "Plugin rejected by exclude filter: \"drop/p/keep/drop.bundle\n");
}

// Some broken texts make the YAML library report empty documents without
// end; such a view is an error, not a hang.
TEST(ScanView, BrokenTextsEndTheRead)
{
    const std::string texts[] = {", xce]\n---\ninclude_:\n", "]\n---\n", "folders: [a\n"};
    for (const std::string& text : texts) {
        ZCScanViewSpec view;
        Fill(view.GetFolders(), {"/kept"});
        // Differs from the expected code, so a read that never sets it fails the check.
        int result = 0;
        testing::internal::CaptureStdout();
        const bool returned = tolva_test::ReturnsInTime({}, [&] {
            std::istringstream stream(text);
            result = view.ReadScanViewSpecFromIstream(stream);
        });
        // Taken before the ASSERT, so that the capture is ended even if the read did not return in
        // time.
        const std::string out = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(returned) << text;
        EXPECT_EQ(result, ZSC::eScanViewNotParsed) << text;
        EXPECT_FALSE(out.empty());
        EXPECT_EQ(Join(view.GetFolders()), "/kept");
    }
}

// Entries longer than a list holds keep their whole characters only.
TEST(ScanView, LongEntriesAreCutAtWholeCharacters)
{
    // Each character takes two bytes. An exclude entry holds 255 bytes: 127 characters fill 254,
    // and the next would be split. A folder entry holds 1023: /a takes 2 and leaves 1021, of which
    // 510 characters fill 1020.
    std::string accents;
    for (int i = 0; i < 600; ++i)
        accents += "\xC3\xA9";
    std::istringstream text("exclude: [\"" + accents + "\"]\nfolders: [\"/a" + accents + "\"]\n");
    ZCScanViewSpec view;
    EXPECT_EQ(view.ReadScanViewSpecFromIstream(text), 0);
    ASSERT_EQ(view.GetExclude().size(), 1u);
    EXPECT_EQ(std::string(view.GetExclude()[0].c_str()), accents.substr(0, 254));
    ASSERT_EQ(view.GetFolders().size(), 1u);
    EXPECT_EQ(std::string(view.GetFolders()[0].c_str()), "/a" + accents.substr(0, 1020));
}

TEST(ScanView, AliasesAndRepeatedKeys)
{
    // The alias *a gives x again, and *b stands for a sequence, which becomes an empty entry like
    // [n] itself. Within one document the first exclude stays and the repeated one is ignored,
    // whereas a second document would replace it. The mapping under folders leaves that list
    // alone, and the key that is itself a sequence is passed over.
    std::istringstream text("exclude: [&a x, *a, &b [n], *b]\nexclude: [later]\nfolders: {a: 1}\n"
                            "? [complex]\n: [v]\ninclude_only: !!seq [t]\n");
    ZCScanViewSpec view;
    Fill(view.GetFolders(), {"/kept"});
    EXPECT_EQ(view.ReadScanViewSpecFromIstream(text), 0);
    EXPECT_EQ(Join(view.GetExclude()), "x|x||");
    EXPECT_EQ(Join(view.GetFolders()), "/kept");
    EXPECT_EQ(Join(view.GetIncludeOnly()), "t");
}
