// The presets manager of a new instance: construction with a 500-preset
// factory file and Init scanning 1000 dynamic preset files in 50 folders,
// against a plain opendir/readdir walk of the same tree that reads every file
// and parses it with expat without handlers.
#include "bench/BenchAlgorithm.h"
#include "bench/BenchPresets.h"
#include "bench/BenchRatio.h"

#include "algorithm/CPublicAlg.h"
#include "files/ZCStPath.h"
#include "presets/CPresetsManager.h"
#include "presets/model/SPresetGroupDesc.h"

#include <benchmark/benchmark.h>
#include <boost/filesystem.hpp>
#include <expat.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
namespace Preset = tl::Preset;

namespace {

// Times building and initialising a presets manager against reading and parsing the same files
// directly. The Fixture writes the files once and gives this algorithm the folder to report as its
// dynamic preset source, and F() shares that one fixture between both benchmarks. Each benchmark
// checks in its loop that it reached the expected data, so a run that silently read nothing isn't
// taken for a fast one. The counts 500 and 1000 in those checks follow from the loops in the
// Fixture constructor and must change with them.
class SourcesAlgorithm : public tolva_bench::BenchAlgorithm {
public:
    using BenchAlgorithm::BenchAlgorithm;
    using cALGORITHM::SetAlgName;
    using cALGORITHM::SetAlgType;
    std::vector<Preset::ZCDynamicFactoryPreset> sources;
    // Replaces whatever the caller's list held with a copy of sources, which the Fixture fills as
    // its last step.
    int32_t GetPluginDynamicFactoryPresetsDirectories(std::vector<Preset::ZCDynamicFactoryPreset>& list) const override
    {
        list = sources;
        return 0;
    }
};

struct Fixture {
    Fixture()
    {
        algorithm = std::make_unique<SourcesAlgorithm>(info, container);
        // Type and name are set before the settings folder is asked for, so the folder call
        // already sees the finished algorithm.
        algorithm->SetAlgType(tl::ZCFourCC("Bnch"));
        algorithm->SetAlgName("Bench");

        tl::FM::ZCStPath settings;
        tl::CPublicAlg pub(algorithm.get());
        if (Preset::CPresetsManager::CreatePathToPluginSettingsFolder(pub, settings) != 0)
            std::abort();
        // The manager is never handed this path. It is built from the algorithm alone, and the
        // check for 500 factory presets shows whether it found the file.
        factory = std::string(settings.c_str()) + "/Bench Factory Settings.xps";
        std::string text = "<PresetXMLTree version=\"2\">\n";
        for (int i = 0; i < 500; ++i)
            text += tolva_bench::BenchPresetText("Factory " + std::to_string(i), i);
        text += "</PresetXMLTree>\n";
        // The temporary stream closes at the end of the statement, so the file is complete on disk
        // before anything reads it.
        std::ofstream(factory) << text;

        dynamic = folders.root + "/dynamic";
        // 50 folders of 20 files give the 1000 presets. Preset names restart in each folder, so
        // "Dyn 0" occurs 50 times.
        for (int folder = 0; folder < 50; ++folder) {
            const std::string dir = dynamic + "/Folder " + std::to_string(folder);
            boost::filesystem::create_directories(dir);
            for (int file = 0; file < 20; ++file)
                std::ofstream(dir + "/File " + std::to_string(file) + ".xps")
                    << "<PresetXMLTree version=\"2\">\n"
                    << tolva_bench::BenchPresetText("Dyn " + std::to_string(file), file) << "</PresetXMLTree>\n";
        }
        Preset::ZCDynamicFactoryPreset source;
        source.m_Folder = tl::FM::ZCStPath(dynamic.c_str());
        // The files all lie one level below the dynamic folder and none directly in it, so a scan
        // that didn't recurse would find no presets.
        source.m_Recurse = true;
        source.m_SubFoldersAsSubMenus = true;
        algorithm->sources = {source};
    }
    // The manager's folders below the bench's own root.
    tolva_bench::BenchPresetFolders folders{"presets_manager"};
    tl::TolvaComponentInfo info;
    tl::ZTResContainerType* container = nullptr;
    // Declared after folders, info and container, so these exist before the algorithm is made and
    // outlive it on destruction.
    std::unique_ptr<SourcesAlgorithm> algorithm;
    std::string factory, dynamic;
};

Fixture& F()
{
    static Fixture fixture;
    return fixture;
}

void BM_ManagerConstructAndInit(benchmark::State& state)
{
    Fixture& f = F();
    const tl::CPublicAlg pub(f.algorithm.get());
    for (auto _ : state) {
        // The manager lives for one iteration, so its destruction is timed as well.
        Preset::CPresetsManager manager(pub);
        manager.Init(pub);
        if (manager.GetNumFactoryPresets() != 500 || manager.GetDynamicFactoryPresets().size() != 1000)
            state.SkipWithError("presets not read");
        benchmark::DoNotOptimize(manager.GetDynamicFactoryPresets().data());
    }
}
BENCHMARK(BM_ManagerConstructAndInit)->Unit(benchmark::kMillisecond);

// The caller's buffer is reused from file to file and soon stops growing. A single read has to
// deliver the whole file, and a short one counts as failure. An empty file can be read but fails
// the parse, since XML needs a root element.
bool ReadAndParse(const std::string& path, std::vector<char>& buffer)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0;
    if (ok) {
        buffer.resize(size_t(st.st_size));
        ok = ::read(fd, buffer.data(), buffer.size()) == ssize_t(buffer.size());
    }
    ::close(fd);
    if (!ok)
        return false;
    XML_Parser parser = XML_ParserCreate(nullptr);
    ok = XML_Parse(parser, buffer.data(), int(buffer.size()), 1) == XML_STATUS_OK;
    XML_ParserFree(parser);
    return ok;
}

// Every file below folder read and parsed; the count of files.
int Walk(const std::string& folder, std::vector<char>& buffer)
{
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return 0;
    int files = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        // Without this test the walk would go back into the same folder and its parent without
        // end.
        if (name == "." || name == "..")
            continue;
        const std::string path = folder + "/" + name;
        struct stat st;
        // lstat doesn't follow symbolic links, so a link is neither entered nor counted. Entries
        // that can't be examined, read or parsed are left out of the count too, and the caller
        // notices because the total is no longer 1000.
        if (::lstat(path.c_str(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode))
            files += Walk(path, buffer);
        else if (S_ISREG(st.st_mode) && ReadAndParse(path, buffer))
            ++files;
    }
    ::closedir(dir);
    return files;
}

void BM_ReaddirAndExpat(benchmark::State& state)
{
    Fixture& f = F();
    std::vector<char> buffer;
    for (auto _ : state) {
        const bool factory = ReadAndParse(f.factory, buffer);
        if (!factory || Walk(f.dynamic, buffer) != 1000)
            state.SkipWithError("tree not walked");
    }
}
BENCHMARK(BM_ReaddirAndExpat)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return tolva_bench::RunWithRatios(argc, argv, {{"BM_ManagerConstructAndInit", "BM_ReaddirAndExpat"}});
}
