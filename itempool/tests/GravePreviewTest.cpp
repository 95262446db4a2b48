/*
 * Draws engraving records into a device context that records its calls, then checks which lines
 * and polylines came out and with which pen. Paths and rings arrive in dc.m_Draws, single lines
 * such as crosses and leads in dc.m_Lines. Expected points pass through the same CDrawOutput as
 * the drawing, so both sides are compared in device units. Recorded calls pile up, so a test that
 * draws more than once calls dc.Clear() in between.
 */
#include <itempool/GraphSet.h>
#include <itempool/GraveManager.h>
#include <itempool/ItemPool.h>

#include <geomstore/DrawOutput.h>

#include <gtest/gtest.h>
#include <testkit/RecordingDC.h>

#include <vector>

namespace gravepreviewtest {

const COLORREF GREEN = RGB(0, 255, 0);
const COLORREF RED = RGB(255, 0, 0);
const COLORREF BLUE = RGB(0, 0, 255);

// The points form one path, so the single count must equal their number. The caller owns the
// record until AddAnGraveData hands it to a manager.
tagGRAVEDATA* PathRecord(short nMode, const std::vector<C3DDPoint>& points)
{
    tagGRAVEDATA* pData = new tagGRAVEDATA;
    pData->nMode = nMode;
    for (const C3DDPoint& p : points)
        pData->PathPoints.Add(p);
    pData->PathCounts.Add(static_cast<WORD>(points.size()));
    return pData;
}

void AddPolyline(CRingArray& rings, const std::vector<CDPoint>& points)
{
    CArray<CDPoint, CDPoint> run;
    for (const CDPoint& p : points)
        run.Add(p);
    rings.AddNewRing(run);
}

// The pen colours of the polylines drawn, in drawing order.
std::vector<COLORREF> PolylinePens(const testkit::RecordingDC& dc)
{
    std::vector<COLORREF> pens;
    for (const testkit::DrawCall& call : dc.m_Draws)
        pens.push_back(call.pen.lopnColor);
    return pens;
}

// The ends are compared in order, so the same line drawn from its other end does not match.
bool DrewLine(const testkit::RecordingDC& dc, CPoint from, CPoint to, COLORREF colour)
{
    for (const testkit::LineCall& call : dc.m_Lines) {
        if (call.from.x == from.x && call.from.y == from.y && call.to.x == to.x && call.to.y == to.y
            && call.pen.lopnColor == colour)
            return true;
    }
    return false;
}

// The test framework builds a new fixture for each test, so neither records nor recorded calls
// carry over.
struct GravePreview : ::testing::Test {
    CGraveManager manager;
    testkit::RecordingDC dc;
    CDrawOutput out;
    CDRect clip = CDRect(0, 0, 200, 200);
};

TEST_F(GravePreview, DrillHoleIsACrossAndItsPathInGreen)
{
    const int ele = 3;
    // The two points differ in z alone, yet their path is still expected as a polyline beside the
    // cross.
    manager.AddAnGraveData(ele, PathRecord(14, {C3DDPoint(50, 50, 0), C3DDPoint(50, 50, 3)}));
    manager.DrawSingleEle(&dc, &out, clip, ele, nullptr);
    EXPECT_TRUE(DrewLine(dc, out.PPtoCP(CDPoint(47, 50)), out.PPtoCP(CDPoint(53, 50)), GREEN));
    EXPECT_TRUE(DrewLine(dc, out.PPtoCP(CDPoint(50, 47)), out.PPtoCP(CDPoint(50, 53)), GREEN));
    ASSERT_EQ(1u, dc.m_Draws.size()) << "the hole's path";
    EXPECT_EQ(GREEN, dc.m_Draws[0].pen.lopnColor);

    dc.Clear();
    CMatric shift;
    // Row 2 holds the translation and column 0 is x, so the cross moves from 47..53 to 57..63
    // while y stays at 50.
    shift.SetData(2, 0, 10.0);
    manager.DrawSingleEle(&dc, &out, clip, ele, &shift);
    EXPECT_TRUE(DrewLine(dc, out.PPtoCP(CDPoint(57, 50)), out.PPtoCP(CDPoint(63, 50)), GREEN))
        << "the matrix moves the points";
    ASSERT_EQ(1u, dc.m_Draws.size());
    EXPECT_EQ(out.PPtoCP(CDPoint(60, 50)).x, dc.m_Draws[0].points[0].x);

    dc.Clear();
    manager.DrawSingleEle(&dc, &out, clip, ele + 1, nullptr);
    EXPECT_TRUE(dc.m_Draws.empty() && dc.m_Lines.empty()) << "an element without records draws nothing";
}

TEST_F(GravePreview, RingColourTellsItsSense)
{
    const std::vector<CDPoint> square = {CDPoint(10, 10), CDPoint(40, 10), CDPoint(40, 40), CDPoint(10, 40),
                                         CDPoint(10, 10)};
    const std::vector<CDPoint> reversed(square.rbegin(), square.rend());
    const std::vector<CDPoint> open = {CDPoint(10, 10), CDPoint(40, 10), CDPoint(40, 40)};
    const std::vector<CDPoint> openReversed(open.rbegin(), open.rend());
    tagGRAVEDATA* pData = new tagGRAVEDATA;
    for (const std::vector<CDPoint>* ring : {&square, &reversed, &open, &openReversed})
        AddPolyline(pData->Rings, *ring);
    CFigureArray forward;
    pData->Rings.GetRing(forward, 0);
    // The square's sense is asked for, not assumed. Its reverse must then get the other colour,
    // while the two open rings are red in either direction.
    const COLORREF squareColour = forward.GetAdvDirection() == 1 ? RED : BLUE;
    manager.DrawGraveResult(&dc, &out, clip, pData, nullptr);
    EXPECT_EQ(PolylinePens(dc), (std::vector<COLORREF>{squareColour, squareColour == RED ? BLUE : RED, RED, RED}));
    // DrawGraveResult draws the record without taking it over, and no manager holds it, so the
    // test frees it.
    delete pData;
}

TEST_F(GravePreview, LeadsDrawnUnlessTheyEndWhereTheyStart)
{
    tagGRAVEDATA* pData = new tagGRAVEDATA;
    AddPolyline(pData->Rings, {CDPoint(10, 10), CDPoint(40, 10)});
    AddPolyline(pData->Rings, {CDPoint(10, 60), CDPoint(40, 60)});
    pData->LeadIn.Add(MakeLineFigure(CDPoint(5, 5), CDPoint(10, 10)));
    // Leads go with the rings by index. The second ring's leads start and end at the same point,
    // and nothing may be drawn for them.
    pData->LeadIn.Add(MakeLineFigure(CDPoint(10, 60), CDPoint(10, 60)));
    pData->LeadOut.Add(MakeLineFigure(CDPoint(40, 10), CDPoint(45, 5)));
    pData->LeadOut.Add(MakeLineFigure(CDPoint(40, 60), CDPoint(40, 60)));
    manager.DrawGraveResult(&dc, &out, clip, pData, nullptr);
    EXPECT_TRUE(DrewLine(dc, out.PPtoCP(CDPoint(5, 5)), out.PPtoCP(CDPoint(10, 10)), RED));
    EXPECT_TRUE(DrewLine(dc, out.PPtoCP(CDPoint(40, 10)), out.PPtoCP(CDPoint(45, 5)), RED));
    for (const testkit::LineCall& call : dc.m_Lines)
        EXPECT_FALSE(call.from.x == call.to.x && call.from.y == call.to.y) << "a lead of no length";
    delete pData;
}

// The page preview draws every outline and the engraving of the chosen
// elements; the ordinary page drawing shows the engraving too.
TEST_F(GravePreview, PageDrawsOutlinesAndTheChosenEngraving)
{
    CItemPool pool;
    CGraphSet* pGraphs = pool.GetGraphSet();
    CDPoint a(10, 10), b(60, 10), c(10, 60);
    const int first = pool.AddAnEle(pool.GetGraphSetIndex(), pGraphs->AddLine(0, a, b, nullptr), 0);
    const int second = pool.AddAnEle(pool.GetGraphSetIndex(), pGraphs->AddLine(0, a, c, nullptr), 0);
    pool.GetGraveManager()->AddAnGraveData(first, PathRecord(4, {C3DDPoint(10, 10, 1), C3DDPoint(60, 10, 1)}));
    pool.GetGraveManager()->AddAnGraveData(second, PathRecord(4, {C3DDPoint(10, 10, 1), C3DDPoint(10, 60, 1)}));
    // The outlines use another colour, so counting green pens counts the engraved paths.
    const auto greens = [&] {
        int n = 0;
        for (COLORREF colour : PolylinePens(dc))
            n += colour == GREEN;
        return n;
    };

    pool.DrawGravePage(&dc, &out, clip, 0, nullptr, 0);
    EXPECT_EQ(2, greens());
    EXPECT_EQ(4u, dc.m_Draws.size()) << "two outlines, two paths";

    dc.Clear();
    // With 1 as the last argument the engraving is limited to selected elements: two outlines and
    // one path make 3 polylines.
    pool.AppendNewSelEleID(second);
    pool.DrawGravePage(&dc, &out, clip, 0, nullptr, 1);
    EXPECT_EQ(1, greens());
    EXPECT_EQ(3u, dc.m_Draws.size()) << "the unselected outline is still drawn";

    dc.Clear();
    // The second element is still selected, yet both engravings are expected: the selection does
    // not limit DrawPage in this call.
    pool.DrawPage(&dc, &out, clip, 0, 0);
    EXPECT_EQ(2, greens());
}

} // namespace gravepreviewtest
