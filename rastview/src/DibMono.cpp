/*
 * Turns an 8-bit grey picture into a new 1-bit one in which palette entry 0 is black and entry 1
 * white. ChangeDIBBW checks the arguments, makes the output block and passes its rows to the
 * screen chosen by nType. The line screens and the threshold set white bits on rows that start
 * black, while the cell screens fill the rows with white first and then clear dots. In a cell
 * screen one grey pixel decides a whole square cell. The two screens made of sub-cells draw on a
 * shared generator state that is reseeded for each cell.
 */
#include <rastview/DibMono.h>

#include "DibInternal.h"

#include <cmath>
#include <cstring>
#include <numeric>
#include <utility>
#include <vector>

using namespace rastview;

namespace {

// The run-time library's generator: 15-bit values from a 32-bit state.
uint32_t g_randState = 1;
int g_fixedSeconds = -1;

void SeedRandom(uint32_t seed)
{
    g_randState = seed;
}

int NextRandom()
{
    g_randState = g_randState * 214013u + 2531011u;
    return int((g_randState >> 16) & 0x7FFF);
}

// The seed is the first number drawn from the seconds value, not that value itself. Cells drawn
// within the same second start from the same sequence, and a fixed value makes the whole picture
// repeatable.
void SeedForCell()
{
    int seconds = g_fixedSeconds;
    if (seconds < 0) {
        SYSTEMTIME now;
        GetLocalTime(&now);
        seconds = now.wSecond;
    }
    SeedRandom(uint32_t(seconds));
    SeedRandom(uint32_t(NextRandom()));
}

void SetWhite(BYTE* row, int x)
{
    row[x >> 3] |= static_cast<BYTE>(0x80 >> (x & 7));
}

void SetBlack(BYTE* row, int x)
{
    row[x >> 3] &= static_cast<BYTE>(~(0x80 >> (x & 7)));
}

// x of 255 parts of n, rounded half up.
int64_t DarkShare(int64_t n, int level)
{
    // Level 0 gives n and level 255 gives 0. For n = 16 and level 128 it is (4064 + 255) / 510 =
    // 8.
    return (2 * n * (255 - level) + 255) / 510;
}

int WhiteCount(int64_t total)
{
    // As no grey exceeds 255, the result is at most the number of pixels summed, which keeps the
    // white run inside its band.
    return int((2 * total + 255) / 510);
}

struct Cell {
    BYTE* rows;
    DWORD rowBytes;
    int x0;
    int y0;
    int side;

    void Black(int col, int row) const
    {
        if (col >= 0 && row >= 0 && col < side && row < side)
            SetBlack(rows + size_t(y0 + row) * rowBytes, x0 + col);
    }
};

// Sub-cells are kept inside their cell, whatever count the caller passes.
void ClearSubCell(const Cell& cell, int m, int row, int col)
{
    for (int y = row * m; y < row * m + m && y < cell.side; ++y)
        for (int x = col * m; x < col * m + m && x < cell.side; ++x)
            cell.Black(x, y);
}

// Square rings grow from the centre; the pixels that do not fill a whole
// ring go round the next one clockwise from its top-left corner.
void DrawClusteredDot(const Cell& cell, int level)
{
    int s = cell.side;
    int64_t left = DarkShare(int64_t(s) * s, level);
    // d is the side of the square filled so far. Starting at -1 or 0 makes the first ring 1 x 1 or
    // 2 x 2, so d keeps the parity of s and the square can be centred exactly.
    int d = (s % 2 == 1) ? -1 : 0;
    while (d + 2 <= s) {
        int64_t inner = d > 0 ? int64_t(d) * d : 0;
        int64_t ring = int64_t(d + 2) * (d + 2) - inner;
        // A ring that would use up the remainder is left to the clockwise walk below, which can
        // also draw a full one. With s = 4 and level 128, left is 8: the 2 x 2 centre takes 4 and
        // the other 4 go on the outer ring, one at each corner.
        if (ring >= left)
            break;
        left -= ring;
        d += 2;
    }
    if (d > 0) {
        int o = (s - d) / 2;
        for (int y = 0; y < d; ++y)
            for (int x = 0; x < d; ++x)
                cell.Black(o + x, o + y);
    }
    if (left <= 0 || d + 2 > s)
        return;
    int side = d + 2;
    int o = (s - side) / 2;
    int q = int(left / 4);
    int r = int(left % 4);
    int last = side - 1;
    for (int i = 0; i < q + (r >= 1); ++i)
        cell.Black(o + i, o);
    for (int i = 0; i < q + (r >= 2); ++i)
        cell.Black(o + last, o + i);
    for (int i = 0; i < q + (r == 3); ++i)
        cell.Black(o + last - i, o + last);
    for (int i = 0; i < q; ++i)
        cell.Black(o, o + last - i);
}

struct SubCells {
    int count;
    int grid;
    int side;
};

SubCells SubCellsOf(int size, int count)
{
    SubCells sc = {count, 1, size};
    // 16 sub-cells in a cell of 8 give a grid of 4 and a side of 2. When the cell is too small the
    // side becomes 0, and DrawHalftoneCells then draws no sub-cells.
    if (count > 2) {
        sc.grid = int(std::sqrt(double(count)));
        sc.side = size / int(std::lround(std::sqrt(double(count))));
    }
    return sc;
}

void DrawSpacedDots(const Cell& cell, int level, const SubCells& sc)
{
    int c = sc.count;
    int b = int(DarkShare(c, level));
    if (b <= 0)
        return;
    // t is the step between dots and f the last start that still leaves room for b of them. For c
    // = 16 and level 128, b is 8, t is 17 / 8 = 2 and f is 16 - 14 - 1 = 1, so numbers 1, 3 and so
    // on up to 15 are drawn.
    int t = (c + 1) / b;
    int f = c - t * (b - 1) - 1;
    if (f < 0)
        f = 0;
    if (f > 1)
        f = NextRandom() % f;
    for (int i = f; i < c; i += t) {
        if (NextRandom() % 2 == 1)
            ClearSubCell(cell, sc.side, i % sc.grid, i / sc.grid);
        else
            ClearSubCell(cell, sc.side, i / sc.grid, i % sc.grid);
    }
}

void DrawRandomDots(const Cell& cell, int level, const SubCells& sc)
{
    int c = sc.count;
    std::vector<int> order(static_cast<size_t>(c));
    std::iota(order.begin(), order.end(), 0);
    for (int i = 0; i < c; ++i) {
        int r = NextRandom();
        // r / 32768 is below 1, so j stays within i to c - 1 and the swaps keep a permutation. The
        // first b entries are therefore distinct numbers.
        int j = i + int(int64_t(c - i) * r / 32768);
        std::swap(order[size_t(i)], order[size_t(j)]);
    }
    int b = int(DarkShare(c, level));
    for (int n = 0; n < b && n < c; ++n) {
        int k = order[size_t(n)];
        ClearSubCell(cell, sc.side, k / sc.grid, k % sc.grid);
    }
}

void DrawHalftoneCells(BYTE* dst, const BYTE* src, int outWidth, int outHeight, int type, int s,
    int subCells, DWORD srcRowBytes, DWORD dstRowBytes)
{
    // Rows and columns left over when the output size is no multiple of s stay white, as the loops
    // visit whole cells.
    std::memset(dst, 0xFF, size_t(dstRowBytes) * outHeight);
    SubCells sc = SubCellsOf(s, subCells);
    bool subCellsDrawable = sc.count > 0 && sc.side > 0;
    for (int cr = 0; cr < outHeight / s; ++cr) {
        for (int cc = 0; cc < outWidth / s; ++cc) {
            Cell cell = {dst, dstRowBytes, cc * s, cr * s, s};
            int level = src[size_t(cr) * srcRowBytes + cc];
            if (type == 2) {
                DrawClusteredDot(cell, level);
                continue;
            }
            if (!subCellsDrawable)
                continue;
            SeedForCell();
            if (type == 3)
                DrawSpacedDots(cell, level, sc);
            else
                DrawRandomDots(cell, level, sc);
        }
    }
}

struct Diffusion {
    int dx;
    int dy;
    int weight;
};

// Stevenson-Arce weights over 200.
const Diffusion kDiffusion[] = {
    {2, 0, 32},
    {-3, 1, 12}, {-1, 1, 26}, {1, 1, 30}, {3, 1, 16},
    {-2, 2, 12}, {0, 2, 26}, {2, 2, 12},
    {-3, 3, 5}, {-1, 3, 12}, {1, 3, 12}, {3, 3, 5},
};

// Spreads the error of pixel x of row y. Neighbours outside the row are
// dropped, so nothing is written beyond the picture, and levels are held to
// 0..255 so that the error of a dark pixel cannot wrap its neighbour to white.
void SpreadDiffusionError(BYTE* rows, DWORD rowBytes, int width, int x, int y)
{
    int v = rows[size_t(y) * rowBytes + x] - 127;
    for (const Diffusion& k : kDiffusion) {
        int nx = x + k.dx;
        if (nx < 0 || nx >= width)
            continue;
        BYTE& to = rows[size_t(y + k.dy) * rowBytes + nx];
        // floor rounds negative sums the same way as positive ones. A pixel of 200 has v = 73, so
        // a neighbour two to the right holding 100 becomes floor(11.68 + 100.5) = 112.
        int level = int(std::floor(v * k.weight / 200.0 + to + 0.5));
        to = static_cast<BYTE>(level < 0 ? 0 : (level > 255 ? 255 : level));
    }
}

// Sets the a x a block of every source pixel that the test makes white.
template <class IsWhite>
void WriteBlocks(BYTE* dst, int outWidth, int outHeight, int srcWidth, int srcHeight, DWORD dstRowBytes,
    int a, IsWhite isWhite)
{
    if (a < 1)
        return;
    // The first row of a block is built bit by bit and then copied down, so the destination has to
    // be black beforehand. The 64-bit products cannot overflow before they are compared with the
    // output size.
    for (int i = 0; i < srcHeight && int64_t(i) * a < outHeight; ++i) {
        BYTE* row = dst + size_t(i) * a * dstRowBytes;
        for (int j = 0; j < srcWidth; ++j) {
            if (!isWhite(i, j))
                continue;
            for (int64_t x = int64_t(j) * a; x < int64_t(j) * a + a && x < outWidth; ++x)
                SetWhite(row, int(x));
        }
        for (int k = 1; k < a && int64_t(i) * a + k < outHeight; ++k)
            std::memcpy(row + size_t(k) * dstRowBytes, row, dstRowBytes);
    }
}

// Thresholds from 0 to 63 for an 8 x 8 tile, compared with grey / 4. Grey 200 gives 50, which
// turns white the 50 places whose threshold is below it.
const BYTE kBayer[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},
    {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},
    {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},
    {63, 31, 55, 23, 61, 29, 53, 21},
};

// Grey pixels the screen reads: one per output pixel, or one per whole cell.
bool SourceCovers(const DibLayout& grey, UINT type, int outWidth, int outHeight, int size)
{
    if (type <= 1 || type == 5)
        return grey.width >= outWidth && grey.height >= outHeight;
    if (type <= 4)
        return grey.width >= outWidth / size && grey.height >= outHeight / size;
    return true;
}

} // namespace

void SetRandomDotSeed(int nSeconds)
{
    g_fixedSeconds = nSeconds < 0 ? -1 : nSeconds;
}

// Gives each column of a band one white run, as long as the mean grey asks and centred in the
// band. Eight rows of grey 128 add up to 1024, which makes 4 white rows starting 2 into the band.
// The last band may be shorter.
void ChangeHorzBW(BYTE* lpDst, const BYTE* lpSrc, int nWidth, int nHeight, int nBand,
    int nSrcRowBytes, int nDstRowBytes)
{
    if (nBand < 1)
        return;
    for (int r0 = 0; r0 < nHeight; r0 += nBand) {
        int j = nBand < nHeight - r0 ? nBand : nHeight - r0;
        for (int x = 0; x < nWidth; ++x) {
            int64_t total = 0;
            for (int r = r0; r < r0 + j; ++r)
                total += lpSrc[size_t(r) * nSrcRowBytes + x];
            int w = WhiteCount(total);
            int start = r0 + (j - w) / 2;
            for (int r = start; r < start + w; ++r)
                SetWhite(lpDst + size_t(r) * nDstRowBytes, x);
        }
    }
}

void ChangeVertBW(BYTE* lpDst, const BYTE* lpSrc, int nWidth, int nHeight, int nBand,
    int nSrcRowBytes, int nDstRowBytes)
{
    if (nBand < 1)
        return;
    for (int c0 = 0; c0 < nWidth; c0 += nBand) {
        int j = nBand < nWidth - c0 ? nBand : nWidth - c0;
        for (int y = 0; y < nHeight; ++y) {
            const BYTE* from = lpSrc + size_t(y) * nSrcRowBytes;
            int64_t total = 0;
            for (int c = c0; c < c0 + j; ++c)
                total += from[c];
            int w = WhiteCount(total);
            int start = c0 + (j - w) / 2;
            for (int c = start; c < start + w; ++c)
                SetWhite(lpDst + size_t(y) * nDstRowBytes, c);
        }
    }
}

void ChangeDIBSrcBW(BYTE* lpDst, const BYTE* lpSrc, int nWidth, int nHeight, int,
    int nSrcRowBytes, int nDstRowBytes)
{
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < nWidth; ++x)
            if (lpSrc[size_t(y) * nSrcRowBytes + x] >= 128)
                SetWhite(lpDst + size_t(y) * nDstRowBytes, x);
}

void ChangDIBBayer(BYTE* lpDst, const BYTE* lpSrc, int nOutWidth, int nOutHeight,
    int nSrcWidth, int nSrcHeight, int nSrcRowBytes, int nDstRowBytes, int a)
{
    WriteBlocks(lpDst, nOutWidth, nOutHeight, nSrcWidth, nSrcHeight, DWORD(nDstRowBytes), a,
        [&](int i, int j) { return lpSrc[size_t(i) * nSrcRowBytes + j] / 4 > kBayer[i % 8][j % 8]; });
}

void ChangeDIBExtend(BYTE* lpDst, const BYTE* lpSrc, int nOutWidth, int nOutHeight,
    int nSrcWidth, int nSrcHeight, int nSrcRowBytes, int nDstRowBytes, int a)
{
    if (nSrcWidth <= 0 || nSrcHeight <= 0)
        return;
    // The error is spread in a copy, so the caller's grey rows stay as they were. Without memory
    // for it the output is not touched.
    Scratch copy(size_t(nSrcRowBytes) * nSrcHeight);
    BYTE* rows = copy.Data();
    if (!rows)
        return;
    std::memcpy(rows, lpSrc, copy.Size());
    // The weights reach three rows ahead and SpreadDiffusionError checks columns but not rows, so
    // the loop must stop at nSrcHeight - 4. Pictures of fewer than 4 rows are just cut at 128.
    for (int i = 0; i <= nSrcHeight - 4; ++i) {
        if (i % 2 == 0) {
            for (int x = 3; x <= nSrcWidth - 4; ++x)
                SpreadDiffusionError(rows, DWORD(nSrcRowBytes), nSrcWidth, x, i);
        } else {
            for (int x = nSrcWidth - 3; x >= 3; --x)
                SpreadDiffusionError(rows, DWORD(nSrcRowBytes), nSrcWidth, x, i);
        }
    }
    WriteBlocks(lpDst, nOutWidth, nOutHeight, nSrcWidth, nSrcHeight, DWORD(nDstRowBytes), a,
        [&](int i, int j) { return rows[size_t(i) * nSrcRowBytes + j] >= 128; });
}

// Gives a new handle that the caller has to free, or NULL. nSize is the thickness of a band or the
// side of a cell; nSubCells matters to types 3 and 4 alone.
HDIB ChangeDIBBW(HDIB hGrey, UINT nWidth, int nHeight, UINT nType, int nSize, int nSubCells)
{
    if (nWidth == 0 || nWidth > 0x7FFFFFFF || nHeight <= 0)
        return nullptr;
    int outWidth = int(nWidth);
    DibLock src(hGrey);
    CheckedDib grey;
    if (!CheckDib(src, 0, &grey) || grey.layout.bits != 8)
        return nullptr;
    if (nType <= 4 && nSize < 1)
        return nullptr;
    if (!SourceCovers(grey.layout, nType, outWidth, nHeight, nSize))
        return nullptr;
    BITMAPINFOHEADER bi = InfoHeaderOf(grey.header);
    bi.biClrUsed = 0;
    bi.biClrImportant = 0;
    HDIB hMono = NewDib(&bi, outWidth, nHeight, 1, 2);
    if (!hMono)
        return nullptr;
    DibLock out(hMono);
    RGBQUAD* table = reinterpret_cast<RGBQUAD*>(out.Data() + kInfoHeaderSize);
    // NewDib zero-fills the block, so entry 0 is already black and the rows start black.
    table[1].rgbBlue = table[1].rgbGreen = table[1].rgbRed = 255;
    BYTE* rows = out.Data() + kInfoHeaderSize + 2 * sizeof(RGBQUAD);
    int dstRowBytes = int(RowBytes(nWidth, 1));
    int srcRowBytes = int(grey.rowBytes);
    switch (nType) {
    case 0:
        ChangeHorzBW(rows, grey.rows, outWidth, nHeight, nSize, srcRowBytes, dstRowBytes);
        break;
    case 1:
        ChangeVertBW(rows, grey.rows, outWidth, nHeight, nSize, srcRowBytes, dstRowBytes);
        break;
    case 2: case 3: case 4:
        DrawHalftoneCells(rows, grey.rows, outWidth, nHeight, int(nType), nSize, nSubCells,
            DWORD(srcRowBytes), DWORD(dstRowBytes));
        break;
    case 5:
        ChangeDIBSrcBW(rows, grey.rows, outWidth, nHeight, nSize, srcRowBytes, dstRowBytes);
        break;
    default:
        break;
    }
    return hMono;
}
