// Writes through the Redis connection against the same writes made with
// hiredis directly, on one redis-server started here on a free loopback port
// (no persistence). Prints each pair's median ratio and its min-max over the
// repetitions.
#include "bench/BenchRedisServer.h"
#include "remote/ZCRedisConnection.h"

#include <benchmark/benchmark.h>
#include <hiredis/hiredis.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace tlTolvaV10_0_4_15;

namespace {

// Times hash writes to one local Redis server, through the connection class and through hiredis,
// as single commands and as batches of 500. main starts the server and stores its port here before
// any benchmark runs, and each benchmark opens its own connection outside the timed loop.
// Collector gathers the time of every run by function name, and main then divides the times
// pairwise and prints the spread.
int gPort = 0;

Redis::ZTStack FortyFields()
{
    Redis::ZTStack stack;
    for (int i = 0; i < 40; ++i)
        Redis::ZCRedisConnection::append_key_value_to_stack(("field " + std::to_string(i)).c_str(),
                                                            ("value of field " + std::to_string(i)).c_str(), stack);
    return stack;
}

void HashFromStackOurs(benchmark::State& state)
{
    Redis::ZCRedisConnection connection;
    connection.set_connection_details("127.0.0.1", gPort);
    if (connection.connect() != 0) {
        state.SkipWithError("no server");
        return;
    }
    const Redis::ZTStack stack = FortyFields();
    for (auto _ : state)
        connection.set_hash_from_stack_now("bench:hash", stack);
}

void HashFromStackHiredis(benchmark::State& state)
{
    // The connection attempt is given up after one second.
    timeval tv{1, 0};
    redisContext* c = redisConnectWithTimeout("127.0.0.1", gPort, tv);
    if (c == nullptr || c->err != 0) {
        state.SkipWithError("no server");
        return;
    }
    const Redis::ZTStack stack = FortyFields();
    // The argument list is built once: command, key and 40 field-value pairs make 82 entries. The
    // pointers refer to strings inside stack, which therefore must stay alive and unchanged during
    // the loop. The lengths 5 and 10 are those of "HMSET" and "bench:hash".
    std::vector<const char*> argv{"HMSET", "bench:hash"};
    std::vector<size_t> lengths{5, 10};
    for (const auto& pair : stack) {
        argv.push_back(pair.first.c_str());
        lengths.push_back(pair.first.size());
        argv.push_back(pair.second.c_str());
        lengths.push_back(pair.second.size());
    }
    for (auto _ : state)
        freeReplyObject(redisCommandArgv(c, int(argv.size()), argv.data(), lengths.data()));
    redisFree(c);
}

void PipelinedOurs(benchmark::State& state)
{
    Redis::ZCRedisConnection connection;
    connection.set_connection_details("127.0.0.1", gPort);
    if (connection.connect() != 0) {
        state.SkipWithError("no server");
        return;
    }
    // One iteration is a whole batch, so the reported time covers 500 queued writes and their
    // commit. All of them set the same field, so the hash doesn't grow.
    for (auto _ : state) {
        for (int i = 0; i < 500; ++i)
            connection.set_hash_item_pending("bench:pipe", "field", "value");
        connection.commit_pending_commands();
    }
}

void PipelinedHiredis(benchmark::State& state)
{
    timeval tv{1, 0};
    redisContext* c = redisConnectWithTimeout("127.0.0.1", gPort, tv);
    if (c == nullptr || c->err != 0) {
        state.SkipWithError("no server");
        return;
    }
    const char* argv[4] = {"HSET", "bench:pipe", "field", "value"};
    const size_t lengths[4] = {4, 10, 5, 5};
    for (auto _ : state) {
        // Counts the commands that were really queued, because each redisGetReply waits for one
        // reply and asking for one too many would block. The first call also sends the queued
        // commands. After a failed read the connection is no longer usable, so the loop stops.
        int pending = 0;
        for (int i = 0; i < 500; ++i)
            if (redisAppendCommandArgv(c, 4, argv, lengths) == REDIS_OK)
                ++pending;
        while (pending-- > 0) {
            void* reply = nullptr;
            if (redisGetReply(c, &reply) != REDIS_OK)
                break;
            freeReplyObject(reply);
        }
    }
    redisFree(c);
}

// Keeps the times and still passes the runs on to the console reporter for the usual output.
// Aggregates such as means are left out, so the lists hold only measured runs.
class Collector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration)
                times[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
        ConsoleReporter::ReportRuns(runs);
    }
    // Times are stored in the order of the runs, so the same index in two lists belongs to the
    // same repetition. The ratios in main rely on this.
    std::map<std::string, std::vector<double>> times;
};

} // namespace

int main(int argc, char** argv)
{
    // Lives until main returns, so the server object outlasts all benchmarks.
    tolva_bench::RedisBenchServer server;
    if (!server.Start()) {
        std::fprintf(stderr, "could not start redis-server\n");
        return 1;
    }
    gPort = server.Port();
    // Each repetition runs ours right beside its anchor, so drift of the
    // shared machine falls on both alike.
    for (int repetition = 0; repetition < 9; ++repetition) {
        benchmark::RegisterBenchmark("HashFromStackOurs", HashFromStackOurs);
        benchmark::RegisterBenchmark("HashFromStackHiredis", HashFromStackHiredis);
        benchmark::RegisterBenchmark("PipelinedOurs", PipelinedOurs);
        benchmark::RegisterBenchmark("PipelinedHiredis", PipelinedHiredis);
    }
    benchmark::Initialize(&argc, argv);
    Collector reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nratio (ours / anchor per repetition; goal <= 1.2)\n");
    const std::pair<const char*, const char*> pairs[] = {{"HashFromStackOurs", "HashFromStackHiredis"},
                                                         {"PipelinedOurs", "PipelinedHiredis"}};
    for (const auto& [ours, anchor] : pairs) {
        // operator[] adds an empty list for a name that never ran, such as one filtered out on the
        // command line. The pair then has no ratios and is passed over. Adding the second name
        // leaves the first reference valid, as std::map doesn't move its elements.
        const auto& a = reporter.times[ours];
        const auto& b = reporter.times[anchor];
        std::vector<double> ratios;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            if (b[i] > 0)
                ratios.push_back(a[i] / b[i]);
        if (ratios.empty())
            continue;
        std::sort(ratios.begin(), ratios.end());
        // With nine ratios the median is element 4 of the sorted list, and with an even number it
        // is the upper of the two middle ones.
        std::printf("  %-20s / %-22s median %.3f  (min %.3f, max %.3f, %zu repetitions)\n", ours, anchor,
                    ratios[ratios.size() / 2], ratios.front(), ratios.back(), ratios.size());
    }
    benchmark::Shutdown();
    return 0;
}
