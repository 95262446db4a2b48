#pragma once
// Dialogs show angles in degrees and the geometry takes radians; both ways use the kernel's own
// digits of pi, so that an angle turned there and back reads as it was stored.
#include <geomath/GeoConst.h>

inline double Radians(double dDegrees)
{
    return dDegrees * GEO_PI / 180.0;
}

inline double Degrees(double dRadians)
{
    return dRadians * 180.0 / GEO_PI;
}
