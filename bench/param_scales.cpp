// Parameter conversions: each scale function and its inverse, through the
// parameter's conversions, against the same formula written inline; and
// DisplayFloat1 against snprintf and std::to_chars. Every benchmark counts the
// heap allocations made inside its timed loop.
#include "bench/BenchAllocations.h"
#include "bench/BenchRatio.h"
#include "params/DisplayFunctions.h"
#include "params/ZCParam_Base.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace tl = TOLVA_NAMESPACE;

namespace {

// Has to stay a power of two, because Measure wraps its index with kInputs - 1 as a bit mask.
constexpr int kInputs = 64;

// Entries are paired: values[k] is what states[k] converts to. Forward benchmarks read the states
// and inverse ones the values, so an inverse is fed only numbers its own scale can produce.
struct Inputs {
    double states[kInputs];
    double values[kInputs];
};

// States spread over 0..1000 (or cycling through the positions of a discrete
// scale) and the real-world values they map to.
Inputs MakeInputs(const tl::ZCParam_Base& p, int positions = 0)
{
    Inputs in;
    for (int k = 0; k < kInputs; ++k) {
        // Without positions the step is 1000 / 63, about 15.87, so k = 63 lands on 1000. With 4
        // positions the states repeat 0, 1, 2, 3.
        in.states[k] = positions ? k % positions : k * (1000.0 / (kInputs - 1));
        in.values[k] = p.StateToRealWorld(in.states[k]);
    }
    return in;
}

// Runs body on one input index per iteration and hands its result to DoNotOptimize, so the call
// cannot be dropped. The "allocs" counter is the total over the whole loop, not a figure per
// iteration; anything body allocates is included.
template <class Body> void Measure(benchmark::State& state, Body body)
{
    const long before = tolva_bench::Allocations();
    int k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(body(k));
        // Goes from 63 back to 0 without a branch or a division, which would weigh on the cheapest
        // formulas.
        k = (k + 1) & (kInputs - 1);
    }
    state.counters["allocs"] = double(tolva_bench::Allocations() - before);
}

tl::ZCParam_Base Param(const char* type, double minimum, double maximum, double resolution,
                       std::vector<double> states = {0, 250, 1000})
{
    tl::ZCParam_Base p;
    // The three real-world values pair up with the three states, so a caller that passes its own
    // states has to pass three, as gToggleMap does. Scales built from these pairs get 0 for
    // minimum and maximum.
    p.SetScale(minimum, maximum, resolution, 1001, 0, type, nullptr, nullptr, std::move(states), {20, 200, 20000});
    return p;
}

// Rounding to a resolution, as the scale functions do it.
inline double Round(double v, double res, double inv)
{
    // Only the fraction is rounded, and inv has to be 1 / res. With res 0.1, -6.26 splits into -7
    // and 0.74; floor(7.4 + 0.5) = 7 tenths brings it to -6.3. Flooring first keeps the fraction
    // non-negative, so negative inputs need no special case.
    const double a = std::floor(v);
    return a + std::floor((v - a) * inv + 0.5) * res;
}

const tl::ZCParam_Base gLinear = Param("linear", -24, 24, 0.1);
const tl::ZCParam_Base gLog = Param("logarithmic", 20, 20000, 1.0);
const tl::ZCParam_Base gFreq = Param("STDFreq", 0, 0, 1.0);
const tl::ZCParam_Base gRanges = Param("linearRanges", 0, 0, 1.0);
// Resolutions above 1 take the coarse functions.
const tl::ZCParam_Base gCoarseLinear = Param("linear", 0, 20000, 10.0);
const tl::ZCParam_Base gCoarseLog = Param("logarithmic", 20, 20000, 10.0);
const tl::ZCParam_Base gRoundedRanges = Param("linearRangesWithRounding", 0, 0, 1.0);
// The resolution of a toggle is its number of positions.
const tl::ZCParam_Base gToggle = Param("toggle", 0, 0, 4.0);
const tl::ZCParam_Base gToggleRanges = Param("toggleRanges", 0, 0, 0.0);
const tl::ZCParam_Base gToggleMap = Param("toggleMap", 0, 0, 0.0, {0, 1, 2});
// Initialisers at namespace scope run in the order they are written, so these tables have to stay
// below the parameters they convert with.
const Inputs gLinearIn = MakeInputs(gLinear);
const Inputs gLogIn = MakeInputs(gLog);
const Inputs gFreqIn = MakeInputs(gFreq);
const Inputs gRangesIn = MakeInputs(gRanges);
const Inputs gCoarseLinearIn = MakeInputs(gCoarseLinear);
const Inputs gCoarseLogIn = MakeInputs(gCoarseLog);
const Inputs gRoundedRangesIn = MakeInputs(gRoundedRanges);
// The position count has to match the scale: 4 is the resolution given to gToggle, and the 3 used
// below is the number of pairs in the other two.
const Inputs gToggleIn = MakeInputs(gToggle, 4);
const Inputs gToggleRangesIn = MakeInputs(gToggleRanges, 3);
const Inputs gToggleMapIn = MakeInputs(gToggleMap, 3);

// The anchors compute the formula inline from the same description; the
// description is "touched" every iteration so that neither side can hoist
// work (such as ln(slope)) out of the loop.
template <class Body> void MeasureInline(benchmark::State& state, const tl::ZCParam_Base& p, Body body)
{
    // Points into p, which therefore has to outlive the loop; the parameters passed in are the
    // namespace-scope ones.
    const tl::sSCALE_INFO* info = &p.m_ScaleInfo;
    Measure(state, [&](int k) {
        benchmark::DoNotOptimize(info);
        return body(*info, k);
    });
}

template <class Body> void MeasureOurs(benchmark::State& state, const tl::ZCParam_Base& p, Body body)
{
    // Touched like the description on the inline side, so both sides reload their data every
    // iteration and the ratio compares like with like.
    const tl::ZCParam_Base* param = &p;
    Measure(state, [&](int k) {
        benchmark::DoNotOptimize(param);
        return body(*param, k);
    });
}

inline double Interpolate(const std::vector<double>& keys, const std::vector<double>& values, double key)
{
    // Keys have to be non-empty and ascending. Clamping makes inputs outside the table return the
    // first or last value. With keys 0, 250, 1000 and values 20, 200, 20000, key 625 stops at i =
    // 2 and gives 200 + 19800 * 375 / 750 = 10100.
    const double c = std::min(keys.back(), std::max(key, keys.front()));
    for (size_t i = 0; i < keys.size(); ++i) {
        // An exact hit returns the stored value with no arithmetic error, and the i == 0 test
        // keeps i - 1 from running below the first element.
        if (c <= keys[i])
            return keys[i] == c || i == 0
                       ? values[i]
                       : values[i - 1] + (values[i] - values[i - 1]) * (c - keys[i - 1]) / (keys[i] - keys[i - 1]);
    }
    // Not reached: c is at most the last key, so the last pass of the loop returns.
    return 0.0;
}

void Ours_Linear(benchmark::State& s)
{
    MeasureOurs(s, gLinear, [](const tl::ZCParam_Base& p, int k) { return p.StateToRealWorld(gLinearIn.states[k]); });
}
void Inline_Linear(benchmark::State& s)
{
    MeasureInline(s, gLinear, [](const tl::sSCALE_INFO& i, int k) {
        // The state goes through slope b and offset a, then is rounded to the resolution.
        return Round(i.b * gLinearIn.states[k] + i.a, i.Quantize, i.OverQuantize);
    });
}
void Ours_InverseLinear(benchmark::State& s)
{
    MeasureOurs(s, gLinear, [](const tl::ZCParam_Base& p, int k) { return p.RealWorldToState(gLinearIn.values[k]); });
}
void Inline_InverseLinear(benchmark::State& s)
{
    // No rounding on the way back. The inputs were already rounded to 0.1, so the result can
    // differ slightly from the state that produced them.
    MeasureInline(s, gLinear, [](const tl::sSCALE_INFO& i, int k) { return (gLinearIn.values[k] - i.a) / i.b; });
}

void Ours_Log(benchmark::State& s)
{
    MeasureOurs(s, gLog, [](const tl::ZCParam_Base& p, int k) { return p.StateToRealWorld(gLogIn.states[k]); });
}
void Inline_Log(benchmark::State& s)
{
    MeasureInline(s, gLog, [](const tl::sSCALE_INFO& i, int k) {
        // Each state step multiplies the value by b, starting from a at state 0.
        return Round(i.a * std::pow(i.b, gLogIn.states[k]), i.Quantize, i.OverQuantize);
    });
}
void Ours_InverseLog(benchmark::State& s)
{
    MeasureOurs(s, gLog, [](const tl::ZCParam_Base& p, int k) { return p.RealWorldToState(gLogIn.values[k]); });
}
void Inline_InverseLog(benchmark::State& s)
{
    // Solves value = a * b^state for the state. The value has to have the same sign as a and not
    // be zero, which the range 20..20000 guarantees.
    MeasureInline(s, gLog,
                  [](const tl::sSCALE_INFO& i, int k) { return std::log(gLogIn.values[k] / i.a) / std::log(i.b); });
}

void Ours_Freq(benchmark::State& s)
{
    MeasureOurs(s, gFreq, [](const tl::ZCParam_Base& p, int k) { return p.StateToRealWorld(gFreqIn.states[k]); });
}
void Inline_Freq(benchmark::State& s)
{
    MeasureInline(s, gFreq, [](const tl::sSCALE_INFO& i, int k) {
        // Maps state 250 to 0 and state 750 to 1, the ends of the middle segment. The minimum and
        // maximum of the scale are not used; the curve is fixed by the constants here.
        const double u = (gFreqIn.states[k] * 0.001 - 0.25) * 2.0;
        // The exponent has slope 1 in the middle and other slopes above 1 and below 0; two of the
        // three terms vanish or stay constant in any segment. State 500 gives u = 0.5, e = 0.5 and
        // 25^0.5 * 200 = 1000. States 0 and 1000 come out at 20 and 20000.
        const double e = (std::max(u, 1.0) - 1.0) * 0.4306765580733929 * 2.0 + std::clamp(u, 0.0, 1.0) +
                         std::min(u, 0.0) * 0.715338279036696 * 2.0;
        return Round(std::pow(25.0, e) * 200.0, i.Quantize, i.OverQuantize);
    });
}
void Ours_InverseFreq(benchmark::State& s)
{
    MeasureOurs(s, gFreq, [](const tl::ZCParam_Base& p, int k) { return p.RealWorldToState(gFreqIn.values[k]); });
}
void Inline_InverseFreq(benchmark::State& s)
{
    MeasureInline(s, gFreq, [](const tl::sSCALE_INFO&, int k) {
        // Recovers the exponent: 0.005 is 1 / 200, and dividing by ln 25 changes the base. A value
        // of 1000 gives ln 5 / ln 25 = 0.5.
        const double b = std::log(gFreqIn.values[k] * 0.005) / std::log(25.0);
        // The two outer factors are the reciprocals of the doubled forward ones, so each segment
        // is undone with its own slope. An exponent of 0.5 gives (0.5 * 0.5 + 0.25) * 1000 = 500.
        const double st = (((std::max(b, 1.0) - 1.0) * 1.1609640474436815 + std::min(b, 0.0) * 0.6989700043360193 +
                            std::clamp(b, 0.0, 1.0)) *
                               0.5 +
                           0.25) *
                          1000.0;
        // A value at or just under 20 can come out a hair below zero, so the low end is clamped;
        // the high end is not.
        return st < 0 ? 0.0 : st;
    });
}

void Ours_Ranges(benchmark::State& s)
{
    MeasureOurs(s, gRanges, [](const tl::ZCParam_Base& p, int k) { return p.StateToRealWorld(gRangesIn.states[k]); });
}
void Inline_Ranges(benchmark::State& s)
{
    MeasureInline(s, gRanges, [](const tl::sSCALE_INFO& i, int k) {
        // The interpolated value still passes through the rounding, here to whole numbers.
        return Round(Interpolate(i.m_dvState, i.m_dvRealWorld, gRangesIn.states[k]), i.Quantize, i.OverQuantize);
    });
}
void Ours_InverseRanges(benchmark::State& s)
{
    MeasureOurs(s, gRanges, [](const tl::ZCParam_Base& p, int k) { return p.RealWorldToState(gRangesIn.values[k]); });
}
void Inline_InverseRanges(benchmark::State& s)
{
    MeasureInline(s, gRanges, [](const tl::sSCALE_INFO& i, int k) {
        // The inverse is the same interpolation with the two lists swapped, which works because
        // the real-world values ascend too.
        return Interpolate(i.m_dvRealWorld, i.m_dvState, gRangesIn.values[k]);
    });
}

void Ours_CoarseLinear(benchmark::State& s)
{
    MeasureOurs(s, gCoarseLinear,
                [](const tl::ZCParam_Base& p, int k) { return p.StateToRealWorld(gCoarseLinearIn.states[k]); });
}
void Inline_CoarseLinear(benchmark::State& s)
{
    MeasureInline(s, gCoarseLinear, [](const tl::sSCALE_INFO& i, int k) {
        // Round() would not do here: it rounds only the fraction, which a step of 10 always
        // reduces to 0. The whole value is scaled instead, so 317.46 becomes floor(31.746 + 0.5) *
        // 10 = 320.
        return std::floor((i.b * gCoarseLinearIn.states[k] + i.a) * i.OverQuantize + 0.5) * i.Quantize;
    });
}

void Ours_CoarseLog(benchmark::State& s)
{
    MeasureOurs(s, gCoarseLog,
                [](const tl::ZCParam_Base& p, int k) { return p.StateToRealWorld(gCoarseLogIn.states[k]); });
}
void Inline_CoarseLog(benchmark::State& s)
{
    MeasureInline(s, gCoarseLog, [](const tl::sSCALE_INFO& i, int k) {
        // The same whole-value rounding, applied to the exponential curve.
        return std::floor(std::pow(i.b, gCoarseLogIn.states[k]) * i.a * i.OverQuantize + 0.5) * i.Quantize;
    });
}

void Ours_InverseRoundedRanges(benchmark::State& s)
{
    MeasureOurs(s, gRoundedRanges,
                [](const tl::ZCParam_Base& p, int k) { return p.RealWorldToState(gRoundedRangesIn.values[k]); });
}
void Inline_InverseRoundedRanges(benchmark::State& s)
{
    MeasureInline(s, gRoundedRanges, [](const tl::sSCALE_INFO& i, int k) {
        // Here it is the state that is rounded, half up, to a whole number: 111 interpolates to
        // 250 * 91 / 180 = 126.4 and returns 126.
        return std::floor(Interpolate(i.m_dvRealWorld, i.m_dvState, gRoundedRangesIn.values[k]) + 0.5);
    });
}

void Ours_Toggle(benchmark::State& s)
{
    MeasureOurs(s, gToggle, [](const tl::ZCParam_Base& p, int k) { return p.StateToRealWorld(gToggleIn.states[k]); });
}
void Inline_Toggle(benchmark::State& s)
{
    MeasureInline(s, gToggle, [](const tl::sSCALE_INFO& i, int k) {
        // Both operands lose their fraction before the remainder, so with 4 positions 5.7 becomes
        // 5 and then 1. The inputs 0..3 come back unchanged. A negative state keeps its sign, and
        // a modulus of 0 gives NaN.
        return std::fmod(std::trunc(gToggleIn.states[k]), std::trunc(i.a));
    });
}
// Toggles (and generic scales) share the identity as their inverse.
void Ours_InverseToggle(benchmark::State& s)
{
    MeasureOurs(s, gToggle, [](const tl::ZCParam_Base& p, int k) { return p.RealWorldToState(gToggleIn.values[k]); });
}
void Inline_InverseToggle(benchmark::State& s)
{
    MeasureInline(s, gToggle, [](const tl::sSCALE_INFO&, int k) {
        const double x = gToggleIn.values[k];
        // NaN and infinities become 0; every other value passes through unchanged.
        return std::isfinite(x) ? x : 0.0;
    });
}

void Ours_ToggleRanges(benchmark::State& s)
{
    MeasureOurs(s, gToggleRanges,
                [](const tl::ZCParam_Base& p, int k) { return p.StateToRealWorld(gToggleRangesIn.states[k]); });
}
void Inline_ToggleRanges(benchmark::State& s)
{
    MeasureInline(s, gToggleRanges, [](const tl::sSCALE_INFO& i, int k) {
        // The step through int64_t matters: converting a negative double straight to an unsigned
        // type is undefined, while int64_t to uint32_t wraps. With three positions, 4 selects
        // index 1, and -1 becomes 4294967295 and selects index 0.
        const auto position = static_cast<uint32_t>(static_cast<int64_t>(std::trunc(gToggleRangesIn.states[k])));
        return i.m_dvRealWorld[position % i.m_dvRealWorld.size()];
    });
}
void Ours_InverseToggleRanges(benchmark::State& s)
{
    MeasureOurs(s, gToggleRanges,
                [](const tl::ZCParam_Base& p, int k) { return p.RealWorldToState(gToggleRangesIn.values[k]); });
}
void Inline_InverseToggleRanges(benchmark::State& s)
{
    MeasureInline(s, gToggleRanges, [](const tl::sSCALE_INFO& i, int k) {
        // The position whose value lies nearest, the lower one on a tie.
        const auto& rw = i.m_dvRealWorld;
        const double x = gToggleRangesIn.values[k];
        const size_t n = rw.size();
        // Handles the last value and everything above it, so the loop only has to look at gaps
        // between neighbours. The list has to be non-empty and ascending.
        if (x >= rw[n - 1])
            return double(n - 1);
        // The first gap whose upper end exceeds x decides. Between 20 and 200 half the gap is 90:
        // x = 100 lies 80 above the lower end and gives 0, x = 120 lies 100 above and gives 1. The
        // comparison is strict, so 110 gives 1. An x below the first value gives 0.
        for (size_t j = 0; j + 1 < n; ++j)
            if (rw[j + 1] > x)
                return (rw[j + 1] - rw[j]) * 0.5 > x - rw[j] ? double(j) : double(j + 1);
        // Reached by NaN, for which every comparison above is false.
        return 0.0;
    });
}

// A map looks its key up among the pairs.
inline double LookUp(const std::vector<double>& keys, const std::vector<double>& values, double key)
{
    // Compares with exact equality and takes the first match. That suffices because the inputs are
    // table entries themselves; nothing between two keys is interpolated.
    for (size_t j = 0; j < keys.size(); ++j)
        if (keys[j] == key)
            return values[j];
    // A missing key gives 0.0, which a caller cannot tell from a stored 0.
    return 0.0;
}
void Ours_ToggleMap(benchmark::State& s)
{
    MeasureOurs(s, gToggleMap,
                [](const tl::ZCParam_Base& p, int k) { return p.StateToRealWorld(gToggleMapIn.states[k]); });
}
void Inline_ToggleMap(benchmark::State& s)
{
    MeasureInline(s, gToggleMap, [](const tl::sSCALE_INFO& i, int k) {
        // States are the keys going forward; the inverse below swaps the lists.
        return LookUp(i.m_dvState, i.m_dvRealWorld, gToggleMapIn.states[k]);
    });
}
void Ours_InverseToggleMap(benchmark::State& s)
{
    MeasureOurs(s, gToggleMap,
                [](const tl::ZCParam_Base& p, int k) { return p.RealWorldToState(gToggleMapIn.values[k]); });
}
void Inline_InverseToggleMap(benchmark::State& s)
{
    MeasureInline(s, gToggleMap, [](const tl::sSCALE_INFO& i, int k) {
        return LookUp(i.m_dvRealWorld, i.m_dvState, gToggleMapIn.values[k]);
    });
}

// Eight values are given and the other 56 are zero. The k & 7 in the benchmarks keeps to the first
// eight, which mix signs, sizes and a value that rounds to zero.
const double kDisplayValues[kInputs] = {-0.04, 3.14159, -24.0, 12.25, 19999.5, -6.0, 0.0, 440.0};

void Ours_DisplayFloat1(benchmark::State& s)
{
    Measure(s, [](int k) {
        // Constructed inside the body, so setting up the string counts towards the time, as the
        // local buffers do in the two anchors.
        tl::ZCFixedString<127> text;
        tl::DisplayFloat1(0, kDisplayValues[k & 7], text);
        // Gives Measure a result that depends on the written text.
        return text.c_str()[0];
    });
}
void Snprintf_Float1(benchmark::State& s)
{
    Measure(s, [](int k) {
        char text[128];
        // The precision arrives as an argument, the 1 before the value, so the format has to be
        // interpreted at run time.
        std::snprintf(text, sizeof text, "%.*f", 1, kDisplayValues[k & 7]);
        return text[0];
    });
}
void ToChars_Float1(benchmark::State& s)
{
    Measure(s, [](int k) {
        char text[128];
        // to_chars writes no terminator. One byte is held back from the range it may fill, so the
        // '\0' stored at r.ptr stays inside the buffer.
        auto r = std::to_chars(text, text + sizeof text - 1, kDisplayValues[k & 7], std::chars_format::fixed, 1);
        *r.ptr = '\0';
        return text[0];
    });
}

// Registered inside the unnamed namespace, next to the functions; main refers to them only by name
// strings.
BENCHMARK(Ours_Linear);
BENCHMARK(Inline_Linear);
BENCHMARK(Ours_InverseLinear);
BENCHMARK(Inline_InverseLinear);
BENCHMARK(Ours_Log);
BENCHMARK(Inline_Log);
BENCHMARK(Ours_InverseLog);
BENCHMARK(Inline_InverseLog);
BENCHMARK(Ours_Freq);
BENCHMARK(Inline_Freq);
BENCHMARK(Ours_InverseFreq);
BENCHMARK(Inline_InverseFreq);
BENCHMARK(Ours_Ranges);
BENCHMARK(Inline_Ranges);
BENCHMARK(Ours_InverseRanges);
BENCHMARK(Inline_InverseRanges);
BENCHMARK(Ours_CoarseLinear);
BENCHMARK(Inline_CoarseLinear);
BENCHMARK(Ours_CoarseLog);
BENCHMARK(Inline_CoarseLog);
BENCHMARK(Ours_InverseRoundedRanges);
BENCHMARK(Inline_InverseRoundedRanges);
BENCHMARK(Ours_Toggle);
BENCHMARK(Inline_Toggle);
BENCHMARK(Ours_InverseToggle);
BENCHMARK(Inline_InverseToggle);
BENCHMARK(Ours_ToggleRanges);
BENCHMARK(Inline_ToggleRanges);
BENCHMARK(Ours_InverseToggleRanges);
BENCHMARK(Inline_InverseToggleRanges);
BENCHMARK(Ours_ToggleMap);
BENCHMARK(Inline_ToggleMap);
BENCHMARK(Ours_InverseToggleMap);
BENCHMARK(Inline_InverseToggleMap);
BENCHMARK(Ours_DisplayFloat1);
BENCHMARK(Snprintf_Float1);
BENCHMARK(ToChars_Float1);

} // namespace

int main(int argc, char** argv)
{
    // Each pair names the library side first and its anchor second, and the strings have to match
    // the registered function names. Ours_DisplayFloat1 appears twice because it is held against
    // two anchors.
    return tolva_bench::RunWithRatios(argc, argv,
                                      {{"Ours_Linear", "Inline_Linear"},
                                       {"Ours_InverseLinear", "Inline_InverseLinear"},
                                       {"Ours_Log", "Inline_Log"},
                                       {"Ours_InverseLog", "Inline_InverseLog"},
                                       {"Ours_Freq", "Inline_Freq"},
                                       {"Ours_InverseFreq", "Inline_InverseFreq"},
                                       {"Ours_Ranges", "Inline_Ranges"},
                                       {"Ours_InverseRanges", "Inline_InverseRanges"},
                                       {"Ours_CoarseLinear", "Inline_CoarseLinear"},
                                       {"Ours_CoarseLog", "Inline_CoarseLog"},
                                       {"Ours_InverseRoundedRanges", "Inline_InverseRoundedRanges"},
                                       {"Ours_Toggle", "Inline_Toggle"},
                                       {"Ours_InverseToggle", "Inline_InverseToggle"},
                                       {"Ours_ToggleRanges", "Inline_ToggleRanges"},
                                       {"Ours_InverseToggleRanges", "Inline_InverseToggleRanges"},
                                       {"Ours_ToggleMap", "Inline_ToggleMap"},
                                       {"Ours_InverseToggleMap", "Inline_InverseToggleMap"},
                                       {"Ours_DisplayFloat1", "Snprintf_Float1"},
                                       {"Ours_DisplayFloat1", "ToChars_Float1"}});
}
