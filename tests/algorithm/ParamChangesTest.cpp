// Parameter changes from the shell: the update rules by flag, drags, texts,
// steps to the next state, automation brackets, refused states, values and
// indexes, and the algorithm lock around drags.
#include "ParamShellRig.h"
#include "support/AutomationControls.h"
#include "support/ParamDoubles.h"
#include "views/NativeMenus.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

namespace tl = TOLVA_NAMESPACE;
using tl::ZTBufferChain;
using tolva_test::CountingListener;
using tolva_test::ParamShellRig;

namespace {

// Flag bits of a parameter as the tests pass them to SetFlags. They can be combined with a bitwise
// or, though each case here sets one at most.
constexpr unsigned kDisplayOnly = 0x4, kAfterDrag = 0x8, kAlways = 0x10, kNegative = 0x80, kNotCyclic = 0x1000;
// Serves both as a bad input and, in the text table, as the mark for "value unchanged". It
// compares unequal even to itself, so it has to be recognised with std::isnan.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Real-world value = state x 1e-10: state 1 moves it by exactly 1e-10.
double TinyScale(double state, tl::sSCALE_INFO*)
{
    return state * 1e-10;
}
// Two real-world values: below and from state 500.
double StepScale(double state, tl::sSCALE_INFO*)
{
    return state < 500.0 ? 0.0 : 1.0;
}

// Appends an unnamed record, names it and returns a reference into m_Params. A further Add may
// reallocate the vector and leave earlier references dangling, so use a reference before adding
// the next parameter, or reserve room first.
tl::sCONTROL_PARAM& Add(ParamShellRig& rig, const char* name)
{
    auto& params = rig.alg->m_Params;
    params.emplace_back();
    tl::sCONTROL_PARAM& p = params.back();
    p.m_Name = name;
    return p;
}

// States run over 0..1000 whatever the real-world range is, so state 500 of -144..12 is -66.
// Updating both setups to state 0 makes the real-world values start at the minimum instead of
// whatever the record held.
tl::sCONTROL_PARAM& AddLinear(ParamShellRig& rig, const char* name, double minimum, double maximum)
{
    tl::sCONTROL_PARAM& p = Add(rig, name);
    p.SetScaleLin(minimum, maximum, 0.1);
    p.m_dStateStep = 1.0;
    p.SetStateAndUpdate(0.0, tl::eSetupA);
    p.SetStateAndUpdate(0.0, tl::eSetupB);
    return p;
}

// Writes the fields directly instead of going through the update calls, so state and real-world
// value must be set as a matching pair for both setups. The scale is called here and must not be
// null. With no inverse scale, a real-world value cannot be turned back into a state.
tl::sCONTROL_PARAM& AddCustom(ParamShellRig& rig, tl::ZTScaleFunc scale)
{
    tl::sCONTROL_PARAM& p = Add(rig, "custom");
    p.m_ParamType = tl::eParamTypeContinuous;
    p.m_ScaleFunc = scale;
    p.m_InverseScaleFunc = nullptr;
    p.m_dStateStep = 1.0;
    p.m_dState[0] = p.m_dState[1] = 0.0;
    p.m_dRealWorld[0] = p.m_dRealWorld[1] = scale(0.0, nullptr);
    return p;
}

// Registers a counting listener for the lifetime of the object. Declare it after the rig: it is
// then destroyed first, while the broadcaster still exists. The destructor body also runs before
// the listener member goes away, so the broadcaster is not left with a dangling pointer.
struct Listening {
    explicit Listening(ParamShellRig& rig) : rig(rig) { rig.alg->Broadcaster().insert(&listener); }
    ~Listening() { rig.alg->Broadcaster().remove(&listener); }
    ParamShellRig& rig;
    CountingListener listener;
};

} // namespace

// Each row crosses a flag or a pending reset with the size of the real-world change. A
// display-only parameter runs the hook each time but does not mark the preset as modified; the
// always flag and a pending reset force the hook, while the modified count still needs a real
// change.
TEST(ParamChanges, HookAndPresetModifiedCountsByFlagAndChange)
{
    // With TinyScale, state 1.0 moves the value by 1e-10, which still counts as a change, while
    // state 0.5 moves it by 5e-11, which does not.
    enum Change { eSame, eExactlyTheLimit, eBelowTheLimit };
    struct Case {
        unsigned flags;
        bool reset;
        Change change;
        int hooks, modified;
        // True where m_ToUpdate is expected to become 3: the state moved, but too little to run
        // the hook, so the parameter is just marked.
        bool marked;
    } cases[] = {
        {0, false, eSame, 0, 0, false},
        {0, false, eExactlyTheLimit, 1, 1, false},
        {0, false, eBelowTheLimit, 0, 0, true},
        {kDisplayOnly, false, eSame, 1, 0, false},
        {kDisplayOnly, false, eExactlyTheLimit, 1, 0, false},
        {kDisplayOnly, false, eBelowTheLimit, 1, 0, false},
        {kAlways, false, eSame, 1, 0, false},
        {kAlways, false, eExactlyTheLimit, 1, 1, false},
        {kAlways, false, eBelowTheLimit, 1, 0, false},
        {0, true, eSame, 1, 0, false},
        {0, true, eExactlyTheLimit, 1, 1, false},
        {0, true, eBelowTheLimit, 1, 0, false},
        {kAfterDrag, false, eSame, 0, 0, false},
        {kAfterDrag, false, eExactlyTheLimit, 1, 1, false},
    };
    // A new rig per row starts the hook and listener counts at zero.
    for (const Case& c : cases) {
        ParamShellRig rig;
        Listening listening(rig);
        tl::sCONTROL_PARAM& p = AddCustom(rig, &TinyScale);
        p.SetFlags(c.flags);
        p.SetNeedToReset(c.reset);
        // Cleared last, after the setup calls, so that a 3 found below can only come from
        // UpdateParamState.
        p.m_ToUpdate = 0;
        const double state = c.change == eSame ? 0.0 : c.change == eExactlyTheLimit ? 1.0 : 0.5;
        EXPECT_EQ(rig.alg->UpdateParamState(0, state), nullptr);
        const std::string what = "flags " + std::to_string(c.flags) + " reset " + std::to_string(c.reset) + " change " +
                                 std::to_string(int(c.change));
        EXPECT_EQ(rig.alg->updateParamCalls, c.hooks) << what;
        EXPECT_EQ(listening.listener.presetModified, c.modified) << what;
        EXPECT_EQ(p.m_ToUpdate == 3, c.marked) << what;
        // The new state is stored in each case, even where neither the hook nor the listener heard
        // of it.
        EXPECT_EQ(rig.alg->GetParamState(0), state) << what;
    }
}

TEST(ParamChanges, StatesAtTheEdgesAndTheHooksChainGoesToTheCaller)
{
    ParamShellRig rig;
    AddLinear(rig, "Gain", 0, 1000);
    // The hook hands back a buffer chain, which UpdateParamState passes on to its caller; the
    // caller then has to free it.
    rig.alg->onUpdateParam = [](tolva_test::ParamAlgorithm& a, uint32_t) {
        return a.PrepareCoefBufferWithBypass(0, 1, true);
    };
    ZTBufferChain* chain = rig.alg->UpdateParamState(0, 1000.0);
    ASSERT_NE(chain, nullptr);
    rig.alg->FreeBuffers(chain);
    // States outside 0..1000 are refused, not clamped: there is no chain, no hook call, and the
    // state stays at 1000.
    EXPECT_EQ(rig.alg->UpdateParamState(0, 1000.5), nullptr);
    EXPECT_EQ(rig.alg->UpdateParamState(0, -0.1), nullptr);
    EXPECT_EQ(rig.alg->GetParamState(0), 1000.0);
    // Negative zero compares equal to zero, so it passes the lower limit where -0.1 does not.
    chain = rig.alg->UpdateParamState(0, -0.0);
    rig.alg->FreeBuffers(chain);
    EXPECT_EQ(rig.alg->GetParamState(0), 0.0);
    // Two calls for 1000.0 and -0.0; the two refused states add none.
    EXPECT_EQ(rig.alg->updateParamCalls, 2);
}

TEST(ParamChanges, DiscreteStatesAreQuantised)
{
    ParamShellRig rig;
    tl::sCONTROL_PARAM& p = Add(rig, "Mode");
    // Four states, 0 to 3. A request for 2.4 is stored as 2, and 2.2 then quantises to the same 2,
    // which is no change and runs no hook.
    p.SetScaleToggle(4);
    p.m_dStateStep = 1.0;
    rig.alg->UpdateParamState(0, 2.4);
    EXPECT_EQ(rig.alg->GetParamState(0), 2.0);
    rig.alg->UpdateParamState(0, 2.2);
    EXPECT_EQ(rig.alg->updateParamCalls, 1) << "the same quantised state again";
}

// During a drag the state moves without hook or listener. The release is an UpdateParamState with
// the state already reached, so it has to compare against the value at the start of the drag;
// compared with the current state it would see no change and the update would be lost.
TEST(ParamChanges, DragThenReleaseUpdatesOnceAtTheEnd)
{
    struct Case {
        tl::ZTScaleFunc scale;
        double to;
        int hooks, modified;
    } cases[] = {
        {nullptr, 200.0, 1, 1},    // linear: the real-world value moved
        {&StepScale, 100.0, 0, 0}, // the same real-world value as at the start
        {&StepScale, 600.0, 1, 1},
    };
    for (const Case& c : cases) {
        ParamShellRig rig;
        Listening listening(rig);
        // A null scale selects the linear parameter, since AddCustom would call it.
        tl::sCONTROL_PARAM& p = c.scale ? AddCustom(rig, c.scale) : AddLinear(rig, "Freq", 0, 1000);
        p.SetFlags(kAfterDrag);
        // The first drag goes to 50, which StepScale still maps to 0. Whether the release counts
        // as a change then depends on the last position: 100 also gives 0, while 600 gives 1.
        EXPECT_EQ(rig.alg->DragParam(0, 50.0), nullptr);
        EXPECT_EQ(p.m_DragStartState, 0.0);
        EXPECT_EQ(rig.alg->DragParam(0, c.to), nullptr);
        EXPECT_EQ(p.m_DragStartState, 0.0) << "the start is kept while the drag goes on";
        EXPECT_EQ(p.m_ToUpdate, 3);
        EXPECT_EQ(rig.alg->dragCalls, 2);
        EXPECT_EQ(rig.alg->updateParamCalls, 0) << "a drag calls no UpdateParamSelf";
        EXPECT_EQ(listening.listener.presetModified, 0) << "a drag tells no listener";
        rig.alg->UpdateParamState(0, c.to);
        EXPECT_EQ(rig.alg->updateParamCalls, c.hooks) << c.to;
        EXPECT_EQ(listening.listener.presetModified, c.modified) << c.to;
        // -1 lies outside the state range and means that no drag is in progress. The release
        // restores it so that the next drag records its own start.
        EXPECT_EQ(p.m_DragStartState, -1.0);
    }
}

TEST(ParamChanges, DragRefusesDisplayOnlyAndUnchangedStates)
{
    ParamShellRig rig;
    tl::sCONTROL_PARAM& p = AddLinear(rig, "Meter", 0, 1);
    // The parameter already stands at state 0, so this drag has nothing to change and must not
    // record a start.
    EXPECT_EQ(rig.alg->DragParam(0, 0.0), nullptr);
    p.SetFlags(kDisplayOnly);
    // This state does differ from the current one, so it is the flag alone that causes the
    // refusal.
    EXPECT_EQ(rig.alg->DragParam(0, 10.0), nullptr);
    EXPECT_EQ(rig.alg->dragCalls, 0);
    EXPECT_EQ(p.m_DragStartState, -1.0);
}

TEST(ParamChanges, DragWaitsForTheAlgorithmLock)
{
    ParamShellRig rig;
    AddLinear(rig, "Gain", 0, 1000);
    // Taken before the thread starts, so the drag cannot get in ahead of the lock.
    rig.alg->LockAlg();
    std::atomic<bool> done{false};
    std::thread dragger([&] {
        rig.alg->DragParam(0, 300.0);
        // Set after DragParam has returned, so a true value proves that the drag got through.
        done = true;
    });
    // Gives the thread time to reach the lock. A slow scheduler cannot make the next check fail,
    // because done then stays false as well.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // An expectation that lets the test go on: leaving here would skip the unlock and the join,
    // and destroying a joinable std::thread ends the process.
    EXPECT_FALSE(done.load()) << "the drag ran while another thread held the lock";
    rig.alg->UnLockAlg();
    dragger.join();
    EXPECT_TRUE(done.load());
    EXPECT_EQ(rig.alg->GetParamState(0), 300.0);
}

TEST(ParamChanges, ConcurrentUpdatesAndDragsKeepTheRecordConsistent)
{
    ParamShellRig rig;
    tl::sCONTROL_PARAM& p = AddLinear(rig, "Gain", 0, 1000);
    std::thread a([&] {
        for (int i = 0; i < 2000; ++i)
            rig.alg->UpdateParamState(0, double(i % 1000));
    });
    std::thread b([&] {
        for (int i = 0; i < 2000; ++i)
            rig.alg->DragParam(0, double((i * 7) % 1000));
    });
    a.join();
    b.join();
    // On a 0..1000 range the real-world value equals the state number. Whichever thread wrote
    // last, the two must agree; a difference would mean that one call's state was paired with the
    // other call's value. Both threads are joined, so reading needs no lock.
    EXPECT_NEAR(p.GetRealWorld(tl::eSetupA), p.GetState(tl::eSetupA), 1e-9);
}

TEST(ParamChanges, NonFiniteStatesAndValuesChangeNothing)
{
    ParamShellRig rig;
    Listening listening(rig);
    tl::sCONTROL_PARAM& p = AddLinear(rig, "Gain", -144, 12);
    // With the always flag the hook would run even for an unchanged value, so a bad state that
    // slipped past the check would show up in the hook count.
    p.SetFlags(kAlways);
    rig.alg->UpdateParamState(0, 500.0);
    // The count after one valid update is the baseline that the refused calls must leave as it is.
    const int hooks = rig.alg->updateParamCalls;
    for (double bad : {kNaN, kInf, -kInf}) {
        EXPECT_EQ(rig.alg->UpdateParamState(0, bad), nullptr);
        EXPECT_EQ(rig.alg->UpdateParamRequestState(0, bad), nullptr);
        EXPECT_EQ(rig.alg->DragParam(0, bad), nullptr);
        EXPECT_FALSE(rig.alg->DoesNewStateChangeRealWorld(0, bad));
        EXPECT_EQ(rig.alg->UpdateParamRealWorld(0, bad), nullptr);
        EXPECT_EQ(rig.alg->UpdateParamRequestRealWorld(0, bad), nullptr);
    }
    // The reset state comes from the record and not from the caller, so it needs its own check. On
    // refusal the caller's variable keeps its 12.
    p.m_dResetState = kNaN;
    double state = 12.0;
    EXPECT_EQ(rig.alg->SetParamResetState(0, state), nullptr);
    EXPECT_EQ(state, 12.0);
    EXPECT_EQ(rig.alg->updateParamCalls, hooks);
    EXPECT_EQ(rig.alg->dragCalls, 0);
    EXPECT_EQ(rig.alg->GetParamState(0), 500.0);
    EXPECT_TRUE(std::isfinite(rig.alg->GetParamRealWorld(0)));
    EXPECT_EQ(p.m_DragStartState, -1.0);
}

TEST(ParamChanges, IndexesOutOfRangeAnswerNeutralValues)
{
    ParamShellRig rig;
    AddLinear(rig, "Gain", 0, 1);
    // With a single parameter, 1 is the first index past the end. The largest value is also what
    // GetParamIDFromName answers for an unknown name, so a failed lookup passed straight on must
    // be harmless.
    for (uint32_t bad : {1u, 1000u, 0xFFFFFFFFu}) {
        // Preset to the opposite of the expected answer, so the check fails if the call leaves it
        // unwritten. The 7 in value works the other way round: it must survive.
        tl::ETranslateTextRetType result = tl::eTranslateTextAccepted;
        double value = 7.0;
        tl::ZCFixedString<127> text("x");
        EXPECT_EQ(rig.alg->UpdateParamState(bad, 1.0), nullptr);
        EXPECT_EQ(rig.alg->UpdateParamRequestState(bad, 1.0), nullptr);
        EXPECT_EQ(rig.alg->UpdateParamRealWorld(bad, 1.0), nullptr);
        EXPECT_EQ(rig.alg->UpdateParamRequestRealWorld(bad, 1.0), nullptr);
        EXPECT_EQ(rig.alg->DragParam(bad, 1.0), nullptr);
        EXPECT_EQ(rig.alg->UpdateParamFromText(bad, "1", result), nullptr);
        EXPECT_EQ(result, tl::eTranslateTextRejected);
        EXPECT_EQ(rig.alg->TranslateTextToRealWorld(bad, "1", value), tl::eTranslateTextRejected);
        EXPECT_EQ(value, 7.0);
        rig.alg->TranslateParam(bad, 1.0, text);
        EXPECT_STREQ(text.c_str(), "");
        EXPECT_FALSE(rig.alg->DoesNewStateChangeRealWorld(bad, 1.0));
        EXPECT_EQ(rig.alg->StateToRealWorld(bad, 1.0), 0.0);
        EXPECT_EQ(rig.alg->RealWorldToState(bad, 1.0), 0.0);
        EXPECT_EQ(rig.alg->OffsetToNextDifferentState(bad, 1.0), 0.0);
        EXPECT_EQ(rig.alg->OffsetToNextDifferentStateDiscrete(bad, 1.0), 0.0);
        EXPECT_EQ(rig.alg->OffsetToNextDifferentStateContinuous(bad, 1.0), 0.0);
        double state = 3.0;
        EXPECT_EQ(rig.alg->SetParamResetState(bad, state), nullptr);
        EXPECT_EQ(rig.alg->UpdateMouseDeltaStep(bad, 1.0), 0.0);
        EXPECT_EQ(rig.alg->GetParamState(bad), 0.0);
        EXPECT_EQ(rig.alg->GetParamRealWorld(bad), 0.0);
        EXPECT_EQ(rig.alg->GetParamNumStates(bad), 0);
        EXPECT_EQ(rig.alg->GetParamFlags(bad), 0u);
        rig.alg->GetParamName(bad, text);
        EXPECT_STREQ(text.c_str(), "");
        EXPECT_EQ(rig.alg->GetParamExtension(bad), nullptr);
        EXPECT_EQ(rig.alg->GetParamGraphData(bad), nullptr);
        EXPECT_FALSE(rig.alg->IsParamUnused(bad));
        // These calls return nothing to compare; the test is that they come back at all for a bad
        // index.
        rig.alg->NotifyParamValue(bad);
        rig.alg->SetParamToUpdateFlag(bad, 3);
        rig.alg->SetParamValueString(bad, "x");
    }
    EXPECT_EQ(rig.alg->GetParamIDFromName("Gain"), 0u);
    // Names are matched with case, and an unknown or null name gives the largest index instead of
    // 0, which would be a valid parameter.
    EXPECT_EQ(rig.alg->GetParamIDFromName("gain"), uint32_t(-1));
    EXPECT_EQ(rig.alg->GetParamIDFromName(nullptr), uint32_t(-1));
    EXPECT_EQ(rig.alg->updateParamCalls, 0);
}

// A text has to begin with a number after optional blanks; a unit behind it is ignored, so "
// +3.5dB" is 3.5 while "dB 6" is rejected. The negative flag turns "6" into -6. "-inf" and "-Inf"
// stand for the minimum, but "-INF" is not recognised.
TEST(ParamChanges, TextsBecomeValuesOnlyWhenTheyHoldANumber)
{
    ParamShellRig rig;
    tl::sCONTROL_PARAM& gain = AddLinear(rig, "Gain", -144, 12);
    rig.alg->UpdateParamState(0, 500.0);
    // State 500 of -144..12 is -144 + 156 / 2 = -66, the value that rejected texts must leave in
    // place.
    const double before = rig.alg->GetParamRealWorld(0);
    struct Case {
        const char* text;
        unsigned flags;
        tl::ETranslateTextRetType result;
        double value; // NaN: unchanged
    } cases[] = {
        {"abc", 0, tl::eTranslateTextRejected, kNaN},
        {"", 0, tl::eTranslateTextRejected, kNaN},
        {"  ", 0, tl::eTranslateTextRejected, kNaN},
        {"dB 6", 0, tl::eTranslateTextRejected, kNaN},
        {"nan", 0, tl::eTranslateTextRejected, kNaN},
        {"-6", 0, tl::eTranslateTextAccepted, -6.0},
        {" +3.5dB", 0, tl::eTranslateTextAccepted, 3.5},
        {"6", kNegative, tl::eTranslateTextAccepted, -6.0},
        {"-inf", 0, tl::eTranslateTextAccepted, -144.0},
        {"-Inf", 0, tl::eTranslateTextAccepted, -144.0},
        {"-INF", 0, tl::eTranslateTextRejected, kNaN},
        {"40", 0, tl::eTranslateTextRejected, kNaN}, // outside the range
    };
    for (const Case& c : cases) {
        gain.SetFlags(c.flags);
        // Back to the middle before each text, since an accepted row has moved the value and the
        // rejected rows compare with the starting one.
        rig.alg->UpdateParamState(0, 500.0);
        tl::ETranslateTextRetType result = tl::eTranslateTextAccepted;
        ZTBufferChain* chain = rig.alg->UpdateParamFromText(0, c.text, result);
        rig.alg->FreeBuffers(chain);
        EXPECT_EQ(result, c.result) << '"' << c.text << '"';
        if (std::isnan(c.value))
            EXPECT_EQ(rig.alg->GetParamRealWorld(0), before) << '"' << c.text << '"';
        else
            EXPECT_NEAR(rig.alg->GetParamRealWorld(0), c.value, 1e-9) << '"' << c.text << '"';
    }
}

TEST(ParamChanges, NextDifferentStateOfALinkedParameterStopsAtTheEnds)
{
    ParamShellRig rig;
    auto& alg = *rig.alg;
    // Record copies leave the controlled groups behind: no reallocation.
    alg.m_Params.reserve(3);
    // The order of adding fixes the indexes used below: Link is 0, Mode is 1 and Other is 2.
    tl::sCONTROL_PARAM& link = Add(rig, "Link");
    link.SetScaleToggle(2);
    tl::ControlledLinkGroup control;
    control.m_GroupNumbers = {1};
    // Group 1 counts as linked while the real-world value of the Link parameter is 1.
    control.m_LinkEnabledValue = 1.0;
    control.m_LinkFunction = "Relative";
    link.SetControlledLinkGroups({control});
    for (const char* name : {"Mode", "Other"}) {
        tl::sCONTROL_PARAM& p = Add(rig, name);
        p.SetScaleToggle(4);
        p.m_dStateStep = 1.0;
        p.SetLinkGroups({1});
    }
    // Built once all parameters and their group numbers are in place, because the groups are made
    // from the parameter vector.
    alg.m_LinkGroups = new tl::ZCLinkGroups(alg.GetParamVector(), alg.m_ActiveSetup);
    alg.m_LinkGroups->FinishCreate(&alg);

    struct Case {
        double linkButton, state, direction, offset;
    } cases[] = {
        {1.0, 3.0, 1.0, 0.0},                                                 // linked: the last state stays
        {1.0, 0.0, -1.0, 0.0},                                                // linked: the first state stays
        {1.0, 1.0, 1.0, 1.0},  {1.0, 1.0, -1.0, -1.0}, {0.0, 3.0, 1.0, -3.0}, // the group is off: cyclic again
        {0.0, 0.0, -1.0, 3.0},
    };
    for (const Case& c : cases) {
        // Written straight into the records, so no update or link adjustment runs and each row
        // starts from exactly the given states.
        alg.m_Params[0].m_dRealWorld[0] = c.linkButton;
        alg.m_Params[1].m_dState[0] = c.state;
        // The result is an offset to add to the state, not a new state. Unlinked, going up from 3
        // wraps to 0 and gives -3, and going down from 0 gives +3. Linked, both ends give 0, while
        // state 1 still moves by one either way.
        EXPECT_EQ(alg.OffsetToNextDifferentStateDiscrete(1, c.direction), c.offset)
            << "link " << c.linkButton << " state " << c.state << " direction " << c.direction;
    }
}

TEST(ParamChanges, NextDifferentStateWrapsOrStops)
{
    ParamShellRig rig;
    tl::sCONTROL_PARAM& mode = Add(rig, "Mode");
    mode.SetScaleToggle(4);
    mode.m_dStateStep = 1.0;
    mode.m_dState[0] = 3.0;
    EXPECT_EQ(rig.alg->OffsetToNextDifferentState(0, 1.0), -3.0) << "cyclic: the last state wraps to the first";
    EXPECT_EQ(rig.alg->OffsetToNextDifferentState(0, -1.0), -1.0);
    EXPECT_EQ(rig.alg->OffsetToNextDifferentState(0, 0.0), 0.0);
    // Without wrapping, a step past either end gives offset 0; first the top and then the bottom
    // is tried.
    mode.SetFlags(kNotCyclic);
    EXPECT_EQ(rig.alg->OffsetToNextDifferentState(0, 1.0), 0.0);
    mode.m_dState[0] = 0.0;
    EXPECT_EQ(rig.alg->OffsetToNextDifferentState(0, -1.0), 0.0);

    // Becomes parameter 1. The append may move the records, so the reference to Mode is not used
    // from here on.
    tl::sCONTROL_PARAM& level = AddCustom(rig, &StepScale);
    level.m_dStateStep = 100.0;
    EXPECT_EQ(rig.alg->OffsetToNextDifferentState(1, 1.0), 0.0)
        << "no inverse scale: the state of the next value reads 0";
    level.m_dStateStep = 0.0;
    EXPECT_EQ(rig.alg->OffsetToNextDifferentStateContinuous(1, 1.0), 0.0) << "no step, no walk";
    tl::sCONTROL_PARAM& lin = AddLinear(rig, "Lin", 0, 1000);
    // The walk goes to the next multiple of the step, not by a whole step: from 35 with step 10 it
    // reaches 40 or 30, so the offsets are +5 and -5.
    lin.m_dStateStep = 10.0;
    rig.alg->UpdateParamState(2, 35.0);
    EXPECT_NEAR(rig.alg->OffsetToNextDifferentState(2, 1.0), 5.0, 1e-9);
    EXPECT_NEAR(rig.alg->OffsetToNextDifferentState(2, -1.0), -5.0, 1e-9);
}

TEST(ParamChanges, ControlsFromParamsAreBracketedForTheActiveSetupOnly)
{
    ParamShellRig rig;
    AddLinear(rig, "A", 0, 1);
    AddLinear(rig, "B", 0, 1);
    EXPECT_EQ(rig.alg->UpdateControlsFromParams(tl::eSetupB), 0);
    EXPECT_TRUE(rig.host.Operations().empty()) << "the passive setup sends no bracket";
    EXPECT_EQ(rig.alg->UpdateControlsFromParams(tl::eSetupA), 0);
    // Operation 78 is sent twice, with 1 to open the bracket and with 0 to close it.
    EXPECT_EQ(rig.Details(78), (std::vector<std::string>{"a=1 b=0 out=0", "a=0 b=0 out=0"}));
    rig.host.ClearLog();
    // eCurrentSetup resolves to the active setup A, so the bracket is sent here too.
    rig.alg->UpdateControlsFromParams(tl::eCurrentSetup);
    EXPECT_EQ(rig.host.Operations(), (std::vector<int32_t>{78, 78}));
}

TEST(ParamChanges, RealWorldUpdatesAndResets)
{
    ParamShellRig rig;
    Listening listening(rig);
    tl::sCONTROL_PARAM& p = AddLinear(rig, "Gain", 0, 100);
    rig.alg->UpdateParamRealWorld(0, 25.0);
    // 25 of 0..100 is a quarter of the range, hence state 250.
    EXPECT_NEAR(rig.alg->GetParamState(0), 250.0, 1e-9);
    EXPECT_EQ(listening.listener.presetModified, 1);
    EXPECT_EQ(rig.alg->UpdateParamRealWorld(0, 25.0), nullptr);
    EXPECT_EQ(rig.alg->updateParamCalls, 1) << "the same value again";
    // Unlike a state out of range, which is refused, a real-world value out of range is accepted
    // and its state is limited to the nearest end.
    rig.alg->UpdateParamRealWorld(0, 400.0);
    EXPECT_EQ(rig.alg->GetParamState(0), 1000.0) << "a value past the range keeps the state in 0..1000";
    rig.alg->UpdateParamRealWorld(0, -5.0);
    EXPECT_EQ(rig.alg->GetParamState(0), 0.0);
    rig.alg->UpdateParamRequestRealWorld(0, 400.0);
    EXPECT_NEAR(rig.alg->GetParamRealWorld(0), 100.0, 1e-9) << "limited to the range";
    // A stored reset state past the end is clamped, not refused, and the state actually used is
    // returned through the reference argument.
    p.m_dResetState = 2000.0;
    double state = 0;
    rig.alg->SetParamResetState(0, state);
    EXPECT_EQ(state, 1000.0) << "clamped";
    p.m_dResetState = 100.0;
    rig.alg->SetParamResetState(0, state);
    EXPECT_EQ(rig.alg->GetParamState(0), 100.0);
}

TEST(ParamChanges, AutomationHearsRequestsAndTheBracketWithTouches)
{
    ParamShellRig rig;
    auto gain = tolva_test::MakeAutomationControl(rig.alg.get(), "Band", true, {0});
    gain->SetAutomationRefCons(1, 0);
    // The manager takes ownership, so the pointer is empty afterwards; the reference constants
    // have to be set before this.
    rig.alg->GetAutomationManager().AddControl(std::move(gain));
    rig.alg->FinishCreate();
    // Drops whatever creation has sent, so the log holds just the operations of the next call.
    rig.host.ClearLog();
    tl::ZTBufferChain* chain = rig.alg->UpdateParamRequestState(0, 400.0);
    rig.alg->FreeBuffers(chain);
    EXPECT_EQ(rig.Details(16), std::vector<std::string>{"a=0 value=400"});
    rig.host.ClearLog();
    rig.alg->UpdateParamState(0, 500.0);
    EXPECT_TRUE(rig.Details(16).empty()) << "only the request variants notify automation";

    rig.alg->SetNotifyTouchReleaseOnPresetLoad(true);
    rig.host.ClearLog();
    rig.alg->UpdateControlsFromParams(tl::eSetupA);
    // Operation 36 is filtered out so that the remaining order can be compared exactly.
    std::vector<int32_t> ops;
    for (int32_t op : rig.host.Operations())
        if (op != 36)
            ops.push_back(op);
    // With touch notification on, 17 and 18 enclose the whole bracket, and the value notification
    // 16 falls between the opening and the closing 78.
    EXPECT_EQ(ops, (std::vector<int32_t>{17, 78, 16, 78, 18}));
}

TEST(ParamChanges, MenuItemsGetTheFlagsAddedAndTheStateInRangeOnly)
{
    ParamShellRig rig;
    tl::sCONTROL_PARAM& level = AddLinear(rig, "Level", 0, 1000);
    // The fraction is there to show that the menu item receives the state truncated to 250;
    // rounding would give 251.
    level.SetStateAndUpdate(250.7, tl::eSetupA);
    struct Case {
        uint32_t index;
        uint32_t flagsBefore, flagsAfter;
        bool userData;
    } cases[] = {
        {0, 0x0, 0x18, true},
        {0, tl::PluginViewManager::eMenuItemSeparator | tl::PluginViewManager::eMenuItemDisabled, 0x1D, true},
        {1, tl::PluginViewManager::eMenuItemDisabled, tl::PluginViewManager::eMenuItemDisabled, false},
    };
    // The call adds 0x18 to the flags already set and does not replace them, so a separator that
    // is disabled ends as 0x1D. Index 1 is past the end and leaves the item untouched.
    for (const Case& c : cases) {
        tl::PluginViewManager::ZCMenuItemInfo item;
        item.flags = c.flagsBefore;
        rig.alg->FillMenuItemInfo(c.index, item);
        EXPECT_EQ(item.flags, c.flagsAfter) << c.index << " " << c.flagsBefore;
        EXPECT_EQ(item.IsUserDataSet(), c.userData) << c.index;
        if (c.userData) {
            // The pointer field carries the state number itself and must not be dereferenced.
            EXPECT_EQ(reinterpret_cast<intptr_t>(item.userData), 250);
        }
    }
}

TEST(ParamChanges, ImageIndexesAndGraphDataOfAParameter)
{
    ParamShellRig rig;
    tl::sCONTROL_PARAM& p = AddLinear(rig, "Shape", 0, 1);
    // Preset to a value that is not expected, so the -1 for "no image set" must have been written
    // by the call.
    int32_t first = 5, second = 5;
    rig.alg->GetParamCurrentImageIndex(0, first, second);
    EXPECT_EQ(first, -1);
    EXPECT_EQ(second, -1);
    p.SetCurrentImageIndexes(3, 1);
    rig.alg->GetParamCurrentImageIndex(0, first, second);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(second, 1);
    first = second = 5;
    rig.alg->GetParamCurrentImageIndex(1, first, second);
    EXPECT_EQ(first, -1) << "out of range";
    EXPECT_EQ(second, -1);

    tl::ZTResContainerType* none = nullptr;
    tolva_test::IntGraphData graph(none);
    graph.ResizeGraph(4);
    rig.alg->SetParamGraphData(0, &graph, tl::eCurrentSetup);
    ASSERT_NE(rig.alg->GetParamGraphData(0), nullptr);
    // As a copy is stored, the caller's graph may be destroyed without affecting the parameter.
    EXPECT_NE(rig.alg->GetParamGraphData(0), &graph) << "the parameter keeps a copy";
    EXPECT_EQ(rig.alg->GetParamGraphSize(0), 4u);
    EXPECT_EQ(p.GetGraphDataObject(tl::eSetupB), nullptr) << "only the active setup";
    rig.alg->SetParamGraphData(0, &graph, tl::eSetupB);
    EXPECT_NE(p.GetGraphDataObject(tl::eSetupB), nullptr);
    // A setup other than A or B, and then an index past the end: both calls must be survived
    // without effect.
    rig.alg->SetParamGraphData(0, &graph, static_cast<tl::EPluginSetup>(2));
    rig.alg->SetParamGraphData(7, &graph, tl::eSetupA);
    // A null graph removes the stored copy of that setup.
    rig.alg->SetParamGraphData(0, nullptr, tl::eSetupA);
    EXPECT_EQ(rig.alg->GetParamGraphData(0), nullptr);
}

TEST(ParamChanges, LinkGroupPassThroughsWithoutLinkGroups)
{
    ParamShellRig rig;
    AddLinear(rig, "Gain", 0, 1);
    // No link groups object has been created here, so each call below has to cope with a null
    // pointer.
    ASSERT_EQ(rig.alg->GetLinkGroups(), nullptr);
    rig.alg->LinkParams(0, true);
    rig.alg->EqualizeAllAbsoluteControls(0);
    rig.alg->UpdateLinkGroupsLastValues(0, tl::eCurrentSetup);
    rig.alg->AdjustLinkGroupsToCurrentGuiControls();
    EXPECT_FALSE(rig.alg->IsLinkGroupEnabled(0, 1));
    EXPECT_TRUE(rig.alg->GetParamLinkGroups(0).empty());
    // Starts as true to prove that the call writes false when there are no groups.
    bool linked = true;
    EXPECT_TRUE(rig.alg->GetParamLinkGroups(0, linked).empty());
    EXPECT_FALSE(linked);
    // The calls above must have changed no state and run no hook.
    EXPECT_EQ(rig.alg->GetParamState(0), 0.0);
    EXPECT_EQ(rig.alg->updateParamCalls, 0);
}
