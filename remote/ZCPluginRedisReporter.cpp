#include "remote/ZCPluginRedisReporter.h"

#include "algorithm/ZCExportItem.h"
#include "algorithm/cALGORITHM.h"
#include "component/TolvaComponentInfo.h"
#include "foundation/ZUNoThrow.h"
#include "gui/CStandardGUI_X.h"
#include "gui/ZCAutomationManager.h"
#include "gui/ZCBaseControl.h"
#include "gui/ZCGUIControl.h"
#include "gui/ZCParamRegistrationData.h"

#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <string>

TOLVA_BEGIN_NAMESPACE

const char* const ZCPluginRedisReporter::kGUINotInitializedText =
    "Which part of \"GUI not initialized\" don't you understand?";

namespace {

using Redis::ZCRedisConnection;
using Redis::ZTStack;

ZCFixedString<127> NamePart(const TolvaComponentInfo& info)
{
    ZCFixedString<127> name(info.shortName.c_str());
    name.append(":");
    name.append(info.componentSubType.Text().c_str());
    return name;
}

// Small numbers, given on first sight, that tell objects and functions
// apart without writing addresses out of the process; 0 for none.
uint64_t IdentityOf(const void* object)
{
    if (object == nullptr)
        return 0;
    static std::mutex lock;
    static std::map<const void*, uint64_t> identities;
    std::lock_guard<std::mutex> guard(lock);
    return identities.emplace(object, identities.size() + 1).first->second;
}
template <class F> uint64_t FunctionIdentity(F function)
{
    return IdentityOf(function != nullptr ? reinterpret_cast<const void*>(function) : nullptr);
}

// The algorithm lock for one item's copy.
class ZCStAlgLock {
public:
    explicit ZCStAlgLock(cALGORITHM& algorithm) : m_Algorithm(algorithm) { m_Algorithm.LockAlg(); }
    ~ZCStAlgLock() { m_Algorithm.UnLockAlg(); }
    ZCStAlgLock(const ZCStAlgLock&) = delete;
    ZCStAlgLock& operator=(const ZCStAlgLock&) = delete;

private:
    cALGORITHM& m_Algorithm;
};

// Copies one item's fields under the algorithm lock, then appends them to
// the client's stack; fill answers false when there is no such item.
template <class Client, class Fill> int AppendCopied(Client& client, cALGORITHM& algorithm, Fill fill)
{
    ZTStack fields;
    {
        ZCStAlgLock algLock(algorithm);
        if (!fill(fields))
            return 0;
    }
    for (const auto& [name, value] : fields)
        client.append_key_value_to_stack(name.c_str(), value);
    return 0;
}

void PushTime(const char* field, ZTStack& stack)
{
    char text[64] = "";
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) != nullptr)
        std::strftime(text, sizeof(text), "%Y/%m/%d-%H:%M:%S", &local);
    ZCRedisConnection::append_key_value_to_stack(field, text, stack);
}

void Push(const char* field, const char* text, ZTStack& stack)
{
    ZCRedisConnection::append_key_value_to_stack(field, text, stack);
}
void Push(const char* field, const ZCFixedStringBase& text, ZTStack& stack)
{
    ZCRedisConnection::append_key_value_to_stack(field, text, stack);
}
void Push(const char* field, long long value, ZTStack& stack)
{
    ZCRedisConnection::append_key_value_to_stack(field, value, stack);
}
void Push(const char* field, double value, ZTStack& stack)
{
    ZCRedisConnection::append_key_value_to_stack(field, value, stack);
}
void Push(const char* field, bool value, ZTStack& stack)
{
    ZCRedisConnection::append_key_value_to_stack(field, value, stack);
}
void PushUnsigned(const char* field, uint64_t value, ZTStack& stack)
{
    ZCFixedString<31> text;
    text << (unsigned long long)value;
    Push(field, text, stack);
}
void PushPair(const char* field, double first, double second, ZTStack& stack)
{
    ZCFixedString<1023> text;
    const double values[2] = {first, second};
    AppendJoined(text, ",", values, values + 2);
    Push(field, text, stack);
}
void PushList(const char* field, const std::vector<double>& values, ZTStack& stack)
{
    ZCFixedString<1023> text;
    AppendJoined(text, ",", values.begin(), values.end());
    Push(field, text, stack);
}

const char* ParamTypeName(int type)
{
    switch (type) {
    case -1:
        return "eParamTypeNotSet";
    case 0:
        return "eParamTypeDiscrete";
    case 1:
        return "eParamTypeContinuous";
    default:
        return "unknown";
    }
}

void PushParam(const sCONTROL_PARAM& p, uint32_t index, ZTStack& s)
{
    Push("name", p.m_Name, s);
    Push("id", (long long)index, s);
    PushTime("time", s);
    {
        ZCFixedString<63> text;
        text << p.m_bDisabled[0];
        text.append(",");
        text << p.m_bDisabled[1];
        Push("bDisabled", text, s);
    }
    PushPair("dState", p.m_dState[0], p.m_dState[1], s);
    PushPair("dRealWorld", p.m_dRealWorld[0], p.m_dRealWorld[1], s);
    Push("dInitialState", p.m_dInitialState, s);
    Push("dInitialRealWorld", p.m_dInitialRealWorld, s);
    Push("dResetState", p.m_dResetState, s);
    Push("dResetRealWorld", p.m_dResetRealWorld, s);
    Push("ParamType", ParamTypeName(int(p.m_ParamType)), s);
    Push("ScaleInfo.a", p.m_ScaleInfo.a, s);
    Push("ScaleInfo.b", p.m_ScaleInfo.b, s);
    Push("ScaleInfo.c", p.m_ScaleInfo.c, s);
    Push("ScaleInfo.Quantize", p.m_ScaleInfo.Quantize, s);
    Push("ScaleInfo.OverQuantize", p.m_ScaleInfo.OverQuantize, s);
    PushList("m_dvRealWorld", p.m_ScaleInfo.m_dvRealWorld, s);
    PushList("m_dvState", p.m_ScaleInfo.m_dvState, s);
    Push("mLabelString", p.m_LabelString, s);
    Push("mUnitsString", p.m_UnitsString, s);
    Push("mValueString", p.m_ValueString, s);
    Push("ToUpdate", (long long)p.m_ToUpdate, s);
    Push("m_lCurrentImageIndex", (long long)p.m_CurrentImageIndexes[0], s);
    Push("m_lCurrentImageSubIndex", (long long)p.m_CurrentImageIndexes[1], s);
    {
        ZCFixedString<63> text;
        text << (unsigned long long)IdentityOf(p.m_GraphData[0]);
        text.append(",");
        text << (unsigned long long)IdentityOf(p.m_GraphData[1]);
        Push("m_pGraphData", text, s);
    }
    Push("m_dMouseAcceleration", p.m_MouseAcceleration, s);
    Push("m_scale_type", p.m_scale_type, s);
    PushUnsigned("ScaleFunc", FunctionIdentity(p.m_ScaleFunc), s);
    PushUnsigned("InverseScaleFunc", FunctionIdentity(p.m_InverseScaleFunc), s);
    PushUnsigned("vfpMouseDeltaFunc", FunctionIdentity(p.m_MouseDeltaFunc), s);
    Push("m_nStatesNum", (long long)p.m_nStatesNum, s);
    Push("m_dStateStep", p.m_dStateStep, s);
    Push("m_sDisplayFuncName", p.m_sDisplayFuncName, s);
    {
        ZCFixedString<1023> text;
        AppendJoined(text, "; ", p.m_svDisplayNames.begin(), p.m_svDisplayNames.end());
        Push("m_svDisplayNames", text, s);
    }
    Push("m_dOriginalDragState", p.m_DragStartState, s);
    Push("m_dOriginalDragRealWorld", p.m_DragStartRealWorld, s);
    PushUnsigned("m_uiBatchIndex", p.m_SubViewRegistration[0], s);
    PushUnsigned("m_uiControlIndex", p.m_SubViewRegistration[1], s);
    {
        ZCFixedString<1023> text;
        AppendJoined(text, ",", p.m_SubViewIndexes.begin(), p.m_SubViewIndexes.end());
        Push("m_vSubViewIndexes", text, s);
    }
}

void PushBaseControl(uint32_t index, const ZCBaseControl& control, ZTStack& s)
{
    Push("id", (long long)index, s);
    PushTime("time", s);
    Push("name", control.GetNamePtr(), s);
    Push("m_iLeadAutomatedParam", (long long)int32_t(control.GetLeadParamID()), s);
    const ZCBaseControl::ParamDataVec& registrations = control.GetParamDataVec();
    Push("num_registered_params", (long long)registrations.size(), s);
    ZCFixedString<1023> ids;
    for (size_t i = 0; i < registrations.size(); ++i) {
        if (i > 0)
            ids.append(",");
        ids << registrations[i].GetParamID();
    }
    Push("registered_params", ids, s);
}

void PushGUIControl(uint32_t index, const ZCGUIControl& control, ZTStack& s)
{
    PushBaseControl(index, control, s);
    Push("current_selection_level", (long long)control.GetSelection(), s);
    Push("min_selection_level", (long long)control.GetMinSelection(), s);
    Push("max_selection_level", (long long)control.GetMaxSelection(), s);
    Push("selection_mod", (long long)control.GetMode(), s);
    Push("m_bHidden", control.IsHidden(), s);
    Push("m_hoverState", ZCMouseHover::HoverStateToText(control.GetHoverState()), s);
    Push("m_lastHoverState", ZCMouseHover::HoverStateToText(control.GetLastHoverState()), s);
    Push("m_ulStartTime", control.GetHoverStartTime(), s);
    Push("m_bMeasureTime", control.GetMeasureTime(), s);
    Push("m_isNoAlwaysDraw", control.GetIsNoAlwaysDraw(), s);
    Push("m_bDisabled", control.IsDisabled(), s);
    Push("m_bMouseOver", control.IsMouseOver(), s);
    Push("m_bInAutomationMode", control.IsInAutomationMode(), s);
    Push("m_bMouseUpHandledByTouch", control.GetSkipNextMouseUp(), s);
    Push("m_bMouseDownHandledByTouch", control.GetSkipNextMouseDown(), s);
    Push("m_offsetAtMouseUp", control.GetOffsetAtMouseUp(), s);
    Push("m_dNextDifState", control.GetStepDirection(), s);
    Push("m_MaxSelectionLevel", (long long)control.GetMaxSelectionMember(), s);
    Push("m_GUIControlClass", control.GetControlClass(), s);
    Push("m_FatherControlName", control.GetFatherControlName(), s);
    Push("m_acceptableCharactersForTextEntry", control.GetAcceptableCharactersForTextEntry(), s);
    Push("IsChild", control.IsChild(), s);
    Push("CanEnterText", control.CanEnterText(), s);
    Push("WhichParamIndexCanEnterText", (long long)control.WhichParamIndexCanEnterText(), s);
}

void PushAutomationControl(uint32_t index, const ZCAutomationControl& control, ZTStack& s)
{
    PushBaseControl(index, control, s);
    Push("m_automationRefCon1", (long long)control.GetAutomationRefCon1(), s);
    Push("m_automationRefCon2", (long long)control.GetAutomationRefCon2(), s);
    Push("m_Touched", control.GetTouched(), s);
    Push("m_bMIDILearnMode", control.GetMIDILearnMode(), s);
    Push("m_lMIDIEventType", (long long)control.GetMIDIEventType(), s);
    Push("m_lMIDIControlID", (long long)control.GetMIDIControlID(), s);
    Push("m_lMIDIGroup", (long long)control.GetMIDIGroup(), s);
    Push("m_lMIDIChannel", (long long)control.GetMIDIChannel(), s);
    Push("m_ControlSurfaceDisplay", (long long)control.GetControlSurfaceDisplay(), s);
}

// The hash key of one item: the prefix and the name (sort "name") or the index, cut at 255.
ZCFixedString<255> ItemKey(const char* prefix, const char* sort, const char* name, uint32_t index)
{
    ZCFixedString<255> key(prefix);
    if (sort != nullptr && std::strcmp(sort, "name") == 0)
        key.append(name != nullptr ? name : "");
    else
        key << index;
    return key;
}

} // namespace

ZCPluginRedisReporter::ZCPluginRedisReporter(const TolvaComponentInfo& info, cALGORITHM* algorithm)
    : ZCTolvaRedisReporter(NamePart(info).c_str(), "active_plugins"), m_Info(info), m_Algorithm(algorithm)
{
}

ZCPluginRedisReporter::~ZCPluginRedisReporter() = default;

void ZCPluginRedisReporter::set_alg(cALGORITHM* algorithm)
{
    ZCStReporterLock lock(*this);
    m_Algorithm = algorithm;
}

void ZCPluginRedisReporter::report_instance()
{
    Detail::NoThrowCode([&] {
        ZCStReporterLock lock(*this);
        if (!mClient.is_connected())
            return 0;
        mClient.append_key_value_to_stack("is chainer", m_IsChainer);
        report_ComponentInfo(mClient.instance_name(), m_Info, true);
        mClient.set_hash_from_stack_now(mClient.instance_name());
        return 0;
    });
}

void ZCPluginRedisReporter::append_param_to_stack(uint32_t index)
{
    Detail::NoThrowCode([&] {
        ZCStReporterLock lock(*this);
        if (!mClient.is_connected() || m_Algorithm == nullptr)
            return 0;
        return AppendCopied(mClient, *m_Algorithm, [&](ZTStack& fields) {
            if (index >= m_Algorithm->GetNumParams())
                return false;
            PushParam(m_Algorithm->GetParam(index), index, fields);
            return true;
        });
    });
}

void ZCPluginRedisReporter::append_automation_control_to_stack(uint32_t index)
{
    Detail::NoThrowCode([&] {
        ZCStReporterLock lock(*this);
        if (!mClient.is_connected() || m_Algorithm == nullptr)
            return 0;
        return AppendCopied(mClient, *m_Algorithm, [&](ZTStack& fields) {
            if (int64_t(index) >= int64_t(m_Algorithm->GetNumAutomationControllers()))
                return false;
            const ZCAutomationControl* control = m_Algorithm->GetAutomationControl(int32_t(index));
            if (control == nullptr)
                return false;
            PushAutomationControl(index, *control, fields);
            return true;
        });
    });
}

void ZCPluginRedisReporter::append_gui_control_to_stack(uint32_t index)
{
    Detail::NoThrowCode([&] {
        ZCStReporterLock lock(*this);
        if (!mClient.is_connected() || m_Algorithm == nullptr)
            return 0;
        return AppendCopied(mClient, *m_Algorithm, [&](ZTStack& fields) {
            CStandardGUI_X* gui = m_Algorithm->GetGUI();
            const ZCGUIControl* control = gui != nullptr ? gui->GetControlPtrByIndex(static_cast<int>(index)) : nullptr;
            if (control == nullptr)
                return false;
            PushGUIControl(index, *control, fields);
            return true;
        });
    });
}

void ZCPluginRedisReporter::append_base_control_to_stack(uint32_t index, const ZCBaseControl& control)
{
    Detail::NoThrowCode([&] {
        ZCStReporterLock lock(*this);
        if (!mClient.is_connected())
            return 0;
        ZTStack fields;
        PushBaseControl(index, control, fields);
        for (const auto& [name, value] : fields)
            mClient.append_key_value_to_stack(name.c_str(), value);
        return 0;
    });
}

// Each item's fields are copied under the algorithm lock, which the host,
// UI and message threads take to change them, and queued after it; the
// replies of all the writes are read at the end, in one round trip.
void ZCPluginRedisReporter::report_params(const char* sort)
{
    Detail::NoThrowCode([&] {
        ZCStReporterLock lock(*this);
        if (!mClient.is_connected() || m_Algorithm == nullptr)
            return 0;
        const std::string prefix = std::string(instance_name()) + ":params:";
        ZTStack fields;
        for (uint32_t index = 0;; ++index) {
            fields.clear();
            {
                ZCStAlgLock algLock(*m_Algorithm);
                if (index >= m_Algorithm->GetNumParams())
                    break;
                PushParam(m_Algorithm->GetParam(index), index, fields);
            }
            const ZCFixedString<255> key = ItemKey(prefix.c_str(), sort, fields.front().second.c_str(), index);
            mClient.set_hash_from_stack_pending(key.c_str(), fields);
        }
        mClient.commit_pending_commands();
        return 0;
    });
}

void ZCPluginRedisReporter::report_automation_controls(const char* sort)
{
    Detail::NoThrowCode([&] {
        ZCStReporterLock lock(*this);
        if (!mClient.is_connected() || m_Algorithm == nullptr)
            return 0;
        const std::string prefix = std::string(instance_name()) + ":automation_controls:";
        ZTStack fields;
        ZCFixedString<63> name;
        for (uint32_t index = 0;; ++index) {
            fields.clear();
            {
                ZCStAlgLock algLock(*m_Algorithm);
                if (int64_t(index) >= int64_t(m_Algorithm->GetNumAutomationControllers()))
                    break;
                const ZCAutomationControl* control = m_Algorithm->GetAutomationControl(int32_t(index));
                if (control == nullptr)
                    continue;
                name = control->GetNamePtr();
                PushAutomationControl(index, *control, fields);
            }
            const ZCFixedString<255> key = ItemKey(prefix.c_str(), sort, name.c_str(), index);
            mClient.set_hash_from_stack_now(key.c_str(), fields);
        }
        return 0;
    });
}

void ZCPluginRedisReporter::report_gui_controls(const char* sort)
{
    Detail::NoThrowCode([&] {
        ZCStReporterLock lock(*this);
        if (!mClient.is_connected() || m_Algorithm == nullptr)
            return 0;
        const std::string prefix = std::string(instance_name()) + ":gui_controls:";
        const std::string notInitialized = prefix + ":gui_not_initialized";
        CStandardGUI_X* gui = m_Algorithm->GetGUI();
        if (gui == nullptr) {
            mClient.set_value_now(notInitialized.c_str(), kGUINotInitializedText);
            return 0;
        }
        mClient.del_key_now(notInitialized.c_str());
        const uint32_t count = gui->GetNumGUIControllers();
        ZTStack fields;
        ZCFixedString<63> name;
        for (uint32_t index = 0; index < count; ++index) {
            fields.clear();
            {
                ZCStAlgLock algLock(*m_Algorithm);
                const ZCGUIControl* control = gui->GetControlPtrByIndex(static_cast<int>(index));
                if (control == nullptr)
                    continue;
                name = control->GetNamePtr();
                PushGUIControl(index, *control, fields);
            }
            const ZCFixedString<255> key = ItemKey(prefix.c_str(), sort, name.c_str(), index);
            mClient.set_hash_from_stack_now(key.c_str(), fields);
        }
        return 0;
    });
}

void ZCPluginRedisReporter::report_controls(const char* which, const char* sort)
{
    if (which == nullptr)
        return;
    if (std::strcmp(which, "auto") == 0)
        report_automation_controls(sort);
    else if (std::strcmp(which, "gui") == 0)
        report_gui_controls(sort);
}

int64_t ZCPluginRedisReporter::report_counter(const char* field, int64_t amount)
{
    return increment_runtime_detail(field, amount);
}

bool ZCPluginRedisReporter::handle_message_from_redis_subscription_self(const char*, const char* message)
{
    if (!is_connected())
        return false;
    ZCStReporterLock lock(*this);
    cALGORITHM* algorithm = m_Algorithm;
    const int32_t rc = algorithm != nullptr ? algorithm->TextCommand(message, nullptr) : int32_t(eNotImplemented);
    report_runtime_detail("last_text_command", message);
    report_runtime_detail("last_text_command_retVal", int64_t(rc));
    increment_runtime_detail("num_text_commands", 1);
    return true;
}

TOLVA_END_NAMESPACE
