// The automation manager built from a plug-in's GUI description: the order
// lists, repeats, reuse of named controls, the plug-in's own control classes,
// list maintenance, copies, and the values and gestures the host receives.
#include "gui/ZCAutomationManager.h"
#include "foundation/ZTErrName.h"
#include "gui/GUIXMLReader.h"
#include "platform/PlatformHostShell.h"
#include "support/AlgorithmFixtures.h"
#include "support/AutomationControls.h"
#include "support/ControlsRig.h"
#include "support/TestAlgorithm.h"
#include "support/XMLResourceBundle.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
using tl::Platform::ZCHostStandIn;
using tolva_test::ParameterXML;

namespace {

// A plug-in's own automation control; counts the live ones.
class CustomControl : public tl::ZCAutomationControl {
public:
    // Both constructors count, because Clone() goes through the copy constructor. If the copy did
    // not count, destroying a clone would drive live below the true number.
    CustomControl() { ++live; }
    CustomControl(const CustomControl& other) : tl::ZCAutomationControl(other) { ++live; }
    ~CustomControl() override { --live; }
    // The result is a new heap object that the caller must take over. It keeps the derived type,
    // so the dynamic_cast in ACopyOwnsClonesOfEveryControl still succeeds on a copied manager's
    // control.
    tl::ZCBaseControl* Clone() const override { return new CustomControl(*this); }
    // The count is shared by the tests of one process and is never reset, so each test that reads
    // it relies on earlier ones having destroyed their controls.
    static inline int live = 0;
};

// Makes a CustomControl for every automation type but "None".
class HookAlgorithm : public tolva_test::BasicControlsAlgorithm<tolva_test::ControlsGUI> {
public:
    using BasicControlsAlgorithm::BasicControlsAlgorithm;
    // The caller takes over the returned control. The type must not be null, since a std::string
    // is built from it.
    tl::ZCAutomationControl* CreateSpecificAutomationControls(const char* type) override
    {
        // Recorded before the choice below, so a request for "None" is counted although it yields
        // no control.
        asked.emplace_back(type);
        return std::string(type) == "None" ? nullptr : new CustomControl;
    }
    std::vector<std::string> asked;
};

// Two continuous parameters "P0", "P1" and a four-state "P2".
std::string Params()
{
    // The tests compare against numeric ids: P0 is 0 and P1 is 1. A further parameter belongs
    // behind these, as the sub-view test does with its array.
    return ParameterXML("P0") + ParameterXML("P1") + ParameterXML("P2", 0, 0, 4.0, "toggle");
}

// A "cCONTROLLER" registered to one parameter; extra goes inside it.
std::string Entry(const std::string& attributes, const std::string& param = "P0", const std::string& extra = "")
{
    // The attributes are pasted in as they are, so the caller supplies the quotes. Each entry
    // carries exactly one registration, which lets Registrations() tell how many such entries a
    // control has read.
    return "<cCONTROLLER " + attributes + "><Class Type=\"Knob\"/>" +
           tolva_test::RegistrationsXML({{param.c_str(), {"MouseVertical"}}}) + extra + "</cCONTROLLER>";
}

// An algorithm over a bundle whose "GUIXML" 1000 is a "GUITree" of the given
// children, on the host stand-in, finished (so its manager has read it).
struct ManagerRig {
    // The checks in here are EXPECT, since a fatal googletest assertion cannot be used in a
    // constructor. After a failed step the set-up therefore runs on, and the first reported
    // failure is the one to look at.
    explicit ManagerRig(const std::string& children, const std::string& params = Params())
    {
        const std::string dir = tolva_test::MakeTempDir("automation");
        nlohmann::json spec;
        spec["gui"] = "<GUITree version=\"4\">" + children + "</GUITree>";
        spec["params"] = "<ParamXML>" + params + "</ParamXML>";
        // The XML travels inside a JSON file, so dump() takes care of escaping its quotes and it
        // need not pass through a command line.
        tolva_test::WriteFile(dir + "/bundle.json", spec.dump());
        const tolva_test::ProcessResult made = tolva_test::RunProgram(
            {TOLVA_TEST_PYTHON, std::string(TOLVA_TEST_SUPPORT_DIR) + "/controls_fixtures.py", "bundle", dir,
             "Automation", dir + "/bundle.json"});
        EXPECT_EQ(made.status, 0) << made.out;
        const std::string path = dir + "/Automation.bundle";
        info.componentType = tl::ZCFourCC("TNat");
        info.componentSubType = tl::ZCFourCC("Auto");
        info.pluginFilePath = tl::FM::ZCStPath(path.c_str());
        container = std::make_unique<tl::RM::ZCStResContainer>(tl::FM::ZCStPath(path.c_str()), 0);
        ref = host.NewInstance();
        for (int32_t kind : {0, 1, 2, 100, 500})
            host.SetMemoryWords(ref, kind, 64);
        alg = std::make_unique<HookAlgorithm>(info, container->GetResContainerRefRef());
        EXPECT_EQ(alg->SetExecCallBack(&ZCHostStandIn::ExecCallBack, ref), 0);
        EXPECT_EQ(alg->FinishCreate(), tl::eNoErr);
        // Drops what the set-up logged, so that a test reads the operations of its own calls.
        host.ClearLog();
    }
    ~ManagerRig()
    {
        // The algorithm is disposed and destroyed by hand because the members would otherwise go
        // after this body has run, and the report below would be taken while the algorithm still
        // existed.
        alg->Dispose();
        alg.reset();
        EXPECT_EQ(host.FinalReport(), std::vector<std::string>()) << "no buffer chain may stay alive";
    }
    tl::ZCAutomationManager& Manager() { return alg->GetAutomationManager(); }
    std::vector<std::string> Names()
    {
        // The names are copied into strings in list order, so the result stays valid when controls
        // are later renamed or deleted.
        std::vector<std::string> names;
        for (int32_t i = 0; i < Manager().GetNumAutomationControllers(); ++i)
            names.emplace_back(Manager().GetAutomationControl(i)->GetNamePtr());
        return names;
    }
    // The control is used without a null check, so the index must lie within the current list.
    size_t Registrations(int32_t index) { return Manager().GetAutomationControl(index)->GetParamDataVec().size(); }

    // The order of the members matters: they are destroyed from the bottom up, so the algorithm
    // goes before the container whose reference it was given, and both go before the host.
    ZCHostStandIn host;
    intptr_t ref = 0;
    tl::TolvaComponentInfo info;
    std::unique_ptr<tl::RM::ZCStResContainer> container;
    std::unique_ptr<HookAlgorithm> alg;
};

// The tag names the outer list, while the inner element is "ControlOrder" for both kinds of list.
// Entries may also hold a "Flags" element, which the IgnoreControlOrder cases use.
std::string OrderList(const std::string& tag, const std::string& entries)
{
    return "<" + tag + "><ControlOrder>" + entries + "</ControlOrder></" + tag + ">";
}

// The three entries use the default parameter, so A, B and C each lead P0. Tests that look up a
// control by parameter 0 depend on this.
const std::string kABC = "<Control_List>" + Entry("Name=\"A\"") + Entry("Name=\"B\"") + Entry("Name=\"C\"") +
                         "</Control_List>";

} // namespace

// Ordered names take the first places and the control list then appends those not yet present.
// With the order C, Dummy, A over A, B, C, the controls C and A are reused and B is added, which
// gives C, Dummy, A, B.
TEST(AutomationManagerBuild, OrderListsDecideTheAutomationOrder)
{
    const struct {
        const char* what;
        std::string children;
        std::vector<std::string> names;
    } cases[] = {
        {"no order list", kABC, {"A", "B", "C"}},
        {"control order with a placeholder",
         OrderList("ControlOrder_List", "<Control Name=\"C\"/><Dummy/><Control Name=\"A\"/>") + kABC,
         {"C", "Dummy", "A", "B"}},
        {"the automation order wins, standing after the control order",
         OrderList("ControlOrder_List", "<Control Name=\"C\"/>") + kABC +
             OrderList("AutomationControlOrder_List", "<Control Name=\"B\"/><Dummy/><Dummy/>"),
         {"B", "Dummy", "Dummy", "A", "C"}},
        {"the first automation order list counts",
         OrderList("AutomationControlOrder_List", "<Control Name=\"B\"/>") +
             OrderList("AutomationControlOrder_List", "<Control Name=\"C\"/>") + kABC,
         {"B", "A", "C"}},
        {"order entries are appended without a look-up; unknown entries are skipped",
         OrderList("ControlOrder_List", "<Control Name=\"B\"/><Unknown/><Control Name=\"B\"/>") + kABC,
         {"B", "B", "A", "C"}},
        {"names of an order list alone", OrderList("ControlOrder_List", "<Control Name=\"X\"/><Control/>"),
         {"X", ""}},
    };
    // A new rig per case means a new manager, so no list carries over from the case before.
    for (const auto& c : cases) {
        ManagerRig rig(c.children);
        EXPECT_EQ(rig.Names(), c.names) << c.what;
    }
}

TEST(AutomationManagerBuild, AControlOfTheOrderListGetsItsRegistrationsFromTheControlList)
{
    ManagerRig rig(OrderList("ControlOrder_List", "<Control Name=\"B\"/><Control Name=\"B\"/>") + kABC);
    // The first control of that name reads the element; the second stays bare.
    EXPECT_EQ(rig.Registrations(0), 1u);
    EXPECT_EQ(rig.Registrations(1), 0u);
    // The list is B, B, A, C, and indexes 0, 2 and 3 lead P0. The look-up returns the first of
    // them.
    EXPECT_EQ(rig.Manager().GetAutomationControlByLeadParamID(0), rig.Manager().GetAutomationControl(0));
}

// Without the flag, the element A of the control list finds the ordered A and fills it. With the
// flag it makes a control of its own, so the list starts with two controls named A.
TEST(AutomationManagerBuild, IgnoreControlOrderAppendsASecondControlOfTheSameName)
{
    const struct {
        const char* flags;
        std::vector<std::string> names;
        bool ignored;
    } cases[] = {
        {"", {"A", "B", "C"}, false},
        {"<Flags><IgnoreControlOrder/></Flags>", {"A", "A", "B", "C"}, true},
        {"<Flags><Other/><IgnoreControlOrder Value=\"on\"/></Flags>", {"A", "A", "B", "C"}, true},
        // "off" clears the flag, as for the GUI's own order flags.
        {"<Flags><IgnoreControlOrder Value=\"OFF\"/></Flags>", {"A", "B", "C"}, false},
    };
    for (const auto& c : cases) {
        ManagerRig rig(OrderList("ControlOrder_List", std::string("<Control Name=\"A\"/>") + c.flags) + kABC);
        EXPECT_EQ(rig.Names(), c.names) << c.flags;
        EXPECT_EQ(rig.Manager().GetIgnoreControlOrder(), c.ignored) << c.flags;
        // Index 0 is the control made by the order list. When the flag is set, the registration
        // has gone to the second A at index 1 and this one stays bare.
        EXPECT_EQ(rig.Registrations(0), c.ignored ? 0u : 1u) << c.flags;
    }
}

// Indexes run from InitIndex upwards, Num of them: -2 with 3 gives -2, -1, 0. A name without the
// marker gets the number appended. If InitIndex is absent or Num is 1, there is one control and
// its name is left as written, marker included.
TEST(AutomationManagerBuild, RepeatsNeedNumAboveOneAndInitIndex)
{
    const struct {
        std::string attributes;
        std::vector<std::string> names;
    } cases[] = {
        {"Name=\"Band ReplaceByIndex\" Num=\"4\" InitIndex=\"1\"", {"Band 1", "Band 2", "Band 3", "Band 4"}},
        {"Name=\"Band ReplaceByIndex\" Num=\"4\"", {"Band ReplaceByIndex"}},
        {"Name=\"Gain\" Num=\"3\" InitIndex=\"-2\"", {"Gain-2", "Gain-1", "Gain0"}},
        {"Name=\"Gain\" Num=\"1\" InitIndex=\"5\"", {"Gain"}},
        {"Name=\"AReplaceByIndexB\" Num=\"2\" InitIndex=\"9\"", {"A9B", "A10B"}},
        // The marker may stand beyond 63 characters: names are cut after indexing, as the GUI's.
        {"Name=\"" + std::string(60, 'x') + " ReplaceByIndex\" Num=\"2\" InitIndex=\"1\"",
         {std::string(60, 'x') + " 1", std::string(60, 'x') + " 2"}},
    };
    for (const auto& c : cases) {
        // The same entry in the control list, and as a control order entry.
        ManagerRig listed("<Control_List>" + Entry(c.attributes) + "</Control_List>");
        EXPECT_EQ(listed.Names(), c.names) << c.attributes;
        // Each repeat reads the registrations of the shared entry, so none of the numbered
        // controls is left bare.
        for (int32_t i = 0; i < listed.Manager().GetNumAutomationControllers(); ++i)
            EXPECT_EQ(listed.Registrations(i), 1u) << c.attributes;
        // An order entry follows the same naming rules, but it has no registrations to check here.
        ManagerRig ordered(OrderList("ControlOrder_List", "<Control " + c.attributes + "/>"));
        EXPECT_EQ(ordered.Names(), c.names) << c.attributes;
    }
}

// The first marker alone is replaced, and a name without one gets the index at its end. A null
// name behaves like an empty one, so index 7 gives "7".
TEST(AutomationManagerBuild, IndexedNames)
{
    const struct {
        const char* name;
        int64_t index;
        std::string expected;
    } cases[] = {
        {"Band ReplaceByIndex", 3, "Band 3"},
        {"ReplaceByIndex of ReplaceByIndex", 12, "12 of ReplaceByIndex"},
        {"Gain", -2, "Gain-2"},
        {"", 0, "0"},
        {nullptr, 7, "7"},
    };
    for (const auto& c : cases) {
        // Filled beforehand, so a result that was appended to the old text rather than replacing
        // it would show.
        tl::ZCFixedString<63> out("old");
        tl::ZCAutomationManager::MakeIndexedControlName(c.name, c.index, out);
        EXPECT_EQ(std::string(out.c_str()), c.expected);
    }
    // Cut at 63 characters.
    tl::ZCFixedString<63> out;
    // Indexing gives 62 letters, then "45" and "!", 65 characters in all. The cut to 63 keeps just
    // the "4", which proves that the number goes in before the name is shortened.
    tl::ZCAutomationManager::MakeIndexedControlName((std::string(62, 'x') + "ReplaceByIndex!").c_str(), 45, out);
    EXPECT_EQ(std::string(out.c_str()), std::string(62, 'x') + "4");
}

TEST(AutomationManagerBuild, TemplatesAreKeptApartFromTheAutomationList)
{
    ManagerRig rig(kABC + "<Control_Template_List>" + Entry("Name=\"T\"", "P1") + Entry("Name=\"A\"", "P1") +
                   "</Control_Template_List>");
    // A template named like an automation control reuses it: the automation
    // control reads the template's element too.
    EXPECT_EQ(rig.Names(), (std::vector<std::string>{"A", "B", "C"}));
    ASSERT_EQ(rig.Manager().GetTemplateControls().size(), 1u);
    EXPECT_STREQ(rig.Manager().GetTemplateControls()[0]->GetNamePtr(), "T");
    EXPECT_EQ(rig.Manager().GetTemplateControls()[0]->GetLeadParamID(), 1u);
    // One registration comes from A's own entry on P0, the other from the template's entry on P1.
    // The lead stays with P0, as the next check shows.
    EXPECT_EQ(rig.Registrations(0), 2u);
    EXPECT_EQ(rig.Manager().GetAutomationControl(0)->GetLeadParamID(), 0u);
}

// The two controls with an automation type take different paths: one exists already when its
// element is read, the other is made by that element. Both must end with the same class, lead
// parameter and registration.
TEST(AutomationManagerBuild, OnlyACustomClassTakesThePluginsControl)
{
    const struct {
        const char* what;
        std::string classAttributes;
        bool custom;
    } cases[] = {
        {"custom class", "AutomationType=\"Eq\" Custom=\"\"", true},
        {"without Custom the hook's control is deleted", "AutomationType=\"Eq\"", false},
        {"custom class whose hook makes nothing keeps the plain control", "AutomationType=\"None\" Custom=\"1\"",
         false},
    };
    for (const auto& c : cases) {
        {
            auto entry = [&](const char* name) {
                return "<cCONTROLLER Name=\"" + std::string(name) + "\"><Class Type=\"Knob\" " + c.classAttributes +
                       "/>" + tolva_test::RegistrationsXML({{"P1", {"MouseVertical"}}}) + "</cCONTROLLER>";
            };
            // Eq is reused from the order list, Fx made by the list itself.
            ManagerRig rig(OrderList("ControlOrder_List", "<Control Name=\"Eq\"/>") + "<Control_List>" +
                           entry("Eq") + Entry("Name=\"B\"") + entry("Fx") + "</Control_List>");
            ASSERT_EQ(rig.Names(), (std::vector<std::string>{"Eq", "B", "Fx"})) << c.what;
            // The hook is asked once for Eq and once for Fx, also where the class lacks Custom. B
            // names no automation type and causes no request.
            EXPECT_EQ(rig.alg->asked.size(), 2u) << c.what;
            // Index 1 is B, a plain control that leads P0, so it is left out.
            for (int32_t i : {0, 2}) {
                auto* control = rig.Manager().GetAutomationControl(i);
                EXPECT_EQ(dynamic_cast<CustomControl*>(control) != nullptr, c.custom) << c.what;
                EXPECT_EQ(control->GetLeadParamID(), 1u) << c.what;
                EXPECT_EQ(rig.Registrations(i), 1u) << c.what;
            }
            // With Custom, the two made controls are in the list. Without it they have been
            // deleted already, and for "None" there were none.
            EXPECT_EQ(CustomControl::live, c.custom ? 2 : 0) << c.what;
        }
        // The rig's scope has ended here, so a control that was dropped from the list but not
        // destroyed would still be counted.
        EXPECT_EQ(CustomControl::live, 0) << c.what;
    }
}

TEST(AutomationManagerBuild, AddForIndexPadsWithDummiesOrReplaces)
{
    tl::ZCAutomationManager manager;
    EXPECT_EQ(manager.AddNewAutomationControl(new tl::ZCAutomationControl), tl::eNoErr);
    EXPECT_EQ(manager.AddNewAutomationControl(new CustomControl), tl::eNoErr);
    auto* fifth = new CustomControl;
    fifth->SetName(tl::ZCFixedString<63>("Fifth"));
    // The list holds two controls, so index 5 leaves the gap 2 to 4. Dummies fill it, the control
    // lands exactly at 5 and the count becomes 6.
    EXPECT_EQ(manager.AddNewAutomationControlForIndex(fifth, 5), tl::eNoErr);
    ASSERT_EQ(manager.GetNumAutomationControllers(), 6);
    for (int32_t i : {2, 3, 4})
        EXPECT_STREQ(manager.GetAutomationControl(i)->GetNamePtr(), "Dummy");
    EXPECT_EQ(manager.GetAutomationControl(5), fifth);
    EXPECT_EQ(manager.GetControlIndexByName("Fifth"), 5);
    // Inside the list the old control goes; the same control stays.
    EXPECT_EQ(manager.AddNewAutomationControlForIndex(new tl::ZCAutomationControl, 1), tl::eNoErr);
    // The custom control at index 1 was replaced and destroyed, which leaves the one at index 5.
    EXPECT_EQ(CustomControl::live, 1);
    // Setting a control to the place it already holds must not delete it first, or the list would
    // keep a dangling pointer.
    EXPECT_EQ(manager.AddNewAutomationControlForIndex(fifth, 5), tl::eNoErr);
    EXPECT_EQ(manager.GetAutomationControl(5), fifth);
    EXPECT_EQ(manager.GetNumAutomationControllers(), 6);

    // Refused controls are deleted: the manager owns what it was given.
    EXPECT_EQ(manager.AddNewAutomationControlForIndex(new CustomControl, -1), tl::eOutOfRangeNumber);
    // Index 65535 is one above the highest position allowed. As the call deletes what it refuses,
    // a caller must not use or delete the control after an error.
    EXPECT_EQ(manager.AddNewAutomationControlForIndex(new CustomControl, 65535), tl::eOutOfRangeNumber);
    EXPECT_EQ(CustomControl::live, 1);
    EXPECT_EQ(manager.AddNewAutomationControlForIndex(nullptr, 0), tl::eMemNullPointer);
    EXPECT_EQ(manager.AddNewAutomationControl(nullptr), tl::eMemNullPointer);
    EXPECT_EQ(manager.GetNumAutomationControllers(), 6);
}

// The highest index is 65534, so a full list holds 65535 controls. The first call reaches that
// size in one step, with dummies in front of the control.
TEST(AutomationManagerBuild, PositionsCountInSixteenBits)
{
    tl::ZCAutomationManager manager;
    EXPECT_EQ(manager.AddNewAutomationControlForIndex(new tl::ZCAutomationControl, 65534), tl::eNoErr);
    EXPECT_EQ(manager.GetNumAutomationControllers(), 65535);
    EXPECT_EQ(manager.AddNewAutomationControl(new CustomControl), tl::eOutOfRangeNumber);
    // The append to the full list was refused, and the control was destroyed rather than leaked.
    EXPECT_EQ(CustomControl::live, 0);
    // This way of adding obeys the same limit, but the test sees the refusal only in the unchanged
    // count.
    manager.AddControl(std::make_unique<tl::ZCAutomationControl>());
    EXPECT_EQ(manager.GetNumAutomationControllers(), 65535);
    // A description cannot grow it either.
    ManagerRig rig("<Control_List>" + Entry("Name=\"G\" Num=\"70000\" InitIndex=\"0\"") + "</Control_List>");
    EXPECT_EQ(rig.Manager().GetNumAutomationControllers(), 65535);
    // Of the 70000 repeats, those numbered 0 to 65534 fit. The last one kept therefore carries the
    // same number as its index.
    EXPECT_STREQ(rig.Manager().GetAutomationControl(65534)->GetNamePtr(), "G65534");
}

TEST(AutomationManagerBuild, DeleteAndRenameOnlyListedControls)
{
    tl::ZCAutomationManager manager;
    auto* a = new CustomControl;
    a->SetName(tl::ZCFixedString<63>("A"));
    auto* b = new tl::ZCAutomationControl;
    b->SetName(tl::ZCFixedString<63>("B"));
    manager.AddNewAutomationControl(a);
    manager.AddNewAutomationControl(b);
    // This control lives on the stack and was never given to the manager. A delete that did not
    // search its list first would free memory that is not from the heap.
    tl::ZCAutomationControl stranger;
    EXPECT_EQ(manager.DeleteAutomationControl(&stranger), tl::eControlOutOfRange);
    EXPECT_EQ(manager.DeleteAutomationControl(nullptr), tl::eControlOutOfRange);
    EXPECT_EQ(manager.RenameAutomationControl(&stranger, "X"), tl::eControlOutOfRange);
    EXPECT_EQ(manager.RenameAutomationControl(nullptr, "X"), tl::eControlOutOfRange);
    // A new name is cut to 63 characters without an error, just as names from the description are.
    EXPECT_EQ(manager.RenameAutomationControl(b, std::string(80, 'n').c_str()), tl::eNoErr);
    EXPECT_EQ(std::string(b->GetNamePtr()), std::string(63, 'n'));
    EXPECT_EQ(manager.DeleteAutomationControl(a), tl::eNoErr);
    EXPECT_EQ(CustomControl::live, 0);
    ASSERT_EQ(manager.GetNumAutomationControllers(), 1);
    EXPECT_EQ(manager.GetAutomationControl(0), b);
    // The pointer dangles by now. The call may compare it with the listed addresses but must not
    // look into the object.
    EXPECT_EQ(manager.DeleteAutomationControl(a), tl::eControlOutOfRange);
}

TEST(AutomationManagerBuild, ACopyOwnsClonesOfEveryControl)
{
    // With the flag set, the order entry leaves a bare plain control at index 0 and the control
    // list adds the custom one at index 1. The copy thus has to keep apart two controls of
    // different classes with the same name.
    ManagerRig rig(OrderList("ControlOrder_List", "<Control Name=\"Eq\"/><Flags><IgnoreControlOrder/></Flags>") +
                   "<Control_List><cCONTROLLER Name=\"Eq\"><Class AutomationType=\"Eq\" Custom=\"\"/>" +
                   tolva_test::RegistrationsXML({{"P1", {"MouseVertical"}}}) + "</cCONTROLLER></Control_List>" +
                   "<Control_Template_List>" + Entry("Name=\"T\"") + "</Control_Template_List>");
    ASSERT_EQ(rig.Names(), (std::vector<std::string>{"Eq", "Eq"}));
    ASSERT_EQ(CustomControl::live, 1);
    {
        auto copy = std::make_unique<tl::ZCAutomationManager>(rig.Manager());
        tl::ZCAutomationManager assigned;
        // The target owns a control before the assignment. If the assignment did not destroy it,
        // the count checked further down would be 4 and not 3.
        assigned.AddNewAutomationControl(new CustomControl);
        assigned = *copy;
        for (tl::ZCAutomationManager* m : {copy.get(), &assigned}) {
            ASSERT_EQ(m->GetNumAutomationControllers(), 2);
            EXPECT_TRUE(m->IsInitialised());
            EXPECT_TRUE(m->GetIgnoreControlOrder());
            // The algorithm is shared by pointer. A copy clones the controls alone, so the
            // algorithm has to outlive its copies.
            EXPECT_EQ(m->GetAlgorithm(), rig.alg.get());
            for (int32_t i = 0; i < 2; ++i) {
                EXPECT_NE(m->GetAutomationControl(i), rig.Manager().GetAutomationControl(i));
                EXPECT_STREQ(m->GetAutomationControl(i)->GetNamePtr(), "Eq");
            }
            EXPECT_NE(dynamic_cast<CustomControl*>(m->GetAutomationControl(1)), nullptr);
            EXPECT_EQ(m->GetAutomationControl(1)->GetLeadParamID(), 1u);
            ASSERT_EQ(m->GetTemplateControls().size(), 1u);
            EXPECT_NE(m->GetTemplateControls()[0].get(), rig.Manager().GetTemplateControls()[0].get());
        }
        // One custom control each belongs to the rig, the copy and the assigned manager.
        EXPECT_EQ(CustomControl::live, 3);
        // Assigning to itself must keep the controls. Freeing the own list before cloning from the
        // source would leave nothing to clone.
        assigned = assigned;
        EXPECT_EQ(assigned.GetNumAutomationControllers(), 2);
        copy.reset();
        // Destroying the copy takes its own clone with it and leaves the assigned manager's
        // controls alone, though they were cloned from that copy.
        EXPECT_EQ(CustomControl::live, 2);
    }
    // The original still owns its own: destroyed again by the rig.
    EXPECT_EQ(CustomControl::live, 1);
    EXPECT_STREQ(rig.Manager().GetAutomationControl(1)->GetNamePtr(), "Eq");
}

TEST(AutomationManagerBuild, WithoutADescriptionTheListsStayEmpty)
{
    // The "bare" fixture has no "GUIXML" 1000.
    tolva_test::AlgorithmBundleScope bundle("bare");
    tolva_test::TestAlgorithm alg(bundle.info, bundle.Container());
    tl::ZCAutomationManager manager;
    // Without an algorithm the call reports no error and does not count as the one initialisation,
    // so the next Init still does its work.
    EXPECT_EQ(manager.Init(nullptr), tl::eNoErr);
    EXPECT_FALSE(manager.IsInitialised());
    const int32_t code = manager.Init(&alg);
    EXPECT_LT(code, 0);
    // A failed read still marks the manager as initialised. The negative code is returned once,
    // and a repeated call gives eNoErr with the lists still empty.
    EXPECT_TRUE(manager.IsInitialised());
    EXPECT_EQ(manager.GetNumAutomationControllers(), 0);
    EXPECT_TRUE(manager.GetTemplateControls().empty());
    // Init acts once.
    EXPECT_EQ(manager.Init(&alg), tl::eNoErr);

    // A description that does not parse.
    tolva_test::XMLResourceBundle broken({{"GUIXML", {{"1000", "<GUITree version=\"4\"><Control_List>"}}}});
    tl::TolvaComponentInfo info;
    tolva_test::TestAlgorithm other(info, broken.container);
    tl::ZCAutomationManager second;
    // The elements are left open, so the parse fails. No control from the broken text may remain
    // in the list.
    EXPECT_LT(second.Init(&other), 0);
    EXPECT_EQ(second.GetNumAutomationControllers(), 0);
}

TEST(AutomationManagerBuild, OutOfRangeCodesOfTheAlgorithmsOperations)
{
    ManagerRig rig(kABC);
    auto& alg = *rig.alg;
    tl::ZCFixedString<127> text;
    int32_t led = 99;
    // The list has the indexes 0 to 2, so 3 is the first one beyond it.
    EXPECT_EQ(alg.SetControllerValue(3, 10.0), -5016);
    EXPECT_EQ(alg.SetControllerValue(-1, 10.0), -5016);
    EXPECT_EQ(alg.SetAutomationRefCons(3, 1, 2), -5016);
    EXPECT_EQ(alg.TranslateController(3, 10.0, text), -5016);
    // This operation reports another code than its neighbours, and on failure it leaves the output
    // as it was, here 99.
    EXPECT_EQ(alg.ControlLedStateFromMap(3, 0, led), tl::eOutOfRangeNumber);
    EXPECT_EQ(led, 99);
    tl::ControllerAutomationInfoVer9 info{};
    info.m_Version = 9;
    info.m_Index = 3;
    EXPECT_EQ(alg.GetControlAutomationInfo(&info), -5016);
    // The index is valid this time, so the different code comes from the version alone.
    info.m_Version = 8;
    info.m_Index = 0;
    EXPECT_EQ(alg.GetControlAutomationInfo(&info), -5017);
    // The structure started zeroed, and the refused call has filled in no number of values.
    EXPECT_EQ(info.m_NumValues, 0);
    EXPECT_EQ(alg.GetControlAutomationInfo(nullptr), tl::eMemNullPointer);

    // In range.
    EXPECT_EQ(alg.SetAutomationRefCons(2, 5, 6), tl::eNoErr);
    EXPECT_EQ(alg.GetAutomationRefCon1(2), 5);
    EXPECT_EQ(alg.GetAutomationRefCon2(2), 6);
    EXPECT_EQ(alg.ControlLedStateFromMap(0, 0, led), tl::eNoErr);
    // A successful call does write the output: 99 is replaced by -1.
    EXPECT_EQ(led, -1);
    EXPECT_EQ(alg.TranslateController(0, 500.0, text), tl::eNoErr);
    tl::ZCFixedString<127> direct;
    // The same value is translated by the control itself. Equal texts show that the algorithm's
    // operation picked control 0 and passed the value on.
    rig.Manager().GetAutomationControl(0)->TranslateController(500.0, direct);
    EXPECT_STREQ(text.c_str(), direct.c_str());
    info.m_Version = 9;
    info.m_Index = 1;
    EXPECT_EQ(alg.GetControlAutomationInfo(&info), tl::eNoErr);
    EXPECT_STREQ(info.m_Name, "B");
    // With no control in learn mode the answer is -1, which cannot be mistaken for an index.
    EXPECT_EQ(rig.Manager().WhichControlInMIDILearn(), -1);
    rig.Manager().GetAutomationControl(2)->SetMIDILearnMode(true);
    EXPECT_EQ(rig.Manager().WhichControlInMIDILearn(), 2);
}

TEST(AutomationManagerBuild, ValuesAndGesturesReachTheHost)
{
    ManagerRig rig(kABC);
    auto& m = rig.Manager();
    // The second reference is the one the host sees: 42 comes back as "a=42" in the log below.
    ASSERT_EQ(m.SetAutomationRefCons(1, 1, 42), tl::eNoErr);
    // Every control leads P0; only B has a host reference.
    EXPECT_EQ(m.SetControllerValue(1, 500.0), tl::eNoErr);
    EXPECT_DOUBLE_EQ(rig.alg->GetParamState(0), 500.0);
    // The chain of the move is sent, then freed (the rig checks none is left).
    std::vector<int32_t> ops = rig.host.Operations();
    // The size is checked first, because stepping two places back from the end of a shorter log
    // would be undefined.
    ASSERT_GE(ops.size(), 2u);
    EXPECT_EQ(std::vector<int32_t>(ops.end() - 2, ops.end()), (std::vector<int32_t>{0, 4}));
    rig.host.ClearLog();
    // Touch, NotifyParamValue and Release take a parameter id, not a list index. Three controls
    // lead P0, yet each call logs one operation, since A and C have no host reference.
    m.Touch(0);
    m.NotifyParamValue(0, 250.0);
    m.Release(0);
    m.Touch(1); // no control is led by P1
    ASSERT_EQ(rig.host.Operations(), (std::vector<int32_t>{17, 16, 18}));
    EXPECT_EQ(rig.host.Log()[1].detail, "a=42 value=250");

    tl::ZTBufferChain* none = nullptr;
    m.ExecuteAndDisposeBuffer(none);
    // An empty chain is accepted and sends nothing, so the count stays at the three gesture
    // operations.
    EXPECT_EQ(rig.host.Operations().size(), 3u);
}

TEST(AutomationManagerBuild, SubViewClonesJoinTheAutomationList)
{
    ManagerRig rig(kABC + "<Control_Template_List>" + Entry("Name=\"T\"", "P1") + "</Control_Template_List>");
    auto& m = rig.Manager();
    tl::ZCAutomationControl* source = m.GetTemplateControls()[0].get();
    tl::GUIXML::ZSControlsBatch batch;
    batch.entries.resize(2);
    // The second entry of the batch stands for an empty place, and asking for a control there must
    // give null.
    batch.entries[1].placeholder = true;
    tl::GUIXML::ZSSubView view;
    // The view merely points at the batch, which is therefore declared first and outlives it.
    view.batch = &batch;
    EXPECT_EQ(m.OnCreateControl(view, "", 0, 1, source, nullptr), nullptr);
    EXPECT_EQ(m.OnCreateControl(view, "", 0, 0, nullptr, nullptr), nullptr);
    // The manager owns the clone and the returned pointer is for looking at. Deleting it here
    // would free it twice.
    tl::ZCBaseControl* clone = m.OnCreateControl(view, "", 0, 0, source, nullptr);
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone, source);
    // Three listed controls and one clone. The two refused calls above added nothing, not even a
    // dummy.
    ASSERT_EQ(m.GetNumAutomationControllers(), 4);
    EXPECT_EQ(m.GetAutomationControl(3), clone);
    EXPECT_EQ(clone->GetLeadParamID(), 1u);
    EXPECT_EQ(m.MoveControl(view, 0, 0, clone), 0);
    // A null control is accepted, and the list must stay as it is.
    m.OnFixWindowPos(view, nullptr);
    EXPECT_EQ(m.GetNumAutomationControllers(), 4);
}

TEST(AutomationManagerBuild, SubViewsOfTheDescriptionCloneTemplatesInTheReadersOrder)
{
    const std::string gain = "<Parameter Name=\"Gain\" ParamArraySize=\"8\"><Scale><Minimum>0</Minimum>"
                             "<Maximum>10</Maximum><Resolution>0.01</Resolution><ScaleType>linear</ScaleType>"
                             "</Scale></Parameter>";
    const std::string templates =
        "<Control_Template_List><cCONTROLLER Name=\"K\"><Class Type=\"Slider\"/><ParameterList>"
        "<Param Name=\"Gain\" ParamArray=\"true\" LeadParam=\"true\"><RegisterType>MouseVertical</RegisterType>"
        "</Param></ParameterList></cCONTROLLER><cCONTROLLER Name=\"Lbl\"><Class Type=\"NoGUI\"/></cCONTROLLER>"
        "</Control_Template_List>";
    const std::string batches = "<Control_Template_Batch_List><Control_Template_Batch Name=\"Strip\">"
                                "<Control_Template_Data Name=\"K\"/><Control_Template_Data Type=\"PlaceHolder\"/>"
                                "<Control_Template_Data Name=\"Lbl\"/></Control_Template_Batch>"
                                "</Control_Template_Batch_List>";
    const std::string subViews = "<SubViewRect_List><SubViewRect Name=\"S\"><Rect left=\"0\" top=\"0\" "
                                 "width=\"100\" height=\"20\"/><Control_Template_Batch_Data Name=\"Strip\" "
                                 "Num=\"3\"/></SubViewRect></SubViewRect_List>";
    // The sub-view lists stand before the templates: the reader links after the walk.
    ManagerRig rig(subViews + batches + "<Control_List>" + Entry("Name=\"A\"") + "</Control_List>" + templates,
                   Params() + gain);
    // The batch is laid out three times, and one round is finished before the next begins. The
    // placeholder yields no control, so each round adds K and Lbl with the round's number, counted
    // from 1.
    EXPECT_EQ(rig.Names(), (std::vector<std::string>{"A", "K 1", "Lbl 1", "K 2", "Lbl 2", "K 3", "Lbl 3"}));
    const auto& templateList = rig.Manager().GetTemplateControls();
    ASSERT_EQ(templateList.size(), 2u);
    EXPECT_STREQ(templateList[0]->GetNamePtr(), "K");
    // Each clone is its own control, bound to the next element of the array.
    const uint32_t first = rig.Manager().GetAutomationControl(1)->GetLeadParamID();
    for (int32_t k = 0; k < 3; ++k) {
        // A stands at index 0 and each round adds two controls, so the clones of K are at 1, 3 and
        // 5.
        tl::ZCAutomationControl* clone = rig.Manager().GetAutomationControl(1 + 2 * k);
        EXPECT_NE(clone, templateList[0].get());
        EXPECT_EQ(clone->GetLeadParamID(), first + static_cast<uint32_t>(k));
    }
    // The loop compares the ids just with each other. This check rules out that the row started at
    // P0.
    EXPECT_NE(first, 0u);
}

// A registration of type "DisplayOnly" or "None" does not make its control the driving one. The
// look-up passes over the first two, although they name P0 as well and stand earlier in the list.
TEST(AutomationManagerBuild, TheControlOfALeadParameterDrivesIt)
{
    auto led = [](const char* name, const char* type) {
        return "<cCONTROLLER Name=\"" + std::string(name) + "\"><Class Type=\"Knob\"/>" +
               tolva_test::RegistrationsXML({{"P0", {type}}}) + "</cCONTROLLER>";
    };
    ManagerRig rig("<Control_List>" + led("Shown", "DisplayOnly") + led("Off", "None") +
                   led("Knob", "MouseVertical") + "</Control_List>");
    EXPECT_EQ(rig.Manager().GetAutomationControlByLeadParamID(0), rig.Manager().GetAutomationControl(2));
    // No control is registered to P1, so callers of this look-up must be ready for null.
    EXPECT_EQ(rig.Manager().GetAutomationControlByLeadParamID(1), nullptr);
}
