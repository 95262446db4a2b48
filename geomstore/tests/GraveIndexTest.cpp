// The engraving ring set's scan-line index: turning on entry, pieces, heights
// and the crossings of a sweep.
#include <geomstore/GraveRingArray.h>

#include "GraveReference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace graveindextest {

using namespace gravereference;

// The crossings of the single scan line y.
std::vector<CDPoint> CrossingsAt(CGraveRingArray& set, double y)
{
    CFigIndexArray active;
    set.InsertNewFig(active, 0, y);
    CDPointArray out;
    set.GetGraveLines(active, out, y);
    std::vector<CDPoint> pts;
    for (INT_PTR i = 0; i < out.GetSize(); ++i)
        pts.push_back(out[i]);
    return pts;
}

TEST(GraveIndexTest, CrossingsOfSimpleRings)
{
    {
        CGraveRingArray set;
        set.AddLine(CDPoint(0, 5), CDPoint(10, 5));
        EXPECT_EQ(1, set.GetHeightCount());
        EXPECT_EQ(0, set.GetPieceCount());
        EXPECT_TRUE(CrossingsAt(set, 5).empty());
    }
    {
        CGraveRingArray set;
        AddRect(set, 0, 0, 10, 4);
        const std::vector<CDPoint> pts = CrossingsAt(set, 2);
        ASSERT_EQ(2u, pts.size());
        EXPECT_DOUBLE_EQ(0, pts[0].x);
        EXPECT_DOUBLE_EQ(10, pts[1].x);
    }
    {
        // A diamond: its bottom vertex on the line gives two crossings there, its top none.
        CGraveRingArray set;
        AddPolygon(set, {CDPoint(5, 0), CDPoint(10, 5), CDPoint(5, 10), CDPoint(0, 5)});
        const std::vector<CDPoint> bottom = CrossingsAt(set, 0);
        ASSERT_EQ(2u, bottom.size());
        EXPECT_DOUBLE_EQ(5, bottom[0].x);
        EXPECT_DOUBLE_EQ(5, bottom[1].x);
        EXPECT_TRUE(CrossingsAt(set, 10).empty());
        // The left vertex lies on its line too: two pieces meet there, one crossing.
        EXPECT_EQ(2u, CrossingsAt(set, 5).size());
    }
}

TEST(GraveIndexTest, LinesAddedOneByOneAndCountedCrossings)
{
    CGraveRingArray set(1);
    set.InsertRotateLine(0, 0, CDPoint(0, 0), CDPoint(10, 0));
    set.InsertRotateLine(0, 0, CDPoint(10, 0), CDPoint(10, 4));
    set.InsertRotateLine(0, 0, CDPoint(10, 4), CDPoint(0, 0));
    ASSERT_EQ(1, set.GetRingNumbers());
    ASSERT_EQ(3, set.GetRingFigureNumber(0));
    EXPECT_EQ(3, set.m_RotateRings.GetRingFigureNumber(0));
    EXPECT_EQ(-4, set.GetFigure(0, 2).p0.x);
    // Turned a quarter, the triangle spans x from -4 to 0 and y from 0 to 10.
    CFigIndexArray active;
    set.InsertNewFig(active, 0, 5);
    int count = 0;
    set.GetGraveLineNumbers(active, count, 5);
    EXPECT_EQ(2, count);
    // Lines are appended to ring 0 only while it is the only ring.
    set.AddLine(CDPoint(20, 20), CDPoint(30, 30));
    set.InsertRotateLine(0, 0, CDPoint(0, 0), CDPoint(1, 1));
    EXPECT_EQ(3, set.GetRingFigureNumber(0));
}

TEST(GraveIndexTest, BezierBulgingDownIsCutAtItsLowestPoint)
{
    CGraveRingArray set;
    CFigureArray figures;
    figures.Add(MakeBezierFigure(CDPoint(0, 10), CDPoint(3, -5), CDPoint(7, -5), CDPoint(10, 10)));
    figures.Add(MakeLineFigure(CDPoint(10, 10), CDPoint(0, 10)));
    set.AddNewRing(figures);
    ASSERT_EQ(2, set.GetPieceCount());
    const tagFIGUREINDEX a = set.GetPieceEntry(0);
    const tagFIGUREINDEX b = set.GetPieceEntry(1);
    EXPECT_NEAR(-1.25, a.ptLow.y, 1e-9);
    EXPECT_NEAR(5, a.ptLow.x, 1e-9);
    EXPECT_NEAR(0.5, a.dParaLow, 1e-9);
    EXPECT_NEAR(a.ptLow.y, b.ptLow.y, 1e-12);
    // y(t) = 10 - 45 t (1 - t), so y = 2.5 at t (1 - t) = 1/6.
    const std::vector<CDPoint> pts = CrossingsAt(set, 2.5);
    ASSERT_EQ(2u, pts.size());
    const double t = 0.5 - std::sqrt(1.0 / 12);
    const tagFIGURE curve = figures.GetAt(0);
    EXPECT_NEAR(curvesamples::BezierAt(curve, t).x, pts[0].x, 1e-7);
    EXPECT_NEAR(curvesamples::BezierAt(curve, 1 - t).x, pts[1].x, 1e-7);
}

TEST(GraveIndexTest, RingsAreTurnedByTheStyleOrAngle)
{
    struct Case {
        int style;
        double degrees;  // negative: the style's angle
        double turn;     // radians
    };
    const double pi = curvesamples::PI;
    const Case cases[] = {{2, -1, pi / 4}, {1, -1, pi / 2}, {3, -1, 3 * pi / 4}, {0, 90, pi / 2}, {0, 30, pi / 6}};
    const CDPoint p(1, 3);
    for (const Case& c : cases) {
        CGraveRingArray set(c.style);
        if (c.degrees >= 0)
            set.SetGraveAngle(c.degrees);
        set.AddLine(p, CDPoint(0, 0));
        const CDPoint expected = Turn(p, c.turn);
        const tagFIGURE fig = set.GetFigure(0, 0);
        EXPECT_NEAR(expected.x, fig.p0.x, 1e-7) << c.style << " " << c.degrees;
        EXPECT_NEAR(expected.y, fig.p0.y, 1e-7) << c.style << " " << c.degrees;
        const tagFIGURE copy = set.m_RotateRings.GetFigure(0, 0);
        EXPECT_EQ(fig.p0.x, copy.p0.x);
        EXPECT_EQ(fig.p0.y, copy.p0.y);
    }
    // Quarter turns are exact swaps.
    CGraveRingArray quarter(1);
    quarter.AddLine(CDPoint(0.1, 0.7), CDPoint(2, 3));
    EXPECT_EQ(-0.7, quarter.GetFigure(0, 0).p0.x);
    EXPECT_EQ(0.1, quarter.GetFigure(0, 0).p0.y);
}

TEST(GraveIndexTest, NearHeightsShareOneEntry)
{
    CGraveRingArray set;
    const int h = set.InsertNewHeight(1.0);
    EXPECT_EQ(h, set.InsertNewHeight(1.000004));
    EXPECT_EQ(h, set.InsertNewHeight(1.000008));
    EXPECT_EQ(1, set.GetHeightCount());
    EXPECT_EQ(1, set.InsertNewHeight(1.00002));
    EXPECT_EQ(0, set.InsertNewHeight(0.5));
    EXPECT_EQ(3, set.GetHeightCount());
    // Heights of pieces added together are merged the same way, and the
    // entries stay sorted and apart.
    CGraveRingArray many;
    AddPolygon(many, {CDPoint(0, 0), CDPoint(1, 0.000004), CDPoint(2, 3), CDPoint(1, 3.000008), CDPoint(0, 3)});
    EXPECT_EQ(2, many.GetHeightCount());
    for (int i = 1; i < many.GetHeightCount(); ++i)
        EXPECT_GE(many.GetHeightEntry(i).dHeight - many.GetHeightEntry(i - 1).dHeight, 1e-5);
}

TEST(GraveIndexTest, BandKeepsRingsReachingIntoIt)
{
    CRingArray rings;
    AddRect(rings, 0, 0, 10, 4);
    AddRect(rings, 0, 20, 10, 24);
    AddRect(rings, 0, 3, 10, 21);
    CGraveRingArray set;
    set.SetMinMax(5, 15);
    EXPECT_EQ(1, set.Add(rings));
    // The turned copy holds the same rings as the set, so crossings name
    // the same figures in both.
    ASSERT_EQ(1, set.m_RotateRings.GetRingNumbers());
    EXPECT_EQ(3, set.m_RotateRings.GetFigure(0, 0).p0.y);
    // Emptied for reuse, the set keeps its band.
    set.RemoveAll();
    EXPECT_EQ(0, set.m_RotateRings.GetRingNumbers());
    EXPECT_EQ(1, set.Add(rings));
    EXPECT_EQ(1, set.m_RotateRings.GetRingNumbers());
}

TEST(GraveIndexTest, EllipsesAreHatchedThroughTheirBeziers)
{
    CGraveRingArray set;
    set.AddEllipse(CDPoint(0, 0), 5, 5, 0);
    CDPointArray out;
    CWordArray marks;
    ASSERT_EQ(1, set.GetDrawLines(nullptr, out, marks, 0, 1.0, 2, 0));
    ASSERT_EQ(9, marks.GetSize());
    for (INT_PTR i = 0; i < out.GetSize(); i += 2) {
        const double y = out[i].y;
        EXPECT_NEAR(2 * std::sqrt(25 - y * y), out[i + 1].x - out[i].x, 2e-3) << y;
    }
}

TEST(GraveIndexTest, TablesGrowPastTheirFirstSize)
{
    // A comb of 11000 teeth of different heights: 22000 line pieces and
    // 11000 heights.
    std::vector<CDPoint> corners;
    const int teeth = 11000;
    for (int i = 0; i < teeth; ++i) {
        corners.push_back(CDPoint(i, 0));
        corners.push_back(CDPoint(i + 0.5, 10 + i * 1e-4));
    }
    corners.push_back(CDPoint(teeth, 0));
    corners.push_back(CDPoint(teeth, -1));
    corners.push_back(CDPoint(0, -1));
    CGraveRingArray set;
    AddPolygon(set, corners);
    EXPECT_GT(set.GetPieceCount(), 10240);
    EXPECT_GT(set.GetHeightCount(), 10240);
    for (int i = 1; i < set.GetHeightCount(); ++i)
        ASSERT_GT(set.GetHeightEntry(i).dHeight, set.GetHeightEntry(i - 1).dHeight);
    // Every tooth is crossed twice halfway up, the base twice below it.
    EXPECT_EQ(2u * teeth, CrossingsAt(set, 5).size());
    EXPECT_EQ(2u, CrossingsAt(set, -0.5).size());
}

} // namespace graveindextest
