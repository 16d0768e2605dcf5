// An uncontended obtain/release of the library's recursive lock against std::recursive_mutex.
#include <mutex>

#include "BenchRatio.h"
#include "foundation/tlThread.h"

using namespace tlTolvaV10_0_4_15;

namespace {

void ThreadMutexInitedObtainRelease(benchmark::State& state)
{
    tlThread::ThreadMutexInited lock;
    // Initialised once, ahead of the timed loop, so that only obtain and release are measured.
    lock.init();
    for (auto _ : state) {
        lock.obtain();
        // Forces pending memory writes out while the lock is held, as in the other loop, so the
        // compiler cannot merge neighbouring pairs. One thread runs each loop, so nothing ever
        // waits.
        benchmark::ClobberMemory();
        lock.release();
    }
}

void RecursiveMutexLockUnlock(benchmark::State& state)
{
    std::recursive_mutex lock;
    for (auto _ : state) {
        lock.lock();
        benchmark::ClobberMemory();
        lock.unlock();
    }
}

} // namespace

BENCHMARK(ThreadMutexInitedObtainRelease);
BENCHMARK(RecursiveMutexLockUnlock);

int main(int argc, char** argv)
{
    return tolva_bench::RunWithRatios(argc, argv, {{"ThreadMutexInitedObtainRelease", "RecursiveMutexLockUnlock"}});
}
