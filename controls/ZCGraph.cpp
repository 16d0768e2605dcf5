/*
 * Draws a graph from the data of its registered parameters and serves as the home of the markers
 * placed on it. Drawing nests frames: the clipping area sits inside the control, and the parameter
 * items sit inside the clipping area. Markers and other dependents are written either within the
 * clip frame or after it, depending on a flag from XML. FinishCreateSelf has to run after the XML
 * is read, because it fills in areas that were not given and connects the dependents to the graph.
 */
#include "controls/ZCGraph.h"

#include "algorithm/cALGORITHM.h"
#include "controls/CMarker_X.h"
#include "controls/ControlXML.h"
#include "controls/GraphFrames.h"
#include "foundation/ZUNoThrow.h"
#include "graph/ZCGraphDataBase.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "gui/CStandardGUI_X.h"
#include "xml/CXMLElement.h"
#include "xml/XMLValueConversions.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

TOLVA_BEGIN_NAMESPACE

namespace {

using Detail::FrameOf;
using Detail::IsNamed;

// A missing attribute never matches, not even when the value asked for is empty.
bool AttribIs(const XML::CXMLElement* element, const char* name, const char* value)
{
    std::string text;
    return element->GetAttrib(name, text) && text == value;
}

// The unique_ptr keeps the child until the parent has taken it, so a throwing push_back leaks
// nothing. The returned pointer does not own the element.
XML::CXMLElement* AppendChild(XML::CXMLElement& parent, const char* name)
{
    auto child = std::make_unique<XML::CXMLElement>(name, "");
    parent.push_back(child.get());
    return child.release();
}

// Moves a rectangle into the coordinates of another one's top left corner. A left of 30 against an
// origin left of 10 becomes 20; width and height stay the same.
ZURect<short> RelativeTo(const ZURect<short>& rect, const ZURect<short>& origin)
{
    return ZURect<short>(static_cast<short>(rect.top - origin.top), static_cast<short>(rect.left - origin.left),
                         static_cast<short>(rect.bottom - origin.top), static_cast<short>(rect.right - origin.left));
}

bool IsEmptyArea(const ZURect<short>& r)
{
    return r.left >= r.right || r.bottom <= r.top;
}

} // namespace

ZCGraph::ZCGraph(CStandardGUI_X* gui) : ZCGUIControl(gui), m_GlossImages(ContainerVariable()) {}

ZCGraph::ZCGraph(const ZCGraph& other) = default;
ZCGraph::~ZCGraph() = default;

ZCBaseControl* ZCGraph::Clone() const
{
    return Detail::NoThrow<ZCBaseControl*>(nullptr, [&] { return new ZCGraph(*this); });
}

// Life.

void ZCGraph::FinishCreateSelf()
{
    // The order matters: the clipping area falls back to the draw area, which must have its final
    // value by then. With neither given in XML, both equal the drawable rectangle.
    if (IsEmptyArea(m_DrawArea))
        m_DrawArea = m_DrawableRect;
    if (IsEmptyArea(m_ClippingArea))
        m_ClippingArea = m_DrawArea;
    // Must come before the loop, because AddMarker gives this rectangle to a marker whose own one
    // is empty.
    SetDefaultMarkerRect(m_DrawArea);
    for (ZCGUIControl* dependent : m_Dependents) {
        if (dependent == nullptr)
            continue;
        dependent->SetFatherControl(this);
        // A skin update finishes again: a marker joins the home once.
        if (auto* marker = dynamic_cast<CMarker_X*>(dependent))
            if (std::find(m_Markers.begin(), m_Markers.end(), marker) == m_Markers.end())
                AddMarker(marker);
    }
}

void ZCGraph::Move(int x, int y)
{
    // The distance is measured against the old position, so it has to be worked out before the
    // base Move. With the control at left 10, a move to x 25 shifts both inner areas by 15.
    const short dx = static_cast<short>(x - m_DrawableRect.left);
    const short dy = static_cast<short>(y - m_DrawableRect.top);
    m_DrawArea.Offset(dx, dy);
    m_ClippingArea.Offset(dx, dy);
    ZCGUIControl::Move(x, y);
}

bool ZCGraph::DoYouIntersectSelf(const ZURect<short>&, Event*)
{
    return false;
}

void ZCGraph::SetParamToUpdateFlag()
{
    // One registration is enough to ask for an update. An empty list, or a lead index past its
    // end, does nothing.
    if (m_LeadIndex < m_Registrations.size())
        m_Registrations[m_LeadIndex].SetParamToUpdateFlag();
}

// Input.

ZTBufferChain* ZCGraph::MouseDownSelf(Event& event, Limits* limits, bool& hideMouse)
{
    ZTBufferChain* chain = ZCGUIControl::MouseDownSelf(event, limits, hideMouse);
    const bool* modifiers = event.GetKeyModifiers();
    // A click offsets each registration by 1.0, except those that the held modifiers mark for a
    // reset. The chain of the base class comes first.
    for (ZCParamRegistrationData& r : m_Registrations)
        if (!NeedToResetParam(modifiers, r))
            chain = Chain(chain, r.OffsetParamValue(1.0, eRegisterMouseDown, modifiers));
    return chain;
}

// Drawing.

int ZCGraph::GetBGDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    if (m_BKGColor.alpha != 0) {
        // The polygon is described in a square of 1000 by 1000 units. A control 300 wide and 200
        // high gives the factors 0.3 and -0.2; the negative one turns the vertical axis, so larger
        // values lie higher.
        const SGSScale scale{float((m_DrawableRect.right - m_DrawableRect.left) * 0.001),
                             float((m_DrawableRect.top - m_DrawableRect.bottom) * 0.001), 1.0f};
        m_BKGArrays.GetDrawInstructionsPolygon(writer, scale, SGSSize{1000, 1000});
    }
    writer.DrawPNG(m_BackgroundImages.GetCurrentImageResID());
    return 0;
}

int ZCGraph::GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    // A description may list the graph among its own dependents, or two
    // graphs each other: a graph met again inside its own drawing is skipped.
    if (m_Drawing)
        return 0;
    m_Drawing = true;
    const int result = DrawGraph(writer);
    m_Drawing = false;
    return result;
}

int ZCGraph::DrawGraph(tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    // The order of the calls is the stacking order: background, control, parameter items,
    // dependents, and the gloss on top of everything.
    GetBGDrawInstructions(writer);
    ZCGUIControl::GetDrawInstructions(writer);
    {
        tlGS::ZCStGSFrameStructWriter clip(writer, FrameOf(m_ClippingArea, m_DrawableRect, this));
        // The frame already starts at the corner of the clipping area, so the clip rectangle
        // begins at 0, 0 and needs just the size.
        writer.ClipRect(ZURect<short>(0, 0, m_ClippingArea.Height(), m_ClippingArea.Width()));
        // Measured from the clipping area because the items are drawn inside its frame. With a
        // draw area starting at x 20 and a clipping area at x 15, the items start at 5.
        const ZURect<short> itemRect = RelativeTo(m_DrawArea, m_ClippingArea);
        for (const ZCParamRegistrationData& r : m_Registrations) {
            cALGORITHM* algorithm = r.GetAlgorithm();
            // A registration whose parameter has no graph data, or hidden data, draws nothing and
            // gets no frame.
            ZCGraphDataBase* item = algorithm != nullptr ? algorithm->GetParamGraphData(r.GetParamID()) : nullptr;
            if (item == nullptr || item->IsHidden())
                continue;
            // Formatted by hand: a printf per item costs more than the item's frame.
            char text[32] = "ParamID: ";
            // The length of the prefix, so the digits start where its terminator stood: parameter
            // 12 gives "ParamID: 12". std::to_chars writes no terminator, which is why the last
            // byte is kept out of its range and the zero is set by hand.
            constexpr size_t kPrefix = 9;
            const auto end = std::to_chars(text + kPrefix, text + sizeof text - 1, r.GetParamID()).ptr;
            *end = '\0';
            writer.MetaData(text);
            tlGS::ZCStGSFrameStructWriter frame(writer, FrameOf(m_DrawArea, m_ClippingArea, item));
            item->SetDrawableRect(itemRect);
            item->GetDrawInstructions(writer);
            frame.CloseFrame(tlGS::kEndFrame);
        }
        // Written before the clip frame closes, the dependents are part of its content. With the
        // flag set they are written once that frame has been closed, and so lie outside it.
        if (!m_DrawDependentsOutside)
            GetDrawInstructionsDependents(writer);
        clip.CloseFrame(tlGS::kEndFrame);
    }
    if (m_DrawDependentsOutside)
        GetDrawInstructionsDependents(writer);
    // A resource ID of -1 marks an image without a bitmap, which is skipped.
    if (ZCBaseImage* gloss = m_GlossImages.GetCurrentImage())
        if (gloss->GetResID() != -1)
            writer.DrawPNGAtPosition(gloss->GetResID(), gloss->GetPosition());
    return 0;
}

int ZCGraph::GetDrawInstructionsDependents(tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    auto draw = [&](ZCGUIControl& control, const char* kind) {
        // The kind ends in a space and one more comes before the name.
        char remark[64];
        // The buffer limits the remark to 63 characters; a longer control name is cut off, which
        // affects the remark and not the drawing.
        std::snprintf(remark, sizeof remark, "%s \"%s\" (%s)", kind, control.GetNamePtr(), control.GetControlClass());
        writer.Remark(remark);
        tlGS::ZCStGSFrameStructWriter frame(writer, FrameOf(control.GetDrawableRect(), m_ClippingArea, &control));
        control.GetDrawInstructions(writer);
        frame.CloseFrame(tlGS::kEndFrame);
    };
    for (CMarker_X* marker : m_Markers)
        if (marker != nullptr && !marker->IsHidden())
            draw(*marker, "Graph Marker ");
    // Markers are left out here because FinishCreateSelf has put those among the dependents into
    // m_Markers as well, and the loop above draws them. Without the cast they would appear twice.
    for (ZCGUIControl* dependent : m_Dependents)
        if (dependent != nullptr && !dependent->IsHidden() && dynamic_cast<CMarker_X*>(dependent) == nullptr)
            draw(*dependent, "Graph Dependent ");
    return 0;
}

// XML.

void ZCGraph::ReadFromXMLWithAlgSelf(const XML::CXMLElement* element, cALGORITHM*)
{
    if (element == nullptr)
        return;
    Detail::NoThrowCode([&] {
        for (const XML::CXMLElement* child : *element) {
            if (child == nullptr)
                continue;
            if (IsNamed(child, "BKGColor")) {
                XML::ReadFromXML_ZCRGBAColor(child, m_BKGColor);
            } else if (IsNamed(child, "ImageList")) {
                // An image list of another type is ignored. For the gloss list, the value "off"
                // removes images set earlier, while any other value, or none, reads new ones.
                if (!AttribIs(child, "Type", "Gloss"))
                    continue;
                if (AttribIs(child, "Value", "off"))
                    m_GlossImages.Clear();
                else
                    m_GlossImages.ReadFromXML(child);
            } else if (IsNamed(child, "DrawArea")) {
                XML::ReadFromXML_ZURect(child, m_DrawArea);
            } else if (IsNamed(child, "ClippingArea")) {
                XML::ReadFromXML_ZURect(child, m_ClippingArea);
            } else if (IsNamed(child, "DrawDependentsOutsideClippingRect")) {
                // The presence of the element is the whole message; its value is not read. The
                // same holds for FixedMarkersZOrder.
                m_DrawDependentsOutside = true;
            } else if (IsNamed(child, "FixedMarkersZOrder")) {
                m_FixedZOrder = true;
            }
        }
        return eNoErr;
    });
}

void ZCGraph::UpdateFromXMLWithAlgSelf(const XML::CXMLElement* element, cALGORITHM* algorithm)
{
    // The element can only switch the flag on, so it is reset first. Otherwise an update that
    // leaves the element out could not bring the dependents back into the clip frame.
    m_DrawDependentsOutside = false;
    ReadFromXMLWithAlgSelf(element, algorithm);
}

XML::CXMLElement* ZCGraph::WriteToXMLWithAlgSelf(XML::CXMLElement* element, cALGORITHM*)
{
    if (element == nullptr)
        return element;
    Detail::NoThrowCode([&] {
        // Opaque black is a colour too: only the default, all zero, is left out.
        if (!(m_BKGColor == ZCRGBAColor{0, 0, 0, 0}))
            XML::WriteToXML_ZCRGBAColor(m_BKGColor, AppendChild(*element, "BKGColor"));
        if (!m_GlossImages.Empty()) {
            XML::CXMLElement* list = AppendChild(*element, "ImageList");
            list->SetAttrib("Type", "Gloss");
            m_GlossImages.WriteToXML(list);
        }
        // An area equal to its fallback is not written, since FinishCreateSelf produces the same
        // rectangle again from an empty one. The draw area is compared with the drawable
        // rectangle, the clipping area with the draw area.
        if (m_DrawArea != m_DrawableRect)
            XML::WriteToXML_ZURect(m_DrawArea, AppendChild(*element, "DrawArea"));
        if (m_ClippingArea != m_DrawArea)
            XML::WriteToXML_ZURect(m_ClippingArea, AppendChild(*element, "ClippingArea"));
        if (m_DrawDependentsOutside)
            AppendChild(*element, "DrawDependentsOutsideClippingRect");
        if (m_FixedZOrder)
            AppendChild(*element, "FixedMarkersZOrder");
        return eNoErr;
    });
    return element;
}

TOLVA_END_NAMESPACE
