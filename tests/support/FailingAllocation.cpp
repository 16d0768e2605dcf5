/*
 * Replaces the program's global operator new and delete with malloc and free, and lets a scope
 * limit how many allocations succeed. The scope object sets a countdown that belongs to its
 * thread; the plain and nothrow forms of new both draw on it through one helper. Other threads
 * keep allocating normally.
 */
#include "FailingAllocation.h"

#include <cstdlib>
#include <new>

namespace {

// -1: allocations never fail.
thread_local long t_allowed = -1;
thread_local bool t_refused = false;

} // namespace

namespace tolva_test {

FailAllocations::FailAllocations(long allowed)
{
    t_refused = false;
    t_allowed = allowed;
}

FailAllocations::~FailAllocations()
{
    // The refused flag stays as it is, so Refused() can still be asked after the scope has ended.
    t_allowed = -1;
}

bool FailAllocations::Refused()
{
    return t_refused;
}

} // namespace tolva_test

namespace {

void* Allocate(std::size_t size)
{
    // With 2 allowed, two calls bring the count to 0 and the third throws; the count stays 0, so
    // later ones fail too.
    if (t_allowed == 0) {
        t_refused = true;
        throw std::bad_alloc();
    }
    if (t_allowed > 0) {
        --t_allowed;
    }
    // malloc(0) may return null, which would look like exhausted memory.
    if (void* memory = std::malloc(size != 0 ? size : 1)) {
        return memory;
    }
    throw std::bad_alloc();
}

void* AllocateOrNull(std::size_t size) noexcept
{
    // An exception leaving a noexcept function would end the program.
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace

// Every unaligned form, so that each block is released as it was made (the
// address sanitizer checks the pairs).
void* operator new(std::size_t size)
{
    return Allocate(size);
}

void* operator new[](std::size_t size)
{
    return Allocate(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return AllocateOrNull(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return AllocateOrNull(size);
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}
