/*
 * Takes a parameter through set-up, conversion, stored values, limits, text and copying, and
 * compares it with fixed numbers or with the library's scale functions. SetScale turns a type name
 * and some numbers into a description and a pair of functions; StateToRealWorld and
 * RealWorldToState then convert between states, nominally 0 to 1000, and real-world values, and
 * the update methods store both for setup A or B. Several tests share the SetUps() table and
 * address its rows by position. The last test alters descriptions after set-up, to show that the
 * conversions follow the current one.
 */
#include "params/ZCParam_Base.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const tl::EPluginSetup A = tl::eSetupA;
const tl::EPluginSetup B = tl::eSetupB;
// Setups the value model does not hold.
const tl::EPluginSetup kCurrent = tl::eCurrentSetup;
// Setup A sits at index 0 of the value arrays, so a setup value such as this has to be turned down
// before it is used as an index.
const tl::EPluginSetup kBeyond = static_cast<tl::EPluginSetup>(2);
const double kInf = std::numeric_limits<double>::infinity();

// One row of arguments for SetScale. name is merely a label for messages and lookups; type is the
// string that selects the scale.
struct SetUp {
    const char* name;
    double minimum, maximum, resolution;
    int numStates;
    const char* type;
    std::vector<double> states, realWorld;
};

// Passes null for both functions and 0 for the extra value, so the type name alone decides which
// functions the parameter gets.
tl::ZCParam_Base Make(const SetUp& s)
{
    tl::ZCParam_Base p;
    p.SetScale(s.minimum, s.maximum, s.resolution, s.numStates, 0.0, s.type, nullptr, nullptr, s.states, s.realWorld);
    return p;
}

// Twice and Half stand for a caller's own pair. They undo each other and ignore the description,
// so a result of 6 for 3 shows that Twice itself was called.
double Twice(double v, tl::sSCALE_INFO*)
{
    return 2 * v;
}
double Half(double v, tl::sSCALE_INFO*)
{
    return v / 2;
}
// As an inverse it would put NaN into a stored state unless the parameter guards against it.
double Broken(double, tl::sSCALE_INFO*)
{
    return std::numeric_limits<double>::quiet_NaN();
}

// Row order is part of the contract: tests use rows 0, 2 and 3 by index, and the table of expected
// functions runs parallel to this one. Insert new rows at the end and extend that table too.
const std::vector<SetUp>& SetUps()
{
    static const std::vector<SetUp> all = {
        {"linear", -24, 24, 0.1, 1001, "linear", {}, {}},
        {"linearCoarse", 0, 100, 5, 101, "linear", {}, {}},
        {"log", 20, 20000, 1.0, 1001, "logarithmic", {}, {}},
        {"toggle", 0, 0, 3, 10, "toggle", {}, {}},
        {"ranges", 0, 0, 0.1, 1001, "linearRanges", {0, 500, 1000}, {0, 10, 100}},
        {"rangesRounded", 0, 0, 0.1, 1001, "linearRangesWithRounding", {0, 500, 1000}, {0, 10, 100}},
        {"toggleRanges", 0, 0, 1, 0, "toggleRanges", {}, {10, 20, 40, 80}},
        {"toggleMap", 0, 0, 1, 0, "toggleMap", {0, 5, 9}, {10, 20, 30}},
        {"freq", 0, 0, 1.0, 1001, "STDFreq", {}, {}},
    };
    return all;
}

} // namespace

TEST(ParamBase, FreshParameterHasNoScale)
{
    tl::ZCParam_Base p;
    EXPECT_EQ(p.GetType(), tl::eParamTypeNotSet);
    EXPECT_EQ(p.GetNumStates(), 1001);
    EXPECT_EQ(p.GetStateStep(), 1.0);
    EXPECT_EQ(p.GetFlags(), 0u);
    EXPECT_EQ(p.m_ToUpdate, 0);
    EXPECT_FALSE(p.IsNeedToReset());
    // With no function set both directions answer 0, and LimitRealWorld below therefore writes 0
    // over whatever it is given.
    EXPECT_EQ(p.StateToRealWorld(500), 0.0);
    EXPECT_EQ(p.RealWorldToState(5), 0.0);
    EXPECT_FALSE(p.DoesNewStateChangeRealWorld(A, 700));
    double x = 17;
    p.LimitRealWorld(x);
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(tl::ZCParam_Base::kNoMouseAcceleration, -1.0);

    // ResetMembers keeps the texts, display function and display strings.
    p.m_Name = "Gain";
    p.SetLabelString(tl::ZCFixedString<127>("G"));
    p.m_svDisplayNames.emplace_back("a");
    p.SetDisplayFunc(tl::DisplayFloat1);
    // Scale and flags are set so that the reset has something to clear, next to the texts that
    // must survive it.
    p.SetScaleLin(0, 10, 1);
    p.SetFlags(0x12);
    p.ResetMembers();
    EXPECT_EQ(std::string(p.m_Name.c_str()), "Gain");
    EXPECT_EQ(std::string(p.m_LabelString.c_str()), "G");
    EXPECT_EQ(p.m_svDisplayNames.size(), 1u);
    EXPECT_TRUE(static_cast<bool>(p.m_DisplayFunc));
    EXPECT_EQ(p.m_ScaleFunc, nullptr);
    EXPECT_EQ(p.GetFlags(), 0u);
    EXPECT_EQ(p.m_ScaleInfo.Quantize, 1.0);
}

TEST(ParamBase, SetScaleChoosesFunctionsTypeAndStep)
{
    // The step is 1000 / (numStates - 1): 101 states give 10, 1001 give 1. A linear resolution
    // above 1 selects the ExtendedRes function, and "rangesRounded" differs from "ranges" in its
    // inverse alone. "toggle" reports 3 states, its resolution, and not the 10 passed in.
    struct Expect {
        const char* name;
        tl::ZTScaleFunc forward, inverse;
        tl::EParamType type;
        int numStates;
        double step;
    } expected[] = {
        {"linear", tl::LinearScale, tl::InverseLinearScale, tl::eParamTypeContinuous, 1001, 1.0},
        {"linearCoarse", tl::ExtendedResLinearScale, tl::InverseLinearScale, tl::eParamTypeContinuous, 101, 10.0},
        {"log", tl::LogScale, tl::InverseLogScale, tl::eParamTypeContinuous, 1001, 1.0},
        {"toggle", tl::ToggleScale, tl::InverseToggleScale, tl::eParamTypeDiscrete, 3, 1.0},
        {"ranges", tl::LinearRangesScale, tl::InverseLinearRangesScale, tl::eParamTypeNotSet, 1001, 1.0},
        {"rangesRounded", tl::LinearRangesScale, tl::InverseLinearRangesScaleWithRounding, tl::eParamTypeNotSet, 1001,
         1.0},
        {"toggleRanges", tl::ToggleRangesScale, tl::InverseToggleRangesScale, tl::eParamTypeDiscrete, 4, 1.0},
        {"toggleMap", tl::ToggleMapScale, tl::InverseToggleMapScale, tl::eParamTypeDiscrete, 3, 1.0},
        {"freq", tl::FrqScale, tl::InverseFrqScale, tl::eParamTypeNotSet, 1001, 1.0},
    };
    // The loop indexes both tables with k, so a difference in length has to stop the test first.
    ASSERT_EQ(std::size(expected), SetUps().size());
    for (size_t k = 0; k < SetUps().size(); ++k) {
        const auto& s = SetUps()[k];
        const auto& e = expected[k];
        SCOPED_TRACE(s.name);
        auto p = Make(s);
        EXPECT_EQ(p.m_ScaleFunc, e.forward);
        EXPECT_EQ(p.m_InverseScaleFunc, e.inverse);
        EXPECT_EQ(p.GetType(), e.type);
        EXPECT_EQ(p.GetNumStates(), e.numStates);
        EXPECT_EQ(p.GetStateStep(), e.step);
        EXPECT_EQ(std::string(p.GetScaleType().c_str()), s.type);
    }
    // The toggle count comes from the resolution; a non-whole or negative one
    // leaves the scale as it was.
    auto t = Make(SetUps()[3]);
    // Three positions, so state 4 wraps to 4 mod 3 = 1.
    EXPECT_EQ(t.StateToRealWorld(4), 1.0);
    // 1e12 is whole but too large for an int count. In all four cases the function stays null,
    // while the state count is still taken from the argument, here 10.
    for (double bad : {2.5, -1.0, 1e12, kNaN}) {
        tl::ZCParam_Base p;
        p.SetScale(0, 0, bad, 10, 0, "toggle", nullptr, nullptr, {}, {});
        EXPECT_EQ(p.m_ScaleFunc, nullptr) << bad;
        EXPECT_EQ(p.GetNumStates(), 10);
    }
    // Names compare exactly: "Linear" is a user scale with identity functions.
    tl::ZCParam_Base user;
    // A null forward function is replaced by InverseToggleScale, which returns its input, while
    // the given inverse is kept. The extra value 7 ends up in c.
    user.SetScale(3, 4, 1, 1001, 7, "Linear", nullptr, Half, {}, {});
    EXPECT_EQ(user.m_ScaleFunc, tl::InverseToggleScale);
    EXPECT_EQ(user.m_InverseScaleFunc, Half);
    EXPECT_EQ(user.m_ScaleInfo.c, 7.0);
}

TEST(ParamBase, DegenerateSetUpsAnswerFiniteNumbers)
{
    // One state: no step between states, every state quantises to 0.
    tl::ZCParam_Base one;
    // With one state the step 1000 / (1 - 1) would divide by zero, so it is defined as 0, and
    // QuantizeState must not divide by it.
    one.SetScale(0, 10, 1, 1, 0, "linear", nullptr, nullptr, {}, {});
    EXPECT_EQ(one.GetStateStep(), 0.0);
    EXPECT_EQ(one.QuantizeState(700), 0.0);
    // Zero toggle positions.
    tl::ZCParam_Base none;
    // The resolution, and so the number of positions, is 0, which leaves nothing to take a
    // remainder by. 0 is still accepted as a value.
    none.SetScale(0, 0, 0, 5, 0, "toggle", nullptr, nullptr, {}, {});
    EXPECT_EQ(none.StateToRealWorld(3), 0.0);
    EXPECT_TRUE(none.ValidateRealWorld(0));
    // Log minimum at or below 0.
    for (double minimum : {0.0, -10.0}) {
        tl::ZCParam_Base log;
        log.SetScaleLog(minimum, 100, 1);
        for (double s : {0.0, 1.0, 500.0, 1000.0})
            EXPECT_TRUE(std::isfinite(log.StateToRealWorld(s))) << minimum << " " << s;
        EXPECT_EQ(log.RealWorldToState(50), 0.0);
    }
    // Unequal or empty breakpoint lists.
    tl::ZCParam_Base ranges;
    ranges.SetScale(0, 0, 1, 1001, 0, "linearRanges", nullptr, nullptr, {0, 1000}, {1, 2, 3});
    EXPECT_EQ(ranges.StateToRealWorld(500), 0.0);
    tl::ZCParam_Base emptyToggle;
    emptyToggle.SetScale(0, 0, 1, 1001, 0, "toggleRanges", nullptr, nullptr, {}, {});
    // The count comes from the empty list and not from the 1001 passed in.
    EXPECT_EQ(emptyToggle.GetNumStates(), 0);
    EXPECT_EQ(emptyToggle.StateToRealWorld(2), 0.0);
    EXPECT_EQ(emptyToggle.RealWorldToState(2), 0.0);
    // A resolution of 0 never makes an infinite inverse.
    tl::ZCParam_Base zeroRes;
    zeroRes.SetScaleLin(0, 1, 0);
    EXPECT_EQ(zeroRes.m_ScaleInfo.OverQuantize, 0.0);
    EXPECT_DOUBLE_EQ(zeroRes.StateToRealWorld(250), 0.25);
}

TEST(ParamBase, GetScaleReadsBackWhatSetScaleTakes)
{
    for (const auto& s : SetUps()) {
        SCOPED_TRACE(s.name);
        auto p = Make(s);
        // -7 is a marker: a value the getter failed to write would carry it into the second
        // parameter and show up as a difference.
        double minimum = -7, maximum = -7, resolution = -7, extra = -7;
        int n = -7;
        tl::ZCFixedString<127> type;
        tl::ZTScaleFunc f = nullptr, g = nullptr;
        std::vector<double> states, realWorld;
        p.GetScale(minimum, maximum, resolution, n, extra, type, f, g, states, realWorld);
        EXPECT_EQ(std::string(type.c_str()), s.type);
        EXPECT_EQ(n, p.GetNumStates());
        tl::ZCParam_Base q;
        // Feeds everything that was read straight back, null functions included, so the type name
        // has to select the same pair again.
        q.SetScale(minimum, maximum, resolution, n, extra, type.c_str(), f, g, states, realWorld);
        for (double state : {0.0, 1.0, 2.0, 4.0, 5.0, 250.0, 499.0, 500.0, 750.0, 1000.0}) {
            // The tolerance grows with the value, because the maximum comes back with a rounding
            // error: near 20000 it is 2e-5, and below 1 it stays 1e-9.
            EXPECT_NEAR(q.StateToRealWorld(state), p.StateToRealWorld(state),
                        1e-9 * std::max(1.0, std::fabs(p.StateToRealWorld(state))))
                << state;
        }
    }
    // The table's values for the basic scales.
    auto lin = Make(SetUps()[0]);
    double mn, mx, res;
    lin.GetScaleLin(mn, mx, res);
    // Minimum and resolution come back exactly, the maximum merely within rounding error.
    EXPECT_EQ(mn, -24.0);
    EXPECT_NEAR(mx, 24.0, 1e-12);
    EXPECT_EQ(res, 0.1);
    auto log = Make(SetUps()[2]);
    log.GetScaleLog(mn, mx, res);
    EXPECT_EQ(mn, 20.0);
    EXPECT_NEAR(mx, 20000.0, 1e-9);
    auto tog = Make(SetUps()[3]);
    double extra = 99;
    int n;
    tl::ZCFixedString<127> type;
    tl::ZTScaleFunc f = nullptr, g = nullptr;
    // Filled in beforehand, to show that a toggle leaves the lists alone as well as the extra
    // value.
    std::vector<double> st{42}, rw{42};
    tog.GetScale(mn, mx, res, n, extra, type, f, g, st, rw);
    EXPECT_EQ(mn, 0.0);
    // The highest position, count - 1, while the resolution read back is the count itself.
    EXPECT_EQ(mx, 2.0);
    EXPECT_EQ(res, 3.0);
    EXPECT_EQ(extra, 99.0) << "not written for toggles";
    EXPECT_EQ(f, nullptr);
    EXPECT_EQ(st, std::vector<double>{42});
    // Generic scales hand back their own functions.
    tl::ZCParam_Base user;
    user.SetScale(1, 2, 0.5, 11, 3, "myScale", Twice, Half, {1}, {2});
    user.GetScale(mn, mx, res, n, extra, type, f, g, st, rw);
    EXPECT_EQ(mn, 1.0);
    EXPECT_EQ(mx, 2.0);
    EXPECT_EQ(res, 0.5);
    EXPECT_EQ(extra, 3.0);
    EXPECT_EQ(f, Twice);
    EXPECT_EQ(g, Half);
    // 11 states are 10 steps, so 1000 / 10 = 100. A generic scale gets its step in the same way.
    EXPECT_EQ(user.GetStateStep(), 100.0);
}

TEST(ParamBase, ScaleDefaultsByKind)
{
    // Mind the column order: the inputs give reset before initial, the expected values initial
    // before reset. With "double" the value is a fraction of the state range, clamped to 0..1, so
    // 7 becomes 1000 and -3 becomes 0. "state" is clamped to 0..1000.
    struct Case {
        const char* label;
        double resetValue;
        const char* resetKind;
        double initialValue;
        const char* initialKind;
        double initialState, initialRealWorld, resetState, resetRealWorld;
    } cases[] = {
        // linear 0..1000 (real world = state), resolution 0.01
        {"double", 0.25, "double", 0.5, "double", 500, 500, 250, 250},
        {"double clamps", -3, "double", 7, "double", 1000, 1000, 0, 0},
        {"state", 120, "state", 2000, "state", 1000, 1000, 120, 120},
        {"empty reset kind takes the initial state", 0.9, "", 0.3, "double", 300, 300, 300, 300},
        {"unknown reset kind too", 0.9, "bogus", 0.3, "double", 300, 300, 300, 300},
        {"RealWorld rounds half away from zero", 0.5, "RealWorld", 2.5, "RealWorld", 3, 3, 1, 1},
        {"RealWorldExact keeps fractions", 0.75, "RealWorldExact", 2.25, "RealWorldExact", 2.25, 2.25, 0.75, 0.75},
        {"NaN values leave the kind's state", kNaN, "state", kInf, "state", 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        tl::ZCParam_Base p;
        p.SetScaleLin(0, 1000, 0.01);
        EXPECT_EQ(p.SetScaleDefaults(c.resetValue, c.resetKind, c.initialValue, c.initialKind), 0);
        EXPECT_NEAR(p.m_dInitialState, c.initialState, 1e-9);
        EXPECT_NEAR(p.m_dInitialRealWorld, c.initialRealWorld, 1e-9);
        EXPECT_NEAR(p.m_dResetState, c.resetState, 1e-9);
        EXPECT_NEAR(p.m_dResetRealWorld, c.resetRealWorld, 1e-9);
        // The initial values also become the current ones, and in both setups.
        for (auto setup : {A, B}) {
            EXPECT_EQ(p.GetState(setup), p.m_dInitialState);
            EXPECT_EQ(p.GetRealWorld(setup), p.m_dInitialRealWorld);
        }
    }
    // Without a scale function everything is 0.
    tl::ZCParam_Base bare;
    bare.SetScaleDefaults(0.5, "double", 0.5, "double");
    EXPECT_EQ(bare.m_dInitialState, 0.0);
    EXPECT_EQ(bare.m_dResetRealWorld, 0.0);
    // A user scale that answers NaN never leaves a NaN state behind.
    tl::ZCParam_Base broken;
    broken.SetScale(0, 1, 1, 1001, 0, "user", Twice, Broken, {}, {});
    // The reset value is given as a fraction and would be state 500 by itself. That it ends at 0
    // shows that the inverse function has a part in this path too.
    broken.SetScaleDefaults(0.5, "double", 0.5, "RealWorld");
    EXPECT_EQ(broken.m_dInitialState, 0.0);
    EXPECT_EQ(broken.m_dResetState, 0.0);
}

TEST(ParamBase, StateAndRealWorldUpdates)
{
    tl::ZCParam_Base p;
    p.SetScaleLin(-24, 24, 0.001);
    p.SetRealWorldAndUpdate(12.3456, B);
    EXPECT_EQ(p.GetRealWorld(B), 12.3456);
    // (12.3456 + 24) / 0.048 = 757.2. The real-world value above is stored as given, not rounded
    // to the resolution of 0.001.
    EXPECT_NEAR(p.GetState(B), 757.2, 1e-9);
    EXPECT_EQ(p.m_ToUpdate, 3);
    // The same state keeps the exact real-world value; another recomputes it.
    p.m_ToUpdate = 0;
    // Converting the state back would give 12.346. Since the state is unchanged, the more exact
    // value that was typed in must survive.
    p.SetStateAndUpdate(p.GetState(B), B);
    EXPECT_EQ(p.GetRealWorld(B), 12.3456);
    EXPECT_EQ(p.m_ToUpdate, 3);
    p.SetStateAndUpdate(750, B);
    EXPECT_NEAR(p.GetRealWorld(B), 12.0, 1e-12);
    EXPECT_EQ(p.GetState(A), 0.0) << "setup A untouched";

    // DoesNewStateChangeRealWorld: the state of the current value, and states
    // that round onto the same real-world value, change nothing.
    tl::ZCParam_Base coarse;
    coarse.SetScaleLin(0, 10, 1);
    // State 500 is 5. State 520 is 5.2 and rounds to the same 5, while 560 is 5.6 and rounds to 6.
    coarse.SetStateAndUpdate(500, A);
    EXPECT_FALSE(coarse.DoesNewStateChangeRealWorld(A, 500));
    EXPECT_FALSE(coarse.DoesNewStateChangeRealWorld(A, 520));
    EXPECT_TRUE(coarse.DoesNewStateChangeRealWorld(A, 560));
    EXPECT_FALSE(coarse.DoesNewStateChangeRealWorld(kBeyond, 560)) << "unknown setup";
    for (double bad : {kNaN, kInf, -kInf})
        EXPECT_FALSE(coarse.DoesNewStateChangeRealWorld(A, bad)) << bad;

    // Non-finite input and unknown setups are rejected, nothing is stored.
    p.m_ToUpdate = 0;
    for (double bad : {kNaN, kInf, -kInf}) {
        p.SetStateAndUpdate(bad, A);
        p.SetRealWorldAndUpdate(bad, A);
        p.SetRealWorldInitialValue(bad);
        p.SetRealWorldResetValue(bad);
    }
    p.SetStateAndUpdate(10, kBeyond);
    p.SetStateAndUpdate(10, kCurrent);
    EXPECT_EQ(p.GetState(A), 0.0);
    EXPECT_EQ(p.m_dInitialRealWorld, 0.0);
    EXPECT_EQ(p.m_ToUpdate, 0);
    EXPECT_EQ(p.GetState(kCurrent), 0.0);

    // No clamping on the way in: state 1250 is stored as given.
    p.SetRealWorldAndUpdate(36, A);
    EXPECT_NEAR(p.GetState(A), 1250.0, 1e-9);
    // Writes the array entry directly, which leaves state and value out of step. The two Update
    // methods then derive one from the other and return it: 0.0 gives 24 / 0.048 = 500, and state
    // 250 gives -24 + 12 = -12.
    p.m_dRealWorld[0] = 0.0;
    EXPECT_NEAR(p.UpdateStateFromRealWorld(A), 500.0, 1e-9);
    p.m_dState[0] = 250;
    EXPECT_NEAR(p.UpdateRealWorldFromState(A), -12.0, 1e-12);

    // Initial and reset values keep their state in step as well: 30 / 0.048 = 625 and 18 / 0.048 =
    // 375.
    p.SetRealWorldInitialValue(6);
    EXPECT_NEAR(p.m_dInitialState, 625.0, 1e-9);
    p.SetRealWorldResetValue(-6);
    EXPECT_NEAR(p.m_dResetState, 375.0, 1e-9);
}

TEST(ParamBase, QuantizeAndLimit)
{
    tl::ZCParam_Base p;
    p.SetScale(0, 10, 1, 11, 0, "linear", nullptr, nullptr, {}, {});
    EXPECT_EQ(p.GetStateStep(), 100.0);
    // 11 states are 100 apart. Halfway goes up, so 50 becomes 100, and -60 becomes -100, since
    // quantising does not clamp to the state range.
    struct Case {
        double state, quantized;
    } cases[] = {{0, 0}, {49.9, 0}, {50, 100}, {149, 100}, {999, 1000}, {-0.0, 0}, {-60, -100}};
    for (const auto& c : cases)
        EXPECT_EQ(p.QuantizeState(c.state), c.quantized) << c.state;
    EXPECT_EQ(p.QuantizeState(kNaN), 0.0);

    tl::ZCParam_Base lin;
    lin.SetScaleLin(-24, 24, 0.1);
    // Limiting also rounds to the resolution, as 3.04 shows. Positive infinity goes to the
    // minimum, not to the maximum, because it is treated as invalid rather than as very large.
    struct Limit {
        double in, out;
    } limits[] = {{30, 24}, {-30, -24}, {3.04, 3.0}, {kNaN, -24}, {kInf, -24}}; // not finite: the state-0 value
    for (const auto& l : limits) {
        double x = l.in;
        lin.LimitRealWorld(x);
        EXPECT_NEAR(x, l.out, 1e-12) << l.in;
    }
}

TEST(ParamBase, ValidationAndSanity)
{
    // The bounds have a tolerance of about one millionth: -24.0000009 passes and -24.000002 does
    // not. "toggleMap" is checked against its positions 0 to 2 and not against its list, so 10 is
    // refused although it is a listed real-world value. "toggleRanges" does use the list and
    // accepts 80.
    struct Case {
        const char* setUp;
        double x;
        bool valid;
    } cases[] = {
        {"linear", -24.0000009, true},  {"linear", -24.000002, false}, {"linear", 24.0000009, true},
        {"linear", 24.00001, false},    {"toggle", 2.0, true},         {"toggle", 2.5, false},
        {"toggleMap", 2.0000009, true}, {"toggleMap", 10, false},      {"toggleMap", -0.0000009, true},
        {"linear", kNaN, false},        {"linear", kInf, false},       {"toggleRanges", 80, true},
        {"toggleRanges", 81, false},
    };
    for (const auto& c : cases) {
        // Finds the row by name. setUp must be spelled as in SetUps(), since a name without a
        // match makes no check.
        for (const auto& s : SetUps()) {
            if (std::string(s.name) != c.setUp)
                continue;
            EXPECT_EQ(Make(s).ValidateRealWorld(c.x), c.valid) << c.setUp << " " << c.x;
        }
    }
    tl::ZCParam_Base bare;
    EXPECT_TRUE(bare.ValidateRealWorld(0));
    EXPECT_FALSE(bare.ValidateRealWorld(0.1));

    // With the flag set, a scale must be continuous and must not reach above 0; otherwise the
    // answer is -1. With the flag clear a positive maximum is accepted. For the discrete row the
    // minimum and maximum are not used.
    struct Sanity {
        const char* label;
        double minimum, maximum;
        bool discrete, flag;
        int result;
    } sanity[] = {
        {"flag clear", 0, 10, false, false, 0},
        {"never positive", -60, 0, false, true, 0},
        {"positive end", -60, 6, false, true, -1},
        {"discrete", -60, 0, true, true, -1},
    };
    for (const auto& s : sanity) {
        tl::ZCParam_Base p;
        if (s.discrete)
            p.SetScaleToggle(2);
        else
            p.SetScaleLin(s.minimum, s.maximum, 1);
        p.m_Flags.Set(tl::eParamFlagPositiveTextEntryToNegative, s.flag);
        EXPECT_EQ(p.SanityTests(), s.result) << s.label;
    }
}

TEST(ParamBase, ValueTextThroughTheDisplayFunction)
{
    tl::ZCParam_Base p;
    p.SetScaleLin(-24, 24, 0.1);
    // State 375 is -24 + 375 * 0.048 = -6, the value the display function prints below.
    p.SetStateAndUpdate(375, A);
    p.SetValueString("old");
    p.UpdateValueString(A);
    EXPECT_STREQ(p.GetStringValue().c_str(), "old") << "no display function: untouched";

    p.SetDisplayFunc(tl::DisplayGainWithDB);
    p.UpdateValueString(A);
    EXPECT_STREQ(p.GetStringValue().c_str(), "-6.0 dB");
    // The display function adds to the text it is handed. UpdateValueString normally empties it
    // first, and with this flag it does not, so the value appears twice.
    p.m_Flags.Set(tl::eParamFlagKeepValueString);
    p.UpdateValueString(A);
    EXPECT_STREQ(p.GetStringValue().c_str(), "-6.0 dB-6.0 dB") << "bit 8 keeps the text";

    tl::ZCFixedString<127> text("v=");
    // The state passed in is converted, and the stored state of 375 plays no part: 1000 is the
    // maximum, 24.
    p.TranslateValueString(1000, text);
    EXPECT_STREQ(text.c_str(), "v=24.0 dB") << "not cleared, value from the state";

    p.SetDisplayFunc(nullptr);
    EXPECT_TRUE(static_cast<bool>(p.m_DisplayFunc)) << "empty becomes DisplayNothing";
    p.SetValueString("kept");
    p.UpdateValueString(A);
    EXPECT_STREQ(p.GetStringValue().c_str(), "kept");

    tl::ZCParam_Base never;
    // A shorter string type than above: the method is not tied to one capacity. Without a display
    // function the text stays as it is.
    tl::ZCFixedString<31> out("x");
    never.TranslateValueString(3, out);
    EXPECT_STREQ(out.c_str(), "x");

    std::string longText(300, 'L');
    p.SetValueString(longText.c_str());
    // Text beyond the capacity of 127 characters is cut off.
    EXPECT_EQ(p.GetStringValue().size(), 127u);
}

TEST(ParamBase, CopiesKeepTheirOwnDisplayStrings)
{
    // On the heap so that it can be deleted while its copies live on. A copy whose display
    // function still pointed to it would then read freed memory.
    auto* original = new tl::ZCParam_Base;
    original->SetScaleToggle(3);
    original->m_Name = "Mode";
    original->m_svDisplayNames = {tl::ZCFixedString<127>("A"), tl::ZCFixedString<127>("B"),
                                  tl::ZCFixedString<127>("C")};
    // Bound to no particular parameter. The function looks up the string for the current value in
    // the parameter it is called through, here "B" for state 1.
    original->SetDisplayFunc(tl::DisplayRealWorldString(nullptr));
    original->SetStateAndUpdate(1, A);
    original->UpdateValueString(A);
    EXPECT_STREQ(original->GetStringValue().c_str(), "B");

    // Name, scale, state and display function come across, the display strings do not.
    tl::ZCParam_Base copy(*original);
    EXPECT_TRUE(copy.m_svDisplayNames.empty()) << "display strings are not copied";
    EXPECT_STREQ(copy.m_Name.c_str(), "Mode");
    EXPECT_EQ(copy.StateToRealWorld(2), 2.0);

    tl::ZCParam_Base assigned;
    // Strings of its own, different from "A" to "C", so that the result shows whose list was read.
    assigned.m_svDisplayNames = {tl::ZCFixedString<127>("x"), tl::ZCFixedString<127>("y")};
    assigned = *original;
    EXPECT_EQ(assigned.m_svDisplayNames.size(), 2u) << "the target keeps what it held";
    delete original;

    // Both copies show their own strings, never the deleted original's.
    copy.UpdateValueString(A);
    EXPECT_STREQ(copy.GetStringValue().c_str(), "");
    assigned.UpdateValueString(A);
    // State 1 came with the assignment, and the string at index 1 from its own list.
    EXPECT_STREQ(assigned.GetStringValue().c_str(), "y");
    // Also when the function is called directly, as controls do.
    tl::ZCFixedString<127> direct;
    assigned.m_DisplayFunc(0, 0, direct);
    EXPECT_STREQ(direct.c_str(), "x");

    // Records that move inside a growing vector stay bound to themselves.
    std::vector<tl::ZCParam_Base> records(1);
    records[0].m_svDisplayNames = {tl::ZCFixedString<127>("first")};
    // Binds the function to an address that becomes invalid when the vector grows. The record has
    // to rebind it to itself when it is copied.
    records[0].SetDisplayFunc(tl::DisplayRealWorldString(&records[0]));
    records.resize(64);
    tl::ZCFixedString<127> moved;
    records[0].m_DisplayFunc(0, 0, moved);
    EXPECT_EQ(records[0].m_svDisplayNames.size(), 0u) << "a copy-constructed record has none";
    EXPECT_STREQ(moved.c_str(), "");
}

TEST(ParamBase, SetupsAndFlags)
{
    tl::ZCParam_Base p;
    p.SetScaleLin(0, 10, 0.1);
    p.SetStateAndUpdate(300, A);
    // Set directly to check that CopySetup carries the disabled mode along with state and
    // real-world value.
    p.m_bDisabled[0] = 2;
    p.CopySetup(A, B);
    EXPECT_EQ(p.GetState(B), 300.0);
    EXPECT_NEAR(p.GetRealWorld(B), 3.0, 1e-12);
    EXPECT_EQ(p.GetDisabledMode(B), 2);
    p.CopySetup(A, kBeyond); // ignored
    p.CopySetup(kCurrent, B);
    // Reading an unknown setup answers 0 instead of indexing past the array.
    EXPECT_EQ(p.GetDisabledMode(kBeyond), 0);

    p.SetFlags(0x20000 | 0x100);
    EXPECT_TRUE(p.m_Flags.Test(tl::eParamFlagLoadFromHostOnly));
    EXPECT_TRUE(p.m_Flags[tl::eParamFlagKeepValueString]);
    EXPECT_FALSE(p.m_Flags.Test(tl::eParamFlagNoDisplay));
    // The index operator can be written through as well as read. Setting 0x2 and clearing 0x100
    // leaves 0x20000 + 0x2 = 0x20002.
    p.m_Flags[tl::eParamFlagNoDisplay] = true;
    p.m_Flags.Clear(tl::eParamFlagKeepValueString);
    EXPECT_EQ(p.GetFlags(), 0x20002u);
    p.SetNeedToReset(true);
    // The mark must survive copying, which the temporary checks.
    EXPECT_TRUE(tl::ZCParam_Base(p).IsNeedToReset());
}

// The conversions compute the library's own scale functions themselves; they
// must answer the very bits the functions answer, also for descriptions
// changed after the set-up and for values that are not finite.
TEST(ParamBase, ConversionsAnswerTheScaleFunctionsBits)
{
    const double kLargest = std::numeric_limits<double>::max();
    const double kTiny = std::numeric_limits<double>::denorm_min();
    // quantize and overQuantize are written separately, without SetResolution, to reach pairs such
    // as a tiny step with an infinite inverse. A b of 0 leaves the linear inverse without a usable
    // divisor, and a NaN b makes the formula itself NaN.
    struct Description {
        double quantize, overQuantize, b;
    } descriptions[] = {
        {0.1, 10.0, 0.048}, {1.0, 1.0, -0.3},     {5.0, 0.2, 0.1},
        {0.0, 0.0, 0.048},  {-1.0, -1.0, 0.048},  {kNaN, kNaN, 0.048},
        {kInf, 0.0, 0.048}, {kTiny, kInf, 0.048}, {kLargest, 1.0 / kLargest, 0.048},
        {0.1, 10.0, 0.0},   {0.1, 10.0, kNaN},
    };
    const double values[] = {0.0,   -0.0,   0.7,    1.0,   2.5,   3.0,    9.0,  15.0, 20.0,
                             253.0, 499.99, 1000.0, -37.5, 1e300, -1e300, kNaN, kInf, -kInf};
    // Comparing bits lets equal NaNs match and tells 0.0 from -0.0, neither of which a comparison
    // of doubles does.
    auto bits = [](double v) { return std::bit_cast<uint64_t>(v); };

    tl::ZCParam_Base fine, coarse, generic;
    fine.SetScaleLin(-24, 24, 0.1);
    coarse.SetScaleLin(0, 100, 5);
    generic.SetScaleGeneric(1, 2, 0, 1);
    // Pins down which functions the three parameters use. If set-up chose others, the loops below
    // would still pass but would no longer cover these.
    ASSERT_EQ(fine.m_ScaleFunc, &tl::LinearScale);
    ASSERT_EQ(coarse.m_ScaleFunc, &tl::ExtendedResLinearScale);
    ASSERT_EQ(generic.m_InverseScaleFunc, &tl::InverseToggleScale);
    for (tl::ZCParam_Base* p : {&fine, &coarse, &generic}) {
        for (const Description& d : descriptions) {
            // Changes the description behind the parameter's back. A conversion that kept numbers
            // from set-up would now differ from the function, which reads the description it is
            // given.
            p->m_ScaleInfo.Quantize = d.quantize;
            p->m_ScaleInfo.OverQuantize = d.overQuantize;
            p->m_ScaleInfo.b = d.b;
            for (double v : values) {
                EXPECT_EQ(bits(p->StateToRealWorld(v)), bits(p->m_ScaleFunc(v, &p->m_ScaleInfo)))
                    << p->m_scale_type.c_str() << " " << d.quantize << " " << d.b << " @" << v;
                EXPECT_EQ(bits(p->RealWorldToState(v)), bits(p->m_InverseScaleFunc(v, &p->m_ScaleInfo)))
                    << p->m_scale_type.c_str() << " " << d.quantize << " " << d.b << " @" << v;
            }
        }
    }

    // Every scale the library sets up, as set up and with lists that cannot be
    // used (empty, unequal, unordered, not finite).
    const std::vector<double> brokenLists[] = {{}, {5}, {100, 10, 0}, {kNaN, 1, kInf}};
    for (const auto& s : SetUps()) {
        tl::ZCParam_Base p = Make(s);
        // Round 0 uses the lists as set up. Rounds 1 to 4 replace the real-world list alone, so
        // with the state list left as it was the lengths mostly disagree.
        for (size_t round = 0; round <= std::size(brokenLists); ++round) {
            if (round > 0)
                p.m_ScaleInfo.m_dvRealWorld = brokenLists[round - 1];
            for (double v : values) {
                EXPECT_EQ(bits(p.StateToRealWorld(v)), bits(p.m_ScaleFunc(v, &p.m_ScaleInfo)))
                    << s.name << " " << round << " @" << v;
                EXPECT_EQ(bits(p.RealWorldToState(v)), bits(p.m_InverseScaleFunc(v, &p.m_ScaleInfo)))
                    << s.name << " " << round << " @" << v;
            }
            // Tries the breakpoints themselves, where one segment ends and the next begins and a
            // different choice of segment could change the last bits.
            for (double v : p.m_ScaleInfo.m_dvRealWorld)
                EXPECT_EQ(bits(p.RealWorldToState(v)), bits(p.m_InverseScaleFunc(v, &p.m_ScaleInfo))) << s.name;
            for (double v : p.m_ScaleInfo.m_dvState)
                EXPECT_EQ(bits(p.StateToRealWorld(v)), bits(p.m_ScaleFunc(v, &p.m_ScaleInfo))) << s.name;
        }
    }

    // A resolution that is no usable step rounds nothing; the largest finite
    // one (with its tiny inverse) still rounds, down to the whole number.
    fine.m_ScaleInfo.b = 1.0;
    fine.m_ScaleInfo.a = 0.0;
    for (const Description& d :
         {Description{0.0, 0.0, 1}, {-1, -1, 1}, {kNaN, kNaN, 1}, {kInf, 0.0, 1}, {kTiny, kInf, 1}}) {
        fine.m_ScaleInfo.Quantize = d.quantize;
        fine.m_ScaleInfo.OverQuantize = d.overQuantize;
        EXPECT_EQ(fine.StateToRealWorld(0.7), 0.7) << d.quantize;
    }
    // 0.7 times the tiny inverse is almost 0 and rounds to 0, and 0 times the step is 0.
    fine.m_ScaleInfo.Quantize = kLargest;
    fine.m_ScaleInfo.OverQuantize = 1.0 / kLargest;
    EXPECT_EQ(fine.StateToRealWorld(0.7), 0.0);

    // Functions of the caller's own are still called.
    tl::ZCParam_Base own;
    // Neither function is the library's, so the parameter has to call them through their pointers:
    // 2 * 3 = 6 and 3 / 2 = 1.5.
    own.SetScale(0, 1, 1, 1001, 0, "custom", Twice, Half, {}, {});
    EXPECT_EQ(own.StateToRealWorld(3), 6.0);
    EXPECT_EQ(own.RealWorldToState(3), 1.5);
}
