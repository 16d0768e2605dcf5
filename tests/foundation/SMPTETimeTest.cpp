/*
 * Checks conversions between frame counts, SMPTE text, milliseconds and audio samples, using
 * tables of expected values and round trips. Where sub-frames are in play a count holds hundredths
 * of a frame, so frame 1 is 100. Drop-frame rates skip numbers in the text, not pictures, so a
 * count is spread out before it is written and drawn together after it is read. The date text is
 * compared with Python's.
 */
#include <gtest/gtest.h>

#include <climits>
#include <ctime>
#include <string>

#include "foundation/UMicroseconds.h"
#include "foundation/ZCFixedString.h"
#include "foundation/ZUSMPTETime.h"
#include "support/TestEnvironment.h"

using namespace tlTolvaV10_0_4_15;

namespace {
// The formatter appends to its string, so each call needs a fresh one.
std::string Text(int frames, bool sub, int rate)
{
    ZCFixedString<63> text;
    ZUFramesToSMPTEString(frames, sub, text, rate);
    return text.c_str();
}
} // namespace

TEST(SMPTETime, DropFrameCounts)
{
    // Two numbers go per minute except in each tenth minute, so ten minutes lose 9 * 2 = 18: 18000
    // becomes 17982.
    struct Case {
        int continuous, dropped;
    } pairs[] = {{0, 0}, {1799, 1799}, {1800, 1798}, {3599, 3597}, {3600, 3596}, {18000, 17982}, {36000, 35964}};
    for (const Case& c : pairs)
        EXPECT_EQ(ZUDropFrames(c.continuous), c.dropped) << c.continuous;
    // The way back jumps over the skipped numbers, 1799 to 1799 but 1800 to 1802. It doesn't undo
    // ZUDropFrames for a skipped number: 1800 drops to 1798, and 1798 comes back as 1798. Hence
    // the loop below starts from the dropped side.
    struct UnCase {
        int dropped, continuous;
    } back[] = {{1798, 1798},   {1799, 1799},   {1800, 1802},   {3597, 3599},  {3598, 3602},
                {16183, 16199}, {16184, 16202}, {17981, 17999}, {17982, 18000}};
    for (const UnCase& c : back)
        EXPECT_EQ(ZUUnDropFrames(c.dropped), c.continuous) << c.dropped;
    // Every drop-frame count maps back onto itself.
    for (int n = 0; n < 3 * 18000; n += 7)
        ASSERT_EQ(ZUDropFrames(ZUUnDropFrames(n)), n) << n;
}

TEST(SMPTETime, FramesToText)
{
    // 10800150 with sub-frames is 108001 frames and 50 hundredths. In drop-frame text 1800 is
    // first spread to 1802, which is 60 seconds and 2 frames.
    struct Case {
        int frames;
        bool sub;
        int rate;
        const char* text;
    } cases[] = {
        {108001, false, eFrameRate30, "1:00:00:01"},
        {10800150, true, eFrameRate30, "1:00:00:01.50"},
        {1800, false, eFrameRate30Drop, "0:01:00;02"},  // published drop-frame values
        {17982, false, eFrameRate30Drop, "0:10:00;00"}, //
        {1800, false, eFrameRate2997Drop, "0:01:00;02"},
        {24 * 3600 * 25, false, eFrameRate25, "0:00:00:00"},    // 24 hours wrap once
        {48 * 3600 * 25, false, eFrameRate25, "24:00:00:00"},   // but only once
        {24 * 61 + 5, false, eFrameRate24, "0:01:01:05"},       // 24 frames per second
        {30 * 75 + 12, false, eFrameRateUnknown, "0:01:15:12"}, // unknown: 30 and ":"
        {30 * 75 + 12, false, 9, "0:01:1512"},                  // out of range: no separator
        {7, true, eFrameRate25, "0:00:00:00.07"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text(c.frames, c.sub, c.rate), c.text) << c.frames << " at rate " << c.rate;

    ZCFixedString<63> appended;
    appended = "TC ";
    ZUFramesToSMPTEString(25, false, appended, eFrameRate25);
    EXPECT_STREQ(appended.c_str(), "TC 0:00:01:00");
}

TEST(SMPTETime, TextToFrames)
{
    // Absent fields are those on the right: "00:00:01.50" is 1 second and 50 frames, 30 + 50 = 80
    // frames or 8000 sub-frames. "0:01:00;02.25" counts 1802 frames, drops to 1800 and ends as
    // 180025.
    struct Case {
        const char* text;
        bool sub;
        int rate;
        int expected;
    } cases[] = {
        {"01:00:00:00", false, eFrameRate25, 90000},
        {"00:00:01.50", true, eFrameRate30, 8000}, // fields from the left: frames 50
        {"1:00:00:01.50", true, eFrameRate30, 10800150},
        {"1:00:00:01.50", false, eFrameRate30, 108001},
        {"0:01:00;02", false, eFrameRate30Drop, 1800},
        {"0:10:00;00", false, eFrameRate30Drop, 17982},
        {"0:01:00;02.25", true, eFrameRate30Drop, 180025}, // the sub-frames ride along
        {"1:30", false, eFrameRate24, 86400 + 30 * 1440},  // two fields: hours and minutes
        {"x:y", false, eFrameRate30, 0},
        {"99999999999:00", false, eFrameRate30, INT_MAX}, // saturates rather than overflowing
        {"-99999999999", true, eFrameRate30Drop, INT_MIN},
        {"", false, eFrameRate30, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZUSMPTEStringToFrames(c.text, c.sub, c.rate), c.expected) << c.text << " at rate " << c.rate;
    // Round trip through the text at every rate.
    for (int rate = 1; rate <= 6; ++rate)
        for (int frames : {0, 1, 1799, 1800, 17981, 17982, 107892, 2000000}) {
            // 2000000 frames last about 23.1 hours even at 24 per second, so the wrap at 24 hours
            // doesn't break the round trip.
            std::string text = Text(frames, false, rate);
            EXPECT_EQ(ZUSMPTEStringToFrames(text.c_str(), false, rate), frames) << text << " at rate " << rate;
        }
}

TEST(SMPTETime, RatesAndSubFrameConversions)
{
    EXPECT_EQ(ZUFrameRateToFloat(eFrameRate24), 24.0f);
    EXPECT_EQ(ZUFrameRateToFloat(eFrameRate25), 25.0f);
    EXPECT_EQ(ZUFrameRateToFloat(eFrameRate2997), float(30000.0 / 1001.0));
    EXPECT_EQ(ZUFrameRateToFloat(eFrameRate2997Drop), float(30000.0 / 1001.0));
    EXPECT_EQ(ZUFrameRateToFloat(eFrameRate30Drop), 30.0f);
    EXPECT_EQ(ZUFrameRateToFloat(0), 0.0f);
    EXPECT_EQ(ZUFrameRateToFloat(7), 0.0f);

    EXPECT_EQ(ZUMilisecToSubFrames(1000, 25), 2500);
    // 1.99 * 30 / 10 = 5.97, cut to 5, while the conversion from samples below rounds.
    EXPECT_EQ(ZUMilisecToSubFrames(1.99, 30), 5); // truncated
    EXPECT_EQ(ZUSamplesToSubFrames(48000, 25, 48000), 2500);
    EXPECT_EQ(ZUSamplesToSubFrames(10, 30, 48000), 1); // 0.625 rounds up
    EXPECT_EQ(ZUSamplesToSubFrames(8, 30, 48000), 1);  // 0.5 rounds away from zero
    EXPECT_EQ(ZUSubFramesToSamples(2500, 25, 48000), 48000);
    EXPECT_EQ(ZUSubFramesToSamples(1, 30, 48000), 16);
    // A negative count and a zero rate give 0 instead of a negative result or a division by zero.
    EXPECT_EQ(ZUSubFramesToSamples(-1, 30, 48000), 0);
    EXPECT_EQ(ZUSubFramesToSamples(100, 0, 48000), 0);
    EXPECT_EQ(ZUMilisecToSubFrames(1e300, 30), INT_MAX);
    EXPECT_EQ(ZUUnDropFrames(INT_MAX), INT_MAX);
}

TEST(SMPTETime, DateAndTimeTextMatchesTheCLibrary)
{
    ZCFixedString<63> text;
    // Unlike the frame formatter, this call replaces the old text.
    text = "old contents";
    ASSERT_EQ(Utils::GetCurrentDateAndTimeString(text), 0);
    const std::string ours = text.c_str();
    ASSERT_EQ(ours.size(), 24u) << ours;
    // python's time.ctime is the same 24-character form; compare up to the minute.
    auto py = tolva_test::RunPython("import time\nprint(time.ctime())\n");
    ASSERT_EQ(py.status, 0);
    // Characters 0 to 10 are weekday, month and day, and 20 to 23 the year; the clock time between
    // them isn't compared.
    EXPECT_EQ(ours.substr(0, 11), py.out.substr(0, 11)) << ours << " vs " << py.out;
    EXPECT_EQ(ours.substr(20), py.out.substr(20, 4)) << ours << " vs " << py.out;
}
