#pragma once
// Walking a figure path by length, and placing copies of an object along it.
// The walking cursor lives in the caller's variables: index of the current
// figure, length used on it and length left on it. A walk starts with index 0,
// used 0 and rest = GetLineLength of figure 0; past the end it stays at the
// last figure's end with index at the figure count. Angles are whole degrees;
// a direction of (1, 0) leaves a copy unturned. An empty path yields nothing.
#include <geomstore/FigureArray.h>
#include <geomstore/GeomstoreApi.h>

#include <classlib/Array.h>
#include <geomath/DPoint.h>
#include <geomath/DRect.h>

// Moves the cursor on by advance; point and direction (not normalised) there.
GEOMSTORE_API void GetWordCenterPos(CFigureArray& path, CDPoint& point, CDPoint& direction, double advance,
                                    int& index, double& used, double& rest);
// Appends count evenly spaced positions and their directions: the path's
// direction turned by angle when follow is non-zero.
GEOMSTORE_API void GetPastebyLineParas(CFigureArray& path, CArray<CDPoint, CDPoint>& positions,
                                       CArray<CDPoint, CDPoint>& directions, int count, int follow, int angle);
// Appends count positions for copies of an object of the given box whose
// widths grow by factor from copy to copy, with equal gaps (equal non-zero)
// or gaps growing by the same factor.
GEOMSTORE_API void GetPastebyGLineParas(CFigureArray& path, CArray<CDPoint, CDPoint>& positions,
                                        CArray<CDPoint, CDPoint>& directions, int count, int follow, int angle,
                                        CDRect& box, double factor, int equal);
