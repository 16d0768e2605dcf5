/*
 * Turns PNG bytes held in a "PNG_" resource into an ImageData, and an ImageData into a platform
 * bitmap. Both conversion tables lead to Decode, and GetImageFromResource passes one of them to
 * the resource manager, then treats the resource's data as the finished object. The resource
 * reference is stored inside that object, so ReleaseImageFromResource can give the reference back
 * instead of deleting the image. ZCNativeImage::Init reads the rows of such an image and keeps the
 * resulting bitmap in a shared pointer with its own deleter.
 */
#include "views/ImageData.h"

#include "files/RMResourceManager.h"
#include "files/ZCResKey.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "views/images/PNGDecoder.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

TOLVA_BEGIN_NAMESPACE
namespace PluginViewManager {

// The pixels start uninitialised. A failed allocation is not thrown but shows as null pixels and a
// raw size of 0, which callers have to check.
ImageData::ImageData(unsigned width, unsigned height, int bits, int64_t size) : ZCImage(width, height, bits)
{
    SetRawDataSize(size);
    if (m_rawDataSize == 0)
        return;
    m_pixels = static_cast<unsigned char*>(std::malloc(m_rawDataSize));
    if (m_pixels == nullptr) {
        m_rawDataSize = 0;
        return;
    }
    // Row pointers make sense just for a block of exactly the image's size. At 4 bytes per pixel,
    // a 10 x 4 image needs 160 bytes and row 3 starts at byte 120. A block of another size keeps
    // its pixels but has a null row table.
    if (m_rawDataSize == ExactSize() && height != 0) {
        m_rows = static_cast<unsigned char**>(std::malloc(sizeof(unsigned char*) * height));
        if (m_rows == nullptr) {
            // The pixels go too, so an exact-size image never ends up with pixels but no rows.
            std::free(m_pixels);
            m_pixels = nullptr;
            m_rawDataSize = 0;
            return;
        }
        const std::size_t rowBytes = std::size_t(width) * BytesPerPixel();
        for (unsigned y = 0; y < height; ++y)
            m_rows[y] = m_pixels + rowBytes * y;
    }
}

// With a row table, rows must hold height readable pointers, since none is tested for null.
// Without one, rows[0] must lead to a contiguous run of the full raw size.
ImageData::ImageData(unsigned width, unsigned height, int bits, const unsigned char* const* rows, int64_t size)
    : ImageData(width, height, bits, size)
{
    if (m_pixels == nullptr || rows == nullptr)
        return;
    if (m_rows != nullptr) {
        const std::size_t rowBytes = std::size_t(width) * BytesPerPixel();
        for (unsigned y = 0; y < height; ++y)
            std::memcpy(m_rows[y], rows[y], rowBytes);
    } else if (rows[0] != nullptr) {
        std::memcpy(m_pixels, rows[0], m_rawDataSize);
    }
}

ImageData::~ImageData()
{
    // The row pointers lead into the pixel block, so freeing the table and the block releases
    // everything.
    std::free(m_rows);
    std::free(m_pixels);
}

std::size_t ImageData::ExactSize() const
{
    return std::size_t(width) * height * BytesPerPixel();
}

void ImageData::SetRawDataSize(int64_t size)
{
    // A negative size asks for the exact size, while 0 stays 0 and makes the constructor allocate
    // nothing.
    m_rawDataSize = size < 0 ? ExactSize() : std::size_t(size);
}

ZCNativeImage::~ZCNativeImage() = default;

// Takes ownership: the bitmap is deleted with its last shared owner, and null simply drops the
// current one.
void ZCNativeImage::SetNativeImage(Platform::BitmapHandle bitmap)
{
    if (bitmap == nullptr) {
        m_bitmap.reset();
        return;
    }
    Detail::NoThrowCode([&] {
        // If reset cannot allocate its bookkeeping it calls the deleter on the new bitmap before
        // throwing, so the handle is not leaked and the caller must not delete it.
        m_bitmap.reset(bitmap, [](Platform::BitmapHandle b) { Platform::DeleteBitmapObject(b); });
        return eNoErr;
    });
}

// The caller keeps ownership and must keep the bitmap alive for as long as it is used here. An
// image owned before loses this reference.
void ZCNativeImage::SetBorrowedImage(Platform::BitmapHandle bitmap)
{
    // An aliasing pointer that owns nothing.
    m_bitmap = std::shared_ptr<Platform::BitmapObject>(std::shared_ptr<Platform::BitmapObject>(), bitmap);
}

void ZCNativeImage::ReleaseNativeImage()
{
    m_bitmap.reset();
}

int ZCNativeImage::Init(Platform::WindowHandle view, const ImageData* data, ZTResContainerType*, int16_t id)
{
    // Stored before the checks, so the id changes even when the call fails.
    m_resID = id;
    if (data == nullptr || data->GetPixels() == nullptr || data->GetRows() == nullptr)
        return eMemNullPointer;
    const unsigned bytes = data->BytesPerPixel();
    // The loop below reads three or four bytes per pixel, so other depths are refused first.
    if (data->bitsPerPixel != 24 && data->bitsPerPixel != 32)
        return eGMUnsupportedImageFormat;
    return Detail::NoThrowCode([&] {
        std::vector<unsigned char> bits(std::size_t(data->width) * data->height * 4);
        unsigned char* out = bits.data();
        for (unsigned y = 0; y < data->height; ++y) {
            const unsigned char* in = data->GetRows()[y];
            for (unsigned x = 0; x < data->width; ++x, in += bytes, out += 4) {
                // Red and blue change places: the source bytes 10, 20, 30 are written as 30, 20,
                // 10. The fourth byte is the source alpha, or 0 for a 24-bit image. Output pixels
                // follow one another without padding between rows.
                out[0] = in[2];
                out[1] = in[1];
                out[2] = in[0];
                out[3] = bytes == 4 ? in[3] : 0;
            }
        }
        Platform::BitmapHandle bitmap =
            Platform::CreateBitmapObject(view, int32_t(data->width), int32_t(data->height), bits.data());
        // A failure here leaves the bitmap set earlier in place.
        if (bitmap == nullptr)
            return eGenericSystemError;
        SetNativeImage(bitmap);
        return eNoErr;
    });
}

namespace {

constexpr uint32_t kImageDataTag = 0x494D4744; // 'IMGD'

// Clears the outputs before decoding, so a failed call never leaves a stale pointer behind. On
// success the caller owns the ImageData in out, to be freed through ImageDataRelease.
int Decode(const void* png, unsigned length, void** out, unsigned* outSize)
{
    if (out == nullptr)
        return eMemNullPointer;
    *out = nullptr;
    if (outSize != nullptr)
        *outSize = 0;
    PNGDecoding::DecodedPNG decoded;
    const int code = PNGDecoding::DecodePNG(png, length, decoded);
    if (code == eMemNullPointer)
        return eMemNullPointer;
    if (code != eNoErr)
        return eUnknownErr; // what libpng reports, a cut-off file too
    // The size -1 selects the exact size, so the constructor builds a row table and copies row by
    // row. The decoder's own blocks are freed when decoded goes out of scope.
    auto* image =
        new (std::nothrow) ImageData(decoded.width, decoded.height, int(decoded.bitsPerPixel), decoded.rows.get(), -1);
    // The object can exist without pixels when its inner allocation failed, so both are tested;
    // deleting null does nothing.
    if (image == nullptr || image->GetPixels() == nullptr) {
        delete image;
        return eMemNewFailed;
    }
    *out = image;
    if (outSize != nullptr)
        *outSize = unsigned(sizeof(ImageData));
    return eNoErr;
}

// These tables are handed out by address and reference, so they have static lifetime. They differ
// in their first function, and both of those functions end in Decode.
const ZSResConvertFuncs g_native = {&ZCImageDataResUtils::PNGResToNativeImageDataConvert,
                                    &ZCImageDataResUtils::ImageDataToPNGResConvert,
                                    &ZCImageDataResUtils::ImageDataRelease, nullptr, kImageDataTag};
const ZSResConvertFuncs g_texture = {&ZCImageDataResUtils::PNGResToTextureImageDataConvert,
                                     &ZCImageDataResUtils::ImageDataToPNGResConvert,
                                     &ZCImageDataResUtils::ImageDataRelease, nullptr, kImageDataTag};

} // namespace

const ZSResConvertFuncs& ZCImageDataResUtils::NativeConvertFuncs()
{
    return g_native;
}

const ZSResConvertFuncs& ZCImageDataResUtils::TextureConvertFuncs()
{
    return g_texture;
}

int ZCImageDataResUtils::PNGResToNativeImageDataConvert(const void* png, unsigned length, void** out, unsigned* outSize,
                                                        void*)
{
    return Decode(png, length, out, outSize);
}

int ZCImageDataResUtils::PNGResToTextureImageDataConvert(const void* png, unsigned length, void** out,
                                                         unsigned* outSize, void*)
{
    return Decode(png, length, out, outSize);
}

// Encoding back to PNG is refused, with the outputs cleared so the caller finds no leftover
// result.
int ZCImageDataResUtils::ImageDataToPNGResConvert(const void*, unsigned, void** out, unsigned* outSize, void*)
{
    if (out != nullptr)
        *out = nullptr;
    if (outSize != nullptr)
        *outSize = 0;
    return eNotImplemented;
}

int ZCImageDataResUtils::ImageDataRelease(void* data, void*)
{
    // Matches the new in Decode; the destructor then frees the pixel block and the row table.
    delete static_cast<ImageData*>(data);
    return eNoErr;
}

int ZCImageDataResUtils::GetImageFromResource(ZTResContainerType* container, int16_t id, ImageData*& out, bool texture)
{
    out = nullptr;
    ZTResourceType* resource = nullptr;
    int code = RM::GetAResource(container, "PNG_", id, resource, texture ? &g_texture : &g_native);
    if (code != eNoErr)
        return code;
    void* data = nullptr;
    code = RM::GetResData(resource, data);
    // The reference taken above has to be given back on this path, because the caller gets no
    // image to release it with. Null data with a success code is reported as eMemNullPointer.
    if (code != eNoErr || data == nullptr) {
        RM::ReleaseResource(resource);
        return code != eNoErr ? code : eMemNullPointer;
    }
    out = static_cast<ImageData*>(data);
    // ReleaseImageFromResource finds the resource again through this reference.
    out->SetResRef(resource);
    return eNoErr;
}

// Clears the caller's pointer, since the image may be gone once the resource is released. Null
// counts as already released.
int ZCImageDataResUtils::ReleaseImageFromResource(ImageData*& data)
{
    if (data == nullptr)
        return eNoErr;
    // Read before the pointer is cleared, because the reference lives in the image.
    ZTResourceType* resource = data->GetResRef();
    data = nullptr;
    return RM::ReleaseResource(resource);
}

} // namespace PluginViewManager
TOLVA_END_NAMESPACE
