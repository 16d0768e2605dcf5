// The meter registry: read order, runs and run flags (against a python
// grouping of random offsets), clips, peaks and the automatic trim.
#include "algorithm/ZCMeterManager.h"
#include "params/ZCParamExtensionMeter.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;

namespace {

// Drives a ZCMeterManager with hand-made meters and compares what reaches its listener with
// literal tables or with a second grouping written in Python. Registry ties the manager, its
// meters and a recording Runs listener together; a meter's ID is its position in the order of
// adding. OptimizeMeterOrder sorts by offset, ReadFromDSP hands out the runs, UpdateDisplay works
// out the trim amount from the peaks, and AutoTrimExecute passes that amount on.
tl::ZTResContainerType* g_noContainer = nullptr;

// The using lines make these members public here, so a test can plant a peak or clip state and
// read it back.
struct Meter : tl::ZCParamExtensionMeterWithClip {
    Meter(int offset, bool resets, bool clip = false) : ZCParamExtensionMeterWithClip(g_noContainer)
    {
        SetStatesReadOffset(offset);
        m_ReadWithReset = resets;
        m_HasClip = clip;
    }
    using ZCParamExtensionMeter::m_NeedsUpdate;
    using ZCParamExtensionMeter::m_Peak;
    using ZCParamExtensionMeterWithClip::m_ClipState;
};

struct PlainMeter : tl::ZCParamExtensionMeter {
    PlainMeter() : ZCParamExtensionMeter(g_noContainer) {}
    using ZCParamExtensionMeter::m_Peak;
};

// Each ReadMeters call adds one entry to runs and one to flags, so the two stay parallel: runs[i]
// was read with flags[i].
struct Runs : tl::ZCMeterManager::Listener {
    std::vector<std::vector<uint32_t>> runs;
    std::vector<bool> flags;
    std::vector<uint32_t> shown;
    std::vector<double> trims;
    void ReadMeters(tl::ZCMeterManager::sMeter* m, uint32_t n, bool reset) override
    {
        std::vector<uint32_t> ids;
        for (uint32_t i = 0; i < n; ++i)
            ids.push_back(m[i].m_ParamID);
        runs.push_back(ids);
        flags.push_back(reset);
    }
    void UpdateMeterDisplay(uint32_t id, tl::ZCParamExtensionMeter*) override { shown.push_back(id); }
    void Meters_ExecuteTrim(double amount) override { trims.push_back(amount); }
};

// The manager gets raw pointers; unique_ptr keeps each meter's address fixed while the vector
// grows. Members are destroyed in reverse order, so the meters outlive the manager.
struct Registry {
    std::vector<std::unique_ptr<Meter>> meters;
    tl::ZCMeterManager manager;
    Runs listener;
    Registry() { manager.FinishCreate(&listener); }
    Meter& Add(int offset, bool resets = true, bool clip = false)
    {
        meters.push_back(std::make_unique<Meter>(offset, resets, clip));
        manager.AddMeter(meters.back().get(), uint32_t(meters.size() - 1));
        return *meters.back();
    }
};

} // namespace

TEST(MeterManager, RunsOfNeighbouringOffsets)
{
    // A run goes on while the next offset is exactly one higher. In 5, 5, 6 the first 5 is
    // followed by another 5 and stands alone, while the second joins 6. In 12, 10, 11 the sorted
    // IDs are 1, 2, 0, and meter 1 alone turns the flag of the whole run to false.
    struct Case {
        std::vector<int> offsets;
        std::vector<bool> resets;
        std::vector<std::vector<uint32_t>> runs;
        std::vector<bool> flags;
    } cases[] = {
        {{10, 11, 12, 20}, {true, true, true, true}, {{0, 1, 2}, {3}}, {true, true}},
        {{5, 5, 6}, {true, true, true}, {{0}, {1, 2}}, {true, true}}, // equal offsets split
        {{12, 10, 11}, {true, false, true}, {{1, 2, 0}}, {false}},    // sorted; one keeps its state
        {{-1, 3}, {true, true}, {{1}, {0}}, {true, true}},            // unsigned order: -1 last
    };
    for (const Case& c : cases) {
        Registry r;
        for (size_t i = 0; i < c.offsets.size(); ++i)
            r.Add(c.offsets[i], c.resets[i]);
        r.manager.OptimizeMeterOrder();
        r.manager.ReadFromDSP();
        EXPECT_EQ(r.listener.runs, c.runs);
        EXPECT_EQ(r.listener.flags, c.flags);
    }
    // Even unbroken offsets are cut at 50 meters: 120 give 50, 50 and 20. They are added in
    // ascending order, so no sort is needed first.
    Registry r;
    for (int i = 0; i < 120; ++i)
        r.Add(i);
    r.manager.ReadFromDSP();
    ASSERT_EQ(r.listener.runs.size(), 3u);
    EXPECT_EQ(r.listener.runs[0].size(), 50u);
    EXPECT_EQ(r.listener.runs[2].size(), 20u);
}

TEST(MeterManager, RunsAgreeWithPythonOnRandomOffsets)
{
    std::mt19937 rnd(7);
    nlohmann::json cases = nlohmann::json::array();
    std::vector<nlohmann::json> ours;
    for (int k = 0; k < 30; ++k) {
        Registry r;
        std::vector<int> offsets;
        std::vector<bool> resets;
        const int n = 1 + rnd() % 80;
        for (int i = 0; i < n; ++i) {
            // The cast to int comes before the subtraction, so offsets run from -2 to 37. Up to 80
            // meters share these 40 values, which brings in duplicates.
            offsets.push_back(int(rnd() % 40) - 2);
            resets.push_back(rnd() % 5 != 0);
            r.Add(offsets.back(), resets.back());
        }
        r.manager.OptimizeMeterOrder();
        r.manager.ReadFromDSP();
        cases.push_back({{"offsets", offsets}, {"resets", resets}});
        ours.push_back({{"runs", r.listener.runs}, {"flags", r.listener.flags}});
    }
    // The mask turns -2 and -1 into 0xFFFFFFFE and 0xFFFFFFFF, matching the manager's unsigned
    // order: they sort last and still count as neighbours.
    const char* script = R"(
import json, sys
out = []
for case in json.loads(sys.stdin.read()):
    off = [o & 0xFFFFFFFF for o in case["offsets"]]
    order = sorted(range(len(off)), key=lambda i: off[i])  # sorted() is stable
    runs, flags, run, flag = [], [], [], True
    for k, i in enumerate(order):
        run.append(i)
        flag = flag and case["resets"][i]
        last = k + 1 == len(order)
        if last or len(run) == 50 or off[order[k + 1]] != off[i] + 1:
            runs.append(run); flags.append(flag); run, flag = [], True
    out.append({"runs": runs, "flags": flags})
print(json.dumps(out))
)";
    const auto res = tolva_test::RunPython(script, {}, cases.dump());
    ASSERT_EQ(res.status, 0) << res.out;
    const auto model = nlohmann::json::parse(res.out);
    ASSERT_EQ(model.size(), ours.size());
    for (size_t k = 0; k < ours.size(); ++k)
        EXPECT_EQ(ours[k], model[k]) << cases[k].dump();
}

TEST(MeterManager, IndexOperationsClipsAndPeaks)
{
    Registry r;
    PlainMeter plain;
    // The plain meter gets position 0 with ID 100, the clip meter position 1 with ID 0.
    // GetMeterIndex and DeleteMeter take an ID and return a position; the value, reset, offset,
    // multiplier and trim calls take a position.
    r.manager.AddMeter(&plain, 100);
    Meter& clip = r.Add(1, true, true);
    double v = -5;
    int c = 9;
    // Position 2 is past the end: the call fails, zeroes the clip output and leaves the value
    // output alone.
    EXPECT_EQ(r.manager.GetMeterValue(2, &v, &c), -1);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(v, -5);
    EXPECT_EQ(r.manager.ResetClip(0), -1); // a plain meter
    EXPECT_EQ(r.manager.ResetClip(1), 0);
    EXPECT_EQ(r.manager.ResetPeak(7), -1);
    EXPECT_EQ(r.manager.SetMeterReadOffset(5, 3), -1);
    EXPECT_EQ(r.manager.SetMeterReadMultiplier(1, 2.5), 0);
    EXPECT_EQ(clip.GetMultiplier(), 2.5);
    EXPECT_EQ(r.manager.AutoTrimRegister(2, 6), -1);
    EXPECT_EQ(r.manager.GetMeterIndex(0), 1u);
    EXPECT_EQ(r.manager.GetMeterIndex(9), uint32_t(-1));
    clip.m_ClipState = 1;
    plain.m_Peak = 0.7;
    r.manager.ResetAllClip();
    EXPECT_FALSE(clip.GetClip());
    r.manager.ResetAllPeak();
    EXPECT_EQ(plain.m_Peak, 0);
    EXPECT_EQ(r.manager.DeleteMeter(100), 0u);
    EXPECT_EQ(r.manager.DeleteMeter(100), uint32_t(-1));
    EXPECT_EQ(r.manager.GetNumMeters(), 1u);
}

TEST(MeterManager, AutomaticTrim)
{
    {
        Registry r;
        Meter& m = r.Add(0);
        r.manager.UpdateDisplay();
        EXPECT_EQ(r.manager.AutoTrimGet(), 0); // no trim meter
        EXPECT_EQ(r.manager.AutoTrimExecute(), 0);
        EXPECT_TRUE(r.listener.trims.empty());
        EXPECT_EQ(r.manager.AutoTrimRegister(0, -6), 0);
        m.m_Peak = 0.25; // below the window: the low gain
        r.manager.UpdateDisplay();
        // A peak of 0.25 lies about 12 dB under full scale, more than the registered 6, so the
        // amount stops at 6.
        EXPECT_NEAR(r.manager.AutoTrimGet(), 6.0, 1e-12);
        EXPECT_EQ(r.listener.shown, (std::vector<uint32_t>{0, 0}));
        r.manager.AutoTrimExecute();
        ASSERT_EQ(r.listener.trims.size(), 1u);
        // The listener gets 0.1 less than the amount.
        EXPECT_NEAR(r.listener.trims[0], 5.9, 1e-12);
        // The next read resets peaks and the amount.
        r.manager.ReadFromDSP();
        EXPECT_EQ(m.m_Peak, 0);
        EXPECT_EQ(r.manager.AutoTrimGet(), 0);
    }
    {
        Registry r;
        Meter& a = r.Add(0);
        Meter& b = r.Add(1);
        r.manager.AutoTrimRegister(0, 12);
        r.manager.AutoTrimRegister(1, 12);
        a.m_Peak = 0.5;
        b.m_Peak = 0.8; // the larger peak inside the window
        r.manager.UpdateDisplay();
        // Peak 0.8 leaves room for about 1.94 dB, peak 0.5 for about 6.02; the louder meter
        // decides, so the trim does not push it past full scale.
        EXPECT_NEAR(r.manager.AutoTrimGet(), -20 * std::log10(0.8), 1e-12);
        b.m_NeedsUpdate = false;
        a.m_Peak = 10; // above the window: the high gain
        r.manager.UpdateDisplay();
        // Peak 10 is 20 dB over full scale, but the registered 12 limits the cut to -12.
        EXPECT_NEAR(r.manager.AutoTrimGet(), -12, 1e-9);
    }
}
