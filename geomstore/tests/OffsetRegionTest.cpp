// Offsets of glyph contours against the regions they should give, measured
// on densely flattened copies of the input with exact point-to-segment
// distances, independently of the offset code.
#include <geomstore/BorderRing.h>
#include <geomstore/GraphSpace.h>
#include <geomstore/OutlineSpacing.h>
#include <geomstore/TextOverlap.h>

#include "GlyphText.h"
#include "OutlineFixtures.h"
#include "OutlineGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace offsetregiontest {

using namespace outlinegeometry;

const double TOL = 0.01;
const double FIXTURE_CELL = 0.05;
const double FIXTURE_DISTANCES[] = {0.1, 0.3, 0.5, 1.0, 1.5, 2.0};

// One spacing of a one-contour set: bold or border of the set, or the
// contour spaced on its own, each grown or shrunk by h.
struct tagSPACING {
    const char* name;
    Reference::Kind kind;
    std::function<void(CRingArray&, CRingArray&, double)> run;
};

void SpaceContour(CRingArray& out, CRingArray& rings, double h, int nSide)
{
    CFigureArray path;
    rings.GetRing(path, 0);
    ChangeFigSpace(out, path, 2 * h, nSide, 1);
}

const tagSPACING BOLD = {"bold", Reference::GROW, [](CRingArray& out, CRingArray& rings, double h) {
                             ChangeGraphBold(out, rings, 2 * h, 0, 0, 1);
                         }};
const tagSPACING OUTWARD = {"spacing outward", Reference::GROW,
                            [](CRingArray& out, CRingArray& rings, double h) { SpaceContour(out, rings, h, 2); }};
const tagSPACING BORDER = {"border", Reference::SHRINK, [](CRingArray& out, CRingArray& rings, double h) {
                               GetBorderData(nullptr, out, rings, 2 * h, 0, 1);
                           }};
const tagSPACING INWARD = {"spacing inward", Reference::SHRINK,
                           [](CRingArray& out, CRingArray& rings, double h) { SpaceContour(out, rings, h, 1); }};
const tagSPACING HOLLOW = {"hollow band", Reference::BAND, [](CRingArray& out, CRingArray& rings, double h) {
                               ChangeGraphBold(out, rings, 2 * h, 1, 0, 1);
                           }};
const tagSPACING BOTH_SIDES = {"spacing on both sides", Reference::BAND, [](CRingArray& out, CRingArray& rings,
                                                                          double h) {
                                   ChangeGraphSpace(out, rings, 2 * h, 0, 1);
                               }};
const tagSPACING HOLLOW_MITRED = {"mitred hollow band", Reference::BAND,
                                  [](CRingArray& out, CRingArray& rings, double h) {
                                      ChangeGraphBold(out, rings, 2 * h, 1, 0, 0);
                                  }};
const tagSPACING BOTH_SIDES_MITRED = {"mitred spacing on both sides", Reference::BAND,
                                      [](CRingArray& out, CRingArray& rings, double h) {
                                          ChangeGraphSpace(out, rings, 2 * h, 0, 0);
                                      }};
const tagSPACING BOLD_MITRED = {"mitred bold", Reference::GROW, [](CRingArray& out, CRingArray& rings, double h) {
                                    ChangeGraphBold(out, rings, 2 * h, 0, 0, 0);
                                }};
const tagSPACING BORDER_MITRED = {"mitred border", Reference::SHRINK, [](CRingArray& out, CRingArray& rings,
                                                                         double h) {
                                      GetBorderData(nullptr, out, rings, 2 * h, 0, 0);
                                  }};

// Contours of glyphs that lost or kept the wrong region, each grown or shrunk
// as its region (even-odd where it crosses itself) by every distance:
// - a contour of 睡 in a face the set-up does not install (Noto Sans CJK SC),
//   whose notch edge is exactly 1 mm long: grown by 1 mm, that edge's offset
//   vanishes at its join and the round corner after it must stay round;
// - a contour of 榷 in WenQuanYi Zen Hei with a hair-wide loop, a crack that
//   almost parts a stroke from the stem: shrunk, the crack widens and parts
//   them;
// - a contour with sharp convex corners from the same page, one of which was
//   cut straight at 1 mm;
// - a 5 x 2 mm rectangle with a 0.05 mm loop standing out of one edge, which
//   grows as a lobe of its own;
// - a contour of 骨 in AR PL UMing at 15 mm with two curves whose handles at
//   a corner have all but vanished (under 2 % of their chords): grown by
//   0.5 mm, it gave no ring;
// - a contour of 趣 in AR PL UKai at 12 mm whose offset grown by exactly
//   1 mm turns back at a joint lying on another of its stretches but for
//   rounding, the stretch before it running in at a shallow angle: that
//   passage was counted as two crossings and the ring was lost;
// - four contours of 密 in AR PL UKai at 12 mm: grown by 1.5 mm, the offset
//   of one runs a stroke's edge into the round cap of its tip at a shallow
//   angle, nearer than the crossing search flattens, and its ring crossed
//   itself in a lobe a few thousandths of a millimetre long, beside a corner
//   of another grown contour; their union, the whole bold, was empty;
// - a contour of 掂 in AR PL UKai at 12 mm with a bend tighter than 1.5 mm:
//   grown by that much, the offset turns over there and left a lens a few
//   hundredths of a millimetre thick inside the region, kept as a hole;
// - a contour of 旁 in Noto Serif CJK SC at 25 mm with a curve 2.8 mm long
//   whose end handle has vanished: that curve was straightened before it
//   was offset, and its offset at every distance lay 0.011 mm off;
// - a contour of 濒 in AR PL UMing at 12 mm whose offset, grown by 0.5 to
//   0.65 mm, leaves a swallowtail at a smooth corner before a bend tighter
//   than that, its legs crossing at about 10 degrees: the simplified chain
//   missed that crossing and kept the swallowtail's tip as a spike up to
//   0.05 mm long inside the region.
// - a contour of 盗 in AR PL UKai at 18.7 mm whose stroke ends in a tip
//   rounded a little tighter than 0.3 mm: shrunk by that much, the offset of
//   the tip runs back a hair and turns forward again, and the simplification
//   merged that turn into one line back along the offset before it, so the
//   crossing that ends the swallowtail vanished and its tip stayed on the
//   outline as a spike 0.014 mm inside the removed band.
// - the counter of 晒 in AR PL UMing at 25 mm under the hook of its 西:
//   shrunk by exactly 0.3 mm, the offset of the curves before its sharp
//   corner crosses the offset of the straight side 0.007 mm from where that
//   offset starts, the simplification moved the crossing past that start,
//   and the spike left on the outline came so near the path that the whole
//   outline was dropped as left over; the bold of the glyph filled it;
// - a speck 0.009 mm long, the lens a 0.01 mm hook leaves at its tip: the
//   bold of a set smaller than the distance is grown in steps no larger
//   than the set, and steps of its first size alone, hundreds of them, left
//   the bold by 2 mm 0.03 mm small.
TEST(OffsetRegion, FixturesTakeTheirRegionsAtEveryDistance)
{
    const struct {
        const char* fixture;
        std::vector<tagSPACING> spacings;
    } cases[] = {
        {"noto_ring_grow_lost_exact.txt", {BOLD, OUTWARD}},
        {"wqy_que_ring_with_loop.txt", {BORDER, INWARD}},
        {"noto_page_ring298_corner.txt", {BOLD, OUTWARD}},
        {"tiny_loop_ring.txt", {BOLD, OUTWARD}},
        {"uming_ring_vanished_handles.txt", {BOLD, OUTWARD}},
        {"ukai_qu_ring_grow_lost_1mm.txt", {BOLD, OUTWARD}},
        {"ukai_glyph_grown_rings_meet.txt", {BOLD}},
        {"ukai_ring_turned_over_lens.txt", {BOLD, OUTWARD}},
        {"notoserif_ring_vanished_end_handle.txt", {BOLD, BORDER}},
        {"uming_ring_swallowtail_spike.txt", {BOLD, OUTWARD}},
        {"ukai_ring_shrunk_tip_spike.txt", {BORDER, INWARD}},
        {"uming_counter_shrunk_exactly_lost.txt", {BORDER, INWARD}},
        {"hook_tip_lens_grown_in_steps.txt", {BOLD}},
    };
    for (const auto& c : cases) {
        CRingArray rings;
        ASSERT_TRUE(outlinefixtures::LoadRings(rings, c.fixture));
        const PolySet source = FlattenAll(rings, 32);
        for (double h : FIXTURE_DISTANCES) {
            for (const tagSPACING& spacing : c.spacings) {
                SCOPED_TRACE(std::string(c.fixture) + ", " + spacing.name + " by " + std::to_string(h));
                CRingArray out;
                spacing.run(out, rings, h);
                ExpectRegionWithin(out, Reference(source, h, spacing.kind, 0.25), TOL, FIXTURE_CELL);
            }
        }
    }
}

// Glyphs as the overlap removal of text leaves them, grown and shrunk by
// the distances that lost their parts:
// - 数 in a brush face (AR PL UKai) at 18.7 mm, one of whose rings crosses
//   itself in a hook a few hundredths of a millimetre long at a stroke's
//   end: shrunk, whole parts of it were lost;
// - 黩 in Noto Serif CJK SC at 16.2 mm as an older overlap removal left it,
//   a dot crossing the edge of a counter: the removal makes it the union,
//   whose rings cross nowhere, and the union is spaced as the region it is;
// - a contour of 肿 in AR PL UKai at 5 mm with hooks of 0.002 mm at two
//   corners, one where its last figure meets its first: the two crossings
//   there lie 1.2e-5 apart on one figure, and grown, all but 0.3 mm² of its
//   7 mm² was lost;
// - 稗 in AR PL UMing at 18.7 mm with hooks of 0.01 and 0.02 mm at a dozen
//   corners, where the path turns back on itself closer to the joint than
//   any flattening shows: shrunk, it gained 10 mm²;
// - 呵 in AR PL UKai at 12 mm, the counter of whose 口 starts a curve with a
//   handle 0.006 mm long on a 1.1 mm chord: shrunk by 0.65 mm, the counter
//   grown round that corner was lost and 1.7 mm² was kept where nothing is;
// - a contour of 柠 in AR PL UKai at 12 mm whose offset grown by 0.45 mm
//   turns back at a sharp corner and runs beside itself in a wedge a hair
//   wide, which a later stretch crosses on both sides 4e-6 mm apart: taken
//   for one crossing, the ring was lost;
// - the outer contour of 端 in Noto Serif CJK SC at 18.7 mm with hooks
//   added at some corners, where the curve leaving the tip of a 0.03 mm
//   hook crosses the line before it 0.0002 mm from that line's end: the flattening put
//   that crossing on the hook, which does not cross the curve, and shrunk,
//   the whole contour was lost;
// - two contours with hooks at some corners, at 8 mm, each of whose loops
//   the walk split at a point it passes twice and then lost the rest of
//   the path, which has to go straight through that point: one of 诗 in
//   Noto Serif CJK SC, where the turned-back tips of two strokes overlap
//   and six crossings lie within 0.016 mm, and one of 翠 in WenQuanYi Zen
//   Hei, which touches itself at a vertex beside a hook that crosses
//   another stroke's edge. Grown by 0.1 mm, each kept a seventh and a
//   third of its region;
// - a contour of 愿 in WenQuanYi Zen Hei at 8 mm with hooks, whose offset
//   grown by 0.5 mm leaves a swallowtail whose legs cross 0.0003 mm from
//   the end of one of them, nearer than the crossing search flattens: its
//   tip stayed on the outline as a spike 0.014 mm deep;
// - a contour of 毋 in Noto Sans CJK SC at 8 mm with hooks, one of 0.01 mm
//   whose tip is a lobe 0.009 mm long: grown by 0.5 mm, the lobe's round
//   join at the tip was cut straight, 0.35 mm inside, as the pieces the
//   tip's curve is cut into are too short to give their direction, and the
//   grown contour lay 0.011 mm inside round the hook;
// - a contour of 会 in AR PL UMing at 10 mm with hooks, whose offset grown
//   by 0.6 mm, once simplified, went straight back into a needle 0.03 mm
//   deep beside a hook where a swallowtail's crossing was parted;
// - a contour of 穿 in AR PL UMing at 25 mm with hooks added at some
//   corners: shrunk by 0.7 mm, the offset of a bend a little tighter than
//   that turns back a hair and forward again, and the simplified chain kept
//   the swallowtail's tip as a spike 0.013 mm inside the removed band;
// - a contour of 训 in AR PL UKai at 18.7 mm with hooks added at some
//   corners: grown by 1.5 mm, the offset folds back twice at a bend, the
//   second time over pieces too short to turn back one by one, and the
//   simplified chain kept a spike 0.015 mm inside the region.
TEST(OffsetRegion, GlyphsAsTheOverlapRemovalLeavesThem)
{
    const struct {
        const char* fixture;
        bool bMerge;
        std::vector<double> distances;
    } cases[] = {
        {"ukai_glyph_self_crossing_shrink_0.23.txt", false, {0.1191, 0.2298}},
        {"ukai_glyph_hook_at_ring_start.txt", false, {0.3, 0.45}},
        {"uming_glyph_hooks_turn_back_0.3995.txt", false, {0.3995}},
        {"ukai_glyph_vanished_handle.txt", false, {0.65}},
        {"ukai_ring_narrow_wedge_crossed_0.45.txt", false, {0.45}},
        {"notoserif_glyph_hook_crosses_beside_joint.txt", false, {0.12, 0.4}},
        {"uming_ring_hooks_shrunk_tip_spike.txt", false, {0.7}},
        {"ukai_ring_hooks_grown_spike.txt", false, {1.5}},
        {"notoserif_glyph_rings_cross_0.12.txt", true, {0.12, 0.4, 0.68}},
        {"notoserif_ring_turned_back_tips_overlap.txt", false, {0.1}},
        {"wqy_ring_touches_itself_at_a_vertex.txt", false, {0.1}},
        {"wqy_ring_spike_beside_shallow_crossing.txt", false, {0.5}},
        {"notosans_ring_hook_tip_lobe.txt", false, {0.5}},
        {"uming_ring_needle_beside_hook.txt", false, {0.6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        CRingArray loaded;
        ASSERT_TRUE(outlinefixtures::LoadRings(loaded, c.fixture));
        CRingArray rings;
        if (c.bMerge) {
            DelTextInsect(rings, loaded);
            EXPECT_FALSE(AnyRingsCross(rings));
        } else {
            rings.Add(loaded);
        }
        const PolySet source = FlattenAll(rings, 32);
        for (double h : c.distances) {
            for (const tagSPACING& spacing : {BOLD, BORDER}) {
                SCOPED_TRACE(std::string(spacing.name) + " by " + std::to_string(h));
                CRingArray out;
                spacing.run(out, rings, h);
                ExpectRegionWithin(out, Reference(source, h, spacing.kind, 0.25), TOL, FIXTURE_CELL);
            }
        }
    }
}

// Mitred spacings (corner mode 0) that GEOS's buffers of the even-odd region
// flattened to 0.0002 mm bound, the round and the mitred one:
// - a Latin M of Liberation Sans at 5.41 mm cut down to 14 figures, grown
//   by 0.778 mm: the mitres of its three tops, all at one height, run along
//   one another, and the grown M was empty;
// - a glyph of Noto Serif CJK SC at 6.8 mm grown by 1.21 mm, where a small
//   curve rounds the tip of a barb: its pieces, straightened for offsetting,
//   were mitred with the barb's straight side, and the grown outline stood
//   0.16 mm past any mitre;
// - a glyph of WenQuanYi Micro Hei at 17 mm shrunk by 0.565 mm, where a
//   cross-shaped ring leaves a stem 0.135 mm wide between bars shrunk to
//   hairs: the loop of stem and hairs, thin on the whole along its wide
//   box, was taken for a lens and the part (0.70 mm²) lost;
// - a glyph of WenQuanYi Zen Hei at 11.4 mm grown by 1.54 mm, whose mitre
//   between two short straight sides reaches 2.16 mm from their corner
//   (GEOS keeps it with the rings run counter-clockwise, and either way
//   once a hook of curves beside it is simplified away);
// - a glyph of cwTeX FangSong at 5.9 mm grown by 0.525 mm, a stroke's tip
//   three short straight sides: the simplified path lost the node between
//   the first two, a side of 0.007 mm that cuts the mitre short, and the
//   mitre of the other two stood 0.24 mm past it;
// - contours of cwTeX Kai and FangSong glyphs with sides of 0.007 to
//   0.025 mm at corners, from a search of glyphs: grown, their hollow band,
//   and shrunk at an inner corner, they stood up to 0.04 mm past the mitre.
TEST(OffsetRegion, MitredSpacingsBetweenTheirRoundAndMitredBuffers)
{
    const struct {
        const char* fixture;
        tagSPACING spacing;
        double h;
        double roundArea;
        double mitredArea;
    } cases[] = {
        {"libsans_M_min14_grow_mitred_empty.txt", BOLD_MITRED, 0.77804, 23.831, 25.929},
        {"notoserif_7mm_grow_mitred_beyond.txt", BOLD_MITRED, 1.21282, 65.413, 68.363},
        {"wqymicro_f3ea_17mm_shrink_mitred_lost.txt", BORDER_MITRED, 0.564762, 9.367, 5.953},
        {"wqyzen_f1eb_11mm_grow_mitred_beyond.txt", BOLD_MITRED, 1.54345, 151.730, 163.446},
        {"cwfs_d4aa_6mm_grow_mitred_beyond.txt", BOLD_MITRED, 0.525139, 21.0694, 21.2028},
        {"cwkai_d0bd_6mm_grow_mitred_beyond.txt", BOLD_MITRED, 0.37092, 3.3922, 3.4275},
        {"cwfs_c7c1_17mm_hollow_mitred_beyond.txt", HOLLOW_MITRED, 0.141459, 34.4264, 34.6719},
        {"cwfs_d6e0_26mm_shrink_mitred_deep.txt", BORDER_MITRED, 0.550788, 5.3529, 4.9974},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        CRingArray rings;
        ASSERT_TRUE(outlinefixtures::LoadRings(rings, c.fixture));
        CRingArray out;
        c.spacing.run(out, rings, c.h);
        const Reference ref(FlattenAll(rings, 32), c.h, c.spacing.kind, 0.25);
        ExpectBetweenRoundAndMitre(out, ref, MitreWedges(rings, c.h), TOL, FIXTURE_CELL);
        const double area = EvenOddArea(FlattenAll(out, 64));
        EXPECT_GT(area, std::min(c.roundArea, c.mitredArea) - 0.05);
        EXPECT_LT(area, std::max(c.roundArea, c.mitredArea) + 0.05);
    }
}

// A contour of a Noto Sans CJK SC glyph at 48 mm whose curves meet its
// lines at four corners, grown by 1.14 mm with mitred corners: a curve
// meets its neighbours round, and the contour has no corner of two lines,
// so the mitred grow is the round one (GEOS, 55.155 mm²; its mitred buffer
// mitres the corners of the flattened curves too, 56.356 mm²). The ring
// container cut the sliver before a special point next to a curve's start
// into a line, unmarked, which the offset then mitred with the line before
// it, 0.44 mm past the round grow.
TEST(OffsetRegion, MitredSpacingMeetsACurveRound)
{
    CRingArray rings;
    ASSERT_TRUE(outlinefixtures::LoadRings(rings, "notosans_48mm_curve_meets_line_mitred.txt"));
    const double h = 1.140017106;
    const tagSPACING outwardMitred = {"mitred spacing outward", Reference::GROW,
                                      [](CRingArray& out, CRingArray& source, double d) {
                                          CFigureArray path;
                                          source.GetRing(path, 0);
                                          ChangeFigSpace(out, path, 2 * d, 2, 0);
                                      }};
    for (const tagSPACING& spacing : {BOLD_MITRED, outwardMitred}) {
        SCOPED_TRACE(spacing.name);
        CRingArray out;
        spacing.run(out, rings, h);
        const Reference ref(FlattenAll(rings, 32), h, spacing.kind, 0.25);
        ExpectBetweenRoundAndMitre(out, ref, MitreWedges(rings, h), TOL, FIXTURE_CELL);
        EXPECT_NEAR(EvenOddArea(FlattenAll(out, 64)), 55.155, 0.02);
    }
}

// The outer contour of a cwTeX FangSong glyph at 22.4 mm, which at the corner
// (0.898, 14.493) runs 0.025 mm up a hair and straight back down past the
// corner: its region's corner is that of the sides on either side of the
// hair, and the spacing, which spaces the region of a path that crosses
// itself, mitres them, its tip 2.25 mm from the corner as GEOS's mitred
// buffer has it. The check read the corners of the hair alone and fired.
// GEOS: round 287.922 mm², mitred 289.627 mm².
TEST(OffsetRegion, MitredSpacingOfARingWithAHairAtACorner)
{
    CRingArray rings;
    ASSERT_TRUE(outlinefixtures::LoadRings(rings, "cwfs_bfc3_22mm_hair_at_corner.txt"));
    CRingArray out;
    BOLD_MITRED.run(out, rings, 1.238235);
    const CDPoint tip(-0.340675, 16.374831);
    double nearest = 1e300;
    for (int r = 0; r < out.GetRingNumbers(); ++r)
        for (int f = 0; f < out.GetRingFigureNumber(r); ++f)
            nearest = std::min(nearest, (out.GetFigure(r, f).p0 - tip).GetLength());
    EXPECT_LT(nearest, 0.001);
    const double area = EvenOddArea(FlattenAll(out, 64));
    EXPECT_GT(area, 287.922);
    EXPECT_LT(area, 289.627);
}

// A glyph of AR PL UMing at 25.9 mm grown by 1.246 mm with round corners,
// and its hollow band of that width, which nothing of the glyph is deep
// enough to hold a hole in: both are its round grow (GEOS 437.351 mm²).
TEST(OffsetRegion, RoundGrowAndHollowBandOfAGlyph)
{
    CRingArray rings;
    ASSERT_TRUE(outlinefixtures::LoadRings(rings, "uming_c6c1_26mm_hollow_cut.txt"));
    const double h = 1.24605;
    const PolySet source = FlattenAll(rings, 32);
    for (const tagSPACING& spacing : {BOLD, HOLLOW}) {
        SCOPED_TRACE(spacing.name);
        CRingArray out;
        spacing.run(out, rings, h);
        ExpectRegionWithin(out, Reference(source, h, spacing.kind, 0.25), TOL, FIXTURE_CELL);
        EXPECT_NEAR(EvenOddArea(FlattenAll(out, 64)), 437.351, 0.05);
    }
}

// The outer outline (bold kind 2) of a glyph of AR PL UKai at 6.8 mm whose
// 冂 holds a 口 with its counter, the counter listed first: the outlines
// of the grown parts without their holes, the counter filled (GEOS's grow
// with its holes filled, 12.0963 mm² in six parts).
TEST(OffsetRegion, OuterOutlineFillsTheCounterOfAPartInABay)
{
    CRingArray rings;
    ASSERT_TRUE(outlinefixtures::LoadRings(rings, "ukai_7mm_outer_outline_island_counter.txt"));
    for (int nCornerMode : {1, 0}) {
        SCOPED_TRACE(nCornerMode);
        CRingArray out;
        ChangeGraphBold(out, rings, 2 * 0.034017869, 2, 0, nCornerMode);
        EXPECT_EQ(out.GetRingNumbers(), 6);
        EXPECT_NEAR(EvenOddArea(FlattenAll(out, 64)), 12.0963, 0.01);
    }
}

// A glyph of WenQuanYi Micro Hei at 40.9 mm shrunk by 1.82 mm with round
// corners: where a stroke is a hair narrower than twice that, the offsets
// of its two sides crossed twice and left a lens 1.9 mm long along a slant,
// 0.19 to 0.56 mm outside the shrunk region, whose area hardly counts but
// which a cutter traces. Every ring lies in the box of a part of GEOS's
// round buffer (3.064 mm² in all; the last part, 0.0012 mm², is a sliver a
// few thousandths of a millimetre wide).
TEST(OffsetRegion, RoundShrinkLeavesNoRingOutsideTheShrunkRegion)
{
    const CDRect parts[] = {
        {18.198, 24.395, 19.855, 26.481}, {19.325, 17.913, 20.552, 19.614}, {14.461, 10.579, 15.595, 11.548},
        {25.017, 10.796, 25.989, 11.548}, {19.898, 12.149, 20.552, 12.664}, {23.419, 25.739, 24.066, 26.246},
        {34.763, 38.023, 35.740, 39.058}, {23.979, 38.490, 24.584, 39.218}, {15.024, 32.735, 15.793, 33.661},
    };
    CRingArray rings;
    ASSERT_TRUE(outlinefixtures::LoadRings(rings, "wqymicro_40mm_shrink_spike.txt"));
    const double h = 1.82086;
    for (const tagSPACING& spacing : {BORDER, INWARD}) {
        SCOPED_TRACE(spacing.name);
        CRingArray out;
        spacing.run(out, rings, h);
        ExpectRegionWithin(out, Reference(FlattenAll(rings, 32), h, spacing.kind, 0.25), TOL, FIXTURE_CELL);
        EXPECT_NEAR(EvenOddArea(FlattenAll(out, 64)), 3.064, 0.05);
        for (const Poly& ring : FlattenAll(out, 64)) {
            const CDRect box = BoxOf({ring});
            const bool bInPart = std::any_of(std::begin(parts), std::end(parts), [&box](CDRect part) {
                part.InflateRect(2 * TOL, 2 * TOL);
                return box.left >= part.left && box.right <= part.right && box.top >= part.top &&
                       box.bottom <= part.bottom;
            });
            EXPECT_TRUE(bInPart) << "ring from (" << box.left << ", " << box.top << ") to (" << box.right << ", "
                                 << box.bottom << ")";
        }
    }
}

// Straight-sided letters grown and shrunk with mitred corners, at the
// distances at which their mitres run along one another and beside: the
// tops of an M, the serifs of an x and the crossing bars of a #, where a
// whole letter grown was lost (an M at 5.41 mm by 0.778 mm, a serif x at
// 6.4 mm by 1.49 mm, a # at 6.9 mm by 1.86 mm); and the bars of 唾 in
// WenQuanYi Micro Hei at 12 mm, whose right ends line up: grown by 2.5 to
// 3 mm, the mitres of two run along each other where a third crosses them,
// and half the glyph was lost.
TEST(OffsetRegion, MitredSpacingOfStraightSidedLetters)
{
    const struct {
        const char* face;
        const char* letters;
        double em;
        std::vector<double> distances;
    } faces[] = {
        {"Liberation Sans", "M#NWZ", 5.41, {0.3, 0.778, 1.49, 1.86}},
        {"Liberation Serif", "x#MKE", 6.4, {0.3, 0.778, 1.49, 1.86}},
        {"Liberation Serif", "#", 6.9, {1.86}},
        {"WenQuanYi Micro Hei", "唾", 12, {2.5, 2.97824}},
    };
    for (const auto& f : faces) {
        glyphtext::FontDC font(f.face);
        ASSERT_TRUE(font.IsOpen()) << f.face;
        for (const char* letter = f.letters; *letter;) {
            const int nBytes = static_cast<unsigned char>(*letter) >= 0x80 ? 2 : 1;
            const std::string glyph(letter, nBytes);
            letter += nBytes;
            CRingArray outline;
            ASSERT_TRUE(font.AddText(outline, glyph.c_str(), 0, 0, f.em));
            CRingArray rings;
            DelTextInsect(rings, outline);
            const PolySet source = FlattenAll(rings, 32);
            for (double h : f.distances) {
                for (const tagSPACING& spacing : {BOLD_MITRED, BORDER_MITRED}) {
                    SCOPED_TRACE(std::string(f.face) + " " + glyph + ", " + spacing.name + " by " + std::to_string(h));
                    CRingArray out;
                    spacing.run(out, rings, h);
                    ASSERT_TRUE(spacing.kind != Reference::GROW || out.GetRingNumbers() > 0);
                    ExpectBetweenRoundAndMitre(out, Reference(source, h, spacing.kind, 0.25), MitreWedges(rings, h),
                                               TOL, FIXTURE_CELL);
                }
            }
        }
    }
}

// Where a shrunk stroke narrows to about twice the offset, the two sides of
// its offset cross and what is left of the stroke is a row of slivers a few
// hundredths of a millimetre wide, each a part of the region (the lenses
// left where a bend turns an offset over, which are not, are checked above
// with the contour of 掂). Checked on cells of 0.0025 mm, none of which may
// be wrong by more than twice that from the true outline: a contour of 鬃
// in Noto Sans CJK SC at 12 mm shrunk by 0.45 mm, whose thin stroke leaves
// slivers up to 0.025 mm wide (one of them, 1.9 mm long, was dropped for
// its size).
TEST(OffsetRegion, NarrowPartsOfAShrunkRegionAreKept)
{
    const struct {
        const char* fixture;
        tagSPACING spacing;
        double h;
    } cases[] = {
        {"notosans_ring_stroke_shrunk_to_slivers.txt", BORDER, 0.45},
        {"notosans_ring_stroke_shrunk_to_slivers.txt", INWARD, 0.45},
    };
    const double fineCell = 0.0025;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.fixture) + ", " + c.spacing.name);
        CRingArray rings;
        ASSERT_TRUE(outlinefixtures::LoadRings(rings, c.fixture));
        CRingArray out;
        c.spacing.run(out, rings, c.h);
        const SpacingCheck fine = CheckSpacing(out, Reference(FlattenAll(rings, 32), c.h, c.spacing.kind, 0.25),
                                               fineCell, fineCell);
        EXPECT_EQ(fine.missing, 0) << ::testing::PrintToString(fine);
        EXPECT_EQ(fine.extra, 0) << ::testing::PrintToString(fine);
    }
}

// The text code leaves the spare points of its line figures far outside the
// glyph; with them at the line's ends instead, every spacing of the
// fixtures gives the same figures to the last bit.
TEST(OffsetRegion, SparePointsOfLinesSteerNothing)
{
    for (const char* fixture : {"noto_ring_grow_lost_exact.txt", "wqy_que_ring_with_loop.txt",
                                "noto_page_ring298_corner.txt"}) {
        CRingArray written;
        ASSERT_TRUE(outlinefixtures::LoadRings(written, fixture));
        CFigureArray path;
        written.GetRing(path, 0);
        for (int f = 0; f < path.GetSizes(); ++f) {
            tagFIGURE& fig = path.ElementAt(f);
            if (fig.nType == FIGURE_LINE) {
                fig.p1 = fig.p0;
                fig.p2 = fig.p3;
            }
        }
        CRingArray plain;
        plain.AddNewRing(path);
        for (double h : FIXTURE_DISTANCES) {
            for (const tagSPACING& spacing : {BOLD, OUTWARD, BORDER, INWARD}) {
                SCOPED_TRACE(std::string(fixture) + ", " + spacing.name + " by " + std::to_string(h));
                CRingArray fromWritten;
                spacing.run(fromWritten, written, h);
                CRingArray fromPlain;
                spacing.run(fromPlain, plain, h);
                EXPECT_TRUE(outlinegeometry::SameGeometry(fromWritten, fromPlain));
            }
        }
    }
}

} // namespace offsetregiontest

namespace offsetregiontest {

const double GLYPH_EM = 10.0;
const double GLYPH_CELL = 0.05;
// Where the offsets of two pieces cross at a shallow angle, the corner they
// make moves along by many times the error of either; the table asks for no
// lost contour, no region kept and no corner cut, which are far larger.
const double GLYPH_TOL = 0.02;
const double ROUND_DISTANCES[] = {0.1, 0.3, 0.5, 1.0, 2.0};
const double NEAR_ROUND = 0.0005;
const int GLYPHS_PER_FACE = 6;
const int EDGE_DISTANCES = 2;

struct tagFACE {
    const char* name;
    bool bChinese;
    unsigned seed;
};

const tagFACE FACES[] = {
    {"WenQuanYi Zen Hei", true, 6701},  {"WenQuanYi Micro Hei", true, 6702}, {"Liberation Sans", false, 6703},
    {"Liberation Serif", false, 6704}, {"Liberation Mono", false, 6705},
};

// A GB2312 level-1 character or a Latin letter, digit or sign, by the seed.
std::string PickGlyph(std::mt19937& rng, bool bChinese)
{
    if (bChinese) {
        const int k = std::uniform_int_distribution<int>(0, 3754)(rng);
        return {static_cast<char>(0xB0 + k / 94), static_cast<char>(0xA1 + k % 94)};
    }
    const std::string latin = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789&@%$#?";
    return std::string(1, latin[std::uniform_int_distribution<size_t>(0, latin.size() - 1)(rng)]);
}

// The lengths of the straight edges between 0.1 and 2 mm: growing or
// shrinking by one of them makes that edge's offset vanish at a corner.
std::vector<double> EdgeLengths(const CRingArray& rings)
{
    std::vector<double> lengths;
    for (int r = 0; r < rings.GetRingNumbers(); ++r) {
        for (int f = 0; f < rings.GetRingFigureNumber(r); ++f) {
            const tagFIGURE fig = rings.GetFigure(r, f);
            const double len = (fig.p3 - fig.p0).GetLength();
            if (fig.nType == FIGURE_LINE && len >= 0.1 && len <= 2.0)
                lengths.push_back(len);
        }
    }
    return lengths;
}

// The outline of the glyph at 10 mm to the em (or the em given) without
// overlaps, as text becomes outlines. The face is hinted at 100 pixels to the em, so most of
// its edges are whole tenths of a millimetre long, as the round distances.
bool GetGlyphRings(CRingArray& rings, glyphtext::FontDC& font, const std::string& glyph, double em = GLYPH_EM)
{
    CRingArray outline;
    if (!font.AddText(outline, glyph.c_str(), 0, 0, em))
        return false;
    DelTextInsect(rings, outline);
    return rings.GetRingNumbers() > 0;
}

// The glyph of the face at the em size given, as GetGlyphRings makes it;
// false when the face or the glyph is missing.
bool GetFaceGlyphRings(CRingArray& rings, const char* face, const std::string& glyph, double em)
{
    glyphtext::FontDC font(face);
    return font.IsOpen() && GetGlyphRings(rings, font, glyph, em);
}

// Each contour on its own spaced on its inner side by h, round and mitred:
// the region of the contour shrunk.
void ExpectContoursSpacedInside(CRingArray& rings, const std::string& what, double h)
{
    CFigureArray path;
    for (int r = 0; r < rings.GetRingNumbers(); ++r) {
        rings.GetRing(path, r);
        CRingArray contour;
        contour.AddNewRing(path);
        const Reference ref(FlattenAll(contour, 32), h, Reference::SHRINK, 0.25);
        for (int nCornerMode : {1, 0}) {
            SCOPED_TRACE(what + ", contour " + std::to_string(r) + " spaced inside by " + std::to_string(h) +
                         (nCornerMode == 0 ? ", mitred" : ""));
            CRingArray out;
            ChangeFigSpace(out, path, 2 * h, 1, nCornerMode);
            if (nCornerMode == 0)
                ExpectBetweenRoundAndMitre(out, ref, MitreWedges(contour, h), GLYPH_TOL, GLYPH_CELL);
            else
                ExpectRegionWithin(out, ref, GLYPH_TOL, GLYPH_CELL);
        }
    }
}

// Grown (bold) and shrunk (border) by each distance and by as much more and
// less as a rounding of the coordinates would move it; with mitred corners
// too, by each distance; each contour spaced on its inner side by each
// distance; and the hollow band and the spacing of both sides, round and
// mitred, by the first distance.
void ExpectSpacedAround(CRingArray& rings, const std::string& what, const std::vector<double>& distances)
{
    const PolySet source = FlattenAll(rings, 32);
    const auto expect = [&](const tagSPACING& spacing, double h, bool bMitred) {
        SCOPED_TRACE(what + ", " + spacing.name + " by " + std::to_string(h));
        CRingArray out;
        spacing.run(out, rings, h);
        const Reference ref(source, h, spacing.kind, 0.25);
        if (bMitred)
            ExpectBetweenRoundAndMitre(out, ref, MitreWedges(rings, h), GLYPH_TOL, GLYPH_CELL);
        else
            ExpectRegionWithin(out, ref, GLYPH_TOL, GLYPH_CELL);
    };
    if (!distances.empty()) {
        for (const tagSPACING& spacing : {HOLLOW, BOTH_SIDES})
            expect(spacing, distances.front(), false);
        for (const tagSPACING& spacing : {HOLLOW_MITRED, BOTH_SIDES_MITRED})
            expect(spacing, distances.front(), true);
    }
    for (double exact : distances) {
        for (double h : {exact - NEAR_ROUND, exact, exact + NEAR_ROUND})
            for (const tagSPACING& spacing : {BOLD, BORDER})
                expect(spacing, h, false);
        for (const tagSPACING& spacing : {BOLD_MITRED, BORDER_MITRED})
            expect(spacing, exact, true);
        ExpectContoursSpacedInside(rings, what, exact);
    }
}

// Glyphs picked by a seed from a face the set-up installs, each grown and
// shrunk by a round distance, one drawn from 0.1 to 2 mm and the lengths of
// two of its edges.
void ExpectSeededGlyphsSpaced(const tagFACE& face)
{
    glyphtext::FontDC font(face.name);
    ASSERT_TRUE(font.IsOpen()) << face.name;
    std::mt19937 rng(face.seed);
    for (int g = 0; g < GLYPHS_PER_FACE; ++g) {
        const std::string glyph = PickGlyph(rng, face.bChinese);
        CRingArray rings;
        ASSERT_TRUE(GetGlyphRings(rings, font, glyph)) << glyph;
        std::vector<double> distances = {ROUND_DISTANCES[g % 5], 0.05 * std::uniform_int_distribution<int>(2, 40)(rng)};
        const std::vector<double> edges = EdgeLengths(rings);
        for (int k = 0; k < EDGE_DISTANCES && !edges.empty(); ++k)
            distances.push_back(edges[std::uniform_int_distribution<size_t>(0, edges.size() - 1)(rng)]);
        ExpectSpacedAround(rings, std::string(face.name) + " glyph " + glyph, distances);
    }
}

TEST(OffsetRegion, SeededGlyphsOfZenHei) { ExpectSeededGlyphsSpaced(FACES[0]); }
TEST(OffsetRegion, SeededGlyphsOfMicroHei) { ExpectSeededGlyphsSpaced(FACES[1]); }
TEST(OffsetRegion, SeededGlyphsOfLiberationSans) { ExpectSeededGlyphsSpaced(FACES[2]); }
TEST(OffsetRegion, SeededGlyphsOfLiberationSerif) { ExpectSeededGlyphsSpaced(FACES[3]); }
TEST(OffsetRegion, SeededGlyphsOfLiberationMono) { ExpectSeededGlyphsSpaced(FACES[4]); }

// The grow of 常 by 0.75 mm leaves gaps of about 2e-6 between figures of its
// outline level with the glyph's vertices, where the check's probes stand
// too: the check read the outline across a gap as not crossed and the sound
// grow as missing a part, and made it again to no end.
TEST(OffsetRegion, AGrowWithGapsLevelWithItsProbesIsSound)
{
    CRingArray rings;
    ASSERT_TRUE(GetFaceGlyphRings(rings, "WenQuanYi Zen Hei", "常", GLYPH_EM));
    ExpectSpacedAround(rings, "WenQuanYi Zen Hei glyph 常", {0.75});
}

// The bar of 扎 in WenQuanYi Micro Hei ends on the side of the stem. Grown by
// exactly the length of the bar's lower edge, the ring's first figure, the
// stem's offset crosses that edge's offset at its very start and leaves
// nothing of it; the last join, round the bar's corner, then took the stem's
// direction for the edge's and drew a straight line instead of an arc: 0.66
// mm² of the corner lost, where the check measured only the line's ends.
TEST(OffsetRegion, AGrowByAnEdgesLengthKeepsTheCornerBeforeIt)
{
    CRingArray rings;
    ASSERT_TRUE(GetFaceGlyphRings(rings, "WenQuanYi Micro Hei", "扎", GLYPH_EM));
    const tagFIGURE edge = rings.GetFigure(0, 0);
    ASSERT_EQ(edge.nType, FIGURE_LINE);
    ExpectSpacedAround(rings, "WenQuanYi Micro Hei glyph 扎", {(edge.p3 - edge.p0).GetLength()});
}

// What scans of the same table found, at the exact lengths of edges they
// drew: 搀 in Zen Hei grown by its edge of about 0.4683 mm cut a
// right-angled corner straight; 壤 in Micro Hei shrunk by its edge of about
// 0.3127 mm lost half its region; the counters of 梅 in Micro Hei, 1.6016 mm
// between straight sides, each spaced on its inner side by an edge of about
// 0.8008 mm, leave slivers 0.00007 mm thick (nothing, in GEOS's buffer), on
// which the check's grid, centred on the counter, put a row of cell centres
// and counted 0.06 mm² that the empty result lacked.
TEST(OffsetRegion, GlyphsAtTheLengthsOfTheirEdges)
{
    const struct {
        const char* face;
        const char* glyph;
        double edge;
    } cases[] = {
        {"WenQuanYi Zen Hei", "\xB2\xF3", 0.4683},
        {"WenQuanYi Micro Hei", "\xC8\xC0", 0.3127},
        {"WenQuanYi Micro Hei", "\xC3\xB7", 0.8008},
    };
    for (const auto& c : cases) {
        glyphtext::FontDC font(c.face);
        ASSERT_TRUE(font.IsOpen()) << c.face;
        CRingArray rings;
        ASSERT_TRUE(GetGlyphRings(rings, font, c.glyph));
        const std::vector<double> edges = EdgeLengths(rings);
        const auto nearest = std::min_element(edges.begin(), edges.end(), [&c](double a, double b) {
            return std::fabs(a - c.edge) < std::fabs(b - c.edge);
        });
        ASSERT_TRUE(nearest != edges.end() && std::fabs(*nearest - c.edge) < 0.0001) << c.face;
        ExpectSpacedAround(rings, c.face, {*nearest});
    }
}

// The ring with a hook at the corner after figure k, as a brush face ends a
// stroke: a curve of about the given size runs on from the corner and curls
// away from the side the next figure goes to, and the next figure starts
// from the hook's tip and crosses the hook on its way, so that the contour
// crosses itself in a loop a fraction of that size. The hook has the shape
// of one in a glyph of AR PL UKai. False where the corner does not turn.
bool AddStrokeHook(std::vector<tagFIGURE>& ring, size_t k, double size)
{
    tagFIGURE& in = ring[k];
    tagFIGURE& out = ring[(k + 1) % ring.size()];
    const CDPoint corner = in.p3;
    const CDPoint towardIn = corner - (in.nType == FIGURE_LINE || in.p2 == corner ? in.p0 : in.p2);
    const CDPoint towardOut = (out.nType == FIGURE_LINE || out.p1 == corner ? out.p3 : out.p1) - corner;
    if (towardIn.GetLength() < 3 * size || towardOut.GetLength() < 3 * size)
        return false;
    const CDPoint dIn = towardIn / towardIn.GetLength();
    const CDPoint dOut = towardOut / towardOut.GetLength();
    CDPoint away = dIn * (dOut.x * dIn.x + dOut.y * dIn.y) - dOut;
    if (away.GetLength() < 0.3)
        return false;
    away = away / away.GetLength();
    const double k0 = size / 0.02;
    tagFIGURE hook;
    hook.nType = FIGURE_BEZIER;
    hook.p0 = corner;
    hook.p1 = corner + dIn * (0.0099 * k0);
    hook.p2 = corner + dIn * (0.0148 * k0) + away * (0.0059 * k0);
    hook.p3 = corner + dIn * (0.0148 * k0) + away * (0.0178 * k0);
    const CDPoint shift = hook.p3 - corner;
    out.p0 = hook.p3;
    if (out.nType == FIGURE_BEZIER)
        out.p1 = out.p1 + shift;
    ring.insert(ring.begin() + static_cast<std::ptrdiff_t>(k) + 1, hook);
    return true;
}

// Glyphs of the faces the set-up installs with hooks of a few thousandths to
// a tenth of a millimetre at some of their corners, after the overlap
// removal, grown and shrunk: every contour that crosses itself is spaced as
// the region it bounds, and none loses a part.
TEST(OffsetRegion, GlyphContoursThatCrossThemselves)
{
    const double hooks[] = {0.003, 0.01, 0.03, 0.1};
    std::mt19937 rng(7504);
    for (const tagFACE& face : {FACES[0], FACES[1], FACES[2]}) {
        glyphtext::FontDC font(face.name);
        ASSERT_TRUE(font.IsOpen()) << face.name;
        for (int g = 0; g < 5; ++g) {
            const std::string glyph = PickGlyph(rng, face.bChinese);
            CRingArray outline;
            ASSERT_TRUE(font.AddText(outline, glyph.c_str(), 0, 0, GLYPH_EM));
            CRingArray hooked;
            int added = 0;
            for (int r = 0; r < outline.GetRingNumbers(); ++r) {
                std::vector<tagFIGURE> ring = RingFigures(outline, r);
                for (size_t k = ring.size(); k-- > 0;) {
                    if (rng() % 3 == 0 && AddStrokeHook(ring, k, hooks[rng() % 4]))
                        ++added;
                }
                CFigureArray figs;
                FillPath(figs, ring);
                hooked.AddNewRing(figs);
            }
            CRingArray rings;
            DelTextInsect(rings, hooked);
            ASSERT_GT(rings.GetRingNumbers(), 0);
            ExpectSpacedAround(rings, std::string(face.name) + " glyph " + glyph + " with " + std::to_string(added) +
                                          " hooks",
                               {ROUND_DISTANCES[g % 5], 0.05 * std::uniform_int_distribution<int>(2, 20)(rng)});
        }
    }
}

// The outer contour of an @ spaced on its inner side, by about the width of
// its strokes: the offsets of the strokes run past their other sides, and
// one loop of them, wound against the contour, lies round the whole @. The
// middle of the a, where the offset keeps its distance, lay under it one
// level deeper than the loops of the outline and was lost whole (GEOS's
// round and mitred buffers of the contour in mm²).
TEST(OffsetRegion, InnerSideSpacingOfAnAtSignKeepsItsMiddle)
{
    const struct {
        const char* face;
        double em;
        double h;
        int nCornerMode;
        double roundArea;
        double mitredArea;
    } cases[] = {
        {"Liberation Sans", 5.2, 0.461, 1, 1.5416, 1.5165},  {"Liberation Sans", 5.2, 0.465, 0, 1.5228, 1.4974},
        {"Liberation Mono", 5.2, 0.465, 1, 0.6602, 0.6245},  {"Liberation Serif", 7.0, 0.7456, 1, 0.5173, 0.4953},
        {"DejaVu Sans", 5.2, 0.6074, 0, 0.7908, 0.7726},     {"DejaVu Sans", 12.0, 1.3019, 1, 4.9925, 4.8743},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.face) + " at " + std::to_string(c.em) + " by " + std::to_string(c.h));
        CRingArray rings;
        ASSERT_TRUE(GetFaceGlyphRings(rings, c.face, "@", c.em));
        CFigureArray path;
        rings.GetRing(path, 0);
        CRingArray contour;
        contour.AddNewRing(path);
        CRingArray out;
        ChangeFigSpace(out, path, 2 * c.h, 1, c.nCornerMode);
        const Reference ref(FlattenAll(contour, 32), c.h, Reference::SHRINK, 0.25);
        if (c.nCornerMode == 0)
            ExpectBetweenRoundAndMitre(out, ref, MitreWedges(contour, c.h), TOL, FIXTURE_CELL);
        else
            ExpectRegionWithin(out, ref, TOL, FIXTURE_CELL);
        const double area = EvenOddArea(FlattenAll(out, 64));
        EXPECT_GT(area, (c.nCornerMode == 0 ? c.mitredArea : c.roundArea) - 0.01);
        EXPECT_LT(area, c.roundArea + 0.01);
    }
}

// Rings spaced outwards, or on both sides, each on its own with mitred
// corners, where the check of the result stood in the way of sound
// results: the 4 of Liberation Serif at 20 mm, whose counter, a triangle
// with an acute corner beside the outline, is grown with a mitre standing
// out of the grown outline; and the r of DejaVu Sans at 5 mm, whose arm
// ends in a Bezier flat along an axis, a line as the spacing reads it,
// mitred with the line after it. The result lies between the round and the
// mitred spacing of the input; 衷 of WenQuanYi Zen Hei spaced by 0.1 mm on
// both sides has a stroke end whose side is such a Bezier, at a right angle
// to the line after it, and GEOS's mitred buffer mitres that corner too.
TEST(OffsetRegion, MitredSpacingOfEachRingKeepsItsBounds)
{
    const struct {
        const char* face;
        const char* glyph;
        double em;
        double h;
        int nSide;
    } cases[] = {
        {"Liberation Serif", "4", 20.0, 1.639247, 2},
        {"DejaVu Sans", "r", 5.0, 0.067583, 0},
        {"DejaVu Sans", "r", 5.0, 0.331702, 2},
        {"WenQuanYi Zen Hei", "\xD6\xD4", GLYPH_EM, 0.1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.face) + " " + c.glyph);
        CRingArray rings;
        ASSERT_TRUE(GetFaceGlyphRings(rings, c.face, c.glyph, c.em));
        CRingArray out;
        ChangeGraphSpace(out, rings, 2 * c.h, c.nSide, 0);
        EXPECT_GT(out.GetRingNumbers(), 0);
        const Reference ref(FlattenAll(rings, 32), c.h, c.nSide == 0 ? Reference::BAND : Reference::GROW, 0.25);
        ExpectBetweenRoundAndMitre(out, ref, MitreWedges(rings, c.h), TOL, FIXTURE_CELL);
    }
}

// 衷 of WenQuanYi Zen Hei at 10 mm, whose stroke ends in a side written as a
// Bezier with its handles on it, at a right angle to the line after it:
// spaced by 0.1 mm with mitred corners, the border, the hollow band and the
// spacing on both sides each mitre that corner as one of two lines, where
// GEOS's mitred buffers have their corner too. The border and the band met
// it round, the spacing on both sides mitred it.
TEST(OffsetRegion, AStraightBezierSideMeetsALineInAMitre)
{
    CRingArray rings;
    ASSERT_TRUE(GetFaceGlyphRings(rings, "WenQuanYi Zen Hei", "\xD6\xD4", GLYPH_EM));
    const CDPoint tip(4.661904, 6.022222);
    for (const tagSPACING& spacing : {BORDER_MITRED, HOLLOW_MITRED, BOTH_SIDES_MITRED}) {
        SCOPED_TRACE(spacing.name);
        CRingArray out;
        spacing.run(out, rings, 0.1);
        double nearest = 1e300;
        for (int r = 0; r < out.GetRingNumbers(); ++r)
            for (int f = 0; f < out.GetRingFigureNumber(r); ++f)
                nearest = std::min(nearest, (out.GetFigure(r, f).p0 - tip).GetLength());
        EXPECT_LT(nearest, 0.001);
    }
}

// Shrunk strokes that leave slivers thin in one place and wide in another,
// each kept whole (GEOS's round buffers in all, and of the sliver):
// - 努 in WenQuanYi Micro Hei at 40 mm shrunk by 1.954 mm: a sliver 0.95 mm
//   long and up to 0.06 mm wide that all but parts in its middle (0.048,
//   0.036 mm²);
// - the digit 1 in Liberation Sans at 40 mm shrunk by 1.769 mm: its stem a
//   sliver 0.005 mm wide between two ends 0.93 mm wide (0.934 mm²).
TEST(OffsetRegion, ShrunkStrokesThinInPlacesAreKept)
{
    const struct {
        const char* face;
        const char* glyph;
        double h;
        double area;
    } cases[] = {
        {"WenQuanYi Micro Hei", "努", 1.954, 0.048},
        {"Liberation Sans", "1", 1.769, 0.934},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.face);
        CRingArray rings;
        ASSERT_TRUE(GetFaceGlyphRings(rings, c.face, c.glyph, 40.0));
        CRingArray out;
        BORDER.run(out, rings, c.h);
        EXPECT_NEAR(EvenOddArea(FlattenAll(out, 64)), c.area, 0.003);
    }
}

} // namespace offsetregiontest

