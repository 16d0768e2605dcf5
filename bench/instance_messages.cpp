// Messages between instances: 1024 messages of 64 bytes pushed into a
// manager's ring and delivered, against a lock-free single-producer queue and
// a mutex-guarded deque doing the same copies; and the push alone while the
// worker runs a slow hook.
#include "algorithm/ZCPluginCommunicationManager.h"
#include "algorithm/cALGORITHM.h"
#include "bench/BenchAlgorithm.h"
#include "bench/BenchRatio.h"
#include "component/TolvaComponentInfo.h"
#include "files/ZCStPath.h"
#include "files/ZCStRes.h"

#include <benchmark/benchmark.h>
#include <boost/filesystem.hpp>
#include <boost/lockfree/spsc_queue.hpp>

#include <unistd.h>

#include <atomic>
#include <cstring>
#include <deque>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>

namespace tl = TOLVA_NAMESPACE;

namespace {

// One batch is also the capacity of both reference queues, so 1024 pushes fit exactly and neither
// queue has to drop a record before it is drained.
constexpr int kMessages = 1024;
constexpr int kBytes = 64;

// The record the anchors carry: the same fields and the same private copy.
struct Record {
    void* target = nullptr;
    uint32_t code = 0;
    // Owned by hand: Record has no destructor and copies shallowly, so of all the copies of one
    // record exactly one may free these bytes.
    uint8_t* data = nullptr;
    int32_t length = 0;
};
// The caller takes over the new buffer and has to end it with Deliver or its own delete[].
Record Copy(const uint8_t* bytes)
{
    Record r;
    r.code = 0x4D736720;
    r.length = kBytes;
    r.data = new uint8_t[kBytes];
    std::memcpy(r.data, bytes, kBytes);
    return r;
}
// Reading one byte keeps the compiler from discarding the copy as unused. Afterwards data dangles,
// so the record must not be delivered twice.
void Deliver(Record& r)
{
    benchmark::DoNotOptimize(r.data[0]);
    delete[] r.data;
}

const uint8_t kPayload[kBytes] = {1, 2, 3};

void BM_RingPushAndDeliver(benchmark::State& state)
{
    auto manager = std::make_unique<tl::ZCPluginCommunicationManager>();
    // Built once outside the loop, so the timing covers pushing and delivering but not the
    // construction of the message.
    const tl::ZCPluginCommunicationManager::MessageData message(nullptr, tl::ZCFourCC("Msg "), kPayload, kBytes);
    for (auto _ : state) {
        for (int i = 0; i < kMessages; ++i)
            manager->Push(message);
        manager->ExecuteAll();
    }
    // Counts messages rather than batches, so the reported rate is per message: 10 iterations are
    // 10240 items.
    state.SetItemsProcessed(state.iterations() * kMessages);
}

void BM_SpscQueuePushAndDeliver(benchmark::State& state)
{
    // With a compile-time capacity the queue holds its 1024 slots inside the object itself, so it
    // goes on the heap instead of the stack.
    auto queue = std::make_unique<boost::lockfree::spsc_queue<Record, boost::lockfree::capacity<kMessages>>>();
    for (auto _ : state) {
        for (int i = 0; i < kMessages; ++i) {
            Record r = Copy(kPayload);
            // A full queue refuses the record and does not store it, so its bytes have to be freed
            // here.
            if (!queue->push(r))
                delete[] r.data;
        }
        // The lambda gets a shallow copy of each slot. Deliver frees the bytes through that copy,
        // and the slot's own pointer is not used again.
        queue->consume_all([](Record r) { Deliver(r); });
    }
    state.SetItemsProcessed(state.iterations() * kMessages);
}

void BM_MutexDequePushAndDeliver(benchmark::State& state)
{
    std::mutex lock;
    std::deque<Record> queue;
    for (auto _ : state) {
        for (int i = 0; i < kMessages; ++i) {
            Record r = Copy(kPayload);
            // Taken after Copy, so the allocation and the memcpy stay outside the lock.
            std::lock_guard<std::mutex> guard(lock);
            if (queue.size() < size_t(kMessages))
                queue.push_back(r);
            else
                delete[] r.data;
        }
        // Takes the lock once per record, as a consumer sharing the queue with a producer would.
        // The break on an empty queue leaves this loop and releases the guard on its way out.
        for (;;) {
            Record r;
            {
                std::lock_guard<std::mutex> guard(lock);
                if (queue.empty())
                    break;
                // The local copy takes over the bytes before the slot is popped. The guard's scope
                // ends before Deliver, so the free happens unlocked.
                r = queue.front();
                queue.pop_front();
            }
            Deliver(r);
        }
    }
    state.SetItemsProcessed(state.iterations() * kMessages);
}

// An instance whose hook takes a while, so the pusher meets a running delivery.
class SlowAlgorithm : public tolva_bench::BenchAlgorithm {
public:
    using BenchAlgorithm::BenchAlgorithm;
    int32_t ReceiveMessageSelf(const void*, tl::ZCFourCC) override
    {
        // At least 200 microseconds per message, far longer than copying 64 bytes.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        return 0;
    }
};

// Writes a minimal bundle to disk so that the algorithm can be built with a real resource
// container. The order matters: files first, then the container that opens the bundle, then the
// algorithm that refers to the container.
struct SlowFixture {
    SlowFixture()
    {
        folder = (boost::filesystem::temp_directory_path() / ("tolva-bench-msg-" + std::to_string(getpid()))).string();
        const std::string res = folder + "/Bench.bundle/Contents/Resources";
        boost::filesystem::create_directories(res + "/AlgXML");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the container is built.
        std::ofstream(res + "/resource_config.yaml") << "Extensions:\n  AlgXML: .xml\n";
        std::ofstream(res + "/AlgXML/1001.xml")
            << "<AlgXML><cALGORITHM><AlgName>Slow</AlgName><AlgType>'Slow'</AlgType></cALGORITHM></AlgXML>";
        info.componentType = tl::ZCFourCC("TNat");
        info.componentSubType = tl::ZCFourCC("Slow");
        info.pluginFilePath = tl::FM::ZCStPath((folder + "/Bench.bundle").c_str());
        container = std::make_unique<tl::RM::ZCStResContainer>(info.pluginFilePath, 0);
        alg = std::make_unique<SlowAlgorithm>(info, container->GetResContainerRefRef());
    }
    ~SlowFixture()
    {
        // Members would otherwise be destroyed only after this body, when the folder is already
        // gone. The algorithm goes first because it was given the container's reference.
        alg.reset();
        container.reset();
        // With an error code, a failed removal does not throw out of the destructor, which would
        // end the program.
        boost::system::error_code ec;
        boost::filesystem::remove_all(folder, ec);
    }
    std::string folder;
    tl::TolvaComponentInfo info;
    std::unique_ptr<tl::RM::ZCStResContainer> container;
    std::unique_ptr<SlowAlgorithm> alg;
};

// The push alone, while another thread keeps delivering to the slow hook.
void BM_RingPushWhileHookRuns(benchmark::State& state)
{
    // Declared before the manager, so it is destroyed after it; the queued slow messages point at
    // its algorithm.
    SlowFixture f;
    auto manager = std::make_unique<tl::ZCPluginCommunicationManager>();
    const tl::ZCPluginCommunicationManager::MessageData slow(f.alg.get(), tl::ZCFourCC("Slow"), kPayload, kBytes);
    const tl::ZCPluginCommunicationManager::MessageData message(nullptr, tl::ZCFourCC("Msg "), kPayload, kBytes);
    std::atomic<bool> stop{false};
    // The only thread that delivers while the loop is timed. It checks stop between messages, so a
    // hook that has begun runs to its end.
    std::thread worker([&] {
        while (!stop.load())
            if (manager->IsEmpty())
                std::this_thread::yield();
            else
                manager->ExecuteOne();
    });
    // Gives the worker a slow hook to enter around the time the measurement starts.
    manager->Push(slow);
    int pushed = 0;
    for (auto _ : state) {
        // Pushes 0, 64, 128 and so on carry the slow message: 16 in every 1024, or at least 3.2 ms
        // of sleeping. A negative result means the message was not taken.
        if (manager->Push(pushed % 64 == 0 ? slow : message) < 0) {
            // Waiting for the worker to empty the ring is kept out of the measured time.
            state.PauseTiming();
            while (!manager->IsEmpty())
                std::this_thread::yield();
            state.ResumeTiming();
        }
        ++pushed;
    }
    stop = true;
    // The join comes before ExecuteAll so that two threads do not deliver at once. The worker may
    // stop with messages still queued, and those are delivered here while the algorithm still
    // exists.
    worker.join();
    manager->ExecuteAll();
}

void BM_MutexDequePushAlone(benchmark::State& state)
{
    std::mutex lock;
    std::deque<Record> queue;
    for (auto _ : state) {
        Record r = Copy(kPayload);
        std::lock_guard<std::mutex> guard(lock);
        // There is no consumer here, so every 1024 pushes one iteration frees the whole backlog,
        // inside the timing and under the lock.
        if (queue.size() >= size_t(kMessages)) {
            for (Record& old : queue)
                Deliver(old);
            queue.clear();
        }
        queue.push_back(r);
    }
    // Clearing or destroying the deque would not free the records' bytes, so the remainder is
    // delivered by hand.
    for (Record& old : queue)
        Deliver(old);
}

} // namespace

BENCHMARK(BM_RingPushAndDeliver);
BENCHMARK(BM_SpscQueuePushAndDeliver);
BENCHMARK(BM_MutexDequePushAndDeliver);
BENCHMARK(BM_RingPushWhileHookRuns);
BENCHMARK(BM_MutexDequePushAlone);

int main(int argc, char** argv)
{
    // The pairs name benchmarks by their registered names, so renaming a function means changing
    // its entry here too.
    return tolva_bench::RunWithRatios(argc, argv,
                                      {{"BM_RingPushAndDeliver", "BM_SpscQueuePushAndDeliver"},
                                       {"BM_RingPushAndDeliver", "BM_MutexDequePushAndDeliver"},
                                       {"BM_RingPushWhileHookRuns", "BM_MutexDequePushAlone"}});
}
