#pragma once
// The library's outer namespace carries its version. All library names live
// inside it, except the older global classes.

#define TOLVA_NAMESPACE tlTolvaV10_0_4_15
#define TOLVA_NAMESPACE_NAME "tlTolvaV10_0_4_15"
#define TOLVA_BEGIN_NAMESPACE namespace tlTolvaV10_0_4_15 {
#define TOLVA_END_NAMESPACE }

// The library is built with hidden visibility: only names marked so leave
// the shared object.
#define TOLVA_API __attribute__((visibility("default")))
