// The edit-modes popup and overlay: building the popup over three stacked
// controls (their XML, one item per line, and the fixed items), against
// writing the same three control elements as text; and the GUI's mouse move
// with the mouse-position overlay on, against the same with it off.
#include "bench/BenchEditModes.h"
#include "bench/BenchRatio.h"
#include "editmodes/CTolvaEditModes_X.h"
#include "gui/CStandardGUI_X.h"
#include "gui/ZCGUIControl.h"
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

// 57 of the 60 controls form a grid with 10 columns; the last three make the stack.
constexpr int kControls = 60;
constexpr int kColumns = 10;
// The three stacked controls lie under this point.
const tl::ZCPoint2D<short> kStack(620, 20);

// Adds the stacked controls' elements to the shared fixture, which owns them for as long as it
// exists.
struct Fixture : tolva_bench::EditModesFixture<tolva_bench::EditModesGUI> {
    using EditModesFixture::EditModesFixture;
    // The three stacked controls' elements, written once.
    std::vector<std::unique_ptr<tl::XML::CXMLElement>> stacked;
};

Fixture& GUI()
{
    static Fixture* fixture = [] {
        std::string controls;
        // The grid starts at y = 40 and its columns start at x = 0 to 360, well to the left of the
        // stack at 600.
        for (int i = 0; i < kControls - 3; ++i)
            controls += tolva_bench::EditModesSlider(i, (i % kColumns) * 40, 40 + (i / kColumns) * 40);
        // i = 57, 58 and 59 give i % 3 = 0, 1 and 2, so the sliders start at (600, 4), (604, 8)
        // and (608, 12) and overlap around kStack.
        for (int i = kControls - 3; i < kControls; ++i)
            controls += tolva_bench::EditModesSlider(i, 600 + (i % 3) * 4, 4 + (i % 3) * 4);
        auto* f = new Fixture(kControls, controls);
        for (int i = kControls - 3; i < kControls; ++i) {
            auto element = std::make_unique<tl::XML::CXMLElement>("cController", "");
            // The elements are filled once here, so the anchor times the writing of text alone and
            // not the making of the elements.
            f->gui->Controls()[size_t(i)]->WriteToXMLWithAlg(element.get(), f->alg.get());
            f->stacked.push_back(std::move(element));
        }
        return f;
    }();
    return *fixture;
}

void PopupOverThreeControls(benchmark::State& state)
{
    Fixture& f = GUI();
    if (!f.Ready(state))
        return;
    tl::CTolvaEditModes_X& modes = dynamic_cast<tl::CTolvaEditModes_X&>(*f.gui->GetEditModes());
    tl::PluginViewManager::ZCEventData e;
    e.SetMouseLocation(kStack);
    // The popup's work depends on how many controls lie under the mouse, and the anchor writes
    // exactly three elements, so any other number would spoil the ratio.
    if (f.gui->CreateClickedList(kStack, &e).size() != 3) {
        state.SkipWithError("three controls must lie under the point");
        return;
    }
    for (auto _ : state) {
        // Every pass gets a new menu, since the items of the pass before would still be in a
        // reused one. Creating and disposing of it are therefore part of the measured time.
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
    if (!f.Ready(state))
        return;
    std::string text;
    for (auto _ : state) {
        for (const auto& element : f.stacked) {
            // Emptied before each element, so the string never holds more than one, while its
            // capacity stays for the next.
            text.clear();
            tl::XML::WriteXMLToString(text, element.get(), false, true, 0);
            benchmark::DoNotOptimize(text.data());
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}

// Body of both overlay benchmarks. The edit mode is on and no editor is active in either, so the
// overlay is the one difference between them.
void MoveWithOverlay(benchmark::State& state, bool overlay)
{
    Fixture& f = GUI();
    if (!f.Ready(state))
        return;
    tl::CTolvaEditModes_X& modes = dynamic_cast<tl::CTolvaEditModes_X&>(*f.gui->GetEditModes());
    modes.SetActiveEditor(nullptr);
    f.alg->m_EditModeEnabled = true;
    // The switch is a toggle, so the present state is compared first; an unconditional call would
    // turn the overlay off when it is already on.
    if (modes.IsMouseInfoOn() != overlay)
        modes.MouseInfo_ToggleOnOff();
    tl::PluginViewManager::ZCEventData e;
    e.SetMouseClickCount(tl::PluginViewManager::eClickNone);
    size_t i = 0;
    for (auto _ : state) {
        e.SetMouseLocation(f.points[i++ % f.points.size()]);
        benchmark::DoNotOptimize(f.gui->DoMouseMove(e));
    }
    // Leaves the overlay off, whichever way this run had it, for the benchmarks that share the
    // GUI.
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
    // The popup is set against plain text writing, the overlay against the same mouse move without
    // it; the names must match the registered functions.
    return tolva_bench::RunWithRatios(
        argc, argv,
        {{"PopupOverThreeControls", "WriteThreeControlElements"}, {"MouseMoveOverlayOn", "MouseMoveOverlayOff"}});
}
