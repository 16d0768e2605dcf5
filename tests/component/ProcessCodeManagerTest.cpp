#include "component/CProcessCodeManager.h"
#include "files/ZCStRes.h"
#include "foundation/ZTErrName.h"
#include "xml/CXMLElement.h"

#include "ComponentFixtures.h"

#include <gtest/gtest.h>

using namespace TOLVA_NAMESPACE;

namespace {

const char* const kProcess1000 = R"(<ProcessXML>
  <SubComponent Name="Wide">
    <SubComponentType>zz99</SubComponentType>
    <SubComponentType>ab??</SubComponentType>
    <ProcessCodeMatch>
      <thng>comp</thng>
      <ProcessCodeDescriptionID>Base</ProcessCodeDescriptionID>
      <ProcessCodeDescriptionID final="yes">Native</ProcessCodeDescriptionID>
      <ProcessCodeDescriptionID final="yes">Native</ProcessCodeDescriptionID>
      <ProcessCodeDescriptionID final="no">Tuning</ProcessCodeDescriptionID>
    </ProcessCodeMatch>
    <ProcessCodeMatch>
      <thng>othr</thng>
      <ProcessCodeDescriptionID final="yes">Other</ProcessCodeDescriptionID>
    </ProcessCodeMatch>
  </SubComponent>
  <SubComponent Name="Short">
    <SubComponentType>ab?</SubComponentType>
    <ProcessCodeMatch><thng>comp</thng><ProcessCodeDescriptionID final="yes">Short</ProcessCodeDescriptionID></ProcessCodeMatch>
  </SubComponent>
  <SubComponent Name="MacOnly" OS="Mac">
    <SubComponentType>abcd</SubComponentType>
    <ProcessCodeMatch><thng>comp</thng><ProcessCodeDescriptionID final="yes">Mac</ProcessCodeDescriptionID></ProcessCodeMatch>
  </SubComponent>
  <SubComponent Name="LayersOnly">
    <SubComponentType>lyrs</SubComponentType>
    <ProcessCodeMatch><thng>comp</thng><ProcessCodeDescriptionID>Base</ProcessCodeDescriptionID></ProcessCodeMatch>
  </SubComponent>
  <ProcessCodeDescription ID="Base">
    <ProcessorFamily>x86</ProcessorFamily>
    <States>4</States>
    <Coefs>8</Coefs>
    <resID>ResBase</resID>
    <CanRunOn><ProcessorSpecific>Generic</ProcessorSpecific><CycleCount>100</CycleCount></CanRunOn>
    <ExternalReq><memSpace>XMEM</memSpace><theSize>16</theSize><accessCount>2</accessCount></ExternalReq>
  </ProcessCodeDescription>
</ProcessXML>)";

const char* const kProcess1001 = R"(<ProcessXML>
  <ProcessCodeDescription ID="Tuning"><Coefs>9</Coefs></ProcessCodeDescription>
  <ProcessCodeDescription ID="Native">
    <ProcessFunctionName>NativeProc</ProcessFunctionName>
    <resID>-ResBase</resID>
    <IdleCodeResID>5</IdleCodeResID>
    <CanRunOn OS="Mac"><ProcessorSpecific>Pentium</ProcessorSpecific><CycleCount>1</CycleCount></CanRunOn>
    <CanRunOn OS="Linux,Win"><ProcessorSpecific>PentiumPro</ProcessorSpecific><CycleCount>40</CycleCount></CanRunOn>
  </ProcessCodeDescription>
  <ProcessCodeDescription ID="Other"><ProcessFunctionName>OtherProc</ProcessFunctionName></ProcessCodeDescription>
  <ProcessCodeDescription ID="Short"><ProcessFunctionName>ShortProc</ProcessFunctionName></ProcessCodeDescription>
  <ProcessCodeDescription ID="Mac"><ProcessFunctionName>MacProc</ProcessFunctionName></ProcessCodeDescription>
</ProcessXML>)";

TolvaComponentInfo Component(const char* type, const char* subType)
{
    TolvaComponentInfo info;
    info.componentType = ZCFourCC(type);
    info.componentSubType = ZCFourCC(subType);
    return info;
}

class ProcessCodeManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bundle = tolva_test::MakeBundle("Proc",
                                        {{"ProcessXML/1000.xml", kProcess1000}, {"ProcessXML/1001.xml", kProcess1001}});
    }
    std::string bundle;
};

} // namespace

TEST(CodeWildcards, SameLengthAndQuestionMarks)
{
    EXPECT_TRUE(MatchCodeTextWithWildcards("ab??", "abcd"));
    EXPECT_TRUE(MatchCodeTextWithWildcards("ab??", "ab12"));
    EXPECT_TRUE(MatchCodeTextWithWildcards("abcd", "a?c?"));
    EXPECT_FALSE(MatchCodeTextWithWildcards("ab?", "abcd"));
    EXPECT_FALSE(MatchCodeTextWithWildcards("ab??", "abc"));
    EXPECT_FALSE(MatchCodeTextWithWildcards("xb??", "abcd"));
}

TEST_F(ProcessCodeManagerTest, LayersThenFinalWithResBase)
{
    RM::ZCStResContainer container(FM::ZCStPath(bundle.c_str()), 0);
    ASSERT_TRUE(container.IsValid()) << container.GetError();
    CProcessCodeManager manager;
    manager.SetResBase(100);
    TolvaComponentInfo info = Component("comp", "abcd");
    ASSERT_EQ(manager.ReadProcCodeDescForComponent(info, container), eNoErr);
    // The two final IDs naming "Native" give one description; "Tuning" is a
    // second layer, read after "Base".
    ASSERT_EQ(manager.ProcCodeDescs().size(), 1u);
    const ProcessMemory::CProcCodeDesc& d = manager.ProcCodeDescs()[0];
    EXPECT_EQ(d.GetProcessFuncName(), "NativeProc");
    EXPECT_EQ(d.ProcessorFamily(), ex86Family);
    EXPECT_EQ(d.InternalX(), 4u);
    EXPECT_EQ(d.InternalY(), 9u);
    EXPECT_EQ(d.ResID_(), -100);
    EXPECT_EQ(d.IdleResID_(), 5);
    EXPECT_EQ(d.CyclesList(), (std::vector<int32_t>{100, -1, -1, -1, 40}));
    ASSERT_EQ(d.ExternBuffDescs().size(), 1u);
    EXPECT_EQ(manager.GetComponentInfo().componentSubType, ZCFourCC("abcd"));

    SProcessorSpec found;
    EXPECT_TRUE(manager.CanRunOnSpecificProcessor(SProcessorSpec(3, 4), found));
    EXPECT_EQ(found, SProcessorSpec(3, 4));
    EXPECT_TRUE(manager.CanRunOnSpecificProcessor(SProcessorSpec(3, 3), found));
    EXPECT_EQ(found, SProcessorSpec(3, 0));
    EXPECT_FALSE(manager.CanRunOnSpecificProcessor(SProcessorSpec(2, 0), found));
    SProcessorSpec weakest;
    EXPECT_TRUE(manager.FindWeakestProcessor(weakest));
    EXPECT_EQ(weakest, SProcessorSpec(3, 0));
    ProcessMemory::SDSPReqRes req;
    EXPECT_FALSE(manager.GetDSPReqResForSpecificProcessor(SProcessorSpec(1, 0), req));
    EXPECT_EQ(req, ProcessMemory::SDSPReqRes());
    ASSERT_TRUE(manager.GetDSPReqResForSpecificProcessor(SProcessorSpec(3, 4), req));
    EXPECT_EQ(req.Cycles, 40);
    EXPECT_EQ(req.ResID, -100);
    EXPECT_EQ(req.ExternBuffs.size(), 1u);

    manager.FixCodeNum(-100, 77);
    manager.FixIdleCodeNum(5, 78);
    EXPECT_EQ(manager.ProcCodeDescs()[0].InternalP(), 77u);
    EXPECT_EQ(manager.ProcCodeDescs()[0].IdleInternalP(), 78u);

    ZCFixedString<63> name;
    manager.GetExternalMemoryName(3, name);
    EXPECT_EQ(name, "tlExtMem_comp_abcd_3");
    manager.SetExternalMemoryName(3, "Delay line");
    manager.GetExternalMemoryName(3, name);
    EXPECT_EQ(name, "Delay line");
    ZCFixedString<15> small;
    manager.GetExternalMemoryName(4, small);
    EXPECT_EQ(small, "tlExtMem_comp_a");

    // A second read appends; a copy keeps descriptions and base only.
    ASSERT_EQ(manager.ReadProcCodeDescForComponent(info, container), eNoErr);
    EXPECT_EQ(manager.ProcCodeDescs().size(), 2u);
    CProcessCodeManager copy(manager);
    EXPECT_TRUE(copy == manager);
    EXPECT_EQ(copy.GetResBase(), 100);
    copy.GetExternalMemoryName(3, name);
    EXPECT_EQ(name, "tlExtMem_????_????_3");
}

TEST_F(ProcessCodeManagerTest, SelectionByCodes)
{
    RM::ZCStResContainer container(FM::ZCStPath(bundle.c_str()), 0);
    struct Case {
        const char* type;
        const char* subType;
        const char* function; // null: no description
    } cases[] = {{"othr", "ab12", "OtherProc"}, {"comp", "zz99", "NativeProc"}, {"comp", "xbcd", nullptr},
                 {"nope", "abcd", nullptr},     {"comp", "lyrs", nullptr},      {"comp", "xxxx", nullptr}};
    for (const Case& c : cases) {
        CProcessCodeManager manager;
        TolvaComponentInfo info = Component(c.type, c.subType);
        ASSERT_EQ(manager.ReadProcCodeDescForComponent(info, container), eNoErr) << c.type << c.subType;
        if (c.function == nullptr) {
            EXPECT_TRUE(manager.ProcCodeDescs().empty()) << c.type << c.subType;
            continue;
        }
        ASSERT_EQ(manager.ProcCodeDescs().size(), 1u) << c.type << c.subType;
        EXPECT_EQ(manager.ProcCodeDescs()[0].GetProcessFuncName(), c.function);
    }
}

TEST_F(ProcessCodeManagerTest, MissingSecondResourceFailsTheRead)
{
    const std::string only1000 = tolva_test::MakeBundle("Half", {{"ProcessXML/1000.xml", kProcess1000}});
    RM::ZCStResContainer container(FM::ZCStPath(only1000.c_str()), 0);
    ASSERT_TRUE(container.IsValid());
    CProcessCodeManager manager;
    TolvaComponentInfo info = Component("comp", "abcd");
    EXPECT_NE(manager.ReadProcCodeDescForComponent(info, container), eNoErr);
    EXPECT_TRUE(manager.ProcCodeDescs().empty());
    EXPECT_EQ(manager.GetComponentInfo().componentSubType, ZCFourCC());

    // An invalid second tree: nothing happens.
    XML::CXMLElement first("ProcessXML", ""), invalid;
    EXPECT_EQ(manager.ReadProcCodeDescForComponentFromXMLTrees(info, first, invalid), eNoErr);
    EXPECT_TRUE(manager.ProcCodeDescs().empty());
}

TEST(ProcessCodeManagerXML, OwnFormRoundTrip)
{
    CProcessCodeManager manager;
    manager.SetResBase(-7);
    ProcessMemory::CProcCodeDesc d;
    d.SetProcessFuncName("A");
    d.ProcessorFamily() = 3;
    d.CyclesList() = {10};
    manager.ProcCodeDescs().push_back(d);
    XML::CXMLElement element("Manager", "");
    manager.WriteToXML(&element);
    ASSERT_EQ(element.size(), 2u);
    EXPECT_EQ(element[0]->GetName(), "resBase");
    EXPECT_EQ(element[0]->GetText(), "-7");
    CProcessCodeManager back;
    back.ReadFromXML(&element);
    EXPECT_TRUE(back == manager);
    back.ReadFromXML(&element);
    EXPECT_EQ(back.ProcCodeDescs().size(), 2u);
}
