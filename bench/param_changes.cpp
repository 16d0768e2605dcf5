// Parameter changes and coefficient transfer against their anchors in the
// same run, through a host callback that does only what a host must (buffers
// made and freed with malloc), so that no host bookkeeping counts as ours:
// - UpdateParamState on a logarithmic parameter whose hook answers a 16-word
//   buffer (freed by the caller), against an uncontended recursive mutex, the
//   raw scale call and malloc/memcpy/free of 16 words;
// - UpdateDSPCoefs(false) of 4096 coefficients (freed by the caller), against
//   a memcpy of the image into a malloc'ed block and its free.
#include "bench/BenchAlgorithm.h"
#include "bench/BenchRatio.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

namespace tl = TOLVA_NAMESPACE;

namespace {

constexpr int kWords = tolva_bench::ParamAlgorithm::kWords;

using namespace tl::ZPAPI_PROCESS_MEMORY;

// Buffers are one block of header and data; chains join and free; every
// other operation does nothing.
int32_t MinimalHost(int32_t operation, intptr_t, void* a, void* b, void* out)
{
    switch (operation) {
    case tl::eExecNewBuffer: {
        const auto* request = static_cast<const BUFFER_HEADER*>(a);
        const size_t bytes = size_t(std::max(request->wordCount, 0)) * sizeof(int32_t);
        auto* buffer = static_cast<BUFFER_HEADER*>(std::malloc(sizeof(BUFFER_HEADER) + bytes));
        if (buffer == nullptr)
            return -1;
        *buffer = *request;
        buffer->data = buffer + 1;
        buffer->next = nullptr;
        *static_cast<BUFFER_HEADER**>(out) = buffer;
        return 0;
    }
    case tl::eExecChainBuffers: {
        auto* first = static_cast<BUFFER_HEADER*>(a);
        auto* second = static_cast<BUFFER_HEADER*>(b);
        if (first == nullptr) {
            *static_cast<BUFFER_HEADER**>(out) = second;
            return 0;
        }
        BUFFER_HEADER* last = first;
        while (last->next != nullptr)
            last = last->next;
        last->next = second;
        *static_cast<BUFFER_HEADER**>(out) = first;
        return 0;
    }
    case tl::eExecFreeBuffers:
        for (auto* buffer = static_cast<BUFFER_HEADER*>(a); buffer != nullptr;) {
            BUFFER_HEADER* next = buffer->next;
            std::free(buffer);
            buffer = next;
        }
        return 0;
    default:
        return 0;
    }
}

struct Fixture : tolva_bench::ParamBundle {
    Fixture() : ParamBundle("tolva-bench-par-") { alg->SetExecCallBack(&MinimalHost, reference); }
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
