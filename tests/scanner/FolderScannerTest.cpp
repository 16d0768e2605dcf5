/*
 * Runs the two folder scanners over small plug-in bundles on disk and checks the code they return,
 * the reject reasons kept for a file and the components listed for it. A test describes its
 * bundles as JSON, a helper writes them below a folder, and the scanner gets that folder and a
 * filter before a scan fills a results object. ByLeaf and Names then turn the results into plain
 * values that can be compared with a table. The trace level is process-wide and changing it writes
 * to stdout, so tests that compare output set it before capturing.
 */
#include "scanner/ZCTolvaPluginFolderScanner.h"
#include "scanner/ZCZPAPIFolderScanner.h"

#include "foundation/ZTErrName.h"
#include "scanner/ScanErrors.h"
#include "scanner/ScanTrace.h"

#include "ScannerFixtures.h"
#include "support/PlatformScope.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

using namespace TOLVA_NAMESPACE;
using ZSC::ZCPluginDiskScannerResults;
using ZSC::ZCScannedFile;

namespace {

// Fills each field that the folder checks ask for, so a scan with it gets past them;
// FolderChecksComeFirstAndInOrder shows the error for each one left empty. It returns by value, so
// a test can change its own copy.
ZSC::ZCScanFilter MakerFilter()
{
    ZSC::ZCScanFilter filter;
    filter.AddComponentType(ZCFourCC("efct"));
    filter.AddSubcomponent(ZCFourCC("aaaa"));
    filter.AddSubcomponent(ZCFourCC("bbbb"));
    filter.AddSubcomponent(ZCFourCC("cccc"));
    filter.AddAffiliation(kTolvaAffiliation);
    filter.SetMinAllowedInternalVersion(ZCVersion("1.0.0.0"));
    filter.SetMaxAllowedInternalVersion(ZCVersion("5.0.0.0"));
    filter.SetMinAllowedAPIVersion(ZCVersion("1.0.0.0"));
    filter.SetMaxAllowedAPIVersion(ZCVersion("20.0.0.0"));
    // Depth counts the folders between the scanned folder and the bundle: deeper/inner/Nested has
    // two above it, so 2 is just enough to find it.
    filter.SetFolderSearchDepth(2);
    return filter;
}

// One bundle per reject reason the maker's scanner sets, and two good ones.
const char* const kMakerFolder = R"({
  "Good": {"affiliations": "jrTL", "plugin": {"components": [
      ["Zeta", "efct", "bbbb", false, true], ["Alpha", "efct", "aaaa", true, true]]}},
  "NoInfo": {"affiliations": "jrTL", "plugin": {"info": null,
      "components": [["A", "efct", "aaaa", false, true]]}},
  "NoProcess": {"affiliations": "jrTL", "plugin": {"process": false,
      "components": [["A", "efct", "aaaa", false, true]]}},
  "Stranger": {"affiliations": "XXXX", "plugin": {"components": [["A", "efct", "aaaa", false, true]]}},
  "NoVersion": {"affiliations": "jrTL", "plugin": {"internal": null,
      "components": [["A", "efct", "aaaa", false, true]]}},
  "TooNew": {"affiliations": "jrTL", "plugin": {"internal": "9.0.0.0",
      "components": [["A", "efct", "aaaa", false, true]]}},
  "OtherType": {"affiliations": "jrTL", "plugin": {"components": [["A", "othr", "aaaa", false, true]]}},
  "OtherSub": {"affiliations": "jrTL", "plugin": {"components": [["A", "efct", "zzzz", false, true]]}},
  "Undescribed": {"affiliations": "jrTL", "plugin": {"components": [["A", "efct", "aaaa", false, false]]}},
  "deeper/inner/Nested": {"affiliations": "jrTL", "plugin": {"components": [["Nest", "efct", "cccc", false, true]]}},
  "Unopenable": {"path_length": 1018, "affiliations": "jrTL", "plugin": {"components": [["U", "efct", "aaaa", false, true]]}}
})";

struct Expected {
    unsigned reasons;
    const char* components; // short names in order
};

// Keyed by the bundle's leaf name, so deeper/inner/Nested appears as Nested.bundle. A reason is
// one bit: TooNew has bit 7, which is 128 as a number. Undescribed ends with no component and
// still no reason, so a reason value of 0 alone does not mean that something was found.
const std::map<std::string, Expected> kMakerExpected = {
    {"Good.bundle", {0, "Alpha,Zeta"}},   {"NoInfo.bundle", {1u << 3, ""}},     {"NoProcess.bundle", {1u << 4, ""}},
    {"Stranger.bundle", {1u << 5, ""}},   {"NoVersion.bundle", {1u << 6, ""}},  {"TooNew.bundle", {1u << 7, ""}},
    {"OtherType.bundle", {1u << 13, ""}}, {"OtherSub.bundle", {1u << 14, ""}},  {"Undescribed.bundle", {0, ""}},
    {"Nested.bundle", {0, "Nest"}},       {"Unopenable.bundle", {1u << 2, ""}},
};

// Joins the short names with commas in the order the record holds them; a record without
// components gives an empty string. Good declares Zeta before Alpha but is expected as
// "Alpha,Zeta", so the comparison also pins an order that differs from the declared one.
std::string Names(const ZCScannedFile& file)
{
    std::string out;
    for (const TolvaComponentInfo& info : file.m_Components)
        out += std::string(out.empty() ? "" : ",") + info.shortName.c_str();
    return out;
}

// The pointers lead into the results object, which must outlive the map and must not gain or lose
// files while the map is in use. Two files with the same leaf would share one entry, the later one
// winning, so bundles of one test need different names even in different subfolders.
std::map<std::string, const ZCScannedFile*> ByLeaf(const ZCPluginDiskScannerResults& results)
{
    std::map<std::string, const ZCScannedFile*> out;
    for (const ZCScannedFile& file : results.GetFiles())
        out[file.m_Info.pluginFilePath.GetLeaf().c_str()] = &file;
    return out;
}

class FolderScanner : public ::testing::Test {
protected:
    tolva_test::PlatformScope platform;
};

} // namespace

// The scan as a whole answers eNoErr although eight of the eleven bundles are rejected with a
// reason: a rejected bundle is a record in the results, not an error of the folder.
TEST_F(FolderScanner, MakerBundlesGiveTheirRecordsReasonsAndComponents)
{
    const std::string folder = tolva_test::MakeScannerBundles(kMakerFolder);
    ZSC::ZCTolvaPluginFolderScanner scanner("maker");
    scanner.SetPluginFolderPath(FM::ZCStPath(folder.c_str()));
    // The bundle whose path leaves no room for its resources folder lies
    // up to four folders deep.
    ZSC::ZCScanFilter filter = MakerFilter();
    filter.SetFolderSearchDepth(4);
    scanner.SetPluginScanFilterForFolder(filter);
    ZCPluginDiskScannerResults results;
    ASSERT_EQ(scanner.ScanFolderForComponents(results), eNoErr);

    const auto files = ByLeaf(results);
    ASSERT_EQ(files.size(), kMakerExpected.size());
    for (const auto& [leaf, expected] : kMakerExpected) {
        ASSERT_TRUE(files.count(leaf)) << leaf;
        const ZCScannedFile& file = *files.at(leaf);
        // The whole value is compared, so a second reason bit on a bundle fails the test as well
        // as a missing one.
        EXPECT_EQ(file.m_Reasons.Value(), expected.reasons) << leaf;
        EXPECT_EQ(Names(file), expected.components) << leaf;
    }
    const ZCScannedFile& good = *files.at("Good.bundle");
    ASSERT_EQ(good.GetNumComponents(), 2u);
    const TolvaComponentInfo& alpha = good.m_Components.GetTolvaComponentInfo(0);
    // The fourth entry of a component's row is true for Alpha and false for Zeta; it comes back as
    // this flag. Alpha is component 0 here although its row comes second.
    EXPECT_EQ(alpha.componentFlags & TolvaComponentInfo::eVirtualInstrument, 1u);
    EXPECT_EQ(good.m_Components.GetTolvaComponentInfo(1).componentFlags, 0u);
    EXPECT_EQ(alpha.compProcCodeDesc.GetProcessFuncName(), "Procaaaa");
    EXPECT_EQ(alpha.componentAffiliation, kTolvaAffiliation);
    EXPECT_EQ(alpha.pluginInternalVersion, ZCVersion("2.0.0.0"));
    ASSERT_EQ(good.m_Affiliations.size(), 1u);
    EXPECT_EQ(good.m_Affiliations[0], kTolvaAffiliation);
}

// Scans one folder twice with one scanner, changing just the prescan switch in between, and
// expects the same names and reasons from both roads. The last part reads a single file's prescan
// list with a filter for 'test'.
TEST_F(FolderScanner, PrescanRoadListsTheFileRoadsComponentsWithTheFilterAffiliation)
{
    // Same bundles with and without a prescan document listing the components.
    const std::string folder = tolva_test::MakeScannerBundles(R"({
      "Pre": {"affiliations": "jrTL,abcd", "plugin": {
          "components": [["Zeta", "efct", "bbbb", false, true], ["Alpha", "efct", "aaaa", false, true]],
          "prescan": [["Alpha", "efct", "aaaa", "/build/host/Pre.bundle"], ["Zeta", "efct", "bbbb"]]}},
      "Plain": {"affiliations": "jrTL", "plugin": {"components": [["Solo", "efct", "cccc", false, true]]}},
      "Stranger": {"affiliations": "XXXX", "plugin": {"components": [["A", "efct", "aaaa", false, true]],
          "prescan": [["A", "efct", "aaaa"]]}}
    })");
    ZSC::ZCTolvaPluginFolderScanner scanner("maker");
    scanner.SetPluginFolderPath(FM::ZCStPath(folder.c_str()));
    ZSC::ZCScanFilter filter = MakerFilter();
    scanner.SetPluginScanFilterForFolder(filter);
    // Ignoring the prescan list is the default, so the first scan below takes the file road
    // without any setting. If that changed, both scans would take the prescan road and the
    // comparison would show nothing.
    EXPECT_TRUE(scanner.GetIgnorePrescanResource());
    ZCPluginDiskScannerResults fileRoad, prescanRoad;
    ASSERT_EQ(scanner.ScanFolderForComponents(fileRoad), eNoErr);
    scanner.SetIgnorePrescanResource(false);
    ASSERT_EQ(scanner.ScanFolderForComponents(prescanRoad), eNoErr);

    const auto a = ByLeaf(fileRoad), b = ByLeaf(prescanRoad);
    ASSERT_EQ(a.size(), 3u);
    ASSERT_EQ(b.size(), 3u);
    for (const auto& [leaf, file] : a) {
        EXPECT_EQ(Names(*file), Names(*b.at(leaf))) << leaf;
        EXPECT_EQ(file->m_Reasons.Value(), b.at(leaf)->m_Reasons.Value()) << leaf;
    }
    // The prescan road reads no process code; the file road does.
    const ZCScannedFile& pre = *b.at("Pre.bundle");
    EXPECT_EQ(pre.m_Components.GetTolvaComponentInfo(0).compProcCodeDesc.GetProcessFuncName(), "");
    EXPECT_EQ(a.at("Pre.bundle")->m_Components.GetTolvaComponentInfo(0).compProcCodeDesc.GetProcessFuncName(),
              "Procaaaa");
    // Pre.bundle declares jrTL and abcd, but the component carries one affiliation, the one the
    // filter asked for.
    EXPECT_EQ(pre.m_Components.GetTolvaComponentInfo(0).componentAffiliation, kTolvaAffiliation);
    // The plain bundle went on to the file road (no prescan resource).
    EXPECT_EQ(b.at("Plain.bundle")->m_Components.GetTolvaComponentInfo(0).compProcCodeDesc.GetProcessFuncName(),
              "Proccccc");

    // 'test' takes the plug-in's first declared code.
    ZSC::ZCScanFilter testFilter;
    testFilter = filter;
    // Building from an empty filter leaves 'test' as the sole affiliation; a filter made by
    // MakerFilter would keep jrTL in front of it.
    ZSC::ZCScanFilter only;
    only.AddAffiliation(ZCFourCC("test"));
    testFilter = only;
    for (ZCFourCC type : filter.GetComponentTypeVector())
        testFilter.AddComponentType(type);
    testFilter.SetMinAllowedInternalVersion(filter.GetMinAllowedInternalVersion());
    testFilter.SetMaxAllowedInternalVersion(filter.GetMaxAllowedInternalVersion());
    testFilter.SetMinAllowedAPIVersion(filter.GetMinAllowedAPIVersion());
    testFilter.SetMaxAllowedAPIVersion(filter.GetMaxAllowedAPIVersion());
    scanner.SetPluginScanFilterForFolder(testFilter);
    ZCScannedFile one{FM::ZCStPath((folder + "/Pre.bundle").c_str())};
    ASSERT_EQ(scanner.GetAvailableComponentsFromPrescanResource(one), eNoErr);
    ASSERT_EQ(one.GetNumComponents(), 2u);
    // jrTL stands first in Pre's "jrTL,abcd", so the components carry that code and not the
    // filter's 'test'.
    for (const TolvaComponentInfo& info : one.m_Components)
        EXPECT_EQ(info.componentAffiliation, kTolvaAffiliation);
    EXPECT_EQ(one.m_Info.shortName, "Alpha");
    // The record keeps the path of the file scanned, whatever the document says.
    EXPECT_EQ(std::string(one.m_Info.pluginFilePath.GetNativePathString().c_str()), folder + "/Pre.bundle");
}

// Checks that a scan refuses an unusable folder before it looks at the filter, and then that
// missing filter fields are named in a fixed order. The same growing filter goes to both scanners,
// because they differ in the first check.
TEST_F(FolderScanner, FolderChecksComeFirstAndInOrder)
{
    ZSC::ZCTolvaPluginFolderScanner maker("maker");
    ZSC::ZCZPAPIFolderScanner api("api");
    ZCPluginDiskScannerResults results;
    maker.SetPluginFolderPath(FM::ZCStPath((tolva_test::MakeTempDir("f") + "/missing").c_str()));
    // No filter has been set yet, so if the filter were checked first this would be eGenericErr;
    // eFMIsNotAFolder shows that the folder comes first.
    EXPECT_EQ(maker.ScanFolderForComponents(results), eFMIsNotAFolder);

    const std::string folder = tolva_test::MakeTempDir("f");
    maker.SetPluginFolderPath(FM::ZCStPath(folder.c_str()));
    api.SetPluginFolderPath(FM::ZCStPath(folder.c_str()));
    // Each step fills one more field; the message names the first empty one.
    const ZSC::ZCScanFilter full = MakerFilter();
    // Row i holds the messages expected when i fields are filled, and null means that the scan
    // succeeds. Just the maker asks for component types: with an empty filter it complains about
    // those, while the API scanner complains about affiliations in rows 0 and 1 alike.
    struct Step {
        const char* makerMessage;
        const char* apiMessage;
    } steps[] = {{"ComponentType vector is empty", "Affiliation vector is empty"},
                 {"Affiliation vector is empty", "Affiliation vector is empty"},
                 {"MinAllowedInternalVersion is empty", "MinAllowedInternalVersion is empty"},
                 {"MaxAllowedInternalVersion is empty", "MaxAllowedInternalVersion is empty"},
                 {"MinAllowedAPIVersion is empty", "MinAllowedAPIVersion is empty"},
                 {"MaxAllowedAPIVersion is empty", "MaxAllowedAPIVersion is empty"},
                 {nullptr, nullptr}};
    ZSC::ZCScanFilter filter;
    // At level 0 no trace text mixes with the messages, which are written all the same. The call
    // stands before the capture because a change of level prints a line itself.
    SetTraceScanLevel(0);
    for (unsigned i = 0; i < sizeof steps / sizeof steps[0]; ++i) {
        for (auto [scanner, message] :
             {std::pair<ZSC::ZCPluginFolderScanner*, const char*>(&maker, steps[i].makerMessage),
              {&api, steps[i].apiMessage}}) {
            scanner->SetPluginScanFilterForFolder(filter);
            testing::internal::CaptureStdout();
            const int err = scanner->ScanFolderForComponents(results);
            const std::string out = testing::internal::GetCapturedStdout();
            EXPECT_EQ(err, message ? eGenericErr : eNoErr) << i;
            // The text must match as a whole: one message and a line break, so the scan stops at
            // the first empty field instead of listing them all.
            EXPECT_EQ(out, message ? std::string(message) + "\n" : std::string()) << i;
        }
        // Fills the field that this round's message named for the maker, in the same order as the
        // rows. Round 6 has nothing left to fill, and its scan is the one that succeeds.
        switch (i) {
        case 0:
            filter.AddComponentType(ZCFourCC("efct"));
            break;
        case 1:
            filter.AddAffiliation(kTolvaAffiliation);
            break;
        case 2:
            filter.SetMinAllowedInternalVersion(full.GetMinAllowedInternalVersion());
            break;
        case 3:
            filter.SetMaxAllowedInternalVersion(full.GetMaxAllowedInternalVersion());
            break;
        case 4:
            filter.SetMinAllowedAPIVersion(full.GetMinAllowedAPIVersion());
            break;
        case 5:
            filter.SetMaxAllowedAPIVersion(full.GetMaxAllowedAPIVersion());
            break;
        }
    }
    EXPECT_TRUE(results.GetFiles().empty());
}

// A bundle named by the folder's view stays in the results with a reason instead of vanishing, so
// the file count is 2 while the component count, which leaves rejected files out, is 1.
TEST_F(FolderScanner, ScanViewInTheFolderDropsWhatItExcludes)
{
    const std::string folder = tolva_test::MakeScannerBundles(R"({
      "Kept": {"affiliations": "jrTL", "plugin": {"components": [["K", "efct", "aaaa", false, true]]}},
      "Dropped": {"affiliations": "jrTL", "plugin": {"components": [["D", "efct", "bbbb", false, true]]}}
    })");
    tolva_test::WriteYAMLWithPython(folder + "/ScanView.txt", R"([{"exclude": ["Dropped"]}])", "block");
    ZSC::ZCTolvaPluginFolderScanner scanner("maker");
    scanner.SetPluginFolderPath(FM::ZCStPath(folder.c_str()));
    scanner.SetPluginScanFilterForFolder(MakerFilter());
    ZCPluginDiskScannerResults results;
    ASSERT_EQ(scanner.ScanFolderForComponents(results), eNoErr);
    const auto files = ByLeaf(results);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files.at("Kept.bundle")->m_Reasons.Value(), 0u);
    EXPECT_TRUE(files.at("Dropped.bundle")->m_Reasons.Test(ZSC::eScanViewExcludeFilter));
    EXPECT_EQ(results.GetNumComponents(), 1u);
    ASSERT_EQ(scanner.GetScanViewSpecForFolder().GetExclude().size(), 1u);

    // A view that is no YAML ends the folder with nothing added.
    {
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before the next scan reads it. Opening it also cuts off the former text.
        std::ofstream(folder + "/ScanView.txt") << "exclude: [unclosed\n";
    }
    ZCPluginDiskScannerResults none;
    EXPECT_EQ(scanner.ScanFolderForComponents(none), ZSC::eScanViewNotParsed);
    EXPECT_TRUE(none.GetFiles().empty());
    // The exclude list of the first scan must be gone too, otherwise a failed parse would leave
    // the old rules in place.
    EXPECT_TRUE(scanner.GetScanViewSpecForFolder().GetExclude().empty());
}

// Takes the expected bundles from an independent walk in Python and compares them with the scan
// for three depths. Top is at level 0, One at 1, Two at 2 and Three at 3, so depth 1 must find Top
// and One, and Three stays out of reach throughout.
TEST_F(FolderScanner, NestedBundlesAreFoundDownToTheSearchDepth)
{
    const std::string folder = tolva_test::MakeScannerBundles(R"({
      "Top": {}, "a/One": {}, "a/b/Two": {}, "a/b/c/Three": {}
    })");
    // Python's walk of the same tree: bundles by the number of folders above them.
    const tolva_test::ProcessResult walk =
        tolva_test::RunPython("import os,sys\nroot=sys.argv[1]\n"
                              "for d,subs,_ in os.walk(root):\n"
                              "    for s in sorted(subs):\n"
                              "        if s.endswith('.bundle'):\n"
                              "            print(os.path.relpath(d,root).count(os.sep)+(0 if d==root else 1), s)\n"
                              "    subs[:]=[s for s in subs if not s.endswith('.bundle')]\n",
                              {folder});
    // A line of output is the level and the name. For a/b the relative path has one separator,
    // plus one because it is not the root, which gives level 2 for Two. The script drops bundle
    // names from the list of subfolders, so the walk does not go inside a bundle.
    ASSERT_EQ(walk.status, 0) << walk.out;
    std::map<std::string, unsigned> levels;
    std::istringstream lines(walk.out);
    unsigned level;
    std::string leaf;
    while (lines >> level >> leaf)
        levels[leaf] = level;
    ASSERT_EQ(levels.size(), 4u);
    ZSC::ZCTolvaPluginFolderScanner scanner("maker");
    scanner.SetPluginFolderPath(FM::ZCStPath(folder.c_str()));
    for (unsigned depth = 0; depth <= 2; ++depth) {
        ZSC::ZCScanFilter filter = MakerFilter();
        filter.SetFolderSearchDepth(depth);
        scanner.SetPluginScanFilterForFolder(filter);
        ZCPluginDiskScannerResults results;
        ASSERT_EQ(scanner.ScanFolderForComponents(results), eNoErr);
        std::set<std::string> expected, found;
        for (const auto& [name, at] : levels)
            if (at <= depth)
                expected.insert(name);
        for (const ZCScannedFile& file : results.GetFiles()) {
            found.insert(file.m_Info.pluginFilePath.GetLeaf().c_str());
            EXPECT_TRUE(file.m_Reasons.Test(ZSC::eScanNotAPlugin));
        }
        EXPECT_EQ(found, expected) << depth;
    }
}

// This road lists plug-in files without their components and, unlike the component scan, leaves
// rejected files out of the results. NoInfo is therefore absent instead of being kept with a
// reason.
TEST_F(FolderScanner, PluginFilesRoadKeepsOnlyFilesTheScannerTakes)
{
    const std::string folder = tolva_test::MakeScannerBundles(R"({
      "Good": {"affiliations": "jrTL", "plugin": {"components": [["G", "efct", "aaaa", false, true]]}},
      "NoInfo": {"plugin": {"info": null}}
    })");
    // A scanner that keeps the base's answer for plug-in files.
    class BaseAnswer : public ZSC::ZCTolvaPluginFolderScanner {
    public:
        BaseAnswer() : ZCTolvaPluginFolderScanner("base") {}
        int MyKindOfPluginFile(TolvaComponentInfo& info, TBitVector<unsigned>& reasons) override
        {
            // The qualified name calls the base version directly, past
            // ZCTolvaPluginFolderScanner's own. The empty result for this scanner further down
            // shows that the base turns plug-in files down.
            return ZCPluginFolderScanner::MyKindOfPluginFile(info, reasons);
        }
    };
    ZSC::ZCTolvaPluginFolderScanner maker("maker");
    BaseAnswer base;
    for (ZSC::ZCPluginFolderScanner* scanner :
         {static_cast<ZSC::ZCPluginFolderScanner*>(&maker), static_cast<ZSC::ZCPluginFolderScanner*>(&base)}) {
        scanner->SetPluginFolderPath(FM::ZCStPath(folder.c_str()));
        scanner->SetPluginScanFilterForFolder(MakerFilter());
    }
    ZCPluginDiskScannerResults makerFiles, baseFiles;
    ASSERT_EQ(maker.ScanFolderForPluginFiles(makerFiles), eNoErr);
    ASSERT_EQ(base.ScanFolderForPluginFiles(baseFiles), eNoErr);
    ASSERT_EQ(makerFiles.GetFiles().size(), 1u);
    EXPECT_EQ(makerFiles.GetFiles()[0].m_Info.pluginFilePath.GetLeaf(), "Good.bundle");
    EXPECT_EQ(makerFiles.GetFiles()[0].GetNumComponents(), 0u);
    EXPECT_EQ(makerFiles.GetFiles()[0].m_Info.pluginInternalVersion, ZCVersion("2.0.0.0"));
    EXPECT_TRUE(baseFiles.GetFiles().empty());

    // One plug-in on its own; a path that is no container keeps its record.
    ZCPluginDiskScannerResults one;
    // Both calls add to the same results object, so it holds two records afterwards. None.bundle
    // does not exist, yet the call answers eNoErr and the failure shows as a reason in the record.
    EXPECT_EQ(maker.ScanOnePluginForComponents(one, FM::ZCStPath((folder + "/Good.bundle").c_str())), eNoErr);
    EXPECT_EQ(maker.ScanOnePluginForComponents(one, FM::ZCStPath((folder + "/None.bundle").c_str())), eNoErr);
    ASSERT_EQ(one.GetFiles().size(), 2u);
    EXPECT_EQ(Names(one.GetFiles()[0]), "G");
    EXPECT_EQ(one.GetFiles()[1].m_Reasons.Value(), 1u << ZSC::eScanNotABundle);
}

// An accepted bundle yields one component although the descriptions name none. The platform pair
// shows a rule: OwnNoLinux and OtherNoLinux both set no_linux64, but just the one with the vendor
// "Other Vendor" is rejected for it.
TEST_F(FolderScanner, PluginAPIBundlesGiveOneComponentEach)
{
    const std::string folder = tolva_test::MakeScannerBundles(R"({
      "ByXinf": {"affiliation_codes": ["jrTL"], "plugin": {"info": "Xinf/1001", "vendor": "Other Vendor"}},
      "ByInfo": {"affiliation_codes": ["jrTL"], "plugin": {"info": "InfoXML/1001", "vendor": "Other Vendor"}},
      "NamedInfo": {"affiliation_codes": ["jrTL"], "plugin": {"info": "Xinf/InfoXML"}},
      "Stranger": {"affiliation_codes": ["XXXX"], "plugin": {"info": "Xinf/1001"}},
      "OldAPI": {"affiliation_codes": ["jrTL"], "plugin": {"info": "Xinf/1001", "api": "0.5"}},
      "OwnNoLinux": {"affiliation_codes": ["jrTL"], "plugin": {"info": "Xinf/1001", "no_linux64": true}},
      "OtherNoLinux": {"affiliation_codes": ["jrTL"],
          "plugin": {"info": "Xinf/1001", "vendor": "Other Vendor", "api": "0.5", "no_linux64": true}}
    })");
    // Reasons and components are separate expectations, as OtherNoLinux is rejected and still
    // keeps its component. Its "api" of 0.5 would set bit 7, as it does for OldAPI, if that check
    // ran.
    struct Case {
        const char* leaf;
        unsigned reasons;
        unsigned components;
    } cases[] = {{"ByXinf.bundle", 0, 1},
                 {"ByInfo.bundle", 0, 1},
                 {"NamedInfo.bundle", 1u << 15, 0},
                 {"Stranger.bundle", 1u << 5, 0},
                 {"OldAPI.bundle", 1u << 7, 0},
                 {"OwnNoLinux.bundle", 0, 1},
                 // Listed, rejected by the platform alone: the API version is not looked at.
                 {"OtherNoLinux.bundle", 1u << 12, 1}};
    ZSC::ZCZPAPIFolderScanner scanner("api");
    EXPECT_EQ(scanner.GetScanViewFileTag(), "ZPAPI");
    EXPECT_EQ(scanner.GetPluginShellType(), eZPAPIShell);
    EXPECT_EQ(scanner.GetPluginScannerInfo(), "ZPAPIScannerInfo");
    EXPECT_FALSE(scanner.SupportsFendorScan());
    scanner.SetPluginFolderPath(FM::ZCStPath(folder.c_str()));
    ZSC::ZCScanFilter filter = MakerFilter();
    filter.SetLinuxProcessCode64Required(true);
    scanner.SetPluginScanFilterForFolder(filter);
    ZCPluginDiskScannerResults results;
    ASSERT_EQ(scanner.ScanFolderForComponents(results), eNoErr);
    const auto files = ByLeaf(results);
    ASSERT_EQ(files.size(), sizeof cases / sizeof cases[0]);
    for (const Case& c : cases) {
        const ZCScannedFile& file = *files.at(c.leaf);
        EXPECT_EQ(file.m_Reasons.Value(), c.reasons) << c.leaf;
        ASSERT_EQ(file.GetNumComponents(), c.components) << c.leaf;
        if (c.components) {
            const TolvaComponentInfo& info = file.m_Components.GetTolvaComponentInfo(0);
            // Type and subtype are fixed codes. MakerFilter admits the type efct with aaaa, bbbb
            // and cccc, so those lists cannot have been applied to this component.
            EXPECT_EQ(info.componentType, ZCFourCC("ZPPI"));
            EXPECT_EQ(info.componentSubType, ZCFourCC("ZPPI"));
            EXPECT_EQ(info.PluginType, eZPAPIShell);
            EXPECT_EQ(info.shortName, file.m_Info.pluginFilePath.GetBase()) << c.leaf;
            EXPECT_EQ(info.componentAffiliation, kTolvaAffiliation) << c.leaf;
        }
    }
    // Only accepted files count as used.
    EXPECT_EQ(results.GetNumComponents(), 3u);

    // No prescan road: with prescan not ignored nothing is listed.
    scanner.SetIgnorePrescanResource(false);
    ZCScannedFile file{FM::ZCStPath((folder + "/ByXinf.bundle").c_str())};
    // This scanner answers the single-file call with eNotImplemented, but the folder scan below
    // still succeeds: it records all seven files and lists no component.
    EXPECT_EQ(scanner.GetAvailableComponentsFromPrescanResource(file), eNotImplemented);
    ZCPluginDiskScannerResults prescan;
    ASSERT_EQ(scanner.ScanFolderForComponents(prescan), eNoErr);
    EXPECT_EQ(prescan.GetFiles().size(), files.size());
    EXPECT_EQ(prescan.GetNumComponents(), 0u);
}

// Calls the file road for one bundle at a time, which makes the code for a single bundle visible.
// Code and reasons have to be read together: OtherSub and Undescribed both answer
// eScanNoComponentPassed, but Undescribed has no reason bit.
TEST_F(FolderScanner, FileRoadAnswersEachBundlesCodeWithItsReasons)
{
    const std::string folder = tolva_test::MakeScannerBundles(kMakerFolder);
    ZSC::ZCTolvaPluginFolderScanner scanner("maker");
    scanner.SetPluginFolderPath(FM::ZCStPath(folder.c_str()));
    scanner.SetPluginScanFilterForFolder(MakerFilter());
    // Structurally sound bundles whose components all fail answer -8020
    // with the reasons the components shared.
    struct Case {
        const char* leaf;
        int code;
        unsigned reasons;
    } cases[] = {{"Good", eNoErr, 0},
                 {"OtherType", ZSC::eScanNoComponentPassed, 1u << ZSC::eScanNoCompatibleHardware},
                 {"OtherSub", ZSC::eScanNoComponentPassed, 1u << ZSC::eScanNoCompatibleSubComponent},
                 {"Undescribed", ZSC::eScanNoComponentPassed, 0},
                 {"NoInfo", -8001, 1u << ZSC::eScanNotAPlugin},
                 {"TooNew", ZSC::eScanIncompatibleVersion, 1u << ZSC::eScanIncompatibleInternalVersion}};
    for (const Case& c : cases) {
        ZCScannedFile file{FM::ZCStPath((folder + "/" + c.leaf + ".bundle").c_str())};
        EXPECT_EQ(scanner.GetAvailableComponentsFromFilePath(file), c.code) << c.leaf;
        EXPECT_EQ(file.m_Reasons.Value(), c.reasons) << c.leaf;
        EXPECT_EQ(file.GetNumComponents(), c.code == eNoErr ? 2u : 0u) << c.leaf;
    }
}

// Runs the same two scans, one of a missing folder and one of a good folder, at levels 0 to 3 and
// checks that each known line is absent below its level and present from there on.
TEST_F(FolderScanner, TraceLinesAppearFromTheirLevelOn)
{
    const std::string folder = tolva_test::MakeScannerBundles(R"({
      "Good": {"affiliations": "jrTL", "plugin": {"components": [["G", "efct", "aaaa", false, true]]}},
      "NoInfo": {"affiliations": "jrTL", "plugin": {"info": null}}
    })");
    const std::string missing = folder + "/missing";
    // The texts are compared as whole lines and must match the output letter by letter, spelling
    // and double spaces included. The level is the lowest one at which the line appears.
    struct Line {
        std::string text;
        unsigned level;
    } lines[] = {
        {"Plugins folder IS NOT A FODLER!: " + missing, 1},
        {std::string("Caught an error: ") + ZTErrName(eFMIsNotAFolder) + " in folder " + missing, 2},
        {"#Plugins folder: " + folder, 1},
        {"Found 2 candidates for scan in " + folder, 1},
        {"Scanning Good.bundle", 1},
        {"MyKindOfPlugin OK Good.bundle", 2},
        {"retVal = 0; Good.bundle", 1},
        {"efct/aaaa, Good.bundle was accepted  by m_PluginScanFilter.IsAllowed", 1},
        {"efct/aaaa, Good.bundle was accepted  by MyKindOfComponentSelf", 1},
        {"Good.bundle, 1 components registered", 1},
        {"No InfoXML resource NoInfo.bundle", 2},
        {"retVal = -8001; NoInfo.bundle", 1},
    };
    ZSC::ZCTolvaPluginFolderScanner scanner("maker");
    scanner.SetPluginScanFilterForFolder(MakerFilter());
    for (unsigned level = 0; level <= 3; ++level) {
        SetTraceScanLevel(level);
        ZCPluginDiskScannerResults results;
        testing::internal::CaptureStdout();
        scanner.SetPluginFolderPath(FM::ZCStPath(missing.c_str()));
        const int missingCode = scanner.ScanFolderForComponents(results);
        scanner.SetPluginFolderPath(FM::ZCStPath(folder.c_str()));
        const int folderCode = scanner.ScanFolderForComponents(results);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(missingCode, eFMIsNotAFolder);
        EXPECT_EQ(folderCode, eNoErr);
        std::set<std::string> written;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);)
            written.insert(line);
        for (const Line& line : lines)
            EXPECT_EQ(written.count(line.text), level >= line.level ? 1u : 0u) << level << ": " << line.text;
        if (level == 0) {
            EXPECT_EQ(out, "");
        }
    }
    // The level outlives this test, and this fixture has no clean-up of its own that would reset
    // it.
    SetTraceScanLevel(0);
}
