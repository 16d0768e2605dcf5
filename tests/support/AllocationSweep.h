#pragma once
// Runs an operation with its 1st, 2nd, ... allocation refused until it gets
// through with none refused. Every refused run must answer a code (0 where
// the operation may do without the memory, else -4001 or -4009), never throw; the
// address sanitizer's leak check covers what a failed run leaves behind.
#include "foundation/ZTErrName.h"
#include "support/FailingAllocation.h"

#include <gtest/gtest.h>

#include <functional>

namespace tolva_test {

struct AllocationCase {
    const char* name;
    // Sets up what it needs first, then refuses allocations after the first
    // `allowed` ones through a tolva_test::FailAllocations of its own.
    std::function<int(long allowed)> run;
};

inline void SweepAllocationFailures(const AllocationCase& c, long limit = 5000)
{
    long allowed = 0;
    for (; allowed < limit; ++allowed) {
        int result = TOLVA_NAMESPACE::eGenericErr;
        try {
            result = c.run(allowed);
        } catch (...) {
            ADD_FAILURE() << c.name << ": exception with " << allowed << " allocations allowed";
            return;
        }
        if (!tolva_test::FailAllocations::Refused()) {
            EXPECT_EQ(result, TOLVA_NAMESPACE::eNoErr) << c.name;
            break;
        }
        // A dependency may report the shortage itself (ENOMEM through the
        // system error table).
        if (result != TOLVA_NAMESPACE::eNoErr && result != TOLVA_NAMESPACE::eMemOutOfMemory) {
            EXPECT_EQ(result, TOLVA_NAMESPACE::eMemNewFailed) << c.name << " with " << allowed << " allowed";
        }
    }
    EXPECT_GT(allowed, 0) << c.name << ": made no allocation to refuse";
    EXPECT_LT(allowed, limit) << c.name << ": never got through";
}

} // namespace tolva_test
