#pragma once
// A WebSocket peer of Debian's python3 on 127.0.0.1 (websocket_peer.py),
// started on a free port and always stopped by the destructor.
#include <string>
#include <vector>

namespace tolva_test {

class WebSocketPeer {
public:
    // mode: "echo" or "fendor" (python3-websockets) or a raw misbehaving
    // peer (see websocket_peer.py). Port 0 picks a free one.
    explicit WebSocketPeer(const std::string& mode, int port = 0);
    ~WebSocketPeer();
    WebSocketPeer(const WebSocketPeer&) = delete;
    WebSocketPeer& operator=(const WebSocketPeer&) = delete;

    bool Started() const { return m_Port > 0; }
    int Port() const { return m_Port; }
    std::string Url(const std::string& path = std::string()) const;
    void Stop();

private:
    int m_Pid = -1;
    int m_Port = 0;
};

// The path of the peer script, for servers started by the code under test.
std::string WebSocketPeerScript();
// Stops a process whose id a peer wrote into a file; false when none.
bool StopProcessFromPidFile(const std::string& pidFile);

} // namespace tolva_test
