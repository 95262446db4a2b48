// The scan-line classifier against the per-edge containment classifier:
// the same region codes on the same edge tables, and the same boolean
// results when its codes are used instead.
#include <geomstore/CalcPolyRelation.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace polyrelationscanlinetest {

using List = CArray<tagINSECTPTIO, tagINSECTPTIO>;

// The corners run from (x0, y0) along the y0 side first, so figure 0 is the y0 side and figure 2
// the y1 side. The edge membership test relies on this numbering when it asks for the bottom and
// top sides. The first corner is not repeated at the end.
void AddRect(CRingArray& rings, double x0, double y0, double x1, double y1)
{
    CArray<CDPoint, CDPoint> pts;
    pts.Add(CDPoint(x0, y0));
    pts.Add(CDPoint(x1, y0));
    pts.Add(CDPoint(x1, y1));
    pts.Add(CDPoint(x0, y1));
    rings.AddPolygon(pts);
}

// Four Bezier quarters joined on the axes.
void AddRound(CRingArray& rings, double cx, double cy, double r)
{
    // The usual handle length that makes a cubic Bezier follow a quarter circle. The radius is off
    // by less than 0.03 percent, about 0.001 for r = 4, so the fixtures can test membership with a
    // plain distance from the centre.
    const double k = 0.5522847498 * r;
    // Thirteen points for four cubics: entries 0, 3, 6, 9 and 12 lie on the curve, neighbours
    // share their joint, and the last entry repeats the first to close the ring.
    const double q[][2] = {{r, 0},   {r, k},   {k, r},  {0, r},  {-k, r},  {-r, k}, {-r, 0},
                           {-r, -k}, {-k, -r}, {0, -r}, {k, -r}, {r, -k}, {r, 0}};
    CArray<CDPoint, CDPoint> pts;
    for (const auto& v : q)
        pts.Add(CDPoint(cx + v[0], cy + v[1]));
    rings.AddBezier(pts);
}

// Replaces the list's contents with one record per position, in the order given. Nothing is sorted
// here, so a caller that needs an ascending line must pass ascending positions. The second member
// of each record keeps the index in the input.
void MakeList(List& list, const std::vector<double>& positions)
{
    list.RemoveAll();
    for (size_t i = 0; i < positions.size(); ++i)
        list.Add(tagINSECTPTIO{0, static_cast<int>(i), positions[i]});
}

// The status follows from how many records lie at or before v: odd gives 1, even or none gives -1.
// For 7.0 in {1, 4, 6, 9} three records are passed, so the status is 1, and the nearest is index 2
// at distance 1. An empty list must still set both outputs, to -1 and 1000.
TEST(PolyRelationScanLine, PointStatusAlongSortedLine)
{
    struct Case {
        std::vector<double> list;
        double v;
        int status;
        int nearest;
        double distance;
    } cases[] = {
        {{}, 3.0, -1, -1, 1000.0},
        {{1, 4, 6, 9}, 0.0, -1, 0, 1.0},
        {{1, 4, 6, 9}, 1.5, 1, 0, 0.5},
        {{1, 4, 6, 9}, 3.0, 1, 1, 1.0},
        {{1, 4, 6, 9}, 5.0, -1, 2, 1.0}, // tie takes the later record
        {{1, 4, 6, 9}, 7.0, 1, 2, 1.0},
        {{1, 4, 6, 9}, 12.0, -1, 3, 3.0},
        {{1, 4, 6, 9}, 4.0, -1, 1, 0.0}, // on a record counts as past it
    };
    CCalcPolyRelation rel;
    for (const Case& c : cases) {
        List list;
        MakeList(list, c.list);
        // Start values that no case expects, so a call that leaves either output untouched fails
        // the comparison.
        int nearest = 99;
        double distance = -1;
        EXPECT_EQ(rel.GetPointStatus(c.v, list, nearest, distance), c.status) << c.v;
        EXPECT_EQ(nearest, c.nearest) << c.v;
        EXPECT_DOUBLE_EQ(distance, c.distance) << c.v;
    }
}

TEST(PolyRelationScanLine, SortsByPosition)
{
    CCalcPolyRelation rel;
    List list;
    // Unsorted, with a negative position and a repeated 3. Both copies of the 3 must survive,
    // hence the check that the size is still 6.
    MakeList(list, {5, -1, 3, 3, 0, 8});
    rel.QSort(list);
    const double want[] = {-1, 0, 3, 3, 5, 8};
    ASSERT_EQ(list.GetSize(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(list[i].dPos, want[i]);
}

// Only sides whose chord spans the line's direction meet it; a line through
// a corner meets the ring once on either side of the corner, not twice.
TEST(PolyRelationScanLine, LineCrossingsOfASquare)
{
    CCalcPolyRelation rel;
    CRingArray sq;
    AddRect(sq, 0, 0, 10, 10);
    List list;

    // The line x = 4 meets the bottom at y = 0 and the top at y = 10, and dPos holds that y. The
    // list is sorted before it is read, so the test does not depend on the order in which the
    // sides are visited.
    rel.GetRingLineVertIntersect(list, sq, 4.0);
    ASSERT_EQ(list.GetSize(), 2);
    rel.QSort(list);
    EXPECT_DOUBLE_EQ(list[0].dPos, 0.0);
    EXPECT_DOUBLE_EQ(list[1].dPos, 10.0);
    EXPECT_NE(list[0].nFigure, list[1].nFigure);
    for (int i = 0; i < 2; ++i) {
        // The sides met must be the level ones. For a straight figure the end points are p0 and
        // p3.
        const tagFIGURE f = sq.GetFigure(0, list[i].nFigure);
        EXPECT_DOUBLE_EQ(f.p0.y, f.p3.y);
    }

    // The same list is passed again without being emptied: a size of 2 holds only if the call
    // discards the records of the previous line.
    rel.GetRingLineHorzIntersect(list, sq, 6.0);
    ASSERT_EQ(list.GetSize(), 2);
    rel.QSort(list);
    EXPECT_DOUBLE_EQ(list[0].dPos, 0.0);
    EXPECT_DOUBLE_EQ(list[1].dPos, 10.0);

    // This line runs along the left side. That side has no extent in x and adds nothing, while the
    // bottom and top each count once at their corner, which gives two records and not three or
    // four.
    rel.GetRingLineVertIntersect(list, sq, 0.0);
    EXPECT_EQ(list.GetSize(), 2);
    rel.GetRingLineVertIntersect(list, sq, 10.5);
    EXPECT_EQ(list.GetSize(), 0);
}

TEST(PolyRelationScanLine, SameCrossingsInEitherOrder)
{
    CCalcPolyRelation rel;
    tagEDGEINFO e{0, 0, 3, 7, 0, 1, 0, 0};
    tagEDGEINFO reversed{1, 2, 7, 3, 0, 2, 0, 0};
    tagEDGEINFO other{1, 2, 3, 8, 0, 2, 0, 0};
    // Both whole rings carry -1 at both ends, so merely comparing the ends would call them the
    // same stretch. The expected 0 pins down that special case.
    tagEDGEINFO wholeA{0, 1, -1, -1, 0, 1, 0, 0};
    tagEDGEINFO wholeB{1, 1, -1, -1, 0, 2, 0, 0};
    EXPECT_EQ(rel.IsColInsideEdge(e, reversed), 1);
    EXPECT_EQ(rel.IsColInsideEdge(e, e), 1);
    EXPECT_EQ(rel.IsColInsideEdge(e, other), 0);
    // Rings without crossings share no stretch with anything.
    EXPECT_EQ(rel.IsColInsideEdge(wholeA, wholeB), 0);
}

// Takes the two codes as an unordered pair, because the classifiers may name the two sides of an
// edge in either order: (1, 2) matches (2, 1), but (1, 1) does not match (1, 2).
bool SameCodes(const tagEDGEINFO& a, const tagEDGEINFO& b)
{
    return (a.nCode1 == b.nCode1 && a.nCode2 == b.nCode2) || (a.nCode1 == b.nCode2 && a.nCode2 == b.nCode1);
}

CDPoint Lerp(const CDPoint& a, const CDPoint& b, double t)
{
    return CDPoint(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
}

// Two crossings on the square's bottom side: the short edge holds only the
// stretch between them, the long edge the rest of the ring, including the
// bottom side beyond them.
TEST(PolyRelationScanLine, EdgeMembershipWithBothCrossingsOnOneFigure)
{
    CRingArray A, B;
    AddRect(A, 0, 0, 10, 10);
    // The circle about (5, 1) with radius 2 meets y = 0 at 5 - sqrt(3) and 5 + sqrt(3), about 3.27
    // and 6.73, so both crossings fall on figure 0 of the square.
    AddRound(B, 5, 1, 2);
    CCalcPolyRelation rel;
    rel.SetInitPolygon(A, B);
    rel.PrepareData();

    const tagFIGURE bottom = rel.m_RingA.GetFigure(0, 0);
    const tagFIGURE top = rel.m_RingA.GetFigure(0, 2);
    int seen = 0;
    for (int i = 0; i < static_cast<int>(rel.m_EdgeInfo.GetSize()); ++i) {
        const tagEDGEINFO e = rel.m_EdgeInfo[i];
        if (e.nSide != 0)
            continue;
        ASSERT_GT(e.nStart, 0);
        tagRINGINSECT from = rel.m_Insects.GetAt(e.nStart);
        tagRINGINSECT to = rel.m_Insects.GetAt(e.nEnd);
        ASSERT_EQ(from.nFigure[0], 0);
        ASSERT_EQ(to.nFigure[0], 0);
        // An edge runs from its start to its end in the ring's direction. When the start lies
        // further along the figure than the end, the only way there is round the whole ring.
        const bool isLong = from.dPara[0] > to.dPara[0];
        CDPoint between = Lerp(from.pt, to.pt, 0.5);
        // A tenth of the way along the bottom, well short of the nearer crossing at about a third
        // of it, so this point belongs to the long edge although it shares a figure with the short
        // one.
        CDPoint beyond = Lerp(bottom.p0, bottom.p3, 0.1);
        CDPoint onTop = Lerp(top.p0, top.p3, 0.5);
        EXPECT_EQ(rel.IsInThisEdge(from, to, 0, 0, 0, between), isLong ? 0 : 1);
        EXPECT_EQ(rel.IsInThisEdge(from, to, 0, 0, 0, beyond), isLong ? 1 : 0);
        EXPECT_EQ(rel.IsInThisEdge(from, to, 0, 0, 2, onTop), isLong ? 1 : 0);
        // The lookup by point must return the long edge's index and must not return the short
        // edge's, so the comparison is expected to equal isLong.
        EXPECT_EQ(rel.GetEdgeIndex(0, 0, 2, onTop) == i, isLong);
        ++seen;
    }
    // Without this count the test would pass with no edge of A in the table at all.
    EXPECT_EQ(seen, 2);
}

// Squares sharing a side: the shared stretch stays once, as the edge of A;
// a copy of it on B is dropped from the table and the rest keep their codes.
TEST(PolyRelationScanLine, DropsTheCopyOfASharedStretch)
{
    CRingArray A, B;
    AddRect(A, 0, 0, 10, 10);
    AddRect(B, 10, 0, 20, 10);
    CCalcPolyRelation rel;
    rel.SetInitPolygon(A, B);
    rel.PrepareData();

    std::vector<tagEDGEINFO> before;
    int shared = -1;
    // Read from the ring inside rel, so that it is compared with far points taken from the same
    // data.
    const double right = rel.m_RingA.GetOutRect().right;
    for (int i = 0; i < static_cast<int>(rel.m_EdgeInfo.GetSize()); ++i) {
        tagEDGEINFO e = rel.m_EdgeInfo[i];
        before.push_back(e);
        CDPoint farPt;
        rel.GetFarPoint(e, farPt);
        if (e.nSide == 0 && std::fabs(farPt.x - right) < 1e-3)
            shared = i;
    }
    ASSERT_GE(shared, 0) << "no single edge of A along the shared side";

    // Builds the edge B would have along the shared side. A runs up that side and B runs down it,
    // so the ends are swapped. The copy goes at the end of the table, which leaves the indices in
    // before valid once it is dropped.
    tagEDGEINFO copy = before[shared];
    copy.nSide = 1;
    copy.nRing = 0;
    std::swap(copy.nStart, copy.nEnd);
    rel.m_EdgeInfo.Add(copy);

    EXPECT_EQ(rel.SetEdgeInnerOuter(), 1);
    ASSERT_EQ(rel.m_EdgeInfo.GetSize(), static_cast<int>(before.size()));
    for (int i = 0; i < static_cast<int>(before.size()); ++i) {
        EXPECT_EQ(rel.m_EdgeInfo[i].nSide, before[i].nSide);
        EXPECT_EQ(rel.m_EdgeInfo[i].nStart, before[i].nStart);
        if (i != shared) {
            EXPECT_TRUE(SameCodes(rel.m_EdgeInfo[i], before[i])) << "edge " << i;
        }
    }
    // The shared edge stays flagged as undecided, and its codes are not compared in the loop
    // above.
    EXPECT_EQ(rel.m_EdgeInfo[shared].nUndecided, 1);
}

// A pair of ring sets with the regions they should cover. The predicates are plain formulas that
// use no ring code, so they must be kept in step with what build adds.
struct Fixture {
    std::string name;
    std::function<void(CRingArray&, CRingArray&)> build;
    std::function<bool(double, double)> inA;
    std::function<bool(double, double)> inB;
};

bool InRect(double x, double y, double x0, double y0, double x1, double y1)
{
    return x > x0 && x < x1 && y > y0 && y < y1;
}

std::vector<Fixture> Fixtures()
{
    return {
        {"overlapping squares", [](CRingArray& A, CRingArray& B) {
             AddRect(A, 0, 0, 10, 10);
             AddRect(B, 5, 5, 15, 15);
         },
         [](double x, double y) { return InRect(x, y, 0, 0, 10, 10); },
         [](double x, double y) { return InRect(x, y, 5, 5, 15, 15); }},
        {"square and circle", [](CRingArray& A, CRingArray& B) {
             AddRect(A, 0, 0, 10, 10);
             // The circle meets the square's right side at (10, 1) and (10, 9), which are also
             // joints between its Bezier quarters, so here the crossings fall on nodes of B.
             AddRound(B, 10, 5, 4);
         },
         [](double x, double y) { return InRect(x, y, 0, 0, 10, 10); },
         [](double x, double y) { return std::hypot(x - 10, y - 5) < 4; }},
        // Both crossings fall on one side of the square, so one edge of A
        // runs from that side round the whole ring back to it.
        {"circle on one side", [](CRingArray& A, CRingArray& B) {
             AddRect(A, 0, 0, 10, 10);
             AddRound(B, 5, 1, 2);
         },
         [](double x, double y) { return InRect(x, y, 0, 0, 10, 10); },
         [](double x, double y) { return std::hypot(x - 5, y - 1) < 2; }},
        {"nested rings", [](CRingArray& A, CRingArray& B) {
             AddRect(A, 0, 0, 20, 20);
             // These outlines never meet, so the edges here are whole rings without crossings.
             AddRect(B, 5, 5, 15, 15);
         },
         [](double x, double y) { return InRect(x, y, 0, 0, 20, 20); },
         [](double x, double y) { return InRect(x, y, 5, 5, 15, 15); }},
        {"ring with a hole", [](CRingArray& A, CRingArray& B) {
             AddRect(A, 0, 0, 20, 20);
             // The inner ring runs the same way round as the outer one. It is a hole by even-odd
             // nesting, not by direction.
             AddRect(A, 5, 5, 15, 15);
             AddRect(B, 10, 2, 30, 18);
         },
         [](double x, double y) { return InRect(x, y, 0, 0, 20, 20) && !InRect(x, y, 5, 5, 15, 15); },
         [](double x, double y) { return InRect(x, y, 10, 2, 30, 18); }},
    };
}

// Every edge the containment classifier decided gets the same pair of codes
// from the scan lines when its codes are wiped first.
TEST(PolyRelationScanLine, SameCodesAsContainmentClassifier)
{
    for (const Fixture& fx : Fixtures()) {
        CRingArray A, B;
        fx.build(A, B);
        CCalcPolyRelation rel;
        rel.SetInitPolygon(A, B);
        rel.PrepareData();
        const int n = static_cast<int>(rel.m_EdgeInfo.GetSize());
        ASSERT_GT(n, 0) << fx.name;
        std::vector<tagEDGEINFO> before;
        for (int i = 0; i < n; ++i) {
            before.push_back(rel.m_EdgeInfo[i]);
            EXPECT_EQ(rel.m_EdgeInfo[i].nUndecided, 0) << fx.name << " edge " << i;
            // Wiping the codes and marking the edge undecided makes sure that whatever is compared
            // below was written by SetEdgeInnerOuter and is not left over from PrepareData.
            rel.m_EdgeInfo[i].nCode1 = -1;
            rel.m_EdgeInfo[i].nCode2 = -1;
            rel.m_EdgeInfo[i].nUndecided = 1;
        }

        EXPECT_EQ(rel.SetEdgeInnerOuter(), 1);
        // No stretch is shared in these fixtures, so no edge may be dropped. The loop below also
        // needs equal sizes to pair each edge with its entry in before.
        ASSERT_EQ(rel.m_EdgeInfo.GetSize(), n) << fx.name;
        for (int i = 0; i < n; ++i) {
            const tagEDGEINFO& e = rel.m_EdgeInfo[i];
            EXPECT_EQ(e.nUndecided, 0) << fx.name << " edge " << i;
            EXPECT_TRUE(SameCodes(e, before[i]))
                << fx.name << " edge " << i << ": " << e.nCode1 << "," << e.nCode2 << " want " << before[i].nCode1
                << "," << before[i].nCode2;
        }
    }
}

using Poly = std::vector<CDPoint>;

// Each figure gives its start point but not its end, which is the next figure's start, so no point
// is doubled. A Bezier gives 64 points from t = 0 to 63/64, and a round ring of four quarters
// becomes 256 points.
std::vector<Poly> Flatten(const CRingArray& rings)
{
    std::vector<Poly> out;
    for (int r = 0; r < rings.GetRingNumbers(); ++r) {
        Poly poly;
        for (int f = 0; f < rings.GetRingFigureNumber(r); ++f) {
            const tagFIGURE g = rings.GetFigure(r, f);
            if (g.nType != FIGURE_BEZIER) {
                poly.push_back(g.p0);
                continue;
            }
            for (int k = 0; k < 64; ++k) {
                const double t = k / 64.0, u = 1 - t;
                const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
                poly.push_back(CDPoint(a * g.p0.x + b * g.p1.x + c * g.p2.x + d * g.p3.x,
                                       a * g.p0.y + b * g.p1.y + c * g.p2.y + d * g.p3.y));
            }
        }
        out.push_back(poly);
    }
    return out;
}

// Counts the sides crossed by a ray towards greater x and flips the answer at each, over all rings
// together, so holes need no special care. For the ring with a hole, (2, 10) crosses at 5, 15 and
// 20 and is in, while (10, 10) crosses at 15 and 20 and is out.
bool InSet(const std::vector<Poly>& set, double x, double y)
{
    bool in = false;
    for (const Poly& p : set) {
        for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
            // The half-open comparison counts a corner level with y once. It also skips level
            // sides, so the division never has a zero divisor.
            if ((p[i].y > y) != (p[j].y > y) && x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
                in = !in;
        }
    }
    return in;
}

// The boolean results built on the scan-line codes hold exactly the points
// the operation asks for; the grid's points lie off every boundary, and the
// count of points inside measures each result's area.
TEST(PolyRelationScanLine, BooleanResultsOnScanLineCodes)
{
    for (const Fixture& fx : Fixtures()) {
        for (int op = 0; op < 4; ++op) {
            CRingArray A, B, out;
            fx.build(A, B);
            CCalcPolyRelation rel;
            rel.SetInitPolygon(A, B);
            rel.PrepareData();
            rel.SetEdgeInnerOuter();
            if (op == 0)
                rel.GetCombineRing(out);
            else if (op == 1)
                rel.GetIntersectRing(out);
            else if (op == 2)
                rel.GetDiffRingAB(out);
            else
                rel.GetDiffRingBA(out);
            const std::vector<Poly> res = Flatten(out);

            int wrong = 0, inside = 0, wanted = 0;
            // Sixty steps each way give 3600 points, each standing for about 0.28 of area. Within
            // this range no coordinate comes nearer than 0.01 to a whole number, and the
            // rectangles' sides all lie on whole numbers.
            for (double x = -0.7; x < 31; x += 0.53) {
                for (double y = -0.7; y < 31; y += 0.53) {
                    const bool a = fx.inA(x, y), b = fx.inB(x, y);
                    const bool want = op == 0 ? (a || b) : op == 1 ? (a && b) : op == 2 ? (a && !b) : (b && !a);
                    const bool got = InSet(res, x, y);
                    // Counts missing and surplus points alike. Comparing only the totals would let
                    // one of each cancel out, so inside and wanted serve just for the failure
                    // message.
                    wrong += want != got;
                    inside += got;
                    wanted += want;
                }
            }
            EXPECT_EQ(wrong, 0) << fx.name << " op " << op << ": " << inside << " of " << wanted;
        }
    }
}

} // namespace polyrelationscanlinetest
