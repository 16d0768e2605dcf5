#pragma once
// The xml test program replaces the global operator new so that a test can
// make allocations of the calling thread fail and see how the library copes.

namespace tolva_test {

// After n more successful allocations on this thread, every further one
// throws std::bad_alloc; a negative n lets all of them succeed again.
void FailAllocationsAfter(long n);

// Arms the failure for one scope.
struct ScopedAllocationFailure {
    explicit ScopedAllocationFailure(long n) { FailAllocationsAfter(n); }
    ~ScopedAllocationFailure() { FailAllocationsAfter(-1); }
    ScopedAllocationFailure(const ScopedAllocationFailure&) = delete;
    ScopedAllocationFailure& operator=(const ScopedAllocationFailure&) = delete;
};

} // namespace tolva_test
