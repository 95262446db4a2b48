/*
 * Maps points of a w by h source box onto a ball, cylinder, ring, cone or four-cornered shape, and
 * carries lines and Beziers along with them. The Find functions turn a point into fractions of the
 * box and compute its image from those. The Get functions wrap a Find function in a lambda and
 * hand it to MapLineSegment or MapBezierSegment, which map four samples and fit one cubic through
 * the images. The result therefore meets the true curve at those samples and approximates it
 * between them. Nothing is kept between calls.
 */
#include <warpkit/Envelope.h>

#include "SegmentFit.h"

#include <cmath>

namespace {

const double kPi = 3.1415926;
// Compared with a raw determinant, which grows with the lengths of both lines, so this is not an
// angle: perpendicular segments 0.003 long give 0.000009 and count as parallel.
const double kParallelLimit = 0.00001;
// Length of the helper lines drawn from a point in a fixed direction.
const double kHelperLength = 100.0;

// Position of v across a box side of the given length. A box without width or
// height has only its top-left edge, so every point sits at fraction 0 there.
double BoxFraction(double v, double length)
{
    // The fraction is not clamped, so points outside the box extrapolate: 150 across a width of
    // 100 gives 1.5.
    return length == 0.0 ? 0.0 : v / length;
}

_dian MakePoint(double x, double y)
{
    return {x, y, 1};
}

// Intersection of the line through p1 and p2 with the line through p3 and p4.
_dian IntersectTwoLines(_dian p1, _dian p2, _dian p3, _dian p4)
{
    // Cross product of the two directions, which nears zero as they become parallel.
    const double det = (p4.x - p3.x) * (p2.y - p1.y) - (p4.y - p3.y) * (p2.x - p1.x);
    if (std::fabs(det) < kParallelLimit)
        return {0.0, 0.0, 0};
    // s is the position along p3-p4, 0 at p3 and 1 at p4, and may lie outside that range because
    // the lines are endless. For (0,0)-(2,2) and (0,2)-(2,0), det is 8 and s is 4 / 8 = 0.5, which
    // gives (1,1).
    const double s = ((p1.x - p3.x) * (p2.y - p1.y) - (p1.y - p3.y) * (p2.x - p1.x)) / det;
    return MakePoint(p3.x + s * (p4.x - p3.x), p3.y + s * (p4.y - p3.y));
}

// The point kHelperLength from p along (dx, dy); along (fallbackX, fallbackY)
// when that direction has no length.
_dian HelperEnd(_dian p, double dx, double dy, double fallbackX, double fallbackY)
{
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length == 0.0)
        return MakePoint(p.x + fallbackX, p.y + fallbackY);
    // Stretching to a fixed length keeps a very short side from pushing the later determinant
    // under kParallelLimit. Direction (3,4) becomes (60,80).
    return MakePoint(p.x + dx * kHelperLength / length, p.y + dy * kHelperLength / length);
}

} // namespace

_answer FindBallXY(double x, double y, double w, double h, double r,
                   double phi0, double phi1, double theta0, double theta1)
{
    // y chooses the angle down from the pole and x the angle around the axis; depth is dropped.
    // Adding r keeps results within 0 to 2r: with r = 50, theta = 0 gives (50,100), and both
    // angles at a quarter turn give (100,50).
    const double theta = theta0 + (theta1 - theta0) * BoxFraction(y, h);
    const double phi = phi0 + (phi1 - phi0) * BoxFraction(x, w);
    return {r + r * std::sin(phi) * std::sin(theta), r + r * std::cos(theta)};
}

_answer FindCylXY(double x, double y, double w, double h, double r, double H, double span)
{
    // The arc is centred on a quarter turn and runs backwards, so x grows to the right. With span
    // equal to kPi, x = 0 gives angle kPi and lands at 0, while x = w gives angle 0 and lands at
    // 2r.
    const double a = (kPi - span) / 2.0 + (1.0 - BoxFraction(x, w)) * span;
    return {(std::cos(a) + 1.0) * r, BoxFraction(y, h) * H + std::sin(a) * r};
}

_answer FindRingXY(double x, double y, double w, double h, double a0, double a1, double R, double r)
{
    const double d = R - r;
    // The angle runs with the sign of R - r; equal radii count as positive.
    const double direction = d < 0.0 ? -1.0 : 1.0;
    // The box's top edge lies on radius R and its bottom edge on r; with R = 100 and r = 60,
    // mid-height gives 80. The centre stays at (R, R) even when r is the larger.
    const double radius = (1.0 - BoxFraction(y, h)) * d + r;
    const double a = a0 + (a1 - a0) * direction * BoxFraction(x, w);
    return {std::cos(a) * radius + R, std::sin(a) * radius + R};
}

_answer FindYTXY(double x, double y, double alpha, double L, double d0, double w, double h, double span)
{
    const double a = (1.0 - BoxFraction(x, w)) * span;
    const double v = BoxFraction(y, h) * L;
    const double slope = std::tan(alpha);
    // The radius grows linearly down the cone, and the centre is shifted by the radius at v = L.
    // With slope 1, L = 100, d0 = 0 and span kPi, the bottom edge runs from about (0,100) to
    // (200,100), while the whole top edge collapses to (100,0).
    const double radius = (v + d0) * slope;
    return {std::cos(a) * radius + (L + d0) * slope, std::sin(a) * radius + v};
}

_answer FindYTXY2(double x, double y, double alpha, double L, double d0, double w, double h)
{
    return FindYTXY(x, y, alpha, L, d0, w, h, kPi);
}

_answer FindTSXY(double x, double y, double w, double h, _dian A, _dian B, _dian C, _dian D)
{
    // A-B and D-C are the images of the left and right box sides, A-D and B-C those of the top and
    // bottom, so the corners must be passed in order around the shape.
    const _dian verticalVanish = IntersectTwoLines(A, B, D, C);
    const _dian horizontalVanish = IntersectTwoLines(A, D, B, C);
    // p and q are where the far sides cut the horizontal and vertical through A. Box fractions are
    // measured along these two axes, so x = w puts the top point on line D-C.
    const _dian p = IntersectTwoLines(D, C, A, MakePoint(A.x + kHelperLength, A.y));
    const _dian q = IntersectTwoLines(B, C, A, MakePoint(A.x, A.y + kHelperLength));
    const double x1 = A.x + (p.x - A.x) * BoxFraction(x, w);
    const double y1 = A.y + (q.y - A.y) * BoxFraction(y, h);

    // Without a vanishing point the images of the box's lines run parallel to
    // the quadrilateral's sides, so a parallelogram still keeps its corners.
    const _dian top = MakePoint(x1, A.y);
    const _dian left = MakePoint(A.x, y1);
    const _dian verticalEnd = verticalVanish.valid
        ? verticalVanish : HelperEnd(top, B.x - A.x, B.y - A.y, 0.0, kHelperLength);
    const _dian horizontalEnd = horizontalVanish.valid
        ? horizontalVanish : HelperEnd(left, D.x - A.x, D.y - A.y, kHelperLength, 0.0);

    // For A(0,0), B(20,100), C(120,100), D(100,0) and the centre of a 100 by 100 box, neither
    // vanishing point exists. The lines start at (50,0) and (0,50), follow the sides, and meet at
    // (60,50), the shape's centre.
    const _dian hit = IntersectTwoLines(top, verticalEnd, left, horizontalEnd);
    if (!hit.valid)
        return {x1, y1};
    return {hit.x, hit.y};
}

_Bezier GetBallLine(double x1, double y1, double x2, double y2, double w, double h, double r,
                    double phi0, double phi1, double theta0, double theta1)
{
    return MapLineSegment(x1, y1, x2, y2, [&](double x, double y) {
        return FindBallXY(x, y, w, h, r, phi0, phi1, theta0, theta1);
    });
}

_Bezier GetBallBezier(_Bezier bezier, double w, double h, double r,
                      double phi0, double phi1, double theta0, double theta1)
{
    // Both ends are mapped exactly, so neighbouring segments that share an end point still meet
    // after the warp.
    return MapBezierSegment(bezier, [&](double x, double y) {
        return FindBallXY(x, y, w, h, r, phi0, phi1, theta0, theta1);
    });
}

_Bezier GetCylLine(double x1, double y1, double x2, double y2, double w, double h,
                   double r, double H, double span)
{
    return MapLineSegment(x1, y1, x2, y2, [&](double x, double y) {
        return FindCylXY(x, y, w, h, r, H, span);
    });
}

_Bezier GetCylBezier(_Bezier bezier, double w, double h, double r, double H, double span)
{
    return MapBezierSegment(bezier, [&](double x, double y) {
        return FindCylXY(x, y, w, h, r, H, span);
    });
}

_Bezier GetRingLine(double x1, double y1, double x2, double y2, double w, double h,
                    double a0, double a1, double R, double r)
{
    // With a0 = 0, a1 a quarter turn and R > r, the box's full top edge is sampled at 0, 30, 60
    // and 90 degrees of the outer arc.
    return MapLineSegment(x1, y1, x2, y2, [&](double x, double y) {
        return FindRingXY(x, y, w, h, a0, a1, R, r);
    });
}

_Bezier GetRingBezier(_Bezier bezier, double w, double h, double a0, double a1, double R, double r)
{
    return MapBezierSegment(bezier, [&](double x, double y) {
        return FindRingXY(x, y, w, h, a0, a1, R, r);
    });
}

// Here alpha, L and d0 come before w and h, unlike in the other Get functions. All are doubles, so
// the compiler does not notice swapped arguments.
_Bezier GetYTLine(double x1, double y1, double x2, double y2, double alpha, double L, double d0,
                  double w, double h, double span)
{
    return MapLineSegment(x1, y1, x2, y2, [&](double x, double y) {
        return FindYTXY(x, y, alpha, L, d0, w, h, span);
    });
}

_Bezier GetYTBezier(_Bezier bezier, double alpha, double L, double d0, double w, double h, double span)
{
    return MapBezierSegment(bezier, [&](double x, double y) {
        return FindYTXY(x, y, alpha, L, d0, w, h, span);
    });
}

_Bezier GetTSLine(double x1, double y1, double x2, double y2, double w, double h,
                  _dian A, _dian B, _dian C, _dian D)
{
    return MapLineSegment(x1, y1, x2, y2, [&](double x, double y) {
        return FindTSXY(x, y, w, h, A, B, C, D);
    });
}

_Bezier GetTSBezier(_Bezier bezier, double w, double h, _dian A, _dian B, _dian C, _dian D)
{
    return MapBezierSegment(bezier, [&](double x, double y) {
        return FindTSXY(x, y, w, h, A, B, C, D);
    });
}
