// Base64 encoding and decoding of 1 MB against copying the same megabyte.
#include <cstring>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "foundation/ZCBase64.h"

using namespace tlTolvaV10_0_4_15;

namespace {

constexpr size_t kSize = 1u << 20;

const std::vector<uint8_t>& Data()
{
    static std::vector<uint8_t> bytes = [] {
        std::vector<uint8_t> v(kSize);
        for (size_t i = 0; i < kSize; ++i)
            v[i] = uint8_t(i * 2654435761u >> 24);
        return v;
    }();
    return bytes;
}

void Base64Encode(benchmark::State& state)
{
    for (auto _ : state) {
        std::string text;
        ZCBase64::Encode(Data(), text);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kSize));
}

void Base64Decode(benchmark::State& state)
{
    std::string text;
    ZCBase64::Encode(Data(), text);
    for (auto _ : state) {
        std::vector<uint8_t> bytes;
        ZCBase64::Decode(text, bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kSize));
}

void MemcpyOneMegabyte(benchmark::State& state)
{
    std::vector<uint8_t> target(kSize);
    for (auto _ : state) {
        std::memcpy(target.data(), Data().data(), kSize);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kSize));
}

} // namespace

BENCHMARK(Base64Encode)->Unit(benchmark::kMicrosecond);
BENCHMARK(Base64Decode)->Unit(benchmark::kMicrosecond);
BENCHMARK(MemcpyOneMegabyte)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return tolva_bench::RunWithRatios(argc, argv,
                                      {{"Base64Encode", "MemcpyOneMegabyte"}, {"Base64Decode", "MemcpyOneMegabyte"}});
}
