// Boolean results where crossings fall on vertices, rings of one set touch
// each other or run along the other set, and curves meet in four points; and
// random sets checked by inclusion-exclusion of areas and point membership.
#include <geomstore/CalcPolyRelation.h>
#include <geomstore/FigureMeasure.h>
#include <geomstore/FigureSplit.h>
#include <geomstore/GlyphOutline.h>
#include <geomstore/TextOverlap.h>

#include <gtest/gtest.h>
#include <testkit/FontPasses.h>

#include <cmath>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "FillProbes.h"
#include "LetterFont.h"
#include "MergeRegions.h"
#include "NearCopies.h"
#include "OutlineFixtures.h"
#include "PolySets.h"

namespace {

using polysets::AddBox;
using polysets::AddPoly;
using polysets::kAllOps;
using polysets::Op;
using polysets::OP_A_MINUS_B;
using polysets::OP_B_MINUS_A;
using polysets::OP_INTERSECT;
using polysets::OP_UNION;
using polysets::PolySet;

using Ring = std::vector<tagFIGURE>;

void AddRing(CRingArray& rings, const Ring& ring)
{
    CFigureArray figs;
    for (const tagFIGURE& fig : ring)
        figs.Add(fig);
    rings.AddNewRing(figs);
}

// An ellipse (a circle when a = b) as two half arcs from the eccentric angle
// start, running counter-clockwise.
Ring HalfArcEllipse(CDPoint centre, double a, double b, double theta, double start = 0)
{
    const curvesamples::RefEllipse e{centre, a, b, theta};
    return {e.Figure(FIGURE_ARC, start, start + curvesamples::PI, 1),
            e.Figure(FIGURE_ARC, start + curvesamples::PI, start + 2 * curvesamples::PI, 1)};
}

void AddHalfArcEllipse(CRingArray& rings, CDPoint centre, double a, double b, double theta)
{
    AddRing(rings, HalfArcEllipse(centre, a, b, theta));
}

struct AreaCase {
    const char* name;
    std::function<void(CRingArray&, CRingArray&)> build;
    // Union, intersection, A minus B, B minus A.
    double areas[4];
};

} // namespace

TEST(PolyRelationBoolean, DegenerateMeetingsGiveTheExpectedAreas)
{
    const AreaCase cases[] = {
        // The whole ellipses meet in four points; the areas are exact values
        // of the true curves (polar integration about the circle's centre).
        {"circle and turned ellipse of half arcs",
         [](CRingArray& a, CRingArray& b) {
             AddHalfArcEllipse(a, CDPoint(0, 0), 4, 4, 0);
             AddHalfArcEllipse(b, CDPoint(0.5, 0.7), 5, 3, 0.3);
         },
         {57.9455, 39.4438, 10.8216, 7.6800}},
        {"two triangles touching a corner and each other",
         [](CRingArray& a, CRingArray& b) {
             AddBox(a, 0, 0, 10, 10);
             AddPoly(b, {CDPoint(10, 10), CDPoint(14, 12), CDPoint(12, 16)});
             AddPoly(b, {CDPoint(10, 10), CDPoint(8, 16), CDPoint(6, 12)});
         },
         {120, 0, 100, 20}},
        {"identical sets of two squares touching at a corner",
         [](CRingArray& a, CRingArray& b) {
             for (CRingArray* s : {&a, &b}) {
                 AddBox(*s, 0, 0, 10, 10);
                 AddBox(*s, 10, 10, 20, 20);
             }
         },
         {200, 200, 0, 0}},
        {"a square and the same square running the other way",
         [](CRingArray& a, CRingArray& b) {
             AddBox(a, 0, 0, 2, 2);
             AddPoly(b, {CDPoint(0, 0), CDPoint(0, 2), CDPoint(2, 2), CDPoint(2, 0)});
         },
         {4, 4, 0, 0}},
        {"rings of one set sharing an edge the other set runs along",
         [](CRingArray& a, CRingArray& b) {
             AddBox(a, 1, 0, 4, 3);
             AddBox(a, 2, 3, 4, 5);
             AddBox(b, 1, 1, 5, 3);
         },
         {15, 6, 7, 2}},
    };
    for (const AreaCase& c : cases) {
        SCOPED_TRACE(c.name);
        CRingArray A;
        CRingArray B;
        c.build(A, B);
        for (Op op : kAllOps)
            EXPECT_NEAR(polysets::ResultArea(A, B, op, 2048), c.areas[op], 0.005) << "op " << op;
    }
}

namespace {

// Rectangles on a small integer grid that do not overlap one another, so
// they share edges and corners often.
void AddGridRects(CRingArray& rings, std::mt19937& gen)
{
    std::uniform_int_distribution<int> coord(0, 6);
    std::uniform_int_distribution<int> count(1, 3);
    std::vector<CDRect> taken;
    const int n = count(gen);
    for (int tries = 0; static_cast<int>(taken.size()) < n && tries < 50; ++tries) {
        int x0 = coord(gen), x1 = coord(gen), y0 = coord(gen), y1 = coord(gen);
        if (x0 == x1 || y0 == y1)
            continue;
        const CDRect r(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1));
        bool overlaps = false;
        for (const CDRect& t : taken)
            overlaps = overlaps || (r.left < t.right && t.left < r.right && r.top < t.bottom && t.top < r.bottom);
        if (overlaps)
            continue;
        taken.push_back(r);
        AddBox(rings, r.left, r.top, r.right, r.bottom);
    }
}

// A smooth closed Bezier ring round a centre: points at random radii joined
// with tangents across their neighbours, so the ring never crosses itself.
void AddBlob(CRingArray& rings, std::mt19937& gen, CDPoint centre)
{
    std::uniform_real_distribution<double> radius(1.0, 2.0);
    const int n = 6;
    std::vector<CDPoint> pts;
    for (int k = 0; k < n; ++k) {
        const double t = k * 2 * curvesamples::PI / n;
        const double r = radius(gen);
        pts.push_back(CDPoint(centre.x + r * std::cos(t), centre.y + r * std::sin(t)));
    }
    CArray<CDPoint, CDPoint> ctrl;
    for (int k = 0; k < n; ++k) {
        const CDPoint& prev = pts[(k + n - 1) % n];
        const CDPoint& p = pts[k];
        const CDPoint& next = pts[(k + 1) % n];
        const CDPoint& after = pts[(k + 2) % n];
        ctrl.Add(p);
        ctrl.Add(CDPoint(p.x + (next.x - prev.x) / 6, p.y + (next.y - prev.y) / 6));
        ctrl.Add(CDPoint(next.x - (after.x - p.x) / 6, next.y - (after.y - p.y) / 6));
    }
    ctrl.Add(pts[0]);
    rings.AddBezier(ctrl);
}

// Every figure turned by the angle about the point.
void AddTurned(CRingArray& out, const CRingArray& in, CDPoint about, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    auto turn = [&](CDPoint& p) {
        const double x = p.x - about.x, y = p.y - about.y;
        p = CDPoint(about.x + x * c - y * s, about.y + x * s + y * c);
    };
    for (int r = 0; r < in.GetRingNumbers(); ++r) {
        CFigureArray figs;
        in.GetRing(figs, r);
        for (int f = 0; f < figs.GetSizes(); ++f) {
            tagFIGURE& fig = figs.ElementAt(f);
            turn(fig.p0);
            turn(fig.p1);
            turn(fig.p2);
            turn(fig.p3);
        }
        out.AddNewRing(figs);
    }
}

struct PropertyFixture {
    CRingArray A;
    CRingArray B;
    std::string name;
};

// Inclusion-exclusion of the four areas, and membership of every result on a
// grid of points that keep clear of both inputs' boundaries.
void CheckProperty(PropertyFixture& p, int samples)
{
    SCOPED_TRACE(p.name);
    const PolySet pa = polysets::Flatten(p.A, samples);
    const PolySet pb = polysets::Flatten(p.B, samples);
    const double areaA = polysets::EvenOddArea(pa);
    const double areaB = polysets::EvenOddArea(pb);
    const double tol = 1e-4 * (areaA + areaB) + 1e-9;

    double areas[4];
    CDRect box;
    box.UnionRect(p.A.GetOutRect(), p.B.GetOutRect());
    const double clearance = 2e-3 * std::max(box.right - box.left, box.bottom - box.top);
    const int grid = 17;
    for (Op op : kAllOps) {
        CRingArray out;
        polysets::RunOp(p.A, p.B, op, out);
        const PolySet res = polysets::Flatten(out, samples);
        areas[op] = polysets::EvenOddArea(res);
        EXPECT_NEAR(areas[op], polysets::RegionArea(pa, pb, op), tol) << "op " << op;
        int wrong = 0;
        for (int i = 0; i < grid; ++i) {
            for (int j = 0; j < grid; ++j) {
                const CDPoint q(box.left + (box.right - box.left) * (i + 0.5137) / grid,
                                box.top + (box.bottom - box.top) * (j + 0.4719) / grid);
                if (polysets::NearBoundary(pa, q, clearance) || polysets::NearBoundary(pb, q, clearance))
                    continue;
                const bool want = polysets::Expected(op, polysets::InSet(pa, q), polysets::InSet(pb, q));
                wrong += polysets::InSet(res, q) != want ? 1 : 0;
            }
        }
        EXPECT_EQ(wrong, 0) << "op " << op;
    }
    EXPECT_NEAR(areas[OP_UNION] + areas[OP_INTERSECT], areaA + areaB, tol);
    EXPECT_NEAR(areas[OP_A_MINUS_B], areaA - areas[OP_INTERSECT], tol);
    EXPECT_NEAR(areas[OP_B_MINUS_A], areaB - areas[OP_INTERSECT], tol);
}


// A ring taken over by the other set: as it is, run backwards, started at
// another figure, or cut at other places.
enum RingReuse { REUSE_SAME, REUSE_REVERSED, REUSE_OTHER_START, REUSE_CUT_ELSEWHERE, REUSE_KINDS };

const char* const kReuseNames[] = {"the same", "reversed", "started elsewhere", "cut elsewhere"};

Ring RingOf(const CRingArray& rings, int r)
{
    Ring ring;
    for (int f = 0; f < rings.GetRingFigureNumber(r); ++f)
        ring.push_back(rings.GetFigure(r, f));
    return ring;
}

// The ring run the other way: the figures in reverse order, each reversed.
Ring Reversed(const Ring& ring)
{
    Ring out(ring.rbegin(), ring.rend());
    for (tagFIGURE& fig : out) {
        std::swap(fig.p0, fig.p3);
        if (fig.nType == FIGURE_BEZIER)
            std::swap(fig.p1, fig.p2);
        if (fig.nType == FIGURE_ARC)
            fig.nDirect = fig.nDirect ? 0 : 1;
    }
    return out;
}

// A line or a Bezier split at the parameter t, by de Casteljau for the Bezier.
void SplitFigure(const tagFIGURE& fig, double t, tagFIGURE& head, tagFIGURE& tail)
{
    auto mix = [t](const CDPoint& a, const CDPoint& b) { return a * (1 - t) + b * t; };
    head = fig;
    tail = fig;
    if (fig.nType == FIGURE_LINE) {
        head.p3 = tail.p0 = mix(fig.p0, fig.p3);
        return;
    }
    const CDPoint a = mix(fig.p0, fig.p1), b = mix(fig.p1, fig.p2), c = mix(fig.p2, fig.p3);
    const CDPoint ab = mix(a, b), bc = mix(b, c);
    head.p1 = a;
    head.p2 = ab;
    head.p3 = tail.p0 = mix(ab, bc);
    tail.p1 = bc;
    tail.p2 = c;
}

// The ring started at figure k.
Ring StartedAt(const Ring& ring, size_t k)
{
    Ring out;
    for (size_t i = 0; i < ring.size(); ++i)
        out.push_back(ring[(k + i) % ring.size()]);
    return out;
}

// The ring with figure k split at t, starting at the cut.
Ring CutRingAt(const Ring& ring, size_t k, double t)
{
    Ring out = StartedAt(ring, k);
    tagFIGURE head, tail;
    SplitFigure(out[0], t, head, tail);
    out[0] = tail;
    out.push_back(head);
    return out;
}

// A star-shaped polygon round a centre.
Ring StarPolygon(std::mt19937& gen, CDPoint centre)
{
    std::uniform_real_distribution<double> radius(3.0, 6.0);
    std::vector<CDPoint> pts;
    for (int k = 0; k < 6; ++k) {
        const double t = k * 2 * curvesamples::PI / 6;
        const double r = radius(gen);
        pts.push_back(CDPoint(centre.x + r * std::cos(t), centre.y + r * std::sin(t)));
    }
    CRingArray rings;
    AddPoly(rings, pts);
    return RingOf(rings, 0);
}

// The shared ring of a trial: an ellipse of half arcs, a Bezier blob or a
// polygon, and another cut of it: the ellipse from another angle, the others
// with one figure split.
struct SharedRing {
    Ring figs;
    Ring cutElsewhere;
    std::string kind;
};

SharedRing MakeSharedRing(std::mt19937& gen, int kind)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    SharedRing ring;
    if (kind == 0 || kind == 3) {
        const double a = 5 + 15 * unit(gen);
        const double b = kind == 3 ? a : a * (0.3 + 0.7 * unit(gen));
        const double theta = unit(gen) * curvesamples::PI;
        const double start = unit(gen) * 2 * curvesamples::PI;
        ring.kind = kind == 3 ? "circle" : "ellipse";
        ring.figs = HalfArcEllipse(CDPoint(0, 0), a, b, theta, start);
        ring.cutElsewhere = HalfArcEllipse(CDPoint(0, 0), a, b, theta, start + 0.2 + 2.8 * unit(gen));
        return ring;
    }
    CRingArray rings;
    if (kind == 1) {
        ring.kind = "Bezier blob";
        AddBlob(rings, gen, CDPoint(0, 0));
        ring.figs = RingOf(rings, 0);
    } else {
        ring.kind = "polygon";
        ring.figs = StarPolygon(gen, CDPoint(0, 0));
    }
    const size_t k = std::uniform_int_distribution<size_t>(0, ring.figs.size() - 1)(gen);
    ring.cutElsewhere = CutRingAt(ring.figs, k, 0.2 + 0.6 * unit(gen));
    return ring;
}

Ring Reused(const SharedRing& ring, RingReuse reuse, std::mt19937& gen)
{
    switch (reuse) {
    case REUSE_SAME:
        return ring.figs;
    case REUSE_REVERSED:
        return Reversed(ring.figs);
    case REUSE_OTHER_START:
        return StartedAt(ring.figs, std::uniform_int_distribution<size_t>(1, ring.figs.size() - 1)(gen));
    default:
        return gen() % 2 ? Reversed(ring.cutElsewhere) : ring.cutElsewhere;
    }
}

// A square one of whose sides crosses the ring a short way before the end
// of one of its figures, at a shallow angle to the ring; returns that way.
double AddSquareCrossingNearCut(CRingArray& rings, const Ring& ring, std::mt19937& gen)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    tagFIGURE fig = ring[std::uniform_int_distribution<size_t>(0, ring.size() - 1)(gen)];
    const double before = 0.001 * std::pow(50.0, unit(gen));
    CDPoint at;
    CDPoint dir;
    GetFigurePoint(fig, at, dir, GetLineLength(fig) - before);
    const double slant = (0.1 + 0.5 * unit(gen)) * (gen() % 2 ? 1 : -1);
    const double c = std::cos(slant), s = std::sin(slant), len = dir.GetLength();
    const CDPoint u((dir.x * c - dir.y * s) / len, (dir.x * s + dir.y * c) / len);
    const CDPoint n = CDPoint(-u.y, u.x) * (gen() % 2 ? 1.0 : -1.0);
    const double h = 3;
    AddPoly(rings, {at - u * h, at + u * h, at + u * h + n * (2 * h), at - u * h + n * (2 * h)});
    return before;
}

} // namespace

TEST(PolyRelationBoolean, RandomGridRectanglesKeepInclusionExclusion)
{
    std::mt19937 gen(240611);
    for (int trial = 0; trial < 40; ++trial) {
        PropertyFixture p;
        p.name = "rectangles " + std::to_string(trial);
        AddGridRects(p.A, gen);
        AddGridRects(p.B, gen);
        CheckProperty(p, 1);
    }
}

TEST(PolyRelationBoolean, RandomBezierBlobsKeepInclusionExclusion)
{
    std::mt19937 gen(240612);
    std::uniform_real_distribution<double> shift(-1.5, 1.5);
    for (int trial = 0; trial < 12; ++trial) {
        PropertyFixture p;
        p.name = "blobs " + std::to_string(trial);
        AddBlob(p.A, gen, CDPoint(0, 0));
        AddBlob(p.B, gen, CDPoint(shift(gen), shift(gen)));
        if (trial % 3 == 0)
            AddBlob(p.B, gen, CDPoint(6 + shift(gen), shift(gen)));
        CheckProperty(p, 256);
    }
}

TEST(PolyRelationBoolean, ShiftedAndTurnedLettersKeepInclusionExclusion)
{
    CLetterFontDC font;
    ASSERT_TRUE(font.IsReady());
    std::mt19937 gen(240613);
    std::uniform_int_distribution<int> shift(-12, 12);
    std::uniform_real_distribution<double> angle(-0.6, 0.6);
    const char letters[] = "BRg8&@aeQ";
    for (int trial = 0; trial < 18; ++trial) {
        const char c = letters[trial % (sizeof letters - 1)];
        PropertyFixture p;
        ASSERT_EQ(1, GetEnglishTTFTextBorder(p.A, font.DC(), POINT{0, 0}, &c, 1));
        if (trial % 2 == 0) {
            const int dx = trial < 2 ? 0 : shift(gen);
            const int dy = trial < 2 ? 0 : shift(gen);
            p.name = std::string("letter ") + c + " moved by " + std::to_string(dx) + ", " + std::to_string(dy);
            ASSERT_EQ(1, GetEnglishTTFTextBorder(p.B, font.DC(), POINT{dx, dy}, &c, 1));
        } else {
            const double a = angle(gen);
            p.name = std::string("letter ") + c + " turned by " + std::to_string(a);
            AddTurned(p.B, p.A, CDPoint(30 + shift(gen), 50 + shift(gen)), a);
        }
        CheckProperty(p, 64);
    }
}

// Chinese letters and copies of them moved by whole units, where crossings
// fall within 1e-4 of a vertex of the other copy or close a sliver thinner
// than 2e-3 between the copies.
TEST(PolyRelationBoolean, LettersWithCrossingsNextToVertices)
{
    struct LetterCase {
        const char* letter;
        int height;
        int dx;
        int dy;
    };
    const LetterCase cases[] = {
        {"民", 100, -35, 0},
        {"路", 37, -2, 5},
    };
    for (const LetterCase& c : cases) {
        CLetterFontDC font(c.height);
        ASSERT_TRUE(font.IsReady());
        PropertyFixture p;
        p.name = "letter at height " + std::to_string(c.height);
        const unsigned char* letter = reinterpret_cast<const unsigned char*>(c.letter);
        ASSERT_EQ(1, GetTTFTextBorder(p.A, font.DC(), POINT{0, 0}, letter, 2));
        ASSERT_EQ(1, GetTTFTextBorder(p.B, font.DC(), POINT{c.dx, c.dy}, letter, 2));
        CheckProperty(p, 64);
    }
}

// A ring of one set taken over by the other, the same, reversed, started at
// another figure or cut elsewhere, alone or as a hole in a square, and in
// some trials a third ring crossing it just before a cut.
TEST(PolyRelationBoolean, RingsSharedByBothSetsKeepInclusionExclusion)
{
    std::mt19937 gen(240614);
    for (int trial = 0; trial < 48; ++trial) {
        const SharedRing ring = MakeSharedRing(gen, trial % 4);
        const RingReuse reuse = static_cast<RingReuse>((trial / 4) % REUSE_KINDS);
        PropertyFixture p;
        p.name = ring.kind + " " + kReuseNames[reuse] + " " + std::to_string(trial);
        if (trial % 5 == 1) {
            CRingArray alone;
            AddRing(alone, ring.figs);
            const CDRect box = alone.GetOutRect();
            AddBox(p.A, box.left - 2, box.top - 2, box.right + 2, box.bottom + 2);
            p.name += ", a hole in a square";
        }
        AddRing(p.A, ring.figs);
        AddRing(p.B, Reused(ring, reuse, gen));
        if (trial % 3 != 0) {
            const double before = AddSquareCrossingNearCut(trial % 2 ? p.B : p.A, ring.figs, gen);
            p.name += ", crossed " + std::to_string(before) + " before a cut";
        }
        CheckProperty(p, 256);
    }
}

// A circle of half arcs in A, the same circle run the other way and cut
// elsewhere in B with a rectangle whose side crosses the circle a short way
// before one of A's cuts, at a shallow angle.
TEST(PolyRelationBoolean, SameCircleCrossedJustBeforeACut)
{
    const double r = 40;
    const double cut = 0.15;
    for (double before : {0.0005, 0.001, 0.005, 0.02, 0.05}) {
        PropertyFixture p;
        p.name = "crossed " + std::to_string(before) + " before the cut";
        AddRing(p.A, HalfArcEllipse(CDPoint(0, 0), r, r, 0, cut));
        AddRing(p.B, Reversed(HalfArcEllipse(CDPoint(0, 0), r, r, 0, -1)));
        const double side = r * std::cos(cut - before / r);
        AddBox(p.B, -20, -30, side, 30);
        CheckProperty(p, 1024);
    }
}

namespace {

// Every figure moved by the offset.
void AddMoved(CRingArray& out, const CRingArray& in, CDPoint offset)
{
    for (int r = 0; r < in.GetRingNumbers(); ++r) {
        CFigureArray figs;
        in.GetRing(figs, r);
        for (int f = 0; f < figs.GetSizes(); ++f) {
            tagFIGURE& fig = figs.ElementAt(f);
            fig.p0 += offset;
            fig.p1 += offset;
            fig.p2 += offset;
            fig.p3 += offset;
        }
        out.AddNewRing(figs);
    }
}

double Perimeter(const PolySet& set)
{
    double length = 0;
    for (const polysets::Poly& p : set)
        for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
            length += (p[i] - p[j]).GetLength();
    return length;
}

// Each result against the area of its region measured on the flattened
// sets, and the four results against each other. A sliver between near
// copies thinner than the relation's coincidence width may go to either
// side of it: the areas are held to the area of a band half that wide along
// the outlines, or as wide as the copies lie apart when that is more.
void CheckAgainstRegions(CRingArray& A, CRingArray& B, double apart = 0, int samples = 64)
{
    const double kSliverWidth = std::max(1e-3, apart);
    const PolySet pa = polysets::Flatten(A, samples);
    const PolySet pb = polysets::Flatten(B, samples);
    const double tol = kSliverWidth * (Perimeter(pa) + Perimeter(pb)) + 1e-6;
    double areas[4];
    for (Op op : kAllOps) {
        areas[op] = polysets::ResultArea(A, B, op, samples);
        EXPECT_NEAR(areas[op], polysets::RegionArea(pa, pb, op), tol) << "op " << op;
    }
    const double areaA = polysets::EvenOddArea(pa);
    const double areaB = polysets::EvenOddArea(pb);
    EXPECT_NEAR(areas[OP_UNION] + areas[OP_INTERSECT], areaA + areaB, tol);
    EXPECT_NEAR(areas[OP_A_MINUS_B], areaA - areas[OP_INTERSECT], tol);
    EXPECT_NEAR(areas[OP_B_MINUS_A], areaB - areas[OP_INTERSECT], tol);
}

} // namespace

// Letters of several faces against exact copies and against copies moved by
// 1e-6 to 1e-3 in any direction, where nodes of one copy lie a hair from the
// other's outline and outlines run along each other a hair apart.
TEST(PolyRelationBoolean, LettersAgainstNearCopiesKeepEveryRegion)
{
    const LetterFace faces[] = {
        {"WenQuanYi Zen Hei", "鑫永路民爨鹰龍", 2},
        {"WenQuanYi Micro Hei", "鑫永路民爨鹰龍", 2},
        {"DejaVu Serif", "B&@8gQRaes", 1},
        {"Liberation Serif", "B&@8gQRaes", 1},
    };
    std::mt19937 gen(590001);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int trial = 0; trial < 40; ++trial) {
        const LetterFace& face = faces[trial % 4];
        CRingArray A;
        const int pick = RandomLetter(A, face, gen);
        ASSERT_GE(pick, 0) << face.name << " is not installed";
        // One trial in three an exact copy.
        const double dist = trial % 3 == 0 ? 0 : std::pow(10.0, -6 + 3 * unit(gen));
        const double angle = 2 * curvesamples::PI * unit(gen);
        CRingArray B;
        AddMoved(B, A, CDPoint(dist * std::cos(angle), dist * std::sin(angle)));
        SCOPED_TRACE(std::string(face.name) + " letter " + std::to_string(pick) + " moved by " +
                     std::to_string(dist));
        CheckAgainstRegions(A, B);
    }
}

// A brush-style letter whose outline crosses itself in two small loops, in
// both sets: identical rings that cross themselves are one region.
TEST(PolyRelationBoolean, SameBrushLetterWithLoopsIsOneRegion)
{
    CRingArray A;
    ASSERT_TRUE(outlinefixtures::LoadRings(A, "xin_brush_8mm.txt"));
    CRingArray B;
    B.Add(A);
    CheckAgainstRegions(A, B);
}

namespace {

// The four results of one relation run, each measured by its even-odd area
// on the flattened rings.
void MeasureAllResults(CRingArray& A, CRingArray& B, int samples, double areas[4])
{
    CRingArray out[4];
    nearcopies::RunAllOps(A, B, out);
    for (Op op : kAllOps)
        areas[op] = polysets::EvenOddArea(polysets::Flatten(out[op], samples));
}

} // namespace

// The brush letter against copies of itself moved 3e-5 to 1e-3 in 32
// directions: near copies cross each other round its loops at different
// nodes, and at a sharp tip where the outline folds back over itself a hair
// wide. Each copy has the letter's area, and the sliver between the copies
// may go to either side: union and intersection both keep the letter's area
// within a band the sliver's width along the outlines.
TEST(PolyRelationBoolean, BrushLetterAgainstNearCopiesKeepsEveryRegion)
{
    const double kSliverWidth = 1e-3;
    const int samples = 16;
    CRingArray A;
    ASSERT_TRUE(outlinefixtures::LoadRings(A, "xin_brush_8mm.txt"));
    const PolySet pa = polysets::Flatten(A, samples);
    const double area = polysets::EvenOddArea(pa);
    const double tol = kSliverWidth * 2 * Perimeter(pa);
    const int directions = 32;
    const int distances = 8;
    for (int d = 0; d < distances; ++d) {
        const double dist = 3e-5 * std::pow(1e-3 / 3e-5, d / (distances - 1.0));
        for (int k = 0; k < directions; ++k) {
            const double angle = 2 * curvesamples::PI * k / directions;
            CRingArray B;
            AddMoved(B, A, CDPoint(dist * std::cos(angle), dist * std::sin(angle)));
            SCOPED_TRACE("moved by " + std::to_string(dist) + " in direction " + std::to_string(k));
            double areas[4];
            MeasureAllResults(A, B, samples, areas);
            EXPECT_NEAR(areas[OP_UNION], area, tol);
            EXPECT_NEAR(areas[OP_INTERSECT], area, tol);
            EXPECT_NEAR(areas[OP_UNION] + areas[OP_INTERSECT], 2 * area, tol);
            EXPECT_NEAR(areas[OP_A_MINUS_B], area - areas[OP_INTERSECT], tol);
            EXPECT_NEAR(areas[OP_B_MINUS_A], area - areas[OP_INTERSECT], tol);
        }
    }
}

namespace {

// A circle of k arcs, the first starting at the angle start, running
// counter-clockwise or the other way.
Ring CircleOfArcs(CDPoint centre, double r, int k, double start, bool ccw)
{
    const curvesamples::RefEllipse e{centre, r, r, 0};
    Ring ring;
    const double step = 2 * curvesamples::PI / k * (ccw ? 1 : -1);
    for (int i = 0; i < k; ++i)
        ring.push_back(e.Figure(FIGURE_ARC, start + i * step, start + (i + 1) * step, ccw ? 1 : 0));
    return ring;
}

// Of a circle, the arc of k pieces from start round to start + sweep, closed
// by its chord.
Ring ArcOfArcsWithChord(CDPoint centre, double r, int k, double start, double sweep)
{
    const curvesamples::RefEllipse e{centre, r, r, 0};
    Ring ring;
    for (int i = 0; i < k; ++i)
        ring.push_back(e.Figure(FIGURE_ARC, start + i * sweep / k, start + (i + 1) * sweep / k, 1));
    ring.push_back(curvesamples::Line(ring.back().p3, ring.front().p0));
    return ring;
}

CDPoint Unit(double angle)
{
    return CDPoint(std::cos(angle), std::sin(angle));
}

// Ways from a cut to a crossing along the circle, about the relation's
// point tolerance of 1e-5 in either coordinate.
const double kNearCut[] = {0, 3e-6, 7e-6, 9.9e-6, 1e-5, 1.01e-5, 1.2e-5, 1.42e-5, 2e-5, 3e-5, 1e-4};

} // namespace

// Two circles, or arcs closed by their chords, of 2 to 6 pieces each,
// crossing at a point that lies on each a way about the point tolerance from
// a cut: square across, at a slant, or where they barely overlap.
TEST(PolyRelationBoolean, CirclesCrossingAboutThePointToleranceFromACut)
{
    std::mt19937 gen(750001);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const int trials = 4 * static_cast<int>(sizeof kNearCut / sizeof kNearCut[0]);
    for (int trial = 0; trial < trials; ++trial) {
        // Before and after the cut, on circles running either way.
        const double fromCut = kNearCut[trial / 4] * (trial % 2 ? 1 : -1);
        const bool ccw = trial % 4 >= 2;
        const int kind = trial % 3;
        const double r1 = 0.5 + 30 * unit(gen);
        const double r2 = kind == 2 ? r1 : r1 * (0.5 + 1.5 * unit(gen));
        const double at = 2 * curvesamples::PI * unit(gen);
        const CDPoint x = Unit(at) * r1;
        // The angle between the radii to the crossing: a right angle, any, or
        // circles 0.02 deep into each other.
        double between = kind == 0 ? curvesamples::PI / 2 : 0.3 + 2.5 * unit(gen);
        if (kind == 2)
            between = 2 * std::asin((2 * r1 - 0.02) / (2 * r1));
        const CDPoint c2 = x - Unit(at + between) * r2;
        const int k1 = 2 + static_cast<int>(gen() % 5);
        const int k2 = 2 + static_cast<int>(gen() % 5);
        const double cut1 = at + fromCut / r1;
        const double cut2 = at + between + (gen() % 2 ? fromCut : -fromCut) / r2;
        PropertyFixture p;
        p.name = "crossing " + std::to_string(fromCut) + " from a cut, kind " + std::to_string(kind) + ", " +
                 std::to_string(k1) + " and " + std::to_string(k2) + " pieces";
        if (trial % 5 == 4) {
            p.name += ", arcs with chords";
            AddRing(p.A, ArcOfArcsWithChord(CDPoint(0, 0), r1, k1, cut1, 1.5 * curvesamples::PI));
            AddRing(p.B, ArcOfArcsWithChord(c2, r2, k2, cut2 - 1.2 * curvesamples::PI, 1.4 * curvesamples::PI));
        } else {
            AddRing(p.A, CircleOfArcs(CDPoint(0, 0), r1, k1, cut1, ccw));
            AddRing(p.B, CircleOfArcs(c2, r2, k2, cut2, gen() % 2 == 0));
        }
        CheckProperty(p, 256);
    }
}

namespace {

// A set of a circle of arcs and a square or a second circle crossing it.
void AddCircleSet(CRingArray& set, std::mt19937& gen, double& r)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    r = 0.5 + 20 * unit(gen);
    const int k = 2 + static_cast<int>(gen() % 5);
    AddRing(set, CircleOfArcs(CDPoint(0, 0), r, k, 2 * curvesamples::PI * unit(gen), gen() % 2 == 0));
    const CDPoint at = Unit(2 * curvesamples::PI * unit(gen)) * (r * unit(gen));
    if (gen() % 2) {
        const double side = r * (0.5 + unit(gen));
        const double turn = unit(gen);
        std::vector<CDPoint> corners;
        for (int i = 0; i < 4; ++i)
            corners.push_back(at + Unit(turn + i * curvesamples::PI / 2) * side);
        AddPoly(set, corners);
    } else {
        AddRing(set, CircleOfArcs(at, r * (0.3 + unit(gen)), 2 + static_cast<int>(gen() % 5),
                                  2 * curvesamples::PI * unit(gen), gen() % 2 == 0));
    }
}

} // namespace

// Sets of a circle and a square or a second circle crossing it, against
// copies moved by 1e-5 to 2e-3: in a random direction, or square to the
// radius through a cut, so that the two copies of the circle cross each
// other about the point tolerance from that cut. The second seed gives a
// move a few degrees off upright, less than the point tolerance across: the
// copies of each circle cross square to the move, not square to the axis.
TEST(PolyRelationBoolean, CircleSetsAgainstCopiesMovedAHair)
{
    for (unsigned seed : {750002u, 750004u}) {
        std::mt19937 gen(seed);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        for (int trial = 0; trial < 48; ++trial) {
            CRingArray A;
            double r = 0;
            AddCircleSet(A, gen, r);
            const double dist = 1e-5 * std::pow(200.0, unit(gen));
            double direction = 2 * curvesamples::PI * unit(gen);
            std::string name = "moved by " + std::to_string(dist) + " at " + std::to_string(direction);
            if (trial % 2) {
                const tagFIGURE cut = A.GetFigure(0, static_cast<int>(gen() % A.GetRingFigureNumber(0)));
                const double fromCut = kNearCut[gen() % (sizeof kNearCut / sizeof kNearCut[0])];
                direction = std::atan2(cut.p0.y, cut.p0.x) + fromCut / r + curvesamples::PI / 2;
                name += " square to a cut's radius, crossing " + std::to_string(fromCut) + " from it";
            }
            CRingArray B;
            AddMoved(B, A, Unit(direction) * dist);
            SCOPED_TRACE(name);
            CheckAgainstRegions(A, B, dist, 1024);
        }
    }
}

namespace {

// The ring as node editing leaves it: each line cut into collinear pieces
// at random places, a node repeated now and then, and each Bezier cut in
// two at its middle parameter.
Ring CutUp(const Ring& ring, std::mt19937& gen)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    Ring out;
    for (const tagFIGURE& fig : ring) {
        if (fig.nType == FIGURE_BEZIER) {
            tagFIGURE head, tail;
            SplitFigure(fig, 0.5, head, tail);
            out.push_back(head);
            out.push_back(tail);
            continue;
        }
        std::vector<double> cuts(gen() % 3);
        for (double& t : cuts)
            t = unit(gen);
        std::sort(cuts.begin(), cuts.end());
        CDPoint from = fig.p0;
        for (double t : cuts) {
            const CDPoint to = fig.p0 + (fig.p3 - fig.p0) * t;
            out.push_back(curvesamples::Line(from, to));
            if (gen() % 4 == 0)
                out.push_back(curvesamples::Line(to, to));
            from = to;
        }
        out.push_back(curvesamples::Line(from, fig.p3));
    }
    return out;
}

} // namespace

// Cut-up copies turned a hair cross each other at crossings that the
// relation joins into one node across a hairline piece up to 4e-4 long; a
// result's outline passes the middle of such a gap.
const double kJoinedNodeStray = 2.5e-4;

// Letters of the installed faces against copies with their lines cut into
// collinear pieces and their Beziers cut in two, turned about a point of
// the letter so that no point moves more than 1e-5 to 2e-3.
TEST(PolyRelationBoolean, LettersAgainstCutUpTurnedCopies)
{
    const LetterFace faces[] = {
        {"WenQuanYi Zen Hei", "鑫永路民爨鹰龍数黩", 2},
        {"WenQuanYi Micro Hei", "鑫永路民爨鹰龍数黩", 2},
        {"DejaVu Serif", "B&@8gQRaes", 1},
        {"Liberation Sans", "B&@8gQRaes", 1},
    };
    std::mt19937 gen(750003);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int trial = 0; trial < 24; ++trial) {
        const LetterFace& face = faces[trial % 4];
        CRingArray A;
        const int pick = RandomLetter(A, face, gen);
        ASSERT_GE(pick, 0) << face.name << " is not installed";
        CRingArray cutUp;
        for (int r = 0; r < A.GetRingNumbers(); ++r)
            AddRing(cutUp, CutUp(RingOf(A, r), gen));
        const CDRect box = A.GetOutRect();
        const CDPoint about(box.left + unit(gen) * (box.right - box.left), box.top + unit(gen) * (box.bottom - box.top));
        const double reach = std::hypot(box.right - box.left, box.bottom - box.top);
        const double move = 1e-5 * std::pow(200.0, unit(gen));
        CRingArray B;
        AddTurned(B, cutUp, about, (gen() % 2 ? 1 : -1) * move / reach);
        SCOPED_TRACE(std::string(face.name) + " letter " + std::to_string(pick) + " turned to move up to " +
                     std::to_string(move));
        nearcopies::ExpectNearCopyRegions(A, B, move, kJoinedNodeStray);
    }
}

// A brush stroke whose tip ends in a 0.05 mm hook, against its cut-up copy
// turned to move up to 1.33e-3: the copy of the stroke leaving the tip
// crosses the hook next to the tip and again half way along it, and the
// union keeps the hook's tip outside the copy.
TEST(PolyRelationBoolean, HookAgainstItsCutUpTurnedCopyKeepsItsTip)
{
    CRingArray A;
    CRingArray B;
    ASSERT_TRUE(polysets::ReadRingFile("brush_stroke_hook_vs_cut_up_copy_turned_1.3e-3.fig", A, B));
    nearcopies::ExpectNearCopyRegions(A, B, 1.3281e-3, kJoinedNodeStray);
}

namespace {

// Near copies closer than this may lose or gain the sliver between them:
// the relation takes pieces that keep this close all along for one stretch.
const double kCoincidenceWidth = 2e-3;

// An ellipse of k arcs, the first from the eccentric angle start, running
// counter-clockwise or the other way.
Ring EllipseOfArcs(double a, double b, double theta, int k, double start, bool ccw)
{
    const curvesamples::RefEllipse e{CDPoint(0, 0), a, b, theta};
    Ring ring;
    const double step = 2 * curvesamples::PI / k * (ccw ? 1 : -1);
    for (int i = 0; i < k; ++i)
        ring.push_back(e.Figure(FIGURE_ARC, start + i * step, start + (i + 1) * step, ccw ? 1 : 0));
    return ring;
}

// A rectangle of w by h about the origin with round corners of radius r,
// each corner of m arcs, counter-clockwise from the middle of its right side.
Ring RoundedRect(double w, double h, double r, int m)
{
    Ring ring;
    const double x = w / 2 - r, y = h / 2 - r;
    const CDPoint centres[] = {CDPoint(x, y), CDPoint(-x, y), CDPoint(-x, -y), CDPoint(x, -y)};
    CDPoint at(w / 2, 0);
    for (int c = 0; c < 4; ++c) {
        const curvesamples::RefEllipse e{centres[c], r, r, 0};
        const double from = c * curvesamples::PI / 2;
        ring.push_back(curvesamples::Line(at, e.At(from)));
        for (int i = 0; i < m; ++i)
            ring.push_back(e.Figure(FIGURE_ARC, from + i * curvesamples::PI / 2 / m,
                                    from + (i + 1) * curvesamples::PI / 2 / m, 1));
        at = ring.back().p3;
    }
    ring.push_back(curvesamples::Line(at, CDPoint(w / 2, 0)));
    return ring;
}

// Every figure scaled by the factor about the point.
void AddScaled(CRingArray& out, const CRingArray& in, CDPoint about, double factor)
{
    for (int r = 0; r < in.GetRingNumbers(); ++r) {
        CFigureArray figs;
        in.GetRing(figs, r);
        for (int f = 0; f < figs.GetSizes(); ++f) {
            tagFIGURE& fig = figs.ElementAt(f);
            for (CDPoint* p : {&fig.p0, &fig.p1, &fig.p2, &fig.p3})
                *p = about + (*p - about) * factor;
        }
        out.AddNewRing(figs);
    }
}

// An angle that is no multiple of 15 degrees: 2 to 13 degrees past one.
double OddAngle(std::mt19937& gen)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double degree = curvesamples::PI / 180;
    return (15 * static_cast<int>(gen() % 24) + 2 + 11 * unit(gen)) * degree;
}

// The copy moved, turned about a point or scaled about a point, so that no
// point of it moves more than about dist.
void AddNearCopy(CRingArray& out, const CRingArray& in, double dist, int how, std::mt19937& gen, std::string& name)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const CDRect box = in.GetOutRect();
    const double size = std::hypot(box.right - box.left, box.bottom - box.top);
    const CDPoint about(box.left + (box.right - box.left) * (1.4 * unit(gen) - 0.2),
                        box.top + (box.bottom - box.top) * (1.4 * unit(gen) - 0.2));
    const double sign = gen() % 2 ? 1 : -1;
    if (how == 0) {
        const double angle = OddAngle(gen);
        AddMoved(out, in, Unit(angle) * dist);
        name += " moved by " + std::to_string(dist) + " at " + std::to_string(angle);
    } else if (how == 1) {
        AddTurned(out, in, about, sign * dist / size);
        name += " turned by " + std::to_string(sign * dist / size);
    } else {
        AddScaled(out, in, about, 1 + sign * dist / size);
        name += " scaled by 1 + " + std::to_string(sign * dist / size);
    }
}

// The four results against the regions of the flattened sets and against
// the bounds every exact answer keeps; a sliver between the copies
// thinner than the coincidence width may go to either side.
void CheckNearCopyBounds(CRingArray& A, CRingArray& B, int samples)
{
    const PolySet pa = polysets::Flatten(A, samples);
    const PolySet pb = polysets::Flatten(B, samples);
    const double slack = kCoincidenceWidth * (Perimeter(pa) + Perimeter(pb));
    const double areaA = polysets::EvenOddArea(pa);
    const double areaB = polysets::EvenOddArea(pb);
    double areas[4];
    MeasureAllResults(A, B, samples, areas);
    for (Op op : kAllOps)
        EXPECT_NEAR(areas[op], polysets::RegionArea(pa, pb, op), slack) << "op " << op;
    EXPECT_NEAR(areas[OP_UNION] + areas[OP_INTERSECT], areaA + areaB, slack);
    EXPECT_GE(areas[OP_UNION], std::max(areaA, areaB) - slack);
    EXPECT_LE(areas[OP_UNION], areaA + areaB + slack);
    EXPECT_LE(areas[OP_INTERSECT], std::min(areaA, areaB) + slack);
    EXPECT_NEAR(areas[OP_A_MINUS_B], areaA - areas[OP_INTERSECT], slack);
    EXPECT_NEAR(areas[OP_B_MINUS_A], areaB - areas[OP_INTERSECT], slack);
}

} // namespace

// Ellipses and rounded rectangles of k arcs against copies run the other way
// or cut elsewhere, moved, turned or scaled by 1e-6 to 3e-3 at odd angles:
// the copies cross at grazing angles, or not at all where one lies a hair
// inside the other, and no result may lose or gain the region.
TEST(PolyRelationBoolean, ArcRingsAgainstNearCopiesKeepTheirRegion)
{
    for (unsigned seed : {810001u, 820002u, 820005u, 820006u}) {
        std::mt19937 gen(seed);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        for (int trial = 0; trial < 60; ++trial) {
            const double size = 0.5 + 20 * unit(gen);
            const int k = 2 + static_cast<int>(gen() % 5);
            const bool reversed = trial % 2 == 0;
            Ring ring;
            Ring copy;
            std::string name;
            if (trial % 3 != 2) {
                const double b = size * (0.3 + 0.65 * unit(gen));
                const double theta = unit(gen) * curvesamples::PI;
                const double start = unit(gen) * 2 * curvesamples::PI;
                ring = EllipseOfArcs(size, b, theta, k, start, true);
                copy = reversed ? Reversed(ring)
                                : EllipseOfArcs(size, b, theta, 2 + static_cast<int>(gen() % 5),
                                                start + 0.2 + 2.8 * unit(gen), gen() % 2 == 0);
                name = "ellipse of " + std::to_string(k) + " arcs";
            } else {
                const double h = size * (0.4 + 0.6 * unit(gen));
                ring = RoundedRect(size, h, h * (0.1 + 0.4 * unit(gen)), 1 + static_cast<int>(gen() % 3));
                std::vector<size_t> lines;
                for (size_t i = 0; i < ring.size(); ++i)
                    if (ring[i].nType == FIGURE_LINE)
                        lines.push_back(i);
                copy = reversed ? Reversed(ring) : CutRingAt(ring, lines[gen() % lines.size()], 0.2 + 0.6 * unit(gen));
                name = "rounded rectangle of " + std::to_string(ring.size() - lines.size()) + " arcs";
            }
            name += reversed ? ", copy run the other way," : ", copy cut elsewhere,";
            CRingArray A;
            CRingArray C;
            AddRing(A, ring);
            AddRing(C, copy);
            const double dist = 1e-6 * std::pow(3000.0, unit(gen));
            CRingArray B;
            AddNearCopy(B, C, dist, trial % 3 == 2 ? static_cast<int>(gen() % 3) : (trial / 2) % 3, gen, name);
            SCOPED_TRACE(std::to_string(seed) + " trial " + std::to_string(trial) + ": " + name);
            CheckNearCopyBounds(A, B, 256);
        }
    }
}

// Glyph contours, each with a stub a node's width long put in at one node,
// as outlines often carry, welded with copies scaled by 1 + 1e-5 or
// 1 - 1e-5: every ring of the result closes exactly, each figure ending
// where the next one starts.
TEST(PolyRelationBoolean, WeldingLettersWithScaledCopiesGivesClosedRings)
{
    const LetterFace faces[] = {
        {"WenQuanYi Zen Hei", "鑫永路民爨鹰龍数黩", 2},
        {"DejaVu Serif", "B&@8gQRaes", 1},
        {"Liberation Sans", "B&@8gQRaes", 1},
    };
    const CDPoint stub(7e-6, -8e-6);
    std::mt19937 gen(810003);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int trial = 0; trial < 18; ++trial) {
        const LetterFace& face = faces[trial % 3];
        CRingArray letter;
        const int pick = RandomLetter(letter, face, gen);
        ASSERT_GE(pick, 0) << face.name << " is not installed";
        CRingArray A;
        for (int r = 0; r < letter.GetRingNumbers(); ++r) {
            Ring ring = RingOf(letter, r);
            const size_t k = 1 + gen() % (ring.size() - 1);
            ring[k].p0 += stub;
            ring.insert(ring.begin() + k, curvesamples::Line(ring[k - 1].p3, ring[k].p0));
            AddRing(A, ring);
        }
        const CDRect box = A.GetOutRect();
        const CDPoint about(box.left + unit(gen) * (box.right - box.left), box.top + unit(gen) * (box.bottom - box.top));
        const double factor = trial % 2 ? 1 + 1e-5 : 1 - 1e-5;
        CRingArray B;
        AddScaled(B, A, about, factor);
        SCOPED_TRACE(std::string(face.name) + " letter " + std::to_string(pick) + " scaled by " +
                     std::to_string(factor));
        CRingArray weld;
        polysets::RunOp(A, B, OP_UNION, weld);
        ASSERT_GT(weld.GetRingNumbers(), 0);
        for (int r = 0; r < weld.GetRingNumbers(); ++r) {
            const int n = weld.GetRingFigureNumber(r);
            for (int f = 0; f < n; ++f) {
                const CDPoint end = weld.GetFigure(r, f).p3;
                const CDPoint next = weld.GetFigure(r, (f + 1) % n).p0;
                EXPECT_TRUE(end.x == next.x && end.y == next.y)
                    << "ring " << r << " figure " << f << " ends " << (next - end).GetLength() << " from the next";
            }
        }
    }
}

// A dot of radius 6e-5 that crosses nothing, 4e-5 outside or inside a side
// of a square: narrower than the offset the side tests look beyond a ring,
// it still lies on one side of the square and is kept in the results that
// hold that side.
TEST(PolyRelationBoolean, RingNarrowerThanTheSideTestsIsKept)
{
    struct DotCase {
        double centreY;
        // Rings of the union, the intersection, A minus B and B minus A.
        int rings[4];
    };
    const double r = 6e-5;
    const DotCase cases[] = {
        {1 + 4e-5 + r, {2, 0, 1, 1}},
        {1 - 4e-5 - r, {1, 1, 0, 2}},
    };
    for (const DotCase& c : cases) {
        SCOPED_TRACE("dot at height " + std::to_string(c.centreY));
        CRingArray A;
        CRingArray B;
        AddHalfArcEllipse(A, CDPoint(0.3, c.centreY), r, r, 0);
        AddBox(B, -1, -1, 1, 1);
        for (Op op : kAllOps) {
            CRingArray out;
            polysets::RunOp(A, B, op, out);
            EXPECT_EQ(out.GetRingNumbers(), c.rings[op]) << "op " << op;
        }
    }
}

namespace {

// Outlines closer than the relation's coincidence width may be taken as one:
// the sliver between them may go to either side.
const double kCoincideWidth = 2e-3;
// No result may lose or gain a region wider than this.
const double kLostRegionWidth = 0.01;
// Points per curve where the touching sets and their results are measured:
// the chords of a circle of radius 20 then miss it by less than 4e-4.
const int kTouchSamples = 256;

// An angle in [0, 2 pi) that is no multiple of 15 degrees.
double AngleOffFifteens(std::mt19937& gen)
{
    const double step = curvesamples::PI / 12;
    double angle = 2 * curvesamples::PI * std::uniform_real_distribution<double>(0.0, 1.0)(gen);
    if (std::fabs(angle - step * std::round(angle / step)) < 0.02)
        angle += 0.05;
    return angle;
}

// The area two circles share, their centres dist apart.
double LensArea(double r1, double r2, double dist)
{
    if (dist >= r1 + r2)
        return 0;
    if (dist <= std::fabs(r1 - r2))
        return curvesamples::PI * std::pow(std::min(r1, r2), 2);
    const double a1 = r1 * r1 * std::acos((dist * dist + r1 * r1 - r2 * r2) / (2 * dist * r1));
    const double a2 = r2 * r2 * std::acos((dist * dist + r2 * r2 - r1 * r1) / (2 * dist * r2));
    return a1 + a2 -
           0.5 * std::sqrt((-dist + r1 + r2) * (dist + r1 - r2) * (dist - r1 + r2) * (dist + r1 + r2));
}

// A square of the given side with one side along the line through at in the
// direction along, lying on the side of it that inward points to.
void AddSquareOnLine(CRingArray& set, CDPoint at, CDPoint along, CDPoint inward, double side)
{
    const CDPoint half = along * (side / 2);
    AddPoly(set, {at - half, at + half, at + half + inward * side, at - half + inward * side});
}

// The four results of a run measured on their flattened rings, checked
// against the bounds and identities every exact answer keeps, with the slack
// the coincidence width allows along the sets' outlines; and at the points
// of a grid over each window that lie clear of both outlines, each result
// holds just the points its region does: a region wider than
// kLostRegionWidth that a result loses or gains there holds such a point.
struct TouchCheck {
    CDRect box;
    double step;
};

void ExpectKeptRegions(CRingArray& A, CRingArray& B, const std::vector<TouchCheck>& windows)
{
    const PolySet pa = polysets::Flatten(A, kTouchSamples);
    const PolySet pb = polysets::Flatten(B, kTouchSamples);
    const double areaA = polysets::EvenOddArea(pa);
    const double areaB = polysets::EvenOddArea(pb);
    const double slack = kCoincideWidth * (Perimeter(pa) + Perimeter(pb));
    CRingArray out[4];
    nearcopies::RunAllOps(A, B, out);
    PolySet res[4];
    double areas[4];
    for (Op op : kAllOps) {
        res[op] = polysets::Flatten(out[op], kTouchSamples);
        areas[op] = polysets::EvenOddArea(res[op]);
        EXPECT_NEAR(areas[op], polysets::RegionArea(pa, pb, op), slack) << "op " << op;
    }
    EXPECT_NEAR(areas[OP_UNION] + areas[OP_INTERSECT], areaA + areaB, slack);
    EXPECT_GE(areas[OP_UNION], std::max(areaA, areaB) - slack);
    EXPECT_LE(areas[OP_UNION], areaA + areaB + slack);
    EXPECT_LE(areas[OP_INTERSECT], std::min(areaA, areaB) + slack);
    EXPECT_NEAR(areas[OP_A_MINUS_B], areaA - areas[OP_INTERSECT], slack);
    EXPECT_NEAR(areas[OP_B_MINUS_A], areaB - areas[OP_INTERSECT], slack);

    const double clearance = kLostRegionWidth / 4;
    int wrong[4] = {0, 0, 0, 0};
    for (const TouchCheck& w : windows) {
        for (double x = w.box.left; x <= w.box.right; x += w.step) {
            for (double y = w.box.top; y <= w.box.bottom; y += w.step) {
                const CDPoint q(x, y);
                if (polysets::NearBoundary(pa, q, clearance) || polysets::NearBoundary(pb, q, clearance))
                    continue;
                const bool inA = polysets::InSet(pa, q);
                const bool inB = polysets::InSet(pb, q);
                for (Op op : kAllOps)
                    wrong[op] += polysets::InSet(res[op], q) != polysets::Expected(op, inA, inB) ? 1 : 0;
            }
        }
    }
    for (Op op : kAllOps)
        EXPECT_EQ(wrong[op], 0) << "op " << op;
}

// A fine window about a point, where any region kLostRegionWidth wide has a
// grid point clear of the outlines, and a coarse one over both sets.
std::vector<TouchCheck> WindowsAbout(const CRingArray& A, const CRingArray& B, const std::vector<CDPoint>& spots)
{
    std::vector<TouchCheck> windows;
    const double reach = 0.05;
    for (const CDPoint& at : spots)
        windows.push_back(TouchCheck{CDRect(at.x - reach, at.y - reach, at.x + reach, at.y + reach),
                                     kLostRegionWidth / 4});
    CDRect box;
    box.UnionRect(A.GetOutRect(), B.GetOutRect());
    windows.push_back(TouchCheck{box, std::max(box.right - box.left, box.bottom - box.top) / 40});
    return windows;
}

// Ways along a circle from its contact with the other set to a cut.
const double kContactToCut[] = {0, 1e-6, -1e-6, 1e-5, -1e-5, 4.2e-3, -4.2e-3, 9.8e-3, -0.03};
// How far apart the touching circles are beyond touching: a hair either way
// of exactly touching, about the relation's tolerances, or clearly apart.
const double kTouchGaps[] = {0, 0, 1e-7, -1e-7, 2e-6, -2e-6, 1.5e-5, -1.5e-5, 1e-4, -1e-4, 1e-3};

double Pick(const double* table, size_t n, std::mt19937& gen)
{
    return table[gen() % n];
}

} // namespace

// Circles of 2 to 6 arcs touching each other from outside, 2r apart and a
// hair more or less, the line between their centres at no multiple of 15
// degrees and their cuts at and near the point of contact; alone, or one of
// them with a square crossing it, whose side runs along the tangent there, a
// hair either side of it and turned a little, or crosses elsewhere. Circles
// that touch share no area: alone, the areas are those of the discs and of
// the lens they share.
TEST(PolyRelationBoolean, CircleSetsTouchingFromOutsideNearTheirCuts)
{
    const int gaps = static_cast<int>(sizeof kTouchGaps / sizeof kTouchGaps[0]);
    const size_t cuts = sizeof kContactToCut / sizeof kContactToCut[0];
    for (unsigned seed : {800001u, 800110u, 897532u}) {
        std::mt19937 gen(seed);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        for (int trial = 0; trial < 4 * gaps; ++trial) {
            const double r1 = 0.5 + 20 * unit(gen);
            const double r2 = trial % 3 == 0 ? r1 : r1 * (0.4 + 1.2 * unit(gen));
            const double angle = AngleOffFifteens(gen);
            const double gap = kTouchGaps[trial % gaps];
            const CDPoint c2 = Unit(angle) * (r1 + r2 + gap);
            const CDPoint contact = Unit(angle) * r1;
            const int k1 = 2 + static_cast<int>(gen() % 5);
            const int k2 = 2 + static_cast<int>(gen() % 5);
            const double cut1 = angle + Pick(kContactToCut, cuts, gen) / r1;
            const double cut2 = angle + curvesamples::PI + Pick(kContactToCut, cuts, gen) / r2;
            CRingArray A;
            CRingArray B;
            AddRing(A, CircleOfArcs(CDPoint(0, 0), r1, k1, cut1, gen() % 2 == 0));
            AddRing(B, CircleOfArcs(c2, r2, k2, cut2, gen() % 2 == 0));
            std::string name = "r " + std::to_string(r1) + " and " + std::to_string(r2) + " at " +
                               std::to_string(angle) + " apart by " + std::to_string(gap) + ", " +
                               std::to_string(k1) + " and " + std::to_string(k2) + " arcs";
            const int square = trial / gaps;
            if (square == 1 || square == 2) {
                // Along the tangent at the contact, a hair out from the circle
                // it belongs to, over that circle or over the other.
                const bool inA = square == 1;
                const bool overOwn = gen() % 2 == 0;
                const double offsets[] = {0, 1e-5, -2e-5, 5e-5, -1e-4};
                const double turns[] = {0, 2.1e-3, -2.1e-3, 0.02};
                const double offset = offsets[gen() % 5];
                const double turn = turns[gen() % 4];
                const double sign = inA ? 1.0 : -1.0;
                const CDPoint along = Unit(angle + curvesamples::PI / 2 + turn);
                AddSquareOnLine(inA ? A : B, contact + Unit(angle) * (sign * offset), along,
                                CDPoint(along.y, -along.x) * (inA == overOwn ? -1.0 : 1.0),
                                (inA ? r1 : r2) * (0.7 + 0.8 * unit(gen)));
                name += ", a square along the tangent in " + std::string(inA ? "A " : "B ") +
                        std::to_string(offset) + " out, turned " + std::to_string(turn) +
                        (overOwn ? ", over its circle" : ", over the other");
            } else if (square == 3) {
                const CDPoint at = Unit(AngleOffFifteens(gen)) * (r1 * unit(gen));
                const double turn = AngleOffFifteens(gen);
                AddSquareOnLine(A, at, Unit(turn), Unit(turn + curvesamples::PI / 2), r1 * (0.5 + unit(gen)));
                name += ", a square crossing A elsewhere";
            }
            SCOPED_TRACE(name);
            ExpectKeptRegions(A, B, WindowsAbout(A, B, {contact}));
            if (square != 0)
                continue;
            // The areas of the discs themselves, within the flattening and
            // a sliver the coincidence width wide about the contact.
            const double lens = LensArea(r1, r2, r1 + r2 + gap);
            const double discA = curvesamples::PI * r1 * r1;
            const double discB = curvesamples::PI * r2 * r2;
            const double tol = 2e-3 + 1e-6 * (discA + discB);
            const double expected[4] = {discA + discB - lens, lens, discA - lens, discB - lens};
            for (Op op : kAllOps)
                EXPECT_NEAR(polysets::ResultArea(A, B, op, 2048), expected[op], tol) << "op " << op;
        }
    }
}

// A circle of 2 to 6 arcs against a set of that circle and a square crossing
// it, moved by 1e-3 to 9e-3 at no multiple of 15 degrees, or the other way
// round: the copies of the circle cross each other at a small angle where
// the square's side runs along the circle a hair either side of it, and the
// cuts of both copies lie at and near that crossing.
TEST(PolyRelationBoolean, CircleAgainstCircleAndSquareSetsMovedAFewThousandths)
{
    const size_t cuts = sizeof kContactToCut / sizeof kContactToCut[0];
    for (unsigned seed : {800003u, 800203u}) {
        std::mt19937 gen(seed);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        for (int trial = 0; trial < 40; ++trial) {
            const double r = 0.5 + 20 * unit(gen);
            const double dist = 1e-3 * std::pow(9.0, unit(gen));
            const double direction = AngleOffFifteens(gen);
            const CDPoint move = Unit(direction) * dist;
            // Where the copies cross, and the way from there to a cut.
            const double across = direction + (gen() % 2 ? 1 : -1) * curvesamples::PI / 2;
            const CDPoint crossing = move * 0.5 + Unit(across) * std::sqrt(r * r - dist * dist / 4);
            const int k1 = 2 + static_cast<int>(gen() % 5);
            const int k2 = 2 + static_cast<int>(gen() % 5);
            CRingArray circle;
            CRingArray set;
            AddRing(circle, CircleOfArcs(CDPoint(0, 0), r, k1, across + Pick(kContactToCut, cuts, gen) / r,
                                         gen() % 2 == 0));
            AddRing(set, CircleOfArcs(CDPoint(0, 0), r, k2, across + Pick(kContactToCut, cuts, gen) / r,
                                      gen() % 2 == 0));
            std::string name = "r " + std::to_string(r) + " moved by " + std::to_string(dist) + " at " +
                               std::to_string(direction) + ", " + std::to_string(k1) + " and " +
                               std::to_string(k2) + " arcs";
            if (trial % 3 != 2) {
                // Its side a hair either side of the tangent near the crossing.
                const double offsets[] = {0, 2e-5, -5e-5, -6.4e-5, 1e-4};
                const double offset = offsets[gen() % 5];
                const double at = across + (unit(gen) - 0.5) * 0.02 / r;
                const CDPoint along = Unit(at + curvesamples::PI / 2);
                AddSquareOnLine(set, Unit(at) * (r + offset), along, Unit(at + curvesamples::PI),
                                r * (0.8 + 0.6 * unit(gen)));
                name += ", a square along the circle " + std::to_string(offset) + " out";
            } else {
                const CDPoint at = Unit(AngleOffFifteens(gen)) * (r * unit(gen));
                const double turn = AngleOffFifteens(gen);
                AddSquareOnLine(set, at, Unit(turn), Unit(turn + curvesamples::PI / 2), r * (0.5 + unit(gen)));
                name += ", a square crossing it elsewhere";
            }
            CRingArray moved;
            AddMoved(moved, set, move);
            const bool setIsB = trial % 2 == 0;
            CRingArray& A = setIsB ? circle : moved;
            CRingArray& B = setIsB ? moved : circle;
            name += setIsB ? ", the set in B" : ", the set in A";
            SCOPED_TRACE(name);
            ExpectKeptRegions(A, B, WindowsAbout(A, B, {crossing, move * 0.5 - (crossing - move * 0.5)}));
        }
    }
}

namespace {

// The point of the ring farthest along the direction, and how far along it
// lies: the ring's extreme that way, found over its figures finely cut.
CDPoint ExtremeOf(const Ring& ring, const CDPoint& dir, double& reach)
{
    CDPoint best;
    reach = -1e300;
    for (const tagFIGURE& fig : ring) {
        for (int i = 0; i <= 4000; ++i) {
            tagFIGURE part = fig;
            GetPartFig(part, 0.0, i / 4000.0);
            const CDPoint p = i == 0 ? fig.p0 : part.p3;
            const double along = p.x * dir.x + p.y * dir.y;
            if (along > reach) {
                reach = along;
                best = p;
            }
        }
    }
    return best;
}

// A rectangle one of whose sides lies square to the direction, reach along
// it, spanning half across each way; lying back towards the origin (over
// the ring) or on beyond it.
void AddSideAt(CRingArray& set, const CDPoint& dir, double reach, double half, double deep, bool over)
{
    const CDPoint across(-dir.y, dir.x);
    const CDPoint at = dir * reach;
    const CDPoint depth = dir * (over ? -deep : deep);
    AddPoly(set, {at - across * half, at + across * half, at + across * half + depth, at - across * half + depth});
}

// A ring of arcs for the cut searches: a circle of k arcs, an ellipse of k
// arcs upright or turned, or a rounded rectangle of arc corners upright or
// turned.
Ring ArcRingForCuts(int kind, std::mt19937& gen, std::string& name)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double size = 1 + 30 * unit(gen);
    const int k = 2 + static_cast<int>(gen() % 5);
    // Cut at a quarter turn half the time: an arc's end on the extreme.
    const double start = gen() % 2 ? (gen() % 4) * curvesamples::PI / 2 : 2 * curvesamples::PI * unit(gen);
    if (kind == 0) {
        name = "circle r " + std::to_string(size) + " of " + std::to_string(k) + " arcs from " + std::to_string(start);
        return CircleOfArcs(CDPoint(0, 0), size, k, start, gen() % 2 == 0);
    }
    if (kind == 1) {
        const double theta = gen() % 2 ? 0.0 : OddAngle(gen);
        name = "ellipse " + std::to_string(size) + " turned " + std::to_string(theta) + " of " + std::to_string(k) +
               " arcs";
        return EllipseOfArcs(size, size * (0.3 + 0.6 * unit(gen)), theta, k, start, gen() % 2 == 0);
    }
    const double h = size * (0.4 + 0.5 * unit(gen));
    Ring ring = RoundedRect(size, h, h * (0.1 + 0.35 * unit(gen)), 1 + static_cast<int>(gen() % 3));
    const double turn = gen() % 2 ? 0.0 : OddAngle(gen) / 3;
    name = "rounded rectangle " + std::to_string(size) + " turned " + std::to_string(turn);
    CRingArray plain;
    AddRing(plain, ring);
    CRingArray turned;
    AddTurned(turned, plain, CDPoint(0, 0), turn);
    return RingOf(turned, 0);
}

} // namespace

// Circles, ellipses and rounded rectangles of arcs cut 1e-7 to 3e-5 deep by
// a side of a rectangle at their lowest, highest, leftmost or rightmost
// point, or at their extreme in a turned direction; the rectangle holding
// the ring but for the cap, or holding just the cap. The cap is thinner
// than any side test can reach; no result may lose or gain a region.
TEST(PolyRelationBoolean, ArcRingsCutAHairDeepAtTheirExtremes)
{
    const double depths[] = {1e-7, 3e-7, 1e-6, 2.5e-6, 7.8e-6, 3e-5};
    std::mt19937 gen(860001);
    for (int trial = 0; trial < 72; ++trial) {
        std::string name;
        const Ring ring = ArcRingForCuts(trial % 3, gen, name);
        const bool upright = trial % 4 != 3;
        const double angle = upright ? (gen() % 4) * curvesamples::PI / 2 : OddAngle(gen);
        const CDPoint dir = Unit(angle);
        double reach = 0;
        const CDPoint extreme = ExtremeOf(ring, dir, reach);
        const double depth = depths[(trial / 3) % 6];
        const bool over = gen() % 2 == 0;
        CRingArray A;
        CRingArray B;
        AddRing(A, ring);
        const double size = 2 * std::max(std::fabs(extreme.x), std::fabs(extreme.y)) + 5;
        AddSideAt(B, dir, reach - depth, size, over ? 2 * size : size / 3, over);
        SCOPED_TRACE(name + ", cut " + std::to_string(depth) + " deep at " + std::to_string(angle) +
                     (over ? " by a rectangle over it" : " by a rectangle beyond it"));
        ExpectKeptRegions(A, B, WindowsAbout(A, B, {extreme}));
    }
}

namespace {

// An ellipse of eight Beziers, a by b, turned by theta about the origin.
Ring BezierEllipse(double a, double b, double theta)
{
    const double k = 0.5522847498;
    const CDPoint q[] = {CDPoint(a, 0),  CDPoint(a, k * b),   CDPoint(k * a, b),   CDPoint(0, b),
                         CDPoint(-k * a, b), CDPoint(-a, k * b), CDPoint(-a, 0),      CDPoint(-a, -k * b),
                         CDPoint(-k * a, -b), CDPoint(0, -b),   CDPoint(k * a, -b),  CDPoint(a, -k * b),
                         CDPoint(a, 0)};
    CArray<CDPoint, CDPoint> pts;
    for (const CDPoint& p : q)
        pts.Add(p.GetRotate(theta));
    CRingArray rings;
    rings.AddBezier(pts);
    return RingOf(rings, 0);
}

} // namespace

// A set of an ellipse of Beziers and a circle of two to five arcs inside it
// that touches it from inside, a hair either side of touching, against that
// circle again (the same, run the other way or cut elsewhere) or a circle
// across the contact: the circle is a hole of the set, and lies in the
// results that hold B without A.
TEST(PolyRelationBoolean, HoleTouchingItsOutlineFromInside)
{
    const double gaps[] = {0, 1e-7, -1e-7, 2e-6, 1e-5, 1e-3};
    std::mt19937 gen(860002);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int trial = 0; trial < 36; ++trial) {
        const double a = 1 + 20 * unit(gen);
        const double b = a * (0.35 + 0.5 * unit(gen));
        const double theta = OddAngle(gen);
        const Ring outer = BezierEllipse(a, b, theta);
        // The contact on a Bezier away from its ends, the circle inside it
        // and smaller than the bend there.
        tagFIGURE fig = outer[gen() % outer.size()];
        CDPoint at;
        CDPoint dir;
        const double t = 0.3 + 0.4 * unit(gen);
        GetFigurePoint(fig, at, dir, GetLineLength(fig) * t);
        const CDPoint inward = CDPoint(-dir.y, dir.x) / dir.GetLength();
        const double r = b * (0.05 + 0.2 * unit(gen));
        const double gap = gaps[trial % 6];
        const CDPoint centre = at + inward * (r + gap);
        const int k = 2 + static_cast<int>(gen() % 4);
        const double cut = std::atan2(-inward.y, -inward.x) + (gen() % 2 ? 0.0 : 0.7 * unit(gen));
        const Ring hole = CircleOfArcs(centre, r, k, cut, gen() % 2 == 0);
        CRingArray A;
        CRingArray B;
        AddRing(A, outer);
        AddRing(A, hole);
        const int other = (trial / 6) % 3;
        std::string name = "ellipse " + std::to_string(a) + " by " + std::to_string(b) + ", hole r " +
                           std::to_string(r) + " apart by " + std::to_string(gap) + ", " + std::to_string(k) + " arcs";
        if (other == 0) {
            AddRing(B, hole);
            name += ", against the hole";
        } else if (other == 1) {
            AddRing(B, gen() % 2 ? Reversed(hole) : CircleOfArcs(centre, r, 2 + static_cast<int>(gen() % 4), cut + 1.3, true));
            name += ", against the hole run the other way or cut elsewhere";
        } else {
            AddRing(B, CircleOfArcs(at, r, 3, cut + 0.4, true));
            name += ", against a circle across the contact";
        }
        SCOPED_TRACE(name);
        ExpectKeptRegions(A, B, WindowsAbout(A, B, {at}));
    }
}

// Glyph contours of several faces against copies moved 1e-6 to 1e-3 in any
// direction, with a ring of a glyph of the same face placed across them in
// one set: near copies cross where their outlines swap sides, and the other
// ring cuts across them there.
TEST(PolyRelationBoolean, GlyphContoursAgainstNearCopiesAndOtherRings)
{
    const LetterFace faces[] = {
        {"WenQuanYi Zen Hei", "鑫永路民爨鹰龍数黩", 2},
        {"DejaVu Serif", "B&@8gQRaes", 1},
        {"Liberation Sans", "B&@8gQRaes", 1},
    };
    std::mt19937 gen(860003);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int trial = 0; trial < 24; ++trial) {
        const LetterFace& face = faces[trial % 3];
        CRingArray letter;
        const int pick = RandomLetter(letter, face, gen);
        ASSERT_GE(pick, 0) << face.name << " is not installed";
        const int r0 = static_cast<int>(gen() % letter.GetRingNumbers());
        CRingArray A;
        AddRing(A, RingOf(letter, r0));
        const double dist = std::pow(10.0, -6 + 3 * unit(gen));
        const double angle = 2 * curvesamples::PI * unit(gen);
        CRingArray B;
        AddMoved(B, A, Unit(angle) * dist);
        CRingArray other;
        const int otherPick = RandomLetter(other, face, gen);
        ASSERT_GE(otherPick, 0);
        const int r1 = static_cast<int>(gen() % other.GetRingNumbers());
        const CDRect box = A.GetOutRect();
        CRingArray placed;
        AddRing(placed, RingOf(other, r1));
        const CDRect obox = placed.GetOutRect();
        CRingArray moved;
        AddMoved(moved, placed,
                 CDPoint(box.left + unit(gen) * box.Width() - (obox.left + obox.right) / 2,
                         box.top + unit(gen) * box.Height() - (obox.top + obox.bottom) / 2));
        (gen() % 2 ? A : B).Add(moved);
        SCOPED_TRACE(std::string(face.name) + " letter " + std::to_string(pick) + " ring " + std::to_string(r0) +
                     " moved by " + std::to_string(dist) + " with ring " + std::to_string(r1) + " of letter " +
                     std::to_string(otherPick));
        ExpectKeptRegions(A, B, WindowsAbout(A, B, {}));
    }
}

namespace {

// The open path's points, curves by n points each, its end included.
polysets::Poly OpenPathPoints(const CRingArray& rings, int r, int n)
{
    const Ring figs = RingOf(rings, r);
    polysets::Poly points = outlinegeometry::FlattenFigures(figs, n);
    points.push_back(figs.back().p3);
    return points;
}

// The largest distance from the pieces' points to the open path and their
// length, the path flattened as finely.
void MeasurePiecesOnPath(const CRingArray& pieces, const polysets::Poly& path, double& off, double& length)
{
    for (int r = 0; r < pieces.GetRingNumbers(); ++r) {
        const polysets::Poly p = OpenPathPoints(pieces, r, kTouchSamples);
        for (size_t i = 0; i < p.size(); ++i) {
            double dist = 1e300;
            for (size_t k = 0; k + 1 < path.size(); ++k)
                dist = std::min(dist, curvesamples::SegmentDist(p[i], path[k], path[k + 1]));
            off = std::max(off, dist);
            if (i + 1 < p.size())
                length += (p[i + 1] - p[i]).GetLength();
        }
    }
}

} // namespace

// Glyph contours opened into paths, cut by knives drawn near them: the ring
// they came from a hair off (0 to 5e-5), moved or scaled, or a circle whose
// outline runs along the path a hair from it. Whichever side of the knife a
// stretch along it is taken to lie on, every piece lies on the path and
// runs open, and the pieces inside and outside make the whole path.
TEST(PolyRelationBoolean, PathsCutByKnivesDrawnNearThem)
{
    const LetterFace faces[] = {
        {"DejaVu Serif", "B&@8gQRaes", 1},
        {"WenQuanYi Zen Hei", "鑫永路民爨鹰龍", 2},
    };
    std::mt19937 gen(860004);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int trial = 0; trial < 24; ++trial) {
        const LetterFace& face = faces[trial % 2];
        CRingArray letter;
        const int pick = RandomLetter(letter, face, gen);
        ASSERT_GE(pick, 0) << face.name << " is not installed";
        const Ring ring = RingOf(letter, static_cast<int>(gen() % letter.GetRingNumbers()));
        // The path leaves out one figure of the ring, or the end of one.
        const size_t skip = gen() % ring.size();
        Ring path = StartedAt(ring, (skip + 1) % ring.size());
        path.pop_back();
        if (trial % 2 && (path.back().nType == FIGURE_LINE || path.back().nType == FIGURE_BEZIER)) {
            tagFIGURE head;
            tagFIGURE tail;
            SplitFigure(path.back(), 0.5, head, tail);
            path.back() = head;
        }
        CRingArray A;
        CFigureArray figs;
        for (const tagFIGURE& fig : path)
            figs.Add(fig);
        A.AddNewRing(figs);
        CRingArray B;
        CRingArray whole;
        AddRing(whole, ring);
        const double dist = trial % 3 == 0 ? 0.0 : 5e-5 * unit(gen);
        std::string name = std::string(face.name) + " letter " + std::to_string(pick);
        if (trial % 4 == 3) {
            const CDRect box = whole.GetOutRect();
            AddScaled(B, whole, CDPoint((box.left + box.right) / 2, (box.top + box.bottom) / 2), 1 + dist);
            name += ", knife scaled by 1 + " + std::to_string(dist);
        } else {
            AddMoved(B, whole, Unit(2 * curvesamples::PI * unit(gen)) * dist);
            name += ", knife moved by " + std::to_string(dist);
        }
        SCOPED_TRACE(name);
        const polysets::Poly line = OpenPathPoints(A, 0, kTouchSamples);
        double length = 0;
        for (size_t k = 0; k + 1 < line.size(); ++k)
            length += (line[k + 1] - line[k]).GetLength();
        double off = 0;
        double cut = 0;
        for (int flag = 0; flag < 2; ++flag) {
            CCalcPolyRelation rel;
            rel.SetCloseStatus(0);
            rel.SetInitPolygon(A, B);
            rel.PrepareData();
            CRingArray pieces;
            rel.GetUncloseClipRing(pieces, flag);
            for (int r = 0; r < pieces.GetRingNumbers(); ++r) {
                const int n = pieces.GetRingFigureNumber(r);
                EXPECT_FALSE(pieces.GetFigure(r, 0).p0 == pieces.GetFigure(r, n - 1).p3) << "flag " << flag;
            }
            MeasurePiecesOnPath(pieces, line, off, cut);
        }
        EXPECT_LT(off, 1e-4);
        EXPECT_NEAR(cut, length, 1e-3 * length);
    }
}

namespace {

// How the copies of a letter are set for overlap removal: alone with its own
// contours, with a copy moved (a shadow), scaled or turned about a point of
// it, or among other letters of the face set closer than their width.
enum MergeSetting { MERGE_ALONE, MERGE_MOVED, MERGE_SCALED, MERGE_TURNED, MERGE_IN_A_LINE, MERGE_SETTINGS };

const char* const kMergeSettingNames[] = {"alone", "with a moved copy", "with a scaled copy", "with a turned copy",
                                          "in a tight line"};

// The letter at 40 units high brought to about em millimetres.
bool LetterAt(CRingArray& out, const LetterFace& face, int nLetter, double em, double x)
{
    CRingArray letter;
    if (!LetterOutline(letter, face, nLetter))
        return false;
    letter.Stretch(CDPoint(0, 0), em / 40, em / 40);
    AddMoved(out, letter, CDPoint(x, 0));
    return true;
}

// The copies of one trial: each a letter, whose region its own contours fill.
struct MergeTrial {
    std::vector<std::unique_ptr<CRingArray>> copies;
    std::string name;

    CRingArray& Add()
    {
        copies.emplace_back(new CRingArray);
        return *copies.back();
    }
};

bool MakeMergeTrial(MergeTrial& trial, const LetterFace& face, MergeSetting setting, std::mt19937& gen)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double em = 4 + 12 * unit(gen);
    const int pick = std::uniform_int_distribution<int>(0, face.Count() - 1)(gen);
    CRingArray& first = trial.Add();
    if (!LetterAt(first, face, pick, em, 0))
        return false;
    trial.name = std::string(face.name) + " letter " + std::to_string(pick) + " at " + std::to_string(em) + " mm " +
                 kMergeSettingNames[setting];
    const CDRect box = first.GetOutRect();
    const CDPoint inside(box.left + box.Width() * unit(gen), box.top + box.Height() * unit(gen));
    switch (setting) {
    case MERGE_MOVED:
        AddMoved(trial.Add(), first, Unit(OddAngle(gen)) * (em * (0.01 + 0.2 * unit(gen))));
        break;
    case MERGE_SCALED:
        AddScaled(trial.Add(), first, inside, 0.7 + 0.6 * unit(gen));
        break;
    case MERGE_TURNED:
        AddTurned(trial.Add(), first, inside, (unit(gen) - 0.5) * 1.2);
        break;
    case MERGE_IN_A_LINE: {
        const double advance = em * (0.45 + 0.4 * unit(gen));
        for (int k = 1; k < 3; ++k) {
            const int next = std::uniform_int_distribution<int>(0, face.Count() - 1)(gen);
            if (!LetterAt(trial.Add(), face, next, em, advance * k))
                return false;
        }
        break;
    }
    default:
        break;
    }
    return true;
}

// Overlap removal of the copies against the union of the letters, each
// filled by the nonzero rule as the font fills it; the failing hook of the
// result check catches any firing on these sound results.
void ExpectMergedUnion(MergeTrial& trial)
{
    SCOPED_TRACE(trial.name);
    CRingArray in;
    std::vector<CRingArray*> copies;
    for (std::unique_ptr<CRingArray>& c : trial.copies) {
        in.Add(*c);
        copies.push_back(c.get());
    }
    CRingArray out;
    ASSERT_EQ(1, DelTextInsect(out, in));
    const mergeregions::MergeCheck check = mergeregions::CheckAgainstUnion(copies, out);
    EXPECT_LT(check.dWidest, 0.01) << ::testing::PrintToString(check);
}

// An ellipse of four Beziers about the origin, w by h, the first from 45
// degrees: the top of the ellipse is the middle of a Bezier, its extreme.
CDPoint AddTurnedBezierEllipse(CRingArray& out, double w, double h)
{
    const double k = 0.5522847498;
    CArray<CDPoint, CDPoint> pts;
    CDPoint top;
    for (int q = 0; q < 4; ++q) {
        const double a0 = curvesamples::PI / 4 + q * curvesamples::PI / 2;
        const double a1 = a0 + curvesamples::PI / 2;
        const CDPoint p0(std::cos(a0), std::sin(a0));
        const CDPoint p3(std::cos(a1), std::sin(a1));
        const CDPoint p1 = p0 + CDPoint(-p0.y, p0.x) * k;
        const CDPoint p2 = p3 - CDPoint(-p3.y, p3.x) * k;
        if (q == 0)
            pts.Add(CDPoint(p0.x * w / 2, p0.y * h / 2));
        for (const CDPoint& p : {p1, p2, p3})
            pts.Add(CDPoint(p.x * w / 2, p.y * h / 2));
        if (q == 0)
            top = CDPoint(0, (p0.y + 3 * p1.y + 3 * p2.y + p3.y) / 8 * h / 2);
    }
    out.AddBezier(pts);
    return top;
}

// A square, or an ellipse of Beziers, with a triangular counter whose
// corner lies on the middle of a side, on a corner, or on the curve's
// extreme, running against its outline.
void AddTouchingCounterLetter(CRingArray& out, int nWhere, double w, double h, double reach)
{
    std::vector<CDPoint> counter;
    if (nWhere == 2) {
        const CDPoint top = AddTurnedBezierEllipse(out, w, h);
        const double base = h / 2 - 0.8 * h * reach;
        counter = {top, CDPoint(0.12 * w, base), CDPoint(-0.12 * w, base)};
    } else if (nWhere == 1) {
        AddBox(out, 0, 0, w, h);
        counter = {CDPoint(0, 0), CDPoint(w * reach, h * 0.1), CDPoint(w * reach * 0.5, h * 0.4)};
    } else {
        AddBox(out, 0, 0, w, h);
        counter = {CDPoint(0, h * 0.4), CDPoint(w * reach, h * 0.55), CDPoint(w * reach, h * 0.25)};
    }
    const PolySet outline = polysets::Flatten(out, 16);
    if ((polysets::SignedArea(counter) > 0) == (polysets::SignedArea(outline[0]) > 0))
        std::reverse(counter.begin(), counter.end());
    AddPoly(out, counter);
}

} // namespace

// Overlap removal of letters of several faces with their own contours, with
// copies of themselves moved, scaled or turned about a point of them, and
// set closer than their width in a line: the result holds the union of the
// letters, each filled as its face fills it, and no part wider than
// 0.01 mm is gained or lost. Each face's trials run in the test pass that
// installs the face.
class OverlapRemovalOfLetters : public ::testing::TestWithParam<int> {
public:
    static const LetterFace kFaces[6];
};

const LetterFace OverlapRemovalOfLetters::kFaces[6] = {
    {"AR PL UKai CN", "回国图涣品器目鑫數路", 2},
    {"AR PL UMing CN", "回国图涣品器目鑫路龍", 2},
    {"Noto Serif CJK SC", "回国图涣品器鹰黩数", 2},
    {"WenQuanYi Zen Hei", "回国图涣品器鑫爨鹰", 2},
    {"DejaVu Serif", "BOQRabdegopq8&@", 1},
    {"Liberation Sans", "BOQRabdegopq8&@", 1},
};

TEST_P(OverlapRemovalOfLetters, KeepsTheUnionOfTheLetters)
{
    const LetterFace& face = kFaces[GetParam()];
    VX_REQUIRE_FACE(face.name);
    std::mt19937 gen(940001 + GetParam());
    for (int setting = 0; setting < MERGE_SETTINGS; ++setting) {
        MergeTrial t;
        ASSERT_TRUE(MakeMergeTrial(t, face, static_cast<MergeSetting>(setting), gen)) << face.name;
        ExpectMergedUnion(t);
    }
}

INSTANTIATE_TEST_SUITE_P(PolyRelationBoolean, OverlapRemovalOfLetters, ::testing::Range(0, 6),
                         [](const ::testing::TestParamInfo<int>& info) {
                             std::string name = OverlapRemovalOfLetters::kFaces[info.param].name;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             }
                             return name;
                         });

// Counters touching their outline at the middle of a side, at a corner and
// at a curve's extreme, alone, under a moved copy of the letter, and inside
// a copy of the letter grown about a point of it.
TEST(PolyRelationBoolean, OverlapRemovalKeepsCountersTouchingTheirOutline)
{
    std::mt19937 gen(940002);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const char* const where[] = {"a side's middle", "a corner", "a curve's extreme"};
    for (int trial = 0; trial < 9; ++trial) {
        MergeTrial t;
        const int nWhere = trial % 3;
        const double w = 4 + 8 * unit(gen);
        const double h = 4 + 8 * unit(gen);
        CRingArray& letter = t.Add();
        AddTouchingCounterLetter(letter, nWhere, w, h, 0.3 + 0.4 * unit(gen));
        t.name = std::string("counter touching at ") + where[nWhere];
        const CDRect box = letter.GetOutRect();
        if (trial / 3 == 1) {
            AddMoved(t.Add(), letter, Unit(OddAngle(gen)) * (0.3 * std::min(w, h) * unit(gen)));
            t.name += ", under a moved copy";
        } else if (trial / 3 == 2) {
            const CDPoint about(box.left + box.Width() * (0.3 + 0.4 * unit(gen)), box.top + box.Height() * 0.5);
            AddScaled(t.Add(), letter, about, 1.01 + 0.05 * unit(gen));
            t.name += ", inside a grown copy";
        }
        ExpectMergedUnion(t);
    }
}

namespace {

// Results judged by the fill of the input alone, at probes on both sides of
// every figure of the inputs and of the result (FillProbes.h): slivers
// between near copies thinner than sliver may go either way, and no point
// of a result's outline strays farther than stray from the inputs'. The
// result check is on: a firing fails the test too.
void ExpectRelationByFill(CRingArray& A, CRingArray& B, double sliver, double stray, const std::string& name)
{
    SCOPED_TRACE(name);
    const fillprobes::Fill fa(fillprobes::FlattenFine(A));
    const fillprobes::Fill fb(fillprobes::FlattenFine(B));
    std::vector<CDPoint> probes;
    fillprobes::AddProbesBeside(A, probes);
    fillprobes::AddProbesBeside(B, probes);
    CRingArray out[4];
    nearcopies::RunAllOps(A, B, out);
    for (Op op : kAllOps) {
        const fillprobes::Verdict v = fillprobes::JudgeResult(
            {&fa, &fb}, probes, out[op], sliver,
            [&](const CDPoint& q) { return polysets::Expected(op, fa.Inside(q), fb.Inside(q)); });
        EXPECT_EQ(v.wrong, 0) << "op " << op << ": " << ::testing::PrintToString(v);
        EXPECT_LT(fillprobes::Stray({&fa, &fb}, out[op]), stray) << "op " << op;
    }
}

// Overlap removal of the copies judged by their union, each copy filled by
// the nonzero rule as a font fills a letter.
void ExpectMergeByFill(const std::vector<CRingArray*>& copies, double sliver, double stray, const std::string& name)
{
    SCOPED_TRACE(name);
    CRingArray in;
    std::vector<PolySet> groups;
    for (CRingArray* c : copies) {
        in.Add(*c);
        groups.push_back(fillprobes::FlattenFine(*c));
    }
    std::vector<fillprobes::Fill> each;
    each.reserve(groups.size());
    std::vector<const fillprobes::Fill*> outlines;
    for (const PolySet& g : groups) {
        each.emplace_back(g, fillprobes::NONZERO);
        outlines.push_back(&each.back());
    }
    const fillprobes::Fill all(groups, fillprobes::NONZERO);
    std::vector<CDPoint> probes;
    fillprobes::AddProbesBeside(in, probes);
    CRingArray out;
    ASSERT_EQ(1, DelTextInsect(out, in));
    const fillprobes::Verdict v =
        fillprobes::JudgeResult(outlines, probes, out, sliver, [&](const CDPoint& q) { return all.Inside(q); });
    EXPECT_EQ(v.wrong, 0) << ::testing::PrintToString(v);
    EXPECT_LT(fillprobes::Stray(outlines, out), stray);
}

// Overlap removal of a panel and its features, all run one way, as the set
// rule reads such a drawn set: a feature that crosses the panel's outline
// or lies outside it adds material, one wholly inside it is a hole. A
// feature within a sixteenth of its size of the outline without crossing
// it further may go either way: the case is not judged.
void ExpectPanelMergeByRule(CRingArray& panel, CRingArray& features, const std::string& name)
{
    SCOPED_TRACE(name);
    const PolySet flatPanel = fillprobes::FlattenFine(panel);
    // The panel's own corners: a set's outer box stands a little off its rings.
    const CDRect box = outlinegeometry::BoxOf(flatPanel);
    const fillprobes::Fill panelFill(flatPanel);
    std::vector<fillprobes::Fill> holes;
    std::vector<fillprobes::Fill> material;
    holes.reserve(features.GetRingNumbers());
    material.reserve(features.GetRingNumbers());
    for (int r = 0; r < features.GetRingNumbers(); ++r) {
        const std::vector<CDPoint> ring = fillprobes::FlattenRingFine(features, r);
        const CDRect fbox = outlinegeometry::BoxOf({ring});
        const double margin = std::max(fbox.Width(), fbox.Height()) / 16;
        double deepest = -1e300;
        double shallowest = 1e300;
        for (const CDPoint& q : ring) {
            const double in = std::min({q.x - box.left, box.right - q.x, q.y - box.top, box.bottom - q.y});
            deepest = std::max(deepest, -in);
            shallowest = std::min(shallowest, in);
        }
        if (shallowest > margin)
            holes.emplace_back(PolySet{ring});
        else if (deepest > margin)
            material.emplace_back(PolySet{ring});
        else
            return;
    }
    std::vector<const fillprobes::Fill*> outlines = {&panelFill};
    for (const fillprobes::Fill& f : holes)
        outlines.push_back(&f);
    for (const fillprobes::Fill& f : material)
        outlines.push_back(&f);
    CRingArray in;
    in.Add(panel);
    in.Add(features);
    std::vector<CDPoint> probes;
    fillprobes::AddProbesBeside(in, probes);
    CRingArray out;
    EXPECT_EQ(1, DelTextInsect(out, in));
    const auto inAny = [](const std::vector<fillprobes::Fill>& fills, const CDPoint& q) {
        return std::any_of(fills.begin(), fills.end(), [&](const fillprobes::Fill& f) { return f.Inside(q); });
    };
    const fillprobes::Verdict v = fillprobes::JudgeResult(outlines, probes, out, 0, [&](const CDPoint& q) {
        return (panelFill.Inside(q) && !inAny(holes, q)) || inAny(material, q);
    });
    EXPECT_EQ(v.wrong, 0) << ::testing::PrintToString(v);
    EXPECT_LT(fillprobes::Stray(outlines, out), 2e-5);
}

// A small ring of diameter size about a point: a circle of two to four arcs
// or of four Beziers, a square or a triangle, turned at random.
Ring SmallFeature(std::mt19937& gen, CDPoint centre, double size, int kind)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double turn = 2 * curvesamples::PI * unit(gen);
    if (kind == 0) {
        const int k = 2 + static_cast<int>(gen() % 3);
        return CircleOfArcs(centre, size / 2, k, turn, true);
    }
    if (kind == 1) {
        CRingArray rings;
        outlinegeometry::AddBezierCircle(rings, centre.x, centre.y, size / 2);
        return RingOf(rings, 0);
    }
    const int corners = kind == 2 ? 4 : 3;
    std::vector<CDPoint> pts;
    for (int i = 0; i < corners; ++i)
        pts.push_back(centre + Unit(turn + i * 2 * curvesamples::PI / corners) * (size / 2));
    return outlinegeometry::PolylineFigures(pts, true);
}

// A panel of 1 to 10 m with one to three features of 1e-4 to 0.1 mm on its
// sides, straddling them or a share of their size to one side.
void MakePanel(std::mt19937& gen, CRingArray& panel, CRingArray& features, std::string& name)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double w = 1000 * std::pow(10.0, unit(gen));
    const double h = w * (0.25 + 0.35 * unit(gen));
    AddBox(panel, 0, 0, w, h);
    name = "panel " + std::to_string(w) + " x " + std::to_string(h);
    const int count = 1 + static_cast<int>(gen() % 3);
    for (int k = 0; k < count; ++k) {
        const double size = std::pow(10.0, -4 + 3 * unit(gen));
        const int side = static_cast<int>(gen() % 4);
        const double along = unit(gen);
        const double across = gen() % 3 == 0 ? 0 : (unit(gen) - 0.5) * 0.8 * size;
        const CDPoint at = side == 0   ? CDPoint(along * w, across)
                           : side == 1 ? CDPoint(w + across, along * h)
                           : side == 2 ? CDPoint(along * w, h + across)
                                       : CDPoint(across, along * h);
        const int kind = static_cast<int>(gen() % 4);
        AddRing(features, SmallFeature(gen, at, size, kind));
        name += ", feature " + std::to_string(kind) + " of " + std::to_string(size) + " on side " +
                std::to_string(side);
    }
}

// A lattice of n by n cells of side c from the corner: each cell empty,
// filled by a square or holding its inscribed circle, the rings started
// at any corner or angle and run either way.
void AddCellLattice(CRingArray& rings, std::mt19937& gen, CDPoint corner, double c, int n)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double starts[] = {0, curvesamples::PI / 4, curvesamples::PI / 2};
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const double pick = unit(gen);
            const CDPoint lo = corner + CDPoint(i * c, j * c);
            if (pick < 0.35) {
                std::vector<CDPoint> pts = {lo, lo + CDPoint(c, 0), lo + CDPoint(c, c), lo + CDPoint(0, c)};
                std::rotate(pts.begin(), pts.begin() + gen() % 4, pts.end());
                if (gen() % 2)
                    std::reverse(pts.begin(), pts.end());
                AddRing(rings, outlinegeometry::PolylineFigures(pts, true));
            } else if (pick < 0.55) {
                const CDPoint centre = lo + CDPoint(c / 2, c / 2);
                if (gen() % 4 == 0) {
                    outlinegeometry::AddBezierCircle(rings, centre.x, centre.y, c / 2);
                    continue;
                }
                const double start = gen() % 4 == 3 ? 2 * curvesamples::PI * unit(gen) : starts[gen() % 3];
                AddRing(rings, CircleOfArcs(centre, c / 2, 2 + static_cast<int>(gen() % 3), start, gen() % 2 == 0));
            }
        }
    }
}

// The letters of a line of WenQuanYi Zen Hei at em millimetres, side by
// side, until the set holds at least the given number of figures.
void AddLetterLine(CRingArray& out, double em, int figures, CDPoint at)
{
    const LetterFace face = {"WenQuanYi Zen Hei", "國際電腦龍鹰爨鑫職聪路民", 2};
    for (int k = 0; out.m_FigureArray.GetSizes() < figures; ++k) {
        CRingArray letter;
        ASSERT_TRUE(LetterOutline(letter, face, k % face.Count())) << face.name << " is not installed";
        letter.Stretch(CDPoint(0, 0), em / 40, em / 40);
        AddMoved(out, letter, at + CDPoint(em * 1.05 * k, 0));
    }
}

} // namespace

// Panels of 1 to 10 m carrying features of 1e-4 to 0.1 mm on their sides,
// features in A or B: every result holds the features' regions, however
// small against the panel, and overlap removal keeps them, unshifted, as the
// set rule reads them.
TEST(PolyRelationBoolean, PanelsWithSmallFeaturesOnTheirSides)
{
    std::mt19937 gen(1010001);
    for (int trial = 0; trial < 40; ++trial) {
        CRingArray panel;
        CRingArray features;
        std::string name;
        MakePanel(gen, panel, features, name);
        const bool swap = trial % 3 == 0;
        ExpectRelationByFill(swap ? features : panel, swap ? panel : features, 0, 2e-5,
                             name + (swap ? ", features in A" : ""));
        ExpectPanelMergeByRule(panel, features, name + ", overlap removal");
    }
}

// Two lattices of squares and inscribed circles half a cell apart: corners
// of one on the sides' middles of the other, circles touching squares at
// their sides' middles and at the lattice's nodes: rays along the
// lattice's lines touch circles at their extremes and pass through corners,
// where the run's containment tests must count right and its result check
// must not fire.
TEST(PolyRelationBoolean, TouchingGridsHalfACellApart)
{
    std::mt19937 gen(1010002);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int trial = 0; trial < 24; ++trial) {
        const double c = 2 + 8 * unit(gen);
        const int n = 4 + static_cast<int>(gen() % 2);
        const CDPoint corner(10 * unit(gen), 10 * unit(gen));
        CRingArray A;
        CRingArray B;
        AddCellLattice(A, gen, corner, c, n);
        AddCellLattice(B, gen, corner + CDPoint(c / 2, c / 2), c, n);
        if (A.GetRingNumbers() == 0 || B.GetRingNumbers() == 0)
            continue;
        ExpectRelationByFill(A, B, 0, 2e-5, "cells of " + std::to_string(c) + ", trial " + std::to_string(trial));
    }
}

// A glyph contour that runs back along its own edge and crosses itself
// there, in a line of letters of 100 to 1,000 figures, against the line
// moved by 1e-6 to 1e-3 mm or turned about a far point by as little.
TEST(PolyRelationBoolean, NearCopiesOfASelfCrossingContourInLargeSets)
{
    CRingArray contour;
    CRingArray unused;
    ASSERT_TRUE(polysets::ReadRingFile("hanamina_selfcrossing_contour_vs_copy_moved_3e-6_union_gains_inter_empty.fig",
                                       contour, unused));
    std::mt19937 gen(1010003);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int figures : {100, 300, 1000}) {
        for (int trial = 0; trial < 2; ++trial) {
            CRingArray A;
            AddLetterLine(A, 9, figures / 2, CDPoint(-60, -5));
            A.Add(contour);
            AddLetterLine(A, 9, figures, CDPoint(14, -5));
            const double dist = std::pow(10.0, -6 + 3 * unit(gen));
            CRingArray B;
            if (trial == 0) {
                AddMoved(B, A, Unit(OddAngle(gen)) * dist);
            } else {
                AddTurned(B, A, CDPoint(9, 60), dist / 60);
            }
            ExpectRelationByFill(A, B, 2e-3, 2e-4,
                                 std::to_string(A.m_FigureArray.GetSizes()) + " figures, " +
                                     (trial == 0 ? "moved " : "turned to move ") + std::to_string(dist));
        }
    }
}

// Letters of the installed faces with one or two copies laid on them or
// moved 1e-6 to 0.5 mm, as a text duplicated and nudged or given a shadow:
// overlap removal keeps every counter the copies leave uncovered.
TEST(PolyRelationBoolean, OverlapRemovalOfLettersWithNearDuplicatesAndShadows)
{
    const LetterFace faces[] = {
        {"WenQuanYi Zen Hei", "回国图涣品器鑫爨鹰職聪龍路民耳口", 2},
        {"WenQuanYi Micro Hei", "回国图涣品器鑫爨鹰職聪龍路民耳口", 2},
        {"DejaVu Serif", "BOQRabdegopq8&@", 1},
        {"Liberation Sans", "BOQRabdegopq8&@", 1},
    };
    std::mt19937 gen(1010004);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int trial = 0; trial < 40; ++trial) {
        const LetterFace& face = faces[trial % 4];
        const int pick = std::uniform_int_distribution<int>(0, face.Count() - 1)(gen);
        const double em = 4 + 36 * unit(gen);
        std::vector<std::unique_ptr<CRingArray>> copies;
        copies.emplace_back(new CRingArray);
        ASSERT_TRUE(LetterAt(*copies[0], face, pick, em, 0)) << face.name << " is not installed";
        std::string name = std::string(face.name) + " letter " + std::to_string(pick) + " at " + std::to_string(em);
        const int more = 1 + static_cast<int>(gen() % 2);
        for (int k = 0; k < more; ++k) {
            // One trial in five lays the first copy exactly on the letter, as
            // a drawing imported twice.
            const double drawn = std::pow(10.0, -6 + (6 + std::log10(0.5)) * unit(gen));
            const double dist = trial % 5 == 0 && k == 0 ? 0 : drawn;
            copies.emplace_back(new CRingArray);
            AddMoved(*copies.back(), *copies[0], Unit(OddAngle(gen)) * dist);
            name += ", copy moved " + std::to_string(dist);
        }
        std::vector<CRingArray*> sets;
        for (std::unique_ptr<CRingArray>& c : copies)
            sets.push_back(c.get());
        ExpectMergeByFill(sets, 2e-3, 2e-4, name);
    }
}

namespace {

// The length of the paths inside the fill and outside it, measured along
// their finely flattened figures in steps of 1e-4.
void LengthsBySide(const CRingArray& paths, const fillprobes::Fill& fill, double& inside, double& outside)
{
    inside = 0;
    outside = 0;
    for (int r = 0; r < paths.GetRingNumbers(); ++r) {
        fillprobes::Poly pts = fillprobes::FlattenRingFine(paths, r);
        pts.push_back(paths.GetFigure(r, paths.GetRingFigureNumber(r) - 1).p3);
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
            const double len = (pts[i + 1] - pts[i]).GetLength();
            const int n = std::max(1, static_cast<int>(len / 1e-4));
            for (int k = 0; k < n; ++k)
                (fill.Inside(pts[i] + (pts[i + 1] - pts[i]) * ((k + 0.5) / n)) ? inside : outside) += len / n;
        }
    }
}

// A path through a few points that runs back along some of its way, a
// line or a Bezier and the same run backwards, and may go on from there.
void AddRetracedPath(CRingArray& paths, std::mt19937& gen)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    auto point = [&] { return CDPoint(8 * unit(gen) - 2, 8 * unit(gen) - 2); };
    const int n = 2 + static_cast<int>(gen() % 3);
    Ring out;
    CDPoint at = point();
    for (int k = 1; k < n; ++k) {
        const CDPoint to = point();
        out.push_back(gen() % 3 == 0 ? curvesamples::Bezier(at, point(), point(), to) : curvesamples::Line(at, to));
        at = to;
    }
    const int back = 1 + static_cast<int>(gen() % out.size());
    Ring path = out;
    const Ring reversed = Reversed(out);
    path.insert(path.end(), reversed.begin(), reversed.begin() + back);
    if (gen() % 3 == 0)
        path.push_back(curvesamples::Line(path.back().p3, point()));
    AddRing(paths, path);
}

// A square or a circle of arcs, and a path that runs back along itself
// across it.
void MakeRetracedCase(std::mt19937& gen, CRingArray& paths, CRingArray& knife)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const CDPoint centre(4 * unit(gen), 4 * unit(gen));
    const double r = 0.5 + 2 * unit(gen);
    if (gen() % 2)
        AddBox(knife, centre.x - r, centre.y - r, centre.x + r, centre.y + r);
    else
        AddRing(knife, CircleOfArcs(centre, r, 2 + static_cast<int>(gen() % 3), 2 * curvesamples::PI * unit(gen), true));
    AddRetracedPath(paths, gen);
}

} // namespace

// Open paths that run back along themselves, as single-line lettering and
// plotter paths do, cut by a square or a circle of arcs: each pass is cut
// where it crosses the outline, every piece lies on its side, and the
// pieces on either side make up the path's length there.
TEST(PolyRelationBoolean, RetracedPathsCutByAClosedRing)
{
    // First the fixtures: the path (3.5, 0.2) to (1, 0.7) and back against
    // a circle of four arcs, 2 x 1.089 inside and 2 x 1.460 outside; and a
    // Bezier run back along itself through a cap of a circle 0.007 deep at a
    // slant, where the flattened path and pieces leave the band round the
    // circle hundredths apart.
    const char* const fixtures[] = {
        "open_path_in_and_back_out_along_itself_vs_circle_clip0_empty.fig",
        "open_path_back_along_itself_through_shallow_cap_of_circle_judged_wrong.fig",
    };
    const int nFixtures = static_cast<int>(sizeof fixtures / sizeof fixtures[0]);
    std::mt19937 gen(1010005);
    for (int trial = -nFixtures; trial < 80; ++trial) {
        CRingArray knife;
        CRingArray paths;
        if (trial < 0)
            ASSERT_TRUE(polysets::ReadRingFile(fixtures[trial + nFixtures], paths, knife));
        else
            MakeRetracedCase(gen, paths, knife);
        SCOPED_TRACE("trial " + std::to_string(trial));
        const fillprobes::Fill fill(fillprobes::FlattenFine(knife));
        double inside = 0;
        double outside = 0;
        LengthsBySide(paths, fill, inside, outside);
        for (int flag = 0; flag < 2; ++flag) {
            CCalcPolyRelation rel;
            rel.SetCloseStatus(0);
            rel.SetInitPolygon(paths, knife);
            rel.PrepareData();
            CRingArray pieces;
            rel.GetUncloseClipRing(pieces, flag);
            double in = 0;
            double out = 0;
            LengthsBySide(pieces, fill, in, out);
            EXPECT_NEAR(in + out, flag == 0 ? inside : outside, 1e-3) << "flag " << flag;
            EXPECT_LT(flag == 0 ? out : in, 1e-3) << "flag " << flag;
        }
    }
}
