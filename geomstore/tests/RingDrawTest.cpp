/*
 * Draws small ring sets and checks what reaches the device context. The helpers build the rings,
 * the draw call turns their coordinates into device points, and RecordingDC keeps the resulting
 * calls for comparison with values worked out by hand. One test draws into a real memory bitmap
 * instead and reads the pixels back to see the fill itself. The handle tests share a fixture with
 * the context, the output mapping, and the brush and pen that must be selected again once drawing
 * is done.
 */
#include <geomstore/DrawOutput.h>
#include <geomstore/RingArray.h>

#include <classlib/Gdi.h>
#include <testkit/RecordingDC.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace ringdrawtest {

const double PI = 3.14159265358979323846;

using testkit::DrawCall;
using testkit::RecordingDC;
using testkit::RectangleCall;

// The start corner is not repeated here. AddPolygon closes the ring, which is why a drawn square
// shows five points.
void AddSquare(CRingArray& rings, double left, double top, double side)
{
    CArray<CDPoint, CDPoint> pts;
    pts.Add(CDPoint(left, top));
    pts.Add(CDPoint(left + side, top));
    pts.Add(CDPoint(left + side, top + side));
    pts.Add(CDPoint(left, top + side));
    rings.AddPolygon(pts);
}

void AddOneFigureRing(CRingArray& rings, const tagFIGURE& figure)
{
    CFigureArray one;
    one.Add(figure);
    rings.AddNewRing(one);
}

void ExpectPoints(const std::vector<POINT>& expected, const std::vector<POINT>& actual)
{
    // A size mismatch returns from this helper and so keeps the loop from reading past the shorter
    // list, but the calling test carries on.
    ASSERT_EQ(expected.size(), actual.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(expected[i].x, actual[i].x) << "point " << i;
        EXPECT_EQ(expected[i].y, actual[i].y) << "point " << i;
    }
}

double Distance(const POINT& p, double x, double y)
{
    // The differences are taken in double, so device coordinates of several million do not
    // overflow.
    return std::hypot(p.x - x, p.y - y);
}

TEST(RingDrawTest, ClosedSquareIsOnePolygonOfTruncatedDevicePoints)
{
    // Device x = 100 + trunc(2 (x - 1)), y = 50 + trunc(3 (y + 2)): the corner
    // (0.25, -2.5) maps to 2 x -0.75 = -1.5 and 3 x -0.5 = -1.5, both truncated
    // to -1; the corner (10.25, 7.5) to 18.5 and 28.5, truncated to 18 and 28.
    CRingArray rings;
    AddSquare(rings, 0.25, -2.5, 10);
    RecordingDC dc;
    rings.Draw(&dc, CPoint(100, 50), CDPoint(1, -2), 2, 3);
    ASSERT_EQ(1u, dc.m_Draws.size());
    EXPECT_EQ(DrawCall::POLYGON, dc.m_Draws[0].kind);
    // The origin is added after truncation: -1.5 becomes -1 and gives 99, whereas truncating 100 -
    // 1.5 = 98.5 would give 98.
    ExpectPoints({{99, 49}, {118, 49}, {118, 78}, {99, 78}, {99, 49}}, dc.m_Draws[0].points);
}

TEST(RingDrawTest, RingsOfOneDevicePointAreNotPainted)
{
    CRingArray rings;
    // Corners at 10.1 and 10.4 both truncate to 10 at scale 1, so this ring shrinks to a single
    // device point.
    AddSquare(rings, 10.1, 10.1, 0.3);
    AddSquare(rings, 0, 0, 5);
    RecordingDC dc;
    rings.Draw(&dc, CPoint(0, 0), CDPoint(0, 0), 1, 1);
    ASSERT_EQ(1u, dc.m_Draws.size());
    EXPECT_EQ(DrawCall::POLYGON, dc.m_Draws[0].kind);
    ExpectPoints({{0, 0}, {5, 0}, {5, 5}, {0, 5}, {0, 0}}, dc.m_Draws[0].points);

    // With nothing else in the set, no call may be made at all, not even one with an empty point
    // list.
    CRingArray tiny;
    AddSquare(tiny, 10.1, 10.1, 0.3);
    RecordingDC none;
    tiny.Draw(&none, CPoint(0, 0), CDPoint(0, 0), 1, 1);
    EXPECT_TRUE(none.m_Draws.empty());
}

TEST(RingDrawTest, AnOpenRingMakesEveryRingAPolyline)
{
    CRingArray rings;
    AddSquare(rings, 0, 0, 5);
    // The line does not return to its start, so this ring is open. The square beside it keeps its
    // repeated closing point and is still outlined fully as a polyline of five points.
    rings.AddLine(CDPoint(10, 0), CDPoint(20, 0));
    RecordingDC dc;
    rings.Draw(&dc, CPoint(0, 0), CDPoint(0, 0), 1, 1);
    ASSERT_EQ(2u, dc.m_Draws.size());
    EXPECT_EQ(DrawCall::POLYLINE, dc.m_Draws[0].kind);
    EXPECT_EQ(5u, dc.m_Draws[0].points.size());
    EXPECT_EQ(DrawCall::POLYLINE, dc.m_Draws[1].kind);
    ExpectPoints({{10, 0}, {20, 0}}, dc.m_Draws[1].points);
}

TEST(RingDrawTest, CurvesRunFromTheirStartToTheirEndOnTheCurve)
{
    // Quarter circle of radius 40 about (50, 50) from angle 0 to 90 degrees
    // (flag 1), the same ends taken the long way round (flag 0), and a Bezier.
    tagFIGURE arc;
    arc.nType = FIGURE_ARC;
    arc.p0 = CDPoint(90, 50);
    arc.p1 = CDPoint(50, 50);
    arc.p2 = CDPoint(50, 50);
    arc.p3 = CDPoint(50, 90);
    tagFIGURE bezier;
    bezier.nType = FIGURE_BEZIER;
    bezier.p0 = CDPoint(0, 0);
    bezier.p1 = CDPoint(0, 60);
    bezier.p2 = CDPoint(90, 60);
    bezier.p3 = CDPoint(90, 0);
    struct Case {
        const char* what;
        tagFIGURE figure;
        int direct;
    };
    const Case cases[] = {{"short arc", arc, 1}, {"long arc", arc, 0}, {"bezier", bezier, 0}};
    for (const Case& c : cases) {
        tagFIGURE figure = c.figure;
        figure.nDirect = c.direct;
        CRingArray rings;
        AddOneFigureRing(rings, figure);
        RecordingDC dc;
        rings.Draw(&dc, CPoint(0, 0), CDPoint(0, 0), 1, 1);
        ASSERT_EQ(1u, dc.m_Draws.size()) << c.what;
        const std::vector<POINT>& pts = dc.m_Draws[0].points;
        // A bare chord of two points would pass the end checks below, so at least one point in
        // between is required.
        ASSERT_GE(pts.size(), 3u) << c.what;
        EXPECT_EQ(figure.p0.x, pts.front().x) << c.what;
        EXPECT_EQ(figure.p0.y, pts.front().y) << c.what;
        EXPECT_EQ(figure.p3.x, pts.back().x) << c.what;
        EXPECT_EQ(figure.p3.y, pts.back().y) << c.what;
        double minY = 1e9;
        for (const POINT& p : pts) {
            minY = std::min<double>(minY, p.y);
            if (figure.nType == FIGURE_ARC) {
                // Truncation shifts a point by less than one unit on each axis, so 2 units are
                // enough room.
                EXPECT_NEAR(40, Distance(p, 50, 50), 2.0) << c.what;
                continue;
            }
            // Nearest of a dense sampling of the Bezier.
            double best = 1e9;
            // The curve's speed is at most 3 x 90 = 270 units over the whole parameter range, so
            // neighbouring samples lie within 270 / 4000, about 0.07 units, of each other.
            for (int i = 0; i <= 4000; ++i) {
                const double t = i / 4000.0, s = 1 - t;
                // Terms with a zero coordinate are dropped: p0 altogether, p1 in x and p3 in y. At
                // t = 0.5 this gives (45, 45).
                const double x = 3 * s * t * t * 90 + t * t * t * 90;
                const double y = 3 * s * s * t * 60 + 3 * s * t * t * 60;
                best = std::min(best, Distance(p, x, y));
            }
            EXPECT_LT(best, 2.0) << c.what;
        }
        if (figure.nType == FIGURE_ARC) {
            // The quarter from (90, 50) to (50, 90) stays at y = 50 or more, while the long way
            // round passes the top of the circle at (50, 10). This tells the two senses apart, as
            // their ends are the same.
            EXPECT_EQ(c.direct ? 50 : 10, minY) << c.what;
        }
    }
}

TEST(RingDrawTest, FinelyFlattenedCurveBeyondTheBufferIsDrawnWhole)
{
    // Radius 8e6 device units at one unit of tolerance: several thousand points
    // from one figure, more than the first buffer holds.
    const double r = 8000;
    CRingArray rings;
    rings.AddEllipse(CDPoint(0, 0), r, r, 0);
    RecordingDC dc;
    rings.Draw(&dc, CPoint(0, 0), CDPoint(0, 0), 1000, 1000);
    ASSERT_EQ(1u, dc.m_Draws.size());
    EXPECT_EQ(DrawCall::POLYLINE, dc.m_Draws[0].kind);
    const std::vector<POINT>& pts = dc.m_Draws[0].points;
    // A chord one unit off a circle of radius 8e6 spans about sqrt(8 / 8e6) = 0.001 radian, so a
    // full turn takes some 6283 chords.
    ASSERT_GT(pts.size(), 4000u);
    EXPECT_EQ(pts.front().x, pts.back().x);
    EXPECT_EQ(pts.front().y, pts.back().y);
    double turned = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        ASSERT_NEAR(r * 1000, Distance(pts[i], 0, 0), 2.0) << "point " << i;
        // Adds the signed angle between neighbouring radii from their cross and dot products. The
        // casts come first because products near 6.4e13 do not fit in a LONG.
        if (i > 0)
            turned += std::atan2(static_cast<double>(pts[i - 1].x) * pts[i].y - static_cast<double>(pts[i - 1].y) * pts[i].x,
                                 static_cast<double>(pts[i - 1].x) * pts[i].x + static_cast<double>(pts[i - 1].y) * pts[i].y);
    }
    // One full turn in either sense. A circle run twice would give 4 PI, and one run out and back
    // would give 0.
    EXPECT_NEAR(2 * PI, std::fabs(turned), 1e-6);
}

TEST(RingDrawTest, HoleStaysUnpaintedUnderAlternateFill)
{
    const int side = 48;
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    BITMAPINFO info;
    std::memset(&info, 0, sizeof(info));
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = side;
    // A negative height makes the bitmap top-down, so row y starts at bits[y * side] as the lambda
    // below assumes.
    info.bmiHeader.biHeight = -side;
    info.bmiHeader.biPlanes = 1;
    // At 32 bits a pixel is exactly one DWORD and rows need no padding, which lets the pixels be
    // indexed as a plain array.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    DWORD* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
    ASSERT_NE(nullptr, bitmap);
    const HBITMAP old = dc.SelectObject(bitmap);
    dc.PatBlt(0, 0, side, side, WHITENESS);
    dc.SelectStockObject(BLACK_PEN);
    dc.SelectStockObject(BLACK_BRUSH);
    // Both squares run in the same sense, so a winding fill would paint the inner one too.
    // Alternate fill leaves it out because it is enclosed twice.
    dc.SetPolyFillMode(ALTERNATE);

    // At 2 pixels per unit: outer square 4..44, hole 16..32.
    CRingArray rings;
    AddSquare(rings, 2, 2, 20);
    AddSquare(rings, 8, 8, 8);
    // The hole appears only if both rings go to GDI in one polygon call. Painted one after the
    // other, the inner square would come out black.
    rings.Draw(&dc, CPoint(0, 0), CDPoint(0, 0), 2, 2);
    // GDI may still hold batched drawing, so it has to be flushed before the bits are read
    // directly.
    GdiFlush();
    auto black = [&](int x, int y) { return (bits[y * side + x] & 0xFFFFFF) == 0; };
    // x = 10 and x = 38 lie in the bands 4..16 and 32..44 on either side of the hole, x = 24 in
    // its middle, and the last two points outside the outer square.
    EXPECT_TRUE(black(10, 24));
    EXPECT_TRUE(black(38, 24));
    EXPECT_FALSE(black(24, 24));
    EXPECT_FALSE(black(2, 2));
    EXPECT_FALSE(black(46, 24));

    // The bitmap has to be out of the context before it can be deleted.
    dc.SelectObject(old);
    DeleteObject(bitmap);
}

namespace {

// Handles drawn through a renderer at 2 pixels per millimetre from the page origin.
class KnotDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        // 1280 / 320 is 4, and the show scale of 0.5 brings it to the 2 pixels per millimetre that
        // Centres and the expected arms count on.
        m_out.SetDeviceRes(320, 1280);
        m_out.SetShowScale(0.5);
        m_out.SetClientOrg(CDPoint(0, 0));
        // Red differs from the blue of the nodes, so a handle painted with the wrong brush shows
        // up.
        m_hCallerBrush = CreateSolidBrush(RGB(255, 0, 0));
        m_dc.SelectObject(m_hCallerBrush);
        m_hCallerPen = static_cast<HPEN>(GetCurrentObject(m_dc, OBJ_PEN));
    }

    void TearDown() override
    {
        // Takes the fixture's brush out of the context first, as a selected brush must not be
        // deleted.
        m_dc.SelectStockObject(WHITE_BRUSH);
        DeleteObject(m_hCallerBrush);
    }

    void Draw(CRingArray& rings) { rings.DrawKnotRing(&m_dc, &m_out, CDRect(-1000, -1000, 1000, 1000)); }

    // The handle centres in millimetres.
    std::vector<CDPoint> Centres() const
    {
        // Half the sum of two opposite edges is the centre in pixels, and half of that again is
        // millimetres, hence the 4.0: edges at 18 and 22 give 10.
        std::vector<CDPoint> out;
        for (const RectangleCall& h : m_dc.m_Rectangles)
            out.push_back(CDPoint((h.rect.left + h.rect.right) / 4.0, (h.rect.top + h.rect.bottom) / 4.0));
        return out;
    }

    // Handles are matched in drawing order, so the order is part of what is checked. The tolerance
    // of 0.5 mm is one pixel.
    void ExpectCentres(const std::vector<CDPoint>& expected)
    {
        const std::vector<CDPoint> actual = Centres();
        ASSERT_EQ(expected.size(), actual.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_NEAR(expected[i].x, actual[i].x, 0.5) << "handle " << i;
            EXPECT_NEAR(expected[i].y, actual[i].y, 0.5) << "handle " << i;
        }
    }

    RecordingDC m_dc;
    CDrawOutput m_out;
    HBRUSH m_hCallerBrush = nullptr;
    // Only borrowed from the context, so unlike the brush it is not deleted in TearDown.
    HPEN m_hCallerPen = nullptr;
};

} // namespace

TEST_F(KnotDraw, BezierShowsNodesControlPointsAndDashedArms)
{
    tagFIGURE bezier;
    bezier.nType = FIGURE_BEZIER;
    bezier.p0 = CDPoint(10, 10);
    bezier.p1 = CDPoint(10, 30);
    bezier.p2 = CDPoint(30, 30);
    bezier.p3 = CDPoint(30, 10);
    CRingArray rings;
    AddOneFigureRing(rings, bezier);
    Draw(rings);

    ExpectCentres({bezier.p0, bezier.p1, bezier.p2, bezier.p3});
    // Repeated here because a failed assertion inside ExpectCentres leaves only that helper, and
    // the indices below need four records.
    ASSERT_EQ(4u, m_dc.m_Rectangles.size());
    // Nodes in a solid blue brush, control points in the caller's.
    for (int i : {0, 3}) {
        EXPECT_EQ(static_cast<UINT>(BS_SOLID), m_dc.m_Rectangles[i].look.lbStyle);
        EXPECT_EQ(RGB(0, 0, 255), m_dc.m_Rectangles[i].look.lbColor);
    }
    EXPECT_EQ(m_hCallerBrush, m_dc.m_Rectangles[1].brush);
    EXPECT_EQ(m_hCallerBrush, m_dc.m_Rectangles[2].brush);

    ASSERT_EQ(2u, m_dc.m_Lines.size());
    // Each arm starts at a node and ends at its own control point, p0 to p1 and p3 to p2, in
    // pixels: (10, 30) becomes (20, 60).
    const POINT arms[2][2] = {{{20, 20}, {20, 60}}, {{60, 20}, {60, 60}}};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(PS_DASH, m_dc.m_Lines[i].pen.lopnStyle);
        EXPECT_EQ(RGB(0, 0, 255), m_dc.m_Lines[i].pen.lopnColor);
        EXPECT_EQ(arms[i][0].x, m_dc.m_Lines[i].from.x);
        EXPECT_EQ(arms[i][0].y, m_dc.m_Lines[i].from.y);
        EXPECT_EQ(arms[i][1].x, m_dc.m_Lines[i].to.x);
        EXPECT_EQ(arms[i][1].y, m_dc.m_Lines[i].to.y);
    }
    // Drawing must put back the objects the caller had selected.
    EXPECT_EQ(m_hCallerBrush, GetCurrentObject(m_dc, OBJ_BRUSH));
    EXPECT_EQ(m_hCallerPen, GetCurrentObject(m_dc, OBJ_PEN));
}

TEST_F(KnotDraw, EllipseShowsItsStartAndTheEndsOfBothAxes)
{
    const CDPoint c(60, 50);
    const double a = 20, b = 8;
    for (double q : {0.3, PI / 2}) {
        // The context is shared by the passes of the loop, so handles of the previous one would be
        // counted again.
        m_dc.m_Rectangles.clear();
        CRingArray rings;
        rings.AddEllipse(c, a, b, q);
        Draw(rings);
        const CDPoint u(std::cos(q), std::sin(q));
        const CDPoint v(-std::sin(q), std::cos(q));
        const CDPoint start = c + u * a;
        // The ellipse starts and ends at the tip of its first axis, so that point appears three
        // times. For q = PI / 2 it is (60, 70), and the next tip, c + v * b, is (52, 50).
        ExpectCentres({start, c + u * a, c + v * b, c - u * a, c - v * b, start});
    }
}

TEST_F(KnotDraw, ArcShowsItsMiddleInTheSenseOfItsFlag)
{
    const CDPoint c(50, 50);
    const double r = 20, h = r / std::sqrt(2.0);
    struct Case {
        int direct;
        CDPoint middle;
    };
    // Both arcs join the same ends, and their middles lie opposite each other at 45 degrees: 20 /
    // sqrt(2) is 14.14, giving about (64.14, 64.14) and (35.86, 35.86).
    const Case cases[] = {{1, CDPoint(50 + h, 50 + h)}, {0, CDPoint(50 - h, 50 - h)}};
    for (const Case& k : cases) {
        m_dc.m_Rectangles.clear();
        tagFIGURE arc;
        arc.nType = FIGURE_ARC;
        arc.p0 = CDPoint(70, 50);
        arc.p1 = c;
        arc.p2 = c;
        arc.p3 = CDPoint(50, 70);
        arc.nDirect = k.direct;
        CRingArray rings;
        AddOneFigureRing(rings, arc);
        Draw(rings);
        ExpectCentres({arc.p0, k.middle, arc.p3});
    }
}

} // namespace ringdrawtest
