// Arbitrary text run as text commands of a plug-in instance, on its creating
// thread, with a GUI, a presets manager, named plug-in values, a hosted
// child and a reporter on a real redis-server: the plug-in's own commands
// (presets, setups, controllers, reports, undo, values, chainer) beside the
// base ones. Bytes after a line "#preset" are a preset the commands may load
// (string "tl:fuzz:preset", file "fuzz.xps"). No crash, a result from the
// shared error table, states within 0..1000, setup A or B, the reporter
// still connected, and no file made outside the data folder.
#include "fuzz/FuzzRedisPlugin.h"

#include "foundation/ZCStMemObj.h"
#include "platform/PlatformWindows.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace tl = TOLVA_NAMESPACE;
using tolva_fuzz::Check;
using tolva_fuzz::PluginInstance;

namespace {

// Entries below the root that are not in the data folder or the server's.
std::size_t CountOutsideData(const PluginInstance& p)
{
    const std::filesystem::path data(tl::Redis::ZCRedisClient::get_data_folder().c_str());
    const std::filesystem::path redis = p.server.Root() / "redis";
    std::error_code ec;
    std::size_t n = 0;
    for (auto it = std::filesystem::recursive_directory_iterator(p.server.Root(), ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->path() == data || it->path() == redis) {
            it.disable_recursion_pending();
            continue;
        }
        ++n;
    }
    return n;
}

// The areas of the shared error table.
bool InErrorTable(int rc)
{
    static const int kAreas[][2] = {
        {0, 0},           {-31, -1},        {-1038, -1001},   {-2009, -2000},   {-3009, -3000},  {-3519, -3500},
        {-4009, -4001},   {-5026, -5002},   {-6007, -6001},   {-7974, -7860},   {-8020, -8001},  {-11004, -11001},
        {-13503, -13003}, {-18001, -18001}, {-20010, -20010}, {-21003, -21001}, {-23006, -23001}};
    for (const auto& area : kAreas)
        if (rc >= area[0] && rc <= area[1])
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static PluginInstance& p = PluginInstance::Get("tolva_fuzz_plugin_commands");
    static const std::size_t entries = [] {
        // The first save and load make the settings folders the instance keeps.
        p.plugin->TextCommand("{command: save-preset, output: {key: tl:fuzz:warm}}", nullptr);
        p.plugin->TextCommand("{command: load-preset, input: {key: tl:fuzz:warm}}", nullptr);
        return CountOutsideData(p);
    }();
    static unsigned runs = 0;
    if (++runs % 4096 == 0)
        p.helper.erase_everything();

    const std::string text = p.TakePreset(data, size);
    tl::Utils::ZCStMemObj output;
    const int rc = p.plugin->TextCommand(text.c_str(), &output);
    tl::Platform::PumpWindowMessages();
    // A command may have started listening; none outlives the input.
    p.reporter->stop_listening_to_messages();

    Check(InErrorTable(rc));
    p.plugin->CheckParams();
    Check(p.reporter->is_connected());
    Check(CountOutsideData(p) == entries);
    return 0;
}
