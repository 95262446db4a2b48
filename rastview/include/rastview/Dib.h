#pragma once
// Packed device-independent bitmaps in movable global memory: the handle,
// the header queries, copying, painting and the palette of a picture.
#include <rastview/RastviewApi.h>

#include <classlib/Types.h>

#include <windows.h>

typedef HGLOBAL HDIB;

// Message sent to a progress window by the long conversions: wParam the bar
// (0, 1 or 2), lParam the percent; a reply of 0 asks the sender to stop.
#define WM_DIBPROGRESS (WM_USER + 400)

class CPalette;

extern "C" {

// Queries on a locked bitmap; the argument is the address of its header.
RASTVIEW_API int DIBWidth(LPSTR lpbi);
RASTVIEW_API int DIBHeight(LPSTR lpbi);
RASTVIEW_API WORD DIBNumColors(LPSTR lpbi);
RASTVIEW_API DWORD PaletteSize(LPSTR lpbi);
RASTVIEW_API LPSTR FindDIBBits(LPSTR lpbi);
RASTVIEW_API int DIBResolution(LPSTR lpbi);

// Queries on a handle.
RASTVIEW_API int DIBSizes(int* size, HDIB hDIB);
// 1 when the block holds a whole bitmap whose header names the given bits
// per pixel: a header of 40 or 12 bytes, positive sizes, and the colour table
// and every row inside the block; else 0.
RASTVIEW_API int DIBIsWhole(HDIB hDIB, int bits);
RASTVIEW_API HDIB CopyHandle(HDIB hSrc);
// The picture's extent in millimetres at its stored resolution.
RASTVIEW_API CRect* GetPicRect(CRect* pRect, HDIB hDIB);

// Draws the source rectangle (bitmap pixels) into the destination rectangle.
RASTVIEW_API int PaintDIB(HDC hDC, LPRECT lpDCRect, HDIB hDIB, LPRECT lpDIBRect, CPalette* pPal);
RASTVIEW_API int CreateDIBPalette(HDIB hDIB, CPalette* pPal);

}
