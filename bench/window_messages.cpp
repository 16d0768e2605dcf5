// Posting 10 000 messages to a window and pumping them, against a
// std::deque under one std::mutex with the same push, pop and call.
#include <cstdint>
#include <deque>
#include <malloc.h>
#include <mutex>

#include "BenchRatio.h"
#include "platform/PlatformWindows.h"

using namespace tlTolvaV10_0_4_15;

namespace {

// Each iteration queues ten thousand messages and then delivers them to Procedure, once through
// the platform layer's window queue and once through a local deque. The deque side locks for each
// push and each pop, as a queue shared between threads would, although nothing contends for the
// lock here. Procedure adds wParam to g_sum, which gives the calls a result that must be kept.
constexpr int kMessages = 10000;
intptr_t g_sum = 0;

intptr_t Procedure(Platform::WindowHandle, uint32_t, uintptr_t wParam, intptr_t)
{
    // The numbers 0 to 9999 add 49 995 000 per iteration.
    g_sum += static_cast<intptr_t>(wParam);
    return 0;
}

void PostAndPump(benchmark::State& state)
{
    Platform::RegisterWindowClassEx("BenchWindowMessages", Platform::ExecutableModule(), Procedure, 0);
    Platform::WindowCreateParams params;
    params.className = "BenchWindowMessages";
    params.module = Platform::ExecutableModule();
    Platform::WindowHandle window = Platform::CreateWindowOfClass(params);
    Platform::PumpWindowMessages(); // a warm queue
    for (auto _ : state) {
        for (int i = 0; i < kMessages; ++i)
            Platform::PostWindowMessage(window, Platform::kMsgUser, static_cast<uintptr_t>(i), 0);
        Platform::PumpWindowMessages();
        benchmark::DoNotOptimize(g_sum);
    }
    // The window goes before the class it was made from.
    Platform::DestroyWindow(window);
    Platform::UnregisterWindowClassIfUnused("BenchWindowMessages", Platform::ExecutableModule());
}

void DequeUnderMutex(benchmark::State& state)
{
    std::mutex lock;
    std::deque<Platform::WindowMessage> queue; // the same record the layer queues
    // The pointer is volatile, so the compiler must load it for each call and cannot inline
    // Procedure.
    auto* volatile procedure = &Procedure;
    for (auto _ : state) {
        for (int i = 0; i < kMessages; ++i) {
            std::lock_guard<std::mutex> guard(lock);
            Platform::WindowMessage m;
            m.message = Platform::kMsgUser;
            m.wParam = static_cast<uintptr_t>(i);
            queue.push_back(m);
        }
        for (;;) {
            Platform::WindowMessage m;
            {
                // The inner block ends the lock before the procedure runs, so the call itself is
                // made unlocked, as a handler that posts again would need. On an empty queue break
                // leaves the outer loop and the guard unlocks on the way.
                std::lock_guard<std::mutex> guard(lock);
                if (queue.empty())
                    break;
                m = queue.front();
                queue.pop_front();
            }
            procedure(m.window, m.message, m.wParam, m.lParam);
        }
        benchmark::DoNotOptimize(g_sum);
    }
}

} // namespace

BENCHMARK(PostAndPump)->Unit(benchmark::kMicrosecond);
BENCHMARK(DequeUnderMutex)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    // A warm heap for both sides: the queues' freed blocks stay with malloc.
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 256 * 1024 * 1024);
    return tolva_bench::RunWithRatios(argc, argv, {{"PostAndPump", "DequeUnderMutex"}});
}
