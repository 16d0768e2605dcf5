/*
 * Checks that the free socket functions go through the installed backend and that the default
 * backend returns when a PlatformScope ends. A stub that refuses lookups is installed inside the
 * scope, and the same lookup is made once inside and once after it.
 */
#include "platform/PlatformSockets.h"
#include "support/PlatformScope.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace tlTolvaV10_0_4_15;

namespace {

// Refuses every name and hands out fixed "random" bytes.
class FixedSockets final : public Platform::ISockets {
public:
    bool Resolve(const char*, int, std::vector<Platform::IPv4Endpoint>& out) override
    {
        out.clear();
        // Counted because a refused lookup alone would not prove that the call came here.
        ++resolves;
        return false;
    }
    int Connect(const Platform::IPv4Endpoint&, int) override { return -1; }
    void Close(int) override {}
    bool SetNoDelay(int) override { return false; }
    Platform::IOStatus Send(int, const void*, std::size_t, std::size_t& done, int&) override
    {
        done = 0;
        return Platform::IOStatus::eError;
    }
    Platform::IOStatus Receive(int, void*, std::size_t, std::size_t& done, int&) override
    {
        done = 0;
        return Platform::IOStatus::eError;
    }
    int Wait(int, bool, int) override { return 0; }
    bool MakePair(int&, int&) override { return false; }
    bool FillRandom(void* bytes, std::size_t n) override
    {
        std::memset(bytes, 0x5A, n);
        return true;
    }
    int resolves = 0;
};

} // namespace

TEST(SocketsService, AnInstalledBackendServesTheCallsUntilTheScopeEnds)
{
    // Declared outside the scope, so the stub outlives its installation and its count can still be
    // read at the end.
    FixedSockets fixed;
    // Starts as zeros, so finding 0x5A in each of the eight bytes shows that the stub filled the
    // whole buffer.
    unsigned char bytes[8] = {};
    {
        tolva_test::PlatformScope scope;
        Platform::SetSockets(&fixed);
        std::vector<Platform::IPv4Endpoint> found;
        EXPECT_FALSE(Platform::ResolveIPv4("127.0.0.1", 80, found));
        EXPECT_EQ(1, fixed.resolves);
        ASSERT_TRUE(Platform::FillRandomBytes(bytes, sizeof bytes));
        for (unsigned char b : bytes)
            EXPECT_EQ(0x5A, b);
    }
    // The default backend is back: a dotted address resolves without the double.
    std::vector<Platform::IPv4Endpoint> found;
    EXPECT_TRUE(Platform::ResolveIPv4("127.0.0.1", 80, found));
    ASSERT_EQ(1u, found.size());
    EXPECT_TRUE(Platform::IsLoopback(found[0]));
    EXPECT_EQ(1, fixed.resolves);
}
