/*
 * Runs a Redis server and an optional monitor client as child processes and tracks each by its
 * pid. A start attempt stops the former server, picks a port, writes the configuration, spawns the
 * server and pings it until it answers or the tries run out. Port and password of the latest
 * attempt stay in the object, and the redis-cli calls build their arguments from them, so a start
 * has to come first. Monitor output goes to a file that is polled for the start reply and later
 * for a closing marker. A pid above zero means a child that still has to be reaped.
 */
#include "support/RedisServerFixture.h"

#include "support/TestEnvironment.h"

#include "files/FMSystemFolders.h"
#include "files/ZCStPath.h"

#include <boost/filesystem.hpp>

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace tolva_test {

namespace {

// Starts a program found through PATH with no input and its output in a file. Returns -1 when it
// cannot be started; otherwise the caller must reap the pid, here through EndChild or waitpid.
pid_t Spawn(const std::vector<std::string>& args, const std::string& outputFile)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // File actions run in the order they were added, so descriptor 1 already points to the file
    // here and error output joins it.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// Waits a bounded time for the child; SIGKILL when it does not end.
void EndChild(pid_t pid, int signal)
{
    // kill treats zero and negative pids as process groups or, for -1, as every process it may
    // signal, so such values must not get through.
    if (pid <= 0)
        return;
    kill(pid, signal);
    // 250 rounds of 20 ms give the child about 5 seconds to end by itself.
    for (int i = 0; i < 250; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    // SIGKILL cannot be caught, so this blocking wait ends and leaves no zombie.
    waitpid(pid, nullptr, 0);
}

} // namespace

RedisServer::~RedisServer()
{
    // Stop deals with the server only; a monitor that a test did not stop has to be ended here.
    if (m_monitorPid > 0)
        EndChild(m_monitorPid, SIGTERM);
    Stop();
}

std::string RedisServer::DefaultConfigPath()
{
    TOLVA_NAMESPACE::FM::ZCStPath folder(TOLVA_NAMESPACE::eLocalDomain, TOLVA_NAMESPACE::eTolvaAppDataFolder);
    folder.Append("Redis/tolva-redis-server.conf");
    return folder.c_str();
}

// Binds to port 0 so that the kernel picks a free port, reads the choice back and releases it for
// the server. Returns 0 on failure, which StartOnce takes as a failed attempt.
int RedisServer::FreeLoopbackPort()
{
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t size = sizeof(address);
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    close(fd);
    return port;
}

bool RedisServer::Start(const Options& options)
{
    // A port found free may be taken before the server binds it: then the
    // server exits at once and another port is tried.
    for (int attempt = 0; attempt < 3; ++attempt)
        if (StartOnce(options))
            return true;
    return false;
}

bool RedisServer::StartOnce(const Options& options)
{
    // Must come before m_pid is overwritten, or a server still running could no longer be
    // signalled or reaped.
    Stop();
    m_port = FreeLoopbackPort();
    if (m_port == 0)
        return false;
    m_password = options.password;
    m_configPath = options.configPath.empty() ? DefaultConfigPath() : options.configPath;
    boost::filesystem::create_directories(boost::filesystem::path(m_configPath).parent_path());
    const std::string dir = MakeTempDir("redis");
    std::string config = "# Test server of the library's Redis client.\n"
                         "# Loopback only, nothing kept on disk.\n"
                         "bind 127.0.0.1\n"
                         "port " +
                         std::to_string(m_port) +
                         "\n"
                         "save \"\"\n"
                         "appendonly no\n"
                         "dir " +
                         dir + "\n";
    if (!m_password.empty())
        config += "requirepass " + m_password + "\n";
    // Added as given after the fixed lines, so the caller supplies the line ends.
    config += options.extraLines;
    WriteFile(m_configPath, config);
    m_pid = Spawn({"redis-server", m_configPath}, dir + "/server.log");
    if (m_pid <= 0)
        return false;
    // Give the server a moment before the first ping.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // 200 tries with 25 ms pauses allow at least 5 seconds, plus the run time of each redis-cli.
    for (int i = 0; i < 200; ++i) {
        // An early exit, for example on a port already taken, ends the wait at once. The child is
        // reaped by this call, so the pid is cleared before anything could signal a number the
        // system may reuse.
        if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
            m_pid = -1;
            return false;
        }
        if (Cli({"ping"}).find("PONG") != std::string::npos)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    Stop();
    return false;
}

void RedisServer::Stop()
{
    if (m_pid > 0) {
        // A paused server would not act on SIGTERM until continued, and EndChild would wait its
        // full time before killing it.
        kill(m_pid, SIGCONT);
        EndChild(m_pid, SIGTERM);
    }
    m_pid = -1;
}

void RedisServer::Kill()
{
    // No SIGCONT is needed first: SIGKILL also ends a stopped process.
    if (m_pid > 0)
        EndChild(m_pid, SIGKILL);
    m_pid = -1;
}

void RedisServer::Pause()
{
    if (m_pid <= 0 || kill(m_pid, SIGSTOP) != 0)
        return;
    // A stop signal takes effect when the server is next scheduled: wait
    // until it has, so that nothing is answered after Pause returns.
    int status = 0;
    // WUNTRACED makes waitpid report a child that has stopped, not only one that has ended. A wait
    // interrupted by a signal is repeated.
    while (waitpid(m_pid, &status, WUNTRACED) < 0 && errno == EINTR) {
    }
}

void RedisServer::Resume()
{
    if (m_pid > 0)
        kill(m_pid, SIGCONT);
}

// Waits for redis-cli to finish and returns its standard output alone; the exit status is dropped.
// If the program cannot be started, the result is empty.
std::string RedisServer::Cli(const std::vector<std::string>& args) const
{
    std::vector<std::string> argv{"redis-cli", "-h", "127.0.0.1", "-p", std::to_string(m_port)};
    if (!m_password.empty()) {
        argv.push_back("--no-auth-warning");
        argv.push_back("-a");
        argv.push_back(m_password);
    }
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(argv).out;
}

bool RedisServer::StartMonitor()
{
    // One monitor at a time, and only while a server is tracked.
    if (m_pid <= 0 || m_monitorPid > 0)
        return false;
    m_monitorFile = MakeTempDir("monitor") + "/monitor.txt";
    std::vector<std::string> argv{"redis-cli", "-h", "127.0.0.1", "-p", std::to_string(m_port)};
    if (!m_password.empty()) {
        // Spawn sends error output to the monitor file too, so the password warning would
        // otherwise end up among the recorded text.
        argv.push_back("--no-auth-warning");
        argv.push_back("-a");
        argv.push_back(m_password);
    }
    argv.push_back("monitor");
    m_monitorPid = Spawn(argv, m_monitorFile);
    if (m_monitorPid <= 0)
        return false;
    // The server replies OK once monitoring is active; commands sent earlier could be missed.
    // After about 2 seconds the result is false, but the child stays tracked until StopMonitor or
    // the destructor ends it.
    for (int i = 0; i < 200; ++i) {
        if (ReadFile(m_monitorFile).find("OK") != std::string::npos)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

std::vector<std::string> RedisServer::StopMonitor()
{
    std::vector<std::string> commands;
    if (m_monitorPid <= 0)
        return commands;
    // A marker shows that the monitor has seen everything before it.
    const std::string mark = "tolva-monitor-mark";
    Cli({"echo", mark});
    std::string text;
    // Waits about 3 seconds for the marker; without it, the text read last is used.
    for (int i = 0; i < 300; ++i) {
        text = ReadFile(m_monitorFile);
        if (text.find(mark) != std::string::npos)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EndChild(m_monitorPid, SIGTERM);
    m_monitorPid = -1;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        // For a last line without a line end this lands past the text size, which ends the loop.
        start = end + 1;
        // The command follows the first closing bracket: 12.5 [0 client] "SET" "k" "v" yields
        // "SET" "k" "v". Lines without one, such as the OK reply, are skipped.
        size_t bracket = line.find("] ");
        if (bracket == std::string::npos)
            continue;
        std::string command = line.substr(bracket + 2);
        // The marker's own echo and whatever follows it are left out of the result.
        if (command.find(mark) != std::string::npos)
            break;
        commands.push_back(command);
    }
    return commands;
}

} // namespace tolva_test
