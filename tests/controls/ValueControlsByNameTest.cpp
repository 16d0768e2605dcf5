/*
 * Builds five controls from one XML description and checks that each class name yields its C++
 * type. Two clicks then travel through the rig: one on the selector, which rearranges the
 * registrations of another control, and one on the radio group, which must come out as a single
 * parameter update. Both clicks share the rig's update queue, so it is emptied between them.
 */
#include "controls/CDigitDisplay_X.h"
#include "controls/CLRB_X.h"
#include "controls/CRadioButton_X.h"
#include "controls/X_CMultiField.h"
#include "support/ControlsRig.h"

#include <gtest/gtest.h>

namespace tl = TOLVA_NAMESPACE;

namespace tolva_test {
namespace {

// A GUI description with the four class names builds the four controls; the
// selector re-binds a dependent of the real GUI and the radio group's click
// reaches the host as a request.
TEST(ValueControls, TheGUIDescriptionCreatesThemByName)
{
    // The selector lists Knob as its dependent by name. Knob registers L before R, and that order
    // is what the selector click is expected to turn round.
    const std::string controls =
        ControlXML("Knob", "NoGUI", "0 0 20 20", "",
                   RegistrationsXML({{"L", {"MouseVertical"}}, {"R", {"MouseVertical"}}})) +
        ControlXML("Sel", "LRB", "100 100 60 20",
                   "<LeftBox left=\"100\" top=\"100\" width=\"20\" height=\"20\"/>"
                   "<RightBox left=\"140\" top=\"100\" width=\"20\" height=\"20\"/>",
                   "<DependentsList><Dependent>Knob</Dependent></DependentsList>" +
                       RegistrationsXML({{"L", {"MouseDown"}}})) +
        ControlXML("Radio", "RadioButton", "10 50 90 60",
                   "<NumVertDivisions>2</NumVertDivisions><NumHorizDivisions>3</NumHorizDivisions>",
                   RegistrationsXML({{"Choice", {"RadioButton"}}})) +
        ControlXML("Digits", "DigitDisplay", "10 200 60 20", "<MaximumDisplayDigits>3</MaximumDisplayDigits>",
                   RegistrationsXML({{"Choice", {}}})) +
        ControlXML("Field", "MFTextKnob", "10 250 200 20", "",
                   "<ParameterList><Param Name=\"L\"><TextWin Type=\"Value\"/></Param></ParameterList>");
    ControlsRig rig(controls, ParameterXML("L") + ParameterXML("R") + ParameterXML("Choice"));
    auto* selector = rig.As<tl::CLRB_X>("Sel");
    auto* radio = rig.As<tl::CRadioButton_X>("Radio");
    EXPECT_NE(rig.As<tl::CDigitDisplay_X>("Digits"), nullptr);
    auto* field = rig.As<tl::X_CMultiField>("Field");
    ASSERT_TRUE(selector != nullptr && radio != nullptr && field != nullptr);
    EXPECT_NE(field->GetSelectionWin(), nullptr);

    tl::ZCGUIControl* knob = rig.Control("Knob");
    ASSERT_NE(knob, nullptr);
    // x 145 lies in the right box (140 to 159), so R moves to the front of Knob's registrations
    // and L follows.
    auto e = ControlsRig::MouseEvent(145, 105);
    rig.Down(*selector, e);
    ASSERT_EQ(knob->GetParamDataVec().size(), 2u);
    EXPECT_EQ(knob->GetParamDataVec()[0].GetParamID(), rig.ParamID("R"));
    EXPECT_EQ(knob->GetParamDataVec()[1].GetParamID(), rig.ParamID("L"));

    // Drops whatever the selector click queued, so that the count of one below belongs to the
    // radio click alone.
    rig.TakeUpdates();
    // The last pixel inside the group: with cells of 30 by 30, column (99 - 10) / 30 = 2 and row
    // (109 - 50) / 30 = 1, the last of six cells and so index 5 from zero.
    auto click = ControlsRig::MouseEvent(99, 109);
    EXPECT_EQ(rig.Down(*radio, click), 1u);
    EXPECT_EQ(radio->GetCurrentIndex(), 5u);
    const auto updates = rig.TakeUpdates();
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].first, rig.ParamID("Choice"));
    EXPECT_EQ(updates[0].second, 5.0);
}

} // namespace
} // namespace tolva_test
