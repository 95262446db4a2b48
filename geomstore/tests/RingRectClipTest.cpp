// Clipping ring sets to a rectangle, open and closed. Expected areas come from
// the densely flattened input clipped as a polygon against the rectangle.
#include <geomstore/LinePointArray.h>
#include <geomstore/RingArray.h>

#include "CurveSamples.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace ringrectcliptest {

using curvesamples::Bezier;
using curvesamples::Line;
using curvesamples::RefEllipse;

typedef std::vector<CDPoint> Poly;

const double FLAT = 0.0002;
// Here top is the smaller y and bottom the larger, and the helpers below rely on that order.
const CDRect CLIP(0.0, 0.0, 10.0, 10.0);

// Turns curves into points within the flatness tolerance; the area and containment checks all work
// on these points.
Poly Flatten(CRingArray& rings, int r)
{
    CFigureArray path;
    rings.GetRing(path, r);
    CArray<CDPoint, CDPoint> pts;
    GetLinePointArray(pts, path, FLAT, 0);
    Poly poly;
    for (INT_PTR i = 0; i < pts.GetSize(); ++i)
        poly.push_back(pts[i]);
    return poly;
}

// Shoelace sum: the sign depends on the direction in which the ring runs. The square (0,0), (1,0),
// (1,1), (0,1) gives (0 + 1 + 1 + 0) / 2 = 1, and its reverse gives -1. A repeated closing point
// adds nothing, and an empty list gives 0.
double SignedArea(const Poly& p)
{
    double a = 0.0;
    for (size_t i = 0; i < p.size(); ++i) {
        const CDPoint& u = p[i];
        const CDPoint& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a / 2.0;
}

double SetArea(CRingArray& rings)
{
    double a = 0.0;
    for (int r = 0; r < rings.GetRingNumbers(); ++r)
        a += SignedArea(Flatten(rings, r));
    // The sign is dropped only after summing, so a ring running the other way is subtracted, as a
    // hole should be. Taking it per ring would add holes to the area.
    return std::fabs(a);
}

// One half-plane step of polygon clipping: keeps the points where inside() >= 0.
Poly ClipHalf(const Poly& in, const std::function<double(const CDPoint&)>& inside)
{
    Poly out;
    for (size_t i = 0; i < in.size(); ++i) {
        const CDPoint& a = in[i];
        const CDPoint& b = in[(i + 1) % in.size()];
        const double da = inside(a);
        const double db = inside(b);
        // A point exactly on the line counts as inside. It goes out before the crossing of its
        // edge, which keeps the result in ring order.
        if (da >= 0)
            out.push_back(a);
        if ((da >= 0) != (db >= 0)) {
            // One distance is negative and the other is not, so the divisor cannot be zero. With
            // da = 2 and db = -3 the crossing lies at t = 2 / 5 = 0.4 of the way from a to b.
            const double t = da / (da - db);
            out.push_back(CDPoint(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)));
        }
    }
    return out;
}

// Clips against the four sides in turn, each step taking the result of the one before. A shape
// that falls into two parts stays one point list, joined by edges that run along a side and back;
// these enclose nothing, so the area is right even though the number of parts cannot be read from
// it.
double ReferenceClipArea(CRingArray& rings)
{
    double a = 0.0;
    for (int r = 0; r < rings.GetRingNumbers(); ++r) {
        Poly p = Flatten(rings, r);
        p = ClipHalf(p, [](const CDPoint& q) { return q.x - CLIP.left; });
        p = ClipHalf(p, [](const CDPoint& q) { return q.y - CLIP.top; });
        p = ClipHalf(p, [](const CDPoint& q) { return CLIP.right - q.x; });
        p = ClipHalf(p, [](const CDPoint& q) { return CLIP.bottom - q.y; });
        // Fewer than three points enclose no area.
        if (p.size() > 2)
            a += SignedArea(p);
    }
    return std::fabs(a);
}

// Being near the line of a side is not enough; the other coordinate must also lie within the
// rectangle. So (10, 5) is on the border and (10, 12) is not.
bool OnBorder(const CDPoint& p)
{
    const double e = 1e-4;
    const bool inX = p.x > CLIP.left - e && p.x < CLIP.right + e;
    const bool inY = p.y > CLIP.top - e && p.y < CLIP.bottom + e;
    const bool onX = std::fabs(p.x - CLIP.left) < e || std::fabs(p.x - CLIP.right) < e;
    const bool onY = std::fabs(p.y - CLIP.top) < e || std::fabs(p.y - CLIP.bottom) < e;
    return (onX && inY) || (onY && inX);
}

// Checks flattened points rather than figure ends, so a curve bulging out between two ends inside
// is noticed too.
void ExpectAllInside(CRingArray& rings)
{
    for (int r = 0; r < rings.GetRingNumbers(); ++r) {
        for (const CDPoint& p : Flatten(rings, r)) {
            EXPECT_GE(p.x, CLIP.left - 1e-4);
            EXPECT_LE(p.x, CLIP.right + 1e-4);
            EXPECT_GE(p.y, CLIP.top - 1e-4);
            EXPECT_LE(p.y, CLIP.bottom + 1e-4);
        }
    }
}

void ExpectClosedAndJoined(CRingArray& rings)
{
    for (int r = 0; r < rings.GetRingNumbers(); ++r) {
        const int n = rings.GetRingFigureNumber(r);
        // An empty ring would pass unnoticed without this, as the loop below would not run at all.
        ASSERT_GT(n, 0);
        for (int i = 0; i < n; ++i) {
            EXPECT_TRUE(rings.GetFigure(r, i).p3 == rings.GetFigure(r, (i + 1) % n).p0)
                << "ring " << r << " figure " << i;
        }
    }
}

// Takes the four sides, so the shape may be any upright rectangle. The ring starts at (l, t) and
// runs towards (r, t), a start that the open-path tests depend on.
void AddSquare(CRingArray& rings, double l, double t, double r, double b)
{
    CArray<CDPoint, CDPoint> pts;
    pts.Add(CDPoint(l, t));
    pts.Add(CDPoint(r, t));
    pts.Add(CDPoint(r, b));
    pts.Add(CDPoint(l, b));
    rings.AddPolygon(pts);
}

void AddPoints(CRingArray& rings, std::initializer_list<CDPoint> list, bool closed)
{
    CArray<CDPoint, CDPoint> pts;
    for (const CDPoint& p : list)
        pts.Add(p);
    if (closed)
        rings.AddPolygon(pts);
    else
        rings.AddPolyline(pts);
}

// One input set, made by build, and the number of rings that should be left after clipping.
struct ClosedCase {
    const char* name;
    std::function<void(CRingArray&)> build;
    int rings;
};

TEST(RingRectClip, ClosedRingsMatchPolygonClipping)
{
    const ClosedCase cases[] = {
        {"square inside", [](CRingArray& s) { AddSquare(s, 2, 2, 8, 8); }, 1},
        {"square outside", [](CRingArray& s) { AddSquare(s, 20, 20, 30, 30); }, 0},
        {"square over a corner", [](CRingArray& s) { AddSquare(s, 5, -5, 15, 5); }, 1},
        {"square around the rectangle", [](CRingArray& s) { AddSquare(s, -5, -5, 15, 15); }, 1},
        {"first corner inside", [](CRingArray& s) { AddSquare(s, 5, 5, 15, 8); }, 1},
        {"touching a side from outside", [](CRingArray& s) { AddSquare(s, 0, -5, 10, 0); }, 0},
        {"sharing two sides from inside", [](CRingArray& s) { AddSquare(s, 0, 0, 5, 5); }, 1},
        {"identical to the rectangle", [](CRingArray& s) { AddSquare(s, 0, 0, 10, 10); }, 1},
        {"U with both legs through the top",
         [](CRingArray& s) {
             // The bar joining the legs lies at y -8 to -3, above the rectangle, so only the legs
             // remain: two separate 2 by 3 pieces.
             AddPoints(s, {{2, -8}, {8, -8}, {8, 3}, {6, 3}, {6, -3}, {4, -3}, {4, 3}, {2, 3}}, true);
         },
         2},
        // The cut meets the side at x = 1, 9, 7, 3 in ring order: only the
        // pairing along the side gives one ring.
        {"arch with both legs through the top",
         [](CRingArray& s) {
             // Here the joining bar lies at y 4 to 6, inside the rectangle, and holds both legs
             // together in one ring with an area of 8 * 6 - 4 * 4 = 32.
             AddPoints(s, {{1, -2}, {1, 6}, {9, 6}, {9, -2}, {7, -2}, {7, 4}, {3, 4}, {3, -2}}, true);
         },
         1},
        {"circle over the right side", [](CRingArray& s) { s.AddEllipse(CDPoint(10, 5), 6, 6, 0); }, 1},
        {"circle around the rectangle", [](CRingArray& s) { s.AddEllipse(CDPoint(5, 5), 9, 9, 0); }, 1},
        {"ellipse through all sides", [](CRingArray& s) { s.AddEllipse(CDPoint(5, 5), 8, 4, 0.6); }, 1},
        {"Bezier lens over the bottom",
         [](CRingArray& s) {
             // The curve's middle reaches y = (6 + 3 * 18 + 3 * 18 + 6) / 8 = 15, past the side at
             // y = 10, while the closing line at y = 6 stays inside.
             CFigureArray path;
             path.Add(Bezier(CDPoint(1, 6), CDPoint(3, 18), CDPoint(7, 18), CDPoint(9, 6)));
             path.Add(Line(CDPoint(9, 6), CDPoint(1, 6)));
             s.AddNewRing(path);
         },
         1},
        {"two squares, one outside",
         [](CRingArray& s) {
             AddSquare(s, 1, 1, 3, 3);
             AddSquare(s, -9, 1, -7, 3);
         },
         1},
    };
    for (const ClosedCase& c : cases) {
        SCOPED_TRACE(c.name);
        CRingArray source;
        c.build(source);
        CRingArray out;
        CDRect rect = CLIP;
        // The result is 1 even when no ring is left, as in the case of the square outside; the
        // ring count tells those apart.
        EXPECT_EQ(1, source.CutCloseRing(out, rect));
        EXPECT_EQ(c.rings, out.GetRingNumbers());
        // The tolerance leaves room for flattening, since the source and the clipped curves are
        // sampled separately.
        EXPECT_NEAR(ReferenceClipArea(source), SetArea(out), 0.02);
        ExpectAllInside(out);
        ExpectClosedAndJoined(out);
    }
}

// Star-shaped rings are simple, so the polygon clip of their samples is exact.
TEST(RingRectClip, RandomStarsMatchPolygonClipping)
{
    // A fixed seed and a small generator of its own give the same number sequence on each run.
    unsigned seed = 2024;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        // Drops the low eight bits, which repeat quickly in a generator of this kind, and scales
        // the rest to 0 up to but not including 1.
        return ((seed >> 8) % 100000) / 100000.0;
    };
    for (int k = 0; k < 20; ++k) {
        SCOPED_TRACE(k);
        const CDPoint centre(-2 + 14 * next(), -2 + 14 * next());
        // Gives 5 to 16 corners.
        const int corners = 5 + static_cast<int>(next() * 12);
        CArray<CDPoint, CDPoint> pts;
        for (int i = 0; i < corners; ++i) {
            // The random part stays below 0.8 of a step, so the angles keep rising. With five
            // corners the widest gap is under 1.8 * 72 = 129.6 degrees, less than a half turn, so
            // the centre stays inside and the outline cannot cross itself.
            const double a = 2 * curvesamples::PI * (i + 0.8 * next()) / corners;
            const double r = 1 + 9 * next();
            pts.Add(CDPoint(centre.x + r * std::cos(a), centre.y + r * std::sin(a)));
        }
        CRingArray source;
        source.AddPolygon(pts);
        CRingArray out;
        CDRect rect = CLIP;
        source.CutCloseRing(out, rect);
        // Straight sides need no flattening allowance, so the tolerance is far tighter than for
        // the curved cases.
        EXPECT_NEAR(ReferenceClipArea(source), SetArea(out), 1e-6);
        ExpectAllInside(out);
        ExpectClosedAndJoined(out);
    }
}

TEST(RingRectClip, ClosedFormOfCircleSegment)
{
    CRingArray source;
    source.AddEllipse(CDPoint(10, 5), 6, 6, 0);
    CRingArray out;
    CDRect rect = CLIP;
    source.CutCloseRing(out, rect);
    // The part kept is the left half of the disc between y = 0 and y = 10. Its area is the
    // integral of sqrt(36 - u * u) for u from -5 to 5, about 52.05.
    const double expected = 5 * std::sqrt(11.0) + 36 * std::asin(5.0 / 6.0);
    EXPECT_NEAR(expected, SetArea(out), 0.01);
}

TEST(RingRectClip, ClosedAppendsWithoutTouchingOut)
{
    CRingArray out;
    // This ring lies wholly outside the rectangle and must survive, since the clip applies to the
    // source and not to what the output already holds.
    AddSquare(out, 50, 50, 60, 60);
    CRingArray source;
    AddSquare(source, 5, -5, 15, 5);
    CDRect rect = CLIP;
    source.CutCloseRing(out, rect);
    ASSERT_EQ(2, out.GetRingNumbers());
    EXPECT_TRUE(out.GetFigure(0, 0).p0 == CDPoint(50, 50));
}

TEST(RingRectClip, OpenInsideKeepsTheRingAndOutsideGivesNothing)
{
    CRingArray inside;
    AddSquare(inside, 2, 2, 8, 8);
    CRingArray out;
    CDRect rect = CLIP;
    EXPECT_EQ(1, inside.CutUnCloseRing(out, rect));
    ASSERT_EQ(1, out.GetRingNumbers());
    ASSERT_EQ(4, out.GetRingFigureNumber(0));
    // Same figures in the same order: a ring wholly inside is passed on without a new start point.
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(out.GetFigure(0, i).p0 == inside.GetFigure(0, i).p0);
        EXPECT_TRUE(out.GetFigure(0, i).p3 == inside.GetFigure(0, i).p3);
    }

    CRingArray outside;
    AddSquare(outside, 20, 20, 30, 30);
    outside.AddEllipse(CDPoint(-20, 5), 3, 2, 0.3);
    CRingArray none;
    // Unlike the closed cut, the open cut returns 0 when nothing is left.
    EXPECT_EQ(0, outside.CutUnCloseRing(none, rect));
    EXPECT_EQ(0, none.GetRingNumbers());
}

// Pieces are not joined across a ring's start, so a square starting inside
// and crossing the right side gives two paths meeting at its first corner.
TEST(RingRectClip, OpenStraddlingSquareGivesPathsEndingOnTheSide)
{
    CRingArray source;
    // The ring starts at (5, 2), leaves at (10, 2), returns at (10, 8) and runs by (5, 8) back to
    // its start. That makes one path before the exit and one after the return.
    AddSquare(source, 5, 2, 15, 8);
    CRingArray out;
    CDRect rect = CLIP;
    EXPECT_EQ(1, source.CutUnCloseRing(out, rect));
    ASSERT_EQ(2, out.GetRingNumbers());
    const CDPoint end0 = out.GetFigure(0, out.GetRingFigureNumber(0) - 1).p3;
    const CDPoint start1 = out.GetFigure(1, 0).p0;
    EXPECT_TRUE(out.GetFigure(0, 0).p0 == CDPoint(5, 2));
    EXPECT_TRUE(end0 == CDPoint(10, 2));
    EXPECT_TRUE(start1 == CDPoint(10, 8));
    EXPECT_TRUE(out.GetFigure(1, out.GetRingFigureNumber(1) - 1).p3 == CDPoint(5, 2));
}

TEST(RingRectClip, OpenPathsAndCurvesEndOnTheBorder)
{
    CRingArray source;
    // The polyline starts and ends outside, as does the Bezier below, so their pieces must have
    // both ends on the border.
    AddPoints(source, {{-5, 2}, {15, 2}, {15, 6}, {-5, 6}}, false);
    source.AddEllipse(CDPoint(10, 5), 6, 6, 0);
    CFigureArray bez;
    bez.Add(Bezier(CDPoint(-3, 3), CDPoint(4, 20), CDPoint(6, -10), CDPoint(13, 7)));
    source.AddNewRing(bez);
    CRingArray out;
    CDRect rect = CLIP;
    EXPECT_EQ(1, source.CutUnCloseRing(out, rect));
    // Two pieces of the polyline, one arc of the circle, the inside run(s) of the Bezier.
    ASSERT_GE(out.GetRingNumbers(), 4);
    for (int r = 0; r < out.GetRingNumbers(); ++r) {
        const int n = out.GetRingFigureNumber(r);
        EXPECT_TRUE(OnBorder(out.GetFigure(r, 0).p0)) << "ring " << r;
        EXPECT_TRUE(OnBorder(out.GetFigure(r, n - 1).p3)) << "ring " << r;
    }
    ExpectAllInside(out);
}

// An arc of the falling sense keeps its sense: the piece starts on the side
// nearer the arc's own start.
TEST(RingRectClip, OpenArcKeepsItsDirection)
{
    const RefEllipse circle{CDPoint(10, 5), 6, 6, 0};
    CFigureArray path;
    // Falling from 270 to 90 degrees the arc passes 180, so it covers the left half of the circle,
    // from (10, -1) to (10, 11).
    path.Add(circle.Figure(7, 1.5 * curvesamples::PI, 0.5 * curvesamples::PI, 0));
    CRingArray source;
    source.AddNewRing(path);
    CRingArray out;
    CDRect rect = CLIP;
    EXPECT_EQ(1, source.CutUnCloseRing(out, rect));
    ASSERT_EQ(1, out.GetRingNumbers());
    ASSERT_EQ(1, out.GetRingFigureNumber(0));
    const tagFIGURE arc = out.GetFigure(0, 0);
    // The circle meets y = 0 and y = 10 at 5 above and below its centre, where x is sqrt(36 - 25)
    // = sqrt(11) left of 10, about 6.68.
    const double x = 10 - std::sqrt(11.0);
    EXPECT_EQ(FIGURE_ARC, arc.nType);
    EXPECT_EQ(0, arc.nDirect);
    EXPECT_NEAR(x, arc.p0.x, 1e-4);
    EXPECT_NEAR(0.0, arc.p0.y, 1e-4);
    EXPECT_NEAR(x, arc.p3.x, 1e-4);
    EXPECT_NEAR(10.0, arc.p3.y, 1e-4);
    // The piece runs through the leftmost point of the circle, not the outside half.
    const Poly pts = Flatten(out, 0);
    double minX = 1e9;
    for (const CDPoint& p : pts)
        minX = std::min(minX, p.x);
    // The leftmost point is 10 - 6 = 4. The ends alone would give about 6.68, so this value shows
    // that the middle of the arc was kept.
    EXPECT_NEAR(4.0, minX, 1e-3);
}

} // namespace ringrectcliptest
