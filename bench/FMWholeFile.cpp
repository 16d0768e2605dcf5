// Whole-file reads and writes through the FM layer against a raw POSIX
// read/write loop on the same file, 1 MiB and 1 GiB.
#include "files/ZCStFile.h"
#include "files/ZCStPath.h"
#include "foundation/ZCStMemObj.h"

#include "BenchRatio.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace tl = TOLVA_NAMESPACE;

namespace {

std::string Folder()
{
    // An unset or empty TMPDIR falls back to /tmp, so the file name never starts at the root by
    // accident.
    const char* t = std::getenv("TMPDIR");
    return std::string(t && *t ? t : "/tmp");
}

// The size is part of the name, so the 1 MiB and 1 GiB runs use separate files, while benchmarks
// of equal size share one: 1048576 gives tolva-bench-1048576.bin.
std::string FileName(int64_t size)
{
    return Folder() + "/tolva-bench-" + std::to_string(size) + ".bin";
}

// One static buffer serves every benchmark. It is refilled only when the size changes, so a
// reference obtained earlier sees the new size and contents after a call with another one. Callers
// fetch it before their timed loop, which keeps the fill out of the measurement.
tl::Utils::ZCStMemObj& Data(int64_t size)
{
    static tl::Utils::ZCStMemObj data;
    if (data.GetPtrSize() != static_cast<uint32_t>(size)) {
        data.ResizePtr(static_cast<uint32_t>(size));
        // The bytes repeat every 256 positions, since only the low eight bits of i * 31 are kept:
        // i = 9 gives 279, stored as 23.
        for (int64_t i = 0; i < size; ++i)
            data.GetPtr()[i] = static_cast<char>(i * 31);
    }
    return data;
}

void RawWrite(const std::string& name, const char* p, size_t n)
{
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    while (n > 0) {
        // A single request is capped at 1 GiB and write may accept less, so p and n advance by
        // what was really taken. A zero or negative result ends the loop, which also covers a
        // failed open.
        ssize_t w = ::write(fd, p, n > (1u << 30) ? (1u << 30) : n);
        if (w <= 0)
            break;
        p += w;
        n -= static_cast<size_t>(w);
    }
    ::close(fd);
}

// Finds the length by seeking to the end and back, then reads until the buffer is full or read
// returns zero or an error. The result is the number of bytes obtained, which can be less than the
// buffer's size.
size_t RawRead(const std::string& name, std::vector<char>& buffer)
{
    int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    off_t size = ::lseek(fd, 0, SEEK_END);
    ::lseek(fd, 0, SEEK_SET);
    // With the caller's buffer kept between calls, only the first call grows and zero-fills it;
    // later ones at the same size change nothing.
    buffer.resize(static_cast<size_t>(size));
    size_t got = 0;
    while (got < buffer.size()) {
        ssize_t r = ::read(fd, buffer.data() + got, buffer.size() - got);
        if (r <= 0)
            break;
        got += static_cast<size_t>(r);
    }
    ::close(fd);
    return got;
}

void BM_WriteFileFromZCStMemObj(benchmark::State& state)
{
    tl::Utils::ZCStMemObj& data = Data(state.range(0));
    tl::FM::ZCStPath path(FileName(state.range(0)).c_str());
    for (auto _ : state)
        benchmark::DoNotOptimize(tl::FM::WriteFileFromZCStMemObj(path, data));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_RawWriteLoop(benchmark::State& state)
{
    tl::Utils::ZCStMemObj& data = Data(state.range(0));
    std::string name = FileName(state.range(0));
    for (auto _ : state)
        RawWrite(name, data.GetPtr(), data.GetPtrSize());
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// The same safe replacement done by hand: a new sibling renamed over the
// target. On ext4 a rename that replaces a file starts its writeback.
void BM_RawTempRenameWrite(benchmark::State& state)
{
    tl::Utils::ZCStMemObj& data = Data(state.range(0));
    std::string name = FileName(state.range(0));
    for (auto _ : state) {
        // mkstemp overwrites the six X characters in place, so the template must be built anew for
        // each iteration.
        std::string temporary = name + ".XXXXXX";
        int fd = ::mkstemp(temporary.data());
        ::close(fd);
        // RawWrite reopens the file mkstemp created by its name; the name lies in the target's
        // folder, so the rename stays within one file system.
        RawWrite(temporary, data.GetPtr(), data.GetPtrSize());
        ::rename(temporary.c_str(), name.c_str());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_ReadFileToZCStMemObj(benchmark::State& state)
{
    std::string name = FileName(state.range(0));
    // The input is written here, before timing starts, so this benchmark also works when a filter
    // runs it alone.
    RawWrite(name, Data(state.range(0)).GetPtr(), static_cast<size_t>(state.range(0)));
    tl::FM::ZCStPath path(name.c_str());
    // Declared outside the loop so that one memory object is handed to every read, as the raw loop
    // does with its vector.
    tl::Utils::ZCStMemObj memory;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tl::FM::ReadFileToZCStMemObj(path, memory));
        benchmark::DoNotOptimize(memory.GetPtr());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_RawReadLoop(benchmark::State& state)
{
    std::string name = FileName(state.range(0));
    // Rewriting the file on each call matters because the function removes it at the end and the
    // library may call it several times.
    RawWrite(name, Data(state.range(0)).GetPtr(), static_cast<size_t>(state.range(0)));
    std::vector<char> buffer;
    for (auto _ : state)
        benchmark::DoNotOptimize(RawRead(name, buffer));
    state.SetBytesProcessed(state.iterations() * state.range(0));
    ::unlink(name.c_str());
}

const int64_t kMiB = 1 << 20;
// 1 << 30 is 1073741824 and still fits an int; a shift by 31 would not.
const int64_t kGiB = 1 << 30;

} // namespace

// UseRealTime bases the measurement on wall-clock time, because waiting for the disk costs no CPU
// time. It also appends /real_time to the reported name.
BENCHMARK(BM_WriteFileFromZCStMemObj)->Arg(kMiB)->Arg(kGiB)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawWriteLoop)->Arg(kMiB)->Arg(kGiB)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawTempRenameWrite)->Arg(kMiB)->Arg(kGiB)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadFileToZCStMemObj)->Arg(kMiB)->Arg(kGiB)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawReadLoop)->Arg(kMiB)->Arg(kGiB)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const char* size : {"1048576", "1073741824"}) {
        // The names must match the reported ones exactly, for example
        // BM_RawReadLoop/1048576/real_time, because RunWithRatios silently skips a pair it cannot
        // find. The sizes repeat kMiB and kGiB in decimal.
        std::string suffix = std::string("/") + size + "/real_time";
        pairs.push_back({"BM_WriteFileFromZCStMemObj" + suffix, "BM_RawWriteLoop" + suffix});
        pairs.push_back({"BM_WriteFileFromZCStMemObj" + suffix, "BM_RawTempRenameWrite" + suffix});
        pairs.push_back({"BM_ReadFileToZCStMemObj" + suffix, "BM_RawReadLoop" + suffix});
    }
    return tolva_bench::RunWithRatios(argc, argv, pairs);
}
