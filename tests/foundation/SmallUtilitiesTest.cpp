/*
 * Checks small helpers for random numbers, alignment and byte order, then named shared memory. The
 * shared memory is tested against the real system, with a Python process as the other party and
 * /dev/shm as witness, and then against a scripted service that logs its calls. An open either
 * fills both data and handle or leaves both null, and a close nulls them again. The handle
 * remembers whether its open created the segment, because the creator's close removes the name and
 * another's doesn't.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/ZCSharedMem.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUSmallUtilities.h"
#include "platform/PlatformSharedMemory.h"
#include "support/AllocationSweep.h"
#include "support/PlatformScope.h"
#include "support/TestEnvironment.h"

using namespace tlTolvaV10_0_4_15;

TEST(SmallUtilities, RandomNumbers)
{
    // A seeded draw takes two values from the C library's generator and joins them as (r1 << 16) +
    // r2 in 32 bits. That generator is shared by the process, so b must be drawn before srand
    // starts the sequence again below.
    const int a = ZURand(1234);
    const int b = ZURand();
    std::srand(1234);
    const uint32_t r1 = uint32_t(std::rand()), r2 = uint32_t(std::rand());
    EXPECT_EQ(a, int((r1 << 16) + r2));
    EXPECT_EQ(ZURand(1234), a); // same seed, same draw
    EXPECT_NE(a, b);
    EXPECT_EQ(rand_gen_formula(0), 1u);
    EXPECT_EQ(rand_gen_formula(1), 11863284u);
    // The values above fit x * 11863283 + 1; for 0xFFFFFFFF, which acts as -1, that is 1 -
    // 11863283 modulo 2^32.
    EXPECT_EQ(rand_gen_formula(0xFFFFFFFFu), uint32_t(0u - 11863283u + 1u)); // wraps
}

TEST(SmallUtilities, AlignBytes)
{
    alignas(64) char buffer[128];
    struct Case {
        size_t alignment;
        size_t baseShift, offset, expected;
    } cases[] = {
        {16, 0, 0, 0}, {16, 1, 0, 15}, {16, 1, 15, 15}, {16, 1, 16, 31}, {4, 3, 2, 5}, {1, 3, 7, 7}, {64, 0, 1, 64},
    };
    // The answer is an offset, not an address: the smallest one not below offset that lands on a
    // boundary. For {16, 1, 16, 31}, 1 + 16 = 17 goes up to 32, and 32 - 1 = 31.
    for (const Case& c : cases)
        EXPECT_EQ(AlignBytes(c.alignment, buffer + c.baseShift, c.offset), c.expected)
            << c.alignment << " " << c.baseShift << " " << c.offset;
}

TEST(SmallUtilities, SwapBytes32ArrayAndIdentity)
{
    uint32_t words[3] = {0x11223344u, 0xAABBCCDDu, 0x000000FFu};
    uint32_t out[3] = {};
    SwapBytes32Array(words, words + 3, out);
    EXPECT_EQ(out[0], 0x44332211u);
    EXPECT_EQ(out[1], 0xDDCCBBAAu);
    EXPECT_EQ(out[2], 0xFF000000u);
    SwapBytes32Array(words, words + 3, words); // in place
    EXPECT_EQ(words[1], 0xDDCCBBAAu);
    // A null source or destination writes nothing, so out keeps its earlier values.
    SwapBytes32Array(nullptr, words + 3, out);
    SwapBytes32Array(words, words + 3, nullptr);
    EXPECT_EQ(out[0], 0x44332211u);

    const char data[] = "raw";
    void* object = nullptr;
    unsigned size = 0;
    // The conversion hands back the input pointer without copying, so the result lives as long as
    // data does. The size is the 3 passed in, without the terminator.
    EXPECT_EQ(Utils::IdentityConversion(data, 3, &object, &size, nullptr), 0);
    EXPECT_EQ(object, data);
    EXPECT_EQ(size, 3u);
}

namespace {
// Segment names are visible to the whole machine; the process id keeps test runs that overlap from
// meeting in one segment.
std::string SegmentName(const char* what)
{
    return "tolva_test_" + std::to_string(getpid()) + "_" + what;
}
} // namespace

TEST(ZCSharedMem, SeenByPythonSharedMemory)
{
    const std::string name = SegmentName("peer");
    void* data = nullptr;
    void* handle = nullptr;
    ASSERT_EQ(ZCSharedMem::openSharedMem(name.c_str(), data, 4096, handle), 0);
    ASSERT_NE(data, nullptr);
    const char* bytes = static_cast<const char*>(data);
    EXPECT_EQ(std::string(bytes, 8), std::string(8, '\0')); // a new segment is zero-filled
    std::memcpy(data, "from C++", 8);

    // A second open in this process sees the same bytes and does not clear them.
    void* again = nullptr;
    void* handle2 = nullptr;
    ASSERT_EQ(ZCSharedMem::openSharedMem(name.c_str(), again, 4096, handle2), 0);
    EXPECT_EQ(std::string(static_cast<char*>(again), 8), "from C++");
    // This handle didn't create the segment, so closing it must leave the name in place for Python
    // to open.
    ZCSharedMem::closeSharedMem(name.c_str(), again, 0, 0, handle2);
    EXPECT_EQ(again, nullptr);
    EXPECT_EQ(handle2, nullptr);

    // Python's resource tracker would remove the segment when the script ends, so it is
    // unregistered; otherwise the first check on /dev/shm below would find nothing. Bytes 8 to 18
    // are the 11 of "from python".
    auto py = tolva_test::RunPython("import sys\n"
                                    "from multiprocessing import shared_memory, resource_tracker\n"
                                    "shm = shared_memory.SharedMemory(name=sys.argv[1])\n"
                                    "resource_tracker.unregister(shm._name, 'shared_memory')\n"
                                    "print(shm.size >= 4096, bytes(shm.buf[:8]).decode())\n"
                                    "shm.buf[8:19] = b'from python'\n"
                                    "shm.close()\n",
                                    {name});
    ASSERT_EQ(py.status, 0) << py.out;
    EXPECT_EQ(py.out, "True from C++\n");
    EXPECT_EQ(std::string(bytes + 8, 11), "from python");

    // Only the owner-readable mode bits.
    struct stat info {};
    ASSERT_EQ(stat(("/dev/shm/" + name).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    EXPECT_EQ(ZCSharedMem::closeSharedMem(name.c_str(), data, 0, 0, handle), 0);
    EXPECT_EQ(data, nullptr);
    EXPECT_NE(stat(("/dev/shm/" + name).c_str(), &info), 0); // the creator removed the name
    EXPECT_EQ(ZCSharedMem::closeSharedMem(name.c_str(), data, 0, 0, handle), 0);
}

// An open that finds no memory answers -4001 and leaves no segment behind.
TEST(ZCSharedMem, RefusedOpenLeavesNoSegment)
{
    // The long name forces std::string onto the heap, which gives the sweep an allocation to
    // refuse.
    const std::string name = SegmentName("refused_open_with_a_name_longer_than_short_strings");
    tolva_test::SweepAllocationFailures({"open", [&](long n) {
                                               void* data = nullptr;
                                               void* handle = nullptr;
                                               int err;
                                               {
                                                   tolva_test::FailAllocations fail(n);
                                                   err = ZCSharedMem::openSharedMem(name.c_str(), data, 64, handle);
                                               }
                                               struct stat info {};
                                               const bool left = stat(("/dev/shm/" + name).c_str(), &info) == 0;
                                               // left is read before the close. After a failure
                                               // both pointers must be null and no name may remain;
                                               // after success the name must exist. Breaking either
                                               // rule gives eGenericErr, and the close lets the
                                               // next round start without a segment.
                                               if (err != eNoErr)
                                                   return data == nullptr && handle == nullptr && !left ? err
                                                                                                        : eGenericErr;
                                               ZCSharedMem::closeSharedMem(name.c_str(), data, 0, 0, handle);
                                               return left ? eNoErr : eGenericErr;
                                           }});
}

TEST(ZCSharedMem, SmallerExistingSegmentAndBadNames)
{
    const std::string name = SegmentName("small");
    auto py = tolva_test::RunPython("import sys\n"
                                    "from multiprocessing import shared_memory, resource_tracker\n"
                                    "shm = shared_memory.SharedMemory(name=sys.argv[1], create=True, size=100)\n"
                                    "resource_tracker.unregister(shm._name, 'shared_memory')\n"
                                    "shm.buf[:5] = b'hello'\n"
                                    "shm.close()\n",
                                    {name});
    ASSERT_EQ(py.status, 0) << py.out;
    // Start values other than null show that a refused open clears both.
    void* data = reinterpret_cast<void*>(1);
    void* handle = reinterpret_cast<void*>(1);
    // Mapping 1 MB over a 100-byte object would fault past its end.
    EXPECT_EQ(ZCSharedMem::openSharedMem(name.c_str(), data, 1 << 20, handle), eMemAddressSpaceError);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(handle, nullptr);
    ASSERT_EQ(ZCSharedMem::openSharedMem(name.c_str(), data, 100, handle), 0);
    EXPECT_EQ(std::string(static_cast<char*>(data), 5), "hello"); // existing bytes are kept
    ZCSharedMem::closeSharedMem(name.c_str(), data, 0, 0, handle);
    // Python created the segment, so the close above leaves the name and the test removes it
    // itself.
    shm_unlink(("/" + name).c_str());

    EXPECT_EQ(ZCSharedMem::openSharedMem("", data, 16, handle), eFMEndOfFile);
    EXPECT_EQ(ZCSharedMem::openSharedMem(name.c_str(), data, 0, handle), eFMEndOfFile);
    EXPECT_EQ(handle, nullptr);
    // The system refuses a name longer than a file name may be.
    EXPECT_EQ(ZCSharedMem::openSharedMem(std::string(300, 'n').c_str(), data, 16, handle), eFMEndOfFile);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(handle, nullptr);
}

TEST(ZCSharedMem, NamesHoldingASlashAreRefused)
{
    // "x/y" once became "x_y": two names met in one segment.
    const std::string base = SegmentName("slash");
    void* data = nullptr;
    void* handle = nullptr;
    // This segment exists while the refused names are tried, so a slash turned into an underscore
    // would reach it.
    ASSERT_EQ(ZCSharedMem::openSharedMem((base + "_y").c_str(), data, 64, handle), 0);
    std::memcpy(data, "under", 5);
    struct Case {
        std::string name;
        int code;
    } cases[] = {
        {base + "/y", eOutOfRangeNumber},
        {"/" + base + "/y", eOutOfRangeNumber},
        {"//" + base + "_y", eOutOfRangeNumber},
        {base + "/", eOutOfRangeNumber},
        {"/", eFMEndOfFile},
    };
    for (const Case& c : cases) {
        void* d = reinterpret_cast<void*>(1);
        void* h = reinterpret_cast<void*>(1);
        EXPECT_EQ(ZCSharedMem::openSharedMem(c.name.c_str(), d, 64, h), c.code) << c.name;
        EXPECT_EQ(d, nullptr) << c.name;
        EXPECT_EQ(h, nullptr) << c.name;
    }
    struct stat info {};
    // The refused base + "/" must not have made a segment under the bare name either.
    EXPECT_NE(stat(("/dev/shm/" + base).c_str(), &info), 0);
    // One leading "/" is the system's own form: it names the same segment.
    void* same = nullptr;
    void* handle2 = nullptr;
    ASSERT_EQ(ZCSharedMem::openSharedMem(("/" + base + "_y").c_str(), same, 64, handle2), 0);
    EXPECT_EQ(std::string(static_cast<char*>(same), 5), "under");
    // Close works from the handle and accepts a null name. The creator's handle goes last, and its
    // close removes the segment's name.
    ZCSharedMem::closeSharedMem(nullptr, same, 0, 0, handle2);
    ZCSharedMem::closeSharedMem(nullptr, data, 0, 0, handle);
    EXPECT_NE(stat(("/dev/shm/" + base + "_y").c_str(), &info), 0);
}

namespace {

// Answers set codes and logs the calls, so every branch of the segment
// handling is reached without the system.
class ScriptedSharedMemory : public Platform::ISharedMemory {
public:
    int create = 0, open = 0, map = 0;
    std::size_t existingSize = 0;
    std::string log;
    char block[64] = {};

    int Create(const std::string& name, std::size_t size, Platform::SharedMemorySegment& out) override
    {
        log += "create " + name + " " + std::to_string(size) + ";";
        // Created segments get descriptor 3 and opened ones 4, so the log shows which kind was
        // mapped or closed.
        out.descriptor = create == 0 ? 3 : -1;
        out.size = size;
        return create;
    }
    int Open(const std::string& name, Platform::SharedMemorySegment& out) override
    {
        log += "open " + name + ";";
        out.descriptor = open == 0 ? 4 : -1;
        out.size = existingSize;
        return open;
    }
    int Map(Platform::SharedMemorySegment& segment, std::size_t, void*& data) override
    {
        log += "map " + std::to_string(segment.descriptor) + ";";
        // Map takes the descriptor over even when it fails, so the caller has nothing left to
        // close. That is why the rows with a failed map show no close.
        segment = Platform::SharedMemorySegment();
        data = map == 0 ? block : nullptr;
        return map;
    }
    void Close(Platform::SharedMemorySegment& segment) override
    {
        log += "close " + std::to_string(segment.descriptor) + ";";
        segment = Platform::SharedMemorySegment();
    }
    int Unmap(void*, std::size_t size) override { return log += "unmap " + std::to_string(size) + ";", 0; }
    int Remove(const std::string& name) override { return log += "remove " + name + ";", 0; }
};

} // namespace

TEST(ZCSharedMem, GoesThroughTheSharedMemoryService)
{
    // An existing name turns Create into Open. The segment must then hold at least the 64 bytes
    // asked for: 63 is closed unmapped, 128 is taken. A failed map after Create removes the new
    // name, which would otherwise stay behind; after Open it leaves the name, which belongs to
    // another creator. The code differs as well, eFMEndOfFile against eMemAddressSpaceError.
    struct Case {
        int create, open, map;
        std::size_t existingSize;
        int expected;
        const char* log; // of the open and, when it succeeded, the close
    } cases[] = {
        {0, 0, 0, 0, 0, "create seg 64;map 3;unmap 64;remove seg;"},
        {eFMFileAllreadyExists, 0, 0, 128, 0, "create seg 64;open seg;map 4;unmap 64;"},
        {eGenericErr, 0, 0, 0, eFMEndOfFile, "create seg 64;"},
        {eFMFileAllreadyExists, eFMFileNotFound, 0, 0, eFMEndOfFile, "create seg 64;open seg;"},
        {eFMFileAllreadyExists, 0, 0, 63, eMemAddressSpaceError, "create seg 64;open seg;close 4;"},
        {0, 0, eMemOutOfMemory, 0, eFMEndOfFile, "create seg 64;map 3;remove seg;"},
        {eFMFileAllreadyExists, 0, eMemOutOfMemory, 64, eMemAddressSpaceError, "create seg 64;open seg;map 4;"},
    };
    for (const Case& c : cases) {
        tolva_test::PlatformScope platform;
        ScriptedSharedMemory memory;
        memory.create = c.create;
        memory.open = c.open;
        memory.map = c.map;
        memory.existingSize = c.existingSize;
        Platform::SetSharedMemory(&memory);
        void* data = nullptr;
        void* handle = nullptr;
        // The leading "/" is gone when the name reaches the service, as "seg" in the log shows.
        EXPECT_EQ(ZCSharedMem::openSharedMem("/seg", data, 64, handle), c.expected) << c.log;
        EXPECT_EQ(data == nullptr, c.expected != 0) << c.log;
        EXPECT_EQ(handle == nullptr, c.expected != 0) << c.log;
        // Close also runs after a refused open. With a null handle it must call nothing, or the
        // log would grow beyond the row.
        ZCSharedMem::closeSharedMem("/seg", data, 0, 0, handle);
        EXPECT_EQ(memory.log, c.log);
    }
}
