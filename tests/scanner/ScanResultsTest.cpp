/*
 * Checks the collection of scan results on entries made by hand, so no folder is scanned. Reject
 * reasons travel as a bit set in each file, where bit n stands for reason code n and an empty set
 * means that the file is used; counts, lists, version and filter follow from it. The last two
 * tests share the report folder that ReportPath works out and clear it first: one reads the
 * written report with xmllint and Python, the other blocks the folder.
 */
#include "scanner/ZCPluginDiskScannerResults.h"

#include "files/FMSystemFolders.h"
#include "foundation/UtilsDLL.h"
#include "xml/CXMLElement.h"

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace TOLVA_NAMESPACE;
using ZSC::ZCPluginDiskScannerResults;
using ZSC::ZCScannedFile;

namespace {

// The reasons are a mask, not a code: code 13 is passed as 1u << 13. All components get the same
// version, and an empty list gives a file without components.
ZCScannedFile File(const char* path, unsigned reasons, std::vector<const char*> components,
                   const char* version = "1.2.3.4")
{
    ZCScannedFile file{FM::ZCStPath(path)};
    file.m_Reasons = TBitVector<unsigned>(reasons);
    for (const char* name : components) {
        TolvaComponentInfo info;
        info.shortName = name;
        info.pluginExternalVersion = ZCVersion(version);
        file.m_Components.Add(info);
    }
    return file;
}

std::string Names(const ZCTolvaComponentInfoList& list)
{
    std::string out;
    for (const TolvaComponentInfo& info : list)
        out += std::string(out.empty() ? "" : ",") + info.shortName.c_str();
    return out;
}

// Must name the same place as ReportScanResultsToLogs, which does not return its path. The folder
// is named after the running program, here the test itself.
std::string ReportPath()
{
    FM::ZCStPath app;
    Utils::GetPathToCurrentApplication(app);
    FM::ZCStPath desktop(eUserDomain, eDesktopFolder);
    return std::string(desktop.GetNativePathString().c_str()) + "/Logs/" + app.GetBase().c_str() +
           "/LastScanResults.xml";
}

} // namespace

TEST(ScanResults, ReasonTexts)
{
    // The codes test the edges of the gaps: 7 is known and 8 is not, and the same goes for 15 and
    // 16 and for 20 and 21.
    struct Case {
        unsigned code;
        const char* text;
    } cases[] = {{0, "Not rejected"},
                 {1, "Unknown"},
                 {2, "Not a bundle"},
                 {3, "Not a plugin"},
                 {4, "Corrupt plugin"},
                 {5, "Not affiliated"},
                 {6, "No version found"},
                 {7, "Incompatible internal version"},
                 {8, "Unknown"},
                 {12, "Incompatible platform"},
                 {13, "No compatible hardware"},
                 {14, "No compatible Sub-Component"},
                 {15, "Not a ZPAPI"},
                 {16, "Unknown"},
                 {18, "ScanView include filter"},
                 {19, "ScanView exclude filter"},
                 {20, "ScanView exclude_guid filter"},
                 {21, "Unknown"},
                 {0xFFFFFFFFu, "Unknown"}};
    for (const Case& c : cases) {
        // The old text shows that a single reason replaces what is there, whereas the sets below
        // add to it.
        ZCFixedString<63> text("old");
        ZSC::ScanRejectReasonText(c.code, text);
        EXPECT_EQ(text, c.text) << c.code;
    }
    // Texts come in the order of rising bits: bits 3 and 5 give [Not a plugin] [Not affiliated].
    // An empty set adds nothing, not even "Not rejected". Bit 21 still gives [Unknown], while bits
    // 22 and 31 add nothing. A space goes before the first text only if something already stands
    // there.
    struct Set {
        unsigned bits;
        const char* before;
        const char* after;
    } sets[] = {
        {(1u << 3) | (1u << 5), "", "[Not a plugin] [Not affiliated]"},
        {(1u << 13) | (1u << 14), "", "[No compatible hardware] [No compatible Sub-Component]"},
        {0, "kept", "kept"},
        {1u << 21, "", "[Unknown]"},
        {(1u << 22) | (1u << 31), "", ""},
        {1u << 18, "x", "x [ScanView include filter]"},
    };
    for (const Set& s : sets) {
        ZCFixedString<511> out(s.before);
        ZSC::ScanRejectReasonsToText(TBitVector<unsigned>(s.bits), out);
        EXPECT_EQ(out, s.after) << s.bits;
    }
}

TEST(ScanResults, CountsListsAndFilters)
{
    ZCPluginDiskScannerResults results;
    results.GetFiles().push_back(File("/p/A.bundle", 0, {"A1", "A2"}, "12.3.0.0"));
    results.GetFiles().push_back(File("/p/B.bundle", 1u << 13, {"B1"}));
    results.GetFiles().push_back(File("/p/C.bundle", 0, {}));
    results.GetFiles().push_back(File("/p/D.bundle", 1u << 18, {}));
    results.GetFiles().push_back(File("/p/E.bundle", 0, {"E1"}));
    // A and E bring 2 + 1 components; B1 is not counted, as B has a reason set. C counts as used
    // although it has no components, so A, C and E make 3 used files.
    EXPECT_EQ(results.GetNumComponents(), 3u);
    EXPECT_EQ(results.GetNumRejectedFiles(), 2u);
    EXPECT_EQ(results.GetNumUsedFiles(), 3u);
    ZCTolvaComponentInfoList list;
    // An entry already in the list shows that components are appended in file order and replace
    // nothing.
    list.Add(TolvaComponentInfo());
    list.GetTolvaComponentInfo(0).shortName = "Before";
    EXPECT_EQ(results.GetComponentInfoList(list), 0);
    EXPECT_EQ(Names(list), "Before,A1,A2,E1");
    EXPECT_EQ(results.GetPluginsVersion(2), "12.3");
    EXPECT_EQ(results.GetPluginsVersion(4), "12.3");
    EXPECT_EQ(results.GetPluginsVersion(1), "12");

    ZCPluginDiskScannerResults copy(results);
    EXPECT_EQ(copy.FilterOut(TBitVector<unsigned>(0)), 0);
    EXPECT_EQ(copy.GetFiles().size(), 5u);
    // One shared bit is enough: D has bit 18 and goes, though no file has bit 2. B with bit 13
    // stays, and the rest keep their order, so E moves from index 4 to 3.
    EXPECT_EQ(copy.FilterOut(TBitVector<unsigned>((1u << 18) | (1u << 2))), 0);
    ASSERT_EQ(copy.GetFiles().size(), 4u);
    EXPECT_EQ(copy.GetFiles()[3].m_Info.pluginFilePath.GetLeaf(), "E.bundle");
    EXPECT_EQ(copy.GetFiles()[1].m_Info.pluginFilePath.GetLeaf(), "B.bundle");

    ZCPluginDiskScannerResults rejected;
    rejected.GetFiles().push_back(File("/p/R.bundle", 1u << 5, {"R1"}));
    ZCTolvaComponentInfoList none;
    rejected.GetComponentInfoList(none);
    EXPECT_TRUE(none.Empty());
    EXPECT_EQ(rejected.GetPluginsVersion(4), "ERR");
    // The results have reasons of their own besides those of the files, and Clear must empty both.
    rejected.GetReasons() = TBitVector<unsigned>(7);
    rejected.Clear();
    EXPECT_TRUE(rejected.GetFiles().empty());
    EXPECT_EQ(rejected.GetReasons().Value(), 0u);

    ZCScannedFile file = File("/p/A.bundle", 1u << 4, {"A1"});
    file.m_Info.shortName = "named";
    // Clear also drops the path the file was built with, which leaves a default descriptor.
    file.Clear();
    EXPECT_EQ(file.m_Info, TolvaComponentInfo());
    EXPECT_EQ(file.m_Reasons.Value(), 0u);
    EXPECT_EQ(file.GetNumComponents(), 0u);
}

TEST(ScanResults, ReportOnTheDesktopReadByPythonAndXmllint)
{
    ZCPluginDiskScannerResults results;
    results.GetFiles().push_back(File("/p/A.bundle", 0, {"A1", "A2"}));
    results.GetFiles().push_back(File("/p/B <&>.bundle", (1u << 3) | (1u << 5), {}));
    results.GetFiles().push_back(File("/p/C.bundle", 1u << 19, {}));
    const std::string report = ReportPath();
    // Without this, a report left by an earlier run could pass for a new one.
    std::filesystem::remove_all(std::filesystem::path(report).parent_path());
    ASSERT_EQ(results.ReportScanResultsToLogs(), 0);
    ASSERT_TRUE(std::filesystem::is_regular_file(report)) << report;
    const auto perms = std::filesystem::status(report).permissions();
    EXPECT_EQ(perms & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read | std::filesystem::perms::others_read);
    EXPECT_EQ(tolva_test::RunProgram({"xmllint", "--noout", report}).status, 0);
    // The time in When changes from run to run, so only its length is checked. Rejects holds B and
    // C but not A, which has no reason set. The markup characters in B's path come back unchanged,
    // so they were escaped in the file.
    const auto py = tolva_test::RunPython(R"(
import sys, xml.etree.ElementTree as ET
r = ET.parse(sys.argv[1]).getroot()
print(r.tag, [c.tag for c in r], len(r.find('When').text) > 0)
print([c.find('shortName').text for c in r.find('LastScanResults')])
for j in r.find('Rejects'):
    print(j.find('Path').text, '|', j.find('Why').text)
)",
                                          {report});
    EXPECT_EQ(py.out, "LastScanResults ['When', 'LastScanResults', 'Rejects'] True\n"
                      "['A1', 'A2']\n"
                      "/p/B <&>.bundle | [Not a plugin] [Not affiliated]\n"
                      "/p/C.bundle | [ScanView exclude filter]\n");
}

TEST(ScanResults, AReportThatCannotBeWrittenLeavesNothing)
{
    const std::string report = ReportPath();
    const std::filesystem::path folder = std::filesystem::path(report).parent_path();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder.parent_path());
    // A plain file under the folder's name makes creating the folder fail for every user, even
    // root, whom missing permissions would not stop.
    tolva_test::WriteFile(folder.string(), "a file where the folder goes");
    ZCPluginDiskScannerResults results;
    EXPECT_NE(results.ReportScanResultsToLogs(), 0);
    EXPECT_EQ(tolva_test::ReadFile(folder.string()), "a file where the folder goes");
    // Frees the name for later runs, which need a folder here.
    std::filesystem::remove(folder);
}
