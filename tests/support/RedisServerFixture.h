#pragma once
// A real redis-server on a free loopback port for one test or suite: the
// configuration file is written where the library looks for it ("Redis" of
// the machine-wide maker folder below the test root), the server starts from
// an argument vector, is ready once redis-cli pings it, and is stopped by its
// pid when the object ends, whatever the test did.
#include <string>
#include <sys/types.h>
#include <vector>

namespace tolva_test {

class RedisServer {
public:
    struct Options {
        std::string password;   // a "requirepass" line when not empty
        std::string configPath; // the default file when empty
        std::string extraLines; // appended to the configuration
    };

    RedisServer() = default;
    ~RedisServer();
    RedisServer(const RedisServer&) = delete;
    RedisServer& operator=(const RedisServer&) = delete;

    bool Start() { return Start(Options()); }
    bool Start(const Options& options);
    // SIGTERM, then SIGKILL after a bounded wait; reaps the process.
    void Stop();
    // Ends the server at once (a server that vanishes).
    void Kill();
    // Halts and resumes the server process (SIGSTOP / SIGCONT).
    void Pause();
    void Resume();
    bool IsRunning() const { return m_pid > 0; }

    int Port() const { return m_port; }
    pid_t Pid() const { return m_pid; }
    const std::string& ConfigPath() const { return m_configPath; }
    // The default configuration file of the library.
    static std::string DefaultConfigPath();
    static int FreeLoopbackPort();

    // redis-cli against this server; its output.
    std::string Cli(const std::vector<std::string>& args) const;

    // Records every command the server receives (redis-cli MONITOR) until
    // StopMonitor, which answers the argument vectors in order, each as the
    // monitor quotes it: "SET" "key" "value".
    bool StartMonitor();
    std::vector<std::string> StopMonitor();

private:
    bool StartOnce(const Options& options);

    int m_port = 0;
    pid_t m_pid = -1;
    pid_t m_monitorPid = -1;
    std::string m_configPath;
    std::string m_password;
    std::string m_monitorFile;
};

} // namespace tolva_test
