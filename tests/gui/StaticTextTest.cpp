#include "gui/ZCStaticText.h"

#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "platform/PlatformGDI.h"
#include "support/TestEnvironment.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace tl = TOLVA_NAMESPACE;

namespace tolva_test {
namespace {

using tl::ZCStaticText;
using tl::ZURect;

// The stream walked by the shared layout decoder; owners named by role.
const char* kStreamScript = R"(
import sys
sys.path.insert(0, sys.argv[4])
import gs_decode
names = {int(sys.argv[2]): 'window', int(sys.argv[3]): 'text'}
out = []
for r in gs_decode.decode(open(sys.argv[1], 'rb').read()):
    i = r['id']
    if i == 'BFRM':
        out.append('BFRM:%s:%d,%d,%d,%d' % ((names.get(r['owner'], r['owner']),) + r['rect']))
    elif i == 'dTXT':
        out.append('dTXT:%s' % names.get(r['owner'], r['owner']))
    elif i == 'tnof':
        out.append('tnof:%s:%d:%d,%d,%d,%d' % ((r['name'], r['size']) + r['color']))
    elif i == 'ePNG':
        out.append('ePNG:%d:%d' % (r['resid'], r['flags']))
    else:
        out.append(gs_decode.describe(r))
print(' '.join(out))
)";

std::string Decode(tl::tlGS::ZCGraphicStreamBinaryWriter& writer, ZCStaticText& window)
{
    const std::string dir = MakeTempDir("textwin");
    tl::Utils::ZCStMemObj& bytes = writer.GetStreamMemObj();
    WriteFile(dir + "/s.bin", std::string(bytes.GetPtr(), bytes.GetPtrSize()));
    const auto r = RunPython(kStreamScript, {dir + "/s.bin", std::to_string(reinterpret_cast<intptr_t>(&window)),
                                             std::to_string(reinterpret_cast<intptr_t>(&window.GetTextObject())),
                                             TOLVA_TEST_SUPPORT_DIR});
    EXPECT_EQ(0, r.status) << r.out;
    return r.out.empty() ? r.out : r.out.substr(0, r.out.size() - 1);
}

tl::XML::CXMLElement Parse(const std::string& text)
{
    tl::XML::CXMLElement root;
    tl::XML::CXMLTreeBuilder builder(root);
    EXPECT_EQ(0, builder.BuildFromSingleBuffer(text.data(), text.size())) << text;
    return root;
}

std::string Children(const tl::XML::CXMLElement& element)
{
    std::string names;
    for (const tl::XML::CXMLElement* child : element.GetSubElements())
        names += (names.empty() ? "" : " ") + std::string(child->GetNameText());
    return names;
}

class StaticText : public testing::Test {
protected:
    void SetUp() override
    {
        tl::Platform::SetCharacterWidth(-1, 10);
        tl::Platform::SetLineHeight(12);
    }
    tl::ZTResContainerType* m_Container = nullptr;
};

const char* kFullWindow = "<TextWin>"
                          "<Font><Name>Arial</Name><Size>14</Size>"
                          "<Color red=\"1\" green=\"2\" blue=\"3\" alpha=\"4\"/></Font>"
                          "<PositionRect left=\"20\" top=\"10\" width=\"100\" height=\"20\"/>"
                          "<DontShowOnHover/>"
                          "<TextWinRect left=\"22\" top=\"12\" width=\"80\" height=\"16\"/>"
                          "<TextTruncRule>TruncTextToEnd</TextTruncRule>"
                          "<Image Type=\"Background\" ResID=\"5\"/>"
                          "<Image ResID=\"6\"/>"
                          "<Image Type=\"EraseBitmap\" ResID=\"77\"/>"
                          "<Unknown>ignored</Unknown>"
                          "</TextWin>";

TEST_F(StaticText, StartsEmpty)
{
    ZCStaticText window(m_Container);
    EXPECT_STREQ(window.GetText().c_str(), "");
    EXPECT_EQ(window.GetTruncMode(), tl::TruncTextToMiddle);
    EXPECT_FALSE(window.HasEraseBitmap());
    EXPECT_FALSE(window.IsShowOnHover());
    EXPECT_FALSE(window.IsDontShowOnHover());
    EXPECT_EQ(window.GetDrawableRect(), ZURect<short>());
    EXPECT_EQ(window.GetTextWinRect(), ZURect<short>());
    EXPECT_EQ(window.ResourceContainer(), &m_Container);
}

TEST_F(StaticText, SetTextFitsTheWindowWidthByItsMode)
{
    const std::string long200(200, 'x');
    struct Case {
        tl::ETruncationTextMode mode;
        ZURect<short> rect;
        std::string text;
        std::string shown;
    } const cases[] = {
        {tl::TruncTextToMiddle, {10, 20, 30, 120}, "Threshold Level", "Thre...vel"},
        {tl::TruncTextToEnd, {10, 20, 30, 120}, "Threshold Level", "Thresho..."},
        {tl::DontTruncText, {10, 20, 30, 120}, "Threshold Level", "Threshold Level"},
        {tl::TruncTextToMiddle, {10, 20, 30, 120}, "Gain", "Gain"},
        {tl::TruncTextToMiddle, {}, "Threshold Level", "Threshold Level"},             // no width yet
        {tl::TruncTextToEnd, {10, 120, 30, 20}, "Threshold Level", "Threshold Level"}, // inverted
        {tl::DontTruncText, {10, 20, 30, 120}, long200, std::string(127, 'x')},
        {tl::TruncTextToMiddle, {}, long200, std::string(127, 'x')},
    };
    for (const Case& c : cases) {
        ZCStaticText window(m_Container);
        window.SetDrawableRect(c.rect);
        window.SetTruncMode(c.mode);
        EXPECT_EQ(window.SetText(c.text.c_str()), 0);
        EXPECT_EQ(std::string(window.GetText().c_str()), c.shown) << c.text << " mode " << c.mode;
        tl::ZCFixedString<15> out;
        window.GetText(out);
        EXPECT_EQ(std::string(out.c_str()), c.shown.substr(0, 15));
    }
}

TEST_F(StaticText, EqualTextMakesNoMeasurementNullIsNotEqual)
{
    ZCStaticText window(m_Container);
    window.SetDrawableRect(ZURect<short>(10, 20, 30, 120));
    window.SetText("Threshold Level");
    ASSERT_STREQ(window.GetText().c_str(), "Thre...vel");
    const short width = window.GetTextObject().GetTextWidth();

    int queries = tl::Platform::TextExtentQueryCount();
    EXPECT_EQ(window.SetText("Thre...vel"), 0);
    EXPECT_EQ(tl::Platform::TextExtentQueryCount(), queries);
    EXPECT_EQ(window.GetTextObject().GetTextWidth(), width);

    // The full text is not what is shown: fitted again, to the same result.
    window.SetText("Threshold Level");
    EXPECT_GT(tl::Platform::TextExtentQueryCount(), queries);
    EXPECT_STREQ(window.GetText().c_str(), "Thre...vel");

    window.SetText(nullptr);
    EXPECT_STREQ(window.GetText().c_str(), "");
    EXPECT_EQ(window.GetTextObject().GetTextWidth(), 0);
}

TEST_F(StaticText, TextRectangleOnlyWhenNotEmpty)
{
    const ZURect<short> windowRect(10, 20, 30, 120);
    const ZURect<short> cases[][2] = {
        // text rectangle, expected
        {{}, windowRect},
        {{12, 30, 28, 30}, windowRect}, // left equals right
        {{12, 30, 12, 90}, windowRect}, // top equals bottom
        {{28, 30, 12, 90}, windowRect}, // inverted
        {{12, 30, 28, 90}, {12, 30, 28, 90}},
    };
    for (const auto& c : cases) {
        ZCStaticText window(m_Container);
        window.SetDrawableRect(windowRect);
        window.SetTextWinRect(c[0]);
        EXPECT_EQ(window.GetTextWinRect(), c[1]);
    }
}

TEST_F(StaticText, DrawsPlainInAFrameAndRelativeToARectangle)
{
    ZCStaticText window(m_Container);
    window.SetDrawableRect(ZURect<short>(10, 20, 30, 120));
    window.SetTextColor(tl::ZCRGBAColor(9, 8, 7, 255));
    EXPECT_EQ(window.GetTextColor().red, 9);
    window.SetText("Gain");
    {
        tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
        EXPECT_EQ(window.GetDrawInstructions(writer), 0);
        EXPECT_EQ(Decode(writer, window), "tnof:Tahoma:12:9,8,7,255 data:text:Gain dTXT:text");
    }
    const tl::XML::CXMLElement erase = Parse("<W><Image Type=\"EraseBitmap\" ResID=\"1234\"/></W>");
    window.ReadFromXML(&erase);
    ASSERT_TRUE(window.HasEraseBitmap());
    const std::string content = "ePNG:1234:0 tnof:Tahoma:12:9,8,7,255 data:text:Gain dTXT:text";

    struct Case {
        const char* what;
        int form; // 0 plain, 1 in rect, 2 relative
        ZURect<short> textRect, rect;
        std::string expected;
    } const cases[] = {
        {"plain", 0, {}, {}, content},
        {"in a rectangle", 1, {}, {5, 6, 25, 86}, "BFRM:window:6,5,80,20 " + content + " EFRM"},
        {"relative, offset text rectangle",
         2,
         {12, 30, 28, 110},
         {10, 20, 40, 200},
         "BFRM:window:10,2,80,16 " + content + " EFRM"},
        {"relative, window rectangle", 2, {}, {0, 0, 100, 300}, "BFRM:window:20,10,100,20 " + content + " EFRM"},
        {"relative to itself draws plainly", 2, {12, 30, 28, 110}, {12, 30, 28, 110}, content},
        {"relative to the window rectangle draws plainly", 2, {12, 30, 28, 30}, {10, 20, 30, 120}, content},
    };
    for (const Case& c : cases) {
        window.SetTextWinRect(c.textRect);
        tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
        const int status = c.form == 0   ? window.GetDrawInstructions(writer)
                           : c.form == 1 ? window.GetDrawInstructionsInRect(writer, c.rect)
                                         : window.GetDrawInstructionsRelativeTo(writer, c.rect);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(Decode(writer, window), c.expected) << c.what;
    }
}

TEST_F(StaticText, ReadsEveryKnownChildInOrder)
{
    ZCStaticText window(m_Container);
    const tl::XML::CXMLElement element = Parse(kFullWindow);
    window.ReadFromXML(&element);
    EXPECT_STREQ(window.GetTextObject().GetFontDescription().name.c_str(), "Arial");
    EXPECT_EQ(window.GetTextObject().GetFontDescription().size, 14);
    EXPECT_EQ(window.GetTextColor().blue, 3);
    EXPECT_EQ(window.GetTextColor().alpha, 4);
    EXPECT_EQ(window.GetDrawableRect(), ZURect<short>(10, 20, 30, 120));
    EXPECT_FALSE(window.IsShowOnHover());
    EXPECT_TRUE(window.IsDontShowOnHover());
    EXPECT_EQ(window.GetTextWinRect(), ZURect<short>(12, 22, 28, 102));
    EXPECT_EQ(window.GetTruncMode(), tl::TruncTextToEnd);
    EXPECT_EQ(window.GetEraseImage().GetResID(), 77);

    // Without "PositionRect" the rectangle the caller set stays.
    ZCStaticText placed(m_Container);
    placed.SetDrawableRect(ZURect<short>(1, 2, 3, 4));
    const tl::XML::CXMLElement others = Parse("<W><Image Type=\"Background\" ResID=\"5\"/><ShowOnHover/></W>");
    placed.ReadFromXML(&others);
    EXPECT_EQ(placed.GetDrawableRect(), ZURect<short>(1, 2, 3, 4));
    EXPECT_FALSE(placed.HasEraseBitmap());
    EXPECT_TRUE(placed.IsShowOnHover());
    placed.ReadFromXML(nullptr);

    struct Rule {
        const char* text;
        tl::ETruncationTextMode mode;
    } const rules[] = {{"DontTruncText", tl::DontTruncText},
                       {"TruncTextToMiddle", tl::TruncTextToMiddle},
                       {"TruncTextToEnd", tl::TruncTextToEnd},
                       {"TruncShortenText", tl::TruncShortenText},
                       {"truncTextToEnd", tl::TruncShortenText}, // other text: unchanged
                       {"", tl::TruncShortenText}};
    ZCStaticText ruled(m_Container);
    for (const Rule& r : rules) {
        const tl::XML::CXMLElement rule = Parse(std::string("<W><TextTruncRule>") + r.text + "</TextTruncRule></W>");
        ruled.ReadFromXML(&rule);
        EXPECT_EQ(ruled.GetTruncMode(), r.mode) << r.text;
    }
}

TEST_F(StaticText, WritesOnlyWhatIsSet)
{
    ZCStaticText fresh(m_Container);
    tl::XML::CXMLElement plain("TextWin", "");
    EXPECT_EQ(fresh.WriteToXML(&plain), &plain);
    EXPECT_EQ(Children(plain), "Font");
    EXPECT_EQ(fresh.WriteToXML(nullptr), nullptr);

    // Any non-zero coordinate writes the rectangle; "ShowOnHover" wins.
    ZCStaticText both(m_Container);
    both.SetDrawableRect(ZURect<short>(0, 0, 0, 5));
    const tl::XML::CXMLElement flags = Parse("<W><DontShowOnHover/><ShowOnHover/></W>");
    both.ReadFromXML(&flags);
    tl::XML::CXMLElement written("TextWin", "");
    both.WriteToXML(&written);
    EXPECT_EQ(Children(written), "Font PositionRect ShowOnHover");

    ZCStaticText full(m_Container);
    const tl::XML::CXMLElement element = Parse(kFullWindow);
    full.ReadFromXML(&element);
    tl::XML::CXMLElement out("TextWin", "");
    full.WriteToXML(&out);
    EXPECT_EQ(Children(out), "Font PositionRect DontShowOnHover TextWinRect TextTruncRule Image");
}

TEST_F(StaticText, WrittenFormParsesWithPythonAndReadsBackEqual)
{
    ZCStaticText window(m_Container);
    const tl::XML::CXMLElement element = Parse(kFullWindow);
    window.ReadFromXML(&element);
    window.SetText("Gain");
    tl::XML::CXMLElement written("TextWin", "");
    window.WriteToXML(&written);
    std::string text;
    tl::XML::WriteXMLToString(text, &written, false, false, 0);

    const auto python = RunPython("import sys, xml.etree.ElementTree as E\n"
                                  "r = E.fromstring(sys.stdin.read())\n"
                                  "p, i = r.find('PositionRect'), r.find('Image')\n"
                                  "print(' '.join(c.tag for c in r))\n"
                                  "print(' '.join(c.tag for c in r.find('Font')))\n"
                                  "print(p.get('left'), p.get('top'), p.get('width'), p.get('height'))\n"
                                  "print(i.get('Type'), i.get('ResID'))\n"
                                  "print(E.tostring(r, encoding='unicode'), end='')\n",
                                  {}, text);
    ASSERT_EQ(python.status, 0) << python.out;
    const std::string lines = python.out.substr(0, python.out.find('<'));
    EXPECT_EQ(lines, "Font PositionRect DontShowOnHover TextWinRect TextTruncRule Image\n"
                     "Color Alignment Name Size\n"
                     "20 10 100 20\n"
                     "EraseBitmap 77\n");

    ZCStaticText back(m_Container);
    const tl::XML::CXMLElement reparsed = Parse(python.out.substr(lines.size()));
    back.ReadFromXML(&reparsed);
    EXPECT_TRUE(back.GetTextObject().GetFontDescription() == window.GetTextObject().GetFontDescription());
    EXPECT_EQ(back.GetTextColor().green, 2);
    EXPECT_EQ(back.GetDrawableRect(), window.GetDrawableRect());
    EXPECT_EQ(back.IsShowOnHover(), window.IsShowOnHover());
    EXPECT_EQ(back.IsDontShowOnHover(), window.IsDontShowOnHover());
    EXPECT_EQ(back.GetEraseImage().GetResID(), 77);
    EXPECT_EQ(back.GetTextWinRect(), window.GetTextWinRect());
    EXPECT_NE(back.GetTextWinRect(), back.GetDrawableRect());
    EXPECT_EQ(back.GetTruncMode(), tl::TruncTextToEnd);
}

TEST_F(StaticText, CopiesCarryEveryMember)
{
    ZCStaticText source(m_Container);
    const tl::XML::CXMLElement element = Parse(kFullWindow);
    source.ReadFromXML(&element);
    source.SetText("Gain");
    source.Hide();

    tl::ZTResContainerType* otherContainer = nullptr;
    ZCStaticText assigned(otherContainer);
    assigned = source;
    const ZCStaticText copy(source);
    for (const ZCStaticText* w : {&copy, static_cast<const ZCStaticText*>(&assigned)}) {
        EXPECT_STREQ(w->GetText().c_str(), "Gain");
        EXPECT_TRUE(w->GetTextObject() == source.GetTextObject());
        EXPECT_EQ(w->GetDrawableRect(), source.GetDrawableRect());
        EXPECT_EQ(w->GetTextWinRect(), source.GetTextWinRect());
        EXPECT_EQ(w->GetTruncMode(), tl::TruncTextToEnd);
        EXPECT_EQ(w->GetEraseImage().GetResID(), 77);
        EXPECT_TRUE(w->IsDontShowOnHover());
        EXPECT_TRUE(w->IsHidden());
        EXPECT_EQ(w->ResourceContainer(), &m_Container);
        EXPECT_EQ(w->GetEraseImage().ResourceContainer(), &m_Container);
    }
}

} // namespace
} // namespace tolva_test
