#include "remote/WebSocket.h"

#include "foundation/ZCBase64.h"
#include "foundation/ZCStMemObj.h"
#include "platform/PlatformSockets.h"

#include <nettle/sha1.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

TOLVA_BEGIN_NAMESPACE
namespace EasyWebsockets {

Callback_Imp::~Callback_Imp() = default;
BytesCallback_Imp::~BytesCallback_Imp() = default;
WebSocket::~WebSocket() = default;
FrameSink::~FrameSink() = default;

void FrameSink::OnProtocolError(int)
{
    OnBadFrame(false);
}

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kChunk = 15000;
constexpr std::size_t kLineBytes = 256;
constexpr int kConnectWaitMilliseconds = 10;

int MillisecondsLeft(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

void Pause1ms()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

bool SendAll(int fd, const char* text, std::size_t n, Clock::time_point deadline)
{
    while (n > 0) {
        std::size_t done = 0;
        int error = 0;
        const Platform::IOStatus s = Platform::SendSome(fd, text, n, done, error);
        if (s == Platform::IOStatus::eDone) {
            text += done;
            n -= done;
        } else if (s != Platform::IOStatus::eWouldBlock) {
            return false;
        } else if (MillisecondsLeft(deadline) == 0 ||
                   (Platform::WaitForSocket(fd, true, MillisecondsLeft(deadline)) & Platform::kWritable) == 0) {
            return false;
        }
    }
    return true;
}

// One line, at most kLineBytes - 1 bytes; 0 line ended, 1 too long, -1 ended.
int ReadLine(int fd, Clock::time_point deadline, std::string& line)
{
    line.clear();
    while (line.size() < kLineBytes - 1) {
        char c = 0;
        std::size_t done = 0;
        int error = 0;
        const Platform::IOStatus s = Platform::ReceiveSome(fd, &c, 1, done, error);
        if (s == Platform::IOStatus::eDone && done == 1) {
            line.push_back(c);
            if (c == '\n')
                return 0;
            continue;
        }
        if (s != Platform::IOStatus::eWouldBlock)
            return -1;
        const int left = MillisecondsLeft(deadline);
        if (left == 0 || (Platform::WaitForSocket(fd, false, left) & Platform::kReadable) == 0)
            return -1;
    }
    return 1;
}

char Lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualNoCase(const std::string& a, const char* b)
{
    const std::size_t n = std::strlen(b);
    if (a.size() != n)
        return false;
    for (std::size_t i = 0; i < n; ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

std::string Trim(const std::string& s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n'))
        --e;
    return s.substr(b, e - b);
}

// "Connection" may list several tokens separated by commas.
bool HasToken(const std::string& value, const char* token)
{
    std::size_t start = 0;
    while (start <= value.size()) {
        std::size_t comma = value.find(',', start);
        if (comma == std::string::npos)
            comma = value.size();
        if (EqualNoCase(Trim(value.substr(start, comma - start)), token))
            return true;
        start = comma + 1;
    }
    return false;
}

// XORs with the key, key byte (i mod 4) for byte i, eight bytes at a time.
void Mask(uint8_t* p, std::size_t n, const uint8_t key[4])
{
    uint8_t wide[8];
    for (int i = 0; i < 8; ++i)
        wide[i] = key[i & 3];
    uint64_t word;
    std::memcpy(&word, wide, 8);
    std::size_t i = 0;
    for (; i + 32 <= n; i += 32) {
        uint64_t v[4];
        std::memcpy(v, p + i, 32);
        v[0] ^= word;
        v[1] ^= word;
        v[2] ^= word;
        v[3] ^= word;
        std::memcpy(p + i, v, 32);
    }
    for (; i + 8 <= n; i += 8) {
        uint64_t v;
        std::memcpy(&v, p + i, 8);
        v ^= word;
        std::memcpy(p + i, &v, 8);
    }
    for (; i < n; ++i)
        p[i] ^= key[i & 3];
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The forms host:port/path, host/path, host:port and host; a port without
// digits is read as no port, as a scan of the forms in turn would.
bool ParseUrl(const std::string& url, std::string& host, int& port, std::string& path)
{
    static const char kScheme[] = "ws://";
    if (url.compare(0, 5, kScheme) != 0)
        return false;
    std::size_t i = 5;
    const std::size_t hostStart = i;
    while (i < url.size() && url[i] != ':' && url[i] != '/')
        ++i;
    if (i == hostStart || i - hostStart > 127)
        return false;
    host = url.substr(hostStart, i - hostStart);
    port = 80;
    path.clear();
    if (i < url.size() && url[i] == ':') {
        ++i;
        bool negative = false;
        if (i < url.size() && (url[i] == '-' || url[i] == '+')) {
            negative = url[i] == '-';
            ++i;
        }
        const std::size_t digits = i;
        long value = 0;
        while (i < url.size() && url[i] >= '0' && url[i] <= '9') {
            if (value < 100000)
                value = value * 10 + (url[i] - '0');
            ++i;
        }
        if (i == digits)
            return true;
        port = static_cast<int>(negative ? -value : value);
    }
    if (i < url.size() && url[i] == '/') {
        ++i;
        std::size_t end = i;
        while (end < url.size() && end - i < 127 && !IsSpace(url[end]))
            ++end;
        path = url.substr(i, end - i);
    }
    return true;
}

class _RealWebSocket final : public WebSocket {
public:
    _RealWebSocket(int fd, bool useMask) : m_Socket(fd), m_Mask(useMask)
    {
        m_Receive.reserve(kChunk);
        m_Send.reserve(kChunk);
        m_Message.reserve(kChunk);
    }
    ~_RealWebSocket() override
    {
        if (m_State != CLOSED)
            Platform::CloseSocket(m_Socket);
    }
    _RealWebSocket(const _RealWebSocket&) = delete;
    _RealWebSocket& operator=(const _RealWebSocket&) = delete;

    void pollSocket(int timeout) override
    {
        try {
            Poll(timeout);
        } catch (...) {
            // Out of memory for the buffers: the connection cannot go on.
            Close();
        }
    }

    bool takeMessage(std::string& message) override
    {
        bool got = false;
        Take([&](const uint8_t* m, std::size_t n) {
            message.assign(reinterpret_cast<const char*>(m), n);
            got = true;
        });
        return got;
    }

    void sendText(const std::string& m) override { Queue(1, reinterpret_cast<const uint8_t*>(m.data()), m.size()); }
    void sendBytes(const std::vector<uint8_t>& m) override { Queue(2, m.data(), m.size()); }
    void sendBytesFromText(const std::string& m) override
    {
        Queue(2, reinterpret_cast<const uint8_t*>(m.data()), m.size());
    }
    void sendPingFrame() override { Queue(9, nullptr, 0); }

    void startClose() override
    {
        if (m_State == CLOSING || m_State == CLOSED)
            return;
        Queue(8, nullptr, 0);
        m_State = CLOSING;
    }

    readyStateValues readyState() const override { return m_State; }

    void _dispatch(Callback_Imp& callback) override
    {
        struct CallbackAdapter final : BytesCallback_Imp {
            explicit CallbackAdapter(Callback_Imp& c) : callback(c) {}
            void operator()(const std::vector<uint8_t>& m) override
            {
                const std::string text(m.begin(), m.end());
                callback(text);
            }
            Callback_Imp& callback;
        } adapter(callback);
        _dispatchBytes(adapter);
    }

    void _dispatchBytes(BytesCallback_Imp& callback) override
    {
        Take([&](const uint8_t* m, std::size_t n) { callback(std::vector<uint8_t>(m, m + n)); });
    }

private:
    void Close()
    {
        if (m_State != CLOSED)
            Platform::CloseSocket(m_Socket);
        m_State = CLOSED;
    }

    void Queue(int opcode, const uint8_t* payload, std::size_t n)
    {
        if (m_State == CLOSING || m_State == CLOSED)
            return;
        if (n > kMaxPendingSendBytes - 14 || m_Send.size() > kMaxPendingSendBytes - 14 - n) {
            std::fputs("ERROR: WebSocket send queue limit exceeded, closing.\n", stderr);
            m_Send.clear();
            m_Send.shrink_to_fit();
            Close();
            return;
        }
        if (!AppendFrame(m_Send, opcode, payload, n, m_Mask))
            Close();
    }

    // Fails the connection: the close frame carries the code.
    void Fail(int code)
    {
        if (m_State == CLOSING || m_State == CLOSED)
            return;
        std::fprintf(stderr, "ERROR: WebSocket protocol error, closing with %d.\n", code);
        const uint8_t status[2] = {static_cast<uint8_t>(code >> 8), static_cast<uint8_t>(code)};
        Queue(8, status, sizeof status);
        m_State = CLOSING;
    }

    void Poll(int timeout)
    {
        if (m_State == CLOSED) {
            if (timeout > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(timeout));
            return;
        }
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout > 0 ? timeout : 0);
        if (timeout != 0)
            Platform::WaitForSocket(m_Socket, !m_Send.empty(), timeout);

        // Write what the socket takes.
        std::size_t written = 0;
        while (written < m_Send.size()) {
            std::size_t done = 0;
            int error = 0;
            const Platform::IOStatus s =
                Platform::SendSome(m_Socket, m_Send.data() + written, m_Send.size() - written, done, error);
            if (s == Platform::IOStatus::eDone && done > 0) {
                written += done;
                continue;
            }
            if (s != Platform::IOStatus::eWouldBlock) {
                m_Send.clear();
                Close();
                return;
            }
            break;
        }
        m_Send.erase(m_Send.begin(), m_Send.begin() + static_cast<std::ptrdiff_t>(written));

        // Read in chunks, a short pause between reads, so that a reply in
        // several segments is collected in one poll; bounded by the time-out
        // (when the buffer is still empty) and by the size cap.
        while (m_Receive.size() <= kMaxMessageBytes + 14) {
            const std::size_t had = m_Receive.size();
            m_Receive.resize(had + kChunk);
            std::size_t done = 0;
            int error = 0;
            const Platform::IOStatus s = Platform::ReceiveSome(m_Socket, m_Receive.data() + had, kChunk, done, error);
            m_Receive.resize(had + done);
            if (s == Platform::IOStatus::eDone && done > 0) {
                Pause1ms();
                continue;
            }
            if (!m_Receive.empty())
                break;
            if (s == Platform::IOStatus::eWouldBlock) {
                if (timeout == 0 || (timeout > 0 && MillisecondsLeft(deadline) == 0))
                    break;
                Pause1ms();
                continue;
            }
            std::fprintf(stderr, "Disconnected with socketerrno: %d\n", error);
            Close();
            return;
        }
        if (m_Send.empty() && m_State == CLOSING)
            Close();
    }

    template <class Deliver> void Take(Deliver&& deliver)
    {
        struct Sink final : FrameSink {
            Sink(_RealWebSocket& s, Deliver& d) : self(s), deliver(d) {}
            void OnMessage(const uint8_t* m, std::size_t n) override { deliver(m, n); }
            void OnPing(const uint8_t* p, std::size_t n) override { self.Queue(10, p, n); }
            void OnClose() override { self.startClose(); }
            void OnBadFrame(bool) override
            {
                std::fputs("ERROR: Got unexpected WebSocket message.\n", stderr);
                self.startClose();
            }
            void OnProtocolError(int code) override { self.Fail(code); }
            _RealWebSocket& self;
            Deliver& deliver;
        } sink(*this, deliver);
        try {
            const std::size_t used = ParseFrames(m_Receive.data(), m_Receive.size(), m_Message, m_MessageIsText, sink);
            m_Receive.erase(m_Receive.begin(), m_Receive.begin() + static_cast<std::ptrdiff_t>(used));
        } catch (...) {
            m_Receive.clear();
            m_Message.clear();
            m_MessageIsText = false;
            startClose();
        }
    }

    std::vector<uint8_t> m_Receive;
    std::vector<uint8_t> m_Send;
    std::vector<uint8_t> m_Message;
    bool m_MessageIsText = false;
    int m_Socket;
    readyStateValues m_State = OPEN;
    bool m_Mask;
};

WebSocket* Open(const std::string& url, const std::string& origin, bool allowRemote, int handshakeMilliseconds)
{
    if (url.size() >= 128) {
        std::fprintf(stderr, "ERROR: url size limit exceeded: %s\n", url.c_str());
        return nullptr;
    }
    if (origin.size() >= 200) {
        std::fprintf(stderr, "ERROR: origin size limit exceeded: %s\n", origin.c_str());
        return nullptr;
    }
    std::string host, path;
    int port = 80;
    if (!ParseUrl(url, host, port, path)) {
        std::fprintf(stderr, "ERROR: Could not parse WebSocket url: %s\n", url.c_str());
        return nullptr;
    }
    const int fd = connectTcp(host.c_str(), port, allowRemote);
    if (fd < 0)
        return nullptr;
    struct Closer {
        int fd;
        bool keep = false;
        ~Closer()
        {
            if (!keep)
                Platform::CloseSocket(fd);
        }
    } closer{fd};

    uint8_t raw[16];
    if (!Platform::FillRandomBytes(raw, sizeof raw))
        return nullptr;
    Utils::ZCStMemObj block(raw, sizeof raw);
    if (ZCBase64::EncodeInPlace(block) != 0)
        return nullptr;
    const std::string key(block.GetPtr(), block.GetPtrSize());

    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(handshakeMilliseconds, 0));
    char line[kLineBytes];
    auto put = [&](int n) { return n > 0 && SendAll(fd, line, std::min<std::size_t>(n, sizeof line - 1), deadline); };
    if (!put(std::snprintf(line, sizeof line, "GET /%s HTTP/1.1\r\n", path.c_str())))
        return nullptr;
    if (!put(port == 80 ? std::snprintf(line, sizeof line, "Host: %s\r\n", host.c_str())
                        : std::snprintf(line, sizeof line, "Host: %s:%d\r\n", host.c_str(), port)))
        return nullptr;
    if (!put(std::snprintf(line, sizeof line, "Upgrade: websocket\r\n")) ||
        !put(std::snprintf(line, sizeof line, "Connection: Upgrade\r\n")))
        return nullptr;
    if (!origin.empty() && !put(std::snprintf(line, sizeof line, "Origin: %s\r\n", origin.c_str())))
        return nullptr;
    if (!put(std::snprintf(line, sizeof line, "Sec-WebSocket-Key: %s\r\n", key.c_str())) ||
        !put(std::snprintf(line, sizeof line, "Sec-WebSocket-Version: 13\r\n")) ||
        !put(std::snprintf(line, sizeof line, "\r\n")))
        return nullptr;

    std::string status;
    std::vector<std::string> headers;
    const int head = ReadResponseHead(fd, MillisecondsLeft(deadline), status, headers);
    if (head < 0)
        return nullptr;
    if (head == 1) {
        std::fprintf(stderr, "ERROR: Got invalid status line connecting to: %s\n", url.c_str());
        return nullptr;
    }
    if (!IsStatus101(status)) {
        std::fprintf(stderr, "ERROR: Got bad status connecting to %s: %s", url.c_str(), status.c_str());
        return nullptr;
    }
    if (head != 0 || !HeadersAcceptKey(headers, key)) {
        std::fprintf(stderr, "ERROR: Got invalid handshake connecting to: %s\n", url.c_str());
        return nullptr;
    }
    Platform::SetNoDelay(fd);
    WebSocket* socket = new _RealWebSocket(fd, true);
    closer.keep = true;
    return socket;
}

} // namespace

WebSocket* openWebSocket(const std::string& url, const std::string& origin, bool allowRemote)
{
    return openWebSocket(url, origin, allowRemote, kHandshakeTimeoutMilliseconds);
}

WebSocket* openWebSocket(const std::string& url, const std::string& origin, bool allowRemote, int handshakeMilliseconds)
{
    try {
        return Open(url, origin, allowRemote, handshakeMilliseconds);
    } catch (...) {
        return nullptr;
    }
}

int connectTcp(const char* host, int port, bool allowRemote)
{
    try {
        std::vector<Platform::IPv4Endpoint> endpoints;
        if (!Platform::ResolveIPv4(host, port, endpoints))
            return -1;
        if (!allowRemote)
            for (const auto& e : endpoints)
                if (!Platform::IsLoopback(e))
                    return -1;
        for (const auto& e : endpoints) {
            const int fd = Platform::ConnectIPv4(e, kConnectWaitMilliseconds);
            if (fd >= 0)
                return fd;
        }
    } catch (...) {
    }
    return -1;
}

std::string AcceptKeyFor(const std::string& key)
{
    try {
        static const char kGuid[] = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
        sha1_ctx ctx;
        sha1_init(&ctx);
        sha1_update(&ctx, key.size(), reinterpret_cast<const uint8_t*>(key.data()));
        sha1_update(&ctx, sizeof kGuid - 1, reinterpret_cast<const uint8_t*>(kGuid));
        uint8_t digest[SHA1_DIGEST_SIZE];
        sha1_digest(&ctx, sizeof digest, digest);
        Utils::ZCStMemObj block(digest, sizeof digest);
        if (ZCBase64::EncodeInPlace(block) != 0)
            return std::string();
        return std::string(block.GetPtr(), block.GetPtrSize());
    } catch (...) {
        return std::string();
    }
}

namespace {

// Masking keys come from the strong source in batches, so a frame costs no
// system call of its own; each thread draws from its own pool.
bool NextMaskKey(uint8_t key[4])
{
    thread_local uint8_t pool[256];
    thread_local std::size_t used = sizeof pool;
    if (used + 4 > sizeof pool) {
        if (!Platform::FillRandomBytes(pool, sizeof pool))
            return false;
        used = 0;
    }
    std::memcpy(key, pool + used, 4);
    // Drawn bytes are not kept.
    std::memset(pool + used, 0, 4);
    used += 4;
    return true;
}

bool AppendFrameImpl(std::vector<uint8_t>& out, int opcode, const uint8_t* payload, std::size_t n, bool mask)
{
    uint8_t header[14];
    std::size_t h = 0;
    header[h++] = static_cast<uint8_t>(0x80 | (opcode & 0x0F));
    const uint8_t maskBit = mask ? 0x80 : 0;
    if (n <= 125) {
        header[h++] = static_cast<uint8_t>(maskBit | n);
    } else if (n <= 65535) {
        header[h++] = static_cast<uint8_t>(maskBit | 126);
        header[h++] = static_cast<uint8_t>(n >> 8);
        header[h++] = static_cast<uint8_t>(n);
    } else {
        header[h++] = static_cast<uint8_t>(maskBit | 127);
        for (int shift = 56; shift >= 0; shift -= 8)
            header[h++] = static_cast<uint8_t>(static_cast<uint64_t>(n) >> shift);
    }
    uint8_t key[4] = {0, 0, 0, 0};
    if (mask) {
        if (!NextMaskKey(key))
            return false;
        std::memcpy(header + h, key, 4);
        h += 4;
    }
    const std::size_t start = out.size();
    // Room grows geometrically: frames queued one by one copy the buffer a
    // bounded number of times, not once each.
    if (out.capacity() - start < h + n)
        out.reserve(std::max(start + h + n, 2 * out.capacity()));
    out.insert(out.end(), header, header + h);
    if (n > 0) {
        out.insert(out.end(), payload, payload + n);
        if (mask)
            Mask(out.data() + start + h, n, key);
    }
    return true;
}

// The length of the UTF-8 sequence that starts with the byte, 0 when none does.
std::size_t SequenceLength(uint8_t first)
{
    if (first < 0x80)
        return 1;
    if (first >= 0xC2 && first <= 0xDF)
        return 2;
    if (first >= 0xE0 && first <= 0xEF)
        return 3;
    if (first >= 0xF0 && first <= 0xF4)
        return 4;
    return 0;
}

bool IsUTF8Impl(const uint8_t* p, std::size_t n)
{
    std::size_t i = 0;
    while (i < n) {
        // Runs of ASCII eight bytes at a time.
        if (i + 8 <= n) {
            uint64_t word;
            std::memcpy(&word, p + i, 8);
            if ((word & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        const uint8_t c = p[i];
        const std::size_t length = SequenceLength(c);
        if (length == 0 || length > n - i)
            return false;
        if (length == 1) {
            ++i;
            continue;
        }
        // The second byte's range rules out overlong forms, surrogates and
        // code points above U+10FFFF.
        const uint8_t second = p[i + 1];
        uint8_t low = 0x80, high = 0xBF;
        if (c == 0xE0)
            low = 0xA0;
        else if (c == 0xED)
            high = 0x9F;
        else if (c == 0xF0)
            low = 0x90;
        else if (c == 0xF4)
            high = 0x8F;
        if (second < low || second > high)
            return false;
        for (std::size_t k = 2; k < length; ++k)
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

std::size_t ParseFramesImpl(const uint8_t* bytes, std::size_t n, std::vector<uint8_t>& message, bool& messageIsText,
                            FrameSink& sink)
{
    auto fail = [&](int code) {
        message.clear();
        message.shrink_to_fit();
        messageIsText = false;
        sink.OnProtocolError(code);
        return n;
    };
    std::size_t at = 0;
    while (n - at >= 2) {
        const uint8_t* f = bytes + at;
        const std::size_t left = n - at;
        const bool final = (f[0] & 0x80) != 0;
        const int opcode = f[0] & 0x0F;
        const bool masked = (f[1] & 0x80) != 0;
        const int code = f[1] & 0x7F;
        // A server never masks; a control frame carries at most 125 bytes.
        if (masked)
            return fail(kCloseProtocolError);
        if ((opcode & 0x08) != 0 && code > 125)
            return fail(kCloseProtocolError);
        const std::size_t headerSize = 2 + (code == 126 ? 2 : code == 127 ? 8 : 0);
        if (left < headerSize)
            break;
        uint64_t length = static_cast<uint64_t>(code);
        if (code == 126) {
            length = (uint64_t(f[2]) << 8) | f[3];
        } else if (code == 127) {
            length = 0;
            for (int k = 0; k < 8; ++k)
                length = (length << 8) | f[2 + k];
        }
        // Compared before adding, so a huge length can neither wrap nor
        // make the buffer wait for bytes it will never hold.
        const bool data = opcode == 0 || opcode == 1 || opcode == 2;
        if (length > kMaxMessageBytes || (data && length > kMaxMessageBytes - message.size())) {
            message.clear();
            message.shrink_to_fit();
            messageIsText = false;
            sink.OnBadFrame(true);
            return n;
        }
        if (left - headerSize < length)
            break;
        const std::size_t size = static_cast<std::size_t>(length);
        const uint8_t* payload = f + headerSize;
        at += headerSize + size;
        if (data) {
            if (opcode != 0 && message.empty())
                messageIsText = opcode == 1;
            if (final && message.empty()) {
                // A whole message in one frame goes out from the buffer itself.
                if (messageIsText && !IsUTF8Impl(payload, size))
                    return fail(kCloseInvalidData);
                messageIsText = false;
                sink.OnMessage(payload, size);
                continue;
            }
            message.insert(message.end(), payload, payload + size);
            if (final) {
                if (messageIsText && !IsUTF8Impl(message.data(), message.size()))
                    return fail(kCloseInvalidData);
                messageIsText = false;
                sink.OnMessage(message.data(), message.size());
                // Large storage goes back; the usual room stays for the next.
                message.clear();
                if (message.capacity() > kChunk)
                    message.shrink_to_fit();
            }
        } else if (opcode == 9) {
            sink.OnPing(payload, size);
        } else if (opcode == 10) {
        } else if (opcode == 8) {
            sink.OnClose();
        } else {
            sink.OnBadFrame(false);
        }
    }
    return at;
}

} // namespace

bool AppendFrame(std::vector<uint8_t>& out, int opcode, const uint8_t* payload, std::size_t n, bool mask)
{
    const std::size_t had = out.size();
    try {
        return AppendFrameImpl(out, opcode, payload, n, mask);
    } catch (...) {
        out.resize(std::min(had, out.size()));
        return false;
    }
}

std::size_t ParseFrames(const uint8_t* bytes, std::size_t n, std::vector<uint8_t>& message, bool& messageIsText,
                        FrameSink& sink)
{
    try {
        return ParseFramesImpl(bytes, n, message, messageIsText, sink);
    } catch (...) {
        // No room for the message: it is lost either way, so drop it all.
        message.clear();
        message.shrink_to_fit();
        messageIsText = false;
        try {
            sink.OnBadFrame(true);
        } catch (...) {
        }
        return n;
    }
}

bool IsUTF8(const uint8_t* bytes, std::size_t n)
{
    return n == 0 || (bytes != nullptr && IsUTF8Impl(bytes, n));
}

int ReadResponseHead(int socket, int timeoutMilliseconds, std::string& statusLine,
                     std::vector<std::string>& headerLines)
{
    try {
        statusLine.clear();
        headerLines.clear();
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMilliseconds, 0));
        const int s = ReadLine(socket, deadline, statusLine);
        if (s != 0)
            return s;
        std::string line;
        for (;;) {
            const int r = ReadLine(socket, deadline, line);
            if (r < 0)
                return -1;
            if (r > 0)
                return 2;
            if (line == "\r\n" || line == "\n")
                return 0;
            if (static_cast<int>(headerLines.size()) >= kMaxHeaderLines)
                return 2;
            headerLines.push_back(line);
        }
    } catch (...) {
        return -1;
    }
}

bool IsStatus101(const std::string& statusLine)
{
    static const char kPrefix[] = "HTTP/1.1 ";
    if (statusLine.compare(0, sizeof kPrefix - 1, kPrefix) != 0)
        return false;
    std::size_t i = sizeof kPrefix - 1;
    while (i < statusLine.size() && statusLine[i] == ' ')
        ++i;
    const std::size_t digits = i;
    int status = 0;
    while (i < statusLine.size() && statusLine[i] >= '0' && statusLine[i] <= '9' && i - digits < 6)
        status = status * 10 + (statusLine[i++] - '0');
    return i > digits && status == 101;
}

bool HeadersAcceptKey(const std::vector<std::string>& headerLines, const std::string& key)
{
    try {
        bool upgrade = false, connection = false, accept = false;
        const std::string expected = AcceptKeyFor(key);
        for (const std::string& line : headerLines) {
            const std::size_t colon = line.find(':');
            if (colon == std::string::npos)
                continue;
            const std::string name = Trim(line.substr(0, colon));
            const std::string value = Trim(line.substr(colon + 1));
            if (EqualNoCase(name, "Upgrade"))
                upgrade = EqualNoCase(value, "websocket");
            else if (EqualNoCase(name, "Connection"))
                connection = HasToken(value, "Upgrade");
            else if (EqualNoCase(name, "Sec-WebSocket-Accept"))
                accept = !expected.empty() && value == expected;
        }
        return upgrade && connection && accept;
    } catch (...) {
        return false;
    }
}

} // namespace EasyWebsockets
TOLVA_END_NAMESPACE
