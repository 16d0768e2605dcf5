// The connection against a real redis-server: argument vectors as the server
// sees them, immediate and pipelined, the keys it deletes at disconnect, and
// the hosts it refuses.
#include "remote/ZCRedisConnection.h"

#include "support/RedisServerFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace TOLVA_NAMESPACE;
using Redis::ZCRedisConnection;

// Commands of other clients (redis-cli's own look-ups) are left out.
std::vector<std::string> OwnCommands(const std::vector<std::string>& all)
{
    // Each line has the form a server monitor shows, with every argument in quotes, so the quotes
    // belong to the prefixes compared here.
    std::vector<std::string> own;
    // A search from position 0 can match only at the start of the line, so a command that merely
    // carries one of these words as a later argument stays. The comparison respects case.
    for (const std::string& c : all)
        if (c.rfind("\"COMMAND\"", 0) != 0 && c.rfind("\"ping\"", 0) != 0 && c.rfind("\"echo\"", 0) != 0)
            own.push_back(c);
    return own;
}

// Googletest builds a new fixture for each test, so every test starts with its own server process
// and its own connection, and keys or pending commands never leak from one test into the next.
class RedisConnectionTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes googletest skip the test body, so the tests may rely on a
        // running server and an open connection.
        ASSERT_TRUE(server.Start());
        connection.set_connection_details("127.0.0.1", server.Port());
        ASSERT_EQ(connection.connect(), 0);
        ASSERT_TRUE(connection.is_connected());
    }

    // Members are destroyed in reverse order: the connection goes first, while the server it may
    // still talk to is alive. Swapping the two declarations would reverse that.
    tolva_test::RedisServer server;
    ZCRedisConnection connection;
};

// One row of the table: the calls to make and the complete list of commands the server must see
// for them, in order, one string per command.
struct CommandCase {
    const char* what;
    std::function<void(ZCRedisConnection&)> run;
    std::vector<std::string> seen;
};

TEST_F(RedisConnectionTest, CommandTableIsSentAsExactArgumentVectors)
{
    // Raw string literals keep the quotes readable. The first row also shows that a value with a
    // space stays one argument: "a b" is not split into two.
    const std::vector<CommandCase> cases = {
        {"set", [](ZCRedisConnection& c) { c.set_value_now("k", "a b"); }, {R"("SET" "k" "a b")"}},
        {"set nx px",
         [](ZCRedisConnection& c) { c.set_value_if_not_exist("n", "v", 1500); },
         {R"("SET" "n" "v" "NX" "PX" "1500")"}},
        {"set nx", [](ZCRedisConnection& c) { c.set_value_if_not_exist("n", "v", 0); }, {R"("SET" "n" "v" "NX")"}},
        {"lrem",
         [](ZCRedisConnection& c) { c.remove_from_list_by_value_now("l", "x", -2); },
         {R"("LREM" "l" "-2" "x")"}},
        {"hmset",
         [](ZCRedisConnection& c) {
             // The pairs gather on the connection's own stack until the call that sends them,
             // which also has to empty it: the MSET row below runs on the same connection and
             // expects m1 and m2 alone, without f1 and f2.
             c.append_key_value_to_stack("f1", "v1");
             c.append_key_value_to_stack("f2", 7);
             c.set_hash_from_stack_now("h");
         },
         {R"("HMSET" "h" "f1" "v1" "f2" "7")"}},
        {"mset",
         [](ZCRedisConnection& c) {
             // Values travel as text: a bool becomes the word true and a double gets ten decimals,
             // so 0.5 arrives as 0.5000000000.
             c.append_key_value_to_stack("m1", true);
             c.append_key_value_to_stack("m2", 0.5);
             c.set_values_from_stack_now();
         },
         {R"("MSET" "m1" "true" "m2" "0.5000000000")"}},
        {"eval",
         [](ZCRedisConnection& c) { c.run_lua_2_params("return 1", "a", "b"); },
         {R"("EVAL" "return 1" "2" "a" "b")"}},
        {"client setname", [](ZCRedisConnection& c) { c.set_client_name("me"); }, {R"("CLIENT" "SETNAME" "me")"}},
        {"hincrby", [](ZCRedisConnection& c) { c.increment_hash_value("h", "n", -3); }, {R"("HINCRBY" "h" "n" "-3")"}},
        {"lrange",
         [](ZCRedisConnection& c) {
             // The range 0 to -1 in the expected command means the whole list, since -1 names the
             // last element.
             std::vector<ZCFixedString<1023>> out;
             c.get_list("l", out);
         },
         {R"("LRANGE" "l" "0" "-1")"}},
        {"smove",
         [](ZCRedisConnection& c) { c.move_value_from_set_to_set_now("a", "b", "m"); },
         {R"("SMOVE" "a" "b" "m")"}},
        {"pipelined",
         [](ZCRedisConnection& c) {
             // Pending commands are counted, not answered, until the commit reads their replies;
             // the count therefore goes from 3 back to 0, and the server sees them in the order
             // they were queued.
             c.set_hash_item_pending("h", "f", "v");
             c.publish_pending("ch", "hello");
             c.left_push_to_list_pending("l", "1");
             EXPECT_EQ(c.pending_count(), 3);
             c.commit_pending_commands();
             EXPECT_EQ(c.pending_count(), 0);
         },
         {R"("HSET" "h" "f" "v")", R"("PUBLISH" "ch" "hello")", R"("LPUSH" "l" "1")"}},
    };
    // All rows share one server and one connection, so keys of earlier rows may still exist. That
    // does not disturb the comparison: SET with NX on an existing "n" is shown by the monitor even
    // though it stores nothing.
    for (const CommandCase& c : cases) {
        // The monitor is started anew for each row, so the lines it returns belong to that row
        // only.
        ASSERT_TRUE(server.StartMonitor()) << c.what;
        c.run(connection);
        EXPECT_EQ(OwnCommands(server.StopMonitor()), c.seen) << c.what;
    }
}

TEST_F(RedisConnectionTest, RepliesOfEveryKindAreRead)
{
    // This string is used again below as the key of the wrong type: for the counter, and for the
    // hash write that must not happen.
    connection.set_value_now("s", "text");
    EXPECT_EQ(connection.get_value("s"), "text");
    EXPECT_EQ(connection.get_value("missing"), "");
    EXPECT_FALSE(connection.set_value_if_not_exist("s", "other", 1500)); // nil reply
    EXPECT_TRUE(connection.set_value_if_not_exist("fresh", "x", 0));
    // A missing key counts as 0, so adding 5 answers 5.
    EXPECT_EQ(connection.increment_value("n", 5), 5);
    EXPECT_EQ(connection.increment_value("s", 1), -1); // an error reply
    connection.set_hash_item_now("h", "f", "v");
    EXPECT_EQ(connection.get_type("h"), "hash"); // a status reply
    EXPECT_TRUE(connection.is_type("h", "hash"));
    // A null type name must give false, not a crash.
    EXPECT_FALSE(connection.is_type("h", nullptr));
    EXPECT_EQ(connection.get_type("missing"), "none");
    // Only the first of these three writes may take effect: "h" is a hash, "s" is a string, and
    // the third finds nothing to update. The hash then holds f and g, hence the size of 2.
    connection.set_hash_item_now_if_hash_exists("h", "g", "w");
    connection.set_hash_item_now_if_hash_exists("s", "g", "w");
    connection.set_hash_item_now_if_key_exists("h", "missing", "w");
    std::map<ZCFixedString<511>, ZCFixedString<1023>> hash;
    connection.get_hash("h", hash);
    EXPECT_EQ(hash.size(), 2u);
    EXPECT_EQ(hash[ZCFixedString<511>("g")], "w");
    // Asked through a separate client, so the answer does not depend on the connection under test.
    EXPECT_EQ(server.Cli({"type", "s"}), "string\n");

    // Pushing right twice gives the list a, b. Index 1 is therefore b, and the pop from the left
    // takes a.
    connection.right_push_to_list_now("l", "a");
    connection.right_push_to_list_now("l", "b");
    EXPECT_EQ(connection.get_list_value_by_index("l", "1"), "b");
    EXPECT_EQ(connection.left_pop_list_value("l"), "a");

    connection.set_value_now("p:1", "x");
    connection.set_value_now("p:2", "x");
    std::set<ZCFixedString<511>> keys;
    connection.get_all_keys(keys, "p:*");
    EXPECT_EQ(keys.size(), 2u);
    connection.del_keys_pattern_now("p:*");
    connection.del_keys_pattern_now("p:*"); // none left: still answers
    // The command answers with how many of the named keys exist, so 0 means both are gone.
    EXPECT_EQ(server.Cli({"exists", "p:1", "p:2"}), "0\n");
}

TEST_F(RedisConnectionTest, DisconnectDeletesOnlyRecordedKeysWithOneDel)
{
    connection.set_value_now("a", "1");
    connection.add_set_item_now("s", "m");
    // A key is recorded for deletion for a pending write too, as "h" in the DEL below shows. The
    // HSET itself goes out with the immediate commands after it, so the monitor started later does
    // not see it.
    connection.set_hash_item_pending("h", "f", "v"); // its reply is read before the context goes
    connection.set_value_now("gone", "1");
    // Deleting a key also takes it off the record, which is why "gone" is absent from the DEL.
    connection.del_key_now("gone");
    connection.right_push_to_list_now("list", "kept"); // not a recording command
    ASSERT_TRUE(server.StartMonitor());
    connection.disconnect();
    // The keys come in sorted order, a h s, although they were written as a, s, h.
    EXPECT_EQ(OwnCommands(server.StopMonitor()), (std::vector<std::string>{R"("DEL" "a" "h" "s")"}));
    EXPECT_EQ(connection.GetError(), Redis::eRedisNotConnected);
    EXPECT_EQ(connection.pending_count(), 0);
    EXPECT_EQ(server.Cli({"exists", "a", "s", "h"}), "0\n");
    EXPECT_EQ(server.Cli({"exists", "list"}), "1\n");

    // With recording off nothing is deleted, and no DEL without keys is sent.
    ZCRedisConnection other;
    // Set before the first write, so that "b" is never recorded.
    other.set_should_delete_current_keys(false);
    other.set_connection_details("localhost", server.Port());
    ASSERT_EQ(other.connect(), 0);
    other.set_value_now("b", "1");
    EXPECT_TRUE(other.keys_to_delete().empty());
    ASSERT_TRUE(server.StartMonitor());
    other.disconnect();
    EXPECT_TRUE(OwnCommands(server.StopMonitor()).empty());
    EXPECT_EQ(server.Cli({"exists", "b"}), "1\n");
}

TEST_F(RedisConnectionTest, ReconnectFreesTheEarlierContextAndItsPendingCount)
{
    connection.set_value_pending("k", "v");
    ASSERT_EQ(connection.connect(), 0);
    EXPECT_EQ(connection.pending_count(), 0);
    EXPECT_EQ(server.Cli({"exists", "k"}), "0\n"); // written, then deleted by the first disconnect
    // A reply left over from the earlier context would be taken for the answer to one of these
    // commands, and the value read would be wrong.
    connection.set_value_now("k2", "v");
    EXPECT_EQ(connection.get_value("k2"), "v");
}

TEST(RedisConnectionValues, StackValueTexts)
{
    Redis::ZTStack stack;
    // The 1500 characters are cut to the 1023 a stack value can hold.
    ZCRedisConnection::append_key_value_to_stack("t", std::string(1500, 'x').c_str(), stack);
    ZCRedisConnection::append_key_value_to_stack("b", false, stack);
    // The cast selects the long long overload, as INT64_MIN may have another integer type of the
    // same width.
    ZCRedisConnection::append_key_value_to_stack("i", (long long)INT64_MIN, stack);
    ZCRedisConnection::append_key_value_to_stack("d", -1.25, stack);
    // The whole part of 1e30 alone has 31 digits, so the expected 31 characters leave no room for
    // a point or decimals.
    ZCRedisConnection::append_key_value_to_stack("big", 1e30, stack);
    // Hex text is padded to 16 upper-case digits, so the leading zeros of the value stay.
    ZCRedisConnection::append_key_hex_value_to_stack("h", 0x00AB00CD0012EF34ull, stack);
    ASSERT_EQ(stack.size(), 6u);
    EXPECT_EQ(stack[0].second.size(), 1023u);
    EXPECT_EQ(stack[1].second, "false");
    EXPECT_EQ(stack[2].second, "-9223372036854775808");
    EXPECT_EQ(stack[3].second, "-1.2500000000");
    EXPECT_EQ(stack[4].second.size(), 31u);
    EXPECT_EQ(stack[5].second, "0x00AB00CD0012EF34");

    ZCRedisConnection connection;
    connection.append_key_hex_value_to_stack("h", 255u); // the own stack keeps decimal
    EXPECT_EQ(connection.stack().at(0).second, "255");
}

TEST(RedisConnectionHosts, OnlyLoopbackHostsAreReached)
{
    struct Case {
        const char* host;
        bool loopback;
    };
    const Case cases[] = {{"localhost", true},    {"127.0.0.1", true},    {"127.255.3.4", true}, {"::1", true},
                          {"128.0.0.1", false},   {"10.0.0.1", false},    {"127.0.0", false},    {"127.0.0.256", false},
                          {"127.0.0.1.5", false}, {"example.com", false}, {"", false},           {"0127.0.0.1", false}};
    for (const Case& c : cases)
        EXPECT_EQ(Redis::IsLoopbackHost(c.host), c.loopback) << c.host;

    ZCRedisConnection connection;
    // This address is reserved for documentation, so the test names no real host.
    connection.set_connection_details("192.0.2.1", 6379);
    // The refusal must be reported in exactly one line, so standard output is captured around the
    // connect and its line breaks are counted.
    testing::internal::CaptureStdout();
    EXPECT_EQ(connection.connect(), Redis::eRedisConnectFailed);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    EXPECT_FALSE(connection.is_connected());
}

TEST(RedisConnectionHosts, CommandsWithoutConnectionSendNothing)
{
    ZCRedisConnection connection;
    EXPECT_EQ(connection.GetError(), Redis::eRedisNotConnected);
    connection.set_connection_details("127.0.0.1", tolva_test::RedisServer::FreeLoopbackPort());
    EXPECT_EQ(connection.connect(), Redis::eRedisConnectFailed); // nobody listens
    // Without a context nothing may be queued, so the count stays 0. Each call below then returns
    // its own fallback value instead of touching a missing connection.
    connection.set_value_pending("k", "v");
    EXPECT_EQ(connection.pending_count(), 0);
    EXPECT_EQ(connection.get_type("k"), "no reply");
    EXPECT_EQ(connection.increment_value("k", 1), -1);
    EXPECT_EQ(connection.get_value("k"), "");
    EXPECT_FALSE(connection.set_value_if_not_exist("k", "v", 0));
    // Disconnecting without ever having been connected must simply return.
    connection.disconnect();
}

} // namespace
