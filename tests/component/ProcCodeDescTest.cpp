#include "component/CProcCodeDesc.h"
#include "component/SProcessorSpec.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"

#include "ComponentFixtures.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace TOLVA_NAMESPACE;
using ProcessMemory::CProcCodeDesc;
using ProcessMemory::SDSPReqRes;

namespace {

CProcCodeDesc X86Description()
{
    CProcCodeDesc d;
    d.ProcessorFamily() = ex86Family;
    d.CyclesList() = {1000, -1, -1, 400};
    return d;
}

} // namespace

TEST(ProcessorSpec, NamesAndValidity)
{
    ZCFixedString<63> out;
    EXPECT_STREQ(ProcessorName(SProcessorSpec(3, 3), out), "x86/Pentium");
    EXPECT_STREQ(ProcessorName(SProcessorSpec(3, -1), out), "x86");
    EXPECT_STREQ(ProcessorName(SProcessorSpec(0, 0), out), "Unknown Processor family");
    EXPECT_STREQ(ProcessorName(SProcessorSpec(2, 6), out), "PPC/750");
    EXPECT_STREQ(ProcessorSpecificName(SProcessorSpec(1, 3)), "Unknown");
    EXPECT_STREQ(ProcessorSpecificName(SProcessorSpec(7, 0)), "Unknown Processor family");
    struct Case {
        int family;
        const char* name;
        int model;
    } cases[] = {{2, "Anyx86", -1}, {3, "Anyx86", 0}, {3, "Generic", 0},  {3, "PentiumPro", 4}, {1, "56300", 2},
                 {1, "Any56k", 0},  {2, "603e", 3},   {0, "Generic", -1}, {3, "pentium", -1}};
    for (const Case& c : cases)
        EXPECT_EQ(NameToProcessorSpecific(c.family, c.name), c.model) << c.family << " " << c.name;
    EXPECT_EQ(NameToProcessorFamily("PPC"), 2);
    EXPECT_EQ(NameToProcessorFamily("ppc"), 0);
    EXPECT_TRUE(SProcessorSpec(2, 6).IsValidSpecific());
    EXPECT_FALSE(SProcessorSpec(2, 7).IsValidSpecific());
    EXPECT_FALSE(SProcessorSpec(3, -1).IsValidSpec());
    EXPECT_EQ(SProcessorSpec().specific, -1);

    SProcessorSpec w(9, 9);
    EXPECT_FALSE(WeakerProcessor(SProcessorSpec(3, 1), SProcessorSpec(2, 0), w));
    EXPECT_EQ(w, SProcessorSpec(9, 9));
    EXPECT_TRUE(WeakerProcessor(SProcessorSpec(3, 4), SProcessorSpec(3, 2), w));
    EXPECT_EQ(w, SProcessorSpec(3, 2));

    XML::CXMLElement e("Processor", "");
    WriteToXML_SProcessorSpec(SProcessorSpec(3, 4), &e);
    SProcessorSpec back;
    ReadFromXML_SProcessorSpec(&e, back);
    EXPECT_EQ(back, SProcessorSpec(3, 4));
}

TEST(ProcCodeDesc, CyclesPerProcessor)
{
    const CProcCodeDesc d = X86Description();
    struct Case {
        SProcessorSpec wanted;
        bool ok;
        SProcessorSpec found;
        int cycles;
    } cases[] = {{{3, 3}, true, {3, 3}, 400},
                 {{3, 2}, true, {3, 0}, 1000},
                 {{3, 9}, true, {3, 0}, 1000},
                 {{3, -1}, true, {3, 0}, 1000},
                 {{2, 0}, false, {0, -1}, -1}};
    for (const Case& c : cases) {
        SProcessorSpec found;
        int cycles = 7;
        EXPECT_EQ(d.CyclesForSpecificProcessor(c.wanted, found, cycles), c.ok);
        EXPECT_EQ(cycles, c.cycles);
        EXPECT_EQ(found, c.found);
    }
    SProcessorSpec weakest;
    EXPECT_TRUE(d.FindWeakestProcessor(weakest));
    EXPECT_EQ(weakest, SProcessorSpec(3, 0));
    CProcCodeDesc none;
    none.ProcessorFamily() = 2;
    none.CyclesList() = {-1, -1};
    EXPECT_FALSE(none.FindWeakestProcessor(weakest));
    EXPECT_EQ(weakest.family, 2);
}

TEST(ProcCodeDesc, ReadingInLayers)
{
    XML::CXMLElement root = tolva_test::ParseXML(R"(<D>
        <resType>ZS56</resType><ProcessFunctionName>Proc</ProcessFunctionName><resID>-12</resID>
        <States>10</States><Coefs>20</Coefs><NumInputs>3</NumInputs><NumSideChainInputs>1</NumSideChainInputs>
        <NumOutputs>2</NumOutputs><InternalP>5</InternalP><MaxSampleRate>96000</MaxSampleRate>
        <MIDIInput>true</MIDIInput><IdleCodeResID>7</IdleCodeResID><IdleInternalP>8</IdleInternalP>
        <CanRunOn><ProcessorSpecific>Pentium</ProcessorSpecific><CycleCount>50</CycleCount></CanRunOn>
        <ProcessorFamily>x86</ProcessorFamily>
        <CanRunOn><ProcessorSpecific>PentiumPro</ProcessorSpecific><ProcessorSpecific>Nope</ProcessorSpecific></CanRunOn>
        <ExternalReq><memSpace>XMEM</memSpace><theSize>64</theSize><accessCount>3</accessCount><cyclic/><memAlign>8</memAlign></ExternalReq>
        <ExternalReq><memSpace>YMEM</memSpace><theSize>32</theSize><accessCount>4</accessCount><DRAM/></ExternalReq>
        <Unknown>ignored</Unknown></D>)");
    CProcCodeDesc d;
    d.ReadFromXML(&root);
    EXPECT_EQ(d.ResType_(), ZCFourCC("ZS56"));
    EXPECT_EQ(d.GetProcessFuncName(), "Proc");
    EXPECT_EQ(d.ResID_(), -12);
    EXPECT_EQ(d.InternalX(), 10u);
    EXPECT_EQ(d.MainInputs(), 2u);
    EXPECT_TRUE(d.HasMIDIInput());
    // The first "CanRunOn" came before the family and named no model of family 0.
    EXPECT_EQ(d.CyclesList(), (std::vector<int32_t>{-1, -1, -1, -1, 0}));
    ASSERT_EQ(d.ExternBuffDescs().size(), 2u);
    EXPECT_EQ(d.ExternBuffDescs()[0].flags, 1u);
    EXPECT_EQ(d.ExternBuffDescs()[1].flags, 2u);
    EXPECT_EQ(d.ExtAccessCount(), 7u);

    // A later layer changes only what it names and replaces the buffer list.
    XML::CXMLElement layer = tolva_test::ParseXML(R"(<D><States>11</States><DSPCode resID="33"/>
        <ExternalReq><memSpace>XMEM</memSpace><theSize>1</theSize></ExternalReq></D>)");
    d.ReadFromXML(&layer);
    EXPECT_EQ(d.InternalX(), 11u);
    EXPECT_EQ(d.InternalY(), 20u);
    EXPECT_EQ(d.ResID_(), 33);
    EXPECT_EQ(d.ExternBuffDescs().size(), 1u);
    XML::CXMLElement idle = tolva_test::ParseXML(R"(<D><IdleDSPCode resID="44"/></D>)");
    d.ReadFromXML(&idle);
    EXPECT_EQ(d.ResID_(), 44);
    EXPECT_EQ(d.IdleResID_(), 7);
}

TEST(ProcCodeDesc, WriteAndReadBack)
{
    CProcCodeDesc d = X86Description();
    d.CyclesList() = {1000, -1, 0, 400, -1, 77, -1};
    d.SetProcessFuncName("Proc");
    d.ResType_() = ZCFourCC("ZS56");
    d.ResID_() = -3;
    d.TotalInputs() = 4;
    d.SideChainInputs() = 2;
    d.HasMIDIInput() = true;
    CProcCodeDesc::SExternBuffDesc buffer;
    buffer.memSpace = ZCFourCC("YMEM");
    buffer.theSize = 9;
    buffer.flags = 3;
    d.ExternBuffDescs().push_back(buffer);
    XML::CXMLElement e("Desc", "");
    d.WriteToXML(&e);
    EXPECT_EQ(e[0]->GetName(), "resType");
    EXPECT_EQ(e[0]->GetText(), "ZS56");
    CProcCodeDesc back;
    back.ReadFromXML(&e);
    // Entries beyond the family's models and -1 entries after the last other one are lost.
    CProcCodeDesc expected = d;
    expected.CyclesList() = {1000, -1, 0, 400};
    EXPECT_EQ(back, expected);
    EXPECT_NE(back, d);
    CProcCodeDesc copy;
    copy = back;
    EXPECT_EQ(copy, back);
}

TEST(DSPRequirements, FillAndCompare)
{
    CProcCodeDesc d = X86Description();
    d.TotalInputs() = 3;
    d.SideChainInputs() = 1;
    d.ResID_() = -5;
    SDSPReqRes out(SProcessorSpec(1, 1));
    out.ExternBuffs.push_back(ProcessMemory::sEXT_BUFF{});
    d.DSPReqResForSpecificProcessor(SProcessorSpec(3, 2), out);
    EXPECT_EQ(out.Cycles, 1000);
    EXPECT_EQ(out.Processor, SProcessorSpec(3, 2)); // the wanted one, not the fallback
    EXPECT_EQ(out.MainInputs, 2u);
    EXPECT_EQ(out.ResID, -5);
    EXPECT_EQ(out.ExternBuffs.size(), 1u); // a description without buffers leaves the list
    SDSPReqRes untouched = out;
    untouched.Status = 9;
    d.DSPReqResForSpecificProcessor(SProcessorSpec(2, 0), untouched);
    EXPECT_EQ(untouched.Cycles, -1);
    EXPECT_EQ(untouched.Status, 0);
    EXPECT_EQ(untouched.Processor, SProcessorSpec(3, 2));

    CProcCodeDesc plain;
    plain.TotalInputs() = 2;
    EXPECT_EQ(plain.MainInputs(), 0u);

    SDSPReqRes a, b;
    a.ExternBuffs.resize(2);
    b.ExternBuffs.resize(2);
    a.ExternBuffs[0].theSize = 1;
    EXPECT_FALSE(ProcessMemory::CompareDSPReqRes(a, b, true, false, true));
    EXPECT_TRUE(ProcessMemory::CompareDSPReqRes(a, b, false, false, true));
    a.ExternBuffs[0].theSize = 0;
    a.ExternBuffs[0].Offset = 99; // filled by the host, not compared
    EXPECT_TRUE(ProcessMemory::CompareDSPReqRes(a, b, true, false, true));
    EXPECT_FALSE(a == b);
    a.Cycles = 5;
    EXPECT_FALSE(ProcessMemory::CompareDSPReqRes(a, b, true, false, true));
    EXPECT_TRUE(ProcessMemory::CompareDSPReqRes(a, b, true, true, true));
    a.Processor = SProcessorSpec(3, 3);
    EXPECT_FALSE(ProcessMemory::CompareDSPReqRes(a, b, true, true, true));
    EXPECT_TRUE(ProcessMemory::CompareDSPReqRes(a, b, true, true, false));
    a.StructVersion = b.StructVersion = 1;
    EXPECT_TRUE(ProcessMemory::CompareDSPReqRes(a, b, true, true, true));
    // Loose with a longer first list: nothing is read past the second.
    a.ExternBuffs.resize(3);
    EXPECT_FALSE(ProcessMemory::CompareDSPReqRes(a, b, true, true, false));
    a.ExternBuffs.clear();
    EXPECT_TRUE(ProcessMemory::CompareDSPReqRes(a, b, true, true, false));

    SDSPReqRes r(5, 6, SProcessorSpec(3, 1));
    r.ExternBuffs.resize(4);
    r.ResetAllMembers();
    EXPECT_EQ(r, SDSPReqRes());
    EXPECT_GE(r.ExternBuffs.capacity(), 4u);
}
