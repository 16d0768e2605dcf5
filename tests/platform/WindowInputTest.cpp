// Touch handles, keyboard hooks, synthesised keys and input settings of the
// headless window system.
#include "platform/PlatformGDI.h"
#include "platform/PlatformWindows.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace TOLVA_NAMESPACE;
using Platform::WindowHandle;

namespace {

// One list per thread, filled by Keep on the thread that runs the procedure, so it needs no lock.
thread_local std::vector<Platform::WindowMessage> t_delivered;

intptr_t Keep(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    Platform::WindowMessage m;
    m.window = window;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    t_delivered.push_back(m);
    return 0;
}

class WindowInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        t_delivered.clear();
        // The class is registered once and no tear-down removes it; the static keeps the result,
        // so later tests do not register it again.
        static bool registered =
            Platform::RegisterWindowClassEx("WindowInputTest", Platform::ExecutableModule(), Keep, 0);
        ASSERT_TRUE(registered);
        Platform::WindowCreateParams p;
        p.className = "WindowInputTest";
        p.module = Platform::ExecutableModule();
        window = Platform::CreateWindowOfClass(p);
        ASSERT_NE(nullptr, window);
        // Creating the window already delivers messages to Keep. Clearing again lets each test
        // count from zero.
        t_delivered.clear();
    }
    void TearDown() override { Platform::DestroyWindow(window); }
    std::vector<uint32_t> Delivered() const
    {
        std::vector<uint32_t> numbers;
        for (const auto& m : t_delivered)
            numbers.push_back(m.message);
        return numbers;
    }
    WindowHandle window = nullptr;
};

TEST_F(WindowInput, TouchHandlesHoldTheirInputsUntilClosed)
{
    // The functions come as a table of pointers that can be null, so the table is checked before
    // use.
    const Platform::TouchFunctions touch = Platform::GetTouchFunctions();
    ASSERT_NE(nullptr, touch.getTouchInputInfo);
    EXPECT_FALSE(Platform::InjectTouch(window, {Platform::TouchInput{}})); // not registered
    ASSERT_TRUE(touch.registerTouchWindow(window, 2));
    Platform::TouchInput a;
    a.x = 1234;
    a.id = 5;
    a.flags = Platform::kTouchInputDown;
    // Two inputs in one injection make a single message, with the count in wParam and the handle
    // in lParam.
    ASSERT_TRUE(Platform::InjectTouch(window, {a, a}));
    Platform::PumpWindowMessages();
    ASSERT_EQ(1u, t_delivered.size());
    EXPECT_EQ(Platform::kMsgTouch, t_delivered[0].message);
    EXPECT_EQ(2u, t_delivered[0].wParam);
    const Platform::TouchInputHandle handle = t_delivered[0].lParam;

    Platform::TouchInput read[3];
    const int size = sizeof(Platform::TouchInput);
    EXPECT_FALSE(touch.getTouchInputInfo(handle, 3, read, size)); // more than it holds
    // A structure size that is one byte short is refused. The handle stays open, so the correct
    // read after it succeeds.
    EXPECT_FALSE(touch.getTouchInputInfo(handle, 2, read, size - 1));
    ASSERT_TRUE(touch.getTouchInputInfo(handle, 2, read, size));
    EXPECT_EQ(1234, read[1].x);
    EXPECT_EQ(5u, read[1].id);
    EXPECT_EQ(1, Platform::LiveTouchInputHandles());
    // Closing works once; after that the handle can be neither closed nor read.
    EXPECT_TRUE(touch.closeTouchInputHandle(handle));
    EXPECT_FALSE(touch.closeTouchInputHandle(handle));
    EXPECT_FALSE(touch.getTouchInputInfo(handle, 1, read, size));

    // A window that goes takes its handles and registration with it.
    ASSERT_TRUE(Platform::InjectTouch(window, {a}));
    // The touch injected just before has not been pumped, so its handle is still open and no
    // receiver will close it. Destruction alone must bring the live count to 0.
    Platform::DestroyWindow(window);
    EXPECT_EQ(0, Platform::LiveTouchInputHandles());
    uint32_t flags = 0;
    EXPECT_FALSE(Platform::GetTouchRegistration(window, flags));

    // Imitates a system without touch support, where the table holds null pointers.
    Platform::SetTouchFunctionsMissing(true);
    const Platform::TouchFunctions missing = Platform::GetTouchFunctions();
    EXPECT_EQ(nullptr, missing.registerTouchWindow);
    EXPECT_EQ(nullptr, missing.unregisterTouchWindow);
    EXPECT_EQ(nullptr, missing.getTouchInputInfo);
    EXPECT_EQ(nullptr, missing.closeTouchInputHandle);
}

thread_local std::vector<std::vector<intptr_t>> t_hookCalls;
thread_local Platform::KeyboardHookHandle t_older = 0;
thread_local Platform::KeyboardHookHandle t_newer = 0;

intptr_t OlderHook(int code, uintptr_t key, intptr_t flags)
{
    // The leading 1 marks this hook and NewerHook writes 2, so the list shows which hook saw a key
    // and in what order.
    t_hookCalls.push_back({1, code, static_cast<intptr_t>(key), flags});
    // A nonzero result swallows the key. Other keys go on down the chain, starting from this
    // hook's own handle.
    return key == 'X' ? 1 : Platform::CallNextKeyboardHook(t_older, code, key, flags);
}

intptr_t NewerHook(int code, uintptr_t key, intptr_t flags)
{
    t_hookCalls.push_back({2, code, static_cast<intptr_t>(key), flags});
    // Y ends here, so OlderHook has no entry for it.
    return key == 'Y' ? 1 : Platform::CallNextKeyboardHook(t_newer, code, key, flags);
}

TEST_F(WindowInput, KeyboardHooksRunNewestFirstOnTakenAndPeekedKeys)
{
    t_hookCalls.clear();
    t_older = Platform::SetKeyboardHook(OlderHook);
    t_newer = Platform::SetKeyboardHook(NewerHook);
    ASSERT_NE(0, t_older);
    ASSERT_NE(0, t_newer);
    Platform::PostWindowMessage(window, Platform::kMsgKeyDown, 'X', 1);
    Platform::PostWindowMessage(window, Platform::kMsgKeyUp, 'Y', 7);
    Platform::PostWindowMessage(window, Platform::kMsgSysKeyDown, 'Z', 9);
    Platform::PostWindowMessage(window, Platform::kMsgChar, 'X', 1); // not a key message
    Platform::WindowMessage looked;
    ASSERT_TRUE(Platform::LookAtWindowMessage(looked)); // X and Y dropped while looking
    EXPECT_EQ(uintptr_t('Z'), looked.wParam);
    Platform::PumpWindowMessages();
    EXPECT_EQ((std::vector<uint32_t>{Platform::kMsgSysKeyDown, Platform::kMsgChar}), Delivered());
    // Each row holds hook, code, key and flags. Looking gives code 3 and taking gives code 0. X
    // passes hook 2 and is stopped by hook 1, Y is stopped by hook 2, and Z passes both hooks
    // twice because it is first looked at and then taken by the pump.
    const std::vector<std::vector<intptr_t>> expected = {
        {2, 3, 'X', 1}, {1, 3, 'X', 1}, {2, 3, 'Y', 7}, {2, 3, 'Z', 9}, {1, 3, 'Z', 9}, {2, 0, 'Z', 9}, {1, 0, 'Z', 9},
    };
    EXPECT_EQ(expected, t_hookCalls);

    // Another thread's keys do not see this thread's hooks; any thread may remove them.
    const Platform::KeyboardHookHandle newer = t_newer;
    // t_newer is thread-local, so inside the lambda it would be the other thread's own copy, which
    // is 0. The captured local carries the real handle across.
    std::thread other([newer] { EXPECT_TRUE(Platform::RemoveKeyboardHook(newer)); });
    other.join();
    EXPECT_FALSE(Platform::RemoveKeyboardHook(t_newer));
    EXPECT_TRUE(Platform::RemoveKeyboardHook(t_older));
    EXPECT_EQ(0, Platform::LiveKeyboardHooks());
}

TEST(WindowInputSettings, KeyInputWheelLinesAndPixelFormatsAreRecordedAndReset)
{
    EXPECT_EQ(3, Platform::GetWheelScrollLines());
    Platform::SetWheelScrollLines(Platform::kWheelScrollPage);
    // The page setting is no line count and reads back as -1.
    EXPECT_EQ(-1, Platform::GetWheelScrollLines());

    EXPECT_TRUE(Platform::SendKeyInput(17, false));
    // A negative state means that the key is down; passing false to SendKeyInput presses it.
    EXPECT_LT(Platform::GetAsyncKeyState(17), 0);
    Platform::SetKeyInputFails(true);
    EXPECT_FALSE(Platform::SendKeyInput(17, true));
    EXPECT_LT(Platform::GetAsyncKeyState(17), 0); // unchanged
    // The refused release was not recorded, so only the first press is in the list.
    ASSERT_EQ(1u, Platform::SentKeyInputs().size());

    Platform::RegisterWindowClassEx("WindowInputPixels", Platform::ExecutableModule(), nullptr, 0);
    Platform::WindowCreateParams p;
    p.className = "WindowInputPixels";
    p.module = Platform::ExecutableModule();
    WindowHandle window = Platform::CreateWindowOfClass(p);
    Platform::DeviceContextHandle dc = Platform::GetWindowDeviceContext(window);
    Platform::SetPixelFormatCount(2);
    EXPECT_FALSE(Platform::SetPixelFormat(dc, 0));
    EXPECT_TRUE(Platform::SetPixelFormat(dc, 2));
    EXPECT_FALSE(Platform::SetPixelFormat(dc, 3));
    // With a count of 2 the valid formats are 1 and 2. Requests are recorded whether accepted or
    // not, so 0 and 3 appear as well.
    EXPECT_EQ((std::vector<std::pair<WindowHandle, int>>{{window, 0}, {window, 2}, {window, 3}}),
              Platform::PixelFormatRequests());
    Platform::ReleaseWindowDeviceContext(window, dc);
    Platform::DestroyWindow(window);

    Platform::ResetForTests();
    EXPECT_EQ(3, Platform::GetWheelScrollLines());
    EXPECT_TRUE(Platform::SentKeyInputs().empty());
    // Succeeds only because the reset also switched off the failure set by SetKeyInputFails.
    EXPECT_TRUE(Platform::SendKeyInput(17, true));
    EXPECT_TRUE(Platform::PixelFormatRequests().empty());
}

} // namespace
