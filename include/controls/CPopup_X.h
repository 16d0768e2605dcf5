#pragma once
// The menu button ("Popup"): a click inside it opens the popup-menu mix-in's
// menu of its parameter's values or of its description's items; it looks
// pressed while the menu is open.
#include "controls/CPopupMenu_X.h"
#include "foundation/TolvaNamespace.h"
#include "gui/ZCGUIControl.h"

TOLVA_BEGIN_NAMESPACE

class CStandardGUI_X;

// The GUI's cursor shown over a popup with "DisplayCursor" (resource 1230).
constexpr int kPopupCursorIndex = 2;

class TOLVA_API CPopup_X : public ZCGUIControl, public CPopupMenu_X {
public:
    // The second argument is not used.
    CPopup_X(CStandardGUI_X* gui, short unused = 0);
    CPopup_X(const CPopup_X& other);
    CPopup_X& operator=(const CPopup_X&) = delete;
    ~CPopup_X() override;

    ZCBaseControl* Clone() const override;
    void FinishCreateSelf() override;
    void ReadFromXMLWithAlgSelf(const XML::CXMLElement* element, cALGORITHM* algorithm) override;
    XML::CXMLElement* WriteToXMLWithAlgSelf(XML::CXMLElement* element, cALGORITHM* algorithm) override;
    ZTBufferChain* MouseDownSelf(Event& event, Limits* limits, bool& handled) override;
    ZTBufferChain* MouseUpSelf(Event& event) override;
    ZTBufferChain* MouseOverSelf(Event& event, bool over, bool* out) override;
    int GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer) override;
    CStandardGUI_X* StnGUI() override { return GetGUI(); }

    bool IsMenuOpen() const { return m_MenuOpen; }

    // With "DisplayCursor": the GUI's popup cursor while the pointer is over
    // a control whose first registration opens a menu with these modifiers,
    // else the arrow. Shared with the dynamic popup.
    static void UpdatePopupCursor(ZCGUIControl& control, const Event& event, bool over);

protected:
    bool m_MenuOpen = false;
};

TOLVA_END_NAMESPACE
