#include "foundation/ZCLibraryInit.h"
#include "platform/PlatformServices.h"
#include "platform/PlatformSystem.h"
#include "support/TestEnvironment.h"

#include <chrono>
#include <dirent.h>
#include <dlfcn.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

std::string SymbolOf(void* function)
{
    Dl_info info{};
    return dladdr(function, &info) && info.dli_sname ? info.dli_sname : "";
}

// Three load-use-unload rounds of a plug-in that links the library, in a
// process that links neither: each unload takes both out of the process,
// with the threads the library started and the heap it used; the reload
// starts from fresh globals. Built with the sanitizers, the host also ends
// with 7 when an unload left memory behind.
TEST(LibraryUnload, PluginAndLibraryLeaveAndComeBackFresh)
{
    const std::string startUps = SymbolOf(reinterpret_cast<void*>(&TOLVA_NAMESPACE::Internal::LibraryStartUpCount));
    ASSERT_EQ(0u, startUps.rfind("_Z", 0)) << startUps;
    const tolva_test::ProcessResult host = tolva_test::RunProgram(
        {TOLVA_TEST_UNLOAD_HOST, TOLVA_TEST_UNLOAD_PLUGIN, TOLVA_TEST_LIBRARY_FILE, "3", startUps});
    EXPECT_EQ(0, host.status) << host.out;
    // Each round: both mapped while loaded; the library started up once and
    // the plug-in made one instance (fresh globals of both); one extra thread
    // (the child reaper) while in use; nothing of it left after dlclose.
    std::string expected = "start.mapped 0 0\n";
    for (const std::string r : {"1", "2", "3"}) {
        expected += r + ".loaded.mapped 1 1\n" + r + ".loaded.start-ups 1\n" + r + ".created.instances 1\n" + r +
                    ".used 0\n" + r + ".used.extra-threads 1\n" + r + ".unloaded.dlclose 0\n" + r +
                    ".unloaded.mapped 0 0\n" + r + ".unloaded.extra-threads 0\n";
        if (r != "1")
            expected += r + ".unloaded.heap-kept-under-32k 1\n";
    }
    EXPECT_EQ(expected, host.out);
}

// A forked copy of a host (a probe in a child process) that unloads the
// plug-in while the parent's copy of the library runs its threads: the copy
// unloads both too and ends without waiting for threads it does not have.
TEST(LibraryUnload, ForkedCopyUnloadsOnItsOwn)
{
    const std::string startUps = SymbolOf(reinterpret_cast<void*>(&TOLVA_NAMESPACE::Internal::LibraryStartUpCount));
    const tolva_test::ProcessResult host = tolva_test::RunProgram(
        {TOLVA_TEST_UNLOAD_HOST, TOLVA_TEST_UNLOAD_PLUGIN, TOLVA_TEST_LIBRARY_FILE, "2", startUps, "fork"});
    EXPECT_EQ(0, host.status) << host.out;
    for (const std::string r : {"1", "2"}) {
        EXPECT_NE(std::string::npos, host.out.find(r + ".probe.unloaded 0 0 0\n")) << host.out;
        EXPECT_NE(std::string::npos, host.out.find(r + ".probe.exit 0\n")) << host.out;
        EXPECT_NE(std::string::npos, host.out.find(r + ".unloaded.mapped 0 0\n")) << host.out;
    }
}

} // namespace

namespace {

int Threads()
{
    int n = 0;
    if (DIR* d = opendir("/proc/self/task")) {
        while (dirent* e = readdir(d))
            n += e->d_name[0] != '.';
        closedir(d);
    }
    return n;
}

// A host's child-process backend that keeps no thread of its own.
class HostChildProcesses final : public TOLVA_NAMESPACE::Platform::IChildProcesses {
public:
    int SpawnDetached(const std::vector<std::string>&) override { return 0; }
    void StopReaper() override { ++stops; }
    int RunAndCapture(const std::vector<std::string>&, unsigned, std::size_t, std::string&,
                      TOLVA_NAMESPACE::Platform::ChildRunResult&) override
    {
        return 0;
    }
    int stops = 0;
};

} // namespace

// The library's reaper of detached children is its own thread: the
// shut-down stops and joins it whatever backend a host installed since.
TEST(LibraryUnload, ShutDownJoinsTheLibrarysReaperUnderAnotherBackend)
{
    namespace lib = TOLVA_NAMESPACE;
    // A sanitizer starts a thread of its own with the first thread.
    std::thread([] {}).join();
    const int before = Threads();
    ASSERT_EQ(0, lib::Platform::SpawnDetached({"true"}));
    EXPECT_EQ(before + 1, Threads());

    HostChildProcesses host;
    lib::Platform::PlatformServices services = lib::Platform::GetPlatformServices();
    services.childProcesses = &host;
    lib::Platform::SetPlatformServices(services);
    EXPECT_EQ(1, lib::DllMain(lib::LibraryInstance(), lib::eProcessDetach, nullptr));
    int now = Threads();
    for (int i = 0; i < 2000 && now > before; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        now = Threads();
    }
    EXPECT_EQ(before, now);
    EXPECT_EQ(0, host.stops);
    EXPECT_EQ(1, lib::DllMain(lib::LibraryInstance(), lib::eProcessAttach, nullptr));
}

namespace {

// Children of this process that ended and were not reaped.
int Zombies()
{
    int n = 0;
    const std::string self = std::to_string(getpid());
    if (DIR* d = opendir("/proc")) {
        while (dirent* e = readdir(d)) {
            if (e->d_name[0] < '0' || e->d_name[0] > '9')
                continue;
            std::ifstream stat(std::string("/proc/") + e->d_name + "/stat");
            std::string line;
            std::getline(stat, line);
            // pid (name) state ppid ...: the name may hold blanks.
            const size_t close = line.rfind(')');
            if (close == std::string::npos)
                continue;
            std::istringstream rest(line.substr(close + 1));
            std::string state, parent;
            rest >> state >> parent;
            n += state == "Z" && parent == self;
        }
        closedir(d);
    }
    return n;
}

} // namespace

// A process detach and a new attach (a plug-in unloaded and loaded again
// while the library stays) start the reaper again: a detached child that
// ends is reaped without waiting for the next spawn.
TEST(LibraryUnload, ReaperReapsAgainAfterDetachAndAttach)
{
    namespace lib = TOLVA_NAMESPACE;
    EXPECT_EQ(1, lib::DllMain(lib::LibraryInstance(), lib::eProcessDetach, nullptr));
    EXPECT_EQ(1, lib::DllMain(lib::LibraryInstance(), lib::eProcessAttach, nullptr));
    ASSERT_EQ(0, lib::Platform::SpawnDetached({"true"}));
    // Long enough for "true" to end; then the reaper has 2 s to reap it.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    int zombies = Zombies();
    for (int i = 0; i < 2000 && zombies > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        zombies = Zombies();
    }
    EXPECT_EQ(0, zombies);
}
