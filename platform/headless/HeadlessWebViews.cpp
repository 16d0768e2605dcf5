/*
 * Stands in for an embedded browser: nothing is loaded or run, each accepted operation is appended
 * to a shared list of records. Create makes a plain child window, wraps it in a browser object
 * owned by the caller and enters that object in a list of live ones, which its destructor leaves
 * again. The page functions play the part of a script in the page and call into the host. Callers
 * get the headless set of browsers unless another backend has been installed.
 */
#include "platform/PlatformWebViews.h"

#include "platform/PlatformDefaults.h"
#include "platform/PlatformWindowClasses.h"

#include <algorithm>
#include <atomic>
#include <mutex>

TOLVA_BEGIN_NAMESPACE
namespace Platform {
namespace {

constexpr const char* kBrowserClassName = "Tolva Browser Control";

struct BrowsersState {
    mutable std::mutex lock;
    std::vector<BrowserRecord> records;
    // Not owned: Create hands the browser to its caller, and the destructor takes the pointer out.
    std::vector<HeadlessBrowser*> live;
};

BrowsersState& State()
{
    return Defaults::NeverDestroyed<BrowsersState>();
}

void Record(const char* operation, std::string first = std::string(), std::string second = std::string())
{
    BrowsersState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    s.records.push_back(BrowserRecord{operation, std::move(first), std::move(second)});
}

// Null selects the headless browsers.
std::atomic<IBrowsers*> g_browsers{nullptr};

} // namespace

IScriptObject::~IScriptObject() = default;
IBrowserHost::~IBrowserHost() = default;
IBrowser::~IBrowser() = default;
IBrowsers::~IBrowsers() = default;

std::unique_ptr<IBrowser> HeadlessBrowsers::Create(WindowHandle parent, const WindowRect& rect, intptr_t childId)
{
    // Registered on first use, so no separate set-up call is needed before the first browser.
    if (!IsWindowClassRegistered(kBrowserClassName))
        RegisterWindowClassEx(kBrowserClassName, nullptr, nullptr, 0);
    WindowCreateParams params;
    params.className = kBrowserClassName;
    params.parent = parent;
    params.style = kStyleChild | kStyleVisible;
    params.visible = true;
    params.childId = childId;
    params.x = rect.left;
    params.y = rect.top;
    // Turns edges into a size: left 10 and right 110 give a width of 100.
    params.width = rect.right - rect.left;
    params.height = rect.bottom - rect.top;
    WindowHandle window = CreateWindowOfClass(params);
    if (window == nullptr)
        return nullptr;
    auto browser = std::make_unique<HeadlessBrowser>(window);
    {
        BrowsersState& s = State();
        std::lock_guard<std::mutex> guard(s.lock);
        s.live.push_back(browser.get());
    }
    // Outside the block above, because Record locks the same mutex, which is not recursive, and
    // would deadlock inside it.
    Record("create");
    return browser;
}

std::vector<BrowserRecord> HeadlessBrowsers::Records() const
{
    BrowsersState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.records;
}

std::vector<HeadlessBrowser*> HeadlessBrowsers::Live() const
{
    BrowsersState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    // A copy of the list, but the pointers in it are good only as long as the owners keep their
    // browsers.
    return s.live;
}

void HeadlessBrowsers::Reset()
{
    BrowsersState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    // The live list stays, since those browsers still exist and will remove themselves.
    s.records.clear();
}

HeadlessBrowser::HeadlessBrowser(WindowHandle window) : m_window(window) {}

HeadlessBrowser::~HeadlessBrowser()
{
    {
        BrowsersState& s = State();
        std::lock_guard<std::mutex> guard(s.lock);
        s.live.erase(std::remove(s.live.begin(), s.live.end(), this), s.live.end());
    }
    // The window may be gone already, for instance destroyed along with its parent. The lock is
    // released by now, so code run by the destruction can use the shared state.
    if (IsWindow(m_window))
        DestroyWindow(m_window);
    Record("destroy");
}

bool HeadlessBrowser::SetCookie(const std::string& url, const std::string& cookie)
{
    Record("cookie", url, cookie);
    return true;
}

bool HeadlessBrowser::Navigate(const std::string& url)
{
    Record("navigate", url);
    m_document = url;
    return true;
}

bool HeadlessBrowser::ExecuteScript(const std::string& code, const std::string& language)
{
    // Scripts are refused until Navigate has set a non-empty address, and a refused script leaves
    // no record.
    if (m_document.empty())
        return false;
    Record("script", code, language);
    return true;
}

bool HeadlessBrowser::PageGetIDs(const std::vector<std::string>& names, std::vector<int32_t>& ids, HResult& result)
{
    IScriptObject* external = nullptr;
    // False means that there was no host object to ask. Otherwise the call returns true and the
    // object's own answer, good or bad, is in result.
    if (m_host == nullptr || m_host->GetExternal(external) != kS_OK || external == nullptr)
        return false;
    result = external->GetIDsOfNames(names, ids);
    // Gives back the reference that came with GetExternal.
    external->Release();
    return true;
}

bool HeadlessBrowser::PageInvoke(const std::string& name, uint16_t flags, const std::vector<ScriptValue>& arguments,
                                 ScriptValue& out, HResult& result)
{
    IScriptObject* external = nullptr;
    if (m_host == nullptr || m_host->GetExternal(external) != kS_OK || external == nullptr)
        return false;
    std::vector<int32_t> ids;
    // Calls go by number, as in COM automation: the name is looked up first, and if that fails its
    // error stays in result and nothing is invoked.
    result = external->GetIDsOfNames({name}, ids);
    if (result == kS_OK && !ids.empty())
        result = external->Invoke(ids[0], flags, arguments, &out);
    external->Release();
    return true;
}

HResult HeadlessBrowser::PageKey(uint32_t message, int virtualKey, bool control)
{
    // Without a host the key counts as not handled.
    return m_host != nullptr ? m_host->TranslateAccelerator(message, virtualKey, control) : kS_FALSE;
}

HResult HeadlessBrowser::PageShowMessage(const std::string& text)
{
    return m_host != nullptr ? m_host->ShowMessage(m_window, text) : kE_NOTIMPL;
}

HeadlessBrowsers& GetHeadlessBrowsers()
{
    return Defaults::NeverDestroyed<HeadlessBrowsers>();
}

IBrowsers& GetBrowsers()
{
    // Loaded once, so the null check and the use see the same backend even if SetBrowsers runs in
    // between.
    IBrowsers* backend = g_browsers.load();
    return backend != nullptr ? *backend : GetHeadlessBrowsers();
}

void SetBrowsers(IBrowsers* backend)
{
    // Only the pointer is stored: the backend stays the caller's and must live until it is
    // replaced. Passing null brings the headless browsers back.
    g_browsers.store(backend);
}

} // namespace Platform
TOLVA_END_NAMESPACE
