#pragma once
// A plug-in's native process module: loading it, its process entry points
// and the vector-library setup some modules provide.
#include "files/ZCStPath.h"
#include "foundation/TolvaNamespace.h"
#include "foundation/ZUValidatable.h"

#include <cstdint>

TOLVA_BEGIN_NAMESPACE

struct ZTNativeDLLRefType;

// The records the process code exchanges with the algorithm; their layout
// belongs to the algorithm shell.
namespace ZPAPI_PROCESS_MEMORY {
struct TolvaSoundBuf;
struct ExternStruct;
struct sNativeShellInfo;
} // namespace ZPAPI_PROCESS_MEMORY

class TOLVA_API ZCNativeProcessFunc : public ZUValidatable {
public:
    using MainProcessFunc = void (*)(ZPAPI_PROCESS_MEMORY::TolvaSoundBuf* inputs, int, int,
                                     ZPAPI_PROCESS_MEMORY::TolvaSoundBuf* outputs, int, int*, char*, char*,
                                     ZPAPI_PROCESS_MEMORY::ExternStruct*, ZPAPI_PROCESS_MEMORY::sNativeShellInfo*);
    using AllocFunc = void (*)(char*, char*, ZPAPI_PROCESS_MEMORY::ExternStruct*);

    // Nothing loaded: -7.
    ZCNativeProcessFunc();
    ZCNativeProcessFunc(const FM::ZCStPath& modulePath, const char* functionName);
    ZCNativeProcessFunc(const ZCNativeProcessFunc&) = delete;
    ZCNativeProcessFunc& operator=(const ZCNativeProcessFunc&) = delete;
    ~ZCNativeProcessFunc() override;

    // Loads the module while the library search folder is the maker's
    // "Modules/AdditionalDLLs_x86" folder, then looks up "<name>_Alloc" and
    // "<name>_Dealloc" (optional) and the main entry <name> (its look-up
    // result becomes the error code).
    int LoadProcessFunc(const FM::ZCStPath& modulePath, const char* functionName);
    // Releases the module, clears the entry addresses and sets -7.
    void UnloadProcessFunc();

    // A missing entry makes the object invalid.
    void* GetAFunc(const char* name);
    void* GetAFuncIfExists(const char* name) const;

    MainProcessFunc GetMainProcessFunc() const { return m_Main; }
    AllocFunc GetProcessAllocFunc() const { return m_Alloc; }
    AllocFunc GetProcessDeallocFunc() const { return m_Dealloc; }
    void CallAllocForProcessFunc(char* a, char* b, ZPAPI_PROCESS_MEMORY::ExternStruct* e) const;
    const FM::ZCStPath& GetModulePath() const { return m_Path; }

private:
    void Release();

    FM::ZCStPath m_Path;
    ZTNativeDLLRefType* m_Module = nullptr;
    MainProcessFunc m_Main = nullptr;
    AllocFunc m_Alloc = nullptr;
    AllocFunc m_Dealloc = nullptr;
};

class TOLVA_API ZCPluginVecLibSetup {
public:
    using GetSetupFunc = int32_t (*)(int);
    using DisposeSetupFunc = void (*)(int32_t*);

    ZCPluginVecLibSetup() = default;
    explicit ZCPluginVecLibSetup(ZCNativeProcessFunc& module);
    ZCPluginVecLibSetup(ZCNativeProcessFunc& module, int arg);

    // "GetVecLibSetupPtr" then "DisposeVecLibSetupPtr"; a module without
    // them becomes invalid.
    void InitVecLibSetupPtrs(ZCNativeProcessFunc& module);
    // Disposes a held setup, then gets a new one.
    void PrepareNewVecLibSetup(int arg);
    // Disposes a held setup and clears the word, so a second call does nothing.
    void Dispose();

    int32_t GetSetup() const { return m_Setup; }
    GetSetupFunc GetGetFunc() const { return m_Get; }
    DisposeSetupFunc GetDisposeFunc() const { return m_Dispose; }

private:
    GetSetupFunc m_Get = nullptr;
    DisposeSetupFunc m_Dispose = nullptr;
    int32_t m_Setup = 0;
};

TOLVA_END_NAMESPACE
