/*
 * Holds the process-wide trace level of the scanner and formats a one-line description of a
 * component.
 */
#include "scanner/ScanTrace.h"

#include <atomic>
#include <cstdio>

TOLVA_BEGIN_NAMESPACE

namespace {
std::atomic<unsigned> gTraceScanLevel{0};
}

unsigned GetTraceScanLevel()
{
    return gTraceScanLevel.load(std::memory_order_relaxed);
}

void SetTraceScanLevel(unsigned level)
{
    // exchange reads and replaces in one step, so concurrent setters each print the change they
    // made. Relaxed order suffices, as the level guards no other data.
    const unsigned old = gTraceScanLevel.exchange(level, std::memory_order_relaxed);
    if (old != level)
        std::printf("Setting TraceScanLevel from %u to %u\n", old, level);
}

void CreateDescriptForTraceScan(const TolvaComponentInfo& info, ZCFixedStringBase& out)
{
    out.clear();
    out << info.componentType.Text() << "/" << info.componentSubType.Text() << ", " << info.pluginFilePath.GetLeaf();
}

TOLVA_END_NAMESPACE
