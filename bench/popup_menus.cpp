// A popup control's menu of a 128-state parameter: CreatePopUpMenu and a
// scripted ActivatePopUpMenu (choice in the middle), then the menu disposed
// of, against the same 128 texts added straight to a platform menu, tracked
// with the same answer and destroyed; and, as a second anchor, the same
// items through the view layer's menu calls.
#include "bench/BenchAlgorithm.h"
#include "bench/BenchRatio.h"

#include "controls/CPopup_X.h"
#include "gui/CStandardGUI_X.h"
#include "platform/PlatformMenus.h"
#include "platform/PlatformWindows.h"
#include "views/NativeMenus.h"
#include "views/PluginViewManager.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
namespace PVM = tl::PluginViewManager;
namespace P = tl::Platform;

namespace {

// Times a full cycle of a 128-entry menu, from building through choosing to disposal, at three
// levels: the popup control, the view layer's menu calls and the platform's menu calls. All three
// share one fixture, which holds the window, the view, the control bound to parameter 0 and the
// entry texts. Each pass first gives the shared tracker a scripted answer, so the choice is made
// without a user.
constexpr int kStates = 128;
constexpr int kChoice = 64;

// Display function of the parameter: the value is cut to a whole number, so 3.0 reads "Mode 3".
void Text(double, double value, tl::ZCFixedStringBase& text)
{
    text = ("Mode " + std::to_string(int(value))).c_str();
}

class MenuAlgorithm : public tolva_bench::BenchAlgorithm {
public:
    using BenchAlgorithm::BenchAlgorithm;
    using cALGORITHM::m_Params;
};

// Builds up in order of dependence: the parameter, the parent window, the view inside it, and then
// the control, which needs the view and reads its entries from the parameter. Any failure aborts,
// since the timings would mean nothing without a working menu.
struct Fixture {
    Fixture() : algorithm(info, noContainer), gui(noContainer)
    {
        algorithm.m_Params.resize(1);
        algorithm.m_Params[0].m_Name = "Mode";
        algorithm.m_Params[0].SetScaleToggle(kStates);
        algorithm.m_Params[0].SetDisplayFunc(&Text);
        // Starts at state 3, away from the scripted choice of 64, so the choice differs from the
        // current state.
        algorithm.m_Params[0].SetStateAndUpdate(3, tl::eSetupA);

        P::RegisterWindowClassEx("PopupBenchParent", P::ExecutableModule(), nullptr, 0);
        P::WindowCreateParams p;
        p.className = "PopupBenchParent";
        p.module = P::ExecutableModule();
        p.width = 400;
        p.height = 300;
        p.visible = true;
        parent = P::CreateWindowOfClass(p);
        PVM::ZCPluginViewCreateOptions o;
        o.parent = parent;
        o.width = 300;
        o.height = 200;
        o.handler = [](void*, PVM::ZEEventTypes, PVM::ZCEventData*, void*) { return true; };
        // The order of the tests matters: the native window is asked for only once the view has
        // been created.
        if (parent == nullptr || PVM::CreatePluginView(o, view) != 0 || PVM::GetNativeView(view, window) != 0)
            std::abort();
        gui.SetPluginView(view);

        popup = std::make_unique<tl::CPopup_X>(&gui, 0);
        popup->SetDrawableRect(tl::ZURect<short>(10, 10, 30, 50));
        const bool none[tl::kModifierCount] = {false, false, false, false};
        tl::ZCParamRegistrationData registration(&algorithm, 0, false, tl::ZCRegisterInfo(tl::eRegisterPopUp, none));
        if (popup->Register(registration) != 0)
            std::abort();
        // Fills the entries from the parameter, so the control must already be registered to it.
        // The check below makes sure the control shows as many entries as the menus it is compared
        // with.
        popup->PopulateMenuItemsFromParam();
        if (popup->GetPopupItems().size() != size_t(kStates))
            std::abort();
        // Translates each state once, ahead of the timing. The two comparison menus thus insert
        // the same wording as the display function gives, without paying for the formatting in
        // their loops.
        for (int s = 0; s < kStates; ++s) {
            tl::ZCFixedString<127> text;
            algorithm.TranslateParam(0, s, text);
            texts.push_back(text.c_str());
        }
        // The point (20, 20) lies inside the control's rectangle, whose sides run from 10 to 30
        // and from 10 to 50.
        event.SetMouseLocation({20, 20});
        event.SetMouseButtonPressed(PVM::eMouseButtonLeft, true);
    }

    // info and noContainer stand ahead of algorithm and gui because members are initialised in
    // declaration order and the constructor passes these two on.
    tl::TolvaComponentInfo info;
    tl::ZTResContainerType* noContainer = nullptr;
    MenuAlgorithm algorithm;
    tl::CStandardGUI_X gui;
    P::WindowHandle parent = nullptr;
    tl::ZSPluginView* view = nullptr;
    P::WindowHandle window = nullptr;
    std::unique_ptr<tl::CPopup_X> popup;
    std::vector<std::string> texts;
    PVM::ZCEventData event;
};

Fixture& TheFixture()
{
    // Held by a plain pointer that is not deleted, so the window, view and control are not torn
    // down during static destruction at exit.
    static Fixture* fixture = new Fixture;
    return *fixture;
}

// One step is enough because the menu is flat. PopupControlMenu checks afterwards that the control
// reports this same index, 64.
P::MenuTrackScript Answer()
{
    return P::MenuTrackScript::Path({{"", kChoice}});
}

void PopupControlMenu(benchmark::State& state)
{
    Fixture& f = TheFixture();
    for (auto _ : state) {
        // The tracker is shared by the three benchmarks, so it is reset before the push and a pass
        // does not depend on what an earlier one left there.
        P::GetScriptedMenuTracker().Reset();
        P::GetScriptedMenuTracker().Push(Answer());
        if (f.popup->CreatePopUpMenu() != 0)
            state.SkipWithError("menu");
        benchmark::DoNotOptimize(f.popup->ActivatePopUpMenu(&f.event));
        // The menu is taken out of the control before it is disposed of. Otherwise the control
        // would still hold the old reference when the next pass creates its menu.
        tl::ZSMenu* menu = f.popup->GetZCMenuRef();
        f.popup->SetZCMenuRef(nullptr);
        PVM::DisposeMenu(menu);
    }
    if (f.popup->GetChosenItem().index != kChoice)
        state.SkipWithError("wrong choice");
}

void PlatformMenu(benchmark::State& state)
{
    Fixture& f = TheFixture();
    for (auto _ : state) {
        P::GetScriptedMenuTracker().Reset();
        P::GetScriptedMenuTracker().Push(Answer());
        P::MenuHandle menu = P::CreatePopupMenuHandle();
        for (int s = 0; s < kStates; ++s) {
            P::MenuItem item;
            // Commands run from 1 to 128 while the data holds states 0 to 127, so state 64 has
            // command 65 and command 0 belongs to no entry.
            item.command = uint32_t(s + 1);
            item.data = s;
            item.text = f.texts[size_t(s)];
            P::InsertMenuItemAt(menu, uint32_t(s), true,
                                P::kMenuFieldCommand | P::kMenuFieldData | P::kMenuFieldText | P::kMenuFieldType |
                                    P::kMenuFieldState,
                                item);
        }
        P::WindowPoint at{10, 30};
        // The point starts out relative to the window and is converted in place before tracking
        // uses it.
        P::ClientToScreen(f.window, at);
        const P::MenuTrackResult chosen =
            P::TrackPopupMenu(menu, f.window, at,
                              P::kTrackNoAnimation | P::kTrackReturnCommand | P::kTrackNoNotify | P::kTrackRightButton);
        P::MenuItem item;
        // Looks the entry up by the command that tracking returned to get at its data, so command
        // 65 leads back to state 64.
        P::GetMenuItem(menu, chosen.command, false, item);
        benchmark::DoNotOptimize(item.data);
        P::DestroyMenuHandle(menu);
    }
}

void ViewLayerMenu(benchmark::State& state)
{
    Fixture& f = TheFixture();
    for (auto _ : state) {
        P::GetScriptedMenuTracker().Reset();
        P::GetScriptedMenuTracker().Push(Answer());
        PVM::ZCMenuCreationOptions options;
        options.fontSize = 14;
        options.setMask = PVM::eLookNoCheckMarks;
        tl::ZSMenu* menu = nullptr;
        PVM::CreatePopupMenu(options, menu);
        for (int s = 0; s < kStates; ++s) {
            PVM::ZCMenuItemInfo item;
            item.text = f.texts[size_t(s)].c_str();
            item.id = int16_t(s + 1);
            // The state itself is stored in the pointer-sized field. It points to no memory, so it
            // must not be dereferenced or freed.
            item.SetUserData(reinterpret_cast<void*>(intptr_t(s)));
            item.SetIndex(int16_t(s));
            PVM::AddMenuItem(menu, item);
        }
        PVM::ZCMenuItemInfo record;
        // Carries 3, the state the fixture gave the parameter, in the same form as the entries'
        // user data.
        record.SetUserData(reinterpret_cast<void*>(intptr_t(3)));
        tl::ZSMenu* chosen = nullptr;
        benchmark::DoNotOptimize(PVM::ActivatePopup(menu, f.view, {10, 30}, chosen, record, true));
        PVM::DisposeMenu(menu);
    }
}

} // namespace

BENCHMARK(PopupControlMenu);
BENCHMARK(PlatformMenu);
BENCHMARK(ViewLayerMenu);

int main(int argc, char** argv)
{
    // The control appears in both pairs, so one run shows its cost over the platform calls and
    // over the view layer.
    return tolva_bench::RunWithRatios(argc, argv,
                                      {{"PopupControlMenu", "PlatformMenu"}, {"PopupControlMenu", "ViewLayerMenu"}});
}
