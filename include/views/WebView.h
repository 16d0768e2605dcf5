#pragma once
// Web views: a page of a plug-in's bundle in a window of its own, attached
// to a plug-in view or pinned as a captioned window, with a script bridge
// ("BrowserToPVM") from the page to a native callback. The tlWebView
// functions are the interface; the creation record's native flag picks the
// back end: the system browser stand-in or an outside browser-engine module.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "foundation/ZCPoint2D.h"
#include "foundation/ZURect.h"

#include <cstddef>
#include <cstdint>
#include <string>

TOLVA_BEGIN_NAMESPACE
struct ZSPluginView;

namespace tlWebView {

// (reference value, message, reply) -> 0 for success. The reference value
// is pointer-sized: the callers pass their algorithm.
using ZTScriptCallback = int (*)(intptr_t reference, const std::string& message, std::string& reply);

struct InitInfo {
    ZCFixedString<2047> page;
    ZCFixedString<2047> cookie;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    intptr_t reference = 0;
    ZTScriptCallback callback = nullptr;
    bool native = true;
};

// The opaque handle; every handle is a ZCWebView.
struct ZSWebView {};

class TOLVA_API ZCWebView : public ZSWebView {
public:
    virtual ~ZCWebView();
    virtual int Show(ZSPluginView* view) = 0;
    virtual int Hide() = 0;
    virtual int ExecuteJavaScript(const std::string& code) = 0;
    virtual bool GetPinMode() = 0;
    virtual int SetPinMode(bool pin) = 0;
    virtual void CalculateOpenPosition(const ZURect<short>& rect, const ZCPoint2D<short>& point,
                                       ZCPoint2D<short>& out) = 0;
    virtual bool IsInFocus() = 0;
};

// Every function answers 0 whatever the back end says (the callers check
// nothing); a null handle does nothing.
TOLVA_API int CreateWebView(const InitInfo& info, ZSWebView*& out);
TOLVA_API int DestroyWebView(ZSWebView* view);
TOLVA_API int ShowWebView(ZSWebView* view, ZSPluginView* pluginView);
TOLVA_API int HideWebView(ZSWebView* view);
TOLVA_API int ExecuteJavaScript(ZSWebView* view, const std::string& code);
TOLVA_API bool GetPinMode(ZSWebView* view);
TOLVA_API int SetPinMode(ZSWebView* view, bool pin);
// Always false: the view is not asked.
TOLVA_API bool IsHTMLWindowInFocus(ZSWebView* view);
// p.x = right - size.x; p.y = bottom - size.y - the y p holds on entry.
TOLVA_API void CalculateHtmlViewOpenPosition(const ZURect<short>& r, const ZCPoint2D<short>& size, ZCPoint2D<short>& p);

// The texts a page's call of "BrowserToPVM" gets back.
TOLVA_API std::string SuccessReplyText(const std::string& reply);
TOLVA_API std::string FailureReplyText(const std::string& reply);

namespace Internal {
// The engine module's folder for a library file: the path cut at its first
// "Plugin" plus "Tools/CEF" when the module lies there, else the machine
// folder's "Modules/CEF".
TOLVA_API std::string EngineFolderFor(const std::string& libraryPath);
// Shuts the engine module down and releases it; run by the library's own
// shut-down. Again: nothing.
TOLVA_API void ShutdownEngine();
// Loaded and initialised flags, and the callback entries held (tests).
TOLVA_API bool EngineLoaded();
TOLVA_API std::size_t EngineCallbackEntries();
// The trampoline the module calls.
TOLVA_API int EngineMessage(int id, const char* message, char* reply);
} // namespace Internal

} // namespace tlWebView
TOLVA_END_NAMESPACE
