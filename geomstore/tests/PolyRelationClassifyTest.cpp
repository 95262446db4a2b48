// Region codes given to the edges of two ring sets.
#include <geomstore/CalcPolyRelation.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <tuple>
#include <vector>

namespace polyrelationclassifytest {

void AddLoop(CRingArray& rings, const std::vector<CDPoint>& points, bool closed)
{
    CArray<CDPoint, CDPoint> pts;
    for (const CDPoint& p : points)
        pts.Add(p);
    if (closed)
        rings.AddPolygon(pts);
    else
        rings.AddPolyline(pts);
}

void AddBox(CRingArray& rings, double x0, double y0, double x1, double y1)
{
    AddLoop(rings, {CDPoint(x0, y0), CDPoint(x1, y0), CDPoint(x1, y1), CDPoint(x0, y1)}, true);
}

// side, lower code, higher code: the codes of resolved edges come in no fixed order.
using EdgeCodes = std::tuple<int, int, int>;

struct ClassifyCase {
    const char* name;
    std::function<void(CRingArray&, CRingArray&)> build;
    int closeStatus;
    std::vector<EdgeCodes> edges;
};

std::vector<EdgeCodes> Classify(const ClassifyCase& c)
{
    CRingArray A;
    CRingArray B;
    c.build(A, B);
    CCalcPolyRelation rel;
    rel.SetCloseStatus(c.closeStatus);
    rel.SetInitPolygon(A, B);
    rel.PrepareData();
    std::vector<EdgeCodes> got;
    for (int i = 0; i < rel.m_EdgeInfo.GetSize(); ++i) {
        const tagEDGEINFO& e = rel.m_EdgeInfo[i];
        got.emplace_back(e.nSide, std::min(e.nCode1, e.nCode2), std::max(e.nCode1, e.nCode2));
    }
    std::sort(got.begin(), got.end());
    return got;
}

TEST(PolyRelationClassify, EdgesCarryTheCodesOfBothSides)
{
    const ClassifyCase cases[] = {
        {"disjoint squares",
         [](CRingArray& a, CRingArray& b) {
             AddBox(a, 0, 0, 1, 1);
             AddBox(b, 2, 0, 3, 1);
         },
         1, {{0, 0, 1}, {1, 0, 2}}},
        {"A inside B",
         [](CRingArray& a, CRingArray& b) {
             AddBox(a, 1, 1, 2, 2);
             AddBox(b, 0, 0, 3, 3);
         },
         1, {{0, 2, 3}, {1, 0, 2}}},
        {"overlap at a corner",
         [](CRingArray& a, CRingArray& b) {
             AddBox(a, 0, 0, 2, 2);
             AddBox(b, 1, 1, 3, 3);
         },
         1, {{0, 0, 1}, {0, 2, 3}, {1, 0, 2}, {1, 1, 3}}},
        {"shared side kept once, resolved from its neighbours",
         [](CRingArray& a, CRingArray& b) {
             AddBox(a, 0, 0, 1, 1);
             AddBox(b, 1, 0, 2, 1);
         },
         1, {{0, 0, 1}, {0, 1, 2}, {1, 0, 2}}},
        {"identical rings",
         [](CRingArray& a, CRingArray& b) {
             AddBox(a, 0, 0, 1, 1);
             AddBox(b, 0, 0, 1, 1);
         },
         1, {{0, 0, 3}, {0, 0, 3}, {0, 0, 3}, {0, 0, 3}}},
        {"a ring of one figure takes no part",
         [](CRingArray& a, CRingArray& b) {
             a.AddEllipse(CDPoint(0, 0), 2, 1, 0);
             AddBox(b, 0, 0, 1, 1);
         },
         1, {{1, 0, 2}}},
        // The edge from the path's end back to its start is tested by the
        // chord between them, which here runs through the ring.
        {"open path through a ring",
         [](CRingArray& a, CRingArray& b) {
             AddLoop(a, {CDPoint(-1, 0.5), CDPoint(3, 0.5)}, false);
             AddBox(b, 0, 0, 2, 2);
         },
         0, {{0, 0, 1}, {0, 0, 1}, {0, 2, 3}, {0, 2, 3}}},
    };
    for (const ClassifyCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<EdgeCodes> want = c.edges;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(Classify(c), want);
    }
}

// A ring that coincides all round with a ring of the other set takes its
// codes from the nesting of the two rings in their own sets.
TEST(PolyRelationClassify, CoincidentRingsByNestingParity)
{
    struct ParityCase {
        const char* name;
        bool holeInA;
        int lo;
        int hi;
    };
    const ParityCase cases[] = {
        {"hole of A on an outer ring of B", true, 1, 2},
        {"outer rings of both", false, 0, 3},
    };
    for (const ParityCase& c : cases) {
        SCOPED_TRACE(c.name);
        CRingArray A;
        CRingArray B;
        AddBox(A, 1, 1, 3, 3);
        if (c.holeInA)
            AddBox(A, 0, 0, 4, 4);
        else
            AddBox(A, 10, 0, 11, 1);
        AddBox(B, 1, 1, 3, 3);
        AddBox(B, 20, 0, 21, 1);
        CCalcPolyRelation rel;
        rel.SetInitPolygon(A, B);
        rel.PrepareData();
        int coincident = 0;
        for (int i = 0; i < rel.m_EdgeInfo.GetSize(); ++i) {
            const tagEDGEINFO& e = rel.m_EdgeInfo[i];
            if (e.nSide != 0 || e.nRing != 0)
                continue;
            ++coincident;
            EXPECT_EQ(std::min(e.nCode1, e.nCode2), c.lo);
            EXPECT_EQ(std::max(e.nCode1, e.nCode2), c.hi);
        }
        EXPECT_EQ(coincident, 4);
    }
}

// Crossings and edges follow the caller's mapping onto other ring sets, once.
TEST(PolyRelationClassify, MappingMovesCrossingsAndEdgesOnce)
{
    CRingArray A;
    CRingArray B;
    AddBox(A, 0, 0, 2, 2);
    AddBox(B, 1, 1, 3, 3);
    CCalcPolyRelation rel;
    rel.SetInitPolygon(A, B);
    rel.PrepareData();

    // A's ring becomes ring 1 of its mapped set, behind a ring far away.
    AddBox(rel.m_MapRingA, 50, 50, 51, 51);
    rel.m_MapRingA.Add(rel.m_RingA);
    rel.m_MapRingB.Add(rel.m_RingB);
    rel.m_RingMapA.Add(1);
    rel.m_RingMapB.Add(0);
    for (CRingArray* rings : {&rel.m_RingA, &rel.m_RingB}) {
        for (int f = 0; f < rings->GetRingFigureNumber(0); ++f) {
            tagFIGURE fig = rings->GetFigure(0, f);
            fig.nDirect = f;
            rings->SetFigure(0, f, fig);
        }
    }
    rel.ResetInsectPoints();
    rel.ResetInsectPoints();

    ASSERT_EQ(rel.m_RingA.GetRingNumbers(), 2);
    for (int i = 1; i < rel.m_Insects.GetSizes(); ++i)
        EXPECT_EQ(rel.m_Insects.GetAt(i).nRing[0], 1);
    for (int i = 0; i < rel.m_EdgeInfo.GetSize(); ++i)
        EXPECT_EQ(rel.m_EdgeInfo[i].nRing, rel.m_EdgeInfo[i].nSide == 0 ? 1 : 0);

    CRingArray out;
    ASSERT_EQ(rel.GetIntersectRing(out), 1);
    EXPECT_EQ(out.GetRingFigureNumber(0), 4);
}

// Comparing a figure of B with one of A may turn it round; the figure is
// stored as its ring runs all the same, so the ring still joins up.
TEST(PolyRelationClassify, CrossingSearchKeepsTheRingsOfBJoinedUp)
{
    CRingArray A;
    CRingArray B;
    AddBox(A, 0, 0, 2, 2);
    AddBox(A, 2, 0, 3, 2);
    AddLoop(B, {CDPoint(0, 0), CDPoint(0, 2), CDPoint(2, 2), CDPoint(2, 0)}, true);
    CCalcPolyRelation rel;
    rel.SetInitPolygon(A, B);
    ASSERT_GT(rel.CalcIntersection(), 0);
    for (int r = 0; r < rel.m_RingB.GetRingNumbers(); ++r) {
        const int n = rel.m_RingB.GetRingFigureNumber(r);
        for (int f = 0; f < n; ++f)
            EXPECT_EQ(rel.m_RingB.GetFigure(r, f).p3, rel.m_RingB.GetFigure(r, (f + 1) % n).p0) << "figure " << f;
    }
}

} // namespace polyrelationclassifytest
