#include "scanner/ZCScanFilter.h"

#include "files/ZCStRes.h"
#include "foundation/ZTErrName.h"
#include "scanner/ScanErrors.h"
#include "scanner/ScanTrace.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"

#include "ScannerFixtures.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace TOLVA_NAMESPACE;
using ZSC::ZCScanFilter;

namespace {

std::string Codes(const std::vector<ZCFourCC>& codes)
{
    std::string out;
    for (ZCFourCC c : codes)
        out += std::string(out.empty() ? "" : ",") + c.Text().c_str();
    return out;
}

// Restores the trace level a test raised.
struct TraceLevel {
    explicit TraceLevel(unsigned level) : old(GetTraceScanLevel()) { SetTraceScanLevel(level); }
    ~TraceLevel() { SetTraceScanLevel(old); }
    unsigned old;
};

const char* kFilterSpec = R"({"scan_filter": {"id": 1000, "wrapped": %s,
    "Version": ["1.0.0.0", "2.5.0.0"], "APIVersion": ["10.0.0.0", "10.9.9.9"],
    "Thng": ["aufx", "'aumu'", "aufx", "toolong"], "SubComp": ["Comp", "Comp", "EQ3b"],
    "Affiliation": ["jrTL", "test"], "PluginFolderHint": "MyFolder", "ScanDepth": 3,
    "CheckInternalVersions": "no", "DisplayPluginsLocateDialog": "false", "BranchName": "dev"}})";

} // namespace

TEST(ScanFilter, DefaultsAndListRules)
{
    ZCScanFilter f;
    EXPECT_EQ(f.GetPluginFolderIndicator(), "V10PluginFolder");
    EXPECT_EQ(f.GetPrivateScanViewResID(), 1004);
    EXPECT_EQ(f.GetFolderSearchDepth(), 0u);
    EXPECT_TRUE(f.GetCheckInternalVersions());
    EXPECT_TRUE(f.ShouldDisplayPluginsLocateDialog());
    EXPECT_FALSE(f.ShouldGetScanFromRedis());
    EXPECT_FALSE(f.GetLinuxProcessCode64Required());
    EXPECT_TRUE(f.GetMinAllowedInternalVersion().Empty());
    f.AddComponentType("aufx");
    f.AddComponentType("aumu");
    f.AddComponentType("aufx");
    f.AddSubcomponent("Comp");
    f.AddSubcomponent("Comp");
    EXPECT_EQ(Codes(f.GetComponentTypeVector()), "aufx,aumu");
    EXPECT_EQ(Codes(f.GetSubComponentVector()), "Comp,Comp");
    f.RemoveComponentType("aufx");
    EXPECT_FALSE(f.HasComponentType("aufx"));
    EXPECT_TRUE(f.HasComponentType("aumu"));
    ZCScanFilter copy(f);
    EXPECT_EQ(Codes(copy.GetComponentTypeVector()), "aumu");
}

// Wrapped lists and bare list items read alike; duplicates of "Thng" are
// dropped, of "SubComp" kept; quotes are optional, other lengths '????'.
TEST(ScanFilter, ReadsTheResourceOfABundle)
{
    for (const char* wrapped : {"true", "false"}) {
        char spec[1024];
        std::snprintf(spec, sizeof spec, kFilterSpec, wrapped);
        const std::string bundle = tolva_test::MakeScannerBundle("Shell", spec);
        RM::ZCStResContainer container(FM::ZCStPath(bundle.c_str()), 0);
        ASSERT_TRUE(container.IsValid()) << bundle;
        ZCScanFilter f;
        f.SetPrivateScanViewResID(77);
        ASSERT_EQ(f.ReadFromResource(container.GetResContainerRef(), 1000), 0) << wrapped;
        EXPECT_EQ(Codes(f.GetComponentTypeVector()), "aufx,aumu,????") << wrapped;
        EXPECT_EQ(Codes(f.GetSubComponentVector()), "Comp,Comp,EQ3b");
        EXPECT_EQ(Codes(f.GetAffiliationVector()), "jrTL,test");
        EXPECT_EQ(f.GetMinAllowedInternalVersion().GetString(), "1.0.0.0");
        EXPECT_EQ(f.GetMaxAllowedInternalVersion().GetString(), "2.5.0.0");
        EXPECT_EQ(f.GetMinAllowedAPIVersion().GetString(), "10.0.0.0");
        EXPECT_EQ(f.GetMaxAllowedAPIVersion().GetString(), "10.9.9.9");
        EXPECT_EQ(f.GetPluginFolderIndicator(), "MyFolder");
        EXPECT_EQ(f.GetFolderSearchDepth(), 3u);
        EXPECT_FALSE(f.GetCheckInternalVersions());
        EXPECT_FALSE(f.ShouldDisplayPluginsLocateDialog());
        EXPECT_EQ(f.GetBranchName(), "dev");
        EXPECT_EQ(f.GetPrivateScanViewResID(), 77); // not part of the XML form
        // The loading error of a missing resource passes unchanged, the fields stay.
        EXPECT_NE(f.ReadFromResource(container.GetResContainerRef(), 1001), 0);
        EXPECT_EQ(f.GetFolderSearchDepth(), 3u);
    }
}

TEST(ScanFilter, ReadsAFileAndLeavesAbsentFields)
{
    const std::string dir = tolva_test::MakeTempDir("filter");
    tolva_test::WriteFile(dir + "/ScanFilter.xml",
                          "<ScanFilter><Deep><Deeper><Thng>aufx</Thng></Deeper></Deep>"
                          "<CheckInternalVersions>anything</CheckInternalVersions></ScanFilter>");
    ZCScanFilter f;
    f.SetFolderSearchDepth(9);
    f.SetCheckInternalVersions(false);
    f.SetMinAllowedInternalVersion(ZCVersion("3.0"));
    EXPECT_EQ(f.ReadFromXMLFile(FM::ZCStPath((dir + "/ScanFilter.xml").c_str())), 0);
    EXPECT_EQ(Codes(f.GetComponentTypeVector()), "aufx");
    EXPECT_TRUE(f.GetCheckInternalVersions());
    EXPECT_EQ(f.GetFolderSearchDepth(), 9u);
    EXPECT_EQ(f.GetMinAllowedInternalVersion().GetString(), "3.0.0.0");
    EXPECT_EQ(f.GetPluginFolderIndicator(), "V10PluginFolder");
    EXPECT_EQ(f.ReadFromXMLFile(FM::ZCStPath((dir + "/missing.xml").c_str())), eFMFileNotFound);
    EXPECT_EQ(Codes(f.GetComponentTypeVector()), "aufx");
}

TEST(ScanFilter, WrittenFormReadByPythonAndXmllint)
{
    ZCScanFilter f;
    f.SetMinAllowedInternalVersion(ZCVersion("1.2.3.4"));
    f.SetMaxAllowedAPIVersion(ZCVersion("10.1"));
    f.AddComponentType("aufx");
    f.AddAffiliation("jrTL");
    f.AddAffiliation("test");
    f.SetFolderSearchDepth(2);
    f.SetCheckInternalVersions(false);
    XML::CXMLElement root("ScanFilter", "");
    ASSERT_EQ(f.WriteToXML(&root), &root);
    std::string text;
    XML::WriteXMLToString(text, &root, false, true, 0);
    const std::string dir = tolva_test::MakeTempDir("filterxml");
    tolva_test::WriteFile(dir + "/f.xml", text);
    const auto lint = tolva_test::RunProgram({"xmllint", "--noout", dir + "/f.xml"});
    EXPECT_EQ(lint.status, 0) << text;
    const auto py = tolva_test::RunPython(R"(
import sys, xml.etree.ElementTree as ET
r = ET.parse(sys.argv[1]).getroot()
print([c.tag for c in r])
print(r.find('Version/Minimal').text, r.find('Version/Maximal').text, r.find('APIVersion/Maximal').text)
print([t.text for t in r.iter('Thng')], [a.text for a in r.iter('Affiliation')])
print(r.find('ScanDepth').text, r.find('DisplayPluginsLocateDialog').text, r.find('PluginFolderHint').text)
)",
                                          {dir + "/f.xml"});
    EXPECT_EQ(py.out, "['Version', 'APIVersion', 'ThngList', 'AffiliationList', 'PluginFolderHint', 'ScanDepth', "
                      "'DisplayPluginsLocateDialog']\n"
                      "1.2.3.4 0.0.0.0 10.1.0.0\n"
                      "['aufx'] ['jrTL', 'test']\n"
                      "2 true V10PluginFolder\n")
        << text;
    ZCScanFilter back;
    back.ReadFromXML(&root);
    EXPECT_EQ(Codes(back.GetAffiliationVector()), "jrTL,test");
    EXPECT_EQ(back.GetMinAllowedInternalVersion().GetString(), "1.2.3.4");
    EXPECT_TRUE(back.GetCheckInternalVersions()); // not written
}

TEST(ScanFilter, IsAllowedSetsOneReason)
{
    struct Case {
        std::vector<const char*> types, subs;
        const char* type;
        const char* sub;
        bool allowed;
        unsigned reasons;
    } cases[] = {
        {{"aufx", "aumu"}, {}, "aumu", "Anyy", true, 0},       {{"aufx"}, {}, "aumu", "Comp", false, 1u << 13},
        {{"aufx"}, {"EQ3b", "Comp"}, "aufx", "Comp", true, 0}, {{"aufx"}, {"EQ3b"}, "aufx", "Comp", false, 1u << 14},
        {{}, {"Comp"}, "aufx", "Comp", false, 1u << 13},
    };
    for (const Case& c : cases) {
        ZCScanFilter f;
        for (const char* t : c.types)
            f.AddComponentType(t);
        for (const char* s : c.subs)
            f.AddSubcomponent(s);
        TolvaComponentInfo info;
        info.componentType = c.type;
        info.componentSubType = c.sub;
        TBitVector<unsigned> reasons(1u << 2);
        EXPECT_EQ(f.IsAllowed(info, reasons), c.allowed) << c.type << "/" << c.sub;
        EXPECT_EQ(reasons.Value(), c.reasons | (1u << 2)) << c.type << "/" << c.sub;
    }
}

TEST(ScanFilter, VersionBoundsAreInclusiveAndTestedInOrder)
{
    ZCScanFilter f;
    f.SetMinAllowedInternalVersion(ZCVersion("1.0"));
    f.SetMaxAllowedInternalVersion(ZCVersion("2.0"));
    f.SetMinAllowedAPIVersion(ZCVersion("10.0"));
    f.SetMaxAllowedAPIVersion(ZCVersion("10.5"));
    struct Case {
        const char* internal;
        const char* api;
        int result;
        int zpapi;
        const char* trace;
    } cases[] = {
        {"1.0", "10.0", 0, 0, ""},
        {"2.0", "10.5", 0, 0, ""},
        {"0.9.9.9", "9.0", -8018, -8018, " internal version (0.9.9.9) < MinAllowedInternalVersion (1.0.0.0)"},
        {"2.0.0.1", "10.2", -8018, 0, " internal version (2.0.0.1) > MaxAllowedInternalVersion (2.0.0.0)"},
        {"1.5", "9.9", -8018, -8018, " API version (9.9.0.0) < MinAllowedAPIVersion (10.0.0.0)"},
        {"1.5", "10.5.0.1", -8018, -8018, " API version (10.5.0.1) > MaxAllowedAPIVersion (10.5.0.0)"},
    };
    TraceLevel level(1);
    for (const Case& c : cases) {
        TolvaComponentInfo info;
        info.componentType = "aufx";
        info.componentSubType = "Comp";
        info.pluginFilePath = FM::ZCStPath("/plugins/X.bundle");
        info.pluginInternalVersion = ZCVersion(c.internal);
        info.pluginAPIVersion = ZCVersion(c.api);
        testing::internal::CaptureStdout();
        EXPECT_EQ(f.IsCompatibleVersion(info), c.result) << c.internal << " " << c.api;
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out, c.trace[0] ? std::string("aufx/Comp, X.bundle") + c.trace + "\n" : std::string());
        EXPECT_EQ(f.IsZPAPICompatibleVersion(info), c.zpapi) << c.internal << " " << c.api;
    }
}

// The affiliation parser never leaves the resource's bytes: at most 255, up
// to the first NUL, a short last code is '????' and ends the parse.
TEST(ScanFilter, AffiliationTextsParse)
{
    struct Case {
        std::string bytes;
        const char* codes;
    } cases[] = {
        {"ABCD,EFGH", "ABCD,EFGH"},
        {",,ABCD,EF", "ABCD,????"},
        {"ABCDEFGH", "ABCD,EFGH"},
        {std::string("ABCD\0EFGH", 9), "ABCD"},
        {"", ""},
        {",,,", ""},
        {"AB", "????"},
    };
    for (const Case& c : cases) {
        // Exactly the bytes on the heap, so reading one more is caught.
        std::unique_ptr<char[]> exact(new char[c.bytes.size() + 1]);
        std::memcpy(exact.get(), c.bytes.data(), c.bytes.size());
        std::vector<ZCFourCC> codes;
        ZCScanFilter::ParseAffiliations(exact.get(), c.bytes.size(), codes);
        EXPECT_EQ(Codes(codes), c.codes) << c.bytes;
    }
    // 255 bytes are read, the rest of a longer text is not.
    std::string many;
    while (many.size() < 300)
        many += "WXYZ,";
    std::vector<ZCFourCC> codes;
    ZCScanFilter::ParseAffiliations(many.data(), many.size(), codes);
    EXPECT_EQ(codes.size(), 51u); // 255 = 51 * "WXYZ,"
    const std::string odd(254, 'Q');
    std::unique_ptr<char[]> exact(new char[odd.size()]);
    std::memcpy(exact.get(), odd.data(), odd.size());
    codes.clear();
    ZCScanFilter::ParseAffiliations(exact.get(), odd.size(), codes);
    ASSERT_EQ(codes.size(), 64u);
    EXPECT_EQ(codes.back().Value(), ZCFourCC::kAnyCode);
}

TEST(ScanFilter, AffiliationOfAPlugin)
{
    struct Case {
        const char* spec;
        std::vector<const char*> filter;
        int result;
        const char* affiliation;
        int zpapiResult;
    } cases[] = {
        // 'test' takes the plug-in's first declared code.
        {R"({"affiliations": "ABCD,EFGH"})", {"test"}, 0, "ABCD", -8019},
        {R"({"affiliations": "ABCD,EFGH"})", {"WXYZ", "EFGH", "ABCD"}, 0, "EFGH", -8019},
        // Without the resource 'test' is a resource type like any other.
        {R"({"affiliation_codes": ["test"]})", {"test"}, 0, "test", 0},
        {R"({"affiliation_codes": ["EFGH", "ABCD"]})", {"WXYZ", "ABCD", "EFGH"}, 0, "ABCD", 0},
        // Declared codes that do not match go on to the code resources.
        {R"({"affiliations": "QQQQ", "affiliation_codes": ["EFGH"]})", {"EFGH"}, 0, "EFGH", 0},
        // An empty declaration gives 'test' nothing to take.
        {R"({"affiliations": ",,", "affiliation_codes": ["ABCD"]})", {"test", "ABCD"}, 0, "ABCD", 0},
        {R"({"affiliations": "ABCD"})", {"WXYZ"}, -8019, "jrTL", -8019},
        {R"({})", {}, -8019, "jrTL", -8019},
    };
    for (const Case& c : cases) {
        const std::string bundle = tolva_test::MakeScannerBundle("Plug", c.spec);
        RM::ZCStResContainer container(FM::ZCStPath(bundle.c_str()), 0);
        ASSERT_TRUE(container.IsValid());
        ZCScanFilter f;
        for (const char* a : c.filter)
            f.AddAffiliation(a);
        TolvaComponentInfo info;
        info.pluginFilePath = FM::ZCStPath(bundle.c_str());
        testing::internal::CaptureStdout();
        EXPECT_EQ(f.IsPluginAffiliated(container, info), c.result) << c.spec;
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(info.componentAffiliation.Text(), c.affiliation) << c.spec;
        // Said whatever the trace level when the declaration is missing.
        const bool declared = std::string(c.spec).find("\"affiliations\"") != std::string::npos;
        EXPECT_EQ(out.find("Resource Affiliations #1 was not found in ") != std::string::npos, !declared) << out;
        TolvaComponentInfo zpapi;
        EXPECT_EQ(f.IsPluginZPAPIAffiliated(container, zpapi), c.zpapiResult) << c.spec;
    }
}

TEST(ScanFilter, AffiliationTracesAtLevelTwo)
{
    const std::string bundle = tolva_test::MakeScannerBundle("Trace", R"({"affiliations": "ABCD,EFGH"})");
    RM::ZCStResContainer container(FM::ZCStPath(bundle.c_str()), 0);
    ZCScanFilter f;
    f.AddAffiliation("test");
    TolvaComponentInfo info;
    info.pluginFilePath = FM::ZCStPath(bundle.c_str());
    TraceLevel level(2);
    testing::internal::CaptureStdout();
    EXPECT_EQ(f.IsPluginAffiliated(container, info), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "affiliation string: ABCD,EFGH\n"
                                                      "Resource Affiliations #1 was found in " +
                                                          bundle + "\nreturning test affiliation: ABCD\n");
}
