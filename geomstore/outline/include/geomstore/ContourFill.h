#pragma once
// Contour-parallel fill of regions, and the single path that visits every
// outline of a page.
#include <geomstore/GeomstoreApi.h>
#include <geomstore/RingArray.h>

#include <classlib/Array.h>
#include <geomath/DPoint.h>

class CWnd;

// Replaces out by the contours of every region of rings (an outer ring with
// its holes): the first at half the first distance inside the outline, each
// further one half the step further in, until nothing is left; each region's
// contours are joined into continuous paths. regionNumbers gets, for every
// ring appended, the number of its region from 1. Distances below 0.1 count
// as 0.1. Progress goes to the window, if any, as message 0x590 (bar 1); a
// reply of 0 stops after the region in hand.
GEOMSTORE_API void GetRingResult(CWnd* pProgress, CRingArray& out, CRingArray& rings, CWordArray& regionNumbers,
                                 double firstDistance, double stepDistance, int nCornerMode);
// Appends the joined contours of one region.
GEOMSTORE_API void GetOneRegionRingResult(CWnd* pProgress, CRingArray& out, CRingArray& region, double firstDistance,
                                          double stepDistance, int nCornerMode);
// As GetRingResult and GetOneRegionRingResult, with every contour left a
// ring of its own in the order found, and no region numbers.
GEOMSTORE_API void GetSeparateContours(CWnd* pProgress, CRingArray& out, CRingArray& rings, double firstDistance,
                                       double stepDistance, int nCornerMode);
GEOMSTORE_API void GetSeparateRegionContours(CWnd* pProgress, CRingArray& out, CRingArray& region,
                                             double firstDistance, double stepDistance, int nCornerMode);
// Appends one path that starts at (0, 0), goes round every outline once (the
// outlines flattened within the tolerance) and leaves the page sideways at
// the height where it ends. The window and the point are not used.
GEOMSTORE_API void GetLineSplitRingArray(CWnd* pUnused, CArray<CDPoint, CDPoint>& path, CRingArray& rings,
                                         CDPoint unusedPoint, double tolerance);
