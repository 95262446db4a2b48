// Merging overlapping outlines and grouping rings by containment, checked
// against areas worked out by hand and point membership of the inputs.
#include <geomstore/CalcPolyRelation.h>
#include <geomstore/GlyphOutline.h>
#include <geomstore/ResultJudge.h>
#include <geomstore/TextOverlap.h>

#include <classlib/Gdi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <locale>
#include <string>
#include <vector>

#include "CurveSamples.h"
#include "LetterFont.h"
#include "LoopRings.h"
#include "MergeRegions.h"
#include "OutlineFixtures.h"
#include "OutlineGeometry.h"
#include "PolySets.h"
#include "../shapes/src/SnapOverlay.h"

namespace textoverlaptest {


using Poly = std::vector<CDPoint>;
using PolySet = std::vector<Poly>;

void AddPoly(CRingArray& rings, const std::vector<CDPoint>& points)
{
    CArray<CDPoint, CDPoint> pts;
    for (const CDPoint& p : points)
        pts.Add(p);
    rings.AddPolygon(pts);
}

// Counter-clockwise with y up when ccw, else the reverse.
void AddBox(CRingArray& rings, double x0, double y0, double x1, double y1, bool ccw = true)
{
    std::vector<CDPoint> pts = {CDPoint(x0, y0), CDPoint(x1, y0), CDPoint(x1, y1), CDPoint(x0, y1)};
    if (!ccw)
        pts = {CDPoint(x0, y0), CDPoint(x0, y1), CDPoint(x1, y1), CDPoint(x1, y0)};
    AddPoly(rings, pts);
}

PolySet Flatten(const CRingArray& rings)
{
    return curvesamples::FlattenRings(rings, 64);
}

bool InSet(const PolySet& set, const CDPoint& q)
{
    bool in = false;
    for (const Poly& p : set) {
        for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
            if ((p[i].y > q.y) != (p[j].y > q.y) &&
                q.x < (p[j].x - p[i].x) * (q.y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
                in = !in;
        }
    }
    return in;
}

double SegmentDistance(const CDPoint& q, const CDPoint& a, const CDPoint& b)
{
    const CDPoint d = b - a;
    const double len2 = d.x * d.x + d.y * d.y;
    double t = len2 > 0 ? ((q.x - a.x) * d.x + (q.y - a.y) * d.y) / len2 : 0;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return std::hypot(q.x - (a.x + d.x * t), q.y - (a.y + d.y * t));
}

bool NearBoundary(const PolySet& set, const CDPoint& q, double tol)
{
    for (const Poly& p : set)
        for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
            if (SegmentDistance(q, p[j], p[i]) < tol)
                return true;
    return false;
}

std::vector<int> Order(CRingArray& rings)
{
    CWordArray order;
    GetPropSorts(rings, order);
    std::vector<int> out;
    for (int i = 0; i < static_cast<int>(order.GetSize()); ++i)
        out.push_back(order[i]);
    return out;
}

TEST(PropSortsTest, OuterRingsComeWithTheirDirectHolesOnly)
{
    CRingArray rings;
    AddBox(rings, 2, 2, 8, 8, false);    // 0: counter of the lower letter
    AddBox(rings, 4, 4, 6, 6);           // 1: island inside that counter
    AddBox(rings, 0, 0, 10, 10);         // 2: lower letter, as wide as 3
    AddBox(rings, 20, 0, 30, 12);        // 3: taller letter
    AddBox(rings, 22, 2, 28, 10, false); // 4: its counter
    EXPECT_EQ((std::vector<int>{3, 4, 2, 0, 1}), Order(rings));
}

TEST(PropSortsTest, ChildrenOfOppositeSenseComeFirst)
{
    CRingArray rings;
    AddBox(rings, 0, 0, 20, 20);
    AddBox(rings, 2, 2, 10, 10);        // same sense, larger
    AddBox(rings, 12, 12, 16, 16, false); // opposite sense
    AddBox(rings, 40, 0, 41, 1);        // lone ring
    EXPECT_EQ((std::vector<int>{0, 2, 1, 3}), Order(rings));
}

// A counter touching its outline at a point is its child; where two
// letters overlap, each letter's counter follows its own letter, not the
// first letter whose outline holds it too.
TEST(PropSortsTest, CountersFollowTheirOwnLetter)
{
    struct Case {
        const char* file;
        std::vector<int> order;
    };
    const Case cases[] = {
        {"merge_touch_hole_vertex_on_edge.txt", {0, 1}},
        {"merge_touch_hole_vertex_vertex.txt", {0, 1}},
        {"merge_o_o_shift.txt", {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        CRingArray rings;
        ASSERT_TRUE(outlinefixtures::LoadRings(rings, c.file, "merge"));
        EXPECT_EQ(c.order, Order(rings)) << c.file;
    }
}

TEST(RingCrossTest, AnyCommonPointCounts)
{
    struct Case {
        const char* what;
        double x0, y0, x1, y1;
        int expected;
    };
    const Case cases[] = {
        {"overlapping", 5, 5, 15, 15, 1},
        {"inside", 2, 2, 8, 8, 0},
        {"apart", 20, 20, 30, 30, 0},
        {"corner to corner", 10, 10, 20, 20, 1},
    };
    CRingArray base;
    AddBox(base, 0, 0, 10, 10);
    CFigureArray a;
    base.GetRing(a, 0);
    for (const Case& c : cases) {
        CRingArray other;
        AddBox(other, c.x0, c.y0, c.x1, c.y1);
        CFigureArray b;
        other.GetRing(b, 0);
        EXPECT_EQ(c.expected, IsRingCrossRing(a, b)) << c.what;
    }
}

TEST(DelTextInsectTest, TwoOverlappingSquaresBecomeTheirUnion)
{
    CRingArray in;
    AddBox(in, 0, 0, 10, 10);
    AddBox(in, 5, 5, 15, 15);
    CRingArray out;
    ASSERT_EQ(1, DelTextInsect(out, in));
    ASSERT_EQ(1, out.GetRingNumbers());
    const PolySet poly = Flatten(out);
    double area = 0;
    for (size_t i = 0; i < poly[0].size(); ++i) {
        const CDPoint& a = poly[0][i];
        const CDPoint& b = poly[0][(i + 1) % poly[0].size()];
        area += a.x * b.y - b.x * a.y;
    }
    EXPECT_NEAR(175.0, std::fabs(area) / 2, 1e-6);
}

// The neighbour reaches into the counter: the counter loses the part it
// covers, a ring that touches nothing stays, and the open path is dropped.
TEST(DelTextInsectTest, NeighbourCoveringPartOfACounter)
{
    CRingArray in;
    AddBox(in, 0, 0, 10, 10);
    AddBox(in, 3, 3, 7, 7, false);
    AddBox(in, 5, 4, 12, 6);
    AddBox(in, 30, 0, 34, 4); // touches nothing
    CArray<CDPoint, CDPoint> open;
    open.Add(CDPoint(40, 0));
    open.Add(CDPoint(45, 5));
    in.AddPolyline(open);

    CRingArray out;
    ASSERT_EQ(1, DelTextInsect(out, in));
    EXPECT_EQ(3, out.GetRingNumbers());
    EXPECT_EQ(1, out.IsClose());
    const PolySet poly = Flatten(out);
    struct Probe {
        double x, y;
        bool inside;
    };
    const Probe probes[] = {{1, 1, true},   {4, 5, false},  {6, 5, true},  {6, 3.5, false},
                            {11, 5, true},  {11, 7, false}, {32, 2, true}, {42, 2, false},
                            {6, 6.5, false}, {8.5, 5, true}};
    for (const Probe& p : probes)
        EXPECT_EQ(p.inside, InSet(poly, CDPoint(p.x, p.y))) << p.x << "," << p.y;
}

// A counter that a neighbour covers whole, and a shape laid wholly over a
// letter's stroke, leave no hole: the result is the union.
TEST(DelTextInsectTest, WhatAnotherShapeCoversWholeIsFilled)
{
    struct Case {
        const char* what;
        // A letter with a counter, then a shape over it.
        double shape[4];
        int rings;
        CDPoint filled;
        CDPoint empty;
    };
    const Case cases[] = {
        {"counter under a neighbour", {2, 2, 12, 8}, 1, CDPoint(5.1, 5.2), CDPoint(11, 9)},
        {"shape over a stroke", {0.5, 4, 2.5, 6}, 2, CDPoint(1.5, 5.1), CDPoint(5.1, 5.2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CRingArray in;
        AddBox(in, 0, 0, 10, 10);
        AddBox(in, 3, 3, 7, 7, false);
        AddBox(in, c.shape[0], c.shape[1], c.shape[2], c.shape[3]);
        CRingArray out;
        ASSERT_EQ(1, DelTextInsect(out, in));
        EXPECT_EQ(c.rings, out.GetRingNumbers());
        const PolySet poly = Flatten(out);
        EXPECT_TRUE(InSet(poly, c.filled));
        EXPECT_FALSE(InSet(poly, c.empty));
    }
}

// The set rule's consequences, one row a set: overlap removal gives the
// region the rule reads (areas by GEOS: the faces of the noded rings, each
// kept where the signs of the rings winding round it sum to more or less
// than nothing) in rings that do not cross, the one judge holds that right,
// and it holds wrong the even-odd and the nonzero reading of the rings
// wherever they differ.
TEST(DelTextInsectTest, GivesTheRegionTheSetRuleReads)
{
    struct Case {
        const char* what;
        const char* fixture;
        void (*build)(CRingArray&);
        double area;
    };
    const Case cases[] = {
        {"a letter and a copy moved by a hair", "merge_sungtil_d6b0_38mm_with_copy_moved_1e-4.txt", nullptr, 296.20},
        {"a square O and a copy moved (0.3, 0.2)", "simple_s_o_copy_0.3.txt", nullptr, 90.88},
        {"a square and a copy moved by 1e-4", "simple_s_square_copy_1e-4.txt", nullptr, 100.0},
        {"a bow tie under a bar", "simple_x_bowtie_over_bar.txt", nullptr, 60.0},
        {"a counter that runs out through its outline", nullptr,
         [](CRingArray& r) {
             AddBox(r, 0, 0, 20, 20);
             AddPoly(r, {CDPoint(8, 8), CDPoint(8, 12), CDPoint(24, 12), CDPoint(24, 8)});
         },
         368.0},
        {"two counters overlapping", nullptr,
         [](CRingArray& r) {
             AddBox(r, 0, 0, 20, 20);
             AddBox(r, 3, 3, 12, 12, false);
             AddBox(r, 8, 8, 17, 17, false);
         },
         270.0},
        {"a ring wrapped twice", nullptr,
         [](CRingArray& r) {
             AddPoly(r, {CDPoint(0, 0), CDPoint(7, 0), CDPoint(7, 2), CDPoint(5, 2), CDPoint(5, -2), CDPoint(10, 0),
                         CDPoint(10, 10), CDPoint(0, 10)});
         },
         105.0},
        {"coinciding squares run opposite ways", nullptr,
         [](CRingArray& r) {
             AddBox(r, 0, 0, 10, 10);
             AddBox(r, 0, 0, 10, 10, false);
         },
         0.0},
        {"coinciding squares run one way", nullptr,
         [](CRingArray& r) {
             AddBox(r, 0, 0, 10, 10);
             AddBox(r, 0, 0, 10, 10);
         },
         100.0},
        {"a shape run its way in a stroke beside a counter run the other", nullptr,
         [](CRingArray& r) {
             AddBox(r, 0, 0, 10, 10);
             AddBox(r, 3, 3, 7, 7, false);
             AddBox(r, 0.5, 4, 2.5, 6);
         },
         84.0},
        {"a rectangle round a square run its way", nullptr,
         [](CRingArray& r) {
             AddBox(r, 0, 0, 20, 10);
             AddBox(r, 7, 3, 13, 7);
         },
         176.0},
        // The hook's loop turns against the rest of its counter: as the
        // counter's own fill it is a hole, and a hole it must stay when
        // the result is read again by the same rule.
        {"a counter with a hook looped the other way", nullptr,
         [](CRingArray& r) {
             AddBox(r, 0, 0, 10, 10, false);
             AddPoly(r, {CDPoint(2, 2), CDPoint(8, 2), CDPoint(8, 8), CDPoint(4, 8), CDPoint(4, 9), CDPoint(5, 9),
                         CDPoint(5, 7.5), CDPoint(2, 7.5)});
         },
         64.5},
        // Drawn: every ring runs one way, the hole too; the figure eight's
        // small loop turns the other way, and as a ring of its own it would
        // make the set read as oriented, its hole as material.
        {"a drawn hole beside a figure eight", nullptr,
         [](CRingArray& r) {
             AddBox(r, 0, 0, 20, 10, false);
             AddBox(r, 7, 3, 13, 7, false);
             AddPoly(r, {CDPoint(30, 0), CDPoint(40, 10), CDPoint(40, 0), CDPoint(30, 4)});
         },
         176.0 + 40.0 * 29.0 / 28.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CRingArray in;
        if (c.fixture != nullptr) {
            ASSERT_TRUE(outlinefixtures::LoadRings(in, c.fixture));
        } else {
            c.build(in);
        }
        CRingArray out;
        ASSERT_EQ(1, DelTextInsect(out, in));
        const PolySet got = polysets::Flatten(out, 256);
        EXPECT_NEAR(polysets::EvenOddArea(got), c.area, 0.01);
        EXPECT_FALSE(looprings::AnySidesCross(got));
        CResultJudge judge;
        judge.SetRegion(in, 0, JUDGE_SET_RULE, SET_FILL_WIDTH);
        const tagJUDGEMENT right = judge.Judge(0, out, 0);
        EXPECT_TRUE(right.IsRight()) << right.nWrong << " of " << right.nJudged << " points wrong, one at ("
                                     << right.firstWrong.x << ", " << right.firstWrong.y << ")";
        // Engraving the result reads it by the set rule, the display by
        // nesting: the two must agree.
        CResultJudge again;
        again.SetRegion(out, 0, JUDGE_SET_RULE, SET_FILL_WIDTH);
        const tagJUDGEMENT alike = again.Judge(0, out, 0);
        EXPECT_TRUE(alike.IsRight()) << "read again by the set rule, " << alike.nWrong << " of " << alike.nJudged
                                     << " points differ, one at (" << alike.firstWrong.x << ", "
                                     << alike.firstWrong.y << ")";
        for (const SNAPFILL fill : {SNAP_EVEN_ODD, SNAP_NONZERO}) {
            CRingArray other;
            const tagSNAPINPUT set = {&in, 0, fill, nullptr};
            ASSERT_GE(SnapOverlay(SNAP_REGION, set, nullptr, 1e-4, other), 0);
            if (std::fabs(polysets::EvenOddArea(polysets::Flatten(other, 1)) - c.area) > 0.05) {
                EXPECT_GT(judge.Judge(0, other, 0).nWrong, 0) << (fill == SNAP_EVEN_ODD ? "even-odd" : "nonzero");
            }
        }
    }
}

TEST(DelTextInsectTest, EmptyInputGivesEmptyResult)
{
    CRingArray in;
    CRingArray out;
    AddBox(out, 0, 0, 1, 1);
    EXPECT_EQ(1, DelTextInsect(out, in));
    EXPECT_EQ(0, out.GetRingNumbers());
}

// Two copies of a letter set 37 units apart at 100 to the em overlap; the
// merged outline holds exactly the points inside either copy.
TEST(DelTextInsectTest, MergedLettersCoverTheUnionOfBoth)
{
    CLetterFontDC font;
    ASSERT_TRUE(font.IsReady());
    const unsigned char text[] = {'B'};
    CRingArray in;
    ASSERT_EQ(1, GetTTFTextBorder(in, font.DC(), POINT{0, 0}, text, 1));
    CRingArray second;
    ASSERT_EQ(1, GetTTFTextBorder(second, font.DC(), POINT{37, 0}, text, 1));
    in.Add(second);

    CRingArray out;
    ASSERT_EQ(1, DelTextInsect(out, in));
    ASSERT_GT(out.GetRingNumbers(), 0);

    CRingArray first;
    ASSERT_EQ(1, GetTTFTextBorder(first, font.DC(), POINT{0, 0}, text, 1));
    const PolySet a = Flatten(first);
    const PolySet b = Flatten(second);
    const PolySet merged = Flatten(out);
    const CDRect box = in.GetOutRect();
    int tested = 0;
    int inside = 0;
    for (double y = box.top + 0.37; y < box.bottom; y += 1.3) {
        for (double x = box.left + 0.29; x < box.right; x += 1.3) {
            const CDPoint q(x, y);
            if (NearBoundary(a, q, 0.2) || NearBoundary(b, q, 0.2))
                continue;
            const bool expected = InSet(a, q) || InSet(b, q);
            EXPECT_EQ(expected, InSet(merged, q)) << x << "," << y;
            ++tested;
            inside += expected ? 1 : 0;
        }
    }
    EXPECT_GT(inside, 0);
    EXPECT_GT(tested - inside, 0);
}

// The crossings of the outline with the height y, each with the way the
// outline runs there (+1 upwards), by their x: a point of that height lies
// where a TrueType glyph fills when those to its right do not cancel out.
std::vector<std::pair<double, int>> RowWindings(const PolySet& set, double y)
{
    std::vector<std::pair<double, int>> xs;
    for (const Poly& p : set) {
        for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
            if ((p[i].y > y) != (p[j].y > y))
                xs.push_back(std::make_pair((p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x,
                                            p[i].y > p[j].y ? 1 : -1));
        }
    }
    std::sort(xs.begin(), xs.end());
    return xs;
}

bool FilledAt(const std::vector<std::pair<double, int>>& row, double x)
{
    int winding = 0;
    for (const std::pair<double, int>& c : row)
        winding += c.first > x ? c.second : 0;
    return winding != 0;
}

// 黩 in Noto Serif CJK SC at 16.2 mm as the font gives it, where a dot lies
// over the edge of a counter, and as an older overlap removal left it, the
// dot's ring crossing the counter's: the result is the region the font
// fills, the union of its contours, and no two of its rings cross.
TEST(DelTextInsectTest, DotOverTheEdgeOfACounterGivesTheUnion)
{
    CRingArray glyph;
    ASSERT_TRUE(outlinefixtures::LoadRings(glyph, "notoserif_glyph_contours.txt"));
    const PolySet filled = Flatten(glyph);
    const outlinegeometry::OutlineDistance fromGlyph(filled, 0.1);
    for (const char* fixture : {"notoserif_glyph_contours.txt", "notoserif_glyph_rings_cross_0.12.txt"}) {
        SCOPED_TRACE(fixture);
        CRingArray in;
        ASSERT_TRUE(outlinefixtures::LoadRings(in, fixture));
        CRingArray out;
        ASSERT_EQ(1, DelTextInsect(out, in));
        EXPECT_FALSE(outlinegeometry::AnyRingsCross(out));
        const PolySet merged = Flatten(out);
        const outlinegeometry::OutlineDistance fromGiven(Flatten(in), 0.1);
        const CDRect box = in.GetOutRect();
        int wrong = 0;
        for (double y = box.top + 0.013; y < box.bottom; y += 0.02) {
            const std::vector<std::pair<double, int>> glyphRow = RowWindings(filled, y);
            const std::vector<double> mergedRow = outlinegeometry::RowCrossings(merged, y);
            for (double x = box.left + 0.017; x < box.right; x += 0.02) {
                const CDPoint q(x, y);
                if (fromGlyph(q) < 0.01 || fromGiven(q) < 0.01)
                    continue;
                wrong += FilledAt(glyphRow, x) != outlinegeometry::InsideByCrossings(mergedRow, x) ? 1 : 0;
            }
        }
        EXPECT_EQ(0, wrong);
    }
}

// The merge as a run of the polygon relation on the whole union at every
// letter, in the order the grouping gives: a letter's rings are its outer
// ring and the holes after it, which run the other way.
void MergeWithWholeUnion(CRingArray& out, CRingArray& in)
{
    CDWordArray order;
    GetPropSorts(in, order);
    CFigureArray figs;
    in.GetRing(figs, static_cast<int>(order[0]));
    const int outerSense = figs.GetAdvDirection();
    CCalcPolyRelation relation;
    CRingArray work;
    for (INT_PTR i = 0; i <= order.GetSize(); ++i) {
        if (i < order.GetSize()) {
            in.GetRing(figs, static_cast<int>(order[i]));
            if (i == 0 || figs.GetAdvDirection() != outerSense) {
                work.AddNewRing(figs);
                continue;
            }
        }
        if (out.GetRingNumbers() == 0) {
            out.Add(work);
        } else {
            relation.SetInitPolygon(out, work);
            relation.CalcIntersection();
            relation.SetEdgeAttr();
            CRingArray merged;
            relation.GetDelInsectRing(merged);
            out.RemoveAll();
            out.Add(merged);
        }
        work.RemoveAll();
        if (i < order.GetSize())
            work.AddNewRing(figs);
    }
}

// Letters that overlap in chains, touch a counter, stand alone, and widen
// the union as they come: merging each with only the rings near it gives
// the rings a merge with the whole union gives, ring for ring and bit for
// bit, in the same order.
TEST(DelTextInsectTest, SameRingsAsMergingWithTheWholeUnion)
{
    struct Letter {
        unsigned char c;
        int x;
        int y;
    };
    const Letter letters[] = {{'B', 0, 0},    {'O', 41, 3},   {'A', 83, -2}, {'W', 127, 5},  {'M', 230, 0},
                              {'e', 265, 31}, {'g', 300, 40}, {'B', 0, 160}, {'8', 44, 171}, {'Q', 400, 300},
                              {'o', 96, 150}, {'x', 520, -90}};
    CLetterFontDC font;
    ASSERT_TRUE(font.IsReady());
    CRingArray in;
    for (const Letter& l : letters) {
        CRingArray glyph;
        ASSERT_EQ(1, GetTTFTextBorder(glyph, font.DC(), POINT{l.x, l.y}, &l.c, 1));
        in.Add(glyph);
    }
    // Tenths of the font's units, so that moves to a centre and back round.
    in.ChangeCor(CDPoint(0.0, 0.0), 1, 0.1, 0.1);

    CRingArray expected;
    MergeWithWholeUnion(expected, in);
    CRingArray out;
    ASSERT_EQ(1, DelTextInsect(out, in));
    ASSERT_EQ(expected.GetRingNumbers(), out.GetRingNumbers());
    for (int r = 0; r < out.GetRingNumbers(); ++r) {
        ASSERT_EQ(expected.GetRingFigureNumber(r), out.GetRingFigureNumber(r)) << "ring " << r;
        for (int f = 0; f < out.GetRingFigureNumber(r); ++f) {
            const tagFIGURE a = expected.GetFigure(r, f);
            const tagFIGURE b = out.GetFigure(r, f);
            EXPECT_EQ(0, std::memcmp(&a, &b, sizeof a)) << "ring " << r << " figure " << f;
        }
    }
    EXPECT_LT(out.GetRingNumbers(), in.GetRingNumbers());
}

namespace {

// A fixture of tests/data/merge: text rings, or set A of a ring-set file.
bool LoadMergeFixture(CRingArray& rings, const std::string& name)
{
    if (name.size() < 4 || name.compare(name.size() - 4, 4, ".fig") != 0)
        return outlinefixtures::LoadRings(rings, name.c_str(), "merge");
    std::ifstream in(std::string(VX_TEST_DIR) + "/tests/data/merge/" + name);
    in.imbue(std::locale::classic());
    return in && polysets::ReadRingSet(in, rings);
}

} // namespace

// Counters that touch their own outline at a point, a letter's own contours
// none of which crosses another, and letters whose counters overlap: the
// result is the union of the letters, each filled as a font fills it (the
// areas are GEOS's), and no part of it wider than 0.01 mm is gained or lost.
TEST(DelTextInsectTest, CountersTouchingTheirOutlineOrEachOtherAreKept)
{
    struct Case {
        const char* file;
        double area;
        int rings;
        // Near copies may take the sliver between them either way.
        double tol = 1e-3;
    };
    const Case cases[] = {
        {"merge_touch_hole_vertex_on_edge.txt", 88.0, 2},
        {"merge_touch_hole_vertex_vertex.txt", 100.0, 2},
        {"merge_tw_sung_bbc1_15mm_own_contours.txt", 37.86336, 8},
        {"merge_o_o_shift.txt", 90.88, 2},
        {"ukai_two_letters_overlapping_counters.fig", 3.84605, 6},
        {"merge_tw_kai_b3a9_10mm_turned_copy.txt", 32.56772, 13},
        // A letter of eight rings and a copy moved by 1e-4 mm, as a text
        // duplicated and nudged: every counter of both stays a counter. The
        // slivers between the copies, 1e-4 wide along 130 mm of outline,
        // may go either way.
        {"merge_sungtil_d6b0_38mm_with_copy_moved_1e-4.txt", 296.2057, 8, 0.02},
        // Three copies of a letter whose counter's lower side runs level, one
        // copy 4e-6 below: its counter pokes out a hair under the first's,
        // and each letter keeps a counter of its own.
        {"merge_square_level_counter_copies_moved_4e-6_and_1e-3.txt", 94.01305, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        CRingArray in;
        ASSERT_TRUE(LoadMergeFixture(in, c.file));
        CRingArray out;
        ASSERT_EQ(1, DelTextInsect(out, in));
        EXPECT_EQ(c.rings, out.GetRingNumbers());
        EXPECT_NEAR(polysets::EvenOddArea(polysets::Flatten(out, mergeregions::kSamples)), c.area, c.tol);
        const mergeregions::MergeCheck check = mergeregions::CheckAgainstUnion({&in}, out);
        EXPECT_LT(check.dWidest, 0.01) << ::testing::PrintToString(check);
    }
}

} // namespace textoverlaptest
