// One slider drag step as a host delivers it: a mouse-move message with the
// left button held, posted to a headless plug-in view and pumped through the
// window layer, the view's dispatcher, the host's handler, the GUI and the
// slider down to the host stand-in; against requesting the same states from
// the algorithm directly and sending their chains the same way. Both sides
// tell the host of the new value through the parameter's automation control;
// the stand-in's logging is off.
#include "bench/BenchRatio.h"
#include "component/TolvaComponentInfo.h"
#include "gui/CStandardGUI_X.h"
#include "gui/ZCAutomationManager.h"
#include "gui/ZCParamRegistrationData.h"
#include "platform/PlatformHostShell.h"
#include "platform/PlatformWindows.h"
#include "tests/support/GUIViewHandler.h"
#include "tests/support/QuietAlgorithm.h"
#include "views/PluginViewManager.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

namespace tl = TOLVA_NAMESPACE;
namespace PVM = tl::PluginViewManager;
namespace P = tl::Platform;

namespace {

constexpr short kX = 35;
constexpr short kY = 100;
constexpr int kSwing = 10; // pixels either way around the start

// Every update answers a one-word coefficient chain, as a plug-in's does.
class SliderAlgorithm : public tolva_test::QuietAlgorithm {
public:
    using cALGORITHM::m_Params;
    using QuietAlgorithm::QuietAlgorithm;
    tl::ZTBufferChain* UpdateParamSelf(uint32_t) override { return NewBuffer(1, getToWRITE(), 1, 0, 1, 0); }
};

class BenchGUI : public tl::CStandardGUI_X {
public:
    BenchGUI(tl::ZTResContainerType*& container, tl::cALGORITHM* alg) : CStandardGUI_X(container) { m_Alg = alg; }
    ~BenchGUI() override { Dispose(); }
};

const char* const kDescription =
    "<GUITree version=\"4\"><ViewRect_List><Rect left=\"0\" top=\"0\" width=\"360\" height=\"200\"/></ViewRect_List>"
    "<Control_List><cCONTROLLER Name=\"Gain\"><Class Type=\"Slider\"/>"
    "<ControlRect left=\"20\" top=\"20\" width=\"30\" height=\"160\"/><MaxSelection>1</MaxSelection>"
    "<ParameterList><Param Name=\"Gain\" UpdateGraphics=\"true\"><RegisterType>MouseVertical</RegisterType></Param>"
    "</ParameterList></cCONTROLLER></Control_List></GUITree>";

struct Rig {
    Rig() : alg(info, container), gui(container, &alg)
    {
        ref = host.NewInstance();
        host.SetMemoryWords(ref, 0, 8);
        host.SetMemoryWords(ref, 1, 8);
        alg.SetExecCallBack(&P::ZCHostStandIn::ExecCallBack, ref);
        alg.m_Params.resize(1);
        alg.m_Params[0].m_Name = "Gain";
        alg.m_Params[0].SetScaleLin(-24, 24, 0.001);
        alg.m_Params[0].SetStateAndUpdate(500, tl::eSetupA);
        auto control = std::make_unique<tl::ZCAutomationControl>();
        control->SetName(tl::ZCFixedString<63>("Gain"));
        control->SetControlFlag("Automatable", true);
        tl::ZCParamRegistrationData registration(&alg, 0, false, tl::ZCRegisterInfo());
        control->Register(registration);
        control->SetAutomationRefCons(1, 0);
        alg.GetAutomationManager().AddControl(std::move(control));

        tl::XML::CXMLElement root;
        tl::XML::CXMLTreeBuilder(root).BuildFromSingleBuffer(kDescription, std::strlen(kDescription));
        gui.ReadFromXML(&root, nullptr);
        gui.FinishCreate();

        P::RegisterWindowClassEx("TolvaBenchHost", P::ExecutableModule(), nullptr, 0);
        P::WindowCreateParams p;
        p.className = "TolvaBenchHost";
        p.module = P::ExecutableModule();
        p.width = 400;
        p.height = 240;
        p.visible = true;
        parent = P::CreateWindowOfClass(p);
        PVM::ZCPluginViewCreateOptions o;
        o.parent = parent;
        o.width = 360;
        o.height = 200;
        o.handler = &tolva_test::ForwardToGUI;
        o.handlerReference = &gui;
        PVM::CreatePluginView(o, view);
        gui.ActivateWindow(view);
        PVM::GetNativeView(view, window);
        host.SetLogging(false);

        // The drag starts and stays: the button is held through both benchmarks.
        P::SendWindowMessage(window, P::kMsgLeftButtonDown, 1, tolva_test::MessagePoint(kX, kY));
        P::PumpWindowMessages();
        const double before = alg.GetParamState(0);
        P::PostWindowMessage(window, P::kMsgMouseMove, 1, tolva_test::MessagePoint(kX, kY - 1));
        P::PumpWindowMessages();
        statesPerPixel = alg.GetParamState(0) - before;
        P::PostWindowMessage(window, P::kMsgMouseMove, 1, tolva_test::MessagePoint(kX, kY));
        P::PumpWindowMessages();
    }
    P::ZCHostStandIn host;
    intptr_t ref = 0;
    tl::TolvaComponentInfo info;
    tl::ZTResContainerType* container = nullptr;
    SliderAlgorithm alg;
    BenchGUI gui;
    P::WindowHandle parent = nullptr;
    P::WindowHandle window = nullptr;
    tl::ZSPluginView* view = nullptr;
    double statesPerPixel = 0;
};

Rig& TheRig()
{
    static Rig* rig = new Rig();
    return *rig;
}

// The pointer swings 10 pixels up and down around the start, one pixel a step.
struct Swing {
    int offset = 0;
    bool upward = true;
    int Next()
    {
        offset += upward ? 1 : -1;
        if (offset == kSwing || offset == -kSwing)
            upward = !upward;
        return offset;
    }
};

void InjectedDragStep(benchmark::State& state)
{
    Rig& rig = TheRig();
    if (!(rig.statesPerPixel > 0))
        state.SkipWithError("the drag does not move the parameter");
    Swing swing;
    for (auto _ : state) {
        P::PostWindowMessage(rig.window, P::kMsgMouseMove, 1,
                             tolva_test::MessagePoint(kX, static_cast<short>(kY - swing.Next())));
        P::PumpWindowMessages();
    }
    if (rig.host.LiveBuffers() != 0)
        state.SkipWithError("a chain stayed alive");
}

void RequestStateDirectly(benchmark::State& state)
{
    Rig& rig = TheRig();
    const double start = rig.alg.GetParamState(0);
    Swing swing;
    for (auto _ : state) {
        tl::ZTBufferChain* chain = rig.alg.UpdateParamRequestState(0, start + swing.Next() * rig.statesPerPixel);
        rig.gui.ExecuteAndDisposeBuffer(chain);
    }
    if (rig.host.LiveBuffers() != 0)
        state.SkipWithError("a chain stayed alive");
}

// The window layer's part of the injected step: the same messages to a view
// whose handler takes the event and does nothing.
void WindowLayerOnly(benchmark::State& state)
{
    Rig& rig = TheRig();
    static P::WindowHandle window = [&rig] {
        PVM::ZCPluginViewCreateOptions o;
        o.parent = rig.parent;
        o.width = 360;
        o.height = 200;
        o.handler = [](void*, PVM::ZEEventTypes, PVM::ZCEventData*, void*) { return true; };
        tl::ZSPluginView* view = nullptr;
        PVM::CreatePluginView(o, view);
        P::WindowHandle native = nullptr;
        PVM::GetNativeView(view, native);
        return native;
    }();
    Swing swing;
    for (auto _ : state) {
        P::PostWindowMessage(window, P::kMsgMouseMove, 1,
                             tolva_test::MessagePoint(kX, static_cast<short>(kY - swing.Next())));
        P::PumpWindowMessages();
    }
}

BENCHMARK(InjectedDragStep);
BENCHMARK(RequestStateDirectly);
BENCHMARK(WindowLayerOnly);

} // namespace

int main(int argc, char** argv)
{
    return tolva_bench::RunWithRatios(
        argc, argv, {{"InjectedDragStep", "RequestStateDirectly"}, {"WindowLayerOnly", "RequestStateDirectly"}});
}
