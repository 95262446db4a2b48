// Boolean results where crossings fall on vertices, rings of one set touch
// each other or run along the other set, and curves meet in four points; and
// random sets checked by inclusion-exclusion of areas and point membership.
#include <geomstore/CalcPolyRelation.h>
#include <geomstore/GlyphOutline.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "LetterFont.h"
#include "PolySets.h"

namespace {

using polysets::AddBox;
using polysets::AddPoly;
using polysets::Op;
using polysets::OP_A_MINUS_B;
using polysets::OP_B_MINUS_A;
using polysets::OP_INTERSECT;
using polysets::OP_UNION;
using polysets::PolySet;

const Op kAllOps[] = {OP_UNION, OP_INTERSECT, OP_A_MINUS_B, OP_B_MINUS_A};

// An ellipse (a circle when a = b) as two half arcs running counter-clockwise.
void AddHalfArcEllipse(CRingArray& rings, CDPoint centre, double a, double b, double theta)
{
    const curvesamples::RefEllipse e{centre, a, b, theta};
    CFigureArray figs;
    figs.Add(e.Figure(FIGURE_ARC, 0, curvesamples::PI, 1));
    figs.Add(e.Figure(FIGURE_ARC, curvesamples::PI, 2 * curvesamples::PI, 1));
    rings.AddNewRing(figs);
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
