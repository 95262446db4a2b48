#include <geomstore/CurveFit.h>
#include <geomstore/TracedPathFit.h>

#include "FitSamples.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tracedpathfittest {

using namespace fitsamples;

double Length(const std::vector<CDPoint>& line)
{
    double len = 0;
    for (size_t i = 1; i < line.size(); ++i)
        len += (line[i] - line[i - 1]).GetLength();
    return len;
}

TEST(GetImitateLineFigArray, SquareGivesFourLinesOnItsCorners)
{
    CArray<CDPoint, CDPoint> path;
    ToArray(path, BlockPath(10, 10));
    CDWordArray corners;
    GetPathCorners(path, corners);
    CFigureArray lines;
    GetImitateLineFigArray(lines, path, corners, 1.2);
    ASSERT_EQ(lines.GetSizes(), 4);
    EXPECT_EQ(std::vector<DWORD>(corners.GetData(), corners.GetData() + corners.GetSize()),
              (std::vector<DWORD>{0, 10, 20, 30, 0}));

    CFigureArray out;
    SmoothFigArray(nullptr, out, lines, path, corners, 1.2, 0);
    const std::vector<tagFIGURE> figs = Figures(out);
    ASSERT_EQ(figs.size(), 4u);
    const CDPoint want[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(figs[i].nType, FIGURE_LINE);
        EXPECT_TRUE(figs[i].p0 == want[i]) << i;
        EXPECT_TRUE(figs[i].p3 == want[(i + 1) % 4]) << i;
    }
}

TEST(GetImitateLineFigArray, SplitsRunsThatStrayAtTheirFarthestPoint)
{
    // A triangle with a single corner yields one line, over the leading part
    // that fits; with a second corner the run over the right angle is split
    // at the point farthest from its ends, which becomes a corner.
    std::vector<CDPoint> pts;
    for (int x = 0; x <= 20; ++x)
        pts.push_back(CDPoint(x, 0));
    for (int y = 1; y <= 20; ++y)
        pts.push_back(CDPoint(20, y));
    for (int k = 19; k > 0; --k)
        pts.push_back(CDPoint(k, k));
    pts.push_back(CDPoint(0, 0));
    CArray<CDPoint, CDPoint> path;
    ToArray(path, pts);

    CDWordArray single;
    single.Add(0);
    CFigureArray lines;
    GetImitateLineFigArray(lines, path, single, 1.0);
    ASSERT_EQ(lines.GetSizes(), 1);
    EXPECT_EQ(single.GetSize(), 2);

    CDWordArray two;
    two.Add(0);
    two.Add(40);
    GetImitateLineFigArray(lines, path, two, 1.0);
    EXPECT_EQ(std::vector<DWORD>(two.GetData(), two.GetData() + two.GetSize()),
              (std::vector<DWORD>{0, 21, 40, 0}));
    ASSERT_EQ(lines.GetSizes(), 3);
    EXPECT_TRUE(lines.GetAt(0).p3 == CDPoint(20, 0));
    EXPECT_TRUE(lines.GetAt(1).p0 == CDPoint(20, 1));
}

TEST(SmoothFigArray, EveryStretchIsCoveredOnce)
{
    // A 20 x 20 square whose left side zigzags (its line fits badly) and
    // whose top side begins with a line too short to judge: that short line
    // goes with the bad one before it, yet a good line follows it, so it is
    // too short a run for a curve and stays a line.
    std::vector<CDPoint> pts;
    CDWordArray corners;
    auto corner = [&] { corners.Add(static_cast<DWORD>(pts.size())); };
    corner();
    pts.push_back(CDPoint(0, 0));
    pts.push_back(CDPoint(1, 0));
    corner();
    for (int x = 2; x < 20; ++x)
        pts.push_back(CDPoint(x, 0));
    corner();
    for (int y = 0; y < 20; ++y)
        pts.push_back(CDPoint(20, y));
    corner();
    for (int x = 20; x > 0; --x)
        pts.push_back(CDPoint(x, 20));
    corner();
    for (int y = 20; y > 0; --y)
        pts.push_back(CDPoint(y % 2 ? 1.0 : 0.0, y));
    pts.push_back(CDPoint(0, 0));
    CArray<CDPoint, CDPoint> path;
    ToArray(path, pts);

    CFigureArray lines;
    GetImitateLineFigArray(lines, path, corners, 3.0);
    ASSERT_EQ(lines.GetSizes(), 5);
    CFigureArray out;
    SmoothFigArray(nullptr, out, lines, path, corners, 1.2, 0);
    const std::vector<tagFIGURE> figs = Figures(out);
    ASSERT_FALSE(figs.empty());
    for (size_t i = 0; i < figs.size(); ++i)
        EXPECT_TRUE(figs[i].p3 == figs[(i + 1) % figs.size()].p0) << i;
    const std::vector<CDPoint> fitted = FigurePolyline(figs);
    EXPECT_LT(Length(fitted), 1.1 * Length(pts));
    EXPECT_LT(Farthest(pts, fitted), 1.5);
    EXPECT_LT(Farthest(fitted, pts), 1.5);
}

TEST(GetRealCurve, PointsOnTheirChordGiveOneLineAndClosedRunsSplitAtCorners)
{
    std::vector<CDPoint> pts;
    for (int i = 0; i <= 10; ++i)
        pts.push_back(CDPoint(2 * i, 3 + i));
    CArray<CDPoint, CDPoint> run;
    ToArray(run, pts);
    CFigureArray out;
    GetRealCurve(nullptr, out, run, 1.0);
    ASSERT_EQ(out.GetSizes(), 1);
    EXPECT_TRUE(out.GetAt(0).p0 == CDPoint(0, 3));
    EXPECT_TRUE(out.GetAt(0).p3 == CDPoint(20, 13));

    // A closed square run is fitted side by side between its corners.
    ToArray(run, BlockPath(30, 30));
    out.RemoveAll();
    GetRealCurve(nullptr, out, run, 1.0);
    const std::vector<tagFIGURE> figs = Figures(out);
    ASSERT_EQ(figs.size(), 4u);
    for (const tagFIGURE& f : figs)
        EXPECT_EQ(f.nType, FIGURE_LINE);
    EXPECT_TRUE(figs[1].p0 == CDPoint(30, 0));
    EXPECT_TRUE(figs[3].p3 == CDPoint(0, 0));
}

TEST(GetCurve, FollowsALongRunWithASharpBend)
{
    // Two quarter arcs of radius 40 meeting at a right angle.
    std::vector<CDPoint> pts;
    for (int i = 0; i <= 60; ++i) {
        const double a = 3.14159265358979 / 2 * i / 60;
        pts.push_back(CDPoint(40 - 40 * std::cos(a), 40 * std::sin(a) - 40));
    }
    for (int i = 1; i <= 60; ++i) {
        const double a = 3.14159265358979 / 2 * i / 60;
        pts.push_back(CDPoint(80 - 40 * std::cos(a), -40 * std::sin(a)));
    }
    CArray<CDPoint, CDPoint> run;
    ToArray(run, pts);
    CFigureArray out;
    GetCurve(nullptr, out, run, 0.5);
    const std::vector<tagFIGURE> figs = Figures(out);
    ASSERT_FALSE(figs.empty());
    const std::vector<CDPoint> fitted = FigurePolyline(figs);
    EXPECT_LT(curvesamples::DistToPolyline(CDPoint(40, 0), fitted), 0.5);
    EXPECT_LT(Farthest(pts, fitted), 1.0);
    EXPECT_LT(Farthest(fitted, pts), 1.0);
}

} // namespace tracedpathfittest
