// Loads the library with dlopen into a process that does not link it and
// reports what its start-up and shut-down did, one "name value" line each.
// usage: LibraryLoadProbe LIBRARY NAME... (the names, in the order of kNames,
// are the symbol names of the functions below, as the caller's copy of the
// library has them).
#include "foundation/ZCLibraryInit.h"

#include <cstdint>
#include <cstdio>
#include <dlfcn.h>
#include <string>
#include <vector>

namespace lib = TOLVA_NAMESPACE;

namespace {

struct Functions {
    uint64_t (*initFlags)();
    lib::ZCLibraryInit* (*libraryInit)();
    lib::ZTNativeDLLRefType* (*instance)();
    int (*dllMain)(lib::ZTNativeDLLRefType*, unsigned long, void*);
    void* (*manager)();
    std::vector<std::string> (*classes)();
    unsigned (*registrations)();
    int (*fonts)();
};

void Report(const Functions& f, void* handle, const char* stage)
{
    lib::ZCLibraryInit* init = f.libraryInit();
    std::printf("%s.flags 0x%llx\n", stage, static_cast<unsigned long long>(f.initFlags()));
    std::printf("%s.instance-is-handle %d\n", stage, static_cast<void*>(f.instance()) == handle);
    std::printf("%s.init %d\n", stage, init != nullptr);
    std::printf("%s.references %d\n", stage, init ? init->GetReferenceCount() : 0);
    std::printf("%s.manager %d\n", stage, f.manager() != nullptr);
    std::printf("%s.classes %zu\n", stage, f.classes().size());
    std::printf("%s.registrations %u\n", stage, f.registrations());
    std::printf("%s.fonts %d\n", stage, f.fonts());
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
    if (argc != 10)
        return 2;
    void* handle = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 3;
    }
    Functions f{};
    if (!Resolve(handle, argv[2], f.initFlags) || !Resolve(handle, argv[3], f.libraryInit) ||
        !Resolve(handle, argv[4], f.instance) || !Resolve(handle, argv[5], f.dllMain) ||
        !Resolve(handle, argv[6], f.manager) || !Resolve(handle, argv[7], f.classes) ||
        !Resolve(handle, argv[8], f.registrations) || !Resolve(handle, argv[9], f.fonts))
        return 4;
    Report(f, handle, "loaded");
    f.dllMain(f.instance(), lib::eProcessDetach, nullptr);
    Report(f, handle, "detached");
    f.dllMain(f.instance(), lib::eProcessAttach, nullptr);
    Report(f, handle, "attached");
    std::fflush(stdout);
    // Unloading runs the library's own shut-down once more.
    return dlclose(handle) == 0 ? 0 : 5;
}
