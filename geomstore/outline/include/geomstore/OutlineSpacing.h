#pragma once
// Spaced outlines of figure paths.
#include <geomstore/FigureArray.h>
#include <geomstore/GeomstoreApi.h>

#include <geomath/DPoint.h>

// Appends the pieces of one Bezier (four control points) cut at its special
// points. With a distance of 0 or more each piece is halved further until it
// can be offset by half the distance in one go. Pieces that collapse to a
// point are dropped; straight pieces, and pieces with a control point on an
// end, come out as lines carrying the piece's four points.
GEOMSTORE_API void SplitBezierForOffset(CFigureArray& out, CDPoint* piece, double distance);
