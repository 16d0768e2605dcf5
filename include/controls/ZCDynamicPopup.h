#pragma once
// A button ("DynamicPopup") whose menu belongs to its parameter: the
// parameter's menu extension prepares and owns the menu at click time, and
// the chosen item becomes the parameter's state.
#include "foundation/TolvaNamespace.h"
#include "gui/ZCGUIControl.h"
#include "views/ZCBaseImageVector.h"

TOLVA_BEGIN_NAMESPACE

class CStandardGUI_X;
struct ZSMenu;

class TOLVA_API ZCDynamicPopup : public ZCGUIControl {
public:
    explicit ZCDynamicPopup(CStandardGUI_X* gui);
    ZCDynamicPopup(const ZCDynamicPopup& other);
    ZCDynamicPopup& operator=(const ZCDynamicPopup&) = delete;
    ~ZCDynamicPopup() override;

    ZCBaseControl* Clone() const override;
    void FinishCreateSelf() override;
    void ReadFromXMLWithAlgSelf(const XML::CXMLElement* element, cALGORITHM* algorithm) override;
    // The "Pushed" and "Released" images.
    XML::CXMLElement* WriteToXMLWithAlgSelf(XML::CXMLElement* element, cALGORITHM* algorithm) override;
    // A touch-down does nothing; the touch-up is a mouse-down and a mouse-up.
    ZTBufferChain* TouchDown(Event&, Limits*, bool&) override { return nullptr; }
    ZTBufferChain* TouchUp(Event& event) override;
    ZTBufferChain* MouseDownSelf(Event& event, Limits* limits, bool& handled) override;
    ZTBufferChain* MouseOverSelf(Event& event, bool over, bool* out) override;
    int GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer) override;

    ZSMenu* GetMenuRef() const { return m_MenuRef; }
    bool IsMenuOpen() const { return m_MenuOpen; }
    ZCBaseImageVector& GetPopupImages() { return m_PopupImages; }

protected:
    ZSMenu* m_MenuRef = nullptr; // the extension's, not owned
    bool m_MenuOpen = false;
    // 0 "Pushed", 1 "Released".
    ZCBaseImageVector m_PopupImages;
};

TOLVA_END_NAMESPACE
