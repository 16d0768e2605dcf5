#include "gui/ZCServiceClientCalls.h"

#include <mutex>

TOLVA_BEGIN_NAMESPACE
namespace Fendor {

namespace {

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

} // namespace Fendor
TOLVA_END_NAMESPACE
