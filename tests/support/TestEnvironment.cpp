/*
 * Gives tests a private folder tree, child processes with captured output, whole-file reads and
 * writes, and a call with a time limit. InstallTemporaryHome sets the root path that MakeTempDir,
 * and through it RunPython, builds on, so it has to run before them. RunPython writes its script
 * to a fresh folder and passes it to RunProgram, which feeds input and collects output in one poll
 * loop before it reaps the child. RemoveTemporaryHome deletes the whole tree at the end.
 */
#include "support/TestEnvironment.h"

#include "platform/PlatformFolders.h"

#include <boost/filesystem.hpp>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace tolva_test {
namespace {
std::string g_root;
int g_counter = 0;
} // namespace

void InstallTemporaryHome()
{
    std::string base = "/tmp/tolva-test-XXXXXX";
    // Read before the loop below replaces TMPDIR; an empty value counts as unset.
    if (const char* t = std::getenv("TMPDIR"); t && *t)
        base = std::string(t) + "/tolva-test-XXXXXX";
    // mkdtemp replaces the X characters in place, so it needs a writable buffer with a closing
    // zero.
    std::vector<char> buf(base.begin(), base.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data()))
        std::abort();
    g_root = buf.data();
    const char* sub[][2] = {{"HOME", "home"},
                            {"XDG_CONFIG_HOME", "home/.config"},
                            {"XDG_DATA_HOME", "home/.local/share"},
                            {"XDG_CACHE_HOME", "home/.cache"},
                            {"XDG_DESKTOP_DIR", "home/Desktop"},
                            {"TMPDIR", "tmp"}};
    // Each folder exists before its variable points to it. XDG_CONFIG_HOME, for example, becomes
    // home/.config below the root, replacing any inherited value.
    for (auto& s : sub) {
        std::string p = g_root + "/" + s[1];
        boost::filesystem::create_directories(p);
        setenv(s[0], p.c_str(), 1);
    }
    // Machine-wide folders are redirected by the library's folder table root.
    std::string machine = g_root + "/machine";
    boost::filesystem::create_directories(machine);
    setenv("TOLVA_TEST_ROOT", g_root.c_str(), 1);
    TOLVA_NAMESPACE::Platform::SetMachineFolderRoot(machine.c_str());
}

void RemoveTemporaryHome()
{
    // Without an installed root there is nothing to delete. TOLVA_KEEP_TEST_ROOT keeps the tree
    // for inspection by merely being set, even to an empty value.
    if (g_root.empty() || std::getenv("TOLVA_KEEP_TEST_ROOT"))
        return;
    boost::system::error_code ec;
    boost::filesystem::remove_all(g_root, ec);
}

const std::string& TemporaryRoot() { return g_root; }

std::string MakeTempDir(const std::string& hint)
{
    // The counter keeps names apart when a hint is reused: with pid 4711, hint "zip" gives
    // zip-4711-1 on the first call, and a second call ends in -2.
    std::string p = g_root + "/work/" + hint + "-" + std::to_string(getpid()) + "-" + std::to_string(++g_counter);
    boost::filesystem::create_directories(p);
    return p;
}

// Status stays -1 when the program cannot be started or is ended by a signal. Error output is not
// captured.
ProcessResult RunProgram(const std::vector<std::string>& args, const std::string& input)
{
    ProcessResult r;
    int outPipe[2], inPipe[2];
    // Close-on-exec keeps the child from inheriting spare pipe ends; its own copy of the input's
    // write end would hide the end of input. The dup2 actions below give it descriptors 0 and 1
    // without that flag.
    if (pipe2(outPipe, O_CLOEXEC) != 0)
        return r;
    if (pipe2(inPipe, O_CLOEXEC) != 0) {
        close(outPipe[0]);
        close(outPipe[1]);
        return r;
    }
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, inPipe[0], 0);
    posix_spawn_file_actions_adddup2(&fa, outPipe[1], 1);
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    // While the parent held this write end, reading the output would never reach its end.
    close(outPipe[1]);
    close(inPipe[0]);
    if (rc != 0) {
        close(outPipe[0]);
        close(inPipe[1]);
        return r;
    }
    size_t written = 0;
    int inFd = inPipe[1];
    // Non-blocking, so a child that writes before it reads cannot deadlock us.
    fcntl(inFd, F_SETFL, fcntl(inFd, F_GETFL) | O_NONBLOCK);
    // Closing at once shows the child an end of input instead of leaving it waiting.
    if (input.empty()) {
        close(inFd);
        inFd = -1;
    }
    char buf[65536];
    for (;;) {
        pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {inFd, POLLOUT, 0}};
        if (poll(fds, inFd >= 0 ? 2 : 1, -1) < 0)
            break;
        if (inFd >= 0 && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
            // May take only part of the input; written marks where the next round continues. With
            // SIGPIPE ignored, as main arranges, a child that closed its input causes an error
            // here that ends the writing but not the reading.
            ssize_t n = write(inFd, input.data() + written, input.size() - written);
            if (n > 0)
                written += size_t(n);
            bool retry = n < 0 && (errno == EAGAIN || errno == EINTR);
            if ((n <= 0 && !retry) || written == input.size()) {
                close(inFd);
                inFd = -1;
            }
        }
        // A hang-up can arrive with data still in the pipe, so reading goes on until read returns
        // 0 or fails.
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            ssize_t n = read(outPipe[0], buf, sizeof buf);
            if (n <= 0)
                break;
            r.out.append(buf, size_t(n));
        }
    }
    if (inFd >= 0)
        close(inFd);
    close(outPipe[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

ProcessResult RunPython(const std::string& script, const std::vector<std::string>& args, const std::string& input)
{
    std::string dir = MakeTempDir("py");
    std::string path = dir + "/script.py";
    WriteFile(path, script);
    std::vector<std::string> argv{TOLVA_TEST_PYTHON, path};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(argv, input);
}

// A file that cannot be opened reads as an empty string, so polling callers simply try again.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    // The stream is flushed and closed on return, so a program started next, such as the Python
    // script's interpreter or the Redis server, can read the file.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

} // namespace tolva_test

namespace tolva_test {

bool ReturnsInTime(const std::vector<std::string>& fifos, const std::function<void()>& call, int timeoutMilliseconds)
{
    std::atomic<bool> done{false};
    std::thread runner([&] {
        call();
        done = true;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
    while (!done && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Fixed before the release below, so a call that returns only with that help still counts as
    // late.
    const bool inTime = done;
    // A reader blocked in open() gets a writer, then the end of the data.
    while (!done) {
        for (const std::string& fifo : fifos) {
            // Without O_NONBLOCK this open would itself block on a FIFO that has no reader; with
            // it the open fails and the next round tries again.
            const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The thread uses done and call by reference, so it must end before this function returns.
    runner.join();
    return inTime;
}

} // namespace tolva_test
