// Size measure of Bezier pieces for offsetting.
#include <geomstore/BezierOffset.h>

#include <classlib/Array.h>
#include <geomath/BezierPiece.h>
#include <geomath/Intersect.h>

#include <cmath>

namespace {

// Margin that keeps a straight piece always acceptable.
const double STRAIGHT_MARGIN = 0.0001;

CDPoint QuarterTurn(const CDPoint& v)
{
    return CDPoint(-v.y, v.x);
}

} // namespace

double GetOffsetSize(CDPoint* piece, double distance)
{
    if (SplineIsLine(piece))
        return 2 * std::fabs(distance) + STRAIGHT_MARGIN;
    CDPoint start = piece[0];
    CDPoint startNormal = piece[0] + QuarterTurn(piece[1] - piece[0]);
    CDPoint end = piece[3];
    CDPoint endNormal = piece[3] + QuarterTurn(piece[3] - piece[2]);
    CArray<tagINTERSECTPOINT, tagINTERSECTPOINT> crossings;
    if (GetPointsofLineLineIntersect(crossings, start, startNormal, end, endNormal) != 1)
        return 2 * std::fabs(distance);
    const CDPoint centre = crossings[0].pt;
    const double fromStart = (start - centre).GetLength();
    const double fromEnd = (end - centre).GetLength();
    return fromStart < fromEnd ? fromStart : fromEnd;
}
