#include "remote/ZCFendorClient.h"

#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"

#include <new>

TOLVA_BEGIN_NAMESPACE
namespace Fendor {

namespace {

constexpr int kShellReplyMilliseconds = 100;

int Request(ZCFendorClient* client, const char* action, const char* argument, int milliseconds, std::string& value)
{
    value.clear();
    if (client == nullptr || !client->IsValid())
        return eGenericErr;
    return Detail::NoThrowCode([&] {
        ZCRequestAndResponse exchange(action);
        if (argument != nullptr)
            exchange.request()["args"].push_back(argument);
        const int deadline = client->get_reply_deadline();
        client->set_reply_deadline(milliseconds);
        std::string reply;
        client->send_and_recv(exchange.get_request_text().c_str(), reply);
        client->set_reply_deadline(deadline);
        if (reply.empty())
            return static_cast<int>(eGenericErr);
        exchange.set_response(reply);
        int code = eNoErr;
        if (!exchange.IsValid(code))
            return code;
        nlohmann::json results = exchange.results();
        if (results.is_array() && !results.empty())
            results = results.front();
        if (results.is_string())
            value = results.get<std::string>();
        return static_cast<int>(eNoErr);
    });
}

} // namespace

const ZSServiceClientCalls& LibraryServiceClientCalls()
{
    static const ZSServiceClientCalls calls = [] {
        ZSServiceClientCalls c;
        c.IsValid = [](ZCFendorClient* client) { return client != nullptr && client->IsValid(); };
        c.Send = [](ZCFendorClient* client, const char* text) {
            if (client != nullptr)
                client->send(text);
        };
        c.Recv = [](ZCFendorClient* client, std::string& text) {
            if (client == nullptr)
                return;
            const int deadline = client->get_reply_deadline();
            client->set_reply_deadline(kShellReplyMilliseconds);
            client->recv(text);
            client->set_reply_deadline(deadline);
        };
        c.Make = []() -> ZCFendorClient* { return new (std::nothrow) ZCFendorClient(); };
        c.Free = [](ZCFendorClient* client) { delete client; };
        c.ReadConfig = [](ZCFendorClient* client) { return client != nullptr ? client->read_config_file() : -4003; };
        c.FullAddress = [](const ZCFendorClient* client) {
            return client != nullptr ? client->get_full_address() : ZCFixedString<127>();
        };
        c.ConnectWithin = [](ZCFendorClient* client, int milliseconds) {
            return client != nullptr ? client->connect_within(milliseconds) : -4003;
        };
        c.Disconnect = [](ZCFendorClient* client) {
            if (client != nullptr)
                client->disconnect();
        };
        c.Request = &Request;
        return c;
    }();
    return calls;
}

} // namespace Fendor
TOLVA_END_NAMESPACE
