#pragma once
// Shared by the ellipse flattening and the ellipse-to-Bezier conversion.
#include <geomath/DPoint.h>
#include <geomath/GeoConst.h>

#include <algorithm>

// Quarter of a point in the ellipse's own frame: 0 for x >= 0 and y >= 0, 1 for x < 0
// and y >= 0, 2 for x < 0 and y < 0, 3 for x >= 0 and y < 0.
inline int FrameQuadrant(const CDPoint& v)
{
    if (v.x >= 0)
        return v.y >= 0 ? 0 : 3;
    return v.y >= 0 ? 1 : 2;
}

// The converters take the larger radius first and refuse radii below the tolerance.
inline bool ValidEllipse(double a, double b) { return a >= GEO_EPS && b >= GEO_EPS && a >= b; }

inline double ClampRotation(double theta) { return std::min(std::max(theta, -GEO_TWO_PI), GEO_TWO_PI); }
