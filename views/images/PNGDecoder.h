#pragma once
// The one PNG decoder of the view layer: in-memory bytes to one pixel block in
// the file's own format, sub-byte depths expanded to one byte per pixel.
#include "foundation/TolvaNamespace.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

TOLVA_BEGIN_NAMESPACE

namespace PNGDecoding {

struct FreeBlock {
    void operator()(void* p) const { std::free(p); }
};

struct DecodedPNG {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t bitsPerPixel = 0; // after sub-byte depths are expanded
    std::size_t rowBytes = 0;
    std::unique_ptr<unsigned char, FreeBlock> pixels;
    std::unique_ptr<unsigned char*, FreeBlock> rows;
};

constexpr std::uint32_t kMaxSide = 32767;
constexpr std::size_t kMaxDecodedBytes = std::size_t(256) << 20;

// 0, or eGMInvalidImage for corrupt, truncated or oversized images, or
// eMemNullPointer when the decoder cannot be set up. On failure out is empty.
int DecodePNG(const void* data, std::size_t size, DecodedPNG& out);

} // namespace PNGDecoding

TOLVA_END_NAMESPACE
