/*
 * Checks the spacing of outlines: cutting a Bezier into pieces for offsetting, measuring the
 * distance to its centre of curvature, and building closed outlines beside a path. Split and Space
 * wrap the calls under test and turn their output into plain vectors, which are compared with
 * exact areas or with distances to dense samples of the source. ChangeFigSpace takes the full
 * spacing, so its outlines lie at half that value, while ChangeUnCloseFigSpace takes the signed
 * offset itself. The shapes range from squares with known areas, through arcs and a star, to the
 * rings of real letters.
 */
#include <geomstore/BezierOffset.h>
#include <geomstore/OutlineSpacing.h>

#include "CurveSamples.h"
#include "GlyphText.h"
#include "OutlineGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace outlinespacingtest {

using namespace curvesamples;
using namespace outlinegeometry;

struct SplitCase {
    const char* name;
    tagFIGURE bezier;
};

const SplitCase SPLIT_CASES[] = {
    {"wave with an inflection", Bezier(CDPoint(0, 0), CDPoint(4, 8), CDPoint(8, -8), CDPoint(12, 0))},
    {"symmetric arch", Bezier(CDPoint(0, 0), CDPoint(0, 6), CDPoint(10, 6), CDPoint(10, 0))},
    {"tight loop", Bezier(CDPoint(0, 0), CDPoint(12, 8), CDPoint(-4, 8), CDPoint(8, 0))},
    {"control point on the start", Bezier(CDPoint(0, 0), CDPoint(0, 0), CDPoint(5, 9), CDPoint(9, 2))},
    {"small curl", Bezier(CDPoint(0, 0), CDPoint(0.3, 0.2), CDPoint(0.1, 0.4), CDPoint(-0.1, 0.1))},
};

// Returns only the pieces that SplitBezierForOffset adds. The output array starts with an
// unrelated line, which the copy loop skips from index 1; if the call cleared the array, the first
// real piece would be lost and the start point check would fail.
std::vector<tagFIGURE> Split(const tagFIGURE& bez, double distance)
{
    CDPoint piece[4] = {bez.p0, bez.p1, bez.p2, bez.p3};
    CFigureArray out;
    out.Add(Line(CDPoint(-50, -50), CDPoint(-40, -40)));
    SplitBezierForOffset(out, piece, distance);
    std::vector<tagFIGURE> figs;
    for (int i = 1; i < out.GetSizes(); ++i)
        figs.push_back(out.GetAt(i));
    return figs;
}

// Distance from a point to the curve: the nearest of dense samples, then a
// golden-section search around it.
double DistToBezier(const CDPoint& p, const tagFIGURE& f)
{
    const int n = 400;
    int best = 0;
    for (int i = 1; i <= n; ++i) {
        if ((BezierAt(f, double(i) / n) - p).GetLength() < (BezierAt(f, double(best) / n) - p).GetLength())
            best = i;
    }
    // The bracket reaches one sample to each side of the best one and is clamped to 0..1, so a
    // nearest point at either end of the curve is still found. The search assumes a single minimum
    // inside it.
    double lo = std::max(0.0, (best - 1.0) / n), hi = std::min(1.0, (best + 1.0) / n);
    const double g = 0.6180339887498949;
    // Each round keeps about 0.618 of the bracket, so 80 rounds shrink its 0.005 to the limit of
    // double precision.
    for (int k = 0; k < 80; ++k) {
        const double a = hi - g * (hi - lo), b = lo + g * (hi - lo);
        if ((BezierAt(f, a) - p).GetLength() < (BezierAt(f, b) - p).GetLength())
            hi = b;
        else
            lo = a;
    }
    return (BezierAt(f, (lo + hi) / 2) - p).GetLength();
}

// Measures one way only, from nine points of the piece to the whole curve. That the pieces
// together leave no gap has to be checked separately, through their joints.
double MaxDistToCurve(const tagFIGURE& piece, const tagFIGURE& curve)
{
    double worst = 0;
    for (int i = 0; i <= 8; ++i)
        worst = std::max(worst, DistToBezier(BezierAt(piece, i / 8.0), curve));
    return worst;
}

// The smallest radius of curvature of a piece, from its derivatives.
double MinCurvatureRadius(const tagFIGURE& f)
{
    double best = 1e300;
    for (int i = 0; i <= 400; ++i) {
        const double t = i / 400.0, s = 1 - t;
        const CDPoint d1 = (f.p1 - f.p0) * (3 * s * s) + (f.p2 - f.p1) * (6 * s * t) + (f.p3 - f.p2) * (3 * t * t);
        const CDPoint d2 = (f.p2 - f.p1 * 2 + f.p0) * (6 * s) + (f.p3 - f.p2 * 2 + f.p1) * (6 * t);
        // The radius is |d1|^3 / |d1 x d2|; the power 1.5 below is applied to the squared length.
        // Samples with a vanishing cross product are straight or stationary and are skipped, so a
        // straight piece returns 1e300.
        const double cross = std::fabs(d1.x * d2.y - d1.y * d2.x);
        if (cross > 1e-12)
            best = std::min(best, std::pow(d1.x * d1.x + d1.y * d1.y, 1.5) / cross);
    }
    return best;
}

TEST(SplitBezierForOffset, PiecesJoinUpAndStayOnTheCurve)
{
    for (const SplitCase& c : SPLIT_CASES) {
        for (double distance : {-10.0, 0.0, 1.0, 6.0}) {
            SCOPED_TRACE(testing::Message() << c.name << ", distance " << distance);
            const std::vector<tagFIGURE> figs = Split(c.bezier, distance);
            ASSERT_FALSE(figs.empty());
            // The start point must be carried over exactly; later joints and the end are computed,
            // so they get a rounding allowance.
            EXPECT_EQ(figs.front().p0.x, c.bezier.p0.x);
            EXPECT_EQ(figs.front().p0.y, c.bezier.p0.y);
            EXPECT_NEAR(figs.back().p3.x, c.bezier.p3.x, 1e-12);
            EXPECT_NEAR(figs.back().p3.y, c.bezier.p3.y, 1e-12);
            for (size_t i = 0; i < figs.size(); ++i) {
                if (i > 0) {
                    EXPECT_NEAR(figs[i].p0.x, figs[i - 1].p3.x, 1e-12);
                    EXPECT_NEAR(figs[i].p0.y, figs[i - 1].p3.y, 1e-12);
                }
                EXPECT_LT(MaxDistToCurve(figs[i], c.bezier), 1e-6) << "piece " << i;
                EXPECT_TRUE(figs[i].nType == FIGURE_BEZIER || figs[i].nType == FIGURE_LINE);
            }
        }
    }
}

// A Bezier piece that the offset keeps whole bends no tighter than the offset
// it has to take; the special points alone do not guarantee that.
TEST(SplitBezierForOffset, ADistanceHalvesPiecesThatBendTooTightly)
{
    // Halfway along, the derivatives are (6, 0) and (0, -24), which gives a radius of 216 / 144 =
    // 1.5, against 6 at the ends. The negative distance serves as the baseline piece count that
    // the distance 6 must exceed.
    const tagFIGURE tight = Bezier(CDPoint(0, 0), CDPoint(0, 4), CDPoint(4, 4), CDPoint(4, 0));
    const std::vector<tagFIGURE> coarse = Split(tight, -10.0);
    const std::vector<tagFIGURE> fine = Split(tight, 6.0);
    EXPECT_GT(fine.size(), coarse.size());
    for (const tagFIGURE& f : fine) {
        if (f.nType == FIGURE_BEZIER) {
            EXPECT_GT(MinCurvatureRadius(f), 1.0);
        }
    }
}

TEST(SplitBezierForOffset, StraightAndDegenerateCurves)
{
    const tagFIGURE straight = Bezier(CDPoint(0, 0), CDPoint(1, 2), CDPoint(2, 4), CDPoint(3, 6));
    std::vector<tagFIGURE> figs = Split(straight, 4.0);
    ASSERT_EQ(figs.size(), 1u);
    EXPECT_EQ(figs[0].nType, FIGURE_LINE);
    // A line piece carries its inner points too, here at the thirds (1, 2) and (2, 4).
    EXPECT_EQ(figs[0].p1.x, 1.0);
    EXPECT_EQ(figs[0].p2.y, 4.0);

    // A curve whose end handle has vanished still bends: its pieces stay curves.
    const tagFIGURE vanished = Bezier(CDPoint(0, 0), CDPoint(3, 1), CDPoint(6, 0), CDPoint(6, 0));
    for (const tagFIGURE& f : Split(vanished, 1.0))
        EXPECT_EQ(f.nType, FIGURE_BEZIER);

    // With all four points equal there is nothing to offset, so neither sign of the distance
    // yields a piece.
    const tagFIGURE dot = Bezier(CDPoint(2, 2), CDPoint(2, 2), CDPoint(2, 2), CDPoint(2, 2));
    EXPECT_TRUE(Split(dot, -10.0).empty());
    EXPECT_TRUE(Split(dot, 1.0).empty());
}

TEST(GetOffsetSize, DistanceToTheCommonCentreOfCurvature)
{
    CDPoint straight[4] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
    // A straight curve has no centre, so the result falls back to twice the absolute distance plus
    // a small margin: 2 * 2.5 + 0.0001.
    EXPECT_DOUBLE_EQ(GetOffsetSize(straight, -2.5), 5.0001);

    // A quarter circle of radius 10 about the origin, end normals through the centre.
    const double k = 0.5522847498 * 10;
    CDPoint quarter[4] = {{10, 0}, {10, k}, {k, 10}, {0, 10}};
    EXPECT_NEAR(GetOffsetSize(quarter, 1.0), 10.0, 1e-9);

    // End normals of a symmetric arch are parallel: no common centre.
    CDPoint arch[4] = {{0, 0}, {0, 6}, {10, 6}, {10, 0}};
    // The fallback here is exactly twice the absolute distance, 2 * 1.5, without the margin of the
    // straight case.
    EXPECT_DOUBLE_EQ(GetOffsetSize(arch, -1.5), 3.0);
}

// Output of one ChangeFigSpace call, with one unsigned area per ring in ring order. Space appends
// to the areas, so each call needs a fresh object.
struct Spaced {
    CRingArray rings;
    std::vector<double> areas;
};

void Space(Spaced& out, const std::vector<tagFIGURE>& figs, double distance, int side, int mode)
{
    CFigureArray path;
    FillPath(path, figs);
    ChangeFigSpace(out.rings, path, distance, side, mode);
    // The fine flattening keeps round corners close enough to true arcs for area checks within
    // 1e-3. Taking the absolute value drops the ring's direction.
    for (const Poly& p : FlattenAll(out.rings, 2048))
        out.areas.push_back(std::fabs(SignedArea(p)));
}

const std::vector<CDPoint> SQUARE = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
const std::vector<CDPoint> SQUARE_CW = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};

// A square of side 10 spaced by 2 (1 on each side): the outer side mitred in
// mode 0, rounded about the corners in mode 1; the inner side trimmed in
// every mode; both sides in the order of the signed distances.
TEST(ChangeFigSpace, SquareSidesAndCorners)
{
    struct Case {
        const char* name;
        const std::vector<CDPoint>* pts;
        int side;
        int mode;
        std::vector<double> areas;
    };
    // Offsetting by 1 adds four strips of 10 x 1 and four quarter discs of radius 1 to the area of
    // 100. Mitred corners give 12 * 12 = 144 instead, and the inner side is 8 * 8 = 64.
    const double round = 140 + PI;
    const std::vector<Case> cases = {
        {"outer mitred", &SQUARE, 2, 0, {144}},
        {"outer rounded", &SQUARE, 2, 1, {round}},
        {"outer bridged", &SQUARE, 2, 5, {round}},
        {"inner mitred", &SQUARE, 1, 0, {64}},
        {"inner rounded", &SQUARE, 1, 1, {64}},
        {"inner bridged", &SQUARE, 1, 5, {64}},
        {"both, counter-clockwise", &SQUARE, 0, 0, {64, 144}},
        {"both, clockwise", &SQUARE_CW, 0, 0, {144, 64}},
        {"inner, clockwise", &SQUARE_CW, 1, 1, {64}},
        {"no such side", &SQUARE, 3, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Spaced out;
        Space(out, PolylineFigures(*c.pts, true), 2.0, c.side, c.mode);
        ASSERT_EQ(out.areas.size(), c.areas.size());
        for (size_t i = 0; i < c.areas.size(); ++i)
            EXPECT_NEAR(out.areas[i], c.areas[i], 1e-3) << i;
    }
}

TEST(ChangeFigSpace, NothingFromNothing)
{
    Spaced empty;
    Space(empty, {}, 2.0, 0, 0);
    EXPECT_EQ(empty.rings.GetRingNumbers(), 0);
    Spaced dots;
    // Zero-length lines have no direction to offset from, so they count as an empty path.
    Space(dots, {Line(CDPoint(1, 1), CDPoint(1, 1)), Line(CDPoint(1, 1), CDPoint(1, 1))}, 2.0, 0, 0);
    EXPECT_EQ(dots.rings.GetRingNumbers(), 0);
}

// An open path gets one closed outline with round ends at half the distance,
// whatever the side code.
TEST(ChangeFigSpace, OpenPathsGetRoundEnds)
{
    Spaced line;
    Space(line, {Line(CDPoint(0, 0), CDPoint(10, 0))}, 2.0, 2, 1);
    ASSERT_EQ(line.areas.size(), 1u);
    // A band of 10 x 2 plus two half discs of radius 1.
    EXPECT_NEAR(line.areas[0], 20 + PI, 1e-3);

    // An L, rounded at the outer corner: two bands of 2 x 10 with round ends
    // that share the disc at the corner and the square inside it.
    Spaced ell;
    Space(ell, PolylineFigures({{0, 0}, {10, 0}, {10, 10}}, false), 2.0, 0, 1);
    ASSERT_EQ(ell.areas.size(), 1u);
    // Two bands with round ends cover 2 * (20 + PI). Their overlap is the unit square inside the
    // corner plus three quarters of the disc, 1 + 0.75 * PI, which is counted once.
    EXPECT_NEAR(ell.areas[0], 39 + 1.25 * PI, 1e-3);
}

TEST(ChangeUnCloseFigSpace, KeepsCounterClockwiseOutlinesOnly)
{
    CFigureArray path;
    FillPath(path, {Line(CDPoint(0, 0), CDPoint(10, 0))});
    CRingArray left;
    // The offset is 1 here, not a spacing of 2, yet the area matches the open line above. The sign
    // sets which way the outline runs, and +1 yields a clockwise one, which is dropped.
    ChangeUnCloseFigSpace(left, path, -1.0, 1);
    ASSERT_EQ(left.GetRingNumbers(), 1);
    EXPECT_NEAR(std::fabs(SignedArea(FlattenAll(left, 2048)[0])), 20 + PI, 1e-3);
    CRingArray right;
    ChangeUnCloseFigSpace(right, path, 1.0, 1);
    EXPECT_EQ(right.GetRingNumbers(), 0);
}

// An arc about the origin, with angles in radians. As LetterC uses it, dir 1 runs
// counter-clockwise and 0 clockwise.
tagFIGURE CircleArc(double r, double from, double to, int dir)
{
    const CDPoint c(0, 0);
    return MakeArcFigure(CDPoint(r * std::cos(from), r * std::sin(from)), c, c,
                         CDPoint(r * std::cos(to), r * std::sin(to)), dir);
}

// A ring of radii 10 and 5 open on the right between -12 and 12 degrees.
CFigureArray* LetterC()
{
    const double m = 12 * PI / 180;
    CFigureArray* c = new CFigureArray;
    const tagFIGURE outer = CircleArc(10, m, -m, 1);
    const tagFIGURE inner = CircleArc(5, -m, m, 0);
    c->Add(outer);
    c->Add(Line(outer.p3, inner.p0));
    c->Add(inner);
    c->Add(Line(inner.p3, outer.p0));
    return c;
}

// A builder receives an empty ring array and must put its outline in ring 0, the one the test
// reads back.
struct ShapeCase {
    const char* name;
    std::function<void(CRingArray&)> build;
};

const std::vector<ShapeCase> SHAPES = {
    {"circle", [](CRingArray& r) { AddBezierCircle(r, 0, 0, 10); }},
    {"turned ellipse", [](CRingArray& r) { r.AddEllipse(CDPoint(3, 4), 12, 5, 0.5); }},
    {"rounded rectangle", [](CRingArray& r) { r.AddRdRect(CDPoint(0, 0), CDPoint(30, 16), 4, 0, 1); }},
    {"star",
     [](CRingArray& r) {
         std::vector<CDPoint> pts;
         for (int k = 0; k < 10; ++k) {
             // Radii alternate between 15 and 6 every 36 degrees, which gives five sharp tips and
             // five notches, so both kinds of corner occur on either side.
             const double a = k * PI / 5, rad = k % 2 ? 6 : 15;
             pts.push_back(CDPoint(rad * std::cos(a), rad * std::sin(a)));
         }
         AddPoly(r, pts);
     }},
    {"C of arcs", [](CRingArray& r) { r.AddNewRing(*std::unique_ptr<CFigureArray>(LetterC()).get()); }},
};

TEST(ChangeFigSpace, OutlinesLieAtHalfTheDistance)
{
    for (const ShapeCase& shape : SHAPES) {
        for (double h : {0.5, 2.0}) {
            for (int side : {1, 2}) {
                SCOPED_TRACE(testing::Message() << shape.name << ", h " << h << ", side " << side);
                CRingArray source;
                shape.build(source);
                CFigureArray path;
                source.GetRing(path, 0);
                CRingArray result;
                // Mode 1 rounds the corners, which keeps the outline at h from the source there
                // too; a mitred right angle would reach about 1.41 * h.
                ChangeFigSpace(result, path, 2 * h, side, 1);
                const Reference ref(FlattenAll(source, 128), h, side == 2);
                // The allowance grows with the offset: 0.02 for h 0.5 and 0.05 for h 2.
                ExpectSpacedBy(result, ref, 0.02 * h + 0.01);
            }
        }
    }
}

// The outline of every ring of a run of letters, both sides, small and
// large distances: corners, stroke ends bending tighter than the offset and
// tiny specks all come out at the distance or not at all.
TEST(ChangeFigSpace, LetterOutlinesAtTheDistance)
{
    glyphtext::ZenHeiDC font;
    ASSERT_TRUE(font.IsOpen());
    CRingArray letters;
    ASSERT_TRUE(font.AddText(letters, "啊阿埃挨哎唉哀皑癌蔼艾碍爱隘鞍氨安俺按暗岸胺案肮昂盎", 0, 0, 10));
    CFigureArray ring;
    for (int r = 0; r < letters.GetRingNumbers(); ++r) {
        letters.GetRing(ring, r);
        // Each ring is spaced and measured alone, so neighbouring strokes and the holes of the
        // same letter cannot affect the distance.
        CRingArray one;
        one.AddNewRing(ring);
        const PolySet source = FlattenAll(one, 16);
        for (double h : {0.15, 1.0}) {
            for (int side : {1, 2}) {
                SCOPED_TRACE(testing::Message() << "ring " << r << ", h " << h << ", side " << side);
                CRingArray result;
                ChangeFigSpace(result, ring, 2 * h, side, 1);
                // Only points of the result are measured, against a source flattened with the same
                // setting, so an outline that vanishes altogether passes.
                for (const Poly& p : FlattenAll(result, 16))
                    for (const CDPoint& q : p)
                        EXPECT_NEAR(DistToSet(q, source), h, 0.02);
            }
        }
    }
}

} // namespace outlinespacingtest
