#include "scanner/ZCTolvaPluginFolderScanner.h"
#include "scanner/ZCZPAPIFolderScanner.h"

#include "foundation/ZTErrName.h"
#include "scanner/ScanErrors.h"
#include "scanner/ScanTrace.h"

#include "ScannerFixtures.h"
#include "support/PlatformScope.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

using namespace TOLVA_NAMESPACE;
using ZSC::ZCPluginDiskScannerResults;
using ZSC::ZCScannedFile;

namespace {

ZSC::ZCScanFilter MakerFilter()
{
    ZSC::ZCScanFilter filter;
    filter.AddComponentType(ZCFourCC("efct"));
    filter.AddSubcomponent(ZCFourCC("aaaa"));
    filter.AddSubcomponent(ZCFourCC("bbbb"));
    filter.AddSubcomponent(ZCFourCC("cccc"));
    filter.AddAffiliation(kTolvaAffiliation);
    filter.SetMinAllowedInternalVersion(ZCVersion("1.0.0.0"));
    filter.SetMaxAllowedInternalVersion(ZCVersion("5.0.0.0"));
    filter.SetMinAllowedAPIVersion(ZCVersion("1.0.0.0"));
    filter.SetMaxAllowedAPIVersion(ZCVersion("20.0.0.0"));
    filter.SetFolderSearchDepth(2);
    return filter;
}

// One bundle per reject reason the maker's scanner sets, and two good ones.
const char* const kMakerFolder = R"({
  "Good": {"affiliations": "jrTL", "plugin": {"components": [
      ["Zeta", "efct", "bbbb", false, true], ["Alpha", "efct", "aaaa", true, true]]}},
  "NoInfo": {"affiliations": "jrTL", "plugin": {"info": null,
      "components": [["A", "efct", "aaaa", false, true]]}},
  "NoProcess": {"affiliations": "jrTL", "plugin": {"process": false,
      "components": [["A", "efct", "aaaa", false, true]]}},
  "Stranger": {"affiliations": "XXXX", "plugin": {"components": [["A", "efct", "aaaa", false, true]]}},
  "NoVersion": {"affiliations": "jrTL", "plugin": {"internal": null,
      "components": [["A", "efct", "aaaa", false, true]]}},
  "TooNew": {"affiliations": "jrTL", "plugin": {"internal": "9.0.0.0",
      "components": [["A", "efct", "aaaa", false, true]]}},
  "OtherType": {"affiliations": "jrTL", "plugin": {"components": [["A", "othr", "aaaa", false, true]]}},
  "OtherSub": {"affiliations": "jrTL", "plugin": {"components": [["A", "efct", "zzzz", false, true]]}},
  "Undescribed": {"affiliations": "jrTL", "plugin": {"components": [["A", "efct", "aaaa", false, false]]}},
  "deeper/inner/Nested": {"affiliations": "jrTL", "plugin": {"components": [["Nest", "efct", "cccc", false, true]]}}
})";

struct Expected {
    unsigned reasons;
    const char* components; // short names in order
};

const std::map<std::string, Expected> kMakerExpected = {
    {"Good.bundle", {0, "Alpha,Zeta"}},
    {"NoInfo.bundle", {1u << 3, ""}},
    {"NoProcess.bundle", {1u << 4, ""}},
    {"Stranger.bundle", {1u << 5, ""}},
    {"NoVersion.bundle", {1u << 6, ""}},
    {"TooNew.bundle", {1u << 7, ""}},
    {"OtherType.bundle", {1u << 13, ""}},
    {"OtherSub.bundle", {1u << 14, ""}},
    {"Undescribed.bundle", {0, ""}},
    {"Nested.bundle", {0, "Nest"}},
};

std::string Names(const ZCScannedFile& file)
{
    std::string out;
    for (const TolvaComponentInfo& info : file.m_Components)
        out += std::string(out.empty() ? "" : ",") + info.shortName.c_str();
    return out;
}

std::map<std::string, const ZCScannedFile*> ByLeaf(const ZCPluginDiskScannerResults& results)
{
    std::map<std::string, const ZCScannedFile*> out;
    for (const ZCScannedFile& file : results.GetFiles())
        out[file.m_Info.pluginFilePath.GetLeaf().c_str()] = &file;
    return out;
}

class FolderScanner : public ::testing::Test {
protected:
    tolva_test::PlatformScope platform;
};

} // namespace

TEST_F(FolderScanner, MakerBundlesGiveTheirRecordsReasonsAndComponents)
{
    const std::string folder = tolva_test::MakeScannerBundles(kMakerFolder);
    ZSC::ZCTolvaPluginFolderScanner scanner("maker");
    scanner.SetPluginFolderPath(FM::ZCStPath(folder.c_str()));
    scanner.SetPluginScanFilterForFolder(MakerFilter());
    ZCPluginDiskScannerResults results;
    ASSERT_EQ(scanner.ScanFolderForComponents(results), eNoErr);

    const auto files = ByLeaf(results);
    ASSERT_EQ(files.size(), kMakerExpected.size());
    for (const auto& [leaf, expected] : kMakerExpected) {
        ASSERT_TRUE(files.count(leaf)) << leaf;
        const ZCScannedFile& file = *files.at(leaf);
        EXPECT_EQ(file.m_Reasons.Value(), expected.reasons) << leaf;
        EXPECT_EQ(Names(file), expected.components) << leaf;
    }
    const ZCScannedFile& good = *files.at("Good.bundle");
    ASSERT_EQ(good.GetNumComponents(), 2u);
    const TolvaComponentInfo& alpha = good.m_Components.GetTolvaComponentInfo(0);
    EXPECT_EQ(alpha.componentFlags & TolvaComponentInfo::eVirtualInstrument, 1u);
    EXPECT_EQ(good.m_Components.GetTolvaComponentInfo(1).componentFlags, 0u);
    EXPECT_EQ(alpha.compProcCodeDesc.GetProcessFuncName(), "Procaaaa");
    EXPECT_EQ(alpha.componentAffiliation, kTolvaAffiliation);
    EXPECT_EQ(alpha.pluginInternalVersion, ZCVersion("2.0.0.0"));
    ASSERT_EQ(good.m_Affiliations.size(), 1u);
    EXPECT_EQ(good.m_Affiliations[0], kTolvaAffiliation);
}
