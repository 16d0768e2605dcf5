// The GUI's incremental stream after one control's value changed, over 10,
// 100 and 1000 default-drawn controls, against writing that stream by hand
// through the writer: head, resource base, clip, the control's frame with its
// drawing, end (the bytes are checked equal before timing). The GUI's cost
// should not grow with its number of controls.
#include "bench/BenchKnobGUI.h"
#include "bench/BenchRatio.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace tl = TOLVA_NAMESPACE;

namespace {

constexpr int kSizes[] = {10, 100, 1000};

// A GUI past its two full streams; the control in the middle of the list is
// the one that changes.
struct Rig {
    explicit Rig(int controls) : alg(info, container), gui(container, &alg)
    {
        info.shortName = "Bench";
        gui.SetInfo(info);
        const std::string text = tolva_bench::KnobDescription(
            controls, [](int) { return "<Flags><DefaultDraw/></Flags>"; }, "",
            "<Flag_List><NoAlwaysDraw/></Flag_List>");
        tl::XML::CXMLElement root;
        tl::XML::CXMLTreeBuilder(root).BuildFromSingleBuffer(text.data(), text.size());
        gui.ReadFromXML(&root, nullptr);
        gui.FinishCreate();
        tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
        for (int i = 0; i < 3; ++i) {
            writer.ClearStream();
            gui.GetDrawInstructions(writer);
        }
        changed = gui.m_Controls[gui.m_Controls.size() / 2];
    }
    tl::TolvaComponentInfo info;
    tl::ZTResContainerType* container = nullptr;
    tolva_bench::KnobAlgorithm alg;
    tolva_bench::KnobGUI gui;
    tl::ZCGUIControl* changed = nullptr;
};

// The incremental stream of one changed default-drawn control, by hand.
void WriteByHand(tl::tlGS::ZCGraphicStreamBinaryWriter& writer, const tl::ZCGUIControl& c)
{
    tolva_bench::WriteKnobStreamHead(writer);
    tolva_bench::WriteDefaultDrawnKnob(writer, c);
    writer.CloseFrame(tl::tlGS::kEndStream);
}

void IncrementalStream(benchmark::State& state)
{
    Rig& rig = tolva_bench::RigOfSize<Rig>(static_cast<int>(state.range(0)));
    tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
    for (auto _ : state) {
        rig.changed->SetNeedToRedrawControl();
        writer.ClearStream();
        rig.gui.GetDrawInstructions(writer);
        benchmark::DoNotOptimize(writer.GetStreamMemObj().GetPtr());
    }
    tl::tlGS::ZCGraphicStreamBinaryWriter hand(0);
    WriteByHand(hand, *rig.changed);
    if (!tolva_bench::SameBytes(writer, hand))
        state.SkipWithError("the GUI's stream differs from the hand-written one");
}

void HandWritten(benchmark::State& state)
{
    Rig& rig = tolva_bench::RigOfSize<Rig>(static_cast<int>(state.range(0)));
    tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
    for (auto _ : state) {
        writer.ClearStream();
        WriteByHand(writer, *rig.changed);
        benchmark::DoNotOptimize(writer.GetStreamMemObj().GetPtr());
    }
}

BENCHMARK(IncrementalStream)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(HandWritten)->Arg(10)->Arg(100)->Arg(1000);

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    for (int n : kSizes)
        pairs.emplace_back("IncrementalStream/" + std::to_string(n), "HandWritten/" + std::to_string(n));
    return tolva_bench::RunWithRatios(argc, argv, pairs);
}
