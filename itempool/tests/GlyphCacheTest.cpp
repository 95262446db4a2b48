/*
 * Exercises a cache that keeps glyph bytes in a limited number of fixed-size buffers, with an
 * index sorted by font and then code. The tests store made-up glyphs whose bytes follow from their
 * code, so a later fetch can be compared with the same pattern generated again. Reading through
 * Get also renews a glyph's age, and the ages decide what is evicted, so the order of fetches and
 * stores is part of each eviction test.
 */
#include <itempool/GlyphCache.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The cast keeps the low eight bits. As 31 is odd, two codes give different bytes at every
// position unless they differ by a multiple of 256, so a mix-up of neighbouring glyphs shows.
std::vector<BYTE> GlyphBytes(int code, size_t length)
{
    std::vector<BYTE> bytes(length);
    for (size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<BYTE>(code * 31 + i * 7);
    return bytes;
}

void StoreGlyph(CGlyphCache& cache, int font, int code, size_t length)
{
    const std::vector<BYTE> bytes = GlyphBytes(code, length);
    ASSERT_EQ(cache.Store(font, code, bytes.data(), static_cast<unsigned>(length)), 1);
}

// Get makes the glyph the youngest, so this changes the eviction order; use GetEntry to look
// without touching the ages. A missing glyph gives an empty vector.
std::vector<BYTE> FetchGlyph(CGlyphCache& cache, int font, int code)
{
    const int at = cache.Find(font, code);
    if (at < 0)
        return {};
    const tagGLYPHENTRY entry = cache.Get(at);
    std::vector<BYTE> bytes(static_cast<size_t>(entry.nLength));
    cache.Fetch(entry, bytes.data());
    return bytes;
}

// Ages are 1 to the count, each once.
void ExpectAgesArePermutation(const CGlyphCache& cache)
{
    std::vector<int> seen(static_cast<size_t>(cache.GetEntryCount()) + 1, 0);
    for (int i = 0; i < cache.GetEntryCount(); ++i) {
        const int age = cache.GetEntry(i).nAge;
        ASSERT_GE(age, 1);
        ASSERT_LE(age, cache.GetEntryCount());
        ++seen[static_cast<size_t>(age)];
    }
    for (size_t age = 1; age < seen.size(); ++age)
        EXPECT_EQ(seen[age], 1) << "age " << age;
}

} // namespace

TEST(GlyphCache, FindAnswersThePositionOrWhereTheKeyWouldGo)
{
    CGlyphCache cache;
    EXPECT_EQ(cache.Find(0, 65), -1);
    for (int code : {20, 40, 60, 80})
        StoreGlyph(cache, 1, code, 8);
    StoreGlyph(cache, 2, 5, 8);
    // A miss answers the complement of the insert position, which stays negative even for position
    // 0. The index holds (1,20), (1,40), (1,60), (1,80), (2,5), so (1,50) belongs at 2 and gives
    // ~2 = -3. Font -1 sorts behind all the others.
    struct Case {
        int font, code, expected;
    } cases[] = {{0, 999, ~0}, {1, 10, ~0}, {1, 20, 0}, {1, 40, 1}, {1, 50, ~2}, {1, 80, 3},
                 {1, 81, ~4}, {2, 5, 4},  {2, 6, ~5},  {-1, 0, ~5}};
    for (const Case& c : cases)
        EXPECT_EQ(cache.Find(c.font, c.code), c.expected) << c.font << "," << c.code;
}

TEST(GlyphCache, UsingAGlyphMakesItTheYoungest)
{
    CGlyphCache cache;
    StoreGlyph(cache, 0, 'a', 10);
    StoreGlyph(cache, 0, 'b', 10);
    StoreGlyph(cache, 0, 'c', 10);
    // Called only for its effect on the ages: b and c each drop by one and a takes the top age, 3.
    cache.Get(cache.Find(0, 'a'));
    EXPECT_EQ(cache.GetEntry(cache.Find(0, 'a')).nAge, 3);
    EXPECT_EQ(cache.GetEntry(cache.Find(0, 'b')).nAge, 1);
    EXPECT_EQ(cache.GetEntry(cache.Find(0, 'c')).nAge, 2);
    ExpectAgesArePermutation(cache);
}

TEST(GlyphCache, FullBuffersEvictTheOldestGlyphsOfOneBufferOnly)
{
    CGlyphCache cache;
    // Four of these, 64000 bytes, share a buffer and the fifth opens the next one, so codes 0 to 3
    // lie in buffer 0 and 4 to 7 in buffer 1.
    const size_t quarter = 16000;
    for (int code = 0; code < 4 * CGlyphCache::BUFFER_LIMIT; ++code)
        StoreGlyph(cache, 0, code, quarter);
    ASSERT_EQ(cache.GetBufferCount(), CGlyphCache::BUFFER_LIMIT);
    EXPECT_EQ(cache.GetEntry(cache.Find(0, 5)).nBuffer, 1);
    // Glyph 4 of buffer 1 becomes older than glyphs 1 and 2 of buffer 0.
    FetchGlyph(cache, 0, 1);
    FetchGlyph(cache, 0, 2);
    FetchGlyph(cache, 0, 3);

    // Glyph 0 is the oldest of all, so buffer 0 gives way. Dropping 0 and 1 would leave 32000 +
    // 40000 = 72000 bytes, still too many, so 2 goes as well. Glyph 4 is older than 1 and 2 by now
    // but survives, being in another buffer.
    StoreGlyph(cache, 0, 1000, 40000);
    EXPECT_LT(cache.Find(0, 0), 0);
    EXPECT_LT(cache.Find(0, 1), 0);
    EXPECT_LT(cache.Find(0, 2), 0);
    EXPECT_GE(cache.Find(0, 3), 0);
    EXPECT_GE(cache.Find(0, 4), 0);
    EXPECT_EQ(cache.GetEntry(cache.Find(0, 1000)).nBuffer, 0);
    EXPECT_EQ(cache.GetUsedBytes(0), quarter + 40000);
    // The glyph that stayed moved to the buffer's start and reads the same.
    EXPECT_EQ(cache.GetEntry(cache.Find(0, 3)).nOffset, 0);
    EXPECT_EQ(FetchGlyph(cache, 0, 3), GlyphBytes(3, quarter));
    EXPECT_EQ(FetchGlyph(cache, 0, 1000), GlyphBytes(1000, 40000));
    ExpectAgesArePermutation(cache);
}

TEST(GlyphCache, TheIndexGrowsByThirtyTwoEntries)
{
    CGlyphCache cache;
    for (int code = 0; code < 1024; ++code)
        StoreGlyph(cache, 0, code, 4);
    EXPECT_EQ(cache.GetCapacity(), 1024);
    // Entry 1025 no longer fits and the index grows to 1024 + 32 = 1056; glyph 700 is read
    // afterwards to show that the old entries came through.
    StoreGlyph(cache, 0, 5000, 4);
    EXPECT_EQ(cache.GetCapacity(), 1056);
    EXPECT_EQ(FetchGlyph(cache, 0, 700), GlyphBytes(700, 4));
}

TEST(GlyphCache, AGlyphLongerThanABufferIsNotKept)
{
    CGlyphCache cache;
    StoreGlyph(cache, 0, 1, 100);
    const std::vector<BYTE> big(CGlyphCache::BUFFER_SIZE + 1, 0x55);
    EXPECT_EQ(cache.Store(0, 2, big.data(), static_cast<unsigned>(big.size())), 0);
    EXPECT_EQ(cache.GetEntryCount(), 1);
    EXPECT_EQ(FetchGlyph(cache, 0, 1), GlyphBytes(1, 100));
    // The limit itself is still accepted: a glyph may fill a whole buffer, and one byte more is
    // refused.
    const std::vector<BYTE> whole(CGlyphCache::BUFFER_SIZE, 0x66);
    EXPECT_EQ(cache.Store(0, 3, whole.data(), static_cast<unsigned>(whole.size())), 1);
}
