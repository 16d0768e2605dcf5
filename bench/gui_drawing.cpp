// The GUI's stream of 200 default-drawn controls over a background picture:
// in full against the same commands written by hand through the writer
// (the bytes are checked equal before timing), and incrementally with one
// changed control against the full stream.
#include "bench/BenchKnobGUI.h"
#include "bench/BenchRatio.h"
#include "component/TolvaComponentInfo.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "gui/CStandardGUI_X.h"
#include "gui/ZCGUIControl.h"
#include "tests/support/QuietAlgorithm.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;

namespace {

constexpr int kControls = 200;

// Both variants describe the same controls and the same picture, ID 100, and differ only in the
// NoAlwaysDraw flag. The per-control callback ignores its index, so each control gets the same
// DefaultDraw flag.
std::string Description(bool incremental)
{
    return tolva_bench::KnobDescription(
        kControls, [](int) { return "<Flags><DefaultDraw/></Flags>"; },
        "<Pict_List><Image Type=\"Base\" ResID=\"100\"/></Pict_List>",
        incremental ? "<Flag_List><NoAlwaysDraw/></Flag_List>" : "");
}

// The members are built in the order of their declaration, not that of the initializer list. As
// alg is constructed from info and container, and gui from container and the address of alg, the
// declarations must stay in this order. Destruction runs the other way, so gui goes before the
// algorithm it points to.
struct Rig {
    explicit Rig(bool incremental) : alg(info, container), gui(container, &alg)
    {
        info.shortName = "Bench";
        gui.SetInfo(info);
        const std::string text = Description(incremental);
        tl::XML::CXMLElement root;
        // The text has to be parsed into root before ReadFromXML can walk it, and FinishCreate
        // comes last, once the controls have been read.
        tl::XML::CXMLTreeBuilder(root).BuildFromSingleBuffer(text.data(), text.size());
        gui.ReadFromXML(&root, nullptr);
        gui.FinishCreate();
    }
    tl::TolvaComponentInfo info;
    tl::ZTResContainerType* container = nullptr;
    tolva_bench::KnobAlgorithm alg;
    tolva_bench::KnobGUI gui;
};

// The flag is fixed when a rig reads its description, so the full and the incremental streams each
// need a rig of their own. Each is built on first use and then kept.
Rig& FullRig()
{
    static Rig* rig = new Rig(false);
    return *rig;
}

Rig& IncrementalRig()
{
    static Rig* rig = new Rig(true);
    return *rig;
}

// What the GUI writes for a full stream, by hand.
void WriteByHand(tl::tlGS::ZCGraphicStreamBinaryWriter& writer, const std::vector<tl::ZCGUIControl*>& controls)
{
    tolva_bench::WriteKnobStreamHead(writer);
    // The picture ID must match the one in Description. The clip rectangle is top, left, bottom,
    // right, so it is 800 wide and 300 high. The picture comes before the controls, and since the
    // result is compared byte by byte, the order of all the commands here is binding.
    writer.DrawPNGAtPositionClipped(100, tl::ZCPoint2D<short>(0, 0), tl::ZURect<short>(0, 0, 300, 800));
    for (tl::ZCGUIControl* c : controls)
        tolva_bench::WriteDefaultDrawnKnob(writer, *c);
    writer.CloseFrame(tl::tlGS::kEndStream);
}

void FullStream(benchmark::State& state)
{
    Rig& rig = FullRig();
    tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
    for (auto _ : state) {
        // The writer is reused from pass to pass, so it is cleared first; otherwise the streams
        // would pile up in it.
        writer.ClearStream();
        rig.gui.GetDrawInstructions(writer);
        benchmark::DoNotOptimize(writer.GetStreamMemObj().GetPtr());
    }
    // The comparison is outside the timed loop and uses the stream that the last pass left in the
    // writer. A difference marks the run as failed, since the ratio means nothing unless both
    // sides produce the same bytes.
    tl::tlGS::ZCGraphicStreamBinaryWriter hand(0);
    WriteByHand(hand, rig.gui.m_Controls);
    if (!tolva_bench::SameBytes(writer, hand))
        state.SkipWithError("the GUI's stream differs from the hand-written one");
    state.SetItemsProcessed(int64_t(state.iterations()) * kControls);
}

void HandWritten(benchmark::State& state)
{
    // Takes its controls from the same rig as FullStream, so both write the same list in the same
    // order.
    Rig& rig = FullRig();
    tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
    for (auto _ : state) {
        writer.ClearStream();
        WriteByHand(writer, rig.gui.m_Controls);
        benchmark::DoNotOptimize(writer.GetStreamMemObj().GetPtr());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kControls);
}

// One control changes before every stream; it is the only one written.
void IncrementalStream(benchmark::State& state)
{
    Rig& rig = IncrementalRig();
    tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
    // Three streams are drawn untimed, so the first draws after the rig is set up don't count in
    // the loop.
    for (int i = 0; i < 3; ++i) {
        writer.ClearStream();
        rig.gui.GetDrawInstructions(writer);
    }
    size_t next = 0;
    for (auto _ : state) {
        // The mark has to be set before the stream is asked for. The index moves on by one and
        // wraps from 199 to 0, so the work is spread over all the controls.
        rig.gui.m_Controls[next]->SetNeedToRedrawControl();
        writer.ClearStream();
        rig.gui.GetDrawInstructions(writer);
        benchmark::DoNotOptimize(writer.GetStreamMemObj().GetPtr());
        next = (next + 1) % rig.gui.m_Controls.size();
    }
    // Counts one item for each stream, while FullStream counts 200, so the item rates of the two
    // aren't on the same footing.
    state.SetItemsProcessed(int64_t(state.iterations()));
}

} // namespace

BENCHMARK(FullStream);
BENCHMARK(HandWritten);
BENCHMARK(IncrementalStream);

int main(int argc, char** argv)
{
    // The names must be those of the registered functions. FullStream appears twice: measured
    // against the hand-written stream, and as the yardstick for the incremental one.
    return tolva_bench::RunWithRatios(argc, argv, {{"FullStream", "HandWritten"}, {"IncrementalStream", "FullStream"}});
}
