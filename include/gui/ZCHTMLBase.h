#pragma once
// One web view of a plug-in GUI: a page of the plug-in's bundle in a window
// of its own at a fixed place and size, its script messages going to a
// callback of the algorithm. Plug-ins derive to decide whether the page opens.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCPoint2D.h"
#include "views/WebView.h"

TOLVA_BEGIN_NAMESPACE

class CStandardGUI_X;

class TOLVA_API ZCHTMLBase {
public:
    // No web view, place and size 0, the algorithm's preset browser callback.
    explicit ZCHTMLBase(CStandardGUI_X* gui);
    ZCHTMLBase(CStandardGUI_X* gui, const ZCPoint2D<short>& position, const ZCPoint2D<short>& size,
               tlWebView::ZTScriptCallback callback);
    ZCHTMLBase(const ZCHTMLBase&) = delete;
    ZCHTMLBase& operator=(const ZCHTMLBase&) = delete;
    // Leaves a web view alone: DeactivateHtmlWindow ends it.
    virtual ~ZCHTMLBase();

    virtual tlWebView::ZSWebView** GetLocalSearchViewRefPtr() { return &m_WebView; }
    virtual tlWebView::ZSWebView* GetLocalSearchViewRef() { return m_WebView; }
    // Creates the web view of the bundle's online-search page; nothing
    // while one exists.
    virtual void ActivateHtmlWindow();
    // Pin mode off, then the web view is destroyed and forgotten.
    virtual void DeactivateHtmlWindow();
    virtual bool ShouldOpenHTMLWindow() { return true; }
    virtual int WhatToDoWhenShouldOpenHTMLWindowIsFalse() { return 0; }

    // Over the GUI's plug-in view; nothing while inactive.
    void ShowHtmlWebWindow();
    void HideHtmlWebWindow();

    CStandardGUI_X* GetGUI() const { return m_GUI; }
    const ZCPoint2D<short>& GetPosition() const { return m_Position; }
    const ZCPoint2D<short>& GetSize() const { return m_Size; }
    tlWebView::ZTScriptCallback GetCallback() const { return m_Callback; }

protected:
    tlWebView::ZSWebView* m_WebView = nullptr;
    CStandardGUI_X* m_GUI = nullptr;
    ZCPoint2D<short> m_Position;
    ZCPoint2D<short> m_Size;
    tlWebView::ZTScriptCallback m_Callback = nullptr;
};

TOLVA_END_NAMESPACE
