#pragma once
// Straight counterparts of the arc controls: the bar ("Bar") keeps a
// rectangle from its value to the far end of the bar area, or between two
// values; the bar marker ("BarMarker") keeps a line across the area at its
// value and a side. Both draw as a plain control.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCPoint2D.h"
#include "foundation/ZCRGBAColor.h"
#include "foundation/ZURect.h"
#include "gui/ZCGUIControl.h"

#include <cstdint>
#include <vector>

TOLVA_BEGIN_NAMESPACE

class CStandardGUI_X;

class TOLVA_API CBarBase_X : public ZCGUIControl {
public:
    static constexpr ZCRGBAColor kDefaultBarColor{0, 100, 200, 255};
    static constexpr ZCRGBAColor kDefaultSwappedColor{200, 100, 0, 255};
    static constexpr ZCRGBAColor kDefaultMarkColor{255, 255, 255, 255};
    static constexpr short kDefaultBarMargin = 5;

    explicit CBarBase_X(CStandardGUI_X* gui);
    CBarBase_X(const CBarBase_X& other);
    CBarBase_X& operator=(const CBarBase_X& other);
    ~CBarBase_X() override;

    void FinishCreateSelf() override;
    void ReadFromXMLWithAlgSelf(const XML::CXMLElement* element, cALGORITHM* algorithm) override;
    XML::CXMLElement* WriteToXMLWithAlgSelf(XML::CXMLElement* element, cALGORITHM* algorithm) override;
    void UpdatePointerSelf(int index) override;
    ZTBufferChain* MouseOverSelf(Event& event, bool inside, bool* out) override;

    const ZURect<short>& GetBarArea() const { return m_GeneralRect1; }
    bool IsHorizontal() const { return m_Direction != eDirectionVertical; }
    short GetBarMargin() const { return m_BarMargin; }
    float GetMarkThickness() const { return m_MarkThickness; }
    uint16_t GetColorIndex() const { return m_ColorIndex; }
    bool IsHovered() const { return m_Hover; }
    const std::vector<ZCRGBAColor>& GetBarColors() const { return m_BarColors; }
    const std::vector<ZCRGBAColor>& GetSwappedColors() const { return m_SwappedColors; }
    const std::vector<ZCRGBAColor>& GetHighlightColors() const { return m_HighlightColors; }
    const std::vector<ZCRGBAColor>& GetSwappedHighlightColors() const { return m_SwappedHighlightColors; }
    const std::vector<ZCRGBAColor>& GetMarkColors() const { return m_MarkColors; }
    const std::vector<ZCRGBAColor>& GetMarkHighlightColors() const { return m_MarkHighlightColors; }

protected:
    // The view coordinate of a value along the drag axis: from the left
    // edge horizontally, from the bottom edge (growing upward) otherwise.
    short ValuePosition(double value) const;

    std::vector<ZCRGBAColor> m_BarColors;
    std::vector<ZCRGBAColor> m_SwappedColors;
    std::vector<ZCRGBAColor> m_HighlightColors;
    std::vector<ZCRGBAColor> m_SwappedHighlightColors;
    std::vector<ZCRGBAColor> m_MarkColors;
    std::vector<ZCRGBAColor> m_MarkHighlightColors;
    float m_MarkThickness = 0.0f;
    bool m_Hover = false;
    uint16_t m_ColorIndex = 0;
    short m_BarMargin = kDefaultBarMargin;
};

class TOLVA_API CBar_X : public CBarBase_X {
public:
    explicit CBar_X(CStandardGUI_X* gui);
    CBar_X(const CBar_X& other);
    CBar_X& operator=(const CBar_X& other);
    ~CBar_X() override;

    ZCBaseControl* Clone() const override;
    void FinishCreateSelf() override;
    void UpdatePointerSelf(int index) override;
    ZTBufferChain* MouseDrag(Event& event, double dx, double dy, Limits* limits) override;
    bool IsPointInsideSelf(const ZCPoint2D<short>& point, Event* event) override;
    ZTBufferChain* MouseUpSelf(Event& event) override;

    const ZURect<short>& GetBarRect() const { return m_BarRect; }
    bool IsSwapped() const { return m_Swapped; }

protected:
    ZURect<short> m_BarRect;
    bool m_Swapped = false;
};

class TOLVA_API CBarMarker_X : public CBarBase_X {
public:
    explicit CBarMarker_X(CStandardGUI_X* gui);
    CBarMarker_X(const CBarMarker_X& other);
    CBarMarker_X& operator=(const CBarMarker_X& other);
    ~CBarMarker_X() override;

    ZCBaseControl* Clone() const override;
    void UpdatePointerSelf(int index) override;
    bool IsPointInsideSelf(const ZCPoint2D<short>& point, Event* event) override;
    ZTBufferChain* MouseUpSelf(Event& event) override;

    ZCPoint2D<short> GetLineStart() const { return m_Line[0]; }
    ZCPoint2D<short> GetLineEnd() const { return m_Line[1]; }
    // +1, -1, or 0 while undecided.
    short GetSide() const { return m_Side; }

protected:
    ZCPoint2D<short> m_Line[2];
    short m_Side = 0;
};

TOLVA_END_NAMESPACE
