// The text-command handler: runs of YAML texts with and without a reporter,
// replies at their places, the help texts, commands published with redis-cli
// on the instance channel, and stops and failures that must neither hang nor
// end the process.
#include "remote/ZCTolvaTextCommandHandler.h"

#include "support/RedisServerFixture.h"
#include "support/TextCommandDoubles.h"

#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace TOLVA_NAMESPACE;
using Redis::ZCTolvaRedisReporter;
using tolva_test::Eventually;
using tolva_test::ListeningReporter;
using tolva_test::TestHandler;

class TextCommandTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.Start()); }
    std::string Cli(const std::vector<std::string>& args) { return server.Cli(args); }
    std::string Ping(const ZCTolvaRedisReporter& reporter) { return Cli({"hget", reporter.instance_name(), "ping"}); }
    bool Listening(const std::string& channel)
    {
        return Eventually([&] { return Cli({"pubsub", "numsub", channel}) == channel + "\n1\n"; });
    }
    bool NotListening(const std::string& channel)
    {
        return Eventually([&] { return Cli({"pubsub", "numsub", channel}) == channel + "\n0\n"; });
    }

    tolva_test::RedisServer server;
};

// Runs a text and keeps what it printed.
int RunText(ZCTolvaTextCommandHandler& handler, const std::string& text, std::string& printed,
            Utils::ZCStMemObj* output = nullptr)
{
    testing::internal::CaptureStdout();
    const int rc = handler.handle_text_commands(text.c_str(), output);
    printed = testing::internal::GetCapturedStdout();
    return rc;
}

TEST_F(TextCommandTest, RunsOfTexts)
{
    ZCTolvaRedisReporter reporter("runs", "test");
    ASSERT_TRUE(reporter.is_connected());
    TestHandler handler(&reporter);
    const std::string longName(200, 'n');
    struct Case {
        std::string text;
        int rc;
        int pings;           // increments of "ping"
        std::string printed; // a part of what it prints; empty: prints nothing
    };
    const std::vector<Case> cases = {
        {"", 0, 0, ""},
        {"{command: ping}", 0, 1, ""},
        {"{command: fail}\n---\n{command: ping}", 0, 1, ""},
        {"{command: ping}\n---\n{command: fail}", -7, 1, ""},
        {"[{command: ping}, {foo: 1}, {command: ping}]", -1, 1, ""},
        {"[{command: nope}, 7, {command: ping}]", 0, 1, "Unknown text command: nope\n"},
        {"[{command: ping}, {command: fail}]", -7, 1, ""},
        {"ping", 0, 1, ""},
        {"hello", 0, 0, ""},
        {"~", 0, 0, ""},
        {"{command: [ping]}", -1, 0, ""},
        {"{foo: ping}", -1, 0, ""},
        {"{command: unknown-name}", eNotImplemented, 0, "Unknown text command: unknown-name\n"},
        {"{command: " + longName + "}", 3, 0, ""},
        {"{command: read-number, value: 12}", 12, 0, ""},
        {"{command: read-number, value: twelve}", -1, 0, "bad conversion"},
        {"{command: ping, return-value: {command-id: [1]}}", -1, 1, "bad conversion"},
        {"{command: ping}\n---\n{command: [unclosed", -1, 0, "end of sequence"},
        {"{command: ping}, x", -1, 0, "makes no progress"},
        {"[{command: ping}], {command: ping}", -1, 0, "makes no progress"},
        {"{command: throw}", eExceptionErr, 0, "test failure"},
        {"{command: bad-alloc}\n---\n{command: ping}", eExceptionErr, 0, "bad_alloc"},
    };
    long long pings = 0;
    for (const Case& c : cases) {
        std::string printed;
        EXPECT_EQ(RunText(handler, c.text, printed), c.rc) << c.text;
        pings += c.pings;
        EXPECT_EQ(Ping(reporter), pings ? std::to_string(pings) + "\n" : "\n") << c.text;
        if (c.printed.empty())
            EXPECT_EQ(printed, "") << c.text;
        else
            EXPECT_NE(printed.find(c.printed), std::string::npos) << c.text << " printed " << printed;
    }
    // A single map: 0 or -1 only, whatever the command answered.
    EXPECT_EQ(handler.handle_text_command(YAML::Load("{command: fail}"), nullptr), 0);
    EXPECT_EQ(handler.handle_text_command(YAML::Load("{nothing: 1}"), nullptr), -1);
    EXPECT_EQ(handler.handle_text_command(YAML::Load("{command: throw}"), nullptr), eExceptionErr);
    EXPECT_EQ(handler.handle_text_commands(nullptr, nullptr), 0);
}

TEST_F(TextCommandTest, RepliesAtTheirPlaces)
{
    ZCTolvaRedisReporter reporter("replies", "test");
    ASSERT_TRUE(reporter.is_connected());
    TestHandler handler(&reporter);
    struct Case {
        const char* text;
        const char* reply; // on list "replies"; null: none
    };
    const Case cases[] = {
        {"{command: ping, return-value: {command-id: 7, list-right: replies}}", "7;0"},
        {"{command: ping, return-value: {list-right: replies}}", "0"},
        {"{command: fail, return-value: {command-id: abc, list-right: replies}}", "abc;-7"},
        {"{command: unknown-name, return-value: {list-right: replies}}", "-25"},
        {"{command: unknown-name, return-value: {command-id: 3, list-right: replies}}", "3;-25"},
        {"{command: ping, command-id: 5, return-value: {list-right: replies}}", "0"},
        {"{command: &c ping, return-value: {command-id: *c, list-right: replies}}", "ping;0"},
        {"--- !tag\n? command\n: fail\nreturn-value:\n  list-right: replies\n  command-id: '8'\n", "8;-7"},
        {"{command: ping, return-value: replies}", nullptr},
        {"{command: ping, return-value: {command-id: 1}}", nullptr}, // no place named
        {"{command: read-number, value: x, return-value: {list-right: replies}}", nullptr},
    };
    for (const Case& c : cases) {
        Cli({"del", "replies"});
        std::string printed;
        RunText(handler, c.text, printed);
        EXPECT_EQ(Cli({"lrange", "replies", "0", "-1"}), std::string(c.reply ? c.reply : "") + "\n") << c.text;
    }

    // Every place the map names gets the reply.
    Cli({"del", "replies"});
    std::string printed;
    RunText(handler,
            "{command: ping, return-value: {command-id: 9, list-left: replies, key: reply-key, hash-name: h, "
            "hash-key: f, set: s, stdout: 1}}",
            printed);
    EXPECT_EQ(Cli({"lrange", "replies", "0", "-1"}), "9;0\n");
    EXPECT_EQ(Cli({"get", "reply-key"}), "9;0\n");
    EXPECT_EQ(Cli({"hget", "h", "f"}), "9;0\n");
    EXPECT_EQ(Cli({"smembers", "s"}), "9;0\n");
    EXPECT_EQ(printed, "9;0");

    // Without a reporter the command runs and nothing is written.
    TestHandler alone;
    Cli({"del", "replies"});
    EXPECT_EQ(RunText(alone, "{command: fail, return-value: {list-right: replies}}", printed), -7);
    EXPECT_EQ(Cli({"exists", "replies"}), "0\n");
}

TEST_F(TextCommandTest, ACommandTakesItsReplyOver)
{
    ZCTolvaRedisReporter reporter("later", "test");
    ASSERT_TRUE(reporter.is_connected());
    {
        TestHandler handler(&reporter);
        std::string printed;
        EXPECT_EQ(
            RunText(handler, "{command: reply-later, return-value: {command-id: 4, list-right: replies}}", printed), 0);
        EXPECT_EQ(Cli({"blpop", "replies", "5"}), "replies\n4;42\n");
        // Without a reply to write there is nothing to take over.
        EXPECT_EQ(RunText(handler, "{command: reply-later}", printed), -8);
    }
    EXPECT_EQ(Cli({"llen", "replies"}), "0\n"); // the handler wrote none of its own
}

TEST_F(TextCommandTest, BaseCommands)
{
    ZCTolvaRedisReporter reporter("base commands", "test");
    ASSERT_TRUE(reporter.is_connected());
    const std::string I = reporter.instance_name();
    TestHandler handler(&reporter);
    std::string printed;

    Utils::ZCStMemObj out;
    EXPECT_EQ(
        RunText(handler, "{command: get-redis-instance-name}\n---\n{command: get-redis-instance-name}", printed, &out),
        0);
    EXPECT_EQ(std::string(out.GetPtr(), out.GetPtrSize()), I + I); // appended, no terminator
    EXPECT_EQ(RunText(handler, "{command: get-redis-instance-name}", printed), 0);

    EXPECT_EQ(RunText(handler, "{command: set-parent-redis-reporter, parent: \"tl:shell:a, [b]\"}", printed), 0);
    EXPECT_EQ(Cli({"hget", I, "parent redis key"}), "tl:shell:a, [b]\n");
    EXPECT_EQ(RunText(handler, "{command: set-parent-redis-reporter, parent: {a: 1}}", printed), 0);
    EXPECT_EQ(RunText(handler, "{command: set-parent-redis-reporter}", printed), 0);
    EXPECT_STREQ(reporter.parent_reporter(), "tl:shell:a, [b]");

    EXPECT_EQ(RunText(handler, "{command: start-listening-to-redis-commands}", printed), 0);
    EXPECT_TRUE(Listening(I));
    EXPECT_EQ(RunText(handler, "{command: start-listening-to-redis-commands}", printed), 0); // runs already
    EXPECT_EQ(RunText(handler, "{command: stop-listening-to-redis-commands}", printed), 0);
    EXPECT_TRUE(NotListening(I));

    // Without a reporter: the name is refused, the rest does nothing.
    TestHandler alone;
    Utils::ZCStMemObj none;
    EXPECT_EQ(RunText(alone, "{command: get-redis-instance-name}", printed, &none), Redis::eRedisNotConnected);
    EXPECT_EQ(none.GetPtrSize(), 0u);
    for (const char* text :
         {"{command: ping}", "ping", "{command: commands-help}", "{command: start-listening-to-redis-commands}",
          "{command: stop-listening-to-redis-commands}",
          "{command: set-parent-redis-reporter, "
          "parent: p}"})
        EXPECT_EQ(RunText(alone, text, printed), 0) << text;
}

TEST_F(TextCommandTest, LongInstanceNameIsCutAt255)
{
    ZCTolvaRedisReporter reporter(std::string(300, 'x').c_str(), "test");
    ASSERT_TRUE(reporter.is_connected());
    ASSERT_GT(std::string(reporter.instance_name()).size(), 255u);
    TestHandler handler(&reporter);
    Utils::ZCStMemObj out;
    EXPECT_EQ(handler.handle_text_commands("{command: get-redis-instance-name}", &out), 0);
    EXPECT_EQ(std::string(out.GetPtr(), out.GetPtrSize()), std::string(reporter.instance_name()).substr(0, 255));
}

// The help hash, compared with the texts as they are published.
TEST_F(TextCommandTest, HelpTexts)
{
    ZCTolvaRedisReporter reporter("help", "test");
    ASSERT_TRUE(reporter.is_connected());
    TestHandler handler(&reporter, true);
    EXPECT_STREQ(handler.class_name(), "ZCTolvaTextCommandHandler");
    std::vector<std::string> names;
    for (const auto& entry : handler.commands())
        names.push_back(entry.first.c_str());
    const std::vector<std::string> ordered = {"commands-help",
                                              "get-redis-instance-name",
                                              "ping",
                                              "set-parent-redis-reporter",
                                              "start-listening-to-redis-commands",
                                              "stop-listening-to-redis-commands"};
    EXPECT_EQ(names, ordered);

    EXPECT_EQ(handler.handle_text_commands("{command: commands-help}", nullptr), 0);
    const std::string key = "tl:help_for_text_commands:ZCTolvaTextCommandHandler";
    const std::map<std::string, std::string> expected = {
        {"start-listening-to-redis-commands",
         "Open a thread, subscribe to redis channel and wait for text commands. Redis channel name is the redics "
         "client names, e.g. \"tl:active_plugins:Skellan Amp Stereo:13\".\nExample: \"{command: "
         "start-listening-to-redis-commands}\""},
        {"stop-listening-to-redis-commands",
         "Stop listening to test commands, close the redis subscription and leave the thread. \nExample: "
         "\"{command: stop-listening-to-redis-commands}\""},
        {"set-parent-redis-reporter",
         "Set the name of the parent reporter.\nExample: to tell \"tl:active_plugins:Skellan Amp Stereo:13\" that "
         "it's parent is called tl:active_shells:TolvShell-VST3:12: \"{command: set-parent-redis-reporter, parent: "
         "tl:active_shells:TolvShell-VST3:12}\""},
        {"commands-help", "Write to redis explanations for all text commands. \nExample: \"{command: commands-help}\""},
        {"ping", "Tell the instance to increase a counter called \"ping\" in the runtime_state hash for that "
                 "instance. \nExample: \"{command: ping}\""},
        {"get-redis-instance-name", "Get the redis instance name. \nExample: \"{command: get-redis-instance-name}\""},
    };
    // One field per call keeps the line breaks inside values unambiguous.
    EXPECT_EQ(Cli({"hlen", key}), "6\n");
    for (const auto& [field, text] : expected)
        EXPECT_EQ(Cli({"hget", key, field}), text + "\n") << field;

    // Re-registering replaces; the derived class names its own key.
    TestHandler derived(&reporter);
    EXPECT_STREQ(derived.class_name(), "TestTextCommandHandler");
    EXPECT_EQ(derived.handle_text_commands("{command: commands-help}", nullptr), 0);
    EXPECT_EQ(Cli({"hget", "tl:help_for_text_commands:TestTextCommandHandler", "fail"}), "Fails with -7.\n");
    EXPECT_EQ(Cli({"hget", "tl:help_for_text_commands:TestTextCommandHandler", std::string(127, 'n')}),
              "A long name.\n");
}

TEST(TextCommandNoServerTest, HelpWithoutConnectionWritesNothing)
{
    ZCTolvaRedisReporter reporter("help", "test"); // whatever the configuration says, no server runs
    TestHandler handler(&reporter, true);
    EXPECT_FALSE(reporter.is_connected());
    EXPECT_EQ(handler.handle_text_commands("{command: commands-help}", nullptr), 0);
}

// Commands published with redis-cli run on the subscription thread through
// the reporter's hook and answer at their places.
TEST_F(TextCommandTest, PublishedCommands)
{
    ListeningReporter reporter("published commands");
    ASSERT_TRUE(reporter.is_connected());
    const std::string I = reporter.instance_name();
    TestHandler handler(&reporter);
    reporter.handler = &handler;
    EXPECT_EQ(handler.handle_text_commands("{command: start-listening-to-redis-commands}", nullptr), 0);
    ASSERT_TRUE(Listening(I));

    Cli({"publish", I, "{command: ping, return-value: {command-id: 7, list-right: replies}}"});
    EXPECT_EQ(Cli({"blpop", "replies", "5"}), "replies\n7;0\n");
    EXPECT_EQ(Cli({"hget", I, "ping"}), "1\n");

    // A failing or throwing command is recorded and listening goes on.
    Cli({"publish", I, "{command: fail, return-value: {list-right: replies}}"});
    EXPECT_EQ(Cli({"blpop", "replies", "5"}), "replies\n-7\n");
    EXPECT_TRUE(Eventually([&] { return Cli({"hget", I, "last_text_command_retVal"}) == "-7\n"; }));
    Cli({"publish", I, "{command: throw}"});
    EXPECT_TRUE(Eventually([&] { return Cli({"hget", I, "last_text_command_retVal"}) == "-4\n"; }));
    Cli({"publish", I, "{command: unknown-name, return-value: {command-id: u, list-right: replies}}"});
    EXPECT_EQ(Cli({"blpop", "replies", "5"}), "replies\nu;-25\n");
    Cli({"publish", I, "[unclosed"});
    EXPECT_TRUE(Eventually([&] { return Cli({"hget", I, "last_text_command_retVal"}) == "-1\n"; }));
    EXPECT_EQ(Cli({"hget", I, "num_text_commands"}), "5\n");
    EXPECT_EQ(Cli({"pubsub", "numsub", I}), I + "\n1\n");

    // Stopping from the subscription thread publishes the quit word and returns.
    Cli({"publish", I, "{command: stop-listening-to-redis-commands, return-value: {list-right: replies}}"});
    EXPECT_EQ(Cli({"blpop", "replies", "5"}), "replies\n0\n");
    EXPECT_TRUE(NotListening(I));

    // Listening starts again from outside, and from a parent's subscribe request.
    EXPECT_EQ(handler.handle_text_commands("{command: start-listening-to-redis-commands}", nullptr), 0);
    ASSERT_TRUE(Listening(I));
    Cli({"publish", I, "ping"});
    EXPECT_TRUE(Eventually([&] { return Cli({"hget", I, "ping"}) == "2\n"; }));
    reporter.stop_listening_to_messages(); // before the handler goes
}

// A stop from outside while a command waits in its handler: the quit word is
// published under the reporter lock, the wait happens outside it, and the
// command that needs the lock finishes.
TEST_F(TextCommandTest, StoppingWhileACommandBlocksEnds)
{
    struct Case {
        const char* what;
        bool destroy; // destroy the reporter, else stop listening
    };
    for (const Case c : {Case{"stop", false}, Case{"destroy", true}}) {
        auto* reporter = new ListeningReporter("blocked");
        ASSERT_TRUE(reporter->is_connected()) << c.what;
        const std::string I = reporter->instance_name();
        tolva_test::Gate gate;
        TestHandler handler(reporter);
        handler.gate = &gate;
        reporter->handler = &handler;
        reporter->lockAroundCommands = false; // the command needs the lock after the gate
        reporter->start_listening_to_messages();
        ASSERT_TRUE(Listening(I)) << c.what;
        Cli({"publish", I, "{command: wait, return-value: {list-right: replies}}"});
        ASSERT_TRUE(gate.WaitForWaiter()) << c.what;

        std::atomic<bool> done{false};
        std::thread stopper([&] {
            if (c.destroy)
                delete reporter;
            else
                reporter->stop_listening_to_messages();
            done = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(200)); // the stop is under way
        gate.Open();
        if (!Eventually([&] { return done.load(); }, 10000)) {
            ADD_FAILURE() << c.what << " deadlocked";
            std::fflush(nullptr);
            std::_Exit(1);
        }
        stopper.join();
        EXPECT_TRUE(NotListening(I)) << c.what;
        if (!c.destroy) {
            // The command finished: it counted and replied.
            EXPECT_EQ(Cli({"hget", I, "waited"}), "1\n") << c.what;
            EXPECT_EQ(Cli({"lpop", "replies"}), "0\n") << c.what;
            delete reporter;
        }
        Cli({"del", "replies"});
    }
}

} // namespace
