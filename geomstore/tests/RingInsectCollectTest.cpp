/*
 * Checks how crossings between two ring sets are found, stored once and chained in order along
 * each ring. Collect offers the figure pairs to the store, and Chain then walks the links of one
 * ring from its first index, verifying them on the way. A record holds its position on both rings,
 * with side 0 for the first set and side 1 for the second, so it takes part in two chains at once.
 * SetRingNumbers has to run before records are added, and index 0 is a placeholder that stands for
 * an empty chain.
 */
#include <geomstore/CalcPolyRelation.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Corners are given without repeating the first. Returns the same set, so calls can be nested.
CRingArray& AddPolygon(CRingArray& set, const std::vector<CDPoint>& corners)
{
    CArray<CDPoint, CDPoint> points;
    for (const CDPoint& p : corners)
        points.Add(p);
    set.AddPolygon(points);
    return set;
}

// Offers every figure pair of the two sets, as the relation's search does.
int Collect(CRingInsectCollect& store, CRingArray& a, CRingArray& b)
{
    // Sets up one empty chain per ring and drops earlier records, so one store can be used for
    // several collections in a row.
    store.SetRingNumbers(a.GetRingNumbers(), b.GetRingNumbers());
    int added = 0;
    for (int ra = 0; ra < a.GetRingNumbers(); ++ra)
        for (int rb = 0; rb < b.GetRingNumbers(); ++rb)
            for (int fa = 0; fa < a.GetRingFigureNumber(ra); ++fa)
                for (int fb = 0; fb < b.GetRingFigureNumber(rb); ++fb) {
                    // Zeroed so that flags, parameters and links not set below start from nothing.
                    tagRINGINSECT tmpl = {};
                    tmpl.nRing[0] = ra;
                    tmpl.nRing[1] = rb;
                    tmpl.nFigure[0] = fa;
                    tmpl.nFigure[1] = fb;
                    // The figure counts let the store see that the end of the last figure and the
                    // start of figure 0 are one place.
                    tmpl.nFigureNum[0] = a.GetRingFigureNumber(ra);
                    tmpl.nFigureNum[1] = b.GetRingFigureNumber(rb);
                    tagFIGURE figA = a.GetFigure(ra, fa);
                    tagFIGURE figB = b.GetFigure(rb, fb);
                    // Counts only records really added. Squares touching at a corner meet there in
                    // four figure pairs, yet the sum is 1.
                    added += store.AddInsectPoints(figA, figB, tmpl);
                }
    return added;
}

// The chain of one ring, checked circular with previous as the inverse of
// next; fails the test instead of looping on a broken chain.
std::vector<tagRINGINSECT> Chain(CRingInsectCollect& store, int side, int ring)
{
    std::vector<tagRINGINSECT> out;
    const int first = store.GetRingIPFstIndex(side, ring);
    // Real records begin at index 1, so 0 can mean that the ring has no crossings.
    if (first == 0)
        return out;
    int i = first;
    // Checks each link in both directions and collects copies. The limit on the size ends the walk
    // when links form a loop that misses the first record.
    do {
        tagRINGINSECT rec = store.GetAt(i);
        EXPECT_EQ(store.GetAt(rec.nNext[side]).nPrev[side], i);
        out.push_back(rec);
        i = rec.nNext[side];
    } while (i != first && static_cast<int>(out.size()) <= store.GetSizes());
    EXPECT_EQ(i, first) << "chain does not come back to its first record";
    return out;
}

// Order is by figure and then by parameter within it. Equal positions are allowed, and the step
// from the last record back to the first is not compared, as the position falls there.
void ExpectOrdered(const std::vector<tagRINGINSECT>& chain, int side)
{
    for (size_t k = 1; k < chain.size(); ++k) {
        const tagRINGINSECT& a = chain[k - 1];
        const tagRINGINSECT& b = chain[k];
        EXPECT_TRUE(a.nFigure[side] < b.nFigure[side] ||
                    (a.nFigure[side] == b.nFigure[side] && a.dPara[side] <= b.dPara[side]))
            << "records " << k - 1 << " and " << k << " out of ring order";
    }
}

// The point a record names, read back from its figure as a line.
CDPoint PointOnLine(CRingArray& set, const tagRINGINSECT& rec, int side)
{
    tagFIGURE f = set.GetFigure(rec.nRing[side], rec.nFigure[side]);
    // The parameter runs from 0 at p0 to 1 at p3 in proportion to length. This holds for straight
    // figures only, so the Bezier test does not use it.
    const double t = rec.dPara[side];
    return CDPoint(f.p0.x + t * (f.p3.x - f.p0.x), f.p0.y + t * (f.p3.y - f.p0.y));
}

} // namespace

TEST(RingInsectCollect, SetRingNumbersStartsWithEmptyChainsAndZeroPlaceholder)
{
    CRingInsectCollect store;
    // Zero rings on the second side is valid and gives an empty index array.
    store.SetRingNumbers(3, 0);
    EXPECT_EQ(store.GetSizes(), 1);
    EXPECT_EQ(store.m_FirstIndex[0].GetSize(), 3);
    EXPECT_EQ(store.m_FirstIndex[1].GetSize(), 0);
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(store.GetRingIPFstIndex(0, r), 0);
    tagRINGINSECT zero = store.GetAt(0);
    EXPECT_EQ(zero.nNext[0], 0);
    EXPECT_EQ(zero.pt.x, 0.0);
}

TEST(RingInsectCollect, CrossingLinesGiveOneRecordInsideBoth)
{
    CRingArray a, b;
    a.AddLine(CDPoint(0, 0), CDPoint(4, 2));
    b.AddLine(CDPoint(0, 2), CDPoint(4, 0));
    CRingInsectCollect store;
    ASSERT_EQ(Collect(store, a, b), 1);
    // y = x / 2 and y = 2 - x / 2 meet at (2, 1), halfway along both lines.
    tagRINGINSECT rec = store.GetAt(1);
    EXPECT_NEAR(rec.pt.x, 2.0, 1e-9);
    EXPECT_NEAR(rec.pt.y, 1.0, 1e-9);
    for (int side = 0; side < 2; ++side) {
        EXPECT_NEAR(rec.dPara[side], 0.5, 1e-9);
        EXPECT_EQ(rec.nAtStart[side] + rec.nAtEnd[side], 0);
        // A single record is its own neighbour in both directions, because the chain is circular
        // even with one member.
        EXPECT_EQ(rec.nNext[side], 1);
        EXPECT_EQ(rec.nPrev[side], 1);
    }
}

TEST(RingInsectCollect, DuplicateRules)
{
    // A stored crossing at the end of figure 3 of 4 on A and inside figure 1 on B.
    tagRINGINSECT stored = {};
    stored.pt = CDPoint(1, 1);
    stored.nFigure[0] = 3;
    stored.nFigure[1] = 1;
    // With four figures, the end of figure 3 is also the start of figure 0, the place that the
    // wrapping case below uses.
    stored.nFigureNum[0] = 4;
    stored.nFigureNum[1] = 4;
    stored.dPara[0] = 1.0;
    stored.dPara[1] = 0.4;
    struct Case {
        const char* name;
        // Only x varies. The y coordinate stays at 1, so the distance from the stored point is the
        // difference in x.
        double x;
        int ringB;
        int figA;
        double paraA;
        int figB;
        double paraB;
        int added;
    };
    // Points 5e-5 apart are not equal but one node; 1e-3 apart they are two
    // places, however close their parameters along a long figure. One
    // crossing found twice lies at one place on one ring and a hair along
    // the other; a ring that passes the point twice crosses there twice.
    const Case cases[] = {
        {"same point at the same position on both rings", 1.000001, 0, 3, 1.0, 1, 0.4, 0},
        // Both rings pass the point twice: a ring crossing itself in both sets.
        {"same point at other places on both rings", 1.000001, 0, 1, 0.2, 3, 0.9, 1},
        // A path run out and back through a point of the other ring.
        {"A passes the same point of B twice", 1.000001, 0, 1, 0.2, 1, 0.4, 1},
        {"B passes the same place of A twice", 1.000001, 0, 3, 1.0, 3, 0.9, 1},
        {"same position on A, a hair along B", 1.00005, 0, 3, 1.000004, 1, 0.40002, 0},
        {"same position on B, a hair along A", 1.00005, 0, 3, 0.99998, 1, 0.400004, 0},
        {"start of the following figure on A wraps to figure 0", 1.00005, 0, 0, 0.0, 1, 0.40002, 0},
        {"start of a figure that does not follow", 1.00005, 0, 1, 0.0, 3, 0.9, 1},
        {"same position on A a node away", 1.001, 0, 3, 1.000004, 3, 0.9, 1},
        {"other ring pair at the same point", 1.0, 1, 3, 1.0, 1, 0.4, 1},
        {"distinct crossing", 5.0, 0, 2, 0.2, 3, 0.9, 1},
    };
    for (const Case& c : cases) {
        CRingInsectCollect store;
        // Two rings on the second side, because one case puts the same point on ring 1.
        store.SetRingNumbers(1, 2);
        tagRINGINSECT first = stored;
        ASSERT_EQ(store.Add(first), 1);
        // Starts from the stored record to keep its figure counts, which the wrap to figure 0
        // depends on.
        tagRINGINSECT rec = stored;
        rec.pt = CDPoint(c.x, 1);
        rec.nRing[1] = c.ringB;
        rec.nFigure[0] = c.figA;
        rec.dPara[0] = c.paraA;
        rec.nFigure[1] = c.figB;
        rec.dPara[1] = c.paraB;
        EXPECT_EQ(store.Add(rec), c.added) << c.name;
        // The placeholder, the first record, and the second one if it was accepted.
        EXPECT_EQ(store.GetSizes(), 1 + 1 + c.added) << c.name;
    }
}

// Two ring sets whose crossings are known by hand, with the crossings listed
// in the order they lie along ring 0 of A.
struct CrossingCase {
    const char* name;
    std::vector<CDPoint> ringA;
    std::vector<CDPoint> ringB;
    std::vector<CDPoint> alongA;
};

TEST(RingInsectCollect, CrossingsOfPolygonsLieOnBothRingsInRingOrder)
{
    // Overlapping sides leave records only at the ends of the overlap, so a shared side gives two
    // and identical squares give four. The figure-eight passes (1, 1) twice, but the band's edges
    // at y = 0.5 and 1.5 do not touch that point, so its eight crossings all lie elsewhere.
    const CrossingCase cases[] = {
        {"overlapping squares", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {{1, 1}, {3, 1}, {3, 3}, {1, 3}},
         {{2, 1}, {1, 2}}},
        {"squares touching at a corner", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{1, 1}, {2, 1}, {2, 2}, {1, 2}},
         {{1, 1}}},
        {"squares sharing a side", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{1, 0}, {2, 0}, {2, 1}, {1, 1}},
         {{1, 0}, {1, 1}}},
        {"identical squares", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}},
         {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {"figure-eight across a band", {{0, 0}, {1, 1}, {2, 0}, {2, 2}, {1, 1}, {0, 2}},
         {{-1, 0.5}, {3, 0.5}, {3, 1.5}, {-1, 1.5}},
         {{0.5, 0.5}, {1.5, 0.5}, {2, 0.5}, {2, 1.5}, {1.5, 1.5}, {0.5, 1.5}, {0, 1.5}, {0, 0.5}}},
    };
    for (const CrossingCase& c : cases) {
        CRingArray a, b;
        AddPolygon(a, c.ringA);
        AddPolygon(b, c.ringB);
        CRingInsectCollect store;
        EXPECT_EQ(Collect(store, a, b), static_cast<int>(c.alongA.size())) << c.name;
        std::vector<tagRINGINSECT> chainA = Chain(store, 0, 0);
        std::vector<tagRINGINSECT> chainB = Chain(store, 1, 0);
        ASSERT_EQ(chainA.size(), c.alongA.size()) << c.name;
        EXPECT_EQ(chainB.size(), c.alongA.size()) << c.name;
        ExpectOrdered(chainA, 0);
        ExpectOrdered(chainB, 1);
        for (size_t k = 0; k < chainA.size(); ++k) {
            EXPECT_TRUE(chainA[k].pt == c.alongA[k]) << c.name << " crossing " << k;
            EXPECT_TRUE(PointOnLine(a, chainA[k], 0) == chainA[k].pt) << c.name << " crossing " << k;
            // The same record is read from its second side, which shows that figure and parameter
            // are right on both rings.
            EXPECT_TRUE(PointOnLine(b, chainA[k], 1) == chainA[k].pt) << c.name << " crossing " << k;
        }
    }
}

TEST(RingInsectCollect, CircleCrossingsAgainstClosedForm)
{
    // A circle of four Bezier quarters (radius 1 to within 3e-4) across a band |x| <= 0.5.
    const double k = 0.5522847498;
    CArray<CDPoint, CDPoint> pts;
    // Thirteen points for four curves: each takes three more after the first, sharing its start
    // with the end of the one before. The last point repeats the first and closes the ring.
    const CDPoint circle[] = {{1, 0},  {1, k},  {k, 1},   {0, 1},  {-k, 1}, {-1, k}, {-1, 0},
                              {-1, -k}, {-k, -1}, {0, -1}, {k, -1}, {1, -k}, {1, 0}};
    for (const CDPoint& p : circle)
        pts.Add(p);
    CRingArray a, b;
    a.AddBezier(pts);
    // Reaches from -2 to 2 in y, well beyond the circle, so only the two upright sides cut it.
    AddPolygon(b, {{-0.5, -2}, {0.5, -2}, {0.5, 2}, {-0.5, 2}});
    CRingInsectCollect store;
    ASSERT_EQ(Collect(store, a, b), 4);
    const double y = std::sqrt(0.75);
    // Counter-clockwise from (1, 0), the way the quarters run, so crossing i lies on figure i.
    const CDPoint expected[] = {{0.5, y}, {-0.5, y}, {-0.5, -y}, {0.5, -y}};
    std::vector<tagRINGINSECT> chain = Chain(store, 0, 0);
    ASSERT_EQ(chain.size(), 4u);
    ExpectOrdered(chain, 0);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(chain[i].pt.x, expected[i].x, 1e-6) << i;
        // x is fixed by the straight side, but y takes on the error of the Bezier circle: 3e-4 in
        // radius becomes about 3.5e-4 in y here, hence the wider tolerance.
        EXPECT_NEAR(chain[i].pt.y, expected[i].y, 1e-3) << i;
        EXPECT_EQ(chain[i].nFigure[0], static_cast<int>(i));
    }
    ExpectOrdered(Chain(store, 1, 0), 1);
}

TEST(RingInsectCollect, OpenPathGetsRecordsAtItsEnds)
{
    CRingArray a, b;
    CArray<CDPoint, CDPoint> path;
    // Two figures joined at x = 0.5 inside the square. The first crosses its side at x = 0, the
    // second its side at x = 1.
    path.Add(CDPoint(-1, 0.5));
    path.Add(CDPoint(0.5, 0.5));
    path.Add(CDPoint(2, 0.5));
    a.AddPolyline(path);
    AddPolygon(b, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    CRingInsectCollect store;
    ASSERT_EQ(Collect(store, a, b), 2);
    CDPoint start(-1, 0.5), end(2, 0.5);
    // The last argument matches the two figures of the path, and the end record accordingly names
    // figure 1 at parameter 1.
    store.AddStartEndPoint(start, end, 0, 0, 2);
    std::vector<tagRINGINSECT> chain = Chain(store, 0, 0);
    ASSERT_EQ(chain.size(), 4u);
    EXPECT_TRUE(chain.front().pt == start);
    EXPECT_EQ(chain.front().nAtStart[0], 1);
    EXPECT_TRUE(chain.back().pt == end);
    EXPECT_EQ(chain.back().nFigure[0], 1);
    EXPECT_EQ(chain.back().dPara[0], 1.0);
    // The end records belong to the path alone, so the chain of the square keeps its two
    // crossings.
    EXPECT_EQ(Chain(store, 1, 0).size(), 2u);

    // A crossing at the path's very start needs no start record.
    CRingArray c;
    CArray<CDPoint, CDPoint> fromEdge;
    // Starts right on the left side of the square, so the crossing found there already marks the
    // start. Two crossings and one end record make three.
    fromEdge.Add(CDPoint(0, 0.5));
    fromEdge.Add(CDPoint(2, 0.5));
    c.AddPolyline(fromEdge);
    ASSERT_EQ(Collect(store, c, b), 2);
    CDPoint s2(0, 0.5), e2(2, 0.5);
    store.AddStartEndPoint(s2, e2, 0, 0, 1);
    EXPECT_EQ(Chain(store, 0, 0).size(), 3u);
}

TEST(RingInsectCollect, ChainsHoldIndicesAbove65535)
{
    CRingInsectCollect store;
    store.SetRingNumbers(2, 2);
    // Records of another ring pair fill the low indices.
    tagRINGINSECT filler = {};
    filler.nRing[0] = 1;
    filler.nRing[1] = 1;
    // Calls the base class Add directly, which skips the duplicate test and the linking, so any
    // number of equal records can be stored and the chains stay untouched.
    while (store.GetSizes() < 70000)
        store.CTypedCollect<tagRINGINSECT>::Add(filler);
    // Added from the last position to the first, so each new record has to become the head of both
    // chains.
    for (int i = 2; i >= 0; --i) {
        tagRINGINSECT rec = {};
        rec.pt = CDPoint(i, 0);
        rec.nFigureNum[0] = 1;
        rec.nFigureNum[1] = 3;
        rec.dPara[0] = 0.25 * (i + 1);
        rec.nFigure[1] = i;
        rec.dPara[1] = 0.5;
        ASSERT_EQ(store.Add(rec), 1);
    }
    // The size of 70000 includes the placeholder, so the three records get 70000, 70001 and 70002,
    // and the last one added lies first. Kept in 16 bits, 70002 would turn into 4466.
    EXPECT_EQ(store.GetRingIPFstIndex(0, 0), 70002);
    EXPECT_EQ(store.GetRingIPFstIndex(1, 0), 70002);
    for (int side = 0; side < 2; ++side) {
        std::vector<tagRINGINSECT> chain = Chain(store, side, 0);
        ASSERT_EQ(chain.size(), 3u);
        ExpectOrdered(chain, side);
    }
}

TEST(RingInsectCollect, NewRecordGoesBeforeOneAtTheSamePosition)
{
    CRingInsectCollect store;
    store.SetRingNumbers(1, 1);
    for (int k = 0; k < 3; ++k) {
        tagRINGINSECT rec = {};
        rec.pt = CDPoint(k, 0);
        // Record 1 lies on figure 2 and the later two on figure 1, so both must be placed in front
        // of it.
        rec.nFigure[0] = k == 0 ? 2 : 1;
        rec.dPara[0] = 0.5;
        rec.nFigure[1] = k;
        // The index is asked for before the record exists. Both sides are linked under it, and
        // only then is the record stored, so that the stored copy already holds its links.
        const int index = store.GetNewPos();
        store.ResetNewRingPos(0, rec, index);
        store.ResetNewRingPos(1, rec, index);
        rec.nIndex = index;
        // The base class Add is used because the linking was done by hand above.
        store.CTypedCollect<tagRINGINSECT>::Add(rec);
    }
    // Records 2 and 3 share figure 1 at 0.5: the later one comes first.
    std::vector<tagRINGINSECT> chain = Chain(store, 0, 0);
    ASSERT_EQ(chain.size(), 3u);
    EXPECT_EQ(chain[0].nIndex, 3);
    EXPECT_EQ(chain[1].nIndex, 2);
    EXPECT_EQ(chain[2].nIndex, 1);
}
