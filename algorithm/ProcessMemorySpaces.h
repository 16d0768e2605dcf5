#pragma once
// Memory-space tags of external process-memory blocks (inside the library only).
#include "foundation/TolvaNamespace.h"

#include <cstdint>

TOLVA_BEGIN_NAMESPACE
namespace ProcessMemorySpaces {

constexpr uint32_t kXMEM = 0x584D454D;
constexpr uint32_t kYMEM = 0x594D454D;
constexpr uint32_t kLMEM = 0x4C4D454D;

} // namespace ProcessMemorySpaces
TOLVA_END_NAMESPACE
