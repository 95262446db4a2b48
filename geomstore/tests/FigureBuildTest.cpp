/*
 * Checks the functions that build circles, arcs, ellipses, slanted rectangles and border rings,
 * and two set operations on word lists. Expected values come from closed formulas or from points
 * sampled on a reference ellipse, so they don't depend on the code being tested. Besides
 * positions, the tests pin down whether a function replaces or extends the array it is given, and
 * that neighbouring figures join without gaps. Several arrays are filled beforehand for that
 * reason.
 */
#include "CurveSamples.h"

#include <geomstore/FigureBuild.h>
#include <geomstore/FigureMeasure.h>
#include <geomstore/FigureSplit.h>
#include <geomstore/RingArray.h>
#include <geomstore/WordArraySet.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using curvesamples::PI;
using curvesamples::RefEllipse;

// The tolerance applies to x and y separately. A tolerance of 0.0 demands equal coordinates, which
// some tests use for closing points and unused fields.
void ExpectPoint(const CDPoint& actual, const CDPoint& expected, double tol)
{
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
}

// Each figure starts where the one before it ends.
void ExpectChained(CFigureArray& path)
{
    for (int i = 1; i < path.GetSizes(); ++i)
        ExpectPoint(path.GetAt(i).p0, path.GetAt(i - 1).p3, 1e-9);
}

std::vector<WORD> Words(const CWordArray& list)
{
    std::vector<WORD> out;
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        out.push_back(list[i]);
    return out;
}

// Adds to what the list already holds, without clearing it.
void Fill(CWordArray& list, const std::vector<WORD>& values)
{
    for (WORD v : values)
        list.Add(v);
}

// Counts the calls that arrive through the virtual AddNewRing and passes them on, so the rings are
// still stored. The using line is needed because declaring one AddNewRing here would hide the base
// class's other overloads.
class RecordingRings : public CRingArray {
public:
    int AddNewRing(CFigureArray& figures) override
    {
        ++rings;
        return CRingArray::AddNewRing(figures);
    }
    using CRingArray::AddNewRing;
    int rings = 0;
};

} // namespace

TEST(CircleThroughPoints, CentreAndRadiusMatchTheCircumcircle)
{
    struct Case {
        CDPoint p[3];
    } cases[] = {
        {{CDPoint(0, 0), CDPoint(1, 1), CDPoint(2, 0)}},
        {{CDPoint(-3.5, 2), CDPoint(4, 7.25), CDPoint(1, -6)}},
        {{CDPoint(100, 100), CDPoint(100.5, 101), CDPoint(99, 100.2)}},
    };
    for (Case& c : cases) {
        // Circumcentre from the closed form of the perpendicular bisectors.
        const CDPoint a = c.p[0], b = c.p[1], d = c.p[2];
        // den is zero for points on one line, so the cases must be true triangles. For (0, 0), (1,
        // 1), (2, 0) it is 2 * (0 + 0 - 2) = -4. The squared lengths are 0, 2 and 4, which gives x
        // = -4 / -4 = 1 and y = (-4 + 4) / -4 = 0: centre (1, 0), radius 1.
        const double den = 2 * (a.x * (b.y - d.y) + b.x * (d.y - a.y) + d.x * (a.y - b.y));
        const double a2 = a.x * a.x + a.y * a.y, b2 = b.x * b.x + b.y * b.y, d2 = d.x * d.x + d.y * d.y;
        const CDPoint expected((a2 * (b.y - d.y) + b2 * (d.y - a.y) + d2 * (a.y - b.y)) / den,
                               (a2 * (d.x - b.x) + b2 * (a.x - d.x) + d2 * (b.x - a.x)) / den);
        CDPoint centre;
        double radius = 0;
        EXPECT_EQ(GetCircleCenterbyPassPoints(c.p, centre, radius), 1);
        ExpectPoint(centre, expected, 1e-9);
        for (const CDPoint& p : c.p)
            EXPECT_NEAR(std::hypot(p.x - centre.x, p.y - centre.y), radius, 1e-9);
    }
}

// The fallback returns 0 and takes the first two points as a diameter, leaving the third out. (0,
// 0) and (2, 2) give centre (1, 1) and radius sqrt(2); two equal points give radius 0.
TEST(CircleThroughPoints, CollinearOrRepeatedPointsGiveTheFallbackCircle)
{
    CDPoint line[3] = {CDPoint(0, 0), CDPoint(2, 2), CDPoint(5, 5)};
    CDPoint repeated[3] = {CDPoint(1, 1), CDPoint(1, 1), CDPoint(4, 0)};
    CDPoint centre;
    double radius = 0;
    EXPECT_EQ(GetCircleCenterbyPassPoints(line, centre, radius), 0);
    ExpectPoint(centre, CDPoint(1, 1), 1e-12);
    EXPECT_NEAR(radius, std::sqrt(2.0), 1e-12);
    EXPECT_EQ(GetCircleCenterbyPassPoints(repeated, centre, radius), 0);
    ExpectPoint(centre, CDPoint(1, 1), 1e-12);
    EXPECT_NEAR(radius, 0.0, 1e-12);
}

// The rectangle 10 x 5: its arc has centre (5, 0) or (5, 5) and radius 5; the
// answer tells whether the middle lies on the arc from start to end counter-clockwise.
TEST(QuickArc, ArcAcrossTheRectangle)
{
    // In both cases the start is at 180 degrees and the end at 360, so the way of growing angles
    // passes 270. With centre (5, 0) that is (5, -5), outside the rectangle, and the answer is 0.
    // With centre (5, 5) it is (5, 0), on the arc, and the answer is 1.
    struct Case {
        int upper;
        CDPoint start, end, centre;
        int onGrowingArc;
    } cases[] = {
        {1, CDPoint(0, 0), CDPoint(10, 0), CDPoint(5, 0), 0},
        {0, CDPoint(0, 5), CDPoint(10, 5), CDPoint(5, 5), 1},
    };
    for (const Case& c : cases) {
        CDPoint centre, start, end;
        double radius = 0;
        EXPECT_EQ(GetQuickArcPara(CDRect(0.0, 0.0, 10.0, 5.0), c.upper, centre, radius, start, end),
                  c.onGrowingArc);
        ExpectPoint(start, c.start, 1e-12);
        ExpectPoint(end, c.end, 1e-12);
        ExpectPoint(centre, c.centre, 1e-9);
        EXPECT_NEAR(radius, 5.0, 1e-9);
    }
}

TEST(FigureBuilders, SlantRectReplacesThePathWithFourClosedSides)
{
    CFigureArray path;
    // This line must be gone afterwards: the count of 4 below shows that GetSlantRect clears the
    // path before adding its sides.
    path.Add(curvesamples::Line(CDPoint(50, 50), CDPoint(60, 60)));
    CDPoint a(0, 0), b(4, 2);
    GetSlantRect(path, a, b, 0.0);
    ASSERT_EQ(path.GetSizes(), 4);
    const CDPoint corners[4] = {CDPoint(0, 0), CDPoint(4, 0), CDPoint(4, 2), CDPoint(0, 2)};
    for (int i = 0; i < 4; ++i) {
        const tagFIGURE fig = path.GetAt(i);
        EXPECT_EQ(fig.nType, FIGURE_LINE);
        ExpectPoint(fig.p0, corners[i], 1e-9);
        ExpectPoint(fig.p1, CDPoint(0, 0), 0.0);
        ExpectPoint(fig.p2, CDPoint(0, 0), 0.0);
    }
    ExpectChained(path);
    // The last side must end on exactly the same coordinates the first one starts with, hence the
    // tolerance of 0.
    ExpectPoint(path.GetAt(3).p3, path.GetAt(0).p0, 0.0);
}

TEST(FigureBuilders, EllipseIsFourQuarterArcsClosingOnItself)
{
    const RefEllipse refs[] = {{CDPoint(0, 0), 2, 1, 0.0}, {CDPoint(3, -1), 5, 2, 0.7}, {CDPoint(1, 1), 3, 3, 0.4}};
    for (const RefEllipse& ref : refs) {
        CFigureArray path;
        // Unlike GetSlantRect, GetEllipseFigure keeps what is there. The line stays at index 0, so
        // the quarters are figures 1 to 4 and the total is 5.
        path.Add(curvesamples::Line(CDPoint(-9, -9), CDPoint(-8, -8)));
        GetEllipseFigure(path, ref.centre, ref.a, ref.b, ref.theta);
        ASSERT_EQ(path.GetSizes(), 5);
        // The focus lies sqrt(a * a - b * b) from the centre along the turned long axis: about
        // 4.58 for radii 5 and 2. For the circle this is 0 and the focus falls on the centre.
        const double focal = std::sqrt(ref.a * ref.a - ref.b * ref.b);
        const CDPoint focus(ref.centre.x + focal * std::cos(ref.theta), ref.centre.y + focal * std::sin(ref.theta));
        for (int k = 1; k <= 4; ++k) {
            tagFIGURE fig = path.GetAt(k);
            EXPECT_EQ(fig.nType, FIGURE_ARC);
            EXPECT_EQ(fig.nDirect, 1);
            ExpectPoint(fig.p0, ref.At((k - 1) * PI / 2), 1e-7);
            ExpectPoint(fig.p3, ref.At(k * PI / 2), 1e-7);
            ExpectPoint(fig.p1, ref.centre, 0.0);
            ExpectPoint(fig.p2, focus, 1e-9);
            // The sense: each quarter runs counter-clockwise through its own middle.
            ExpectPoint(GetMiddlePoint(fig), ref.At((k - 0.5) * PI / 2), 1e-6);
        }
        ExpectPoint(path.GetAt(4).p3, path.GetAt(1).p0, 1e-7);
    }
}

// Refused are a first radius smaller than the second and radii close to zero, even if just the
// second one is. GetEArcFigure reports this with a 0.
TEST(FigureBuilders, RefusedEllipsesAddNothing)
{
    struct Case {
        double ra, rb;
    } cases[] = {{1, 2}, {0.000001, 0.000001}, {2, 0.000001}};
    for (const Case& c : cases) {
        CFigureArray path;
        GetEllipseFigure(path, CDPoint(0, 0), c.ra, c.rb, 0.0);
        EXPECT_EQ(path.GetSizes(), 0);
        EXPECT_EQ(GetEArcFigure(path, CDPoint(0, 0), c.ra, c.rb, 0.0, CDPoint(1, 0), CDPoint(0, 1)), 0);
        EXPECT_EQ(path.GetSizes(), 0);
    }
}

// Arcs between eccentric angles, on a turned ellipse: the pieces chain from the
// start to the end, each stays inside one quarter, and together they measure
// the counter-clockwise arc by dense sampling.
TEST(FigureBuilders, EllipticArcIsCutAtTheAxisPointsItPasses)
{
    const RefEllipse ref = {CDPoint(1, 2), 2, 1, 0.5};
    // The pieces are one more than the axis points, at multiples of PI / 2, strictly between the
    // two angles. From 0.9 to 0.3 + 2 * PI, about 6.58, these are 1.57, 3.14, 4.71 and 6.28, so 5
    // pieces. An arc that starts or ends on an axis point gets no empty piece there. The added 2 *
    // PI keeps the end above the start for the sampling.
    struct Case {
        double from, to;
        int pieces;
    } cases[] = {
        {0.0, PI / 2, 1}, {PI / 2, 2 * PI, 3}, {0.3, 0.9, 1}, {0.9, 0.3 + 2 * PI, 5},
        {2.0, 5.0, 3},    {5.0, 2.0 + 2 * PI, 3},
    };
    for (const Case& c : cases) {
        CFigureArray path;
        const int added = GetEArcFigure(path, ref.centre, ref.a, ref.b, ref.theta, ref.At(c.from), ref.At(c.to));
        EXPECT_EQ(added, c.pieces) << c.from << " to " << c.to;
        ASSERT_EQ(path.GetSizes(), added);
        ExpectPoint(path.GetAt(0).p0, ref.At(c.from), 1e-7);
        ExpectPoint(path.GetAt(added - 1).p3, ref.At(c.to), 1e-7);
        ExpectChained(path);
        double length = 0;
        for (int i = 0; i < added; ++i) {
            EXPECT_EQ(path.GetAt(i).nDirect, 1);
            length += GetLineLength(path.GetAt(i));
        }
        const std::vector<CDPoint> pts = ref.Samples(c.from, c.to);
        double expected = 0;
        for (size_t i = 1; i < pts.size(); ++i)
            expected += std::hypot(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y);
        EXPECT_NEAR(length, expected, 1e-6) << c.from << " to " << c.to;
    }
}

TEST(FigureBuilders, ArcEndsOffTheEllipseAreMovedAlongTheirRays)
{
    CFigureArray path;
    // One end lies outside the ellipse and one inside. Both move along the ray from the centre:
    // (5, 0) in to (2, 0) and (0, 0.25) out to (0, 1).
    EXPECT_EQ(GetEArcFigure(path, CDPoint(0, 0), 2, 1, 0.0, CDPoint(5, 0), CDPoint(0, 0.25)), 1);
    ExpectPoint(path.GetAt(0).p0, CDPoint(2, 0), 1e-9);
    ExpectPoint(path.GetAt(0).p3, CDPoint(0, 1), 1e-9);
}

// Rect 0..10 x 0..10; the ring covers the part left of (or above) the line.
TEST(FigureBuilders, SuitableBorderAddsOneClosedRingThroughTheVirtualAdd)
{
    // In these cases the line is extended to 2 beyond the rectangle, and the far side lies 5
    // beyond the rectangle's edge or the extended line, whichever is further out. For the diagonal
    // the line starts at x = -2, so the far side is at -2 - 5 = -7.
    struct Case {
        CDPoint a, b;
        CDPoint corners[4];
    } cases[] = {
        {CDPoint(5, 0), CDPoint(5, 10), {CDPoint(5, -2), CDPoint(5, 12), CDPoint(-5, 12), CDPoint(-5, -2)}},
        {CDPoint(0, 0), CDPoint(10, 10), {CDPoint(-2, -2), CDPoint(12, 12), CDPoint(-7, 12), CDPoint(-7, -2)}},
        {CDPoint(0, 4), CDPoint(10, 4), {CDPoint(-2, 4), CDPoint(12, 4), CDPoint(12, -5), CDPoint(-2, -5)}},
    };
    for (Case& c : cases) {
        RecordingRings rings;
        CDRect rect(0.0, 0.0, 10.0, 10.0);
        EXPECT_EQ(GetSuitableBorder(rings, rect, c.a, c.b), 1);
        // The counter shows that the ring went through the override. A ring stored by another way
        // would leave it at 0.
        EXPECT_EQ(rings.rings, 1);
        ASSERT_EQ(rings.GetRingNumbers(), 1);
        CFigureArray ring;
        rings.GetRing(ring, 0);
        ASSERT_EQ(ring.GetSizes(), 4);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(ring.GetAt(i).nType, FIGURE_LINE);
            ExpectPoint(ring.GetAt(i).p0, c.corners[i], 1e-9);
        }
        ExpectChained(ring);
        ExpectPoint(ring.GetAt(3).p3, ring.GetAt(0).p0, 0.0);
    }
}

TEST(WordArraySet, DiffEmptiesAndXorAppendsKeepingOrderAndRepeats)
{
    CWordArray first, second, out;
    Fill(first, {1, 2, 2, 3});
    Fill(second, {3, 4});
    // The 9 must disappear, as the difference empties its output first. The 2 stays twice, since
    // repeats in the first list are kept.
    Fill(out, {9});
    EXPECT_EQ(GetWordArrayDiff(out, first, second), 3);
    EXPECT_EQ(Words(out), (std::vector<WORD>{1, 2, 2}));
    CWordArray both;
    Fill(both, {7});
    // The 7 stays in front because this call appends. Its result of 5 is the size of the whole
    // list and not the 4 words added; the 3, present in both lists, is left out.
    EXPECT_EQ(GetWordArrayXOR(both, first, second), 5);
    EXPECT_EQ(Words(both), (std::vector<WORD>{7, 1, 2, 2, 4}));
}
