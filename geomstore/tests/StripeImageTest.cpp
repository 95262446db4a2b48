#include <geomstore/StripeImage.h>

#include "TraceFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace stripeimagetest {

using namespace tracefixtures;

// An 8-bit grey picture; grey(x, r) with r counted from the bottom row.
HDIB GreyPicture(int width, int height, const std::function<int(int, int)>& grey, int bits = 8)
{
    const int pitch = ((width * bits + 31) / 32) * 4;
    const SIZE_T size = 40 + 256 * 4 + static_cast<SIZE_T>(pitch) * height;
    HDIB dib = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    BYTE* p = static_cast<BYTE*>(GlobalLock(dib));
    BITMAPINFOHEADER bi = {};
    bi.biSize = 40;
    bi.biWidth = width;
    bi.biHeight = height;
    bi.biPlanes = 1;
    bi.biBitCount = static_cast<WORD>(bits);
    std::memcpy(p, &bi, sizeof bi);
    for (int i = 0; i < 256; ++i) {
        const RGBQUAD q = {static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
        std::memcpy(p + 40 + 4 * i, &q, 4);
    }
    BYTE* rows = p + 40 + 1024;
    if (bits == 8)
        for (int r = 0; r < height; ++r)
            for (int x = 0; x < width; ++x)
                rows[static_cast<size_t>(r) * pitch + x] = static_cast<BYTE>(grey(x, r));
    GlobalUnlock(dib);
    return dib;
}

struct CStripes {
    CRingArray rings;
    std::vector<PointPath> polys;
};

void Stripe(CStripes& out, HDIB dib, int band, int gap, int bLines, int bInverted, double unit)
{
    StripeImage(nullptr, out.rings, dib, band, gap, bLines, bInverted, unit);
    out.polys = RingPolys(out.rings);
    GlobalFree(dib);
}

// The thickness of a ring where it crosses the vertical line at x.
double ThicknessAt(const PointPath& p, double x)
{
    double top = 1e300, bottom = -1e300;
    for (size_t i = 1; i < p.size(); ++i) {
        const CDPoint a = p[i - 1], b = p[i];
        if ((a.x - x) * (b.x - x) > 0 || a.x == b.x)
            continue;
        const double y = a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    return bottom - top;
}

TEST(StripeImage, BandsOfAGreyRampThickenWithDarkness)
{
    // Grey falling from white on the left to black on the right.
    CStripes s;
    Stripe(s, GreyPicture(101, 40, [](int x, int) { return 255 - x * 255 / 100; }), 10, 5, 0, 0, 0.5);
    // Bands start every 15 rows: 0, 15, 30 (the last one 10 rows high too).
    ASSERT_EQ(s.polys.size(), 3u);
    for (const PointPath& p : s.polys) {
        double before = 0;
        for (int x = 10; x <= 90; x += 20) {
            const double want = 10 * (x * 255 / 100) / 255.0 * 0.5;
            const double got = ThicknessAt(p, x * 0.5);
            EXPECT_NEAR(got, want, 0.25) << x;
            EXPECT_GT(got, before);
            before = got;
        }
    }
}

TEST(StripeImage, WhiteInvertedSplitAndSingleColumns)
{
    CStripes white;
    Stripe(white, GreyPicture(20, 12, [](int, int) { return 255; }), 4, 2, 0, 0, 1.0);
    EXPECT_EQ(white.rings.GetRingNumbers(), 0);

    // Inverted, white is full darkness: one stripe per band (rows 0 to 3 and
    // 6 to 9) as thick as the band.
    CStripes inverted;
    Stripe(inverted, GreyPicture(20, 12, [](int, int) { return 255; }), 4, 2, 1, 1, 1.0);
    ASSERT_EQ(inverted.polys.size(), 2u);
    EXPECT_NEAR(ThicknessAt(inverted.polys[0], 10.0), 4.0, 0.15);
    EXPECT_NEAR(ThicknessAt(inverted.polys[0], 10.0), ThicknessAt(inverted.polys[1], 10.0), 0.15);

    // A white column in the middle splits each band in two.
    CStripes split;
    Stripe(split, GreyPicture(21, 6, [](int x, int) { return x == 10 ? 255 : 0; }), 6, 0, 1, 0, 1.0);
    EXPECT_EQ(split.rings.GetRingNumbers(), 2);

    // A single dark column gives two lines, down the column and back up.
    CStripes single;
    Stripe(single, GreyPicture(9, 6, [](int x, int) { return x == 4 ? 0 : 255; }), 6, 0, 1, 0, 1.0);
    ASSERT_EQ(single.rings.GetRingNumbers(), 1);
    EXPECT_EQ(single.rings.GetRingFigureNumber(0), 2);
}

TEST(StripeImage, ShortLastBandAndPaddedRows)
{
    // 7 rows in bands of 5 with no gap: rows 0-4 about row 2, rows 5-6 about row 5.
    CStripes s;
    Stripe(s, GreyPicture(5, 7, [](int x, int) { return x == 2 ? 0 : 255; }), 5, 0, 1, 0, 1.0);
    ASSERT_EQ(s.polys.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        double top = 1e300, bottom = -1e300;
        for (const CDPoint& q : s.polys[i]) {
            top = std::min(top, q.y);
            bottom = std::max(bottom, q.y);
            EXPECT_NEAR(q.x, 2.0, 1e-9);
        }
        const double centre = i == 0 ? -2.0 : -6.0;
        EXPECT_NEAR((top + bottom) / 2, centre, 1e-9) << i;
        EXPECT_NEAR(bottom - top, i == 0 ? 5.0 : 2.0, 1e-9) << i;
    }
}

TEST(StripeImage, BandsOfNoRowsAndOtherDepths)
{
    CStripes s;
    Stripe(s, GreyPicture(6, 4, [](int, int) { return 0; }), 0, 0, 1, 0, 1.0);
    EXPECT_EQ(s.rings.GetRingNumbers(), 4);

    CStripes other;
    Stripe(other, GreyPicture(6, 4, [](int, int) { return 0; }, 4), 2, 0, 1, 0, 1.0);
    EXPECT_EQ(other.rings.GetRingNumbers(), 0);
}

} // namespace stripeimagetest
