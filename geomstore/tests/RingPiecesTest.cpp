/*
 * Cuts pieces out of a closed ring between two positions, each given as a figure index and a
 * parameter from 0 to 1 along that figure, and checks the figures that come back. The first tests
 * call the copy and first-figure methods of CFigureArray directly on a square of side 2 and on a
 * Bezier circle. The last two put crossing records into a CCalcPolyRelation and ask for the one
 * figure that stands for the piece between neighbouring crossings.
 */
#include <geomstore/CalcPolyRelation.h>
#include <geomstore/FigureSplit.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Square (0,0)-(2,2); figure k runs from corner k to corner k + 1.
CFigureArray& Square(CFigureArray& figs)
{
    const CDPoint c[] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    for (int k = 0; k < 4; ++k) {
        tagFIGURE f;
        f.nType = FIGURE_LINE;
        f.p0 = c[k];
        f.p3 = c[(k + 1) % 4];
        figs.Add(f);
    }
    return figs;
}

// Interpolates along the side, so (1, 0.75) gives (2, 1.5). A corner has two names: parameter 1 of
// one figure and parameter 0 of the next. The figure index must be 0 to 3, as it is used directly
// on the corner table.
CDPoint SquarePoint(int fig, double t)
{
    const CDPoint c[] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    const CDPoint a = c[fig], b = c[(fig + 1) % 4];
    return CDPoint(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y));
}

// Adds up straight distances between figure ends, which is the true length only for lines.
double Length(const CFigureArray& figs)
{
    double sum = 0;
    for (int i = 0; i < figs.GetSizes(); ++i) {
        tagFIGURE f = figs.GetAt(i);
        sum += std::hypot(f.p3.x - f.p0.x, f.p3.y - f.p0.y);
    }
    return sum;
}

void ExpectLines(const CFigureArray& figs, const std::vector<std::pair<CDPoint, CDPoint>>& lines, const char* name)
{
    // A failed ASSERT leaves just this helper, before the loop could index past the end; the
    // calling test goes on with its next case.
    ASSERT_EQ(figs.GetSizes(), static_cast<int>(lines.size())) << name;
    for (size_t i = 0; i < lines.size(); ++i) {
        tagFIGURE f = figs.GetAt(static_cast<int>(i));
        EXPECT_TRUE(f.p0 == lines[i].first && f.p3 == lines[i].second) << name << " figure " << i;
    }
}

} // namespace

TEST(RingPieces, PiecesOfASquare)
{
    CFigureArray ring;
    Square(ring);
    struct Case {
        const char* name;
        int fig1;
        double t1;
        int fig2;
        double t2;
        int dir;
        std::vector<std::pair<CDPoint, CDPoint>> lines;
    };
    // On a single figure the order of the parameters decides the path. Going forward from 0.75 to
    // 0.25 on figure 1 the end lies behind the start, so the piece takes the rest of that side,
    // sides 2, 3 and 0, and the first quarter of side 1: five lines. Equal positions give nothing
    // rather than a full round, also when one corner is named in two ways, as with (3, 1.0) and
    // (0, 0.0).
    const Case cases[] = {
        {"forward between side middles", 0, 0.5, 2, 0.5, 1,
         {{{1, 0}, {2, 0}}, {{2, 0}, {2, 2}}, {{2, 2}, {1, 2}}}},
        {"backward between side middles", 2, 0.5, 0, 0.5, -1,
         {{{1, 2}, {2, 2}}, {{2, 2}, {2, 0}}, {{2, 0}, {1, 0}}}},
        {"forward from the end of a figure", 0, 1.0, 2, 0.5, 1, {{{2, 0}, {2, 2}}, {{2, 2}, {1, 2}}}},
        {"backward from the start of a figure", 2, 0.0, 0, 0.5, -1, {{{2, 2}, {2, 0}}, {{2, 0}, {1, 0}}}},
        {"forward round the ring on one figure", 1, 0.75, 1, 0.25, 1,
         {{{2, 1.5}, {2, 2}}, {{2, 2}, {0, 2}}, {{0, 2}, {0, 0}}, {{0, 0}, {2, 0}}, {{2, 0}, {2, 0.5}}}},
        {"backward round the ring on one figure", 1, 0.25, 1, 0.75, -1,
         {{{2, 0.5}, {2, 0}}, {{2, 0}, {0, 0}}, {{0, 0}, {0, 2}}, {{0, 2}, {2, 2}}, {{2, 2}, {2, 1.5}}}},
        {"same position is empty", 3, 0.5, 3, 0.5, 1, {}},
        {"same corner as the end of a figure is empty", 1, 1.0, 1, 1.0, 1, {}},
        {"same corner across the joint is empty", 1, 1.0, 2, 0.0, 1, {}},
        {"same corner backwards is empty", 2, 0.0, 2, 0.0, -1, {}},
        {"same corner at the ring's start is empty", 3, 1.0, 0, 0.0, 1, {}},
        {"figure index outside the ring", 0, 0.5, 7, 0.5, 1, {}},
    };
    for (const Case& c : cases) {
        CFigureArray out;
        CDPoint p1 = SquarePoint(c.fig1, c.t1);
        // The modulo keeps the lookup inside the corner table for the case with figure 7; the cut
        // itself still receives 7 and must add nothing.
        CDPoint p2 = SquarePoint(c.fig2 % 4, c.t2);
        ring.CopyPartTo(out, p1, c.fig1, c.t1, p2, c.fig2, c.t2, c.dir);
        ExpectLines(out, c.lines, c.name);
    }
}

TEST(RingPieces, PiecesBetweenCrossingsRejoinIntoTheRing)
{
    // Positions along the square, vertices and figure ends included.
    const std::pair<int, double> cuts[] = {{0, 0.0}, {0, 0.3}, {1, 1.0}, {2, 0.5}, {3, 0.6}};
    const int n = sizeof(cuts) / sizeof(cuts[0]);
    CFigureArray ring;
    Square(ring);
    for (int dir : {1, -1}) {
        CFigureArray all;
        for (int k = 0; k < n; ++k) {
            // Forwards, piece k runs from cut k to cut k + 1. Backwards, with five cuts, the
            // pieces run 0 to 4, 4 to 3, 3 to 2, 2 to 1 and 1 to 0, so both directions start at
            // cut 0 and go round once.
            const std::pair<int, double> from = cuts[dir == 1 ? k : (n - k) % n];
            const std::pair<int, double> to = cuts[dir == 1 ? (k + 1) % n : n - 1 - k];
            CDPoint p1 = SquarePoint(from.first, from.second);
            CDPoint p2 = SquarePoint(to.first, to.second);
            // Pieces are appended to the same array, so the old size is the index of the new
            // piece's first figure.
            const int before = all.GetSizes();
            ring.CopyPartTo(all, p1, from.first, from.second, p2, to.first, to.second, dir);
            ASSERT_GT(all.GetSizes(), before) << "piece " << k;
            EXPECT_TRUE(all.GetAt(before).p0 == p1) << "piece " << k;
            EXPECT_TRUE(all.GetAt(all.GetSizes() - 1).p3 == p2) << "piece " << k;
        }
        // The perimeter is 4 * 2 = 8; a gap or a stretch copied twice would change the sum.
        EXPECT_NEAR(Length(all), 8.0, 1e-6) << dir;
        for (int i = 0; i < all.GetSizes(); ++i)
            EXPECT_TRUE(all.GetAt(i).p3 == all.GetAt((i + 1) % all.GetSizes()).p0) << dir << " joint " << i;
    }
}

TEST(RingPieces, CurvedPiecesRejoinOnTheCircle)
{
    // Four Bezier quarters of a unit circle; cuts inside figures and at a joint.
    const double k = 0.5522847498;
    CArray<CDPoint, CDPoint> pts;
    const CDPoint circle[] = {{1, 0},  {1, k},  {k, 1},   {0, 1},  {-k, 1}, {-1, k}, {-1, 0},
                              {-1, -k}, {-k, -1}, {0, -1}, {k, -1}, {1, -k}, {1, 0}};
    // Thirteen points make four cubic figures, since neighbours share an end: 4 * 3 + 1.
    for (const CDPoint& p : circle)
        pts.Add(p);
    CRingArray set;
    set.AddBezier(pts);
    CFigureArray ring;
    set.GetRing(ring, 0);
    ASSERT_EQ(ring.GetSizes(), 4);
    const std::pair<int, double> cuts[] = {{0, 0.4}, {1, 1.0}, {3, 0.7}};
    CFigureArray all;
    for (int i = 0; i < 3; ++i) {
        const std::pair<int, double> from = cuts[i], to = cuts[(i + 1) % 3];
        tagFIGURE f1 = ring.GetAt(from.first), f2 = ring.GetAt(to.first);
        // Trimming a copy of the figure to the range from 0 to the cut leaves the cut point in its
        // p3.
        GetPartFig(f1, 0.0, from.second);
        GetPartFig(f2, 0.0, to.second);
        CDPoint p1 = f1.p3, p2 = f2.p3;
        ring.CopyPosPartTo(all, p1, from.first, from.second, p2, to.first, to.second);
    }
    // Each of the three pieces has two figures. The cut at the end of figure 1 adds no empty stub,
    // so the second piece is all of figure 2 and the first part of figure 3.
    ASSERT_EQ(all.GetSizes(), 6);
    for (int i = 0; i < all.GetSizes(); ++i) {
        tagFIGURE f = all.GetAt(i);
        EXPECT_TRUE(f.p3 == all.GetAt((i + 1) % 6).p0) << "joint " << i;
        const CDPoint mid = GetMiddlePoint(f);
        // A cubic quarter circle strays from the true radius by a little under 3e-4, hence the
        // tolerance.
        EXPECT_NEAR(std::hypot(mid.x, mid.y), 1.0, 3e-4) << "figure " << i;
    }
}

TEST(RingPieces, FirstFigureOfAPiece)
{
    CFigureArray ring;
    Square(ring);
    CDPoint p = SquarePoint(1, 0.5);
    CDPoint q = SquarePoint(2, 0.5);
    tagFIGURE next = ring.GetNextFirstFigure(p, 1, 0.5, q, 2, 0.5);
    EXPECT_TRUE(next.p0 == CDPoint(2, 1) && next.p3 == CDPoint(2, 2));
    // The figure is turned to the direction of travel, so it ends at the corner where side 1
    // starts.
    tagFIGURE prev = ring.GetPrevFirstFigure(p, 1, 0.5, q, 2, 0.5);
    EXPECT_TRUE(prev.p0 == CDPoint(2, 1) && prev.p3 == CDPoint(2, 0));
    // From a crossing round to itself: the rest of its figure.
    tagFIGURE self = ring.GetNextFirstFigure(p, 1, 0.5, p, 1, 0.5);
    EXPECT_TRUE(self.p0 == CDPoint(2, 1) && self.p3 == CDPoint(2, 2));
    // From a figure's end: the whole following figure, not an empty stub.
    CDPoint corner(2, 2);
    tagFIGURE fromEnd = ring.GetNextFirstFigure(corner, 1, 1.0, q, 2, 0.5);
    EXPECT_TRUE(fromEnd.p0 == CDPoint(2, 2) && fromEnd.p3 == CDPoint(1, 2));
}

TEST(RingPieces, RepresentativeFigureStartsFarthestFromTheCrossings)
{
    CCalcPolyRelation rel;
    CArray<CDPoint, CDPoint> corners;
    for (int k = 0; k < 4; ++k)
        corners.Add(SquarePoint(k, 0.0));
    rel.m_RingA.AddPolygon(corners);
    rel.m_Insects.SetRingNumbers(1, 1);
    // The record gets the same position for both rings, and the tests below ask about ring 0,
    // which is m_RingA.
    auto add = [&rel](int fig, double t) {
        tagRINGINSECT rec = {};
        rec.pt = SquarePoint(fig, t);
        rec.nFigure[0] = fig;
        rec.dPara[0] = t;
        rec.nFigureNum[0] = 4;
        rec.nFigure[1] = fig;
        rec.dPara[1] = t;
        rec.nFigureNum[1] = 4;
        return rel.m_Insects.Add(rec);
    };
    // One crossing at (1,0): the whole ring is scored; (2,2) and (0,2) tie.
    ASSERT_EQ(add(0, 0.5), 1);
    tagRINGINSECT only = rel.m_Insects.GetAt(1);
    // Seen from (1, 0), the corners (0, 0) and (2, 0) are 1 away, and (2, 2) and (0, 2) are both
    // sqrt(5) away. Figure 2 starts at (2, 2) and comes first in ring order.
    tagFIGURE whole = rel.GetNextMaxFigure(only, 0);
    EXPECT_TRUE(whole.p0 == CDPoint(2, 2) && whole.p3 == CDPoint(0, 2)) << "first of the tied figures";

    // Two crossings at the middles of sides 0 and 2: (2,0) and (2,2) tie, the first wins.
    ASSERT_EQ(add(2, 0.5), 1);
    // Read again, because the copy taken earlier predates the second crossing. Records are
    // numbered from 1.
    tagRINGINSECT first = rel.m_Insects.GetAt(1);
    tagFIGURE piece = rel.GetNextMaxFigure(first, 0);
    EXPECT_TRUE(piece.p0 == CDPoint(2, 0) && piece.p3 == CDPoint(2, 2));

    // Backwards from the second crossing to the first over sides 2, 1, 0.
    tagRINGINSECT second = rel.m_Insects.GetAt(2);
    tagFIGURE back = rel.GetPrevMaxFigure(rel.m_RingA, second, 0);
    EXPECT_TRUE(back.p0 == CDPoint(2, 2) && back.p3 == CDPoint(2, 0));
}

TEST(RingPieces, EmptyPieceGivesTheChord)
{
    CCalcPolyRelation rel;
    CArray<CDPoint, CDPoint> corners;
    for (int k = 0; k < 4; ++k)
        corners.Add(SquarePoint(k, 0.0));
    rel.m_RingA.AddPolygon(corners);
    rel.m_Insects.SetRingNumbers(1, 1);
    // Two records a hair apart on one figure, linked directly since the
    // collection would take them for one crossing: no piece survives the cut.
    tagRINGINSECT a = {}, b = {};
    a.pt = SquarePoint(0, 0.5);
    a.dPara[0] = 0.5;
    // The point lies 1e-4 off the side, so the two records have different points and the chord
    // between them has a length.
    b.pt = CDPoint(1.0, 1e-4);
    b.dPara[0] = 0.500001;
    for (tagRINGINSECT* rec : {&a, &b}) {
        const int index = rel.m_Insects.GetNewPos();
        rel.m_Insects.ResetNewRingPos(0, *rec, index);
        rel.m_Insects.ResetNewRingPos(1, *rec, index);
        rec->nIndex = index;
        // The qualified name calls the base class's Add, which stores the record without the
        // collection's own test for an equal crossing. The index and the positions on both rings
        // are therefore set by hand first.
        rel.m_Insects.CTypedCollect<tagRINGINSECT>::Add(*rec);
    }
    tagRINGINSECT rec = rel.m_Insects.GetAt(1);
    tagFIGURE chord = rel.GetNextMaxFigure(rec, 0);
    EXPECT_EQ(chord.nType, FIGURE_LINE);
    EXPECT_TRUE(chord.p0 == a.pt && chord.p3 == b.pt);
}
