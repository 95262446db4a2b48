#include <geomstore/GraphSpace.h>

#include <geomstore/BorderRing.h>
#include <geomstore/ContourFill.h>
#include <geomstore/FigureOffset.h>
#include <geomstore/OutlineSpacing.h>
#include <geomstore/TextOverlap.h>

#include "GlyphText.h"
#include "OutlineFixtures.h"
#include "OutlineGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace graphspacetest {

using namespace curvesamples;
using namespace outlinegeometry;

std::vector<double> RingAreas(const CRingArray& rings)
{
    std::vector<double> areas;
    for (const Poly& p : FlattenAll(rings, 1024))
        areas.push_back(std::fabs(SignedArea(p)));
    return areas;
}

double Perimeter(const Poly& p)
{
    double len = 0;
    for (size_t i = 0; i < p.size(); ++i)
        len += (p[(i + 1) % p.size()] - p[i]).GetLength();
    return len;
}

// Grown and shrunk as regions, each checked both ways against the letters.
void ExpectGrownAndShrunk(CRingArray& rings, double grow, double shrink)
{
    const PolySet source = FlattenAll(rings, 16);
    CRingArray bold;
    ChangeGraphBold(bold, rings, 2 * grow, 0, 0, 1);
    ExpectSpacedBy(bold, Reference(source, grow, true), 0.02);
    CRingArray thin;
    GetBorderData(nullptr, thin, rings, 2 * shrink, 0, 1);
    ExpectSpacedBy(thin, Reference(source, shrink, false), 0.02);
}

double RegionArea(const CRingArray& rings)
{
    return EvenOddArea(FlattenAll(rings, 1024));
}

TEST(ChangeGraphBold, SquareByKind)
{
    struct Case {
        const char* name;
        double distance;
        int kind;
        int mode;
        std::vector<double> areas;
    };
    const std::vector<Case> cases = {
        {"bold by 1", 1, 0, 0, {121}},
        {"bold by 25 in steps of 10, 10, 5", 25, 0, 0, {35 * 35}},
        {"outer outline", 3, 2, 0, {13 * 13}},
        {"hollow", 2, 1, 0, {64, 144}},
        {"hollow never steps", 25, 1, 0, {35 * 35}},
        {"bold rounded", 2, 0, 1, {140 + PI}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRingArray square;
        AddBox(square, 0, 0, 10, 10);
        CRingArray result;
        ChangeGraphBold(result, square, c.distance, c.kind, 0, c.mode);
        const std::vector<double> areas = RingAreas(result);
        ASSERT_EQ(areas.size(), c.areas.size());
        for (size_t i = 0; i < areas.size(); ++i)
            EXPECT_NEAR(areas[i], c.areas[i], 1e-2) << i;
    }
}

// Holes shrink where the shapes grow; the outer outline drops them.
TEST(ChangeGraphBold, CountersStayHoles)
{
    CRingArray framed;
    AddBox(framed, 0, 0, 20, 20);
    AddBox(framed, 5, 5, 15, 15);
    CRingArray bold;
    ChangeGraphBold(bold, framed, 2, 0, 0, 0);
    EXPECT_EQ(bold.GetRingNumbers(), 2);
    EXPECT_NEAR(RegionArea(bold), 22 * 22 - 8 * 8, 1e-6);

    CRingArray outer;
    ChangeGraphBold(outer, framed, 2, 2, 0, 0);
    EXPECT_EQ(outer.GetRingNumbers(), 1);
    EXPECT_NEAR(RegionArea(outer), 22 * 22, 1e-6);

    CRingArray ring;
    AddBezierCircle(ring, 0, 0, 10);
    AddBezierCircle(ring, 0, 0, 5);
    CRingArray round;
    ChangeGraphBold(round, ring, 2, 0, 0, 1);
    // Grown by 1: a convex ring gains its perimeter and a unit circle, a
    // round hole loses its perimeter and gains a unit circle.
    const PolySet source = FlattenAll(ring, 1024);
    const double grown = SignedArea(source[0]) + Perimeter(source[0]) + PI;
    const double hole = SignedArea(source[1]) - Perimeter(source[1]) + PI;
    EXPECT_NEAR(RegionArea(round), grown - hole, 0.01);
}

TEST(ChangeGraphBold, OpenPathsAndEmptySets)
{
    CRingArray line;
    line.AddLine(CDPoint(0, 0), CDPoint(10, 0));
    CRingArray band;
    ChangeGraphBold(band, line, 2, 0, 0, 1);
    ASSERT_EQ(band.GetRingNumbers(), 1);
    EXPECT_NEAR(RingAreas(band)[0], 20 + PI, 1e-2);

    // No extent: nothing, and no endless stepping.
    CRingArray empty;
    CRingArray nothing;
    ChangeGraphBold(nothing, empty, 5, 0, 0, 0);
    EXPECT_EQ(nothing.GetRingNumbers(), 0);
    CRingArray dot;
    dot.AddLine(CDPoint(3, 3), CDPoint(3, 3));
    ChangeGraphBold(nothing, dot, 5, 2, 0, 0);
    ChangeGraphSpace(nothing, dot, 5, 0, 0);
    EXPECT_EQ(nothing.GetRingNumbers(), 0);
}

// Sets are worked at a size of 50 whatever their own size: the result scales
// with the set.
TEST(ChangeGraphSpace, ResultScalesWithTheSet)
{
    for (double side : {5.0, 30.0, 80.0}) {
        SCOPED_TRACE(side);
        CRingArray square;
        AddBox(square, 100, 100, 100 + side, 100 + side);
        CRingArray grown;
        ChangeGraphSpace(grown, square, side / 10, 2, 0);
        ASSERT_EQ(grown.GetRingNumbers(), 1);
        EXPECT_NEAR(RingAreas(grown)[0], 1.21 * side * side, 1e-6 * side * side);
        const CDRect box = BoxOf(FlattenAll(grown, 4));
        EXPECT_NEAR(box.left, 100 - side / 20, 1e-9 * side);
    }
}

// Each ring is spaced on its own and the results are united.
TEST(ChangeGraphSpace, UnitesTheSpacedRings)
{
    CRingArray squares;
    AddBox(squares, 0, 0, 10, 10);
    AddBox(squares, 8, 2, 18, 12);
    AddBox(squares, 40, 0, 50, 10);
    CRingArray grown;
    ChangeGraphSpace(grown, squares, 2, 2, 0);
    EXPECT_EQ(grown.GetRingNumbers(), 2);
    EXPECT_NEAR(RegionArea(grown), 2 * 144 - 4 * 10 + 144, 1e-3);

    // Both sides of every ring: bands of width 2 along each outline.
    CRingArray bands;
    ChangeGraphSpace(bands, squares, 2, 0, 0);
    const PolySet flat = FlattenAll(bands, 64);
    EXPECT_TRUE(InSet(flat, CDPoint(0, 5)));
    EXPECT_TRUE(InSet(flat, CDPoint(9, 5)));
    EXPECT_FALSE(InSet(flat, CDPoint(5, 5)));
    EXPECT_FALSE(InSet(flat, CDPoint(13, 7)));
    EXPECT_FALSE(InSet(flat, CDPoint(30, 5)));
}

TEST(GetRingArrayCombine, UnitesInRounds)
{
    CRingArray sets[5];
    AddBox(sets[0], 0, 0, 10, 10);
    AddBox(sets[1], 5, 5, 15, 15);
    AddBox(sets[2], 12, 12, 20, 20);
    AddBox(sets[3], 30, 0, 40, 10);
    CRingArray result;
    AddBox(result, -50, -50, -40, -40);
    GetRingArrayCombine(result, sets, 3);
    EXPECT_NEAR(RegionArea(result), 100 + 75 + 64 - 9, 1e-6);
    GetRingArrayCombine(result, sets + 3, 2);
    EXPECT_NEAR(RegionArea(result), 100, 1e-6);
    GetRingArrayCombine(result, sets, 0);
    EXPECT_EQ(result.GetRingNumbers(), 0);
}

// Rings apart from the other set skip the relation: holes and islands that
// stay clear of it must keep their place in the region the union leaves.
TEST(GetRingArrayCombine, RingsApartFromTheOtherSetKeepTheirRegions)
{
    struct Box {
        double x0, y0, x1, y1;
    };
    struct Case {
        const char* name;
        std::vector<Box> a;
        std::vector<Box> b;
        double area;
        int rings;
    };
    const Box bar = {18, -5, 20, 35};
    const Case cases[] = {
        {"hole clear of the other set", {{0, 0, 30, 30}, {10, 10, 20, 20}}, {{25, 0, 40, 30}}, 1100, 2},
        {"island in a clear hole", {{0, 0, 30, 30}, {10, 10, 20, 20}, {13, 13, 17, 17}}, {{25, 0, 40, 30}}, 1116, 3},
        {"other set inside the hole", {{0, 0, 30, 30}, {10, 10, 20, 20}}, {{12, 12, 18, 18}}, 836, 3},
        {"far ring beside a meeting one", {{0, 0, 10, 10}, {100, 0, 110, 10}}, {{5, 0, 15, 10}}, 250, 2},
        {"sets that only touch", {{0, 0, 10, 10}, {0, 20, 10, 30}}, {{10, 0, 20, 10}}, 300, 2},
        {"bar splits the hole, island clear of it", {{0, 0, 30, 30}, {5, 5, 25, 25}, {8, 8, 12, 12}}, {bar}, 576, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRingArray sets[2];
        for (const Box& box : c.a)
            AddBox(sets[0], box.x0, box.y0, box.x1, box.y1);
        for (const Box& box : c.b)
            AddBox(sets[1], box.x0, box.y0, box.x1, box.y1);
        CRingArray result;
        GetRingArrayCombine(result, sets, 2);
        EXPECT_NEAR(RegionArea(result), c.area, 1e-6);
        EXPECT_EQ(result.GetRingNumbers(), c.rings);
    }
}

// Letters grown and shrunk as regions: the outline lies half the distance
// from the letter's, counters stay holes (shrinking as the strokes grow), and
// every cell of the grid is on the side it should be.
TEST(ChangeGraphBold, LettersKeepTheirCounters)
{
    glyphtext::ZenHeiDC font;
    ASSERT_TRUE(font.IsOpen());
    CRingArray letters;
    ASSERT_TRUE(font.AddText(letters, "回B8", 0, 0, 20));
    ExpectGrownAndShrunk(letters, 0.5, 0.3);
    CRingArray bold;
    ChangeGraphBold(bold, letters, 1.0, 0, 0, 1);

    // The outer outline fills the counters.
    CRingArray outer;
    ChangeGraphBold(outer, letters, 1.0, 2, 0, 1);
    const PolySet filled = FlattenAll(outer, 16);
    for (const Poly& ring : FlattenAll(bold, 16)) {
        const CDPoint inside = ring.front();
        EXPECT_TRUE(InSet(filled, inside) || DistToSet(inside, filled) < 0.02);
    }
    EXPECT_LT(outer.GetRingNumbers(), bold.GetRingNumbers());
}

// Growing a convex shape with round corners and shrinking the result by as
// much gives the shape back.
TEST(ChangeGraphBold, GrowThenShrinkGivesConvexShapesBack)
{
    const std::vector<std::function<void(CRingArray&)>> shapes = {
        [](CRingArray& r) { AddBezierCircle(r, 0, 0, 10); },
        [](CRingArray& r) { r.AddEllipse(CDPoint(3, 4), 12, 5, 0.5); },
        [](CRingArray& r) { r.AddRdRect(CDPoint(0, 0), CDPoint(30, 16), 4, 0, 1); },
        [](CRingArray& r) { AddPoly(r, {{0, 0}, {20, 0}, {26, 14}, {4, 18}}); },
    };
    for (size_t i = 0; i < shapes.size(); ++i) {
        SCOPED_TRACE(i);
        CRingArray shape;
        shapes[i](shape);
        CRingArray grown;
        ChangeGraphBold(grown, shape, 4.0, 0, 0, 1);
        CRingArray back;
        GetBorderData(nullptr, back, grown, 4.0, 0, 1);
        ASSERT_EQ(back.GetRingNumbers(), 1);
        const PolySet a = FlattenAll(shape, 128);
        const PolySet b = FlattenAll(back, 32);
        double worst = 0;
        for (const CDPoint& q : b[0])
            worst = std::max(worst, DistToSet(q, a));
        for (const CDPoint& q : a[0])
            worst = std::max(worst, DistToSet(q, b));
        EXPECT_LT(worst, 0.02);
    }
}

// Whole lines of text, overlaps removed as when text becomes outlines:
// grown and shrunk as regions, strokes merging and thin parts vanishing.
TEST(ChangeGraphBold, LinesOfText)
{
    glyphtext::ZenHeiDC font;
    ASSERT_TRUE(font.IsOpen());
    for (const char* text : {"哀皑癌蔼", "豹鲍爆杯"}) {
        SCOPED_TRACE(text);
        CRingArray glyphs;
        ASSERT_TRUE(font.AddText(glyphs, text, 0, 0, 10));
        CRingArray line;
        DelTextInsect(line, glyphs);
        ExpectGrownAndShrunk(line, 1.0, 0.3);
    }
}

// Small outlines, whose offsets are small beside the tolerances of the joins
// and loops, keep them: a ring of 1.4 x 1.5 mm grown by 0.1 mm on each side,
// as bold and as outline spacing outward, is one ring 0.1 mm outside; a ring
// of 3.2 x 5 mm shrunk by 0.1 mm, as border, spacing inward and the first
// contour of a fill, is a single ring 0.1 mm inside, at least 0.2 mm wide.
TEST(ChangeGraphBold, SmallRingsKeepTheirOffsets)
{
    CRingArray grow;
    ASSERT_TRUE(outlinefixtures::LoadRings(grow, "grow_lost_ring.txt"));
    const Reference grown(FlattenAll(grow, 64), 0.1, Reference::GROW);
    CRingArray shrink;
    ASSERT_TRUE(outlinefixtures::LoadRings(shrink, "shrink_lost_ring.txt"));
    const Reference shrunk(FlattenAll(shrink, 64), 0.1, Reference::SHRINK);
    CFigureArray growPath;
    grow.GetRing(growPath, 0);
    CFigureArray shrinkPath;
    shrink.GetRing(shrinkPath, 0);
    const struct {
        const char* name;
        std::function<void(CRingArray&)> run;
        const Reference* ref;
    } cases[] = {
        {"bold", [&](CRingArray& out) { ChangeGraphBold(out, grow, 0.2, 0, 0, 1); }, &grown},
        {"spacing outward", [&](CRingArray& out) { ChangeFigSpace(out, growPath, 0.2, 2, 1); }, &grown},
        {"border", [&](CRingArray& out) { GetBorderData(nullptr, out, shrink, 0.2, 0, 1); }, &shrunk},
        {"spacing inward", [&](CRingArray& out) { ChangeFigSpace(out, shrinkPath, 0.2, 1, 1); }, &shrunk},
        {"first contour",
         [&](CRingArray& out) {
             CWordArray regions;
             GetRingResult(nullptr, out, shrink, regions, 0.2, 10, 1);
         },
         &shrunk},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRingArray out;
        c.run(out);
        ASSERT_EQ(out.GetRingNumbers(), 1);
        ExpectSpacedBy(out, *c.ref, 0.005, 0.02);
        const CDRect box = out.GetOutRect();
        EXPECT_GE(std::min(std::fabs(box.Width()), std::fabs(box.Height())), 0.2);
    }
}

// Pieces of glyphs grown by widths at and about coincidences of their
// offsets, each into one ring (with its hole while the hole is wider than
// twice the growth) lying the growth from it, within the simplification that
// straightens nearly straight curves:
// - a piece (4 x 7.7 mm, one hole) whose spike ends in a curve bending at a
//   radius of 1 mm: at exactly that growth the curve's offset closes to a
//   cusp at the spike's corner, and the round join there must stay round;
// - the bar of a glyph at 3 mm to the em (2.8 x 0.6 mm): at 1.9995 mm the
//   offsets of its serifs turn over and cross three at one point, and every
//   pair's crossing must be kept for the loops to close.
TEST(ChangeGraphBold, GlyphPiecesGrowAtCoincidencesOfTheirOffsets)
{
    // The bar is spaced outward as each outline of a page of text is when
    // the page is grown: grown as bold on its own, it would grow in steps of
    // its size.
    const auto bold = [](CRingArray& out, CRingArray& piece, double h) { ChangeGraphBold(out, piece, 2 * h, 0, 0, 1); };
    const auto outward = [](CRingArray& out, CRingArray& piece, double h) {
        CFigureArray path;
        piece.GetRing(path, 0);
        ChangeFigSpace(out, path, 2 * h, 2, 1);
    };
    const struct {
        const char* fixture;
        double h;
        int rings;
        std::function<void(CRingArray&, CRingArray&, double)> grow;
    } cases[] = {
        {"glyph_piece_with_hole.txt", 0.3, 2, bold},    {"glyph_piece_with_hole.txt", 0.5, 1, bold},
        {"glyph_piece_with_hole.txt", 0.9995, 1, bold}, {"glyph_piece_with_hole.txt", 1.0, 1, bold},
        {"glyph_piece_with_hole.txt", 1.0005, 1, bold}, {"glyph_piece_with_hole.txt", 2.0, 1, bold},
        {"glyph_bar_3mm.txt", 1.9995, 1, outward},      {"glyph_bar_3mm.txt", 2.0, 1, outward},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.fixture) + " by " + std::to_string(c.h));
        CRingArray piece;
        ASSERT_TRUE(outlinefixtures::LoadRings(piece, c.fixture));
        CRingArray grown;
        c.grow(grown, piece, c.h);
        ASSERT_EQ(grown.GetRingNumbers(), c.rings);
        ExpectSpacedBy(grown, Reference(FlattenAll(piece, 64), c.h, Reference::GROW), 0.015, 0.05);
    }
}

// A line of Chinese text 120 mm long at offsets of a tenth of a millimetre:
// small beside the letters and, for the spacing of the whole set, beside the
// size it works at. Grown, shrunk and as the band of both sides, the result
// lies the offset from the letters, every stroke and hole kept.
TEST(ChangeGraphBold, TextAtATenthOfAMillimetre)
{
    glyphtext::ZenHeiDC font;
    ASSERT_TRUE(font.IsOpen());
    CRingArray glyphs;
    // 啊阿埃挨哎唉哀皑癌蔼矮艾
    ASSERT_TRUE(font.AddText(glyphs,
                             "\xB0\xA1\xB0\xA2\xB0\xA3\xB0\xA4\xB0\xA5\xB0\xA6\xB0\xA7\xB0\xA8\xB0\xA9\xB0\xAA"
                             "\xB0\xAB\xB0\xAC",
                             0, 0, 10));
    CRingArray line;
    DelTextInsect(line, glyphs);
    const PolySet source = FlattenAll(line, 16);
    CRingArray bold;
    ChangeGraphBold(bold, line, 0.2, 0, 0, 1);
    {
        SCOPED_TRACE("bold");
        ExpectSpacedBy(bold, Reference(source, 0.1, Reference::GROW), 0.01, 0.05);
    }
    CRingArray thin;
    GetBorderData(nullptr, thin, line, 0.2, 0, 1);
    {
        SCOPED_TRACE("border");
        ExpectSpacedBy(thin, Reference(source, 0.1, Reference::SHRINK), 0.01, 0.05);
    }
    CRingArray band;
    GetRingArrayOffset(band, line, 0.1);
    {
        SCOPED_TRACE("both sides");
        ExpectSpacedBy(band, Reference(source, 0.1, Reference::BAND), 0.01, 0.05);
    }
}

// A 5 x 2 mm rectangle with a 0.05 mm loop in one edge, as brush-style faces
// leave at the end of a stroke: grown, as bold and as outward spacing, it is
// the region the ring bounds (even-odd) grown, from a fine width to a coarse
// one: the loop's lobe outside the edge grows with it, and the notch the
// loop's crossing leaves in the edge fills.
TEST(ChangeGraphBold, RingWithATinyLoopGrowsAsItsRegion)
{
    CRingArray rings;
    ASSERT_TRUE(outlinefixtures::LoadRings(rings, "tiny_loop_ring.txt"));
    CFigureArray path;
    rings.GetRing(path, 0);
    const PolySet source = FlattenAll(rings, 16);
    for (double width : {0.02, 0.1, 0.5, 1.0, 2.0}) {
        const Reference grown(source, width / 2, Reference::GROW);
        const struct {
            const char* name;
            std::function<void(CRingArray&)> run;
        } cases[] = {
            {"bold", [&](CRingArray& out) { ChangeGraphBold(out, rings, width, 0, 0, 1); }},
            {"spacing outward", [&](CRingArray& out) { ChangeFigSpace(out, path, width, 2, 1); }},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " by " + std::to_string(width));
            CRingArray out;
            c.run(out);
            ASSERT_EQ(out.GetRingNumbers(), 1);
            ExpectSpacedBy(out, grown, 0.005, 0.005);
        }
    }
}

// 鑫 of a brush-style face at an 8 mm em keeps two small loops where its
// strokes' overlaps were removed: shrunk and grown by 0.02 mm it keeps every
// contour, the loops' specks dropped: about the loops the outline keeps
// within half the offset of its distance.
TEST(ChangeGraphBold, BrushLetterWithLoopsKeepsItsContours)
{
    CRingArray rings;
    ASSERT_TRUE(outlinefixtures::LoadRings(rings, "xin_brush_8mm.txt"));
    const PolySet source = FlattenAll(rings, 64);
    const double h = 0.02;
    const struct {
        const char* name;
        std::function<void(CRingArray&)> run;
        Reference::Kind kind;
    } cases[] = {
        {"border", [&](CRingArray& out) { GetBorderData(nullptr, out, rings, 2 * h, 0, 1); }, Reference::SHRINK},
        {"bold", [&](CRingArray& out) { ChangeGraphBold(out, rings, 2 * h, 0, 0, 1); }, Reference::GROW},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRingArray out;
        c.run(out);
        ExpectSpacedBy(out, Reference(source, h, c.kind), h / 2, 0.01);
    }
}

} // namespace graphspacetest
