#pragma once
// An algorithm whose hooks do nothing: no buffers, no display, no initial
// states. Tests, benches and fuzz targets derive from it.
#include "algorithm/cALGORITHM.h"

#include <cstdint>

namespace tolva_test {

class QuietAlgorithm : public TOLVA_NAMESPACE::cALGORITHM {
public:
    using cALGORITHM::cALGORITHM;
    TOLVA_NAMESPACE::ZTBufferChain* UpdateParamSelf(uint32_t) override { return nullptr; }
    TOLVA_NAMESPACE::ZTBufferChain* UpdateAlgSelf() override { return nullptr; }
    TOLVA_NAMESPACE::ZTBufferChain* InitAlgSelf() override { return nullptr; }
    int32_t UpdateDisplaySelf(uint32_t) override { return 0; }
    bool GetInitialStatesSelf(uint8_t*) override { return false; }
};

} // namespace tolva_test
