#pragma once
// The library's outer namespace carries its version. All library names live
// inside it, except the older global classes.

#define TOLVA_NAMESPACE tlTolvaV10_0_4_15
#define TOLVA_NAMESPACE_NAME "tlTolvaV10_0_4_15"
#define TOLVA_BEGIN_NAMESPACE namespace tlTolvaV10_0_4_15 {
#define TOLVA_END_NAMESPACE }

// Symbols of the shared object are visible by default; this marks the intent.
#define TOLVA_API __attribute__((visibility("default")))
