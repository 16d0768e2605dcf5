#pragma once
// The mix-in of a graph that keeps its markers: the list in creation order,
// a drawing order, the master marker, and the hooks a marker calls from its
// input. The home holds pointers; the GUI owns the markers.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCPoint2D.h"
#include "foundation/ZURect.h"
#include "views/ZCEventData.h"

#include <vector>

TOLVA_BEGIN_NAMESPACE

class CMarker_X;

class TOLVA_API ZCMarkerHome {
public:
    ZCMarkerHome() = default;
    // Both lists as lists of the same pointers.
    ZCMarkerHome(const ZCMarkerHome& other) = default;
    ZCMarkerHome& operator=(const ZCMarkerHome& other) = default;
    // Markers still listed forget this home.
    virtual ~ZCMarkerHome();

    virtual void UpdateMarkersRelease(CMarker_X* marker, bool moved);
    virtual void SetParamToUpdateFlag() {}
    // With focus the marker becomes the master; then it swaps places with
    // the last marker of the list. A marker not listed changes only the master.
    virtual void UpdateMarkersFocus(CMarker_X* marker, bool focus);
    virtual void UpdateMarkersPosition(CMarker_X*, double, double) {}
    virtual void UpdateMarkersPosition(CMarker_X* marker, ZCPoint2D<short> point);
    virtual void UpdateMarkersKey(CMarker_X*, PluginViewManager::ZEKeyCode, bool&) {}
    // Every marker's index becomes its place in the list.
    virtual void UpdateMarkersIndex();
    virtual void SetMasterMarker(int index) { m_MasterMarker = index; }
    virtual int GetMasterMarker() { return m_MasterMarker; }

    // Appends to both lists and becomes the marker's home; a marker with an
    // empty rectangle gets the default one. Null is ignored.
    void AddMarker(CMarker_X* marker);
    CMarker_X* GetFirstMarkerUnderPoint(const ZCPoint2D<short>& point, PluginViewManager::ZCEventData* event);
    // -1 when the marker is not in the drawing order.
    int GetPosInZOrderVec(const CMarker_X* marker) const;
    // Moves entry i to the top of the drawing order; other values are ignored.
    void SetHighestInZOrder(int i);
    // Drops a marker that is going away from both lists.
    void ForgetMarker(const CMarker_X* marker);

    const std::vector<CMarker_X*>& GetMarkers() const { return m_Markers; }
    const std::vector<CMarker_X*>& GetZOrder() const { return m_ZOrder; }
    bool IsFixedZOrder() const { return m_FixedZOrder; }
    void SetFixedZOrder(bool on) { m_FixedZOrder = on; }
    bool GetReleaseClearsMaster() const { return m_ReleaseClearsMaster; }
    void SetReleaseClearsMaster(bool on) { m_ReleaseClearsMaster = on; }
    const ZURect<short>& GetDefaultMarkerRect() const { return m_DefaultMarkerRect; }
    void SetDefaultMarkerRect(const ZURect<short>& rect) { m_DefaultMarkerRect = rect; }
    int GetMarkerUnderPoint() const { return m_MarkerUnderPoint; }

protected:
    int m_MarkerUnderPoint = -1;
    bool m_ReleaseClearsMaster = false;
    int m_MasterMarker = -1;
    std::vector<CMarker_X*> m_Markers;
    std::vector<CMarker_X*> m_ZOrder;
    bool m_FixedZOrder = false;
    ZURect<short> m_DefaultMarkerRect;
};

TOLVA_END_NAMESPACE
