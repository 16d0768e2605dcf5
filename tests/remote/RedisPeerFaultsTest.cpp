// What a server or a peer posing as one can do to a client: answer never,
// stop in the middle, announce enormous replies, answer garbage while the
// client names itself, hold a counter that is no number or ask for a password
// the client does not have. No call may wait without bound, hold memory
// without bound, or leave a client that looks connected and is not.
#include "remote/ZCRedisClient.h"
#include "remote/ZCTolvaRedisReporter.h"

#include "support/FakeRedisPeer.h"
#include "support/RedisServerFixture.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace tl = TOLVA_NAMESPACE;
using tolva_test::FakeRedisPeer;
using Clock = std::chrono::steady_clock;

long ElapsedMs(Clock::time_point start)
{
    return long(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// The most memory the process has held; a thread's new heap arena only
// reserves address space, so resident memory is what tells.
long PeakResidentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

// Runs the call on a thread of its own and waits at most the time for it.
// A call that does not come back is released afterwards by the caller
// (ending the peer), so that a regression fails instead of hanging.
template <class Call> struct Timed {
    explicit Timed(Call call) : future(std::async(std::launch::async, std::move(call))) {}
    bool Within(int milliseconds)
    {
        return future.wait_for(std::chrono::milliseconds(milliseconds)) == std::future_status::ready;
    }
    std::future<decltype(std::declval<Call>()())> future;
};
template <class Call> Timed<Call> Start(Call call)
{
    return Timed<Call>(std::move(call));
}

// A client of the peer's configuration.
struct PeerClient {
    explicit PeerClient(const std::string& config) : client("Same", "coll")
    {
        client.set_config_file_path(config.c_str());
    }
    tl::Redis::ZCRedisClient client;
};

// A real server whose file carries the lines, and a client connected to it.
struct ServedClient {
    bool Start(const std::string& lines)
    {
        tolva_test::RedisServer::Options options;
        options.extraLines = lines;
        return server.Start(options) && client.connect() == 0;
    }
    tolva_test::RedisServer server;
    tl::Redis::ZCRedisClient client{"Amp", "coll"};
};

FakeRedisPeer::Answer Silence(const std::vector<std::string>&)
{
    return {};
}

} // namespace

// A peer that takes commands and never answers, and a real server that
// stopped: the client's connect gives up at its deadline and says so.
TEST(RedisPeerFaults, ConnectGivesUpAtTheReplyDeadline)
{
    FakeRedisPeer silent(&Silence);
    ASSERT_TRUE(silent.Started());
    PeerClient peer(silent.WriteClientConfig("# tolva-reply-deadline-ms 500\n"));
    const auto start = Clock::now();
    auto connect = Start([&] { return peer.client.connect(); });
    const bool returned = connect.Within(8000);
    if (!returned)
        silent.Stop();
    EXPECT_TRUE(returned) << "connect still waits after 8 s";
    if (returned) {
        EXPECT_EQ(connect.future.get(), tl::Redis::eRedisConnectFailed);
        EXPECT_GE(ElapsedMs(start), 450);
        EXPECT_LT(ElapsedMs(start), 3000);
        EXPECT_FALSE(peer.client.is_connected());
        EXPECT_STREQ(peer.client.instance_name(), "");
    }
    EXPECT_EQ(silent.Commands(), std::vector<std::string>{"INCRBY"});
}

TEST(RedisPeerFaults, ACreatedReporterDoesNotWaitForAStoppedServer)
{
    tolva_test::RedisServer server;
    ASSERT_TRUE(server.Start());
    server.Pause();
    // The default deadline: a plug-in instance is created on the host's thread.
    const auto start = Clock::now();
    auto create = Start([] { return std::make_unique<tl::Redis::ZCTolvaRedisReporter>("Amp", "active_plugins"); });
    const bool returned = create.Within(10000);
    server.Resume();
    ASSERT_TRUE(returned) << "the reporter's constructor still waits after 10 s";
    const auto reporter = create.future.get();
    // The default deadline is a few seconds.
    EXPECT_LT(ElapsedMs(start), 5000);
    EXPECT_FALSE(reporter->is_connected());
}

// A connected client whose server stops: the command fails at the deadline
// and the connection is closed; the server back, a new connect works.
TEST(RedisPeerFaults, ACommandToAStoppedServerFailsAndClosesTheConnection)
{
    ServedClient served;
    ASSERT_TRUE(served.Start("# tolva-reply-deadline-ms 400\n"));
    auto& server = served.server;
    auto& client = served.client;
    client.set_value_now("k", "v");
    server.Pause();
    const auto start = Clock::now();
    auto get = Start([&] { return std::string(client.get_value("k").c_str()); });
    const bool returned = get.Within(6000);
    server.Resume();
    ASSERT_TRUE(returned);
    EXPECT_EQ(get.future.get(), "");
    EXPECT_LT(ElapsedMs(start), 3000);
    EXPECT_FALSE(client.is_connected());
    EXPECT_EQ(client.GetError(), tl::Redis::eRedisNotConnected);
    ASSERT_EQ(client.connect(), 0);
    EXPECT_EQ(std::string(client.get_value("k").c_str()), "v");
}

// Waiting for published messages is no reply: an idle subscription outlives
// the deadline many times over.
TEST(RedisPeerFaults, AnIdleSubscriptionIsNotEndedByTheDeadline)
{
    ServedClient served;
    ASSERT_TRUE(served.Start("# tolva-reply-deadline-ms 200\n"));
    auto& server = served.server;
    auto& client = served.client;
    static std::atomic<int> heard{0};
    heard = 0;
    client.subscribe(
        "idle", [](const char*, const char*, void*) { return ++heard, true; }, nullptr);
    ASSERT_TRUE(tolva_test::ReturnsInTime({}, [&] {
        while (server.Cli({"pubsub", "numsub", "idle"}) != "idle\n1\n")
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }));
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    EXPECT_EQ(server.Cli({"pubsub", "numsub", "idle"}), "idle\n1\n");
    server.Cli({"publish", "idle", "hello"});
    EXPECT_TRUE(tolva_test::ReturnsInTime({}, [&] {
        while (heard.load() == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }));
    client.unsubscribe();
}

// Replies that announce more than the client takes are refused at their
// header: neither the wait nor the memory follows what the peer announced.
TEST(RedisPeerFaults, RepliesAboveTheCapAreRefusedBeforeTheyAreRead)
{
    const struct {
        const char* what;
        std::string answer; // to GET
    } cases[] = {
        {"a bulk of 1.5 GB", "$1500000000\r\n" + std::string(65536, 'x')},
        {"a bulk just above the cap", "$1048577\r\n" + std::string(1000, 'x')},
        {"small bulks that add up", "*1000\r\n" +
                                        [] {
                                            std::string s;
                                            for (int i = 0; i < 1000; ++i)
                                                s += "$2000\r\n" + std::string(2000, 'y') + "\r\n";
                                            return s;
                                        }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeRedisPeer peer([&](const std::vector<std::string>& argv) {
            return argv[0] == "GET" ? FakeRedisPeer::Answer{c.answer} : FakeRedisPeer::Plain(argv);
        });
        PeerClient client(peer.WriteClientConfig("# tolva-max-reply-bytes 1048576\n# tolva-reply-deadline-ms 4000\n"));
        ASSERT_EQ(client.client.connect(), 0);
        const long before = PeakResidentKilobytes();
        const auto start = Clock::now();
        auto get = Start([&] { return std::string(client.client.get_value("k").c_str()); });
        const bool returned = get.Within(8000);
        if (!returned)
            peer.Stop();
        ASSERT_TRUE(returned);
        EXPECT_EQ(get.future.get(), "");
        EXPECT_LT(ElapsedMs(start), 2000) << "refused at once, not at the deadline";
        EXPECT_FALSE(client.client.is_connected());
        EXPECT_LT(PeakResidentKilobytes() - before, 16L * 1024);
    }
}

// Within the cap a real server's large value is read whole.
TEST(RedisPeerFaults, AValueWithinTheCapIsRead)
{
    ServedClient served;
    ASSERT_TRUE(served.Start("# tolva-max-reply-bytes 1048576\n"));
    auto& client = served.client;
    const std::string big(1048576 - 64, 'v');
    client.set_value_now("big", big.c_str());
    std::string read;
    ASSERT_EQ(client.read_data(YAML::Load("{key: big}"), read), 0);
    EXPECT_EQ(read, big);
    EXPECT_TRUE(client.is_connected());
}

// Replies to the commands a client sends while it names and registers
// itself: any that is not what the server would say fails the connect.
TEST(RedisPeerFaults, AFailedSetUpFailsTheConnect)
{
    const std::string deep = [] {
        std::string s;
        for (int i = 0; i < 5000; ++i)
            s += "*1\r\n";
        return s + ":1\r\n";
    }();
    const struct {
        const char* what;
        const char* command;
        FakeRedisPeer::Answer answer;
        int result;
    } cases[] = {
        {"a plain peer", "", {}, 0},
        {"garbage for the counter", "INCRBY", {"hello world\r\n"}, tl::Redis::eRedisConnectFailed},
        {"a counter cut short", "INCRBY", {":1", true}, tl::Redis::eRedisConnectFailed},
        {"a counter nested 5000 deep", "INCRBY", {deep}, tl::Redis::eRedisConnectFailed},
        {"a status for the counter", "INCRBY", {"+OK\r\n"}, tl::Redis::eRedisConnectFailed},
        {"an error for the counter", "INCRBY", {"-ERR value is not an integer\r\n"}, tl::Redis::eRedisConnectFailed},
        {"garbage for the name", "CLIENT", {"?\r\n"}, tl::Redis::eRedisConnectFailed},
        {"the registration cut short", "SADD", {":", true}, tl::Redis::eRedisConnectFailed},
        {"a hash write nested 5000 deep", "HMSET", {deep}, tl::Redis::eRedisConnectFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeRedisPeer peer([&](const std::vector<std::string>& argv) {
            return argv[0] == c.command ? c.answer : FakeRedisPeer::Plain(argv);
        });
        PeerClient client(peer.WriteClientConfig("# tolva-reply-deadline-ms 1000\n"));
        auto connect = Start([&] { return client.client.connect(); });
        const bool returned = connect.Within(8000);
        if (!returned)
            peer.Stop();
        ASSERT_TRUE(returned);
        EXPECT_EQ(connect.future.get(), c.result);
        EXPECT_EQ(client.client.is_connected(), c.result == 0);
        if (c.result != 0) {
            EXPECT_STREQ(client.client.instance_name(), "");
            EXPECT_EQ(client.client.GetError(), tl::Redis::eRedisConnectFailed);
        }
    }
}

// A counter that holds no number gives no id: no instance takes the name of
// another, nothing is registered, no hash is written.
TEST(RedisPeerFaults, ACounterThatIsNoNumberRegistersNothing)
{
    tolva_test::RedisServer server;
    ASSERT_TRUE(server.Start());
    server.Cli({"set", "tl:instance_counter", "not a number"});
    tl::Redis::ZCRedisClient first("Same", "coll"), second("Same", "coll");
    EXPECT_EQ(first.connect(), tl::Redis::eRedisConnectFailed);
    EXPECT_EQ(second.connect(), tl::Redis::eRedisConnectFailed);
    EXPECT_FALSE(first.is_connected());
    EXPECT_EQ(server.Cli({"smembers", "tl:active_instances"}), "\n");
    EXPECT_EQ(server.Cli({"keys", "tl:coll:*"}), "\n");
    // A number again: the connect works.
    server.Cli({"set", "tl:instance_counter", "41"});
    EXPECT_EQ(first.connect(), 0);
    EXPECT_STREQ(first.instance_name(), "tl:coll:Same:42");
}

// A server that asks for a password the client configuration lacks.
TEST(RedisPeerFaults, AServerRefusingEveryCommandFailsTheConnect)
{
    tolva_test::RedisServer server;
    tolva_test::RedisServer::Options options;
    options.password = "secret-word";
    options.configPath = tolva_test::MakeTempDir("server") + "/redis.conf";
    ASSERT_TRUE(server.Start(options));
    const std::string config = tolva_test::MakeTempDir("client") + "/tolva-redis-server.conf";
    tolva_test::WriteFile(config, "bind 127.0.0.1\nport " + std::to_string(server.Port()) + "\n");
    tl::Redis::ZCRedisClient client("Amp", "coll");
    client.set_config_file_path(config.c_str());
    EXPECT_EQ(client.connect(), tl::Redis::eRedisConnectFailed);
    EXPECT_FALSE(client.is_connected());
    EXPECT_EQ(client.GetError(), tl::Redis::eRedisConnectFailed);
    EXPECT_EQ(server.Cli({"smembers", "tl:active_instances"}), "\n");
}
