// The edge surfaces of the V-carve engine: planes under lines, corner cones,
// and their parameters, points and distances.
#include <geomstore/EdgeSurface.h>
#include <geomstore/GraveCalc3D.h>

#include <gtest/gtest.h>

#include <cmath>

namespace edgesurfacetest {

const double EDGE_PI = 3.14159265;

// An engine with a 45-degree tool (slope 1) and the bottom 4 deep.
struct EdgeEngine {
    C3DGraveCalc engine;
    EdgeEngine() { engine.SetCalcPara(nullptr, 45, 4, 0, 0.1); }
};

double PlaneValue(const C3DSurface& s, const C3DDPoint& p)
{
    return s.dPara[0] * p.x + s.dPara[1] * p.y + s.dPara[2] * p.z + s.dPara[3];
}

// A line's plane falls to the left of its direction; its corners lie on it,
// and its parameter runs along the bottom edge, -length for a foot off either end.
TEST(EdgeSurface, PlaneUnderALine)
{
    EdgeEngine e;
    const C3DSurface s = e.engine.MakeEdgeSurface(MakeLineFigure(CDPoint(0, 0), CDPoint(10, 0)));
    EXPECT_EQ(s.nType, SURFACE_PLANE);
    EXPECT_TRUE(s.ptBottomStart == C3DDPoint(0, 4, 4));
    EXPECT_TRUE(s.ptBottomEnd == C3DDPoint(10, 4, 4));
    for (const C3DDPoint& p : {s.ptTopStart, s.ptTopEnd, s.ptBottomStart, s.ptBottomEnd, C3DDPoint(3, 1.5, 1.5)})
        EXPECT_NEAR(PlaneValue(s, p), 0, 1e-7);
    EXPECT_NEAR(s.dLength, 10, 1e-7);
    EXPECT_NEAR(s.GetPara(C3DDPoint(3, 1, 1)), 3, 1e-7);
    EXPECT_NEAR(s.GetPara(C3DDPoint(-0.5, 1, 1)), -10, 1e-7);
    EXPECT_NEAR(s.GetPara(C3DDPoint(10.5, 1, 1)), -10, 1e-7);
    EXPECT_EQ(s.IsPtRealInter(C3DDPoint(3, 1, 1)), 1);
    EXPECT_EQ(s.IsPtRealInter(C3DDPoint(10.5, 1, 1)), 0);
    EXPECT_TRUE(s.GetVericalPoint(C3DDPoint(3, 1, 1), 2.5) == C3DDPoint(3, 2.5, 2.5));
    EXPECT_TRUE(s.GetNextPoint(C3DDPoint(3, 1, 1), 2) == C3DDPoint(5, 1, 1));
    EXPECT_NEAR(s.GetDistToStartLine(C3DDPoint(-2, 1, 1), 0), -2, 1e-7);
    EXPECT_NEAR(s.GetDistToStartLine(C3DDPoint(7, 3, 3), 0), 7, 1e-7);
    CDPoint a, b;
    s.GetLinePara(a, b, 1.5);
    EXPECT_TRUE(a == CDPoint(0, 1.5) && b == CDPoint(10, 1.5));
    const CDRect box = s.GetOutRect(1.0, 2.0);
    EXPECT_NEAR(box.top, 1, 1e-7);
    EXPECT_NEAR(box.bottom, 2, 1e-7);
}

// A plane whose top edge has shrunk to a point takes its bottom edge as the
// direction of the edge.
TEST(EdgeSurface, PlaneWithoutTopEdgeUsesItsBottomEdge)
{
    C3DSurface s;
    s.nType = SURFACE_PLANE;
    s.dSlope = 1;
    s.ptTopStart = s.ptTopEnd = C3DDPoint(5, 0, 0);
    s.ptBottomStart = C3DDPoint(0, 5, 5);
    s.ptBottomEnd = C3DDPoint(10, 5, 5);
    EXPECT_TRUE(s.GetVericalPoint(C3DDPoint(5, 5, 5), 6) == C3DDPoint(5, 6, 6));
    EXPECT_TRUE(s.GetNextPoint(C3DDPoint(5, 5, 5), 1) == C3DDPoint(6, 5, 5));
    CDPoint a, b;
    s.GetLinePara(a, b, 6);
    EXPECT_TRUE(a == CDPoint(0, 6) && b == CDPoint(10, 6));
}

// Where the outline turns away from the material (a hole's corner) a cone
// fills the gap: its bottom arc runs clockwise from the first edge's bottom
// end to the second's bottom start, and distances along it count from its start.
TEST(EdgeSurface, CornerCone)
{
    EdgeEngine e;
    tagFIGURE a = MakeLineFigure(CDPoint(0, 0), CDPoint(10, 0));
    tagFIGURE b = MakeLineFigure(CDPoint(10, 0), CDPoint(10, -10));
    C3DSurface c;
    ASSERT_EQ(e.engine.MakeCornerSurface(a, b, c), 1);
    EXPECT_EQ(c.nType, SURFACE_CONE);
    EXPECT_TRUE(c.ptBottomStart == C3DDPoint(10, 4, 4));
    EXPECT_TRUE(c.ptBottomEnd == C3DDPoint(14, 0, 4));
    EXPECT_NEAR(c.dLength, 4 * EDGE_PI / 2, 1e-6);
    ASSERT_EQ(c.nAxisDir, 2);
    EXPECT_TRUE(c.ptAxisDir[0] == CDPoint(1, 0) && c.ptAxisDir[1] == CDPoint(0, 1));
    EXPECT_NEAR(c.GetDistToStartLine(c.ptTopStart, c.nPrev), 0, 1e-7);
    c.nPrev = 1;
    c.nNext = 3;
    EXPECT_NEAR(c.GetDistToStartLine(c.ptTopStart, 3), 4 * EDGE_PI / 2, 1e-6);
    EXPECT_NEAR(c.GetDistToStartLine(C3DDPoint(12, 2, 2 * std::sqrt(2.0)), 1), 4 * EDGE_PI / 4, 1e-6);
    EXPECT_NEAR(c.GetPara(C3DDPoint(12, 2, 2 * std::sqrt(2.0))), 4 * EDGE_PI / 4, 1e-6);
    // Just behind the start of the arc: a parameter below 0.
    EXPECT_LT(c.GetPara(C3DDPoint(9.99, 4, 4)), 0);
    EXPECT_EQ(c.IsPtRealInter(C3DDPoint(9.99, 4, 4)), 0);
    // Forward is clockwise, and never past the point opposite the start.
    const C3DDPoint next = c.GetNextPoint(C3DDPoint(10, 4, 4), 4 * EDGE_PI / 2);
    EXPECT_TRUE(next == C3DDPoint(14, 0, 4)) << next.x << " " << next.y;
    EXPECT_TRUE(c.GetNextPoint(C3DDPoint(10, 4, 4), 100) == C3DDPoint(10, -4, 4));
    double coeffs[4];
    c.GetVerticalSurface(coeffs, C3DDPoint(12, 2, 1));
    EXPECT_NEAR(coeffs[2], 0, 1e-7);
    EXPECT_NEAR(coeffs[0] * 10 + coeffs[1] * 0 + coeffs[3], 0, 1e-7);
    EXPECT_NEAR(coeffs[0] * 13 + coeffs[1] * 3 + coeffs[3], 0, 1e-7);
}

// Straight on and turns toward the material need no cone; a line that doubles
// back gets a cone whose bottom is a half circle, along which distances run
// from its start side to its end side, the end side included (a ridge that
// reaches it near the apex must not be taken for one behind the start).
TEST(EdgeSurface, CornerConesOnlyWhereTheOutlineTurnsAway)
{
    EdgeEngine e;
    tagFIGURE a = MakeLineFigure(CDPoint(0, 0), CDPoint(10, 0));
    tagFIGURE straight = MakeLineFigure(CDPoint(10, 0), CDPoint(20, 0));
    tagFIGURE left = MakeLineFigure(CDPoint(10, 0), CDPoint(10, 10));
    tagFIGURE back = MakeLineFigure(CDPoint(10, 0), CDPoint(0, 0));
    C3DSurface c;
    EXPECT_EQ(e.engine.MakeCornerSurface(a, straight, c), 0);
    EXPECT_EQ(e.engine.MakeCornerSurface(a, left, c), 0);
    ASSERT_EQ(e.engine.MakeCornerSurface(a, back, c), 1);
    EXPECT_NEAR(c.dLength, 4 * EDGE_PI, 1e-6);
    c.nPrev = 0;
    c.nNext = 2;
    EXPECT_NEAR(c.GetDistToStartLine(C3DDPoint(10, 1, 1), 0), 0, 1e-6);
    EXPECT_NEAR(c.GetDistToStartLine(C3DDPoint(11, 0, 1), 0), 4 * EDGE_PI / 2, 1e-6);
    for (double depth : {0.001, 1.0, 3.0})
        EXPECT_NEAR(c.GetDistToStartLine(C3DDPoint(10, -depth, depth), 2), 4 * EDGE_PI, 1e-6) << depth;
}

// An arc no wider than the surfaces' width has its bottom shrunk to the apex,
// at depth r / tan A; the apex of a cone of zero bottom radius sees every axis direction.
TEST(EdgeSurface, NarrowArcEndsAtItsApex)
{
    EdgeEngine e;
    const tagFIGURE arc = MakeArcFigure(CDPoint(3, 0), CDPoint(0, 0), CDPoint(0, 0), CDPoint(0, 3), 1);
    const C3DSurface s = e.engine.MakeEdgeSurface(arc);
    EXPECT_EQ(s.nType, SURFACE_CONE);
    EXPECT_NEAR(s.dBottomZ, 3, 1e-7);
    EXPECT_TRUE(s.ptBottomStart == C3DDPoint(0, 0, 3));
    EXPECT_NEAR(s.dLength, 0, 1e-7);
    EXPECT_EQ(s.nAxisDir, 4);
}

// The cone under an arc has its apex below or above the outline: between two
// depths it spans the circles about its axis whose radii grow from the apex.
TEST(EdgeSurface, ArcConeBoxBetweenTwoDepths)
{
    EdgeEngine e;
    const C3DSurface inner = e.engine.MakeEdgeSurface(
        MakeArcFigure(CDPoint(10, 0), CDPoint(0, 0), CDPoint(0, 0), CDPoint(0, 10), 1));
    ASSERT_NEAR(inner.ptCentre.z, 10, 1e-7);
    const CDRect band = inner.GetOutRect(0.0, 4.0);
    EXPECT_NEAR(band.left, 0, 1e-7);
    EXPECT_NEAR(band.top, 0, 1e-7);
    EXPECT_NEAR(band.right, 10, 1e-7);
    EXPECT_NEAR(band.bottom, 10, 1e-7);
    const CDRect deep = inner.GetOutRect(2.0, 4.0);
    EXPECT_NEAR(deep.right, 8, 1e-7);
    EXPECT_NEAR(deep.bottom, 8, 1e-7);
    const C3DSurface outer = e.engine.MakeEdgeSurface(
        MakeArcFigure(CDPoint(0, 10), CDPoint(0, 0), CDPoint(0, 0), CDPoint(10, 0), 0));
    ASSERT_NEAR(outer.ptCentre.z, -10, 1e-7);
    const CDRect wide = outer.GetOutRect(0.0, 4.0);
    EXPECT_NEAR(wide.left, 0, 1e-7);
    EXPECT_NEAR(wide.top, 0, 1e-7);
    EXPECT_NEAR(wide.right, 14, 1e-7);
    EXPECT_NEAR(wide.bottom, 14, 1e-7);
}

TEST(EdgeSurface, PlaneThroughThreePoints)
{
    double para[4];
    const C3DDPoint ccw[3] = {C3DDPoint(0, 0, 2), C3DDPoint(1, 0, 2), C3DDPoint(0, 1, 2)};
    GetPlateParaBy3Pass(para, ccw);
    EXPECT_NEAR(para[0], 0, 1e-7);
    EXPECT_NEAR(para[1], 0, 1e-7);
    EXPECT_NEAR(std::fabs(para[2]), 1, 1e-7);
    EXPECT_NEAR(para[3], -2 * para[2], 1e-7);
    const C3DDPoint foot = GetProjectPt(C3DDPoint(3, 4, 9), C3DDPoint(0, 0, 1), C3DDPoint(10, 0, 5));
    EXPECT_TRUE(foot == C3DDPoint(3, 0, 1));
}

} // namespace edgesurfacetest
