#include "scanner/ZCTolvaComponentInfoList.h"

#include "files/ZCStRes.h"
#include "foundation/ZTErrName.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"

#include "ScannerFixtures.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace TOLVA_NAMESPACE;

namespace {

TolvaComponentInfo Info(const char* name, const char* type, const char* subType, const char* vendor = "Tolva")
{
    TolvaComponentInfo info;
    info.shortName = name;
    info.componentType = type;
    info.componentSubType = subType;
    info.vendorName = vendor;
    return info;
}

std::string Names(const ZCTolvaComponentInfoList& list)
{
    std::string out;
    for (const TolvaComponentInfo& info : list)
        out += std::string(out.empty() ? "" : ",") + info.shortName.c_str();
    return out;
}

std::string Components(const std::vector<TolvaComponentInfo>& list)
{
    std::string out;
    for (const TolvaComponentInfo& info : list)
        out += std::string(out.empty() ? "" : " ") + info.shortName.c_str() + ":" +
               info.componentSubType.Text().c_str() + "/" + info.componentType.Text().c_str();
    return out;
}

} // namespace

TEST(ComponentList, AddFindRemoveAndSort)
{
    ZCTolvaComponentInfoList list;
    list.Add(Info("B", "aufx", "Bbbb"));
    list.Add(Info("A", "aumu", "Aaaa"));
    ZCTolvaComponentInfoList front;
    front.Add(Info("C", "aufx", "Cccc"));
    front.Add(Info("D", "aufx", "Dddd"));
    list.Add(front); // before the existing ones, in their order
    EXPECT_EQ(Names(list), "C,D,B,A");
    list.Add(list);
    EXPECT_EQ(Names(list), "C,D,B,A,C,D,B,A");
    list.RemoveSubComponentInfo("Dddd");
    EXPECT_EQ(Names(list), "C,B,A,C,D,B,A");
    list.RemoveTolvaComponentInfo(99);
    list.RemoveTolvaComponentInfo(6);
    EXPECT_EQ(Names(list), "C,B,A,C,D,B");
    EXPECT_EQ(list.GetTolvaComponentIndex("Bbbb"), 1u);
    EXPECT_EQ(list.GetTolvaComponentIndex("Zzzz"), 0xFFFFFFFFu);
    TolvaComponentInfo out = Info("unchanged", "none", "none");
    EXPECT_EQ(list.GetTolvaComponentInfo(ZCFourCC("aufx"), ZCFourCC("Aaaa"), out), ePluginSubComponentNotFound);
    EXPECT_EQ(out.shortName, "unchanged");
    EXPECT_EQ(list.GetTolvaComponentInfo(ZCFourCC("aumu"), ZCFourCC("Aaaa"), out), 0);
    EXPECT_EQ(out.shortName, "A");
    EXPECT_EQ(list.FilterOut("aumu"), 1u);
    EXPECT_EQ(Names(list), "C,B,C,D,B");

    // Name, then sub-type, then type as unsigned numbers; equal keys keep
    // their order.
    ZCTolvaComponentInfoList sorting;
    sorting.Add(Info("Same", "\xF0zzz", "Sub1", "first"));
    sorting.Add(Info("Same", "aaaa", "Sub2"));
    sorting.Add(Info("Same", "aaaa", "Sub1"));
    sorting.Add(Info("Same", "\xF0zzz", "Sub1", "second"));
    sorting.Add(Info("Able", "zzzz", "Zzzz"));
    sorting.Sort();
    std::string order;
    for (const TolvaComponentInfo& i : sorting)
        order += std::string(i.shortName.c_str()) + "/" + i.componentSubType.Text().c_str() + "/" +
                 (i.componentType.Value() == ZCFourCC("aaaa").Value() ? "a" : i.vendorName.c_str()) + " ";
    EXPECT_EQ(order, "Able/Zzzz/Tolva Same/Sub1/a Same/Sub1/first Same/Sub1/second Same/Sub2/a ");
}

TEST(ComponentList, UniqueIDs)
{
    const ZCPluginUniqueID byDefault;
    EXPECT_TRUE(byDefault.IsDefault());
    EXPECT_EQ(byDefault.getVendorName(), "Tolva");
    ZCPluginUniqueID cleared(ZCFourCC("Comp"), "Other");
    EXPECT_FALSE(cleared.IsDefault());
    cleared.clear();
    EXPECT_TRUE(cleared.IsDefault());
    EXPECT_EQ(cleared.getVendorName(), "");
    EXPECT_NE(cleared, byDefault);
    EXPECT_LT(ZCPluginUniqueID(ZCFourCC("AAAA"), "zz"), ZCPluginUniqueID(ZCFourCC("BBBB"), "aa"));
    EXPECT_LT(ZCPluginUniqueID(ZCFourCC("AAAA"), "Tol"), ZCPluginUniqueID(ZCFourCC("AAAA"), "Tolva"));
    EXPECT_LT(ZCPluginUniqueID(ZCFourCC("AAAA"), "Tolvz"), ZCPluginUniqueID(ZCFourCC("AAAA"), "Tolv\xE9"));
    EXPECT_LT(ZCPluginUniqueID(ZCFourCC("AAAA"), ""), ZCPluginUniqueID(ZCFourCC(0xF0000000u), ""));

    ZCTolvaComponentInfoList list;
    list.Add(Info("other vendor", "aufx", "????", "Other"));
    list.Add(Info("coded", "aufx", "Comp"));
    list.Add(Info("default", "aufx", "????"));
    EXPECT_EQ(list.GetTolvaComponentIndexByID(byDefault), 2u);
    EXPECT_EQ(list.GetTolvaComponentIndexByID(cleared), 0xFFFFFFFFu);
    EXPECT_EQ(list.GetTolvaComponentIndexByID(ZCPluginUniqueID(list.GetTolvaComponentInfo(1))), 1u);
}

TEST(ComponentList, MorrowAndChannelNames)
{
    ZCTolvaComponentInfoList list;
    list.Add(Info("Comp", "aufx", "Ab9z"));
    list.Add(Info("Inst", "aumu", "Ab9z"));
    list.AdjustToMorrow("aufx", 1, "Morrow");
    list.AdjustToMorrow("aumu", 1, nullptr);
    EXPECT_EQ(list.GetTolvaComponentInfo(0).componentSubType.Text(), "BcA0");
    EXPECT_EQ(list.GetTolvaComponentInfo(0).shortName, "Comp Morrow");
    EXPECT_EQ(list.GetTolvaComponentInfo(1).shortName, "Inst");
    EXPECT_EQ(list.GetTolvaComponentInfo(1).componentSubType.Text(), "BcA0");

    list.GetTolvaComponentInfo(0).compProcCodeDesc.TotalInputs() = 3;
    list.GetTolvaComponentInfo(0).compProcCodeDesc.SideChainInputs() = 1;
    list.GetTolvaComponentInfo(0).compProcCodeDesc.Outputs() = 2;
    list.GetTolvaComponentInfo(1).compProcCodeDesc.TotalInputs() = 0;
    list.GetTolvaComponentInfo(1).compProcCodeDesc.Outputs() = 2;
    list.AddMonoStereoToNames();
    EXPECT_EQ(Names(list), "Comp Morrow Stereo,Inst Stereo");
}

// The room is measured before the blank: free = capacity - length - 1.
TEST(ComponentList, MonoStereoNamesWithLittleRoom)
{
    struct Case {
        unsigned length; // of a name of 'N's in a 63-character string
        unsigned inputs, outputs;
        const char* added;
    } cases[] = {
        {4, 1, 2, " Mono/Stereo"},
        {4, 2, 2, " Stereo"},
        {4, 1, 1, " Mono"},
        {4, 0, 2, " Stereo"},
        {4, 6, 6, " 5.1"},
        {4, 4, 2, " Quad/Stereo"},
        {4, 3, 3, " ?"},
        {4, 2, 0, " Stereo/?"},
        {4, 8, 5, " 7.1/5.0"},
        {4, 0, 9, " ?"},
        {53, 1, 1, " Mono"},
        {53, 2, 2, " [S]"},
        {53, 1, 2, " Mono/S"},
        {55, 1, 1, " [M]"},
        {57, 1, 2, " [M/S]"},
        {59, 2, 2, " [S]"},
        {59, 1, 2, " [M/"}, // appends stop at the capacity
        {60, 1, 2, ""},
        {62, 2, 2, ""},
    };
    for (const Case& c : cases) {
        ZCFixedString<63> name(std::string(c.length, 'N').c_str());
        AddMonoStereoToPluginName(name, c.inputs, c.outputs);
        EXPECT_EQ(std::string(name.c_str()), std::string(c.length, 'N') + c.added)
            << c.length << " " << c.inputs << "/" << c.outputs;
    }
}

TEST(ComponentList, XMLFormReadByPythonAndBack)
{
    ZCTolvaComponentInfoList list;
    list.Add(Info("First & one", "aufx", "Fst1"));
    list.Add(Info("Second", "aumu", "Snd2", "Other"));
    XML::CXMLElement root("Components", "");
    root.push_back(new XML::CXMLElement("Ignored", "x"));
    ASSERT_EQ(list.WriteToXML(&root), &root);
    std::string text;
    XML::WriteXMLToString(text, &root, false, true, 0);
    const std::string file = tolva_test::MakeTempDir("list") + "/list.xml";
    tolva_test::WriteFile(file, text);
    EXPECT_EQ(tolva_test::RunProgram({"xmllint", "--noout", file}).status, 0) << text;
    const auto py = tolva_test::RunPython(R"(
import sys, xml.etree.ElementTree as ET
r = ET.parse(sys.argv[1]).getroot()
for c in r.findall('TolvaComponentInfo'):
    print(c.find('shortName').text, c.find('componentType').text, c.find('componentSubType').text, c.find('vendorName').text)
)",
                                          {file});
    EXPECT_EQ(py.out, "First & one aufx Fst1 Tolva\nSecond aumu Snd2 Other\n") << text;

    ZCTolvaComponentInfoList back;
    back.ReadFromXML(&root);
    ASSERT_EQ(back.GetNumComponents(), 2u);
    EXPECT_EQ(back.GetTolvaComponentInfo(0), list.GetTolvaComponentInfo(0));
    EXPECT_EQ(back.GetTolvaComponentInfo(1), list.GetTolvaComponentInfo(1));
}

namespace {

const char* kTwoTypesThreeThngs = R"({"process_xml": [
    {"types": [["Comp A", "CmpA"], ["Comp B", "CmpB"]],
     "matches": [[["thng", "aufx", null], ["thng", "aumu", null], ["thng", "aumf", null]]]}]})";

std::vector<TolvaComponentInfo> Build(const std::string& spec, int* result = nullptr)
{
    const std::string bundle = tolva_test::MakeScannerBundle("Sub", spec);
    RM::ZCStResContainer container(FM::ZCStPath(bundle.c_str()), 0);
    EXPECT_TRUE(container.IsValid());
    TolvaComponentInfo own;
    own.pluginFilePath = FM::ZCStPath(bundle.c_str());
    own.vendorName = "Maker";
    std::vector<TolvaComponentInfo> out;
    const int err = SubCompTypeScanner(own).BuildSubComponentList(container, out);
    if (result != nullptr)
        *result = err;
    else
        EXPECT_EQ(err, 0) << spec;
    for (const TolvaComponentInfo& info : out)
        EXPECT_EQ(info.vendorName, "Maker");
    return out;
}

} // namespace

TEST(SubComponents, OneComponentPerTypeAndThng)
{
    EXPECT_EQ(Components(Build(kTwoTypesThreeThngs)),
              "Comp A:CmpA/aufx Comp A:CmpA/aumu Comp A:CmpA/aumf Comp B:CmpB/aufx Comp B:CmpB/aumu Comp B:CmpB/aumf");
    // The resource's shared tree is not changed by the expansion: a second
    // build of the same bundle gives the same.
    const std::string bundle = tolva_test::MakeScannerBundle("Twice", kTwoTypesThreeThngs);
    RM::ZCStResContainer container(FM::ZCStPath(bundle.c_str()), 0);
    std::vector<TolvaComponentInfo> first, second;
    EXPECT_EQ(SubCompTypeScanner(TolvaComponentInfo()).BuildSubComponentList(container, first), 0);
    EXPECT_EQ(SubCompTypeScanner(TolvaComponentInfo()).BuildSubComponentList(container, second), 0);
    EXPECT_EQ(first.size(), 6u);
    EXPECT_EQ(second.size(), 6u);
}

TEST(SubComponents, BlockedAffiliationsAndFeatureFlags)
{
    tolva_test::WriteYAMLWithPython(tolva_test::FeatureFlagsFile(),
                                    R"([{"FeatureFlags": {"On1": "On", "Off1": "off"}}])", "block");
    struct Case {
        const char* subs;
        const char* components;
    } cases[] = {
        {R"({"block": "jrTL", "types": [["Blocked", "Blk1"]], "matches": [[["thng", "aufx", null]]]},
            {"block": "ABCD", "types": [["Kept", "Kpt1"]], "matches": [[["thng", "aufx", null]]]})",
         "Kept:Kpt1/aufx"},
        {R"({"types": [["Hidden", "Hid1"]],
             "matches": [[["FeatureFlag", "ShowSubComp", "Off1"], ["thng", "aufx", null]],
                         [["thng", "aumu", null]]]})",
         "Hidden:Hid1/aumu"},
        {R"({"types": [["After", "Aft1"]],
             "matches": [[["thng", "aufx", null], ["FeatureFlag", "ShowSubComp", "Missing"]]]})",
         "After:Aft1/aufx"},
        {R"({"types": [["Shown", "Shw1"]],
             "matches": [[["FeatureFlag", "ShowSubComp", "On1"], ["FeatureFlag", "Other", "Off1"],
                          ["thng", "aufx", null]]]})",
         "Shown:Shw1/aufx"},
        {R"({"types": [["Flagged", "Flg1"]],
             "matches": [[["thng", "aufx", "On1"], ["thng", "aumu", "Off1"], ["thng", "aumf", "Missing"]]]})",
         "Flagged:Flg1/aufx"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Components(Build(std::string(R"({"process_xml": [)") + c.subs + "]}")), c.components) << c.subs;
}

TEST(SubComponents, DocumentErrors)
{
    int err = 0;
    EXPECT_TRUE(Build(R"({"resources": {"ProcessXML/1001.xml": "<ProcessXML/>"}})", &err).empty());
    EXPECT_EQ(err, eXMLTreeEmpty);
    EXPECT_TRUE(Build(R"({})", &err).empty());
    EXPECT_NE(err, 0);
    EXPECT_TRUE(Build(R"({"resources": {"ProcessXML/1001.xml": "<ProcessXML><a>"}})", &err).empty());
    EXPECT_NE(err, 0);
}

// The GUID text travels with copies but takes no part in equality, the
// cache comparison or the XML form.
TEST(ComponentList, DescriptorGUIDIsCopiedOnly)
{
    TolvaComponentInfo info = Info("G", "aufx", "Guid");
    EXPECT_TRUE(info.componentGUID.empty());
    info.componentGUID = "{0123-ABCD}";
    TolvaComponentInfo copy(info);
    EXPECT_EQ(copy.componentGUID, "{0123-ABCD}");
    TolvaComponentInfo assigned;
    assigned = info;
    EXPECT_EQ(assigned.componentGUID, "{0123-ABCD}");
    TolvaComponentInfo other(info);
    other.componentGUID = "{other}";
    EXPECT_EQ(other, info);
    EXPECT_TRUE(other.CompareForCachePurpose(info));
    ZCTolvaComponentInfoList list;
    list.Add(info);
    XML::CXMLElement root("List", "");
    list.WriteToXML(&root);
    std::string text;
    XML::WriteXMLToString(text, &root, false, true, 0);
    EXPECT_EQ(text.find("0123"), std::string::npos) << text;
}
