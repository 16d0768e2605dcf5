// Typing 1000 digits into a text box through the input script, its nested
// loop, the handler, the subclass filter and the edit control, against the
// same key and character messages pumped straight to a bare edit control
// whose parent hears its change notices.
#include <cstdint>

#include "BenchRatio.h"
#include "foundation/ZCFixedString.h"
#include "platform/PlatformDialogs.h"
#include "platform/PlatformWindows.h"
#include "views/Dialogs.h"
#include "views/PluginViewManager.h"

using namespace tlTolvaV10_0_4_15;

namespace {

constexpr int kCharacters = 1000;

// Cycles through the digits, so 13 gives '3'. The result also serves as a key code, because the
// Windows key codes of the digits equal their character codes.
int Digit(int i)
{
    return '0' + i % 10;
}

void TextBoxTyping(benchmark::State& state)
{
    PluginViewManager::ZCPluginViewCreateOptions options;
    options.width = 200;
    options.height = 100;
    ZSPluginView* view = nullptr;
    if (PluginViewManager::CreatePluginView(options, view) != 0) {
        state.SkipWithError("no view");
        return;
    }
    // Handles what creating the view has queued, so that it does not fall into the first timed
    // iteration.
    Platform::PumpWindowMessages();
    ZCFixedString<511> text;
    PluginViewManager::TolvaTextDismissalKey key;
    for (auto _ : state) {
        // The whole script is queued before ActivateTextBox, because that call runs its own loop
        // and returns only when the entry is over; nothing here could feed it keys meanwhile.
        for (int i = 0; i < kCharacters; ++i)
            Platform::PushInputStep(Platform::InputStep::Key(Digit(i)));
        // Closes the entry. The key is not among the allowed characters passed below and is not
        // counted as an item, so a script has 1001 steps for 1000 items.
        Platform::PushInputStep(Platform::InputStep::Key(13));
        // Each entry starts from an empty text; otherwise the previous result would be handed in
        // again.
        text.clear();
        PluginViewManager::ActivateTextBox(view, ZCPoint2D<short>(0, 0), ZCPoint2D<short>(100, 20), text, key, false,
                                           "0123456789", 0);
        Platform::PumpWindowMessages(); // the releases posted to the view
        benchmark::DoNotOptimize(text.size());
    }
    state.SetItemsProcessed(state.iterations() * kCharacters);
    PluginViewManager::DisposePluginView(view);
}

// Window procedure that answers 0 to whatever arrives, without default handling, so hearing a
// notice costs the bare side little more than the call.
intptr_t AnswerAtOnce(Platform::WindowHandle, uint32_t, uintptr_t, intptr_t)
{
    return 0;
}

void BareEditControl(benchmark::State& state)
{
    Platform::RegisterControlClasses();
    // A parent that hears the change notices, as the view does.
    Platform::RegisterWindowClassEx("BenchEditParent", Platform::ExecutableModule(), AnswerAtOnce, 0);
    Platform::WindowCreateParams outer;
    outer.className = "BenchEditParent";
    outer.module = Platform::ExecutableModule();
    outer.width = 200;
    outer.height = 100;
    Platform::WindowHandle parent = Platform::CreateWindowOfClass(outer);
    Platform::WindowCreateParams params;
    params.className = Platform::kEditClassName;
    // The edit is a child of this window, so its change notices go there and destroying the parent
    // at the end takes the edit along.
    params.parent = parent;
    params.childId = 4;
    params.style = 0x50800084;
    params.width = 100;
    params.height = 20;
    Platform::WindowHandle edit = Platform::CreateWindowOfClass(params);
    Platform::SetFocusWindow(edit);
    for (auto _ : state) {
        // Empties the control so that each iteration types into the same starting state.
        Platform::SetControlText(edit, "");
        for (int i = 0; i < kCharacters; ++i) {
            Platform::PostWindowMessage(edit, Platform::kMsgKeyDown, static_cast<uintptr_t>(Digit(i)), 1);
            // The 1 is the repeat count; 3 << 30 sets bits 30 and 31, which mark a key that was
            // down and is now released. The cast widens the operand first, as the shift would not
            // fit a 32-bit int.
            Platform::PostWindowMessage(edit, Platform::kMsgKeyUp, static_cast<uintptr_t>(Digit(i)),
                                        1 | (intptr_t(3) << 30));
            Platform::WindowMessage m;
            // Translating a key-down posts a character message to the same queue, so the loop runs
            // until the queue is empty. That way each digit has reached the edit before the next
            // key is posted.
            while (Platform::PeekWindowMessage(m)) {
                Platform::TranslateWindowMessage(m);
                Platform::DispatchWindowMessage(m);
            }
        }
        benchmark::DoNotOptimize(Platform::GetControlText(edit).size());
    }
    state.SetItemsProcessed(state.iterations() * kCharacters);
    Platform::DestroyWindow(parent);
    // The class can be unregistered only once its last window is gone, hence after DestroyWindow.
    Platform::UnregisterWindowClassIfUnused("BenchEditParent", Platform::ExecutableModule());
}

} // namespace

BENCHMARK(TextBoxTyping)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareEditControl)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return tolva_bench::RunWithRatios(argc, argv, {{"TextBoxTyping", "BareEditControl"}});
}
