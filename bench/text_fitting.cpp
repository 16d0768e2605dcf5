// Fitting a text of 255 characters into a width (cutting the middle, and
// shortening the name) against measuring it once; each fitting reports how
// many measurements it made.
#include "bench/BenchRatio.h"
#include "foundation/ZCFixedString.h"
#include "platform/PlatformGDI.h"
#include "views/ZCTextObject.h"

#include <benchmark/benchmark.h>

#include <string>

namespace tl = TOLVA_NAMESPACE;

namespace {

const std::string& Text()
{
    static const std::string text = [] {
        std::string t;
        for (int i = 0; t.size() < 255; ++i)
            t += "Gain Threshold Release Attack " + std::to_string(i) + " ";
        t.resize(255);
        return t;
    }();
    return text;
}

void Fit(benchmark::State& state, tl::ETruncationTextMode mode)
{
    tl::PluginViewManager::ZCTextObject object;
    const int before = tl::Platform::TextExtentQueryCount();
    for (auto _ : state) {
        tl::ZCFixedString<1023> out;
        benchmark::DoNotOptimize(object.TruncateStringToPixelsSize(Text().c_str(), "..", 300, mode, out));
    }
    state.counters["measurements"] = double(tl::Platform::TextExtentQueryCount() - before) / double(state.iterations());
}

void TruncateMiddle(benchmark::State& state)
{
    Fit(state, tl::TruncTextToMiddle);
}
void TruncateShortName(benchmark::State& state)
{
    Fit(state, tl::TruncShortenText);
}

void CalculateTextBox(benchmark::State& state)
{
    tl::PluginViewManager::ZCTextObject object;
    for (auto _ : state)
        benchmark::DoNotOptimize(object.CalculateTextBox(Text().c_str()));
}

BENCHMARK(TruncateMiddle);
BENCHMARK(TruncateShortName);
BENCHMARK(CalculateTextBox);

} // namespace

int main(int argc, char** argv)
{
    return tolva_bench::RunWithRatios(
        argc, argv, {{"TruncateMiddle", "CalculateTextBox"}, {"TruncateShortName", "CalculateTextBox"}});
}
