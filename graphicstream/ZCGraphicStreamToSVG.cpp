/*
 * Turns a graphic stream into a tree of SVG elements under the root given at construction. The
 * engine base walks the commands and keeps frame, font and latest data; the methods here read that
 * state and append elements. m_elements holds the elements now open: BeginStream and BeginFrame
 * push, the ends pop, and Append adds children to the innermost. Without a root nothing is opened,
 * so drawing finds no parent and leaves no output. Text, points and image names come from data
 * commands that precede the drawing command, and stream text is rewritten for XML or URLs before
 * it enters the tree.
 */
#include "graphicstream/ZCGraphicStreamToSVG.h"

#include "foundation/ZTErrName.h"
#include "foundation/ZUNumberText.h"
#include "graphicstream/GraphicStreamConversions.h"
#include "xml/CXMLElement.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

TOLVA_BEGIN_NAMESPACE
namespace tlGS {
namespace {

constexpr const char* kSVGNamespace = "http://www.w3.org/2000/svg";
constexpr const char* kXLinkNamespace = "http://www.w3.org/1999/xlink";
constexpr char kHex[] = "0123456789ABCDEF";

std::string Number(long long value)
{
    return std::to_string(value);
}

// Appends the parts in order (also keeps GCC from a false overlap warning on
// text literal + string).
template <typename... Parts> std::string Concat(const Parts&... parts)
{
    std::string out;
    (out.append(parts), ...);
    return out;
}

// The alpha is not part of this text; Opacity writes it as an attribute of its own.
std::string HTMLColor(const SGSRGBAColor& color)
{
    ZCFixedString<15> text;
    return SGSRGBAColorToHTMLColor(color, text);
}

// "%.*g" with a point, whatever numeric locale the calling thread uses.
std::string Decimal(double value, int digits)
{
    char text[kNumberTextScratch];
    FormatDoubleGeneral(text, sizeof(text), value, digits);
    return text;
}

// Opacity of a colour's alpha, or empty when it is opaque.
std::string Opacity(const SGSRGBAColor& color)
{
    if (color.alpha == 255) {
        return std::string();
    }
    return Decimal(color.alpha / 255.0, 4);
}

// The length of the valid UTF-8 character of an XML document at text[0], or
// 0 when it is none.
size_t XMLCharacterLength(const unsigned char* text, size_t n)
{
    const unsigned char lead = text[0];
    if (lead < 0x80) {
        return (lead >= 0x20 || lead == '\t' || lead == '\n' || lead == '\r') ? 1 : 0;
    }
    // Leads from 0x80 to 0xC1 are continuation bytes or could only start an overlong form, so they
    // get 0.
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    // The test against n has to come before the loop, which reads the bytes after the lead.
    if (length == 0 || lead > 0xF4 || length > n) {
        return 0;
    }
    // Keeps the payload bits of the lead: 5 for length 2, 4 for length 3 and 3 for length 4.
    uint32_t code = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((text[i] & 0xC0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (text[i] & 0x3F);
    }
    // The smallest code that needs the length, by length. E0 80 80 decodes to 0, below 0x800, and
    // is refused as overlong. Surrogates and the two noncharacters at the end of the first plane
    // are not XML characters either.
    const uint32_t smallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    const bool allowed = code >= smallest[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF) &&
                         code != 0xFFFE && code != 0xFFFF;
    return allowed ? length : 0;
}

// Control characters and bytes that are not UTF-8 cannot stand in an XML
// document: each such byte becomes '?'.
std::string XMLSafe(const char* bytes, size_t n)
{
    std::string text;
    text.reserve(n);
    const auto* at = reinterpret_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < n;) {
        const size_t length = XMLCharacterLength(at + i, n - i);
        if (length == 0) {
            text += '?';
            ++i;
        } else {
            text.append(bytes + i, length);
            i += length;
        }
    }
    return text;
}

// A path as the part of a file URL: bytes outside the unreserved set and "/"
// are percent-encoded.
std::string FileURLPath(const char* path)
{
    std::string out;
    for (const char* p = path; *p; ++p) {
        // Unsigned, because isalnum is undefined for negative values and the shift below would
        // give a negative index.
        const unsigned char c = static_cast<unsigned char>(*p);
        if (std::isalnum(c) || std::strchr("/-._~", c) != nullptr) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// A line pattern (bit 0 first, one pixel per bit) as dash lengths; empty for
// a solid line. The runs start at a set bit after a clear one; offset says
// where path position 0 falls in them.
std::string DashArray(uint16_t pattern, int& offset)
{
    offset = 0;
    if (pattern == 0xFFFF || pattern == 0) {
        return std::string();
    }
    int start = 0;
    // A pattern neither full nor zero has a set bit whose predecessor is clear, counting bit 15 as
    // the one before bit 0. Starting there keeps a dash that wraps around in one piece.
    while (((pattern >> start) & 1) == 0 || ((pattern >> ((start + 15) % 16)) & 1) != 0) {
        start = (start + 1) % 16;
        if (start == 0) {
            break;
        }
    }
    std::string out;
    int run = 0;
    bool on = true;
    for (int i = 0; i < 16; ++i) {
        const bool bit = ((pattern >> ((start + i) % 16)) & 1) != 0;
        if (bit != on) {
            out += Concat(out.empty() ? "" : " ", std::to_string(run));
            run = 0;
            on = bit;
        }
        ++run;
    }
    // The last run is a gap, as the bit before start is clear. So the list has an even number of
    // lengths, and SVG does not have to repeat it to pair them.
    out += Concat(" ", std::to_string(run));
    // Path position 0 lies at pattern bit 0, start bits before the first dash.
    offset = (16 - start) % 16;
    return out;
}

// A new child of parent, which owns it once it is in the list.
XML::CXMLElement* AppendTo(XML::CXMLElement& parent, const char* name)
{
    // The unique_ptr frees the element if push_back throws; it lets go only after the parent has
    // it in its list.
    auto element = std::make_unique<XML::CXMLElement>(name, "");
    parent.push_back(element.get());
    return element.release();
}

// Only the sign of a scale matters to the caller. Zero of either sign is not mirrored, NaN is.
bool Mirrored(float scale)
{
    return std::isnan(scale) || scale < 0.0f;
}

} // namespace

ZCGraphicStreamToSVG::ZCGraphicStreamToSVG(XML::CXMLElement* root) : m_root(root) {}

ZCGraphicStreamToSVG::~ZCGraphicStreamToSVG() = default;

// Appends eight hexadecimal digits to what out already holds, highest digit first: counter 26
// gives "0000001A". The counter goes up with each call and starts no new count per stream, so ids
// do not repeat within a document.
const char* ZCGraphicStreamToSVG::NextID(ZCFixedStringBase& out)
{
    char text[8];
    for (int i = 0; i < 8; ++i) {
        text[i] = kHex[(m_idCounter >> (28 - 4 * i)) & 0xF];
    }
    out.append(text, 8);
    ++m_idCounter;
    return out.c_str();
}

// Does not own the element. Null before the first stream is opened and after the outermost has
// been closed.
XML::CXMLElement* ZCGraphicStreamToSVG::Current() const
{
    return m_elements.empty() ? nullptr : m_elements.back();
}

// The answer stays owned by the parent. Callers must test for null, which means that no element is
// open.
XML::CXMLElement* ZCGraphicStreamToSVG::Append(const char* name)
{
    XML::CXMLElement* parent = Current();
    if (parent == nullptr) {
        return nullptr;
    }
    return AppendTo(*parent, name);
}

// Closes the innermost element and removes it from the tree if nothing was put in it, so empty
// frames leave no trace. The root stays even when empty, since it belongs to whoever passed it in.
int ZCGraphicStreamToSVG::Pop()
{
    if (m_elements.empty()) {
        return eNoErr;
    }
    XML::CXMLElement* element = m_elements.back();
    m_elements.pop_back();
    XML::CXMLElement* parent = Current();
    if (element != m_root && element->empty() && parent != nullptr) {
        auto& children = parent->GetSubElements();
        // New children go to the innermost open element, so the one being closed is the last child
        // of its parent; the test confirms it before anything is deleted. It leaves the list
        // first, so that the list holds no dangling pointer.
        if (!children.empty() && children.back() == element) {
            children.pop_back();
            delete element;
        }
    }
    return eNoErr;
}

// The frame of the level the base has pushed; null outside a level.
const SGSFrame* ZCGraphicStreamToSVG::CurrentFrame() const
{
    const FrameState* level = CurrentLevel();
    return level ? &level->frame : nullptr;
}

// The outermost stream takes over the given root and renames it to svg; a stream inside another
// becomes a nested svg element.
int ZCGraphicStreamToSVG::BeginStream(SGSStream& stream)
{
    XML::CXMLElement* svg = nullptr;
    if (m_elements.empty()) {
        if (m_root == nullptr) {
            return eNoErr;
        }
        svg = m_root;
        svg->SetName("svg");
    } else {
        // Cannot be null, since an element is open in this branch.
        svg = Append("svg");
    }
    m_elements.push_back(svg);
    svg->SetAttrib("xmlns", kSVGNamespace);
    svg->SetAttrib("xmlns:xlink", kXLinkNamespace);
    svg->SetAttrib("version", "1.1");
    svg->SetAttrib("width", Number(stream.rect.w) + "px");
    svg->SetAttrib("height", Number(stream.rect.h) + "px");
    return eNoErr;
}

int ZCGraphicStreamToSVG::EndStream(SGSCommandHeader&)
{
    return Pop();
}

int ZCGraphicStreamToSVG::BeginFrame(SGSFrame& frame)
{
    XML::CXMLElement* g = Append("g");
    // With no open element nothing is pushed, and the matching EndFrame then finds the list empty,
    // so pushes and pops stay in step.
    if (g == nullptr) {
        return eNoErr;
    }
    m_elements.push_back(g);
    // The position is relative to the enclosing frame. SVG adds up the transforms of nested
    // groups, so the accumulated origin of the level would count the outer frames twice.
    g->SetAttrib("transform", Concat("translate(", Number(frame.rect.x), ", ", Number(frame.rect.y), ")"));
    g->SetAttrib("width", Number(frame.rect.w));
    g->SetAttrib("height", Number(frame.rect.h));
    return eNoErr;
}

int ZCGraphicStreamToSVG::EndFrame(SGSCommandHeader&)
{
    return Pop();
}

int ZCGraphicStreamToSVG::RotateFrame(SGSFrameRotate& rotate)
{
    // This child counts as content: a frame that holds nothing else is kept by Pop.
    if (XML::CXMLElement* rf = Append("rf")) {
        rf->SetAttrib("angleDegrees", rotate.angleDegrees);
        rf->SetAttrib("xOffset", rotate.xOffset);
        rf->SetAttrib("yOffset", rotate.yOffset);
    }
    return eNoErr;
}

int ZCGraphicStreamToSVG::DrawOldStyle(SGSOldStyleDraw&)
{
    return eNoErr;
}

// Places an image element of the size of the frame. The file name is relative and resolves against
// the xml:base that ResourcesBaseURL puts on the root; resource id 128 gives "128.png".
int ZCGraphicStreamToSVG::DrawPNG(SGSDrawPNG& png)
{
    const SGSFrame* frame = CurrentFrame();
    if (png.ResID == kResIDNone || frame == nullptr) {
        return eNoErr;
    }
    std::string file;
    if (png.ResID == kResIDNamedByText) {
        // The image is named by the latest text.
        const SGSData* name = GetLatestDataOfPurpose(kPurposeText);
        uint32_t count = 0;
        const void* payload = name ? GetDataPayload(*name, count) : nullptr;
        // A payload exists only if name does, so the order of the two tests guards the access to
        // name.
        if (payload == nullptr || name->type != kTypeChar) {
            return eNoErr;
        }
        // The string adds the terminator the payload may lack. A zero byte inside the payload ends
        // the name.
        file = FileURLPath(std::string(static_cast<const char*>(payload), count).c_str());
    } else {
        file = Number(png.ResID);
    }
    // A clip rectangle (in the frame) shows only that part of the image, as
    // a host draws it; an empty one shows nothing.
    const SGSRect& clip = png.clip_rect;
    ZCFixedString<31> clipID;
    // Four zeros mean that no clip is set. One field other than zero is enough for a clip, even if
    // its width or height is 0.
    if (clip.x != 0 || clip.y != 0 || clip.w != 0 || clip.h != 0) {
        XML::CXMLElement* path = Append("clipPath");
        if (path == nullptr) {
            return eNoErr;
        }
        // The prefix is set first because NextID appends. Together they take 12 of the 31
        // characters.
        clipID = "clip";
        path->SetAttrib("id", NextID(clipID));
        XML::CXMLElement* rect = AppendTo(*path, "rect");
        rect->SetAttrib("x", Number(clip.x));
        rect->SetAttrib("y", Number(clip.y));
        // A negative width is an error in SVG, while 0 gives an empty clip that hides the image: a
        // width of -5 is written as 0.
        rect->SetAttrib("width", Number(std::max(clip.w, 0)));
        rect->SetAttrib("height", Number(std::max(clip.h, 0)));
    }
    if (XML::CXMLElement* image = Append("image")) {
        image->SetAttrib("width", Number(frame->rect.w));
        image->SetAttrib("height", Number(frame->rect.h));
        image->SetAttrib("href", file + ".png");
        if (!clipID.empty()) {
            image->SetAttrib("clip-path", Concat(std::string("url(#"), std::string(clipID.c_str()), std::string(")")));
        }
    }
    return eNoErr;
}

// Writes the latest text of the level in its current font. With no usable text the element is
// still made, with empty content. Coordinates are those of the frame, whose group carries the
// translation.
int ZCGraphicStreamToSVG::DrawTheText(SGSDrawText& command)
{
    const SGSFrame* frame = CurrentFrame();
    if (frame == nullptr) {
        return eNoErr;
    }
    std::string text;
    if (const SGSData* data = GetLatestDataOfPurpose(kPurposeText)) {
        uint32_t count = 0;
        if (const void* payload = GetDataPayload(*data, count); payload && data->type == kTypeChar) {
            text = XMLSafe(static_cast<const char*>(payload), count);
        }
    }
    XML::CXMLElement* element = Append("text");
    if (element == nullptr) {
        return eNoErr;
    }
    element->SetText(text);
    const SGSFont& font = GetFont();
    // The name field may fill its array without a terminator, so the length is bounded by the
    // array.
    element->SetAttrib("font-family", XMLSafe(font.name, strnlen(font.name, sizeof(font.name))));
    element->SetAttrib("font-size", font.size);
    // The anchor says which point of the text lies at x. For right alignment in a frame 200 wide,
    // x is 200 and the text ends there. Left alignment and unknown values write no x, which SVG
    // reads as 0.
    const char* anchor = "start";
    if (command.hAlign == kAlignHCenter) {
        anchor = "middle";
        element->SetAttrib("x", frame->rect.w / 2);
    } else if (command.hAlign == kAlignRight) {
        anchor = "end";
        element->SetAttrib("x", frame->rect.w);
    }
    // Works like the anchor, but vertically. The top case needs no y, because hanging text starts
    // below the default y of 0.
    const char* baseline = "middle";
    if (command.vAlign == kAlignBottom) {
        baseline = "text-after-edge";
        element->SetAttrib("y", frame->rect.h);
    } else if (command.vAlign == kAlignVCenter) {
        element->SetAttrib("y", frame->rect.h / 2);
    } else if (command.vAlign == kAlignTop) {
        baseline = "hanging";
    }
    element->SetAttrib("style", Concat("text-anchor: ", anchor, ";dominant-baseline: ", baseline, ";"));
    element->SetAttrib("fill", HTMLColor(font.color));
    if (const std::string opacity = Opacity(font.color); !opacity.empty()) {
        element->SetAttrib("fill-opacity", opacity);
    }
    return eNoErr;
}

int ZCGraphicStreamToSVG::DrawOval(SGSDrawOval&)
{
    return eNoErr;
}

// Takes the latest 2D points and builds the shape first, then the elements, so that input without
// a shape leaves nothing in the tree. The result is a nested svg for scaling, a group for
// mirroring and the shape itself.
int ZCGraphicStreamToSVG::DrawVertices(SGSDrawVertices& command)
{
    const SGSFrame* frame = CurrentFrame();
    SGSData* points = GetLatestDataOfPurpose(kPurposePoint2D);
    uint32_t count = 0;
    const void* payload = points ? GetDataPayload(*points, count) : nullptr;
    if (frame == nullptr || payload == nullptr || count < 2) {
        return eNoErr;
    }
    std::string values;
    // The count is in numbers, two to a point, and an unpaired last one is dropped: 7 numbers give
    // 3 points.
    SGSDataToText(*points, payload, count - count % 2, " ", values);

    const char* shape = nullptr;
    bool filled = false;
    std::string path;
    switch (command.method) {
    case kMethodPolygon:
        shape = "polygon";
        filled = true;
        break;
    case kMethodLineStrip:
        shape = "polyline";
        break;
    case kMethodStraightLines:
    case kMethodTriangleStrip:
    case kMethodTriangleFan: {
        // Separate segments and triangles have no element of their own: a path.
        std::vector<std::string> xy;
        std::string number;
        // The added space ends the last number, which would otherwise stay in the buffer unsaved.
        // Empty pieces between neighbouring separators are skipped, so the pairing into x and y
        // holds.
        for (char c : values + " ") {
            if (c == ' ' || c == '\n') {
                if (!number.empty()) {
                    xy.push_back(number);
                }
                number.clear();
            } else {
                number += c;
            }
        }
        const size_t n = xy.size() / 2;
        auto at = [&xy](size_t i) { return Concat(xy[2 * i], " ", xy[2 * i + 1]); };
        if (command.method == kMethodStraightLines) {
            // Points are used in pairs: 5 points give the segments 0-1 and 2-3, and the last point
            // is unused.
            for (size_t i = 0; i + 1 < n; i += 2) {
                path += Concat("M ", at(i), " L ", at(i + 1), " ");
            }
        } else {
            filled = true;
            // With 5 points a strip gives the triangles 0 1 2, 1 2 3 and 2 3 4; a fan gives 0 1 2,
            // 0 2 3 and 0 3 4. Fewer than 3 points leave the path empty.
            for (size_t i = 0; i + 2 < n; ++i) {
                const size_t first = command.method == kMethodTriangleFan ? 0 : i;
                path += Concat("M ", at(first), " L ", at(i + 1), " L ", at(i + 2), " Z ");
            }
        }
        if (path.empty()) {
            return eNoErr;
        }
        shape = "path";
        break;
    }
    default:
        return eNoErr; // separate points have no SVG form
    }

    XML::CXMLElement* svg = Append("svg");
    if (svg == nullptr) {
        return eNoErr;
    }
    const int32_t logicalW = command.logical_size.w;
    const int32_t logicalH = command.logical_size.h;
    // With both logical sizes given, the points are in logical units and the viewBox maps them to
    // the frame. Otherwise they are pixels of the frame.
    const bool logical = logicalW != 0 && logicalH != 0;
    // A frame does not clip what is drawn in it (the arrays' ovals sit in a
    // frame of size 0 at their centre). An empty viewport would disable
    // rendering: shapes in pixels then take the default size.
    if (logical || (frame->rect.w > 0 && frame->rect.h > 0)) {
        svg->SetAttrib("width", Number(frame->rect.w));
        svg->SetAttrib("height", Number(frame->rect.h));
    }
    if (logical) {
        svg->SetAttrib("viewBox", Concat("0 0 ", Number(logicalW), " ", Number(logicalH)));
    }
    // Lets the two axes scale apart: a logical size of 100 by 50 in a frame of 200 by 200 is
    // stretched 2 times across and 4 times down. The default would keep the proportions and centre
    // the shape.
    svg->SetAttrib("preserveAspectRatio", "none");
    // A nested svg clips to its viewport by default.
    svg->SetAttrib("overflow", "visible");

    // The amount of the scale is not used, just its direction.
    const int sx = Mirrored(command.scale.h) ? -1 : 1;
    const int sy = Mirrored(command.scale.v) ? -1 : 1;
    // Mirroring about 0 would put the shape outside, so it is moved back by the width: with a
    // logical width of 100, x 30 becomes -30 and then 70. SVG applies the scale before the
    // translation written in front of it.
    const long long tx = sx == 1 ? 0 : (logicalW != 0 ? logicalW : frame->rect.w);
    const long long ty = sy == 1 ? 0 : (logicalH != 0 ? logicalH : frame->rect.h);
    XML::CXMLElement* g = AppendTo(*svg, "g");
    g->SetAttrib("transform",
                 Concat("translate(", Number(tx), ", ", Number(ty), ") scale(", Number(sx), ", ", Number(sy), ")"));

    XML::CXMLElement* element = AppendTo(*g, shape);
    // The path is empty here just for polygons and polylines, which take the number list as it is.
    if (path.empty()) {
        element->SetAttrib("points", values);
    } else {
        element->SetAttrib("d", path);
    }
    const std::string color = HTMLColor(command.draw_color);
    const std::string opacity = Opacity(command.draw_color);
    if (filled) {
        element->SetAttrib("fill", color);
        if (!opacity.empty()) {
            element->SetAttrib("fill-opacity", opacity);
        }
    } else {
        // Has to be written out, because SVG fills an open polyline with black by default.
        element->SetAttrib("fill", "none");
    }
    // Triangles are filled without an outline, and a pattern with no bit set means no line at all.
    const bool stroked =
        command.method != kMethodTriangleStrip && command.method != kMethodTriangleFan && command.stroke_pattern != 0;
    element->SetAttrib("stroke", stroked ? color : std::string("none"));
    if (stroked) {
        if (!opacity.empty()) {
            element->SetAttrib("stroke-opacity", opacity);
        }
        element->SetAttrib("stroke-width", Decimal(command.stroke_width, 6) + "px");
        int offset = 0;
        if (const std::string dashes = DashArray(command.stroke_pattern, offset); !dashes.empty()) {
            element->SetAttrib("stroke-dasharray", dashes);
            if (offset != 0) {
                element->SetAttrib("stroke-dashoffset", Number(offset));
            }
        }
        // Keeps line width and dashes in pixels although the viewBox stretches the shape, possibly
        // by different factors across and down.
        element->SetAttrib("vector-effect", "non-scaling-stroke");
    }
    return eNoErr;
}

int ZCGraphicStreamToSVG::ClipVertices(SGSDrawVertices&)
{
    return eNoErr;
}

int ZCGraphicStreamToSVG::ClipRect(SGSClipRect&)
{
    return eNoErr;
}

// Records where the images lie and opens no container, as the base method is not called. The path
// is built in a local first, so a failure leaves the earlier base path in place.
int ZCGraphicStreamToSVG::ResourcesBaseURL(SGSData& data)
{
    uint32_t count = 0;
    const void* payload = GetDataPayload(data, count);
    if (payload == nullptr || data.type != kTypeChar || m_root == nullptr) {
        return eNoErr;
    }
    const std::string text(static_cast<const char*>(payload), std::min<uint32_t>(count, 1023));
    FM::ZCStPath base(text.c_str());
    if (!base.IsValid() || base.Append("Contents/Resources/PNG_") != eNoErr || !base.IsValid()) {
        return eNoErr;
    }
    m_imageBasePath = base;
    // Set on the root and not on the open element, so it applies to the whole document. The
    // closing slash makes the last path part a directory when relative names are resolved; without
    // it, that part would be replaced by the file name.
    m_root->SetAttrib("xml:base", Concat("file://", FileURLPath(m_imageBasePath.GetNativePathString().c_str()), "/"));
    return eNoErr;
}

int ZCGraphicStreamToSVG::Remark(SGSData& data)
{
    uint32_t count = 0;
    const void* payload = GetDataPayload(data, count);
    // Remarks appear only when m_remarks is on. The desc element counts as content, so a frame
    // with just a remark is not removed by Pop.
    if (m_remarks && payload != nullptr && data.type == kTypeChar) {
        if (XML::CXMLElement* desc = Append("desc")) {
            desc->SetText(XMLSafe(static_cast<const char*>(payload), count));
        }
    }
    return eNoErr;
}

int ZCGraphicStreamToSVG::MetaData(SGSData&)
{
    return eNoErr;
}

// Nothing is left to do: Dispatch has already listed the data in the level, where DrawPNG,
// DrawTheText and DrawVertices look it up.
int ZCGraphicStreamToSVG::Data(SGSData&)
{
    return eNoErr;
}

} // namespace tlGS
TOLVA_END_NAMESPACE
