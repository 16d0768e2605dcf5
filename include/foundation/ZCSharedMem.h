#pragma once
// Named shared memory between processes (POSIX shared memory objects, mode 0600).
#include <cstddef>

#include "foundation/TolvaNamespace.h"

TOLVA_BEGIN_NAMESPACE

class TOLVA_API ZCSharedMem {
public:
    // Creates or opens the named segment of `size` bytes and maps it read-write; a new segment is
    // zero-filled. -1005 when it cannot be created; -4007 when an existing one is smaller than size
    // or cannot be mapped; -19 for a name holding "/" after its first character; -4001 when memory
    // runs out, leaving no segment. Both outs are null on failure.
    static int openSharedMem(const char* name, void*& data, size_t size, void*& handle);
    // Unmaps and closes; the process that created the segment also removes its name.
    static int closeSharedMem(const char* name, void*& data, int flag, size_t size, void*& handle);
};

TOLVA_END_NAMESPACE
