#pragma once
// A test plug-in with parameters, coefficient images and an active process
// side on the host stand-in, for the buffer, parameter-list and
// parameter-change tests.
#include "algorithm/cALGORITHM.h"
#include "platform/PlatformHostShell.h"
#include "support/TestAlgorithm.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tolva_test {

class ParamAlgorithm : public TestAlgorithm {
public:
    using TestAlgorithm::TestAlgorithm;
    using Self = ParamAlgorithm;

    // Optional: without it UpdateParamSelf answers null. It is handed the algorithm so that a
    // callback can reach the members made public below.
    std::function<Chain*(Self&, uint32_t)> onUpdateParam;
    int updateParamCalls = 0;
    int dragCalls = 0;
    // One word per map hook, in the order of the calls. Nothing here clears it, so a second build
    // appends to it.
    std::vector<std::string> hooks;
    std::function<void(TOLVA_NAMESPACE::ZTDrawClassFactoryMap&)> drawHook;
    std::function<void(TOLVA_NAMESPACE::ZTParamExtensionFactoryMap&)> extensionHook;

    Chain* UpdateParamSelf(uint32_t index) override
    {
        // Counted before the callback runs, so a callback that reads the counter finds its own
        // call included.
        ++updateParamCalls;
        return onUpdateParam ? onUpdateParam(*this, index) : nullptr;
    }
    // The comma operator counts the call and then yields null as the returned chain.
    Chain* DragParamSelf(uint32_t, double) override { return ++dragCalls, nullptr; }
    int32_t PrepareMouseDeltaFunctionsMapSelf(TOLVA_NAMESPACE::ZTMouseDeltaFunctionsMap&) override
    {
        return hooks.push_back("mouse"), 0;
    }
    int32_t PrepareScaleFunctionsMapSelf(TOLVA_NAMESPACE::ZTUserScaleFunctionsMap&) override
    {
        return hooks.push_back("scale"), 0;
    }
    int32_t PrepareDrawClassFactoryMapSelf(TOLVA_NAMESPACE::ZTDrawClassFactoryMap& map) override
    {
        hooks.push_back("draw");
        // The word is logged before the callback runs, and an unset callback is skipped because
        // calling an empty std::function throws.
        if (drawHook)
            drawHook(map);
        return 0;
    }
    int32_t PrepareDisplayFunctionsMapSelf(TOLVA_NAMESPACE::ZTDisplayFunctionsMap&) override
    {
        return hooks.push_back("display"), 0;
    }
    int32_t PrepareParamExtensionFactoryMapSelf(TOLVA_NAMESPACE::ZTParamExtensionFactoryMap& map) override
    {
        hooks.push_back("extension");
        if (extensionHook)
            extensionHook(map);
        return 0;
    }

    using cALGORITHM::m_ActiveSetup;
    using cALGORITHM::m_Broadcaster;
    using cALGORITHM::m_Bypass;
    using cALGORITHM::m_CoefsOfs;
    using cALGORITHM::m_DrawClassFactories;
    using cALGORITHM::m_ExtensionFactories;
    using cALGORITHM::m_IsMorrow;
    using cALGORITHM::m_LinkGroups;
    using cALGORITHM::m_ParamArrays;
    using cALGORITHM::m_StatesOfs;
    using cALGORITHM::SetSingleStateFloat;
    using cALGORITHM::SetSingleStateInt;
};

// Counts the notices it hears.
struct CountingListener : TOLVA_NAMESPACE::ZCAlgorithmListener {
    // The two kinds of title notice are counted apart, so a test can tell which one was sent; only
    // the one with a string changes lastTitle.
    int presetModified = 0;
    int setupTitle = 0;
    int setupTitleWithString = 0;
    std::string lastTitle;
    void PresetModified(TOLVA_NAMESPACE::EPluginSetup) override { ++presetModified; }
    void SetupTitleChanged(TOLVA_NAMESPACE::EPluginSetup) override { ++setupTitle; }
    void SetupTitleChangedWithString(TOLVA_NAMESPACE::EPluginSetup,
                                     const TOLVA_NAMESPACE::ZCFixedStringBase& t) override
    {
        ++setupTitleWithString;
        lastTitle = t.c_str();
    }
};

struct ParamBundle {
    std::string path;
    nlohmann::json expected;
};

// kind: "five" or "sizes" (see paramlist_fixtures.py).
inline ParamBundle MakeParamBundle(const std::string& kind)
{
    const std::string dir = MakeTempDir("params");
    const ProcessResult r =
        RunProgram({TOLVA_TEST_PYTHON, std::string(TOLVA_TEST_SUPPORT_DIR) + "/paramlist_fixtures.py", "bundle", dir,
                    "Params", kind});
    // A function that returns a value cannot use ASSERT, so a failed script is reported with its
    // output and the code goes on to read the expected file.
    EXPECT_EQ(r.status, 0) << r.out;
    return {dir + "/Params.bundle", nlohmann::json::parse(ReadFile(dir + "/Params.expected.json"))};
}

// An instance with 8 coefficients, 8 states and two external blocks (X of 32
// words at 4, L of 8 words at 0) on the stand-in, process side active.
struct ParamShellRig {
    // The bundle is made in the initialiser list because the body needs its path for both the
    // component info and the container.
    explicit ParamShellRig(const std::string& kind = "five") : bundle(MakeParamBundle(kind))
    {
        namespace tl = TOLVA_NAMESPACE;
        info.componentType = tl::ZCFourCC("TNat");
        info.componentSubType = tl::ZCFourCC("Full");
        info.pluginFilePath = tl::FM::ZCStPath(bundle.path.c_str());
        container = std::make_unique<tl::RM::ZCStResContainer>(tl::FM::ZCStPath(bundle.path.c_str()), 0);
        ref = host.NewInstance();
        // This kind hides the constructor's string of the same name, which is no longer needed
        // once the bundle exists.
        for (int32_t kind : {0, 1, 2, 100, 500})
            host.SetMemoryWords(ref, kind, 64);
        alg = std::make_unique<ParamAlgorithm>(info, container->GetResContainerRefRef());
        alg->SetExecCallBack(&tl::Platform::ZCHostStandIn::ExecCallBack, ref);
        // The requirements are filled in before InitData, which runs with these sizes and blocks.
        auto& req = alg->DSPReqResRecord();
        req.InternalY = 8;
        req.InternalX = 8;
        tl::ProcessMemory::sEXT_BUFF x;
        x.memSpace = 0x584D454D;
        x.theSize = 32;
        x.Offset = 4;
        x.ExternalRef = 77;
        tl::ProcessMemory::sEXT_BUFF l;
        l.memSpace = 0x4C4D454D;
        l.theSize = 8;
        l.Offset = 0;
        l.ExternalRef = 78;
        req.ExternBuffs = {x, l};
        alg->InitData();
        alg->m_ProcessActive = true;
        // Drops what the setup logged, so Details gives a test just the operations that it caused.
        host.ClearLog();
    }
    ~ParamShellRig()
    {
        // Destroyed before the report is taken, so that the report covers the algorithm's teardown
        // too. A derived rig may have done this already; a second reset does nothing.
        alg.reset();
        EXPECT_EQ(host.FinalReport(), std::vector<std::string>());
    }
    // Log details of one operation, in order.
    std::vector<std::string> Details(int32_t operation) const
    {
        std::vector<std::string> out;
        for (const auto& entry : host.Log())
            if (entry.operation == operation)
                out.push_back(entry.detail);
        return out;
    }

    ParamBundle bundle;
    TOLVA_NAMESPACE::TolvaComponentInfo info;
    std::unique_ptr<TOLVA_NAMESPACE::RM::ZCStResContainer> container;
    TOLVA_NAMESPACE::Platform::ZCHostStandIn host;
    intptr_t ref = 0;
    // Declared last and therefore destroyed first: the algorithm was given the container's
    // reference and the host's instance, which must outlive it.
    std::unique_ptr<ParamAlgorithm> alg;
};

} // namespace tolva_test
