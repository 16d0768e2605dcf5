#pragma once
// What the presets benches share: their folders and the text of a preset.
#include "platform/PlatformFolders.h"

#include <boost/filesystem.hpp>

#include <unistd.h>

#include <sstream>
#include <string>

namespace tolva_bench {

// A "Bnch" preset of two setups of 16 real-world values from i up.
inline std::string BenchPresetText(const std::string& name, int i)
{
    std::ostringstream s;
    s << "    <Preset Name=\"" << name << "\" GenericType=\"Bnch\">\n"
      << "        <PresetHeader>\n            <PluginName>Bench</PluginName>\n"
      << "            <ReadOnly>false</ReadOnly>\n        </PresetHeader>\n";
    for (const char* setup : {"SETUP_A", "SETUP_B"}) {
        s << "        <PresetData Setup=\"" << setup << "\">\n            <Parameters Type=\"RealWorld\">";
        for (int v = 0; v < 16; ++v)
            s << (v * 0.125 + i) << (v % 10 == 9 ? "\n" : " ");
        s << "</Parameters>\n        </PresetData>\n";
    }
    s << "    </Preset>\n";
    return s.str();
}

// The machine and desktop folders of a presets bench, below a private
// temporary root that goes away with the scope.
class BenchPresetFolders {
public:
    explicit BenchPresetFolders(const char* tag)
        : root((boost::filesystem::temp_directory_path() / (tag + std::to_string(getpid()))).string())
    {
        boost::filesystem::create_directories(root + "/machine");
        boost::filesystem::create_directories(root + "/desktop");
        TOLVA_NAMESPACE::Platform::SetMachineFolderRoot((root + "/machine").c_str());
        TOLVA_NAMESPACE::Platform::SetFolderOverride(TOLVA_NAMESPACE::Platform::EFolder::eUserDesktop,
                                                     (root + "/desktop").c_str());
    }
    ~BenchPresetFolders()
    {
        TOLVA_NAMESPACE::Platform::SetMachineFolderRoot(nullptr);
        TOLVA_NAMESPACE::Platform::ClearFolderOverrides();
        boost::system::error_code ec;
        boost::filesystem::remove_all(root, ec);
    }
    BenchPresetFolders(const BenchPresetFolders&) = delete;
    BenchPresetFolders& operator=(const BenchPresetFolders&) = delete;

    const std::string root;
};

} // namespace tolva_bench
