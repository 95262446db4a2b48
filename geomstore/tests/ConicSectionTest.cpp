// The conics that planes cut from the tool cones of the V-carve engine, and
// the plane, line and cone helpers around them.
#include <geomstore/ConicSection.h>
#include <geomstore/GraveCalc3D.h>

#include <geomath/GeoConst.h>
#include <geomath/Hypot.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace conicsectiontest {

// tan 30 degrees, with the degrees turned to radians as the system turns them.
const double CONE_K = std::tan(30 * 0.0174532925);

// An engine with a 30-degree tool, for the members that read its slope.
struct ConeEngine {
    C3DGraveCalc engine;
    ConeEngine() { engine.SetCalcPara(nullptr, 30, 10, 0, 0.1); }
};

// A corner cone at the apex, reaching from the top down to the depth.
C3DSurface MakeCone(const C3DDPoint& apex, double bottom)
{
    C3DSurface c;
    c.nType = SURFACE_CONE;
    c.ptTopStart = c.ptTopEnd = c.ptCentre = apex;
    c.ptBottomStart = c.ptBottomEnd = C3DDPoint(apex.x + CONE_K * (bottom - apex.z), apex.y, bottom);
    c.dSlope = CONE_K;
    return c;
}

C3DSurface MakePlane(double a, double b, double c, double d, double top, double bottom)
{
    C3DSurface p;
    p.nType = SURFACE_PLANE;
    const double n = std::sqrt(a * a + b * b + c * c);
    p.dPara[0] = a / n;
    p.dPara[1] = b / n;
    p.dPara[2] = c / n;
    p.dPara[3] = d / n;
    p.ptTopStart.z = p.ptTopEnd.z = top;
    p.ptBottomStart.z = p.ptBottomEnd.z = bottom;
    return p;
}

double ConeResidual(const C3DDPoint& p, const C3DDPoint& apex)
{
    return std::fabs(std::hypot(p.x - apex.x, p.y - apex.y) - CONE_K * std::fabs(p.z - apex.z));
}

// Whatever the kind of conic (ellipse, hyperbola, parabola, lines through
// the apex, level circle, vertical hyperbola), every point handed back lies on
// the plane and on the cone, every piece runs from its shallower end down,
// and no piece leaves the common depth range.
TEST(ConicSection, PiecesLieOnPlaneAndCone)
{
    struct PlaneCase {
        const char* name;
        double a, b, c, d;
    };
    const PlaneCase planes[] = {
        {"ellipse", 0.3, 0.2, 1, -4},          {"hyperbola", 1, 0.5, 0.4, -2},
        {"parabola", 1, 0, CONE_K, -3},        {"through the apex", 1, 0, 0.2, 0},
        {"level", 0, 0, 1, -5},                {"vertical", 1, 1, 0, -2},
        {"steep far", 2, -1, 0.1, 7},          {"flat near", 0.1, -0.05, 1, -2.5},
    };
    const C3DDPoint apex(1, 2, 0);
    const C3DSurface cone = MakeCone(apex, 12);
    for (const PlaneCase& pc : planes) {
        SCOPED_TRACE(pc.name);
        const C3DSurface plane = MakePlane(pc.a, pc.b, pc.c, pc.d - pc.a * apex.x - pc.b * apex.y, 0, 12);
        ConeEngine e;
        CArray<C3DDPoint> pieces;
        e.engine.IntersectPlaneWithCone(pieces, plane, cone);
        ASSERT_EQ(pieces.GetSize() % 2, 0);
        EXPECT_GT(pieces.GetSize(), 0);
        for (INT_PTR i = 0; i < pieces.GetSize(); ++i) {
            const C3DDPoint& p = pieces[i];
            const double onPlane = plane.dPara[0] * p.x + plane.dPara[1] * p.y + plane.dPara[2] * p.z + plane.dPara[3];
            EXPECT_NEAR(onPlane, 0, 1e-7);
            EXPECT_LT(ConeResidual(p, apex), 1e-6);
            EXPECT_GE(p.z, -1e-9);
            EXPECT_LE(p.z, 12 + 1e-9);
        }
        for (INT_PTR i = 0; i + 1 < pieces.GetSize(); i += 2)
            EXPECT_LE(pieces[i].z, pieces[i + 1].z + 1e-9);
    }
}

// A level plane between two cones of one axis cuts a circle halfway between
// their apexes, in four quarters; a range that misses it gives nothing.
TEST(ConicSection, CoaxialConesMeetInALevelCircle)
{
    ConeEngine e;
    const C3DSurface upper = MakeCone(C3DDPoint(0, 0, 0), 10);
    C3DSurface lower = MakeCone(C3DDPoint(0, 0, 4), 10);
    lower.ptTopStart.z = lower.ptTopEnd.z = 0;
    C3DSurface pair;
    e.engine.MakeConePairPlane(pair, upper, lower);
    CArray<C3DDPoint> pieces;
    e.engine.IntersectPlaneWithCone(pieces, pair, upper);
    ASSERT_EQ(pieces.GetSize(), 8);
    for (INT_PTR i = 0; i < 8; ++i) {
        EXPECT_NEAR(pieces[i].z, 2, 1e-12);
        EXPECT_NEAR(std::hypot(pieces[i].x, pieces[i].y), 2 * CONE_K, 1e-12);
    }
    lower.ptBottomStart.z = 1.5;
    pieces.RemoveAll();
    e.engine.MakeConePairPlane(pair, upper, lower);
    e.engine.IntersectPlaneWithCone(pieces, pair, upper);
    EXPECT_EQ(pieces.GetSize(), 0);
}

// The curve two cones of one slope share lies in the plane their difference
// gives: points of one cone on that plane lie on the other.
TEST(ConicSection, ConePairPlaneHoldsTheirCommonCurve)
{
    ConeEngine e;
    const C3DSurface c1 = MakeCone(C3DDPoint(0, 0, 0), 10);
    const C3DSurface c2 = MakeCone(C3DDPoint(3, 1, 0), 10);
    C3DSurface pair;
    e.engine.MakeConePairPlane(pair, c1, c2);
    CArray<C3DDPoint> pieces;
    e.engine.IntersectPlaneWithCone(pieces, pair, c1);
    ASSERT_GT(pieces.GetSize(), 0);
    for (INT_PTR i = 0; i < pieces.GetSize(); ++i) {
        EXPECT_LT(ConeResidual(pieces[i], c1.ptCentre), 1e-6);
        EXPECT_LT(ConeResidual(pieces[i], c2.ptCentre), 1e-6);
    }
}

// A range that begins between a hyperbola's vertices starts both pieces at the lower vertex.
TEST(ConicSection, HyperbolaBetweenItsVerticesStartsAtTheLowerOne)
{
    ConeEngine e;
    const C3DDPoint apex(0, 0, 5);
    C3DSurface cone = MakeCone(apex, 12);
    cone.ptTopStart.z = 0;
    const C3DSurface plane = MakePlane(1, 0, 0, -1, 4.5, 12);
    CArray<C3DDPoint> pieces;
    e.engine.IntersectPlaneWithCone(pieces, plane, cone);
    ASSERT_EQ(pieces.GetSize(), 4);
    EXPECT_TRUE(pieces[0] == pieces[2]);
    EXPECT_NEAR(pieces[0].z, 5 + 1 / CONE_K, 1e-9);
    EXPECT_NEAR(pieces[0].y, 0, 1e-9);
}

TEST(ConicSection, KindOfCurve)
{
    const C3DSurface cone = MakeCone(C3DDPoint(0, 0, 0), 10);
    struct KindCase {
        double a, b, c, d;
        int kind;
    };
    const KindCase cases[] = {{0, 0, 1, -2, CONIC_ELLIPSE},        {1, 0, 0, -2, CONIC_HYPERBOLA},
                              {1, 0, 0.3, 0, CONIC_APEX_PLANE},    {1, 0, CONE_K, -2, CONIC_PARABOLA},
                              {0.1, 0, 1, -2, CONIC_ELLIPSE},      {1, 0, 0.1, -2, CONIC_HYPERBOLA}};
    for (const KindCase& kc : cases) {
        C3DSurface plane = MakePlane(kc.a, kc.b, kc.c, kc.d, 0, 10);
        C3DSurface c = cone;
        EXPECT_EQ(GetCurveInterType(plane, c, CONE_K), kc.kind) << kc.a << " " << kc.c;
    }
}

// A piece without extreme points inside it comes back as one pair, shallower end first.
TEST(ConicSection, SplittingCutsOnlyAtExtremesInside)
{
    CArray<C3DDPoint> extremes;
    tagCONICPARA conic = {};
    GetConicOfPlaneAndCone(extremes, conic, 0.3, 0.2, 1, -4, CONE_K, C3DDPoint(0, 0, 0));
    EXPECT_EQ(conic.nType, CONIC_ELLIPSE);
    EXPECT_EQ(extremes.GetSize(), 4);
    CArray<C3DDPoint> out;
    SplitConicPiece(out, C3DDPoint(0, 0, 5), C3DDPoint(0, 0, 4.9), extremes, conic);
    ASSERT_EQ(out.GetSize(), 2);
    EXPECT_EQ(out[0].z, 4.9);
    for (INT_PTR i = 0; i < extremes.GetSize(); ++i)
        EXPECT_LT(ConeResidual(extremes[i], C3DDPoint(0, 0, 0)), 1e-9);
}

TEST(ConicSection, CommonPartOfCollinearSegments)
{
    struct CommCase {
        CDPoint a0, a1, b0, b1;
        int result;
        CDPoint start, end;
    };
    const CommCase cases[] = {
        {CDPoint(0, 0), CDPoint(10, 0), CDPoint(0, 0), CDPoint(10, 0), 1, CDPoint(0, 0), CDPoint(10, 0)},
        {CDPoint(0, 0), CDPoint(10, 0), CDPoint(8, 0), CDPoint(3, 0), 1, CDPoint(3, 0), CDPoint(8, 0)},
        {CDPoint(0, 0), CDPoint(10, 0), CDPoint(5, 0), CDPoint(15, 0), 1, CDPoint(5, 0), CDPoint(10, 0)},
        {CDPoint(0, 0), CDPoint(10, 0), CDPoint(10, 0), CDPoint(15, 0), 0, CDPoint(10, 0), CDPoint(10, 0)},
        {CDPoint(0, 0), CDPoint(0, 10), CDPoint(0, 12), CDPoint(0, 4), 1, CDPoint(0, 4), CDPoint(0, 10)},
    };
    for (const CommCase& c : cases) {
        CDPoint start, end;
        EXPECT_EQ(GetLineComm(start, end, c.a0, c.a1, c.b0, c.b1), c.result);
        EXPECT_TRUE(start == c.start && end == c.end) << start.x << "," << start.y << " " << end.x << "," << end.y;
    }
    CDPoint start, end;
    EXPECT_EQ(GetLineComm(start, end, CDPoint(0, 0), CDPoint(10, 0), CDPoint(12, 0), CDPoint(15, 0)), 0);
}

// Bisection puts the crossing of a segment with the cone's wall within 1e-5
// of it; two points at one depth are outside each other's cone only by the clearance.
TEST(ConicSection, ConeWallAndToolCone)
{
    const C3DDPoint apex(0, 0, 0);
    const C3DDPoint inside(0.1, 0, 5), outside(8, 1, 5);
    ASSERT_EQ(IsPtInsideCone(inside, apex, CONE_K), 1);
    ASSERT_EQ(IsPtInsideCone(outside, apex, CONE_K), 0);
    const C3DDPoint x = FindConeCrossing(inside, outside, apex, CONE_K);
    EXPECT_LT(ConeResidual(x, apex), 1e-5);
    ConeEngine e;
    EXPECT_EQ(e.engine.IsPtOutsideToolCone(C3DDPoint(0, 0, 2), C3DDPoint(0.09, 0, 2)), 0);
    EXPECT_EQ(e.engine.IsPtOutsideToolCone(C3DDPoint(0, 0, 2), C3DDPoint(0.11, 0, 2)), 1);
    EXPECT_EQ(e.engine.IsPtOutsideToolCone(C3DDPoint(0, 0, 0), C3DDPoint(CONE_K + 0.09, 0, 1)), 0);
}

// Whether a point lies inside the cone is the root's answer, fabs(dz) k >
// Hypot(dx, dy), wherever the point lies: well inside or outside or a few
// doubles off the wall, far from the apex or very near it, for a slope of
// either sign. The crossing
// found by halving is the one the roots find, bit for bit.
TEST(ConicSection, InsideTheConeAsTheRootsTellIt)
{
    const auto byRoots = [](const C3DDPoint& p, const C3DDPoint& apex, double k) {
        return std::fabs(apex.z - p.z) * k > Hypot(p.x - apex.x, p.y - apex.y) ? 1 : 0;
    };
    std::srand(93);
    const auto uniform = [] { return std::rand() / static_cast<double>(RAND_MAX); };
    const double scales[] = {1e-160, 1e-6, 1.0, 100.0, 1e150};
    const double slopes[] = {CONE_K, 1.0, -CONE_K};
    for (double scale : scales) {
        for (double k : slopes) {
            const C3DDPoint apex(3 * scale, -2 * scale, 0.5 * scale);
            for (int i = 0; i < 200; ++i) {
                const double angle = 6.283185307179586 * uniform();
                const double depth = scale * (0.01 + 10 * uniform());
                // Well inside, on the wall give or take a few doubles, well outside.
                const double factors[] = {0.5, 1.0, 1.0, 1.0, 2.0};
                const double r = std::fabs(k) * depth * factors[i % 5];
                double x = apex.x + r * std::cos(angle);
                for (int step = 0; step < 4 * (i % 3); ++step)
                    x = std::nextafter(x, i % 2 == 0 ? 1e308 : -1e308);
                const C3DDPoint p(x, apex.y + r * std::sin(angle), apex.z + depth);
                ASSERT_EQ(IsPtInsideCone(p, apex, k), byRoots(p, apex, k)) << scale << " " << k << " " << i;
            }
        }
    }
    for (int i = 0; i < 200; ++i) {
        const C3DDPoint apex(100 * uniform(), 100 * uniform(), 0);
        const C3DDPoint a(apex.x + 0.01 * uniform(), apex.y, 1 + 100 * uniform());
        const C3DDPoint b(apex.x + 20 + 100 * uniform(), apex.y + 50 * uniform(), 100 * uniform());
        C3DDPoint lo = a, hi = b;
        const int inA = byRoots(lo, apex, CONE_K);
        for (int k = 0; k < 200 && (hi - lo).GetLength() >= GEO_EPS; ++k) {
            const C3DDPoint m = (lo + hi) * 0.5;
            (byRoots(m, apex, CONE_K) != inA ? hi : lo) = m;
        }
        const C3DDPoint expected = (lo + hi) * 0.5;
        const C3DDPoint x = FindConeCrossing(a, b, apex, CONE_K);
        ASSERT_TRUE(x.x == expected.x && x.y == expected.y && x.z == expected.z) << i;
    }
}

// The line two planes share: two points, at the depths asked for, or along
// the box when the line runs level.
TEST(ConicSection, LineOfTwoPlanes)
{
    double a[4] = {1, 0, -1, 0};
    double b[4] = {0, 1, -1, 0};
    C3DDPoint point, direction;
    ASSERT_EQ(GetPlateIntersectLine(point, direction, a, b, 1, 3, CDRect(0, 0, 10, 10)), 1);
    EXPECT_TRUE(point == C3DDPoint(1, 1, 1));
    EXPECT_TRUE(direction == C3DDPoint(2, 2, 2));
    double c[4] = {1, 0, -1, 0};
    double d[4] = {-1, 0, -1, 4};
    ASSERT_EQ(GetPlateIntersectLine(point, direction, c, d, 0, 0, CDRect(0, 5, 10, 5)), 1);
    EXPECT_TRUE(point == C3DDPoint(2, 5, 2));
    EXPECT_TRUE(direction == C3DDPoint(0, 1, 0));
    double e[4] = {1, 0, 0, 1};
    EXPECT_EQ(GetPlateIntersectLine(point, direction, c, e, 0, 0, CDRect()), 1);
    double f[4] = {2, 0, -2, 5};
    EXPECT_EQ(GetPlateIntersectLine(point, direction, c, f, 0, 0, CDRect()), 0);
}

} // namespace conicsectiontest
