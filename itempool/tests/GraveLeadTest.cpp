/*
 * Checks how outline and path records are turned to a cutting direction and given lead-in and
 * lead-out moves. OrientGravePaths is tested on whole records, while ChooseRingStart,
 * IsLeadCorner, MakeLeadIn and MakeLeadOut are called directly with small polygons whose results
 * can be worked out by hand. A lead hangs on the point where its ring starts and closes, so moving
 * that point without remaking the leads would tear them off the ring.
 */
#include <itempool/GraveLead.h>

#include <geomstore/FigureMeasure.h>

#include <gtest/gtest.h>

#include <cmath>

namespace graveleadtest {

// Also serves as a lead length: a quarter circle of radius 2 is this long, which makes the
// expected arc ends whole numbers.
const double LEAD_TEST_PI = 3.14159265;

// A ring of lines through the corners in order, closed back to the first.
void AddPolygonRing(CRingArray& rings, const std::vector<CDPoint>& corners)
{
    CFigureArray figures;
    for (size_t i = 0; i < corners.size(); ++i)
        figures.Add(MakeLineFigure(corners[i], corners[(i + 1) % corners.size()]));
    rings.AddNewRing(figures);
}

int Winding(CRingArray& rings, int i)
{
    CFigureArray figures;
    rings.GetRing(figures, i);
    return figures.GetAdvDirection();
}

// The record is allocated here and deleted by the caller. The one angle serves both leads, and
// kind 0 for both means no leads.
tagGRAVEDATA* OutlineRecord(int nInKind, int nOutKind, int nAngle, float l)
{
    tagGRAVEDATA* pData = new tagGRAVEDATA;
    pData->nMode = 4;
    pData->Style.female = 1;
    pData->Style.leadInKind = static_cast<BYTE>(nInKind);
    pData->Style.leadOutKind = static_cast<BYTE>(nOutKind);
    pData->Style.leadInAngle = static_cast<short>(nAngle);
    pData->Style.leadOutAngle = static_cast<short>(nAngle);
    // Despite its name the field sets how long the leads are: the 1.0 passed in is checked as a
    // lead length of 1.0 further down.
    pData->Style.leadOverlap = l;
    // A square with a square hole.
    AddPolygonRing(pData->Rings, {CDPoint(0, 0), CDPoint(20, 0), CDPoint(20, 20), CDPoint(0, 20)});
    AddPolygonRing(pData->Rings, {CDPoint(5, 5), CDPoint(15, 5), CDPoint(15, 15), CDPoint(5, 15)});
    pData->RingDepths.Add(0);
    pData->RingDepths.Add(1);
    return pData;
}

double Distance(const CDPoint& a, const CDPoint& b) { return (a - b).GetLength(); }

} // namespace graveleadtest

using graveleadtest::AddPolygonRing;

TEST(GraveLead, OrientsHolesAgainstOuterRingsAndKeepsStartsWithoutLeads)
{
    for (int nDirection = 0; nDirection < 2; ++nDirection) {
        tagGRAVEDATA* pData = graveleadtest::OutlineRecord(0, 0, 0, 1.0f);
        // Copied before orienting, because reversing a ring can move this corner to another
        // figure; the loop below therefore searches them all.
        const CDPoint start = pData->Rings.GetFigure(0, 0).p0;
        OrientGravePaths(pData, nDirection);
        ASSERT_EQ(pData->Rings.GetRingNumbers(), 2);
        EXPECT_NE(graveleadtest::Winding(pData->Rings, 0), graveleadtest::Winding(pData->Rings, 1));
        const int nOuter = graveleadtest::Winding(pData->Rings, 0);
        // A sunken outline turns the outer boundary against the asked direction.
        EXPECT_EQ(nOuter, nDirection) << "direction " << nDirection;
        EXPECT_EQ(pData->LeadIn.GetSizes(), 0);
        EXPECT_EQ(pData->LeadOut.GetSizes(), 0);
        bool bStartKept = false;
        for (int j = 0; j < pData->Rings.GetRingFigureNumber(0); ++j)
            bStartKept = bStartKept || pData->Rings.GetFigure(0, j).p0 == start;
        EXPECT_TRUE(bStartKept);
        delete pData;
    }
}

TEST(GraveLead, VCarvePathsRunBackwardsOnlyForDirectionOne)
{
    tagGRAVEDATA data;
    data.nMode = 6;
    for (int i = 0; i < 3; ++i)
        data.PathPoints.Add(C3DDPoint(i, 0, -i));
    data.PathPoints.Add(C3DDPoint(9, 9, 0));
    data.PathCounts.Add(3);
    data.PathCounts.Add(1);
    OrientGravePaths(&data, 0);
    EXPECT_DOUBLE_EQ(data.PathPoints[0].x, 0.0);
    // Points are reversed within each path, not across the list: x 0, 1, 2 becomes 2, 1, 0, while
    // the single point at x 9 stays at index 3.
    OrientGravePaths(&data, 1);
    EXPECT_DOUBLE_EQ(data.PathPoints[0].x, 2.0);
    EXPECT_DOUBLE_EQ(data.PathPoints[2].z, 0.0);
    EXPECT_DOUBLE_EQ(data.PathPoints[3].x, 9.0);
}

TEST(GraveLead, RingStartsAtTheSharpestCornerOrTheMiddleOfTheLongestSide)
{
    CRingArray unused;
    CRingArray rings;
    AddPolygonRing(rings, {CDPoint(0, 0), CDPoint(10, 0), CDPoint(10, 10), CDPoint(0, 10)});
    CFigureArray square;
    rings.GetRing(square, 0);
    double value = 0.0;
    tagFIGURE last = square[3];
    EXPECT_EQ(IsLeadCorner(value, last, square[0]), 1);
    EXPECT_NEAR(value, 0.70711, 1e-5);
    EXPECT_EQ(ChooseRingStart(unused, square, 1, 0, 1.0), 1);
    EXPECT_EQ(square[0].p0, CDPoint(0, 0));

    // Every corner of the reversed square turns away from the lead side.
    CFigureArray reversed;
    rings.GetRing(reversed, 0);
    ReverseFigureArray(reversed);
    EXPECT_EQ(ChooseRingStart(unused, reversed, 1, 0, 1.0), 0);
    EXPECT_EQ(ChooseRingStart(unused, reversed, 1, 1, 1.0), 1);
    // Four sides became five figures: one side was cut in two so that the ring can start between
    // its ends.
    EXPECT_EQ(reversed.GetSizes(), 5);

    CRingArray wide;
    AddPolygonRing(wide, {CDPoint(0, 0), CDPoint(0, 5), CDPoint(10, 5), CDPoint(10, 0)});
    CFigureArray rect;
    wide.GetRing(rect, 0);
    // The two sides of length 10 tie and the first one wins. It is split at (5, 5): its second
    // half leads the ring, and its first half, from (0, 5), closes it as figure 4.
    EXPECT_EQ(ChooseRingStart(unused, rect, 0, 0, 1.0), 1);
    ASSERT_EQ(rect.GetSizes(), 5);
    EXPECT_EQ(rect[0].p0, CDPoint(5, 5));
    EXPECT_EQ(rect[4].p3, CDPoint(5, 5));
    EXPECT_EQ(rect[4].p0, CDPoint(0, 5));
}

TEST(GraveLead, LeadGeometryByKindAndAngle)
{
    // The ring's first figure runs along +x from (0, 0); the lead side is (ty, -tx) = (0, -1).
    CRingArray rings;
    AddPolygonRing(rings, {CDPoint(0, 0), CDPoint(0, -10), CDPoint(-10, -10), CDPoint(-10, 0)});
    CRingArray ring;
    AddPolygonRing(ring, {CDPoint(0, 0), CDPoint(10, 0), CDPoint(10, 10), CDPoint(0, 10)});
    // A lead out follows the last side, which comes down along -y. Angle 0 therefore goes on to
    // (0, -2), and 90 degrees turns to the lead side of that direction, ending at (-1.5, 0).
    struct {
        int nKind;
        int nAngle;
        double l;
        bool bIn;
        CDPoint from;
        CDPoint to;
        short nType;
    } cases[] = {
        {2, 0, 2.0, true, CDPoint(-2, 0), CDPoint(0, 0), FIGURE_LINE},
        {3, 90, 2.0, true, CDPoint(0, -2), CDPoint(0, 0), FIGURE_LINE},
        {2, 0, 2.0, false, CDPoint(0, 0), CDPoint(0, -2), FIGURE_LINE},
        {2, 90, 1.5, false, CDPoint(0, 0), CDPoint(-1.5, 0), FIGURE_LINE},
        {1, 0, graveleadtest::LEAD_TEST_PI, true, CDPoint(-2, -2), CDPoint(0, 0), FIGURE_ARC},
        {1, 0, graveleadtest::LEAD_TEST_PI, false, CDPoint(0, 0), CDPoint(-2, -2), FIGURE_ARC},
    };
    using graveleadtest::Distance;
    for (const auto& c : cases) {
        tagFIGURE lead = c.bIn ? MakeLeadIn(ring, 0, c.nKind, c.nAngle, c.l) : MakeLeadOut(ring, 0, c.nKind, c.nAngle, c.l);
        SCOPED_TRACE(testing::Message() << "kind " << c.nKind << " angle " << c.nAngle << (c.bIn ? " in" : " out"));
        EXPECT_EQ(lead.nType, c.nType);
        EXPECT_NEAR(Distance(lead.p0, c.from), 0.0, 1e-6);
        EXPECT_NEAR(Distance(lead.p3, c.to), 0.0, 1e-6);
        EXPECT_NEAR(GetLineLength(lead), c.l, 1e-6);
        if (c.nType == FIGURE_ARC) {
            // p1 is the arc's centre, 2 away from both ends. It lies square to the ring's
            // direction at the joint, so the arc meets the ring without a kink.
            EXPECT_NEAR(Distance(lead.p1, c.bIn ? CDPoint(0, -2) : CDPoint(-2, 0)), 0.0, 1e-6);
        }
    }
}

TEST(GraveLead, LeadCrossingAnotherRingIsCutThereAndHalved)
{
    CRingArray rings;
    AddPolygonRing(rings, {CDPoint(0, 0), CDPoint(10, 0), CDPoint(10, 10), CDPoint(0, 10)});
    // A thin ring one unit in front of the start, across the lead's way.
    AddPolygonRing(rings, {CDPoint(-1, -5), CDPoint(-1, 5), CDPoint(-1.1, 5), CDPoint(-1.1, -5)});
    // The lead of length 3 would start at (-3, 0) but meets the thin ring at x = -1; the remaining
    // length of 1 is halved, leaving 0.5 clear of that ring.
    const tagFIGURE lead = MakeLeadIn(rings, 0, 2, 0, 3.0);
    EXPECT_NEAR(graveleadtest::Distance(lead.p0, CDPoint(-0.5, 0)), 0.0, 1e-6);
    EXPECT_NEAR(graveleadtest::Distance(lead.p3, CDPoint(0, 0)), 0.0, 1e-6);
}

TEST(GraveLead, OneLeadPerRingAtEachRingsStart)
{
    for (int nDirection = 0; nDirection < 2; ++nDirection) {
        tagGRAVEDATA* pData = graveleadtest::OutlineRecord(2, 1, 90, 1.0f);
        OrientGravePaths(pData, nDirection);
        ASSERT_EQ(pData->LeadIn.GetSizes(), 2);
        ASSERT_EQ(pData->LeadOut.GetSizes(), 2);
        for (int i = 0; i < 2; ++i) {
            // Looked up after orienting, since choosing a start in the middle of a side adds a
            // figure.
            const int nLast = pData->Rings.GetRingFigureNumber(i) - 1;
            EXPECT_EQ(pData->LeadIn[i].p3, pData->Rings.GetFigure(i, 0).p0) << "ring " << i;
            EXPECT_EQ(pData->LeadOut[i].p0, pData->Rings.GetFigure(i, nLast).p3) << "ring " << i;
            // The full length survives, as the gap of 5 between the two squares is wider than the
            // leads are long.
            EXPECT_NEAR(GetLineLength(pData->LeadIn[i]), 1.0, 1e-6);
            EXPECT_NEAR(GetLineLength(pData->LeadOut[i]), 1.0, 1e-6);
        }
        delete pData;
    }
}
