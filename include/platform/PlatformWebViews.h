#pragma once
// The browser stand-in: a browser made inside a window that navigates (the
// URL becomes its document), takes a cookie for a URL, runs script text in
// its document and reaches the host through the callbacks below. The
// headless default records all of it; a test "page" plays the script's part
// (asks names, invokes the host object, sends keys, shows a message,
// navigates away). Its Get…/Set… pair is here, beside the interfaces.
#include "foundation/TolvaNamespace.h"
#include "platform/PlatformWindows.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

TOLVA_BEGIN_NAMESPACE
namespace Platform {

// The Win32 result numbers the host callbacks answer.
using HResult = int32_t;
constexpr HResult kS_OK = 0;
constexpr HResult kS_FALSE = 1;
constexpr HResult kE_NOTIMPL = static_cast<HResult>(0x80004001u);
constexpr HResult kE_NOINTERFACE = static_cast<HResult>(0x80004002u);
constexpr HResult kE_FAIL = static_cast<HResult>(0x80004005u);
constexpr HResult kE_INVALIDARG = static_cast<HResult>(0x80070057u);
constexpr HResult kDISP_E_UNKNOWNNAME = static_cast<HResult>(0x80020006u);

// Invoke kinds.
constexpr uint16_t kDispatchMethod = 1;
constexpr uint16_t kDispatchPropertyGet = 2;

// The interfaces a script object answers for.
enum class ScriptInterface { eUnknown, eDispatch, eOther };

// One argument or result of a script call.
struct ScriptValue {
    enum Kind { eEmpty, eInt, eDouble, eBool, eText } kind = eEmpty;
    int32_t intValue = 0;
    double doubleValue = 0;
    bool boolValue = false;
    std::string text;
    static ScriptValue Text(std::string t)
    {
        ScriptValue v;
        v.kind = eText;
        v.text = std::move(t);
        return v;
    }
};

// The host object a page reaches (the dispatch interface of the host).
class TOLVA_API IScriptObject {
public:
    virtual ~IScriptObject();
    virtual HResult QueryInterface(ScriptInterface which, IScriptObject*& out) = 0;
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;
    virtual HResult GetTypeInfoCount(uint32_t* count) = 0;
    virtual HResult GetTypeInfo() = 0;
    virtual HResult GetIDsOfNames(const std::vector<std::string>& names, std::vector<int32_t>& ids) = 0;
    // Arguments in the page's order; result may be null.
    virtual HResult Invoke(int32_t id, uint16_t flags, const std::vector<ScriptValue>& arguments,
                           ScriptValue* result) = 0;
};

// The host flags GetHostInfo fills.
struct BrowserHostInfo {
    uint32_t flags = 0;
    uint32_t doubleClick = 0;
};

// What the library implements for a browser.
class TOLVA_API IBrowserHost {
public:
    virtual ~IBrowserHost();
    virtual HResult ShowContextMenu() = 0;
    virtual HResult GetHostInfo(BrowserHostInfo& info) = 0;
    virtual HResult TranslateAccelerator(uint32_t message, int virtualKey, bool control) = 0;
    // Adds a reference for the caller.
    virtual HResult GetExternal(IScriptObject*& out) = 0;
    virtual HResult ShowMessage(WindowHandle owner, const std::string& text) = 0;
};

class TOLVA_API IBrowser {
public:
    virtual ~IBrowser();
    virtual WindowHandle Window() = 0;
    virtual void SetHost(IBrowserHost* host) = 0;
    virtual bool SetCookie(const std::string& url, const std::string& cookie) = 0;
    virtual bool Navigate(const std::string& url) = 0;
    // Empty without a document.
    virtual std::string DocumentURL() = 0;
    // False (nothing run) without a document.
    virtual bool ExecuteScript(const std::string& code, const std::string& language) = 0;
};

class TOLVA_API IBrowsers {
public:
    virtual ~IBrowsers();
    // A browser in a visible child window of parent, or null.
    virtual std::unique_ptr<IBrowser> Create(WindowHandle parent, const WindowRect& rect, intptr_t childId) = 0;
};

// What the headless browsers did, in order.
struct BrowserRecord {
    std::string operation; // "create", "cookie", "navigate", "script", "destroy"
    std::string first;
    std::string second;
};

class HeadlessBrowser;

// The recording default.
class TOLVA_API HeadlessBrowsers final : public IBrowsers {
public:
    std::unique_ptr<IBrowser> Create(WindowHandle parent, const WindowRect& rect, intptr_t childId) override;
    std::vector<BrowserRecord> Records() const;
    // The browsers alive now, oldest first.
    std::vector<HeadlessBrowser*> Live() const;
    void Reset();
};

// A browser of the headless default, with the test page's moves.
class TOLVA_API HeadlessBrowser final : public IBrowser {
public:
    explicit HeadlessBrowser(WindowHandle window);
    ~HeadlessBrowser() override;
    WindowHandle Window() override { return m_window; }
    void SetHost(IBrowserHost* host) override { m_host = host; }
    bool SetCookie(const std::string& url, const std::string& cookie) override;
    bool Navigate(const std::string& url) override;
    std::string DocumentURL() override { return m_document; }
    bool ExecuteScript(const std::string& code, const std::string& language) override;

    // The page: its external object's ids for names, a call through it
    // (false without a host or object), a key, a message, a link followed.
    bool PageGetIDs(const std::vector<std::string>& names, std::vector<int32_t>& ids, HResult& result);
    bool PageInvoke(const std::string& name, uint16_t flags, const std::vector<ScriptValue>& arguments,
                    ScriptValue& out, HResult& result);
    HResult PageKey(uint32_t message, int virtualKey, bool control);
    HResult PageShowMessage(const std::string& text);
    void PageNavigate(const std::string& url) { m_document = url; }
    IBrowserHost* Host() const { return m_host; }

private:
    WindowHandle m_window;
    IBrowserHost* m_host = nullptr;
    std::string m_document;
};

TOLVA_API HeadlessBrowsers& GetHeadlessBrowsers();
TOLVA_API IBrowsers& GetBrowsers();
TOLVA_API void SetBrowsers(IBrowsers* backend);

} // namespace Platform
TOLVA_END_NAMESPACE
