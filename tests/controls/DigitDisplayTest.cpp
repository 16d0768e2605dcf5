#include "controls/CDigitDisplay_X.h"

#include "support/ControlBaseRig.h"
#include "support/ControlsRig.h"
#include "xml/CXMLElement.h"

#include <gtest/gtest.h>

#include <string>

namespace tl = TOLVA_NAMESPACE;

namespace tolva_test {
namespace {

using tl::CDigitDisplay_X;

// The characters shown and the colour index for a value text under the
// settings (children of "Class"); the seven cases of the display's rules.
TEST(DigitDisplay, FormatsSignPaddingStatusColourAndCut)
{
    const struct {
        const char* settings;
        const char* value;
        const char* shown;
        int color;
    } cases[] = {
        {"<AlwaysShowSign/><AlwaysDisplayMaximumDigits/><MaximumDisplayDigits>4</MaximumDisplayDigits>", "-5", "-005",
         0},
        {"<AlwaysDisplayMaximumDigits/><MaximumDisplayDigits>3</MaximumDisplayDigits>", "7", "  7", 0},
        {"<AlwaysShowSign/><MaximumDisplayDigits>4</MaximumDisplayDigits>", "0.5", " 0.5", 0},
        {"<AlwaysShowSign/><MaximumDisplayDigits>4</MaximumDisplayDigits>", "12", "+12", 0},
        {"<UseFirstDigitAsStatusIndication/><MaximumDisplayDigits>3</MaximumDisplayDigits>", "2-12", "-12", 2},
        {"<MaximumDisplayDigits>3</MaximumDisplayDigits>", "12345", "123", 0},
        {"", "-5", "-", 0},
        // Sign and zeros first, then the status character is taken off.
        {"<AlwaysShowSign/><AlwaysDisplayMaximumDigits/><UseFirstDigitAsStatusIndication/>"
         "<MaximumDisplayDigits>5</MaximumDisplayDigits>",
         "7", " 0007", 65536 - ('0' - '+')},
        {"<AlwaysShowSign/><MaximumDisplayDigits>4</MaximumDisplayDigits>", "", "", 0},
        {"<MaximumDisplayDigits>-3</MaximumDisplayDigits>", "123", "", 0},
    };
    for (const auto& c : cases) {
        CDigitDisplay_X display(nullptr);
        auto root = Parse(std::string("<Class>") + c.settings + "</Class>");
        display.ReadFromXMLWithAlgSelf(root.get(), nullptr);
        tl::ZCFixedString<255> shown;
        uint16_t color = 7;
        display.FormatText(c.value, shown, color);
        EXPECT_EQ(std::string(shown.c_str()), c.shown) << c.settings << " " << c.value;
        EXPECT_EQ(color, c.color) << c.settings << " " << c.value;
    }
    CDigitDisplay_X plain(nullptr);
    EXPECT_EQ(plain.GetMaximumDisplayDigits(), 1);
    EXPECT_EQ(plain.GetDigitsAlignment(), CDigitDisplay_X::eAlignCenter);
    EXPECT_EQ(plain.GetDirection(), tl::eDirectionVertical);
}

// Images 11 pixels wide for "1", "2", "3" in colour 0 and "1" in colour 1.
const char* kDigitList = "<DigitList><Image Type=\"1\" ResID=\"201\"/><Image Type=\"2\" ResID=\"202\"/>"
                         "<Image Type=\"3\" ResID=\"203\"/><Image Type=\"1\" Color=\"1\" ResID=\"211\"/></DigitList>";

std::vector<PNGFixture> DigitPictures()
{
    return {{201, 11, 20}, {202, 11, 20}, {203, 11, 20}, {211, 11, 20}};
}

std::string DisplayXML(const std::string& settings, const std::string& flags = "")
{
    return ControlXML("Digits", "DigitDisplay", "10 20 100 30", kDigitList + settings,
                      flags + "<ParameterList><Param Name=\"Value\" UpdateGraphics=\"true\"><TextWin Type=\"Value\"/>"
                              "</Param></ParameterList>");
}

struct Drawing {
    std::vector<int> ids, xs;
    size_t veils = 0;
};

Drawing DrawnDigits(ControlsRig& rig, CDigitDisplay_X& display, const char* value)
{
    rig.alg->SetParamValueString(rig.ParamID("Value"), value);
    Drawing out;
    const nlohmann::json drawn = ControlsRig::Drawn(display);
    for (const auto& png : ControlsRig::Only(drawn, "ePNG")) {
        out.ids.push_back(png["resid"]);
        out.xs.push_back(png["draw_rect"][0]);
    }
    for (const auto& v : ControlsRig::Only(drawn, "dVIN"))
        if (v["color"] == nlohmann::json::array({255, 255, 255, 70}))
            ++out.veils;
    return out;
}

TEST(DigitDisplay, DrawsAlignedCharacterImagesAndSkipsMissingOnes)
{
    const struct {
        const char* alignment;
        const char* value;
        std::vector<int> ids, xs;
    } cases[] = {
        {"Center", "123", {201, 202, 203}, {33, 44, 55}},
        {"Left", "123", {201, 202, 203}, {0, 11, 22}},
        {"Right", "123", {201, 202, 203}, {67, 78, 89}},
        // No image for "x": no command and no width.
        {"Center", "1x3", {201, 203}, {39, 50}},
        // Wider than the area: the centring offset is cut toward zero.
        {"Center", "12312312312", {201, 202, 203, 201, 202, 203, 201, 202, 203, 201, 202}, {-10, 1}},
    };
    for (const auto& c : cases) {
        ControlsRig rig(DisplayXML("<MaximumDisplayDigits>11</MaximumDisplayDigits><DigitsAlignment>" +
                                   std::string(c.alignment) + "</DigitsAlignment>"),
                        ParameterXML("Value"), DigitPictures());
        auto* display = rig.As<CDigitDisplay_X>("Digits");
        ASSERT_NE(display, nullptr);
        const Drawing d = DrawnDigits(rig, *display, c.value);
        EXPECT_EQ(d.ids, c.ids) << c.alignment << " " << c.value;
        if (c.xs.size() == c.ids.size())
            EXPECT_EQ(d.xs, c.xs) << c.alignment << " " << c.value;
        else
            EXPECT_EQ(std::vector<int>(d.xs.begin(), d.xs.begin() + 2), c.xs) << c.value;
        EXPECT_EQ(d.veils, 0u);
    }
}

TEST(DigitDisplay, AStatusColourBeyondTheStoredOnesDrawsNoCharacterButTheVeil)
{
    ControlsRig rig(DisplayXML("<UseFirstDigitAsStatusIndication/><MaximumDisplayDigits>3</MaximumDisplayDigits>"
                               "<DigitDrawArea left=\"20\" top=\"25\" right=\"110\" bottom=\"50\"/>"
                               "<DigitsAlignment>Left</DigitsAlignment>"),
                    ParameterXML("Value"), DigitPictures());
    auto* display = rig.As<CDigitDisplay_X>("Digits");
    ASSERT_NE(display, nullptr);
    // "1" has two colours: 1 draws from the area's relative corner, 2 nothing.
    Drawing d = DrawnDigits(rig, *display, "111");
    EXPECT_EQ(d.ids, (std::vector<int>{211, 211}));
    EXPECT_EQ(d.xs, (std::vector<int>{10, 21}));
    display->SetDisabled();
    d = DrawnDigits(rig, *display, "211");
    EXPECT_TRUE(d.ids.empty());
    EXPECT_EQ(d.veils, 1u);
}

// The veil drawn by the SVG back end over black: about (70, 70, 70) inside,
// the 2-pixel margin stays black.
TEST(DigitDisplay, DisabledVeilRendersTranslucentInsideATwoPixelMargin)
{
    ControlsRig rig(DisplayXML(""), ParameterXML("Value"), DigitPictures());
    auto* display = rig.As<CDigitDisplay_X>("Digits");
    ASSERT_NE(display, nullptr);
    rig.alg->SetParamValueString(rig.ParamID("Value"), "");
    display->SetDisabled();
    tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
    {
        tl::SGSStream head;
        head.rect.w = 400;
        head.rect.h = 300;
        tl::tlGS::ZCStGSStreamStructWriter stream(writer, head);
        writer.DrawSolidRect(tl::ZCRGBAColor{0, 0, 0, 255}, tl::ZURect<short>(0, 0, 300, 400));
        tl::tlGS::ZCStGSFrameStructWriter frame(writer, tl::ZURect<int>(20, 10, 50, 110), 1);
        display->GetDrawInstructions(writer);
    }
    // The margin's outer pixels: the edge pixels next to the veil blend.
    const auto px =
        ControlsRig::RenderedPixels(writer, 400, 300, {{60, 35}, {14, 24}, {10, 30}, {109, 40}, {60, 20}, {60, 49}});
    for (int channel = 0; channel < 3; ++channel) {
        EXPECT_NEAR(px[0][channel], 70, 2) << channel;
        EXPECT_NEAR(px[1][channel], 70, 2) << channel;
    }
    for (size_t i = 2; i < px.size(); ++i)
        EXPECT_EQ(px[i], (std::array<int, 4>{0, 0, 0, 255})) << i;
}

TEST(DigitDisplay, OffersTheValueTextOnlyWithTheTextEntryFlag)
{
    for (bool flag : {false, true}) {
        ControlsRig rig(DisplayXML("", flag ? "<Flags><ReciveTextEntery/></Flags>" : ""), ParameterXML("Value"),
                        DigitPictures());
        auto* display = rig.As<CDigitDisplay_X>("Digits");
        ASSERT_NE(display, nullptr);
        rig.alg->SetParamValueString(rig.ParamID("Value"), "42");
        tl::ZCFixedString<63> text("kept");
        EXPECT_EQ(display->CanEnterText(), flag);
        EXPECT_EQ(display->GetValueWinText(text), flag);
        EXPECT_EQ(std::string(text.c_str()), flag ? "42" : "kept");
    }
}

// Written in character then colour order, well-formed for xmllint and
// python, and read back to the same settings and images.
TEST(DigitDisplay, WrittenDescriptionReadsBackToTheSameSettings)
{
    ControlsRig rig(
        DisplayXML("<AlwaysShowSign/><MaximumDisplayDigits>6</MaximumDisplayDigits>"
                   "<DigitsAlignment>Right</DigitsAlignment>"
                   "<DigitList><Image Type=\"-\" ResID=\"220\"/><Image Type=\" \" Color=\"3\" ResID=\"221\"/>"
                   "<Image ResID=\"222\"/><Image Type=\"2\" ResID=\"223\"/></DigitList>"),
        ParameterXML("Value"), DigitPictures());
    auto* display = rig.As<CDigitDisplay_X>("Digits");
    ASSERT_NE(display, nullptr);
    const std::string text = rig.WrittenXML(*display);
    const std::string dir = MakeTempDir("digits");
    WriteFile(dir + "/d.xml", text);
    EXPECT_EQ(RunProgram({"/usr/bin/xmllint", "--noout", dir + "/d.xml"}).status, 0) << text;
    const auto parsed = RunPython(R"(
import sys, xml.etree.ElementTree as ET
c = ET.parse(sys.argv[1]).getroot().find('Class')
print([child.tag for child in c])
for i in c.find('DigitList'):
    print(repr(i.get('Type')), i.get('Color'), i.get('ResID'))
)",
                                  {dir + "/d.xml"});
    EXPECT_EQ(parsed.out, "['DigitList', 'AlwaysShowSign', 'MaximumDisplayDigits', 'DigitDrawArea', "
                          "'DigitsAlignment']\n"
                          "' ' 3 221\n'-' 0 220\n'1' 0 201\n'1' 1 211\n'2' 0 223\n'3' 0 203\n");

    auto root = Parse(text);
    CDigitDisplay_X again(rig.gui);
    again.ReadFromXMLWithAlgSelf(root->SubElement("Class"), rig.alg.get());
    EXPECT_EQ(again.GetAlwaysShowSign(), true);
    EXPECT_EQ(again.GetAlwaysDisplayMaximumDigits(), false);
    EXPECT_EQ(again.GetMaximumDisplayDigits(), 6);
    EXPECT_EQ(again.GetDigitsAlignment(), CDigitDisplay_X::eAlignRight);
    EXPECT_EQ(again.GetDigitDrawArea(), display->GetDigitDrawArea());
    ASSERT_EQ(again.GetDigitImages().size(), display->GetDigitImages().size());
    for (const auto& [character, colors] : display->GetDigitImages())
        for (const auto& [color, image] : colors)
            EXPECT_EQ(again.GetDigitImages().at(character).at(color)->GetResID(), image->GetResID());

    std::unique_ptr<tl::ZCBaseControl> clone(display->Clone());
    auto* copy = dynamic_cast<CDigitDisplay_X*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetDigitImages().at('2').at(0)->GetResID(), 223);
    EXPECT_NE(copy->GetDigitImages().at('2').at(0).get(), display->GetDigitImages().at('2').at(0).get());
}

} // namespace
} // namespace tolva_test
