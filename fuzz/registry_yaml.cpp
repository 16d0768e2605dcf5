// Arbitrary text as the machine's registry file: it either replaces the tree
// (0) or leaves it as it was (-1); every value it gives is text, keys and
// value names are found whatever their ASCII case, and the install-location
// indicators read from it give a valid path or an error.
#include "files/FMSystemFolders.h"
#include "files/ZCStPath.h"
#include "fuzz/FuzzCheck.h"
#include "platform/PlatformRegistry.h"

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>

namespace tl = TOLVA_NAMESPACE;
namespace reg = tl::Platform::Registry;

namespace {

using tolva_fuzz::Check;

const char* const kIndicators[] = {"MainInstallationFolder",  "MainPluginFolder",     "V9PluginFolder",
                                   "ZPAPIShellsFolder",       "RavelleModulesFolder", "LXStudioModulesFolder",
                                   "LXForVenueModulesFolder", "Korvo1ModulesFolder",  "LXStudio2ModulesFolder",
                                   "V10PluginFolder"};
const char* const kNames[] = {"LocationTolva", "Location", "LocationV9", "LocationV10", "Tolva LXStudio2 Modules", ""};

std::string Swapped(const char* text)
{
    std::string s(text);
    for (char& c : s)
        c = std::isupper(static_cast<unsigned char>(c)) ? char(std::tolower(static_cast<unsigned char>(c)))
                                                        : char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A value the document cannot hold unless it names it: it must survive a
    // refused document.
    reg::SetString(reg::eCurrentUser, reg::e32BitView, "Fuzz\\Sentinel", "Kept", "yes");
    const int rc = reg::LoadFromYAMLText(std::string(reinterpret_cast<const char*>(data), size));
    Check(rc == 0 || rc == -1);
    reg::EValueType type = reg::eBinary;
    std::string bytes;
    if (rc != 0) {
        Check(reg::QueryValue(reg::eCurrentUser, reg::e32BitView, "Fuzz\\Sentinel", "Kept", type, bytes) == 0);
        Check(type == reg::eString && bytes == "yes");
    }
    for (reg::EView view : {reg::eDefaultView, reg::e32BitView, reg::e64BitView}) {
        for (const char* name : kNames) {
            const int a = reg::QueryValue(reg::eLocalMachine, view, "SOFTWARE\\Tolva", name, type, bytes);
            Check(a == 0 || a == -1002 || a == -29);
            Check(a != 0 || type == reg::eString);
            const std::string first = bytes;
            const int b = reg::QueryValue(reg::eLocalMachine, view, Swapped("SOFTWARE\\Tolva").c_str(),
                                          Swapped(name).c_str(), type, bytes);
            Check(a == b && first == bytes);
        }
    }
    for (const char* indicator : kIndicators) {
        tl::FM::ZCStPath path;
        if (tl::FM::GetPathFromIndicator(indicator, path) == 0)
            Check(path.IsValid());
    }
    return 0;
}
