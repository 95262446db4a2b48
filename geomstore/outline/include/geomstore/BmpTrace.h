#pragma once
// Tracing of a byte mask of one colour into closed outline rings: an optional
// 3 x 3 majority filter, the exposed sides of every set pixel, closed paths
// along those sides, and the fitting of each path with lines and Beziers.
// Results are in pixels: the picture's own pixel corners run from 0, y grows
// with the row.
//
// The mask is a block of global memory of width x height bytes, row after
// row, 1 for a pixel of the traced colour and 0 otherwise, with an empty
// border of one pixel on every side (width and height include it). Tracing
// overwrites it. Progress goes to the window as message 0x590 on bar 1; the
// answers are not read.
#include <geomstore/FigureArray.h>
#include <geomstore/GeomstoreApi.h>
#include <geomstore/RingArray.h>

#include <classlib/Array.h>
#include <geomath/DPoint.h>

class CWnd;

// Side codes a set pixel holds after SetEdgeInfo: the sides whose neighbour is empty.
enum {
    EDGE_TOP = 1,
    EDGE_RIGHT = 2,
    EDGE_BOTTOM = 4,
    EDGE_LEFT = 8
};

// Appends one ring per traced path. Fit precision and line detection are 0,
// 1 or 2 (high to low, strong to low); a no-filter flag of 0 smooths the
// mask first. A mask block smaller than width x height is left alone.
GEOMSTORE_API void NewBmpTrace(CWnd* pProgress, CRingArray& rings, void* hMask, int width, int height,
                               int fitPrecision, int lineDetection, int bNoFilter);

// Every pixel inside the border becomes 1 when 5 or more of the 9 pixels of
// its 3 x 3 block were set, else 0.
GEOMSTORE_API void MiddleFilter(CWnd* pProgress, void* hMask, int width, int height);
// Every set pixel inside the border becomes the sum of its exposed sides; one
// with all four neighbours set becomes 0.
GEOMSTORE_API void SetEdgeInfo(CWnd* pProgress, void* hMask, int width, int height);
// Follows the next path of marked sides from the scan position (row,
// column), clearing the sides it uses, and appends its corners to path (a
// path that closes repeats its start). Returns 1, or 0 with path untouched
// when no side is left.
GEOMSTORE_API int GetEdgePath(CWnd* pProgress, void* hMask, CArray<CDPoint, CDPoint>& path, int width, int height,
                              int& row, int& column);
// Fits one path of mask corners into figures; a path whose box is a speck
// for the line detection gives nothing. The path is moved to the picture's
// own corners in place.
GEOMSTORE_API void SmoothPathArray(CWnd* pProgress, CFigureArray& figures, CArray<CDPoint, CDPoint>& path,
                                   int fitPrecision, int lineDetection);
