#pragma once
// The process-wide resource manager: opens resource containers, loads,
// converts, counts, changes, writes back and releases resources. Every
// function other than RM::Init answers -4003 while no manager exists. Keys
// whose texts hold a NUL are refused with -3008.
#include "files/ZCResKey.h"
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"

#include <cstdint>
#include <vector>

TOLVA_BEGIN_NAMESPACE
// Opaque handle of a loaded module (see foundation/UtilsDLL.h).
struct ZTNativeDLLRefType;
namespace Utils {
class ZCStMemObj;
}
namespace FM {
class ZCStPath;
}

// Option bits of the library's start-up and of RM::Init.
enum ZEManagerInitOptions : uint64_t {
    eNoManagerInitOptions = 0,
    eRuntimeEnvironOption = 0x40,
    eInitResourceManager = 0x200,
    eInitPluginViewManager = 0x800,
    eInitUtils = 0x1000,
    eDllMainOption2000 = 0x2000,
    eDllMainOption4000 = 0x4000,
};

namespace RM {

// Resource state flags.
enum : uint32_t {
    eResAdded = 0x2,
    eResChanged = 0x4,
    eResMarkedForDelete = 0x10,
    eResRecordedOption = 0x100,
};

struct ZSResourceManagerInfo {
    int containers = 0;
    int retainCounts = 0;
    int resources = 0;
};

TOLVA_API int Init(uint64_t options, const char* ownerName);
TOLVA_API int Dispose();
TOLVA_API ZEManagerInitOptions GetRuntimeEnviron();
TOLVA_API void* GetResourceManagerObjectCurrent();
TOLVA_API const char* GetResourceManagerObjectCurrentOwnerName();
TOLVA_API void* GetResourceManagerObjectFromContainerPtr(ZTResContainerType* container);
TOLVA_API bool IsResContainerFromCurrentResourceManagerObject(ZTResContainerType* container);

TOLVA_API int OpenResContainer(const FM::ZCStPath& path, int permission, ZTResContainerType*& out, unsigned flags = 0);
TOLVA_API int AttachResContainer(ZTNativeDLLRefType* module, ZTResContainerType*& out, unsigned flags = 0);
TOLVA_API int CloseResContainer(ZTResContainerType*& container);
TOLVA_API int DetachResContainer(ZTResContainerType*& container);
TOLVA_API bool IsOpenResContainer(ZTResContainerType* container);
TOLVA_API bool IsBundleResContainer(ZTResContainerType* container);
TOLVA_API int IsResContainer(const FM::ZCStPath& path, bool& isContainer);
TOLVA_API unsigned GetRetainCount(const FM::ZCStPath& containerPath);
TOLVA_API unsigned GetRetainCount(ZTResContainerType* container);
TOLVA_API int GetOSRetainCount(ZTResContainerType* container);
TOLVA_API int GetContainerPath(ZTResContainerType* container, FM::ZCStPath& path);
TOLVA_API int GetHMODULE(ZTResContainerType* container, ZTNativeDLLRefType*& module);
TOLVA_API int GetPathToActualFile(ZTResContainerType* container, const ZCResKey& key, FM::ZCStPath& path);
TOLVA_API int GetPathToActualFile(ZTResContainerType* container, const char* type, int16_t id, FM::ZCStPath& path);
TOLVA_API int GetPathToTheoreticalFile(ZTResContainerType* container, const ZCResKey& key, FM::ZCStPath& path);
TOLVA_API int GetPathToTheoreticalFile(ZTResContainerType* container, const char* type, int16_t id, FM::ZCStPath& path);
// Seconds since 1970 of the resource's actual file.
TOLVA_API int GetModificationTime(ZTResContainerType* container, const ZCResKey& key, int64_t& seconds);
TOLVA_API int GetModificationTime(ZTResContainerType* container, const char* type, int16_t id, int64_t& seconds);
TOLVA_API int GetResTypeList(ZTResContainerType* container, std::vector<ZCFixedString<31>>& types);
TOLVA_API int GetResIDList(ZTResContainerType* container, const char* type, std::vector<ZCFixedString<31>>& ids);
TOLVA_API int GetResIDList(ZTResContainerType* container, const char* type, std::vector<short>& ids);
TOLVA_API bool DoesResourceExist(ZTResContainerType* container, const ZCResKey& key);
TOLVA_API bool DoesResourceExist(ZTResContainerType* container, const char* type, int16_t id);
TOLVA_API int GetRawResSize(ZTResContainerType* container, const ZCResKey& key, unsigned& size);
TOLVA_API int GetRawResourceData(ZTResContainerType* container, const ZCResKey& key, Utils::ZCStMemObj& data);
// Adds to the record's fields; with a container only its counts.
TOLVA_API int GetResourceManagerInfo(ZSResourceManagerInfo& info, ZTResContainerType* container);
TOLVA_API int WriteResContainer(ZTResContainerType* container);
TOLVA_API int ReleaseAllResources(ZTResContainerType* container);
TOLVA_API int DumpResFileMap();

// A loaded key is retained and handed out; asking for it with conversion
// functions of another tag than it was loaded with answers -8.
TOLVA_API int GetAResource(ZTResContainerType* container, const ZCResKey& key, ZTResourceType*& out,
                           const ZSResConvertFuncs* funcs = nullptr, unsigned options = 0);
TOLVA_API int GetAResource(ZTResContainerType* container, const char* type, int16_t id, ZTResourceType*& out,
                           const ZSResConvertFuncs* funcs = nullptr, unsigned options = 0);
// Keys with a variant are derived from the plain key.
TOLVA_API int GetResourceAndData(ZTResContainerType* container, const ZCResKey& key, ZTResourceType*& out, void*& data,
                                 unsigned& size, const ZSResConvertFuncs* funcs = nullptr, unsigned options = 0);
TOLVA_API bool IsResourceLoaded(ZTResContainerType* container, const ZCResKey& key, ZTResourceType*& out);
TOLVA_API bool IsResourceLoaded(ZTResContainerType* container, const char* type, int16_t id, ZTResourceType*& out);
TOLVA_API int GetResData(ZTResourceType* resource, void*& data);
TOLVA_API int GetResSize(ZTResourceType* resource, unsigned& size);
TOLVA_API int GetResInfo(ZTResourceType* resource, ZCResKey& key);
TOLVA_API int GetResInfo(ZTResourceType* resource, ZCFixedString<31>& type, short& id);
TOLVA_API int CopyResourceToZCStMemObj(ZTResourceType* resource, Utils::ZCStMemObj& memory);
TOLVA_API int RetainResource(ZTResourceType* resource);
// A released or dead handle answers -3003.
TOLVA_API int ReleaseResource(ZTResourceType*& resource);
TOLVA_API int ReleaseResources(ZTResContainerType* container, ZTResourceType** resources, unsigned count);
// The resource owns the data afterwards (default conversion: a block of the
// library heap).
TOLVA_API int AddResource(ZTResContainerType* container, const ZCResKey& key, void* data, unsigned size,
                          ZTResourceType*& out, const ZSResConvertFuncs* funcs = nullptr, unsigned options = 0);
TOLVA_API int AddResource(ZTResContainerType* container, const char* type, int16_t id, void* data, unsigned size,
                          ZTResourceType*& out, const ZSResConvertFuncs* funcs = nullptr, unsigned options = 0);
TOLVA_API int AddOrReplaceResource(ZTResContainerType* container, const ZCResKey& key, void* data, unsigned size,
                                   ZTResourceType*& out, const ZSResConvertFuncs* funcs = nullptr,
                                   unsigned options = 0);
TOLVA_API int AddOrReplaceResource(ZTResContainerType* container, const char* type, int16_t id, void* data,
                                   unsigned size, ZTResourceType*& out, const ZSResConvertFuncs* funcs = nullptr,
                                   unsigned options = 0);
TOLVA_API int UpdateResource(ZTResourceType* resource, void* data, unsigned size);
TOLVA_API int MarkResourceForDelete(ZTResourceType* resource);
TOLVA_API int WriteResource(ZTResourceType* resource);

// Flags and retain count of a resource (inspection).
TOLVA_API int GetResFlags(ZTResourceType* resource, uint32_t& flags);
TOLVA_API int GetResRetainCount(ZTResourceType* resource, unsigned& count);

namespace Internal {
// Test hook: tells a test of every storage call the manager makes ("begin",
// "end", "commit"); nullptr stops it.
TOLVA_API void SetStorageObserver(void (*observer)(const char*));
// Test hook: bundle files are opened below their folder name by name, as
// where the kernel has no openat2 (true), or as the kernel allows (false).
TOLVA_API void SetFolderOpensNameByName(bool nameByName);
} // namespace Internal

} // namespace RM
TOLVA_END_NAMESPACE
