#include "remote/ZCFendorClient.h"

#include "files/FMSystemFolders.h"
#include "files/ZCStFile.h"
#include "files/ZCStPath.h"
#include "foundation/ZCRunCommandLine.h"
#include "foundation/ZUNoThrow.h"
#include "platform/PlatformExecutableTrust.h"
#include "remote/WebSocket.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <thread>

TOLVA_BEGIN_NAMESPACE
namespace Fendor {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kConfigFile = "fendor-config.txt";
constexpr const char* kServerPath = "Fendor/zfendor-server/zfendor-server";
constexpr int kServerStartWaitMilliseconds = 5000;
constexpr int kStateChecks = 300;
constexpr int kStateCheckMilliseconds = 10;
constexpr int kRecvPollMilliseconds = 100;

std::atomic<int> gRequestCounter{0};

// Starts the service once, when it is a program no other user could have
// placed; false when nothing was started.
bool StartServer()
{
    FM::ZCStPath path(eLocalDomain, eTolvaAppDataFolder);
    if (!path.IsValid() || path.Append(kServerPath) != 0)
        return false;
    const ZCFixedString<1023> text = path.GetNativePathString();
    if (!Platform::IsTrustedExecutable(text.c_str()))
        return false;
    Utils::ZCRunCommandLine run;
    run.RunWithOptions(text.c_str(), {}, 0, false, false);
    return true;
}

} // namespace

ZCFendorClient::ZCFendorClient() : ZUValidatable(eFendorNotConnected) {}

ZCFendorClient::ZCFendorClient(const ZCFendorClient& other)
    : ZUValidatable(other.m_Socket != nullptr ? eFendorNotConnected : other.mError), m_Host(other.m_Host),
      m_Port(other.m_Port), m_AllowRemote(other.m_AllowRemote), m_ReplyDeadline(other.m_ReplyDeadline)
{
}

ZCFendorClient& ZCFendorClient::operator=(const ZCFendorClient& other)
{
    if (this != &other) {
        DropSocket();
        mError = other.m_Socket != nullptr ? eFendorNotConnected : other.mError;
        m_Host = other.m_Host;
        m_Port = other.m_Port;
        m_AllowRemote = other.m_AllowRemote;
        m_ReplyDeadline = other.m_ReplyDeadline;
    }
    return *this;
}

ZCFendorClient::~ZCFendorClient()
{
    DropSocket();
}

bool ZCFendorClient::IsValidSelf() const
{
    return true;
}

void ZCFendorClient::DropSocket()
{
    delete m_Socket;
    m_Socket = nullptr;
}

int ZCFendorClient::read_config_file()
{
    return Detail::NoThrowCode([&]() -> int {
        FM::ZCStPath path(eUserLocalDomain, eTolvaFendorConfigFolder);
        if (!path.IsValid())
            return path.GetError();
        if (path.Append(kConfigFile) != 0 || !path.IsFile())
            return eFMFileNotFound;
        std::string text;
        {
            FM::ZCStFileRead file(path);
            if (!file.IsValid())
                return file.GetError();
            const int read = file.ReadToStdString(text);
            if (read != 0)
                return read;
        }
        const nlohmann::json config = nlohmann::json::parse(text, nullptr, false);
        if (config.is_discarded() || !config.is_object())
            return eFendorBadConfig;
        const auto url = config.find("fendor_url");
        const auto port = config.find("fendor_port");
        if (url == config.end() || port == config.end() || !url->is_string() || !port->is_number())
            return eFendorBadConfig;
        // A port must fit an int; a fraction is cut as a cast would.
        const double value = port->get<double>();
        if (!(value >= INT_MIN && value <= INT_MAX))
            return eFendorBadConfig;
        bool allowRemote = false;
        const auto remote = config.find("fendor_allow_remote");
        if (remote != config.end() && remote->is_boolean())
            allowRemote = remote->get<bool>();
        m_Host = url->get_ref<const std::string&>();
        m_Port = port->is_number_integer() ? static_cast<int>(port->get<long long>()) : static_cast<int>(value);
        m_AllowRemote = allowRemote;
        return eNoErr;
    });
}

int ZCFendorClient::connect()
{
    const int code = Detail::NoThrowCode([&] { return ConnectBody(); });
    mError = code;
    return code;
}

int ZCFendorClient::ConnectBody()
{
    // A socket still held from an earlier attempt goes first.
    DropSocket();
    const int config = read_config_file();
    if (config != eNoErr)
        return config;
    // The address may hold whatever the configuration gave the host.
    const std::string address(get_full_address().c_str());
    m_Socket = EasyWebsockets::openWebSocket(address, "", m_AllowRemote);
    if (m_Socket == nullptr) {
        if (StartServer()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(kServerStartWaitMilliseconds));
            m_Socket = EasyWebsockets::openWebSocket(address, "", m_AllowRemote);
        }
    }
    if (m_Socket != nullptr)
        for (int i = 0; i < kStateChecks && m_Socket->readyState() == EasyWebsockets::WebSocket::CONNECTING; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(kStateCheckMilliseconds));
    if (m_Socket != nullptr && m_Socket->readyState() == EasyWebsockets::WebSocket::OPEN)
        return eNoErr;
    return eFendorNoConnection;
}

int ZCFendorClient::connect_within(int milliseconds)
{
    const int code = Detail::NoThrowCode([&] {
        DropSocket();
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(milliseconds, 0));
        const int config = read_config_file();
        if (config != eNoErr)
            return config;
        const std::string address(get_full_address().c_str());
        m_Socket = EasyWebsockets::openWebSocket(address, "", m_AllowRemote, std::max(milliseconds, 0));
        while (m_Socket != nullptr && m_Socket->readyState() == EasyWebsockets::WebSocket::CONNECTING &&
               Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(kStateCheckMilliseconds));
        if (m_Socket != nullptr && m_Socket->readyState() == EasyWebsockets::WebSocket::OPEN)
            return static_cast<int>(eNoErr);
        DropSocket();
        return eFendorNoConnection;
    });
    mError = code;
    return code;
}

void ZCFendorClient::disconnect()
{
    mError = eFendorNotConnected;
    DropSocket();
}

ZCFixedString<127> ZCFendorClient::get_full_address() const
{
    ZCFixedString<127> address("ws://");
    address << m_Host;
    address.append(":");
    address << m_Port;
    return address;
}

void ZCFendorClient::send(const char* text)
{
    if (m_Socket == nullptr || text == nullptr)
        return;
    Detail::NoThrowCode([&] {
        m_Socket->sendText(std::string(text));
        return 0;
    });
}

std::string& ZCFendorClient::recv(std::string& text)
{
    if (m_Socket == nullptr)
        return text;
    Detail::NoThrowCode([&] {
        // The queued request goes out with the first poll; a reply that
        // arrives in pieces is taken once complete, until the deadline.
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(m_ReplyDeadline);
        do {
            m_Socket->pollSocket(kRecvPollMilliseconds);
            if (m_Socket->takeMessage(text))
                break;
        } while (Clock::now() < deadline && m_Socket->readyState() != EasyWebsockets::WebSocket::CLOSED);
        return 0;
    });
    return text;
}

std::string ZCFendorClient::recv()
{
    std::string text;
    recv(text);
    return text;
}

void ZCFendorClient::send_and_recv(const char* text, std::string& reply)
{
    send(text);
    recv(reply);
}

void ZCFendorClient::send_and_ignore_recv(const char* text)
{
    send(text);
    std::string dropped;
    recv(dropped);
}

ZCRequestAndResponse::ZCRequestAndResponse(const char* action, const char* requestId) : ZUValidatable(eNoErr)
{
    const int code = Detail::NoThrowCode([&] {
        m_Request = nlohmann::json::object();
        if (action != nullptr)
            m_Request["action"] = action;
        m_Request["args"] = nlohmann::json::array();
        if (requestId != nullptr && requestId[0] != '\0')
            m_RequestId = requestId;
        else
            m_RequestId << ++gRequestCounter;
        return 0;
    });
    if (code != 0)
        mError = code;
}

ZCRequestAndResponse::~ZCRequestAndResponse() = default;

bool ZCRequestAndResponse::IsValidSelf() const
{
    return true;
}

const std::string& ZCRequestAndResponse::get_request_text()
{
    Detail::NoThrowCode([&] {
        if (!m_Request.is_object())
            m_Request = nlohmann::json::object();
        m_Request["request_id"] = m_RequestId.c_str();
        // Replace invalid UTF-8 rather than throw.
        m_RequestText = m_Request.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        return 0;
    });
    return m_RequestText;
}

void ZCRequestAndResponse::set_response(const std::string& text)
{
    mError = eGenericErr;
    Detail::NoThrowCode([&] {
        m_Response = nlohmann::json::parse(text, nullptr, false);
        if (m_Response.is_discarded()) {
            m_Response = nullptr;
            return 0;
        }
        if (!m_Response.is_object())
            return 0;
        const auto code = m_Response.find("error_code");
        if (code == m_Response.end() || !code->is_number_integer())
            return 0;
        // Only codes an int holds; a larger number is no code of ours.
        if (code->is_number_unsigned() ? code->get<unsigned long long>() > static_cast<unsigned long long>(INT_MAX)
                                       : (code->get<long long>() < INT_MIN || code->get<long long>() > INT_MAX))
            return 0;
        mError = static_cast<int>(code->get<long long>());
        const auto id = m_Response.find("request_id");
        if (id != m_Response.end() && (!id->is_string() || id->get_ref<const std::string&>() != m_RequestId.c_str()))
            mError = eGenericErr;
        return 0;
    });
}

nlohmann::json ZCRequestAndResponse::results() const
{
    return Detail::NoThrow(nlohmann::json(), [&] {
        if (!m_Response.is_object())
            return nlohmann::json();
        const auto it = m_Response.find("results");
        return it == m_Response.end() ? nlohmann::json() : *it;
    });
}

} // namespace Fendor
TOLVA_END_NAMESPACE
