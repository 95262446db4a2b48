#pragma once
// The first tracer of two-colour pictures, step one: the picture is copied at
// double resolution into a working picture with an empty border of 8 pixels,
// pixels that touch only at a corner are joined, and every outline is
// followed pixel by pixel into a run of points. The runs are stored one after
// the other in one point array, with one count per run.
//
// Points are working-picture columns and the working height minus the row
// (y grows upwards from the picture's bottom, border included). A running
// count goes to the window as message 0x7E8 while the work goes on.
//
// The working picture holds width / 8 bytes a row, no padding, rows from the
// picture's bottom up; pixel (x, y) is bit 7 - x % 8 of byte y * width / 8 +
// x / 8, 1 for the foreground.
#include <geomstore/GeomstoreApi.h>

#include <classlib/Array.h>
#include <classlib/Types.h>
#include <geomath/DPoint.h>
#include <rastview/Dib.h>

#include <windows.h>

class CWnd;

// The first tracer's running count (WM_USER + 1000): wParam the count.
#define WM_TRACECOUNT (WM_USER + 1000)

// Empties both arrays and fills them with the outlines of the picture's
// foreground: the non-white colour of a 1-bit picture of two colours. Any
// other picture gives nothing. Counts are 32-bit, so that one outline may
// hold any number of points.
GEOMSTORE_API void TraceDetctEdge(CWnd* pWnd, HDIB hDIB, CArray<CDPoint, CDPoint>& points, CDWordArray& counts);

// The working picture of a 1-bit two-colour picture, a block of global
// memory the caller frees, with its size in pixels; NULL for any other
// picture or when memory runs out ("Alloc Fail").
GEOMSTORE_API HGLOBAL PrepareConvertData(CWnd* pWnd, HDIB hDIB, int& width, int& height);
// Joins corner contacts in the working picture, then appends every outline of
// it to the arrays. Returns 1.
GEOMSTORE_API int GetImageEdge(CWnd* pWnd, CArray<CDPoint, CDPoint>& points, CDWordArray& counts, HGLOBAL hWork,
                               int width, int height);
// 1 when one of the four neighbours of (x, y) lies outside the picture or is
// background; the pixel itself is not looked at.
GEOMSTORE_API int IsEdgePoint(BYTE* bits, int width, int height, int x, int y);

// A copy of a 1-bit two-colour picture with every pixel at least radius from
// its border set to the majority of its (2 radius + 1)^2 window; NULL for any
// other picture.
GEOMSTORE_API HDIB FilterBmp(CWnd* pWnd, HDIB hDIB, int radius);
// The byte whose bits 2k and 2k + 1 both repeat bit k of the nibble.
GEOMSTORE_API BYTE EnLarge(char nibble);
// Each source byte as two doubled bytes, high half first, from target byte 1 on.
GEOMSTORE_API void EnLarge(char* target, char* source, int count);
// Steps on from current, turned a quarter left (or right) of the step from
// previous to current; previous becomes current.
GEOMSTORE_API void TurnLeft(CPoint& previous, CPoint& current);
GEOMSTORE_API void TurnRight(CPoint& previous, CPoint& current);
// Sets (value non-zero) or clears a pixel of a working picture; 1 when it
// changed, 0 when it was outside or already so.
GEOMSTORE_API int SetImagePixel(BYTE* bits, int width, int height, int x, int y, int value);
// 1 when the pixel lies inside and is set.
GEOMSTORE_API int GetImagePixel(BYTE* bits, int width, int height, int x, int y);
