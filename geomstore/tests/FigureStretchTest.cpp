/*
 * Compares Stretch with images worked out separately: samples of a reference curve are scaled
 * about a base by StretchOf, and each must lie on the ellipse read back from the stretched figure
 * through OffEllipse. Lines and Beziers are compared point by point instead. Arcs also need their
 * ends, sense and middle checked, because the complementary arc lies on the same ellipse and would
 * pass the sample test. The last two tests use numbers worked out by hand, for circular arcs cut
 * again from their circle and for the axes and angle StretchEllipse leaves in its arguments.
 */
#include "CurveSamples.h"

#include <geomstore/FigureBuild.h>
#include <geomstore/FigureMeasure.h>
#include <geomstore/FigureSplit.h>

#include <geomath/GeoConst.h>

#include <gtest/gtest.h>

#include <cmath>

namespace figurestretchtest {

using curvesamples::PI;
using curvesamples::RefEllipse;

void ExpectPoint(const CDPoint& actual, const CDPoint& expected, double tol)
{
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
}

// The base is the fixed point, and a negative factor mirrors across it. With base (1, 2) and
// factors -0.5 and 3, the point (5, 0) goes to (1 + 4 * -0.5, 2 - 2 * 3) = (-1, -4).
CDPoint StretchOf(const CDPoint& q, const CDPoint& base, double sx, double sy)
{
    return CDPoint(base.x + (q.x - base.x) * sx, base.y + (q.y - base.y) * sy);
}

// How far the point is off the figure's ellipse, in units of the implicit form.
double OffEllipse(tagFIGURE fig, const CDPoint& q)
{
    CDPoint c;
    double ra = 0, rb = 0, theta = 0;
    GetEllipseParas(fig, c, ra, rb, theta);
    const double dx = q.x - c.x, dy = q.y - c.y;
    // Turning the offset back by theta puts it on the ellipse's own axes, so the form below is 0
    // on the curve, -1 at the centre and positive outside.
    const double u = dx * std::cos(theta) + dy * std::sin(theta);
    const double v = -dx * std::sin(theta) + dy * std::cos(theta);
    return u * u / (ra * ra) + v * v / (rb * rb) - 1.0;
}

// Every stretched sample of the reference lies on the stretched figure's ellipse.
void ExpectSamplesOnEllipse(const tagFIGURE& fig, const RefEllipse& ref, double t0, double t1, const CDPoint& base,
                            double sx, double sy)
{
    // Both ends are sampled. The parameters run straight from t0 to t1 with no wrapping, so a
    // caller whose arc passes the zero angle must add the full turn itself.
    for (int i = 0; i <= 64; ++i) {
        const CDPoint q = StretchOf(ref.At(t0 + (t1 - t0) * i / 64), base, sx, sy);
        EXPECT_NEAR(OffEllipse(fig, q), 0.0, 1e-7) << "sample " << i;
    }
}

struct StretchCase {
    RefEllipse ref;
    CDPoint base;
    double sx, sy;
};

TEST(StretchFigure, LinesAndBeziersStretchTheirPoints)
{
    CDPoint origin(0, 0);
    tagFIGURE line = curvesamples::Line(CDPoint(1, 2), CDPoint(-3, 4));
    // A line is defined by p0 and p3 alone. This odd p1 shows that Stretch leaves the unused point
    // as it was; scaled, it would become (14, 7).
    line.p1 = CDPoint(7, 7);
    const tagFIGURE wide = Stretch(line, origin, 2.0, 1.0);
    ExpectPoint(wide.p0, CDPoint(2, 2), 1e-12);
    ExpectPoint(wide.p3, CDPoint(-6, 4), 1e-12);
    ExpectPoint(wide.p1, CDPoint(7, 7), 0.0);

    CDPoint base(1, 2);
    const tagFIGURE bez = curvesamples::Bezier(CDPoint(0, 0), CDPoint(1, 3), CDPoint(4, 3), CDPoint(5, 0));
    const tagFIGURE out = Stretch(bez, base, -0.5, 3.0);
    const CDPoint pts[4] = {bez.p0, bez.p1, bez.p2, bez.p3};
    const CDPoint got[4] = {out.p0, out.p1, out.p2, out.p3};
    for (int i = 0; i < 4; ++i)
        ExpectPoint(got[i], StretchOf(pts[i], base, -0.5, 3.0), 1e-12);
}

// Turned ellipses and unequal or mirroring factors included: the result is
// the image of the ellipse, not an upright approximation of it.
TEST(StretchFigure, WholeEllipsesBecomeTheStretchedShape)
{
    // In order: a circle, an upright ellipse whose longer axis changes, a turned one under unequal
    // factors, a mirrored one, and an equal scaling about a base off the centre.
    const StretchCase cases[] = {
        {{CDPoint(2, 1), 3, 3, 0.0}, CDPoint(0, 0), 2.0, 0.5},
        {{CDPoint(2, 1), 4, 1, 0.0}, CDPoint(1, 1), 0.5, 3.0},
        {{CDPoint(2, 1), 4, 1.5, 0.6}, CDPoint(-1, 3), 2.0, 0.5},
        {{CDPoint(-3, 2), 5, 2, 2.2}, CDPoint(0, 0), -1.0, 1.0},
        {{CDPoint(0, 0), 5, 2, 0.9}, CDPoint(1, 1), 1.5, 1.5},
    };
    for (const StretchCase& c : cases) {
        const tagFIGURE fig = c.ref.Figure(FIGURE_ELLIPSE, 0.4, 0.4, 1);
        CDPoint base = c.base;
        const tagFIGURE out = Stretch(fig, base, c.sx, c.sy);
        EXPECT_EQ(out.nType, FIGURE_ELLIPSE);
        // Unlike an arc, a whole ellipse keeps its sense even in the mirrored case.
        EXPECT_EQ(out.nDirect, 1);
        ExpectPoint(out.p1, StretchOf(c.ref.centre, c.base, c.sx, c.sy), 1e-12);
        ExpectPoint(out.p0, out.p3, 0.0);
        EXPECT_NEAR(OffEllipse(out, out.p0), 0.0, 1e-9);
        ExpectSamplesOnEllipse(out, c.ref, 0.0, 2 * PI, c.base, c.sx, c.sy);
    }
}

// The stretched arc runs between the stretched ends through the stretched
// middle; a mirroring stretch inverts its sense.
TEST(StretchFigure, ArcsBecomeTheStretchedArc)
{
    struct Case {
        StretchCase s;
        double t0, t1;
        int direct;
        // The sense flips when exactly one factor is negative, as with (-1, 1) and (1.5, -2).
        int expectedDirect;
    } cases[] = {
        {{{CDPoint(2, 1), 4, 1.5, 0.6}, CDPoint(-1, 3), 2.0, 0.5}, 0.3, 2.5, 1, 1},
        {{{CDPoint(2, 1), 4, 1.5, 0.6}, CDPoint(-1, 3), 2.0, 0.5}, 0.3, 2.5, 0, 0},
        {{{CDPoint(-3, 2), 5, 2, 0.0}, CDPoint(0, 0), -1.0, 1.0}, 1.0, 4.0, 1, 0},
        {{{CDPoint(-3, 2), 5, 2, 1.2}, CDPoint(2, -1), 1.5, -2.0}, 5.0, 1.0, 1, 0},
        {{{CDPoint(1, 1), 2, 2, 0.0}, CDPoint(0, 0), 3.0, 1.0}, 0.2, 2.0, 1, 1},
        {{{CDPoint(1, 1), 2, 2, 0.0}, CDPoint(1, 1), 2.0, 2.0}, 0.2, 2.0, 1, 1},
    };
    for (const Case& c : cases) {
        const RefEllipse& ref = c.s.ref;
        const tagFIGURE fig = ref.Figure(FIGURE_ARC, c.t0, c.t1, c.direct);
        CDPoint base = c.s.base;
        const tagFIGURE out = Stretch(fig, base, c.s.sx, c.s.sy);
        EXPECT_EQ(out.nType, FIGURE_ARC);
        EXPECT_EQ(out.nDirect, c.expectedDirect);
        ExpectPoint(out.p0, StretchOf(fig.p0, base, c.s.sx, c.s.sy), 1e-9);
        ExpectPoint(out.p3, StretchOf(fig.p3, base, c.s.sx, c.s.sy), 1e-9);
        // The samples need a rising range, so a falling arc is walked from its end back to its
        // start, and a range passing zero gains a full turn. From 5.0 to 1.0 growing becomes 5.0
        // to 7.28, with its middle at 6.14; without the turn the middle would be 3.0, on the
        // opposite side.
        double from = c.t0, to = c.t1;
        if (!c.direct)
            from = c.t1, to = c.t0;
        if (to < from)
            to += 2 * PI;
        ExpectSamplesOnEllipse(out, ref, from, to, base, c.s.sx, c.s.sy);
        tagFIGURE result = out;
        ExpectPoint(GetMiddlePoint(result), StretchOf(ref.At((from + to) / 2), base, c.s.sx, c.s.sy), 1e-6);
    }
}

TEST(StretchFigure, EqualFactorsKeepACircularArcCircular)
{
    const RefEllipse ref = {CDPoint(1, 1), 2, 2, 0.0};
    CDPoint base(1, 1);
    const tagFIGURE out = Stretch(ref.Figure(FIGURE_ARC, 0.2, 2.0, 1), base, 2.0, 2.0);
    // A circle is stored with p2 on the centre p1. The base is that centre, so it stays put while
    // the radius goes from 2 to 4.
    ExpectPoint(out.p2, out.p1, 1e-9);
    ExpectPoint(out.p1, CDPoint(1, 1), 1e-9);
    EXPECT_NEAR((out.p0 - out.p1).GetLength(), 4.0, 1e-9);
}

// Stretching a circular arc about its own middle moves its chord: the circle
// stays and the arc is cut from it again (from the far side once the chord
// passes the middle); a slanted chord is left alone.
TEST(StretchFigure, CircularArcAboutItsMiddleIsRecutFromItsCircle)
{
    // In the first case the middle is (0, 5), so factor 0.5 lifts the chord to y = 2.5, where the
    // circle of radius 5 is sqrt(25 - 6.25) wide on each side. Factor -0.4 takes the chord to y =
    // 7, beyond the middle; the circle then lies about (0, 10), the chord is 3 below that centre
    // and 4 wide on each side, and the sense turns over.
    struct Case {
        CDPoint p0, p3;
        double sx, sy;
        CDPoint newP0, newP3, centre;
        int direct;
    } cases[] = {
        {CDPoint(5, 0), CDPoint(-5, 0), 1.0, 0.5, CDPoint(std::sqrt(18.75), 2.5), CDPoint(-std::sqrt(18.75), 2.5),
         CDPoint(0, 0), 1},
        {CDPoint(5, 0), CDPoint(-5, 0), 1.0, -0.4, CDPoint(4, 7), CDPoint(-4, 7), CDPoint(0, 10), 0},
        {CDPoint(0, -5), CDPoint(0, 5), 0.5, 1.0, CDPoint(2.5, -std::sqrt(18.75)), CDPoint(2.5, std::sqrt(18.75)),
         CDPoint(0, 0), 1},
        {CDPoint(5, 0), CDPoint(0, 5), 0.5, 0.5, CDPoint(5, 0), CDPoint(0, 5), CDPoint(0, 0), 1},
    };
    for (const Case& c : cases) {
        tagFIGURE fig;
        fig.nType = FIGURE_ARC;
        fig.p0 = c.p0;
        fig.p3 = c.p3;
        fig.nDirect = 1;
        CDPoint middle = GetMiddlePoint(fig);
        const tagFIGURE out = Stretch(fig, middle, c.sx, c.sy);
        ExpectPoint(out.p0, c.newP0, 1e-9);
        ExpectPoint(out.p3, c.newP3, 1e-9);
        ExpectPoint(out.p1, c.centre, 1e-9);
        ExpectPoint(out.p2, c.centre, 1e-9);
        EXPECT_EQ(out.nDirect, c.direct);
        tagFIGURE result = out;
        // The middle is the fixed point in each case, including the mirrored one, where the circle
        // changes sides around it.
        EXPECT_NEAR((GetMiddlePoint(result) - middle).GetLength(), 0.0, 1e-7);
    }
}

// Upright ellipses keep the system's angles: a swap of the axes turns theta by
// a quarter less a full turn. Negative angles count by their own axis.
TEST(StretchFigure, UprightEllipseParametersByHand)
{
    // The larger half axis is stored as ra. In the first case the half axes 2 and 1 become 2 and
    // 3, so they swap and theta gains a quarter turn less a full one. Signs of the factors drop
    // out of the lengths, and a circle's old angle is discarded.
    struct Case {
        double ra, rb, theta, sx, sy;
        double newRa, newRb, newTheta;
    } cases[] = {
        {2, 1, 0.0, 1, 3, 3, 2, GEO_HALF_PI - GEO_TWO_PI},
        {1, 1, 0.3, 2, -1, 2, 1, 0.0},
        {2, 1, GEO_HALF_PI, 3, 1, 3, 2, GEO_PI - GEO_TWO_PI},
        {2, 1, GEO_PI, -2, 0.5, 4, 0.5, GEO_PI},
        {2, 1, GEO_PI - GEO_TWO_PI, 2, 1, 4, 1, GEO_PI - GEO_TWO_PI},
        {2, 1, -GEO_HALF_PI, 1, 3, 6, 1, -GEO_HALF_PI},
    };
    for (const Case& c : cases) {
        CDPoint centre(3, 4), base(1, 1);
        // StretchEllipse writes its results over the centre, axes and angle passed in, so each
        // case works on fresh copies.
        double ra = c.ra, rb = c.rb, theta = c.theta;
        EXPECT_EQ(StretchEllipse(centre, ra, rb, theta, base, c.sx, c.sy), 1);
        ExpectPoint(centre, StretchOf(CDPoint(3, 4), base, c.sx, c.sy), 1e-12);
        EXPECT_NEAR(ra, c.newRa, 1e-12);
        EXPECT_NEAR(rb, c.newRb, 1e-12);
        EXPECT_NEAR(theta, c.newTheta, 1e-12);
    }
}

} // namespace figurestretchtest
