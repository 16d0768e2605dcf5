/*
 * Holds one process-wide maker function in an atomic and calls it to build the shell automation
 * object for an algorithm, answering null when no maker is set.
 */
#include "algorithm/ZIShellAutomation.h"

#include "foundation/ZUNoThrow.h"

#include <atomic>

TOLVA_BEGIN_NAMESPACE

namespace {
std::atomic<ZTShellAutomationMaker> gMaker{nullptr};
} // namespace

ZIShellAutomation::~ZIShellAutomation() = default;

void SetShellAutomationMaker(ZTShellAutomationMaker maker)
{
    gMaker.store(maker);
}

ZTShellAutomationMaker GetShellAutomationMaker()
{
    return gMaker.load();
}

ZIShellAutomation* MakeShellAutomation(cALGORITHM& algorithm)
{
    // Loaded once, so the null test and the call use the same maker even if another thread
    // replaces it in between.
    const ZTShellAutomationMaker maker = gMaker.load();
    if (maker == nullptr)
        return nullptr;
    return Detail::NoThrow<ZIShellAutomation*>(nullptr, [&] { return maker(algorithm); });
}

TOLVA_END_NAMESPACE
