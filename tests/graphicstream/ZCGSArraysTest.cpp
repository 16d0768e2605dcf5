/*
 * Checks what the vertex arrays write into a stream and how they manage their own storage. A test
 * fills a ZCGSArrays, asks it for drawing instructions into a binary writer, then takes the buffer
 * apart with Records and PayloadAt. The later tests turn on ownership: a stream may hold the
 * address of the arrays' memory instead of a copy, so changes to the arrays must leave that memory
 * as it was for as long as the stream refers to it.
 */
#include "support/FailingAllocation.h"

#include "foundation/ZTErrName.h"
#include "graphicstream/ZCGSArrays.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace tl = TOLVA_NAMESPACE;
namespace gs = TOLVA_NAMESPACE::tlGS;

namespace {

// One decoded record. Only the member that fits the id is filled and the other stays
// value-initialised; offset is where the record starts in the buffer, from which PayloadAt finds
// its payload.
struct Record {
    size_t offset;
    int32_t id;
    tl::SGSData data;            // when id is a data id
    tl::SGSDrawVertices command; // when id is a vertices id
};

// The records of a buffer, by their length words.
std::vector<Record> Records(gs::ZCGraphicStreamBinaryWriter& writer)
{
    const char* bytes = writer.GetStreamMemObj().GetPtr();
    const size_t size = writer.GetStreamMemObj().GetPtrSize();
    std::vector<Record> out;
    // Goes on only while a whole 8-byte header is left, so a tail of fewer bytes is ignored.
    for (size_t at = 0; at + 8 <= size;) {
        Record r{at, 0, {}, {}};
        tl::SGSCommandHeader header;
        // Copied out instead of cast, so the position in the buffer needs no particular alignment.
        std::memcpy(&header, bytes + at, 8);
        r.id = header.id;
        if (header.id == gs::kDataHere || header.id == gs::kDataPtr) {
            std::memcpy(&r.data, bytes + at, sizeof(r.data));
        } else if (header.id == gs::kDrawVertices || header.id == gs::kClipVertices) {
            std::memcpy(&r.command, bytes + at, sizeof(r.command));
        }
        out.push_back(r);
        // A length of zero or less would never move forward and the loop would not end. The record
        // itself has already been kept, so a test can still see it.
        if (header.length <= 0) {
            break;
        }
        at += static_cast<size_t>(header.length);
    }
    return out;
}

// The index counts values of T, not bytes or points: index 3 of a float payload reads at offset +
// 28 + 12, the y of the second 2D point. It fits only records with an inline payload, since a
// by-pointer record has nothing after its 28-byte head.
template <typename T> T PayloadAt(gs::ZCGraphicStreamBinaryWriter& writer, const Record& r, size_t index)
{
    T value;
    std::memcpy(&value, writer.GetStreamMemObj().GetPtr() + r.offset + 28 + index * sizeof(T), sizeof(T));
    return value;
}

const tl::SGSScale kScale;
const tl::SGSSize kPixels;

} // namespace

// A batch holds at most 32767 vertices and begins with the last vertex of the one before, so the
// line has no gap at the seam. For 70000 points the batches start at 0, 32766 and 65532, and the
// last holds 70000 - 65532 = 4468.
TEST(GSArrays, LongArraysGoOutInOverlappingBatches)
{
    std::vector<tl::ZCPoint2D<short>> points;
    for (int i = 0; i < 70000; ++i) {
        // The low 15 bits go into x and the rest into y, because a short cannot hold the whole
        // index. Index 65532 becomes (32764, 1) and reads back as 32764 + 32768.
        points.emplace_back(short(i & 0x7FFF), short(i >> 15)); // the index, readable back
    }
    gs::ZCGSArrays arrays;
    arrays.AddPoints_2Ds(points);
    gs::ZCGraphicStreamBinaryWriter writer(0);
    EXPECT_EQ(arrays.GetDrawInstructionsLineStrip(writer, kScale, kPixels), tl::eNoErr);
    const auto records = Records(writer);
    // Each batch is a data record followed by its command, so data sits at the even indices and
    // commands at the odd ones.
    ASSERT_EQ(records.size(), 6u);
    const unsigned sizes[3] = {32767, 32767, 4468};
    const int starts[3] = {0, 32766, 65532};
    for (int b = 0; b < 3; ++b) {
        const Record& data = records[2 * b];
        ASSERT_EQ(data.id, gs::kDataHere);
        EXPECT_EQ(data.data.num_elements, 2 * sizes[b]);
        const int first = PayloadAt<short>(writer, data, 0) + (PayloadAt<short>(writer, data, 1) << 15);
        EXPECT_EQ(first, starts[b]);
        EXPECT_EQ(records[2 * b + 1].command.method, gs::kMethodLineStrip);
    }
}

TEST(GSArrays, RangeSelectsTheVerticesWritten)
{
    gs::ZCGSArrays arrays;
    for (short i = 0; i < 10; ++i) {
        arrays.AddPoint_2Df(float(i), float(-i));
    }
    // The range is half open: vertices 2, 3 and 4 are selected. Three vertices of two floats make
    // 24 bytes and 6 elements, and the first value written is the x of vertex 2.
    arrays.SetRange(2, 5);
    EXPECT_EQ(arrays.GetNumVerticesTotal(), 10u);
    EXPECT_EQ(arrays.GetNumVertices(), 3u);
    EXPECT_EQ(arrays.GetVerticesSizeInBytes(), 24u);
    gs::ZCGraphicStreamBinaryWriter writer(0);
    EXPECT_EQ(arrays.GetDrawInstructionsPolygon(writer, kScale, kPixels), tl::eNoErr);
    const auto records = Records(writer);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].data.num_elements, 6u);
    EXPECT_EQ(PayloadAt<float>(writer, records[0], 0), 2.0f);
    // An end beyond the ten vertices is not cut back to ten but selects none.
    arrays.SetRange(2, 11); // past the end: nothing
    EXPECT_EQ(arrays.GetNumVertices(), 0u);
    arrays.SetRange(5, 5); // start not below end: all
    EXPECT_EQ(arrays.GetNumVertices(), 10u);
}

TEST(GSArrays, ColoursTravelWithTheirVertices)
{
    gs::ZCGSArrays arrays;
    arrays.AddPoint_2Ds(0, 0).AddPoint_2Ds(1, 1).AddPoint_2Ds(2, 2);
    // The last argument repeats the colour, so the three vertices get three colours of four
    // components, 12 elements in all.
    arrays.AddColor_4ub(10, 20, 30, 40, 3);
    arrays.SetAntialias(false);
    arrays.SetXorMode(true);
    gs::ZCGraphicStreamBinaryWriter writer(0);
    EXPECT_EQ(arrays.GetDrawInstructionsForClipLine(writer, kScale, kPixels), tl::eNoErr);
    auto records = Records(writer);
    // The order is points, colours, command; the command comes last because it draws with the data
    // before it.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1].data.type, gs::kTypeUInt8);
    EXPECT_EQ(records[1].data.purpose, gs::kPurposeRGBAColor);
    EXPECT_EQ(records[1].data.num_elements, 12u);
    // The clip form differs in the id of the command and still describes the outline as a polygon.
    EXPECT_EQ(records[2].id, gs::kClipVertices);
    EXPECT_EQ(records[2].command.method, gs::kMethodPolygon);
    EXPECT_EQ(records[2].command.flags, 7u);

    // Fewer colours than vertices: the vertex data, then the error.
    gs::ZCGSArrays shortOfColours;
    // Two points but one colour: the shortage is noticed only when the instructions are written,
    // not while adding.
    shortOfColours.AddPoint_2Ds(0, 0).AddPoint_2Ds(1, 1).AddColor_3ub(tl::ZCRGBColor(1, 2, 3), 1);
    gs::ZCGraphicStreamBinaryWriter other(0);
    EXPECT_EQ(shortOfColours.GetDrawInstructionsLineStrip(other, kScale, kPixels), tl::eGMNoColors);
    records = Records(other);
    // The point record stays in the buffer after the error, with no command behind it.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].data.purpose, gs::kPurposePoint2D);
}

// The rectangle is given as top, left, bottom, right, so its centre is x = (20 + 60) / 2 = 40 and
// y = (10 + 50) / 2 = 30, with a radius of 20. The frame moves the origin there and the points are
// relative to it. Four segments take the centre plus five rim points, the last one repeating the
// first to close the fan.
TEST(GSArrays, OvalIsAFanFromTheCentre)
{
    gs::ZCGSArrays arrays;
    gs::ZCGraphicStreamBinaryWriter writer(0);
    EXPECT_EQ(arrays.GetDrawInstructionsOval(writer, tl::ZURect<short>(10, 20, 50, 60), 4, 0.0f, 360.0f), tl::eNoErr);
    const auto records = Records(writer);
    ASSERT_EQ(records.size(), 4u); // frame, points, command, end of frame
    tl::SGSFrame frame;
    // Records does not decode frames, so the first record is copied from the start of the buffer.
    std::memcpy(&frame, writer.GetStreamMemObj().GetPtr(), sizeof(frame));
    EXPECT_EQ(frame.rect.x, 40);
    EXPECT_EQ(frame.rect.y, 30);
    EXPECT_EQ(frame.rect.w, 0);
    EXPECT_EQ(records[1].data.num_elements, 12u); // six points
    EXPECT_EQ(PayloadAt<float>(writer, records[1], 0), 0.0f);
    // Values come in x, y pairs: 0 and 1 are the centre, 2 and 3 the first rim point. The top has
    // y = -20 because y grows downwards.
    EXPECT_NEAR(PayloadAt<float>(writer, records[1], 2), 0.0f, 1e-5); // the top
    EXPECT_EQ(PayloadAt<float>(writer, records[1], 3), -20.0f);
    EXPECT_NEAR(PayloadAt<float>(writer, records[1], 4), 20.0f, 1e-5); // a quarter on: the right
    // Values 10 and 11 are the sixth point, after a full turn. The tolerance allows for rounding
    // in the computed angles.
    EXPECT_NEAR(PayloadAt<float>(writer, records[1], 10), 0.0f, 1e-4); // back at the top
    EXPECT_NEAR(PayloadAt<float>(writer, records[1], 11), -20.0f, 1e-4);
    EXPECT_EQ(records[2].command.method, gs::kMethodTriangleFan);
    EXPECT_EQ(records[3].id, gs::kEndFrame);
}

TEST(GSArrays, StartKeepsColourAndPattern)
{
    gs::ZCGSArrays arrays;
    arrays.SetDrawColor(tl::ZCRGBAColor(1, 2, 3, 4));
    arrays.SetStrokePattern(0x00FF);
    arrays.SetStrokeWidth(3.0f);
    arrays.SetAntialias(false);
    arrays.AddPoint_3Df(1, 2, 3);
    // Start empties the vertices and puts antialiasing and stroke width back to their defaults,
    // while colour and pattern survive. It also releases the vertex type: the arrays held 3D
    // floats before, yet accept 2D shorts next.
    arrays.Start();
    EXPECT_EQ(arrays.GetNumVerticesTotal(), 0u);
    EXPECT_TRUE(arrays.GetAntialias());
    arrays.AddPoint_2Ds(1, 1).AddPoint_2Ds(2, 2);
    gs::ZCGraphicStreamBinaryWriter writer;
    EXPECT_EQ(arrays.GetDrawInstructionsLineStrip(writer, kScale, kPixels), tl::eNoErr);
    // Index 1 is the command, behind the record with the two points.
    const auto command = Records(writer)[1].command;
    EXPECT_EQ(command.draw_color.red, 1);
    EXPECT_EQ(command.draw_color.alpha, 4);
    EXPECT_EQ(command.stroke_pattern, 0x00FF);
    EXPECT_EQ(command.stroke_width, 1.0f);
    EXPECT_EQ(command.flags, 0u);
}

// The first vertex or colour added fixes the kind for the arrays, and later ones of another kind
// are dropped without an error. A test of the counts is therefore the way to notice a mismatch.
TEST(GSArrays, TypesAndSizes)
{
    gs::ZCGSArrays arrays;
    EXPECT_STREQ(gs::ZCGSArrays::VerticesTypeToString(0), "No vertices type set");
    EXPECT_STREQ(gs::ZCGSArrays::VerticesTypeToString(2), "eFloatVerticesType");
    EXPECT_STREQ(gs::ZCGSArrays::VerticesTypeToString(7), "Unknown vertices type");
    EXPECT_EQ(arrays.GetSingleVerticeSizeInBytes(), 0u);
    arrays.AddPoint_3Ds(1, 2, 3);
    arrays.AddPoint_2Ds(1, 2);    // another dimension: ignored
    arrays.AddPoint_3Df(1, 2, 3); // another type: ignored
    EXPECT_EQ(arrays.GetNumVerticesTotal(), 1u);
    // Three shorts of two bytes each.
    EXPECT_EQ(arrays.GetSingleVerticeSizeInBytes(), 6u);
    // Two colours are accepted beside a single vertex, as adding does not compare the two counts.
    arrays.AddColor_3ub(1, 2, 3, 2);
    arrays.AddColor_4ub(1, 2, 3, 4, 2); // another colour size: ignored
    EXPECT_EQ(arrays.GetNumColors(), 2u);
    EXPECT_EQ(arrays.GetSingleColorSizeInBytes(), 3u);
    EXPECT_EQ(arrays.GetColorsSizeInBytes(), 6u);

    // Borrowed arrays stand in for the owned ones; a later copy-add keeps them.
    const tl::ZCPoint2D<float> borrowed[2] = {{1, 2}, {3, 4}};
    gs::ZCGSArrays other;
    // With true as the last argument the arrays keep the caller's pointer instead of a copy, so
    // the caller's memory must stay valid while it is in use.
    other.AddPoints_2Df(borrowed, 2, true);
    EXPECT_EQ(other.GetVerticesPtr(), borrowed);
    // The caller's array cannot grow, so the two borrowed points are copied into owned storage
    // before the third is added; hence the new pointer and the count of 3.
    other.AddPoint_2Df(5, 6);
    EXPECT_EQ(other.GetNumVerticesTotal(), 3u);
    EXPECT_NE(other.GetVerticesPtr(), borrowed);
    gs::ZCGSArrays copy(other);
    EXPECT_EQ(copy.GetNumVerticesTotal(), 3u);
}

// A by-pointer record is read when the stream is used, not when it is written. If the arrays
// overwrote the same memory for their next shape, the first shape would be drawn with the second
// one's points.
TEST(GSArrays, NoRecordPointsAtDataALaterShapeChanged)
{
    gs::ZCGraphicStreamBinaryWriter writer; // threshold 128 bytes
    gs::ZCGSArrays arrays;
    std::vector<tl::ZCPoint2D<float>> first(20, tl::ZCPoint2D<float>(1, 1)); // 160 bytes
    arrays.AddPoints_2Df(first);
    ASSERT_EQ(arrays.GetDrawInstructionsLineStrip(writer, kScale, kPixels), tl::eNoErr);
    arrays.Start();
    arrays.AddPoints_2Df(std::vector<tl::ZCPoint2D<float>>(20, tl::ZCPoint2D<float>(2, 2)));
    ASSERT_EQ(arrays.GetDrawInstructionsLineStrip(writer, kScale, kPixels), tl::eNoErr);
    auto records = Records(writer);
    ASSERT_EQ(records.size(), 4u);
    ASSERT_EQ(records[0].id, gs::kDataPtr); // the first use in a stream may point
    const auto* pointed = reinterpret_cast<const float*>(static_cast<uintptr_t>(records[0].data.pointer));
    EXPECT_EQ(pointed[0], 1.0f); // still the first shape's values
    // Twenty points are 40 floats, so index 39 is the last; checking both ends shows the block was
    // not partly overwritten.
    EXPECT_EQ(pointed[39], 1.0f);
    EXPECT_EQ(records[2].id, gs::kDataHere); // reused in the same stream: inline
    EXPECT_EQ(PayloadAt<float>(writer, records[2], 0), 2.0f);

    // A new stream may point again.
    writer.ClearStream();
    // Clearing the stream dropped the records that held addresses, so nothing refers to the
    // arrays' memory any more and pointing is allowed once more.
    ASSERT_EQ(arrays.GetDrawInstructionsLineStrip(writer, kScale, kPixels), tl::eNoErr);
    records = Records(writer);
    EXPECT_EQ(records[0].id, gs::kDataPtr);
    EXPECT_EQ(records[0].data.pointer, reinterpret_cast<uintptr_t>(arrays.GetVerticesPtr()));
}

TEST(GSArrays, RunningOutOfMemoryLeavesPointedDataAlone)
{
    // Every allocation of the changes below fails in turn; none may throw or
    // touch the memory the stream points at.
    bool completed = false;
    // In each round the given number of allocations succeeds before they start to fail, so the
    // failure moves one allocation further each time. The loop ends with the first round in which
    // none was refused; the limit of 1000 keeps it from running on if that never happens.
    for (long allowed = 0; allowed < 1000 && !completed; ++allowed) {
        // Writer and arrays are made afresh, so each round starts from the same state with one
        // by-pointer record in the stream.
        gs::ZCGraphicStreamBinaryWriter writer; // threshold 128 bytes
        gs::ZCGSArrays arrays;
        arrays.AddPoints_2Df(std::vector<tl::ZCPoint2D<float>>(20, tl::ZCPoint2D<float>(1, 1)));
        ASSERT_EQ(arrays.GetDrawInstructionsLineStrip(writer, kScale, kPixels), tl::eNoErr);
        const auto records = Records(writer);
        ASSERT_EQ(records[0].id, gs::kDataPtr);
        const auto* pointed = reinterpret_cast<const float*>(static_cast<uintptr_t>(records[0].data.pointer));
        bool threw = false;
        {
            // The block confines the failures to the changes under test, since the assertions
            // after it need memory of their own.
            tolva_test::FailAllocations fail(allowed);
            try {
                // These steps take the ways of changing storage in turn: growing it, copying it,
                // assigning it back, starting a new shape, and adding both a vertex and a colour.
                arrays.AddPoint_2Df(2, 2);
                const gs::ZCGSArrays copy(arrays);
                arrays = copy;
                arrays.Start();
                arrays.AddPoint_2Df(3, 3).AddColor_4ub(1, 2, 3, 4, 1);
            } catch (...) {
                threw = true;
            }
            // Read while the failing allocator is still in place, and after the changes, so it
            // covers all of them.
            completed = !tolva_test::FailAllocations::Refused();
        }
        EXPECT_FALSE(threw) << allowed;
        // The arrays are still alive here, so the address in the stream must lead to the 40 values
        // of the first shape, whatever failed.
        for (int i = 0; i < 40; ++i) {
            ASSERT_EQ(pointed[i], 1.0f) << allowed << " at " << i;
        }
    }
    // Without this the test would also pass if the loop ran out of rounds before the changes ever
    // succeeded.
    EXPECT_TRUE(completed);
}
