#pragma once
// Doubles around the reporter and the text-command handler: a child-instance
// proxy that records what it is sent, a handler with test commands, a
// reporter that runs the messages of its channel through a handler the way an
// instance's reporter does, and a gate a command can wait on.
#include "foundation/ZCStMemObj.h"
#include "remote/ZCTolvaRedisReporter.h"
#include "remote/ZCTolvaTextCommandHandler.h"

#include <yaml-cpp/yaml.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace tolva_test {

namespace tl = TOLVA_NAMESPACE;

template <class Condition> bool Eventually(Condition condition, int milliseconds = 3000)
{
    for (int waited = 0; waited < milliseconds; waited += 10) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
}

// Opened once; waiters pass from then on.
class Gate {
public:
    void Open()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_condition.notify_all();
    }
    void Wait()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_entered = true;
        m_condition.notify_all();
        m_condition.wait(lock, [&] { return m_open; });
    }
    // True once a waiter arrived.
    bool WaitForWaiter(int milliseconds = 3000)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_condition.wait_for(lock, std::chrono::milliseconds(milliseconds), [&] { return m_entered; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_condition;
    bool m_open = false;
    bool m_entered = false;
};

class RecordingProxy : public tl::ZCPluginInstanceProxy {
public:
    explicit RecordingProxy(std::string name = "") : m_name(std::move(name)) {}

    int send_text_command(const char* text, tl::ZCFixedStringBase& reply) override
    {
        Record(text);
        if (forward != nullptr) {
            tl::Utils::ZCStMemObj out;
            const int rc = forward(text, &out);
            reply.assign(out.GetPtr(), out.GetPtrSize());
            return rc;
        }
        if (std::string(text) == "{command: get-redis-instance-name}")
            reply = m_name.c_str();
        return 0;
    }
    int send_text_command(const char* text) override
    {
        Record(text);
        if (gate != nullptr)
            gate->Wait();
        if (afterGate)
            afterGate();
        return forward != nullptr ? forward(text, nullptr) : 0;
    }
    std::vector<std::string> Texts()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_texts;
    }

    // When set, commands run there instead (a real child's handler).
    std::function<int(const char*, tl::Utils::ZCStMemObj*)> forward;
    // Commands without a reply wait here first, then run afterGate.
    Gate* gate = nullptr;
    std::function<void()> afterGate;

private:
    void Record(const char* text)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_texts.emplace_back(text);
    }
    std::mutex m_mutex;
    std::vector<std::string> m_texts;
    std::string m_name;
};

// The base commands plus test commands; with baseOnly the table and class
// name are the base's alone.
class TestHandler : public tl::ZCTolvaTextCommandHandler {
public:
    explicit TestHandler(tl::Redis::ZCTolvaRedisReporter* reporter = nullptr, bool baseOnly = false)
        : m_reporter(reporter), m_baseOnly(baseOnly)
    {
        register_commands();
    }
    ~TestHandler() override
    {
        if (m_later.joinable())
            m_later.join();
    }

    void register_commands() override
    {
        register_base_commands();
        if (m_baseOnly)
            return;
        set_class_name("TestTextCommandHandler");
        register_command(
            "fail", [](const YAML::Node&, tl::Utils::ZCStMemObj*) { return -7; }, "Fails with -7.");
        register_command(
            "throw", [](const YAML::Node&, tl::Utils::ZCStMemObj*) -> int { throw std::runtime_error("test failure"); },
            "Throws.");
        register_command(
            "bad-alloc", [](const YAML::Node&, tl::Utils::ZCStMemObj*) -> int { throw std::bad_alloc(); },
            "Runs out of memory.");
        register_command(
            "read-number", [](const YAML::Node& command, tl::Utils::ZCStMemObj*) { return command["value"].as<int>(); },
            "Answers its value.");
        register_command(
            "wait",
            [this](const YAML::Node&, tl::Utils::ZCStMemObj*) {
                if (gate != nullptr)
                    gate->Wait();
                if (m_reporter != nullptr)
                    m_reporter->increment_runtime_detail("waited", 1);
                return 0;
            },
            "Waits for the gate, then counts.");
        register_command(
            "reply-later",
            [this](const YAML::Node&, tl::Utils::ZCStMemObj*) {
                ZSTakenReply reply;
                if (!take_over_reply(reply))
                    return -8;
                m_later = std::thread([this, reply] { laterResult = write_taken_reply(reply, 42); });
                return 0;
            },
            "Answers 42 from another thread.");
        register_command(
            std::string(127, 'n').c_str(), [](const YAML::Node&, tl::Utils::ZCStMemObj*) { return 3; }, "A long name.");
    }
    tl::Redis::ZCTolvaRedisReporter* get_redis_reporter() override { return m_reporter; }

    Gate* gate = nullptr;
    std::atomic<int> laterResult{1};

private:
    tl::Redis::ZCTolvaRedisReporter* m_reporter;
    bool m_baseOnly;
    std::thread m_later;
};

// Runs every ordinary message of its channel through a handler under the
// reporter lock and records the outcome, as an instance's reporter does.
class ListeningReporter : public tl::Redis::ZCTolvaRedisReporter {
public:
    ListeningReporter(const char* namePart, const char* collection = "test")
        : tl::Redis::ZCTolvaRedisReporter(namePart, collection)
    {
    }
    ~ListeningReporter() override { stop_listening_to_messages(); }

    bool handle_message_from_redis_subscription_self(const char*, const char* message) override
    {
        {
            std::lock_guard<std::mutex> lock(m_hookMutex);
            m_hookMessages.push_back(message);
        }
        if (handler == nullptr)
            return true;
        if (!is_connected())
            return false;
        std::optional<ZCStReporterLock> lock;
        if (lockAroundCommands)
            lock.emplace(*this);
        const int rc = handler->handle_text_commands(message, nullptr);
        report_runtime_detail("last_text_command", message);
        report_runtime_detail("last_text_command_retVal", int64_t(rc));
        increment_runtime_detail("num_text_commands", 1);
        return true;
    }
    const tl::Redis::ZTStack& Stack() const { return mClient.stack(); }
    void ClearStack() { mClient.clear_stack_and_argv(); }

    std::vector<std::string> HookMessages()
    {
        std::lock_guard<std::mutex> lock(m_hookMutex);
        return m_hookMessages;
    }

    tl::ZCTolvaTextCommandHandler* handler = nullptr;
    // As an instance's reporter does; off, a command waits outside the lock.
    bool lockAroundCommands = true;

private:
    std::mutex m_hookMutex;
    std::vector<std::string> m_hookMessages;
};

} // namespace tolva_test
