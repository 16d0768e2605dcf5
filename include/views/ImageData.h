#pragma once
// Decoded pixels of "PNG_" resources, the resource manager's conversions
// that make them, and native bitmaps made from them.
#include "foundation/TolvaNamespace.h"
#include "platform/PlatformGDI.h"
#include "views/ZCImage.h"

#include <cstddef>
#include <cstdint>
#include <memory>

TOLVA_BEGIN_NAMESPACE

struct ZTResContainerType;
struct ZTResourceType;
struct ZSResConvertFuncs;

namespace PluginViewManager {

class TOLVA_API ImageData : public ZCImage {
public:
    // A size of -1 is computed; the row table exists only when the size is
    // exactly width x height x bytes per pixel. The buffer is uninitialised.
    ImageData(unsigned width, unsigned height, int bits, int64_t size = -1);
    // As above, then the rows are copied one by one; with another size,
    // size bytes are copied from the first row.
    ImageData(unsigned width, unsigned height, int bits, const unsigned char* const* rows, int64_t size);
    ~ImageData() override;
    ImageData(const ImageData&) = delete;
    ImageData& operator=(const ImageData&) = delete;

    // False when the buffer could not be allocated.
    bool IsAllocated() const { return m_pixels != nullptr || m_rawDataSize == 0; }
    void SetRawDataSize(int64_t size);
    void SetResRef(ZTResourceType* resource) { m_resource = resource; }
    ZTResourceType* GetResRef() const { return m_resource; }
    unsigned char* GetPixels() const { return m_pixels; }
    unsigned char* const* GetRows() const { return m_rows; }
    std::size_t GetRawDataSize() const { return m_rawDataSize; }

private:
    std::size_t ExactSize() const;

    unsigned char** m_rows = nullptr;
    unsigned char* m_pixels = nullptr;
    std::size_t m_rawDataSize = 0;
    ZTResourceType* m_resource = nullptr;
};

// A native bitmap; copies share it and the last one deletes it.
class TOLVA_API ZCNativeImage {
public:
    ZCNativeImage() = default;
    virtual ~ZCNativeImage();
    ZCNativeImage(const ZCNativeImage&) = default;
    ZCNativeImage& operator=(const ZCNativeImage&) = default;

    // A 32-bit bitmap of the image, compatible with the window (null: the
    // screen): 24-bit pixels become (b, g, r, 0), 32-bit ones (b, g, r, a).
    // Other depths: -3513. The id is kept; the container is not read.
    int Init(Platform::WindowHandle view, const ImageData* data, ZTResContainerType* container, int16_t id);
    // Takes the bitmap over, letting go of the one held.
    void SetNativeImage(Platform::BitmapHandle bitmap);
    // Shows a bitmap owned by someone else (never deleted here).
    void SetBorrowedImage(Platform::BitmapHandle bitmap);
    void ReleaseNativeImage();
    Platform::BitmapHandle GetNativeImage() const { return m_bitmap.get(); }
    int16_t GetResID() const { return m_resID; }
    void SetResID(int16_t id) { m_resID = id; }

private:
    std::shared_ptr<Platform::BitmapObject> m_bitmap;
    int16_t m_resID = -1;
};

class TOLVA_API ZCImageDataResUtils {
public:
    // out = null, then the "PNG_" resource of the id decoded by the texture
    // or the native set; out keeps its resource reference.
    static int GetImageFromResource(ZTResContainerType* container, int16_t id, ImageData*& out, bool texture);
    // Null: 0. Releases the resource and clears the pointer.
    static int ReleaseImageFromResource(ImageData*& data);

    static int PNGResToNativeImageDataConvert(const void* png, unsigned length, void** out, unsigned* outSize,
                                              void* context);
    static int PNGResToTextureImageDataConvert(const void* png, unsigned length, void** out, unsigned* outSize,
                                               void* context);
    // Image data is not encoded back: -25 and nothing written.
    static int ImageDataToPNGResConvert(const void* data, unsigned length, void** out, unsigned* outSize,
                                        void* context);
    static int ImageDataRelease(void* data, void* context);

    // The two conversion sets; both carry one tag.
    static const ZSResConvertFuncs& NativeConvertFuncs();
    static const ZSResConvertFuncs& TextureConvertFuncs();
};

} // namespace PluginViewManager
TOLVA_END_NAMESPACE
