#include "foundation/ZCTimer.h"
#include "foundation/ZTErrName.h"
#include "platform/PlatformWindowClasses.h"
#include "platform/PlatformWindows.h"

#include <gtest/gtest.h>

#include <thread>

using namespace TOLVA_NAMESPACE;

namespace {

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override { Platform::UseManualClock(1000); }
};

void Count(intptr_t user)
{
    ++*reinterpret_cast<int*>(user);
}

class CountingTimer : public Utils::ZCTimer {
public:
    using ZCTimer::ZCTimer;
    void YourCallbackFunc() override { ++ticks; }
    int ticks = 0;
};

} // namespace

TEST_F(TimerTest, FiresOnlyWhenItsThreadPumps)
{
    int ticks = 0;
    Utils::ZTTimerRef timer = 0;
    ASSERT_EQ(Utils::StartTimer(0.05, Count, reinterpret_cast<intptr_t>(&ticks), timer), eNoErr);
    ASSERT_NE(timer, 0);
    Platform::PumpWindowMessages();
    EXPECT_EQ(ticks, 0);
    Platform::AdvanceManualClock(49);
    Platform::PumpWindowMessages();
    EXPECT_EQ(ticks, 0);
    Platform::AdvanceManualClock(1);
    // Another thread's pump does not run this thread's timer.
    std::thread([] { Platform::PumpWindowMessages(); }).join();
    EXPECT_EQ(ticks, 0);
    Platform::PumpWindowMessages();
    EXPECT_EQ(ticks, 1);
    // A late pump fires once, not once per missed interval.
    Platform::AdvanceManualClock(500);
    Platform::PumpWindowMessages();
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(Utils::StopTimer(timer), eNoErr);
    EXPECT_EQ(timer, 0);
    Platform::AdvanceManualClock(500);
    Platform::PumpWindowMessages();
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(Utils::StopTimer(timer), eNoErr); // a cleared reference does nothing
}

TEST_F(TimerTest, TimersShareOneClassAndStopIndependently)
{
    const std::string name = std::string(Utils::kTimerWindowClassPrefix) + "0";
    int first = 0, second = 0;
    Utils::ZTTimerRef a = 0, b = 0;
    const std::size_t before = Platform::TopLevelWindows().size();
    ASSERT_EQ(Utils::StartTimer(0.1, Count, reinterpret_cast<intptr_t>(&first), a), eNoErr);
    ASSERT_EQ(Utils::StartTimer(0.1, Count, reinterpret_cast<intptr_t>(&second), b), eNoErr);
    const std::vector<Platform::WindowHandle> windows = Platform::TopLevelWindows();
    ASSERT_EQ(windows.size(), before + 2);
    for (std::size_t i = before; i < windows.size(); ++i) {
        EXPECT_EQ(Platform::GetWindowClassName(windows[i]), name);
        EXPECT_EQ(Platform::GetWindowTitle(windows[i]), "TolvaSetTimerWindow");
        EXPECT_FALSE(Platform::IsWindowVisible(windows[i]));
        EXPECT_NE(Platform::GetWindowWord(windows[i], 0), 0);
    }

    Utils::StopTimer(a);
    EXPECT_TRUE(Platform::IsWindowClassRegistered(name));
    Platform::AdvanceManualClock(100);
    Platform::PumpWindowMessages();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    Utils::StopTimer(b);
    EXPECT_FALSE(Platform::IsWindowClassRegistered(name));
}

TEST_F(TimerTest, ZeroAndNegativeIntervalsAreClamped)
{
    int ticks = 0;
    Utils::ZTTimerRef timer = 0;
    ASSERT_EQ(Utils::StartTimer(0.0, Count, reinterpret_cast<intptr_t>(&ticks), timer), eNoErr);
    Platform::PumpWindowMessages();
    EXPECT_EQ(ticks, 0);
    Platform::AdvanceManualClock(Platform::kMinimumTimerMilliseconds);
    EXPECT_EQ(Platform::PumpWindowMessages(), 1u);
    EXPECT_EQ(ticks, 1);
    Utils::StopTimer(timer);
    ASSERT_EQ(Utils::StartTimer(-3.0, Count, reinterpret_cast<intptr_t>(&ticks), timer), eNoErr);
    Platform::AdvanceManualClock(Platform::kMinimumTimerMilliseconds);
    Platform::PumpWindowMessages();
    EXPECT_EQ(ticks, 2);
    Utils::StopTimer(timer);
}

TEST_F(TimerTest, TimerObjectStartsOnceAndStopsWhenDestroyed)
{
    const int windows = Platform::LiveWindowCount();
    {
        CountingTimer timer(0.02);
        EXPECT_FALSE(timer.IsRunning());
        ASSERT_EQ(timer.Start(), eNoErr);
        ASSERT_EQ(timer.Start(), eNoErr);
        EXPECT_EQ(Platform::LiveWindowCount(), windows + 1);
        Platform::AdvanceManualClock(20);
        Platform::PumpWindowMessages();
        EXPECT_EQ(timer.ticks, 1);
        timer.Stop();
        EXPECT_FALSE(timer.IsRunning());
        ASSERT_EQ(timer.Start(), eNoErr);
    }
    EXPECT_EQ(Platform::LiveWindowCount(), windows);
    EXPECT_EQ(Platform::LiveTimerCount(), 0);
}

TEST(TimerDeathTest, NoWindowAfterAHundredClasses)
{
    // Runs in a child process: it uses up the process-wide class counter.
    EXPECT_EXIT(
        {
            Utils::ZTTimerRef timer = 0;
            int result = Utils::StartTimer(1.0, Count, 0, timer);
            for (int attempt = 0; attempt < 200 && result == 0; ++attempt) {
                // The class of the running timer refuses its next registration.
                const std::string name = Platform::GetWindowClassName(Platform::TopLevelWindows().back());
                Utils::StopTimer(timer);
                Platform::FailNextWindowClassRegistration(name);
                result = Utils::StartTimer(1.0, Count, 0, timer);
            }
            std::exit(result == eSomeThingNotInitailzed && timer == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
