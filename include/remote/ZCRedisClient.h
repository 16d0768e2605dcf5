#pragma once
// A Redis connection that finds the local server through its configuration
// file, names itself uniquely, announces itself in the shared instance sets,
// describes itself in a hash under its name, and reads or writes one value at
// the places a small YAML map names.
#include "files/ZCStPath.h"
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "remote/ZCRedisConnection.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace YAML {
class Node;
}

TOLVA_BEGIN_NAMESPACE
namespace Redis {

class TOLVA_API ZCRedisClient : public ZCRedisConnection {
public:
    ZCRedisClient(const char* name, const char* collection);
    ~ZCRedisClient() override;

    static const FM::ZCStPath& get_default_config_file_path();
    // True when the default configuration file exists.
    static bool is_redis_enabled();
    // Data places of read_data/write_data: relative paths lie below the
    // "TextCommands" folder of the user's local maker folder; absolute ones
    // below it or below a root added here (process-wide).
    static int add_data_root(const char* folder);
    static FM::ZCStPath get_data_folder();

    void set_config_file_path(const char* path);
    const FM::ZCStPath& config_file_path() const { return mConfigFilePath; }
    void read_config_file();
    // Replaces the "port" and "bind" lines (or adds them) and keeps the rest.
    int write_config_file();
    bool is_configured() const { return mConfigured; }

    int connect() override;
    void disconnect() override;
    virtual void set_client_details();

    const char* instance_name() const { return mInstanceName.c_str(); }
    long long instance_id() const { return mInstanceID; }
    long long next_instance_id();
    void append_current_time_to_stack(const char* field);

    int read_data(const YAML::Node& map, std::string& out);
    int write_data(const char* bytes, std::size_t length, const YAML::Node& map);
    int write_data(const char* bytes, const YAML::Node& map);
    int write_data(const ZCFixedStringBase& bytes, const YAML::Node& map);
    int write_data(const std::string& bytes, const YAML::Node& map);

protected:
    void calc_instance_name();

    ZCFixedString<511> mName;
    ZCFixedString<511> mInstanceName;
    ZCFixedString<511> mCollection;
    FM::ZCStPath mConfigFilePath;
    long long mInstanceID = 0;
    bool mConfigured = false;
};

// The configuration reader on a text: port, host and password when present,
// and the client's own limits, which the server file carries as comments
// ("# tolva-reply-deadline-ms 3000"). False when the expression engine failed.
struct ZTRedisServerConfig {
    bool hasPort = false;
    int port = 0;
    bool hasHost = false;
    ZCFixedString<127> host;
    bool hasPassword = false;
    ZCFixedString<511> password;
    // 0 where the file names no value.
    int replyDeadlineMilliseconds = 0;
    std::size_t maxReplyBytes = 0;
    std::size_t commandQueueLength = 0;
};
TOLVA_API bool ParseRedisServerConfig(const std::string& text, ZTRedisServerConfig& out);

} // namespace Redis
TOLVA_END_NAMESPACE
