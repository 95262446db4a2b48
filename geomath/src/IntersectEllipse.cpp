/*
 * Finds where ellipses and elliptical arcs meet lines, circles, splines and each other. The
 * searches for whole curves do the geometry, mostly in a frame where one ellipse is centred and
 * unturned, and record points in the caller's coordinates. The versions for arcs run such a search
 * first and then adjust each record's flag, so a point off the arc stays in the list with a bit
 * missing. In the flags, 1 stands for the first curve, 2 for the second and 16 for a touch or a
 * shared direction. Pairs of ellipses share one search that fills a plain array, and the last
 * functions work with angles along an ellipse.
 */
#include <geomath/Intersect.h>

#include <geomath/BezierPiece.h>
#include <geomath/GeoConst.h>
#include <geomath/LineRelation.h>
#include <geomath/Solvers.h>

#include "KernelUtil.h"

#include <algorithm>
#include <initializer_list>
#include <cmath>

using namespace geokernel;

namespace {

// A quartic has up to four roots and each is tried with both signs of the sine, which makes eight
// candidates. Arrays handed to the ellipse pair search need this much room.
const int kEllipsePointRoom = 8;

bool IsCircle(double ra, double rb)
{
    // The tolerance is absolute, not a share of the size. Callers that get true go on with the
    // first radius alone.
    return std::fabs(ra - rb) < GEO_EPS;
}

// Adds the points where the line p x + q y = r, not parallel to an axis,
// meets the axis-parallel ellipse about the origin. The quadratic is solved
// for the coordinate along which the line runs more: a line nearly parallel
// to the y axis meets the ellipse at nearly the same x twice, which the
// quadratic in x could not tell from a touch.
void AddSlantLineEllipseFramePoints(InterArray& out, double p, double q, double r, double ra, double rb)
{
    // For p = 1 and q = 0.1 the line is steep, so the quadratic is solved for y. The divisor
    // 'across' is then the larger coefficient, which keeps the division below well away from zero.
    const bool solveForX = std::fabs(q) >= std::fabs(p);
    const double along = solveForX ? p : q;
    const double across = solveForX ? q : p;
    const double rAlong = solveForX ? ra : rb;
    const double rAcross = solveForX ? rb : ra;
    // Putting v = (r - along u) / across into u² / rAlong² + v² / rAcross² = 1 and clearing the
    // denominators gives A u² + B u + C = 0.
    double A = rAlong * rAlong * along * along + rAcross * rAcross * across * across;
    double B = -2.0 * rAlong * rAlong * along * r;
    double C = rAlong * rAlong * r * r - rAlong * rAlong * rAcross * rAcross * across * across;
    // Dividing by A leaves the roots unchanged but gives the solver, whose tolerances are
    // absolute, terms that don't grow with the fourth power of the size.
    if (std::fabs(A) > GEO_EPS) {
        B /= A;
        C /= A;
        A = 1.0;
    }
    double roots[kRootRoom];
    int n = GetRealAnswerOfTwoTimeEquation(A, B, C, roots);
    for (int i = 0; i < n; ++i) {
        const double other = (r - along * roots[i]) / across;
        // The flag 0 is a placeholder: the caller sets the real one after turning the point back
        // into its own coordinates.
        AddRecord(out, solveForX ? CDPoint(roots[i], other) : CDPoint(other, roots[i]), 0);
    }
}

// Adds the points where the line p x + q y = r meets the axis-parallel ellipse
// about the origin; returns false when it misses.
bool AddLineEllipseFramePoints(InterArray& out, double p, double q, double r, double ra, double rb)
{
    if (std::fabs(p) >= GEO_EPS && std::fabs(q) >= GEO_EPS) {
        AddSlantLineEllipseFramePoints(out, p, q, r, ra, rb);
        // True is returned here even when the quadratic had no root. The caller takes the number
        // of points from the list, not from this result.
        return true;
    }
    // An upright line x = r / p. With ra = 5, rb = 3 and x0 = 4, Y is 9 and y0 is 3 * 3 / 5 = 1.8.
    // The division by p relies on the caller having turned away lines where both coefficients are
    // near zero.
    if (std::fabs(q) < GEO_EPS) {
        double x0 = r / p;
        double Y = ra * ra - x0 * x0;
        if (Y < -GEO_EPS)
            return false;
        // A line that misses by rounding alone counts as a touch. Both records then carry the same
        // point.
        if (Y < GEO_EPS)
            Y = 0.0;
        double y0 = rb * std::sqrt(std::fabs(Y)) / ra;
        AddRecord(out, CDPoint(x0, -y0), 0);
        AddRecord(out, CDPoint(x0, y0), 0);
        return true;
    }
    double y0 = r / q;
    double Y = rb * rb - y0 * y0;
    if (Y < -GEO_EPS)
        return false;
    if (Y < GEO_EPS)
        Y = 0.0;
    double x1 = ra * std::sqrt(std::fabs(Y)) / rb;
    AddRecord(out, CDPoint(x1, y0), 0);
    AddRecord(out, CDPoint(-x1, y0), 0);
    return true;
}

// Near copies of one ellipse, moved, turned or scaled by a small part of
// their size: the quartic's coefficients all but vanish with the difference
// between them, and crossings at grazing angles fall below its tolerances.
const double kNearCopyShare = 0.05;
// Points along the first ellipse where the second one's value is sampled;
// a near copy's value changes sign at each crossing.
const int kNearCopySamples = 64;
// A largest value below this is rounding: the ellipses are one curve.
const double kCoincidentValue = 1e-13;

// The second ellipse's implicit value along the first one, by its parametric
// angle: 0 on the second ellipse, negative inside it.
struct EllipseAlongEllipse {
    // The sine and cosine of each turn are kept so that sampling doesn't work them out again for
    // every point. The fields are filled by position, so their order must match the initializer in
    // NearCopyCrossings.
    CDPoint c1;
    double ra1, rb1, cos1, sin1;
    CDPoint c2;
    double ra2, rb2, cos2, sin2;

    CDPoint PointAt(double t) const
    {
        // Here t is the parametric angle, not the direction seen from the centre. The two agree
        // only on the axes, or everywhere for a circle.
        const double x = ra1 * std::cos(t);
        const double y = rb1 * std::sin(t);
        return CDPoint(c1.x + x * cos1 - y * sin1, c1.y + x * sin1 + y * cos1);
    }
    double ValueAt(double t) const
    {
        // The point is taken into the second ellipse's frame and divided by its radii, which turns
        // that ellipse into the unit circle. At 3 along an axis of radius 2 the value is 2.25 - 1
        // = 1.25, so the point is outside.
        const CDPoint d = PointAt(t) - c2;
        const double x = (d.x * cos2 + d.y * sin2) / ra2;
        const double y = (d.y * cos2 - d.x * sin2) / rb2;
        return x * x + y * y - 1.0;
    }
};

bool AreNearCopies(CDPoint c1, double ra1, double rb1, double theta1, CDPoint c2, double ra2, double rb2,
                   double theta2)
{
    // A turn moves the outline only as far as the ellipse differs from a circle, so the angle is
    // weighted by the flatness. The sine makes a half turn count as no turn, since it maps an
    // ellipse onto itself.
    const double flatness = std::max(std::fabs(ra1 - rb1), std::fabs(ra2 - rb2));
    const double apart = (c2 - c1).GetLength() + std::fabs(ra1 - ra2) + std::fabs(rb1 - rb2) +
                         std::fabs(std::sin(theta2 - theta1)) * flatness;
    // With a smaller radius of 10, the shift, the radius changes and the weighted turn must add up
    // to less than 0.5.
    return apart < kNearCopyShare * std::min(rb1, rb2);
}

// The parameter in (lo, hi) where the value changes sign, by false position
// with the Illinois halving.
double RefineSignChange(const EllipseAlongEllipse& f, double lo, double flo, double hi, double fhi)
{
    // Remembers which end of the bracket moved last: -1 for lo, 1 for hi. The values at the two
    // ends keep opposite signs throughout, so the difference in the division below isn't zero.
    int side = 0;
    for (int i = 0; i < 100 && hi - lo > 1e-15; ++i) {
        const double t = (lo * fhi - hi * flo) / (fhi - flo);
        if (!(t > lo && t < hi))
            return 0.5 * (lo + hi);
        const double ft = f.ValueAt(t);
        if (ft == 0.0)
            return t;
        if ((ft < 0) == (flo < 0)) {
            lo = t;
            flo = ft;
            // When the same end moves twice running, the value kept for the other end is halved.
            // That pulls the next step towards the end that has stood still, which plain false
            // position could leave in place for many rounds.
            if (side == -1)
                fhi *= 0.5;
            side = -1;
        } else {
            hi = t;
            fhi = ft;
            if (side == 1)
                flo *= 0.5;
            side = 1;
        }
    }
    return 0.5 * (lo + hi);
}

// The crossings of near copies, where the value along the first ellipse
// changes sign; -1 when the two are one curve.
int NearCopyCrossings(CDPoint* out, CDPoint c1, double ra1, double rb1, double theta1, CDPoint c2, double ra2,
                      double rb2, double theta2)
{
    const EllipseAlongEllipse f{c1, ra1, rb1, std::cos(theta1), std::sin(theta1),
                                c2, ra2, rb2, std::cos(theta2), std::sin(theta2)};
    // The arc cosine of -1 is pi, so 64 samples lie 5.625 degrees of parametric angle apart.
    const double step = 2.0 * std::acos(-1.0) / kNearCopySamples;
    double values[kNearCopySamples + 1];
    double largest = 0;
    for (int i = 0; i < kNearCopySamples; ++i) {
        values[i] = f.ValueAt(i * step);
        largest = std::max(largest, std::fabs(values[i]));
    }
    // The first value is reused rather than computed again at a full turn, where rounding could
    // give it another sign. The loop closes exactly, so the number of sign changes is even.
    values[kNearCopySamples] = values[0];
    if (largest < kCoincidentValue)
        return -1;
    int count = 0;
    for (int i = 0; i < kNearCopySamples && count < kEllipsePointRoom; ++i) {
        if ((values[i] < 0) == (values[i + 1] < 0))
            continue;
        const double t = RefineSignChange(f, i * step, values[i], (i + 1) * step, values[i + 1]);
        out[count++] = f.PointAt(t);
    }
    return count;
}

} // namespace

int GetPointsofLineEllipseIntersect(InterArray& out, CDPoint& a0, CDPoint& a1, CDPoint& c, double ra, double rb,
                                    double theta)
{
    if (IsCircle(ra, rb))
        return GetPointsofLineCircleIntersect(out, a0, a1, c, ra);
    CDPoint f0 = (a0 - c).GetRotate(-theta);
    CDPoint f1 = (a1 - c).GetRotate(-theta);
    double p, q, r;
    GetLineEquation(f0, f1, p, q, r);
    Reset(out, 2);
    // A line without a direction gives no points. The steps that follow divide by p or q and need
    // at least one of them to be GEO_EPS or more.
    if (std::fabs(p) < GEO_EPS && std::fabs(q) < GEO_EPS)
        return 0;
    if (!AddLineEllipseFramePoints(out, p, q, r, ra, rb))
        return 0;
    int size = static_cast<int>(out.GetSize());
    for (int i = 0; i < size; ++i) {
        tagINTERSECTPOINT& rec = out[i];
        rec.pt = rec.pt.GetRotate(theta) + c;
        // The on-line test uses the points as given, so it must come after the turn back. A single
        // point is taken as a touch and gets 18, that is 2 + 16, or 19 when it also lies on the
        // line piece.
        rec.flag = (IsPtOnLine(rec.pt, a0, a1) ? 1 : 0) + (size == 1 ? 18 : 2);
    }
    return size;
}

// Bit 2 is set or cleared for each point by the arc test, while the line's bit and the touch bit
// stay as they were. The count returned includes points off the arc.
int GetPointsofLineEArcIntersect(InterArray& out, CDPoint& a0, CDPoint& a1, CDPoint& c, double ra, double rb,
                                 double theta, CDPoint& start, CDPoint& end)
{
    int n = GetPointsofLineEllipseIntersect(out, a0, a1, c, ra, rb, theta);
    for (int i = 0; i < n; ++i) {
        tagINTERSECTPOINT& rec = out[i];
        if (IsPtOnEArc(rec.pt, c, ra, rb, theta, start, end))
            rec.flag |= 2;
        else
            rec.flag &= ~2;
    }
    return n;
}

// Writes the common points of two whole ellipses to out and returns their number. Near copies are
// searched by sign changes and other pairs by a quartic in u, the cosine of the first ellipse's
// parametric angle.
int AllInterEllipse(CDPoint* out, CDPoint c1, double ra1, double rb1, double theta1, CDPoint c2, double ra2,
                    double rb2, double theta2)
{
    if (AreNearCopies(c1, ra1, rb1, theta1, c2, ra2, rb2, theta2)) {
        const int n = NearCopyCrossings(out, c1, ra1, rb1, theta1, c2, ra2, rb2, theta2);
        // Zero is a real answer here, near copies that don't cross, and is returned. Only -1,
        // meaning one curve, goes on to the quartic.
        if (n >= 0)
            return n;
    }
    // l is the first centre seen from the second, in the first ellipse's frame. Adding it to a
    // point of the first ellipse gives the offset from the second centre.
    CDPoint l = -TurnCS(c2 - c1, -theta1);
    double phi = theta2 - theta1;
    double cp = std::cos(phi);
    double sp = std::sin(phi);
    double a2 = ra2 * ra2;
    double b2 = rb2 * rb2;
    // In that frame the second ellipse is P X² + Q Y² + R X Y = a2 b2. Putting in X = ra1 u + l.x
    // and Y = rb1 s + l.y, with s² = 1 - u², gives G u² + H u + W + (N u + M) s = 0.
    double P = b2 * cp * cp + a2 * sp * sp;
    double Q = b2 * sp * sp + a2 * cp * cp;
    double R = 2.0 * sp * cp * (b2 - a2);
    double G = P * ra1 * ra1 - Q * rb1 * rb1;
    double H = 2.0 * P * ra1 * l.x + R * ra1 * l.y;
    double W = P * l.x * l.x + Q * (rb1 * rb1 + l.y * l.y) + R * l.x * l.y - a2 * b2;
    double N = R * ra1 * rb1;
    double M = rb1 * (2.0 * Q * l.y + R * l.x);
    // Moving the s term across and squaring removes s: (G u² + H u + W)² = (N u + M)² (1 - u²).
    // These are its coefficients, from the fourth power down.
    double e4 = G * G + N * N;
    double e3 = 2.0 * (G * H + N * M);
    double e2 = H * H + 2.0 * G * W + M * M - N * N;
    double e1 = 2.0 * (H * W - N * M);
    double e0 = W * W - M * M;
    double roots[kRootRoom];
    // The quartic solver takes a leading coefficient of 1, so e4 must not vanish. It does for
    // unturned ellipses of equal proportions: 4 by 2 against 2 by 1 gives G = 16 - 16 = 0 and N =
    // 0.
    int n = std::fabs(e4) > GEO_EPS
                ? GetRealAnswerOfFourTimeEquation(e3 / e4, e2 / e4, e1 / e4, e0 / e4, roots)
                : GetRealAnswerOfThreeTimeEquation(e3, e2, e1, e0, roots);
    int count = 0;
    for (int i = 0; i < n; ++i) {
        double u = roots[i];
        if (u < -1.0 || u > 1.0)
            continue;
        double root = std::sqrt(std::fabs(1.0 - u * u));
        // Squaring lost the sign of the sine, so both signs are tried. The check against the
        // second ellipse below drops the candidates that don't lie on it.
        for (double s : {root, -root}) {
            double X = ra1 * u + l.x;
            double Y = rb1 * s + l.y;
            double xp = X * cp + Y * sp;
            double yp = Y * cp - X * sp;
            if (std::fabs(xp * xp / a2 + yp * yp / b2 - 1.0) >= GEO_EPS)
                continue;
            if (count < kEllipsePointRoom)
                out[count++] = c1 + TurnCS(CDPoint(ra1 * u, rb1 * s), theta1);
        }
    }
    return count;
}

int GetPointsofEllipseEllipseIntersect(InterArray& out, CDPoint c1, double ra1, double rb1, double theta1,
                                       CDPoint c2, double ra2, double rb2, double theta2)
{
    // Two circles go to their own routine, which answers 4 without adding points when they
    // coincide. The functions for arcs rely on that answer.
    if (IsCircle(ra1, rb1) && IsCircle(ra2, rb2))
        return GetPointsofCircleCircleIntersect(out, c1, ra1, c2, ra2);
    Reset(out, 4);
    CDPoint points[kEllipsePointRoom];
    int n = AllInterEllipse(points, c1, ra1, rb1, theta1, c2, ra2, rb2, theta2);
    for (int i = 0; i < n; ++i) {
        CDPoint pt = points[i];
        int flag = 3;
        if (GetEllipseRate(pt, c1, ra1, rb1, theta1).IsSameDirection(GetEllipseRate(pt, c2, ra2, rb2, theta2)))
            flag += 16;
        AddRecord(out, pt, flag);
    }
    return n;
}

int GetPointsofCircleEllipseIntersect(InterArray& out, CDPoint c1, double r1, CDPoint c2, double ra, double rb,
                                      double theta)
{
    return GetPointsofEllipseEllipseIntersect(out, c1, r1, r1, 0.0, c2, ra, rb, theta);
}

namespace {

// For the arc members: the coincident answer 4 becomes the given end points.
// Only two circles can give that answer; two ellipses, or a circle and an
// ellipse, may well meet in four true points.
int AddCoincidentEnds(InterArray& out, int n, bool bothCircles, std::initializer_list<const CDPoint*> ends)
{
    if (n != 4 || !bothCircles)
        return n;
    // The number of ends returned becomes the caller's loop bound, so the added ends go through
    // the same arc tests as true crossings.
    for (const CDPoint* p : ends)
        AddRecord(out, *p, 3);
    return static_cast<int>(ends.size());
}

} // namespace

int GetPointsofCircleEArcIntersect(InterArray& out, CDPoint c1, double r1, CDPoint c2, double ra, double rb,
                                   double theta, CDPoint start, CDPoint end)
{
    int n = GetPointsofCircleEllipseIntersect(out, c1, r1, c2, ra, rb, theta);
    n = AddCoincidentEnds(out, n, IsCircle(ra, rb), {&start, &end});
    for (int i = 0; i < n; ++i)
        SetPieceBits(out[i], IsPtOnEArc(out[i].pt, c2, ra, rb, theta, start, end) ? 3 : 1);
    return n;
}

int GetPointsofArcEArcIntersect(InterArray& out, CDPoint c1, double r1, CDPoint s1, CDPoint e1, CDPoint c2,
                                double ra, double rb, double theta, CDPoint s2, CDPoint e2)
{
    int n = GetPointsofCircleEllipseIntersect(out, c1, r1, c2, ra, rb, theta);
    n = AddCoincidentEnds(out, n, IsCircle(ra, rb), {&s1, &e1, &s2, &e2});
    for (int i = 0; i < n; ++i) {
        CDPoint pt = out[i].pt;
        // Each arc is tested by itself: a point on the first alone gets 1, on the second alone 2,
        // on both 3 and on neither 0.
        SetPieceBits(out[i], (IsPtOnArc(pt, c1, r1, s1, e1) ? 1 : 0) +
                                 (IsPtOnEArc(pt, c2, ra, rb, theta, s2, e2) ? 2 : 0));
    }
    return n;
}

int GetPointsofEllipseArcIntersect(InterArray& out, CDPoint c1, double ra, double rb, double theta, CDPoint c2,
                                   double r2, CDPoint start, CDPoint end)
{
    int n = GetPointsofEllipseEllipseIntersect(out, c1, ra, rb, theta, c2, r2, r2, 0.0);
    // The second curve is a circle by its parameters, so testing the first is enough.
    n = AddCoincidentEnds(out, n, IsCircle(ra, rb), {&start, &end});
    for (int i = 0; i < n; ++i)
        SetPieceBits(out[i], IsPtOnArc(out[i].pt, c2, r2, start, end) ? 3 : 1);
    return n;
}

int GetPointsofEllipseEArcIntersect(InterArray& out, CDPoint c1, double ra1, double rb1, double theta1, CDPoint c2,
                                    double ra2, double rb2, double theta2, CDPoint start, CDPoint end)
{
    int n = GetPointsofEllipseEllipseIntersect(out, c1, ra1, rb1, theta1, c2, ra2, rb2, theta2);
    n = AddCoincidentEnds(out, n, IsCircle(ra1, rb1) && IsCircle(ra2, rb2), {&start, &end});
    for (int i = 0; i < n; ++i)
        SetPieceBits(out[i], IsPtOnEArc(out[i].pt, c2, ra2, rb2, theta2, start, end) ? 3 : 1);
    return n;
}

int GetPointsofEArcEArcIntersect(InterArray& out, CDPoint c1, double ra1, double rb1, double theta1, CDPoint s1,
                                 CDPoint e1, CDPoint c2, double ra2, double rb2, double theta2, CDPoint s2, CDPoint e2)
{
    int n = GetPointsofEllipseEllipseIntersect(out, c1, ra1, rb1, theta1, c2, ra2, rb2, theta2);
    n = AddCoincidentEnds(out, n, IsCircle(ra1, rb1) && IsCircle(ra2, rb2), {&s1, &e1, &s2, &e2});
    for (int i = 0; i < n; ++i) {
        CDPoint pt = out[i].pt;
        SetPieceBits(out[i], (IsPtOnEArc(pt, c1, ra1, rb1, theta1, s1, e1) ? 1 : 0) +
                                 (IsPtOnEArc(pt, c2, ra2, rb2, theta2, s2, e2) ? 2 : 0));
    }
    return n;
}

int GetPointsofEllipseSplineIntersect(InterArray& out, CDPoint c, double ra, double rb, double theta, CDPoint* q)
{
    CDPoint piece[4];
    for (int i = 0; i < 4; ++i)
        piece[i] = TurnCS(q[i] - c, -theta);
    CDPoint origin(0.0, 0.0);
    int inside = 0;
    for (int i = 0; i < 4; ++i)
        inside += GetRelationOfPtEllipse(piece[i], origin, ra, rb, 0.0) == 1 ? 1 : 0;
    CDPoint Q[4];
    double roots[kRootRoom];
    // The ellipse is passed as rb² x² + ra² y² = ra² rb². For ra = 5 and rb = 3 the point (4, 1.8)
    // gives 144 + 81 = 225, as it should. 'inside' counts the control points that lie inside the
    // ellipse, from 0 to 4.
    int n = CenteredSplineRoots(piece, inside, ra, rb, rb * rb, ra * ra, ra * ra * rb * rb, Q, roots);
    for (int i = 0; i < n; ++i) {
        double t = roots[i];
        CDPoint pt = c + TurnCS(GetSplinePoint(Q, t), theta);
        int flag = 3;
        // The spline's rate is turned back by theta before the comparison, because the ellipse's
        // rate is taken at the point in the caller's coordinates.
        if (TurnCS(GetSplineRate(Q, t), theta).IsSameDirection(GetEllipseRate(pt, c, ra, rb, theta)))
            flag += 16;
        AddRecord(out, pt, flag, 0, t);
    }
    return n;
}

int GetPointsofEArcSplineIntersect(InterArray& out, CDPoint c, double ra, double rb, double theta, CDPoint start,
                                   CDPoint end, CDPoint* q)
{
    int n = GetPointsofEllipseSplineIntersect(out, c, ra, rb, theta, q);
    // The arc is the first curve here, so a point off it keeps the spline's bit 2.
    for (int i = 0; i < n; ++i)
        SetPieceBits(out[i], IsPtOnEArc(out[i].pt, c, ra, rb, theta, start, end) ? 3 : 2);
    return n;
}

int StatusInterEllipse(CDPoint* out, unsigned char* status, CDPoint c1, double ra1, double rb1, double theta1,
                       CDPoint s1, CDPoint e1, int dir1, CDPoint c2, double ra2, double rb2, double theta2,
                       CDPoint s2, CDPoint e2, int dir2)
{
    CDPoint found[kEllipsePointRoom];
    int n = AllInterEllipse(found, c1, ra1, rb1, theta1, c2, ra2, rb2, theta2);
    for (int i = 0; i < n; ++i) {
        CDPoint pt = found[i];
        int on1 = IsRealInterPointOfEllipseLine(pt, c1, ra1, rb1, theta1, s1, e1, dir1);
        int on2 = IsRealInterPointOfEllipseLine(pt, c2, ra2, rb2, theta2, s2, e2, dir2);
        out[i] = pt;
        // The bits are the other way round from the record flags: 2 stands for the first curve and
        // 1 for the second.
        status[i] = static_cast<unsigned char>((on1 ? 2 : 0) + (on2 ? 1 : 0));
    }
    return n;
}

int RealInterEllipse(CDPoint* out, CDPoint c1, double ra1, double rb1, double theta1, CDPoint s1, CDPoint e1,
                     int dir1, CDPoint c2, double ra2, double rb2, double theta2, CDPoint s2, CDPoint e2, int dir2)
{
    CDPoint found[kEllipsePointRoom];
    unsigned char status[kEllipsePointRoom];
    int n = StatusInterEllipse(found, status, c1, ra1, rb1, theta1, s1, e1, dir1, c2, ra2, rb2, theta2, s2, e2, dir2);
    int k = 0;
    for (int i = 0; i < n; ++i) {
        // Status 3 means that the point passed the test for both arcs. The survivors are packed to
        // the front in the order they were found.
        if (status[i] == 3)
            out[k++] = found[i];
    }
    return k;
}

namespace {

double FrameAngle(const CDPoint& p, const CDPoint& c, double ra, double rb, double theta)
{
    CDPoint v = (p - c).GetRotate(-theta);
    // On the ellipse v.x = ra cos t and v.y = rb sin t, so the cross-multiplied radii cancel and
    // leave t. With ra = 4 and rb = 2 the offset (2.83, 1.41) gives 45 degrees, though it is seen
    // at about 27.
    double a = std::atan2(ra * v.y, rb * v.x);
    return a < 0 ? a + GEO_TWO_PI : a;
}

} // namespace

CDPoint GetHalfPointOfEllipse(CDPoint c, double ra, double rb, double theta, CDPoint start, CDPoint end, int dir)
{
    const CDPoint& first = dir != 0 ? start : end;
    const CDPoint& last = dir != 0 ? end : start;
    double a1 = FrameAngle(first, c, ra, rb, theta);
    double a2 = FrameAngle(last, c, ra, rb, theta);
    // An arc that runs through angle zero has its first angle moved down a turn. From 350 to 10
    // degrees becomes -10 to 10, whose middle is 0 rather than 180. The middle is halfway in
    // parametric angle, not in length.
    if (a1 > a2)
        a1 -= GEO_TWO_PI;
    double m = (a1 + a2) / 2.0;
    return c + CDPoint(ra * std::cos(m), rb * std::sin(m)).GetRotate(theta);
}

// The result runs from -pi to pi, unlike FrameAngle, which starts at 0. Sorting by it therefore
// begins at the negative end of the ellipse's first axis.
double GetEllPointAngle(CDPoint p, CDPoint c, double ra, double rb, double theta)
{
    CDPoint v = TurnCS(p - c, -theta);
    return std::atan2(ra * v.y, rb * v.x);
}

void SortEllIntersect(InterArray& points, CDPoint c, double ra, double rb, double theta)
{
    INT_PTR n = points.GetSize();
    for (INT_PTR i = 0; i < n; ++i)
        points[i].param = GetEllPointAngle(points[i].pt, c, ra, rb, theta);
    for (INT_PTR i = 0; i < n; ++i) {
        for (INT_PTR j = i + 1; j < n; ++j) {
            if (points[j].param < points[i].param)
                std::swap(points[i], points[j]);
        }
    }
}

// Moves p onto the ellipse along the ray from the centre, which in general isn't the nearest
// point. With ra = 4 and rb = 2 the offset (3, 1.5) becomes about (2.83, 1.41).
void GetEArcRealPoint(CDPoint& out, CDPoint c, double ra, double rb, double theta, CDPoint p)
{
    CDPoint v = TurnCS(p - c, -theta);
    double t = std::atan2(ra * v.y, rb * v.x);
    out = c + TurnCS(CDPoint(ra * std::cos(t), rb * std::sin(t)), theta);
}
