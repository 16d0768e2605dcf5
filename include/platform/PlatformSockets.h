#pragma once
// Plain TCP over IPv4 and strong random bytes, as the library's network
// clients need them. Sockets are int handles; -1 is none. Every call answers
// instead of throwing and no call raises SIGPIPE.
#include "foundation/TolvaNamespace.h"
#include "platform/PlatformServices.h"

#include <cstddef>
#include <cstdint>
#include <vector>

TOLVA_BEGIN_NAMESPACE
namespace Platform {

struct IPv4Endpoint {
    uint32_t address = 0; // host byte order
    uint16_t port = 0;
};

// The IPv4 stream addresses of a host name or dotted address. False when the
// name does not resolve.
TOLVA_API bool ResolveIPv4(const char* host, int port, std::vector<IPv4Endpoint>& out);
// 127.0.0.0/8.
TOLVA_API bool IsLoopback(const IPv4Endpoint& endpoint);

// Connects without blocking for longer than the wait; the socket answered is
// non-blocking and connected (its pending error checked), or -1.
TOLVA_API int ConnectIPv4(const IPv4Endpoint& endpoint, int waitMilliseconds);
TOLVA_API void CloseSocket(int socket);
TOLVA_API bool SetNoDelay(int socket);

enum class IOStatus { eDone, eWouldBlock, eClosed, eError };
// Sends what the socket takes now; `done` is the number of bytes taken.
TOLVA_API IOStatus SendSome(int socket, const void* bytes, std::size_t n, std::size_t& done, int& error);
// Receives what has arrived, at most n bytes; eClosed when the peer has
// ended the stream.
TOLVA_API IOStatus ReceiveSome(int socket, void* bytes, std::size_t n, std::size_t& done, int& error);

// Waits until the socket is readable (or, when asked, writable), at most the
// time-out (negative: no limit). Answers the readiness seen: bit 1 readable
// or ended, bit 2 writable; 0 on time-out or error.
enum : int { kReadable = 1, kWritable = 2 };
TOLVA_API int WaitForSocket(int socket, bool wantWrite, int timeoutMilliseconds);

// Two connected stream sockets of this process, both non-blocking (tests and
// fuzzing of the stream readers).
TOLVA_API bool MakeSocketPair(int& first, int& second);

// Bytes from the system's strong random source; false when it fails.
TOLVA_API bool FillRandomBytes(void* bytes, std::size_t n);

// The service behind the calls above (the POSIX sockets by default; see
// PlatformServices.h). The loopback test is plain arithmetic and stays out.
class TOLVA_API ISockets {
public:
    virtual ~ISockets();
    virtual bool Resolve(const char* host, int port, std::vector<IPv4Endpoint>& out) = 0;
    virtual int Connect(const IPv4Endpoint& endpoint, int waitMilliseconds) = 0;
    virtual void Close(int socket) = 0;
    virtual bool SetNoDelay(int socket) = 0;
    virtual IOStatus Send(int socket, const void* bytes, std::size_t n, std::size_t& done, int& error) = 0;
    virtual IOStatus Receive(int socket, void* bytes, std::size_t n, std::size_t& done, int& error) = 0;
    virtual int Wait(int socket, bool wantWrite, int timeoutMilliseconds) = 0;
    virtual bool MakePair(int& first, int& second) = 0;
    virtual bool FillRandom(void* bytes, std::size_t n) = 0;
};

} // namespace Platform
TOLVA_END_NAMESPACE
