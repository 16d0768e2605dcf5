#pragma once
// Child processes, memory figures, the processor identification leaves and
// small system queries.
#include "foundation/TolvaNamespace.h"
#include "platform/PlatformServices.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

TOLVA_BEGIN_NAMESPACE
namespace Platform {

// ---- child processes: always an argument vector, never a shell text.
// argv[0] is the program: a path, or a name looked up in PATH.

// Starts the child with the caller's standard input and its standard output
// and error going nowhere; it is reaped when it ends, so no zombie stays.
// 0, or the code of the spawn failure.
TOLVA_API int SpawnDetached(const std::vector<std::string>& argv);
// Stops and joins the thread that reaps those children and reaps the ones that
// have ended; the library's shut-down calls it. Children still running then
// are left to the host process; later ones are reaped at later spawns.
TOLVA_API void StopChildReaper();

struct ChildRunResult {
    int exitCode = -1;     // -23 when the child ended by a signal
    bool timedOut = false; // the child was killed and reaped
};
// Runs the child with its standard output and error on one pipe, drained
// while waiting; keeps at most outputCap bytes of it. 0 (result filled),
// or the code of the failure to start.
TOLVA_API int RunChildAndCapture(const std::vector<std::string>& argv, unsigned timeoutMilliseconds,
                                 std::size_t outputCap, std::string& output, ChildRunResult& result);

// The service behind the three calls above (installed through
// PlatformServices.h).
class TOLVA_API IChildProcesses {
public:
    virtual ~IChildProcesses();
    virtual int SpawnDetached(const std::vector<std::string>& argv) = 0;
    virtual void StopReaper() = 0;
    virtual int RunAndCapture(const std::vector<std::string>& argv, unsigned timeoutMilliseconds, std::size_t outputCap,
                              std::string& output, ChildRunResult& result) = 0;
};

TOLVA_API int CurrentProcessId();

// ---- memory figures, in bytes
struct MemoryStatus {
    uint64_t totalPhysical = 0, availablePhysical = 0;
    uint64_t totalPageFile = 0, availablePageFile = 0; // memory and swap together
    uint64_t totalVirtual = 0, availableVirtual = 0;   // the process's address space
};
// From the memory status source in use (installed through
// PlatformServices.h).
TOLVA_API bool GetMemoryStatus(MemoryStatus& out);
class TOLVA_API IMemoryStatusSource {
public:
    virtual ~IMemoryStatusSource();
    virtual bool Status(MemoryStatus& out) = 0;
};
// Fixes the figures of the default source, which otherwise reads
// /proc/meminfo and /proc/self/status (tests). Null removes the override.
TOLVA_API void SetMemoryStatusOverride(const MemoryStatus* status);
// Reads the fields of a /proc/meminfo text (kB values) and the VmSize of a
// /proc/self/status text; absent fields stay 0.
TOLVA_API void ParseMemoryStatus(const std::string& meminfo, const std::string& selfStatus, uint64_t addressSpace,
                                 MemoryStatus& out);

// ---- the processor identification instruction
struct CPUIDRegisters {
    uint32_t eax = 0, ebx = 0, ecx = 0, edx = 0;
};
class TOLVA_API ICPUIDSource {
public:
    virtual ~ICPUIDSource();
    virtual CPUIDRegisters Leaf(uint32_t leaf) = 0;
    // The enabled-state word XCR0; asked only when leaf 1 reports OSXSAVE.
    virtual uint64_t ExtendedControlRegister0() = 0;
};
// The source in use: GetCPUIDSource and SetCPUIDSource in
// PlatformServices.h (the real instruction unless one was installed).

// ---- breakpoints
TOLVA_API void RaiseBreakpoint();

} // namespace Platform
TOLVA_END_NAMESPACE
