#pragma once
// Distance from a point to one figure of an outline.
#include <geomstore/Figure.h>
#include <geomstore/GeomstoreApi.h>

#include <geomath/DPoint.h>

// The shortest distance from the point to a line (its segment), an ellipse, an
// elliptic arc (between its ends in the sense of its direction flag) or a
// Bezier; the nearest point of the figure goes to nearest. Other figure types
// have no points: they answer 2147483647.0 and leave nearest alone.
GEOMSTORE_API double GetDistPtToFigure(const CDPoint& point, const tagFIGURE& figure, CDPoint& nearest);
