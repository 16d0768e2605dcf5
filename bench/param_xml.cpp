// The parameter XML: a python-written document of 2000 parameters (arrays,
// parents, flags, meters) parsed into a tree and built into records, against
// expat without handlers on the same text.
#include "BenchRatio.h"
#include "XMLBenchBodies.h"
#include "params/sCONTROL_PARAMXML.h"
#include "xml/CXMLTreeBuilder.h"

#include <expat.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Runs four timings over one generated XML text: tree and records together, the tree alone, the
// records alone, and a bare expat parse. The text is made once per process by a spawned python
// script and shared through Document(), so the four read identical bytes. The tree has to exist
// before ReadParametersXML can walk it, which is why RecordsOnly builds one ahead of its loop.
// main pairs the first three with the expat run.
extern char** environ;

using namespace tlTolvaV10_0_4_15;

namespace {

// Hands the script a temporary file's path as its one argument and returns what the script left
// there. mkstemp creates the file, so the name is taken before the child starts, and the
// descriptor can be closed at once because only the path is passed on. A failed mkstemp or spawn
// gives an empty string.
std::string WriteDocument()
{
    const std::string script = std::string(TOLVA_BENCH_SOURCE_DIR) + "/param_document.py";
    char path[] = "/tmp/bench_param_xml_XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0)
        return std::string();
    close(fd);
    const char* argv[] = {"/usr/bin/python3", script.c_str(), path, nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
        return std::string();
    int status = 0;
    // The text is complete only once the child has exited, so the wait must come before the read.
    // It also reaps the child.
    waitpid(pid, &status, 0);
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::remove(path);
    return text.str();
}

const std::string& Document()
{
    // The script runs on the first call only. The benchmarks ask for the document before their
    // loops start, so the cost of making it is not timed.
    static const std::string doc = WriteDocument();
    return doc;
}

// Holds the look-up tables that ReadParametersXML takes. Only the display functions and the
// extensions are filled; the other three are passed empty.
struct Maps {
    Maps()
    {
        AddLibraryDisplayFunctions(display);
        AddLibraryParamExtensions(extensions);
    }
    ZTDisplayFunctionsMap display;
    ZTUserScaleFunctionsMap scale;
    ZTMouseDeltaFunctionsMap mouseDelta;
    ZTDrawClassFactoryMap drawClasses;
    ZTParamExtensionFactoryMap extensions;
};

void ParseAndBuild(benchmark::State& state)
{
    const std::string& doc = Document();
    Maps maps;
    std::vector<sCONTROL_PARAM> params;
    ZTParamArrayMap arrays;
    for (auto _ : state) {
        XML::CXMLElement root;
        XML::CXMLTreeBuilder builder(root);
        int status = builder.BuildFromSingleBuffer(doc.data(), doc.size());
        // Clearing keeps the vector's capacity, so later passes reuse the storage, while
        // destroying the old records still counts towards the pass.
        params.clear();
        arrays.clear();
        // Or-ing the results keeps a failure of either stage. The count of 2000 also catches an
        // empty document.
        status |= ReadParametersXML(&root, maps.display, maps.scale, maps.mouseDelta, maps.drawClasses, maps.extensions,
                                    nullptr, params, arrays);
        if (status != 0 || params.size() != 2000)
            state.SkipWithError("document not built");
        benchmark::DoNotOptimize(params.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(doc.size()));
}

// The records alone, from a tree built once.
void RecordsOnly(benchmark::State& state)
{
    const std::string& doc = Document();
    XML::CXMLElement root;
    XML::CXMLTreeBuilder builder(root);
    // After SkipWithError the loop over the state runs no passes, so ReadParametersXML is not
    // timed on a half-built tree.
    if (builder.BuildFromSingleBuffer(doc.data(), doc.size()) != 0)
        state.SkipWithError("document not parsed");
    Maps maps;
    std::vector<sCONTROL_PARAM> params;
    ZTParamArrayMap arrays;
    for (auto _ : state) {
        params.clear();
        arrays.clear();
        int status = ReadParametersXML(&root, maps.display, maps.scale, maps.mouseDelta, maps.drawClasses,
                                       maps.extensions, nullptr, params, arrays);
        benchmark::DoNotOptimize(status);
    }
}

// The tree alone (built and freed), to split the pair's time.
void TreeOnly(benchmark::State& state)
{
    tolva_bench::BuildTreeOf(state, Document());
}

void ExpatNoHandlers(benchmark::State& state)
{
    tolva_bench::ExpatWithoutHandlersOf(state, Document());
}

BENCHMARK(ParseAndBuild)->Unit(benchmark::kMicrosecond);
BENCHMARK(TreeOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(RecordsOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(ExpatNoHandlers)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // A warm heap: freed record memory stays with the process between runs.
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    return tolva_bench::RunWithRatios(
        argc, argv,
        {{"ParseAndBuild", "ExpatNoHandlers"}, {"TreeOnly", "ExpatNoHandlers"}, {"RecordsOnly", "ExpatNoHandlers"}});
}
