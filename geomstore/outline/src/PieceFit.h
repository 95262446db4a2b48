#pragma once
// The greedy piece fitter in the form the polyline smoothing needs.
#include <geomstore/FigureArray.h>

#include <classlib/Array.h>
#include <geomath/DPoint.h>

namespace piecefit {

// As FitPiecesToPoints, but a Bezier is taken only when every point of its
// piece also lies within the tolerance of it: a small mean error alone lets a
// long piece swing its end far off a short bend there.
void FitBoundedPiecesToPoints(CFigureArray& figures, CArray<CDPoint, CDPoint>& points, double tolerance);

} // namespace piecefit
