/*
 * Checks how messages reach a window: posted ones wait until the owning thread pumps, while a send
 * returns only after the procedure has run, even when it comes from another thread. The fixture's
 * procedure appends to a global list, from which the tests read what arrived, in which order and
 * on which thread. Tear-down destroys the window before it unregisters the class, since a class in
 * use is kept.
 */
#include "platform/PlatformWindowClasses.h"
#include "platform/PlatformWindows.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace TOLVA_NAMESPACE;

namespace {

struct Seen {
    uint32_t message;
    uintptr_t wParam;
    std::thread::id thread;
};
// Needs no lock: the procedure runs on the thread that owns the window, which here is the test's
// own thread, even for a send from elsewhere.
std::vector<Seen> g_seen;

intptr_t Recorder(Platform::WindowHandle, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    g_seen.push_back({message, wParam, std::this_thread::get_id()});
    // The result depends on the input, so a sender can tell that its own answer came back: 41
    // gives 42 and 9 gives 10.
    return lParam + 1;
}

class WindowLayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_seen.clear();
        ASSERT_TRUE(Platform::RegisterWindowClassEx(kClass, Platform::ExecutableModule(), Recorder, 2));
        Platform::WindowCreateParams params;
        params.className = kClass;
        params.module = Platform::ExecutableModule();
        window = Platform::CreateWindowOfClass(params);
        ASSERT_NE(window, nullptr);
        // Creation is announced to the procedure before anything else.
        ASSERT_EQ(g_seen.size(), 1u);
        EXPECT_EQ(g_seen[0].message, Platform::kMsgCreate);
        g_seen.clear();
    }
    void TearDown() override
    {
        Platform::DestroyWindow(window);
        EXPECT_TRUE(Platform::UnregisterWindowClassIfUnused(kClass, Platform::ExecutableModule()));
    }
    static constexpr const char* kClass = "WindowLayerTestClass";
    Platform::WindowHandle window = nullptr;
};

} // namespace

TEST_F(WindowLayerTest, PostedMessagesWaitForThePump)
{
    EXPECT_TRUE(Platform::PostWindowMessage(window, Platform::kMsgUser, 1, 0));
    EXPECT_TRUE(Platform::PostWindowMessage(window, Platform::kMsgUser + 1, 2, 0));
    EXPECT_TRUE(g_seen.empty());
    // Another thread's pump leaves this thread's queue alone.
    std::thread([] { EXPECT_EQ(Platform::PumpWindowMessages(), 0u); }).join();
    EXPECT_EQ(Platform::PumpWindowMessages(), 2u);
    ASSERT_EQ(g_seen.size(), 2u);
    EXPECT_EQ(g_seen[0].wParam, 1u);
    EXPECT_EQ(g_seen[1].message, Platform::kMsgUser + 1);
    EXPECT_EQ(Platform::SendWindowMessage(window, Platform::kMsgUser, 3, 41), 42);
    EXPECT_EQ(g_seen.size(), 3u);
    // Extra words are the class's; outside them nothing is stored.
    EXPECT_TRUE(Platform::SetWindowWord(window, 1, 7));
    EXPECT_EQ(Platform::GetWindowWord(window, 1), 7);
    // The class was registered with two extra words, so 0 and 1 are the valid indices.
    EXPECT_FALSE(Platform::SetWindowWord(window, 2, 7));
    // Fails because the fixture's window still uses the class.
    EXPECT_FALSE(Platform::UnregisterWindowClassIfUnused(kClass, Platform::ExecutableModule()));
}

TEST_F(WindowLayerTest, SendFromAnotherThreadRunsOnTheOwner)
{
    std::atomic<bool> done{false};
    intptr_t result = 0;
    std::thread sender([&] {
        result = Platform::SendWindowMessage(window, Platform::kMsgUser, 5, 9);
        done = true;
    });
    // The sender is blocked until this thread pumps. Joining before the loop would leave both
    // threads waiting for each other.
    while (!done)
        Platform::PumpWindowMessages();
    sender.join();
    EXPECT_EQ(result, 10);
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].thread, std::this_thread::get_id());
}

TEST_F(WindowLayerTest, DestroyDropsQueuedMessagesAndTimers)
{
    Platform::UseManualClock(0);
    Platform::PostWindowMessage(window, Platform::kMsgUser, 1, 0);
    EXPECT_TRUE(Platform::SetWindowTimer(window, 1, 5, nullptr));
    // Moves by the minimum period and not by the requested 5, so the timer is due even if short
    // periods are raised to that minimum.
    Platform::AdvanceManualClock(Platform::kMinimumTimerMilliseconds);
    EXPECT_EQ(Platform::PumpWindowMessages(), 2u);
    EXPECT_EQ(g_seen.back().message, Platform::kMsgTimer);
    Platform::PostWindowMessage(window, Platform::kMsgUser, 2, 0);
    // Keeps the dead handle for the checks below, as window is given a new one at the end.
    Platform::WindowHandle dead = window;
    ASSERT_TRUE(Platform::DestroyWindow(window));
    EXPECT_EQ(g_seen.back().message, Platform::kMsgDestroy);
    // Counted after the destroy message, so any late delivery of the queued message or the timer
    // would raise it.
    const std::size_t seen = g_seen.size();
    Platform::AdvanceManualClock(100);
    EXPECT_EQ(Platform::PumpWindowMessages(), 0u);
    EXPECT_EQ(g_seen.size(), seen);
    EXPECT_FALSE(Platform::IsWindow(dead));
    EXPECT_FALSE(Platform::PostWindowMessage(dead, Platform::kMsgUser, 0, 0));
    // The recorder would have answered 0 + 1 = 1, so the 0 shows that no procedure ran.
    EXPECT_EQ(Platform::SendWindowMessage(dead, Platform::kMsgUser, 0, 0), 0);
    EXPECT_EQ(Platform::LiveTimerCount(), 0);
    // Recreated for the tear-down.
    Platform::WindowCreateParams params;
    params.className = kClass;
    params.module = Platform::ExecutableModule();
    window = Platform::CreateWindowOfClass(params);
    Platform::WindowCreateParams unknown;
    unknown.className = "NoSuchClass";
    EXPECT_EQ(Platform::CreateWindowOfClass(unknown), nullptr);
}
