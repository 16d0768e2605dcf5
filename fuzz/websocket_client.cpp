// The WebSocket client against a peer inside this process, over loopback:
// the peer answers the opening handshake (correctly, with variations, or
// wrongly), then the input scripts both sides: frames the peer sends (well
// formed, or raw bytes), the client's sends, pings and close, polls and
// takes. A correct handshake must open and a wrong one must not; every
// client frame is final and masked with the shortest length; well-formed
// messages arrive whole and in order, every ping is answered by a pong with
// its payload, and the client's sends reach the peer as sent.
#include "remote/WebSocket.h"

#include "fuzz/FuzzCheck.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace ws = TOLVA_NAMESPACE::EasyWebsockets;
using tolva_fuzz::Check;

namespace {

using Bytes = std::vector<uint8_t>;

// A cursor over the fuzzer's bytes, which it does not own. Past the end Byte gives 0 and Take
// gives fewer bytes than asked, so a script may stop anywhere.
struct Input {
    const uint8_t* p;
    std::size_t n;
    uint8_t Byte() { return n ? (--n, *p++) : 0; }
    Bytes Take(std::size_t want)
    {
        const std::size_t k = want < n ? want : n;
        Bytes out(p, p + k);
        p += k;
        n -= k;
        return out;
    }
};

// Binds to port 0, so the system picks a free port, which getsockname then reports through the
// reference. Gives -1 if any step fails.
int Listener(int& port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof(a);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0 || ::listen(fd, 8) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n) != 0)
        return -1;
    port = ntohs(a.sin_port);
    return fd;
}

// True when poll reports the descriptor, which includes hang-up and error conditions; a timeout or
// a failed poll gives false. The caller still has to look at what its read returns.
bool WaitFor(int fd, short events, int milliseconds)
{
    pollfd p{fd, events, 0};
    return ::poll(&p, 1, milliseconds) == 1;
}

// Repeats after partial sends and gives up silently on an error or after a second without room.
// MSG_NOSIGNAL turns a write to a closed connection into an error instead of a signal that would
// end the process.
void WriteAll(int fd, const uint8_t* bytes, std::size_t n)
{
    while (n > 0) {
        const ssize_t k = ::send(fd, bytes, n, MSG_NOSIGNAL);
        if (k > 0) {
            bytes += k;
            n -= std::size_t(k);
        } else if (k < 0 && (errno == EAGAIN || errno == EINTR)) {
            if (!WaitFor(fd, POLLOUT, 1000))
                return;
        } else {
            return;
        }
    }
}

void WriteAll(int fd, const std::string& text)
{
    WriteAll(fd, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// What the peer has been sent so far, without waiting.
void ReadAvailable(int fd, Bytes& into)
{
    uint8_t chunk[65536];
    for (;;) {
        // No data yet, end of stream and an error all end the loop alike; what was read before is
        // kept.
        const ssize_t k = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
        if (k <= 0)
            return;
        into.insert(into.end(), chunk, chunk + k);
    }
}

// An unmasked server frame.
Bytes Frame(int opcode, bool final, const Bytes& payload)
{
    Bytes f;
    // The top bit marks the final frame and the low four hold the opcode: a whole text frame
    // "early" starts 0x81 0x05.
    f.push_back(uint8_t((final ? 0x80 : 0) | opcode));
    const std::size_t n = payload.size();
    // Uses the shortest length form, big-endian: 125 fits the second byte, 126 becomes 126, 0,
    // 126, and 65536 needs the eight-byte form.
    if (n <= 125) {
        f.push_back(uint8_t(n));
    } else if (n <= 65535) {
        f.push_back(126);
        f.push_back(uint8_t(n >> 8));
        f.push_back(uint8_t(n));
    } else {
        f.push_back(127);
        for (int shift = 56; shift >= 0; shift -= 8)
            f.push_back(uint8_t(uint64_t(n) >> shift));
    }
    f.insert(f.end(), payload.begin(), payload.end());
    return f;
}

// One frame from the client, with its payload already unmasked.
struct ClientFrame {
    int opcode;
    Bytes payload;
};

// The client's frames as the peer reads them; checks what every one must be.
// Answers false when the bytes end inside a frame.
bool ParseClientFrames(const Bytes& in, std::vector<ClientFrame>& out)
{
    // Stays at the start of a frame until that frame is complete, so a false return leaves the
    // frames before it in the output.
    std::size_t at = 0;
    while (at < in.size()) {
        if (in.size() - at < 2)
            return false;
        const uint8_t b0 = in[at], b1 = in[at + 1];
        // The final bit must be set and the three reserved bits clear. That is also why opcode 0,
        // a continuation, is missing from the list below.
        Check((b0 & 0xF0) == 0x80);
        Check((b1 & 0x80) != 0);
        const int opcode = b0 & 0x0F;
        Check(opcode == 1 || opcode == 2 || opcode == 8 || opcode == 9 || opcode == 10);
        uint64_t length = b1 & 0x7F;
        std::size_t header = 2;
        if (length == 126) {
            if (in.size() - at < 4)
                return false;
            length = (uint64_t(in[at + 2]) << 8) | in[at + 3];
            // A length that would have fitted the shorter form fails here: 200 must arrive as 126,
            // 0, 200, while 100 in this form is an error.
            Check(length > 125);
            header = 4;
        } else if (length == 127) {
            if (in.size() - at < 10)
                return false;
            length = 0;
            for (int k = 0; k < 8; ++k)
                length = (length << 8) | in[at + 2 + std::size_t(k)];
            Check(length > 65535);
            header = 10;
        }
        // The extra 4 is the masking key between header and payload, so a 5-byte message takes 2 +
        // 4 + 5 = 11 bytes. Must come before the key and payload are touched.
        if (in.size() - at < header + 4 + length)
            return false;
        const uint8_t* key = &in[at + header];
        ClientFrame frame{opcode, Bytes(in.begin() + std::ptrdiff_t(at + header + 4),
                                        in.begin() + std::ptrdiff_t(at + header + 4 + length))};
        // Undoes the mask in place; the four key bytes repeat over the payload.
        for (std::size_t i = 0; i < frame.payload.size(); ++i)
            frame.payload[i] ^= key[i & 3];
        out.push_back(std::move(frame));
        at += header + 4 + std::size_t(length);
    }
    return true;
}

// The peer's side of the opening handshake, on its own thread: reads the
// request, checks it and answers.
struct Handshake {
    // 0 is a plain correct answer, 1 a correct one in unusual spelling, 2 raw bytes, 3 a
    // well-formed answer with the wrong accept key.
    int mode = 0;
    Bytes rawAnswer; // mode 2
    Bytes variation; // mode 1: bytes for an extra header
    Bytes afterHead; // frames sent in the same write as the head
    // Stays -1 until a connection is accepted. Run leaves it open, and the fuzz entry closes it
    // after the join.
    int peer = -1;
    bool requestGood = false;

    // Needs its own thread because the client waits for the answer inside openWebSocket. An early
    // return after the accept leaves requestGood false, which the entry's check reports as a
    // failure.
    void Run(int listener)
    {
        if (!WaitFor(listener, POLLIN, 5000))
            return;
        peer = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (peer < 0)
            return;
        // Small frames go out at once, as the client's do: a held segment
        // would look like a message lost.
        const int on = 1;
        ::setsockopt(peer, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        std::string request;
        // The request may arrive in pieces, so it is gathered until the empty line, with a size
        // limit against a head that never ends.
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 8192) {
            if (!WaitFor(peer, POLLIN, 2000))
                return;
            char c[512];
            const ssize_t k = ::recv(peer, c, sizeof c, 0);
            if (k <= 0)
                return;
            request.append(c, std::size_t(k));
        }
        const std::string keyName = "Sec-WebSocket-Key: ";
        const std::size_t k = request.find(keyName);
        std::string key;
        if (k != std::string::npos)
            key = request.substr(k + keyName.size(), request.find("\r\n", k) - k - keyName.size());
        // The rfind from position 0 tests the beginning only. A key is 16 bytes in base64, hence
        // 24 characters; a missing key header leaves it empty and fails here too.
        requestGood = request.rfind("GET /fuzz/path HTTP/1.1\r\n", 0) == 0 &&
                      request.find("\r\nHost: 127.0.0.1:") != std::string::npos &&
                      request.find("\r\nUpgrade: websocket\r\n") != std::string::npos &&
                      request.find("\r\nConnection: Upgrade\r\n") != std::string::npos &&
                      request.find("\r\nSec-WebSocket-Version: 13\r\n") != std::string::npos && key.size() == 24;
        std::string head;
        const std::string accept = ws::AcceptKeyFor(key);
        switch (mode) {
        case 0:
            head = "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                   "Sec-WebSocket-Accept: " +
                   accept + "\r\n\r\n";
            break;
        case 1: {
            std::string extra;
            // Replacing control bytes keeps a line break out of the extra header, which could
            // otherwise end the head early and make a correct answer wrong.
            for (uint8_t b : variation)
                extra.push_back(b >= 0x20 && b < 0x7F ? char(b) : 'x');
            // Still a valid answer: doubled spaces, header names in other cases, a list in
            // Connection and bare line feeds at the end must all be accepted.
            head = "HTTP/1.1  101 OK\r\nX-Extra: " + extra +
                   "\r\nupgrade:  WebSocket \r\nCONNECTION: keep-alive, upgrade\r\n"
                   "sec-websocket-accept: " +
                   accept + "\n\n";
            break;
        }
        case 2:
            head.assign(rawAnswer.begin(), rawAnswer.end());
            break;
        default:
            // Only the accept value is wrong, computed from the key plus one character, so a
            // client that skips that comparison would open and be caught.
            head = "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                   "Sec-WebSocket-Accept: " +
                   ws::AcceptKeyFor(key + "x") + "\r\n\r\n";
            break;
        }
        // Joined to the head in one write, so the client may receive frames along with the
        // handshake and must not lose them.
        head.append(afterHead.begin(), afterHead.end());
        WriteAll(peer, head);
        // Ends the stream for the answers that must fail, so a client still waiting for the rest
        // of a head sees the end.
        if (mode >= 2)
            ::shutdown(peer, SHUT_WR);
    }
};

struct Collect final : ws::BytesCallback_Imp {
    std::vector<Bytes>* into;
    void operator()(const std::vector<uint8_t>& m) override { into->push_back(m); }
};

// Stores text as bytes in the same list as Collect, so the overall order holds whichever dispatch
// call delivers a message.
struct CollectText final : ws::Callback_Imp {
    std::vector<Bytes>* into;
    void operator()(const std::string& m) override { into->emplace_back(m.begin(), m.end()); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static int port = 0;
    // Opened once and shared by all runs. The port must be declared first because Listener fills
    // it in.
    static const int listener = Listener(port);
    if (listener < 0 || size > 16384)
        return 0;
    Input in{data, size};

    Handshake handshake;
    const uint8_t first = in.Byte();
    // The low two bits pick the mode and the next one an early message: 5 means mode 1 with a
    // message right behind the head.
    handshake.mode = first & 3;
    // What the peer meant to be taken: whole messages, pings, and whether
    // the comparison still holds (raw bytes or a close make it loose).
    std::vector<Bytes> sentMessages, sentPings, clientSends;
    // Two flags, because taking messages through takeMessage can lose some of them while the pongs
    // can still be compared.
    bool exact = true, pongsExact = true;
    if (handshake.mode == 1)
        handshake.variation = in.Take(in.Byte() % 40);
    if (handshake.mode == 2)
        handshake.rawAnswer = in.Take(in.Byte());
    if (first & 4) {
        const Bytes early = {'e', 'a', 'r', 'l', 'y'};
        handshake.afterHead = Frame(1, true, early);
        sentMessages.push_back(early);
    }

    // Must be running before the client connects, and must be joined before any field of the
    // handshake is read.
    std::thread peerThread([&] { handshake.Run(listener); });
    std::unique_ptr<ws::WebSocket> client(
        ws::openWebSocket("ws://127.0.0.1:" + std::to_string(port) + "/fuzz/path", ""));
    peerThread.join();
    const int peer = handshake.peer;
    Check(peer < 0 || handshake.requestGood);
    // Opens exactly when a correct answer was sent to an accepted connection; a null client with
    // mode 0 or 1 is a failure as well.
    Check((client != nullptr) == (handshake.mode < 2 && peer >= 0));
    if (!client) {
        if (peer >= 0)
            ::close(peer);
        return 0;
    }

    std::vector<Bytes> taken;
    Collect collect;
    collect.into = &taken;
    CollectText collectText;
    collectText.into = &taken;
    // Gathers raw bytes for the whole run and is parsed once at the end, since one read may stop
    // inside a frame.
    Bytes fromClient;
    std::string last;
    // Once set, the cases below send nothing more as the peer and record no expectation, but they
    // still consume their input bytes.
    bool peerClosedWrite = false;
    for (int step = 0; step < 48 && in.n > 0; ++step) {
        const uint8_t op = in.Byte();
        // The remainder picks the action and higher bits its variant: 8 makes the peer close,
        // while 20 (0x14) also gives 8 but has bit 0x10 set, so the client closes.
        switch (op % 12) {
        case 0: // a whole message; text stays UTF-8 (ASCII)
        case 1: {
            Bytes payload = in.Take(in.Byte());
            const bool text = op % 12 == 0;
            if (text)
                for (uint8_t& b : payload)
                    b &= 0x7F;
            if (!peerClosedWrite) {
                const Bytes f = Frame(text ? 1 : 2, true, payload);
                WriteAll(peer, f.data(), f.size());
                sentMessages.push_back(payload);
            }
            break;
        }
        case 2: { // a binary message in fragments, a ping between them
            Bytes a = in.Take(in.Byte() % 64), b = in.Take(in.Byte() % 64);
            if (!peerClosedWrite) {
                // The first part carries opcode 2 without the final bit and the last part opcode 0
                // with it. The ping in between must be answered without disturbing the message,
                // which is expected as both parts joined.
                Bytes frames = Frame(2, false, a);
                const Bytes ping = {'p', uint8_t(step)};
                const Bytes middle = Frame(9, true, ping), end = Frame(0, true, b);
                frames.insert(frames.end(), middle.begin(), middle.end());
                frames.insert(frames.end(), end.begin(), end.end());
                WriteAll(peer, frames.data(), frames.size());
                sentPings.push_back(ping);
                a.insert(a.end(), b.begin(), b.end());
                sentMessages.push_back(a);
            }
            break;
        }
        case 3: { // a ping of up to 125 bytes, or a pong
            // Control frames carry at most 125 bytes, hence the remainder. A pong is not recorded,
            // because no answer to it is expected.
            const Bytes payload = in.Take(in.Byte() % 126);
            if (!peerClosedWrite) {
                const bool ping = (op & 0x10) == 0;
                const Bytes f = Frame(ping ? 9 : 10, true, payload);
                WriteAll(peer, f.data(), f.size());
                if (ping)
                    sentPings.push_back(payload);
            }
            break;
        }
        case 4: { // raw bytes
            const Bytes raw = in.Take(in.Byte());
            if (!peerClosedWrite) {
                WriteAll(peer, raw.data(), raw.size());
                // Raw bytes may form a message, a ping or a broken frame, so neither comparison
                // can hold from here on.
                exact = pongsExact = false;
            }
            break;
        }
        case 5: { // the client sends
            const Bytes payload = in.Take(in.Byte());
            const int kind = (op >> 4) % 3;
            // Read before the call, because the send itself may change the state. Only sends begun
            // on an open connection are expected at the peer.
            const bool open = client->readyState() == ws::WebSocket::OPEN;
            if (kind == 0)
                client->sendText(std::string(payload.begin(), payload.end()));
            else if (kind == 1)
                client->sendBytes(payload);
            else
                client->sendBytesFromText(std::string(payload.begin(), payload.end()));
            if (open)
                clientSends.push_back(payload);
            break;
        }
        case 6: { // a large send the peer reads later
            // Up to 255 * 2048 = 522240 bytes; from 32 * 2048 = 65536 on, the client has to use
            // the eight-byte length.
            const std::size_t n = std::size_t(in.Byte()) * 2048;
            Bytes payload(n, uint8_t(op));
            const bool open = client->readyState() == ws::WebSocket::OPEN;
            client->sendBytes(payload);
            if (open)
                clientSends.push_back(std::move(payload));
            break;
        }
        case 7:
            client->sendPingFrame();
            break;
        case 8: // the peer or the client closes
            if (op & 0x10) {
                client->startClose();
            } else if (!peerClosedWrite) {
                // The peer sends a close frame but keeps its writing side open, so later steps can
                // still send frames after the close.
                const Bytes f = Frame(8, true, {});
                WriteAll(peer, f.data(), f.size());
            }
            exact = pongsExact = false;
            break;
        case 9:
            client->pollSocket(op & 0x10 ? 1 : 0);
            break;
        case 10:
            if (op & 0x10) {
                if (client->takeMessage(last))
                    exact = false; // only the last of those complete is kept
            } else if (op & 0x20) {
                client->_dispatch(collectText);
            } else {
                client->_dispatchBytes(collect);
            }
            break;
        default: // the peer reads, or stops writing
            if (op & 0x10) {
                ::shutdown(peer, SHUT_WR);
                // The client now meets the end of the stream, perhaps with messages or pongs
                // outstanding, so the exact comparisons are dropped.
                peerClosedWrite = true;
                exact = pongsExact = false;
            } else {
                ReadAvailable(peer, fromClient);
            }
            break;
        }
        Check(client->readyState() != ws::WebSocket::CONNECTING);
    }

    // Drain both ways until nothing moves.
    for (int round = 0, quiet = 0; round < 400 && quiet < 5; ++round) {
        // Progress is the count of taken messages plus received bytes. Five rounds in a row
        // without change end the loop, and 400 rounds bound it.
        const std::size_t had = taken.size() + fromClient.size();
        client->pollSocket(1);
        client->_dispatchBytes(collect);
        ReadAvailable(peer, fromClient);
        quiet = taken.size() + fromClient.size() == had ? quiet + 1 : 0;
    }
    // The lists are compared only if the connection survived, since a closed one may have dropped
    // data. The checks inside ParseClientFrames apply either way.
    const bool open = client->readyState() == ws::WebSocket::OPEN;

    std::vector<ClientFrame> frames;
    const bool whole = ParseClientFrames(fromClient, frames);
    if (open) {
        Check(whole);
        if (exact)
            Check(taken == sentMessages);
        std::vector<Bytes> pongs, sends;
        // Close and ping frames from the client go into neither list.
        for (const ClientFrame& f : frames) {
            if (f.opcode == 10)
                pongs.push_back(f.payload);
            else if (f.opcode == 1 || f.opcode == 2)
                sends.push_back(f.payload);
        }
        if (pongsExact)
            Check(pongs == sentPings);
        // Holds even after raw bytes from the peer, as long as the connection is still open.
        // Payloads and order are compared, not whether a message went out as text or binary.
        Check(sends == clientSends);
    }
    // The client is destroyed while the peer's socket is still open; the static listener stays for
    // the next run.
    client.reset();
    ::close(peer);
    return 0;
}
