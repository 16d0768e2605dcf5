#include "platform/PlatformSockets.h"

#include "platform/PlatformDefaults.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <unistd.h>

TOLVA_BEGIN_NAMESPACE
namespace Platform {
namespace {

bool SetNonBlocking(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL, 0);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

bool WouldBlock(int error)
{
    return error == EAGAIN || error == EWOULDBLOCK || error == EINPROGRESS;
}

} // namespace

namespace Posix {

bool ResolveIPv4(const char* host, int port, std::vector<IPv4Endpoint>& out)
{
    out.clear();
    if (host == nullptr || port < 0 || port > 65535)
        return false;
    char service[16];
    std::snprintf(service, sizeof service, "%d", port);
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    if (::getaddrinfo(host, service, &hints, &list) != 0 || list == nullptr)
        return false;
    try {
        for (const addrinfo* a = list; a != nullptr; a = a->ai_next) {
            if (a->ai_family != AF_INET || a->ai_addrlen < sizeof(sockaddr_in))
                continue;
            const auto* in = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
            out.push_back(IPv4Endpoint{ntohl(in->sin_addr.s_addr), ntohs(in->sin_port)});
        }
    } catch (...) {
        out.clear();
    }
    ::freeaddrinfo(list);
    return !out.empty();
}

bool IsLoopback(const IPv4Endpoint& endpoint)
{
    return (endpoint.address >> 24) == 127;
}

int ConnectIPv4(const IPv4Endpoint& endpoint, int waitMilliseconds)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(endpoint.port);
    to.sin_addr.s_addr = htonl(endpoint.address);
    if (!SetNonBlocking(fd)) {
        ::close(fd);
        return -1;
    }
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0)
        return fd;
    if (errno == EINPROGRESS && (WaitForSocket(fd, true, waitMilliseconds) & kWritable) != 0) {
        // Writable also when the attempt failed: the pending error tells.
        int pending = 0;
        socklen_t length = sizeof pending;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &pending, &length) == 0 && pending == 0)
            return fd;
    }
    ::close(fd);
    return -1;
}

void CloseSocket(int socket)
{
    if (socket >= 0)
        ::close(socket);
}

bool SetNoDelay(int socket)
{
    const int on = 1;
    return ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on) == 0;
}

IOStatus SendSome(int socket, const void* bytes, std::size_t n, std::size_t& done, int& error)
{
    done = 0;
    error = 0;
    if (n == 0)
        return IOStatus::eDone;
    const ssize_t sent = ::send(socket, bytes, n, MSG_NOSIGNAL);
    if (sent >= 0) {
        done = static_cast<std::size_t>(sent);
        return IOStatus::eDone;
    }
    error = errno;
    return WouldBlock(error) ? IOStatus::eWouldBlock : IOStatus::eError;
}

IOStatus ReceiveSome(int socket, void* bytes, std::size_t n, std::size_t& done, int& error)
{
    done = 0;
    error = 0;
    const ssize_t got = ::recv(socket, bytes, n, 0);
    if (got > 0) {
        done = static_cast<std::size_t>(got);
        return IOStatus::eDone;
    }
    if (got == 0)
        return n == 0 ? IOStatus::eDone : IOStatus::eClosed;
    error = errno;
    return WouldBlock(error) ? IOStatus::eWouldBlock : IOStatus::eError;
}

int WaitForSocket(int socket, bool wantWrite, int timeoutMilliseconds)
{
    pollfd p{};
    p.fd = socket;
    p.events = static_cast<short>(POLLIN | (wantWrite ? POLLOUT : 0));
    int r;
    do {
        r = ::poll(&p, 1, timeoutMilliseconds < 0 ? -1 : timeoutMilliseconds);
    } while (r < 0 && errno == EINTR);
    if (r <= 0)
        return 0;
    int ready = 0;
    if (p.revents & (POLLIN | POLLHUP | POLLERR))
        ready |= kReadable;
    if (p.revents & (POLLOUT | POLLERR))
        ready |= kWritable;
    return ready;
}

bool MakeSocketPair(int& first, int& second)
{
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds) != 0)
        return false;
    first = fds[0];
    second = fds[1];
    return true;
}

bool FillRandomBytes(void* bytes, std::size_t n)
{
    auto* p = static_cast<unsigned char*>(bytes);
    while (n > 0) {
        const ssize_t got = ::getrandom(p, n, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += got;
        n -= static_cast<std::size_t>(got);
    }
    return true;
}

} // namespace Posix

namespace {

class PosixSockets final : public ISockets {
public:
    bool Resolve(const char* host, int port, std::vector<IPv4Endpoint>& out) override
    {
        return Posix::ResolveIPv4(host, port, out);
    }
    int Connect(const IPv4Endpoint& endpoint, int waitMilliseconds) override
    {
        return Posix::ConnectIPv4(endpoint, waitMilliseconds);
    }
    void Close(int socket) override { Posix::CloseSocket(socket); }
    bool SetNoDelay(int socket) override { return Posix::SetNoDelay(socket); }
    IOStatus Send(int socket, const void* bytes, std::size_t n, std::size_t& done, int& error) override
    {
        return Posix::SendSome(socket, bytes, n, done, error);
    }
    IOStatus Receive(int socket, void* bytes, std::size_t n, std::size_t& done, int& error) override
    {
        return Posix::ReceiveSome(socket, bytes, n, done, error);
    }
    int Wait(int socket, bool wantWrite, int timeoutMilliseconds) override
    {
        return Posix::WaitForSocket(socket, wantWrite, timeoutMilliseconds);
    }
    bool MakePair(int& first, int& second) override { return Posix::MakeSocketPair(first, second); }
    bool FillRandom(void* bytes, std::size_t n) override { return Posix::FillRandomBytes(bytes, n); }
};

} // namespace

ISockets::~ISockets() = default;

ISockets& Defaults::Sockets()
{
    return Defaults::NeverDestroyed<PosixSockets>();
}

bool ResolveIPv4(const char* host, int port, std::vector<IPv4Endpoint>& out)
{
    return GetSockets().Resolve(host, port, out);
}

bool IsLoopback(const IPv4Endpoint& endpoint)
{
    return Posix::IsLoopback(endpoint);
}

int ConnectIPv4(const IPv4Endpoint& endpoint, int waitMilliseconds)
{
    return GetSockets().Connect(endpoint, waitMilliseconds);
}

void CloseSocket(int socket)
{
    GetSockets().Close(socket);
}

bool SetNoDelay(int socket)
{
    return GetSockets().SetNoDelay(socket);
}

IOStatus SendSome(int socket, const void* bytes, std::size_t n, std::size_t& done, int& error)
{
    return GetSockets().Send(socket, bytes, n, done, error);
}

IOStatus ReceiveSome(int socket, void* bytes, std::size_t n, std::size_t& done, int& error)
{
    return GetSockets().Receive(socket, bytes, n, done, error);
}

int WaitForSocket(int socket, bool wantWrite, int timeoutMilliseconds)
{
    return GetSockets().Wait(socket, wantWrite, timeoutMilliseconds);
}

bool MakeSocketPair(int& first, int& second)
{
    return GetSockets().MakePair(first, second);
}

bool FillRandomBytes(void* bytes, std::size_t n)
{
    return GetSockets().FillRandom(bytes, n);
}

} // namespace Platform
TOLVA_END_NAMESPACE
