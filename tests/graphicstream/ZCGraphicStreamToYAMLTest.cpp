/*
 * Builds graphic streams piece by piece in a std::string, runs them through
 * ZCGraphicStreamToYAML::ExecStream and checks the text from GetYamlStr by loading it in Python. A
 * stream begins with its head, goes on with data, commands and optional frames, and ends with
 * kEndStream; the order of the calls that append to the string is the order of the entries in the
 * expected contents. Because loaded data is compared, the layout, quoting and key order of the
 * YAML may change freely, while key names, values and list order may not.
 */
#include "StreamBytes.h"
#include "support/TestEnvironment.h"

#include "foundation/ZTErrName.h"
#include "graphicstream/ZCGraphicStreamToYAML.h"

#include <gtest/gtest.h>

#include <cstring>
#include <locale>
#include <memory>
#include <stdexcept>

namespace tl = TOLVA_NAMESPACE;
namespace gs = TOLVA_NAMESPACE::tlGS;
using tolva_test::Put;
using tolva_test::PutData;
using tolva_test::PutHeader;
using tolva_test::PutText;

namespace {

// Loads the YAML with PyYAML and compares it as data with a python literal.
void ExpectYamlEquals(const std::string& yaml, const std::string& expected)
{
    // The expected text is pasted in as source, so it must be a valid Python literal. Python
    // treats 1 and 1.0 as equal, so this check cannot tell an integer from a float of the same
    // value, but it does tell the string '12' from the number 12. On a difference the script
    // prints what it loaded and exits with 1.
    const std::string script = "import sys, yaml, pprint\n"
                               "got = yaml.safe_load(sys.stdin.read())\n"
                               "want = " +
                               expected +
                               "\n"
                               "if got != want:\n"
                               "    pprint.pprint(got)\n"
                               "    sys.exit(1)\n"
                               "print('same')\n";
    const auto result = tolva_test::RunPython(script, {}, yaml);
    // The raw YAML is printed as well, because text that fails to load never reaches pprint.
    EXPECT_EQ(result.status, 0) << result.out << "\n" << yaml;
}

// The switches are members of the converter, so a subclass sets them in its constructor, before
// ExecStream handles the first command.
struct ZeroSwitch : gs::ZCGraphicStreamToYAML {
    explicit ZeroSwitch(bool zeros, bool specials = true)
    {
        m_emitZeroValues = zeros;
        m_emitSpecialTexts = specials;
    }
};

} // namespace

TEST(GraphicStreamToYAML, FrameWithASolidRectangle)
{
    // Four corners as x, y pairs. The element count is in single numbers, not points, so they give
    // num_elements 8.
    const short corners[8] = {0, 0, 100, 0, 100, 20, 0, 20};
    std::string bytes;
    Put(bytes, tolva_test::StreamHead(400, 300));
    Put(bytes, tolva_test::FrameHead(10, 20, 100, 20, 7));
    PutData(bytes, gs::kTypeInt16, gs::kPurposePoint2D, corners, 8);
    // Fields not set here keep the defaults of the struct, and these show up in the expected text:
    // stroke_width 1.0, stroke_pattern 65535 and a scale of 1.0.
    tl::SGSDrawVertices polygon;
    polygon.method = gs::kMethodPolygon;
    polygon.flags = 1;
    polygon.draw_color = {255, 0, 0, 255};
    Put(bytes, polygon);
    PutHeader(bytes, gs::kEndFrame);
    PutHeader(bytes, gs::kEndStream);

    gs::ZCGraphicStreamToYAML yaml;
    ASSERT_EQ(yaml.ExecStream(bytes.data(), bytes.size()), tl::eNoErr);
    // The frame comes directly after the stream head, so its stream_offset of 112 is the size of
    // that head. It has to change here if the head grows.
    ExpectYamlEquals(yaml.GetYamlStr(), R"({'stream': {
        'owner': 0, 'rect': {'x': 0, 'y': 0, 'w': 400, 'h': 300}, 'StreamSignature': [1, 0, 0, 0],
        'contents': [{'frame': {
            'stream_offset': 112, 'owner': 7, 'rect': {'x': 10, 'y': 20, 'w': 100, 'h': 20},
            'contents': [
                {'DataHere': {'type': 'int16', 'purpose': 'Point2D', 'num_elements': 8,
                              'the_data': [0, 0, 100, 0, 100, 20, 0, 20]}},
                {'DrawVertices': {'method': 'Polygon', 'flags': ['NoAntialias'], 'stroke_width': 1.0,
                                  'stroke_pattern': 65535,
                                  'draw_color': {'red': 255, 'green': 0, 'blue': 0, 'alpha': 255},
                                  'logical_size': {'w': 0, 'h': 0},
                                  'scale': {'h': 1.0, 'v': 1.0, 'z': 1.0}}}]}}]}})");
}

TEST(GraphicStreamToYAML, EveryCommandKind)
{
    // PutDataPtr stores the address and not the numbers, so this array has to stay alive until
    // ExecStream has run.
    static const float pointed[2] = {0.5f, -2.25f};
    const signed char bytes8[3] = {-1, 0, 127};
    const unsigned char colours[4] = {1, 2, 3, 255};
    // -70000 does not fit in 16 bits, so a reader that took these elements as int16 would fail
    // here.
    const int ints[2] = {-70000, 5};
    std::string bytes;
    Put(bytes, tolva_test::StreamHead(10, 10));
    PutText(bytes, gs::kPurposeResourcesBaseURL, "/res");
    PutText(bytes, gs::kPurposeRemark, "a remark");
    PutText(bytes, gs::kPurposeMetaData, "ParamID: 3");
    // A text without characters is expected as an empty list, not as an empty string.
    PutText(bytes, gs::kPurposeText, "");
    PutData(bytes, gs::kTypeInt8, gs::kPurposePoint2D, bytes8, 3);
    PutData(bytes, gs::kTypeUInt8, gs::kPurposeRGBAColor, colours, 4);
    PutData(bytes, gs::kTypeInt32, gs::kPurposePoint2D, ints, 2);
    tolva_test::PutDataPtr(bytes, gs::kTypeFloat, gs::kPurposePoint2D, pointed, 2);
    tl::SGSFrameRotate rotate;
    rotate.angleDegrees = 90;
    rotate.xOffset = -3;
    rotate.yOffset = 4;
    Put(bytes, rotate);
    // clip_rect is left unset. The plain converter writes zero values, so it still appears with
    // four zeros.
    tl::SGSDrawPNG png;
    png.ResID = 1001;
    png.draw_rect = {1, 2, 3, 4};
    Put(bytes, png);
    tl::SGSDrawText text;
    // The two alignments have no keys of their own in the output; they are expected as names in
    // the flags list, horizontal first.
    text.hAlign = gs::kAlignLeft;
    text.vAlign = gs::kAlignBottom;
    Put(bytes, text);
    tl::SGSDrawOval oval;
    oval.sweep_angle = 360.0f;
    oval.slices_num = 20;
    oval.rect = {0, 0, 8, 8};
    Put(bytes, oval);
    // Clipping uses the same struct as drawing. The id in the header alone turns the entry from
    // DrawVertices into ClipVertices, with the same keys below it.
    tl::SGSDrawVertices clip;
    clip.header.id = gs::kClipVertices;
    clip.method = gs::kMethodLineStrip;
    // 0x7 sets the three lowest bits, which give the three names in the expected list, in bit
    // order.
    clip.flags = 0x7 | 0x100; // an unnamed bit is skipped
    Put(bytes, clip);
    tl::SGSClipRect clipRect;
    clipRect.rect = {1, 1, 5, 5};
    Put(bytes, clipRect);
    tl::SGSFont font;
    std::memset(font.name, 'F', sizeof(font.name)); // fills the field, no terminator
    font.size = 9;
    // Unlike the flags of the vertices, font flags are expected as the plain number 3.
    font.flags = 3;
    Put(bytes, font);
    // This command and the next leave no entry in the expected contents, which end with the font.
    // They must not stop the run either: ExecStream still has to return eNoErr.
    PutHeader(bytes, gs::kOldStyleDraw, 16);
    PutHeader(bytes, gs::FourCCValue(0x41424344), 8);
    PutHeader(bytes, gs::kEndStream);

    gs::ZCGraphicStreamToYAML yaml;
    // The third argument lets the converter follow addresses in the stream. Without it the float
    // entry would have no the_data, as the last test here shows.
    ASSERT_EQ(yaml.ExecStream(bytes.data(), bytes.size(), true), tl::eNoErr);
    ExpectYamlEquals(yaml.GetYamlStr(), R"({'stream': {
        'owner': 0, 'rect': {'x': 0, 'y': 0, 'w': 10, 'h': 10}, 'StreamSignature': [1, 0, 0, 0],
        'contents': [
          {'resources_base_url': '/res'},
          {'Remark': 'a remark'},
          {'MetaData': 'ParamID: 3'},
          {'DataHere': {'type': 'char', 'purpose': 'Text', 'num_elements': 0, 'the_data': []}},
          {'DataHere': {'type': 'int8', 'purpose': 'Point2D', 'num_elements': 3, 'the_data': [-1, 0, 127]}},
          {'DataHere': {'type': 'uint8', 'purpose': 'RGBAColor', 'num_elements': 4, 'the_data': [1, 2, 3, 255]}},
          {'DataHere': {'type': 'int32', 'purpose': 'Point2D', 'num_elements': 2, 'the_data': [-70000, 5]}},
          {'DataHere': {'type': 'float', 'purpose': 'Point2D', 'num_elements': 2, 'the_data': [0.5, -2.25]}},
          {'RotateFrame': {'angleDegrees': 90, 'xOffset': -3, 'yOffset': 4}},
          {'DrawPNG': {'ResID': 1001, 'draw_rect': {'x': 1, 'y': 2, 'w': 3, 'h': 4},
                       'clip_rect': {'x': 0, 'y': 0, 'w': 0, 'h': 0}}},
          {'DrawText': {'owner': 0, 'flags': ['Left', 'Bottom']}},
          {'DrawOval': {'rect': {'x': 0, 'y': 0, 'w': 8, 'h': 8},
                        'draw_color': {'red': 0, 'green': 0, 'blue': 0, 'alpha': 255},
                        'stroke_width': 1.0, 'start_angle': 0.0, 'sweep_angle': 360.0, 'slices_num': 20}},
          {'ClipVertices': {'method': 'LineStrip', 'flags': ['NoAntialias', 'ColorsInData', 'eDrawInXORMode'],
                            'stroke_width': 1.0, 'stroke_pattern': 65535,
                            'draw_color': {'red': 0, 'green': 0, 'blue': 0, 'alpha': 255},
                            'logical_size': {'w': 0, 'h': 0}, 'scale': {'h': 1.0, 'v': 1.0, 'z': 1.0}}},
          {'ClipRect': {'rect': {'x': 1, 'y': 1, 'w': 5, 'h': 5}}},
          {'font': {'name': 'FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF', 'size': 9, 'flags': 3,
                    'color': {'red': 0, 'green': 0, 'blue': 0, 'alpha': 255}}}]}})");
}

TEST(GraphicStreamToYAML, NumbersAndTextsKeepTheirValues)
{
    // A host that made German its global locale: yaml-cpp's own number
    // streams would write "0,5" and "65.535".
    struct GlobalLocale {
        // The std::locale constructor throws std::runtime_error for an unknown name. That happens
        // before the global locale is touched, so the skipped case has nothing to restore.
        GlobalLocale() { std::locale::global(std::locale("de_DE.utf8")); }
        ~GlobalLocale() { std::locale::global(std::locale::classic()); }
    };
    // Declared outside the try block so that the German locale lasts through ExecStream. If an
    // assertion leaves the test early, the destructor still puts the classic locale back for the
    // tests that follow.
    std::unique_ptr<GlobalLocale> german;
    try {
        german = std::make_unique<GlobalLocale>();
    } catch (const std::runtime_error&) {
        GTEST_SKIP() << "no de_DE.utf8 locale";
    }
    // 0.1f is not exactly 0.1. Nine significant digits, 0.100000001, are enough to get the same
    // float back, and the expected text asks for exactly that number.
    const float values[3] = {0.5f, -1250.25f, 0.1f};
    std::string bytes;
    // A width of 1200 has enough digits for a thousands separator: written as "1.200" it would
    // load as 1.2.
    Put(bytes, tolva_test::StreamHead(1200, 10));
    PutData(bytes, gs::kTypeFloat, gs::kPurposePoint2D, values, 3);
    tl::SGSDrawVertices line;
    line.method = gs::kMethodLineStrip;
    line.stroke_width = 1.5f;
    Put(bytes, line);
    // Texts that would read as a number, a boolean or null when not quoted.
    PutText(bytes, gs::kPurposeText, "12");
    PutText(bytes, gs::kPurposeText, "On");
    PutText(bytes, gs::kPurposeRemark, "null");
    // num_elements stays 4 because it counts bytes, although the last byte is replaced in the
    // output.
    PutText(bytes, gs::kPurposeText, "caf\xe9"); // not UTF-8: the document must stay readable
    tl::SGSFont font;
    // Copies four letters and no terminator, so the expected name relies on the rest of the field
    // being zero already.
    std::memcpy(font.name, "true", 4);
    font.size = 12;
    Put(bytes, font);
    PutHeader(bytes, gs::kEndStream);

    gs::ZCGraphicStreamToYAML yaml;
    ASSERT_EQ(yaml.ExecStream(bytes.data(), bytes.size()), tl::eNoErr);
    // ExecStream has run under the German locale; the classic one is back before the Python check
    // starts.
    german.reset();
    ExpectYamlEquals(yaml.GetYamlStr(), R"({'stream': {
        'owner': 0, 'rect': {'x': 0, 'y': 0, 'w': 1200, 'h': 10}, 'StreamSignature': [1, 0, 0, 0],
        'contents': [
          {'DataHere': {'type': 'float', 'purpose': 'Point2D', 'num_elements': 3,
                        'the_data': [0.5, -1250.25, 0.100000001]}},
          {'DrawVertices': {'method': 'LineStrip', 'flags': [], 'stroke_width': 1.5, 'stroke_pattern': 65535,
                            'draw_color': {'red': 0, 'green': 0, 'blue': 0, 'alpha': 255},
                            'logical_size': {'w': 0, 'h': 0}, 'scale': {'h': 1.0, 'v': 1.0, 'z': 1.0}}},
          {'DataHere': {'type': 'char', 'purpose': 'Text', 'num_elements': 2, 'the_data': '12'}},
          {'DataHere': {'type': 'char', 'purpose': 'Text', 'num_elements': 2, 'the_data': 'On'}},
          {'Remark': 'null'},
          {'DataHere': {'type': 'char', 'purpose': 'Text', 'num_elements': 4, 'the_data': 'caf\ufffd'}},
          {'font': {'name': 'true', 'size': 12, 'flags': 0,
                    'color': {'red': 0, 'green': 0, 'blue': 0, 'alpha': 255}}}]}})");
}

TEST(GraphicStreamToYAML, ZeroValuesAndSpecialTextsCanBeLeftOut)
{
    std::string bytes;
    // Owner and rectangle are all zero, so both keys vanish from the stream entry. The zeros
    // inside StreamSignature stay, since dropping list elements would shift the others.
    Put(bytes, tolva_test::StreamHead(0, 0));
    Put(bytes, tolva_test::FrameHead(0, 0, 5, 6));
    // Left out because of the second switch. The base URL in the next line is also text data, but
    // it is kept.
    PutText(bytes, gs::kPurposeRemark, "hidden");
    PutText(bytes, gs::kPurposeResourcesBaseURL, "/always");
    // With each value left out the command still shows as an empty map, so the list keeps one
    // entry for it.
    Put(bytes, tl::SGSDrawText());
    tl::SGSDrawPNG png;
    png.ResID = 5;
    // Zeros are dropped inside a rectangle too: x and y go, w and h stay. The unset clip_rect
    // loses all four and disappears with its key.
    png.draw_rect = {0, 0, 3, 4};
    Put(bytes, png);
    PutHeader(bytes, gs::kEndFrame);
    PutHeader(bytes, gs::kEndStream);

    ZeroSwitch yaml(false, false);
    ASSERT_EQ(yaml.ExecStream(bytes.data(), bytes.size()), tl::eNoErr);
    ExpectYamlEquals(yaml.GetYamlStr(), R"({'stream': {'StreamSignature': [1, 0, 0, 0], 'contents': [
        {'frame': {'stream_offset': 112, 'rect': {'w': 5, 'h': 6}, 'contents': [
            {'resources_base_url': '/always'},
            {'DrawText': {}},
            {'DrawPNG': {'ResID': 5, 'draw_rect': {'w': 3, 'h': 4}}}]}}]}})");
}

TEST(GraphicStreamToYAML, PointerDataOfAnotherProcessShowsNoValues)
{
    std::string bytes;
    Put(bytes, tolva_test::StreamHead(1, 1));
    const float elsewhere[4] = {1, 2, 3, 4}; // stands for memory of another process: never read
    tolva_test::PutDataPtr(bytes, gs::kTypeFloat, gs::kPurposePoint2D, elsewhere, 4);
    tolva_test::PutDataPtr(bytes, gs::kTypeChar, gs::kPurposeText, "text", 4);
    PutHeader(bytes, gs::kEndStream);
    gs::ZCGraphicStreamToYAML yaml;
    // Without the third argument addresses are not followed. Type, purpose and count stand in the
    // stream itself and are still written; the the_data key is missing, for numbers and text
    // alike.
    ASSERT_EQ(yaml.ExecStream(bytes.data(), bytes.size()), tl::eNoErr);
    ExpectYamlEquals(yaml.GetYamlStr(), R"({'stream': {
        'owner': 0, 'rect': {'x': 0, 'y': 0, 'w': 1, 'h': 1}, 'StreamSignature': [1, 0, 0, 0],
        'contents': [{'DataHere': {'type': 'float', 'purpose': 'Point2D', 'num_elements': 4}},
                     {'DataHere': {'type': 'char', 'purpose': 'Text', 'num_elements': 4}}]}})");
}
