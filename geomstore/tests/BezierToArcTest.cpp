// Replacing paths by lines and circular arcs: checked against dense samples of
// the source curves in both directions.
#include <geomstore/BezierToArc.h>

#include "CurveSamples.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

using curvesamples::Bezier;
using curvesamples::DistToPolyline;
using curvesamples::Line;
using curvesamples::PI;
using curvesamples::RefEllipse;

typedef std::vector<CDPoint> Poly;

// Flattening (0.0254) plus the arc test (0.0508), with a little room for the
// stretches between the points the arc test looks at.
const double BOUND = 0.0762 + 0.005;
// Thinning the reference curves by ten keeps the point-to-polyline checks short, as every output
// sample is measured against the whole reference.
const int STRIDE = 10;

// Copies points 0, 10, 20 and so on, then the last point, so a thinned curve still reaches its
// true end. When the size less one is a multiple of ten the last point goes in twice: 21 points
// give 0, 10, 20 and 20 again. The source must not be empty, because back() is read
// unconditionally.
void Append(Poly& to, const Poly& from)
{
    for (size_t i = 0; i < from.size(); i += STRIDE)
        to.push_back(from[i]);
    to.push_back(from.back());
}

// Gives 25 points per figure, both ends included, so neighbouring figures repeat their shared
// joint. Anything that isn't a line is read as a circular arc.
Poly SampleOutput(CFigureArray& figs)
{
    Poly pts;
    const int n = 24;
    for (int i = 0; i < figs.GetSizes(); ++i) {
        const tagFIGURE f = figs.GetAt(i);
        if (f.nType == FIGURE_LINE) {
            for (int k = 0; k <= n; ++k)
                pts.push_back(f.p0 + (f.p3 - f.p0) * (static_cast<double>(k) / n));
            continue;
        }
        // An arc record holds its centre in p1. The radius is taken from p0 alone, so p3 only sets
        // the end angle.
        const CDPoint c = f.p1;
        const double r = (f.p0 - c).GetLength();
        const double a0 = std::atan2(f.p0.y - c.y, f.p0.x - c.x);
        const double a1 = std::atan2(f.p3.y - c.y, f.p3.x - c.x);
        // The sweep is measured in the direction of travel, wrapped to be non-negative, and gets
        // its sign back afterwards. Counter-clockwise from 170 to -170 degrees gives -340, wrapped
        // to 20; clockwise from 90 to 0 gives 90, then -90. Equal ends give a sweep of 0, so they
        // sample as one point.
        double sweep = f.nDirect ? a1 - a0 : a0 - a1;
        while (sweep < 0)
            sweep += 2 * PI;
        if (!f.nDirect)
            sweep = -sweep;
        for (int k = 0; k <= n; ++k) {
            const double a = a0 + sweep * k / n;
            pts.push_back(CDPoint(c.x + r * std::cos(a), c.y + r * std::sin(a)));
        }
    }
    return pts;
}

// One path to convert: build fills the input figures and, alongside, a dense polyline of the same
// path to measure against.
struct ArcCase {
    const char* name;
    std::function<void(CFigureArray&, Poly&)> build;
};

// The order matters: StraightRunsBecomeLines picks the line, arc, line case by its index 2.
const ArcCase CASES[] = {
    {"circle",
     [](CFigureArray& f, Poly& ref) {
         const RefEllipse c{CDPoint(3, -2), 10, 10, 0};
         f.Add(c.Figure(FIGURE_ELLIPSE, 0, 2 * PI, 1));
         Append(ref, c.Samples(0, 2 * PI));
     }},
    {"S-shaped Bezier",
     [](CFigureArray& f, Poly& ref) {
         f.Add(Bezier(CDPoint(0, 0), CDPoint(10, 20), CDPoint(20, -20), CDPoint(30, 0)));
         Append(ref, curvesamples::BezierSamples(f.GetAt(0)));
     }},
    {"line, falling arc, line",
     [](CFigureArray& f, Poly& ref) {
         // The quarter turn about (20, -5) runs from (20, 0) to (25, -5), so both lines meet it
         // tangentially and no corner marks where the arc begins or ends.
         const RefEllipse c{CDPoint(20, -5), 5, 5, 0};
         f.Add(Line(CDPoint(0, 0), CDPoint(20, 0)));
         f.Add(c.Figure(FIGURE_ARC, 0.5 * PI, 0, 0));
         f.Add(Line(CDPoint(25, -5), CDPoint(25, -20)));
         // The straight parts need only their far ends here, since the arc samples supply (20, 0)
         // and (25, -5).
         ref.push_back(CDPoint(0, 0));
         Append(ref, c.Samples(0.5 * PI, 0));
         ref.push_back(CDPoint(25, -20));
     }},
    {"noisy wave of short lines",
     [](CFigureArray& f, Poly& ref) {
         // A fixed seed and unsigned arithmetic, which wraps by definition, give the same noise on
         // each run.
         unsigned seed = 12345;
         CDPoint prev(0, 0);
         ref.push_back(prev);
         for (int i = 1; i <= 150; ++i) {
             seed = seed * 1103515245u + 12345u;
             // The remainder 0 to 999 maps to offsets from -0.02 to just under 0.02, which is less
             // than the flattening tolerance in BOUND.
             const double noise = ((seed >> 16) % 1000) / 1000.0 * 0.04 - 0.02;
             const CDPoint next(i * 0.3, 4 * std::sin(i * 0.05) + noise);
             f.Add(Line(prev, next));
             ref.push_back(next);
             prev = next;
         }
     }},
};

TEST(BezierToArc, FollowsThePathWithJoinedLinesAndArcs)
{
    for (const ArcCase& c : CASES) {
        SCOPED_TRACE(c.name);
        CFigureArray in;
        Poly ref;
        c.build(in, ref);
        CFigureArray out;
        ChangeBezierToArc(out, in, 0.0);
        const int n = out.GetSizes();
        ASSERT_GT(n, 0);
        // The path's ends must survive the conversion; only points between them may move.
        EXPECT_TRUE(out.GetAt(0).p0 == in.GetAt(0).p0);
        EXPECT_TRUE(out.GetAt(n - 1).p3 == in.GetAt(in.GetSizes() - 1).p3);
        for (int i = 0; i < n; ++i) {
            const tagFIGURE f = out.GetAt(i);
            ASSERT_TRUE(f.nType == FIGURE_LINE || f.nType == FIGURE_ARC);
            // For an arc both inner points hold the centre; for a line they only have to agree
            // with each other.
            EXPECT_TRUE(f.p1 == f.p2);
            if (i + 1 < n) {
                EXPECT_TRUE(f.p3 == out.GetAt(i + 1).p0) << "figure " << i;
            }
        }
        const Poly got = SampleOutput(out);
        // Measures how far the output strays from the source. This alone would pass an output that
        // leaves out part of the path, so the next loop measures from the source back to the
        // output.
        double worstOut = 0.0;
        for (const CDPoint& p : got)
            worstOut = std::max(worstOut, DistToPolyline(p, ref));
        double worstIn = 0.0;
        for (const CDPoint& p : ref)
            worstIn = std::max(worstIn, DistToPolyline(p, got));
        EXPECT_LT(worstOut, BOUND);
        EXPECT_LT(worstIn, BOUND);
    }
}

TEST(BezierToArc, StraightRunsBecomeLines)
{
    CFigureArray in;
    in.Add(Line(CDPoint(0, 0), CDPoint(20, 0)));
    CFigureArray out;
    ChangeBezierToArc(out, in, 0.0);
    ASSERT_EQ(1, out.GetSizes());
    EXPECT_EQ(FIGURE_LINE, out.GetAt(0).nType);
    EXPECT_TRUE(out.GetAt(0).p3 == CDPoint(20, 0));

    // Collinear pieces merge; the corner stays.
    CFigureArray corner;
    // The joint at (5, 0) has to vanish while the right angle at (10, 0) stays, so three lines
    // become two.
    corner.Add(Line(CDPoint(0, 0), CDPoint(5, 0)));
    corner.Add(Line(CDPoint(5, 0), CDPoint(10, 0)));
    corner.Add(Line(CDPoint(10, 0), CDPoint(10, 8)));
    CFigureArray bent;
    ChangeBezierToArc(bent, corner, 0.0);
    ASSERT_EQ(2, bent.GetSizes());
    EXPECT_TRUE(bent.GetAt(0).p3 == CDPoint(10, 0));
    EXPECT_EQ(FIGURE_LINE, bent.GetAt(1).nType);

    // The straight stretches around an arc come back as single lines.
    CFigureArray mixed;
    Poly ignored;
    CASES[2].build(mixed, ignored);
    CFigureArray fitted;
    ChangeBezierToArc(fitted, mixed, 0.0);
    // Only the outer figures are checked, which leaves open how many arcs the quarter turn in the
    // middle becomes.
    const tagFIGURE first = fitted.GetAt(0);
    const tagFIGURE last = fitted.GetAt(fitted.GetSizes() - 1);
    EXPECT_EQ(FIGURE_LINE, first.nType);
    EXPECT_TRUE(first.p3 == CDPoint(20, 0));
    EXPECT_EQ(FIGURE_LINE, last.nType);
    EXPECT_TRUE(last.p0 == CDPoint(25, -5));
}

TEST(BezierToArc, RingsConvertOneByOne)
{
    // A curve closed by a line and a full ellipse go in as two rings; they must come out in the
    // same order, each starting where it did. The ellipse starts at angle 0, which is (50 + 5,
    // 50).
    CRingArray in;
    CFigureArray a;
    a.Add(Bezier(CDPoint(0, 0), CDPoint(0, 10), CDPoint(10, 10), CDPoint(10, 0)));
    a.Add(Line(CDPoint(10, 0), CDPoint(0, 0)));
    in.AddNewRing(a);
    in.AddEllipse(CDPoint(50, 50), 5, 5, 0);
    CRingArray out;
    ChangeBezierToArc(out, in, 0.0);
    ASSERT_EQ(2, out.GetRingNumbers());
    EXPECT_TRUE(out.GetFigure(0, 0).p0 == CDPoint(0, 0));
    EXPECT_TRUE(out.GetFigure(1, 0).p0 == CDPoint(55, 50));
    for (int r = 0; r < 2; ++r) {
        const int n = out.GetRingFigureNumber(r);
        // Each ring has to close again after its figures were replaced.
        EXPECT_TRUE(out.GetFigure(r, 0).p0 == out.GetFigure(r, n - 1).p3);
    }
}

TEST(BezierToArc, CentreOfThreePoints)
{
    // The starting value (7, 7) lies far from the expected centre (1, 0), so a call that wrote
    // nothing would show up.
    CDPoint centre(7, 7);
    CDPoint a(0, 0), b(1, 1), c(2, 0);
    EXPECT_EQ(1, GetMaybeCenter(centre, a, b, c));
    EXPECT_NEAR(1.0, centre.x, 1e-9);
    EXPECT_NEAR(0.0, centre.y, 1e-9);

    // Points without a single circle through them: three on one diagonal, then the first two
    // equal, then the last two equal. Each must return 0 and leave the centre argument as it was.
    struct {
        CDPoint a, b, c;
    } none[] = {{{0, 0}, {1, 1}, {3, 3}}, {{0, 0}, {0, 0}, {2, 1}}, {{0, 0}, {2, 1}, {2, 1}}};
    for (auto& t : none) {
        CDPoint kept(7, 7);
        EXPECT_EQ(0, GetMaybeCenter(kept, t.a, t.b, t.c));
        EXPECT_TRUE(kept == CDPoint(7, 7));
    }
}

TEST(BezierToArc, ChordAgainstCircle)
{
    CDPoint o(0, 0);
    CDPoint a(1, 0), b(0, 1);
    // The chord of a quarter turn on the unit circle has its middle at 0.707 from the centre, so
    // it lies 0.293 inside the circle, well over the tolerance.
    EXPECT_EQ(0, IsPartOfArc(o, a, b, 0.0508));
    // A chord of 0.5 rad on a circle of radius 10: sagitta 0.312; of 0.1 rad: 0.0125.
    CDPoint p(10, 0);
    CDPoint wide(10 * std::cos(0.5), 10 * std::sin(0.5));
    CDPoint narrow(10 * std::cos(0.1), 10 * std::sin(0.1));
    EXPECT_EQ(0, IsPartOfArc(o, p, wide, 0.0508));
    EXPECT_EQ(1, IsPartOfArc(o, p, narrow, 0.0508));
}

} // namespace
