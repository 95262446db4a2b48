/*
 * Checks how ring sets answer whether points and figures lie inside them, and which rings count as
 * outer. Curved and polygonal shapes are built twice in step, once as the figures handed to
 * CRingArray and once as a dense polygon. An even-odd count on that polygon gives the expected
 * answer over a grid of points. The places such a count cannot settle, such as points on a ring
 * and rays that graze a curve or run through a corner, have answers written out by hand. So do the
 * tests of whole figures, spline crossings and outer rings.
 */
#include <geomstore/Containment.h>
#include <geomstore/RingArray.h>

#include "CurveSamples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace curvesamples;

namespace {

// Steps along each sampled curve. On a full circle of radius 2 a step turns 0.00314 radians, so a
// chord strays from the arc by about 2 * 0.00314^2 / 8 = 2.5e-6, far less than the 1e-3 band the
// grid test leaves out.
const int kRefSamples = 2000;

// One ring as the system stores it, with a dense polygon of the same outline
// made from closed forms.
struct RefRing {
    // Pieces must be appended in order around the ring, each starting where the last one ended,
    // since nothing here sorts or joins them.
    std::vector<tagFIGURE> figures;
    // Closed implicitly: RefCrossings joins the last point to the first.
    std::vector<CDPoint> outline;
};

// Both ends go into the outline, so a corner shared by two lines appears twice. The edge of zero
// length between the copies does no harm, because its ends are on the same side of every ray and
// RefCrossings skips it.
void AppendLine(RefRing& ring, CDPoint a, CDPoint b)
{
    ring.figures.push_back(Line(a, b));
    ring.outline.push_back(a);
    ring.outline.push_back(b);
}

// The outline comes from the Bernstein weights, independently of the curve code under test. The
// loop includes both ends, and at t = 0 and t = 1 the weights give exactly a and d, so
// neighbouring pieces meet without a gap.
void AppendBezier(RefRing& ring, CDPoint a, CDPoint b, CDPoint c, CDPoint d)
{
    const tagFIGURE fig = Bezier(a, b, c, d);
    ring.figures.push_back(fig);
    for (int i = 0; i <= kRefSamples; ++i) {
        const double t = static_cast<double>(i) / kRefSamples;
        const double s = 1 - t;
        const double w0 = s * s * s, w1 = 3 * s * s * t, w2 = 3 * s * t * t, w3 = t * t * t;
        ring.outline.push_back(
            CDPoint(w0 * a.x + w1 * b.x + w2 * c.x + w3 * d.x, w0 * a.y + w1 * b.y + w2 * c.y + w3 * d.y));
    }
}

// The stretch of eccentric angle from t0 to t1 (falling when t1 < t0).
void AppendEllipse(RefRing& ring, const RefEllipse& e, short type, double t0, double t1, int direct)
{
    // The caller has to keep direct in step with the angles: the calls here pass 1 when t rises
    // and 0 when it falls. The outline follows t0 and t1 alone, so a mismatch would make the two
    // descriptions differ.
    ring.figures.push_back(e.Figure(type, t0, t1, direct));
    for (int i = 0; i <= kRefSamples; ++i)
        ring.outline.push_back(e.At(t0 + (t1 - t0) * i / kRefSamples));
}

RefRing Polygon(const std::vector<CDPoint>& corners)
{
    RefRing ring;
    // The index wraps round, so the last corner is joined to the first and callers must not repeat
    // the first corner.
    for (size_t i = 0; i < corners.size(); ++i)
        AppendLine(ring, corners[i], corners[(i + 1) % corners.size()]);
    return ring;
}

void AddRing(CRingArray& rings, const RefRing& ring)
{
    // Just the figures reach the ring set; the outline stays behind as the independent reference.
    CFigureArray figures;
    for (const tagFIGURE& fig : ring.figures)
        figures.Add(fig);
    rings.AddNewRing(figures);
}

// Even-odd crossing number of a closed polygon, each edge half-open in y.
int RefCrossings(const CDPoint& p, const std::vector<CDPoint>& poly)
{
    int crossings = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const CDPoint& a = poly[i];
        const CDPoint& b = poly[(i + 1) % poly.size()];
        // An end exactly at the height of p counts as below it, so a ray through a corner is
        // neither lost nor counted twice. For the diamond (0,1), (1,0), (2,1), (1,2) and p =
        // (-1,1), the two lower edges are skipped and the two upper ones cross at x = 2 and x = 0,
        // giving 2, outside. Level edges are skipped too, which keeps the division below from
        // having a zero divisor.
        if ((a.y > p.y) == (b.y > p.y))
            continue;
        const double x = a.x + (b.x - a.x) * (p.y - a.y) / (b.y - a.y);
        if (x > p.x)
            ++crossings;
    }
    return crossings;
}

struct ShapeCase {
    std::string name;
    std::vector<RefRing> rings;
};

std::vector<ShapeCase> Shapes()
{
    std::vector<ShapeCase> cases;
    const RefEllipse tilted{CDPoint(0.3, -0.2), 3.0, 1.5, 0.6};
    const RefEllipse circle{CDPoint(0.0, 0.0), 2.0, 2.0, 0.0};
    const RefEllipse wide{CDPoint(0.0, 0.5), 3.0, 2.0, 0.3};
    {
        RefRing ring;
        AppendEllipse(ring, tilted, FIGURE_ELLIPSE, 0.0, 2 * PI, 1);
        cases.push_back({"tilted ellipse", {ring}});
    }
    {
        RefRing ring;
        AppendEllipse(ring, circle, FIGURE_ELLIPSE, 0.0, 2 * PI, 1);
        cases.push_back({"circle", {ring}});
    }
    {
        RefRing ring;
        AppendEllipse(ring, circle, FIGURE_ARC, 0.0, PI, 1);
        AppendLine(ring, CDPoint(-2, 0), CDPoint(2, 0));
        cases.push_back({"half disc, rising arc", {ring}});
    }
    {
        RefRing ring;
        AppendEllipse(ring, circle, FIGURE_ARC, PI, 0.0, 0);
        AppendLine(ring, CDPoint(2, 0), CDPoint(-2, 0));
        cases.push_back({"half disc, falling arc", {ring}});
    }
    {
        RefRing ring;
        // The angle falls from 0.5 to about -4.28, a sweep of some 274 degrees, so this covers an
        // arc longer than a half turn.
        AppendEllipse(ring, wide, FIGURE_ARC, 0.5, 2.0 - 2 * PI, 0);
        // The chord takes its ends from the stored arc, so the figures close exactly. It is not
        // added to the outline, whose wrap from last to first sample already supplies that edge in
        // RefCrossings.
        ring.figures.push_back(Line(ring.figures.back().p3, ring.figures.front().p0));
        cases.push_back({"elliptic arc closed by its chord", {ring}});
    }
    {
        RefRing ring;
        AppendBezier(ring, CDPoint(-3, 0), CDPoint(-3, -4), CDPoint(3, -4), CDPoint(3, 0));
        AppendBezier(ring, CDPoint(3, 0), CDPoint(1, 1), CDPoint(2, 3), CDPoint(0, 2));
        AppendBezier(ring, CDPoint(0, 2), CDPoint(-2, 1), CDPoint(-1, 4), CDPoint(-3, 0));
        cases.push_back({"Bezier blob with an inflection", {ring}});
    }
    {
        RefRing hole;
        AppendBezier(hole, CDPoint(-1, 0), CDPoint(-1, -2), CDPoint(1, -2), CDPoint(1, 0));
        AppendBezier(hole, CDPoint(1, 0), CDPoint(1, 2), CDPoint(-1, 2), CDPoint(-1, 0));
        cases.push_back(
            {"square with a Bezier hole", {Polygon({CDPoint(-3, -3), CDPoint(3, -3), CDPoint(3, 3), CDPoint(-3, 3)}), hole}});
    }
    // The corners have heights -3, -1, 0, 1 and 2, all of them grid rows, and two pairs of corners
    // share a level edge at -1. Rays therefore run exactly through corners and along edges.
    cases.push_back({"star with vertices on the grid rows",
                     {Polygon({CDPoint(0, -3), CDPoint(1, -1), CDPoint(3, -1), CDPoint(1.5, 0), CDPoint(3, 2),
                               CDPoint(0, 1), CDPoint(-3, 2), CDPoint(-1.5, 0), CDPoint(-3, -1), CDPoint(-1, -1)})}});
    return cases;
}

TEST(RingContainmentTest, PointsAgreeWithEvenOddOnDenseOutlines)
{
    for (const ShapeCase& shape : Shapes()) {
        CRingArray rings;
        for (const RefRing& ring : shape.rings)
            AddRing(rings, ring);
        for (int iy = -18; iy <= 18; ++iy) {
            for (int ix = -18; ix <= 18; ++ix) {
                // Quarters are exact in binary, so rows meet corner heights without rounding. The
                // grid spans -4.5 to 4.5 and so reaches beyond the shapes.
                const CDPoint p(ix * 0.25, iy * 0.25);
                int crossings = 0;
                double nearest = 1e9;
                for (const RefRing& ring : shape.rings) {
                    crossings += RefCrossings(p, ring.outline);
                    nearest = std::min(nearest, DistToPolyline(p, ring.outline));
                }
                // Close to the outline the chords may put a point on the other side of the true
                // curve, and a point on the ring has an answer of its own, 0, from the signed
                // call.
                if (nearest < 1e-3)
                    continue;
                // Crossings are summed over all rings of the shape, so a point in the Bezier hole
                // meets both the hole and the square and comes out even, outside.
                const int inside = crossings % 2;
                int ambiguous = -1;
                SCOPED_TRACE(shape.name + " at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")");
                EXPECT_EQ(rings.IsPointInIt(p), inside);
                EXPECT_EQ(rings.IsPointInIt(p, ambiguous), inside ? 1 : -1);
            }
        }
    }
}

TEST(RingContainmentTest, PointsOnTheRingAndAtVertices)
{
    CRingArray square;
    AddRing(square, Polygon({CDPoint(0, 0), CDPoint(1, 0), CDPoint(1, 1), CDPoint(0, 1)}));
    CRingArray diamond;
    AddRing(diamond, Polygon({CDPoint(0, 1), CDPoint(1, 0), CDPoint(2, 1), CDPoint(1, 2)}));
    CRingArray circle;
    AddRing(circle, [] {
        RefRing r;
        AppendEllipse(r, RefEllipse{CDPoint(0, 0), 1.0, 1.0, 0.0}, FIGURE_ELLIPSE, 0, 2 * PI, 1);
        return r;
    }());
    // A notch whose foot joins a side that rises 2e-4 over 3.
    CRingArray notch;
    // The test point (-0.01, -6e-6) lies under the side from (-1,1) to (0,0). Its ray passes 6e-6
    // below the foot and crosses just the side at x = 3, so the point is inside; taking the foot
    // for a crossing would flip that.
    AddRing(notch, Polygon({CDPoint(0, 0), CDPoint(3, 2e-4), CDPoint(3, -1), CDPoint(-1, -1), CDPoint(-1, 1)}));
    CRingArray ellipse;
    AddRing(ellipse, [] {
        RefRing r;
        AppendEllipse(r, RefEllipse{CDPoint(0, 0), 3.0, 1.5, 0.0}, FIGURE_ELLIPSE, 0, 2 * PI, 1);
        return r;
    }());
    struct Case {
        const char* name;
        const CRingArray* rings;
        CDPoint p;
        int plain;
        int signedAnswer;
        int ambiguous;
    };
    // On a ring the plain call gives 1 and the signed one 0, as at the left side and the corner.
    // The middle of the level lower side is expected to give 1 from both. A ray that merely
    // touches the top of a curve must add no crossing.
    const Case cases[] = {
        {"left side of the square", &square, CDPoint(0, 0.5), 1, 0, 0},
        {"corner of the square", &square, CDPoint(0, 0), 1, 0, 0},
        {"at the height of the lower side", &square, CDPoint(0.5, 0), 1, 1, 0},
        {"diamond, ray through both side corners", &diamond, CDPoint(-1, 1), 0, -1, 0},
        {"diamond centre", &diamond, CDPoint(1, 1), 1, 1, 0},
        {"ray touching the top of a circle", &circle, CDPoint(-3, 1), 0, -1, 0},
        {"ellipse centre, ray through both ends of the long axis", &ellipse, CDPoint(0, 0), 1, 1, 0},
        {"ray touching the top of an ellipse", &ellipse, CDPoint(-5, 1.5), 0, -1, 0},
        {"on the circle", &circle, CDPoint(std::sqrt(0.5), std::sqrt(0.5)), 1, 0, 0},
        {"ray just below the foot of a notch, beside it", &notch, CDPoint(-0.01, -6e-6), 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at a value no case expects, so the check for 0 also shows that the call wrote it.
        int ambiguous = -1;
        EXPECT_EQ(c.rings->IsPointInIt(c.p), c.plain);
        EXPECT_EQ(c.rings->IsPointInIt(c.p, ambiguous), c.signedAnswer);
        EXPECT_EQ(ambiguous, c.ambiguous);
    }
}

TEST(RingContainmentTest, NestedRingIsAHole)
{
    CRingArray rings;
    AddRing(rings, Polygon({CDPoint(0, 0), CDPoint(10, 0), CDPoint(10, 10), CDPoint(0, 10)}));
    AddRing(rings, Polygon({CDPoint(3, 3), CDPoint(7, 3), CDPoint(7, 7), CDPoint(3, 7)}));
    EXPECT_EQ(rings.IsPointInIt(CDPoint(5, 5.5)), 0);
    EXPECT_EQ(rings.IsPointInIt(CDPoint(1.5, 5.5)), 1);
}

TEST(RingContainmentTest, FiguresAgainstARingSet)
{
    CRingArray rings;
    AddRing(rings, Polygon({CDPoint(0, 0), CDPoint(10, 0), CDPoint(10, 10), CDPoint(0, 10)}));
    AddRing(rings, Polygon({CDPoint(3, 3), CDPoint(7, 3), CDPoint(7, 7), CDPoint(3, 7)}));
    struct Case {
        const char* name;
        tagFIGURE fig;
        int expected;
    };
    // The answers are 1 for inside, -1 for outside and 0 for along a ring. The Bezier starts and
    // ends in solid ground at x = 2 but its middle is (5,5), in the hole, so its ends alone would
    // give the wrong answer.
    const Case cases[] = {
        {"horizontal line at the height of a hole side", Line(CDPoint(0.5, 3), CDPoint(2.5, 3)), 1},
        {"horizontal line in the hole", Line(CDPoint(4, 5), CDPoint(6, 5)), -1},
        {"slanted line between the rings", Line(CDPoint(1, 1), CDPoint(2, 8)), 1},
        {"line beyond the box", Line(CDPoint(20, 1), CDPoint(21, 8)), -1},
        {"line along the outer side", Line(CDPoint(0, 2), CDPoint(0, 8)), 0},
        {"Bezier bulging into the hole", Bezier(CDPoint(2, 4), CDPoint(6, 4), CDPoint(6, 6), CDPoint(2, 6)), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rings.IsfigInIt(c.fig), c.expected);
    }
    // Taken singly these lines answer -1, 0 and 1, as in the cases above, so the result shows
    // which figure decided.
    CFigureArray path;
    path.Add(Line(CDPoint(20, 1), CDPoint(21, 8)));
    path.Add(Line(CDPoint(0, 2), CDPoint(0, 8)));
    path.Add(Line(CDPoint(1, 1), CDPoint(2, 8)));
    EXPECT_EQ(rings.IsfigArrayInIt(path), 1) << "figure 0 is not asked, answers of 0 are passed over";
}

TEST(RingContainmentTest, SplineCrossingsOfAnSCurve)
{
    // x = 3t, y = 6t(1 - t)(1 - 2t) + t^3 rises, falls and rises again: the
    // line y = 0.1 meets it three times.
    CDPoint ctrl[4] = {CDPoint(0, 0), CDPoint(1, 2), CDPoint(2, -2), CDPoint(3, 1)};
    double xs[21];
    const int n = GetIntPointofLineSpline(xs, 0.1, ctrl);
    ASSERT_EQ(n, 3);
    std::vector<double> found(xs, xs + n);
    // The roots are sorted because no order is assumed from the call; the gaps checked below then
    // prove three separate crossings rather than one found twice.
    std::sort(found.begin(), found.end());
    for (double x : found) {
        const double t = x / 3;
        EXPECT_NEAR(6 * t * (1 - t) * (1 - 2 * t) + t * t * t, 0.1, 1e-9);
    }
    EXPECT_GT(found[1] - found[0], 0.1);
    EXPECT_GT(found[2] - found[1], 0.1);
}

TEST(RingContainmentTest, OuterRingsOfALetterWithTwoHoles)
{
    CRingArray letter;
    AddRing(letter, Polygon({CDPoint(0, 0), CDPoint(6, 0), CDPoint(6, 10), CDPoint(0, 10)}));
    AddRing(letter, Polygon({CDPoint(2, 2), CDPoint(4, 2), CDPoint(4, 4), CDPoint(2, 4)}));
    AddRing(letter, Polygon({CDPoint(2, 6), CDPoint(4, 6), CDPoint(4, 8), CDPoint(2, 8)}));
    // A C-shape whose box holds a square lying outside it, whose counter
    // comes first: it lies in the square and is no outer ring.
    AddRing(letter, Polygon({CDPoint(10, 0), CDPoint(16, 0), CDPoint(16, 2), CDPoint(12, 2), CDPoint(12, 8),
                             CDPoint(16, 8), CDPoint(16, 10), CDPoint(10, 10)}));
    AddRing(letter, Polygon({CDPoint(13.5, 4.5), CDPoint(14.5, 4.5), CDPoint(14.5, 5.5), CDPoint(13.5, 5.5)}));
    AddRing(letter, Polygon({CDPoint(13, 4), CDPoint(15, 4), CDPoint(15, 6), CDPoint(13, 6)}));
    CRingArray out;
    letter.GetOutRing(out);
    // Rings 0, 3 and 5 remain, in the order they were added, each recognised by its first corner.
    // The square is kept because it stands in the open mouth of the C, although the box of the C
    // contains it.
    ASSERT_EQ(out.GetRingNumbers(), 3);
    EXPECT_EQ(out.GetFigure(0, 0).p0, CDPoint(0, 0));
    EXPECT_EQ(out.GetFigure(1, 0).p0, CDPoint(10, 0));
    EXPECT_EQ(out.GetFigure(2, 0).p0, CDPoint(13, 4));
}

} // namespace
