/*
 * Checks how CDrawOutput turns page positions in millimetres into device units and back, and which
 * state steers that. A point has the client origin subtracted, is multiplied by units per
 * millimetre, then rounded. In the pixel modes tested the factor is device resolution over device
 * width times the show scale; in modes 2 and 5 it is the cutter's steps per inch over 25.4, and
 * the point also widens the extents kept in the cut parameters. Mode, scale, origin and
 * resolutions are therefore set before a conversion, since each result depends on what is current
 * at the call.
 */
#include <geomstore/DrawOutput.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A 320 mm, 1280-pixel device: 4 pixels per millimetre before the show scale.
void UseTestDevice(CDrawOutput& out, double scale, CDPoint origin)
{
    out.SetDeviceRes(320, 1280);
    out.SetShowScale(scale);
    out.SetClientOrg(origin);
}

// Hands back a snapshot: editing it changes nothing in the object until it is passed to
// SetCutOutPara.
tagCUTOUTPARA CutParaOf(const CDrawOutput& out)
{
    tagCUTOUTPARA para;
    out.GetCutOutPara(&para);
    return para;
}

} // namespace

TEST(DrawOutputState, DefaultsAndSetterResults)
{
    CDrawOutput out;
    EXPECT_EQ(0, out.GetDrawStatus());
    EXPECT_EQ(0, out.IsFillOut());
    EXPECT_EQ(1, out.IsDrawBaseLine());
    EXPECT_DOUBLE_EQ(0.2, out.GetShowScale());
    EXPECT_EQ(CDPoint(0, 0), out.GetClientOrg());
    EXPECT_EQ(1, out.IsBuffEmpty());
    tagCUTOUTPARA zero;
    std::memset(&zero, 0, sizeof(zero));
    tagCUTOUTPARA para = CutParaOf(out);
    // Comparing bytes rather than named members means a member added to the struct later is
    // checked for zero as well.
    EXPECT_EQ(0, std::memcmp(&zero, &para, sizeof(para)));

    // Setters of modes and flags answer the old value; the scale setter the new one.
    EXPECT_EQ(0, out.SetDrawStatus(5));
    EXPECT_EQ(5, out.SetDrawStatus(2));
    EXPECT_EQ(0, out.SetFillOut(1));
    EXPECT_EQ(1, out.SetDrawBaseLine(0));
    EXPECT_EQ(CDPoint(0, 0), out.SetClientOrg(CDPoint(3, 4)));
    EXPECT_EQ(CDPoint(3, 4), out.SetClientOrg(CDPoint(5, 6)));
    EXPECT_DOUBLE_EQ(0.75, out.SetShowScale(0.75));
    EXPECT_EQ(30, out.SetCutterCloseAddDist(30));
    EXPECT_EQ(60, out.SetCutterAngleAddDist(60));
    // The value given back is the first argument, the x resolution; the second one is for y.
    EXPECT_EQ(500, out.SetCutterResolutionDPI(500, 700));
    out.SetDrawColorIndex(9);
    EXPECT_EQ(9, out.GetDrawColorIndex());
}

TEST(DrawOutputState, DeviceMetricsComeFromTheScreen)
{
    // A null argument gives a memory DC compatible with the screen, so its capabilities are the
    // screen's own.
    HDC hDC = CreateCompatibleDC(nullptr);
    const int screenSize = GetDeviceCaps(hDC, HORZSIZE);
    const int screenRes = GetDeviceCaps(hDC, HORZRES);
    DeleteDC(hDC);
    // Both values serve as divisors in the expectations at the end of this test, so a screen
    // without metrics must stop it here.
    ASSERT_GT(screenSize, 0);
    ASSERT_GT(screenRes, 0);

    CDrawOutput out;
    double size = 0;
    int res = 0;
    out.GetDeviceRes(size, res);
    EXPECT_EQ(screenSize, size);
    EXPECT_EQ(screenRes, res);

    // The free forms use the same screen, without a show scale.
    EXPECT_DOUBLE_EQ(static_cast<double>(screenSize) * 7 / screenRes, DPtoLP(7));
    // Rounded to the nearest pixel: on a screen 508 mm and 1920 pixels wide, 100 mm is 377.95,
    // plus 0.5 is 378.45, cut to 378.
    EXPECT_EQ(static_cast<int>(screenRes * 100.0 / screenSize + 0.5), LPtoDP(100.0));
}

TEST(DrawOutputState, CutParametersCopyInAndOut)
{
    CDrawOutput out;
    tagCUTOUTPARA in;
    std::memset(&in, 0, sizeof(in));
    in.nPage = 3;
    in.dScale = 1.5;
    in.nStartTablePos = 4242;
    out.SetCutOutPara(&in);
    tagCUTOUTPARA back = CutParaOf(out);
    EXPECT_EQ(0, std::memcmp(&in, &back, sizeof(in)));
}

// One mapping to check: the draw mode, a page point in millimetres and the pixel expected for it.
struct PixelCase {
    int mode;
    CDPoint page;
    LONG x;
    LONG y;
};

// Scale 0.5 on the test device is 2 pixels per millimetre; origin (10, 20).
// Rounding adds 0.5 and truncates toward zero, so -2.7 pixels is -2, not -3.
TEST(DrawOutputMapping, PixelMappingInEveryPixelMode)
{
    const PixelCase cases[] = {
        {0, CDPoint(10, 20), 0, 0},
        {0, CDPoint(12.3, 20), 5, 0},         // 4.6
        {0, CDPoint(8.65, 18.6), -2, -2},     // -2.7, -2.8
        {0, CDPoint(9.0, 17.0), -1, -5},      // -2.0 + 0.5 truncates to -1; -6.0 to -5
        {1, CDPoint(12.3, 21.2), 5, 2},       // 4.6, 2.4
        {7, CDPoint(110, 70), 200, 100},
    };
    for (const PixelCase& c : cases) {
        // A new object for each case, so the extent flag checked below can't be left over from an
        // earlier one.
        CDrawOutput out;
        UseTestDevice(out, 0.5, CDPoint(10, 20));
        out.SetDrawStatus(c.mode);
        CPoint p = out.PPtoCP(c.page);
        EXPECT_EQ(c.x, p.x) << "mode " << c.mode << " x " << c.page.x;
        EXPECT_EQ(c.y, p.y) << "mode " << c.mode << " y " << c.page.y;
        EXPECT_EQ(0, CutParaOf(out).nExtentValid) << "pixel modes record no extents";
    }
}

// A printer's width in millimetres is its pixels at its dots per inch, rarely a whole number:
// on A4 at 300 dpi (2479 pixels, 209.89 mm) a metre at scale 1 is 11811 pixels and back, where
// the 209 mm the printer reports would make it 11861.
TEST(DrawOutputMapping, ADeviceWidthKeepsItsFractionOfAMillimetre)
{
    const double dA4Width = 2479 * 25.4 / 300;
    CDrawOutput out;
    out.SetDrawStatus(1);
    out.SetDeviceRes(dA4Width, 2479);
    out.SetShowScale(1.0);
    out.SetClientOrg(CDPoint(0, 0));
    const CPoint p = out.PPtoCP(CDPoint(1000, 1000));
    EXPECT_EQ(11811, p.x);
    EXPECT_EQ(11811, p.y);
    // 11811 pixels are 999.998 mm, because rounding dropped a fraction of a pixel on the way out;
    // hence the tolerance.
    EXPECT_NEAR(1000.0, out.CPtoPP(11811), 0.01);
    double size = 0;
    int res = 0;
    out.GetDeviceRes(size, res);
    EXPECT_DOUBLE_EQ(dA4Width, size);
}

TEST(DrawOutputMapping, StepModesRoundClampAndRecordExtents)
{
    // 254 steps per inch is 10 steps per millimetre.
    CDrawOutput five;
    five.SetDrawStatus(5);
    five.SetCutterResolutionDPI(254, 508);
    five.SetClientOrg(CDPoint(1.0, 2.0));
    CPoint a = five.PPtoCP(CDPoint(0.3, 2.0)); // -0.7 mm: -7.0 + 0.5 truncates to -6
    EXPECT_EQ(-6, a.x);
    EXPECT_EQ(0, a.y);
    CPoint b = five.PPtoCP(CDPoint(3.0, 3.0)); // y at 20 steps per mm
    EXPECT_EQ(20, b.x);
    EXPECT_EQ(20, b.y);
    tagCUTOUTPARA para = CutParaOf(five);
    EXPECT_EQ(1, para.nExtentValid);
    // The minima come from point a and the maxima from point b. Mode 5 keeps negative steps, so -6
    // stands as the minimum.
    EXPECT_EQ(-6, para.nMinX);
    EXPECT_EQ(0, para.nMinY);
    EXPECT_EQ(20, para.nMaxX);
    EXPECT_EQ(20, para.nMaxY);

    CDrawOutput two;
    two.SetDrawStatus(2);
    two.SetCutterResolutionDPI(254, 254);
    two.SetClientOrg(CDPoint(1.0, 2.0));
    // Unclamped this would be about -7 and -10 steps; mode 2 raises negative results to 0.
    CPoint c = two.PPtoCP(CDPoint(0.3, 1.0));
    EXPECT_EQ(0, c.x);
    EXPECT_EQ(0, c.y);
    // Called for its effect on the extents; the mapped point itself isn't needed.
    two.PPtoCP(CDPoint(2.0, 2.56)); // (10, 5.6 + 0.5 -> 6)
    para = CutParaOf(two);
    EXPECT_EQ(0, para.nMinX) << "the clamped value is recorded";
    EXPECT_EQ(0, para.nMinY);
    EXPECT_EQ(10, para.nMaxX);
    EXPECT_EQ(6, para.nMaxY);
}

TEST(DrawOutputMapping, ClearedExtentFlagRestartsAtTheNextPoint)
{
    CDrawOutput out;
    out.SetDrawStatus(5);
    out.SetCutterResolutionDPI(254, 254);
    out.PPtoCP(CDPoint(-5, -5));
    out.PPtoCP(CDPoint(50, 50));
    tagCUTOUTPARA para = CutParaOf(out);
    // Only the flag is cleared; the old minima and maxima go back in with it. The next point must
    // overwrite them, or -49 and 500 from the two points above would survive.
    para.nExtentValid = 0;
    out.SetCutOutPara(&para);

    out.PPtoCP(CDPoint(1.2, 3.4));
    para = CutParaOf(out);
    EXPECT_EQ(1, para.nExtentValid);
    EXPECT_EQ(12, para.nMinX);
    EXPECT_EQ(12, para.nMaxX);
    EXPECT_EQ(34, para.nMinY);
    EXPECT_EQ(34, para.nMaxY);
}

TEST(DrawOutputMapping, RectanglesSizesAndLengthsTakePixelsInEveryMode)
{
    for (int mode : {0, 2, 5}) {
        CDrawOutput out;
        UseTestDevice(out, 0.5, CDPoint(10, 20));
        out.SetDrawStatus(mode);
        // At 10 steps per millimetre a cutter mapping would turn the 3.4 mm length below into 34,
        // so the 7 expected shows that pixels are used in modes 2 and 5 too.
        out.SetCutterResolutionDPI(254, 254);
        // The far sides come from the rounded width and height, not from the
        // mapped far corner: left r(0.4) = 0, width r(2.4) = 2, so right is 2, not r(2.8) = 3.
        CRect r = out.PPtoCP(CDRect(10.2, 20.2, 11.4, 21.4));
        EXPECT_EQ(CRect(0, 0, 2, 2), r) << "mode " << mode;
        // Width 4.7 rounds to 5, so right is -2 + 5 = 3; mapping the right side itself, (11 - 10)
        // * 2, would give 2.
        CRect neg = out.PPtoCP(CDRect(8.65, 18.6, 11.0, 21.0)); // -2.7, -2.8; 4.7, 4.8
        EXPECT_EQ(CRect(-2, -2, 3, 3), neg) << "mode " << mode;
        CSize size = out.PPtoCP(CDSize(2.3, -1.4));
        EXPECT_EQ(5, size.cx) << "mode " << mode;
        EXPECT_EQ(-2, size.cy) << "mode " << mode;
        EXPECT_EQ(7, out.PPtoCP(3.4)) << "mode " << mode; // 6.8
        EXPECT_EQ(0, CutParaOf(out).nExtentValid);
    }
}

TEST(DrawOutputMapping, ReverseConversions)
{
    CDrawOutput out;
    UseTestDevice(out, 0.5, CDPoint(10, 20));
    EXPECT_DOUBLE_EQ(2.5, out.CPtoPP(5));
    CDSize s = out.CPtoPP(CSize(4, -6));
    EXPECT_DOUBLE_EQ(2.0, s.cx);
    EXPECT_DOUBLE_EQ(-3.0, s.cy);
    // Points get the origin added back, 4 / 2 + 10 = 12, while the size above, made from the same
    // numbers, does not.
    CDPoint p = out.CPtoPP(CPoint(4, -6));
    EXPECT_DOUBLE_EQ(12.0, p.x);
    EXPECT_DOUBLE_EQ(17.0, p.y);
    CDRect r = out.CPtoPP(CRect(2, 4, 6, 10));
    EXPECT_DOUBLE_EQ(11.0, r.left);
    EXPECT_DOUBLE_EQ(22.0, r.top);
    EXPECT_DOUBLE_EQ(13.0, r.right);
    EXPECT_DOUBLE_EQ(25.0, r.bottom);
    // Without the show scale.
    EXPECT_DOUBLE_EQ(2.0, out.DPtoLP(8));
    EXPECT_EQ(10, out.LPtoDP(2.6)); // 10.4
    EXPECT_EQ(-2, out.LPtoDP(-0.7)); // -2.8

    out.SetDrawStatus(2);
    out.SetCutterResolutionDPI(254, 254);
    EXPECT_DOUBLE_EQ(1.0, out.CPtoPP(10)) << "steps of the cutter";

    // Mode 2 is still set here, and the guard answers (0, 0) rather than the client origin (10,
    // 20).
    out.SetShowScale(0.0);
    EXPECT_EQ(CDPoint(0, 0), out.CPtoPP(CPoint(4, -6))) << "a point guards against a zero scale";
}

// The handle size is the page length that five device units cover, so handles look equally big at
// any scale. Pixel modes: 5 / (4 * 0.2) = 6.25 mm. Modes 2 and 5: 1016 / 25.4 = 40 steps per
// millimetre, and 5 / 40 = 0.125 mm, with the show scale left out.
TEST(DrawOutputMapping, HandleSizeIsFiveDeviceUnits)
{
    CDrawOutput out;
    UseTestDevice(out, 0.2, CDPoint(0, 0));
    out.SetCutterResolutionDPI(1016, 1016);
    const struct {
        int mode;
        double size;
    } cases[] = {{0, 6.25}, {1, 6.25}, {3, 6.25}, {2, 0.125}, {5, 0.125}};
    for (const auto& c : cases) {
        out.SetDrawStatus(c.mode);
        EXPECT_DOUBLE_EQ(c.size, out.GetHandleSize()) << "mode " << c.mode;
    }
}
