#pragma once
// Flattening of a figure path into a polyline.
#include <geomstore/FigureArray.h>
#include <geomstore/GeomstoreApi.h>
#include <geomstore/RingArray.h>

#include <classlib/Array.h>
#include <geomath/DPoint.h>

// Appends the points of the path in order: lines give their ends, ellipses,
// arcs and Beziers are flattened within the precision (mm), and a point that
// repeats the one appended before it is dropped (the first point of the call is
// always appended). With thin not 0 the whole list is then thinned: a point is
// dropped while it and the points dropped before it stay within the precision
// of the chord that replaces them; a list that ends where it starts is thinned
// as a closed polyline.
GEOMSTORE_API void GetLinePointArray(CArray<CDPoint, CDPoint>& out, CFigureArray& figures, double precision,
                                     int thin);
// Replaces every ring of the set by its points as above, a ring of lines
// that keeps the ring's attribute.
GEOMSTORE_API void FlattenRingSet(CRingArray& rings, double precision, int thin);
