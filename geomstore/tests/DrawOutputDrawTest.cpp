/*
 * Runs CDrawOutput against a RecordingDC and compares the logged GDI calls with values worked out
 * by hand. A test that draws in page millimetres first sets resolution, scale and origin, because
 * these fix how millimetres become device units. It then either puts rings into the output's
 * buffer and flushes them with DrawOut or DrawArrowOut, or calls a shape method that needs no
 * flush. Polylines and polygons are logged in m_Draws; single lines, rectangles and texts in
 * m_Lines, m_Rectangles and m_Texts.
 */
#include <geomstore/DrawOutput.h>
#include <geomstore/RingArray.h>

#include <classlib/Gdi.h>
#include <testkit/RecordingDC.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using testkit::DrawCall;
using testkit::LineCall;
using testkit::RecordingDC;

namespace drawoutputdrawtest {

// Large enough that no shape drawn with it here is cut, so expected points are plain conversions
// of the page coordinates.
const CDRect WIDE_CLIP(-1000.0, -1000.0, 1000.0, 1000.0);

// 320 mm, 1280 pixels: 4 pixels per millimetre at scale 1, from the page origin.
void UseTestScreen(CDrawOutput& out, double scale)
{
    out.SetDeviceRes(320, 1280);
    out.SetShowScale(scale);
    out.SetClientOrg(CDPoint(0, 0));
}

// Device steps at 254 per inch: 10 steps per millimetre, exact.
void UseTenStepsPerMillimetre(CDrawOutput& out)
{
    // Mode 5 makes the cutter resolution count instead of the screen's: 254 / 25.4 = 10 steps per
    // millimetre, so 2 mm becomes 20.
    out.SetDrawStatus(5);
    out.SetCutterResolutionDPI(254, 254);
    out.SetClientOrg(CDPoint(0, 0));
}

void AddBox(CRingArray& rings, double left, double top, double right, double bottom)
{
    CDRect box(left, top, right, bottom);
    rings.Add(box, nullptr);
}

void AddFigureRing(CRingArray& rings, const tagFIGURE& figure)
{
    // A path of one line figure gives an open ring, unlike AddBox, whose rings come back to their
    // first corner.
    CFigureArray path;
    path.Add(figure);
    rings.AddNewRing(path);
}

void ExpectPoints(const std::vector<POINT>& expected, const std::vector<POINT>& actual, const char* what)
{
    ASSERT_EQ(expected.size(), actual.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(expected[i].x, actual[i].x) << what << " point " << i;
        EXPECT_EQ(expected[i].y, actual[i].y) << what << " point " << i;
    }
}

void ExpectLine(const LineCall& line, POINT from, POINT to)
{
    EXPECT_EQ(from.x, line.from.x);
    EXPECT_EQ(from.y, line.from.y);
    EXPECT_EQ(to.x, line.to.x);
    EXPECT_EQ(to.y, line.to.y);
}

TEST(DrawOutputFlush, OneGdiCallPerFlushChosenByModeFillAndCount)
{
    // Fill chooses polygon over polyline, and a second ring chooses the poly-poly form. Modes 2
    // and 5 expect no call at all, so the kind in those rows is only a filler that the loop never
    // compares.
    struct Case {
        int mode;
        int fill;
        int rings;
        int calls;
        DrawCall::Kind kind;
    };
    const Case cases[] = {
        {0, 0, 1, 1, DrawCall::POLYLINE},    {0, 0, 2, 1, DrawCall::POLYPOLYLINE},
        {0, 1, 1, 1, DrawCall::POLYGON},     {0, 1, 2, 1, DrawCall::POLYPOLYGON},
        {1, 0, 2, 1, DrawCall::POLYPOLYLINE}, {2, 0, 2, 0, DrawCall::POLYLINE},
        {5, 1, 2, 0, DrawCall::POLYLINE},
    };
    for (const Case& c : cases) {
        CDrawOutput out;
        UseTestScreen(out, 1.0);
        // Both the screen and the cutter resolution are set before the mode, so the same setup
        // serves every row of the table.
        out.SetCutterResolutionDPI(254, 254);
        out.SetDrawStatus(c.mode);
        out.SetFillOut(c.fill);
        CRingArray rings;
        AddBox(rings, 1, 1, 5, 5);
        if (c.rings > 1)
            AddBox(rings, 6, 1, 9, 5);
        RecordingDC dc;
        out.DrawRing(&dc, WIDE_CLIP, rings);
        EXPECT_EQ(0, out.IsBuffEmpty());
        // DrawOut has to empty the buffer even in the modes where it draws nothing; otherwise
        // rings of one flush would turn up in the next.
        EXPECT_EQ(0, out.DrawOut(&dc));
        EXPECT_EQ(1, out.IsBuffEmpty()) << "mode " << c.mode;
        ASSERT_EQ(static_cast<size_t>(c.calls), dc.m_Draws.size()) << "mode " << c.mode << " fill " << c.fill;
        if (c.calls == 0)
            continue;
        EXPECT_EQ(c.kind, dc.m_Draws[0].kind) << "mode " << c.mode << " fill " << c.fill;
        // One count is logged per polyline, so the size of counts is the number of rings that
        // reached the single call.
        EXPECT_EQ(static_cast<size_t>(c.rings), dc.m_Draws[0].counts.size());
    }
}

TEST(DrawOutputFlush, RingOfOnePointIsMarkedOnlyOnTheScreen)
{
    for (int mode : {0, 1}) {
        CDrawOutput out;
        UseTestScreen(out, 1.0);
        out.SetDrawStatus(mode);
        CRingArray rings;
        // Both ends of the line are the same point, so the ring shrinks to one device point, 10 mm
        // * 4 = 40 on each axis, which a polyline could not show.
        AddFigureRing(rings, MakeLineFigure(CDPoint(10, 10), CDPoint(10, 10)));
        RecordingDC dc;
        out.DrawRing(&dc, WIDE_CLIP, rings);
        out.DrawOut(&dc);
        if (mode == 1) {
            EXPECT_TRUE(dc.m_Draws.empty()) << "printing leaves the point out";
            continue;
        }
        // Half-side 3 pixels of the device at scale 1 (0.75 mm) about (40, 40).
        ASSERT_EQ(1u, dc.m_Draws.size());
        EXPECT_EQ(DrawCall::POLYPOLYLINE, dc.m_Draws[0].kind);
        // The cross is two separate strokes of two points each, which is why a single ring gives a
        // POLYPOLYLINE here.
        EXPECT_EQ((std::vector<INT>{2, 2}), dc.m_Draws[0].counts);
        ExpectPoints({{37, 37}, {43, 43}, {37, 43}, {43, 37}}, dc.m_Draws[0].points, "cross");
    }
}

// A run that leaves the rectangle and comes back in keeps both visible parts.
TEST(DrawOutputFlush, ClippedRunBreaksWhereItLeavesTheRectangle)
{
    CDrawOutput out;
    UseTenStepsPerMillimetre(out);
    // The third point lies outside, so the side down from (8, 2) ends at y = 10, device (80, 100).
    // The next side is wholly outside, and the last one comes back in at (4, 10), device (40,
    // 100). That leaves runs of three and two points.
    CDPoint run[] = {CDPoint(2, 2), CDPoint(8, 2), CDPoint(8, 20), CDPoint(4, 20), CDPoint(4, 5)};
    RecordingDC dc;
    out.DrawPolyline(&dc, run, 5, CDRect(0.0, 0.0, 10.0, 10.0));
    // DrawArrowOut draws the buffered runs even in mode 5, where DrawOut is expected to draw
    // nothing, and it empties the buffer as well. The arrows themselves are checked in the next
    // test.
    EXPECT_EQ(1, out.DrawArrowOut(&dc));
    ASSERT_EQ(1u, dc.m_Draws.size());
    EXPECT_EQ(DrawCall::POLYPOLYLINE, dc.m_Draws[0].kind);
    EXPECT_EQ((std::vector<INT>{3, 2}), dc.m_Draws[0].counts);
    ExpectPoints({{20, 20}, {80, 20}, {80, 100}, {40, 100}, {40, 50}}, dc.m_Draws[0].points, "runs");
    EXPECT_EQ(1, out.IsBuffEmpty());
}

TEST(DrawOutputFlush, ArrowsOnlyOnSegmentsLongerThanTheRootOfForty)
{
    CDrawOutput out;
    RecordingDC dc;
    // 36 squared units: no arrow; 400: arrow; 41: arrow.
    POINT run[] = {{0, 0}, {6, 0}, {6, 20}, {10, 25}};
    // This overload takes device points directly, so no resolution or scale is set up.
    EXPECT_EQ(0, out.DrawArrowOut(&dc, run, 4));
    ASSERT_EQ(4u, dc.m_Lines.size());
    // Each arrow is two strokes from the middle of its segment: (6, 0) to (6, 20) gives the tip
    // (6, 10), and (6, 20) to (10, 25) gives (8, 22), with 22.5 cut to 22. The stroke ends 3 and 8
    // are not symmetrical about 6, so a change in rounding shows here.
    ExpectLine(dc.m_Lines[0], {6, 10}, {3, 5});
    ExpectLine(dc.m_Lines[1], {6, 10}, {8, 5});
    ExpectLine(dc.m_Lines[2], {8, 22}, {2, 19});
    ExpectLine(dc.m_Lines[3], {8, 22}, {5, 16});
}

TEST(DrawOutputFlush, StartPointsAreMarkedAndTheBufferKept)
{
    CDrawOutput out;
    UseTestScreen(out, 1.0);
    CRingArray rings;
    AddBox(rings, 10, 10, 20, 20);
    AddFigureRing(rings, MakeLineFigure(CDPoint(30, 5), CDPoint(40, 5)));
    RecordingDC dc;
    out.DrawRing(&dc, WIDE_CLIP, rings);
    EXPECT_EQ(1, out.DrawStartPt(&dc, 7));
    // The text size is asked of the same device, so the expected positions hold for whatever font
    // it has selected.
    const CSize extent = dc.GetTextExtent("7", 1);
    ASSERT_EQ(4u, dc.m_Lines.size());
    // The marks stand on the first point of each ring: the box starts at (10, 10) mm, pixel (40,
    // 40), and the line at (30, 5) mm, pixel (120, 20). Arms reach 5 pixels each way, and the
    // number sits above and to the left with a gap of 5.
    ExpectLine(dc.m_Lines[0], {35, 35}, {45, 45});
    ExpectLine(dc.m_Lines[1], {35, 45}, {45, 35});
    ExpectLine(dc.m_Lines[2], {115, 15}, {125, 25});
    ExpectLine(dc.m_Lines[3], {115, 25}, {125, 15});
    ASSERT_EQ(2u, dc.m_Texts.size());
    EXPECT_EQ("7", dc.m_Texts[0].text);
    EXPECT_EQ(40 - extent.cx - 5, dc.m_Texts[0].at.x);
    EXPECT_EQ(40 - extent.cy - 5, dc.m_Texts[0].at.y);
    EXPECT_EQ(120 - extent.cx - 5, dc.m_Texts[1].at.x);
    // Marking start points must not use up the rings, so they can still be flushed afterwards.
    EXPECT_EQ(0, out.IsBuffEmpty());
}

// Enough points in one polyline and enough polylines to outgrow both buffers.
TEST(DrawOutputFlush, BuffersGrowForFinelyFlattenedCurvesAndManyRings)
{
    CDrawOutput out;
    UseTestScreen(out, 10000.0); // 40000 pixels per millimetre
    CRingArray rings;
    const CDPoint centre(500, 500);
    // A radius of 500 mm at 40000 pixels per millimetre is 2e7 pixels, with the centre at (2e7,
    // 2e7), still well inside the 32-bit range of POINT. The ellipse is added first, so it is
    // polyline 0.
    rings.AddEllipse(centre, 500, 500, 0);
    for (int i = 0; i < 1500; ++i)
        AddBox(rings, i, 0, i + 0.5, 0.5);
    RecordingDC dc;
    out.DrawQuickRing(&dc, rings);
    out.DrawOut(&dc);
    ASSERT_EQ(1u, dc.m_Draws.size());
    const DrawCall& call = dc.m_Draws[0];
    ASSERT_EQ(1501u, call.counts.size());
    ASSERT_GT(call.counts[0], 8192);
    // A box is four corners plus the first one again. ASSERT stops at the first wrong ring instead
    // of reporting up to 1500 of them.
    for (int i = 1; i < 1501; ++i)
        ASSERT_EQ(5, call.counts[i]) << "ring " << i;
    for (int i = 0; i < call.counts[0]; ++i) {
        const double r = std::hypot(call.points[i].x - 2e7, call.points[i].y - 2e7);
        // Points that were lost or overwritten while a buffer grew would fall off the circle; 2
        // pixels allow for rounding.
        ASSERT_NEAR(2e7, r, 2.0) << "point " << i;
    }
}

TEST(DrawOutputShapes, StarAndRegularPolygonCorners)
{
    CDrawOutput out;
    UseTenStepsPerMillimetre(out);
    RecordingDC dc;
    out.DrawRegPolygon(&dc, WIDE_CLIP, CDPoint(20, 20), CDPoint(30, 20), 4);
    ASSERT_EQ(4u, dc.m_Lines.size());
    // The corner given, (30, 20) mm, comes first and is repeated at the end, so that each side i
    // runs from corners[i] to corners[i + 1].
    const POINT corners[5] = {{300, 200}, {200, 300}, {100, 200}, {200, 100}, {300, 200}};
    for (int i = 0; i < 4; ++i)
        ExpectLine(dc.m_Lines[i], corners[i], corners[i + 1]);

    // Without this the four polygon sides would still be in m_Lines and spoil the count of ten.
    dc.Clear();
    out.DrawStar(&dc, WIDE_CLIP, CDPoint(20, 20), CDPoint(20, 10), 5, 4.0);
    ASSERT_EQ(10u, dc.m_Lines.size());
    for (size_t i = 0; i < dc.m_Lines.size(); ++i) {
        const double r = std::hypot(dc.m_Lines[i].to.x - 200.0, dc.m_Lines[i].to.y - 200.0);
        EXPECT_NEAR(i % 2 == 0 ? 40.0 : 100.0, r, 1.0) << "point " << i + 1;
    }
    EXPECT_EQ(200, dc.m_Lines[9].to.x);
    EXPECT_EQ(100, dc.m_Lines[9].to.y);
}

TEST(DrawOutputShapes, ArcFromTheCentreDrawsNothing)
{
    CDrawOutput out;
    UseTestScreen(out, 1.0);
    RecordingDC dc;
    // A start point practically at the centre gives no direction to begin from, and in the next
    // call one radius is practically zero. The third call has neither problem and must draw, which
    // shows that the empty log is not caused by the setup.
    out.DrawEllipseArc(&dc, WIDE_CLIP, CDPoint(5, 5), 3, 2, 0, CDPoint(5.000001, 5), CDPoint(8, 5));
    out.DrawEllipseArc(&dc, WIDE_CLIP, CDPoint(5, 5), 3, 0.000001, 0, CDPoint(8, 5), CDPoint(2, 5));
    EXPECT_TRUE(dc.m_Draws.empty());
    out.DrawEllipseArc(&dc, WIDE_CLIP, CDPoint(5, 5), 3, 2, 0, CDPoint(8, 5), CDPoint(2, 5));
    EXPECT_EQ(1u, dc.m_Draws.size());
}

TEST(DrawOutputShapes, SelectionFrameFilledOrHollow)
{
    for (int filled : {0, 1}) {
        CDrawOutput out;
        UseTestScreen(out, 1.0); // handle 5 pixels: 1.25 mm
        RecordingDC dc;
        // The handles are compared again at the end: a temporary pen or brush left selected would
        // change everything the caller draws later.
        const HGDIOBJ hPen = GetCurrentObject(dc, OBJ_PEN);
        const HGDIOBJ hBrush = GetCurrentObject(dc, OBJ_BRUSH);
        out.DrawSlctRect(&dc, WIDE_CLIP, CDRect(10.0, 10.0, 20.0, 20.0), filled);
        ASSERT_EQ(8u, dc.m_Rectangles.size());
        for (const testkit::RectangleCall& handle : dc.m_Rectangles) {
            EXPECT_EQ(filled ? static_cast<UINT>(BS_SOLID) : static_cast<UINT>(BS_NULL), handle.look.lbStyle);
            if (filled) {
                EXPECT_EQ(RGB(255, 0, 0), handle.look.lbColor);
            }
        }
        // The frame about (10 - 0.625) mm: pixels 37.5 rounds to 38 at the top left.
        EXPECT_EQ(38, dc.m_Lines[0].from.x);
        EXPECT_EQ(38, dc.m_Lines[0].from.y);
        ASSERT_EQ(filled ? 6u : 4u, dc.m_Lines.size());
        if (filled) {
            // Filled frames also get a cross at the middle, (15, 15) mm or pixel (60, 60), with
            // arms of 5 pixels; it follows the four frame sides in the log.
            ExpectLine(dc.m_Lines[4], {55, 60}, {65, 60});
            EXPECT_EQ(RGB(255, 0, 0), dc.m_Lines[4].pen.lopnColor);
            EXPECT_EQ(2, dc.m_Lines[5].pen.lopnWidth.x);
        }
        EXPECT_EQ(hPen, GetCurrentObject(dc, OBJ_PEN));
        EXPECT_EQ(hBrush, GetCurrentObject(dc, OBJ_BRUSH));
    }
}

TEST(DrawOutputShapes, BackgroundGridSkipsStepsOfTwoPixelsAndDrawsWhiteBlack)
{
    struct Case {
        double step;
        unsigned long colour;
        size_t lines;
        COLORREF pen;
    };
    // The grid test ignores the show scale: 0.5 mm is 2 pixels at any zoom.
    const Case cases[] = {{0.5, RGB(255, 0, 0), 0, 0}, {1.0, RGB(255, 0, 0), 10, RGB(255, 0, 0)},
                          {1.0, RGB(255, 255, 255), 10, RGB(0, 0, 0)}};
    for (const Case& c : cases) {
        CDrawOutput out;
        UseTestScreen(out, 25.0);
        tagBACKGRID grid = {};
        // At 4 pixels per millimetre a step of 0.5 mm is 2 pixels and is skipped, although scale
        // 25 would spread it over 50. A step of 1 mm passes at 4 pixels.
        grid.dHorzLineDist = c.step;
        grid.dVertLineDist = c.step;
        grid.ptOrigin = CDPoint(0.5, 0.25);
        RecordingDC dc;
        const HGDIOBJ hPen = GetCurrentObject(dc, OBJ_PEN);
        out.DrawBackGrid(&dc, CDRect(0.0, 0.0, 10.0, 10.0), CDRect(0.0, 0.0, 5.0, 5.0), grid, c.colour);
        ASSERT_EQ(c.lines, dc.m_Lines.size()) << "step " << c.step;
        EXPECT_EQ(hPen, GetCurrentObject(dc, OBJ_PEN));
        if (c.lines == 0)
            continue;
        EXPECT_EQ(c.pen, dc.m_Lines[0].pen.lopnColor);
        // Rows at y = 0.25 + k for k = 0 to 4, across the second rectangle (100 pixels a millimetre).
        ExpectLine(dc.m_Lines[0], {0, 25}, {500, 25});
        ExpectLine(dc.m_Lines[4], {0, 425}, {500, 425});
        ExpectLine(dc.m_Lines[5], {50, 0}, {50, 500});
    }
}

} // namespace drawoutputdrawtest
