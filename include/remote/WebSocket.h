#pragma once
// A small WebSocket client over one plain TCP connection to a "ws://"
// address. No thread of its own: the owner polls, which writes queued frames
// and reads what arrived, then takes complete messages out. Outgoing frames
// are single, final and masked.
#include "foundation/TolvaNamespace.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

TOLVA_BEGIN_NAMESPACE
namespace EasyWebsockets {

// A frame or an assembled message above this is refused and the connection
// closed, so a peer cannot make the buffers grow without limit.
constexpr std::size_t kMaxMessageBytes = 16u * 1024u * 1024u;
// Frames waiting to be written past this close the connection: a peer that
// does not read cannot make the send buffer grow without limit.
constexpr std::size_t kMaxPendingSendBytes = 2 * kMaxMessageBytes;
// Close codes of a connection that fails.
constexpr int kCloseProtocolError = 1002;
constexpr int kCloseInvalidData = 1007;
// The opening handshake must be done within this.
constexpr int kHandshakeTimeoutMilliseconds = 5000;
constexpr int kMaxHeaderLines = 100;

class TOLVA_API Callback_Imp {
public:
    virtual ~Callback_Imp();
    virtual void operator()(const std::string& message) = 0;
};

class TOLVA_API BytesCallback_Imp {
public:
    virtual ~BytesCallback_Imp();
    virtual void operator()(const std::vector<uint8_t>& message) = 0;
};

class TOLVA_API WebSocket {
public:
    enum readyStateValues { CLOSING = 0, CLOSED = 1, CONNECTING = 2, OPEN = 3 };

    virtual ~WebSocket();
    // Writes queued frames and reads what has arrived, waiting at most the
    // time-out for the socket (negative: no limit); a poll that finds
    // nothing returns once the time-out has passed.
    virtual void pollSocket(int timeoutMilliseconds) = 0;
    // The last complete message replaces the text; false (text unchanged)
    // when no message was complete.
    virtual bool takeMessage(std::string& message) = 0;
    virtual void sendText(const std::string& message) = 0;
    virtual void sendBytes(const std::vector<uint8_t>& message) = 0;
    virtual void sendBytesFromText(const std::string& message) = 0;
    virtual void sendPingFrame() = 0;
    virtual void startClose() = 0;
    virtual readyStateValues readyState() const = 0;
    virtual void _dispatch(Callback_Imp& callback) = 0;
    virtual void _dispatchBytes(BytesCallback_Imp& callback) = 0;
};

// A new connection owned by the caller, or null (the reason printed on the
// standard error stream). Only loopback addresses are connected unless
// allowRemote is set.
TOLVA_API WebSocket* openWebSocket(const std::string& url, const std::string& origin, bool allowRemote = false);
// The same with the handshake's answer awaited at most that long.
TOLVA_API WebSocket* openWebSocket(const std::string& url, const std::string& origin, bool allowRemote,
                                   int handshakeMilliseconds);
// A connected non-blocking socket to the host's first IPv4 address that
// answers, or -1. Refuses the host when any of its addresses lies outside
// 127.0.0.0/8, unless allowRemote is set.
TOLVA_API int connectTcp(const char* host, int port, bool allowRemote = false);

// The value a server answers for a handshake key.
TOLVA_API std::string AcceptKeyFor(const std::string& key);

// Appends one final frame to the bytes; with mask, a fresh random key masks
// the payload. False (nothing appended) when no key could be drawn.
TOLVA_API bool AppendFrame(std::vector<uint8_t>& out, int opcode, const uint8_t* payload, std::size_t n, bool mask);

// What the frame parser found, in order.
class TOLVA_API FrameSink {
public:
    virtual ~FrameSink();
    virtual void OnMessage(const uint8_t* message, std::size_t n) = 0;
    virtual void OnPing(const uint8_t* payload, std::size_t n) = 0;
    virtual void OnClose() = 0;
    // An unknown opcode (the frame is skipped) or, with tooBig, a frame or
    // message above kMaxMessageBytes (every byte is dropped).
    virtual void OnBadFrame(bool tooBig) = 0;
    // A frame no server may send (masked, a control frame above 125 bytes)
    // or a text message that is not UTF-8: the connection fails with the
    // close code and every byte is dropped. The base takes it as a bad frame.
    virtual void OnProtocolError(int closeCode);
};

// Parses the complete frames at the front of the bytes, assembling data
// frames in message (messageIsText: what its first frame said); answers how
// many bytes were used. A frame not fully there stays for later.
TOLVA_API std::size_t ParseFrames(const uint8_t* bytes, std::size_t n, std::vector<uint8_t>& message,
                                  bool& messageIsText, FrameSink& sink);
// Strict UTF-8: no overlong forms, surrogates or code points above U+10FFFF.
TOLVA_API bool IsUTF8(const uint8_t* bytes, std::size_t n);

// Reads an HTTP response head from a socket byte by byte, so the bytes after
// it stay unread. 0: status line and header lines filled; 1: the status line
// has no end within 255 bytes; 2: a header line is longer or there are more
// than kMaxHeaderLines; -1: the stream ended or the time-out passed.
TOLVA_API int ReadResponseHead(int socket, int timeoutMilliseconds, std::string& statusLine,
                               std::vector<std::string>& headerLines);
// Whether a response head answers the key: status 101, "Upgrade: websocket",
// "Connection" holding "Upgrade" and the right "Sec-WebSocket-Accept".
TOLVA_API bool IsStatus101(const std::string& statusLine);
TOLVA_API bool HeadersAcceptKey(const std::vector<std::string>& headerLines, const std::string& key);

} // namespace EasyWebsockets
TOLVA_END_NAMESPACE
