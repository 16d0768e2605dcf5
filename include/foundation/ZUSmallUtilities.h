#pragma once
// Random numbers, pointer alignment, 32-bit byte swapping and the identity resource conversion.
#include <cstddef>
#include <cstdint>

#include "foundation/TolvaNamespace.h"

TOLVA_BEGIN_NAMESPACE

// Seeds the C library's generator, then (r1 << 16) + r2 from two draws.
TOLVA_API int ZURand(unsigned seed);
TOLVA_API int ZURand();
// x * 11863283 + 1 with 32-bit wrap-around.
TOLVA_API uint32_t rand_gen_formula(uint32_t x);

// The smallest offset' >= offset at which base + offset' is a multiple of alignment (>= 1).
TOLVA_API size_t AlignBytes(size_t alignment, const void* base, size_t offset);

// Each 32-bit word of [first, last) byte-reversed into the same position of destination
// (which may be first); nothing happens when any pointer is null.
TOLVA_API void SwapBytes32Array(const uint32_t* first, const uint32_t* last, uint32_t* destination);

namespace Utils {
// Hands data and size through unchanged: the conversion slots of the default resource conversion.
TOLVA_API int IdentityConversion(const void* data, unsigned size, void** out, unsigned* outSize, void* context);
} // namespace Utils

TOLVA_END_NAMESPACE
