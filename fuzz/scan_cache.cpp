// The scan cache's reader over hashes seeded with arbitrary field values
// (versions, numbers, codes, paths, file names, set members, table entries)
// on a redis-server started once on a free loopback port: no crash, no
// exception out, and numbers that do not convert read as 0.
#include "remote/ZCRedisClient.h"
#include "remote/ZCTolvaPluginRedisScanner.h"

#include "bench/BenchRedisServer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace tl = TOLVA_NAMESPACE;

namespace {

// Writes the input's pieces into a private redis-server as a scan cache, then reads them back
// through ZCTolvaPluginRedisScanner. Client sets up the folder, the server and the connection once
// per process, and gRoot carries the folder's path on to RemoveRoot at exit. Each input erases the
// store before seeding it, so inputs do not see each other's data. During seeding the three
// numeric fields are also converted by StrictDecimal, and the components read back may hold only
// numbers from that set.
std::string gRoot;

void RemoveRoot()
{
    // The overload with an error code reports failure without throwing, which matters in a
    // function run by atexit.
    std::error_code ignored;
    std::filesystem::remove_all(gRoot, ignored);
}

// The client of a server of its own, or null.
tl::Redis::ZCRedisClient* Client()
{
    // A failed start or connect is remembered as null: later calls do not try again, and the
    // inputs are skipped.
    static tl::Redis::ZCRedisClient* client = []() -> tl::Redis::ZCRedisClient* {
        gRoot = std::filesystem::temp_directory_path() / ("tolva_fuzz_scancache_" + std::to_string(::getpid()));
        std::filesystem::create_directories(gRoot + "/Plug Ins/Exists.bundle");
        // Registered before the server object is constructed, so at exit the server is destroyed
        // first and the folder removed afterwards.
        std::atexit(&RemoveRoot);
        // Stopped when the process ends.
        static tolva_bench::RedisBenchServer server;
        if (!server.Start())
            return nullptr;
        auto* c = new tl::Redis::ZCRedisClient("fuzz", "scan");
        c->set_config_file_path(server.ConfigFile().c_str());
        return c->connect() == 0 ? c : nullptr;
    }();
    return client;
}

std::uint32_t StrictDecimal(const std::string& text)
{
    // Ten digits fit in 64 bits, so the sum cannot overflow. "4294967295" is kept, "4294967296"
    // gives 0, and so does text with a sign or a space.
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
    // The last piece is added even when empty, so values has at least one element and the modulo
    // in take is valid. "a", NUL, "b" gives two pieces, and the third take returns "a" again.
    values.push_back(piece);
    std::size_t next = 0;
    auto take = [&]() -> const std::string& { return values[next++ % values.size()]; };
    const unsigned control = data[0];

    client->set_should_delete_current_keys(false);
    client->erase_everything();
    const std::string folder = gRoot + "/Plug Ins";
    // Only the table's field is lowered, and only ASCII letters; the scan below asks for the
    // folder in its own case.
    std::string field = folder;
    for (char& c : field)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    client->set_hash_item_now("tl:scan:folders_table", field.c_str(), "folder_1");

    std::set<std::uint32_t> numbers{0};
    // Bits 0 and 1 give the number of files, bits 2 to 5 whether each one gets the existing path:
    // control 0x0B means four files, of which the second is given Exists.bundle.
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
    // Membership is tested, not a match by file, because files that draw the same key overwrite
    // each other's fields.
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
