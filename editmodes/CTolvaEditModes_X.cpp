#include "editmodes/CTolvaEditModes_X.h"

#include <atomic>

TOLVA_BEGIN_NAMESPACE

namespace {
std::atomic<ZTEditModesMaker> gMaker{nullptr};
}

void SetEditModesMaker(ZTEditModesMaker maker)
{
    gMaker.store(maker);
}

ZTEditModesMaker GetEditModesMaker()
{
    return gMaker.load();
}

TOLVA_END_NAMESPACE
