/*
 * Decodes a PNG held in memory with libpng into one malloc'd pixel block and a table of row
 * pointers. DecodePNG checks the signature, creates and destroys the libpng structures and owns
 * the result, while Decode does the reading between them. Errors inside libpng jump back to the
 * setjmp in Decode, which frees the blocks and returns a code.
 */
#include "views/images/PNGDecoder.h"

#include "foundation/ZTErrName.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

TOLVA_BEGIN_NAMESPACE

namespace PNGDecoding {

namespace {

// Position never passes size, so size - position is the number of bytes left and cannot wrap.
struct Source {
    const unsigned char* data;
    std::size_t size;
    std::size_t position;
};

void ReadFromSource(png_structp png, png_bytep out, png_size_t length)
{
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    // png_error does not return: OnError jumps to Decode, so the copy below runs with enough bytes
    // left.
    if (source == nullptr || length > source->size - source->position)
        png_error(png, "truncated");
    std::memcpy(out, source->data + source->position, length);
    source->position += length;
}

// Quiet: failures are reported through the result code.
void OnError(png_structp png, png_const_charp)
{
    // An error handler must not return to libpng; the value 1 makes setjmp take its failure
    // branch.
    png_longjmp(png, 1);
}
void OnWarning(png_structp, png_const_charp) {}

// Only plain data lives in this frame: longjmp skips destructors.
int Decode(png_structp png, png_infop info, Source* source, unsigned char** pixelsOut, unsigned char*** rowsOut,
           std::uint32_t* widthOut, std::uint32_t* heightOut, std::uint32_t* bitsOut, std::size_t* rowBytesOut)
{
    // Both are changed after setjmp and read after longjmp. Without volatile on the pointers
    // themselves their values would be indeterminate there, and the wrong address could be freed.
    unsigned char* volatile pixels = nullptr;
    unsigned char** volatile rows = nullptr;
    if (setjmp(png_jmpbuf(png))) {
        std::free(pixels);
        std::free(rows);
        return eGMInvalidImage;
    }
    png_set_read_fn(png, source, ReadFromSource);
    // Set before the header is read, so libpng itself rejects larger sides.
    png_set_user_limits(png, kMaxSide, kMaxSide);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    // Expands 1, 2 and 4 bit pixels to one byte each. It has to be requested before
    // png_read_update_info so that the row size below includes it.
    if (png_get_bit_depth(png, info) < 8)
        png_set_packing(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    // Dividing the limit avoids overflow in rowBytes * height: at height 32767, a row may have at
    // most 8192 bytes. The remainder test ensures whole bytes per pixel, so 400 bytes for 100
    // pixels gives 32 bits.
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide || rowBytes == 0 ||
        rowBytes > kMaxDecodedBytes / height || rowBytes % width != 0)
        return eGMInvalidImage;
    pixels = static_cast<unsigned char*>(std::malloc(rowBytes * height));
    rows = static_cast<unsigned char**>(std::malloc(sizeof(unsigned char*) * height));
    if (pixels == nullptr || rows == nullptr) {
        std::free(pixels);
        std::free(rows);
        return eMemNullPointer;
    }
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = pixels + std::size_t(y) * rowBytes;
    // Rows are decoded straight into the final block.
    png_read_image(png, rows);
    // Reads the chunks after the pixels, so a file cut off there fails as well.
    png_read_end(png, nullptr);
    *pixelsOut = pixels;
    *rowsOut = rows;
    *widthOut = width;
    *heightOut = height;
    *bitsOut = static_cast<std::uint32_t>(rowBytes / width * 8);
    *rowBytesOut = rowBytes;
    return eNoErr;
}

} // namespace

int DecodePNG(const void* data, std::size_t size, DecodedPNG& out)
{
    // Emptied first, so each early return leaves no old image in out.
    out = DecodedPNG();
    if (data == nullptr || size < 8 || png_sig_cmp(static_cast<png_const_bytep>(data), 0, 8) != 0)
        return eGMInvalidImage;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (png == nullptr)
        return eMemNullPointer;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return eMemNullPointer;
    }
    // libpng keeps a pointer to this, so it must outlive the read structure.
    Source source{static_cast<const unsigned char*>(data), size, 0};
    unsigned char* pixels = nullptr;
    unsigned char** rows = nullptr;
    std::uint32_t width = 0, height = 0, bits = 0;
    std::size_t rowBytes = 0;
    const int result = Decode(png, info, &source, &pixels, &rows, &width, &height, &bits, &rowBytes);
    // Needed after success and failure alike; the pixel blocks are separate and survive it.
    png_destroy_read_struct(&png, &info, nullptr);
    if (result != eNoErr)
        return result;
    out.pixels.reset(pixels);
    out.rows.reset(rows);
    out.width = width;
    out.height = height;
    out.bitsPerPixel = bits;
    out.rowBytes = rowBytes;
    return eNoErr;
}

} // namespace PNGDecoding

TOLVA_END_NAMESPACE
