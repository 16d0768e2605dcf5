/*
 * Holds the markers of a control in two lists of the same pointers: m_Markers, where the place of
 * a marker is its index, and m_ZOrder, which keeps the stacking order. Each marker also points
 * back to its home, so joining, leaving and destruction have to keep the lists and that pointer in
 * step. The home does not delete its markers.
 */
#include "controls/ZCMarkerHome.h"

#include "controls/CMarker_X.h"
#include "foundation/ZUNoThrow.h"

#include <algorithm>

TOLVA_BEGIN_NAMESPACE

ZCMarkerHome::~ZCMarkerHome()
{
    // A marker can outlive its home, so its back pointer is cleared. One that has since moved to
    // another home is left alone.
    for (CMarker_X* marker : m_Markers)
        if (marker != nullptr && marker->GetHome() == this)
            marker->SetHome(nullptr);
}

void ZCMarkerHome::AddMarker(CMarker_X* marker)
{
    if (marker == nullptr)
        return;
    // Room in both lists first, so the marker is in both or in neither.
    const int added = Detail::NoThrowCode([&] {
        m_Markers.reserve(m_Markers.size() + 1);
        m_ZOrder.reserve(m_ZOrder.size() + 1);
        return eNoErr;
    });
    if (added != eNoErr)
        return;
    // A marker has one home: the one it leaves keeps no pointer to it.
    if (marker->GetHome() != nullptr && marker->GetHome() != this)
        marker->GetHome()->ForgetMarker(marker);
    // Duplicates are not looked for here; a caller that may add a marker twice has to check first,
    // as ZCGraph::FinishCreateSelf does. Neither push_back can run out of memory after the reserve
    // calls.
    m_Markers.push_back(marker);
    m_ZOrder.push_back(marker);
    marker->SetHome(this);
    const ZURect<short>& rect = marker->GetDrawableRect();
    if (rect.left >= rect.right || rect.top >= rect.bottom)
        marker->SetDrawableRect(m_DefaultMarkerRect);
    UpdateMarkersIndex();
}

CMarker_X* ZCMarkerHome::GetFirstMarkerUnderPoint(const ZCPoint2D<short>& point, PluginViewManager::ZCEventData* event)
{
    m_MarkerUnderPoint = -1;
    // The search follows m_Markers, not the stacking order, so of two overlapping markers the one
    // with the lower place wins.
    for (CMarker_X* marker : m_Markers)
        if (marker != nullptr && marker->IsPointInside(point, event))
            return marker;
    return nullptr;
}

int ZCMarkerHome::GetPosInZOrderVec(const CMarker_X* marker) const
{
    const auto it = std::find(m_ZOrder.begin(), m_ZOrder.end(), marker);
    return it == m_ZOrder.end() ? -1 : static_cast<int>(it - m_ZOrder.begin());
}

void ZCMarkerHome::SetHighestInZOrder(int i)
{
    if (i < 0 || static_cast<size_t>(i) >= m_ZOrder.size())
        return;
    // Moves one entry to the end and keeps the order of the others: A, B, C, D with i = 1 becomes
    // A, C, D, B.
    std::rotate(m_ZOrder.begin() + i, m_ZOrder.begin() + i + 1, m_ZOrder.end());
}

void ZCMarkerHome::ForgetMarker(const CMarker_X* marker)
{
    // Drops the pointer from both lists but does not touch the marker's own home pointer; in
    // AddMarker the new home sets that.
    m_Markers.erase(std::remove(m_Markers.begin(), m_Markers.end(), marker), m_Markers.end());
    m_ZOrder.erase(std::remove(m_ZOrder.begin(), m_ZOrder.end(), marker), m_ZOrder.end());
}

void ZCMarkerHome::UpdateMarkersRelease(CMarker_X* marker, bool)
{
    if (marker != nullptr && marker->GetIndex() == GetMasterMarker() && m_ReleaseClearsMaster)
        SetMasterMarker(-1);
}

void ZCMarkerHome::UpdateMarkersFocus(CMarker_X* marker, bool focus)
{
    if (marker == nullptr)
        return;
    if (focus)
        SetMasterMarker(marker->GetIndex());
    // Found by pointer: the indices are stale until the next re-indexing.
    const auto it = std::find(m_Markers.begin(), m_Markers.end(), marker);
    // The focused marker changes places with the last one: A, B, C with focus on A becomes C, B,
    // A. The indices are not renewed here.
    if (it != m_Markers.end())
        std::iter_swap(it, m_Markers.end() - 1);
}

void ZCMarkerHome::UpdateMarkersPosition(CMarker_X* marker, ZCPoint2D<short> point)
{
    if (marker != nullptr)
        marker->SetPosition(point);
}

void ZCMarkerHome::UpdateMarkersIndex()
{
    for (size_t i = 0; i < m_Markers.size(); ++i)
        if (m_Markers[i] != nullptr)
            m_Markers[i]->SetIndex(static_cast<int>(i));
}

TOLVA_END_NAMESPACE
