/*
 * Publishes the state of one running instance to Redis and receives commands on a channel named
 * after it. Details become fields of the instance's hash, while children and slots go to keys
 * derived from its name. A lock that one thread may take repeatedly guards the client; the child
 * map and the starting and stopping of the subscription have locks of their own, taken before the
 * reporter lock where both are needed. The subscription thread enters through two static callbacks
 * that get the reporter as user data, so the destructor ends listening before it disconnects.
 */
#include "remote/ZCTolvaRedisReporter.h"

#include "component/TolvaComponentInfo.h"
#include "foundation/ZUNoThrow.h"
#include "foundation/tlThread.h"

#include <boost/regex.hpp>

#include <cctype>
#include <cstring>

TOLVA_BEGIN_NAMESPACE

ZCPluginInstanceProxy::~ZCPluginInstanceProxy() = default;

namespace Redis {

namespace {

const char kParentField[] = "parent redis key";
const char kFeaturePrefix[] = "tl:feature:";
const char kDroppedField[] = "text_commands_dropped";
const char kSubscriptionField[] = "text_command_subscription";
const char kLossesField[] = "text_command_subscription_losses";

// Kept per thread: every lock asks for it, and the system call is not free.
uint32_t CurrentThread()
{
    thread_local const uint32_t id = uint32_t(tlThread::GetCurrentThreadRef());
    return id;
}

// A double-quoted YAML scalar: the text stays whole whatever flow indicators it holds.
void AppendQuoted(std::string& out, const char* text)
{
    static const char kHex[] = "0123456789ABCDEF";
    out += '"';
    for (const char* p = text; *p != '\0'; ++p) {
        // Unsigned, because with a signed char the bytes from 0x80 up would be negative, pass the
        // test below 0x20 and be escaped. As it stands, multi-byte text passes through unchanged.
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '\\' || c == '"') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20 || c == 0x7F) {
            // Always two digits: a newline, 0x0A, has the halves 0 and 10 and becomes \x0A.
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        } else {
            out += char(c);
        }
    }
    out += '"';
}

} // namespace

ZCTolvaRedisReporter::ZCStReporterLock::ZCStReporterLock(const ZCTolvaRedisReporter& reporter) : mReporter(reporter)
{
    mReporter.lock();
}

ZCTolvaRedisReporter::ZCStReporterLock::~ZCStReporterLock()
{
    mReporter.unlock();
}

// The mutex must allow the same thread in again, since public methods call each other with the
// lock held, as subscription_notice does with report_runtime_detail. The count is touched only
// under the mutex; the owner is set at the first level.
void ZCTolvaRedisReporter::lock() const
{
    mReporterLock.lock();
    if (mLockCount++ == 0)
        mLockOwner.store(CurrentThread());
}

void ZCTolvaRedisReporter::unlock() const
{
    // The owner is cleared while the mutex is still held. Done afterwards, it could wipe out the
    // id of the thread that got the lock next.
    if (--mLockCount == 0)
        mLockOwner.store(0);
    mReporterLock.unlock();
}

bool ZCTolvaRedisReporter::is_locked_by_current_thread() const
{
    // Needs no lock: the calling thread can find its own id here only if it stored it itself, and
    // no other thread's change can make the answer wrong. 0 stands for no owner.
    return mLockOwner.load() == CurrentThread();
}

bool ZCTolvaRedisReporter::is_on_subscription_thread() const
{
    return mSubscriptionThread.load() == CurrentThread();
}

// No outcome of the connect is kept here; the methods that use the server ask is_connected() under
// the lock.
ZCTolvaRedisReporter::ZCTolvaRedisReporter(const char* namePart, const char* collection) : mClient(namePart, collection)
{
    ZCStReporterLock lock(*this);
    mClient.connect();
}

ZCTolvaRedisReporter::~ZCTolvaRedisReporter()
{
    Detail::NoThrowCode([&] {
        // Must come before the lock is taken. With the lock held by this thread, end_listening
        // would only ask the subscription to end and not wait, and the thread could still call
        // into an object being destroyed.
        end_listening(true);
        {
            ZCStReporterLock lock(*this);
            mClient.disconnect();
        }
        std::unique_lock<std::shared_mutex> children(mChildrenLock);
        // Forgets the children without deleting them; the map holds plain pointers it does not
        // own.
        mChildren.clear();
        return 0;
    });
}

bool ZCTolvaRedisReporter::IsValidSelf() const
{
    ZCStReporterLock lock(*this);
    return mClient.IsValid() && mClient.GetError() == eNoErr;
}

bool ZCTolvaRedisReporter::is_connected() const
{
    ZCStReporterLock lock(*this);
    return mClient.is_connected();
}

// Hash of the instance.

void ZCTolvaRedisReporter::write_instance_field(const char* field, const char* text)
{
    if (field == nullptr)
        return;
    ZCStReporterLock lock(*this);
    // Without a connection the detail is dropped, not kept for later. Null text is stored as an
    // empty value.
    if (mClient.is_connected())
        mClient.set_hash_item_now(mClient.instance_name(), field, text ? text : "");
}

void ZCTolvaRedisReporter::report_runtime_detail(const char* field, const char* text)
{
    write_instance_field(field, text);
}

void ZCTolvaRedisReporter::report_runtime_detail(const char* field, int64_t value)
{
    // 31 characters are enough for any 64-bit value: the longest, -9223372036854775808, has 20.
    ZCFixedString<31> text((long long)value);
    write_instance_field(field, text.c_str());
}

void ZCTolvaRedisReporter::report_runtime_detail(const char* field, double value)
{
    ZCFixedString<31> text(value); // the connection's value text
    write_instance_field(field, text.c_str());
}

void ZCTolvaRedisReporter::report_runtime_detail(const char* field, bool value)
{
    write_instance_field(field, value ? "true" : "false");
}

void ZCTolvaRedisReporter::report_instance() {}

void ZCTolvaRedisReporter::report_instance_detail(const char* field, const char* text)
{
    write_instance_field(field, text);
}

int64_t ZCTolvaRedisReporter::increment_runtime_detail(const char* field, int64_t amount)
{
    // -1 reports a null field or no connection. A counter taken below zero can reach -1 as well,
    // so the result alone does not prove a failure there.
    if (field == nullptr)
        return -1;
    ZCStReporterLock lock(*this);
    if (!mClient.is_connected())
        return -1;
    return mClient.increment_hash_value(mClient.instance_name(), field, amount);
}

// Only gathers pairs in the client and names no key; sending them is a separate step. Without
// withIdentity just the path, the affiliation and the versions are gathered. The version names are
// the older spelling that the scanner's ReadVersion accepts as its second choice.
void ZCTolvaRedisReporter::report_ComponentInfo(const char*, const TolvaComponentInfo& info, bool withIdentity)
{
    ZCStReporterLock lock(*this);
    if (!mClient.is_connected())
        return;
    if (withIdentity) {
        mClient.append_key_value_to_stack("shortName", info.shortName);
        mClient.append_key_value_to_stack("component_type", info.componentType.Text());
        mClient.append_key_value_to_stack("component_subtype", info.componentSubType.Text());
        mClient.append_key_value_to_stack("process_function_name", info.compProcCodeDesc.GetProcessFuncName());
        mClient.append_key_value_to_stack("outputs", (long long)info.compProcCodeDesc.Outputs());
        mClient.append_key_value_to_stack("total_inputs", (long long)info.compProcCodeDesc.TotalInputs());
        mClient.append_key_value_to_stack("sidechain_inputs", (long long)info.compProcCodeDesc.SideChainInputs());
    }
    mClient.append_key_value_to_stack("path", info.pluginFilePath.GetNativePathString());
    mClient.append_key_value_to_stack("affiliation", info.componentAffiliation.Text());
    mClient.append_key_value_to_stack("external_version", info.pluginExternalVersion.GetString(4));
    mClient.append_key_value_to_stack("internal_version", info.pluginInternalVersion.GetString(4));
    mClient.append_key_value_to_stack("api_version", info.pluginAPIVersion.GetString(4));
}

void ZCTolvaRedisReporter::set_parent_reporter(const char* parentKey)
{
    const ZCFixedString<255> key(parentKey ? parentKey : "");
    {
        ZCStReporterLock lock(*this);
        // An unchanged parent costs no write. Null counts as empty text, so passing it after a
        // real parent overwrites the field with an empty value.
        if (key == mParentKey)
            return;
        mParentKey = key;
    }
    report_runtime_detail(kParentField, key.c_str());
}

void ZCTolvaRedisReporter::finalize_redis_report()
{
    ZCStReporterLock lock(*this);
    if (mClient.is_connected())
        mClient.commit_pending_commands();
}

void ZCTolvaRedisReporter::report_hash(const char* key, const ZTStack& fields)
{
    Detail::NoThrowCode([&] {
        if (key == nullptr)
            return 0;
        ZCStReporterLock lock(*this);
        if (mClient.is_connected())
            mClient.set_hash_from_stack_now(key, fields);
        return 0;
    });
}

// Data at named places.

int ZCTolvaRedisReporter::write_data(const std::string& bytes, const YAML::Node& places)
{
    ZCStReporterLock lock(*this);
    if (!mClient.is_connected())
        return eRedisNotConnected;
    return mClient.write_data(bytes, places);
}

int ZCTolvaRedisReporter::write_data(const ZCFixedStringBase& bytes, const YAML::Node& places)
{
    ZCStReporterLock lock(*this);
    if (!mClient.is_connected())
        return eRedisNotConnected;
    return mClient.write_data(bytes, places);
}

// The three forms differ only in how the bytes arrive. This one carries no length, so data that
// may hold zero bytes belongs in the std::string form.
int ZCTolvaRedisReporter::write_data(const char* bytes, const YAML::Node& places)
{
    ZCStReporterLock lock(*this);
    if (!mClient.is_connected())
        return eRedisNotConnected;
    return mClient.write_data(bytes, places);
}

int ZCTolvaRedisReporter::read_data(const YAML::Node& places, std::string& out)
{
    ZCStReporterLock lock(*this);
    if (!mClient.is_connected())
        return eRedisNotConnected;
    return mClient.read_data(places, out);
}

// Features.

std::string ZCTolvaRedisReporter::get_feature_value(const char* name)
{
    return Detail::NoThrow(std::string(), [&] {
        ZCStReporterLock lock(*this);
        if (name == nullptr || !mClient.is_connected())
            return std::string();
        // A feature "x" is looked up under "tl:feature:x". No connection, a null name and an
        // exception all give empty text.
        const std::string key = std::string(kFeaturePrefix) + name;
        return std::string(mClient.get_value(key.c_str()).c_str());
    });
}

bool ZCTolvaRedisReporter::get_feature_bool(const char* name)
{
    std::string value = get_feature_value(name);
    // Cutting cannot turn another value into a match, since 15 characters are already longer than
    // both words; it only bounds the work. "YES" and "True" count as on, while "1", "on" and "
    // yes" do not.
    if (value.size() > 15)
        value.resize(15);
    for (char& c : value)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return value == "yes" || value == "true";
}

bool ZCTolvaRedisReporter::is_feature_enabled(ZCTolvaRedisReporter* reporter, const char* name)
{
    if (reporter == nullptr || !reporter->IsValidSelf() || reporter->GetError() != eNoErr)
        return false;
    return reporter->get_feature_bool(name);
}

bool ZCTolvaRedisReporter::is_redis_reporting_enabled()
{
    return ZCRedisClient::is_redis_enabled();
}

// Listening.

void ZCTolvaRedisReporter::start_listening_to_messages()
{
    Detail::NoThrowCode([&] {
        // Tested before the listen lock is asked for: a thread in end_listening may hold that lock
        // while it waits for this very thread.
        if (is_on_subscription_thread())
            return 0; // it runs already: this is its thread
        std::lock_guard<std::mutex> listen(mListenLock);
        ZCStReporterLock lock(*this);
        if (!mClient.is_connected())
            return 0;
        // The system may give an ended thread's id to a new one. An id left here from a finished
        // subscription could make an unrelated thread pass for the subscription thread.
        if (!mClient.is_subscription_running())
            mSubscriptionThread.store(0);
        mClient.subscribe(mClient.instance_name(), &ZCTolvaRedisReporter::subscription_callback, this,
                          &ZCTolvaRedisReporter::subscription_notice);
        return 0;
    });
}

void ZCTolvaRedisReporter::stop_listening_to_messages()
{
    end_listening(false);
}

// The quit word is published under the reporter lock; the wait for the
// subscription thread happens outside it, since the thread may need that
// lock to finish the command it runs.
void ZCTolvaRedisReporter::end_listening(bool fromDestructor)
{
    Detail::NoThrowCode([&] {
        // In both cases waiting would never end: the subscription thread would wait for itself, or
        // it would need the reporter lock this thread holds. The listen lock is left alone too, as
        // its holder may be waiting for the subscription thread.
        if (is_on_subscription_thread() || is_locked_by_current_thread()) {
            // The thread ends by itself once its message is handled; it is
            // reaped by the next start or by the disconnect.
            ZCStReporterLock lock(*this);
            if (fromDestructor || mClient.is_connected())
                mClient.request_unsubscribe();
            return 0;
        }
        std::lock_guard<std::mutex> listen(mListenLock);
        {
            ZCStReporterLock lock(*this);
            // The destructor goes on even without a connection, because a subscription thread
            // still running would call back into this object.
            if (!fromDestructor && !mClient.is_connected())
                return 0;
            mClient.request_unsubscribe();
        }
        mClient.wait_for_unsubscribe();
        return 0;
    });
}

bool ZCTolvaRedisReporter::subscription_callback(const char* channel, const char* message, void* userData)
{
    if (userData == nullptr)
        return false;
    ZCTolvaRedisReporter* reporter = static_cast<ZCTolvaRedisReporter*>(userData);
    // The id is known only once the thread runs, so both callbacks store it on entry, before
    // anything can ask is_on_subscription_thread().
    reporter->mSubscriptionThread.store(CurrentThread());
    // Nothing a message does ends the listening by an exception.
    return Detail::NoThrow(true, [&] {
        return reporter->handle_message_from_redis_subscription(channel ? channel : "", message ? message : "");
    });
}

bool ZCTolvaRedisReporter::subscription_notice(ESubscriptionEvent event, long long count, void* userData)
{
    if (userData == nullptr)
        return false;
    ZCTolvaRedisReporter* reporter = static_cast<ZCTolvaRedisReporter*>(userData);
    reporter->mSubscriptionThread.store(CurrentThread());
    return Detail::NoThrow(false, [&] {
        ZCStReporterLock lock(*reporter);
        if (!reporter->mClient.is_connected())
            return false;
        switch (event) {
        case ESubscriptionEvent::eDropped:
            // The cast picks the overload. Where int64_t is not long long, a bare count would fit
            // the int64_t, double and bool forms equally well and not compile.
            reporter->report_runtime_detail(kDroppedField, int64_t(count));
            break;
        case ESubscriptionEvent::eLost:
            // Only the first report of a loss is written: count 1 sets the field to "lost" and
            // adds 1 to the losses, while 2, 3 and so on write nothing.
            if (count == 1) {
                reporter->report_runtime_detail(kSubscriptionField, "lost");
                reporter->increment_runtime_detail(kLossesField, 1);
            }
            break;
        case ESubscriptionEvent::eResubscribed:
            reporter->report_runtime_detail(kSubscriptionField, "subscribed");
            break;
        }
        // A write that found the server gone has closed the connection.
        return reporter->mClient.is_connected();
    });
}

bool ZCTolvaRedisReporter::handle_message_from_redis_subscription(const char* channel, const char* message)
{
    // Messages of other channels are ignored, yet the answer is true so that listening goes on.
    if (channel == nullptr || std::strcmp(channel, instance_name()) != 0)
        return true;
    if (message == nullptr)
        message = "";
    bool handled = false;
    // A failed match (an exception of the engine) leaves the message to the hook.
    Detail::NoThrow(0, [&] {
        // Built on first use and inside the guarded body, so an exception from building it is
        // caught too. "{subscribe: synth_2}" and "subscribe synth_2" both give "synth_2". White
        // space after the word is required, so "{subscribe:synth_2}" does not match and goes to
        // the hook.
        static const boost::regex subscribe("[{]?subscribe[:]?\\s+([^}]+)[}]?");
        boost::cmatch match;
        if (!boost::regex_match(message, match, subscribe) || match[1].length() == 0)
            return 0;
        // Set before the lookup: a subscribe message naming an unknown child is used up here and
        // does not reach the hook.
        handled = true;
        const ZCFixedString<255> name(match[1].first, std::size_t(match[1].length()));
        // Held while the child runs its command, so that remove_child cannot take the entry away
        // in the meantime.
        std::shared_lock<std::shared_mutex> children(mChildrenLock);
        auto found = mChildren.find(name);
        if (found != mChildren.end() && found->second != nullptr)
            found->second->send_text_command("{command: start-listening-to-redis-commands}");
        return 0;
    });
    if (handled)
        return true;
    return handle_message_from_redis_subscription_self(channel, message);
}

// The default hook accepts a message and does nothing; true keeps the listening going.
bool ZCTolvaRedisReporter::handle_message_from_redis_subscription_self(const char*, const char*)
{
    return true;
}

// Children.

void ZCTolvaRedisReporter::add_child(ZCPluginInstanceProxy* child, ZCFixedStringBase& name)
{
    Detail::NoThrowCode([&] {
        if (child == nullptr)
            return 0;
        // The child writes its instance name into name, before any lock is taken. An empty answer
        // ends the call with nothing registered.
        child->send_text_command("{command: get-redis-instance-name}", name);
        if (name.empty())
            return 0;
        std::unique_lock<std::shared_mutex> children(mChildrenLock);
        // A name already present gets the new pointer. The child stays the caller's and must be
        // removed before it is destroyed.
        mChildren[ZCFixedString<255>(name.c_str())] = child;
        std::string command = "{command: set-parent-redis-reporter, parent: ";
        // Quoted because a comma or a closing brace in the name would otherwise end the value
        // early inside the braces.
        AppendQuoted(command, instance_name());
        command += "}";
        // Runs with the child map locked for writing, so the child must not call this reporter's
        // child methods while it handles the command.
        child->send_text_command(command.c_str());
        ZCStReporterLock lock(*this);
        if (mClient.is_connected()) {
            const std::string list = std::string(instance_name()) + ":children";
            mClient.right_push_to_list_now(list.c_str(), name.c_str());
        }
        return 0;
    });
}

void ZCTolvaRedisReporter::remove_child(const char* name)
{
    Detail::NoThrowCode([&] {
        if (name == nullptr)
            return 0;
        std::unique_lock<std::shared_mutex> children(mChildrenLock);
        mChildren.erase(ZCFixedString<255>(name));
        ZCStReporterLock lock(*this);
        if (mClient.is_connected()) {
            const std::string list = std::string(instance_name()) + ":children";
            // Count 0 removes every entry equal to the name, which also covers a child that was
            // added more than once.
            mClient.remove_from_list_by_value_now(list.c_str(), name, 0);
        }
        return 0;
    });
}

void ZCTolvaRedisReporter::add_slot(const char* childName, ZCFixedStringBase& slotText, unsigned slot)
{
    Detail::NoThrowCode([&] {
        ZCStReporterLock lock(*this);
        if (!mClient.is_connected())
            return 0;
        // slotText receives the decimal text of slot, 3 giving "3", and is the field to pass to
        // remove_slot later. Without a connection it keeps its former content.
        slotText.clear();
        slotText << slot;
        const std::string slots = std::string(instance_name()) + ":slots";
        mClient.set_hash_item_now(slots.c_str(), slotText.c_str(), childName ? childName : "");
        return 0;
    });
}

void ZCTolvaRedisReporter::remove_slot(const char* slotText)
{
    Detail::NoThrowCode([&] {
        if (slotText == nullptr)
            return 0;
        ZCStReporterLock lock(*this);
        if (!mClient.is_connected())
            return 0;
        const std::string slots = std::string(instance_name()) + ":slots";
        mClient.del_hash_item_now(slots.c_str(), slotText);
        return 0;
    });
}

ZCPluginInstanceProxy* ZCTolvaRedisReporter::get_child(const char* name)
{
    if (name == nullptr)
        return nullptr;
    return Detail::NoThrow(static_cast<ZCPluginInstanceProxy*>(nullptr), [&] {
        // The lock covers the lookup only. The pointer is used after it is released, so the caller
        // must know that the child still lives.
        std::shared_lock<std::shared_mutex> children(mChildrenLock);
        auto found = mChildren.find(ZCFixedString<255>(name));
        return found == mChildren.end() ? nullptr : found->second;
    });
}

} // namespace Redis
TOLVA_END_NAMESPACE
