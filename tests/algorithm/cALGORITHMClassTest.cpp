// The class as plug-ins build against it: the slot order of the virtual
// operations and the fixed record layouts.
#include "algorithm/cALGORITHM.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tl = TOLVA_NAMESPACE;

namespace {

// Itanium ABI: a pointer to a virtual member holds 1 + the byte offset of its
// entry in the virtual table.
template <class F> long VTableIndex(F function)
{
    struct Raw {
        uintptr_t ptr;
        ptrdiff_t adj;
    } raw;
    static_assert(sizeof(F) == sizeof(Raw));
    std::memcpy(&raw, &function, sizeof raw);
    if ((raw.ptr & 1) == 0)
        return -1;
    return static_cast<long>((raw.ptr - 1) / sizeof(void*));
}

// The destructor takes two entries (complete and deleting), so slot n >= 1
// sits at entry n + 1.
long Slot(long entry)
{
    return entry - 1;
}

} // namespace

TEST(AlgorithmClass, VirtualOperationsKeepTheirSlots)
{
    using A = tl::cALGORITHM;
    EXPECT_EQ(Slot(VTableIndex(&A::ReadFromXML)), 1);
    EXPECT_EQ(Slot(VTableIndex(&A::WriteToXML)), 2);
    EXPECT_EQ(Slot(VTableIndex(&A::GetPresetAlgTypes)), 3);
    EXPECT_EQ(Slot(VTableIndex(&A::Broadcaster)), 5);
    EXPECT_EQ(Slot(VTableIndex(&A::UpdateDSPCoefs)), 7);
    EXPECT_EQ(Slot(VTableIndex(&A::GetPresetSpecificDataAsYaml)), 15);
    EXPECT_EQ(Slot(VTableIndex(&A::InstantiateSpecificLinkGroupSelf)), 20);
    EXPECT_EQ(Slot(VTableIndex(&A::CallProcessSideAllocSelf)), 30);
    EXPECT_EQ(Slot(VTableIndex(&A::FinishCreateSelf)), 32);
    EXPECT_EQ(Slot(VTableIndex(&A::UpdateParamSelf)), 46);
    EXPECT_EQ(Slot(VTableIndex(&A::GetInitialStatesSelf)), 50);
    EXPECT_EQ(Slot(VTableIndex(&A::GetPluginInfo_bool)), 55);
    EXPECT_EQ(Slot(VTableIndex(&A::SetPluginInfo_uint32_t)), 70);
    EXPECT_EQ(Slot(VTableIndex(&A::PrepareParamExtensionFactoryMapSelf)), 83);
    EXPECT_EQ(Slot(VTableIndex(static_cast<int32_t (A::*)(int32_t, int16_t, int32_t)>(&A::ReadVU))), 89);
    EXPECT_EQ(Slot(VTableIndex(static_cast<double (A::*)(int32_t, int16_t, double)>(&A::ReadVU))), 90);
    EXPECT_EQ(Slot(VTableIndex(&A::Touch)), 97);
    EXPECT_EQ(Slot(VTableIndex(&A::GetPresetsManager)), 101);
    EXPECT_EQ(
        Slot(VTableIndex(static_cast<int32_t (A::*)(tl::XML::CXMLElement&, tl::EPluginSetup)>(&A::LoadFromPresetSelf))),
        107);
    EXPECT_EQ(Slot(VTableIndex(
                  static_cast<int32_t (A::*)(tl::Preset::CPresetInfo*, tl::EPluginSetup)>(&A::LoadFromPresetSelf))),
              108);
    EXPECT_EQ(
        Slot(VTableIndex(static_cast<int32_t (A::*)(tl::XML::CXMLElement&, tl::EPluginSetup)>(&A::SaveToPresetSelf))),
        114);
    EXPECT_EQ(Slot(VTableIndex(
                  static_cast<int32_t (A::*)(tl::Preset::CPresetInfo*, tl::EPluginSetup)>(&A::SaveToPresetSelf))),
              115);
    EXPECT_EQ(Slot(VTableIndex(&A::GetPresetCompatibleTypes)), 123);
    EXPECT_EQ(Slot(VTableIndex(&A::SetExecCallBackSelf)), 130);
    EXPECT_EQ(Slot(VTableIndex(&A::CreateGUI)), 135);
    EXPECT_EQ(Slot(VTableIndex(&A::Locate)), 142);
    EXPECT_EQ(Slot(VTableIndex(&A::SetPluginInfo_uint32_t_Private)), 157);
    EXPECT_EQ(Slot(VTableIndex(&A::GetDataFolder)), 158);
    EXPECT_EQ(Slot(VTableIndex(&A::GetAutomationControl)), 185);
    EXPECT_EQ(Slot(VTableIndex(&A::GetInternalPresetsName)), 191);
    EXPECT_EQ(Slot(VTableIndex(&A::StartRedisReporting)), 194);
    EXPECT_EQ(Slot(VTableIndex(&A::InitExportItemMapSelf)), 198);
}

TEST(AlgorithmClass, BufferHeaderKeepsItsWordOrder)
{
    using tl::ZPAPI_PROCESS_MEMORY::BUFFER_HEADER;
    // Words 0, 1 and 5 are pointer-sized; the others 32-bit, in the table's order.
    EXPECT_EQ(offsetof(BUFFER_HEADER, data), 0u);
    EXPECT_EQ(offsetof(BUFFER_HEADER, next), 8u);
    EXPECT_EQ(offsetof(BUFFER_HEADER, memoryKind), 16u);
    EXPECT_EQ(offsetof(BUFFER_HEADER, memoryOperation), 20u);
    EXPECT_EQ(offsetof(BUFFER_HEADER, coefficientFlag), 24u);
    EXPECT_EQ(offsetof(BUFFER_HEADER, reference), 32u);
    EXPECT_EQ(offsetof(BUFFER_HEADER, externalWord), 40u);
    EXPECT_EQ(offsetof(BUFFER_HEADER, wordOffset), 44u);
    EXPECT_EQ(offsetof(BUFFER_HEADER, wordCount), 48u);
}
