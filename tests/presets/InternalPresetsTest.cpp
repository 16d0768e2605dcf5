// Internal presets of an algorithm: read from "Presets" 1001 of a module
// built with embedded resources, loaded whole through the presets manager
// and into chosen parameters.
#include "ManagerRig.h"
#include "files/ZCStPath.h"
#include "foundation/ZTErrName.h"
#include "presets/CPresetsManager.h"
#include "presets/model/CPresetInfo.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
namespace Preset = tl::Preset;
using namespace tolva_test;

namespace {

class InternalAlgorithm : public ManagerAlgorithm {
public:
    using ManagerAlgorithm::ManagerAlgorithm;
    std::string internalName;
    tl::ZCFixedString<255> GetInternalPresetsName(int32_t index) override
    {
        asked.push_back(index);
        return tl::ZCFixedString<255>(internalName.c_str());
    }
    std::vector<int32_t> asked;
    using cALGORITHM::ClearInternalPresets;
    using cALGORITHM::LoadInternalPresetParams;
    using cALGORITHM::m_InternalPresets;
};

struct InternalRig {
    explicit InternalRig(const std::string& component)
    {
        info.componentSubType = tl::ZCFourCC("Sub1");
        info.vendorName = "Tolva";
        info.shortName = "Inner";
        info.pluginFilePath = tl::FM::ZCStPath(component.c_str());
        alg = std::make_unique<InternalAlgorithm>(info, container);
        alg->SetAlgType(tl::ZCFourCC("WxYz"));
        alg->SetAlgName("Inner");
        const char* names[] = {"Gain", "Freq", "Q", "Mix"};
        alg->m_Params.resize(4);
        for (size_t i = 0; i < 4; ++i) {
            auto& p = alg->m_Params[i];
            p.m_Name = names[i];
            p.SetScaleLin(0, 100, 1);
            for (int s : {0, 1}) {
                p.m_dRealWorld[s] = 1;
                p.m_dState[s] = p.RealWorldToState(1);
            }
        }
    }
    std::vector<double> Values(int setup = 0) const
    {
        std::vector<double> v;
        for (const auto& p : alg->m_Params)
            v.push_back(p.m_dRealWorld[setup]);
        return v;
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> n;
        for (const Preset::CPresetInfo* p : alg->m_InternalPresets)
            n.emplace_back(p->GetPresetName().c_str());
        return n;
    }

    tl::TolvaComponentInfo info;
    tl::ZTResContainerType* container = nullptr;
    std::unique_ptr<InternalAlgorithm> alg;
};

} // namespace

TEST(InternalPresets, ReadFromTheModulesResourceOfItsOwnType)
{
    InternalRig rig(TOLVA_PRESETS_INTERNAL_MODULE);
    EXPECT_TRUE(rig.alg->m_InternalPresets.empty());
    ASSERT_EQ(rig.alg->InitializeInternalPresets(), 0);
    EXPECT_EQ(rig.Names(), (std::vector<std::string>{"Warm", "Headers Only"}));
    const Preset::CPresetInfo& warm = *rig.alg->m_InternalPresets[0];
    EXPECT_TRUE(warm.IsReadOnlySource());
    EXPECT_EQ(warm.GetSection(), Preset::eFactorySection);
    EXPECT_EQ(warm.GetFormat(), Preset::eResourcePresets);
    EXPECT_EQ(warm.GetResID(), 1001);
    ASSERT_EQ(warm.GetPresetDataVec().size(), 1u);
    EXPECT_EQ(warm.GetNumPluginSpecificData(tl::eSetupA), 1u);

    rig.alg->ClearInternalPresets();
    EXPECT_TRUE(rig.alg->m_InternalPresets.empty());
}

TEST(InternalPresets, AContainerWithoutTheFactoryResourceIsNoSource)
{
    // A bundle holding only "Presets" 1001.
    const std::string dir = MakeTempDir("internal");
    ASSERT_EQ(RunPython(R"(import os, sys
res = os.path.join(sys.argv[1], "Only1001.bundle", "Contents", "Resources")
os.makedirs(os.path.join(sys.argv[1], "Only1001.bundle", "Contents", "Linux64"))
os.makedirs(os.path.join(res, "Presets"))
open(os.path.join(res, "resource_config.yaml"), "w").write("Extensions:\n  Presets: .xml\n")
open(os.path.join(res, "Presets", "1001.xml"), "w").write('<PresetXMLTree version="2"><Preset Name="Warm"/></PresetXMLTree>')
)",
                        {dir})
                  .status,
              0);
    for (const std::string& component : {dir + "/Only1001.bundle", dir + "/missing.so"}) {
        InternalRig rig(component);
        EXPECT_EQ(rig.alg->InitializeInternalPresets(), tl::ePresetFileProblem) << component;
        EXPECT_TRUE(rig.alg->m_InternalPresets.empty());
        EXPECT_EQ(rig.alg->LoadFromInternalPresets(), 0);
    }
}

TEST(InternalPresets, LoadedWholeUnderTheSetupsTitleAndTheManagersIndex)
{
    InternalRig rig(TOLVA_PRESETS_INTERNAL_MODULE);
    ASSERT_EQ(rig.alg->InitializeInternalPresets(), 0);
    Preset::CPresetsManager* manager = rig.alg->GetPresetsManager();
    ASSERT_NE(manager, nullptr);
    Preset::CPresetInfo placed;
    placed.SetPresetName("Menu Place");
    placed.SetPresetIndex(7);
    ASSERT_EQ(manager->UpdatePluginSetup(&placed), 0);
    rig.alg->SetSetupName("My Title", tl::eSetupA);

    // The library's own name is empty: nothing is loaded.
    rig.alg->internalName.clear();
    EXPECT_EQ(rig.alg->LoadFromInternalPresets(), 0);
    EXPECT_EQ(rig.Values(), (std::vector<double>{1, 1, 1, 1}));
    EXPECT_EQ(rig.alg->asked, (std::vector<int32_t>{0}));
    // A name of another type's preset, and one without setup data, load nothing either.
    for (const char* name : {"Other Type", "Headers Only", "warm"}) {
        rig.alg->internalName = name;
        EXPECT_EQ(rig.alg->LoadFromInternalPresets(), 0);
        EXPECT_EQ(rig.Values(), (std::vector<double>{1, 1, 1, 1})) << name;
    }

    rig.alg->internalName = "Warm";
    EXPECT_EQ(rig.alg->LoadFromInternalPresets(), 0);
    EXPECT_EQ(rig.Values(), (std::vector<double>{20, 30, 40, 50}));
    const Preset::CPresetInfo* stored = manager->GetSetupPresetInfo(tl::eSetupA);
    EXPECT_STREQ(stored->GetPresetName().c_str(), "My Title");
    EXPECT_EQ(stored->GetPresetIndex(), 7u);
    EXPECT_STREQ(rig.alg->GetSetupName(tl::eSetupA).c_str(), "My Title");
    // The list keeps its own preset as read.
    EXPECT_STREQ(rig.alg->m_InternalPresets[0]->GetPresetName().c_str(), "Warm");
}

TEST(InternalPresets, ParameterValuesIntoTheSelectedParameters)
{
    InternalRig rig(TOLVA_PRESETS_INTERNAL_MODULE);
    ASSERT_EQ(rig.alg->InitializeInternalPresets(), 0);
    auto& params = rig.alg->m_Params;
    const struct {
        std::vector<int32_t> list;
        int result;
        std::vector<double> expected;
        const char* name;
    } cases[] = {
        // -2 and 12 bytes: the first three parameters; "Q" has no descriptor.
        {{-2, 0, 0}, 0, {25.5, 35.25, 1, 1}, "Warm"},
        {{-1, 0, 1}, 0, {1, 1, 1, 1}, "Warm"},
        {{3, 0}, 0, {25.5, 1, 1, 45}, "Warm"},
        {{3, 42}, 0, {1, 1, 1, 45}, "Warm"},
        {{-2}, tl::ePresetInfoNotFound, {1, 1, 1, 1}, "Headers Only"},
        {{-2}, tl::ePresetInfoNotFound, {1, 1, 1, 1}, "Other Type"},
        {{-2}, tl::ePresetInfoNotFound, {1, 1, 1, 1}, ""},
    };
    for (const auto& c : cases) {
        for (auto& p : params) {
            p.m_dRealWorld[0] = 1;
            p.m_dState[0] = p.RealWorldToState(1);
        }
        EXPECT_EQ(rig.alg->LoadInternalPresetParams(params, tl::ZCFixedString<255>(c.name), c.list.data(),
                                                    uint32_t(c.list.size() * sizeof(int32_t))),
                  c.result)
            << c.name << " " << c.list[0];
        EXPECT_EQ(rig.Values(), c.expected) << c.name << " " << c.list[0];
        EXPECT_EQ(rig.Values(1), (std::vector<double>{1, 1, 1, 1})) << "the passive setup stays";
    }
    // The list's own preset keeps its load flags.
    EXPECT_TRUE(rig.alg->m_InternalPresets[0]->GetPresetDataVec()[0]->LoadParams());
}
