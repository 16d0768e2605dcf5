/*
 * Refuses memory allocations on purpose and checks what Base64 coding, time code parsing and name
 * shortening do then. Each expected result is computed first with allocation working, and the same
 * call is repeated while a FailAllocations object is alive. That object sits in an inner block,
 * because the comparisons and messages after it may allocate themselves.
 */
#include "foundation/ZCBase64.h"
#include "foundation/ZUSMPTETime.h"
#include "foundation/ZUStringConversions.h"
#include "support/AllocationSweep.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
using tolva_test::FailAllocations;

namespace {

// Since 37 is odd, the sequence runs through all 256 byte values before it repeats; index 7 gives
// 270, stored as 14.
std::vector<uint8_t> Pattern(size_t n)
{
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = uint8_t(i * 37 + 11);
    return v;
}

} // namespace

// A refused allocation leaves Base64's output as it was: the run answers
// -4001 when it did, 0 when the text or bytes came out whole.
TEST(FoundationAllocationFailure, Base64OutputIsWholeOrUnchanged)
{
    const std::vector<uint8_t> data = Pattern(1000);
    std::string full;
    tl::ZCBase64::Encode(data, full);
    const std::string prefix = "kept text in front, longer than a short string";
    const tolva_test::AllocationCase cases[] = {
        {"encode",
         [&](long n) {
             // Encode appends, so the text starts out non-empty and its front part must survive
             // both success and failure.
             std::string text = prefix;
             {
                 FailAllocations fail(n);
                 tl::ZCBase64::Encode(data, text);
             }
             if (text == prefix + full)
                 return tl::eNoErr;
             // A third code marks output that is neither complete nor untouched, such as a
             // half-appended text.
             return text == prefix ? tl::eMemNewFailed : tl::eGenericErr;
         }},
        {"decode",
         [&](long n) {
             std::vector<uint8_t> bytes(40, 7);
             const std::vector<uint8_t> before = bytes;
             {
                 FailAllocations fail(n);
                 tl::ZCBase64::Decode(full, bytes);
             }
             // Success means the 40 old bytes followed by the 1000 decoded ones.
             std::vector<uint8_t> expected = before;
             expected.insert(expected.end(), data.begin(), data.end());
             if (bytes == expected)
                 return tl::eNoErr;
             return bytes == before ? tl::eMemNewFailed : tl::eGenericErr;
         }},
    };
    for (const auto& c : cases)
        tolva_test::SweepAllocationFailures(c);
}

// Time codes and short names need no memory of their own: with every
// allocation refused they give the same answers.
TEST(FoundationAllocationFailure, TimeCodesAndShortNamesNeedNoMemory)
{
    struct TimeCode {
        const char* text;
        int rate;
    };
    const TimeCode codes[] = {{"   01:02:03:04.50 and some trailing words", tl::eFrameRate25},
                              {"10;20;30;15.25                            ", tl::eFrameRate30Drop},
                              {"-1:59:59:29.99 with a long tail of text", tl::eFrameRate2997}};
    for (const TimeCode& c : codes) {
        const int frames = tl::ZUSMPTEStringToFrames(c.text, true, c.rate);
        // A plain int carries the answer out of the block, so that nothing but the parser runs
        // while allocations are refused.
        int refused = 0;
        {
            FailAllocations fail(0);
            refused = tl::ZUSMPTEStringToFrames(c.text, true, c.rate);
        }
        EXPECT_EQ(refused, frames) << c.text;
    }

    // Each name is longer than the largest limit, 40, and too long for the inline buffer of a
    // std::string.
    const std::string names[] = {"Microphone Channel Frequency Group SideChain Stomp left side", std::string(300, 'x'),
                                 "An extremely long display name of an audio parameter"};
    for (const size_t limit : {8u, 31u, 40u}) {
        for (const std::string& name : names) {
            std::string expected = name;
            tl::FormatShortName(limit, expected);
            // This copy needs heap memory, so it has to be made before allocations are refused;
            // the shortening then works in place.
            std::string shortened = name;
            {
                FailAllocations fail(0);
                tl::FormatShortName(limit, shortened);
            }
            EXPECT_EQ(shortened, expected) << name << " to " << limit;
        }
    }
}
