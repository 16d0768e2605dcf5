/*
 * Keeps one process-wide ZTEditModesMaker in an atomic, null until SetEditModesMaker stores one,
 * for GetEditModesMaker to read.
 */
#include "gui/ZIGUIEditModes.h"

#include <atomic>

TOLVA_BEGIN_NAMESPACE

namespace {
std::atomic<ZTEditModesMaker> gMaker{nullptr};
} // namespace

ZIGUIEditModes::~ZIGUIEditModes() = default;

void SetEditModesMaker(ZTEditModesMaker maker)
{
    gMaker.store(maker);
}

ZTEditModesMaker GetEditModesMaker()
{
    return gMaker.load();
}

TOLVA_END_NAMESPACE
