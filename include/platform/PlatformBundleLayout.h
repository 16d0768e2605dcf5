#pragma once
// Where this system keeps a bundle's native module and how it is named.
#include "foundation/TolvaNamespace.h"

TOLVA_BEGIN_NAMESPACE
namespace Platform {

inline constexpr const char* kBundleNativeCodeFolder = "Linux64";
inline constexpr const char* kNativeModuleSuffix = ".so";

} // namespace Platform
TOLVA_END_NAMESPACE
