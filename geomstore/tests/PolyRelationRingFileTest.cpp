// Boolean results of ring sets kept as files: rings of both sets lying on
// top of each other cut at different places, a short piece between a cut and
// a ring crossing next to it, contacts at the relation's own tolerance, and
// near copies moved or turned a hair.
#include <geomstore/CalcPolyRelation.h>

#include <gtest/gtest.h>

#include "NearCopies.h"
#include "PolySets.h"

using polysets::Op;
using polysets::OP_A_MINUS_B;
using polysets::OP_B_MINUS_A;
using polysets::OP_INTERSECT;
using polysets::OP_UNION;

// The areas are even-odd areas of the exact curves: the ellipse's pi a b,
// the circles' by integrating chords across the rectangle or from the
// lens of two circles, the others by integrating the results' widths slab
// by slab over the rings flattened to 2000 points per curve, worked out
// apart from this code; GEOS on finely flattened copies agrees within its
// flattening. Each file's four results also add up: |A u B| + |A n B| is
// |A| + |B|, and |A - B| is |A| - |A n B|.
TEST(PolyRelationBoolean, RingFilesGiveTheReferenceAreas)
{
    struct FileCase {
        const char* file;
        // Union, intersection, A minus B, B minus A.
        double areas[4];
        // Tiny rings are held to a tolerance of their own size.
        double tol = 0.005;
        // Points per curve where the results are measured.
        int samples = 2048;
    };
    const FileCase cases[] = {
        // The same ellipse in both sets, as half arcs from different angles.
        {"same_ellipse_cut_elsewhere.fig", {502.6548, 502.6548, 0, 0}},
        // The same circle run the other way and cut elsewhere, and a
        // rectangle in B whose side crosses it 0.01 before a cut of A.
        {"same_circle_crossing_near_cut.fig", {5252.6297, 1679.4895, 3347.0587, 226.0815}},
        // A glyph contour and itself moved by 11: a corner lies 1.03e-5 from
        // a curve that the other contour's corner leaves.
        {"glyph_contour_vs_copy_shifted_11.fig", {1756.8716, 419.2590, 668.8063, 668.8063}},
        // Lines less than 5e-5 apart, then a Bezier that leaves them
        // tangentially: the sliver between belongs to A minus B.
        {"near_collinear_lines_then_bezier_cap.fig", {283.4754, 139.2811, 9.0967, 135.0976}},
        // A node of B 2e-5 inside, and 2e-5 outside, A's top edge.
        {"bezier_vertex_2e-5_inside_edge.fig", {182.4731, 2.9670, 97.0330, 82.4731}},
        {"bezier_vertex_2e-5_outside_edge.fig", {182.4732, 2.9669, 97.0332, 82.4732}},
        // A ring with a shallow kink and itself moved by 2e-6.
        {"near_copy_kink_moved_2e-6.fig", {37.5500, 37.5500, 0, 0}},
        // The same ring crossing itself in a small loop in both sets.
        {"self_crossing_ring_identical_copy.fig", {99.625, 99.625, 0, 0}},
        // A square and itself moved by 1e-4.
        {"square_vs_copy_moved_1e-4.fig", {100.001, 99.999, 0.001, 0.001}},
        // A stroke of one face against a contour of another, a node of B
        // 7e-5 from A's edge.
        {"two_glyph_contours_near_node.fig", {601.8811, 19.3474, 9.0886, 573.4451}},
        // The same spike-ended ring in both sets, its short straight side in
        // two collinear lines.
        {"identical_ring_short_collinear_lines_at_a_spike.fig", {0.0058168, 0.0058168, 0, 0}, 1e-7},
        // Two unit circles of quarter arcs crossing square to each other
        // 1e-5 from a cut of each.
        {"two_unit_circles_quarter_arcs_cross_1e-5_from_cuts.fig", {5.712389, 0.570796, 2.570796, 2.570796}},
        // Two circles of radius 25 overlapping 0.02 deep, crossing 1e-5
        // before a cut.
        {"two_circles_r25_nearly_tangent_cross_1e-5_before_cut.fig", {3926.97196, 0.018855, 1963.47655, 1963.47655},
         0.002},
        // A circle and a square crossing it, and the set moved by 5.5e-5.
        {"circle_rect_set_vs_copy_moved_5.5e-5.fig", {2.011661, 2.011162, 0.000249, 0.000249}, 0.001},
        // Glyphs of 50 mm against a copy with its lines cut into collinear
        // pieces and its Beziers cut in two, turned so that no point moves
        // more than 1.7e-3: the slivers between the copies may go to either
        // side.
        {"glyph_vs_cut_up_copy_turned_1.7e-3.fig", {997.2427, 996.9598, 0.1415, 0.1415}, 0.05, 64},
        // A grown brush stroke whose outline folds back on itself in a
        // hairpin beside its round cap, and the grown circle of a hook about
        // the cap, whose side cuts across the fold 3e-4 from both legs:
        // the short piece across it bounds a sliver of B minus A.
        {"grown_stroke_fold_vs_circle_across_it.fig", {4.918151, 0.282464, 4.635429, 0.000259}, 1e-5},
        // A grown glyph contour and the grown circles of two tiny hooks at
        // its corners: there the contour's round caps and the circles are
        // near copies of the same arcs, cut into different pieces, and a
        // short side of each circle crosses a nearly straight piece of the
        // contour at a shallow angle, the two within 3e-5 all along.
        {"grown_glyph_vs_grown_hook_circles_at_its_corners.fig", {154.580273, 14.163197, 140.409288, 0.007788}, 1e-4},
        // The grown loop of a tiny hook across the foot of a notch in a
        // shrunk glyph contour, where a nearly level side of the contour
        // ends and its curve up the notch begins: the loop's bottom runs a
        // few 1e-4 below them, just under the height of that end, and
        // bounds a sliver of the intersection.
        {"grown_hook_loop_vs_notch_beside_nearly_level_side.fig", {1.1684802, 0.0000827, 0.0314347, 1.1369628}, 1e-6},
        // An ellipse of two half arcs, a 1.11 and b 0.55, against the same
        // ellipse run the other way, and against it cut elsewhere, moved by
        // 1e-4 along its major axis: the outlines cross at 4.5e-5 rad at
        // (5e-5, +-0.55), and each difference is the sliver 2 b 1e-4. The
        // copies keep within the coincidence width of each other, so each
        // sliver may go to either side, but the region is kept.
        {"ell_half_arcs_vs_reversed_copy_moved_1e-4.fig", {1.918052, 1.917832, 0.000110, 0.000110}, 1.2e-4},
        {"ell_half_arcs_vs_copy_cut_elsewhere_moved_1e-4.fig", {1.918052, 1.917832, 0.000110, 0.000110}, 1.2e-4},
        // A circle of two half arcs and a square whose side is the circle's
        // tangent, against the same circle moved 2r along the square's
        // normal: the three outlines touch 4e-3 from a cut of each circle
        // and share no area.
        {"circle_square_set_vs_equal_circle_touching_outside_near_cut.fig", {17.877336, 0, 4.951089, 12.926247}},
        // A circle of three arcs against a set of that circle and a square
        // crossing it, moved by 6.9e-3.
        {"circle_vs_circle_square_set_moved_6.9e-3_b_minus_a.fig", {8.963576, 2.827703, 5.698095, 0.437777}},
        // A circle of four arcs, r 14, in a rectangle whose bottom cuts its
        // lowest point 1e-6 deep, and a rounded rectangle of arc corners
        // turned 0.0561 rad on a bar whose top cuts its lowest arc 7.8e-6
        // deep: the pieces cut off are arcs about a circle's extreme.
        {"circle_r14_4arcs_in_rect_bottom_cuts_1e-6_inter_empty.fig", {1253.999962, 615.752144, 0, 638.247818}},
        {"rrect_arc_corners_vs_rect_below_cutting_7.8e-6_b_minus_a_empty.fig", {56.652127, 0, 37.286943, 19.365184}},
        // An ellipse of Beziers holding a circle of radius 0.11 that touches
        // it from inside, against that circle.
        {"bezier_ellipse_with_hole_touching_inside_vs_the_hole_b_minus_a_empty.fig",
         {1.332022, 0, 1.294232, 0.037791}, 1e-4},
        // A circle of three arcs and a square whose side runs along it, both
        // sets moved 6.9e-3 along that side: four outlines within 1e-5 of
        // each other about the point of contact.
        {"circle_square_set_vs_copy_moved_6.9e-3_union_wrong.fig", {3.304884, 3.226076, 0.039404, 0.039404}, 1e-4},
        // A glyph contour against a copy moved 2.7e-5 and a bar of the glyph
        // whose corner lies on the contour: the sliver between the copies
        // may go to either side.
        {"wqy_zenhei_contour_vs_copy_moved_3e-5_plus_bar_inter_loses_region.fig",
         {62.941618, 59.548115, 0.001064, 3.392439}, 2e-3},
        // A four-sided glyph contour against a copy moved 9.5e-5 and a stroke
        // of another glyph whose slanted sides cross the copy's long straight
        // sides far from any node of either, in B: B's even-odd area is not
        // the sum of its rings' areas, and the results are held to it.
        {"wqy_zenhei_contour_vs_copy_moved_9.5e-5_plus_stroke_crossing_it.fig",
         {55.886641, 21.701294, 13.197801, 20.987545}, 1e-3},
        // A glyph contour against a copy moved 3.9e-4 and a large contour
        // of another glyph crossing both, in B: the intersection is two
        // rings that cross each other, whose area by nesting is more than
        // A's.
        {"wqy_zenhei_contour_vs_copy_moved_3.9e-4_plus_large_contour_crossing_it.fig",
         {387.867033, 21.400034, 4.871467, 361.595532}, 1e-3},
        // A panel of 8000 by 3200 and a circle of radius 0.01 centred on its
        // top side, and a rectangle of 100 by 40 with one of radius 1e-4:
        // the half discs (pi r^2 / 2) are held to a tenth of themselves.
        {"panel_8000x3200_vs_circle_r0.01_on_its_top_side_union_is_the_circle.fig",
         {25600000.000157080, 0.000157080, 25599999.999842920, 0.000157080}, 2e-5},
        {"rect_100x40_vs_circle_r1e-4_on_its_side_outer_half_lost.fig",
         {4000.0000000157080, 1.5708e-8, 3999.9999999842920, 1.5708e-8}, 2e-9},
        // A panel of 6722 by 3019 and a triangle 1.4e-4 across whose lowest
        // corner stands 2e-5 below its top side, 1346 from the sets' centre:
        // each side of the triangle is about a ten-thousandth of a millimetre long
        // there, and the crossings and side tests must place it to within a
        // small share of that. The areas hold the panel; a feature lost
        // fires the result check.
        {"panel_6722x3019_vs_triangle_1.4e-4_across_its_top_side.fig",
         {20292949.213037539, 2.412604e-10, 20292949.213037536, 6.151560e-9}, 1e-8},
        // A panel of 2279 by 1192 against a triangle 4.9e-3 across whose
        // corner stands 8.1e-5 above the panel's bottom side and a circle of
        // radius 6.6e-5 on its left side, whose crossings follow the
        // triangle's along the panel: the triangle's sides cross the bottom
        // side 2.4e-4 apart, and taken for one node the two crossings would
        // cut slivers of 3e-7 off the triangle's part below.
        {"panel_2279x1192_vs_triangle_tip_8.1e-5_over_its_bottom_side_and_circle_r6.6e-5_on_its_left.fig",
         {2716763.213960697, 1.603337e-8, 7.913114e-6, 2716763.213952768}, 5e-8},
        // Four squares and two circles on a lattice of cells 4.4547 wide
        // against 18 squares and 8 circles on the lattice moved half a cell:
        // corners on sides' middles, circles touching squares at their
        // sides' middles and at nodes (GEOS, whose chords cut the circles:
        // 546.91, 45.33, 65.18, 436.36).
        {"lattices_of_squares_and_circles_half_a_cell_apart.fig",
         {547.071786, 45.351509, 65.195538, 436.524738}},
        // A glyph contour that runs back along its own edge, crossing itself
        // where it leaves it, against a copy turned 2.5e-6 rad and moved
        // 3e-6: the slivers between the copies may go either way.
        {"hanamina_selfcrossing_contour_vs_copy_moved_3e-6_union_gains_inter_empty.fig",
         {25.528886, 25.528886, 0, 0}, 1e-3},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.file);
        CRingArray A;
        CRingArray B;
        ASSERT_TRUE(polysets::ReadRingFile(c.file, A, B));
        // The four from one run, as a tool that offers them all makes them:
        // each result is then checked against the others as well.
        CRingArray out[4];
        nearcopies::RunAllOps(A, B, out);
        double areas[4];
        for (Op op : polysets::kAllOps) {
            areas[op] = polysets::EvenOddArea(polysets::Flatten(out[op], c.samples));
            EXPECT_NEAR(areas[op], c.areas[op], c.tol) << "op " << op;
        }
        const double areaA = polysets::EvenOddArea(polysets::Flatten(A, c.samples));
        const double areaB = polysets::EvenOddArea(polysets::Flatten(B, c.samples));
        EXPECT_NEAR(areas[OP_UNION] + areas[OP_INTERSECT], areaA + areaB, c.tol);
        EXPECT_NEAR(areas[OP_A_MINUS_B], areaA - areas[OP_INTERSECT], c.tol);
        EXPECT_NEAR(areas[OP_B_MINUS_A], areaB - areas[OP_INTERSECT], c.tol);
    }
}
