#pragma once
// The record the host hands to cALGORITHM::Locate: where it placed the code
// and the memories. Only the words at the pinned offsets are read.
#include "foundation/TolvaNamespace.h"

#include <cstddef>
#include <cstdint>

TOLVA_BEGIN_NAMESPACE

#pragma pack(push, 4)
struct LocateInfo {
    int32_t reserved0[7];
    uint32_t codeType; // 28: four blanks mean native processing
    int32_t reserved1;
    int32_t codeOffset;     // 36
    int32_t statesOffset;   // 40
    int32_t coefsOffset;    // 44
    int32_t idleCodeOffset; // 48
};
#pragma pack(pop)

static_assert(offsetof(LocateInfo, codeType) == 28);
static_assert(offsetof(LocateInfo, codeOffset) == 36);
static_assert(offsetof(LocateInfo, statesOffset) == 40);
static_assert(offsetof(LocateInfo, coefsOffset) == 44);
static_assert(offsetof(LocateInfo, idleCodeOffset) == 48);
static_assert(sizeof(LocateInfo) == 52);

TOLVA_END_NAMESPACE
