#include "foundation/EPluginSetup.h"
#include "foundation/TBitVector.h"
#include "foundation/ZCFileType.h"
#include "foundation/ZCRGBAColor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace tl = TOLVA_NAMESPACE;

TEST(ZCRGBAColor, ThreeByteColoursBecomeOpaque)
{
    const tl::ZCRGBColor rgb(1, 2, 3);
    const tl::ZCRGBAColor rgba = rgb;
    EXPECT_EQ(rgba, tl::ZCRGBAColor(1, 2, 3, 255));
    EXPECT_EQ(tl::ZCRGBAColor(9, 8, 7, 6).RGB(), tl::ZCRGBColor(9, 8, 7));
    EXPECT_NE(tl::ZCRGBAColor(0, 0, 0, 255), tl::ZCRGBAColor());
}

TEST(TBitVector, BitsOfOneWord)
{
    tl::TBitVector<std::uint64_t> bits;
    bits[63] = true;
    bits[0] = true;
    EXPECT_EQ(bits.Value(), 0x8000000000000001ull);
    bits[0] = false;
    EXPECT_FALSE(bits[0]);
    EXPECT_TRUE(bits.Test(63));
    bits[64] = true; // outside the word: ignored
    bits.Set(99);
    EXPECT_EQ(bits.Value(), 0x8000000000000000ull);
    EXPECT_FALSE(bits.Test(64));

    tl::TBitVector<short> flags(short(0x0005));
    flags.Clear(2);
    flags.Set(15);
    EXPECT_EQ(static_cast<unsigned short>(flags.Value()), 0x8001u);
    EXPECT_TRUE(flags == tl::TBitVector<short>(short(0x8001)));
}

TEST(SharedConstants, UndoLabelsFileTypesAndSetups)
{
    EXPECT_STREQ(tl::kUndoInitialSettings.c_str(), "Initial Settings");
    EXPECT_STREQ(tl::kUndoLoadPresetPrefix.c_str(), "Load Preset: ");
    EXPECT_EQ(tl::kUndoInitialSettings.capacity(), 255u);

    struct Case {
        const tl::ZCFileType& type;
        const char* description;
        const char* extension;
        const char* code;
    };
    const Case cases[] = {{tl::kXPSFileType, "XPS files", "xps", "XPst"},
                          {tl::kYPSFileType, "YPS files", "yps", "YPst"},
                          {tl::kPNGFileType, "PNG files", "png", "PNG "}};
    for (const Case& c : cases) {
        EXPECT_STREQ(c.type.description.c_str(), c.description);
        EXPECT_STREQ(c.type.extension.c_str(), c.extension);
        EXPECT_STREQ(c.type.type.Text().c_str(), c.code);
        EXPECT_STREQ(c.type.creator.Text().c_str(), "Tolv");
    }

    const tl::ZCFileType cut(std::string(100, 'd').c_str(), nullptr, tl::ZCFourCC("abcd"), tl::ZCFourCC(0));
    EXPECT_EQ(cut.description.length(), 63u);
    EXPECT_TRUE(cut.extension.empty());

    EXPECT_EQ(int(tl::eSetupA), 0);
    EXPECT_EQ(int(tl::eSetupB), 1);
    EXPECT_EQ(int(tl::eCurrentSetup), -1);
}
