// A peer on loopback that announces an enormous array: the connection refuses
// the reply instead of reserving memory for every announced element.
#include "remote/ZCRedisConnection.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fstream>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace TOLVA_NAMESPACE;

// The largest address space the process has had, which never shrinks; -1 if the line is not found.
long PeakVirtualKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmPeak:", 0) == 0)
            return std::stol(line.substr(7));
    return -1;
}

TEST(RedisReplyBounds, AnAnnouncedHugeArrayReservesNothing)
{
    int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(address);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(listen(listener, 1), 0);
    // The bind asked for port 0, so the kernel chose one; it is read back here for the client.
    ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size), 0);

    Redis::ZCRedisConnection connection;
    connection.set_connection_details("127.0.0.1", ntohs(address.sin_port));
    // The kernel completes the connection from the listen queue, so this returns before accept is
    // called and one thread is enough.
    ASSERT_EQ(connection.connect(), 0);
    int peer = accept(listener, nullptr, nullptr);
    ASSERT_GE(peer, 0);
    // 200 million elements: 1.6 GB of element table for one header line.
    const std::string answer = "*200000000\r\n$1\r\na\r\n";
    // The reply is sent before the request and waits in the client's socket until get_set reads
    // it.
    ASSERT_EQ(write(peer, answer.data(), answer.size()), ssize_t(answer.size()));
    // Ending the stream keeps a client that does read on from waiting for the remaining elements.
    shutdown(peer, SHUT_WR);

    const long before = PeakVirtualKilobytes();
    std::vector<ZCFixedString<1023>> members;
    connection.get_set("s", members);
    const long after = PeakVirtualKilobytes();
    EXPECT_TRUE(members.empty());
    EXPECT_FALSE(connection.is_connected());
    // The limit is 512 MiB in kilobytes, well below the announced table.
    EXPECT_LT(after - before, 512L * 1024) << before << " -> " << after;
    connection.disconnect();
    close(peer);
    close(listener);
}

} // namespace
