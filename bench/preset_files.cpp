// Preset files and host chunks: listing a 500-preset file and reading a chunk
// against expat parsing the same bytes with no handlers, writing a chunk
// against printing its values alone.
#include "bench/BenchAlgorithm.h"
#include "bench/BenchPresets.h"
#include "bench/BenchRatio.h"

#include "algorithm/CPublicAlg.h"
#include "files/ZCStFile.h"
#include "foundation/ZCStMemObj.h"
#include "presets/CPresetAPI.h"
#include "presets/model/CPresetInfo.h"

#include <benchmark/benchmark.h>
#include <boost/filesystem.hpp>
#include <expat.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
namespace Preset = tl::Preset;

namespace {

// Times listing a preset file, reading a chunk and writing a chunk, each beside a simpler job on
// the same data. TypedAlgorithm makes SetAlgType public, so the fixture can give the algorithm the
// type code that the listing asks for. F() builds the fixture on first use: a list file in a
// temporary folder, a preset with two records, and a chunk written from that preset. The reading
// benchmarks take the file or the chunk, the writing ones start from the preset, and the folder is
// removed when the fixture is destroyed at exit.
class TypedAlgorithm : public tolva_bench::BenchAlgorithm {
public:
    using BenchAlgorithm::BenchAlgorithm;
    using cALGORITHM::SetAlgType;
};

struct Fixture {
    Fixture()
    {
        algorithm = std::make_unique<TypedAlgorithm>(info, container);
        algorithm->SetAlgType(tl::ZCFourCC("Bnch"));
        folder = (boost::filesystem::temp_directory_path() / ("preset_files" + std::to_string(getpid()))).string();
        boost::filesystem::create_directories(folder);
        listPath = folder + "/List.xps";
        std::ostringstream file;
        file << "<PresetXMLTree version=\"2\">\n";
        for (int i = 0; i < 500; ++i)
            file << tolva_bench::BenchPresetText("Preset " + std::to_string(i), i);
        file << "</PresetXMLTree>\n";
        listBytes = file.str();
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before anyone reads it.
        std::ofstream(listPath) << listBytes;

        // Two setups of 1000 real-world values each, as the shell saves them.
        chunkPreset.SetPresetName("Chunk");
        chunkPreset.SetGenericType(tl::ZCFourCC("Bnch"));
        for (tl::EPluginSetup setup : {tl::eSetupA, tl::eSetupB}) {
            auto* r = new Preset::sPresetData;
            r->m_Setup = setup;
            r->m_DataType = 1;
            r->m_NumParameters = 1000;
            // Gives 333.33... for v = 0 and 250 for v = 1, before the setup's number is added, so
            // the printing meets both long fractions and short numbers.
            for (int v = 0; v < 1000; ++v)
                r->m_RealWorldValues.push_back(1000.0 / (v + 3) + int(setup));
            // One flag per value, matching the 1000 given as m_NumParameters.
            r->m_ValueFlags.assign(1000, 0);
            chunkPreset.SetPresetData(r);
        }
        // The chunk comes from the same call that BM_WritePresetChunk times, so BM_SetPresetChunk
        // reads the writer's own output. It must run after both records are in place.
        Preset::CPresetAPI::WritePresetInfo_XML(chunkPreset, chunk);
    }
    ~Fixture()
    {
        // With an error_code a failed removal does not throw, which would end the program if it
        // escaped a destructor.
        boost::system::error_code ec;
        boost::filesystem::remove_all(folder, ec);
    }
    // Makes a new wrapper around the algorithm on each call. The fixture owns the algorithm, so a
    // wrapper must not be used after the fixture is gone.
    tl::CPublicAlg Pub() const { return tl::CPublicAlg(algorithm.get()); }

    tl::TolvaComponentInfo info;
    tl::ZTResContainerType* container = nullptr;
    std::unique_ptr<TypedAlgorithm> algorithm;
    std::string folder, listPath, listBytes, chunk;
    Preset::CPresetInfo chunkPreset;
};

// Each benchmark calls this before its loop, so building the files and the chunk is not timed.
Fixture& F()
{
    static Fixture fixture;
    return fixture;
}

// The closing 1 marks the data as the last piece, so a document that breaks off counts as an error
// and not as one still waiting for more. Each call makes its own parser, because a finished one
// cannot take a second document without a reset. expat takes the length as an int, so the data
// must stay below 2 GiB.
bool ParseWithoutHandlers(const char* data, size_t size)
{
    XML_Parser parser = XML_ParserCreate(nullptr);
    const bool ok = XML_Parse(parser, data, int(size), 1) == XML_STATUS_OK;
    XML_ParserFree(parser);
    return ok;
}

void BM_GetPresetList500(benchmark::State& state)
{
    Fixture& f = F();
    Preset::CPresetsFileInfo info{tl::FM::ZCStPath(f.listPath.c_str())};
    info.SetFormat(Preset::eXPSFile);
    info.SetSection(Preset::eUserFileSection);
    Preset::PresetInfoPtrVec list;
    for (auto _ : state) {
        const int err =
            Preset::CPresetAPI::GetPresetList(f.Pub(), info, list, tl::ZCFourCC("Bnch"), tl::ZCFourCC(), -1, false);
        if (err != 0 || list.size() != 500)
            state.SkipWithError("list not read");
        // The list is reused from pass to pass, so it is emptied after each one. The check for 500
        // has to come first, and the clearing counts towards the time.
        Preset::ClearPresetInfoPtrVec(list);
    }
}
BENCHMARK(BM_GetPresetList500)->Unit(benchmark::kMicrosecond);

// The same file read whole and parsed by expat with no handlers.
void BM_ReadAndExpatParse500(benchmark::State& state)
{
    Fixture& f = F();
    const tl::FM::ZCStPath path(f.listPath.c_str());
    tl::Utils::ZCStMemObj bytes;
    for (auto _ : state) {
        // Reading the file is part of each pass, because GetPresetList is also given only a path.
        // The parse is tried only if the read succeeded.
        if (tl::FM::ReadFileToZCStMemObj(path, bytes) != 0 || !ParseWithoutHandlers(bytes.GetPtr(), bytes.GetPtrSize()))
            state.SkipWithError("not parsed");
        benchmark::DoNotOptimize(bytes.GetPtr());
    }
}
BENCHMARK(BM_ReadAndExpatParse500)->Unit(benchmark::kMicrosecond);

void BM_SetPresetChunk(benchmark::State& state)
{
    Fixture& f = F();
    const tl::Utils::ZCStConstMemObj bytes(f.chunk.data(), uint32_t(f.chunk.size()));
    for (auto _ : state) {
        // A new preset per pass, so the two records counted below come from this pass alone.
        Preset::CPresetInfo preset;
        if (Preset::CPresetAPI::SetPresetChunk(f.Pub(), preset, bytes) != 0 || preset.GetPresetDataVec().size() != 2)
            state.SkipWithError("chunk not read");
        benchmark::DoNotOptimize(preset.GetPresetDataVec().data());
    }
}
BENCHMARK(BM_SetPresetChunk)->Unit(benchmark::kMicrosecond);

// Only checks that the chunk is well formed and builds nothing, which leaves BM_SetPresetChunk's
// extra time to the work beyond parsing.
void BM_ExpatParseChunk(benchmark::State& state)
{
    Fixture& f = F();
    for (auto _ : state) {
        if (!ParseWithoutHandlers(f.chunk.data(), f.chunk.size()))
            state.SkipWithError("not parsed");
    }
}
BENCHMARK(BM_ExpatParseChunk)->Unit(benchmark::kMicrosecond);

void BM_WritePresetChunk(benchmark::State& state)
{
    Fixture& f = F();
    std::string text;
    for (auto _ : state) {
        if (Preset::CPresetAPI::WritePresetInfo_XML(f.chunkPreset, text) != 0)
            state.SkipWithError("not written");
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_WritePresetChunk)->Unit(benchmark::kMicrosecond);

// The chunk's 2000 values printed with "%.20g" into a reused text.
void BM_SnprintfChunkValues(benchmark::State& state)
{
    Fixture& f = F();
    std::string text;
    for (auto _ : state) {
        // Clearing keeps the capacity, so after the first pass the text is appended without
        // growing its storage again.
        text.clear();
        for (const Preset::sPresetData* r : f.chunkPreset.GetPresetDataVec()) {
            for (double v : r->m_RealWorldValues) {
                char number[64];
                // A double with 20 significant digits, sign and exponent stays under 30
                // characters, so the result fits the 64 bytes and n is the length really written.
                const int n = std::snprintf(number, sizeof number, "%.20g", v);
                text.append(number, size_t(n));
                text += ' ';
            }
        }
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_SnprintfChunkValues)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return tolva_bench::RunWithRatios(argc, argv,
                                      {{"BM_GetPresetList500", "BM_ReadAndExpatParse500"},
                                       {"BM_SetPresetChunk", "BM_ExpatParseChunk"},
                                       {"BM_WritePresetChunk", "BM_SnprintfChunkValues"}});
}
