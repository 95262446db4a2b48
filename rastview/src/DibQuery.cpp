/*
 * Answers questions about a packed bitmap, such as its size, colour count, resolution and where
 * its rows start, and copies bitmap handles. The functions that take a pointer read the header
 * straight away and need a whole one in memory; those that take a handle lock it and, apart from
 * the copy, check the header first. Headers are copied out with memcpy, so the pointer needs no
 * alignment.
 */
#include "DibInternal.h"

#include <cstring>

using namespace rastview;

namespace {

// Callers read a header with a size word other than 40 as the 12-byte core form.
bool IsInfoHeader(LPSTR lpbi)
{
    DWORD size;
    std::memcpy(&size, lpbi, sizeof size);
    return size == kInfoHeaderSize;
}

BITMAPINFOHEADER InfoOf(LPSTR lpbi)
{
    BITMAPINFOHEADER bi;
    std::memcpy(&bi, lpbi, sizeof bi);
    return bi;
}

BITMAPCOREHEADER CoreOf(LPSTR lpbi)
{
    BITMAPCOREHEADER bc;
    std::memcpy(&bc, lpbi, sizeof bc);
    return bc;
}

// Files without a resolution count as 300 pixels per metre.
const LONG kDefaultPelsPerMetre = 300;

} // namespace

int DIBWidth(LPSTR lpbi)
{
    return IsInfoHeader(lpbi) ? InfoOf(lpbi).biWidth : CoreOf(lpbi).bcWidth;
}

int DIBHeight(LPSTR lpbi)
{
    return IsInfoHeader(lpbi) ? InfoOf(lpbi).biHeight : CoreOf(lpbi).bcHeight;
}

WORD DIBNumColors(LPSTR lpbi)
{
    int bits;
    if (IsInfoHeader(lpbi)) {
        BITMAPINFOHEADER bi = InfoOf(lpbi);
        // A colour count in the header wins over the depth: an 8-bit picture that states 16 has a
        // table of 16 entries.
        if (bi.biClrUsed != 0)
            return static_cast<WORD>(bi.biClrUsed);
        bits = bi.biBitCount;
    } else {
        bits = CoreOf(lpbi).bcBitCount;
    }
    switch (bits) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    default:
        return 0;
    }
}

// A table of 16,384 entries or more takes 64 KB and more: the size is not cut to 16 bits.
DWORD PaletteSize(LPSTR lpbi)
{
    return static_cast<DWORD>(DIBNumColors(lpbi) * (IsInfoHeader(lpbi) ? sizeof(RGBQUAD) : sizeof(RGBTRIPLE)));
}

LPSTR FindDIBBits(LPSTR lpbi)
{
    DWORD size;
    std::memcpy(&size, lpbi, sizeof size);
    // The rows of an 8-bit picture with a full table start at 40 + 256 * 4 = 1064, those of a
    // 4-bit core one at 12 + 16 * 3 = 60.
    return lpbi + size + PaletteSize(lpbi);
}

int DIBResolution(LPSTR lpbi)
{
    LONG perMetre = IsInfoHeader(lpbi) ? InfoOf(lpbi).biXPelsPerMeter : 0;
    if (perMetre == 0)
        perMetre = kDefaultPelsPerMetre;
    // Pixels per inch, cut to a whole number: 3780 per metre gives 96.
    return static_cast<int>(perMetre * 25.4 / 1000);
}

int DIBSizes(int* size, HDIB hDIB)
{
    DibLock lock(hDIB);
    if (!HasWholeHeader(lock.Data(), lock.Size()))
        return 0;
    LPSTR lpbi = reinterpret_cast<LPSTR>(lock.Data());
    size[0] = DIBWidth(lpbi);
    size[1] = DIBHeight(lpbi);
    return 0;
}

int DIBIsWhole(HDIB hDIB, int bits)
{
    DibLock lock(hDIB);
    CheckedDib dib;
    // A depth of 0 would make CheckDib use the header's own, so it is refused first.
    return bits > 0 && CheckDib(lock, bits, &dib) && dib.layout.bits == bits ? 1 : 0;
}

HDIB CopyHandle(HDIB hSrc)
{
    if (!hSrc)
        return nullptr;
    SIZE_T size = GlobalSize(hSrc);
    HDIB hCopy = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (!hCopy)
        return nullptr;
    DibLock from(hSrc);
    DibLock to(hCopy);
    if (!from.Data() || !to.Data()) {
        // The new block has to be unlocked before it is freed.
        to.Release();
        GlobalFree(hCopy);
        return nullptr;
    }
    std::memcpy(to.Data(), from.Data(), size);
    return hCopy;
}

CRect* GetPicRect(CRect* pRect, HDIB hDIB)
{
    DibLock lock(hDIB);
    if (!HasWholeHeader(lock.Data(), lock.Size()))
        return pRect;
    LPSTR lpbi = reinterpret_cast<LPSTR>(lock.Data());
    LONG xPerMetre = 0;
    LONG yPerMetre = 0;
    if (IsInfoHeader(lpbi)) {
        xPerMetre = InfoOf(lpbi).biXPelsPerMeter;
        yPerMetre = InfoOf(lpbi).biYPelsPerMeter;
    }
    if (xPerMetre == 0)
        xPerMetre = kDefaultPelsPerMetre;
    if (yPerMetre == 0)
        yPerMetre = kDefaultPelsPerMetre;
    // Widened so that a huge width cannot overflow the product.
    LONGLONG right = static_cast<LONGLONG>(DIBWidth(lpbi)) * 1000 / xPerMetre;
    LONGLONG bottom = static_cast<LONGLONG>(DIBHeight(lpbi)) * 1000 / yPerMetre;
    // The sides are in whole millimetres: 800 pixels at 3780 per metre give 211.
    pRect->SetRect(0, 0, static_cast<int>(right), static_cast<int>(bottom));
    return pRect;
}
