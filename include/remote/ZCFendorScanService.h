#pragma once
// The folder scanner's road to the local service, over the service client.
#include "foundation/TolvaNamespace.h"
#include "scanner/ZIFendorScanService.h"

#include <memory>

TOLVA_BEGIN_NAMESPACE
namespace Fendor {

// A new, unconnected service road; the maker the composition root registers.
TOLVA_API std::unique_ptr<ZSC::ZIFendorScanService> MakeScanService();

} // namespace Fendor
TOLVA_END_NAMESPACE
