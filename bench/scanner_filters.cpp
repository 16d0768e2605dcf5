// Scan-view filtering of scan results against a hand-written loop that
// lower-cases the same paths and searches each entry with std::string::find,
// and the expansion of a bundle's process description into its components
// against a deep copy of the same parsed tree.
#include "files/ZCStRes.h"
#include "scanner/ZCPluginDiskScannerResults.h"
#include "scanner/ZCScanViewSpec.h"
#include "scanner/ZCTolvaComponentInfoList.h"
#include "xml/CXMLElement.h"
#include "xml/XMLResource.h"

#include "BenchRatio.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;

namespace {

constexpr int kFiles = 10000;
constexpr int kEntries = 50;

// Holds one set of paths and entries in two forms: scan results and a view for the tested filter,
// plain strings for the hand-written loop.
struct FilterFixture {
    tl::ZSC::ZCPluginDiskScannerResults results;
    tl::ZSC::ZCScanViewSpec view;
    std::vector<std::string> paths, include, exclude;

    FilterFixture()
    {
        char text[256];
        for (int i = 0; i < kFiles; ++i) {
            // The remainders spread the files over vendors and suites: file 40 becomes
            // Vendor03/Suite 7/Plugin00040.bundle.
            std::snprintf(text, sizeof text, "/home/user/Plug-Ins/Vendor%02d/Suite %d/Plugin%05d.bundle", i % 37,
                          i % 11, i);
            tl::ZSC::ZCScannedFile file{tl::FM::ZCStPath(text)};
            file.m_Components.Add(tl::TolvaComponentInfo());
            results.GetFiles().push_back(file);
            // The path is read back from the scanned file rather than taken from the buffer, so
            // both sides search the same text.
            paths.emplace_back(file.m_Info.pluginFilePath.GetPathString().c_str());
        }
        // Only the last include entry matches, and no exclude entry does, so
        // every path is searched for all hundred entries and nothing is dropped.
        for (int i = 0; i < kEntries; ++i) {
            std::snprintf(text, sizeof text, "Vendor%02d/Suite X%d", i, i);
            // The suites in the paths are plain numbers, so "Suite X" entries cannot match. The
            // last entry matches only after folding both case and separator: "PLUG-INS\" becomes
            // "plug-ins/", which every path contains.
            view.GetIncludeOnly().emplace_back(i + 1 == kEntries ? "PLUG-INS\\" : text);
            // Folded, this reads "old/plugin00000.bundle", while in the paths a suite number
            // stands before the slash, so none is excluded.
            std::snprintf(text, sizeof text, "Old\\Plugin%05d.bundle", i);
            view.GetExclude().emplace_back(text);
        }
        // The entries are lowered once, here; the paths are lowered anew in each Anchor pass and
        // so count towards its time.
        for (const auto& e : view.GetIncludeOnly())
            include.push_back(Lowered(e.c_str()));
        for (const auto& e : view.GetExclude())
            exclude.push_back(Lowered(e.c_str()));
    }

    static std::string Lowered(const char* text)
    {
        std::string out(text);
        for (char& c : out)
            c = c == '\\' ? '/' : (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
        return out;
    }

    // Every call filters the same results object again. The work stays equal from call to call
    // only while the entries drop nothing, so a changed entry list must keep that property.
    void Ours() { benchmark::DoNotOptimize(view.FilterScanResults(results)); }

    void Anchor()
    {
        // Declared outside the loop so that its buffer can be reused from path to path instead of
        // being allocated for each.
        std::string lowered;
        int kept = 0;
        for (const std::string& path : paths) {
            lowered = path;
            for (char& c : lowered)
                c = c == '\\' ? '/' : (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
            bool in = false;
            // The match is the last of the 50 entries, so the early exit saves nothing. With the
            // 50 exclude searches below, a pass makes 100 searches for each of 10000 paths, a
            // million in all.
            for (const std::string& e : include)
                if (lowered.find(e) != std::string::npos) {
                    in = true;
                    break;
                }
            bool out = false;
            for (const std::string& e : exclude)
                if (lowered.find(e) != std::string::npos) {
                    out = true;
                    break;
                }
            kept += in && !out;
        }
        benchmark::DoNotOptimize(kept);
    }
};

// One fixture serves the registered benchmarks and the rounds printed at the end, so both measure
// the same data.
FilterFixture& Filter()
{
    static FilterFixture fixture;
    return fixture;
}

struct SubComponentFixture {
    tl::RM::ZCStResContainer* container = nullptr;
    tl::XML::CXMLElement* tree = nullptr;

    SubComponentFixture()
    {
        namespace fs = std::filesystem;
        const fs::path root = fs::temp_directory_path() / ("tolva_bench_" + std::to_string(::getpid()));
        const fs::path res = root / "Bench.bundle" / "Contents" / "Resources";
        fs::create_directories(res / "ProcessXML");
        fs::create_directories(root / "Bench.bundle" / "Contents" / "Linux64");
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file.
        std::ofstream(res / "extensions.txt") << "ProcessXML .xml\n";
        std::ofstream xml(res / "ProcessXML" / "1001.xml");
        xml << "<ProcessXML>\n";
        // 50 entries with 4 types each give the 200 components that Ours expects.
        for (int s = 0; s < 50; ++s) {
            // Entries 9, 19, 29, 39 and 49 carry the extra attribute; their components still count
            // towards the 200.
            xml << "<SubComponent" << (s % 10 == 9 ? " BlockAffiliation=\"ABCD\"" : "") << ">";
            // Builds a distinct four-character type for each component: s = 27 and t = 2 give
            // "SBb2", as 27 % 26 is 1 and 27 / 26 is 1.
            for (int t = 0; t < 4; ++t)
                xml << "<SubComponentType Name=\"Component " << s << "-" << t << "\">S" << char('A' + s % 26)
                    << char('a' + s / 26) << t << "</SubComponentType>";
            xml << "<ProcessCodeMatch><thng>aufx</thng><Native>Process</Native></ProcessCodeMatch></SubComponent>\n";
        }
        xml << "</ProcessXML>\n";
        // Closed by hand because the container and the parser below read the file while this
        // stream is still in scope; buffered text would be missing from it.
        xml.close();
        container = new tl::RM::ZCStResContainer(tl::FM::ZCStPath((root / "Bench.bundle").c_str()), 0);
        // Parses the same resource that Ours expands and leaves the tree for Anchor to copy, so
        // parsing is no part of Anchor's time.
        tl::GetXMLResource(*container, tl::ZCResKey("ProcessXML", 1001), tree);
    }

    void Ours()
    {
        std::vector<tl::TolvaComponentInfo> out;
        // Room for all 200 up front, so growing the vector does not add to the measured time.
        out.reserve(200);
        benchmark::DoNotOptimize(
            tl::SubCompTypeScanner(tl::TolvaComponentInfo()).BuildSubComponentList(*container, out));
        // A wrong count would make the timing meaningless, so the process stops at once.
        if (out.size() != 200)
            std::abort();
    }

    void Anchor()
    {
        // The copy is also destroyed within the call, so a pass covers building and freeing the
        // tree.
        tl::XML::CXMLElement copy(*tree);
        benchmark::DoNotOptimize(copy.size());
    }
};

SubComponentFixture& SubComponents()
{
    static SubComponentFixture fixture;
    return fixture;
}

void BM_FilterScanResults(benchmark::State& state)
{
    for (auto _ : state)
        Filter().Ours();
}
void BM_LowerAndFindLoop(benchmark::State& state)
{
    for (auto _ : state)
        Filter().Anchor();
}
void BM_BuildSubComponentList(benchmark::State& state)
{
    for (auto _ : state)
        SubComponents().Ours();
}
void BM_DeepCopyOfProcessTree(benchmark::State& state)
{
    for (auto _ : state)
        SubComponents().Anchor();
}

// Median and range of the per-round ratio, each round timing both sides back
// to back.
template <class Fixture> void Rounds(const char* name, Fixture& f, int perRound)
{
    using Clock = std::chrono::steady_clock;
    std::vector<double> ratios;
    // With an odd number of rounds the middle of the sorted ratios, index 7 of 15, is a true
    // median.
    for (int round = 0; round < 15; ++round) {
        const auto t0 = Clock::now();
        for (int i = 0; i < perRound; ++i)
            f.Ours();
        // This one reading ends the first side and starts the second, so nothing runs between them
        // and slow drifts of the machine affect both alike.
        const auto t1 = Clock::now();
        for (int i = 0; i < perRound; ++i)
            f.Anchor();
        const auto t2 = Clock::now();
        // Above 1 the tested code took longer than its anchor: 30 ms against 20 ms gives 1.5.
        ratios.push_back(std::chrono::duration<double>(t1 - t0).count() /
                         std::chrono::duration<double>(t2 - t1).count());
    }
    std::sort(ratios.begin(), ratios.end());
    std::printf("  %-45s median %.3f  min %.3f  max %.3f  (15 rounds)\n", name, ratios[ratios.size() / 2],
                ratios.front(), ratios.back());
}

} // namespace

BENCHMARK(BM_FilterScanResults);
BENCHMARK(BM_LowerAndFindLoop);
BENCHMARK(BM_BuildSubComponentList);
BENCHMARK(BM_DeepCopyOfProcessTree);

int main(int argc, char** argv)
{
    // Warm heap: freed blocks stay with the process.
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    mallopt(M_MMAP_THRESHOLD, 512 << 20);
    // Feature flags and folders below a private home, never the user's.
    const std::string home =
        std::filesystem::temp_directory_path() / ("tolva_bench_home_" + std::to_string(::getpid()));
    // The home and the variables are set before the run because the fixtures are built on first
    // use and should already see them.
    std::filesystem::create_directories(home);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
    const int result = tolva_bench::RunWithRatios(
        argc, argv,
        {{"BM_FilterScanResults", "BM_LowerAndFindLoop"}, {"BM_BuildSubComponentList", "BM_DeepCopyOfProcessTree"}});
    std::printf("\nper-round ratios (ours / anchor)\n");
    // The fixture is an argument, so it exists before the first clock reading even if no benchmark
    // has used it. The last number sets the calls to each side in a round.
    Rounds("FilterScanResults / lower+find loop", Filter(), 5);
    Rounds("BuildSubComponentList / deep copy", SubComponents(), 200);
    return result;
}
