// Whether the local service shows HTML windows, asked of a real
// python3-websockets peer on loopback: the request as python's json module
// reads it, the answers that count as yes, the waits that end the question,
// and the preset browser's view parameters a load click then prepares.
#include "gui/CStandardGUI_X.h"

#include "algorithm/cALGORITHM.h"
#include "files/FMSystemFolders.h"
#include "files/RMResourceManager.h"
#include "files/ZCStPath.h"
#include "gui/GUIFactories.h"
#include "gui/X_CToolbarButton.h"
#include "gui/ZCServiceClientCalls.h"
#include "platform/PlatformFolders.h"
#include "remote/ZCFendorClient.h"
#include "support/ControlBaseRig.h"
#include "support/GUIControlRig.h"
#include "support/TestEnvironment.h"
#include "support/ToolbarRig.h"
#include "support/WebSocketPeer.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <chrono>
#include <cstdlib>
#include <string>

namespace tl = TOLVA_NAMESPACE;
using namespace tolva_test;
using Clock = std::chrono::steady_clock;

namespace {

struct ServiceGUI : tl::CStandardGUI_X {
    ServiceGUI(tl::ZTResContainerType*& container, tl::cALGORITHM* alg) : CStandardGUI_X(container) { m_Alg = alg; }
    ~ServiceGUI() override { Dispose(); }
    using CStandardGUI_X::m_PressedToolbarButton;
    using CStandardGUI_X::m_ToolbarButtons;
};

long ElapsedMs(Clock::time_point start)
{
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

class HtmlService : public testing::Test {
protected:
    void SetUp() override
    {
        m_Root = MakeTempDir("machine");
        tl::Platform::SetMachineFolderRoot(m_Root.c_str());
        tl::FM::ZCStPath folder(tl::eUserLocalDomain, tl::eTolvaFendorConfigFolder);
        boost::filesystem::create_directories(folder.GetNativePathString().c_str());
        m_Config = std::string(folder.GetNativePathString().c_str()) + "/fendor-config.txt";
        m_Log = MakeTempDir("html") + "/requests.txt";
        ::setenv("TOLVA_TEST_HTML_LOG", m_Log.c_str(), 1);
        tl::Fendor::SetServiceClientCalls(&tl::Fendor::LibraryServiceClientCalls());
        m_Bundle = MakeBundleFixture("Plug", "plain");
        ASSERT_EQ(tl::eNoErr, tl::RM::OpenResContainer(tl::FM::ZCStPath(m_Bundle.c_str()), 2, rig.container));
    }
    void TearDown() override
    {
        ::unsetenv("TOLVA_TEST_HTML_LOG");
        tl::Fendor::SetServiceClientCalls(&m_Calls);
        tl::Platform::SetMachineFolderRoot((TemporaryRoot() + "/machine").c_str());
        if (rig.container != nullptr)
            tl::RM::CloseResContainer(rig.container);
    }
    void PointConfigAt(int port)
    {
        WriteFile(m_Config, "{\"fendor_url\": \"127.0.0.1\", \"fendor_port\": " + std::to_string(port) + "}");
    }

    tl::Fendor::ZSServiceClientCalls m_Calls = tl::Fendor::GetServiceClientCalls();
    std::string m_Root;
    std::string m_Config;
    std::string m_Log;
    std::string m_Bundle;
    RegistrationRig rig;
    ServiceGUI gui{rig.container, &rig.alg};
};

} // namespace

TEST_F(HtmlService, OnlyAValidYesAnswerCountsAndEveryWaitIsShort)
{
    struct Case {
        const char* mode;
        bool enabled;
        bool takesAddress;
    };
    for (const Case& c :
         {Case{"html_yes", true, true}, Case{"html_no", false, true}, Case{"html_error", false, false},
          Case{"html_wrongid", false, false}, Case{"html_never", false, false}, Case{"silent", false, false}}) {
        WebSocketPeer peer(c.mode);
        ASSERT_TRUE(peer.Started()) << c.mode;
        PointConfigAt(peer.Port());
        gui.SetWSAddress("ws://unchanged");
        const Clock::time_point start = Clock::now();
        EXPECT_EQ(gui.IsHtmlWindowsEnabled(), c.enabled) << c.mode;
        // Connecting and the reply wait at most half a second each.
        EXPECT_LT(ElapsedMs(start), 1500) << c.mode;
        EXPECT_EQ(std::string(gui.GetWSAddress()),
                  c.takesAddress ? "ws://127.0.0.1:" + std::to_string(peer.Port()) : "ws://unchanged")
            << c.mode;
    }

    // The requests as python's json module reads them: one per question
    // that got through, each the same action and argument, ids distinct.
    const ProcessResult checked = RunPython(R"(
import json, sys
lines = [json.loads(line) for line in open(sys.argv[1]) if line.strip()]
assert len(lines) == 5, lines
for r in lines:
    assert set(r) == {"action", "args", "request_id"}, r
    assert r["action"] == "jedis.get" and r["args"] == ["tl:vsk:html_supported"], r
    assert isinstance(r["request_id"], str) and r["request_id"], r
assert len({r["request_id"] for r in lines}) == 5
print("ok")
)",
                                            {m_Log});
    EXPECT_EQ(checked.status, 0) << checked.out;
    EXPECT_EQ(checked.out, "ok\n");
}

TEST_F(HtmlService, NoPeerNoConfigurationOrNoCallsIsFalseAtOnce)
{
    {
        WebSocketPeer gone("html_yes");
        ASSERT_TRUE(gone.Started());
        PointConfigAt(gone.Port());
    }
    Clock::time_point start = Clock::now();
    EXPECT_FALSE(gui.IsHtmlWindowsEnabled());
    EXPECT_LT(ElapsedMs(start), 1000);
    boost::filesystem::remove(m_Config);
    EXPECT_FALSE(gui.IsHtmlWindowsEnabled());
    WebSocketPeer peer("html_yes");
    PointConfigAt(peer.Port());
    tl::Fendor::SetServiceClientCalls(nullptr);
    EXPECT_FALSE(gui.IsHtmlWindowsEnabled());
    EXPECT_STREQ(gui.GetWSAddress(), "ws://127.0.0.1:6985");
}

TEST_F(HtmlService, LoadWithTheServicePreparesTheLocalSearchPageBelowThePressedButton)
{
    WebSocketPeer peer("html_yes");
    ASSERT_TRUE(peer.Started());
    PointConfigAt(peer.Port());
    gui.SetDrawableRect(tl::ZURect<short>(0, 0, 600, 800));
    tl::X_CToolbarButton* load = tl::CreateDefaultToolbarButtons(tl::ZCFixedString<63>("Load"), &gui);
    auto root = Parse(ToolButtonXML("Load"));
    load->ReadFromXMLWithAlg(root.get(), &rig.alg, true);
    gui.m_ToolbarButtons.push_back(load);

    // No presets manager is asked: the load opens no menu.
    EXPECT_EQ(gui.System_ExecuteLoadPreset(tl::ZCPoint2D<short>(12, 34)), tl::eNoErr);
    const tl::tlWebView::InitInfo& info = gui.GetBrowserViewInitInfo();
    EXPECT_EQ(std::string(info.page.c_str()), m_Bundle + "/Contents/Resources/HTML/vesk_local_search.html");
    EXPECT_EQ(info.width, 250);
    EXPECT_EQ(info.height, 420);
    EXPECT_EQ(info.x, 12) << "no pressed button: the point";
    EXPECT_EQ(info.y, 34);
    EXPECT_EQ(info.reference, reinterpret_cast<intptr_t>(&rig.alg));
    EXPECT_EQ(info.callback, &tl::cALGORITHM::browser_local_search_entry);
    EXPECT_TRUE(info.native);
    EXPECT_EQ(std::string(gui.GetWSAddress()), "ws://127.0.0.1:" + std::to_string(peer.Port()));

    // Pressed (at 10, 20, 40 x 16): the web view layer's position below it.
    gui.m_PressedToolbarButton = load;
    tl::ZCPoint2D<short> at(1, 1);
    gui.CalculateHtmlViewOpenPosition(tl::ZCPoint2D<short>(12, 34), at);
    EXPECT_EQ(at, tl::ZCPoint2D<short>(800 - 250, 600 - 420 - 36));
    EXPECT_EQ(gui.System_ExecuteOpenHtmlView(tl::ZCPoint2D<short>(12, 34)), tl::eNoErr);
    EXPECT_EQ(info.x, 550);
    EXPECT_EQ(info.y, 144);
    gui.m_PressedToolbarButton = nullptr;
}
