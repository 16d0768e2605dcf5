#include "remote/ZCServiceClientCalls.h"

#include "remote/ZCFendorClient.h"

#include <mutex>

TOLVA_BEGIN_NAMESPACE
namespace Fendor {

namespace {

constexpr int kShellReplyMilliseconds = 100;

std::mutex& CallsLock()
{
    static std::mutex lock;
    return lock;
}
ZSServiceClientCalls& Calls()
{
    static ZSServiceClientCalls calls;
    return calls;
}

} // namespace

void SetServiceClientCalls(const ZSServiceClientCalls* calls)
{
    std::lock_guard<std::mutex> lock(CallsLock());
    Calls() = calls != nullptr ? *calls : ZSServiceClientCalls();
}

ZSServiceClientCalls GetServiceClientCalls()
{
    std::lock_guard<std::mutex> lock(CallsLock());
    return Calls();
}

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
        return c;
    }();
    return calls;
}

} // namespace Fendor
TOLVA_END_NAMESPACE
