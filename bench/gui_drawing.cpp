// The GUI's stream of 200 default-drawn controls over a background picture:
// in full against the same commands written by hand through the writer
// (the bytes are checked equal before timing), and incrementally with one
// changed control against the full stream.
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
constexpr int kColumns = 20;
constexpr short kWidth = 40;
constexpr short kHeight = 30;

// Every type is a plain control that draws its selection level.
class KnobAlgorithm : public tolva_test::QuietAlgorithm {
public:
    using QuietAlgorithm::QuietAlgorithm;
    tl::ZCBaseControl* CreateSpecificControls(tl::CStandardGUI_X* gui, const char*) override
    {
        return new tl::ZCGUIControl(gui);
    }
};

class BenchGUI : public tl::CStandardGUI_X {
public:
    BenchGUI(tl::ZTResContainerType*& container, tl::cALGORITHM* alg) : CStandardGUI_X(container) { m_Alg = alg; }
    ~BenchGUI() override { Dispose(); }
    void SetInfo(const tl::TolvaComponentInfo& info) { m_CD = info; }
    using CStandardGUI_X::m_Controls;
};

std::string Description(bool incremental)
{
    std::string doc = "<GUITree version=\"4\"><ViewRect_List><Rect left=\"0\" top=\"0\" width=\"800\" "
                      "height=\"300\"/></ViewRect_List><Pict_List><Image Type=\"Base\" ResID=\"100\"/></Pict_List>"
                      "<Control_List>";
    for (int i = 0; i < kControls; ++i)
        doc += "<cCONTROLLER Name=\"K" + std::to_string(i) + "\"><Class Type=\"Knob\"/><ControlRect left=\"" +
               std::to_string(i % kColumns * kWidth) + "\" top=\"" + std::to_string(i / kColumns * kHeight) +
               "\" width=\"" + std::to_string(kWidth - 2) + "\" height=\"" + std::to_string(kHeight - 2) +
               "\"/><Flags><DefaultDraw/></Flags></cCONTROLLER>";
    doc += "</Control_List>";
    if (incremental)
        doc += "<Flag_List><NoAlwaysDraw/></Flag_List>";
    return doc + "</GUITree>";
}

struct Rig {
    explicit Rig(bool incremental) : alg(info, container), gui(container, &alg)
    {
        info.shortName = "Bench";
        gui.SetInfo(info);
        const std::string text = Description(incremental);
        tl::XML::CXMLElement root;
        tl::XML::CXMLTreeBuilder(root).BuildFromSingleBuffer(text.data(), text.size());
        gui.ReadFromXML(&root, nullptr);
        gui.FinishCreate();
    }
    tl::TolvaComponentInfo info;
    tl::ZTResContainerType* container = nullptr;
    KnobAlgorithm alg;
    BenchGUI gui;
};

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
    const tl::ZURect<short> view(0, 0, 300, 800);
    tl::SGSStream head;
    head.rect.w = 800;
    head.rect.h = 300;
    std::strcpy(head.name, "Bench");
    writer.OpenStream(head);
    writer.SpecialText(tl::tlGS::kPurposeResourcesBaseURL, "");
    writer.ClipRect(view);
    writer.DrawPNGAtPositionClipped(100, tl::ZCPoint2D<short>(0, 0), tl::ZURect<short>(0, 0, 300, 800));
    const tl::ZCRGBAColor idle{220, 220, 220, 255};
    const tl::ZCRGBAColor black{0, 0, 0, 255};
    for (tl::ZCGUIControl* c : controls) {
        const tl::ZURect<short>& r = c->GetDrawableRect();
        tl::SGSFrame frame;
        frame.owner = static_cast<int64_t>(reinterpret_cast<intptr_t>(c));
        frame.rect = {r.left, r.top, r.right - r.left, r.bottom - r.top};
        writer.OpenFrame(frame);
        const tl::ZURect<short> inner(0, 0, r.Height(), r.Width());
        writer.DrawSolidRect(idle, inner);
        writer.DrawWireRect(black, inner, 1.0f, 0xFFFF, nullptr);
        writer.CloseFrame(tl::tlGS::kEndFrame);
    }
    writer.CloseFrame(tl::tlGS::kEndStream);
}

bool SameBytes(tl::tlGS::ZCGraphicStreamBinaryWriter& a, tl::tlGS::ZCGraphicStreamBinaryWriter& b)
{
    tl::Utils::ZCStMemObj& x = a.GetStreamMemObj();
    tl::Utils::ZCStMemObj& y = b.GetStreamMemObj();
    return x.GetPtrSize() == y.GetPtrSize() && std::memcmp(x.GetPtr(), y.GetPtr(), x.GetPtrSize()) == 0;
}

void FullStream(benchmark::State& state)
{
    Rig& rig = FullRig();
    tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
    for (auto _ : state) {
        writer.ClearStream();
        rig.gui.GetDrawInstructions(writer);
        benchmark::DoNotOptimize(writer.GetStreamMemObj().GetPtr());
    }
    tl::tlGS::ZCGraphicStreamBinaryWriter hand(0);
    WriteByHand(hand, rig.gui.m_Controls);
    if (!SameBytes(writer, hand))
        state.SkipWithError("the GUI's stream differs from the hand-written one");
    state.SetItemsProcessed(int64_t(state.iterations()) * kControls);
}

void HandWritten(benchmark::State& state)
{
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
    for (int i = 0; i < 3; ++i) {
        writer.ClearStream();
        rig.gui.GetDrawInstructions(writer);
    }
    size_t next = 0;
    for (auto _ : state) {
        rig.gui.m_Controls[next]->SetNeedToRedrawControl();
        writer.ClearStream();
        rig.gui.GetDrawInstructions(writer);
        benchmark::DoNotOptimize(writer.GetStreamMemObj().GetPtr());
        next = (next + 1) % rig.gui.m_Controls.size();
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}

} // namespace

BENCHMARK(FullStream);
BENCHMARK(HandWritten);
BENCHMARK(IncrementalStream);

int main(int argc, char** argv)
{
    return tolva_bench::RunWithRatios(argc, argv, {{"FullStream", "HandWritten"}, {"IncrementalStream", "FullStream"}});
}
