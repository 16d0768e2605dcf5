/*
 * Runs the Utils system helpers against the Platform layer: hashing, memory figures, clipboard,
 * screens, windows, cursors, numeric locale, program start and process queries. Most tests plant
 * state through a Platform or registry call, run the helper and compare what it reports. That
 * state belongs to the process or the calling thread, so order matters inside a test. Cursor, beep
 * and display counts are compared as absolute numbers and assume a start from zero.
 */
#include "foundation/UtilsCursors.h"
#include "foundation/UtilsSystem.h"
#include "foundation/ZCStNumericLocale.h"
#include "foundation/ZTErrName.h"
#include "platform/PlatformDesktop.h"
#include "platform/PlatformRegistry.h"
#include "platform/PlatformSystem.h"
#include "platform/PlatformWindowClasses.h"
#include "platform/PlatformWindows.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <sstream>
#include <thread>
#include <unistd.h>

using namespace TOLVA_NAMESPACE;

TEST(TextHash, PublishedFNV1aVectors)
{
    struct Case {
        const char* text;
        uint32_t hash;
    } cases[] = {{"", 0x811C9DC5u}, {"a", 0xE40C292Cu}, {"foobar", 0xBF9CF968u}};
    for (const Case& c : cases) {
        int hash = 0;
        EXPECT_EQ(Utils::GetHashFromString(c.text, hash), eNoErr);
        // The hash comes back as a signed int, and all three expected values have the top bit set,
        // so it is cast before comparing.
        EXPECT_EQ(static_cast<uint32_t>(hash), c.hash) << c.text;
    }
    // Only the first 127 bytes count.
    const std::string longText(127, 'x');
    int a = 0, b = 0;
    Utils::GetHashFromString(longText.c_str(), a);
    Utils::GetHashFromString((longText + "tail").c_str(), b);
    EXPECT_EQ(a, b);
}

TEST(MemoryFigures, NormalisedUsageOfInjectedFigures)
{
    Platform::MemoryStatus s;
    s.totalPageFile = 1000;
    s.availablePageFile = 250;
    s.totalVirtual = 1000;
    s.availableVirtual = 500;
    s.availablePhysical = 2 * 1048576;
    Platform::SetMemoryStatusOverride(&s);
    double percent = 0;
    Utils::GetNormalizedMemoryUsagePercent(percent, false);
    // Without the flag the page file figures count: 750 of 1000 used gives 75.
    EXPECT_DOUBLE_EQ(percent, 75.0);
    Utils::GetNormalizedMemoryUsagePercent(percent, true);
    // With the flag only the virtual figures count. 50 % is free, the lowest 7 points count as
    // nothing and the rest is rescaled: 43 / 93 is about 46.24 % free.
    EXPECT_NEAR(percent, 100.0 - (50.0 - 7.0) / 93.0 * 100.0, 1e-9); // about 53.76
    s.availableVirtual = 30;                                         // 3 % free: all of it counts as nothing
    Platform::SetMemoryStatusOverride(&s);
    Utils::GetNormalizedMemoryUsagePercent(percent, true);
    EXPECT_NEAR(percent, 100.0 - 0.0, 1e-9);

    uint64_t total = 0, available = 0, used = 0;
    Utils::GetPhysicalMemoryRawData(total, available, used);
    // The "physical" query reports the page file figures: the total is totalPageFile, and used is
    // 1000 - 250.
    EXPECT_EQ(total, 1000u);
    EXPECT_EQ(used, 750u);
    std::ostringstream line;
    Utils::ReportProcessMemory(line);
    // A search with rfind from position 0 can match only at the start, so this checks the prefix
    // and leaves the later figures open.
    EXPECT_EQ(line.str().rfind("free memory: physical: 2 MB; paging file: ", 0), 0u) << line.str();
}

TEST(MemoryFigures, RealFiguresFromProc)
{
    uint64_t total = 0, available = 0, used = 0;
    Utils::GetPhysicalMemoryRawData(total, available, used);
    EXPECT_GT(total, 0u);
    EXPECT_LE(available, total);
    EXPECT_EQ(used, total - available);
    Utils::GetVirtualMemoryRawData(total, available, used);
    EXPECT_GT(used, 0u); // this process maps something

    Platform::MemoryStatus parsed;
    // Memory and swap are added up: 100 + 10 kB in total and 40 + 5 kB available. Available
    // virtual memory is the address space size passed in, less VmSize. The uneven blanks and the
    // tab check that spacing does not matter.
    Platform::ParseMemoryStatus("MemTotal: 100 kB\nMemAvailable:  40 kB\nSwapTotal: 10 kB\nSwapFree: 5 kB\n",
                                "VmSize:\t  8 kB\n", 1 << 20, parsed);
    EXPECT_EQ(parsed.totalPageFile, 110u * 1024);
    EXPECT_EQ(parsed.availablePageFile, 45u * 1024);
    EXPECT_EQ(parsed.availableVirtual, (1u << 20) - 8u * 1024);
}

TEST(Clipboard, CopiesTextAndIgnoresEmptyText)
{
    std::string text;
    EXPECT_EQ(Utils::CopyStringToClipboard("first"), eNoErr);
    ASSERT_TRUE(Platform::GetClipboardText(text));
    EXPECT_EQ(text, "first");
    // Empty and null text both report success but must not replace the earlier text.
    EXPECT_EQ(Utils::CopyStringToClipboard(""), eNoErr);
    EXPECT_EQ(Utils::CopyStringToClipboard(nullptr), eNoErr);
    ASSERT_TRUE(Platform::GetClipboardText(text));
    EXPECT_EQ(text, "first");
    EXPECT_FALSE(Platform::IsClipboardOpen());
}

TEST(Screens, RectanglesCutTo16Bits)
{
    Platform::SetScreens({{0, 0, 2560, 1440}, {2560, -200, 70000, 880}});
    ZURect<short> primary;
    Utils::GetScreenRectInPixels(primary);
    EXPECT_EQ(primary.top, 0);
    EXPECT_EQ(primary.bottom, 1440);
    EXPECT_EQ(primary.right, 2560);
    // Starts with one element, so a helper that cleared the vector would give 2 instead of 3.
    std::vector<ZURect<short>> all(1);
    Utils::GetAllScreensRectsInPixels(all);
    ASSERT_EQ(all.size(), 3u); // appended
    EXPECT_EQ(all[2].left, 2560);
    EXPECT_EQ(all[2].top, -200);
    // 70000 does not fit in 16 bits and wraps to 70000 - 65536 = 4464; it is not clamped to 32767.
    EXPECT_EQ(all[2].right, static_cast<short>(70000));
}

TEST(MainWindow, FirstVisibleUnownedTopLevelWindow)
{
    const std::string cls = "MainWindowTestClass";
    ASSERT_TRUE(Platform::RegisterWindowClassEx(cls, Platform::ExecutableModule(), nullptr, 0));
    Platform::WindowCreateParams hidden{cls, "hidden", Platform::ExecutableModule(), nullptr, nullptr, false};
    Platform::WindowHandle h = Platform::CreateWindowOfClass(hidden);
    Platform::WindowCreateParams shown{cls, "main", Platform::ExecutableModule(), nullptr, nullptr, true};
    Platform::WindowHandle m = Platform::CreateWindowOfClass(shown);
    Platform::WindowCreateParams owned{cls, "owned", Platform::ExecutableModule(), nullptr, m, true};
    Platform::WindowHandle o = Platform::CreateWindowOfClass(owned);
    // The hidden window was created before m and the owned one after it, so neither the first nor
    // the last window created would be the right answer.
    EXPECT_EQ(Utils::FindMainWindow(Utils::GetCurrentProcessID()), m);
    EXPECT_EQ(Utils::FindMainWindow(Utils::GetCurrentProcessID() + 1), nullptr);
    for (auto w : {h, m, o})
        Platform::DestroyWindow(w);
    EXPECT_EQ(Utils::FindMainWindow(Utils::GetCurrentProcessID()), nullptr);
    EXPECT_TRUE(Platform::UnregisterWindowClassIfUnused(cls, Platform::ExecutableModule()));
}

TEST(Cursors, CurrentCursorDisplayCountAndPosition)
{
    const unsigned char cur[] = {0, 0, 2, 0, 1, 0, 32, 32};
    ZCCursorClass* c = Platform::CreateCursorFromBytes(cur, sizeof cur, false);
    ASSERT_NE(c, nullptr);
    // The same bytes were accepted above, so the last argument alone causes the refusal.
    EXPECT_EQ(Platform::CreateCursorFromBytes(cur, sizeof cur, true), nullptr);
    Utils::SetCursor(c);
    EXPECT_EQ(Utils::GetCurrentCursor(), c);
    // Null is ignored: the current cursor stays as it was.
    Utils::SetCursor(nullptr);
    EXPECT_EQ(Utils::GetCurrentCursor(), c);
    // The reset comes before the disposal, so the cursor being disposed of is no longer the
    // current one.
    Utils::ResetCursor();
    EXPECT_EQ(Utils::GetCurrentCursor(), Platform::StandardArrowCursor());
    Utils::DisposeCursor(c);
    EXPECT_EQ(Platform::LiveCursorCount(), 0);
    Utils::HideCursor();
    Utils::HideCursor();
    Utils::ShowCursor();
    // Two hides and one show leave -1; a change of 0 reads the counter without moving it.
    EXPECT_EQ(Platform::ChangeCursorDisplayCount(0), -1);
    Utils::MoveCursor(ZCPoint2D<short>(12, -3));
    ZCPoint2D<short> p;
    EXPECT_EQ(Utils::GetCursorPos(p), eNoErr);
    EXPECT_EQ(p, ZCPoint2D<short>(12, -3));
    Utils::DefaultSystemBeep();
    EXPECT_EQ(Platform::BeepCount(), 1);
}

TEST(NumericLocale, SwitchesTheCallingThreadOnly)
{
    auto text = [] {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.1f", 1.5);
        return std::string(buffer);
    };
    {
        // The probe has a block of its own so that it ends before the next guard records the saved
        // name, which must be "C".
        Utils::ZCStNumericLocale probe("de_DE.utf8");
        if (!probe.IsSwitched())
            GTEST_SKIP() << "de_DE.utf8 is not installed";
    }
    std::string other;
    {
        Utils::ZCStNumericLocale german("de_DE.utf8");
        EXPECT_EQ(german.GetSavedName(), "C");
        EXPECT_EQ(text(), "1,5");
        // Formats in a second thread while the guard is active; a process-wide switch would give
        // "1,5" there too.
        std::thread([&] { other = text(); }).join();
        {
            // Guards nest: the inner one saves the outer one's locale and brings it back when its
            // block ends.
            Utils::ZCStNumericLocale c("C");
            EXPECT_EQ(c.GetSavedName(), "de_DE.utf8");
            EXPECT_EQ(text(), "1.5");
        }
        EXPECT_EQ(text(), "1,5");
    }
    EXPECT_EQ(other, "1.5");
    EXPECT_EQ(text(), "1.5");
    Utils::ZCStNumericLocale unknown("xx_NOPE");
    EXPECT_FALSE(unknown.IsSwitched());
}

TEST(KeyboardViewer, RunsTheRegistryProgramWithoutAShell)
{
    using namespace Platform::Registry;
    const char* key = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Accessibility\\ATs\\osk";
    EXPECT_EQ(Utils::RunKeyboardViewer(), eFMFileNotFound);
    SetString(eLocalMachine, eDefaultView, key, "StartExe", "/bin/true");
    // /bin/true exists, so the refusal comes from the value's type and not from a missing program.
    EXPECT_EQ(Utils::RunKeyboardViewer(), eGenericErr); // not an expandable text
    const std::string marker = ::testing::TempDir() + "/osk-ran";
    // If the text were split into program and argument, touch would create the marker file, which
    // the last check looks for.
    SetValue(eLocalMachine, eDefaultView, key, "StartExe", eExpandString, "/bin/touch " + marker);
    // The whole text is one program name: nothing is split or interpreted.
    EXPECT_EQ(Utils::RunKeyboardViewer(), eFMFileNotFound);
    SetValue(eLocalMachine, eDefaultView, key, "StartExe", eExpandString, "%TOLVA_NO_SUCH_VAR%/osk");
    // A variable that is not set gives a path error, distinct from a missing program.
    EXPECT_EQ(Utils::RunKeyboardViewer(), eFMIllegalPathRef);
    setenv("TOLVA_OSK_DIR", "/bin", 1);
    SetValue(eLocalMachine, eDefaultView, key, "StartExe", eExpandString, "%TOLVA_OSK_DIR%/true");
    EXPECT_EQ(Utils::RunKeyboardViewer(), eNoErr);
    EXPECT_NE(access(marker.c_str(), F_OK), 0);
}

TEST(SystemQueries, ProcessIdAndGeneration)
{
    EXPECT_EQ(Utils::GetCurrentProcessID(), static_cast<int>(getpid()));
    // Together the two answers mean that the reported system generation is newer than Vista.
    EXPECT_FALSE(Utils::IsVista());
    EXPECT_TRUE(Utils::IsVistaOrAbove());
}
