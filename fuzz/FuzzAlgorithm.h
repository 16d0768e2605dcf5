#pragma once
// An algorithm base for fuzz targets: no buffers, no display, no initial states.
#include "algorithm/cALGORITHM.h"

#include <cstdint>

namespace tolva_fuzz {

class QuietAlgorithm : public TOLVA_NAMESPACE::cALGORITHM {
public:
    using cALGORITHM::cALGORITHM;
    TOLVA_NAMESPACE::ZTBufferChain* UpdateParamSelf(uint32_t) override { return nullptr; }
    TOLVA_NAMESPACE::ZTBufferChain* UpdateAlgSelf() override { return nullptr; }
    TOLVA_NAMESPACE::ZTBufferChain* InitAlgSelf() override { return nullptr; }
    int32_t UpdateDisplaySelf(uint32_t) override { return 0; }
    bool GetInitialStatesSelf(uint8_t*) override { return false; }
};

} // namespace tolva_fuzz
