#pragma once
// The base of every reporter of an instance in Redis: one client named after
// the instance, used under one recursive lock; fields of the instance hash,
// the registry of child instances with their slots, features, and listening
// for text commands on the channel named after the instance.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "foundation/ZUValidatable.h"
#include "remote/ZCRedisClient.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <string>

namespace YAML {
class Node;
}

TOLVA_BEGIN_NAMESPACE

struct TolvaComponentInfo;

// A hosted child instance as its parent reaches it: by text commands.
class TOLVA_API ZCPluginInstanceProxy {
public:
    virtual ~ZCPluginInstanceProxy();
    // The reply text goes to reply.
    virtual int send_text_command(const char* text, ZCFixedStringBase& reply) = 0;
    virtual int send_text_command(const char* text) = 0;
};

namespace Redis {

class TOLVA_API ZCTolvaRedisReporter : public ZUValidatable {
public:
    // Connects at once; a failed connection leaves a usable reporter that does nothing.
    ZCTolvaRedisReporter(const char* namePart, const char* collection);
    ~ZCTolvaRedisReporter() override;
    ZCTolvaRedisReporter(const ZCTolvaRedisReporter&) = delete;
    ZCTolvaRedisReporter& operator=(const ZCTolvaRedisReporter&) = delete;

    virtual void start_listening_to_messages();
    virtual void stop_listening_to_messages();
    virtual bool handle_message_from_redis_subscription(const char* channel, const char* message);
    virtual bool handle_message_from_redis_subscription_self(const char* channel, const char* message);
    virtual void add_child(ZCPluginInstanceProxy* child, ZCFixedStringBase& name);
    virtual void remove_child(const char* name);
    virtual void add_slot(const char* childName, ZCFixedStringBase& slotText, unsigned slot);
    virtual void remove_slot(const char* slotText);
    virtual ZCPluginInstanceProxy* get_child(const char* name);
    // Overridable so a host or test can observe what an instance reports.
    virtual void report_runtime_detail(const char* field, const char* text);
    virtual void report_runtime_detail(const char* field, int64_t value);
    virtual void report_runtime_detail(const char* field, double value);
    virtual void report_runtime_detail(const char* field, bool value);
    // Writes the instance's report; an instance's own reporter fills it in,
    // the base writes nothing.
    virtual void report_instance();

    bool is_connected() const;
    const char* instance_name() const { return mClient.instance_name(); }

    void report_instance_detail(const char* field, const char* text);
    int64_t increment_runtime_detail(const char* field, int64_t amount);
    // Pushes onto the client's field stack; the caller writes it.
    void report_ComponentInfo(const char* key, const TolvaComponentInfo& info, bool withIdentity);
    void set_parent_reporter(const char* parentKey);
    const char* parent_reporter() const { return mParentKey.c_str(); }
    void finalize_redis_report();
    // One immediate hash write of the fields on key.
    void report_hash(const char* key, const ZTStack& fields);

    int write_data(const std::string& bytes, const YAML::Node& places);
    int write_data(const ZCFixedStringBase& bytes, const YAML::Node& places);
    int write_data(const char* bytes, const YAML::Node& places);
    int read_data(const YAML::Node& places, std::string& out);

    std::string get_feature_value(const char* name);
    bool get_feature_bool(const char* name);
    static bool is_feature_enabled(ZCTolvaRedisReporter* reporter, const char* name);
    static bool is_redis_reporting_enabled();

    static bool subscription_callback(const char* channel, const char* message, void* userData);
    // Says in the instance hash what the subscription lost: "text_commands_dropped"
    // (messages dropped from the full queue), "text_command_subscription"
    // ("lost", then "subscribed" again) and "text_command_subscription_losses".
    // It goes on trying while the reporter is connected.
    static bool subscription_notice(ESubscriptionEvent event, long long count, void* userData);

    // The reporter lock as a scope object; recursive.
    class TOLVA_API ZCStReporterLock {
    public:
        explicit ZCStReporterLock(const ZCTolvaRedisReporter& reporter);
        ~ZCStReporterLock();
        ZCStReporterLock(const ZCStReporterLock&) = delete;
        ZCStReporterLock& operator=(const ZCStReporterLock&) = delete;

    private:
        const ZCTolvaRedisReporter& mReporter;
    };

protected:
    bool IsValidSelf() const override;
    bool is_locked_by_current_thread() const;
    bool is_on_subscription_thread() const;

    ZCFixedString<255> mParentKey;
    ZCFixedString<255> mSecondKey; // kept empty
    mutable std::shared_mutex mChildrenLock;
    std::map<ZCFixedString<255>, ZCPluginInstanceProxy*> mChildren;
    mutable std::recursive_mutex mReporterLock;
    mutable int64_t mLockCount = 0;
    ZCRedisClient mClient;

private:
    void lock() const;
    void unlock() const;
    void write_instance_field(const char* field, const char* text);
    void end_listening(bool fromDestructor);

    mutable std::atomic<uint32_t> mLockOwner{0};
    // Serialises starting and stopping from threads other than the subscription's.
    std::mutex mListenLock;
    // The subscription thread, recorded when it delivers a message.
    std::atomic<uint32_t> mSubscriptionThread{0};
};

} // namespace Redis
TOLVA_END_NAMESPACE
