#pragma once
// Spaced outlines of figure paths. Distances are full widths: ChangeFigSpace
// moves the outline by half the distance it is given.
//
// Side codes of a closed path: 0 both sides (the positive offset first), 1
// the inner side, 2 the outer side; any other code gives nothing.
// Corner modes: 0 neighbouring offsets meet at their crossing even on their
// extensions (mitred corners); 1 only at true crossings, with arcs about the
// corner bridging outer corners; any other value bridges every gap.
#include <geomstore/FigureArray.h>
#include <geomstore/GeomstoreApi.h>
#include <geomstore/RingArray.h>

#include <geomath/DPoint.h>

// Appends the spaced outline of one path at half the distance: the sides
// asked for of a closed path, the closed outline round an open one (round
// ends; the side code is not used then). Loops and self-crossings of the
// offsets are removed.
GEOMSTORE_API void ChangeFigSpace(CRingArray& result, CFigureArray& path, double distance, int nSide,
                                  int nCornerMode);
// Appends the closed outline round an open path at the distance on each side
// (not halved), keeping counter-clockwise loops only.
GEOMSTORE_API void ChangeUnCloseFigSpace(CRingArray& result, CFigureArray& path, double distance, int nCornerMode);
// Appends the pieces of one Bezier (four control points) cut at its special
// points. With a distance of 0 or more each piece is halved further until it
// can be offset by half the distance in one go. Pieces that collapse to a
// point are dropped; straight pieces, and pieces with a control point on an
// end, come out as lines carrying the piece's four points.
GEOMSTORE_API void SplitBezierForOffset(CFigureArray& out, CDPoint* piece, double distance);
