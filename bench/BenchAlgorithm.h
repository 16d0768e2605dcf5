#pragma once
// The algorithm benches' shared pieces: an algorithm whose hooks do nothing,
// and a bundle holding one algorithm description with the host stand-in.
#include "algorithm/cALGORITHM.h"
#include "component/TolvaComponentInfo.h"
#include "files/ZCStPath.h"
#include "files/ZCStRes.h"
#include "platform/PlatformHostShell.h"
#include "tests/support/QuietAlgorithm.h"

#include <boost/filesystem.hpp>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace tolva_bench {

class BenchAlgorithm : public tolva_test::QuietAlgorithm {
public:
    using QuietAlgorithm::QuietAlgorithm;
};

// A resource of a bench bundle: type, id and the XML text.
struct BundleResource {
    std::string type;
    int id;
    std::string text;
};

// A temporary folder (prefix plus process id) with Bench.bundle, whose
// AlgXML 1001 is algXML beside the other resources, its container open and
// one stand-in instance.
struct AlgorithmBundle {
    AlgorithmBundle(const std::string& prefix, const char* algXML, const std::vector<BundleResource>& others = {})
    {
        folder = (boost::filesystem::temp_directory_path() / (prefix + std::to_string(getpid()))).string();
        const std::string res = folder + "/Bench.bundle/Contents/Resources";
        boost::filesystem::create_directories(res + "/AlgXML");
        std::string config = "Extensions:\n  AlgXML: .xml\n";
        for (const BundleResource& r : others) {
            if (config.find("  " + r.type + ":") == std::string::npos)
                config += "  " + r.type + ": .xml\n";
            boost::filesystem::create_directories(res + "/" + r.type);
            std::ofstream(res + "/" + r.type + "/" + std::to_string(r.id) + ".xml") << r.text;
        }
        std::ofstream(res + "/resource_config.yaml") << config;
        std::ofstream(res + "/AlgXML/1001.xml") << algXML;
        info.componentType = TOLVA_NAMESPACE::ZCFourCC("TNat");
        info.componentSubType = TOLVA_NAMESPACE::ZCFourCC("Bnch");
        info.pluginFilePath = TOLVA_NAMESPACE::FM::ZCStPath((folder + "/Bench.bundle").c_str());
        container = std::make_unique<TOLVA_NAMESPACE::RM::ZCStResContainer>(info.pluginFilePath, 0);
        host.SetLogging(false);
        reference = host.NewInstance();
    }
    AlgorithmBundle(const AlgorithmBundle&) = delete;
    AlgorithmBundle& operator=(const AlgorithmBundle&) = delete;
    ~AlgorithmBundle()
    {
        container.reset();
        boost::system::error_code ec;
        boost::filesystem::remove_all(folder, ec);
    }
    std::string folder;
    TOLVA_NAMESPACE::TolvaComponentInfo info;
    std::unique_ptr<TOLVA_NAMESPACE::RM::ZCStResContainer> container;
    TOLVA_NAMESPACE::Platform::ZCHostStandIn host;
    intptr_t reference = 0;
};

// An algorithm whose parameter hook answers a write buffer of kWords words.
class ParamAlgorithm : public BenchAlgorithm {
public:
    static constexpr int kWords = 16;
    using BenchAlgorithm::BenchAlgorithm;
    TOLVA_NAMESPACE::ZTBufferChain* UpdateParamSelf(uint32_t) override
    {
        TOLVA_NAMESPACE::ZTBufferChain* b = NewBuffer(1, getToWRITE(), 1, 0, kWords, 0);
        if (b != nullptr)
            std::memcpy(b->data, words, sizeof words);
        return b;
    }
    int32_t words[kWords] = {};
    using TOLVA_NAMESPACE::cALGORITHM::m_Params;
};

// A bundle with one ParamAlgorithm of kCoefs coefficients and one
// logarithmic parameter, bound to its stand-in instance.
struct ParamBundle : AlgorithmBundle {
    static constexpr int kCoefs = 4096;
    explicit ParamBundle(const std::string& prefix)
        : AlgorithmBundle(prefix, "<AlgXML><cALGORITHM><AlgName>B</AlgName></cALGORITHM></AlgXML>")
    {
        host.SetMemoryWords(reference, 1, kCoefs);
        alg = std::make_unique<ParamAlgorithm>(info, container->GetResContainerRefRef());
        alg->SetExecCallBack(&TOLVA_NAMESPACE::Platform::ZCHostStandIn::ExecCallBack, reference);
        alg->DSPReqResRecord().InternalY = kCoefs;
        alg->InitData();
        alg->m_Params.emplace_back();
        alg->m_Params.back().SetScaleLog(20.0, 20000.0, 0.1);
    }
    std::unique_ptr<ParamAlgorithm> alg;
};

} // namespace tolva_bench
