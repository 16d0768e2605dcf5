#include "foundation/ZCSharedMem.h"

#include <new>
#include <string>

#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "platform/PlatformSharedMemory.h"

TOLVA_BEGIN_NAMESPACE

namespace {

struct SharedMapping {
    std::string name;
    size_t size;
    bool created;
};

} // namespace

int ZCSharedMem::openSharedMem(const char* name, void*& data, size_t size, void*& handle)
{
    data = nullptr;
    handle = nullptr;
    if (name == nullptr || *name == '\0' || size == 0)
        return eFMEndOfFile;
    // One leading "/" is the system's own form of the name. Any other would
    // have to be changed to fit, and then two names could meet in one segment.
    const char* leaf = *name == '/' ? name + 1 : name;
    if (*leaf == '\0')
        return eFMEndOfFile;
    for (const char* p = leaf; *p != '\0'; ++p)
        if (*p == '/')
            return eOutOfRangeNumber;
    // The record is made before the segment, so nothing can fail once it exists.
    SharedMapping* mapping = nullptr;
    if (const int made = Detail::NoThrowCode([&] {
            mapping = new SharedMapping{leaf, 0, false};
            return eNoErr;
        }))
        return made;
    Platform::ISharedMemory& memory = Platform::GetSharedMemory();
    Platform::SharedMemorySegment segment;
    bool created = true;
    int code = memory.Create(mapping->name, size, segment);
    if (code == eFMFileAllreadyExists) {
        created = false;
        code = memory.Open(mapping->name, segment);
    }
    if (code != eNoErr) {
        delete mapping;
        return eFMEndOfFile;
    }
    // Mapping past the end of a smaller segment would fault on first touch.
    if (!created && segment.size < size) {
        memory.Close(segment);
        delete mapping;
        return eMemAddressSpaceError;
    }
    void* view = nullptr;
    if (memory.Map(segment, size, view) != eNoErr) {
        if (created)
            memory.Remove(mapping->name);
        delete mapping;
        return created ? eFMEndOfFile : eMemAddressSpaceError;
    }
    mapping->size = size;
    mapping->created = created;
    data = view;
    handle = mapping;
    return eNoErr;
}

int ZCSharedMem::closeSharedMem(const char*, void*& data, int, size_t, void*& handle)
{
    if (handle != nullptr) {
        auto* mapping = static_cast<SharedMapping*>(handle);
        Platform::ISharedMemory& memory = Platform::GetSharedMemory();
        if (data != nullptr)
            memory.Unmap(data, mapping->size);
        if (mapping->created)
            memory.Remove(mapping->name);
        delete mapping;
    }
    data = nullptr;
    handle = nullptr;
    return eNoErr;
}

TOLVA_END_NAMESPACE
