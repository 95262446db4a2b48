// Joining fitted figures end to start into one closed path.
#include <geomstore/CurveFit.h>

#include "FitGeometry.h"

#include <geomath/Intersect.h>

namespace curveconnect {

// Moves both lines to their crossing when it lies near enough; false when
// they are parallel or cross too far away.
bool MeetAtCrossing(tagFIGURE& current, tagFIGURE& next, double gap)
{
    CArray<tagINTERSECTPOINT, tagINTERSECTPOINT> crossings;
    if (GetPointsofLineLineIntersect(crossings, current.p0, current.p3, next.p0, next.p3) < 1)
        return false;
    const CDPoint x = crossings[0].pt;
    if ((x - current.p3).GetLength() >= gap || (x - next.p0).GetLength() >= 2 * gap)
        return false;
    current.p3 = x;
    next.p0 = x;
    return true;
}

} // namespace curveconnect

void ConnectCurve(CFigureArray& out, CFigureArray& in, double gap)
{
    using namespace curveconnect;
    const int n = in.GetSizes();
    if (n == 0)
        return;
    const int first = out.GetSizes();
    tagFIGURE current = in[0];
    for (int i = 1; i <= n; ++i) {
        tagFIGURE next = in[i % n];
        if (current.nType != FIGURE_LINE || next.nType != FIGURE_LINE) {
            const CDPoint joint = fitgeometry::Midpoint(current.p3, next.p0);
            current.p3 = joint;
            next.p0 = joint;
            out.Add(current);
        } else if (MeetAtCrossing(current, next, gap)) {
            out.Add(current);
        } else {
            out.Add(current);
            out.Add(MakeLineFigure(current.p3, next.p0));
        }
        current = next;
    }
    out[first].p0 = out[out.GetSizes() - 1].p3;
}
