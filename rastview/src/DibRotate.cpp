/*
 * Builds a turned copy of a 1-bit, two-colour DIB in a new block and only reads the source. The
 * exported functions differ just in the Turn they hand to TurnMono, which checks the source,
 * copies its header and palette, then places each pixel through Target. A null result means the
 * source was refused or no block was made.
 */
#include <rastview/DibTransform.h>

#include "DibInternal.h"

#include <cstring>

using namespace rastview;

namespace {

enum class Turn { Clockwise, CounterClockwise, Half };

const DWORD kMonoColourBytes = 8;

// Where the pixel (x, y), counted from the top-left corner, goes.
void Target(Turn turn, int w, int h, int x, int y, int* nx, int* ny)
{
    // With w = 3 and h = 2, a clockwise turn sends the top-left pixel (0, 0) to (1, 0), the
    // top-right of the 2 by 3 result.
    switch (turn) {
    case Turn::Clockwise:
        *nx = h - 1 - y;
        *ny = x;
        break;
    case Turn::CounterClockwise:
        *nx = y;
        *ny = w - 1 - x;
        break;
    case Turn::Half:
        *nx = w - 1 - x;
        *ny = h - 1 - y;
        break;
    }
}

HDIB TurnMono(HDIB hDIB, Turn turn)
{
    DibLock src(hDIB);
    CheckedDib dib;
    // The fixed 8-byte palette copy below relies on exactly two colours after an information
    // header.
    if (!CheckDib(src, 0, &dib) || dib.layout.core || dib.layout.bits != 1 || dib.layout.numColors != 2)
        return nullptr;
    int w = dib.layout.width;
    int h = dib.layout.height;
    bool quarter = turn != Turn::Half;
    int nw = quarter ? h : w;
    int nh = quarter ? w : h;
    HDIB hNew = NewDib(nullptr, nw, nh, 1, 2);
    if (!hNew)
        return nullptr;
    DibLock dst(hNew);
    BITMAPINFOHEADER bi;
    std::memcpy(&bi, dib.header, sizeof bi);
    bi.biWidth = nw;
    bi.biHeight = nh;
    std::memcpy(dst.Data(), &bi, sizeof bi);
    std::memcpy(dst.Data() + kInfoHeaderSize, dib.header + kInfoHeaderSize, kMonoColourBytes);
    BYTE* rows = dst.Data() + kInfoHeaderSize + kMonoColourBytes;
    DWORD newRowBytes = RowBytes(DWORD(nw), 1);
    for (int y = 0; y < h; ++y) {
        // Rows are stored bottom first while Target counts from the top, so both row indexes are
        // flipped.
        const BYTE* from = dib.rows + size_t(h - 1 - y) * dib.rowBytes;
        for (int x = 0; x < w; ++x) {
            int nx;
            int ny;
            Target(turn, w, h, x, y, &nx, &ny);
            SetIndexPixel(rows + size_t(nh - 1 - ny) * newRowBytes, nx, 1, GetIndexPixel(from, x, 1));
        }
    }
    return hNew;
}

} // namespace

HDIB RotateDIBNEG90(HDIB hDIB)
{
    return TurnMono(hDIB, Turn::Clockwise);
}

HDIB RotateDIBPOS90(HDIB hDIB)
{
    return TurnMono(hDIB, Turn::CounterClockwise);
}

HDIB RotateDIB180(HDIB hDIB)
{
    return TurnMono(hDIB, Turn::Half);
}
