/*
 * Compares the exact bytes the binary writer produces with hand-computed layouts: lengths,
 * padding, default flags, coordinate order and the choice between inline and by-pointer data. A
 * test makes calls on a writer, takes a copy of the buffer with Bytes, and reads it as hex or
 * picks single fields by offset with At. Many offsets rest on the same sums: 28 bytes for a data
 * head, the payload rounded up to 4, then the next record. The last tests cover sources inside the
 * writer's own buffer and pairs of call forms that must give equal bytes.
 */
#include "StreamBytes.h"

#include "graphicstream/ZCGraphicStreamBinaryWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

namespace tl = TOLVA_NAMESPACE;
namespace gs = TOLVA_NAMESPACE::tlGS;

namespace {

// Returns a copy, so the result stays as it is when the writer goes on and its block moves. The
// length is passed because the bytes contain zeros.
std::string Bytes(gs::ZCGraphicStreamBinaryWriter& writer)
{
    tl::Utils::ZCStMemObj& buffer = writer.GetStreamMemObj();
    return std::string(buffer.GetPtr(), buffer.GetPtrSize());
}

// Hex text without separators; blanks in the expectation are for reading.
std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    // Taken as unsigned, since a negative char would give a negative index after the shift. 0x5F
    // yields 5 and then F.
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Taken by value because it is edited: remove moves the other characters forward and erase cuts
// off what is left at the end.
std::string Packed(std::string spaced)
{
    spaced.erase(std::remove(spaced.begin(), spaced.end(), ' '), spaced.end());
    return spaced;
}

// Copies the value out, so any offset will do without regard to alignment. The caller must make
// sure that offset + sizeof(T) lies within the bytes.
template <typename T> T At(const std::string& bytes, size_t offset)
{
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

const tl::ZCRGBAColor kRed(255, 0, 0, 255);

} // namespace

TEST(GraphicStreamWriter, SmallestCompleteStream)
{
    gs::ZCGraphicStreamBinaryWriter writer;
    {
        tl::SGSStream head;
        // Only two bytes are copied; the terminator and the zeros expected further down come from
        // SGSStream's own initial values.
        std::memcpy(head.name, "ab", 2);
        head.rect.w = 400;
        head.rect.h = 300;
        gs::ZCStGSStreamStructWriter scope(writer, head);
        EXPECT_TRUE(scope.ShouldClose());
    }
    const std::string bytes = Bytes(writer);
    // 112 bytes of stream head and 8 for the end record that the scope writes when it closes.
    ASSERT_EQ(bytes.size(), 120u);
    // Numbers are little-endian: 70000000 is the length 112, 90010000 is the width 400 and
    // 2C010000 the height 300. The name starts at byte 48.
    EXPECT_EQ(Hex(bytes.substr(0, 52)), Packed("4253544D 70000000 0000000000000000 00000000 00000000 90010000 2C010000"
                                               "01000000 00000000 00000000 00000000 6162 0000"));
    EXPECT_EQ(bytes.substr(52, 60), std::string(60, '\0'));
    EXPECT_EQ(Hex(bytes.substr(112)), "4553544D08000000");
}

TEST(GraphicStreamWriter, InlineTextIsPaddedWith5F)
{
    gs::ZCGraphicStreamBinaryWriter writer;
    writer.DataHereStr("abc");
    // The length 20000000 is 32: 28 for the head, 3 of text and 1 of padding. The element count
    // stays 3, so a reader can tell text from padding.
    EXPECT_EQ(Hex(Bytes(writer)), Packed("0D3E3E3E 20000000 63686172 74657874 03000000 0000000000000000 6162635F"));

    // A payload of a multiple of 4 bytes gets no padding; no elements give the bare head.
    gs::ZCGraphicStreamBinaryWriter other;
    other.DataHereStr("abcd").DataHereStr("");
    const std::string bytes = Bytes(other);
    ASSERT_EQ(bytes.size(), 32u + 28u);
    EXPECT_EQ(bytes.substr(28, 4), "abcd");
    // The second record starts at byte 32, so its length is at 36 and its element count at 48.
    EXPECT_EQ(At<int32_t>(bytes, 36), 28);
    EXPECT_EQ(At<uint32_t>(bytes, 32 + 16), 0u);

    // Long payloads take the same layout.
    gs::ZCGraphicStreamBinaryWriter longText;
    longText.DataHereStr(std::string(301, 'x').c_str());
    const std::string big = Bytes(longText);
    ASSERT_EQ(big.size(), 28u + 304u);
    // 301 bytes are rounded up to 304, and 28 + 304 = 332. The padding starts at 28 + 301 = 329.
    EXPECT_EQ(At<int32_t>(big, 4), 332);
    EXPECT_EQ(big.substr(329), "___");
}

TEST(GraphicStreamWriter, SolidRectangle)
{
    gs::ZCGraphicStreamBinaryWriter writer;
    // The corners are written as x, y pairs going round from the top left: (1, 2), (10, 2), (10,
    // 20), (1, 20). Eight values of two bytes make the data record 28 + 16 = 44 bytes, which is 2C
    // in the length.
    writer.DrawSolidRect(kRed, tl::ZURect<short>(2, 1, 20, 10)); // top, left, bottom, right
    EXPECT_EQ(Hex(Bytes(writer)),
              Packed("0D3E3E3E 2C000000 3136696E 706E7432 08000000 0000000000000000"
                     "0100 0200 0A00 0200 0A00 1400 0100 1400"
                     "6456494E 30000000 796C6F70 0000803F FFFF 0000 01000000 FF0000FF 00000000 00000000"
                     "0000803F 0000803F 0000803F"));
}

TEST(GraphicStreamWriter, ImageByName)
{
    gs::ZCGraphicStreamBinaryWriter writer;
    writer.DrawPNG("knob");
    const std::string bytes = Bytes(writer);
    // The name goes ahead as a text record of 28 + 4 bytes, followed by the 56-byte image record.
    // That one carries the id 9CFFFFFF, which is -100, in place of a number.
    ASSERT_EQ(bytes.size(), 32u + 56u);
    EXPECT_EQ(bytes.substr(28, 4), "knob");
    EXPECT_EQ(Hex(bytes.substr(32)),
              Packed("6550 4E47 38000000 9CFFFFFF" + std::string(64, '0') + "FFFFFFFF FFFFFFFF 00000000"));
}

TEST(GraphicStreamWriter, ImageRectangles)
{
    // The record stores x, y, width and height, so this becomes {10, 20, 40, 40}, and the clip
    // below becomes {2, 1, 3, 2}: x = 2, y = 1, 5 - 2 wide and 3 - 1 high.
    const tl::ZURect<short> rect(20, 10, 60, 50); // top, left, bottom, right
    const tl::ZURect<short> clip(1, 2, 3, 5);
    const tl::ZCPoint2D<short> at(7, 8);
    struct Case {
        const char* what;
        // A std::function lets lambdas of different types share one table; those that capture use
        // the rectangles above by reference.
        std::function<void(gs::ZCGraphicStreamBinaryWriter&)> draw;
        tl::SGSRect drawRect;
        tl::SGSRect clipRect;
        uint32_t flags;
    } cases[] = {
        {"plain", [](auto& w) { w.DrawPNG(short(3), tl::TBitVector<unsigned>(6u)); }, {}, {}, 6},
        {"at", [&](auto& w) { w.DrawPNGAtPosition(3, at); }, {7, 8, 0, 0}, {}, 0},
        {"at clipped", [&](auto& w) { w.DrawPNGAtPositionClipped(3, at, clip); }, {7, 8, 0, 0}, {2, 1, 3, 2}, 0},
        {"scaled", [&](auto& w) { w.DrawPNGScaled(3, rect); }, {10, 20, 40, 40}, {}, 0},
        {"scaled clipped",
         [&](auto& w) { w.DrawPNGScaledAndClipped(3, rect, clip); },
         {10, 20, 40, 40},
         {2, 1, 3, 2},
         0},
    };
    for (const Case& c : cases) {
        gs::ZCGraphicStreamBinaryWriter writer;
        c.draw(writer);
        const std::string bytes = Bytes(writer);
        ASSERT_EQ(bytes.size(), 56u) << c.what;
        const auto png = At<tl::SGSDrawPNG>(bytes, 0);
        EXPECT_EQ(png.ResID, 3) << c.what;
        // Compares the four 32-bit fields at once, 16 bytes in all.
        EXPECT_EQ(std::memcmp(&png.draw_rect, &c.drawRect, 16), 0) << c.what;
        EXPECT_EQ(std::memcmp(&png.clip_rect, &c.clipRect, 16), 0) << c.what;
        EXPECT_EQ(png.flags, c.flags) << c.what;
    }
    // No image id: nothing at all, by id or by any form.
    gs::ZCGraphicStreamBinaryWriter none;
    // An id of -1 writes no record at all, and each call still returns the writer, so the chain
    // goes on.
    none.DrawPNG(short(-1)).DrawPNGAtPosition(-1, at).DrawPNGAtPositionClipped(-1, at, clip);
    none.DrawPNGScaled(-1, rect).DrawPNGScaledAndClipped(-1, rect, clip);
    EXPECT_EQ(none.GetStreamMemObj().GetPtrSize(), 0u);
}

TEST(GraphicStreamWriter, WireRectangleFlags)
{
    struct Case {
        bool giveFlags;
        unsigned value;
        // A null flags pointer means the default, 1. A given set replaces it completely instead of
        // being added, so even an empty set counts and yields 0.
        uint32_t expected;
    } cases[] = {{false, 0, 1}, {true, 0, 0}, {true, 6, 6}};
    for (const Case& c : cases) {
        gs::ZCGraphicStreamBinaryWriter writer;
        tl::TBitVector<unsigned> flags(c.value);
        writer.DrawWireRect(kRed, tl::ZURect<short>(0, 0, 20, 100), 2.0f, 0x0F0F, c.giveFlags ? &flags : nullptr);
        const std::string bytes = Bytes(writer);
        // Five points close the outline: 10 values of 2 bytes give 28 + 20 = 48, with the command
        // of another 48 bytes after them.
        ASSERT_EQ(bytes.size(), 48u + 48u); // 10 int16 values, then the command
        EXPECT_EQ(At<uint32_t>(bytes, 16), 10u);
        const auto command = At<tl::SGSDrawVertices>(bytes, 48);
        EXPECT_EQ(command.method, gs::kMethodLineStrip);
        EXPECT_EQ(command.flags, c.expected);
        EXPECT_EQ(command.stroke_width, 2.0f);
        EXPECT_EQ(command.stroke_pattern, 0x0F0F);
    }
    // The float form writes the same five points as floats.
    gs::ZCGraphicStreamBinaryWriter floats;
    floats.DrawWireRect(kRed, tl::ZURect<float>(0.5f, 0.25f, 2.0f, 3.0f));
    const std::string bytes = Bytes(floats);
    ASSERT_EQ(bytes.size(), 28u + 40u + 48u);
    EXPECT_EQ(At<int32_t>(bytes, 8), gs::kTypeFloat);
    // The first value is the x of the top left corner, so left = 0.25. The last one, at 9 * 4 = 36
    // bytes into the payload, is the y of the repeated corner, so top = 0.5.
    EXPECT_EQ(At<float>(bytes, 28), 0.25f);
    EXPECT_EQ(At<float>(bytes, 28 + 36), 0.5f);
}

TEST(GraphicStreamWriter, XorRectangleAndLines)
{
    gs::ZCGraphicStreamBinaryWriter writer;
    writer.DrawXORRect(tl::ZURect<short>(0, 0, 5, 5));
    // The command follows four points of two shorts: 28 + 16 = 44.
    auto command = At<tl::SGSDrawVertices>(Bytes(writer), 44);
    EXPECT_EQ(command.method, gs::kMethodPolygon);
    EXPECT_EQ(command.flags, 5u);
    EXPECT_EQ(command.draw_color.red, 255);
    EXPECT_EQ(command.draw_color.blue, 255);
    EXPECT_EQ(command.draw_color.alpha, 255);

    for (bool antialias : {true, false}) {
        gs::ZCGraphicStreamBinaryWriter line;
        line.DrawLine(kRed, tl::ZCPoint2D<short>(1, 2), tl::ZCPoint2D<short>(3, 4), 1.5f, antialias, 0xAAAA);
        const std::string bytes = Bytes(line);
        // Byte 6 of the payload is the fourth short, the y of the second point. Two points take 8
        // bytes, so the command starts at 28 + 8 = 36.
        EXPECT_EQ(At<int16_t>(bytes, 28 + 6), 4);
        command = At<tl::SGSDrawVertices>(bytes, 36);
        // The flag marks the absence of antialiasing, so it is the reverse of the argument.
        EXPECT_EQ(command.flags, antialias ? 0u : 1u);
        EXPECT_EQ(command.stroke_pattern, 0xAAAA);
    }
}

TEST(GraphicStreamWriter, ArcLineEndPoints)
{
    struct Case {
        double angle;
        // Angles run clockwise from the top, around the centre (20, 20) with a radius of 10. At 45
        // degrees the offset is 7.07: x = 27.07 becomes 27 and y = 12.93 becomes 12, so fractions
        // are cut off, not rounded. -90 gives the same point as 270.
        short x, y;
    } cases[] = {{90, 30, 20}, {0, 20, 10}, {180, 20, 30}, {270, 10, 20}, {45, 27, 12}, {-90, 10, 20}};
    for (const Case& c : cases) {
        gs::ZCGraphicStreamBinaryWriter writer;
        writer.DrawArcLine(kRed, c.angle, tl::ZURect<short>(10, 10, 30, 30), 1.0f, false);
        const std::string bytes = Bytes(writer);
        // The line starts at the centre whatever the angle; the end point follows 4 bytes later.
        EXPECT_EQ(At<int16_t>(bytes, 28), 20) << c.angle; // the centre
        EXPECT_EQ(At<int16_t>(bytes, 30), 20) << c.angle;
        EXPECT_EQ(At<int16_t>(bytes, 32), c.x) << c.angle;
        EXPECT_EQ(At<int16_t>(bytes, 34), c.y) << c.angle;
        EXPECT_EQ(At<tl::SGSDrawVertices>(bytes, 36).flags, 1u);
    }
}

TEST(GraphicStreamWriter, InlineOrByPointerByThreshold)
{
    float values[32] = {};
    gs::ZCGraphicStreamBinaryWriter writer; // threshold 128 bytes
    // The threshold itself already belongs to the pointer side: 31 floats are 124 bytes and go
    // inline, 32 floats are 128 and go by address.
    EXPECT_TRUE(writer.WillBeWrittenAsDataHere(124));
    EXPECT_TRUE(writer.WillBeWrittenAsDataPtr(128));
    writer.Data(values, 31, gs::kPurposePoint2D);
    writer.Data(values, 32, gs::kPurposePoint2D);
    const std::string bytes = Bytes(writer);
    // An inline record of 28 + 124 = 152 bytes, then a bare head of 28. The second record
    // therefore starts at 152, and its count still tells how many values to read at the address.
    ASSERT_EQ(bytes.size(), 28u + 124u + 28u);
    EXPECT_EQ(At<int32_t>(bytes, 0), gs::kDataHere);
    EXPECT_EQ(At<int32_t>(bytes, 152), gs::kDataPtr);
    EXPECT_EQ(At<int32_t>(bytes, 156), 28);
    EXPECT_EQ(At<uint32_t>(bytes, 152 + 16), 32u);
    // The stream holds the caller's own address, so the array must outlive the use of the stream.
    EXPECT_EQ(At<uint64_t>(bytes, 152 + 20), reinterpret_cast<uint64_t>(values)); // all 64 bits

    // A threshold of 0 switches pointers off for any size, which is needed when the bytes are to
    // be read outside this process.
    gs::ZCGraphicStreamBinaryWriter inlineOnly(0);
    EXPECT_FALSE(inlineOnly.WillBeWrittenAsDataPtr(1u << 30));
    inlineOnly.Data(values, 32, gs::kPurposePoint2D);
    EXPECT_EQ(inlineOnly.GetStreamMemObj().GetPtrSize(), 28u + 128u);

    // Points count twice their number of elements.
    const tl::ZCPoint2D<short> points[3] = {{1, 2}, {3, 4}, {5, 6}};
    gs::ZCGraphicStreamBinaryWriter pointWriter;
    pointWriter.Data(points, 3, gs::kPurposePoint2D);
    EXPECT_EQ(At<uint32_t>(Bytes(pointWriter), 16), 6u);
    // Three points are six shorts; the sixth starts 10 bytes into the payload.
    EXPECT_EQ(At<int16_t>(Bytes(pointWriter), 28 + 10), 6);
}

TEST(GraphicStreamWriter, RemarksMetadataAndCallerBuffer)
{
    tl::Utils::ZCStMemObj buffer;
    // The writer appends to the caller's block instead of one of its own, so the block can be
    // watched directly after each call.
    gs::ZCGraphicStreamBinaryWriter writer(buffer, 128);
    writer.Remark("x");
    // Remarks are off at the start and metadata is on, so the first call leaves no trace and the
    // second adds 28 + 4 bytes.
    EXPECT_EQ(buffer.GetPtrSize(), 0u);
    writer.MetaData("x");
    EXPECT_EQ(buffer.GetPtrSize(), 32u);
    EXPECT_EQ(At<int32_t>(std::string(buffer.GetPtr(), 32), 12), gs::kPurposeMetaData);
    writer.ActivateMeatData(false);
    writer.ActivateRemarks(true);
    writer.MetaData("y").Remark("y");
    // With the switches reversed only the remark was added. Its record starts at 32, so its
    // purpose is at 32 + 12 = 44.
    ASSERT_EQ(buffer.GetPtrSize(), 64u);
    EXPECT_EQ(At<int32_t>(std::string(buffer.GetPtr(), 64), 44), gs::kPurposeRemark);
    writer.ClearStream();
    EXPECT_EQ(buffer.GetPtrSize(), 0u);
}

TEST(GraphicStreamWriter, ScopeWritersCloseOnce)
{
    gs::ZCGraphicStreamBinaryWriter writer;
    {
        gs::ZCStGSFrameStructWriter frame(writer, tl::ZURect<int>(20, 10, 50, 40), -1);
        // Closing by hand writes the end record at once and tells the scope, whose destructor then
        // writes nothing. The total is 32 + 8 = 40; a second end record would make it 48.
        frame.CloseFrame(gs::kEndFrame);
        EXPECT_FALSE(frame.ShouldClose());
    }
    const std::string bytes = Bytes(writer);
    ASSERT_EQ(bytes.size(), 40u);
    const auto frame = At<tl::SGSFrame>(bytes, 0);
    EXPECT_EQ(frame.owner, -1);
    EXPECT_EQ(frame.rect.x, 10);
    EXPECT_EQ(frame.rect.y, 20);
    EXPECT_EQ(frame.rect.w, 30);
    EXPECT_EQ(frame.rect.h, 30);
    EXPECT_EQ(At<int32_t>(bytes, 32), gs::kEndFrame);
}

TEST(GraphicStreamWriter, NamesAreCut)
{
    gs::ZCGraphicStreamBinaryWriter writer;
    tl::SGSStream head;
    // Fills the whole field without a terminator, which the writer has to cope with.
    std::memset(head.name, 'n', sizeof(head.name));
    writer.OpenStream(head);
    writer.Font(std::string(40, 'f').c_str(), 11, kRed, 3);
    const std::string bytes = Bytes(writer);
    // Reads up to the first zero: 63 characters mean that the writer put a terminator in the last
    // of the 64 bytes.
    EXPECT_EQ(std::string(bytes.data() + 48), std::string(63, 'n'));
    const auto font = At<tl::SGSFont>(bytes, 112);
    // Must be read with its length, since a font name of 32 or more characters leaves no room for
    // a terminator, unlike the stream name.
    EXPECT_EQ(std::string(font.name, 32), std::string(32, 'f')); // fills the field, no terminator
    EXPECT_EQ(font.size, 11);
    EXPECT_EQ(font.flags, 3);
    EXPECT_EQ(font.color.red, 255);
}

TEST(GraphicStreamWriter, ClipRectangleIn16Bits)
{
    gs::ZCGraphicStreamBinaryWriter writer;
    // Given as top, left, bottom, right. The width 32767 + 5 = 32772 does not fit a short and
    // comes out as 32772 - 65536 = -32764, while the height 10 + 4 = 14 is unaffected.
    writer.ClipRect(tl::ZURect<short>(-4, -5, 10, 32767));
    const auto clip = At<tl::SGSClipRect>(Bytes(writer), 0);
    EXPECT_EQ(clip.header.length, 24);
    EXPECT_EQ(clip.rect.x, -5);
    EXPECT_EQ(clip.rect.y, -4);
    EXPECT_EQ(clip.rect.w, -32764); // 32767 - (-5) wraps in 16 bits
    EXPECT_EQ(clip.rect.h, 14);
}

// Records are filled in place at the end of the block; sources that lie in
// that block must survive its growth.
TEST(GraphicStreamWriter, SourcesInsideTheOwnBufferSurviveGrowth)
{
    gs::ZCGraphicStreamBinaryWriter writer(0);
    const std::string payload = "0123456789abcdef0123456789abcdef";
    // The first record is 28 + 32 = 60 bytes and serves as the source for everything written in
    // the loop.
    writer.DataHereStr(payload.c_str());
    tl::Utils::ZCStMemObj& block = writer.GetStreamMemObj();
    for (int i = 0; i < 4; ++i) {
        // The address is fetched again for each call, because an earlier one may have moved the
        // block. Within a call the writer must still find the source after growing it.
        writer.DataHere(reinterpret_cast<const signed char*>(block.GetPtr() + 28), 32, gs::kPurposeText);
        writer.DataHere(*reinterpret_cast<tl::SGSData*>(block.GetPtr()), block.GetPtr() + 28);
        writer.Font(block.GetPtr() + 28, 9, kRed, 0);
        // The first 32 bytes of the data record are passed off as a frame; only the copying of the
        // bytes matters here.
        writer.OpenFrame(*reinterpret_cast<const tl::SGSFrame*>(block.GetPtr()));
    }
    const std::string bytes = Bytes(writer);
    // Each round adds two data records of 60, a font of 52 and a frame of 32, 204 bytes together.
    ASSERT_EQ(bytes.size(), 60u + 4 * (60 + 60 + 52 + 32));
    for (size_t at = 60; at < bytes.size(); at += 60 + 60 + 52 + 32) {
        EXPECT_EQ(bytes.substr(at + 28, 32), payload) << at;
        // The second data record took both its head and its payload from the first, so all 60
        // bytes agree.
        EXPECT_EQ(bytes.substr(at + 60, 60), bytes.substr(0, 60)) << at;
        // The font record starts at 120 and its name 8 bytes later; the frame follows at 60 + 60 +
        // 52 = 172.
        EXPECT_EQ(bytes.substr(at + 128, 32), payload) << at;
        EXPECT_EQ(bytes.substr(at + 172, 32), bytes.substr(0, 32)) << at;
    }
}

// The forms that take a length write what the text forms write, also for a
// piece of a longer text and for text that lies in the stream itself.
TEST(GraphicStreamWriter, TextsWithALengthWriteWhatNulTerminatedTextsWrite)
{
    const std::string line = "Gain 0.0 dB|control";
    // The auto parameters let the same calls run once with C strings and once with string views,
    // so the two streams can differ only through the overloads chosen.
    auto texts = [](gs::ZCGraphicStreamBinaryWriter& w, auto gain, auto control, auto none) {
        w.ActivateRemarks(true);
        w.DrawTheText(gain, 7, gs::kAlignLeft, gs::kAlignTop);
        w.Remark(control).MetaData(control).SpecialText(gs::kPurposeResourcesBaseURL, gain).DataHereStr(none);
        w.DataHereStr(gain);
    };
    gs::ZCGraphicStreamBinaryWriter byText, byLength;
    texts(byText, "Gain 0.0 dB", "control", static_cast<const char*>(nullptr));
    // The pieces are 11 and 7 characters long and not followed by a zero, so reading past the
    // given length would bring in the bar or the rest of the line. The empty view corresponds to
    // the null pointer above.
    texts(byLength, std::string_view(line).substr(0, 11), std::string_view(line).substr(12), std::string_view());
    EXPECT_EQ(Hex(Bytes(byText)), Hex(Bytes(byLength)));
    // Eleven characters are padded to 12 and seven to 8, giving data records of 40 and 36 bytes.
    // The text command takes 24, and the empty text is a bare head of 28.
    EXPECT_EQ(Bytes(byText).size(), 40u + 24u + 36u + 36u + 40u + 28u + 40u);

    // Text copied from the stream's own bytes while the block grows.
    gs::ZCGraphicStreamBinaryWriter self;
    self.DataHereStr("abcdefgh");
    for (int i = 0; i < 8; ++i) {
        // Taken anew in each round, as the growth in the round before may have moved the block.
        const std::string_view inside(self.GetStreamMemObj().GetPtr() + 28, 8);
        // Remarks are off, so the first call adds nothing and each round grows the block by a
        // single record of 28 + 8 = 36 bytes.
        self.Remark("off").DataHereStr(inside);
    }
    const std::string bytes = Bytes(self);
    ASSERT_EQ(bytes.size(), 9u * 36u);
    for (size_t at = 0; at < bytes.size(); at += 36)
        EXPECT_EQ(bytes.substr(at + 28, 8), "abcdefgh") << at;
}

// A frame written through the scope writer is the frame written by hand.
TEST(GraphicStreamWriter, ScopeFramesAreTheRecordsWrittenByHand)
{
    gs::ZCGraphicStreamBinaryWriter scoped, byHand;
    {
        gs::ZCStGSFrameStructWriter outer(scoped, tl::ZURect<int>(1, 2, 30, 40), -7);
        tl::SGSFrame frame;
        // Beyond 32 bits, so an owner cut to an int on the way would show in the comparison.
        frame.owner = int64_t(1) << 40;
        frame.rect = {5, 6, 7, 8};
        gs::ZCStGSFrameStructWriter inner(scoped, frame);
        // Written past the scope, which does not notice it, so inner still has to be closed.
        // CloseFrame writes whatever id it is given, here that of a stream end.
        scoped.CommandHeader(gs::kEndFrame);
        inner.CloseFrame(gs::kEndStream);
    }
    tl::SGSFrame outer;
    outer.owner = -7;
    // The rectangle above is top 1, left 2, bottom 30, right 40, hence x = 2, y = 1, width 38 and
    // height 29.
    outer.rect = {2, 1, 38, 29};
    byHand.OpenFrame(outer);
    tl::SGSFrame inner;
    inner.owner = int64_t(1) << 40;
    inner.rect = {5, 6, 7, 8};
    // The last end of frame stands for the one that the destructor of outer writes; inner adds
    // none, having been closed by hand.
    byHand.OpenFrame(inner).CloseFrame(gs::kEndFrame).CloseFrame(gs::kEndStream).CloseFrame(gs::kEndFrame);
    EXPECT_EQ(Hex(Bytes(scoped)), Hex(Bytes(byHand)));
    EXPECT_EQ(Bytes(scoped).size(), 32u + 32u + 8u + 8u + 8u);
}
