#pragma once
// The ellipse of an ellipse or elliptic-arc record, for the renderer and the
// path flattening inside Geomstore.
#include <geomstore/Figure.h>

#include <geomath/DPoint.h>

struct tagFIGUREELLIPSE {
    CDPoint centre;
    double ra;     // semi-axis along theta, the larger one
    double rb;
    double theta;  // direction of the a-axis, radians
};

// Centre p1; p2 is a focus and p0 a point of the curve, so the semi-axis along
// the focus is half the sum of p0's distances to both foci.
tagFIGUREELLIPSE GetFigureEllipse(const tagFIGURE& fig);
