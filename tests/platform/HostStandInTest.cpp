// The host stand-in: buffers created, applied to the instance's memory,
// joined and freed through the execution callback, with leaks and double
// frees reported.
#include "platform/PlatformHostShell.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

namespace tl = TOLVA_NAMESPACE;
using tl::Platform::ZCHostStandIn;
using tl::ZPAPI_PROCESS_MEMORY::BUFFER_HEADER;

namespace {

// Sends the filled request header with operation 5 and returns the buffer the callback put in the
// result slot, or null when the callback answers nonzero. The caller owns the result and gives it
// back with operation 4, alone or as part of a chain.
BUFFER_HEADER* NewBuffer(intptr_t ref, int32_t kind, int32_t operation, int32_t offset, int32_t count)
{
    BUFFER_HEADER request{};
    request.memoryKind = kind;
    request.memoryOperation = operation;
    request.reference = ref;
    request.wordOffset = offset;
    request.wordCount = count;
    BUFFER_HEADER* buffer = nullptr;
    if (ZCHostStandIn::ExecCallBack(5, ref, &request, nullptr, &buffer) != 0)
        return nullptr;
    return buffer;
}

// The index counts 4-byte words, so index 3 reads bytes 12 to 15. It is not checked here and must
// lie inside the memory. memcpy avoids reading the byte array through an int32_t pointer.
int32_t Word(const std::vector<uint8_t>& memory, size_t index)
{
    int32_t word;
    std::memcpy(&word, memory.data() + index * 4, 4);
    return word;
}

// Fills the buffer from its first word and does not check wordCount, so pass at most as many words
// as were requested. Passing fewer leaves the later words as they were.
void SetWords(BUFFER_HEADER* buffer, std::initializer_list<int32_t> words)
{
    size_t i = 0;
    for (int32_t w : words)
        std::memcpy(static_cast<uint8_t*>(buffer->data) + 4 * i++, &w, 4);
}

} // namespace

TEST(HostStandIn, ChainsAreAppliedInOrderThenFreed)
{
    ZCHostStandIn host;
    const intptr_t ref = host.NewInstance();
    host.SetMemoryWords(ref, 0, 8);
    // Of the 8 words, this write covers 2 to 4, the next buffer 5 to 7 and the read 3 to 4. Words
    // 0 and 1 are touched by none and must stay 0.
    BUFFER_HEADER* write = NewBuffer(ref, 0, 0, 2, 3);
    ASSERT_NE(write, nullptr);
    SetWords(write, {7, 8, 9});
    BUFFER_HEADER* init = NewBuffer(ref, 0, 4, 5, 3);
    // Three words are requested but just the first is set: operation 4 repeats it over the range,
    // which puts -1 in words 5, 6 and 7.
    SetWords(init, {-1});
    BUFFER_HEADER* read = NewBuffer(ref, 0, 1, 3, 2);
    BUFFER_HEADER* joined = nullptr;
    ASSERT_EQ(ZCHostStandIn::ExecCallBack(3, ref, write, init, &joined), 0);
    // The head goes in by value before the slot is written, so the same variable can serve as
    // input and result.
    ASSERT_EQ(ZCHostStandIn::ExecCallBack(3, ref, joined, read, &joined), 0);
    EXPECT_EQ(joined, write);
    // Given the head, operation 1 runs the whole chain. The read sits last, so it finds words 3
    // and 4 already holding 8 and 9.
    ASSERT_EQ(ZCHostStandIn::ExecCallBack(1, ref, joined, nullptr, nullptr), 0);

    const std::vector<uint8_t> states = host.Memory(ref, 0);
    const int32_t want[] = {0, 0, 7, 8, 9, -1, -1, -1};
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(Word(states, i), want[i]) << i;
    // The read buffer saw the words written before it in the chain.
    int32_t got[2];
    std::memcpy(got, read->data, 8);
    EXPECT_EQ(got[0], 8);
    EXPECT_EQ(got[1], 9);

    // Applying a chain frees nothing. The single operation 4 on its head below then releases all
    // three buffers.
    EXPECT_EQ(host.LiveBuffers(), 3u);
    EXPECT_EQ(ZCHostStandIn::ExecCallBack(4, ref, joined, nullptr, nullptr), 0);
    EXPECT_EQ(host.LiveBuffers(), 0u);
    EXPECT_TRUE(host.FinalReport().empty());
}

// With logging off freed blocks are forgotten while the chain is walked; a
// long chain is still freed whole and is no loop.
TEST(HostStandIn, WithoutLoggingALongChainIsFreedWhole)
{
    ZCHostStandIn host;
    host.SetLogging(false);
    const intptr_t ref = host.NewInstance();
    host.SetMemoryWords(ref, 0, 8);
    BUFFER_HEADER* chain = nullptr;
    for (int i = 0; i < 5; ++i) {
        BUFFER_HEADER* next = NewBuffer(ref, 0, 0, i, 1);
        ASSERT_NE(next, nullptr);
        // The first round joins a null chain with the new buffer and gets that buffer back as the
        // head, so the loop needs no special first step. It ends with five one-word writes to
        // words 0 to 4.
        ASSERT_EQ(ZCHostStandIn::ExecCallBack(3, ref, chain, next, &chain), 0);
    }
    EXPECT_EQ(ZCHostStandIn::ExecCallBack(4, ref, chain, nullptr, nullptr), 0);
    EXPECT_EQ(host.LiveBuffers(), 0u);
    EXPECT_EQ(host.Problems(), std::vector<std::string>());
}

TEST(HostStandIn, ReadWriteExchangesAndJoinTakesNullHalves)
{
    ZCHostStandIn host;
    const intptr_t ref = host.NewInstance();
    host.SetMemoryWords(ref, 1, 2);
    BUFFER_HEADER* first = NewBuffer(ref, 1, 0, 0, 2);
    SetWords(first, {1, 2});
    // Starts as a pointer that no buffer can have, so the check below shows that the join wrote
    // the slot even with a null first half.
    BUFFER_HEADER* out = reinterpret_cast<BUFFER_HEADER*>(1);
    ASSERT_EQ(ZCHostStandIn::ExecCallBack(3, ref, nullptr, first, &out), 0);
    EXPECT_EQ(out, first);
    ASSERT_EQ(ZCHostStandIn::ExecCallBack(3, ref, first, nullptr, &out), 0);
    EXPECT_EQ(out, first);
    ZCHostStandIn::ExecCallBack(0, ref, first, nullptr, nullptr);
    BUFFER_HEADER* exchange = NewBuffer(ref, 1, 2, 0, 2);
    SetWords(exchange, {5, 6});
    // Memory held 1 and 2 from the first buffer. The exchange stores 5 and 6 there and leaves the
    // old 1 and 2 in its own data.
    ZCHostStandIn::ExecCallBack(0, ref, exchange, nullptr, nullptr);
    const std::vector<uint8_t> coefs = host.Memory(ref, 1);
    EXPECT_EQ(Word(coefs, 0), 5);
    EXPECT_EQ(Word(coefs, 1), 6);
    int32_t old[2];
    std::memcpy(old, exchange->data, 8);
    EXPECT_EQ(old[0], 1);
    EXPECT_EQ(old[1], 2);
    // The joins with null halves linked nothing to this buffer, so it and the exchange buffer each
    // need a free of their own.
    ZCHostStandIn::ExecCallBack(4, ref, first, nullptr, nullptr);
    ZCHostStandIn::ExecCallBack(4, ref, exchange, nullptr, nullptr);
    EXPECT_TRUE(host.FinalReport().empty());
}

TEST(HostStandIn, ReportsLeaksDoubleFreesAndOffsetsOutsideMemory)
{
    ZCHostStandIn host;
    const intptr_t ref = host.NewInstance();
    host.SetMemoryWords(ref, 0, 4);
    // Offset 3 with 2 words needs words 3 and 4, but the memory ends at word 3. The buffer is
    // still handed out; the range is refused when it is applied.
    BUFFER_HEADER* outside = NewBuffer(ref, 0, 0, 3, 2);
    SetWords(outside, {1, 1});
    ZCHostStandIn::ExecCallBack(0, ref, outside, nullptr, nullptr);
    // Word 3 alone would have fitted. Its 0 shows that the write is dropped whole and not cut down
    // to the part inside.
    EXPECT_EQ(Word(host.Memory(ref, 0), 3), 0) << "not applied";
    ZCHostStandIn::ExecCallBack(4, ref, outside, nullptr, nullptr);
    EXPECT_NE(ZCHostStandIn::ExecCallBack(4, ref, outside, nullptr, nullptr), 0);
    NewBuffer(ref, 0, 1, 0, 1); // never freed

    const std::vector<std::string> report = host.FinalReport();
    // Size comes first because the lines below index the list. Problems stand in the order they
    // happened, and the leak, found by the final report, comes last.
    ASSERT_EQ(report.size(), 3u);
    EXPECT_NE(report[0].find("offset outside memory"), std::string::npos);
    EXPECT_NE(report[1].find("double free"), std::string::npos);
    EXPECT_NE(report[2].find("leaked buffer"), std::string::npos);
}

TEST(HostStandIn, ScriptedAnswersAndTheFailingNthBuffer)
{
    ZCHostStandIn host;
    const intptr_t ref = host.NewInstance();
    int32_t value = 99;
    ZCHostStandIn::ExecCallBack(11, ref, nullptr, nullptr, &value);
    EXPECT_EQ(value, 99) << "unscripted: the slot is left";
    host.SetLocatedCodeType(0x20202020);
    host.SetWordSize(8);
    ZCHostStandIn::ExecCallBack(11, ref, nullptr, nullptr, &value);
    EXPECT_EQ(value, 0x20202020);
    ZCHostStandIn::ExecCallBack(12, ref, nullptr, nullptr, &value);
    EXPECT_EQ(value, 8);

    void* slot = nullptr;
    host.SetConverterAnswer(13, ZCHostStandIn::eFail);
    EXPECT_NE(ZCHostStandIn::ExecCallBack(13, ref, nullptr, nullptr, &slot), 0);
    // eInstall answers 0 and puts the given pointer in the slot. The address of host serves just
    // as a value that is easy to recognise.
    host.SetConverterAnswer(7, ZCHostStandIn::eInstall, &host);
    EXPECT_EQ(ZCHostStandIn::ExecCallBack(7, ref, nullptr, nullptr, &slot), 0);
    EXPECT_EQ(slot, &host);

    host.SetMemoryWords(ref, 0, 4);
    // Counting starts here: the first request succeeds, the second gives null, and the third
    // succeeds again, so the failure strikes once.
    host.FailNthNewBuffer(2);
    BUFFER_HEADER* first = NewBuffer(ref, 0, 0, 0, 1);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(NewBuffer(ref, 0, 0, 0, 1), nullptr);
    BUFFER_HEADER* third = NewBuffer(ref, 0, 0, 0, 1);
    EXPECT_NE(third, nullptr);
    EXPECT_EQ(third->data != nullptr, true);
    ZCHostStandIn::ExecCallBack(4, ref, first, nullptr, nullptr);
    ZCHostStandIn::ExecCallBack(4, ref, third, nullptr, nullptr);

    int32_t kind = 0;
    void* info = nullptr;
    host.SetNetworkShellAnswers(11, 4, true);
    ZCHostStandIn::ExecCallBack(65, ref, &kind, &info, nullptr);
    EXPECT_EQ(kind, 4);
    EXPECT_NE(info, nullptr);
    bool generic = false;
    ZCHostStandIn::ExecCallBack(82, ref, nullptr, nullptr, &generic);
    EXPECT_TRUE(generic);

    // Other operations are only logged, with the words they carried.
    EXPECT_EQ(ZCHostStandIn::ExecCallBack(74, ref, reinterpret_cast<void*>(intptr_t(-2)), nullptr, nullptr), 0);
    // The call just made is the last log entry. Its pointer argument is logged as a signed number,
    // hence "a=-2".
    EXPECT_EQ(host.Log().back().operation, 74);
    EXPECT_NE(host.Log().back().detail.find("a=-2"), std::string::npos);
    EXPECT_TRUE(host.FinalReport().empty());
}

TEST(HostStandIn, UnknownReferencesAreRefusedAndCallsFromThreadsAreSafe)
{
    intptr_t stale = 0;
    {
        ZCHostStandIn gone;
        // The reference outlives its host, which ends with this block. The static callback must
        // then answer -1 and not reach the destroyed object.
        stale = gone.NewInstance();
    }
    int32_t value = 0;
    EXPECT_EQ(ZCHostStandIn::ExecCallBack(12, stale, nullptr, nullptr, &value), -1);

    ZCHostStandIn host;
    const intptr_t ref = host.NewInstance();
    // 64 words give each of the 4 threads its own 16: thread 2 writes words 32 to 47. The ranges
    // never overlap, so what the threads share is the host's bookkeeping.
    host.SetMemoryWords(ref, 0, 64);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([ref, t] {
            for (int i = 0; i < 200; ++i) {
                BUFFER_HEADER* b = NewBuffer(ref, 0, 0, t * 16, 16);
                ZCHostStandIn::ExecCallBack(1, ref, b, nullptr, nullptr);
                ZCHostStandIn::ExecCallBack(4, ref, b, nullptr, nullptr);
            }
        });
    // Joining comes before the counts are read, so no call is still running when they are
    // compared.
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(host.LiveBuffers(), 0u);
    EXPECT_TRUE(host.FinalReport().empty());
    // Each round makes three calls: create, apply, free. That gives 2400 entries, and one lost
    // between threads would show here.
    EXPECT_EQ(host.Operations().size(), 4u * 200u * 3u);
}
