#pragma once
// An algorithm base for fuzz targets: no buffers, no display, no initial states.
#include "tests/support/QuietAlgorithm.h"

namespace tolva_fuzz {

using QuietAlgorithm = tolva_test::QuietAlgorithm;

} // namespace tolva_fuzz
