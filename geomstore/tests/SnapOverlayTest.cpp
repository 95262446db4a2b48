// The robust overlay against the tests' own judge: the fill of the inputs,
// each set by its rule and weights, read along rows (WindingRows.h). Every
// result must wind once inside its region and nowhere else, differ from
// the inputs' region only within the precision of their outlines, and be
// made of rings that cross nothing.
#include "../shapes/src/SnapOverlay.h"

#include <geomstore/FigureMeasure.h>

#include "OutlineFixtures.h"
#include "OutlineGeometry.h"
#include "PolySets.h"
#include "WindingRows.h"

#include <gtest/gtest.h>
#include <testkit/AllocationWatch.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <locale>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace snapoverlaytest {

using outlinegeometry::AddBox;
using outlinegeometry::AddPoly;
using outlinegeometry::OutlineDistance;
using outlinegeometry::Poly;
using outlinegeometry::PolySet;
using windingrows::EVEN_ODD;
using windingrows::Fill;
using windingrows::NONZERO;
using windingrows::RowCheck;
using windingrows::RowJudge;
using windingrows::WeightedSet;

using curvesamples::PI;

SNAPFILL SnapFillOf(Fill fill) { return fill == NONZERO ? SNAP_NONZERO : SNAP_EVEN_ODD; }

// A set as the overlay takes it and as the judge does.
struct Input {
    CRingArray rings;
    std::vector<int> weights;
    Fill fill = EVEN_ODD;

    tagSNAPINPUT Snap() const
    {
        return tagSNAPINPUT{&rings, 0, SnapFillOf(fill), weights.empty() ? nullptr : weights.data()};
    }
    WeightedSet Judged() const { return windingrows::SetOf(rings, fill, weights); }
};

// Twice the number of pairs of sides of the rings that cross, each
// counted from both; sides that only touch, or run along each other, do
// not cross. The points lie on a grid, so that sides meeting at a vertex
// meet there exactly; a turn this small against the sides' lengths counts
// as none.
int CrossingSides(const PolySet& rings)
{
    struct Side {
        CDPoint a, b;
        double x0, x1;
    };
    std::vector<Side> sides;
    for (const Poly& p : rings)
        for (size_t i = 0; i < p.size(); ++i) {
            const CDPoint a = p[i], b = p[(i + 1) % p.size()];
            sides.push_back(Side{a, b, std::min(a.x, b.x), std::max(a.x, b.x)});
        }
    std::sort(sides.begin(), sides.end(), [](const Side& s, const Side& t) { return s.x0 < t.x0; });
    const auto turn = [](const CDPoint& o, const CDPoint& a, const CDPoint& b) {
        const long double ax = a.x - o.x, ay = a.y - o.y, bx = b.x - o.x, by = b.y - o.y;
        const long double c = ax * by - ay * bx;
        const long double scale = std::sqrt((ax * ax + ay * ay) * (bx * bx + by * by));
        return std::fabs(c) <= 1e-12L * scale ? 0 : (c > 0 ? 1 : -1);
    };
    int crossings = 0;
    for (size_t i = 0; i < sides.size(); ++i) {
        for (size_t j = i + 1; j < sides.size() && sides[j].x0 <= sides[i].x1; ++j) {
            const Side& s = sides[i];
            const Side& t = sides[j];
            if (std::max(s.a.y, s.b.y) < std::min(t.a.y, t.b.y) || std::max(t.a.y, t.b.y) < std::min(s.a.y, s.b.y))
                continue;
            const int c1 = turn(s.a, s.b, t.a), c2 = turn(s.a, s.b, t.b);
            const int c3 = turn(t.a, t.b, s.a), c4 = turn(t.a, t.b, s.b);
            if (c1 * c2 < 0 && c3 * c4 < 0)
                crossings += 2;
        }
    }
    return crossings;
}

// Pairs of rings that meet at a vertex and cross there: the sides of one
// leave the vertex on both sides of the other's corner.
int RingsCrossingAtVertices(const PolySet& rings)
{
    struct Corner {
        size_t ring;
        double in;
        double out;
    };
    std::map<std::pair<double, double>, std::vector<Corner>> corners;
    for (size_t r = 0; r < rings.size(); ++r) {
        const Poly& p = rings[r];
        for (size_t i = 0; i < p.size(); ++i) {
            const CDPoint& a = p[(i + p.size() - 1) % p.size()];
            const CDPoint& b = p[(i + 1) % p.size()];
            corners[std::make_pair(p[i].x, p[i].y)].push_back(
                Corner{r, std::atan2(a.y - p[i].y, a.x - p[i].x), std::atan2(b.y - p[i].y, b.x - p[i].x)});
        }
    }
    // Whether the direction lies on the arc turning anticlockwise from one to the other.
    const auto within = [](double from, double to, double d) {
        const auto turn = [](double x) { return x < 0 ? x + 2 * PI : x; };
        return turn(d - from) < turn(to - from);
    };
    int crossing = 0;
    for (const auto& at : corners) {
        const std::vector<Corner>& list = at.second;
        for (size_t i = 0; i < list.size(); ++i)
            for (size_t k = i + 1; k < list.size(); ++k)
                crossing += within(list[i].out, list[i].in, list[k].in) != within(list[i].out, list[i].in, list[k].out);
    }
    return crossing;
}

// Vertices of the rings that lie on a side of a ring, itself or another,
// away from that side's ends: where rings touch, the point must be a vertex
// of both, or the rounding of the points may put one ring's corner across
// the other's side.
int VerticesOnSides(const PolySet& rings)
{
    std::vector<CDPoint> vertices;
    for (const Poly& p : rings)
        vertices.insert(vertices.end(), p.begin(), p.end());
    std::sort(vertices.begin(), vertices.end(), [](const CDPoint& a, const CDPoint& b) { return a.x < b.x; });
    int touches = 0;
    for (const Poly& p : rings) {
        for (size_t i = 0; i < p.size(); ++i) {
            const CDPoint a = p[i], b = p[(i + 1) % p.size()];
            const double x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
            const auto from = std::lower_bound(vertices.begin(), vertices.end(), x0,
                                               [](const CDPoint& v, double x) { return v.x < x; });
            for (auto v = from; v != vertices.end() && v->x <= x1; ++v) {
                const CDPoint d = b - a, w = *v - a;
                const double along = d.x * w.x + d.y * w.y;
                const double cross = d.x * w.y - d.y * w.x;
                const double length2 = d.x * d.x + d.y * d.y;
                touches += along > 0 && along < length2 && std::fabs(cross) <= 1e-12 * length2 &&
                           !(v->x == a.x && v->y == a.y) && !(v->x == b.x && v->y == b.y);
            }
        }
    }
    return touches;
}

// Vertices a ring passes more than once: a ring that touches itself.
int RepeatedVertices(const PolySet& rings)
{
    int repeats = 0;
    for (Poly p : rings) {
        std::sort(p.begin(), p.end(),
                  [](const CDPoint& a, const CDPoint& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
        for (size_t i = 1; i < p.size(); ++i)
            repeats += p[i].x == p[i - 1].x && p[i].y == p[i - 1].y;
    }
    return repeats;
}

double Perimeter(const PolySet& rings)
{
    double length = 0;
    for (const Poly& p : rings)
        for (size_t i = 0; i < p.size(); ++i)
            length += (p[(i + 1) % p.size()] - p[i]).GetLength();
    return length;
}

// A region of the plane to judge closely: its box, the spacing of rows,
// and how far the areas inside it may differ.
struct Window {
    CDRect box;
    double step;
    double slack;
};

// The square of side 4 size about the point, 1,200 rows across; the
// outlines within it are taken to be no longer than 10 sizes.
Window WindowAt(const CDPoint& at, double size, double clear)
{
    return Window{CDRect(at.x - 2 * size, at.y - 2 * size, at.x + 2 * size, at.y + 2 * size), size / 300,
                  10 * size * clear};
}

// What a run of the overlay gave, judged.
struct Judged {
    int nRings = -1;
    double area = 0;
    // Sides that cross, and rings that cross where they meet at a vertex.
    int crossings = 0;
    int repeats = 0;
    int onSides = 0;
    RowCheck whole;
    std::vector<RowCheck> windows;
};

// Rows across the inputs' box, about 600 of them, and the windows asked.
Judged RunJudged(int code, const Input& a, const Input* b, double precision, const std::vector<Window>& windows = {})
{
    Judged j;
    CRingArray out;
    const tagSNAPINPUT sb = b != nullptr ? b->Snap() : tagSNAPINPUT{};
    j.nRings = SnapOverlay(code, a.Snap(), b != nullptr ? &sb : nullptr, precision, out);
    const PolySet result = outlinegeometry::FlattenAll(out, 1);
    for (const Poly& p : result)
        j.area += outlinegeometry::SignedArea(p);
    j.crossings = CrossingSides(result);
    j.repeats = RepeatedVertices(result);
    j.crossings += RingsCrossingAtVertices(result);
    j.onSides = VerticesOnSides(result);
    const WeightedSet wa = a.Judged();
    const WeightedSet wb = b != nullptr ? b->Judged() : WeightedSet();
    const WeightedSet* pb = b != nullptr ? &wb : nullptr;
    const PolySet outlines = windingrows::Outlines(wa, pb);
    CDRect box = outlinegeometry::BoxOf(outlines);
    const double size = std::max(box.Width(), box.Height());
    box.InflateRect(size / 50, size / 50);
    const OutlineDistance distance(outlines, size / 64);
    const RowJudge judge(wa, pb, code, result);
    j.whole = judge.Check(box, box.Height() / 600, distance);
    for (const Window& w : windows)
        j.windows.push_back(judge.Check(w.box, w.step, distance));
    return j;
}

// The result is the region within clear of the inputs' outlines, winds
// once in it, crosses nothing, and touches only at shared vertices.
void ExpectJudgedRight(const Judged& j, double clear)
{
    EXPECT_GE(j.nRings, 0);
    EXPECT_EQ(j.crossings, 0);
    EXPECT_EQ(j.repeats, 0);
    EXPECT_EQ(j.onSides, 0);
    EXPECT_LE(j.whole.farthest, clear) << ::testing::PrintToString(j.whole);
}

void ExpectWindowsRight(const Judged& j, const std::vector<Window>& windows, double clear)
{
    for (size_t k = 0; k < windows.size(); ++k) {
        const RowCheck& w = j.windows[k];
        EXPECT_LE(w.farthest, clear) << ::testing::PrintToString(w);
        EXPECT_NEAR(w.resultArea, w.expectedArea, windows[k].slack) << ::testing::PrintToString(w);
    }
}

void CircleOfArcs(CFigureArray& figs, const CDPoint& c, double r)
{
    figs.RemoveAll();
    for (int k = 0; k < 4; ++k) {
        const CDPoint from = c + CDPoint(r * std::cos(k * PI / 2), r * std::sin(k * PI / 2));
        const CDPoint to = c + CDPoint(r * std::cos((k + 1) * PI / 2), r * std::sin((k + 1) * PI / 2));
        figs.Add(MakeArcFigure(from, c, c, to, 1));
    }
}

void AddCircle(CRingArray& rings, const CDPoint& c, double r)
{
    CFigureArray figs;
    CircleOfArcs(figs, c, r);
    rings.AddNewRing(figs);
}

// Rings of the engraving cases, as point lists, each closed.
void AddRings(CRingArray& rings, const std::vector<std::vector<double>>& lists)
{
    for (const std::vector<double>& xy : lists) {
        std::vector<CDPoint> pts;
        for (size_t i = 0; i + 1 < xy.size(); i += 2)
            pts.push_back(CDPoint(xy[i], xy[i + 1]));
        AddPoly(rings, pts);
    }
}

// Ring sets where the relation went wrong, with the areas GEOS gives.
TEST(SnapOverlay, BooleanFixturesGiveTheirAreas)
{
    struct Case {
        const char* file;
        double precision;
        // Union, A - B, B - A, intersection (the codes' order); < 0 unknown.
        double areas[4];
        double tolerance;
        // A feature to judge closely: its centre and size.
        CDPoint feature;
        double featureSize;
    };
    // The half discs of the features; the areas of the panels less or with
    // them are no measure of the features and are judged in the windows.
    const double half = PI * 1e-4 / 2;
    const Case cases[] = {
        {"panel_8000x3200_vs_circle_r0.01_on_its_top_side_union_is_the_circle.fig",
         2e-5,
         {-1, -1, half, half},
         1e-6,
         CDPoint(2666.6666666666665, 3200),
         0.01},
        {"rect_100x40_vs_circle_r1e-4_on_its_side_outer_half_lost.fig",
         2e-5,
         {-1, -1, half * 1e-4, half * 1e-4},
         3e-9,
         CDPoint(33.333333333333336, 40),
         1e-4},
        // GEOS on flattened copies gives a little less (546.91, 65.18, 45.33):
        // these are the areas of the exact curves.
        {"lattices_of_squares_and_circles_half_a_cell_apart.fig",
         2e-4,
         {547.071, 65.195, 436.524, 45.351},
         0.01,
         CDPoint(25.61, 15.55),
         1},
        {"hanamina_selfcrossing_contour_vs_copy_moved_3e-6_union_gains_inter_empty.fig",
         2e-4,
         {25.529, -1, -1, 25.52},
         0.01,
         CDPoint(8.847, -0.534),
         0.01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Input a, b;
        ASSERT_TRUE(polysets::ReadRingFile(c.file, a.rings, b.rings));
        const int codes[] = {0, 1, 2, 3};
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(codes[k]);
            const std::vector<Window> windows = {WindowAt(c.feature, c.featureSize, c.precision)};
            const Judged j = RunJudged(codes[k], a, &b, c.precision, windows);
            ExpectJudgedRight(j, c.precision);
            ExpectWindowsRight(j, windows, c.precision);
            if (c.areas[k] >= 0) {
                EXPECT_NEAR(j.area, c.areas[k], c.tolerance);
            }
        }
    }
}

// Regions of rings that overlap, cross, coincide or wrap, each by its
// fill rule and weights: the cases overlap removal, the region made simple
// and engraving met, with the areas GEOS gives where known.
TEST(SnapOverlay, RegionsOfOverlappingRingsByTheirFill)
{
    struct Case {
        const char* name;
        std::function<void(Input&)> make;
        Fill fill;
        double area;
        double precision;
    };
    const auto fixture = [](const char* file) {
        return [file](Input& in) { ASSERT_TRUE(outlinefixtures::LoadRings(in.rings, file, "overlay")); };
    };
    const auto points = [](std::vector<std::vector<double>> lists) {
        return [lists](Input& in) { AddRings(in.rings, lists); };
    };
    const auto square = [](Input& in, double x0, double y0, double x1, double y1, int weight) {
        AddBox(in.rings, x0, y0, x1, y1);
        in.weights.push_back(weight);
    };
    // A square turned clockwise, wound -1.
    const auto backwards = [](Input& in, double x0, double y0, double x1, double y1) {
        AddPoly(in.rings, {CDPoint(x0, y0), CDPoint(x0, y1), CDPoint(x1, y1), CDPoint(x1, y0)});
        in.weights.push_back(1);
    };
    const std::vector<double> spiral = {3.668302, 6.157011,  23.842989, 3.668302, 26.331698, 23.842989,
                                        6.157011, 26.331698, 3.910436,  8.119870, 7.836154,  7.635601,
                                        8.078288, 9.598460,  20.401540, 8.078288, 21.921712, 20.401540,
                                        9.598460, 21.921712, 7.933008,  8.420745, 2.635867,  7.480007};
    const std::vector<std::vector<double>> counters = {
        {6.524591, 2.974719, 27.025281, 6.524591, 23.475409, 27.025281, 2.974719, 23.475409},
        {7.350679, 15.786992, 16.695082, 17.405056, 18.313146, 8.060653, 8.968743, 6.442589},
        {11.686854, 21.939347, 21.031257, 23.557411, 22.649321, 14.213008, 13.304918, 12.594944}};
    const std::vector<std::vector<double>> counterOut = {{0, 0, 20, 0, 20, 20, 0, 20}, {8, 8, 8, 12, 24, 12, 24, 8}};
    const Case cases[] = {
        {"square and a copy moved (0.3, 0.2), counters in both", fixture("simple_s_o_copy_0.3.txt"), NONZERO, 90.88,
         2e-3},
        {"square and a copy moved (1e-4, 5e-5)", fixture("simple_s_square_copy_1e-4.txt"), NONZERO, 100.0015, 1e-4},
        // The bar winds once and the bow tie's right lobe runs clockwise:
        // where they overlap the winding number is nil. The union of each
        // ring's own region (60) is no fill of the rings together.
        {"bow tie under a bar", fixture("simple_x_bowtie_over_bar.txt"), NONZERO, 51, 2e-3},
        {"bow tie under a bar, even-odd", fixture("simple_x_bowtie_over_bar.txt"), EVEN_ODD, 42, 2e-3},
        {"a letter and a copy moved 1e-4", fixture("merge_sungtil_d6b0_38mm_with_copy_moved_1e-4.txt"), NONZERO, 296.20,
         2e-4},
        {"a counter that runs out through its outline", points(counterOut), NONZERO, 368, 2e-3},
        {"two counters overlapping", points(counters), NONZERO, -1, 2e-3},
        {"two counters overlapping, even-odd", points(counters), EVEN_ODD, -1, 2e-3},
        {"a ring wrapped twice", points({spiral}), NONZERO, -1, 2e-3},
        {"a ring wrapped twice, even-odd", points({spiral}), EVEN_ODD, -1, 2e-3},
        {"bow tie", points({{0, 0, 10, 10, 10, 0, 0, 10}}), EVEN_ODD, 50, 2e-3},
        {"bow tie, nonzero", points({{0, 0, 10, 10, 10, 0, 0, 10}}), NONZERO, 50, 2e-3},
        {"coinciding squares of opposite senses",
         [&](Input& in) {
             square(in, 0, 0, 10, 10, 1);
             backwards(in, 0, 0, 10, 10);
         },
         EVEN_ODD, 0, 2e-3},
        {"coinciding squares of opposite senses, nonzero",
         [&](Input& in) {
             square(in, 0, 0, 10, 10, 1);
             backwards(in, 0, 0, 10, 10);
         },
         NONZERO, 0, 2e-3},
        {"coinciding squares of one sense",
         [&](Input& in) {
             square(in, 0, 0, 10, 10, 1);
             square(in, 0, 0, 10, 10, 1);
         },
         EVEN_ODD, 0, 2e-3},
        {"coinciding squares of one sense, nonzero",
         [&](Input& in) {
             square(in, 0, 0, 10, 10, 1);
             square(in, 0, 0, 10, 10, 1);
         },
         NONZERO, 100, 2e-3},
        {"a square weighing 2 round one weighing -1",
         [&](Input& in) {
             square(in, 0, 0, 10, 10, 2);
             square(in, 3, 3, 7, 7, -1);
         },
         NONZERO, 100, 2e-3},
        {"a square weighing 2 round one weighing -1, even-odd",
         [&](Input& in) {
             square(in, 0, 0, 10, 10, 2);
             square(in, 3, 3, 7, 7, -1);
         },
         EVEN_ODD, 84, 2e-3},
        {"a square round one weighing -1",
         [&](Input& in) {
             square(in, 0, 0, 10, 10, 1);
             square(in, 3, 3, 7, 7, -1);
         },
         NONZERO, 84, 2e-3},
        {"a counter touching its outline at a corner", points({{0, 0, 10, 0, 10, 10, 0, 10}, {0, 5, 4, 3, 4, 7}}),
         EVEN_ODD, 92, 2e-3},
        // Going down from just left of the island's first corner, the
        // counter's two sides meet at its tip right below: the upper one is
        // met first, and the island is a hole in the material.
        {"an island right above a counter's tip",
         points({{0, 0, 20, 0, 20, 20, 0, 20}, {2, 3, 10, 5, 2, 7}, {10, 8, 11, 8, 11, 9, 10, 9}}), EVEN_ODD, 383,
         2e-3},
        {"three wedges meeting at their tips",
         points({{0, 0, 10, 0, 5, 8.66}, {0, 0, -5, 8.66, -10, 0}, {0, 0, -5, -8.66, 5, -8.66}}), NONZERO, 3 * 43.3,
         2e-3},
        {"squares touching at a corner", points({{0, 0, 5, 0, 5, 5, 0, 5}, {5, 5, 9, 5, 9, 9, 5, 9}}), NONZERO, 41,
         2e-3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Input in;
        in.fill = c.fill;
        c.make(in);
        if (!in.weights.empty() && in.weights.size() != static_cast<size_t>(in.rings.GetRingNumbers()))
            in.weights.assign(in.rings.GetRingNumbers(), 1);
        const Judged j = RunJudged(SNAP_REGION, in, nullptr, c.precision);
        ExpectJudgedRight(j, c.precision);
        if (c.area >= 0) {
            EXPECT_NEAR(j.area, c.area, 0.05);
        }
        if (c.area == 0) {
            EXPECT_EQ(j.nRings, 0);
        }
    }
}

// A panel of 1 to 10 m with a small circle of arcs centred on its top side
// and a small square turned on its right side, features of 1e-4 to 0.1 mm:
// the features' parts inside and outside the panel, whole and in windows
// about them.
TEST(SnapOverlay, PanelsKeepTinyFeaturesOnTheirSides)
{
    for (double side : {1000.0, 4000.0, 10000.0}) {
        for (double r : {1e-4, 1e-3, 1e-2, 0.1}) {
            SCOPED_TRACE(::testing::Message() << side << " mm panel, features of " << r);
            const double precision = std::min(2e-3, r / 5);
            const double flat = std::max(precision / 2, 1e-5);
            Input a, b;
            AddBox(a.rings, 0, 0, side, 0.4 * side);
            const CDPoint circle(side / 3 + 0.1234567, 0.4 * side);
            AddCircle(b.rings, circle, r);
            const CDPoint square(side, 0.4 * side / 7);
            std::vector<CDPoint> corners;
            for (int k = 0; k < 4; ++k) {
                const double t = PI / 6 + k * PI / 2;
                corners.push_back(square + CDPoint(r * std::cos(t), r * std::sin(t)));
            }
            AddPoly(b.rings, corners);
            const std::vector<Window> windows = {WindowAt(circle, r, precision), WindowAt(square, r, precision)};
            // Half the disc and half the square (side r times the square root
            // of 2) lie on either side.
            const double half = PI * r * r / 2 + r * r;
            for (int code : {0, 1, 2, 3}) {
                SCOPED_TRACE(code);
                const Judged j = RunJudged(code, a, &b, precision, windows);
                ExpectJudgedRight(j, precision);
                ExpectWindowsRight(j, windows, precision);
                if (code >= 2) {
                    EXPECT_NEAR(j.area, half, 2 * PI * r * flat);
                }
            }
        }
    }
}

// Squares and inscribed circles on a lattice, and the same pattern moved
// half a cell, squares where circles were: corners fall on the middles of
// sides and circles touch squares at their sides' middles.
TEST(SnapOverlay, TouchingGridsHalfACellApart)
{
    for (double cell : {1.0, 4.4547}) {
        Input sets[2];
        for (int s = 0; s < 2; ++s) {
            const double shift = s * cell / 2;
            for (int i = 0; i < 4; ++i) {
                for (int k = 0; k < 4; ++k) {
                    const double x = i * cell + shift, y = k * cell + shift;
                    if ((i + k + s) % 2 == 0)
                        AddBox(sets[s].rings, x, y, x + cell, y + cell);
                    else
                        AddCircle(sets[s].rings, CDPoint(x + cell / 2, y + cell / 2), cell / 2);
                }
            }
        }
        const PolySet fa = polysets::Flatten(sets[0].rings, 256);
        const PolySet fb = polysets::Flatten(sets[1].rings, 256);
        const polysets::Op ops[] = {polysets::OP_UNION, polysets::OP_A_MINUS_B, polysets::OP_B_MINUS_A,
                                    polysets::OP_INTERSECT};
        for (int code : {0, 1, 2, 3}) {
            SCOPED_TRACE(::testing::Message() << "cell " << cell << ", code " << code);
            const Judged j = RunJudged(code, sets[0], &sets[1], 2e-4, {WindowAt(CDPoint(cell, cell), cell / 2, 2e-4)});
            ExpectJudgedRight(j, 2e-4);
            EXPECT_NEAR(j.area, polysets::RegionArea(fa, fb, ops[code]), 0.002 * cell);
        }
    }
}

// Parts of a result that touch at a point where one runs straight on: a
// triangle's tip on a square's side, outside it and as a hole's tip inside
// it, and a square's corner on a side of the square beside it.
TEST(SnapOverlay, PartsTouchingWhereOneRunsStraightShareTheVertex)
{
    struct Case {
        const char* name;
        int code;
        std::vector<std::vector<double>> a;
        std::vector<std::vector<double>> b;
        double area;
    };
    const Case cases[] = {
        {"tip on the side, outside", 0, {{0, 0, 10, 0, 10, 10, 0, 10}}, {{10, 5, 15, 2, 15, 8}}, 115},
        {"tip on the side, inside", 1, {{0, 0, 10, 0, 10, 10, 0, 10}}, {{10, 5, 5, 2, 5, 8}}, 85},
        {"corner on the side", 0, {{0, 0, 10, 0, 10, 10, 0, 10}}, {{10, 3.3, 13, 0.3, 16, 3.3, 13, 6.3}}, 118},
        {"tips on the side, both ways", 0, {{0, 0, 10, 0, 10, 10, 0, 10}, {10, 5, 5, 2, 5, 8}},
         {{10, 5, 15, 2, 15, 8}}, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Input a, b;
        AddRings(a.rings, c.a);
        AddRings(b.rings, c.b);
        const Judged j = RunJudged(c.code, a, &b, 1e-3);
        ExpectJudgedRight(j, 1e-3);
        EXPECT_NEAR(j.area, c.area, 1e-6);
    }
}

// A contour crossing itself (a Mincho glyph's, 26 lines), tiled into sets
// of about 100 and 1,000 figures, against the same turned and moved by a
// hair: every crossing of the near copies is a node within a few grid
// steps of others.
TEST(SnapOverlay, NearCopiesOfSelfCrossingContours)
{
    CRingArray contour, unused;
    ASSERT_TRUE(
        polysets::ReadRingFile("hanamina_selfcrossing_contour_vs_copy_moved_3e-6_union_gains_inter_empty.fig", contour, unused));
    for (int tiles : {4, 40}) {
        for (double d : {1e-6, 1e-5, 1e-4, 1e-3}) {
            SCOPED_TRACE(::testing::Message() << tiles << " contours moved " << d);
            Input a, b;
            for (int t = 0; t < tiles; ++t) {
                CRingArray tile;
                tile.Add(contour);
                tile.MoveGraph((t % 8) * 9.0, (t / 8) * 11.0, 0);
                a.rings.Add(tile);
                tile.Rotate(d / 10);
                tile.MoveGraph(d, -0.6 * d, 0);
                b.rings.Add(tile);
            }
            const PolySet fa = polysets::Flatten(a.rings, 1);
            const PolySet fb = polysets::Flatten(b.rings, 1);
            const polysets::Op ops[] = {polysets::OP_UNION, polysets::OP_A_MINUS_B, polysets::OP_B_MINUS_A,
                                        polysets::OP_INTERSECT};
            // The lines' ends move by no more than a grid step.
            const double precision = 2e-4;
            const double slack = (Perimeter(fa) + Perimeter(fb)) * precision / 4096;
            for (int code : {0, 1, 2, 3}) {
                SCOPED_TRACE(code);
                const Judged j = RunJudged(code, a, &b, precision, {WindowAt(CDPoint(8.847, -0.534), 0.01, precision)});
                ExpectJudgedRight(j, precision);
                EXPECT_NEAR(j.area, polysets::RegionArea(fa, fb, ops[code]), slack);
            }
        }
    }
}

// Rings before the first one asked for are no part of a set, and their
// weights are not read; a set with no rings is the empty region.
TEST(SnapOverlay, SetsStartAtTheirFirstRing)
{
    CRingArray a;
    AddBox(a, -50, -50, 50, 50);
    AddBox(a, 0, 0, 10, 10);
    AddBox(a, 2, 2, 4, 4);
    const int weights[] = {2, 1};
    CRingArray empty;
    struct Case {
        const char* name;
        int code;
        const CRingArray* b;
        SNAPFILL fill;
        double area;
    };
    const Case cases[] = {
        {"the region alone, by weight", SNAP_REGION, nullptr, SNAP_NONZERO, 100},
        {"the region alone, even-odd", SNAP_REGION, nullptr, SNAP_EVEN_ODD, 96},
        {"with an empty set, union", 0, &empty, SNAP_NONZERO, 100},
        {"with an empty set, intersection", 3, &empty, SNAP_NONZERO, 0},
        {"an empty set less the region", 2, &empty, SNAP_NONZERO, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const tagSNAPINPUT sa = {&a, 1, c.fill, weights};
        const tagSNAPINPUT sb = {c.b, 0, SNAP_EVEN_ODD, nullptr};
        CRingArray out;
        const int rings = SnapOverlay(c.code, sa, c.b != nullptr ? &sb : nullptr, 1e-3, out);
        double area = 0;
        for (const Poly& p : outlinegeometry::FlattenAll(out, 1))
            area += outlinegeometry::SignedArea(p);
        EXPECT_EQ(rings, out.GetRingNumbers());
        EXPECT_NEAR(area, c.area, 1e-6);
    }
}

// A call that cannot be answered fails and leaves the output as it was.
TEST(SnapOverlay, RefusedCallsLeaveTheOutputAlone)
{
    struct Case {
        const char* name;
        int code;
        double reach;
        double precision;
        bool bNoB;
        // A circle of arcs about a centre that is no number.
        bool bNanCircle;
    };
    const Case cases[] = {
        {"a code of no relation", 7, 0, 1e-3, false, false},
        {"no second set for a relation", 0, 0, 1e-3, true, false},
        {"no precision", 0, 0, 0, false, false},
        {"a precision below nothing", 3, 0, -1e-3, false, false},
        {"a point not a number", 0, std::nan(""), 1e-3, false, false},
        {"a circle's centre not a number", 0, 0, 1e-3, false, true},
        {"a set too wide for the grid at the precision", 0, 1e12, 1e-3, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Input a, b;
        AddBox(a.rings, 0, 0, 10, 10);
        AddBox(b.rings, 5, 5, 15 + c.reach, 15);
        if (c.bNanCircle)
            AddCircle(b.rings, CDPoint(std::nan(""), 3), 1);
        CRingArray out;
        AddBox(out, 1, 1, 2, 2);
        const tagSNAPINPUT sb = b.Snap();
        EXPECT_EQ(SnapOverlay(c.code, a.Snap(), c.bNoB ? nullptr : &sb, c.precision, out), -1);
        EXPECT_EQ(out.GetRingNumbers(), 1);
        if (c.code == 0 && !c.bNoB) {
            EXPECT_EQ(SnapClipOpen(a.rings, 0, sb, true, c.precision, out), -1);
            EXPECT_EQ(out.GetRingNumbers(), 1);
        }
    }
}

// Whether the set's region holds the point, by its fill and weights.
bool InRegion(const WeightedSet& set, const CDPoint& q)
{
    int weighted = 0;
    int count = 0;
    for (size_t r = 0; r < set.rings.size(); ++r) {
        const Poly& p = set.rings[r];
        for (size_t i = 0, j = p.size() - 1; p.size() > 2 && i < p.size(); j = i++) {
            if ((p[i].y > q.y) == (p[j].y > q.y))
                continue;
            if (q.x < (p[j].x - p[i].x) * (q.y - p[i].y) / (p[j].y - p[i].y) + p[i].x) {
                const int up = p[i].y > p[j].y ? 1 : -1;
                weighted += up * set.weights[r];
                count += up;
            }
        }
    }
    return set.fill == NONZERO ? weighted != 0 : count % 2 != 0;
}

double PolylineLength(const Poly& p)
{
    double length = 0;
    for (size_t i = 1; i < p.size(); ++i)
        length += (p[i] - p[i - 1]).GetLength();
    return length;
}

// The pieces cut from the paths, judged: every point of a piece clear of
// the region's outline lies on the side asked, the pieces' length is what
// the paths have on that side, give or take the stretches across the
// outline near their crossings, and both sides together are the paths.
struct ClipJudged {
    int nPieces[2] = {-1, -1};
    double length[2] = {0, 0};
    int wrongSide = 0;
    CDPoint wrongAt;
    double judgedIn = 0;
    double judgedNear = 0;
    double pathLength = 0;
};

// Where the stretch (from a, along d) runs on a side of the region's
// outline (from a + w, along e), that part lies on the outline: the region
// may hold it on one side only, so its side is not judged.
void AddRunAlong(const CDPoint& w, const CDPoint& e, const CDPoint& d, double length, double clear,
                 std::vector<double>& cuts, ClipJudged& c)
{
    if (std::fabs(w.x * d.y - w.y * d.x) / length > clear)
        return;
    const double len2 = length * length;
    double t0 = (w.x * d.x + w.y * d.y) / len2;
    double t1 = t0 + (e.x * d.x + e.y * d.y) / len2;
    if (t0 > t1)
        std::swap(t0, t1);
    t0 = std::max(t0, 0.0);
    t1 = std::min(t1, 1.0);
    if (!(t1 > t0))
        return;
    cuts.push_back(t0);
    cuts.push_back(t1);
    c.judgedNear += (t1 - t0) * length;
}

// The stretch from a to b cut where it crosses the region's outline, each
// piece inside or not by its middle; near each crossing a stretch as long
// as the precision takes across the outline is not judged, nor where it
// runs along the outline.
void JudgeStretch(const CDPoint& a, const CDPoint& b, const WeightedSet& region, double clear, ClipJudged& c)
{
    std::vector<double> cuts = {0, 1};
    const CDPoint d = b - a;
    const double length = d.GetLength();
    if (length == 0)
        return;
    for (const Poly& p : region.rings) {
        for (size_t i = 0; i < p.size(); ++i) {
            const CDPoint e = p[(i + 1) % p.size()] - p[i];
            const double den = d.x * e.y - d.y * e.x;
            const CDPoint w = p[i] - a;
            if (den == 0) {
                AddRunAlong(w, e, d, length, clear, cuts, c);
                continue;
            }
            const double t = (w.x * e.y - w.y * e.x) / den;
            const double u = (w.x * d.y - w.y * d.x) / den;
            if (t < 0 || t > 1 || u < 0 || u > 1)
                continue;
            cuts.push_back(t);
            const double sine = std::fabs(den) / (length * e.GetLength());
            c.judgedNear += std::min(2 * clear / std::max(sine, 1e-9), length);
        }
    }
    std::sort(cuts.begin(), cuts.end());
    for (size_t k = 1; k < cuts.size(); ++k) {
        if (InRegion(region, a + d * ((cuts[k - 1] + cuts[k]) / 2)))
            c.judgedIn += (cuts[k] - cuts[k - 1]) * length;
    }
}

ClipJudged RunClipJudged(const CRingArray& paths, const Input& b, double precision)
{
    ClipJudged c;
    const WeightedSet region = b.Judged();
    const double clear = precision;
    const OutlineDistance distance(region.rings, std::max(outlinegeometry::BoxOf(region.rings).Width(), 1.0) / 100);
    for (int side = 0; side < 2; ++side) {
        CRingArray out;
        const tagSNAPINPUT sb = b.Snap();
        c.nPieces[side] = SnapClipOpen(paths, 0, sb, side == 1, precision, out);
        for (int r = 0; r < out.GetRingNumbers(); ++r) {
            Poly piece;
            for (int f = 0; f < out.GetRingFigureNumber(r); ++f)
                piece.push_back(out.GetFigure(r, f).p0);
            if (out.GetRingFigureNumber(r) > 0)
                piece.push_back(out.GetFigure(r, out.GetRingFigureNumber(r) - 1).p3);
            c.length[side] += PolylineLength(piece);
            for (size_t i = 1; i < piece.size(); ++i)
                for (int k = 0; k < 16; ++k) {
                    const CDPoint q = piece[i - 1] + (piece[i] - piece[i - 1]) * ((k + 0.5) / 16);
                    if (distance(q) > clear && InRegion(region, q) != (side == 1)) {
                        ++c.wrongSide;
                        c.wrongAt = q;
                    }
                }
        }
    }
    for (int r = 0; r < paths.GetRingNumbers(); ++r) {
        Poly open;
        const std::vector<tagFIGURE> figs = outlinegeometry::RingFigures(paths, r);
        for (const tagFIGURE& f : figs)
            outlinegeometry::AppendFigurePoints(open, f, 256);
        open.push_back(figs.back().p3);
        c.pathLength += PolylineLength(open);
        for (size_t i = 1; i < open.size(); ++i)
            JudgeStretch(open[i - 1], open[i], region, clear, c);
    }
    return c;
}

void ExpectClipRight(const ClipJudged& c, double precision)
{
    EXPECT_GE(c.nPieces[0], 0);
    EXPECT_GE(c.nPieces[1], 0);
    EXPECT_EQ(c.wrongSide, 0) << "at (" << c.wrongAt.x << ", " << c.wrongAt.y << ")";
    EXPECT_NEAR(c.length[0] + c.length[1], c.pathLength, 1e-3 * c.pathLength);
    EXPECT_NEAR(c.length[1], c.judgedIn, c.judgedNear + precision);
}

// Paths cut to a region's inside and outside, where they retrace a stroke,
// run along the region's outline, or cross where rings overlap.
TEST(SnapOverlay, OpenPathsCutToTheRegion)
{
    struct Case {
        const char* name;
        std::function<void(CRingArray&, Input&)> make;
        double precision;
        // Pieces and their length inside, then outside; < 0 not known.
        int pieces[2];
        double length[2];
    };
    const auto polyline = [](CRingArray& paths, std::vector<CDPoint> pts) {
        CArray<CDPoint, CDPoint> list;
        for (const CDPoint& p : pts)
            list.Add(p);
        paths.AddPolyline(list);
    };
    const Case cases[] = {
        {"in and back out along itself",
         [](CRingArray& paths, Input& b) {
             ASSERT_TRUE(
                 polysets::ReadRingFile("open_path_in_and_back_out_along_itself_vs_circle_clip0_empty.fig", paths, b.rings));
         },
         2e-5,
         {1, 2},
         {2 * 1.0890, 2 * 1.4605}},
        {"along the region's side",
         [&](CRingArray& paths, Input& b) {
             AddBox(b.rings, 0, 0, 10, 10);
             polyline(paths, {CDPoint(-5, 0), CDPoint(15, 0)});
         },
         2e-3,
         {1, 2},
         {10, 10}},
        {"along the region's side and back",
         [&](CRingArray& paths, Input& b) {
             AddBox(b.rings, 0, 0, 10, 10);
             polyline(paths, {CDPoint(-5, 0), CDPoint(15, 0), CDPoint(-5, 0)});
         },
         2e-3,
         {2, 3},
         {20, 20}},
        {"across a counter",
         [&](CRingArray& paths, Input& b) {
             AddBox(b.rings, 0, 0, 10, 10);
             AddBox(b.rings, 3, 3, 7, 7);
             polyline(paths, {CDPoint(-1, 5), CDPoint(11, 5)});
         },
         2e-3,
         {2, 3},
         {6, 6}},
        {"a closed path inside, and one round the region",
         [&](CRingArray& paths, Input& b) {
             AddBox(b.rings, 0, 0, 10, 10);
             AddBox(paths, 2, 2, 4, 4);
             AddBox(paths, -1, -1, 11, 11);
         },
         2e-3,
         {1, 1},
         {8, 48}},
        {"across squares overlapping, nonzero",
         [&](CRingArray& paths, Input& b) {
             b.fill = NONZERO;
             AddBox(b.rings, 0, 0, 6, 6);
             AddBox(b.rings, 4, 0, 10, 6);
             polyline(paths, {CDPoint(-1, 3), CDPoint(11, 3)});
         },
         2e-3,
         {1, 2},
         {10, 2}},
        {"across squares overlapping, even-odd",
         [&](CRingArray& paths, Input& b) {
             AddBox(b.rings, 0, 0, 6, 6);
             AddBox(b.rings, 4, 0, 10, 6);
             polyline(paths, {CDPoint(-1, 3), CDPoint(11, 3)});
         },
         2e-3,
         {2, 3},
         {8, 4}},
        {"an arc and a Bezier across a circle",
         [&](CRingArray& paths, Input& b) {
             AddCircle(b.rings, CDPoint(0, 0), 5);
             CFigureArray figs;
             figs.Add(MakeArcFigure(CDPoint(-7, 1), CDPoint(0, 1), CDPoint(0, 1), CDPoint(7, 1), 0));
             figs.Add(MakeBezierFigure(CDPoint(7, 1), CDPoint(3, -9), CDPoint(-3, 9), CDPoint(-7, -1)));
             paths.AddNewRing(figs);
         },
         2e-3,
         {-1, -1},
         {-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRingArray paths;
        Input b;
        c.make(paths, b);
        const ClipJudged j = RunClipJudged(paths, b, c.precision);
        ExpectClipRight(j, c.precision);
        for (int side = 0; side < 2; ++side) {
            if (c.pieces[1 - side] >= 0) {
                EXPECT_EQ(j.nPieces[side], c.pieces[1 - side]);
                EXPECT_NEAR(j.length[side], c.length[1 - side], 1e-3);
            }
        }
    }
}

// Rings of the kinds sets bring: polygons that may cross themselves,
// their corners now and then on a coarse lattice so that sides run along
// each other and corners fall on sides; circles of arcs, ellipses and
// Bezier blobs.
void AddRandomRing(CRingArray& rings, std::mt19937& rng, double size)
{
    std::uniform_real_distribution<double> at(0, size);
    std::uniform_int_distribution<int> lattice(0, 8);
    const int kind = std::uniform_int_distribution<int>(0, 4)(rng);
    if (kind <= 1) {
        std::vector<CDPoint> pts(std::uniform_int_distribution<int>(3, 9)(rng));
        for (CDPoint& p : pts)
            p = kind == 0 ? CDPoint(at(rng), at(rng)) : CDPoint(lattice(rng) * size / 8, lattice(rng) * size / 8);
        AddPoly(rings, pts);
        return;
    }
    const CDPoint c(at(rng), at(rng));
    const double r = std::uniform_real_distribution<double>(size / 20, size / 2)(rng);
    if (kind == 2) {
        AddCircle(rings, c, r);
    } else if (kind == 3) {
        rings.AddEllipse(c, r, r * std::uniform_real_distribution<double>(0.2, 1)(rng), at(rng));
    } else {
        CArray<CDPoint, CDPoint> pts;
        const CDPoint first(at(rng), at(rng));
        pts.Add(first);
        for (int k = 0; k < 8; ++k)
            pts.Add(CDPoint(at(rng), at(rng)));
        pts.Add(first + CDPoint(at(rng), at(rng)) * 0.1);
        pts.Add(first);
        rings.AddBezier(pts);
    }
}

void AddRandomSet(Input& in, std::mt19937& rng, double size)
{
    const int rings = std::uniform_int_distribution<int>(1, 4)(rng);
    for (int k = 0; k < rings; ++k) {
        AddRandomRing(in.rings, rng, size);
        in.weights.push_back(std::uniform_int_distribution<int>(-2, 2)(rng));
    }
    in.fill = std::uniform_int_distribution<int>(0, 1)(rng) ? NONZERO : EVEN_ODD;
}

// B as A moved a hair and turned, or run backwards, or a set of its own.
void MakeOther(const Input& a, Input& b, std::mt19937& rng, double size)
{
    const int kind = std::uniform_int_distribution<int>(0, 2)(rng);
    if (kind == 2) {
        AddRandomSet(b, rng, size);
        return;
    }
    b.fill = a.fill;
    b.weights = a.weights;
    b.rings.Add(const_cast<CRingArray&>(a.rings));
    if (kind == 0) {
        const double d = std::pow(10.0, std::uniform_real_distribution<double>(-6, -3)(rng));
        const double t = std::uniform_real_distribution<double>(0, 2 * PI)(rng);
        b.rings.Rotate(d / size);
        b.rings.MoveGraph(d * std::cos(t), d * std::sin(t), 0);
        return;
    }
    CRingArray reversed;
    CFigureArray figs;
    for (int r = 0; r < b.rings.GetRingNumbers(); ++r) {
        b.rings.GetRing(figs, r);
        ReverseFigureArray(figs);
        reversed.AddNewRing(figs);
    }
    b.rings.RemoveAll();
    b.rings.Add(reversed);
}

// Seeded sets of every kind above, every relation and both fills, against
// the judge.
TEST(SnapOverlay, SeededSetsAgreeWithTheJudge)
{
    const double precision = 2e-3;
    for (int seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        std::mt19937 rng(seed);
        Input a, b;
        AddRandomSet(a, rng, 20);
        MakeOther(a, b, rng, 20);
        const int code = std::uniform_int_distribution<int>(0, 4)(rng);
        const Judged j = RunJudged(code, a, code == SNAP_REGION ? nullptr : &b, precision);
        ExpectJudgedRight(j, precision);
        if (HasFailure())
            break;
    }
}

// Seeded paths, some along the lattice the region's corners lie on and
// some retracing themselves, cut to seeded regions.
TEST(SnapOverlay, SeededPathsAgreeWithTheJudge)
{
    const double precision = 2e-3;
    std::vector<unsigned> seeds(100);
    std::iota(seeds.begin(), seeds.end(), 1u);
    // Paths that run along sides with the region on one side of them only.
    seeds.push_back(97604u);
    for (unsigned seed : seeds) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        std::mt19937 rng(seed);
        Input b;
        AddRandomSet(b, rng, 20);
        CRingArray paths;
        std::uniform_int_distribution<int> lattice(-1, 9);
        CArray<CDPoint, CDPoint> pts;
        const int n = std::uniform_int_distribution<int>(2, 6)(rng);
        for (int k = 0; k < n; ++k)
            pts.Add(CDPoint(lattice(rng) * 2.5, lattice(rng) * 2.5));
        for (int k = n - 2; k >= 0 && seed % 3 == 0; --k)
            pts.Add(pts[k]);
        paths.AddPolyline(pts);
        ExpectClipRight(RunClipJudged(paths, b, precision), precision);
        if (HasFailure())
            break;
    }
}

// A second run on the same sets, into the same output emptied, asks the
// heap for nothing: the working lists are the thread's and keep their room,
// and allocation under Wine is dear.
TEST(SnapOverlay, ASecondRunAllocatesNothing)
{
    Input a, b;
    ASSERT_TRUE(polysets::ReadRingFile("lattices_of_squares_and_circles_half_a_cell_apart.fig", a.rings, b.rings));
    CRingArray paths;
    AddBox(paths, 1, 1, 30, 30);
    const tagSNAPINPUT sa = a.Snap();
    const tagSNAPINPUT sb = b.Snap();
    CRingArray out;
    for (int run = 0; run < 2; ++run) {
        out.RemoveAll();
        testkit::AllocationWatch watch("Geomstore.dll");
        ASSERT_TRUE(watch.Watching());
        EXPECT_GT(SnapOverlay(0, sa, &sb, 2e-4, out), 0);
        EXPECT_GT(SnapClipOpen(paths, 0, sb, true, 2e-4, out), 0);
        if (run == 1) {
            EXPECT_EQ(watch.Requests(), 0u);
        }
    }
}

} // namespace snapoverlaytest
