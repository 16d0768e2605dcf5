/*
 * Checks the conversion between a 32-bit code and its four characters in both directions. One
 * table goes from number to text and the other from C string to number. The closing checks cover
 * constant expressions, use as an integer or map key, and a round trip through both conversions.
 */
#include "foundation/ZCFourCC.h"

#include <gtest/gtest.h>

#include <map>

namespace tl = TOLVA_NAMESPACE;
using tl::ZCFourCC;

TEST(ZCFourCC, TextIsTheBytesFromTheMostSignificant)
{
    struct Case {
        std::uint32_t code;
        const char* text;
    };
    // The text is compared as a C string, so a zero byte ends it: 0x41420043 reads as "AB". The
    // last literal is split because a hex escape would swallow the following A, B and C.
    const Case cases[] = {{0x54657374, "Test"},
                          {0x00414243, ""},
                          {0x41420043, "AB"},
                          {0x504E4720, "PNG "},
                          {0x3F3F3F3F, "????"},
                          {0xE9414243, "\xE9"
                                       "ABC"}};
    for (const Case& c : cases)
        EXPECT_STREQ(ZCFourCC(c.code).Text().c_str(), c.text) << std::hex << c.code;
}

TEST(ZCFourCC, ParsedFromExactlyFourCharacters)
{
    struct Case {
        const char* text;
        std::uint32_t code;
    };
    const Case cases[] = {{"XPst", 0x58507374},
                          {"PNG ", 0x504E4720},
                          {"abc", 0x3F3F3F3F},
                          {"abcde", 0x3F3F3F3F},
                          {"", 0x3F3F3F3F},
                          {nullptr, 0x3F3F3F3F},
                          {"\xFF\x80"
                           "ab",
                           0xFF806162}};
    for (const Case& c : cases)
        EXPECT_EQ(ZCFourCC(c.text).Value(), c.code) << (c.text ? c.text : "(null)");

    static_assert(ZCFourCC("Tolv").Value() == 0x546F6C76, "usable in constant expressions");
    static_assert(ZCFourCC().Value() == ZCFourCC::kAnyCode);
    // A literal 0 is also a null pointer constant; here it must count as code 0, not as null text,
    // which would give 0x3F3F3F3F.
    static_assert(ZCFourCC(0).Value() == 0);

    // Codes behave as 32-bit integers: compared, switched on, used as keys.
    std::map<std::uint32_t, int> byCode{{ZCFourCC("AllP"), 1}};
    EXPECT_EQ(byCode.count(ZCFourCC(0x416C6C50u)), 1u);
    EXPECT_TRUE(ZCFourCC("XPst") == 0x58507374u);
    EXPECT_EQ(ZCFourCC(ZCFourCC("YPst").Text().c_str()).Value(), 0x59507374u);
}
