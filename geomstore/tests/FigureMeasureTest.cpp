/*
 * Tests measuring and reversing figures: ellipse axes, arc length, the point at a given length,
 * bounding boxes, distance and running a path backwards. One shared table pairs a figure of each
 * kind with dense samples of its curve, and most tests walk that table, comparing a computed value
 * with the same quantity taken from the samples. Values with a short closed form, clamping, flat
 * boxes and unknown types are checked on small figures built in place.
 */
#include <geomstore/FigureMeasure.h>

#include "CurveSamples.h"

#include <geomath/GeoConst.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace curvesamples;

namespace {

struct MeasureCase {
    const char* name;
    tagFIGURE figure;
    // The order matters: the first and last samples stand for the figure's ends, and walking along
    // the samples gives both the expected point at a length and the direction of travel.
    std::vector<CDPoint> curve; // dense samples from p0 to p3 in the way of travel
    double heading;             // 1 when the direction points the way of travel, -1 against it
};

const RefEllipse TURNED{CDPoint(3, -2), 6, 2.5, 0.6};
const RefEllipse CIRCLE{CDPoint(-4, 7), 3, 3, 0};

// Gives SAMPLES + 1 points with both ends included. The two end points alone would do for a
// distance, but the point test needs samples on both sides of the one it looks up.
std::vector<CDPoint> LineSamples(const CDPoint& a, const CDPoint& b)
{
    std::vector<CDPoint> pts;
    for (int i = 0; i <= SAMPLES; ++i)
        pts.push_back(a + (b - a) * (static_cast<double>(i) / SAMPLES));
    return pts;
}

std::vector<MeasureCase> Cases()
{
    const tagFIGURE bez = Bezier(CDPoint(1, 1), CDPoint(2, 9), CDPoint(11, -4), CDPoint(8, 6));
    tagFIGURE circle = CIRCLE.Figure(FIGURE_ARC, 0.4, 2.5, 1);
    // A circular arc whose two inner points coincide, so they give no axis direction.
    circle.p2 = circle.p1;
    // Angles are unwrapped to match each arc's sense: the growing arc passes zero, from 5.5 up to
    // 1.2 + 2 PI = 7.48, while the falling one goes straight down from 2.0 to -0.9.
    return {
        {"line", Line(CDPoint(-2, 3), CDPoint(7, -5)), LineSamples(CDPoint(-2, 3), CDPoint(7, -5)), 1},
        // A whole ellipse with flag 1 reports the heading against its walk.
        {"ellipse", TURNED.Figure(FIGURE_ELLIPSE, 1.1, 1.1, 1), TURNED.Samples(1.1, 1.1 + 2 * PI), -1},
        {"arc growing", TURNED.Figure(FIGURE_ARC, 5.5, 1.2, 1), TURNED.Samples(5.5, 1.2 + 2 * PI), 1},
        {"arc falling", TURNED.Figure(FIGURE_ARC, 2.0, -0.9, 0), TURNED.Samples(2.0, -0.9), 1},
        {"circular arc", circle, CIRCLE.Samples(0.4, 2.5), 1},
        {"bezier", bez, BezierSamples(bez), 1},
    };
}

// Chords cut corners, so for a curve the sum falls slightly short of the true length; callers
// therefore allow a relative error. Fewer than two points give 0.
double PolyLength(const std::vector<CDPoint>& pts)
{
    double total = 0;
    for (size_t i = 1; i < pts.size(); ++i)
        total += std::hypot(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y);
    return total;
}

// The sample index reached after walking a length along the polyline.
size_t IndexAtLength(const std::vector<CDPoint>& pts, double length)
{
    // Returns the far end of the segment in which the length is reached, so at least 1 when there
    // are two or more points. A length beyond the total gives the last index, which has no
    // following sample.
    double walked = 0;
    for (size_t i = 1; i < pts.size(); ++i) {
        walked += std::hypot(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y);
        if (walked >= length)
            return i;
    }
    return pts.size() - 1;
}

CDRect SampleBox(const std::vector<CDPoint>& pts)
{
    // Starts from the first point, so the list must not be empty.
    CDRect box(pts[0], pts[0]);
    for (const CDPoint& p : pts) {
        box.left = std::min(box.left, p.x);
        box.right = std::max(box.right, p.x);
        box.top = std::min(box.top, p.y);
        box.bottom = std::max(box.bottom, p.y);
    }
    return box;
}

double Dot(const CDPoint& a, const CDPoint& b)
{
    // Dividing by both lengths leaves the cosine of the angle between the vectors: 1 for the same
    // direction, -1 for opposite ones. Neither vector may have zero length.
    return (a.x * b.x + a.y * b.y) / (a.GetLength() * b.GetLength());
}

void ExpectNear(const CDPoint& got, const CDPoint& want, double tol)
{
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
}

} // namespace

TEST(FigureMeasure, EllipseParasRecoverTheAxes)
{
    tagFIGURE turned = TURNED.Figure(FIGURE_ARC, 2.3, 4.0, 1);
    CDPoint c;
    double ra, rb, theta;
    GetEllipseParas(turned, c, ra, rb, theta);
    ExpectNear(c, TURNED.centre, 1e-12);
    EXPECT_NEAR(ra, 6, 1e-9);
    EXPECT_NEAR(rb, 2.5, 1e-9);
    EXPECT_NEAR(theta, 0.6, 1e-9);

    tagFIGURE circle = CIRCLE.Figure(FIGURE_ELLIPSE, 0.8, 0.8, 1);
    // With both inner points equal there is no axis to measure an angle from, and the angle must
    // then be exactly 0.
    circle.p2 = circle.p1;
    GetEllipseParas(circle, c, ra, rb, theta);
    EXPECT_EQ(theta, 0.0);
    EXPECT_NEAR(ra, 3, 1e-12);
    EXPECT_NEAR(rb, 3, 1e-12);
}

TEST(FigureMeasure, LengthsMatchDenseSampling)
{
    CFigureArray path;
    double sum = 0;
    for (const MeasureCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const double want = PolyLength(c.curve);
        EXPECT_NEAR(GetLineLength(c.figure), want, 1e-4 * want);
        // The figures do not join end to end; the array's length is just the sum of its members'
        // lengths, gaps not counted.
        path.Add(c.figure);
        sum += want;
    }
    EXPECT_NEAR(GetLineLength(path), sum, 1e-4 * sum);
    tagFIGURE unknown;
    unknown.nType = 3;
    unknown.p3 = CDPoint(5, 5);
    EXPECT_EQ(GetLineLength(unknown), 0.0);
}

// Every kind starts at p0, ends at p3, and between them lies on the curve at
// the given arc length.
TEST(FigureMeasure, FigurePointWalksTheCurve)
{
    for (MeasureCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const double total = PolyLength(c.curve);
        CDPoint point, dir;
        GetFigurePoint(c.figure, point, dir, 0);
        ExpectNear(point, c.curve.front(), 1e-6);
        GetFigurePoint(c.figure, point, dir, GetLineLength(c.figure));
        ExpectNear(point, c.curve.back(), 1e-4);

        // The fractions stay clear of 0 and 1 so that the samples at i - 1 and i + 1 both exist.
        for (double f : {0.2, 0.55, 0.9}) {
            GetFigurePoint(c.figure, point, dir, f * total);
            const size_t i = IndexAtLength(c.curve, f * total);
            const CDPoint& at = c.curve[i];
            // The looked-up sample is rounded up to the next one along the curve, so the tolerance
            // has to leave room for a sample step.
            EXPECT_LT(std::hypot(point.x - at.x, point.y - at.y), 2e-3 * total) << "at " << f;
            // The chord between the neighbouring samples approximates the tangent in the way of
            // travel, to be matched with or against the reported direction.
            const CDPoint travel = c.curve[i + 1] - c.curve[i - 1];
            EXPECT_NEAR(Dot(dir, travel), c.heading, 1e-3) << "at " << f;
        }
    }
}

TEST(FigureMeasure, FallingArcPointIsReversedArcPointFromTheOtherEnd)
{
    tagFIGURE arc = TURNED.Figure(FIGURE_ARC, 2.0, -0.9, 0);
    tagFIGURE reversed = arc;
    ReverseFig(reversed);
    const double total = GetLineLength(arc);
    for (double d : {0.5, 3.0, 7.5}) {
        CDPoint a, b, da, db;
        GetFigurePoint(arc, a, da, d);
        // Reversal swaps the ends, so the point at d from one end lies at total - d from the
        // other.
        GetFigurePoint(reversed, b, db, total - d);
        ExpectNear(a, b, 1e-6);
    }
}

TEST(FigureMeasure, LinePointStaysOnTheSegment)
{
    tagFIGURE line = Line(CDPoint(0, 0), CDPoint(3, 4));
    CDPoint point, dir;
    // The segment is 5 long, so 9 runs past its end and stops at (3, 4), and -2 stops at the
    // start.
    GetFigurePoint(line, point, dir, 9);
    ExpectNear(point, CDPoint(3, 4), 1e-12);
    GetFigurePoint(line, point, dir, -2);
    ExpectNear(point, CDPoint(0, 0), 1e-12);
}

TEST(FigureMeasure, ExactBoxesMatchDenseSampling)
{
    for (MeasureCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const CDRect want = SampleBox(c.curve);
        const CDRect got = GetOutRect(c.figure);
        // A line's extremes are its ends, which are among the samples. A curve's extremes may fall
        // between two samples, hence the looser bound.
        const double tol = c.figure.nType == FIGURE_LINE ? 1e-12 : 1e-5;
        EXPECT_NEAR(got.left, want.left, tol);
        EXPECT_NEAR(got.right, want.right, tol);
        EXPECT_NEAR(got.top, want.top, tol);
        EXPECT_NEAR(got.bottom, want.bottom, tol);
        const CDRect quick = GetQuickOutRect(c.figure);
        // The quick box may be larger than the exact one but must never cut into it.
        EXPECT_TRUE(quick.left <= got.left && quick.right >= got.right && quick.top <= got.top &&
                    quick.bottom >= got.bottom);
    }
}

TEST(FigureMeasure, BoxEdgeCases)
{
    // The ends run from right to left, yet the box must still have left below right. The flat
    // direction alone is widened, by 2e-5 each way.
    tagFIGURE flat = Line(CDPoint(10, 5), CDPoint(0, 5));
    CDRect box = GetOutRect(flat);
    EXPECT_EQ(box.left, 0.0);
    EXPECT_EQ(box.right, 10.0);
    EXPECT_DOUBLE_EQ(box.top, 5 - 2e-5);
    EXPECT_DOUBLE_EQ(box.bottom, 5 + 2e-5);

    tagFIGURE dot = Line(CDPoint(1, 2), CDPoint(1, 2));
    box = GetOutRect(dot);
    EXPECT_NEAR(box.Width(), 4e-5, 1e-15);
    EXPECT_NEAR(box.Height(), 4e-5, 1e-15);

    // Here y(t) = 30 t (1 - t), which peaks at 7.5 for t = 0.5. The quick box takes in the control
    // points and so reaches 10.
    tagFIGURE hump = Bezier(CDPoint(0, 0), CDPoint(0, 10), CDPoint(10, 10), CDPoint(10, 0));
    EXPECT_EQ(GetQuickOutRect(hump).bottom, 10.0);
    EXPECT_NEAR(GetOutRect(hump).bottom, 7.5, 1e-9);

    // Inner control points on the ends' box: the box is the ends' exactly;
    // one just outside still grows it by the curve's reach.
    tagFIGURE quarter = Bezier(CDPoint(0, 0), CDPoint(5.5, 0), CDPoint(10, 4.5), CDPoint(10, 10));
    box = GetOutRect(quarter);
    EXPECT_TRUE(box.left == 0 && box.right == 10 && box.top == 0 && box.bottom == 10);
    // Now y(t) = -1.2 t + 15.9 t^2 - 4.7 t^3. Its minimum, near t = 0.038, is about -0.023, far
    // short of the control point's own -0.4.
    quarter.p1.y = -0.4;
    EXPECT_NEAR(GetOutRect(quarter).top, -0.0229006263, 1e-9);

    tagFIGURE unknown = Line(CDPoint(1, 2), CDPoint(3, 4));
    unknown.nType = 2;
    box = GetOutRect(unknown);
    EXPECT_TRUE(box.left == 0 && box.right == 0 && box.top == 0 && box.bottom == 0);
}

TEST(FigureMeasure, DistanceMatchesDenseSampling)
{
    const CDPoint probes[] = {CDPoint(0, 0), CDPoint(5.3, 1.7), CDPoint(-6, 9), CDPoint(12, -8)};
    for (MeasureCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        for (CDPoint p : probes)
            EXPECT_NEAR(GetDistToFigure(p, c.figure), DistToPolyline(p, c.curve), 1e-4);
    }
}

TEST(FigureMeasure, ReversalRoundTripsAndRunsThePathBackwards)
{
    CFigureArray path;
    const std::vector<MeasureCase> cases = Cases();
    for (const MeasureCase& c : cases)
        path.Add(c.figure);
    for (const MeasureCase& c : cases) {
        SCOPED_TRACE(c.name);
        tagFIGURE fig = c.figure;
        ReverseFig(fig);
        if (fig.nType != FIGURE_ELLIPSE) {
            CDPoint point, dir;
            GetFigurePoint(fig, point, dir, 0.3 * GetLineLength(fig));
            EXPECT_LT(DistToPolyline(point, c.curve), 1e-4);
            ExpectNear(fig.p0, c.curve.back(), 1e-9);
        }
        ReverseFig(fig);
        // Reversing twice must restore the figure byte for byte, so reversal can't recompute
        // points with rounding arithmetic.
        EXPECT_EQ(0, std::memcmp(&fig, &c.figure, sizeof fig));
    }

    ReverseFigureArray(path);
    const int n = path.GetSizes();
    for (int i = 0; i < n; ++i) {
        // Both the order and the figures themselves are reversed: of six figures, the first ends
        // up at index 5, and reversing it once more must give the original back.
        tagFIGURE back = path.GetAt(n - 1 - i);
        ReverseFig(back);
        const tagFIGURE original = cases[i].figure;
        EXPECT_EQ(0, std::memcmp(&back, &original, sizeof back)) << i;
    }
}

TEST(FigureMeasure, BezierParasAppend)
{
    const tagFIGURE bez = Bezier(CDPoint(1, 2), CDPoint(3, 4), CDPoint(5, 6), CDPoint(7, 8));
    CArray<CDPoint, CDPoint> pts;
    // A point already in the array must survive: the four Bezier points go in after it, at indices
    // 1 to 4, making five.
    pts.Add(CDPoint(-1, -1));
    GetBezierParas(bez, pts);
    ASSERT_EQ(pts.GetSize(), 5);
    ExpectNear(pts[1], bez.p0, 0);
    ExpectNear(pts[4], bez.p3, 0);
}
