// Chunks and preset files with their allocations refused one by one: each
// answers a code, leaks nothing, and what it had (a file, a chunk text) stays.
#include "presets/CPresetAPI.h"

#include "PresetFilesRig.h"
#include "foundation/ZCStMemObj.h"
#include "presets/model/CPresetInfo.h"
#include "support/AllocationSweep.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <string>

namespace tl = TOLVA_NAMESPACE;
namespace Preset = tl::Preset;
using Preset::CPresetAPI;
using tolva_test::FailAllocations;
using namespace tolva_test;

// Every case lambda gets the number of allocations to allow, runs one call under that limit and
// returns its code, with its own checks done once the limit is lifted. Inputs that must succeed
// are built up front with no limit, so a refused allocation can only hit the call under test.
TEST(PresetFilesAllocationFailure, ChunksAndFilesAnswerACodeAndKeepWhatTheyHad)
{
    PresetFilesRig rig;
    const std::string dir = MakeTempDir("pfnomem");
    Preset::CPresetInfo preset;
    preset.SetPresetName("Memory");
    ASSERT_EQ(rig.Pub().SaveToPreset(&preset, true, true, false), 0);
    // sizeof counts the terminating NUL, so one is subtracted and the block holds the 26 visible
    // characters.
    const char bytes[] = "block bytes of the plug-in";
    ASSERT_EQ(preset.AddPluginSpecifcData(bytes, sizeof bytes - 1, "Notes", 7, Preset::eBufferString, tl::eSetupA), 0);
    // The reference text for the cases below: it is parsed back, compared with a later write, and
    // stored as a preset file.
    std::string chunk;
    ASSERT_EQ(CPresetAPI::WritePresetInfo_XML(preset, chunk), 0);
    const std::string path = dir + "/kept.xps";
    const std::string old = "<PresetXMLTree version=\"2\"><Preset Name=\"Old\"/></PresetXMLTree>";
    Preset::PresetInfoPtrVec list{&preset};

    const AllocationCase cases[] = {
        {"SetPresetChunk",
         [&](long allowed) {
             // A fresh target for each run, so records left from an earlier run cannot make up the
             // expected two.
             Preset::CPresetInfo read;
             const tl::Utils::ZCStConstMemObj data(chunk.data(), uint32_t(chunk.size()));
             int err;
             {
                 // The inner scope lifts the limit before the checks below, which allocate memory
                 // themselves.
                 FailAllocations fail(allowed);
                 err = CPresetAPI::SetPresetChunk(rig.Pub(), read, data);
             }
             if (err == tl::eNoErr) {
                 // Success means the whole preset.
                 EXPECT_EQ(read.GetPresetDataVec().size(), 2u);
                 // EXPECT_EQ does not stop the run on a wrong count, so both bounds are needed to
                 // keep the index inside either vector.
                 for (size_t i = 0; i < read.GetPresetDataVec().size() && i < 2; ++i)
                     EXPECT_TRUE(
                         Preset::sPresetData::IsSameData(*preset.GetPresetDataVec()[i], *read.GetPresetDataVec()[i]));
             }
             return err;
         }},
        {"WritePresetInfo_XML",
         [&](long allowed) {
             // Starts with a marker, because a failed write must leave the caller's string as it
             // was and not empty or half filled.
             std::string text = "old";
             int err;
             {
                 FailAllocations fail(allowed);
                 err = CPresetAPI::WritePresetInfo_XML(preset, text);
             }
             EXPECT_EQ(text, err == tl::eNoErr ? chunk : std::string("old"));
             return err;
         }},
        {"WritePresetsDataToFile",
         [&](long allowed) {
             // Restored on every run, since a run that succeeds replaces the file.
             WriteFile(path, old);
             int err;
             {
                 FailAllocations fail(allowed);
                 err = CPresetAPI::WritePresetsDataToFile(rig.Pub(), list, tl::FM::ZCStPath(path.c_str()));
             }
             if (err != tl::eNoErr) {
                 EXPECT_EQ(ReadFile(path), old);
             }
             return err;
         }},
        {"GetPresetList",
         [&](long allowed) {
             WriteFile(path, chunk); // readers do not check the root's name
             // Frees whatever the read has appended, on a failing run too, so a partial list is
             // not taken for a leak.
             PresetList read;
             const auto info = FileInfo(path, Preset::eXPSFile);
             int err;
             {
                 FailAllocations fail(allowed);
                 err = CPresetAPI::ReadAllPresetsInfo(rig.Pub(), info, read.list, rig.alg->GetAlgType(), true,
                                                      tl::ZCFourCC(), -1);
             }
             // After a failure only the code matters here; the list's content is not checked.
             if (err == tl::eNoErr) {
                 EXPECT_EQ(read.size(), 1u);
             }
             return err;
         }},
    };
    for (const AllocationCase& c : cases)
        SweepAllocationFailures(c);
}
