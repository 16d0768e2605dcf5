#pragma once
// The text-command handler of one plug-in instance: the base commands and
// those that drive the instance from outside (presets, setups, controllers,
// reports, undo, plug-in values, chainer children). GUI work runs on the
// thread that made the handler (the algorithm's): from any other thread it
// is posted to the handler's hidden window and runs when that thread pumps
// its messages; such a command's reply is written after its GUI part ran.
// And the one place where the handler's layer registers how the algorithm
// makes its handler.
#include "foundation/TolvaNamespace.h"
#include "remote/ZCTolvaTextCommandHandler.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

TOLVA_BEGIN_NAMESPACE

class cALGORITHM;
class ZCPluginRedisReporter;
class ZCGUIWorkQueue;

class TOLVA_API ZCPluginTextCommandHandler : public ZCTolvaTextCommandHandler {
public:
    explicit ZCPluginTextCommandHandler(cALGORITHM* algorithm);
    ~ZCPluginTextCommandHandler() override;

    void register_commands() override;
    Redis::ZCTolvaRedisReporter* get_redis_reporter() override;

    // The reporter when it exists and is valid, else null.
    ZCPluginRedisReporter* usable_reporter();
    cALGORITHM* algorithm() const { return m_Algorithm; }
    // Runs the GUI work posted from other threads; answers how many ran.
    // Called by the handler's window on its own thread.
    unsigned run_posted_gui_work();
    // Work waiting for the creating thread.
    size_t pending_gui_work() const;

    // The message the hidden window receives (the user range of the messages).
    static constexpr uint32_t kRunGUIWorkMessage = 1024 + 0x41;
    static const char* const kWindowClassName;

private:
    int load_preset_command(const YAML::Node& command, Utils::ZCStMemObj* output);
    int save_preset_command(const YAML::Node& command, Utils::ZCStMemObj* output);
    int report_params_command(const YAML::Node& command, Utils::ZCStMemObj* output);
    int set_controller_value_command(const YAML::Node& command, Utils::ZCStMemObj* output);
    int change_active_setup_command(const YAML::Node& command, Utils::ZCStMemObj* output);
    int record_undo_command(const YAML::Node& command, Utils::ZCStMemObj* output);
    int report_controls_command(const YAML::Node& command, Utils::ZCStMemObj* output);
    int chainer_command(const YAML::Node& command, Utils::ZCStMemObj* output);
    int plugin_value_command(const YAML::Node& command, Utils::ZCStMemObj* output);
    int deselect_all_controls_command(const YAML::Node& command, Utils::ZCStMemObj* output);

    // On the creating thread the work runs at once; elsewhere it is queued
    // with the command's reply, which is written with rc after it ran.
    // Answers rc.
    int run_on_creating_thread(std::function<void()> work, int rc);

    struct ZSGUIWork {
        std::function<void()> work;
        int rc = 0;
        bool replies = false;
        ZSTakenReply reply;
    };

    cALGORITHM* m_Algorithm;
    std::thread::id m_CreatingThread;
    std::unique_ptr<ZCGUIWorkQueue> m_GUIWork;
};

// How the algorithm makes, runs and ends its handler.
struct TOLVA_API ZSTextCommandHandlerMaker {
    ZCPluginTextCommandHandler* (*Create)(cALGORITHM* algorithm) = nullptr;
    void (*Destroy)(ZCPluginTextCommandHandler* handler) = nullptr;
    int32_t (*Run)(ZCPluginTextCommandHandler* handler, const char* text, Utils::ZCStMemObj* output) = nullptr;
};

// Null (the default) leaves every algorithm without a handler. The record is copied.
TOLVA_API void SetTextCommandHandlerMaker(const ZSTextCommandHandlerMaker* maker);
TOLVA_API ZSTextCommandHandlerMaker GetTextCommandHandlerMaker();
// The handler's own maker, which the library registers.
TOLVA_API const ZSTextCommandHandlerMaker& LibraryTextCommandHandlerMaker();

TOLVA_END_NAMESPACE
