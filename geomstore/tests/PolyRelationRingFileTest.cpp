// Boolean results of ring sets kept as files: rings of both sets lying on
// top of each other cut at different places, a short piece between a cut and
// a ring crossing next to it, and contacts at the relation's own tolerance.
#include <geomstore/CalcPolyRelation.h>

#include <gtest/gtest.h>

#include <fstream>
#include <locale>
#include <string>

#include "PolySets.h"

namespace polyrelationringfiletest {

using polysets::Op;
using polysets::OP_A_MINUS_B;
using polysets::OP_B_MINUS_A;
using polysets::OP_INTERSECT;
using polysets::OP_UNION;

// One set of a ring-set file: "set A|B <rings>", then per ring
// "ring <figures>" and per figure a line of its type, p0 p1 p2 p3 as x y
// pairs and its direction flag.
bool ReadRingSet(std::istream& in, CRingArray& rings)
{
    std::string word;
    std::string name;
    int count = 0;
    if (!(in >> word >> name >> count) || word != "set")
        return false;
    for (int r = 0; r < count; ++r) {
        int figures = 0;
        if (!(in >> word >> figures) || word != "ring")
            return false;
        CFigureArray figs;
        for (int f = 0; f < figures; ++f) {
            tagFIGURE fig;
            if (!(in >> fig.nType >> fig.p0.x >> fig.p0.y >> fig.p1.x >> fig.p1.y >> fig.p2.x >> fig.p2.y >>
                  fig.p3.x >> fig.p3.y >> fig.nDirect))
                return false;
            figs.Add(fig);
        }
        rings.AddNewRing(figs);
    }
    return true;
}

bool ReadRingFile(const char* name, CRingArray& A, CRingArray& B)
{
    std::ifstream in(std::string(VX_TEST_DIR) + "/tests/data/booleans/" + name);
    in.imbue(std::locale::classic());
    return in && ReadRingSet(in, A) && ReadRingSet(in, B);
}

} // namespace polyrelationringfiletest

using namespace polyrelationringfiletest;

// The areas are even-odd areas of the exact curves: the ellipse's pi a b,
// the circle's by integrating its chords across the rectangle, the others by
// integrating the results' widths slab by slab over the rings flattened to
// 2000 points per curve, worked out apart from this code.
TEST(PolyRelationBoolean, RingFilesGiveTheReferenceAreas)
{
    struct FileCase {
        const char* file;
        // Union, intersection, A minus B, B minus A.
        double areas[4];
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
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.file);
        CRingArray A;
        CRingArray B;
        ASSERT_TRUE(ReadRingFile(c.file, A, B));
        for (Op op : {OP_UNION, OP_INTERSECT, OP_A_MINUS_B, OP_B_MINUS_A})
            EXPECT_NEAR(polysets::ResultArea(A, B, op, 2048), c.areas[op], 0.005) << "op " << op;
    }
}
