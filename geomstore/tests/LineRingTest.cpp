/*
 * Runs GetLineRing, which turns rings of lines and curves into rings of lines and lists the input
 * ring each one came from. The results are read back as vertex lists and measured both ways
 * against dense samples of the input figures. Further tests cover rings too short to keep, empty
 * input and an arc stored in either direction.
 */
#include <geomstore/FigureMeasure.h>
#include <geomstore/LineRing.h>
#include <geomstore/RingArray.h>

#include "CurveSamples.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace curvesamples;

namespace {

typedef CArray<CDPoint, CDPoint> CPointList;

// Dense samples of an ellipse or arc record from p0 to p3 in its sense of travel.
std::vector<CDPoint> ArcSamples(const RefEllipse& e, double t0, double t1, int direct)
{
    // Angles that do not already run the way of direct are moved by a full turn, so equal angles
    // give a whole ellipse.
    if (direct)
        return e.Samples(t0, t1 > t0 ? t1 : t1 + 2 * PI);
    return e.Samples(t0, t1 < t0 ? t1 : t1 - 2 * PI);
}

// Takes the first line's start and then each line's end, so a ring of n lines gives n + 1 points
// and a closed one repeats its first. This relies on the lines joining end to end.
std::vector<CDPoint> Vertices(const CRingArray& rings, int ring)
{
    std::vector<CDPoint> pts;
    for (int j = 0; j < rings.GetRingFigureNumber(ring); ++j) {
        const tagFIGURE f = rings.GetFigure(ring, j);
        if (j == 0)
            pts.push_back(f.p0);
        pts.push_back(f.p3);
    }
    return pts;
}

// Measures one way only, at every step-th point of from, and gives 0 when from is empty.
double MaxDist(const std::vector<CDPoint>& from, const std::vector<CDPoint>& to, size_t step)
{
    double worst = 0;
    for (size_t i = 0; i < from.size(); i += step)
        worst = std::max(worst, DistToPolyline(from[i], to));
    return worst;
}

TEST(GetLineRing, RingsFollowTheirFiguresWithinTheTolerance)
{
    const RefEllipse turned{CDPoint(3, -2), 6, 2.5, 0.6};
    const tagFIGURE bez = Bezier(CDPoint(20, 0), CDPoint(24, 9), CDPoint(30, -6), CDPoint(34, 2));
    const tagFIGURE arcBack = turned.Figure(FIGURE_ARC, 2.9, 0.4, 0);
    const double tol = 0.01;

    CRingArray in;
    in.AddEllipse(turned.centre, turned.a, turned.b, turned.theta);
    CFigureArray path;
    path.Add(Line(CDPoint(34, 2), CDPoint(20, 0)));
    path.Add(bez);
    in.AddNewRing(path);
    path.RemoveAll();
    path.Add(Line(turned.At(0.4), turned.At(2.9)));
    path.Add(arcBack);
    in.AddNewRing(path);

    // One polyline for each input ring, in the order and direction of its figures.
    std::vector<std::vector<CDPoint>> expected(3);
    expected[0] = turned.Samples(0, 2 * PI);
    expected[1] = {CDPoint(34, 2), CDPoint(20, 0)};
    for (const CDPoint& p : BezierSamples(bez))
        expected[1].push_back(p);
    expected[2] = {turned.At(0.4)};
    for (const CDPoint& p : ArcSamples(turned, 2.9, 0.4, 0))
        expected[2].push_back(p);

    CRingArray out;
    // Both outputs start with content of their own; the counts of 3 below show that the call
    // replaces it rather than appending.
    out.AddLine(CDPoint(0, 0), CDPoint(1, 1));
    CWordArray sources;
    sources.Add(42);
    GetLineRing(out, sources, in, tol);
    ASSERT_EQ(out.GetRingNumbers(), 3);
    ASSERT_EQ(sources.GetSize(), 3);
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(testing::Message() << "ring " << r);
        EXPECT_EQ(sources[r], r);
        const std::vector<CDPoint> poly = Vertices(out, r);
        EXPECT_LT(MaxDist(expected[r], poly, 37), tol + 1e-9);
        // The vertices must lie on the figures themselves; only the chords between them may use up
        // the tolerance.
        EXPECT_LT(MaxDist(poly, expected[r], 1), 1e-6);
        for (int j = 0; j < out.GetRingFigureNumber(r); ++j) {
            const tagFIGURE f = out.GetFigure(r, j);
            EXPECT_EQ(f.nType, FIGURE_LINE);
            if (j > 0) {
                EXPECT_EQ(f.p0.x, out.GetFigure(r, j - 1).p3.x);
                EXPECT_EQ(f.p0.y, out.GetFigure(r, j - 1).p3.y);
            }
        }
    }
    // Each line names the figure of its ring it was made from.
    EXPECT_EQ(out.GetFigure(1, 0).nDirect, 0);
    EXPECT_EQ(out.GetFigure(1, 1).nDirect, 1);
    EXPECT_EQ(out.GetFigure(2, out.GetRingFigureNumber(2) - 1).nDirect, 1);
}

TEST(GetLineRing, ShortRingsAreDroppedAndTheIndexListSkipsThem)
{
    CRingArray in;
    CPointList pts;
    pts.Add(CDPoint(0, 0));
    pts.Add(CDPoint(5, 0));
    pts.Add(CDPoint(0, 0));
    // Three points make two lines, out to (5, 0) and back.
    in.AddPolyline(pts);
    in.AddPolygon(pts);
    // The earlier points are still in the list, so the third ring has five points and four lines,
    // one just 0.000004 long.
    pts.Add(CDPoint(0, 0.000004));
    pts.Add(CDPoint(2, 3));
    in.AddPolyline(pts);

    CRingArray out;
    CWordArray sources;
    GetLineRing(out, sources, in, 0.01);
    ASSERT_EQ(out.GetRingNumbers(), 1);
    ASSERT_EQ(sources.GetSize(), 1);
    EXPECT_EQ(sources[0], 2);
    // A zero-length line is still a line of the ring.
    EXPECT_EQ(out.GetRingFigureNumber(0), 4);

    CRingArray none;
    // The outputs still hold the ring found above, and an empty input must clear them.
    GetLineRing(out, sources, none, 0.01);
    EXPECT_EQ(out.GetRingNumbers(), 0);
    EXPECT_EQ(sources.GetSize(), 0);
}

TEST(GetLineRing, AnArcStoredBackwardsGivesTheSamePointsInReverse)
{
    const RefEllipse e{CDPoint(1, 1), 4, 2, 0.3};
    CFigureArray path;
    CRingArray in;
    path.Add(e.Figure(FIGURE_ARC, 0.5, 2.5, 0));
    in.AddNewRing(path);
    path.RemoveAll();
    // Falling from 0.5 to 2.5 and growing from 2.5 to 0.5 cover the same stretch, about 4.28
    // radians.
    path.Add(e.Figure(FIGURE_ARC, 2.5, 0.5, 1));
    in.AddNewRing(path);

    CRingArray out;
    CWordArray sources;
    GetLineRing(out, sources, in, 0.001);
    ASSERT_EQ(out.GetRingNumbers(), 2);
    const std::vector<CDPoint> a = Vertices(out, 0);
    const std::vector<CDPoint> b = Vertices(out, 1);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_NEAR(a[i].x, b[b.size() - 1 - i].x, 1e-9);
        EXPECT_NEAR(a[i].y, b[b.size() - 1 - i].y, 1e-9);
    }
}

} // namespace
