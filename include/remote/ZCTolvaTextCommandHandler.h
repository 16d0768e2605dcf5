#pragma once
// Runs commands written as YAML text: each command map names a registered
// command, which runs and may have its result code written to the places its
// "return-value" map names. The base registers the commands every handler
// has; derived handlers add theirs in register_commands.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace YAML {
class Node;
}

TOLVA_BEGIN_NAMESPACE

namespace Utils {
class ZCStMemObj;
}
namespace Redis {
class ZCTolvaRedisReporter;
}

class TOLVA_API ZCTolvaTextCommandHandler {
public:
    using ZTCommandFunc = std::function<int(const YAML::Node& command, Utils::ZCStMemObj* output)>;
    struct ZSCommandEntry {
        ZTCommandFunc handler;
        ZCFixedString<1023> help;
    };
    using ZTCommandTable = std::map<ZCFixedString<127>, ZSCommandEntry>;

    // The reply of a command that writes it itself, later or elsewhere: the
    // text before the result code ("<command-id>;" or empty) and a copy of
    // the "return-value" map.
    struct TOLVA_API ZSTakenReply {
        ZSTakenReply();
        ZSTakenReply(const ZSTakenReply& other);
        ZSTakenReply& operator=(const ZSTakenReply& other);
        ~ZSTakenReply();
        std::string prefix;
        std::unique_ptr<YAML::Node> places;
    };

    ZCTolvaTextCommandHandler();
    virtual ~ZCTolvaTextCommandHandler();
    ZCTolvaTextCommandHandler(const ZCTolvaTextCommandHandler&) = delete;
    ZCTolvaTextCommandHandler& operator=(const ZCTolvaTextCommandHandler&) = delete;

    virtual int handle_scalar_command(const char* text);
    virtual void register_commands() = 0;
    virtual Redis::ZCTolvaRedisReporter* get_redis_reporter();

    void register_base_commands();
    // Every command of the text; the result code of the last one run.
    int handle_text_commands(const char* text, Utils::ZCStMemObj* output);
    // One command and its reply: -1 when the map has no usable "command", else 0.
    int handle_text_command(const YAML::Node& command, Utils::ZCStMemObj* output);

    const char* class_name() const { return mClassName.c_str(); }
    const ZTCommandTable& commands() const { return mCommands; }

protected:
    // Replaces an entry of the same name.
    void register_command(const char* name, ZTCommandFunc handler, const char* help);
    template <class Handler>
    void register_command(const char* name, int (Handler::*member)(const YAML::Node&, Utils::ZCStMemObj*),
                          const char* help)
    {
        Handler* self = static_cast<Handler*>(this);
        register_command(
            name,
            [self, member](const YAML::Node& command, Utils::ZCStMemObj* output) {
                return (self->*member)(command, output);
            },
            help);
    }
    void set_class_name(const char* name) { mClassName = name; }

    // Inside a running command: takes its reply over, so the handler writes
    // none. False when the command has no reply to write.
    bool take_over_reply(ZSTakenReply& reply);
    // Writes a taken reply with the result code through the reporter.
    int write_taken_reply(const ZSTakenReply& reply, int rc);

private:
    int run_text_command(const YAML::Node& command, Utils::ZCStMemObj* output, int& rc);

    int start_listening_command(const YAML::Node& command, Utils::ZCStMemObj* output);
    int stop_listening_command(const YAML::Node& command, Utils::ZCStMemObj* output);
    int set_parent_command(const YAML::Node& command, Utils::ZCStMemObj* output);
    int commands_help_command(const YAML::Node& command, Utils::ZCStMemObj* output);
    int ping_command(const YAML::Node& command, Utils::ZCStMemObj* output);
    int get_instance_name_command(const YAML::Node& command, Utils::ZCStMemObj* output);

    ZCFixedString<63> mClassName;
    ZTCommandTable mCommands;
};

TOLVA_END_NAMESPACE
