/*
 * Checks that a PlatformScope isolates a test from platform state left by others. The first test
 * changes clock, clipboard, screens, cursor, registry, folders, dialogs and services inside one
 * scope, then opens a second and expects the defaults. The second test installs services of its
 * own and expects them back once an inner scope ends. The fakes answer with recognisable values,
 * so a reading shows which service gave it.
 */
#include "support/PlatformScope.h"
#include "foundation/ZTErrName.h"
#include "platform/PlatformDesktop.h"
#include "platform/PlatformFileDialogs.h"
#include "platform/PlatformFolders.h"
#include "platform/PlatformRegistry.h"
#include "platform/PlatformServices.h"
#include "platform/PlatformSockets.h"
#include "platform/PlatformSystem.h"
#include "platform/PlatformWindows.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

using namespace TOLVA_NAMESPACE;

namespace {

// Answers alike for any leaf. Its edx of 4 is what the tests look for to see that this source is
// the one in use.
class FixedCPUID : public Platform::ICPUIDSource {
public:
    Platform::CPUIDRegisters Leaf(uint32_t) override { return Platform::CPUIDRegisters{1, 2, 3, 4}; }
    uint64_t ExtendedControlRegister0() override { return 0; }
};

// A clipboard that only counts what it is asked.
class CountingClipboard : public Platform::IClipboard {
public:
    // The comma expression counts the call and then answers true, so opens tells how often this
    // board was reached.
    bool Open(const void*) override { return ++opens, true; }
    bool Close() override { return true; }
    bool Empty() override { return true; }
    bool SetText(const std::string&) override { return true; }
    bool GetText(std::string& out) override { return out = "counted", true; }
    bool IsOpen() override { return false; }
    int opens = 0;
};

uint64_t SteadyMilliseconds()
{
    using namespace std::chrono;
    // Read from the standard library directly, to have a figure to hold against the platform's
    // clock that no manual setting can change.
    return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

Platform::PlatformServices EverySlotTaken(char* marks)
{
    // Never called: the scope only has to forget them.
    Platform::PlatformServices s;
    // Offsets 0 to 14 give each slot a different non-null address, so a swapped or forgotten slot
    // shows when lists are compared. marks needs at least 15 chars, and a new service needs a line
    // here, an entry in Slots and a larger array.
    s.windowSystem = reinterpret_cast<Platform::IWindowSystem*>(marks + 0);
    s.clipboard = reinterpret_cast<Platform::IClipboard*>(marks + 1);
    s.cursors = reinterpret_cast<Platform::ICursors*>(marks + 2);
    s.screens = reinterpret_cast<Platform::IScreenLayout*>(marks + 3);
    s.sound = reinterpret_cast<Platform::ISound*>(marks + 4);
    s.shellOpen = reinterpret_cast<Platform::IShellOpen*>(marks + 5);
    s.registry = reinterpret_cast<Platform::IRegistry*>(marks + 6);
    s.folders = reinterpret_cast<Platform::IFolders*>(marks + 7);
    s.modules = reinterpret_cast<Platform::IModules*>(marks + 8);
    s.sharedMemory = reinterpret_cast<Platform::ISharedMemory*>(marks + 9);
    s.childProcesses = reinterpret_cast<Platform::IChildProcesses*>(marks + 10);
    s.fileDialogs = reinterpret_cast<Platform::IFileDialogs*>(marks + 11);
    s.cpuidSource = reinterpret_cast<Platform::ICPUIDSource*>(marks + 12);
    s.memoryStatus = reinterpret_cast<Platform::IMemoryStatusSource*>(marks + 13);
    s.sockets = reinterpret_cast<Platform::ISockets*>(marks + 14);
    return s;
}

// Lists the pointers as plain addresses in a fixed order, so that two sets of services can be
// compared with one ==.
std::vector<void*> Slots(const Platform::PlatformServices& s)
{
    return {s.windowSystem,   s.clipboard,   s.cursors,     s.screens,     s.sound,
            s.shellOpen,      s.registry,    s.folders,     s.modules,     s.sharedMemory,
            s.childProcesses, s.fileDialogs, s.cpuidSource, s.memoryStatus, s.sockets};
}

} // namespace

TEST(PlatformScope, ASecondScopeSeesEveryDefault)
{
    const unsigned char bytes[] = {0, 0, 2, 0, 1, 0, 32, 32};
    // Declared outside the block because the cursor must outlive the scope and is destroyed at the
    // end of the test.
    Platform::CursorObject* cursor = nullptr;
    FixedCPUID cpuid;
    const char* key = "SOFTWARE\\Tolva";
    {
        tolva_test::PlatformScope changed;
        Platform::UseManualClock(5);
        ASSERT_TRUE(Platform::OpenClipboard(this));
        ASSERT_TRUE(Platform::SetClipboardText("left over"));
        Platform::SetScreens({{0, 0, 640, 480}, {640, 0, 1280, 480}});
        cursor = Platform::CreateCursorFromBytes(bytes, sizeof bytes, false);
        ASSERT_NE(cursor, nullptr);
        Platform::SetCurrentCursor(cursor);
        Platform::ChangeCursorDisplayCount(-2);
        Platform::SetCursorPosition(7, 9);
        Platform::PlayBeep(Platform::EBeep::eExclamation);
        Platform::Registry::SetString(Platform::Registry::eLocalMachine, Platform::Registry::eDefaultView, key,
                                      "Location", "/opt/tolva");
        Platform::SetFolderOverride(Platform::EFolder::eUserCache, "/override/cache");
        Platform::GetScriptedFileDialogs().Choose("/first.xps");
        // Two answers are queued but one dialog is shown, which leaves an unused answer and a
        // recorded request for the next scope to clear.
        Platform::GetScriptedFileDialogs().Choose("/second.xps");
        Platform::FileDialogAnswer answer;
        Platform::GetFileDialogs().Show(Platform::FileDialogRequest(), answer);
        EXPECT_EQ(Platform::GetShellOpen().Open("/doc.pdf"), 0);
        // The open request lands in the scope's own recorder, so no document is really opened.
        EXPECT_EQ(changed.ShellOpen().targets, std::vector<std::string>{"/doc.pdf"});
        Platform::MemoryStatus fixed;
        fixed.totalPhysical = 42;
        Platform::SetMemoryStatusOverride(&fixed);
        Platform::SetCPUIDSource(&cpuid);
        EXPECT_EQ(Platform::GetCPUIDSource().Leaf(0).edx, 4u);
        char marks[15];
        // Comes after the calls that need working services, because from here on the slots hold
        // mere marker addresses that must not be called.
        Platform::SetPlatformServices(EverySlotTaken(marks));
        EXPECT_EQ(Slots(Platform::GetPlatformServices()), Slots(EverySlotTaken(marks)));
        {
            tolva_test::PlatformScope inner;
            Platform::PlatformServices installed = Platform::GetPlatformServices();
            EXPECT_EQ(installed.shellOpen, &inner.ShellOpen());
            // The scope installs one service, its shell opener. With that slot cleared, the rest
            // must equal a default-built set.
            installed.shellOpen = nullptr;
            EXPECT_EQ(Slots(installed), Slots(Platform::PlatformServices()));
        }
        // The end of the inner scope puts back all 15 markers, not the defaults.
        EXPECT_EQ(Slots(Platform::GetPlatformServices()), Slots(EverySlotTaken(marks)));
    }

    tolva_test::PlatformScope fresh;
    const Platform::PlatformServices installed = Platform::GetPlatformServices();
    EXPECT_EQ(installed.shellOpen, &fresh.ShellOpen());
    EXPECT_TRUE(fresh.ShellOpen().targets.empty());
    Platform::PlatformServices others = installed;
    others.shellOpen = nullptr;
    EXPECT_EQ(Slots(others), Slots(Platform::PlatformServices()));

    // The manual clock was set to 5, so a leftover would normally lie far outside the 1000 ms
    // allowed for the time between the two readings.
    EXPECT_NEAR(double(Platform::ClockMilliseconds()), double(SteadyMilliseconds()), 1000.0); // the system clock
    std::string text;
    EXPECT_FALSE(Platform::IsClipboardOpen());
    EXPECT_FALSE(Platform::GetClipboardText(text));
    const std::vector<Platform::ScreenRect> screens = Platform::GetScreens();
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0].right, 1920);
    EXPECT_EQ(screens[0].bottom, 1080);
    EXPECT_EQ(Platform::GetCurrentCursor(), Platform::StandardArrowCursor());
    // A change by 0 reads the display count without altering it; a leftover from above would give
    // -2.
    EXPECT_EQ(Platform::ChangeCursorDisplayCount(0), 0);
    int x = -1, y = -1;
    EXPECT_TRUE(Platform::GetCursorPosition(x, y));
    EXPECT_EQ(x + y, 0);
    EXPECT_EQ(Platform::BeepCount(), 0);
    Platform::Registry::EValueType type;
    std::string bytesOut;
    // The value was written to the same root, view and key above, so "not found" shows that the
    // registry was emptied.
    EXPECT_EQ(Platform::Registry::QueryValue(Platform::Registry::eLocalMachine, Platform::Registry::eDefaultView, key,
                                             "Location", type, bytesOut),
              eFMFileNotFound);
    std::string cache;
    EXPECT_TRUE(Platform::GetFolderText(Platform::EFolder::eUserCache, cache));
    // Without the override the cache folder comes from the environment. XDG_CACHE_HOME must be set
    // for this test, as a string may not be compared with a null pointer.
    EXPECT_EQ(cache, std::getenv("XDG_CACHE_HOME"));
    EXPECT_TRUE(Platform::GetScriptedFileDialogs().Requests().empty());
    Platform::FileDialogAnswer answer;
    EXPECT_EQ(Platform::GetFileDialogs().Show(Platform::FileDialogRequest(), answer), 0);
    EXPECT_FALSE(answer.confirmed); // the script was emptied: the user cancels
    Platform::MemoryStatus status;
    ASSERT_TRUE(Platform::GetMemoryStatus(status));
    EXPECT_NE(status.totalPhysical, 42u);
    // Compares addresses, not answers. The cast is there so that both sides are pointers to the
    // interface.
    EXPECT_NE(&Platform::GetCPUIDSource(), static_cast<Platform::ICPUIDSource*>(&cpuid));

    // Cursor objects belong to whoever made them and outlive the scope.
    EXPECT_EQ(Platform::LiveCursorCount(), 1);
    EXPECT_TRUE(Platform::DestroyCursor(cursor));
}

TEST(PlatformScope, NestedScopesGiveBackWhatWasInstalled)
{
    CountingClipboard counting;
    FixedCPUID cpuid;
    Platform::SetClipboard(&counting);
    Platform::SetCPUIDSource(&cpuid);
    std::string text;
    EXPECT_TRUE(Platform::OpenClipboard(nullptr));
    EXPECT_TRUE(Platform::GetClipboardText(text));
    EXPECT_EQ(text, "counted");
    EXPECT_EQ(Platform::GetCPUIDSource().Leaf(0).edx, 4u);
    {
        tolva_test::PlatformScope inner;
        EXPECT_FALSE(Platform::GetClipboardText(text)); // the headless board, empty
        EXPECT_NE(&Platform::GetCPUIDSource(), static_cast<Platform::ICPUIDSource*>(&cpuid));
        // Changes the slot inside the inner scope, so its end must bring back what was installed
        // when it began, not what it finds on leaving.
        Platform::SetClipboard(nullptr);
    }
    EXPECT_TRUE(Platform::OpenClipboard(nullptr));
    // One opening before the inner scope and one after it. The second reaches this board again
    // just because the scope gave it back.
    EXPECT_EQ(counting.opens, 2);
    EXPECT_EQ(&Platform::GetCPUIDSource(), static_cast<Platform::ICPUIDSource*>(&cpuid));
}
