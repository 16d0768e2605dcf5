// Does what a host does with a plug-in, in a process that does not link the
// library: loads it with dlopen (and through it the library), creates, uses
// and disposes an instance, unloads it with dlclose, and does it all again.
// Reports one "name value" line each; a sanitizer's leak check after each
// unload ends the process with 7 when the unload left memory behind; without
// one, a round that keeps 32 KiB or more of the heap in use shows it (the
// sanitizers' heaps report nothing there).
// usage: UnloadHost PLUGIN LIBRARY CYCLES START-UP-COUNT-SYMBOL [fork] (the
// mangled name of the library's Internal::LibraryStartUpCount, read through a
// handle of the library itself, so any plug-in that links it will do). With
// "fork", each round also forks a copy of the process once the instance was
// used (the library's threads running), which disposes it and unloads the
// plug-in on its own, as a probe in a child process does.
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <dlfcn.h>
#include <fstream>
#include <malloc.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern "C" int __lsan_do_recoverable_leak_check() __attribute__((weak));

namespace {

struct Plugin {
    void* (*create)(const char*);
    int (*use)(void*);
    void (*dispose)(void*);
    int (*instancesMade)();
};

// The library's start-up count, through a handle of its own that is given
// back at once.
int LibraryStartUps(const std::string& library, const char* symbol)
{
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return -1;
    auto count = reinterpret_cast<int (*)()>(dlsym(handle, symbol));
    const int n = count ? count() : -2;
    dlclose(handle);
    return n;
}

std::string RealPath(const char* path)
{
    char resolved[PATH_MAX];
    return realpath(path, resolved) ? resolved : path;
}

// Whether /proc/self/maps lists the file.
bool Mapped(const std::string& file)
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        const size_t slash = line.find('/');
        if (slash != std::string::npos && line.compare(slash, std::string::npos, file) == 0)
            return true;
    }
    return false;
}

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

// A joined thread may stay listed for a moment after its join.
int ThreadsAfterJoins(int expected)
{
    int n = Threads();
    for (int i = 0; i < 2000 && n > expected; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        n = Threads();
    }
    return n;
}

template <class T> bool Resolve(void* handle, const char* name, T& out)
{
    out = reinterpret_cast<T>(dlsym(handle, name));
    if (!out)
        std::fprintf(stderr, "missing %s\n", name);
    return out != nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5 && !(argc == 6 && std::string(argv[5]) == "fork"))
        return 2;
    const bool forkProbe = argc == 6;
    const std::string plugin = RealPath(argv[1]), library = RealPath(argv[2]);
    const int cycles = std::atoi(argv[3]);
    // A sanitizer starts a thread of its own with the first thread.
    std::thread([] {}).join();
    const int threadsBefore = Threads();
    std::size_t heapBefore = 0;
    std::printf("start.mapped %d %d\n", Mapped(plugin), Mapped(library));
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        void* handle = dlopen(plugin.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            std::fprintf(stderr, "%s\n", dlerror());
            return 3;
        }
        Plugin p{};
        if (!Resolve(handle, "TolvaTestPluginCreate", p.create) || !Resolve(handle, "TolvaTestPluginUse", p.use) ||
            !Resolve(handle, "TolvaTestPluginDispose", p.dispose) ||
            !Resolve(handle, "TolvaTestPluginInstancesMade", p.instancesMade))
            return 4;
        std::printf("%d.loaded.mapped %d %d\n", cycle, Mapped(plugin), Mapped(library));
        std::printf("%d.loaded.start-ups %d\n", cycle, LibraryStartUps(library, argv[4]));
        void* instance = p.create(plugin.c_str());
        std::printf("%d.created.instances %d\n", cycle, p.instancesMade());
        std::printf("%d.used %d\n", cycle, instance ? p.use(instance) : -1);
        std::printf("%d.used.extra-threads %d\n", cycle, Threads() - threadsBefore);
        std::fflush(stdout);
        if (forkProbe) {
            const pid_t child = fork();
            if (child == 0) {
                alarm(10); // an unload that waits for the parent's threads would hang here
                p.dispose(instance);
                const int closed = dlclose(handle);
                std::printf("%d.probe.unloaded %d %d %d\n", cycle, closed, Mapped(plugin), Mapped(library));
                std::fflush(stdout);
                std::exit(0);
            }
            int status = 0;
            waitpid(child, &status, 0);
            std::printf("%d.probe.exit %d\n", cycle, WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
        }
        p.dispose(instance);
        std::fflush(stdout);
        const int closed = dlclose(handle);
        std::printf("%d.unloaded.dlclose %d\n", cycle, closed);
        std::printf("%d.unloaded.mapped %d %d\n", cycle, Mapped(plugin), Mapped(library));
        std::printf("%d.unloaded.extra-threads %d\n", cycle, ThreadsAfterJoins(threadsBefore) - threadsBefore);
        // Only from the second round: the first loads dependencies that stay.
        const std::size_t heap = mallinfo2().uordblks;
        if (cycle > 1)
            std::printf("%d.unloaded.heap-kept-under-32k %d\n", cycle, heap < heapBefore + 32 * 1024);
        heapBefore = heap;
        std::fflush(stdout);
        if (__lsan_do_recoverable_leak_check && __lsan_do_recoverable_leak_check() != 0)
            return 7;
    }
    return 0;
}
