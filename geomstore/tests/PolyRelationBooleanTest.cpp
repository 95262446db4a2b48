// Boolean results of two ring sets, checked against areas and point
// membership worked out here from densely flattened outlines.
#include <geomstore/CalcPolyRelation.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "OutlineFixtures.h"
#include "PolySets.h"

namespace polyrelationbooleantest {

using outlinegeometry::AddBezierCircle;
using polysets::AddBox;
using polysets::AddPoly;
using polysets::EvenOddArea;
using polysets::Expected;
using polysets::InPoly;
using polysets::InSet;
using polysets::Op;
using polysets::OP_A_MINUS_B;
using polysets::OP_B_MINUS_A;
using polysets::OP_INTERSECT;
using polysets::OP_UNION;
using polysets::PolySet;
using polysets::RunOp;
using polysets::SignedArea;

PolySet Flatten(const CRingArray& rings)
{
    return polysets::Flatten(rings, 1024);
}

// A closed polygon whose sides are straight Bezier pieces.
void AddStraightBezierPolygon(CRingArray& rings, const std::vector<CDPoint>& corners)
{
    CArray<CDPoint, CDPoint> pts;
    for (size_t i = 0; i < corners.size(); ++i) {
        const CDPoint a = corners[i];
        const CDPoint b = corners[(i + 1) % corners.size()];
        pts.Add(a);
        pts.Add(CDPoint(a.x + (b.x - a.x) / 3, a.y + (b.y - a.y) / 3));
        pts.Add(CDPoint(a.x + 2 * (b.x - a.x) / 3, a.y + 2 * (b.y - a.y) / 3));
    }
    pts.Add(corners[0]);
    rings.AddBezier(pts);
}

// Each result's membership on a grid of points off every boundary, and its
// area against the areas of the inputs and of their intersection.
void CheckAllOps(CRingArray& A, CRingArray& B, double areaI, double areaTol, const std::string& name)
{
    const PolySet pa = Flatten(A);
    const PolySet pb = Flatten(B);
    const double areaA = EvenOddArea(pa);
    const double areaB = EvenOddArea(pb);
    const double want[] = {areaA + areaB - areaI, areaI, areaA - areaI, areaB - areaI};

    CDRect box;
    box.UnionRect(A.GetOutRect(), B.GetOutRect());
    const double tol = areaTol + 1e-6 * (box.right - box.left) * (box.bottom - box.top);
    for (Op op : polysets::kAllOps) {
        SCOPED_TRACE(name + " op " + std::to_string(op));
        CRingArray out;
        RunOp(A, B, op, out);
        const PolySet res = Flatten(out);
        EXPECT_NEAR(EvenOddArea(res), want[op], tol);
        for (int i = 0; i < 23; ++i) {
            for (int j = 0; j < 23; ++j) {
                const CDPoint q(box.left + (box.right - box.left) * (i + 0.5137) / 23,
                                box.top + (box.bottom - box.top) * (j + 0.4719) / 23);
                EXPECT_EQ(InSet(res, q), Expected(op, InSet(pa, q), InSet(pb, q)))
                    << "at " << q.x << ", " << q.y;
            }
        }
    }
}

struct HandCase {
    const char* name;
    std::function<void(CRingArray&, CRingArray&)> build;
    // The area inside both A and B, given the flattened areas of A and B.
    std::function<double(double, double)> intersection;
    // Room for a closed form taken from true circles, not their Beziers.
    double areaTol;
};

TEST(PolyRelationBoolean, HandMadeSetsByAreaAndMembership)
{
    const HandCase cases[] = {
        {"overlapping squares",
         [](CRingArray& a, CRingArray& b) {
             AddBox(a, 0, 0, 2, 2);
             AddBox(b, 1, 1, 3, 3);
         },
         [](double, double) { return 1.0; }, 0},
        {"square and circle at its corner",
         [](CRingArray& a, CRingArray& b) {
             AddBox(a, -1, -1, 1, 1);
             AddBezierCircle(b, 1, 1, 1);
         },
         [](double, double areaB) { return areaB / 4; }, 0},
        {"nested squares",
         [](CRingArray& a, CRingArray& b) {
             AddBox(a, 0, 0, 4, 4);
             AddBox(b, 1, 1, 2, 2);
         },
         [](double, double) { return 1.0; }, 0},
        {"ring with a hole against a bar",
         [](CRingArray& a, CRingArray& b) {
             AddBox(a, 0, 0, 4, 4);
             AddBox(a, 1, 1, 3, 3);
             AddBox(b, 2, 1.5, 6, 2.5);
         },
         [](double, double) { return 1.0; }, 0},
        {"letter O against a bar",
         [](CRingArray& a, CRingArray& b) {
             AddBezierCircle(a, 0, 0, 3);
             AddBezierCircle(a, 0, 0, 2);
             AddBox(b, -0.5, -4, 0.5, 4);
         },
         [](double, double) {
             // The bar covers the ring twice, for |y| between the circles:
             // twice the integral of sqrt(9 - x^2) - sqrt(4 - x^2) over [-0.5, 0.5].
             auto half = [](double r) { return 0.5 * std::sqrt(r * r - 0.25) + r * r * std::asin(0.5 / r); };
             return 2 * (half(3) - half(2));
         },
         0.005},
        {"hole coinciding with a ring of the other set",
         [](CRingArray& a, CRingArray& b) {
             AddBox(a, 0, 0, 4, 4);
             AddBox(a, 1, 1, 3, 3);
             AddBox(b, 1, 1, 3, 3);
         },
         [](double, double) { return 0.0; }, 0},
        {"straight Bezier sides crossing a circle at right angles on the diagonal",
         [](CRingArray& a, CRingArray& b) {
             AddStraightBezierPolygon(a, {CDPoint(-1.5, -1.5), CDPoint(1.5, 1.5), CDPoint(3, 0), CDPoint(0, -3)});
             AddBezierCircle(b, 0, 0, 1);
         },
         [](double, double areaB) { return areaB / 2; }, 0},
        {"shared side",
         [](CRingArray& a, CRingArray& b) {
             AddBox(a, 0, 0, 1, 1);
             AddBox(b, 1, 0, 2, 1);
         },
         [](double, double) { return 0.0; }, 0},
        {"part of a side shared",
         [](CRingArray& a, CRingArray& b) {
             AddBox(a, 0, 0, 2, 2);
             AddBox(b, 2, 1, 3, 3);
         },
         [](double, double) { return 0.0; }, 0},
        {"touching corners",
         [](CRingArray& a, CRingArray& b) {
             AddBox(a, 0, 0, 1, 1);
             AddBox(b, 1, 1, 2, 2);
         },
         [](double, double) { return 0.0; }, 0},
        {"identical rings",
         [](CRingArray& a, CRingArray& b) {
             AddBox(a, 0, 0, 1, 1);
             AddBox(b, 0, 0, 1, 1);
         },
         [](double areaA, double) { return areaA; }, 0},
        {"far from the origin",
         [](CRingArray& a, CRingArray& b) {
             AddBox(a, 100, 200, 102, 202);
             AddBox(b, 101, 201, 103, 203);
         },
         [](double, double) { return 1.0; }, 0},
    };
    for (const HandCase& c : cases) {
        CRingArray A;
        CRingArray B;
        c.build(A, B);
        const double areaI = c.intersection(EvenOddArea(Flatten(A)), EvenOddArea(Flatten(B)));
        CheckAllOps(A, B, areaI, c.areaTol, c.name);
    }
}

namespace {

struct ShapeCase {
    const char* name;
    std::function<void(CRingArray&, CRingArray&)> build;
    Op op;
    int rings;
    // Figures per result ring, in order; empty when not checked.
    std::vector<int> figures;
};

} // namespace

TEST(PolyRelationBoolean, RingsAndFiguresOfResults)
{
    auto overlap = [](CRingArray& a, CRingArray& b) {
        AddBox(a, 0, 0, 1, 1);
        AddBox(b, 0.5, 0.5, 1.5, 1.5);
    };
    auto nested = [](CRingArray& a, CRingArray& b) {
        AddBox(a, 0, 0, 4, 4);
        AddBox(b, 1, 1, 2, 2);
    };
    auto corners = [](CRingArray& a, CRingArray& b) {
        AddBox(a, 0, 0, 1, 1);
        AddBox(b, 1, 1, 2, 2);
    };
    // B touches A's corner (2, 2) from outside and overlaps A's lower right;
    // the union's outline passes that corner twice, round the outside and
    // round the enclosed triangle.
    auto pinched = [](CRingArray& a, CRingArray& b) {
        AddBox(a, 0, 0, 2, 2);
        AddPoly(b, {CDPoint(2, 2), CDPoint(4, 2), CDPoint(4, -1), CDPoint(1, -1), CDPoint(1, 1), CDPoint(3, 1)});
    };
    const ShapeCase cases[] = {
        {"overlap union", overlap, OP_UNION, 1, {8}},
        {"overlap intersection", overlap, OP_INTERSECT, 1, {4}},
        {"overlap A minus B", overlap, OP_A_MINUS_B, 1, {6}},
        {"nested intersection", nested, OP_INTERSECT, 1, {4}},
        {"nested A minus B", nested, OP_A_MINUS_B, 2, {4, 4}},
        {"nested B minus A", nested, OP_B_MINUS_A, 0, {}},
        {"corners union", corners, OP_UNION, 2, {4, 4}},
        {"corners intersection", corners, OP_INTERSECT, 0, {}},
        {"pinched union", pinched, OP_UNION, 2, {}},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        CRingArray A;
        CRingArray B;
        c.build(A, B);
        CRingArray out;
        EXPECT_EQ(RunOp(A, B, c.op, out), c.rings);
        ASSERT_EQ(out.GetRingNumbers(), c.rings);
        for (size_t r = 0; r < c.figures.size(); ++r)
            EXPECT_EQ(out.GetRingFigureNumber(static_cast<int>(r)), c.figures[r]);
        if (c.op == OP_UNION && c.rings == 2 && c.figures.empty()) {
            EXPECT_NEAR(EvenOddArea(Flatten(out)), 4 + 7.5 - 1, 1e-9);
        }
    }
}

TEST(PolyRelationBoolean, ResultsMoveOnlyTheRingsTheyAdd)
{
    CRingArray A;
    CRingArray B;
    AddBox(A, 10, 20, 12, 22);
    AddBox(B, 11, 21, 13, 23);
    CCalcPolyRelation rel;
    rel.SetInitPolygon(A, B);
    rel.PrepareData();

    CRingArray out;
    AddBox(out, 0, 0, 1, 1);
    const int before = out.GetRingNumbers();
    EXPECT_EQ(rel.GetIntersectRing(out), before + 1);
    EXPECT_EQ(rel.GetDiffRingAB(out), before + 2);
    const tagFIGURE first = out.GetFigure(0, 0);
    EXPECT_EQ(first.p0, CDPoint(0, 0));
    EXPECT_EQ(first.p3, CDPoint(1, 0));
    CFigureArray added;
    out.GetRing(added, 1);
    const CDRect box = added.GetOutRect();
    EXPECT_NEAR(box.left, 11.0, 1e-4);
    EXPECT_NEAR(box.top, 21.0, 1e-4);
    EXPECT_NEAR(box.right, 12.0, 1e-4);
    EXPECT_NEAR(box.bottom, 22.0, 1e-4);
    const PolySet rings = Flatten(out);
    EXPECT_NEAR(std::fabs(SignedArea(rings[2])), 3.0, 1e-9);

    // The caller's sets keep their coordinates exactly.
    EXPECT_EQ(A.GetFigure(0, 0).p0.x, 10.0);
    EXPECT_EQ(B.GetFigure(0, 2).p0.y, 23.0);
}

TEST(PolyRelationBoolean, OpenPathsClippedByRings)
{
    struct PathCase {
        const char* name;
        std::vector<CDPoint> path;
        int flag;
        int paths;
        double length;
    };
    const PathCase cases[] = {
        {"crossing twice, inside", {CDPoint(-1, 0.5), CDPoint(3, 0.5)}, 0, 1, 2.0},
        {"crossing twice, outside", {CDPoint(-1, 0.5), CDPoint(3, 0.5)}, 1, 2, 2.0},
        {"bent path, inside", {CDPoint(-1, 0.5), CDPoint(1, 0.5), CDPoint(1, 3)}, 0, 1, 2.5},
        {"wholly inside", {CDPoint(0.5, 0.5), CDPoint(1.5, 1.5)}, 0, 1, std::sqrt(2.0)},
        {"wholly inside, outside wanted", {CDPoint(0.5, 0.5), CDPoint(1.5, 1.5)}, 1, 0, 0.0},
        // Run back along itself, as single-line lettering and plotter paths
        // are: each pass is cut where it crosses, also where the path ends
        // where it began.
        {"out and back to its start, inside", {CDPoint(-1, 0.5), CDPoint(1, 0.5), CDPoint(-1, 0.5)}, 0, 1, 2.0},
        {"out and back to its start, outside", {CDPoint(-1, 0.5), CDPoint(1, 0.5), CDPoint(-1, 0.5)}, 1, 2, 2.0},
        {"out and part way back, inside", {CDPoint(-1, 0.5), CDPoint(1, 0.5), CDPoint(-0.5, 0.5)}, 0, 1, 2.0},
        {"out and part way back, outside", {CDPoint(-1, 0.5), CDPoint(1, 0.5), CDPoint(-0.5, 0.5)}, 1, 2, 1.5},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.name);
        CRingArray A;
        CRingArray B;
        CArray<CDPoint, CDPoint> pts;
        for (const CDPoint& p : c.path)
            pts.Add(p);
        A.AddPolyline(pts);
        AddBox(B, 0, 0, 2, 2);
        CCalcPolyRelation rel;
        rel.SetCloseStatus(0);
        rel.SetInitPolygon(A, B);
        rel.PrepareData();
        CRingArray out;
        EXPECT_EQ(rel.GetUncloseClipRing(out, c.flag), 1);
        ASSERT_EQ(out.GetRingNumbers(), c.paths);
        double length = 0;
        for (int r = 0; r < out.GetRingNumbers(); ++r) {
            for (int f = 0; f < out.GetRingFigureNumber(r); ++f) {
                const tagFIGURE fig = out.GetFigure(r, f);
                EXPECT_TRUE(InPoly(Flatten(B)[0], CDPoint((fig.p0.x + fig.p3.x) / 2, (fig.p0.y + fig.p3.y) / 2)) ==
                            (c.flag == 0));
                length += (fig.p3 - fig.p0).GetLength();
            }
        }
        EXPECT_NEAR(length, c.length, 1e-9);
    }
}

// The largest distance from the points of the pieces to the open path, and
// the pieces' length, the path flattened as finely as they are.
struct PiecesOnPath {
    double offPath = 0;
    double length = 0;
};

// The open path's points, curves by 256 points each, its end included.
polysets::Poly OpenPathPoints(const CRingArray& rings, int r)
{
    const std::vector<tagFIGURE> figs = outlinegeometry::RingFigures(rings, r);
    polysets::Poly points = outlinegeometry::FlattenFigures(figs, 256);
    points.push_back(figs.back().p3);
    return points;
}

PiecesOnPath MeasurePieces(const CRingArray& pieces, const CRingArray& path)
{
    const polysets::Poly line = OpenPathPoints(path, 0);
    PiecesOnPath m;
    for (int r = 0; r < pieces.GetRingNumbers(); ++r) {
        const polysets::Poly p = OpenPathPoints(pieces, r);
        for (size_t i = 0; i < p.size(); ++i) {
            double dist = 1e300;
            for (size_t k = 0; k + 1 < line.size(); ++k)
                dist = std::min(dist, curvesamples::SegmentDist(p[i], line[k], line[k + 1]));
            m.offPath = std::max(m.offPath, dist);
            if (i + 1 < p.size())
                m.length += (p[i + 1] - p[i]).GetLength();
        }
    }
    return m;
}

// The inner ring of a Latin & opened into a path, against that ring as it
// was, within 5e-5 of the path: the path runs along the knife all the way.
// Whichever side of it the path is taken to lie on, every piece lies on the
// path and runs open from where it starts to where it ends, and the pieces
// of the two sides make the whole path.
TEST(PolyRelationBoolean, PathAlongTheKnifeIsCutIntoOpenPiecesOnIt)
{
    CRingArray A;
    CRingArray B;
    ASSERT_TRUE(outlinefixtures::LoadRings(A, "open_clip_closed/clipA.txt"));
    ASSERT_TRUE(outlinefixtures::LoadRings(B, "open_clip_closed/clipB.txt"));
    CRingArray sides[2];
    for (int flag = 0; flag < 2; ++flag) {
        CCalcPolyRelation rel;
        rel.SetCloseStatus(0);
        rel.SetInitPolygon(A, B);
        rel.PrepareData();
        rel.GetUncloseClipRing(sides[flag], flag);
        for (int r = 0; r < sides[flag].GetRingNumbers(); ++r) {
            const int n = sides[flag].GetRingFigureNumber(r);
            EXPECT_FALSE(sides[flag].GetFigure(r, 0).p0 == sides[flag].GetFigure(r, n - 1).p3) << "flag " << flag;
        }
    }
    const PiecesOnPath whole = MeasurePieces(A, A);
    const PiecesOnPath inside = MeasurePieces(sides[0], A);
    const PiecesOnPath outside = MeasurePieces(sides[1], A);
    EXPECT_LT(inside.offPath, 1e-5);
    EXPECT_LT(outside.offPath, 1e-5);
    EXPECT_NEAR(inside.length + outside.length, whole.length, 1e-4);
}

namespace {

// A star-shaped polygon: vertices at random radii round a centre, so the
// ring never crosses itself.
void AddRandomStar(CRingArray& rings, std::mt19937& gen, double cx, double cy)
{
    std::uniform_real_distribution<double> radius(0.6, 2.0);
    std::uniform_real_distribution<double> jitter(-0.3, 0.3);
    std::vector<CDPoint> pts;
    const int n = 9;
    for (int k = 0; k < n; ++k) {
        const double t = (k + 0.5 + jitter(gen)) * 6.2831853 / n;
        const double r = radius(gen);
        pts.push_back(CDPoint(cx + r * std::cos(t), cy + r * std::sin(t)));
    }
    AddPoly(rings, pts);
}

} // namespace

TEST(PolyRelationBoolean, RandomSetsKeepInclusionExclusion)
{
    std::mt19937 gen(20261214);
    std::uniform_real_distribution<double> centre(-1.0, 1.0);
    for (int trial = 0; trial < 6; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        CRingArray A;
        CRingArray B;
        AddRandomStar(A, gen, centre(gen), centre(gen));
        AddRandomStar(B, gen, centre(gen), centre(gen));
        if (trial % 2)
            AddRandomStar(B, gen, 7 + centre(gen), centre(gen));
        const double areaA = EvenOddArea(Flatten(A));
        const double areaB = EvenOddArea(Flatten(B));
        const double u = polysets::ResultArea(A, B, OP_UNION, 1024);
        const double i = polysets::ResultArea(A, B, OP_INTERSECT, 1024);
        EXPECT_NEAR(u + i, areaA + areaB, 1e-6);
        EXPECT_NEAR(polysets::ResultArea(A, B, OP_A_MINUS_B, 1024), areaA - i, 1e-6);
        EXPECT_NEAR(polysets::ResultArea(A, B, OP_B_MINUS_A, 1024), areaB - i, 1e-6);
        CheckAllOps(A, B, i, 0, "random");
    }
}

} // namespace polyrelationbooleantest
