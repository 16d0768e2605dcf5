// Arbitrary text published on a plug-in instance's command channel of a real
// redis-server, as any client could: it reaches the reporter through its
// subscription (the channel's messages, the children's subscribe requests,
// the quit word) and runs as text commands. Bytes after a line "#preset" are
// a preset the commands may load. After every message the instance must
// still answer: a ping published after it is answered within 10 s (a
// subscription that a command or the quit word ended is started again), a
// message on another channel is ignored, states stay within 0..1000 and the
// active setup is A or B.
#include "fuzz/FuzzRedisPlugin.h"

#include "platform/PlatformWindows.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>

namespace tl = TOLVA_NAMESPACE;
using tolva_fuzz::Check;
using tolva_fuzz::PluginInstance;

namespace {

// Publishes pings with return values until one comes back; restarts the
// subscription whenever it has ended.
bool Answered(PluginInstance& p, long long id)
{
    const std::string marker =
        "{command: ping, return-value: {command-id: " + std::to_string(id) + ", list-right: tl:fuzz:marker}}";
    const std::string wanted = std::to_string(id) + ";0";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    auto nextPublish = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < deadline) {
        if (!p.reporter->listening())
            p.reporter->start_listening_to_messages();
        if (std::chrono::steady_clock::now() >= nextPublish) {
            p.helper.publish_now(p.reporter->instance_name(), marker.c_str());
            nextPublish = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
        }
        tl::Platform::PumpWindowMessages();
        for (;;) {
            const tl::ZCFixedString<1023> reply = p.helper.left_pop_list_value("tl:fuzz:marker");
            if (reply.empty())
                break;
            if (reply == wanted.c_str())
                return true;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static PluginInstance& p = PluginInstance::Get("tolva_fuzz_subscription");
    static long long id = 0;
    if (++id % 4096 == 0)
        p.helper.erase_everything();

    const std::string message = p.TakePreset(data, size);
    if (!p.reporter->listening()) {
        p.reporter->start_listening_to_messages();
        Check(Answered(p, ++id));
    }
    p.helper.publish_now(p.reporter->instance_name(), message.c_str());
    Check(Answered(p, ++id));
    Check(p.reporter->handle_message_from_redis_subscription("tl:fuzz:elsewhere", message.c_str()));
    p.plugin->CheckParams();
    Check(p.reporter->is_connected());
    return 0;
}
