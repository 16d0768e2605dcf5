// The scan cache's reader over hashes seeded with arbitrary field values
// (versions, numbers, codes, paths, file names, set members, table entries)
// on a redis-server started once on a free loopback port: no crash, no
// exception out, and numbers that do not convert read as 0.
#include "remote/ZCRedisClient.h"
#include "remote/ZCTolvaPluginRedisScanner.h"

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace tl = TOLVA_NAMESPACE;

namespace {

pid_t gServer = -1;
std::string gRoot;

void StopServer()
{
    if (gServer > 0) {
        kill(gServer, SIGTERM);
        waitpid(gServer, nullptr, 0);
    }
    std::error_code ignored;
    std::filesystem::remove_all(gRoot, ignored);
}

int FreePort()
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof(a);
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n) == 0)
        port = ntohs(a.sin_port);
    close(fd);
    return port;
}

// The client of a server of its own, or null.
tl::Redis::ZCRedisClient* Client()
{
    static tl::Redis::ZCRedisClient* client = []() -> tl::Redis::ZCRedisClient* {
        gRoot = std::filesystem::temp_directory_path() / ("tolva_fuzz_scancache_" + std::to_string(::getpid()));
        std::filesystem::create_directories(gRoot + "/Plug Ins/Exists.bundle");
        const std::string config = gRoot + "/server.conf";
        std::ofstream(config) << "bind 127.0.0.1\nport " << FreePort() << "\nsave \"\"\nappendonly no\ndir " << gRoot
                              << "\n";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        char* argv[] = {const_cast<char*>("redis-server"), const_cast<char*>(config.c_str()), nullptr};
        if (posix_spawnp(&gServer, "redis-server", &actions, nullptr, argv, environ) != 0)
            gServer = -1;
        posix_spawn_file_actions_destroy(&actions);
        std::atexit(&StopServer);
        auto* c = new tl::Redis::ZCRedisClient("fuzz", "scan");
        c->set_config_file_path(config.c_str());
        for (int i = 0; gServer > 0 && i < 200; ++i) {
            if (c->connect() == 0)
                return c;
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return nullptr;
    }();
    return client;
}

std::uint32_t StrictDecimal(const std::string& text)
{
    if (text.empty() || text.size() > 10)
        return 0;
    std::uint64_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return 0;
        n = n * 10 + std::uint64_t(c - '0');
    }
    return n > 0xFFFFFFFFu ? 0 : std::uint32_t(n);
}

const char* const kFields[] = {"shortName",        "component_type",        "component_subtype", "affiliation",
                               "version_external", "external_version",      "version_internal",  "internal_version",
                               "version_api",      "api_version",           "outputs",           "total_inputs",
                               "sidechain_inputs", "process_function_name", "reject_reasons"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    tl::Redis::ZCRedisClient* client = Client();
    if (client == nullptr || size < 1 || size > 16384)
        return 0;
    // Values are the input's NUL-separated pieces, taken in turn.
    std::vector<std::string> values;
    std::string piece;
    for (std::size_t i = 1; i < size; ++i) {
        if (data[i] == 0) {
            values.push_back(piece);
            piece.clear();
        } else {
            piece.push_back(char(data[i]));
        }
    }
    values.push_back(piece);
    std::size_t next = 0;
    auto take = [&]() -> const std::string& { return values[next++ % values.size()]; };
    const unsigned control = data[0];

    client->set_should_delete_current_keys(false);
    client->erase_everything();
    const std::string folder = gRoot + "/Plug Ins";
    std::string field = folder;
    for (char& c : field)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    client->set_hash_item_now("tl:scan:folders_table", field.c_str(), "folder_1");

    std::set<std::uint32_t> numbers{0};
    const int files = 1 + int(control & 3);
    for (int f = 0; f < files; ++f) {
        const std::string name = take();
        const std::string key = "tl:scan:results:folder_1:" + name + ":" + take();
        const bool exists = (control >> (2 + f)) & 1;
        client->set_hash_item_now(key.c_str(), "path", exists ? (folder + "/Exists.bundle").c_str() : take().c_str());
        for (const char* fieldName : kFields) {
            const std::string& value = take();
            client->set_hash_item_now(key.c_str(), fieldName, value.c_str());
            if (std::string(fieldName) == "outputs" || std::string(fieldName) == "total_inputs" ||
                std::string(fieldName) == "sidechain_inputs")
                numbers.insert(StrictDecimal(value));
        }
        client->add_set_item_now(("tl:scan:results:folder_1:" + name + ":affiliations").c_str(), take().c_str());
        client->set_hash_item_now("tl:scan:component_table", take().c_str(), take().c_str());
    }

    tl::Redis::ZCTolvaPluginRedisScanner cache(client);
    tl::ZSC::ZCPluginDiskScannerResults results;
    cache.GetScanFromRedis(results, {tl::ZCFixedString<1023>(folder.c_str())});
    for (const auto& file : results.GetFiles())
        for (const auto& component : file.m_Components)
            if (numbers.count(component.compProcCodeDesc.Outputs()) == 0 ||
                numbers.count(component.compProcCodeDesc.TotalInputs()) == 0 ||
                numbers.count(component.compProcCodeDesc.SideChainInputs()) == 0)
                __builtin_trap();
    cache.FilterScanResultsByFolder(results);
    tl::Redis::ZCTolvaPluginRedisScanner::ZTCrossVersionTable table;
    cache.GetComponentCrossVersionTableFromRedis(table);
    return 0;
}
