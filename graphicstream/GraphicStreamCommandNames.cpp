/*
 * Translates graphic stream ids to text and back, and answers which command closes another and
 * which data type suits a purpose. The lookups are linear scans over constant tables that stop at
 * a zero id, so each table must keep its last entry and no real entry may use 0. Only the line
 * flag names go through a map, built on first use. Unknown input gives a marker value or a
 * generated text, not an exception.
 */
#include "graphicstream/GraphicStreamCommandNames.h"

#include "foundation/ZUNoThrow.h"

#include <cstring>
#include <map>
#include <new>
#include <string>

TOLVA_BEGIN_NAMESPACE
namespace tlGS {
namespace {

// One row serves both directions: id to text, and text to id. For a command with both, such as
// kBeginFrame, the name is "BeginFrame" and the key "frame".
struct CommandName {
    int32_t id;
    const char* name;
    const char* key; // the dump key; empty when the name serves
};

// Read-only after load; the entry with id 0 ends it.
constexpr CommandName kCommandNames[] = {
    {kIllegalGraphicStreamCommand, "IllegalGraphicStreamCommand", ""},
    {kIgnoreStreamCommand, "kIgnoreStreamCommand", ""},
    {kPurposeNone, "None", ""},
    {kPurposeAny, "Any", ""},
    {kStreamSignature, "StreamSignature", ""},
    {kBeginStream, "BeginStream", "stream"},
    {kStreamFormat, "StreamFormat", "format"},
    {kEndStream, "EndStream", ""},
    {kPurposeResourcesBaseURL, "ResourcesBaseURL", "resources_base_url"},
    {kBeginFrame, "BeginFrame", "frame"},
    {kEndFrame, "EndFrame", ""},
    {kRotateFrame, "RotateFrame", ""},
    {kDrawPNG, "DrawPNG", ""},
    {kDrawText, "DrawText", ""},
    {kDrawOval, "DrawOval", ""},
    {kDrawVertices, "DrawVertices", ""},
    {kClipVertices, "ClipVertices", ""},
    {kClipRect, "ClipRect", ""},
    {kDataHere, "DataHere", ""},
    {kDataPtr, "DataPtr", "DataHere"},
    {kFont, "font", ""},
    {kPurposeRemark, "Remark", ""},
    {kPurposeMetaData, "MetaData", ""},
    {kTypeChar, "char", ""},
    {kTypeFloat, "float", ""},
    {kTypeInt8, "int8", ""},
    {kTypeUInt8, "uint8", ""},
    {kTypeInt16, "int16", ""},
    {kTypeInt32, "int32", ""},
    {kPurposeResID, "ResID", ""},
    {kPurposeText, "Text", ""},
    {kPurposePoint2D, "Point2D", ""},
    {kPurposePoint3D, "Point3D", ""},
    {kPurposeRGBColor, "RGBColor", ""},
    {kPurposeRGBAColor, "RGBAColor", ""},
    {kMethodPolygon, "Polygon", ""},
    {kMethodLineStrip, "LineStrip", ""},
    {kMethodTriangleFan, "TriangleFan", ""},
    {kMethodTriangleStrip, "TriangleStrip", ""},
    {kMethodStraightLines, "StraightLines", ""},
    {kAlignLeft, "Left", ""},
    {kAlignHCenter, "HCenter", ""},
    {kAlignRight, "Right", ""},
    {kAlignTop, "Top", ""},
    {kAlignVCenter, "VCenter", ""},
    {kAlignBottom, "Bottom", ""},
    {0, "", ""},
};

// A pair of related ids; what the relation is depends on the table that holds it.
struct IdPair {
    int32_t first;
    int32_t second;
};

constexpr IdPair kOpenToClose[] = {{kBeginStream, kEndStream}, {kBeginFrame, kEndFrame}, {0, 0}};

// A type may appear in several rows, one for each purpose it can serve. Types without a row, such
// as kTypeInt32, match no purpose.
constexpr IdPair kTypeToPurpose[] = {
    {kTypeChar, kPurposeText},
    {kTypeChar, kPurposeResourcesBaseURL},
    {kTypeChar, kPurposeRemark},
    {kTypeChar, kPurposeMetaData},
    {kTypeFloat, kPurposePoint2D},
    {kTypeFloat, kPurposePoint3D},
    {kTypeInt16, kPurposePoint2D},
    {kTypeInt16, kPurposePoint3D},
    {kTypeUInt8, kPurposeRGBColor},
    {kTypeUInt8, kPurposeRGBAColor},
    {0, 0},
};

// The index is the flag's number, so the order has to follow the enum values;
// GraphicStreamDrawLineFlagsToText indexes this array directly.
const char* const kLineFlagNames[] = {"NoAntialias", "ColorsInData", "eDrawInXORMode"};

// Name-ordered, filled on first use (thread-safe static initialisation).
const std::map<std::string, SGSDrawVertices::EGSDrawLineFlags>& LineFlagsByName()
{
    // If building the map throws, the static stays uninitialised and the next call tries again.
    static const std::map<std::string, SGSDrawVertices::EGSDrawLineFlags> table = {
        {kLineFlagNames[0], SGSDrawVertices::eNoAntialias},
        {kLineFlagNames[1], SGSDrawVertices::eColorsInData},
        {kLineFlagNames[2], SGSDrawVertices::eDrawInXORMode},
    };
    return table;
}

} // namespace

// With which equal to 1 the dump key is preferred and the name stands in where there is none;
// other values give the name. Known ids return constant strings. The text for an unknown id lasts
// only until the same thread asks for another unknown id.
const char* GraphicStreamCommandToText(SGSGraphicStreamCommandAsType id, int which)
{
    const int32_t value = id.Value();
    for (const CommandName* entry = kCommandNames; entry->id != 0; ++entry) {
        if (entry->id == value) {
            return (which == 1 && entry->key[0] != '\0') ? entry->key : entry->name;
        }
    }
    // Per thread, so that two threads naming unknown ids do not share a buffer.
    thread_local char unknown[64];
    static constexpr char kPrefix[] = "Unknown GraphicStreamCommand ";
    // The prefix takes 29 characters, and with four id characters and the terminator 34 of the 64
    // bytes are used. A longer prefix has to stay within that space.
    std::memcpy(unknown, kPrefix, sizeof(kPrefix) - 1);
    char* text = unknown + sizeof(kPrefix) - 1;
    const uint32_t bits = static_cast<uint32_t>(value);
    // Highest byte first, so 0x41424344 ends the text with "ABCD". A zero byte cuts it short: for
    // 0x00000005 only the prefix is seen.
    for (int shift = 24, i = 0; shift >= 0; shift -= 8, ++i) {
        text[i] = static_cast<char>((bits >> shift) & 0xFF);
    }
    text[4] = '\0';
    return unknown;
}

// The full name is accepted in both modes, the key only when which is 1; case matters.
int GraphicStreamTextToCommand(const char* text, int which)
{
    if (text == nullptr) {
        return kIllegalGraphicStreamCommand;
    }
    for (const CommandName* entry = kCommandNames; entry->id != 0; ++entry) {
        const char* chosen = (which == 1) ? entry->key : entry->name;
        // The first matching row wins. "DataHere" is the name of kDataHere and the key of
        // kDataPtr, and gives kDataHere because that row comes first.
        if (std::strcmp(chosen, text) == 0 || std::strcmp(entry->name, text) == 0) {
            return entry->id;
        }
    }
    return kIllegalGraphicStreamCommand;
}

const char* GraphicStreamDrawLineFlagsToText(SGSDrawVertices::EGSDrawLineFlags bit)
{
    const int number = static_cast<int>(bit);
    // The limit 3 is the length of kLineFlagNames and has to grow with it; other numbers return
    // null.
    return (number >= 0 && number < 3) ? kLineFlagNames[number] : nullptr;
}

SGSDrawVertices::EGSDrawLineFlags GraphicStreamTextToDrawLineFlags(const char* text)
{
    // Null has to be turned away here, as the lookup below builds a std::string from the text.
    if (text == nullptr) {
        return static_cast<SGSDrawVertices::EGSDrawLineFlags>(-1);
    }
    // -1 also when the table or the key text could not be made.
    const auto none = static_cast<SGSDrawVertices::EGSDrawLineFlags>(-1);
    return Detail::NoThrow(none, [&] {
        const auto& table = LineFlagsByName();
        const auto found = table.find(text);
        return found != table.end() ? found->second : none;
    });
}

// Only commands that open a stream or a frame have a partner: kBeginFrame gives kEndFrame, while
// kDrawText gives kIllegalGraphicStreamCommand.
int CloseCommandFromOpenCommand(int id)
{
    for (const IdPair* pair = kOpenToClose; pair->first != 0; ++pair) {
        if (pair->first == id) {
            return pair->second;
        }
    }
    return kIllegalGraphicStreamCommand;
}

// Both ids must stand in the same row: kTypeFloat with kPurposePoint3D matches, kTypeFloat with
// kPurposeText does not.
bool DataTypeToPurposeMatch(int type, int purpose)
{
    for (const IdPair* pair = kTypeToPurpose; pair->first != 0; ++pair) {
        if (pair->first == type && pair->second == purpose) {
            return true;
        }
    }
    return false;
}

} // namespace tlGS
TOLVA_END_NAMESPACE
