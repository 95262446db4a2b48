#include <geomstore/CurveImitate.h>
#include <geomstore/EdgeTrace.h>

#include "TraceFixtures.h"

#include <testkit/MessageBoxRecorder.h>

#include <geomath/BezierSpline.h>
#include <geomath/SegmentDistance.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace edgetracetest {

using namespace tracefixtures;

struct CTraced {
    std::vector<CDPoint> points;
    std::vector<DWORD> counts;
};

CTraced TraceEdges(HDIB dib, CWnd* pWnd = nullptr)
{
    CArray<CDPoint, CDPoint> points;
    CDWordArray counts;
    TraceDetctEdge(pWnd, dib, points, counts);
    CTraced out;
    out.points.assign(points.GetData(), points.GetData() + points.GetSize());
    out.counts.assign(counts.GetData(), counts.GetData() + counts.GetSize());
    return out;
}

CTraced TracePicture(const CBitPicture& pic, bool bWhiteFirst = true, BYTE padBits = 0)
{
    HDIB dib = MakeMonoDib(pic, bWhiteFirst, padBits);
    CTraced out = TraceEdges(dib);
    GlobalFree(dib);
    return out;
}

bool Same(const CTraced& a, const CTraced& b)
{
    if (a.counts != b.counts || a.points.size() != b.points.size())
        return false;
    for (size_t i = 0; i < a.points.size(); ++i)
        if (!(a.points[i] == b.points[i]))
            return false;
    return true;
}

TEST(EnLarge, DoublesEveryBit)
{
    EXPECT_EQ(EnLarge(0x0), 0x00);
    EXPECT_EQ(EnLarge(0x1), 0x03);
    EXPECT_EQ(EnLarge(0x9), 0xC3);
    EXPECT_EQ(EnLarge(static_cast<char>(0xF6)), 0x3C);
    char source[2] = {static_cast<char>(0xA5), static_cast<char>(0x0F)};
    char target[5] = {1, 1, 1, 1, 1};
    EnLarge(target, source, 2);
    const unsigned char want[5] = {1, 0xCC, 0x33, 0x00, 0xFF};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(static_cast<unsigned char>(target[i]), want[i]) << i;
}

TEST(TurnLeft, PixelHelpersOfTheWorkingPicture)
{
    CPoint prev(2, 2), cur(3, 2);
    TurnLeft(prev, cur);
    EXPECT_EQ(cur.x, 3);
    EXPECT_EQ(cur.y, 1);
    EXPECT_EQ(prev.x, 3);
    TurnRight(prev, cur);
    EXPECT_EQ(cur.x, 4);
    EXPECT_EQ(cur.y, 1);

    BYTE bits[2 * 4] = {};
    EXPECT_EQ(SetImagePixel(bits, 16, 4, 9, 2, 1), 1);
    EXPECT_EQ(SetImagePixel(bits, 16, 4, 9, 2, 1), 0);
    EXPECT_EQ(SetImagePixel(bits, 16, 4, 16, 2, 1), 0);
    EXPECT_EQ(bits[5], 0x40);
    EXPECT_EQ(GetImagePixel(bits, 16, 4, 9, 2), 1);
    EXPECT_EQ(GetImagePixel(bits, 16, 4, -1, 2), 0);
    // A pixel counts as an edge when a neighbour is paper or outside,
    // whatever the pixel itself.
    for (int x = 8; x <= 10; ++x)
        for (int y = 1; y <= 3; ++y)
            SetImagePixel(bits, 16, 4, x, y, 1);
    EXPECT_EQ(IsEdgePoint(bits, 16, 4, 9, 2), 0);
    EXPECT_EQ(IsEdgePoint(bits, 16, 4, 8, 2), 1);
    EXPECT_EQ(IsEdgePoint(bits, 16, 4, 9, 3), 1);
    EXPECT_EQ(IsEdgePoint(bits, 16, 4, 0, 0), 1);
    SetImagePixel(bits, 16, 4, 9, 2, 0);
    EXPECT_EQ(IsEdgePoint(bits, 16, 4, 9, 2), 0);
}

TEST(TraceDetctEdge, OnlyTwoColourPicturesAreTraced)
{
    CBitPicture pic(8, 8);
    pic.At(3, 3) = 1;
    HDIB mono = MakeMonoDib(pic, true);
    // The same block headed as an 8-bit picture of 256 colours.
    BITMAPINFOHEADER* bi = static_cast<BITMAPINFOHEADER*>(GlobalLock(mono));
    bi->biBitCount = 8;
    GlobalUnlock(mono);
    const CTraced refused = TraceEdges(mono);
    EXPECT_TRUE(refused.points.empty());
    EXPECT_TRUE(refused.counts.empty());
    int w = 0, h = 0;
    EXPECT_EQ(PrepareConvertData(nullptr, mono, w, h), nullptr);
    GlobalFree(mono);
    EXPECT_TRUE(TraceEdges(nullptr).counts.empty());
}

TEST(TraceDetctEdge, FollowsPixelsAndCornerContacts)
{
    // One pixel: a 2 x 2 block at double resolution, outlined by its four
    // pixels, from the first in scan order (the bottom row first).
    CBitPicture one(4, 3);
    one.At(1, 1) = 1;
    const CTraced single = TracePicture(one);
    ASSERT_EQ(single.counts.size(), 1u);
    ASSERT_EQ(single.counts[0], 4u);
    const int h2 = 2 * 3 + 16;
    // Source row 1 of 3 from the top is row 1 from the bottom: working rows 10 and 11.
    EXPECT_TRUE(single.points[0] == CDPoint(10, h2 - 10));
    for (const CDPoint& p : single.points) {
        EXPECT_TRUE(p.x == 10 || p.x == 11);
        EXPECT_TRUE(p.y == h2 - 10 || p.y == h2 - 11);
    }

    // Pixels touching at a corner are joined into one outline.
    CBitPicture two(5, 5);
    two.At(1, 1) = 1;
    two.At(2, 2) = 1;
    EXPECT_EQ(TracePicture(two).counts.size(), 1u);

    // Apart, they give two.
    two.At(2, 2) = 0;
    two.At(3, 3) = 1;
    EXPECT_EQ(TracePicture(two).counts.size(), 2u);
}

TEST(TraceDetctEdge, PaletteOrderAndRowPaddingDoNotMatter)
{
    const CShape square = SquareWithHole(29, 3, 25, 10, 17);
    const CTraced plain = TracePicture(square.picture, true);
    ASSERT_EQ(plain.counts.size(), 2u);
    EXPECT_TRUE(Same(plain, TracePicture(square.picture, false)));
    // Padding bits of a row set, in either palette order, are not ink.
    EXPECT_TRUE(Same(plain, TracePicture(square.picture, true, 0xFF)));
    EXPECT_TRUE(Same(plain, TracePicture(square.picture, false, 0x00)));
}

TEST(TraceDetctEdge, CountsAboveSixteenBits)
{
    // A comb of 1200 teeth: one outline of far more than 65535 points.
    CBitPicture comb(2402, 32);
    for (int x = 1; x < 2401; ++x)
        for (int y = 20; y < 30; ++y)
            comb.At(x, y) = 1;
    for (int x = 1; x < 2401; x += 2)
        for (int y = 2; y < 20; ++y)
            comb.At(x, y) = 1;
    const CTraced traced = TracePicture(comb);
    ASSERT_EQ(traced.counts.size(), 1u);
    EXPECT_GT(traced.counts[0], 65535u);
    EXPECT_EQ(traced.counts[0], traced.points.size());
}

TEST(TraceDetctEdge, ReportsRunningCounts)
{
    CBitPicture pic(30, 25);
    for (int y = 5; y < 20; ++y)
        for (int x = 5; x < 25; ++x)
            pic.At(x, y) = 1;
    HDIB dib = MakeMonoDib(pic, true);
    CMessageWindow window;
    const CTraced traced = TraceEdges(dib, window.Wnd());
    GlobalFree(dib);
    const std::vector<std::pair<long long, long long>> counts = window.Of(WM_TRACECOUNT);
    // Two messages of 0 while the 25 rows are copied, then the row counts.
    ASSERT_GE(counts.size(), 3u);
    EXPECT_EQ(counts[0], std::make_pair(0LL, 0LL));
    EXPECT_EQ(counts[1], std::make_pair(0LL, 0LL));
    EXPECT_EQ(counts[2], std::make_pair(1LL, 0LL));
    ASSERT_EQ(traced.counts.size(), 1u);
    int multiplesOf30 = 0;
    for (const auto& c : counts)
        multiplesOf30 += c.first > 0 && c.first % 30 == 0 && c.first <= static_cast<long long>(traced.counts[0]);
    EXPECT_GT(multiplesOf30, 0);
}

// The wizard shows every running count it gets, each a trip through the
// window system: a large picture must not send one every few points or rows,
// yet every pass still reports, and the window changes nothing traced.
TEST(TraceDetctEdge, RunningCountsOfALargePictureStayFew)
{
    CBitPicture pic(1200, 800);
    for (int top = 4; top + 12 < 800; top += 20)
        for (int left = 4; left + 12 < 1200; left += 20)
            for (int y = top; y < top + 12; ++y)
                for (int x = left; x < left + 12; ++x)
                    pic.At(x, y) = 1;
    HDIB dib = MakeMonoDib(pic, true);
    CMessageWindow window;
    CArray<CDPoint, CDPoint> points;
    CDWordArray counts;
    TraceDetctEdge(window.Wnd(), dib, points, counts);
    const size_t edgeCounts = window.Of(WM_TRACECOUNT).size();
    CRingArray rings;
    TraceCurveImitate(window.Wnd(), rings, points, counts, 2.0, 1);
    const size_t curveCounts = window.Of(WM_TRACECOUNT).size() - edgeCounts;
    // Copying, joining, marking, the rows followed and the points found:
    // about a hundred counts each at most.
    EXPECT_GE(edgeCounts, 100u);
    EXPECT_LE(edgeCounts, 5 * 101u);
    EXPECT_GE(curveCounts, 10u);
    EXPECT_LE(curveCounts, 101u);

    const CTraced silent = TraceEdges(dib);
    GlobalFree(dib);
    CTraced shown;
    shown.points.assign(points.GetData(), points.GetData() + points.GetSize());
    shown.counts.assign(counts.GetData(), counts.GetData() + counts.GetSize());
    EXPECT_EQ(shown.counts.size(), 40u * 60u);
    EXPECT_TRUE(Same(shown, silent));
    CRingArray silentRings;
    TraceCurveImitate(nullptr, silentRings, points, counts, 2.0, 1);
    EXPECT_EQ(RingPolys(rings), RingPolys(silentRings));
}

// The tracer reads the joined working picture from the source rows; it must
// give the very outlines the working picture made and joined in memory gives,
// on pictures full of corner contacts, in either palette order and with
// padding bits set.
TEST(TraceDetctEdge, SameOutlinesAsTheWorkingPictureMadeInMemory)
{
    const struct {
        const char* name;
        int width;
        int height;
        unsigned inkPercent;
        bool bWhiteFirst;
        BYTE padBits;
    } cases[] = {
        {"sparse noise", 61, 47, 25, true, 0},
        {"even noise, palette swapped", 70, 33, 50, false, 0},
        {"dense noise, padding set", 45, 52, 70, true, 0xFF},
        {"checkerboard", 40, 40, 0, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CBitPicture pic(c.width, c.height);
        unsigned seed = 12345;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                seed = seed * 1103515245u + 12345u;
                pic.At(x, y) = c.inkPercent ? ((seed >> 16) % 100 < c.inkPercent) : ((x + y) % 2 == 0);
            }
        HDIB dib = MakeMonoDib(pic, c.bWhiteFirst, c.padBits);
        const CTraced traced = TraceEdges(dib);
        int width = 0;
        int height = 0;
        HGLOBAL work = PrepareConvertData(nullptr, dib, width, height);
        ASSERT_NE(work, nullptr);
        CArray<CDPoint, CDPoint> points;
        CDWordArray counts;
        GetImageEdge(nullptr, points, counts, work, width, height);
        GlobalFree(work);
        GlobalFree(dib);
        CTraced made;
        made.points.assign(points.GetData(), points.GetData() + points.GetSize());
        made.counts.assign(counts.GetData(), counts.GetData() + counts.GetSize());
        EXPECT_FALSE(made.counts.empty());
        EXPECT_TRUE(Same(traced, made));
    }
}

TEST(TraceDetctEdge, FailuresAreToldAndNothingIsTraced)
{
    testkit::MessageBoxRecorder boxes;
    CArray<CDPoint, CDPoint> points;
    CDWordArray counts;
    EXPECT_EQ(GetImageEdge(nullptr, points, counts, nullptr, 64, 64), 1);
    EXPECT_EQ(points.GetSize(), 0);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "源数据错误!");
}

// Curves through the edge points, back in the picture's pixels.
std::vector<PointPath> Imitate(const CBitPicture& pic, double tol, int level, CRingArray& rings)
{
    HDIB dib = MakeMonoDib(pic, true);
    CArray<CDPoint, CDPoint> points;
    CDWordArray counts;
    TraceDetctEdge(nullptr, dib, points, counts);
    GlobalFree(dib);
    TraceCurveImitate(nullptr, rings, points, counts, tol, level);
    std::vector<PointPath> polys = RingPolys(rings);
    for (PointPath& p : polys)
        for (CDPoint& q : p)
            q = CDPoint((q.x + 0.5) / 2, (q.y - 0.5) / 2);
    return polys;
}

// Without smoothing the rings keep within about a pixel; each smoothing
// level may move a joint by its threshold (3, 2 or 1 times the tolerance of
// 2 half pixels) besides.
TEST(TraceCurveImitate, ShapesComeBackWithinAPixelAndTheSmoothing)
{
    const CShape disc = Disc(100, 37.6);
    const CShape square = SquareWithHole(100, 10, 90, 35, 60);
    const double allowed[4] = {4.25, 3.25, 2.25, 1.25};
    for (const CShape* shape : {&disc, &square})
        for (int level = 0; level < 4; ++level) {
            CRingArray rings;
            const std::vector<PointPath> traced = Imitate(shape->picture, 2.0, level, rings);
            ASSERT_EQ(traced.size(), shape->outline.size()) << level;
            EXPECT_LT(Farthest(traced, shape->outline), allowed[level]) << level;
            EXPECT_LT(Farthest(shape->outline, traced), allowed[level]) << level;
            EXPECT_EQ(MisplacedPixels(shape->picture, traced, shape->outline, allowed[level]), 0) << level;
        }
}

TEST(TraceCurveImitate, LettersAt600DpiComeBackWithinTwoPixels)
{
    CShape letter;
    ASSERT_TRUE(RenderText("WenQuanYi Zen Hei", 240, "\xb0\xa1", 340, 360, letter));
    CRingArray rings;
    const std::vector<PointPath> traced = Imitate(letter.picture, 2.0, 1, rings);
    EXPECT_EQ(traced.size(), letter.outline.size());
    EXPECT_LT(Farthest(traced, letter.outline), 2.0);
    EXPECT_LT(Farthest(letter.outline, traced), 2.0);
    EXPECT_EQ(MisplacedPixels(letter.picture, traced, letter.outline, 2.0), 0);
}

TEST(TraceCurveImitate, ShortOutlinesAndDamagedCountsGiveNoRing)
{
    CArray<CDPoint, CDPoint> points;
    for (const CDPoint& p : std::vector<CDPoint>{{8, 8}, {9, 8}, {10, 8}, {10, 9}, {9, 9}, {8, 9}})
        points.Add(p);
    CDWordArray counts;
    counts.Add(6);
    CRingArray rings;
    rings.AddLine(CDPoint(0, 0), CDPoint(1, 1));
    TraceCurveImitate(nullptr, rings, points, counts, 1.0, 0);
    EXPECT_EQ(rings.GetRingNumbers(), 0);
    counts.SetAt(0, 1000);
    TraceCurveImitate(nullptr, rings, points, counts, 1.0, 0);
    EXPECT_EQ(rings.GetRingNumbers(), 0);
}

std::vector<DWORD> TopPoints(const std::vector<CDPoint>& outline)
{
    CArray<CDPoint, CDPoint> pts;
    fitsamples::ToArray(pts, outline);
    CDWordArray splits;
    int first = 0, last = static_cast<int>(outline.size()) - 1;
    GetTopPoint(pts, splits, first, last, 0.0, 1);
    return std::vector<DWORD>(splits.GetData(), splits.GetData() + splits.GetSize());
}

TEST(GetTopPoint, SplitsASquareAtTheMiddlesOfItsSides)
{
    // A 9 x 9 square of points from its top-left corner, clockwise.
    std::vector<CDPoint> square;
    for (int x = 0; x < 8; ++x)
        square.push_back(CDPoint(x, 0));
    for (int y = 0; y < 8; ++y)
        square.push_back(CDPoint(8, y));
    for (int x = 8; x > 0; --x)
        square.push_back(CDPoint(x, 8));
    for (int y = 8; y > 0; --y)
        square.push_back(CDPoint(0, y));
    EXPECT_EQ(TopPoints(square), (std::vector<DWORD>{4, 12, 20, 28}));
}

TEST(Get2Curve, PointsOnTheChordGiveOneLineAndCurvesStayWithinTheTolerance)
{
    CArray<CDPoint, CDPoint> run;
    std::vector<CDPoint> straight;
    for (int i = 0; i <= 20; ++i)
        straight.push_back(CDPoint(3 * i, 2 * i));
    fitsamples::ToArray(run, straight);
    CFigureArray out;
    Get2Curve(nullptr, out, run, 1.0);
    ASSERT_EQ(out.GetSizes(), 1);
    EXPECT_EQ(out.GetAt(0).nType, FIGURE_LINE);

    std::vector<CDPoint> arc;
    for (int i = 0; i <= 90; ++i)
        arc.push_back(CDPoint(std::round(60 * std::cos(i * curvesamples::PI / 90)),
                              std::round(60 * std::sin(i * curvesamples::PI / 90))));
    fitsamples::ToArray(run, arc);
    out.RemoveAll();
    Get2Curve(nullptr, out, run, 1.5);
    const std::vector<CDPoint> fitted = fitsamples::FigurePolyline(fitsamples::Figures(out));
    EXPECT_LT(fitsamples::Farthest(arc, fitted), 3.0);
    EXPECT_LT(fitsamples::Farthest(fitted, arc), 3.0);
}

// Every point's distance from the nearest piece of the flattened cubic,
// measured against every piece: the search that stops early must find the
// very same nearest piece, so the largest distance, its index and the mean
// come out bit for bit the same.
TEST(GetDistPtToFig, EqualsTheDistanceToEveryFlattenedPiece)
{
    using curvesamples::Bezier;
    const struct {
        const char* name;
        tagFIGURE cubic;
    } cases[] = {
        {"arch along x", Bezier(CDPoint(0, 0), CDPoint(20, 40), CDPoint(60, 40), CDPoint(80, 0))},
        {"s-bend along y", Bezier(CDPoint(5, 0), CDPoint(40, 30), CDPoint(-30, 60), CDPoint(5, 90))},
        {"folding back on itself", Bezier(CDPoint(0, 0), CDPoint(120, 10), CDPoint(-60, 20), CDPoint(40, 30))},
        {"ends together", Bezier(CDPoint(10, 10), CDPoint(50, 60), CDPoint(-30, 60), CDPoint(10, 10))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Points about the curve on both sides, some far off, in a run that
        // wanders back and forth along it.
        std::vector<CDPoint> about;
        for (int i = 0; i <= 60; ++i) {
            const double t = 0.5 + 0.5 * std::sin(i * 0.37);
            const double s = 1 - t;
            const CDPoint on(s * s * s * c.cubic.p0.x + 3 * s * s * t * c.cubic.p1.x + 3 * s * t * t * c.cubic.p2.x +
                                 t * t * t * c.cubic.p3.x,
                             s * s * s * c.cubic.p0.y + 3 * s * s * t * c.cubic.p1.y + 3 * s * t * t * c.cubic.p2.y +
                                 t * t * t * c.cubic.p3.y);
            const double off = (i % 7 == 0 ? 25.0 : 2.5) * std::cos(i * 1.3);
            about.push_back(CDPoint(on.x + off, on.y - 0.6 * off));
        }
        CArray<CDPoint, CDPoint> run;
        fitsamples::ToArray(run, about);

        CDPoint piece[4] = {c.cubic.p0, c.cubic.p1, c.cubic.p2, c.cubic.p3};
        CArray<CDPoint, CDPoint> flat;
        GetSplinePoint(piece, flat, 1.0);
        double largest = 0.0;
        double sum = 0.0;
        int worst = 3;
        const int first = 3;
        const int last = static_cast<int>(about.size()) - 2;
        for (int i = first; i <= last; ++i) {
            double d = (about[i] - flat[0]).GetLength();
            for (INT_PTR k = 1; k < flat.GetSize(); ++k)
                d = std::min(d, CSegmentDistance(flat[k - 1], flat[k])(about[i]));
            sum += d;
            if (d > largest) {
                largest = d;
                worst = i;
            }
        }

        int index = -1;
        double mean = -1.0;
        EXPECT_EQ(GetDistPtToFig(c.cubic, run, first, last, index, mean), largest);
        EXPECT_EQ(index, worst);
        EXPECT_EQ(mean, sum / (last - first + 1));
    }
}

TEST(SmoothBezier, SnapsJointsNearTheLineOfTheirControlPoints)
{
    using curvesamples::Bezier;
    // The joint at (10, 1.5) lies 1.5 from the line through the control
    // points (8, 0) and (12, 0) on either side of it.
    const tagFIGURE a = Bezier({0, 0}, {4, 0}, {8, 0}, {10, 1.5});
    const tagFIGURE b = Bezier({10, 1.5}, {12, 0}, {16, 0}, {20, 0});
    for (int level = 0; level < 4; ++level) {
        CFigureArray chain;
        chain.Add(a);
        chain.Add(b);
        CFigureArray out;
        SmoothBezier(out, chain, 1.0, level);
        ASSERT_EQ(out.GetSizes(), 2);
        const bool bSnapped = out.GetAt(0).p3 == CDPoint(10, 0);
        EXPECT_EQ(bSnapped, level <= 1) << level;
        EXPECT_TRUE(out.GetAt(0).p3 == out.GetAt(1).p0) << level;
    }
}

TEST(FilterBmp, MajorityOfTheWindow)
{
    CBitPicture pic(12, 10);
    pic.At(2, 2) = 1;
    for (int y = 4; y < 9; ++y)
        for (int x = 4; x < 10; ++x)
            pic.At(x, y) = 1;
    HDIB dib = MakeMonoDib(pic, false);
    HDIB filtered = FilterBmp(nullptr, dib, 1);
    ASSERT_NE(filtered, nullptr);
    // Black comes first in this palette, so the filter sees the paper as set
    // bits: the lone ink pixel goes, the block stays.
    const CTraced before = TraceEdges(dib);
    const CTraced after = TraceEdges(filtered);
    EXPECT_EQ(before.counts.size(), 2u);
    EXPECT_EQ(after.counts.size(), 1u);
    GlobalFree(filtered);
    GlobalFree(dib);
}

} // namespace edgetracetest
