/*
 * Answers which controls are selected, updates the selection while a rectangle is dragged, and
 * reaches the HTML windows by index. UpdateSelectRect stores the dragged rectangle in m_Drag, and
 * UpdateControlsSelectionToSelectionRect then tests each control against it.
 * m_Drag.notedSelectionLevel carries the level to hand out next, both from control to control and
 * from one mouse move to the next.
 */
#include "gui/CStandardGUI_X.h"

#include "gui/ZCGUIControl.h"
#include "gui/ZCHTMLBase.h"

TOLVA_BEGIN_NAMESPACE

void CStandardGUI_X::InitSelectableList()
{
    // Appends without clearing, so a second call would list each control twice.
    for (ZCGUIControl* c : m_Controls)
        m_SelectableList.push_back(c);
}

uint32_t CStandardGUI_X::GetNumSelectedControllers()
{
    if (!m_GUIReady)
        return 0;
    return static_cast<uint32_t>(GetNumSelectedControls(m_SelectedLevel, m_OwnHomeLevel));
}

// The index counts in m_Controls, so it holds only until that list is reordered. It is -1 before
// the GUI is ready or when the highest selection is not one of its controls.
int CStandardGUI_X::GetSelectedController()
{
    if (!m_GUIReady)
        return -1;
    const CSelectable* highest = CurrMaxSelected();
    for (size_t i = 0; i < m_Controls.size(); ++i)
        if (static_cast<const CSelectable*>(m_Controls[i]) == highest)
            return static_cast<int>(i);
    return -1;
}

int CStandardGUI_X::UpdateSelectRect(Event& event)
{
    const ZCPoint2D<short>& at = event.GetMouseLocation();
    // Outside the GUI the last rectangle and selection stand.
    if (!CDrawable::GetDrawableRect().PointInRect(at))
        return eNoErr;
    const ZURect<short> spanned(m_Drag.mouseDownPoint, at);
    if (spanned != m_Drag.selectRect) {
        m_Drag.selectRect = spanned;
        SetNeedToRedrawGUI();
    }
    return UpdateControlsSelectionToSelectionRect(event);
}

int CStandardGUI_X::UpdateControlsSelectionToSelectionRect(Event& event)
{
    // The first control inside takes the home's Active level, those after it
    // the selected level; a control left outside gives Active back.
    for (ZCGUIControl* c : m_Controls) {
        if (!c->DoYouIntersect(m_Drag.selectRect, &event)) {
            if (c->GetSelection() == eSelectLevelActive) {
                // The swap returns the Active level to the GUI, and noting it lets the next
                // control inside take it. With A Active and B behind it selected, a drag that
                // leaves A makes B Active.
                CSelectable::SwapSelections(c, this);
                m_Drag.notedSelectionLevel = eSelectLevelActive;
            } else
                c->SetSelection(m_ListHomeLevel, true);
            continue;
        }
        if (c->GetSelection() >= m_Drag.notedSelectionLevel)
            continue;
        if (m_Drag.notedSelectionLevel == eSelectLevelActive) {
            if (CSelectable::CanSwapSelections(c, this))
                CSelectable::SwapSelections(c, this);
            else
                c->SetSelection(eSelectLevelActive, true);
        } else
            c->SetSelection(m_Drag.notedSelectionLevel, true);
        // Active has been given out, so controls further down the list get m_SelectedLevel.
        if (c->GetSelection() == eSelectLevelActive)
            m_Drag.notedSelectionLevel = m_SelectedLevel;
    }
    return eNoErr;
}

tlWebView::ZSWebView** CStandardGUI_X::GetHTMLViewRefPtr(int index)
{
    // A slot may be null even when the index is in range.
    if (index < 0 || static_cast<size_t>(index) >= m_HTMLWindows.size() || m_HTMLWindows[index] == nullptr)
        return nullptr;
    return m_HTMLWindows[index]->GetLocalSearchViewRefPtr();
}

tlWebView::ZSWebView* CStandardGUI_X::GetHTMLViewRef(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_HTMLWindows.size() || m_HTMLWindows[index] == nullptr)
        return nullptr;
    return m_HTMLWindows[index]->GetLocalSearchViewRef();
}

void CStandardGUI_X::ShowHTMLByIndex(int index)
{
    if (index >= 0 && static_cast<size_t>(index) < m_HTMLWindows.size() && m_HTMLWindows[index] != nullptr)
        m_HTMLWindows[index]->ShowHtmlWebWindow();
}

void CStandardGUI_X::HideHTMLByIndex(int index)
{
    if (index >= 0 && static_cast<size_t>(index) < m_HTMLWindows.size() && m_HTMLWindows[index] != nullptr)
        m_HTMLWindows[index]->HideHtmlWebWindow();
}

TOLVA_END_NAMESPACE
