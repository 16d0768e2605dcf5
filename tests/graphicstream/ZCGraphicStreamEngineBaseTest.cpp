/*
 * Runs hand-built graphic streams through a recording engine and checks which handlers the walk
 * calls, in which order, and which status comes back. Each test appends records to a string,
 * passes it on through Exec and compares the recorded call names or what a probe saw. Probes are
 * local engines that override one handler, because the state of a level has to be looked at during
 * the walk, before its close discards it. Together the tests pin the rules for levels: a begin
 * opens one, inner levels inherit from outer ones, and a close drops what was set inside.
 */
#include "RecordingEngine.h"
#include "StreamBytes.h"
#include "support/ResourceFixtures.h"
#include "support/TestEnvironment.h"

#include "foundation/ZTErrName.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <new>
#include <stdexcept>
#include <sys/stat.h>

namespace tl = TOLVA_NAMESPACE;
namespace gs = TOLVA_NAMESPACE::tlGS;
using tolva_test::Put;
using tolva_test::PutData;
using tolva_test::PutHeader;
using tolva_test::PutText;
using Calls = std::vector<std::string>;

namespace {

// Hands over the string's own buffer, whose size is the end of the stream for the walk. With
// ownProcess left false, data records that hold an address yield no payload.
int Exec(tolva_test::RecordingEngine& engine, std::string& bytes, bool ownProcess = false)
{
    return engine.ExecStream(bytes.data(), bytes.size(), ownProcess);
}

} // namespace

TEST(GraphicStreamEngine, StreamOfBeginAndEndOnly)
{
    std::string bytes;
    Put(bytes, tolva_test::StreamHead(400, 300, "main"));
    PutHeader(bytes, gs::kEndStream);
    // The layout of the records is fixed, so the stream head and the closing header must come to
    // exactly 120 bytes. A change in padding would move every record behind the head.
    ASSERT_EQ(bytes.size(), 120u);
    tolva_test::RecordingEngine engine;
    EXPECT_EQ(Exec(engine, bytes), tl::eNoErr);
    EXPECT_EQ(engine.calls, (Calls{"BeginStream", "EndStream"}));
    // Begin and end both count as commands, while the level opened by the one is gone again after
    // the other.
    EXPECT_EQ(engine.GetCommandCount(), 2u);
    EXPECT_EQ(engine.GetLevelCount(), 0u);
    EXPECT_STREQ(engine.GetStreamName(), "main");
    EXPECT_EQ(engine.GetCurrentStream().rect.w, 400);
    tl::SGSSize size;
    gs::ZCGraphicStreamEngineBase::GetStreamFrameSize(bytes.data(), bytes.size(), size);
    EXPECT_EQ(size.w, 400);
    EXPECT_EQ(size.h, 300);
    // 31 bytes are too few to read the frame size from. The result is then set to 0 and does not
    // keep the 400 of the call before.
    gs::ZCGraphicStreamEngineBase::GetStreamFrameSize(bytes.data(), 31, size);
    EXPECT_EQ(size.w, 0);
}

TEST(GraphicStreamEngine, WalkStopsAfterTheOutermostClose)
{
    // A nested frame does not end the walk; the close of the stream does.
    std::string nested;
    Put(nested, tolva_test::StreamHead(100, 100));
    Put(nested, tolva_test::FrameHead(1, 2, 10, 10));
    PutHeader(nested, gs::kEndFrame);
    PutHeader(nested, gs::kClipRect, 24);
    PutHeader(nested, gs::kEndStream);
    PutHeader(nested, gs::kClipRect, 24); // after the end: never executed
    tolva_test::RecordingEngine engine;
    // The number of open levels goes 1, 2, 1, 0 through this stream, and the walk stops where it
    // reaches 0. The first clip record runs at level 1, the second is not reached.
    EXPECT_EQ(Exec(engine, nested), tl::eNoErr);
    EXPECT_EQ(engine.calls, (Calls{"BeginStream", "BeginFrame", "EndFrame", "ClipRect", "EndStream"}));

    // A stream may start with a frame; the walk ends with its close.
    std::string frameFirst;
    Put(frameFirst, tolva_test::FrameHead(0, 0, 10, 10));
    PutHeader(frameFirst, gs::kClipRect, 24);
    PutHeader(frameFirst, gs::kEndFrame);
    PutHeader(frameFirst, gs::kClipRect, 24);
    tolva_test::RecordingEngine second;
    EXPECT_EQ(Exec(second, frameFirst), tl::eNoErr);
    EXPECT_EQ(second.calls, (Calls{"BeginFrame", "ClipRect", "EndFrame"}));
}

TEST(GraphicStreamEngine, LatestDataBelongsToItsLevel)
{
    const short points[4] = {1, 2, 3, 4};
    std::string bytes;
    Put(bytes, tolva_test::StreamHead(100, 100));
    PutData(bytes, gs::kTypeInt16, gs::kPurposePoint2D, points, 4);
    Put(bytes, tolva_test::FrameHead(0, 0, 10, 10));
    PutText(bytes, gs::kPurposeText, "inner");
    PutHeader(bytes, gs::kClipRect, 24); // probe inside the frame
    PutHeader(bytes, gs::kEndFrame);
    PutHeader(bytes, gs::kClipRect, 24); // probe after it
    PutHeader(bytes, gs::kEndStream);

    struct Probe : tolva_test::RecordingEngine {
        std::vector<std::pair<bool, bool>> seen; // {text visible, points visible}
        // Returns without going through the recording base, which is why the call list below has
        // no ClipRect although the handler ran twice.
        int ClipRect(tl::SGSClipRect&) override
        {
            seen.emplace_back(GetLatestDataOfPurpose(gs::kPurposeText) != nullptr,
                              GetLatestDataOfPurpose(gs::kPurposePoint2D) != nullptr);
            return 0;
        }
    } engine;
    EXPECT_EQ(Exec(engine, bytes), tl::eNoErr);
    ASSERT_EQ(engine.seen.size(), 2u);
    EXPECT_EQ(engine.seen[0], std::make_pair(true, true));  // the frame sees its own and the enclosing data
    EXPECT_EQ(engine.seen[1], std::make_pair(false, true)); // the frame's data is gone with it
    EXPECT_EQ(engine.calls, (Calls{"BeginStream", "Data", "BeginFrame", "Data", "EndFrame", "EndStream"}));
}

TEST(GraphicStreamEngine, LatestDataOfAnyPurposeAndPayload)
{
    const short points[2] = {7, 8};
    std::string bytes;
    Put(bytes, tolva_test::StreamHead(10, 10));
    PutData(bytes, gs::kTypeInt16, gs::kPurposePoint2D, points, 2);
    PutText(bytes, gs::kPurposeText, "abc");
    PutHeader(bytes, gs::kClipRect, 24);
    PutHeader(bytes, gs::kEndStream);
    struct Probe : tolva_test::RecordingEngine {
        std::string text;
        int32_t anyPurpose = 0;
        int ClipRect(tl::SGSClipRect&) override
        {
            // kPurposeAny takes the record that arrived last whatever its purpose, here the text
            // and not the points before it.
            tl::SGSData* any = GetLatestDataOfPurpose(gs::kPurposeAny);
            anyPurpose = any->purpose;
            uint32_t count = 0;
            const char* payload = static_cast<const char*>(GetDataPayload(*any, count));
            // The count covers the three letters and no terminator, so the string is built from
            // pointer and length.
            text.assign(payload, count);
            return 0;
        }
    } engine;
    EXPECT_EQ(Exec(engine, bytes), tl::eNoErr);
    EXPECT_EQ(engine.anyPurpose, gs::kPurposeText);
    EXPECT_EQ(engine.text, "abc");
}

TEST(GraphicStreamEngine, SpecialTextsAndSkippedIdsKeepNoResult)
{
    std::string bytes;
    Put(bytes, tolva_test::StreamHead(10, 10));
    PutText(bytes, gs::kPurposeRemark, "r");
    PutText(bytes, gs::kPurposeMetaData, "m");
    PutText(bytes, gs::kPurposeResourcesBaseURL, "/nowhere");
    PutHeader(bytes, gs::kIgnoreStreamCommand, 16);
    // The length of 12 covers the header and four more bytes. A walk that advanced by the header
    // alone would land inside this record and not find the close.
    PutHeader(bytes, gs::FourCCValue(0x41424344), 12); // unknown, skipped by its length
    PutHeader(bytes, gs::kEndStream);
    tolva_test::RecordingEngine engine;
    // If these results counted, -1 would become the status. It stays eNoErr, so the handlers for
    // remarks, metadata, ignored and unknown records cannot fail a stream. The resources URL
    // leaves no entry in the calls at all.
    engine.results = {{"Remark", -1}, {"MetaData", -1}, {"Ignore", -1}, {"Unknown", -1}};
    EXPECT_EQ(Exec(engine, bytes), tl::eNoErr);
    EXPECT_EQ(engine.calls, (Calls{"BeginStream", "Remark", "MetaData", "Ignore", "Unknown", "EndStream"}));
    // Special texts are no drawing data.
    EXPECT_EQ(engine.GetLatestDataOfPurpose(gs::kPurposeAny), nullptr);
}

TEST(GraphicStreamEngine, FirstHandlerErrorIsAnsweredAndTheWalkGoesOn)
{
    std::string bytes;
    Put(bytes, tolva_test::StreamHead(10, 10));
    PutHeader(bytes, gs::kClipRect, 24);
    PutHeader(bytes, gs::kRotateFrame, 20);
    PutHeader(bytes, gs::kEndStream);
    tolva_test::RecordingEngine engine;
    // Two different errors tell which one is kept: ClipRect's comes first and is answered,
    // RotateFrame's is dropped.
    engine.results = {{"ClipRect", tl::eGMNoVertices}, {"RotateFrame", tl::eGMNoColors}};
    EXPECT_EQ(Exec(engine, bytes), tl::eGMNoVertices);
    // The close being called last shows that the records after the failing one were still carried
    // out.
    EXPECT_EQ(engine.calls.back(), "EndStream");
}

TEST(GraphicStreamEngine, ExceptionsOfOperationsStayInside)
{
    // A back end whose drawing throws; what it throws must not reach the caller.
    struct Throwing : tolva_test::RecordingEngine {
        std::function<void()> fail;
        int DrawVertices(tl::SGSDrawVertices& command) override
        {
            // Throws before the base class can record the call. Once fail is replaced by an empty
            // function, the same handler records as usual.
            fail();
            return RecordingEngine::DrawVertices(command);
        }
    };
    std::string bytes;
    Put(bytes, tolva_test::StreamHead(10, 10));
    PutHeader(bytes, gs::kClipRect, 24);
    PutHeader(bytes, gs::kDrawVertices, 48);
    PutHeader(bytes, gs::kEndStream);
    // In the third case ClipRect answers eGMNoColors and DrawVertices throws afterwards. The error
    // met first stays the status, so the exception does not turn it into eMemNewFailed.
    struct Case {
        const char* what;
        std::function<void()> fail;
        int earlier; // ClipRect's result
        int expected;
    } cases[] = {
        {"out of memory", [] { throw std::bad_alloc(); }, tl::eNoErr, tl::eMemNewFailed},
        {"any other", [] { throw std::runtime_error("x"); }, tl::eNoErr, tl::eGenericErr},
        {"after an error", [] { throw std::bad_alloc(); }, tl::eGMNoColors, tl::eGMNoColors},
    };
    for (const Case& c : cases) {
        Throwing engine;
        engine.fail = c.fail;
        engine.results = {{"ClipRect", c.earlier}};
        int status = tl::eNoErr;
        EXPECT_NO_THROW(status = Exec(engine, bytes)) << c.what;
        EXPECT_EQ(status, c.expected) << c.what;
        // The engine stays usable.
        engine.fail = [] {};
        // The set result has to go as well, or the third case would answer ClipRect's error again
        // in the second run. The calls are cleared because the recording adds up over executions.
        engine.results.clear();
        engine.calls.clear();
        EXPECT_EQ(Exec(engine, bytes), tl::eNoErr) << c.what;
        EXPECT_EQ(engine.calls, (Calls{"BeginStream", "ClipRect", "DrawVertices", "EndStream"})) << c.what;
        EXPECT_EQ(engine.GetLevelCount(), 0u) << c.what;
    }
}

TEST(GraphicStreamEngine, MalformedStreamsAreRejected)
{
    struct Case {
        const char* what;
        std::string tail; // bytes after an open stream
        int expected;
    };
    // Builds a well-formed 8-byte header first and then overwrites the length, which sits at
    // offset 4 behind the id. That way the record can claim a length that differs from the bytes
    // present.
    auto header = [](int32_t id, int32_t length) {
        std::string b;
        tolva_test::PutHeader(b, id, 8);
        std::memcpy(&b[4], &length, 4);
        return b;
    };
    std::string clip;
    PutHeader(clip, gs::kClipRect, 24);
    // The record length fits the buffer, so the element count alone is at odds with it: the head
    // takes 28 of the 32 bytes and leaves room for a single float.
    std::string dataTooLong;
    {
        tl::SGSData head;
        head.type = gs::kTypeFloat;
        head.purpose = gs::kPurposePoint2D;
        head.num_elements = 100; // 400 payload bytes in a 32-byte record
        head.header.length = 32;
        Put(dataTooLong, head);
        dataTooLong.append(4, '\0');
    }
    // Lengths smaller than a header, including 0 and -8, give eWrongObjectState; with 0 the walk
    // would stay on the same record for ever. Lengths that pass this test but do not suit the
    // buffer, the id or the payload give the illegal command error. The DrawVertices record, for
    // instance, has all its 40 bytes, yet the id takes 48 in the other tests.
    const Case cases[] = {
        {"zero length", header(gs::kClipRect, 0), tl::eWrongObjectState},
        {"length below a header", header(gs::kClipRect, 4), tl::eWrongObjectState},
        {"negative length", header(gs::kClipRect, -8), tl::eWrongObjectState},
        {"length past the end", header(gs::kClipRect, 64) + std::string(16, '\0'), gs::kErrIllegalGraphicStreamCommand},
        {"data head past the end", header(gs::kDataHere, 64) + std::string(8, '\0'),
         gs::kErrIllegalGraphicStreamCommand},
        {"record shorter than its id needs", header(gs::kDrawVertices, 40) + std::string(32, '\0'),
         gs::kErrIllegalGraphicStreamCommand},
        {"payload beyond the record", dataTooLong, gs::kErrIllegalGraphicStreamCommand},
        {"truncated header", clip + std::string("\x45\x53\x54", 3), gs::kErrIllegalGraphicStreamCommand},
        {"illegal id", header(gs::kIllegalGraphicStreamCommand, 8), gs::kErrIllegalGraphicStreamCommand},
    };
    for (const Case& c : cases) {
        std::string bytes;
        Put(bytes, tolva_test::StreamHead(10, 10));
        bytes += c.tail;
        // A proper close follows each tail, so a walk that carried on past the bad record could
        // reach it. This gives the check for EndStream below its meaning.
        PutHeader(bytes, gs::kEndStream);
        tolva_test::RecordingEngine engine;
        EXPECT_EQ(Exec(engine, bytes), c.expected) << c.what;
        // Reading the last call needs at least one entry. BeginStream provides it, since the
        // stream head in front of each tail is valid.
        EXPECT_NE(engine.calls.back(), "EndStream") << c.what;
    }
}

TEST(GraphicStreamEngine, IllegalIdCallsItsHandler)
{
    std::string bytes;
    Put(bytes, tolva_test::StreamHead(10, 10));
    PutHeader(bytes, gs::kIllegalGraphicStreamCommand);
    // No result is set for the handler, and the error still comes back as the status.
    tolva_test::RecordingEngine engine;
    EXPECT_EQ(Exec(engine, bytes), gs::kErrIllegalGraphicStreamCommand);
    EXPECT_EQ(engine.calls, (Calls{"BeginStream", "Illegal"}));
}

TEST(GraphicStreamEngine, NestingIsBounded)
{
    std::string bytes;
    // The loop runs once more than kMaxLevels and closes nothing. The extra frame is refused
    // before its handler is called, so the calls number exactly kMaxLevels. The error is due to
    // the depth, as levels still open at the end of the buffer are no error by themselves.
    for (size_t i = 0; i <= gs::ZCGraphicStreamEngineBase::kMaxLevels; ++i) {
        Put(bytes, tolva_test::FrameHead(0, 0, 1, 1));
    }
    tolva_test::RecordingEngine engine;
    EXPECT_EQ(Exec(engine, bytes), gs::kErrIllegalGraphicStreamCommand);
    EXPECT_EQ(engine.calls.size(), gs::ZCGraphicStreamEngineBase::kMaxLevels);
}

TEST(GraphicStreamEngine, CommandsWithoutALevelAreIgnored)
{
    const short points[2] = {1, 1};
    std::string bytes;
    // The five records from here on come before anything has opened a level. They are passed over
    // without a call and without an error, and the stream behind them runs normally.
    PutData(bytes, gs::kTypeInt16, gs::kPurposePoint2D, points, 2);
    PutText(bytes, gs::kPurposeRemark, "before");
    PutHeader(bytes, gs::kFont, 52);
    PutHeader(bytes, gs::kDrawVertices, 48);
    PutHeader(bytes, gs::kEndFrame); // closes nothing
    Put(bytes, tolva_test::StreamHead(10, 10));
    PutHeader(bytes, gs::kDrawVertices, 48);
    PutHeader(bytes, gs::kEndStream);
    struct Probe : tolva_test::RecordingEngine {
        // Starts as true so that the final check can pass only if the handler ran and found no
        // data.
        bool sawData = true;
        int DrawVertices(tl::SGSDrawVertices&) override
        {
            sawData = GetLatestDataOfPurpose(gs::kPurposeAny) != nullptr;
            return Answer("DrawVertices");
        }
    } engine;
    EXPECT_EQ(Exec(engine, bytes), tl::eNoErr);
    EXPECT_EQ(engine.calls, (Calls{"BeginStream", "DrawVertices", "EndStream"}));
    EXPECT_FALSE(engine.sawData);
}

TEST(GraphicStreamEngine, DataPointersAreFollowedOnlyForStreamsOfThisProcess)
{
    // The record stores the address of this array instead of its numbers. An address written by
    // another process would point at nothing meaningful here, which is why the caller has to say
    // where the stream comes from.
    static const float values[3] = {1.5f, 2.5f, 3.5f};
    std::string bytes;
    Put(bytes, tolva_test::StreamHead(10, 10));
    tolva_test::PutDataPtr(bytes, gs::kTypeFloat, gs::kPurposePoint2D, values, 3);
    PutHeader(bytes, gs::kClipRect, 24);
    PutHeader(bytes, gs::kEndStream);
    struct Probe : tolva_test::RecordingEngine {
        const void* payload = nullptr;
        // Starts at a value that neither run expects, so the 0 below shows that the count is
        // written even when the payload is null.
        uint32_t count = 99;
        int ClipRect(tl::SGSClipRect&) override
        {
            payload = GetDataPayload(*GetLatestDataOfPurpose(gs::kPurposePoint2D), count);
            return 0;
        }
    };
    Probe foreign;
    EXPECT_EQ(Exec(foreign, bytes, false), tl::eNoErr);
    EXPECT_EQ(foreign.payload, nullptr);
    EXPECT_EQ(foreign.count, 0u);
    Probe own;
    EXPECT_EQ(Exec(own, bytes, true), tl::eNoErr);
    // The payload is the array itself and not a copy, so memory behind such a record has to live
    // until the walk is over.
    EXPECT_EQ(own.payload, values);
    EXPECT_EQ(own.count, 3u);
}

TEST(GraphicStreamEngine, ObsoleteImagesBecomeDrawPNG)
{
    // The one rectangle of the old record plays a different part for each id. At a position it
    // gives x and y, scaled it is the whole drawing rectangle, and clipped it is the clip
    // rectangle whose corner is also the drawing position.
    struct Case {
        int32_t id;
        tl::SGSRect draw;
        tl::SGSRect clip;
    } cases[] = {
        {gs::kDrawPNGAtPositionDeprecated, {5, 6, 0, 0}, {0, 0, 0, 0}},
        {gs::kDrawPNGScaledDeprecated, {5, 6, 7, 8}, {0, 0, 0, 0}},
        {gs::kDrawPNGClippedDeprecated, {5, 6, 0, 0}, {5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        std::string bytes;
        Put(bytes, tolva_test::StreamHead(10, 10));
        tl::SGSDrawPNGDeprecated old;
        old.header.id = c.id;
        old.header.length = 32; // longer records are accepted
        old.ResID = 1234;
        old.rect = {5, 6, 7, 8};
        Put(bytes, old);
        // Fills the record up to the length of 32 given above. Without these bytes the walk would
        // step over part of the closing header.
        bytes.append(4, '\0');
        PutHeader(bytes, gs::kEndStream);
        tolva_test::RecordingEngine engine;
        EXPECT_EQ(Exec(engine, bytes), tl::eNoErr);
        ASSERT_EQ(engine.pngs.size(), 1u);
        const tl::SGSDrawPNG& png = engine.pngs[0];
        EXPECT_EQ(png.ResID, 1234);
        // The 16 bytes are the four 32-bit fields x, y, w and h, compared at once.
        EXPECT_EQ(std::memcmp(&png.draw_rect, &c.draw, 16), 0);
        EXPECT_EQ(std::memcmp(&png.clip_rect, &c.clip, 16), 0);
        EXPECT_EQ(png.reserved1, -1);
        EXPECT_EQ(png.reserved2, -1);
        EXPECT_EQ(png.flags, 0u);
    }
}

TEST(GraphicStreamEngine, FontsNamesAndOriginsFollowTheLevels)
{
    std::string bytes;
    tl::SGSStream head = tolva_test::StreamHead(100, 100);
    std::memset(head.name, 'n', sizeof(head.name)); // no terminator at all
    Put(bytes, head);
    tl::SGSFont font;
    // Copies the five letters without a terminator, so the comparison with "Arial" relies on the
    // rest of the name being zero already.
    std::memcpy(font.name, "Arial", 5);
    font.size = 20;
    Put(bytes, font);
    // Origins add up through the frames: 10 + 1 gives x = 11 and 20 + 2 gives y = 22 at the text
    // inside.
    Put(bytes, tolva_test::FrameHead(10, 20, 50, 50));
    Put(bytes, tolva_test::FrameHead(1, 2, 5, 5));
    PutHeader(bytes, gs::kDrawText, 24);
    PutHeader(bytes, gs::kEndFrame);
    PutHeader(bytes, gs::kEndFrame);
    Put(bytes, tolva_test::StreamHead(10, 10, "embedded")); // a stream inside the stream
    PutHeader(bytes, gs::kDrawText, 24);
    PutHeader(bytes, gs::kEndStream);
    PutHeader(bytes, gs::kEndStream);
    struct Probe : tolva_test::RecordingEngine {
        int32_t x = 0, y = 0;
        int DrawTheText(tl::SGSDrawText& text) override
        {
            // The handler runs again for the text of the embedded stream. The test for 0 keeps the
            // origin of the first text.
            if (x == 0) {
                x = CurrentLevel()->originX;
                y = CurrentLevel()->originY;
            }
            return RecordingEngine::DrawTheText(text);
        }
    } engine;
    EXPECT_EQ(Exec(engine, bytes), tl::eNoErr);
    ASSERT_EQ(engine.fontsAtText.size(), 2u);
    EXPECT_STREQ(engine.fontsAtText[0].name, "Arial"); // inherited by inner frames
    EXPECT_EQ(engine.fontsAtText[0].size, 20);
    EXPECT_STREQ(engine.fontsAtText[1].name, "Arial"); // an embedded stream copies its enclosing level
    EXPECT_EQ(engine.x, 11);
    EXPECT_EQ(engine.y, 22);
    // The name is cut to 63 characters because the field holds no terminator, and the name of the
    // embedded stream does not replace it.
    EXPECT_EQ(std::string(engine.GetStreamName()), std::string(63, 'n')); // the first stream met
    // The font record changed the open level and left the engine's default as it was.
    EXPECT_STREQ(engine.GetDefaultFont().name, "Tahoma");
    EXPECT_EQ(engine.GetDefaultFont().size, 12);

    // A fresh stream starts from the default font.
    std::string plain;
    Put(plain, tolva_test::StreamHead(10, 10));
    PutHeader(plain, gs::kDrawText, 24);
    PutHeader(plain, gs::kEndStream);
    engine.fontsAtText.clear();
    EXPECT_EQ(Exec(engine, plain), tl::eNoErr);
    ASSERT_EQ(engine.fontsAtText.size(), 1u);
    EXPECT_STREQ(engine.fontsAtText[0].name, "Tahoma");
}

TEST(GraphicStreamEngine, LevelsLeftOpenDoNotReachTheNextStream)
{
    const short points[2] = {1, 1};
    std::string open;
    Put(open, tolva_test::StreamHead(10, 10));
    PutData(open, gs::kTypeInt16, gs::kPurposePoint2D, points, 2);
    tolva_test::RecordingEngine engine;
    EXPECT_EQ(Exec(engine, open), tl::eNoErr); // ends with the buffer, the stream still open
    EXPECT_EQ(engine.GetLevelCount(), 1u);

    std::string next;
    // This draw belongs to no level of its own stream. Were the level from the first run kept, it
    // would be called and would find the old points.
    PutHeader(next, gs::kDrawVertices, 48);
    engine.calls.clear();
    EXPECT_EQ(Exec(engine, next), tl::eNoErr);
    EXPECT_TRUE(engine.calls.empty());
    EXPECT_EQ(engine.GetLatestDataOfPurpose(gs::kPurposeAny), nullptr);
}

TEST(GraphicStreamEngine, ResourceFoldersShareOneContainerWhileUsed)
{
    const std::string bundle = tolva_test::MakeBundleFixture("Images", "plain");
    // The folder is named at stream level while the image is drawn inside a frame, so a container
    // seen there came from the enclosing level. An empty url leaves the record out.
    auto stream = [](const std::string& url) {
        std::string bytes;
        Put(bytes, tolva_test::StreamHead(10, 10));
        if (!url.empty()) {
            PutText(bytes, gs::kPurposeResourcesBaseURL, url);
        }
        Put(bytes, tolva_test::FrameHead(0, 0, 5, 5));
        tl::SGSDrawPNG png;
        png.ResID = 1;
        Put(bytes, png);
        PutHeader(bytes, gs::kEndFrame);
        PutHeader(bytes, gs::kEndStream);
        return bytes;
    };
    struct Probe : tolva_test::RecordingEngine {
        std::vector<const void*> seen; // the container in force at each image
        int DrawPNG(tl::SGSDrawPNG& png) override
        {
            seen.push_back(GetResContainer());
            return RecordingEngine::DrawPNG(png);
        }
    } engine;
    // The first two streams name the same folder and the third names none, so the container has to
    // outlast the end of one execution to be found again by the next.
    std::string first = stream(bundle), second = stream(bundle), third = stream("");
    EXPECT_EQ(Exec(engine, first), tl::eNoErr);
    ASSERT_EQ(engine.GetResContainerCount(), 1u);
    EXPECT_EQ(Exec(engine, second), tl::eNoErr);
    EXPECT_EQ(engine.GetResContainerCount(), 1u);
    ASSERT_EQ(engine.seen.size(), 2u);
    EXPECT_NE(engine.seen[0], nullptr); // inherited by the frame
    EXPECT_EQ(engine.seen[0], engine.seen[1]);
    EXPECT_EQ(Exec(engine, third), tl::eNoErr); // unused for a whole execution: closed
    EXPECT_EQ(engine.seen.back(), nullptr);
    EXPECT_EQ(engine.GetResContainerCount(), 0u);

    // A folder that cannot be opened leaves no container and no error.
    std::string missing = stream(bundle + "/../No.bundle");
    EXPECT_EQ(Exec(engine, missing), tl::eNoErr);
    EXPECT_EQ(engine.seen.back(), nullptr);
    EXPECT_EQ(engine.GetResContainerCount(), 0u);
}

TEST(GraphicStreamEngine, AResourcesBaseNamingAFifoIsNotWaitedOn)
{
    // Opening a FIFO for reading normally blocks until some process opens it for writing. No
    // writer exists here, so an engine that simply opened the path would hang.
    const std::string fifo = tolva_test::MakeTempDir("gsfifo") + "/Images.so";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string bytes;
    Put(bytes, tolva_test::StreamHead(10, 10));
    PutText(bytes, gs::kPurposeResourcesBaseURL, fifo);
    PutHeader(bytes, gs::kEndStream);
    tolva_test::RecordingEngine engine;
    // Starts at a value other than eNoErr, so the check below shows that the execution really
    // finished.
    int code = -1;
    EXPECT_TRUE(tolva_test::ReturnsInTime({fifo}, [&] { code = Exec(engine, bytes); }));
    // Like a container that cannot be opened: none, and no error.
    EXPECT_EQ(code, tl::eNoErr);
    EXPECT_EQ(engine.GetResContainerCount(), 0u);
}
