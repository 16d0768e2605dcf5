#pragma once
// The slot of a virtual operation, for tests that pin the order plug-ins
// build against.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tolva_test {

// Itanium ABI: a pointer to a virtual member holds 1 + the byte offset of its
// entry in the virtual table. The destructor takes two entries (complete and
// deleting), so slot n >= 1 sits at entry n + 1. -1 for a non-virtual member.
template <class F> long Slot(F function)
{
    struct Raw {
        uintptr_t ptr;
        ptrdiff_t adj;
    } raw;
    static_assert(sizeof(F) == sizeof(Raw));
    std::memcpy(&raw, &function, sizeof raw);
    if ((raw.ptr & 1) == 0)
        return -1;
    return static_cast<long>((raw.ptr - 1) / sizeof(void*)) - 1;
}

} // namespace tolva_test
