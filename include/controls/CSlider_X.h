#pragma once
// The slider: a thumb picture moving inside its movement area in step with
// its parameter's state, dragged relative to where it was grabbed or drawn
// absolutely; an optional level fill, a shadow, a text window and icon that
// follow the thumb, and erasing of its own background.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCPoint2D.h"
#include "foundation/ZURect.h"
#include "gui/ZCGUIControl.h"
#include "views/ZCBaseImage.h"
#include "views/ZCBaseImageVector.h"

TOLVA_BEGIN_NAMESPACE

class TOLVA_API CSlider_X : public ZCGUIControl {
public:
    explicit CSlider_X(CStandardGUI_X* gui);
    CSlider_X(const CSlider_X& other);
    CSlider_X& operator=(const CSlider_X& other);
    ~CSlider_X() override;

    ZCBaseControl* Clone() const override;
    void FinishCreateSelf() override;
    void ReadFromXMLWithAlgSelf(const XML::CXMLElement* element, cALGORITHM* algorithm) override;
    // Clears both rectangles and reads again without the algorithm.
    void UpdateFromXMLWithAlgSelf(const XML::CXMLElement* element, cALGORITHM* algorithm) override;
    XML::CXMLElement* WriteToXMLWithAlgSelf(XML::CXMLElement* element, cALGORITHM* algorithm) override;
    void Move(int x, int y) override;
    ZURect<short> GetMovementRect() const override;
    // The movement area doubled: the pixel extent of a drag.
    ZURect<short> GetMouseDragRect() const override;
    ZCPoint2D<short> CalcRelativeClickPoint(const ZCPoint2D<short>& point) const override;
    void UpdatePointerSelf(int index) override;
    void ResetHoldPoint() override;
    int GetDrawInstructionsControlBackground(tlGS::ZCGraphicStreamBinaryWriter& writer) override;
    ZCPoint2D<double> GetTouchDelta(const ZCPoint2D<short>& a, const ZCPoint2D<short>& b) const override;
    ZURect<short> GetSelectionBitmapRect() const override;
    bool IsPointInsideSelf(const ZCPoint2D<short>& point, Event* event) override;
    bool DoYouIntersectSelf(const ZURect<short>& rect, Event* event) override;
    ZTBufferChain* MouseDownSelf(Event& event, Limits* limits, bool& handled) override;
    ZTBufferChain* MouseUpSelf(Event& event) override;
    ZTBufferChain* MouseDrawSelf(Event& event, double x, double y, Limits* limits) override;

    int GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer) override;

    // Slots after the control's.
    virtual void SetThumbRect(int pos);
    // The first registration's state clamped into 0..1000, also kept as its
    // cached value.
    virtual double GetSliderPosition();
    virtual void UpdateSliderGUI(unsigned int index, const double& state);

    void CalcThumbSize();
    // The absolute state under the pointer for a mouse draw; NaN when the
    // thumb leaves no travel along the axis.
    double ThumbPositionToState(const ZCPoint2D<short>& hold, const ZCPoint2D<short>& pointer) const;
    void ReadFromXMLSliderSlit(const XML::CXMLElement* element);
    void WriteToXMLSliderSlit(XML::CXMLElement* element);

    // Vertical when the lead registration is a vertical drag or a
    // horizontal mouse draw.
    bool IsVertical() const;

    double GetStatesPerPixelV() const { return m_StatesPerPixelV; }
    double GetStatesPerPixelH() const { return m_StatesPerPixelH; }
    int GetPosAtMin() const { return m_PosAtMin; }
    int GetPosAtMax() const { return m_PosAtMax; }
    int GetTravel() const { return m_Travel; }
    int GetThumbPos() const { return m_ThumbPos; }
    const ZCPoint2D<short>& GetThumbSize() const { return m_ThumbSize; }
    const ZCPoint2D<short>& GetThumbHalfLow() const { return m_ThumbHalfLow; }
    const ZCPoint2D<short>& GetThumbHalfHigh() const { return m_ThumbHalfHigh; }
    const ZCPoint2D<short>& GetHoldPoint() const { return m_HoldPoint; }
    const ZCPoint2D<short>& GetThumbCenter() const { return m_ThumbCenter; }
    const ZURect<short>& GetBackGroundPictRect() const { return m_BackGroundPictRect; }
    const ZURect<short>& GetThumbMovementArea() const { return m_ThumbMovementArea; }
    const ZURect<short>& GetTextWindowRelativeToThumb() const { return m_TextWindowRelativeToThumb; }
    ZCBaseImage& GetShadowImage() { return m_ShadowImage; }
    ZCBaseImageVector& GetFillBackGroundImages() { return m_FillBackGroundImages; }
    ZCBaseImageVector& GetFillForeGroundImages() { return m_FillForeGroundImages; }
    ZCBaseImageVector& GetFillSelectionImages() { return m_FillSelectionImages; }
    double GetFillLevel() const { return m_FillLevel; }
    bool GetResetFromRect() const { return m_ResetFromRect; }

private:
    void GetThumbRect(ZURect<short>& out) const;

protected:
    double m_StatesPerPixelV = 0.0;
    double m_StatesPerPixelH = 0.0;
    int m_PosAtMin = 0;
    int m_PosAtMax = 0;
    int m_Travel = 0;
    int m_ThumbPos = 0;
    ZCPoint2D<short> m_ThumbSize;
    ZCPoint2D<short> m_ThumbHalfLow;
    ZCPoint2D<short> m_ThumbHalfHigh;
    ZCPoint2D<short> m_HoldPoint;
    ZCPoint2D<short> m_ThumbCenter;
    ZURect<short> m_BackGroundPictRect;
    ZURect<short> m_ThumbMovementArea;
    ZURect<short> m_ThumbRect;
    ZURect<short> m_TextWindowRelativeToThumb;
    ZCBaseImage m_ShadowImage;
    ZCBaseImageVector m_FillBackGroundImages;
    ZCBaseImageVector m_FillForeGroundImages;
    ZCBaseImageVector m_FillSelectionImages;
    double m_FillLevel = 0.0;
    bool m_ResetFromRect = false;
};

TOLVA_END_NAMESPACE
