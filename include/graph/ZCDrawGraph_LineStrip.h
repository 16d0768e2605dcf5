#pragma once
// Line strips drawn through a graph's points in the logical 1000 x 1000
// space, and the interpolation of float points at a fixed step.
#include "graph/ZCGraphData.h"
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCPoint2D.h"
#include "foundation/ZCRGBAColor.h"

#include <map>
#include <string>
#include <vector>

TOLVA_BEGIN_NAMESPACE

// 16-bit points as one stroked line in the item's colour.
class TOLVA_API ZCDrawGraph_LineStrip : public ZCGraphData<ZCPoint2D<short>> {
public:
    explicit ZCDrawGraph_LineStrip(ZTResContainerType*& container);
    ZCDrawGraph_LineStrip(const ZCDrawGraph_LineStrip& other);
    ~ZCDrawGraph_LineStrip() override;

    void ReadFromXML(const XML::CXMLElement* element) override;
    XML::CXMLElement* WriteToXML(XML::CXMLElement* element) const override;
    int GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer) override;
    ZCGraphDataBase* Clone() const override;

    void SetLineThickness(float thickness) { m_LineThickness = thickness; }
    void SetLineColor(ZCRGBAColor color) { m_Color = color; }

protected:
    bool m_NoAntialiasing = false;
    bool m_Pattern = false;
    bool m_XOR = false;
    float m_LineThickness = 1.0f;
};

struct TOLVA_API sInterpolation {
    enum { eOff = 0, eSpline1 = 1, eSpline2 = 2, eCosine = 3 };

    sInterpolation();

    int m_Type = eOff;
    int m_NumPoints = 1000;
    float m_Step = 1.0f;
    bool m_AdaptToResolution = false;
    std::map<std::string, int> m_NamesToTypes;
    std::map<int, std::string> m_TypesToNames;
};

// Points of type P (16-bit or float) with foreground colour, an optional
// wider outer line beneath, a dash pattern and, for float points,
// interpolation into a buffer sized once when the item is read.
template <class P> class TOLVA_API TZCDrawGraph_LineStrip : public ZCGraphData<P> {
public:
    explicit TZCDrawGraph_LineStrip(ZTResContainerType*& container);
    TZCDrawGraph_LineStrip(const TZCDrawGraph_LineStrip& other);
    ~TZCDrawGraph_LineStrip() override;

    void ReadFromXML(const XML::CXMLElement* element) override;
    XML::CXMLElement* WriteToXML(XML::CXMLElement* element) const override;
    int GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer) override;
    ZCGraphDataBase* Clone() const override;

    virtual void ReadFromXML_Interpolation(const XML::CXMLElement* element, sInterpolation& interpolation);
    virtual void WriteToXML_Interpolation(XML::CXMLElement* element, sInterpolation& interpolation) const;
    // Draws the label with this text and colour at the position.
    virtual int GetTextDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer, const char* text,
                                        ZCPoint2D<short> position, ZCRGBAColor color);

    void SetLineColor(ZCRGBAColor color) { m_FGLineColor = color; }
    void SetLineThickness(float thickness) { m_LineThickness = thickness; }
    bool GetIsRuntimeLineColor() const { return m_RuntimeLineColor; }
    void SetIsRuntimeLineColor(bool on) { m_RuntimeLineColor = on; }
    const sInterpolation& GetInterpolation() const { return m_Interpolation; }
    const std::vector<ZCPoint2D<float>>& GetInterpolatedPoints() const { return m_InterpolatedPoints; }

protected:
    std::vector<ZCPoint2D<float>> m_InterpolatedPoints;
    sInterpolation m_Interpolation;
    bool m_NoAntialiasing = false;
    bool m_Pattern = false;
    bool m_XOR = false;
    bool m_RuntimeLineColor = false;
    ZCRGBAColor m_FGLineColor{0, 0, 0, 255};
    ZCRGBAColor m_BGLineColor{0, 0, 0, 255};
    float m_LineThickness = 1.0f;
    bool m_OuterLine = false;
    ZCRGBAColor m_OuterFGLineColor{0, 0, 0, 255};
    ZCRGBAColor m_OuterBGLineColor{0, 0, 0, 255};
    float m_OuterLineThickness = 3.0f;
    unsigned short m_PatternBits = 0xAAAA;
};

extern template class TZCDrawGraph_LineStrip<ZCPoint2D<short>>;
extern template class TZCDrawGraph_LineStrip<ZCPoint2D<float>>;

// Points at x = 0, step, 2 step, ... across width from the input sorted by x,
// by type (1 natural spline, 2 Catmull-Rom, 3 cosine). Reads only in[0..inCount-1]
// and writes at most outCapacity points. Answers the number of points to draw;
// 1 without writing when the input cannot be interpolated (fewer than three
// points, none at x >= 0, width not beyond the first point, a step that is not
// finite and positive, a capacity below 2).
TOLVA_API int CalcPointsForSpline(const ZCPoint2D<float>* in, ZCPoint2D<float>* out, int inCount, int outCapacity,
                                  float step, float width, int type, bool adapt);
// The natural cubic spline through the four window points, on the middle segment.
TOLVA_API float NonUniformXDistSpline_PAZ(const ZCPoint2D<float>* window, float x);

TOLVA_END_NAMESPACE
