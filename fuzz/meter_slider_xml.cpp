// The first byte picks a "VU", "PolygonVU" or "Slider" control, the next 16
// bytes are two raw doubles (any bits: NaN and infinities too), the rest is
// an arbitrary controller document. The control is read, finished, placed
// from those states, given input, drawn, written, and the written form is
// parsed and read into a second control of the class. No crash, no
// non-finite number in any stream, no parameter left listing a control.
#include "algorithm/cALGORITHM.h"
#include "controls/CSlider_X.h"
#include "controls/CVuMeter_X.h"
#include "controls/ZCPolygonMeter.h"
#include "foundation/ZCStMemObj.h"
#include "fuzz/FuzzAlgorithm.h"
#include "fuzz/FuzzGUI.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "gui/CStandardGUI_X.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;

namespace {

// Covers a linear, a three-position and a logarithmic scale, so raw states are converted in
// different ways.
class Algorithm : public tolva_fuzz::QuietAlgorithm {
public:
    Algorithm(const tl::TolvaComponentInfo& info, tl::ZTResContainerType*& container) : QuietAlgorithm(info, container)
    {
        const char* names[] = {"A", "B", "Three", "Log"};
        m_Params.resize(sizeof names / sizeof names[0]);
        for (std::size_t i = 0; i < m_Params.size(); ++i) {
            m_Params[i].m_Name = names[i];
            m_Params[i].SetScaleLin(-60, 0, 0.1);
        }
        // Replaces the linear scale set by the loop for the last two parameters.
        m_Params[2].SetScaleToggle(3);
        m_Params[3].SetScaleLog(20, 20000, 1);
    }
    using cALGORITHM::m_Params;
};

// The base GUI's own algorithm is set too.
class GUI : public tolva_fuzz::FuzzGUI {
public:
    GUI(tl::ZTResContainerType*& container, tl::cALGORITHM* alg, std::optional<uint32_t> flags)
        : FuzzGUI(container, alg, flags)
    {
        m_Alg = alg;
    }
};

using Fixture = tolva_fuzz::FuzzFixture<Algorithm, GUI>;

using tolva_fuzz::Check;

// Copies the bytes, because a float within the stream need not be aligned for a direct read.
float FloatAt(const unsigned char* p)
{
    float f;
    std::memcpy(&f, p, sizeof f);
    return f;
}

// Every float of the stream's vertices commands and float data is finite.
void CheckStream(tl::tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    // Walks the stream record by record. Each starts with a four-byte tag and a four-byte length
    // that counts these eight bytes too, so a record of length 48 at offset 0 is followed by one
    // at 48.
    tl::Utils::ZCStMemObj& bytes = writer.GetStreamMemObj();
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.GetPtr());
    const std::size_t size = bytes.GetPtrSize();
    std::size_t pos = 0;
    while (pos + 8 <= size) {
        int32_t length;
        std::memcpy(&length, data + pos + 4, 4);
        // The lower bound comes first: it rules out negative lengths before the cast to an
        // unsigned type and makes each round move forward.
        Check(length >= 8 && pos + std::size_t(length) <= size);
        const unsigned char* r = data + pos;
        // Each tag is matched in both byte orders.
        if (std::memcmp(r, "dVIN", 4) == 0 || std::memcmp(r, "cVIN", 4) == 0 || std::memcmp(r, "NIVd", 4) == 0 ||
            std::memcmp(r, "NIVc", 4) == 0) {
            // The last float read starts at 44 and ends at 48, hence the minimum length.
            Check(length >= 48 && std::isfinite(FloatAt(r + 12)));
            for (int i = 0; i < 3; ++i)
                Check(std::isfinite(FloatAt(r + 36 + 4 * i)));
        } else if (std::memcmp(r, "\x0d>>>", 4) == 0 && length >= 28) {
            uint32_t count;
            std::memcpy(&count, r + 16, 4);
            // The floats start at 28, and the loop is bound by the record's length as well as its
            // count. A record of 36 bytes has room for two, so a count of 5 still reads only two.
            if (std::memcmp(r + 8, "tolf", 4) == 0 || std::memcmp(r + 8, "flot", 4) == 0)
                for (uint32_t i = 0; i < count && 28 + 4 * std::size_t(i) + 4 <= std::size_t(length); ++i)
                    Check(std::isfinite(FloatAt(r + 28 + 4 * i)));
        }
        pos += std::size_t(length);
    }
}

std::unique_ptr<tl::ZCGUIControl> Make(unsigned kind, tl::CStandardGUI_X* gui)
{
    switch (kind % 3) {
    case 0:
        return std::make_unique<tl::CVuMeter_X>(gui);
    case 1:
        return std::make_unique<tl::ZCPolygonMeter>(gui);
    default:
        return std::make_unique<tl::CSlider_X>(gui);
    }
}

// Both numbers may be NaN, infinite or huge. They go in as states and as mouse distances, and must
// not come out again in parameter states or drawing.
void Exercise(Fixture& f, tl::ZCGUIControl& control, double a, double b)
{
    for (std::size_t i = 0; i < f.alg.m_Params.size(); ++i) {
        // Parameters 0 and 2 get a, 1 and 3 get b.
        f.alg.m_Params[i].SetStateAndUpdate(i % 2 ? b : a, tl::eSetupA);
        f.alg.m_Params[i].UpdateControllers();
    }
    // Includes -1 and indexes that may lie beyond the control's own parameter rows.
    for (int i = -1; i < 3; ++i)
        control.UpdatePointer(i);
    // Only the slider has these calls, so the two meters skip the block.
    if (auto* slider = dynamic_cast<tl::CSlider_X*>(&control)) {
        slider->UpdateSliderGUI(0, a);
        // Index 7 is above the number of parameters in this algorithm.
        slider->UpdateSliderGUI(7, b);
        slider->GetTouchDelta({1, 2}, {3, 4});
        // Start and end are fixed points, and only an infinite result fails.
        Check(!std::isinf(slider->ThumbPositionToState({0, 0}, {10, 10})));
    }
    tl::PluginViewManager::ZCEventData event;
    tl::ZURect<double> limits;
    bool handled = false;
    // Converting a double that does not fit to short is undefined, so the value is first brought
    // between -300 and 300: 1000 becomes 100. NaN and infinities become 0.
    event.SetMouseLocation({static_cast<short>(std::isfinite(a) ? std::fmod(a, 300.0) : 0), 5});
    // Each mouse call may hand back a chain of buffers, which is given back to the algorithm
    // before the next call.
    tl::ZTBufferChain* chain = control.MouseDown(event, &limits, handled);
    f.alg.FreeBuffers(chain);
    chain = control.MouseDrag(event, a, b, &limits);
    f.alg.FreeBuffers(chain);
    chain = control.MouseDraw(event, a, b, &limits);
    f.alg.FreeBuffers(chain);
    bool alt[4] = {false, false, false, true};
    event.SetAllKeyModifiers(alt);
    // Draws again with a modifier set and the two distances exchanged.
    chain = control.MouseDraw(event, b, a, &limits);
    f.alg.FreeBuffers(chain);
    chain = control.MouseUp(event);
    f.alg.FreeBuffers(chain);
    control.IsPointInside({5, 5}, &event);
    control.DoYouIntersect(tl::ZURect<short>(0, 0, 50, 50), &event);
    control.Move(3, 4);
    for (const auto& p : f.alg.m_Params)
        Check(std::isfinite(p.GetState(tl::eSetupA)));

    tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
    writer.ActivateRemarks(true);
    control.GetDrawInstructions(writer);
    control.GetDrawInstructionsControlBackground(writer);
    // Both drawing calls wrote to the same writer, so one pass checks the control and its
    // background.
    CheckStream(writer);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Fixture* fixture = new Fixture(tl::eGUIFlagNoAlwaysDraw);
    // One class byte and two doubles of eight bytes need 17 bytes. Exactly 17 leaves an empty
    // document text for the builder to judge.
    if (size < 17)
        return 0;
    double a, b;
    // Copying keeps the exact bits and needs no alignment, which an offset of 1 would not give.
    std::memcpy(&a, data + 1, 8);
    std::memcpy(&b, data + 9, 8);
    tl::XML::CXMLElement doc;
    if (tl::XML::CXMLTreeBuilder(doc).BuildFromSingleBuffer(reinterpret_cast<const char*>(data + 17), size - 17) != 0)
        return 0;
    // The first child is the controller if the tree has one, otherwise the root element itself is
    // read.
    const tl::XML::CXMLElement* top = doc.empty() ? &doc : *doc.begin();
    {
        std::unique_ptr<tl::ZCGUIControl> control = Make(data[0], &fixture->gui);
        control->ReadFromXMLWithAlg(top, &fixture->alg, true);
        control->FinishCreate();
        Exercise(*fixture, *control, a, b);

        tl::XML::CXMLElement written("cCONTROLLER", "");
        control->WriteToXMLWithAlg(&written, &fixture->alg);
        std::string text;
        tl::XML::CXMLTreeBuilder(written).WriteToString(text);
        tl::XML::CXMLElement parsed;
        Check(tl::XML::CXMLTreeBuilder(parsed).BuildFromSingleBuffer(text.data(), text.size()) == 0);
        std::unique_ptr<tl::ZCGUIControl> again = Make(data[0], &fixture->gui);
        again->ReadFromXMLWithAlg(parsed.empty() ? &parsed : *parsed.begin(), &fixture->alg, true);
        again->FinishCreate();
        // The numbers are exchanged, so the parameters that got a before now get b, and the second
        // control starts from states that the first one left.
        Exercise(*fixture, *again, b, a);
        std::unique_ptr<tl::ZCBaseControl> copy(again->Clone());
    }
    // All controls are gone here. An entry still listed would be a dangling pointer for the next
    // input, which uses the same fixture.
    for (uint32_t i = 0; i < fixture->alg.GetNumParams(); ++i)
        Check(fixture->alg.GetParam(i).GetControllers().empty());
    return 0;
}
