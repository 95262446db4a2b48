#pragma once
// Automatic smoothing: corners of a path whose tangents meet at an angle in
// a chosen range are replaced by short Bezier fillets.
#include <geomstore/Figure.h>
#include <geomstore/FigureArray.h>
#include <geomstore/GeomstoreApi.h>

// Appends the smoothed path to result (callers pass an empty one): every
// corner whose angle between the incoming and outgoing tangents lies above
// the given angle (degrees; a straight run is 180) and at most 170 degrees
// gets a fillet whose legs are at most twice the tolerance (mm). An open
// path's ends are kept; pieces shorter than 0.00001 are dropped. Returns 1.
GEOMSTORE_API int AutoSmoothFigArray(CFigureArray& result, CFigureArray& path, double angle, double tolerance);
// 1 when the corner between the two figures is to be smoothed. Corners next
// to a figure that is neither a line nor a Bezier are left alone.
GEOMSTORE_API int CanSmoothCorner(const tagFIGURE& incoming, const tagFIGURE& outgoing, double angle,
                                  double minLength);
// Builds the fillet of the corner and trims both figures to its ends; the
// minimum length is not used.
GEOMSTORE_API void SmoothCorner(tagFIGURE& fillet, tagFIGURE& incoming, tagFIGURE& outgoing, double tolerance,
                                double minLength);
