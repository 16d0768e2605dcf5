/*
 * Writes drawing commands with the binary writer, turns the stream into an SVG element tree and
 * checks the elements, attributes and, for two tests, the rendered pixels. The stream and frame
 * writers are scoped objects: their destructors write the closing records, inner before outer, so
 * each block has to end before Render is called. Render executes the writer's bytes on a converter
 * bound to a root element, and Walk and Attrib then read the tree. RenderPixels goes further and
 * needs xmllint, rsvg-convert and Python. The last tests cover the conversions of data, colours
 * and rectangles on their own.
 */
#include "support/FailingAllocation.h"
#include "support/TestEnvironment.h"

#include "foundation/ZCStNumericLocale.h"
#include "foundation/ZTErrName.h"
#include "graphicstream/GraphicStreamConversions.h"
#include "graphicstream/ZCGSArrays.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "graphicstream/ZCGraphicStreamToSVG.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <sstream>

namespace tl = TOLVA_NAMESPACE;
namespace gs = TOLVA_NAMESPACE::tlGS;
using tl::XML::CXMLElement;

namespace {

const tl::ZCRGBAColor kRed(255, 0, 0, 255);

std::string Attrib(const CXMLElement* element, const char* name)
{
    std::string value;
    if (element == nullptr || !element->GetAttrib(name, value)) {
        return "<none>";
    }
    return value;
}

// Renders the writer's stream into root; answers ExecStream's status.
int Render(gs::ZCGraphicStreamBinaryWriter& writer, CXMLElement&, gs::ZCGraphicStreamToSVG& svg)
{
    tl::Utils::ZCStMemObj& bytes = writer.GetStreamMemObj();
    // The last argument marks the stream as one of this process, so data records that hold
    // addresses would be followed too.
    return svg.ExecStream(bytes.GetPtr(), bytes.GetPtrSize(), true);
}

int Render(gs::ZCGraphicStreamBinaryWriter& writer, CXMLElement& root)
{
    gs::ZCGraphicStreamToSVG svg(&root);
    return Render(writer, root, svg);
}

tl::SGSStream Head(int w, int h)
{
    tl::SGSStream head;
    head.rect.w = w;
    head.rect.h = h;
    return head;
}

// The deepest element on the path of first children with these names.
const CXMLElement* Walk(const CXMLElement& from, std::initializer_list<const char*> names)
{
    // Once a name is not found, the null is carried through the remaining names. An empty list
    // answers the starting element.
    const CXMLElement* at = &from;
    for (const char* name : names) {
        at = at ? at->SubElement(name) : nullptr;
    }
    return at;
}

// Channels run from 0 to 255. They are plain ints so that -1 can mark a pixel that could not be
// read.
struct Pixel {
    int r, g, b, a;
};

// Writes the SVG, checks it with xmllint, renders it with rsvg-convert and
// reads the pixels back with a PNG decoder of zlib and struct.
std::vector<Pixel> RenderPixels(const CXMLElement& root, const std::vector<std::pair<int, int>>& at)
{
    std::string text;
    // The tree builder wants a non-const element, hence the cast.
    tl::XML::CXMLTreeBuilder(const_cast<CXMLElement&>(root)).WriteToString(text);
    const std::string dir = tolva_test::MakeTempDir("svg");
    tolva_test::WriteFile(dir + "/in.svg", text);
    // xmllint checks that the document is well-formed before anything is drawn. Its output and the
    // whole document go into the failure message.
    const auto lint = tolva_test::RunProgram({"xmllint", "--noout", dir + "/in.svg"});
    EXPECT_EQ(lint.status, 0) << lint.out << text;
    const auto render = tolva_test::RunProgram({"rsvg-convert", "-o", dir + "/out.png", dir + "/in.svg"});
    EXPECT_EQ(render.status, 0) << render.out << text;
    // The script accepts 8-bit RGBA pictures without interlacing and nothing else. It joins the
    // IDAT chunks, inflates them and undoes the filter named by the first byte of each row,
    // starting from a row of zeros above the picture. For each "x,y" argument it prints four
    // numbers: x = 30 in row 30 reads bytes 120 to 123 of that row.
    static const char* script = R"(
import struct, sys, zlib
data = open(sys.argv[1], 'rb').read()
assert data[:8] == b'\x89PNG\r\n\x1a\n'
pos, idat = 8, b''
while pos < len(data):
    length, kind = struct.unpack('>I4s', data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + length]
    if kind == b'IHDR':
        width, height, depth, colour, _, _, interlace = struct.unpack('>IIBBBBB', body)
        assert depth == 8 and colour == 6 and interlace == 0
    elif kind == b'IDAT':
        idat += body
    pos += 12 + length
raw, stride, rows, prev = zlib.decompress(idat), width * 4, [], bytearray(width * 4)
for y in range(height):
    kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for i in range(stride):
        a = line[i - 4] if i >= 4 else 0
        b = prev[i]
        c = prev[i - 4] if i >= 4 else 0
        if kind == 1: line[i] = (line[i] + a) & 255
        elif kind == 2: line[i] = (line[i] + b) & 255
        elif kind == 3: line[i] = (line[i] + (a + b) // 2) & 255
        elif kind == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    rows.append(line)
    prev = line
for arg in sys.argv[2:]:
    x, y = map(int, arg.split(','))
    print(*rows[y][x * 4:x * 4 + 4])
)";
    // The picture comes first because the script reads its path from the first argument and takes
    // the rest as coordinates.
    std::vector<std::string> args = {dir + "/out.png"};
    for (const auto& [x, y] : at) {
        args.push_back(std::to_string(x) + "," + std::to_string(y));
    }
    const auto decoded = tolva_test::RunPython(script, args);
    EXPECT_EQ(decoded.status, 0) << decoded.out;
    std::vector<Pixel> pixels;
    std::istringstream lines(decoded.out);
    Pixel p;
    while (lines >> p.r >> p.g >> p.b >> p.a) {
        pixels.push_back(p);
    }
    EXPECT_EQ(pixels.size(), at.size());
    // Fills up to the requested count if the decoding fell short, so callers can index the result
    // by position even after a failure.
    pixels.resize(at.size(), Pixel{-1, -1, -1, -1});
    return pixels;
}

} // namespace

TEST(GraphicStreamToSVG, StreamRootAndEmptyFrames)
{
    gs::ZCGraphicStreamBinaryWriter writer;
    {
        // The two objects are destroyed in reverse order, which closes the frame before the
        // stream.
        gs::ZCStGSStreamStructWriter stream(writer, Head(400, 300));
        gs::ZCStGSFrameStructWriter empty(writer, tl::ZURect<int>(0, 0, 10, 10), 0);
    }
    CXMLElement root;
    EXPECT_EQ(Render(writer, root), tl::eNoErr);
    EXPECT_STREQ(root.GetNameText(), "svg");
    EXPECT_EQ(Attrib(&root, "width"), "400px");
    EXPECT_EQ(Attrib(&root, "height"), "300px");
    EXPECT_EQ(Attrib(&root, "version"), "1.1");
    EXPECT_EQ(Attrib(&root, "xmlns"), "http://www.w3.org/2000/svg");
    EXPECT_EQ(Attrib(&root, "xmlns:xlink"), "http://www.w3.org/1999/xlink");
    EXPECT_TRUE(root.empty()); // a frame with nothing drawn leaves no "g"
}

TEST(GraphicStreamToSVG, WireRectangleInAFrame)
{
    gs::ZCGraphicStreamBinaryWriter writer;
    {
        gs::ZCStGSStreamStructWriter stream(writer, Head(200, 100));
        // The rectangle is given as top, left, bottom, right. Hence (5, 10, 25, 110) is a frame at
        // x = 10, y = 5 that is 100 wide and 20 high, as the attributes below confirm.
        gs::ZCStGSFrameStructWriter frame(writer, tl::ZURect<int>(5, 10, 25, 110), 0);
        writer.DrawWireRect(kRed, tl::ZURect<short>(0, 0, 20, 100), 2.0f, 0x00FF);
    }
    CXMLElement root;
    EXPECT_EQ(Render(writer, root), tl::eNoErr);
    const CXMLElement* g = Walk(root, {"g"});
    EXPECT_EQ(Attrib(g, "transform"), "translate(10, 5)");
    EXPECT_EQ(Attrib(g, "width"), "100");
    const CXMLElement* svg = Walk(root, {"g", "svg"});
    EXPECT_EQ(Attrib(svg, "width"), "100");
    EXPECT_EQ(Attrib(svg, "height"), "20");
    EXPECT_EQ(Attrib(svg, "viewBox"), "<none>");
    EXPECT_EQ(Attrib(svg, "preserveAspectRatio"), "none");
    EXPECT_EQ(Attrib(Walk(*svg, {"g"}), "transform"), "translate(0, 0) scale(1, 1)");
    const CXMLElement* line = Walk(*svg, {"g", "polyline"});
    ASSERT_NE(line, nullptr);
    std::istringstream points(Attrib(line, "points"));
    // Reading the list as numbers makes the comparison independent of the white space between
    // them. The fifth point repeats the first and closes the outline.
    std::vector<int> values{std::istream_iterator<int>(points), std::istream_iterator<int>()};
    EXPECT_EQ(values, (std::vector<int>{0, 0, 100, 0, 100, 20, 0, 20, 0, 0}));
    EXPECT_EQ(Attrib(line, "fill"), "none");
    EXPECT_EQ(Attrib(line, "stroke"), "#ff0000");
    EXPECT_EQ(Attrib(line, "stroke-width"), "2px");
    // The pattern 0x00FF has eight bits set and eight clear, which becomes a dash of 8 and a gap
    // of 8.
    EXPECT_EQ(Attrib(line, "stroke-dasharray"), "8 8");
    EXPECT_EQ(Attrib(line, "stroke-pattern"), "<none>");
    EXPECT_EQ(Attrib(line, "vector-effect"), "non-scaling-stroke");
}

TEST(GraphicStreamToSVG, MirroredGraphWithLogicalSize)
{
    const float curve[4] = {0, 0, 1000, 1};
    gs::ZCGraphicStreamBinaryWriter writer;
    {
        gs::ZCStGSStreamStructWriter stream(writer, Head(100, 50));
        writer.DataHere(curve, 4, gs::kPurposePoint2D);
        tl::SGSDrawVertices command;
        command.method = gs::kMethodLineStrip;
        command.logical_size = {1000, 1};
        // A negative scale flips the axis inside the logical size. With a height of 1 a value y
        // lands at 1 - y, which is translate(0, 1) scale(1, -1).
        command.scale.v = -1.0f;
        writer.DrawVertices(command);
        // NaN is taken as mirrored too, and the -2 below comes out as -1, so the amount of the
        // scale has no effect here. Without a logical size the flip uses the frame's 100 by 50,
        // which gives translate(100, 50).
        command.scale.v = std::nanf("");
        command.scale.h = -2.0f;
        command.logical_size = {0, 0};
        writer.DrawVertices(command);
        writer.DrawVertices(command); // no data is consumed: draws again
    }
    CXMLElement root;
    EXPECT_EQ(Render(writer, root), tl::eNoErr);
    ASSERT_EQ(root.size(), 3u);
    EXPECT_EQ(Attrib(root[0], "viewBox"), "0 0 1000 1");
    EXPECT_EQ(Attrib(Walk(*root[0], {"g"}), "transform"), "translate(0, 1) scale(1, -1)");
    EXPECT_EQ(Attrib(root[1], "viewBox"), "<none>");
    EXPECT_EQ(Attrib(Walk(*root[1], {"g"}), "transform"), "translate(100, 50) scale(-1, -1)");
}

TEST(GraphicStreamToSVG, NumbersIgnoreTheThreadLocale)
{
    // Numbers formatted under this locale get a decimal comma, which would break SVG attributes.
    // The object stays alive for the whole test so that writing and rendering both run under it.
    tl::Utils::ZCStNumericLocale german("de_DE.utf8");
    if (!german.IsSwitched()) {
        GTEST_SKIP() << "no de_DE.utf8 locale";
    }
    const float points[4] = {0.5f, 1.25f, 10.5f, 20.75f};
    gs::ZCGraphicStreamBinaryWriter writer;
    {
        gs::ZCStGSStreamStructWriter stream(writer, Head(100, 50));
        writer.DataHere(points, 4, gs::kPurposePoint2D);
        tl::SGSDrawVertices line;
        line.method = gs::kMethodLineStrip;
        line.stroke_width = 1.5f;
        line.draw_color = {0, 0, 255, 128};
        writer.DrawVertices(line);
    }
    CXMLElement root;
    EXPECT_EQ(Render(writer, root), tl::eNoErr);
    const CXMLElement* polyline = Walk(root, {"svg", "g", "polyline"});
    EXPECT_EQ(Attrib(polyline, "points"), "0.5 1.25 10.5 20.75");
    EXPECT_EQ(Attrib(polyline, "stroke-width"), "1.5px"); // not "1,5px"
    // The alpha of 128 becomes 128 / 255 = 0.50196, written with three decimals.
    EXPECT_EQ(Attrib(polyline, "stroke-opacity"), "0.502");
}

TEST(GraphicStreamToSVG, RunningOutOfMemoryStaysInside)
{
    gs::ZCGraphicStreamBinaryWriter writer;
    {
        gs::ZCStGSStreamStructWriter stream(writer, Head(100, 50));
        gs::ZCStGSFrameStructWriter frame(writer, tl::ZURect<int>(0, 0, 20, 100), 0);
        writer.DrawSolidRect(kRed, tl::ZURect<short>(0, 0, 20, 100));
        writer.DrawTheText("level", 0);
    }
    // Every allocation of the rendering fails in turn.
    bool completed = false;
    // Each round allows one more allocation than the one before, until a rendering gets through
    // with none refused. The limit of 10000 ends the loop if that does not happen.
    for (long allowed = 0; allowed < 10000 && !completed; ++allowed) {
        CXMLElement root;
        gs::ZCGraphicStreamToSVG svg(&root);
        int status = tl::eNoErr;
        bool threw = false;
        {
            // The stream, the root and the converter exist before the limit starts, so it applies
            // to the execution alone. The inner block ends it before the checks, which may
            // allocate themselves.
            tolva_test::FailAllocations fail(allowed);
            try {
                status = Render(writer, root, svg);
            } catch (...) {
                threw = true;
            }
            // Has to be read while the limit is in force, as it decides whether this round was a
            // complete rendering.
            completed = !tolva_test::FailAllocations::Refused();
        }
        EXPECT_FALSE(threw) << allowed;
        if (completed) {
            EXPECT_EQ(status, tl::eNoErr);
            EXPECT_NE(Walk(root, {"g", "text"}), nullptr);
        } else if (status != tl::eNoErr) {
            EXPECT_EQ(status, tl::eMemNewFailed) << allowed;
        }
    }
    EXPECT_TRUE(completed);
}

TEST(GraphicStreamToSVG, VerticesWithoutDataDrawNothing)
{
    gs::ZCGraphicStreamBinaryWriter writer;
    {
        gs::ZCStGSStreamStructWriter stream(writer, Head(10, 10));
        // The level does hold data, but it is text. Points are looked up by purpose, so the
        // polygon finds none, adds no element and reports no error.
        writer.DataHereStr("not points");
        tl::SGSDrawVertices command;
        command.method = gs::kMethodPolygon;
        writer.DrawVertices(command);
    }
    CXMLElement root;
    EXPECT_EQ(Render(writer, root), tl::eNoErr);
    EXPECT_TRUE(root.empty());
}

TEST(GraphicStreamToSVG, TextAlignments)
{
    // The frame is 100 wide and 20 high. Centred text therefore sits at 50, 10 and text at the
    // right and bottom at 100, 20. For left and top the position is 0 and the attributes are left
    // out. With no flag set the text starts at the left with a middle baseline.
    struct Case {
        int h, v;
        const char* x;
        const char* y;
        const char* style;
    } cases[] = {
        {gs::kAlignHCenter, gs::kAlignVCenter, "50", "10", "text-anchor: middle;dominant-baseline: middle;"},
        {gs::kAlignRight, gs::kAlignBottom, "100", "20", "text-anchor: end;dominant-baseline: text-after-edge;"},
        {gs::kAlignLeft, gs::kAlignTop, "<none>", "<none>", "text-anchor: start;dominant-baseline: hanging;"},
        {0, 0, "<none>", "<none>", "text-anchor: start;dominant-baseline: middle;"},
    };
    for (const Case& c : cases) {
        gs::ZCGraphicStreamBinaryWriter writer;
        {
            gs::ZCStGSStreamStructWriter stream(writer, Head(200, 100));
            gs::ZCStGSFrameStructWriter frame(writer, tl::ZURect<int>(0, 0, 20, 100), 0);
            writer.Font("Sans", 14, tl::ZCRGBAColor(0, 0x80, 0xff, 0x80), 0);
            writer.DrawTheText("Gain & <level>", 0, c.h, c.v);
        }
        CXMLElement root;
        EXPECT_EQ(Render(writer, root), tl::eNoErr);
        const CXMLElement* text = Walk(root, {"g", "text"});
        ASSERT_NE(text, nullptr);
        // The tree holds the plain characters; escaping of & and < is left to the writing of the
        // document.
        EXPECT_EQ(text->GetText(), "Gain & <level>");
        EXPECT_EQ(Attrib(text, "font-family"), "Sans");
        EXPECT_EQ(Attrib(text, "font-size"), "14");
        EXPECT_EQ(Attrib(text, "x"), c.x);
        EXPECT_EQ(Attrib(text, "y"), c.y);
        EXPECT_EQ(Attrib(text, "style"), c.style);
        EXPECT_EQ(Attrib(text, "fill"), "#0080ff");
        EXPECT_EQ(Attrib(text, "fill-opacity"), "0.502");
    }
}

TEST(GraphicStreamToSVG, TextsThatAreNotUTF8)
{
    // One question mark stands in for each rejected byte, not for each character. The overlong
    // pair gives two and the surrogate three. In the last case U+FFFE gives three and the control
    // character one more, while the tab stays because XML allows it.
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb5", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb5"}, // kept
        {"caf\xe9", "caf?"},                                                                        // Latin-1
        {"\xc3", "?"},                                                                              // cut short
        {"\xc0\xaf \xed\xa0\x80", "?? ???"}, // overlong, surrogate
        {"\xef\xbf\xbe\x01\t", "????\t"},    // U+FFFE, a control character
    };
    for (const Case& c : cases) {
        gs::ZCGraphicStreamBinaryWriter writer;
        // Remarks are switched on before anything is written, since the "desc" element checked
        // below comes from one.
        writer.ActivateRemarks(true);
        {
            gs::ZCStGSStreamStructWriter stream(writer, Head(100, 20));
            writer.Font(c.text, 10, kRed, 0);
            writer.Remark(c.text);
            writer.DrawTheText(c.text, 0);
        }
        CXMLElement root;
        EXPECT_EQ(Render(writer, root), tl::eNoErr);
        // The same string goes through element text, an attribute and a remark, so the replacement
        // has to work in all three places.
        EXPECT_EQ(Walk(root, {"text"})->GetText(), c.expected) << c.text;
        EXPECT_EQ(Attrib(Walk(root, {"text"}), "font-family"), c.expected) << c.text;
        EXPECT_EQ(Walk(root, {"desc"})->GetText(), c.expected) << c.text;
    }
}

TEST(GraphicStreamToSVG, ImagesRemarksAndRotation)
{
    gs::ZCGraphicStreamBinaryWriter writer;
    writer.ActivateRemarks(true);
    {
        gs::ZCStGSStreamStructWriter stream(writer, Head(200, 100));
        // The path becomes a file URL with the space written as %20 and the picture folder of the
        // bundle appended. Image names in the document are then relative to it.
        writer.SpecialText(gs::kPurposeResourcesBaseURL, "/opt/Tolva Audio/Plug.bundle");
        // Written before the frame opens, so the "desc" element ends up directly under the root.
        writer.Remark("background");
        gs::ZCStGSFrameStructWriter frame(writer, tl::ZURect<int>(0, 0, 40, 30), 0);
        // The id -1 stands for no image and leaves no element. Three calls therefore make two
        // images, and the rotation is the third child of the group.
        writer.DrawPNG(short(1234)).DrawPNG(short(-1)).DrawPNG("knob");
        tl::SGSFrameRotate rotate;
        rotate.angleDegrees = 45;
        writer.RotateFrame(rotate);
    }
    CXMLElement root;
    EXPECT_EQ(Render(writer, root), tl::eNoErr);
    EXPECT_EQ(Attrib(&root, "xml:base"), "file:///opt/Tolva%20Audio/Plug.bundle/Contents/Resources/PNG_/");
    EXPECT_EQ(Walk(root, {"desc"})->GetText(), "background");
    const CXMLElement* g = Walk(root, {"g"});
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->size(), 3u);
    EXPECT_EQ(Attrib((*g)[0], "href"), "1234.png");
    // An image without a size of its own takes that of the frame, which is 30 wide and 40 high
    // here.
    EXPECT_EQ(Attrib((*g)[0], "width"), "30");
    EXPECT_EQ(Attrib((*g)[0], "height"), "40");
    EXPECT_EQ(Attrib((*g)[1], "href"), "knob.png");
    EXPECT_STREQ((*g)[2]->GetNameText(), "rf");
    EXPECT_EQ(Attrib((*g)[2], "angleDegrees"), "45");
}

// A clip rectangle becomes a clip path of the image; an empty one (a meter
// at its lowest) keeps its place with no area; none leaves the image alone.
TEST(GraphicStreamToSVG, ClippedImages)
{
    gs::ZCGraphicStreamBinaryWriter writer;
    {
        gs::ZCStGSStreamStructWriter stream(writer, Head(100, 200));
        gs::ZCStGSFrameStructWriter frame(writer, tl::ZURect<int>(10, 20, 170, 36), 0);
        writer.DrawPNG(short(1004));
        writer.DrawPNGAtPositionClipped(short(1005), tl::ZCPoint2D<short>(0, 0), tl::ZURect<short>(80, 0, 160, 16));
        writer.DrawPNGAtPositionClipped(short(1005), tl::ZCPoint2D<short>(0, 0), tl::ZURect<short>(160, 0, 160, 16));
    }
    CXMLElement root;
    ASSERT_EQ(Render(writer, root), tl::eNoErr);
    const CXMLElement* g = Walk(root, {"g"});
    ASSERT_NE(g, nullptr);
    // One plain image and two pairs of clip path and image make five children, each path directly
    // before the image that refers to it.
    ASSERT_EQ(g->size(), 5u);
    EXPECT_STREQ((*g)[0]->GetNameText(), "image");
    EXPECT_EQ(Attrib((*g)[0], "clip-path"), "<none>");
    // Seen from the frame, the clip from top 80 to bottom 160 gives y = 80 and height 80. The one
    // from 160 to 160 gives height 0. The ids count up by letter, and the unclipped image uses
    // none of them.
    const struct {
        size_t at;
        const char* id;
        const char* y;
        const char* height;
    } clips[] = {{1, "clipAAAAAAAA", "80", "80"}, {3, "clipAAAAAAAB", "160", "0"}};
    for (const auto& c : clips) {
        const CXMLElement* path = (*g)[c.at];
        EXPECT_STREQ(path->GetNameText(), "clipPath");
        EXPECT_EQ(Attrib(path, "id"), c.id);
        const CXMLElement* rect = Walk(*path, {"rect"});
        EXPECT_EQ(Attrib(rect, "x"), "0");
        EXPECT_EQ(Attrib(rect, "y"), c.y);
        EXPECT_EQ(Attrib(rect, "width"), "16");
        EXPECT_EQ(Attrib(rect, "height"), c.height);
        const CXMLElement* image = (*g)[c.at + 1];
        EXPECT_EQ(Attrib(image, "href"), "1005.png");
        EXPECT_EQ(Attrib(image, "clip-path"), std::string("url(#") + c.id + ")");
    }
}

TEST(GraphicStreamToSVG, RenderedPixels)
{
    // In logical units of 10 by 10 the polygon covers y from 0 to 5. Mirrored, that is 5 to 10, so
    // in a frame 100 high it fills the rows from 50 to 100.
    const float lowerHalf[8] = {0, 0, 10, 0, 10, 5, 0, 5}; // y up: the lower half once mirrored
    gs::ZCGraphicStreamBinaryWriter writer;
    {
        gs::ZCStGSStreamStructWriter stream(writer, Head(200, 100));
        {
            gs::ZCStGSFrameStructWriter frame(writer, tl::ZURect<int>(10, 10, 50, 60), 0);
            writer.DrawSolidRect(kRed, tl::ZURect<short>(0, 0, 40, 50));
        }
        {
            gs::ZCStGSFrameStructWriter frame(writer, tl::ZURect<int>(0, 100, 100, 200), 0);
            writer.DataHere(lowerHalf, 8, gs::kPurposePoint2D);
            tl::SGSDrawVertices graph;
            graph.method = gs::kMethodPolygon;
            graph.logical_size = {10, 10};
            graph.scale.v = -1.0f;
            graph.draw_color = {0, 0, 255, 255};
            writer.DrawVertices(graph);
        }
        {
            gs::ZCStGSFrameStructWriter frame(writer, tl::ZURect<int>(60, 10, 90, 60), 0);
            writer.DrawSolidRect(tl::ZCRGBAColor(0, 255, 0, 128), tl::ZURect<short>(0, 0, 30, 50));
        }
        {
            // Text that needs escaping or is not UTF-8 still makes a document xmllint accepts.
            gs::ZCStGSFrameStructWriter frame(writer, tl::ZURect<int>(92, 0, 100, 100), 0);
            writer.Font("Sans \"Mono\" & <Co>", 6, tl::ZCRGBAColor(0, 0, 0, 255), 0);
            writer.DrawTheText("a & <b> \"c\" caf\xe9", 0);
        }
    }
    CXMLElement root;
    ASSERT_EQ(Render(writer, root), tl::eNoErr);
    // The points lie in the red rectangle, outside all frames, in the lower and upper part of the
    // graph's frame, and in the half-transparent green rectangle, in this order.
    const auto pixels = RenderPixels(root, {{30, 30}, {5, 5}, {150, 90}, {150, 10}, {30, 75}});
    EXPECT_EQ(pixels[0].r, 255); // inside the solid red rectangle
    EXPECT_EQ(pixels[0].g, 0);
    EXPECT_EQ(pixels[0].a, 255);
    EXPECT_EQ(pixels[1].a, 0);   // outside everything
    EXPECT_EQ(pixels[2].b, 255); // the mirrored graph fills the bottom of its frame
    EXPECT_EQ(pixels[2].a, 255);
    EXPECT_EQ(pixels[3].a, 0);        // and leaves its top empty
    // Opacity is written with three decimals and turned back into a byte by the renderer, so a
    // small deviation is allowed.
    EXPECT_NEAR(pixels[4].a, 128, 2); // alpha becomes opacity
    EXPECT_EQ(pixels[4].g, 255);
}

TEST(GraphicStreamToSVG, FramesDoNotClipTheirShapes)
{
    const short beyond[8] = {0, 0, 30, 0, 30, 30, 0, 30}; // 30 x 30 in a 10 x 10 frame
    gs::ZCGraphicStreamBinaryWriter writer(0);
    {
        gs::ZCStGSStreamStructWriter stream(writer, Head(100, 100));
        // The arrays draw an oval as a fan in a frame of size 0 at its centre.
        gs::ZCGSArrays oval;
        oval.SetDrawColor(tl::ZCRGBAColor(255, 0, 255, 255));
        // The bounds from 10 to 50 put the centre at 30, 30 with a radius of 20. If a frame
        // clipped its content, a frame without size would make the whole oval vanish.
        ASSERT_EQ(oval.GetDrawInstructionsOval(writer, tl::ZURect<short>(10, 10, 50, 50), 20, 0, 360), tl::eNoErr);
        gs::ZCStGSFrameStructWriter frame(writer, tl::ZURect<int>(60, 60, 70, 70), 0);
        writer.DataHere(beyond, 8, gs::kPurposePoint2D);
        tl::SGSDrawVertices square;
        square.method = gs::kMethodPolygon;
        square.draw_color = {0, 0, 255, 255};
        writer.DrawVertices(square);
    }
    CXMLElement root;
    ASSERT_EQ(Render(writer, root), tl::eNoErr);
    // The first three points lie within the oval's radius of 20. The fourth, at 12, 12, is about
    // 25 away from the centre and stays empty. The square runs from 60 to 90, so 85, 85 is covered
    // although its frame ends at 70, and 95, 95 is not.
    const auto pixels = RenderPixels(root, {{30, 22}, {22, 30}, {38, 38}, {12, 12}, {85, 85}, {95, 95}});
    const Pixel expected[] = {{255, 0, 255, 255}, {255, 0, 255, 255}, {255, 0, 255, 255},
                              {0, 0, 0, 0},       {0, 0, 255, 255},   {0, 0, 0, 0}};
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(pixels[i].r, expected[i].r) << i;
        EXPECT_EQ(pixels[i].b, expected[i].b) << i;
        EXPECT_EQ(pixels[i].a, expected[i].a) << i;
    }
}

TEST(GraphicStreamConversions, DataAsText)
{
    const short twelve[12] = {1, -2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    gs::ZCGraphicStreamBinaryWriter writer;
    writer.DataHere(twelve, 12, gs::kPurposePoint2D).DataHere(twelve, 10, gs::kPurposePoint2D);
    const char* bytes = writer.GetStreamMemObj().GetPtr();
    const auto* first = reinterpret_cast<const tl::SGSData*>(bytes);
    // The first record takes 52 bytes: a head of 28 and twelve shorts of 2 bytes each.
    const auto* second = reinterpret_cast<const tl::SGSData*>(bytes + 52);
    std::string out;
    // A line break takes the place of the separator after ten values. It is written only when
    // another value follows, so exactly ten values end without one.
    EXPECT_EQ(std::string(gs::SGSDataToText(*first, " ", out)), "1 -2 3 4 5 6 7 8 9 10\n11 12");
    out.clear();
    EXPECT_EQ(std::string(gs::SGSDataToText(*second, " ", out)), "1 -2 3 4 5 6 7 8 9 10");

    const float floats[2] = {0.5f, 0.1f};
    gs::ZCGraphicStreamBinaryWriter other;
    other.DataHere(floats, 2, gs::kPurposePoint2D).DataHereStr("abc");
    const auto* floatData = reinterpret_cast<const tl::SGSData*>(other.GetStreamMemObj().GetPtr());
    // The head of 28 bytes and two floats of 4 bytes put the text record at offset 36.
    const auto* text = reinterpret_cast<const tl::SGSData*>(other.GetStreamMemObj().GetPtr() + 36);
    out = "x";
    // Numbers are added behind what the string already holds, here the "x". The float 0.1 is
    // printed with 20 significant digits and so shows its binary rounding, while 0.5 is exact and
    // stays short.
    EXPECT_EQ(std::string(gs::SGSDataToText(*floatData, ",", out)), "x0.5,0.10000000149011611938");
    EXPECT_EQ(std::string(gs::SGSDataToText(*text, ",", out)), "abc"); // text replaces
    tl::SGSData odd;
    odd.type = gs::FourCCValue(0x41424344);
    odd.num_elements = 1;
    // The message for an unknown type is added to the text left from the call before.
    EXPECT_EQ(std::string(gs::SGSDataToText(odd, &odd, 1, " ", out)), "abcunknown data type ABCD");
    odd.num_elements = 0;
    // With no elements nothing is added, so the string still holds the single message from the
    // previous call.
    EXPECT_EQ(std::string(gs::SGSDataToText(odd, &odd, 0, " ", out)), "abcunknown data type ABCD");
}

TEST(GraphicStreamConversions, ColoursAndRectangles)
{
    tl::ZCFixedString<15> html("c:");
    // The colour is added behind the existing "c:" as two hex digits per channel, 16 becoming 10.
    // The alpha of 7 is dropped.
    EXPECT_STREQ(gs::SGSRGBAColorToHTMLColor(tl::SGSRGBAColor{255, 16, 0, 7}, html), "c:#ff1000");
    const tl::SGSRGBAColor sgs{1, 2, 3, 4};
    EXPECT_EQ(gs::SGSRGBAColorToZCRGBAColor(sgs), tl::ZCRGBAColor(1, 2, 3, 4));
    EXPECT_EQ(gs::SGSRGBAColorToZCRGBColor(sgs), tl::ZCRGBColor(1, 2, 3));
    // A colour without alpha becomes fully opaque.
    EXPECT_EQ(gs::ZCRGBColorToSGSRGBAColor(tl::ZCRGBColor(1, 2, 3)).alpha, 255);
    EXPECT_EQ(gs::ZCRGBAColorToSGSRGBAColor(tl::ZCRGBAColor(9, 8, 7, 6)).alpha, 6);

    const tl::SGSRect rect{10, 20, 30, 40};
    // Position and size turn into edges in the order top, left, bottom, right: bottom is 20 + 40 =
    // 60 and right is 10 + 30 = 40.
    EXPECT_EQ(gs::SGSRectToZTRects(rect), tl::ZURect<short>(20, 10, 60, 40));
    // Sums beyond 32 bits keep their low 16 bits.
    EXPECT_EQ(gs::SGSRectToZTRects(tl::SGSRect{INT32_MAX, INT32_MAX, 2, 0x10001}), tl::ZURect<short>(-1, -1, 0, 1));
    const tl::SGSRect back = gs::ZTRectsToSGSRect(tl::ZURect<short>(20, 10, 60, 40));
    EXPECT_EQ(std::memcmp(&back, &rect, sizeof(rect)), 0);
    // The width would be 32767 + 32768 = 65535, which does not fit a short and reads as -1.
    const tl::SGSRect wrapped = gs::ZTRectsToSGSRect(tl::ZURect<short>(0, -32768, 0, 32767));
    EXPECT_EQ(wrapped.w, -1); // the 16-bit difference, sign-extended
    const tl::ZCSize2D<short> size = gs::SGSSizeToZCSize2Ds(tl::SGSSize{70000, 5});
    // A size out of range wraps to 4464 and is not limited to the largest short.
    EXPECT_EQ(size.width, short(70000 - 65536));
    EXPECT_EQ(gs::ZCSize2DsToSGSSize(tl::ZCSize2D<short>(-3, 4)).w, -3);
    EXPECT_EQ(gs::SGSLocationToZTPoint2s(tl::SGSLocation{7, -8}), tl::ZCPoint2D<short>(7, -8));
}
