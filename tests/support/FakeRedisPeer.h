#pragma once
// A peer on a free loopback port that speaks just enough of the Redis
// protocol to misbehave: it reads each command a client sends and answers
// what the script gives for it, which may be nothing at all, garbage, half a
// reply or a reply that announces more than it will ever send.
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tolva_test {

class FakeRedisPeer {
public:
    struct Answer {
        std::string bytes;   // written as they are; empty: no answer
        bool hangUp = false; // the connection is closed after the bytes
    };
    // The argument vector of one command.
    using Script = std::function<Answer(const std::vector<std::string>& argv)>;

    explicit FakeRedisPeer(Script script);
    ~FakeRedisPeer();
    FakeRedisPeer(const FakeRedisPeer&) = delete;
    FakeRedisPeer& operator=(const FakeRedisPeer&) = delete;

    bool Started() const { return m_Port > 0; }
    // Closes every connection and the port: a client waiting on it wakes.
    void Stop();
    int Port() const { return m_Port; }
    // The first word of every command received, in order.
    std::vector<std::string> Commands() const;
    // A client configuration file naming this peer, in a new folder.
    std::string WriteClientConfig(const std::string& extraLines = std::string()) const;

    // Answers as a plain server does to the commands a client sends while it
    // connects: OK, an integer for INCRBY and the set commands.
    static Answer Plain(const std::vector<std::string>& argv);

private:
    void Run();

    Script m_Script;
    int m_Listener = -1;
    int m_Wake[2] = {-1, -1};
    int m_Port = 0;
    std::thread m_Thread;
    mutable std::mutex m_Lock;
    std::vector<std::string> m_Commands;
};

} // namespace tolva_test
