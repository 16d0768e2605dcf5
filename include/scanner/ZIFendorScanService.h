#pragma once
// What a folder scan needs of the local service's client, which lives in a
// layer above the scanner: the layer that has it registers a maker here.
// With nothing registered the service road is not available.
#include "foundation/TolvaNamespace.h"

#include <nlohmann/json.hpp>

#include <memory>

TOLVA_BEGIN_NAMESPACE
namespace ZSC {

// Reply deadline of the scan requests: the service scans before it answers.
constexpr int kFendorScanReplyDeadlineMilliseconds = 120000;

class TOLVA_API ZIFendorScanService {
public:
    virtual ~ZIFendorScanService();
    // 0 once connected, else the client's code.
    virtual int Connect() = 0;
    virtual void SetReplyDeadline(int milliseconds) = 0;
    // Sends the action with that id and the request members: an "args"
    // member is appended to the request's arguments (an array element by
    // element), every other member is set as it is. Waits for the reply
    // (reserving room for replyReserve characters): 0 with the reply's
    // "results" when it is valid and carries no error, else its code.
    virtual int Exchange(const char* action, const char* requestId, const nlohmann::json& members,
                         unsigned replyReserve, nlohmann::json& results) = 0;
};

using ZTFendorScanServiceMaker = std::unique_ptr<ZIFendorScanService> (*)();

// One maker for the process; null clears it.
TOLVA_API void SetFendorScanServiceMaker(ZTFendorScanServiceMaker maker);
TOLVA_API ZTFendorScanServiceMaker GetFendorScanServiceMaker();

} // namespace ZSC
TOLVA_END_NAMESPACE
