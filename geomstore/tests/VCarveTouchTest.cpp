// V-carving of regions whose rings touch at a point (holes corner to corner,
// a hole on the outer ring, three holes at one point, a ring on itself) or
// come near one another, of slits and of strokes that meet, in drawn shapes,
// in random regions and in lettering. The tool must keep the depth law on
// every move and stay inside the outline.
#include <geomstore/VCarve.h>

#include "OutlineFixtures.h"
#include "OutlineGeometry.h"
#include "RegionList.h"
#include "VCarveCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>

namespace vcarvetouchtest {

using outlinegeometry::AddBox;
using outlinegeometry::AddPoly;
using outlinegeometry::Poly;
using outlinegeometry::PolySet;

const double VCARVE_ANGLE = 30.0;
// The driver flattens curves within 0.01 mm and thins the points within as
// much again; curved ridge pieces are traced within m_dStep.
const double FLATTENING = 0.021;
const double MOVE_TOLERANCE = 0.0254 + 0.01;

CDPoint Dir(double a) { return CDPoint(std::cos(a), std::sin(a)); }

struct Carving {
    CArray<C3DDPoint> points;
    CWordArray marks;
    CArray<C3DDPoint> preview;
};

// Every region through the driver, with width 0 so that z is the depth below the outline.
void Carve(Carving& out, CRingArray& rings, double bottom)
{
    regionlist::CarveRegions(out.points, out.marks, rings, VCARVE_ANGLE, bottom, 0.0, &out.preview);
}

// How far the carving of a region strays from the depth law, carved to the
// full width of its strokes and with a flat bottom: the path points and the
// preview's, the moves, the moves outside the outline, and the area the tool
// that follows the paths leaves standing or cuts too deep.
struct CarveFigures {
    double pointLaw = 0;
    double moveLaw = 0;
    double moveOutside = 0;
    double undercut = 0;
    double overcut = 0;
    bool empty = false;

    bool WithinLaw() const
    {
        return !empty && pointLaw < FLATTENING && moveLaw < MOVE_TOLERANCE && moveOutside < MOVE_TOLERANCE &&
               undercut < 0.08 && overcut < 0.05;
    }
};

CarveFigures MeasureCarving(CRingArray& rings)
{
    const PolySet outline = outlinegeometry::FlattenAll(rings, 256);
    const vcarvecheck::OutlineDistance distance(outline, 1.0);
    const vcarvecheck::OutlineInside inside(outline, 0.5);
    const vcarvecheck::CarvingReference reference(outline, 0.5);
    CarveFigures f;
    for (double bottom : {100.0, 1.0}) {
        Carving run;
        Carve(run, rings, bottom);
        f.empty = f.empty || run.points.GetSize() == 0;
        f.pointLaw = std::max(f.pointLaw, vcarvecheck::WorstDepthLawError(run.points, outline, VCARVE_ANGLE, bottom));
        f.pointLaw = std::max(f.pointLaw, vcarvecheck::WorstDepthLawError(run.preview, outline, VCARVE_ANGLE, bottom));
        f.moveLaw = std::max(
            f.moveLaw, vcarvecheck::WorstMoveOvercut(run.points, run.marks, distance, VCARVE_ANGLE, bottom, 0.01));
        f.moveOutside =
            std::max(f.moveOutside, vcarvecheck::WorstMoveOutside(run.points, run.marks, inside, VCARVE_ANGLE, 0.01));
        const vcarvecheck::ToolTrack track(run.points, run.marks, 0.05, 1.0);
        const vcarvecheck::CarveReport carve = reference.Compare(track, VCARVE_ANGLE, bottom);
        f.undercut = std::max(f.undercut, carve.maxUndercut);
        f.overcut = std::max(f.overcut, carve.maxOvercut);
    }
    return f;
}

void ExpectCarvedByTheLaw(CRingArray& rings)
{
    const CarveFigures f = MeasureCarving(rings);
    EXPECT_FALSE(f.empty);
    EXPECT_LT(f.pointLaw, FLATTENING);
    EXPECT_LT(f.moveLaw, MOVE_TOLERANCE);
    EXPECT_LT(f.moveOutside, MOVE_TOLERANCE);
    EXPECT_LT(f.undercut, 0.08);
    EXPECT_LT(f.overcut, 0.05);
}

std::vector<CDPoint> Diamond(double cx, double cy, double rx, double ry)
{
    return {CDPoint(cx - rx, cy), CDPoint(cx, cy - ry), CDPoint(cx + rx, cy), CDPoint(cx, cy + ry)};
}

struct TouchCase {
    const char* name;
    // The shape with its rings touching, or the given gap apart.
    std::function<void(CRingArray&, double)> make;
};

std::vector<TouchCase> TouchCases()
{
    return {
        {"holes corner to corner",
         [](CRingArray& r, double g) {
             AddBox(r, 0, 0, 20, 20);
             AddBox(r, 4, 4, 10, 10);
             AddBox(r, 10 + g, 10 + g, 16, 16);
         }},
        {"hole corner on another hole's edge",
         [](CRingArray& r, double g) {
             AddBox(r, 0, 0, 20, 20);
             AddBox(r, 4, 4, 10, 10);
             AddPoly(r, Diamond(13 + g, 7, 3, 3));
         }},
        {"hole corner on the outer ring's edge",
         [](CRingArray& r, double g) {
             AddBox(r, 0, 0, 20, 20);
             AddPoly(r, Diamond(16 - g, 10, 4, 3));
         }},
        {"hole corner in the outer ring's notch",
         [](CRingArray& r, double g) {
             AddPoly(r, {CDPoint(0, 0), CDPoint(20, 0), CDPoint(20, 20), CDPoint(10, 12), CDPoint(0, 20)});
             AddPoly(r, Diamond(10, 9 - g, 1, 3));
         }},
        {"three holes at one point",
         [](CRingArray& r, double g) {
             AddBox(r, -10, -10, 10, 10);
             for (int k = 0; k < 3; ++k) {
                 const double a0 = k * 2.0944, a1 = a0 + 1.0472;
                 const CDPoint o = Dir(a0 + 0.5236) * g;
                 AddPoly(r, {o, o + Dir(a0) * 7, o + Dir(a1) * 7});
             }
         }},
        {"ring on itself",
         [](CRingArray& r, double g) {
             AddPoly(r, {CDPoint(0, 0), CDPoint(8, 0), CDPoint(8, 8), CDPoint(16 + g, 8), CDPoint(16 + g, 16),
                         CDPoint(8 + g, 16), CDPoint(8 + g, 8 + g), CDPoint(0, 8)});
         }},
        {"circle hole on a square hole's corner",
         [](CRingArray& r, double g) {
             AddBox(r, 0, 0, 24, 20);
             AddBox(r, 3, 6, 10, 13);
             outlinegeometry::AddBezierCircle(r, 15 + g, 9.5, 5);
         }},
    };
}

// The cases: touching at a point, and 0.1 mm apart for comparison.
TEST(VCarveTouch, RingsTouchingAtAPointKeepTheDepthLaw)
{
    for (const TouchCase& c : TouchCases()) {
        for (double gap : {0.0, 0.1}) {
            SCOPED_TRACE(std::string(c.name) + (gap > 0 ? ", 0.1 mm apart" : ", touching"));
            CRingArray rings;
            c.make(rings, gap);
            ExpectCarvedByTheLaw(rings);
        }
    }
}

// A random hole with its tip at p (a corner, or the end of an ellipse's
// axis, or a circle's extreme) and its body toward direction a.
void AddTipHole(CRingArray& rings, std::mt19937& rng, const CDPoint& p, double a, bool cornersOnly)
{
    std::uniform_real_distribution<double> size(2.5, 5.0), half(0.25, 0.7);
    const int kind = static_cast<int>(rng() % (cornersOnly ? 2 : 4));
    const double s = size(rng);
    if (kind == 0) {
        const double h = half(rng);
        AddPoly(rings, {p, p + Dir(a - h) * s, p + Dir(a + h) * s});
    } else if (kind == 1) {
        AddPoly(rings, {p, p + Dir(a - 0.7854) * s, p + Dir(a) * (s * 1.4142), p + Dir(a + 0.7854) * s});
    } else if (kind == 2) {
        const double rx = s * 0.6;
        rings.AddEllipse(p + Dir(a) * rx, rx, rx * half(rng) * 1.2, a + 3.14159265);
    } else {
        const double compass = std::round(a / 1.5707963) * 1.5707963;
        const double r = s * 0.5;
        const CDPoint c = p + Dir(compass) * r;
        outlinegeometry::AddBezierCircle(rings, c.x, c.y, r);
    }
}

// Whether two flattened rings cross.
bool PolysCross(const Poly& p, const Poly& q)
{
    auto orient = [](const CDPoint& a, const CDPoint& b, const CDPoint& c) {
        return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    };
    for (size_t a = 0; a < p.size(); ++a) {
        for (size_t b = 0; b < q.size(); ++b) {
            const CDPoint &p0 = p[a], &p1 = p[(a + 1) % p.size()], &q0 = q[b], &q1 = q[(b + 1) % q.size()];
            const double d1 = orient(p0, p1, q0), d2 = orient(p0, p1, q1);
            const double d3 = orient(q0, q1, p0), d4 = orient(q0, q1, p1);
            if (d1 * d2 < -1e-12 && d3 * d4 < -1e-12)
                return true;
        }
    }
    return false;
}

// No two rings cross, and every hole lies inside the outer ring and outside the other holes.
bool IsSoundRegion(CRingArray& rings)
{
    const PolySet polys = outlinegeometry::FlattenAll(rings, 64);
    for (size_t i = 0; i < polys.size(); ++i) {
        for (size_t j = i + 1; j < polys.size(); ++j) {
            if (PolysCross(polys[i], polys[j]))
                return false;
        }
    }
    for (size_t h = 1; h < polys.size(); ++h) {
        for (const CDPoint& v : polys[h]) {
            for (size_t o = 0; o < polys.size(); ++o) {
                if (o == h || outlinegeometry::DistToRing(v, polys[o]) < 1e-6)
                    continue;
                if ((o == 0) != outlinegeometry::InPoly(polys[o], v))
                    return false;
            }
        }
    }
    return true;
}

// An outer ring: a rectangle, an octagon or a rectangle with a notch; the
// points on it where a hole may touch it, with the way into the region there
// and how far the hole may turn from it.
struct OuterTouch {
    CDPoint at;
    double inward;
    double spread;
};

std::vector<OuterTouch> AddOuter(CRingArray& rings, int kind)
{
    if (kind == 0) {
        AddBox(rings, 0, 0, 40, 30);
        return {{CDPoint(20, 0), 1.5708, 0.8}, {CDPoint(40, 15), 3.1416, 0.8}, {CDPoint(13, 30), -1.5708, 0.8}};
    }
    if (kind == 1) {
        std::vector<CDPoint> octagon;
        for (int k = 0; k < 8; ++k)
            octagon.push_back(CDPoint(20, 15) + Dir(k * 0.7854 + 0.3927) * 18);
        AddPoly(rings, octagon);
        const CDPoint mid = (octagon[2] + octagon[3]) * 0.5;
        return {{mid, 3.1416 + 3 * 0.7854, 0.8}, {(octagon[6] + octagon[7]) * 0.5, 3 * 0.7854, 0.8}};
    }
    AddPoly(rings, {CDPoint(0, 0), CDPoint(40, 0), CDPoint(40, 30), CDPoint(20, 22), CDPoint(0, 30)});
    return {{CDPoint(20, 22), -1.5708, 0.3}, {CDPoint(0, 12), 0.0, 0.8}};
}

// One random region whose rings touch at a point: two holes tip to tip, a
// hole's tip on another hole's edge, a hole on the outer ring, or three holes
// at one point.
void MakeTouchingRegion(CRingArray& rings, std::mt19937& rng, int touch, double gap)
{
    std::uniform_real_distribution<double> x(12, 28), y(10, 20), turn(0, 6.2831853), tilt(-0.6, 0.6);
    const std::vector<OuterTouch> outer = AddOuter(rings, static_cast<int>(rng() % 3));
    const CDPoint p(x(rng), y(rng));
    const double a = turn(rng);
    // Each hole that touches stands gap further along its body.
    auto addTouching = [&](const CDPoint& at, double way, bool cornersOnly) {
        AddTipHole(rings, rng, at + Dir(way) * gap, way, cornersOnly);
    };
    if (touch == 0) {
        AddTipHole(rings, rng, p, a, false);
        addTouching(p, a + 3.14159265 + tilt(rng), false);
    } else if (touch == 1) {
        const double s = 4;
        AddPoly(rings, {p, p + Dir(a) * s, p + Dir(a) * s + Dir(a + 1.5708) * s, p + Dir(a + 1.5708) * s});
        addTouching(p + Dir(a) * (s / 2), a - 1.5708 + tilt(rng), false);
    } else if (touch == 2) {
        const OuterTouch& t = outer[rng() % outer.size()];
        addTouching(t.at, t.inward + tilt(rng) * t.spread, false);
    } else {
        for (int k = 0; k < 3; ++k)
            addTouching(p, a + k * 2.0944 + tilt(rng) * 0.3, true);
    }
}

// Random regions with holes moved to touch one another or the outer ring at
// a corner, in an edge's middle or at a curve's extreme. Each is compared
// with the same region with its touching holes 0.1 mm apart: where the
// engine carves that by the law, it must carve the touching one by the law too.
TEST(VCarveTouch, RandomRegionsWithTouchingRingsKeepTheDepthLaw)
{
    int checked = 0;
    for (unsigned seed = 1; checked < 24 && seed < 400; ++seed) {
        const int touch = checked % 4;
        CRingArray apart, touching;
        std::mt19937 rngApart(seed), rngTouching(seed);
        MakeTouchingRegion(apart, rngApart, touch, 0.1);
        MakeTouchingRegion(touching, rngTouching, touch, 0.0);
        if (!IsSoundRegion(apart) || !IsSoundRegion(touching) || !MeasureCarving(apart).WithinLaw())
            continue;
        ++checked;
        SCOPED_TRACE("seed " + std::to_string(seed) + ", touch kind " + std::to_string(touch));
        ExpectCarvedByTheLaw(touching);
    }
    EXPECT_EQ(checked, 24);
    // An ellipse hole whose axis's end stands on the outer ring's side at a
    // slant, so that its box stands a little out of the outer ring's.
    for (unsigned seed : {97266u, 200138u}) {
        SCOPED_TRACE("seed " + std::to_string(seed) + ", hole on the outer ring");
        CRingArray touching;
        std::mt19937 rng(seed);
        MakeTouchingRegion(touching, rng, 2, 0.0);
        ExpectCarvedByTheLaw(touching);
    }
}

// Glyphs, each at 30 mm to the em but the last, whose counters touch one
// another, the outline or their own ring at a point, in the faces found to
// have them (tests/data/outline/README.md); the hair of material a Kai
// stroke's ring runs out and back along bounds nothing to carve.
TEST(VCarveTouch, LetteringWithTouchingCountersKeepsTheDepthLaw)
{
    const char* glyphs[] = {"wqy_glyph_counters_touch.txt", "notoserif_glyph_counter_on_outline.txt",
                            "uming_glyph_ring_touches_itself.txt", "ukai_glyph_counter_hair.txt",
                            "wqy_ring_touches_itself_at_a_vertex.txt"};
    for (const char* glyph : glyphs) {
        SCOPED_TRACE(glyph);
        CRingArray rings;
        ASSERT_TRUE(outlinefixtures::LoadRings(rings, glyph));
        ExpectCarvedByTheLaw(rings);
    }
}

// Holes near one another or near the outer ring, and outlines where three or
// four surfaces meet in one point: a junction of three surfaces on a curve
// that is split in pieces, a ridge piece ending on its conic's axis, a line
// common to two planes that is nearly level (a notch whose sides run on in
// one line), ridges meeting just above the flat bottom. A curved outer ring
// around a hole is carved to its full width.
TEST(VCarveTouch, RingsNearOneAnotherKeepTheDepthLaw)
{
    const std::vector<CDPoint> notched = {CDPoint(0, 0), CDPoint(40, 0), CDPoint(40, 30), CDPoint(20, 22),
                                          CDPoint(0, 30)};
    // The triangle's tip stands under the circle's top, moved aside by dx.
    auto circleAndTriangle = [&](CRingArray& r, double dx) {
        AddPoly(r, notched);
        outlinegeometry::AddBezierCircle(r, 16.461423187622099, 17.261041889426888, 1.438618572823763);
        AddPoly(r, {CDPoint(16.461423149083735 - dx, 15.822769316602653),
                    CDPoint(13.122213570023098 - dx, 14.493591294778641),
                    CDPoint(15.777844752194655 - dx, 12.294348224683935)});
    };
    const std::vector<std::pair<const char*, std::function<void(CRingArray&)>>> shapes = {
        {"circle and triangle holes about 1 mm apart under a notch", [&](CRingArray& r) { circleAndTriangle(r, 1.0); }},
        {"circle and triangle holes about 0.1 mm apart under a notch",
         [&](CRingArray& r) { circleAndTriangle(r, 0.1); }},
        {"triangle and square holes in an octagon",
         [](CRingArray& r) {
             AddPoly(r, {CDPoint(35.705946, 21.505633), CDPoint(26.505575, 30.705970), CDPoint(13.494310, 30.705922),
                         CDPoint(4.294006, 21.505517), CDPoint(4.294102, 8.494252), CDPoint(13.494540, -0.706018),
                         CDPoint(26.505806, -0.705874), CDPoint(35.706042, 8.494598)});
             AddPoly(r, {CDPoint(17.881787, 8.451198), CDPoint(16.231455, 13.664871), CDPoint(12.252538, 9.312802)});
             AddPoly(r, {CDPoint(11.716397, 4.758747), CDPoint(13.177845, 6.171698), CDPoint(12.965855, 8.193403),
                         CDPoint(11.504403, 6.780456)});
         }},
        {"notch whose sides run on in one line",
         [](CRingArray& r) {
             AddPoly(r, {CDPoint(4.5708, 22.52), CDPoint(4.5714, 6.7048), CDPoint(13.7762, 6.7048),
                         CDPoint(12.3333, 4.8905), CDPoint(14.0667, 3.5143), CDPoint(16.2619, 6.3),
                         CDPoint(15.7667, 6.7048), CDPoint(24.0238, 6.7048), CDPoint(24.0238, 22.52)});
         }},
        {"circle holes 0.02 mm from the outer ring's edge",
         [](CRingArray& r) {
             AddBox(r, 0, 0, 40, 30);
             outlinegeometry::AddBezierCircle(r, 14.797149, 2.617488, 2.597390);
             outlinegeometry::AddBezierCircle(r, 26.412097, 4.660668, 4.640739);
         }},
        {"ellipse with a diamond hole",
         [](CRingArray& r) {
             r.AddEllipse(CDPoint(20, 15), 20, 15, 0.3);
             AddPoly(r, {CDPoint(12.0018, 17.2032), CDPoint(13.3643, 19.9769), CDPoint(10.5906, 21.3393),
                         CDPoint(9.2282, 18.5657)});
         }},
        {"circle with a diamond hole",
         [](CRingArray& r) {
             r.AddEllipse(CDPoint(20, 15), 10, 10, 0);
             AddPoly(r, {CDPoint(18, 17), CDPoint(20, 19), CDPoint(18, 21), CDPoint(16, 19)});
         }},
    };
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.first);
        CRingArray rings;
        shape.second(rings);
        ExpectCarvedByTheLaw(rings);
    }
}

// A random hole of one of four kinds (triangle, quadrilateral, circle,
// ellipse) of about the given size around c.
void AddRandomHole(CRingArray& rings, int kind, const CDPoint& c, double size, double turn, double aspect)
{
    if (kind == 0)
        AddPoly(rings, {c + Dir(turn) * size, c + Dir(turn + 2.0944 * aspect) * size, c + Dir(turn + 4.1888) * size});
    else if (kind == 1)
        AddPoly(rings, {c + Dir(turn) * size, c + Dir(turn + 1.5708) * (size * aspect), c + Dir(turn + 3.1416) * size,
                        c + Dir(turn + 4.7124) * (size * aspect)});
    else if (kind == 2)
        outlinegeometry::AddBezierCircle(rings, c.x, c.y, size);
    else
        rings.AddEllipse(c, size, size * aspect, turn);
}

// The last ring of a set, flattened.
Poly LastRing(CRingArray& rings)
{
    return outlinegeometry::FlattenAll(rings, 64).back();
}

// How far a hole stands from another ring (inside the outer ring, outside
// another hole), or -1 where it crosses it or stands on the wrong side.
double GapBetween(const Poly& ring, const Poly& hole, bool ringIsOuter)
{
    if (PolysCross(ring, hole) || ringIsOuter != outlinegeometry::InPoly(ring, hole[0]) ||
        (!ringIsOuter && outlinegeometry::InPoly(hole, ring[0])))
        return -1;
    double gap = 1e300;
    for (const CDPoint& p : hole)
        gap = std::min(gap, outlinegeometry::DistToRing(p, ring));
    for (const CDPoint& p : ring)
        gap = std::min(gap, outlinegeometry::DistToRing(p, hole));
    return gap;
}

// A random region: one of the outer rings above, or an ellipse or a circle,
// and two to four holes, each after the first moved along a random way from
// an earlier ring until it stands the given gap from it and no nearer to any
// other. False where no such region came out.
bool MakeRegionWithNearHoles(CRingArray& rings, std::mt19937& rng, double gap)
{
    std::uniform_real_distribution<double> unit(0, 1);
    const int outerKind = static_cast<int>(rng() % 5);
    const double outerTurn = unit(rng) * 3.1416;
    if (outerKind < 3)
        AddOuter(rings, outerKind);
    else if (outerKind == 3)
        rings.AddEllipse(CDPoint(20, 15), 20, 15, outerTurn);
    else
        outlinegeometry::AddBezierCircle(rings, 20, 15, 15);
    std::vector<Poly> placed = outlinegeometry::FlattenAll(rings, 64);
    std::vector<CDPoint> centres = {CDPoint(20, 15)};
    const int holes = 2 + static_cast<int>(rng() % 3);
    for (int h = 0; h < holes; ++h) {
        const int kind = static_cast<int>(rng() % 4);
        const double size = 1.5 + unit(rng) * 3.5, turn = unit(rng) * 6.2832, aspect = 0.4 + unit(rng) * 0.6;
        const int target = h == 0 ? -1 : static_cast<int>(rng() % placed.size());
        const CDPoint way = Dir(unit(rng) * 6.2832);
        CDPoint centre(12 + unit(rng) * 16, 9 + unit(rng) * 12);
        // Away from a hole the gap widens; away from the outer ring's middle it narrows.
        double lo = 0, hi = target == 0 ? 25 : 30;
        for (int step = 0; target >= 0 && step < 60; ++step) {
            const double t = (lo + hi) / 2;
            centre = centres[target] + way * t;
            CRingArray trial;
            AddRandomHole(trial, kind, centre, size, turn, aspect);
            const double g = GapBetween(placed[target], LastRing(trial), target == 0);
            const bool nearer = g < gap;
            if ((target == 0) == nearer)
                hi = t;
            else
                lo = t;
        }
        CRingArray trial;
        AddRandomHole(trial, kind, centre, size, turn, aspect);
        const Poly hole = LastRing(trial);
        for (size_t k = 0; k < placed.size(); ++k) {
            const double g = GapBetween(placed[k], hole, k == 0);
            if (g < gap * 0.98 || (static_cast<int>(k) == target && g > gap * 1.02))
                return false;
        }
        if (target < 0 && GapBetween(placed[0], hole, true) < 0.3)
            return false;
        AddRandomHole(rings, kind, centre, size, turn, aspect);
        placed.push_back(hole);
        centres.push_back(centre);
    }
    return true;
}

// Random regions with holes a little apart from one another or from the
// outer ring, from 0.02 to 2 mm.
TEST(VCarveTouch, RandomRegionsWithHolesNearOneAnotherKeepTheDepthLaw)
{
    const auto carve = [](unsigned seed, double gap) {
        std::mt19937 rng(seed);
        CRingArray rings;
        if (!MakeRegionWithNearHoles(rings, rng, gap))
            return false;
        SCOPED_TRACE("seed " + std::to_string(seed) + ", gap " + std::to_string(gap));
        ExpectCarvedByTheLaw(rings);
        return true;
    };
    int checked = 0;
    for (unsigned seed = 1; checked < 30 && seed < 400; ++seed)
        checked += carve(seed, std::vector<double>{0.02, 0.1, 0.5, 1.0, 2.0}[seed % 5]) ? 1 : 0;
    EXPECT_EQ(checked, 30);
    // A hole a tenth of a millimetre from both sides of a corner, across the
    // ridge the two sides share.
    EXPECT_TRUE(carve(97562u, 0.1));
}

// Glyphs at 30 mm to the em where strokes meet (tests/data/outline/README.md):
// a slit of no width runs from the outline into the joint of two strokes, its
// end a corner where the line doubles back; a bar ends on a stroke's side
// with both its corners level, and a small tooth stands on a stroke's edge,
// four surfaces meeting in one point at each; a stroke's two edges run a few
// millionths of a radian from parallel into a bar; a dot whose corner ridge
// is crossed twice within 0.3 mm, at distances along the edge that differ
// by rounding alone; a stroke where a ridge ends beside a corner cone's side,
// on the plane that touches the cone along it; a counter a few hundredths of
// a millimetre across beside a notch, flattened into corners that each turn
// by about a degree.
TEST(VCarveTouch, LetteringWhereStrokesMeetKeepsTheDepthLaw)
{
    for (const char* glyph : {"wqy_glyph_slit_at_stroke_joint.txt", "wqy_glyph_bar_ends_on_stroke_side.txt",
                              "wqy_glyph_tooth_on_stroke_edge.txt", "wqy_glyph_stroke_edges_nearly_parallel.txt",
                              "wqy_glyph_crossings_along_corner_ridge.txt", "wqy_glyph_end_beside_cone_side.txt",
                              "wqy_glyph_tiny_counter_beside_notch.txt"}) {
        SCOPED_TRACE(glyph);
        CRingArray rings;
        ASSERT_TRUE(outlinefixtures::LoadRings(rings, glyph));
        ExpectCarvedByTheLaw(rings);
    }
}

// An outer ring that runs out and back along itself bounds nothing: there is
// nothing to carve, and nothing beside it may be cut. A hole that does so is
// a slit in the material, which the carving keeps to.
TEST(VCarveTouch, RingOfNoAreaCarvesNothing)
{
    const std::vector<std::vector<CDPoint>> hairs = {
        {CDPoint(10.257, 12.390), CDPoint(10.405, 12.390)},
        {CDPoint(0, 0), CDPoint(5, 0), CDPoint(5, 3), CDPoint(5, 0)},
    };
    for (const auto& hair : hairs) {
        CRingArray rings;
        AddPoly(rings, hair);
        Carving run;
        Carve(run, rings, 100.0);
        EXPECT_EQ(run.points.GetSize(), 0);
    }
    CRingArray slit;
    AddBox(slit, 0, 0, 10, 8);
    AddPoly(slit, {CDPoint(3, 4.2), CDPoint(6, 4.2)});
    ExpectCarvedByTheLaw(slit);
}

} // namespace vcarvetouchtest
