#include "remote/ZCFendorClient.h"

#include "files/FMSystemFolders.h"
#include "files/ZCStPath.h"
#include "platform/PlatformFolders.h"
#include "support/TestEnvironment.h"
#include "support/WebSocketPeer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <boost/filesystem.hpp>
#include <chrono>
#include <cstdlib>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tl = TOLVA_NAMESPACE;
using tl::Fendor::ZCFendorClient;
using tl::Fendor::ZCRequestAndResponse;
using Clock = std::chrono::steady_clock;

namespace {

long ElapsedMs(Clock::time_point start)
{
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

std::string ConfigPath()
{
    tl::FM::ZCStPath folder(tl::eUserLocalDomain, tl::eTolvaFendorConfigFolder);
    boost::filesystem::create_directories(folder.GetNativePathString().c_str());
    return std::string(folder.GetNativePathString().c_str()) + "/fendor-config.txt";
}

void WriteConfig(const std::string& text)
{
    tolva_test::WriteFile(ConfigPath(), text);
}

std::string Config(const std::string& host, int port, bool allowRemote = false)
{
    return "{\"fendor_url\": \"" + host + "\", \"fendor_port\": " + std::to_string(port) +
           (allowRemote ? ", \"fendor_allow_remote\": true" : "") + "}";
}

int FreeLoopbackPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n) == 0)
        port = ntohs(a.sin_port);
    ::close(fd);
    return port;
}

// Every test gets its own machine folder, so nothing looks at the real one.
class Fendor : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Root = tolva_test::MakeTempDir("machine");
        tl::Platform::SetMachineFolderRoot(m_Root.c_str());
        boost::system::error_code ignored;
        boost::filesystem::remove(ConfigPath(), ignored);
    }
    // Back to the suite's root: the real machine folders are never the tests'.
    void TearDown() override
    {
        tl::Platform::SetMachineFolderRoot((tolva_test::TemporaryRoot() + "/machine").c_str());
    }

    std::string m_Root;
};

} // namespace

TEST_F(Fendor, ConfigurationTable)
{
    const std::string url70(70, 'h');
    const struct {
        const char* name;
        const char* text; // null: no file
        int code;
        const char* address;
    } cases[] = {
        {"missing", nullptr, tl::eFMFileNotFound, "ws://:0"},
        {"not JSON", "fendor_url=localhost", -1039, "ws://:0"},
        {"not an object", "[1, 2]", -1039, "ws://:0"},
        {"port as digit string", "{\"fendor_url\": \"localhost\", \"fendor_port\": \"4000\"}", -1039, "ws://:0"},
        {"no port", "{\"fendor_url\": \"localhost\"}", -1039, "ws://:0"},
        {"url not text", "{\"fendor_url\": 5, \"fendor_port\": 4000}", -1039, "ws://:0"},
        {"port beyond an int", "{\"fendor_url\": \"a\", \"fendor_port\": 1e12}", -1039, "ws://:0"},
        {"good", "{\"fendor_url\": \"localhost\", \"fendor_port\": 4000}", 0, "ws://localhost:4000"},
        {"negative port", "{\"fendor_url\": \"h\", \"fendor_port\": -3}", 0, "ws://h:-3"},
    };
    for (const auto& c : cases) {
        ZCFendorClient client;
        if (c.text != nullptr)
            WriteConfig(c.text);
        else
            boost::filesystem::remove(ConfigPath());
        EXPECT_EQ(client.read_config_file(), c.code) << c.name;
        EXPECT_STREQ(client.get_full_address().c_str(), c.address) << c.name;
        EXPECT_EQ(client.GetError(), tl::Fendor::eFendorNotConnected) << c.name;
        // connect stores the same code and opens nothing for a bad file.
        if (c.code != 0) {
            EXPECT_EQ(client.connect(), c.code) << c.name;
            EXPECT_FALSE(client.is_connected()) << c.name;
        }
    }
    WriteConfig(Config(url70, 4000));
    ZCFendorClient client;
    ASSERT_EQ(client.read_config_file(), 0);
    EXPECT_EQ(std::string(client.get_full_address().c_str()), "ws://" + url70.substr(0, 63) + ":4000");
    // A failed read keeps what an earlier one set.
    WriteConfig("{");
    EXPECT_EQ(client.read_config_file(), -1039);
    EXPECT_EQ(std::string(client.get_full_address().c_str()), "ws://" + url70.substr(0, 63) + ":4000");
    client.disconnect();
    EXPECT_EQ(client.GetError(), tl::Fendor::eFendorNotConnected);
}

TEST_F(Fendor, ExchangesWithTheService)
{
    tolva_test::WebSocketPeer peer("fendor");
    ASSERT_TRUE(peer.Started());
    WriteConfig(Config("127.0.0.1", peer.Port()));
    ZCFendorClient client;
    ASSERT_EQ(client.connect(), 0);
    EXPECT_TRUE(client.is_connected());

    ZCRequestAndResponse html("jedis.get");
    html.request()["args"].push_back("tl:vsk:html_supported");
    const std::string text = html.get_request_text();
    EXPECT_EQ(text.find(' '), std::string::npos);
    client.send(text.c_str());
    html.set_response(client.recv());
    ASSERT_TRUE(html.IsValid()) << html.GetError();
    EXPECT_EQ(html.results(), nlohmann::json::array({"YES"}));

    // The service reads the request with json.loads and sends it back.
    ZCRequestAndResponse other("scanner.plugin.list", "my-id");
    other.request()["args"].push_back(3);
    other.request()["folder"] = "/x";
    std::string reply;
    client.send_and_recv(other.get_request_text().c_str(), reply);
    other.set_response(reply);
    ASSERT_TRUE(other.IsValid());
    EXPECT_EQ(other.results()[0].get<std::string>(),
              "{\"action\":\"scanner.plugin.list\",\"args\":[3],\"folder\":\"/x\",\"request_id\":\"my-id\"}");

    // A copy never shares the connection.
    ZCFendorClient copy(client);
    EXPECT_EQ(copy.GetError(), tl::Fendor::eFendorNotConnected);
    EXPECT_STREQ(copy.get_full_address().c_str(), client.get_full_address().c_str());
    copy = client;
    EXPECT_FALSE(copy.is_connected());
    EXPECT_EQ(copy.recv(), "");
    client.disconnect();
    EXPECT_FALSE(client.is_connected());
    EXPECT_EQ(client.recv(), "");
}

TEST_F(Fendor, RepliesWithinTheDeadline)
{
    // One frame right after the handshake, then silence.
    tolva_test::WebSocketPeer quiet("afterhead");
    ASSERT_TRUE(quiet.Started());
    WriteConfig(Config("127.0.0.1", quiet.Port()));
    ZCFendorClient client;
    ASSERT_EQ(client.connect(), 0);
    client.set_reply_deadline(300);
    std::string text = "before";
    client.recv(text);
    EXPECT_EQ(text, "hi");
    const auto start = Clock::now();
    client.recv(text);
    EXPECT_EQ(text, "hi");
    EXPECT_EQ(client.recv(), "");
    EXPECT_LT(ElapsedMs(start), 2000);
    EXPECT_GE(ElapsedMs(start), 2 * 300 - 10);

    // A reply in pieces 50 ms apart stays one reply.
    tolva_test::WebSocketPeer slow("segments");
    ASSERT_TRUE(slow.Started());
    WriteConfig(Config("127.0.0.1", slow.Port()));
    ZCFendorClient second;
    ASSERT_EQ(second.connect(), 0);
    EXPECT_EQ(second.recv(), "0123456789");
}

TEST_F(Fendor, RemoteHostsNeedTheOptIn)
{
    tolva_test::WebSocketPeer peer("fendor");
    ASSERT_TRUE(peer.Started());
    // 0.0.0.0 is outside 127.0.0.0/8 but reaches this machine, so the
    // opt-in is shown without traffic leaving it.
    WriteConfig(Config("0.0.0.0", peer.Port()));
    ZCFendorClient client;
    const auto start = Clock::now();
    EXPECT_EQ(client.connect(), tl::Fendor::eFendorNoConnection);
    EXPECT_LT(ElapsedMs(start), 1000);
    EXPECT_FALSE(client.allows_remote());
    WriteConfig(Config("0.0.0.0", peer.Port(), true));
    EXPECT_EQ(client.connect(), 0);
    EXPECT_TRUE(client.allows_remote());
}

TEST_F(Fendor, ResponseTable)
{
    ZCRequestAndResponse record("a", "id-1");
    EXPECT_TRUE(record.IsValid());
    EXPECT_TRUE(record.results().is_null());
    const struct {
        const char* text;
        int code;
    } cases[] = {
        {"{\"error_code\": 0, \"results\": []}", 0},
        {"{\"error_code\": 0, \"request_id\": \"id-1\"}", 0},
        {"{\"error_code\": 0, \"request_id\": \"other\"}", -1},
        {"{\"error_code\": 0, \"request_id\": 1}", -1},
        {"{\"results\": [1]}", -1},
        {"{\"error_code\": 5}", 5},
        {"{\"error_code\": -11003}", -11003},
        {"{\"error_code\": \"0\"}", -1},
        {"{\"error_code\": 0.0}", -1},
        {"{\"error_code\": 99999999999}", -1},
        {"{\"error_code\": 18446744073709551615}", -1},
        {"not json", -1},
        {"[0]", -1},
        {"", -1},
        {"{\"error_code\": 0", -1},
    };
    for (const auto& c : cases) {
        record.set_response(c.text);
        EXPECT_EQ(record.GetError(), c.code) << c.text;
        EXPECT_EQ(record.IsValid(), c.code == 0) << c.text;
    }
    record.set_response("{\"error_code\": 0, \"results\": [[\"/p/a.so\", 1]]}");
    EXPECT_EQ(record.results()[0][0], "/p/a.so");
}

TEST_F(Fendor, RequestTextAndIds)
{
    ZCRequestAndResponse first, second;
    EXPECT_EQ(std::atoi(second.get_request_id()), std::atoi(first.get_request_id()) + 1);
    ZCRequestAndResponse own(nullptr, std::string(70, 'i').c_str());
    EXPECT_EQ(std::string(own.get_request_id()), std::string(63, 'i'));
    ZCRequestAndResponse empty(nullptr, "");
    EXPECT_EQ(std::atoi(empty.get_request_id()), std::atoi(second.get_request_id()) + 1);

    ZCRequestAndResponse html("jedis.get", "7");
    html.request()["args"].push_back("tl:vsk:html_supported");
    const std::string text = html.get_request_text();
    const auto r =
        tolva_test::RunPython("import sys,json\n"
                              "t=sys.stdin.read()\n"
                              "d=json.loads(t)\n"
                              "assert ' ' not in t and '\\n' not in t\n"
                              "sys.stdout.write(d['action']+'|'+d['args'][0]+'|'+d['request_id']+'|'+str(len(d)))\n",
                              {}, text);
    ASSERT_EQ(r.status, 0) << text;
    EXPECT_EQ(r.out, "jedis.get|tl:vsk:html_supported|7|3");
    // No action: no "action" member.
    ZCRequestAndResponse bare(nullptr, "x");
    EXPECT_EQ(bare.get_request_text(), "{\"args\":[],\"request_id\":\"x\"}");
}

// Meaningful only as the first record of a process: run in a child.
TEST(FendorIds, FirstInAProcessIsOne)
{
    if (std::getenv("TOLVA_TEST_FRESH_PROCESS") != nullptr) {
        ZCRequestAndResponse first;
        EXPECT_STREQ(first.get_request_id(), "1");
        return;
    }
    ::setenv("TOLVA_TEST_FRESH_PROCESS", "1", 1);
    char self[4096] = {0};
    ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
    const auto r = tolva_test::RunProgram({self, "--gtest_filter=FendorIds.FirstInAProcessIsOne"});
    ::unsetenv("TOLVA_TEST_FRESH_PROCESS");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("[  PASSED  ] 1 test"), std::string::npos) << r.out;
}

class FendorAutoStart : public Fendor {
protected:
    // A python service placed where the client looks for the executable.
    std::string PlaceServer(int port, const std::string& pidFile, mode_t fileMode, mode_t folderMode)
    {
        tl::FM::ZCStPath app(tl::eLocalDomain, tl::eTolvaAppDataFolder);
        const std::string folder = std::string(app.GetNativePathString().c_str()) + "/Fendor/zfendor-server";
        boost::filesystem::create_directories(folder);
        const std::string path = folder + "/zfendor-server";
        tolva_test::WriteFile(path, "#!/usr/bin/python3\n"
                                    "import os, runpy, sys\n"
                                    "os.environ['TOLVA_TEST_PEER_PID_FILE'] = '" +
                                        pidFile +
                                        "'\n"
                                        "sys.argv = ['peer', 'fendor', '" +
                                        std::to_string(port) +
                                        "']\n"
                                        "runpy.run_path('" +
                                        tolva_test::WebSocketPeerScript() + "', run_name='__main__')\n");
        ::chmod(path.c_str(), fileMode);
        ::chmod(folder.c_str(), folderMode);
        return path;
    }
};

TEST_F(FendorAutoStart, StartsATrustedServerOnce)
{
    const int port = FreeLoopbackPort();
    ASSERT_GT(port, 0);
    const std::string pidFile = m_Root + "/server.pid";
    PlaceServer(port, pidFile, 0755, 0755);
    WriteConfig(Config("127.0.0.1", port));
    ZCFendorClient client;
    const auto start = Clock::now();
    const int code = client.connect();
    const long elapsed = ElapsedMs(start);
    const bool started = tolva_test::StopProcessFromPidFile(pidFile);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(started);
    EXPECT_GE(elapsed, 5000);
    EXPECT_LT(elapsed, 9000);
}

TEST_F(FendorAutoStart, LeavesAServerOthersMayChange)
{
    const int port = FreeLoopbackPort();
    ASSERT_GT(port, 0);
    const struct {
        const char* name;
        mode_t file, folder;
    } cases[] = {
        {"group-writable file", 0775, 0755}, {"world-writable folder", 0755, 0777}, {"not executable", 0644, 0755}};
    for (const auto& c : cases) {
        const std::string pidFile = m_Root + "/server.pid";
        PlaceServer(port, pidFile, c.file, c.folder);
        WriteConfig(Config("127.0.0.1", port));
        ZCFendorClient client;
        const auto start = Clock::now();
        EXPECT_EQ(client.connect(), tl::Fendor::eFendorNoConnection) << c.name;
        EXPECT_LT(ElapsedMs(start), 1000) << c.name;
        EXPECT_FALSE(tolva_test::StopProcessFromPidFile(pidFile)) << c.name;
    }
}
