// The shell's side of the meters on the host stand-in, the idle display pass
// and the release smoothing.
#include "algorithm/cALGORITHM.h"
#include "foundation/UMicroseconds.h"
#include "foundation/ZTErrName.h"
#include "params/ZCParamExtensionMeter.h"
#include "platform/PlatformClock.h"
#include "platform/PlatformHostShell.h"
#include "support/TestAlgorithm.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace tl = TOLVA_NAMESPACE;

namespace {

// Both helper classes pass this one null pointer as their resource container, so the meter tests
// run without a bundle on disk.
tl::ZTResContainerType* g_noContainer = nullptr;

// A meter whose place and read mode are fixed at construction. Those two values decide which run,
// and so which buffer, it is read through; an offset of -1 keeps it out of the runs.
struct Meter : tl::ZCParamExtensionMeter {
    Meter(int offset, bool readWrite) : ZCParamExtensionMeter(g_noContainer)
    {
        SetStatesReadOffset(offset);
        m_ReadWithReset = readWrite;
    }
    using ZCParamExtensionMeter::m_Peak;
};

class MeterAlgorithm : public tolva_test::TestAlgorithm {
public:
    MeterAlgorithm() : TestAlgorithm(tl::TolvaComponentInfo(), g_noContainer) {}
    std::vector<uint32_t> displayed;
    // Records the index and returns 0 through the comma operator. It leaves m_ToUpdate alone, so
    // the idle test can tell who is responsible for clearing the mark.
    int32_t UpdateDisplaySelf(uint32_t index) override { return displayed.push_back(index), 0; }
    using cALGORITHM::m_ActiveSetup;
};

// Ties an algorithm to a host instance. The host is declared first so that it is destroyed last,
// after the algorithm that was given its callback and ref.
struct MeterRig {
    tl::Platform::ZCHostStandIn host;
    intptr_t ref = 0;
    MeterAlgorithm alg;
    std::vector<std::unique_ptr<Meter>> meters;

    MeterRig()
    {
        ref = host.NewInstance();
        host.SetMemoryWords(ref, 0, 64);
        alg.SetExecCallBack(&tl::Platform::ZCHostStandIn::ExecCallBack, ref);
        alg.SetStatesOfs(4);
        alg.m_ProcessActive = true;
    }
    ~MeterRig()
    {
        // The refresh gives back buffers only after it has been requested, so both calls are
        // needed, in this order. The problem check comes last, to cover that release too.
        alg.RequestRefreshMetersBuffers();
        alg.RefreshMetersBuffers();
        EXPECT_TRUE(host.Problems().empty());
    }
    Meter& Add(int offset, bool readWrite = false)
    {
        // The unique_ptr keeps the returned reference good when a later Add makes the vector grow.
        // One parameter is appended per meter, so the third Add binds its meter to parameter 2.
        meters.push_back(std::make_unique<Meter>(offset, readWrite));
        alg.m_Params.emplace_back();
        alg.m_Params.back().SetScaleLin(-144, 0, 0.1);
        alg.GetMeterManager().AddMeter(meters.back().get(), uint32_t(alg.m_Params.size() - 1));
        return *meters.back();
    }
    // The state is stored as a float. The tests use values such as 0.625 that a float holds
    // exactly, so they can be compared as doubles afterwards.
    void Store(int offset, double value) { alg.InitOneState(offset, float(value)); }
    std::vector<int> BufferWords()
    {
        std::vector<int> out;
        // Gives one word count per buffer in chain order, so the result shows how the meters were
        // grouped. The cast is there because GetMeters() hands out a const list.
        for (auto* b = alg.ReadMetersSend(
                 const_cast<std::vector<tl::ZCMeterManager::sMeter>&>(alg.GetMeterManager().GetMeters()));
             b != nullptr; b = b->next)
            out.push_back(b->wordCount);
        return out;
    }
};

} // namespace

TEST(ShellMeters, RunsShareOneBufferPerNeighbourhood)
{
    MeterRig rig;
    rig.Add(10);
    rig.Add(11);
    rig.Add(12, true); // another read-write flag: a new run
    rig.Add(20);
    rig.Add(-1); // not read from the process code
    // Offsets 10 and 11 are adjacent with equal flags and share a buffer of 2 words. 12 is
    // adjacent but flagged differently, 20 stands apart, and -1 adds no buffer.
    EXPECT_EQ(rig.BufferWords(), (std::vector<int>{2, 1, 1}));
    // The chain stays until a refresh is asked for.
    auto* again = rig.alg.ReadMetersSend(
        const_cast<std::vector<tl::ZCMeterManager::sMeter>&>(rig.alg.GetMeterManager().GetMeters()));
    EXPECT_NE(again, nullptr);
    rig.alg.RequestRefreshMetersBuffers();
    rig.alg.RefreshMetersBuffers();
    EXPECT_EQ(rig.host.LiveBuffers(), 0u);
}

TEST(ShellMeters, AFailedBufferShiftsNoOtherMeter)
{
    MeterRig rig;
    // With equal flags these offsets form three runs: 0 and 1, 5 alone, 8 and 9. Failing the
    // middle one leaves a good run on either side of the gap.
    const int offsets[] = {0, 1, 5, 8, 9};
    const double values[] = {0.125, 0.25, 0.5, 0.625, 0.75};
    for (int i = 0; i < 5; ++i) {
        rig.Add(offsets[i]);
        rig.Store(offsets[i], values[i]);
    }
    auto& meters = const_cast<std::vector<tl::ZCMeterManager::sMeter>&>(rig.alg.GetMeterManager().GetMeters());
    rig.host.FailNthNewBuffer(2); // the run of the meter at 5
    auto* chain = rig.alg.ReadMetersSend(meters);
    ASSERT_NE(chain, nullptr);
    ASSERT_EQ(rig.alg.SendBuffers(chain, 1), 0);
    rig.alg.ReadMetersReceive(meters);
    // Only the meter at 5 loses its value and reads 0 instead of 0.5. The meters at 8 and 9 must
    // still get their own words, although their buffer is now second in the chain.
    const double want[] = {0.125, 0.25, 0.0, 0.625, 0.75};
    for (int i = 0; i < 5; ++i)
        EXPECT_DOUBLE_EQ(rig.meters[i]->GetStateValue(), want[i]) << "meter " << i;
}

TEST(ShellMeters, MeterDisplayShowsDecibelsWithAFloor)
{
    MeterRig rig;
    Meter& m = rig.Add(0);
    // This is about 6.3e-8, the linear level of -144 dB. It stands in for a value of 0, whose
    // logarithm would be minus infinity.
    const double floor = std::pow(10.0, -144.0 / 20.0);
    rig.alg.GetMeterManager().SetFloor(floor);
    for (double v : {0.0, 0.5, 1.0}) {
        m.SetValue(v);
        // Value and peak are set alike, so the expected decibels hold whichever of the two is
        // displayed.
        m.m_Peak = v;
        rig.alg.UpdateMeterDisplay(0, &m);
        const double db = 20 * std::log10(std::max(v, floor));
        EXPECT_NEAR(rig.alg.m_Params[0].m_dRealWorld[0], db, 1e-9) << v;
        // The pending update moves from the meter to its parameter: the parameter is marked 3 and
        // the meter's own flag is cleared.
        EXPECT_EQ(rig.alg.m_Params[0].m_ToUpdate, 3);
        EXPECT_FALSE(m.GetNeedsUpdate());
    }
    EXPECT_NEAR(20 * std::log10(floor), -144, 1e-12);
}

TEST(ShellMeters, IdleRefreshesMarkedParametersWithoutWaitingForTheLock)
{
    MeterRig rig;
    for (int i = 0; i < 4; ++i) {
        rig.alg.m_Params.emplace_back();
        rig.alg.m_Params.back().SetScaleLin(0, 10, 1);
    }
    rig.alg.m_Params[1].m_ToUpdate = 3;
    rig.alg.m_Params[3].m_ToUpdate = 3;
    rig.alg.m_Params[3].m_dRealWorld[0] = 7;
    EXPECT_EQ(rig.alg.DoIdle(3), 0);
    // Parameters 0 and 2 carry no mark of 3 and are passed over; the other two come in index
    // order.
    EXPECT_EQ(rig.alg.displayed, (std::vector<uint32_t>{1, 3}));
    EXPECT_EQ(rig.alg.m_Params[3].m_ToUpdate, 3); // the plug-in clears it
    rig.alg.displayed.clear();
    EXPECT_EQ(rig.alg.DoIdle(-5), 0); // signed: every parameter
    EXPECT_EQ(rig.alg.displayed.size(), 4u);
    EXPECT_EQ(rig.alg.UpdateDisplay(4), tl::eIndexOutOfRange);

    rig.alg.displayed.clear();
    rig.alg.m_Params[2].SetValueString("kept");
    // A second thread holds the lock during the checks. It sets locked only after LockAlg returns,
    // and waiting for that keeps the calls below from getting in first.
    std::atomic<bool> locked{false}, done{false};
    std::thread other([&] {
        rig.alg.LockAlg();
        locked = true;
        while (!done)
            std::this_thread::yield();
        rig.alg.UnLockAlg();
    });
    while (!locked)
        std::this_thread::yield();
    // A call that waited for the lock would hang here, because done is set only after these
    // checks.
    EXPECT_EQ(rig.alg.UpdateDisplay(2), tl::eFailedToLockAlg);
    EXPECT_EQ(rig.alg.DoIdle(0), tl::eFailedToLockAlg);
    EXPECT_TRUE(rig.alg.displayed.empty());
    EXPECT_STREQ(rig.alg.m_Params[2].GetStringValue().c_str(), "kept");
    // Must come before the join, since the other thread spins until it sees this flag.
    done = true;
    other.join();
}

TEST(ShellMeters, ReleaseSmoothing)
{
    tl::Platform::UseManualMicrosecondClock(5000000000ull);
    // A last time one tick back makes the elapsed time known, so the result does not depend on how
    // fast the test runs.
    double last = tl::Utils::GetTickCount() - 1; // one tick ago
    EXPECT_NEAR(tl::cALGORITHM::ReleaseVU(0, 1, last, 0.5, 0.9), 0.5, 1e-3);
    double same = 0;
    // A change of only 0.00005 returns the current value exactly and leaves the stored time
    // untouched, as the next check shows.
    EXPECT_EQ(tl::cALGORITHM::ReleaseVU(0.3, 0.30005, same, 0.5, 0.5), 0.3);
    EXPECT_EQ(same, 0);
    double t = tl::Utils::GetTickCount();
    // Moves the clock on by 0.1 s after t was taken, so this call sees real elapsed time.
    tl::Platform::AdvanceManualMicrosecondClock(100000);
    // No base: d = 0, floored, the current value stays (almost).
    EXPECT_NEAR(tl::cALGORITHM::ReleaseVU(1, 0, t, 0.5, 0), 1, 1e-12);
    // The clock is switched through free functions, not an object of this test, so it has to be
    // put back for whatever runs next.
    tl::Platform::UseSystemMicrosecondClock();
}

TEST(ShellMeters, ClipResetTellsTheHost)
{
    MeterRig rig;
    // Empties the log of the rig's own setup calls, so the single operation counted below comes
    // from ResetAllClip.
    rig.host.ClearLog();
    rig.alg.ResetAllClip();
    const auto ops = rig.host.Operations();
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0], 30);
}
