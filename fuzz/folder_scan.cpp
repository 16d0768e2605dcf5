// Arbitrary bytes as a bundle's prescan document, algorithm description and
// process description (split at the first two NUL bytes), scanned through
// both roads of the maker's scanner: no crash, no exception, and the file's
// record keeps its path and the reasons set on it.
#include "files/RMResourceManager.h"
#include "scanner/ZCTolvaPluginFolderScanner.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace tl = TOLVA_NAMESPACE;

namespace {

void Write(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Made once; never destroyed, so the clean-up at exit can still name it.
const std::filesystem::path& Root()
{
    static const std::filesystem::path* root = new std::filesystem::path(
        std::filesystem::temp_directory_path() / ("tolva_fuzz_scan_" + std::to_string(::getpid())));
    return *root;
}

const std::filesystem::path& Folder()
{
    static const std::filesystem::path folder = [] {
        const std::filesystem::path& root = Root();
        ::setenv("HOME", (root / "home").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root / "home/.config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (root / "home/.local/share").c_str(), 1);
        const std::filesystem::path res = root / "plugins/Fuzz.bundle/Contents/Resources";
        std::filesystem::create_directories(res.parent_path() / "Linux64");
        Write(res / "extensions.txt", "ProcessXML .xml\nAlgXML .xml\nPrescan .xml\nXinf .xml\n");
        Write(res / "Affiliations/1", "jrTL");
        Write(res / "Xinf/InfoXML.xml", "<Xinf><Versions><APIVersion>10.0.4.15</APIVersion><InternalVersion>2.0.0.0"
                                        "</InternalVersion></Versions><PluginExternalVersion>2.0"
                                        "</PluginExternalVersion></Xinf>");
        Write(res / "ProcessXML/1000.xml", "<ProcessXML/>");
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(Root(), ignored);
        });
        return root / "plugins";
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path& folder = Folder();
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t a = input.find('\0');
    const size_t b = a == std::string::npos ? a : input.find('\0', a + 1);
    const std::filesystem::path res = folder / "Fuzz.bundle/Contents/Resources";
    Write(res / "Prescan/1000.xml", input.substr(0, a));
    Write(res / "AlgXML/1001.xml", a == std::string::npos ? std::string() : input.substr(a + 1, b - a - 1));
    Write(res / "ProcessXML/1001.xml", b == std::string::npos ? std::string() : input.substr(b + 1));

    for (bool ignorePrescan : {true, false}) {
        tl::ZSC::ZCTolvaPluginFolderScanner scanner("fuzz");
        scanner.SetPluginFolderPath(tl::FM::ZCStPath(folder.c_str()));
        scanner.SetPluginScanFilterForFolder(Filter());
        scanner.SetIgnorePrescanResource(ignorePrescan);
        tl::ZSC::ZCPluginDiskScannerResults results;
        if (scanner.ScanFolderForComponents(results) != 0 || results.GetFiles().size() != 1)
            std::abort();
        const tl::ZSC::ZCScannedFile& file = results.GetFiles()[0];
        // The record stays the bundle's, and only the reasons these inputs can
        // cause are set: a missing resource, component types and sub-types.
        constexpr unsigned kPossible = (1u << 4) | (1u << 13) | (1u << 14);
        if (file.m_Info.pluginFilePath.GetLeaf() != "Fuzz.bundle" || (file.m_Reasons.Value() & ~kPossible) != 0)
            std::abort();
    }
    return 0;
}
