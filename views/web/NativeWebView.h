#pragma once
// Inside the library only: the native web view and its companions over the
// browser stand-in.
#include "platform/PlatformWebViews.h"
#include "views/WebView.h"

#include <map>
#include <memory>
#include <string>

TOLVA_BEGIN_NAMESPACE
namespace tlWebView {

// The page's external object. Reference counting never deletes: the
// control site owns it.
class CImpIDispatch final : public Platform::IScriptObject {
public:
    CImpIDispatch();
    Platform::HResult QueryInterface(Platform::ScriptInterface which, Platform::IScriptObject*& out) override;
    uint32_t AddRef() override { return ++m_references; }
    uint32_t Release() override { return --m_references; }
    Platform::HResult GetTypeInfoCount(uint32_t* count) override;
    Platform::HResult GetTypeInfo() override { return Platform::kE_FAIL; }
    Platform::HResult GetIDsOfNames(const std::vector<std::string>& names, std::vector<int32_t>& ids) override;
    Platform::HResult Invoke(int32_t id, uint16_t flags, const std::vector<Platform::ScriptValue>& arguments,
                             Platform::ScriptValue* result) override;

    // Only documents under pageFolder are answered; the browser tells which
    // document calls.
    void Bind(intptr_t reference, ZTScriptCallback callback, const std::string& page, Platform::IBrowser* browser);
    uint32_t References() const { return m_references; }

private:
    bool DocumentAllowed() const;

    std::map<std::string, int32_t> m_names;
    intptr_t m_reference = 0;
    ZTScriptCallback m_callback = nullptr;
    std::string m_page;
    std::string m_folder;
    Platform::IBrowser* m_browser = nullptr;
    uint32_t m_references = 0;
};

// The host handlers of the browser; holds the script object.
class CCustomControlSite final : public Platform::IBrowserHost {
public:
    Platform::HResult ShowContextMenu() override { return Platform::kS_OK; }
    Platform::HResult GetHostInfo(Platform::BrowserHostInfo& info) override;
    Platform::HResult TranslateAccelerator(uint32_t message, int virtualKey, bool control) override;
    Platform::HResult GetExternal(Platform::IScriptObject*& out) override;
    Platform::HResult ShowMessage(Platform::WindowHandle owner, const std::string& text) override;
    CImpIDispatch& Dispatch() { return m_dispatch; }

private:
    CImpIDispatch m_dispatch;
};

class CCustomOccManager {
public:
    CCustomControlSite& CreateSite();
    CCustomControlSite* Site() { return m_site.get(); }

private:
    std::unique_ptr<CCustomControlSite> m_site;
};

// The browser window: the browser in a child of the popup, its manager, the
// pin flag and what unpinning returns to.
class CBrowserWin {
public:
    CBrowserWin(std::unique_ptr<CCustomOccManager> manager, std::unique_ptr<Platform::IBrowser> browser);
    ~CBrowserWin();
    Platform::IBrowser& Browser() { return *m_browser; }
    CCustomOccManager& Manager() { return *m_manager; }

    bool pinned = false;
    Platform::WindowHandle savedParent = nullptr;
    Platform::WindowRect savedRect;

private:
    std::unique_ptr<CCustomOccManager> m_manager;
    std::unique_ptr<Platform::IBrowser> m_browser; // ends before the manager: the page stops first
};

class ZCNativeWebViewWin final : public ZCWebView {
public:
    explicit ZCNativeWebViewWin(const InitInfo& info);
    ~ZCNativeWebViewWin() override;
    int Show(ZSPluginView* view) override;
    int Hide() override;
    int ExecuteJavaScript(const std::string& code) override;
    bool GetPinMode() override { return m_browserWin != nullptr && m_browserWin->pinned; }
    int SetPinMode(bool pin) override;
    void CalculateOpenPosition(const ZURect<short>& rect, const ZCPoint2D<short>& point,
                               ZCPoint2D<short>& out) override;
    bool IsInFocus() override;

    Platform::WindowHandle Popup() const { return m_popup; }
    CBrowserWin* BrowserWindow() const { return m_browserWin.get(); }

private:
    Platform::WindowHandle m_popup = nullptr;
    std::unique_ptr<CBrowserWin> m_browserWin;
};

// Makes sure the browser runs in its modern document mode.
void EnsureBrowserEmulation();

} // namespace tlWebView
TOLVA_END_NAMESPACE
