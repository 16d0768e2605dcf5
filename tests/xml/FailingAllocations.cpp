/*
 * Replaces the global allocation functions with ones built on malloc and free that spend a
 * per-thread budget. The throwing forms go through AllocateOrThrow and the nothrow forms straight
 * to Allocate, so both draw on the counter that FailAllocationsAfter sets. Release ignores the
 * counter, so blocks can still be freed while allocations fail.
 */
#include "FailingAllocations.h"

#include <cstdlib>
#include <new>

// Every plain and array form is replaced, so that allocation and release
// always pair up (also under the sanitizers, which bring their own).
namespace {

// Negative means no limit. With 2, two calls succeed, then the counter rests at 0 and calls fail
// until it is set again.
thread_local long tAllocationsLeft = -1;

void* Allocate(std::size_t size) noexcept
{
    if (tAllocationsLeft == 0)
        return nullptr;
    if (tAllocationsLeft > 0)
        --tAllocationsLeft;
    // malloc(0) may return null, which AllocateOrThrow would take for a failure.
    return std::malloc(size == 0 ? 1 : size);
}

void* AllocateOrThrow(std::size_t size)
{
    void* p = Allocate(size);
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

} // namespace

void tolva_test::FailAllocationsAfter(long n)
{
    tAllocationsLeft = n;
}

void* operator new(std::size_t size)
{
    return AllocateOrThrow(size);
}
void* operator new[](std::size_t size)
{
    return AllocateOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
