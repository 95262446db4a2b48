/*
 * Checks the tracing of a bitmap mask into outline rings, first step by step and then as a whole.
 * A mask holds one byte per pixel with an empty border; SetEdgeInfo replaces the pixels by codes
 * of their exposed sides, and GetEdgePath then uses those codes up, one closed path per call,
 * until none is left. The codes must therefore be set before the first path is asked for, and the
 * row and column handed from call to call. The NewBmpTrace tests run the whole chain and compare
 * its rings with known outlines, while recorded window messages show the progress told on the way.
 */
#include <geomstore/BmpTrace.h>

#include "TraceFixtures.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace bmptracetest {

using namespace tracefixtures;

// In the recorded messages the first value is 1 and the second a percentage.
const UINT PROGRESS = WM_USER + 400;

// A mask of w x h bytes (border included) from rows of '#' and '.'.
HGLOBAL MaskOf(const std::vector<const char*>& rows, int& w, int& h)
{
    // The width comes from the first row, so each row must be at least that long. The caller owns
    // the returned block and releases it with GlobalFree.
    h = static_cast<int>(rows.size());
    w = static_cast<int>(std::strlen(rows[0]));
    HGLOBAL mask = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<SIZE_T>(w) * h);
    BYTE* bits = static_cast<BYTE*>(GlobalLock(mask));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bits[y * w + x] = rows[y][x] == '#';
    GlobalUnlock(mask);
    return mask;
}

// Copies the mask out while it is locked, so the result stays valid after the block is changed or
// freed.
std::vector<BYTE> Bytes(HGLOBAL mask, int w, int h)
{
    const BYTE* bits = static_cast<const BYTE*>(GlobalLock(mask));
    std::vector<BYTE> out(bits, bits + w * h);
    GlobalUnlock(mask);
    return out;
}

// Returns the next path, or an empty vector when none is left. The search position lives in the
// caller's row and col: set both to 0 for a new mask and leave them alone between calls on the
// same one.
std::vector<CDPoint> NextPath(HGLOBAL mask, int w, int h, int& row, int& col, CWnd* pWnd = nullptr)
{
    CArray<CDPoint, CDPoint> path;
    if (!GetEdgePath(pWnd, mask, path, w, h, row, col))
        return {};
    return std::vector<CDPoint>(path.GetData(), path.GetData() + path.GetSize());
}

TEST(SetEdgeInfo, MarksTheExposedSidesAndFollowsThemAroundABlock)
{
    int w, h;
    HGLOBAL mask = MaskOf({".....", ".###.", ".###.", ".###.", "....."}, w, h);
    SetEdgeInfo(nullptr, mask, w, h);
    const std::vector<BYTE> codes = Bytes(mask, w, h);
    // Each code adds up the exposed sides: 1 top, 2 right, 4 bottom, 8 left. The block's top left
    // pixel has 1 + 8 = 9, its bottom right one 4 + 2 = 6, and the middle pixel 0.
    const std::vector<BYTE> want = {0, 0, 0, 0,  0, 0, 9, 1, 3, 0, 0, 8, 0,
                                    2, 0, 0, 12, 4, 6, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(codes, want);

    int row = 0, col = 0;
    const std::vector<CDPoint> path = NextPath(mask, w, h, row, col);
    // Paths run along pixel corners, not centres: pixel (x, y) spans (x, y) to (x + 1, y + 1), so
    // the 3 x 3 block reaches from 1 to 4. Its 12 sides give 13 points, as the first is repeated
    // at the end.
    const std::vector<CDPoint> ring = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {4, 2}, {4, 3}, {4, 4},
                                       {3, 4}, {2, 4}, {1, 4}, {1, 3}, {1, 2}, {1, 1}};
    ASSERT_EQ(path.size(), ring.size());
    for (size_t i = 0; i < ring.size(); ++i)
        EXPECT_TRUE(path[i] == ring[i]) << i;
    // Following the path has cleared the side codes, so a second search finds nothing and the mask
    // is all zero.
    EXPECT_EQ(NextPath(mask, w, h, row, col).size(), 0u);
    EXPECT_EQ(Bytes(mask, w, h), std::vector<BYTE>(25, 0));
    GlobalFree(mask);
}

TEST(GetEdgePath, SinglePixelsAndCornerContacts)
{
    int w, h;
    HGLOBAL mask = MaskOf({"....", ".#..", "....", "...."}, w, h);
    SetEdgeInfo(nullptr, mask, w, h);
    int row = 0, col = 0;
    std::vector<CDPoint> path = NextPath(mask, w, h, row, col);
    const std::vector<CDPoint> square = {{1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}};
    ASSERT_EQ(path.size(), square.size());
    for (size_t i = 0; i < square.size(); ++i)
        EXPECT_TRUE(path[i] == square[i]) << i;
    GlobalFree(mask);

    // Two pixels touching at a corner give one path through that corner twice.
    mask = MaskOf({"....", ".#..", "..#.", "...."}, w, h);
    SetEdgeInfo(nullptr, mask, w, h);
    // The position belongs to the previous mask; without the reset the search could begin below
    // the first pixel.
    row = col = 0;
    path = NextPath(mask, w, h, row, col);
    // Two pixels have eight exposed sides, which makes eight steps and nine points in one path.
    ASSERT_EQ(path.size(), 9u);
    EXPECT_TRUE(path.front() == path.back());
    int atCorner = 0;
    // The last point is left out because it repeats the first, which would count a corner twice if
    // the path began there.
    for (size_t i = 0; i + 1 < path.size(); ++i)
        atCorner += path[i] == CDPoint(2, 2);
    EXPECT_EQ(atCorner, 2);
    EXPECT_EQ(NextPath(mask, w, h, row, col).size(), 0u);
    GlobalFree(mask);
}

// On random masks every exposed side is used by exactly one path and every
// path closes.
TEST(GetEdgePath, UsesEverySideOnceInClosedPaths)
{
    // The fixed seed makes a failing trial repeatable by its number.
    std::mt19937 rng(18);
    for (int trial = 0; trial < 40; ++trial) {
        const int w = 24, h = 20;
        // The picture is two pixels smaller each way than the mask, which leaves room for the
        // empty border.
        CBitPicture pic(w - 2, h - 2);
        // The share of set pixels rises from 30 to 69 percent over the trials, from scattered
        // pixels to large areas with holes.
        const int density = 30 + trial;
        for (unsigned char& v : pic.on)
            v = static_cast<int>(rng() % 100) < density;
        HGLOBAL mask = MakeMask(pic);
        SetEdgeInfo(nullptr, mask, w, h);
        int sides = 0;
        // Sides are counted before the first path is taken, since following paths clears the
        // codes.
        for (BYTE code : Bytes(mask, w, h))
            for (int bit = 1; bit < 16; bit <<= 1)
                sides += (code & bit) != 0;
        int used = 0;
        int row = 0, col = 0;
        for (std::vector<CDPoint> path; !(path = NextPath(mask, w, h, row, col)).empty();) {
            EXPECT_TRUE(path.front() == path.back()) << trial;
            for (size_t i = 1; i < path.size(); ++i)
                EXPECT_NEAR((path[i] - path[i - 1]).GetLength(), 1.0, 1e-12);
            // A closed path repeats its first point, so it uses one side fewer than it has points.
            // With the total equal to the number of sides and no code left over, no side was
            // skipped or used twice.
            used += static_cast<int>(path.size()) - 1;
        }
        EXPECT_EQ(used, sides) << trial;
        EXPECT_EQ(Bytes(mask, w, h), std::vector<BYTE>(static_cast<size_t>(w) * h, 0)) << trial;
        GlobalFree(mask);
    }
}

TEST(GetEdgePath, ReportsEveryEmptyRow)
{
    int w, h;
    HGLOBAL mask = MaskOf({"....", "....", "....", "...."}, w, h);
    CMessageWindow window;
    int row = 0, col = 0;
    EXPECT_TRUE(NextPath(mask, w, h, row, col, window.Wnd()).empty());
    // Row y of four reports y * 100 / 4, even though no path is found.
    const std::vector<std::pair<long long, long long>> want = {{1, 0}, {1, 25}, {1, 50}, {1, 75}};
    EXPECT_EQ(window.Of(PROGRESS), want);

    CRingArray rings;
    NewBmpTrace(nullptr, rings, mask, w, h, 0, 1, 1);
    EXPECT_EQ(rings.GetRingNumbers(), 0);
    GlobalFree(mask);
}

// A row of a tall mask is a small part of a percent: each pass tells each
// percent once and in order, not once a row nor once a path (each message is
// a trip through the window system).
TEST(NewBmpTrace, ProgressOfATallMaskComesOncePerPercent)
{
    // The expected passes depend on bNoFilter: with 0 the filter reports as well, which adds a
    // third pass.
    const struct {
        const char* name;
        int bNoFilter;
        int blockRows;
        int every;
        size_t passes;
    } cases[] = {
        {"one block, filtered", 0, 200, 1000, 3},
        {"a speck every few rows", 1, 2, 7, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<const char*> rows(1000, "......");
        // The first case starts its block at 400 % 1000 = 400 and fits only one; the second starts
        // at 400 % 7 = 1 and repeats every seven rows. The first and last rows stay empty in both,
        // as the mask's border.
        for (size_t top = 400 % static_cast<size_t>(c.every); top + c.blockRows < rows.size(); top += c.every)
            for (size_t y = top; y < top + c.blockRows; ++y)
                rows[y] = ".####.";
        int w, h;
        HGLOBAL mask = MaskOf(rows, w, h);
        CMessageWindow window;
        CRingArray rings;
        NewBmpTrace(window.Wnd(), rings, mask, w, h, 0, 1, c.bNoFilter);
        GlobalFree(mask);
        // The filter, the side codes and the path search, each rising.
        std::vector<std::vector<long long>> passes(1);
        for (const auto& message : window.Of(PROGRESS)) {
            // A percentage that doesn't rise starts a new pass. A repeated one therefore splits a
            // pass in two, and the count of passes below would no longer match.
            if (!passes.back().empty() && message.second <= passes.back().back())
                passes.emplace_back();
            passes.back().push_back(message.second);
        }
        EXPECT_EQ(passes.size(), c.passes);
        for (const std::vector<long long>& pass : passes) {
            // The whole percentages 0 to 100 allow 101 messages at most; the lower bound catches a
            // pass that hardly reports.
            EXPECT_GE(pass.size(), 50u);
            EXPECT_LE(pass.size(), 101u);
        }
    }
}

TEST(MiddleFilter, ThinLinesVanishAndWideOnesLoseTheirEnds)
{
    int w, h;
    // The line one pixel high must go completely. The one two pixels high keeps both rows but
    // loses a column at each end, from columns 1 to 8 down to 2 to 7.
    HGLOBAL mask = MaskOf({"..........", ".########.", "..........", "..........", ".########.", ".########.",
                           ".........."},
                          w, h);
    CMessageWindow window;
    MiddleFilter(window.Wnd(), mask, w, h);
    const std::vector<BYTE> got = Bytes(mask, w, h);
    int w2, h2;
    HGLOBAL want = MaskOf({"..........", "..........", "..........", "..........", "..######..", "..######..",
                           ".........."},
                          w2, h2);
    EXPECT_EQ(got, Bytes(want, w2, h2));
    // Only the five inner rows of seven report: row 1 gives 100 / 7 = 14 and row 5 gives 500 / 7 =
    // 71, rounded down.
    const std::vector<std::pair<long long, long long>> progress = {{1, 14}, {1, 28}, {1, 42}, {1, 57}, {1, 71}};
    EXPECT_EQ(window.Of(PROGRESS), progress);
    GlobalFree(want);
    GlobalFree(mask);
}

TEST(NewBmpTrace, SpecksAreDroppedAtEverySetting)
{
    for (int precision = 0; precision < 3; ++precision)
        for (int lines = 0; lines < 4; ++lines) {
            int w, h;
            HGLOBAL mask = MaskOf({".....", "..#..", ".....", "....."}, w, h);
            CRingArray rings;
            // The last argument switches the filter off, so the single pixel has to be dropped by
            // the tracing itself, whatever the precision and line settings.
            NewBmpTrace(nullptr, rings, mask, w, h, precision, lines, 1);
            EXPECT_EQ(rings.GetRingNumbers(), 0);
            GlobalFree(mask);
        }
}

// Hands back the rings as polylines and leaves the ring records in the caller's array. The added 2
// is the border of one pixel on each side.
std::vector<PointPath> Trace(const CBitPicture& pic, int precision, int lines, int noFilter, CRingArray& rings)
{
    HGLOBAL mask = MakeMask(pic);
    NewBmpTrace(nullptr, rings, mask, pic.width + 2, pic.height + 2, precision, lines, noFilter);
    GlobalFree(mask);
    return RingPolys(rings);
}

TEST(NewBmpTrace, ShapesComeBackWithinAPixel)
{
    const CShape disc = Disc(120, 45.3);
    const CShape square = SquareWithHole(120, 10, 110, 40, 70);
    struct Case {
        const CShape* shape;
        int precision;
        int lines;
        int filter;
        double tol;
    };
    // The value in the filter field is passed on as noFilter, so 1 means an unfiltered trace. The
    // filtered cases get the wider tolerance.
    const Case cases[] = {{&disc, 0, 1, 1, 1.0}, {&disc, 2, 2, 0, 1.5}, {&square, 0, 1, 1, 1.0},
                          {&square, 2, 0, 0, 1.5}};
    for (const Case& c : cases) {
        CRingArray rings;
        const std::vector<PointPath> traced = Trace(c.shape->picture, c.precision, c.lines, c.filter, rings);
        ASSERT_EQ(traced.size(), c.shape->outline.size());
        // Both directions are needed: the first finds traced points away from the shape, the
        // second finds parts of the shape that were not traced.
        EXPECT_LT(Farthest(traced, c.shape->outline), c.tol);
        EXPECT_LT(Farthest(c.shape->outline, traced), c.tol);
        EXPECT_EQ(MisplacedPixels(c.shape->picture, traced, c.shape->outline, c.tol), 0);
    }

    // The outer ring runs clockwise on the picture (y down), the hole the other way.
    CRingArray rings;
    const std::vector<PointPath> traced = Trace(square.picture, 0, 1, 1, rings);
    ASSERT_EQ(traced.size(), 2u);
    double areas[2];
    for (int i = 0; i < 2; ++i) {
        // The shoelace sum, positive for a clockwise ring when y points down. It adds no closing
        // term, so it relies on each polyline ending at its first point.
        double s = 0;
        for (size_t k = 0; k + 1 < traced[i].size(); ++k)
            s += traced[i][k].x * traced[i][k + 1].y - traced[i][k + 1].x * traced[i][k].y;
        areas[i] = s / 2;
    }
    // The square runs from 10 to 110 and its hole from 40 to 70, hence 100 and 30 a side. The
    // outer ring is expected first.
    EXPECT_NEAR(areas[0], 100 * 100, 50);
    EXPECT_NEAR(areas[1], -30 * 30, 50);
    EXPECT_FALSE(InsideEvenOdd(traced, CDPoint(55, 55)));
    EXPECT_TRUE(InsideEvenOdd(traced, CDPoint(25, 55)));
}

// A fitted piece is kept on its mean error, so at a sharp serif or terminal a
// curve may cut the corner by a little more than two pixels.
TEST(NewBmpTrace, LettersAt600DpiComeBackWithinTwoPixelsAndAHalf)
{
    struct Case {
        const char* face;
        const char* text;
    };
    const Case cases[] = {{"Liberation Serif", "B"}, {"Liberation Sans", "g"}, {"WenQuanYi Zen Hei", "\xb0\xa1"}};
    for (const Case& c : cases) {
        CShape letter;
        // Stops the test if the face can't be rendered, as there would be no outline to compare
        // with.
        ASSERT_TRUE(RenderText(c.face, 240, c.text, 340, 360, letter)) << c.face;
        CRingArray rings;
        const std::vector<PointPath> traced = Trace(letter.picture, 0, 1, 1, rings);
        // Counters must survive as rings of their own: a B needs three, its outline and two holes.
        EXPECT_EQ(traced.size(), letter.outline.size()) << c.face;
        EXPECT_LT(Farthest(traced, letter.outline), 2.5) << c.face;
        EXPECT_LT(Farthest(letter.outline, traced), 2.5) << c.face;
        EXPECT_EQ(MisplacedPixels(letter.picture, traced, letter.outline, 2.5), 0) << c.face;
    }
}

} // namespace bmptracetest
