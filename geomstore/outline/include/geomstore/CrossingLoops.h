#pragma once
// Where a closed path crosses itself, and its split at those crossings into
// simple closed loops.
#include <geomstore/CalcPolyRelation.h>
#include <geomstore/FigureArray.h>
#include <geomstore/GeomstoreApi.h>
#include <geomstore/RingArray.h>

#include <classlib/Array.h>
#include <classlib/File.h>
#include <classlib/String.h>

typedef CArray<tagRINGINSECT, tagRINGINSECT> CRingInsectArray;

// Empties crossings and fills it with the crossings of the closed path. The
// path is rewritten in place into its normalised form (lines and Bezier
// pieces cut at their turning points, degenerate figures dropped), to which
// the figure numbers and parameters of the records refer.
GEOMSTORE_API void GetFigIntersectRingArray(CRingInsectArray& crossings, CFigureArray& path);
// Appends the loops of a path normalised by GetFigIntersectRingArray. Loops
// not wider and higher than 0.1 are left out; without crossings the path
// itself is appended when it holds more than one figure.
GEOMSTORE_API void GetCloseRing(CRingArray& out, CFigureArray& path, CRingInsectArray& crossings);
// Appends every loop of a closed path at its own crossings that encloses
// something, however small (a hook's loop at a stroke's end included), and
// returns the number of crossings; where there is none, out is left as it
// was. The path is rewritten into its normalised form.
GEOMSTORE_API int GetEveryOwnLoop(CRingArray& out, CFigureArray& path);
// Writes one report line per crossing (format given x and y as doubles),
// appends the loops (only those of at least 1 % of the largest box when
// bKeepLargeOnly) or the path itself when it does not cross itself, and
// returns the number of crossings.
GEOMSTORE_API int CheckFigArrayIntersect(CRingArray& out, CFigureArray& path, CFile& report, CString& lineFormat,
                                         int bKeepLargeOnly);
