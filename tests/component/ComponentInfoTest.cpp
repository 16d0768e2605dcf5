/*
 * Checks how a component's identity and versions are parsed, compared, written as XML and used to
 * pick resources. The early tests work on values in memory, and the XML test also has Python read
 * the written form, so the writer is not judged by its own reader alone. The resource tests open a
 * container on a bundle written for the purpose, or on a built module, and look entries up by type
 * and name. Each test builds its own records and containers, so none depends on another having
 * run.
 */
#include "component/TolvaComponentInfo.h"
#include "component/ZCVersion.h"
#include "files/ZCStRes.h"
#include "foundation/ZTErrName.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"
#include "xml/XMLResource.h"

#include "ComponentFixtures.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

using namespace TOLVA_NAMESPACE;

namespace {

std::string Text(const XML::CXMLElement& e)
{
    std::string out;
    XML::WriteXMLToString(out, &e, false, true, 0);
    return out;
}

} // namespace

TEST(Version, TextsAndNumbers)
{
    // Parsing stops at the first part that is no number, so "1.2.x.4" loses its 4 and "3..5" keeps
    // only the 3. Missing parts become 0, a fifth part is ignored, and a number too large for 32
    // bits is held at 4294967295.
    struct Case {
        const char* text;
        const char* parsed;
    } cases[] = {
        {"10", "10.0.0.0"},  {"10.2", "10.2.0.0"}, {"1.2.x.4", "1.2.0.0"},   {"", "0.0.0.0"},
        {"3..5", "3.0.0.0"}, {"x1", "0.0.0.0"},    {"1.2.3.4.5", "1.2.3.4"}, {"99999999999", "4294967295.0.0.0"}};
    for (const Case& c : cases)
        EXPECT_EQ(ZCVersion(c.text).GetString(4), c.parsed) << c.text;
    const ZCVersion v(2, 1, 3, 4);
    // The argument is the number of parts to print: 0 gives an empty text, and anything above four
    // prints all four.
    EXPECT_EQ(v.GetString(0), "");
    EXPECT_EQ(v.GetString(2), "2.1");
    EXPECT_EQ(v.GetString(9), "2.1.3.4");
    // Each part takes one byte, the major number highest. The shell number below holds only the
    // first three parts, so the 4 is lost there.
    EXPECT_EQ(v.GetVersionAsBinaryNumber(), 0x02010304u);
    EXPECT_EQ(v.GetVersionAsAUShellNumber(), 0x020103u);
    ZCVersion back;
    back.SetVersionFromBinaryNumber(0x02010304u);
    EXPECT_EQ(back, v);
    // Parts are combined without being cut to a byte. 300 is 0x12C, whose upper bit falls onto the
    // major number's 1, so the result equals that of 1.44.0.0. Only parts up to 255 survive the
    // way back.
    EXPECT_EQ(ZCVersion(1, 300, 0, 0).GetVersionAsBinaryNumber(), (((1u << 8 | 300u) << 8) << 8));

    EXPECT_TRUE(ZCVersion::less(ZCVersion("1.2.9.9"), ZCVersion("1.3.0.0"), 2));
    EXPECT_FALSE(ZCVersion::less(ZCVersion("1.3.0.0"), ZCVersion("1.3.0.1"), 2));
    EXPECT_TRUE(ZCVersion::less(ZCVersion("1.3.0.0"), ZCVersion("2.0.0.0"), 0)); // Major always counts
    EXPECT_TRUE(ZCVersion("1.3.0.0") < ZCVersion("1.3.0.1"));
    EXPECT_TRUE(ZCVersion("1.3") <= ZCVersion("1.3"));
    EXPECT_TRUE(ZCVersion().Empty());

    XML::CXMLElement element("pluginAPIVersion", "");
    v.WriteToXML(&element);
    EXPECT_EQ(element.GetText(), "2.1.3.4");
    // Starts with a 9 in every part, so a part that the reader failed to set would show up in the
    // comparison.
    ZCVersion read(9, 9, 9, 9);
    read.ReadFromXML(&element);
    EXPECT_EQ(read, v);
}

TEST(ComponentInfo, DefaultsEqualityAndOrder)
{
    // Reading XML leaves absent fields alone, so these defaults are what a caller ends up with
    // when an element is missing.
    const TolvaComponentInfo d;
    EXPECT_EQ(d.PluginType, 1);
    EXPECT_EQ(d.componentType, ZCFourCC("????"));
    EXPECT_EQ(d.componentSubType, ZCFourCC("????"));
    EXPECT_EQ(d.componentAffiliation, ZCFourCC("jrTL"));
    EXPECT_EQ(d.vendorName, "Tolva");
    EXPECT_EQ(d.ePluginInstanceType, 1);
    EXPECT_EQ(d.componentFlags, 0u);
    EXPECT_TRUE(d.pluginExternalVersion.Empty());

    TolvaComponentInfo a, b;
    // Equality looks at neither the category nor the process code description, so two records can
    // be equal and still differ in these.
    b.categoryName = "EQ";
    b.compProcCodeDesc.InternalX() = 3;
    EXPECT_TRUE(a == b);
    // The affiliation counts for equality but not for the cache comparison, which also passes over
    // the flags and the external version set below. The short name does count there.
    b.componentAffiliation = ZCFourCC("abcd");
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a.CompareForCachePurpose(b));
    b.componentFlags = TolvaComponentInfo::eVirtualInstrument;
    b.pluginExternalVersion = ZCVersion("1.0");
    EXPECT_TRUE(a.CompareForCachePurpose(b));
    b.shortName = "x";
    EXPECT_FALSE(a.CompareForCachePurpose(b));

    // Only 1 to 3 have names of their own; 0 and the numbers past 3 share one fallback text.
    const char* names[] = {"UnknownType", "Tolva", "VST", "TolvaUtil", "UnknownType", "UnknownType"};
    for (int t = 0; t < 6; ++t)
        EXPECT_EQ(TolvaComponentInfo::TypeToString(t), names[t]) << t;

    auto make = [](const char* name, const char* type, const char* sub) {
        TolvaComponentInfo i;
        i.shortName = name;
        i.componentType = ZCFourCC(type);
        i.componentSubType = ZCFourCC(sub);
        return i;
    };
    std::vector<TolvaComponentInfo> list{make("B", "aaaa", "bbbb"), make("A", "zzzz", "zzzz"),
                                         make("B", "bbbb", "aaaa"), make("B", "aaaa", "aaaa")};
    // Orders by name, then by sub type, and by type only after that. This is why B with bbbb/aaaa
    // lands before B with aaaa/bbbb, although its type is the greater one.
    std::sort(list.begin(), list.end(), TolvaComponentInfo::SortByNameAndSubCompPredicate);
    EXPECT_EQ(list[0].shortName, "A");
    EXPECT_EQ(list[1].componentType, ZCFourCC("aaaa"));
    EXPECT_EQ(list[1].componentSubType, ZCFourCC("aaaa"));
    EXPECT_EQ(list[2].componentType, ZCFourCC("bbbb"));
    EXPECT_EQ(list[3].componentSubType, ZCFourCC("bbbb"));
    EXPECT_EQ(TolvaComponentInfo::CompareName(list[0], list[1]), -1);
    // These two differ in type but share the name B, and CompareName looks no further than the
    // name.
    EXPECT_EQ(TolvaComponentInfo::CompareName(list[1], list[2]), 0);
    EXPECT_TRUE(TolvaComponentInfo::IsNameBefore(list[0], list[3]));
}

TEST(ComponentInfo, XMLFormReadByPython)
{
    TolvaComponentInfo info;
    info.PluginType = eZPAPIShell;
    info.pluginFilePath = FM::ZCStPath("/opt/plug ins/Comp.bundle");
    info.componentType = ZCFourCC("comp");
    info.componentSubType = ZCFourCC("sub1");
    // The ampersand and angle brackets must be escaped on writing; left as they are, Python's
    // parser would reject the text.
    info.shortName = "Comp & <Co>";
    info.pluginInternalVersion = ZCVersion("3.2.1.0");
    info.pluginAPIVersion = ZCVersion("10.0.4.15");
    info.ePluginInstanceType = eInitPluginForTest;
    info.compProcCodeDesc.SetProcessFuncName("Proc");
    info.compProcCodeDesc.ProcessorFamily() = ex86Family;
    info.categoryName = "Dynamics";
    info.pluginExternalVersion = ZCVersion("3.2");
    info.componentFlags = 1;
    XML::CXMLElement root("TolvaComponentInfo", "");
    Write_TolvaComponentInfo_ToXML(info, &root);
    const std::string text = Text(root);
    const tolva_test::ProcessResult r =
        tolva_test::RunPython("import sys, xml.etree.ElementTree as ET\n"
                              "root = ET.fromstring(sys.stdin.read())\n"
                              "for e in root: print(e.tag + '=' + (e.text or '').strip())\n"
                              "print('func=' + root.find('compProcCodeDesc/ProcessFunctionName').text)\n",
                              {}, text);
    ASSERT_EQ(r.status, 0) << r.out << text;
    // The lines follow the order of the elements, so this also pins the order in which fields are
    // written. The description prints empty because it holds child elements, not text, and a
    // version given as 3.2 is written with all four parts.
    EXPECT_EQ(r.out, "PluginType=ZPAPIShell\n"
                     "pluginFilePath=/opt/plug ins/Comp.bundle\n"
                     "componentType=comp\n"
                     "componentSubType=sub1\n"
                     "componentAffiliation=jrTL\n"
                     "shortName=Comp & <Co>\n"
                     "pluginInternalVersion=3.2.1.0\n"
                     "pluginAPIVersion=10.0.4.15\n"
                     "ePluginInstanceType=eInitPluginForTest\n"
                     "compProcCodeDesc=\n"
                     "vendorName=Tolva\n"
                     "categoryName=Dynamics\n"
                     "pluginExternalVersion=3.2.0.0\n"
                     "func=Proc\n");

    TolvaComponentInfo back;
    Read_TolvaComponentInfo_FromXML(&root, back);
    // The copy read back keeps the default 0, so the original is brought to the same value before
    // the two are compared.
    info.componentFlags = 0; // the flag word is not written
    EXPECT_TRUE(back == info);
    // Checked on their own, because the equality above would not notice if these two were lost.
    EXPECT_EQ(back.categoryName, "Dynamics");
    EXPECT_EQ(back.compProcCodeDesc.GetProcessFuncName(), "Proc");

    // Missing elements leave the fields as they were.
    XML::CXMLElement partial =
        tolva_test::ParseXML("<I><shortName>Only</shortName><PluginType>Nonsense</PluginType></I>");
    TolvaComponentInfo some;
    // Given a value the XML does not mention, to show that reading does not reset it.
    some.pluginAPIVersion = ZCVersion("1.1");
    Read_TolvaComponentInfo_FromXML(&partial, some);
    EXPECT_EQ(some.shortName, "Only");
    // An unknown type name is no error: the field simply keeps the value it had.
    EXPECT_EQ(some.PluginType, eTolvaPlugin);
    EXPECT_EQ(some.pluginAPIVersion, ZCVersion("1.1"));
}

TEST(ComponentFilter, AttributesPerComponent)
{
    // An element stays if each filter attribute it carries matches, where a comma list matches on
    // any one entry. The root's own OS is not applied, or the whole tree would go.
    XML::CXMLElement root = tolva_test::ParseXML(R"(<GUI OS="Mac">
        <A OS="Mac"><Inner/></A>
        <B OS="Linux,Win"><C OS="Mac"/><D/></B>
        <E SubComp="sub1,sub2" Comp="comp"/>
        <F SubComp="other"/>
        <G Affiliation="abcd"/>
        <H Comp="comp"><I Affiliation="jrTL"/></H>
        <J/>
    </GUI>)");
    TolvaComponentInfo info;
    info.componentType = ZCFourCC("comp");
    info.componentSubType = ZCFourCC("sub2");
    EXPECT_EQ(FilterXMLByComponentInfo(info, root), eNoErr);
    std::vector<std::string> kept;
    for (const XML::CXMLElement* e : root)
        kept.push_back(e->GetNameText());
    // A, F and G fail on system, sub type and affiliation. B stays because Linux is in its list, E
    // because sub2 is, and J because it sets no condition.
    EXPECT_EQ(kept, (std::vector<std::string>{"B", "E", "H", "J"}));
    // Positions count the elements that are left, so 0 is B. Filtering reaches inside kept
    // elements: C is gone and D remains.
    ASSERT_EQ(root[0]->size(), 1u);
    EXPECT_EQ(root[0]->GetSubElements()[0]->GetName(), "D");
    EXPECT_EQ(root[2]->size(), 1u);
}

TEST(ComponentResources, VersionsFromTheInfoResource)
{
    const std::string bundle = tolva_test::MakeBundle(
        "Info", {{"Xinf/InfoXML.xml", "<Xinf><Versions><APIVersion>10.0.4.15</APIVersion>"
                                      "<InternalVersion>2.5.0.1</InternalVersion></Versions>"
                                      "<PluginExternalVersion>2.5</PluginExternalVersion>"
                                      "<VendorName>A vendor whose name is longer than sixty-three characters in all"
                                      "</VendorName></Xinf>"},
                 {"Xinf/NoExternal.xml", "<Xinf><APIVersion>9.1</APIVersion><InternalVersion>4.4</InternalVersion>"
                                         "</Xinf>"},
                 {"Xinf/NoInternal.xml", "<Xinf><APIVersion>9.2</APIVersion>"
                                         "<PluginExternalVersion>1.0</PluginExternalVersion></Xinf>"},
                 {"GUIXML/1000.xml", R"(<GUI><ArtistDlls>first</ArtistDlls><Skin OS="Mac"/><Skin OS="Linux"/>
                                        <Panel SubComp="aaaa"/><Panel SubComp="bbbb"/>
                                        <ArtistDlls>second</ArtistDlls><TolvShellsBaseName>Shell</TolvShellsBaseName>
                                        </GUI>)"}});
    RM::ZCStResContainer container(FM::ZCStPath(bundle.c_str()), 0);
    ASSERT_TRUE(container.IsValid()) << container.GetError();
    TolvaComponentInfo info;
    // The versions are found inside a <Versions> element here and directly below the root in the
    // next resource, so both layouts must be accepted.
    ASSERT_EQ(GetPluginVersionsFromXInfResource(container, ZCResKey("Xinf", "InfoXML"), info), eNoErr);
    EXPECT_EQ(info.pluginAPIVersion, ZCVersion("10.0.4.15"));
    EXPECT_EQ(info.pluginInternalVersion, ZCVersion("2.5.0.1"));
    EXPECT_EQ(info.pluginExternalVersion, ZCVersion("2.5"));
    // The vendor name holds at most 63 characters; a longer one is cut and the read still
    // succeeds.
    EXPECT_EQ(info.vendorName.size(), 63u);

    TolvaComponentInfo partial;
    EXPECT_EQ(GetPluginVersionsFromXInfResource(container, ZCResKey("Xinf", "NoExternal"), partial),
              eXMLElementMissing);
    // A missing external version is reported, yet the versions that were found have been stored. A
    // caller that gets the error must expect a partly filled record.
    EXPECT_EQ(partial.pluginAPIVersion, ZCVersion("9.1"));
    EXPECT_EQ(partial.pluginInternalVersion, ZCVersion("4.4"));
    EXPECT_EQ(partial.vendorName, "Tolva");
    TolvaComponentInfo zpapi;
    EXPECT_EQ(GetPluginVersionsFromXInfResource(container, ZCResKey("Xinf", "NoInternal"), zpapi), eXMLElementMissing);
    // The same resource passes here because this reader does not require an internal version, only
    // the other two.
    EXPECT_EQ(GetZPAPIVersionsFromXInfResource(container, ZCResKey("Xinf", "NoInternal"), zpapi), eNoErr);
    EXPECT_EQ(zpapi.pluginExternalVersion, ZCVersion("1.0"));
    EXPECT_NE(GetPluginVersionsFromXInfResource(container, ZCResKey("Xinf", "Missing"), zpapi), eNoErr);

    std::string artist = "unchanged", shell = "unchanged";
    EXPECT_NE(GetArtistAndTolvaLibWithPhase(container, ZCResKey("GUIXML", "999"), artist, shell), eNoErr);
    // A failed lookup must leave both outputs alone, which the starting text makes visible.
    EXPECT_EQ(artist, "unchanged");
    EXPECT_EQ(GetArtistAndTolvaLibWithPhase(container, ZCResKey("GUIXML", "1000"), artist, shell), eNoErr);
    // Two elements carry this name, and the later one wins.
    EXPECT_EQ(artist, "second");
    EXPECT_EQ(shell, "Shell");
}

TEST(ComponentResources, VersionsFromAModuleSection)
{
    // The container is opened on a module file instead of a bundle folder, and the same reader
    // then finds the resource inside it.
    RM::ZCStResContainer container(FM::ZCStPath(TOLVA_PROCESS_FULL), 0);
    ASSERT_TRUE(container.IsValid()) << container.GetError();
    TolvaComponentInfo info;
    ASSERT_EQ(GetPluginVersionsFromXInfResource(container, ZCResKey("Xinf", "InfoXML"), info), eNoErr);
    EXPECT_EQ(info.pluginInternalVersion, ZCVersion("3.2.1.7"));
    EXPECT_EQ(info.vendorName, "Module Vendor");
}

TEST(ComponentResources, FilteredTreesAreCachedPerComponent)
{
    const std::string bundle =
        tolva_test::MakeBundle("Filter", {{"GUIXML/1000.xml", R"(<GUI><Skin OS="Mac"/><Skin OS="Linux"/>
                                          <Panel SubComp="aaaa"/><Panel SubComp="bbbb"/></GUI>)"}});
    RM::ZCStResContainer container(FM::ZCStPath(bundle.c_str()), 0);
    ASSERT_TRUE(container.IsValid());
    TolvaComponentInfo a, b;
    a.componentSubType = ZCFourCC("aaaa");
    b.componentSubType = ZCFourCC("bbbb");
    XML::CXMLElement *ta = nullptr, *tb = nullptr, *again = nullptr;
    {
        // The user owns the trees it hands out, so ta and tb may be used only inside this block.
        RM::ZCResContainerUser user(&container.GetResContainerRefRef());
        ASSERT_EQ(GetAndFilterXMLResourceByComponentInfo(user, ZCResKey("GUIXML", "1000"), a, ta), eNoErr);
        ASSERT_EQ(GetAndFilterXMLResourceByComponentInfo(user, ZCResKey("GUIXML", "1000"), b, tb), eNoErr);
        ASSERT_EQ(GetAndFilterXMLResourceByComponentInfo(user, ZCResKey("GUIXML", "1000"), a, again), eNoErr);
        // Asking again for the same component returns the very same tree, while another sub type
        // gets one of its own. Changing a returned tree would therefore show up for later callers.
        EXPECT_EQ(ta, again);
        EXPECT_NE(ta, tb);
        // Of the four elements, the Mac skin and the other component's panel are gone, leaving the
        // Linux skin and the panel for aaaa.
        ASSERT_EQ(ta->size(), 2u);
        std::string sub;
        EXPECT_TRUE((*ta)[1]->GetAttrib("SubComp", sub));
        EXPECT_EQ(sub, "aaaa");
        EXPECT_TRUE((*tb)[1]->GetAttrib("SubComp", sub));
        EXPECT_EQ(sub, "bbbb");
        EXPECT_EQ(user.number_of_loaded_resources(), 3u);
    }
    // Released with the user; the plain resource stays unfiltered.
    XML::CXMLElement* plain = nullptr;
    ZTResourceType* resource = nullptr;
    ASSERT_EQ(GetXMLResource(container.GetResContainerRef(), ZCResKey("GUIXML", "1000"), plain, resource), eNoErr);
    // All four elements are still there, so filtering worked on copies and never on the shared
    // original.
    EXPECT_EQ(plain->size(), 4u);
    // A resource fetched directly, without a user object, has to be released by hand, and plain
    // must not be used after that.
    RM::ReleaseResource(resource);
    XML::CXMLElement* missing = nullptr;
    RM::ZCResContainerUser user(&container.GetResContainerRefRef());
    EXPECT_NE(GetAndFilterXMLResourceByComponentInfo(user, ZCResKey("GUIXML", "7"), a, missing), eNoErr);
    // On failure the output pointer is still null, so it can be tested as well as the code.
    EXPECT_EQ(missing, nullptr);
}
