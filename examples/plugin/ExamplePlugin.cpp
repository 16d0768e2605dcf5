// The example plug-in: a gain, one bell band, a bypass and an output meter
// that shows a reference input through the gain. Its parameters, GUI and
// factory presets are resources of its bundle (see examples/CMakeLists.txt);
// the host creates the algorithm through the one exported function.
#include "algorithm/CreateAlgorithmEntry.h"
#include "algorithm/cALGORITHM.h"
#include "dsp/Biquad.h"
#include "dsp/FilterDesign.h"
#include "foundation/ZCPoint2D.h"
#include "graph/ZCGraphDataBase.h"
#include "params/GainConversions.h"

#include <cstring>
#include <new>

namespace tl = TOLVA_NAMESPACE;

namespace {

// Coefficient words: the gain, the bell's b0 b1 b2 a1 a2, its shift.
constexpr int32_t kCoefWords = 7;
// Headroom of the fractional words: the gain over 16, the bell over 4.
constexpr double kGainScale = 1.0 / 16;
constexpr double kBellScale = 1.0 / 4;
constexpr double kBellQ = 1.0;
// The output meter shows a reference input at this level through the gain.
constexpr double kReferenceInputDB = -18.0;
// The curve: y 500 is 0 dB, the parameter's full range fills the height.
constexpr unsigned kCurvePoints = 101;
constexpr double kCurveOffset = 500.0;
constexpr double kCurveDBScale = 10 * 450.0 / 24.0; // the curve's y is scale x dB / 10

class ExampleAlgorithm : public tl::cALGORITHM {
public:
    ExampleAlgorithm(const tl::TolvaComponentInfo& info, tl::ZTResContainerType*& container)
        : cALGORITHM(info, container)
    {
        // The factory presets are the bundle's "Presets" resource.
        SetPresetFileInResource(true);
    }

    tl::ZTBufferChain* UpdateParamSelf(uint32_t index) override
    {
        if (index != Id("Gain") && index != Id("Frequency") && index != Id("Bypass"))
            return nullptr;
        m_CurveDirty = true;
        return Coefficients();
    }
    tl::ZTBufferChain* UpdateAlgSelf() override
    {
        m_CurveDirty = true;
        return Coefficients();
    }
    // Cleared filter states.
    tl::ZTBufferChain* InitAlgSelf() override
    {
        tl::ZTBufferChain* buffer = NewBuffer(tl::ZPAPI_PROCESS_MEMORY::eStatesMemory, getToWRITE(), 0, 0, 2, 0);
        if (buffer != nullptr && GetIntConverter() != nullptr)
            for (int32_t i = 0; i < 2; ++i)
                GetIntConverter()(0, static_cast<uint8_t*>(buffer->data) + i * GetDSPWordSize());
        return buffer;
    }
    int32_t UpdateDisplaySelf(uint32_t) override { return 0; }
    // The output level as a gain, for each meter read.
    void ReadMeterSelf(uint32_t index, tl::ZCParamExtensionMeter*, double& value) override
    {
        if (index == Id("Output"))
            value = tl::dbToGain(kReferenceInputDB + (Bypassed() ? 0.0 : GetParamRealWorld(Id("Gain"))));
    }
    bool GetInitialStatesSelf(uint8_t*) override { return false; }

    // CreateGUI does not keep the GUI: the plug-in stores it here, so that
    // host automation, preset loads, text commands and meters reach it.
    int32_t InitDefaultGUISelf(tl::CStandardGUI_X* gui) override
    {
        m_GUI = gui;
        return tl::eNoErr;
    }
    int32_t DestroyDefaultGUISelf(tl::CStandardGUI_X* gui) override
    {
        if (m_GUI == gui)
            m_GUI = nullptr;
        return tl::eNoErr;
    }

    // The bell's response into the curve item of the frequency parameter.
    int32_t DoIdle(int16_t level) override
    {
        const int32_t result = cALGORITHM::DoIdle(level);
        if (m_CurveDirty && FillCurve())
            m_CurveDirty = false;
        return result;
    }

private:
    uint32_t Id(const char* name) const { return GetParamIDFromName(name); }
    bool Bypassed() const { return GetParamRealWorld(Id("Bypass")) >= 0.5; }

    void Bell(BIQUAD& bell) const
    {
        std::memset(&bell, 0, sizeof bell);
        ComputeMitraBiquad(0, GetParamRealWorld(Id("Frequency")), kBellQ, GetParamRealWorld(Id("Gain")), &bell,
                           GetSampleRate());
    }

    tl::ZTBufferChain* Coefficients()
    {
        tl::ZTBufferChain* buffer =
            NewBuffer(tl::ZPAPI_PROCESS_MEMORY::eCoefsMemory, getToWRITE(), 1, 0, kCoefWords, 0);
        const tl::ZTConvertFracToWord frac = GetFracConverter();
        const tl::ZTConvertIntToWord integer = GetIntConverter();
        if (buffer == nullptr || frac == nullptr || integer == nullptr)
            return buffer;
        BIQUAD bell;
        Bell(bell);
        const bool bypassed = Bypassed();
        if (bypassed) {
            bell.b0 = 1;
            bell.b1 = bell.b2 = bell.a1 = bell.a2 = 0;
        }
        Normalise_EqSec(&bell);
        const double gain = bypassed ? 1.0 : tl::dbToGain(GetParamRealWorld(Id("Gain")));
        const double words[] = {gain * kGainScale,    bell.b0 * kBellScale, bell.b1 * kBellScale,
                                bell.b2 * kBellScale, bell.a1 * kBellScale, bell.a2 * kBellScale};
        uint8_t* at = static_cast<uint8_t*>(buffer->data);
        for (double w : words) {
            frac(w, at);
            at += GetDSPWordSize();
        }
        integer(bell.shift, at);
        return buffer;
    }

    bool FillCurve()
    {
        const uint32_t frequency = Id("Frequency");
        tl::ZCGraphDataBase* item = GetParamGraphData(frequency);
        if (item == nullptr || item->GetGraphSize() != kCurvePoints || frequency >= GetNumParams())
            return false;
        auto* points = static_cast<tl::ZCPoint2D<float>*>(item->GetGraphData());
        ZUInit_ZPlain_Axes<float>(kCurvePoints, points, &GetParam(frequency), m_E1, m_E2, GetSampleRate(),
                                  kCurveOffset);
        BIQUAD bell;
        Bell(bell);
        std::memset(m_Cache, 0, sizeof m_Cache);
        bell.curveCache = m_Cache;
        bell.recomputeFlag = 0;
        bell.centre = static_cast<int32_t>(GetParamState(frequency) + 0.5);
        Compute_Eq_Curve<float>(kCurvePoints, 1, &bell, points, m_E1, m_E2, kCurveDBScale);
        GetParam(frequency).UpdateControllers();
        return true;
    }

    bool m_CurveDirty = true;
    TTolvaComplex<double> m_E1[kCurvePoints];
    TTolvaComplex<double> m_E2[kCurvePoints];
    int16_t m_Cache[kCurvePoints];
};

} // namespace

// The plug-in's algorithm for a component and its resource container; null
// when it cannot be made. The host deletes it after Dispose.
TOLVA_CREATE_ALGORITHM_ENTRY(TolvaExample)
{
    if (info == nullptr || container == nullptr)
        return nullptr;
    return new (std::nothrow) ExampleAlgorithm(*info, *container);
}
