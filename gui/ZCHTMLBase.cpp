/*
 * Manages one web view that shows a page from the algorithm's resource bundle. ActivateHtmlWindow
 * creates the view, ShowHtmlWebWindow and HideHtmlWebWindow act on it while it exists, and
 * DeactivateHtmlWindow destroys it. A non-null m_WebView is the sign that the view exists, and the
 * methods test it first.
 */
#include "gui/ZCHTMLBase.h"

#include "algorithm/cALGORITHM.h"
#include "files/RMResourceManager.h"
#include "files/ZCStPath.h"
#include "foundation/ZUNoThrow.h"
#include "gui/CStandardGUI_X.h"

TOLVA_BEGIN_NAMESPACE

namespace {
// Below the bundle folder, joined element by element.
constexpr const char* kOnlineSearchPage = "Contents/Resources/HTML/vesk_online_search.html";
} // namespace

ZCHTMLBase::ZCHTMLBase(CStandardGUI_X* gui) : m_GUI(gui), m_Callback(&cALGORITHM::browser_local_search_entry) {}

ZCHTMLBase::ZCHTMLBase(CStandardGUI_X* gui, const ZCPoint2D<short>& position, const ZCPoint2D<short>& size,
                       tlWebView::ZTScriptCallback callback)
    : m_GUI(gui), m_Position(position), m_Size(size), m_Callback(callback)
{
}

ZCHTMLBase::~ZCHTMLBase() = default;

void ZCHTMLBase::ActivateHtmlWindow()
{
    // A second activation keeps the present view, so a new position or callback needs a
    // deactivation first.
    if (m_WebView != nullptr)
        return;
    Detail::NoThrowCode([&] {
        tlWebView::InitInfo info;
        info.x = m_Position.x;
        info.y = m_Position.y;
        info.width = m_Size.x;
        info.height = m_Size.y;
        cALGORITHM* algorithm = m_GUI != nullptr ? m_GUI->GetAlg() : nullptr;
        FM::ZCStPath page;
        // The page stays empty unless there is a GUI, an algorithm, a resource container and a
        // path for it; the view is then created without a page.
        if (algorithm != nullptr && algorithm->ResourceContainer() != nullptr &&
            RM::GetContainerPath(*algorithm->ResourceContainer(), page) == eNoErr)
            page.Append(kOnlineSearchPage);
        if (ShouldOpenHTMLWindow()) {
            if (page.IsValid())
                info.page = page.GetNativePathString().c_str();
        } else
            WhatToDoWhenShouldOpenHTMLWindowIsFalse();
        // The algorithm's address travels as an integer, zero when there is none.
        info.reference = reinterpret_cast<intptr_t>(algorithm);
        info.callback = m_Callback;
        tlWebView::CreateWebView(info, m_WebView);
        return eNoErr;
    });
}

void ZCHTMLBase::DeactivateHtmlWindow()
{
    if (m_WebView == nullptr)
        return;
    tlWebView::SetPinMode(m_WebView, false);
    tlWebView::DestroyWebView(m_WebView);
    // Null again, so that ActivateHtmlWindow can create a new view and show and hide do nothing.
    m_WebView = nullptr;
}

void ZCHTMLBase::ShowHtmlWebWindow()
{
    if (m_WebView != nullptr)
        tlWebView::ShowWebView(m_WebView, m_GUI != nullptr ? m_GUI->GetPluginView() : nullptr);
}

void ZCHTMLBase::HideHtmlWebWindow()
{
    if (m_WebView != nullptr)
        tlWebView::HideWebView(m_WebView);
}

TOLVA_END_NAMESPACE
