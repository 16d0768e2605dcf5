// The microsecond clock's manual mode, which the platform reset undoes.
#include "foundation/UMicroseconds.h"
#include "platform/PlatformClock.h"
#include "platform/PlatformServices.h"

#include <gtest/gtest.h>

namespace tolva_test {
namespace {

namespace tl = TOLVA_NAMESPACE;

TEST(PlatformClock, ManualModeIsSetAdvancedAndReset)
{
    tl::Platform::UseManualMicrosecondClock(5000000);
    EXPECT_EQ(tl::UMicroseconds().GetNativeTime(), 5000000u);
    tl::Platform::AdvanceManualMicrosecondClock(16667);
    EXPECT_EQ(tl::UMicroseconds().GetNativeTime(), 5016667u);
    // Ticks are sixtieths of a second: 5016667 microseconds give 5.016667 * 60 = 301.00002.
    EXPECT_DOUBLE_EQ(tl::Utils::GetTickExact(), 5.016667 * 60.0);

    tl::Platform::ResetForTests();
    const uint64_t a = tl::UMicroseconds().GetNativeTime();
    const uint64_t b = tl::Platform::MonotonicMicroseconds();
    EXPECT_NE(a, 5016667u);
    // The first reading is taken earlier, so it may not exceed the second; both must come from the
    // same running clock again.
    EXPECT_LE(a, b);
}

} // namespace
} // namespace tolva_test
