/*
 * Offers web views to callers as plain handles, each standing for a native or a CEF view chosen by
 * info.native. Calls are passed on to the view with its exceptions held back, and its status codes
 * are dropped, so a null handle or a failed call still answers eNoErr.
 */
#include "views/WebView.h"

#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "views/web/NativeWebView.h"
#include "views/web/ZCCEFWebView.h"

TOLVA_BEGIN_NAMESPACE
namespace tlWebView {
namespace {

ZCWebView* ViewOf(ZSWebView* handle)
{
    // The cast is unchecked: only handles from CreateWebView may come in.
    return static_cast<ZCWebView*>(handle);
}

} // namespace

ZCWebView::~ZCWebView() = default;

int CreateWebView(const InitInfo& info, ZSWebView*& out)
{
    // Cleared first, because a null handle is the caller's only sign that creation failed.
    out = nullptr;
    Detail::NoThrowCode([&] {
        if (info.native)
            out = new ZCNativeWebViewWin(info);
        else
            out = new ZCCEFWebView(info);
        return eNoErr;
    });
    return eNoErr;
}

int DestroyWebView(ZSWebView* view)
{
    Detail::NoThrowCode([&] {
        delete ViewOf(view);
        return eNoErr;
    });
    return eNoErr;
}

int ShowWebView(ZSWebView* view, ZSPluginView* pluginView)
{
    if (view != nullptr)
        Detail::NoThrowCode([&] { return ViewOf(view)->Show(pluginView); });
    return eNoErr;
}

int HideWebView(ZSWebView* view)
{
    if (view != nullptr)
        Detail::NoThrowCode([&] { return ViewOf(view)->Hide(); });
    return eNoErr;
}

int ExecuteJavaScript(ZSWebView* view, const std::string& code)
{
    if (view != nullptr)
        Detail::NoThrowCode([&] { return ViewOf(view)->ExecuteJavaScript(code); });
    return eNoErr;
}

bool GetPinMode(ZSWebView* view)
{
    return view != nullptr && Detail::NoThrow(false, [&] { return ViewOf(view)->GetPinMode(); });
}

int SetPinMode(ZSWebView* view, bool pin)
{
    if (view != nullptr)
        Detail::NoThrowCode([&] { return ViewOf(view)->SetPinMode(pin); });
    return eNoErr;
}

bool IsHTMLWindowInFocus(ZSWebView*)
{
    return false;
}

// On entry p.y is the gap to the bottom edge: bottom 600, height 200 and gap 10 give 390.
void CalculateHtmlViewOpenPosition(const ZURect<short>& r, const ZCPoint2D<short>& size, ZCPoint2D<short>& p)
{
    p.x = static_cast<short>(r.right - size.x);
    p.y = static_cast<short>(r.bottom - size.y - p.y);
}

} // namespace tlWebView
TOLVA_END_NAMESPACE
