// The popup's Redis items against a real redis-server: reports and the
// commands' help are written by the instance's text commands on the UI
// thread; the instance name only reaches the clipboard.
#include "editmodes/CTolvaEditModes_X.h"
#include "editmodes/EditModesRig.h"
#include "platform/PlatformDesktop.h"
#include "remote/ZCPluginRedisReporter.h"
#include "support/RedisServerFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
using namespace tolva_test;

namespace {

class EditModesRedis : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.Start());
        rig = std::make_unique<EditModesRig>();
        reporter = std::make_unique<tl::ZCPluginRedisReporter>(rig->rig.info, rig->rig.alg.get());
        ASSERT_TRUE(reporter->is_connected());
        ASSERT_TRUE(reporter->IsValid());
        rig->rig.alg->SetRedisReporter(reporter.get());
        I = reporter->instance_name();
    }
    void TearDown() override
    {
        if (rig)
            rig->rig.alg->SetRedisReporter(nullptr);
        reporter.reset();
        rig.reset();
    }
    std::string Cli(const std::vector<std::string>& args) { return server.Cli(args); }

    RedisServer server;
    std::unique_ptr<EditModesRig> rig;
    std::unique_ptr<tl::ZCPluginRedisReporter> reporter;
    std::string I;
};

} // namespace

TEST_F(EditModesRedis, ReportsParametersAndTheCommandsHelp)
{
    rig->Popup(300, 150, rig->Path({"Redis", "report params"}));
    const std::string alpha = Cli({"hgetall", I + ":params:Alpha"});
    EXPECT_NE(alpha.find("name\nAlpha\n"), std::string::npos) << alpha;
    EXPECT_NE(Cli({"hget", I + ":params:Edge", "id"}), "\n") << "sorted by name: one hash per parameter";

    const std::string help = "tl:help_for_text_commands:ZCPluginTextCommandHandler";
    ASSERT_EQ(Cli({"exists", help}), "0\n");
    rig->Popup(300, 150, rig->Path({"Redis", "write commands help"}));
    EXPECT_EQ(Cli({"exists", help}), "1\n");
    EXPECT_NE(Cli({"hget", help, "report-params"}), "\n");
}

TEST_F(EditModesRedis, InstanceNameOnlyFillsTheClipboard)
{
    ASSERT_TRUE(SetClipboard("before"));
    ASSERT_TRUE(server.StartMonitor());
    rig->Popup(300, 150, rig->Path({"Redis", "instance_name: " + I}));
    Cli({"ping"});
    const std::vector<std::string> seen = server.StopMonitor();
    EXPECT_EQ(ClipboardText(), I);
    for (const std::string& command : seen)
        EXPECT_NE(command.find("\"ping\""), std::string::npos) << "only the test's own ping: " << command;
}
