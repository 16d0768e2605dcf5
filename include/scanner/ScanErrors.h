#pragma once
// Scanner result codes that the shared error table does not name.
#include "foundation/TolvaNamespace.h"

TOLVA_BEGIN_NAMESPACE
namespace ZSC {

// A component version outside the scan filter's ranges.
constexpr int eScanIncompatibleVersion = -8018;
// A plug-in without an affiliation the scan filter accepts.
constexpr int eScanNotAffiliated = -8019;
// No component of a scanned file passed the filter.
constexpr int eScanNoComponentPassed = -8020;
// A scan view whose text is no YAML.
constexpr int eScanViewNotParsed = -1039;

} // namespace ZSC
TOLVA_END_NAMESPACE
