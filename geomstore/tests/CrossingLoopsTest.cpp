/*
 * Tests how a closed path that crosses itself is cut at its crossings into separate loops. A
 * figure list becomes a path, the path gives its crossings, and path and crossings together give
 * the loops, so the crossings must be found before the loops are built. Expected values come from
 * plain geometry: counts, crossing points and signed areas. The last test goes through the single
 * call that does all this and also writes a text report.
 */
#include <geomstore/CrossingLoops.h>

#include "OutlineGeometry.h"

#include <classlib/File.h>
#include <testkit/GoldenBytes.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace crossingloopstest {

using namespace curvesamples;
using namespace outlinegeometry;

struct Loops {
    int crossings;
    CRingArray rings;
};

// Runs both steps on a path built afresh from figs. The count is taken from the crossing array and
// not from the rings, so a test can see a crossing whose loop was left out of the result.
void FindLoops(Loops& result, const std::vector<tagFIGURE>& figs)
{
    CFigureArray path;
    FillPath(path, figs);
    CRingInsectArray crossings;
    GetFigIntersectRingArray(crossings, path);
    result.crossings = static_cast<int>(crossings.GetSize());
    GetCloseRing(result.rings, path, crossings);
}

// Areas keep their sign, so loops running opposite ways cancel instead of adding up.
double TotalSignedArea(const CRingArray& rings)
{
    double sum = 0;
    for (const Poly& p : FlattenAll(rings))
        sum += SignedArea(p);
    return sum;
}

TEST(CrossingLoops, BowTieSplitsIntoTwoTriangles)
{
    const std::vector<CDPoint> pts = {{0, 0}, {10, 10}, {10, 0}, {0, 10}};
    CFigureArray path;
    FillPath(path, PolylineFigures(pts, true));
    CRingInsectArray crossings;
    GetFigIntersectRingArray(crossings, path);
    // Fatal on a mismatch, because the lines below index crossings[0].
    ASSERT_EQ(crossings.GetSize(), 1);
    // Figure 0 runs (0, 0) to (10, 10) and figure 2 runs (10, 0) to (0, 10). They meet halfway
    // along both, hence parameter 0.5, and nFigureNum holds the path's 4 figures.
    EXPECT_TRUE(crossings[0].pt == CDPoint(5, 5));
    EXPECT_EQ(crossings[0].nFigure[0], 0);
    EXPECT_EQ(crossings[0].nFigure[1], 2);
    EXPECT_NEAR(crossings[0].dPara[0], 0.5, 1e-9);
    EXPECT_EQ(crossings[0].nFigureNum[0], 4);

    CRingArray loops;
    GetCloseRing(loops, path, crossings);
    ASSERT_EQ(loops.GetRingNumbers(), 2);
    for (int r = 0; r < 2; ++r) {
        const std::vector<tagFIGURE> figs = RingFigures(loops, r);
        EXPECT_EQ(figs.size(), 3u);
        // Exact equality on purpose: a loop has to end on the very coordinates it starts from, not
        // merely near them.
        EXPECT_EQ(figs.front().p0.x, figs.back().p3.x);
        EXPECT_EQ(figs.front().p0.y, figs.back().p3.y);
        // Each triangle has a side of 10 and its tip at (5, 5), so its area is 10 * 5 / 2 = 25.
        // The two run opposite ways round, hence the absolute value.
        EXPECT_NEAR(std::fabs(SignedArea(FlattenFigures(figs, 1))), 25.0, 1e-9);
    }
}

TEST(CrossingLoops, SimplePathComesBackWhole)
{
    Loops square;
    FindLoops(square, PolylineFigures({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true));
    EXPECT_EQ(square.crossings, 0);
    ASSERT_EQ(square.rings.GetRingNumbers(), 1);
    EXPECT_EQ(square.rings.GetRingFigureNumber(0), 4);
}

// Splitting at the crossings keeps the winding number of every point, so the
// loops' signed areas add up to the path's.
TEST(CrossingLoops, LoopsKeepTheSignedArea)
{
    struct Case {
        const char* name;
        std::vector<tagFIGURE> figs;
        int crossings;
        int loops;
    };
    std::vector<CDPoint> star;
    for (int k = 0; k < 5; ++k) {
        // Steps of 144 degrees visit every second corner of a regular pentagon, which makes the
        // sides cross.
        const double a = PI / 2 + k * 4 * PI / 5;
        star.push_back(CDPoint(10 * std::cos(a), 10 * std::sin(a)));
    }
    // Crossings and loops need not differ by one: the pentagram has five crossings but two loops.
    // The figure eight crosses at a joint of its curves, which must count once. The curl crosses
    // at (12, 10) and its 4 by 4 loop runs against the rest, so the signed sum is 152 - 16 = 136.
    const std::vector<Case> cases = {
        {"pentagram", PolylineFigures(star, true), 5, 2},
        {"figure eight of Beziers",
         {Bezier(CDPoint(0, 0), CDPoint(10, 10), CDPoint(20, 10), CDPoint(20, 0)),
          Bezier(CDPoint(20, 0), CDPoint(20, -10), CDPoint(10, -10), CDPoint(0, 0)),
          Bezier(CDPoint(0, 0), CDPoint(-10, 10), CDPoint(-20, 10), CDPoint(-20, 0)),
          Bezier(CDPoint(-20, 0), CDPoint(-20, -10), CDPoint(-10, -10), CDPoint(0, 0))},
         1, 2},
        // Each curve flattens into many segments; the two cross mid-span,
        // far from any joint.
        {"two curves crossing mid-span",
         {Bezier(CDPoint(0, 0), CDPoint(14, 0), CDPoint(18, 4), CDPoint(20, 10)), Line(CDPoint(20, 10), CDPoint(20, 0)),
          Bezier(CDPoint(20, 0), CDPoint(6, 0), CDPoint(2, 4), CDPoint(0, 10)), Line(CDPoint(0, 10), CDPoint(0, 0))},
         1, 2},
        {"curl on a side",
         PolylineFigures({{0, 0}, {20, 0}, {20, 10}, {8, 10}, {8, 14}, {12, 14}, {12, 6}, {0, 6}}, true), 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The uncut path is stored as a single ring so that both areas are measured by the same
        // function.
        CRingArray source;
        CFigureArray path;
        FillPath(path, c.figs);
        source.AddNewRing(path);
        Loops found;
        FindLoops(found, c.figs);
        EXPECT_EQ(found.crossings, c.crossings);
        EXPECT_EQ(found.rings.GetRingNumbers(), c.loops);
        EXPECT_NEAR(TotalSignedArea(found.rings), TotalSignedArea(source), 1e-3);
    }
}

TEST(CrossingLoops, LoopsNoWiderThanATenthAreDropped)
{
    for (double side : {0.09, 0.11}) {
        SCOPED_TRACE(side);
        Loops found;
        // The side at y 10 meets the upright at x 10 + side, which cuts off a square of that side
        // length. At 0.09 the square is dropped and at 0.11 it stays, while the crossing is
        // counted both times.
        FindLoops(found, PolylineFigures({{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 10 + side},
                                          {10 + side, 10 + side}, {10 + side, 9}, {0, 9}},
                                         true));
        EXPECT_EQ(found.crossings, 1);
        EXPECT_EQ(found.rings.GetRingNumbers(), side > 0.1 ? 2 : 1);
    }
}

// Runs the check into a fresh report file and returns what it wrote.
std::string Check(CRingArray& out, const std::vector<tagFIGURE>& figs, int bKeepLargeOnly, int& nCrossings)
{
    testkit::TempFile file;
    CFile report;
    EXPECT_TRUE(report.Open(file.Path().c_str(), CFile::modeCreate | CFile::modeWrite));
    CFigureArray path;
    FillPath(path, figs);
    CString format("点(%.2f,%.2f)处,环自相交,已断开!\r\n");
    nCrossings = CheckFigArrayIntersect(out, path, report, format, bKeepLargeOnly);
    // Closed before the bytes are read back, so that the whole report is in the file.
    report.Close();
    const testkit::Bytes bytes = testkit::ReadFileBytes(file.Path());
    return std::string(bytes.begin(), bytes.end());
}

TEST(CheckFigArrayIntersect, ReportsEachCrossingAndKeepsLargeLoops)
{
    const std::vector<tagFIGURE> figs =
        PolylineFigures({{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 10.5}, {10.5, 10.5}, {10.5, 9}, {0, 9}}, true);
    CRingArray all;
    int n = 0;
    const std::string bytes = Check(all, figs, 0, n);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(bytes, std::string("点(10.50,10.00)处,环自相交,已断开!\r\n"));
    EXPECT_EQ(all.GetRingNumbers(), 2);

    // The small loop is a square of side 0.5, wide enough to be kept above but left out when
    // bKeepLargeOnly is 1.
    CRingArray large;
    Check(large, figs, 1, n);
    ASSERT_EQ(large.GetRingNumbers(), 1);
    // What remains is 20 by 9 plus the strip from x 10.5 to 20 between y 9 and 10, that is 189.5.
    EXPECT_NEAR(std::fabs(SignedArea(FlattenAll(large)[0])), 20 * 9 + 9.5 * 1, 1e-9);

    CRingArray square;
    // Without a crossing nothing is written, and the path still comes back as one ring.
    EXPECT_EQ(Check(square, PolylineFigures({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true), 1, n), "");
    EXPECT_EQ(n, 0);
    EXPECT_EQ(square.GetRingNumbers(), 1);
}

} // namespace crossingloopstest
