#pragma once
// What an instance asks of the host's process memory.
#include "component/CProcCodeDesc.h"
#include "foundation/TolvaNamespace.h"

#include <cstdint>
#include <vector>

TOLVA_BEGIN_NAMESPACE
namespace ProcessMemory {

struct TOLVA_API ZSProcessMemoryRequest {
    int32_t m_NumCoefs = 0;
    int32_t m_NumStates = 0;
    std::vector<sEXT_BUFF> m_ExternalBuffers;
    intptr_t m_ExecRefCon = 0;
};

} // namespace ProcessMemory
TOLVA_END_NAMESPACE
