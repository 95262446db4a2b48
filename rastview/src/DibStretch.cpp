/*
 * Resizes a DIB into a new 8-bit grey one, optionally inverted. StretchDIB first has GreyCopy make
 * a temporary grey version, then Resample fills the new rows from it, using Level to blend up to
 * four neighbours. The source's colour count, taken before the conversion, decides whether pixels
 * are blended or just picked.
 */
#include <rastview/DibColor.h>
#include <rastview/DibTransform.h>

#include "DibInternal.h"

using namespace rastview;

namespace {

// Fractions this small count as landing on a pixel.
const double kOnPixel = 0.0001;

HDIB GreyCopy(HDIB hDIB, int* sourceColours)
{
    int numColors;
    int width;
    {
        // The inner scope ends this lock before the handle goes to the converters.
        DibLock lock(hDIB);
        CheckedDib dib;
        if (!CheckDib(lock, 0, &dib))
            return nullptr;
        numColors = dib.layout.numColors;
        width = dib.layout.width;
    }
    *sourceColours = numColors == 0 ? 256 : numColors;
    return numColors == 0 ? ChangeRGBto256(0, hDIB, width, 0) : ChangeColrIndextoGray(0, hDIB);
}

// Weights run from lower to upper by fy and from m to right by fx: levels 100 and 200 with fx =
// 0.25 and fy = 0 give 125.
double Level(const BYTE* lower, const BYTE* upper, int m, int right, double fx, double fy)
{
    bool alongX = fx > kOnPixel;
    bool alongY = fy > kOnPixel;
    if (alongX && alongY) {
        double a = (1 - fy) * lower[m] + fy * upper[m];
        double b = (1 - fy) * lower[right] + fy * upper[right];
        return (1 - fx) * a + fx * b;
    }
    if (alongX)
        return (1 - fx) * lower[m] + fx * lower[right];
    if (alongY)
        return (1 - fy) * lower[m] + fy * upper[m];
    return lower[m];
}

// Resamples the grey rows into the new rows, bottom row first in both.
void Resample(const CheckedDib& grey, BYTE* rows, UINT newWidth, UINT newHeight, bool nearest, bool invert)
{
    DWORD outRowBytes = RowBytes(newWidth, 8);
    uint64_t w = DWORD(grey.layout.width);
    uint64_t h = DWORD(grey.layout.height);
    for (uint64_t r = 0; r < newHeight; ++r) {
        // Both factors stay below 2^31, so the product fits 64 bits, and r < newHeight keeps i
        // below h.
        uint64_t i = r * h / newHeight;
        // Two-colour pictures take the pixel the row falls on, not its lower neighbour.
        const BYTE* nearestRow = grey.rows + size_t(i) * grey.rowBytes;
        double fy = double(r * h) / newHeight - double(i);
        // A single row has no neighbour above it.
        if (h == 1)
            fy = 0;
        else if (i + 1 == h)
            fy = double(r * h) / newHeight - double(--i);
        // On the last source row i has stepped back one, so the fraction is 1 or more and is cut
        // to take the upper row whole: h = 2, newHeight = 4, r = 3 gives 1.5, then 1.
        if (fy > 1)
            fy = 1;
        const BYTE* lower = grey.rows + size_t(i) * grey.rowBytes;
        const BYTE* upper = h == 1 ? lower : lower + grey.rowBytes;
        BYTE* to = rows + size_t(r) * outRowBytes;
        for (uint64_t c = 0; c < newWidth; ++c) {
            uint64_t m = c * w / newWidth;
            double fx = double(c * w) / newWidth - double(m);
            // The last column has no right neighbour and blends with itself.
            int right = int(m + 1 < w ? m + 1 : w - 1);
            double level = nearest ? nearestRow[m] : Level(lower, upper, int(m), right, fx, fy);
            // Inverted, the fraction goes with the level: 255 - 127.5 is 127.
            to[c] = static_cast<BYTE>(invert ? 255 - level : level);
        }
    }
}

} // namespace

HDIB StretchDIB(HDIB hDIB, UINT nNewWidth, UINT nNewHeight, int bInvert)
{
    // The sizes are passed on as int, so larger values would turn negative.
    if (nNewWidth == 0 || nNewHeight == 0 || nNewWidth > 0x7FFFFFFF || nNewHeight > 0x7FFFFFFF)
        return nullptr;
    int sourceColours = 0;
    HDIB hGrey = GreyCopy(hDIB, &sourceColours);
    if (!hGrey)
        return nullptr;
    HDIB hNew = nullptr;
    {
        DibLock greyLock(hGrey);
        CheckedDib grey;
        if (CheckDib(greyLock, 0, &grey)) {
            const BITMAPINFOHEADER* bi = reinterpret_cast<const BITMAPINFOHEADER*>(grey.header);
            hNew = NewGreyDib(*bi, int(nNewWidth), int(nNewHeight));
        }
        // hNew is set only after CheckDib succeeded, so grey is filled in here.
        if (hNew) {
            DibLock out(hNew);
            Resample(grey, out.Data() + kGreyRowsOffset, nNewWidth, nNewHeight, sourceColours == 2, bInvert != 0);
        }
    }
    // The grey copy is freed on success and failure alike, after greyLock has gone out of scope.
    GlobalFree(hGrey);
    return hNew;
}
