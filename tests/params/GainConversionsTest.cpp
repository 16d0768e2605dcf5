/*
 * Checks the conversions between gain, decibels, milliseconds and samples, and the split of a gain
 * into a mantissa and a number of doublings. The split functions work in place: the first argument
 * carries the input in and the mantissa out.
 */
#include "params/GainConversions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tl = TOLVA_NAMESPACE;

TEST(GainConversions, DecibelAndTimeTable)
{
    // The floor of -144 dB is a gain of about 6.31e-8, so 6.3e-8 is clamped while 6.32e-8 still
    // gives its own logarithm.
    EXPECT_EQ(tl::GainTodb(0.0), -144.0);
    EXPECT_EQ(tl::GainTodb(6.3e-8), -144.0);
    EXPECT_NEAR(tl::GainTodb(6.32e-8), 20.0 * std::log10(6.32e-8), 1e-12);
    EXPECT_EQ(tl::GainTodb(1.0), 0.0);
    EXPECT_NEAR(tl::GainTodb(10.0), 20.0, 1e-12);

    EXPECT_DOUBLE_EQ(tl::dbToGain(20.0), 10.0);
    EXPECT_DOUBLE_EQ(tl::dbToGain(0.0), 1.0);
    EXPECT_NEAR(tl::dbToGain(-6.0), 0.501187233627, 1e-12);
    // At the off level the gain is exactly 0; 1 dB above it, the normal formula applies.
    EXPECT_EQ(tl::dbToGainWithOff(-90.0, -90.0), 0.0);
    EXPECT_NEAR(tl::dbToGainWithOff(-89.0, -90.0), std::pow(10.0, -89.0 / 20.0), 1e-15);

    // A zero time or zero rate gives 0 instead of dividing by zero. Otherwise the result is exp(-1
    // / samples): 1 ms at 1000 Hz is one sample, so 0.3679.
    EXPECT_EQ(tl::msToDspCoef(0.0, 44100.0), 0.0);
    EXPECT_EQ(tl::msToDspCoef(10.0, 0.0), 0.0);
    EXPECT_NEAR(tl::msToDspCoef(1.0, 1000.0), 0.36787944117, 1e-12);
    EXPECT_NEAR(tl::msToDspCoef(10.0, 44100.0), std::exp(-1.0 / 441.0), 1e-10);

    EXPECT_EQ(tl::msToSamples(10.0, 44100.0), 441);
    EXPECT_EQ(tl::msToSamples(0.5, 1000.0), 1); // halves away from zero
    EXPECT_EQ(tl::msToSamples(-0.5, 1000.0), -1);
    EXPECT_EQ(tl::msToSamples(0.49, 1000.0), 0);
}

TEST(GainConversions, DbToGainStageSplitsIntoMantissaAndStages)
{
    struct Case {
        double dB;
        double mantissa;
        short stages;
    };
    // At least one halving takes place, so 0 dB gives 0.5 and one stage. 6.0206 dB is a gain just
    // above 2; one halving leaves it above 1, so a second follows.
    const Case cases[] = {
        {0.0, 0.5, 1},
        {12.0, std::pow(10.0, 0.6) / 4.0, 2},
        {-6.0, std::pow(10.0, -0.3) / 2.0, 1},
        {6.0206, std::pow(10.0, 6.0206 * 0.05) / 4.0, 2},
        {200.0, 1e10 / std::ldexp(1.0, 34), 34},
    };
    for (const Case& c : cases) {
        double v = c.dB;
        short stages = -1;
        tl::dbToGainStage(&v, &stages);
        EXPECT_NEAR(v, c.mantissa, 1e-12) << c.dB;
        EXPECT_EQ(stages, c.stages) << c.dB;
        EXPECT_LE(v, 1.0);
        // The tolerance scales with the gain, which reaches 1e10 at 200 dB.
        EXPECT_NEAR(v * std::ldexp(1.0, stages), tl::dbToGain(c.dB), 1e-9 * tl::dbToGain(c.dB));
    }
}

TEST(GainConversions, GainToGainStageStopsAtMinusOne)
{
    struct Case {
        float gain;
        float mantissa;
        int stages;
    };
    // A mantissa may be -1 but not +1: -2 stops at -1 after one halving, while 4 passes 2 and 1
    // and ends at 0.5 after three. Halving these floats is exact, so results are compared for
    // equality.
    const Case cases[] = {
        {4.0f, 0.5f, 3}, {-2.0f, -1.0f, 1},  {-1.0f, -0.5f, 1}, {0.25f, 0.125f, 1},
        {1.0f, 0.5f, 1}, {-3.0f, -0.75f, 2}, {0.0f, 0.0f, 1},
    };
    for (const Case& c : cases) {
        float v = c.gain;
        int stages = -1;
        tl::gainToGainStage(&v, &stages);
        EXPECT_EQ(v, c.mantissa) << c.gain;
        EXPECT_EQ(stages, c.stages) << c.gain;
    }
}

TEST(GainConversions, NonFiniteInputLeavesGainStagesUntouched)
{
    const double inf = std::numeric_limits<double>::infinity();
    // 1e6 dB is finite, but its gain overflows a double. The 7 shows whether the stage count was
    // written.
    for (double dB : {inf, -inf, std::nan(""), 1e6}) {
        double v = dB;
        short stages = 7;
        tl::dbToGainStage(&v, &stages);
        EXPECT_EQ(stages, 7) << dB;
    }
    for (float g : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(), std::nanf("")}) {
        float v = g;
        int stages = 7;
        tl::gainToGainStage(&v, &stages);
        EXPECT_EQ(stages, 7) << g;
    }
}
