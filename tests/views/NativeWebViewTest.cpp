// The native web view over the headless browser: creation, the script
// bridge, the host handlers, pinning and teardown.
#include "ViewFixture.h"

#include "files/ZCStPath.h"
#include "foundation/UtilsDLL.h"
#include "platform/PlatformDialogs.h"
#include "platform/PlatformRegistry.h"
#include "platform/PlatformWebViews.h"
#include "views/WebView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolva_test {
namespace {

namespace P = TOLVA_NAMESPACE::Platform;
namespace WV = TOLVA_NAMESPACE::tlWebView;

// The bundled page that Info() asks for. The document table further down probes the bridge with
// addresses inside and outside this page's folder, so moving the page means moving those rows too.
constexpr const char* kPage = "file:///bundle/Resources/browser/index.html";

// Both halves of the fake host: what the callback was handed goes into calls, while answer and
// reply are what it hands back. A fresh log answers 0 with "pong", so a test that changes nothing
// sees the success path.
struct CallbackLog {
    struct Call {
        intptr_t reference;
        std::string message;
    };
    std::vector<Call> calls;
    int answer = 0;
    std::string reply = "pong";
};
// RecordingCallback is passed as a plain function address and cannot capture the fixture, so it
// finds the running test's log here. It dereferences the pointer without a check, which is why
// SetUp fills it before a view exists.
CallbackLog* g_log = nullptr;

// The reply is filled in whatever the answer is. The bridge decides between its success and fail
// wording from the returned number, 0 being success.
int RecordingCallback(intptr_t reference, const std::string& message, std::string& reply)
{
    g_log->calls.push_back({reference, message});
    reply = g_log->reply;
    return g_log->answer;
}

// Views made through Make() are owned by the fixture and destroyed in TearDown. A test that
// destroys its view itself has to clear webViews, or the same pointer would be destroyed a second
// time. The headless browser is not returned by creation, so tests look it up through the global
// list and play the page's side by calling its Page functions.
class NativeWebViewTest : public ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        g_log = &log;
    }
    void TearDown() override
    {
        // Views go first, while g_log still points at the log and the base fixture is still set
        // up, in case a late callback or window call happens during destruction.
        for (WV::ZSWebView* w : webViews)
            WV::DestroyWebView(w);
        g_log = nullptr;
        ViewFixture::TearDown();
    }
    // The cookie is left at its default here, so a test that wants one sets it on the returned
    // copy. The reference is the address of log, which lets the bridge test prove that the value
    // comes back to the callback unchanged.
    WV::InitInfo Info()
    {
        WV::InitInfo info;
        info.page = kPage;
        info.x = 40;
        info.y = 60;
        info.width = 300;
        info.height = 200;
        info.reference = reinterpret_cast<intptr_t>(&log);
        info.callback = &RecordingCallback;
        return info;
    }
    // Reports a nonzero creation code but still returns whatever view came back, registering it
    // for TearDown first. Callers that need a view assert on the result themselves.
    WV::ZSWebView* Make(const WV::InitInfo& info)
    {
        WV::ZSWebView* w = nullptr;
        EXPECT_EQ(0, WV::CreateWebView(info, w));
        if (w != nullptr)
            webViews.push_back(w);
        return w;
    }
    // Returns null unless exactly one browser is alive, so a leftover or missing browser shows up
    // as a null result. With two views open it cannot be used, and the pin test takes the last
    // live browser instead.
    static P::HeadlessBrowser* OnlyBrowser()
    {
        auto live = P::GetHeadlessBrowsers().Live();
        return live.size() == 1 ? live[0] : nullptr;
    }
    // Plays a script in the page calling the bridge as a method, and returns the text the script
    // would get. A result without text comes back as whatever text a fresh ScriptValue holds.
    static std::string Call(P::HeadlessBrowser* b, const std::vector<P::ScriptValue>& args,
                            const std::string& name = "BrowserToPVM")
    {
        P::ScriptValue out;
        P::HResult hr = 0;
        EXPECT_TRUE(b->PageInvoke(name, P::kDispatchMethod, args, out, hr));
        return out.text;
    }

    CallbackLog log;
    std::vector<WV::ZSWebView*> webViews;
};

TEST_F(NativeWebViewTest, DefaultRecordIsNativeAndMakesPopupBrowserCookieAndNavigation)
{
    EXPECT_TRUE(WV::InitInfo().native);
    WV::InitInfo info = Info();
    info.cookie = "session=1";
    ASSERT_NE(nullptr, Make(info));
    P::HeadlessBrowser* b = OnlyBrowser();
    ASSERT_NE(nullptr, b);
    // Creation makes two nested windows: a popup and, inside it, the browser's own window. The
    // popup stays hidden and without a parent until ShowWebView attaches it to a plug-in view.
    P::WindowHandle popup = P::GetWindowParent(b->Window());
    ASSERT_NE(nullptr, popup);
    EXPECT_EQ("Tolva HTML Window Class", P::GetWindowClassName(popup));
    EXPECT_EQ(nullptr, P::GetWindowParent(popup));
    EXPECT_FALSE(P::IsWindowVisible(popup));
    EXPECT_EQ(0xE900, P::GetWindowChildId(b->Window()));
    P::WindowRect r;
    P::GetWindowRectangle(popup, r);
    EXPECT_EQ(40, r.left);
    EXPECT_EQ(60, r.top);
    EXPECT_EQ(kPage, b->DocumentURL());
    // The order matters as well as the content: the cookie record sits at index 1 and the
    // navigation at index 2, so the cookie is already set when the first page load starts.
    const auto records = P::GetHeadlessBrowsers().Records();
    ASSERT_EQ(3u, records.size());
    EXPECT_EQ("cookie", records[1].operation);
    EXPECT_EQ(kPage, records[1].first);
    EXPECT_EQ("session=1", records[1].second);
    EXPECT_EQ("navigate", records[2].operation);
    // Creation pins, as the owner then unpins before destroying.
    EXPECT_TRUE(WV::GetPinMode(webViews[0]));
}

TEST_F(NativeWebViewTest, EmptyCookieSetsNone)
{
    ASSERT_NE(nullptr, Make(Info()));
    // The whole list is scanned instead of one index, so a cookie set at any point of creation
    // would be caught.
    for (const P::BrowserRecord& r : P::GetHeadlessBrowsers().Records())
        EXPECT_NE("cookie", r.operation);
}

TEST_F(NativeWebViewTest, BridgeAnswersWithTheCallbacksReplyLiterally)
{
    ASSERT_NE(nullptr, Make(Info()));
    P::HeadlessBrowser* b = OnlyBrowser();
    ASSERT_NE(nullptr, b);
    // The answer picks the wording and the reply is pasted between the parentheses as it is. The
    // row with percent signs would come out mangled if the reply were ever used as a format
    // string, and the empty reply leaves two spaces in a row.
    struct Case {
        int answer;
        std::string reply;
        std::string expected;
    } cases[] = {
        {0, "pong", "Call success to m_js_callback_refcon( pong )"},
        {3, "bad", "Call fail m_js_callback_refcon( bad )"},
        {0, "%s%n%d", "Call success to m_js_callback_refcon( %s%n%d )"},
        {0, "", "Call success to m_js_callback_refcon(  )"},
    };
    for (const Case& c : cases) {
        log.answer = c.answer;
        log.reply = c.reply;
        EXPECT_EQ(c.expected, Call(b, {P::ScriptValue::Text("{\"get\":1}")})) << c.reply;
    }
    // One call for each of the four rows, so a fail answer does not stop later calls. The message
    // arrives as the exact text the page passed, with its quotes intact.
    ASSERT_EQ(4u, log.calls.size());
    EXPECT_EQ(reinterpret_cast<intptr_t>(&log), log.calls[0].reference);
    EXPECT_EQ("{\"get\":1}", log.calls[0].message);
}

TEST_F(NativeWebViewTest, NamesPropertyGetAndOtherIds)
{
    ASSERT_NE(nullptr, Make(Info()));
    P::HeadlessBrowser* b = OnlyBrowser();
    std::vector<int32_t> ids;
    P::HResult hr = 0;
    ASSERT_TRUE(b->PageGetIDs({"BrowserToPVM"}, ids, hr));
    EXPECT_EQ(P::kS_OK, hr);
    EXPECT_EQ(std::vector<int32_t>{1}, ids);
    // Lookup is case-sensitive: "browsertopvm" gets -1 although "BrowserToPVM" gets 1. One unknown
    // name turns the overall result into the unknown-name code, yet the ids of known names are
    // still delivered.
    ASSERT_TRUE(b->PageGetIDs({"BrowserToPVM", "browsertopvm", "Other"}, ids, hr));
    EXPECT_EQ(P::kDISP_E_UNKNOWNNAME, hr);
    EXPECT_EQ((std::vector<int32_t>{1, -1, -1}), ids);

    P::ScriptValue out;
    // Reading the bridge name as a property gives a fixed text and does not run the callback, as
    // the empty log at the end confirms.
    ASSERT_TRUE(b->PageInvoke("BrowserToPVM", P::kDispatchPropertyGet, {}, out, hr));
    EXPECT_EQ("Return string", out.text);

    P::IScriptObject* external = nullptr;
    ASSERT_EQ(P::kS_OK, b->Host()->GetExternal(external));
    P::ScriptValue untouched;
    // Ids other than 1 are accepted with success but write no result. The value stays empty even
    // for id 7 called as a method with a text argument, which on id 1 would have reached the
    // callback.
    EXPECT_EQ(P::kS_OK, external->Invoke(2, P::kDispatchPropertyGet, {}, &untouched));
    EXPECT_EQ(P::ScriptValue::eEmpty, untouched.kind);
    EXPECT_EQ(P::kS_OK, external->Invoke(7, P::kDispatchMethod, {P::ScriptValue::Text("x")}, &untouched));
    EXPECT_EQ(P::ScriptValue::eEmpty, untouched.kind);
    external->Release();
    EXPECT_TRUE(log.calls.empty());
}

TEST_F(NativeWebViewTest, CallsWithoutTextOrFromOtherDocumentsReachNothing)
{
    ASSERT_NE(nullptr, Make(Info()));
    P::HeadlessBrowser* b = OnlyBrowser();
    // The default log would answer "Call success" with "pong", so this text with nothing between
    // the parentheses shows that the callback was not involved.
    const std::string fail = "Call fail m_js_callback_refcon(  )";
    P::ScriptValue number;
    number.kind = P::ScriptValue::eInt;
    number.intValue = 5;
    EXPECT_EQ(fail, Call(b, {}));
    EXPECT_EQ(fail, Call(b, {number}));
    // What counts is the folder after the path is resolved. Queries, subfolders and a bare path
    // without a scheme are answered. Climbing out with "..", plain or percent-encoded, is refused,
    // as are another scheme and an empty address. The browserX row shares the leading text
    // ".../browser" with the real folder, so a prefix comparison that forgot the closing slash
    // would let it through.
    const struct {
        const char* document;
        bool answered;
    } documents[] = {
        {"file:///bundle/Resources/browser/index.html?x=1", true},
        {"file:///bundle/Resources/browser/sub/list.html", true},
        {"/bundle/Resources/browser/other.html", true},
        {"file:///bundle/Resources/other/index.html", false},
        {"file:///bundle/Resources/browser/../../secret.html", false},
        {"file:///bundle/Resources/browser/%2e%2e/x.html", false},
        {"https://example.invalid/bundle/Resources/browser/index.html", false},
        {"file:///bundle/Resources/browserX/index.html", false},
        {"", false},
    };
    for (const auto& d : documents) {
        b->PageNavigate(d.document);
        // The same browser and log serve all rows, so the calls are cleared to make each count 0
        // or 1 for that document alone.
        log.calls.clear();
        const std::string answer = Call(b, {P::ScriptValue::Text("m")});
        EXPECT_EQ(d.answered ? 1u : 0u, log.calls.size()) << d.document;
        if (!d.answered) {
            EXPECT_EQ(fail, answer) << d.document;
        }
    }
}

TEST_F(NativeWebViewTest, ScriptObjectCountsReferencesAndAnswersInterfaces)
{
    ASSERT_NE(nullptr, Make(Info()));
    P::HeadlessBrowser* b = OnlyBrowser();
    P::IScriptObject* external = nullptr;
    ASSERT_EQ(P::kS_OK, b->Host()->GetExternal(external));
    // The count of 2 shows that GetExternal had already taken one reference for the caller. The
    // successful query adds a third, so the three releases below return 2, 1 and 0.
    EXPECT_EQ(2u, external->AddRef());
    P::IScriptObject* same = nullptr;
    EXPECT_EQ(P::kS_OK, external->QueryInterface(P::ScriptInterface::eDispatch, same));
    EXPECT_EQ(external, same);
    // A refused interface sets the output to null, overwriting the pointer left by the successful
    // query, and takes no reference. Otherwise the releases below would be off by one.
    EXPECT_EQ(P::kE_NOINTERFACE, external->QueryInterface(P::ScriptInterface::eOther, same));
    EXPECT_EQ(nullptr, same);
    EXPECT_EQ(2u, external->Release());
    EXPECT_EQ(1u, external->Release());
    EXPECT_EQ(0u, external->Release()); // not deleted: the site owns it
    uint32_t count = 0;
    EXPECT_EQ(P::kS_OK, external->GetTypeInfoCount(&count));
    EXPECT_EQ(1u, count);
    EXPECT_EQ(P::kE_INVALIDARG, external->GetTypeInfoCount(nullptr));
    EXPECT_EQ(P::kE_FAIL, external->GetTypeInfo());
}

TEST_F(NativeWebViewTest, HostHandlersAndAcceleratorTable)
{
    ASSERT_NE(nullptr, Make(Info()));
    P::HeadlessBrowser* b = OnlyBrowser();
    P::BrowserHostInfo info;
    // Both fields start with values the handler does not produce, so the checks prove that it
    // writes them and does not just leave zeros behind.
    info.flags = 99;
    info.doubleClick = 7;
    EXPECT_EQ(P::kS_OK, b->Host()->GetHostInfo(info));
    EXPECT_EQ(4u, info.flags);
    EXPECT_EQ(0u, info.doubleClick);
    EXPECT_EQ(P::kS_OK, b->Host()->ShowContextMenu());
    // kS_OK means the host took the key and kS_FALSE leaves it to the browser. Key 116 and the
    // control combinations with P, O and N are taken on key down, but the tested key-up messages
    // for 116 and P are passed on. Key 8 is taken for down, up and char alike.
    const struct {
        uint32_t message;
        int key;
        bool control;
        P::HResult expected;
    } keys[] = {
        {P::kMsgKeyDown, 116, false, P::kS_OK},    {P::kMsgKeyUp, 116, false, P::kS_FALSE},
        {P::kMsgKeyDown, 'P', true, P::kS_OK},     {P::kMsgKeyDown, 'O', true, P::kS_OK},
        {P::kMsgKeyDown, 'N', true, P::kS_OK},     {P::kMsgKeyDown, 'P', false, P::kS_FALSE},
        {P::kMsgKeyUp, 'P', true, P::kS_FALSE},    {P::kMsgKeyDown, 'R', true, P::kS_FALSE},
        {P::kMsgKeyDown, 8, false, P::kS_OK},      {P::kMsgKeyUp, 8, false, P::kS_OK},
        {P::kMsgChar, 8, false, P::kS_OK},         {P::kMsgKeyDown, 'A', false, P::kS_FALSE},
        {P::kMsgKeyDown, 117, false, P::kS_FALSE},
    };
    for (const auto& k : keys)
        EXPECT_EQ(k.expected, b->PageKey(k.message, k.key, k.control)) << k.message << " " << k.key;
}

TEST_F(NativeWebViewTest, PageMessageGoesToAnErrorBoxCaptionedCustomBrowser)
{
    ASSERT_NE(nullptr, Make(Info()));
    P::HeadlessBrowser* b = OnlyBrowser();
    // The percent sequence has to reach the box untouched, so page text must not be treated as a
    // format. The owner is the browser window, not the popup around it.
    EXPECT_EQ(P::kS_OK, b->PageShowMessage("hello %s"));
    const auto boxes = P::GetScriptedMessageBoxes().Requests();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ("hello %s", boxes[0].text);
    EXPECT_EQ("Custom Browser", boxes[0].caption);
    EXPECT_EQ(0x10u, boxes[0].icon);
    EXPECT_EQ(b->Window(), boxes[0].owner);
}

TEST_F(NativeWebViewTest, ShowHideAndScriptText)
{
    tl::ZSPluginView* v = MakeView();
    ASSERT_NE(nullptr, v);
    WV::ZSWebView* w = Make(Info());
    P::HeadlessBrowser* b = OnlyBrowser();
    P::WindowHandle popup = P::GetWindowParent(b->Window());
    // Showing reparents the popup into the plug-in view's window and gives it the focus. Hiding
    // undoes the parenting as well as the visibility, so the popup does not stay tied to a view
    // that may go away first.
    EXPECT_EQ(0, WV::ShowWebView(w, v));
    EXPECT_EQ(WindowOf(v), P::GetWindowParent(popup));
    EXPECT_TRUE(P::IsWindowVisible(popup));
    EXPECT_EQ(popup, P::GetFocusWindow());
    EXPECT_EQ(0, WV::HideWebView(w));
    EXPECT_FALSE(P::IsWindowVisible(popup));
    EXPECT_EQ(nullptr, P::GetWindowParent(popup));

    EXPECT_EQ(0, WV::ExecuteJavaScript(w, "show('%s')"));
    auto records = P::GetHeadlessBrowsers().Records();
    EXPECT_EQ("script", records.back().operation);
    EXPECT_EQ("show('%s')", records.back().first);
    EXPECT_EQ("javascript", records.back().second);
    EXPECT_EQ(0, static_cast<WV::ZCWebView*>(w)->ExecuteJavaScript("x"));
    // With no document loaded the script is dropped without an error: the call still returns 0,
    // but the last record remains "x" and no "y" appears.
    b->PageNavigate("");
    EXPECT_EQ(0, static_cast<WV::ZCWebView*>(w)->ExecuteJavaScript("y"));
    EXPECT_EQ("x", P::GetHeadlessBrowsers().Records().back().first);

    EXPECT_FALSE(WV::IsHTMLWindowInFocus(w));
    EXPECT_EQ(0, WV::ShowWebView(nullptr, v));
    EXPECT_FALSE(WV::GetPinMode(nullptr));
}

TEST_F(NativeWebViewTest, WithoutTheWindowClassNoBrowserAndScriptIsNotInitialised)
{
    WV::InitInfo info = Info();
    const int before = P::LiveWindowCount();
    // A popup of a size the stand-in refuses is not the point; a class that
    // is gone is: unregistering is not possible while the view layer runs,
    // so the browser factory refuses instead.
    struct Refusing final : P::IBrowsers {
        std::unique_ptr<P::IBrowser> Create(P::WindowHandle, const P::WindowRect&, intptr_t) override
        {
            return nullptr;
        }
    } refusing;
    P::SetBrowsers(&refusing);
    // Creation still succeeds when no browser can be made, which leaves a view whose other calls
    // must cope with the absence.
    WV::ZSWebView* w = Make(info);
    ASSERT_NE(nullptr, w);
    // The method reports -7, while the free function below returns 0 for the same view. A caller
    // of the free function therefore cannot tell that the script did not run.
    EXPECT_EQ(-7, static_cast<WV::ZCWebView*>(w)->ExecuteJavaScript("x"));
    EXPECT_EQ(0, WV::ExecuteJavaScript(w, "x"));
    // Without a browser the view is not pinned, unlike after a normal creation, and asking to pin
    // it or show it is accepted with 0.
    EXPECT_FALSE(WV::GetPinMode(w));
    EXPECT_EQ(0, WV::SetPinMode(w, true));
    EXPECT_EQ(0, WV::ShowWebView(w, nullptr));
    WV::DestroyWebView(w);
    webViews.clear();
    P::SetBrowsers(nullptr);
    // Equal counts show that the windows made before the browser was refused are gone too.
    EXPECT_EQ(before, P::LiveWindowCount());
}

TEST_F(NativeWebViewTest, DestroyingAPinnedViewEndsItsPageAndWindows)
{
    const int before = P::LiveWindowCount();
    WV::ZSWebView* w = Make(Info());
    // The view is destroyed while still pinned, so cleanup must not depend on the owner unpinning
    // it first.
    ASSERT_TRUE(WV::GetPinMode(w));
    P::HeadlessBrowser* b = OnlyBrowser();
    ASSERT_NE(nullptr, b);
    P::WindowHandle popup = P::GetWindowParent(b->Window());
    EXPECT_EQ(0, WV::DestroyWebView(w));
    webViews.clear();
    EXPECT_TRUE(P::GetHeadlessBrowsers().Live().empty());
    EXPECT_FALSE(P::IsWindow(popup));
    EXPECT_EQ(before, P::LiveWindowCount());
    EXPECT_EQ(0, WV::DestroyWebView(nullptr));
}

TEST_F(NativeWebViewTest, PinGeometryFollowsTheSavedRectangleAndFrame)
{
    tl::ZSPluginView* v = MakeView();
    WV::ZSWebView* w = Make(Info());
    P::WindowHandle popup = P::GetWindowParent(OnlyBrowser()->Window());
    WV::ShowWebView(w, v);
    // The place on screen while attached is the reference for the pinned position checked below.
    P::WindowRect attached;
    P::GetWindowRectangle(popup, attached);
    WV::SetPinMode(w, true);
    EXPECT_TRUE(WV::GetPinMode(w));
    EXPECT_EQ(nullptr, P::GetWindowParent(popup));
    EXPECT_NE(0u, P::GetWindowStyle(popup) & P::kStyleCaption);
    P::WindowRect pinned;
    P::WindowRect client;
    P::GetWindowRectangle(popup, pinned);
    P::GetClientRectangle(popup, client);
    // The client rectangle starts at 0, so its right and bottom are the width and height, and the
    // differences are what the frame adds. Pinning keeps the content at 300 by 200 and grows the
    // window around it. If the frame added 16 across, the window would be 316 wide and start 8 to
    // the left of the attached position. The top is not shifted.
    const int32_t fw = (pinned.right - pinned.left) - client.right;
    const int32_t fh = (pinned.bottom - pinned.top) - client.bottom;
    EXPECT_GT(fh, 0);
    EXPECT_EQ(attached.left - fw / 2, pinned.left);
    EXPECT_EQ(attached.top, pinned.top);
    EXPECT_EQ(300 + fw, pinned.right - pinned.left);
    EXPECT_EQ(200 + fh, pinned.bottom - pinned.top);

    // Unpinning goes back to the parent known from ShowWebView and turns the popup into a visible
    // child window again.
    WV::SetPinMode(w, false);
    EXPECT_EQ(WindowOf(v), P::GetWindowParent(popup));
    EXPECT_NE(0u, P::GetWindowStyle(popup) & P::kStyleChild);
    EXPECT_TRUE(P::IsWindowVisible(popup));

    // Never attached: nothing saved, so no parent and the empty rectangle.
    WV::ZSWebView* fresh = Make(Info());
    // Two browsers are alive now, so the new one is taken from the end of the list.
    P::WindowHandle freshPopup = P::GetWindowParent(P::GetHeadlessBrowsers().Live().back()->Window());
    WV::SetPinMode(fresh, false);
    EXPECT_FALSE(WV::GetPinMode(fresh));
    EXPECT_EQ(nullptr, P::GetWindowParent(freshPopup));
    P::GetWindowRectangle(freshPopup, pinned);
    EXPECT_EQ(0, pinned.right - pinned.left);
}

TEST_F(NativeWebViewTest, OpenPositionUsesTheIncomingY)
{
    // The rectangle gives its bottom, 400, before its right edge, 600. The incoming x of 7 plays
    // no part, as 600 - 250 = 350. The incoming y does: 400 - 420 - 30 = -50, which may be
    // negative.
    const TOLVA_NAMESPACE::ZURect<short> r(0, 0, 400, 600);
    TOLVA_NAMESPACE::ZCPoint2D<short> p(7, 30);
    WV::CalculateHtmlViewOpenPosition(r, TOLVA_NAMESPACE::ZCPoint2D<short>(250, 420), p);
    EXPECT_EQ(350, p.x);
    EXPECT_EQ(-50, p.y);
    WV::ZSWebView* w = Make(Info());
    // Here 2 + 9 stays within the height of 400 and y comes back as it went in, while x is 600 -
    // 100 = 500.
    TOLVA_NAMESPACE::ZCPoint2D<short> out(1, 2);
    static_cast<WV::ZCWebView*>(w)->CalculateOpenPosition(r, TOLVA_NAMESPACE::ZCPoint2D<short>(100, 9), out);
    EXPECT_EQ(500, out.x);
    EXPECT_EQ(2, out.y);
}

// Adds registry helpers to the web view fixture. The value under test is named after the running
// program's file name, so the helpers work it out at run time.
class BrowserEmulationTest : public NativeWebViewTest {
protected:
    // Takes the text after the last slash. Without a slash, find_last_of gives npos, adding 1
    // wraps to 0, and the whole text is returned.
    static std::string Leaf()
    {
        TOLVA_NAMESPACE::FM::ZCStPath path;
        TOLVA_NAMESPACE::Utils::GetPathToCurrentApplication(path);
        const std::string text = path.c_str();
        return text.substr(text.find_last_of('/') + 1);
    }
    // The four bytes in the machine's own order, which is the form passed to SetValue, so stored
    // and expected values can be compared as strings.
    static std::string DWord(uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
    static bool Query(P::Registry::EHive hive, std::string& bytes)
    {
        P::Registry::EValueType type;
        return P::Registry::QueryValue(hive, P::Registry::eDefaultView, kKey, Leaf().c_str(), type, bytes) == 0;
    }
    static constexpr const char* kKey =
        "Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_BROWSER_EMULATION";
};

TEST_F(BrowserEmulationTest, ValueRule)
{
    // A value of 11000 or more in either hive is enough, and then both hives stay as they are,
    // even a lower user value such as 10001 beside 11000. If neither hive has one, both are
    // written with 11000, which replaces a lone 10001.
    const struct {
        int user; // -1: none
        int machine;
        int userAfter;
        int machineAfter;
    } cases[] = {
        {-1, -1, 11000, 11000},    {11001, -1, 11001, -1},       {-1, 12000, -1, 12000},
        {10001, -1, 11000, 11000}, {10001, 11000, 10001, 11000},
    };
    for (const auto& c : cases) {
        // Rows must not see values written by the one before, since a leftover 11000 would satisfy
        // the rule and hide a missing write.
        P::Registry::Clear();
        if (c.user >= 0)
            P::Registry::SetValue(P::Registry::eCurrentUser, P::Registry::eDefaultView, kKey, Leaf().c_str(),
                                  P::Registry::eDWord, DWord(uint32_t(c.user)));
        if (c.machine >= 0)
            P::Registry::SetValue(P::Registry::eLocalMachine, P::Registry::eDefaultView, kKey, Leaf().c_str(),
                                  P::Registry::eDWord, DWord(uint32_t(c.machine)));
        // Making and destroying one view is enough to apply the rule; the view itself is not
        // examined.
        WV::ZSWebView* w = Make(Info());
        WV::DestroyWebView(w);
        webViews.clear();
        std::string bytes;
        // Presence is checked first, and the bytes are compared where a value is expected, because
        // the same string is reused for both hives and may hold an earlier result.
        EXPECT_EQ(c.userAfter >= 0, Query(P::Registry::eCurrentUser, bytes)) << c.user << "/" << c.machine;
        if (c.userAfter >= 0) {
            EXPECT_EQ(DWord(uint32_t(c.userAfter)), bytes);
        }
        EXPECT_EQ(c.machineAfter >= 0, Query(P::Registry::eLocalMachine, bytes)) << c.user << "/" << c.machine;
        if (c.machineAfter >= 0) {
            EXPECT_EQ(DWord(uint32_t(c.machineAfter)), bytes);
        }
    }
}

} // namespace
} // namespace tolva_test
