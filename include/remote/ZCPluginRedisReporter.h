#pragma once
// The reporter of one plug-in instance: named after its component, it writes
// the instance hash, reports parameters, automation controls and GUI
// controls as one hash each, keeps counters and runs the text commands of
// its channel through the algorithm.
#include "foundation/TolvaNamespace.h"
#include "remote/ZCTolvaRedisReporter.h"

#include <cstdint>

TOLVA_BEGIN_NAMESPACE

class cALGORITHM;
class ZCBaseControl;
struct TolvaComponentInfo;

class TOLVA_API ZCPluginRedisReporter : public Redis::ZCTolvaRedisReporter {
public:
    ZCPluginRedisReporter(const TolvaComponentInfo& info, cALGORITHM* algorithm);
    ~ZCPluginRedisReporter() override;

    void set_alg(cALGORITHM* algorithm);
    cALGORITHM* get_alg() const { return m_Algorithm; }
    bool is_chainer() const { return m_IsChainer; }

    void report_instance() override;
    void report_params(const char* sort);
    void report_automation_controls(const char* sort);
    // Reads the GUI's controls: run it on the thread that owns the GUI.
    void report_gui_controls(const char* sort);
    // "auto" or "gui", exactly; anything else reports nothing.
    void report_controls(const char* which, const char* sort);
    // -1 when not connected.
    int64_t report_counter(const char* field, int64_t amount);

    // Push onto the client's stack of fields; the caller sends them.
    void append_param_to_stack(uint32_t index);
    void append_automation_control_to_stack(uint32_t index);
    void append_gui_control_to_stack(uint32_t index);
    void append_base_control_to_stack(uint32_t index, const ZCBaseControl& control);

    bool handle_message_from_redis_subscription_self(const char* channel, const char* message) override;

    static const char* const kGUINotInitializedText;

private:
    const TolvaComponentInfo& m_Info;
    cALGORITHM* m_Algorithm;
    bool m_IsChainer = false;
};

TOLVA_END_NAMESPACE
