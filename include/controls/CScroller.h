#pragma once
// Controls over a zoomable view held in parameters: a scroll registration
// ("ScrollX"/"ScrollY") and a zoom registration ("ZoomX"/"ZoomY"). The
// scroll bar ("Scrollbar") shows the zoom as its thumb's length and the
// scroll as its position; the scroller button ("ScrollerButton") repeats a
// scroll or zoom step while held.
#include "controls/CIncDec.h"
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCPoint2D.h"
#include "foundation/ZCRGBAColor.h"
#include "foundation/ZURect.h"
#include "gui/ZCGUIControl.h"

TOLVA_BEGIN_NAMESPACE

class CStandardGUI_X;
class ZCParamRegistrationData;

class TOLVA_API CScroller : public ZCGUIControl {
public:
    static constexpr ZCRGBAColor kDefaultScrollColor{0x76, 0x7C, 0x7F, 0xFF};

    explicit CScroller(CStandardGUI_X* gui);
    CScroller(const CScroller& other);
    CScroller& operator=(const CScroller& other);
    ~CScroller() override;

    ZCBaseControl* Clone() const override;
    void FinishCreateSelf() override;
    void ReadFromXMLWithAlgSelf(const XML::CXMLElement* element, cALGORITHM* algorithm) override;
    XML::CXMLElement* WriteToXMLWithAlgSelf(XML::CXMLElement* element, cALGORITHM* algorithm) override;
    void UpdatePointerSelf(int index) override;
    ZTBufferChain* TouchDown(Event& event, Limits* limits, bool& handled) override;
    ZTBufferChain* TouchUp(Event& event) override;
    ZTBufferChain* MouseDownSelf(Event& event, Limits* limits, bool& hideMouse) override;
    ZTBufferChain* MouseDragSelf(Event& event, double dx, double dy, Limits* limits) override;
    int GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer) override;

    const ZURect<short>& GetThumbRect() const { return m_ThumbRect; }
    ZCPoint2D<short> GetThumbCenter() const { return m_ThumbCenter; }
    double GetMinThumbWidth() const { return m_MinThumbWidth; }
    double GetMinThumbHeight() const { return m_MinThumbHeight; }
    bool IsDragging() const { return m_Dragging; }
    ZCRGBAColor GetScrollColor() const { return m_ScrollColor; }

protected:
    bool IsHorizontal() const { return m_Direction == eDirectionHorizontal; }

    ZCPoint2D<short> m_ThumbCenter;
    ZCPoint2D<short> m_GrabOffset;
    double m_MinThumbWidth = 15.0;
    double m_MinThumbHeight = 15.0;
    bool m_Dragging = false;
    ZURect<short> m_ThumbRect;
    ZCRGBAColor m_ScrollColor = kDefaultScrollColor;
    // Indexes into the registrations, -1 for none: the list may grow and
    // move, an index stays valid where a pointer would not.
    int m_ScrollReg = -1;
    int m_ZoomReg = -1;
};

class TOLVA_API CScrollerButton : public CIncDec {
public:
    enum EIncDecType { eIncDecScroll = 0, eIncDecZoom = 1, eIncDecNeither = 2 };

    explicit CScrollerButton(CStandardGUI_X* gui);
    CScrollerButton(const CScrollerButton& other);
    ~CScrollerButton() override;

    ZCBaseControl* Clone() const override;
    void FinishCreateSelf() override;
    void ReadFromXMLWithAlgSelf(const XML::CXMLElement* element, cALGORITHM* algorithm) override;
    XML::CXMLElement* WriteToXMLWithAlgSelf(XML::CXMLElement* element, cALGORITHM* algorithm) override;
    // A scroll by one constant's worth of view, or a zoom by the constant.
    ZTBufferChain* UpdateValue() override;

    int GetIncDecType() const { return m_IncDecType; }

protected:
    int m_IncDecType = eIncDecNeither;
    int m_ScrollReg = -1;
    int m_ZoomReg = -1;
};

TOLVA_END_NAMESPACE
