// Parameter changes and coefficient transfer against their anchors in the
// same run, the stand-in's log off:
// - UpdateParamState on a logarithmic parameter whose hook answers a 16-word
//   buffer made through the stand-in (freed by the caller), against an
//   uncontended recursive mutex, the raw scale call and malloc/memcpy/free of
//   16 words;
// - UpdateDSPCoefs(false) of 4096 coefficients (freed by the caller), against
//   a memcpy of the image into a malloc'ed block and its free.
#include "bench/BenchAlgorithm.h"
#include "bench/BenchRatio.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

namespace tl = TOLVA_NAMESPACE;

namespace {

constexpr int kWords = tolva_bench::ParamAlgorithm::kWords;

struct Fixture : tolva_bench::ParamBundle {
    Fixture() : ParamBundle("tolva-bench-par-") {}
};

Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

void UpdateParamStateLog(benchmark::State& state)
{
    Fixture& f = Shared();
    double next = 100.0;
    for (auto _ : state) {
        next = next == 100.0 ? 700.0 : 100.0;
        tl::ZTBufferChain* chain = f.alg->UpdateParamState(0, next);
        benchmark::DoNotOptimize(chain);
        f.alg->FreeBuffers(chain);
    }
}

void LockScaleCopyAnchor(benchmark::State& state)
{
    Fixture& f = Shared();
    std::recursive_mutex lock;
    tl::sSCALE_INFO info = f.alg->m_Params[0].GetScaleInfo();
    const tl::ZTScaleFunc scale = f.alg->m_Params[0].m_ScaleFunc;
    double next = 100.0;
    int32_t words[kWords] = {};
    for (auto _ : state) {
        next = next == 100.0 ? 700.0 : 100.0;
        lock.lock();
        double value = scale(next, &info);
        benchmark::DoNotOptimize(value);
        void* block = std::malloc(sizeof words);
        std::memcpy(block, words, sizeof words);
        benchmark::DoNotOptimize(block);
        std::free(block);
        lock.unlock();
    }
}

void UpdateDSPCoefsWholeImage(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state) {
        tl::ZTBufferChain* chain = f.alg->UpdateDSPCoefs(false);
        benchmark::DoNotOptimize(chain);
        f.alg->FreeBuffers(chain);
    }
}

void ImageCopyAnchor(benchmark::State& state)
{
    Fixture& f = Shared();
    const std::vector<uint8_t>& image = f.alg->GetCoefsImage(tl::eCurrentSetup);
    for (auto _ : state) {
        void* block = std::malloc(image.size());
        std::memcpy(block, image.data(), image.size());
        benchmark::DoNotOptimize(block);
        std::free(block);
    }
}

} // namespace

BENCHMARK(UpdateParamStateLog);
BENCHMARK(LockScaleCopyAnchor);
BENCHMARK(UpdateDSPCoefsWholeImage);
BENCHMARK(ImageCopyAnchor);

int main(int argc, char** argv)
{
    return tolva_bench::RunWithRatios(
        argc, argv, {{"UpdateParamStateLog", "LockScaleCopyAnchor"}, {"UpdateDSPCoefsWholeImage", "ImageCopyAnchor"}});
}
