#include "component/ZCNativeProcessFunc.h"

#include "foundation/UtilsDLL.h"
#include "foundation/ZCFixedString.h"
#include "foundation/ZTErrName.h"

TOLVA_BEGIN_NAMESPACE

ZCNativeProcessFunc::ZCNativeProcessFunc() : ZUValidatable(eSomeThingNotInitailzed) {}

ZCNativeProcessFunc::ZCNativeProcessFunc(const FM::ZCStPath& modulePath, const char* functionName)
    : ZUValidatable(eSomeThingNotInitailzed)
{
    LoadProcessFunc(modulePath, functionName);
}

ZCNativeProcessFunc::~ZCNativeProcessFunc()
{
    Release();
}

void ZCNativeProcessFunc::Release()
{
    if (m_Module != nullptr)
        Utils::ReleaseDLL(m_Module);
    m_Module = nullptr;
}

int ZCNativeProcessFunc::LoadProcessFunc(const FM::ZCStPath& modulePath, const char* functionName)
{
    Release();
    m_Main = nullptr;
    m_Alloc = m_Dealloc = nullptr;
    m_Path = modulePath;
    {
        Utils::ZCStDllSearchDirectory search(FM::ZCStPath(eLocalDomain, eTolvaAppDataFolder),
                                             "Modules\\AdditionalDLLs_x86");
        SetError(Utils::LoadDLL(modulePath, m_Module));
    }
    if (GetError() != eNoErr)
        return GetError();
    const char* name = functionName != nullptr ? functionName : "";
    m_Alloc = reinterpret_cast<AllocFunc>(GetAFuncIfExists(ZCFixedString<63>(name, "_Alloc").c_str()));
    m_Dealloc = reinterpret_cast<AllocFunc>(GetAFuncIfExists(ZCFixedString<63>(name, "_Dealloc").c_str()));
    if (IsValid())
        m_Main = reinterpret_cast<MainProcessFunc>(GetAFunc(name));
    return GetError();
}

void ZCNativeProcessFunc::UnloadProcessFunc()
{
    Release();
    // Stale addresses would point into the unloaded module.
    m_Main = nullptr;
    m_Alloc = m_Dealloc = nullptr;
    SetError(eSomeThingNotInitailzed);
}

void* ZCNativeProcessFunc::GetAFunc(const char* name)
{
    if (!IsValid())
        return nullptr;
    void* address = nullptr;
    SetError(Utils::GetSymbol(m_Module, name, address));
    return address;
}

void* ZCNativeProcessFunc::GetAFuncIfExists(const char* name) const
{
    return m_Module != nullptr ? Utils::GetSymbolIfExist(m_Module, name) : nullptr;
}

void ZCNativeProcessFunc::CallAllocForProcessFunc(char* a, char* b, ZPAPI_PROCESS_MEMORY::ExternStruct* e) const
{
    if (m_Alloc != nullptr)
        m_Alloc(a, b, e);
}

ZCPluginVecLibSetup::ZCPluginVecLibSetup(ZCNativeProcessFunc& module)
{
    InitVecLibSetupPtrs(module);
}

ZCPluginVecLibSetup::ZCPluginVecLibSetup(ZCNativeProcessFunc& module, int arg)
{
    InitVecLibSetupPtrs(module);
    PrepareNewVecLibSetup(arg);
}

void ZCPluginVecLibSetup::InitVecLibSetupPtrs(ZCNativeProcessFunc& module)
{
    m_Get = reinterpret_cast<GetSetupFunc>(module.GetAFunc("GetVecLibSetupPtr"));
    m_Dispose = reinterpret_cast<DisposeSetupFunc>(module.GetAFunc("DisposeVecLibSetupPtr"));
}

void ZCPluginVecLibSetup::PrepareNewVecLibSetup(int arg)
{
    Dispose();
    if (m_Get != nullptr)
        m_Setup = m_Get(arg);
}

void ZCPluginVecLibSetup::Dispose()
{
    if (m_Setup != 0 && m_Dispose != nullptr)
        m_Dispose(&m_Setup);
    m_Setup = 0;
}

TOLVA_END_NAMESPACE
