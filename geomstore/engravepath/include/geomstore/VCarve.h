#pragma once
// V-carve tool paths of one region of an outline: an outer ring and its holes,
// picked out of a ring set by their indices (the outer ring first). Paths are
// appended as 3D points, path after path, with each path's point count in
// marks. Depths are shifted so that z = 0 lies where every edge surface is the
// given width inside its outline: a point on the outline has z = -width /
// tan(angle), one at the full depth has z = offset. Each returns the largest
// depth reached by the V-carve paths, in the same values.
#include <geomstore/GeomstoreApi.h>
#include <geomstore/RingArray.h>
#include <geomstore/SurfacePara.h>

#include <classlib/Array.h>
#include <geomath/DPoint.h>

class CWnd;

// The driver: flattens the region, runs the engine, shifts the depths.
// bottomRings is emptied and gets the rings of the flat bottom.
GEOMSTORE_API double Get3DResult(CWnd* pProgressWnd, CArray<C3DDPoint>& points, CWordArray& marks, CRingArray& rings,
                                 CWordArray& region, CRingArray& bottomRings, CArray<tagSURFACEPARA>& surfacePara,
                                 CArray<C3DDPoint>& surfacePts, double dAngle, double dOffset, double dWidth,
                                 double dFourth);
// The driver's paths, without the first one (the outer ring's) when skipFirst is set.
GEOMSTORE_API double Get3DEdgeResult(CWnd* pProgressWnd, CArray<C3DDPoint>& points, CWordArray& marks,
                                     CRingArray& rings, CWordArray& region, CArray<tagSURFACEPARA>& surfacePara,
                                     CArray<C3DDPoint>& surfacePts, double dAngle, double dOffset, double dWidth,
                                     double dFourth, int skipFirst);
// The driver's paths after the paths that clear its flat bottom at the
// largest depth reached: hatching at the style's direction (0 to 3) with the
// spacing (0.1 when below 1e-5) and continuous paths joined along stretches
// no longer than joinLength, or contour-parallel rings (style 5) from the
// contour distance on; any other style clears nothing. The area cleared is
// the floor moved in by the width, with a second band a margin further in.
// The floor rings are added to bottomRings. extra is not read.
GEOMSTORE_API double Get3DResult(CWnd* pProgressWnd, CArray<C3DDPoint>& points, CWordArray& marks, CRingArray& rings,
                                 CWordArray& region, CRingArray& bottomRings, CArray<tagSURFACEPARA>& surfacePara,
                                 CArray<C3DDPoint>& surfacePts, double dAngle, double dOffset, double dWidth,
                                 int nStyle, double dSpacing, double dExtra, double dContour, double dMargin,
                                 double dFourth, double dJoinLength);
