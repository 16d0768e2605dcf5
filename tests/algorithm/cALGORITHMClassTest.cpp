// The class as plug-ins build against it: the slot order of the virtual
// operations and the fixed record layouts.
#include "algorithm/cALGORITHM.h"
#include "support/VirtualSlots.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace tl = TOLVA_NAMESPACE;

using tolva_test::Slot;

// Compiled plug-ins call a virtual operation by its position, so a number here changes only if
// they are all rebuilt. Only some slots are checked, but one virtual added between 7 and 15 shifts
// everything from 15 on; the first failing line thus shows where the order changed.
TEST(AlgorithmClass, VirtualOperationsKeepTheirSlots)
{
    using A = tl::cALGORITHM;
    EXPECT_EQ(Slot(&A::ReadFromXML), 1);
    EXPECT_EQ(Slot(&A::WriteToXML), 2);
    EXPECT_EQ(Slot(&A::GetPresetAlgTypes), 3);
    EXPECT_EQ(Slot(&A::Broadcaster), 5);
    EXPECT_EQ(Slot(&A::UpdateDSPCoefs), 7);
    EXPECT_EQ(Slot(&A::GetPresetSpecificDataAsYaml), 15);
    EXPECT_EQ(Slot(&A::InstantiateSpecificLinkGroupSelf), 20);
    EXPECT_EQ(Slot(&A::CallProcessSideAllocSelf), 30);
    EXPECT_EQ(Slot(&A::FinishCreateSelf), 32);
    EXPECT_EQ(Slot(&A::UpdateParamSelf), 46);
    EXPECT_EQ(Slot(&A::GetInitialStatesSelf), 50);
    EXPECT_EQ(Slot(&A::GetPluginInfo_bool), 55);
    EXPECT_EQ(Slot(&A::SetPluginInfo_uint32_t), 70);
    EXPECT_EQ(Slot(&A::PrepareParamExtensionFactoryMapSelf), 83);
    // The cast picks one overload, as the bare name would be ambiguous. Checking both pins their
    // order too: swapping the two declarations would leave every other slot right and these two
    // wrong.
    EXPECT_EQ(Slot(static_cast<int32_t (A::*)(int32_t, int16_t, int32_t)>(&A::ReadVU)), 89);
    EXPECT_EQ(Slot(static_cast<double (A::*)(int32_t, int16_t, double)>(&A::ReadVU)), 90);
    EXPECT_EQ(Slot(&A::Touch), 97);
    EXPECT_EQ(Slot(&A::GetPresetsManager), 101);
    EXPECT_EQ(Slot(static_cast<int32_t (A::*)(tl::XML::CXMLElement&, tl::EPluginSetup)>(&A::LoadFromPresetSelf)), 107);
    EXPECT_EQ(Slot(static_cast<int32_t (A::*)(tl::Preset::CPresetInfo*, tl::EPluginSetup)>(&A::LoadFromPresetSelf)),
              108);
    EXPECT_EQ(Slot(static_cast<int32_t (A::*)(tl::XML::CXMLElement&, tl::EPluginSetup)>(&A::SaveToPresetSelf)), 114);
    EXPECT_EQ(Slot(static_cast<int32_t (A::*)(tl::Preset::CPresetInfo*, tl::EPluginSetup)>(&A::SaveToPresetSelf)), 115);
    EXPECT_EQ(Slot(&A::GetPresetCompatibleTypes), 123);
    EXPECT_EQ(Slot(&A::SetExecCallBackSelf), 130);
    EXPECT_EQ(Slot(&A::CreateGUI), 135);
    EXPECT_EQ(Slot(&A::Locate), 142);
    EXPECT_EQ(Slot(&A::SetPluginInfo_uint32_t_Private), 157);
    EXPECT_EQ(Slot(&A::GetDataFolder), 158);
    EXPECT_EQ(Slot(&A::GetAutomationControl), 185);
    EXPECT_EQ(Slot(&A::GetInternalPresetsName), 191);
    EXPECT_EQ(Slot(&A::StartRedisReporting), 194);
    EXPECT_EQ(Slot(&A::InitExportItemMapSelf), 198);
}

TEST(AlgorithmClass, BufferHeaderKeepsItsWordOrder)
{
    using tl::ZPAPI_PROCESS_MEMORY::BUFFER_HEADER;
    // Words 0, 1 and 5 are pointer-sized; the others 32-bit, in the table's order.
    EXPECT_EQ(offsetof(BUFFER_HEADER, data), 0u);
    // An offset of 8 presumes 64-bit pointers.
    EXPECT_EQ(offsetof(BUFFER_HEADER, next), 8u);
    EXPECT_EQ(offsetof(BUFFER_HEADER, memoryKind), 16u);
    EXPECT_EQ(offsetof(BUFFER_HEADER, memoryOperation), 20u);
    EXPECT_EQ(offsetof(BUFFER_HEADER, coefficientFlag), 24u);
    // The flag before it ends at byte 28. The pointer-sized reference needs 8-byte alignment, so 4
    // bytes of padding put it at 32; a new 32-bit field could fill that gap without moving
    // anything after it.
    EXPECT_EQ(offsetof(BUFFER_HEADER, reference), 32u);
    EXPECT_EQ(offsetof(BUFFER_HEADER, externalWord), 40u);
    EXPECT_EQ(offsetof(BUFFER_HEADER, wordOffset), 44u);
    EXPECT_EQ(offsetof(BUFFER_HEADER, wordCount), 48u);
}
