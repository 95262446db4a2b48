// The V-carve engine and its entry points on whole regions: surfaces of rings,
// the depth law on every path point and over the carved area, the medial axis
// of a rectangle, the flat bottom, degenerate outlines, and the reading of paths.
#include <geomstore/GraveCalc3D.h>
#include <geomstore/VCarve.h>

#include "GlyphText.h"
#include "OutlineFixtures.h"
#include "OutlineGeometry.h"
#include "RegionList.h"
#include "TraceFixtures.h"
#include "VCarveCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace vcarveenginetest {

using outlinegeometry::AddBox;
using outlinegeometry::AddPoly;

const double VCARVE_ANGLE = 30.0;
// The driver flattens curves within 0.01 mm and thins the points within as
// much again: the engine's outline lies this near the true one.
const double FLATTENING = 0.021;

struct VCarveResult {
    CArray<C3DDPoint> points;
    CWordArray marks;
    CRingArray bottom;
    CArray<tagSURFACEPARA> surfacePara;
    CArray<C3DDPoint> surfacePts;
};

// Every region through the driver, with width 0 so that z is the depth below the outline.
void CarveVCarveRegions(VCarveResult& out, CRingArray& rings, double bottom)
{
    for (const auto& region : regionlist::RegionsOf(rings)) {
        CRingArray bottomRings;
        Get3DResult(nullptr, out.points, out.marks, rings, *region, bottomRings, out.surfacePara, out.surfacePts,
                    VCARVE_ANGLE, bottom, 0.0, 0.1);
        out.bottom.Add(bottomRings);
    }
}

void RunVCarveEngine(C3DGraveCalc& engine, CRingArray& polygons, VCarveResult& out, double bottom)
{
    engine.SetCalcPara(nullptr, VCARVE_ANGLE, bottom, 0.0, 0.1);
    engine.AddRings(polygons);
    engine.Calculate(out.surfacePara, out.surfacePts);
    engine.GetResultPoints(out.points, out.marks);
}

struct VCarveShape {
    const char* name;
    std::function<bool(CRingArray&)> make;
    int bottomRingsWhenShallow;
};

bool AddVCarveLetters(CRingArray& rings, const char* face, const char* text)
{
    glyphtext::FontDC font(face);
    return font.IsOpen() && font.AddText(rings, text, 0, 0, 50);
}

std::vector<VCarveShape> VCarveShapes()
{
    return {
        {"rectangle", [](CRingArray& r) { AddBox(r, 0, 0, 20, 10); return true; }, 1},
        {"disc", [](CRingArray& r) { r.AddEllipse(CDPoint(0, 0), 10, 10, 0); return true; }, 1},
        {"square with a square hole",
         [](CRingArray& r) {
             AddBox(r, 0, 0, 30, 30);
             AddBox(r, 10, 10, 20, 20);
             return true;
         },
         2},
        {"annulus",
         [](CRingArray& r) {
             r.AddEllipse(CDPoint(0, 0), 15, 15, 0);
             r.AddEllipse(CDPoint(0, 0), 6, 6, 0);
             return true;
         },
         2},
        {"O", [](CRingArray& r) { return AddVCarveLetters(r, "Liberation Sans", "O"); }, 2},
        {"B", [](CRingArray& r) { return AddVCarveLetters(r, "Liberation Sans", "B"); }, 3},
        {"g", [](CRingArray& r) { return AddVCarveLetters(r, "Liberation Sans", "g"); }, 2},
        {"&", [](CRingArray& r) { return AddVCarveLetters(r, "Liberation Sans", "&"); }, 3},
        {"W", [](CRingArray& r) { return AddVCarveLetters(r, "Liberation Sans", "W"); }, 1},
        // 永 and 的
        {"Chinese", [](CRingArray& r) { return AddVCarveLetters(r, "WenQuanYi Zen Hei", "\xD3\xC0\xB5\xC4"); }, -1},
    };
}

// Every path point, and every point of the preview that bounds each surface
// by its ridges, obeys the depth law within the engine's flattening of
// curves, and the tool that follows the paths carves the region to the law's
// depth: no material left, nothing cut too deep or outside, whether the
// strokes are carved to their full width or end on a flat bottom.
TEST(VCarveEngine, PathsFollowTheDepthLaw)
{
    for (const VCarveShape& shape : VCarveShapes()) {
        CRingArray rings;
        ASSERT_TRUE(shape.make(rings)) << shape.name;
        const outlinegeometry::PolySet outline = outlinegeometry::FlattenAll(rings, 64);
        const vcarvecheck::CarvingReference reference(outline, 0.5);
        for (double bottom : {100.0, 1.0}) {
            SCOPED_TRACE(std::string(shape.name) + (bottom > 10 ? ", full width" : ", flat bottom"));
            VCarveResult run;
            CarveVCarveRegions(run, rings, bottom);
            ASSERT_GT(run.points.GetSize(), 0);
            EXPECT_LT(vcarvecheck::WorstDepthLawError(run.points, outline, VCARVE_ANGLE, bottom), FLATTENING);
            EXPECT_LT(vcarvecheck::WorstDepthLawError(run.surfacePts, outline, VCARVE_ANGLE, bottom), FLATTENING);
            const vcarvecheck::ToolTrack track(run.points, run.marks, 0.05, 1.0);
            const vcarvecheck::CarveReport carve = reference.Compare(track, VCARVE_ANGLE, bottom);
            EXPECT_LT(carve.maxUndercut, 0.08);
            EXPECT_LT(carve.maxOvercut, 0.05);
            if (bottom < 10 && shape.bottomRingsWhenShallow >= 0) {
                EXPECT_EQ(run.bottom.GetRingNumbers(), shape.bottomRingsWhenShallow);
            }
            if (bottom > 10) {
                EXPECT_EQ(run.bottom.GetRingNumbers(), 0);
            }
        }
    }
}

// Between two path points the tool runs straight; where ridges meet, the
// path must not cut a corner of the ridge network through the material. Every
// move of the paths stays within the outline's reach (the law's depth along
// the move) for a cross stroke met by a slanting one, whose corners bring four
// surfaces together in one point, and for a line of text, within the tolerance
// of the engine's curved pieces (m_dStep) and of the flattening.
TEST(VCarveEngine, EveryMoveStaysWithinTheOutline)
{
    const double tolerance = 0.0254 + 0.01;
    const std::vector<VCarveShape> shapes = {
        {"cross stroke",
         [](CRingArray& r) {
             AddPoly(r, {CDPoint(11.022, 30), CDPoint(11.022, 34.646), CDPoint(17.465, 34.531),
                         CDPoint(17.465, 36.661), CDPoint(11.022, 36.545), CDPoint(0, 52.682)});
             return true;
         },
         0},
        // 阿埃挨
        {"text line", [](CRingArray& r) { return AddVCarveLetters(r, "WenQuanYi Zen Hei", "\xB0\xA2\xB0\xA3\xB0\xA4"); },
         0},
    };
    for (const VCarveShape& shape : shapes) {
        CRingArray rings;
        ASSERT_TRUE(shape.make(rings)) << shape.name;
        const vcarvecheck::OutlineDistance distance(outlinegeometry::FlattenAll(rings, 64), 1.0);
        for (double bottom : {100.0, 1.0}) {
            SCOPED_TRACE(std::string(shape.name) + (bottom > 10 ? ", full width" : ", flat bottom"));
            VCarveResult run;
            CarveVCarveRegions(run, rings, bottom);
            ASSERT_GT(run.points.GetSize(), 0);
            EXPECT_LT(vcarvecheck::WorstMoveOvercut(run.points, run.marks, distance, VCARVE_ANGLE, bottom, 0.01),
                      tolerance);
        }
    }
}

// The ridges of a 20 x 10 rectangle are its medial axis: the four corner
// bisectors meet the middle line y = 5 at x = 5 and x = 15, 5 / tan A deep.
TEST(VCarveEngine, RectangleRidgesMeetOnTheMedialAxis)
{
    CRingArray rings;
    AddBox(rings, 0, 0, 20, 10);
    VCarveResult run;
    CarveVCarveRegions(run, rings, 100.0);
    const double z = 5 / vcarvecheck::Slope(VCARVE_ANGLE);
    const C3DDPoint expected[] = {C3DDPoint(0, 0, 0),   C3DDPoint(20, 0, 0), C3DDPoint(20, 10, 0),
                                  C3DDPoint(0, 10, 0), C3DDPoint(5, 5, z),  C3DDPoint(15, 5, z)};
    ASSERT_EQ(run.marks.GetSize(), 1);
    for (INT_PTR i = 0; i < run.points.GetSize(); ++i) {
        const C3DDPoint& p = run.points[i];
        bool known = false;
        for (const C3DDPoint& e : expected)
            known = known || (p - e).GetLength() < 1e-6;
        EXPECT_TRUE(known) << p.x << ", " << p.y << ", " << p.z;
    }
    for (const C3DDPoint& e : expected) {
        bool visited = false;
        for (INT_PTR i = 0; i < run.points.GetSize(); ++i)
            visited = visited || (run.points[i] - e).GetLength() < 1e-6;
        EXPECT_TRUE(visited) << e.x << ", " << e.y;
    }
}

// Where the region is wider than the tool reaches, the floor's outline lies
// bottom x tan A inside the outline everywhere.
TEST(VCarveEngine, FlatBottomRingsSitAtTheBottomOffset)
{
    const double bottom = 2.0;
    const double inset = bottom * vcarvecheck::Slope(VCARVE_ANGLE);
    for (const VCarveShape& shape : VCarveShapes()) {
        SCOPED_TRACE(shape.name);
        CRingArray rings;
        ASSERT_TRUE(shape.make(rings));
        VCarveResult run;
        CarveVCarveRegions(run, rings, bottom);
        ASSERT_GT(run.bottom.GetRingNumbers(), 0);
        const outlinegeometry::PolySet outline = outlinegeometry::FlattenAll(rings, 64);
        const outlinegeometry::PolySet floor = outlinegeometry::FlattenAll(run.bottom, 16);
        double worst = 0;
        for (const outlinegeometry::Poly& ring : floor) {
            for (const CDPoint& p : ring)
                worst = std::max(worst, std::fabs(outlinegeometry::DistToSet(p, outline) - inset));
        }
        EXPECT_LT(worst, FLATTENING);
    }
}

// The rectangle's floor is the rectangle inset by the bottom offset.
TEST(VCarveEngine, RectangleFloorIsTheInsetRectangle)
{
    CRingArray rings;
    AddBox(rings, 0, 0, 40, 30);
    VCarveResult run;
    CarveVCarveRegions(run, rings, 2.0);
    ASSERT_EQ(run.bottom.GetRingNumbers(), 1);
    const double inset = 2.0 * vcarvecheck::Slope(VCARVE_ANGLE);
    ASSERT_EQ(run.bottom.GetRingFigureNumber(0), 4);
    for (int f = 0; f < 4; ++f) {
        const CDPoint p = run.bottom.GetFigure(0, f).p0;
        EXPECT_NEAR(std::min(p.x - inset, 40 - inset - p.x), 0, 1e-9);
        EXPECT_NEAR(std::min(p.y - inset, 30 - inset - p.y), 0, 1e-9);
    }
}

// Degenerate outlines: the engine ends on each, and what it returns lies on
// the outline's side of the material, at finite depths.
TEST(VCarveEngine, EndsOnDegenerateOutlines)
{
    struct Degenerate {
        const char* name;
        std::function<void(CRingArray&)> make;
    };
    const Degenerate cases[] = {
        {"no rings", [](CRingArray&) {}},
        {"tiny square", [](CRingArray& r) { AddBox(r, 0, 0, 1e-4, 1e-4); }},
        {"tiny triangle among a big one",
         [](CRingArray& r) {
             AddPoly(r, {CDPoint(0, 0), CDPoint(10, 0), CDPoint(5, 8)});
             AddPoly(r, {CDPoint(5, 2), CDPoint(5.0002, 2), CDPoint(5.0001, 2.0002)});
         }},
        {"collinear runs",
         [](CRingArray& r) {
             AddPoly(r, {CDPoint(0, 0), CDPoint(2, 0), CDPoint(4, 0), CDPoint(6, 0), CDPoint(6, 3), CDPoint(6, 6),
                         CDPoint(3, 6), CDPoint(0, 6), CDPoint(0, 3)});
         }},
        {"all points on one line", [](CRingArray& r) { AddPoly(r, {CDPoint(0, 0), CDPoint(5, 0), CDPoint(10, 0)}); }},
        {"spike doubling back",
         [](CRingArray& r) {
             AddPoly(r, {CDPoint(0, 0), CDPoint(10, 0), CDPoint(10, 5), CDPoint(5, 5), CDPoint(5, 9), CDPoint(5, 5),
                         CDPoint(0, 5)});
         }},
        {"repeated points",
         [](CRingArray& r) {
             AddPoly(r, {CDPoint(0, 0), CDPoint(0, 0), CDPoint(8, 0), CDPoint(8, 0), CDPoint(8, 4), CDPoint(0, 4)});
         }},
        {"squares touching at a corner",
         [](CRingArray& r) {
             AddPoly(r, {CDPoint(0, 0), CDPoint(5, 0), CDPoint(5, 5), CDPoint(10, 5), CDPoint(10, 10),
                         CDPoint(5, 10), CDPoint(5, 5), CDPoint(0, 5)});
         }},
        {"hole touching its outer ring",
         [](CRingArray& r) {
             AddBox(r, 0, 0, 10, 10);
             AddBox(r, 0, 3, 4, 7);
         }},
        {"sliver", [](CRingArray& r) { AddBox(r, 0, 0, 30, 0.001); }},
    };
    for (const Degenerate& c : cases) {
        SCOPED_TRACE(c.name);
        CRingArray rings;
        c.make(rings);
        for (double bottom : {100.0, 0.5}) {
            VCarveResult run;
            CarveVCarveRegions(run, rings, bottom);
            INT_PTR sum = 0;
            for (INT_PTR m = 0; m < run.marks.GetSize(); ++m)
                sum += run.marks[m];
            EXPECT_EQ(sum, run.points.GetSize());
            for (INT_PTR i = 0; i < run.points.GetSize(); ++i) {
                EXPECT_TRUE(std::isfinite(run.points[i].x) && std::isfinite(run.points[i].y));
                EXPECT_GE(run.points[i].z, -1e-6);
                EXPECT_LE(run.points[i].z, bottom + 1e-6);
            }
        }
    }
}

// A counter-clockwise ring (the material on its left) gets one plane per
// edge; the same square as a hole adds a corner cone after every edge. Two
// rings each form their own cycle of neighbours.
TEST(VCarveEngine, SurfacesOfRings)
{
    const CDPoint square[] = {CDPoint(0, 0), CDPoint(10, 0), CDPoint(10, 10), CDPoint(0, 10)};
    CRingArray outer;
    AddPoly(outer, std::vector<CDPoint>(square, square + 4));
    CRingArray hole;
    AddPoly(hole, std::vector<CDPoint>({square[3], square[2], square[1], square[0]}));
    {
        C3DGraveCalc engine;
        VCarveResult run;
        RunVCarveEngine(engine, outer, run, 100);
        ASSERT_EQ(engine.m_Surfaces.GetSize(), 4);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(engine.m_Surfaces[i].nType, SURFACE_PLANE);
    }
    {
        C3DGraveCalc engine;
        VCarveResult run;
        RunVCarveEngine(engine, hole, run, 100);
        ASSERT_EQ(engine.m_Surfaces.GetSize(), 8);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(engine.m_Surfaces[i].nType, i % 2 ? SURFACE_CONE : SURFACE_PLANE);
    }
    CRingArray two;
    AddPoly(two, std::vector<CDPoint>(square, square + 4));
    AddPoly(two, {CDPoint(20, 0), CDPoint(30, 0), CDPoint(25, 5)});
    C3DGraveCalc engine;
    VCarveResult run;
    RunVCarveEngine(engine, two, run, 100);
    ASSERT_EQ(engine.m_Surfaces.GetSize(), 7);
    const int prev[] = {3, 0, 1, 2, 6, 4, 5};
    const int next[] = {1, 2, 3, 0, 5, 6, 4};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(engine.m_Surfaces[i].nIndex, i);
        EXPECT_EQ(engine.m_Surfaces[i].nPrev, prev[i]);
        EXPECT_EQ(engine.m_Surfaces[i].nNext, next[i]);
        EXPECT_EQ(engine.m_Surfaces[i].nRing, i < 4 ? 0 : 1);
    }
    EXPECT_EQ(engine.m_PathCounts.GetSize(), 2);
    EXPECT_EQ(run.marks.GetSize(), 2);
}

// Every preview record names its surface and counts the points it added, in order.
TEST(VCarveEngine, PreviewRecordsCountTheirPoints)
{
    CRingArray rings;
    ASSERT_TRUE(AddVCarveLetters(rings, "Liberation Sans", "a"));
    VCarveResult run;
    CarveVCarveRegions(run, rings, 1.0);
    ASSERT_GT(run.surfacePara.GetSize(), 0);
    INT_PTR sum = 0;
    for (INT_PTR i = 0; i < run.surfacePara.GetSize(); ++i) {
        const tagSURFACEPARA& para = run.surfacePara[i];
        EXPECT_TRUE(para.nType == SURFACE_PLANE || para.nType == SURFACE_CONE);
        if (para.nType == SURFACE_CONE) {
            EXPECT_TRUE(para.ptTop1 == para.ptTop2);
        }
        EXPECT_NEAR(para.ptBottom1.z, 1.0, 1e-9);
        sum += para.nPoints;
    }
    EXPECT_EQ(sum, run.surfacePts.GetSize());
}

// Each traced path comes out closed and starting at its shallowest point, its
// repeated points dropped; a path of one point comes out as the point twice;
// a path longer than a 16-bit count can carry goes out in pieces that each
// start where the one before ended.
TEST(VCarveEngine, ResultPathsStartAtTheShallowestPoint)
{
    C3DGraveCalc engine;
    const C3DDPoint path[] = {C3DDPoint(1, 0, 2), C3DDPoint(1, 0, 2), C3DDPoint(2, 0, 0.5), C3DDPoint(3, 0, 1)};
    for (const C3DDPoint& p : path)
        engine.m_Points.Add(p);
    engine.m_PathCounts.Add(4);
    engine.m_PathCounts.Add(0);
    engine.m_Points.Add(C3DDPoint(7, 7, 1));
    engine.m_Points.Add(C3DDPoint(7, 7, 1));
    engine.m_PathCounts.Add(2);
    CArray<C3DDPoint> points;
    CWordArray marks;
    engine.GetResultPoints(points, marks);
    ASSERT_EQ(marks.GetSize(), 2);
    EXPECT_EQ(marks[0], 4);
    EXPECT_EQ(marks[1], 2);
    const double xs[] = {2, 3, 1, 2, 7, 7};
    ASSERT_EQ(points.GetSize(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(points[i].x, xs[i]);
    EXPECT_DOUBLE_EQ(engine.GetMaxZ(), 2.0);

    C3DGraveCalc longPath;
    const int n = 70000;
    for (int i = 0; i < n; ++i)
        longPath.m_Points.Add(C3DDPoint(i, 0, i == 0 ? 0 : 1));
    longPath.m_PathCounts.Add(n);
    points.RemoveAll();
    marks.RemoveAll();
    longPath.GetResultPoints(points, marks);
    ASSERT_EQ(marks.GetSize(), 3);
    INT_PTR at = 0;
    for (INT_PTR m = 0; m < marks.GetSize(); ++m) {
        EXPECT_LE(marks[m], 32000);
        if (m > 0) {
            EXPECT_TRUE(points[at] == points[at - 1]);
        }
        at += marks[m];
    }
    EXPECT_EQ(at, points.GetSize());
    EXPECT_EQ(points.GetSize(), n + 1 + 2);
}

// The tracing reports its progress on bar 1 as the integer percent grows.
TEST(VCarveEngine, ReportsProgressOnBarOne)
{
    CRingArray rings;
    rings.AddEllipse(CDPoint(0, 0), 20, 20, 0);
    tracefixtures::CMessageWindow window;
    CArray<C3DDPoint> points;
    CWordArray marks;
    CRingArray bottom;
    CArray<tagSURFACEPARA> para;
    CArray<C3DDPoint> pts;
    CWordArray region;
    region.Add(0);
    Get3DResult(window.Wnd(), points, marks, rings, region, bottom, para, pts, VCARVE_ANGLE, 2, 0, 0.1);
    const auto sent = window.Of(WM_USER + 400);
    ASSERT_GT(sent.size(), 10u);
    EXPECT_LT(sent.size(), 100u);
    long long last = 0;
    for (const auto& m : sent) {
        EXPECT_EQ(m.first, 1);
        EXPECT_GT(m.second, last);
        last = m.second;
    }
}

// The entry points shift the depths by width / tan A: the outline lies at
// -width / tan A and the full depth at the offset, which is what they return
// once the bottom is reached; the edge form can leave out the outer ring's path.
TEST(VCarveEngine, EntryPointsShiftDepthsByTheWidth)
{
    CRingArray rings;
    AddBox(rings, 0, 0, 40, 30);
    AddBox(rings, 10, 10, 20, 20);
    CWordArray region;
    region.Add(0);
    region.Add(1);
    const double width = 0.3, offset = 1.5;
    const double shift = width / vcarvecheck::Slope(VCARVE_ANGLE);
    CArray<C3DDPoint> points;
    CWordArray marks;
    CRingArray bottom;
    CArray<tagSURFACEPARA> para;
    CArray<C3DDPoint> pts;
    const double reached =
        Get3DResult(nullptr, points, marks, rings, region, bottom, para, pts, VCARVE_ANGLE, offset, width, 0.1);
    EXPECT_NEAR(reached, offset, 1e-9);
    double lowest = 1e9, deepest = -1e9;
    for (INT_PTR i = 0; i < points.GetSize(); ++i) {
        lowest = std::min(lowest, points[i].z);
        deepest = std::max(deepest, points[i].z);
    }
    EXPECT_NEAR(lowest, -shift, 1e-9);
    EXPECT_NEAR(deepest, offset, 1e-9);
    ASSERT_EQ(marks.GetSize(), 2);

    CArray<C3DDPoint> edgePoints;
    CWordArray edgeMarks;
    Get3DEdgeResult(nullptr, edgePoints, edgeMarks, rings, region, para, pts, VCARVE_ANGLE, offset, width, 0.1, 1);
    ASSERT_EQ(edgeMarks.GetSize(), 1);
    EXPECT_EQ(edgeMarks[0], marks[1]);
    EXPECT_EQ(edgePoints.GetSize(), marks[1]);
    EXPECT_TRUE(edgePoints[0] == points[marks[0]]);

    CWordArray none;
    edgePoints.RemoveAll();
    edgeMarks.RemoveAll();
    EXPECT_NEAR(Get3DEdgeResult(nullptr, edgePoints, edgeMarks, rings, none, para, pts, VCARVE_ANGLE, offset, width,
                                0.1, 1),
                -shift, 1e-9);
    EXPECT_EQ(edgePoints.GetSize(), 0);
    EXPECT_EQ(edgeMarks.GetSize(), 0);
}

// The rings of one region of a set, as a set of their own.
void RegionRings(CRingArray& out, CRingArray& rings, const CWordArray& region)
{
    for (INT_PTR i = 0; i < region.GetSize(); ++i) {
        CFigureArray ring;
        rings.GetRing(ring, region[i]);
        out.AddNewRing(ring);
    }
}

// Letters set so tight that they overlap (the "r" runs into the "v") stay
// separate regions: each is carved to the depth its own outline allows, and
// the other letter's edge crossing it does not make the tool stop short or go
// deeper there.
TEST(VCarveEngine, OverlappingLettersAreEachCarvedToTheirOwnOutline)
{
    CRingArray letters;
    ASSERT_TRUE(outlinefixtures::LoadRings(letters, "overlapping_letters.txt"));
    const auto regions = regionlist::RegionsOf(letters);
    ASSERT_EQ(regions.size(), 2u) << "the two letters are regions of their own";
    CRingArray first, second;
    RegionRings(first, letters, *regions[0]);
    RegionRings(second, letters, *regions[1]);
    const outlinegeometry::PolySet firstOutline = outlinegeometry::FlattenAll(first, 64);
    const outlinegeometry::PolySet secondOutline = outlinegeometry::FlattenAll(second, 64);
    ASSERT_TRUE(std::any_of(secondOutline[0].begin(), secondOutline[0].end(),
                            [&](const CDPoint& p) { return outlinegeometry::InSet(firstOutline, p); }))
        << "the letters overlap";
    for (CRingArray* letter : {&first, &second}) {
        const outlinegeometry::PolySet outline = outlinegeometry::FlattenAll(*letter, 64);
        const vcarvecheck::OutlineDistance distance(outline, 1.0);
        const vcarvecheck::CarvingReference reference(outline, 0.25);
        // Where the strokes are carved to their full width the ridges are
        // straight pieces, within the flattening; a flat bottom brings in the
        // curved pieces round its corners, traced within m_dStep.
        const struct {
            double bottom;
            double tolerance;
        } depths[] = {{100.0, 0.0104}, {1.0, 0.0254 + 0.01}};
        for (const auto& depth : depths) {
            SCOPED_TRACE(depth.bottom > 10 ? "full width" : "flat bottom");
            VCarveResult run;
            CarveVCarveRegions(run, *letter, depth.bottom);
            ASSERT_GT(run.points.GetSize(), 0);
            EXPECT_LT(vcarvecheck::WorstMoveOvercut(run.points, run.marks, distance, VCARVE_ANGLE, depth.bottom, 0.01),
                      depth.tolerance);
            const vcarvecheck::ToolTrack track(run.points, run.marks, 0.05, 1.0);
            EXPECT_LT(reference.Compare(track, VCARVE_ANGLE, depth.bottom).maxUndercut, 0.08);
        }
    }
}

} // namespace vcarveenginetest
