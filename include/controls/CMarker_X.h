/*
 * Holds a marker's on/off state, centre, rectangles and images as view state, next to a plain
 * pointer to the home that answers its stacking questions. Pointer and key handlers return buffer
 * chains, while the inline setters change only this object and send nothing. Moving goes through
 * SetPosition, because the centre and the rectangles are stored separately and have to stay in
 * step. The home link and the index are also set separately, so code that places a marker in a
 * home has to keep both consistent.
 */
#pragma once
// A small image standing for a point of a graph or for one or two
// parameters: it follows its horizontal, vertical or graph-point
// registrations, is dragged through its home and switched by an on/off
// registration between its "Off" and "On" images.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCPoint2D.h"
#include "foundation/ZURect.h"
#include "gui/ZCGUIControl.h"
#include "gui/ZIStackedMarker.h"
#include "views/ZCBaseImageVector.h"

#include <cstdint>

TOLVA_BEGIN_NAMESPACE

class CStandardGUI_X;
class ZCMarkerHome;

enum ZEOnOff : int32_t { eMarkerOff = 0, eMarkerOn = 1 };

class TOLVA_API CMarker_X : public ZCGUIControl, public ZIStackedMarker {
public:
    explicit CMarker_X(CStandardGUI_X* gui);
    CMarker_X(const CMarker_X& other);
    // Copies are made by construction only, so a marker that already exists can't have its home
    // link and index overwritten by another's.
    CMarker_X& operator=(const CMarker_X&) = delete;
    // Leaves its home's lists.
    ~CMarker_X() override;

    ZCBaseControl* Clone() const override;
    // The click filter's questions, answered by the home.
    bool HasMarkerHome() const override { return m_Home != nullptr; }
    int GetZPositionInHome() const override;
    bool IsHomeZOrderFixed() const override;
    void RaiseInHome(int position) override;
    void FinishCreateSelf() override;
    void ReadFromXMLWithAlgSelf(const XML::CXMLElement* element, cALGORITHM* algorithm) override;
    void UpdateFromXMLWithAlgSelf(const XML::CXMLElement* element, cALGORITHM* algorithm) override;
    XML::CXMLElement* WriteToXMLWithAlgSelf(XML::CXMLElement* element, cALGORITHM* algorithm) override;
    ZURect<short> GetMovementRect() const override;
    ZURect<short> GetMouseDragRect() const override;
    void UpdatePointerSelf(int index) override;
    ZURect<short> GetRectSelf(const ZURect<short>* rect) const override;
    ZTBufferChain* TouchUp(Event& event) override;
    int GetDrawInstructionsSelectionBitmap(tlGS::ZCGraphicStreamBinaryWriter& writer) override;
    // States per pixel; a side of 0 gives 0 on that axis.
    ZCPoint2D<double> GetTouchDelta(const ZCPoint2D<short>& p, const ZCPoint2D<short>& q) const override;
    ZURect<short> GetSelectionBitmapRect() const override;
    bool IsPointInsideSelf(const ZCPoint2D<short>& point, Event* event) override;
    bool DoYouIntersectSelf(const ZURect<short>& rect, Event* event) override;
    ZTBufferChain* MouseDownSelf(Event& event, Limits* limits, bool& hideMouse) override;
    ZTBufferChain* MouseDragSelf(Event& event, double dx, double dy, Limits* limits) override;
    ZTBufferChain* MouseUpSelf(Event& event) override;
    ZTBufferChain* KeySelf(Event& event, bool& handled) override;
    virtual void UpdateControlRect();
    virtual void CalcMarkerSize();

    int GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer) override;

    // Changes the shown state only and returns no chain, unlike ToggleOnOffParam. Any value other
    // than eMarkerOn counts as off, so a cast 2 gives false here, although mode 2 means flip
    // there.
    void SetOnOff(ZEOnOff value) { m_On = value == eMarkerOn; }
    // The centre moves there and the rectangles follow.
    void SetPosition(ZCPoint2D<short> point);
    // Mode 2 flips, 1 switches on, any other switches off.
    ZTBufferChain* ToggleOnOffParam(Event& event, int mode);

    ZCMarkerHome* GetHome() const { return m_Home; }
    // Stores the pointer and nothing more: neither the old nor the new home is told, and the index
    // stays as it was.
    void SetHome(ZCMarkerHome* home) { m_Home = home; }
    int GetIndex() const { return m_Index; }
    void SetIndex(int index) { m_Index = index; }
    bool IsOn() const { return m_On; }
    // Returned by value, so a caller can keep the old centre across a move. The rectangle getters
    // below return references, which show later changes and must not outlive the marker.
    ZCPoint2D<short> GetCenter() const { return m_Center; }
    const ZURect<short>& GetMarkerRect() const { return m_MarkerRect; }
    const ZURect<short>& GetValueArea() const { return m_ValueArea; }
    const ZURect<short>& GetClippingRect() const { return m_ClippingRect; }
    const ZURect<short>& GetMovementBorder() const { return m_MovementBorder; }
    ZCPoint2D<short> GetMarkerSize() const { return m_MarkerSize; }
    ZCPoint2D<short> GetTextValueOffset() const { return m_TextValueOffset; }
    void SetTextShift(ZCPoint2D<short> shift) { m_TextShift = shift; }
    bool GetNoHideMouse() const { return m_NoHideMouse; }
    // Gives write access to the marker's own images, so changes made through it affect this marker
    // directly.
    ZCBaseImageVector& GetOnOffImages() { return m_Images; }

protected:
    void SetSelectionSelf() override;

    ZCPoint2D<short> m_TextShift{0, 0};
    bool m_NoHideMouse = false;
    ZCBaseImageVector m_Images;
    ZURect<short> m_MarkerRect;
    ZURect<short> m_MovementBorder;
    ZURect<short> m_ValueArea;
    ZCPoint2D<short> m_MarkerSize{0, 0};
    ZCPoint2D<short> m_Center{0, 0};
    ZCPoint2D<short> m_GrabOffset{0, 0};
    // Pixels per state is the inverse of what GetTouchDelta reports: 0.5 here corresponds to 2
    // states per pixel. Both axes start at 0, so check before dividing by them.
    double m_PixelsPerStateX = 0.0;
    double m_PixelsPerStateY = 0.0;
    bool m_On = false;
    ZURect<short> m_ClippingRect;
    int m_Index = 0;
    ZCPoint2D<short> m_MouseDownPos{0, 0};
    // Not owned, and null while the marker stands alone, so test it or call HasMarkerHome before
    // use.
    ZCMarkerHome* m_Home = nullptr;
    ZCPoint2D<short> m_TextValueOffset{0, 0};
};

TOLVA_END_NAMESPACE
