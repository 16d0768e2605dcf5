#include "controls/X_CMultiField.h"

#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "platform/PlatformDesktop.h"
#include "platform/PlatformGDI.h"
#include "support/ControlBaseRig.h"
#include "support/ControlsRig.h"
#include "support/GUIDouble.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>

namespace tl = TOLVA_NAMESPACE;

namespace tolva_test {
namespace {

using tl::X_CMultiField;
using Event = tl::PluginViewManager::ZCEventData;
namespace pvm = tl::PluginViewManager;

// The parameter's text translation: each offered text is recorded and
// accepted or rejected by the next verdict of the script (accepted when the
// script is empty); an accepted text becomes the value text.
class TextAlgorithm : public RegistrationAlgorithm {
public:
    using RegistrationAlgorithm::RegistrationAlgorithm;
    std::deque<bool> verdicts;
    std::vector<std::string> offered;
    std::function<void()> onAccept;
    Chain* UpdateParamFromTextSelf(uint32_t index, const char* text, tl::ETranslateTextRetType& result) override
    {
        offered.emplace_back(text);
        const bool accept = verdicts.empty() || verdicts.front();
        if (!verdicts.empty())
            verdicts.pop_front();
        result = accept ? tl::eTranslateTextAccepted : tl::eTranslateTextRejected;
        if (accept) {
            SetParamValueString(index, text);
            if (onAccept)
                onAccept();
        }
        return nullptr;
    }
};

// A multi-field entry at 10, 20 of 200 x 20 over the parameter "Time" whose
// value text is given; ":" is 3 pixels wide, every other character 7.
struct FieldRig {
    explicit FieldRig(const char* value, int width = 200) : alg(info, container), gui(container, &alg)
    {
        tl::Platform::SetCharacterWidth(':', 3);
        alg.m_Params.resize(1);
        alg.m_Params[0].m_Name = "Time";
        alg.m_Params[0].SetScaleLin(0, 100, 0.001);
        alg.SetParamValueString(0, value);
        field = std::make_unique<X_CMultiField>(&gui);
        auto root = Parse(ControlXML("Field", "MFTextKnob", "10 20 " + std::to_string(width) + " 20",
                                     "<Image Type=\"Edit\" ResID=\"5\"/>",
                                     "<MaxSelection>3</MaxSelection><ParameterList><Param Name=\"Time\">"
                                     "<TextWin Type=\"Value\"/></Param></ParameterList>"));
        field->ReadFromXMLWithAlg(root.get(), &alg, true);
        gui.controls.push_back(field.get());
        field->FinishCreate();
        alg.onAccept = [this] { field->GetParamDataVec()[0].UpdateValue(); };
        beeps = tl::Platform::BeepCount();
    }
    std::string Text() const { return field->GetSelectionWin()->GetText().c_str(); }
    int Beeps() const { return tl::Platform::BeepCount() - beeps; }
    std::vector<std::string> TakeOffered()
    {
        std::vector<std::string> out;
        out.swap(alg.offered);
        return out;
    }
    bool Press(pvm::ZEKeyCode code, char c = 0)
    {
        Event e = ControlsRig::KeyEvent(code, c);
        bool handled = false;
        EXPECT_EQ(field->Key(e, handled), nullptr);
        return handled;
    }
    void Click(int x, pvm::ZEClickCount clicks = pvm::eClickSingle)
    {
        Event e = ControlsRig::MouseEvent(short(x), 30, {}, clicks);
        tl::ZURect<double> limits;
        bool handled = true;
        EXPECT_EQ(field->MouseDown(e, &limits, handled), nullptr);
    }

    tl::TolvaComponentInfo info;
    tl::ZTResContainerType* container = nullptr;
    TextAlgorithm alg;
    GUIDouble gui;
    std::unique_ptr<X_CMultiField> field;
    int beeps = 0;
};

TEST(MultiField, SplitsAtEverySeparatorAndKeepsWhereEachFieldStarts)
{
    const struct {
        const char* text;
        std::vector<int32_t> lengths, starts;
        int charIndex, field;
    } cases[] = {
        {"01:02:03", {2, 2, 2}, {0, 3, 6}, 4, 1},
        {"1::2", {1, 1}, {0, 3}, 2, 0},
        {"+12|3.45;6", {2, 1, 2, 1}, {1, 4, 6, 9}, 8, 2},
        {"-5", {2}, {0}, 1, 0},
        {":::", {}, {}, 1, -1},
    };
    for (const auto& c : cases) {
        FieldRig rig(c.text);
        rig.field->SetFormat();
        EXPECT_EQ(rig.field->GetFieldLengths(), c.lengths) << c.text;
        EXPECT_EQ(rig.field->GetFieldStarts(), c.starts) << c.text;
        EXPECT_EQ(rig.field->FieldOfChar(c.charIndex), c.field) << c.text;
    }
}

// Key sequences after a double click into edit mode: each step's key, the
// verdicts for what it offers, and what follows.
TEST(MultiField, KeySequencesTypeStepMoveAndRestore)
{
    using K = pvm::ZEKeyCode;
    struct Step {
        K key;
        char c;
        std::deque<bool> verdicts;
        const char* text;
        int field; // -1: edit mode has ended
        int beeps;
        std::vector<std::string> offered;
    };
    const struct {
        const char* value;
        std::vector<Step> steps;
    } sequences[] = {
        // The first digit zeroes its field and the fields to its right.
        {"01:02:03",
         {{pvm::eKeyLeft, 0, {}, "01:02:03", 2, 0, {"01:02:03"}},
          {pvm::eKeyLeft, 0, {}, "01:02:03", 1, 0, {"01:02:03"}},
          {pvm::eKeyNone, '5', {}, "01:05:00", 1, 0, {}},
          {pvm::eKeyNone, '7', {}, "01:57:00", 1, 0, {}},
          {pvm::eKeyReturn, 0, {}, "01:57:00", -1, 0, {"01:57:00"}}}},
        // A rejected Enter beeps and stays; Escape re-sends the saved text.
        {"01:02:03",
         {{pvm::eKeyNone, '7', {}, "01:02:07", 3, 0, {}},
          {pvm::eKeyReturn, 0, {false}, "01:02:07", 3, 1, {"01:02:07"}},
          {pvm::eKeyNone, '.', {}, "01:02:07", 3, 1, {}},
          {pvm::eKeyEscape, 0, {false}, "01:02:03", -1, 1, {"01:02:03"}}}},
        // Left from the first field is the last, right from the last the first.
        {"01:02:03",
         {{pvm::eKeyRight, 0, {}, "01:02:03", 2, 0, {"01:02:03"}},
          {pvm::eKeyRight, 0, {}, "01:02:03", 0, 0, {"01:02:03"}},
          {pvm::eKeyLeft, 0, {false}, "01:02:03", 2, 0, {"01:02:03"}},
          {pvm::eKeyHome, 0, {}, "01:02:03", 2, 0, {}}}},
        // Stepping offers the text, then the stepped one; a refusal beeps and
        // restores the saved text.
        {"01:02:03",
         {{pvm::eKeyLeft, 0, {}, "01:02:03", 2, 0, {"01:02:03"}},
          {pvm::eKeyLeft, 0, {}, "01:02:03", 1, 0, {"01:02:03"}},
          {pvm::eKeyUp, 0, {}, "01:3:03", 1, 0, {"01:02:03", "01:3:03"}},
          {pvm::eKeyDown, 0, {false, true}, "01:02:03", 1, 1, {"01:3:03", "01:02:03"}},
          {pvm::eKeyDown, 0, {}, "01:1:03", 1, 1, {"01:02:03", "01:1:03"}}}},
        // One field grows while it is typed into; "-" is typed like a digit.
        {"12",
         {{pvm::eKeyNone, '3', {}, "3", 1, 0, {}},
          {pvm::eKeyNone, '4', {}, "34", 1, 0, {}},
          {pvm::eKeyNone, '-', {}, "34-", 1, 0, {}},
          {pvm::eKeyRight, 0, {}, "34-", 1, 0, {"34-"}}}},
        // A run of separators: the second field starts after both.
        {"1::2",
         {{pvm::eKeyRight, 0, {}, "1::2", 1, 0, {"1::2"}},
          {pvm::eKeyNone, '9', {}, "1::9", 1, 0, {}},
          {pvm::eKeyUp, 0, {}, "1::10", 1, 0, {"1::9", "1::10"}}}},
        // Digits beyond 64 bits are not stepped: a beep, the text kept.
        {"99999999999999999999:5",
         {{pvm::eKeyLeft, 0, {}, "99999999999999999999:5", 1, 0, {"99999999999999999999:5"}},
          {pvm::eKeyLeft, 0, {}, "99999999999999999999:5", 0, 0, {"99999999999999999999:5"}},
          {pvm::eKeyUp, 0, {}, "99999999999999999999:5", 0, 1, {"99999999999999999999:5"}}}},
        {"9223372036854775807",
         {{pvm::eKeyUp, 0, {}, "9223372036854775807", 1, 1, {"9223372036854775807"}},
          {pvm::eKeyDown, 0, {}, "9223372036854775806", 1, 1, {"9223372036854775807", "9223372036854775806"}}}},
    };
    for (const auto& s : sequences) {
        FieldRig rig(s.value);
        rig.Click(100, pvm::eClickDouble);
        ASSERT_TRUE(rig.field->IsInEditMode()) << s.value;
        EXPECT_EQ(rig.field->GetCurrentField(), int(rig.field->GetFieldLengths().size()));
        int n = 0;
        for (const Step& step : s.steps) {
            rig.alg.verdicts = step.verdicts;
            rig.Press(step.key, step.c);
            EXPECT_EQ(rig.Text(), step.text) << s.value << " step " << n;
            EXPECT_EQ(rig.field->IsInEditMode() ? rig.field->GetCurrentField() : -1, step.field)
                << s.value << " step " << n;
            EXPECT_EQ(rig.Beeps(), step.beeps) << s.value << " step " << n;
            EXPECT_EQ(rig.TakeOffered(), step.offered) << s.value << " step " << n;
            ++n;
        }
    }
}

// A value wider than its window is shown shortened; the arrow keys step
// the value itself, not the shortened display.
TEST(MultiField, SteppingAWideValueStepsTheValueNotItsDisplay)
{
    FieldRig rig("1234567890123456789", 100);
    ASSERT_EQ(rig.Text(), "123456...56789");
    rig.field->SetSelection(tl::eSelectLevelActive, true);
    EXPECT_TRUE(rig.Press(pvm::eKeyUp));
    EXPECT_EQ(rig.TakeOffered(), (std::vector<std::string>{"1234567890123456789", "1234567890123456790"}));
    tl::ZCFixedString<127> value;
    rig.alg.GetParamValueString(0, value);
    EXPECT_STREQ(value.c_str(), "1234567890123456790");
    EXPECT_EQ(rig.Text(), "123456...56790");
    EXPECT_TRUE(rig.Press(pvm::eKeyDown));
    EXPECT_EQ(rig.TakeOffered(), (std::vector<std::string>{"1234567890123456790", "1234567890123456789"}));
    EXPECT_EQ(rig.Beeps(), 0);
    // Editing starts from the value too: Escape sends the value back whole.
    rig.Click(60, pvm::eClickDouble);
    ASSERT_TRUE(rig.field->IsInEditMode());
    EXPECT_EQ(rig.field->GetSavedText(), "1234567890123456789");
    rig.Press(pvm::eKeyEscape);
    EXPECT_EQ(rig.TakeOffered(), std::vector<std::string>{"1234567890123456789"});
}

TEST(MultiField, OutsideEditModeKeysActOnlyWhileActive)
{
    FieldRig rig("01:02:03");
    EXPECT_FALSE(rig.Press(pvm::eKeyNone, '4'));
    EXPECT_FALSE(rig.field->IsInEditMode());
    rig.field->SetSelection(tl::eSelectLevelActive, true);
    ASSERT_EQ(rig.field->GetSelection(), tl::eSelectLevelActive);
    EXPECT_FALSE(rig.Press(pvm::eKeyHome));
    EXPECT_TRUE(rig.Press(pvm::eKeyNone, '4'));
    EXPECT_TRUE(rig.field->IsInEditMode());
    EXPECT_EQ(rig.Text(), "01:02:04");
    EXPECT_EQ(rig.field->GetDigitsTyped(), 1);
    // Losing the selection commits the text and ends editing.
    rig.TakeOffered();
    rig.field->SetSelection(tl::eSelectLevelIdle, true);
    EXPECT_FALSE(rig.field->IsInEditMode());
    EXPECT_EQ(rig.TakeOffered(), std::vector<std::string>{"01:02:04"});
    EXPECT_EQ(rig.field->GetSelectionWin()->HasSelection(), false);
}

// ":" is 3 pixels, the rest 7: "01:02:03" is 48 wide, centred from x = 86.
TEST(MultiField, ClicksSelectTheFieldUnderThePointerAndTheXORRectCoversIt)
{
    FieldRig rig("01:02:03");
    tl::ZCSelectionTextWin* window = rig.field->GetSelectionWin();
    ASSERT_NE(window, nullptr);
    const struct {
        int x, index;
    } hits[] = {{85, -1}, {86, 0}, {99, 1}, {100, 2}, {102, 2}, {103, 3}, {133, 7}, {134, -1}};
    for (const auto& h : hits)
        EXPECT_EQ(window->GetCharIndexFromMousePos(h.x, 30), h.index) << h.x;
    EXPECT_EQ(window->GetCharIndexFromMousePos(90, 40), -1);

    rig.Click(100);
    EXPECT_EQ(rig.field->GetSavedText(), "01:02:03");
    EXPECT_FALSE(rig.field->IsInEditMode());
    rig.Click(100, pvm::eClickDouble);
    rig.TakeOffered();
    rig.Click(112, pvm::eClickSingle);
    EXPECT_EQ(rig.field->GetCurrentField(), 1);
    EXPECT_EQ(rig.TakeOffered(), std::vector<std::string>{"01:02:03"});
    tl::ZURect<short> rect;
    ASSERT_TRUE(window->GetSelectionRect(rect));
    EXPECT_EQ(rect, tl::ZURect<short>(2, 93, 18, 107));

    const nlohmann::json drawn = ControlsRig::Drawn(*rig.field);
    bool xor_ = false;
    for (const auto& v : ControlsRig::Only(drawn, "dVIN"))
        xor_ = xor_ || (v["flags"].get<int>() & 4) != 0;
    EXPECT_TRUE(xor_) << drawn.dump();
    // Double click in edit mode selects every field.
    rig.Click(112, pvm::eClickDouble);
    EXPECT_EQ(rig.field->GetCurrentField(), 3);
    ASSERT_TRUE(window->GetSelectionRect(rect));
    EXPECT_EQ(rect, tl::ZURect<short>(2, 76, 18, 124));
}

} // namespace
} // namespace tolva_test
