// A drag step of the GUI over 8 selected controls of 200 on the host stand-in
// with logging off, against asking the algorithm for the same 8 states
// directly and sending their chains the same way; and a hover move over 10,
// 20, 200 and 1000 controls against a loop over their rectangles.
#include "bench/BenchKnobGUI.h"
#include "bench/BenchRatio.h"
#include "component/TolvaComponentInfo.h"
#include "gui/CStandardGUI_X.h"
#include "gui/ZCGUIControl.h"
#include "platform/PlatformHostShell.h"
#include "tests/support/QuietAlgorithm.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
namespace PVM = tl::PluginViewManager;

namespace {

constexpr int kDragControls = 200;
// These sizes are repeated in the Arg calls of HoverMove and RectangleLoop, and main builds run
// names from them, so the three lists must be changed together.
constexpr int kHoverSizes[] = {10, 20, 200, 1000};
constexpr int kSelected = 8;
// Every update answers a one-buffer write chain.
class DragAlgorithm : public tolva_bench::KnobAlgorithm {
public:
    using KnobAlgorithm::KnobAlgorithm;
    tl::ZTBufferChain* UpdateParamSelf(uint32_t index) override
    {
        // The index is wrapped to 0 to 63, so 70 becomes 6. That matches the 64 words the rig sets
        // for each memory kind. Each call makes a new buffer, which the caller has to pass on for
        // execution and disposal.
        return NewBuffer(0, getToWRITE(), 0, static_cast<int32_t>(index % 64), 1, 0);
    }
};

class BenchGUI : public tolva_bench::KnobGUI {
public:
    using KnobGUI::KnobGUI;
    // Redraw requests for the whole GUI end here, so their cost stays out of the timed steps.
    void SetNeedToRedrawGUI() override {}
};

std::string Description(int controls)
{
    // Control i refers to the parameter named "P" plus i. The rig gives m_Params[i] the same name,
    // and that is the link between a control and its parameter.
    return tolva_bench::KnobDescription(controls, [](int i) {
        return "<MaxSelection>3</MaxSelection><ParameterList><Param Name=\"P" + std::to_string(i) +
               "\"><RegisterType>MouseVertical</RegisterType></Param></ParameterList>";
    });
}

// Builds the record for a press, a move or a release. The mouse-down location is set to the
// current one, and the click count is single only while the button is held. Shift is entry 2 of
// the modifier array.
PVM::ZCEventData Event(short x, short y, bool shift, bool button)
{
    PVM::ZCEventData e;
    e.SetMouseLocation({x, y});
    e.SetMouseDownLocation({x, y});
    bool m[tl::kModifierCount] = {false, false, shift, false};
    e.SetAllKeyModifiers(m);
    if (button) {
        e.SetMouseButtonPressed(PVM::eMouseButtonLeft, true);
        e.SetMouseClickCount(PVM::eClickSingle);
    } else
        e.SetMouseClickCount(PVM::eClickNone);
    return e;
}

// The order of the members matters: host comes first, so it is destroyed last, after the algorithm
// that executes its chains through it. The algorithm is declared before the GUI that keeps its
// address.
struct Rig {
    explicit Rig(int controls) : alg(info, container), gui(container, &alg)
    {
        ref = host.NewInstance();
        for (int32_t kind : {0, 1, 2, 100, 500})
            host.SetMemoryWords(ref, kind, 64);
        alg.SetExecCallBack(&tl::Platform::ZCHostStandIn::ExecCallBack, ref);
        // The parameters get their number and names before the description is read, because the
        // controls in it refer to them by name.
        alg.m_Params.resize(static_cast<size_t>(controls));
        for (int i = 0; i < controls; ++i) {
            const std::string name = std::string("P").append(std::to_string(i));
            alg.m_Params[i].m_Name = name.c_str();
            alg.m_Params[i].SetScaleLin(0, 100, 0.001);
        }
        const std::string text = Description(controls);
        tl::XML::CXMLElement root;
        tl::XML::CXMLTreeBuilder(root).BuildFromSingleBuffer(text.data(), text.size());
        gui.ReadFromXML(&root, nullptr);
        gui.FinishCreate();
        // Logging goes off as the last step of the setup, so the timed loops run without it.
        host.SetLogging(false);
    }
    tl::Platform::ZCHostStandIn host;
    intptr_t ref = 0;
    tl::TolvaComponentInfo info;
    tl::ZTResContainerType* container = nullptr;
    DragAlgorithm alg;
    BenchGUI gui;
};

Rig& TheRig(int controls = kDragControls)
{
    return tolva_bench::RigOfSize<Rig>(controls);
}

// The first control Active, the next seven selected, then a plain click on
// the first keeps them all and starts the drag; the button stays down.
// States in the middle, so that steps up and down both move.
void StartDrag(Rig& rig)
{
    // Control 0 becomes active through SelectControl, so the loop sets only its state and leaves
    // its selection alone. Controls 1 to 7 get both.
    rig.gui.SelectControl(0);
    for (int i = 0; i < kSelected; ++i) {
        rig.alg.m_Params[i].SetStateAndUpdate(500, tl::eSetupA);
        if (i > 0)
            rig.gui.m_Controls[i]->SetSelection(tl::eSelectLevelSelected, true);
    }
    PVM::ZCEventData down = Event(10, 10, false, true);
    rig.gui.DoMouseDown(down);
}

void DragStep(benchmark::State& state)
{
    Rig& rig = TheRig();
    StartDrag(rig);
    // With fewer than eight controls selected, the step would do less work than the direct request
    // it is compared with. An error raised before the loop keeps the loop from running.
    if (rig.gui.GetCurrentlySlectedControls().size() != kSelected)
        state.SkipWithError(
            ("not all controls selected: " + std::to_string(rig.gui.GetCurrentlySlectedControls().size())).c_str());
    short y = 100;
    bool upward = true;
    for (auto _ : state) {
        y = static_cast<short>(upward ? y - 1 : y + 1);
        // Moves y by one pixel each pass and turns at 90 and 110. Going up, y = 90 fails the test
        // and the direction flips; going down, it flips back once y reaches 110. No two moves in a
        // row have the same y.
        upward = upward ? y > 90 : y >= 110;
        PVM::ZCEventData move = Event(10, y, false, true);
        rig.gui.DoMouseMove(move);
    }
    // Releases the button at the last position, so the drag doesn't stay open on the rig after
    // this benchmark.
    PVM::ZCEventData up = Event(10, y, false, false);
    rig.gui.DoMouseUp(up);
    if (rig.host.LiveBuffers() != 0)
        state.SkipWithError("a chain stayed alive");
}

void RequestStatesDirectly(benchmark::State& state)
{
    Rig& rig = TheRig();
    double s = 500;
    bool upward = true;
    for (auto _ : state) {
        s = upward ? s + 1 : s - 1;
        // The state swings between 490 and 510 in steps of one, the counterpart of the ten pixels
        // each way in DragStep. Whole numbers of this size are exact in a double, so the turning
        // points are always hit.
        upward = upward ? s < 510 : s <= 490;
        tl::ZTBufferChain* chain = nullptr;
        // The eight answers are joined into one chain, starting from null, and sent in a single
        // call that also disposes of them. The check after the loop relies on that.
        for (uint32_t i = 0; i < kSelected; ++i)
            chain = rig.gui.ChainBuffers(chain, rig.alg.UpdateParamRequestState(i, s));
        rig.gui.ExecuteAndDisposeBuffer(chain);
    }
    if (rig.host.LiveBuffers() != 0)
        state.SkipWithError("a chain stayed alive");
}

void HoverMove(benchmark::State& state)
{
    Rig& rig = TheRig(static_cast<int>(state.range(0)));
    // One record that each move updates, as a view's dispatcher keeps one.
    PVM::ZCEventData move = Event(0, 45, false, false);
    short x = 0;
    for (auto _ : state) {
        // The pointer moves 7 pixels a pass along y = 45 and wraps at 800: 798 is followed by 5.
        // As 7 and 800 share no factor, it visits all 800 positions before it repeats.
        x = static_cast<short>((x + 7) % 800);
        move.SetMouseLocation({x, 45});
        rig.gui.DoMouseMove(move);
    }
}

// The same pass over the rectangles: which hold the pointer, and a mark.
void RectangleLoop(benchmark::State& state)
{
    Rig& rig = TheRig(static_cast<int>(state.range(0)));
    std::vector<tl::ZURect<short>> rects;
    // The rectangles are copied out before timing, so the loop reads a plain array and doesn't
    // touch the controls.
    for (tl::ZCGUIControl* c : rig.gui.m_Controls)
        rects.push_back(c->GetDrawableRect());
    std::vector<char> marks(rects.size(), 0);
    short x = 0;
    for (auto _ : state) {
        x = static_cast<short>((x + 7) % 800);
        const tl::ZCPoint2D<short> at(x, 45);
        for (size_t i = 0; i < rects.size(); ++i)
            marks[i] = rects[i].PointInRect(at) ? 1 : 0;
        // Nothing reads the marks, so these two calls make the compiler treat them as used and
        // write them out in each pass.
        benchmark::DoNotOptimize(marks.data());
        benchmark::ClobberMemory();
    }
}

BENCHMARK(DragStep);
BENCHMARK(RequestStatesDirectly);
BENCHMARK(HoverMove)->Arg(10)->Arg(20)->Arg(200)->Arg(1000);
BENCHMARK(RectangleLoop)->Arg(10)->Arg(20)->Arg(200)->Arg(1000);

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::pair<std::string, std::string>> pairs = {{"DragStep", "RequestStatesDirectly"}};
    // Google Benchmark names a run with an argument as the function name, a slash and the number,
    // such as HoverMove/20, and the pairs have to be spelled the same way.
    for (int n : kHoverSizes)
        pairs.emplace_back("HoverMove/" + std::to_string(n), "RectangleLoop/" + std::to_string(n));
    return tolva_bench::RunWithRatios(argc, argv, pairs);
}
