// Arbitrary bytes as a "PNG_" resource of an in-memory container, decoded by
// an image: decoding either succeeds with a size inside the limits or fails
// with no image, and never reads outside the bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "files/RMResourceManager.h"
#include "files/ZCStPath.h"
#include "foundation/ZCStMemObj.h"
#include "views/ZCBaseImage.h"

using namespace tlTolvaV10_0_4_15;

namespace {

// A resource container on a private bundle folder is opened once and shared by all inputs. Each
// input is copied into a block that becomes resource 1 of that container, in place of the one
// before, and a new image then loads that number. The result code decides which state of the image
// is accepted, and any other state aborts.
ZTResContainerType*& Container()
{
    static ZTResContainerType* container = [] {
        char pattern[] = "/tmp/tolva_fuzz_png_XXXXXX";
        const char* made = ::mkdtemp(pattern);
        if (!made)
            std::abort();
        const std::string bundle = std::string(made) + "/Fuzz.bundle";
        // The folders are made from the outside in, because mkdir does not create missing parents.
        for (const char* part : {"", "/Contents", "/Contents/Resources"})
            if (::mkdir((bundle + part).c_str(), 0700) != 0)
                std::abort();
        ZTResContainerType* c = nullptr;
        if (RM::OpenResContainer(FM::ZCStPath(bundle.c_str()), 2, c) != 0)
            std::abort();
        return c;
    }();
    return container;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ZTResContainerType*& container = Container();
    ZTPtr copy = Utils::NewZTPtr(static_cast<uint32_t>(size));
    // An empty input may come with a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (size != 0)
        std::memcpy(copy, data, size);
    ZTResourceType* r = nullptr;
    if (RM::AddOrReplaceResource(container, "PNG_", 1, copy, static_cast<unsigned>(size), r) != 0)
        return 0;
    ZCBaseImage image(container);
    // The number must match the one the bytes were stored under.
    image.SetResID(1);
    const int code = image.LoadPNGFromResource();
    if (code == 0) {
        if (!image.IsImageLoaded() || image.GetWidth() == 0 || image.GetWidth() > 32767 || image.GetHeight() > 32767)
            std::abort();
        // Touching the last byte of the last row shows that the pixel memory covers the reported
        // size: 10 pixels of 4 bytes end at offset 39. The volatile keeps the read from being
        // dropped.
        const unsigned char* last = image.GetRow(image.GetHeight() - 1u);
        volatile unsigned char sink = last[std::size_t(image.GetWidth()) * image.GetBytesPerPixel() - 1];
        (void)sink;
        image.IsPixelTransparent(ZCPoint2D<short>(0, 0));
    } else if (image.IsImageLoaded() || image.GetWidth() != 0) {
        // A failed decode must leave the image unloaded and its width 0, so no half-read picture
        // remains.
        std::abort();
    }
    return 0;
}
