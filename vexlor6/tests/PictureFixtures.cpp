/*
 * Writes small sample bitmaps and measures how closely an element traced from one covers the same
 * ink. SampleInk is the single definition of the drawing: WriteSample stores it as a file and
 * SampleMask gives the pixels expected of one colour, so both must be called with the same bRed.
 * ExpectCovers draws the traced element through Rasterize and compares it with such a mask.
 * RunCommand and Press drive the property sheet that a view command opens.
 */
#include "PictureFixtures.h"

#include <geomstore/FigureMeasure.h>
#include <itempool/ItemPool.h>
#include <testkit/DibCanvas.h>
#include <testkit/WindowPixels.h>

#include <gtest/gtest.h>

#include <commctrl.h>
#include <prsht.h>

#include <cmath>
#include <fstream>

namespace picturefixtures {

namespace {

// Copies the value's bytes as they lie in memory, so it suits only plain structures without
// pointers.
template <typename T>
void Put(std::ofstream& out, const T& value)
{
    out.write(reinterpret_cast<const char*>(&value), sizeof value);
}

} // namespace

void WritePalettePicture(const std::string& path, int nWidth, int nHeight, int nDotsPerInch,
                         const std::vector<COLORREF>& palette, const std::function<int(int, int)>& colour)
{
    const int nBits = palette.size() <= 2 ? 1 : 8;
    // Bitmap rows are padded to four bytes: 100 pixels at one bit give 131 / 32 = 4 units, or 16
    // bytes.
    const int nRow = ((nWidth * nBits + 31) / 32) * 4;
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof header;
    header.biWidth = nWidth;
    header.biHeight = nHeight;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(nBits);
    header.biSizeImage = static_cast<DWORD>(nRow * nHeight);
    // An inch is 0.0254 m, so 200 dots per inch become 2000000 / 254 = 7874 per metre; multiplying
    // first keeps the precision.
    header.biXPelsPerMeter = nDotsPerInch * 10000 / 254;
    header.biYPelsPerMeter = header.biXPelsPerMeter;
    header.biClrUsed = static_cast<DWORD>(palette.size());
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;
    file.bfOffBits = static_cast<DWORD>(sizeof file + sizeof header + palette.size() * sizeof(RGBQUAD));
    file.bfSize = file.bfOffBits + header.biSizeImage;
    std::ofstream out(path, std::ios::binary);
    Put(out, file);
    Put(out, header);
    for (COLORREF c : palette)
        Put(out, RGBQUAD{GetBValue(c), GetGValue(c), GetRValue(c), 0});
    std::vector<uint8_t> row(static_cast<size_t>(nRow));
    // A positive height means the file holds its bottom row first.
    for (int y = nHeight - 1; y >= 0; --y) {
        // One-bit pixels are only ever switched on below, so the row must start empty.
        std::fill(row.begin(), row.end(), 0);
        for (int x = 0; x < nWidth; ++x) {
            // At one bit the leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1.
            const int index = colour(x, y);
            if (nBits == 8)
                row[static_cast<size_t>(x)] = static_cast<uint8_t>(index);
            else if (index != 0)
                row[static_cast<size_t>(x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
        out.write(reinterpret_cast<const char*>(row.data()), nRow);
    }
}

std::vector<uint8_t> Rasterize(CItemPool& pool, int nID, const CDRect& picture, int nWidth, int nHeight)
{
    CRingArray rings;
    pool.GetRealPureGraphRing(rings, nID);
    const double sx = nWidth / picture.Width();
    const double sy = nHeight / picture.Height();
    std::vector<POINT> points;
    std::vector<INT> counts;
    for (int r = 0; r < rings.GetRingNumbers(); ++r) {
        CFigureArray figures;
        rings.GetRing(figures, r);
        const size_t nStart = points.size();
        for (int f = 0; f < figures.GetSizes(); ++f) {
            CArray<CDPoint, CDPoint> flat;
            FlattenFigure(figures[f], 0.01, flat);
            for (INT_PTR i = 0; i < flat.GetSize(); ++i) {
                const LONG x = static_cast<LONG>(std::lround((flat[i].x - picture.left) * sx * 8));
                const LONG y = static_cast<LONG>(std::lround((flat[i].y - picture.top) * sy * 8));
                points.push_back({x, y});
            }
        }
        // A ring without points gets no count, since PolyPolygon fails on an empty polygon.
        if (points.size() > nStart)
            counts.push_back(static_cast<INT>(points.size() - nStart));
    }
    // Eight sub-pixels a pixel: the outline's own rounding stays below a pixel.
    testkit::DibCanvas canvas(nWidth * 8, nHeight * 8);
    HDC hDC = canvas.DC().GetSafeHdc();
    SelectObject(hDC, GetStockObject(BLACK_BRUSH));
    SelectObject(hDC, GetStockObject(NULL_PEN));
    // Alternate filling leaves a ring inside another as a hole, whichever way either of them runs.
    SetPolyFillMode(hDC, ALTERNATE);
    if (!counts.empty())
        PolyPolygon(hDC, points.data(), counts.data(), static_cast<int>(counts.size()));
    std::vector<uint8_t> covered(static_cast<size_t>(nWidth * nHeight));
    for (int y = 0; y < nHeight; ++y) {
        // Takes the sub-pixel at the middle of each pixel: for x = 3 that is column 28.
        for (int x = 0; x < nWidth; ++x)
            covered[static_cast<size_t>(y * nWidth + x)] = canvas.Pixel(x * 8 + 4, y * 8 + 4) == 0;
    }
    return covered;
}

int CountDifferent(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    int n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        n += a[i] != b[i];
    return n;
}

int SampleInk(int x, int y, bool bRed)
{
    // A ring around (50, 60): (50, 90) is 30 away and inked, the centre itself stays blank.
    const double d = std::hypot(x - 50.0, y - 60.0);
    if (d < 40.0 && d > 15.0)
        return 1;
    if (x >= 100 && x < 150 && y >= 20 && y < 100)
        return bRed ? 2 : 1;
    return 0;
}

std::string WriteSample(const char* pszName, bool bRed)
{
    const std::string path = testkit::TestOutputPath(pszName);
    // The order must match SampleInk's numbers, 0 white, 1 black, 2 red; the third colour also
    // makes the file eight bits deep.
    std::vector<COLORREF> palette = {WHITE, BLACK};
    if (bRed)
        palette.push_back(RED);
    WritePalettePicture(path, SAMPLE_WIDTH, SAMPLE_HEIGHT, 200, palette,
                        [&](int x, int y) { return SampleInk(x, y, bRed); });
    return path;
}

// Without red, index 1 covers ring and rectangle together; with red it is the ring alone and 2 the
// rectangle.
std::vector<uint8_t> SampleMask(int nIndex, bool bRed)
{
    std::vector<uint8_t> mask(SAMPLE_WIDTH * SAMPLE_HEIGHT);
    for (int y = 0; y < SAMPLE_HEIGHT; ++y) {
        for (int x = 0; x < SAMPLE_WIDTH; ++x)
            mask[static_cast<size_t>(y * SAMPLE_WIDTH + x)] = SampleInk(x, y, bRed) == nIndex;
    }
    return mask;
}

void ExpectCovers(CItemPool& pool, int nID, const CDRect& rect, const std::vector<uint8_t>& ink)
{
    const std::vector<uint8_t> traced = Rasterize(pool, nID, rect, SAMPLE_WIDTH, SAMPLE_HEIGHT);
    int nInk = 0;
    for (uint8_t b : ink)
        nInk += b;
    // Fewer than a twentieth of the inked pixels may differ: with 5000 inked, at most 249.
    EXPECT_LT(CountDifferent(traced, ink), nInk / 20) << "ink " << nInk;
}

// The message takes the sheet's own button number (PSBTN_...), not a control's ID.
testkit::DialogStep Press(int nButton)
{
    return [nButton](HWND sheet) { SendMessageA(sheet, PSM_PRESSBUTTON, static_cast<WPARAM>(nButton), 0); };
}

testkit::DialogRun RunCommand(shellhost::ShellHost& host, UINT nCommand, std::vector<testkit::DialogStep> steps)
{
    return testkit::RunDialogScript(
        [&] {
            host.View()->SendMessage(WM_COMMAND, nCommand);
            return 0;
        },
        std::move(steps));
}

} // namespace picturefixtures
