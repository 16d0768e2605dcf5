#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "foundation/UMicroseconds.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUTimeMeasuresConverter.h"

using namespace tlTolvaV10_0_4_15;

TEST(UMicroseconds, ClockAndConversions)
{
    UMicroseconds a;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    UMicroseconds b;
    const uint64_t elapsed = b.GetNativeTime() - a.GetNativeTime();
    EXPECT_GE(elapsed, 19000u);
    EXPECT_LT(elapsed, 2000000u);

    UMicroseconds t(2500000);
    EXPECT_EQ(uint64_t(t), 2500000u);
    EXPECT_DOUBLE_EQ(t.MicroSeconds(), 2500000.0);
    EXPECT_DOUBLE_EQ(double(t), 2500000.0);
    EXPECT_DOUBLE_EQ(t.MilliSeconds(), 2500.0);
    EXPECT_DOUBLE_EQ(t.Seconds(), 2.5);
    t += -2500001;
    EXPECT_EQ(t.GetNativeTime(), ~uint64_t(0)); // wraps
    EXPECT_DOUBLE_EQ(t.MicroSeconds(), -1.0);   // read as signed

    const double s1 = Utils::GetSecondsCount();
    const double tick = Utils::GetTickExact();
    EXPECT_NEAR(tick, s1 * 60.0, 1.0);
    // Whole sixtieths from the millisecond tick count: 170 ms make 10.
    const double c1 = Utils::GetTickCount();
    std::this_thread::sleep_for(std::chrono::milliseconds(170));
    const double c2 = Utils::GetTickCount();
    EXPECT_EQ(c1, std::floor(c1));
    EXPECT_NEAR(c2 - c1, 10.0, 2.0);
}

TEST(UMicrosecondsAccumulator, IntervalsAndAverages)
{
    UMicrosecondsAccumulator acc;
    EXPECT_EQ(acc.AverageSeconds(), 0.0);
    EXPECT_EQ(acc.GetAccumulatedTime().GetNativeTime(), 0u);
    acc.Start();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    acc.Stop();
    acc.Start();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    acc.Stop();
    const double total = acc.GetAccumulatedTime().MicroSeconds();
    EXPECT_GE(total, 19000.0);
    EXPECT_DOUBLE_EQ(acc.AverageMicroSeconds(), total / 2);
    EXPECT_DOUBLE_EQ(acc.AverageMilliSeconds(), total / 1000 / 2);
    EXPECT_DOUBLE_EQ(acc.AverageSeconds(), total / 1000000 / 2);

    UMicrosecondsAccumulator other;
    other += acc; // time only: the count stays 0
    EXPECT_DOUBLE_EQ(other.GetAccumulatedTime().MicroSeconds(), total);
    EXPECT_EQ(other.AverageMicroSeconds(), 0.0);

    acc.Restart();
    EXPECT_EQ(acc.GetAccumulatedTime().GetNativeTime(), 0u);
    EXPECT_EQ(acc.AverageMicroSeconds(), 0.0);
    acc.Clear();
    EXPECT_EQ(acc.AverageMicroSeconds(), 0.0);
}

TEST(ZUTimeMeasuresConverter, DerivedValues)
{
    ZUTimeMeasuresConverter plain;
    EXPECT_DOUBLE_EQ(plain.GetNumOfSamplesInOneTick(), 22.96875);
    EXPECT_DOUBLE_EQ(plain.GetNumOfTicksInOneBeat(), 960.0);
    EXPECT_DOUBLE_EQ(plain.GetNumOfSamplesInOneBeat(), 22050.0);

    ZUTimeMeasuresConverter sixEight(44100, 120, 1, 6, 8, eNoteLengthPlain);
    EXPECT_DOUBLE_EQ(sixEight.GetNumOfTicksInOneBeat(), 480.0);
    EXPECT_DOUBLE_EQ(sixEight.GetNumOfSamplesInOneBeat(), 11025.0);

    ZCMusicInfo info;
    info.m_Tempo = 60;
    info.m_Resolution = 2; // halves the tempo
    ZUTimeMeasuresConverter fromInfo(48000, info, eNoteLengthPlain);
    EXPECT_DOUBLE_EQ(fromInfo.GetNumOfSamplesInOneBeat(), 96000.0);
    fromInfo = ZCMusicInfo();
    EXPECT_DOUBLE_EQ(fromInfo.GetNumOfSamplesInOneBeat(), 24000.0);

    // Invalid settings keep the derived values and make every conversion answer -19.
    ZUTimeMeasuresConverter broken;
    broken.SetTempo(0);
    EXPECT_DOUBLE_EQ(broken.GetNumOfSamplesInOneBeat(), 22050.0);
    ZSMeasuresDetails details;
    details.m_Bars = 7;
    double samples = -1;
    ZSTimeHMSm clock;
    EXPECT_EQ(broken.ConvertSamplesToMeasure(1000, details, false), eOutOfRangeNumber);
    EXPECT_EQ(details.m_Bars, 7.0);
    EXPECT_EQ(broken.ConvertMeasuresDetailsToSamples(details, samples), eOutOfRangeNumber);
    EXPECT_EQ(broken.ConvertSamplesToWSTimeHMSm(1000, clock), eOutOfRangeNumber);
    EXPECT_EQ(broken.ConvertSTimeHMSmToSamples(clock, samples), eOutOfRangeNumber);
    EXPECT_EQ(broken.ConvertFragmentTimeMeasuresWithDiffrentGridSeperetor(samples, 1, 4), eOutOfRangeNumber);
    EXPECT_EQ(samples, -1.0);
    broken.SetTimeSigDen(-4);
    broken.SetTempo(90);
    EXPECT_EQ(broken.ConvertSamplesToMeasure(1000, details, false), eOutOfRangeNumber);
    broken.SetTimeSigDen(4);
    EXPECT_DOUBLE_EQ(broken.GetNumOfSamplesInOneBeat(), 29400.0);
}

TEST(ZUTimeMeasuresConverter, SamplesToMeasures)
{
    ZUTimeMeasuresConverter c;
    struct Case {
        double samples;
        bool round;
        double bars, beats, ticks;
    } cases[] = {
        {88200 + 22050 + 11025, false, 1, 1, 480},
        {88200 + 22050 + 11025, true, 1, 2, 0},
        {88200 + 22050 + 5000, true, 1, 1, 0}, // below half a beat: ticks drop
        {88200 * 2 - 1, true, 2, 0, 0},        // rounding past the last beat carries into the bar
        {0, true, 0, 0, 0},
    };
    for (const Case& k : cases) {
        ZSMeasuresDetails d;
        ASSERT_EQ(c.ConvertSamplesToMeasure(k.samples, d, k.round), 0);
        EXPECT_DOUBLE_EQ(d.m_Bars, k.bars) << k.samples << " " << k.round;
        EXPECT_DOUBLE_EQ(d.m_Beats, k.beats) << k.samples << " " << k.round;
        EXPECT_NEAR(d.m_Ticks, k.ticks, 1e-6) << k.samples << " " << k.round;
    }
}

TEST(ZUTimeMeasuresConverter, MeasuresToSamplesWithNoteLengths)
{
    ZUTimeMeasuresConverter dotted(44100, 120, 1, 4, 4, eNoteLengthDotted);
    ZSMeasuresDetails oneBar;
    oneBar.m_Beats = 4;
    double samples = 0;
    ASSERT_EQ(dotted.ConvertMeasuresDetailsToSamples(oneBar, samples), 0);
    EXPECT_DOUBLE_EQ(samples, 88200.0); // the multiplied value would pass a bar
    ZSMeasuresDetails beatAndTicks;
    beatAndTicks.m_Bars = 2;
    beatAndTicks.m_Beats = 1;
    beatAndTicks.m_Ticks = 480;
    ASSERT_EQ(dotted.ConvertMeasuresDetailsToSamples(beatAndTicks, samples), 0);
    EXPECT_DOUBLE_EQ(samples, (22050 + 11025) * 1.5 + 2 * 88200);

    dotted.SetNoteLengthModifiers(eNoteLengthTriplet);
    ASSERT_EQ(dotted.ConvertMeasuresDetailsToSamples(oneBar, samples), 0);
    EXPECT_DOUBLE_EQ(samples, 88200 * 0.666666666666);
    dotted.SetNoteLengthModifiers(9); // unknown kind: multiplier 0
    ASSERT_EQ(dotted.ConvertMeasuresDetailsToSamples(beatAndTicks, samples), 0);
    EXPECT_DOUBLE_EQ(samples, 2 * 88200.0);

    ZUTimeMeasuresConverter c;
    struct Case {
        double count, noteValue, samples;
    } grid[] = {{1, 4, 22050}, {3, 8, 33075}, {1, 1, 88200}, {2, 1, 176400}};
    for (const Case& g : grid) {
        ASSERT_EQ(c.ConvertFragmentTimeMeasuresWithDiffrentGridSeperetor(samples, g.count, g.noteValue), 0);
        EXPECT_DOUBLE_EQ(samples, g.samples) << g.count << "/" << g.noteValue;
    }
    EXPECT_EQ(c.ConvertFragmentTimeMeasuresWithDiffrentGridSeperetor(samples, 0, 4), eOutOfRangeNumber);
    EXPECT_EQ(c.ConvertFragmentTimeMeasuresWithDiffrentGridSeperetor(samples, 1, 0), eOutOfRangeNumber);
}

TEST(ZUTimeMeasuresConverter, ClockTime)
{
    ZUTimeMeasuresConverter c(48000, 120, 1, 4, 4, eNoteLengthPlain);
    // 1 h 2 min 3.456 s
    const double samples = (3600 + 120 + 3.456) * 48000;
    ZSTimeHMSm clock;
    ASSERT_EQ(c.ConvertSamplesToWSTimeHMSm(samples, clock), 0);
    EXPECT_EQ(clock.m_Hours, 1.0);
    EXPECT_EQ(clock.m_Minutes, 2.0);
    EXPECT_EQ(clock.m_Seconds, 3.0);
    EXPECT_NEAR(clock.m_Milliseconds, 456.0, 1.0);
    clock.m_Milliseconds = 456;
    double back = 0;
    ASSERT_EQ(c.ConvertSTimeHMSmToSamples(clock, back), 0);
    EXPECT_NEAR(back, samples, 1e-6);
}
