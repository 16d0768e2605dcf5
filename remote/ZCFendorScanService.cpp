#include "remote/ZCFendorScanService.h"

#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "remote/ZCFendorClient.h"

#include <string>

TOLVA_BEGIN_NAMESPACE
namespace Fendor {

namespace {

class ScanService : public ZSC::ZIFendorScanService {
public:
    int Connect() override
    {
        const int err = m_Client.connect();
        if (err != eNoErr)
            return err;
        return m_Client.is_connected() ? eNoErr : (m_Client.GetError() != eNoErr ? m_Client.GetError() : eGenericErr);
    }

    void SetReplyDeadline(int milliseconds) override { m_Client.set_reply_deadline(milliseconds); }

    int Exchange(const char* action, const char* requestId, const nlohmann::json& members, unsigned replyReserve,
                 nlohmann::json& results) override
    {
        return Detail::NoThrowCode([&] {
            ZCRequestAndResponse exchange(action, requestId);
            for (auto it = members.begin(); it != members.end(); ++it) {
                if (it.key() != "args") {
                    exchange.request()[it.key()] = it.value();
                } else if (it.value().is_array()) {
                    for (const nlohmann::json& argument : it.value())
                        exchange.request()["args"].push_back(argument);
                } else {
                    exchange.request()["args"].push_back(it.value());
                }
            }
            std::string reply;
            reply.reserve(replyReserve);
            m_Client.send_and_recv(exchange.get_request_text().c_str(), reply);
            exchange.set_response(reply);
            if (!exchange.IsValid())
                return exchange.GetError() != eNoErr ? exchange.GetError() : eGenericErr;
            results = exchange.results();
            return eNoErr;
        });
    }

private:
    ZCFendorClient m_Client;
};

} // namespace

std::unique_ptr<ZSC::ZIFendorScanService> MakeScanService()
{
    return Detail::NoThrow(std::unique_ptr<ZSC::ZIFendorScanService>(),
                           [] { return std::unique_ptr<ZSC::ZIFendorScanService>(new ScanService); });
}

} // namespace Fendor
TOLVA_END_NAMESPACE
