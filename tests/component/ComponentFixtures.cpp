/*
 * Writes temporary bundle folders and parses short XML texts as input for the component tests.
 */
#include "ComponentFixtures.h"

#include "support/TestEnvironment.h"
#include "xml/CXMLTreeBuilder.h"

#include <gtest/gtest.h>

#include <cstring>

#include <filesystem>

namespace tolva_test {

std::string MakeBundle(const std::string& name, const std::map<std::string, std::string>& resources)
{
    namespace fs = std::filesystem;
    const fs::path bundle = fs::path(tolva_test::MakeTempDir("bundle")) / (name + ".bundle");
    fs::create_directories(bundle / "Contents" / "Linux64");
    const fs::path res = bundle / "Contents" / "Resources";
    fs::create_directories(res);
    tolva_test::WriteFile((res / "extensions.txt").string(), "ProcessXML .xml\nXinf .xml\nGUIXML .xml\nCrsr .cur\n");
    for (const auto& [leaf, text] : resources) {
        // A leaf such as "Xinf/InfoXML.xml" carries its type folder, which must exist before the
        // file can be written.
        fs::create_directories((res / leaf).parent_path());
        tolva_test::WriteFile((res / leaf).string(), text);
    }
    return bundle.string();
}

TOLVA_NAMESPACE::XML::CXMLElement ParseXML(const char* text)
{
    TOLVA_NAMESPACE::XML::CXMLElement root;
    TOLVA_NAMESPACE::XML::CXMLTreeBuilder builder(root);
    // A failed expectation does not stop the function, so the caller still gets whatever tree was
    // built and the test goes on, marked as failed.
    EXPECT_EQ(builder.BuildFromSingleBuffer(text, std::strlen(text)), 0) << text;
    return root;
}

} // namespace tolva_test
