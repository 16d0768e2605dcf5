#pragma once
// A redis-server for the Redis benches and fuzz targets: a free loopback
// port, no persistence, its files in a temporary folder removed at the end;
// optionally the configuration is also written where the library's client
// looks for it. Needs no client library, so any target may include it.
#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace tolva_bench {

inline int FreeLoopbackPort()
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof(a);
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n) == 0)
        port = ntohs(a.sin_port);
    close(fd);
    return port;
}

// True when something accepts connections on the loopback port.
inline bool LoopbackAccepts(int port)
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0;
    close(fd);
    return ok;
}

class RedisBenchServer {
public:
    RedisBenchServer() = default;
    RedisBenchServer(const RedisBenchServer&) = delete;
    RedisBenchServer& operator=(const RedisBenchServer&) = delete;
    ~RedisBenchServer()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
        if (!m_dir.empty()) {
            std::remove(ConfigFile().c_str());
            rmdir(m_dir.c_str());
        }
    }

    // The folder of the server's files, made on first use.
    const std::string& Folder()
    {
        if (m_dir.empty()) {
            char folder[] = "/tmp/tolva-bench-redis-XXXXXX";
            if (mkdtemp(folder) != nullptr)
                m_dir = folder;
        }
        return m_dir;
    }

    // alsoAt: a second file with the same configuration (its folder must exist).
    bool Start(const std::string& alsoAt = "")
    {
        if (Folder().empty())
            return false;
        m_port = FreeLoopbackPort();
        const std::string config = ConfigFile();
        for (const std::string& path : {config, alsoAt}) {
            if (path.empty())
                continue;
            FILE* f = std::fopen(path.c_str(), "w");
            if (f == nullptr)
                return false;
            std::fprintf(f, "bind 127.0.0.1\nport %d\nsave \"\"\nappendonly no\ndir %s\n", m_port, m_dir.c_str());
            std::fclose(f);
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        char* argv[] = {const_cast<char*>("redis-server"), const_cast<char*>(config.c_str()), nullptr};
        int rc = posix_spawnp(&m_pid, "redis-server", &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0)
            return false;
        for (int i = 0; i < 200; ++i) {
            if (LoopbackAccepts(m_port))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return false;
    }
    int Port() const { return m_port; }
    // The server's configuration, in the form the library's client reads.
    std::string ConfigFile() const { return m_dir + "/server.conf"; }

private:
    pid_t m_pid = -1;
    int m_port = 0;
    std::string m_dir;
};

} // namespace tolva_bench
