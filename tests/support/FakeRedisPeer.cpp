/*
 * Runs a scripted server on one background thread that polls a wake pipe, the listening socket and
 * the connected clients. Received bytes gather per client until a whole command can be cut off the
 * front; its first word is recorded, the script is asked, and its answer is sent back. The
 * recorded words are shared with other threads under a mutex. Stopping writes to the pipe, joins
 * the thread and only then closes the descriptors.
 */
#include "support/FakeRedisPeer.h"

#include "support/TestEnvironment.h"

#include <arpa/inet.h>
#include <cstdlib>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tolva_test {

namespace {

// One complete command at the front of the bytes: its argument vector and
// the bytes it used, or 0 when it has not fully arrived (or is no command).
std::size_t TakeCommand(const std::string& in, std::vector<std::string>& argv)
{
    // For "*2\r\n$3\r\nDEL\r\n$1\r\nk\r\n" the count line ends at 4, the first argument's data
    // starts at 8 and the second's at 17, so 20 is returned with {"DEL", "k"}. A partial command
    // returns 0 and is parsed again from its start once more bytes arrive.
    argv.clear();
    auto line = [&](std::size_t at, long& value) -> std::size_t {
        const std::size_t end = in.find("\r\n", at);
        if (end == std::string::npos)
            return 0;
        value = std::strtol(in.c_str() + at + 1, nullptr, 10);
        return end + 2;
    };
    if (in.empty() || in[0] != '*')
        return 0;
    long count = 0;
    std::size_t at = line(0, count);
    if (at == 0)
        return 0;
    for (long i = 0; i < count; ++i) {
        if (at >= in.size() || in[at] != '$')
            return 0;
        long length = 0;
        const std::size_t data = line(at, length);
        // The 2 covers the line end after the data, so an argument without it counts as not yet
        // arrived.
        if (data == 0 || length < 0 || in.size() < data + std::size_t(length) + 2)
            return 0;
        argv.push_back(in.substr(data, std::size_t(length)));
        at = data + std::size_t(length) + 2;
    }
    return at;
}

void WriteAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed
        // connection into an error instead of a SIGPIPE that would kill the test program.
        const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        done += std::size_t(n);
    }
}

} // namespace

FakeRedisPeer::FakeRedisPeer(Script script) : m_Script(std::move(script))
{
    m_Listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(address);
    // The address has port 0, so the system picks a free port and getsockname reads it back. On a
    // failure the port stays 0 and no thread starts, which Started() reports.
    if (m_Listener < 0 || ::bind(m_Listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(m_Listener, 16) != 0 || ::getsockname(m_Listener, reinterpret_cast<sockaddr*>(&address), &size) != 0 ||
        ::pipe2(m_Wake, O_CLOEXEC) != 0)
        return;
    m_Port = ntohs(address.sin_port);
    m_Thread = std::thread([this] { Run(); });
}

FakeRedisPeer::~FakeRedisPeer()
{
    Stop();
}

void FakeRedisPeer::Stop()
{
    // The byte wakes the thread from a poll without timeout. After the join nothing else uses the
    // descriptors, and setting them to -1 makes a second call, such as the destructor's, harmless.
    if (m_Wake[1] >= 0) {
        const char stop = 1;
        (void)!::write(m_Wake[1], &stop, 1);
    }
    if (m_Thread.joinable())
        m_Thread.join();
    for (int* fd : {&m_Listener, &m_Wake[0], &m_Wake[1]}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

std::vector<std::string> FakeRedisPeer::Commands() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Commands;
}

std::string FakeRedisPeer::WriteClientConfig(const std::string& extraLines) const
{
    const std::string file = MakeTempDir("fakeredis") + "/tolva-redis-server.conf";
    WriteFile(file, "bind 127.0.0.1\nport " + std::to_string(m_Port) + "\n" + extraLines);
    return file;
}

FakeRedisPeer::Answer FakeRedisPeer::Plain(const std::vector<std::string>& argv)
{
    const std::string& word = argv.empty() ? std::string() : argv[0];
    if (word == "INCRBY" || word == "SADD" || word == "SREM" || word == "SMOVE" || word == "DEL" || word == "PUBLISH" ||
        word == "HSET")
        return {":1\r\n"};
    return {"+OK\r\n"};
}

void FakeRedisPeer::Run()
{
    struct Client {
        int fd;
        std::string in;
    };
    std::vector<Client> clients;
    for (;;) {
        // Rebuilt each round: entry i belongs to clients[i - 2]. A client accepted below is
        // appended without an entry and is first read in the next round.
        std::vector<pollfd> polls{{m_Wake[0], POLLIN, 0}, {m_Listener, POLLIN, 0}};
        for (const Client& c : clients)
            polls.push_back({c.fd, POLLIN, 0});
        if (::poll(polls.data(), polls.size(), -1) < 0)
            continue;
        if (polls[0].revents != 0)
            break;
        if (polls[1].revents & POLLIN) {
            const int fd = ::accept4(m_Listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0)
                clients.push_back({fd, std::string()});
        }
        for (std::size_t i = 2; i < polls.size(); ++i) {
            if (polls[i].revents == 0)
                continue;
            Client& client = clients[i - 2];
            char buffer[65536];
            const ssize_t n = ::recv(client.fd, buffer, sizeof buffer, 0);
            bool hangUp = n <= 0;
            if (n > 0)
                client.in.append(buffer, std::size_t(n));
            std::vector<std::string> argv;
            // One read may hold several commands, which are answered in order until the rest is
            // incomplete or the script hangs up.
            while (!hangUp) {
                const std::size_t used = TakeCommand(client.in, argv);
                if (used == 0)
                    break;
                client.in.erase(0, used);
                {
                    std::lock_guard<std::mutex> lock(m_Lock);
                    m_Commands.push_back(argv.empty() ? std::string() : argv[0]);
                }
                // Called on the peer's thread after the lock is released, so a script may itself
                // call Commands().
                const Answer answer = m_Script(argv);
                WriteAll(client.fd, answer.bytes);
                hangUp = answer.hangUp;
            }
            if (hangUp) {
                ::close(client.fd);
                // Only marked here, since removing it at once would shift the indexes of the
                // clients after it.
                client.fd = -1;
            }
        }
        std::vector<Client> open;
        for (Client& c : clients)
            if (c.fd >= 0)
                open.push_back(std::move(c));
        clients.swap(open);
    }
    for (const Client& c : clients)
        ::close(c.fd);
}

} // namespace tolva_test
