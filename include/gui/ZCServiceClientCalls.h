#pragma once
// What the GUI and the algorithm shell ask of the service client, which
// lives in remote/ above them, and the one place where how it is done is
// registered (the library registers the client's own calls,
// remote/ZCFendorClient.h). With nothing registered no client is valid.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"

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

    // A client of the caller's own for one exchange; Free disconnects and ends it.
    ZCFendorClient* (*Make)() = nullptr;
    void (*Free)(ZCFendorClient* client) = nullptr;
    // Reads the configuration file: 0 or the reader's code.
    int (*ReadConfig)(ZCFendorClient* client) = nullptr;
    // "ws://" host ":" port.
    ZCFixedString<127> (*FullAddress)(const ZCFendorClient* client) = nullptr;
    // Connects within the time, never starting the service: 0 or an error code.
    int (*ConnectWithin)(ZCFendorClient* client, int milliseconds) = nullptr;
    void (*Disconnect)(ZCFendorClient* client) = nullptr;
    // One request of the action with one text argument, its reply awaited
    // within the time: the reply's error code (-1 when no reply of this
    // request came) and its first result as text.
    int (*Request)(ZCFendorClient* client, const char* action, const char* argument, int milliseconds,
                   std::string& value) = nullptr;
};

// Null leaves every client invalid. The record is copied.
TOLVA_API void SetServiceClientCalls(const ZSServiceClientCalls* calls);
TOLVA_API ZSServiceClientCalls GetServiceClientCalls();

} // namespace Fendor
TOLVA_END_NAMESPACE
