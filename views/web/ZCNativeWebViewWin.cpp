/*
 * Shows a web page in a popup window of its own and lets the page's script call back into the
 * plug-in. Building the view sees to the registry setting, creates the popup and the browser
 * inside it, binds the script object to the callback, installs the site as the browser's host and
 * only then navigates. A script call comes in through the object that GetExternal hands out and
 * reaches the callback from Invoke once DocumentAllowed has accepted the document. Show, Hide and
 * SetPinMode move the popup between free window and child, sharing savedParent and savedRect.
 */
#include "views/web/NativeWebView.h"

#include "files/ZCStPath.h"
#include "foundation/UtilsDLL.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "platform/PlatformDialogs.h"
#include "platform/PlatformRegistry.h"
#include "views/PluginViewManager.h"

#include <cstring>

TOLVA_BEGIN_NAMESPACE
namespace tlWebView {
namespace {

using namespace Platform;

constexpr const char* kEmulationKey =
    "Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_BROWSER_EMULATION";
constexpr uint32_t kEmulationValue = 11000;
constexpr uint32_t kStylePopup = 0x80000000u;
constexpr uint32_t kStyleSystemMenu = 0x00080000u;
constexpr intptr_t kBrowserChildId = 0xE900;
constexpr uint32_t kMessageBoxIconError = 0x10;
constexpr int kVirtualKeyBack = 8;
constexpr int kVirtualKeyF5 = 116;
constexpr int32_t kBridgeId = 1;

// A file URL and its path name one document.
std::string WithoutFileScheme(const std::string& url)
{
    if (url.compare(0, 7, "file://") == 0)
        return url.substr(7);
    return url;
}

std::string WithoutQuery(const std::string& url)
{
    // Without a "?" or "#" the search gives npos, and substr then returns the whole text.
    return url.substr(0, url.find_first_of("?#"));
}

// No dot segments, backslashes or escapes below the page's folder.
bool HasDotSegmentOrEscape(const std::string& rest)
{
    // The test is on plain text, so a name such as "a..b.html" is refused too. Refusing "%" keeps
    // an encoded "%2e%2e" from passing as an ordinary name.
    return rest.find("..") != std::string::npos || rest.find_first_of("\\%") != std::string::npos;
}

uint32_t DWordOf(const std::string& bytes)
{
    uint32_t value = 0;
    // Lowest byte first: F8 2A 00 00 gives 0x2AF8, which is 11000. The cast to unsigned char
    // matters where char is signed, as F8 would otherwise widen to FFFFFFF8. Missing bytes count
    // as zero.
    for (std::size_t i = 0; i < 4 && i < bytes.size(); ++i)
        value |= uint32_t(static_cast<unsigned char>(bytes[i])) << (8 * i);
    return value;
}

std::string ExecutableLeaf()
{
    FM::ZCStPath path;
    // A failed lookup gives an empty name, which EnsureBrowserEmulation takes as the sign to leave
    // the registry alone.
    if (Utils::GetPathToCurrentApplication(path) != eNoErr)
        return std::string();
    const std::string text = path.c_str();
    const std::size_t slash = text.find_last_of('/');
    return slash == std::string::npos ? text : text.substr(slash + 1);
}

} // namespace

std::string SuccessReplyText(const std::string& reply)
{
    return "Call success to m_js_callback_refcon( " + reply + " )";
}

std::string FailureReplyText(const std::string& reply)
{
    return "Call fail m_js_callback_refcon( " + reply + " )";
}

void EnsureBrowserEmulation()
{
    const std::string name = ExecutableLeaf();
    if (name.empty())
        return;
    // One hive with a DWORD of at least kEmulationValue is enough to stop here, so a higher value
    // is never lowered. A smaller, missing or differently typed value in both hives leads to the
    // writes below.
    for (Registry::EHive hive : {Registry::eCurrentUser, Registry::eLocalMachine}) {
        Registry::EValueType type = Registry::eDWord;
        std::string bytes;
        if (Registry::QueryValue(hive, Registry::eDefaultView, kEmulationKey, name.c_str(), type, bytes) == eNoErr &&
            type == Registry::eDWord && bytes.size() == 4 && DWordOf(bytes) >= kEmulationValue)
            return;
    }
    std::string value(4, '\0');
    for (int i = 0; i < 4; ++i)
        value[i] = static_cast<char>((kEmulationValue >> (8 * i)) & 0xFF);
    // The results of the writes are not looked at: a process that may not write to the machine
    // hive still goes on with the user's.
    for (Registry::EHive hive : {Registry::eCurrentUser, Registry::eLocalMachine})
        Registry::SetValue(hive, Registry::eDefaultView, kEmulationKey, name.c_str(), Registry::eDWord, value);
}

// The script object.

CImpIDispatch::CImpIDispatch() : m_names{{"BrowserToPVM", kBridgeId}} {}

HResult CImpIDispatch::QueryInterface(ScriptInterface which, IScriptObject*& out)
{
    if (which == ScriptInterface::eUnknown || which == ScriptInterface::eDispatch) {
        out = this;
        AddRef();
        return kS_OK;
    }
    out = nullptr;
    return kE_NOINTERFACE;
}

HResult CImpIDispatch::GetTypeInfoCount(uint32_t* count)
{
    if (count == nullptr)
        return kE_INVALIDARG;
    *count = 1;
    return kS_OK;
}

HResult CImpIDispatch::GetIDsOfNames(const std::vector<std::string>& names, std::vector<int32_t>& ids)
{
    HResult result = kS_OK;
    // Names that are not found keep -1 while the others still get their ids: "BrowserToPVM" and
    // "x" give 1 and -1, with kDISP_E_UNKNOWNNAME as the result.
    ids.assign(names.size(), -1);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const auto found = m_names.find(names[i]);
        if (found != m_names.end())
            ids[i] = found->second;
        else
            result = kDISP_E_UNKNOWNNAME;
    }
    return result;
}

// Must run before the page can call in, since DocumentAllowed refuses everything while m_browser
// is null. The browser is kept as a plain pointer and not owned, so it has to outlive the calls
// made through this object.
void CImpIDispatch::Bind(intptr_t reference, ZTScriptCallback callback, const std::string& page, IBrowser* browser)
{
    m_reference = reference;
    m_callback = callback;
    m_browser = browser;
    m_page = WithoutQuery(WithoutFileScheme(page));
    const std::size_t slash = m_page.find_last_of('/');
    // The folder keeps its final slash: "/ui/index.html" gives "/ui/", so that "/ui2/a.html" does
    // not count as lying below it. A page without a slash has no folder, and then only the page
    // itself is accepted.
    m_folder = slash == std::string::npos ? std::string() : m_page.substr(0, slash + 1);
}

bool CImpIDispatch::DocumentAllowed() const
{
    if (m_browser == nullptr)
        return false;
    // The address is read anew on each call, so a browser that has moved on to another document is
    // judged by that one.
    const std::string document = WithoutQuery(WithoutFileScheme(m_browser->DocumentURL()));
    if (document.empty())
        return false;
    // The exact page is accepted before the folder test, so its own path may hold characters that
    // HasDotSegmentOrEscape refuses.
    if (document == m_page)
        return true;
    if (m_folder.empty() || document.compare(0, m_folder.size(), m_folder) != 0)
        return false;
    return !HasDotSegmentOrEscape(document.substr(m_folder.size()));
}

HResult CImpIDispatch::Invoke(int32_t id, uint16_t flags, const std::vector<ScriptValue>& arguments,
                              ScriptValue* result)
{
    // This test comes first: a request flagged as both property read and method, with a place for
    // the result, is answered here and does not run the callback.
    if ((flags & kDispatchPropertyGet) != 0 && result != nullptr) {
        if (id == kBridgeId)
            *result = ScriptValue::Text("Return string");
        return kS_OK;
    }
    if ((flags & kDispatchMethod) == 0 || id != kBridgeId)
        return kS_OK;
    // A call without a text, from a document outside the page's folder or
    // with no callback reaches nothing.
    std::string reply;
    // Stays -1 unless the callback runs and answers something else. Only 0 gives the success text;
    // the script learns of a failure from the text, as the method itself still returns kS_OK.
    int status = -1;
    if (!arguments.empty() && arguments[0].kind == ScriptValue::eText && m_callback != nullptr && DocumentAllowed())
        status = Detail::NoThrow(-1, [&] {
            reply.clear();
            return m_callback(m_reference, arguments[0].text, reply);
        });
    else
        reply.clear();
    if (result != nullptr)
        *result = ScriptValue::Text(status == 0 ? SuccessReplyText(reply) : FailureReplyText(reply));
    return kS_OK;
}

// The control site's handlers.

HResult CCustomControlSite::GetHostInfo(BrowserHostInfo& info)
{
    info.flags = 4; // no three-dimensional border
    info.doubleClick = 0;
    return kS_OK;
}

// kS_OK tells the browser that the key has been dealt with, so it does not reload on F5 or act on
// Ctrl+O, Ctrl+P and Ctrl+N. Virtual key codes of letters are the capitals' codes, with or without
// Shift. Backspace is taken whatever the message is.
HResult CCustomControlSite::TranslateAccelerator(uint32_t message, int virtualKey, bool control)
{
    const bool down = message == kMsgKeyDown;
    if (down && virtualKey == kVirtualKeyF5)
        return kS_OK;
    if (down && control && (virtualKey == 'O' || virtualKey == 'P' || virtualKey == 'N'))
        return kS_OK;
    if (virtualKey == kVirtualKeyBack)
        return kS_OK;
    return kS_FALSE;
}

HResult CCustomControlSite::GetExternal(IScriptObject*& out)
{
    out = &m_dispatch;
    // The caller receives a counted reference and releases it when done.
    m_dispatch.AddRef();
    return kS_OK;
}

HResult CCustomControlSite::ShowMessage(WindowHandle owner, const std::string& text)
{
    ShowMessageBox(owner, text, "Custom Browser", kMessageBoxOk, kMessageBoxIconError);
    return kS_OK;
}

CCustomControlSite& CCustomOccManager::CreateSite()
{
    // A second call destroys the site made before, so references to the earlier one must no longer
    // be in use.
    m_site = std::make_unique<CCustomControlSite>();
    return *m_site;
}

CBrowserWin::CBrowserWin(std::unique_ptr<CCustomOccManager> manager, std::unique_ptr<IBrowser> browser)
    : m_manager(std::move(manager)), m_browser(std::move(browser))
{
}

CBrowserWin::~CBrowserWin()
{
    // The page loses its host before the site goes.
    if (m_browser)
        m_browser->SetHost(nullptr);
}

// The native web view.

ZCNativeWebViewWin::ZCNativeWebViewWin(const InitInfo& info)
{
    // Comes before the browser is created, so that the setting is already there for it.
    EnsureBrowserEmulation();
    auto manager = std::make_unique<CCustomOccManager>();
    WindowCreateParams params;
    params.className = PluginViewManager::GetHTMLWindowClassName();
    params.module = PluginViewManager::GetInitModule();
    params.style = kStylePopup;
    params.x = info.x;
    params.y = info.y;
    params.width = info.width;
    params.height = info.height;
    m_popup = CreateWindowOfClass(params);
    // Both early returns leave m_browserWin null, the state the other methods test for. A popup
    // that got no browser stays until the destructor.
    if (m_popup == nullptr)
        return;
    WindowRect screen;
    GetWindowRectangle(m_popup, screen);
    const WindowRect area{0, 0, screen.right, screen.bottom};
    std::unique_ptr<IBrowser> browser = GetBrowsers().Create(m_popup, area, kBrowserChildId);
    if (!browser)
        return;
    CCustomControlSite& site = manager->CreateSite();
    // The plain pointer stays good after the move into CBrowserWin below, because moving a
    // unique_ptr does not move the object it points to.
    site.Dispatch().Bind(info.reference, info.callback, info.page.c_str(), browser.get());
    browser->SetHost(&site);
    m_browserWin = std::make_unique<CBrowserWin>(std::move(manager), std::move(browser));
    // Set before navigating, so that the first request for the page can already carry the cookie.
    if (info.cookie.c_str()[0] != '\0')
        m_browserWin->Browser().SetCookie(info.page.c_str(), info.cookie.c_str());
    m_browserWin->Browser().Navigate(info.page.c_str());
    m_browserWin->pinned = true;
}

ZCNativeWebViewWin::~ZCNativeWebViewWin()
{
    // Pinned or not, the page and its bridge end with the view: the
    // algorithm behind the callback may be gone next.
    m_browserWin.reset();
    // The window may have gone already, for instance together with a parent it was a child of,
    // hence the check.
    if (m_popup != nullptr && IsWindow(m_popup))
        DestroyWindow(m_popup);
}

int ZCNativeWebViewWin::Show(ZSPluginView* view)
{
    if (!m_browserWin || !IsWindow(m_popup))
        return eNoErr;
    WindowHandle parent = nullptr;
    PluginViewManager::GetNativeView(view, parent);
    SetWindowParent(m_popup, parent);
    // Parent and rectangle are noted here so that SetPinMode(false) can put the popup back where
    // it was shown.
    m_browserWin->savedParent = parent;
    GetWindowRectangle(m_popup, m_browserWin->savedRect);
    SetWindowVisible(m_popup, true);
    SetFocusWindow(m_popup);
    return eNoErr;
}

int ZCNativeWebViewWin::Hide()
{
    if (m_popup != nullptr && IsWindow(m_popup)) {
        // Hidden before it is detached, since without a parent it would otherwise stand on the
        // desktop as a visible window.
        SetWindowVisible(m_popup, false);
        SetWindowParent(m_popup, nullptr);
    }
    return eNoErr;
}

int ZCNativeWebViewWin::ExecuteJavaScript(const std::string& code)
{
    if (!m_browserWin)
        return eSomeThingNotInitailzed;
    // eNoErr says only that the script was handed over; its outcome is not reported.
    m_browserWin->Browser().ExecuteScript(code, "javascript");
    return eNoErr;
}

int ZCNativeWebViewWin::SetPinMode(bool pin)
{
    if (!m_browserWin || !IsWindow(m_popup))
        return eNoErr;
    CBrowserWin& win = *m_browserWin;
    win.pinned = pin;
    WindowRect reference;
    WindowHandle parent = nullptr;
    if (pin) {
        // Only a popup that has a parent refreshes the saved place. Pinning one that is already
        // free keeps the earlier values for the later return.
        if (GetWindowParent(m_popup) != nullptr) {
            win.savedParent = GetWindowParent(m_popup);
            GetWindowRectangle(m_popup, win.savedRect);
        }
        SetWindowStyle(m_popup, kStyleCaption | kStyleSystemMenu);
        GetWindowRectangle(m_popup, reference);
    } else {
        SetWindowStyle(m_popup, kStyleChild);
        parent = win.savedParent;
        reference = win.savedRect;
    }
    SetWindowVisible(m_popup, true);
    SetWindowParent(m_popup, parent);
    WindowRect window;
    WindowRect client;
    GetWindowRectangle(m_popup, window);
    GetClientRectangle(m_popup, client);
    // Measured after the style change, so this is the new frame. A client rectangle starts at 0,0,
    // so its right and bottom are its size. With a window of 816 by 639 around a client area of
    // 800 by 600 the frame is 16 by 39; a saved size of 800 by 600 then becomes 816 by 639, moved
    // 8 to the left, and the page keeps its size.
    const int32_t frameWidth = (window.right - window.left) - client.right;
    const int32_t frameHeight = (window.bottom - window.top) - client.bottom;
    MoveWindow(m_popup, reference.left - frameWidth / 2, reference.top,
               (win.savedRect.right - win.savedRect.left) + frameWidth,
               (win.savedRect.bottom - win.savedRect.top) + frameHeight);
    SetWindowVisible(m_popup, true);
    return eNoErr;
}

void ZCNativeWebViewWin::CalculateOpenPosition(const ZURect<short>& rect, const ZCPoint2D<short>& point,
                                               ZCPoint2D<short>& out)
{
    // Lines up the right edges: with rect.right 800 and point.x 300, x becomes 500. out.y keeps
    // the caller's value.
    out.x = static_cast<short>(rect.right - point.x);
}

bool ZCNativeWebViewWin::IsInFocus()
{
    if (!m_browserWin)
        return false;
    // The focus window is null when another thread's window has the focus; the foreground window
    // is tried then.
    WindowHandle focus = GetFocusWindow();
    if (focus == nullptr)
        focus = GetForegroundWindow();
    if (focus == nullptr)
        return false;
    WindowHandle parent = GetWindowParent(focus);
    // The match is exactly two levels up: the focus window's grandparent has to be the browser's
    // window.
    return parent != nullptr && GetWindowParent(parent) == m_browserWin->Browser().Window();
}

} // namespace tlWebView
TOLVA_END_NAMESPACE
