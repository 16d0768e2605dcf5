/*
 * Checks the cache that hands out shared fonts, pens and bitmaps by key and counts references to
 * them. The key test pins how each kind of key is formed, the counting test follows objects from
 * the first get to the last release, and the thread test does the same from eight threads on the
 * shared instance. Leaks show up by comparing the platform's live object counts with a reading
 * taken at the start.
 */
#include "views/ZCGDIObjectCache.h"

#include "platform/PlatformGDI.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

using namespace TOLVA_NAMESPACE;
using namespace TOLVA_NAMESPACE::PluginViewManager;

namespace {

Platform::FontDescription Font(const char* face, int32_t height)
{
    Platform::FontDescription d;
    // strncpy fills the remainder of the range with zeros. The key test needs that, because it
    // hashes the whole structure and expects the same key.
    std::strncpy(d.faceName, face, sizeof d.faceName - 1);
    d.height = height;
    return d;
}

} // namespace

TEST(GDIObjectCache, KeysAreTheHashesAndPackedValues)
{
    // The seed and every byte count.
    EXPECT_NE(MurmurHash64A("a", 1, 0), MurmurHash64A("b", 1, 0));
    EXPECT_NE(MurmurHash64A("abcdefgh", 8, 0), MurmurHash64A("abcdefgh", 8, 1));
    // Bytes after the face name's end do not change the key.
    Platform::FontDescription a = Font("Face", 12), b = a;
    // Index 10 lies behind the terminator of "Face", which is at index 4, so the two names still
    // read the same.
    b.faceName[10] = 'x';
    EXPECT_EQ(ZCGDIObjectCache::FontKey(a), ZCGDIObjectCache::FontKey(b));
    EXPECT_EQ(MurmurHash64A(&a, sizeof a, 0), ZCGDIObjectCache::FontKey(a));
    b = a;
    b.weight = 700;
    EXPECT_NE(ZCGDIObjectCache::FontKey(a), ZCGDIObjectCache::FontKey(b));
    // The colour takes the upper 32 bits, the style the next 16 and the width the lowest 16:
    // 0x0011223300020003 here.
    EXPECT_EQ(0x00112233ull << 32 | (2 * 65536 + 3), ZCGDIObjectCache::PenKey(2, 3, 0x00112233));
    // A numeric id serves as its own key, while a text name is hashed over its characters without
    // the terminator.
    EXPECT_EQ(32760u, ZCGDIObjectCache::BitmapKey(BitmapIdName(32760)));
    EXPECT_EQ(MurmurHash64A("CHECK", 5, 0), ZCGDIObjectCache::BitmapKey("CHECK"));
}

TEST(GDIObjectCache, CountsReferencesAndDeletesAtTheLast)
{
    ZCGDIObjectCache cache;
    const int fonts = Platform::LiveFontObjects();
    const int pens = Platform::LivePenObjects();
    const int bitmaps = Platform::LiveBitmapObjects();
    Platform::FontObject* f1 = cache.GetFont(Font("One", 12));
    Platform::FontObject* f2 = cache.GetFont(Font("One", 12));
    Platform::FontObject* other = cache.GetFont(Font("Two", 12));
    ASSERT_NE(nullptr, f1);
    EXPECT_EQ(f1, f2);
    EXPECT_NE(f1, other);
    // Two gets of equal descriptions return one object with two references, so three calls add two
    // live fonts.
    EXPECT_EQ(2u, cache.References(f1));
    EXPECT_EQ(fonts + 2, Platform::LiveFontObjects());
    Platform::PenHandle p1 = cache.GetPen(Platform::kPenSolid, 1, 0x123456);
    EXPECT_EQ(p1, cache.GetPen(Platform::kPenSolid, 1, 0x123456));
    EXPECT_NE(p1, cache.GetPen(Platform::kPenSolid, 2, 0x123456));
    Platform::BitmapHandle check = cache.GetBitmap(BitmapIdName(Platform::kSystemBitmapCheck));
    ASSERT_NE(nullptr, check);
    EXPECT_EQ(check, cache.GetBitmap(BitmapIdName(Platform::kSystemBitmapCheck)));
    // A failed lookup must leave no entry behind, or the count below would exceed 1.
    EXPECT_EQ(nullptr, cache.GetBitmap(BitmapIdName(1)));
    EXPECT_EQ(nullptr, cache.GetBitmap("NOT A SYSTEM BITMAP"));
    EXPECT_EQ(1u, cache.BitmapCount());

    cache.ReleaseFont(f1);
    EXPECT_EQ(fonts + 2, Platform::LiveFontObjects());
    cache.ReleaseFont(f2);
    EXPECT_EQ(fonts + 1, Platform::LiveFontObjects());
    // f1 and f2 are the same pointer, and its object went with the second release.
    cache.ReleaseFont(f2); // no longer cached: nothing happens
    cache.ReleaseFont(nullptr);
    EXPECT_EQ(fonts + 1, Platform::LiveFontObjects());
    EXPECT_EQ(1u, cache.FontCount());
    // The bitmap was fetched twice, so one release leaves it alive.
    cache.ReleaseBitmap(check);
    EXPECT_EQ(bitmaps + 1, Platform::LiveBitmapObjects());
    // What is left goes with the cache.
    cache.DeleteAll();
    // DeleteAll does not wait for references: "Two", both pens and the bitmap were still held.
    EXPECT_EQ(fonts, Platform::LiveFontObjects());
    EXPECT_EQ(pens, Platform::LivePenObjects());
    EXPECT_EQ(bitmaps, Platform::LiveBitmapObjects());
    EXPECT_EQ(0u, cache.FontCount() + cache.PenCount() + cache.BitmapCount());
}

// Eight threads getting and releasing the same and their own objects.
TEST(GDIObjectCache, EightThreadsShareTheParts)
{
    ZCGDIObjectCache& cache = ZCGDIObjectCache::Get();
    const int fonts = Platform::LiveFontObjects();
    const int pens = Platform::LivePenObjects();
    const int bitmaps = Platform::LiveBitmapObjects();
    std::vector<std::thread> threads;
    // Each thread writes its own slot, so the counters need no lock; they are read after the
    // joins.
    std::vector<int> failures(8, 0);
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            const Platform::FontDescription shared = Font("Shared", 14);
            // Heights 100 to 107 give each thread a font of its own, which is created and deleted
            // again in every round, while all eight compete for the shared one.
            const Platform::FontDescription own = Font("Own", 100 + t);
            for (int i = 0; i < 500; ++i) {
                Platform::FontObject* a = cache.GetFont(shared);
                Platform::FontObject* b = cache.GetFont(own);
                Platform::PenHandle p = cache.GetPen(Platform::kPenSolid, 1 + i % 3, uint32_t(t));
                Platform::BitmapHandle c = cache.GetBitmap(BitmapIdName(Platform::kSystemBitmapMenuArrow));
                if (a == nullptr || b == nullptr || p == nullptr || c == nullptr || a == b)
                    ++failures[std::size_t(t)];
                cache.ReleaseBitmap(c);
                cache.ReleasePen(p);
                cache.ReleaseFont(b);
                cache.ReleaseFont(a);
            }
        });
    for (auto& t : threads)
        t.join();
    for (int f : failures)
        EXPECT_EQ(0, f);
    EXPECT_EQ(fonts, Platform::LiveFontObjects());
    EXPECT_EQ(pens, Platform::LivePenObjects());
    EXPECT_EQ(bitmaps, Platform::LiveBitmapObjects());
}
