/*
 * Checks stroke outlines and shape builders by measuring what they produce. For lines and many
 * closed shapes, a builder adds rings for a width to a CRingArray, which are flattened to polygons
 * and compared by area with closed formulas. Bezier strokes have no such simple formula, so their
 * outline points are measured against the curve itself. Builders append to the array they are
 * given, so a test either takes a fresh array or expects the earlier results to remain. Where a
 * closed shape gives two rings, the expected values rely on the inner one coming first.
 */
#include <geomstore/BezierOffset.h>
#include <geomstore/StrokeOutline.h>

#include "OutlineGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace strokeoutlinetest {

using namespace curvesamples;
using namespace outlinegeometry;

tagELEATTRIBUTE Width(double w)
{
    tagELEATTRIBUTE attr = {0, 0, w};
    return attr;
}

// Areas keep the order of the rings, but fabs drops the sign, so a ring's direction does not
// affect the comparison.
std::vector<double> RingAreas(const CRingArray& rings)
{
    std::vector<double> areas;
    for (const Poly& p : FlattenAll(rings, 2048))
        areas.push_back(std::fabs(SignedArea(p)));
    return areas;
}

// The sizes are compared first because the loop indexes got by want's length. A failed ASSERT
// leaves only this helper; the calling test goes on.
void ExpectAreas(const CRingArray& rings, const std::vector<double>& want, double tol)
{
    const std::vector<double> got = RingAreas(rings);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(got[i], want[i], tol) << i;
}

// The caller owns the new array; the tests hand it to a unique_ptr at once. CArray cannot be
// copied, hence the pointer.
CArray<CDPoint, CDPoint>* Points(const std::vector<CDPoint>& pts)
{
    auto* list = new CArray<CDPoint, CDPoint>;
    for (const CDPoint& p : pts)
        list->Add(p);
    return list;
}

TEST(StrokeOutline, LineHasRoundEnds)
{
    tagELEATTRIBUTE attr = Width(2);
    CRingArray rings;
    GetBoundaryLine(rings, CDPoint(0, 0), CDPoint(10, 0), &attr);
    ASSERT_EQ(rings.GetRingNumbers(), 1);
    // With half width 1 the ring runs from (0, 1) to (10, 1), round the end, back along y = -1 and
    // round the start. In an arc figure p1 is the centre and p3 the end.
    const std::vector<tagFIGURE> figs = RingFigures(rings, 0);
    ASSERT_EQ(figs.size(), 4u);
    EXPECT_TRUE(figs[0].p0 == CDPoint(0, 1));
    EXPECT_TRUE(figs[0].p3 == CDPoint(10, 1));
    EXPECT_EQ(figs[1].nType, FIGURE_ARC);
    EXPECT_TRUE(figs[1].p1 == CDPoint(10, 0));
    EXPECT_TRUE(figs[1].p3 == CDPoint(10, -1));
    EXPECT_EQ(figs[1].nDirect, 0);
    EXPECT_TRUE(figs[2].p3 == CDPoint(0, -1));
    EXPECT_TRUE(figs[3].p1 == CDPoint(0, 0));
    EXPECT_TRUE(figs[3].p3 == CDPoint(0, 1));
    ExpectAreas(rings, {20 + PI}, 1e-3);

    // The array still holds the first ring, so a count of 1 means that this very thin stroke added
    // nothing.
    tagELEATTRIBUTE thin = Width(0.000001);
    GetBoundaryLine(rings, CDPoint(0, 0), CDPoint(10, 0), &thin);
    EXPECT_EQ(rings.GetRingNumbers(), 1);
    // A stroke that does not move is a dot.
    GetBoundaryLine(rings, CDPoint(5, 5), CDPoint(5, 5), &attr);
    ExpectAreas(rings, {20 + PI, PI}, 1e-3);
}

TEST(StrokeOutline, ClosedShapesInnerThenOuter)
{
    tagELEATTRIBUTE two = Width(2);
    CDPoint a(0, 0), b(10, 10);
    CRingArray rect;
    GetBoundaryRectangle(rect, a, b, 0.0, &two);
    ExpectAreas(rect, {64, 144}, 1e-9);
    EXPECT_TRUE(rect.GetFigure(0, 0).p0 == CDPoint(1, 1) || rect.GetFigure(0, 2).p0 == CDPoint(1, 1));

    CDPoint c(0, 0);
    tagELEATTRIBUTE six = Width(6);
    CRingArray ellipse;
    GetBoundaryEllipse(ellipse, c, 5, 3, 0.0, &six);
    // Half the width equals the short radius, so the inner ellipse has radii 2 and 0. Its ring is
    // still written, with area 0.
    ExpectAreas(ellipse, {0, PI * 8 * 6}, 1e-2);
    // At half width 3.1 the short inner radius would be below zero, and then neither ring is
    // written, not even the outer one.
    tagELEATTRIBUTE wide = Width(6.2);
    CRingArray none;
    GetBoundaryEllipse(none, c, 5, 3, 0.0, &wide);
    EXPECT_EQ(none.GetRingNumbers(), 0);

    // Rounded corners get radius r - h inside and r + h outside; inverted
    // ones the other way round.
    tagELEATTRIBUTE one = Width(1);
    CDPoint r0(0, 0), r1(20, 10);
    CRingArray rounded;
    GetBoundaryRdRect(rounded, r0, r1, 2, 0.0, &one, 1);
    // Rounding one square corner removes r * r - PI * r * r / 4, so four remove (4 - PI) * r * r.
    // With h = 0.5 the radii are 1.5 and 2.5.
    ExpectAreas(rounded, {19 * 9 - (4 - PI) * 1.5 * 1.5, 21 * 11 - (4 - PI) * 2.5 * 2.5}, 1e-2);
    CRingArray inverted;
    GetBoundaryRdRect(inverted, r0, r1, 2, 0.0, &one, 0);
    // Inverted corners cut out four quarter discs, together one whole disc, and the larger radius
    // 2.5 now belongs to the inner ring.
    ExpectAreas(inverted, {19 * 9 - PI * 2.5 * 2.5, 21 * 11 - PI * 1.5 * 1.5}, 1e-2);
    // A corner radius under half the width turns sharp inside.
    CRingArray sharp;
    GetBoundaryRdRect(sharp, r0, r1, 0.2, 0.0, &one, 1);
    ExpectAreas(sharp, {19 * 9, 21 * 11 - (4 - PI) * 0.7 * 0.7}, 1e-2);
    CDPoint n1(0.8, 10);
    CRingArray narrow;
    GetBoundaryRdRect(narrow, r0, n1, 0.2, 0.0, &one, 1);
    EXPECT_EQ(narrow.GetRingNumbers(), 0);
}

TEST(StrokeOutline, StarsAndRegularPolygonsMoveTheirCorners)
{
    CDPoint centre(0, 0), top(0, 10);
    tagELEATTRIBUTE two = Width(2);
    CRingArray star;
    // Corners move along the line from the centre by half the width: tips at 10 go to 9 and 11,
    // inner corners at 4 go to 3 and 5. A parallel offset of the edges would move the tips
    // further.
    GetBoundaryStar(star, centre, top, 5, &two, 4);
    ASSERT_EQ(star.GetRingNumbers(), 2);
    EXPECT_NEAR(star.GetFigure(0, 0).p0.y, 9, 1e-12);
    EXPECT_NEAR(star.GetFigure(0, 0).p3.GetLength(), 3, 1e-12);
    EXPECT_NEAR(star.GetFigure(1, 0).p0.y, 11, 1e-12);
    EXPECT_NEAR(star.GetFigure(1, 0).p3.GetLength(), 5, 1e-12);

    tagELEATTRIBUTE one = Width(1);
    CRingArray hexagon;
    GetBoundaryRegularPolygon(hexagon, centre, top, 6, &one);
    ASSERT_EQ(hexagon.GetRingNumbers(), 2);
    for (int f = 0; f < 6; ++f) {
        EXPECT_NEAR(hexagon.GetFigure(0, f).p0.GetLength(), 9.5, 1e-12);
        EXPECT_NEAR(hexagon.GetFigure(1, f).p0.GetLength(), 10.5, 1e-12);
    }
    CDPoint tiny(0, 0.4);
    CRingArray none;
    GetBoundaryRegularPolygon(none, centre, tiny, 6, &one);
    EXPECT_EQ(none.GetRingNumbers(), 0);
}

TEST(StrokeOutline, PolylinesAndArcsHaveSquareEnds)
{
    tagELEATTRIBUTE two = Width(2);
    std::unique_ptr<CArray<CDPoint, CDPoint>> line(Points({{0, 0}, {10, 0}}));
    CRingArray band;
    GetBoundaryPolyline(band, *line, &two);
    ExpectAreas(band, {20}, 1e-9);

    std::unique_ptr<CArray<CDPoint, CDPoint>> triangle(Points({{0, 0}, {30, 0}, {0, 40}}));
    CRingArray tri;
    GetBoundaryPolygon(tri, *triangle, &two);
    ASSERT_EQ(tri.GetRingNumbers(), 2);
    // Area over half the perimeter is 600 / 60 = 10. Moving the sides by 1 with sharp corners
    // scales the triangle by 9 / 10 or 11 / 10, giving areas 486 and 726.
    const double inradius = 600.0 / (120 / 2.0);
    ExpectAreas(tri, {600 * std::pow((inradius - 1) / inradius, 2), 600 * std::pow((inradius + 1) / inradius, 2)},
                1e-6);

    // The same arc given either way round gives the same ring.
    CDPoint c(0, 0), s(10, 0), e(0, 10);
    CRingArray forward;
    GetBoundaryArc(forward, c, 10, 10, 0.0, s, e, 7, 1, &two);
    CRingArray backward;
    GetBoundaryArc(backward, c, 10, 10, 0.0, e, s, 7, 0, &two);
    ASSERT_EQ(forward.GetRingNumbers(), 1);
    ASSERT_EQ(backward.GetRingNumbers(), 1);
    for (int f = 0; f < 4; ++f) {
        EXPECT_TRUE(forward.GetFigure(0, f).p0 == backward.GetFigure(0, f).p0) << f;
        EXPECT_EQ(forward.GetFigure(0, f).nDirect, backward.GetFigure(0, f).nDirect) << f;
    }
    ExpectAreas(forward, {PI * (121 - 81) / 4}, 1e-3);
}

double Length(const tagFIGURE& bez)
{
    double len = 0;
    for (int i = 1; i <= 4000; ++i)
        len += (BezierAt(bez, i / 4000.0) - BezierAt(bez, (i - 1) / 4000.0)).GetLength();
    return len;
}

// Every point of a Bezier stroke's outline lies half the width from the
// curve, within the flattening tolerance the form uses.
void ExpectStrokeOf(const CRingArray& rings, const tagFIGURE& bez, double h, double tol)
{
    const Poly curve = FlattenFigures({bez}, 4000);
    Poly line = curve;
    line.push_back(BezierAt(bez, 1.0));
    // Without a ring the loops below would check nothing and pass.
    ASSERT_GT(rings.GetRingNumbers(), 0);
    // Cap points are measured too. The corner of a square cap would lie h * sqrt(2) from the
    // curve, so the caps must be round.
    for (const Poly& p : FlattenAll(rings, 64))
        for (const CDPoint& q : p)
            EXPECT_NEAR(DistToPolyline(q, line), h, tol);
}

TEST(StrokeOutline, BezierStrokes)
{
    const tagFIGURE wave = Bezier(CDPoint(0, 0), CDPoint(10, 12), CDPoint(20, -12), CDPoint(30, 0));
    CDPoint piece[4] = {wave.p0, wave.p1, wave.p2, wave.p3};
    std::unique_ptr<CArray<CDPoint, CDPoint>> chain(Points({wave.p0, wave.p1, wave.p2, wave.p3}));
    for (double w : {1.0, 4.0}) {
        SCOPED_TRACE(w);
        tagELEATTRIBUTE attr = Width(w);
        CRingArray fromChain;
        GetBoundaryBezier(fromChain, *chain, &attr);
        EXPECT_EQ(fromChain.GetRingNumbers(), 1);
        ExpectStrokeOf(fromChain, wave, w / 2, 0.05);
        CRingArray quick;
        GetBoundaryQuickBezier(quick, piece, &attr);
        EXPECT_EQ(quick.GetRingNumbers(), 1);
        ExpectStrokeOf(quick, wave, w / 2, 0.1);
        CRingArray fitted;
        // This call takes the plain width instead of an attribute. Its tolerance grows with the
        // width: 0.02 for 1 and 0.08 for 4.
        GetBezierOffset(fitted, piece, w);
        EXPECT_EQ(fitted.GetRingNumbers(), 1);
        ExpectStrokeOf(fitted, wave, w / 2, 0.02 * w);
    }

    // One ring: both fitted sides and straight caps.
    const tagFIGURE arch = Bezier(CDPoint(0, 0), CDPoint(3, 6), CDPoint(9, 8), CDPoint(14, 6));
    CDPoint archPts[4] = {arch.p0, arch.p1, arch.p2, arch.p3};
    tagELEATTRIBUTE one = Width(1);
    CRingArray single;
    GetSingleBoundaryBezier(single, archPts, &one);
    ASSERT_EQ(single.GetRingNumbers(), 1);
    ASSERT_EQ(single.GetRingFigureNumber(0), 4);
    EXPECT_EQ(single.GetFigure(0, 0).nType, FIGURE_BEZIER);
    EXPECT_EQ(single.GetFigure(0, 1).nType, FIGURE_LINE);
    // One quarter circle: both fitted sides and round caps.
    const double k = 0.5522847498 * 10;
    CDPoint quarter[4] = {{10, 0}, {10, k}, {k, 10}, {0, 10}};
    CRingArray piece1;
    EXPECT_EQ(GetSingleBezierOffset(piece1, quarter, 1.0), 1);
    ASSERT_EQ(piece1.GetRingNumbers(), 1);
    ExpectStrokeOf(piece1, Bezier(quarter[0], quarter[1], quarter[2], quarter[3]), 0.5, 0.005);
    // The quarter band between radii 9.5 and 10.5 has area 5 * PI, and two half discs of radius
    // 0.5 add PI / 4, about 16.5 in all.
    EXPECT_NEAR(std::fabs(SignedArea(FlattenAll(piece1, 256)[0])), PI / 4 * (10.5 * 10.5 - 9.5 * 9.5) + PI / 4,
                0.01);
}

TEST(ShapeFigures, Builders)
{
    CFigureArray figs;
    CDPoint centre(1, 2);
    GetEllipse(figs, centre, 5, 3, 1.5707963);
    ASSERT_EQ(figs.GetSizes(), 1);
    EXPECT_EQ(figs.GetAt(0).nType, FIGURE_ELLIPSE);
    // p0 is the end of the radius of 5 after a quarter turn about the centre: (1, 2 + 5). The
    // exact comparison needs the angle to count as a true right angle, since its plain cosine
    // would leave x about 1.3e-7 too large.
    EXPECT_EQ(figs.GetAt(0).p0.x, 1.0);
    EXPECT_EQ(figs.GetAt(0).p0.y, 7.0);
    EXPECT_EQ(figs.GetAt(0).nDirect, 0);

    figs.RemoveAll();
    CDPoint origin(0, 0), vertex(10, 0);
    GetRegularPolygon(figs, origin, vertex, 4);
    ASSERT_EQ(figs.GetSizes(), 4);
    EXPECT_TRUE(figs.GetAt(0).p3 == CDPoint(0, 10));
    EXPECT_TRUE(figs.GetAt(3).p3 == CDPoint(10, 0));
    EXPECT_EQ(figs.GetAt(1).p3.x, -10.0);

    figs.RemoveAll();
    GetRegularStar(figs, origin, vertex, 4, 5);
    ASSERT_EQ(figs.GetSizes(), 8);
    EXPECT_NEAR((figs.GetAt(0).p3 - CDPoint(5 * std::sqrt(0.5), 5 * std::sqrt(0.5))).GetLength(), 0, 1e-6);
    // Zero points add no figures and leave the eight already there.
    GetRegularStar(figs, origin, vertex, 0, 5);
    EXPECT_EQ(figs.GetSizes(), 8);

    for (int form : {1, 0}) {
        figs.RemoveAll();
        CDPoint a(0, 0), b(20, 10);
        GetSlantRdRect(figs, a, b, 2, 0.0, form);
        ASSERT_EQ(figs.GetSizes(), 8);
        EXPECT_EQ(figs.GetAt(1).nType, FIGURE_ARC);
        EXPECT_EQ(figs.GetAt(1).nDirect, form);
    }
}

} // namespace strokeoutlinetest
