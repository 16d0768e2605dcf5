#pragma once
// Whether a program found in a shared folder may be started: another user
// must not have been able to put or change it there.
#include "foundation/TolvaNamespace.h"

TOLVA_BEGIN_NAMESPACE
namespace Platform {

// True for a regular file (not a link) that its owner may execute, owned by
// root or the calling user, with neither it nor its folder writable by group
// or others.
TOLVA_API bool IsTrustedExecutable(const char* path);

} // namespace Platform
TOLVA_END_NAMESPACE
