// The edit modes on the GUI's mouse road: a hover over 200 sliders through
// CStandardGUI_X::DoMouseMove with the edit mode on and no editor, against
// the same with the edit mode off; and a GUI maker's move drag through
// DoMouseMove, against ZCGUIControl::Move with the same points.
#include "bench/BenchRatio.h"
#include "editmodes/CTolvaEditModes_X.h"
#include "editmodes/ZCGUIEditor.h"
#include "gui/CStandardGUI_X.h"
#include "gui/ZCGUIControl.h"
#include "tests/support/QuietAlgorithm.h"
#include "views/ZCEventData.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;

namespace {

constexpr int kControls = 200;
constexpr int kColumns = 20;
constexpr int kPoints = 256;

class BenchAlgorithm : public tolva_test::QuietAlgorithm {
public:
    using cALGORITHM::m_EditModeEnabled;
    using cALGORITHM::m_Params;
    using QuietAlgorithm::QuietAlgorithm;
};

class BenchGUI : public tl::CStandardGUI_X {
public:
    BenchGUI(tl::ZTResContainerType*& container, tl::cALGORITHM* alg) : CStandardGUI_X(container) { m_Alg = alg; }
    void SetNeedToRedrawGUI() override {}
    std::vector<tl::ZCGUIControl*>& Controls() { return m_Controls; }
};

struct Fixture {
    tl::ZTResContainerType* container = nullptr;
    tl::TolvaComponentInfo info;
    std::unique_ptr<BenchAlgorithm> alg;
    std::unique_ptr<BenchGUI> gui;
    tl::XML::CXMLElement root;
    std::vector<tl::ZCPoint2D<short>> points;
};

std::string Rect(int left, int top, int width, int height)
{
    return "<ControlRect left=\"" + std::to_string(left) + "\" top=\"" + std::to_string(top) + "\" width=\"" +
           std::to_string(width) + "\" height=\"" + std::to_string(height) + "\"/>";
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
        for (int i = 0; i < kControls; ++i)
            text += "<cCONTROLLER Name=\"S" + std::to_string(i) + "\"><Class Type=\"Slider\"/>" +
                    Rect((i % kColumns) * 40, (i / kColumns) * 40, 36, 36) +
                    "<MaxSelection>3</MaxSelection><ParameterList><Param Name=\"P" + std::to_string(i) +
                    "\"><RegisterType>MouseVertical</RegisterType></Param></ParameterList></cCONTROLLER>";
        text += "</Control_List></GUITree>";
        tl::XML::CXMLTreeBuilder(f->root).BuildFromSingleBuffer(text.data(), text.size());
        f->gui->ReadFromXML(&f->root, nullptr);
        if (tl::CTolvaEditModes_X* modes = f->gui->GetEditModes())
            modes->SetGUIAndAlgorithm(f->gui.get(), f->alg.get());
        for (int i = 0; i < kPoints; ++i)
            f->points.emplace_back(short((i * 37) % 800), short((i * 53) % 400));
        return f;
    }();
    return *fixture;
}

tl::PluginViewManager::ZCEventData Hover()
{
    tl::PluginViewManager::ZCEventData e;
    e.SetMouseClickCount(tl::PluginViewManager::eClickNone);
    return e;
}

void HoverOver(benchmark::State& state, bool editMode)
{
    Fixture& f = GUI();
    if (f.gui->Controls().size() != size_t(kControls) || f.gui->GetEditModes() == nullptr) {
        state.SkipWithError("the description did not make every control, or the GUI has no edit modes");
        return;
    }
    f.gui->GetEditModes()->SetActiveEditor(nullptr);
    f.alg->m_EditModeEnabled = editMode;
    tl::PluginViewManager::ZCEventData e = Hover();
    size_t i = 0;
    for (auto _ : state) {
        e.SetMouseLocation(f.points[i++ % f.points.size()]);
        benchmark::DoNotOptimize(f.gui->DoMouseMove(e));
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}

void HoverEditModeOn(benchmark::State& state)
{
    HoverOver(state, true);
}
void HoverEditModeOff(benchmark::State& state)
{
    HoverOver(state, false);
}

// A point of the drag; the control stays on the view.
tl::ZCPoint2D<short> DragPoint(size_t i)
{
    return tl::ZCPoint2D<short>(short(100 + (i * 7) % 300), short(100 + (i * 11) % 200));
}

void MakerMoveDrag(benchmark::State& state)
{
    Fixture& f = GUI();
    tl::CTolvaEditModes_X* modes = f.gui->GetEditModes();
    if (modes == nullptr) {
        state.SkipWithError("the GUI has no edit modes");
        return;
    }
    f.alg->m_EditModeEnabled = true;
    modes->SetGUIEditorMode_Move();
    tl::ZCGUIControl* control = f.gui->Controls()[0];
    const tl::ZURect<short> r = control->GetDrawableRect();
    tl::PluginViewManager::ZCEventData e;
    e.SetMouseButtonPressed(tl::PluginViewManager::eMouseButtonLeft, true);
    e.SetMouseClickCount(tl::PluginViewManager::eClickSingle);
    e.SetMouseLocation(tl::ZCPoint2D<short>(short(r.left + 2), short(r.top + 2)));
    f.gui->DoMouseDown(e);
    auto* maker = dynamic_cast<tl::ZCGUIEditorGUIMaker*>(modes->GetActiveEditor());
    if (maker == nullptr || maker->GetPickedControl() != control) {
        state.SkipWithError("the GUI maker picked no control");
        return;
    }
    size_t i = 0;
    for (auto _ : state) {
        e.SetMouseLocation(DragPoint(i++));
        benchmark::DoNotOptimize(f.gui->DoMouseMove(e));
    }
    control->Move(r.left, r.top);
    modes->ExitGUIEditorMode();
    state.SetItemsProcessed(int64_t(state.iterations()));
}

// The anchor: the move itself, to the same points less the same grab offset.
void ControlMove(benchmark::State& state)
{
    Fixture& f = GUI();
    tl::ZCGUIControl* control = f.gui->Controls()[0];
    const tl::ZURect<short> r = control->GetDrawableRect();
    size_t i = 0;
    for (auto _ : state) {
        const tl::ZCPoint2D<short> p = DragPoint(i++);
        control->Move(p.x - 2, p.y - 2);
        benchmark::DoNotOptimize(control);
    }
    control->Move(r.left, r.top);
    state.SetItemsProcessed(int64_t(state.iterations()));
}

BENCHMARK(HoverEditModeOn);
BENCHMARK(HoverEditModeOff);
BENCHMARK(MakerMoveDrag);
BENCHMARK(ControlMove);

} // namespace

int main(int argc, char** argv)
{
    return tolva_bench::RunWithRatios(argc, argv,
                                      {{"HoverEditModeOn", "HoverEditModeOff"}, {"MakerMoveDrag", "ControlMove"}});
}
