#pragma once
// The client of the local service: reads its address from the per-user
// configuration file, opens a WebSocket to it (starting the service once when
// nothing answers) and exchanges JSON texts. One thread at a time uses a
// client.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "foundation/ZUValidatable.h"
#include "gui/ZCServiceClientCalls.h"

#include <nlohmann/json.hpp>

#include <string>

TOLVA_BEGIN_NAMESPACE
namespace EasyWebsockets {
class WebSocket;
}

namespace Fendor {

constexpr int eFendorNoConnection = -11003;
constexpr int eFendorNotConnected = -11004;
// The configuration file is not a JSON object with the keys of the kinds
// expected.
constexpr int eFendorBadConfig = -1039;
constexpr int kDefaultReplyDeadlineMilliseconds = 10000;

class TOLVA_API ZCFendorClient : public ZUValidatable {
public:
    ZCFendorClient();
    // A copy never takes over a connection: copying a connected client gives
    // an unconnected one (-11004) with the same address.
    ZCFendorClient(const ZCFendorClient& other);
    ZCFendorClient& operator=(const ZCFendorClient& other);
    ~ZCFendorClient() override;

    // "fendor-config.txt": 0, -1002 when missing, the reader's code, or
    // -1039. Host and port change only on success.
    int read_config_file();
    int connect();
    // As connect, the handshake awaited at most that long and the service
    // never started: for callers that must not block.
    int connect_within(int milliseconds);
    void disconnect();
    bool is_connected() const { return IsValid(); }
    ZCFixedString<127> get_full_address() const;

    void send(const char* text);
    // Polls until one complete message or the reply deadline: the message,
    // or an empty text.
    std::string recv();
    // The same into the text, which keeps its content when nothing came.
    std::string& recv(std::string& text);
    void send_and_recv(const char* text, std::string& reply);
    void send_and_ignore_recv(const char* text);

    void set_reply_deadline(int milliseconds) { m_ReplyDeadline = milliseconds; }
    int get_reply_deadline() const { return m_ReplyDeadline; }
    // Read from the configuration ("fendor_allow_remote": true): whether the
    // service may be on another machine.
    bool allows_remote() const { return m_AllowRemote; }

protected:
    bool IsValidSelf() const override;

private:
    void DropSocket();
    int ConnectBody();

    ZCFixedString<63> m_Host;
    int m_Port = 0;
    bool m_AllowRemote = false;
    int m_ReplyDeadline = kDefaultReplyDeadlineMilliseconds;
    EasyWebsockets::WebSocket* m_Socket = nullptr;
};

class TOLVA_API ZCRequestAndResponse : public ZUValidatable {
public:
    // No id (or an empty one): the next value of the process-wide counter.
    explicit ZCRequestAndResponse(const char* action = nullptr, const char* requestId = nullptr);
    ~ZCRequestAndResponse() override;

    // The request to fill: "args" and any further top-level members.
    nlohmann::json& request() { return m_Request; }
    const char* get_request_id() const { return m_RequestId.c_str(); }
    const std::string& get_request_text();
    void set_response(const std::string& text);
    nlohmann::json results() const;
    const nlohmann::json& response() const { return m_Response; }

protected:
    bool IsValidSelf() const override;

private:
    nlohmann::json m_Request;
    std::string m_RequestText;
    nlohmann::json m_Response;
    ZCFixedString<63> m_RequestId;
};

// The client's own calls, which the library registers.
TOLVA_API const ZSServiceClientCalls& LibraryServiceClientCalls();

} // namespace Fendor
TOLVA_END_NAMESPACE
