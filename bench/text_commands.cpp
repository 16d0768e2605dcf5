// Running a text command against parsing the same text with yaml-cpp alone,
// and, with a reporter on a redis-server started here (loopback, no
// persistence, folders below a temporary root), against the same parse plus
// the two commands sent with hiredis directly.
#include "bench/BenchLibraryRedis.h"
#include "bench/BenchRatio.h"
#include "bench/BenchRedisServer.h"

#include "remote/ZCTolvaRedisReporter.h"
#include "remote/ZCTolvaTextCommandHandler.h"

#include <benchmark/benchmark.h>
#include <hiredis/hiredis.h>
#include <yaml-cpp/yaml.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

namespace tl = tlTolvaV10_0_4_15;

namespace {

const char kPing[] = "{command: ping}";
const char kPingWithReply[] = "{command: ping, return-value: {list-right: bench:replies}}";

int gPort = 0;
std::string gInstance; // the reporter's hash, which the anchor increments too

class BenchHandler : public tl::ZCTolvaTextCommandHandler {
public:
    explicit BenchHandler(tl::Redis::ZCTolvaRedisReporter* reporter) : mReporter(reporter) { register_commands(); }
    void register_commands() override { register_base_commands(); }
    tl::Redis::ZCTolvaRedisReporter* get_redis_reporter() override { return mReporter; }

private:
    tl::Redis::ZCTolvaRedisReporter* mReporter;
};

void PingOurs(benchmark::State& state)
{
    BenchHandler handler(nullptr);
    for (auto _ : state)
        benchmark::DoNotOptimize(handler.handle_text_commands(kPing, nullptr));
}

void PingLoadAll(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(YAML::LoadAll(kPing));
}

void PingReplyOurs(benchmark::State& state)
{
    tl::Redis::ZCTolvaRedisReporter reporter("bench", "bench");
    if (!reporter.is_connected()) {
        state.SkipWithError("no server");
        return;
    }
    gInstance = reporter.instance_name();
    BenchHandler handler(&reporter);
    for (auto _ : state)
        benchmark::DoNotOptimize(handler.handle_text_commands(kPingWithReply, nullptr));
}

// The same parse, the command and place looked up, then HINCRBY and RPUSH.
void PingReplyHiredis(benchmark::State& state)
{
    timeval tv{1, 0};
    redisContext* c = redisConnectWithTimeout("127.0.0.1", gPort, tv);
    if (c == nullptr || c->err != 0) {
        state.SkipWithError("no server");
        return;
    }
    const std::string key = gInstance.empty() ? "bench:instance" : gInstance;
    for (auto _ : state) {
        for (const YAML::Node& document : YAML::LoadAll(kPingWithReply)) {
            const YAML::Node& command = document;
            if (command["command"].Scalar() != "ping")
                continue;
            const std::string place = command["return-value"]["list-right"].Scalar();
            const char* inc[4] = {"HINCRBY", key.c_str(), "ping", "1"};
            const size_t incLengths[4] = {7, key.size(), 4, 1};
            freeReplyObject(redisCommandArgv(c, 4, inc, incLengths));
            const char* push[3] = {"RPUSH", place.c_str(), "0"};
            const size_t pushLengths[3] = {5, place.size(), 1};
            freeReplyObject(redisCommandArgv(c, 3, push, pushLengths));
        }
    }
    redisFree(c);
}

} // namespace

int main(int argc, char** argv)
{
    std::signal(SIGPIPE, SIG_IGN);
    tolva_bench::RedisBenchServer server;
    if (!tolva_bench::StartForLibraryClient(server))
        return 1;
    gPort = server.Port();
    benchmark::RegisterBenchmark("PingOurs", PingOurs);
    benchmark::RegisterBenchmark("PingLoadAll", PingLoadAll);
    benchmark::RegisterBenchmark("PingReplyOurs", PingReplyOurs);
    benchmark::RegisterBenchmark("PingReplyHiredis", PingReplyHiredis);
    // Interleaved repetitions: a round trip to the server drifts with the
    // machine's load, which then falls on both sides alike.
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + (argc > 0 ? 1 : 0), interleave.data());
    const int rc = tolva_bench::RunWithRatios(int(args.size()), args.data(),
                                              {{"PingOurs", "PingLoadAll"}, {"PingReplyOurs", "PingReplyHiredis"}});
    tolva_bench::EndLibraryClient(server);
    return rc;
}
