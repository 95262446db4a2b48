#pragma once
// Grey conversions, colour listing and remapping, and colour reduction of
// pictures, with progress reports to a window for the long ones.
#include <rastview/Dib.h>

#include <classlib/Array.h>

class CWnd;

extern "C" {

// A new 8-bit grey picture from a 24-bit one of the given width.
RASTVIEW_API HDIB ChangeRGBto256(int nUnused, HDIB hDIB, int nWidth, int nUnused2);

// A new 8-bit grey picture from a picture with a colour table.
RASTVIEW_API HDIB ChangeColrIndextoGray(int nUnused, HDIB hDIB);

// The highest and the lowest grey level present in a locked 8-bit picture.
RASTVIEW_API void DIBBrightDim(LPSTR lpDIB, int* pBright, int* pDark);

// Appends, for each table entry that some pixel uses, its colour, pixel count
// and index.
RASTVIEW_API int GetTrueColorIndex(CDWordArray* pColors, CDWordArray* pCounts, CWordArray* pIndices, HDIB hDIB);

// Fills a (width + 2) x (height + 2) grid with 1 where a pixel has the index.
RASTVIEW_API int GetBmpData(HGLOBAL hGrid, HDIB hDIB, int nWidth, int nHeight, int nIndex);

// Copies count entries over the colour table and maps every pixel value v to map[v].
RASTVIEW_API int RewriteIndexColor(HDIB hDIB, const RGBQUAD* pEntries, const int* pMap, int nCount);

// A new 8-bit picture of fewer than 256 colours from a 24-bit one; when the
// window cancels, the source handle itself.
RASTVIEW_API HDIB ChangeRGBtoDel256(CWnd* pWnd, HDIB hDIB, int nWidth, int nHeight);

// Merges the colours of a palette picture in place, down to nTarget when it is 2 or more.
RASTVIEW_API int CongressIndexDIB(CWnd* pWnd, HDIB hDIB, int nTarget);

}
