// Engraving paths of rings that cross, overlap, coincide or wrap twice: each
// path kind (V-carving to the full width and to a flat bottom with its
// clearing tool, contour fill, hatch, outline engraving and single-line
// paths) is made as the engraving command makes it, and every cutting move
// is judged against the region the input rings fill, worked out here from
// those rings alone: the nonzero winding of the rings as they run, a ring
// that crosses nothing counted the way its nesting says. A tool may cut no
// nearer the outline than its reach at the depth it runs: z tan(half angle)
// for the V tool, its radius for a flat tool, and for the flat tool that
// clears a V-carve's floor its radius beyond the V's wall there.
#include <itempool/GraveManager.h>

#include "../../geomstore/tests/LoopRings.h"
#include "../../geomstore/tests/ToolPathDamage.h"
#include "../../geomstore/tests/VCarveCheck.h"
#include "GravePathLists.h"

#include <geomstore/SimpleRegion.h>
#include <geomstore/SinglePath.h>
#include <geomstore/ToolReach.h>

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace gravecrossingringstest {

using outlinegeometry::Poly;
using outlinegeometry::PolySet;
using looprings::Reversed;

const double HALF_ANGLE = 30.0;
// The V tool's tip is allowed for by half its smallest width, 0.1 mm; the
// paths follow the outline within the path precision, its curves are
// flattened within 0.01 mm.
const double V_TOLERANCE = 0.05 + 0.01;
const double FLAT_TOLERANCE = GRAVE_PATH_PRECISION + 0.01;
// A straight tool 1 mm across, and how deep the flat bottom lies.
const double FLAT_TOOL_WIDTH = 1.0;
const double FLOOR_DEPTH = 1.0;
const double SINGLE_LINE_WIDTH = 0.2;
const double SAMPLE_STEP = 0.01;

// A ring file: one "x y" point a line, rings apart by an empty line, each
// closed by repeating its first point.
PolySet LoadPointRings(const char* name)
{
    std::ifstream in(std::string(VX_TEST_DIR) + "/tests/data/engraving/" + name);
    PolySet rings(1);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        double x = 0, y = 0;
        if (fields >> x >> y) {
            rings.back().push_back(CDPoint(x, y));
        } else if (!rings.back().empty()) {
            rings.emplace_back();
        }
    }
    if (rings.back().empty())
        rings.pop_back();
    for (Poly& ring : rings) {
        if (ring.size() > 1 && ring.front() == ring.back())
            ring.pop_back();
    }
    return rings;
}

// The outer turn of the spiral wrapped twice: its first five points, closed
// where its fifth side crosses its last but one.
Poly OuterTurn(const Poly& spiral)
{
    const CDPoint a = spiral[4], b = spiral[5], c = spiral[10], d = spiral[11];
    const CDPoint r = b - a, q = d - c, w = c - a;
    const double t = (w.x * q.y - w.y * q.x) / (r.x * q.y - r.y * q.x);
    return {spiral[11], spiral[0], spiral[1], spiral[2], spiral[3], spiral[4], a + r * t};
}

void ToRings(CRingArray& out, const PolySet& polys)
{
    for (const Poly& poly : polys)
        outlinegeometry::AddPoly(out, poly);
}

Poly Box(double x0, double y0, double x1, double y1)
{
    return {CDPoint(x0, y0), CDPoint(x1, y0), CDPoint(x1, y1), CDPoint(x0, y1)};
}

// A set of rings with the region they fill: the rings the judge winds, each
// turned the way it counts (a ring that crosses nothing, turned by its
// nesting), and the area of that region.
struct RingCase {
    std::string name;
    PolySet rings;
    PolySet judged;
    double area;
};

// The paths of one kind, each with how far from its axis its tool cuts at
// a depth.
struct JudgedPaths {
    JudgedPaths(std::function<double(double)> r, double tol) : reach(std::move(r)), tolerance(tol) {}
    CArray<C3DDPoint> points;
    CWordArray marks;
    std::function<double(double)> reach;
    double tolerance;
};

enum PathKind { VCARVE_FULL, VCARVE_FLOOR_HATCH, VCARVE_FLOOR_CONTOURS, CONTOUR_FILL, HATCH, SINGLE_LINE, KIND_COUNT };

const char* const KIND_NAMES[] = {"V-carve to full width", "V-carve to a floor cleared by hatching",
                                  "V-carve to a floor cleared by contours", "contour fill", "hatch",
                                  "single-line paths"};

tagGRAVEKNIFEPARA FlatTool()
{
    tagGRAVEKNIFEPARA tool = gravepathlists::PointedTool();
    tool.nID = 2;
    tool.nType = 2;
    tool.dW1 = FLAT_TOOL_WIDTH;
    return tool;
}

tagGRAVEKNIFESTYLE StyleOf(PathKind kind)
{
    if (kind == VCARVE_FULL)
        return gravepathlists::ShippedVCarveStyle(100.0);
    tagGRAVEKNIFESTYLE style = gravepathlists::ShippedVCarveStyle(FLOOR_DEPTH);
    if (kind == VCARVE_FLOOR_HATCH || kind == VCARVE_FLOOR_CONTOURS) {
        style.secondMode = kind == VCARVE_FLOOR_HATCH ? 0 : 5;
        style.secondStep = 0.4;
        return style;
    }
    style = gravepathlists::OutlineStyle();
    style.mainMode = kind == CONTOUR_FILL ? 5 : 0;
    style.mainStep = 0.4;
    style.toolCompensation = 1;
    return style;
}

// A record's cutting paths: its 3D paths, and its rings as paths at the
// record's depth.
void AddRecordPaths(JudgedPaths& out, const tagGRAVEDATA& data)
{
    for (INT_PTR i = 0; i < data.PathPoints.GetSize(); ++i)
        out.points.Add(data.PathPoints[i]);
    out.marks.Append(data.PathCounts);
    const PolySet rings = outlinegeometry::FlattenAll(data.Rings, 16);
    for (const Poly& ring : rings) {
        for (size_t i = 0; i <= ring.size(); ++i)
            out.points.Add(C3DDPoint(ring[i % ring.size()].x, ring[i % ring.size()].y, data.Style.depth));
        out.marks.Add(static_cast<WORD>(ring.size() + 1));
    }
}

// The paths of the kind on the rings, made as the engraving command makes
// them, by tool; how many parts were left out goes to nLeftOut, how many
// parts of material no path reaches to nUnreached.
std::deque<JudgedPaths> MakePaths(PathKind kind, const CRingArray& source, int& nLeftOut, int& nUnreached)
{
    CRingArray rings;
    rings.Add(const_cast<CRingArray&>(source));
    std::deque<JudgedPaths> out;
    const double k = vcarvecheck::Slope(HALF_ANGLE);
    if (kind == SINGLE_LINE) {
        CLeftOutPieces leftOut;
        CRingArray lines;
        GetSinglePath(nullptr, lines, rings, SINGLE_LINE_WIDTH);
        nLeftOut = leftOut.GetCount();
        nUnreached = leftOut.GetUnreachedCount();
        out.emplace_back([](double) { return SINGLE_LINE_WIDTH; }, FLAT_TOLERANCE);
        // The lines are open: each ends where its last figure ends.
        for (int r = 0; r < lines.GetRingNumbers(); ++r) {
            Poly line = outlinegeometry::FlattenFigures(outlinegeometry::RingFigures(lines, r), 16);
            line.push_back(lines.GetFigure(r, lines.GetRingFigureNumber(r) - 1).p3);
            for (const CDPoint& p : line)
                out.back().points.Add(C3DDPoint(p.x, p.y, 1.0));
            out.back().marks.Add(static_cast<WORD>(line.size()));
        }
        return out;
    }
    CGraveManager manager;
    tagGRAVEKNIFESTYLE style = StyleOf(kind);
    tagGRAVEKNIFEPARA vTool = gravepathlists::ShippedVTool();
    tagGRAVEKNIFEPARA flatTool = FlatTool();
    const bool bV = kind <= VCARVE_FLOOR_CONTOURS;
    EXPECT_EQ(manager.PrepareGraveData(nullptr, rings, 1, style, bV ? vTool : flatTool, flatTool, 0, 0.0, 1), 1);
    nLeftOut = static_cast<int>(manager.GetLeftOutParts().GetSize());
    nUnreached = static_cast<int>(manager.GetUnreachedParts().GetSize());
    CObArray records;
    manager.GetGraveData(1, records);
    for (INT_PTR r = 0; r < records.GetSize(); ++r) {
        const tagGRAVEDATA& data = *static_cast<const tagGRAVEDATA*>(records[r]);
        const bool bVRecord = bV && data.nMode == 6;
        std::function<double(double)> reach;
        if (bVRecord)
            reach = [k](double z) { return z * k; };
        else if (bV)
            reach = [k](double z) { return FLAT_TOOL_WIDTH / 2 + z * k; };
        else
            reach = [](double) { return FLAT_TOOL_WIDTH / 2; };
        out.emplace_back(reach, bVRecord ? V_TOLERANCE : FLAT_TOLERANCE);
        AddRecordPaths(out.back(), data);
    }
    return out;
}

struct KindVerdict {
    double worstPast = 0;
    int cuttingPoints = 0;
    int leftOut = 0;
    int unreached = 0;
};

KindVerdict Judge(PathKind kind, const RingCase& c)
{
    CRingArray rings;
    ToRings(rings, c.rings);
    KindVerdict v;
    for (const JudgedPaths& paths : MakePaths(kind, rings, v.leftOut, v.unreached)) {
        vcarvecheck::ForEachMovePoint(paths.points, paths.marks, 1.0, [&](const C3DDPoint& p) { v.cuttingPoints += p.z > 0; });
        const double past = vcarvecheck::WorstReachBeyondWinding(paths.points, paths.marks, c.judged, paths.reach,
                                                                SAMPLE_STEP);
        v.worstPast = std::max(v.worstPast, past - paths.tolerance);
    }
    return v;
}

// How much shallower than the law the V tool's paths leave the region at
// points a step apart inside it (away from the tip's allowance): where a part
// of the region is not carved, its middle stays up to its whole depth.
double WorstUndercut(const JudgedPaths& paths, const PolySet& judged, double step)
{
    const double k = vcarvecheck::Slope(HALF_ANGLE);
    const vcarvecheck::ToolTrack track(paths.points, paths.marks, SAMPLE_STEP, 1.0);
    const PolySet outline = vcarvecheck::WindingOutline(judged);
    const vcarvecheck::OutlineWinding inside(judged, 0.5);
    const CDRect box = outlinegeometry::BoxOf(judged);
    double worst = 0;
    for (double y = box.top; y <= box.bottom; y += step) {
        for (double x = box.left; x <= box.right; x += step) {
            const CDPoint p(x, y);
            if (!inside(p))
                continue;
            const double law = outlinegeometry::DistToSet(p, outline) / k;
            if (law > 0.1)
                worst = std::max(worst, law - track.CarvedDepth(k, x, y));
        }
    }
    return worst;
}

std::vector<RingCase> FixtureCases()
{
    std::vector<RingCase> cases;
    const PolySet counter = LoadPointRings("counter_crossing_its_outline.txt");
    cases.push_back({"a counter running out through its outline", counter, counter, 368.0});
    const PolySet counters = LoadPointRings("two_counters_overlapping.txt");
    cases.push_back({"two counters overlapping", counters, counters, 0});
    // Where the inner turn ends it runs beside its start less than a
    // micrometre away, the other way: the crack between them is read shut,
    // and the region is what the outer turn bounds.
    const PolySet wrapped = LoadPointRings("ring_wrapped_twice.txt");
    cases.push_back({"a ring wrapped twice", wrapped, {OuterTurn(wrapped.front())}, 0});
    const Poly square = Box(0, 0, 20, 20);
    cases.push_back({"two squares coinciding, run opposite ways", {square, Reversed(square)}, {}, 0});
    cases.push_back({"two squares coinciding, run the same way", {square, square}, {square}, 400});
    // A hole run the same way as its outline stays a hole.
    const Poly hole = Box(6, 6, 14, 14);
    cases.push_back({"a hole run the same way as its outline", {square, hole}, {square, Reversed(hole)}, 336});
    cases.push_back({"a plain square", {square}, {square}, 400});
    return cases;
}

void ExpectWithinRegion(const RingCase& c)
{
    SCOPED_TRACE(c.name);
    for (int kind = 0; kind < KIND_COUNT; ++kind) {
        SCOPED_TRACE(KIND_NAMES[kind]);
        const KindVerdict v = Judge(static_cast<PathKind>(kind), c);
        EXPECT_LE(v.worstPast, 0.0);
        EXPECT_EQ(v.leftOut, 0);
        EXPECT_EQ(v.unreached, 0);
        if (c.judged.empty()) {
            EXPECT_EQ(v.cuttingPoints, 0);
        } else {
            EXPECT_GT(v.cuttingPoints, 0);
        }
    }
}

// The rings of the engraving fixtures, a plain square and squares drawn
// over each other: every kind keeps every move within the region and cuts
// where it holds material; an empty region gets no cutting move.
TEST(GraveCrossingRings, EveryPathKindKeepsToTheRegionTheRingsFill)
{
    for (const RingCase& c : FixtureCases())
        ExpectWithinRegion(c);
}

// The V tool carves the whole region to the law: the overlap of two counters
// (material: inside the outline and both counters) and the stub of a
// counter outside its outline among it.
TEST(GraveCrossingRings, TheVToolCarvesTheWholeRegion)
{
    const std::vector<RingCase> cases = FixtureCases();
    for (const RingCase& c : {cases[0], cases[1], cases[4], cases[5]}) {
        SCOPED_TRACE(c.name);
        CRingArray rings;
        ToRings(rings, c.rings);
        int nLeftOut = 0, nUnreached = 0;
        const std::deque<JudgedPaths> paths = MakePaths(VCARVE_FULL, rings, nLeftOut, nUnreached);
        ASSERT_EQ(paths.size(), 1u);
        EXPECT_LT(WorstUndercut(paths.front(), c.judged, 0.25), 0.3);
    }
}

CDPoint Turned(const CDPoint& p, const CDPoint& centre, double a)
{
    const CDPoint d = p - centre;
    return centre + CDPoint(d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a));
}

// A ring round the centre, counter-clockwise, its radius wavering between
// the two given, turns times round (a ring wrapped twice for 2).
Poly WavyRing(std::mt19937& rng, const CDPoint& centre, double rMin, double rMax, int n, int turns)
{
    std::uniform_real_distribution<double> radius(rMin, rMax);
    Poly ring;
    for (int k = 0; k < n * turns; ++k) {
        const double a = 6.283185307 * k / n;
        const double r = radius(rng) * (turns > 1 ? 1 + 0.5 * k / n : 1.0);
        ring.push_back(centre + CDPoint(std::cos(a), std::sin(a)) * r);
    }
    return ring;
}

Poly Moved(const Poly& p, const CDPoint& by)
{
    Poly out = p;
    for (CDPoint& q : out)
        q = q + by;
    return out;
}

// Seeded sets of each kind: a ring and a copy moved by a hair to a stroke's
// width; a ring and the same run the other way (nothing); an outline whose
// counter runs out through it; two counters that overlap; a ring wrapped
// twice; a ring and a copy turned about its centre. The rings all cross or
// run along each other, so each counts as it runs.
std::vector<RingCase> SearchCases(unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    const CDPoint c(15, 15);
    std::vector<RingCase> cases;
    const Poly a = WavyRing(rng, c, 6, 10, 9, 1);
    const double hair = std::pow(10.0, -4 + 3.7 * unit(rng));
    cases.push_back({"a copy moved by " + std::to_string(hair), {a, Moved(a, CDPoint(hair, hair * 0.6))},
                     {a, Moved(a, CDPoint(hair, hair * 0.6))}, 0});
    cases.push_back({"a ring and itself run the other way", {a, Reversed(a)}, {}, 0});
    const Poly outline = Box(0, 0, 30, 30);
    const double y = 8 + 14 * unit(rng);
    const Poly stub = Reversed(Box(10 + 10 * unit(rng), y, 34, y + 2 + 4 * unit(rng)));
    cases.push_back({"a counter running out", {outline, stub}, {outline, stub}, 0});
    const Poly first = Reversed(WavyRing(rng, CDPoint(12, 14), 3, 5, 7, 1));
    const Poly second = Reversed(WavyRing(rng, CDPoint(17, 16), 3, 5, 7, 1));
    cases.push_back({"two counters overlapping", {outline, first, second}, {outline, first, second}, 0});
    const Poly wrapped = WavyRing(rng, c, 5, 6, 7, 2);
    cases.push_back({"a ring wrapped twice", {wrapped}, {wrapped}, 0});
    Poly turned;
    for (const CDPoint& p : a)
        turned.push_back(Turned(p, c, 0.3 * unit(rng)));
    cases.push_back({"a copy turned", {a, turned}, {a, turned}, 0});
    return cases;
}

TEST(GraveCrossingRings, SeededSetsOfCrossingRingsKeepToTheirRegionInEveryKind)
{
    // 104634: a copy moved by 1e-4, which no point of either ring keeps
    // clear of. 431344: a copy moved by 0.03, whose union has one centre
    // line, steep where it runs into a corner a short side splits.
    for (unsigned seed : {7101u, 7102u, 7103u, 104634u, 431344u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        for (const RingCase& c : SearchCases(seed))
            ExpectWithinRegion(c);
    }
}

// A strip narrower than the flat tool gets no path: it is told, with its
// place; a strip the tool fits is not.
TEST(GraveCrossingRings, MaterialNoPathReachesIsTold)
{
    for (int nMode : {0, 5}) {
        for (double width : {0.6, 3.0}) {
            SCOPED_TRACE(std::to_string(nMode) + ", strip " + std::to_string(width));
            CGraveManager manager;
            tagGRAVEKNIFESTYLE style = StyleOf(nMode == 0 ? HATCH : CONTOUR_FILL);
            tagGRAVEKNIFEPARA tool = FlatTool();
            CRingArray rings;
            outlinegeometry::AddPoly(rings, Box(0, 0, 20, width));
            ASSERT_EQ(manager.PrepareGraveData(nullptr, rings, 4, style, tool, tool, 0, 0.0, 1), 1);
            const auto& parts = manager.GetUnreachedParts();
            if (width >= 2 * FLAT_TOOL_WIDTH) {
                EXPECT_EQ(parts.GetSize(), 0);
                continue;
            }
            ASSERT_EQ(parts.GetSize(), 1);
            EXPECT_EQ(parts[0].nEleID, 4);
            EXPECT_NEAR(parts[0].box.right, 20, 1e-3);
            EXPECT_NEAR(parts[0].box.bottom, width, 1e-3);
            manager.ClearLeftOutParts();
            EXPECT_EQ(manager.GetUnreachedParts().GetSize(), 0);
        }
    }
}

// A strip whose middle lies nearer its sides than the width gets no
// single-line path: it is told, with its place; a wider strip is not.
TEST(GraveCrossingRings, MaterialNoSingleLineReachesIsTold)
{
    for (double width : {0.3, 3.0}) {
        SCOPED_TRACE("strip " + std::to_string(width));
        CRingArray rings;
        outlinegeometry::AddPoly(rings, Box(0, 0, 20, width));
        const toolpathdamage::KeptFirings firings;
        CLeftOutPieces collected;
        CRingArray lines;
        GetSinglePath(nullptr, lines, rings, SINGLE_LINE_WIDTH);
        EXPECT_EQ(collected.GetCount(), 0);
        if (width > 2 * SINGLE_LINE_WIDTH) {
            EXPECT_GT(lines.GetRingNumbers(), 0);
            EXPECT_EQ(collected.GetUnreachedCount(), 0);
            EXPECT_TRUE(firings.Firings().empty());
            continue;
        }
        EXPECT_EQ(lines.GetRingNumbers(), 0);
        EXPECT_EQ(firings.Firings().size(), 1u);
        ASSERT_EQ(collected.GetUnreachedCount(), 1);
        const tagLEFTOUTPIECE& piece = collected.GetUnreached(0);
        EXPECT_NEAR(piece.box.left, 0, 1e-3);
        EXPECT_NEAR(piece.box.right, 20, 1e-3);
        EXPECT_NEAR(std::fabs(piece.box.bottom - piece.box.top), width, 1e-3);
    }
}

} // namespace gravecrossingringstest
