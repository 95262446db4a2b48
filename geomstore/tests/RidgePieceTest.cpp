// Ridge pieces of pairs of edge surfaces, their clipping and crossings, the
// gaps along a surface's bottom, and the rings of the flat bottom.
#include <geomstore/GraveCalc3D.h>

#include "OutlineGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ridgepiecetest {

// tan 30 degrees, with the degrees turned to radians as the system turns them.
const double RIDGE_K = std::tan(30 * 0.0174532925);

// An engine whose surfaces are those of one polygon ring (counter-clockwise
// with y up: the material on its left), a 30-degree tool, the bottom as given.
struct RidgeEngine {
    C3DGraveCalc engine;
    CArray<tagSURFACEPARA> para;
    CArray<C3DDPoint> pts;

    RidgeEngine(const std::vector<CDPoint>& ring, double bottom)
    {
        CRingArray rings;
        outlinegeometry::AddPoly(rings, ring);
        engine.SetCalcPara(nullptr, 30, bottom, 0, 0.1);
        engine.AddRings(rings);
        engine.Calculate(para, pts);
    }
    const C3DSurface& S(int i) const { return engine.m_Surfaces[i]; }
};

// A 20 x 4 strip: its two long sides meet in a level ridge halfway between
// them, 2 / tan A deep, along their whole common stretch; three of its sides
// meet where that ridge ends.
TEST(RidgePiece, OppositeSidesOfAStripMeetInALevelRidge)
{
    RidgeEngine r({CDPoint(0, 0), CDPoint(20, 0), CDPoint(20, 4), CDPoint(0, 4)}, 100);
    CSurfaceInterList list;
    EXPECT_EQ(r.engine.IntersectSurfacePair(list, r.S(2), r.S(0)), 1);
    ASSERT_EQ(list.GetSize(), 1);
    const double z = 2 / RIDGE_K;
    const tagSURFACEINTER& piece = list[0];
    EXPECT_NEAR(piece.ptStart.y, 2, 1e-9);
    EXPECT_NEAR(piece.ptStart.z, z, 1e-6);
    EXPECT_NEAR(piece.ptEnd.z, z, 1e-6);
    EXPECT_NEAR(std::fabs(piece.ptEnd.x - piece.ptStart.x), 20, 1e-6);
    EXPECT_EQ(piece.nSurface1, 2);
    EXPECT_EQ(piece.nSurface2, 0);
    EXPECT_EQ(piece.nCurve, 0);
    EXPECT_LE(piece.ptUpper.z, piece.ptLower.z);

    CArray<C3DDPoint> common;
    const C3DDPoint junction(18, 2, z);
    EXPECT_EQ(r.engine.IntersectThreeSurfaces(common, r.S(0), r.S(1), r.S(2), C3DDPoint(0, 0, 0),
                                              C3DDPoint(0, 0, 2 * z)),
              1);
    ASSERT_EQ(common.GetSize(), 1);
    EXPECT_TRUE(common[0] == junction);
    common.RemoveAll();
    EXPECT_EQ(r.engine.IntersectThreeSurfaces(common, r.S(0), r.S(1), r.S(2), C3DDPoint(0, 0, z + 1),
                                              C3DDPoint(0, 0, z + 2)),
              0);

    // The corner ridges end on the level ridge; they do not meet each other.
    CSurfaceInterList right, left;
    r.engine.TraceSurfacePair(right, r.S(0), r.S(1));
    r.engine.TraceSurfacePair(left, r.S(0), r.S(3));
    ASSERT_EQ(right.GetSize(), 1);
    ASSERT_EQ(left.GetSize(), 1);
    CArray<C3DDPoint> crossings;
    EXPECT_EQ(r.engine.IntersectInters(crossings, right[0], left[0]), 0);
    EXPECT_EQ(r.engine.IntersectInters(crossings, right[0], list[0]), 1);
    ASSERT_EQ(crossings.GetSize(), 1);
    EXPECT_TRUE(crossings[0] == junction);
    EXPECT_EQ(r.engine.IntersectInters(crossings, list[0], list[0]), 0);
}

// Two sides on one line meet only along the side they share; two parallel
// sides that face the same way and lie apart do not meet.
TEST(RidgePiece, CoplanarAndParallelSides)
{
    RidgeEngine r({CDPoint(0, 0), CDPoint(10, 0), CDPoint(20, 0), CDPoint(20, 5), CDPoint(0, 5)}, 100);
    CSurfaceInterList list;
    EXPECT_EQ(r.engine.IntersectSurfacePair(list, r.S(0), r.S(1)), 1);
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_TRUE(list[0].ptStart == C3DDPoint(10, 0, 0));
    EXPECT_TRUE(list[0].ptEnd == r.S(0).ptBottomEnd);

    RidgeEngine step({CDPoint(0, 0), CDPoint(10, 0), CDPoint(10, 2), CDPoint(20, 2), CDPoint(20, 5), CDPoint(0, 5)},
                     100);
    list.RemoveAll();
    EXPECT_EQ(step.engine.IntersectSurfacePair(list, step.S(0), step.S(3)), 0);
    EXPECT_EQ(list.GetSize(), 0);
}

// At a corner that turns away from the material the corner cone meets each
// neighbour along the generator from the corner down to the bottom.
TEST(RidgePiece, CornerConeMeetsItsNeighboursAlongAGenerator)
{
    RidgeEngine hole({CDPoint(0, 10), CDPoint(10, 10), CDPoint(10, 0), CDPoint(0, 0)}, 3);
    ASSERT_EQ(hole.S(1).nType, SURFACE_CONE);
    CSurfaceInterList list;
    hole.engine.TraceSurfacePair(list, hole.S(0), hole.S(1));
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_TRUE(list[0].ptStart == C3DDPoint(10, 10, 0));
    EXPECT_TRUE(list[0].ptEnd == hole.S(0).ptBottomEnd);
    EXPECT_EQ(hole.engine.IsInterStraight(list[0]), 1);
}

// A piece is cut to the part that lies on the bounded surface: at the sides
// it crosses, and at the top depth. A plane value of exactly 0 counts as the
// negative side.
TEST(RidgePiece, ClippingToABoundedSurface)
{
    RidgeEngine r({CDPoint(0, 0), CDPoint(20, 0), CDPoint(20, 4), CDPoint(0, 4)}, 100);
    const double z = 2 / RIDGE_K;
    tagSURFACEINTER piece = {};
    piece.ptStart = C3DDPoint(-5, 2, z);
    piece.ptEnd = C3DDPoint(25, 2, z);
    piece.nSurface1 = 0;
    piece.nSurface2 = 2;
    CArray<C3DDPoint> parts;
    EXPECT_EQ(r.engine.ClipInterToSurface(parts, r.S(0), piece), 1);
    ASSERT_EQ(parts.GetSize(), 2);
    EXPECT_NEAR(std::fmin(parts[0].x, parts[1].x), 0, 1e-9);
    EXPECT_NEAR(std::fmax(parts[0].x, parts[1].x), 20, 1e-9);

    // The corner ridge of the first corner, carried above the top.
    tagSURFACEINTER corner = {};
    corner.ptStart = C3DDPoint(-1, -1, -1 / RIDGE_K);
    corner.ptEnd = C3DDPoint(1, 1, 1 / RIDGE_K);
    corner.nSurface1 = 0;
    corner.nSurface2 = 3;
    parts.RemoveAll();
    EXPECT_EQ(r.engine.ClipInterToSurface(parts, r.S(0), corner), 1);
    ASSERT_EQ(parts.GetSize(), 2);
    EXPECT_TRUE(parts[0] == C3DDPoint(0, 0, 0));

    C3DDPoint x(7, 7, 7);
    const double atStart[4] = {1, 0, 0, 5};
    EXPECT_EQ(r.engine.IntersectInterWithPlane(x, piece, atStart), 1);
    EXPECT_TRUE(x == C3DDPoint(-5, 2, z));
    const double atEnd[4] = {1, 0, 0, -25};
    C3DDPoint y(7, 7, 7);
    EXPECT_EQ(r.engine.IntersectInterWithPlane(y, piece, atEnd), 0);
    EXPECT_TRUE(y == C3DDPoint(7, 7, 7));
}

// A gap between two pieces at different depths runs along the surface at the
// shallower depth, with the deeper end dropped to (or risen from) it.
TEST(RidgePiece, BottomGapRunsAtTheShallowerDepth)
{
    RidgeEngine r({CDPoint(0, 0), CDPoint(20, 0), CDPoint(20, 4), CDPoint(0, 4)}, 100);
    const C3DSurface& s = r.S(0);
    const C3DDPoint deep(5, RIDGE_K, 1), shallow(15, 0.5 * RIDGE_K, 0.5);
    CArray<C3DDPoint> out;
    r.engine.AddBottomGapPoints(out, s, deep, shallow);
    ASSERT_EQ(out.GetSize(), 3);
    EXPECT_TRUE(out[0] == deep);
    EXPECT_TRUE(out[1] == C3DDPoint(5, 0.5 * RIDGE_K, 0.5));
    EXPECT_TRUE(out[2] == shallow);
    out.RemoveAll();
    r.engine.AddBottomGapPoints(out, s, shallow, deep);
    ASSERT_EQ(out.GetSize(), 3);
    EXPECT_TRUE(out[0] == shallow);
    EXPECT_TRUE(out[1] == C3DDPoint(5, 0.5 * RIDGE_K, 0.5));
    EXPECT_TRUE(out[2] == deep);
}

// The loose bottom edges close into rings whatever their order and sense;
// separate floors stay separate; loops of two figures are dropped; a chain
// whose ends nearly meet is closed even when no figure is left; edges that
// do not touch are not joined.
TEST(RidgePiece, BottomEdgesCloseIntoRings)
{
    auto line = [](double x0, double y0, double x1, double y1) {
        return MakeLineFigure(CDPoint(x0, y0), CDPoint(x1, y1));
    };
    struct BottomCase {
        const char* name;
        std::vector<tagFIGURE> figures;
        int rings;
    };
    const BottomCase cases[] = {
        {"shuffled rectangle", {line(10, 5, 0, 5), line(0, 0, 10, 0), line(0, 5, 0, 0), line(10, 5, 10, 0)}, 1},
        {"two floors",
         {line(0, 0, 1, 0), line(20, 0, 21, 0), line(1, 0, 1, 1), line(21, 0, 21, 1), line(1, 1, 0, 0),
          line(21, 1, 20, 0)},
         2},
        {"two arcs of a circle",
         {MakeArcFigure(CDPoint(1, 0), CDPoint(0, 0), CDPoint(0, 0), CDPoint(-1, 0), 1),
          MakeArcFigure(CDPoint(-1, 0), CDPoint(0, 0), CDPoint(0, 0), CDPoint(1, 0), 1)},
         0},
        {"nearly closed", {line(0, 0, 10, 0), line(10, 0, 10, 5), line(10, 5, 0, 5), line(0, 5, 0, 0.00005)}, 1},
        {"apart", {line(0, 0, 10, 0), line(10, 3, 0, 3)}, 0},
    };
    for (const BottomCase& c : cases) {
        C3DGraveCalc engine;
        for (const tagFIGURE& f : c.figures)
            engine.m_BottomFigures.Add(f);
        engine.BuildBottomRings();
        EXPECT_EQ(engine.m_BottomRings.GetRingNumbers(), c.rings) << c.name;
        if (c.rings == 1) {
            EXPECT_EQ(engine.m_BottomRings.IsClose(), 1) << c.name;
        }
    }
}

} // namespace ridgepiecetest
