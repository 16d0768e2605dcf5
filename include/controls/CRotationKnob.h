#pragma once
// The rotary control: one frame of an image sequence and/or a filled ring
// drawn from vertices shows its parameter. A click on its scale jumps the
// parameter to the clicked angle, optionally snapped to scale marks. The
// meter form only steps its parameters on a click.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCPoint2D.h"
#include "foundation/ZCRGBAColor.h"
#include "foundation/ZURect.h"
#include "graphicstream/ZCGSArrays.h"
#include "gui/ZCGUIControl.h"
#include "views/ZCBaseImage.h"
#include "views/ZCBaseImageVector.h"

#include <cstdint>
#include <memory>
#include <vector>

TOLVA_BEGIN_NAMESPACE

class CStandardGUI_X;

class TOLVA_API CRotationKnob : public ZCGUIControl {
public:
    // Bits of the knob's own flags.
    enum EKnobFlags : uint32_t {
        eKnobDiscreteStep = 0x01,
        eKnobClipable = 0x02,
        eKnobSequence = 0x04,
        eKnobAlphaImages = 0x08,
        eKnobMouseUpCenters = 0x10,
        eKnobCenterGiven = 0x20,
        eKnobCenterAbsolute = 0x40,
        eKnobFilledRing = 0x80,
    };
    enum EScaleType : int { eScaleNone = 0, eScaleRealWorldSteps, eScaleStatesSteps, eScalePredefined, eScaleAngles };
    // Longer sequences in a description are ignored.
    static constexpr unsigned kMaxSequenceSteps = 4096;

    // The ring of filled degrees drawn from 16-bit vertices in a ring space of
    // 16384 units, with an optional rotating and gloss image.
    class TOLVA_API FilledRingData {
    public:
        static constexpr int kDegrees = 361;

        explicit FilledRingData(ZTResContainerType*& container);
        FilledRingData(const FilledRingData& other);
        FilledRingData& operator=(const FilledRingData&) = delete;
        virtual ~FilledRingData();

        // The fill's end from the driving registration's state.
        virtual void UpdateValue(const std::vector<ZCParamRegistrationData>& registrations);
        // True when the ring is on.
        virtual bool ReadFromXML(const XML::CXMLElement* element);
        virtual XML::CXMLElement* WriteToXML(XML::CXMLElement* element, bool on) const;
        virtual void SetGeometry(const ZURect<short>& rect, const std::vector<ZCParamRegistrationData>& registrations);
        virtual int GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer, const ZURect<short>& drawableRect);

        float GetThickness() const { return m_Thickness; }
        uint16_t GetStartDegree() const { return m_StartDegree; }
        uint16_t GetEndDegree() const { return m_EndDegree; }
        uint16_t GetCurrentDegree() const { return m_CurrentDegree; }
        float GetScaleX() const { return m_ScaleX; }
        float GetScaleY() const { return m_ScaleY; }
        const ZCRGBAColor& GetColor() const { return m_Color; }
        short GetGlossImageID() const { return m_GlossImage.GetResID(); }
        short GetRotatingImageID() const { return m_RotatingImage.GetResID(); }
        const ZURect<short>& GetRotationRect() const { return m_RotationRect; }
        const ZURect<short>& GetInnerRect() const { return m_InnerRect; }
        ZCPoint2D<short> GetRotatingOffset() const { return m_RotatingOffset; }
        ZCPoint2D<short> GetInnerPoint(unsigned degree) const
        {
            return m_InnerPoints[degree < kDegrees ? degree : 360];
        }
        ZCPoint2D<short> GetOuterPoint(unsigned degree) const
        {
            return m_OuterPoints[degree < kDegrees ? degree : 360];
        }
        int GetRegistrationIndex() const { return m_Registration; }

    protected:
        float m_Thickness = 0.0f;
        uint16_t m_StartDegree = 0;
        uint16_t m_EndDegree = 0;
        int16_t m_Span = 0;
        int16_t m_CurrentDegree = 0;
        float m_ScaleX = 0.0f;
        float m_ScaleY = 0.0f;
        int32_t m_Offset = 16384;
        tlGS::ZCGSArrays m_Fill;
        tlGS::ZCGSArrays m_Inner;
        tlGS::ZCGSArrays m_Outer;
        ZCBaseImage m_GlossImage;
        ZCBaseImage m_RotatingImage;
        ZURect<short> m_RotationRect;
        ZURect<short> m_InnerRect;
        ZCPoint2D<short> m_RotatingOffset;
        // Per degree the inner and the outer point, in the fill's order.
        ZCPoint2D<short> m_Points[2 * kDegrees] = {};
        ZCPoint2D<short> m_InnerPoints[kDegrees] = {};
        ZCPoint2D<short> m_OuterPoints[kDegrees] = {};
        ZCRGBAColor m_Color{0, 0, 0, 255};
        // Index of the first "Graph" registration of the knob, -1 for none.
        int m_Registration = -1;
        bool m_HasArea = false;
    };

    explicit CRotationKnob(CStandardGUI_X* gui);
    CRotationKnob(const CRotationKnob& other);
    CRotationKnob& operator=(const CRotationKnob&) = delete;
    ~CRotationKnob() override;

    ZCBaseControl* Clone() const override;
    void FinishCreateSelf() override;
    void ReadFromXMLWithAlgSelf(const XML::CXMLElement* element, cALGORITHM* algorithm) override;
    void UpdateFromXMLWithAlgSelf(const XML::CXMLElement* element, cALGORITHM* algorithm) override;
    XML::CXMLElement* WriteToXMLWithAlgSelf(XML::CXMLElement* element, cALGORITHM* algorithm) override;
    // Also "DrawSelectionAboveControl" switched off, which a new knob has on.
    XML::CXMLElement* WriteToXMLWithAlg(XML::CXMLElement* element, cALGORITHM* algorithm) override;
    void Move(int x, int y) override;
    void UpdatePointerSelf(int index) override;
    ZTBufferChain* MouseDownSelf(Event& event, Limits* limits, bool& handled) override;
    ZTBufferChain* MouseUpSelf(Event& event) override;
    int GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer) override;

    uint32_t GetKnobFlags() const { return m_KnobFlags; }
    unsigned GetSequenceSteps() const { return m_SequenceSteps; }
    unsigned GetSubSequenceSteps() const { return m_SubSequenceSteps; }
    unsigned GetCurrentImage() const { return m_CurrentImage; }
    int GetSubSequence() const { return m_SubSequence; }
    int GetImageAtMouseDown() const { return m_ImageAtMouseDown; }
    double GetMinAngle() const { return m_MinAngle; }
    double GetMaxAngle() const { return m_MaxAngle; }
    bool IsCCW() const { return m_CCW; }
    ZCPoint2D<short> GetKnobCenter() const { return m_KnobCenter; }
    int GetScaleType() const { return m_ScaleType; }
    double GetScaleStep() const { return m_ScaleStep; }
    const std::vector<double>& GetScaleValues() const { return m_ScaleValues; }
    const std::vector<double>& GetScaleAngles() const { return m_ScaleAngles; }
    const std::vector<ZCPoint2D<short>>& GetMouseUpCenters() const { return m_MouseUpCenters; }
    ZCBaseImageVector& GetSequenceImages() { return m_Images; }
    ZCBaseImageVector& GetAlphaImages() { return m_AlphaImages; }
    const FilledRingData* GetFilledRing() const { return m_FilledRing.get(); }

protected:
    void UpdateCenterPoint();
    // The mark nearest to the real-world value.
    double FindClosestScaleMarksValue(double value) const;
    // The real-world value of the angle mark nearest to the angle (radians).
    double AngleToRealWorldScaleMarksValue(double angle) const;
    // The state of the registration after a jump to the clicked angle.
    double StateAtAngle(const ZCParamRegistrationData& r, double angle) const;

    unsigned m_SequenceSteps = 0;
    unsigned m_CurrentImage = 0;
    ZCBaseImageVector m_Images;
    ZCBaseImageVector m_AlphaImages;
    double m_MinAngle = 0.0;
    double m_MaxAngle;
    bool m_CCW = false;
    ZCPoint2D<short> m_KnobCenter;
    std::vector<double> m_ScaleValues;
    std::vector<double> m_ScaleAngles;
    int m_ScaleType = eScaleNone;
    double m_ScaleStep = 1.0;
    unsigned m_SubSequenceSteps = 0;
    int m_SubSequence = 0;
    std::vector<ZCPoint2D<short>> m_MouseUpCenters;
    int m_ImageAtMouseDown = 0;
    uint32_t m_KnobFlags = 0;
    std::unique_ptr<FilledRingData> m_FilledRing;
};

class TOLVA_API CRotationKnobMeter : public CRotationKnob {
public:
    explicit CRotationKnobMeter(CStandardGUI_X* gui);
    CRotationKnobMeter(const CRotationKnobMeter& other);
    ~CRotationKnobMeter() override;

    ZCBaseControl* Clone() const override;
    // Steps every registration that asks for no reset by one; no jump, no limits.
    ZTBufferChain* MouseDownSelf(Event& event, Limits* limits, bool& handled) override;
};

TOLVA_END_NAMESPACE
