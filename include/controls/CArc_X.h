#pragma once
// Ring-segment controls drawn from vertices, without images: the arc fills
// the segment up to its value (or between two values), the arc marker draws
// a short radial mark at its value. Both share one table of ring points per
// whole degree, in a square ring space of 16384 units.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCPoint2D.h"
#include "foundation/ZCRGBAColor.h"
#include "graphicstream/ZCGSArrays.h"
#include "gui/ZCGUIControl.h"

#include <cstdint>
#include <vector>

TOLVA_BEGIN_NAMESPACE

class CStandardGUI_X;

class TOLVA_API CArcBase_X : public ZCGUIControl {
public:
    static constexpr int kRingSpace = 16384;
    static constexpr int kRingRadius = 8192;
    static constexpr int kRingDegrees = 361;
    static constexpr ZCRGBAColor kDefaultArcColor{0, 100, 200, 255};
    static constexpr ZCRGBAColor kDefaultSwappedColor{200, 100, 0, 255};
    static constexpr ZCRGBAColor kDefaultMarkColor{255, 255, 255, 255};

    // The ring points of one degree.
    struct RingEntry {
        ZCPoint2D<short> middle;
        ZCPoint2D<short> inner;
        ZCPoint2D<short> outer;
    };

    explicit CArcBase_X(CStandardGUI_X* gui);
    CArcBase_X(const CArcBase_X& other);
    CArcBase_X& operator=(const CArcBase_X& other);
    ~CArcBase_X() override;

    void FinishCreateSelf() override;
    void ReadFromXMLWithAlgSelf(const XML::CXMLElement* element, cALGORITHM* algorithm) override;
    XML::CXMLElement* WriteToXMLWithAlgSelf(XML::CXMLElement* element, cALGORITHM* algorithm) override;
    void Move(int x, int y) override;
    void UpdatePointerSelf(int index) override;
    ZTBufferChain* MouseOverSelf(Event& event, bool inside, bool* out) override;
    virtual void SetCenter();

    // The angle of a view point around the centre: 0 straight down, growing
    // clockwise on the screen, 0..360.
    double PointAngle(const ZCPoint2D<short>& point) const;
    // False while the arc rectangle has no width or no height.
    bool HasArea() const { return m_HasArea; }

    const ZURect<short>& GetArcRect() const { return m_GeneralRect1; }
    const RingEntry& GetRingEntry(unsigned degree) const { return m_Ring[degree < kRingDegrees ? degree : 360]; }
    uint16_t GetStartAngle() const { return m_StartAngle; }
    uint16_t GetEndAngle() const { return m_EndAngle; }
    uint16_t GetSpan() const { return m_Span; }
    uint16_t GetColorIndex() const { return m_ColorIndex; }
    float GetVerticalScale() const { return m_VerticalScale; }
    float GetHorizontalScale() const { return m_HorizontalScale; }
    float GetMarkAngle() const { return m_MarkAngle; }
    bool IsHovered() const { return m_Hover; }
    ZCPoint2D<short> GetCenter() const { return m_Center; }
    const std::vector<ZCRGBAColor>& GetArcColors() const { return m_ArcColors; }
    const std::vector<ZCRGBAColor>& GetSwappedColors() const { return m_SwappedColors; }
    const std::vector<ZCRGBAColor>& GetHighlightColors() const { return m_HighlightColors; }
    const std::vector<ZCRGBAColor>& GetSwappedHighlightColors() const { return m_SwappedHighlightColors; }
    const std::vector<ZCRGBAColor>& GetMarkColors() const { return m_MarkColors; }
    const std::vector<ZCRGBAColor>& GetMarkHighlightColors() const { return m_MarkHighlightColors; }

protected:
    // Entry min(index, length - 1) of the list; the fallback for an empty one.
    static ZCRGBAColor PickColor(const std::vector<ZCRGBAColor>& list, unsigned index, const ZCRGBAColor& fallback);
    // The ring point of one degree mapped into the view: x = left + w * x / 16384,
    // y = bottom - h * y / 16384, truncated or rounded.
    ZCPoint2D<short> RingPointInView(unsigned degree, bool rounded) const;
    // The frame of the arc rectangle relative to the drawable rectangle.
    ZURect<int> ArcFrameRect() const;
    SGSScale RingScale() const { return SGSScale{m_HorizontalScale, -m_VerticalScale, 1.0f}; }
    SGSSize RingSize() const { return SGSSize{m_RingSpaceSize, m_RingSpaceSize}; }

    RingEntry m_Ring[kRingDegrees] = {};
    // The table's inner and outer points as the strips take them: the band
    // alternating inner and outer, each edge by itself.
    ZCPoint2D<short> m_BandPoints[2 * kRingDegrees] = {};
    ZCPoint2D<short> m_InnerPoints[kRingDegrees] = {};
    ZCPoint2D<short> m_OuterPoints[kRingDegrees] = {};
    std::vector<ZCRGBAColor> m_ArcColors;
    std::vector<ZCRGBAColor> m_SwappedColors;
    std::vector<ZCRGBAColor> m_HighlightColors;
    std::vector<ZCRGBAColor> m_SwappedHighlightColors;
    std::vector<ZCRGBAColor> m_MarkColors;
    std::vector<ZCRGBAColor> m_MarkHighlightColors;
    uint16_t m_StartAngle = 5;
    uint16_t m_EndAngle = 355;
    uint16_t m_Span = 0;
    int32_t m_RingSpaceSize = kRingSpace;
    float m_ArcThickness = 5.0f;
    float m_MarkThickness = 3.0f;
    float m_MarkLength = 6.0f;
    float m_MarkAngle = 0.0f;
    float m_VerticalScale = 0.0f;
    float m_HorizontalScale = 0.0f;
    ZCPoint2D<short> m_Center;
    bool m_Hover = false;
    bool m_HasArea = false;
    uint16_t m_ColorIndex = 0;
    tlGS::ZCGSArrays m_Band;
    tlGS::ZCGSArrays m_OuterEdge;
    tlGS::ZCGSArrays m_InnerEdge;
};

class TOLVA_API CArc_X : public CArcBase_X {
public:
    explicit CArc_X(CStandardGUI_X* gui);
    CArc_X(const CArc_X& other);
    CArc_X& operator=(const CArc_X& other);
    ~CArc_X() override;

    ZCBaseControl* Clone() const override;
    void UpdatePointerSelf(int index) override;
    ZTBufferChain* MouseDrag(Event& event, double dx, double dy, Limits* limits) override;
    ZTBufferChain* MouseWheel(Event& event, double dx, double dy, Limits* limits) override;
    bool IsPointInsideSelf(const ZCPoint2D<short>& point, Event* event) override;
    ZTBufferChain* MouseUpSelf(Event& event) override;
    int GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer) override;

    // The plain drag: for each registration in order the vertical delta for
    // "MouseVertical", then the horizontal one for "MouseHorizontal", as given
    // and with the event's modifiers as they are; then the control's drag
    // hook; every chain joined in order.
    static ZTBufferChain* PlainMouseDrag(ZCGUIControl& control, Event& event, double dx, double dy, Limits* limits);

    uint16_t GetDrawnStart() const { return m_DrawnStart; }
    uint16_t GetDrawnSpan() const { return m_DrawnSpan; }
    bool IsSwapped() const { return m_Swapped; }

protected:
    int GetDrawInstructionsArcLine(tlGS::ZCGraphicStreamBinaryWriter& writer);

    uint16_t m_DrawnStart = 0;
    uint16_t m_DrawnSpan = 361;
    bool m_Swapped = false;
};

class TOLVA_API CArcMarker_X : public CArcBase_X {
public:
    explicit CArcMarker_X(CStandardGUI_X* gui);
    CArcMarker_X(const CArcMarker_X& other);
    CArcMarker_X& operator=(const CArcMarker_X& other);
    ~CArcMarker_X() override;

    ZCBaseControl* Clone() const override;
    void FinishCreateSelf() override;
    void UpdatePointerSelf(int index) override;
    bool IsPointInsideSelf(const ZCPoint2D<short>& point, Event* event) override;
    ZTBufferChain* MouseUpSelf(Event& event) override;
    int GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer) override;

    ZCPoint2D<short> GetMarkInnerEnd() const { return m_InnerEnd; }
    ZCPoint2D<short> GetMarkOuterEnd() const { return m_OuterEnd; }
    double GetMarkerAngle() const { return m_MarkerAngle; }
    double GetMarkDirection() const { return m_MarkDirection; }
    double GetHalfGap() const { return m_HalfGap; }

protected:
    int GetDrawInstructionsMarkerLine(tlGS::ZCGraphicStreamBinaryWriter& writer);

    ZCPoint2D<short> m_InnerEnd;
    ZCPoint2D<short> m_OuterEnd;
    double m_InnerFactorX = 1.0;
    double m_InnerFactorY = 1.0;
    double m_OuterFactorX = 1.0;
    double m_OuterFactorY = 1.0;
    double m_MarkDirection = 0.0;
    double m_HalfGap = 0.0;
    double m_MarkerAngle = 0.0;
};

TOLVA_END_NAMESPACE
