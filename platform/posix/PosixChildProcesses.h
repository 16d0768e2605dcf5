#pragma once
// Inside the library only: the POSIX child processes, the default backend
// of IChildProcesses.
#include "platform/PlatformSystem.h"

TOLVA_BEGIN_NAMESPACE
namespace Platform {
namespace Posix {

int SpawnDetached(const std::vector<std::string>& argv);
void StopChildReaper();
int RunChildAndCapture(const std::vector<std::string>& argv, unsigned timeoutMilliseconds, std::size_t outputCap,
                       std::string& output, ChildRunResult& result);

} // namespace Posix
} // namespace Platform
TOLVA_END_NAMESPACE
