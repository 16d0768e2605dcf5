// Dynamic factory preset groups: the scan of the plug-in's source folders
// into a group tree, the order of groups, and the flat list of presets.
#include "ManagerRig.h"

#include "foundation/ZTErrName.h"
#include "presets/CPresetsManager.h"
#include "presets/model/SPresetGroupDesc.h"
#include "support/TestEnvironment.h"
#include "xml/CXMLElement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
namespace Preset = tl::Preset;
using Preset::CPresetsManager;
using Preset::SPresetGroupDesc;
using namespace tolva_test;

namespace {

// Builds a tree below root with python: "dir/" makes a folder, "a/b.xps=P1,P2"
// a preset file holding presets P1 and P2 ("P1:Group" gives P1 a group),
// "a/b.txt=" any other file, "link->target" a symbolic link.
void MakeTree(const std::string& root, const std::vector<std::string>& entries)
{
    std::string script =
        "import os,sys\nroot=sys.argv[1]\n"
        "def preset(spec):\n"
        "    name,_,group=spec.partition(':')\n"
        "    h='<PresetHeader><Group>%s</Group></PresetHeader>'%group if group else ''\n"
        "    return ('<Preset Name=\"%s\">%s<PresetData Setup=\"CURRENT\"><Parameters Type=\"RealWorld\">"
        "1 2 </Parameters></PresetData></Preset>')%(name,h)\n"
        "for e in sys.argv[2:]:\n"
        "    if '->' in e:\n"
        "        l,t=e.split('->'); os.symlink(t,os.path.join(root,l)); continue\n"
        "    if e.endswith('/'):\n"
        "        os.makedirs(os.path.join(root,e),exist_ok=True); continue\n"
        "    p,_,v=e.partition('=')\n"
        "    f=os.path.join(root,p); os.makedirs(os.path.dirname(f),exist_ok=True)\n"
        "    if p.endswith('.xps'):\n"
        "        body=''.join(preset(s) for s in v.split(',') if s)\n"
        "        v='<PresetXMLTree version=\"2\">%s</PresetXMLTree>'%body\n"
        "    open(f,'w').write(v)\n";
    std::vector<std::string> args{root};
    args.insert(args.end(), entries.begin(), entries.end());
    const ProcessResult r = RunPython(script, args);
    ASSERT_EQ(r.status, 0) << r.out;
}

// GroupOrder.xps written by python's xml.etree; "broken" cuts the text short.
void WriteGroupOrder(const std::string& folder, const std::vector<std::string>& names, bool broken = false)
{
    std::string script = "import sys,xml.etree.ElementTree as E\n"
                         "t=E.Element('Top'); g=E.SubElement(t,'GroupOrder')\n"
                         "for n in sys.argv[3:]: E.SubElement(g,'Group',Name=n)\n"
                         "s=E.tostring(t,encoding='unicode')\n"
                         "if sys.argv[2]=='1': s=s[:len(s)//2]\n"
                         "open(sys.argv[1]+'/GroupOrder.xps','w').write(s)\n";
    std::vector<std::string> args{folder, broken ? "1" : "0"};
    args.insert(args.end(), names.begin(), names.end());
    ASSERT_EQ(RunPython(script, args).status, 0);
}

Preset::ZCDynamicFactoryPreset Source(const std::string& folder, bool recurse = true, bool subMenus = true)
{
    Preset::ZCDynamicFactoryPreset s;
    s.m_Name = "src";
    s.m_Folder = tl::FM::ZCStPath(folder.c_str());
    s.m_Recurse = recurse;
    s.m_SubFoldersAsSubMenus = subMenus;
    return s;
}

// "name[path leaf](children)" of a node, presets as {A,B}.
std::string Shape(const SPresetGroupDesc& g)
{
    std::string out = g.GetGroupName().c_str();
    if (*g.c_str())
        out += "[" + std::string(g.GetLeaf().c_str()) + "]";
    if (!g.GetPresets().empty()) {
        out += "{";
        for (size_t i = 0; i < g.GetPresets().size(); ++i)
            out += (i ? "," : "") + std::string(g.GetPresets()[i]->GetPresetName().c_str());
        out += "}";
    }
    if (!g.GetSubGroups().empty()) {
        out += "(";
        for (size_t i = 0; i < g.GetSubGroups().size(); ++i)
            out += (i ? " " : "") + Shape(g.GetSubGroups()[i]);
        out += ")";
    }
    return out;
}

std::vector<std::string> Flat(CPresetsManager& m)
{
    std::vector<std::string> out;
    for (const Preset::CPresetInfo* p : m.GetDynamicFactoryPresets())
        out.push_back(std::string(p->GetPresetName().c_str()) + "#" + std::to_string(p->GetPresetIndex()));
    return out;
}

std::string ScanShape(const std::vector<Preset::ZCDynamicFactoryPreset>& sources, const char* name,
                      std::vector<std::string>* flat = nullptr)
{
    ManagerRig rig(name);
    rig.alg->sources = sources;
    CPresetsManager& m = rig.Manager();
    EXPECT_EQ(m.Init(rig.Pub()), 0);
    if (flat)
        *flat = Flat(m);
    std::string out;
    for (const SPresetGroupDesc& root : m.GetDynamicFactoryPresetsJustInTime().GetPresetGroupDescVec())
        out += (out.empty() ? "" : " | ") + Shape(root);
    return out;
}

} // namespace

TEST(DynamicPresetGroups, FilesBecomeNodesNamedAfterTheirFolderSortedByPath)
{
    const std::string src = MakeTempDir("src");
    MakeTree(src, {"B.xps=B1,B2", "A.xps=A1", "notes.txt=text", "empty.xps=", "GroupOrder.xps=<Top/>"});
    std::vector<std::string> flat;
    const std::string leaf = src.substr(src.rfind('/') + 1);
    EXPECT_EQ(ScanShape({Source(src)}, "Files", &flat), "(" + leaf + "[A.xps]{A1} " + leaf + "[B.xps]{B1,B2})");
    EXPECT_EQ(flat, (std::vector<std::string>{"A1#0", "B1#1", "B2#2"}));
}

TEST(DynamicPresetGroups, FoldersShowWhenTheyHoldPresetsAtAnyDepth)
{
    const std::string src = MakeTempDir("src");
    MakeTree(src, {"X/x.xps=X1", "Y/deep/y.xps=Y1", "Empty/", "Nothing/n.xps=", "Nothing/n.txt=t", "top.xps=T1",
                   "loop->..", "linkX->X"});
    // The links are links, not folders, to python too.
    EXPECT_EQ(RunPython("import os,sys\nprint(os.path.islink(sys.argv[1]+'/loop'), os.path.isdir(sys.argv[1]+'/linkX'),"
                        " sorted(os.listdir(sys.argv[1])))\n",
                        {src})
                  .out,
              "True True ['Empty', 'Nothing', 'X', 'Y', 'linkX', 'loop', 'top.xps']\n");
    const std::string leaf = src.substr(src.rfind('/') + 1);
    std::vector<std::string> flat;
    EXPECT_EQ(ScanShape({Source(src)}, "Folders", &flat),
              "(X(X[x.xps]{X1}) Y(deep(deep[y.xps]{Y1})) " + leaf + "[top.xps]{T1})");
    EXPECT_EQ(flat, (std::vector<std::string>{"X1#0", "Y1#1", "T1#2"}));
    // Without recursion sub-folders are not entered.
    EXPECT_EQ(ScanShape({Source(src, false)}, "Flat"), "(" + leaf + "[top.xps]{T1})");
    // A source that is a link to its folder is scanned.
    EXPECT_EQ(ScanShape({Source(src + "/linkX")}, "Linked"), "(linkX[x.xps]{X1})");
}

TEST(DynamicPresetGroups, GroupOrderFileOrdersWhenItNamesEveryGroup)
{
    const std::string src = MakeTempDir("src");
    MakeTree(src, {"A/a.xps=A1", "B/b.xps=B1", "C/c.xps=C1"});
    const struct {
        const char* what;
        std::vector<std::string> names;
        bool broken;
        const char* shape;
    } cases[] = {
        {"full", {"C", "A", "B"}, false, "(C(C[c.xps]{C1}) A(A[a.xps]{A1}) B(B[b.xps]{B1}))"},
        {"a name twice keeps its first place",
         {"B", "C", "B", "A"},
         false,
         "(B(B[b.xps]{B1}) C(C[c.xps]{C1}) A(A[a.xps]{A1}))"},
        {"partial", {"C", "B"}, false, "(A(A[a.xps]{A1}) B(B[b.xps]{B1}) C(C[c.xps]{C1}))"},
        {"broken", {"C", "B", "A"}, true, "(A(A[a.xps]{A1}) B(B[b.xps]{B1}) C(C[c.xps]{C1}))"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteGroupOrder(src, c.names, c.broken);
        const std::string name = "Order" + std::to_string(n++);
        EXPECT_EQ(ScanShape({Source(src)}, name.c_str()), c.shape);
    }
}

TEST(DynamicPresetGroups, SourcesContinueTheIndexesAndEmptyOnesGo)
{
    const std::string one = MakeTempDir("one");
    const std::string two = MakeTempDir("two");
    const std::string none = MakeTempDir("none");
    MakeTree(one, {"a.xps=A1,A2"});
    MakeTree(two, {"b.xps=B1"});
    ManagerRig rig("Sources");
    rig.alg->sources = {Source(one), Source(none), Source("/nonexistent/folder"), Source(two)};
    CPresetsManager& m = rig.Manager();
    ASSERT_EQ(m.Init(rig.Pub()), 0);
    EXPECT_EQ(Flat(m), (std::vector<std::string>{"A1#0", "A2#1", "B1#2"}));
    const auto& jit = m.GetDynamicFactoryPresetsJustInTime();
    ASSERT_EQ(jit.GetPresetGroupDescVec().size(), 2u);
    ASSERT_EQ(jit.GetDynamicFactoryPresetVec().size(), 2u);
    EXPECT_EQ(std::string(jit.GetDynamicFactoryPresetVec()[1].m_Folder.c_str()), two);
    for (const Preset::CPresetInfo* p : m.GetDynamicFactoryPresets()) {
        EXPECT_EQ(p->GetSection(), Preset::eDynamicFactorySection);
        EXPECT_TRUE(p->IsReadOnlySource());
    }
    // The folder of a group: the parent of its file, or one up from its first sub-group's.
    EXPECT_EQ(
        std::string(CPresetsManager::GetGroupPathRecursively(jit.GetPresetGroupDescVec()[0].GetSubGroups()[0]).c_str()),
        one);
    // The scan runs once: new files and a failing second call change nothing.
    MakeTree(two, {"c.xps=C1"});
    EXPECT_EQ(m.Init(rig.Pub()), 0);
    EXPECT_EQ(Flat(m).size(), 3u);
    // A plug-in that lists nothing, or fails, leaves an empty tree.
    for (int32_t answer : {-1, 0}) {
        ManagerRig quiet(answer ? "QuietFail" : "QuietNone");
        quiet.alg->sourcesResult = answer;
        if (answer)
            quiet.alg->sources = {Source(one)};
        ASSERT_EQ(quiet.Manager().Init(quiet.Pub()), 0);
        EXPECT_TRUE(quiet.Manager().GetDynamicFactoryPresets().empty());
    }
}

TEST(DynamicPresetGroups, PresetsGatherByGroupTextUnlessSubFoldersAreSubMenus)
{
    const std::string src = MakeTempDir("src");
    MakeTree(src, {"k.xps=P1:Pads,L1:Leads,P2:Pads,N1,L2:Leads"});
    std::vector<std::string> flat;
    ScanShape({Source(src, true, false)}, "Gather", &flat);
    EXPECT_EQ(flat, (std::vector<std::string>{"P1#0", "P2#1", "L1#2", "L2#3", "N1#4"}));
    ScanShape({Source(src, true, true)}, "Plain", &flat);
    EXPECT_EQ(flat, (std::vector<std::string>{"P1#0", "L1#1", "P2#2", "N1#3", "L2#4"}));
}

TEST(DynamicPresetGroups, TheTreeIsTheSameWhateverTheFolderOrder)
{
    const std::vector<std::string> entries = {"b/2.xps=B2", "a/1.xps=A1", "a/0.xps=A0", "c.xps=C", "b/1.xps=B1"};
    std::vector<std::string> reversed(entries.rbegin(), entries.rend());
    const std::string first = MakeTempDir("same") + "/src";
    const std::string second = MakeTempDir("same") + "/src";
    MakeTree(first, entries);
    MakeTree(second, reversed);
    std::vector<std::string> flatFirst, flatSecond;
    const std::string a = ScanShape({Source(first)}, "SameA", &flatFirst);
    const std::string b = ScanShape({Source(second)}, "SameB", &flatSecond);
    EXPECT_EQ(a, "(a(a[0.xps]{A0} a[1.xps]{A1}) b(b[1.xps]{B1} b[2.xps]{B2}) src[c.xps]{C})");
    EXPECT_EQ(a, b);
    EXPECT_EQ(flatFirst, flatSecond);
    EXPECT_EQ(flatFirst, (std::vector<std::string>{"A0#0", "A1#1", "B1#2", "B2#3", "C#4"}));
}

TEST(DynamicPresetGroups, DeepFoldersStopAtTheDepthCap)
{
    const std::string src = MakeTempDir("deep");
    std::string shallow, deep;
    for (unsigned i = 0; i < 40; ++i)
        deep += "d/";
    shallow = deep.substr(0, 6);
    MakeTree(src, {shallow + "s.xps=S", deep + "x.xps=X"});
    std::vector<std::string> flat;
    ScanShape({Source(src)}, "Deep", &flat);
    EXPECT_EQ(flat, (std::vector<std::string>{"S#0"}));
}

TEST(DynamicPresetGroups, GroupsCopyDeeplyAndMovesLeaveTheSourceEmpty)
{
    SPresetGroupDesc file;
    static_cast<tl::FM::ZCStPath&>(file) = tl::FM::ZCStPath("/p/a.xps");
    file.SetGroupName(tl::FM::ZCStPath("/p/a.xps"));
    EXPECT_STREQ(file.GetGroupName().c_str(), "a");
    auto* preset = new Preset::CPresetInfo();
    preset->SetPresetName("P");
    file.GetPresets().push_back(preset);
    SPresetGroupDesc root;
    SPresetGroupDesc& added = root.AddSubGroup(file);
    EXPECT_TRUE(file.GetPresets().empty());
    EXPECT_STREQ(file.c_str(), "");
    EXPECT_STREQ(added.c_str(), "/p/a.xps");

    SPresetGroupDesc copy(root);
    ASSERT_EQ(copy.GetSubGroups().size(), 1u);
    ASSERT_EQ(copy.GetSubGroups()[0].GetPresets().size(), 1u);
    EXPECT_NE(copy.GetSubGroups()[0].GetPresets()[0], preset);
    EXPECT_STREQ(copy.GetSubGroups()[0].GetPresets()[0]->GetPresetName().c_str(), "P");
    SPresetGroupDesc moved(std::move(copy));
    EXPECT_TRUE(copy.GetSubGroups().empty());
    EXPECT_EQ(moved.GetSubGroups().size(), 1u);
    moved.TakeOver(moved); // nothing
    EXPECT_EQ(moved.GetSubGroups().size(), 1u);

    CPresetsManager::ZCDynamicFactoryPresetsJustInTime jit;
    jit.SetScanned();
    jit.GetPresetGroupDescVec().push_back(root);
    jit.GetDynamicFactoryPresetVec().emplace_back();
    CPresetsManager::ZCDynamicFactoryPresetsJustInTime jitCopy(jit);
    EXPECT_TRUE(jitCopy.IsScanned());
    EXPECT_NE(jitCopy.GetPresetGroupDescVec()[0].GetSubGroups()[0].GetPresets()[0],
              jit.GetPresetGroupDescVec()[0].GetSubGroups()[0].GetPresets()[0]);
    CPresetsManager::ZCDynamicFactoryPresetsJustInTime jitMoved(std::move(jitCopy));
    EXPECT_TRUE(jitCopy.GetPresetGroupDescVec().empty());
    EXPECT_TRUE(jitCopy.GetDynamicFactoryPresetVec().empty());
    EXPECT_EQ(jitMoved.GetPresetGroupDescVec().size(), 1u);
}

TEST(DynamicPresetGroups, SortMapNumbersNamedGroupsOfEachOrderElement)
{
    tl::XML::CXMLElement top("Top", "");
    for (int k = 0; k < 2; ++k) {
        auto* order = new tl::XML::CXMLElement("GroupOrder", "");
        const char* names[] = {k ? "Z" : "A", nullptr, k ? "A" : "B", k ? "Y" : "A"};
        for (const char* name : names) {
            auto* g = new tl::XML::CXMLElement("Group", "");
            if (name)
                g->AddAttrib("Name", name);
            order->push_back(g);
        }
        top.push_back(order);
        top.push_back(new tl::XML::CXMLElement("Other", ""));
    }
    Preset::CPresetGroupsSorter::SortMap map;
    Preset::CPresetGroupsSorter::GetCustomOrderSortMapFromXml(top, map);
    std::string seen;
    for (const auto& [name, number] : map)
        seen += std::string(name.c_str()) + std::to_string(number) + " ";
    EXPECT_EQ(seen, "A0 B1 Y2 Z0 ");
    EXPECT_STREQ(Preset::CPresetGroupsSorter::GetGroupOrderFileName(), "GroupOrder.xps");
}
