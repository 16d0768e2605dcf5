/*
 * Starts real programs through the command runner and checks captured output, exit codes,
 * time-outs and the cleaning up of ended children. The /proc file system is the witness: the
 * helpers read process states and thread counts there instead of asking the runner. Runs that are
 * waited for report through GetReturnValue and GetOutput, while forgotten ones are reaped by a
 * background thread. The two death tests check that thread's shutdown in separate processes,
 * because they detach the library and then exit.
 */
#include "foundation/ZCLibraryInit.h"
#include "foundation/ZCRunCommandLine.h"
#include "foundation/ZTErrName.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

using namespace TOLVA_NAMESPACE;

namespace {

// Children of this process that have ended but were not reaped.
int CountZombieChildren()
{
    int zombies = 0;
    DIR* proc = opendir("/proc");
    if (proc == nullptr)
        return 0;
    while (dirent* e = readdir(proc)) {
        // Entries of /proc that have no readable stat file, and processes that vanish during the
        // scan, fail at getline and are skipped.
        std::ifstream stat(std::string("/proc/") + e->d_name + "/stat");
        std::string line;
        if (!std::getline(stat, line))
            continue;
        // The program name stands in parentheses and may itself contain blanks or ")", so fields
        // are counted from the last one. In "812 (sh) Z 640" it is at 7, and the text from 9 on
        // gives state Z and parent 640.
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream rest(line.substr(close + 2));
        char state = 0;
        int ppid = 0;
        rest >> state >> ppid;
        if (ppid == getpid() && state == 'Z')
            ++zombies;
    }
    closedir(proc);
    return zombies;
}

int ThreadCount()
{
    int threads = 0;
    if (DIR* tasks = opendir("/proc/self/task")) {
        // Each thread has one entry named after its number; the comparison adds 0 for "." and
        // "..".
        while (dirent* e = readdir(tasks))
            threads += e->d_name[0] != '.';
        closedir(tasks);
    }
    return threads;
}

// Waits until every thread but this one sleeps: one that is still starting
// may hold the sanitizer's locks, which a forked copy would never see freed.
void WaitUntilOtherThreadsSleep()
{
    const auto self = std::to_string(syscall(SYS_gettid));
    // Gives up after 400 rounds of 5 ms, about two seconds, and returns all the same, so this
    // improves the odds but guarantees nothing.
    for (int attempt = 0; attempt < 400; ++attempt) {
        bool sleeping = true;
        if (DIR* tasks = opendir("/proc/self/task")) {
            while (dirent* e = readdir(tasks)) {
                if (e->d_name[0] == '.' || self == e->d_name)
                    continue;
                std::ifstream stat(std::string("/proc/self/task/") + e->d_name + "/stat");
                const std::string line((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
                const auto end = line.rfind(')');
                // A thread that ended between the listing and the read leaves an empty line. It
                // counts as not sleeping, which merely costs another round.
                sleeping = sleeping && end != std::string::npos && end + 2 < line.size() && line[end + 2] == 'S';
            }
            closedir(tasks);
        }
        if (sleeping)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace

TEST(ChildProcess, WaitedRunKeepsOutputAndExitCode)
{
    Utils::ZCRunCommandLine run;
    EXPECT_EQ(run.GetReturnValue(), -1);
    ASSERT_EQ(run.RunWithOptions("/bin/sh", {"-c", "printf 0123456789; printf err >&2; exit 3"}, 5000, true, false),
              eNoErr);
    std::string out;
    run.GetOutput(out);
    EXPECT_EQ(out, "0123456789err");
    EXPECT_EQ(run.GetReturnValue(), 3);
    // The recorded command line is for reading only: arguments are joined with blanks and not
    // quoted, so the boundary of the script argument is lost.
    EXPECT_STREQ(run.GetCommandLine().c_str(), "\"/bin/sh\" -c printf 0123456789; printf err >&2; exit 3");

    Utils::ZCRunCommandLine copy;
    copy = run;
    EXPECT_EQ(copy.GetReturnValue(), 3);
    // The string still holds the earlier text, so equality also shows that GetOutput replaces its
    // target and does not append.
    copy.GetOutput(out);
    EXPECT_EQ(out, "0123456789err");
}

TEST(ChildProcess, LargeOutputIsDrainedAndCapped)
{
    Utils::ZCRunCommandLine run;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(
        run.RunWithOptions("/bin/sh", {"-c", "head -c 1048576 /dev/zero | tr '\\0' a; exit 0"}, 20000, true, false),
        eNoErr);
    // 1 MiB is far more than a pipe holds. If reading stopped once the kept part was full, the
    // writer would block until the 20 s time-out, so the rest must be read and thrown away.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    std::string out;
    run.GetOutput(out);
    EXPECT_EQ(out.size(), Utils::ZCRunCommandLine::kOutputCapacity);
    EXPECT_EQ(out.find_first_not_of('a'), std::string::npos);
    EXPECT_EQ(run.GetReturnValue(), 0);
}

TEST(ChildProcess, TimeOutKillsAndReapsTheChild)
{
    Utils::ZCRunCommandLine run;
    // A first run sets the return value to 4, so the check after the time-out can tell an
    // untouched value from a reset one.
    ASSERT_EQ(run.RunWithOptions("/bin/sh", {"-c", "exit 4"}, 5000, true, false), eNoErr);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(run.RunWithOptions("/bin/sh", {"-c", "printf early; sleep 30"}, 200, true, false), eTimeOut);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(run.GetReturnValue(), 4); // left as it was
    std::string out;
    run.GetOutput(out);
    EXPECT_EQ(out, "early");
    EXPECT_EQ(CountZombieChildren(), 0);
}

namespace {

// A process that runs: it exists and has not ended (a zombie has).
bool IsRunning(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return false;
    const std::size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

} // namespace

// What a timed-out child started ends with it, foreground or background.
TEST(ChildProcess, TimeOutEndsTheChildsOwnChildren)
{
    // Both scripts print the pid of the sleep before the time-out strikes. The first starts it in
    // the background and prints $!. In the second the inner shell prints its own pid, which exec
    // then passes on to sleep. "done" could appear only if the outer shell went on after its child
    // ended.
    for (const char* script : {"sleep 7 & echo $!; wait; echo done", "sh -c 'echo $$; exec sleep 7'; echo done"}) {
        SCOPED_TRACE(script);
        Utils::ZCRunCommandLine run;
        EXPECT_EQ(run.RunWithOptions("/bin/sh", {"-c", script}, 300, true, false), eTimeOut);
        std::string out;
        run.GetOutput(out);
        const pid_t grandchild = static_cast<pid_t>(std::atol(out.c_str()));
        // atol gives 0 for text without a number, and kill with 0 would signal this test's own
        // process group, so such values must stop the test here.
        ASSERT_GT(grandchild, 1) << out;
        bool running = true;
        // Polls for about two seconds, well short of the 7 s sleep, so a grandchild ending by
        // itself cannot be mistaken for one that was killed.
        for (int i = 0; i < 200 && running; ++i) {
            running = IsRunning(grandchild);
            if (running)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_FALSE(running) << "pid " << grandchild << " outlived the time-out";
        if (running)
            kill(grandchild, SIGKILL);
        EXPECT_EQ(out.find("done"), std::string::npos);
    }
}

TEST(ChildProcess, StartFailuresAndSignalledChildren)
{
    Utils::ZCRunCommandLine run;
    EXPECT_EQ(run.RunWithOptions("/nonexistent/program", {}, 1000, true, false), eFMFileNotFound);
    EXPECT_EQ(run.RunWithOptions("/nonexistent/program", {}, 0, false, false), eFMFileNotFound);
    // Failed starts are reported by the call itself, even when nobody waits, and leave the return
    // value at its initial -1.
    EXPECT_EQ(run.GetReturnValue(), -1);
    EXPECT_EQ(run.RunWithOptions("", {}, 1000, true, false), eAppLaunchFailed);
    // Here the shell kills itself. The run counts as successful because the child started and
    // ended; the signal shows only in the return value.
    ASSERT_EQ(run.RunWithOptions("/bin/sh", {"-c", "kill -9 $$"}, 5000, true, false), eNoErr);
    EXPECT_EQ(run.GetReturnValue(), eAppTerminateFailed);
}

TEST(ChildProcess, ArgumentsAreNeverInterpretedByAShell)
{
    Utils::ZCRunCommandLine run;
    // One argument holding shell syntax reaches the program unchanged.
    ASSERT_EQ(run.RunWithOptions("printf", {"%s|", "a b; touch pwned", "$(id)"}, 5000, true, false), eNoErr);
    std::string out;
    run.GetOutput(out);
    // printf repeats its format for each argument, so the bars mark where one argument ends and
    // the next begins.
    EXPECT_EQ(out, "a b; touch pwned|$(id)|");
}

TEST(ChildProcess, ForgottenChildrenLeaveNoZombies)
{
    Utils::ZCRunCommandLine run;
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(run.RunWithOptions("/bin/true", {}, 0, false, false), eNoErr);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(CountZombieChildren(), 0);
    // A run that is not waited for never delivers an exit code, so the value stays -1.
    EXPECT_EQ(run.GetReturnValue(), -1);
}

TEST(ChildProcessDeathTest, ShutDownJoinsTheReaperOfForgottenChildren)
{
    // A fresh process, so that the thread count is this test's alone.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The exit code names the failing step: 2 means the reaper did not start or left a zombie, 3
    // that its thread was still there after the detach. At 300 ms /bin/true has ended while the 1
    // s sleep still runs, so the detach has to stop a reaper that still has a child to watch.
    EXPECT_EXIT(
        {
            const int before = ThreadCount();
            Utils::ZCRunCommandLine run;
            run.RunWithOptions("/bin/true", {}, 0, false, false);
            run.RunWithOptions("/bin/sleep", {"1"}, 0, false, false);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            // A sanitizer may add a thread of its own when the first one starts.
            const int during = ThreadCount();
            const bool reaping = during > before && CountZombieChildren() == 0;
            // What unloading the library runs: no thread may stay in its code,
            // although a forgotten child still runs.
            DllMain(LibraryInstance(), eProcessDetach, nullptr);
            const bool joined = ThreadCount() == during - 1;
            std::exit(!reaping ? 2 : !joined ? 3 : 0);
        },
        ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

TEST(ChildProcessDeathTest, ForkedCopyEndsWithoutWaitingForTheReaper)
{
    Utils::ZCRunCommandLine run;
    ASSERT_EQ(run.RunWithOptions("/bin/sleep", {"0.2"}, 0, false, false), eNoErr); // the reaper runs now
    WaitUntilOtherThreadsSleep();
    // A forked copy contains only the calling thread, so the reaper started above does not exist
    // in it, and joining it could never finish. If that happens, the alarm ends the copy by a
    // signal, which is not the expected exit with 0.
    EXPECT_EXIT(
        {
            alarm(10); // a wait for the parent's thread would hang here
            Utils::ZCRunCommandLine inChild;
            const int started = inChild.RunWithOptions("/bin/true", {}, 0, false, false);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            DllMain(LibraryInstance(), eProcessDetach, nullptr); // reaps what has ended
            std::exit(started == eNoErr && CountZombieChildren() == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
