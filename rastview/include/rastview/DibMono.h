#pragma once
// Black-and-white pictures from 8-bit grey ones: line screens, halftone
// cells, a plain threshold, ordered dithering and error diffusion.
#include <rastview/Dib.h>

extern "C" {

// A new 1-bit picture (a set bit is white) of the given size. Types: 0
// horizontal lines, 1 vertical lines, 2 clustered dots, 3 spaced sub-cell
// dots, 4 random sub-cell dots, 5 threshold; other types stay black.
RASTVIEW_API HDIB ChangeDIBBW(HDIB hGrey, UINT nWidth, int nHeight, UINT nType, int nSize, int nSubCells);

// The screens on raw rows in memory order.
RASTVIEW_API void ChangeHorzBW(BYTE* lpDst, const BYTE* lpSrc, int nWidth, int nHeight, int nBand,
    int nSrcRowBytes, int nDstRowBytes);
RASTVIEW_API void ChangeVertBW(BYTE* lpDst, const BYTE* lpSrc, int nWidth, int nHeight, int nBand,
    int nSrcRowBytes, int nDstRowBytes);
RASTVIEW_API void ChangeDIBSrcBW(BYTE* lpDst, const BYTE* lpSrc, int nWidth, int nHeight, int nBand,
    int nSrcRowBytes, int nDstRowBytes);

// Each source pixel becomes an a x a block of the (zeroed) output.
RASTVIEW_API void ChangDIBBayer(BYTE* lpDst, const BYTE* lpSrc, int nOutWidth, int nOutHeight,
    int nSrcWidth, int nSrcHeight, int nSrcRowBytes, int nDstRowBytes, int a);
RASTVIEW_API void ChangeDIBExtend(BYTE* lpDst, const BYTE* lpSrc, int nOutWidth, int nOutHeight,
    int nSrcWidth, int nSrcHeight, int nSrcRowBytes, int nDstRowBytes, int a);

// The random-dot screens seed their generator per cell with the seconds of
// the local time; a value of 0 or more is taken instead, -1 restores the clock.
RASTVIEW_API void SetRandomDotSeed(int nSeconds);

}
