// The maker's folder scanner over a folder of bundles, file road and prescan
// road, against a raw walk of the same folder (opendir/readdir) that reads
// and parses, with expat and no handlers, the information, process and
// algorithm files of each bundle.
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
#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;

namespace {

constexpr int kBundles = 200;

std::string Folder()
{
    static const std::string folder = [] {
        const std::filesystem::path root =
            std::filesystem::temp_directory_path() / ("tolva_bench_scan_" + std::to_string(::getpid()));
        for (int n = 0; n < kBundles; ++n) {
            const std::string sub = tolva_bench::BundleSubType(n);
            const std::filesystem::path res =
                root / ("Plugin" + std::to_string(n) + ".bundle") / "Contents" / "Resources";
            tolva_bench::WriteBundleResources(res, "ProcessXML .xml\nAlgXML .xml\nPrescan .xml\nXinf .xml\n", sub, n);
            tolva_bench::WriteBenchFile(res / "AlgXML" / "1001.xml",
                                        "<AlgXML><cALGORITHM SubComp=\"" + sub +
                                            "\"><Name>x</Name><IsVirtualInstrument/></cALGORITHM></AlgXML>");
            tolva_bench::WriteBenchFile(res / "Prescan" / "1000.xml",
                                        "<Prescan><TolvaComponentInfo><componentType>efct</componentType>"
                                        "<componentSubType>" +
                                            sub + "</componentSubType><shortName>Comp" + std::to_string(n) +
                                            "</shortName></TolvaComponentInfo></Prescan>");
        }
        return root.string();
    }();
    return folder;
}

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

void ScanFolder(benchmark::State& state, bool ignorePrescan)
{
    tl::ZSC::ZCTolvaPluginFolderScanner scanner("bench");
    scanner.SetPluginFolderPath(tl::FM::ZCStPath(Folder().c_str()));
    scanner.SetPluginScanFilterForFolder(Filter());
    scanner.SetIgnorePrescanResource(ignorePrescan);
    for (auto _ : state) {
        tl::ZSC::ZCPluginDiskScannerResults results;
        scanner.ScanFolderForComponents(results);
        if (results.GetNumComponents() != kBundles)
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

bool ParseFile(const std::string& path, std::vector<char>& buffer)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    buffer.resize(1 << 16);
    const size_t n = std::fread(buffer.data(), 1, buffer.size(), f);
    std::fclose(f);
    XML_Parser parser = XML_ParserCreate(nullptr);
    const bool ok = XML_Parse(parser, buffer.data(), static_cast<int>(n), 1) == XML_STATUS_OK;
    XML_ParserFree(parser);
    return ok;
}

void BM_RawWalkAndParse(benchmark::State& state)
{
    const std::string folder = Folder();
    std::vector<char> buffer;
    static const char* const files[] = {"/Contents/Resources/Xinf/InfoXML.xml",
                                        "/Contents/Resources/ProcessXML/1001.xml",
                                        "/Contents/Resources/AlgXML/1001.xml"};
    for (auto _ : state) {
        int parsed = 0;
        DIR* dir = opendir(folder.c_str());
        while (dirent* entry = readdir(dir)) {
            const size_t len = std::strlen(entry->d_name);
            if (len < 7 || std::strcmp(entry->d_name + len - 7, ".bundle") != 0)
                continue;
            const std::string bundle = folder + "/" + entry->d_name;
            for (const char* file : files)
                parsed += ParseFile(bundle + file, buffer);
        }
        closedir(dir);
        if (parsed != 3 * kBundles)
            state.SkipWithError("not every file was parsed");
        benchmark::DoNotOptimize(parsed);
    }
}

} // namespace

BENCHMARK(BM_FileRoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawWalkAndParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrescanRoad)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    const std::string home =
        std::filesystem::temp_directory_path() / ("tolva_bench_home_" + std::to_string(::getpid()));
    tolva_bench::UsePrivateHome(home);
    Folder();
    const int result = tolva_bench::RunWithRatios(
        argc, argv, {{"BM_FileRoad", "BM_RawWalkAndParse"}, {"BM_PrescanRoad", "BM_FileRoad"}});
    std::error_code ignored;
    std::filesystem::remove_all(Folder(), ignored);
    std::filesystem::remove_all(home, ignored);
    return result;
}
