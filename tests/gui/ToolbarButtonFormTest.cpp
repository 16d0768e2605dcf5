#include "gui/X_CToolbarButton.h"

#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "graphicstream/ZCGraphicStreamToSVG.h"
#include "gui/ZCStaticText.h"
#include "support/ToolbarRig.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tl = TOLVA_NAMESPACE;
using namespace tolva_test;

namespace {

// The "ToolBarControl_List" the button writes itself into.
std::string Written(tl::X_CToolbarButton& button, tl::cALGORITHM* alg)
{
    tl::XML::CXMLElement list("ToolBarControl_List", "");
    EXPECT_EQ(button.WriteToXMLWithAlg(&list, alg), &list);
    return XMLText(list);
}

// The stream as gs_decode.py's JSON, one line per command: its name and fields.
std::string Decoded(tl::tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    return DecodedLines(writer, "command", "purpose,text,resid,rect");
}

std::string Drawn(tl::X_CToolbarButton& button)
{
    tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
    writer.ActivateRemarks(true);
    EXPECT_EQ(button.GetDrawInstructions(writer), 0);
    return Decoded(writer);
}

const std::string kImages = "<ImageList><Selection><Image Type=\"Idle\" ResID=\"501\"/>"
                            "<Image Type=\"Selected\" ResID=\"502\"/><Image Type=\"Hover\" ResID=\"509\"/>"
                            "<Image Type=\"Disabled\" ResID=\"503\"/></Selection></ImageList>";
const std::string kTextWin = "<TextWin><PositionRect left=\"12\" top=\"20\" width=\"36\" height=\"16\"/></TextWin>";

} // namespace

// A button read from its element writes an equal element back (checked by
// xmllint and by python's tree), which reads into an equal button; the text
// window's default rectangle, empty texts, an empty name and unfilled slots
// are left out.
TEST(ToolbarButtonForm, WriteReadBack)
{
    ToolbarRig rig;
    auto button = rig.Make<tl::X_CUndoButton>(
        ToolButtonXML("Undo", kTextWin + kImages +
                                  "<Flags><Automatable/></Flags><TextString>One</TextString>"
                                  "<TextString></TextString><TextString>Three</TextString><HistoryMenu/>"));
    EXPECT_TRUE(button->GetControlFlag(tl::eAutomatable));
    EXPECT_EQ(button->GetNumTexts(), 3u);
    EXPECT_STREQ(button->GetText(2).c_str(), "Three");
    EXPECT_STREQ(button->GetText(3).c_str(), "");
    EXPECT_EQ(button->GetImages().GetImagePtr(tl::X_CToolbarButton::eSlotDisabled)->GetResID(), 503);
    button->UpdateTextDrawableRect();
    const std::string written = Written(*button, &rig.alg);

    const std::string dir = MakeTempDir("tb");
    WriteFile(dir + "/w.xml", written);
    ASSERT_EQ(RunProgram({"xmllint", "--noout", dir + "/w.xml"}).status, 0) << written;
    const auto shape = RunPython(R"(
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
def show(e):
    if e.tag == 'Font':
        return 'Font'
    attrs = ','.join('%s=%s' % kv for kv in sorted(e.attrib.items()))
    inner = ''.join(show(c) for c in e)
    return '%s[%s]%s(%s)' % (e.tag, attrs, (e.text or '').strip(), inner)
print(show(root))
)",
                                 {dir + "/w.xml"});
    ASSERT_EQ(shape.status, 0) << shape.out;
    EXPECT_EQ(shape.out, "ToolBarControl_List[](ToolButton[Name=Button,type=Undo](HistoryMenu[]()TextWin[](Font)"
                         "ImageList[](Selection[](Image[ResID=501,Type=Idle]()Image[ResID=502,Type=Selected]()"
                         "Image[ResID=503,Type=Disabled]()))ControlRect[height=16,left=10,top=20,width=40]()"
                         "TextString[]One()TextString[]Three()))\n")
        << written;

    auto list = Parse(written);
    ASSERT_EQ(list->size(), 1u);
    tl::X_CUndoButton back(&rig.gui);
    back.ReadFromXMLWithAlg((*list)[0], &rig.alg, true);
    back.UpdateTextDrawableRect();
    EXPECT_TRUE(back.HasHistoryMenu());
    EXPECT_EQ(back.GetDrawableRect(), button->GetDrawableRect());
    ASSERT_NE(back.GetTextWin(), nullptr);
    EXPECT_EQ(back.GetTextWin()->GetDrawableRect(), (tl::ZURect<short>(20, 12, 36, 48)));
    EXPECT_EQ(Written(back, &rig.alg), written);

    // A moved text window keeps its rectangle; a nameless plain button
    // without images, texts or window writes its type and rectangle only.
    back.GetTextWin()->SetDrawableRect(tl::ZURect<short>(0, 0, 5, 5));
    EXPECT_NE(Written(back, &rig.alg).find("<PositionRect"), std::string::npos);
    tl::X_CCopyButton plain(&rig.gui);
    EXPECT_EQ(plain.GetDrawableRect(), (tl::ZURect<short>(0, 0, 10, 10)));
    EXPECT_EQ(Written(plain, &rig.alg), XMLText(*Parse("<ToolBarControl_List><ToolButton type=\"\"><ControlRect "
                                                       "left=\"0\" top=\"0\" width=\"10\" height=\"10\"/>"
                                                       "</ToolButton></ToolBarControl_List>")));

    // Reset writes its parameters; unknown ones were never registered.
    auto reset = rig.Make<tl::CToolReset_X>(
        ToolButtonXML("Reset", "<ParameterList><Param Name=\"Cont\"/><Param Name=\"Gone\"/></ParameterList>"));
    const std::string resetText = Written(*reset, &rig.alg);
    auto resetList = Parse(resetText);
    tl::CToolReset_X resetBack(&rig.gui);
    resetBack.ReadFromXMLWithAlg((*resetList)[0], &rig.alg, true);
    ASSERT_EQ(resetBack.GetParamDataVec().size(), 1u);
    EXPECT_EQ(resetBack.GetParamDataVec()[0].GetParamID(), uint32_t(kCont));
    EXPECT_EQ(Written(resetBack, &rig.alg), resetText);
}

// The texts: by index, set directly, shown in the window; each asks for a
// redraw but the plain refresh.
TEST(ToolbarButtonForm, TextOperations)
{
    ToolbarRig rig;
    auto button = rig.Make<tl::X_CSwitchButton>(
        ToolButtonXML("Switch", "<TextWin><PositionRect left=\"0\" top=\"0\" width=\"3000\" height=\"16\"/>"
                                "</TextWin><TextString>Setup A</TextString><TextString>Setup B</TextString>"));
    tl::ZCStaticText* window = button->GetTextWin();
    ASSERT_NE(window, nullptr);
    button->UpdateTextFromIndex(1);
    EXPECT_STREQ(button->GetCurrentText(), "Setup B");
    EXPECT_STREQ(window->GetText().c_str(), "Setup B");
    EXPECT_GT(button->GetRedrawCount(), 0);
    button->UpdateTextFromIndex(2);
    EXPECT_STREQ(button->GetCurrentText(), "Setup B");
    button->UpdateText(std::string(200, 'x').c_str());
    EXPECT_EQ(std::string(button->GetCurrentText()), std::string(127, 'x'));
    window->SetText("other");
    button->UpdateText();
    EXPECT_EQ(window->GetText().size(), 127u);
    // Re-reading clears the texts first.
    auto again = Parse(ToolButtonXML("Switch", "<TextString>Only</TextString>"));
    button->ReadFromXMLWithAlg(again.get(), &rig.alg, true);
    EXPECT_EQ(button->GetNumTexts(), 1u);
    EXPECT_EQ(button->GetTextWin(), window);
}

// Drawing: the remark and PNG of the slot, then the text window in a frame
// at its place in the button's. The
// disabled image wins; an unknown mode or an empty slot draws no image.
TEST(ToolbarButtonForm, DrawingByModeAndDisabledState)
{
    ToolbarRig rig;
    auto button = rig.Make<tl::X_CHelpButton>(ToolButtonXML("Help", kTextWin + kImages));
    button->UpdateText("Help");
    const std::string text = Drawn(*button);
    EXPECT_EQ(text.find("data #REM m_bmps.GetImagePtr(e_bmpIdle]\nePNG 501\nBFRM [2, 0, 36, 16]\n"), 0u) << text;
    EXPECT_NE(text.find("data text Help"), std::string::npos) << text;
    const struct {
        int32_t mode;
        bool disabled;
        const char* start;
    } cases[] = {
        {0, false, "data #REM m_bmps.GetImagePtr(eBMPSelectionMode]\nePNG 502\n"},
        {0, true, "data #REM m_bmps.GetImagePtr(e_bmpDisabled]\nePNG 503\n"},
        {7, false, "BFRM"},
        {7, true, "data #REM m_bmps.GetImagePtr(e_bmpDisabled]\nePNG 503\n"},
    };
    for (const auto& c : cases) {
        button->SetBMPMode(static_cast<tl::X_CToolbarButton::enumBmpModeType>(c.mode));
        if (c.disabled)
            button->SetDisabled();
        else
            button->ClearDisabled();
        const std::string drawn = Drawn(*button);
        EXPECT_EQ(drawn.find(c.start), 0u) << c.mode << c.disabled << "\n" << drawn;
    }

    // Without images only the text window; disabled without a disabled
    // image nothing at all.
    auto bare = rig.Make<tl::X_CHelpButton>(ToolButtonXML("Help", kTextWin));
    EXPECT_EQ(Drawn(*bare).find("BFRM"), 0u);
    auto idleOnly = rig.Make<tl::X_CHelpButton>(
        ToolButtonXML("Help", "<ImageList><Selection><Image Type=\"Idle\" ResID=\"501\"/></Selection></ImageList>"));
    EXPECT_NE(Drawn(*idleOnly).find("ePNG 501"), std::string::npos);
    idleOnly->SetDisabled();
    EXPECT_EQ(Drawn(*idleOnly), "");
}

// The SVG back end renders an idle and a disabled button from PNG files: the
// idle image is opaque all over, the disabled one only on its left half.
TEST(ToolbarButtonForm, SvgOfIdleAndDisabledButtons)
{
    ToolbarRig rig;
    const std::string dir = MakeTempDir("tbsvg");
    const auto made = RunPython(R"(
import struct, sys, zlib
def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
def png(path, w, h, opaque_right):
    raw = b''.join(b'\0' + b''.join(bytes((200, 10, 10, 255 if x < opaque_right else 0)) for x in range(w))
                   for y in range(h))
    data = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0))
    open(path, 'wb').write(data + chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b''))
png(sys.argv[1] + '/501.png', 40, 16, 40)
png(sys.argv[1] + '/503.png', 40, 16, 20)
)",
                                {dir});
    ASSERT_EQ(made.status, 0) << made.out;
    auto button = rig.Make<tl::X_CAboutButton>(ToolButtonXML("About", kImages));
    for (bool disabled : {false, true}) {
        if (disabled)
            button->SetDisabled();
        const std::string text = DrawnSVG(*button, 60, 40, tl::ZURect<int>(20, 10, 36, 50));
        WriteFile(dir + "/b.svg", text);
        ASSERT_EQ(RunProgram({"rsvg-convert", "-o", dir + "/b.png", dir + "/b.svg"}).status, 0) << text;
        const auto sampled = RunPython(R"(
import sys
from PIL import Image
image = Image.open(sys.argv[1]).convert('RGBA')
def kind(p):
    r, g, b, a = image.getpixel(p)
    return 'red' if (r, g, b, a) == (200, 10, 10, 255) else 'clear' if a < 20 else '%d,%d,%d,%d' % (r, g, b, a)
print(' '.join(kind(p) for p in [(12, 22), (28, 34), (40, 28), (48, 34), (5, 5)]))
)",
                                       {dir + "/b.png"});
        ASSERT_EQ(sampled.status, 0) << sampled.out;
        EXPECT_EQ(sampled.out, disabled ? "red red clear clear clear\n" : "red red red red clear\n") << text;
    }
}

// A copy owns a text window of its own: both can be changed and destroyed
// apart (a shared window would be freed twice).
TEST(ToolbarButtonForm, CopiesOwnTheirTextWindows)
{
    ToolbarRig rig;
    auto original = rig.Make<tl::X_CSwitchButton>(
        ToolButtonXML("Switch", kTextWin + kImages + "<TextString>A</TextString><TextString>B</TextString>"));
    original->UpdateTextFromIndex(1);
    original->SetBMPMode(tl::X_CToolbarButton::eBMPSelectionMode);
    auto copy = std::make_unique<tl::X_CSwitchButton>(*original);
    ASSERT_NE(copy->GetTextWin(), nullptr);
    EXPECT_NE(copy->GetTextWin(), original->GetTextWin());
    EXPECT_STREQ(copy->GetTextWin()->GetText().c_str(), "B");
    EXPECT_STREQ(copy->GetCurrentText(), "B");
    EXPECT_EQ(copy->GetNumTexts(), 2u);
    EXPECT_EQ(copy->GetBMPMode(), 0);
    EXPECT_NE(copy->GetImages().GetImagePtr(0), original->GetImages().GetImagePtr(0));
    EXPECT_EQ(copy->GetImages().GetImagePtr(0)->GetResID(), 501);
    EXPECT_EQ(copy->GetListeners(), original->GetListeners());
    copy->UpdateText("copy");
    EXPECT_STREQ(original->GetTextWin()->GetText().c_str(), "B");
    original.reset();
    EXPECT_STREQ(copy->GetTextWin()->GetText().c_str(), "copy");
    tl::X_CSwitchButton second(*copy);
    copy.reset();
    EXPECT_STREQ(second.GetTextWin()->GetText().c_str(), "copy");
}
