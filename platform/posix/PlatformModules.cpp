#include "platform/PlatformModules.h"

#include "foundation/ZTErrName.h"
#include "platform/PlatformDefaults.h"

#include <climits>
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

TOLVA_BEGIN_NAMESPACE
namespace Platform {
namespace {

constexpr int kBadExecutableFormat = -2012;

// Ordinary statics: the shut-down loads no module.
std::mutex& SearchFolderLock()
{
    static std::mutex m;
    return m;
}
std::string& SearchFolder()
{
    static std::string s;
    return s;
}

class PosixModules final : public IModules {
public:
    void* Load(const std::string& path, int& code) override;
    int Unload(void* handle) override;
    void* Symbol(void* handle, const char* name) override;
    void* OfAddress(const void* address) override;
    bool FilePath(void* handle, std::string& path) override;
    std::string ExecutableFilePath() override;
};

} // namespace

IModules::~IModules() = default;

IModules& Defaults::Modules()
{
    return Defaults::NeverDestroyed<PosixModules>();
}

void* ModuleLoad(const std::string& path, int& code)
{
    return GetModules().Load(path, code);
}

int ModuleUnload(void* handle)
{
    return GetModules().Unload(handle);
}

void* ModuleSymbol(void* handle, const char* name)
{
    return GetModules().Symbol(handle, name);
}

void* ModuleOfAddress(const void* address)
{
    return GetModules().OfAddress(address);
}

bool ModuleFilePath(void* handle, std::string& path)
{
    return GetModules().FilePath(handle, path);
}

std::string ExecutableFilePath()
{
    return GetModules().ExecutableFilePath();
}

void* PosixModules::Load(const std::string& path, int& code)
{
    dlerror();
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle) {
        code = eNoErr;
        return handle;
    }
    const char* text = dlerror();
    std::string why = text ? text : "";
    struct stat st {};
    if (stat(path.c_str(), &st) != 0)
        code = eFMFileNotFound;
    else if (why.find("invalid ELF header") != std::string::npos || why.find("wrong ELF class") != std::string::npos ||
             why.find("file too short") != std::string::npos || why.find("ELF file") != std::string::npos)
        code = kBadExecutableFormat;
    else if (why.find("cannot open shared object file") != std::string::npos)
        code = eFMFileNotFound; // a dependency is missing
    else
        code = eGenericErr;
    return nullptr;
}

int PosixModules::Unload(void* handle)
{
    return handle && dlclose(handle) == 0 ? eNoErr : eGenericErr;
}

void* PosixModules::Symbol(void* handle, const char* name)
{
    if (!handle || !name)
        return nullptr;
    return dlsym(handle, name);
}

void* PosixModules::OfAddress(const void* address)
{
    Dl_info info{};
    struct link_map* map = nullptr;
    if (!address || !dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) || !map)
        return nullptr;
    // glibc's module handles are the loader's link-map records.
    return map;
}

bool PosixModules::FilePath(void* handle, std::string& path)
{
    path.clear();
    struct link_map* map = nullptr;
    if (!handle || dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map)
        return false;
    if (!map->l_name || !*map->l_name) {
        path = ExecutableFilePath();
        return !path.empty();
    }
    char resolved[PATH_MAX];
    path = realpath(map->l_name, resolved) ? resolved : map->l_name;
    return true;
}

std::string PosixModules::ExecutableFilePath()
{
    char buffer[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

void SetLibrarySearchFolder(const std::string& folder)
{
    std::lock_guard<std::mutex> lock(SearchFolderLock());
    SearchFolder() = folder;
}

std::string GetLibrarySearchFolder()
{
    std::lock_guard<std::mutex> lock(SearchFolderLock());
    return SearchFolder();
}

} // namespace Platform
TOLVA_END_NAMESPACE
