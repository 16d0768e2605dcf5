// The scan cache on one redis-server started here on a free loopback port (no
// persistence): reading one folder of 1000 cached files with two components
// each against a raw hiredis loop of the same HGET, KEYS, HGETALL and
// SMEMBERS; writing the same results against one pipeline of the same
// commands (the cache's writes are immediate, so this ratio is the price of
// the round trips).
#include "files/ZCStPath.h"
#include "remote/ZCRedisClient.h"
#include "remote/ZCTolvaPluginRedisScanner.h"

#include "BenchRatio.h"
#include "BenchRedisServer.h"

#include <benchmark/benchmark.h>
#include <hiredis/hiredis.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace tl = TOLVA_NAMESPACE;

namespace {

// Every file yields three keys, two component hashes and one affiliation set, so the read side
// expects 3000 keys.
constexpr int kFiles = 1000;

// Main fills these globals once the server runs and before any benchmark; Raw, Client and
// MakeResults read them.
int gPort = 0;
std::string gRoot, gFolder, gConfig;

// 1000 bundle folders (the reader checks that each plug-in file exists) and
// their scan results.
tl::ZSC::ZCPluginDiskScannerResults MakeResults()
{
    tl::ZSC::ZCPluginDiskScannerResults results;
    for (int n = 0; n < kFiles; ++n) {
        const std::string path = gFolder + "/Plugin" + std::to_string(n) + ".bundle";
        std::filesystem::create_directories(path);
        tl::ZSC::ZCScannedFile file{tl::FM::ZCStPath(path.c_str())};
        // The two components of a file share its path and versions. Their subtypes differ, and
        // since the subtype ends the component's key, they land in separate hashes.
        for (const char* sub : {"SubM", "SubS"}) {
            tl::TolvaComponentInfo info;
            info.shortName = ("Plugin " + std::to_string(n) + " " + sub).c_str();
            info.componentType = tl::ZCFourCC("Effc");
            info.componentSubType = tl::ZCFourCC(sub);
            info.componentAffiliation = tl::ZCFourCC("jrTL");
            info.pluginFilePath = tl::FM::ZCStPath(path.c_str());
            info.pluginExternalVersion = tl::ZCVersion("2.1.0.0");
            info.pluginInternalVersion = tl::ZCVersion("3.0.0.7");
            info.pluginAPIVersion = tl::ZCVersion("10.0.4.15");
            info.compProcCodeDesc.Outputs() = 2;
            info.compProcCodeDesc.TotalInputs() = 3;
            info.compProcCodeDesc.SideChainInputs() = 1;
            info.compProcCodeDesc.SetProcessFuncName((std::string("Proc") + sub).c_str());
            file.m_Components.Add(info);
        }
        // One affiliation per file; the raw pipeline sends the same value as a literal in its
        // SADD, so a change here has to be made there too.
        file.m_Affiliations.push_back(tl::ZCFourCC("jrTL"));
        results.GetFiles().push_back(file);
    }
    return results;
}

// The results are built once, on the first call. Main makes that call when it fills the cache, so
// creating the 1000 folders falls outside the timing. gFolder must be set by then.
const tl::ZSC::ZCPluginDiskScannerResults& Results()
{
    static const tl::ZSC::ZCPluginDiskScannerResults results = MakeResults();
    return results;
}

struct Client {
    tl::Redis::ZCRedisClient client{"bench", "scan"};
    bool Connect()
    {
        // The path of the config file has to be given before connecting. A return of 0 from
        // connect means success.
        client.set_config_file_path(gConfig.c_str());
        return client.connect() == 0;
    }
};

// Returns a context the caller must release with redisFree, or null if none could be made or the
// connection failed within one second. A failed context is freed here, so callers test for null
// only.
redisContext* Raw()
{
    timeval tv{1, 0};
    redisContext* c = redisConnectWithTimeout("127.0.0.1", gPort, tv);
    if (c != nullptr && c->err != 0) {
        redisFree(c);
        return nullptr;
    }
    return c;
}

// Folds the letters A to Z and leaves other bytes alone. The folder table is looked up by
// lower-case path, so a folder ending in "/Plug Ins" is asked for as "/plug ins".
std::string Lower(std::string s)
{
    for (char& ch : s)
        if (ch >= 'A' && ch <= 'Z')
            ch = char(ch - 'A' + 'a');
    return s;
}

// Reads what main wrote before the run; this function stores nothing itself.
void BM_GetScanFromRedis(benchmark::State& state)
{
    Client c;
    if (!c.Connect()) {
        state.SkipWithError("no server");
        return;
    }
    tl::Redis::ZCTolvaPluginRedisScanner cache(&c.client);
    const tl::Redis::ZCTolvaPluginRedisScanner::ZTFolderVec folders{tl::ZCFixedString<1023>(gFolder.c_str())};
    tl::ZSC::ZCPluginDiskScannerResults results;
    for (auto _ : state) {
        // Each read starts from an empty result, so the count checked after the loop can stem from
        // the last read only.
        results.Clear();
        cache.GetScanFromRedis(results, folders);
        benchmark::DoNotOptimize(results.GetFiles().data());
    }
    // A read that missed files would be faster and flatter the ratio, so it is reported as an
    // error instead.
    if (results.GetFiles().size() != std::size_t(kFiles))
        state.SkipWithError("not every file was read");
}

void BM_RawReadLoop(benchmark::State& state)
{
    redisContext* c = Raw();
    if (c == nullptr) {
        state.SkipWithError("no server");
        return;
    }
    const std::string field = Lower(gFolder);
    // Declared outside the loop and reset in each pass, so the check at the end sees the last
    // pass.
    std::size_t replies = 0;
    for (auto _ : state) {
        replies = 0;
        // hiredis splits a command at the spaces of the format, not at those inside a %s argument,
        // so the space in the folder's name does no harm.
        redisReply* id = static_cast<redisReply*>(redisCommand(c, "HGET tl:scan:folders_table %s", field.c_str()));
        if (id == nullptr || id->type != REDIS_REPLY_STRING) {
            state.SkipWithError("no folder id");
            break;
        }
        // The id is copied into the prefix before its reply is freed. The closing colon keeps the
        // pattern to one folder: "folder_1:" does not match keys of "folder_10:".
        const std::string prefix = std::string("tl:scan:results:") + id->str + ":";
        freeReplyObject(id);
        redisReply* keys = static_cast<redisReply*>(redisCommand(c, "KEYS %s*", prefix.c_str()));
        for (std::size_t i = 0; keys != nullptr && i < keys->elements; ++i) {
            const char* key = keys->element[i]->str;
            const std::size_t length = std::strlen(key);
            // ":affiliations" is 13 characters long. The length test comes first so that the
            // pointer never moves before the start of a shorter key. The result picks the command,
            // since HGETALL on a set is answered with a type error.
            const bool set = length > 13 && std::strcmp(key + length - 13, ":affiliations") == 0;
            // redisCommand waits for its reply, so every key costs a round trip: with HGET and
            // KEYS that makes 3002 for each pass over 3000 keys.
            freeReplyObject(redisCommand(c, set ? "SMEMBERS %s" : "HGETALL %s", key));
            ++replies;
        }
        freeReplyObject(keys);
    }
    // Three keys for each file, 3000 in all; the count covers the keys that KEYS listed.
    if (replies != std::size_t(3 * kFiles))
        state.SkipWithError("not every key was read");
    redisFree(c);
}

void BM_WriteScanToRedis(benchmark::State& state)
{
    Client c;
    if (!c.Connect()) {
        state.SkipWithError("no server");
        return;
    }
    tl::Redis::ZCTolvaPluginRedisScanner cache(&c.client);
    // Main has already stored these results, so every pass writes the same data again over an
    // existing cache.
    for (auto _ : state)
        cache.WriteScanToRedis(Results());
}

// The same commands as the cache sends for these results, one pipeline.
void BM_RawPipelinedWrites(benchmark::State& state)
{
    redisContext* c = Raw();
    if (c == nullptr) {
        state.SkipWithError("no server");
        return;
    }
    const std::string field = Lower(gFolder);
    redisReply* id = static_cast<redisReply*>(redisCommand(c, "HGET tl:scan:folders_table %s", field.c_str()));
    // The id is looked up once, before the timing, and falls back to "folder_0" if the table has
    // no entry for the folder.
    const std::string folderID = id != nullptr && id->type == REDIS_REPLY_STRING ? id->str : "folder_0";
    freeReplyObject(id);
    for (auto _ : state) {
        // Counts the queued commands, since each one must later be matched by one reply. A pass
        // queues 4 for each file in the first loop, one HGETALL, and 3 for each file in the
        // second: 4000 + 1 + 3000 = 7001.
        int pending = 0;
        std::vector<std::string> table;
        for (const auto& file : Results().GetFiles()) {
            // The answer is not used, as the id is already known. The command is queued so that
            // the server does the same lookups as for the cache.
            redisAppendCommand(c, "HGET tl:scan:folders_table %s", field.c_str());
            ++pending;
            const std::string key =
                "tl:scan:results:" + folderID + ":" + std::string(file.m_Info.pluginFilePath.GetBase().c_str());
            redisAppendCommand(c, "SADD %s:affiliations %s", key.c_str(), "jrTL");
            ++pending;
            for (const auto& info : file.m_Components) {
                const std::string sub = info.componentSubType.Text().c_str();
                const std::string out = std::to_string(info.compProcCodeDesc.Outputs());
                const std::string in = std::to_string(info.compProcCodeDesc.TotalInputs());
                const std::string sc = std::to_string(info.compProcCodeDesc.SideChainInputs());
                // The arguments are formatted into the context's output buffer before the call
                // returns, so pointers into temporary strings need to last only that long. The 14
                // arguments must follow the order of the format: the key and subtype that name the
                // hash, then the values of its 12 fields. The subtype therefore appears twice.
                redisAppendCommand(
                    c,
                    "HMSET %s:%s shortName %s component_type %s component_subtype %s path %s "
                    "affiliation %s version_external %s version_internal %s version_api %s "
                    "outputs %s total_inputs %s sidechain_inputs %s process_function_name %s",
                    key.c_str(), sub.c_str(), info.shortName.c_str(), info.componentType.Text().c_str(), sub.c_str(),
                    info.pluginFilePath.GetNativePathString().c_str(), info.componentAffiliation.Text().c_str(),
                    info.pluginExternalVersion.GetString().c_str(), info.pluginInternalVersion.GetString().c_str(),
                    info.pluginAPIVersion.GetString().c_str(), out.c_str(), in.c_str(), sc.c_str(),
                    info.compProcCodeDesc.GetProcessFuncName().c_str());
                ++pending;
            }
        }
        redisAppendCommand(c, "HGETALL tl:scan:component_table");
        ++pending;
        // Second pass over the files, after all the writes: one folder lookup for each file and
        // one version read for each component.
        for (const auto& file : Results().GetFiles()) {
            redisAppendCommand(c, "HGET tl:scan:folders_table %s", field.c_str());
            ++pending;
            for (const auto& info : file.m_Components) {
                const std::string key = "tl:scan:results:" + folderID + ":" +
                                        file.m_Info.pluginFilePath.GetBase().c_str() + ":" +
                                        info.componentSubType.Text().c_str();
                redisAppendCommand(c, "HGET %s version_external", key.c_str());
                ++pending;
            }
        }
        // Appending only fills a buffer; the first redisGetReply sends it. Every reply has to be
        // fetched here, or the next pass would start by reading leftovers of this one.
        while (pending-- > 0) {
            void* reply = nullptr;
            // After an error the context can deliver no further replies, so waiting for the rest
            // is pointless.
            if (redisGetReply(c, &reply) != REDIS_OK)
                break;
            freeReplyObject(reply);
        }
    }
    redisFree(c);
}

} // namespace

BENCHMARK(BM_GetScanFromRedis)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawReadLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteScanToRedis)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawPipelinedWrites)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // The process id keeps runs that happen at the same time in separate folders.
    gRoot = std::filesystem::temp_directory_path() / ("tolva_bench_scancache_" + std::to_string(::getpid()));
    gFolder = gRoot + "/Plug Ins";
    std::filesystem::create_directories(gFolder);
    tolva_bench::RedisBenchServer server;
    // Stays 1 unless the benchmarks run, so a server that fails to start or to accept the client
    // gives a failing exit code.
    int result = 1;
    if (server.Start()) {
        gPort = server.Port();
        gConfig = server.ConfigFile();
        // The cache to read: written once before any timing.
        Client c;
        if (c.Connect()) {
            tl::Redis::ZCTolvaPluginRedisScanner cache(&c.client);
            // This write also builds the shared results and their folders, and gives the folder
            // the id that both raw benchmarks look up.
            cache.WriteScanToRedis(Results());
            result = tolva_bench::RunWithRatios(
                argc, argv,
                {{"BM_GetScanFromRedis", "BM_RawReadLoop"}, {"BM_WriteScanToRedis", "BM_RawPipelinedWrites"}});
        } else {
            std::fprintf(stderr, "could not connect to redis-server\n");
        }
    } else {
        std::fprintf(stderr, "could not start redis-server\n");
    }
    std::error_code ignored;
    // The error_code overload does not throw, so a failed cleanup leaves the benchmark's result as
    // it is.
    std::filesystem::remove_all(gRoot, ignored);
    return result;
}
