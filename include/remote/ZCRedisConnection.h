#pragma once
// One client connection to a local Redis server: immediate and pipelined
// commands, a stack of field/value pairs for hash and multi-key writes, the
// keys it wrote (deleted again at disconnect) and one subscription thread
// listening on a channel over a second connection of its own.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "foundation/ZUValidatable.h"
#include "foundation/tlThread.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct redisContext;

TOLVA_BEGIN_NAMESPACE
namespace Redis {

constexpr int eRedisNotConnected = -21001;
constexpr int eRedisConnectFailed = -21002;
constexpr int eRedisNoKnownKey = -21003;

using ZTStackPair = std::pair<ZCFixedString<511>, ZCFixedString<1023>>;
using ZTStack = std::vector<ZTStackPair>;
// True keeps listening.
using ZTSubscriptionCallback = bool (*)(const char* channel, const char* message, void* userData);

class TOLVA_API ZCRedisConnection : public ZUValidatable {
public:
    ZCRedisConnection();
    ~ZCRedisConnection() override;
    ZCRedisConnection(const ZCRedisConnection&) = delete;
    ZCRedisConnection& operator=(const ZCRedisConnection&) = delete;

    static const ZCFixedString<15> quit_word;
    static const ZCFixedString<15> sub_subscribe_word;
    static const ZCFixedString<15> sub_unsubscribe_word;

    // Only loopback hosts are reached: commands on this connection load presets and write files.
    virtual int connect();
    virtual void disconnect();
    virtual bool is_connected() const;

    void set_connection_details(const char* host, int port);
    void get_connection_details(ZCFixedStringBase& host, int& port) const;
    // Sent with AUTH first on both connections; null or "" sends none.
    void set_connection_password(const char* password);
    void set_should_delete_current_keys(bool on) { mDeleteWrittenKeys = on; }
    bool should_delete_current_keys() const { return mDeleteWrittenKeys; }
    void remove_from_keys_to_delete(const char* key);
    const std::set<ZCFixedString<511>>& keys_to_delete() const { return mWrittenKeys; }
    int pending_count() const { return mPendingCount; }

    // Values.
    void set_value_now(const char* key, const char* value);
    void set_value_pending(const char* key, const char* value);
    bool set_value_if_not_exist(const char* key, const char* value, int milliseconds);
    ZCFixedString<1023> get_value(const char* key);
    long long increment_value(const char* key, long long n);
    long long increment_hash_value(const char* key, const char* field, long long n);

    // Hashes.
    void set_hash_item_now(const char* key, const char* field, const char* value);
    void set_hash_item_pending(const char* key, const char* field, const char* value);
    void set_hash_item_now_if_hash_exists(const char* key, const char* field, const char* value);
    void set_hash_item_now_if_key_exists(const char* key, const char* field, const char* value);
    ZCFixedString<1023> get_hash_value(const char* key, const char* field);
    void get_hash(const char* key, std::map<ZCFixedString<511>, ZCFixedString<1023>>& out);
    bool is_hash_key(const char* key, const char* field);
    void del_hash_item_now(const char* key, const char* field);
    void del_hash_item_pending(const char* key, const char* field);
    void set_hash_from_stack_now(const char* key);
    void set_hash_from_stack_now(const char* key, const ZTStack& stack);
    void set_hash_from_stack_pending(const char* key);
    void set_hash_from_stack_pending(const char* key, const ZTStack& stack);
    void set_values_from_stack_now();

    // Sets.
    void add_set_item_now(const char* key, const char* member);
    void add_set_item_pending(const char* key, const char* member);
    void add_value_to_set_now(const char* key, const char* member) { add_set_item_now(key, member); }
    void add_value_to_set_pending(const char* key, const char* member) { add_set_item_pending(key, member); }
    void remove_value_from_set_now(const char* key, const char* member);
    void remove_value_from_set_pending(const char* key, const char* member);
    void move_value_from_set_to_set_now(const char* from, const char* to, const char* member);
    void move_value_from_set_to_set_pending(const char* from, const char* to, const char* member);
    void get_set(const char* key, std::vector<ZCFixedString<1023>>& out);

    // Lists.
    void left_push_to_list_now(const char* key, const char* value);
    void left_push_to_list_pending(const char* key, const char* value);
    void right_push_to_list_now(const char* key, const char* value);
    void right_push_to_list_pending(const char* key, const char* value);
    ZCFixedString<1023> left_pop_list_value(const char* key);
    ZCFixedString<1023> right_pop_list_value(const char* key);
    void get_list(const char* key, std::vector<ZCFixedString<1023>>& out);
    ZCFixedString<1023> get_list_value_by_index(const char* key, const char* index);
    void remove_from_list_by_value_now(const char* key, const char* value, int count);

    // Keys, scripts, channels.
    void get_all_keys(std::set<ZCFixedString<511>>& out, const char* pattern);
    ZCFixedString<15> get_type(const char* key);
    bool is_type(const char* key, const char* typeName);
    void del_key_now(const char* key);
    void del_key_pending(const char* key);
    void del_keys_pattern_now(const char* pattern);
    void publish_now(const char* channel, const char* message);
    void publish_pending(const char* channel, const char* message);
    void run_lua_1_params(const char* script, const char* a);
    void run_lua_2_params(const char* script, const char* a, const char* b);
    void set_client_name(const char* name);
    void multi();
    void exec();
    void erase_everything();

    void commit_pending_commands();

    // The stack of (name, value) pairs; each has a twin on an explicit vector.
    void append_key_value_to_stack(const char* name, const char* value);
    void append_key_value_to_stack(const char* name, const ZCFixedStringBase& value);
    void append_key_value_to_stack(const char* name, bool value);
    void append_key_value_to_stack(const char* name, long long value);
    void append_key_value_to_stack(const char* name, int value) { append_key_value_to_stack(name, (long long)value); }
    void append_key_value_to_stack(const char* name, double value);
    void append_key_hex_value_to_stack(const char* name, std::uint64_t value);
    static void append_key_value_to_stack(const char* name, const char* value, ZTStack& stack);
    static void append_key_value_to_stack(const char* name, const ZCFixedStringBase& value, ZTStack& stack);
    static void append_key_value_to_stack(const char* name, bool value, ZTStack& stack);
    static void append_key_value_to_stack(const char* name, long long value, ZTStack& stack);
    static void append_key_value_to_stack(const char* name, int value, ZTStack& stack)
    {
        append_key_value_to_stack(name, (long long)value, stack);
    }
    static void append_key_value_to_stack(const char* name, double value, ZTStack& stack);
    static void append_key_hex_value_to_stack(const char* name, std::uint64_t value, ZTStack& stack);
    const ZTStack& stack() const { return mStack; }
    void clear_argv();
    void clear_stack_and_argv();

    // One subscription at a time; the callback runs on the subscription thread.
    void subscribe(const char* channel, ZTSubscriptionCallback callback, void* userData);
    void unsubscribe();
    // unsubscribe in two steps, for a caller that must not hold its own lock
    // while it waits: the first publishes the quit word, the second waits for
    // the thread and uses no main connection.
    void request_unsubscribe();
    void wait_for_unsubscribe();
    bool is_subscription_running() const { return mSubscriptionRunning.load(); }

protected:
    bool IsValidSelf() const override { return true; }

    // The raw command helpers; null answers when nothing came.
    struct ReplyDeleter {
        void operator()(void* reply) const;
    };
    using ZTReply = std::unique_ptr<void, ReplyDeleter>;
    ZTReply Command(std::initializer_list<std::pair<const char*, std::size_t>> args);
    ZTReply CommandArgv(int argc, const char** argv, const std::size_t* lengths);
    void Pending(std::initializer_list<std::pair<const char*, std::size_t>> args);
    void PendingArgv(int argc, const char** argv, const std::size_t* lengths);
    void Record(const char* key);
    void Forget(const char* key);
    void prepare_argv_from_stack(const char* command, const char* key, const ZTStack& stack);

    ZCFixedString<127> mHost;
    redisContext* mContext = nullptr;
    int mPendingCount = 0;
    bool mDeleteWrittenKeys = true;
    int mPort = 63179;
    std::set<ZCFixedString<511>> mWrittenKeys;
    ZTStack mStack;
    std::vector<const char*> mArgv;
    std::vector<std::size_t> mArgvLengths;
    ZCFixedString<511> mPassword;

private:
    static int SubscriptionEntry(intptr_t self);
    void subscribe_thread_implementation();
    void RequestEndOfSubscription();
    void WaitForEndOfSubscription();
    void ReapSubscriptionThread();

    // Guards the subscriber context between the thread and a stop that shuts its socket down.
    std::mutex mSubscriberMutex;
    redisContext* mSubscriberContext = nullptr;
    ZCFixedString<511> mChannel;
    ZTSubscriptionCallback mCallback = nullptr;
    void* mUserData = nullptr;
    std::atomic<bool> mListening{false};
    // Set before the thread starts, cleared as its last step.
    std::atomic<bool> mSubscriptionRunning{false};
    std::atomic<bool> mStopRequested{false};
    tlThread::ZTThreadHandle mSubscriptionThread = tlThread::kInvalidThread;
};

// True for "localhost", 127.0.0.0/8 and "::1".
TOLVA_API bool IsLoopbackHost(const char* host);

} // namespace Redis
TOLVA_END_NAMESPACE
