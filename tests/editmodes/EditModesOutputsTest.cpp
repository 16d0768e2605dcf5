/*
 * Runs the edit modes' file-producing commands on small rigs and compares what lands on disk with
 * text that Python produced or that is written out here. Save dialogs are scripted: a test first
 * queues the answer, then calls the command, then may look at the request that was recorded. The
 * page-table tests build a plug-in bundle in a temporary folder, open it as a resource container
 * and give the algorithm made on it to the edit modes. Several tests also force an error and check
 * that an earlier file is unchanged or that none appeared. The last two attach an edit container
 * lying beside a plug-in file and detach it again, where the detach does the saving.
 */
#include "editmodes/CTolvaEditModes_X.h"

#include "component/TolvaComponentInfo.h"
#include "editmodes/EditModesRig.h"
#include "files/RMResourceManager.h"
#include "files/ZCStRes.h"
#include "foundation/ZCFixedString.h"
#include "foundation/ZTErrName.h"
#include "support/TestAlgorithm.h"
#include "xml/CXMLElement.h"
#include "xml/XMLResource.h"

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
using namespace tolva_test;

namespace {

bool Exists(const std::string& path)
{
    // stat() follows symbolic links and any failure counts as absent, so a dangling link also
    // gives false.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// The document as python's xml.etree reads it: one line per element, indented
// by depth, "tag attr=value ... [text]".
std::string Outline(const std::string& file)
{
    // Attributes are sorted by name, so the expected texts do not depend on the order in which
    // they were written. Text that is all blanks is dropped, but other text is printed unstripped:
    // a trailing blank stays visible before the closing bracket, as in "[TDM: Equal Mono ]".
    const ProcessResult read = RunPython(R"(
import sys, xml.etree.ElementTree as ET
def walk(e, depth):
    attrs = " ".join("%s=%s" % kv for kv in sorted(e.attrib.items()))
    text = (e.text or "")
    text = " [%s]" % text if text.strip() else ""
    print("  " * depth + e.tag + (" " + attrs if attrs else "") + text)
    for c in e:
        walk(c, depth + 1)
walk(ET.parse(sys.argv[1]).getroot(), 0)
)",
                                         {file});
    // gtest's ASSERT macros need a function returning void, so a failed read is recorded here and
    // the caller goes on with whatever was printed.
    EXPECT_EQ(read.status, 0) << read.out;
    return read.out;
}

// Prints the root with its sorted attributes, then the tag and "Name" of the elements the path
// selects, in document order. The path is relative to the root: "*" gives its direct children and
// no deeper ones. An element without a "Name" prints an empty one.
std::string Tags(const std::string& file, const std::string& path)
{
    const ProcessResult read = RunPython(R"(
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
print(root.tag, " ".join("%s=%s" % kv for kv in sorted(root.attrib.items())))
for e in root.findall(sys.argv[2]):
    print(e.tag, e.get("Name", ""))
)",
                                         {file, path});
    EXPECT_EQ(read.status, 0) << read.out;
    return read.out;
}

// Holds one recorded request as plain strings, with the filters joined into one text as
// "name|pattern;" so that a test can search it.
struct Dialog {
    std::string title, message, name, filter, extension;
};

// Gives the newest request, or a Dialog of empty strings when nothing was asked, so a missing
// dialog shows up as a failed comparison and not as a crash.
Dialog LastDialog()
{
    // Held by value: the reference taken from back() below points into this local list and stays
    // valid until the return.
    const auto requests = tl::Platform::GetScriptedFileDialogs().Requests();
    if (requests.empty())
        return {};
    const auto& r = requests.back();
    // The values follow the member order of Dialog; the empty fourth one is the filter, which the
    // loop fills.
    Dialog d{r.title, r.message, r.defaultName, "", r.defaultExtension};
    for (const auto& f : r.filters)
        d.filter += f.name + "|" + f.pattern + ";";
    return d;
}

} // namespace

// The three plain outputs write documents python reads back; the GUI's and
// the parameters' hold the rig's five controls and parameters.
TEST(EditModesOutputs, XMLOutputsParse)
{
    EditModesRig r;
    const std::string dir = MakeTempDir("outputs");
    using Output = int (tl::CTolvaEditModes_X::*)(tl::FM::ZCStPath&);
    // The three outputs share one signature, so the same table drives both the successful writes
    // and the failing ones further down.
    const std::pair<const char*, Output> outputs[] = {{"/gui.xml", &tl::CTolvaEditModes_X::OutputToXML_GUI},
                                                      {"/params.xml", &tl::CTolvaEditModes_X::OutputToXML_Params},
                                                      {"/presets.xml", &tl::CTolvaEditModes_X::OutputToXML_Presets}};
    for (const auto& [leaf, output] : outputs) {
        // The outputs take a non-const reference, so the path has to be a named object and cannot
        // be a temporary.
        tl::FM::ZCStPath path((dir + leaf).c_str());
        EXPECT_EQ((r.modes->*output)(path), tl::eNoErr) << leaf;
    }

    EXPECT_EQ(Tags(dir + "/gui.xml", "Control_List/cCONTROLLER"), "GUITree version=4\n"
                                                                  "cCONTROLLER Alpha\ncCONTROLLER Beta\n"
                                                                  "cCONTROLLER Gamma\ncCONTROLLER Delta\n"
                                                                  "cCONTROLLER Edge\n");
    EXPECT_EQ(Tags(dir + "/params.xml", "*"), "Parameter_List version=3\n"
                                              "Parameter Alpha\nParameter Beta\nParameter Gamma\n"
                                              "Parameter Delta\nParameter Edge\n");
    // The rig has no presets, so the root with its version is the whole document.
    EXPECT_EQ(Outline(dir + "/presets.xml"), "Presets_List version=2\n");
    // Each parameter carries its scale as the parameter format writes it.
    EXPECT_NE(Outline(dir + "/params.xml").find("    Maximum [100]"), std::string::npos);

    // An invalid path writes nothing; a write below a plain file answers its
    // error and leaves that file as it was.
    tl::FM::ZCStPath invalid;
    EXPECT_NE(r.modes->OutputToXML_GUI(invalid), tl::eNoErr);
    // "plain" is a regular file used as if it were a folder. Opening "plain/gui.xml" then fails
    // whatever rights the user has, which a write-protected folder would not ensure for root.
    WriteFile(dir + "/plain", "x");
    for (const auto& [leaf, output] : outputs) {
        tl::FM::ZCStPath below((dir + "/plain" + leaf).c_str());
        EXPECT_NE((r.modes->*output)(below), tl::eNoErr) << leaf;
    }
    EXPECT_EQ(ReadFile(dir + "/plain"), "x");
}

// Both save dialogs ask as the edit modes word them; a cancel answers -2, a
// failing dialog its code, and neither writes a file.
TEST(EditModesOutputs, SaveDialogsAndCancel)
{
    EditModesRig r;
    const std::string dir = MakeTempDir("dialogs");
    tl::FM::ZCStPath out;
    // The answer must be queued before the call that opens the dialog.
    r.dialogs().Push(SaveTo(dir + "/a.xml"));
    EXPECT_EQ(r.modes->GetFileFromUser(out, tl::ZCFixedString<63>("Ctls OutputGUI.xml")), tl::eNoErr);
    EXPECT_STREQ(out.GetLeaf().c_str(), "a.xml");
    Dialog d = LastDialog();
    EXPECT_EQ(d.title, "Save XML Output File");
    EXPECT_EQ(d.message, "Create new XML output file as:");
    EXPECT_EQ(d.name, "Ctls OutputGUI.xml");
    EXPECT_NE(d.filter.find("XML files"), std::string::npos) << d.filter;

    // The same path object is used again, so the leaf checked below also shows that a second
    // answer replaces the first.
    r.dialogs().Push(SaveTo(dir + "/b.txt"));
    EXPECT_EQ(r.modes->GetDataFileFromUser(out, tl::ZCFixedString<63>("x DumpParam.txt")), tl::eNoErr);
    EXPECT_STREQ(out.GetLeaf().c_str(), "b.txt");
    d = LastDialog();
    EXPECT_EQ(d.title, "Save Data Output File");
    EXPECT_EQ(d.message, "Create new Data output file as:");
    EXPECT_EQ(d.name, "x DumpParam.txt");
    EXPECT_NE(d.filter.find("Data files"), std::string::npos) << d.filter;
    EXPECT_NE(d.filter.find("txt"), std::string::npos) << d.filter;

    // The dump asks with the algorithm's name; a cancel and a failing dialog.
    r.dialogs().Cancel();
    // No answer path exists here, so the dump has to stop at the dialog and pass its code on. The
    // request is recorded all the same, which is why the suggested name can be checked after a
    // cancel.
    EXPECT_EQ(r.modes->Dump_Params(), tl::eUserCanceled);
    EXPECT_EQ(LastDialog().name, "Controls DumpParam.txt");
    r.dialogs().Fail(tl::eFMPermissionErr);
    EXPECT_EQ(r.modes->Dump_Params(), tl::eFMPermissionErr);
    EXPECT_FALSE(Exists(dir + "/Controls DumpParam.txt"));
}

namespace {

// Two parameters without a GUI of controls; their values are set directly.
struct DumpRig {
    // The order in the description fixes the indices used below: "Gain" is 0 and "Frequency" is 1.
    // GoldenDump() repeats the names, the order and the values, so a change here needs the same
    // change there.
    DumpRig() : rig("", ParameterXML("Gain", -60, 12) + ParameterXML("Frequency", 20, 20000))
    {
        modes.SetGUIAndAlgorithm(rig.gui, rig.alg.get());
        auto& gain = rig.alg->GetParam(0);
        // The values reach the different forms of "%g": 1e-7 prints as 1e-07, 1234567.0 as
        // 1.23457e+06 and 333.3333333 as 333.333.
        gain.m_dRealWorld[tl::eSetupA] = -3.25;
        gain.m_dRealWorld[tl::eSetupB] = 1e-7;
        gain.m_dState[tl::eSetupA] = 500;
        gain.m_dState[tl::eSetupB] = 0.125;
        gain.m_bDisabled[tl::eSetupA] = 0;
        // A non-zero flag other than 1: the dump is expected to print it as 1, not as 7.
        gain.m_bDisabled[tl::eSetupB] = 7;
        auto& freq = rig.alg->GetParam(1);
        freq.m_dRealWorld[tl::eSetupA] = 1234567.0;
        freq.m_dRealWorld[tl::eSetupB] = 20000;
        freq.m_dState[tl::eSetupA] = 1000;
        freq.m_dState[tl::eSetupB] = 333.3333333;
        freq.m_bDisabled[tl::eSetupA] = 1;
        freq.m_bDisabled[tl::eSetupB] = 0;
    }
    // Declared before the edit modes, which are given its GUI and algorithm: members are destroyed
    // in reverse order, so the edit modes go first.
    ControlsRig rig;
    tl::CTolvaEditModes_X modes;
};

// The expected dump as python's "%Ns" and "%g" format it.
std::string GoldenDump()
{
    // Label and first field together fill 30 columns, so the values end under "SETUP_A": "
    // RealWorld" has 13 characters plus 17, "    State" 9 plus 21 and "    bDisabled" 13 plus 17.
    // The string is raw, so Python and not C++ turns "\n" into a line break.
    const ProcessResult made = RunPython(R"(
import sys
params = [("Gain", (-3.25, 1e-7), (500, 0.125), (0, 1)),
          ("Frequency", (1234567.0, 20000), (1000, 333.3333333), (1, 0))]
out = "Controls DumpParam.txt\n"
for i, (name, rw, st, dis) in enumerate(params):
    out += ">>> Param: %s Index: %d\n" % (name, i)
    out += "%30s%30s\n" % ("SETUP_A", "SETUP_B")
    out += "    RealWorld%17s%30s\n" % ("%g" % rw[0], "%g" % rw[1])
    out += "    State%21s%30s\n" % ("%g" % st[0], "%g" % st[1])
    out += "    bDisabled%17s%30s\n" % ("%d" % dis[0], "%d" % dis[1])
sys.stdout.write(out)
)");
    EXPECT_EQ(made.status, 0) << made.out;
    return made.out;
}

} // namespace

TEST(EditModesOutputs, DumpParamsMatchesGolden)
{
    DumpRig d;
    const std::string dir = MakeTempDir("dump");
    // The chosen name differs from the suggested one on purpose of the comparison: the dump's
    // first line is still "Controls DumpParam.txt", not "dump.txt".
    tl::Platform::GetScriptedFileDialogs().Push(SaveTo(dir + "/dump.txt"));
    EXPECT_EQ(d.modes.Dump_Params(), tl::eNoErr);
    EXPECT_EQ(ReadFile(dir + "/dump.txt"), GoldenDump());
}

// A write that fails part-way (the file-size limit) answers an error and
// leaves the earlier dump whole.
TEST(EditModesOutputs, FailedDumpKeepsTheEarlierOne)
{
    DumpRig d;
    const std::string dir = MakeTempDir("dumpfail");
    const std::string path = dir + "/dump.txt";
    auto& dialogs = tl::Platform::GetScriptedFileDialogs();
    dialogs.Push(SaveTo(path));
    ASSERT_EQ(d.modes.Dump_Params(), tl::eNoErr);
    const std::string earlier = ReadFile(path);
    // The dump must be clearly longer than the 100 bytes allowed below, or the second one would
    // fit and not fail.
    ASSERT_GT(earlier.size(), 200u);

    // Makes the second dump differ from the first, so that a replaced or partly overwritten file
    // cannot pass for the earlier one.
    d.rig.alg->GetParam(0).m_Name = "Renamed";
    dialogs.Push(SaveTo(path));
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write fails with EFBIG and the dump gets an error to report.
    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Lowers the soft limit alone. The hard limit stays, so the process may raise the soft one
    // again without special rights.
    small.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The limit holds for the whole process, so the code is kept and checked after the limit and
    // the signal handler are restored. A check that returned early here would leave later tests
    // with 100-byte files.
    const int err = d.modes.Dump_Params();
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_NE(err, tl::eNoErr);
    EXPECT_EQ(ReadFile(path), earlier);
}

TEST(EditModesOutputs, IOSubtypeNamingConvention)
{
    // Needs no GUI or algorithm: the name follows from the code alone.
    tl::CTolvaEditModes_X modes;
    // The fourth character selects the name, and its case counts: "EqxM" is "Mono" while "Eqxm" is
    // unknown. An unknown character is no error; it answers eNoErr with the text "Invalid IO".
    const struct {
        const char* code;
        const char* name;
    } cases[] = {
        {"Eqx5", "5 to 5"},         {"Eqx6", "6 to 6"},     {"EqxB", "5 to 6"},      {"EqxM", "Mono"},
        {"EqxN", "Arbitrary"},      {"EqxS", "Stereo"},     {"EqxT", "Stereo to 5"}, {"EqxU", "Stereo to 6"},
        {"EqxX", "Mono to Stereo"}, {"EqxY", "Mono to 5"},  {"EqxZ", "Mono to 6"},   {"Eqxm", "Invalid IO"},
        {"Eqx7", "Invalid IO"},     {"EqxA", "Invalid IO"},
    };
    for (const auto& c : cases) {
        // Starts with old text to show that the name replaces it and is not appended.
        tl::ZCFixedString<63> out("stale");
        EXPECT_EQ(modes.IOSubtypeNamingConvention(tl::ZCFourCC(c.code), out), tl::eNoErr);
        EXPECT_STREQ(out.c_str(), c.name) << c.code;
    }
    // "ab": the text ends before its fourth character.
    tl::ZCFixedString<63> out;
    // The first character sits in the highest byte: 0x61 is "a", 0x62 is "b", and the two zero
    // bytes end the text.
    EXPECT_EQ(modes.IOSubtypeNamingConvention(tl::ZCFourCC(0x61620000u), out), tl::eNoErr);
    EXPECT_STREQ(out.c_str(), "Invalid IO");
    // A small text keeps what fits.
    tl::ZCFixedString<4> small;
    // "Mono to Stereo" is cut after four characters, and the cut is not reported as an error.
    EXPECT_EQ(modes.IOSubtypeNamingConvention(tl::ZCFourCC("EqxX"), small), tl::eNoErr);
    EXPECT_STREQ(small.c_str(), "Mono");
}

namespace {

// An algorithm whose own page-table part is one marked element.
class PageTableAlgorithm : public TestAlgorithm {
public:
    PageTableAlgorithm(const tl::TolvaComponentInfo& info, tl::ZTResContainerType*& container)
        : TestAlgorithm(info, container)
    {
        SetAlgName("Pages");
        SetAlgType(tl::ZCFourCC("PgTb"));
    }
    // Records how many children the element already has when the algorithm is asked. The
    // "children=1" in the expected outlines thus proves the place of the call: after
    // "PageTableLayouts" was added and before "Editor".
    int32_t WriteDefaultPageTablesToXML(tl::XML::CXMLElement* element) override
    {
        ++calls;
        if (element == nullptr)
            return tl::eMemNullPointer;
        auto* mine = new tl::XML::CXMLElement("AlgPart", "");
        mine->SetAttrib("children", static_cast<int>(element->size()));
        element->push_back(mine);
        // Returned after the part was added, so a test that sets an error gets a document that is
        // already partly built.
        return result;
    }
    int calls = 0;
    // Set by a test to make the algorithm's part fail.
    int32_t result = 0;
};

// A bundle whose "ProcessXML" 1001 python's ElementTree writes from the
// given sub-components: (name, sub-type) types and the codes they match.
std::string MakeProcessBundle(const std::string& dir, const std::string& components)
{
    // The components travel as JSON in one argument. The bundle path is printed without a line
    // break because the whole output is returned and used as a path.
    const ProcessResult made = RunPython(R"(
import json, os, sys
import xml.etree.ElementTree as ET
bundle = os.path.join(sys.argv[1], "Pages.bundle")
res = os.path.join(bundle, "Contents", "Resources")
os.makedirs(os.path.join(bundle, "Contents", "Linux64"), exist_ok=True)
os.makedirs(os.path.join(res, "ProcessXML"), exist_ok=True)
with open(os.path.join(res, "resource_config.yaml"), "w") as f:
    f.write("Extensions:\n  ProcessXML: .xml\n")
root = ET.Element("ProcessXML")
for sub in json.loads(sys.argv[2]):
    s = ET.SubElement(root, "SubComponent")
    for name, code in sub["types"]:
        ET.SubElement(s, "SubComponentType", Name=name).text = code
    m = ET.SubElement(s, "ProcessCodeMatch")
    for code in sub["codes"]:
        ET.SubElement(m, "thng").text = code
ET.ElementTree(root).write(os.path.join(res, "ProcessXML", "1001.xml"))
print(bundle, end="")
)",
                                         {dir, components});
    EXPECT_EQ(made.status, 0) << made.out;
    return made.out;
}

// Sets up a plug-in with a "ProcessXML" resource but no GUI. The steps build on one another: the
// bundle must exist before the container opens it, and the algorithm needs both the filled-in info
// and the open container.
struct PageTableRig {
    explicit PageTableRig(const std::string& components)
    {
        const std::string dir = MakeTempDir("pages");
        bundle = MakeProcessBundle(dir, components);
        info.componentType = tl::ZCFourCC("PgTb");
        info.componentSubType = tl::ZCFourCC("PgS1");
        info.componentAffiliation = tl::kTolvaAffiliation;
        info.vendorName = "Maker";
        info.pluginFilePath = tl::FM::ZCStPath(bundle.c_str());
        container = std::make_unique<tl::RM::ZCStResContainer>(tl::FM::ZCStPath(bundle.c_str()), 0);
        alg = std::make_unique<PageTableAlgorithm>(info, container->GetResContainerRefRef());
        modes.SetGUIAndAlgorithm(nullptr, alg.get());
    }
    ~PageTableRig()
    {
        // Dispose() comes before the algorithm is deleted. Both happen in the destructor's body,
        // so the container, a member, is still there while the algorithm goes.
        alg->Dispose();
        alg.reset();
    }
    std::string bundle;
    tl::TolvaComponentInfo info;
    std::unique_ptr<tl::RM::ZCStResContainer> container;
    std::unique_ptr<PageTableAlgorithm> alg;
    tl::CTolvaEditModes_X modes;
};

// Gives seven entries: two types times three counted codes, plus one type times one code. "abcd"
// and "PDPI" are not counted; the latter differs from "pDPI" in case alone.
const char* const kComponents = R"([
 {"types": [["Equal", "EqlM"], ["Equal", "EqlS"]], "codes": ["pDPI", "raPI", "mxNT", "abcd"]},
 {"types": [["Other", "Oth5"]], "codes": ["lxDS", "PDPI"]}
])";

} // namespace

// One descriptor per type and counted code, in document order, each a copy
// of the plug-in's own descriptor with the five fields taken from the
// resource.
TEST(EditModesOutputs, PageTablesPlugIDList)
{
    PageTableRig p(kComponents);
    // The one entry present beforehand must survive, hence 1 + 7 below and the index i + 1 in the
    // loop.
    std::vector<tl::TolvaComponentInfo> list(1); // appended to
    ASSERT_EQ(p.modes.PreparePageTablesPlugIDList(list), tl::eNoErr);
    ASSERT_EQ(list.size(), 1u + 7u);
    tl::FM::ZCStPath containerPath;
    ASSERT_EQ(p.container->GetContainerPath(containerPath), tl::eNoErr);
    const struct {
        const char* name;
        const char* subType;
        const char* type;
    } expected[] = {{"Equal", "EqlM", "pDPI"}, {"Equal", "EqlM", "raPI"}, {"Equal", "EqlM", "mxNT"},
                    {"Equal", "EqlS", "pDPI"}, {"Equal", "EqlS", "raPI"}, {"Equal", "EqlS", "mxNT"},
                    {"Other", "Oth5", "lxDS"}};
    for (size_t i = 0; i < 7; ++i) {
        const tl::TolvaComponentInfo& d = list[i + 1];
        EXPECT_STREQ(d.shortName.c_str(), expected[i].name) << i;
        EXPECT_STREQ(d.componentSubType.Text().c_str(), expected[i].subType) << i;
        EXPECT_STREQ(d.componentType.Text().c_str(), expected[i].type) << i;
        EXPECT_EQ(d.PluginType, static_cast<int32_t>(tl::ZCFourCC("DAE_").Value())) << i;
        EXPECT_TRUE(d.pluginFilePath == containerPath) << d.pluginFilePath.c_str();
        // Affiliation and vendor do not occur in the resource, so they can only come from the
        // plug-in's own descriptor.
        EXPECT_EQ(d.componentAffiliation.Value(), tl::kTolvaAffiliation.Value());
        EXPECT_STREQ(d.vendorName.c_str(), "Maker");
    }
}

// No sub-component elements, no resource, and a document without elements.
TEST(EditModesOutputs, PageTablesPlugIDListErrors)
{
    {
        // The resource exists and parses, but its root has no "SubComponent".
        PageTableRig p("[]");
        std::vector<tl::TolvaComponentInfo> list;
        EXPECT_EQ(p.modes.PreparePageTablesPlugIDList(list), tl::eXMLTreeEmpty);
        EXPECT_TRUE(list.empty());
        // The error stops the output before anything is written.
        const std::string file = MakeTempDir("pt") + "/pt.xml";
        tl::FM::ZCStPath path(file.c_str());
        EXPECT_EQ(p.modes.OutputToXML_DefaultPageTables(path), tl::eXMLTreeEmpty);
        EXPECT_FALSE(Exists(file));
        // The list is prepared before the algorithm is asked for its part, so this failure never
        // reaches it.
        EXPECT_EQ(p.alg->calls, 0);
    }
    {
        // The file is removed after the container was opened; the error shows that the resource is
        // looked up when the list is prepared.
        PageTableRig p(kComponents);
        ::unlink((p.bundle + "/Contents/Resources/ProcessXML/1001.xml").c_str());
        std::vector<tl::TolvaComponentInfo> list;
        EXPECT_NE(p.modes.PreparePageTablesPlugIDList(list), tl::eNoErr);
        EXPECT_TRUE(list.empty());
    }
    // Without SetGUIAndAlgorithm() there is no algorithm to take a descriptor from.
    tl::CTolvaEditModes_X alone;
    std::vector<tl::TolvaComponentInfo> list;
    EXPECT_EQ(alone.PreparePageTablesPlugIDList(list), tl::eMemNullPointer);
}

// A plug-in without a "ProcessXML" resource has no components to list: the
// document is written with empty lists around the algorithm's own part.
TEST(EditModesOutputs, DefaultPageTablesWithoutProcessXML)
{
    // A missing resource counts as having no components and the output goes on, unlike the empty
    // document above, which stops it with eXMLTreeEmpty.
    PageTableRig p(kComponents);
    ::unlink((p.bundle + "/Contents/Resources/ProcessXML/1001.xml").c_str());
    const std::string file = MakeTempDir("pt") + "/pt.xml";
    tl::FM::ZCStPath path(file.c_str());
    ASSERT_EQ(p.modes.OutputToXML_DefaultPageTables(path), tl::eNoErr);
    EXPECT_EQ(p.alg->calls, 1);
    EXPECT_EQ(Outline(file), "PageTables vers=0.0.0.60\n"
                             "  PageTableLayouts\n"
                             "  AlgPart children=1\n"
                             "  Editor vers=1.3.4.1\n"
                             "    PluginList\n"
                             "      TDM\n"
                             "      RTAS\n");
    // The write's own code is answered: the target is a folder.
    tl::FM::ZCStPath folder(MakeTempDir("pt").c_str());
    EXPECT_NE(p.modes.OutputToXML_DefaultPageTables(folder), tl::eNoErr);
}

// The page-table document against a hand-written outline: layouts with the
// shifted ids, the algorithm's part, then the editor's lists.
TEST(EditModesOutputs, DefaultPageTablesDocument)
{
    PageTableRig p(kComponents);
    const std::string file = MakeTempDir("pt") + "/pt.xml";
    tl::FM::ZCStPath path(file.c_str());
    ASSERT_EQ(p.modes.OutputToXML_DefaultPageTables(path), tl::eNoErr);
    EXPECT_EQ(p.alg->calls, 1);
    // Builds the outline of one layout entry; the indentation must match the element's depth at
    // two blanks a level.
    auto plugin = [](const char* plugID, const char* desc) {
        return std::string("    Plugin manID=LTrj plugID=") + plugID + " prodID=PgTb\n      Desc [" + desc +
               " (Tolva Audio)]\n      Layout [PageTable 1]\n";
    };
    auto id = [](const char* plugID, const char* menu) {
        return std::string("        PluginID manID=LTrj plugID=") + plugID + " prodID=PgTb\n          MenuStr [" +
               menu + "]\n";
    };
    // For "EqlM" the code "pDPI" keeps the id, while "raPI" and "mxNT" raise every character by
    // two: E to G, q to s, l to n, M to O, giving "GsnO" twice. Likewise "EqlS" becomes "GsnU".
    // Kept ids are listed under "TDM" and shifted ones under "RTAS"; "Oth5" with "lxDS" keeps its
    // id and has a layout but is in neither list. The name's second half is the IO name of the
    // unshifted sub-type's last character, so 5 gives "5 to 5".
    const std::string expected = "PageTables vers=0.0.0.60\n"
                                 "  PageTableLayouts\n" +
                                 plugin("EqlM", "Equal Mono") + plugin("GsnO", "Equal Mono") +
                                 plugin("GsnO", "Equal Mono") + plugin("EqlS", "Equal Stereo") +
                                 plugin("GsnU", "Equal Stereo") + plugin("GsnU", "Equal Stereo") +
                                 plugin("Oth5", "Other 5 to 5") +
                                 "  AlgPart children=1\n"
                                 "  Editor vers=1.3.4.1\n"
                                 "    PluginList\n"
                                 "      TDM\n" +
                                 id("EqlM", "TDM: Equal Mono ") + id("EqlS", "TDM: Equal Stereo ") + "      RTAS\n" +
                                 id("GsnO", "RTAS: Equal Mono ") + id("GsnO", "RTAS: Equal Mono ") +
                                 id("GsnU", "RTAS: Equal Stereo ") + id("GsnU", "RTAS: Equal Stereo ");
    std::string outline = Outline(file);
    EXPECT_EQ(outline, expected);
    // "MenuStr" keeps its trailing blank in the file itself.
    EXPECT_NE(ReadFile(file).find("<MenuStr>TDM: Equal Mono </MenuStr>"), std::string::npos);

    // The algorithm's error is answered and the earlier file stays.
    const std::string earlier = ReadFile(file);
    // The algorithm adds its part and then fails, so the unchanged file shows that nothing is
    // written until the document is complete.
    p.alg->result = tl::eNotImplemented;
    EXPECT_EQ(p.modes.OutputToXML_DefaultPageTables(path), tl::eNotImplemented);
    EXPECT_EQ(ReadFile(file), earlier);
}

namespace {

// A plug-in file and its GUI edit container beside it: a bundle with one
// XML resource, or a native module (a copy of a test module).
struct EditContainer {
    std::string dir = MakeTempDir("edit");
    void MakeBundle(const std::string& name)
    {
        // mkdir() creates one level at a time, so the folders are made from the outside in.
        const std::string res = dir + "/" + name + "/Contents/Resources";
        ::mkdir((dir + "/" + name).c_str(), 0755);
        ::mkdir((dir + "/" + name + "/Contents").c_str(), 0755);
        ::mkdir(res.c_str(), 0755);
        ::mkdir((dir + "/" + name + "/Contents/Linux64").c_str(), 0755);
        ::mkdir((res + "/GUIXML").c_str(), 0755);
        WriteFile(res + "/resource_config.yaml", "Extensions:\n  GUIXML: .xml\n");
        // The folder is the resource type and the file name its id, which is the key
        // EditGUIResource() asks for.
        WriteFile(res + "/GUIXML/1000.xml", "<GUITree version=\"4\"/>");
    }
};

// Replaces the GUI description in the container's memory.
int EditGUIResource(tl::ZTResContainerType* container)
{
    tl::XML::CXMLElement* element = nullptr;
    tl::ZTResourceType* resource = nullptr;
    // The lookup supplies the resource handle that the update needs; the element it also returns
    // is not used.
    int err = tl::GetXMLResource(container, tl::ZCResKey("GUIXML", 1000), element, resource);
    if (err != tl::eNoErr)
        return err;
    auto* replacement = new tl::XML::CXMLElement("GUITree", "");
    replacement->SetAttrib("version", "4");
    replacement->SetAttrib("edited", "yes");
    // Stays loaded, so that the write-back finds it; closing releases it.
    err = tl::RM::UpdateResource(resource, replacement, 1);
    // After a successful update the replacement is no longer this function's to delete. After a
    // failed one it still is, and would leak without this.
    if (err != tl::eNoErr)
        delete replacement;
    return err;
}

} // namespace

// "<base>gui.bundle" beside the plug-in opens writable and keeps the edits;
// without it nothing opens.
TEST(EditModesOutputs, EditContainerBundle)
{
    EditContainer c;
    c.MakeBundle("Synth.bundle");
    tl::FM::ZCStPath plugin((c.dir + "/Synth.bundle").c_str());
    tl::ZTResContainerType* container = nullptr;
    // A missing edit container is not an error: the answer is eNoErr with a null container, so a
    // caller has to test the pointer as well as the code.
    EXPECT_EQ(tl::CTolvaEditModes_X::AttachEditModeResContainer(plugin, container), tl::eNoErr);
    EXPECT_EQ(container, nullptr) << "no edit container yet";
    // Detaching with a null container is accepted, so attach and detach can be paired without a
    // check in between.
    EXPECT_EQ(tl::CTolvaEditModes_X::DetachEditModeResContainer(plugin, container), tl::eNoErr);

    c.MakeBundle("Synthgui.bundle");
    ASSERT_EQ(tl::CTolvaEditModes_X::AttachEditModeResContainer(plugin, container), tl::eNoErr);
    ASSERT_NE(container, nullptr);
    tl::FM::ZCStPath opened;
    ASSERT_EQ(tl::RM::GetContainerPath(container, opened), tl::eNoErr);
    EXPECT_EQ(std::string(opened.c_str()), c.dir + "/Synthgui.bundle");
    ASSERT_EQ(EditGUIResource(container), tl::eNoErr);
    // The edit has lived in memory until now; the detach writes it back, closes the container and
    // sets the pointer to null. The file may therefore be read for "edited" only after this call.
    EXPECT_EQ(tl::CTolvaEditModes_X::DetachEditModeResContainer(plugin, container), tl::eNoErr);
    EXPECT_EQ(container, nullptr);
    EXPECT_NE(ReadFile(c.dir + "/Synthgui.bundle/Contents/Resources/GUIXML/1000.xml").find("edited=\"yes\""),
              std::string::npos);
}

// A native module beside the plug-in is read only here: the detach answers
// -1006 and still closes it.
TEST(EditModesOutputs, EditContainerModuleIsReadOnly)
{
    EditContainer c;
    // The plug-in file can be empty because its path alone is used, to find "Synthgui.so" beside
    // it.
    WriteFile(c.dir + "/Synth.so", "");
    const std::string module = TOLVA_TEST_RSRC_MODULE;
    ASSERT_TRUE(Exists(module)) << module;
    // The edit container itself has to be a real module, since it will be opened.
    ASSERT_EQ(RunProgram({"cp", module, c.dir + "/Synthgui.so"}).status, 0);
    tl::FM::ZCStPath plugin((c.dir + "/Synth.so").c_str());
    tl::ZTResContainerType* container = nullptr;
    ASSERT_EQ(tl::CTolvaEditModes_X::AttachEditModeResContainer(plugin, container), tl::eNoErr);
    ASSERT_NE(container, nullptr);
    // The pointer is cleared although an error is answered, so a caller must not detach again to
    // retry.
    EXPECT_EQ(tl::CTolvaEditModes_X::DetachEditModeResContainer(plugin, container), tl::eFMPermissionErr);
    EXPECT_EQ(container, nullptr);
    EXPECT_FALSE(tl::RM::IsOpenResContainer(container));
}
