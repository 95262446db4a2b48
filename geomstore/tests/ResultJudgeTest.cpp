// The fill of a ring set by the set rule, and the judge of region results:
// the signs worked out from the rings alone, told by a winding count of the
// tests' own at points whose side a person sees.
#include <geomstore/FigureMeasure.h>
#include <geomstore/ResultJudge.h>

#include "CurveSamples.h"
#include "LoopRings.h"
#include "OutlineFixtures.h"
#include "OutlineGeometry.h"
#include "PolySets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace {

using outlinegeometry::AddBezierCircle;
using outlinegeometry::AddPoly;
using outlinegeometry::Poly;
using outlinegeometry::PolySet;

// The winding number of the polygon round the point, counter-clockwise
// (y up) positive.
int WindingOf(const Poly& p, const CDPoint& q)
{
    int w = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const CDPoint& a = p[i];
        const CDPoint& b = p[(i + 1) % p.size()];
        const double side = (b.x - a.x) * (q.y - a.y) - (q.x - a.x) * (b.y - a.y);
        if (a.y <= q.y && b.y > q.y && side > 0)
            ++w;
        else if (a.y > q.y && b.y <= q.y && side < 0)
            --w;
    }
    return w;
}

// Whether the point lies in the fill the signs give the rings: each ring
// counts its sign where it winds round the point at all.
bool InSignedFill(const CRingArray& rings, const std::vector<int>& signs, const CDPoint& q)
{
    const PolySet polys = outlinegeometry::FlattenAll(rings, 512);
    int sum = 0;
    for (size_t r = 0; r < polys.size(); ++r)
        sum += WindingOf(polys[r], q) != 0 ? signs[r] : 0;
    return sum != 0;
}

std::vector<CDPoint> Square(double x0, double y0, double x1, double y1, bool bClockwise)
{
    std::vector<CDPoint> pts = {CDPoint(x0, y0), CDPoint(x1, y0), CDPoint(x1, y1), CDPoint(x0, y1)};
    return bClockwise ? looprings::Reversed(pts) : pts;
}

struct FillPoint {
    CDPoint at;
    bool bIn;
};

struct WeightCase {
    const char* name;
    void (*build)(CRingArray&);
    std::vector<FillPoint> points;
};

} // namespace

// Glyphs, users' shapes and the sets overlap removal and engraving meet,
// each with points whose side is plain to see.
TEST(SetFillWeights, EachSetFillsWhereItsRingsMeanIt)
{
    const WeightCase cases[] = {
        {"glyph with a counter",
         [](CRingArray& r) {
             AddPoly(r, Square(0, 0, 10, 10, false));
             AddPoly(r, Square(3, 3, 7, 7, true));
         },
         {{{1, 1}, true}, {{5, 5}, false}, {{11, 5}, false}}},
        {"user's shape whose hole runs its way",
         [](CRingArray& r) {
             AddPoly(r, Square(0, 0, 10, 10, false));
             AddPoly(r, Square(3, 3, 7, 7, false));
         },
         {{{1, 1}, true}, {{5, 5}, false}}},
        {"island in a hole, all one way",
         [](CRingArray& r) {
             AddPoly(r, Square(0, 0, 10, 10, true));
             AddPoly(r, Square(2, 2, 8, 8, true));
             AddPoly(r, Square(4, 4, 6, 6, true));
         },
         {{{1, 1}, true}, {{3, 3}, false}, {{5, 5}, true}}},
        {"hole touching its outline at a vertex, run its way",
         [](CRingArray& r) {
             AddPoly(r, Square(0, 0, 10, 10, false));
             AddPoly(r, {CDPoint(5, 0), CDPoint(7, 3), CDPoint(3, 3)});
         },
         {{{5, 2}, false}, {{1, 5}, true}}},
        {"round hole touching its round outline inside, run its way",
         [](CRingArray& r) {
             AddBezierCircle(r, 0, 0, 10);
             AddBezierCircle(r, 7, 0, 3);
         },
         {{{7, 0}, false}, {{-5, 0}, true}}},
        {"two letters O overlapping, their counters in part",
         [](CRingArray& r) {
             for (const CDPoint& d : {CDPoint(0, 0), CDPoint(0.3, 0.2)}) {
                 AddPoly(r, Square(d.x, d.y, d.x + 10, d.y + 10, false));
                 AddPoly(r, Square(d.x + 3, d.y + 3, d.x + 7, d.y + 7, true));
             }
         },
         {{{5, 5}, false}, {{3.1, 5}, true}, {{7.2, 5}, true}, {{0.1, 5}, true}}},
        {"strokes run clockwise crossing, with a counter run their way",
         [](CRingArray& r) {
             AddPoly(r, Square(0, 0, 10, 4, true));
             AddPoly(r, Square(6, -6, 10, 10, true));
             AddPoly(r, Square(1, 1, 3, 3, true));
         },
         {{{2, 2}, false}, {{8, 2}, true}, {{8, 8}, true}, {{4, 2}, true}}},
        {"glyph run clockwise whose counter crosses a dot",
         [](CRingArray& r) {
             AddPoly(r, Square(0, 0, 10, 10, true));
             AddPoly(r, Square(3, 3, 7, 7, false));
             AddPoly(r, Square(6, 6, 8, 8, true));
         },
         {{{4, 4}, false}, {{6.5, 6.5}, true}, {{7.5, 7.5}, true}, {{1, 1}, true}}},
        {"two squares drawn over each other the opposite ways", [](CRingArray& r) {
             AddPoly(r, Square(0, 0, 10, 10, false));
             AddPoly(r, Square(0, 0, 10, 10, true));
         },
         {{{5, 5}, false}}},
        {"two squares drawn over each other the same way", [](CRingArray& r) {
             AddPoly(r, Square(0, 0, 10, 10, false));
             AddPoly(r, Square(0, 0, 10, 10, false));
         },
         {{{5, 5}, true}}},
        {"a square and a copy moved by a hair", [](CRingArray& r) {
             AddPoly(r, Square(0, 0, 10, 10, false));
             AddPoly(r, Square(1e-4, 5e-5, 10 + 1e-4, 10 + 5e-5, false));
         },
         {{{5, 5}, true}}},
        {"a ring wrapped twice", [](CRingArray& r) { AddPoly(r, looprings::SquareWithLoop(0, 0, 10, looprings::WRAPPED_TWICE, 4)); },
         {{{5.5, 0.5}, true}, {{5, 5}, true}, {{12, 5}, false}}},
        {"a bow tie", [](CRingArray& r) { AddPoly(r, {CDPoint(0, 0), CDPoint(10, 10), CDPoint(10, 0), CDPoint(0, 10)}); },
         {{{2, 5}, true}, {{8, 5}, true}, {{5, 2}, false}}},
        {"a counter crossing its outline", [](CRingArray& r) {
             AddPoly(r, Square(0, 0, 20, 20, false));
             AddPoly(r, {CDPoint(8, 8), CDPoint(8, 12), CDPoint(24, 12), CDPoint(24, 8)});
         },
         {{{10, 10}, false}, {{22, 10}, true}, {{5, 5}, true}}},
        {"two counters overlapping", [](CRingArray& r) {
             AddPoly(r, Square(0, 0, 20, 20, false));
             AddPoly(r, Square(3, 3, 12, 12, true));
             AddPoly(r, Square(8, 8, 17, 17, true));
         },
         {{{10, 10}, true}, {{5, 5}, false}, {{15, 15}, false}, {{1, 1}, true}}},
        {"an open ring bounds nothing", [](CRingArray& r) {
             AddPoly(r, Square(0, 0, 10, 10, false));
             CArray<CDPoint, CDPoint> path;
             for (const CDPoint& p : {CDPoint(2, 2), CDPoint(8, 2), CDPoint(8, 8)})
                 path.Add(p);
             r.AddPolyline(path);
         },
         {{{7, 3}, true}, {{3, 7}, true}}},
    };
    for (const WeightCase& c : cases) {
        CRingArray rings;
        c.build(rings);
        std::vector<int> weights;
        GetSetFillWeights(rings, 0, SET_FILL_WIDTH, weights);
        ASSERT_EQ(static_cast<int>(weights.size()), rings.GetRingNumbers()) << c.name;
        for (const FillPoint& p : c.points)
            EXPECT_EQ(InSignedFill(rings, weights, p.at), p.bIn) << c.name << " at (" << p.at.x << ", " << p.at.y << ")";
    }
}

namespace {

// A result kept in tests/data/judge; a file with no rings is an empty result.
bool LoadResult(CRingArray& rings, const char* name)
{
    std::ifstream in(std::string(VX_TEST_DIR) + "/tests/data/judge/" + name);
    if (!in)
        return false;
    outlinefixtures::LoadRings(rings, name, "judge");
    return true;
}

double Area(const CRingArray& rings)
{
    return outlinegeometry::EvenOddArea(outlinegeometry::FlattenAll(rings, 512));
}

// A rectangle (0, 0)-(w, h) and a circle of radius r centred on its top
// side at x: the exact results of the four operations, of lines and half
// circles.
void AddPanelResult(CRingArray& out, int nCode, double w, double h, double x, double r)
{
    const CDPoint c(x, h);
    const CDPoint right(x + r, h);
    const CDPoint left(x - r, h);
    CFigureArray figs;
    const auto line = [&](const CDPoint& a, const CDPoint& b) { figs.Add(MakeLineFigure(a, b)); };
    // Over the top from right to left (growing angle), or under it.
    const auto over = [&]() { figs.Add(MakeArcFigure(right, c, c, left, 1)); };
    const auto under = [&](bool bLeftToRight) {
        figs.Add(bLeftToRight ? MakeArcFigure(left, c, c, right, 1) : MakeArcFigure(right, c, c, left, 0));
    };
    if (nCode == 3 || nCode == 2) {
        if (nCode == 3)
            under(true);
        else
            over();
        line(figs.GetAt(0).p3, figs.GetAt(0).p0);
    } else {
        line(CDPoint(0, 0), CDPoint(w, 0));
        line(CDPoint(w, 0), CDPoint(w, h));
        line(CDPoint(w, h), right);
        if (nCode == 0)
            over();
        else
            under(false);
        line(left, CDPoint(0, h));
        line(CDPoint(0, h), CDPoint(0, 0));
    }
    out.AddNewRing(figs);
}

struct RelationFixture {
    const char* file;
    int code;
    const char* observed;
    // For a panel: its width and height, and the radius of the circle.
    double w = 0;
    double h = 0;
    double r = 0;
};

} // namespace

// Boolean results of the seventh set of ring files as the relation gave them
// before its causes were mended (kept as rings), and right ones: a feature
// a millionth of a long side, grids half a cell apart, near copies of a
// self-crossing contour alone and among 615 figures a set, and a triangle
// 5e-3 across whose corner over a panel's side was cut off with slivers
// 1e-4 wide beside it. The right results of the panels are built here of
// their lines and half circles.
TEST(ResultJudge, BooleanResultsAreJudgedByTheirSetsAlone)
{
    const char* panel = "panel_8000x3200_vs_circle_r0.01_on_its_top_side_union_is_the_circle.fig";
    const char* rect = "rect_100x40_vs_circle_r1e-4_on_its_side_outer_half_lost.fig";
    const char* grids = "lattices_of_squares_and_circles_half_a_cell_apart.fig";
    const char* contour = "hanamina_selfcrossing_contour_vs_copy_moved_3e-6_union_gains_inter_empty.fig";
    const char* string = "hanamina_23_rings_615_figures_vs_copy_union_gains_0.85mm2_unfired.fig";
    const char* tip = "panel_2279x1192_vs_triangle_tip_8.1e-5_over_its_bottom_side_and_circle_r6.6e-5_on_its_left.fig";
    const RelationFixture cases[] = {
        {panel, 0, "panel_union_observed.txt", 8000, 3200, 0.01},
        {panel, 3, "panel_intersection_observed.txt", 8000, 3200, 0.01},
        {panel, 1, "panel_a_minus_b_observed.txt", 8000, 3200, 0.01},
        {panel, 2, "panel_b_minus_a_observed.txt", 8000, 3200, 0.01},
        {rect, 0, "rect_tiny_union_observed.txt", 100, 40, 1e-4},
        {rect, 3, "rect_tiny_intersection_observed.txt", 100, 40, 1e-4},
        {rect, 1, "rect_tiny_a_minus_b_observed.txt", 100, 40, 1e-4},
        {rect, 2, "rect_tiny_b_minus_a_observed.txt", 100, 40, 1e-4},
        {grids, 0, "grids_union_observed.txt", 0, 0, 0},
        {grids, 3, "grids_intersection_observed.txt", 0, 0, 0},
        {grids, 1, "grids_a_minus_b_observed.txt", 0, 0, 0},
        {grids, 2, "grids_b_minus_a_observed.txt", 0, 0, 0},
        {contour, 0, "hanamina_union_observed.txt", 0, 0, 0},
        {contour, 3, "hanamina_intersection_observed.txt", 0, 0, 0},
        {string, 0, "hanamina23_union_observed.txt", 0, 0, 0},
        {tip, 0, "panel2279_union_observed.txt", 0, 0, 0},
        {tip, 1, "panel2279_a_minus_b_observed.txt", 0, 0, 0},
    };
    for (const RelationFixture& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " code " + std::to_string(c.code));
        CRingArray a;
        CRingArray b;
        ASSERT_TRUE(polysets::ReadRingFile(c.file, a, b));
        CResultJudge judge;
        judge.SetRelation(a, b, 2e-3);
        CRingArray observed;
        ASSERT_TRUE(LoadResult(observed, c.observed));
        const tagJUDGEMENT wrong = judge.Judge(c.code, observed, 0);
        EXPECT_GT(wrong.nWrong, 0) << "observed, of " << wrong.nJudged << " points";
        if (c.r == 0)
            continue;
        CRingArray expected;
        AddPanelResult(expected, c.code, c.w, c.h, b.GetFigure(0, 0).p1.x, c.r);
        const tagJUDGEMENT right = judge.Judge(c.code, expected, 0);
        EXPECT_TRUE(right.IsRight()) << right.nWrong << " of " << right.nJudged << " points wrong, one at ("
                                     << right.firstWrong.x << ", " << right.firstWrong.y << ")";
    }
}

// Right results of two lattices of squares and circles half a cell apart:
// sides of a result run on the lines through the judge's points, and one
// is a rounding step off the upright there. A point must be located the
// same whichever way rounding places such a side against it.
TEST(ResultJudge, RightResultsWithSidesOnTheLinesOfItsPointsAreJudgedRight)
{
    struct Case {
        const char* a;
        const char* b;
        int code;
        const char* right;
    };
    const Case cases[] = {
        {"lattices9_a.txt", "lattices9_b.txt", 1, "lattices9_a_minus_b_right.txt"},
        {"lattices13_a.txt", "lattices13_b.txt", 3, "lattices13_intersection_right.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.right);
        CRingArray a;
        CRingArray b;
        CRingArray right;
        ASSERT_TRUE(LoadResult(a, c.a));
        ASSERT_TRUE(LoadResult(b, c.b));
        ASSERT_TRUE(LoadResult(right, c.right));
        CResultJudge judge;
        judge.SetRelation(a, b, 2e-3);
        const tagJUDGEMENT j = judge.Judge(c.code, right, 0);
        EXPECT_TRUE(j.IsRight()) << j.nWrong << " of " << j.nJudged << " points wrong, one at (" << j.firstWrong.x
                                 << ", " << j.firstWrong.y << ")";
    }
}

namespace {

struct RegionFixture {
    const char* input;
    // The result before the causes were mended, kept as rings; null where
    // it was the input itself, unchanged.
    const char* observed;
    const char* expected;
    double area;
};

} // namespace

// Overlap removal and the region made simple on overlapping letters, each
// judged against the set rule of the rings it was given: results that lost
// counters, merged too much or gave rings back one over the other, and right
// ones (of the areas the fixtures' notes give).
TEST(ResultJudge, RegionResultsAreJudgedByTheSetRuleOfTheirInput)
{
    const RegionFixture cases[] = {
        {"merge_sungtil_d6b0_38mm_with_copy_moved_1e-4.txt", "merge_sungtil_d6b0_38mm_with_copy_moved_1e-4_merge_observed.txt",
         nullptr, 0},
        {"simple_s_o_copy_0.3.txt", "simple_s_o_copy_0.3_simple_observed.txt", "simple_s_o_copy_0.3_expected.txt", 90.88},
        {"simple_s_square_copy_1e-4.txt", nullptr, "simple_s_square_copy_1e-4_expected.txt", 100.0},
        {"simple_g_cwkai_f3eb_14mm_shadow_0.40.txt", "simple_g_cwkai_f3eb_14mm_shadow_0.40_simple_observed.txt", nullptr, 0},
        {"simple_g_cwyen_f4e8_34mm_shadow_1.5e-4.txt", nullptr, nullptr, 0},
    };
    for (const RegionFixture& c : cases) {
        SCOPED_TRACE(c.input);
        CRingArray input;
        ASSERT_TRUE(outlinefixtures::LoadRings(input, c.input));
        CResultJudge judge;
        judge.SetRegion(input, 0, JUDGE_SET_RULE, SET_FILL_WIDTH);
        CRingArray observed;
        if (c.observed != nullptr)
            ASSERT_TRUE(LoadResult(observed, c.observed));
        else
            observed.Add(input);
        const tagJUDGEMENT wrong = judge.Judge(0, observed, 0);
        EXPECT_GT(wrong.nWrong, 0) << "observed, of " << wrong.nJudged << " points";
        if (c.expected == nullptr)
            continue;
        CRingArray expected;
        ASSERT_TRUE(LoadResult(expected, c.expected));
        EXPECT_NEAR(Area(expected), c.area, 0.005);
        const tagJUDGEMENT right = judge.Judge(0, expected, 0);
        EXPECT_TRUE(right.IsRight()) << right.nWrong << " of " << right.nJudged << " points wrong, one at ("
                                     << right.firstWrong.x << ", " << right.firstWrong.y << ")";
    }
}

namespace {

struct SetCase {
    const char* name;
    void (*build)(CRingArray&);
    // A right region of the set and a wrong one, built here.
    void (*right)(CRingArray&);
    void (*wrong)(CRingArray&);
};

} // namespace

// Sets whose region is plain: the judge keeps quiet on the right region and
// finds the wrong one, whether the rings touch, lie over each other, are
// near copies, hold counters, cross themselves or wrap twice.
TEST(ResultJudge, RegionsOfPlainSetsAreJudgedRight)
{
    const SetCase cases[] = {
        {"squares sharing a side",
         [](CRingArray& r) {
             AddPoly(r, Square(0, 0, 10, 10, false));
             AddPoly(r, Square(10, 0, 20, 10, false));
         },
         [](CRingArray& r) { AddPoly(r, Square(0, 0, 20, 10, false)); },
         [](CRingArray& r) { AddPoly(r, Square(0, 0, 10, 10, false)); }},
        {"squares touching at a corner",
         [](CRingArray& r) {
             AddPoly(r, Square(0, 0, 10, 10, false));
             AddPoly(r, Square(10, 10, 20, 20, true));
         },
         [](CRingArray& r) {
             AddPoly(r, Square(0, 0, 10, 10, false));
             AddPoly(r, Square(10, 10, 20, 20, false));
         },
         [](CRingArray& r) { AddPoly(r, Square(0, 0, 20, 20, false)); }},
        {"squares drawn over each other the same way",
         [](CRingArray& r) {
             AddPoly(r, Square(0, 0, 10, 10, false));
             AddPoly(r, Square(0, 0, 10, 10, false));
         },
         [](CRingArray& r) { AddPoly(r, Square(0, 0, 10, 10, false)); },
         [](CRingArray&) {}},
        {"squares drawn over each other the opposite ways",
         [](CRingArray& r) {
             AddPoly(r, Square(0, 0, 10, 10, false));
             AddPoly(r, Square(0, 0, 10, 10, true));
         },
         [](CRingArray&) {},
         [](CRingArray& r) { AddPoly(r, Square(0, 0, 10, 10, false)); }},
        {"a square and a copy moved by a hair",
         [](CRingArray& r) {
             AddPoly(r, Square(0, 0, 10, 10, false));
             AddPoly(r, Square(1e-4, 5e-5, 10 + 1e-4, 10 + 5e-5, false));
         },
         [](CRingArray& r) { AddPoly(r, Square(0, 0, 10 + 1e-4, 10 + 5e-5, false)); },
         [](CRingArray& r) {
             AddPoly(r, Square(0, 0, 10, 10, false));
             AddPoly(r, Square(1e-4, 5e-5, 10 + 1e-4, 10 + 5e-5, false));
         }},
        {"a letter with a counter beside a square holding a square run its way",
         [](CRingArray& r) {
             AddPoly(r, Square(0, 0, 10, 10, false));
             AddPoly(r, Square(3, 3, 7, 7, true));
             AddPoly(r, Square(12, 0, 22, 10, false));
             AddPoly(r, Square(15, 3, 19, 7, false));
         },
         // The set is oriented: the inner square run its way is material.
         [](CRingArray& r) {
             AddPoly(r, Square(0, 0, 10, 10, false));
             AddPoly(r, Square(3, 3, 7, 7, true));
             AddPoly(r, Square(12, 0, 22, 10, false));
         },
         [](CRingArray& r) {
             AddPoly(r, Square(0, 0, 10, 10, false));
             AddPoly(r, Square(3, 3, 7, 7, true));
             AddPoly(r, Square(12, 0, 22, 10, false));
             AddPoly(r, Square(15, 3, 19, 7, true));
         }},
        {"a square holding a square run its way",
         [](CRingArray& r) {
             AddPoly(r, Square(12, 0, 22, 10, false));
             AddPoly(r, Square(15, 3, 19, 7, false));
         },
         // The set is drawn: the inner square is a hole.
         [](CRingArray& r) {
             AddPoly(r, Square(12, 0, 22, 10, false));
             AddPoly(r, Square(15, 3, 19, 7, true));
         },
         [](CRingArray& r) { AddPoly(r, Square(12, 0, 22, 10, false)); }},
        {"a bow tie",
         [](CRingArray& r) { AddPoly(r, {CDPoint(0, 0), CDPoint(10, 10), CDPoint(10, 0), CDPoint(0, 10)}); },
         [](CRingArray& r) {
             AddPoly(r, {CDPoint(0, 0), CDPoint(5, 5), CDPoint(0, 10)});
             AddPoly(r, {CDPoint(10, 0), CDPoint(10, 10), CDPoint(5, 5)});
         },
         [](CRingArray& r) { AddPoly(r, {CDPoint(0, 0), CDPoint(5, 5), CDPoint(0, 10)}); }},
        {"a ring wrapped twice",
         [](CRingArray& r) { AddPoly(r, looprings::SquareWithLoop(0, 0, 10, looprings::WRAPPED_TWICE, 4)); },
         // The loop's way back reaches below the square.
         [](CRingArray& r) {
             AddPoly(r, {CDPoint(0, 0), CDPoint(5, 0), CDPoint(5, -2), CDPoint(10, 0), CDPoint(10, 10), CDPoint(0, 10)});
         },
         [](CRingArray& r) {
             AddPoly(r, Square(0, 0, 10, 10, false));
             AddPoly(r, Square(5, 0, 7, 2, true));
         }},
    };
    for (const SetCase& c : cases) {
        SCOPED_TRACE(c.name);
        CRingArray input;
        c.build(input);
        CResultJudge judge;
        judge.SetRegion(input, 0, JUDGE_SET_RULE, SET_FILL_WIDTH);
        CRingArray right;
        c.right(right);
        const tagJUDGEMENT quiet = judge.Judge(0, right, 0);
        EXPECT_TRUE(quiet.IsRight()) << quiet.nWrong << " of " << quiet.nJudged << " points wrong, one at ("
                                     << quiet.firstWrong.x << ", " << quiet.firstWrong.y << ")";
        CRingArray wrong;
        c.wrong(wrong);
        EXPECT_GT(judge.Judge(0, wrong, 0).nWrong, 0);
    }
}

namespace {

// The path of the retraced-path fixture, (3.5, 0.2) to (1.0, 0.7) and back,
// cut by its circle: where the path enters it.
CDPoint ClipEntry(const CRingArray& circle)
{
    const CDPoint c = circle.GetFigure(0, 0).p1;
    const double r = (circle.GetFigure(0, 0).p0 - c).GetLength();
    const CDPoint a(3.5, 0.2);
    const CDPoint d = CDPoint(1.0, 0.7) - a;
    const CDPoint f = a - c;
    const double qa = d.x * d.x + d.y * d.y;
    const double qb = 2 * (f.x * d.x + f.y * d.y);
    const double qc = f.x * f.x + f.y * f.y - r * r;
    const double t = (-qb - std::sqrt(qb * qb - 4 * qa * qc)) / (2 * qa);
    return a + d * t;
}

void AddPath(CRingArray& rings, const std::vector<CDPoint>& points)
{
    CArray<CDPoint, CDPoint> path;
    for (const CDPoint& p : points)
        path.Add(p);
    rings.AddPolyline(path);
}

} // namespace

// A path run into a circle and back out along itself: the pieces inside are
// both runs of the stretch inside, those outside both runs of the stretch
// outside. The pieces the open clip gave before it was mended (nothing
// inside, the whole path outside) are wrong, and so are pieces of one run
// only or off the path; the right ones are not.
TEST(ResultJudge, PiecesOfAPathRunBackAlongItselfAreJudgedEveryRun)
{
    CRingArray paths;
    CRingArray circle;
    ASSERT_TRUE(polysets::ReadRingFile("open_path_in_and_back_out_along_itself_vs_circle_clip0_empty.fig", paths, circle));
    const CDPoint entry = ClipEntry(circle);
    const CDPoint start(3.5, 0.2);
    const CDPoint apex(1.0, 0.7);
    struct Case {
        const char* name;
        bool bInside;
        std::vector<std::vector<CDPoint>> pieces;
        bool bRight;
    };
    const Case cases[] = {
        {"inside, nothing", true, {}, false},
        {"inside, one run", true, {{entry, apex}}, false},
        {"inside, both runs", true, {{entry, apex, entry}}, true},
        {"inside, both runs apart", true, {{entry, apex}, {apex, entry}}, true},
        {"outside, the whole path", false, {{start, apex, start}}, false},
        {"outside, one run", false, {{start, entry}}, false},
        {"outside, both runs", false, {{start, entry}, {entry, start}}, true},
        {"outside, both runs and a piece off the path", false, {{start, entry}, {entry, start}, {CDPoint(5, 5), CDPoint(6, 6)}},
         false},
    };
    CResultJudge judge;
    judge.SetClip(paths, circle, 2e-3);
    for (const Case& c : cases) {
        CRingArray pieces;
        for (const std::vector<CDPoint>& piece : c.pieces)
            AddPath(pieces, piece);
        EXPECT_EQ(judge.JudgeClip(pieces, 0, c.bInside).IsRight(), c.bRight) << c.name;
    }
}

// A path run down across a circle of two arcs at a slant and back up: the pieces cut
// where it truly crosses the circle, which the judge's flattened circle
// misses by its width over the slant's sine, are judged right; pieces cut
// three hundredths long or short are not.
TEST(ResultJudge, PiecesOfAPathCrossingACurveAtASlantAreJudgedByTheCurve)
{
    const CDPoint centre(0.6275, 1.6731);
    const double radius = 0.8158;
    // Two arcs, as the circle tool draws it.
    const curvesamples::RefEllipse arcs{centre, radius, radius, 0};
    CFigureArray halves;
    halves.Add(arcs.Figure(FIGURE_ARC, 1.4926, 1.4926 + curvesamples::PI, 1));
    halves.Add(arcs.Figure(FIGURE_ARC, 1.4926 + curvesamples::PI, 1.4926 + 2 * curvesamples::PI, 1));
    CRingArray circle;
    circle.AddNewRing(halves);
    const CDPoint top(-0.0804, 2.7586);
    const CDPoint bottom(-0.1222, -1.6856);
    CRingArray paths;
    AddPath(paths, {top, bottom, top});
    // Where the line from top to bottom meets the circle, first and second.
    const CDPoint d = bottom - top;
    const CDPoint f = top - centre;
    const double qa = d.x * d.x + d.y * d.y;
    const double qb = 2 * (f.x * d.x + f.y * d.y);
    const double root = std::sqrt(qb * qb - 4 * qa * (f.x * f.x + f.y * f.y - radius * radius));
    const double t1 = (-qb - root) / (2 * qa);
    const double t2 = (-qb + root) / (2 * qa);
    const auto at = [&](double t) { return top + d * t; };
    struct Case {
        const char* name;
        bool bInside;
        double shift;
        bool bRight;
    };
    const Case cases[] = {
        {"inside, cut where it crosses", true, 0, true},
        {"outside, cut where it crosses", false, 0, true},
        {"inside, cut long", true, 0.03, false},
        {"inside, cut short", true, -0.03, false},
        {"outside, cut long", false, 0.03, false},
        {"outside, cut short", false, -0.03, false},
    };
    CResultJudge judge;
    judge.SetClip(paths, circle, 2e-3);
    for (const Case& c : cases) {
        const double s = c.shift / std::sqrt(qa);
        CRingArray pieces;
        if (c.bInside) {
            AddPath(pieces, {at(t1 - s), at(t2 + s), at(t1 - s)});
        } else {
            AddPath(pieces, {top, at(t1 + s)});
            AddPath(pieces, {at(t2 - s), bottom, at(t2 - s)});
            AddPath(pieces, {at(t1 + s), top});
        }
        EXPECT_EQ(judge.JudgeClip(pieces, 0, c.bInside).IsRight(), c.bRight) << c.name;
    }
}

// A result's arc whose ends lie at one angle about its centre but for the
// last bits, as closing a gap can leave it: the kernel draws it a whole
// turn, and the judge must read the result as drawn, not as a sliver.
TEST(ResultJudge, AnArcWhoseEndsLieAtOneAngleIsReadAsTheKernelDrawsIt)
{
    const curvesamples::RefEllipse circle{CDPoint(0, 0), 10, 10, 0};
    CFigureArray halves;
    halves.Add(circle.Figure(FIGURE_ARC, 0, curvesamples::PI, 1));
    halves.Add(circle.Figure(FIGURE_ARC, curvesamples::PI, 2 * curvesamples::PI, 1));
    CRingArray disc;
    disc.AddNewRing(halves);
    tagFIGURE turn = circle.Figure(FIGURE_ARC, 0, curvesamples::PI, 1);
    turn.p3 = CDPoint(10.001, 1e-15);
    CArray<CDPoint, CDPoint> drawn;
    FlattenFigure(turn, 1e-3, drawn);
    ASSERT_GT(drawn.GetSize(), 100) << "the kernel draws the arc a whole turn";
    tagFIGURE back;
    back.nType = FIGURE_LINE;
    back.p0 = turn.p3;
    back.p1 = turn.p3;
    back.p2 = turn.p0;
    back.p3 = turn.p0;
    back.nDirect = 0;
    CFigureArray ring;
    ring.Add(turn);
    ring.Add(back);
    CRingArray result;
    result.AddNewRing(ring);
    CResultJudge judge;
    judge.SetRegion(disc, 0, JUDGE_SET_RULE, SET_FILL_WIDTH);
    const tagJUDGEMENT j = judge.Judge(0, result, 0);
    EXPECT_TRUE(j.IsRight()) << j.nWrong << " of " << j.nJudged << " points wrong, one at (" << j.firstWrong.x << ", "
                             << j.firstWrong.y << ")";
}

namespace {

// The part of a Bezier from u to v (backwards where v < u), from the curve's
// blossom.
tagFIGURE BezierPart(const tagFIGURE& f, double u, double v)
{
    const auto blossom = [&f](double a, double b, double c) {
        const CDPoint p[4] = {f.p0, f.p1, f.p2, f.p3};
        CDPoint q[3];
        for (int i = 0; i < 3; ++i)
            q[i] = p[i] + (p[i + 1] - p[i]) * a;
        for (int i = 0; i < 2; ++i)
            q[i] = q[i] + (q[i + 1] - q[i]) * b;
        return q[0] + (q[1] - q[0]) * c;
    };
    return curvesamples::Bezier(blossom(u, u, u), blossom(u, u, v), blossom(u, v, v), blossom(v, v, v));
}

void AddFigures(CRingArray& rings, const std::vector<tagFIGURE>& figs)
{
    CFigureArray array;
    for (const tagFIGURE& f : figs)
        array.Add(f);
    rings.AddNewRing(array);
}

// Where a + t (b - a) for t in [lo, hi] meets the circle, the curve being
// inside it at lo and outside at hi or the other way round.
template <typename At>
double CrossingOf(At at, const CDPoint& centre, double radius, double lo, double hi)
{
    const bool bLoInside = (at(lo) - centre).GetLength() < radius;
    for (int k = 0; k < 100; ++k) {
        const double mid = (lo + hi) / 2;
        (((at(mid) - centre).GetLength() < radius) == bLoInside ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

} // namespace

// A line and a Bezier run back along itself, whose Bezier passes through a
// cap of a circle of two arcs 0.007 deep at a slant of about a sixteenth:
// where the flattened path and the flattened pieces leave the band round the
// circle there stands hundredths apart, and the pieces cut where the curves
// truly cross are judged right. Pieces that leave out the cap, do not cut
// it, or are cut 0.03 long or short where the Bezier leaves the circle at a
// steep slant are not.
TEST(ResultJudge, PiecesOfABezierThroughAShallowCapAreJudgedByTheirCurve)
{
    CRingArray paths;
    CRingArray circle;
    ASSERT_TRUE(polysets::ReadRingFile("open_path_back_along_itself_through_shallow_cap_of_circle_judged_wrong.fig",
                                       paths, circle));
    const tagFIGURE line = paths.GetFigure(0, 0);
    const tagFIGURE bezier = paths.GetFigure(0, 1);
    const CDPoint centre = circle.GetFigure(0, 0).p1;
    const double radius = (circle.GetFigure(0, 0).p0 - centre).GetLength();
    const auto onLine = [&](double t) { return line.p0 + (line.p3 - line.p0) * t; };
    const auto onBezier = [&](double t) { return curvesamples::BezierAt(bezier, t); };
    const double cut = CrossingOf(onLine, centre, radius, 0, 1);
    const double capIn = CrossingOf(onBezier, centre, radius, 0.1, 0.13);
    const double capOut = CrossingOf(onBezier, centre, radius, 0.13, 0.16);
    const double enter = CrossingOf(onBezier, centre, radius, 0.8, 0.9);
    const double speed = (onBezier(enter + 1e-6) - onBezier(enter - 1e-6)).GetLength() / 2e-6;
    struct Case {
        const char* name;
        bool bInside;
        bool bCapCut;
        double shift;
        bool bRight;
    };
    const Case cases[] = {
        {"inside, cut where it crosses", true, true, 0, true},
        {"inside, the cap left out", true, false, 0, false},
        {"inside, cut long where it enters", true, true, -0.03, false},
        {"inside, cut short where it enters", true, true, 0.03, false},
        {"outside, cut where it crosses", false, true, 0, true},
        {"outside, the cap not cut", false, false, 0, false},
        {"outside, cut long where it enters", false, true, 0.03, false},
    };
    CResultJudge judge;
    judge.SetClip(paths, circle, 2e-3);
    for (const Case& c : cases) {
        const double at = enter + c.shift / speed;
        const CDPoint lineCut = onLine(cut);
        CRingArray pieces;
        if (c.bInside) {
            AddFigures(pieces, {curvesamples::Line(line.p0, lineCut)});
            if (c.bCapCut) {
                AddFigures(pieces, {BezierPart(bezier, capIn, capOut)});
                AddFigures(pieces, {BezierPart(bezier, capOut, capIn)});
            }
            AddFigures(pieces, {BezierPart(bezier, at, 1), BezierPart(bezier, 1, at)});
        } else if (c.bCapCut) {
            AddFigures(pieces, {curvesamples::Line(lineCut, line.p3), BezierPart(bezier, 0, capIn)});
            AddFigures(pieces, {BezierPart(bezier, capOut, at)});
            AddFigures(pieces, {BezierPart(bezier, at, capOut)});
            AddFigures(pieces, {BezierPart(bezier, capIn, 0)});
        } else {
            AddFigures(pieces, {curvesamples::Line(lineCut, line.p3), BezierPart(bezier, 0, at)});
            AddFigures(pieces, {BezierPart(bezier, at, 0)});
        }
        EXPECT_EQ(judge.JudgeClip(pieces, 0, c.bInside).IsRight(), c.bRight) << c.name;
    }
}
