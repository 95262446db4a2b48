/*
 * Lets CDrawOutput draw on a real memory bitmap and judges the pixels that result. PixelCanvas
 * prepares a fresh white bitmap, a device context and an output at 2 pixels per millimetre for
 * each test, so 32 mm of page fill the 64 pixels. Simple shapes are compared exactly, Picture
 * against BlackRect, while curves go through ExpectPixelsAlong, which allows 2 pixels either way.
 * Rings drawn with DrawRing reach the bitmap only after DrawOut.
 */
#include "CurveSamples.h"

#include <geomstore/DrawOutput.h>
#include <geomstore/RingArray.h>

#include <classlib/Gdi.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Also serves as the row stride in m_pBits: rows of 32-bit pixels need no padding, so pixel (x, y)
// is at y * SIDE + x.
const int SIDE = 64;

// A white 64 x 64 memory bitmap with the stock black pen and brush selected,
// whose pixels are read straight from the DIB section.
class PixelCanvas : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dc.CreateCompatibleDC(nullptr));
        BITMAPINFO info;
        std::memset(&info, 0, sizeof(info));
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = SIDE;
        info.bmiHeader.biHeight = -SIDE; // top-down rows
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        // The bitmap owns the memory m_pBits points to, so the pointer is good only until
        // DeleteObject in TearDown.
        m_hBitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_pBits), nullptr, 0);
        ASSERT_NE(nullptr, m_hBitmap);
        // The previous bitmap is kept because a bitmap cannot be deleted while it is selected into
        // a device context.
        m_hOldBitmap = m_dc.SelectObject(m_hBitmap);
        m_dc.PatBlt(0, 0, SIDE, SIDE, WHITENESS);
        m_dc.SelectStockObject(BLACK_PEN);
        m_dc.SelectStockObject(BLACK_BRUSH);

        // 2 pixels per millimetre from the page origin.
        m_out.SetDeviceRes(320, 1280);
        // 1280 pixels over 320 mm are 4 per millimetre, and the scale of 0.5 halves that to 2.
        m_out.SetShowScale(0.5);
        m_out.SetClientOrg(CDPoint(0, 0));
    }

    // Runs even when an ASSERT in SetUp failed, so the bitmap may still be null here.
    void TearDown() override
    {
        if (m_hBitmap) {
            m_dc.SelectObject(m_hOldBitmap);
            DeleteObject(m_hBitmap);
        }
    }

    // GDI may hold drawing calls back in a batch, so they are flushed before the memory is read.
    // The mask drops the unused top byte of the pixel. There is no range check: x and y must lie
    // within 0 to SIDE - 1.
    bool IsBlack(int x, int y)
    {
        GdiFlush();
        return (m_pBits[y * SIDE + x] & 0xFFFFFF) == 0;
    }

    // The black pixels as rows of '#' and '.', for comparison with a drawn picture.
    std::string BlackRect(int left, int top, int right, int bottom)
    {
        // Right and bottom are exclusive, so BlackRect(0, 0, 0, 0) is an entirely white picture.
        std::string expected;
        for (int y = 0; y < SIDE; ++y) {
            for (int x = 0; x < SIDE; ++x)
                expected += (x >= left && x < right && y >= top && y < bottom) ? '#' : '.';
            expected += '\n';
        }
        return expected;
    }

    // Anything not fully black counts as '.', so this is of use only for black drawing. The line
    // breaks make a failed comparison readable row by row.
    std::string Picture()
    {
        std::string actual;
        for (int y = 0; y < SIDE; ++y) {
            for (int x = 0; x < SIDE; ++x)
                actual += IsBlack(x, y) ? '#' : '.';
            actual += '\n';
        }
        return actual;
    }

    // Every point of the curve (in pixels) has a black pixel within 2 pixels,
    // and every black pixel lies within 2 pixels of the curve: one pixel of
    // flattening, half a pixel of rounding and half of the raster.
    void ExpectPixelsAlong(const std::vector<CDPoint>& curve, const std::string& what)
    {
        const double reach = 2.0;
        int uncovered = 0;
        for (const CDPoint& p : curve) {
            bool found = false;
            // The 5 x 5 square about the truncated point holds every pixel that can be in reach;
            // the hypot test then trims it to a circle. The bounds are tested before IsBlack,
            // which would otherwise read outside the bitmap.
            for (int y = static_cast<int>(p.y) - 2; y <= static_cast<int>(p.y) + 2 && !found; ++y)
                for (int x = static_cast<int>(p.x) - 2; x <= static_cast<int>(p.x) + 2 && !found; ++x)
                    found = x >= 0 && y >= 0 && x < SIDE && y < SIDE && IsBlack(x, y)
                            && std::hypot(x - p.x, y - p.y) <= reach;
            uncovered += found ? 0 : 1;

        }
        EXPECT_EQ(0, uncovered) << what << ": curve points without a pixel";
        int stray = 0;
        // The opposite direction: the first loop finds gaps in the curve, this one finds pixels
        // that do not belong to it. The distance is taken to the segments between samples, so
        // samples may be spaced widely.
        for (int y = 0; y < SIDE; ++y)
            for (int x = 0; x < SIDE; ++x)
                if (IsBlack(x, y) && curvesamples::DistToPolyline(CDPoint(x, y), curve) > reach)
                    ++stray;
        EXPECT_EQ(0, stray) << what << ": pixels off the curve";
    }

    CDC m_dc;
    CDrawOutput m_out;
    HBITMAP m_hBitmap = nullptr;
    HBITMAP m_hOldBitmap = nullptr;
    DWORD* m_pBits = nullptr;
};

} // namespace

TEST_F(PixelCanvas, HandleFillsItsSquare)
{
    // Centre (10, 10), side 4: the square 8..12 mm is pixels 16..23.
    m_out.DrawHandle(&m_dc, CDRect(0.0, 0.0, 30.0, 30.0), CDPoint(10, 10), 4.0);
    EXPECT_EQ(BlackRect(16, 16, 24, 24), Picture());
}

TEST_F(PixelCanvas, HandleIsCutByTheClipRectangle)
{
    // The clip ends at x = 10 mm, pixel 20, so only the left half of the 16 to 23 square is left.
    m_out.DrawHandle(&m_dc, CDRect(0.0, 0.0, 10.0, 30.0), CDPoint(10, 10), 4.0);
    EXPECT_EQ(BlackRect(16, 16, 20, 24), Picture());
}

TEST_F(PixelCanvas, HandleOutsideTheClipDrawsNothing)
{
    m_out.DrawHandle(&m_dc, CDRect(20.0, 20.0, 30.0, 30.0), CDPoint(10, 10), 4.0);
    EXPECT_EQ(BlackRect(0, 0, 0, 0), Picture());
}

TEST_F(PixelCanvas, HandleTakesPixelsInTheOutputModes)
{
    // At 10 steps per millimetre the square would begin at 80, off the canvas; the expected
    // picture shows that handles keep to the screen scale in this mode.
    m_out.SetDrawStatus(2);
    m_out.SetCutterResolutionDPI(254, 254);
    m_out.DrawHandle(&m_dc, CDRect(0.0, 0.0, 30.0, 30.0), CDPoint(10, 10), 4.0);
    EXPECT_EQ(BlackRect(16, 16, 24, 24), Picture());
    tagCUTOUTPARA para;
    m_out.GetCutOutPara(&para);
    // A handle is not part of the output, so it must leave the extents untouched, unlike the line
    // in LineInDeviceStepsWidensTheExtents.
    EXPECT_EQ(0, para.nExtentValid);
}

TEST_F(PixelCanvas, LineIsClippedToTheRectangle)
{
    // From 2.5 mm to 25 mm at y = 5 mm; the clip ends it at 20 mm, pixel 40,
    // which LineTo leaves out.
    m_out.DrawLine(&m_dc, CDRect(0.0, 0.0, 20.0, 20.0), CDPoint(2.5, 5), CDPoint(25, 5));
    EXPECT_EQ(BlackRect(5, 10, 40, 11), Picture());
}

TEST_F(PixelCanvas, LineOutsideTheClipDrawsNothing)
{
    m_out.DrawLine(&m_dc, CDRect(0.0, 0.0, 20.0, 20.0), CDPoint(25, 1), CDPoint(30, 8));
    EXPECT_EQ(BlackRect(0, 0, 0, 0), Picture());
}

TEST_F(PixelCanvas, LineInDeviceStepsWidensTheExtents)
{
    m_out.SetDrawStatus(5);
    m_out.SetCutterResolutionDPI(254, 254); // 10 steps per mm
    // From (1, 3) to (4, 3) mm is steps 10 to 40 at y = 30. The extents include the end point 40,
    // although LineTo leaves that pixel white.
    m_out.DrawLine(&m_dc, CDRect(0.0, 0.0, 20.0, 20.0), CDPoint(1, 3), CDPoint(4, 3));
    EXPECT_EQ(BlackRect(10, 30, 40, 31), Picture());
    tagCUTOUTPARA para;
    m_out.GetCutOutPara(&para);
    EXPECT_EQ(1, para.nExtentValid);
    EXPECT_EQ(10, para.nMinX);
    EXPECT_EQ(40, para.nMaxX);
    EXPECT_EQ(30, para.nMinY);
    EXPECT_EQ(30, para.nMaxY);
}

namespace {

using curvesamples::RefEllipse;

struct CurveCase {
    const char* name;
    tagFIGURE figure;
    std::vector<CDPoint> samples; // page mm
};

// Pairs each figure with reference samples computed apart from CDrawOutput. The two arcs share the
// angles 0.3 and 2.5 and differ only in the last argument: with 1 the curve runs from 0.3 up to
// 2.5, with 0 it is the rest of the ellipse, sampled from 2.5 to 0.3 + 2 pi.
std::vector<CurveCase> CurveCases()
{
    const RefEllipse circle = {CDPoint(16, 16), 10, 10, 0};
    const RefEllipse turned = {CDPoint(16, 16), 12, 6, 0.5};
    const double pi = curvesamples::PI;
    const tagFIGURE bezier = curvesamples::Bezier(CDPoint(3, 28), CDPoint(6, 2), CDPoint(26, 2), CDPoint(29, 26));
    return {
        {"line", curvesamples::Line(CDPoint(3, 5), CDPoint(28, 21)),
         {CDPoint(3, 5), CDPoint(15.5, 13), CDPoint(28, 21)}},
        {"circle", circle.Figure(FIGURE_ELLIPSE, 0, 0, 1), circle.Samples(0, 2 * pi)},
        {"turned ellipse", turned.Figure(FIGURE_ELLIPSE, 0, 0, 1), turned.Samples(0, 2 * pi)},
        {"rising arc", turned.Figure(FIGURE_ARC, 0.3, 2.5, 1), turned.Samples(0.3, 2.5)},
        {"falling arc", turned.Figure(FIGURE_ARC, 0.3, 2.5, 0), turned.Samples(2.5, 0.3 + 2 * pi)},
        {"bezier", bezier, curvesamples::BezierSamples(bezier)},
    };
}

} // namespace

// The pixels drawn lie on the curve and the curve is covered by pixels for
// each figure kind, drawn directly and through the buffer.
TEST_F(PixelCanvas, EveryFigureKindFollowsItsCurve)
{
    const CDRect page(0.0, 0.0, 32.0, 32.0);
    for (CurveCase& c : CurveCases()) {
        for (int viaBuffer = 0; viaBuffer < 2; ++viaBuffer) {
            // Wiped before each pass; otherwise pixels of the previous figure would count as
            // strays, or the direct pass would hide a buffered one that drew nothing.
            m_dc.PatBlt(0, 0, SIDE, SIDE, WHITENESS);
            if (viaBuffer) {
                CRingArray rings;
                CFigureArray path;
                path.Add(c.figure);
                rings.AddNewRing(path);
                m_out.DrawRing(&m_dc, page, rings);
                m_out.DrawOut(&m_dc);
            } else {
                m_out.DrawFigure(&m_dc, page, c.figure);
            }
            std::vector<CDPoint> curve;
            // Every tenth sample, doubled from millimetres to pixels, keeps the pixel search
            // short. The last sample is added separately so that the curve keeps its end: the line
            // has only three samples, and the loop takes just the first of them.
            for (size_t i = 0; i < c.samples.size(); i += 10)
                curve.push_back(CDPoint(2 * c.samples[i].x, 2 * c.samples[i].y));
            curve.push_back(CDPoint(2 * c.samples.back().x, 2 * c.samples.back().y));
            ExpectPixelsAlong(curve, std::string(c.name) + (viaBuffer ? " through the buffer" : " direct"));
        }
    }
}

TEST_F(PixelCanvas, NestedRingsFillEvenOdd)
{
    CRingArray rings;
    CDRect outer(4.0, 4.0, 28.0, 28.0);
    CDRect inner(12.0, 12.0, 20.0, 20.0);
    rings.Add(outer, nullptr);
    rings.Add(inner, nullptr);
    // The rings cover pixels 8 to 56 and 24 to 40. A point such as (32, 32) lies inside both, an
    // even number, and stays white; (12, 12) lies inside one and is filled.
    m_out.SetFillOut(1);
    m_out.DrawRing(&m_dc, CDRect(0.0, 0.0, 32.0, 32.0), rings);
    m_out.DrawOut(&m_dc);
    EXPECT_TRUE(IsBlack(12, 12));
    EXPECT_TRUE(IsBlack(20, 30));
    EXPECT_TRUE(IsBlack(50, 50));
    EXPECT_FALSE(IsBlack(32, 32)) << "the inner ring is a hole";
    EXPECT_FALSE(IsBlack(28, 34));
    EXPECT_FALSE(IsBlack(4, 4));
    EXPECT_FALSE(IsBlack(60, 60));
}

// A square half outside the page: filled, the part inside is closed along the
// page edge; as an outline only its own sides inside the page are drawn.
TEST_F(PixelCanvas, RingsAreClippedAtThePageRectangle)
{
    CRingArray rings;
    CDRect square(10.0, 10.0, 40.0, 20.0);
    rings.Add(square, nullptr);
    const CDRect page(0.0, 0.0, 24.0, 32.0);

    m_out.SetFillOut(1);
    m_out.DrawRing(&m_dc, page, rings);
    m_out.DrawOut(&m_dc);
    // In pixels the box runs from 20 to 80 across and 20 to 40 down, and the page ends at 48. The
    // pen draws the polygon's border too, so column 48 and row 40 are black and the exclusive
    // bounds are 49 and 41.
    EXPECT_EQ(BlackRect(20, 20, 49, 41), Picture());

    m_dc.PatBlt(0, 0, SIDE, SIDE, WHITENESS);
    m_out.SetFillOut(0);
    m_out.DrawRing(&m_dc, page, rings);
    m_out.DrawOut(&m_dc);
    EXPECT_TRUE(IsBlack(30, 20));
    EXPECT_TRUE(IsBlack(20, 30));
    EXPECT_TRUE(IsBlack(30, 40));
    // Rows 20 and 40 are left out because the top and bottom sides run up to the page edge there.
    for (int y = 21; y < 40; ++y)
        EXPECT_FALSE(IsBlack(48, y)) << "no edge along the page side at y " << y;
    for (int x = 49; x < SIDE; ++x)
        EXPECT_FALSE(IsBlack(x, 20)) << "nothing beyond the page at x " << x;
}

TEST_F(PixelCanvas, RubberBandDrawnTwiceLeavesTheBitmapAsItWas)
{
    m_out.DrawLine(&m_dc, CDRect(0.0, 0.0, 32.0, 32.0), CDPoint(1, 1), CDPoint(30, 25));
    const std::string before = Picture();
    // This mode combines pen and pixel so that the same drawing done twice restores the pixel; a
    // black pen simply inverts it. The slanted line is drawn before the switch, so the band also
    // crosses pixels that are already black.
    m_dc.SetROP2(R2_NOTXORPEN);
    const CDRect page(0.0, 0.0, 32.0, 32.0);
    const CDRect band(5.0, 4.0, 21.5, 27.0);

    m_out.CutOutRect(&m_dc, page, band);
    EXPECT_NE(before, Picture());
    // CutOutRect draws at once and leaves nothing in the buffer, so a later DrawOut cannot repeat
    // the band and spoil the undo.
    EXPECT_EQ(1, m_out.IsBuffEmpty());
    m_out.CutOutRect(&m_dc, page, band);
    EXPECT_EQ(before, Picture());

    m_out.DrawRectangle(&m_dc, page, band);
    EXPECT_NE(before, Picture());
    m_out.DrawRectangle(&m_dc, page, band);
    EXPECT_EQ(before, Picture());
}

TEST_F(PixelCanvas, RoundRectangleKeepsItsCornersOpen)
{
    const CDRect box(4.0, 4.0, 28.0, 20.0);
    m_out.DrawRoundRectangle(&m_dc, CDRect(0.0, 0.0, 32.0, 32.0), box, 0.0, 4.0, 1);
    // The outline in pixels: four edges and four quarter circles of radius 8.
    std::vector<CDPoint> outline;
    const double pi = curvesamples::PI;
    const CDPoint centres[4] = {CDPoint(48, 16), CDPoint(48, 32), CDPoint(16, 32), CDPoint(16, 16)};
    for (int k = 0; k < 4; ++k) {
        for (int i = 0; i <= 200; ++i) {
            // Each quarter starts where the previous one is joined by a straight edge: k = 0 runs
            // from (48, 8) to (56, 16), and k = 1 goes on at (56, 32). The 4 mm radius is 8
            // pixels.
            const double t = -pi / 2 + k * pi / 2 + (pi / 2) * i / 200;
            outline.push_back(CDPoint(centres[k].x + 8 * std::cos(t), centres[k].y + 8 * std::sin(t)));
        }
    }
    // Closes the outline with the top edge, from (16, 8) back to (48, 8); without it that edge
    // would be counted as stray pixels.
    outline.push_back(outline.front());
    ExpectPixelsAlong(outline, "rounded rectangle");
    EXPECT_FALSE(IsBlack(8, 8)) << "the corner itself is cut off";
}

TEST_F(PixelCanvas, BezierPartlyOutsideDrawsOnlyInside)
{
    // At its middle the curve rises to y = (30 - 60 - 60 + 30) / 8 = -7.5 mm, far above the page
    // edge at 5 mm, so clipping has to split it into two legs.
    tagFIGURE bezier = curvesamples::Bezier(CDPoint(2, 30), CDPoint(2, -20), CDPoint(30, -20), CDPoint(30, 30));
    const CDRect page(0.0, 5.0, 32.0, 32.0);
    m_out.DrawFigure(&m_dc, page, bezier);
    std::vector<CDPoint> visible;
    for (const CDPoint& p : curvesamples::BezierSamples(bezier)) {
        if (p.y >= 5.0)
            visible.push_back(CDPoint(2 * p.x, 2 * p.y));
    }
    // The two legs are one sample list here, joined by a chord along the page
    // edge; nothing may be drawn above the edge.
    ExpectPixelsAlong(visible, "the legs inside the page");
    // Needed besides the check above, which accepts pixels within 2 of the chord. The edge is at
    // pixel row 10; row 9 is left out as a margin for rounding.
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < SIDE; ++x)
            EXPECT_FALSE(IsBlack(x, y)) << x << ", " << y;
}

TEST_F(PixelCanvas, PictureIsStretchedIntoItsBox)
{
    // A 2 x 1 picture, red then blue, painted into 10 x 4 mm at (5, 6).
    const DWORD pixels[2] = {0x00FF0000, 0x000000FF};
    // A packed DIB: at 32 bits per pixel there is no colour table, so the pixels follow the header
    // directly. The zeroed block leaves the remaining header fields at 0, which BI_RGB allows.
    HDIB hDIB = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(BITMAPINFOHEADER) + sizeof(pixels));
    ASSERT_NE(nullptr, hDIB);
    BITMAPINFOHEADER* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(hDIB));
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = 2;
    header->biHeight = 1;
    header->biPlanes = 1;
    header->biBitCount = 32;
    header->biCompression = BI_RGB;
    std::memcpy(header + 1, pixels, sizeof(pixels));
    GlobalUnlock(hDIB);

    m_out.DrawImage(&m_dc, CDRect(5.0, 6.0, 15.0, 10.0), hDIB);
    GdiFlush();
    // The box covers pixels 10 to 29 across and 12 to 19 down, split at 20. So (12, 13) is red and
    // (27, 13) blue, while (31, 13) to the right and (12, 11) above stay white.
    EXPECT_EQ(0xFF0000u, m_pBits[13 * SIDE + 12] & 0xFFFFFF);
    EXPECT_EQ(0x0000FFu, m_pBits[13 * SIDE + 27] & 0xFFFFFF);
    EXPECT_EQ(0xFFFFFFu, m_pBits[13 * SIDE + 31] & 0xFFFFFF);
    EXPECT_EQ(0xFFFFFFu, m_pBits[11 * SIDE + 12] & 0xFFFFFF);
    // A null picture only has to be survived; no pixel is checked afterwards. The test still owns
    // the memory block and frees it itself.
    m_out.DrawImage(&m_dc, CDRect(5.0, 6.0, 15.0, 10.0), nullptr);
    GlobalFree(hDIB);
}
