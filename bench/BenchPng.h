#pragma once
// A square RGBA picture encoded as PNG with libpng's simplified API; the
// function fills the four bytes of each pixel.
#include <png.h>

#include <cstddef>
#include <cstring>
#include <vector>

namespace tolva_bench {

template <class Pixel> std::vector<unsigned char> EncodeRGBAPng(int side, Pixel pixel)
{
    std::vector<unsigned char> pixels(std::size_t(side) * side * 4);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            pixel(x, y, &pixels[(std::size_t(y) * side + x) * 4]);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = side;
    image.height = side;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
    std::vector<unsigned char> out(size);
    png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr);
    out.resize(size);
    return out;
}

} // namespace tolva_bench
