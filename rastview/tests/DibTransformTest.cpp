/*
 * Checks turning and resampling of small in-memory bitmaps pixel by pixel. A picture is built with
 * known pixels, its handle goes to the library call, and the kit's own decoder reads the result
 * back with the top row first, although rows are stored bottom-up. Sources and results sit in
 * separate Owned objects that each free their handle, so a call has to return a new block and
 * leave its source alive.
 */
#include <rastview/DibTransform.h>

#include "DibTestKit.h"

using namespace dibtest;

namespace dibtransformtest {

// A 1-bit picture whose pixel (x, y) is set where the pattern says so.
HDIB MonoPicture(int width, int height, uint32_t seed)
{
    // The two resolutions differ so that a turn that swaps them shows up.
    Picture pic(width, height, 1, BlackWhite());
    pic.Header()->biXPelsPerMeter = 1234;
    pic.Header()->biYPelsPerMeter = 5678;
    // The test value changes by 2 modulo 5 per column and by 3 per row, so neighbouring rows and
    // columns differ and a shifted or mirrored result cannot pass.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pic.SetPixel(x, y, ((x * 7 + y * 13 + seed) % 5) < 2);
    return pic.Handle();
}

TEST(Rotate, QuarterTurnsMovePixelsAndKeepTheHeader)
{
    // Neither side is a multiple of 8, so rows end inside a byte in both orientations.
    const int w = 11;
    const int h = 3;
    Owned src(MonoPicture(w, h, 1));
    Decoded before(src.handle);
    Owned cw(RotateDIBNEG90(src.handle));
    Owned ccw(RotateDIBPOS90(src.handle));
    Owned half(RotateDIB180(src.handle));
    // Decoded reads the header without a null check, so these have to stop the test first.
    ASSERT_NE(cw.handle, nullptr);
    ASSERT_NE(ccw.handle, nullptr);
    ASSERT_NE(half.handle, nullptr);
    Decoded a(cw.handle), b(ccw.handle), c(half.handle);
    EXPECT_EQ(a.width, h);
    EXPECT_EQ(a.height, w);
    // Width and height change places in a quarter turn, but the resolutions are expected to stay
    // as they were.
    EXPECT_EQ(a.xPerMetre, 1234);
    EXPECT_EQ(a.yPerMetre, 5678);
    EXPECT_EQ(a.colours, 2);
    EXPECT_EQ(c.width, w);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int v = before.Index(x, y);
            // The top-left pixel (0, 0) lands at (2, 0) here, at (0, 10) in the opposite turn and
            // at (10, 2) in the half turn.
            EXPECT_EQ(a.Index(h - 1 - y, x), v);
            EXPECT_EQ(b.Index(y, w - 1 - x), v);
            EXPECT_EQ(c.Index(w - 1 - x, h - 1 - y), v);
        }
    }
}

TEST(Rotate, FourQuarterTurnsGiveThePictureBack)
{
    Owned src(MonoPicture(37, 5, 3));
    for (HDIB (*turn)(HDIB) : {RotateDIBNEG90, RotateDIBPOS90}) {
        HDIB h = CopyHandle(src.handle);
        for (int i = 0; i < 4; ++i) {
            HDIB next = turn(h);
            // The input is freed before the result is checked, so a failed turn leaks nothing.
            GlobalFree(h);
            h = next;
            ASSERT_NE(h, nullptr);
        }
        Owned back(h);
        ASSERT_EQ(GlobalSize(back.handle), GlobalSize(src.handle));
        // Compares whole blocks, including the unused bits at row ends. Those are zero in the
        // source, so the turns have to leave them zero too.
        EXPECT_EQ(std::memcmp(GlobalLock(back.handle), GlobalLock(src.handle), GlobalSize(src.handle)), 0);
        GlobalUnlock(back.handle);
        GlobalUnlock(src.handle);
    }
}

TEST(Rotate, OnlyOneBitPicturesTurn)
{
    Owned grey(Picture(3, 2, 8, GreyRamp()).Handle());
    EXPECT_EQ(RotateDIBNEG90(grey.handle), nullptr);
    EXPECT_EQ(RotateDIB180(nullptr), nullptr);
}

HDIB GreyPicture(int width, int height, const std::vector<int>& levels)
{
    // With the grey ramp as colour table, an index equals its grey level. The levels run from the
    // top row down and must number at least width * height.
    Picture pic(width, height, 8, GreyRamp());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pic.SetPixel(x, y, uint32_t(levels[size_t(y * width + x)]));
    return pic.Handle();
}

std::vector<int> Levels(HDIB h)
{
    Decoded d(h);
    std::vector<int> v;
    for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x)
            v.push_back(d.Index(x, y));
    return v;
}

TEST(Stretch, InterpolatesAndTruncates)
{
    // Entries 0 and 1 of a full table have the grey levels 127 and 128.
    std::vector<RGBQUAD> table = GreyRamp();
    table[0] = Quad(127, 127, 128);
    table[1] = Quad(128, 128, 128);
    Picture two(2, 1, 8, table);
    two.SetPixel(1, 0, 1);
    Owned wide(two.Handle());
    Owned out(StretchDIB(wide.handle, 4, 1, 0));
    ASSERT_NE(out.handle, nullptr);
    // Source positions are 0, 0.5, 1 and 1.5: the second gives 127.5, cut to 127, and the last has
    // no right neighbour and repeats 128. Blending indices instead of grey levels would give 0 and
    // 1.
    EXPECT_EQ(Levels(out.handle), (std::vector<int>{127, 127, 128, 128}));

    // Rows top 200 and bottom 0: memory rows 0 and 200 resample to 0, 100, 200, 200 bottom up.
    Owned tall(GreyPicture(1, 2, {200, 0}));
    Owned high(StretchDIB(tall.handle, 1, 4, 0));
    ASSERT_NE(high.handle, nullptr);
    EXPECT_EQ(Levels(high.handle), (std::vector<int>{200, 200, 100, 0}));
    Decoded d(high.handle);
    EXPECT_EQ(d.bits, 8);
    EXPECT_EQ(d.colours, 256);
    // Levels sees only indices; this confirms that index 100 is also shown as grey 100 (0x64).
    EXPECT_EQ(d.Rgb(0, 2), 0x646464u);
}

// Inverting after truncation would give 255 - 127 = 128; the expected 127 comes from 255 - 127.5,
// cut afterwards.
TEST(Stretch, InvertTakesTheFractionWithTheLevel)
{
    struct Case {
        int width;
        int height;
        std::vector<int> levels;
        UINT newWidth;
        UINT newHeight;
        int invert;
        std::vector<int> expected;
    };
    // In the last case the halfway row is third from the top, because resampling starts at the
    // bottom row and repeats the top one.
    const Case cases[] = {
        // 127.5 between 0 and 255: 127 either way.
        {2, 1, {0, 255}, 4, 1, 1, {255, 127, 0, 0}},
        {2, 1, {0, 255}, 4, 1, 0, {0, 127, 255, 255}},
        // Halves across, down and both ways at once.
        {2, 2, {0, 255, 255, 0}, 4, 4, 1, {
            255, 127, 0, 0,
            255, 127, 0, 0,
            127, 127, 127, 127,
            0, 127, 255, 255}},
    };
    for (const Case& c : cases) {
        Owned src(GreyPicture(c.width, c.height, c.levels));
        Owned out(StretchDIB(src.handle, c.newWidth, c.newHeight, c.invert));
        ASSERT_NE(out.handle, nullptr);
        EXPECT_EQ(Levels(out.handle), c.expected) << c.width << "x" << c.height << " invert " << c.invert;
    }
}

TEST(Stretch, OwnSizeGivesTheGreyCopy)
{
    std::vector<int> levels = {0, 9, 80, 255, 17, 3, 128, 200, 64, 1, 2, 250};
    Owned src(GreyPicture(4, 3, levels));
    // Equal sizes leave no fractions, so levels pass unchanged and inversion is exactly 255 - v,
    // such as 9 to 246.
    Owned same(StretchDIB(src.handle, 4, 3, 0));
    ASSERT_NE(same.handle, nullptr);
    EXPECT_EQ(Levels(same.handle), levels);
    Owned inverted(StretchDIB(src.handle, 4, 3, 1));
    std::vector<int> expected;
    for (int v : levels)
        expected.push_back(255 - v);
    EXPECT_EQ(Levels(inverted.handle), expected);
}

TEST(Stretch, TwoColourPicturesTakeTheNearestPixel)
{
    Picture pic(3, 2, 1, BlackWhite());
    pic.SetPixel(0, 0, 1);
    pic.SetPixel(2, 1, 1);
    Owned src(pic.Handle());
    Owned out(StretchDIB(src.handle, 6, 4, 0));
    ASSERT_NE(out.handle, nullptr);
    // Each source pixel becomes a 2 by 2 block of 0 or 255; blending would put 127 at the edges.
    EXPECT_EQ(Levels(out.handle), (std::vector<int>{
        255, 255, 0, 0, 0, 0,
        255, 255, 0, 0, 0, 0,
        0, 0, 0, 0, 255, 255,
        0, 0, 0, 0, 255, 255}));
}

TEST(Stretch, SingleRowSourceStaysInside)
{
    Owned src(GreyPicture(2, 1, {40, 80}));
    // Output rows fall at 0, 1/3 and 2/3 of the only source row, so there is no second row to
    // blend with and the row is repeated.
    Owned out(StretchDIB(src.handle, 2, 3, 0));
    ASSERT_NE(out.handle, nullptr);
    EXPECT_EQ(Levels(out.handle), (std::vector<int>{40, 80, 40, 80, 40, 80}));
    Owned white(GreyPicture(1, 1, {255}));
    Owned black(StretchDIB(white.handle, 3, 2, 1));
    EXPECT_EQ(Levels(black.handle), (std::vector<int>(6, 0)));
}

} // namespace dibtransformtest
