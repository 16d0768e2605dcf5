#include "platform/PlatformDefaults.h"
#include "platform/PlatformSystem.h"
#include "platform/posix/PosixChildProcesses.h"

TOLVA_BEGIN_NAMESPACE
namespace Platform {
namespace {

class PosixChildProcesses final : public IChildProcesses {
public:
    int SpawnDetached(const std::vector<std::string>& argv) override { return Posix::SpawnDetached(argv); }
    void StopReaper() override { Posix::StopChildReaper(); }
    int RunAndCapture(const std::vector<std::string>& argv, unsigned timeoutMilliseconds, std::size_t outputCap,
                      std::string& output, ChildRunResult& result) override
    {
        return Posix::RunChildAndCapture(argv, timeoutMilliseconds, outputCap, output, result);
    }
};

} // namespace

IChildProcesses::~IChildProcesses() = default;

IChildProcesses& Defaults::ChildProcesses()
{
    return Defaults::NeverDestroyed<PosixChildProcesses>();
}

int SpawnDetached(const std::vector<std::string>& argv)
{
    return GetChildProcesses().SpawnDetached(argv);
}

void StopChildReaper()
{
    GetChildProcesses().StopReaper();
}

int RunChildAndCapture(const std::vector<std::string>& argv, unsigned timeoutMilliseconds, std::size_t outputCap,
                       std::string& output, ChildRunResult& result)
{
    return GetChildProcesses().RunAndCapture(argv, timeoutMilliseconds, outputCap, output, result);
}

} // namespace Platform
TOLVA_END_NAMESPACE
