#pragma once
// Counts the heap allocations of a benchmark program: include it in exactly one
// source file of the program; it replaces the global operator new.
#include <atomic>
#include <cstdlib>
#include <new>

namespace tolva_bench {
inline std::atomic<long> gAllocations{0};
inline long Allocations()
{
    return gAllocations.load(std::memory_order_relaxed);
}
} // namespace tolva_bench

// The counting allocator hands out malloc blocks, so free is the right release.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n)
{
    tolva_bench::gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
