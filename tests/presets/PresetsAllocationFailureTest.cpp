/*
 * Checks what preset copying, block adding and duplicate marking do when memory runs out part way.
 * Each case is a lambda that takes a number of allowed allocations, builds its target unhindered,
 * and only then sets up a FailAllocations guard around the operation. The lambda returns an error
 * code, 0 for success, and SweepAllocationFailures runs it. The source preset and the XML object
 * are built once before the sweeps and shared by reference, so no case may change them.
 */
#include "presets/CPresetAPI.h"
#include "presets/model/CPresetInfo.h"

#include "support/AllocationSweep.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <string>

namespace tl = TOLVA_NAMESPACE;
namespace Preset = tl::Preset;
using Preset::CPresetInfo;
using Preset::sPresetData;
using tolva_test::FailAllocations;

namespace {

// Two records, each with blocks of every kind that allocates.
CPresetInfo MakeSource(const std::string& folder)
{
    CPresetInfo p{Preset::CPresetsFileInfo{tl::FM::ZCStPath((folder + "/Source_With_A_Long_Name.xps").c_str())}};
    tl::XML::CXMLElement object("Object_With_A_Long_Name", "text long enough to be on the heap, surely");
    object.push_back(new tl::XML::CXMLElement("Child_With_A_Long_Name", "more text long enough for the heap"));
    const std::string bytes(3000, 'b');
    for (tl::EPluginSetup setup : {tl::eSetupA, tl::eSetupB}) {
        auto* r = new sPresetData;
        r->m_Setup = setup;
        r->m_States.assign(100, 5);
        r->m_RealWorldValues.assign(100, 0.5);
        r->m_ValueFlags.assign(100, 0);
        r->m_ControlData.resize(3);
        r->m_PluginSpecificXML.push_back(new tl::XML::CXMLElement("Free_XML_Of_The_Plugin", "x"));
        // Nothing here deletes the record after this call, so the preset is left to own it.
        p.SetPresetData(r);
        EXPECT_EQ(p.AddPluginSpecifcData(bytes.data(), 3000, "doubles", 1, Preset::eBufferDouble, setup), 0);
        EXPECT_EQ(p.AddPluginSpecifcData(bytes.data(), 3000, "zipped", 2, Preset::eCompressedBase64, setup), 0);
        EXPECT_EQ(p.AddPluginSpecifcData(&object, 0, "object", 3, Preset::eXMLObject, setup), 0);
        // The descriptor belongs to the block with tag 1 and adds no block, so a setup ends up
        // with three blocks, tags 1 to 3.
        EXPECT_EQ(p.AddPluginSpecifcDescriptor_Tag(1, "descriptor_name", "descriptor value", setup), 0);
    }
    return p;
}

} // namespace

TEST(PresetsAllocationFailure, CopiesAndAddsAnswerACodeAndLeakNothing)
{
    const std::string folder = tolva_test::MakeTempDir("nomem");
    const CPresetInfo source = MakeSource(folder);
    tl::XML::CXMLElement object("Object_With_A_Long_Name", "text long enough to be on the heap, surely");

    const tolva_test::AllocationCase cases[] = {
        {"CopyPresetData",
         [&](long allowed) {
             CPresetInfo target;
             // The result is declared outside the inner block so that the guard is gone before the
             // checks below, which may allocate themselves.
             int err;
             {
                 FailAllocations fail(allowed);
                 err = target.CopyPresetData(source.GetPresetDataVec());
             }
             // All or nothing.
             EXPECT_EQ(target.GetPresetDataVec().size(), err ? 0u : 2u);
             if (!err) {
                 EXPECT_TRUE(CPresetInfo::IsSamePreset(target, target, true));
                 // Setup B is the second record, so this shows that the copy reached the end of
                 // the list with its blocks.
                 EXPECT_EQ(target.GetNumPluginSpecificData(tl::eSetupB), 3u);
             }
             return err;
         }},
        {"CopyPluginSpecific",
         [&](long allowed) {
             sPresetData target;
             FailAllocations fail(allowed);
             const int err = target.CopyPluginSpecific(source.GetPresetDataVec()[0]->m_PluginSpecific);
             EXPECT_EQ(target.GetNumPluginSpecific(), err ? 0u : 3u);
             return err;
         }},
        {"AddPluginSpecifcData",
         [&](long allowed) {
             CPresetInfo target{Preset::CPresetsFileInfo{tl::FM::ZCStPath((folder + "/Target.xps").c_str())}};
             target.SetPresetData(new sPresetData);
             FailAllocations fail(allowed);
             int err = target.AddPluginSpecifcData(&object, 0, "object_tag_name", 1, Preset::eXMLObject, tl::eSetupA);
             // The second add runs only if the first succeeded, so a refusal in either one reaches
             // the caller as the code.
             if (!err)
                 err = target.AddPluginSpecifcData("bytes", 5, "zipped", 2, Preset::eCompressedBase64, tl::eSetupA);
             return err;
         }},
        {"DisableDuplicatePresets",
         [&](long allowed) {
             Preset::PresetInfoPtrVec list;
             for (const char* name : {"A", "B", "A"}) {
                 list.push_back(new CPresetInfo);
                 list.back()->SetPresetName(name);
             }
             {
                 FailAllocations fail(allowed);
                 Preset::CPresetAPI::DisableDuplicatePresets(list);
             }
             // The call gives no code to test, so the refusal is asked for after the guard has
             // ended and turned into eMemNewFailed below.
             const bool refused = FailAllocations::Refused();
             if (!refused) {
                 // Of A, B, A the third repeats the first and is the one disabled.
                 EXPECT_TRUE(list[2]->IsDisabled());
             }
             // The presets were made with new, so the list is cleared on both outcomes.
             Preset::ClearPresetInfoPtrVec(list);
             return refused ? tl::eMemNewFailed : 0;
         }},
    };
    for (const auto& c : cases)
        tolva_test::SweepAllocationFailures(c);
}
