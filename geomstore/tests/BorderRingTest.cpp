/*
 * Checks the rings built for borders, for the blank they are cut from, and for bands along
 * existing outlines. Most results are flattened to polygons and compared by extents and area with
 * values worked out from plain geometry, so the tests don't depend on where a ring starts or how
 * it is split into figures. A separate test looks at the figure records themselves. The last tests
 * cover merging of overlapping bands, progress reports and cancelling.
 */
#include <geomstore/BorderRing.h>

#include "OutlineGeometry.h"

#include <testkit/ProgressWindow.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace borderringtest {

using namespace curvesamples;
using namespace outlinegeometry;

// Fields not set here stay zero, including the material size, which GetMaterialRing's test fills
// in itself.
tagBORDERPARA Border(int kind, double w, double h, double band, double shape)
{
    tagBORDERPARA p = {};
    p.nKind = kind;
    p.dWidth = w;
    p.dHeight = h;
    p.dBandWidth = band;
    p.dShape = shape;
    return p;
}

struct RingFacts {
    CDRect box;
    double area;
    int figures;
};

// Describes each ring by its own box and area. The area is taken without its sign, so the
// direction of a ring isn't checked.
std::vector<RingFacts> Facts(const CRingArray& rings)
{
    std::vector<RingFacts> facts;
    // The fine division keeps the area lost by replacing curves with chords far below the 0.1
    // percent allowed in the comparisons.
    const PolySet flat = FlattenAll(rings, 2048);
    for (int r = 0; r < rings.GetRingNumbers(); ++r)
        facts.push_back({BoxOf({flat[r]}), std::fabs(SignedArea(flat[r])), rings.GetRingFigureNumber(r)});
    return facts;
}

// Every kind as a table of extents and areas: the outer ring, then the inner.
TEST(GetBorderRing, EveryKind)
{
    struct Want {
        double left, top, right, bottom, area;
    };
    struct Case {
        const char* name;
        tagBORDERPARA para;
        std::vector<Want> rings;
    };
    // Each end of the pill is a circular segment with a chord of 8 and a height of 1, so its
    // radius is (4 * 4 + 1) / 2 = 8.5 and the chord lies 7.5 from the centre. The two ends
    // together replace 1 on each side of a body 98 long.
    const double pillEnd = 2 * (8.5 * 8.5 * std::acos(7.5 / 8.5) - 7.5 * 4);
    const double tri = 100 * 60 / 2.0;
    // Twice the area over the perimeter: 6000 / 256.2 is about 23.42. Moving all three sides in by
    // 5 shrinks the triangle to 18.42 / 23.42 = 0.787 of its size, and its area from 3000 to about
    // 1856.
    const double inradius = 2 * tri / (100 + 2 * std::hypot(50, 60));
    const double scale = (inradius - 5) / inradius;
    // Four rounded corners of radius r take (4 - PI) * r * r off the rectangle. The inner radius
    // is the outer one less the band: 10 - 5 = 5 leaves the term 25, while 3 under a band of 5
    // leaves square corners. A radius of 30 takes up the whole height of 60, and no inner ring is
    // expected. The circle and the square go by the width alone.
    const std::vector<Case> cases = {
        {"circle", Border(1, 100, 0, 5, 0), {{0, 0, 100, 100, PI * 2500}, {5, 5, 95, 95, PI * 2025}}},
        {"ellipse", Border(2, 100, 60, 5, 0), {{0, 0, 100, 60, PI * 1500}, {5, 5, 95, 55, PI * 45 * 25}}},
        {"rectangle", Border(3, 100, 60, 5, 0), {{0, 0, 100, 60, 6000}, {5, 5, 95, 55, 4500}}},
        {"rounded", Border(4, 100, 60, 5, 10),
         {{0, 0, 100, 60, 6000 - (4 - PI) * 100}, {5, 5, 95, 55, 4500 - (4 - PI) * 25}}},
        {"rounded without band", Border(4, 100, 60, 0, 10), {{0, 0, 100, 60, 6000 - (4 - PI) * 100}}},
        {"rounded, corners too big", Border(4, 100, 60, 5, 30), {{0, 0, 100, 60, 6000 - (4 - PI) * 900}}},
        {"rounded, corners under the band", Border(4, 100, 60, 5, 3),
         {{0, 0, 100, 60, 6000 - (4 - PI) * 9}, {5, 5, 95, 55, 4500}}},
        {"rounded, no radius", Border(4, 100, 60, 0, 0), {{0, 0, 100, 60, 6000}}},
        {"pill across", Border(5, 100, 8, 0, 1), {{0, 0, 100, 8, 98 * 8 + pillEnd}}},
        {"pill across, square ends", Border(5, 100, 8, 0, 0), {{0, 0, 100, 8, 800}}},
        {"pill upright", Border(6, 8, 100, 0, 1), {{0, 0, 8, 100, 98 * 8 + pillEnd}}},
        {"square", Border(7, 50, 80, 5, 0), {{0, 0, 50, 50, 2500}, {5, 5, 45, 45, 1600}}},
        {"diamond", Border(8, 100, 60, 5, 0), {{0, 0, 100, 60, 3000}, {5, 5, 95, 55, 90 * 50 / 2.0}}},
        {"triangle up", Border(9, 100, 60, 5, 0), {{0, 0, 100, 60, tri}, {-1, -1, -1, -1, tri * scale * scale}}},
        {"triangle down", Border(10, 100, 60, 5, 0), {{0, 0, 100, 60, tri}, {-1, -1, -1, -1, tri * scale * scale}}},
        {"no kind", Border(0, 100, 60, 5, 0), {}},
        {"unknown kind", Border(11, 100, 60, 5, 0), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRingArray rings;
        tagBORDERPARA para = c.para;
        GetBorderRing(rings, para);
        const std::vector<RingFacts> got = Facts(rings);
        // A wrong count must stop here, since the loop reads the expected rings by the same index.
        ASSERT_EQ(got.size(), c.rings.size());
        for (size_t i = 0; i < got.size(); ++i) {
            const Want& w = c.rings[i];
            EXPECT_NEAR(got[i].area, w.area, 1e-3 * w.area) << i;
            // A negative left edge marks a row whose extents are not stated, as for the inner
            // triangles; only their area is compared.
            if (w.left < 0)
                continue;
            EXPECT_NEAR(got[i].box.left, w.left, 1e-6) << i;
            EXPECT_NEAR(got[i].box.top, w.top, 1e-6) << i;
            EXPECT_NEAR(got[i].box.right, w.right, 1e-6) << i;
            EXPECT_NEAR(got[i].box.bottom, w.bottom, 1e-6) << i;
        }
    }
}

TEST(GetBorderRing, RecordsOfTheShapes)
{
    CRingArray circle;
    tagBORDERPARA para = Border(1, 100, 0, 5, 0);
    GetBorderRing(circle, para);
    const tagFIGURE outer = circle.GetFigure(0, 0);
    EXPECT_EQ(outer.nType, FIGURE_ELLIPSE);
    // A full circle carries its centre in both inner points and starts at angle 0, so the inner
    // ring starts 5 further in, at x = 95.
    EXPECT_TRUE(outer.p1 == CDPoint(50, 50));
    EXPECT_TRUE(outer.p2 == CDPoint(50, 50));
    EXPECT_TRUE(outer.p0 == CDPoint(100, 50));
    EXPECT_EQ(outer.nDirect, 1);
    EXPECT_TRUE(circle.GetFigure(1, 0).p0 == CDPoint(95, 50));

    CRingArray lines;
    para = Border(4, 100, 60, 5, 3);
    GetBorderRing(lines, para);
    // Four sides and four corner pieces make eight figures. The inner ring has only its four
    // sides, because the radius of 3 is used up by the band of 5.
    EXPECT_EQ(lines.GetRingFigureNumber(0), 8);
    EXPECT_EQ(lines.GetRingFigureNumber(1), 4);
    EXPECT_EQ(lines.GetFigure(1, 0).nType, FIGURE_LINE);

    CRingArray pill;
    // With a shape value of 0 the pill's ends are straight, and they must be line records rather
    // than very flat arcs.
    para = Border(5, 100, 60, 0, 0);
    GetBorderRing(pill, para);
    ASSERT_EQ(pill.GetRingFigureNumber(0), 4);
    for (int f = 0; f < 4; ++f)
        EXPECT_EQ(pill.GetFigure(0, f).nType, FIGURE_LINE);
}

// The inner ring of a pill is its outline spaced by half the band.
TEST(GetBorderRing, PillBand)
{
    CRingArray rings;
    tagBORDERPARA para = Border(5, 100, 40, 4, 10);
    GetBorderRing(rings, para);
    ASSERT_EQ(rings.GetRingNumbers(), 2);
    const PolySet flat = FlattenAll(rings, 256);
    // Half of the band width 4 is 2. The tolerance covers the flattening of both rings.
    for (const CDPoint& q : flat[1])
        EXPECT_NEAR(DistToRing(q, flat[0]), 2.0, 0.02);
}

TEST(GetMaterialRing, ShapeOfTheBlank)
{
    struct Case {
        int kind;
        double area;
    };
    // Kinds 1 and 2 give an ellipse with half axes 150 and 100, kind 8 a diamond of half the box,
    // and the other listed kinds the full 300 x 200 rectangle. An area of 0 stands for no ring at
    // all.
    const Case cases[] = {{1, PI * 150 * 100}, {2, PI * 150 * 100}, {0, 60000}, {4, 60000}, {5, 60000},
                          {6, 60000}, {3, 60000}, {8, 30000}, {12, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        tagBORDERPARA para = Border(c.kind, 100, 60, 5, 10);
        // The blank's size differs from the border's 100 x 60, so the result shows which of the
        // two was used.
        para.dMaterialWidth = 300;
        para.dMaterialHeight = 200;
        CRingArray rings;
        GetMaterialRing(rings, para);
        if (c.area == 0) {
            EXPECT_EQ(rings.GetRingNumbers(), 0);
            continue;
        }
        ASSERT_EQ(rings.GetRingNumbers(), 1);
        const std::vector<RingFacts> got = Facts(rings);
        EXPECT_NEAR(got[0].area, c.area, 1e-3 * c.area);
        EXPECT_NEAR(got[0].box.right, 300, 1e-6);
        EXPECT_NEAR(got[0].box.bottom, 200, 1e-6);
    }
}

// Holes whose spaced outlines overlap are merged before the band is cut out.
TEST(GetBorderData, RegionBands)
{
    // A square of 40 with two holes only 2 apart, and a separate square of 10 beside it.
    CRingArray source;
    AddBox(source, 0, 0, 40, 40);
    AddBox(source, 10, 10, 18, 20);
    AddBox(source, 20, 10, 28, 20);
    AddBox(source, 60, 0, 70, 10);
    CRingArray bands;
    GetBorderData(nullptr, bands, source, 4, 0, 0);
    // Each outline moves by half the band, 2, into the material. The big square shrinks to 36 x 36
    // and the small one to 6 x 6. The holes grow to x 8 to 20 and 18 to 30, overlap, and merge
    // into one of 22 x 14. That leaves 1296 - 308 + 36 = 1024.
    EXPECT_NEAR(EvenOddArea(FlattenAll(bands, 16)), 36 * 36 - 22 * 14 + 36, 1e-6);

    // Nested only: the rings that lie inside another ring of the bands.
    CRingArray nested;
    GetBorderData(nullptr, nested, source, 4, 1, 0);
    // Only the merged hole lies inside another ring; the two outer rings are left out.
    ASSERT_EQ(nested.GetRingNumbers(), 1);
    EXPECT_NEAR(std::fabs(SignedArea(FlattenAll(nested, 16)[0])), 22 * 14, 1e-6);
}

TEST(GetBorderData, ReportsProgressAndStopsWhenCancelled)
{
    CRingArray source;
    // The boxes stand 10 apart, so they form four separate regions and give one band each.
    for (int k = 0; k < 4; ++k)
        AddBox(source, 20 * k, 0, 20 * k + 10, 10);
    testkit::ProgressWindow all;
    CRingArray bands;
    GetBorderData(all.Wnd(), bands, source, 2, 0, 0);
    EXPECT_EQ(bands.GetRingNumbers(), 4);
    EXPECT_EQ(all.Percents().back(), 100);

    // Cancelled at the report after the second region: two bands are kept.
    testkit::ProgressWindow cancel(3);
    // Cancelling keeps the bands finished so far instead of clearing the result.
    CRingArray partial;
    GetBorderData(cancel.Wnd(), partial, source, 2, 0, 0);
    EXPECT_EQ(partial.GetRingNumbers(), 2);
}

} // namespace borderringtest
