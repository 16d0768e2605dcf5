// The default control-surface page tables written from the GUI description's
// controls: page numbers only for automatable controls other than "Dummy",
// discrete controls by list number, and nothing added without a description.
#include "algorithm/cALGORITHM.h"
#include "files/RMResourceManager.h"
#include "files/ZCStRes.h"
#include "foundation/ZTErrName.h"
#include "gui/ZCAutomationManager.h"
#include "platform/PlatformHostShell.h"
#include "support/AlgorithmFixtures.h"
#include "support/AllocationSweep.h"
#include "support/TestAlgorithm.h"
#include "support/TestEnvironment.h"
#include "support/XMLTreeCompare.h"
#include "xml/CXMLElement.h"
#include "xml/XMLResource.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <typeinfo>

namespace tl = TOLVA_NAMESPACE;
using tolva_test::TreeDifference;
using tolva_test::WrittenXML;

namespace {

// "Gain" is continuous, "Mode" and "Shape" have four discrete states.
const char* const kParams = R"(<ParamXML>
<Parameter Name="Gain"><Scale><Minimum>0</Minimum><Maximum>100</Maximum><Resolution>0.001</Resolution><ScaleType>linear</ScaleType></Scale></Parameter>
<Parameter Name="Mode"><Scale><Minimum>0</Minimum><Maximum>0</Maximum><Resolution>4</Resolution><ScaleType>toggle</ScaleType></Scale></Parameter>
<Parameter Name="Shape"><Scale><Minimum>0</Minimum><Maximum>0</Maximum><Resolution>4</Resolution><ScaleType>toggle</ScaleType></Scale></Parameter>
</ParamXML>)";

// A "cCONTROLLER": flags is the inside of "Flags", param the lead parameter.
std::string Control(const std::string& name, const std::string& flags, const std::string& param)
{
    // Name and param go into the markup as they are, without escaping, so a name with an ampersand
    // has to arrive as an entity, as "D &amp; E" does below.
    std::string out = "<cCONTROLLER Name=\"" + name + "\"><Class Type=\"Slider\"/>";
    // Empty flags leave out the whole "Flags" element, which is how a control that is not
    // automatable is usually written here.
    if (!flags.empty())
        out += "<Flags>" + flags + "</Flags>";
    // An empty param gives a control without a lead parameter. Such a control still gets a page
    // from the page writer but no entry from the discrete writer.
    if (!param.empty())
        out += "<ParameterList><Param Name=\"" + param + "\" UpdateGraphics=\"true\"/></ParameterList>";
    return out + "</cCONTROLLER>";
}

// The bare element without a Value attribute counts as set. The second page case uses Value="OFF"
// to show the opposite.
const std::string kAuto = "<Automatable/>";

// A plug-in whose "GUIXML" 1000 is the given GUITree, built on the host
// stand-in; replaceGUI, when set, overwrites the description's file.
class PageTableShell {
public:
    // The steps depend on each other: the JSON spec feeds the Python script, the script builds
    // Tables.bundle, the container opens that bundle, and the algorithm is created on the
    // container's reference.
    explicit PageTableShell(const std::string& gui, const char* replaceGUI = nullptr)
    {
        const std::string dir = tolva_test::MakeTempDir("pagetables");
        nlohmann::json spec;
        spec["gui"] = gui;
        spec["params"] = kParams;
        spec["pngs"] = nlohmann::json::array();
        tolva_test::WriteFile(dir + "/bundle.json", spec.dump());
        const tolva_test::ProcessResult made =
            tolva_test::RunProgram({TOLVA_TEST_PYTHON, std::string(TOLVA_TEST_SUPPORT_DIR) + "/controls_fixtures.py",
                                    "bundle", dir, "Tables", dir + "/bundle.json"});
        // A fatal ASSERT returns from the function it stands in and cannot be used in a
        // constructor, so a failed script is reported here and construction goes on.
        EXPECT_EQ(made.status, 0) << made.out;
        const std::string path = dir + "/Tables.bundle";
        // The overwrite comes after the script has built the bundle and before the container is
        // opened, so the algorithm never meets the document the script wrote.
        if (replaceGUI != nullptr)
            tolva_test::WriteFile(path + "/Contents/Resources/GUIXML/1000.xml", replaceGUI);
        info.componentType = tl::ZCFourCC("TNat");
        info.componentSubType = tl::ZCFourCC("Tbls");
        info.pluginFilePath = tl::FM::ZCStPath(path.c_str());
        container = std::make_unique<tl::RM::ZCStResContainer>(tl::FM::ZCStPath(path.c_str()), 0);
        alg = std::make_unique<tolva_test::TestAlgorithm>(info, container->GetResContainerRefRef());
        ref = host.NewInstance();
        // The host callback and its reference are in place before FinishCreate, so that the host
        // can already be reached while creation finishes.
        EXPECT_EQ(alg->SetExecCallBack(&tl::Platform::ZCHostStandIn::ExecCallBack, ref), 0);
        alg->FinishCreate();
    }
    ~PageTableShell()
    {
        alg->Dispose();
        alg.reset();
    }
    PageTableShell(const PageTableShell&) = delete;
    PageTableShell& operator=(const PageTableShell&) = delete;

    // The writer's result and what it left below an element that held one child.
    std::pair<int32_t, std::string> Write(bool discrete)
    {
        // A fresh root for each call, holding one child, lets the caller see both what a writer
        // added and that it left existing content in place. The child is handed over to the root
        // and is not deleted here.
        tl::XML::CXMLElement root("Root", "");
        root.push_back(new tl::XML::CXMLElement("Keep", ""));
        const int32_t code =
            discrete ? alg->WriteDefaultPageTablesDiscCtrlsToXML(&root) : alg->WriteDefaultPageTablesToXML(&root);
        return {code, WrittenXML(root)};
    }

    tl::TolvaComponentInfo info;
    // The algorithm is built on this container's reference, so the container is declared before it
    // and outlives it.
    std::unique_ptr<tl::RM::ZCStResContainer> container;
    tl::Platform::ZCHostStandIn host;
    intptr_t ref = 0;
    std::unique_ptr<tolva_test::TestAlgorithm> alg;
};

// The lists are inserted as given, so a case can pass two Control_List elements, an empty one or
// none.
std::string GUITree(const std::string& lists)
{
    return "<GUITree version=\"4\">" + lists + "</GUITree>";
}

// Expected page output. The layout and the table are there even when pages is empty, and "Keep"
// stays in front because the writer appends. The page size of 1 matches the single ID in each
// page.
std::string Pages(const std::string& pages)
{
    return "<Root><Keep/><PTLayout name=\"PageTable 1\"><PageTable pgsz=\"1\" type=\"PgTL\">" + pages +
           "</PageTable></PTLayout></Root>";
}

std::string Page(int number, const char* id)
{
    return "<Page num=\"" + std::to_string(number) + "\"><ID>" + id + "</ID></Page>";
}

} // namespace

// Pins the numbering of the page writer: the bypass page takes number 1 and the written controls
// follow from 2 without gaps.
TEST(AutomationPageTables, PagesOnlyForAutomatableControlsOtherThanDummy)
{
    struct Case {
        const char* what;
        std::string lists;
        std::string expected;
    };
    // In the first case A gets page 2, while Dummy and B get none. In the second, C and "D &amp;
    // E" get 2 and 3 although three skipped children stand before or between them. The bypass page
    // appears as soon as the list holds a control, even one that is not automatable, but not for
    // an empty list.
    const Case cases[] = {
        {"A, an automatable Dummy, B without the flag",
         "<Control_List>" + Control("A", kAuto, "Gain") + Control("Dummy", kAuto, "Gain") + Control("B", "", "Gain") +
             "</Control_List>",
         Pages(Page(1, "Master Bypass") + Page(2, "A"))},
        {"the last Control_List counts; skipped controls take no number; other children are left",
         "<Control_List>" + Control("Old", kAuto, "Gain") + "</Control_List><Control_List>" +
             Control("Off", "<Automatable Value=\"OFF\"/>", "Gain") + "<NotAController Name=\"X\"/>" +
             Control("C", kAuto, "") + Control("Dummy", kAuto, "Mode") + Control("D &amp; E", kAuto, "Mode") +
             "</Control_List>",
         Pages(Page(1, "Master Bypass") + Page(2, "C") + Page(3, "D &amp; E"))},
        {"only controls that are not automatable: the bypass page alone",
         "<Control_List>" + Control("B", "", "Gain") + "</Control_List>", Pages(Page(1, "Master Bypass"))},
        {"no control: an empty page table", "<Control_List/>", Pages("")},
        {"no Control_List: an empty page table", "<ViewRect_List/>", Pages("")},
    };
    // The description belongs to the bundle on disk, so each case builds a shell of its own.
    for (const Case& c : cases) {
        PageTableShell shell(GUITree(c.lists));
        const auto [code, written] = shell.Write(false);
        EXPECT_EQ(code, tl::eNoErr) << c.what;
        EXPECT_EQ(TreeDifference(written, c.expected), "") << c.what << "\n" << written;
    }
}

// An entry needs an automatable control, not named "Dummy", whose lead parameter is discrete. The
// first control of the list is written as "Master Bypass" instead of its name, provided it passes
// that test itself.
TEST(AutomationPageTables, DiscreteControlsByListNumberWithTheFirstAsMasterBypass)
{
    struct Case {
        const char* what;
        std::string controls;
        std::string expected;
    };
    // In the first case Mode becomes the bypass and Shape keeps its name; A is continuous, Bare
    // has no parameter, Dummy is skipped by name and Hidden lacks the flag. Unlike pages, list
    // numbers also count skipped controls: after a leading Dummy, Shape is number 2 and so is not
    // the bypass.
    const Case cases[] = {
        {"first control discrete and automatable",
         Control("Mode", kAuto, "Mode") + Control("A", kAuto, "Gain") + Control("Bare", kAuto, "") +
             Control("Dummy", kAuto, "Shape") + Control("Hidden", "", "Shape") + Control("Shape", kAuto, "Shape"),
         "<CtrlID>Master Bypass</CtrlID><CtrlID>Shape</CtrlID>"},
        {"first control continuous", Control("A", kAuto, "Gain") + Control("Mode", kAuto, "Mode"),
         "<CtrlID>Mode</CtrlID>"},
        {"first control discrete but not automatable", Control("Mode", "", "Mode") + Control("Shape", kAuto, "Shape"),
         "<CtrlID>Shape</CtrlID>"},
        {"a skipped Dummy still takes number 1", Control("Dummy", kAuto, "Mode") + Control("Shape", kAuto, "Shape"),
         "<CtrlID>Shape</CtrlID>"},
        {"no control", "", ""},
    };
    for (const Case& c : cases) {
        PageTableShell shell(GUITree("<Control_List>" + c.controls + "</Control_List>"));
        const auto [code, written] = shell.Write(true);
        EXPECT_EQ(code, tl::eNoErr) << c.what;
        // "DiscCtrls" is written even when no control qualifies, so an empty list gives an empty
        // element and not a missing one.
        EXPECT_EQ(TreeDifference(written, "<Root><Keep/><DiscCtrls>" + c.expected + "</DiscCtrls></Root>"), "")
            << c.what << "\n"
            << written;
    }
}

// Without a description the writers add nothing and answer the load error.
TEST(AutomationPageTables, NoDescriptionRootAddsNothing)
{
    const std::string untouched = "<Root><Keep/></Root>";
    {
        // The replacement leaves both of its elements open, so the document cannot be parsed.
        PageTableShell broken(GUITree("<Control_List/>"), "<GUITree><Control_List>");
        tl::XML::CXMLElement* root = nullptr;
        tl::ZTResourceType* resource = nullptr;
        // The expected code comes from the loader itself, so the test demands that the writers
        // pass that code on unchanged, whichever it is.
        const int expected =
            tl::GetXMLResource(broken.container->GetResContainerRef(), tl::ZCResKey("GUIXML", 1000), root, resource);
        // The loader may have set a resource even though it failed, so the release depends on the
        // pointer and not on the code.
        if (resource != nullptr)
            tl::RM::ReleaseResource(resource);
        // If the load succeeded, the loop below would expect success from the writers and prove
        // nothing, so the test stops here.
        ASSERT_NE(expected, tl::eNoErr);
        for (bool discrete : {false, true}) {
            const auto [code, written] = broken.Write(discrete);
            EXPECT_EQ(code, expected) << discrete;
            EXPECT_EQ(TreeDifference(written, untouched), "") << written;
        }
    }
    {
        // A plug-in without any GUI description.
        tolva_test::AlgorithmBundleScope bundle("bare");
        // PageTableShell always writes a description, so this algorithm is built directly on a
        // bare bundle and has to be disposed of by hand at the end of the block.
        tolva_test::TestAlgorithm alg(bundle.info, bundle.Container());
        alg.FinishCreate();
        for (bool discrete : {false, true}) {
            tl::XML::CXMLElement root("Root", "");
            const int32_t code =
                discrete ? alg.WriteDefaultPageTablesDiscCtrlsToXML(&root) : alg.WriteDefaultPageTablesToXML(&root);
            EXPECT_NE(code, tl::eNoErr) << discrete;
            EXPECT_TRUE(root.empty()) << discrete;
        }
        // A null element is answered with its own code by both writers.
        EXPECT_EQ(alg.WriteDefaultPageTablesToXML(nullptr), tl::eMemNullPointer);
        EXPECT_EQ(alg.WriteDefaultPageTablesDiscCtrlsToXML(nullptr), tl::eMemNullPointer);
        alg.Dispose();
    }
    // A manager that was never given its algorithm.
    tl::ZCAutomationManager manager;
    tl::XML::CXMLElement root("Root", "");
    // Without its algorithm the manager refuses before it adds anything; the root is checked after
    // both calls.
    EXPECT_EQ(manager.WriteDefaultPageTablesToXML(&root), tl::eSomeThingNotInitailzed);
    EXPECT_EQ(manager.WriteDefaultPageTablesDiscCtrlsToXML(&root), tl::eSomeThingNotInitailzed);
    EXPECT_TRUE(root.empty());
}

TEST(AutomationPageTables, SavedPageTableReaderEmptiesItsListAndReadsNamesAsTheyStand)
{
    PageTableShell shell(GUITree("<Control_List/>"));
    // Two controllers and one foreign element: the foreign one must not end up in the list. The
    // second controller carries repeat and class attributes that this reader is expected to
    // ignore.
    auto list = tolva_test::ParseXMLText(
        "<Control_List>" + Control("Level ReplaceByIndex", kAuto, "Gain") +
        R"(<cCONTROLLER Name="Rep" Num="4" InitIndex="1"><Class AutomationType="X" Custom="1"/></cCONTROLLER>)" +
        "<Other Name=\"No\"/></Control_List>");
    tl::ZCAutomationManager::ZTControlList controls;
    // This entry is there to be thrown away: a reader that appended would end with three controls
    // instead of two.
    controls.push_back(std::make_unique<tl::ZCAutomationControl>());
    ASSERT_EQ(shell.alg->GetAutomationManager().ReadXMLControlsListForSavedPageTable(list.get(), controls), tl::eNoErr);
    ASSERT_EQ(controls.size(), 2u);
    EXPECT_STREQ(controls[0]->GetNamePtr(), "Level ReplaceByIndex");
    EXPECT_TRUE(controls[0]->GetControlFlag(tl::eAutomatable));
    ASSERT_EQ(controls[0]->GetParamDataVec().size(), 1u);
    // The parameter name in the XML is resolved to the ID the shell's own algorithm uses for
    // "Gain".
    EXPECT_EQ(controls[0]->GetLeadParamID(), shell.alg->GetParamIDFromName("Gain"));
    // No repeat, no custom class: one plain control of the name as written.
    EXPECT_STREQ(controls[1]->GetNamePtr(), "Rep");
    // Comparing typeid demands exactly the base class; a dynamic_cast would also accept a derived
    // control.
    EXPECT_EQ(typeid(*controls[1]), typeid(tl::ZCAutomationControl));
    // A null list element is no error, and the two controls from the first read must still be gone
    // afterwards.
    EXPECT_EQ(shell.alg->GetAutomationManager().ReadXMLControlsListForSavedPageTable(nullptr, controls), tl::eNoErr);
    EXPECT_TRUE(controls.empty());
}

// Out of memory anywhere in a writer: the memory code, and the element keeps
// only what it held.
TEST(AutomationPageTables, RefusedAllocationsAddNothing)
{
    // The list mixes a discrete first control, a continuous one, a skipped Dummy and a later
    // discrete one, so both writers have something to write and something to skip during the
    // sweep.
    PageTableShell shell(GUITree("<Control_List>" + Control("Mode", kAuto, "Mode") + Control("A", kAuto, "Gain") +
                                 Control("Dummy", kAuto, "Shape") + Control("Shape", kAuto, "Shape") +
                                 "</Control_List>"));
    // Kept parsed, as the plug-in's GUI would keep it.
    tl::XML::CXMLElement* description = nullptr;
    tl::ZTResourceType* held = nullptr;
    ASSERT_EQ(
        tl::GetXMLResource(shell.container->GetResContainerRef(), tl::ZCResKey("GUIXML", 1000), description, held),
        tl::eNoErr);
    tl::XML::CXMLElement keep("Root", "");
    keep.push_back(new tl::XML::CXMLElement("Keep", ""));
    // Built the same way as the root inside run, so the two texts can be compared directly.
    const std::string untouched = WrittenXML(keep);
    for (bool discrete : {false, true}) {
        // The reference output is taken while no allocation is refused.
        const std::string complete = shell.Write(discrete).second;
        // One attempt with the given allowance. The root and its child are created before the
        // refusal starts, so they always exist for the comparison.
        auto run = [&](long allowed) {
            tl::XML::CXMLElement root("Root", "");
            root.push_back(new tl::XML::CXMLElement("Keep", ""));
            int32_t code = tl::eNoErr;
            {
                // The refusal covers just the writer call. It has to end with this block, because
                // turning the tree into text below needs memory as well.
                tolva_test::FailAllocations refuse(allowed);
                code = discrete ? shell.alg->WriteDefaultPageTablesDiscCtrlsToXML(&root)
                                : shell.alg->WriteDefaultPageTablesToXML(&root);
            }
            // There are two permitted outcomes: the complete output with eNoErr, or the untouched
            // root with an error. A half-written table fails in both cases.
            EXPECT_EQ(WrittenXML(root), code == tl::eNoErr ? complete : untouched) << allowed;
            return code;
        };
        tolva_test::SweepAllocationFailures({discrete ? "DiscCtrls" : "PTLayout", run});
    }
    // Released after both sweeps, so the parsed description stays held during each attempt.
    tl::RM::ReleaseResource(held);
}
