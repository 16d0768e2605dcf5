#pragma once
// The product family's groups of component-type codes: which components
// process natively on the host, which run in the network shell, which are
// hosted on the DSP card. One table, read by the algorithm shell.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFourCC.h"

#include <cstddef>

TOLVA_BEGIN_NAMESPACE
namespace ComponentTypes {

enum EComponentTypeGroup : unsigned {
    eNativeProcessing = 0x1, // processed on the host processor
    eNetworkShell = 0x2,     // runs in the network shell (networked DSP server family)
    eDSPCardHost = 0x4,      // the DSP card host
    eDSPCardProcessor = 0x8, // processed on the DSP card's processors
};

struct ZSComponentTypeEntry {
    ZCFourCC type;
    unsigned groups;
};

// The whole table, in no particular order.
TOLVA_API const ZSComponentTypeEntry* Table(size_t& count);
// The groups a code belongs to; 0 for a code not in the table.
TOLVA_API unsigned GroupsOf(ZCFourCC type);
inline bool IsNative(ZCFourCC type)
{
    return (GroupsOf(type) & eNativeProcessing) != 0;
}
inline bool IsNetworkShell(ZCFourCC type)
{
    return (GroupsOf(type) & eNetworkShell) != 0;
}
inline bool IsDSPCardHost(ZCFourCC type)
{
    return (GroupsOf(type) & eDSPCardHost) != 0;
}
inline bool IsDSPCardProcessor(ZCFourCC type)
{
    return (GroupsOf(type) & eDSPCardProcessor) != 0;
}

} // namespace ComponentTypes
TOLVA_END_NAMESPACE
