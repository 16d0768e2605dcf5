#pragma once
// A bundle in a temporary folder (prefix plus process id) whose "GUIXML" 1000
// resource is the file at description, for targets that feed GUI descriptions.
#include "component/TolvaComponentInfo.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace tolva_fuzz {

struct GUIDescriptionBundle {
    explicit GUIDescriptionBundle(const std::string& prefix)
    {
        folder = std::filesystem::temp_directory_path() / (prefix + std::to_string(getpid()));
        const std::filesystem::path res = folder / "Fuzz.bundle" / "Contents" / "Resources";
        std::filesystem::create_directories(res / "GUIXML");
        std::filesystem::create_directories(folder / "Fuzz.bundle" / "Contents" / "Linux64");
        std::ofstream(res / "resource_config.yaml") << "Extensions:\n  GUIXML: .xml\n";
        description = res / "GUIXML" / "1000.xml";
        info.componentType = TOLVA_NAMESPACE::ZCFourCC("TNvs");
        info.componentSubType = TOLVA_NAMESPACE::ZCFourCC("Fuzz");
    }
    std::filesystem::path folder;
    std::filesystem::path description;
    TOLVA_NAMESPACE::TolvaComponentInfo info;
};

} // namespace tolva_fuzz
