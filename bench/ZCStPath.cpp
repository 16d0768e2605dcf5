// Path construction (text, normalisation, completeness check, cached text)
// against boost::filesystem::path(text).lexically_normal().
#include "files/ZCStPath.h"

#include "BenchRatio.h"

#include <benchmark/benchmark.h>
#include <boost/filesystem/path.hpp>

#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;

namespace {

// The second text exercises normalisation: its "plugins/../plugins/./" collapses to "plugins/".
// The first needs no such removal, and the third ends in a separator.
const char* const kTexts[] = {
    "/home/user/.config/Tolva Audio/Preferences/Plug-In Settings/Compressor.xps",
    "/opt/tolva/plugins/../plugins/./Equalizer.bundle/Contents/Resources/GUIXML/1000.xml",
    "/var/lib/Tolva Audio/ScanView/",
};

void BM_ZCStPathFromText(benchmark::State& state)
{
    const char* text = kTexts[state.range(0)];
    for (auto _ : state) {
        tl::FM::ZCStPath path(text);
        // Passing the result to DoNotOptimize keeps the compiler from discarding the construction
        // as unused.
        benchmark::DoNotOptimize(path.GetPathRef());
    }
}

void BM_BoostLexicallyNormal(benchmark::State& state)
{
    const char* text = kTexts[state.range(0)];
    for (auto _ : state) {
        // lexically_normal works on the text alone, so the files need not exist and no disk access
        // is timed.
        boost::filesystem::path path = boost::filesystem::path(text).lexically_normal();
        benchmark::DoNotOptimize(path.native().data());
    }
}

} // namespace

// DenseRange includes both ends, giving arguments 0, 1 and 2. A new entry in kTexts needs a wider
// range here and another pair in main.
BENCHMARK(BM_ZCStPathFromText)->DenseRange(0, 2);
BENCHMARK(BM_BoostLexicallyNormal)->DenseRange(0, 2);

int main(int argc, char** argv)
{
    return tolva_bench::RunWithRatios(argc, argv,
                                      {{"BM_ZCStPathFromText/0", "BM_BoostLexicallyNormal/0"},
                                       {"BM_ZCStPathFromText/1", "BM_BoostLexicallyNormal/1"},
                                       {"BM_ZCStPathFromText/2", "BM_BoostLexicallyNormal/2"}});
}
