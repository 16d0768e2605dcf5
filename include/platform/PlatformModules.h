#pragma once
// Native modules of the process: the thin layer over the dynamic loader.
#include "foundation/TolvaNamespace.h"
#include "platform/PlatformServices.h"

#include <string>

TOLVA_BEGIN_NAMESPACE
namespace Platform {

// The inner-process dictionary module's file name below the machine-wide
// "Modules" folder.
inline constexpr const char* kInnerProcessDictionaryFileName = "InnerProcessDictionary_Win32.so";

// Loads a module (RTLD_NOW | RTLD_LOCAL). Null with a code of the error
// table on failure: -1002 missing file or dependency, -2012 not a loadable
// module of this machine, -1 otherwise.
TOLVA_API void* ModuleLoad(const std::string& path, int& code);
// One load less; 0, or -1 when the loader refuses.
TOLVA_API int ModuleUnload(void* handle);
TOLVA_API void* ModuleSymbol(void* handle, const char* name);
// The module that holds an address, without changing its load count.
TOLVA_API void* ModuleOfAddress(const void* address);
// The file of a loaded module (the executable's for the main program).
TOLVA_API bool ModuleFilePath(void* handle, std::string& path);
TOLVA_API std::string ExecutableFilePath();

// The service behind the calls above (installed through PlatformServices.h).
class TOLVA_API IModules {
public:
    virtual ~IModules();
    virtual void* Load(const std::string& path, int& code) = 0;
    virtual int Unload(void* handle) = 0;
    virtual void* Symbol(void* handle, const char* name) = 0;
    virtual void* OfAddress(const void* address) = 0;
    virtual bool FilePath(void* handle, std::string& path) = 0;
    virtual std::string ExecutableFilePath() = 0;
};

// The library search folder a bundle's module loads under. The loader
// cannot change its search path at run time, so the folder is recorded for
// inspection; modules find their dependencies through their RUNPATH.
TOLVA_API void SetLibrarySearchFolder(const std::string& folder);
TOLVA_API std::string GetLibrarySearchFolder();

} // namespace Platform
TOLVA_END_NAMESPACE
