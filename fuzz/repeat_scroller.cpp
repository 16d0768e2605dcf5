// An increment/decrement button, a scroll bar or a scroller button with
// arbitrary "Constant", "Resolution", "Rates", "WhenToChangeRates" and zoom
// values (the first bytes pick them from a table of edge numbers), played
// with presses, drags, releases, touches, state changes and clock advances
// that pump the timers. No state requested may be non-finite or outside
// 0..1000, no timer may run after the release, no buffer may stay alive.
#include "algorithm/cALGORITHM.h"
#include "controls/CIncDec.h"
#include "controls/CScroller.h"
#include "fuzz/FuzzAlgorithm.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "gui/CStandardGUI_X.h"
#include "platform/PlatformHostShell.h"
#include "platform/PlatformWindows.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace tl = TOLVA_NAMESPACE;

namespace {

// Turns each input into an XML control description and a list of mouse, touch, clock and state
// steps, then replays the steps on a real control. One Fixture, made on the first call, serves
// later inputs as well, so a control has to leave timers, buffers and controller lists as it found
// them; the checks at the end of LLVMFuzzerTestOneInput test that. States the control requests
// arrive in Algorithm::UpdateParamSelf, which checks them and answers with a buffer. Bytes 0 to 4
// shape the control and the steps start at byte 5.
void Check(bool ok)
{
    // Aborting instead of using assert keeps the check alive in builds with NDEBUG.
    if (!ok)
        std::abort();
}

class Algorithm : public tolva_fuzz::QuietAlgorithm {
public:
    Algorithm(const tl::TolvaComponentInfo& info, tl::ZTResContainerType*& container) : QuietAlgorithm(info, container)
    {
        // Description refers to these names in its ParameterList, so both have to change together.
        const char* names[] = {"S", "Z", "P", "C"};
        m_Params.resize(4);
        for (std::size_t i = 0; i < m_Params.size(); ++i)
            m_Params[i].m_Name = names[i];
        m_Params[0].SetScaleLin(0, 1000, 1);
        m_Params[1].SetScaleLin(0, 4, 0.001);
        m_Params[2].SetScaleToggle(5);
        m_Params[3].SetScaleLin(0, 100, 0.001);
    }
    // Every request is a finite state in range, answered by one buffer.
    tl::ZTBufferChain* UpdateParamSelf(uint32_t index) override
    {
        const double s = GetParamState(index);
        Check(std::isfinite(s) && s >= 0 && s <= 1000);
        return NewBuffer(0, getToWRITE(), 0, static_cast<int32_t>(index), 1, 0);
    }
    using cALGORITHM::m_Params;
};

// Members are initialised in declaration order, so info and container must stay above alg and gui,
// whose constructors take them.
struct Fixture {
    Fixture() : alg(info, container), gui(container)
    {
        // Time moves only when a step advances it, so timers depend on the input and not on the
        // machine's speed. The clock is set once and carries on from one input to the next.
        tl::Platform::UseManualClock(0);
        host.SetLogging(false);
        const intptr_t ref = host.NewInstance();
        for (int32_t kind : {0, 1, 2, 100, 500})
            host.SetMemoryWords(ref, kind, 64);
        Check(alg.SetExecCallBack(&tl::Platform::ZCHostStandIn::ExecCallBack, ref) == 0);
        gui.InitDefaultGUI(&alg);
    }
    tl::Platform::ZCHostStandIn host;
    tl::TolvaComponentInfo info;
    tl::ZTResContainerType* container = nullptr;
    Algorithm alg;
    tl::CStandardGUI_X gui;
};

const char* const kNumbers[] = {"0",     "-1",     "1",   "2",   "-2",   "0.5",  "0.1", "1e-9",
                                "1e300", "-1e300", "nan", "inf", "-inf", "0.05", "3",   "1000"};

const char* Number(std::uint8_t b)
{
    // The table has 16 entries, so the low four bits decide: 0x1A is 26, and 26 % 16 = 10 gives
    // "nan".
    return kNumbers[b % (sizeof kNumbers / sizeof kNumbers[0])];
}

std::string Description(const std::uint8_t* d, bool& incdec)
{
    static const char* const kinds[] = {"IncDec", "Scrollbar", "ScrollerButton"};
    const int kind = d[0] % 3;
    // Kinds 0 and 2 are later cast to CIncDec on the strength of this flag. The switch in
    // LLVMFuzzerTestOneInput also uses data[0] % 3, so its cases must keep the order of kinds.
    incdec = kind != 1;
    const bool vertical = (d[0] & 0x10) != 0;
    std::string settings;
    if (kind == 2)
        settings += (d[0] & 0x20) ? "<IncDecTypeZoom/>" : "<IncDecTypeScroll/>";
    if (kind != 1) {
        settings += std::string("<Constant>") + Number(d[1]) + "</Constant>";
        settings += std::string("<Resolution>") + Number(d[2]) + "</Resolution>";
        // Both lists hold 0 to 3 numbers and may differ in length: d[3] = 13 gives 13 % 4 = 1 rate
        // and 3 changes. With d[4] = 2 the rate is entry 13 + 2 = 15, "1000".
        const int rates = d[3] % 4, changes = (d[3] >> 2) % 4;
        settings += "<Rates>";
        for (int i = 0; i < rates; ++i)
            settings += std::string(Number(std::uint8_t(d[3] + d[4] * (i + 1)))) + " ";
        settings += "</Rates><WhenToChangeRates>";
        for (int i = 0; i < changes; ++i)
            settings += std::string(Number(std::uint8_t(d[4] + d[3] * (i + 1)))) + " ";
        settings += "</WhenToChangeRates>";
    }
    const std::string axis = vertical ? "Y" : "X";
    return "<cCONTROLLER Name=\"F\"><Class Type=\"" + std::string(kinds[kind]) + "\">" + settings +
           "</Class><ControlRect left=\"10\" top=\"10\" width=\"" + std::to_string(1 + d[4] % 200) + "\" height=\"" +
           std::to_string(1 + d[1] % 200) + "\"/><Direction>" + (vertical ? "vertical" : "horizontal") +
           "</Direction><ParameterList><Param Name=\"S\" UpdateGraphics=\"true\"><RegisterType>Scroll" + axis +
           "</RegisterType></Param><Param Name=\"Z\" UpdateGraphics=\"true\"><RegisterType>Zoom" + axis +
           "</RegisterType></Param><Param Name=\"P\"><RegisterType>MouseDown</RegisterType></Param>"
           "<Param Name=\"C\"><RegisterType>MouseVertical</RegisterType></Param></ParameterList></cCONTROLLER>";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Fixture* f = new Fixture;
    if (size < 5)
        return 0;
    bool incdec = false;
    const std::string text = Description(data, incdec);
    tl::XML::CXMLElement doc;
    {
        tl::XML::CXMLTreeBuilder builder(doc);
        Check(builder.BuildFromSingleBuffer(text.data(), text.size()) == 0);
    }
    // Counted before the control exists, so that timers held elsewhere do not matter.
    const int timers = tl::Platform::LiveTimerCount();
    // A byte reaches 255 * 3.9 = 994.5, near the top of the first parameter's scale but far beyond
    // the 4 of this one.
    f->alg.m_Params[1].SetStateAndUpdate(data[2] * 3.9, tl::eSetupA);
    {
        std::unique_ptr<tl::ZCGUIControl> control;
        switch (data[0] % 3) {
        case 0:
            control = std::make_unique<tl::CIncDec>(&f->gui);
            break;
        case 1:
            control = std::make_unique<tl::CScroller>(&f->gui);
            break;
        default:
            control = std::make_unique<tl::CScrollerButton>(&f->gui);
            break;
        }
        control->ReadFromXMLWithAlg(&doc, &f->alg, true);
        control->FinishCreate();
        tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
        tl::PluginViewManager::ZCEventData event;
        event.SetMouseButtonPressed(tl::PluginViewManager::eMouseButtonLeft, true);
        event.SetMouseClickCount(tl::PluginViewManager::eClickSingle);
        // Each step is three bytes: what, x, y.
        for (std::size_t i = 5; i + 3 <= size && i < 5 + 3 * 96; i += 3) {
            // Gives -16..239, so points fall on every side of a control that starts at 10 and is 1
            // to 200 wide and high.
            const short x = static_cast<short>(data[i + 1] - 16), y = static_cast<short>(data[i + 2] - 16);
            bool modifiers[tl::kModifierCount] = {false, false, (data[i] & 0x10) != 0, (data[i] & 0x20) != 0};
            event.SetAllKeyModifiers(modifiers);
            event.SetMouseLocation(tl::ZCPoint2D<short>(x, y));
            tl::ZURect<double> limits;
            bool handled = false;
            tl::ZTBufferChain* chain = nullptr;
            // Nothing enforces a sensible order: a drag or release may come without a press, and a
            // press may follow a press.
            switch (data[i] & 0x7) {
            case 0:
                chain = control->MouseDown(event, &limits, handled);
                break;
            case 1:
                chain = control->MouseDrag(event, x - 100, y - 100, &limits);
                break;
            case 2:
                chain = control->MouseUp(event);
                break;
            case 3:
                // The clock goes first, so that the pump finds the timers that have come due.
                tl::Platform::AdvanceManualClock(uint64_t(data[i + 1]) * 7);
                tl::Platform::PumpWindowMessages();
                break;
            case 4:
                f->alg.m_Params[data[i + 1] % 2].SetStateAndUpdate(data[i + 2] * 3.9, tl::eSetupA);
                f->alg.m_Params[data[i + 1] % 2].UpdateControllers();
                break;
            case 5:
                chain = control->TouchDown(event, &limits, handled);
                break;
            case 6:
                chain = control->TouchUp(event);
                break;
            default:
                writer.ClearStream();
                control->GetDrawInstructions(writer);
                break;
            }
            f->alg.SendAndFreeBuffers(chain, 0, true);
        }
        // The steps may end with the button still down; this release has to stop any repeat before
        // IsRunning is checked.
        tl::ZTBufferChain* last = control->MouseUp(event);
        f->alg.SendAndFreeBuffers(last, 0, true);
        if (incdec)
            Check(!static_cast<tl::CIncDec*>(control.get())->IsRunning());
        // The clone belongs to the caller and must not start out running. It is destroyed with the
        // control at the end of this block, before the timers are counted.
        std::unique_ptr<tl::ZCBaseControl> copy(control->Clone());
        if (incdec)
            Check(!static_cast<tl::CIncDec*>(copy.get())->IsRunning());
    }
    Check(tl::Platform::LiveTimerCount() == timers);
    Check(f->host.LiveBuffers() == 0);
    Check(f->host.Problems().empty());
    // The parameters outlive the control, so an entry left here would point to a destroyed object
    // when the next input updates them.
    for (uint32_t i = 0; i < f->alg.GetNumParams(); ++i)
        Check(f->alg.GetParam(i).GetControllers().empty());
    return 0;
}
