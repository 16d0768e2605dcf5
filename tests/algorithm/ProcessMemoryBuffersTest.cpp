// Process-memory buffers through the host stand-in: header words per
// operation, bypass gating, bounds of images and external blocks, split
// sending, the shared-memory probe and the default converters against python.
#include "ParamShellRig.h"
#include "algorithm/ProcessMemoryConverters.h"
#include "algorithm/ZSProcessMemoryRequest.h"

#include <cstring>
#include <sstream>

namespace tl = TOLVA_NAMESPACE;
using tl::ZTBufferChain;
using tolva_test::ParamShellRig;

namespace {

struct Words {
    int32_t kind, operation, coef, external, offset, count;
};

void ExpectHeader(const ZTBufferChain* b, const Words& w, intptr_t ref, const char* what)
{
    ASSERT_NE(b, nullptr) << what;
    EXPECT_EQ(b->next, nullptr) << what;
    EXPECT_EQ(b->memoryKind, w.kind) << what;
    EXPECT_EQ(b->memoryOperation, w.operation) << what;
    EXPECT_EQ(b->coefficientFlag, w.coef) << what;
    EXPECT_EQ(b->reference, ref) << what;
    EXPECT_EQ(b->externalWord, w.external) << what;
    EXPECT_EQ(b->wordOffset, w.offset) << what;
    EXPECT_EQ(b->wordCount, w.count) << what;
}

std::string Hex(const uint8_t* bytes, size_t n)
{
    std::ostringstream out;
    for (size_t i = 0; i < n; ++i)
        out << "0123456789abcdef"[bytes[i] >> 4] << "0123456789abcdef"[bytes[i] & 15];
    return out.str();
}

} // namespace

TEST(ProcessMemoryBuffers, EachOperationFillsTheHeaderWords)
{
    ParamShellRig rig;
    auto& alg = *rig.alg;
    alg.m_StatesOfs = 10;
    alg.m_CoefsOfs = 20;
    const tl::ProcessMemory::sEXT_BUFF* x = alg.GetExternalBuffer(0);
    tl::ProcessMemory::sEXT_BUFF y = *x;
    y.memSpace = 0x594D454D;
    const uint8_t source[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    struct Case {
        const char* what;
        std::function<ZTBufferChain*()> make;
        Words words;
    } cases[] = {
        {"NewBuffer", [&] { return alg.NewBuffer(2, 4, 0, 3, 5, 9); }, {2, 4, 0, 9, 3, 5}},
        {"states read", [&] { return alg.PrepareStatesReadBuffer(1, 2); }, {0, 1, 0, 0, 11, 2}},
        {"states write", [&] { return alg.PrepareStatesWriteBuffer(1, 2); }, {0, 0, 0, 0, 11, 2}},
        {"states read-write", [&] { return alg.PrepareStatesReadWriteBuffer(1, 2); }, {0, 2, 0, 0, 11, 2}},
        {"coefficients", [&] { return alg.PrepareCoefBuffer(2, 2, source, true); }, {1, 0, 1, 0, 22, 2}},
        {"X read", [&] { return alg.PrepareExtReadBuffer(x, 3, 5); }, {100, 1, 0, 77, 7, 5}},
        {"Y write", [&] { return alg.PrepareExtWriteBuffer(&y, 0, 32); }, {500, 0, 0, 77, 4, 32}},
        {"single state", [&] { return alg.SetSingleStateInt(3, 7); }, {0, 0, 0, 0, 13, 1}},
    };
    for (const Case& c : cases) {
        ZTBufferChain* b = c.make();
        ExpectHeader(b, c.words, rig.ref, c.what);
        EXPECT_EQ(alg.FreeBuffers(b), 0);
        EXPECT_EQ(b, nullptr) << "the caller's pointer is cleared";
    }
}

TEST(ProcessMemoryBuffers, PrepareFunctionsAnswerNullWhileProcessingIsInactive)
{
    ParamShellRig rig;
    auto& alg = *rig.alg;
    alg.m_ProcessActive = false;
    EXPECT_EQ(alg.PrepareStatesReadBuffer(0, 1), nullptr);
    EXPECT_EQ(alg.PrepareCoefBuffer(0, 1, nullptr, true), nullptr);
    EXPECT_EQ(alg.PrepareCoefBufferWithBypass(0, 1, true), nullptr);
    EXPECT_EQ(alg.PrepareExtReadBuffer(alg.GetExternalBuffer(0), 0, 1), nullptr);
    EXPECT_TRUE(rig.host.Operations().empty());
}

TEST(ProcessMemoryBuffers, ExternalRequestsMustLieInsideTheBlock)
{
    ParamShellRig rig;
    auto& alg = *rig.alg;
    const auto* x = alg.GetExternalBuffer(0); // 32 words
    const auto* l = alg.GetExternalBuffer(1); // 'LMEM': neither X nor Y
    struct {
        const tl::ProcessMemory::sEXT_BUFF* block;
        int32_t offset, count;
        bool made;
    } cases[] = {
        {x, 0, 32, true},  {x, 31, 1, true},  {x, 30, 3, false},         {x, 32, 1, false}, {x, -1, 2, false},
        {x, 0, 33, false}, {x, 0, -1, false}, {x, 0x7fffffff, 2, false}, {l, 0, 1, false},  {nullptr, 0, 1, false},
    };
    for (const auto& c : cases) {
        ZTBufferChain* b = alg.PrepareExtReadBuffer(c.block, c.offset, c.count);
        EXPECT_EQ(b != nullptr, c.made) << c.offset << "+" << c.count;
        alg.FreeBuffers(b);
    }
    EXPECT_TRUE(rig.host.Problems().empty());
}

TEST(ProcessMemoryBuffers, BypassGatesCoefficientBuffers)
{
    ParamShellRig rig;
    auto& alg = *rig.alg;
    for (int i = 0; i < 8; ++i) {
        alg.ConvertIntToCoefs(100 + i, i);
        std::memcpy(alg.GetPointerToBypassCoef(tl::eCurrentSetup, i), &i, 4);
    }
    alg.m_Bypass = true;
    EXPECT_EQ(alg.PrepareCoefBuffer(0, 2, alg.GetPointerToCoef(tl::eSetupA, 0), true), nullptr)
        << "null while bypassed even with send";
    EXPECT_EQ(alg.PrepareCoefBufferWithBypass(0, 2, false), nullptr);
    ZTBufferChain* b = alg.PrepareCoefBufferWithBypass(2, 2, true);
    ASSERT_NE(b, nullptr);
    int32_t words[2];
    std::memcpy(words, b->data, 8);
    EXPECT_EQ(words[0], 2) << "read from the bypass image at the offset";
    EXPECT_EQ(words[1], 3);
    alg.FreeBuffers(b);
    alg.m_Bypass = false;
    b = alg.PrepareCoefBufferWithBypass(2, 2, true);
    std::memcpy(words, b->data, 8);
    EXPECT_EQ(words[0], 102);
    alg.FreeBuffers(b);
    // Only the part inside the image is copied; past it nothing.
    b = alg.PrepareCoefBufferWithBypass(6, 4, true);
    int32_t tail[4];
    std::memcpy(tail, b->data, 16);
    EXPECT_EQ(tail[0], 106);
    EXPECT_EQ(tail[1], 107);
    EXPECT_EQ(tail[2], 0);
    alg.FreeBuffers(b);
    b = alg.PrepareCoefBufferWithBypass(100, 2, true);
    ASSERT_NE(b, nullptr);
    alg.FreeBuffers(b);
    b = alg.PrepareCoefBuffer(0, 2, nullptr, true);
    ASSERT_NE(b, nullptr) << "a null source copies nothing";
    alg.FreeBuffers(b);
}

TEST(ProcessMemoryBuffers, CoefficientAddressesAndConvertersStayInsideTheImage)
{
    ParamShellRig rig;
    auto& alg = *rig.alg;
    const std::vector<uint8_t> before = alg.GetCoefsImage(tl::eCurrentSetup);
    EXPECT_EQ(alg.GetPointerToCoef(tl::eSetupA, 8), nullptr);
    EXPECT_EQ(alg.GetPointerToCoef(tl::eSetupB, -1), nullptr);
    EXPECT_EQ(alg.GetPointerToBypassCoef(tl::eSetupA, 8), nullptr);
    EXPECT_EQ(alg.GetPointerToCoefWithBypass(tl::eSetupA, 9), nullptr);
    EXPECT_EQ(alg.ConvertFracToCoefs(0.5, 8), 0);
    EXPECT_EQ(alg.ConvertIntToCoefs(1, -1), 0);
    EXPECT_EQ(alg.ConvertFixToCoefsWithBypass(1, 8), 0);
    // The double fraction takes two 4-byte words: not at the last one.
    EXPECT_EQ(alg.ConvertDFracToCoefs(0.25, 7), 0);
    EXPECT_EQ(alg.GetCoefsImage(tl::eCurrentSetup), before) << "nothing written outside";
    EXPECT_EQ(alg.ConvertDFracToCoefs(0.25, 6), 8);
    double d;
    std::memcpy(&d, alg.GetPointerToCoef(tl::eSetupA, 6), 8);
    EXPECT_EQ(d, 0.25);
    EXPECT_NE(alg.GetPointerToCoef(tl::eSetupA, 7), nullptr);
}

TEST(ProcessMemoryBuffers, ImagesAreNullBeforeTheyAreSized)
{
    ParamShellRig rig;
    auto alg = std::make_unique<tolva_test::ParamAlgorithm>(rig.info, rig.container->GetResContainerRefRef());
    alg->SetExecCallBack(&tl::Platform::ZCHostStandIn::ExecCallBack, rig.ref);
    alg->DSPReqResRecord().InternalY = 8; // InitData not run yet
    alg->m_ProcessActive = true;
    EXPECT_EQ(alg->GetPointerToCoef(tl::eSetupA, 0), nullptr);
    EXPECT_EQ(alg->ConvertFracToCoefs(1.0, 0), 0);
    ZTBufferChain* b = alg->PrepareCoefBufferWithBypass(0, 8, true);
    ASSERT_NE(b, nullptr);
    alg->FreeBuffers(b);
    EXPECT_EQ(alg->UpdateDSPCoefs(true), nullptr);
}

TEST(ProcessMemoryBuffers, UpdateDSPCoefsSendsTheWholeImageWhenUpdateAlgGivesNothing)
{
    ParamShellRig rig;
    auto& alg = *rig.alg;
    const double values[8] = {0.5, -0.25, 1.0, 0.0, 0.125, -1.0, 0.75, 3.0};
    for (int i = 0; i < 8; ++i)
        alg.ConvertFracToCoefs(values[i], i);
    ZTBufferChain* chain = alg.UpdateDSPCoefs(false);
    ExpectHeader(chain, {1, 0, 1, 0, 0, 8}, rig.ref, "whole image");
    EXPECT_EQ(std::memcmp(chain->data, alg.GetCoefsImage(tl::eCurrentSetup).data(), 32), 0);
    alg.FreeBuffers(chain);

    rig.host.ClearLog();
    EXPECT_EQ(alg.UpdateDSPCoefs(true), nullptr);
    EXPECT_EQ(rig.host.Operations(), (std::vector<int32_t>{5, 0, 4}));
    // The stand-in's coefficient memory, unpacked by python, equals the values.
    const std::vector<uint8_t> memory = rig.host.Memory(rig.ref, 1);
    const tolva_test::ProcessResult r = tolva_test::RunPython(
        "import struct, sys\nprint(' '.join(repr(v) for v in struct.unpack('<8f', bytes.fromhex(sys.argv[1]))))",
        {Hex(memory.data(), 32)});
    EXPECT_EQ(r.out, "0.5 -0.25 1.0 0.0 0.125 -1.0 0.75 3.0\n");

    // While bypassed: the plug-in's bypass hook first, then the bypass image.
    alg.m_Bypass = true;
    chain = alg.UpdateDSPCoefs(false);
    EXPECT_EQ(std::memcmp(chain->data, alg.GetBypassCoefsImage(tl::eCurrentSetup).data(), 32), 0);
    alg.FreeBuffers(chain);
}

TEST(ProcessMemoryBuffers, UpdateDSPCoefsTakesUpdateAlgsChain)
{
    ParamShellRig rig;
    auto& alg = *rig.alg;
    alg.updateAlgChain = [](tolva_test::TestAlgorithm& a) { return a.PrepareStatesWriteBuffer(0, 1); };
    ZTBufferChain* chain = alg.UpdateDSPCoefs(false);
    ExpectHeader(chain, {0, 0, 0, 0, 0, 1}, rig.ref, "UpdateAlg's chain");
    alg.FreeBuffers(chain);
}

TEST(ProcessMemoryBuffers, SendAndFreeHandsOverOnlyWhenAsked)
{
    ParamShellRig rig;
    auto& alg = *rig.alg;
    ZTBufferChain* b = alg.PrepareStatesWriteBuffer(0, 1);
    rig.host.ClearLog();
    EXPECT_EQ(alg.SendAndFreeBuffers(b, 0, false), 0);
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(rig.host.Operations(), (std::vector<int32_t>{4}));
    EXPECT_EQ(alg.SendAndFreeBuffers(b, 0, true), 0) << "null chain";
    EXPECT_EQ(alg.SendBuffers(nullptr, 0), 0);
    EXPECT_EQ(rig.host.Operations(), (std::vector<int32_t>{4}));
}

TEST(ProcessMemoryBuffers, SplitSendingChunksAndRefusesChunksThatCannotAdvance)
{
    ParamShellRig rig;
    auto& alg = *rig.alg;
    const auto* x = alg.GetExternalBuffer(0);
    const int32_t values[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_EQ(alg.SendFreeAndSplitIntoSmallBuffers(100, 10, x, values, 0, 4), 0);
    EXPECT_EQ(rig.Details(5), (std::vector<std::string>{
                                  "kind=100 operation=0 coef=0 external=77 offset=4 count=4",
                                  "kind=100 operation=0 coef=0 external=77 offset=8 count=4",
                                  "kind=100 operation=0 coef=0 external=77 offset=12 count=2",
                              }));
    EXPECT_EQ(rig.host.Operations(), (std::vector<int32_t>{5, 1, 4, 5, 1, 4, 5, 1, 4}));
    const std::vector<uint8_t> memory = rig.host.Memory(rig.ref, 100);
    int32_t written[10];
    std::memcpy(written, memory.data() + 16, 40);
    EXPECT_EQ(std::vector<int32_t>(written, written + 10), std::vector<int32_t>(values, values + 10));

    // A failed chunk is skipped; the others still go.
    rig.host.ClearLog();
    rig.host.FailNthNewBuffer(2);
    EXPECT_EQ(alg.SendFreeAndSplitIntoSmallBuffers(100, 10, x, values, 0, 4), -1);
    EXPECT_EQ(rig.host.Operations(), (std::vector<int32_t>{5, 1, 4, 5, 5, 1, 4}));

    rig.host.ClearLog();
    EXPECT_EQ(alg.SendFreeAndSplitIntoSmallBuffers(100, 0, nullptr, values, 0, 0), 0) << "nothing to send";
    EXPECT_EQ(alg.SendFreeAndSplitIntoSmallBuffers(100, 10, x, values, 0, 0), -1) << "a chunk of 0 never advances";
    EXPECT_EQ(alg.SendFreeAndSplitIntoSmallBuffers(100, 10, x, values, 0, -3), -1);
    EXPECT_EQ(alg.SendFreeAndSplitIntoSmallBuffers(100, 10, nullptr, values, 0, 4), -1);
    EXPECT_TRUE(rig.host.Operations().empty());
}

TEST(ProcessMemoryBuffers, SharedExternalProbeComparesWithTheUninitialisedText)
{
    ParamShellRig rig;
    auto& alg = *rig.alg;
    auto write = [&](const char* text) {
        ZTBufferChain* b = alg.PrepareExtWriteBuffer(alg.GetExternalBuffer(0), 0, 16);
        std::memset(b->data, 0, 64);
        std::memcpy(b->data, text, std::strlen(text) + 1);
        alg.SendAndFreeBuffers(b, 1, true);
    };
    EXPECT_TRUE(alg.IsSharedExternalInitialized(0)) << "zeros: initialised";
    write("Call me Ishmael");
    EXPECT_FALSE(alg.IsSharedExternalInitialized(0));
    write("Call me Ishmael, please");
    EXPECT_TRUE(alg.IsSharedExternalInitialized(0));
    EXPECT_FALSE(alg.IsSharedExternalInitialized(2)) << "outside the list";
    EXPECT_FALSE(alg.IsSharedExternalInitialized(-1));
    rig.host.FailNthNewBuffer(1);
    EXPECT_FALSE(alg.IsSharedExternalInitialized(0)) << "no buffer";
}

TEST(ProcessMemoryBuffers, ExternalInitialisersClampCountsAndJoinXThenY)
{
    ParamShellRig rig;
    auto& alg = *rig.alg;
    const int32_t values[40] = {5, 6, 7};
    ZTBufferChain* b = alg.InitExternalFromArray(0, values, -5);
    ExpectHeader(b, {100, 0, 0, 77, 4, 0}, rig.ref, "negative count");
    alg.FreeBuffers(b);
    b = alg.InitExternalFromArray(0, values, 40);
    ExpectHeader(b, {100, 0, 0, 77, 4, 32}, rig.ref, "count above the size");
    alg.FreeBuffers(b);
    EXPECT_EQ(alg.InitExternalFromArray(2, values, 1), nullptr);

    rig.host.ClearLog();
    const double d[2] = {0.5, 0.25};
    b = alg.InitExternalFromArray(1, d, 2); // 'LMEM'
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->memoryKind, 100);
    ASSERT_NE(b->next, nullptr);
    EXPECT_EQ(b->next->memoryKind, 500);
    float f[2];
    std::memcpy(f, b->next->data, 8);
    EXPECT_EQ(f[0], 0.5f);
    EXPECT_EQ(f[1], 0.25f);
    EXPECT_EQ(rig.host.Operations(), (std::vector<int32_t>{5, 5, 3}));
    alg.FreeBuffers(b);

    const tl::cmplx pairs[2] = {{1.0f, -1.0f}, {0.5f, 2.0f}};
    b = alg.InitExternalFromArray(0, pairs, 4);
    float parts[4];
    std::memcpy(parts, b->data, 16);
    EXPECT_EQ(std::vector<float>(parts, parts + 4), (std::vector<float>{1.0f, -1.0f, 0.5f, 2.0f}));
    alg.FreeBuffers(b);

    b = alg.InitOneExternal(1, 0.75);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->memoryOperation, 4);
    EXPECT_EQ(b->wordCount, 8);
    EXPECT_EQ(b->next->memoryKind, 500);
    alg.SendAndFreeBuffers(b, 0, true);
    EXPECT_EQ(alg.InitOneExternal(5, 1.0), nullptr);
    EXPECT_EQ(alg.InitOneExternalByPtr(nullptr, 1.0), nullptr);
    EXPECT_TRUE(rig.host.Problems().empty());
}

TEST(ProcessMemoryBuffers, StatesWrittenAtOnceAreSentAndFreed)
{
    ParamShellRig rig;
    auto& alg = *rig.alg;
    alg.InitOneState(2, int32_t(-7));
    alg.InitOneState(3, 0.5f);
    const int32_t ints[3] = {1, 2, 3};
    alg.InitStatesBuffer(4, ints, 3);
    EXPECT_EQ(rig.host.Operations(), (std::vector<int32_t>{5, 0, 4, 5, 0, 4, 5, 0, 4}));
    const std::vector<uint8_t> memory = rig.host.Memory(rig.ref, 0);
    int32_t words[7];
    std::memcpy(words, memory.data(), 28);
    float half;
    std::memcpy(&half, memory.data() + 12, 4);
    EXPECT_EQ(words[2], -7);
    EXPECT_EQ(half, 0.5f);
    EXPECT_EQ(std::vector<int32_t>(words + 4, words + 7), (std::vector<int32_t>{1, 2, 3}));
}

TEST(ProcessMemoryBuffers, DefaultConvertersMatchPythonsStructPacking)
{
    const double doubles[] = {0.0, -0.0, 1.0, -1.0, 0.1, 1e-30, 3.4e38, -123.456};
    const int32_t ints[] = {0, 1, -1, 2147483647, -2147483647 - 1, 123456};
    std::string args;
    std::string ours;
    for (double v : doubles) {
        uint8_t f[4], d[8];
        EXPECT_EQ(tl::ProcessMemory::DefaultConvertFracToWord(v, f), 4);
        EXPECT_EQ(tl::ProcessMemory::DefaultConvertDFracToWord(v, d, 0), 8);
        ours += Hex(f, 4) + " " + Hex(d, 8) + "\n";
        double back = 0;
        EXPECT_EQ(tl::ProcessMemory::DefaultConvertWordToDFrac(d, &back), 8);
        EXPECT_EQ(back, v);
        EXPECT_EQ(tl::ProcessMemory::DefaultConvertWordToFrac(f, &back), 4);
        EXPECT_EQ(back, double(float(v)));
    }
    for (int32_t v : ints) {
        uint8_t w[4];
        EXPECT_EQ(tl::ProcessMemory::DefaultConvertIntToWord(v, w), 4);
        ours += Hex(w, 4) + "\n";
        int32_t back = 0;
        EXPECT_EQ(tl::ProcessMemory::DefaultConvertWordToInt(w, &back), 4);
        EXPECT_EQ(back, v);
    }
    const tolva_test::ProcessResult r =
        tolva_test::RunPython("import struct\n"
                              "for v in [0.0, -0.0, 1.0, -1.0, 0.1, 1e-30, 3.4e38, -123.456]:\n"
                              "    print(struct.pack('<f', v).hex(), struct.pack('<d', v).hex())\n"
                              "for v in [0, 1, -1, 2147483647, -2147483648, 123456]:\n"
                              "    print(struct.pack('<i', v).hex())\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, ours);
}

TEST(ProcessMemoryBuffers, ExternalBlockListAndRequest)
{
    ParamShellRig rig;
    auto& alg = *rig.alg;
    alg.GetExternalBuffer(0)->accessCount = 3;
    alg.GetExternalBuffer(1)->accessCount = 4;
    EXPECT_EQ(alg.GetExtAccessCount(), 7u);
    EXPECT_EQ(alg.GetExternalBuffersNum(), 2);
    tl::ProcessMemory::ZSProcessMemoryRequest request;
    EXPECT_EQ(alg.GetProcessMemoryRequest(&request), 0);
    EXPECT_EQ(request.m_NumCoefs, 8);
    EXPECT_EQ(request.m_NumStates, 8);
    EXPECT_EQ(request.m_ExternalBuffers.size(), 2u);
    EXPECT_EQ(request.m_ExecRefCon, rig.ref);
    tl::ZCFixedString<63> name;
    EXPECT_EQ(alg.GetExternalMemoryName(-1, name), -1);
    std::vector<tl::ProcessMemory::sEXT_BUFF> blocks;
    alg.GetExternalBuffersInfo(blocks);
    blocks.pop_back();
    alg.SetExtBuffInfo(blocks);
    EXPECT_EQ(alg.GetExternalBuffer(1), nullptr);
}

namespace {
// A host whose words are 8 bytes: the int32 widened to 64 bits.
int32_t WideInt(int32_t value, void* destination)
{
    const int64_t word = value;
    std::memcpy(destination, &word, sizeof word);
    return 8;
}
} // namespace

TEST(ProcessMemoryBuffers, ConvertersAdvanceByTheBytesTheyReport)
{
    ParamShellRig rig;
    rig.host.SetWordSize(8);
    rig.host.SetConverterAnswer(8, tl::Platform::ZCHostStandIn::eInstall, reinterpret_cast<void*>(&WideInt));
    auto& alg = *rig.alg;
    alg.SetExecCallBack(&tl::Platform::ZCHostStandIn::ExecCallBack, rig.ref);
    ASSERT_EQ(alg.GetDSPWordSize(), 8);
    const int32_t values[3] = {-1, 2, 3};
    alg.InitStatesBuffer(1, values, 3);
    const std::vector<uint8_t> memory = rig.host.Memory(rig.ref, 0);
    int64_t words[4];
    std::memcpy(words, memory.data(), sizeof words);
    EXPECT_EQ(std::vector<int64_t>(words, words + 4), (std::vector<int64_t>{0, -1, 2, 3}));
}
