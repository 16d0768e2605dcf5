// The plug-in reporter's parameter report (100 and 500 parameters, one hash
// each, fields copied under the algorithm lock and formatted) against raw
// hiredis pipelining the same HMSETs, formatted beforehand, and reading their
// replies after, on one redis-server started here on a free loopback port (no
// persistence).
#include "bench/BenchAlgorithm.h"
#include "bench/BenchLibraryRedis.h"
#include "bench/BenchRatio.h"
#include "bench/BenchRedisServer.h"
#include "remote/ZCPluginRedisReporter.h"
#include "remote/ZCRedisClient.h"

#include <benchmark/benchmark.h>
#include <hiredis/hiredis.h>

#include <csignal>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;

namespace {

// Times the reporter's report_params against a hiredis pipeline that sends the same hash writes.
// main starts the server and stores its port in gPort before it runs anything, since
// ReportParamsHiredis connects through that port. Both benchmarks make their own Instance: an
// algorithm with filled parameters and a reporter on top of it. The hiredis side lets its reporter
// write once, reads the hashes back and replays them as prepared commands.
int gPort = 0;

// Makes m_Params public, so that Instance can size and fill the parameters directly.
class ParamsAlgorithm : public tolva_bench::BenchAlgorithm {
public:
    using BenchAlgorithm::BenchAlgorithm;
    using cALGORITHM::m_Params;
};

struct Instance {
    explicit Instance(int params)
    {
        info.shortName = "Bench Plug";
        info.componentSubType = tl::ZCFourCC("BnCh");
        alg = std::make_unique<ParamsAlgorithm>(info, container);
        alg->m_Params.resize(params);
        for (int i = 0; i < params; ++i) {
            tl::sCONTROL_PARAM& p = alg->m_Params[size_t(i)];
            p.m_Name = ("Param " + std::to_string(i)).c_str();
            p.SetScaleLin(0, 100, 1);
            // The remainder keeps each value inside the 0 to 100 scale: parameter 250 gets 50. The
            // states are derived from the same number, so both forms of the value agree.
            p.m_dRealWorld[0] = p.m_dRealWorld[1] = i % 100;
            p.m_dState[0] = p.m_dState[1] = p.RealWorldToState(i % 100);
        }
        reporter = std::make_unique<tl::ZCPluginRedisReporter>(info, alg.get());
    }
    tl::TolvaComponentInfo info;
    tl::ZTResContainerType* container = nullptr;
    std::unique_ptr<ParamsAlgorithm> alg;
    // Declared after alg and therefore destroyed before it, as the reporter was given a plain
    // pointer to the algorithm.
    std::unique_ptr<tl::ZCPluginRedisReporter> reporter;
};

void ReportParamsOurs(benchmark::State& state)
{
    Instance instance(int(state.range(0)));
    if (!instance.reporter->is_connected()) {
        state.SkipWithError("no server");
        return;
    }
    for (auto _ : state)
        instance.reporter->report_params("id");
}

// The same keys and fields, taken from what the reporter wrote once.
void ReportParamsHiredis(benchmark::State& state)
{
    const int params = int(state.range(0));
    Instance instance(params);
    timeval tv{1, 0};
    redisContext* c = redisConnectWithTimeout("127.0.0.1", gPort, tv);
    // hiredis can return no context at all, or one with err set. The second kind still has to be
    // freed, hence the check before redisFree.
    if (!instance.reporter->is_connected() || c == nullptr || c->err != 0) {
        state.SkipWithError("no server");
        if (c != nullptr)
            redisFree(c);
        return;
    }
    // Fills the hashes that the loop below reads back, so it has to come first.
    instance.reporter->report_params("id");
    std::vector<std::vector<std::string>> commands;
    for (int i = 0; i < params; ++i) {
        const std::string key = std::string(instance.reporter->instance_name()) + ":params:" + std::to_string(i);
        std::vector<std::string> args{"HMSET", key};
        // HGETALL answers with a flat list of field, value, field, value, which is just the order
        // HMSET takes after its key. The elements can be appended as they are, with their lengths,
        // so embedded zero bytes survive.
        redisReply* reply = static_cast<redisReply*>(redisCommand(c, "HGETALL %s", key.c_str()));
        if (reply != nullptr && reply->type == REDIS_REPLY_ARRAY)
            for (size_t e = 0; e < reply->elements; ++e)
                args.emplace_back(reply->element[e]->str, reply->element[e]->len);
        freeReplyObject(reply);
        commands.push_back(std::move(args));
    }
    // These arrays point into the strings held by commands. From here on commands must not change,
    // or the pointers would dangle.
    std::vector<std::vector<const char*>> argv(commands.size());
    std::vector<std::vector<size_t>> lengths(commands.size());
    for (size_t i = 0; i < commands.size(); ++i)
        for (const std::string& a : commands[i]) {
            argv[i].push_back(a.c_str());
            lengths[i].push_back(a.size());
        }
    for (auto _ : state) {
        // Appending only queues a command in the context's output buffer. The first redisGetReply
        // sends what is queued and then waits, and one reply is taken per command so that none is
        // left over for the next pass.
        for (size_t i = 0; i < commands.size(); ++i)
            redisAppendCommandArgv(c, int(argv[i].size()), argv[i].data(), lengths[i].data());
        for (size_t i = 0; i < commands.size(); ++i) {
            void* reply = nullptr;
            if (redisGetReply(c, &reply) != REDIS_OK)
                break;
            freeReplyObject(reply);
        }
    }
    redisFree(c);
}

} // namespace

int main(int argc, char** argv)
{
    // Writing to a socket the server has closed would otherwise end the process with SIGPIPE;
    // ignored, it becomes an ordinary write error.
    std::signal(SIGPIPE, SIG_IGN);
    tolva_bench::RedisBenchServer server;
    if (!tolva_bench::StartForLibraryClient(server))
        return 1;
    gPort = server.Port();
    benchmark::RegisterBenchmark("ReportParamsOurs", ReportParamsOurs)
        ->Arg(100)
        ->Arg(500)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ReportParamsPipelinedHiredis", ReportParamsHiredis)
        ->Arg(100)
        ->Arg(500)
        ->Unit(benchmark::kMillisecond);
    // Copied to make room for one more flag, which goes after the program name and ahead of the
    // caller's flags. The vector stores a pointer into interleave, so that string must live until
    // RunWithRatios returns.
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + (argc > 0 ? 1 : 0), interleave.data());
    // The names are the registered ones with the argument appended, so Arg(100) is found as
    // "/100".
    const int rc = tolva_bench::RunWithRatios(int(args.size()), args.data(),
                                              {{"ReportParamsOurs/100", "ReportParamsPipelinedHiredis/100"},
                                               {"ReportParamsOurs/500", "ReportParamsPipelinedHiredis/500"}});
    // The result is held in rc so that the client side and the server are wound up before main
    // returns.
    tolva_bench::EndLibraryClient(server);
    return rc;
}
