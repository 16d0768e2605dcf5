// Peers that break the protocol or never read: the client fails the
// connection with the right close code, answers a flood of pings in time and
// stops queueing for a peer that takes nothing.
#include "remote/WebSocket.h"

#include "support/TestEnvironment.h"
#include "support/WebSocketPeer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

namespace ews = TOLVA_NAMESPACE::EasyWebsockets;
using Clock = std::chrono::steady_clock;

namespace {

std::unique_ptr<ews::WebSocket> Open(const std::string& url)
{
    return std::unique_ptr<ews::WebSocket>(ews::openWebSocket(url, ""));
}

long ElapsedMs(Clock::time_point start)
{
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// The peer writes the code of the close frame it received into the log.
struct LoggingPeer {
    explicit LoggingPeer(const char* mode)
    {
        ::setenv("TOLVA_TEST_PEER_LOG", log.c_str(), 1);
        peer = std::make_unique<tolva_test::WebSocketPeer>(mode);
    }
    ~LoggingPeer() { ::unsetenv("TOLVA_TEST_PEER_LOG"); }
    std::string Logged()
    {
        for (int i = 0; i < 500; ++i) {
            const std::string text = tolva_test::ReadFile(log);
            if (!text.empty())
                return text;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return std::string();
    }
    std::string log = tolva_test::MakeTempDir("peerlog") + "/close.txt";
    std::unique_ptr<tolva_test::WebSocketPeer> peer;
};

} // namespace

TEST(WebSocketPeerFaults, FramesNoServerMaySendFailTheConnection)
{
    const struct {
        const char* mode;
        const char* code;
    } cases[] = {{"masked", "1002"}, {"longping", "1002"}, {"badutf8", "1007"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        LoggingPeer logging(c.mode);
        ASSERT_TRUE(logging.peer->Started());
        auto ws = Open(logging.peer->Url());
        ASSERT_NE(ws, nullptr);
        std::string got;
        bool taken = false;
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        while (Clock::now() < deadline && ws->readyState() != ews::WebSocket::CLOSED) {
            ws->pollSocket(50);
            taken = ws->takeMessage(got) || taken;
        }
        EXPECT_FALSE(taken) << got;
        EXPECT_EQ(ws->readyState(), ews::WebSocket::CLOSED);
        EXPECT_EQ(logging.Logged(), c.code);
    }
}

// 100 000 pings from a peer that reads nothing: they are answered, and the
// message behind them taken, in one short call (each pong queued used to
// copy every pong before it).
TEST(WebSocketPeerFaults, AFloodOfPingsIsAnsweredInLinearTime)
{
    tolva_test::WebSocketPeer peer("pingflood");
    ASSERT_TRUE(peer.Started());
    auto ws = Open(peer.Url());
    ASSERT_NE(ws, nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    for (int i = 0; i < 5; ++i)
        ws->pollSocket(20); // everything arrives; nothing is taken yet
    const auto start = Clock::now();
    std::string got;
    EXPECT_TRUE(ws->takeMessage(got));
    const long ms = ElapsedMs(start);
    EXPECT_EQ(got, "done");
    EXPECT_LT(ms, 300);
    ws->pollSocket(20);
    EXPECT_EQ(ws->readyState(), ews::WebSocket::OPEN);
}

// A peer that reads nothing: past the cap of bytes waiting to be sent, the
// connection is closed instead of growing.
TEST(WebSocketPeerFaults, APeerThatReadsNothingIsClosedAtTheSendCap)
{
    tolva_test::WebSocketPeer peer("deaf");
    ASSERT_TRUE(peer.Started());
    auto ws = Open(peer.Url());
    ASSERT_NE(ws, nullptr);
    const std::string megabyte(1 << 20, 'm');
    int sent = 0;
    for (; sent < 80 && ws->readyState() == ews::WebSocket::OPEN; ++sent) {
        ws->sendText(megabyte);
        ws->pollSocket(0);
    }
    EXPECT_EQ(ws->readyState(), ews::WebSocket::CLOSED);
    EXPECT_GT(sent, 8) << "what the socket takes goes out first";
    EXPECT_LT(sent, 80);
}
