#pragma once
// A graph whose markers follow the vertices of a parameter's dynamic-markers
// extension: double clicks add and remove vertices, dragged markers and keys
// move them, Backspace deletes the selected ones, and an Alt drag zooms the
// view through zoom and scroll parameters of the algorithm.
#include "controls/ZCGraph.h"
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCPoint2D.h"
#include "foundation/ZURect.h"

TOLVA_BEGIN_NAMESPACE

class CMarker_X;
class CStandardGUI_X;
class ZCParamExtensionDynamicMarkers;

class TOLVA_API ZCZoomVerticesGraph : public ZCGraph {
public:
    // Between graph values (0..1000 per axis before zoom) and screen pixels.
    class TOLVA_API DisplayCoordinateSystem {
    public:
        DisplayCoordinateSystem() = default;
        // A zoom that is not finite or not above 0 is taken as 1.
        void SetZoom(const ZCPoint2D<double>& zoom);
        void SetPosition(const ZCPoint2D<double>& scroll);
        void SetDisplayArea(const ZURect<double>& area);

        // Screen to value.
        ZCPoint2D<double> convert(const ZCPoint2D<short>& point) const;
        // Value to screen: rounded half away from zero, at most 50 pixels
        // beyond the area, truncated to 16 bits.
        ZCPoint2D<short> convert(const ZCPoint2D<double>& value) const;
        // Screen rectangle to an ordered value rectangle.
        ZURect<double> convert(const ZURect<short>& rect) const;

        double zoomX = 0.0;
        double zoomY = 0.0;
        double scrollX = 0.0;
        double scrollY = 0.0;
        double top = 0.0;
        double left = 0.0;
        double bottom = 0.0;
        double right = 0.0;
    };

    explicit ZCZoomVerticesGraph(CStandardGUI_X* gui);
    ZCZoomVerticesGraph(const ZCZoomVerticesGraph& other);
    ZCZoomVerticesGraph& operator=(const ZCZoomVerticesGraph&) = delete;
    // The markers belong to the GUI.
    ~ZCZoomVerticesGraph() override;

    ZCBaseControl* Clone() const override;
    void FinishCreateSelf() override;
    void ReadFromXMLWithAlgSelf(const XML::CXMLElement* element, cALGORITHM* algorithm) override;
    XML::CXMLElement* WriteToXMLWithAlgSelf(XML::CXMLElement* element, cALGORITHM* algorithm) override;
    void SetDisabled() override;
    void ClearDisabled() override;
    void UpdatePointerSelf(int index) override;
    bool IsPointInsideSelf(const ZCPoint2D<short>& point, Event* event) override;
    ZTBufferChain* MouseDownSelf(Event& event, Limits* limits, bool& hideMouse) override;
    ZTBufferChain* MouseDragSelf(Event& event, double dx, double dy, Limits* limits) override;
    ZTBufferChain* MouseUpSelf(Event& event) override;
    int GetDrawInstructionsDependents(tlGS::ZCGraphicStreamBinaryWriter& writer) override;
    virtual void CreateDynamicMarker();

    int GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer) override;

    void UpdateMarkersRelease(CMarker_X* marker, bool moved) override;
    // A marker's own calls change nothing here.
    void SetParamToUpdateFlag() override {}
    void UpdateMarkersFocus(CMarker_X* marker, bool focus) override;
    using ZCGraph::UpdateMarkersPosition;
    void UpdateMarkersPosition(CMarker_X* marker, ZCPoint2D<short> point) override;
    void UpdateMarkersKey(CMarker_X* marker, PluginViewManager::ZEKeyCode key, bool& handled) override;
    void UpdateMarkersIndex() override;
    void SetMasterMarker(int index) override;
    int GetMasterMarker() override;

    // The extension of the vertices registration's parameter, told to mark
    // that registration; null without one.
    ZCParamExtensionDynamicMarkers* GetDynamicMarkersData();
    void UpdateDisplayCoordinateSystem(double zoomX, double zoomY, double scrollX, double scrollY);
    void UpdateDisplayArea(const ZURect<double>& area);
    void CreateMarkerFromTemplate(ZCGUIControl& templ);
    void DisposeDynamicMarker(int index);
    void ClearAllMarkers();
    void CreateOrDisposePendingMarkers();
    void ActivatePendingMarker();
    void UpdateMarkersList();
    ZTBufferChain* DoSingleClick(Event& event);
    ZTBufferChain* AddOrRemoveVertices(Event& event);
    void AddMarkerAtPosition(const ZCPoint2D<short>& point);
    // The undo step and the vertices parameter requested again.
    ZTBufferChain* CallAlgToUpdateVertexList();
    // Only selected vertices are removed; a kept one still counts.
    ZTBufferChain* DisposeSelectedMarkers();
    ZURect<short> GetZoomRectForAlg(Event& event) const;
    ZURect<short> CalculateZoomForAlg() const;
    ZTBufferChain* CallAlgTodoZoom(const ZURect<short>& rect);
    int GetDrawInstructionsSingleMarker(tlGS::ZCGraphicStreamBinaryWriter& writer, ZCGUIControl& control);

    const DisplayCoordinateSystem& GetSystem() const { return m_System; }
    const ZURect<short>& GetZoomRect() const { return m_ZoomRect; }
    ZCPoint2D<short> GetDragStart() const { return m_DragStart; }
    bool IsZooming() const { return m_Zooming; }
    bool IsZoomXEnabled() const { return m_ZoomXEnabled; }
    bool IsZoomYEnabled() const { return m_ZoomYEnabled; }
    bool HasVertices() const { return m_HasVertices; }
    int GetPendingMarker() const { return m_PendingMarker; }
    // The registrations by kind, null for none.
    const ZCParamRegistrationData* GetVerticesReg() const { return Reg(m_VerticesReg); }
    const ZCParamRegistrationData* GetZoomXReg() const { return Reg(m_ZoomXReg); }
    const ZCParamRegistrationData* GetZoomYReg() const { return Reg(m_ZoomYReg); }
    const ZCParamRegistrationData* GetScrollXReg() const { return Reg(m_ScrollXReg); }
    const ZCParamRegistrationData* GetScrollYReg() const { return Reg(m_ScrollYReg); }
    const ZCParamRegistrationData* GetVerticalReg() const { return Reg(m_VerticalReg); }
    const ZCParamRegistrationData* GetHorizontalReg() const { return Reg(m_HorizontalReg); }

protected:
    ZCPoint2D<short> m_DragStart{0, 0};
    ZURect<short> m_ZoomRect;
    bool m_Zooming = false;
    bool m_ZoomXEnabled = false;
    bool m_ZoomYEnabled = false;
    bool m_HasVertices = false;
    int m_PendingMarker = -1;
    // Registrations by their place in the list (it may grow), -1 for none.
    int m_VerticesReg = -1;
    int m_ZoomXReg = -1;
    int m_ZoomYReg = -1;
    int m_ScrollXReg = -1;
    int m_ScrollYReg = -1;
    int m_VerticalReg = -1;
    int m_HorizontalReg = -1;
    DisplayCoordinateSystem m_System;

private:
    const ZCParamRegistrationData* Reg(int index) const;
    ZCParamRegistrationData* Reg(int index);
    double RealWorldOf(int reg, double none) const;
    // The value a vertex can hold on that registration's parameter.
    double PassThroughParam(int reg, double value) const;
    void PlaceMarker(CMarker_X& marker, unsigned index);
    void ExecuteNow(ZTBufferChain* chain);
};

TOLVA_END_NAMESPACE
