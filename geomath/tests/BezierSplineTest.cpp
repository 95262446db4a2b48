/*
 * Checks flattening, parameter search, lengths and cutting of cubic splines against densely
 * sampled Bernstein curves. A spline is a point array in which neighbouring pieces share their
 * joint, so piece k starts at index 3k and n pieces take 3n + 1 points. Cutting functions that
 * fill a mark array give each output point the number of its part. The output layouts differ: some
 * functions share the point between two parts, others store it twice, and the expected sizes pin
 * this down.
 */
#include <geomath/BezierSpline.h>

#include <geomath/BezierPiece.h>

#include "CurveTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

using curvetest::Bernstein;
using curvetest::Fill;
using curvetest::Dist;
using curvetest::PointNear;
using Points = CArray<CDPoint, CDPoint>;
using Records = CArray<tagINTERSECTPOINT, tagINTERSECTPOINT>;

namespace {

// Projects p onto the line through a and b and clamps the foot to the segment, so a point past an
// end is measured to that end. With a equal to b, u stays 0 and the result is the distance to a.
double SegmentDist(CDPoint p, CDPoint a, CDPoint b)
{
    double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    double u = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    u = std::max(0.0, std::min(1.0, u));
    return Dist(p, CDPoint(a.x + u * dx, a.y + u * dy));
}

// Largest distance of the curve, densely sampled, from the polyline.
double Deviation(const CDPoint* piece, const Points& poly, int samples = 4000)
{
    // The measure goes one way, from curve to polyline. A polyline with fewer than two points has
    // no segment, so best stays at 1e300 and the caller's limit fails.
    double worst = 0;
    for (int i = 0; i <= samples; ++i) {
        CDPoint p = Bernstein(piece, double(i) / samples);
        double best = 1e300;
        for (INT_PTR k = 1; k < poly.GetSize(); ++k)
            best = std::min(best, SegmentDist(p, poly[k - 1], poly[k]));
        worst = std::max(worst, best);
    }
    return worst;
}

// Sums 20000 chords between t0 and t1. Chords cut corners, so apart from rounding the sum never
// exceeds the true arc length; the callers' tolerances absorb the difference.
double PolylineLength(const CDPoint* piece, double t0, double t1)
{
    double len = 0;
    CDPoint prev = Bernstein(piece, t0);
    for (int i = 1; i <= 20000; ++i) {
        CDPoint cur = Bernstein(piece, t0 + (t1 - t0) * i / 20000.0);
        len += Dist(prev, cur);
        prev = cur;
    }
    return len;
}

} // namespace

TEST(BezierFlatten, PieceRunsFromEndToStartWithinTheTolerance)
{
    const CDPoint s[4] = {{0, 0}, {10, 30}, {40, -20}, {50, 10}};
    for (double tol : {1.0, 0.1, 0.001}) {
        // The call gets a copy, which keeps s as the untouched reference for Deviation.
        CDPoint work[4] = {s[0], s[1], s[2], s[3]};
        Points out;
        EXPECT_EQ(GetSplinePoint(work, out, tol), 1);
        ASSERT_GE(out.GetSize(), 3);
        // For a single piece the output runs backwards, from p[3] to p[0]. A tolerance of 0
        // demands the exact end points, not nearby ones.
        EXPECT_TRUE(PointNear(out[0], s[3], 0));
        EXPECT_TRUE(PointNear(out[out.GetSize() - 1], s[0], 0));
        EXPECT_LT(Deviation(s, out), tol * 1.01) << tol;
    }
    // A straight piece needs no inner points: just its two ends, again in reverse order.
    CDPoint straight[4] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};
    Points flat;
    GetSplinePoint(straight, flat, 0.1);
    ASSERT_EQ(flat.GetSize(), 2);
    EXPECT_TRUE(PointNear(flat[0], CDPoint(3, 0), 0));
    EXPECT_TRUE(PointNear(flat[1], CDPoint(0, 0), 0));
}

TEST(BezierFlatten, ZeroToleranceEndsAndLoopsKeepTheirShape)
{
    CDPoint piece[4] = {{0, 0}, {1, 2}, {2, -1}, {3, 0}};
    Points out;
    // No chord can meet a tolerance of 0 on a curved piece, so the call has to end by some other
    // limit and still return more than the two ends.
    EXPECT_EQ(GetSplinePoint(piece, out, 0.0), 1);
    EXPECT_GT(out.GetSize(), 2);

    // A loop whose ends coincide is not a dot.
    const CDPoint loop[4] = {{0, 0}, {20, 20}, {-20, 20}, {0, 0}};
    // The chord has length zero here, yet the curve climbs to y = 60 * 0.5 * 0.5 = 15 at t = 0.5.
    // Judging by the chord's ends alone would leave two equal points.
    CDPoint work[4] = {loop[0], loop[1], loop[2], loop[3]};
    Points flat;
    GetSplinePoint(work, flat, 0.05);
    EXPECT_LT(Deviation(loop, flat), 0.05 * 1.01);
    EXPECT_GT(flat.GetSize(), 10);
}

// The spline overload runs forwards, unlike the one for a single piece. It writes the spline's
// first point and then every piece with both of its ends: one straight piece gives 1 + 2 = 3
// points, two give 1 + 2 + 2 = 5, with the joint (3, 0) at indices 2 and 3.
TEST(BezierFlatten, SplineRepeatsItsStartAndJoints)
{
    Points spline, out;
    Fill(spline, {{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    EXPECT_EQ(GetSplinePoint(spline, out, 0.1), 1);
    ASSERT_EQ(out.GetSize(), 3);
    EXPECT_TRUE(PointNear(out[0], CDPoint(0, 0), 0));
    EXPECT_TRUE(PointNear(out[1], CDPoint(0, 0), 0));
    EXPECT_TRUE(PointNear(out[2], CDPoint(3, 0), 0));

    Fill(spline, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {3, 3}});
    GetSplinePoint(spline, out, 0.1);
    ASSERT_EQ(out.GetSize(), 5);
    EXPECT_TRUE(PointNear(out[2], CDPoint(3, 0), 0));
    EXPECT_TRUE(PointNear(out[3], CDPoint(3, 0), 0));

    // Three points are less than one piece: the call returns 0 and leaves the output array as it
    // was.
    Points few, untouched;
    Fill(few, {{0, 0}, {1, 1}, {2, 2}});
    untouched.Add(CDPoint(9, 9));
    EXPECT_EQ(GetSplinePoint(few, untouched, 0.1), 0);
    EXPECT_EQ(untouched.GetSize(), 1);
}

namespace {

// Makes test pieces of three shapes from one generator. The methods share its state, so adding,
// dropping or reordering a call changes the pieces that follow.
struct RandomPieces {
    std::mt19937 rng{25091};
    double Uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); }
    CDPoint Point() { return CDPoint(Uniform(0, 100), Uniform(0, 100)); }

    void General(CDPoint* p)
    {
        for (int i = 0; i < 4; ++i)
            p[i] = Point();
    }
    // Inner control points on (or just off) the chord's line, beyond its ends: the
    // curve runs out past an end and back.
    void BackTracking(CDPoint* p)
    {
        CDPoint a = Point(), b = Point();
        // n is d turned by a right angle and has the same length, so off is a fraction of the
        // chord: for a chord of 100 the inner points lie at most 0.2 beside the line.
        CDPoint d = b - a, n(-d.y, d.x);
        double off = Uniform(-0.002, 0.002);
        p[0] = a;
        // p[1] lies 0.2 to 2 chord lengths past b, and p[2] as far before a, on the other side of
        // the line.
        p[1] = a + d * Uniform(1.2, 3.0) + n * off;
        p[2] = a + d * Uniform(-2.0, -0.2) - n * off;
        p[3] = b;
    }
    // An affine image of a piece with a cusp at t = 0.5 (x' and y' vanish there).
    void Cusped(CDPoint* p)
    {
        // The x differences of these points are 1, -1, 1 and their derivative weights at t = 0.5
        // are 0.75, 1.5, 0.75, which sum to 0; the y differences 1, 0, -1 cancel as well. An
        // affine map keeps a zero derivative zero, so the cusp survives.
        const CDPoint unit[4] = {{0, 0}, {1, 1}, {0, 1}, {1, 0}};
        CDPoint o = Point(), u(Uniform(-60, 60), Uniform(-60, 60)), v(Uniform(-60, 60), Uniform(-60, 60));
        for (int i = 0; i < 4; ++i)
            p[i] = o + u * unit[i].x + v * unit[i].y;
    }
};

} // namespace

// Every flattened polyline lies within the tolerance of its curve, including pieces that
// run back over their chord and pieces with a cusp, whose control points all lie near the
// chord's line.
TEST(BezierFlatten, PolylineStaysWithinTheToleranceOfRandomPieces)
{
    RandomPieces gen;
    // The three shapes take turns, 60 pieces each, and every piece is flattened with a coarse and
    // a fine tolerance.
    for (int i = 0; i < 180; ++i) {
        CDPoint piece[4];
        if (i % 3 == 0)
            gen.General(piece);
        else if (i % 3 == 1)
            gen.BackTracking(piece);
        else
            gen.Cusped(piece);
        for (double tol : {1.0, 0.05}) {
            CDPoint work[4] = {piece[0], piece[1], piece[2], piece[3]};
            Points out;
            GetSplinePoint(work, out, tol);
            ASSERT_GE(out.GetSize(), 2);
            EXPECT_TRUE(PointNear(out[0], piece[3], 0));
            EXPECT_TRUE(PointNear(out[out.GetSize() - 1], piece[0], 0));
            EXPECT_LE(Deviation(piece, out, 1500), tol * (1 + 1e-9)) << "piece " << i << " at " << tol;
        }
    }
    // All four points on one line, the inner ones beyond the ends: the curve reaches
    // x = 16.7 and x = -6.7, far outside the chord from 0 to 10.
    const CDPoint back[4] = {{0, 0}, {30, 0}, {-20, 0}, {10, 0}};
    // The chord lies on the curve's own line, so the distance from that line is zero throughout.
    // Only a check that also looks along the line notices the overshoot and adds points.
    CDPoint work[4] = {back[0], back[1], back[2], back[3]};
    Points out;
    GetSplinePoint(work, out, 1.0);
    EXPECT_GT(out.GetSize(), 2);
    EXPECT_LE(Deviation(back, out), 1.0);
}

// Control points beyond the reach of doubles, sizes far beyond a page and tolerances
// that are not usable all end, with at most 65,537 points a piece.
TEST(BezierFlatten, HostileValuesEndWithinTheirBound)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A limit of 65536 segments for one piece, plus one for the closing point.
    const INT_PTR bound = 65536 + 1;
    struct Case {
        CDPoint p[4];
        double tol;
    } cases[] = {
        {{{-1e150, 1e150}, {1e150, 1e150}, {1e150, -1e150}, {-1e150, -1e150}}, 0.01},
        {{{0, 0}, {1e300, 0}, {0, 1e300}, {-1e300, 1e300}}, 1.0},
        {{{0, 0}, {1e8, 3e8}, {4e8, -2e8}, {5e8, 1e8}}, 0.01},
        {{{0, 0}, {10, 30}, {40, -20}, {50, 10}}, 0.0},
        {{{0, 0}, {10, 30}, {40, -20}, {50, 10}}, -0.5},
        {{{0, 0}, {10, 30}, {40, -20}, {50, 10}}, nan},
        {{{0, 0}, {10, 30}, {40, -20}, {50, 10}}, 1e-300},
        {{{0, 0}, {inf, 30}, {40, -inf}, {50, 10}}, 0.1},
        {{{nan, 0}, {10, 30}, {40, nan}, {50, 10}}, 0.1},
    };
    // The shape is not compared here, as non-finite input has none to compare with. What counts is
    // that the calls return, report 1 and keep to the bound.
    for (const Case& k : cases) {
        CDPoint work[4] = {k.p[0], k.p[1], k.p[2], k.p[3]};
        Points out;
        EXPECT_EQ(GetSplinePoint(work, out, k.tol), 1);
        EXPECT_GE(out.GetSize(), 2);
        EXPECT_LE(out.GetSize(), bound) << k.p[1].x << " at " << k.tol;

        Points spline, flat;
        // The piece followed by its own reverse: seven points, two pieces, with p[3] as the joint.
        Fill(spline, {k.p[0], k.p[1], k.p[2], k.p[3], k.p[2], k.p[1], k.p[0]});
        EXPECT_EQ(GetSplinePoint(spline, flat, k.tol), 1);
        // Two pieces at their limit, plus the first point that the spline overload writes ahead of
        // them.
        EXPECT_LE(flat.GetSize(), 2 * bound + 1);
        // Starts at an invalid index, so the check below shows that a real piece is chosen even
        // when distances are not numbers.
        int piece = -1;
        CDPoint pt(1, 1);
        GetNearDistPtSpline(spline, piece, pt, k.tol);
        EXPECT_TRUE(piece == 0 || piece == 1);
    }
}

TEST(BezierParams, NearestPointAndParameterOfAPoint)
{
    CDPoint piece[4] = {{0, 0}, {10, 30}, {40, -20}, {50, 10}};
    EXPECT_NEAR(GetSplinePara(piece, piece[0]), 0.0, 1e-9);
    EXPECT_NEAR(GetSplinePara(piece, piece[3]), 1.0, 1e-9);
    for (double t : {0.13, 0.5, 0.77}) {
        EXPECT_NEAR(GetSplinePara(piece, Bernstein(piece, t)), t, 1e-6);
        EXPECT_NEAR(GetSplinePara(piece, Bernstein(piece, t), 0.0001), t, 1e-4);
    }
    // The point is 0.000005 from the start, and the result is exactly 0, not a small parameter.
    EXPECT_EQ(GetSplinePara(piece, CDPoint(0.000003, 0.000004), 0.001), 0.0);
    // A point farther from the curve than the tolerance gives exactly 1.0, the same value as the
    // curve's end. A caller cannot tell the two apart by the result alone; the piece with a NaN
    // below ends the same way.
    EXPECT_EQ(GetSplinePara(piece, CDPoint(100, 100), 0.5), 1.0);
    EXPECT_NEAR(GetSplinePara(piece, Bernstein(piece, 0.4), 0.0), 0.4, 1e-4);
    CDPoint broken[4] = {{0, 0}, {std::nan(""), 1}, {2, 2}, {3, 3}};
    EXPECT_EQ(GetSplinePara(broken, CDPoint(1, 1), 0.001), 1.0);

    // Nearest point of a two-piece spline against a dense scan.
    Points spline;
    Fill(spline, {{0, 0}, {10, 30}, {40, -20}, {50, 10}, {60, 40}, {80, 0}, {90, 20}});
    // The second piece begins at the shared joint, index 3.
    CDPoint second[4] = {spline[3], spline[4], spline[5], spline[6]};
    CDPoint p(70, 30);
    double scan = 1e300;
    for (int i = 0; i <= 20000; ++i) {
        scan = std::min(scan, Dist(p, Bernstein(piece, i / 20000.0)));
        scan = std::min(scan, Dist(p, Bernstein(second, i / 20000.0)));
    }
    int index = -1;
    // q goes in as the query point and comes back as the nearest point on the spline, so p keeps
    // the original for the distance check.
    CDPoint q = p;
    double d = GetNearDistPtSpline(spline, index, q, 0.001);
    EXPECT_NEAR(d, scan, 0.002);
    EXPECT_EQ(index, 1);
    EXPECT_NEAR(Dist(p, q), d, 1e-9);
}

TEST(BezierLengths, LengthsAndSplittingByLength)
{
    CDPoint piece[4] = {{0, 0}, {10, 30}, {40, -20}, {50, 10}};
    double total = PolylineLength(piece, 0, 1);
    EXPECT_NEAR(GetSplineLength(piece), total, 1e-3);
    Points spline;
    // The second piece is a straight run from (50, 10) to (80, 10) and adds 30. The eighth point
    // completes no piece and must not count.
    Fill(spline, {{0, 0}, {10, 30}, {40, -20}, {50, 10}, {60, 10}, {70, 10}, {80, 10}, {1, 1}});
    EXPECT_NEAR(GetSplineLength(spline), total + 30, 1e-3);

    // Seven points hold both halves, 0 to 3 and 3 to 6, with the split point shared at index 3.
    CDPoint halves[7];
    double t = SplitByLength(halves, piece, 20);
    EXPECT_NEAR(PolylineLength(piece, 0, t), 20, 1e-4);
    EXPECT_TRUE(PointNear(halves[3], Bernstein(piece, t), 1e-9));
    EXPECT_TRUE(PointNear(halves[0], piece[0], 0));
    EXPECT_TRUE(PointNear(halves[6], piece[3], 0));

    CDPoint whole[7];
    // A marker to show which entries are written. A length within 0.000005 of the total counts as
    // the whole piece: the result is exactly 1.0, the first half is the piece, and whole[5] stays
    // untouched.
    whole[5] = CDPoint(-1, -1);
    EXPECT_EQ(SplitByLength(whole, piece, total - 0.000005), 1.0);
    EXPECT_TRUE(PointNear(whole[3], piece[3], 0));
    EXPECT_TRUE(PointNear(whole[5], CDPoint(-1, -1), 0));
    EXPECT_GE(SplitByLength(halves, piece, -3), 0.0);
}

TEST(BezierLengths, EqualPartsCarryTheirMarks)
{
    Points spline, out;
    // Evenly spaced control points make x = 10t, so half the length falls at t = 0.5, x = 5.
    Fill(spline, {{0, 0}, {10.0 / 3, 0}, {20.0 / 3, 0}, {10, 0}});
    CWordArray marks;
    EXPECT_EQ(EquationSplitSpline(spline, out, marks, 2), 1);
    ASSERT_EQ(out.GetSize(), 7);
    // The parts share their joint, and it carries the mark of the part that ends there: index 3
    // has mark 0, and part 1 starts with index 4.
    WORD want[] = {0, 0, 0, 0, 1, 1, 1};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(marks[i], want[i]);
    EXPECT_TRUE(PointNear(out[3], CDPoint(5, 0), 1e-4));

    // Three pieces in five parts: every part is about a fifth of the length.
    Fill(spline, {{0, 0}, {10, 30}, {40, -20}, {50, 10}, {60, 40}, {80, 0}, {90, 20}, {95, 25}, {100, 25}, {110, 20}});
    EquationSplitSpline(spline, out, marks, 5);
    double total = GetSplineLength(spline);
    // One slot more than there are parts, so that a mark of 5 still has a place; only the first
    // five sums are checked.
    std::vector<double> partLength(6, 0.0);
    for (INT_PTR i = 0; i + 3 < out.GetSize(); i += 3) {
        CDPoint p[4] = {out[i], out[i + 1], out[i + 2], out[i + 3]};
        ASSERT_LT(marks[i + 3], 6);
        // A joint bears the mark of the part before it, so the piece's last point, not its first,
        // tells which part the piece belongs to.
        partLength[marks[i + 3]] += GetSplineLength(p);
    }
    for (int k = 0; k < 5; ++k)
        EXPECT_NEAR(partLength[k], total / 5, 1e-3) << k;

    // Degenerate part counts end with the neutral result.
    EquationSplitSpline(spline, out, marks, 0);
    EXPECT_EQ(out.GetSize(), spline.GetSize());
    Points tiny, parts;
    // A length of 0.003 in 1000 parts makes 0.000003 each. The test asks only that the call ends
    // and splits the piece at least once.
    Fill(tiny, {{0, 0}, {0.001, 0}, {0.002, 0}, {0.003, 0}});
    EquationSplitSpline(tiny, parts, marks, 1000);
    EXPECT_GT(parts.GetSize(), 4);
    Points broken;
    Fill(broken, {{0, 0}, {std::nan(""), 0}, {2, 0}, {3, 0}});
    EquationSplitSpline(broken, parts, marks, 3);
    EXPECT_EQ(parts.GetSize(), 4);
}

TEST(BezierCuts, CuttingByRecordsGivesTheHalves)
{
    const CDPoint p[4] = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    Points spline, out;
    Fill(spline, {p[0], p[1], p[2], p[3]});
    CWordArray marks;
    Records cuts;
    // The third value selects the piece, counted from 0, and the last is the parameter on it.
    tagINTERSECTPOINT half = {CDPoint(5, 7.5), 3, 0, 0.5};
    cuts.Add(half);
    CutSpline(spline, out, marks, cuts);
    CDPoint first[4], second[4];
    GetFirstPartSpline(spline.GetData(), 0.5, first);
    GetSecondPartSpline(spline.GetData(), 0.5, second);
    // Unlike the split into equal parts, the cut point is stored twice, once for each part: 4 + 4
    // points.
    ASSERT_EQ(out.GetSize(), 8);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(PointNear(out[i], first[i], 1e-12));
        EXPECT_TRUE(PointNear(out[4 + i], second[i], 1e-12));
        EXPECT_EQ(marks[i], 0);
        EXPECT_EQ(marks[4 + i], 1);
    }

    // Two cuts on one piece: the second lands at 0.75 of the whole piece.
    Records two;
    // Both parameters refer to the uncut piece. On the rest after the first cut, 0.75 becomes
    // (0.75 - 0.25) / 0.75 = 2/3; using 0.75 there would land at 0.8125. The points are left at
    // their default, so the cuts have to come from piece and parameter.
    tagINTERSECTPOINT a = {CDPoint(), 3, 0, 0.25}, b = {CDPoint(), 3, 0, 0.75};
    two.Add(a);
    two.Add(b);
    CutSpline(spline, out, marks, two);
    ASSERT_EQ(out.GetSize(), 12);
    EXPECT_TRUE(PointNear(out[3], Bernstein(p, 0.25), 1e-9));
    EXPECT_TRUE(PointNear(out[7], Bernstein(p, 0.75), 1e-9));
    EXPECT_EQ(marks[11], 2);

    // Cuts at the start and the end of a piece, and one past the spline's last piece.
    Points longer;
    Fill(longer, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}});
    Records ends;
    // A parameter this close to 0 cuts at the joint itself, with no tiny piece, so each part has
    // four points. Piece 7 does not exist in a spline of two pieces, and its record adds no cut.
    tagINTERSECTPOINT atStart = {CDPoint(), 3, 1, 0.000001}, pastEnd = {CDPoint(), 3, 7, 0.5};
    ends.Add(atStart);
    ends.Add(pastEnd);
    CutSpline(longer, out, marks, ends);
    ASSERT_EQ(out.GetSize(), 8);
    EXPECT_TRUE(PointNear(out[3], CDPoint(3, 0), 0));
    EXPECT_EQ(marks[3], 0);
    EXPECT_EQ(marks[4], 1);
}

TEST(BezierCuts, ClosedSplinesJoinTheirFirstPartBehindTheLast)
{
    Points ring, out;
    Fill(ring, {{0, 0}, {3, 0}, {7, 0}, {10, 0}, {10, 5}, {0, 5}, {0, 0}});
    CWordArray marks;
    Records cuts;
    // The first piece at 0.5 gives x = (9 + 21 + 10) / 8 = 5. One cut only opens the ring: the
    // stretch before it, which would be part 0, is appended to part 1, so every mark is 1.
    tagINTERSECTPOINT mid = {CDPoint(5, 0), 3, 0, 0.5};
    cuts.Add(mid);
    CutClosedSpline(ring, out, marks, cuts);
    // One part from (5, 0) around the ring back to (5, 0).
    ASSERT_GT(out.GetSize(), 0);
    EXPECT_TRUE(PointNear(out[0], Bernstein(ring.GetData(), 0.5), 1e-9));
    EXPECT_TRUE(PointNear(out[out.GetSize() - 1], Bernstein(ring.GetData(), 0.5), 1e-9));
    for (INT_PTR i = 0; i < marks.GetSize(); ++i)
        EXPECT_EQ(marks[i], 1);
    EXPECT_EQ((out.GetSize() - 1) % 3, 0);

    Records atStart;
    tagINTERSECTPOINT start = {CDPoint(0, 0), 3, 0, 0.0};
    atStart.Add(start);
    // With a cut at the ring's own start there is nothing to join, so the output begins at (0, 0)
    // with mark 0.
    atStart.Add(mid);
    CutClosedSpline(ring, out, marks, atStart);
    EXPECT_TRUE(PointNear(out[0], CDPoint(0, 0), 0));
    EXPECT_EQ(marks[0], 0);
}

TEST(BezierCuts, CuttingAtPointsIntoTwoAndThreeParts)
{
    Points spline;
    Fill(spline, {{0, 0}, {10, 30}, {40, -20}, {50, 10}, {60, 40}, {80, 0}, {90, 20}, {95, 25}, {100, 25}, {110, 20}});
    // These point into the spline's own storage, so nothing may be added to the spline while they
    // are in use.
    CDPoint* p0 = &spline[0];
    CDPoint* p1 = &spline[3];
    CDPoint* p2 = &spline[6];
    CDPoint at1 = Bernstein(p1, 0.3), at2 = Bernstein(p2, 0.6), at1b = Bernstein(p1, 0.8);

    Points first, second;
    // A point already in the array shows that CutSpline appends to first. After it come three
    // points of piece 0, whose end is the shared joint, and four of the cut piece, which puts the
    // cut at index 7.
    first.Add(CDPoint(-1, -1));
    CutSpline(spline, first, second, 1, at1, 0.0001);
    ASSERT_EQ(first.GetSize(), 1 + 3 + 4);
    EXPECT_TRUE(PointNear(first[7], at1, 1e-3));
    ASSERT_EQ(second.GetSize(), 4 + 3);
    EXPECT_TRUE(PointNear(second[0], at1, 1e-3));

    Points a, b, c;
    // The later cut is passed first, and the parts still come out in curve order. The middle part
    // crosses the joint of pieces 1 and 2, which is therefore its index 3.
    Cut3Spline(spline, a, b, c, 2, at2, 1, at1, 0.0001);
    EXPECT_EQ(a.GetSize(), 7);
    EXPECT_EQ(b.GetSize(), 7);
    EXPECT_EQ(c.GetSize(), 4);
    EXPECT_TRUE(PointNear(b[0], at1, 1e-3));
    EXPECT_TRUE(PointNear(b[3], p2[0], 1e-12));
    EXPECT_TRUE(PointNear(b[6], at2, 1e-3));
    EXPECT_TRUE(PointNear(c[0], at2, 1e-3));

    // Both points on one piece, given in reverse order.
    Points sa, sb, sc;
    Cut3Spline(spline, sa, sb, sc, 1, at1b, 1, at1, 0.0001);
    EXPECT_EQ(sa.GetSize(), 7);
    ASSERT_EQ(sb.GetSize(), 4);
    EXPECT_TRUE(PointNear(sa[6], at1, 1e-3));
    EXPECT_TRUE(PointNear(sb[0], at1, 1e-3));
    EXPECT_TRUE(PointNear(sb[3], at1b, 1e-3));
    EXPECT_TRUE(PointNear(sc[0], at1b, 1e-3));
    EXPECT_EQ(sc.GetSize(), 7);

    Points ka, kb;
    // With two output arrays only the outer parts are returned; the stretch between the cuts is
    // dropped.
    Cut3Spline(spline, ka, kb, 0, Bernstein(p0, 0.5), 2, at2, 0.0001);
    EXPECT_EQ(ka.GetSize(), 4);
    EXPECT_EQ(kb.GetSize(), 4);
    EXPECT_TRUE(PointNear(kb[0], at2, 1e-3));
}
