/*
 * Tests for turning 8-bit grey pictures into black and white by line screens, halftone cells,
 * random dots, a threshold, a Bayer matrix and error diffusion. GreyOf builds the input from a
 * function, ChangeDIBBW makes a 1-bit bitmap according to its type number, and Mono reads that
 * back. Both count rows in memory order, bottom row of the picture first, so expected patterns can
 * be written down as the screening code meets them. The Bayer and diffusion functions work on
 * plain buffers with explicit row sizes instead of handles.
 */
#include <rastview/DibMono.h>

#include "DibTestKit.h"

using namespace dibtest;

namespace {

// An 8-bit grey picture filled through a function of the memory position.
template <class Level>
HDIB GreyOf(int width, int height, Level level)
{
    // The level function is asked with y = 0 for the first row in memory, which is the bottom row
    // of the picture. In a picture 4 high, memory row 0 is set through picture row 3.
    Picture pic(width, height, 8, GreyRamp());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pic.SetPixel(x, height - 1 - y, uint32_t(level(x, y)));
    return pic.Handle();
}

// Output pixels in memory order: 1 white, 0 black.
struct Mono {
    explicit Mono(HDIB h) : d(h) {}
    // Turns the row around again, so the same (x, y) names the same place in the input function
    // and in the output.
    int At(int x, int memRow) const { return d.Index(x, d.height - 1 - memRow); }
    int CountWhite() const
    {
        // A 1-bit index is 0 or 1 and 1 is white, so the sum of the indices is the number of white
        // pixels.
        int n = 0;
        for (int y = 0; y < d.height; ++y)
            for (int x = 0; x < d.width; ++x)
                n += d.Index(x, y);
        return n;
    }
    Decoded d;
};

TEST(BlackWhite, PlainLevelsGivePlainResults)
{
    Owned white(GreyOf(8, 8, [](int, int) { return 255; }));
    Owned black(GreyOf(8, 8, [](int, int) { return 0; }));
    for (UINT type = 0; type <= 5; ++type) {
        Owned w(ChangeDIBBW(white.handle, 8, 8, type, 4, 4));
        ASSERT_NE(w.handle, nullptr) << type;
        Mono m(w.handle);
        EXPECT_EQ(m.d.bits, 1);
        // White comes from palette entry 1, the assumption on which CountWhite rests.
        EXPECT_EQ(m.d.Rgb(0, 0), 0xFFFFFFu) << type;
        EXPECT_EQ(m.CountWhite(), 64) << type;
        // Spaced dots may land twice on one sub-cell, so a black cell need not fill.
        Owned b(ChangeDIBBW(black.handle, 8, 8, type, 4, 4));
        if (type != 3) {
            EXPECT_EQ(Mono(b.handle).CountWhite(), 0) << type;
        }
    }
    // A type number outside 0 to 5 still gives a bitmap, but one that is black all over even from
    // a white source.
    Owned other(ChangeDIBBW(white.handle, 8, 8, 7, 4, 4));
    EXPECT_EQ(Mono(other.handle).CountWhite(), 0);
}

TEST(BlackWhite, HalftoneEdgesOutsideWholeCellsStayWhite)
{
    Owned black(GreyOf(3, 3, [](int, int) { return 0; }));
    for (UINT type = 2; type <= 4; ++type) {
        // For the halftone types the output size is free of the source size: 3 x 3 grey pixels are
        // spread over 10 x 7. With a cell side of 3, 10 / 3 gives three cells across and 7 / 3
        // gives two down.
        Owned out(ChangeDIBBW(black.handle, 10, 7, type, 3, 9));
        ASSERT_NE(out.handle, nullptr);
        Mono m(out.handle);
        // Three by two whole cells of 3: 54 black, the rest white.
        if (type != 3) {
            EXPECT_EQ(m.CountWhite(), 70 - 54) << type;
        }
        // Column 9 lies to the right of the third cell and memory row 6 beyond the second row of
        // cells. These two pixels are checked for all three types, since no dot may reach them.
        EXPECT_EQ(m.At(9, 0), 1);
        EXPECT_EQ(m.At(0, 6), 1);
    }
}

TEST(BlackWhite, LineScreensCentreTheWhiteRun)
{
    // Column 0 at level 128 over a band of 4 rows: 512 / 255 rounds to 2.
    Owned grey(GreyOf(2, 4, [](int x, int) { return x == 0 ? 128 : 0; }));
    // Type 0 adds up the levels down a column in bands of 4 rows. Two white rows out of 4 leave
    // one black row on either side, which gives 0, 1, 1, 0.
    Owned horz(ChangeDIBBW(grey.handle, 2, 4, 0, 4, 0));
    Mono h(horz.handle);
    EXPECT_EQ((std::vector<int>{h.At(0, 0), h.At(0, 1), h.At(0, 2), h.At(0, 3)}), (std::vector<int>{0, 1, 1, 0}));
    // Column 1 has level 0 throughout, so its band gets no white run: columns are summed
    // separately.
    EXPECT_EQ(h.At(1, 1), 0);

    Owned row(GreyOf(4, 1, [](int, int) { return 128; }));
    // Type 1 does the same along a row: four pixels of 128 add up to 512, again two white pixels
    // in the middle.
    Owned vert(ChangeDIBBW(row.handle, 4, 1, 1, 4, 0));
    Mono v(vert.handle);
    EXPECT_EQ((std::vector<int>{v.At(0, 0), v.At(1, 0), v.At(2, 0), v.At(3, 0)}), (std::vector<int>{0, 1, 1, 0}));

    // The levels are 127, 128 and 129. Type 5 turns white from 128 on, and it accepts 0 for both
    // screen parameters.
    Owned thresholdSrc(GreyOf(3, 1, [](int x, int) { return 127 + x; }));
    Owned threshold(ChangeDIBBW(thresholdSrc.handle, 3, 1, 5, 0, 0));
    Mono t(threshold.handle);
    EXPECT_EQ((std::vector<int>{t.At(0, 0), t.At(1, 0), t.At(2, 0)}), (std::vector<int>{0, 1, 1}));
}

TEST(BlackWhite, ClusteredDotGrowsFromTheCentre)
{
    Owned mid(GreyOf(1, 1, [](int, int) { return 128; }));
    // One source pixel fills the whole 4 x 4 cell. Level 128 asks for round(16 * 127 / 255) = 8
    // black pixels: four in the centre and then the four corners.
    Owned out(ChangeDIBBW(mid.handle, 4, 4, 2, 4, 0));
    Mono m(out.handle);
    // Black: the centre 2 x 2 and the four corners.
    const char* expected[4] = {"0110", "1001", "1001", "0110"};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(m.At(x, y), expected[y][x] - '0') << x << "," << y;

    Owned dark(GreyOf(1, 1, [](int, int) { return 0; }));
    // A cell with an odd side has to fill completely at level 0 as well.
    Owned full(ChangeDIBBW(dark.handle, 3, 3, 2, 3, 0));
    EXPECT_EQ(Mono(full.handle).CountWhite(), 0);
}

TEST(BlackWhite, SubCellScreensKeepEveryDotInItsCell)
{
    // One black cell with white cells after it in both directions: with two
    // sub-cells the second one must not spill into a neighbour.
    Owned grey(GreyOf(2, 2, [](int x, int y) { return x == 0 && y == 0 ? 0 : 255; }));
    for (int seed : {0, 1, 2, 3}) {
        // The seed is set and outlives the call, so the tests that use it set it to -1 again at
        // their end.
        SetRandomDotSeed(seed);
        for (UINT type = 3; type <= 4; ++type) {
            // A cell side of 4 turns the 2 x 2 source into 8 x 8. The black source pixel is at
            // memory position (0, 0), so exactly the pixels with x and y below 4 must be black.
            Owned out(ChangeDIBBW(grey.handle, 8, 8, type, 4, 2));
            ASSERT_NE(out.handle, nullptr);
            Mono m(out.handle);
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                    EXPECT_EQ(m.At(x, y), x < 4 && y < 4 ? 0 : 1) << type << " at " << x << "," << y;
        }
    }
    SetRandomDotSeed(-1);
}

TEST(BlackWhite, RandomDotsBlackenTheirShareOfSubCells)
{
    // Four sub-cells of 2 x 2 per cell; level 128 blackens round(4 * 127 / 255) = 2 of them.
    Owned grey(GreyOf(3, 2, [](int, int) { return 128; }));
    for (int seed : {0, 17, 59}) {
        SetRandomDotSeed(seed);
        for (UINT type = 3; type <= 4; ++type) {
            Owned a(ChangeDIBBW(grey.handle, 12, 8, type, 4, 4));
            // Made without setting the seed again. The equal bytes show that each call starts its
            // random sequence afresh from the seed.
            Owned b(ChangeDIBBW(grey.handle, 12, 8, type, 4, 4));
            // The output has 12 * 8 = 96 pixels in 6 cells. Two black sub-cells of 4 pixels make 8
            // black pixels per cell, so 96 - 48 = 48 stay white.
            EXPECT_EQ(Mono(a.handle).CountWhite(), 96 - 6 * 8) << type;
            EXPECT_EQ(std::memcmp(GlobalLock(a.handle), GlobalLock(b.handle), GlobalSize(a.handle)), 0);
            GlobalUnlock(a.handle);
            GlobalUnlock(b.handle);
        }
    }
    SetRandomDotSeed(-1);
}

TEST(BlackWhite, RandomDotsFollowTheRunTimeGenerator)
{
    // Seeded with 30 and then with its first value (136), the generator's
    // next values 482, 27710, 25933 shuffle the sub-cells to 0, 3, 1, 2.
    Owned grey(GreyOf(1, 1, [](int, int) { return 128; }));
    // The order fits scaling each value to the sub-cells still left: 482 * 4 / 32768 gives 0,
    // 27710 * 3 / 32768 gives 2 and 25933 * 2 / 32768 gives 1. Swapping by these steps leaves 0,
    // 3, 1, 2. Level 128 blackens the first two, sub-cells 0 and 3, which lie at opposite corners.
    SetRandomDotSeed(30);
    Owned out(ChangeDIBBW(grey.handle, 4, 4, 4, 4, 4));
    SetRandomDotSeed(-1);
    Mono m(out.handle);
    const char* expected[4] = {"0011", "0011", "1100", "1100"};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(m.At(x, y), expected[y][x] - '0') << x << "," << y;
}

TEST(BlackWhite, BayerWhereTheMatrixIsBelowTheLevel)
{
    const int t[8][8] = {{0, 32, 8, 40, 2, 34, 10, 42}, {48, 16, 56, 24, 50, 18, 58, 26},
        {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
        {3, 35, 11, 43, 1, 33, 9, 41}, {51, 19, 59, 27, 49, 17, 57, 25},
        {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21}};
    std::vector<BYTE> src(8 * 8, 128);
    std::vector<BYTE> dst(8 * 4, 0);
    // The source rows are 8 bytes long and the output rows 4, since 8 one-bit pixels are padded to
    // a 32-bit boundary.
    ChangDIBBayer(dst.data(), src.data(), 8, 8, 8, 8, 8, 4, 1);
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j)
            EXPECT_EQ((dst[size_t(i) * 4] >> (7 - j)) & 1, t[i][j] < 32 ? 1 : 0) << i << "," << j;

    // Scale 3: each pixel a 3 x 3 block, cut at the output's edge.
    std::vector<BYTE> one(8, 255);
    std::vector<BYTE> big(4 * 5, 0);
    // Two source pixels at scale 3 would cover 6 pixels, but the output is 5 wide and 5 high. Five
    // white pixels are 11111000 in binary, or 0xF8, and the three bits past the edge stay 0.
    ChangDIBBayer(big.data(), one.data(), 5, 5, 2, 2, 4, 4, 3);
    for (int y = 0; y < 5; ++y)
        EXPECT_EQ(big[size_t(y) * 4], 0xF8) << y;
}

TEST(BlackWhite, DiffusionKeepsPlainLevelsAndStaysInTheRow)
{
    const int w = 8;
    const int h = 6;
    for (int level : {0, 255}) {
        std::vector<BYTE> src(size_t(w) * h, BYTE(level));
        // Four marked bytes follow the last row, to show whether diffusion writes past the end of
        // the output.
        std::vector<BYTE> dst(size_t(4) * h + 4, 0xA5);
        // The rows themselves start at zero, so white pixels have to be set by the call.
        std::fill(dst.begin(), dst.begin() + 4 * h, 0);
        ChangeDIBExtend(dst.data(), src.data(), w, h, w, h, w, 4, 1);
        for (int y = 0; y < h; ++y)
            EXPECT_EQ(dst[size_t(y) * 4], level ? 0xFF : 0x00) << level << " row " << y;
        EXPECT_EQ(dst[size_t(4) * h], 0xA5);
    }
}

TEST(BlackWhite, RefusesWhatItCannotScreen)
{
    Owned grey(GreyOf(2, 2, [](int, int) { return 100; }));
    // The handle outlives the temporary Picture it came from, so it is owned and freed here.
    Owned colour(Picture(2, 2, 24).Handle());
    EXPECT_EQ(ChangeDIBBW(colour.handle, 2, 2, 5, 1, 0), nullptr);
    // Type 5 maps pixel to pixel, so an output width of 4 does not fit a source 2 wide.
    EXPECT_EQ(ChangeDIBBW(grey.handle, 4, 2, 5, 1, 0), nullptr);
    // A band or cell size of 0 would leave the screens of types 0 and 2 without any extent, so
    // both are refused.
    EXPECT_EQ(ChangeDIBBW(grey.handle, 2, 2, 0, 0, 0), nullptr);
    EXPECT_EQ(ChangeDIBBW(grey.handle, 2, 2, 2, 0, 4), nullptr);
    EXPECT_EQ(ChangeDIBBW(grey.handle, 0, 2, 5, 1, 0), nullptr);
}

} // namespace
