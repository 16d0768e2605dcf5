#pragma once
// Native modules: loading, symbols, queries about loaded modules, the
// library search folder scope and the base of module interface wrappers.
#include "foundation/TolvaNamespace.h"

#include <map>
#include <string>

TOLVA_BEGIN_NAMESPACE

// Opaque handle of a loaded module; handles are ZTNativeDLLRefType*.
struct ZTNativeDLLRefType;

namespace FM {
class ZCStPath;
}

namespace Utils {

// -1012 when the path does not exist; otherwise TryLoadDLL.
TOLVA_API int LoadDLL(const FM::ZCStPath& path, ZTNativeDLLRefType*& out);
// out = null first; the loader's code of the error table on failure.
TOLVA_API int TryLoadDLL(const FM::ZCStPath& path, ZTNativeDLLRefType*& out);
// Frees a set handle and clears it.
TOLVA_API int ReleaseDLL(ZTNativeDLLRefType*& handle);
// One load less.
TOLVA_API int ReduceDLLRetainCount(ZTNativeDLLRefType* handle);

TOLVA_API void* GetSymbol(ZTNativeDLLRefType* handle, const char* name);
TOLVA_API int GetSymbol(ZTNativeDLLRefType* handle, const char* name, void*& address);
TOLVA_API void* GetSymbolIfExist(ZTNativeDLLRefType* handle, const char* name);
TOLVA_API int GetSymbolIfExist(ZTNativeDLLRefType* handle, const char* name, void*& address);

// The module holding an address, load count unchanged; 0 or -2004.
TOLVA_API int GetNativeDLLRefOfFunction(const void* address, ZTNativeDLLRefType*& out);
TOLVA_API int GetPathToOpenDLL(ZTNativeDLLRefType* handle, FM::ZCStPath& path);
TOLVA_API int GetPathToCurrentApplication(FM::ZCStPath& path);
// The number of loads this library made of the module and has not released;
// -2 for a module it did not load.
TOLVA_API int GetDLLRetainCount(ZTNativeDLLRefType* handle);

// Sets the library search folder to a folder joined with a sub-path (its
// elements separated by "\" or "/") and resets it when it ends.
class TOLVA_API ZCStDllSearchDirectory {
public:
    ZCStDllSearchDirectory(const FM::ZCStPath& folder, const char* subPath);
    ~ZCStDllSearchDirectory();
    ZCStDllSearchDirectory(const ZCStDllSearchDirectory&) = delete;
    ZCStDllSearchDirectory& operator=(const ZCStDllSearchDirectory&) = delete;
};

// Base of objects that wrap a module's interface: keeps the addresses of
// the procedures a derived class looked up.
class TOLVA_API ZCDLLInterface {
public:
    ZCDLLInterface() = default;
    virtual ~ZCDLLInterface();
    virtual int LoadInterface() = 0;
    virtual int UnloadInterface() = 0;
    void AssertProcAddressMap() const;

protected:
    std::map<std::string, void*> m_procAddresses;
};

} // namespace Utils
TOLVA_END_NAMESPACE
