// The maker's folder scanner over folders of 10, 100 and 1000 bundles, file
// road and prescan road, against a raw walk of the same folder
// (opendir/readdir) that reads and parses, with expat and no handlers, the
// information, process and algorithm files of each bundle.
#include "files/ZCStPath.h"
#include "scanner/ZCTolvaPluginFolderScanner.h"

#include "BenchBundles.h"
#include "BenchRatio.h"

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <expat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tl = TOLVA_NAMESPACE;

namespace {

constexpr int kSizes[] = {10, 100, 1000};

// The process id keeps two runs at the same time out of each other's folders. The path is fixed on
// the first call, so main removes the same tree that Folder filled.
std::filesystem::path Root()
{
    static const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("tolva_bench_scan_" + std::to_string(::getpid()));
    return root;
}

// A folder of n bundles, made on first use.
std::string Folder(int n)
{
    // The benchmark library may call a benchmark function several times while it settles the
    // iteration count; the map makes sure that a size is written to disk only once.
    static std::map<int, std::string> made;
    auto found = made.find(n);
    if (found != made.end())
        return found->second;
    const std::filesystem::path folder = Root() / std::to_string(n);
    for (int k = 0; k < n; ++k) {
        const std::string sub = tolva_bench::BundleSubType(k);
        const std::filesystem::path res =
            folder / ("Plugin" + std::to_string(k) + ".bundle") / "Contents" / "Resources";
        // BM_RawWalkAndParse also opens Xinf/InfoXML.xml and ProcessXML/1001.xml. They are not
        // written below, so this call has to supply them.
        tolva_bench::WriteBundleResources(res, "ProcessXML .xml\nAlgXML .xml\nPrescan .xml\nXinf .xml\n", sub, k);
        // The algorithm and prescan files carry the same subtype as the bundle, and k makes the
        // short name distinct: bundle 7 is listed as Comp7.
        tolva_bench::WriteBenchFile(res / "AlgXML" / "1001.xml",
                                    "<AlgXML><cALGORITHM SubComp=\"" + sub +
                                        "\"><Name>x</Name><IsVirtualInstrument/></cALGORITHM></AlgXML>");
        tolva_bench::WriteBenchFile(res / "Prescan" / "1000.xml",
                                    "<Prescan><TolvaComponentInfo><componentType>efct</componentType>"
                                    "<componentSubType>" +
                                        sub + "</componentSubType><shortName>Comp" + std::to_string(k) +
                                        "</shortName></TolvaComponentInfo></Prescan>");
    }
    // The size is recorded only after its last bundle is written, so an exception on the way
    // leaves no entry for a half-made folder.
    return made[n] = folder.string();
}

// The type is the efct that the prescan files declare. The version limits have to admit each
// generated bundle, because ScanFolder reports any other count as an error.
tl::ZSC::ZCScanFilter Filter()
{
    tl::ZSC::ZCScanFilter filter;
    filter.AddComponentType(tl::ZCFourCC("efct"));
    filter.AddAffiliation(tl::kTolvaAffiliation);
    filter.SetMinAllowedInternalVersion(tl::ZCVersion("1.0.0.0"));
    filter.SetMaxAllowedInternalVersion(tl::ZCVersion("5.0.0.0"));
    filter.SetMinAllowedAPIVersion(tl::ZCVersion("1.0.0.0"));
    filter.SetMaxAllowedAPIVersion(tl::ZCVersion("20.0.0.0"));
    return filter;
}

// Folder creation and scanner setup stay outside the timed loop. The scanner is reused between
// rounds, while the results object is new in each one, so counts do not add up.
void ScanFolder(benchmark::State& state, bool ignorePrescan)
{
    const int bundles = static_cast<int>(state.range(0));
    tl::ZSC::ZCTolvaPluginFolderScanner scanner("bench");
    scanner.SetPluginFolderPath(tl::FM::ZCStPath(Folder(bundles).c_str()));
    scanner.SetPluginScanFilterForFolder(Filter());
    scanner.SetIgnorePrescanResource(ignorePrescan);
    for (auto _ : state) {
        tl::ZSC::ZCPluginDiskScannerResults results;
        scanner.ScanFolderForComponents(results);
        // Guards the comparison: a scan that turned bundles away would do less work and look
        // faster than it is.
        if (results.GetNumComponents() != unsigned(bundles))
            state.SkipWithError("not every bundle was listed");
        benchmark::DoNotOptimize(results);
    }
}

void BM_FileRoad(benchmark::State& state)
{
    ScanFolder(state, true);
}

void BM_PrescanRoad(benchmark::State& state)
{
    ScanFolder(state, false);
}

// Returns true only if the file opens and is well-formed XML. The caller's buffer is reused, so it
// is allocated on the first call and keeps its size after that.
bool ParseFile(const std::string& path, std::vector<char>& buffer)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    // At most 65536 bytes are read. A longer file would be cut off there and fail to parse, so the
    // bundle files have to stay below this size.
    buffer.resize(1 << 16);
    const size_t n = std::fread(buffer.data(), 1, buffer.size(), f);
    std::fclose(f);
    XML_Parser parser = XML_ParserCreate(nullptr);
    // The final 1 tells expat that this is the whole document, so an empty or truncated file gives
    // an error instead of waiting for more input.
    const bool ok = XML_Parse(parser, buffer.data(), static_cast<int>(n), 1) == XML_STATUS_OK;
    XML_ParserFree(parser);
    return ok;
}

void BM_RawWalkAndParse(benchmark::State& state)
{
    const int bundles = static_cast<int>(state.range(0));
    const std::string folder = Folder(bundles);
    std::vector<char> buffer;
    static const char* const files[] = {"/Contents/Resources/Xinf/InfoXML.xml",
                                        "/Contents/Resources/ProcessXML/1001.xml",
                                        "/Contents/Resources/AlgXML/1001.xml"};
    for (auto _ : state) {
        int parsed = 0;
        DIR* dir = opendir(folder.c_str());
        while (dirent* entry = readdir(dir)) {
            const size_t len = std::strlen(entry->d_name);
            // Compares the last seven characters: "Plugin0.bundle" has 14, so the comparison
            // starts at index 7. The length test comes first, as it keeps the pointer inside short
            // names such as "." and "..".
            if (len < 7 || std::strcmp(entry->d_name + len - 7, ".bundle") != 0)
                continue;
            const std::string bundle = folder + "/" + entry->d_name;
            for (const char* file : files)
                parsed += ParseFile(bundle + file, buffer);
        }
        closedir(dir);
        // Three files per bundle, so a folder of 10 must give 30.
        if (parsed != 3 * bundles)
            state.SkipWithError("not every file was parsed");
        benchmark::DoNotOptimize(parsed);
    }
}

} // namespace

// The arguments repeat kSizes, from which main builds the names of the pairs, such as
// BM_FileRoad/100. A size added in one place has to be added in the other.
BENCHMARK(BM_FileRoad)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawWalkAndParse)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrescanRoad)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    const std::string home =
        std::filesystem::temp_directory_path() / ("tolva_bench_home_" + std::to_string(::getpid()));
    tolva_bench::UsePrivateHome(home);
    std::vector<std::pair<std::string, std::string>> pairs;
    for (int n : kSizes) {
        // The folders are made before the run, so the benchmark functions find them in the map and
        // write nothing.
        Folder(n);
        const std::string arg = std::string("/").append(std::to_string(n));
        pairs.emplace_back("BM_FileRoad" + arg, "BM_RawWalkAndParse" + arg);
    }
    for (int n : kSizes)
        pairs.emplace_back(std::string("BM_PrescanRoad/").append(std::to_string(n)),
                           std::string("BM_FileRoad/").append(std::to_string(n)));
    const int result = tolva_bench::RunWithRatios(argc, argv, pairs);
    // The error_code overload does not throw, so a failed removal leaves the result of the run as
    // it is.
    std::error_code ignored;
    std::filesystem::remove_all(Root(), ignored);
    std::filesystem::remove_all(home, ignored);
    return result;
}
