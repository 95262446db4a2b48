#pragma once
// The simplification of one path at a tolerance of the caller's choosing.
#include <geomstore/FigureArray.h>

namespace outlinesimplify {

// The tolerance GetNearQuickFigArray simplifies the path to.
double GetPathSimplifyTolerance(CFigureArray& path);
// Appends the path with nearly straight Beziers as lines and runs of nearly
// collinear lines merged, each to the tolerance.
void SimplifyPath(CFigureArray& out, CFigureArray& in, double tol);

} // namespace outlinesimplify
