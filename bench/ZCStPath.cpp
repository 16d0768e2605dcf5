// Path construction (text, normalisation, completeness check, cached text)
// against boost::filesystem::path(text).lexically_normal().
#include "files/ZCStPath.h"

#include <benchmark/benchmark.h>
#include <boost/filesystem/path.hpp>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;

namespace {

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
        benchmark::DoNotOptimize(path.GetPathRef());
    }
}

void BM_BoostLexicallyNormal(benchmark::State& state)
{
    const char* text = kTexts[state.range(0)];
    for (auto _ : state) {
        boost::filesystem::path path = boost::filesystem::path(text).lexically_normal();
        benchmark::DoNotOptimize(path.native().data());
    }
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            m_Times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (int i = 0; i < 3; ++i) {
            std::string ours = "BM_ZCStPathFromText/" + std::to_string(i);
            std::string anchor = "BM_BoostLexicallyNormal/" + std::to_string(i);
            if (m_Times.count(ours) && m_Times.count(anchor) && m_Times[ours] > 0)
                std::printf("ratio path %d: ZCStPath time / lexically_normal time = %.3f\n", i,
                            m_Times[ours] / m_Times[anchor]);
        }
    }

private:
    std::map<std::string, double> m_Times;
};

} // namespace

BENCHMARK(BM_ZCStPathFromText)->DenseRange(0, 2);
BENCHMARK(BM_BoostLexicallyNormal)->DenseRange(0, 2);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
