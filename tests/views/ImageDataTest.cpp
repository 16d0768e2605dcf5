/*
 * Checks how PNG resources become pixel data and native bitmaps, and who owns each of them. The
 * fixture has Python make the pictures, stores them in a bundle and keeps the expected pixels; the
 * resource tests load them through the converting functions and compare. Loaded image data is
 * counted by the resource layer, so each successful get is paired with a release. The last two
 * tests need no bundle and cover the pixel buffer and the sharing of bitmap handles.
 */
#include "views/ImageData.h"

#include "files/RMResourceManager.h"
#include "files/ZCResKey.h"
#include "files/ZCStPath.h"
#include "foundation/ZCStMemObj.h"
#include "foundation/ZTErrName.h"
#include "support/ResourceFixtures.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <sstream>

using namespace TOLVA_NAMESPACE;
using namespace TOLVA_NAMESPACE::PluginViewManager;

namespace {

// Two lower-case digits per byte, high half first: 0x1e gives "1e". The result can be compared
// directly with the hex text from the Python script.
std::string Hex(const unsigned char* data, std::size_t size)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < size; ++i) {
        out += digits[data[i] >> 4];
        out += digits[data[i] & 15];
    }
    return out;
}

// One picture as the script reports it: hex holds the expected decoded pixels, bytes the PNG file
// as stored.
struct Made {
    short id;
    unsigned width, height;
    std::string mode, hex, bytes;
};

// Pillow's PNGs stored as "PNG_" resources of a bundle, written to its files.
class ImageDataFromResources : public testing::Test {
protected:
    // Runs the script, opens a fresh bundle and stores the pictures under ids from 300 upwards in
    // the order printed. A skip or a fatal failure here keeps the test body from running, but
    // TearDown still runs, which is why it checks the container for null.
    void SetUp() override
    {
        const std::string folder = tolva_test::MakeTempDir("imagedata");
        const auto made = tolva_test::RunPython(
            tolva_test::ReadFile(TOLVA_TEST_SUPPORT_DIR "/make_image_data_fixtures.py"), {folder});
        if (made.status == 3)
            GTEST_SKIP() << "python3-pil is not installed";
        ASSERT_EQ(0, made.status) << made.out;
        m_bundle = tolva_test::MakeBundleFixture("Pictures", "plain");
        ASSERT_EQ(eNoErr, RM::OpenResContainer(FM::ZCStPath(m_bundle.c_str()), 2, m_container));
        std::istringstream lines(made.out);
        Made m;
        std::string name;
        short id = 300;
        // Each line holds five fields separated by blanks; reading stops at the first incomplete
        // one.
        while (lines >> name >> m.width >> m.height >> m.mode >> m.hex) {
            m.id = id++;
            m.bytes = tolva_test::ReadFile(folder + "/" + name + ".png");
            Store(m.id, m.bytes);
            images[name] = m;
        }
        ASSERT_EQ(3u, images.size());
        // Cut inside the image data.
        const std::string& whole = images["rgba2x2"].bytes;
        // A PNG ends with the 12 bytes of its IEND chunk, preceded by the 4-byte checksum of the
        // chunk before. Taking off 20 bytes therefore also removes 4 bytes of compressed pixels.
        Store(399, whole.substr(0, whole.size() - 20));
    }
    void TearDown() override
    {
        if (m_container)
            RM::CloseResContainer(m_container);
    }
    // Adds and writes one resource, then releases it, so the fixture holds no reference of its
    // own. The sharing test depends on that when it expects the resource to be unloaded after its
    // two releases. A failed assertion leaves just this function, but is still recorded as fatal
    // for the test.
    void Store(short id, const std::string& bytes)
    {
        ZTPtr data = Utils::NewZTPtr(static_cast<uint32_t>(bytes.size()));
        std::memcpy(data, bytes.data(), bytes.size());
        ZTResourceType* r = nullptr;
        ASSERT_EQ(eNoErr, RM::AddResource(m_container, "PNG_", id, data, unsigned(bytes.size()), r));
        ASSERT_EQ(eNoErr, RM::WriteResource(r));
        ASSERT_EQ(eNoErr, RM::ReleaseResource(r));
    }
    std::string m_bundle;
    ZTResContainerType* m_container = nullptr;
    std::map<std::string, Made> images;
};

} // namespace

TEST_F(ImageDataFromResources, PixelsAndBitmapsMatchPillow)
{
    const struct {
        const char* name;
        int bits;
        // For rgb2x1 the first pixel is red 10, green 20, blue 30, hence 1e 14 0a, and the fourth
        // byte is 00 because the source has no alpha. A null entry means that no bitmap can be
        // made from this format.
        const char* bitmap; // b, g, r, a per pixel
    } cases[] = {{"rgb2x1", 24, "1e140a003c322800"},
                 {"rgba2x2", 32, "03020104070605080b0a090c0f0e0d10"},
                 {"grey3x1", 8, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Made& m = images[c.name];
        ImageData* data = nullptr;
        ASSERT_EQ(eNoErr, ZCImageDataResUtils::GetImageFromResource(m_container, m.id, data, false));
        ASSERT_NE(nullptr, data);
        EXPECT_EQ(m.width, data->width);
        EXPECT_EQ(m.height, data->height);
        EXPECT_EQ(c.bits, data->bitsPerPixel);
        EXPECT_EQ(m.hex.size() / 2, data->GetRawDataSize());
        ASSERT_NE(nullptr, data->GetRows());
        EXPECT_EQ(m.hex, Hex(data->GetPixels(), data->GetRawDataSize()));
        // Rows follow each other without padding: in rgba2x2 the second starts 2 * 4 = 8 bytes
        // after the first.
        if (m.height > 1) {
            EXPECT_EQ(data->GetPixels() + std::size_t(m.width) * data->BytesPerPixel(), data->GetRows()[1]);
        }

        ZCNativeImage image;
        const int made = image.Init(nullptr, data, m_container, m.id);
        // The id is kept even when Init fails, as it does for the grey picture.
        EXPECT_EQ(m.id, image.GetResID());
        if (c.bitmap == nullptr) {
            EXPECT_EQ(eGMUnsupportedImageFormat, made);
            EXPECT_EQ(nullptr, image.GetNativeImage());
        } else {
            ASSERT_EQ(eNoErr, made);
            Platform::BitmapInfo info;
            ASSERT_TRUE(Platform::GetBitmapInfo(image.GetNativeImage(), info));
            EXPECT_EQ(int32_t(m.width), info.width);
            // The bitmap has four bytes per pixel even for the 24-bit picture, so rgb2x1 gives 8
            // bytes from 6.
            EXPECT_EQ(c.bitmap, Hex(info.bits.data(), info.bits.size()));
        }
        // Releasing takes the pointer by reference and sets it to null; a pointer that is null
        // already is accepted, as the call after the loop shows.
        EXPECT_EQ(eNoErr, ZCImageDataResUtils::ReleaseImageFromResource(data));
        EXPECT_EQ(nullptr, data);
    }
    ImageData* none = nullptr;
    EXPECT_EQ(eNoErr, ZCImageDataResUtils::ReleaseImageFromResource(none));
}

// The last argument selects the native or the texture set of conversions, yet both return the same
// object. The resource stays loaded until the second release, so the data is read once more
// between the two.
TEST_F(ImageDataFromResources, BothSetsShareTheLoadedResource)
{
    ImageData* native = nullptr;
    ImageData* texture = nullptr;
    ASSERT_EQ(eNoErr, ZCImageDataResUtils::GetImageFromResource(m_container, images["rgb2x1"].id, native, false));
    ASSERT_EQ(eNoErr, ZCImageDataResUtils::GetImageFromResource(m_container, images["rgb2x1"].id, texture, true));
    EXPECT_EQ(native, texture);
    EXPECT_EQ(eNoErr, ZCImageDataResUtils::ReleaseImageFromResource(texture));
    // 2 * 1 pixels of 3 bytes.
    EXPECT_EQ(6u, native->GetRawDataSize()); // still held by the first
    EXPECT_EQ(eNoErr, ZCImageDataResUtils::ReleaseImageFromResource(native));
    ZTResourceType* loaded = nullptr;
    EXPECT_FALSE(RM::IsResourceLoaded(m_container, "PNG_", images["rgb2x1"].id, loaded));
}

TEST_F(ImageDataFromResources, FailuresLeaveNoImageData)
{
    // A non-null start value, never followed, shows that a failed get itself sets the pointer to
    // null.
    ImageData* data = reinterpret_cast<ImageData*>(1);
    EXPECT_EQ(eUnknownErr, ZCImageDataResUtils::GetImageFromResource(m_container, 399, data, false));
    EXPECT_EQ(nullptr, data);
    data = reinterpret_cast<ImageData*>(1);
    // Nothing was stored under 398. Which error comes back is left open, unlike for the cut
    // picture.
    const int missing = ZCImageDataResUtils::GetImageFromResource(m_container, 398, data, false);
    EXPECT_NE(eNoErr, missing);
    EXPECT_EQ(nullptr, data);
    // Asked for with the pass-through conversion afterwards, the bytes are intact.
    ZTResourceType* raw = nullptr;
    ASSERT_EQ(eNoErr, RM::GetAResource(m_container, "PNG_", images["grey3x1"].id, raw));
    RM::ReleaseResource(raw);
}

// Image data is not encoded back to PNG: a write reports it and the stored
// PNG stays as it was.
TEST_F(ImageDataFromResources, WritingImageDataBackChangesNothing)
{
    // Both outputs start with non-zero values to show that the refused conversion resets them.
    void* out = reinterpret_cast<void*>(1);
    unsigned size = 99;
    EXPECT_EQ(eNotImplemented, ZCImageDataResUtils::ImageDataToPNGResConvert(nullptr, 0, &out, &size, nullptr));
    EXPECT_EQ(nullptr, out);
    EXPECT_EQ(0u, size);

    const Made& m = images["rgb2x1"];
    ZTResourceType* resource = nullptr;
    // With the converting functions passed in, the resource's data is an ImageData object and not
    // the PNG bytes.
    ASSERT_EQ(eNoErr,
              RM::GetAResource(m_container, "PNG_", m.id, resource, &ZCImageDataResUtils::NativeConvertFuncs()));
    auto* changed = new ImageData(2, 1, 24, -1);
    std::memset(changed->GetPixels(), 0x55, changed->GetRawDataSize());
    // The size passed is that of the ImageData object, not of its 6 pixel bytes.
    ASSERT_EQ(eNoErr, RM::UpdateResource(resource, changed, unsigned(sizeof(ImageData))));
    EXPECT_EQ(eNotImplemented, RM::WriteResource(resource));
    RM::ReleaseResource(resource);
    // Closing and reopening makes the comparison read what is in the file, not what the changed
    // resource held in memory. TearDown closes the reopened container.
    ASSERT_EQ(eNoErr, RM::CloseResContainer(m_container));
    ASSERT_EQ(eNoErr, RM::OpenResContainer(FM::ZCStPath(m_bundle.c_str()), 2, m_container));
    Utils::ZCStMemObj stored;
    ASSERT_EQ(eNoErr, RM::GetRawResourceData(m_container, ZCResKey("PNG_", m.id), stored));
    EXPECT_EQ(m.bytes, std::string(static_cast<const char*>(stored.GetPtr()), stored.GetPtrSize()));
}

TEST(ImageData, RowTableOnlyForTheExactSize)
{
    const unsigned char row0[] = {1, 2, 3, 4, 5, 6};
    const unsigned char row1[] = {7, 8, 9, 10, 11, 12};
    const unsigned char* rows[] = {row0, row1};
    // A size of -1 means it is computed: 2 * 2 * 3 = 12 bytes. The two separate rows are copied
    // into one block, so the second begins at byte 6.
    ImageData exact(2, 2, 24, rows, -1);
    ASSERT_NE(nullptr, exact.GetRows());
    EXPECT_EQ(12u, exact.GetRawDataSize());
    EXPECT_EQ("0102030405060708090a0b0c", Hex(exact.GetPixels(), 12));
    EXPECT_EQ(exact.GetPixels() + 6, exact.GetRows()[1]);
    // With 4 bytes instead of 12 the buffer cannot hold both rows, so there is no row table and
    // the copy stops after 4 bytes. Code that uses GetRows must expect null.
    ImageData shorter(2, 2, 24, rows, 4);
    EXPECT_EQ(nullptr, shorter.GetRows());
    EXPECT_EQ("01020304", Hex(shorter.GetPixels(), 4));
    ImageData computed(3, 2, 32);
    EXPECT_EQ(24u, computed.GetRawDataSize());
    // The computed size was 3 * 2 * 4 = 24; the setter changes what is reported afterwards.
    computed.SetRawDataSize(10);
    EXPECT_EQ(10u, computed.GetRawDataSize());
}

// Follows the live count through sharing. Releasing a leaves the bitmap with b; giving b a new one
// deletes the first, so the count stays one above the start; the end of the scope deletes the
// second.
TEST(NativeImage, CopiesShareTheBitmapAndTheLastDeletesIt)
{
    const int before = Platform::LiveBitmapObjects();
    {
        ZCNativeImage a;
        a.SetNativeImage(Platform::CreateBitmapObject(nullptr, 1, 1, nullptr));
        ZCNativeImage b = a;
        EXPECT_EQ(a.GetNativeImage(), b.GetNativeImage());
        a.ReleaseNativeImage();
        EXPECT_EQ(nullptr, a.GetNativeImage());
        EXPECT_EQ(before + 1, Platform::LiveBitmapObjects());
        b.SetNativeImage(Platform::CreateBitmapObject(nullptr, 1, 1, nullptr));
        EXPECT_EQ(before + 1, Platform::LiveBitmapObjects());
        Platform::BitmapHandle theirs = Platform::CreateBitmapObject(nullptr, 1, 1, nullptr);
        ZCNativeImage borrowed;
        // A borrowed handle is not deleted on release, so the explicit delete below still finds it
        // and succeeds.
        borrowed.SetBorrowedImage(theirs);
        borrowed.ReleaseNativeImage();
        EXPECT_TRUE(Platform::DeleteBitmapObject(theirs));
    }
    EXPECT_EQ(before, Platform::LiveBitmapObjects());
}
