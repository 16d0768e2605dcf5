// Fitting a value text of 13 characters and a text of 255 characters into a
// width that needs a cut (cutting the middle, as value windows do, cutting
// the end, and shortening the name) against measuring the same text once;
// each fitting reports how many measurements it made.
#include "bench/BenchRatio.h"
#include "foundation/ZCFixedString.h"
#include "platform/PlatformGDI.h"
#include "views/ZCTextObject.h"

#include <benchmark/benchmark.h>

#include <string>

namespace tl = TOLVA_NAMESPACE;

namespace {

// Built once, on first call. Each piece is 32 characters long while the number has one digit, so
// eight pieces give 256, and the resize drops the final space to leave exactly 255.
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

// What a value window shows, and a width of about 60 % of it.
const char* const kValue = "Gain -12.5 dB";
// The full width is measured on the first call and kept. Multiplying before dividing matters in
// integer arithmetic: a width of 80 gives 480 / 10 = 48, whereas 6 / 10 on its own would be 0.
unsigned ValueWidth()
{
    static const unsigned width = unsigned(tl::PluginViewManager::ZCTextObject().CalculateTextBox(kValue).width);
    return width * 6 / 10;
}

// Shared body of the six truncation benchmarks. Width is an argument, so the measurement that
// ValueWidth may make is over before the query counter is read here.
void Fit(benchmark::State& state, const char* text, const char* filler, unsigned width, tl::ETruncationTextMode mode)
{
    tl::PluginViewManager::ZCTextObject object;
    const int before = tl::Platform::TextExtentQueryCount();
    for (auto _ : state) {
        // A fresh output for each fitting, so no result builds on the one before; its capacity is
        // well above the 255 characters of the longer text.
        tl::ZCFixedString<1023> out;
        benchmark::DoNotOptimize(object.TruncateStringToPixelsSize(text, filler, width, mode, out));
    }
    // The query count is a running total of the platform layer, so the difference is divided by
    // the iterations: 300 queries in 100 iterations report 3 measurements per fitting.
    state.counters["measurements"] = double(tl::Platform::TextExtentQueryCount() - before) / double(state.iterations());
}

void TruncateValueMiddle(benchmark::State& state)
{
    Fit(state, kValue, "...", ValueWidth(), tl::TruncTextToMiddle);
}
void TruncateValueEnd(benchmark::State& state)
{
    Fit(state, kValue, "...", ValueWidth(), tl::TruncTextToEnd);
}
void TruncateValueShortName(benchmark::State& state)
{
    Fit(state, kValue, "...", ValueWidth(), tl::TruncShortenText);
}
void TruncateMiddle(benchmark::State& state)
{
    Fit(state, Text().c_str(), "..", 300, tl::TruncTextToMiddle);
}
void TruncateEnd(benchmark::State& state)
{
    Fit(state, Text().c_str(), "..", 300, tl::TruncTextToEnd);
}
void TruncateShortName(benchmark::State& state)
{
    Fit(state, Text().c_str(), "..", 300, tl::TruncShortenText);
}

// The reference cost: one text box calculation per iteration, on an object built outside the loop
// just as in Fit.
void Measure(benchmark::State& state, const char* text)
{
    tl::PluginViewManager::ZCTextObject object;
    for (auto _ : state)
        benchmark::DoNotOptimize(object.CalculateTextBox(text));
}
void CalculateValueBox(benchmark::State& state)
{
    Measure(state, kValue);
}
void CalculateTextBox(benchmark::State& state)
{
    Measure(state, Text().c_str());
}

BENCHMARK(TruncateValueMiddle);
BENCHMARK(TruncateValueEnd);
BENCHMARK(TruncateValueShortName);
BENCHMARK(CalculateValueBox);
BENCHMARK(TruncateMiddle);
BENCHMARK(TruncateEnd);
BENCHMARK(TruncateShortName);
BENCHMARK(CalculateTextBox);

} // namespace

// Each fitting is set against measuring the same text, so a ratio reads as the number of plain
// measurements one fitting costs. The strings must equal the function names, which is what
// BENCHMARK registers.
int main(int argc, char** argv)
{
    return tolva_bench::RunWithRatios(argc, argv,
                                      {{"TruncateValueMiddle", "CalculateValueBox"},
                                       {"TruncateValueEnd", "CalculateValueBox"},
                                       {"TruncateValueShortName", "CalculateValueBox"},
                                       {"TruncateMiddle", "CalculateTextBox"},
                                       {"TruncateEnd", "CalculateTextBox"},
                                       {"TruncateShortName", "CalculateTextBox"}});
}
