// A mouse move injected and pumped through a plug-in view's procedure and
// dispatcher to a handler that consumes it, against the same message pumped
// to a window procedure that answers 0 at once.
#include <cstdint>

#include "BenchRatio.h"
#include "platform/PlatformWindows.h"
#include "views/PluginViewManager.h"

using namespace tlTolvaV10_0_4_15;

namespace {

// Both benchmarks end in InjectAndPump, which queues a thousand mouse moves and pumps them, and
// they differ in the window that receives them. ViewDispatch makes a plug-in view with Consume as
// its handler and uses the view's native window. PlainProcedure registers a window class whose
// procedure is AnswerAtOnce and makes a window of the same size.
constexpr int kMessages = 1000;
intptr_t g_seen = 0;

// Returning true marks the event as consumed; the sum gives the handler an effect that outlasts
// the call.
bool Consume(void*, PluginViewManager::ZEEventTypes, PluginViewManager::ZCEventData* record, void*)
{
    g_seen += record->GetMouseLocation().x;
    return true;
}

intptr_t AnswerAtOnce(Platform::WindowHandle, uint32_t, uintptr_t, intptr_t)
{
    return 0;
}

void InjectAndPump(Platform::WindowHandle window, benchmark::State& state)
{
    Platform::PumpWindowMessages(); // a warm queue, the first paint done
    for (auto _ : state) {
        // The low 16 bits of the last packed value carry x and the next 16 carry y: i = 5 gives 5
        // + 458752 = 458757, so x is 5 and y is 7.
        for (int i = 0; i < kMessages; ++i)
            Platform::InjectMessage(window, Platform::kMsgMouseMove, 0, (i & 0x7FFF) | (7 << 16), 0);
        Platform::PumpWindowMessages();
        benchmark::DoNotOptimize(g_seen);
    }
    state.SetItemsProcessed(state.iterations() * kMessages);
}

void ViewDispatch(benchmark::State& state)
{
    PluginViewManager::ZCPluginViewCreateOptions options;
    options.width = 200;
    options.height = 100;
    options.handler = Consume;
    ZSPluginView* view = nullptr;
    if (PluginViewManager::CreatePluginView(options, view) != 0) {
        // SkipWithError only marks the run, so the return is needed to keep the calls below from
        // using a view that was not made.
        state.SkipWithError("no view");
        return;
    }
    Platform::WindowHandle window = nullptr;
    PluginViewManager::GetNativeView(view, window);
    InjectAndPump(window, state);
    PluginViewManager::DisposePluginView(view);
}

void PlainProcedure(benchmark::State& state)
{
    // The class must exist before the window names it. At the end the window goes first, then the
    // class, under the same name and module.
    Platform::RegisterWindowClassEx("BenchPlainProcedure", Platform::ExecutableModule(), AnswerAtOnce, 0);
    Platform::WindowCreateParams params;
    params.className = "BenchPlainProcedure";
    params.module = Platform::ExecutableModule();
    params.width = 200;
    params.height = 100;
    params.visible = true;
    Platform::WindowHandle window = Platform::CreateWindowOfClass(params);
    InjectAndPump(window, state);
    Platform::DestroyWindow(window);
    Platform::UnregisterWindowClassIfUnused("BenchPlainProcedure", Platform::ExecutableModule());
}

} // namespace

BENCHMARK(ViewDispatch)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainProcedure)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return tolva_bench::RunWithRatios(argc, argv, {{"ViewDispatch", "PlainProcedure"}});
}
