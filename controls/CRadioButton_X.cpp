/*
 * Shows a group of buttons of which one is current, and turns clicks and arrow keys into parameter
 * requests for the chosen index. The buttons are either cells of an even grid or divisions, which
 * are free rectangles with their own ID, image and neighbours. XML fills the division lists,
 * FinishCreateSelf completes the neighbours and copies one list into the active divisions, and
 * clicks, keys and drawing then work on that copy. Whether the active list is empty decides
 * between the two forms throughout. m_CurrentIndex is shared by both: a cell number counted row by
 * row in a grid, a division ID otherwise.
 */
#include "controls/CRadioButton_X.h"

#include "algorithm/cALGORITHM.h"
#include "controls/ControlXML.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "graph/ZCGraphDataBase.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "xml/CXMLElement.h"
#include "xml/XMLValueConversions.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

TOLVA_BEGIN_NAMESPACE

template class ZCNeighborable<int>;

namespace {

using Detail::IsNamed;

// Keeps coordinate differences in 16 bits, so that the product of two of them fits in the 32 bits
// used by the overlap tests below.
short Diff(short a, short b)
{
    return static_cast<short>(a - b);
}

} // namespace

// Divisions.

RadioButtonDivision::RadioButtonDivision(ZTResContainerType*& container)
    : RM::ZCResContainerUser(&container), m_Image(container)
{
    Reset();
}

RadioButtonDivision::RadioButtonDivision(const RadioButtonDivision& other) = default;
RadioButtonDivision& RadioButtonDivision::operator=(const RadioButtonDivision& other) = default;
RadioButtonDivision::~RadioButtonDivision() = default;

// -1 stands for none in both arrays. Update takes a negative distance to mean that no candidate
// has been accepted yet.
void RadioButtonDivision::Reset()
{
    // The gaps belong to the neighbours found.
    for (int side = 0; side < kNeighborCount; ++side) {
        SetNeighbor(static_cast<ENeighbors>(side), -1);
        m_Distances[side] = -1;
    }
}

// Tells whether the two horizontal extents overlap or touch. For 0..10 and 5..15 both differences
// are negative, -15 and -5, and the product is 75. For 0..10 and 20..30 they are -30 and 10, the
// product is negative and the answer is false. Touching extents give 0 and count as overlapping.
bool RadioButtonDivision::IsCutAtLeftOrRight(const RadioButtonDivision& other) const
{
    return int32_t(Diff(m_Rect.left, other.m_Rect.right)) * int32_t(Diff(other.m_Rect.left, m_Rect.right)) >= 0;
}

// The same test on the vertical extents, used for the left and right neighbours.
bool RadioButtonDivision::IsCutTopOrBottom(const RadioButtonDivision& other) const
{
    return int32_t(Diff(m_Rect.top, other.m_Rect.bottom)) * int32_t(Diff(other.m_Rect.top, m_Rect.bottom)) >= 0;
}

short RadioButtonDivision::LeftDistance(const RadioButtonDivision& other) const
{
    return Diff(m_Rect.left, other.m_Rect.right);
}

short RadioButtonDivision::RightDistance(const RadioButtonDivision& other) const
{
    return Diff(other.m_Rect.left, m_Rect.right);
}

short RadioButtonDivision::UpDistance(const RadioButtonDivision& other) const
{
    return Diff(m_Rect.top, other.m_Rect.bottom);
}

short RadioButtonDivision::DownDistance(const RadioButtonDivision& other) const
{
    return Diff(other.m_Rect.top, m_Rect.bottom);
}

// Offers one candidate for one side. A negative gap means that the other division does not lie
// wholly on that side; a gap of 0 is a direct neighbour and is accepted. With gaps 12, 4 and 4
// offered in turn, the first division at 4 is kept.
void RadioButtonDivision::Update(ENeighbors side, bool cut, short gap, const RadioButtonDivision& other)
{
    if (!cut || gap < 0)
        return;
    // Of equal gaps the first found stays.
    if (m_Distances[side] < 0 || gap < m_Distances[side]) {
        SetNeighbor(side, other.m_ID);
        m_Distances[side] = gap;
    }
}

void RadioButtonDivision::CheckAndUpdateAboveNeighbor(const RadioButtonDivision& other)
{
    Update(eNeighborTop, IsCutAtLeftOrRight(other), UpDistance(other), other);
}

void RadioButtonDivision::CheckAndUpdateDownNeighbor(const RadioButtonDivision& other)
{
    Update(eNeighborBottom, IsCutAtLeftOrRight(other), DownDistance(other), other);
}

void RadioButtonDivision::CheckAndUpdateLeftNeighbor(const RadioButtonDivision& other)
{
    Update(eNeighborLeft, IsCutTopOrBottom(other), LeftDistance(other), other);
}

void RadioButtonDivision::CheckAndUpdateRightNeighbor(const RadioButtonDivision& other)
{
    Update(eNeighborRight, IsCutTopOrBottom(other), RightDistance(other), other);
}

// FindNeighbors uses this to tell divisions whose neighbours came from XML from those still to be
// worked out.
bool RadioButtonDivision::HasNoNeighbors() const
{
    for (int side = 0; side < kNeighborCount; ++side)
        if (GetNeighbor(static_cast<ENeighbors>(side)) != -1)
            return false;
    return true;
}

void RadioButtonDivision::ReadFromXML(const XML::CXMLElement* element)
{
    if (element == nullptr)
        return;
    // ID and neighbours start afresh, so that a second read does not keep links from the first.
    // m_Distances stays at -1 even when the neighbours are read, since only Update measures gaps.
    m_ID = 0;
    element->GetAttrib("ID", m_ID);
    Reset();
    bool imageRead = false;
    for (const XML::CXMLElement* child : *element) {
        if (child == nullptr)
            continue;
        if (IsNamed(child, "Image")) {
            m_Image.ReadFromXML(child);
            imageRead = true;
        } else if (IsNamed(child, "Rect")) {
            XML::ReadFromXML_ZURect(child, m_Rect);
        } else if (IsNamed(child, "Neighbors")) {
            static const struct {
                const char* name;
                ENeighbors side;
            } sides[] = {
                {"left", eNeighborLeft}, {"right", eNeighborRight}, {"top", eNeighborTop}, {"bottom", eNeighborBottom}};
            for (const auto& s : sides) {
                // A side starts as -1, which is the value for no neighbour.
                int value = -1;
                child->GetAttrib(s.name, value);
                SetNeighbor(s.side, value);
            }
        }
    }
    // The writer puts the image into the division element itself.
    if (!imageRead && element->AttribExists("ResID"))
        m_Image.ReadFromXML(element);
}

XML::CXMLElement* RadioButtonDivision::WriteToXML(XML::CXMLElement* element) const
{
    if (element == nullptr)
        return element;
    Detail::NoThrowCode([&] {
        element->SetAttrib("ID", m_ID);
        m_Image.WriteToXML(element);
        XML::WriteToXML_ZURect(m_Rect, XML::AppendNewElement(*element, "Rect"));
        XML::CXMLElement* neighbors = XML::AppendNewElement(*element, "Neighbors");
        neighbors->SetAttrib("top", GetNeighbor(eNeighborTop));
        neighbors->SetAttrib("bottom", GetNeighbor(eNeighborBottom));
        neighbors->SetAttrib("left", GetNeighbor(eNeighborLeft));
        neighbors->SetAttrib("right", GetNeighbor(eNeighborRight));
        return eNoErr;
    });
    return element;
}

// The group.

CRadioButton_X::CRadioButton_X(CStandardGUI_X* gui) : ZCGUIControl(gui)
{
    m_Direction = eDirectionToggle;
}

CRadioButton_X::CRadioButton_X(const CRadioButton_X& other) = default;
CRadioButton_X& CRadioButton_X::operator=(const CRadioButton_X& other) = default;
CRadioButton_X::~CRadioButton_X() = default;

ZCBaseControl* CRadioButton_X::Clone() const
{
    return Detail::NoThrow<ZCBaseControl*>(nullptr, [&] { return new CRadioButton_X(*this); });
}

void CRadioButton_X::FinishCreateSelf()
{
    // A zero count would divide by zero in the cell sizes below.
    if (m_NumVertDivisions == 0)
        m_NumVertDivisions = 1;
    if (m_NumHorizDivisions == 0)
        m_NumHorizDivisions = 1;
    // The area has to be settled before the relative area and the cell sizes are taken from it.
    if (m_ButtonsDrawArea.IsEmpty())
        m_ButtonsDrawArea = m_DrawableRect;
    m_RelativeDrawArea = m_ButtonsDrawArea;
    m_RelativeDrawArea.Offset(static_cast<short>(-m_DrawableRect.left), static_cast<short>(-m_DrawableRect.top));
    // Cell sizes keep their fraction: an area 90 high with 4 rows gives 22.5, and drawing
    // truncates only after multiplying by the row.
    m_CellHeight = double(m_ButtonsDrawArea.bottom - m_ButtonsDrawArea.top) / double(m_NumVertDivisions);
    m_CellWidth = double(m_ButtonsDrawArea.right - m_ButtonsDrawArea.left) / double(m_NumHorizDivisions);
    // The neighbours must be found before the first list is copied, because m_ActiveDivisions is a
    // copy and would not receive links added later.
    FindNeighbors();
    if (!m_DivisionLists.empty())
        Detail::NoThrowCode([&] {
            m_ActiveDivisions = m_DivisionLists.front();
            return eNoErr;
        });
    // Runs last, since a registration with graph data may replace the active list chosen above.
    for (unsigned i = 0; i < m_Registrations.size(); ++i)
        if (m_Registrations[i].GetUpdateGraphics())
            UpdatePointerSelf(static_cast<int>(i));
}

// Compares each division with the others of its own list, so a neighbour ID never leads into
// another list. The work grows with the square of the list length.
void CRadioButton_X::FindNeighbors()
{
    for (DivisionList& list : m_DivisionLists)
        for (RadioButtonDivision& division : list) {
            // A single neighbour given in XML is enough to keep the whole set as read; the sides
            // left at -1 are then not filled in.
            if (!division.HasNoNeighbors())
                continue;
            for (const RadioButtonDivision& other : list) {
                if (&other == &division)
                    continue;
                division.CheckAndUpdateAboveNeighbor(other);
                division.CheckAndUpdateDownNeighbor(other);
                division.CheckAndUpdateRightNeighbor(other);
                division.CheckAndUpdateLeftNeighbor(other);
            }
        }
}

// Returns null when no active division has the ID. The pointer leads into m_ActiveDivisions and is
// good only until that list is assigned again.
const RadioButtonDivision* CRadioButton_X::FindDivision(uint32_t id) const
{
    for (const RadioButtonDivision& division : m_ActiveDivisions)
        if (static_cast<uint32_t>(division.GetID()) == id)
            return &division;
    return nullptr;
}

// Sends the current index to the registrations as a radio button change and joins the resulting
// buffers into one chain. The modifiers are passed on, so SetParamValue gets both type and keys.
ZTBufferChain* CRadioButton_X::RequestIndex(const bool* modifiers)
{
    ZTBufferChain* chain = nullptr;
    for (ZCParamRegistrationData& r : m_Registrations)
        chain = Chain(chain, r.SetParamValue(double(m_CurrentIndex), eRegisterRadioButton, modifiers));
    return chain;
}

ZTBufferChain* CRadioButton_X::MouseDownSelf(Event& event, Limits*, bool&)
{
    const bool* modifiers = event.GetKeyModifiers();
    // Alt, Control, the Windows key and the right button leave the index untouched and send
    // nothing.
    if (modifiers[eModifierAlt] || modifiers[eModifierControl] || modifiers[eModifierWindowsKey] ||
        event.GetMouseButtonPressed()[PluginViewManager::eMouseButtonRight])
        return nullptr;
    const ZCPoint2D<short> at = event.GetMouseLocation();
    if (!m_ActiveDivisions.empty()) {
        // Division rectangles are relative to the control, while the grid area further down is
        // compared with the click as it comes.
        const ZCPoint2D<short> relative = CalcRelativeClickPoint(at);
        for (const RadioButtonDivision& division : m_ActiveDivisions)
            if (division.GetRect().PointInRect(relative)) {
                m_CurrentIndex = static_cast<uint32_t>(division.GetID());
                break;
            }
        return RequestIndex(modifiers);
    }
    // Cells are hit where they are drawn.
    const ZURect<short>& area = m_ButtonsDrawArea;
    const int height = area.bottom - area.top, width = area.right - area.left;
    // An area without height or width would divide by zero below.
    if (height <= 0 || width <= 0)
        return nullptr;
    const double rows = m_NumVertDivisions, columns = m_NumHorizDivisions;
    // The click is scaled to rows before truncating: 60 below the top of an area 100 high with 4
    // rows is 2.4, so row 2.
    double row = std::trunc(double(at.y - area.top) * rows / height);
    double column = std::trunc(double(at.x - area.left) * columns / width);
    // A click on the far edge gives a row equal to the row count and is pulled back to the last
    // one. Positions before the area become 0 in the index below.
    row = std::min(row, rows - 1);
    column = std::min(column, columns - 1);
    // Cells are numbered along the rows: with 3 columns, row 2 and column 1 give 3 * 2 + 1 = 7.
    // GetDrawInstructions undoes this with a division and a remainder.
    const double index = (row <= 0 ? 0.0 : columns * row) + (column <= 0 ? 0.0 : column);
    m_CurrentIndex = static_cast<uint32_t>(std::min(index, double(std::numeric_limits<uint32_t>::max())));
    return RequestIndex(modifiers);
}

// Moves the selection by arrow key. Divisions follow their neighbour links and stop where there is
// none; a grid steps through the cell numbers and wraps at both ends.
ZTBufferChain* CRadioButton_X::KeySelf(Event& event, bool&)
{
    const PluginViewManager::ZEKeyCode code = event.GetKeyCode();
    uint32_t next = m_CurrentIndex;
    if (!m_ActiveDivisions.empty()) {
        static const struct {
            PluginViewManager::ZEKeyCode code;
            ENeighbors side;
        } keys[] = {{PluginViewManager::eKeyUp, eNeighborTop},
                    {PluginViewManager::eKeyDown, eNeighborBottom},
                    {PluginViewManager::eKeyLeft, eNeighborLeft},
                    {PluginViewManager::eKeyRight, eNeighborRight}};
        // When the current index matches no active division, there is nothing to move from and the
        // keys have no effect.
        const RadioButtonDivision* current = FindDivision(m_CurrentIndex);
        for (const auto& k : keys)
            if (current != nullptr && code == k.code && current->GetNeighbor(k.side) != -1)
                next = static_cast<uint32_t>(current->GetNeighbor(k.side));
    } else {
        // The product is formed in 64 bits because two 32-bit counts can exceed 32. For 2 rows of
        // 3 the last cell is 5.
        const uint64_t cells = uint64_t(m_NumVertDivisions) * m_NumHorizDivisions;
        const uint32_t last = cells == 0 ? 0u : static_cast<uint32_t>(std::min<uint64_t>(cells - 1, UINT32_MAX));
        // Up acts like left and down like right, both by one cell. In a grid with last cell 5,
        // left from 0 goes to 5 and right from 5 goes to 0.
        if (code == PluginViewManager::eKeyUp || code == PluginViewManager::eKeyLeft)
            next = m_CurrentIndex == 0 ? last : m_CurrentIndex - 1;
        else if (code == PluginViewManager::eKeyDown || code == PluginViewManager::eKeyRight)
            next = m_CurrentIndex >= last ? 0 : m_CurrentIndex + 1;
    }
    // Other keys, a missing neighbour and a grid of one cell end here without a request.
    if (next == m_CurrentIndex)
        return nullptr;
    Touch();
    m_CurrentIndex = next;
    const bool* modifiers = event.GetKeyModifiers();
    ZTBufferChain* chain = nullptr;
    for (ZCParamRegistrationData& r : m_Registrations)
        if (r.IsRegisteredToType(eRegisterRadioButton, modifiers) && r.GetAlgorithm() != nullptr)
            chain = Chain(chain, r.GetAlgorithm()->UpdateParamRequestState(r.GetParamID(), double(next)));
    Release();
    return chain;
}

void CRadioButton_X::UpdatePointerSelf(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_Registrations.size())
        return;
    const ZCParamRegistrationData& r = m_Registrations[static_cast<size_t>(index)];
    if (r.IsRegisteredToType(eRegisterRadioButton, nullptr)) {
        const double value = r.GetValue();
        // The comparison also turns NaN into 0, and the upper limit is applied before the cast
        // because converting a larger double to uint32_t is undefined.
        m_CurrentIndex = value > 0 ? static_cast<uint32_t>(std::min(std::trunc(value), double(UINT32_MAX))) : 0u;
    }
    cALGORITHM* algorithm = r.GetAlgorithm();
    if (algorithm == nullptr)
        return;
    ZCGraphDataBase* graph = algorithm->GetParamGraphData(r.GetParamID());
    if (graph == nullptr || graph->GetGraphSizeInBytes() < sizeof(int16_t) || graph->GetGraphData() == nullptr)
        return;
    // The first 16 bits of the graph data choose the division list. They are copied out because
    // the buffer need not be aligned for int16_t.
    int16_t k = 0;
    std::memcpy(&k, graph->GetGraphData(), sizeof(k));
    // A number outside the lists leaves the active divisions as they were.
    if (k >= 0 && static_cast<size_t>(k) < m_DivisionLists.size())
        Detail::NoThrowCode([&] {
            m_ActiveDivisions = m_DivisionLists[static_cast<size_t>(k)];
            return eNoErr;
        });
}

int CRadioButton_X::GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    // With divisions, an index that matches none draws no button image, but parameter data and the
    // selection are still drawn.
    if (!m_ActiveDivisions.empty()) {
        if (const RadioButtonDivision* division = FindDivision(m_CurrentIndex))
            writer.DrawPNG(division->GetImage().GetResID());
    } else {
        writer.DrawPNG(m_BackgroundImages.GetCurrentImageResID());
        const uint32_t columns = m_NumHorizDivisions != 0 ? m_NumHorizDivisions : 1;
        // Reverses the numbering used for clicks: cell 7 with 3 columns is row 2, column 1.
        const uint32_t row = m_CurrentIndex / columns, column = m_CurrentIndex % columns;
        const double top = m_RelativeDrawArea.top + std::trunc(row * m_CellHeight);
        const double left = m_RelativeDrawArea.left + std::trunc(column * m_CellWidth);
        auto toShort = [](double v) {
            return static_cast<short>(std::isfinite(v) ? std::clamp(std::trunc(v), -32768.0, 32767.0) : 0.0);
        };
        // The extra 1 widens the cell at its far edges before truncation. With cells 22.5 high and
        // the area at 0, row 1 starts at 22 and ends at trunc(45.5) = 45.
        const ZURect<short> cell(toShort(top), toShort(left), toShort(top + m_CellHeight + 1),
                                 toShort(left + m_CellWidth + 1));
        // The foreground is placed at the control's origin and clipped to the cell, so the image
        // has to cover the full control with each button in its place.
        writer.DrawPNGAtPositionClipped(m_ForegroundImages.GetCurrentImageResID(), ZCPoint2D<short>(0, 0), cell);
    }
    GetDrawInstructionsParamsData(writer);
    GetDrawInstructionsSelectionBitmap(writer);
    return 0;
}

// XML.

void CRadioButton_X::ReadFromXMLWithAlgSelf(const XML::CXMLElement* element, cALGORITHM*)
{
    if (element == nullptr)
        return;
    Detail::NoThrowCode([&] {
        // Both lists are emptied first, so reading again replaces the divisions instead of adding
        // to them. FinishCreateSelf fills the active list afterwards.
        m_DivisionLists.clear();
        m_ActiveDivisions.clear();
        for (const XML::CXMLElement* child : *element) {
            if (child == nullptr)
                continue;
            if (IsNamed(child, "NumVertDivisions")) {
                XML::ReadFromXML_Int(child, m_NumVertDivisions);
            } else if (IsNamed(child, "NumHorizDivisions")) {
                XML::ReadFromXML_Int(child, m_NumHorizDivisions);
            } else if (IsNamed(child, "ButtonsDrawArea")) {
                XML::ReadFromXML_ZURect(child, m_ButtonsDrawArea);
            } else if (IsNamed(child, "DivisionList")) {
                DivisionList list;
                for (const XML::CXMLElement* d : *child) {
                    if (d == nullptr)
                        continue;
                    list.emplace_back(ContainerVariable());
                    list.back().ReadFromXML(d);
                }
                m_DivisionLists.push_back(std::move(list));
            } else {
                ReadFromXMLCustom(child);
            }
        }
        return eNoErr;
    });
}

void CRadioButton_X::UpdateFromXMLWithAlgSelf(const XML::CXMLElement* element, cALGORITHM* algorithm)
{
    // An area missing from the new XML stays empty, and FinishCreateSelf then falls back to the
    // drawable rectangle.
    m_ButtonsDrawArea = ZURect<short>();
    ReadFromXMLWithAlgSelf(element, algorithm);
}

XML::CXMLElement* CRadioButton_X::WriteToXMLWithAlgSelf(XML::CXMLElement* element, cALGORITHM*)
{
    if (element == nullptr)
        return element;
    Detail::NoThrowCode([&] {
        // Either the divisions or the grid settings are written, following the same choice that
        // drawing and clicks make.
        if (!m_DivisionLists.empty()) {
            for (const DivisionList& list : m_DivisionLists) {
                XML::CXMLElement* listElement = XML::AppendNewElement(*element, "DivisionList");
                for (const RadioButtonDivision& division : list)
                    division.WriteToXML(XML::AppendNewElement(*listElement, "Division"));
            }
        } else {
            XML::AppendNewElement(*element, "NumVertDivisions", std::to_string(m_NumVertDivisions).c_str());
            XML::AppendNewElement(*element, "NumHorizDivisions", std::to_string(m_NumHorizDivisions).c_str());
            XML::WriteToXML_ZURect(m_ButtonsDrawArea, XML::AppendNewElement(*element, "ButtonsDrawArea"));
        }
        return eNoErr;
    });
    return element;
}

TOLVA_END_NAMESPACE
