/*
 * Builds small sets of squares, polygons and ellipses whose containment is known and checks which
 * ring a CRingArray finds inside which. GetNesting runs GetPropInOut and returns a parent index
 * and a depth per ring, and one test passes that result on to SortRingIntoOut. The attribute tests
 * reach the same containment through GetAttrAllRing and through SetRingAttr with a point.
 */
#include <geomstore/RingArray.h>
#include <geomstore/RingNesting.h>

#include "CurveSamples.h"

#include <gtest/gtest.h>

#include <vector>

using namespace curvesamples;

namespace ringnestingtest {

// A square ring starting at its corner (x, y), running (x + s, y) next.
void AddSquare(CRingArray& rings, double x, double y, double s)
{
    CFigureArray figures;
    figures.Add(Line(CDPoint(x, y), CDPoint(x + s, y)));
    figures.Add(Line(CDPoint(x + s, y), CDPoint(x + s, y + s)));
    figures.Add(Line(CDPoint(x + s, y + s), CDPoint(x, y + s)));
    figures.Add(Line(CDPoint(x, y + s), CDPoint(x, y)));
    rings.AddNewRing(figures);
}

void AddPolygon(CRingArray& rings, const std::vector<CDPoint>& corners)
{
    CFigureArray figures;
    for (size_t i = 0; i < corners.size(); ++i)
        figures.Add(Line(corners[i], corners[(i + 1) % corners.size()]));
    rings.AddNewRing(figures);
}

// Both lists follow the order in which the rings were added. A parent is the index of the
// innermost ring around the ring, or -1 if there is none; a depth counts the rings around it, so
// an outermost ring has 0.
struct Nesting {
    std::vector<int> parents;
    std::vector<int> depths;
};

Nesting GetNesting(CRingArray& rings)
{
    Nesting nesting;
    // The table is filled through a bare pointer, so it needs its full size before the call. The
    // filler -7 is neither an index nor -1, so an entry left unwritten fails the comparison.
    nesting.parents.assign(rings.GetRingNumbers(), -7);
    CWordArray depths;
    GetPropInOut(rings, depths, nesting.parents.data());
    for (INT_PTR i = 0; i < depths.GetSize(); ++i)
        nesting.depths.push_back(depths[i]);
    return nesting;
}

// The rings of a result told apart by where they start.
std::vector<CDPoint> Starts(const CRingArray& rings)
{
    std::vector<CDPoint> starts;
    for (int i = 0; i < rings.GetRingNumbers(); ++i)
        starts.push_back(rings.GetFigure(i, 0).p0);
    return starts;
}

TEST(RingNestingTest, ParentsAndDepths)
{
    struct Case {
        const char* name;
        std::vector<CDRect> squares;
        std::vector<int> parents;
        std::vector<int> depths;
    };
    // In the concentric case ring 1 lies in both others, yet its parent is 0, the nearer one,
    // while ring 0 has parent 2. The depths 1, 2, 0 count the whole chain.
    const std::vector<Case> cases = {
        {"one ring", {CDRect(0.0, 0.0, 4.0, 4.0)}, {-1}, {0}},
        {"concentric, middle first",
         {CDRect(2.0, 2.0, 8.0, 8.0), CDRect(4.0, 4.0, 6.0, 6.0), CDRect(0.0, 0.0, 10.0, 10.0)},
         {2, 0, -1},
         {1, 2, 0}},
        {"side by side, sharing an edge", {CDRect(0.0, 0.0, 4.0, 4.0), CDRect(4.0, 0.0, 8.0, 4.0)}, {-1, -1}, {0, 0}},
        {"inner square touching its container's side",
         {CDRect(0.0, 0.0, 10.0, 10.0), CDRect(0.0, 3.0, 4.0, 7.0)},
         {-1, 0},
         {0, 1}},
        {"two squares with a hole each",
         {CDRect(0.0, 0.0, 10.0, 10.0), CDRect(2.0, 2.0, 5.0, 5.0), CDRect(20.0, 0.0, 30.0, 10.0),
          CDRect(22.0, 2.0, 25.0, 5.0)},
         {-1, 0, -1, 2},
         {0, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRingArray rings;
        // Only the width is passed on, so a rectangle in the table has to be square.
        for (const CDRect& r : c.squares)
            AddSquare(rings, r.left, r.top, r.Width());
        const Nesting nesting = GetNesting(rings);
        EXPECT_EQ(nesting.parents, c.parents);
        EXPECT_EQ(nesting.depths, c.depths);
    }
}

TEST(RingNestingTest, BoxWithinBoxIsNotEnough)
{
    CRingArray rings;
    // A bracket shape open to the right: its notch spans x 3 to 10 and y 2 to 8. The square at (5,
    // 4) sits in the notch, inside the box but outside the outline, and gets -1; the one at (0.5,
    // 0.5) lies in the solid part and gets parent 0.
    AddPolygon(rings, {CDPoint(0, 0), CDPoint(10, 0), CDPoint(10, 2), CDPoint(3, 2), CDPoint(3, 8), CDPoint(10, 8),
                       CDPoint(10, 10), CDPoint(0, 10)});
    AddSquare(rings, 5, 4, 2);
    AddSquare(rings, 0.5, 0.5, 1);
    const Nesting nesting = GetNesting(rings);
    EXPECT_EQ(nesting.parents, (std::vector<int>{-1, -1, 0}));
    EXPECT_EQ(nesting.depths, (std::vector<int>{0, 0, 1}));
}

TEST(RingNestingTest, RoundHoleInADisc)
{
    CRingArray rings;
    rings.AddEllipse(CDPoint(0, 0), 1, 1, 0);
    rings.AddEllipse(CDPoint(0.5, 0), 4, 3, 0);
    rings.AddEllipse(CDPoint(0, 0), 5, 5, 0);
    const Nesting nesting = GetNesting(rings);
    EXPECT_EQ(nesting.parents, (std::vector<int>{1, 2, -1}));
    EXPECT_EQ(nesting.depths, (std::vector<int>{2, 1, 0}));
}

TEST(RingNestingTest, EqualBoxesNestOneWayOnly)
{
    // A diamond and a square with the same box: the square holds the
    // diamond, never the reverse.
    CRingArray rings;
    AddPolygon(rings, {CDPoint(2, 0), CDPoint(4, 2), CDPoint(2, 4), CDPoint(0, 2)});
    AddSquare(rings, 0, 0, 4);
    const Nesting nesting = GetNesting(rings);
    EXPECT_EQ(nesting.parents, (std::vector<int>{1, -1}));
}

TEST(RingNestingTest, InnerRingsComeBeforeTheirContainers)
{
    CRingArray rings;
    AddSquare(rings, 20, 0, 10);   // B
    AddSquare(rings, 2, 2, 3);     // A's hole
    AddSquare(rings, 0, 0, 10);    // A
    AddSquare(rings, 22, 2, 3);    // B's hole
    AddSquare(rings, 0.5, 0.5, 1); // A's second hole, nearer A's corner
    AddSquare(rings, 3, 3, 1);     // inside A's hole
    Nesting nesting = GetNesting(rings);
    CWordArray depths;
    for (int d : nesting.depths)
        depths.Add(static_cast<WORD>(d));
    CRingArray result;
    CWordArray marks;
    // The output goes group by group, A's before B's although B was added first. Within A the hole
    // at (0.5, 0.5) leads, then the island (3, 3) before its hole (2, 2), and A itself closes the
    // group.
    SortRingIntoOut(result, rings, marks, 9, depths, nesting.parents.data());
    const std::vector<CDPoint> expected = {CDPoint(0.5, 0.5), CDPoint(3, 3), CDPoint(2, 2),  CDPoint(0, 0),
                                           CDPoint(22, 2),    CDPoint(20, 0)};
    EXPECT_EQ(Starts(result), expected);
    ASSERT_EQ(depths.GetSize(), 6);
    // The depths are rearranged in place to match the output rings, and each of those gets the
    // mark 9.
    const WORD expectedDepths[] = {1, 2, 1, 0, 1, 0};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(depths[i], expectedDepths[i]) << i;
        EXPECT_EQ(marks[i], 9) << i;
    }
    EXPECT_EQ(nesting.parents[5], 1) << "the parent table keeps the old indices";
}

TEST(RingNestingTest, TravelOrderFollowsTheEnds)
{
    CRingArray rings;
    AddSquare(rings, 10, 0, 1);
    AddSquare(rings, 5, 0, 1);
    AddSquare(rings, 0, 0, 1);
    AddSquare(rings, 5, 0, 1); // starts where the other one does: the earlier wins
    // A nonzero attribute set before the sort lets the loop below show that sorting leaves them
    // all at 0.
    rings.SetRingAttr(0, 3);
    SortbyNearDist(rings);
    EXPECT_EQ(Starts(rings), (std::vector<CDPoint>{CDPoint(0, 0), CDPoint(5, 0), CDPoint(5, 0), CDPoint(10, 0)}));
    for (int i = 0; i < rings.GetRingNumbers(); ++i)
        EXPECT_EQ(rings.GetRingAttr(i), 0);

    CRingArray empty;
    CWordArray depths;
    // A stale entry, so that the size of 0 below proves the array is emptied even for a set with
    // no rings.
    depths.Add(4);
    GetPropInOut(empty, depths, nullptr);
    EXPECT_EQ(depths.GetSize(), 0);
    SortbyNearDist(empty);
    EXPECT_EQ(empty.GetRingNumbers(), 0);
}

TEST(RingAttrNestingTest, SelectionOfOneAttributeWithItsHoles)
{
    CRingArray rings;
    AddSquare(rings, 0, 0, 10); // attribute 1
    AddSquare(rings, 2, 2, 3);  // its hole, attribute 0
    AddSquare(rings, 3, 3, 1);  // island in the hole, attribute 1
    AddSquare(rings, 20, 0, 5); // attribute 2
    rings.SetRingAttr(0, 1);
    rings.SetRingAttr(2, 1);
    rings.SetRingAttr(3, 2);

    CRingArray first;
    // Attribute 1 picks rings 0 and 2, then the hole (2, 2) follows although its own attribute is
    // 0. The last argument tells the first (0), middle (1), last (2) or single (3) call of a
    // series.
    rings.GetAttrAllRing(first, 1, 0, 0);
    EXPECT_EQ(Starts(first), (std::vector<CDPoint>{CDPoint(0, 0), CDPoint(3, 3), CDPoint(2, 2)}));
    CRingArray last;
    rings.GetAttrAllRing(last, 2, 0, 2);
    EXPECT_EQ(Starts(last), (std::vector<CDPoint>{CDPoint(20, 0)}));
    // The last call of a series leaves no parent table behind; the single call below must do the
    // same.
    EXPECT_EQ(rings.m_pRingParent, nullptr);

    // A middle call without a first one works out the nesting itself.
    CRingArray middle;
    rings.GetAttrAllRing(middle, 1, 0, 1);
    EXPECT_EQ(middle.GetRingNumbers(), 3);
    CRingArray single;
    rings.GetAttrAllRing(single, 0, 0, 3);
    EXPECT_EQ(Starts(single), (std::vector<CDPoint>{CDPoint(2, 2), CDPoint(3, 3)}));
    EXPECT_EQ(rings.m_pRingParent, nullptr);

    CRingArray open;
    AddSquare(open, 0, 0, 10);
    // One open path among the rings is enough for an empty selection, even though the square has
    // the attribute asked for.
    open.AddLine(CDPoint(1, 1), CDPoint(2, 2));
    CRingArray none;
    open.GetAttrAllRing(none, 0, 0, 3);
    EXPECT_EQ(none.GetRingNumbers(), 0);
}

TEST(RingAttrNestingTest, PartFillByPoint)
{
    CRingArray rings;
    AddSquare(rings, 0, 0, 10);
    AddSquare(rings, 2, 2, 4);
    AddSquare(rings, 20, 0, 5);
    CDPoint inHole(3, 3);
    // With a point, the attribute comes first; in the index overload used above the ring comes
    // first. The point (3, 3) lies in rings 0 and 1, and only the innermost one takes the value.
    // The result is 1 for a ring found and 0 for a point outside them all.
    EXPECT_EQ(rings.SetRingAttr(5, inHole), 1);
    EXPECT_EQ(rings.GetRingAttr(0), 0);
    EXPECT_EQ(rings.GetRingAttr(1), 5);
    CDPoint inOuter(8, 8);
    EXPECT_EQ(rings.SetRingAttr(6, inOuter), 1);
    EXPECT_EQ(rings.GetRingAttr(0), 6);
    EXPECT_EQ(rings.GetRingAttr(1), 5);
    CDPoint outside(15, 3);
    EXPECT_EQ(rings.SetRingAttr(7, outside), 0);
    EXPECT_EQ(rings.GetRingAttr(2), 0);
}

} // namespace ringnestingtest
