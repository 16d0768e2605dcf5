/*
 * Implements three graph items: a texture clipped to the area under a line, a colour band between
 * two lines, and texts over a background image. Each one reads its settings from XML children,
 * writes them back under the same names, and turns its members into graphic stream instructions.
 * Drawing relies on what ReadFromXML or the setters have stored before. The XML loops, drawing and
 * cloning run inside no-throw wrappers, so a failed allocation ends as an error code, a null
 * pointer or a partly handled element instead of an exception.
 */
#include "graph/ZCDrawGraph_ImageItems.h"

#include "foundation/ZUNoThrow.h"
#include "graph/GraphDrawing.h"
#include "graph/GraphXML.h"
#include "graphicstream/GraphicStreamConversions.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "xml/CXMLElement.h"
#include "xml/XMLValueConversions.h"

#include <algorithm>
#include <charconv>
#include <string>

TOLVA_BEGIN_NAMESPACE

namespace {

// Describes how a line strip is stroked, but holds no coordinates: the points must have been sent
// with writer.Data just before the record is written.
SGSDrawVertices StrokeVertices(float width, bool noAntialiasing, const ZCRGBAColor& color, const SGSScale& scale)
{
    SGSDrawVertices v;
    v.method = tlGS::kMethodLineStrip;
    v.stroke_width = width;
    v.stroke_pattern = 0xFFFF;
    // The enumerator is a bit number, not a mask, hence the shift.
    v.flags = noAntialiasing ? 1u << SGSDrawVertices::eNoAntialias : 0u;
    v.draw_color = tlGS::ZCRGBAColorToSGSRGBAColor(color);
    v.logical_size = GraphDrawing::kLogicalSize;
    v.scale = scale;
    return v;
}

void WriteColor(XML::CXMLElement* element, const char* name, const ZCRGBAColor& color)
{
    XML::WriteToXML_ZCRGBAColor(color, GraphXML::AppendChild(element, name));
}

// The shortest text that reads back as the same double, locale-free.
std::string ShortestText(double value)
{
    // The longest shortest form of a double has 24 characters, as in -2.2250738585072014e-308, so
    // 32 always suffice and the error code needs no check. No terminator is written; the length
    // comes from result.ptr.
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// The match is exact, including case, and an Image without a Type attribute doesn't count.
// ZCDrawGraph_Text::WriteToXML sets the attribute so that its own output passes this test.
bool IsBackgroundImage(const XML::CXMLElement* child)
{
    std::string type;
    return GraphXML::Is(child, "Image") && child->GetAttrib("Type", type) && type == "BackGround";
}

} // namespace

// ---- ZCDrawGraph_ClippedTexture

ZCDrawGraph_ClippedTexture::ZCDrawGraph_ClippedTexture(ZTResContainerType*& container)
    : ZCGraphData(container), m_Texture(container)
{
}

// Clone depends on this memberwise copy. A member added later is copied along, but a raw pointer
// would then be shared by both objects.
ZCDrawGraph_ClippedTexture::ZCDrawGraph_ClippedTexture(const ZCDrawGraph_ClippedTexture& other) = default;
ZCDrawGraph_ClippedTexture::~ZCDrawGraph_ClippedTexture() = default;

void ZCDrawGraph_ClippedTexture::ReadFromXML(const XML::CXMLElement* element)
{
    if (element == nullptr)
        return;
    // The two flags are set by the mere presence of their element and never cleared here, so
    // reading into a used object keeps a flag that the new XML leaves out.
    GraphXML::ForEachChild(element, [&](const XML::CXMLElement* child) {
        if (GraphXML::Is(child, "Image"))
            m_Texture.ReadFromXML(child);
        else if (GraphXML::Is(child, "LineColor"))
            XML::ReadFromXML_ZCRGBAColor(child, m_Color);
        else if (GraphXML::Is(child, "LineThickness"))
            XML::ReadFromXML_Float(child, m_LineThickness);
        else if (GraphXML::Is(child, "NoAntialiasing"))
            m_NoAntialiasing = true;
        else if (GraphXML::Is(child, "Pattern"))
            m_Pattern = true;
    });
    // Outside the walk above, so the base class still reads its share when a child has stopped the
    // loop by throwing.
    ZCGraphData::ReadFromXML(element);
}

XML::CXMLElement* ZCDrawGraph_ClippedTexture::WriteToXML(XML::CXMLElement* element) const
{
    if (element == nullptr)
        return element;
    Detail::NoThrowCode([&] {
        // A resource id of -1 stands for no texture, and then no Image child is written.
        if (m_Texture.GetResID() != -1)
            m_Texture.WriteToXML(GraphXML::AppendChild(element, "Image"));
        WriteColor(element, "LineColor", m_Color);
        GraphXML::AppendFloat(element, "LineThickness", m_LineThickness);
        // Flags are written as empty elements only when true, which is the form ReadFromXML looks
        // for.
        if (m_NoAntialiasing)
            GraphXML::AppendChild(element, "NoAntialiasing");
        if (m_Pattern)
            GraphXML::AppendChild(element, "Pattern");
        return eNoErr;
    });
    return ZCGraphData::WriteToXML(element);
}

int ZCDrawGraph_ClippedTexture::GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    return Detail::NoThrowCode([&] {
        const ZURect<short>& r = m_DrawableRect;
        // The scale spreads 1000 logical units over the rectangle, with v negative because pixel
        // rows count downwards. For a height of 200, v is -0.2 and bottom becomes 200 / -0.2,
        // about -1000; the same comes out for other heights.
        const SGSScale scale = GraphDrawing::LogicalScale(r);
        const int width = int(r.right) - int(r.left);
        const int height = int(r.bottom) - int(r.top);
        // Below the bottom edge in logical units; an empty rectangle has no such edge.
        const short bottom = scale.v != 0.0f ? short(float(height) / scale.v) : short(0);
        {
            // The braces end the frame before the line is stroked, so the clip and the texture
            // belong to the frame and the stroke lies outside it.
            tlGS::ZCStGSFrameStructWriter frame(writer, ZURect<int>(0, 0, height, width), 0);
            // front() and back() need at least one point. Without data no clip is written, yet the
            // texture still is.
            if (!m_Data.empty()) {
                m_GSArrays.Start();
                m_GSArrays.SetAntialias(false);
                // The line is extended down to the bottom edge at both ends to enclose an area.
                // Points (0,-500) and (1000,-200) become (0,-1000), (0,-500), (1000,-200),
                // (1000,-1000).
                m_GSArrays.AddPoint_2Ds(m_Data.front().x, bottom);
                m_GSArrays.AddPoints_2Ds(m_Data);
                m_GSArrays.AddPoint_2Ds(m_Data.back().x, bottom);
                m_GSArrays.GetDrawInstructionsForClipLine(writer, scale, GraphDrawing::kLogicalSize);
            }
            writer.DrawPNG(m_Texture.GetResID());
        }
        // The points go out a second time, without the two added corners, so that only the line
        // itself is stroked.
        writer.Data(GetData(), GetGraphSize(), tlGS::kPurposePoint2D);
        writer.DrawVertices(StrokeVertices(m_LineThickness, m_NoAntialiasing, m_Color, scale));
        return eNoErr;
    });
}

ZCGraphDataBase* ZCDrawGraph_ClippedTexture::Clone() const
{
    // The caller owns the copy and gets null when it can't be made.
    return Detail::NoThrow<ZCGraphDataBase*>(nullptr, [&] { return new ZCDrawGraph_ClippedTexture(*this); });
}

// ---- ZCDrawGraph_GradientPipe

ZCDrawGraph_GradientPipe::ZCDrawGraph_GradientPipe(ZTResContainerType*& container) : ZCGraphDataBase(container) {}
ZCDrawGraph_GradientPipe::ZCDrawGraph_GradientPipe(const ZCDrawGraph_GradientPipe& other) = default;
ZCDrawGraph_GradientPipe::~ZCDrawGraph_GradientPipe() = default;

namespace {

// The four colour children of a set; false for any other name.
bool ReadSetColor(const XML::CXMLElement* child, ZCDrawGraph_GradientPipe::sColorSet& set)
{
    // Stays null for an unknown name, in which case the set is left as it was.
    ZCRGBAColor* target = nullptr;
    if (GraphXML::Is(child, "BorderLineColorTop"))
        target = &set.borderTop;
    else if (GraphXML::Is(child, "BorderLineColorBottom"))
        target = &set.borderBottom;
    else if (GraphXML::Is(child, "FillColorTop"))
        target = &set.fillTop;
    else if (GraphXML::Is(child, "FillColorBottom"))
        target = &set.fillBottom;
    if (target == nullptr)
        return false;
    XML::ReadFromXML_ZCRGBAColor(child, *target);
    return true;
}

} // namespace

void ZCDrawGraph_GradientPipe::ReadFromXML(const XML::CXMLElement* element)
{
    Detail::NoThrowCode([&] {
        // Drops the extra sets of an earlier read, also when element is null; the first set keeps
        // its colours. The index is then 0 in any case, so colour children placed directly under
        // the element go into set 0.
        m_ColorSets.resize(1);
        if (m_ColorIndex >= m_ColorSets.size())
            m_ColorIndex = 0;
        if (element == nullptr)
            return eNoErr;
        for (const XML::CXMLElement* child : element->GetSubElements()) {
            if (child == nullptr)
                continue;
            unsigned n = 0;
            if (GraphXML::Is(child, "NoAntialiasing"))
                m_NoAntialiasing = true;
            else if (GraphXML::Is(child, "DataSize")) {
                // Both lines get the same length; points already there stay and new ones start at
                // (0,0). Text such as "-1" or "abc" fails to parse and leaves the lines alone,
                // while " 128 " gives 128.
                if (GraphXML::ParseCount(child->GetText().data(), child->GetText().size(), n)) {
                    m_BottomLine.resize(n, ZCPoint2D<short>{0, 0});
                    m_TopLine.resize(n, ZCPoint2D<short>{0, 0});
                }
            } else if (GraphXML::Is(child, "XScale"))
                XML::ReadFromXML_Float(child, m_XScale);
            else if (GraphXML::Is(child, "YScale"))
                XML::ReadFromXML_Float(child, m_YScale);
            else if (GraphXML::Is(child, "BorderLineThickness") || GraphXML::Is(child, "LineThickness"))
                XML::ReadFromXML_Float(child, m_BorderLineThickness);
            else if (GraphXML::Is(child, "Colors")) {
                int index = -1;
                // A missing or out-of-range index skips the whole Colors element. The upper bound
                // also limits how far one attribute can grow the list.
                if (!child->GetAttrib("Index", index) || index < 0 || index > kMaxColorIndex)
                    continue;
                // Only ever grows, so sets may come in any order. Index 3 after a single set makes
                // four, with 1 and 2 holding default colours until their own elements are read.
                if (m_ColorSets.size() < std::size_t(index) + 1)
                    m_ColorSets.resize(std::size_t(index) + 1);
                for (const XML::CXMLElement* colour : child->GetSubElements())
                    if (colour != nullptr)
                        ReadSetColor(colour, m_ColorSets[std::size_t(index)]);
            } else
                ReadSetColor(child, m_ColorSets[m_ColorIndex]);
        }
        return eNoErr;
    });
}

XML::CXMLElement* ZCDrawGraph_GradientPipe::WriteToXML(XML::CXMLElement* element) const
{
    if (element == nullptr)
        return element;
    Detail::NoThrowCode([&] {
        // Only the number of points is saved, not the points, so an item read back has lines of
        // that length filled with zeros.
        GraphXML::AppendChild(element, "DataSize", std::to_string(m_TopLine.size()).c_str());
        GraphXML::AppendFloat(element, "BorderLineThickness", m_BorderLineThickness);
        // Zero means that the scale follows the drawable rectangle, so it is expressed by leaving
        // the element out.
        if (m_XScale != 0.0)
            GraphXML::AppendChild(element, "XScale", ShortestText(m_XScale).c_str());
        if (m_YScale != 0.0)
            GraphXML::AppendChild(element, "YScale", ShortestText(m_YScale).c_str());
        if (m_NoAntialiasing)
            GraphXML::AppendChild(element, "NoAntialiasing");
        for (std::size_t i = 0; i < m_ColorSets.size(); ++i) {
            XML::CXMLElement* colors = GraphXML::AppendChild(element, "Colors");
            colors->SetAttrib("Index", int(i));
            WriteColor(colors, "BorderLineColorTop", m_ColorSets[i].borderTop);
            WriteColor(colors, "BorderLineColorBottom", m_ColorSets[i].borderBottom);
            WriteColor(colors, "FillColorTop", m_ColorSets[i].fillTop);
            WriteColor(colors, "FillColorBottom", m_ColorSets[i].fillBottom);
        }
        return eNoErr;
    });
    return element;
}

int ZCDrawGraph_GradientPipe::GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    return Detail::NoThrowCode([&] {
        // Falls back to default colours if the index has no set, which covers an empty list.
        const sColorSet set = m_ColorIndex < m_ColorSets.size() ? m_ColorSets[m_ColorIndex] : sColorSet();
        SGSScale scale = GraphDrawing::LogicalScale(m_DrawableRect);
        // A non-zero scale replaces the one derived from the rectangle, for each axis on its own.
        if (m_XScale != 0.0)
            scale.h = float(m_XScale);
        if (m_YScale != 0.0)
            scale.v = float(m_YScale);
        m_GSArrays.Start();
        m_GSArrays.SetAntialias(false);
        // The lines can differ in length, so only points with a partner are filled: 5 top and 3
        // bottom points give 3 pairs, or 6 vertices.
        const std::size_t pairs = std::min(m_TopLine.size(), m_BottomLine.size());
        for (std::size_t i = 0; i < pairs; ++i) {
            // Top and bottom must alternate, because each vertex of a triangle strip forms a
            // triangle with the two before it: T0 B0 T1, then B0 T1 B1. The differing colours of
            // the two rows make the gradient.
            m_GSArrays.AddPoint_2Ds(m_TopLine[i]).AddColor_4ub(set.fillTop, 1);
            m_GSArrays.AddPoint_2Ds(m_BottomLine[i]).AddColor_4ub(set.fillBottom, 1);
        }
        if (pairs != 0)
            m_GSArrays.GetDrawInstructionsTriangleStrip(writer, scale, GraphDrawing::kLogicalSize);
        // A thickness of zero leaves out both borders. Otherwise each line is stroked at its own
        // full length, including points the fill had to skip.
        if (m_BorderLineThickness != 0.0f) {
            writer.Data(GetTopLine(), GetTopLineSize(), tlGS::kPurposePoint2D);
            writer.DrawVertices(StrokeVertices(m_BorderLineThickness, m_NoAntialiasing, set.borderTop, scale));
            writer.Data(GetBottomLine(), GetBottomLineSize(), tlGS::kPurposePoint2D);
            writer.DrawVertices(StrokeVertices(m_BorderLineThickness, m_NoAntialiasing, set.borderBottom, scale));
        }
        return eNoErr;
    });
}

ZCGraphDataBase* ZCDrawGraph_GradientPipe::Clone() const
{
    return Detail::NoThrow<ZCGraphDataBase*>(nullptr, [&] { return new ZCDrawGraph_GradientPipe(*this); });
}

void* ZCDrawGraph_GradientPipe::GetGraphData()
{
    // Hands out the bottom line alone; the top line has its own accessor.
    return GetBottomLine();
}

unsigned ZCDrawGraph_GradientPipe::GetGraphSize() const
{
    // The shorter length, so an index below it is valid in both lines.
    return unsigned(std::min(m_TopLine.size(), m_BottomLine.size()));
}

unsigned ZCDrawGraph_GradientPipe::GetGraphSizeInBytes() const
{
    // A point is two shorts of 2 bytes each, so 100 points give 400 bytes. This counts one line,
    // not both.
    return GetGraphSize() * 4;
}

int ZCDrawGraph_GradientPipe::GetGraphDataAsGraphicStream(tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    return Detail::NoThrowCode([&] {
        // Two data records, top line first, each with its own length; a reader has to tell them
        // apart by this order.
        writer.Data(GetTopLine(), GetTopLineSize(), tlGS::kPurposePoint2D);
        writer.Data(GetBottomLine(), GetBottomLineSize(), tlGS::kPurposePoint2D);
        return eNoErr;
    });
}

void ZCDrawGraph_GradientPipe::SetColorIndex(unsigned index)
{
    // An index without a set is ignored and the current one stays, which keeps m_ColorIndex inside
    // the list.
    if (index < m_ColorSets.size())
        m_ColorIndex = index;
}

void ZCDrawGraph_GradientPipe::SetColorForIndex(unsigned index, ZCRGBAColor borderTop, ZCRGBAColor borderBottom,
                                                ZCRGBAColor fillTop, ZCRGBAColor fillBottom)
{
    // Changes existing sets only; the list itself grows in ReadFromXML.
    if (index < m_ColorSets.size())
        m_ColorSets[index] = sColorSet{borderTop, borderBottom, fillTop, fillBottom};
}

// ---- ZCDrawGraph_Text

ZCDrawGraph_Text::ZCDrawGraph_Text(ZTResContainerType*& container) : ZCGraphData(container), m_Background(container) {}

ZCDrawGraph_Text::ZCDrawGraph_Text(const ZCDrawGraph_Text& other) = default;
ZCDrawGraph_Text::~ZCDrawGraph_Text() = default;

void ZCDrawGraph_Text::ReadFromXML(const XML::CXMLElement* element)
{
    if (element == nullptr)
        return;
    // Lives outside the wrapper, so the choice of base reader below is still right when a throw
    // cuts the loop short after some texts.
    bool readText = false;
    Detail::NoThrowCode([&] {
        bool readImage = false;
        for (const XML::CXMLElement* child : element->GetSubElements()) {
            if (child == nullptr)
                continue;
            if (GraphXML::Is(child, "TextItem")) {
                PluginViewManager::ZCTextObject text;
                for (const XML::CXMLElement* part : child->GetSubElements()) {
                    if (part == nullptr)
                        continue;
                    if (GraphXML::Is(part, "Font"))
                        text.ReadFromXML(part);
                    else if (GraphXML::Is(part, "String"))
                        text.SetText(part->GetText().c_str());
                    else if (GraphXML::Is(part, "Position")) {
                        ZCPoint2D<short> at{0, 0};
                        XML::ReadFromXML_ZCPoint(part, at);
                        text.SetCurrentDrawPosition(at);
                    } else if (GraphXML::Is(part, "Flags") && part->SubElement("RelativeToGraphWin") != nullptr)
                        m_RelativeToGraphWin = true; // where older files put it
                }
                // Added once all its parts are read. The list isn't emptied first, so reading into
                // an item that has texts appends to them.
                m_Data.push_back(text);
                readText = true;
            } else if (IsBackgroundImage(child)) {
                // Older files repeat the image per text: the first counts.
                if (!readImage)
                    m_Background.ReadFromXML(child);
                readImage = true;
            } else if (GraphXML::Is(child, "ImageRect"))
                XML::ReadFromXML_ZURect(child, m_ImageRect);
            else if (GraphXML::Is(child, "Flags") && child->SubElement("RelativeToGraphWin") != nullptr)
                m_RelativeToGraphWin = true;
        }
        return eNoErr;
    });
    // "DataSize" would replace the texts just read by default objects.
    if (readText)
        ZCGraphDataBase::ReadFromXML(element);
    else
        ZCGraphData::ReadFromXML(element);
}

XML::CXMLElement* ZCDrawGraph_Text::WriteToXML(XML::CXMLElement* element) const
{
    if (element == nullptr)
        return element;
    Detail::NoThrowCode([&] {
        for (const PluginViewManager::ZCTextObject& text : m_Data) {
            XML::CXMLElement* item = GraphXML::AppendChild(element, "TextItem");
            text.WriteToXML(GraphXML::AppendChild(item, "Font"));
            GraphXML::AppendChild(item, "String", text.GetText().c_str());
            XML::WriteToXML_ZCPoint(text.GetCurrentDrawPosition(), GraphXML::AppendChild(item, "Position"));
        }
        if (m_Background.GetResID() != -1) {
            XML::CXMLElement* image = GraphXML::AppendChild(element, "Image");
            image->SetAttrib("Type", "BackGround");
            m_Background.WriteToXML(image);
        }
        const ZURect<short>& r = m_ImageRect;
        // A rectangle with no positive edge counts as unset and isn't written: (0,0,0,0) is left
        // out, (0,0,50,80) is kept.
        if (r.top > 0 || r.left > 0 || r.bottom > 0 || r.right > 0)
            XML::WriteToXML_ZURect(r, GraphXML::AppendChild(element, "ImageRect"));
        // Written once for the whole item, directly under the element, although ReadFromXML also
        // accepts it inside a TextItem.
        if (m_RelativeToGraphWin)
            GraphXML::AppendChild(GraphXML::AppendChild(element, "Flags"), "RelativeToGraphWin");
        return eNoErr;
    });
    return ZCGraphData::WriteToXML(element);
}

int ZCDrawGraph_Text::GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    return Detail::NoThrowCode([&] {
        const ZURect<short>& r = m_ImageRect;
        // The frame lasts to the end of the lambda, so the background and the texts are both
        // inside it; the image comes first and the texts are drawn over it.
        tlGS::ZCStGSFrameStructWriter frame(writer, ZURect<int>(r.top, r.left, r.bottom, r.right), 0);
        writer.DrawPNG(m_Background.GetResID());
        for (unsigned i = 0; i < m_Data.size(); ++i)
            GetDrawInstructionsTextItem(writer, i);
        return eNoErr;
    });
}

ZCGraphDataBase* ZCDrawGraph_Text::Clone() const
{
    return Detail::NoThrow<ZCGraphDataBase*>(nullptr, [&] { return new ZCDrawGraph_Text(*this); });
}

int ZCDrawGraph_Text::GetDrawInstructionsTextItem(tlGS::ZCGraphicStreamBinaryWriter& writer, unsigned index)
{
    // Callers may pass any index; one past the end writes nothing and returns an error code.
    if (index >= m_Data.size())
        return eGraphDataIndexOutOfRange;
    m_Data[index].GetDrawInstructions(writer);
    return eNoErr;
}

void ZCDrawGraph_Text::SetText(unsigned index, const ZCFixedStringBase& text)
{
    // Missing entries before index are filled with default texts: with 2 texts, index 4 makes 5,
    // and 2 and 3 stay at their defaults. If the list can't grow, the call does nothing.
    if (GraphDrawing::GrowTo(m_Data, index, PluginViewManager::ZCTextObject()))
        m_Data[index].SetText(text.c_str());
}

void ZCDrawGraph_Text::SetText(unsigned index, const PluginViewManager::ZCTextObject& text)
{
    // Here the new text itself is the fill, so with 2 texts and index 4, entries 2, 3 and 4 all
    // receive it. The assignment matters when the entry already existed.
    if (GraphDrawing::GrowTo(m_Data, index, text))
        m_Data[index] = text;
}

void ZCDrawGraph_Text::PopBack()
{
    // pop_back on an empty vector is undefined, so an empty list is left alone.
    if (!m_Data.empty())
        m_Data.pop_back();
}

TOLVA_END_NAMESPACE
