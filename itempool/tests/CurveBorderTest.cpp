// The baseline paths of text laid along the page border, checked on their
// geometry: where each border shape puts the text, how far inside the band,
// which way it runs and how it is centred on the material.
#include <itempool/ItemPool.h>

#include <geomstore/FigureArray.h>
#include <geomstore/FigureMeasure.h>

#include <gtest/gtest.h>

#include <cmath>

namespace curvebordertest {

const double TOL = 1e-3;

// The cases fill this by position: kind, width, height, band, bulge. Build passes the bulge on as
// dShape, and shapes without one leave it 0.
struct Border {
    int nKind;
    double w, h, band, bulge;
};

// Also filled by position. The angle is in degrees, as the 180 case with its half circle shows,
// and length is the text's own length, which the path is centred for.
struct Layout {
    int nStyle;
    double distance, ascent, descent, angle, depth, length;
};

// fig holds a figure only when nFigures is above 0; otherwise it stays zeroed, so the tests assert
// the count before they read it.
struct Path {
    int nFigures;
    tagFIGURE fig;
    double result;
};

// Lays one text on one border in a pool of its own, so no border carries over between cases. With
// the material size left at 0 the path comes out in the border's own coordinates, its top left
// corner at (0, 0).
Path Build(const Border& b, const Layout& l, double materialW = 0, double materialH = 0)
{
    CItemPool pool;
    tagBORDERPARA para = {};
    para.nKind = b.nKind;
    para.dWidth = b.w;
    para.dHeight = b.h;
    para.dBandWidth = b.band;
    para.dShape = b.bulge;
    para.dMaterialWidth = materialW;
    para.dMaterialHeight = materialH;
    pool.SetNewBorder(para);
    tagCURVELAYOUTPARA layout = {};
    layout.nStyle = l.nStyle;
    layout.dDistance = l.distance;
    layout.dArcAngle = l.angle;
    layout.dArcDepth = l.depth;
    CFigureArray path, unused;
    Path out = {};
    out.result = pool.GetCurveBorder(path, layout, unused, l.ascent, l.descent, l.length);
    out.nFigures = path.GetSizes();
    if (out.nFigures > 0)
        out.fig = path.GetAt(0);
    return out;
}

void ExpectPoint(const CDPoint& got, double x, double y, const char* what)
{
    EXPECT_NEAR(got.x, x, TOL) << what;
    EXPECT_NEAR(got.y, y, TOL) << what;
}

} // namespace curvebordertest

using namespace curvebordertest;

TEST(CurveBorder, CircleAndEllipseArcsAreInsetCentredAndBounded)
{
    // Circle 100 x 100, band 2, distance 1, ascent 5, descent 3: the text
    // circle has radius 42 on the top and the sides, 44 at the bottom.
    const double s42 = 42 * std::sin(15.0 / 42), c42 = 42 * std::cos(15.0 / 42);
    // Half the text length over the radius is half the angle the text spans: 15 / 44 is about
    // 0.341 rad, which puts the ends about 14.7 to either side and 41.5 below the centre.
    const double s44 = 44 * std::sin(15.0 / 44), c44 = 44 * std::cos(15.0 / 44);
    // The half axes are 60 and 40. A chord 10 below the top is 30 from the centre, 0.75 of the
    // half height, so half its width is 60 * sqrt(1 - 0.5625), about 39.7.
    const double depthX = 60 * std::sqrt(1 - 0.75 * 0.75);
    // A negative p0.x means the end points are not compared, and a negative result means there is
    // no fixed length to compare. The focus lies sqrt(a * a - b * b) from the centre along the
    // longer axis: sqrt(3600 - 1600), about 44.7, for the 120 x 80 ellipse.
    struct Case {
        const char* name;
        Border border;
        Layout layout;
        CDPoint p0, p3, focus;
        int nDirect;
        double result;
    } cases[] = {
        {"top", {1, 100, 100, 2, 0}, {2, 1, 5, 3, 0, 0, 30}, {50 - s42, 50 - c42}, {50 + s42, 50 - c42}, {50, 50}, 1, 30},
        {"bottom uses the descent", {1, 100, 100, 2, 0}, {3, 1, 5, 3, 0, 0, 30}, {50 - s44, 50 + c44},
         {50 + s44, 50 + c44}, {50, 50}, 0, 30},
        {"first side runs down", {1, 100, 100, 2, 0}, {4, 1, 5, 3, 0, 0, 30}, {50 - c42, 50 - s42},
         {50 - c42, 50 + s42}, {50, 50}, 0, 30},
        {"second side runs down", {1, 100, 100, 2, 0}, {5, 1, 5, 3, 0, 0, 30}, {50 + c42, 50 - s42},
         {50 + c42, 50 + s42}, {50, 50}, 1, 30},
        {"angle 180 over the top", {1, 100, 100, 2, 0}, {2, 1, 5, 3, 180, 0, 30}, {8, 50}, {92, 50}, {50, 50}, 1,
         3.14159265358979 * 42},
        {"chord 10 below the top", {2, 120, 80, 0, 0}, {2, 0, 0, 0, 0, 10, 30}, {60 - depthX, 10}, {60 + depthX, 10},
         {60 - std::sqrt(2000.0), 40}, 1, -1},
        {"chord 10 above the bottom", {2, 120, 80, 0, 0}, {3, 0, 0, 0, 0, 10, 30}, {60 - depthX, 70},
         {60 + depthX, 70}, {60 - std::sqrt(2000.0), 40}, 0, -1},
        {"chord deeper than the ellipse", {2, 120, 80, 0, 0}, {2, 0, 0, 0, 0, 200, 30}, {60, 80}, {60, 80},
         {60 - std::sqrt(2000.0), 40}, 1, 317.31},
        {"tall ellipse: focus above the centre", {2, 60, 100, 0, 0}, {2, 0, 0, 0, 0, 0, 40}, {-1, -1}, {-1, -1},
         {30, 10}, 1, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Path p = Build(c.border, c.layout);
        ASSERT_EQ(p.nFigures, 1);
        EXPECT_EQ(p.fig.nType, FIGURE_ARC);
        // With y growing downward, flag 1 goes with the clockwise arcs, over the top and down the
        // right side, and 0 with the counter-clockwise ones. A wrong flag would describe the rest
        // of the ellipse between the same two points.
        EXPECT_EQ(p.fig.nDirect, c.nDirect);
        ExpectPoint(p.fig.p1, c.border.w / 2, c.border.h / 2, "centre");
        ExpectPoint(p.fig.p2, c.focus.x, c.focus.y, "focus");
        if (c.p0.x >= 0) {
            ExpectPoint(p.fig.p0, c.p0.x, c.p0.y, "start");
            ExpectPoint(p.fig.p3, c.p3.x, c.p3.y, "end");
        }
        // The returned length is the arc's own, run the way its flag says.
        EXPECT_NEAR(p.result, GetLineLength(p.fig), 0.01);
        if (c.result >= 0) {
            EXPECT_NEAR(p.result, c.result, 0.01);
        }
    }
}

TEST(CurveBorder, RoundedSidesCarryTheTextOnTheInsetArc)
{
    // Bulge 10 on a side of 60 gives radius 50; band 2 and ascent 3 draw the
    // text in to radius 45. The text of length 20 spans 10/45 rad each way.
    const double sn = 45 * std::sin(10.0 / 45), cs = 45 * std::cos(10.0 / 45);
    // Bulge 15 on a side of 20: radius 400/120 + 7.5, centre right of the chord.
    const double rDeep = 20.0 * 20 / (8 * 15) + 7.5;
    struct Case {
        const char* name;
        Border border;
        Layout layout;
        CDPoint centre, p0, p3;
        int nDirect;
    } cases[] = {
        {"left side", {5, 100, 60, 2, 10}, {4, 0, 3, 3, 0, 0, 20}, {50, 30}, {50 - cs, 30 - sn}, {50 - cs, 30 + sn}, 0},
        {"right side", {5, 100, 60, 2, 10}, {5, 0, 3, 3, 0, 0, 20}, {50, 30}, {50 + cs, 30 - sn}, {50 + cs, 30 + sn}, 1},
        {"top", {6, 60, 100, 2, 10}, {2, 0, 3, 3, 0, 0, 20}, {30, 50}, {30 - sn, 50 - cs}, {30 + sn, 50 - cs}, 1},
        {"bottom runs left to right", {6, 60, 100, 2, 10}, {3, 0, 3, 3, 0, 0, 20}, {30, 50}, {30 - sn, 50 + cs},
         {30 + sn, 50 + cs}, 0},
        // A bulge larger than half the side: the arc is more than a half circle.
        {"deep bulge", {5, 100, 20, 0, 15}, {4, 0, 0, 0, 0, 0, 2}, {rDeep, 10},
         {rDeep - rDeep * std::cos(1 / rDeep), 10 - rDeep * std::sin(1 / rDeep)},
         {rDeep - rDeep * std::cos(1 / rDeep), 10 + rDeep * std::sin(1 / rDeep)}, 0},
        // An inset reaching the radius leaves the text on the border's own arc.
        {"inset past the radius", {5, 100, 60, 60, 10}, {4, 0, 0, 0, 0, 0, 0}, {50, 30}, {0, 30}, {0, 30}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Path p = Build(c.border, c.layout);
        ASSERT_EQ(p.nFigures, 1);
        EXPECT_EQ(p.fig.nType, FIGURE_ARC);
        EXPECT_EQ(p.fig.nDirect, c.nDirect);
        ExpectPoint(p.fig.p1, c.centre.x, c.centre.y, "centre");
        // These arcs are circular, so the focus has to coincide with the centre.
        ExpectPoint(p.fig.p2, c.centre.x, c.centre.y, "focus");
        ExpectPoint(p.fig.p0, c.p0.x, c.p0.y, "start");
        ExpectPoint(p.fig.p3, c.p3.x, c.p3.y, "end");
        EXPECT_NEAR(GetLineLength(p.fig), c.layout.length, 0.01);
        // The arc is cut to the text, so the length passed in comes back unchanged, and the exact
        // comparison holds.
        EXPECT_EQ(p.result, c.layout.length);
    }
}

TEST(CurveBorder, ABulgeOfZeroIsAStraightSide)
{
    struct Case {
        const char* name;
        Border border;
        int nStyle;
        CDPoint p0, p3;
    } cases[] = {
        {"left", {5, 100, 60, 2, 0}, 4, {5, 20}, {5, 40}},
        {"right", {5, 100, 60, 2, 0}, 5, {95, 20}, {95, 40}},
        {"top", {6, 60, 100, 2, 0}, 2, {20, 5}, {40, 5}},
        {"bottom", {6, 60, 100, 2, 0}, 3, {20, 95}, {40, 95}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Band 2 and ascent 3 move the side in by 5. The text of 20 is centred on a side of 60,
        // leaving 20 free before it and 20 after, so it runs from 20 to 40.
        const Path p = Build(c.border, {c.nStyle, 0, 3, 3, 0, 0, 20});
        ASSERT_EQ(p.nFigures, 1);
        EXPECT_EQ(p.fig.nType, FIGURE_LINE);
        ExpectPoint(p.fig.p0, c.p0.x, c.p0.y, "start");
        ExpectPoint(p.fig.p3, c.p3.x, c.p3.y, "end");
    }
    // Text longer than the side stays on it.
    const Path longer = Build({5, 100, 60, 0, 0}, {4, 0, 0, 0, 0, 0, 500});
    // Centring 500 on a side of 60 would start at -220; the path is held to the side's two ends
    // instead.
    ExpectPoint(longer.fig.p0, 0, 0, "start");
    ExpectPoint(longer.fig.p3, 0, 60, "end");
}

TEST(CurveBorder, StraightEdgesAreMovedInwardByTheInset)
{
    // Band 1, distance 1, ascent 3: the edge moves in by 5.
    const double d = 5;
    // from and to are the ends of the border's own edge, and inside is a point within the shape
    // that tells which side is inward. y0 and y3 are the heights where the moved path starts and
    // stops, listed from the smaller y to the larger.
    struct Case {
        const char* name;
        int nKind, nStyle;
        CDPoint from, to, inside;
        double y0, y3;
    } cases[] = {
        {"diamond top-right", 8, 2, {50, 0}, {100, 30}, {50, 30}, d, 30},
        {"diamond bottom-right", 8, 3, {50, 60}, {100, 30}, {50, 30}, 30, 60 - d},
        {"diamond top-left", 8, 4, {0, 30}, {50, 0}, {50, 30}, d, 30},
        {"diamond bottom-left", 8, 5, {0, 30}, {50, 60}, {50, 30}, 30, 60 - d},
        {"apex up, left side", 9, 4, {50, 0}, {0, 60}, {50, 40}, d, 60},
        {"apex up, right side", 9, 5, {50, 0}, {100, 60}, {50, 40}, d, 60},
        {"apex down, left side", 10, 4, {0, 0}, {50, 60}, {50, 20}, d, 60},
        {"apex down, right side", 10, 5, {50, 60}, {100, 0}, {50, 20}, d, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Path p = Build({c.nKind, 100, 60, 1, 0}, {c.nStyle, 1, 3, 3, 0, 0, 20});
        ASSERT_EQ(p.nFigures, 1);
        EXPECT_EQ(p.fig.nType, FIGURE_LINE);
        EXPECT_NEAR(p.fig.p0.y, c.y0, TOL);
        EXPECT_NEAR(p.fig.p3.y, c.y3, TOL);
        const CDPoint edge = c.to - c.from;
        const double len = edge.GetLength();
        for (const CDPoint& q : {p.fig.p0, p.fig.p3}) {
            const CDPoint v = q - c.from;
            const CDPoint in = c.inside - c.from;
            // The cross product is the distance from the edge times the edge's length, with a sign
            // for the side. Dividing by the length gives the inset; a positive product with the
            // inside point's sign shows that the path moved inward and not outward.
            const double side = edge.x * v.y - edge.y * v.x;
            const double insideSide = edge.x * in.y - edge.y * in.x;
            EXPECT_NEAR(std::fabs(side) / len, d, TOL);
            EXPECT_GT(side * insideSide, 0);
        }
        // The value returned is the text length, not that of the path: the first row's path runs
        // from y = 5 to 30 and is about 48.6 long.
        EXPECT_EQ(p.result, 20);
    }
}

TEST(CurveBorder, ShapesWithoutATextPathAndCentringOnTheMaterial)
{
    // The circle carries text on its side when the angle is 0, so in the row with 90 it is the
    // angle that leaves it without a path.
    struct Case {
        const char* name;
        Border border;
        int nStyle;
        double angle;
    } empty[] = {
        {"rectangle", {3, 100, 60, 2, 0}, 2, 0},     {"rounded rectangle", {4, 100, 60, 2, 5}, 2, 0},
        {"double rectangle", {7, 100, 60, 2, 0}, 2, 0}, {"unknown shape", {11, 100, 60, 2, 0}, 2, 0},
        {"triangle top", {9, 100, 60, 2, 0}, 2, 0},   {"bounded side of a circle", {1, 100, 100, 2, 0}, 4, 90},
        {"style along a graph", {1, 100, 100, 2, 0}, 1, 0},
    };
    for (const Case& c : empty) {
        SCOPED_TRACE(c.name);
        const Path p = Build(c.border, {c.nStyle, 0, 3, 3, c.angle, 0, 25});
        EXPECT_EQ(p.nFigures, 0);
        // The text length comes back even without a path, so a caller has to look at the number of
        // figures to tell the two apart.
        EXPECT_EQ(p.result, 25);
    }

    // Material 300 x 200 around a 100 x 60 border: every point moves by (100, 70).
    const Path diamond = Build({8, 100, 60, 0, 0}, {2, 0, 0, 0, 0, 0, 20}, 300, 200);
    ExpectPoint(diamond.fig.p0, 150, 70, "diamond start");
    ExpectPoint(diamond.fig.p3, 200, 100, "diamond end");
    // This border is 100 x 100, so the shift is ((300 - 100) / 2, (200 - 100) / 2) = (100, 50). An
    // angle of 180 puts both ends level with the centre.
    const Path circle = Build({1, 100, 100, 0, 0}, {2, 0, 0, 0, 180, 0, 20}, 300, 200);
    ExpectPoint(circle.fig.p0, 100, 100, "arc start");
    ExpectPoint(circle.fig.p1, 150, 100, "arc centre");
    ExpectPoint(circle.fig.p3, 200, 100, "arc end");
}
