// Plug-in categories and the library information resource, over documents
// written by python's xml.etree; the written form is parsed back by python.
#include "component/CTolvaInfo.h"
#include "component/PlugInCategory_type.h"
#include "files/ZCStRes.h"
#include "support/TestEnvironment.h"
#include "xml/CXMLTreeBuilder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
using namespace tolva_test;

namespace {

std::string MakeInfoBundle()
{
    const std::string dir = MakeTempDir("info");
    const ProcessResult r =
        RunProgram({TOLVA_TEST_PYTHON, std::string(TOLVA_TEST_SUPPORT_DIR) + "/info_fixtures.py", "bundle", dir});
    EXPECT_EQ(r.status, 0) << r.out;
    return dir + "/Info.bundle";
}

std::vector<uint32_t> Values(const std::vector<tl::PlugInCategory_type>& list)
{
    std::vector<uint32_t> out;
    for (auto c : list)
        out.push_back(c.Value());
    return out;
}

} // namespace

TEST(PlugInCategory, NamesConvertBothWaysExactlyAndIterationLeavesOutUndefined)
{
    std::vector<std::string> names;
    for (tl::PlugInCategory_type c = tl::PlugInCategory_type::Begin(); c != tl::PlugInCategory_type::End(); ++c) {
        names.push_back(tl::PlugInCategory_type::GetNameFromCategory(c).c_str());
        EXPECT_EQ(tl::PlugInCategory_type::GetCategoryFromName(tl::ZCFixedString<31>(names.back().c_str())).Value(),
                  c.Value());
    }
    EXPECT_EQ(names.size(), 16u);
    EXPECT_EQ(names.front(), "None");
    EXPECT_EQ(names.back(), "Internal");
    EXPECT_EQ(std::string(tl::PlugInCategory_type::GetNameFromCategory(16).c_str()), "Undefined");
    EXPECT_EQ(std::string(tl::PlugInCategory_type::GetNameFromCategory(17).c_str()), "");
    for (const char* text : {"reverb", "REVERB", "", "Reverb ", "ePlugInCategory_Reverb"})
        EXPECT_EQ(tl::PlugInCategory_type::GetCategoryFromName(tl::ZCFixedString<31>(text)).Value(), 16u) << text;
    const tl::PlugInCategory_type in[] = {2, 4, 7};
    std::vector<tl::PlugInCategory_type> out = {9};
    tl::PlugInCategory_type::Convert(in, 3, out);
    EXPECT_EQ(Values(out), (std::vector<uint32_t>{7, 4, 2}));
    tl::PlugInCategory_type::Convert(in, 0, out);
    EXPECT_TRUE(out.empty());
}

TEST(PlugInCategory, ReadsTheDirectSubComponentsSortedWithoutRepeats)
{
    struct Row {
        const char* xml;
        std::vector<uint32_t> expected;
    } const rows[] = {
        {"<D><SubComponent><DAECategory>ePlugInCategory_EQ</DAECategory></SubComponent>"
         "<SubComponent><DAECategory>ePlugInCategory_Delay</DAECategory>"
         "<DAECategory>ePlugInCategory_EQ</DAECategory></SubComponent></D>",
         {1, 5}},
        {"<D><SubComponent><DAECategory>ePlugInCategory_reverb</DAECategory>"
         "<Other>ePlugInCategory_EQ</Other></SubComponent><DAECategory>ePlugInCategory_Delay</DAECategory></D>",
         {16}},
        {"<D><Wrap><SubComponent><DAECategory>ePlugInCategory_EQ</DAECategory></SubComponent></Wrap></D>", {}},
    };
    for (const Row& row : rows) {
        tl::XML::CXMLElement root;
        tl::XML::CXMLTreeBuilder builder(root);
        ASSERT_EQ(builder.BuildFromSingleBuffer(row.xml, std::strlen(row.xml)), 0);
        std::vector<tl::PlugInCategory_type> out = {3};
        tl::PlugInCategory_type::ReadCategoriesFromXML(root, out);
        EXPECT_EQ(Values(out), row.expected) << row.xml;
    }
}

TEST(LibraryInfo, ReadsTheFilteredResourceKeepingTheLastNameAndTheValidityRule)
{
    const std::string bundle = MakeInfoBundle();
    tl::RM::ZCStResContainer container(tl::FM::ZCStPath(bundle.c_str()), 0);
    ASSERT_TRUE(container.IsValid());

    tl::CTolvaInfo info(container.GetResContainerRefRef());
    EXPECT_TRUE(info.IsValid() == false) << "defaults are not a description";
    EXPECT_EQ(info.DynamicPluginLibRelativeLevel, 1u);
    EXPECT_EQ(info.ReadFromResource("TInf", 1000), 0);
    EXPECT_DOUBLE_EQ(info.APIVersion, 10.5);
    EXPECT_DOUBLE_EQ(info.InternalVersion, 3.25);
    EXPECT_EQ(std::string(info.DynamicPluginLibName.c_str()), "second.so")
        << "the last of several, the Windows and 32-bit ones filtered out";
    EXPECT_EQ(info.DynamicPluginLibRelativeLevel, 2u);
    EXPECT_EQ(std::string(info.CompanyInfo[3].c_str()), "www.example.test");
    EXPECT_TRUE(info.IsValid());
    const tl::CTolvaInfo copy(info);
    EXPECT_TRUE(copy.IsValid());
    EXPECT_EQ(std::string(copy.CompanyInfo[0].c_str()), "Tolva Audio");

    tl::CTolvaInfo missingLine(container.GetResContainerRefRef());
    EXPECT_EQ(missingLine.ReadFromResource("TInf", 1001), 0);
    EXPECT_FALSE(missingLine.IsValid()) << "an empty fourth company text";

    tl::CTolvaInfo fiveLines(container.GetResContainerRefRef());
    EXPECT_EQ(fiveLines.ReadFromResource("TInf", 1002), 0);
    EXPECT_EQ(std::string(fiveLines.CompanyInfo[3].c_str()), "www.example.test") << "at most four texts";

    tl::CTolvaInfo none(container.GetResContainerRefRef());
    const int missing = none.ReadFromResource("TInf", 1234);
    EXPECT_NE(missing, 0);
    EXPECT_EQ(none.GetError(), missing);
    EXPECT_FALSE(none.IsValid());

    // The written form, read by python; the console report is the same text on standard output.
    const std::string text = info.ToXMLText();
    testing::internal::CaptureStdout();
    info.ReportToBkgConsole();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), text);
    const ProcessResult r =
        RunPython("import sys, xml.etree.ElementTree as ET\n"
                  "r = ET.fromstring(sys.stdin.read())\n"
                  "v = r.find('Versions')\n"
                  "print(r.tag, float(v.find('APIVersion').text), float(v.find('InternalVersion').text))\n"
                  "print(len(r.findall('DynamicPluginLibName')), r.find('DynamicPluginLibName').text)\n"
                  "print(r.find('DynamicPluginLibRelativeLevel').text)\n"
                  "print('|'.join(s.text for s in r.find('CompanyInfo').findall('string')))\n",
                  {}, text);
    ASSERT_EQ(r.status, 0) << r.out << text;
    EXPECT_EQ(r.out, "CTolvaInfo 10.5 3.25\n1 second.so\n2\nTolva Audio|1 Harbour Road|Dockside|www.example.test\n");
}
