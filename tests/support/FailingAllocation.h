#pragma once
// The test program's own global operator new, which a scope can make fail,
// to check that running out of memory stays inside the library.

namespace tolva_test {

// While it lives, the calling thread's allocations after the first
// `allowed` ones throw std::bad_alloc.
class FailAllocations {
public:
    explicit FailAllocations(long allowed);
    ~FailAllocations();
    FailAllocations(const FailAllocations&) = delete;
    FailAllocations& operator=(const FailAllocations&) = delete;

    // True when an allocation was refused.
    static bool Refused();
};

} // namespace tolva_test
