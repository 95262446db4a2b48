#pragma once
// Replacing paths by straight lines and circular arcs, for machines that can
// follow nothing else. The result stays within 0.0254 + 0.0508 mm of the path;
// the tolerances are fixed, the double argument is kept for the callers' form.
#include <geomstore/FigureArray.h>
#include <geomstore/GeomstoreApi.h>
#include <geomstore/RingArray.h>

#include <geomath/DPoint.h>

// Each ring of in, converted, is added to out through its AddNewRing.
GEOMSTORE_API void ChangeBezierToArc(CRingArray& out, CRingArray& in, double dUnused);
// Appends to out the lines and arcs that replace the path in.
GEOMSTORE_API void ChangeBezierToArc(CFigureArray& out, CFigureArray& in, double dUnused);
// The centre of the circle through a, b and c; 0 (centre untouched) when the
// points repeat or lie on one line.
GEOMSTORE_API int GetMaybeCenter(CDPoint& centre, CDPoint& a, CDPoint& b, CDPoint& c);
// 1 when the chord a-b stays within the tolerance of the circle about centre through a.
GEOMSTORE_API int IsPartOfArc(CDPoint& centre, CDPoint& a, CDPoint& b, double dTolerance);
