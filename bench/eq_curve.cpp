// EQ response curve of 10 sections over 1000 points: recomputing the one
// section that changed (the cached contributions of the others are reused)
// against recomputing all ten.
#include "bench/BenchRatio.h"
#include "dsp/Biquad.h"
#include "dsp/FilterDesign.h"

#include <cmath>
#include <vector>

namespace tl = TOLVA_NAMESPACE;

namespace {

constexpr unsigned kPoints = 1000;
constexpr unsigned kSections = 10;
constexpr int kRate = 48000;

// Maps an axis state from 0 to 1000 onto 20 Hz to 20 kHz with equal ratios per step: state 500
// gives 20 * 1000^0.5, about 632 Hz.
double LogAxisHz(double state, tl::sSCALE_INFO*)
{
    return 20.0 * std::pow(1000.0, state / 1000.0);
}

struct Eq {
    Eq()
        : points(kPoints), e1(kPoints), e2(kPoints), caches(kSections, std::vector<int16_t>(kPoints)),
          sections(kSections)
    {
        ZUInit_ZPlain_Axes<short>(kPoints, points.data(), &LogAxisHz, nullptr, e1.data(), e2.data(), kRate, 0.0);
        // The sections are spread over the axis at states 50, 150 and so on up to 950, with the
        // fourth argument falling from 6 to -3.
        for (unsigned i = 0; i < kSections; ++i) {
            const double state = 50.0 + 100.0 * i;
            ComputeMitraBiquad(0, LogAxisHz(state, nullptr), 1.0 + 0.3 * i, 6.0 - i, &sections[i], kRate);
            sections[i].centre = static_cast<int32_t>(state);
            // The section keeps a raw pointer into caches, so caches must not be resized while the
            // sections are in use, and an Eq is not to be copied.
            sections[i].curveCache = caches[i].data();
        }
        // One pass over the whole curve before any timing, so that the timed rounds start with
        // computed contributions.
        Compute();
    }
    void Compute()
    {
        Compute_Eq_Curve<short>(kPoints, kSections, sections.data(), points.data(), e1.data(), e2.data(), 100.0);
    }
    std::vector<tl::ZCPoint2D<short>> points;
    std::vector<TTolvaComplex<double>> e1, e2;
    std::vector<std::vector<int16_t>> caches;
    std::vector<BIQUAD> sections;
};

// Each round changes one section's gain; `all` also marks the other nine.
void ChangeOneSection(benchmark::State& state, bool all)
{
    Eq eq;
    double gain = 3.0;
    for (auto _ : state) {
        // Flipping the sign gives section 4 new coefficients in each round; both variants pay for
        // this design step.
        gain = -gain;
        ComputeMitraBiquad(0, 1000.0, 1.6, gain, &eq.sections[4], kRate);
        // Zero in recomputeFlag asks for a recomputation. The address comparison picks section 4
        // alone unless `all` is set.
        for (BIQUAD& s : eq.sections)
            if (all || &s == &eq.sections[4])
                s.recomputeFlag = 0;
        eq.Compute();
        benchmark::DoNotOptimize(eq.points.data());
    }
}

void BM_IncrementalOneSection(benchmark::State& state)
{
    ChangeOneSection(state, false);
}

void BM_FullRecompute(benchmark::State& state)
{
    ChangeOneSection(state, true);
}

} // namespace

BENCHMARK(BM_IncrementalOneSection)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullRecompute)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return tolva_bench::RunWithRatios(argc, argv, {{"BM_IncrementalOneSection", "BM_FullRecompute"}});
}
