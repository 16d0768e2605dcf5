/*
 * Drives whole scans: a driver picks a scan view, turns its folder names into existing folders,
 * has a folder scanner or a service search them, and hands accepted components to a host callback.
 * The ScanDriver fixture builds a host tree, points the registry at one of its folders and empties
 * the user's view folders. A Recorder collects what the callback gets, and ExpectTold compares it
 * with the tree's own table. View files and the trace level outlast a scan, so the fixture resets
 * them between tests, while inside a test a view written by one scan steers the next.
 */
#include "scanner/ZCPluginScannerWithScanView.h"
#include "scanner/ZCTolvaPluginScannerWithGUI.h"

#include "files/FMSystemFolders.h"
#include "files/RMResourceManager.h"
#include "files/ZCStRes.h"
#include "foundation/ZTErrName.h"
#include "platform/PlatformDesktop.h"
#include "platform/PlatformFileDialogs.h"
#include "platform/PlatformRegistry.h"
#include "scanner/ScanErrors.h"
#include "scanner/ScanTrace.h"
#include "scanner/ZCTolvaPluginFolderScanner.h"
#include "scanner/ZCZPAPIFolderScanner.h"
#include "scanner/ZIFendorScanService.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLMaps.h"

#include "ScannerFixtures.h"
#include "support/FailingAllocation.h"
#include "support/PlatformScope.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

using namespace TOLVA_NAMESPACE;
using ZSC::ZCPluginDiskScannerResults;
using ZSC::ZCPluginScannerWithScanView;
using ZSC::ZCTolvaPluginScannerWithGUI;

namespace {

std::string Native(const FM::ZCStPath& path)
{
    return path.GetNativePathString().c_str();
}

std::string Folder(ZESystemFolders kind)
{
    return Native(FM::ZCStPath(eUserDomain, kind));
}

// What the host was told, one entry per call.
struct Told {
    void* user;
    std::string name;
    std::string container;
    std::string process;
    bool busyCursor;
    // The order uses name and container alone. Process name and cursor state must stay out of it,
    // since Expected fills them with fixed values that need not match what was recorded.
    bool operator<(const Told& o) const { return std::tie(name, container) < std::tie(o.name, o.container); }
};

// The driver is given this object's address as user data, so a recorder has to live as long as the
// driver may call back.
struct Recorder {
    std::vector<Told> told;
    // Static, so that it can be passed as a plain function pointer; the object comes back through
    // user. The container's path is read during the call, which shows that a component arrives
    // with the container of its own bundle. A missing cursor counts as not busy.
    static void Callback(void* user, TolvaComponentInfo& info, ZTResContainerType* container)
    {
        FM::ZCStPath path;
        RM::GetContainerPath(container, path);
        const Platform::CursorObject* cursor = Platform::GetCurrentCursor();
        static_cast<Recorder*>(user)->told.push_back({user, info.shortName.c_str(), Native(path),
                                                      info.compProcCodeDesc.GetProcessFuncName().c_str(),
                                                      cursor != nullptr && cursor->kind == "animated"});
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> out;
        for (const Told& t : told)
            out.push_back(t.name);
        std::sort(out.begin(), out.end());
        return out;
    }
};

// Reads a YAML file with PyYAML: its "folders" list joined by "|".
std::string FoldersByPython(const std::string& file)
{
    // A reader independent of the scanner's own YAML code, so a file that the scanner alone could
    // read would fail here. The answer is cut at the first line break; when there is none, find
    // gives npos and substr takes the whole text.
    const tolva_test::ProcessResult r = tolva_test::RunPython(
        "import sys, yaml\nprint('|'.join(yaml.safe_load(open(sys.argv[1]))['folders']))", {file});
    EXPECT_EQ(r.status, 0) << r.out;
    return r.out.substr(0, r.out.find('\n'));
}

// Each text found after the one before it.
void ExpectLinesInOrder(const std::string& out, std::initializer_list<std::string> lines)
{
    // The search moves past a text once it is found, so the next one cannot match the same
    // characters. A text that is missing is reported and leaves the position alone, which lets the
    // rest still be checked from there.
    size_t at = 0;
    for (const std::string& line : lines) {
        const size_t found = out.find(line, at);
        EXPECT_NE(found, std::string::npos) << line << "----\n" << out;
        if (found != std::string::npos)
            at = found + line.size();
    }
}

// One scan at the given trace level with its output captured.
struct TracedScan {
    int err;
    std::string out;
};
// Works for both drivers and for either kind of target, a results object or a component list. The
// level is set before the capture to keep the line about its change out of the text, and it stays
// set afterwards; TearDown puts it back.
template <class Driver, class Into> TracedScan ScanTraced(Driver& driver, unsigned level, Into& into)
{
    SetTraceScanLevel(level);
    testing::internal::CaptureStdout();
    const int err = driver.ScanForComponents(into);
    return {err, testing::internal::GetCapturedStdout()};
}

void WriteView(const std::string& file, const std::string& folder)
{
    // Block style puts a folder on its own "- " line at the end of the file, which
    // WithoutAHostContainer uses to append a second one.
    tolva_test::WriteYAMLWithPython(file, nlohmann::json::array({{{"folders", {folder}}}}).dump(), "block");
}

class ScanDriver : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Preferences = Folder(eTolvaPreferencesFolder);
        m_ScanViews = Folder(eTolvaScanViewFolder);
        // Also cleared before a test, because a view file left in these folders would be found by
        // the driver and decide which folder is scanned.
        ClearUserFolders();
    }
    void TearDown() override
    {
        SetTraceScanLevel(0);
        ClearUserFolders();
    }
    void ClearUserFolders()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_Preferences, ignored);
        std::filesystem::remove_all(m_ScanViews, ignored);
        std::filesystem::create_directories(m_Preferences);
    }

    // A host tree; the indicator names its folder B.
    void MakeHost(const nlohmann::json& options = nlohmann::json::object())
    {
        // The helper answers with JSON that the functions below read: "host" is the bundle's path,
        // "folders" maps short keys to paths and "told" lists the components expected. The
        // container is opened from that path, so MakeHost has to run before Container, Path or
        // Expected is used.
        m_Host = nlohmann::json::parse(tolva_test::MakeScannerHost(options.dump()));
        m_Container = std::make_unique<RM::ZCStResContainer>(FM::ZCStPath(Bundle().c_str()));
        ASSERT_TRUE(m_Container->IsValid());
        // MissingViewIsCreatedFromTheIndicator relies on this value to arrive at folder B.
        // DialogLoopAsksUntilAFolderYieldsComponents replaces it right after calling MakeHost, so
        // that order matters.
        Platform::Registry::SetString(Platform::Registry::eLocalMachine, Platform::Registry::eDefaultView,
                                      "SOFTWARE\\Tolva", "LocationV10", Path("B").c_str());
    }
    std::string Bundle() const { return m_Host["host"].get<std::string>(); }
    std::string Path(const char* folder) const { return m_Host["folders"][folder].get<std::string>(); }
    ZTResContainerType* Container() const { return m_Container->GetResContainerRef(); }
    // The script's table of the components kept in these folders.
    std::vector<Told> Expected(std::initializer_list<const char*> folders, Recorder& recorder) const
    {
        // Rows of the table count when their folder is among those asked for. The recorder's
        // address is what the callback must get back as user, and the empty process name and the
        // true are fillers that ExpectTold does not compare.
        std::vector<Told> out;
        for (const nlohmann::json& row : m_Host["told"])
            for (const char* folder : folders)
                if (row["folder"] == folder)
                    out.push_back({&recorder, row["name"], row["bundle"], "", true});
        std::sort(out.begin(), out.end());
        return out;
    }
    // Takes its first list by value so that it can sort a copy: the order of the callbacks is not
    // checked, just which component came with which container. The sizes are asserted before the
    // loop, which indexes both lists together. A failed ASSERT here ends this function and not the
    // calling test.
    static void ExpectTold(std::vector<Told> told, const std::vector<Told>& expected)
    {
        std::sort(told.begin(), told.end());
        ASSERT_EQ(told.size(), expected.size());
        for (size_t i = 0; i < told.size(); ++i) {
            EXPECT_EQ(told[i].user, expected[i].user);
            EXPECT_EQ(told[i].name, expected[i].name);
            EXPECT_EQ(told[i].container, expected[i].container);
        }
    }
    // The name is the container's leaf, then the scanner's tag, then the suffix:
    // Shell.bundle_ScanView.txt for the maker and Shell.bundleZPAPI_ScanView.txt for the API
    // scanner.
    std::string Specific(const char* tag = "") const { return m_Preferences + "/Shell.bundle" + tag + "_ScanView.txt"; }
    std::string Branch() const { return m_ScanViews + "/Main_Release_V10PluginFolder_ScanView.txt"; }
    std::string Major() const { return m_Preferences + "/V10PluginFolder_ScanView.txt"; }

    tolva_test::PlatformScope m_Platform;
    std::string m_Preferences, m_ScanViews;
    nlohmann::json m_Host;
    std::unique_ptr<RM::ZCStResContainer> m_Container;
    ZSC::ZCTolvaPluginFolderScanner m_Maker{"maker"};
};

} // namespace

// The internal view names one folder relatively and absolutely and one that
// does not exist: each folder is scanned once and every accepted component
// with process code reaches the host once, with its own container.
TEST_F(ScanDriver, HostTreeScansEndToEnd)
{
    MakeHost({{"scan_view", {{"folders", {"Plugins/A"}}}}});
    // The absolute names are known only now; the resource is read per scan.
    const std::string view = "folders:\n- Plugins/A\n- " + Path("A") + "\n- Missing\n- " + Path("B") + "\n";
    // Four names have to become two folders: the relative and the absolute name both lead to A,
    // Missing is dropped, and B follows.
    tolva_test::WriteFile(Bundle() + "/Contents/Resources/ScanFilter/1004.xml", view);

    ZCPluginScannerWithScanView driver(Container(), m_Maker, 1000);
    EXPECT_EQ(driver.GetPluginScanFilter().GetBranchName(), "Main");
    Recorder recorder;
    driver.SetSubComponentWasRegisteredFunc(&recorder, &Recorder::Callback);
    ZCTolvaComponentInfoList list;
    const auto [err, out] = ScanTraced(driver, 3, list);
    ASSERT_EQ(err, eNoErr) << out;

    ASSERT_EQ(driver.GetFoldersToScan().size(), 2u) << out;
    EXPECT_EQ(Native(driver.GetFoldersToScan()[0]), Path("A"));
    EXPECT_EQ(Native(driver.GetFoldersToScan()[1]), Path("B"));
    ExpectTold(recorder.told, Expected({"A", "B"}, recorder));
    // ExpectTold leaves the process name out, so it is checked here: "Proc" and the subtype, which
    // is aaaa for Alpha, bbbb for Beta and cccc for the rest.
    for (const Told& t : recorder.told)
        EXPECT_EQ(t.process, "Proc" + std::string(t.name == "Alpha" ? "aaaa" : t.name == "Beta" ? "bbbb" : "cccc"));
    std::vector<std::string> listed;
    for (const TolvaComponentInfo& info : list)
        listed.push_back(info.shortName.c_str());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, recorder.Names());

    for (const std::string& line : {
             "  Path to Specific ScanView file: " + Specific() + "\n",
             "  Shell specific file was not found " + Specific() + "\n",
             std::string("  Internal ScanView Resource was  read \n"),
             std::string("'Plugins/A' is not an absolute path to an existing folder\n"),
             Path("A") + " is 'Plugins/A' relative to res container path\n",
             "Resolved Plugins/A to " + Path("A") + "\n",
             Path("A") + " is an absolute path to an existing folder\n",
             std::string("Missing is not a folder\nUnresolved Missing\n"),
             " Scanning folder " + Path("A") + "\n",
             " Scanning folder " + Path("B") + "\n",
         })
        EXPECT_NE(out.find(line), std::string::npos) << line << "----\n" << out;
    // First and last position being equal means the line occurs once, so the folder named twice in
    // the view was scanned once.
    EXPECT_EQ(out.find(" Scanning folder " + Path("A")), out.rfind(" Scanning folder " + Path("A")));
}

// The five candidates in order; the first read without error ends the
// search. A file that is there but cannot be read is reported and, for the
// last candidate, kept as it is.
TEST_F(ScanDriver, ScanViewCandidates)
{
    // A second host whose internal view names this host's folder B.
    const std::string withResource =
        nlohmann::json::parse(tolva_test::MakeScannerHost(R"({"scan_view": {"folders": ["x"]}})"))["host"];
    MakeHost();
    // The internal view gives the absolute path of folder B in the other tree, so the expected
    // components can be taken from this fixture's table whichever container is used.
    tolva_test::WriteFile(withResource + "/Contents/Resources/ScanFilter/1004.xml", "folders: [" + Path("B") + "]\n");
    enum Where { eSpecific, eBranch, eMajor };
    // A case sets up the view files, picks the container with or without an internal view, and
    // says what must come of it. A null scanned means that no component may reach the host.
    // viewFile names the source the spec must report: an empty text stands for the internal view,
    // which has no file path, and null leaves it unchecked.
    struct Case {
        const char* name;
        std::vector<std::pair<Where, const char*>> files; // folder key, or null for a corrupt file
        bool resource;
        const char* indicator;
        int result;
        const char* scanned; // folder key
        const char* viewFile;
    } cases[] = {
        {"only the shell file", {{eSpecific, "A"}}, false, nullptr, eNoErr, "A", "specific"},
        {"only the resource", {}, true, nullptr, eNoErr, "B", ""},
        {"only the branch file", {{eBranch, "A"}}, false, nullptr, eNoErr, "A", "branch"},
        {"only the major-version file", {{eMajor, "A"}}, false, nullptr, eNoErr, "A", "major"},
        {"shell file before the others",
         {{eSpecific, "A"}, {eBranch, "B"}, {eMajor, "B"}},
         true,
         nullptr,
         eNoErr,
         "A",
         "specific"},
        {"a corrupt shell file, then the branch file",
         {{eSpecific, nullptr}, {eBranch, "A"}},
         false,
         nullptr,
         eNoErr,
         "A",
         "branch"},
        {"a corrupt major-version file stays",
         {{eMajor, nullptr}},
         false,
         nullptr,
         ZSC::eScanViewNotParsed,
         nullptr,
         "major"},
        {"none, an unknown indicator", {}, false, "NoSuchFolder", eSomeThingNotInitailzed, nullptr, nullptr},
    };
    const char* const corrupt = "folders: [unclosed\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A view file from the case before, written by the test or by the driver, would otherwise
        // be found in this one.
        ClearUserFolders();
        for (const auto& [where, folder] : c.files) {
            const std::string file = where == eSpecific ? Specific() : where == eBranch ? Branch() : Major();
            if (folder != nullptr)
                WriteView(file, Path(folder));
            else
                tolva_test::WriteFile(file, corrupt);
        }
        RM::ZCStResContainer resourceHost(FM::ZCStPath(withResource.c_str()));
        ZTResContainerType* container = c.resource ? resourceHost.GetResContainerRef() : Container();
        // The shell file is named after the container's leaf: both hosts are "Shell.bundle".
        ZCPluginScannerWithScanView driver(container, m_Maker, 1000);
        // Changed after construction, as the constructor has already filled the filter. With a
        // name that leads to no folder there is nothing to create a view from, and the last check
        // makes sure that no major-version file appears.
        if (c.indicator != nullptr)
            driver.GetPluginScanFilter().SetPluginFolderIndicator(c.indicator);
        Recorder recorder;
        driver.SetSubComponentWasRegisteredFunc(&recorder, &Recorder::Callback);
        ZCPluginDiskScannerResults results;
        EXPECT_EQ(driver.ScanForComponents(results), c.result);
        if (c.scanned != nullptr) {
            ASSERT_EQ(driver.GetFoldersToScan().size(), 1u);
            EXPECT_EQ(Native(driver.GetFoldersToScan()[0]), Path(c.scanned));
            ExpectTold(recorder.told, Expected({c.scanned}, recorder));
        } else {
            EXPECT_TRUE(recorder.told.empty());
        }
        if (c.viewFile != nullptr) {
            const std::string want = std::string(c.viewFile) == "specific" ? Specific()
                                     : std::string(c.viewFile) == "branch" ? Branch()
                                     : std::string(c.viewFile) == "major"  ? Major()
                                                                           : std::string();
            // In the corrupt major-version case the spec still names that file although the scan
            // failed, so a caller can tell which file was at fault.
            EXPECT_EQ(std::string(driver.GetScanViewSpec().GetFilePath().c_str()), want);
        }
        if (c.result == ZSC::eScanViewNotParsed) {
            // The unreadable file must keep its text byte for byte; writing the indicator's folder
            // over it would lose what the user put there.
            EXPECT_EQ(tolva_test::ReadFile(Major()), corrupt);
        }
        if (c.indicator != nullptr) {
            EXPECT_FALSE(std::filesystem::exists(Major()));
        }
    }
}

// No view anywhere: the indicator's folder is written into the major-version
// file, which PyYAML reads back, and the scan goes on with it; the next scan
// reads that file.
TEST_F(ScanDriver, MissingViewIsCreatedFromTheIndicator)
{
    // The host gets no internal view and the user folders are empty, so nothing but the indicator
    // is left to name a folder.
    MakeHost();
    ZCPluginScannerWithScanView driver(Container(), m_Maker, 1000);
    Recorder recorder;
    driver.SetSubComponentWasRegisteredFunc(&recorder, &Recorder::Callback);
    ZCPluginDiskScannerResults results;
    const auto [err, out] = ScanTraced(driver, 2, results);
    ASSERT_EQ(err, eNoErr) << out;
    ExpectTold(recorder.told, Expected({"B"}, recorder));
    EXPECT_EQ(FoldersByPython(Major()), Path("B"));
    const tolva_test::ProcessResult mode =
        tolva_test::RunPython("import os, sys\nprint(oct(os.stat(sys.argv[1]).st_mode & 0o777))", {Major()});
    EXPECT_EQ(mode.out, "0o644\n");
    for (const std::string& line : {"  Major version ScanView file was not found " + Major() + "\n",
                                    " Major version ScanView file was written " + Major() + "\n",
                                    std::string("  Internal ScanView Resource was not found\n"),
                                    "  Branch ScanView file was not found " + Branch() + "\n"})
        EXPECT_NE(out.find(line), std::string::npos) << line << "----\n" << out;

    // No new level is set, so level 2 from the first scan still holds and the trace line can
    // appear. The message about a file found and read, in place of one written, tells the second
    // scan from the first.
    testing::internal::CaptureStdout();
    EXPECT_EQ(driver.ScanForComponents(results), eNoErr);
    const std::string again = testing::internal::GetCapturedStdout();
    EXPECT_NE(again.find("  Major version ScanView file was found and read " + Major() + "\n"), std::string::npos)
        << again;
    EXPECT_EQ(FoldersByPython(Major()), Path("B"));
}

// Only the files the results use reach the host: a bundle rejected for its
// platform keeps its component in the results but is not handed over, and
// a component without process code is listed but not handed over either.
TEST_F(ScanDriver, OnlyUsedComponentsWithProcessCodeReachTheHost)
{
    // The host bundle and the plug-ins are made in one tree. The view's "API" is a relative name
    // and must lead to Host/API, the folder beside Shell.bundle.
    const std::string root = tolva_test::MakeScannerBundles(R"({
      "Host/Shell": {"scan_filter": {"id": 1000, "Affiliation": ["jrTL"], "Version": ["1.0.0.0", "5.0.0.0"],
                                     "APIVersion": ["1.0.0.0", "20.0.0.0"], "DisplayPluginsLocateDialog": "false"},
                     "scan_view": {"data": {"folders": ["API"]}}},
      "Host/API/Good": {"affiliation_codes": ["jrTL"], "plugin": {"info": "Xinf/1001", "vendor": "Other Vendor",
          "components": [["Good", "ZPPI", "ZPPI", false, true]]}},
      "Host/API/NoLinux": {"affiliation_codes": ["jrTL"], "plugin": {"info": "Xinf/1001", "vendor": "Other Vendor",
          "no_linux64": true, "components": [["NoLinux", "ZPPI", "ZPPI", false, true]]}},
      "Host/API/NoCode": {"affiliation_codes": ["jrTL"], "plugin": {"info": "Xinf/1001", "vendor": "Other Vendor",
          "process": false}}
    })");
    RM::ZCStResContainer host(FM::ZCStPath((root + "/Host/Shell.bundle").c_str()));
    ASSERT_TRUE(host.IsValid());
    ZSC::ZCZPAPIFolderScanner api("api");
    ZCPluginScannerWithScanView driver(host.GetResContainerRef(), api, 1000);
    // The filter comes from the host's resource when the driver is built, so the platform
    // requirement is added afterwards. NoLinux is rejected under it and the other two are not
    // affected.
    driver.GetPluginScanFilter().SetLinuxProcessCode64Required(true);
    FM::ZCStPath specific;
    ASSERT_EQ(driver.GetPathToSpecificScanViewFile(specific), eNoErr);
    EXPECT_EQ(Native(specific), Specific("ZPAPI"));
    Recorder recorder;
    driver.SetSubComponentWasRegisteredFunc(&recorder, &Recorder::Callback);
    ZCPluginDiskScannerResults results;
    ASSERT_EQ(driver.ScanForComponents(results), eNoErr);

    // Three counts are told apart from here on: three files are recorded with one component each,
    // two components are in the list, because NoLinux is left out, and one reaches the host,
    // because NoCode has no process code.
    ASSERT_EQ(results.GetFiles().size(), 3u);
    for (const ZSC::ZCScannedFile& file : results.GetFiles()) {
        EXPECT_EQ(file.GetNumComponents(), 1u) << file.m_Info.pluginFilePath.c_str();
        const bool platform = file.m_Info.pluginFilePath.GetBase() == "NoLinux";
        EXPECT_EQ(file.m_Reasons.Value(), platform ? 1u << ZSC::eScanIncompatiblePlatform : 0u);
    }
    ASSERT_EQ(recorder.told.size(), 1u);
    EXPECT_EQ(recorder.told[0].name, "Good");
    EXPECT_EQ(recorder.told[0].container, root + "/Host/API/Good.bundle");
    EXPECT_EQ(recorder.told[0].process, "ProcZPPI");
    ZCTolvaComponentInfoList list;
    results.GetComponentInfoList(list);
    EXPECT_EQ(list.GetNumComponents(), 2u);
}

namespace {

// A service with fixed answers. The driver gets it from Make, with no way to hand in an object, so
// its settings and its log are static and shared by all instances; the test resets the code and
// the log in each round.
struct Service : ZSC::ZIFendorScanService {
    static inline int connect = eNoErr;
    static inline std::vector<std::string> folders;
    static inline std::string answer;
    int Connect() override { return connect; }
    void SetReplyDeadline(int) override {}
    int Exchange(const char* action, const char*, const nlohmann::json& members, unsigned,
                 nlohmann::json& results) override
    {
        // Just the request for the plug-in list is logged and answered with one path; any other
        // action gets an empty list and success.
        if (std::string(action) == "scanner.plugin.list") {
            folders.push_back(members["folder"]);
            results = nlohmann::json::array({answer});
        } else {
            results = nlohmann::json::array();
        }
        return eNoErr;
    }
    static std::unique_ptr<ZSC::ZIFendorScanService> Make() { return std::make_unique<Service>(); }
};
struct ServiceScanner : ZSC::ZCTolvaPluginFolderScanner {
    ServiceScanner() : ZCTolvaPluginFolderScanner("service") { m_SupportsFendorScan = true; }
};

} // namespace

// The service road comes first when the folder scanner offers it; when it
// fails, the folder road scans the same folders.
TEST_F(ScanDriver, ServiceRoadFirstThenFolderRoad)
{
    MakeHost({{"scan_view", {{"folders", {"Plugins/A"}}}}});
    // The service lists only the bundle holding Alpha and Beta.
    Service::answer = Path("A") + "/Alpha.bundle";
    // The maker function is global, so the former one is put back at the end. The ASSERTs in
    // ExpectTold leave that function alone and not this test, so the last line is still reached.
    const ZSC::ZTFendorScanServiceMaker saved = ZSC::GetFendorScanServiceMaker();
    ZSC::SetFendorScanServiceMaker(&Service::Make);
    for (int connect : {eNoErr, -11003}) {
        SCOPED_TRACE(connect);
        Service::connect = connect;
        Service::folders.clear();
        ServiceScanner scanner;
        ZCPluginScannerWithScanView driver(Container(), scanner, 1000);
        Recorder recorder;
        driver.SetSubComponentWasRegisteredFunc(&recorder, &Recorder::Callback);
        ZCPluginDiskScannerResults results;
        EXPECT_EQ(driver.ScanForComponents(results), eNoErr);
        // Both rounds must tell the host the same, and the failed connection is not reported by
        // the scan. What shows the road taken is the number of files, one against two, and the
        // folders the service was asked about, none when Connect fails.
        ExpectTold(recorder.told, Expected({"A"}, recorder));
        // The service road keeps only the files it lists; the folder road all.
        EXPECT_EQ(results.GetFiles().size(), connect == eNoErr ? 1u : 2u);
        EXPECT_EQ(Service::folders,
                  connect == eNoErr ? std::vector<std::string>{Path("A")} : std::vector<std::string>{});
    }
    ZSC::SetFendorScanServiceMaker(saved);
}

// The owner picks the dialog variant by the marker file; with no driver
// (no memory for it) it answers -7.
TEST_F(ScanDriver, OwnerPicksTheVariantByTheMarkerFile)
{
    MakeHost({{"scan_view", {{"folders", {"Plugins/A"}}}}});
    {
        // Without the marker the owner makes a plain driver, so the cast gives null. The filter
        // pointer it hands out is the driver's own and not a copy, which the address comparison
        // checks.
        ZSC::ZCScannerWithOrWithoutGUI owner(Container(), m_Maker, 1000);
        ASSERT_NE(owner.GetScanner(), nullptr);
        EXPECT_EQ(dynamic_cast<ZCTolvaPluginScannerWithGUI*>(owner.GetScanner()), nullptr);
        ASSERT_NE(owner.GetPluginScanFilter(), nullptr);
        EXPECT_EQ(owner.GetPluginScanFilter(), &owner.GetScanner()->GetPluginScanFilter());
        ZCTolvaComponentInfoList list;
        EXPECT_EQ(owner.ScanForComponents(list), eNoErr);
        EXPECT_EQ(list.GetNumComponents(), 2u);
    }
    // An empty file is enough: its presence alone makes the next owner build the dialog variant.
    tolva_test::WriteFile(m_Preferences + "/ForceUseGUIScanner.txt", "");
    {
        ZSC::ZCScannerWithOrWithoutGUI owner(Container(), m_Maker, 1000);
        auto* gui = dynamic_cast<ZCTolvaPluginScannerWithGUI*>(owner.GetScanner());
        ASSERT_NE(gui, nullptr);
        EXPECT_EQ(gui->GetPluginScannerGUI().GetPreferencesDialogTitle(), "Scanner preferences");
    }
    {
        // The outcome is kept in plain variables and checked after the inner scope, since gtest
        // itself may allocate memory while allocations are set to fail. The owner must answer each
        // call without a driver, with null pointers and an error code.
        ZCTolvaComponentInfoList list;
        int err = eNoErr;
        bool made = true, filter = true;
        {
            tolva_test::FailAllocations none(0);
            ZSC::ZCScannerWithOrWithoutGUI owner(Container(), m_Maker, 1000);
            made = owner.GetScanner() != nullptr;
            filter = owner.GetPluginScanFilter() != nullptr;
            err = owner.ScanForComponents(list);
        }
        EXPECT_FALSE(made);
        EXPECT_FALSE(filter);
        EXPECT_EQ(err, eSomeThingNotInitailzed);
    }
}

// The dialog-driven scan: the view of the indicator's empty folder finds
// nothing, so the user is asked until a chosen folder yields components;
// each choice is written into a view file and raises the trace level.
TEST_F(ScanDriver, DialogLoopAsksUntilAFolderYieldsComponents)
{
    MakeHost({{"display_dialog", true}});
    Platform::Registry::SetString(Platform::Registry::eLocalMachine, Platform::Registry::eDefaultView,
                                  "SOFTWARE\\Tolva", "LocationV10", Path("Empty").c_str());
    ZCTolvaPluginScannerWithGUI driver(Container(), m_Maker, 1000);
    Recorder recorder;
    driver.SetSubComponentWasRegisteredFunc(&recorder, &Recorder::Callback);
    Platform::ScriptedFileDialogs& dialogs = m_Platform.FileDialogs();
    // Two answers are queued: Empty leads to another question, Chosen ends the loop. That makes
    // three rounds and two dialogs, because round 1 runs on the indicator's folder before anything
    // is asked.
    dialogs.Choose(Path("Empty"));
    dialogs.Choose(Path("Chosen"));
    Platform::CursorObject* before = Platform::GetCurrentCursor();
    ZCPluginDiskScannerResults results;
    const auto [err, out] = ScanTraced(driver, 1, results);
    ASSERT_EQ(err, eNoErr) << out;

    ExpectTold(recorder.told, Expected({"Chosen"}, recorder));
    // The animated cursor is shown while the host is being called, and afterwards the former
    // cursor is back with none left over.
    EXPECT_TRUE(recorder.told[0].busyCursor);
    EXPECT_EQ(Platform::GetCurrentCursor(), before);
    EXPECT_EQ(Platform::LiveCursorCount(), 0);
    EXPECT_EQ(GetTraceScanLevel(), 3u);
    // Round 1 created the major-version file from the indicator's folder. It exists by the time
    // the user chooses, so choices go to the shell file, where the second replaced the first.
    EXPECT_EQ(FoldersByPython(Major()), Path("Empty"));
    EXPECT_EQ(FoldersByPython(Specific()), Path("Chosen"));
    const std::vector<Platform::FileDialogRequest> requests = dialogs.Requests();
    ASSERT_EQ(requests.size(), 2u);
    for (const Platform::FileDialogRequest& r : requests) {
        EXPECT_EQ(r.flags, 0x6u);
        EXPECT_TRUE(r.pickFolders);
        EXPECT_EQ(r.title, "Locate the plug-ins");
        EXPECT_EQ(r.message, "Choose the folder of the plug-ins");
    }
    ExpectLinesInOrder(out, {"Scan round 1\n", " User choosen plugin folder: " + Path("Empty") + "\n",
                             "Major version ScanView file was found, writing to specific ScanView file " + Specific() +
                                 "\n ScanView file was written " + Specific() + "\n",
                             "Setting TraceScanLevel from 1 to 2\nScan round 2\n",
                             " User choosen plugin folder: " + Path("Chosen") + "\n",
                             "Setting TraceScanLevel from 2 to 3\nScan round 3\n"});

    // The next scan finds the chosen folder at once but still asks, as the
    // filter says; cancelling ends it with -2 and the cursor back.
    recorder.told.clear();
    testing::internal::CaptureStdout();
    ZCPluginDiskScannerResults next;
    // No answer is queued any more, which the scripted dialogs treat as a cancel. The components
    // found in round 1 have reached the host by then and stay in the results.
    EXPECT_EQ(driver.ScanForComponents(next), eUserCanceled);
    const std::string cancelled = testing::internal::GetCapturedStdout();
    ExpectLinesInOrder(cancelled, {"Scan round 1\n", "Scanning aborted - Canceled by user\n"});
    ExpectTold(recorder.told, Expected({"Chosen"}, recorder));
    EXPECT_EQ(next.GetNumComponents(), 1u);
    EXPECT_EQ(Platform::GetCurrentCursor(), before);
    EXPECT_EQ(Platform::LiveCursorCount(), 0);
}

// The host's internal view names no folder that exists, so the user is
// asked: the first folder chosen is the one scanned, and it is kept in the
// file that the next search reads before the internal view.
TEST_F(ScanDriver, TheFirstChoiceBeatsTheInternalView)
{
    MakeHost({{"scan_view", {{"folders", {"no-such-folder"}}}}});
    ZCTolvaPluginScannerWithGUI driver(Container(), m_Maker, 1000);
    Recorder recorder;
    driver.SetSubComponentWasRegisteredFunc(&recorder, &Recorder::Callback);
    // One queued answer is enough: the internal view yields no folder, the choice yields
    // components, and display_dialog is not set, so nothing is asked again.
    m_Platform.FileDialogs().Choose(Path("Chosen"));
    ZCPluginDiskScannerResults results;
    const auto [err, out] = ScanTraced(driver, 1, results);
    EXPECT_EQ(err, eNoErr) << out;
    EXPECT_EQ(m_Platform.FileDialogs().Requests().size(), 1u);
    ExpectTold(recorder.told, Expected({"Chosen"}, recorder));
    EXPECT_EQ(FoldersByPython(Specific()), Path("Chosen"));
    // The choice is not put in the major-version file, because the internal view is read before it
    // and would win again; the shell file comes earlier.
    EXPECT_FALSE(std::filesystem::exists(Major()));
    ExpectLinesInOrder(out, {"A ScanView is read before the major version file, writing to specific ScanView file " +
                             Specific() + "\n ScanView file was written " + Specific() + "\n"});

    // The next scan, of a plain driver too, finds the choice and asks nothing.
    ZCPluginScannerWithScanView plain(Container(), m_Maker, 1000);
    ZCPluginDiskScannerResults again;
    EXPECT_EQ(plain.ScanForComponents(again), eNoErr);
    ASSERT_EQ(plain.GetFoldersToScan().size(), 1u);
    EXPECT_EQ(Native(plain.GetFoldersToScan()[0]), Path("Chosen"));
    ZCPluginDiskScannerResults third;
    EXPECT_EQ(driver.ScanForComponents(third), eNoErr);
    EXPECT_EQ(m_Platform.FileDialogs().Requests().size(), 1u);
    EXPECT_EQ(third.GetNumComponents(), results.GetNumComponents());
}

// Without the dialog switch and with a view file, the dialog variant scans
// once and asks nothing; forced, it asks before any scan.
TEST_F(ScanDriver, DialogVariantAsksOnlyWhenItShould)
{
    MakeHost();
    WriteView(Major(), Path("A"));
    ZCTolvaPluginScannerWithGUI driver(Container(), m_Maker, 1000);
    ZCPluginDiskScannerResults results;
    EXPECT_EQ(driver.ScanForComponents(results), eNoErr);
    EXPECT_EQ(results.GetNumComponents(), 2u);
    EXPECT_TRUE(m_Platform.FileDialogs().Requests().empty());

    driver.SetForceGUI(true);
    // The dialog's own error becomes the result of the scan. That no file is recorded shows that
    // the question came before the first scan.
    m_Platform.FileDialogs().Fail(-13001);
    ZCPluginDiskScannerResults forced;
    EXPECT_EQ(driver.ScanForComponents(forced), -13001);
    EXPECT_EQ(m_Platform.FileDialogs().Requests().size(), 1u);
    EXPECT_TRUE(forced.GetFiles().empty());
    EXPECT_EQ(Platform::LiveCursorCount(), 0);
    EXPECT_EQ(Platform::GetCurrentCursor()->kind, "arrow");
}

// The folder dialog's option word for each window case, its texts, and the
// answers: a cancel leaves the path as it was.
TEST_F(ScanDriver, FolderDialogOptionsAndAnswers)
{
    int parent = 0;
    // The flags start from 0x06; attaching adds 0x10, a temporary window 0x20 and a parent 0x08,
    // so 0x06 with a parent is 0x0E. They do not add up when combined: attaching goes before the
    // temporary window, and both go before the parent, which is then not passed on. With all three
    // set the result is 0x16.
    struct Case {
        bool attach, temp, withParent;
        std::uint32_t flags;
        bool parentGiven;
    } cases[] = {
        {false, false, false, 0x06, false}, {true, false, false, 0x16, false}, {false, true, false, 0x26, false},
        {false, false, true, 0x0E, true},   {true, true, true, 0x16, false},   {false, true, true, 0x26, false},
    };
    Platform::ScriptedFileDialogs& dialogs = m_Platform.FileDialogs();
    for (const Case& c : cases) {
        ZCPluginScannerGUI gui;
        if (c.attach)
            gui.AttachToFrontWindow();
        if (c.temp)
            gui.CreateTempParentWindow();
        if (c.withParent)
            gui.SetParentWindow(&parent);
        dialogs.Reset();
        FM::ZCStPath out("/kept");
        EXPECT_EQ(gui.GetPathToPluginFolderFromUser(out), eUserCanceled);
        EXPECT_EQ(std::string(out.c_str()), "/kept");
        ASSERT_EQ(dialogs.Requests().size(), 1u);
        EXPECT_EQ(dialogs.Requests()[0].flags, c.flags) << c.attach << c.temp << c.withParent;
        EXPECT_EQ(dialogs.Requests()[0].parentWindow, c.parentGiven ? &parent : nullptr);
    }

    // Preferences without a message keep it empty; the dialog still opens.
    XML::CXMLElement prefs("PluginScannerInfo", "");
    prefs.push_back(new XML::CXMLElement("FolderSelectionDialogTitle", "Where?"));
    XML::CMapNames names(&prefs);
    ZCPluginScannerGUI gui;
    EXPECT_EQ(gui.GetPrefs(names, "PluginScannerInfo"), eNoErr);
    dialogs.Reset();
    const std::string chosen = tolva_test::MakeTempDir("chosen");
    dialogs.Choose(chosen);
    FM::ZCStPath out;
    EXPECT_EQ(gui.GetPathToPluginFolderFromUser(out), eNoErr);
    EXPECT_EQ(Native(out), chosen);
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    EXPECT_EQ(dialogs.Requests()[0].title, "Where?");
    EXPECT_EQ(dialogs.Requests()[0].message, "");
    dialogs.Fail(-13001);
    EXPECT_EQ(gui.GetPathToPluginFolderFromUser(out), -13001);

    // A host without scanner preferences: the resource's code, empty texts.
    MakeHost({{"prefs", false}});
    ZCTolvaPluginScannerWithGUI driver(Container(), m_Maker, 1000);
    // The code depends on the resource lookup, so it is just checked to be an error; the texts
    // stay empty and the driver is still built.
    EXPECT_NE(driver.GetScannerPrefs(Container()), eNoErr);
    EXPECT_EQ(driver.GetPluginScannerGUI().GetFolderSelectionDialogTitle(), "");
}

// Without a host container the shell file and relative folders cannot be
// named: traced and skipped, and the scan goes on with what is left.
TEST_F(ScanDriver, WithoutAHostContainer)
{
    MakeHost();
    WriteView(Major(), "Plugins/A");
    // Appends a second list entry to the file just written, which works because the folder list
    // ends the file in block style. Plugins/A cannot be resolved without a container, while B is
    // absolute and can.
    tolva_test::WriteFile(Major(), tolva_test::ReadFile(Major()) + "- " + Path("B") + "\n");
    ZCPluginScannerWithScanView driver(nullptr, m_Maker, 1000);
    // No resource to read the filter from: the host's filter is given.
    RM::ZCStResContainer host(FM::ZCStPath(Bundle().c_str()));
    // This second driver is not used for a scan; it reads the filter from the host's resource so
    // that it can be given to the one under test.
    ZCPluginScannerWithScanView withFilter(host.GetResContainerRef(), m_Maker, 1000);
    driver.SetPluginScanFilter(withFilter.GetPluginScanFilter());
    Recorder recorder;
    driver.SetSubComponentWasRegisteredFunc(&recorder, &Recorder::Callback);
    ZCPluginDiskScannerResults results;
    const auto [err, out] = ScanTraced(driver, 1, results);
    ASSERT_EQ(err, eNoErr) << out;
    FM::ZCStPath path;
    EXPECT_EQ(driver.GetPathToSpecificScanViewFile(path), eFMFileNotFound);
    EXPECT_NE(out.find("  Failed to create path to Specific ScanView file error = -1002\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("Path to"), std::string::npos) << out;
    ASSERT_EQ(driver.GetFoldersToScan().size(), 1u);
    ExpectTold(recorder.told, Expected({"B"}, recorder));
}

// Files whose plug-in does not list the filter's first affiliation go;
// 'test' or no affiliation keeps them all.
TEST_F(ScanDriver, FilterScanResultsByAffiliation)
{
    ZCPluginScannerWithScanView driver(nullptr, m_Maker, 1000);
    // Builds the three records anew for each case, because the filter call removes files from the
    // object it is given.
    auto results = [] {
        ZCPluginDiskScannerResults r;
        for (const char* codes : {"jrTL,abcd", "abcd", ""}) {
            ZSC::ZCScannedFile file{FM::ZCStPath((std::string("/p/") + codes).c_str())};
            std::string list = codes;
            // Codes are four characters and a comma, hence the step of 5: in "jrTL,abcd" they
            // start at 0 and 5, and at 10 the loop ends. The empty text gives a file with no
            // affiliation.
            for (size_t at = 0; at + 4 <= list.size(); at += 5)
                file.m_Affiliations.push_back(ZCFourCC(list.substr(at, 4).c_str()));
            r.GetFiles().push_back(file);
        }
        return r;
    };
    // abcd as the first code keeps the first two files. 'test' and an empty filter keep even the
    // file that has no affiliation.
    struct Case {
        std::vector<const char*> filter;
        size_t kept;
    } cases[] = {{{"jrTL"}, 1}, {{"abcd", "jrTL"}, 2}, {{"test", "jrTL"}, 3}, {{}, 3}};
    for (const Case& c : cases) {
        ZSC::ZCScanFilter filter;
        for (const char* code : c.filter)
            filter.AddAffiliation(ZCFourCC(code));
        driver.SetPluginScanFilter(filter);
        ZCPluginDiskScannerResults r = results();
        EXPECT_EQ(driver.FilterScanResultsByAffiliation(r), eNoErr);
        EXPECT_EQ(r.GetFiles().size(), c.kept) << (c.filter.empty() ? "none" : c.filter[0]);
    }
}

// The level is said only when it changes.
TEST_F(ScanDriver, TraceLevelIsSaidOnChange)
{
    // The expected text starts from level 0, which TearDown restores after each test. Setting 2 a
    // second time prints nothing, and going back to 0 still prints its line.
    testing::internal::CaptureStdout();
    SetTraceScanLevel(2);
    SetTraceScanLevel(2);
    EXPECT_EQ(GetTraceScanLevel(), 2u);
    SetTraceScanLevel(0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Setting TraceScanLevel from 0 to 2\nSetting TraceScanLevel from 2 to 0\n");
}
