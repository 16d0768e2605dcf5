// The reporter base against a real redis-server: the instance hash, the
// component description, features, children and slots, the messages of its
// channel, and a reporter that finds no server.
#include "remote/ZCTolvaRedisReporter.h"

#include "support/RecordingReporter.h"
#include "support/RedisServerFixture.h"
#include "support/TextCommandDoubles.h"

#include "component/TolvaComponentInfo.h"

#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <boost/filesystem.hpp>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace TOLVA_NAMESPACE;
using Redis::ZCTolvaRedisReporter;
using tolva_test::Eventually;
using tolva_test::ListeningReporter;
using tolva_test::RecordingProxy;
using tolva_test::TestHandler;

class ReporterTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.Start()); }
    std::string Cli(const std::vector<std::string>& args) { return server.Cli(args); }
    std::string HGet(const std::string& key, const std::string& field) { return Cli({"hget", key, field}); }

    tolva_test::RedisServer server;
};

TEST_F(ReporterTest, WritesTheInstanceHash)
{
    ZCTolvaRedisReporter reporter("Skellan Amp", "test");
    ASSERT_TRUE(reporter.IsValid());
    ASSERT_TRUE(reporter.is_connected());
    const std::string I = reporter.instance_name();
    EXPECT_EQ(I.rfind("tl:test:Skellan_Amp:", 0), 0u) << I;

    reporter.report_runtime_detail("text", "some text");
    reporter.report_runtime_detail("integer", int64_t(-5));
    reporter.report_runtime_detail("double", 0.5);
    reporter.report_runtime_detail("bool", true);
    reporter.report_instance_detail("detail", "d");
    EXPECT_EQ(HGet(I, "text"), "some text\n");
    EXPECT_EQ(HGet(I, "integer"), "-5\n");
    EXPECT_EQ(HGet(I, "double"), "0.5000000000\n");
    EXPECT_EQ(HGet(I, "bool"), "true\n");
    EXPECT_EQ(HGet(I, "detail"), "d\n");

    EXPECT_EQ(reporter.increment_runtime_detail("count", 3), 3);
    EXPECT_EQ(reporter.increment_runtime_detail("count", -10), -7);
    EXPECT_EQ(HGet(I, "count"), "-7\n");

    // The parent is written only when it changes: a field removed meanwhile stays away.
    reporter.set_parent_reporter("tl:shell:1");
    EXPECT_EQ(HGet(I, "parent redis key"), "tl:shell:1\n");
    Cli({"hdel", I, "parent redis key"});
    reporter.set_parent_reporter("tl:shell:1");
    EXPECT_EQ(HGet(I, "parent redis key"), "\n");
    reporter.set_parent_reporter("tl:shell:2");
    EXPECT_EQ(HGet(I, "parent redis key"), "tl:shell:2\n");
    EXPECT_STREQ(reporter.parent_reporter(), "tl:shell:2");
}

TEST_F(ReporterTest, ComponentInfoPushesItsFieldsInOrder)
{
    TolvaComponentInfo info;
    info.shortName = "Skellan Amp Stereo";
    info.componentType = ZCFourCC("TYPE");
    info.componentSubType = ZCFourCC("MSTR");
    info.componentAffiliation = kTolvaAffiliation;
    info.compProcCodeDesc.SetProcessFuncName("SkellanProcess");
    info.compProcCodeDesc.Outputs() = 2;
    info.compProcCodeDesc.TotalInputs() = 3;
    info.compProcCodeDesc.SideChainInputs() = 1;
    info.pluginFilePath = FM::ZCStPath("/opt/plugins/Skellan.bundle");
    info.pluginExternalVersion = ZCVersion(1, 2, 3, 4);
    info.pluginInternalVersion = ZCVersion(5, 6, 7, 8);
    info.pluginAPIVersion = ZCVersion(9, 0, 0, 1);

    ListeningReporter reporter("components");
    ASSERT_TRUE(reporter.is_connected());
    auto pushed = [&] {
        std::vector<std::string> out;
        for (const auto& [name, value] : reporter.Stack())
            out.push_back(std::string(name.c_str()) + "=" + value.c_str());
        reporter.ClearStack();
        return out;
    };
    const std::vector<std::string> always = {"path=/opt/plugins/Skellan.bundle", "affiliation=jrTL",
                                             "external_version=1.2.3.4", "internal_version=5.6.7.8",
                                             "api_version=9.0.0.1"};
    std::vector<std::string> identity = {"shortName=Skellan Amp Stereo",
                                         "component_type=TYPE",
                                         "component_subtype=MSTR",
                                         "process_function_name=SkellanProcess",
                                         "outputs=2",
                                         "total_inputs=3",
                                         "sidechain_inputs=1"};
    reporter.report_ComponentInfo("ignored", info, false);
    EXPECT_EQ(pushed(), always);
    reporter.report_ComponentInfo("ignored", info, true);
    identity.insert(identity.end(), always.begin(), always.end());
    EXPECT_EQ(pushed(), identity);
}

TEST_F(ReporterTest, FeatureValues)
{
    ZCTolvaRedisReporter reporter("features", "test");
    ASSERT_TRUE(reporter.is_connected());
    struct Case {
        const char* value; // null: no such key
        bool on;
    };
    const Case cases[] = {{"yes", true}, {"YES", true}, {"True", true},  {"tRuE", true},    {"1", false},
                          {"", false},   {"no", false}, {"yes ", false}, {"truely", false}, {nullptr, false}};
    for (const Case& c : cases) {
        Cli({"del", "tl:feature:switch"});
        if (c.value != nullptr)
            Cli({"set", "tl:feature:switch", c.value});
        const std::string label = c.value ? c.value : "(none)";
        EXPECT_EQ(reporter.get_feature_value("switch"), c.value ? c.value : "") << label;
        EXPECT_EQ(reporter.get_feature_bool("switch"), c.on) << label;
        EXPECT_EQ(ZCTolvaRedisReporter::is_feature_enabled(&reporter, "switch"), c.on) << label;
    }
    EXPECT_FALSE(ZCTolvaRedisReporter::is_feature_enabled(nullptr, "switch"));
    EXPECT_TRUE(ZCTolvaRedisReporter::is_redis_reporting_enabled());
}

TEST_F(ReporterTest, ChildrenAndSlots)
{
    ZCTolvaRedisReporter reporter("chainer", "test");
    ASSERT_TRUE(reporter.is_connected());
    const std::string I = reporter.instance_name();

    // A child that tells no name is not registered.
    RecordingProxy nameless;
    ZCFixedString<255> name;
    reporter.add_child(&nameless, name);
    EXPECT_TRUE(name.empty());
    EXPECT_EQ(nameless.Texts(), std::vector<std::string>{"{command: get-redis-instance-name}"});
    EXPECT_EQ(Cli({"exists", I + ":children"}), "0\n");
    reporter.add_child(nullptr, name);

    RecordingProxy child("tl:test:child:7");
    reporter.add_child(&child, name);
    EXPECT_EQ(name, "tl:test:child:7");
    EXPECT_EQ(reporter.get_child("tl:test:child:7"), &child);
    EXPECT_EQ(reporter.get_child("tl:test:child:8"), nullptr);
    const std::vector<std::string> sent = {"{command: get-redis-instance-name}",
                                           "{command: set-parent-redis-reporter, parent: \"" + I + "\"}"};
    EXPECT_EQ(child.Texts(), sent);

    // Registering the same name again replaces the entry; the list keeps both.
    RecordingProxy again("tl:test:child:7");
    reporter.add_child(&again, name);
    EXPECT_EQ(reporter.get_child("tl:test:child:7"), &again);
    EXPECT_EQ(Cli({"lrange", I + ":children", "0", "-1"}), "tl:test:child:7\ntl:test:child:7\n");

    ZCFixedString<15> slot;
    reporter.add_slot("tl:test:child:7", slot, 12);
    EXPECT_EQ(slot, "12");
    EXPECT_EQ(HGet(I + ":slots", "12"), "tl:test:child:7\n");
    reporter.remove_slot("12");
    EXPECT_EQ(Cli({"hexists", I + ":slots", "12"}), "0\n");

    reporter.remove_child("tl:test:child:7");
    EXPECT_EQ(reporter.get_child("tl:test:child:7"), nullptr);
    EXPECT_EQ(Cli({"llen", I + ":children"}), "0\n");
}

TEST_F(ReporterTest, ParentNameWithFlowIndicatorsReachesTheChildWhole)
{
    // The child is a real reporter with a handler behind the proxy.
    ZCTolvaRedisReporter parent("Amp, [Deluxe] {#1}", "test");
    ZCTolvaRedisReporter childReporter("child", "test");
    ASSERT_TRUE(parent.is_connected());
    ASSERT_TRUE(childReporter.is_connected());
    TestHandler childHandler(&childReporter);
    RecordingProxy child;
    child.forward = [&](const char* text, Utils::ZCStMemObj* out) {
        return childHandler.handle_text_commands(text, out);
    };
    ZCFixedString<255> name;
    parent.add_child(&child, name);
    EXPECT_EQ(name, childReporter.instance_name());
    EXPECT_STREQ(childReporter.parent_reporter(), parent.instance_name());
    EXPECT_EQ(HGet(childReporter.instance_name(), "parent redis key"), std::string(parent.instance_name()) + "\n");
}

TEST_F(ReporterTest, MessagesOfTheChannel)
{
    ListeningReporter reporter("listener");
    ASSERT_TRUE(reporter.is_connected());
    const std::string I = reporter.instance_name();
    RecordingProxy child("tl:test:child:1");
    ZCFixedString<255> name;
    reporter.add_child(&child, name);
    const std::string start = "{command: start-listening-to-redis-commands}";

    struct Case {
        const char* message;
        bool toChild; // else to the hook, unless toHook is false too
        bool toHook;
    };
    const Case cases[] = {
        {"subscribe tl:test:child:1", true, false},
        {"subscribe: tl:test:child:1", true, false},
        {"{subscribe: tl:test:child:1}", true, false},
        {"{subscribe \t tl:test:child:1}", true, false},
        {"subscribe tl:test:other:2", false, false}, // not registered: nothing
        {"subscribe:tl:test:child:1", false, true},  // no white space
        {"subscribetl:test:child:1", false, true},
        {"subscribe ", false, true},
        {"please subscribe tl:test:child:1", false, true}, // matched whole
        {"{command: ping}", false, true},
    };
    for (const Case& c : cases) {
        const size_t childBefore = child.Texts().size();
        const size_t hookBefore = reporter.HookMessages().size();
        EXPECT_TRUE(reporter.handle_message_from_redis_subscription(I.c_str(), c.message)) << c.message;
        const std::vector<std::string> texts = child.Texts();
        if (c.toChild) {
            ASSERT_EQ(texts.size(), childBefore + 1) << c.message;
            EXPECT_EQ(texts.back(), start) << c.message;
        } else {
            EXPECT_EQ(texts.size(), childBefore) << c.message;
        }
        EXPECT_EQ(reporter.HookMessages().size(), hookBefore + (c.toHook ? 1 : 0)) << c.message;
    }
    // Another channel: ignored, listening goes on.
    const size_t hookBefore = reporter.HookMessages().size();
    EXPECT_TRUE(reporter.handle_message_from_redis_subscription("tl:elsewhere", "subscribe tl:test:child:1"));
    EXPECT_EQ(reporter.HookMessages().size(), hookBefore);
    EXPECT_FALSE(ZCTolvaRedisReporter::subscription_callback(I.c_str(), "x", nullptr));
}

TEST_F(ReporterTest, PublishedSubscribeReachesTheChild)
{
    ListeningReporter reporter("published");
    ASSERT_TRUE(reporter.is_connected());
    const std::string I = reporter.instance_name();
    RecordingProxy child("tl:test:child:5");
    ZCFixedString<255> name;
    reporter.add_child(&child, name);
    reporter.start_listening_to_messages();
    ASSERT_TRUE(Eventually([&] { return Cli({"pubsub", "numsub", I}) == I + "\n1\n"; }));
    Cli({"publish", I, "subscribe tl:test:child:5"});
    Cli({"publish", I, "hello"});
    EXPECT_TRUE(Eventually([&] { return reporter.HookMessages().size() == 1; }));
    EXPECT_EQ(child.Texts().back(), "{command: start-listening-to-redis-commands}");
    reporter.stop_listening_to_messages();
    EXPECT_EQ(Cli({"pubsub", "numsub", I}), I + "\n0\n");
}

// The base destructor publishes the quit word under the reporter lock and
// waits for the subscription thread outside it: a child command that needs
// the lock to finish lets the destruction end.
TEST_F(ReporterTest, DestroyingWhileAChildCommandWaitsForTheLock)
{
    auto* reporter = new ZCTolvaRedisReporter("destroyed", "test");
    ASSERT_TRUE(reporter->is_connected());
    const std::string I = reporter->instance_name();
    tolva_test::Gate gate;
    RecordingProxy child("tl:test:child:9");
    ZCFixedString<255> name;
    reporter->add_child(&child, name);
    child.gate = &gate;
    child.afterGate = [&] { reporter->increment_runtime_detail("reached", 1); };
    reporter->start_listening_to_messages();
    ASSERT_TRUE(Eventually([&] { return Cli({"pubsub", "numsub", I}) == I + "\n1\n"; }));
    Cli({"publish", I, "subscribe tl:test:child:9"});
    ASSERT_TRUE(gate.WaitForWaiter());

    std::atomic<bool> destroyed{false};
    std::thread destroyer([&] {
        delete reporter;
        destroyed = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200)); // the destructor is under way
    gate.Open();
    const bool ended = Eventually([&] { return destroyed.load(); }, 10000);
    if (!ended) {
        ADD_FAILURE() << "the destructor deadlocked";
        std::fflush(nullptr);
        std::_Exit(1);
    }
    destroyer.join();
    EXPECT_EQ(Cli({"pubsub", "numsub", I}), I + "\n0\n");
    EXPECT_EQ(Cli({"exists", I}), "0\n"); // the written keys are gone
}

class NoServerTest : public testing::Test {
protected:
    // A configuration naming a loopback port that nobody serves.
    void SetUp() override
    {
        path = tolva_test::RedisServer::DefaultConfigPath();
        boost::filesystem::create_directories(boost::filesystem::path(path).parent_path());
        std::ofstream(path) << "bind 127.0.0.1\nport " << tolva_test::RedisServer::FreeLoopbackPort() << "\n";
    }
    void TearDown() override { boost::filesystem::remove(path); }
    std::string path;
};

TEST_F(NoServerTest, EveryOperationIsANoOpButTheRegistryWorks)
{
    const auto begin = std::chrono::steady_clock::now();
    ZCTolvaRedisReporter reporter("nobody", "test");
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(500));
    EXPECT_FALSE(reporter.is_connected());
    EXPECT_FALSE(reporter.IsValid());

    reporter.report_runtime_detail("a", "b");
    reporter.report_runtime_detail("a", int64_t(1));
    reporter.report_runtime_detail("a", 1.0);
    reporter.report_runtime_detail("a", false);
    reporter.report_instance_detail("a", "b");
    reporter.finalize_redis_report();
    EXPECT_EQ(reporter.increment_runtime_detail("a", 1), -1);
    EXPECT_EQ(reporter.get_feature_value("f"), "");
    EXPECT_FALSE(reporter.get_feature_bool("f"));
    EXPECT_FALSE(ZCTolvaRedisReporter::is_feature_enabled(&reporter, "f"));
    const YAML::Node places = YAML::Load("{key: k, stdout: 1}");
    EXPECT_EQ(reporter.write_data("x", places), Redis::eRedisNotConnected);
    std::string out = "untouched";
    EXPECT_EQ(reporter.read_data(places, out), Redis::eRedisNotConnected);
    EXPECT_EQ(out, "untouched");
    ZCFixedString<15> slot("old");
    reporter.add_slot("child", slot, 4);
    EXPECT_EQ(slot, "old");
    reporter.start_listening_to_messages();
    reporter.stop_listening_to_messages();

    RecordingProxy child("tl:test:child:3");
    ZCFixedString<255> name;
    reporter.add_child(&child, name);
    EXPECT_EQ(reporter.get_child("tl:test:child:3"), &child);
    EXPECT_EQ(child.Texts().size(), 2u); // name request and parent
    reporter.remove_child("tl:test:child:3");
    EXPECT_EQ(reporter.get_child("tl:test:child:3"), nullptr);
}

// The double the algorithm's tests use, on the real base: quick, valid, and
// it observes what is reported.
TEST_F(NoServerTest, ARecordingDoubleIsValidAndObservesReports)
{
    const auto begin = std::chrono::steady_clock::now();
    tolva_test::RecordingReporter reporter;
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(500));
    EXPECT_TRUE(reporter.IsValid());
    ZCTolvaRedisReporter& base = reporter;
    base.report_runtime_detail("alg state", "created");
    base.report_runtime_detail("count", int64_t(2));
    base.set_parent_reporter("tl:shell:1");
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"alg state", "created"}, {"count", "2"}, {"parent redis key", "tl:shell:1"}};
    EXPECT_EQ(reporter.Details(), expected);
}

} // namespace
