// Feeds arbitrary bytes as the DSP code resource of an algorithm: its sizes
// are read, the code is located and its port words rewritten through the
// host stand-in, which must see no write outside the program memory.
#include "algorithm/LocateInfo.h"
#include "algorithm/cALGORITHM.h"
#include "bench/BenchAlgorithm.h"
#include "component/TolvaComponentInfo.h"
#include "files/ZCStPath.h"
#include "files/ZCStRes.h"
#include "platform/PlatformHostShell.h"

#include <filesystem>

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace tl = TOLVA_NAMESPACE;

namespace {

// An algorithm whose hooks do nothing.
using FuzzAlgorithm = tolva_bench::BenchAlgorithm;

constexpr uint32_t kProgramWords = 1u << 16;

// The constructor lays out the bundle on disk before it opens the container on it, then sets up
// one host instance whose memory 2 holds kProgramWords words.
struct Fixture {
    Fixture()
    {
        folder = (std::filesystem::temp_directory_path() / ("tolva-fuzz-dsp-" + std::to_string(getpid()))).string();
        resources = folder + "/Fuzz.bundle/Contents/Resources";
        std::filesystem::create_directories(resources + "/ZS56");
        std::filesystem::create_directories(resources + "/AlgXML");
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before the container opens the bundle below.
        std::ofstream(resources + "/resource_config.yaml") << "Extensions:\n  AlgXML: .xml\n";
        std::ofstream(resources + "/AlgXML/1001.xml")
            << "<AlgXML><cALGORITHM><AlgName>Fuzz</AlgName></cALGORITHM></AlgXML>";
        info.componentType = tl::ZCFourCC("TDsp");
        info.componentSubType = tl::ZCFourCC("Fuzz");
        info.pluginFilePath = tl::FM::ZCStPath((folder + "/Fuzz.bundle").c_str());
        container = std::make_unique<tl::RM::ZCStResContainer>(info.pluginFilePath, 0);
        host.SetLogging(false);
        reference = host.NewInstance();
        host.SetMemoryWords(reference, 2, kProgramWords);
    }
    ~Fixture()
    {
        // The container goes before the folder it was opened on. Removal reports through an error
        // code, so the destructor does not throw on a failed delete.
        container.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    std::string folder, resources;
    tl::TolvaComponentInfo info;
    std::unique_ptr<tl::RM::ZCStResContainer> container;
    tl::Platform::ZCHostStandIn host;
    intptr_t reference = 0;
};

Fixture& TheFixture()
{
    static Fixture* fixture = new Fixture;
    return *fixture;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The limit is 4 * 65536 = 262144 bytes; an input of exactly that size is still run.
    if (size > 4 * kProgramWords)
        return 0;
    Fixture& f = TheFixture();
    // The same bytes serve as both resources, 1000 for the code and 1001 for the idle code,
    // matching the two IDs set below. Truncating matters because the files stay between inputs,
    // and a shorter input would otherwise keep the tail of a longer one.
    for (const char* id : {"/ZS56/1000", "/ZS56/1001"}) {
        std::ofstream out(f.resources + id, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    {
        FuzzAlgorithm alg(f.info, f.container->GetResContainerRefRef());
        alg.SetExecCallBack(&tl::Platform::ZCHostStandIn::ExecCallBack, f.reference);
        alg.DSPReqResRecord().ResID = 1000;
        alg.DSPReqResRecord().IdleResID = 1001;
        // The counts 3 and 2 must match the lengths of the inputs and outputs arrays passed to
        // Locate.
        alg.SetNumInputs(3);
        alg.SetNumOutputs(2);
        alg.InitData();
        alg.FixCodeSizes();
        tl::LocateInfo info{};
        info.codeType = 0x5A533536;
        // Both codes fit the program memory whatever their size (at most 64 Ki words).
        info.codeOffset = 0;
        info.idleCodeOffset = 0;
        int32_t inputs[] = {1, 2, 3};
        int32_t outputs[] = {4, 5};
        alg.Locate(&info, inputs, outputs);
        alg.ReallocateDSPIOs();
        alg.Dispose();
    }
    // Any line in the report is a failure; the first one is printed before the abort. The report
    // is read after the block, when the algorithm has been disposed of and destroyed.
    for (const std::string& line : f.host.FinalReport()) {
        std::fprintf(stderr, "host stand-in: %s\n", line.c_str());
        std::abort();
    }
    return 0;
}
