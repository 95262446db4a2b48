/*
 * Draws a packed bitmap on a device context and builds a logical palette from its colour table.
 * Both jobs lock the handle and run CheckDib first, giving 0 or NULL when the block does not hold
 * a whole bitmap. PaintDIB and CreateDIBPalette wrap them for callers that hold a palette object
 * of the class library.
 */
#include "DibInternal.h"

#include <classlib/Gdi.h>

namespace rastview {

int PaintDibWithPalette(HDC hDC, const RECT* dst, HDIB hDIB, const RECT* src, HPALETTE hPal)
{
    if (!hDIB)
        return 0;
    DibLock lock(hDIB);
    CheckedDib dib;
    if (!CheckDib(lock, 0, &dib))
        return 0;
    const BITMAPINFO* info = reinterpret_cast<const BITMAPINFO*>(dib.header);
    HPALETTE hOldPal = nullptr;
    if (hPal) {
        hOldPal = SelectPalette(hDC, hPal, TRUE);
        RealizePalette(hDC);
    }
    SetStretchBltMode(hDC, COLORONCOLOR);
    int dstWidth = dst->right - dst->left;
    int dstHeight = dst->bottom - dst->top;
    int srcWidth = src->right - src->left;
    int srcHeight = src->bottom - src->top;
    int height = dib.layout.height;
    int result;
    if (dstWidth == srcWidth && dstHeight == srcHeight) {
        // The source origin counts from the bottom row here: with a height of 100 and src->bottom
        // at 30 it is 70.
        result = SetDIBitsToDevice(hDC, dst->left, dst->top, dstWidth, dstHeight,
            src->left, height - src->bottom, 0, static_cast<WORD>(height),
            dib.rows, info, DIB_RGB_COLORS);
    } else {
        result = StretchDIBits(hDC, dst->left, dst->top, dstWidth, dstHeight,
            src->left, src->top, srcWidth, srcHeight,
            dib.rows, info, DIB_RGB_COLORS, SRCCOPY);
    }
    // hPal must not stay selected in the device context, as its owner may delete it after this
    // call.
    if (hOldPal)
        SelectPalette(hDC, hOldPal, TRUE);
    return result;
}

HPALETTE CreatePaletteOf(HDIB hDIB)
{
    if (!hDIB)
        return nullptr;
    DibLock lock(hDIB);
    CheckedDib dib;
    if (!CheckDib(lock, 0, &dib) || dib.layout.numColors == 0)
        return nullptr;
    int n = dib.layout.numColors;
    // LOGPALETTE already contains one entry, so this leaves one to spare. CreatePalette copies the
    // entries, so the buffer may go on return.
    Scratch block(sizeof(LOGPALETTE) + n * sizeof(PALETTEENTRY));
    if (!block.Data())
        return nullptr;
    LOGPALETTE* pal = reinterpret_cast<LOGPALETTE*>(block.Data());
    pal->palVersion = 0x300;
    pal->palNumEntries = static_cast<WORD>(n);
    for (int i = 0; i < n; ++i) {
        PALETTEENTRY& e = pal->palPalEntry[i];
        PaletteEntry(dib.header, i, &e.peBlue, &e.peGreen, &e.peRed);
        e.peFlags = 0;
    }
    return CreatePalette(pal);
}

} // namespace rastview

using namespace rastview;

int PaintDIB(HDC hDC, LPRECT lpDCRect, HDIB hDIB, LPRECT lpDIBRect, CPalette* pPal)
{
    return PaintDibWithPalette(hDC, lpDCRect, hDIB, lpDIBRect, pPal ? static_cast<HPALETTE>(*pPal) : nullptr);
}

int CreateDIBPalette(HDIB hDIB, CPalette* pPal)
{
    HPALETTE hPal = CreatePaletteOf(hDIB);
    if (!hPal)
        return 0;
    // Once attached, the handle belongs to pPal; otherwise it has to be deleted here or it would
    // leak.
    BOOL attached = pPal->Attach(hPal);
    if (!attached)
        DeleteObject(hPal);
    return attached;
}
