#pragma once
// Engraving paths split by bridges (material left standing so that a cut-out
// part stays attached) and flattened into 3-D points for the machine files.
#include <geomstore/FigureArray.h>
#include <geomstore/GeomstoreApi.h>
#include <geomstore/GraveKnifeStyle.h>
#include <geomstore/RingArray.h>

#include <classlib/Array.h>
#include <geomath/DPoint.h>

// Splits the path into cut pieces (appended to cuts) and bridges (appended to
// bridges) alternating along it: cut, bridge, cut, bridge, the last bridge
// ending at the path's end. Bridge mode 1 places the style's number of
// bridges (raised to 1 in the style when below), mode 2 one per interval. A
// path too short for its bridges, a bridge length of 0 or any other mode
// leaves the path whole as one cut piece. The path is emptied when the walk
// ends in a cut piece.
GEOMSTORE_API void GetBridgeRing(CRingArray& cuts, CRingArray& bridges, CFigureArray& path,
                                 tagGRAVEKNIFESTYLE& style);

// Appends the path flattened within the tolerance as 3-D points in page units:
// cut pieces at the smaller of dDepthLimit and dPathDepth, bridges at the
// smaller of dPathDepth and the style's bridge height. A lead-in (lead-out)
// kind of 3 or more lifts the first (last) point to 0.
GEOMSTORE_API void Get3DLinePointArray(CArray<C3DDPoint, C3DDPoint>& points, CFigureArray& path, double dTolerance,
                                       int bKeepFirst, int bKeepLast, tagGRAVEKNIFESTYLE style, double dDepthLimit,
                                       double dPathDepth);
