// The GUI's incremental stream after one control's value changed, over 10,
// 100 and 1000 default-drawn controls, against writing that stream by hand
// through the writer: head, resource base, clip, the control's frame with its
// drawing, end (the bytes are checked equal before timing). The GUI's cost
// should not grow with its number of controls.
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
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tl = TOLVA_NAMESPACE;

namespace {

constexpr int kSizes[] = {10, 100, 1000};
constexpr int kColumns = 20;
constexpr short kWidth = 40;
constexpr short kHeight = 30;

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

std::string Description(int controls)
{
    std::string doc = "<GUITree version=\"4\"><ViewRect_List><Rect left=\"0\" top=\"0\" width=\"800\" "
                      "height=\"300\"/></ViewRect_List><Control_List>";
    for (int i = 0; i < controls; ++i)
        doc += "<cCONTROLLER Name=\"K" + std::to_string(i) + "\"><Class Type=\"Knob\"/><ControlRect left=\"" +
               std::to_string(i % kColumns * kWidth) + "\" top=\"" + std::to_string(i / kColumns * kHeight) +
               "\" width=\"" + std::to_string(kWidth - 2) + "\" height=\"" + std::to_string(kHeight - 2) +
               "\"/><Flags><DefaultDraw/></Flags></cCONTROLLER>";
    return doc + "</Control_List><Flag_List><NoAlwaysDraw/></Flag_List></GUITree>";
}

// A GUI past its two full streams; the control in the middle of the list is
// the one that changes.
struct Rig {
    explicit Rig(int controls) : alg(info, container), gui(container, &alg)
    {
        info.shortName = "Bench";
        gui.SetInfo(info);
        const std::string text = Description(controls);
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
    KnobAlgorithm alg;
    BenchGUI gui;
    tl::ZCGUIControl* changed = nullptr;
};

Rig& TheRig(int controls)
{
    static std::map<int, Rig*> rigs;
    Rig*& rig = rigs[controls];
    if (rig == nullptr)
        rig = new Rig(controls);
    return *rig;
}

// The incremental stream of one changed default-drawn control, by hand.
void WriteByHand(tl::tlGS::ZCGraphicStreamBinaryWriter& writer, const tl::ZCGUIControl& c)
{
    tl::SGSStream head;
    head.rect.w = 800;
    head.rect.h = 300;
    std::strcpy(head.name, "Bench");
    writer.OpenStream(head);
    writer.SpecialText(tl::tlGS::kPurposeResourcesBaseURL, "");
    writer.ClipRect(tl::ZURect<short>(0, 0, 300, 800));
    const tl::ZURect<short>& r = c.GetDrawableRect();
    tl::SGSFrame frame;
    frame.owner = static_cast<int64_t>(reinterpret_cast<intptr_t>(&c));
    frame.rect = {r.left, r.top, r.right - r.left, r.bottom - r.top};
    writer.OpenFrame(frame);
    const tl::ZURect<short> inner(0, 0, r.Height(), r.Width());
    writer.DrawSolidRect(tl::ZCRGBAColor{220, 220, 220, 255}, inner);
    writer.DrawWireRect(tl::ZCRGBAColor{0, 0, 0, 255}, inner, 1.0f, 0xFFFF, nullptr);
    writer.CloseFrame(tl::tlGS::kEndFrame);
    writer.CloseFrame(tl::tlGS::kEndStream);
}

bool SameBytes(tl::tlGS::ZCGraphicStreamBinaryWriter& a, tl::tlGS::ZCGraphicStreamBinaryWriter& b)
{
    tl::Utils::ZCStMemObj& x = a.GetStreamMemObj();
    tl::Utils::ZCStMemObj& y = b.GetStreamMemObj();
    return x.GetPtrSize() == y.GetPtrSize() && std::memcmp(x.GetPtr(), y.GetPtr(), x.GetPtrSize()) == 0;
}

void IncrementalStream(benchmark::State& state)
{
    Rig& rig = TheRig(static_cast<int>(state.range(0)));
    tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
    for (auto _ : state) {
        rig.changed->SetNeedToRedrawControl();
        writer.ClearStream();
        rig.gui.GetDrawInstructions(writer);
        benchmark::DoNotOptimize(writer.GetStreamMemObj().GetPtr());
    }
    tl::tlGS::ZCGraphicStreamBinaryWriter hand(0);
    WriteByHand(hand, *rig.changed);
    if (!SameBytes(writer, hand))
        state.SkipWithError("the GUI's stream differs from the hand-written one");
}

void HandWritten(benchmark::State& state)
{
    Rig& rig = TheRig(static_cast<int>(state.range(0)));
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
