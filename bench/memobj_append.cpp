// Appending small pieces up to 16 MB: ZCStMemObj::AppendAndReserve against std::vector::insert
// and a plain memcpy into a buffer that is already large enough.
#include <cstring>
#include <vector>

#include "BenchRatio.h"
#include "foundation/ZCStMemObj.h"

using namespace tlTolvaV10_0_4_15;

namespace {

// 16777216 bytes, a multiple of each piece size, so every loop ends exactly on the total: 16777216
// appends of 1 byte or 262144 of 64.
constexpr size_t kTotal = 16u << 20;
// Holds 64 bytes, the largest piece; a larger Arg would read past its end.
const std::vector<uint8_t>& Source()
{
    static std::vector<uint8_t> bytes(64, 0x5A);
    return bytes;
}

void MemObjAppendAndReserve(benchmark::State& state)
{
    const size_t piece = size_t(state.range(0));
    for (auto _ : state) {
        // A new block per iteration, so growing from empty and the final release are both part of
        // the time.
        Utils::ZCStMemObj block;
        for (size_t done = 0; done < kTotal; done += piece)
            block.AppendAndReserve(Source().data(), uint32_t(piece));
        benchmark::DoNotOptimize(block.GetPtr());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kTotal));
}

void VectorInsert(benchmark::State& state)
{
    const size_t piece = size_t(state.range(0));
    for (auto _ : state) {
        // Starts empty without a reserve, so the vector pays for its own regrowth as well.
        std::vector<uint8_t> v;
        for (size_t done = 0; done < kTotal; done += piece)
            v.insert(v.end(), Source().data(), Source().data() + piece);
        benchmark::DoNotOptimize(v.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kTotal));
}

void MemcpyBaseline(benchmark::State& state)
{
    const size_t piece = size_t(state.range(0));
    // Allocated and zeroed before the timing starts, which leaves only the copying in the loop.
    std::vector<uint8_t> target(kTotal + 64);
    for (auto _ : state) {
        uint8_t* out = target.data();
        for (size_t done = 0; done < kTotal; done += piece, out += piece)
            std::memcpy(out, Source().data(), piece);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kTotal));
}

// Has to list the same sizes as the Arg calls below, because main builds names such as
// VectorInsert/16 from it.
const int kPieces[] = {1, 4, 16, 64};

} // namespace

BENCHMARK(MemObjAppendAndReserve)->Arg(1)->Arg(4)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK(VectorInsert)->Arg(1)->Arg(4)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK(MemcpyBaseline)->Arg(1)->Arg(4)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    for (int piece : kPieces) {
        const std::string ours = "MemObjAppendAndReserve/" + std::to_string(piece);
        // Each size gives two ratios with the same numerator, eight in all.
        pairs.push_back({ours, "VectorInsert/" + std::to_string(piece)});
        pairs.push_back({ours, "MemcpyBaseline/" + std::to_string(piece)});
    }
    return tolva_bench::RunWithRatios(argc, argv, pairs);
}
