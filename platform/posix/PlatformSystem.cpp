#include "platform/PlatformSystem.h"

#include "foundation/ZTErrName.h"
#include "platform/ConvertErrorPOSIX.h"
#include "platform/PlatformDefaults.h"
#include "platform/posix/PosixChildProcesses.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <new>
#include <poll.h>
#include <pthread.h>
#include <spawn.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

extern char** environ;

TOLVA_BEGIN_NAMESPACE
namespace Platform {
namespace {

int SpawnFailure(int error)
{
    const int code = ConvertErrorPOSIX(error);
    return code != 0 ? code : eAppLaunchFailed;
}

int Spawn(const std::vector<std::string>& argv, const posix_spawn_file_actions_t* actions, pid_t& pid,
          const posix_spawnattr_t* attributes = nullptr)
{
    if (argv.empty() || argv[0].empty())
        return eAppLaunchFailed;
    std::vector<char*> args;
    try {
        args.reserve(argv.size() + 1); // the pushes below then cannot throw
    } catch (const std::bad_alloc&) {
        return eMemNewFailed;
    }
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const int rc = argv[0].find('/') != std::string::npos
                       ? posix_spawn(&pid, args[0], actions, attributes, args.data(), environ)
                       : posix_spawnp(&pid, args[0], actions, attributes, args.data(), environ);
    return rc == 0 ? 0 : SpawnFailure(rc);
}

int WaitFor(pid_t pid, int options, int& status)
{
    for (;;) {
        const pid_t r = waitpid(pid, &status, options);
        if (r >= 0 || errno != EINTR)
            return r;
    }
}

int ExitCodeOf(int status)
{
    return WIFEXITED(status) ? WEXITSTATUS(status) : eAppTerminateFailed;
}

class FileActions {
public:
    FileActions() { posix_spawn_file_actions_init(&m_Actions); }
    ~FileActions() { posix_spawn_file_actions_destroy(&m_Actions); }
    posix_spawn_file_actions_t* get() { return &m_Actions; }

private:
    posix_spawn_file_actions_t m_Actions;
};

// Starts the child as the leader of a process group of its own, so that
// ending the group on a time-out ends what the child started too.
class OwnProcessGroup {
public:
    OwnProcessGroup() : m_initialised(posix_spawnattr_init(&m_Attributes) == 0)
    {
        m_ready = m_initialised && posix_spawnattr_setpgroup(&m_Attributes, 0) == 0 &&
                  posix_spawnattr_setflags(&m_Attributes, POSIX_SPAWN_SETPGROUP) == 0;
    }
    ~OwnProcessGroup()
    {
        if (m_initialised)
            posix_spawnattr_destroy(&m_Attributes);
    }
    const posix_spawnattr_t* get() const { return m_ready ? &m_Attributes : nullptr; }

private:
    posix_spawnattr_t m_Attributes;
    bool m_initialised;
    bool m_ready = false;
};

std::mutex g_memoryLock;
bool g_memoryOverridden = false;
MemoryStatus g_memoryOverride;

class HardwareCPUID : public ICPUIDSource {
public:
    CPUIDRegisters Leaf(uint32_t leaf) override
    {
        CPUIDRegisters r;
#if defined(__x86_64__) || defined(__i386__)
        __cpuid_count(leaf, 0, r.eax, r.ebx, r.ecx, r.edx);
#else
        (void)leaf;
#endif
        return r;
    }
    uint64_t ExtendedControlRegister0() override
    {
#if defined(__x86_64__) || defined(__i386__)
        uint32_t low = 0, high = 0;
        __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
        return (uint64_t(high) << 32) | low;
#else
        return 0;
#endif
    }
};

// The default memory status source: /proc, or the figures fixed by tests.
class ProcMemoryStatus final : public IMemoryStatusSource {
public:
    bool Status(MemoryStatus& out) override;
};

uint64_t FieldKilobytes(const std::string& text, const char* name)
{
    const std::string key = std::string(name) + ":";
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.compare(0, key.size(), key) != 0)
            continue;
        unsigned long long value = 0;
        if (std::sscanf(line.c_str() + key.size(), "%llu", &value) == 1)
            return uint64_t(value) * 1024;
    }
    return 0;
}

std::string ReadSmallFile(const char* path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Forgotten children are reaped by one thread that the library's shut-down
// stops and joins, so no thread is left in library code once it is unloaded;
// the next spawn after a stop (a new start-up) starts it again. Without that
// thread (it could not start, a stop is running, or this is a forked copy of
// the process) they are reaped at later spawns.
class ChildReaper {
public:
    static ChildReaper& Instance();

    // Starts a child and keeps it for reaping. Room for it is made before it
    // starts, so a started child is always kept.
    int SpawnAndKeep(const std::vector<std::string>& argv, const posix_spawn_file_actions_t* actions)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        ReapEnded();
        try {
            m_children.reserve(m_children.size() + 1);
        } catch (const std::bad_alloc&) {
            return eMemNewFailed;
        }
        pid_t pid = 0;
        if (const int code = Spawn(argv, actions, pid))
            return code;
        m_children.push_back(pid);
        if (m_forked)
            return 0;
        if (!m_stopped && !m_threadRunning)
            m_threadRunning = pthread_create(&m_thread, nullptr, &ThreadEntry, this) == 0;
        m_wake.notify_one();
        return 0;
    }

    // Stops run one at a time: the flag is cleared only once the thread it
    // stopped was joined.
    void Stop()
    {
        std::lock_guard<std::mutex> one(m_stopLock);
        bool join = false;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_stopped = true;
            join = m_threadRunning;
            m_threadRunning = false;
            if (join)
                m_wake.notify_one();
        }
        if (join)
            pthread_join(m_thread, nullptr);
        std::lock_guard<std::mutex> guard(m_lock);
        ReapEnded();
        m_stopped = false;
    }

private:
    static void* ThreadEntry(void* self)
    {
        try {
            static_cast<ChildReaper*>(self)->Run();
        } catch (...) {
        }
        return nullptr;
    }

    void Run()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        while (!m_stopped) {
            ReapEnded();
            if (m_children.empty())
                m_wake.wait(lock, [this] { return m_stopped || !m_children.empty(); });
            else
                m_wake.wait_for(lock, std::chrono::milliseconds(20), [this] { return m_stopped; });
        }
    }

    // Called with the lock held.
    void ReapEnded()
    {
        m_children.erase(std::remove_if(m_children.begin(), m_children.end(),
                                        [](pid_t pid) {
                                            int status = 0;
                                            // Gone too when someone else reaped it (ECHILD).
                                            return WaitFor(pid, WNOHANG, status) != 0;
                                        }),
                         m_children.end());
    }

    template <class T, class Tag> friend T& Defaults::NeverDestroyed();
    ChildReaper() { pthread_atfork(&BeforeFork, &AfterForkInParent, &AfterForkInChild); }

    // A forked copy has no reaper thread and none of the parent's children;
    // its exit must not wait for the thread, nor use the condition variable
    // that thread was waiting on, nor the stop lock a thread of the parent
    // may hold: it gets fresh ones, so that freeing the reaper there (an
    // unload) does not wait for a waiter that is not there.
    static void BeforeFork() { Instance().m_lock.lock(); }
    static void AfterForkInParent() { Instance().m_lock.unlock(); }
    static void AfterForkInChild()
    {
        ChildReaper& r = Instance();
        r.m_forked = true;
        r.m_threadRunning = false;
        r.m_children.clear();
        ::new (static_cast<void*>(&r.m_wake)) std::condition_variable;
        ::new (static_cast<void*>(&r.m_stopLock)) std::mutex;
        r.m_lock.unlock();
    }

    std::mutex m_stopLock;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::vector<pid_t> m_children;
    pthread_t m_thread{};
    bool m_threadRunning = false;
    bool m_stopped = false;
    bool m_forked = false;
};

ChildReaper& ChildReaper::Instance()
{
    // Never destroyed by the runtime: the shut-down that stops it runs at
    // exit after the static objects ended. Freed at unload, once stopped.
    return Defaults::NeverDestroyed<ChildReaper>();
}

} // namespace

namespace Posix {

int SpawnDetached(const std::vector<std::string>& argv)
{
    FileActions actions;
    posix_spawn_file_actions_addopen(actions.get(), 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(actions.get(), 2, "/dev/null", O_WRONLY, 0);
    return ChildReaper::Instance().SpawnAndKeep(argv, actions.get());
}

void StopChildReaper()
{
    ChildReaper::Instance().Stop();
}

} // namespace Posix

void StopOwnThreads()
{
    Posix::StopChildReaper();
}

namespace Posix {

int RunChildAndCapture(const std::vector<std::string>& argv, unsigned timeoutMilliseconds, std::size_t outputCap,
                       std::string& output, ChildRunResult& result)
{
    // All the room the output may take, before a pipe or child exists: the
    // reads below then never allocate, and nothing can throw past them.
    try {
        output.reserve(std::max(output.size(), outputCap));
    } catch (const std::bad_alloc&) {
        return eMemNewFailed;
    }
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return SpawnFailure(errno);
    pid_t pid = 0;
    {
        FileActions actions;
        posix_spawn_file_actions_adddup2(actions.get(), fds[1], 1);
        posix_spawn_file_actions_adddup2(actions.get(), fds[1], 2);
        const OwnProcessGroup group;
        if (group.get() == nullptr) {
            close(fds[0]);
            close(fds[1]);
            return eAppLaunchFailed;
        }
        const int code = Spawn(argv, actions.get(), pid, group.get());
        close(fds[1]);
        if (code != 0) {
            close(fds[0]);
            return code;
        }
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
    char buffer[4096];
    auto drain = [&](int waitMs) {
        // Reads what the pipe holds; false at its end.
        pollfd p{fds[0], POLLIN, 0};
        const int ready = poll(&p, 1, waitMs);
        if (ready <= 0)
            return ready == 0 || errno == EINTR;
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n < 0)
            return errno == EINTR || errno == EAGAIN;
        if (n == 0)
            return false;
        // Past the cap the bytes are read and dropped, so the child never blocks.
        if (output.size() < outputCap)
            output.append(buffer, std::min<std::size_t>(std::size_t(n), outputCap - output.size()));
        return true;
    };
    bool open = true;
    int status = 0;
    for (;;) {
        if (WaitFor(pid, WNOHANG, status) == pid) {
            // Ended: take what is left without waiting for processes that
            // inherited the pipe.
            while (open) {
                pollfd p{fds[0], POLLIN, 0};
                if (poll(&p, 1, 0) <= 0)
                    break;
                open = drain(0);
            }
            close(fds[0]);
            result.exitCode = ExitCodeOf(status);
            result.timedOut = false;
            return 0;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            break;
        const int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count()) + 1;
        if (open)
            open = drain(std::min(left, 20));
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min(left, 5)));
    }
    // The group is the child's own; while the child is not reaped its id
    // cannot be taken by another group.
    if (kill(-pid, SIGKILL) != 0)
        kill(pid, SIGKILL);
    WaitFor(pid, 0, status);
    close(fds[0]);
    result.timedOut = true;
    return 0;
}

} // namespace Posix

int CurrentProcessId()
{
    return int(getpid());
}

void ParseMemoryStatus(const std::string& meminfo, const std::string& selfStatus, uint64_t addressSpace,
                       MemoryStatus& out)
{
    out.totalPhysical = FieldKilobytes(meminfo, "MemTotal");
    out.availablePhysical = FieldKilobytes(meminfo, "MemAvailable");
    if (out.availablePhysical == 0)
        out.availablePhysical = FieldKilobytes(meminfo, "MemFree");
    out.totalPageFile = out.totalPhysical + FieldKilobytes(meminfo, "SwapTotal");
    out.availablePageFile = out.availablePhysical + FieldKilobytes(meminfo, "SwapFree");
    const uint64_t used = FieldKilobytes(selfStatus, "VmSize");
    out.totalVirtual = addressSpace;
    out.availableVirtual = used < addressSpace ? addressSpace - used : 0;
}

bool GetMemoryStatus(MemoryStatus& out)
{
    return GetMemoryStatusSource().Status(out);
}

IMemoryStatusSource::~IMemoryStatusSource() = default;

IMemoryStatusSource& Defaults::MemoryStatusSource()
{
    return Defaults::NeverDestroyed<ProcMemoryStatus>();
}

void Defaults::ResetMemoryStatusSource()
{
    SetMemoryStatusOverride(nullptr);
}

bool ProcMemoryStatus::Status(MemoryStatus& out)
{
    {
        std::lock_guard<std::mutex> guard(g_memoryLock);
        if (g_memoryOverridden) {
            out = g_memoryOverride;
            return true;
        }
    }
    uint64_t addressSpace = uint64_t(1) << 47; // the user half of a 48-bit address space
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < addressSpace)
        addressSpace = limit.rlim_cur;
    const std::string meminfo = ReadSmallFile("/proc/meminfo");
    if (meminfo.empty())
        return false;
    ParseMemoryStatus(meminfo, ReadSmallFile("/proc/self/status"), addressSpace, out);
    return true;
}

void SetMemoryStatusOverride(const MemoryStatus* status)
{
    std::lock_guard<std::mutex> guard(g_memoryLock);
    g_memoryOverridden = status != nullptr;
    if (status != nullptr)
        g_memoryOverride = *status;
}

ICPUIDSource::~ICPUIDSource() = default;

ICPUIDSource& Defaults::CPUIDSource()
{
    return Defaults::NeverDestroyed<HardwareCPUID>();
}

void RaiseBreakpoint()
{
    std::raise(SIGTRAP);
}

} // namespace Platform
TOLVA_END_NAMESPACE
