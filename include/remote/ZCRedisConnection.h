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
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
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

// What a subscription tells its owner beside the messages, on the thread
// that runs the callback. eLost: the subscriber's connection is gone (count:
// failed attempts in a row, 1 when it was just lost); true tries again after
// a pause, false ends the subscription. eResubscribed: listening again.
// eDropped: messages dropped from a full queue (count: the total so far).
enum class ESubscriptionEvent { eLost, eResubscribed, eDropped };
using ZTSubscriptionNotice = bool (*)(ESubscriptionEvent event, long long count, void* userData);

// Bounds of what a server can make a connection wait for or hold.
struct ZSRedisLimits {
    static constexpr int kDefaultReplyDeadlineMilliseconds = 3000;
    static constexpr std::size_t kDefaultMaxReplyBytes = std::size_t(64) << 20;
    static constexpr std::size_t kDefaultSubscriptionQueueLength = 1024;
    // Every reply a command waits for; past it the connection is closed.
    int replyDeadlineMilliseconds = kDefaultReplyDeadlineMilliseconds;
    // One reply, and so every bulk text it announces; a larger one is
    // refused before it is read and the connection closed.
    std::size_t maxReplyBytes = kDefaultMaxReplyBytes;
    // Published messages read and waiting for the callback; past it (or past
    // maxReplyBytes of them) the oldest are dropped.
    std::size_t subscriptionQueueLength = kDefaultSubscriptionQueueLength;
};

// Where a stream of replies stands, so that the lengths and counts it
// announces are checked before the bytes that carry them are read.
struct ZSRedisReplyFrame {
    int state = 0;
    char type = 0;
    bool negative = false;
    bool digits = false;
    bool sawReturn = false;
    long long value = 0;
    unsigned long long bulkLeft = 0;
    std::size_t replyBytes = 0;
    std::size_t replyElements = 0;
    std::vector<long long> open; // elements still to come per open array
};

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
    // Values of 0 or below take the defaults; they hold from the next
    // command, the subscription's from its next start.
    void set_limits(const ZSRedisLimits& limits);
    const ZSRedisLimits& limits() const { return mLimits; }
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

    // One subscription at a time. One thread reads the channel into a
    // bounded queue, a second runs the callback for each message in turn.
    // Without a notice the subscription ends when its connection is lost.
    void subscribe(const char* channel, ZTSubscriptionCallback callback, void* userData,
                   ZTSubscriptionNotice notice = nullptr);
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
    // The next reply on the main context within the deadline; null when
    // none came, and then the connection is closed.
    ZTReply TakeReply();
    // Frees the main context after a failure, saying why.
    void Abandon(const char* why);
    // An error reply refusing a command for want of authentication came
    // since the last connect.
    bool auth_refused() const { return mAuthRefused; }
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
    ZSRedisLimits mLimits;
    ZSRedisReplyFrame mFrame;
    bool mAuthRefused = false;

private:
    static int SubscriptionEntry(intptr_t self);
    static int CallbackEntry(intptr_t self);
    void subscribe_thread_implementation();
    // One subscribed connection, read until it ends; true when it was subscribed.
    bool listen_once(bool afterLoss);
    void run_callbacks();
    void Enqueue(const char* message, std::size_t length);
    void PostEvent(ESubscriptionEvent event, long long count);
    void WakeReader();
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
    ZTSubscriptionNotice mNotice = nullptr;
    ZSRedisLimits mSubscriptionLimits;

    // The messages between the reading thread and the callback thread, and
    // the events for the notice; all under mQueueMutex.
    struct ZSPendingEvent {
        ESubscriptionEvent event;
        long long count;
    };
    std::mutex mQueueMutex;
    std::condition_variable mQueueSignal;
    std::deque<std::string> mQueue;
    std::size_t mQueueBytes = 0;
    std::deque<ZSPendingEvent> mEvents;
    long long mDropped = 0;
    bool mDroppedToTell = false;
    bool mReaderDone = false;
};

// True for "localhost", 127.0.0.0/8 and "::1".
TOLVA_API bool IsLoopbackHost(const char* host);

} // namespace Redis
TOLVA_END_NAMESPACE
