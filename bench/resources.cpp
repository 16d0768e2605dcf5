// The resource manager's hot path and the first read of a zip entry, each
// against its anchor in the same run: getting and releasing a loaded key of a
// container holding 10, 1000 or 100 000 resources (1 and 8 threads) against a
// std::unordered_map under one std::mutex holding the same keys, and
// FM::ZCStFileReadFromZip against a bare zip_open/zip_fopen/zip_fread loop.
#include "bench/BenchRatio.h"
#include "files/RMResourceManager.h"
#include "files/ZCStFileReadFromZip.h"
#include "files/ZCStPath.h"
#include "foundation/ZCStMemObj.h"

#include <benchmark/benchmark.h>
#include <boost/filesystem.hpp>
#include <zip.h>

#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace tl = TOLVA_NAMESPACE;

namespace {

constexpr int kSizes[] = {10, 1000, 100000};
// Each iteration asks for the next key of a shuffled cycle over the container.
constexpr size_t kCycle = 1024;

std::string Folder()
{
    static const std::string folder = [] {
        auto p = boost::filesystem::temp_directory_path() / ("tolva-bench-rsrc-" + std::to_string(getpid()));
        for (int n : kSizes)
            boost::filesystem::create_directories(p / ("Bench" + std::to_string(n) + ".bundle/Contents/Resources"));
        // A 64 KiB entry in an archive written by libzip itself.
        static std::string payload;
        for (int i = 0; payload.size() < 65536; ++i)
            payload += "line " + std::to_string(i) + " of the benchmark entry\n";
        payload.resize(65536);
        int error = 0;
        zip_t* z = zip_open((p.string() + "/bench.zip").c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        zip_source_t* s = zip_source_buffer(z, payload.data(), payload.size(), 0);
        zip_file_add(z, "images/1000.png", s, ZIP_FL_OVERWRITE);
        zip_close(z);
        return p.string();
    }();
    return folder;
}

std::string IdText(int i)
{
    return "res" + std::to_string(i);
}

// The ids asked for, in the same order on both sides.
std::vector<int> Cycle(int n)
{
    std::vector<int> ids(kCycle);
    std::mt19937 random(12345);
    for (size_t i = 0; i < kCycle; ++i)
        ids[i] = static_cast<int>(random() % static_cast<unsigned>(n));
    return ids;
}

// A container with n resources added in memory and kept loaded for the run.
struct Loaded {
    tl::ZTResContainerType* container = nullptr;
    std::vector<tl::ZCResKey> keys; // the cycle
};

const Loaded& Container(int n)
{
    static std::map<int, Loaded> made;
    static std::mutex lock;
    std::lock_guard<std::mutex> guard(lock);
    Loaded& l = made[n];
    if (l.container)
        return l;
    const std::string bundle = Folder() + "/Bench" + std::to_string(n) + ".bundle";
    tl::RM::OpenResContainer(tl::FM::ZCStPath(bundle.c_str()), 0, l.container);
    for (int i = 0; i < n; ++i) {
        tl::ZTPtr data = tl::Utils::NewZTPtr(16);
        std::memset(data, 'r', 16);
        tl::ZTResourceType* r = nullptr;
        tl::RM::AddResource(l.container, tl::ZCResKey("PNG_", IdText(i).c_str()), data, 16, r);
    }
    for (int id : Cycle(n))
        l.keys.emplace_back("PNG_", IdText(id).c_str());
    return l;
}

void RMGetRelease(benchmark::State& state)
{
    const Loaded& l = Container(static_cast<int>(state.range(0)));
    size_t i = static_cast<size_t>(state.thread_index()) * 97;
    for (auto _ : state) {
        tl::ZTResourceType* r = nullptr;
        tl::RM::GetAResource(l.container, l.keys[i++ % kCycle], r);
        benchmark::DoNotOptimize(r);
        tl::RM::ReleaseResource(r);
    }
}

// The anchor: the same keys in a hash map under one mutex; a get finds the key
// and counts it, a release uncounts the entry it was handed.
struct Entry {
    unsigned retain = 1;
    std::unique_ptr<char[]> data;
};
struct AnchorMap {
    std::mutex lock;
    std::unordered_map<std::string, Entry> map;
    std::vector<std::string> keys; // the cycle
};

AnchorMap& Anchor(int n)
{
    static std::map<int, AnchorMap> made;
    static std::mutex lock;
    std::lock_guard<std::mutex> guard(lock);
    AnchorMap& a = made[n];
    if (!a.keys.empty())
        return a;
    for (int i = 0; i < n; ++i)
        a.map["PNG_/" + IdText(i)].data.reset(new char[16]);
    for (int id : Cycle(n))
        a.keys.push_back("PNG_/" + IdText(id));
    return a;
}

void MapGetReleaseUnderMutex(benchmark::State& state)
{
    AnchorMap& a = Anchor(static_cast<int>(state.range(0)));
    size_t i = static_cast<size_t>(state.thread_index()) * 97;
    for (auto _ : state) {
        Entry* e = nullptr;
        {
            std::lock_guard<std::mutex> guard(a.lock);
            auto it = a.map.find(a.keys[i++ % kCycle]);
            if (it != a.map.end()) {
                ++it->second.retain;
                e = &it->second;
            }
        }
        benchmark::DoNotOptimize(e);
        if (e) {
            std::lock_guard<std::mutex> guard(a.lock);
            --e->retain;
        }
    }
}

void ZipFirstRead(benchmark::State& state)
{
    const tl::FM::ZCStPath path((Folder() + "/bench.zip").c_str());
    for (auto _ : state) {
        tl::FM::ZCStFileReadFromZip zip(path);
        tl::Utils::ZCStMemObj mem;
        zip.ReadToZCStMemObj("1000.png", mem);
        benchmark::DoNotOptimize(mem.GetPtr());
    }
}

void BareLibzipRead(benchmark::State& state)
{
    const std::string path = Folder() + "/bench.zip";
    for (auto _ : state) {
        // Like the reader, each read hands out a block of its own.
        std::unique_ptr<char[]> buffer;
        int error = 0;
        zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &error);
        zip_stat_t st;
        zip_stat(z, "images/1000.png", 0, &st);
        buffer.reset(new char[st.size]);
        zip_file_t* f = zip_fopen(z, "images/1000.png", 0);
        zip_uint64_t done = 0;
        while (done < st.size) {
            zip_int64_t n = zip_fread(f, buffer.get() + done, st.size - done);
            if (n <= 0)
                break;
            done += static_cast<zip_uint64_t>(n);
        }
        zip_fclose(f);
        zip_discard(z);
        benchmark::DoNotOptimize(buffer.get());
    }
}

} // namespace

BENCHMARK(RMGetRelease)->Arg(10)->Arg(1000)->Arg(100000)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK(MapGetReleaseUnderMutex)->Arg(10)->Arg(1000)->Arg(100000)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK(ZipFirstRead);
BENCHMARK(BareLibzipRead);

int main(int argc, char** argv)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    for (int n : kSizes)
        for (int threads : {1, 8}) {
            const std::string tail =
                std::string("/").append(std::to_string(n)).append("/real_time/threads:").append(std::to_string(threads));
            pairs.emplace_back("RMGetRelease" + tail, "MapGetReleaseUnderMutex" + tail);
        }
    pairs.emplace_back("ZipFirstRead", "BareLibzipRead");
    const int result = tolva_bench::RunWithRatios(argc, argv, pairs);
    boost::system::error_code ec;
    boost::filesystem::remove_all(Folder(), ec);
    return result;
}
