// Reads an arbitrary controller document into a rotation knob, knob meter,
// arc or arc marker (the first byte picks the class), finishes it, then plays
// the bytes after the document's NUL as states, clicks, drags and wheels at
// points, draws after each; the written form must parse again and read into
// a second control. No crash, no division trap, no leak.
#include "algorithm/cALGORITHM.h"
#include "controls/CArc_X.h"
#include "controls/CRotationKnob.h"
#include "fuzz/FuzzAlgorithm.h"
#include "fuzz/FuzzGUI.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "gui/CStandardGUI_X.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace tl = TOLVA_NAMESPACE;

namespace {

// Includes scales with three positions, one and none, beside a linear and a cyclic one. The small
// counts matter because code that divides by the count, or by the count minus one, would meet a
// zero there.
class Algorithm : public tolva_fuzz::QuietAlgorithm {
public:
    Algorithm(const tl::TolvaComponentInfo& info, tl::ZTResContainerType*& container) : QuietAlgorithm(info, container)
    {
        const char* names[] = {"Cont", "Three", "One", "None", "Cyclic"};
        m_Params.resize(sizeof names / sizeof names[0]);
        for (std::size_t i = 0; i < m_Params.size(); ++i) {
            m_Params[i].m_Name = names[i];
            m_Params[i].SetScaleLin(0, 100, 0.001);
        }
        // These calls replace the linear scale that the loop gave to parameters 1 to 3.
        m_Params[1].SetScaleToggle(3);
        m_Params[2].SetScaleToggle(1);
        m_Params[3].SetScaleToggle(0);
        m_Params[3].m_ParamType = tl::eParamTypeDiscrete;
        m_Params[4].SetFlags(1u << tl::eParamFlagCyclicContinious);
    }
};

using GUI = tolva_fuzz::FuzzGUI;
using Fixture = tolva_fuzz::FuzzFixture<Algorithm>;

using tolva_fuzz::Check;

// The caller owns the result. The entry calls this twice with the same byte, so the written form
// is read back by the class that wrote it.
std::unique_ptr<tl::ZCGUIControl> Make(std::uint8_t kind, GUI& gui)
{
    switch (kind % 4) {
    case 0:
        return std::make_unique<tl::CRotationKnob>(&gui);
    case 1:
        return std::make_unique<tl::CRotationKnobMeter>(&gui);
    case 2:
        return std::make_unique<tl::CArc_X>(&gui);
    default:
        return std::make_unique<tl::CArcMarker_X>(&gui);
    }
}

// Each step is three bytes: what, x, y (x and y spread over -64..446).
void Play(tl::ZCGUIControl& control, tl::cALGORITHM& alg, const std::uint8_t* steps, std::size_t size)
{
    tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
    // Plays at most 64 steps, and one or two bytes left at the end are ignored.
    for (std::size_t i = 0; i + 3 <= size && i < 3 * 64; i += 3) {
        const short x = static_cast<short>(steps[i + 1] * 2 - 64), y = static_cast<short>(steps[i + 2] * 2 - 64);
        tl::PluginViewManager::ZCEventData event;
        event.SetMouseLocation(tl::ZCPoint2D<short>(x, y));
        // Bit 0x80 of the first byte asks for a double click, 0x10 to 0x40 are modifiers, the low
        // three bits choose the action and 0x8 picks a variant in some of them.
        event.SetMouseClickCount(steps[i] & 0x80 ? tl::PluginViewManager::eClickDouble
                                                 : tl::PluginViewManager::eClickSingle);
        bool modifiers[tl::kModifierCount] = {(steps[i] & 0x10) != 0, false, (steps[i] & 0x20) != 0,
                                              (steps[i] & 0x40) != 0};
        event.SetAllKeyModifiers(modifiers);
        tl::ZURect<double> limits;
        bool handled = true;
        switch (steps[i] & 0x7) {
        case 0: {
            const uint32_t id = steps[i + 1] % alg.GetNumParams();
            // The byte alone reaches 1020, and bit 0x8 adds a thousand million to try a state far
            // out of range. All rows of the control are then updated, since any of them may show
            // this parameter.
            alg.GetParam(id).SetStateAndUpdate(steps[i + 2] * 4.0 + (steps[i] & 0x8 ? 1e9 : 0), tl::eSetupA);
            for (unsigned r = 0; r < control.GetParamDataVec().size(); ++r)
                control.UpdatePointer(int(r));
            break;
        }
        case 1:
            control.MouseDown(event, &limits, handled);
            break;
        case 2:
            // The point also serves as the drag distance, so both signs and large jumps occur.
            control.MouseDrag(event, x, y, &limits);
            break;
        case 3:
            control.MouseUp(event);
            break;
        case 4:
            control.MouseWheel(event, x, y, &limits);
            break;
        case 5:
            control.IsPointInside(event.GetMouseLocation(), &event);
            control.MouseOver(event, (steps[i] & 0x8) != 0, nullptr);
            break;
        case 6:
            control.Move(x, y);
            break;
        default:
            // Selections run from 0 to 3 whatever number of parameters the document gave the
            // control.
            control.SetSelection(steps[i + 1] % 4, true);
            break;
        }
        // The writer is shared by all steps, so it is emptied to keep the stream from growing with
        // each draw.
        writer.ClearStream();
        control.GetDrawInstructions(writer);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Survives from input to input, which is why the last loop insists that no parameter still
    // lists a control.
    static Fixture* fixture = new Fixture;
    if (size < 1)
        return 0;
    const std::uint8_t kind = data[0];
    const char* text = reinterpret_cast<const char*>(data + 1);
    // The search starts after the class byte. With 12 bytes made of a class byte, "<a/>", a NUL
    // and six more, length is 4, used becomes 6 and two steps are played.
    const void* nul = std::memchr(text, 0, size - 1);
    const std::size_t length = nul != nullptr ? static_cast<const char*>(nul) - text : size - 1;
    tl::XML::CXMLElement doc;
    {
        tl::XML::CXMLTreeBuilder builder(doc);
        if (builder.BuildFromSingleBuffer(text, length) != 0)
            return 0;
    }
    {
        std::unique_ptr<tl::ZCGUIControl> control = Make(kind, fixture->gui);
        control->ReadFromXMLWithAlg(&doc, &fixture->alg, true);
        control->FinishCreate();
        // The top bit does not affect the class, as 128 is divisible by 4: 0x82 gives an arc that
        // is also updated from its own document.
        if (kind & 0x80)
            control->UpdateFromXMLWithAlg(&doc, &fixture->alg);
        // Without a NUL, used equals size and Play gets no bytes.
        const std::size_t used = 1 + length + (nul != nullptr ? 1 : 0);
        Play(*control, fixture->alg, data + used, size - used);

        tl::XML::CXMLElement written("cCONTROLLER", "");
        control->WriteToXMLWithAlg(&written, &fixture->alg);
        std::string out;
        tl::XML::CXMLTreeBuilder(written).WriteToString(out);
        tl::XML::CXMLElement parsed;
        tl::XML::CXMLTreeBuilder builder(parsed);
        // Arbitrary input may be refused, but text the builder wrote itself must parse.
        Check(builder.BuildFromSingleBuffer(out.data(), out.size()) == 0);
        std::unique_ptr<tl::ZCGUIControl> again = Make(kind, fixture->gui);
        again->ReadFromXMLWithAlg(&parsed, &fixture->alg, true);
        again->FinishCreate();
        std::unique_ptr<tl::ZCBaseControl> copy(again->Clone());
        tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
        // Clone returns the base type. The cast is valid because a clone of these controls is a
        // GUI control as well, and it is drawn without a FinishCreate of its own.
        static_cast<tl::ZCGUIControl*>(copy.get())->GetDrawInstructions(writer);
    }
    for (uint32_t i = 0; i < fixture->alg.GetNumParams(); ++i)
        Check(fixture->alg.GetParam(i).GetControllers().empty());
    return 0;
}
