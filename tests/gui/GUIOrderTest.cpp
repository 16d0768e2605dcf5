#include "gui/CStandardGUI_X.h"

#include "GUIDrawingRig.h"
#include "files/FMSystemFolders.h"
#include "files/ZCStPath.h"
#include "foundation/ZTErrName.h"
#include "gui/CDummyControl.h"
#include "gui/ZCGUIControl.h"
#include "support/TestEnvironment.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
using namespace tolva_test;

namespace {

using Names = std::vector<std::string>;

std::string Controls(const Names& names)
{
    std::string out = "<Control_List>";
    for (const std::string& n : names)
        out += Knob(n, "0 0 10 10");
    return out + "</Control_List>";
}

std::string Order(const std::string& entries)
{
    return "<ControlOrder_List><ControlOrder SubComp=\"Sub1\">" + entries + "</ControlOrder></ControlOrder_List>";
}

std::string Entry(const std::string& name)
{
    return "<Control Name=\"" + name + "\"/>";
}

// The diagnostics folder "ControlDump" of the maker's preferences.
std::string DumpFolder()
{
    tl::FM::ZCStPath preferences(tl::eUserDomain, tl::eTolvaPreferencesFolder);
    const std::string folder = std::string(preferences.c_str()) + "/Diagnostics/ControlDump";
    boost::filesystem::create_directories(folder);
    return folder;
}

} // namespace

// Ordered controls first in the given order, the others after them in
// description order; names that repeat in the description follow that
// rule too; an order entry naming no control is skipped.
TEST(ControlOrder, OrderedControlsComeFirst)
{
    struct Case {
        Names controls;
        std::string order;
        Names expected;
    };
    const Case cases[] = {
        {{"A", "B", "C", "D", "E"}, Entry("D") + Entry("B"), {"D", "B", "A", "C", "E"}},
        {{"A", "B", "C"}, Entry("Nope") + Entry("C") + Entry("C"), {"C", "A", "B"}},
        {{"A", "B", "C"}, "", {"A", "B", "C"}},
        {{"A", "B", "C"},
         "<Control Name=\"X\" Num=\"3\" InitIndex=\"1\"/>" + Entry("B") + "<Flags/><Other/>",
         {"B", "A", "C"}},
        {{"X1", "X2", "X3", "B"}, "<Control Name=\"X\" Num=\"3\" InitIndex=\"1\"/>", {"X1", "X2", "X3", "B"}},
        {{"X1", "X2", "X3", "B"},
         Entry("B") + "<Control Name=\"X\" Num=\"2\" InitIndex=\"2\"/>",
         {"B", "X2", "X3", "X1"}},
    };
    for (const Case& c : cases) {
        DrawingRig rig;
        rig.Read(Controls(c.controls) + Order(c.order));
        rig.gui.PrepareControlOrder();
        EXPECT_EQ(rig.Names(), c.expected) << c.order;
    }
}

// Two controls of one name: the first is placed by the order, the second
// keeps its place among the others and stays owned (ASan sees no leak).
TEST(ControlOrder, TwinsOfAnOrderedNameAreKept)
{
    DrawingRig rig;
    rig.Read(Controls({"A", "B", "A", "C"}) + Order(Entry("C") + Entry("A")));
    const tl::ZCGUIControl* first = rig.gui.m_Controls[0];
    const tl::ZCGUIControl* twin = rig.gui.m_Controls[2];
    rig.gui.PrepareControlOrder();
    EXPECT_EQ(rig.Names(), (Names{"C", "A", "B", "A"}));
    ASSERT_EQ(rig.gui.GetNumGUIControllers(), 4u);
    EXPECT_EQ(rig.gui.m_Controls[1], first);
    EXPECT_EQ(rig.gui.m_Controls[3], twin);
}

// "Dummy" entries become placeholders at their place in the order; a
// control of that name takes the first of them.
TEST(ControlOrder, DummyEntriesMakePlaceholders)
{
    DrawingRig rig;
    rig.Read(Controls({"A", "B"}) + Order(Entry("B") + "<Dummy/>" + Entry("A") + "<Dummy/>"));
    rig.gui.PrepareControlOrder();
    EXPECT_EQ(rig.Names(), (Names{"B", "Dummy", "A", "Dummy"}));
    EXPECT_EQ(typeid(*rig.gui.m_Controls[1]), typeid(tl::CDummyControl));
    EXPECT_EQ(rig.gui.m_Controls[1]->GetGUI(), &rig.gui);
    EXPECT_NE(rig.gui.m_Controls[1], rig.gui.m_Controls[3]);

    DrawingRig named;
    named.Read(Controls({"A", "Dummy"}) + Order("<Dummy/>" + Entry("A") + "<Dummy/>"));
    const tl::ZCGUIControl* own = named.gui.m_Controls[1];
    named.gui.PrepareControlOrder();
    EXPECT_EQ(named.Names(), (Names{"Dummy", "A", "Dummy"}));
    EXPECT_EQ(named.gui.m_Controls[0], own);
    EXPECT_EQ(typeid(*named.gui.m_Controls[2]), typeid(tl::CDummyControl));
}

// The dump beside the plug-in: what was asked for, what came of it, and
// what differs; "IgnoreControlOrder" keeps the description order.
TEST(ControlOrder, DumpFileTexts)
{
    const std::string folder = DumpFolder();
    const std::string file = folder + "/Drawn_Sub1_ControlDump.txt";
    struct Case {
        Names controls;
        std::string order;
        std::string expected;
    };
    const Case cases[] = {
        {{"A", "B"}, Entry("B") + Entry("A"), "Requested Control Order:\nB\nA\n\nActual Control Order:\nB\nA\n"},
        {{"A", "B", "C"},
         Entry("C") + Entry("Nope") + Entry("A"),
         "Requested Control Order:\nC\nNope\nA\n\nActual Control Order:\nC\nA\nB\n\n"
         "Inconsistency Observed:\nRequested Control Order is different from Actual Control Order\n"
         "Must be fixed in GUI.xml\n"},
        {{"A", "B", "C"},
         Entry("B"),
         "Requested Control Order:\nB\n\nActual Control Order:\nB\nA\nC\n\n"
         "Inconsistency Observed:\nRequested Control Order contains 1 controls, Actual Control Order contains 3 "
         "controls.\nMust be fixed in GUI.xml\n"},
        {{"A", "B"}, Entry("B") + "<Flags><IgnoreControlOrder/></Flags>", "Control Order is ignored.\n"},
    };
    for (const Case& c : cases) {
        boost::filesystem::remove(file);
        DrawingRig rig;
        rig.Read(Controls(c.controls) + Order(c.order));
        rig.gui.PrepareControlOrder();
        EXPECT_EQ(ReadFile(file), c.expected) << c.order;
        const auto mode = RunPython("import os, sys\nprint(oct(os.stat(sys.argv[1]).st_mode & 0o777))", {file});
        EXPECT_EQ(mode.out, "0o644\n");
        if (c.order.find("Ignore") != std::string::npos) {
            EXPECT_EQ(rig.Names(), c.controls);
        }
    }
    // Without the folder nothing is written.
    boost::filesystem::remove_all(folder);
    DrawingRig rig;
    rig.Read(Controls({"A"}) + Order(Entry("A")));
    rig.gui.PrepareControlOrder();
    EXPECT_FALSE(boost::filesystem::exists(file));
}

namespace {

std::string Tabs(const std::string& horizontal, const std::string& vertical)
{
    auto list = [](const char* tag, const std::string& names) {
        if (names.empty())
            return std::string();
        std::string out = std::string("<") + tag + ">";
        for (char n : names)
            out += Entry(std::string(1, n));
        return out + "</" + tag + ">";
    };
    return "<TabOrder_List>" + list("TabHORIZ", horizontal) + list("TabVERT", vertical) + "</TabOrder_List>";
}

// Each control's four neighbours as names ("-" for none), in the order
// left, top, right, bottom.
std::string Neighbours(DrawingRig& rig, const char* name)
{
    const tl::CSelectable* s =
        name != nullptr ? static_cast<tl::CSelectable*>(rig.Control(name)) : static_cast<tl::CSelectable*>(&rig.gui);
    std::string out;
    for (int d = 0; d < tl::kNeighborCount; ++d) {
        const tl::CSelectable* n = s->GetNeighbor(static_cast<tl::ENeighbors>(d));
        const auto* c = dynamic_cast<const tl::ZCGUIControl*>(n);
        out += n == nullptr ? "-" : c != nullptr ? c->GetNamePtr() : "?";
    }
    return out;
}

} // namespace

// A horizontal chain of three is cyclic; without a vertical list the
// vertical neighbours are the horizontal ones; the home leads to the first.
TEST(TabOrder, CyclicChainsAndTheHomesStart)
{
    DrawingRig rig;
    rig.Read(Controls({"A", "B", "C", "D"}) + Tabs("BCA", ""));
    EXPECT_EQ(rig.gui.PrepareTabOrder(), tl::eNoErr);
    EXPECT_EQ(Neighbours(rig, "B"), "AACC");
    EXPECT_EQ(Neighbours(rig, "C"), "BBAA");
    EXPECT_EQ(Neighbours(rig, "A"), "CCBB");
    EXPECT_EQ(Neighbours(rig, "D"), "----");
    EXPECT_EQ(Neighbours(rig, nullptr), "BBBB");
    // Lists are used up: a second call changes nothing.
    EXPECT_EQ(rig.gui.PrepareTabOrder(), tl::eNoErr);
    EXPECT_EQ(Neighbours(rig, "A"), "CCBB");

    // A vertical chain sets the vertical neighbours of the controls it holds.
    DrawingRig both;
    both.Read(Controls({"A", "B", "C", "D"}) + Tabs("ABC", "CAD"));
    EXPECT_EQ(both.gui.PrepareTabOrder(), tl::eNoErr);
    EXPECT_EQ(Neighbours(both, "A"), "CCBD");
    EXPECT_EQ(Neighbours(both, "B"), "A-C-");
    EXPECT_EQ(Neighbours(both, "C"), "BDAA");
    EXPECT_EQ(Neighbours(both, "D"), "----") << "only horizontal entries get neighbours";
}

// An entry naming no control is dropped before linking: the others chain
// among themselves; with no tab start the home keeps no neighbours.
TEST(TabOrder, EntriesWithoutAControlAreDropped)
{
    DrawingRig rig;
    rig.Read(Controls({"A", "B", "C"}) + Tabs("AXC", "ZY"));
    EXPECT_EQ(rig.gui.PrepareTabOrder(), tl::eNoErr);
    EXPECT_EQ(Neighbours(rig, "A"), "CCCC");
    EXPECT_EQ(Neighbours(rig, "C"), "AAAA");
    EXPECT_EQ(Neighbours(rig, "B"), "----");
    EXPECT_EQ(Neighbours(rig, nullptr), "AAAA");

    DrawingRig typo;
    typo.Read(Controls({"A", "B"}) + Tabs("XAB", ""));
    EXPECT_EQ(typo.gui.PrepareTabOrder(), tl::eNoErr);
    EXPECT_EQ(Neighbours(typo, "A"), "BBBB");
    EXPECT_EQ(Neighbours(typo, nullptr), "----");

    DrawingRig none;
    none.Read(Controls({"A"}) + Tabs("XY", "Q"));
    EXPECT_EQ(none.gui.PrepareTabOrder(), tl::eNoErr);
    EXPECT_EQ(Neighbours(none, "A"), "----");
    EXPECT_EQ(Neighbours(none, nullptr), "----");
    // Going home and tabbing with no chain touches nothing that is gone.
    none.gui.FinishCreate();
    EXPECT_EQ(none.gui.DoTab(tl::eNeighborRight), nullptr);
}
