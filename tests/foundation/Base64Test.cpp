/*
 * Pins down the base64 coder: where it breaks lines, how it decodes irregular text, and how its
 * in-place forms relate to the appending ones. Fixed expectations cover the corner cases, while
 * python and the base64 program confirm the results on generated data. The last test covers the
 * 16-byte ID, whose text form uses the same line layout. The helpers turn strings into bytes,
 * decode into a fresh vector and supply repeatable data, so no test depends on another.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/ZC16BytesID.h"
#include "foundation/ZCBase64.h"
#include "foundation/ZCStMemObj.h"
#include "support/TestEnvironment.h"

using namespace tlTolvaV10_0_4_15;

namespace {

std::vector<uint8_t> Bytes(const std::string& s)
{
    return std::vector<uint8_t>(s.begin(), s.end());
}

// Decode appends to its target, so the result is exact only because the vector starts empty.
std::vector<uint8_t> Decoded(const std::string& text)
{
    std::vector<uint8_t> out;
    ZCBase64::Decode(text, out);
    return out;
}

// Gives the same bytes on every run: 7, 158, then 309 - 256 = 53. As 151 is odd, any 256
// neighbouring positions hold every byte value once, so longer patterns exercise the whole byte
// range.
std::vector<uint8_t> Pattern(size_t n)
{
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = uint8_t(i * 151 + 7);
    return v;
}

std::string WithoutLineBreaks(std::string s)
{
    s.erase(std::remove(s.begin(), s.end(), '\n'), s.end());
    return s;
}

} // namespace

TEST(ZCBase64, EncodeLayoutAndAppend)
{
    std::string text = "prefix:";
    ZCBase64::Encode("abc", 3, text);
    EXPECT_EQ(text, "prefix:YWJj\n");
    text.clear();
    ZCBase64::Encode("", 0, text);
    EXPECT_EQ(text, "");

    // 60 bytes: 4 characters, a break, 76 characters, a break.
    text.clear();
    ZCBase64::Encode(Pattern(60), text);
    // 60 bytes make 20 groups, or 80 characters, plus two breaks. The second line fills positions
    // 5 to 80, which puts its break at 81. The size is asserted first because text[4] is read
    // next.
    ASSERT_EQ(text.size(), 82u);
    EXPECT_EQ(text[4], '\n');
    EXPECT_EQ(text.find('\n', 5), 81u);

    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"a", "YQ==\n"}, {"ab", "YWI=\n"}, {"abcd", "YWJj\nZA=="}, {"abcdef", "YWJj\nZGVm"}};
    // A break follows the first four characters even when the text ends there, but a short second
    // line gets none: "abcd" ends in "ZA==" without a break.
    for (const Case& c : cases) {
        text.clear();
        ZCBase64::Encode(c.in, strlen(c.in), text);
        EXPECT_EQ(text, c.out) << c.in;
    }
    // The size counts characters without line breaks. Four bytes need two groups, hence 8,
    // although the encoded text "YWJj\nZA==" is 9 long; a caller must not take this number as the
    // length of Encode's output.
    EXPECT_EQ(ZCBase64::size_for_encoding(0), 0u);
    EXPECT_EQ(ZCBase64::size_for_encoding(4), 8u);
    EXPECT_EQ(ZCBase64::size_for_encoding(57), 76u);
}

TEST(ZCBase64, DecodeDropsForeignBytesAndShortTails)
{
    struct Case {
        std::string text;
        std::string bytes;
    } cases[] = {
        {"YQ==", "a"},
        {"YQ", "a"},              // a short final group yields only its whole bytes
        {"YWI", "ab"},            //
        {"Y", ""},                // six bits make no byte
        {"YWJj", "abc"},          //
        {"YW\r\nJ j\t*~", "abc"}, // everything outside the alphabet is dropped
        {"YQ==YWJj", "aabc"},     // padding ends a group, not the text
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Decoded(c.text), Bytes(c.bytes)) << c.text;

    std::vector<uint8_t> appended = Bytes("x");
    // The form that takes a pointer and a length appends as well: the "x" stays in front.
    ZCBase64::Decode("YWJj", 4, appended);
    EXPECT_EQ(appended, Bytes("xabc"));
}

// Whole groups are decoded four characters at a time; these inputs put line
// breaks, "=", foreign and NUL bytes and short tails at every place in and
// between such groups. The bytes are those the one-character-at-a-time
// decoder gave; where python's decoder accepts the text, it must agree too
// (it reads "=" and short tails differently, hence no comparison there).
TEST(ZCBase64, DecodeOfWholeGroupsKeepsEveryCornerCase)
{
    // The expected bytes are written as hex because many are not printable. The python flag marks
    // the rows where python's answer must match too.
    struct Case {
        std::string text;
        const char* hex;
        bool python;
    };
    const std::string abc = "4142434445464748494a4b4c";
    // The rows with "=" follow one scheme. In the first or second place of a group "=" counts as
    // six one bits: "=Skt" gives fd 29 2d. In the third place it suppresses the group's second
    // byte, in the fourth the third byte. "Sk=t" thus gives 4a and ed, the latter from the low two
    // one bits and "t", and "====" leaves a single ff.
    const Case cases[] = {
        {"QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVo=", "4142434445464748494a4b4c4d4e4f505152535455565758595a", true},
        {"QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVo", "4142434445464748494a4b4c4d4e4f505152535455565758595a", false},
        {"QUJD\nREVGR0hJSktM\nTU5P", "4142434445464748494a4b4c4d4e4f", true},
        {"QU\nJDREVGR0hJSktMTU5P", "4142434445464748494a4b4c4d4e4f", true},
        {"QUJDREVG\r\nR0hJSktMTU5PUFFS", "4142434445464748494a4b4c4d4e4f505152", true},
        {"QUJDREVGR0hJ=SktMTU5P", "414243444546474849fd292d313539", false},
        {"QUJDREVGR0hJS=ktMTU5P", "4142434445464748494bf92d313539", false},
        {"QUJDREVGR0hJSk=tMTU5P", "4142434445464748494aed313539", false},
        {"QUJDREVGR0hJSkt=MTU5P", "4142434445464748494a4b313539", false},
        {"QUJD REVG\tR0hJ\r\nSktM", abc.c_str(), true},
        {std::string("QUJD\xff"
                     "REVGR0hJ\x80SktM",
                     18),
         abc.c_str(), true},
        {std::string("QUJDREVG\0R0hJSktM", 17), abc.c_str(), true},
        {"=QUJDREVGR0hJ", "fd05090d1115191d21", false},
        {"Q=UJDREVGR0hJ", "43f5090d1115191d21", false},
        {"QUJDREVGR0hJSw", "4142434445464748494b", false},
        {"QUJDREVGR0hJS", "414243444546474849", false},
        {"QUJDREVGR0hJ S", "414243444546474849", false},
        {"====", "ff", false},
        {"QUJD====REVG", "414243ff444546", false},
        {"QUJDREVG-_R0hJ", "414243444546474849", true},
        {"QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVpbXF1eX2BhYmNkZWZnaGlqa2xtbm9wcXJzdHV2d3h5ent8fX5/",
         "4142434445464748494a4b4c4d4e4f505152535455565758595a5b5c5d5e5f606162636465666768696a6b6c6d6e6f707172737475767"
         "778797a7b7c7d7e7f",
         true},
        {"YWJj\nZGVmZ2hp\nams=\nbG1u", "6162636465666768696a6b6c6d6e", false},
        {"YWJjZGVm==Z2hp", "616263646566fff67686", false},
    };
    auto hex = [](const std::vector<uint8_t>& bytes) {
        static const char digits[] = "0123456789abcdef";
        std::string out;
        for (uint8_t b : bytes) {
            out += digits[b >> 4];
            out += digits[b & 15];
        }
        return out;
    };
    // The inputs travel as hex, since their NUL, line-break and non-ASCII bytes could not stand in
    // the script's source as they are.
    std::string script = "import base64,binascii\nfor h in [";
    for (const Case& c : cases)
        script.append("'").append(hex(Bytes(c.text))).append("',");
    script += "]:\n    try: print(base64.b64decode(binascii.unhexlify(h)).hex())\n"
              "    except binascii.Error: print('refused')\n";
    auto py = tolva_test::RunPython(script, {});
    ASSERT_EQ(py.status, 0) << py.out;
    // The script prints one line per input, "refused" included, so line n belongs to case n.
    // Without this count a lost line would shift every later comparison.
    ASSERT_EQ(size_t(std::count(py.out.begin(), py.out.end(), '\n')), std::size(cases)) << py.out;
    size_t at = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(hex(Decoded(c.text)), c.hex) << c.text;
        const size_t end = py.out.find('\n', at);
        if (c.python && end != std::string::npos) {
            EXPECT_EQ(py.out.substr(at, end - at), c.hex) << c.text;
        }
        // The position moves on for rows without a python check too, or the next row would read
        // the wrong line. Once no break is found, npos is kept and later searches find nothing
        // either.
        at = end == std::string::npos ? end : end + 1;
    }
}

TEST(ZCBase64, InPlaceCodingRoundTrips)
{
    // The sizes cover the empty block, all three remainders modulo 3, and both sides of 57 bytes,
    // which is exactly 76 characters.
    for (size_t n : {0u, 1u, 2u, 3u, 4u, 57u, 58u, 1000u}) {
        const std::vector<uint8_t> data = Pattern(n);
        Utils::ZCStMemObj block(data.data(), uint32_t(n));
        ASSERT_EQ(ZCBase64::EncodeInPlace(block), 0);
        std::string text;
        ZCBase64::Encode(data, text);
        // The in-place form writes no line breaks, unlike Encode, so these are removed before
        // comparing.
        EXPECT_EQ(std::string(block.GetPtr(), block.GetPtrSize()), WithoutLineBreaks(text)) << n;
        ASSERT_EQ(ZCBase64::DecodeInPlace(block), 0);
        EXPECT_EQ(std::vector<uint8_t>(block.GetPtr(), block.GetPtrEnd()), data) << n;
    }
    // Decoding in place drops foreign bytes too, and the block's size shrinks to the result: three
    // usable characters leave two bytes.
    Utils::ZCStMemObj block("YW\nI", 4);
    ASSERT_EQ(ZCBase64::DecodeInPlace(block), 0);
    EXPECT_EQ(std::string(block.GetPtr(), block.GetPtrSize()), "ab");
}

TEST(ZCBase64, AgreesWithPythonAndCoreutils)
{
    const std::string dir = tolva_test::MakeTempDir("b64");
    for (size_t n : {1u, 2u, 3u, 56u, 57u, 58u, 200u, 4096u}) {
        const std::vector<uint8_t> data = Pattern(n);
        const std::string raw(data.begin(), data.end());
        tolva_test::WriteFile(dir + "/data", raw);
        std::string ours;
        ZCBase64::Encode(data, ours);
        tolva_test::WriteFile(dir + "/ours.txt", ours);

        // The base64 program ignores line breaks when decoding, so the early break after four
        // characters does not disturb it.
        auto decodedByCoreutils = tolva_test::RunProgram({"base64", "-d", dir + "/ours.txt"});
        EXPECT_EQ(decodedByCoreutils.status, 0) << n;
        EXPECT_EQ(decodedByCoreutils.out, raw) << n;

        // python: its plain encoding, its decoding of our text, and its 76-column form.
        auto py = tolva_test::RunPython("import base64,sys\n"
                                        "raw=open(sys.argv[1],'rb').read(); ours=open(sys.argv[2],'rb').read()\n"
                                        "print(base64.b64encode(raw).decode())\n"
                                        "print(base64.b64decode(ours) == raw)\n"
                                        "sys.stdout.write(base64.encodebytes(raw).decode())\n",
                                        {dir + "/data", dir + "/ours.txt"});
        ASSERT_EQ(py.status, 0) << py.out;
        // b64encode prints a single line, so the first break ends the plain encoding and the
        // second ends the True or False verdict. Everything after that is the 76-column text,
        // which has breaks of its own and therefore has to come last.
        const size_t first = py.out.find('\n');
        const size_t second = py.out.find('\n', first + 1);
        EXPECT_EQ(py.out.substr(0, first), WithoutLineBreaks(ours)) << n;
        EXPECT_EQ(py.out.substr(first + 1, second - first - 1), "True") << n;
        EXPECT_EQ(Decoded(py.out.substr(second + 1)), data) << n;
    }
}

TEST(ZC16BytesID, ComparisonAndTextForm)
{
    ZC16BytesID none;
    EXPECT_TRUE(none.IsDefault());
    const uint8_t raw[16] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                             0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};
    ZC16BytesID id(raw);
    EXPECT_FALSE(id.IsDefault());
    EXPECT_TRUE(none < id);
    // As signed values 0x80 would be -128 and sort below 0x7F, so this pair fails if the
    // comparison ever uses plain signed characters. The 0xFF at the end of the low ID shows that
    // later bytes cannot outweigh the first.
    uint8_t high[16] = {};
    high[0] = 0x80;
    uint8_t low[16] = {};
    low[0] = 0x7F;
    low[15] = 0xFF;
    EXPECT_TRUE(ZC16BytesID(low) < ZC16BytesID(high)); // unsigned, first byte decides
    EXPECT_FALSE(ZC16BytesID(high) < ZC16BytesID(low));

    const std::string text = id.Encode();
    EXPECT_EQ(text, "ABEi\nM0RVZneImaq7zN3u/w==");
    ZC16BytesID back;
    back.Decode(text);
    EXPECT_TRUE(back == id);
    ZC16BytesID copy = back;
    EXPECT_EQ(std::memcmp(copy.getRawID(), raw, 16), 0);

    std::string twenty;
    ZCBase64::Encode(Pattern(20), twenty);
    // A longer text is accepted: the first 16 of the 20 decoded bytes are kept and the rest is
    // dropped.
    back.Decode(twenty);
    EXPECT_EQ(std::memcmp(back.getRawID(), Pattern(20).data(), 16), 0);
    // The old ID had 3 * 151 + 7 = 460, so 204, in byte 3. Reading 0 there shows that Decode
    // resets the ID instead of overwriting just its front.
    back.Decode("YWJj"); // three bytes: the rest stays 0
    EXPECT_EQ(back.getRawID()[2], 'c');
    EXPECT_EQ(back.getRawID()[3], 0);
    back.Decode("");
    EXPECT_TRUE(back.IsDefault());
    id.clear();
    EXPECT_TRUE(id.IsDefault());
}
