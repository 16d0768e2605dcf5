// Streaming numbers into a fixed string against the raw C library (snprintf)
// and std::to_chars into a stack buffer, in the same run. Every benchmark
// counts heap allocations made inside its timed loop; the fixed string makes none.
#include "bench/BenchAllocations.h"
#include "bench/BenchRatio.h"
#include "foundation/ZCFixedString.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;

namespace {

// Each of the four tables must hold at least eight entries, because Measure passes indices 0 to 7.
const double kDoubles[] = {0.0, 3.14159265358979, -2.5e-3, 123456.789, 1e10, -0.1, 42.0, 7.25e-8};
const float kFloats[] = {0.0f, 3.14159f, -2.5e-3f, 12345.6f, 1e7f, -0.1f, 42.0f, 7.25e-3f};
// The smallest int is written as a subtraction because 2147483648 does not fit an int before the
// minus is applied.
const int kInts[] = {0, 7, -42, 12345, -987654, 2147483647, -2147483647 - 1, 31337};
const unsigned long long kUints[] = {0, 9, 4096, 65535, 4294967295ull, 123456789012ull, 18446744073709551615ull, 77};

// Runs the loop and records the heap allocations made while it ran.
template <class Body> void Measure(benchmark::State& state, Body body)
{
    const long before = tolva_bench::Allocations();
    std::size_t i = 0;
    for (auto _ : state) {
        // The mask wraps at eight: the tenth iteration has i = 9 and passes 1.
        body(i & 7);
        ++i;
    }
    // The counter is the total over the whole loop, not per iteration: one allocation in each of
    // 1000 iterations would show 1000.
    state.counters["allocs"] = double(tolva_bench::Allocations() - before);
}

// The string is built inside the body, so its construction is part of the measured time, just as
// the anchors declare their buffers inside theirs.
void FixedDouble(benchmark::State& state)
{
    Measure(state, [](std::size_t k) {
        tl::ZCFixedString<63> s;
        s << kDoubles[k];
        benchmark::DoNotOptimize(s.c_str());
    });
}
void SnprintfDouble(benchmark::State& state)
{
    Measure(state, [](std::size_t k) {
        char s[64];
        // Ten decimals turn -2.5e-3 into -0.0025000000. The longest result, from 1e10, has 22
        // characters and fits easily.
        std::snprintf(s, sizeof s, "%.*f", 10, kDoubles[k]);
        benchmark::DoNotOptimize(s);
    });
}
void ToCharsDouble(benchmark::State& state)
{
    Measure(state, [](std::size_t k) {
        char s[64];
        // to_chars writes no terminator. Leaving out the last byte of the range keeps room for it,
        // and r.ptr is the position just after the last digit, so the result is a C string like
        // the one snprintf makes.
        auto r = std::to_chars(s, s + sizeof s - 1, kDoubles[k], std::chars_format::fixed, 10);
        *r.ptr = '\0';
        benchmark::DoNotOptimize(s);
    });
}

void FixedFloat(benchmark::State& state)
{
    Measure(state, [](std::size_t k) {
        tl::ZCFixedString<63> s;
        s << kFloats[k];
        benchmark::DoNotOptimize(s.c_str());
    });
}
void SnprintfFloat(benchmark::State& state)
{
    Measure(state, [](std::size_t k) {
        char s[64];
        // Widening to double is exact, so the digits are those of the stored float: 12345.6f is
        // really 12345.599609375 and prints as 12345.59961.
        std::snprintf(s, sizeof s, "%.*f", 5, double(kFloats[k]));
        benchmark::DoNotOptimize(s);
    });
}
void ToCharsFloat(benchmark::State& state)
{
    Measure(state, [](std::size_t k) {
        char s[64];
        // The cast picks the double overload, so this anchor formats the same value with the same
        // five decimals as SnprintfFloat.
        auto r = std::to_chars(s, s + sizeof s - 1, double(kFloats[k]), std::chars_format::fixed, 5);
        *r.ptr = '\0';
        benchmark::DoNotOptimize(s);
    });
}

void FixedInt(benchmark::State& state)
{
    Measure(state, [](std::size_t k) {
        tl::ZCFixedString<63> s;
        s << kInts[k];
        benchmark::DoNotOptimize(s.c_str());
    });
}
void SnprintfInt(benchmark::State& state)
{
    Measure(state, [](std::size_t k) {
        char s[64];
        std::snprintf(s, sizeof s, "%d", kInts[k]);
        benchmark::DoNotOptimize(s);
    });
}
void ToCharsInt(benchmark::State& state)
{
    Measure(state, [](std::size_t k) {
        char s[64];
        // This overload defaults to base 10. The longest value in the table, -2147483648, takes 11
        // characters.
        auto r = std::to_chars(s, s + sizeof s - 1, kInts[k]);
        *r.ptr = '\0';
        benchmark::DoNotOptimize(s);
    });
}

// Calls append_uint directly instead of streaming, unlike the other fixed-string benchmarks.
void FixedAppendUint(benchmark::State& state)
{
    Measure(state, [](std::size_t k) {
        tl::ZCFixedString<63> s;
        s.append_uint(kUints[k], 10);
        benchmark::DoNotOptimize(s.c_str());
    });
}
void SnprintfUint(benchmark::State& state)
{
    Measure(state, [](std::size_t k) {
        char s[64];
        // The largest table entry, 18446744073709551615, has 20 digits, and %llu matches the
        // table's element type.
        std::snprintf(s, sizeof s, "%llu", kUints[k]);
        benchmark::DoNotOptimize(s);
    });
}
void ToCharsUint(benchmark::State& state)
{
    Measure(state, [](std::size_t k) {
        char s[64];
        auto r = std::to_chars(s, s + sizeof s - 1, kUints[k]);
        *r.ptr = '\0';
        benchmark::DoNotOptimize(s);
    });
}

// A mixed line as plug-in code writes it: label, integer, double, float.
void FixedMixedLine(benchmark::State& state)
{
    Measure(state, [](std::size_t k) {
        tl::ZCFixedString<127> s;
        // One index selects from three tables at once, so a line always combines entries of the
        // same position.
        s << "param " << kInts[k] << " = " << kDoubles[k] << " (" << kFloats[k] << ")";
        benchmark::DoNotOptimize(s.c_str());
    });
}
void SnprintfMixedLine(benchmark::State& state)
{
    Measure(state, [](std::size_t k) {
        char s[128];
        // For k = 2 this gives "param -42 = -0.0025000000 (-0.00250)". The whole line goes through
        // a single format call, whereas the fixed string appends it piece by piece.
        std::snprintf(s, sizeof s, "param %d = %.*f (%.*f)", kInts[k], 10, kDoubles[k], 5, double(kFloats[k]));
        benchmark::DoNotOptimize(s);
    });
}

// These take no arguments, so the reported names are the bare function names that main pairs up.
BENCHMARK(FixedDouble);
BENCHMARK(SnprintfDouble);
BENCHMARK(ToCharsDouble);
BENCHMARK(FixedFloat);
BENCHMARK(SnprintfFloat);
BENCHMARK(ToCharsFloat);
BENCHMARK(FixedInt);
BENCHMARK(SnprintfInt);
BENCHMARK(ToCharsInt);
BENCHMARK(FixedAppendUint);
BENCHMARK(SnprintfUint);
BENCHMARK(ToCharsUint);
BENCHMARK(FixedMixedLine);
BENCHMARK(SnprintfMixedLine);

} // namespace

int main(int argc, char** argv)
{
    // The first name of a pair is the numerator: 0.500 means the fixed string needed half the
    // anchor's time. Renaming a benchmark without changing its pair drops that ratio from the
    // output without an error.
    return tolva_bench::RunWithRatios(argc, argv,
                                      {{"FixedDouble", "SnprintfDouble"},
                                       {"FixedDouble", "ToCharsDouble"},
                                       {"FixedFloat", "SnprintfFloat"},
                                       {"FixedFloat", "ToCharsFloat"},
                                       {"FixedInt", "SnprintfInt"},
                                       {"FixedInt", "ToCharsInt"},
                                       {"FixedAppendUint", "SnprintfUint"},
                                       {"FixedAppendUint", "ToCharsUint"},
                                       {"FixedMixedLine", "SnprintfMixedLine"}});
}
