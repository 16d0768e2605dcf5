// The edit modes on the GUI's mouse road: a hover over 200 sliders through
// CStandardGUI_X::DoMouseMove with the edit mode on and no editor, against
// the same with the edit mode off; and a GUI maker's move drag through
// DoMouseMove, against ZCGUIControl::Move with the same points.
#include "bench/BenchEditModes.h"
#include "bench/BenchRatio.h"
#include "editmodes/CTolvaEditModes_X.h"
#include "editmodes/ZCGUIEditor.h"
#include "gui/CStandardGUI_X.h"
#include "gui/ZCGUIControl.h"
#include "views/ZCEventData.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;

namespace {

// 200 controls in 20 columns make 10 rows; with a spacing of 40 the grid covers 800 by 400.
constexpr int kControls = 200;
constexpr int kColumns = 20;

class BenchGUI : public tolva_bench::EditModesGUI {
public:
    using EditModesGUI::EditModesGUI;
    // Redraw requests are dropped, so the timing covers the handling of the mouse and not the
    // drawing it asks for.
    void SetNeedToRedrawGUI() override {}
};

using Fixture = tolva_bench::EditModesFixture<BenchGUI>;

Fixture& GUI()
{
    static Fixture* fixture = [] {
        std::string controls;
        // Example: i = 23 lies in column 3 and row 1, at x = 120, y = 40.
        for (int i = 0; i < kControls; ++i)
            controls += tolva_bench::EditModesSlider(i, (i % kColumns) * 40, (i / kColumns) * 40);
        return new Fixture(kControls, controls);
    }();
    return *fixture;
}

// No button is pressed and the click count is none, which makes a move with this event a hover and
// not a drag.
tl::PluginViewManager::ZCEventData Hover()
{
    tl::PluginViewManager::ZCEventData e;
    e.SetMouseClickCount(tl::PluginViewManager::eClickNone);
    return e;
}

void HoverOver(benchmark::State& state, bool editMode)
{
    Fixture& f = GUI();
    if (!f.Ready(state))
        return;
    // The fixture is shared by the benchmarks in this program, so the editor and the edit mode are
    // set on every entry and do not depend on which one ran before. The cast to a reference throws
    // if the edit modes are of another type.
    dynamic_cast<tl::CTolvaEditModes_X&>(*f.gui->GetEditModes()).SetActiveEditor(nullptr);
    f.alg->m_EditModeEnabled = editMode;
    tl::PluginViewManager::ZCEventData e = Hover();
    size_t i = 0;
    for (auto _ : state) {
        // Walks through the points in order and starts again at the first after the last.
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
    // x runs within 100 to 399 and y within 100 to 299: i = 0 gives (100, 100), i = 1 (107, 111),
    // i = 43 (101, 173). Two points in a row always differ, so no move is to the place the control
    // already has.
    return tl::ZCPoint2D<short>(short(100 + (i * 7) % 300), short(100 + (i * 11) % 200));
}

void MakerMoveDrag(benchmark::State& state)
{
    Fixture& f = GUI();
    auto* modes = dynamic_cast<tl::CTolvaEditModes_X*>(f.gui->GetEditModes());
    if (modes == nullptr) {
        state.SkipWithError("the GUI has no edit modes");
        return;
    }
    f.alg->m_EditModeEnabled = true;
    // The move mode has to be on before the mouse goes down, since that click is what picks the
    // control.
    modes->SetGUIEditorMode_Move();
    tl::ZCGUIControl* control = f.gui->Controls()[0];
    // A copy of the place before the drag, used below to put the control back.
    const tl::ZURect<short> r = control->GetDrawableRect();
    tl::PluginViewManager::ZCEventData e;
    e.SetMouseButtonPressed(tl::PluginViewManager::eMouseButtonLeft, true);
    e.SetMouseClickCount(tl::PluginViewManager::eClickSingle);
    // The click lands 2 pixels inside the corner, which sets the grab offset that ControlMove
    // subtracts.
    e.SetMouseLocation(tl::ZCPoint2D<short>(short(r.left + 2), short(r.top + 2)));
    f.gui->DoMouseDown(e);
    auto* maker = dynamic_cast<tl::ZCGUIEditorGUIMaker*>(modes->GetActiveEditor());
    // Without a picked control the moves would drag nothing and the time would be meaningless, so
    // this is checked before the loop.
    if (maker == nullptr || maker->GetPickedControl() != control) {
        state.SkipWithError("the GUI maker picked no control");
        return;
    }
    size_t i = 0;
    for (auto _ : state) {
        // The event still carries the pressed left button, so each move goes on with the same
        // drag.
        e.SetMouseLocation(DragPoint(i++));
        benchmark::DoNotOptimize(f.gui->DoMouseMove(e));
    }
    // Control and editor mode are put back, because later benchmarks use the same GUI.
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
        // The drag point (100, 100) becomes a move to (98, 98), where the drag with its offset of
        // 2 puts the control too.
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
