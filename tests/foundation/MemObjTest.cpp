/*
 * Checks the raw heap functions and the two memory block classes built around them. A replaceable
 * hook makes allocations fail, by size or altogether, so the tests can show that a failed
 * operation reports its code and keeps the old contents. Size and capacity are checked separately,
 * because shrinking or clearing a block keeps its memory for reuse. Pointers are compared as well,
 * to tell a reused or handed-over block from a copied one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/ZCStMemObj.h"
#include "foundation/ZTErrName.h"

using namespace tlTolvaV10_0_4_15;
using Utils::ZCStConstMemObj;
using Utils::ZCStMemObj;

namespace {

// Makes every allocation fail while alive.
struct HeapFailure {
    // A hook that returns true refuses the request; its argument is the requested size.
    static bool Fail(uint32_t) { return true; }
    HeapFailure() { previous = Utils::SetHeapFailureHook(&Fail); }
    ~HeapFailure() { Utils::SetHeapFailureHook(previous); }
    // The hook that was active before, put back at the end of the scope so that later allocations
    // work again.
    Utils::ZTHeapFailureHook previous;
};

std::string Text(const ZCStConstMemObj& m)
{
    return std::string(m.GetPtr(), m.GetPtrSize());
}

// The block's capacity equals its text length, which the capacity checks below rely on.
ZCStMemObj Block(const std::string& s)
{
    return ZCStMemObj(s.data(), uint32_t(s.size()));
}

} // namespace

TEST(HeapBlocks, ZeroSizesAndNullPointers)
{
    EXPECT_EQ(Utils::NewZTPtr(0), nullptr);
    EXPECT_EQ(Utils::NewZTPtrClear(0), nullptr);
    ZTPtr p = nullptr;
    Utils::DisposeZTPtr(p);
    // Resizing a null pointer to zero is a success and leaves it null.
    EXPECT_EQ(Utils::ResizeZTPtr(p, 0), eNoErr);
    EXPECT_EQ(p, nullptr);

    p = Utils::NewZTPtrClear(8);
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(p[i], 0);
    std::memcpy(p, "abcdefgh", 8);
    ASSERT_EQ(Utils::ResizeZTPtr(p, 4096), eNoErr);
    EXPECT_EQ(std::memcmp(p, "abcdefgh", 8), 0);
    Utils::DisposeZTPtr(p);
    // Disposing also sets the caller's pointer to null, so a second disposal would be harmless.
    EXPECT_EQ(p, nullptr);
}

TEST(HeapBlocks, FailedReallocationKeepsTheOldBlock)
{
    ZTPtr p = Utils::NewZTPtr(4);
    std::memcpy(p, "keep", 4);
    // Remembers the address, to show that the refused resize left the very same block in place.
    ZTPtr before = p;
    {
        HeapFailure failing;
        EXPECT_EQ(Utils::ResizeZTPtr(p, 1 << 20), eMemOutOfMemory);
    }
    EXPECT_EQ(p, before);
    EXPECT_EQ(std::memcmp(p, "keep", 4), 0);
    Utils::DisposeZTPtr(p);
}

TEST(HeapBlocks, DuplicateReportsAllocationFailure)
{
    // A non-null start value proves that the function itself writes null. A null source counts as
    // nothing to copy, even with size 5.
    ZTPtr out = reinterpret_cast<ZTPtr>(1);
    EXPECT_EQ(Utils::DuplicateZTPtr(nullptr, 5, out), eNoErr);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(Utils::DuplicateZTPtr("abc", 3, out), eNoErr);
    EXPECT_EQ(std::memcmp(out, "abc", 3), 0);
    Utils::DisposeZTPtr(out);

    HeapFailure failing;
    EXPECT_EQ(Utils::DuplicateZTPtr("abc", 3, out), eMemNewFailed);
    EXPECT_EQ(out, nullptr);
}

TEST(ConstMemObj, CopiesAndFailedCopyHasSizeZero)
{
    ZCStConstMemObj a("hello", 5);
    ZCStConstMemObj b(a);
    EXPECT_EQ(Text(b), "hello");
    EXPECT_NE(a.GetPtr(), b.GetPtr());
    EXPECT_EQ(b.GetPtrEnd(), b.GetPtr() + 5);
    b.Memset('x');
    EXPECT_EQ(Text(b), "xxxxx");
    EXPECT_TRUE(ZCStConstMemObj(0u).Empty());

    HeapFailure failing;
    // A constructor cannot return an error code, so a failed copy shows itself as a null pointer
    // with size 0.
    ZCStConstMemObj c(a);
    EXPECT_EQ(c.GetPtr(), nullptr);
    EXPECT_EQ(c.GetPtrSize(), 0u);
    ZCStMemObj d(a);
    EXPECT_EQ(d.GetPtrSize(), 0u);
    EXPECT_EQ(d.GetAllocatedPtrSize(), 0u);
}

TEST(ConstMemObj, CompareTable)
{
    // Sizes are compared first and their difference is the result: "a" against "abcde" gives 1 - 5
    // = -4. With equal sizes the bytes decide, and 0x80 counts as 128, above 0x7f; as a signed
    // char it would be negative and the order would flip.
    struct Case {
        std::string a, b;
        int32_t expected;
    } cases[] = {
        {"abc", "zz", 1},         // sizes differ: no byte comparison
        {"zz", "abc", -1},        // negative size difference
        {"a", "abcde", -4},       // the difference itself
        {"ab\x80", "ab\x7f", 1},  // bytes are unsigned
        {"ab\x7f", "ab\x80", -1}, //
        {"same", "same", 0},      //
        {"", "", 0},
    };
    for (const Case& c : cases) {
        ZCStConstMemObj a(c.a.data(), uint32_t(c.a.size()));
        ZCStConstMemObj b(c.b.data(), uint32_t(c.b.size()));
        EXPECT_EQ(ZCStConstMemObj::Compare(a, b), c.expected) << c.a << " vs " << c.b;
    }
}

TEST(MemObj, GrowthPatterns)
{
    ZCStMemObj doubling, exact;
    std::vector<uint32_t> capacities;
    for (int i = 0; i < 40; ++i) {
        char byte = char(i);
        ASSERT_EQ(doubling.AppendAndReserve(&byte, 1), eNoErr);
        ASSERT_EQ(exact.Append(&byte, 1), eNoErr);
        EXPECT_EQ(exact.GetAllocatedPtrSize(), exact.GetPtrSize());
        if (capacities.empty() || capacities.back() != doubling.GetAllocatedPtrSize())
            capacities.push_back(doubling.GetAllocatedPtrSize());
    }
    // When the room runs out, the new capacity is twice the size then needed: 1 byte gives 2, 3
    // give 6, 7 give 14, 15 give 30 and 31 give 62, which lasts for all 40.
    EXPECT_EQ(capacities, (std::vector<uint32_t>{2, 6, 14, 30, 62}));
    // Equality looks at the contents; the capacities are 62 and 40 here.
    EXPECT_TRUE(doubling == exact);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(doubling.GetPtr()[i], char(i));

    // Room filled in place grows by the same rule.
    ZCStMemObj room;
    capacities.clear();
    for (int i = 0; i < 40; ++i) {
        char* at = room.AppendRoom(1);
        // The pointer leads to the newly added byte, to be filled before the next append, since
        // growth may move the block.
        ASSERT_NE(at, nullptr);
        *at = char(i);
        if (capacities.empty() || capacities.back() != room.GetAllocatedPtrSize())
            capacities.push_back(room.GetAllocatedPtrSize());
    }
    EXPECT_EQ(capacities, (std::vector<uint32_t>{2, 6, 14, 30, 62}));
    EXPECT_TRUE(room == exact);
}

TEST(MemObj, DoublingFallsBackToExactGrowth)
{
    ZCStMemObj m = Block("abcd");
    // Refuse only the large doubled reservation.
    Utils::ZTHeapFailureHook previous = Utils::SetHeapFailureHook([](uint32_t n) { return n > 1000; });
    std::string tail(600, 't');
    // The size needed is 4 + 600 = 604. Doubled, that is 1208 and the hook refuses it; the second
    // attempt asks for exactly 604 and passes.
    EXPECT_EQ(m.AppendAndReserve(tail.data(), uint32_t(tail.size())), eNoErr);
    Utils::SetHeapFailureHook(previous);
    EXPECT_EQ(m.GetAllocatedPtrSize(), 604u);
    EXPECT_EQ(Text(m), "abcd" + tail);
}

TEST(MemObj, FailuresLeaveTheObjectUnchanged)
{
    ZCStMemObj m = Block("abc");
    ZCStMemObj bigger = Block("a much longer source");
    // Declared after both blocks, which still need working allocations.
    HeapFailure failing;
    EXPECT_EQ(m.Append("defg", 4), eMemOutOfMemory);
    EXPECT_EQ(m.AppendAndReserve("defg", 4), eMemOutOfMemory);
    EXPECT_EQ(m.ResizePtr(100), eMemOutOfMemory);
    EXPECT_EQ(m.ResizePtrAlign(8, 0), eMemOutOfMemory);
    EXPECT_EQ(m.ReserveHeadroom(10), eMemOutOfMemory);
    EXPECT_EQ(m.Assign("0123456789", 10), eMemOutOfMemory);
    // The null source is reported even though allocation would fail too.
    EXPECT_EQ(m.Append(nullptr, 4), eMemNullPointer); // no source to copy from
    EXPECT_EQ(m.AppendAndReserve(nullptr, 4), eMemNullPointer);
    EXPECT_EQ(m.AppendRoom(4), nullptr);
    // Asking for no room also answers null, so a null result alone does not prove a failure.
    EXPECT_EQ(m.AppendRoom(0), nullptr);
    m = bigger; // the failed reallocation keeps the target
    EXPECT_EQ(Text(m), "abc");
    EXPECT_EQ(m.GetAllocatedPtrSize(), 3u);
}

TEST(MemObj, SizeSumsThatOverflowAreRefused)
{
    ZCStMemObj m = Block("abc");
    // Added to the size of 3 this wraps around to 2 in 32 bits, and huge - 1 wraps to 1. Without
    // an overflow check such a request would look like one that fits the block.
    const uint32_t huge = 0xFFFFFFFFu;
    EXPECT_EQ(m.ResizePtrDelta(huge), eMemOutOfMemory);
    EXPECT_EQ(m.ReserveHeadroom(huge), eMemOutOfMemory);
    EXPECT_EQ(m.Append(m.GetPtr(), huge - 1), eMemOutOfMemory);
    EXPECT_EQ(m.AppendAndReserve(m.GetPtr(), huge - 1), eMemOutOfMemory);
    EXPECT_EQ(m.AppendRoom(huge - 1), nullptr);
    EXPECT_EQ(Text(m), "abc");
}

TEST(MemObj, AppendOfItselfSurvivesReallocation)
{
    ZCStMemObj m = Block("abc");
    // The block is full, so it has to grow while the source lies inside it; the bytes must be
    // taken from the memory that is still valid.
    ASSERT_EQ(m.Append(m), eNoErr);
    EXPECT_EQ(Text(m), "abcabc");
    ASSERT_EQ(m.AppendAndReserve(m.GetPtr() + 1, 2), eNoErr);
    EXPECT_EQ(Text(m), "abcabcbc");
    // Source and target overlap: five bytes move from offset 3 to the front, turning "abcabcbc"
    // into "abcbc".
    ASSERT_EQ(m.Assign(m.GetPtr() + 3, m.GetPtrEnd()), eNoErr);
    EXPECT_EQ(Text(m), "abcbc");
}

TEST(MemObj, AssignResizeAndAlign)
{
    ZCStMemObj m;
    EXPECT_EQ(m.Assign("12345", 5), eNoErr);
    EXPECT_EQ(Text(m), "12345");
    // Assigning from null empties the block and keeps its capacity, whereas Append reports a null
    // source as an error.
    EXPECT_EQ(m.Assign(nullptr, 3), eNoErr);
    EXPECT_EQ(m.GetPtrSize(), 0u);
    EXPECT_EQ(m.GetAllocatedPtrSize(), 5u);
    EXPECT_EQ(m.Assign("abcde", 5), eNoErr);

    // Shrinking keeps capacity and old bytes.
    char* before = m.GetPtr();
    EXPECT_EQ(m.ResizePtr(2), eNoErr);
    EXPECT_EQ(m.GetAllocatedPtrSize(), 5u);
    // Growing back within the capacity neither moves the block nor clears it, so the three hidden
    // bytes reappear.
    EXPECT_EQ(m.ResizePtr(5), eNoErr);
    EXPECT_EQ(m.GetPtr(), before);
    EXPECT_EQ(Text(m), "abcde");

    // Rounds the size up from 5 to the next multiple of 4, which is 8, and fills the 3 added bytes
    // with the given value. The repeat below finds the size already aligned and changes nothing.
    EXPECT_EQ(m.ResizePtrAlign(4, 0), eNoErr);
    EXPECT_EQ(m.GetPtrSize(), 8u);
    EXPECT_EQ(std::string(m.GetPtr() + 5, 3), std::string(3, '\0'));
    EXPECT_EQ(m.ResizePtrAlign(4, 0xFF), eNoErr);
    EXPECT_EQ(m.GetPtrSize(), 8u);

    EXPECT_EQ(m.ReservePtr(64), eNoErr);
    EXPECT_EQ(m.GetAllocatedPtrSize(), 64u);
    EXPECT_EQ(m.GetPtrSize(), 8u);
    // Headroom counts from the size, not the capacity: 8 + 56 fits into 64 exactly, while 8 + 57
    // grows it to 65.
    EXPECT_EQ(m.ReserveHeadroom(56), eNoErr);
    EXPECT_EQ(m.GetAllocatedPtrSize(), 64u);
    EXPECT_EQ(m.ReserveHeadroom(57), eNoErr);
    EXPECT_EQ(m.GetAllocatedPtrSize(), 65u);
    EXPECT_EQ(m.ResizePtrDelta(2), eNoErr);
    EXPECT_EQ(m.GetPtrSize(), 10u);
}

TEST(MemObj, CopyMoveAndOwnershipTransfer)
{
    ZCStMemObj a = Block("payload");
    ZCStMemObj b = Block("a longer buffer text");
    b = a; // fits: capacity stays
    EXPECT_EQ(Text(b), "payload");
    EXPECT_EQ(b.GetAllocatedPtrSize(), 20u);

    const char* ptr = a.GetPtr();
    // Assigning or moving a block to itself must not free or empty it.
    a = a;
    a = std::move(a);
    EXPECT_EQ(a.GetPtr(), ptr);
    EXPECT_EQ(Text(a), "payload");

    // A move hands over the memory itself, so the address stays the same and the source ends up
    // with neither size nor capacity.
    ZCStMemObj c(std::move(a));
    EXPECT_EQ(c.GetPtr(), ptr);
    EXPECT_TRUE(a.Empty());
    EXPECT_EQ(a.GetAllocatedPtrSize(), 0u);

    ZCStMemObj::Swap(b, c);
    EXPECT_EQ(b.GetPtr(), ptr);
    c.TakeOver(b);
    EXPECT_EQ(c.GetPtr(), ptr);
    EXPECT_TRUE(b.Empty());

    ZTPtr owned = nullptr;
    uint32_t size = 0;
    // The caller now owns the memory and has to dispose of it.
    c.GiveAway(owned, size);
    EXPECT_EQ(owned, ptr);
    EXPECT_EQ(size, 7u);
    EXPECT_TRUE(c.Empty());
    EXPECT_EQ(c.GetAllocatedPtrSize(), 0u);
    Utils::DisposeZTPtr(owned); // c's destructor frees nothing; ASan would see a double free

    ZCStMemObj d = Block("x");
    // Unlike an assignment from null, this gives up the capacity too.
    d.DisposePtr();
    EXPECT_EQ(d.GetPtr(), nullptr);
    EXPECT_EQ(d.GetAllocatedPtrSize(), 0u);
    EXPECT_TRUE(Block("ab") != Block("ac"));
    EXPECT_TRUE(ZCStMemObj() == ZCStMemObj());
}
