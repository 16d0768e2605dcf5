/*
 * Draws series of lines, points and ovals, an outlined polygon and a filled rectangle into the
 * graphic stream, and keeps some of their settings in XML. The indexed setters grow the stored
 * entries through GraphDrawing::GrowTo and drop the new entry when that reports false. The line,
 * point and polygon fill vertices are gathered anew in m_GSArrays on each draw, with Start called
 * before anything is added. Logical coordinates are scaled to the drawable rectangle only at that
 * time, so a changed rectangle takes effect with the next draw. The filled rectangle keeps no
 * entries and works from its drawable rectangle alone.
 */
#include "graph/ZCDrawGraph_Series.h"

#include "foundation/ZUNoThrow.h"
#include "graph/GraphDrawing.h"
#include "graph/GraphXML.h"
#include "graphicstream/GraphicStreamConversions.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "xml/CXMLElement.h"
#include "xml/XMLValueConversions.h"

TOLVA_BEGIN_NAMESPACE

namespace {
// Color of the filler entries that the line, point and polygon setters pass to GrowTo.
const ZCRGBAColor kOpaqueBlack{0, 0, 0, 255};
}

// ---- ZCDrawGraph_LineSeries

ZCDrawGraph_LineSeries::ZCDrawGraph_LineSeries(ZTResContainerType*& container) : ZCGraphData(container) {}
ZCDrawGraph_LineSeries::ZCDrawGraph_LineSeries(const ZCDrawGraph_LineSeries& other) = default;
ZCDrawGraph_LineSeries::~ZCDrawGraph_LineSeries() = default;

// A missing LineThickness leaves the current value alone. The base class reads its own part from
// the same element afterwards.
void ZCDrawGraph_LineSeries::ReadFromXML(const XML::CXMLElement* element)
{
    if (element == nullptr)
        return;
    GraphXML::ForEachChild(element, [&](const XML::CXMLElement* child) {
        if (GraphXML::Is(child, "LineThickness"))
            XML::ReadFromXML_Float(child, m_LineThickness);
    });
    ZCGraphData::ReadFromXML(element);
}

// Writes only the thickness here; the lines themselves are not written by this method. A null
// element is handed straight back.
XML::CXMLElement* ZCDrawGraph_LineSeries::WriteToXML(XML::CXMLElement* element) const
{
    if (element == nullptr)
        return element;
    Detail::NoThrowCode([&] {
        GraphXML::AppendFloat(element, "LineThickness", m_LineThickness);
        return eNoErr;
    });
    return ZCGraphData::WriteToXML(element);
}

// Each line adds two vertices of its own, so neighboring entries are not joined and every line
// keeps its color. Three drawable lines make six vertices.
int ZCDrawGraph_LineSeries::GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    return Detail::NoThrowCode([&] {
        m_GSArrays.Start();
        m_GSArrays.SetStrokeWidth(m_LineThickness);
        for (const sLineDescription& line : m_Data) {
            // Lines without length are left out, which also hides the filler entries that SetLine
            // passes to GrowTo.
            if (line.start == line.end)
                continue;
            m_GSArrays.AddPoint_2Ds(line.start).AddColor_4ub(line.color, 1);
            m_GSArrays.AddPoint_2Ds(line.end).AddColor_4ub(line.color, 1);
        }
        // An empty series, or one of skipped lines only, counts as success and writes nothing.
        if (m_GSArrays.GetNumVerticesTotal() == 0)
            return eNoErr;
        return m_GSArrays.GetDrawInstructionsStraightLines(writer, GraphDrawing::LogicalScale(m_DrawableRect),
                                                           GraphDrawing::kLogicalSize);
    });
}

ZCGraphDataBase* ZCDrawGraph_LineSeries::Clone() const
{
    return Detail::NoThrow<ZCGraphDataBase*>(nullptr, [&] { return new ZCDrawGraph_LineSeries(*this); });
}

// Setting index 3 of an empty series needs entries 0 to 2 as well. Their start and end are equal,
// so they stay invisible until they are set.
void ZCDrawGraph_LineSeries::SetLine(unsigned index, sLineDescription line)
{
    if (GraphDrawing::GrowTo(m_Data, index, sLineDescription{{0, 0}, {0, 0}, kOpaqueBlack}))
        m_Data[index] = line;
}

// ---- ZCDrawGraph_PointSeries

ZCDrawGraph_PointSeries::ZCDrawGraph_PointSeries(ZTResContainerType*& container) : ZCGraphData(container) {}
ZCDrawGraph_PointSeries::ZCDrawGraph_PointSeries(const ZCDrawGraph_PointSeries& other) = default;
ZCDrawGraph_PointSeries::~ZCDrawGraph_PointSeries() = default;

// Only the size is read here; color belongs to each entry and comes in through AddPoint.
void ZCDrawGraph_PointSeries::ReadFromXML(const XML::CXMLElement* element)
{
    if (element == nullptr)
        return;
    GraphXML::ForEachChild(element, [&](const XML::CXMLElement* child) {
        if (GraphXML::Is(child, "PointSize"))
            XML::ReadFromXML_Float(child, m_PointSize);
    });
    ZCGraphData::ReadFromXML(element);
}

XML::CXMLElement* ZCDrawGraph_PointSeries::WriteToXML(XML::CXMLElement* element) const
{
    if (element == nullptr)
        return element;
    Detail::NoThrowCode([&] {
        // This is the color of the whole series. GetDrawInstructions does not use it, as each
        // point is drawn in the color of its own entry.
        XML::WriteToXML_ZCRGBAColor(m_Color, GraphXML::AppendChild(element, "LineColor"));
        GraphXML::AppendFloat(element, "PointSize", m_PointSize);
        return eNoErr;
    });
    return ZCGraphData::WriteToXML(element);
}

// The point size travels as the stroke width of the vertex arrays, so it has to be set on
// m_GSArrays again for each draw, after Start.
int ZCDrawGraph_PointSeries::GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    return Detail::NoThrowCode([&] {
        m_GSArrays.Start();
        m_GSArrays.SetStrokeWidth(m_PointSize);
        // No entry is skipped, unlike in the line series, so filler entries take part in the
        // drawing at 0, 0 in opaque black.
        for (const sPointDescription& p : m_Data)
            m_GSArrays.AddPoint_2Ds(p.point).AddColor_4ub(p.color, 1);
        if (m_GSArrays.GetNumVerticesTotal() == 0)
            return eNoErr;
        return m_GSArrays.GetDrawInstructionsPoints(writer, GraphDrawing::LogicalScale(m_DrawableRect),
                                                    GraphDrawing::kLogicalSize);
    });
}

ZCGraphDataBase* ZCDrawGraph_PointSeries::Clone() const
{
    return Detail::NoThrow<ZCGraphDataBase*>(nullptr, [&] { return new ZCDrawGraph_PointSeries(*this); });
}

// Despite its name this replaces the entry when the index already exists; it does not insert or
// shift others.
void ZCDrawGraph_PointSeries::AddPoint(unsigned index, sPointDescription point)
{
    if (GraphDrawing::GrowTo(m_Data, index, sPointDescription{{0, 0}, kOpaqueBlack}))
        m_Data[index] = point;
}

// ---- ZCDrawGraph_OvalSeries

ZCDrawGraph_OvalSeries::ZCDrawGraph_OvalSeries(ZTResContainerType*& container) : ZCGraphData(container) {}
ZCDrawGraph_OvalSeries::ZCDrawGraph_OvalSeries(const ZCDrawGraph_OvalSeries& other) = default;
ZCDrawGraph_OvalSeries::~ZCDrawGraph_OvalSeries() = default;

// Writes one record per oval directly to the writer instead of gathering vertices, so each oval
// can carry its own value and color. The frame is a named local, so it lives until the last oval
// has been written.
int ZCDrawGraph_OvalSeries::GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    return Detail::NoThrowCode([&] {
        const ZURect<short>& r = m_DrawableRect;
        const SGSScale scale = GraphDrawing::LogicalScale(r);
        const int height = int(r.bottom) - int(r.top);
        // A frame of no size whose origin is the item's bottom-left corner.
        tlGS::ZCStGSFrameStructWriter frame(writer, ZURect<int>(height, 0, height, 0), 0);
        for (const sOvalDescription& oval : m_Data) {
            const ZURect<short>& b = oval.bounds;
            // Bounds need a positive width and height. Empty or reversed ones are skipped, and the
            // rest of the series is still drawn.
            if (!(b.left < b.right && b.top < b.bottom))
                continue;
            SGSDrawOval record;
            record.sweep_angle = 360.0f;
            record.start_angle = 0.0f;
            record.stroke_width = 1.0f;
            record.value = oval.value;
            // Position and size are scaled separately and cut toward zero. With a horizontal scale
            // of 0.25, a left of 10 becomes 2 and a width of 30 becomes 7, so very small ovals can
            // end with a size of 0.
            record.rect.x = int32_t(float(b.left) * scale.h);
            record.rect.y = int32_t(float(b.top) * scale.v);
            record.rect.w = int32_t(float(b.right - b.left) * scale.h);
            record.rect.h = int32_t(float(b.bottom - b.top) * scale.v);
            record.slices_num = 20;
            record.draw_color = tlGS::ZCRGBAColorToSGSRGBAColor(oval.color);
            writer.DrawOval(record);
        }
        return eNoErr;
    });
}

ZCGraphDataBase* ZCDrawGraph_OvalSeries::Clone() const
{
    return Detail::NoThrow<ZCGraphDataBase*>(nullptr, [&] { return new ZCDrawGraph_OvalSeries(*this); });
}

// Replaces the entry at index, growing the series first when needed. The bounds are not checked
// here but when drawing.
void ZCDrawGraph_OvalSeries::SetOval(unsigned index, sOvalDescription oval)
{
    if (GraphDrawing::GrowTo(m_Data, index, sOvalDescription{{}, {0, 0, 0, 0}, 0.0f}))
        m_Data[index] = oval;
}

// ---- ZCDrawGraph_Polygon

ZCDrawGraph_Polygon::ZCDrawGraph_Polygon(ZTResContainerType*& container) : ZCGraphData(container) {}
ZCDrawGraph_Polygon::ZCDrawGraph_Polygon(const ZCDrawGraph_Polygon& other) = default;
ZCDrawGraph_Polygon::~ZCDrawGraph_Polygon() = default;

// NoAntialiasing is switched on by the presence of its element and not switched off again here. It
// concerns the outline only.
void ZCDrawGraph_Polygon::ReadFromXML(const XML::CXMLElement* element)
{
    if (element == nullptr)
        return;
    GraphXML::ForEachChild(element, [&](const XML::CXMLElement* child) {
        if (GraphXML::Is(child, "OutlineColor"))
            XML::ReadFromXML_ZCRGBAColor(child, m_OutlineColor);
        else if (GraphXML::Is(child, "OutlineThickness"))
            XML::ReadFromXML_Float(child, m_OutlineThickness);
        else if (GraphXML::Is(child, "NoAntialiasing"))
            m_NoAntialiasing = true;
    });
    ZCGraphData::ReadFromXML(element);
}

// Covers the outline settings only; the fill vertices and their colors are not written here.
XML::CXMLElement* ZCDrawGraph_Polygon::WriteToXML(XML::CXMLElement* element) const
{
    if (element == nullptr)
        return element;
    Detail::NoThrowCode([&] {
        XML::WriteToXML_ZCRGBAColor(m_OutlineColor, GraphXML::AppendChild(element, "OutlineColor"));
        GraphXML::AppendFloat(element, "OutlineThickness", m_OutlineThickness);
        if (m_NoAntialiasing)
            GraphXML::AppendChild(element, "NoAntialiasing");
        return eNoErr;
    });
    return ZCGraphData::WriteToXML(element);
}

// Sends the fill first and the outline after it, so the outline lies on top. The fill takes its
// points and colors from m_FillVertices, the outline takes its points from m_Data in a single
// color, and both use the same scale.
int ZCDrawGraph_Polygon::GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    return Detail::NoThrowCode([&] {
        const SGSScale scale = GraphDrawing::LogicalScale(m_DrawableRect);
        m_GSArrays.Start();
        // The fill has antialiasing off at all times, whatever m_NoAntialiasing says.
        m_GSArrays.SetAntialias(false);
        for (const sPointDescription& v : m_FillVertices)
            m_GSArrays.AddPoint_2Ds(v.point).AddColor_4ub(v.color, 1);
        // The status of the fill is not checked, so the outline follows in either case.
        if (m_GSArrays.GetNumVerticesTotal() != 0)
            m_GSArrays.GetDrawInstructionsPolygon(writer, scale, GraphDrawing::kLogicalSize);
        // The outline is drawn even without fill vertices.
        writer.Data(GetData(), GetGraphSize(), tlGS::kPurposePoint2D);
        SGSDrawVertices v;
        v.method = tlGS::kMethodLineStrip;
        v.stroke_width = m_OutlineThickness;
        // All bits set, in contrast to the patterned line strips.
        v.stroke_pattern = 0xFFFF;
        v.flags = m_NoAntialiasing ? 1u << SGSDrawVertices::eNoAntialias : 0u;
        v.draw_color = tlGS::ZCRGBAColorToSGSRGBAColor(m_OutlineColor);
        v.logical_size = GraphDrawing::kLogicalSize;
        v.scale = scale;
        writer.DrawVertices(v);
        return eNoErr;
    });
}

ZCGraphDataBase* ZCDrawGraph_Polygon::Clone() const
{
    return Detail::NoThrow<ZCGraphDataBase*>(nullptr, [&] { return new ZCDrawGraph_Polygon(*this); });
}

// Keeps fill and outline in step by storing the point in both arrays under the same index. Both
// are grown before either is written, so a failure on the second one leaves the existing points
// unchanged, though m_FillVertices may already be longer than m_Data.
void ZCDrawGraph_Polygon::SetPoint(unsigned index, sPointDescription point)
{
    if (!GraphDrawing::GrowTo(m_FillVertices, index, sPointDescription{{0, 0}, kOpaqueBlack}))
        return;
    if (!GraphDrawing::GrowTo(m_Data, index, ZCPoint2D<short>{0, 0}))
        return;
    m_FillVertices[index] = point;
    m_Data[index] = point.point;
}

// ---- ZCDrawGraph_ColorRect

ZCDrawGraph_ColorRect::ZCDrawGraph_ColorRect(ZTResContainerType*& container) : ZCGraphDataBase(container) {}

// Written out by hand, so a new member has to be added to the list here or copies will not carry
// its value. The drawable rectangle goes through its setter.
ZCDrawGraph_ColorRect::ZCDrawGraph_ColorRect(const ZCDrawGraph_ColorRect& other)
    : ZCGraphDataBase(other), m_FillColor(other.m_FillColor), m_Rect(other.m_Rect)
{
    SetDrawableRect(other.m_DrawableRect);
}

ZCDrawGraph_ColorRect::~ZCDrawGraph_ColorRect() = default;

// Unlike the series classes this one does not pass the element on to its base class, so FillColor
// is all that is read. Without it the current color stays.
void ZCDrawGraph_ColorRect::ReadFromXML(const XML::CXMLElement* element)
{
    if (element == nullptr)
        return;
    GraphXML::ForEachChild(element, [&](const XML::CXMLElement* child) {
        if (GraphXML::Is(child, "FillColor"))
            XML::ReadFromXML_ZCRGBAColor(child, m_FillColor);
    });
}

XML::CXMLElement* ZCDrawGraph_ColorRect::WriteToXML(XML::CXMLElement* element) const
{
    if (element == nullptr)
        return element;
    Detail::NoThrowCode([&] {
        XML::WriteToXML_ZCRGBAColor(m_FillColor, GraphXML::AppendChild(element, "FillColor"));
        return eNoErr;
    });
    return element;
}

int ZCDrawGraph_ColorRect::GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    return Detail::NoThrowCode([&] {
        const ZURect<short>& r = m_DrawableRect;
        // The sides are in the order top, left, bottom, right, moved so that the corner is at 0,
        // 0. A drawable rectangle with top 20, left 10, bottom 70 and right 110 gives 0, 0, 50,
        // 100. m_Rect is replaced on each draw, so a value copied from another object lasts only
        // until then.
        m_Rect = ZURect<short>(0, 0, short(r.bottom - r.top), short(r.right - r.left));
        writer.DrawSolidRect(m_FillColor, m_Rect);
        return eNoErr;
    });
}

ZCGraphDataBase* ZCDrawGraph_ColorRect::Clone() const
{
    return Detail::NoThrow<ZCGraphDataBase*>(nullptr, [&] { return new ZCDrawGraph_ColorRect(*this); });
}

TOLVA_END_NAMESPACE
