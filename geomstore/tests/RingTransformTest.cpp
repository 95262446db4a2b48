/*
 * Checks what moving, turning, skewing and rescaling do to the figures of a ring set. FigureZoo
 * supplies figures with points sampled from their closed forms, and Transforms pairs each call on
 * the set with the same map written out for a single point. The first test runs every pair: the
 * set transforms the figure, the map moves the samples, and the two must agree. The remaining
 * tests use small sets with numbers worked by hand, for thresholds, grid moves, page lines, boxes,
 * nearest rings and lengths.
 */
#include "CurveSamples.h"

#include <geomstore/FigureDistance.h>
#include <geomstore/RingArray.h>

#include <geomath/Matric.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace ringtransformtest {

using curvesamples::PI;
using curvesamples::RefEllipse;

// With a tolerance of 0 this passes only for equal coordinates, which is how some tests demand
// untouched points.
void ExpectPoint(const CDPoint& actual, const CDPoint& expected, double tol)
{
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
}

void AddOne(CRingArray& rings, const tagFIGURE& fig)
{
    CFigureArray path;
    path.Add(fig);
    rings.AddNewRing(path);
}

// One figure of each kind, with dense samples taken from its closed form.
struct SampledFigure {
    std::string name;
    tagFIGURE fig;
    std::vector<CDPoint> samples;
};

std::vector<SampledFigure> FigureZoo()
{
    const RefEllipse tilted{CDPoint(20, 10), 6, 3, 0.5};
    // With equal half axes both foci fall on the centre. A skew turns this circle into a real
    // ellipse whose axes must be found anew.
    const RefEllipse round{CDPoint(-5, 8), 4, 4, 0};
    std::vector<CDPoint> line;
    for (int i = 0; i <= 200; ++i)
        line.push_back(CDPoint(1 + 6.0 * i / 200, 2 + 3.0 * i / 200));
    const tagFIGURE bez = curvesamples::Bezier(CDPoint(0, 0), CDPoint(2, 9), CDPoint(8, -4), CDPoint(11, 3));
    return {
        {"line", curvesamples::Line(CDPoint(1, 2), CDPoint(7, 5)), line},
        {"bezier", bez, curvesamples::BezierSamples(bez)},
        {"ellipse", tilted.Figure(FIGURE_ELLIPSE, 0.3, 0.3, 1), tilted.Samples(0.3, 0.3 + 2 * PI)},
        {"arc rising", tilted.Figure(FIGURE_ARC, 0.4, 2.0, 1), tilted.Samples(0.4, 2.0)},
        // With flag 0 the arc is the one from p3 round to p0 with growing angle.
        {"arc falling", tilted.Figure(FIGURE_ARC, 0.4, 2.0, 0), tilted.Samples(2.0, 0.4 + 2 * PI)},
        {"circle", round.Figure(FIGURE_ELLIPSE, 1.0, 1.0, 1), round.Samples(1.0, 1.0 + 2 * PI)},
        {"circular arc", round.Figure(FIGURE_ARC, 1.0, 4.0, 1), round.Samples(1.0, 4.0)},
    };
}

struct TransformCase {
    std::string name;
    // apply and map must describe the same transform. The map is worked out apart from the
    // library, so an error there cannot cancel itself.
    std::function<void(CRingArray&)> apply;
    std::function<CDPoint(const CDPoint&)> map;
};

CMatric Matrix(const std::vector<double>& values) { return CMatric(values.data(), 3); }

std::function<CDPoint(const CDPoint&)> RowVector(const std::vector<double>& m)
{
    // A point is a row vector times the matrix, with the shift in the third row: the skew below
    // takes (1, 2) to (1.5 + 1.4 + 3, 0.2 + 1.2 - 4) = (5.9, -2.6). The values are captured by
    // copy because the function outlives the caller's vectors.
    return [m](const CDPoint& p) { return CDPoint(p.x * m[0] + p.y * m[3] + m[6], p.x * m[1] + p.y * m[4] + m[7]); };
}

std::vector<TransformCase> Transforms()
{
    const std::vector<double> skew = {1.5, 0.2, 0, 0.7, 0.6, 0, 3, -4, 1};
    // The determinant is negative here and in the next matrix. A mirror reverses the sense of
    // angles while p0 and p3 must stay the images of the old ends, so an arc needs its flag turned
    // to keep the same sweep.
    const std::vector<double> mirror = {-1, 0, 0, 0, 1, 0, 5, 0, 1};
    const std::vector<double> skewMirror = {-2, 0.3, 0, 0.4, 1, 0, 0, 2, 1};
    const std::vector<double> turn = {0.6, 0.8, 0, -0.8, 0.6, 0, 1, 1, 1};
    const double slant = 0.4;
    // In the frame cases the second argument of ChangeCor is 1 to keep the axes and 0 for a
    // quarter turn: "frame turned" takes (1, 2) to (4 - 6, -2 + 1.5) = (-2, -0.5).
    return {
        {"matrix skew", [skew](CRingArray& r) { CMatric m = Matrix(skew); r.Change2Dimision(&m); }, RowVector(skew)},
        {"matrix mirror", [mirror](CRingArray& r) { CMatric m = Matrix(mirror); r.Change2Dimision(&m); },
         RowVector(mirror)},
        {"matrix skewed mirror",
         [skewMirror](CRingArray& r) { CMatric m = Matrix(skewMirror); r.Change2Dimision(&m); },
         RowVector(skewMirror)},
        {"matrix turn", [turn](CRingArray& r) { CMatric m = Matrix(turn); r.Change2Dimision(&m); }, RowVector(turn)},
        {"slop", [slant](CRingArray& r) { r.Slop(slant); },
         [slant](const CDPoint& p) { return CDPoint(p.x + std::tan(slant) * p.y, p.y); }},
        {"rotate", [](CRingArray& r) { r.Rotate(1.1); },
         [](const CDPoint& p) {
             return CDPoint(p.x * std::cos(1.1) - p.y * std::sin(1.1), p.x * std::sin(1.1) + p.y * std::cos(1.1));
         }},
        {"frame scaled", [](CRingArray& r) { r.ChangeCor(CDPoint(4, -2), 1, 2.0, 0.5); },
         [](const CDPoint& p) { return CDPoint(4 + 2.0 * p.x, -2 + 0.5 * p.y); }},
        {"frame turned", [](CRingArray& r) { r.ChangeCor(CDPoint(4, -2), 0, 1.5, 3.0); },
         [](const CDPoint& p) { return CDPoint(4 - 3.0 * p.y, -2 + 1.5 * p.x); }},
        {"frame flipped", [](CRingArray& r) { r.ChangeCor(CDPoint(0, 100), 1, 1.0, -1.0); },
         [](const CDPoint& p) { return CDPoint(p.x, 100 - p.y); }},
    };
}

// The sum of a point's distances to the two foci of an ellipse record: the
// same for every point of the curve.
double FocalSum(const tagFIGURE& fig, const CDPoint& q)
{
    // The second focus mirrors p2 in the centre p1. For a circle both are the centre and the sum
    // is twice the radius.
    const CDPoint other(2 * fig.p1.x - fig.p2.x, 2 * fig.p1.y - fig.p2.y);
    return std::hypot(q.x - fig.p2.x, q.y - fig.p2.y) + std::hypot(q.x - other.x, q.y - other.y);
}

// Every sample of the old figure, moved by the map, must lie on the new figure
// (an arc on its own sweep), and the ends must be the images of the old ends.
TEST(RingTransform, FiguresFollowTheirMappedSamples)
{
    for (const TransformCase& tc : Transforms()) {
        for (const SampledFigure& sf : FigureZoo()) {
            SCOPED_TRACE(tc.name + " / " + sf.name);
            CRingArray rings;
            AddOne(rings, sf.fig);
            tc.apply(rings);
            ASSERT_EQ(rings.GetRingNumbers(), 1);
            ASSERT_EQ(rings.GetRingFigureNumber(0), 1);
            const tagFIGURE moved = rings.GetFigure(0, 0);
            EXPECT_EQ(moved.nType, sf.fig.nType);
            ExpectPoint(moved.p0, tc.map(sf.fig.p0), 1e-9);
            ExpectPoint(moved.p3, tc.map(sf.fig.p3), 1e-9);
            // Only these kinds hold a centre and a focus in p1 and p2; in a Bezier they are
            // control points.
            const bool conic = moved.nType == FIGURE_ELLIPSE || moved.nType == FIGURE_ARC;
            double worst = 0.0;
            double worstFocal = 0.0;
            for (size_t i = 0; i < sf.samples.size(); i += 97) {
                const CDPoint q = tc.map(sf.samples[i]);
                CDPoint nearest;
                worst = std::max(worst, GetDistPtToFigure(q, moved, nearest));
                if (conic)
                    worstFocal = std::max(worstFocal, std::fabs(FocalSum(moved, q) - FocalSum(moved, moved.p0)));
            }
            // The distance routine itself works to a few 1e-6; a wrong ellipse or
            // the other arc of it misses by whole units.
            EXPECT_LT(worst, 1e-4);
            // Much tighter than the distance check, but blind to the sweep: a point on the wrong
            // arc of the right ellipse has the same sum. The two checks are needed together.
            EXPECT_LT(worstFocal, 1e-9);
        }
    }
}

TEST(RingTransform, ThresholdsLeaveTheSetAlone)
{
    CRingArray rings;
    rings.AddLine(CDPoint(1, 2), CDPoint(3, 4));
    // Each of these calls stays within its threshold. The exact comparisons below show that the
    // points were not even rounded, and Stretch reports 0 for nothing done.
    rings.MoveGraph(0.000001, 0, 0);
    rings.Slop(0.000001);
    rings.Rotate(-0.000001);
    EXPECT_EQ(rings.Stretch(CDPoint(0, 0), 1, 1.000001), 0);
    rings.Change2Dimision(nullptr);
    const tagFIGURE fig = rings.GetFigure(0, 0);
    EXPECT_EQ(fig.p0.x, 1);
    EXPECT_EQ(fig.p0.y, 2);
    EXPECT_EQ(fig.p3.x, 3);
    EXPECT_EQ(fig.p3.y, 4);
    // The factor 2 works from x = 1, so p3.x goes from 3 to 1 + 2 x 2 = 5.
    EXPECT_EQ(rings.Stretch(CDPoint(1, 1), 2, 1), 1);
    ExpectPoint(rings.GetFigure(0, 0).p3, CDPoint(5, 4), 1e-12);
}

TEST(RingTransform, HandWorkedPoints)
{
    CRingArray rings;
    rings.AddLine(CDPoint(1, 0), CDPoint(2, 3));
    // About 1.8e-9 short of a quarter turn. The plain cosine would leave p0.x at that value, so
    // the exact 0 below requires angles this close to be treated as the quarter turn.
    rings.Rotate(1.570796325);
    EXPECT_EQ(rings.GetFigure(0, 0).p0.x, 0.0);
    EXPECT_EQ(rings.GetFigure(0, 0).p0.y, 1.0);

    CRingArray frame;
    frame.AddLine(CDPoint(2, 3), CDPoint(0, 0));
    frame.ChangeCor(CDPoint(10, 0), 0, 1, 1);
    ExpectPoint(frame.GetFigure(0, 0).p0, CDPoint(7, 2), 1e-12);
}

TEST(RingTransform, GridMoveShiftsOnlyAxisLines)
{
    CRingArray rings;
    rings.AddLine(CDPoint(5, 0), CDPoint(5, 10));
    rings.AddLine(CDPoint(0, 4), CDPoint(10, 4));
    rings.AddLine(CDPoint(0, 0), CDPoint(3, 3));
    AddOne(rings, curvesamples::Bezier(CDPoint(0, 0), CDPoint(1, 2), CDPoint(2, 2), CDPoint(3, 1)));
    // With 1 as the last argument a line moves only across itself: the upright one by 2 in x, the
    // level one by 7 in y. Slanted lines and curves stay.
    rings.MoveGraph(2, 7, 1);
    ExpectPoint(rings.GetFigure(0, 0).p0, CDPoint(7, 0), 0);
    ExpectPoint(rings.GetFigure(0, 0).p3, CDPoint(7, 10), 0);
    ExpectPoint(rings.GetFigure(1, 0).p0, CDPoint(0, 11), 0);
    ExpectPoint(rings.GetFigure(1, 0).p3, CDPoint(10, 11), 0);
    ExpectPoint(rings.GetFigure(2, 0).p3, CDPoint(3, 3), 0);
    ExpectPoint(rings.GetFigure(3, 0).p1, CDPoint(1, 2), 0);

    // With 0 every figure takes the whole shift, so (1, 2) becomes (3, 9).
    rings.MoveGraph(2, 7, 0);
    ExpectPoint(rings.GetFigure(3, 0).p1, CDPoint(3, 9), 1e-12);
    ExpectPoint(rings.GetFigure(2, 0).p3, CDPoint(5, 10), 1e-12);
}

TEST(RingTransform, RegularPageRunsAxisLinesEdgeToEdge)
{
    CRingArray rings;
    rings.AddLine(CDPoint(50, 20), CDPoint(50, 30));
    rings.AddLine(CDPoint(10, 40), CDPoint(60, 40.000001));
    rings.AddLine(CDPoint(10, 10), CDPoint(20, 30));
    EXPECT_EQ(rings.RegularPage(CDRect(0.0, 0.0, 200.0, 100.0)), 1);
    ExpectPoint(rings.GetFigure(0, 0).p0, CDPoint(50, 0), 0);
    ExpectPoint(rings.GetFigure(0, 0).p3, CDPoint(50, 100), 0);
    ExpectPoint(rings.GetFigure(1, 0).p0, CDPoint(0, 40), 0);
    // The line was off level by 0.000001; it still counts as level and both ends take the y of its
    // start.
    ExpectPoint(rings.GetFigure(1, 0).p3, CDPoint(200, 40), 0);
    ExpectPoint(rings.GetFigure(2, 0).p3, CDPoint(20, 30), 0);
}

TEST(RingTransform, BoxesOfTheWholeSet)
{
    CRingArray empty;
    const CDRect none = empty.GetOutRect();
    EXPECT_EQ(none.left, 0);
    EXPECT_EQ(none.bottom, 0);

    CRingArray rings;
    const tagFIGURE bez = curvesamples::Bezier(CDPoint(0, 0), CDPoint(0, 10), CDPoint(10, 10), CDPoint(10, 0));
    AddOne(rings, bez);
    const RefEllipse tilted{CDPoint(20, -3), 6, 3, 0.5};
    rings.AddEllipse(tilted.centre, tilted.a, tilted.b, tilted.theta);

    double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
    std::vector<CDPoint> pts = curvesamples::BezierSamples(bez);
    const std::vector<CDPoint> ring = tilted.Samples(0, 2 * PI);
    pts.insert(pts.end(), ring.begin(), ring.end());
    for (const CDPoint& p : pts) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    const CDRect exact = rings.GetOutRect();
    EXPECT_NEAR(exact.left, left, 1e-6);
    EXPECT_NEAR(exact.right, right, 1e-6);
    EXPECT_NEAR(exact.top, top, 1e-6);
    // The curve's height at t = 0.5 is 3/8 x 10 + 3/8 x 10 = 7.5, and the ellipse stays above that
    // line. The quick box takes in the control points, hence 10.
    EXPECT_NEAR(exact.bottom, 7.5, 1e-6);
    EXPECT_NEAR(rings.GetQuickOutRect().bottom, 10, 1e-12);
}

TEST(RingTransform, NearestRingFirstAmongEquals)
{
    CRingArray empty;
    int ring = 7;
    // With no rings the index is set to -1, replacing the caller's 7, and the distance is the
    // largest 32-bit integer.
    EXPECT_EQ(empty.GetMinGraphPtDist(CDPoint(0, 0), ring), 2147483647.0);
    EXPECT_EQ(ring, -1);

    CRingArray rings;
    rings.AddLine(CDPoint(0, 10), CDPoint(10, 10));
    rings.AddLine(CDPoint(0, 2), CDPoint(10, 2));
    rings.AddLine(CDPoint(0, -2), CDPoint(10, -2));
    // Rings 1 and 2 are both 2 away; the lower index wins.
    EXPECT_NEAR(rings.GetMinGraphPtDist(CDPoint(5, 0), ring), 2.0, 1e-12);
    EXPECT_EQ(ring, 1);
}

TEST(RingTransform, LengthsAlongRings)
{
    CRingArray rings;
    CArray<CDPoint, CDPoint> square;
    for (const CDPoint& p : {CDPoint(0, 0), CDPoint(10, 0), CDPoint(10, 10), CDPoint(0, 10)})
        square.Add(p);
    rings.AddPolygon(square);
    const tagFIGURE bez = curvesamples::Bezier(CDPoint(0, 0), CDPoint(2, 9), CDPoint(8, -4), CDPoint(11, 3));
    CFigureArray path;
    path.Add(curvesamples::Line(CDPoint(-3, 0), CDPoint(0, 0)));
    path.Add(bez);
    rings.AddNewRing(path);

    CArray<double, double> lengths;
    rings.SetInitLength(lengths);
    // One entry per figure over all rings: four sides, as the polygon closes itself, plus line and
    // Bezier. Each is the running length up to the end of its figure and starts afresh with each
    // ring, so entry 3 is 40 and entry 4 is 3.
    ASSERT_EQ(lengths.GetSize(), 6);
    EXPECT_NEAR(lengths[3], 40, 1e-12);
    EXPECT_NEAR(lengths[4], 3, 1e-12);

    // Figure 2 starts at (10, 10), after two sides of 10; the point (4, 10) lies 6 further along
    // it.
    EXPECT_NEAR(rings.GetDistToStart(lengths, 0, 2, CDPoint(10, 10)), 20, 1e-12);
    EXPECT_NEAR(rings.GetDistToStart(lengths, 0, 2, CDPoint(4, 10)), 26, 1e-9);

    // Along the Bezier up to its point at t = 0.4, by the sampled polyline.
    const std::vector<CDPoint> pts = curvesamples::BezierSamples(bez);
    const size_t upTo = pts.size() * 2 / 5;
    double along = 0.0;
    for (size_t i = 1; i <= upTo; ++i)
        along += std::hypot(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y);
    // The 3 is the line before the curve. Chords are slightly shorter than the curve, which the
    // tolerance allows for.
    EXPECT_NEAR(rings.GetDistToStart(lengths, 1, 1, pts[upTo]), 3 + along, 1e-4);
}

} // namespace ringtransformtest
