// The split tools: the patterns they build for known spacings, and a drag in the view that
// trims the selection to the pattern in one undo step.
#include "ViewHost.h"

#include <panelkit/SplitOperators.h>

#include <gtest/gtest.h>

#include <geomstore/RingArray.h>

#include <cmath>
#include <vector>

namespace splitoperatorstest {

namespace {

// This pi is cut to eight decimals, so a full turn comes back about 4e-7 degrees off, well inside
// the 1e-4 the sector checks allow.
const double DEG = 3.14159265 / 180.0;

// The box of each ring's figure ends (exact for rings of lines).
std::vector<CDRect> Boxes(CRingArray& rings)
{
    std::vector<CDRect> boxes;
    for (int r = 0; r < rings.GetRingNumbers(); ++r) {
        // The box grows from the ring's own first point, so a ring lying away from the origin is
        // not stretched towards it.
        CDRect box(rings.GetFigure(r, 0).p0, rings.GetFigure(r, 0).p0);
        for (int i = 0; i < rings.GetRingFigureNumber(r); ++i) {
            const tagFIGURE f = rings.GetFigure(r, i);
            box |= CDRect(f.p0, f.p3);
        }
        boxes.push_back(box);
    }
    return boxes;
}

// The direction of the first line of a sector and of its last line back to the centre.
double FromAngle(CRingArray& rings, int r)
{
    // Figure 0 of a sector runs from the centre out to the arc. An angle a hair below zero is
    // rounding and stays near 0; other negative results of atan2 are moved up by 360.
    const tagFIGURE f = rings.GetFigure(r, 0);
    double a = std::atan2(f.p3.y - f.p0.y, f.p3.x - f.p0.x) / DEG;
    return a < -1e-6 ? a + 360 : a;
}

// A direction of 0 reads as 360 here, the opposite of FromAngle, so a sector that ends at the full
// turn reports its end as 360 and not as 0.
double ToAngle(CRingArray& rings, int r)
{
    // Figure 2 runs from the arc back to the centre, so the subtraction is reversed to get the
    // outward direction.
    const tagFIGURE f = rings.GetFigure(r, 2);
    double a = std::atan2(f.p0.y - f.p3.y, f.p0.x - f.p3.x) / DEG;
    return a < 1e-6 ? a + 360 : a;
}

} // namespace

TEST(SplitOperators, StripsOfWidthAndGapCoverTheSelectionAroundTheMouse)
{
    CPalSplitOperator strips;
    strips.slctRect = CDRect(-50, -25, 50, 25);
    strips.interval1 = 10;
    strips.interval2 = 2;
    strips.SaveDownData(CDPoint(0, 0));
    CRingArray rings;
    // One period is 10 + 2 = 12. The strip under the mouse comes first, then those on one side
    // going outwards, then the other side. The strip about 24 covers 19 to 29 and still meets the
    // edge at 25; one about 36 would start at 31 and is left out.
    strips.GetSuitableRing(rings);
    const std::vector<double> centres = {0, 12, 24, -12, -24};
    const std::vector<CDRect> boxes = Boxes(rings);
    // The loop indexes the expected centres by the box number, so a wrong count has to stop the
    // test here.
    ASSERT_EQ(boxes.size(), centres.size());
    for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_NEAR((boxes[i].top + boxes[i].bottom) / 2, centres[i], 1e-9) << i;
        EXPECT_NEAR(boxes[i].Height(), 10, 1e-9);
        EXPECT_NEAR(boxes[i].left, -50, 1e-9);
        EXPECT_NEAR(boxes[i].right, 50, 1e-9);
        EXPECT_TRUE(rings.GetFigure(static_cast<int>(i), 0).p0 == rings.GetFigure(static_cast<int>(i), 3).p3);
    }

    // Vertical strips about another point.
    strips.angle = 90 * DEG;
    strips.SaveDownData(CDPoint(10, 0));
    strips.GetSuitableRing(rings);
    const std::vector<CDRect> turned = Boxes(rings);
    // The centres in x are 10, 22, 34 and 46 on one side and -2, -14, -26, -38 and -50 on the
    // other. The last covers -55 to -45 and so still overlaps the selection, which begins at -50.
    ASSERT_EQ(turned.size(), 9u);
    EXPECT_NEAR(turned[0].left, 5, 1e-9);
    EXPECT_NEAR(turned[0].right, 15, 1e-9);
    EXPECT_NEAR(turned[0].top, -25, 1e-9);

    // Spacings that never get past the rectangle give no pattern instead of no end.
    for (double w : {0.0, -3.0}) {
        // The gap is still 2, so a width of 0 would move on by 2 each time; the width alone has to
        // rule the pattern out. The array still holds the nine strips from before, so the zero
        // count also shows that old rings are dropped.
        strips.interval1 = w;
        strips.GetSuitableRing(rings);
        EXPECT_EQ(rings.GetRingNumbers(), 0) << w;
    }
    strips.interval1 = 4;
    // A width of 4 and a gap of -4 add up to a step of 0, which would lay each strip on the one
    // before.
    strips.interval2 = -4;
    strips.GetSuitableRing(rings);
    EXPECT_EQ(rings.GetRingNumbers(), 0);
}

TEST(SplitOperators, SectorsGoOnceRoundAndKeepTheOneEndingAtTheFullTurn)
{
    CRaySplitOperator rays;
    // The half sides 30 and 40 put the corners at a distance of 50 from the centre, the radius
    // checked below.
    rays.slctRect = CDRect(-30, -40, 30, 40);
    rays.SaveDownData(CDPoint(0, 0));
    struct Case {
        double start, open, gap;
        int nSectors;
        // In degrees, for the last sector only. With 15 open and a gap of 5 there are 360 / 20 =
        // 18 sectors, the last from 17 * 20 = 340 to 355; a start of 90 moves that to 430, read as
        // 70. An opening of 0, or an opening and gap that cancel out, gives no sectors.
        double lastFrom, lastTo;
    } cases[] = {
        {0, 15, 5, 18, 340, 355},
        {0, 15, 0, 24, 345, 360},
        {90, 15, 5, 18, 70, 85},
        {0, 0, 5, 0, 0, 0},
        {0, 10, -10, 0, 0, 0},
    };
    CRingArray rings;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.open + c.gap);
        rays.startAngle = c.start * DEG;
        rays.intervalAngle1 = c.open * DEG;
        rays.intervalAngle2 = c.gap * DEG;
        rays.GetSuitableRing(rings);
        ASSERT_EQ(rings.GetRingNumbers(), c.nSectors);
        if (c.nSectors == 0)
            continue;
        const int last = c.nSectors - 1;
        EXPECT_NEAR(FromAngle(rings, last), c.lastFrom, 1e-4);
        EXPECT_NEAR(ToAngle(rings, last), c.lastTo, 1e-4);
        // Every sector reaches the farthest corner of the selection.
        EXPECT_NEAR((rings.GetFigure(0, 0).p3 - CDPoint(0, 0)).GetLength(), 50, 1e-9);
    }

    // Turning the other way.
    rays.startAngle = 0;
    rays.intervalAngle1 = -15 * DEG;
    // Opening and gap are both negative, so the step is -20 and again makes 18 sectors; the arc,
    // figure 1, then has direction 0.
    rays.intervalAngle2 = -5 * DEG;
    rays.GetSuitableRing(rings);
    EXPECT_EQ(rings.GetRingNumbers(), 18);
    EXPECT_EQ(rings.GetFigure(0, 1).nDirect, 0);
}

TEST(SplitOperators, CirclesReachPastTheFarthestCornerInAnOddNumberUnlessEvenIsAsked)
{
    CRingSplitOperator circles;
    circles.slctRect = CDRect(-15, -20, 15, 20);
    circles.SaveDownData(CDPoint(0, 0));
    circles.interval1 = 10;
    circles.interval2 = 2;
    // The tool is captured by reference, so each call sees the intervals set since the last one.
    // The circles are centred on the origin, which makes the x of a circle's starting point its
    // radius.
    auto radii = [&circles]() {
        CRingArray rings;
        circles.GetSuitableRing(rings);
        std::vector<double> out;
        for (int r = 0; r < rings.GetRingNumbers(); ++r)
            out.push_back(rings.GetFigure(r, 0).p0.x);
        return out;
    };
    // The farthest corner is 25 away. Adding 10 and 2 in turn gives 24, still short of it, then
    // 34, which is past it and the fifth circle, so the count is already odd. Asking for an even
    // count adds 36.
    EXPECT_EQ(radii(), std::vector<double>({10, 12, 22, 24, 34}));
    circles.evenCount = 1;
    EXPECT_EQ(radii(), std::vector<double>({10, 12, 22, 24, 34, 36}));
    // A start radius of 30 is already beyond the corner at 25, so there is nothing to cut, even
    // with an even count asked for.
    circles.startRadius = 30;
    EXPECT_TRUE(radii().empty());

    circles.evenCount = 0;
    circles.startRadius = 24.95;
    circles.interval1 = 0;
    circles.interval2 = -1;
    const std::vector<double> small = radii();
    // Building the pattern writes the raised intervals back into the tool. A start radius above
    // zero is itself a circle, so steps of 0.01 give 24.95, 24.96 and on to 25.01, seven in
    // number.
    EXPECT_DOUBLE_EQ(circles.interval1, 0.01);
    EXPECT_DOUBLE_EQ(circles.interval2, 0.01);
    ASSERT_EQ(small.size(), 7u);
    EXPECT_NEAR(small.back(), 25.01, 1e-9);
}

namespace {

struct SplitScene {
    SplitScene()
    {
        host.Doc().ChangePageSize(300.0, 400.0);
        host.ShowAt(4, CDPoint(-10, -10));
        nRect = host.AddRectangle(CDPoint(0, 0), CDPoint(40, 20));
        host.Pool().AppendNewSelEleID(nRect);
    }
    std::vector<int> Elements()
    {
        CWordArray ids;
        host.Pool().GetAllEleID(ids, 0);
        return std::vector<int>(ids.GetData(), ids.GetData() + ids.GetSize());
    }
    // The reference is to the scene's one buffer, so the next call replaces the rings an earlier
    // caller still refers to.
    CRingArray& RingsOf(int nID)
    {
        outline.RemoveAll();
        host.Pool().GetRealPureGraphRing(outline, nID);
        return outline;
    }
    viewhost::ViewHost host;
    int nRect;
    CRingArray outline;
};

} // namespace

TEST(SplitOperators, ADragAppliesThePatternWhereItIsReleasedInOneUndoStep)
{
    SplitScene scene;
    auto* pTool = new CPalSplitOperator(&scene.host.View(), &scene.host.Doc(), ID_TOOL_LINE);
    pTool->slctRect = scene.host.Pool().GetAllSlctRectOut();
    pTool->interval1 = 4;
    pTool->interval2 = 2;
    scene.host.ElementView().SetTool(pTool);
    // The press and the release would cut differently: strips 6 apart about y = 60 would fall at
    // 0, 6, 12 and 18 and leave four pieces, while about y = 10 they leave three.
    scene.host.Drag(CDPoint(60, 60), CDPoint(20, 10), 0, 3);

    const std::vector<int> ids = scene.Elements();
    ASSERT_EQ(ids.size(), 1u);
    // Strips 4 wide, 2 apart, centred on y = 10, cut from the 20 high rectangle: those
    // about y = 4, 10 and 16; the next ones only touch its edges.
    CRingArray& pieces = scene.RingsOf(ids[0]);
    const std::vector<CDRect> boxes = Boxes(pieces);
    ASSERT_EQ(boxes.size(), 3u);
    for (const CDRect& box : boxes) {
        EXPECT_NEAR(box.Width(), 40, 1e-6);
        EXPECT_NEAR(box.Height(), 4, 1e-6);
    }
    EXPECT_EQ(scene.host.Pool().GetSelEleNumbers(), 0);

    CUndoRedo& undo = scene.host.Doc().m_UndoRedo;
    undo.DoUndo();
    EXPECT_EQ(scene.Elements(), std::vector<int>({scene.nRect}));
    // Nothing is left to undo after one call, so the trim was a single step and the scene's own
    // rectangle left none.
    EXPECT_FALSE(undo.CanBeUndo());
}

TEST(SplitOperators, AClickSplitsAtThePointAndAnEmptyPatternLeavesTheSelection)
{
    SplitScene scene;
    auto* pTool = new CRingSplitOperator(&scene.host.View(), &scene.host.Doc(), ID_TOOL_ELLIPSE);
    pTool->slctRect = scene.host.Pool().GetAllSlctRectOut();
    pTool->interval1 = 5;
    pTool->interval2 = 5;
    // The farthest corner from the click is about 44.7 away, so a start radius of 100 gives an
    // empty pattern.
    pTool->startRadius = 100;
    scene.host.ElementView().SetTool(pTool);
    scene.host.Drag(CDPoint(0, 0), CDPoint(0, 0), 0, 0);
    EXPECT_EQ(scene.Elements(), std::vector<int>({scene.nRect}));
    EXPECT_EQ(scene.host.Pool().GetSelEleNumbers(), 1);
    EXPECT_FALSE(scene.host.Doc().m_UndoRedo.CanBeUndo());

    // Circles 5 apart about the rectangle's corner keep the rings of the rectangle between
    // radii 0 and 5, 10 and 15, and so on.
    pTool->startRadius = 0;
    scene.host.Drag(CDPoint(0, 0), CDPoint(0, 0), 0, 0);
    const std::vector<int> ids = scene.Elements();
    ASSERT_EQ(ids.size(), 1u);
    CRingArray& kept = scene.RingsOf(ids[0]);
    EXPECT_TRUE(kept.IsPointInIt(CDPoint(1, 1)));
    EXPECT_FALSE(kept.IsPointInIt(CDPoint(7, 1)));
    EXPECT_TRUE(kept.IsPointInIt(CDPoint(12, 1)));
    // This point is within radius 5 but outside the rectangle: the pattern only trims the
    // selection and adds no area.
    EXPECT_FALSE(kept.IsPointInIt(CDPoint(-1, 1)));
}

} // namespace splitoperatorstest
