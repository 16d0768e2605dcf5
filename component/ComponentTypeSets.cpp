#include "component/ComponentTypeSets.h"

TOLVA_BEGIN_NAMESPACE
namespace ComponentTypes {

namespace {
// Nine native codes, six network-shell codes (five of them also native, so
// ten codes run on the x86 family), two DSP-card codes.
constexpr ZSComponentTypeEntry kTable[] = {
    {ZCFourCC("TNat"), eNativeProcessing | eNetworkShell},
    {ZCFourCC("TNin"), eNativeProcessing | eNetworkShell},
    {ZCFourCC("TNsc"), eNativeProcessing | eNetworkShell},
    {ZCFourCC("TNms"), eNativeProcessing | eNetworkShell},
    {ZCFourCC("TNsg"), eNativeProcessing | eNetworkShell},
    {ZCFourCC("TNvs"), eNativeProcessing},
    {ZCFourCC("TNau"), eNativeProcessing},
    {ZCFourCC("TNst"), eNativeProcessing},
    {ZCFourCC("TNut"), eNativeProcessing},
    {ZCFourCC("TLtx"), eNetworkShell},
    {ZCFourCC("TDsp"), eDSPCardHost | eDSPCardProcessor},
    {ZCFourCC("TDsc"), eDSPCardProcessor},
};
} // namespace

const ZSComponentTypeEntry* Table(size_t& count)
{
    count = sizeof(kTable) / sizeof(kTable[0]);
    return kTable;
}

unsigned GroupsOf(ZCFourCC type)
{
    for (const ZSComponentTypeEntry& entry : kTable)
        if (entry.type.Value() == type.Value())
            return entry.groups;
    return 0;
}

} // namespace ComponentTypes
TOLVA_END_NAMESPACE
