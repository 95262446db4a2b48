#pragma once
// Pieces of a figure path between two points, and the point of a path
// nearest to a given one. A path of exactly one elliptic arc is taken as its
// whole ellipse; the caller's path is not changed.
#include <geomstore/FigureArray.h>
#include <geomstore/GeomstoreApi.h>

#include <geomath/DPoint.h>

// Appends the part of the path from the point nearest p1 to the point nearest
// p2: forward along a closed path (wrapping round when p2 comes first), in
// path order along an open one.
GEOMSTORE_API void SplitFigArray(CFigureArray& out, CFigureArray& path, CDPoint& p1, CDPoint& p2);
// The point of the path nearest to the given one (the first of equals).
GEOMSTORE_API CDPoint GetDistPtToFigArray(CFigureArray& path, CDPoint& point);
