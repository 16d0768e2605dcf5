#include "remote/WebSocket.h"

#include "foundation/ZCBase64.h"

#include "support/TestEnvironment.h"
#include "support/WebSocketPeer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace ews = TOLVA_NAMESPACE::EasyWebsockets;
using Clock = std::chrono::steady_clock;

namespace {

std::unique_ptr<ews::WebSocket> Open(const std::string& url)
{
    return std::unique_ptr<ews::WebSocket>(ews::openWebSocket(url, ""));
}

// Polls until a message is taken or the connection ends; bounded.
bool Receive(ews::WebSocket& ws, std::string& message, int milliseconds = 5000)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (Clock::now() < deadline && ws.readyState() != ews::WebSocket::CLOSED) {
        ws.pollSocket(50);
        if (ws.takeMessage(message))
            return true;
    }
    return false;
}

long ElapsedMs(Clock::time_point start)
{
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

struct Recorder final : ews::FrameSink {
    std::vector<std::string> messages;
    std::vector<std::string> pings;
    std::vector<int> failures;
    int closes = 0, bad = 0, tooBig = 0;
    void OnMessage(const uint8_t* m, std::size_t n) override { messages.emplace_back(m, m + n); }
    void OnPing(const uint8_t* p, std::size_t n) override { pings.emplace_back(p, p + n); }
    void OnClose() override { ++closes; }
    void OnBadFrame(bool big) override { big ? ++tooBig : ++bad; }
    void OnProtocolError(int code) override { failures.push_back(code); }
};

std::vector<uint8_t> Bytes(const std::string& s)
{
    return std::vector<uint8_t>(s.begin(), s.end());
}

} // namespace

TEST(WebSocketAccept, MatchesTheKnownExampleAndPython)
{
    EXPECT_EQ(ews::AcceptKeyFor("dGhlIHNhbXBsZSBub25jZQ=="), "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=");
    const std::vector<std::string> keys = {"AAAAAAAAAAAAAAAAAAAAAA==", "x3JJHMbDL1EzLkh9GBhXDw==", ""};
    for (const std::string& key : keys) {
        const auto r =
            tolva_test::RunPython("import sys,hashlib,base64\n"
                                  "k=sys.argv[1]+'258EAFA5-E914-47DA-95CA-C5AB0DC85B11'\n"
                                  "sys.stdout.write(base64.b64encode(hashlib.sha1(k.encode()).digest()).decode())\n",
                                  {key});
        ASSERT_EQ(r.status, 0);
        EXPECT_EQ(ews::AcceptKeyFor(key), r.out) << key;
    }
}

TEST(WebSocketFrames, HeaderLengthCodesAndMask)
{
    const struct {
        std::size_t n;
        uint8_t code;
        std::size_t header;
    } cases[] = {{0, 0, 6}, {125, 125, 6}, {126, 126, 8}, {65535, 126, 8}, {65536, 127, 14}};
    for (const auto& c : cases) {
        const std::vector<uint8_t> payload(c.n, 0x5A);
        std::vector<uint8_t> a, b;
        ASSERT_TRUE(ews::AppendFrame(a, 1, payload.data(), c.n, true));
        ASSERT_TRUE(ews::AppendFrame(b, 1, payload.data(), c.n, true));
        ASSERT_EQ(a.size(), c.header + c.n) << c.n;
        EXPECT_EQ(a[0], 0x81);
        EXPECT_EQ(a[1], 0x80 | c.code) << c.n;
        // A fresh key per frame (16 bytes of keys colliding by chance: never).
        EXPECT_NE(0, std::memcmp(a.data() + c.header - 4, b.data() + c.header - 4, 4)) << c.n;
        // Unmasking the frame gives the payload back.
        const uint8_t* key = a.data() + c.header - 4;
        std::string unmasked;
        for (std::size_t i = 0; i < c.n; ++i)
            unmasked.push_back(static_cast<char>(a[c.header + i] ^ key[i % 4]));
        EXPECT_EQ(unmasked, std::string(c.n, 'Z'));
    }
}

TEST(WebSocketFrames, ParserCases)
{
    const struct {
        const char* name;
        std::string bytes;
        std::size_t used;
        std::vector<std::string> messages;
        int pings, closes, bad, tooBig;
        std::vector<int> failures = {};
    } cases[] = {
        {"fragments end with an empty continuation",
         std::string("\x01\x03"
                     "abc"
                     "\x00\x02"
                     "de"
                     "\x80\x00",
                     11),
         11,
         {"abcde"},
         0,
         0,
         0,
         0},
        {"two messages in one buffer",
         std::string("\x81\x01"
                     "a"
                     "\x81\x01"
                     "b",
                     6),
         6,
         {"a", "b"},
         0,
         0,
         0,
         0},
        {"partial payload stays",
         std::string("\x81\x05"
                     "ab",
                     4),
         0,
         {},
         0,
         0,
         0,
         0},
        {"partial extended length stays", std::string("\x81\x7e\x00", 3), 0, {}, 0, 0, 0, 0},
        {"ping then pong",
         std::string("\x89\x02"
                     "ab"
                     "\x8a\x00",
                     6),
         6,
         {},
         1,
         0,
         0,
         0},
        {"close", std::string("\x88\x00", 2), 2, {}, 0, 1, 0, 0},
        {"opcode 3 is skipped",
         std::string("\x83\x00\x81\x01"
                     "z",
                     5),
         5,
         {"z"},
         0,
         0,
         1,
         0},
        {"length 2^63",
         std::string("\x82\x7f\x80\x00\x00\x00\x00\x00\x00\x00"
                     "xx",
                     12),
         12,
         {},
         0,
         0,
         0,
         1},
        {"length 2^64-1", std::string("\x82\x7f\xff\xff\xff\xff\xff\xff\xff\xff", 10), 10, {}, 0, 0, 0, 1},
        {"just above the cap", std::string("\x82\x7f\x00\x00\x00\x00\x01\x00\x00\x01", 10), 10, {}, 0, 0, 0, 1},
        {"a masked frame fails at its header",
         std::string("\x81\x01"
                     "a"
                     "\x81\x81",
                     5),
         5,
         {"a"},
         0,
         0,
         0,
         0,
         {1002}},
        {"a ping above 125 bytes", std::string("\x89\x7e\x00\x7e", 4), 4, {}, 0, 0, 0, 0, {1002}},
        {"a close above 125 bytes", std::string("\x88\x7f", 2), 2, {}, 0, 0, 0, 0, {1002}},
        {"a ping of 125 bytes", std::string("\x89\x7d", 2) + std::string(125, 'p'), 127, {}, 1, 0, 0, 0},
        {"text that is not UTF-8", std::string("\x81\x02\xc3\x28", 4), 4, {}, 0, 0, 0, 0, {1007}},
        {"binary that is not UTF-8", std::string("\x82\x02\xc3\x28", 4), 4, {std::string("\xc3\x28", 2)}, 0, 0, 0, 0},
        {"a character split over two fragments",
         std::string("\x01\x02"
                     "a\xc3"
                     "\x80\x02\xa9z",
                     8),
         8,
         {"a\xc3\xa9z"},
         0,
         0,
         0,
         0},
        {"fragments that end in half a character",
         std::string("\x01\x01"
                     "a"
                     "\x80\x01\xc3",
                     6),
         6,
         {},
         0,
         0,
         0,
         0,
         {1007}},
    };
    for (const auto& c : cases) {
        Recorder r;
        std::vector<uint8_t> message;
        const auto bytes = Bytes(c.bytes);
        bool text = false;
        EXPECT_EQ(ews::ParseFrames(bytes.data(), bytes.size(), message, text, r), c.used) << c.name;
        EXPECT_EQ(r.messages, c.messages) << c.name;
        EXPECT_EQ(static_cast<int>(r.pings.size()), c.pings) << c.name;
        EXPECT_EQ(r.closes, c.closes) << c.name;
        EXPECT_EQ(r.bad, c.bad) << c.name;
        EXPECT_EQ(r.tooBig, c.tooBig) << c.name;
        EXPECT_EQ(r.failures, c.failures) << c.name;
        if (!c.failures.empty()) {
            EXPECT_TRUE(message.empty()) << c.name;
        }
    }
    // A message assembled across frames may not pass the cap either.
    Recorder r;
    std::vector<uint8_t> message(ews::kMaxMessageBytes - 1, 'x');
    const auto more = Bytes(std::string("\x00\x02"
                                        "ab",
                                        4));
    bool text = false;
    EXPECT_EQ(ews::ParseFrames(more.data(), more.size(), message, text, r), more.size());
    EXPECT_EQ(r.tooBig, 1);
    EXPECT_TRUE(message.empty());
}

// Text messages are strict UTF-8, as Python decodes it: sequences of every
// length near the edges (overlong forms, surrogates, above U+10FFFF, cut).
TEST(WebSocketFrames, UTF8CheckAgreesWithPython)
{
    std::vector<std::string> samples = {"",
                                        std::string(40, 'a'),
                                        "\xc0\x80",
                                        "\xc2\x80",
                                        "\xe0\x9f\xbf",
                                        "\xe0\xa0\x80",
                                        "\xed\x9f\xbf",
                                        "\xed\xa0\x80",
                                        "\xef\xbf\xbf",
                                        "\xf0\x8f\xbf\xbf",
                                        "\xf0\x90\x80\x80",
                                        "\xf4\x8f\xbf\xbf",
                                        "\xf4\x90\x80\x80",
                                        "\xf5\x80\x80\x80",
                                        "\xe2\x82",
                                        "abcdefg\xe2\x82\xac",
                                        "abcdefgh\x80"};
    uint32_t seed = 12345;
    const char pieces[] = "a\x7f\x80\xbf\xc1\xc2\xdf\xe0\xed\xef\xf0\xf4\xf5\xa0\x9f\x90\x8f";
    for (int i = 0; i < 3000; ++i) {
        std::string s;
        const int n = 1 + int((seed = seed * 1103515245u + 12345u) >> 16) % 6;
        for (int k = 0; k < n; ++k)
            s.push_back(pieces[((seed = seed * 1103515245u + 12345u) >> 16) % (sizeof pieces - 1)]);
        samples.push_back(s);
    }
    std::string hex;
    for (const std::string& s : samples) {
        static const char kHex[] = "0123456789abcdef";
        for (unsigned char c : s)
            hex += {kHex[c >> 4], kHex[c & 15]};
        hex += "\n";
    }
    const tolva_test::ProcessResult python = tolva_test::RunPython(R"(import sys
for line in sys.stdin.read().split("\n")[:-1]:
    try:
        bytes.fromhex(line).decode("utf-8")
        print(1, end="")
    except UnicodeDecodeError:
        print(0, end="")
)",
                                                                   {}, hex);
    ASSERT_EQ(python.status, 0);
    ASSERT_EQ(python.out.size(), samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const auto* p = reinterpret_cast<const uint8_t*>(samples[i].data());
        EXPECT_EQ(ews::IsUTF8(p, samples[i].size()), python.out[i] == '1') << i;
    }
}

TEST(WebSocketClient, RefusesAddressesItCannotUse)
{
    const std::string longUrl = "ws://127.0.0.1:1/" + std::string(120, 'a');
    const char* urls[] = {"wss://127.0.0.1:4000", "http://127.0.0.1/", "ws://",
                          "ws://:80/x",           longUrl.c_str(),     "ws://10.255.255.1:4000/"};
    for (const char* url : urls) {
        const auto start = Clock::now();
        EXPECT_EQ(Open(url), nullptr) << url;
        EXPECT_LT(ElapsedMs(start), 1000) << url;
    }
    EXPECT_EQ(ews::openWebSocket("ws://127.0.0.1:1", std::string(200, 'o')), nullptr);
    // Outside loopback only when the caller allows it.
    EXPECT_EQ(ews::connectTcp("10.255.255.1", 4000), -1);
    EXPECT_EQ(ews::connectTcp("127.0.0.1", 0), -1);
}

class WebSocketEcho : public ::testing::Test {
protected:
    tolva_test::WebSocketPeer peer{"echo"};
};

TEST_F(WebSocketEcho, EchoesEverySizeMasked)
{
    ASSERT_TRUE(peer.Started());
    auto ws = Open(peer.Url());
    ASSERT_NE(ws, nullptr);
    EXPECT_EQ(ws->readyState(), ews::WebSocket::OPEN);
    // The peer closes with 1002 on any unmasked frame, so each echo proves
    // the masking.
    for (std::size_t n : {std::size_t(0), std::size_t(125), std::size_t(126), std::size_t(65535), std::size_t(65536),
                          std::size_t(1) << 20}) {
        std::string text(n, 'x');
        for (std::size_t i = 0; i < n; ++i)
            text[i] = static_cast<char>('a' + i % 26);
        ws->sendText(text);
        std::string got = "unchanged";
        ASSERT_TRUE(Receive(*ws, got)) << n;
        EXPECT_EQ(got, text) << n;
    }
    const std::vector<uint8_t> bytes = {0, 1, 2, 255};
    ws->sendBytes(bytes);
    std::string got;
    ASSERT_TRUE(Receive(*ws, got));
    EXPECT_EQ(got, std::string("\0\1\2\377", 4));
}

TEST_F(WebSocketEcho, FragmentsPingPathAndClose)
{
    ASSERT_TRUE(peer.Started());
    auto ws = Open(peer.Url("a/b"));
    ASSERT_NE(ws, nullptr);
    std::string got;
    ws->sendText("path");
    ASSERT_TRUE(Receive(*ws, got));
    EXPECT_EQ(got, "/a/b");
    // An iterable send is fragmented and ends with an empty final frame.
    ws->sendText("iter");
    ASSERT_TRUE(Receive(*ws, got));
    EXPECT_EQ(got, "frag-mented");
    // The peer's ping waits for our pong before it answers.
    ws->sendText("ping");
    ASSERT_TRUE(Receive(*ws, got));
    EXPECT_EQ(got, "pong-ok");
    ws->sendPingFrame();
    ws->sendText("after our ping");
    ASSERT_TRUE(Receive(*ws, got));
    EXPECT_EQ(got, "after our ping");

    struct Texts final : ews::Callback_Imp {
        std::vector<std::string> seen;
        void operator()(const std::string& m) override { seen.push_back(m); }
    } texts;
    ws->sendText("one");
    ws->sendText("two");
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (texts.seen.size() < 2 && Clock::now() < deadline) {
        ws->pollSocket(50);
        ws->_dispatch(texts);
    }
    EXPECT_EQ(texts.seen, (std::vector<std::string>{"one", "two"}));

    ws->sendText("close");
    EXPECT_FALSE(Receive(*ws, got, 5000));
    EXPECT_EQ(ws->readyState(), ews::WebSocket::CLOSED);
    // Nothing is queued once closed; a poll only waits.
    ws->sendText("late");
    const auto start = Clock::now();
    ws->pollSocket(20);
    EXPECT_GE(ElapsedMs(start), 19);
    EXPECT_FALSE(ws->takeMessage(got));
}

TEST(WebSocketClient, HostileHandshakesAreRefusedInTime)
{
    const char* modes[] = {"badaccept", "noupgrade", "forbidden", "longstatus", "manyheaders", "silent"};
    for (const char* mode : modes) {
        tolva_test::WebSocketPeer peer(mode);
        ASSERT_TRUE(peer.Started()) << mode;
        const auto start = Clock::now();
        EXPECT_EQ(Open(peer.Url()), nullptr) << mode;
        EXPECT_LT(ElapsedMs(start), ews::kHandshakeTimeoutMilliseconds + 1000) << mode;
    }
}

TEST(WebSocketClient, RawPeersFramesAfterTheHead)
{
    const struct {
        const char* mode;
        const char* message;
    } cases[] = {{"afterhead", "hi"}, {"dribble", "hello"}, {"segments", "0123456789"}, {"pingpong", "pongab"}};
    for (const auto& c : cases) {
        tolva_test::WebSocketPeer peer(c.mode);
        ASSERT_TRUE(peer.Started()) << c.mode;
        auto ws = Open(peer.Url());
        ASSERT_NE(ws, nullptr) << c.mode;
        std::string got;
        ASSERT_TRUE(Receive(*ws, got)) << c.mode;
        EXPECT_EQ(got, c.message) << c.mode;
    }
}

TEST(WebSocketClient, BadFramesCloseTheConnection)
{
    for (const char* mode : {"opcode3", "huge", "toobig"}) {
        tolva_test::WebSocketPeer peer(mode);
        ASSERT_TRUE(peer.Started()) << mode;
        auto ws = Open(peer.Url());
        ASSERT_NE(ws, nullptr) << mode;
        std::string got;
        EXPECT_FALSE(Receive(*ws, got, 3000)) << mode;
        EXPECT_EQ(ws->readyState(), ews::WebSocket::CLOSED) << mode;
    }
}

TEST(WebSocketClient, PollWithNothingToReadReturnsAfterItsTimeOut)
{
    tolva_test::WebSocketPeer peer("afterhead");
    ASSERT_TRUE(peer.Started());
    auto ws = Open(peer.Url());
    ASSERT_NE(ws, nullptr);
    std::string got;
    ASSERT_TRUE(Receive(*ws, got));
    const auto start = Clock::now();
    ws->pollSocket(100);
    const long elapsed = ElapsedMs(start);
    EXPECT_GE(elapsed, 99);
    EXPECT_LT(elapsed, 1000);
    EXPECT_EQ(ws->readyState(), ews::WebSocket::OPEN);
}

TEST(WebSocketClient, RequestHeadLineByLine)
{
    tolva_test::WebSocketPeer peer("request");
    ASSERT_TRUE(peer.Started());
    const std::string port = std::to_string(peer.Port());
    const struct {
        std::string url, origin, requestLine, originLine;
    } cases[] = {{peer.Url(), "", "GET / HTTP/1.1\r\n", ""},
                 {peer.Url("a/b"), "http://o.test", "GET /a/b HTTP/1.1\r\n", "Origin: http://o.test\r\n"}};
    std::vector<std::string> keys;
    for (const auto& c : cases) {
        std::unique_ptr<ews::WebSocket> ws(ews::openWebSocket(c.url, c.origin));
        ASSERT_NE(ws, nullptr) << c.url;
        std::string head;
        ASSERT_TRUE(Receive(*ws, head)) << c.url;
        const std::string keyLine = "Sec-WebSocket-Key: ";
        const std::size_t at = head.find(keyLine);
        ASSERT_NE(at, std::string::npos) << head;
        const std::string key = head.substr(at + keyLine.size(), 24);
        keys.push_back(key);
        EXPECT_EQ(head, c.requestLine + "Host: 127.0.0.1:" + port +
                            "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n" + c.originLine + keyLine + key +
                            "\r\nSec-WebSocket-Version: 13\r\n\r\n");
        std::vector<uint8_t> raw;
        TOLVA_NAMESPACE::ZCBase64::Decode(key, raw);
        EXPECT_EQ(raw.size(), 16u);
    }
    EXPECT_NE(keys[0], keys[1]);
}
