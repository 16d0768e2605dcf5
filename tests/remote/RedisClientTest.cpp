// The client against a real redis-server that runs from the configuration
// file the client reads: registration, naming, details, the data places of
// read_data/write_data and the paths they refuse.
#include "remote/ZCRedisClient.h"

#include "support/RedisServerFixture.h"
#include "support/TestEnvironment.h"

#include "files/FMSystemFolders.h"

#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <boost/filesystem.hpp>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace TOLVA_NAMESPACE;
using Redis::ZCRedisClient;
namespace fs = boost::filesystem;

// googletest builds a new fixture object for each TEST_F, so each of those tests starts its own
// server and drops it at the end. The suites further down use plain TEST because they need no
// server or start one with other options.
class RedisClientTest : public testing::Test {
protected:
    // A fatal failure in SetUp makes googletest skip the test body, so the tests can use the
    // server without checking it again.
    void SetUp() override { ASSERT_TRUE(server.Start()); }
    tolva_test::RedisServer server;
};

TEST_F(RedisClientTest, RegistersNamesAndDescribesItself)
{
    EXPECT_TRUE(ZCRedisClient::is_redis_enabled());
    // The clients here are given no path of their own, so this equality is what ties them to the
    // fixture's server.
    EXPECT_EQ(std::string(ZCRedisClient::get_default_config_file_path().c_str()), server.ConfigPath());
    ZCRedisClient client("Skellan Amp Stereo", "active_plugins");
    ASSERT_EQ(client.connect(), 0);
    int port = 0;
    ZCFixedString<127> host;
    client.get_connection_details(host, port);
    EXPECT_EQ(host, "127.0.0.1");
    EXPECT_EQ(port, server.Port());

    const std::string name = client.instance_name();
    // The name is the prefix, the category, the name with its spaces turned into underscores, and
    // the id. It is copied into a std::string because connect and disconnect below change what the
    // client reports.
    EXPECT_EQ(name, "tl:active_plugins:Skellan_Amp_Stereo:" + std::to_string(client.instance_id()));
    EXPECT_EQ(server.Cli({"sismember", "tl:active_instances", name}), "1\n");
    // CLIENT LIST separates its fields with spaces, so the trailing space stops an id of 1 from
    // matching a name that ends in 12.
    EXPECT_NE(server.Cli({"client", "list"}).find("name=" + name + " "), std::string::npos);

    std::map<std::string, std::string> fields;
    {
        std::string out = server.Cli({"hgetall", name});
        std::istringstream lines(out);
        std::string field, value;
        // The reply alternates field and value lines, and both reads must succeed before a pair is
        // stored. A value holding a line break would shift every later pair.
        while (std::getline(lines, field) && std::getline(lines, value))
            fields[field] = value;
    }
    EXPECT_EQ(fields["redis key"], name);
    EXPECT_EQ(fields["process id"], std::to_string(getpid()));
    EXPECT_EQ(fields["redis config file"], server.ConfigPath());
    EXPECT_EQ(fields["ARCH"], "64");
    EXPECT_EQ(fields["operating system"], "Linux");
    EXPECT_EQ(fields["tlNS"], "tlTolvaV10_0_4_15");
    EXPECT_EQ(fields["endian"], "__LITTLE_ENDIAN__");
    EXPECT_EQ(fields["kUseBkgConsole"], "Off");
    // GCC 13.2.1 would give 13 * 10000 + 2 * 100 + 1 = 130201.
    EXPECT_EQ(fields["compiler"], std::to_string(__GNUC__ * 10000 + __GNUC_MINOR__ * 100 + __GNUC_PATCHLEVEL__));
    EXPECT_FALSE(fields["build configuration"].empty());
    EXPECT_NE(fields["build configuration"], "Unknown");
    // Ten characters of date, a hyphen and eight of time make 19; the digits themselves vary from
    // run to run.
    EXPECT_EQ(fields["initialization time"].size(), 19u); // YYYY/MM/DD-HH:MM:SS
    // Eleven fields are looked up by name above, so the total also pins two more. Looking up a
    // missing field with operator[] would add an empty entry and raise this count, but its own
    // check would have failed first.
    EXPECT_EQ(fields.size(), 13u);

    // A new id per connect; the old name is moved aside and its hash deleted.
    const long long firstID = client.instance_id();
    // This connects again without a disconnect, so connect itself has to retire the earlier
    // registration. The variable name still holds the old name for the checks that follow.
    ASSERT_EQ(client.connect(), 0);
    EXPECT_GT(client.instance_id(), firstID);
    EXPECT_EQ(server.Cli({"sismember", "tl:deactive_instances", name}), "1\n");
    EXPECT_EQ(server.Cli({"exists", name}), "0\n");

    const std::string second = client.instance_name();
    client.disconnect();
    EXPECT_EQ(server.Cli({"sismember", "tl:active_instances", second}), "0\n");
    EXPECT_EQ(server.Cli({"sismember", "tl:deactive_instances", second}), "1\n");
    EXPECT_EQ(server.Cli({"exists", second}), "0\n");
    // The last error tells a caller that the client is no longer connected, even though the
    // disconnect itself did its work.
    EXPECT_EQ(client.GetError(), Redis::eRedisNotConnected);
}

TEST_F(RedisClientTest, ConnectAndDisconnectSendTheseCommands)
{
    ZCRedisClient client("seq", "c");
    // Monitoring starts before connect so that the very first command is captured.
    ASSERT_TRUE(server.StartMonitor());
    ASSERT_EQ(client.connect(), 0);
    const std::string name = client.instance_name();
    client.disconnect();
    std::vector<std::string> seen;
    // rfind with position 0 is a prefix test. COMMAND and ping entries are dropped because one
    // extra entry would break the exact count and shift the indexes below. The match is
    // case-sensitive.
    for (const std::string& c : server.StopMonitor())
        if (c.rfind("\"COMMAND\"", 0) != 0 && c.rfind("\"ping\"", 0) != 0)
            seen.push_back(c);
    const std::string q = "\"" + name + "\"";
    // This is an ASSERT because the checks below index up to seen[6].
    ASSERT_EQ(seen.size(), 7u);
    // The counter comes first because the instance name ends in the id it returns.
    EXPECT_EQ(seen[0], R"("INCRBY" "tl:instance_counter" "1")");
    EXPECT_EQ(seen[1], R"("CLIENT" "SETNAME" )" + q);
    // The name leaves the inactive set before it joins the active one, so it is never listed in
    // both.
    EXPECT_EQ(seen[2], R"("SREM" "tl:deactive_instances" )" + q);
    EXPECT_EQ(seen[3], R"("SADD" "tl:active_instances" )" + q);
    // Just the start is compared, since the process id and the later fields differ between runs.
    EXPECT_EQ(seen[4].rfind("\"HMSET\" " + q + " \"redis key\" " + q + " \"process id\" ", 0), 0u) << seen[4];
    // SMOVE takes the name out of one set and puts it into the other in a single command, so no
    // other client sees it in neither.
    EXPECT_EQ(seen[5], R"("SMOVE" "tl:active_instances" "tl:deactive_instances" )" + q);
    EXPECT_EQ(seen[6], "\"DEL\" " + q); // the shared set is never deleted
}

TEST_F(RedisClientTest, TheSharedActiveSetOutlivesAnInstance)
{
    ZCRedisClient stays("stays", "");
    ZCRedisClient leaves("", "");
    ASSERT_EQ(stays.connect(), 0);
    ASSERT_EQ(leaves.connect(), 0);
    // An empty name and category drop out together with their colons: id 7 gives "tl:7", not
    // "tl:::7".
    EXPECT_EQ(std::string(leaves.instance_name()), "tl:" + std::to_string(leaves.instance_id()));
    leaves.disconnect();
    EXPECT_EQ(server.Cli({"sismember", "tl:active_instances", stays.instance_name()}), "1\n");
}

TEST_F(RedisClientTest, WriteDataServesEveryPlaceAndRecordsNone)
{
    ZCRedisClient client("writer", "");
    ASSERT_EQ(client.connect(), 0);
    // The explicit length keeps the zero byte. Built from the literal alone, the string would end
    // after "a", and the length checks of 3 below would fail.
    const std::string bytes("a\0b", 3);
    // One map names six destinations, hash-name and hash-key together forming one, and a single
    // call has to serve them all.
    YAML::Node map = YAML::Load("{key: results, hash-name: shared, hash-key: f, list-right: l, set: s, "
                                "publish: ch, path: out.txt}");
    EXPECT_EQ(client.write_data(bytes, map), 0);
    EXPECT_EQ(server.Cli({"strlen", "results"}), "3\n");
    EXPECT_EQ(server.Cli({"hstrlen", "shared", "f"}), "3\n");
    // A relative path is taken from the data folder, not from the working directory.
    EXPECT_EQ(tolva_test::ReadFile(std::string(ZCRedisClient::get_data_folder().c_str()) + "/out.txt"), bytes);
    EXPECT_EQ(client.write_data("x", YAML::Load("{unknown: 1}")), Redis::eRedisNoKnownKey);
    // A sequence is not a map, so "key" as a list item names no destination. The answer is an
    // error code rather than a YAML exception.
    EXPECT_EQ(client.write_data("x", YAML::Load("[key]")), Redis::eRedisNoKnownKey);

    // Destinations a tool named are its own: they survive the disconnect.
    client.disconnect();
    // EXISTS returns how many of the given keys are present. The 4 therefore also proves that the
    // set and the list were written, which nothing above checks.
    EXPECT_EQ(server.Cli({"exists", "results", "shared", "s", "l"}), "4\n");
}

TEST_F(RedisClientTest, ReadDataTakesTheLastSourcePresent)
{
    ZCRedisClient client("reader", "");
    ASSERT_EQ(client.connect(), 0);
    server.Cli({"set", "k", "from key"});
    server.Cli({"rpush", "l", "first", "second"});
    server.Cli({"hset", "h", "f", "from hash"});
    std::string out;
    // Both sources exist, so getting "first" shows that the list overrides the plain key.
    EXPECT_EQ(client.read_data(YAML::Load("{key: k, list-left: l}"), out), 0);
    EXPECT_EQ(out, "first");
    EXPECT_EQ(client.read_data(YAML::Load("{hash-name: h, hash-key: f}"), out), 0);
    EXPECT_EQ(out, "from hash");
    EXPECT_EQ(client.read_data(YAML::Load("{list-right: l}"), out), 0);
    EXPECT_EQ(out, "second");
    // A hash is a source only when the field is named too; hash-name alone counts as no known key.
    EXPECT_EQ(client.read_data(YAML::Load("{hash-name: h}"), out), Redis::eRedisNoKnownKey);
}

TEST(RedisClientPaths, DataPlacesStayInsideTheirRoots)
{
    // This client never connects: the path destination works without a server.
    ZCRedisClient client("paths", "");
    const std::string data = ZCRedisClient::get_data_folder().c_str();
    struct stat info {};
    ASSERT_EQ(stat(data.c_str(), &info), 0);
    // The mask strips the file type bits that st_mode also carries, leaving the permissions:
    // access for the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    const std::string outside = tolva_test::MakeTempDir("outside");
    const std::string added = tolva_test::MakeTempDir("added");
    tolva_test::WriteFile(outside + "/secret", "secret");
    fs::create_symlink(outside + "/secret", data + "/planted");
    fs::create_directory_symlink(outside, data + "/linked-folder");
    // Opening a FIFO for reading normally blocks until a writer appears, so a client that simply
    // opened it would hang here instead of returning an error.
    ASSERT_EQ(mkfifo((data + "/fifo").c_str(), 0600), 0);
    fs::create_directory(data + "/sub");

    struct Case {
        std::string path;
        int write; // result of write_data; read_data gives the same unless noted
        int read;
    };
    // The first three rows are accepted, the absolute one because it lies inside the data folder.
    // "sub/../../escape.txt" goes down one level and up two, ending above the folder. "planted"
    // and "linked-folder" are names inside it whose links lead out, and "sub" is a directory. The
    // row under the added folder is refused because that root is registered after the loop. The
    // last path is 8 bytes with a zero in the middle; cut at the zero, it would pass as the plain
    // name "nul".
    const Case cases[] = {
        {"plain.txt", 0, 0},
        {"sub/inner.txt", 0, 0},
        {data + "/absolute.txt", 0, 0},
        {"../escape.txt", eFMWrongParameters, eFMWrongParameters},
        {"sub/../../escape.txt", eFMWrongParameters, eFMWrongParameters},
        {outside + "/written.txt", eFMWrongParameters, eFMWrongParameters},
        {"planted", eFMWrongParameters, eFMWrongParameters},
        {"linked-folder/secret", eFMWrongParameters, eFMWrongParameters},
        {"fifo", eFMWrongParameters, eFMWrongParameters},
        {"sub", eFMWrongParameters, eFMWrongParameters},
        {added + "/before-adding.txt", eFMWrongParameters, eFMWrongParameters},
        {std::string("nul\0byte", 8), eFMWrongParameters, eFMWrongParameters},
    };
    for (const Case& c : cases) {
        YAML::Node map;
        // Assigning the node directly carries the path over byte for byte, with no YAML quoting to
        // alter the zero byte.
        map["path"] = c.path;
        // The write has to come before the read, since accepted rows read back the file this call
        // creates.
        EXPECT_EQ(client.write_data("payload", map), c.write) << c.path;
        // The marker shows that a refused read leaves the caller's string alone instead of
        // clearing it.
        std::string out = "untouched";
        EXPECT_EQ(client.read_data(map, out), c.read) << c.path;
        EXPECT_EQ(out, c.read == 0 ? "payload" : "untouched") << c.path;
    }
    // The error codes alone don't prove that nothing was written, so the link's target and the
    // outside folder are inspected too.
    EXPECT_EQ(tolva_test::ReadFile(outside + "/secret"), "secret");
    EXPECT_FALSE(fs::exists(outside + "/written.txt"));
    EXPECT_FALSE(fs::exists(fs::path(data).parent_path() / "escape.txt"));

    // The call is static and takes effect for a client that already exists.
    EXPECT_EQ(ZCRedisClient::add_data_root(added.c_str()), 0);
    YAML::Node map;
    map["path"] = added + "/after-adding.txt";
    EXPECT_EQ(client.write_data("payload", map), 0);
    EXPECT_EQ(tolva_test::ReadFile(added + "/after-adding.txt"), "payload");
    map["path"] = "";
    // An empty path is reported as a wrong parameter, not as eRedisNoKnownKey, because the path
    // key itself was present.
    EXPECT_EQ(client.write_data("payload", map), eFMWrongParameters);

    // Over 64 MiB either way is refused, touching nothing.
    fs::resize_file(fs::path(data) / "plain.txt", 64u * 1024 * 1024 + 1); // sparse
    map["path"] = "plain.txt";
    std::string out = "untouched";
    EXPECT_EQ(client.read_data(map, out), eFMWrongParameters);
    EXPECT_EQ(out, "untouched");
    EXPECT_EQ(client.write_data(std::string(64u * 1024 * 1024 + 1, 'x'), map), eFMWrongParameters);
    // The file keeps its 67108865 bytes, so the oversized write was turned down before the file
    // was truncated.
    EXPECT_EQ(fs::file_size(fs::path(data) / "plain.txt"), 64u * 1024 * 1024 + 1);
}

TEST(RedisClientConfig, ConfigurationFileTable)
{
    // portValue is compared only when port is true, while the host and password are compared in
    // every row and must be empty when absent.
    struct Case {
        const char* what;
        std::string text;
        bool port;
        int portValue;
        bool host;
        const char* hostValue;
        const char* password;
    };
    // Commented lines are skipped, leading spaces and tabs are allowed, and the first of several
    // bind addresses is taken. A port too large to hold leaves hasPort false but does not fail the
    // parse. Quotes around a password and a comment after it are removed.
    const Case cases[] = {
        {"after comments", "# bind 10.0.0.1\n# port 1\nbind 127.0.0.1\nport 6380\n", true, 6380, true, "127.0.0.1", ""},
        {"indented", "  port   7000\n\tbind localhost ::1\n", true, 7000, true, "localhost", ""},
        {"neither", "save \"\"\nappendonly no\n", false, 0, false, "", ""},
        {"bad port", "port 99999999999999\n", false, 0, false, "", ""},
        {"not at a line start", "xport 7001\n", false, 0, false, "", ""},
        {"password quoted", "requirepass \"s3cret\"\n", false, 0, false, "", "s3cret"},
        {"password plain", "requirepass s3cret # comment\n", false, 0, false, "", "s3cret"},
    };
    for (const Case& c : cases) {
        // A new object per row keeps one row's values from showing up in the next.
        Redis::ZTRedisServerConfig config;
        ASSERT_TRUE(Redis::ParseRedisServerConfig(c.text, config)) << c.what;
        EXPECT_EQ(config.hasPort, c.port) << c.what;
        if (c.port) {
            EXPECT_EQ(config.port, c.portValue) << c.what;
        }
        EXPECT_EQ(config.hasHost, c.host) << c.what;
        EXPECT_EQ(config.host, c.hostValue) << c.what;
        EXPECT_EQ(config.password, c.password) << c.what;
    }

    // A file with neither line still enables the client, with the defaults.
    const std::string dir = tolva_test::MakeTempDir("config");
    tolva_test::WriteFile(dir + "/neither.conf", "# nothing here\n");
    ZCRedisClient client("c", "");
    client.set_config_file_path((dir + "/neither.conf").c_str());
    client.read_config_file();
    EXPECT_TRUE(client.is_configured());
    ZCFixedString<127> host;
    int port = 0;
    client.get_connection_details(host, port);
    EXPECT_EQ(host, "localhost");
    EXPECT_EQ(port, 63179);
    // A bad port keeps the earlier one.
    tolva_test::WriteFile(dir + "/bad.conf", "port 6381\n");
    client.set_config_file_path((dir + "/bad.conf").c_str());
    client.read_config_file();
    tolva_test::WriteFile(dir + "/bad.conf", "port 123456789012\n");
    // The same client reads the same path twice. The unusable number leaves 6381 from the first
    // read in place and does not bring back the default 63179.
    client.read_config_file();
    client.get_connection_details(host, port);
    EXPECT_EQ(port, 6381);

    // No file: never configured, never connected.
    ZCRedisClient missing("m", "");
    missing.set_config_file_path((dir + "/missing.conf").c_str());
    // Without a file the result is eRedisNotConnected; eRedisConnectFailed, used in the tests
    // below, is for a file that was found but gave no usable connection.
    EXPECT_EQ(missing.connect(), Redis::eRedisNotConnected);
    EXPECT_FALSE(missing.is_configured());
}

TEST(RedisClientConfig, ANonLoopbackBindIsRefused)
{
    const std::string dir = tolva_test::MakeTempDir("config");
    tolva_test::WriteFile(dir + "/far.conf", "bind 192.0.2.7\nport 6379\n");
    ZCRedisClient client("c", "");
    client.set_config_file_path((dir + "/far.conf").c_str());
    // Capturing starts right before connect so that the line count below covers the output of that
    // call alone.
    testing::internal::CaptureStdout();
    EXPECT_EQ(client.connect(), Redis::eRedisConnectFailed);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1);
    // A refused connection gets no name, since no id was ever drawn for it.
    EXPECT_STREQ(client.instance_name(), "");
}

TEST(RedisClientConfig, APasswordInTheFileIsSentFirst)
{
    tolva_test::RedisServer server;
    tolva_test::RedisServer::Options options;
    options.password = "s3cret";
    // The server is started here rather than by the fixture because the fixture passes no password
    // option.
    ASSERT_TRUE(server.Start(options));
    ZCRedisClient right("right", "");
    ASSERT_EQ(right.connect(), 0);
    right.subscribe("guarded", nullptr, nullptr); // the subscriber sends AUTH too
    bool subscribed = false;
    // The subscription takes effect some time after subscribe returns, so the server is polled: up
    // to 300 tries with 10 ms between them, about 3 seconds of waiting. The reply gives the
    // channel and its subscriber count on separate lines.
    for (int i = 0; i < 300 && !subscribed; ++i) {
        subscribed = server.Cli({"pubsub", "numsub", "guarded"}) == "guarded\n1\n";
        if (!subscribed)
            usleep(10000);
    }
    EXPECT_TRUE(subscribed);
    right.unsubscribe();

    const std::string dir = tolva_test::MakeTempDir("config");
    // Host and port match the running server, so the password is the only reason left for connect
    // to fail.
    tolva_test::WriteFile(dir + "/wrong.conf",
                          "bind 127.0.0.1\nport " + std::to_string(server.Port()) + "\nrequirepass wrong\n");
    ZCRedisClient wrong("wrong", "");
    wrong.set_config_file_path((dir + "/wrong.conf").c_str());
    EXPECT_EQ(wrong.connect(), Redis::eRedisConnectFailed);
}

TEST(RedisClientConfig, WriteConfigFileReplacesPortAndBindOnly)
{
    const std::string dir = tolva_test::MakeTempDir("config");
    const std::string file = dir + "/server.conf";
    tolva_test::WriteFile(file, "# keep me\nbind 127.0.0.1\nsave \"\"\nport 1234\n");
    ZCRedisClient client("c", "");
    client.set_config_file_path(file.c_str());
    client.set_connection_details("localhost", 6390);
    EXPECT_EQ(client.write_config_file(), 0);
    // Comparing the whole text shows that the new values replace the old ones in place, with the
    // comment, the save line and the line order kept.
    EXPECT_EQ(tolva_test::ReadFile(file), "# keep me\nbind localhost\nsave \"\"\nport 6390\n");
    // The client is first given other details, so the values checked below can only have come from
    // the file and not from memory.
    client.set_connection_details("127.0.0.2", 1);
    client.read_config_file();
    ZCFixedString<127> host;
    int port = 0;
    client.get_connection_details(host, port);
    EXPECT_EQ(host, "localhost");
    EXPECT_EQ(port, 6390);
}

} // namespace
