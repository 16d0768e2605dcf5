/*
 * Shows the vertices of an algorithm parameter as movable markers on a graph that can be zoomed
 * and scrolled. The vertices live in the parameter's dynamic markers extension: edits go there
 * first, and the marker list is then brought to the same length, so that marker i stands for
 * vertex i. DisplayCoordinateSystem converts between pixels and vertex values, where 1000 is the
 * full span at zoom 1. Adding, removing and zooming reach the algorithm as buffer chains.
 * FinishCreateSelf must run before the rest, since it finds the registrations by which the
 * parameters are reached.
 */
#include "controls/ZCZoomVerticesGraph.h"

#include "algorithm/cALGORITHM.h"
#include "controls/CMarker_X.h"
#include "controls/ControlXML.h"
#include "controls/GraphFrames.h"
#include "foundation/ZUNoThrow.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "gui/CStandardGUI_X.h"
#include "params/ZCParamExtensionDynamicMarkers.h"
#include "presets/UndoAPI.h"
#include "xml/CXMLElement.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

TOLVA_BEGIN_NAMESPACE

namespace {

constexpr uint32_t kBandFill = 0x4DE79326;
constexpr uint32_t kBandEdge = 0x7DFFFFFF;

using Detail::FrameOf;
using Detail::IsNamed;

bool IsEmptyRect(const ZURect<short>& r)
{
    return r.left >= r.right || r.top >= r.bottom;
}

// A fraction of a span; a span of nothing gives 0 rather than a NaN vertex.
double Fraction(double offset, double span)
{
    return span != 0.0 ? offset / span : 0.0;
}

// Rounded half away from zero, kept within the limits (NaN at the lower
// one), then the low 16 bits. Limiting first to one pixel beyond the limits
// gives the same result and keeps the value in the range of a cast.
short ToScreen(double value, double low, double high)
{
    // The negated comparison is true for NaN too, which sends it to the lower side. With limits
    // -50 and 350, a value of 1e12 becomes 351 here and 350 after the final limiting.
    const double v = !(value >= low - 1.0) ? low - 1.0 : value > high + 1.0 ? high + 1.0 : value;
    int64_t r = static_cast<int64_t>(v);
    // The cast cuts towards zero, so the rest has the sign of the value: -2.5 gives r = -2 with a
    // rest of -0.5 and ends as -3.
    const double rest = v - static_cast<double>(r);
    if (rest >= 0.5)
        ++r;
    else if (rest <= -0.5)
        --r;
    const int64_t limited = std::min(std::max(r, static_cast<int64_t>(low)), static_cast<int64_t>(high));
    return static_cast<short>(static_cast<int32_t>(limited));
}

double SaneZoom(double zoom)
{
    // Zoom factors are used as divisors, so zero, negative, infinite and NaN values are replaced
    // by 1.0.
    return std::isfinite(zoom) && zoom > 0.0 ? zoom : 1.0;
}

// A colour word: red in the lowest byte, alpha in the highest.
ZCRGBAColor ColorOf(uint32_t word)
{
    // For example, 0x7DFFFFFF splits into 255 for red, green and blue and 125 for alpha.
    return ZCRGBAColor(uint8_t(word), uint8_t(word >> 8), uint8_t(word >> 16), uint8_t(word >> 24));
}

} // namespace

// The display coordinate system.

void ZCZoomVerticesGraph::DisplayCoordinateSystem::SetZoom(const ZCPoint2D<double>& zoom)
{
    zoomX = SaneZoom(zoom.x);
    zoomY = SaneZoom(zoom.y);
}

void ZCZoomVerticesGraph::DisplayCoordinateSystem::SetPosition(const ZCPoint2D<double>& scroll)
{
    scrollX = scroll.x;
    scrollY = scroll.y;
}

void ZCZoomVerticesGraph::DisplayCoordinateSystem::SetDisplayArea(const ZURect<double>& area)
{
    top = area.top;
    left = area.left;
    bottom = area.bottom;
    right = area.right;
}

ZCPoint2D<double> ZCZoomVerticesGraph::DisplayCoordinateSystem::convert(const ZCPoint2D<short>& point) const
{
    const double zx = SaneZoom(zoomX);
    const double zy = SaneZoom(zoomY);
    // The vertical fraction is measured from the bottom, so larger values lie higher on the
    // screen.
    const double fx = Fraction(point.x - left, right - left);
    const double fy = Fraction(bottom - point.y, bottom - top);
    // Zoom works around the middle of the range, and scroll moves that middle. On an area from 0
    // to 200 with zoom 2 and scroll 0, the pixels 0, 100 and 200 give 250, 500 and 750.
    return ZCPoint2D<double>((fx / zx + scrollX - 0.5 / zx + 0.5) * 1000.0,
                             (fy / zy + scrollY - 0.5 / zy + 0.5) * 1000.0);
}

namespace {

// The value-to-screen rule with its factors worked out once, for loops
// over many points.
struct ScreenForm {
    // The form keeps a reference to the system and must not outlive it; the factors are not
    // refreshed if the system changes. The limits lie 50 pixels outside the display area, so a
    // point far out of view still ends up beyond the edge but within a short range of it.
    explicit ScreenForm(const ZCZoomVerticesGraph::DisplayCoordinateSystem& s)
        : s(s), zx(SaneZoom(s.zoomX)), zy(SaneZoom(s.zoomY)), halfX(0.5 / zx), halfY(0.5 / zy), lowX(s.left - 50.0),
          highX(s.right + 50.0), lowY(s.top - 50.0), highY(s.bottom + 50.0)
    {
    }
    // The written order of operations, so that halves round as the rule says.
    ZCPoint2D<short> operator()(const ZCPoint2D<double>& value) const
    {
        // The inverse of the pixel-to-value rule. On an area from 0 to 200 with zoom 2 and scroll
        // 0, an x value of 750 gives (0.75 - 0.5 + 0.25) * 200 * 2 = 200, the right edge.
        const double py = s.bottom - (value.y / 1000.0 - 0.5 - s.scrollY + halfY) * (s.bottom - s.top) * zy;
        const double px = (value.x / 1000.0 - 0.5 - s.scrollX + halfX) * (s.right - s.left) * zx + s.left;
        return ZCPoint2D<short>(ToScreen(px, lowX, highX), ToScreen(py, lowY, highY));
    }
    const ZCZoomVerticesGraph::DisplayCoordinateSystem& s;
    double zx, zy, halfX, halfY, lowX, highX, lowY, highY;
};

} // namespace

ZCPoint2D<short> ZCZoomVerticesGraph::DisplayCoordinateSystem::convert(const ZCPoint2D<double>& value) const
{
    return ScreenForm(*this)(value);
}

ZURect<double> ZCZoomVerticesGraph::DisplayCoordinateSystem::convert(const ZURect<short>& rect) const
{
    const ZCPoint2D<double> a = convert(ZCPoint2D<short>(rect.left, rect.top));
    const ZCPoint2D<double> b = convert(ZCPoint2D<short>(rect.right, rect.bottom));
    // The vertical axis turns round, so the upper edge of the screen rectangle has the larger
    // value. Sorting makes top the smallest y value, and CallAlgTodoZoom depends on bottom minus
    // top being positive.
    return ZURect<double>(std::min(a.y, b.y), std::min(a.x, b.x), std::max(a.y, b.y), std::max(a.x, b.x));
}

// Life.

ZCZoomVerticesGraph::ZCZoomVerticesGraph(CStandardGUI_X* gui) : ZCGraph(gui) {}

ZCZoomVerticesGraph::ZCZoomVerticesGraph(const ZCZoomVerticesGraph& other) = default;
ZCZoomVerticesGraph::~ZCZoomVerticesGraph() = default;

ZCBaseControl* ZCZoomVerticesGraph::Clone() const
{
    return Detail::NoThrow<ZCBaseControl*>(nullptr, [&] { return new ZCZoomVerticesGraph(*this); });
}

void ZCZoomVerticesGraph::FinishCreateSelf()
{
    // The base class comes first, since it may fill in the draw area that is passed to the
    // coordinate system below.
    ZCGraph::FinishCreateSelf();
    m_System.SetZoom(ZCPoint2D<double>(1.0, 1.0));
    m_System.SetPosition(ZCPoint2D<double>(0.0, 0.0));
    UpdateDisplayArea(ZURect<double>(m_DrawArea.top, m_DrawArea.left, m_DrawArea.bottom, m_DrawArea.right));
    // -1 stands for a kind without a registration; Reg turns it into nullptr.
    m_VerticesReg = m_ZoomXReg = m_ZoomYReg = m_ScrollXReg = m_ScrollYReg = m_VerticalReg = m_HorizontalReg = -1;
    m_HasVertices = false;
    // Connects a register type with the member that receives the index of its registration.
    struct Kind {
        ERegisterType type;
        int ZCZoomVerticesGraph::*reg;
    };
    // The order counts when a registration has several of these flags: the first kind in the table
    // takes it and the search ends. When several registrations share a kind, the last one is kept.
    static constexpr Kind kKinds[] = {
        {eRegisterVertices, &ZCZoomVerticesGraph::m_VerticesReg},
        {eRegisterZoomX, &ZCZoomVerticesGraph::m_ZoomXReg},
        {eRegisterZoomY, &ZCZoomVerticesGraph::m_ZoomYReg},
        {eRegisterScrollX, &ZCZoomVerticesGraph::m_ScrollXReg},
        {eRegisterScrollY, &ZCZoomVerticesGraph::m_ScrollYReg},
        {eRegisterMouseVertical, &ZCZoomVerticesGraph::m_VerticalReg},
        {eRegisterMouseHorizontal, &ZCZoomVerticesGraph::m_HorizontalReg},
    };
    for (size_t i = 0; i < m_Registrations.size(); ++i) {
        ZCParamRegistrationData& r = m_Registrations[i];
        for (const Kind& kind : kKinds) {
            if (!r.GetRegisterFlag(kind.type))
                continue;
            this->*kind.reg = static_cast<int>(i);
            if (kind.type == eRegisterVertices)
                m_HasVertices = true;
            // The GUI's own drag leaves these parameters to the markers.
            if (kind.type == eRegisterMouseVertical || kind.type == eRegisterMouseHorizontal)
                r.SetRegisterFlag(kind.type, false);
            break;
        }
    }
    // Zooming an axis means setting both its zoom and its scroll, so an axis with just one of the
    // two registered stays switched off.
    m_ZoomXEnabled = m_ZoomXReg >= 0 && m_ScrollXReg >= 0;
    m_ZoomYEnabled = m_ZoomYReg >= 0 && m_ScrollYReg >= 0;
}

// Gives nullptr for -1 and for an index past the end, so callers can pass a stored index without
// checking it.
const ZCParamRegistrationData* ZCZoomVerticesGraph::Reg(int index) const
{
    return index >= 0 && static_cast<size_t>(index) < m_Registrations.size()
               ? &m_Registrations[static_cast<size_t>(index)]
               : nullptr;
}

ZCParamRegistrationData* ZCZoomVerticesGraph::Reg(int index)
{
    return index >= 0 && static_cast<size_t>(index) < m_Registrations.size()
               ? &m_Registrations[static_cast<size_t>(index)]
               : nullptr;
}

// Finds the extension that holds the vertices, afresh on each call. The result is nullptr without
// a vertices registration, without an algorithm, or when the extension has another type, and the
// callers then have no vertices to work on.
ZCParamExtensionDynamicMarkers* ZCZoomVerticesGraph::GetDynamicMarkersData()
{
    ZCParamRegistrationData* r = m_HasVertices ? Reg(m_VerticesReg) : nullptr;
    cALGORITHM* algorithm = r != nullptr ? r->GetAlgorithm() : nullptr;
    if (algorithm == nullptr)
        return nullptr;
    auto* extension = dynamic_cast<ZCParamExtensionDynamicMarkers*>(algorithm->GetParamExtension(r->GetParamID()));
    // The refcon is a pointer into m_Registrations, so it is set again at each lookup instead of
    // being relied on from an earlier one.
    if (extension != nullptr)
        extension->SetRefcon(r);
    return extension;
}

void ZCZoomVerticesGraph::UpdateDisplayCoordinateSystem(double zoomX, double zoomY, double scrollX, double scrollY)
{
    m_System.SetZoom(ZCPoint2D<double>(zoomX, zoomY));
    m_System.SetPosition(ZCPoint2D<double>(scrollX, scrollY));
    // The area is read again along with zoom and scroll, so a draw area that has moved since the
    // last update is picked up here.
    UpdateDisplayArea(ZURect<double>(m_DrawArea.top, m_DrawArea.left, m_DrawArea.bottom, m_DrawArea.right));
}

void ZCZoomVerticesGraph::UpdateDisplayArea(const ZURect<double>& area)
{
    m_System.SetDisplayArea(area);
}

void ZCZoomVerticesGraph::SetDisabled()
{
    for (CMarker_X* marker : m_Markers)
        if (marker != nullptr)
            marker->SetDisabled();
    ZCGUIControl::SetDisabled();
}

void ZCZoomVerticesGraph::ClearDisabled()
{
    for (CMarker_X* marker : m_Markers)
        if (marker != nullptr)
            marker->ClearDisabled();
    ZCGUIControl::ClearDisabled();
}

// Markers following the vertices.

void ZCZoomVerticesGraph::CreateDynamicMarker()
{
    ZCParamExtensionDynamicMarkers* extension = GetDynamicMarkersData();
    if (extension == nullptr || m_GUI == nullptr)
        return;
    ZCGUIControl* templ = m_GUI->GetTemplateControlPtrByName(extension->GetTemplateControlName().c_str());
    if (templ == nullptr)
        return;
    // Makes one marker for each registration with the vertices flag, so a single call may add
    // several. CreateOrDisposePendingMarkers removes a surplus afterwards.
    for (size_t i = 0; i < m_Registrations.size(); ++i)
        if (m_Registrations[i].GetRegisterFlag(eRegisterVertices))
            CreateMarkerFromTemplate(*templ);
}

void ZCZoomVerticesGraph::CreateMarkerFromTemplate(ZCGUIControl& templ)
{
    const auto* model = dynamic_cast<const CMarker_X*>(&templ);
    if (model == nullptr || m_GUI == nullptr)
        return;
    CMarker_X* marker = Detail::NoThrow<CMarker_X*>(nullptr, [&] { return new CMarker_X(*model); });
    if (marker == nullptr)
        return;
    AddMarker(marker);
    // AddMarker reports nothing, so looking in the list is the way to learn whether it worked. If
    // it did not, no one else holds the marker and it is deleted here.
    if (std::find(m_Markers.begin(), m_Markers.end(), marker) == m_Markers.end()) {
        delete marker;
        return;
    }
    marker->FinishCreate();
    marker->SetOnOff(eMarkerOff);
    // With eNoErr the GUI has taken over the marker, and from then on it is removed through
    // DeleteControl. On any other result it still belongs to this method.
    if (Detail::NoThrowCode([&] { return m_GUI->AddNewControl(marker, true); }) != eNoErr)
        delete marker; // leaves this home's lists
}

void ZCZoomVerticesGraph::DisposeDynamicMarker(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_Markers.size())
        return;
    CMarker_X* marker = m_Markers[static_cast<size_t>(index)];
    // Compared before the lists shrink, because afterwards the same index would mean the next
    // marker.
    const bool wasMaster = index == GetMasterMarker();
    const auto z = std::find(m_ZOrder.begin(), m_ZOrder.end(), marker);
    if (z != m_ZOrder.end())
        m_ZOrder.erase(z);
    m_Markers.erase(m_Markers.begin() + index);
    if (marker != nullptr) {
        // Out of both lists already: the GUI deletes it and forgets it everywhere.
        marker->SetHome(nullptr);
        if (m_GUI == nullptr || m_GUI->DeleteControl(marker, true) != eNoErr)
            marker->SetHome(this);
    }
    // The removed master is replaced by none, or by the first marker if a release does not clear
    // the master.
    if (wasMaster)
        SetMasterMarker(m_ReleaseClearsMaster ? -1 : 0);
    ZCGraph::SetParamToUpdateFlag();
}

void ZCZoomVerticesGraph::ClearAllMarkers()
{
    // Taken from the end, so the indices of the remaining markers stay valid. Each call removes
    // one entry even if the GUI refuses the deletion, so the loop ends.
    while (!m_Markers.empty())
        DisposeDynamicMarker(static_cast<int>(m_Markers.size()) - 1);
}

void ZCZoomVerticesGraph::CreateOrDisposePendingMarkers()
{
    ZCParamExtensionDynamicMarkers* extension = GetDynamicMarkersData();
    if (extension == nullptr)
        return;
    while (m_Markers.size() < extension->size()) {
        const size_t before = m_Markers.size();
        CreateDynamicMarker();
        // Without a GUI, a template or memory no marker is added; the loop would then run for
        // ever.
        if (m_Markers.size() <= before)
            break;
    }
    // Surplus markers go from the end whichever vertex was removed. The ones left are then placed
    // on the vertices by UpdateMarkersIndex.
    while (!m_Markers.empty() && m_Markers.size() > extension->size())
        DisposeDynamicMarker(static_cast<int>(m_Markers.size()) - 1);
}

void ZCZoomVerticesGraph::ActivatePendingMarker()
{
    const int pending = m_PendingMarker;
    // Cleared before the checks, so a pending index that turns out to be unusable is dropped and
    // not tried again at the next update.
    m_PendingMarker = -1;
    // The extension answers a place past the end when nothing matched.
    if (pending < 0 || static_cast<size_t>(pending) >= m_Markers.size() || m_Markers[size_t(pending)] == nullptr)
        return;
    if (m_GUI != nullptr)
        m_GUI->GoHome(true);
    CMarker_X* marker = m_Markers[static_cast<size_t>(pending)];
    marker->SetSelection(marker->GetMaxSelection(), true);
    if (m_ReleaseClearsMaster)
        SetMasterMarker(-1);
}

void ZCZoomVerticesGraph::UpdateMarkersList()
{
    if (!m_HasVertices)
        return;
    // The order matters: the pending marker may be one that is created in this very step, and
    // positions can be given out only when markers and vertices agree in number.
    CreateOrDisposePendingMarkers();
    if (m_PendingMarker != -1)
        ActivatePendingMarker();
    UpdateMarkersIndex();
}

void ZCZoomVerticesGraph::SetMasterMarker(int index)
{
    // At most one marker is on afterwards; an index of -1 turns all of them off. The master is
    // recorded in the home and in the extension, and GetMasterMarker prefers the extension.
    for (size_t i = 0; i < m_Markers.size(); ++i)
        if (m_Markers[i] != nullptr)
            m_Markers[i]->SetOnOff(static_cast<int>(i) == index ? eMarkerOn : eMarkerOff);
    ZCMarkerHome::SetMasterMarker(index);
    if (ZCParamExtensionDynamicMarkers* extension = GetDynamicMarkersData())
        extension->SetMasterVertex(index);
    ZCGraph::SetParamToUpdateFlag();
}

int ZCZoomVerticesGraph::GetMasterMarker()
{
    ZCParamExtensionDynamicMarkers* extension = GetDynamicMarkersData();
    // The extension has the last word, because the vertices and their master may change there
    // without this graph; m_MasterMarker serves when there is no extension.
    return extension != nullptr ? extension->GetMasterVertex() : m_MasterMarker;
}

void ZCZoomVerticesGraph::UpdateMarkersFocus(CMarker_X* marker, bool focus)
{
    // Unlike the base class, this does not swap the focused marker to the end of m_Markers. The
    // place in that list must stay equal to the vertex index.
    if (marker != nullptr && focus)
        SetMasterMarker(marker->GetIndex());
}

void ZCZoomVerticesGraph::UpdateMarkersRelease(CMarker_X* marker, bool moved)
{
    // Releasing a marker that is not the master has no effect.
    if (marker == nullptr || marker->GetIndex() != GetMasterMarker())
        return;
    if (m_ReleaseClearsMaster)
        SetMasterMarker(-1);
    // During a drag UpdateMarkersPosition changes just the extension. The undo event and the
    // buffers come once, at the release, and are left out if nothing moved.
    if (moved)
        ExecuteNow(CallAlgToUpdateVertexList());
}

void ZCZoomVerticesGraph::PlaceMarker(CMarker_X& marker, unsigned index)
{
    if (ZCParamExtensionDynamicMarkers* extension = GetDynamicMarkersData())
        marker.SetPosition(m_System.convert(extension->GetEnvelopePoint(index)));
}

void ZCZoomVerticesGraph::UpdateMarkersIndex()
{
    ZCParamExtensionDynamicMarkers* extension = GetDynamicMarkersData();
    // Without vertices the markers are numbered by the base class and keep their positions.
    if (extension == nullptr) {
        ZCMarkerHome::UpdateMarkersIndex();
        return;
    }
    // Built once for the whole loop, so the zoom divisions are not repeated for each marker.
    const ScreenForm toScreen(m_System);
    const std::vector<ZCPoint2D<double>>& envelope = extension->GetEnvelopeVec();
    for (size_t i = 0; i < m_Markers.size(); ++i) {
        if (m_Markers[i] == nullptr)
            continue;
        // A marker past the vertices sits where a zero point would.
        m_Markers[i]->SetPosition(toScreen(i < envelope.size() ? envelope[i] : ZCPoint2D<double>(0.0, 0.0)));
        m_Markers[i]->SetIndex(static_cast<int>(i));
    }
}

double ZCZoomVerticesGraph::RealWorldOf(int reg, double none) const
{
    const ZCParamRegistrationData* r = Reg(reg);
    if (r == nullptr || r->GetAlgorithm() == nullptr)
        return none;
    return r->GetAlgorithm()->GetParamRealWorld(r->GetParamID());
}

void ZCZoomVerticesGraph::UpdatePointerSelf(int index)
{
    const ZCParamRegistrationData* r = Reg(index);
    if (r == nullptr)
        return;
    // A change of the vertices may alter their number, so markers are added or removed before any
    // is placed.
    if (r->GetRegisterFlag(eRegisterVertices)) {
        if (!m_HasVertices)
            return;
        CreateOrDisposePendingMarkers();
        if (m_PendingMarker != -1) {
            ActivatePendingMarker();
            UpdateMarkersIndex();
            return;
        }
    } else if (r->GetRegisterFlag(eRegisterZoomX) || r->GetRegisterFlag(eRegisterZoomY) ||
               r->GetRegisterFlag(eRegisterScrollX) || r->GetRegisterFlag(eRegisterScrollY)) {
        // All four values are read again whichever one has changed. A missing parameter counts as
        // zoom 1.0 or scroll 0.0, which leaves the view as it is.
        UpdateDisplayCoordinateSystem(RealWorldOf(m_ZoomXReg, 1.0), RealWorldOf(m_ZoomYReg, 1.0),
                                      RealWorldOf(m_ScrollXReg, 0.0), RealWorldOf(m_ScrollYReg, 0.0));
    } else {
        // Other parameters change neither the vertices nor the view, so the markers can stay where
        // they are.
        return;
    }
    // Reached after a change of the vertices or of the view; in both cases every marker may need a
    // new position.
    UpdateMarkersIndex();
}

// Input.

bool ZCZoomVerticesGraph::IsPointInsideSelf(const ZCPoint2D<short>& point, Event* event)
{
    m_MarkerUnderPoint = -1;
    if (event == nullptr)
        return IsInside(point);
    const bool* modifiers = event->GetKeyModifiers();
    // The graph claims a point for itself only with Alt, with a double click, or with Shift and
    // the Windows key together. A plain click is refused.
    const bool mayHit = modifiers[eModifierAlt] || event->GetMouseClickCount() == PluginViewManager::eClickDouble ||
                        (modifiers[eModifierShift] && modifiers[eModifierWindowsKey]);
    if (!mayHit)
        return false;
    const bool inside = ZCGUIControl::IsPointInsideSelf(point, event);
    // One past the last marker index, so it matches no marker; -1 remains when the modifiers or
    // the click count ruled the graph out.
    m_MarkerUnderPoint = static_cast<int>(m_Markers.size());
    return inside;
}

ZTBufferChain* ZCZoomVerticesGraph::MouseDownSelf(Event& event, Limits*, bool& hideMouse)
{
    hideMouse = false;
    // A single click can only start a zoom. Any other click count edits the vertices, provided the
    // point lies in the draw area, whose right and bottom edges are excluded.
    if (event.GetMouseClickCount() == PluginViewManager::eClickSingle)
        return DoSingleClick(event);
    const ZCPoint2D<short> p = event.GetMouseLocation();
    if (m_HasVertices && m_DrawArea.left <= p.x && p.x < m_DrawArea.right && m_DrawArea.top <= p.y &&
        p.y < m_DrawArea.bottom)
        return AddOrRemoveVertices(event);
    return nullptr;
}

ZTBufferChain* ZCZoomVerticesGraph::DoSingleClick(Event& event)
{
    // Kept for every single click, but read only while a zoom drag is running.
    m_DragStart = event.GetMouseLocation();
    if (event.GetKeyModifiers()[eModifierAlt] && GetControlFlag(eZoomFromAlg) && (m_ZoomXEnabled || m_ZoomYEnabled)) {
        m_Zooming = true;
        // m_Zooming is cleared in MouseUpSelf, so the GUI is asked to capture the mouse up for
        // this drag.
        if (m_GUI != nullptr)
            m_GUI->SetCaptureMouseUpEvent(true);
    }
    return nullptr;
}

ZTBufferChain* ZCZoomVerticesGraph::AddOrRemoveVertices(Event& event)
{
    ZCParamExtensionDynamicMarkers* extension = GetDynamicMarkersData();
    if (extension == nullptr)
        return nullptr;
    const ZCPoint2D<short> p = event.GetMouseLocation();
    CMarker_X* marker = GetFirstMarkerUnderPoint(p, &event);
    // On a marker the click removes its vertex, elsewhere it adds one. Only the extension changes
    // here; the markers follow at the next update of the vertices.
    if (marker != nullptr) {
        if (marker->GetIndex() >= 0)
            extension->DisposeVertex(static_cast<unsigned>(marker->GetIndex()));
    } else {
        AddMarkerAtPosition(p);
    }
    return CallAlgToUpdateVertexList();
}

void ZCZoomVerticesGraph::AddMarkerAtPosition(const ZCPoint2D<short>& point)
{
    ZCParamExtensionDynamicMarkers* extension = GetDynamicMarkersData();
    if (extension == nullptr)
        return;
    const ZCPoint2D<double> value = m_System.convert(point);
    extension->CreateVertex(value);
    // The new vertex may land anywhere in the extension's order, so its index is looked up by
    // value. Its marker does not exist yet, which is why the index waits in m_PendingMarker until
    // ActivatePendingMarker uses it.
    const unsigned found = extension->find(value);
    m_PendingMarker = found < extension->size() ? static_cast<int>(found) : -1;
}

ZTBufferChain* ZCZoomVerticesGraph::CallAlgToUpdateVertexList()
{
    // The undo event is added before the parameter calls below, so it precedes the change it
    // stands for.
    if (m_GUI != nullptr)
        Undo::API::AddUndoEvent(m_GUI->GetUndoManager(), ZCFixedString<63>("Vertex changes"));
    static const bool kNoModifiers[kModifierCount] = {false, false, false, false};
    ZTBufferChain* chain = nullptr;
    for (ZCParamRegistrationData& r : m_Registrations)
        chain = Chain(chain, r.OffsetParamValue(1.0, eRegisterVertices, kNoModifiers));
    return chain;
}

ZTBufferChain* ZCZoomVerticesGraph::DisposeSelectedMarkers()
{
    ZCParamExtensionDynamicMarkers* extension = GetDynamicMarkersData();
    if (extension == nullptr)
        return nullptr;
    // The index of the current marker's vertex, counting the deletions made so far. With three
    // markers, of which the first and third are selected, vertex 0 goes and the counter stays at
    // 0; the second marker raises it to 1; the third then removes vertex 1, which was vertex 2 at
    // the start. The marker list itself is not changed in the loop.
    unsigned vertex = 0;
    for (CMarker_X* marker : m_Markers) {
        if (marker == nullptr || marker->GetSelection() < 1) {
            ++vertex;
            continue;
        }
        const unsigned before = extension->size();
        extension->DisposeVertex(vertex);
        // A vertex that stays (not deletable) is passed like an unselected
        // one, so the next selected marker meets its own vertex.
        if (extension->size() >= before)
            ++vertex;
    }
    return CallAlgToUpdateVertexList();
}

void ZCZoomVerticesGraph::ExecuteNow(ZTBufferChain* chain)
{
    if (chain == nullptr)
        return;
    // The GUI is preferred, and the algorithm is the substitute when there is none. Either call
    // takes the chain over, so the caller must not use it afterwards.
    if (m_GUI != nullptr) {
        m_GUI->ExecuteAndDisposeBuffer(chain);
    } else if (cALGORITHM* algorithm = GetAlgorithm()) {
        algorithm->SendAndFreeBuffers(chain, eExecSendBuffers, true);
    }
}

double ZCZoomVerticesGraph::PassThroughParam(int reg, double value) const
{
    const ZCParamRegistrationData* r = Reg(reg);
    cALGORITHM* algorithm = r != nullptr ? r->GetAlgorithm() : nullptr;
    if (algorithm == nullptr || r->GetParamID() >= algorithm->GetNumParams())
        return value;
    const sCONTROL_PARAM& param = algorithm->GetParam(r->GetParamID());
    // Without both scale functions the parameter cannot say what it holds.
    if (param.m_ScaleFunc == nullptr || param.m_InverseScaleFunc == nullptr)
        return value;
    // Going to the real-world value and back fits the number to what the parameter can represent,
    // such as its steps or limits. A result that is not finite is dropped in favour of the
    // original value.
    const double state = param.RealWorldToState(param.StateToRealWorld(value));
    return std::isfinite(state) ? state : value;
}

void ZCZoomVerticesGraph::UpdateMarkersPosition(CMarker_X* marker, ZCPoint2D<short> point)
{
    ZCParamExtensionDynamicMarkers* extension = GetDynamicMarkersData();
    if (extension == nullptr || marker == nullptr || marker->GetIndex() < 0)
        return;
    const unsigned index = static_cast<unsigned>(marker->GetIndex());
    const ZCPoint2D<double> value = m_System.convert(point);
    // The x value goes through the horizontal parameter and the y value through the vertical one;
    // an axis without such a registration keeps its value unchanged.
    extension->UpdateVertex(
        index, ZCPoint2D<double>(PassThroughParam(m_HorizontalReg, value.x), PassThroughParam(m_VerticalReg, value.y)));
    // Placed from the stored vertex and not from the mouse, so the marker shows any adjustment
    // made on the way.
    PlaceMarker(*marker, index);
    ZCGraph::SetParamToUpdateFlag();
}

void ZCZoomVerticesGraph::UpdateMarkersKey(CMarker_X* marker, PluginViewManager::ZEKeyCode key, bool& handled)
{
    ZCParamExtensionDynamicMarkers* extension = GetDynamicMarkersData();
    if (extension == nullptr || marker == nullptr)
        return;
    if (key == PluginViewManager::eKeyBackspace || key == PluginViewManager::eKeyClear) {
        // Deletion pairs markers and vertices by their place in the lists, so it waits until both
        // have the same length. Until then the key stays unhandled.
        if (m_Markers.size() == extension->size()) {
            ExecuteNow(DisposeSelectedMarkers());
            handled = true;
        }
        return;
    }
    // Steps are in vertex units, not pixels. With 1000 units for the full span, an arrow key moves
    // by 0.1 percent of it and a page key by 1 percent, whatever the zoom.
    double dx = 0.0;
    double dy = 0.0;
    switch (key) {
    case PluginViewManager::eKeyUp:
        dy = 1.0;
        break;
    case PluginViewManager::eKeyDown:
        dy = -1.0;
        break;
    case PluginViewManager::eKeyLeft:
        dx = -1.0;
        break;
    case PluginViewManager::eKeyRight:
        dx = 1.0;
        break;
    case PluginViewManager::eKeyPageUp:
        dy = 10.0;
        break;
    case PluginViewManager::eKeyPageDown:
        dy = -10.0;
        break;
    // Both steps stay 0, so the vertex is written back with its own values and the marker is
    // placed on it again.
    case PluginViewManager::eKeyHome:
    case PluginViewManager::eKeyEnd:
        break;
    default:
        return;
    }
    // The marker list can lag behind the vertices, so the index is checked against the extension.
    if (marker->GetIndex() < 0 || static_cast<unsigned>(marker->GetIndex()) >= extension->size())
        return;
    const unsigned index = static_cast<unsigned>(marker->GetIndex());
    const ZCPoint2D<double> p = extension->GetEnvelopePoint(index);
    extension->UpdateVertex(index, ZCPoint2D<double>(p.x + dx, p.y + dy));
    PlaceMarker(*marker, index);
    ZCGraph::SetParamToUpdateFlag();
}

// Zoom.

ZTBufferChain* ZCZoomVerticesGraph::MouseDragSelf(Event& event, double, double, Limits*)
{
    // Drags matter only after DoSingleClick has started a zoom; the band drawn later follows
    // m_ZoomRect.
    if (!m_Zooming)
        return nullptr;
    const ZURect<short> rect = GetZoomRectForAlg(event);
    if (rect != m_ZoomRect)
        m_ZoomRect = rect;
    return nullptr;
}

ZURect<short> ZCZoomVerticesGraph::GetZoomRectForAlg(Event& event) const
{
    const ZCPoint2D<short> p = event.GetMouseLocation();
    const ZCPoint2D<short> s = m_DragStart;
    // The pointer still lies on the right and bottom edges of the band in each enabled axis, so
    // the old band is returned as it is.
    if ((p.x == m_ZoomRect.right || !m_ZoomXEnabled) && (p.y == m_ZoomRect.bottom || !m_ZoomYEnabled))
        return m_ZoomRect;
    // An axis that cannot zoom gets the whole draw area plus 10 pixels on either side, which puts
    // those edges of the band outside it. With x enabled alone and a draw area 200 wide and 100
    // high from 0, 0, a drag from x 50 to 120 gives 50 to 120 across and -10 to 110 down;
    // CalculateZoomForAlg cuts the latter back to 0 to 100.
    int x1 = m_DrawArea.left - 10;
    int x2 = m_DrawArea.right + 10;
    if (m_ZoomXEnabled) {
        x1 = std::max<int>(m_DrawArea.left, std::min(s.x, p.x));
        x2 = std::min<int>(m_DrawArea.right, std::max(s.x, p.x));
    }
    int y1 = m_DrawArea.top - 10;
    int y2 = m_DrawArea.bottom + 10;
    if (m_ZoomYEnabled) {
        y1 = std::max<int>(m_DrawArea.top, std::min(s.y, p.y));
        y2 = std::min<int>(m_DrawArea.bottom, std::max(s.y, p.y));
    }
    // Sorted again because limiting can cross the edges. With a right limit of 200 and a drag
    // between 210 and 220, x1 is 210 and x2 is 200.
    return ZURect<short>(short(std::min(y1, y2)), short(std::min(x1, x2)), short(std::max(y1, y2)),
                         short(std::max(x1, x2)));
}

ZURect<short> ZCZoomVerticesGraph::CalculateZoomForAlg() const
{
    // A click without a drag leaves an empty band, which is not cut to the draw area but answered
    // with a default rectangle.
    if (IsEmptyRect(m_ZoomRect))
        return ZURect<short>();
    return ZURect<short>(std::max(m_ZoomRect.top, m_DrawArea.top), std::max(m_ZoomRect.left, m_DrawArea.left),
                         std::min(m_ZoomRect.bottom, m_DrawArea.bottom), std::min(m_ZoomRect.right, m_DrawArea.right));
}

ZTBufferChain* ZCZoomVerticesGraph::MouseUpSelf(Event&)
{
    if (!m_Zooming)
        return nullptr;
    // The request is worked out before the band is reset, because CalculateZoomForAlg reads
    // m_ZoomRect.
    ZTBufferChain* chain = CallAlgTodoZoom(CalculateZoomForAlg());
    m_Zooming = false;
    m_ZoomRect = ZURect<short>();
    return chain;
}

ZTBufferChain* ZCZoomVerticesGraph::CallAlgTodoZoom(const ZURect<short>& rect)
{
    // A band of two pixels or less in either direction is ignored. This also keeps the spans used
    // as divisors below away from zero.
    if (rect.right - rect.left <= 2 || rect.bottom - rect.top <= 2)
        return nullptr;
    const ZURect<double> v = m_System.convert(rect);
    auto request = [this](int reg, double value) -> ZTBufferChain* {
        const ZCParamRegistrationData* r = Reg(reg);
        if (r == nullptr || r->GetAlgorithm() == nullptr)
            return nullptr;
        return r->GetAlgorithm()->UpdateParamRequestRealWorld(r->GetParamID(), value);
    };
    ZTBufferChain* chain = nullptr;
    if (m_ZoomXEnabled) {
        // The zoom is the full span divided by the chosen one, and the scroll is the distance of
        // its centre from the middle. Values from 500 to 1000 give zoom 1000 / 500 = 2 and scroll
        // 750 / 1000 - 0.5 = 0.25.
        chain = Chain(chain, request(m_ZoomXReg, 1000.0 / (v.right - v.left)));
        chain = Chain(chain, request(m_ScrollXReg, (v.right + v.left) * 0.5 / 1000.0 - 0.5));
    }
    if (m_ZoomYEnabled) {
        // The same rule for y; the converted rectangle is sorted, so bottom minus top is not
        // negative although the axis points up.
        chain = Chain(chain, request(m_ZoomYReg, 1000.0 / (v.bottom - v.top)));
        chain = Chain(chain, request(m_ScrollYReg, (v.top + v.bottom) * 0.5 / 1000.0 - 0.5));
    }
    return chain;
}

// Drawing.

int ZCZoomVerticesGraph::GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    // The band is written after the graph so that it lies on top of it; an empty band adds
    // nothing.
    const int result = ZCGraph::GetDrawInstructions(writer);
    if (IsEmptyRect(m_ZoomRect))
        return result;
    // The band lies in view coordinates; the graph draws in its own frame.
    ZURect<short> band = m_ZoomRect;
    // For a graph at left 40, a band that starts at 90 is drawn from 50.
    band.Offset(static_cast<short>(-m_DrawableRect.left), static_cast<short>(-m_DrawableRect.top));
    writer.DrawSolidRect(ColorOf(kBandFill), band);
    writer.DrawWireRect(ColorOf(kBandEdge), band);
    return result;
}

int ZCZoomVerticesGraph::GetDrawInstructionsSingleMarker(tlGS::ZCGraphicStreamBinaryWriter& writer,
                                                         ZCGUIControl& control)
{
    // Used for dependents and markers alike. The frame is measured from the graph's drawable
    // rectangle and must be closed before the next control opens its own.
    writer.Remark("Vertices Graph Dependent");
    tlGS::ZCStGSFrameStructWriter frame(writer, FrameOf(control.GetDrawableRect(), m_DrawableRect, &control));
    control.GetDrawInstructions(writer);
    frame.CloseFrame(tlGS::kEndFrame);
    return 0;
}

int ZCZoomVerticesGraph::GetDrawInstructionsDependents(tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    // Disabled controls are written first, so enabled ones cover them.
    for (bool disabled : {true, false}) {
        for (ZCGUIControl* c : m_Dependents)
            if (c != nullptr && c->IsDisabled() == disabled)
                GetDrawInstructionsSingleMarker(writer, *c);
    }
    // Markers come after the dependents, in the order of m_ZOrder, so the last entry lies on top
    // within its group. Here too the enabled markers cover the disabled ones.
    for (bool disabled : {true, false}) {
        for (CMarker_X* m : m_ZOrder)
            if (m != nullptr && m->IsDisabled() == disabled)
                GetDrawInstructionsSingleMarker(writer, *m);
    }
    return 0;
}

// XML.

void ZCZoomVerticesGraph::ReadFromXMLWithAlgSelf(const XML::CXMLElement* element, cALGORITHM* algorithm)
{
    // The element needs no value; being present switches the flag on, and its absence leaves the
    // flag as it was. The base class then goes through the same children for its own names.
    if (element != nullptr)
        for (const XML::CXMLElement* child : *element)
            if (child != nullptr && IsNamed(child, "ClearMasterVertexOnMouseUp"))
                m_ReleaseClearsMaster = true;
    ZCGraph::ReadFromXMLWithAlgSelf(element, algorithm);
}

XML::CXMLElement* ZCZoomVerticesGraph::WriteToXMLWithAlgSelf(XML::CXMLElement* element, cALGORITHM* algorithm)
{
    if (element == nullptr)
        return element;
    if (m_ReleaseClearsMaster)
        Detail::NoThrowCode([&] {
            // The unique_ptr owns the child until push_back has succeeded; after that the parent
            // owns it, and release prevents a second deletion.
            auto child = std::make_unique<XML::CXMLElement>("ClearMasterVertexOnMouseUp", "");
            element->push_back(child.get());
            child.release();
            return eNoErr;
        });
    // The base class adds its elements to the same parent, whether or not the step above
    // succeeded.
    return ZCGraph::WriteToXMLWithAlgSelf(element, algorithm);
}

TOLVA_END_NAMESPACE
