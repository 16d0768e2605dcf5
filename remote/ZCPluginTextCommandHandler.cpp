#include "remote/ZCPluginTextCommandHandler.h"

#include "algorithm/cALGORITHM.h"
#include "foundation/EPluginSetup.h"
#include "foundation/ZCFourCC.h"
#include "foundation/ZCStMemObj.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "gui/CStandardGUI_X.h"
#include "gui/ZCGUIWorkQueue.h"
#include "presets/UndoAPI.h"
#include "remote/ZCPluginRedisReporter.h"

#include <yaml-cpp/yaml.h>

#include <cctype>
#include <limits>
#include <memory>
#include <optional>
#include <string>

TOLVA_BEGIN_NAMESPACE

const char* const ZCPluginTextCommandHandler::kWindowClassName = "TolvaTextCommandWindowClass";

namespace {

constexpr uint32_t kPresetChunkCode = 0x58507374; // 'XPst'
const char kWindowTitle[] = "TolvaTextCommandWindow";
const char kDocumentation[] = "README.md#text-commands";

// A scalar argument cut to 15 characters, or the default when it is not
// given; any other kind raises the YAML error.
std::string ShortArgument(const YAML::Node& command, const char* name, const char* fallback)
{
    const YAML::Node value = command[name];
    if (!value.IsDefined() || value.IsNull())
        return fallback;
    std::string text = value.as<std::string>();
    if (text.size() > 15)
        text.resize(15);
    return text;
}

class ZCStAlgLock {
public:
    explicit ZCStAlgLock(cALGORITHM& algorithm) : m_Algorithm(algorithm) { m_Algorithm.LockAlg(); }
    ~ZCStAlgLock() { m_Algorithm.UnLockAlg(); }
    ZCStAlgLock(const ZCStAlgLock&) = delete;
    ZCStAlgLock& operator=(const ZCStAlgLock&) = delete;

private:
    cALGORITHM& m_Algorithm;
};

std::string Help(const char* text, const char* tail = "")
{
    return std::string(text) + kDocumentation + tail;
}

} // namespace

ZCPluginTextCommandHandler::ZCPluginTextCommandHandler(cALGORITHM* algorithm)
    : m_Algorithm(algorithm), m_CreatingThread(std::this_thread::get_id())
{
    register_commands();
    Detail::NoThrowCode([&] {
        m_GUIWork = std::make_unique<ZCGUIWorkQueue>(kWindowClassName, kWindowTitle, kRunGUIWorkMessage);
        return 0;
    });
}

// Work still queued is dropped with the queue.
ZCPluginTextCommandHandler::~ZCPluginTextCommandHandler() = default;

Redis::ZCTolvaRedisReporter* ZCPluginTextCommandHandler::get_redis_reporter()
{
    return m_Algorithm != nullptr ? m_Algorithm->GetRedisReporter() : nullptr;
}

ZCPluginRedisReporter* ZCPluginTextCommandHandler::usable_reporter()
{
    auto* reporter = dynamic_cast<ZCPluginRedisReporter*>(get_redis_reporter());
    return reporter != nullptr && reporter->IsValid() ? reporter : nullptr;
}

void ZCPluginTextCommandHandler::register_commands()
{
    register_base_commands();
    set_class_name("ZCPluginTextCommandHandler");
    using Self = ZCPluginTextCommandHandler;
    register_command(
        "load-preset", &Self::load_preset_command,
        Help("Load a preset to the [lugin.\nExample: \"{command: load-preset, input: {path: /a/b/c/preset.xps}, "
             "return-value: {list-right: tl:load-preset-command results}}\". For optional values to output and "
             "return-value sections see ")
            .c_str());
    register_command(
        "save-preset", &Self::save_preset_command,
        Help("Save a preset from the plugin.\nExample: \"{command: save-preset, output: {path: /a/b/c/preset.xps}, "
             "return-value: {list-right: tl:save-preset-command results}}\". For optional values to output and "
             "return-value sections see ",
             ".")
            .c_str());
    register_command("report-params", &Self::report_params_command,
                     "Report the plugin's params to redis. Params will appear under a hash keys such as "
                     "tl:active_plugins:Skellan Amp Stereo:13:params:... Output can be sorted by id or "
                     "name.\nExample: \"{command: report-params, sort-by: name}\".");
    register_command("set-controller-value", &Self::set_controller_value_command,
                     "Set the value of a specific plugin controller.\nExample: \"{command: set-controller-value, "
                     "controller: 17, value: 12.36}\",");
    register_command("change-active-setup", &Self::change_active_setup_command,
                     "Change the active setup of the plugin to either A, B or toggle to the next one.\nExample: "
                     "\"{command: change-active-setup, setup: A}\", values for setup section can be either A, B or "
                     "Toggle");
    register_command("record-undo", &Self::record_undo_command,
                     "Record an undo event.\nExample: \"{command: record-undo}\"");
    register_command("report-controls", &Self::report_controls_command,
                     "Report the plugin's controls to redis. Controls will appear under a hash keys such as "
                     "tl:active_plugins:Skellan Amp Stereo:13:automation_controls|gui_controls:....\nExample: "
                     "\"{command: report-controls, which: auto, sort-by: name}\", values for which section can be "
                     "either auto, or gui, values for sort section can be name or id");
    register_command("add-child-plugin", &Self::chainer_command,
                     "Insert child plugis to chainer's slot.\nExample: \"{command: add-child-plugin, slot: 1}\"");
    register_command("remove-child-plugin", &Self::chainer_command,
                     "Remove child plugin from chainer's slot.\nExample: \"{command: remove-child-plugin, slot: "
                     "1}\"");
    register_command("move-child-plugin", &Self::chainer_command,
                     "Move child plugin from slot to slot.\nExample: \"{command: move-child-plugin, src_slot: 1, "
                     "dst_slot: 3}\"");
    register_command("enable-child-plugin", &Self::chainer_command,
                     "Enable child plugin.\nExample: \"{command: enable-child-plugin, slot: 1}\"");
    register_command("disable-child-plugin", &Self::chainer_command,
                     "Disable child plugin.\nExample: \"{command: disable-child-plugin, src_slot: 1}\"");
    register_command("select-child-plugin", &Self::chainer_command,
                     "Select child plugin and show it's GUI.\nExample: \"{command: select-child-plugin, src_slot: "
                     "1}\"");
    register_command("hide-child-plugin", &Self::chainer_command,
                     "Hides child's plugin GUI.\nExample: \"{command: hide-child-plugin, src_slot: 1}\"");
    register_command("toggle-offload", &Self::chainer_command,
                     "Toggle from Native to LX instance.\nExample: \"{command: toggle-offload, src_slot: 1}\"");
    register_command("plugin-value", &Self::plugin_value_command,
                     "Get an internal value of the plugin.\nExample: \"{command: plugin-value, key: "
                     "param:18:realworld}\" for a list of available keys call \"{command: plugin-value, key: "
                     "plugin_value:keys}\"");
    register_command("DeSelectAllControls", &Self::deselect_all_controls_command,
                     "DeSelects all controls in plugin.\nExample: \"{command: DeSelectAllControls}\"");
}

// GUI work on the creating thread.

int ZCPluginTextCommandHandler::run_on_creating_thread(std::function<void()> work, int rc)
{
    if (std::this_thread::get_id() == m_CreatingThread) {
        work();
        return rc;
    }
    if (m_GUIWork == nullptr || !m_GUIWork->HasWindow())
        return eSomeThingNotInitailzed;
    auto item = std::make_shared<ZSGUIWork>();
    item->work = std::move(work);
    item->rc = rc;
    item->replies = take_over_reply(item->reply);
    m_GUIWork->Post([this, item] {
        Detail::NoThrowCode([&] {
            if (item->work)
                item->work();
            return 0;
        });
        if (item->replies)
            write_taken_reply(item->reply, item->rc);
    });
    return rc;
}

unsigned ZCPluginTextCommandHandler::run_posted_gui_work()
{
    return m_GUIWork != nullptr ? m_GUIWork->RunPosted() : 0;
}

size_t ZCPluginTextCommandHandler::pending_gui_work() const
{
    return m_GUIWork != nullptr ? m_GUIWork->Pending() : 0;
}

// The commands.

int ZCPluginTextCommandHandler::load_preset_command(const YAML::Node& command, Utils::ZCStMemObj*)
{
    const YAML::Node input = command["input"];
    if (!input.IsDefined() || !input.IsMap())
        return Redis::eRedisNoKnownKey;
    ZCPluginRedisReporter* reporter = usable_reporter();
    if (reporter == nullptr)
        return Redis::eRedisNoKnownKey;
    std::string bytes;
    int rc = reporter->read_data(input, bytes);
    if (rc != eNoErr)
        return rc;
    if (bytes.size() > std::numeric_limits<uint32_t>::max())
        return eValueWrongSize;
    {
        // Reporter lock, then the algorithm lock inside the load, whatever the thread.
        Redis::ZCTolvaRedisReporter::ZCStReporterLock reporterLock(*reporter);
        const Utils::ZCStConstMemObj chunk(bytes.data(), uint32_t(bytes.size()));
        rc = m_Algorithm->SetChunk(ZCFourCC(kPresetChunkCode), chunk);
        m_Algorithm->UpdateDSPCoefs(true);
    }
    cALGORITHM* algorithm = m_Algorithm;
    return run_on_creating_thread(
        [algorithm] {
            if (CStandardGUI_X* gui = algorithm->GetGUI())
                gui->PresetModifiedReset(eCurrentSetup);
        },
        rc);
}

int ZCPluginTextCommandHandler::save_preset_command(const YAML::Node& command, Utils::ZCStMemObj* output)
{
    const YAML::Node places = command["output"];
    if (!places.IsDefined() || !places.IsMap())
        return Redis::eRedisNoKnownKey;
    Utils::ZCStMemObj block;
    int rc = m_Algorithm->GetChunk(ZCFourCC(kPresetChunkCode), block, true);
    if (rc != eNoErr)
        return rc;
    if (ZCPluginRedisReporter* reporter = usable_reporter())
        rc = reporter->write_data(std::string(block.GetPtr(), block.GetPtrSize()), places);
    if (output != nullptr)
        output->Assign(block.GetPtr(), block.GetPtrSize());
    return rc;
}

int ZCPluginTextCommandHandler::report_params_command(const YAML::Node& command, Utils::ZCStMemObj*)
{
    const std::string sort = ShortArgument(command, "sort-by", "id");
    if (ZCPluginRedisReporter* reporter = usable_reporter())
        reporter->report_params(sort.c_str());
    return eNoErr;
}

int ZCPluginTextCommandHandler::set_controller_value_command(const YAML::Node& command, Utils::ZCStMemObj*)
{
    const YAML::Node controller = command["controller"];
    const YAML::Node value = command["value"];
    if (!controller.IsDefined() || !value.IsDefined())
        return Redis::eRedisNoKnownKey;
    const int32_t index = controller.as<int32_t>();
    const double number = value.as<double>();
    return m_Algorithm->SetControllerValue(index, number);
}

int ZCPluginTextCommandHandler::change_active_setup_command(const YAML::Node& command, Utils::ZCStMemObj*)
{
    const YAML::Node setup = command["setup"];
    if (!setup.IsDefined())
        return Redis::eRedisNoKnownKey;
    std::string text = setup.as<std::string>();
    if (text.size() > 15)
        text.resize(15);
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    if (text != "a" && text != "b" && text != "toggle")
        return eGenericErr;
    // The parameter records it walks are the host's and the UI's too. The
    // reporter lock goes first, as on the subscription thread: the switch
    // reports to it while the algorithm lock is held. A toggle reads the
    // active setup under both, so two toggles never both go the same way.
    std::optional<Redis::ZCTolvaRedisReporter::ZCStReporterLock> reporterLock;
    if (Redis::ZCTolvaRedisReporter* reporter = get_redis_reporter())
        reporterLock.emplace(*reporter);
    ZCStAlgLock lock(*m_Algorithm);
    EPluginSetup selected = text == "a" ? eSetupA : eSetupB;
    if (text == "toggle") {
        const EPluginSetup active = m_Algorithm->GetActiveSetup();
        if (active == eSetupA)
            selected = eSetupB;
        else if (active == eSetupB)
            selected = eSetupA;
        else
            return eGenericErr;
    }
    m_Algorithm->ToggleActiveSetup(selected);
    m_Algorithm->UpdateDSPCoefs(true);
    return eNoErr;
}

int ZCPluginTextCommandHandler::record_undo_command(const YAML::Node&, Utils::ZCStMemObj*)
{
    cALGORITHM* algorithm = m_Algorithm;
    return run_on_creating_thread(
        [algorithm] {
            CStandardGUI_X* gui = algorithm->GetGUI();
            if (gui == nullptr)
                return;
            Undo::API::AddUndoEvent(gui->GetUndoManager(), ZCFixedString<63>("UndoFromTextCommand"));
            gui->RecordUndo(Undo::eInsertCoalesce, Undo::eUndoTextCommand);
        },
        eNoErr);
}

int ZCPluginTextCommandHandler::report_controls_command(const YAML::Node& command, Utils::ZCStMemObj*)
{
    const std::string which = ShortArgument(command, "which", "auto");
    const std::string sort = ShortArgument(command, "sort-by", "id");
    if (usable_reporter() == nullptr)
        return eNoErr;
    if (which != "gui") {
        usable_reporter()->report_controls(which.c_str(), sort.c_str());
        return eNoErr;
    }
    // The GUI's controls are read where the GUI lives.
    return run_on_creating_thread(
        [this, sort] {
            if (ZCPluginRedisReporter* reporter = usable_reporter())
                reporter->report_gui_controls(sort.c_str());
        },
        eNoErr);
}

int ZCPluginTextCommandHandler::chainer_command(const YAML::Node& command, Utils::ZCStMemObj* output)
{
    YAML::Emitter text;
    text << YAML::Flow << command;
    return m_Algorithm->HandleRedisTextCommandForChainer(text.c_str(), output);
}

int ZCPluginTextCommandHandler::plugin_value_command(const YAML::Node& command, Utils::ZCStMemObj*)
{
    const YAML::Node key = command["key"];
    if (!key.IsDefined() || !key.IsScalar())
        return eNoErr;
    ZCFixedString<511> value;
    int rc = m_Algorithm->GetPluginValueStr(key.Scalar().c_str(), value);
    const YAML::Node places = command["output"];
    if (places.IsDefined() && places.IsMap()) {
        if (Redis::ZCTolvaRedisReporter* reporter = get_redis_reporter())
            rc = reporter->write_data(value, places);
    }
    return rc;
}

int ZCPluginTextCommandHandler::deselect_all_controls_command(const YAML::Node&, Utils::ZCStMemObj*)
{
    cALGORITHM* algorithm = m_Algorithm;
    return run_on_creating_thread(
        [algorithm] {
            if (CStandardGUI_X* gui = algorithm->GetGUI())
                gui->DeSelectAllControls();
        },
        eNoErr);
}

// The registration point.

namespace {

std::mutex& MakerLock()
{
    static std::mutex lock;
    return lock;
}
ZSTextCommandHandlerMaker& Maker()
{
    static ZSTextCommandHandlerMaker maker;
    return maker;
}

ZCPluginTextCommandHandler* CreateHandler(cALGORITHM* algorithm)
{
    return new ZCPluginTextCommandHandler(algorithm);
}
void DestroyHandler(ZCPluginTextCommandHandler* handler)
{
    delete handler;
}
int32_t RunHandler(ZCPluginTextCommandHandler* handler, const char* text, Utils::ZCStMemObj* output)
{
    return handler != nullptr ? handler->handle_text_commands(text, output) : int32_t(eNotImplemented);
}

} // namespace

void SetTextCommandHandlerMaker(const ZSTextCommandHandlerMaker* maker)
{
    std::lock_guard<std::mutex> lock(MakerLock());
    Maker() = maker != nullptr ? *maker : ZSTextCommandHandlerMaker();
}

ZSTextCommandHandlerMaker GetTextCommandHandlerMaker()
{
    std::lock_guard<std::mutex> lock(MakerLock());
    return Maker();
}

const ZSTextCommandHandlerMaker& LibraryTextCommandHandlerMaker()
{
    static const ZSTextCommandHandlerMaker maker{&CreateHandler, &DestroyHandler, &RunHandler};
    return maker;
}

TOLVA_END_NAMESPACE
