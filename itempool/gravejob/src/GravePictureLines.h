#pragma once
// The lines of a black-and-white picture engraved line by line: rows or
// columns at the style's spacing, each line's dark runs as point pairs in
// page millimetres.
#include <itempool/GraveOutput.h>

#include <geomstore/GraveKnifeStyle.h>

#include <geomath/DRect.h>
#include <rastview/Dib.h>

// Calls line(points) for every line visited, with runs or without, the
// points already reversed on every second line when the style zigzags.
// Returns 0 (calling nothing) for a picture that is not a whole 1-bit bitmap
// or a style without dots per inch.
template <class LINE>
int ForEachPictureLine(HDIB hDIB, const CDRect& rect, const tagGRAVEKNIFESTYLE& style, LINE line)
{
    const int d = style.laserResolution;
    if (hDIB == nullptr || d <= 0 || !DIBIsWhole(hDIB, 1))
        return 0;
    LPSTR lpbi = static_cast<LPSTR>(GlobalLock(hDIB));
    const int nWidth = DIBWidth(lpbi);
    const int nHeight = DIBHeight(lpbi);
    BYTE* pBits = reinterpret_cast<BYTE*>(FindDIBBits(lpbi));
    const int nRowBytes = ((nWidth + 31) >> 3) & ~3;
    int nStep = static_cast<int>(d * style.mainStep / 25.4 + 0.5);
    // Lines closer than a pixel take every pixel line.
    nStep = nStep > 0 ? nStep : 1;
    const int H = static_cast<int>((rect.bottom - rect.top) * d / 25.4 + 0.5);
    const int bColumns = style.mainMode == 1;
    const int nLines = bColumns ? nWidth : nHeight;
    CArray<CDPoint, CDPoint> points;
    int nCounter = 0;
    for (int at = 0; at < nLines; at += nStep, ++nCounter) {
        points.RemoveAll();
        if (bColumns)
            GetImageColumnRuns(points, pBits, nWidth, nHeight, at, nRowBytes);
        else
            GetImageRowRuns(points, pBits, nWidth, nHeight, at, nRowBytes);
        for (INT_PTR k = 0; k < points.GetSize(); ++k)
            points[k] = CDPoint(points[k].x * 25.4 / d + rect.left, (H - points[k].y) * 25.4 / d + rect.top);
        if (nCounter % 2 == 1 && style.thirdMode == 1) {
            for (INT_PTR a = 0, b = points.GetSize() - 1; a < b; ++a, --b) {
                const CDPoint t = points[a];
                points[a] = points[b];
                points[b] = t;
            }
        }
        line(points);
    }
    GlobalUnlock(hDIB);
    return 1;
}
