/*
 * Checks that the control factory and the toolbar factory turn an exact type name into an object
 * of the expected class, and into null for the near misses and unknown names tried. The control
 * creators sit in a table reached through free functions, so the tests share it; CreatorScope
 * registers one and restores the former when it goes out of scope. Control() takes ownership of
 * each product, and every test builds its FactoryRig first, so that the GUI outlives the controls
 * made for it.
 */
#include "gui/GUIFactories.h"

#include "foundation/ZTErrName.h"
#include "gui/CDummyControl.h"
#include "gui/CNoGUI.h"
#include "gui/X_CToolbarButton.h"
#include "support/GUIControlRig.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>
#include <typeinfo>

namespace tl = TOLVA_NAMESPACE;
using namespace tolva_test;

namespace {

// The base's members are built before gui and destroyed after it, so gui can hold on to container
// and alg.
struct FactoryRig : RegistrationRig {
    FactoryRig() : gui(container, &alg) {}
    GUIDouble gui;
};

// Stand-ins for control classes of a higher layer.
struct KnobDouble : tl::CDummyControl {
    using tl::CDummyControl::CDummyControl;
};
// A type of its own, so that typeid can tell which creator ran: "RotationKnob" is a prefix of
// "RotationKnobMeter".
struct KnobMeterDouble : tl::CDummyControl {
    using tl::CDummyControl::CDummyControl;
};

// Registers a creator for the test's life and puts the old one back.
struct CreatorScope {
    // The old creator is read in the initializer list, before the body replaces it. The name has
    // to be in the table, or the setter's eValueNotFound fails the test.
    CreatorScope(const char* n, tl::ZTControlCreator c) : name(n), old(tl::GetDefaultControlCreator(n))
    {
        EXPECT_EQ(tl::SetDefaultControlCreator(n, c), tl::eNoErr);
    }
    ~CreatorScope() { tl::SetDefaultControlCreator(name, old); }
    // Kept as a pointer, so the text has to outlive the scope; string literals do.
    const char* name;
    tl::ZTControlCreator old;
};

std::unique_ptr<tl::ZCGUIControl> Control(const char* type, tl::CStandardGUI_X* gui)
{
    return std::unique_ptr<tl::ZCGUIControl>(tl::CreateDefaultControls(tl::ZCFixedString<63>(type), gui));
}

} // namespace

TEST(ControlFactory, ExactNamesOfTheTableAndTheLibrarysNoGUI)
{
    FactoryRig rig;
    ASSERT_EQ(tl::NumDefaultControlTypes(), 29u);
    EXPECT_STREQ(tl::DefaultControlTypeName(0), "TextKnob");
    EXPECT_STREQ(tl::DefaultControlTypeName(28), "TextEntry");
    EXPECT_EQ(tl::DefaultControlTypeName(29), nullptr);

    auto nogui = Control("NoGUI", &rig.gui);
    ASSERT_NE(nogui, nullptr);
    EXPECT_EQ(typeid(*nogui), typeid(tl::CNoGUI));

    CreatorScope knob("RotationKnob", [](tl::CStandardGUI_X* g) -> tl::ZCGUIControl* { return new KnobDouble(g); });
    CreatorScope meter("RotationKnobMeter",
                       [](tl::CStandardGUI_X* g) -> tl::ZCGUIControl* { return new KnobMeterDouble(g); });
    auto k = Control("RotationKnob", &rig.gui);
    auto m = Control("RotationKnobMeter", &rig.gui);
    ASSERT_NE(k, nullptr);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(typeid(*k), typeid(KnobDouble));
    EXPECT_EQ(typeid(*m), typeid(KnobMeterDouble));

    // Case, prefixes, padding and unknown names give nothing.
    for (const char* name : {"textknob", "nogui", "NOGUI", "NoGUI ", "NoGU", "RotationKnobMeterX", "", "Unknown"})
        EXPECT_EQ(Control(name, &rig.gui), nullptr) << name;
    // A table name nobody registered gives nothing either.
    CreatorScope none("Slider", nullptr);
    EXPECT_EQ(Control("Slider", &rig.gui), nullptr);

    EXPECT_EQ(tl::SetDefaultControlCreator("Knob", nullptr), tl::eValueNotFound);
    EXPECT_EQ(tl::SetDefaultControlCreator(nullptr, nullptr), tl::eValueNotFound);
    EXPECT_EQ(tl::GetDefaultControlCreator("Knob"), nullptr);
}

TEST(ControlFactory, ACreatorThatRunsOutOfMemoryGivesNull)
{
    FactoryRig rig;
    // The return type is spelled out because a body that just throws would be deduced as void and
    // not convert to a creator.
    CreatorScope failing("Slider", [](tl::CStandardGUI_X*) -> tl::ZCGUIControl* { throw std::bad_alloc(); });
    EXPECT_EQ(Control("Slider", &rig.gui), nullptr);
}

TEST(ToolbarFactory, EveryTypeGivesItsClassBoundToTheGUI)
{
    FactoryRig rig;
    struct Case {
        const char* name;
        // typeid refers to objects that live as long as the program, so a reference is enough;
        // type_info can't be copied.
        const std::type_info& type;
    };
    const Case cases[] = {
        {"Switch", typeid(tl::X_CSwitchButton)},
        {"Copy", typeid(tl::X_CCopyButton)},
        {"Save", typeid(tl::X_CSaveButton)},
        {"Load", typeid(tl::X_CLoadButton)},
        {"About", typeid(tl::X_CAboutButton)},
        {"Undo", typeid(tl::X_CUndoButton)},
        {"Redo", typeid(tl::X_CRedoButton)},
        {"Help", typeid(tl::X_CHelpButton)},
        {"PluginSpecific", typeid(tl::X_CPluginSpecificButton)},
        {"Reset", typeid(tl::CToolReset_X)},
        {"PrevPreset", typeid(tl::X_CPrevPresetButton)},
        {"NextPreset", typeid(tl::X_CNextPresetButton)},
        {"SideChain", typeid(tl::X_CSideChainButton)},
        {"PresetLoader", typeid(tl::X_CPresetLoader)},
        {"HtmlView", typeid(tl::X_CHtmlViewButton)},
    };
    for (const Case& c : cases) {
        std::unique_ptr<tl::X_CToolbarButton> button(
            tl::CreateDefaultToolbarButtons(tl::ZCFixedString<63>(c.name), &rig.gui));
        ASSERT_NE(button, nullptr) << c.name;
        EXPECT_EQ(typeid(*button), c.type) << c.name;
        EXPECT_EQ(button->GetGUI(), &rig.gui) << c.name;
    }
    // A control type's name, "TextKnob", gives no button: it is no name of the toolbar factory.
    for (const char* name : {"switch", "UNDO", "Redo ", "", "Preset", "TextKnob"})
        EXPECT_EQ(tl::CreateDefaultToolbarButtons(tl::ZCFixedString<63>(name), &rig.gui), nullptr) << name;
}
