#include "foundation/UtilsDLL.h"

#include "files/ZCStPath.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "platform/PlatformLifetime.h"
#include "platform/PlatformModules.h"

#include <map>
#include <mutex>

TOLVA_BEGIN_NAMESPACE
namespace Utils {
namespace {

// Loads this library made, per module; the loader itself keeps no count
// that can be read.
struct LoadCounts {
    std::mutex lock;
    std::map<void*, int> counts;
};

LoadCounts& Counts()
{
    // Never destroyed by the runtime: the shut-down releases modules (resource
    // containers of module files), at exit after the static objects ended.
    return Platform::Defaults::NeverDestroyed<LoadCounts>();
}

void CountLoad(void* handle, int delta)
{
    LoadCounts& c = Counts();
    std::lock_guard<std::mutex> lock(c.lock);
    auto it = c.counts.find(handle);
    if (delta > 0) {
        ++c.counts[handle];
    } else if (it != c.counts.end() && --it->second <= 0) {
        c.counts.erase(it);
    }
}

ZTNativeDLLRefType* AsHandle(void* p)
{
    return static_cast<ZTNativeDLLRefType*>(p);
}

} // namespace

int LoadDLL(const FM::ZCStPath& path, ZTNativeDLLRefType*& out)
{
    out = nullptr;
    if (!path.IsExist())
        return eFMIllegalPathRef;
    return TryLoadDLL(path, out);
}

int TryLoadDLL(const FM::ZCStPath& path, ZTNativeDLLRefType*& out)
{
    out = nullptr;
    // The loader adds no default extension, so the path goes as it is.
    int code = eNoErr;
    void* handle = nullptr;
    if (int err = Detail::NoThrowCode([&] {
            handle = Platform::ModuleLoad(path.GetNativePathString().c_str(), code);
            if (handle)
                CountLoad(handle, +1);
            return eNoErr;
        })) {
        // Loaded but not counted: nobody would ever release it.
        if (handle)
            Platform::ModuleUnload(handle);
        return err;
    }
    if (!handle)
        return code;
    out = AsHandle(handle);
    return eNoErr;
}

int ReleaseDLL(ZTNativeDLLRefType*& handle)
{
    if (!handle)
        return eNoErr;
    ZTNativeDLLRefType* h = handle;
    handle = nullptr;
    return ReduceDLLRetainCount(h);
}

int ReduceDLLRetainCount(ZTNativeDLLRefType* handle)
{
    if (!handle)
        return eMemNullPointer;
    CountLoad(handle, -1);
    return Platform::ModuleUnload(handle);
}

void* GetSymbol(ZTNativeDLLRefType* handle, const char* name)
{
    return Platform::ModuleSymbol(handle, name);
}

int GetSymbol(ZTNativeDLLRefType* handle, const char* name, void*& address)
{
    address = Platform::ModuleSymbol(handle, name);
    return address ? eNoErr : eGenericErr;
}

void* GetSymbolIfExist(ZTNativeDLLRefType* handle, const char* name)
{
    return GetSymbol(handle, name);
}

int GetSymbolIfExist(ZTNativeDLLRefType* handle, const char* name, void*& address)
{
    return GetSymbol(handle, name, address);
}

int GetNativeDLLRefOfFunction(const void* address, ZTNativeDLLRefType*& out)
{
    out = AsHandle(Platform::ModuleOfAddress(address));
    return out ? eNoErr : eDLLNotFound;
}

int GetPathToOpenDLL(ZTNativeDLLRefType* handle, FM::ZCStPath& path)
{
    path.Clear();
    return Detail::NoThrowCode([&] {
        std::string text;
        if (Platform::ModuleFilePath(handle, text))
            path = FM::ZCStPath(text.c_str());
        return eNoErr;
    });
}

int GetPathToCurrentApplication(FM::ZCStPath& path)
{
    path.Clear();
    return Detail::NoThrowCode([&] {
        const std::string text = Platform::ExecutableFilePath();
        if (!text.empty())
            path = FM::ZCStPath(text.c_str());
        return eNoErr;
    });
}

int GetDLLRetainCount(ZTNativeDLLRefType* handle)
{
    LoadCounts& c = Counts();
    std::lock_guard<std::mutex> lock(c.lock);
    auto it = c.counts.find(handle);
    return it == c.counts.end() ? -2 : it->second;
}

ZCStDllSearchDirectory::ZCStDllSearchDirectory(const FM::ZCStPath& folder, const char* subPath)
{
    // Without memory no search folder is set, as for a folder that is not valid.
    Detail::NoThrowCode([&] {
        FM::ZCStPath joined(folder);
        std::string rest = subPath ? subPath : "";
        for (char& ch : rest)
            if (ch == '\\')
                ch = '/';
        size_t start = 0;
        while (start <= rest.size()) {
            size_t end = rest.find('/', start);
            if (end == std::string::npos)
                end = rest.size();
            if (end > start)
                joined.Append(rest.substr(start, end - start).c_str());
            start = end + 1;
        }
        Platform::SetLibrarySearchFolder(joined.IsValid() ? joined.GetNativePathString().c_str() : "");
        return eNoErr;
    });
}

ZCStDllSearchDirectory::~ZCStDllSearchDirectory()
{
    Platform::SetLibrarySearchFolder(std::string());
}

ZCDLLInterface::~ZCDLLInterface()
{
    m_procAddresses.clear();
}

void ZCDLLInterface::AssertProcAddressMap() const
{
    for ([[maybe_unused]] const auto& entry : m_procAddresses) {
    }
}

} // namespace Utils
TOLVA_END_NAMESPACE
