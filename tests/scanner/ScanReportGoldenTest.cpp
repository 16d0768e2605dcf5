// Scans of a fixed set of folders, by both scanners and both roads, give the
// report recorded in ScanReport.txt: per file its code, reasons, descriptor,
// components and affiliations, and the trace of level 2. The cases cover every
// reject reason and the links, redirections, archives and odd files a bundle
// may hold. TOLVA_WRITE_SCAN_REPORT=<file> writes the report anew.
#include "scanner/ZCTolvaPluginFolderScanner.h"
#include "scanner/ZCZPAPIFolderScanner.h"

#include "component/TolvaComponentInfo.h"
#include "files/RMResourceManager.h"
#include "foundation/ZTErrName.h"
#include "scanner/ScanTrace.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"

#include "ScannerFixtures.h"
#include "support/PlatformScope.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace TOLVA_NAMESPACE;
namespace fs = std::filesystem;

namespace {

// "Case/Bundle": one folder per case, so that every scan lists one order.
const char* const kCases = R"({
  "Good/Good": {"affiliations": "jrTL", "plugin": {"components": [
      ["Zeta", "efct", "bbbb", false, true], ["Alpha", "efct", "aaaa", true, true]]}},
  "NoInfo/NoInfo": {"affiliations": "jrTL", "plugin": {"info": null,
      "components": [["A", "efct", "aaaa", false, true]]}},
  "NoProcess/NoProcess": {"affiliations": "jrTL", "plugin": {"process": false,
      "components": [["A", "efct", "aaaa", false, true]]}},
  "Stranger/Stranger": {"affiliations": "XXXX", "plugin": {"components": [["A", "efct", "aaaa", false, true]]}},
  "NoVersion/NoVersion": {"affiliations": "jrTL", "plugin": {"internal": null,
      "components": [["A", "efct", "aaaa", false, true]]}},
  "TooNew/TooNew": {"affiliations": "jrTL", "plugin": {"internal": "9.0.0.0",
      "components": [["A", "efct", "aaaa", false, true]]}},
  "OtherType/OtherType": {"affiliations": "jrTL", "plugin": {"components": [["A", "othr", "aaaa", false, true]]}},
  "OtherSub/OtherSub": {"affiliations": "jrTL", "plugin": {"components": [["A", "efct", "zzzz", false, true]]}},
  "Undescribed/Undescribed": {"affiliations": "jrTL", "plugin": {"components": [["A", "efct", "aaaa", false, false]]}},
  "Nested/deeper/inner/Nested": {"affiliations": "jrTL", "plugin": {"components": [["Nest", "efct", "cccc", false, true]]}},
  "Prescan/Pre": {"affiliations": "jrTL,abcd", "plugin": {
      "components": [["Zeta", "efct", "bbbb", false, true], ["Alpha", "efct", "aaaa", false, true]],
      "prescan": [["Alpha", "efct", "aaaa", "/build/host/Pre.bundle"], ["Zeta", "efct", "bbbb"]]}},
  "PrescanStranger/Stranger": {"affiliations": "XXXX", "plugin": {"components": [["A", "efct", "aaaa", false, true]],
      "prescan": [["A", "efct", "aaaa"]]}},
  "LinkInside/Linked": {"affiliations": "jrTL", "plugin": {"components": [["L", "efct", "aaaa", true, true]]}},
  "LinkOutside/Linked": {"affiliations": "jrTL", "plugin": {"components": [["L", "efct", "aaaa", false, true]]}},
  "LinkDangling/Linked": {"affiliations": "jrTL", "plugin": {"components": [["L", "efct", "aaaa", false, true]]}},
  "TypeLinkInside/Linked": {"affiliations": "jrTL", "plugin": {"components": [["L", "efct", "aaaa", true, true]]}},
  "TypeLinkOutside/Linked": {"affiliations": "jrTL", "plugin": {"components": [["L", "efct", "aaaa", false, true]]}},
  "ContentsLinkInside/Linked": {"affiliations": "jrTL", "plugin": {"components": [["L", "efct", "aaaa", false, true]]}},
  "ContentsLinkOutside/Linked": {"affiliations": "jrTL", "plugin": {"components": [["L", "efct", "aaaa", false, true]]}},
  "ResourcesLinkInside/Linked": {"affiliations": "jrTL", "plugin": {"components": [["L", "efct", "aaaa", false, true]]}},
  "BundleLink/Real": {"affiliations": "jrTL", "plugin": {"components": [["R", "efct", "aaaa", false, true]]}},
  "Redirected/Redirected": {"affiliations": "jrTL", "plugin": {"components": [["D", "efct", "aaaa", false, true]]}},
  "RedirectedOut/Redirected": {"affiliations": "jrTL", "plugin": {"components": [["D", "efct", "aaaa", false, true]]}},
  "Archived/Archived": {"affiliations": "jrTL", "plugin": {"components": [["Z", "efct", "aaaa", false, true]]}},
  "FifoInfo/Odd": {"affiliations": "jrTL", "plugin": {"components": [["O", "efct", "aaaa", false, true]]}},
  "FolderInfo/Odd": {"affiliations": "jrTL", "plugin": {"components": [["O", "efct", "aaaa", false, true]]}},
  "ApiByXinf/ByXinf": {"affiliation_codes": ["jrTL"], "plugin": {"info": "Xinf/1001", "vendor": "Other Vendor"}},
  "ApiByInfo/ByInfo": {"affiliation_codes": ["jrTL"], "plugin": {"info": "InfoXML/1001", "vendor": "Other Vendor"}},
  "ApiStranger/Stranger": {"affiliation_codes": ["XXXX"], "plugin": {"info": "Xinf/1001"}},
  "ApiOld/OldAPI": {"affiliation_codes": ["jrTL"], "plugin": {"info": "Xinf/1001", "api": "0.5"}},
  "ApiOtherNoLinux/OtherNoLinux": {"affiliation_codes": ["jrTL"],
      "plugin": {"info": "Xinf/1001", "vendor": "Other Vendor", "api": "0.5", "no_linux64": true}},
  "ApiLinkedInfo/Linked": {"affiliation_codes": ["jrTL"], "plugin": {"info": "Xinf/1001", "vendor": "Other Vendor"}}
})";

// The changes to the written bundles that python's fixture cannot express.
void AddLinksAndOddFiles(const fs::path& root)
{
    // Paths follow the "Case/Bundle" names of kCases: res("LinkInside", "Linked") is
    // root/LinkInside/Linked.bundle/Contents/Resources.
    auto res = [&](const char* folder, const char* bundle) {
        return root / folder / (std::string(bundle) + ".bundle") / "Contents" / "Resources";
    };
    // rename creates no folders, so the parent of the target is made first. Files and whole
    // folders move alike. A missing source throws and ends the test.
    auto moveAway = [](const fs::path& from, const fs::path& to) {
        fs::create_directories(to.parent_path());
        fs::rename(from, to);
    };
    // Holds what the cases move out of their bundles; Report leaves this folder out when it lists
    // the cases. The cases share it, so each uses a name of its own (InfoXML.xml, ProcessXML,
    // Contents, Process.xml). With a name used twice, rename would replace the earlier file or
    // fail on the earlier folder.
    const fs::path outside = root / "Outside";
    fs::create_directories(outside);

    // A process description linked to a copy inside the bundle; one to a copy outside.
    fs::path r = res("LinkInside", "Linked");
    moveAway(r / "ProcessXML/1001.xml", r / "Shared/1001.xml");
    fs::create_symlink("../Shared/1001.xml", r / "ProcessXML/1001.xml");
    r = res("LinkOutside", "Linked");
    moveAway(r / "Xinf/InfoXML.xml", outside / "InfoXML.xml");
    // The old name must be free by now, since create_symlink does not replace an existing file.
    fs::create_symlink(outside / "InfoXML.xml", r / "Xinf/InfoXML.xml");
    r = res("LinkDangling", "Linked");
    fs::remove(r / "Xinf/InfoXML.xml");
    // The link itself exists, but its target does not, so listing the folder finds a name that
    // cannot be opened.
    fs::create_symlink("missing.xml", r / "Xinf/InfoXML.xml");

    // Type folders that are links, inside and out.
    r = res("TypeLinkInside", "Linked");
    fs::rename(r / "AlgXML", r / "AlgReal");
    fs::create_symlink("AlgReal", r / "AlgXML");
    r = res("TypeLinkOutside", "Linked");
    moveAway(r / "ProcessXML", outside / "ProcessXML");
    fs::create_symlink(outside / "ProcessXML", r / "ProcessXML");

    // "Contents" and "Resources" themselves links.
    fs::path b = root / "ContentsLinkInside" / "Linked.bundle";
    fs::rename(b / "Contents", b / "RealContents");
    fs::create_symlink("RealContents", b / "Contents");
    b = root / "ContentsLinkOutside" / "Linked.bundle";
    // Everything below Contents, resources included, is then reached only through the link.
    moveAway(b / "Contents", outside / "Contents");
    fs::create_symlink(outside / "Contents", b / "Contents");
    b = root / "ResourcesLinkInside" / "Linked.bundle";
    fs::rename(b / "Contents/Resources", b / "Contents/RealResources");
    fs::create_symlink("RealResources", b / "Contents/Resources");

    // A bundle that is itself a link is no candidate.
    fs::create_symlink(root / "BundleLink" / "Real.bundle", root / "BundleLink" / "Alias.bundle");

    // Redirections through the configuration, inside and out of the bundle.
    const char* config = "Extensions:\n  ProcessXML: .xml\n  AlgXML: .xml\n  Xinf: .xml\n  Prescan: .xml\n"
                         "Redirection:\n  ProcessXML/1001.xml: ../Shared/Process.xml\n";
    // The target of a redirection counts from the type folder: ../Shared/Process.xml seen from
    // ProcessXML is Resources/Shared/Process.xml. The file must leave its old name, or a scan
    // could find it there without following the redirection.
    r = res("Redirected", "Redirected");
    moveAway(r / "ProcessXML/1001.xml", r / "Shared/Process.xml");
    tolva_test::WriteFile((r / "resource_config.yaml").string(), config);
    r = res("RedirectedOut", "Redirected");
    moveAway(r / "ProcessXML/1001.xml", outside / "Process.xml");
    // The five steps up from ProcessXML lead to Resources, Contents, Redirected.bundle,
    // RedirectedOut and root, so the target is root/Outside/Process.xml. A case folder at another
    // depth would need another number of steps.
    tolva_test::WriteFile((r / "resource_config.yaml").string(),
                          "Extensions:\n  ProcessXML: .xml\n  AlgXML: .xml\n  Xinf: .xml\n"
                          "Redirection:\n  ProcessXML/1001.xml: ../../../../../Outside/Process.xml\n");

    // The process descriptions in an archive of their type in "Contents".
    r = res("Archived", "Archived");
    // The entries are stored in two ways: 1000.xml under a ProcessXML folder inside the archive,
    // 1001.xml at its top. The archive goes beside Resources, as the parent of r is Contents.
    const tolva_test::ProcessResult zipped =
        tolva_test::RunPython("import sys, zipfile\n"
                              "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                              "    z.write(sys.argv[2], 'ProcessXML/1000.xml')\n"
                              "    z.write(sys.argv[3], '1001.xml')\n",
                              {(r.parent_path() / "ProcessXML.zip").string(), (r / "ProcessXML/1000.xml").string(),
                               (r / "ProcessXML/1001.xml").string()});
    EXPECT_EQ(zipped.status, 0) << zipped.out;
    // Only after zipping, since Python reads the loose files. Without them the two descriptions
    // can come from the archive alone.
    fs::remove_all(r / "ProcessXML");

    // The information resource a FIFO or a folder.
    r = res("FifoInfo", "Odd");
    fs::remove(r / "Xinf/InfoXML.xml");
    // A plain open of a FIFO for reading waits for a writer, and none comes, so a scanner that
    // opened it like a file would hang here. mkfifo fails on an existing name, hence the removal
    // before it.
    EXPECT_EQ(::mkfifo((r / "Xinf/InfoXML.xml").c_str(), 0644), 0);
    r = res("FolderInfo", "Odd");
    fs::remove(r / "Xinf/InfoXML.xml");
    // The expected name is there, but it cannot be read as a file.
    fs::create_directories(r / "Xinf/InfoXML.xml");

    // A plug-in API bundle whose information resource links to a copy inside.
    r = res("ApiLinkedInfo", "Linked");
    moveAway(r / "Xinf/1001.xml", r / "Copies/Info.xml");
    fs::create_symlink("../Copies/Info.xml", r / "Xinf/1001.xml");
}

ZSC::ZCScanFilter Filter()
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
    // The Nested case has its bundle two folders below the scanned one, in deeper/inner, so a
    // smaller depth may leave it out.
    filter.SetFolderSearchDepth(4);
    filter.SetLinuxProcessCode64Required(true);
    return filter;
}

// The search goes on behind the inserted text, so a replacement that contains the searched text
// cannot loop: a replaced by aa in "ba" gives "baa". The searched text must not be empty, since an
// empty one is found at every position.
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The record is compared as text, so the order of the attributes and elements below is part of the
// recorded report. Adding or moving one means writing the report anew.
std::string FileRecord(const ZSC::ZCScannedFile& file)
{
    XML::CXMLElement record("File", "");
    record.AddAttrib("reasons", static_cast<int>(file.m_Reasons.Value()));
    ZCFixedString<511> why;
    // This appends to the text it is given, so each record starts with a new one.
    ZSC::ScanRejectReasonsToText(file.m_Reasons, why);
    record.AddAttrib("why", why.c_str());
    Write_TolvaComponentInfo_ToXML(file.m_Info, XML::AppendNewElement(record, "Descriptor"));
    file.m_Components.WriteToXML(XML::AppendNewElement(record, "Components"));
    // What the components' XML form leaves out.
    XML::CXMLElement* flags = XML::AppendNewElement(record, "ComponentFlags");
    // The GUID beside the flags ties each entry to its component.
    for (const TolvaComponentInfo& info : file.m_Components)
        XML::AppendNewElement(*flags, "Flags",
                              (std::to_string(info.componentFlags) + " " + info.componentGUID.c_str()).c_str());
    XML::CXMLElement* affiliations = XML::AppendNewElement(record, "Affiliations");
    for (const ZCFourCC& code : file.m_Affiliations)
        XML::AppendNewElement(*affiliations, "Code", code.Text().c_str());
    std::string text;
    XML::WriteXMLToString(text, &record, false, true, 0);
    return text;
}

// One road over one case folder: its code, its trace and every file's record.
std::string Scan(ZSC::ZCPluginFolderScanner& scanner, const fs::path& folder, bool ignorePrescan)
{
    // Report passes the same scanner twice, so path, filter and prescan choice are set on every
    // call.
    scanner.SetPluginFolderPath(FM::ZCStPath(folder.c_str()));
    scanner.SetPluginScanFilterForFolder(Filter());
    // True gives the file road of Report. False lets the scan use the Prescan resource of a bundle
    // that has one.
    scanner.SetIgnorePrescanResource(ignorePrescan);
    ZSC::ZCPluginDiskScannerResults results;
    // The trace goes to standard output, so level 2 and the capture are in force around the scan
    // alone. Only one capture can be open at a time, so nothing called in between may start
    // another.
    SetTraceScanLevel(2);
    testing::internal::CaptureStdout();
    // A failing code does not end the test: it goes into the report with its name and is compared
    // like the rest.
    const int code = scanner.ScanFolderForComponents(results);
    const std::string trace = testing::internal::GetCapturedStdout();
    SetTraceScanLevel(0);
    std::ostringstream out;
    out << "code " << code << " (" << ZTErrName(code) << "), " << results.GetFiles().size() << " files\n"
        << "-- trace\n"
        << trace << "-- records\n";
    // The files are not sorted here, so the order in which the scan lists them is compared too.
    for (const ZSC::ZCScannedFile& file : results.GetFiles())
        out << FileRecord(file);
    return out.str();
}

std::string Report(const fs::path& root)
{
    // A directory_iterator gives names in no fixed order. Sorting them lets two reports over the
    // same folders be compared line by line.
    std::vector<std::string> cases;
    for (const fs::directory_entry& entry : fs::directory_iterator(root))
        if (entry.path().filename() != "Outside")
            cases.push_back(entry.path().filename().string());
    std::sort(cases.begin(), cases.end());
    std::ostringstream out;
    for (const std::string& name : cases) {
        const fs::path folder = root / name;
        // New scanners for each case keep whatever a scanner holds from reaching the next one. The
        // two maker roads share an object, so the prescan road runs on a scanner that has already
        // been used.
        ZSC::ZCTolvaPluginFolderScanner maker("maker");
        ZSC::ZCZPAPIFolderScanner api("api");
        out << "==== " << name << " / maker, file road: " << Scan(maker, folder, true);
        out << "==== " << name << " / maker, prescan road: " << Scan(maker, folder, false);
        // The API scanner takes one road only, with prescans ignored, so each case gives three
        // sections.
        out << "==== " << name << " / plug-in API: " << Scan(api, folder, true);
    }
    // Traces and records hold paths below root. Writing root as $ROOT keeps the report independent
    // of where the bundles were made.
    return Replaced(out.str(), root.string(), "$ROOT");
}

std::string RecordedPath()
{
    return std::string(TOLVA_SOURCE_DIR) + "/tests/scanner/ScanReport.txt";
}

// Empty when both are alike, else the first line in which they differ.
std::string FirstDifference(const std::string& a, const std::string& b)
{
    if (a == b)
        return std::string();
    std::istringstream x(a), y(b);
    std::string p, q;
    int line = 1;
    // Stops at the first unequal line or when either text runs out. For the lines x, y against x,
    // z the first pair matches, line becomes 2, and the message shows y and z. If one text is only
    // the start of the other, the number is one past the last shared line.
    while (std::getline(x, p) && std::getline(y, q) && p == q)
        ++line;
    // The text is never empty, even if the reports differ only in a last line end. The callers
    // compare with "" and rely on that.
    return "line " + std::to_string(line) + ":\n  scanned:  " + p + "\n  recorded: " + q;
}

} // namespace

TEST(ScanReportGolden, ScansOfTheCaseFoldersGiveTheRecordedReport)
{
    // Declared first, so that it is destroyed last, after every scan.
    tolva_test::PlatformScope platform;
    const fs::path root = tolva_test::MakeScannerBundles(kCases);
    // Must come before the first Report, as it turns the plain bundles into the linked and odd
    // ones.
    AddLinksAndOddFiles(root);
    const std::string report = Report(root);
    // A second scan of the same folders by new scanners reads the same, and
    // so does one that opens bundle files name by name.
    EXPECT_EQ("", FirstDifference(Report(root), report));
    // The switch outlasts this test unless it is reset below. EXPECT_EQ, unlike ASSERT_EQ, goes on
    // after a mismatch, so the reset is reached.
    RM::Internal::SetFolderOpensNameByName(true);
    EXPECT_EQ("", FirstDifference(Report(root), report)) << "name by name";
    RM::Internal::SetFolderOpensNameByName(false);

    // Placed after the repeat checks, so that they also run when a report is written. GTEST_SKIP
    // returns, so such a run is not compared with the old record.
    if (const char* path = std::getenv("TOLVA_WRITE_SCAN_REPORT")) {
        std::ofstream(path, std::ios::binary) << report;
        GTEST_SKIP() << "wrote " << path;
    }
    const std::string recorded = tolva_test::ReadFile(RecordedPath());
    ASSERT_FALSE(recorded.empty()) << RecordedPath();
    // The first argument is printed as scanned, the second as recorded. In the repeat checks
    // above, the first report stands in the place of the record.
    EXPECT_EQ("", FirstDifference(report, recorded));
}
