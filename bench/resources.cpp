// The resource manager's hot path and the first read of a zip entry, each
// against its anchor in the same run: getting and releasing a loaded key
// against a std::map find under one std::mutex (1 and 8 threads), and
// FM::ZCStFileReadFromZip against a bare zip_open/zip_fopen/zip_fread loop.
#include "bench/BenchRatio.h"
#include "files/RMResourceManager.h"
#include "files/ZCStFileReadFromZip.h"
#include "files/ZCStPath.h"
#include "foundation/ZCStMemObj.h"

#include <benchmark/benchmark.h>
#include <boost/filesystem.hpp>
#include <zip.h>

#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace tl = TOLVA_NAMESPACE;

namespace {

std::string Folder()
{
    static const std::string folder = [] {
        auto p = boost::filesystem::temp_directory_path() / ("tolva-bench-rsrc-" + std::to_string(getpid()));
        boost::filesystem::create_directories(p / "Bench.bundle/Contents/Resources/PNG_");
        std::ofstream(p.string() + "/Bench.bundle/Contents/Resources/PNG_/1000") << std::string(4096, 'p');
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

tl::ZTResContainerType* Container()
{
    static tl::ZTResContainerType* container = [] {
        tl::ZTResContainerType* c = nullptr;
        tl::RM::OpenResContainer(tl::FM::ZCStPath((Folder() + "/Bench.bundle").c_str()), 0, c);
        // Keep the key loaded for the whole run.
        tl::ZTResourceType* keep = nullptr;
        tl::RM::GetAResource(c, "PNG_", 1000, keep);
        return c;
    }();
    return container;
}

void RMGetRelease(benchmark::State& state)
{
    tl::ZTResContainerType* c = Container();
    const tl::ZCResKey key("PNG_", int16_t(1000));
    for (auto _ : state) {
        tl::ZTResourceType* r = nullptr;
        tl::RM::GetAResource(c, key, r);
        benchmark::DoNotOptimize(r);
        tl::RM::ReleaseResource(r);
    }
}

std::mutex g_mapLock;
std::map<tl::ZCResKey, int> g_map = {{tl::ZCResKey("PNG_", int16_t(1000)), 1}, {tl::ZCResKey("GUIXML", int16_t(1)), 2}};

void MapFindUnderMutex(benchmark::State& state)
{
    const tl::ZCResKey key("PNG_", int16_t(1000));
    for (auto _ : state) {
        std::lock_guard<std::mutex> lock(g_mapLock);
        auto it = g_map.find(key);
        ++it->second;
        benchmark::DoNotOptimize(it);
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

BENCHMARK(RMGetRelease)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK(MapFindUnderMutex)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK(ZipFirstRead);
BENCHMARK(BareLibzipRead);

int main(int argc, char** argv)
{
    const int result =
        tolva_bench::RunWithRatios(argc, argv,
                                   {{"RMGetRelease/real_time/threads:1", "MapFindUnderMutex/real_time/threads:1"},
                                    {"RMGetRelease/real_time/threads:8", "MapFindUnderMutex/real_time/threads:8"},
                                    {"ZipFirstRead", "BareLibzipRead"}});
    boost::system::error_code ec;
    boost::filesystem::remove_all(Folder(), ec);
    return result;
}
