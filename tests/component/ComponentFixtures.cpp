#include "ComponentFixtures.h"

#include "support/TestEnvironment.h"

#include <filesystem>

namespace component_test {

std::string MakeBundle(const std::string& name, const std::map<std::string, std::string>& resources)
{
    namespace fs = std::filesystem;
    const fs::path bundle = fs::path(tolva_test::MakeTempDir("bundle")) / (name + ".bundle");
    fs::create_directories(bundle / "Contents" / "Linux64");
    const fs::path res = bundle / "Contents" / "Resources";
    fs::create_directories(res);
    tolva_test::WriteFile((res / "extensions.txt").string(), "ProcessXML .xml\nXinf .xml\nGUIXML .xml\n");
    for (const auto& [leaf, text] : resources) {
        fs::create_directories((res / leaf).parent_path());
        tolva_test::WriteFile((res / leaf).string(), text);
    }
    return bundle.string();
}

} // namespace component_test
