// The edit-modes popup and overlay: building the popup over three stacked
// controls (their XML, one item per line, and the fixed items), against
// writing the same three control elements as text; and the GUI's mouse move
// with the mouse-position overlay on, against the same with it off.
#include "bench/BenchRatio.h"
#include "editmodes/CTolvaEditModes_X.h"
#include "gui/CStandardGUI_X.h"
#include "gui/ZCGUIControl.h"
#include "tests/support/QuietAlgorithm.h"
#include "views/NativeMenus.h"
#include "views/ViewServices.h"
#include "views/ZCEventData.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;

namespace {

constexpr int kControls = 60;
constexpr int kColumns = 10;
constexpr int kPoints = 256;
// The three stacked controls lie under this point.
const tl::ZCPoint2D<short> kStack(620, 20);

class BenchAlgorithm : public tolva_test::QuietAlgorithm {
public:
    using cALGORITHM::m_EditModeEnabled;
    using cALGORITHM::m_Params;
    using QuietAlgorithm::QuietAlgorithm;
};

class BenchGUI : public tl::CStandardGUI_X {
public:
    BenchGUI(tl::ZTResContainerType*& container, tl::cALGORITHM* alg) : CStandardGUI_X(container) { m_Alg = alg; }
    std::vector<tl::ZCGUIControl*>& Controls() { return m_Controls; }
};

struct Fixture {
    tl::ZTResContainerType* container = nullptr;
    tl::TolvaComponentInfo info;
    std::unique_ptr<BenchAlgorithm> alg;
    std::unique_ptr<BenchGUI> gui;
    tl::XML::CXMLElement root;
    std::vector<tl::ZCPoint2D<short>> points;
    // The three stacked controls' elements, written once.
    std::vector<std::unique_ptr<tl::XML::CXMLElement>> stacked;
};

std::string Slider(const std::string& name, const std::string& param, int left, int top)
{
    return "<cCONTROLLER Name=\"" + name + "\"><Class Type=\"Slider\"/><ControlRect left=\"" + std::to_string(left) +
           "\" top=\"" + std::to_string(top) +
           "\" width=\"36\" height=\"36\"/><MaxSelection>3</MaxSelection><ParameterList><Param Name=\"" + param +
           "\"><RegisterType>MouseVertical</RegisterType></Param></ParameterList></cCONTROLLER>";
}

Fixture& GUI()
{
    static Fixture* fixture = [] {
        auto* f = new Fixture;
        f->alg = std::make_unique<BenchAlgorithm>(f->info, f->container);
        f->alg->m_Params.resize(kControls);
        for (int i = 0; i < kControls; ++i) {
            f->alg->m_Params[i].m_Name = ("P" + std::to_string(i)).c_str();
            f->alg->m_Params[i].SetScaleLin(0, 100, 0.001);
        }
        f->gui = std::make_unique<BenchGUI>(f->container, f->alg.get());
        std::string text = "<GUITree version=\"4\"><ViewRect_List><Rect left=\"0\" top=\"0\" width=\"800\" "
                           "height=\"400\"/></ViewRect_List><Control_List>";
        for (int i = 0; i < kControls - 3; ++i)
            text +=
                Slider("S" + std::to_string(i), "P" + std::to_string(i), (i % kColumns) * 40, 40 + (i / kColumns) * 40);
        for (int i = kControls - 3; i < kControls; ++i)
            text += Slider("S" + std::to_string(i), "P" + std::to_string(i), 600 + (i % 3) * 4, 4 + (i % 3) * 4);
        text += "</Control_List></GUITree>";
        tl::XML::CXMLTreeBuilder(f->root).BuildFromSingleBuffer(text.data(), text.size());
        f->gui->ReadFromXML(&f->root, nullptr);
        if (tl::CTolvaEditModes_X* modes = f->gui->GetEditModes())
            modes->SetGUIAndAlgorithm(f->gui.get(), f->alg.get());
        for (int i = 0; i < kPoints; ++i)
            f->points.emplace_back(short((i * 37) % 800), short((i * 53) % 400));
        for (int i = kControls - 3; i < kControls; ++i) {
            auto element = std::make_unique<tl::XML::CXMLElement>("cController", "");
            f->gui->Controls()[size_t(i)]->WriteToXMLWithAlg(element.get(), f->alg.get());
            f->stacked.push_back(std::move(element));
        }
        return f;
    }();
    return *fixture;
}

bool Ready(benchmark::State& state, Fixture& f)
{
    if (f.gui->Controls().size() != size_t(kControls) || f.gui->GetEditModes() == nullptr) {
        state.SkipWithError("the description did not make every control, or the GUI has no edit modes");
        return false;
    }
    return true;
}

void PopupOverThreeControls(benchmark::State& state)
{
    Fixture& f = GUI();
    if (!Ready(state, f))
        return;
    tl::CTolvaEditModes_X& modes = *f.gui->GetEditModes();
    tl::PluginViewManager::ZCEventData e;
    e.SetMouseLocation(kStack);
    if (f.gui->CreateClickedList(kStack, &e).size() != 3) {
        state.SkipWithError("three controls must lie under the point");
        return;
    }
    for (auto _ : state) {
        tl::ZSMenu* menu = nullptr;
        tl::PluginViewManager::CreatePopupMenu(tl::PluginViewManager::ZCMenuCreationOptions(), menu);
        benchmark::DoNotOptimize(modes.PopupMenu_PrepareEditModes(menu, e));
        tl::PluginViewManager::DisposeMenu(menu);
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}

// The anchor: the three elements written as text.
void WriteThreeControlElements(benchmark::State& state)
{
    Fixture& f = GUI();
    if (!Ready(state, f))
        return;
    std::string text;
    for (auto _ : state) {
        for (const auto& element : f.stacked) {
            text.clear();
            tl::XML::WriteXMLToString(text, element.get(), false, true, 0);
            benchmark::DoNotOptimize(text.data());
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}

void MoveWithOverlay(benchmark::State& state, bool overlay)
{
    Fixture& f = GUI();
    if (!Ready(state, f))
        return;
    tl::CTolvaEditModes_X& modes = *f.gui->GetEditModes();
    modes.SetActiveEditor(nullptr);
    f.alg->m_EditModeEnabled = true;
    if (modes.IsMouseInfoOn() != overlay)
        modes.MouseInfo_ToggleOnOff();
    tl::PluginViewManager::ZCEventData e;
    e.SetMouseClickCount(tl::PluginViewManager::eClickNone);
    size_t i = 0;
    for (auto _ : state) {
        e.SetMouseLocation(f.points[i++ % f.points.size()]);
        benchmark::DoNotOptimize(f.gui->DoMouseMove(e));
    }
    if (modes.IsMouseInfoOn())
        modes.MouseInfo_ToggleOnOff();
    state.SetItemsProcessed(int64_t(state.iterations()));
}

void MouseMoveOverlayOn(benchmark::State& state)
{
    MoveWithOverlay(state, true);
}
void MouseMoveOverlayOff(benchmark::State& state)
{
    MoveWithOverlay(state, false);
}

BENCHMARK(PopupOverThreeControls);
BENCHMARK(WriteThreeControlElements);
BENCHMARK(MouseMoveOverlayOn);
BENCHMARK(MouseMoveOverlayOff);

} // namespace

int main(int argc, char** argv)
{
    return tolva_bench::RunWithRatios(
        argc, argv,
        {{"PopupOverThreeControls", "WriteThreeControlElements"}, {"MouseMoveOverlayOn", "MouseMoveOverlayOff"}});
}
