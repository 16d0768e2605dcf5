#include "FailingAllocations.h"

#include <cstdlib>
#include <new>

namespace {

thread_local long tAllocationsLeft = -1;

} // namespace

void tolva_test::FailAllocationsAfter(long n)
{
    tAllocationsLeft = n;
}

void* operator new(std::size_t size)
{
    if (tAllocationsLeft == 0)
        throw std::bad_alloc();
    if (tAllocationsLeft > 0)
        --tAllocationsLeft;
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
