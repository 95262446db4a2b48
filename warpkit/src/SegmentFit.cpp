/*
 * Evaluates a cubic Bezier at a parameter and, in reverse, finds the cubic through four given
 * points, treating x and y independently.
 */
#include "SegmentFit.h"

_answer BezierPointAt(double x0, double x1, double x2, double x3,
                      double y0, double y1, double y2, double y3, double t)
{
    const double s = 1.0 - t;
    const double b0 = s * s * s;
    const double b1 = 3.0 * t * s * s;
    const double b2 = 3.0 * t * t * s;
    const double b3 = t * t * t;
    return {b0 * x0 + b1 * x1 + b2 * x2 + b3 * x3, b0 * y0 + b1 * y1 + b2 * y2 + b3 * y3};
}

// Inner control values of the cubic that passes q1 at 1/3 and q2 at 2/3.
static void SolveInnerControls(double q0, double q1, double q2, double q3, double& c1, double& c2)
{
    // The curve equations at 1/3 and 2/3, multiplied by 9, leave k = 4 c1 + 2 c2 and f = 2 c1 + 4
    // c2. Values 0, 1, 2, 3 give k = 8 and f = 10, hence c1 = 1 and c2 = 2.
    const double k = 9.0 * q1 - 8.0 / 3.0 * q0 - 1.0 / 3.0 * q3;
    const double f = 9.0 * q2 - 1.0 / 3.0 * q0 - 8.0 / 3.0 * q3;
    c1 = (2.0 * k - f) / 6.0;
    c2 = (2.0 * f - k) / 6.0;
}

_Bezier FitBezierThroughPoints(double x0, double y0, double x1, double y1,
                               double x2, double y2, double x3, double y3)
{
    _Bezier b;
    b.x[0] = x0;
    b.y[0] = y0;
    b.x[3] = x3;
    b.y[3] = y3;
    SolveInnerControls(x0, x1, x2, x3, b.x[1], b.x[2]);
    SolveInnerControls(y0, y1, y2, y3, b.y[1], b.y[2]);
    return b;
}
