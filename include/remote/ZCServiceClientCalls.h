#pragma once
// What the algorithm shell asks of its service client, and the one place
// where the client's layer registers how it is done. With nothing
// registered no client is valid.
#include "foundation/TolvaNamespace.h"

#include <string>

TOLVA_BEGIN_NAMESPACE
namespace Fendor {

class ZCFendorClient;

struct TOLVA_API ZSServiceClientCalls {
    // Connected.
    bool (*IsValid)(ZCFendorClient* client) = nullptr;
    // One text message.
    void (*Send)(ZCFendorClient* client, const char* text) = nullptr;
    // One text message, waiting up to 100 ms; the text stays as it was when none came.
    void (*Recv)(ZCFendorClient* client, std::string& text) = nullptr;
};

// Null leaves every client invalid. The record is copied.
TOLVA_API void SetServiceClientCalls(const ZSServiceClientCalls* calls);
TOLVA_API ZSServiceClientCalls GetServiceClientCalls();
// The client's own calls, which the library registers.
TOLVA_API const ZSServiceClientCalls& LibraryServiceClientCalls();

} // namespace Fendor
TOLVA_END_NAMESPACE
