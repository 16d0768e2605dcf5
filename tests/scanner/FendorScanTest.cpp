#include "scanner/ZCTolvaPluginFolderScanner.h"
#include "scanner/ZIFendorScanService.h"

#include "files/FMSystemFolders.h"
#include "foundation/ZTErrName.h"
#include "platform/PlatformFolders.h"

#include "ScannerFixtures.h"
#include "support/PlatformScope.h"
#include "support/TestEnvironment.h"
#include "support/WebSocketPeer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace TOLVA_NAMESPACE;
using ZSC::ZCPluginDiskScannerResults;

namespace {

// The shipped scanners do not offer the service road; this one does.
class ServiceScanner : public ZSC::ZCTolvaPluginFolderScanner {
public:
    ServiceScanner() : ZCTolvaPluginFolderScanner("service")
    {
        m_SupportsFendorScan = true;
        m_ScanViewFileTag = "svc";
    }
};

ZSC::ZCScanFilter Filter()
{
    ZSC::ZCScanFilter filter;
    filter.AddComponentType(ZCFourCC("efct"));
    filter.AddAffiliation(kTolvaAffiliation);
    filter.SetMinAllowedInternalVersion(ZCVersion("1.0.0.0"));
    filter.SetMaxAllowedInternalVersion(ZCVersion("5.0.0.0"));
    filter.SetMinAllowedAPIVersion(ZCVersion("1.0.0.0"));
    filter.SetMaxAllowedAPIVersion(ZCVersion("20.0.0.0"));
    filter.SetFolderSearchDepth(3);
    return filter;
}

class FendorScan : public ::testing::Test {
protected:
    void SetUp() override
    {
        Platform::SetMachineFolderRoot(tolva_test::MakeTempDir("machine").c_str());
        FM::ZCStPath config(eUserLocalDomain, eTolvaFendorConfigFolder);
        m_Config = std::string(config.GetNativePathString().c_str());
        std::filesystem::create_directories(m_Config);
        m_Config += "/fendor-config.txt";
        m_Setup = tolva_test::MakeTempDir("stub") + "/setup.json";
        m_Log = m_Setup + ".log";
    }
    void TearDown() override
    {
        ::unsetenv("TOLVA_TEST_SCAN_STUB");
        Platform::SetMachineFolderRoot(nullptr);
    }

    // Starts the stub with that setup (a JSON object without the log).
    bool Start(nlohmann::json setup)
    {
        setup["log"] = m_Log;
        tolva_test::WriteFile(m_Setup, setup.dump());
        ::setenv("TOLVA_TEST_SCAN_STUB", m_Setup.c_str(), 1);
        m_Peer = std::make_unique<tolva_test::WebSocketPeer>("scanstub");
        if (!m_Peer->Started())
            return false;
        tolva_test::WriteFile(
            m_Config, "{\"fendor_url\": \"127.0.0.1\", \"fendor_port\": " + std::to_string(m_Peer->Port()) + "}");
        return true;
    }

    // Each request the stub received, parsed by the test.
    std::vector<nlohmann::json> Requests() const
    {
        std::vector<nlohmann::json> out;
        std::ifstream in(m_Log);
        for (std::string line; std::getline(in, line);)
            out.push_back(nlohmann::json::parse(line));
        return out;
    }

    tolva_test::PlatformScope platform;
    std::string m_Config, m_Setup, m_Log;
    std::unique_ptr<tolva_test::WebSocketPeer> m_Peer;
};

const char* const kBundles = R"({
  "one/First": {"affiliations": "jrTL", "plugin": {"components": [["F", "efct", "aaaa", false, true]]}},
  "two/Second": {"affiliations": "jrTL", "plugin": {"components": [["S", "efct", "bbbb", false, true]]}},
  "two/Third": {"affiliations": "jrTL", "plugin": {"components": [["T", "efct", "cccc", false, true]]}}
})";

} // namespace

TEST_F(FendorScan, EveryFolderOfTheListIsScannedThroughTheService)
{
    ASSERT_NE(ZSC::GetFendorScanServiceMaker(), nullptr);
    const std::string root = tolva_test::MakeScannerBundles(kBundles);
    const std::string one = root + "/one", two = root + "/two";
    for (const char* form : {"text", "array"}) {
        std::filesystem::remove(m_Log);
        ASSERT_TRUE(Start(
            {{"form", form},
             {"plugins",
              {{one,
                {one + "/First.bundle", one + "/../two/Second.bundle", "relative.bundle", one + "/Missing.bundle"}},
               {two, {two + "/Second.bundle", two + "/Third.bundle"}}}}}));
        ServiceScanner scanner;
        scanner.SetPluginScanFilterForFolder(Filter());
        scanner.SetIgnoreOtherFolders(std::string(form) == "array");
        ZCPluginDiskScannerResults results;
        ASSERT_EQ(scanner.GetScanFromFendor(results, {FM::ZCStPath(one.c_str()), FM::ZCStPath(two.c_str())}), eNoErr)
            << form;
        // Paths that are not complete, normal and existing are not opened.
        std::vector<std::string> leaves;
        for (const ZSC::ZCScannedFile& file : results.GetFiles())
            leaves.push_back(file.m_Info.pluginFilePath.GetLeaf().c_str());
        EXPECT_EQ(leaves, (std::vector<std::string>{"First.bundle", "Second.bundle", "Third.bundle"})) << form;
        EXPECT_EQ(results.GetNumComponents(), 3u);

        const std::vector<nlohmann::json> requests = Requests();
        ASSERT_EQ(requests.size(), 4u);
        const char* actions[] = {"scanner.scan.folder", "scanner.plugin.list", "scanner.scan.folder",
                                 "scanner.plugin.list"};
        unsigned last = 0;
        for (unsigned i = 0; i < 4; ++i) {
            const nlohmann::json& r = requests[i];
            const std::string folder = i < 2 ? one : two;
            EXPECT_EQ(r["action"], actions[i]);
            const std::string id = r["request_id"];
            ASSERT_EQ(id.rfind("svc#", 0), 0u) << id;
            const unsigned n = static_cast<unsigned>(std::stoul(id.substr(4)));
            EXPECT_GT(n, last);
            last = n;
            EXPECT_TRUE(r["depth"].is_number_unsigned());
            EXPECT_EQ(r["depth"], 3);
            if (i % 2 == 0) {
                EXPECT_EQ(r["args"], nlohmann::json::array({folder}));
                EXPECT_FALSE(r.contains("folder"));
            } else {
                EXPECT_EQ(r["folder"], folder);
                EXPECT_EQ(r.contains("ignore-other-folders"), std::string(form) == "array");
                if (r.contains("ignore-other-folders")) {
                    EXPECT_EQ(r["ignore-other-folders"], true);
                }
            }
        }
        m_Peer.reset();
    }
}

TEST_F(FendorScan, AFailingFolderLeavesNoRecordOfTheCall)
{
    const std::string root = tolva_test::MakeScannerBundles(kBundles);
    const std::string one = root + "/one", two = root + "/two";
    ASSERT_TRUE(Start({{"fail", two}, {"plugins", {{one, {one + "/First.bundle"}}, {two, {two + "/Second.bundle"}}}}}));
    ServiceScanner scanner;
    scanner.SetPluginScanFilterForFolder(Filter());
    ZCPluginDiskScannerResults results;
    ASSERT_EQ(scanner.ScanOnePluginForComponents(results, FM::ZCStPath((two + "/Third.bundle").c_str())), eNoErr);
    EXPECT_EQ(scanner.GetScanFromFendor(results, {FM::ZCStPath(one.c_str()), FM::ZCStPath(two.c_str())}), -11010);
    // What was there before stays; the first folder's record is gone again.
    ASSERT_EQ(results.GetFiles().size(), 1u);
    EXPECT_EQ(results.GetFiles()[0].m_Info.pluginFilePath.GetLeaf(), "Third.bundle");
    EXPECT_EQ(Requests().size(), 4u);

    // An empty list, or no folders, scans nothing.
    m_Peer.reset();
    std::filesystem::remove(m_Log);
    ASSERT_TRUE(Start({{"plugins", {{one, nlohmann::json::array()}}}}));
    EXPECT_EQ(scanner.GetScanFromFendor(results, {FM::ZCStPath(one.c_str())}), eNoErr);
    EXPECT_EQ(scanner.GetScanFromFendor(results, {}), eNoErr);
    EXPECT_EQ(results.GetFiles().size(), 1u);

    // No service answering the address: the client's code, nothing added.
    m_Peer.reset();
    EXPECT_EQ(scanner.GetScanFromFendor(results, {FM::ZCStPath(one.c_str())}), -11003);
    EXPECT_EQ(results.GetFiles().size(), 1u);

    // Nothing registered: the road is not available.
    const ZSC::ZTFendorScanServiceMaker maker = ZSC::GetFendorScanServiceMaker();
    ZSC::SetFendorScanServiceMaker(nullptr);
    EXPECT_EQ(scanner.GetScanFromFendor(results, {FM::ZCStPath(one.c_str())}), eNotImplemented);
    ZSC::SetFendorScanServiceMaker(maker);
}

TEST_F(FendorScan, ASilentServiceEndsTheExchangeAtTheDeadline)
{
    const std::string folder = tolva_test::MakeTempDir("quiet");
    ASSERT_TRUE(Start({{"silent", folder}}));
    // The scan sets the long deadline itself; the road is timed here with a short one.
    std::unique_ptr<ZSC::ZIFendorScanService> service = ZSC::GetFendorScanServiceMaker()();
    ASSERT_EQ(service->Connect(), eNoErr);
    service->SetReplyDeadline(300);
    nlohmann::json results;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(service->Exchange("scanner.scan.folder", "q#1", {{"args", folder}}, 30000, results), eGenericErr);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(ms, 250);
    EXPECT_LT(ms, 5000);
    EXPECT_EQ(ZSC::kFendorScanReplyDeadlineMilliseconds, 120000);
}

namespace {

// Records what the scan asks of the service road.
struct RecordingService : ZSC::ZIFendorScanService {
    static inline int deadline = 0;
    static inline std::vector<std::string> ids;
    int Connect() override { return eNoErr; }
    void SetReplyDeadline(int milliseconds) override { deadline = milliseconds; }
    int Exchange(const char*, const char* id, const nlohmann::json&, unsigned reserve, nlohmann::json& results) override
    {
        ids.push_back(id);
        EXPECT_EQ(reserve, 30000u);
        results = nlohmann::json::array();
        return eNoErr;
    }
    static std::unique_ptr<ZSC::ZIFendorScanService> Make() { return std::make_unique<RecordingService>(); }
};

} // namespace

TEST_F(FendorScan, TheScanWaitsLongForTheServiceAndNamesRequestsByTag)
{
    const ZSC::ZTFendorScanServiceMaker maker = ZSC::GetFendorScanServiceMaker();
    ZSC::SetFendorScanServiceMaker(&RecordingService::Make);
    ZSC::ZCTolvaPluginFolderScanner plain("plain");
    ZCPluginDiskScannerResults results;
    EXPECT_EQ(plain.GetScanFromFendor(results, {FM::ZCStPath("/tmp")}), eNoErr);
    ZSC::SetFendorScanServiceMaker(maker);
    EXPECT_EQ(RecordingService::deadline, 120000);
    ASSERT_EQ(RecordingService::ids.size(), 2u);
    for (const std::string& id : RecordingService::ids)
        EXPECT_EQ(id[0], '#') << id;
    EXPECT_EQ(std::stoul(RecordingService::ids[1].substr(1)), std::stoul(RecordingService::ids[0].substr(1)) + 1);
}

namespace {

// The real client with the scan's deadline cut short, so a silent service
// is timed in the test and not over two minutes.
struct ShortDeadlineService : ZSC::ZIFendorScanService {
    static inline ZSC::ZTFendorScanServiceMaker real = nullptr;
    static inline int asked = 0;
    std::unique_ptr<ZSC::ZIFendorScanService> inner = real();
    int Connect() override { return inner->Connect(); }
    void SetReplyDeadline(int milliseconds) override
    {
        asked = milliseconds;
        inner->SetReplyDeadline(300);
    }
    int Exchange(const char* action, const char* id, const nlohmann::json& members, unsigned reserve,
                 nlohmann::json& results) override
    {
        return inner->Exchange(action, id, members, reserve, results);
    }
    static std::unique_ptr<ZSC::ZIFendorScanService> Make() { return std::make_unique<ShortDeadlineService>(); }
};

} // namespace

TEST_F(FendorScan, ASilentServiceEndsTheScanWithinTheDeadline)
{
    const std::string root = tolva_test::MakeScannerBundles(kBundles);
    const std::string one = root + "/one", two = root + "/two";
    ASSERT_TRUE(Start({{"silent", two}, {"plugins", {{one, {one + "/First.bundle"}}}}}));
    ShortDeadlineService::real = ZSC::GetFendorScanServiceMaker();
    ASSERT_NE(ShortDeadlineService::real, nullptr);
    ZSC::SetFendorScanServiceMaker(&ShortDeadlineService::Make);
    ServiceScanner scanner;
    scanner.SetPluginScanFilterForFolder(Filter());
    ZCPluginDiskScannerResults results;
    const auto start = std::chrono::steady_clock::now();
    const int err = scanner.GetScanFromFendor(results, {FM::ZCStPath(one.c_str()), FM::ZCStPath(two.c_str())});
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    ZSC::SetFendorScanServiceMaker(ShortDeadlineService::real);
    EXPECT_EQ(ShortDeadlineService::asked, ZSC::kFendorScanReplyDeadlineMilliseconds);
    // The second folder's first request goes unanswered: its code, and the
    // first folder's record is gone again.
    EXPECT_EQ(err, eGenericErr);
    EXPECT_TRUE(results.GetFiles().empty());
    EXPECT_GE(ms, 250);
    EXPECT_LT(ms, 5000);
    EXPECT_EQ(Requests().size(), 3u);
}
