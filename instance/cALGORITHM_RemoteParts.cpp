// The text-command handler and the service client: objects of a higher
// subsystem that the algorithm owns through handles filled by its creator.
#include "algorithm/cALGORITHM.h"
#include "remote/ZCTolvaRedisReporter.h"

TOLVA_BEGIN_NAMESPACE

void cALGORITHM::SetTextCommandHandler(ZTOwnedHandle<ZCPluginTextCommandHandler> handler,
                                       int32_t (*run)(ZCPluginTextCommandHandler*, const char*, Utils::ZCStMemObj*))
{
    m_TextCommandHandler = std::move(handler);
    m_RunTextCommand = m_TextCommandHandler != nullptr ? run : nullptr;
}

void cALGORITHM::SetServiceClient(ZTOwnedHandle<Fendor::ZCFendorClient> client)
{
    m_ServiceClient = std::move(client);
}

int32_t cALGORITHM::TextCommand(const char* text, Utils::ZCStMemObj* reply)
{
    if (m_TextCommandHandler == nullptr || m_RunTextCommand == nullptr)
        return eNotImplemented;
    return m_RunTextCommand(m_TextCommandHandler.get(), text, reply);
}

void cALGORITHM::StartRedisReporting()
{
    if (CanReport())
        m_RedisReporter->report_instance();
}

void cALGORITHM::StopRedisReporting()
{
    if (CanReport())
        m_RedisReporter->stop_listening_to_messages();
}

TOLVA_END_NAMESPACE
