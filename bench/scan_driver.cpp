// The scan driver over a host's scan view naming two folders of bundles
// (view search, folder resolution, scan, view filter, host notification)
// against the maker's folder scanner alone over the same two folders.
#include "files/FMSystemFolders.h"
#include "files/ZCStPath.h"
#include "files/ZCStRes.h"
#include "scanner/ZCPluginScannerWithScanView.h"
#include "scanner/ZCTolvaPluginFolderScanner.h"

#include "BenchBundles.h"
#include "BenchRatio.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

namespace tl = TOLVA_NAMESPACE;

namespace {

// One component for each bundle, so two folders of 100 give the 200 that both benchmarks check
// for.
constexpr int kBundlesPerFolder = 100;
constexpr int kFolders = 2;

std::filesystem::path Root()
{
    static const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("tolva_bench_driver_" + std::to_string(::getpid()));
    return root;
}

// Folder 0 becomes "PluginsA" and folder 1 "PluginsB".
std::string FolderName(int folder)
{
    return std::string("Plugins") + char('A' + folder);
}

// The host bundle and its plug-in folders beside it.
void MakeTree()
{
    const std::filesystem::path host = Root() / "Shell.bundle" / "Contents" / "Resources";
    // Ties the resource type to a file suffix: ScanFilter with id 1000 is then the file
    // ScanFilter/1000.xml written next, and 1000 is the id both benchmarks pass on.
    tolva_bench::WriteBenchFile(host / "extensions.txt", "ScanFilter .xml\n");
    tolva_bench::WriteBenchFile(
        host / "ScanFilter" / "1000.xml",
        "<ScanFilter><Version><Minimal>1.0.0.0</Minimal><Maximal>5.0.0.0</Maximal></Version>"
        "<APIVersion><Minimal>1.0.0.0</Minimal><Maximal>20.0.0.0</Maximal></APIVersion>"
        "<ThngList><Thng>efct</Thng></ThngList><AffiliationList><Affiliation>jrTL</Affiliation>"
        "</AffiliationList><DisplayPluginsLocateDialog>false</DisplayPluginsLocateDialog></ScanFilter>");
    for (int folder = 0; folder < kFolders; ++folder)
        for (int n = 0; n < kBundlesPerFolder; ++n) {
            // Runs on across the folders, so subtypes stay distinct although the bundle names
            // repeat: Plugin5.bundle has k = 5 in the first folder and 105 in the second.
            const int k = folder * kBundlesPerFolder + n;
            const std::string sub = tolva_bench::BundleSubType(k);
            const std::filesystem::path res =
                Root() / FolderName(folder) / ("Plugin" + std::to_string(n) + ".bundle") / "Contents" / "Resources";
            tolva_bench::WriteBundleResources(res, "ProcessXML .xml\nAlgXML .xml\nXinf .xml\n", sub, k);
            // SubComp repeats the subtype given to the bundle's other resources, so the
            // algorithm's description belongs to that component.
            tolva_bench::WriteBenchFile(res / "AlgXML" / "1001.xml", "<AlgXML><cALGORITHM SubComp=\"" + sub +
                                                                         "\"><Name>x</Name></cALGORITHM></AlgXML>");
        }
    // The major-version view names one folder absolutely, one relatively.
    tl::FM::ZCStPath view(tl::eUserDomain, tl::eTolvaPreferencesFolder);
    // The view lies in the user's preferences folder, so the private home must be in place before
    // this function runs.
    view.Append("V10PluginFolder_ScanView.txt");
    tolva_bench::WriteBenchFile(view.GetNativePathString().c_str(),
                                "folders:\n- " + (Root() / FolderName(0)).string() + "\n- " + FolderName(1) + "\n");
}

// The user pointer is the address of the counter registered in BM_DriverScan; the component itself
// is ignored.
void Count(void* user, tl::TolvaComponentInfo&, tl::ZTResContainerType*)
{
    ++*static_cast<int*>(user);
}

void BM_DriverScan(benchmark::State& state)
{
    tl::RM::ZCStResContainer host(tl::FM::ZCStPath((Root() / "Shell.bundle").c_str()));
    tl::ZSC::ZCTolvaPluginFolderScanner scanner("bench");
    // Built from the host container and the scanner, and declared after both, so it is destroyed
    // before them.
    tl::ZSC::ZCPluginScannerWithScanView driver(host.GetResContainerRef(), scanner, 1000);
    int told = 0;
    driver.SetSubComponentWasRegisteredFunc(&told, &Count);
    for (auto _ : state) {
        // The callback adds to the same counter in every pass; without the reset, the check
        // against 200 would fail from the second pass on.
        told = 0;
        tl::ZSC::ZCPluginDiskScannerResults results;
        driver.ScanForComponents(results);
        if (told != kFolders * kBundlesPerFolder)
            state.SkipWithError("not every component reached the host");
        benchmark::DoNotOptimize(results);
    }
}

void BM_FolderScannerOnly(benchmark::State& state)
{
    tl::RM::ZCStResContainer host(tl::FM::ZCStPath((Root() / "Shell.bundle").c_str()));
    tl::ZSC::ZCScanFilter filter;
    // The filter is read once, before the timing, so this side measures the folder scans and the
    // filter's use but not its loading.
    filter.ReadFromResource(host.GetResContainerRef(), 1000);
    tl::ZSC::ZCTolvaPluginFolderScanner scanner("bench");
    for (auto _ : state) {
        tl::ZSC::ZCPluginDiskScannerResults results;
        // BeforeScan and AfterScan enclose both folders, and the filter is set once for the two.
        // The path is changed before each scan, and both scans add to one result, hence the check
        // against the total of 200.
        scanner.BeforeScan();
        scanner.SetPluginScanFilterForFolder(filter);
        for (int folder = 0; folder < kFolders; ++folder) {
            scanner.SetPluginFolderPath(tl::FM::ZCStPath((Root() / FolderName(folder)).c_str()));
            scanner.ScanFolderForComponents(results);
        }
        scanner.AfterScan();
        if (results.GetNumComponents() != kFolders * kBundlesPerFolder)
            state.SkipWithError("not every bundle was listed");
        benchmark::DoNotOptimize(results);
    }
}

} // namespace

BENCHMARK(BM_DriverScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FolderScannerOnly)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Has to come before MakeTree, which writes the view file into the preferences folder of
    // whatever home is set.
    tolva_bench::UsePrivateHome((Root() / "home").string());
    MakeTree();
    const int result = tolva_bench::RunWithRatios(argc, argv, {{"BM_DriverScan", "BM_FolderScannerOnly"}});
    std::error_code ignored;
    // The private home lies below Root(), so this removes it together with the bundles.
    std::filesystem::remove_all(Root(), ignored);
    return result;
}
