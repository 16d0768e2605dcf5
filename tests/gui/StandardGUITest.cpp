#include "gui/CStandardGUI_X.h"

#include "foundation/ZTErrName.h"
#include "gui/CDummyControl.h"
#include "gui/ZCGUIControl.h"
#include "support/GUIControlRig.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
using namespace tolva_test;

namespace {

// The GUI with its algorithm and flags set as the description reader would,
// and its non-owning lists in reach.
struct TestGUI : tl::CStandardGUI_X {
    TestGUI(tl::ZTResContainerType*& container, tl::cALGORITHM* alg, uint32_t flags = 0) : CStandardGUI_X(container)
    {
        m_Alg = alg;
        m_GUIFlags = flags;
    }
    ~TestGUI() override
    {
        for (tl::ZCGUIControl* c : m_Controls)
            delete c;
    }
    using CStandardGUI_X::BuildSelectableList;
    using CStandardGUI_X::m_Controls;
    using CStandardGUI_X::m_CurrentControl;
    using CStandardGUI_X::m_SelectedControls;
    using CStandardGUI_X::m_TemplateControls;
};

struct GUIRig : RegistrationRig {
    explicit GUIRig(uint32_t flags = 0) : gui(container, &alg, flags) {}
    // A control read from its element and handed to the GUI.
    tl::ZCGUIControl* Add(const std::string& name, const std::string& body = "", bool rebuild = false)
    {
        auto* control = new tl::ZCGUIControl(&gui);
        auto root = Parse("<cCONTROLLER Name=\"" + name +
                          "\"><Class Type=\"Knob\"/><ControlRect left=\"0\" top=\"0\" width=\"10\" "
                          "height=\"10\"/>" +
                          body + "</cCONTROLLER>");
        control->ReadFromXMLWithAlg(root.get(), &alg, true);
        EXPECT_EQ(gui.AddNewControl(control, rebuild), tl::eNoErr);
        return control;
    }
    TestGUI gui;
};

} // namespace

TEST(StandardGUI, ConstructionDefaultsAndTheLibrarysCreator)
{
    RegistrationRig rig;
    std::unique_ptr<tl::CStandardGUI_X> gui(rig.alg.CreateGUI(rig.container));
    ASSERT_NE(gui, nullptr);
    EXPECT_EQ(typeid(*gui), typeid(tl::CStandardGUI_X));
    EXPECT_EQ(gui->ResourceContainer(), &rig.container);
    EXPECT_EQ(gui->GetNumGUIControllers(), 0u);
    EXPECT_EQ(gui->GetNumTemplateControls(), 0u);
    EXPECT_EQ(gui->GetNumToolbarButtons(), 0u);
    EXPECT_EQ(gui->GetAboutPictID(), -1);
    EXPECT_EQ(gui->GetIconPictID(), -1);
    EXPECT_EQ(gui->GetDataPtrThreshold(), 128u);
    EXPECT_EQ(gui->GetRedrawCounter(), 0);
    EXPECT_EQ(gui->GetGUIFlags(), 0u);
    EXPECT_EQ(gui->GetAlg(), nullptr);
    EXPECT_EQ(gui->GetPluginView(), nullptr);
    EXPECT_EQ(gui->GetGUICursor(0), nullptr);
    EXPECT_TRUE(gui->IsDrawable());
    EXPECT_FALSE(gui->IsGUIReady());
    EXPECT_EQ(gui->GetGUIResKey(), tl::ZCResKey("GUIXML", 1000));
    EXPECT_STREQ(gui->GetWSAddress(), "ws://127.0.0.1:6985");

    gui->SetWSAddress(std::string(200, 'w').c_str());
    EXPECT_EQ(std::string(gui->GetWSAddress()), std::string(127, 'w'));
    gui->SetWSAddress(nullptr);
    EXPECT_STREQ(gui->GetWSAddress(), "");

    // A full drawing covers the next two streams.
    gui->SetNeedToRedrawGUI();
    EXPECT_EQ(gui->GetRedrawCounter(), 2);
}

TEST(StandardGUI, LookUpsByNameAndIndex)
{
    GUIRig rig;
    tl::ZCGUIControl* first = rig.Add("Gain");
    tl::ZCGUIControl* second = rig.Add("Mix");
    tl::ZCGUIControl* twin = rig.Add("Gain");
    auto* templ = new tl::CDummyControl(&rig.gui);
    rig.gui.m_TemplateControls.push_back(templ);

    EXPECT_EQ(rig.gui.GetNumGUIControllers(), 3u);
    struct Case {
        const char* name;
        tl::ZCGUIControl* control;
        int index;
    };
    for (const Case& c : {Case{"Gain", first, 0}, Case{"Mix", second, 1}, Case{"gain", nullptr, -1},
                          Case{"Gai", nullptr, -1}, Case{"", nullptr, -1}, Case{nullptr, nullptr, -1}}) {
        const std::string label = c.name != nullptr ? c.name : "(null)";
        EXPECT_EQ(rig.gui.GetControlPtrByName(c.name), c.control) << label;
        EXPECT_EQ(rig.gui.GetControlIndexByName(c.name), c.index) << label;
        EXPECT_EQ(rig.gui.GetControlIterByName(c.name) == rig.gui.m_Controls.end(), c.control == nullptr) << label;
    }
    for (int i : {0, 1, 2})
        EXPECT_EQ(rig.gui.GetControlPtrByIndex(i), rig.gui.m_Controls[i]);
    EXPECT_EQ(rig.gui.GetControlPtrByIndex(2), twin);
    EXPECT_EQ(rig.gui.GetControlPtrByIndex(-1), nullptr);
    EXPECT_EQ(rig.gui.GetControlPtrByIndex(3), nullptr);

    templ->SetName(tl::ZCFixedString<63>("Proto"));
    EXPECT_EQ(rig.gui.GetTemplateControlPtrByName("Proto"), templ);
    EXPECT_EQ(rig.gui.GetTemplateControlPtrByName("proto"), nullptr);
    EXPECT_EQ(rig.gui.GetTemplateControlPtrByName("Gain"), nullptr);
    rig.gui.m_TemplateControls.clear();
    delete templ;

    EXPECT_EQ(rig.gui.AddNewControl(nullptr, true), tl::eMemNullPointer);
    EXPECT_EQ(rig.gui.GetNumGUIControllers(), 3u);
}

TEST(StandardGUI, AddingWithRebuildListsEveryControlAsSelectable)
{
    GUIRig rig;
    tl::ZCGUIControl* a = rig.Add("A");
    EXPECT_FALSE(rig.gui.IsThisYours(a));
    tl::ZCGUIControl* b = rig.Add("B", "<MaxSelection>3</MaxSelection>", true);
    EXPECT_TRUE(rig.gui.IsThisYours(a));
    EXPECT_TRUE(rig.gui.IsThisYours(b));
    // The GUI is home at "Active" over the range 0..3; its controls are idle.
    EXPECT_EQ(rig.gui.GetSelection(), 3);
    EXPECT_EQ(b->GetSelection(), 0);
    EXPECT_TRUE(rig.gui.GetCurrentlySlectedControls().empty());
}

// Deleting without a rebuild leaves no list or neighbour holding the freed
// control: going home, redrawing its dependents and further deletes touch
// only live controls (checked under ASan).
TEST(StandardGUI, DeletedControlIsForgottenEverywhereWithOrWithoutRebuild)
{
    for (bool rebuild : {false, true}) {
        GUIRig rig(tl::eGUIFlagNoAlwaysDraw);
        tl::ZCGUIControl* doomed = rig.Add("Doomed", "<MaxSelection>3</MaxSelection>");
        tl::ZCGUIControl* keeper =
            rig.Add("Keeper",
                    "<DependentsList><Dependent>Doomed</Dependent><DrawDependent>Doomed</DrawDependent>"
                    "</DependentsList><FatherControl>Doomed</FatherControl>",
                    true);
        auto* templ = new tl::CDummyControl(&rig.gui);
        templ->AddDependentPtr(doomed);
        rig.gui.m_TemplateControls.push_back(templ);
        keeper->FinishCreate();
        ASSERT_EQ(keeper->GetControlDrawDependentsVector().size(), 1u);
        ASSERT_EQ(keeper->GetFatherControl(), doomed);
        ASSERT_TRUE(rig.gui.IsThisYours(doomed));
        doomed->SetSelection(3, false);
        rig.gui.m_SelectedControls.push_back(doomed);
        rig.gui.m_CurrentControl = doomed;

        EXPECT_EQ(rig.gui.DeleteControl(doomed, rebuild), tl::eNoErr) << rebuild;
        EXPECT_EQ(rig.gui.GetNumGUIControllers(), 1u);
        EXPECT_FALSE(rig.gui.IsThisYours(doomed)) << rebuild;
        EXPECT_TRUE(rig.gui.IsThisYours(keeper)) << rebuild;
        EXPECT_TRUE(rig.gui.GetCurrentlySlectedControls().empty()) << rebuild;
        EXPECT_EQ(rig.gui.GetCurrentControl(), nullptr) << rebuild;
        EXPECT_TRUE(keeper->GetControlDependentsVector().empty()) << rebuild;
        EXPECT_TRUE(keeper->GetControlDrawDependentsVector().empty()) << rebuild;
        EXPECT_EQ(keeper->GetFatherControl(), nullptr) << rebuild;
        EXPECT_TRUE(templ->GetControlDependentsVector().empty()) << rebuild;

        rig.gui.GoHome(true);
        keeper->SetNeedToRedrawControl();
        EXPECT_TRUE(keeper->NeedToRedrawControl());
        // Once gone it is no longer in the list.
        EXPECT_EQ(rig.gui.DeleteControl(doomed, rebuild), -1);
        EXPECT_EQ(rig.gui.DeleteControl(nullptr, rebuild), -1);
        rig.gui.m_TemplateControls.clear();
        delete templ;
    }
}

TEST(StandardGUI, IterationVisitsInListOrderAndEmptyFunctionsDoNothing)
{
    GUIRig rig;
    tl::ZCGUIControl* a = rig.Add("A", "<ParameterList>" + ParamXML("Cont", {"VerticalDrag"}) +
                                           ParamXML("Three", {"VerticalDrag"}) + "</ParameterList>");
    tl::ZCGUIControl* b = rig.Add("B");
    tl::ZCGUIControl* c = rig.Add("C", "<ParameterList>" + ParamXML("Cyclic", {"VerticalDrag"}) + "</ParameterList>");
    ASSERT_EQ(a->GetParamDataVec().size(), 2u);
    ASSERT_EQ(c->GetParamDataVec().size(), 1u);
    const uint32_t cont = a->GetParamDataVec()[0].GetParamID();
    const uint32_t three = a->GetParamDataVec()[1].GetParamID();
    const uint32_t cyclic = c->GetParamDataVec()[0].GetParamID();
    ASSERT_NE(cont, cyclic);
    std::vector<tl::ZCGUIControl*> seen;
    auto record = [&](tl::ZCGUIControl* control) { seen.push_back(control); };

    rig.gui.DoOnAllControls(record);
    EXPECT_EQ(seen, (std::vector<tl::ZCGUIControl*>{a, b, c}));
    seen.clear();
    rig.gui.DoOnSomeControls(record, [&](tl::ZCGUIControl* control) { return control != b; });
    EXPECT_EQ(seen, (std::vector<tl::ZCGUIControl*>{a, c}));
    seen.clear();
    rig.gui.DoOnSomeControlsByLeadParam(record, [&](uint32_t id) { return id == cyclic; });
    EXPECT_EQ(seen, (std::vector<tl::ZCGUIControl*>{c}));
    seen.clear();
    std::vector<std::pair<tl::ZCGUIControl*, uint32_t>> regs;
    auto count = [&](tl::ZCGUIControl* control, tl::ZCParamRegistrationData* r) {
        regs.emplace_back(control, r->GetParamID());
    };
    using Regs = std::vector<std::pair<tl::ZCGUIControl*, uint32_t>>;
    rig.gui.DoOnControlRegistrationsByControlName(count, [](const char* name) { return name[0] != 'C'; });
    EXPECT_EQ(regs, (Regs{{a, cont}, {a, three}}));
    regs.clear();
    rig.gui.DoOnControlRegistrationsByParam(count, [&](uint32_t id) { return id != three; });
    EXPECT_EQ(regs, (Regs{{a, cont}, {c, cyclic}}));
    regs.clear();
    rig.gui.DoOnSomeControlRegistrations(count, [&](uint32_t id) { return id == three; });
    EXPECT_EQ(regs, (Regs{{a, three}}));
    regs.clear();

    // Empty function objects: nothing is called and nothing is thrown.
    const std::function<void(tl::ZCGUIControl*)> noAction;
    const std::function<bool(tl::ZCGUIControl*)> noPredicate;
    const std::function<void(tl::ZCGUIControl*, tl::ZCParamRegistrationData*)> noRegAction;
    EXPECT_NO_THROW(rig.gui.DoOnAllControls(noAction));
    EXPECT_NO_THROW(rig.gui.DoOnSomeControls(noAction, noPredicate));
    EXPECT_NO_THROW(rig.gui.DoOnSomeControls(record, noPredicate));
    EXPECT_NO_THROW(rig.gui.DoOnSomeControlsByLeadParam(noAction, {}));
    EXPECT_NO_THROW(rig.gui.DoOnSomeControlsByLeadParam(record, {}));
    EXPECT_NO_THROW(rig.gui.DoOnControlRegistrationsByControlName(noRegAction, {}));
    EXPECT_NO_THROW(rig.gui.DoOnControlRegistrationsByParam(noRegAction, {}));
    EXPECT_NO_THROW(rig.gui.DoOnSomeControlRegistrations(count, {}));
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(regs.empty());
}
