#pragma once
// Plug-in bundles for the scanner benches: one writer of files and of the
// resources every bench bundle shares, and a private home for the run.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace tolva_bench {

inline void WriteBenchFile(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A distinct four-letter subtype for each bundle number below 26^3.
inline std::string BundleSubType(int n)
{
    return std::string("a") + char('a' + n / 676 % 26) + char('a' + n % 26) + char('a' + n / 26 % 26);
}

// Below res (a bundle's Contents/Resources): the resource list, the Linux64
// folder, the affiliation, the information and the process description of
// component "Comp<n>" as ids 1000 and 1001. The algorithm file is the caller's.
inline void WriteBundleResources(const std::filesystem::path& res, const std::string& extensions,
                                 const std::string& sub, int n)
{
    std::filesystem::create_directories(res.parent_path() / "Linux64");
    WriteBenchFile(res / "extensions.txt", extensions);
    WriteBenchFile(res / "Affiliations" / "1", "jrTL");
    WriteBenchFile(res / "Xinf" / "InfoXML.xml",
                   "<Xinf><Versions><APIVersion>10.0.4.15</APIVersion><InternalVersion>2.0.0.0</InternalVersion>"
                   "</Versions><PluginExternalVersion>2.0</PluginExternalVersion><VendorName>Tolva Audio</VendorName>"
                   "</Xinf>");
    const std::string process =
        "<ProcessXML><SubComponent><SubComponentType Name=\"Comp" + std::to_string(n) + "\">" + sub +
        "</SubComponentType><ProcessCodeMatch><thng>efct</thng><ProcessCodeDescriptionID final=\"yes\">D"
        "</ProcessCodeDescriptionID></ProcessCodeMatch></SubComponent><ProcessCodeDescription ID=\"D\">"
        "<ProcessFunctionName>Proc</ProcessFunctionName><States>4</States></ProcessCodeDescription>"
        "</ProcessXML>";
    WriteBenchFile(res / "ProcessXML" / "1000.xml", process);
    WriteBenchFile(res / "ProcessXML" / "1001.xml", process);
}

// Feature flags and folders below a private home, never the user's.
inline void UsePrivateHome(const std::string& home)
{
    std::filesystem::create_directories(home);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
}

} // namespace tolva_bench
