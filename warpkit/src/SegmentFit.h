#pragma once
// Shared by the envelope families and the preset shapes: sampling a source
// segment, and re-fitting its mapped samples as one cubic Bezier.
#include <warpkit/Envelope.h>

// Bernstein form of the cubic with control values (x0..x3, y0..y3) at t.
_answer BezierPointAt(double x0, double x1, double x2, double x3,
                      double y0, double y1, double y2, double y3, double t);

// The cubic through the four points at t = 0, 1/3, 2/3 and 1.
_Bezier FitBezierThroughPoints(double x0, double y0, double x1, double y1,
                               double x2, double y2, double x3, double y3);

// Source Beziers are sampled at the single-precision thirds.
const double kSampleThird = 1.0f / 3.0f;
const double kSampleTwoThirds = 2.0f / 3.0f;

template <class PointMap>
_Bezier FitMappedPoints(const _answer (&source)[4], PointMap map)
{
    _answer q[4];
    for (int i = 0; i < 4; ++i)
        q[i] = map(source[i].x, source[i].y);
    return FitBezierThroughPoints(q[0].x, q[0].y, q[1].x, q[1].y, q[2].x, q[2].y, q[3].x, q[3].y);
}

// The straight segment (x1, y1)-(x2, y2) through map, sampled at its thirds.
template <class PointMap>
_Bezier MapLineSegment(double x1, double y1, double x2, double y2, PointMap map)
{
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const _answer source[4] = {
        {x1, y1},
        {x1 + dx / 3.0, y1 + dy / 3.0},
        {x1 + dx * 2.0 / 3.0, y1 + dy * 2.0 / 3.0},
        {x2, y2},
    };
    return FitMappedPoints(source, map);
}

// A cubic Bezier through map, sampled at its ends and at the thirds of its parameter.
template <class PointMap>
_Bezier MapBezierSegment(const _Bezier& b, PointMap map)
{
    const _answer source[4] = {
        {b.x[0], b.y[0]},
        BezierPointAt(b.x[0], b.x[1], b.x[2], b.x[3], b.y[0], b.y[1], b.y[2], b.y[3], kSampleThird),
        BezierPointAt(b.x[0], b.x[1], b.x[2], b.x[3], b.y[0], b.y[1], b.y[2], b.y[3], kSampleTwoThirds),
        {b.x[3], b.y[3]},
    };
    return FitMappedPoints(source, map);
}
