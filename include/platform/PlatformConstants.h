#pragma once
#include "foundation/TolvaNamespace.h"

TOLVA_BEGIN_NAMESPACE
namespace Platform {

// What resource filters and client reports call this system and word size.
TOLVA_API extern const char* const kOperatingSystemText; // "Linux"
TOLVA_API extern const char* const kArchitectureText;    // "64"

} // namespace Platform
TOLVA_END_NAMESPACE
