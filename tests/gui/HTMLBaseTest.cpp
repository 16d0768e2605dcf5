// The embedded HTML window over the native web view and the headless
// browser: its page below the bundle, its window, the bridge to the
// algorithm, showing over the GUI's view, and its teardown.
#include "gui/ZCHTMLBase.h"

#include "algorithm/cALGORITHM.h"
#include "files/RMResourceManager.h"
#include "files/ZCStPath.h"
#include "gui/CStandardGUI_X.h"
#include "platform/PlatformWebViews.h"
#include "platform/PlatformWindows.h"
#include "support/GUIControlRig.h"
#include "support/ResourceFixtures.h"
#include "views/PluginViewManager.h"
#include "views/WebView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
namespace P = TOLVA_NAMESPACE::Platform;
using namespace tolva_test;

namespace {

struct BridgeCall {
    intptr_t reference;
    std::string message;
};
std::vector<BridgeCall>* g_calls = nullptr;

int RecordingBridge(intptr_t reference, const std::string& message, std::string& reply)
{
    if (g_calls != nullptr)
        g_calls->push_back({reference, message});
    reply = "ok";
    return 0;
}

struct HtmlGUI : tl::CStandardGUI_X {
    HtmlGUI(tl::ZTResContainerType*& container, tl::cALGORITHM* alg) : CStandardGUI_X(container) { m_Alg = alg; }
};

// A plug-in that keeps its page closed and counts the fallback.
struct ClosedPage : tl::ZCHTMLBase {
    using ZCHTMLBase::ZCHTMLBase;
    bool ShouldOpenHTMLWindow() override { return false; }
    int WhatToDoWhenShouldOpenHTMLWindowIsFalse() override
    {
        ++fallbacks;
        return 0;
    }
    int fallbacks = 0;
};

class HTMLBase : public testing::Test {
protected:
    void SetUp() override
    {
        bundle = MakeBundleFixture("Plug", "plain");
        ASSERT_EQ(tl::eNoErr, tl::RM::OpenResContainer(tl::FM::ZCStPath(bundle.c_str()), 2, rig.container));
        static const bool registered = P::RegisterWindowClassEx("HTMLTestParent", P::ExecutableModule(), nullptr, 0);
        (void)registered;
        ASSERT_TRUE(OpenViewInParent("HTMLTestParent", parent, view));
        gui.SetPluginView(view);
        g_calls = &calls;
        P::GetHeadlessBrowsers().Reset();
    }
    void TearDown() override
    {
        g_calls = nullptr;
        CloseViewInParent(parent, view);
        if (rig.container != nullptr)
            tl::RM::CloseResContainer(rig.container);
    }
    std::string Page() const
    {
        tl::FM::ZCStPath path(bundle.c_str());
        path.Append("Contents/Resources/HTML/vesk_online_search.html");
        return path.GetNativePathString().c_str();
    }
    static std::vector<std::string> Operations()
    {
        std::vector<std::string> out;
        for (const P::BrowserRecord& r : P::GetHeadlessBrowsers().Records())
            out.push_back(r.operation + (r.first.empty() ? "" : " " + r.first));
        return out;
    }
    // The popup window of the one live browser.
    static P::WindowHandle PopupOf(tl::tlWebView::ZSWebView*)
    {
        auto live = P::GetHeadlessBrowsers().Live();
        return live.size() == 1 ? P::GetWindowParent(live[0]->Window()) : nullptr;
    }

    RegistrationRig rig;
    HtmlGUI gui{rig.container, &rig.alg};
    std::string bundle;
    P::WindowHandle parent = nullptr;
    tl::ZSPluginView* view = nullptr;
    std::vector<BridgeCall> calls;
};

} // namespace

TEST_F(HTMLBase, DefaultsAndActivationOpensTheOnlineSearchPageOnce)
{
    tl::ZCHTMLBase plain(&gui);
    EXPECT_EQ(plain.GetGUI(), &gui);
    EXPECT_EQ(plain.GetLocalSearchViewRef(), nullptr);
    EXPECT_EQ(plain.GetLocalSearchViewRefPtr(), plain.GetLocalSearchViewRefPtr());
    EXPECT_EQ(plain.GetPosition(), tl::ZCPoint2D<short>(0, 0));
    EXPECT_EQ(plain.GetSize(), tl::ZCPoint2D<short>(0, 0));
    EXPECT_EQ(plain.GetCallback(), &tl::cALGORITHM::browser_local_search_entry);

    tl::ZCHTMLBase html(&gui, tl::ZCPoint2D<short>(30, 40), tl::ZCPoint2D<short>(250, 420), &RecordingBridge);
    html.ActivateHtmlWindow();
    tl::tlWebView::ZSWebView* first = html.GetLocalSearchViewRef();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(*html.GetLocalSearchViewRefPtr(), first);
    // A second activation keeps the one web view.
    html.ActivateHtmlWindow();
    EXPECT_EQ(html.GetLocalSearchViewRef(), first);
    EXPECT_EQ(P::GetHeadlessBrowsers().Live().size(), 1u);
    EXPECT_EQ(Page(), bundle + "/Contents/Resources/HTML/vesk_online_search.html");
    EXPECT_EQ(Operations(), (std::vector<std::string>{"create", "navigate " + Page()}));

    // The popup window sits at the place with the size, hidden until shown.
    P::WindowHandle popup = PopupOf(first);
    ASSERT_NE(popup, nullptr);
    P::WindowRect r;
    P::GetWindowRectangle(popup, r);
    EXPECT_EQ(r.left, 30);
    EXPECT_EQ(r.top, 40);
    EXPECT_EQ(r.right - r.left, 250);
    EXPECT_EQ(r.bottom - r.top, 420);
    EXPECT_FALSE(P::IsWindowVisible(popup));

    // The page's calls reach the callback with the GUI's algorithm.
    P::HeadlessBrowser* browser = P::GetHeadlessBrowsers().Live()[0];
    P::ScriptValue out;
    P::HResult hr = 0;
    ASSERT_TRUE(browser->PageInvoke("BrowserToPVM", P::kDispatchMethod, {P::ScriptValue::Text("{\"a\":1}")}, out, hr));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].reference, reinterpret_cast<intptr_t>(&rig.alg));
    EXPECT_EQ(calls[0].message, "{\"a\":1}");

    html.DeactivateHtmlWindow();
    EXPECT_EQ(html.GetLocalSearchViewRef(), nullptr);
    EXPECT_TRUE(P::GetHeadlessBrowsers().Live().empty());
    EXPECT_FALSE(P::IsWindow(popup));
    // Deactivating again does nothing; a later activation makes a new view.
    html.DeactivateHtmlWindow();
    html.ActivateHtmlWindow();
    EXPECT_NE(html.GetLocalSearchViewRef(), nullptr);
    EXPECT_EQ(P::GetHeadlessBrowsers().Live().size(), 1u);
    html.DeactivateHtmlWindow();
}

TEST_F(HTMLBase, ClosedPageStillMakesTheViewWithAnEmptyPage)
{
    ClosedPage html(&gui, tl::ZCPoint2D<short>(0, 0), tl::ZCPoint2D<short>(100, 100), &RecordingBridge);
    html.ActivateHtmlWindow();
    ASSERT_NE(html.GetLocalSearchViewRef(), nullptr);
    EXPECT_EQ(html.fallbacks, 1);
    auto live = P::GetHeadlessBrowsers().Live();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0]->DocumentURL(), "");
    for (const P::BrowserRecord& rec : P::GetHeadlessBrowsers().Records())
        EXPECT_EQ(rec.first.find("vesk_online_search"), std::string::npos) << rec.operation;
    html.DeactivateHtmlWindow();
}

TEST_F(HTMLBase, ShowAndHideOverTheGUIsViewAndNothingWhileInactive)
{
    tl::ZCHTMLBase html(&gui, tl::ZCPoint2D<short>(5, 5), tl::ZCPoint2D<short>(50, 50), &RecordingBridge);
    // Inactive: nothing is made or shown.
    html.ShowHtmlWebWindow();
    html.HideHtmlWebWindow();
    EXPECT_TRUE(P::GetHeadlessBrowsers().Records().empty());

    html.ActivateHtmlWindow();
    P::WindowHandle popup = PopupOf(html.GetLocalSearchViewRef());
    ASSERT_NE(popup, nullptr);
    P::WindowHandle native = nullptr;
    ASSERT_EQ(tl::PluginViewManager::GetNativeView(view, native), 0);
    html.ShowHtmlWebWindow();
    EXPECT_TRUE(P::IsWindowVisible(popup));
    EXPECT_EQ(P::GetWindowParent(popup), native);
    html.HideHtmlWebWindow();
    EXPECT_FALSE(P::IsWindowVisible(popup));
    html.ShowHtmlWebWindow();
    EXPECT_TRUE(P::IsWindowVisible(popup));
    // Pinned at creation; deactivation turns pin mode off before it destroys.
    EXPECT_TRUE(tl::tlWebView::GetPinMode(html.GetLocalSearchViewRef()));
    html.DeactivateHtmlWindow();
    EXPECT_FALSE(P::IsWindow(popup));
}

TEST_F(HTMLBase, DestructorLeavesAnActiveViewAndAGUIWithoutAlgorithmOpensNoPage)
{
    tl::tlWebView::ZSWebView* kept = nullptr;
    {
        tl::ZCHTMLBase html(&gui, tl::ZCPoint2D<short>(0, 0), tl::ZCPoint2D<short>(10, 10), &RecordingBridge);
        html.ActivateHtmlWindow();
        kept = html.GetLocalSearchViewRef();
    }
    EXPECT_EQ(P::GetHeadlessBrowsers().Live().size(), 1u);
    tl::tlWebView::DestroyWebView(kept);
    EXPECT_TRUE(P::GetHeadlessBrowsers().Live().empty());

    tl::ZTResContainerType* none = nullptr;
    HtmlGUI bare(none, nullptr);
    tl::ZCHTMLBase html(&bare);
    html.ActivateHtmlWindow();
    ASSERT_NE(html.GetLocalSearchViewRef(), nullptr);
    EXPECT_EQ(P::GetHeadlessBrowsers().Live()[0]->DocumentURL(), "");
    html.DeactivateHtmlWindow();
    tl::ZCHTMLBase orphan(nullptr);
    orphan.ActivateHtmlWindow();
    orphan.ShowHtmlWebWindow();
    orphan.DeactivateHtmlWindow();
    EXPECT_EQ(orphan.GetLocalSearchViewRef(), nullptr);
}

namespace {
// A GUI that keeps one embedded window, as a plug-in's GUI would.
struct GUIWithPage : HtmlGUI {
    GUIWithPage(tl::ZTResContainerType*& container, tl::cALGORITHM* alg) : HtmlGUI(container, alg)
    {
        m_HTMLWindows.push_back(
            new tl::ZCHTMLBase(this, tl::ZCPoint2D<short>(0, 0), tl::ZCPoint2D<short>(80, 60), &RecordingBridge));
    }
    tl::ZCHTMLBase* Page() const { return m_HTMLWindows[0]; }
};
} // namespace

TEST_F(HTMLBase, TheGUIActivatesAndEndsItsWindows)
{
    P::WindowHandle popup = nullptr;
    {
        GUIWithPage owner(rig.container, &rig.alg);
        owner.ActivateWindow(view);
        owner.ActivateWindow(view);
        ASSERT_NE(owner.Page()->GetLocalSearchViewRef(), nullptr);
        EXPECT_EQ(P::GetHeadlessBrowsers().Live().size(), 1u);
        popup = PopupOf(owner.Page()->GetLocalSearchViewRef());
        owner.Page()->ShowHtmlWebWindow();
        ASSERT_TRUE(P::IsWindowVisible(popup));
        // Deactivation hides by index and keeps the page for the next activation.
        owner.DeactivateWindow();
        EXPECT_EQ(P::GetHeadlessBrowsers().Live().size(), 1u);
        owner.Dispose();
    }
    // The GUI's end deactivates and deletes its windows (no leak under ASan).
    EXPECT_TRUE(P::GetHeadlessBrowsers().Live().empty());
    EXPECT_FALSE(P::IsWindow(popup));
}
