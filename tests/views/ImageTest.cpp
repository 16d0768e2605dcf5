/*
 * Checks the image classes against PNG files that a Python script writes into a temporary folder.
 * The Images fixture reads the script's manifest into a map by name and adds the PNGs to a bundle
 * container as resources, so a test picks a fixture by name, gives its ID to a ZCBaseImage and
 * compares the decoded rows as hex text. The expected pixels come from the manifest, and a second
 * test takes them from Pillow where it is installed. The tests outside the fixture need no
 * container: they cover the XML form, the rounding of bits to bytes and the renderer's image
 * flags.
 */
#include "views/CTLImage.h"
#include "views/ZCBaseImage.h"
#include "views/ZCImage.h"

#include "files/RMResourceManager.h"
#include "files/ZCStPath.h"
#include "foundation/ZCStMemObj.h"
#include "foundation/ZTErrName.h"
#include "support/ResourceFixtures.h"
#include "support/TestEnvironment.h"
#include "xml/CXMLElement.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

using namespace TOLVA_NAMESPACE;

namespace {

// One line of the manifest. The hex text is the rows from top to bottom with nothing between them,
// two digits a byte: a 4 by 3 image of 4 bytes per pixel has 48 bytes and so 96 digits.
struct Fixture {
    short id = -1;
    unsigned width = 0, height = 0, bytesPerPixel = 0;
    std::string hex; // "-" when decoding must fail
};

// Lower-case digits with the high half first, so 0x0A gives "0a". This is the form of Python's
// bytes.hex(), which the Pillow test compares with.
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

// A bundle container holding the script-written PNGs as "PNG_" resources.
class Images : public testing::Test {
protected:
    // The order matters: the script needs the folder, the manifest exists once the script has run,
    // and resources need the open container. A failed ASSERT leaves SetUp at once, and TearDown
    // still runs.
    void SetUp() override
    {
        folder = tolva_test::MakeTempDir("png");
        const std::string script = tolva_test::ReadFile(TOLVA_TEST_SUPPORT_DIR "/make_png_fixtures.py");
        ASSERT_EQ(0, tolva_test::RunPython(script, {folder}).status);
        const std::string bundle = tolva_test::MakeBundleFixture("Plug", "plain");
        ASSERT_EQ(eNoErr, RM::OpenResContainer(FM::ZCStPath(bundle.c_str()), 2, m_container));
        std::istringstream manifest(tolva_test::ReadFile(folder + "/manifest.txt"));
        std::string name;
        Fixture f;
        // Extraction splits at white space and stops at the first line that does not fit, without
        // an error.
        while (manifest >> name >> f.id >> f.width >> f.height >> f.bytesPerPixel >> f.hex) {
            m_fixtures[name] = f;
            const std::string bytes = tolva_test::ReadFile(folder + "/" + name + ".png");
            ZTPtr data = Utils::NewZTPtr(static_cast<uint32_t>(bytes.size()));
            std::memcpy(data, bytes.data(), bytes.size());
            ZTResourceType* r = nullptr;
            ASSERT_EQ(eNoErr, RM::AddResource(m_container, "PNG_", f.id, data, unsigned(bytes.size()), r)) << name;
        }
        // Guards against a manifest that was cut short: with an empty map the loop over the
        // fixtures would pass without checking anything.
        ASSERT_GE(m_fixtures.size(), 15u);
    }
    void TearDown() override
    {
        // Still null when SetUp stopped before the container was open.
        if (m_container)
            RM::CloseResContainer(m_container);
    }
    std::string folder;
    ZTResContainerType* m_container = nullptr;
    std::map<std::string, Fixture> m_fixtures;
};

} // namespace

TEST_F(Images, EveryFixtureDecodesToItsPixelsOrFailsWithNoImage)
{
    for (const auto& [name, f] : m_fixtures) {
        SCOPED_TRACE(name);
        ZCBaseImage image(m_container);
        image.SetResID(f.id);
        const int code = image.LoadPNGFromResource();
        if (f.hex == "-") {
            // A failed decode leaves an empty image: no pixels, size 0 by 0, and even (0, 0) does
            // not count as transparent.
            EXPECT_EQ(eGMInvalidImage, code);
            // An outside checker agrees the broken ones are broken; the wide one is only too wide.
            const auto check = tolva_test::RunProgram({"pngfix", folder + "/" + name + ".png"});
            EXPECT_EQ(name != "wide", check.status != 0) << check.out;
            EXPECT_FALSE(image.IsImageLoaded());
            EXPECT_EQ(0, image.GetWidth());
            EXPECT_EQ(0, image.GetHeight());
            EXPECT_FALSE(image.IsPixelTransparent(ZCPoint2D<short>(0, 0)));
            continue;
        }
        ASSERT_EQ(eNoErr, code);
        EXPECT_TRUE(image.IsImageLoaded());
        EXPECT_EQ(f.width, image.GetWidth());
        EXPECT_EQ(f.height, image.GetHeight());
        EXPECT_EQ(f.bytesPerPixel, image.GetBytesPerPixel());
        // Just width times bytes per pixel is read from a row, so padding after the pixels would
        // not disturb the comparison.
        std::string all;
        for (unsigned y = 0; y < f.height; ++y)
            all += Hex(image.GetRow(y), std::size_t(f.width) * f.bytesPerPixel);
        EXPECT_EQ(f.hex, all);
        // Rows run from 0 to height - 1; the first one past the end gives null.
        EXPECT_EQ(nullptr, image.GetRow(f.height));
    }
}

TEST_F(Images, TransparencyNeedsFourBytesAndIsTrueOutside)
{
    ZCBaseImage rgba(m_container);
    // No load is called here: the transparency query has to bring the pixels in by itself.
    rgba.SetResID(m_fixtures["rgba"].id); // alpha by column: 0, 1, 128, 255
    // Alpha 0 alone is transparent, so column 1 with alpha 1 is not. The image is 4 by 3: x = 4, y
    // = 3 and x = -1 lie just outside it.
    const struct {
        short x, y;
        bool transparent;
    } cases[] = {{0, 0, true}, {1, 0, false}, {2, 1, false}, {3, 2, false}, {4, 0, true}, {0, 3, true}, {-1, 0, true}};
    for (const auto& c : cases)
        EXPECT_EQ(c.transparent, rgba.IsPixelTransparent(ZCPoint2D<short>(c.x, c.y))) << c.x << "," << c.y;

    ZCBaseImage rgb(m_container);
    rgb.SetResID(m_fixtures["rgb"].id);
    EXPECT_FALSE(rgb.IsPixelTransparent(ZCPoint2D<short>(5, 5)));

    // Without a resource ID there is nothing to decode, and a point outside is then not
    // transparent, unlike a point outside a loaded image.
    ZCBaseImage none(m_container);
    EXPECT_EQ(eGMInvalidImage, none.LoadPNGFromResource());
    EXPECT_EQ(0, none.GetImageSize().x);
    EXPECT_EQ(0, none.GetImageSize().y);
    EXPECT_FALSE(none.IsPixelTransparent(ZCPoint2D<short>(100, 100)));
}

TEST_F(Images, MissingResourceOrContainerIsReported)
{
    ZCBaseImage missing(m_container);
    missing.SetResID(9999);
    EXPECT_NE(eNoErr, missing.LoadPNGFromResource());
    EXPECT_FALSE(missing.IsImageLoaded());
    ZTResContainerType* nothing = nullptr;
    ZCBaseImage unbound(nothing);
    unbound.SetResID(100);
    EXPECT_EQ(eMemNullPointer, unbound.LoadPNGFromResource());
}

TEST_F(Images, CopiesKeepIdAndPositionAndDecodeAgain)
{
    ZCBaseImage image(m_container);
    image.SetResID(m_fixtures["rgba"].id);
    // The rect takes the top first and the left second, so 5, 6 becomes the position x = 6, y = 5
    // checked below.
    image.UpdateBoundRect(ZURect<short>(5, 6, 7, 8));
    ASSERT_EQ(eNoErr, image.LoadPNGFromResource());

    ZCBaseImage copy(image);
    // Asked before the size, because a query may decode on demand and then the copy would count as
    // loaded.
    EXPECT_FALSE(copy.IsImageLoaded());
    EXPECT_EQ(image.GetResID(), copy.GetResID());
    EXPECT_EQ(6, copy.GetPosition().x);
    EXPECT_EQ(5, copy.GetPosition().y);
    EXPECT_EQ(4, copy.GetWidth());

    ZCBaseImage other(m_container);
    other.SetResID(m_fixtures["rgb"].id);
    ASSERT_EQ(eNoErr, other.LoadPNGFromResource());
    // Assigning over a loaded image drops its pixels. The height of 3 is then that of "rgba",
    // whose ID came with the assignment.
    other = image;
    EXPECT_FALSE(other.IsImageLoaded());
    EXPECT_EQ(3, other.GetHeight());
    // Self-assignment must keep the ID, or the height could not be found again.
    other = other;
    EXPECT_EQ(3, other.GetHeight());

    // The caller owns the clone, which outlives the temporary it was made from. The cast shows
    // that it keeps the derived type.
    std::unique_ptr<ZCBaseImage> clone(ZCBaseImageFromFile(m_container).Clone());
    ASSERT_NE(nullptr, dynamic_cast<ZCBaseImageFromFile*>(clone.get()));
}

TEST(ImageXML, ReadsAndWritesIdAndRect)
{
    ZTResContainerType* container = nullptr;
    XML::CXMLElement element("Image", "");
    element.SetAttrib("ResID", "1234");
    auto* rect = new XML::CXMLElement("PositionRect", "");
    rect->SetAttrib("left", 10);
    rect->SetAttrib("top", 20);
    rect->SetAttrib("width", 30);
    rect->SetAttrib("height", 40);
    element.push_back(rect);

    ZCBaseImage image(container);
    image.ReadFromXML(&element);
    EXPECT_EQ(1234, image.GetResID());
    EXPECT_EQ(10, image.GetPosition().x);
    EXPECT_EQ(20, image.GetPosition().y);
    // The XML holds a size and the rect holds edges: 20 + 40 = 60. Writing turns the edges back
    // into a size.
    EXPECT_EQ(60, image.GetBoundRect().bottom);

    XML::CXMLElement written("Image", "");
    image.WriteToXML(&written);
    std::string id;
    EXPECT_TRUE(written.GetAttrib("ResID", id));
    EXPECT_EQ("1234", id);
    ASSERT_EQ(written.GetSubElements().size(), 1u);
    const XML::CXMLElement* place = written.SubElement("PositionRect");
    ASSERT_NE(place, nullptr);
    for (const auto& [name, value] :
         {std::pair<const char*, int>{"left", 10}, {"top", 20}, {"width", 30}, {"height", 40}}) {
        // -1 is none of the expected values, so an attribute that was not read cannot pass.
        int read = -1;
        EXPECT_TRUE(place->GetAttrib(name, read)) << name;
        EXPECT_EQ(read, value) << name;
    }

    XML::CXMLElement notANumber("Image", "");
    notANumber.SetAttrib("ResID", "abc");
    image.ReadFromXML(&notANumber);
    // Text that is no number replaces the old 1234 with 0.
    EXPECT_EQ(0, image.GetResID());
    EXPECT_EQ(10, image.GetPosition().x) << "without a rect the rect stays as read before";
    image.ReadFromXML(&written);
    EXPECT_EQ(1234, image.GetResID());
    EXPECT_EQ(60, image.GetBoundRect().bottom);
    // -1 stands for no ID, and then no attribute is written.
    image.SetResID(-1);
    XML::CXMLElement none("Image", "");
    image.WriteToXML(&none);
    EXPECT_FALSE(none.AttribExists("ResID"));
}

TEST(ImageRecord, BytesPerPixelRoundsUp)
{
    // Bits go up to whole bytes, as (bits + 7) / 8 does: 9 bits give 16 / 8 = 2, and 0 stays 0.
    const struct {
        int bits;
        unsigned bytes;
    } cases[] = {{0, 0}, {1, 1}, {4, 1}, {8, 1}, {9, 2}, {24, 3}, {32, 4}, {64, 8}};
    for (const auto& c : cases)
        EXPECT_EQ(c.bytes, ZCImage(2, 3, c.bits).BytesPerPixel()) << c.bits;
    EXPECT_EQ(2, ZCImage(2, 3, 8).GetImageSize().x);
    EXPECT_EQ(3, ZCImage(2, 3, 8).GetImageSize().y);
}

TEST_F(Images, EightBitAndPaletteFixturesMatchPillow)
{
    // Exit code 3 is kept for a missing Pillow, so that a skip differs from a script that failed.
    // For palette images tobytes() gives one index byte per pixel, so the decoder has to keep
    // indexes too and not turn them into colours.
    const auto pil = tolva_test::RunPython(
        "import sys\n"
        "try:\n"
        "    from PIL import Image\n"
        "except ImportError:\n"
        "    sys.exit(3)\n"
        "for name in sys.argv[2:]:\n"
        "    im = Image.open(sys.argv[1] + '/' + name + '.png')\n"
        "    print(name, im.size[0], im.size[1], im.tobytes().hex())\n",
        {folder, "rgb", "rgba", "grey", "greyalpha", "palette1", "palette2", "palette4", "palette8", "adam7"});
    if (pil.status == 3)
        GTEST_SKIP() << "python3-pil is not installed";
    ASSERT_EQ(0, pil.status) << pil.out;
    std::istringstream lines(pil.out);
    std::string name, hex;
    unsigned width = 0, height = 0, checked = 0;
    while (lines >> name >> width >> height >> hex) {
        SCOPED_TRACE(name);
        ZCBaseImage image(m_container);
        image.SetResID(m_fixtures[name].id);
        ASSERT_EQ(eNoErr, image.LoadPNGFromResource());
        EXPECT_EQ(width, image.GetWidth());
        EXPECT_EQ(height, image.GetHeight());
        std::string ours;
        for (unsigned y = 0; y < height; ++y)
            ours += Hex(image.GetRow(y), std::size_t(width) * image.GetBytesPerPixel());
        EXPECT_EQ(hex, ours);
        ++checked;
    }
    // One for each name passed to the script; with no output the loop would not run at all.
    EXPECT_EQ(9u, checked);
}

TEST(RendererImages, LoadableAndTextureFlags)
{
    tlGS::CTLImage none;
    EXPECT_FALSE(none.IsImageLoadable());
    EXPECT_FALSE(none.IsTextureLoaded());
    tlGS::CTLImage image(7);
    // The int merely lends an address, so the flags can be checked without a renderer or a real
    // texture.
    int texture = 0;
    image.SetImageRef(&texture);
    EXPECT_TRUE(image.IsImageLoadable());
    EXPECT_TRUE(image.IsTextureLoaded());
    EXPECT_EQ(7, image.GetResID());
    tlGS::CTLImageFromFile file("/a/b.png");
    EXPECT_STREQ("/a/b.png", file.GetImagePath().c_str());
}
