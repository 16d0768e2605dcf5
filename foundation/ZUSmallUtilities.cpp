#include "foundation/ZUSmallUtilities.h"

#include <cstdlib>
#include <cstring>

#include "foundation/ZTErrName.h"

TOLVA_BEGIN_NAMESPACE

int ZURand(unsigned seed)
{
    std::srand(seed);
    return ZURand();
}

int ZURand()
{
    const uint32_t r1 = uint32_t(std::rand());
    const uint32_t r2 = uint32_t(std::rand());
    return int((r1 << 16) + r2);
}

uint32_t rand_gen_formula(uint32_t x)
{
    return x * 11863283u + 1u;
}

size_t AlignBytes(size_t alignment, const void* base, size_t offset)
{
    if (alignment <= 1)
        return offset;
    const uintptr_t address = reinterpret_cast<uintptr_t>(base) + offset;
    return offset + (alignment - address % alignment) % alignment;
}

void SwapBytes32Array(const uint32_t* first, const uint32_t* last, uint32_t* destination)
{
    if (first == nullptr || last == nullptr || destination == nullptr)
        return;
    for (; first < last; ++first, ++destination)
        *destination = __builtin_bswap32(*first);
}

int Utils::IdentityConversion(const void* data, unsigned size, void** out, unsigned* outSize, void*)
{
    if (out != nullptr)
        *out = const_cast<void*>(data);
    if (outSize != nullptr)
        *outSize = size;
    return eNoErr;
}

TOLVA_END_NAMESPACE
