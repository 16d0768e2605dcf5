// The handshake reader over a socket pair: arbitrary response bytes, then
// the end of the stream. Must come back, read within its bounds and leave
// the bytes after the head unread.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/PlatformSockets.h"
#include "remote/WebSocket.h"

using namespace tlTolvaV10_0_4_15;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    int ours = -1, peer = -1;
    if (!Platform::MakeSocketPair(ours, peer))
        return 0;
    size_t sent = 0;
    int error = 0;
    Platform::SendSome(peer, data, size, sent, error);
    Platform::CloseSocket(peer);
    std::string status;
    std::vector<std::string> headers;
    const int r = EasyWebsockets::ReadResponseHead(ours, 50, status, headers);
    if (status.size() > 255 || headers.size() > size_t(EasyWebsockets::kMaxHeaderLines))
        std::abort();
    size_t head = status.size();
    for (const auto& h : headers) {
        if (h.size() > 255)
            std::abort();
        head += h.size();
    }
    if (r == 0) {
        // The rest is still in the socket: head plus rest is what was sent.
        std::vector<uint8_t> rest(sent + 1);
        size_t got = 0, total = 0;
        while (Platform::ReceiveSome(ours, rest.data() + total, rest.size() - total, got, error) ==
                   Platform::IOStatus::eDone &&
               got > 0)
            total += got;
        // The empty line ("\r\n" or "\n") was read but is not kept.
        if (head + total + 1 > sent || head + total + 2 < sent)
            std::abort();
        EasyWebsockets::IsStatus101(status);
        EasyWebsockets::HeadersAcceptKey(headers, "dGhlIHNhbXBsZSBub25jZQ==");
    }
    Platform::CloseSocket(ours);
    return 0;
}
