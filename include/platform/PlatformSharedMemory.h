#pragma once
// Named shared memory segments between processes. Names are plain leaf
// names (no "/"); the backend places them in the system's namespace.
#include "foundation/TolvaNamespace.h"
#include "platform/PlatformServices.h"

#include <cstddef>
#include <cstdint>
#include <string>

TOLVA_BEGIN_NAMESPACE
namespace Platform {

// An open segment, from Create or Open until Map or Close.
struct SharedMemorySegment {
    intptr_t descriptor = -1;
    std::size_t size = 0; // its size in bytes when it was opened
};

class TOLVA_API ISharedMemory {
public:
    virtual ~ISharedMemory();
    // A new segment of size bytes, zero-filled, readable and writable by
    // this user only; eFMFileAllreadyExists when the name is taken.
    virtual int Create(const std::string& name, std::size_t size, SharedMemorySegment& out) = 0;
    // An existing segment; eFMFileNotFound when there is none.
    virtual int Open(const std::string& name, SharedMemorySegment& out) = 0;
    // Maps the first size bytes for reading and writing and closes the
    // segment either way (the mapping keeps it alive).
    virtual int Map(SharedMemorySegment& segment, std::size_t size, void*& data) = 0;
    virtual void Close(SharedMemorySegment& segment) = 0;
    virtual int Unmap(void* data, std::size_t size) = 0;
    // Removes the name; mappings stay valid until unmapped.
    virtual int Remove(const std::string& name) = 0;
};

} // namespace Platform
TOLVA_END_NAMESPACE
