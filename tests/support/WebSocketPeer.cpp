/*
 * Runs the Python peer as a child process and learns its port from the first line it prints, read
 * through a pipe. A failed start leaves m_Port at 0, which Started reports as false. Stop ends and
 * reaps that child, while StopProcessFromPidFile polls for a process that waitpid cannot collect.
 */
#include "support/WebSocketPeer.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace tolva_test {

std::string WebSocketPeerScript()
{
    return std::string(TOLVA_TEST_SUPPORT_DIR) + "/websocket_peer.py";
}

WebSocketPeer::WebSocketPeer(const std::string& mode, int port)
{
    int out[2];
    // Both ends close in the child on exec; only the copy made on descriptor 1 stays open there.
    if (::pipe2(out, O_CLOEXEC) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    const std::string script = WebSocketPeerScript();
    const std::string portText = std::to_string(port);
    std::vector<char*> argv = {const_cast<char*>(TOLVA_TEST_PYTHON), const_cast<char*>(script.c_str()),
                               const_cast<char*>(mode.c_str()), const_cast<char*>(portText.c_str()), nullptr};
    pid_t pid = -1;
    const int rc = ::posix_spawn(&pid, TOLVA_TEST_PYTHON, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (rc != 0) {
        ::close(out[0]);
        return;
    }
    m_Pid = pid;
    // The peer prints its port once it listens; give it 10 s.
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // A read may bring part of the line: "45" and then "123\n" add up to port 45123. Polling for
    // 100 ms at a time keeps the deadline checked.
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd p{out[0], POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0)
            continue;
        char buffer[64];
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        // Zero means end of output, seen here because the parent closed its own write end.
        if (n <= 0)
            break;
        line.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    if (line.find('\n') != std::string::npos)
        m_Port = std::atoi(line.c_str());
    if (m_Port <= 0)
        Stop();
}

WebSocketPeer::~WebSocketPeer()
{
    Stop();
}

std::string WebSocketPeer::Url(const std::string& path) const
{
    return "ws://127.0.0.1:" + std::to_string(m_Port) + (path.empty() ? "" : "/" + path);
}

void WebSocketPeer::Stop()
{
    // The guard makes a second Stop harmless and keeps -1 from kill, where it would signal every
    // process it may reach.
    if (m_Pid > 0) {
        ::kill(m_Pid, SIGTERM);
        int status = 0;
        while (::waitpid(m_Pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    m_Pid = -1;
    m_Port = 0;
}

bool StopProcessFromPidFile(const std::string& pidFile)
{
    std::ifstream in(pidFile);
    long pid = 0;
    // Zero and negative ids address process groups, and 1 is init.
    if (!(in >> pid) || pid <= 1)
        return false;
    ::kill(static_cast<pid_t>(pid), SIGTERM);
    // Not our child once detached: wait until it is gone, bounded.
    for (int i = 0; i < 200 && ::kill(static_cast<pid_t>(pid), 0) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Also true if the process outlasted the 200 waits of 10 ms, about 2 s.
    return true;
}

} // namespace tolva_test
