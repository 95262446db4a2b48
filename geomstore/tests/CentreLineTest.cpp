// Centre lines of the V-carve engine's single-line mode: the spatial grid of
// surfaces, the nodes where three surfaces meet, the linking and joining of
// centre-line segments, and the single-line paths of shapes and letters.
#include <geomstore/GraveCalc3D.h>
#include <geomstore/FigureMeasure.h>
#include <geomstore/LinePointArray.h>
#include <geomstore/SinglePath.h>
#include <geomstore/ToolReach.h>

#include <geomath/GeoConst.h>

#include "GlyphText.h"
#include "OutlineGeometry.h"
#include "RegionList.h"
#include "ToolPathDamage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace centrelinetest {

using outlinegeometry::AddBezierCircle;
using outlinegeometry::AddBox;
using outlinegeometry::AddPoly;

struct CentreRun {
    C3DGraveCalc engine;
    CArray<tagSURFACEPARA> para;
    CArray<C3DDPoint> pts;
};

// The region's rings as polygons, flattened finely, oriented as the
// single-line command orients them, then the engine in single-line mode.
void RunCentre(CentreRun& run, CRingArray& region, double width)
{
    CRingArray polygons;
    CFigureArray figures;
    CArray<CDPoint, CDPoint> points;
    for (int i = 0; i < region.GetRingNumbers(); ++i) {
        region.GetRing(figures, i);
        const int ccw = figures.GetAdvDirection();
        if ((i == 0 && ccw == 0) || (i > 0 && ccw == 1))
            ReverseFigureArray(figures);
        points.RemoveAll();
        GetLinePointArray(points, figures, 0.01, 1);
        polygons.AddNewRing(points);
    }
    run.engine.SetCalcPara(nullptr, 45.0, 10.0, width, 0.001);
    run.engine.SetSingleLine();
    run.engine.AddRings(polygons);
    run.engine.Calculate(run.para, run.pts);
}

double DistToTopEdge(const C3DSurface& s, const C3DDPoint& p)
{
    const CDPoint a(s.ptTopStart.x, s.ptTopStart.y), b(s.ptTopEnd.x, s.ptTopEnd.y), q(p.x, p.y);
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double ll = dx * dx + dy * dy;
    double t = ll > 0 ? ((q.x - a.x) * dx + (q.y - a.y) * dy) / ll : 0;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return std::hypot(q.x - a.x - t * dx, q.y - a.y - t * dy);
}

struct CentreShape {
    const char* name;
    std::function<void(CRingArray&)> make;
};

void MakeLetter(CRingArray& rings, const char* text)
{
    glyphtext::ZenHeiDC dc;
    ASSERT_TRUE(dc.IsOpen());
    ASSERT_TRUE(dc.AddText(rings, text, 0, 0, 30));
}

// Points of every ring of a result, curves flattened.
std::vector<CDPoint> SamplePaths(const CRingArray& rings)
{
    std::vector<CDPoint> out;
    for (const auto& poly : outlinegeometry::FlattenAll(rings, 32))
        out.insert(out.end(), poly.begin(), poly.end());
    return out;
}

tagAXISSEGMENT Segment(double x0, double y0, double z0, double x1, double y1, double z1)
{
    tagAXISSEGMENT s = {};
    s.ptStart = C3DDPoint(x0, y0, z0);
    s.ptEnd = C3DDPoint(x1, y1, z1);
    return s;
}

struct OutlineSegment {
    CDPoint a, b;
    CDRect box;
};

std::vector<OutlineSegment> SegmentsOf(const outlinegeometry::PolySet& outline)
{
    std::vector<OutlineSegment> segments;
    for (const outlinegeometry::Poly& poly : outline) {
        for (size_t i = 0; i < poly.size(); ++i) {
            const CDPoint a = poly[i], b = poly[(i + 1) % poly.size()];
            segments.push_back({a, b, CDRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                                             std::max(a.y, b.y))});
        }
    }
    return segments;
}

// How far a 45-degree tool that follows every move of the engine's tool
// paths cuts past the outline: the largest depth less distance to the
// outline, every 0.005 along each move. Only the outline within a move's
// depth of it can come nearer than that depth.
double WorstOvercut(const C3DGraveCalc& engine, const std::vector<OutlineSegment>& segments)
{
    double worst = 0;
    std::vector<const OutlineSegment*> nearby;
    INT_PTR first = 0;
    for (INT_PTR m = 0; m < engine.m_PathCounts.GetSize(); ++m) {
        const INT_PTR end = first + engine.m_PathCounts[m];
        for (INT_PTR k = first; k + 1 < end; ++k) {
            const C3DDPoint p = engine.m_Points[k], q = engine.m_Points[k + 1];
            const double reach = std::max(p.z, q.z);
            const CDRect box(std::min(p.x, q.x) - reach, std::min(p.y, q.y) - reach, std::max(p.x, q.x) + reach,
                             std::max(p.y, q.y) + reach);
            nearby.clear();
            for (const OutlineSegment& s : segments) {
                if (s.box.left <= box.right && s.box.right >= box.left && s.box.top <= box.bottom &&
                    s.box.bottom >= box.top)
                    nearby.push_back(&s);
            }
            const int steps = static_cast<int>(std::hypot(q.x - p.x, q.y - p.y) / 0.005) + 1;
            for (int i = 0; i <= steps; ++i) {
                const C3DDPoint x = p + (q - p) * (static_cast<double>(i) / steps);
                double d = reach;
                for (const OutlineSegment* s : nearby)
                    d = std::min(d, curvesamples::SegmentDist(CDPoint(x.x, x.y), s->a, s->b));
                worst = std::max(worst, x.z - d);
            }
        }
        first = end;
    }
    return worst;
}

} // namespace centrelinetest

using namespace centrelinetest;

TEST(CentreLine, LongRectangleGivesItsMiddleSegment)
{
    CRingArray rings;
    AddBox(rings, 0, 0, 20, 4);
    CentreRun run;
    RunCentre(run, rings, 0.0);
    ASSERT_EQ(run.engine.m_Nodes.GetSize(), 2);
    ASSERT_EQ(run.engine.m_Links.GetSize(), 1);
    const tagAXISSEGMENT& s = run.engine.m_Links[0];
    const double xs[2] = {std::fmin(s.ptStart.x, s.ptEnd.x), std::fmax(s.ptStart.x, s.ptEnd.x)};
    EXPECT_NEAR(xs[0], 2.0, 1e-6);
    EXPECT_NEAR(xs[1], 18.0, 1e-6);
    for (const C3DDPoint& p : {s.ptStart, s.ptEnd}) {
        EXPECT_NEAR(p.y, 2.0, 1e-6);
        EXPECT_NEAR(p.z, 2.0, 1e-6);
    }
    // The tool path of every side runs from its corner down the face and back up.
    ASSERT_EQ(run.engine.m_PathCounts.GetSize(), 1);
    EXPECT_GT(run.engine.m_PathCounts[0], 0u);
    EXPECT_EQ(run.para.GetSize(), 4);

    CRingArray out;
    run.engine.TraceCentreLines(out);
    ASSERT_EQ(out.GetRingNumbers(), 1);
}

TEST(CentreLine, RingGivesItsMiddleCircle)
{
    CRingArray rings;
    AddBezierCircle(rings, 0, 0, 10);
    AddBezierCircle(rings, 0, 0, 5);
    CRingArray region, out;
    region.Add(rings);
    GetSinglePath(nullptr, out, region, 0.01, 0.0);
    ASSERT_EQ(out.GetRingNumbers(), 1);
    const std::vector<CDPoint> pts = SamplePaths(out);
    ASSERT_GT(pts.size(), 50u);
    double turned = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        EXPECT_NEAR(std::hypot(pts[i].x, pts[i].y), 7.5, 0.03) << i;
        if (i > 0)
            turned += std::remainder(std::atan2(pts[i].y, pts[i].x) - std::atan2(pts[i - 1].y, pts[i - 1].x),
                                     2 * GEO_PI);
    }
    // One closed loop all the way round.
    EXPECT_NEAR(std::fabs(turned), 2 * GEO_PI, 0.05);
    CFigureArray figures;
    out.GetRing(figures, 0);
    EXPECT_EQ(figures[0].p0, figures[figures.GetSizes() - 1].p3);
}

TEST(CentreLine, NodesAreEquidistantFromTheirSurfaces)
{
    const CentreShape shapes[] = {
        {"rectangle", [](CRingArray& r) { AddBox(r, 0, 0, 20, 4); }},
        {"square", [](CRingArray& r) { AddBox(r, 0, 0, 10, 10); }},
        {"triangle", [](CRingArray& r) { AddPoly(r, {CDPoint(0, 0), CDPoint(12, 0), CDPoint(3, 7)}); }},
        {"L", [](CRingArray& r) {
             AddPoly(r, {CDPoint(0, 0), CDPoint(10, 0), CDPoint(10, 3), CDPoint(3, 3), CDPoint(3, 12), CDPoint(0, 12)});
         }},
        {"frame", [](CRingArray& r) {
             AddBox(r, 0, 0, 16, 12);
             AddBox(r, 4, 3, 12, 9);
         }},
        {"ring", [](CRingArray& r) {
             AddBezierCircle(r, 0, 0, 10);
             AddBezierCircle(r, 2, 1, 4);
         }},
        {"8", [](CRingArray& r) { MakeLetter(r, "8"); }},
    };
    for (const CentreShape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        CRingArray rings;
        shape.make(rings);
        CentreRun run;
        RunCentre(run, rings, 0.0);
        const C3DGraveCalc& e = run.engine;
        ASSERT_GT(e.m_Nodes.GetSize(), 0);
        for (INT_PTR k = 0; k < e.m_Nodes.GetSize(); ++k) {
            const tagAXISNODE& node = e.m_Nodes[k];
            EXPECT_GT(node.pt.z, 0.0);
            for (int s : node.nSurf) {
                ASSERT_GE(s, 0);
                EXPECT_NEAR(DistToTopEdge(e.m_Surfaces[s], node.pt), node.pt.z, 2e-4) << "node " << k;
            }
        }
        // Every surface's face is walked and gets its first node.
        for (INT_PTR s = 0; s < e.m_Surfaces.GetSize(); ++s)
            EXPECT_GE(e.m_Surfaces[s].nFirstNode, 0) << "surface " << s;
    }
}

TEST(CentreLine, GridListsEverySurfaceInItsOwnCells)
{
    CRingArray rings;
    AddPoly(rings, {CDPoint(0, 0), CDPoint(10, 0), CDPoint(10, 3), CDPoint(3, 3), CDPoint(3, 12), CDPoint(0, 12)});
    AddBezierCircle(rings, 0, 0, 3);
    CentreRun run;
    RunCentre(run, rings, 0.0);
    C3DGraveCalc& e = run.engine;
    e.BuildGrid();
    EXPECT_GE(e.m_nGridRows * e.m_nGridCols, e.m_Surfaces.GetSize());
    CWordArray found;
    for (int s = 0; s < static_cast<int>(e.m_Surfaces.GetSize()); ++s) {
        e.m_CurCells.RemoveAll();
        e.GetSurfaceCells(e.m_CurCells, s);
        found.RemoveAll();
        e.GetRingCellSurfaces(found, 0);
        bool listed = false;
        for (INT_PTR i = 0; i < found.GetSize(); ++i) {
            listed = listed || found[i] == s;
            if (i > 0) {
                EXPECT_LT(found[i - 1], found[i]);
            }
        }
        EXPECT_TRUE(listed) << "surface " << s;
    }
    // A horizontal top edge passes one cell per column it crosses.
    const double cell = e.m_dCellSize;
    e.m_CurCells.RemoveAll();
    e.GetSurfaceCells(e.m_CurCells, 0);
    const int firstCol = static_cast<int>(std::floor((0 - e.m_ptGridOrigin.x) / cell));
    const int lastCol = static_cast<int>(std::floor((10 - e.m_ptGridOrigin.x) / cell));
    for (INT_PTR i = 0; i < e.m_CurCells.GetSize(); ++i) {
        const int col = e.m_CurCells[i] % e.m_nGridCols;
        EXPECT_GE(col, firstCol);
        EXPECT_LE(col, lastCol);
        EXPECT_EQ(e.m_CurCells[i] / e.m_nGridCols, e.m_CurCells[0] / e.m_nGridCols);
    }
}

TEST(CentreLine, SegmentsAreLinkedChainedAndJoined)
{
    struct LinkCase {
        const char* name;
        std::vector<tagAXISSEGMENT> segments;
        int rings;
        int figures;  // of the first ring
        std::vector<tagAXISSEGMENT> corners = {};
    };
    const LinkCase cases[] = {
        // Three branches of equal slope meeting at one point: no link there,
        // and the two that continue each other most straightly are joined.
        {"junction",
         {Segment(0, 0, 2, 5, 0, 2), Segment(5, 0, 2, 10, 0.5, 2), Segment(5, 0, 2, 5, 5, 2)},
         2,
         2},
        // A closed chain is one ring that ends where it starts.
        {"loop",
         {Segment(0, 0, 1, 4, 0, 1), Segment(4, 4, 1, 4, 0, 1), Segment(4, 4, 1, 0, 4, 1), Segment(0, 4, 1, 0, 0, 1)},
         1,
         4},
        // A dangling branch dropping 1 over 2 leads into a corner and goes;
        // one dropping 0.9 over 2 stays.
        {"steep spur", {Segment(0, 0, 0.5, 2, 0, 1.5)}, 0, 0},
        {"gentle spur", {Segment(0, 0, 0.5, 2, 0, 1.4)}, 1, 1},
        // The same steep line with the lines into two corners branching from
        // its deep end is the shape's whole centre line: it stays.
        {"steep line the corners branch from",
         {Segment(0, 0, 0.5, 2, 0, 1.5)},
         1,
         1,
         {Segment(2, 0, 1.5, 3, 1, 0.5), Segment(2, 0, 1.5, 3, -1, 0.5)}},
        // Steep spurs that are all there is, branching from one point (a
        // square's diagonals) stay, joined straight across it.
        {"spurs alone",
         {Segment(0, 0, 2, 2, 2, 0.5), Segment(0, 0, 2, -2, 2, 0.5), Segment(0, 0, 2, -2, -2, 0.5),
          Segment(0, 0, 2, 2, -2, 0.5)},
         2,
         2},
        // Joined at both ends, a steep piece stays.
        {"steep between",
         {Segment(-3, 0, 1, 0, 0, 1), Segment(0, 0, 1, 2, 0, 2), Segment(2, 0, 2, 5, 0, 2), Segment(0, 0, 1, 0, -3, 1),
          Segment(2, 0, 2, 2, 3, 2)},
         3,
         3},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        C3DGraveCalc engine;
        for (const tagAXISSEGMENT& s : c.segments)
            engine.m_Links.Add(s);
        for (const tagAXISSEGMENT& s : c.corners)
            engine.m_CornerLinks.Add(s);
        CRingArray out;
        engine.TraceCentreLines(out);
        ASSERT_EQ(out.GetRingNumbers(), c.rings);
        if (c.rings == 0)
            continue;
        CFigureArray figures;
        out.GetRing(figures, 0);
        EXPECT_EQ(figures.GetSizes(), c.figures);
        for (int i = 1; i < figures.GetSizes(); ++i)
            EXPECT_EQ(figures[i].p0, figures[i - 1].p3);
        if (std::string(c.name) == "loop") {
            EXPECT_EQ(figures[0].p0, figures[figures.GetSizes() - 1].p3);
        }
        if (std::string(c.name) == "junction") {
            EXPECT_EQ(figures[0].p0, CDPoint(0, 0));
            EXPECT_EQ(figures[1].p3, CDPoint(10, 0.5));
        }
    }
}

TEST(CentreLine, LetterPathsStayInsideAndClearOfTheOutline)
{
    const double width = 0.4;
    // Latin letters and 中, 永 and 田 as GBK text.
    const char* letters[] = {"L", "O", "T", "8", "\xd6\xd0", "\xd3\xc0", "\xcc\xef"};
    for (const char* text : letters) {
        SCOPED_TRACE(text);
        CRingArray rings;
        MakeLetter(rings, text);
        const outlinegeometry::PolySet outline = outlinegeometry::FlattenAll(rings, 64);
        CRingArray out;
        EXPECT_EQ(GetSinglePath(nullptr, out, rings, width), 0);
        ASSERT_GT(out.GetRingNumbers(), 0);
        const std::vector<CDPoint> pts = SamplePaths(out);
        for (const CDPoint& p : pts) {
            ASSERT_TRUE(outlinegeometry::InSet(outline, p)) << p.x << "," << p.y;
            // The smoothing runs within 0.01 of the centre line.
            ASSERT_GE(outlinegeometry::DistToSet(p, outline), width - 0.03) << p.x << "," << p.y;
        }
    }
}

TEST(CentreLine, DepthBetweenTwoConesFollowsTheirCurve)
{
    // Two notches whose tips face each other across a gap of 2: the centre
    // line between the tips is straight in plan, but its depth, the distance
    // to the tips, is lowest between them and rises on both sides, so the
    // ends of the whole piece lie at one depth.
    CRingArray rings;
    AddPoly(rings, {CDPoint(0, -8), CDPoint(9.5, -8), CDPoint(10, 0), CDPoint(10.5, -8), CDPoint(20, -8),
                    CDPoint(20, 10), CDPoint(10.5, 10), CDPoint(10, 2), CDPoint(9.5, 10), CDPoint(0, 10)});
    CentreRun run;
    RunCentre(run, rings, 0.0);
    const C3DGraveCalc& e = run.engine;
    int between = 0;
    for (INT_PTR k = 0; k < e.m_Points.GetSize(); ++k) {
        const C3DDPoint& p = e.m_Points[k];
        if (std::fabs(p.y - 1) > 1e-6)
            continue;
        ++between;
        EXPECT_NEAR(p.z, std::hypot(1.0, p.x - 10), 1e-6) << p.x;
        EXPECT_GE(p.x, 5.05 - 1e-6);
        EXPECT_LE(p.x, 14.95 + 1e-6);
        // From 1 deep between the tips to 5.05 at either end, in steps no
        // longer in depth than the engine's step.
        const C3DDPoint& q = e.m_Points[k + 1 < e.m_Points.GetSize() ? k + 1 : k];
        if (std::fabs(q.y - 1) < 1e-6) {
            EXPECT_LT(std::fabs(q.z - p.z), 0.0254) << p.x;
        }
    }
    EXPECT_GT(between, 2 * 4.05 / 0.0254);
    EXPECT_LT(WorstOvercut(e, SegmentsOf(outlinegeometry::FlattenAll(rings, 1))), 1e-3);
}

TEST(CentreLine, ToolFollowingATextLineStaysInsideItsOutline)
{
    // 飞, 国 and e at 50 mm in GBK: cone pieces straight in plan and curved
    // in depth, and curved pieces of every kind.
    CRingArray rings;
    glyphtext::ZenHeiDC dc;
    ASSERT_TRUE(dc.IsOpen());
    ASSERT_TRUE(dc.AddText(rings, "\xb7\xc9\xb9\xfa" "e", 0, 0, 50));
    const outlinegeometry::PolySet outline = outlinegeometry::FlattenAll(rings, 64);
    const std::vector<OutlineSegment> segments = SegmentsOf(outline);
    const auto regions = regionlist::RegionsOf(rings);
    ASSERT_GE(regions.size(), 3u);
    CFigureArray figures;
    for (const auto& members : regions) {
        CRingArray region;
        for (INT_PTR i = 0; i < members->GetSize(); ++i) {
            rings.GetRing(figures, (*members)[i]);
            region.AddNewRing(figures);
        }
        CentreRun run;
        RunCentre(run, region, 0.0);
        ASSERT_GT(run.engine.m_Points.GetSize(), 0);
        // The engine works on the outline flattened within 0.01.
        EXPECT_LE(WorstOvercut(run.engine, segments), 0.01);
        for (INT_PTR k = 0; k < run.engine.m_Points.GetSize(); ++k) {
            const C3DDPoint& p = run.engine.m_Points[k];
            if (p.z > 0.01) {
                EXPECT_TRUE(outlinegeometry::InSet(outline, CDPoint(p.x, p.y))) << p.x << "," << p.y;
            }
        }
    }
}

TEST(CentreLine, EngineEndsOnDegenerateOutlines)
{
    const CentreShape shapes[] = {
        {"empty", [](CRingArray&) {}},
        {"two points", [](CRingArray& r) { AddPoly(r, {CDPoint(0, 0), CDPoint(5, 0)}); }},
        {"collinear", [](CRingArray& r) { AddPoly(r, {CDPoint(0, 0), CDPoint(5, 0), CDPoint(10, 0)}); }},
        {"repeated points", [](CRingArray& r) {
             AddPoly(r, {CDPoint(0, 0), CDPoint(0, 0), CDPoint(4, 0), CDPoint(4, 0), CDPoint(4, 4), CDPoint(0, 4)});
         }},
        {"tiny", [](CRingArray& r) { AddPoly(r, {CDPoint(0, 0), CDPoint(1e-6, 0), CDPoint(0, 1e-6)}); }},
        {"sliver", [](CRingArray& r) { AddBox(r, 0, 0, 100, 0.001); }},
        {"bow tie", [](CRingArray& r) { AddPoly(r, {CDPoint(0, 0), CDPoint(6, 6), CDPoint(6, 0), CDPoint(0, 6)}); }},
        {"spike", [](CRingArray& r) {
             AddPoly(r, {CDPoint(0, 0), CDPoint(6, 0), CDPoint(6, 3), CDPoint(20, 3.0001), CDPoint(6, 3.0002),
                         CDPoint(6, 6), CDPoint(0, 6)});
         }},
        {"overlapping copies", [](CRingArray& r) {
             AddBox(r, 0, 0, 8, 8);
             AddBox(r, 0, 0, 8, 8);
         }},
        {"hole touching outline", [](CRingArray& r) {
             AddBox(r, 0, 0, 10, 10);
             AddBox(r, 0, 3, 5, 6);
         }},
    };
    for (const CentreShape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        CRingArray rings;
        shape.make(rings);
        CRingArray out;
        EXPECT_EQ(GetSinglePath(nullptr, out, rings, 0.1), 0);
        for (const CDPoint& p : SamplePaths(out)) {
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        }
    }
}

// What the width leaves no line in is told as material no path reaches;
// no rings, no material.
TEST(CentreLine, WidthBeyondEveryStrokeLeavesNothing)
{
    const toolpathdamage::KeptFirings firings;
    CLeftOutPieces collected;
    CRingArray rings;
    AddBox(rings, 0, 0, 20, 4);
    CRingArray out;
    AddBox(out, 50, 50, 51, 51);
    EXPECT_EQ(GetSinglePath(nullptr, out, rings, 2.5), 0);
    EXPECT_EQ(out.GetRingNumbers(), 1);
    EXPECT_EQ(collected.GetUnreachedCount(), 1);
    EXPECT_EQ(firings.Firings().size(), 1u);
    CRingArray empty;
    EXPECT_EQ(GetSinglePath(nullptr, out, empty, 0.5), 0);
    EXPECT_EQ(out.GetRingNumbers(), 1);
    EXPECT_EQ(collected.GetUnreachedCount(), 1);
}
