#pragma once
// Graph items drawing sets of independent primitives from per-element data:
// line segments, points, ovals, a filled polygon and a coloured rectangle.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCPoint2D.h"
#include "foundation/ZCRGBAColor.h"
#include "foundation/ZURect.h"
#include "graph/ZCGraphData.h"

#include <vector>

TOLVA_BEGIN_NAMESPACE

class TOLVA_API ZCDrawGraph_LineSeries : public ZCGraphData<sLineDescription> {
public:
    explicit ZCDrawGraph_LineSeries(ZTResContainerType*& container);
    ZCDrawGraph_LineSeries(const ZCDrawGraph_LineSeries& other);
    ~ZCDrawGraph_LineSeries() override;

    void ReadFromXML(const XML::CXMLElement* element) override;
    XML::CXMLElement* WriteToXML(XML::CXMLElement* element) const override;
    int GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer) override;
    ZCGraphDataBase* Clone() const override;

    // Grows the list with opaque-black zero lines up to index; ignored when memory runs out.
    void SetLine(unsigned index, sLineDescription line);
    sLineDescription& GetLine(unsigned index) { return m_Data[index]; }
    void SetLineThickness(float thickness) { m_LineThickness = thickness; }

protected:
    float m_LineThickness = 2.0f;
};

class TOLVA_API ZCDrawGraph_PointSeries : public ZCGraphData<sPointDescription> {
public:
    explicit ZCDrawGraph_PointSeries(ZTResContainerType*& container);
    ZCDrawGraph_PointSeries(const ZCDrawGraph_PointSeries& other);
    ~ZCDrawGraph_PointSeries() override;

    void ReadFromXML(const XML::CXMLElement* element) override;
    // "LineColor" is written but not read back.
    XML::CXMLElement* WriteToXML(XML::CXMLElement* element) const override;
    int GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer) override;
    ZCGraphDataBase* Clone() const override;

    void AddPoint(unsigned index, sPointDescription point);
    void SetPointSize(float size) { m_PointSize = size; }
    void SetPointsColor(ZCRGBAColor color) { m_Color = color; }

protected:
    float m_PointSize = 1.0f;
};

// Ovals in pixels from the item's bottom-left corner.
class TOLVA_API ZCDrawGraph_OvalSeries : public ZCGraphData<sOvalDescription> {
public:
    explicit ZCDrawGraph_OvalSeries(ZTResContainerType*& container);
    ZCDrawGraph_OvalSeries(const ZCDrawGraph_OvalSeries& other);
    ~ZCDrawGraph_OvalSeries() override;

    int GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer) override;
    ZCGraphDataBase* Clone() const override;

    void SetOval(unsigned index, sOvalDescription oval);
    sOvalDescription& GetOval(unsigned index) { return m_Data[index]; }
};

// The outline points are the array; the fill vertices a list of their own.
class TOLVA_API ZCDrawGraph_Polygon : public ZCGraphData<ZCPoint2D<short>> {
public:
    explicit ZCDrawGraph_Polygon(ZTResContainerType*& container);
    ZCDrawGraph_Polygon(const ZCDrawGraph_Polygon& other);
    ~ZCDrawGraph_Polygon() override;

    void ReadFromXML(const XML::CXMLElement* element) override;
    XML::CXMLElement* WriteToXML(XML::CXMLElement* element) const override;
    int GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer) override;
    ZCGraphDataBase* Clone() const override;

    // Both lists grow to hold index, even when a resize left them of unequal length.
    void SetPoint(unsigned index, sPointDescription point);
    sPointDescription& GetPoint(unsigned index) { return m_FillVertices[index]; }
    unsigned GetFillVertexCount() const { return unsigned(m_FillVertices.size()); }
    ZCRGBAColor GetOutlineColor() const { return m_OutlineColor; }

protected:
    std::vector<sPointDescription> m_FillVertices;
    bool m_NoAntialiasing = false;
    float m_OutlineThickness = 1.0f;
    ZCRGBAColor m_OutlineColor{0, 0, 0, 255};
};

// The whole drawable rectangle in one colour, in pixels of the item's frame.
class TOLVA_API ZCDrawGraph_ColorRect : public ZCGraphDataBase {
public:
    explicit ZCDrawGraph_ColorRect(ZTResContainerType*& container);
    ZCDrawGraph_ColorRect(const ZCDrawGraph_ColorRect& other);
    ~ZCDrawGraph_ColorRect() override;

    // Only "FillColor", without the base's settings.
    void ReadFromXML(const XML::CXMLElement* element) override;
    XML::CXMLElement* WriteToXML(XML::CXMLElement* element) const override;
    int GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer) override;
    ZCGraphDataBase* Clone() const override;

    void SetFillColor(const ZCRGBAColor& color) { m_FillColor = color; }
    ZCRGBAColor GetFillColor() const { return m_FillColor; }

protected:
    ZCRGBAColor m_FillColor{0, 0, 0, 255};
    ZURect<short> m_Rect{};
};

TOLVA_END_NAMESPACE
