// Toggles of a real GUI and the controls built on them: stepping and
// momentary holding, the pushed picture, touch, the written description,
// the text entry's filter and typed values, the auto-trim button.
#include "MenuControlsFixture.h"

#include "algorithm/ZCMeterManager.h"
#include "controls/CTextEntry_X.h"
#include "controls/CToggle_X.h"
#include "controls/ZCAutoTrimButton.h"
#include "gui/ZCStaticText.h"
#include "params/ZCParamExtensionMeter.h"
#include "views/Dialogs.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tl = TOLVA_NAMESPACE;
namespace PVM = tl::PluginViewManager;
using namespace tolva_test;

namespace {

using Updates = std::vector<std::pair<uint32_t, double>>;

int DrawnPNG(tl::CDrawable& control)
{
    const auto pngs = ControlsRig::Only(ControlsRig::Drawn(control), "ePNG");
    return pngs.empty() ? -1 : pngs[0]["resid"].get<int>();
}

const std::string kButtonImages = "<Image Type=\"Released\" ResID=\"200\"/><Image Type=\"Pushed\" ResID=\"201\"/>";

} // namespace

// "Momentary": press, drag out, drag back and release send 1, 0, 1, 0 and
// the pushed picture follows the pointer; without it each press steps the
// parameter and wraps, and neither picture is drawn by the toggle.
TEST_F(MenuControls, ToggleStepsOrHoldsWhilePressed)
{
    auto& rig =
        Make(ControlXML("M", "Toggle", "10 10 40 20", kButtonImages,
                        "<Flags><Momentary/></Flags>" + RegistrationsXML({{"Hold", {"MouseDown"}}})) +
                 ControlXML("T", "Toggle", "60 10 40 20", kButtonImages, RegistrationsXML({{"Step", {"MouseDown"}}})),
             StatesParameter("Hold", {"Off", "On"}) + StatesParameter("Step", {"A", "B", "C"}),
             {{200, 40, 20, {0, 200, 0, 255}}, {201, 40, 20, {200, 0, 0, 255}}});
    auto* momentary = rig.As<tl::CToggle_X>("M");
    ASSERT_NE(momentary, nullptr);
    const uint32_t hold = rig.ParamID("Hold");
    EXPECT_EQ(DrawnPNG(*momentary), 200);

    auto e = Click(20, 20);
    rig.Down(*momentary, e);
    EXPECT_EQ(rig.TakeUpdates(), (Updates{{hold, 1}}));
    EXPECT_TRUE(momentary->IsPushed());
    EXPECT_EQ(DrawnPNG(*momentary), 201);
    const struct {
        short x;
        double sent;
        int picture;
    } moves[] = {{5, 0, 200}, {49, 1, 201}, {50, 0, 200}, {30, 1, 201}};
    for (const auto& m : moves) {
        SCOPED_TRACE(m.x);
        e.SetMouseLocation({m.x, 20});
        rig.Drag(*momentary, e, 0, 0);
        EXPECT_EQ(rig.TakeUpdates(), (Updates{{hold, m.sent}}));
        EXPECT_EQ(DrawnPNG(*momentary), m.picture);
    }
    rig.Up(*momentary, e);
    EXPECT_EQ(rig.TakeUpdates(), (Updates{{hold, 0}}));
    EXPECT_FALSE(momentary->IsPushed());

    // A drag with only the right or the middle button sends nothing.
    for (auto button : {PVM::eMouseButtonRight, PVM::eMouseButtonMiddle}) {
        auto other = ControlsRig::MouseEvent(20, 20, {}, PVM::eClickSingle, button);
        rig.Drag(*momentary, other, 0, 0);
        EXPECT_TRUE(rig.TakeUpdates().empty());
    }

    auto* toggle = rig.Control("T");
    const uint32_t step = rig.ParamID("Step");
    for (double expected : {1, 2, 0, 1}) {
        auto c = Click(70, 20);
        rig.Down(*toggle, c);
        rig.Up(*toggle, c);
        EXPECT_EQ(rig.TakeUpdates(), (Updates{{step, expected}}));
        EXPECT_EQ(DrawnPNG(*toggle), -1);
    }
}

// A right click belongs to the menu when a registration opens one there:
// the mouse-down registrations stay; a registration that asks for a reset
// is reset, not stepped; a touch-down runs the mouse-down and marks the
// following system mouse-down as handled.
TEST_F(MenuControls, ToggleLeavesTheRightButtonToTheMenuAndResetsOnRequest)
{
    auto& rig = Make(ControlXML("T", "Toggle", "10 10 40 20", "<PopulateMenuFromParameter/>",
                                RegistrationsXML({{"Mode", {"PopUpRightButton"}},
                                                  {"Step", {"MouseDown"}},
                                                  {"Other", {"MouseDown:Alt", "Reset:Alt"}}})),
                     StatesParameter("Mode", {"A", "B"}) + StatesParameter("Step", {"x", "y", "z"}) +
                         StatesParameter("Other", {"x", "y", "z"}));
    auto* toggle = rig.As<tl::CToggle_X>("T");
    const uint32_t step = rig.ParamID("Step");
    const uint32_t mode = rig.ParamID("Mode");

    Choose(1);
    auto right = Click(20, 20, {}, true);
    rig.Down(*toggle, right);
    EXPECT_EQ(Tracker().TrackCount(), 1u);
    EXPECT_TRUE(rig.TakeUpdates().empty()) << "no mouse-down step on a right click";
    rig.Up(*toggle, right);
    EXPECT_EQ(rig.TakeUpdates(), (Updates{{mode, 1}}));

    rig.SetState("Other", 1);
    auto alt = Click(20, 20, {tl::eModifierAlt});
    rig.Down(*toggle, alt);
    EXPECT_EQ(rig.TakeUpdates(), (Updates{{rig.ParamID("Other"), 0}})) << "the reset state, not the next one";
    rig.Up(*toggle, alt);

    auto touch = Click(20, 20);
    bool handled = false;
    tl::ZURect<double> limits;
    EXPECT_FALSE(toggle->GetSkipNextMouseDown());
    rig.Deliver(toggle->TouchDown(touch, &limits, handled));
    EXPECT_EQ(rig.TakeUpdates(), (Updates{{step, 1}}));
    EXPECT_TRUE(toggle->GetSkipNextMouseDown());
    rig.Down(*toggle, touch);
    EXPECT_TRUE(rig.TakeUpdates().empty()) << "the system's copy of the touch is skipped";
    rig.Up(*toggle, touch);
    Tracker().Reset();
}

// The written description holds the two pictures that can be loaded, in
// the order Released, Pushed; xmllint and python's xml.etree read it.
TEST_F(MenuControls, ToggleWritesItsPicturesForOutsideReaders)
{
    auto& rig = Make(ControlXML("T", "Toggle", "10 10 40 20",
                                "<Image Type=\"Pushed\" ResID=\"201\"/><Image Type=\"Released\" ResID=\"200\"/>"
                                "<Image Type=\"Other\" ResID=\"5\"/>",
                                RegistrationsXML({{"Step", {"MouseDown"}}})) +
                         ControlXML("Half", "Toggle", "60 10 40 20", "<Image Type=\"Pushed\" ResID=\"201\"/>", ""),
                     StatesParameter("Step", {"A", "B"}), {{200, 4, 4}, {201, 4, 4}});
    const std::string dir = MakeTempDir("toggle");
    for (const char* name : {"T", "Half"}) {
        tl::XML::CXMLElement element("cCONTROLLER", "");
        rig.Control(name)->WriteToXMLWithAlg(&element, rig.alg.get());
        WriteFile(dir + "/" + name + ".xml", XMLText(element));
        EXPECT_EQ(RunProgram({"xmllint", "--noout", dir + "/" + name + ".xml"}).status, 0);
    }
    const auto read = RunPython(R"(
import sys, xml.etree.ElementTree as ET
for name in ('T', 'Half'):
    c = ET.parse('%s/%s.xml' % (sys.argv[1], name)).getroot().find('Class')
    print(name, c.get('Type'), ' '.join('%s:%s' % (i.get('Type'), i.get('ResID')) for i in c.findall('Image')))
)",
                                {dir});
    ASSERT_EQ(read.status, 0) << read.out;
    EXPECT_EQ(read.out, "T Toggle Released:200 Pushed:201\nHalf Toggle Pushed:201\n");
}

// The text entry's default set goes to the real text box: letters, digits,
// blank and the listed punctuation pass, quotation marks and apostrophes do
// not; an empty set from the description lets everything through.
TEST_F(MenuControls, TextEntryFiltersTypedCharacters)
{
    auto& rig = Make(ControlXML("E", "TextEntry", "10 10 40 20", "", RegistrationsXML({{"Gain", {"MouseDown"}}})) +
                         ControlXML("All", "TextEntry", "60 10 40 20", "",
                                    "<AcceptableCharactersForTextEntry></AcceptableCharactersForTextEntry>"),
                     ParameterXML("Gain"));
    const char* set = rig.Control("E")->GetAcceptableCharactersForTextEntry();
    EXPECT_STREQ(set, tl::CTextEntry_X::kDefaultAcceptableCharacters);
    EXPECT_EQ(std::strlen(set), 93u);
    EXPECT_EQ(std::strchr(set, '"'), nullptr);
    EXPECT_EQ(std::strchr(set, '\''), nullptr);

    const struct {
        const char* control;
        const char* typed;
        const char* kept;
    } cases[] = {
        {"E", "a\"B'9 \\x{}", "aB9 \\x{}"},
        {"E", "#$%^&*()_+-=~`;:?,.|<>[]/!@", "#$%^&*()_+-=~`;:?,.|<>[]/!@"},
        {"All", "a\"b'c", "a\"b'c"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        tl::Platform::PushInputStep(tl::Platform::InputStep::Text(c.typed));
        tl::Platform::PushInputStep(tl::Platform::InputStep::Key(13));
        tl::ZCFixedString<511> text;
        PVM::TolvaTextDismissalKey key = PVM::eTextDismissalNone;
        EXPECT_EQ(PVM::ActivateTextBox(view, {10, 10}, {80, 20}, text, key, false,
                                       rig.Control(c.control)->GetAcceptableCharactersForTextEntry(), 0),
                  0);
        EXPECT_EQ(key, PVM::eTextDismissalReturn);
        EXPECT_STREQ(text.c_str(), c.kept);
    }
}

// Entered text: the value text itself (exact case) sends nothing and leaves
// the result; other text, also in another case, is set and translated; no
// registration ignores it.
TEST_F(MenuControls, TextEntrySendsOnlyNewText)
{
    auto& rig = Make(ControlXML("E", "TextEntry", "10 10 40 20", "", RegistrationsXML({{"Gain", {"MouseDown"}}})) +
                         ControlXML("Free", "TextEntry", "60 10 40 20", "", ""),
                     ParameterXML("Gain", 0, 100, 0.001, "linear", "<DisplayFunction>DisplayFloat1</DisplayFunction>") +
                         StatesParameter("Switch", {"On", "Off"}));
    rig.SetState("Gain", 500);
    rig.alg->m_Params[rig.ParamID("Gain")].UpdateValueString(tl::eSetupA);
    tl::ZCFixedString<127> shown;
    rig.alg->GetParamValueString(rig.ParamID("Gain"), shown);
    ASSERT_STREQ(shown.c_str(), "50.0");
    const uint32_t gain = rig.ParamID("Gain");
    const struct {
        const char* control;
        const char* text;
        bool answered;
        Updates sent;
    } cases[] = {
        {"E", "50.0", false, {}},
        {"E", "75", true, {{gain, 750}}},
        {"E", "abc", true, {}},
        {"Free", "20", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto result = static_cast<tl::ETranslateTextRetType>(77);
        rig.Deliver(rig.Control(c.control)->EnterText(tl::ZCFixedString<127>(c.text), result));
        EXPECT_EQ(result != static_cast<tl::ETranslateTextRetType>(77), c.answered);
        EXPECT_EQ(rig.TakeUpdates(), c.sent);
    }
}

namespace {

struct TrimMeter : tl::ZCParamExtensionMeterWithClip {
    explicit TrimMeter(tl::ZTResContainerType*& c) : ZCParamExtensionMeterWithClip(c) {}
    using ZCParamExtensionMeter::m_NeedsUpdate;
    using ZCParamExtensionMeter::m_Peak;
};

} // namespace

// Pressed, the auto-trim button applies the pending amount and steps its
// mouse-down registrations; its value window shows the amount after the
// trim in the drawing that follows. With nothing pending it still steps.
TEST_F(MenuControls, AutoTrimAppliesThePendingAmountAndShowsIt)
{
    auto& rig = Make(ControlXML("A", "AutoTrim", "10 10 40 20", "",
                                "<ParameterList><Param Name=\"Trim\" UpdateGraphics=\"true\"><RegisterType>"
                                "MouseDown</RegisterType><TextWin Type=\"Value\"/></Param></ParameterList>"),
                     StatesParameter("Trim", {"a", "b"}) + ParameterXML("Level"));
    auto* button = rig.As<tl::ZCAutoTrimButton>("A");
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->GetMeterManager(), &rig.alg->GetMeterManager());
    ASSERT_NE(button->GetParamDataVec()[0].GetValueWin(), nullptr);
    const uint32_t trim = rig.ParamID("Trim");

    auto e = Click(20, 20);
    rig.Down(*button, e);
    rig.Up(*button, e);
    EXPECT_EQ(rig.TakeUpdates(), (Updates{{trim, 1}})) << "nothing pending";

    tl::ZTResContainerType* none = nullptr;
    TrimMeter meter(none);
    tl::ZCMeterManager& manager = rig.alg->GetMeterManager();
    manager.AddMeter(&meter, rig.ParamID("Level"));
    ASSERT_EQ(manager.AutoTrimRegister(manager.GetNumMeters() - 1, -6), 0);
    meter.m_NeedsUpdate = true;
    meter.m_Peak = 0.25;
    manager.UpdateDisplay();
    ASSERT_NEAR(manager.AutoTrimGet(), 6.0, 1e-9);

    rig.Down(*button, e);
    rig.Up(*button, e);
    EXPECT_EQ(rig.TakeUpdates(), (Updates{{trim, 0}}));
    EXPECT_NEAR(manager.AutoTrimGet(), 5.9, 1e-9);
    ControlsRig::Drawn(*button);
    EXPECT_STREQ(button->GetParamDataVec()[0].GetValueWin()->GetText().c_str(), "5.9");
    manager.DeleteMeter(rig.ParamID("Level"));
}
