/*
 * Exercises a GUI object that builds controls, toolbar buttons and pictures from an XML tree,
 * looks them up, adds and deletes them, and is finished, activated and disposed. Two rigs feed it:
 * one makes controls singly through Add, the other parses a whole GUITree through Read, and both
 * wrap TestGUI, which opens the lists for filling and inspection. The usual order is read,
 * FinishCreate, ActivateWindow, DeactivateWindow, Dispose, and names of other controls in the XML
 * become pointers at the finishing step. The lists hold raw pointers, so a test that deletes an
 * object itself must first take it out of its list. The life-cycle tests read the reported state
 * back from a Redis server that their fixture starts.
 */
#include "gui/CStandardGUI_X.h"

#include "foundation/ZTErrName.h"
#include "gui/CDummyControl.h"
#include "gui/CNoGUI.h"
#include "gui/X_CStandardGUI_SubViews.h"
#include "gui/X_CToolbarButton.h"
#include "gui/ZCGUIControl.h"
#include "gui/ZCStaticText.h"
#include "remote/ZCTolvaRedisReporter.h"
#include "support/GUIControlRig.h"
#include "support/RedisServerFixture.h"
#include "support/XMLResourceBundle.h"
#include "views/ZCBaseImage.h"
#include "views/ZCBaseImageVector.h"
#include "xml/CXMLElement.h"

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
    // Takes the container as a reference to the caller's pointer variable, so that variable has to
    // outlive the GUI. The algorithm may be null when InitDefaultGUI is going to supply it.
    TestGUI(tl::ZTResContainerType*& container, tl::cALGORITHM* alg, uint32_t flags = 0) : CStandardGUI_X(container)
    {
        m_Alg = alg;
        m_GUIFlags = flags;
    }
    // Frees whatever is still listed, so a test may leave its controls and buttons behind. A list
    // that is already empty, as after Dispose, makes its loop a no-op. An object deleted elsewhere
    // but still listed would be freed twice.
    ~TestGUI() override
    {
        for (tl::ZCGUIControl* c : m_Controls)
            delete c;
        for (tl::ZCGUIControl* c : m_TemplateControls)
            delete c;
        for (tl::ZCBaseImageVector* v : m_PictVectors)
            delete v;
        for (tl::X_CToolbarButton* b : m_ToolbarButtons)
            delete b;
    }
    using CStandardGUI_X::BuildSelectableList;
    using CStandardGUI_X::m_Controls;
    using CStandardGUI_X::m_CurrentControl;
    using CStandardGUI_X::m_PictVectors;
    using CStandardGUI_X::m_SelectedControls;
    using CStandardGUI_X::m_TemplateControls;
    using CStandardGUI_X::m_ToolbarButtons;
};

// The base part supplies container and alg. Bases are built before members and destroyed after
// them, so both exist for the whole life of gui.
struct GUIRig : RegistrationRig {
    explicit GUIRig(uint32_t flags = 0) : gui(container, &alg, flags) {}
    // A control read from its element and handed to the GUI.
    tl::ZCGUIControl* Add(const std::string& name, const std::string& body = "", bool rebuild = false)
    {
        // The raw pointer ends up in the GUI's control list, and ~TestGUI frees it unless
        // DeleteControl took it out before.
        auto* control = new tl::ZCGUIControl(&gui);
        // Name and body are pasted in unescaped, so they must already be valid XML text. The body
        // lands after ControlRect, as further children of the controller.
        auto root = Parse("<cCONTROLLER Name=\"" + name +
                          "\"><Class Type=\"Knob\"/><ControlRect left=\"0\" top=\"0\" width=\"10\" "
                          "height=\"10\"/>" +
                          body + "</cCONTROLLER>");
        control->ReadFromXMLWithAlg(root.get(), &alg, true);
        // An EXPECT is needed here, because the ASSERT macros return without a value and do not
        // compile in a function that returns a pointer. With rebuild false the control joins the
        // list but not yet the selectable ones.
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
    // typeid of the dereferenced pointer gives the dynamic type, so a class derived from
    // CStandardGUI_X would fail here.
    EXPECT_EQ(typeid(*gui), typeid(tl::CStandardGUI_X));
    // Compares addresses of the pointer variable, not its value: the GUI refers to the caller's
    // variable and does not keep a copy.
    EXPECT_EQ(gui->ResourceContainer(), &rig.container);
    EXPECT_EQ(gui->GetNumGUIControllers(), 0u);
    EXPECT_EQ(gui->GetNumTemplateControls(), 0u);
    EXPECT_EQ(gui->GetNumToolbarButtons(), 0u);
    EXPECT_EQ(gui->GetAboutPictID(), -1);
    EXPECT_EQ(gui->GetIconPictID(), -1);
    EXPECT_EQ(gui->GetDataPtrThreshold(), 128u);
    EXPECT_EQ(gui->GetRedrawCounter(), 0);
    EXPECT_EQ(gui->GetGUIFlags(), 0u);
    // No algorithm is attached by the creator, although it is the algorithm itself that made this
    // GUI.
    EXPECT_EQ(gui->GetAlg(), nullptr);
    EXPECT_EQ(gui->GetPluginView(), nullptr);
    EXPECT_EQ(gui->GetGUICursor(0), nullptr);
    EXPECT_TRUE(gui->IsDrawable());
    EXPECT_FALSE(gui->IsGUIReady());
    EXPECT_EQ(gui->GetGUIResKey(), tl::ZCResKey("GUIXML", 1000));
    EXPECT_STREQ(gui->GetWSAddress(), "ws://127.0.0.1:6985");

    // An overlong address is cut and not refused: of 200 characters the first 127 stay.
    gui->SetWSAddress(std::string(200, 'w').c_str());
    EXPECT_EQ(std::string(gui->GetWSAddress()), std::string(127, 'w'));
    // Null counts as an empty address; it neither crashes nor restores the default.
    gui->SetWSAddress(nullptr);
    EXPECT_STREQ(gui->GetWSAddress(), "");

    // A full drawing covers the next two streams.
    gui->SetNeedToRedrawGUI();
    EXPECT_EQ(gui->GetRedrawCounter(), 2);
}

TEST(StandardGUI, LookUpsByNameAndIndex)
{
    // Two controls share the name "Gain", which settles what a lookup by name does with
    // duplicates: the first in list order wins, and the twin can be reached by index alone.
    GUIRig rig;
    tl::ZCGUIControl* first = rig.Add("Gain");
    tl::ZCGUIControl* second = rig.Add("Mix");
    tl::ZCGUIControl* twin = rig.Add("Gain");
    auto* templ = new tl::CDummyControl(&rig.gui);
    // Pushed in by hand, since Add fills the ordinary list. The two lists are searched separately,
    // so neither lookup may find the other's control.
    rig.gui.m_TemplateControls.push_back(templ);

    EXPECT_EQ(rig.gui.GetNumGUIControllers(), 3u);
    struct Case {
        const char* name;
        tl::ZCGUIControl* control;
        int index;
    };
    // Matching is exact and case-sensitive, so "gain" and the prefix "Gai" both miss. Empty and
    // null names miss as well, with a null pointer, index -1 and the end iterator.
    for (const Case& c : {Case{"Gain", first, 0}, Case{"Mix", second, 1}, Case{"gain", nullptr, -1},
                          Case{"Gai", nullptr, -1}, Case{"", nullptr, -1}, Case{nullptr, nullptr, -1}}) {
        // Building a std::string from a null pointer is undefined behaviour, so the null case gets
        // a printable label of its own.
        const std::string label = c.name != nullptr ? c.name : "(null)";
        EXPECT_EQ(rig.gui.GetControlPtrByName(c.name), c.control) << label;
        EXPECT_EQ(rig.gui.GetControlIndexByName(c.name), c.index) << label;
        EXPECT_EQ(rig.gui.GetControlIterByName(c.name) == rig.gui.m_Controls.end(), c.control == nullptr) << label;
    }
    for (int i : {0, 1, 2})
        EXPECT_EQ(rig.gui.GetControlPtrByIndex(i), rig.gui.m_Controls[i]);
    EXPECT_EQ(rig.gui.GetControlPtrByIndex(2), twin);
    // Both ends just outside the valid range 0..2 give null, so callers can probe an index without
    // checking it first.
    EXPECT_EQ(rig.gui.GetControlPtrByIndex(-1), nullptr);
    EXPECT_EQ(rig.gui.GetControlPtrByIndex(3), nullptr);

    // The name is set after the control was listed and is found nonetheless, so the lookup reads
    // the control's current name and not one noted at insertion.
    templ->SetName(tl::ZCFixedString<63>("Proto"));
    EXPECT_EQ(rig.gui.GetTemplateControlPtrByName("Proto"), templ);
    EXPECT_EQ(rig.gui.GetTemplateControlPtrByName("proto"), nullptr);
    EXPECT_EQ(rig.gui.GetTemplateControlPtrByName("Gain"), nullptr);
    // The list is emptied before the delete, because ~TestGUI frees everything it still finds
    // there.
    rig.gui.m_TemplateControls.clear();
    delete templ;

    // A null control is refused with its own error code, and the count stays at three.
    EXPECT_EQ(rig.gui.AddNewControl(nullptr, true), tl::eMemNullPointer);
    EXPECT_EQ(rig.gui.GetNumGUIControllers(), 3u);
}

TEST(StandardGUI, AddingWithRebuildListsEveryControlAsSelectable)
{
    GUIRig rig;
    tl::ZCGUIControl* a = rig.Add("A");
    // Being in the control list is not enough for IsThisYours: it says no until the selectable
    // list has been rebuilt.
    EXPECT_FALSE(rig.gui.IsThisYours(a));
    // The rebuild runs over the whole control list, so this one call also makes the earlier
    // control selectable.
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
        // A new rig for each pass, so the second run does not start from lists that the first has
        // already cleaned.
        GUIRig rig(tl::eGUIFlagNoAlwaysDraw);
        tl::ZCGUIControl* doomed = rig.Add("Doomed", "<MaxSelection>3</MaxSelection>");
        // Refers to the doomed control in three ways, as dependent, draw dependent and father, so
        // that deletion has three links to cut. The rebuild flag makes both controls selectable.
        tl::ZCGUIControl* keeper =
            rig.Add("Keeper",
                    "<DependentsList><Dependent>Doomed</Dependent><DrawDependent>Doomed</DrawDependent>"
                    "</DependentsList><FatherControl>Doomed</FatherControl>",
                    true);
        auto* templ = new tl::CDummyControl(&rig.gui);
        // A template can hold a pointer to an ordinary control too, so deletion has to clean the
        // template list besides the control list.
        templ->AddDependentPtr(doomed);
        rig.gui.m_TemplateControls.push_back(templ);
        // Turns the names from the XML into pointers. The assertions after it prove that the links
        // exist, as the later checks for empty vectors would otherwise pass without any clean-up.
        keeper->FinishCreate();
        ASSERT_EQ(keeper->GetControlDrawDependentsVector().size(), 1u);
        ASSERT_EQ(keeper->GetFatherControl(), doomed);
        ASSERT_TRUE(rig.gui.IsThisYours(doomed));
        // Puts the doomed control in a non-home selection, in the selected list and in the current
        // slot, so that each of these places has something to forget.
        doomed->SetSelection(3, false);
        rig.gui.m_SelectedControls.push_back(doomed);
        rig.gui.m_CurrentControl = doomed;

        EXPECT_EQ(rig.gui.DeleteControl(doomed, rebuild), tl::eNoErr) << rebuild;
        EXPECT_EQ(rig.gui.GetNumGUIControllers(), 1u);
        // The object is gone by now and its pointer serves merely as a value to search for, so
        // these calls must not dereference it.
        EXPECT_FALSE(rig.gui.IsThisYours(doomed)) << rebuild;
        EXPECT_TRUE(rig.gui.IsThisYours(keeper)) << rebuild;
        EXPECT_TRUE(rig.gui.GetCurrentlySlectedControls().empty()) << rebuild;
        EXPECT_EQ(rig.gui.GetCurrentControl(), nullptr) << rebuild;
        EXPECT_TRUE(keeper->GetControlDependentsVector().empty()) << rebuild;
        EXPECT_TRUE(keeper->GetControlDrawDependentsVector().empty()) << rebuild;
        EXPECT_EQ(keeper->GetFatherControl(), nullptr) << rebuild;
        EXPECT_TRUE(templ->GetControlDependentsVector().empty()) << rebuild;

        // Walks the lists after the deletion: going home visits the selectable controls, and the
        // redraw request below follows the keeper's draw dependents. A pointer left behind would
        // be used here.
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
    // The three controls carry two, zero and one registrations, so visits per control and visits
    // per registration give different results.
    tl::ZCGUIControl* a = rig.Add("A", "<ParameterList>" + ParamXML("Cont", {"VerticalDrag"}) +
                                           ParamXML("Three", {"VerticalDrag"}) + "</ParameterList>");
    tl::ZCGUIControl* b = rig.Add("B");
    tl::ZCGUIControl* c = rig.Add("C", "<ParameterList>" + ParamXML("Cyclic", {"VerticalDrag"}) + "</ParameterList>");
    ASSERT_EQ(a->GetParamDataVec().size(), 2u);
    ASSERT_EQ(c->GetParamDataVec().size(), 1u);
    // The ids are read back from the registrations and not written as constants, so the predicates
    // below do not depend on how ids are assigned.
    const uint32_t cont = a->GetParamDataVec()[0].GetParamID();
    const uint32_t three = a->GetParamDataVec()[1].GetParamID();
    const uint32_t cyclic = c->GetParamDataVec()[0].GetParamID();
    // The lead-parameter check below tells the controls apart by id and would prove nothing if
    // both ids were equal.
    ASSERT_NE(cont, cyclic);
    std::vector<tl::ZCGUIControl*> seen;
    // Both recorders append to vectors captured by reference, which is why each is cleared between
    // steps; otherwise earlier visits would show up in the next comparison.
    auto record = [&](tl::ZCGUIControl* control) { seen.push_back(control); };

    rig.gui.DoOnAllControls(record);
    EXPECT_EQ(seen, (std::vector<tl::ZCGUIControl*>{a, b, c}));
    seen.clear();
    rig.gui.DoOnSomeControls(record, [&](tl::ZCGUIControl* control) { return control != b; });
    EXPECT_EQ(seen, (std::vector<tl::ZCGUIControl*>{a, c}));
    seen.clear();
    // The id belongs to the third control's single registration, so that control alone is visited.
    rig.gui.DoOnSomeControlsByLeadParam(record, [&](uint32_t id) { return id == cyclic; });
    EXPECT_EQ(seen, (std::vector<tl::ZCGUIControl*>{c}));
    seen.clear();
    std::vector<std::pair<tl::ZCGUIControl*, uint32_t>> regs;
    auto count = [&](tl::ZCGUIControl* control, tl::ZCParamRegistrationData* r) {
        regs.emplace_back(control, r->GetParamID());
    };
    using Regs = std::vector<std::pair<tl::ZCGUIControl*, uint32_t>>;
    // The predicate sees the control's name and lets A and B through. B has no registrations, so
    // the action runs just for the two of A, in their stored order.
    rig.gui.DoOnControlRegistrationsByControlName(count, [](const char* name) { return name[0] != 'C'; });
    EXPECT_EQ(regs, (Regs{{a, cont}, {a, three}}));
    regs.clear();
    // The filter works on single registrations, not whole controls: A keeps its first one and
    // loses its second.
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
    // A valid action with an empty predicate visits nothing, so a missing predicate does not mean
    // that all are accepted. Calling an empty std::function would throw std::bad_function_call.
    EXPECT_NO_THROW(rig.gui.DoOnSomeControls(record, noPredicate));
    EXPECT_NO_THROW(rig.gui.DoOnSomeControlsByLeadParam(noAction, {}));
    EXPECT_NO_THROW(rig.gui.DoOnSomeControlsByLeadParam(record, {}));
    EXPECT_NO_THROW(rig.gui.DoOnControlRegistrationsByControlName(noRegAction, {}));
    EXPECT_NO_THROW(rig.gui.DoOnControlRegistrationsByParam(noRegAction, {}));
    EXPECT_NO_THROW(rig.gui.DoOnSomeControlRegistrations(count, {}));
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(regs.empty());
}

namespace {

// A plug-in that makes its own slider and keeps every other type to the library.
struct SliderPlugin : RegistrationAlgorithm {
    using RegistrationAlgorithm::RegistrationAlgorithm;
    // Logs each requested type before answering, so a test can check both the order and the number
    // of requests. Null hands the type back to the library.
    tl::ZCBaseControl* CreateSpecificControls(tl::CStandardGUI_X* gui, const char* type) override
    {
        asked.push_back(type);
        return std::string(type) == "Slider" ? new SliderDouble(gui) : nullptr;
    }
    // A distinct type that adds nothing, so typeid can prove that the plug-in's object was used
    // and not one made by the library.
    struct SliderDouble : tl::ZCGUIControl {
        using tl::ZCGUIControl::ZCGUIControl;
    };
    std::vector<std::string> asked;
};

// Reads a complete description into a GUI without any resource bundle; the container stays null
// throughout.
struct DescriptionRig {
    DescriptionRig() : alg(info, container), gui(container, &alg) {}
    void Read(const std::string& text)
    {
        root = Parse(text);
        // A fatal assertion in a helper leaves just the helper, so after a parse failure the
        // calling test goes on with an unread GUI.
        ASSERT_NE(root, nullptr);
        gui.ReadFromXML(root.get(), nullptr);
    }
    std::vector<std::string> Names()
    {
        std::vector<std::string> out;
        for (tl::ZCGUIControl* c : gui.m_Controls)
            out.push_back(c->GetNamePtr());
        return out;
    }
    // Members are built in declaration order and destroyed in reverse. The info and container must
    // come before alg, and alg before gui, because each is passed to the constructor of the next.
    tl::TolvaComponentInfo info;
    tl::ZTResContainerType* container = nullptr;
    SliderPlugin alg;
    TestGUI gui;
    // Kept after reading so that a test can inspect what the reader wrote back into the tree.
    std::unique_ptr<tl::XML::CXMLElement> root;
};

// Attributes and class element are inserted as given. An empty class string yields a controller
// without a Class element, which the reader is expected to skip.
std::string Controller(const std::string& attrs, const std::string& cls)
{
    return "<cCONTROLLER " + attrs + ">" + cls + "<ControlRect left=\"0\" top=\"0\" width=\"4\" height=\"4\"/>" +
           "</cCONTROLLER>";
}

} // namespace

TEST(GUIDescription, OnlyVersionFourIsRead)
{
    // Holds both a control and a flag, so a rejected version shows that the whole tree is ignored
    // and not one list alone.
    const std::string body = "<Control_List>" + Controller("Name=\"A\"", "<Class Type=\"NoGUI\"/>") +
                             "</Control_List><Flag_List><NoImages/></Flag_List>";
    for (const char* version : {"version=\"4\"", "version=\"4.0\"", "", "version=\"3\"", "version=\" 4\""}) {
        DescriptionRig rig;
        rig.Read(std::string("<GUITree ") + version + ">" + body + "</GUITree>");
        // The version is compared as text: "4.0" and " 4" are refused although they denote the
        // same number, and so is a tree with no version at all.
        const bool read = std::string(version) == "version=\"4\"";
        EXPECT_EQ(rig.gui.GetNumGUIControllers(), read ? 1u : 0u) << version;
        EXPECT_EQ(rig.gui.GetGUIFlags(), read ? uint32_t(tl::eGUIFlagNoImages) : 0u) << version;
    }
}

TEST(GUIDescription, DocumentOfEveryTopLevelList)
{
    DescriptionRig rig;
    // Each kind of list mixes entries that must be accepted with unknown or incomplete ones, which
    // must be dropped without stopping the read.
    rig.Read("<GUITree version=\"4\">"
             "<ViewRect_List><Rect left=\"0\" top=\"0\" width=\"100\" height=\"50\"/>"
             "<Rect left=\"0\" top=\"0\" width=\"640\" height=\"480\"/><Other/></ViewRect_List>"
             "<Pict_List><Image Type=\"About\" ResID=\"300\"/><Image Type=\"Icon\" ResID=\"301\"/>"
             "<Image Type=\"Base\" ResID=\"302\"/><Image Type=\"Strange\" ResID=\"399\"/><Junk/>"
             "<AdditionalImageList><Image Type=\"Base\" ResID=\"303\"/><Image Type=\"About\" ResID=\"398\"/>"
             "</AdditionalImageList></Pict_List>"
             "<Control_List>" +
             Controller("Name=\"Plain\" Num=\"3\"", "<Class Type=\"NoGUI\"/>") +
             Controller("Name=\"BandReplaceByIndexGain\" Num=\"3\" InitIndex=\"1\"", "<Class Type=\"NoGUI\"/>") +
             Controller("Name=\"Tap\" Num=\"2\" InitIndex=\"-1\"", "<Class Type=\"NoGUI\"/>") +
             Controller("Name=\"Fader\"", "<Class Type=\"Slider\"/>") +
             Controller("Name=\"Auto\"", "<Class AutomationType=\"Param\"/>") + Controller("Name=\"NoClass\"", "") +
             Controller("Name=\"Neither\"", "<Class/>") + Controller("Name=\"Unknown\"", "<Class Type=\"Wobbler\"/>") +
             Controller("Name=\"Lower\"", "<Class Type=\"nogui\"/>") +
             "<NotAController/></Control_List>"
             "<Control_Template_List>" +
             Controller("Name=\"Proto\"", "<Class Type=\"NoGUI\"/>") +
             "</Control_Template_List>"
             "<ToolBarControl_List><ToolButton Name=\"U\" type=\"Undo\"/><ToolButton Name=\"NoType\"/>"
             "<ToolButton Name=\"X\" type=\"Wobble\"/><ToolButton Name=\"S\" type=\"Switch\"/></ToolBarControl_List>"
             "<TabOrder_List><Flags><IgnoreControlOrder/><NonIdenticalTabOrderSizes Value=\"on\"/></Flags>"
             "</TabOrder_List>"
             "<ControlOrder_List><ControlOrder><Flags><IgnoreControlOrder Value=\"OFF\"/><Unknown/></Flags>"
             "</ControlOrder></ControlOrder_List>"
             "<Flag_List><NoSelectRect/><DropBaseImage/><Bogus/>"
             "<GraphicStreamDataPtrThreshold>4096</GraphicStreamDataPtrThreshold></Flag_List>"
             "<Mystery><Control_List/></Mystery>"
             "</GUITree>");

    // Num takes effect together with InitIndex, so "Plain" with Num 3 is built once. From
    // InitIndex 1 the marker ReplaceByIndex becomes 1, 2, 3; without a marker the index is
    // appended, so from -1 "Tap" gives Tap-1 and Tap0. The four controllers with a missing, empty
    // or unknown class are left out.
    EXPECT_EQ(rig.Names(), (std::vector<std::string>{"Plain", "Band1Gain", "Band2Gain", "Band3Gain", "Tap-1", "Tap0",
                                                     "Fader", "Auto"}));
    ASSERT_EQ(rig.gui.GetNumGUIControllers(), 8u);
    EXPECT_EQ(typeid(*rig.gui.GetControlPtrByName("Plain")), typeid(tl::CNoGUI));
    EXPECT_EQ(typeid(*rig.gui.GetControlPtrByName("Fader")), typeid(SliderPlugin::SliderDouble));
    // A class with an AutomationType but no Type still gets a control, the dummy kind.
    EXPECT_EQ(typeid(*rig.gui.GetControlPtrByName("Auto")), typeid(tl::CDummyControl));
    // The plug-in is asked first for every type, the library answers the rest.
    EXPECT_EQ(rig.alg.asked, (std::vector<std::string>{"NoGUI", "NoGUI", "NoGUI", "NoGUI", "NoGUI", "NoGUI", "Slider",
                                                       "Wobbler", "nogui", "NoGUI"}));
    // The last built name is written back into the element.
    std::string written;
    // Index 2 is Control_List, the third child of the tree, and its element 1 is the Band
    // controller. Reordering the document above breaks these indexes.
    ASSERT_TRUE((*rig.root)[2]->GetSubElements()[1]->GetAttrib("Name", written));
    EXPECT_EQ(written, "Band3Gain");

    ASSERT_EQ(rig.gui.GetNumTemplateControls(), 1u);
    EXPECT_EQ(rig.gui.GetTemplateControlPtrByName("Proto"), rig.gui.m_TemplateControls[0]);
    EXPECT_EQ(rig.gui.GetControlPtrByName("Proto"), nullptr);

    // Four buttons are described; the one without a type and the one with an unknown type are
    // dropped, and the rest keep their order.
    ASSERT_EQ(rig.gui.GetNumToolbarButtons(), 2u);
    EXPECT_EQ(typeid(*rig.gui.GetToolbarButton(0)), typeid(tl::X_CUndoButton));
    EXPECT_EQ(typeid(*rig.gui.GetToolbarButton(1)), typeid(tl::X_CSwitchButton));

    // The last Rect wins over the earlier 100 by 50 one. The constructor takes the height, 480,
    // before the width, 640.
    EXPECT_EQ(rig.gui.GetDrawableRect(), tl::ZURect<short>(0, 0, 480, 640));
    EXPECT_EQ(rig.gui.GetAboutPictID(), 300);
    EXPECT_EQ(rig.gui.GetIconPictID(), 301);
    // Base images directly in the list form vector 0, and the additional list forms vector 1. The
    // About entry inside the additional list does not replace picture 300.
    ASSERT_EQ(rig.gui.m_PictVectors.size(), 2u);
    ASSERT_EQ(rig.gui.m_PictVectors[0]->GetImagesVectorSize(), 1u);
    EXPECT_EQ(rig.gui.m_PictVectors[0]->GetImagePtr(0)->GetResID(), 302);
    ASSERT_EQ(rig.gui.m_PictVectors[1]->GetImagesVectorSize(), 1u);
    EXPECT_EQ(rig.gui.m_PictVectors[1]->GetImagePtr(0)->GetResID(), 303);

    // "OFF" in the control order clears what the tab order set.
    EXPECT_EQ(rig.gui.GetControlOrderTabOrderFlags(), 2u);
    EXPECT_EQ(rig.gui.GetGUIFlags(), uint32_t(tl::eGUIFlagNoSelectRect | tl::eGUIFlagDropBaseImage));
    EXPECT_EQ(rig.gui.GetDataPtrThreshold(), 4096u);
}

TEST(GUIDescription, RepeatsAreCappedAndPictListsReplaceTheirVectors)
{
    DescriptionRig rig;
    rig.Read("<GUITree version=\"4\"><Control_List>" +
             Controller("Name=\"M\" Num=\"70000\" InitIndex=\"0\"", "<Class AutomationType=\"P\"/>") +
             "</Control_List><Pict_List><Image Type=\"Base\" ResID=\"1\"/></Pict_List>"
             "<Pict_List><Image Type=\"Base\" ResID=\"2\"/><Image Type=\"Base\" ResID=\"3\"/></Pict_List>"
             "</GUITree>");
    // Num 70000 is cut to 65535, so the indexes run from 0 to 65534 and the last name is M65534.
    EXPECT_EQ(rig.gui.GetNumGUIControllers(), 65535u);
    EXPECT_STREQ(rig.gui.GetControlPtrByIndex(65534)->GetNamePtr(), "M65534");
    // The second list replaces the vector of the first: one vector with two images, not two
    // vectors and not three images.
    ASSERT_EQ(rig.gui.m_PictVectors.size(), 1u);
    EXPECT_EQ(rig.gui.m_PictVectors[0]->GetImagesVectorSize(), 2u);
}

namespace {

class GUILifeCycle : public testing::Test {
protected:
    void SetUp() override
    {
        // The server must run before the reporter is created. A fatal failure in SetUp makes the
        // framework skip the test body, so the tests can rely on both being there.
        ASSERT_TRUE(server.Start());
        owned = std::make_unique<tl::Redis::ZCTolvaRedisReporter>("GUI Test", "test");
    }
    // Reads one field of the hash named after the reporter's instance. The command-line output
    // ends in a newline, hence the "\n" in the expected values; a field that was not written
    // yields the newline alone.
    std::string HGet(const std::string& field) { return server.Cli({"hget", owned->instance_name(), field}); }
    // Declared before the reporter and therefore destroyed after it, so the reporter is gone
    // before its server is.
    tolva_test::RedisServer server;
    std::unique_ptr<tl::Redis::ZCTolvaRedisReporter> owned;
    tl::Redis::ZCTolvaRedisReporter& reporter() { return *owned; }
};

// A names B as its dependent before B has been read, so the link cannot be resolved until both
// exist. The %s is a plain marker that LifeDoc replaces, not a printf format.
const char* kLifeDoc = "<GUITree version=\"4\"><Control_List>"
                       "<cCONTROLLER Name=\"A\"><Class Type=\"NoGUI\"/><DependentsList><Dependent>B</Dependent>"
                       "</DependentsList></cCONTROLLER>"
                       "<cCONTROLLER Name=\"B\"><Class Type=\"NoGUI\"/></cCONTROLLER></Control_List>"
                       "<ToolBarControl_List><ToolButton Name=\"U\" type=\"Undo\"/></ToolBarControl_List>"
                       "<Pict_List><Image Type=\"Base\" ResID=\"5\"/></Pict_List>%s</GUITree>";

std::string LifeDoc(const std::string& flags)
{
    std::string doc = kLifeDoc;
    // Replaces exactly the two characters of the marker. If the marker were missing, find would
    // return npos and replace would throw.
    doc.replace(doc.find("%s"), 2, flags);
    return doc;
}

} // namespace

TEST_F(GUILifeCycle, FinishActivateDeactivateDisposeReportToRedis)
{
    ASSERT_TRUE(reporter().IsValid());
    DescriptionRig rig;
    // The reporter is attached to the algorithm, not to the GUI, and this has to happen before
    // FinishCreate for the "initialized" state to be recorded.
    rig.alg.SetRedisReporter(&reporter());
    rig.Read(LifeDoc(""));
    ASSERT_EQ(rig.gui.GetNumGUIControllers(), 2u);
    tl::ZCGUIControl* a = rig.gui.GetControlPtrByName("A");

    EXPECT_EQ(rig.gui.FinishCreate(), tl::eNoErr);
    EXPECT_TRUE(rig.gui.IsFinishCreateDone());
    EXPECT_EQ(rig.gui.GetRedrawCounter(), 2);
    // The controls were finished: their dependents are resolved.
    ASSERT_EQ(a->GetControlDependentsVector().size(), 1u);
    EXPECT_EQ(a->GetControlDependentsVector()[0], rig.gui.GetControlPtrByName("B"));
    EXPECT_TRUE(rig.gui.IsThisYours(a));
    EXPECT_TRUE(rig.alg.Broadcaster().HasListener(&rig.gui));
    EXPECT_EQ(HGet("gui state"), "initialized\n");

    // An invented address that may be stored, compared and printed but not dereferenced. It is
    // reported in decimal, so 0x123456 appears as 1193046.
    auto* view = reinterpret_cast<tl::ZSPluginView*>(uintptr_t(0x123456));
    rig.gui.SetNeedToRedrawGUI();
    rig.gui.ActivateWindow(view);
    EXPECT_EQ(rig.gui.GetPluginView(), view);
    EXPECT_EQ(HGet("active window"), std::to_string(0x123456) + "\n");

    // Moves the control away from home first; otherwise selection 0 after the deactivation would
    // prove nothing.
    a->SetSelection(3, false);
    rig.gui.DeactivateWindow();
    EXPECT_EQ(rig.gui.GetPluginView(), nullptr);
    EXPECT_EQ(a->GetSelection(), 0) << "sent home";
    EXPECT_EQ(HGet("active window"), "deactivated\n");

    EXPECT_EQ(rig.gui.Dispose(), tl::eNoErr);
    EXPECT_EQ(rig.gui.GetNumGUIControllers(), 0u);
    EXPECT_EQ(rig.gui.GetNumToolbarButtons(), 0u);
    EXPECT_TRUE(rig.gui.m_PictVectors.empty());
    EXPECT_FALSE(rig.gui.IsGUIReady());
    EXPECT_FALSE(rig.gui.IsThisYours(a));
    // A notice of the algorithm after the GUI is gone reaches nobody.
    EXPECT_FALSE(rig.alg.Broadcaster().HasListener(&rig.gui));
    EXPECT_EQ(HGet("gui state"), "disposed\n");
    rig.alg.SetRedisReporter(nullptr);
}

TEST_F(GUILifeCycle, NoImagesFinishesNoControlAndWithoutAReporterNothingIsReported)
{
    DescriptionRig rig;
    rig.Read(LifeDoc("<Flag_List><NoImages/></Flag_List>"));
    EXPECT_EQ(rig.gui.FinishCreate(), tl::eNoErr);
    // With NoImages the controls are not finished, so the name B in A's dependents stays
    // unresolved. The GUI still counts as finished, and its controls are selectable.
    EXPECT_TRUE(rig.gui.GetControlPtrByName("A")->GetControlDependentsVector().empty());
    EXPECT_EQ(rig.gui.GetGUICursor(0), nullptr);
    EXPECT_TRUE(rig.gui.IsFinishCreateDone());
    EXPECT_TRUE(rig.gui.IsThisYours(rig.gui.GetControlPtrByName("A")));
    EXPECT_EQ(HGet("gui state"), "\n") << "no reporter attached";
    EXPECT_EQ(rig.gui.Dispose(), tl::eNoErr);
    EXPECT_EQ(HGet("gui state"), "\n");
}

namespace {

struct HookPlugin : SliderPlugin {
    using SliderPlugin::SliderPlugin;
    // Called with the GUI being set up. The count is taken at that moment, so it shows whether the
    // controls were already there when the hook ran.
    int32_t InitDefaultGUISelf(tl::CStandardGUI_X* gui) override
    {
        hookGUI = gui;
        hookSawControls = gui->GetNumGUIControllers();
        return 0;
    }
    tl::CStandardGUI_X* hookGUI = nullptr;
    uint32_t hookSawControls = 0;
};

} // namespace

// The description comes from the bundle's "GUIXML" 1000, filtered for this
// system; the plug-in's hook runs after the controls exist.
TEST(GUIDescription, InitDefaultGUIReadsTheFilteredResource)
{
    XMLResourceBundle bundle(
        {{"GUIXML",
          {{"1000", "<GUITree version=\"4\"><Control_List>" + Controller("Name=\"Both\"", "<Class Type=\"NoGUI\"/>") +
                        Controller("Name=\"Here\" OS=\"Linux\"", "<Class Type=\"NoGUI\"/>") +
                        Controller("Name=\"Elsewhere\" OS=\"Win\"", "<Class Type=\"NoGUI\"/>") +
                        "</Control_List></GUITree>"}}}});
    ASSERT_NE(bundle.container, nullptr);
    tl::TolvaComponentInfo info;
    info.shortName = "Hooked";
    HookPlugin alg(info, bundle.container);
    // The algorithm starts as null because InitDefaultGUI is what attaches it, as the GetAlg check
    // below confirms.
    TestGUI gui(bundle.container, nullptr);
    const int result = gui.InitDefaultGUI(&alg);
    // Does not fix the result itself, just the rule that ties it to readiness: ready exactly when
    // no error was returned.
    EXPECT_EQ(gui.IsGUIReady(), result == tl::eNoErr);
    EXPECT_EQ(gui.GetAlg(), &alg);
    EXPECT_STREQ(gui.GetCD().shortName.c_str(), "Hooked");
    std::vector<std::string> names;
    for (tl::ZCGUIControl* c : gui.m_Controls)
        names.push_back(c->GetNamePtr());
    // A controller without an OS attribute is kept on any system, and the "Win" one is filtered
    // out. The expected list assumes that the test runs on Linux.
    EXPECT_EQ(names, (std::vector<std::string>{"Both", "Here"}));
    EXPECT_EQ(alg.hookGUI, &gui);
    EXPECT_EQ(alg.hookSawControls, 2u);

    EXPECT_EQ(gui.Dispose(), tl::eNoErr);
    // Dispose also has to give back the resources that were loaded during set-up, so the count
    // returns to zero.
    EXPECT_EQ(gui.number_of_loaded_resources(), 0u);
}

TEST(GUIDescription, InitDefaultGUIWithoutAResourceBuildsAnEmptyGUI)
{
    // The bundle is valid but has no "GUIXML" entry, so the description is missing while the
    // container is not null.
    XMLResourceBundle bundle({{"Other", {{"1", "<x/>"}}}});
    HookPlugin alg(tl::TolvaComponentInfo(), bundle.container);
    TestGUI gui(bundle.container, nullptr);
    gui.InitDefaultGUIWithoutImages(&alg);
    EXPECT_EQ(gui.GetNumGUIControllers(), 0u);
    // The plug-in's hook runs even though there was nothing to read, and the empty GUI can still
    // be finished and disposed.
    EXPECT_EQ(alg.hookGUI, &gui);
    EXPECT_EQ(gui.FinishCreate(), tl::eNoErr);
    EXPECT_EQ(gui.GetGUICursor(0), nullptr) << "no cursors without images";
    EXPECT_EQ(gui.Dispose(), tl::eNoErr);
}

// Repeats are capped per element; their sum and product are capped too: one
// GUI holds at most 65535 controls in all, refuses the rest with -3515 and
// keeps what fits, whole repeats of sub-views only.
TEST(GUIDescription, ControlsOfOneGUIAreCappedInAll)
{
    {
        DescriptionRig rig;
        rig.Read("<GUITree version=\"4\"><Control_List>" +
                 Controller("Name=\"A\" Num=\"40000\" InitIndex=\"0\"", "<Class AutomationType=\"P\"/>") +
                 Controller("Name=\"B\" Num=\"40000\" InitIndex=\"0\"", "<Class AutomationType=\"P\"/>") +
                 "</Control_List><Control_Template_List>" + Controller("Name=\"T\"", "<Class Type=\"NoGUI\"/>") +
                 "</Control_Template_List><ControlOrder_List><ControlOrder>"
                 "<Control Name=\"A\" Num=\"65535\" InitIndex=\"0\"/><Control Name=\"B\" Num=\"65535\" "
                 "InitIndex=\"0\"/><Dummy/></ControlOrder></ControlOrder_List></GUITree>");
        EXPECT_EQ(rig.gui.GetNumGUIControllers(), 65535u);
        // A takes 40000 of the 65535 places, so 25535 are left for B, with indexes 0 to 25534. The
        // template that follows finds no place, and the names in the control order stop at the
        // same limit.
        EXPECT_STREQ(rig.gui.GetControlPtrByIndex(65534)->GetNamePtr(), "B25534");
        EXPECT_EQ(rig.gui.GetNumTemplateControls(), 0u);
        EXPECT_EQ(rig.gui.GetControlOrderNames().size(), 65535u);
        // A full GUI takes no control at run time either.
        auto* more = new tl::ZCGUIControl(&rig.gui);
        EXPECT_EQ(rig.gui.AddNewControl(more, false), tl::eControlOutOfRange);
        // A refused control was not taken into the list, so it still belongs to the caller and has
        // to be deleted here.
        delete more;
    }
    // 10 sub-views of 1000 repeats of a batch of 10 entries ask for 100 000.
    std::string batch = "<Control_Template_Batch_List><Control_Template_Batch Name=\"B\" width=\"4\" height=\"4\">";
    for (int i = 0; i < 10; ++i)
        batch += "<Control_Template_Data Name=\"T\"/>";
    batch += "</Control_Template_Batch></Control_Template_Batch_List>";
    std::string views = "<SubViewRect_List>";
    for (int i = 0; i < 10; ++i)
        views += "<SubViewRect Name=\"S" + std::to_string(i) +
                 "\"><Rect left=\"0\" top=\"0\" width=\"400\" height=\"10\"/>"
                 "<Control_Template_Batch_Data Name=\"B\" Num=\"1000\"/></SubViewRect>";
    views += "</SubViewRect_List>";
    XMLResourceBundle bundle(
        {{"GUIXML",
          {{"1000", "<GUITree version=\"4\"><Control_List>" + Controller("Name=\"Own\"", "<Class Type=\"NoGUI\"/>") +
                        "</Control_List><Control_Template_List>" + Controller("Name=\"T\"", "<Class Type=\"NoGUI\"/>") +
                        "</Control_Template_List>" + batch + views + "</GUITree>"}}}});
    ASSERT_NE(bundle.container, nullptr);
    HookPlugin alg(tl::TolvaComponentInfo(), bundle.container);
    tl::X_CStandardGUI_SubViews gui(bundle.container);
    // The error is returned although the GUI is usable, so a caller has to look at IsGUIReady as
    // well and not treat this code as a failed set-up.
    EXPECT_EQ(gui.InitDefaultGUI(&alg), tl::eControlOutOfRange);
    EXPECT_TRUE(gui.IsGUIReady()) << "the GUI that fits is kept";
    // The own control and the template, then 6553 whole repeats of 10.
    EXPECT_EQ(gui.GetNumGUIControllers(), 1u + 65530u);
    // The arguments are repeat, entry in the batch and sub-view. Views 0 to 5 use 6000 repeats, so
    // view 6 gets the remaining 553, numbered 0 to 552, and view 7 gets none.
    EXPECT_NE(gui.GetSubViewControlPtr(999, 9, {5}), nullptr);
    EXPECT_NE(gui.GetSubViewControlPtr(552, 9, {6}), nullptr);
    EXPECT_EQ(gui.GetSubViewControlPtr(553, 0, {6}), nullptr);
    EXPECT_EQ(gui.GetSubViewControlPtr(0, 0, {7}), nullptr);
    EXPECT_EQ(gui.FinishCreate(), tl::eNoErr);
    EXPECT_EQ(gui.AddSubViewControls({6}), tl::eNoErr);
    EXPECT_EQ(gui.Dispose(), tl::eNoErr);
}

namespace {

// A toolbar kind that counts its finishing steps.
template <class Button> struct CountedFinish : Button {
    using Button::Button;
    // Counts first and then runs the real step of the wrapped kind, so the button is finished as
    // usual while being observed.
    void FinishCreateSelf() override
    {
        ++finished;
        Button::FinishCreateSelf();
    }
    int finished = 0;
};

} // namespace

// Finishing the GUI finishes every toolbar button: the preset loader shows
// its last text, and the kinds that finish as plain controls run that step.
TEST(GUIDescription, FinishCreateFinishesEveryToolbarButton)
{
    DescriptionRig rig;
    rig.Read("<GUITree version=\"4\"><ToolBarControl_List><ToolButton Name=\"P\" type=\"PresetLoader\">"
             "<ControlRect left=\"0\" top=\"0\" width=\"80\" height=\"16\"/><TextString>First</TextString>"
             "<TextString>Last</TextString></ToolButton></ToolBarControl_List></GUITree>");
    ASSERT_EQ(rig.gui.GetNumToolbarButtons(), 1u);
    auto* load = new CountedFinish<tl::X_CLoadButton>(&rig.gui);
    auto* reset = new CountedFinish<tl::CToolReset_X>(&rig.gui);
    auto* prev = new CountedFinish<tl::X_CPrevPresetButton>(&rig.gui);
    auto* next = new CountedFinish<tl::X_CNextPresetButton>(&rig.gui);
    auto* copy = new CountedFinish<tl::X_CCopyButton>(&rig.gui);
    // Appended behind the button read from the XML, which therefore keeps index 0. The list takes
    // over the raw pointers, and ~TestGUI deletes them.
    rig.gui.m_ToolbarButtons.insert(rig.gui.m_ToolbarButtons.end(), {load, reset, prev, next, copy});
    EXPECT_EQ(rig.gui.FinishCreate(), tl::eNoErr);
    const tl::ZCStaticText* text = rig.gui.GetToolbarButton(0)->GetTextWin();
    ASSERT_NE(text, nullptr);
    // Of the two TextString elements the later one is shown.
    EXPECT_STREQ(text->GetText().c_str(), "Last");
    // Exactly one is required, so both a button that is skipped and one that is finished twice
    // fail here.
    for (int finished : {load->finished, reset->finished, prev->finished, next->finished, copy->finished})
        EXPECT_EQ(finished, 1);
}

TEST(GUIDescription, SwitchPagesWithOnePictureVector)
{
    DescriptionRig rig;
    rig.Read("<GUITree version=\"4\"><Pict_List><Image Type=\"Base\" ResID=\"1\"/></Pict_List><Control_List>" +
             Controller("Name=\"P0\"", "<Class Type=\"NoGUI\"/>") +
             Controller("Name=\"P1\" Page=\"1\"", "<Class Type=\"NoGUI\"/>") +
             Controller("Name=\"P2\" Page=\"2\"", "<Class Type=\"NoGUI\"/>") + "</Control_List></GUITree>");
    ASSERT_EQ(rig.gui.GetNumGUIControllers(), 3u);
    // Looks the control up by name at each call, so it reports the state after the latest page
    // switch.
    auto hidden = [&](const char* name) { return rig.gui.GetControlPtrByName(name)->IsHidden(); };
    // A control without a Page attribute stays visible on page 1, the control of that page is
    // shown, and the one of page 2 is hidden.
    rig.gui.SwitchPages(1);
    EXPECT_EQ(rig.gui.GetCurrentBasePictIndex(), 0u);
    EXPECT_FALSE(hidden("P0"));
    EXPECT_FALSE(hidden("P1"));
    EXPECT_TRUE(hidden("P2"));
    EXPECT_EQ(rig.gui.GetRedrawCounter(), 2);
    // A page without its own picture vector shows picture vector 0.
    rig.gui.SwitchPages(2);
    EXPECT_EQ(rig.gui.GetCurrentBasePictIndex(), 0u);
    EXPECT_TRUE(hidden("P1"));
    EXPECT_FALSE(hidden("P2"));
    // Index 5 is beyond the single vector, and the current index remains 0 instead of pointing
    // outside the list.
    rig.gui.SetCurrentBasePictVec(5);
    EXPECT_EQ(rig.gui.GetCurrentBasePictIndex(), 0u);
    rig.gui.ClearBasePicts();
    EXPECT_TRUE(rig.gui.m_PictVectors.empty());
}

TEST(GUIDescription, InsideWhichControlPrefersTheFirstAutomatableOne)
{
    DescriptionRig rig;
    // Adds a MaxSelection to the rectangle, which makes the control eligible for the hit test. The
    // first control below goes without it on purpose.
    auto at = [](const char* rect) { return std::string("<ControlRect ") + rect + "/><MaxSelection>3</MaxSelection>"; };
    rig.Read("<GUITree version=\"4\"><Control_List>"
             "<cCONTROLLER Name=\"Unselectable\"><Class Type=\"NoGUI\"/><ControlRect left=\"0\" top=\"0\" width=\"50\" "
             "height=\"50\"/></cCONTROLLER>"
             "<cCONTROLLER Name=\"Plain\"><Class Type=\"NoGUI\"/>" +
             at("left=\"0\" top=\"0\" width=\"50\" height=\"50\"") +
             "</cCONTROLLER>"
             "<cCONTROLLER Name=\"Auto\"><Class Type=\"NoGUI\"/>" +
             at("left=\"10\" top=\"10\" width=\"20\" height=\"20\"") +
             "<Flags><Automatable/></Flags></cCONTROLLER>"
             "</Control_List></GUITree>");
    ASSERT_EQ(rig.gui.GetNumGUIControllers(), 3u);
    // The point lies in all three rectangles. Index 0 is passed over for lack of a selection
    // range, and the automatable control at index 2 beats the plain one at 1 although it comes
    // later in the list.
    EXPECT_EQ(rig.gui.InsideWhichControl(tl::ZCPoint2D<short>(15, 15)), 2);
    // The point is outside the automatable control, which spans 10 to 30, so the plain selectable
    // one is the fallback. The first control covers it too but is again passed over.
    EXPECT_EQ(rig.gui.InsideWhichControl(tl::ZCPoint2D<short>(40, 40)), 1);
    EXPECT_EQ(rig.gui.InsideWhichControl(tl::ZCPoint2D<short>(200, 200)), -1);
}
