#pragma once
// The push and toggle button ("Toggle"): each mouse-down steps its
// parameters to their next state; "Momentary" holds them at 1 while pressed.
// It carries the popup-menu mix-in, so it can open a parameter menu too.
#include "controls/CPopupMenu_X.h"
#include "foundation/TolvaNamespace.h"
#include "gui/ZCGUIControl.h"
#include "views/ZCBaseImageVector.h"

TOLVA_BEGIN_NAMESPACE

class CStandardGUI_X;

class TOLVA_API CToggle_X : public ZCGUIControl, public CPopupMenu_X {
public:
    explicit CToggle_X(CStandardGUI_X* gui);
    CToggle_X(const CToggle_X& other);
    CToggle_X& operator=(const CToggle_X&) = delete;
    ~CToggle_X() override;

    // A copy that builds its own native menu.
    ZCBaseControl* Clone() const override;
    void FinishCreateSelf() override;
    void ReadFromXMLWithAlgSelf(const XML::CXMLElement* element, cALGORITHM* algorithm) override;
    void UpdateFromXMLWithAlgSelf(const XML::CXMLElement* element, cALGORITHM* algorithm) override;
    XML::CXMLElement* WriteToXMLWithAlgSelf(XML::CXMLElement* element, cALGORITHM* algorithm) override;
    ZTBufferChain* TouchDown(Event& event, Limits* limits, bool& handled) override;
    ZTBufferChain* MouseDownSelf(Event& event, Limits* limits, bool& handled) override;
    ZTBufferChain* MouseDragSelf(Event& event, double dx, double dy, Limits* limits) override;
    ZTBufferChain* MouseUpSelf(Event& event) override;
    int GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer) override;
    CStandardGUI_X* StnGUI() override { return GetGUI(); }

    bool IsPushed() const { return m_Pushed; }
    ZCBaseImageVector& GetButtonImages() { return m_ButtonImages; }

protected:
    // "TextTempTouch" or "Momentary": the pushed state is kept.
    bool KeepsPushedState() const;

    // 0 "Released", 1 "Pushed".
    ZCBaseImageVector m_ButtonImages;
    bool m_Pushed = false;
};

TOLVA_END_NAMESPACE
