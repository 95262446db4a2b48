/*
 * Derives centre, semi-axes and axis angle from the three points of an ellipse or arc record.
 */
#include "FigureEllipse.h"

#include <geomath/GeoConst.h>

#include <cmath>

tagFIGUREELLIPSE GetFigureEllipse(const tagFIGURE& fig)
{
    tagFIGUREELLIPSE e;
    e.centre = fig.p1;
    const CDPoint axis(fig.p2.x - fig.p1.x, fig.p2.y - fig.p1.y);
    const double focal = axis.GetLength();
    // On a circle the focus falls on the centre and gives no direction, so the angle is set to 0.
    e.theta = focal >= GEO_EPS ? axis.GetAngle() : 0.0;
    const CDPoint otherFocus(2 * fig.p1.x - fig.p2.x, 2 * fig.p1.y - fig.p2.y);
    const CDPoint toFocus(fig.p0.x - fig.p2.x, fig.p0.y - fig.p2.y);
    const CDPoint toOtherFocus(fig.p0.x - otherFocus.x, fig.p0.y - otherFocus.y);
    e.ra = (toFocus.GetLength() + toOtherFocus.GetLength()) / 2;
    // Focal distance 3 and ra 5 give rb 4; fabs keeps the root real when rounding leaves ra just
    // under focal.
    e.rb = std::sqrt(std::fabs(e.ra * e.ra - focal * focal));
    return e;
}
