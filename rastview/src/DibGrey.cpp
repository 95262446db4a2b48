/*
 * Turns 24-bit and colour-table pictures into 8-bit grey ones, and finds, counts, maps or remaps
 * the table indices that pixels use. The functions that take a handle lock it, check the block
 * through CheckDib or CheckPaletteDib, and only then walk the rows by the layout this yields.
 * DIBBrightDim instead takes an already locked picture and has no block size to check against. The
 * grey conversions write into a new block that the caller owns; RewriteIndexColor alone changes
 * the picture it is given.
 */
#include <rastview/DibColor.h>

#include "DibInternal.h"

#include <cstring>

using namespace rastview;

namespace {

// A grey picture of the source's sizes and resolution.
HDIB NewGreyLike(const BYTE* source)
{
    BITMAPINFOHEADER bi = InfoHeaderOf(source);
    return NewGreyDib(bi, bi.biWidth, bi.biHeight);
}

// A picture with a colour table, checked at the depth its pixels are read.
bool CheckPaletteDib(const DibLock& lock, CheckedDib* dib)
{
    // ReadLayout reads the header without a size, so the block must be known to hold one first.
    if (!HasWholeHeader(lock.Data(), lock.Size()))
        return false;
    DibLayout layout = ReadLayout(lock.Data());
    return layout.numColors > 0 && CheckDib(lock, PaletteBits(layout), dib);
}

// Pixel counts per table index, indices past the table not counted.
void CountIndices(const CheckedDib& dib, DWORD counts[256])
{
    // The parameter is a pointer, so sizeof counts would not give the size of the array.
    std::memset(counts, 0, 256 * sizeof(DWORD));
    int bits = PaletteBits(dib.layout);
    for (int y = 0; y < dib.layout.height; ++y) {
        const BYTE* row = dib.rows + size_t(y) * dib.rowBytes;
        for (int x = 0; x < dib.layout.width; ++x)
            ++counts[GetIndexPixel(row, x, bits)];
    }
    // A 4-bit picture with 10 colours can still hold the values 10 to 15; clearing those counts
    // keeps callers from reading table entries that don't exist.
    for (int i = dib.layout.numColors; i < 256; ++i)
        counts[i] = 0;
}

} // namespace

HDIB ChangeRGBto256(int, HDIB hDIB, int nWidth, int)
{
    DibLock src(hDIB);
    CheckedDib dib;
    // A depth of 0 measures the rows at the header's own depth. The width must match because
    // nWidth sets both the loop and the length of the grey rows.
    if (!CheckDib(src, 0, &dib) || dib.layout.bits != 24 || dib.layout.width != nWidth)
        return nullptr;
    HDIB hGrey = NewGreyLike(dib.header);
    if (!hGrey)
        return nullptr;
    DibLock dst(hGrey);
    DWORD greyRowBytes = RowBytes(DWORD(nWidth), 8);
    for (int y = 0; y < dib.layout.height; ++y) {
        const BYTE* from = dib.rows + size_t(y) * dib.rowBytes;
        BYTE* to = dst.Data() + kGreyRowsOffset + size_t(y) * greyRowBytes;
        for (int x = 0; x < nWidth; ++x)
            to[x] = static_cast<BYTE>(GreyLevel(from[3 * x], from[3 * x + 1], from[3 * x + 2]));
    }
    return hGrey;
}

HDIB ChangeColrIndextoGray(int, HDIB hDIB)
{
    DibLock src(hDIB);
    CheckedDib dib;
    if (!CheckPaletteDib(src, &dib))
        return nullptr;
    // Each table entry is converted once and pixels then only look up their level. Indices past
    // the table stay 0, which is black.
    BYTE levels[256] = {};
    for (int i = 0; i < dib.layout.numColors && i < 256; ++i) {
        BYTE b, g, r;
        PaletteEntry(dib.header, i, &b, &g, &r);
        levels[i] = static_cast<BYTE>(GreyLevel(b, g, r));
    }
    HDIB hGrey = NewGreyLike(dib.header);
    if (!hGrey)
        return nullptr;
    DibLock dst(hGrey);
    int bits = PaletteBits(dib.layout);
    DWORD greyRowBytes = RowBytes(DWORD(dib.layout.width), 8);
    for (int y = 0; y < dib.layout.height; ++y) {
        const BYTE* from = dib.rows + size_t(y) * dib.rowBytes;
        BYTE* to = dst.Data() + kGreyRowsOffset + size_t(y) * greyRowBytes;
        for (int x = 0; x < dib.layout.width; ++x)
            to[x] = levels[GetIndexPixel(from, x, bits)];
    }
    return hGrey;
}

// Both outputs stay untouched when the picture has no colour table, no positive size, or no pixel
// with an index inside the table, so callers should set them beforehand.
void DIBBrightDim(LPSTR lpDIB, int* pBright, int* pDark)
{
    const BYTE* header = reinterpret_cast<const BYTE*>(lpDIB);
    DibLayout l = ReadLayout(header);
    if (l.numColors == 0 || l.width <= 0 || l.height <= 0)
        return;
    int bits = PaletteBits(l);
    DWORD rowBytes = RowBytes(DWORD(l.width), DWORD(bits));
    const BYTE* rows = header + l.bitsOffset;
    // Used indices are collected first, since only table entries that some pixel refers to may
    // count as levels.
    bool seen[256] = {};
    for (int y = 0; y < l.height; ++y)
        for (int x = 0; x < l.width; ++x)
            seen[GetIndexPixel(rows + size_t(y) * rowBytes, x, bits)] = true;
    bool levels[256] = {};
    for (int i = 0; i < l.numColors && i < 256; ++i) {
        if (!seen[i])
            continue;
        BYTE b, g, r;
        PaletteEntry(header, i, &b, &g, &r);
        // The red part stands for the level, as the three parts of a grey entry are equal. Used
        // entries of 40, 90 and 200 give dark 40 and bright 200.
        levels[r] = true;
    }
    int dark = 0;
    while (dark < 256 && !levels[dark])
        ++dark;
    if (dark == 256)
        return;
    // No lower bound is needed here: the search for dark has already found at least one level.
    int bright = 255;
    while (!levels[bright])
        --bright;
    *pBright = bright;
    *pDark = dark;
}

int GetTrueColorIndex(CDWordArray* pColors, CDWordArray* pCounts, CWordArray* pIndices, HDIB hDIB)
{
    DibLock lock(hDIB);
    CheckedDib dib;
    if (!CheckPaletteDib(lock, &dib))
        return 0;
    DWORD counts[256];
    CountIndices(dib, counts);
    // CountIndices has cleared the counts past the table, so PaletteEntry is reached only for real
    // entries. Appending to all three arrays in one step keeps them parallel if they had equal
    // lengths on entry.
    for (int i = 0; i < 256; ++i) {
        if (counts[i] == 0)
            continue;
        BYTE b, g, r;
        PaletteEntry(dib.header, i, &b, &g, &r);
        pColors->SetAtGrow(pColors->GetSize(), RGB(r, g, b));
        pCounts->SetAtGrow(pCounts->GetSize(), counts[i]);
        pIndices->SetAtGrow(pIndices->GetSize(), static_cast<WORD>(i));
    }
    return lock.Release();
}

int GetBmpData(HGLOBAL hGrid, HDIB hDIB, int nWidth, int nHeight, int nIndex)
{
    DibLock lock(hDIB);
    CheckedDib dib;
    if (!CheckPaletteDib(lock, &dib) || nWidth <= 0 || nHeight <= 0
        || nWidth > dib.layout.width || nHeight > dib.layout.height)
        return 0;
    DibLock grid(hGrid);
    // One empty cell surrounds the picture on every side. With a width of 4 the stride is 6, and
    // pixel (0, 0) lands in cell 7.
    size_t stride = size_t(nWidth) + 2;
    size_t gridBytes = stride * (size_t(nHeight) + 2);
    if (!grid.Data() || grid.Size() < gridBytes)
        return 0;
    std::memset(grid.Data(), 0, gridBytes);
    int bits = PaletteBits(dib.layout);
    for (int y = 0; y < nHeight; ++y) {
        const BYTE* row = dib.rows + size_t(y) * dib.rowBytes;
        BYTE* cell = grid.Data() + (size_t(y) + 1) * stride + 1;
        for (int x = 0; x < nWidth; ++x)
            if (GetIndexPixel(row, x, bits) == nIndex)
                cell[x] = 1;
    }
    grid.Release();
    return lock.Release();
}

int RewriteIndexColor(HDIB hDIB, const RGBQUAD* pEntries, const int* pMap, int nCount)
{
    DibLock lock(hDIB);
    CheckedDib dib;
    // A 12-byte header has table entries of 3 bytes, which the 4-byte RGBQUAD entries can't
    // overwrite one for one.
    if (!CheckPaletteDib(lock, &dib) || dib.layout.core)
        return 0;
    // Copying more than the table holds would run into the pixel rows behind it.
    int count = nCount < dib.layout.numColors ? nCount : dib.layout.numColors;
    if (count > 0)
        std::memcpy(dib.header + kInfoHeaderSize, pEntries, size_t(count) * sizeof(RGBQUAD));
    int bits = PaletteBits(dib.layout);
    // Each pixel is read and replaced once, so a map may swap two indices. pMap is indexed by the
    // raw pixel value and needs an element for each value present, even one at or above nCount.
    for (int y = 0; y < dib.layout.height; ++y) {
        BYTE* row = dib.rows + size_t(y) * dib.rowBytes;
        for (int x = 0; x < dib.layout.width; ++x)
            SetIndexPixel(row, x, bits, pMap[GetIndexPixel(row, x, bits)]);
    }
    return lock.Release();
}
