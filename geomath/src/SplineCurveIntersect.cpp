/*
 * Intersects a chain of cubic Bezier pieces with a line, a circular arc or the part of an ellipse
 * outside a given arc. The work is done per piece: the curve is put into the equation of the
 * figure, the roots are parameters t, and each accepted point becomes a record with its piece
 * index and t. Whole-spline versions cut the array into pieces and gather the records, and the
 * point-array versions run those and keep only the coordinates.
 */
#include <geomath/SplineCurveIntersect.h>

#include <geomath/BezierPiece.h>
#include <geomath/GeoConst.h>
#include <geomath/LineRelation.h>
#include <geomath/Solvers.h>

#include "KernelUtil.h"

#include <cmath>

using namespace geokernel;

namespace {

// Flag of the records of this family: 1 on the spline, plus 2 when the point
// also lies on the bounded figure.
int RecordFlag(bool onFigure)
{
    return onFigure ? 3 : 1;
}

void RecordsToPoints(const InterArray& records, PointArray& out)
{
    // Appends without clearing, so the point-array overloads that pass their output here add to
    // what the caller's array holds, while they return only the number found by this call.
    for (INT_PTR i = 0; i < records.GetSize(); ++i)
        out.Add(records[i].pt);
}

CDPoint CirclePoint(const CDPoint& c, double r, double t)
{
    return CDPoint(c.x + r * std::cos(t), c.y + r * std::sin(t));
}

// t is the parameter of the ellipse, not the direction seen from the centre: with a = 2, b = 1 and
// w = 0, t = pi / 4 gives c + (1.41, 0.71), at about 27 degrees.
CDPoint EllipsePoint(const CDPoint& c, double a, double b, double w, double t)
{
    return c + TurnCS(CDPoint(a * std::cos(t), b * std::sin(t)), w);
}

} // namespace

// pt must already lie on the infinite line, because only one coordinate is compared: x, or y when
// the line is vertical. Between (0, 0) and (4, 2) the point (2, 9) would pass as well. Both ends
// count as on the segment.
int ptOnLine(CDPoint pt, CDPoint a, CDPoint b)
{
    if (a.x != b.x)
        return pt.x >= std::fmin(a.x, b.x) && pt.x <= std::fmax(a.x, b.x) ? 1 : 0;
    return pt.y >= std::fmin(a.y, b.y) && pt.y <= std::fmax(a.y, b.y) ? 1 : 0;
}

int GetSplineInterPoint(CDPoint* piece, int index, InterArray& out, CByteArray& onSegment, CDPoint a, CDPoint b)
{
    // Cleared on each call, unlike in the circle and ellipse versions, so a caller that gathers
    // several pieces has to collect into temporaries.
    out.RemoveAll();
    onSegment.RemoveAll();
    CDPoint Q[4];
    GetSplineCtrlPoints(Q, piece);
    CDPoint k[4];
    GetSplinePara(k, piece);
    double N = b.y - a.y;
    double O = b.x - a.x;
    double roots[kRootRoom];
    // The line is N x - O y + (b.x a.y - a.x b.y) = 0 with the cubic put in for x and y. For a =
    // (0, 0) and b = (1, 0) that is -y(t) = 0. If a equals b, all coefficients are 0 and no root
    // comes back.
    int n = GetRealAnswerOfThreeTimeEquation(N * k[0].x - O * k[0].y, N * k[1].x - O * k[1].y,
                                             N * k[2].x - O * k[2].y, b.x * a.y - a.x * b.y + N * k[3].x - O * k[3].y,
                                             roots);
    for (int i = 0; i < n; ++i) {
        double t = roots[i];
        if (t < 0.0 || t > 1.0)
            continue;
        CDPoint pt = GetSplinePoint(Q, t);
        int on = ptOnLine(pt, a, b);
        AddRecord(out, pt, RecordFlag(on != 0), index, t);
        onSegment.Add(static_cast<BYTE>(on));
    }
    return static_cast<int>(out.GetSize());
}

int GetSplineInterAllPoint(PointArray& spline, InterArray& out, CByteArray& onSegment, CDPoint a, CDPoint b)
{
    Reset(out, 4);
    Reset(onSegment, 4);
    // Neighbouring pieces share a joint, hence the step of 3: seven points make pieces 0 and 1,
    // and points after the last full piece are ignored. A crossing right at a joint can be
    // recorded twice, as t = 1 and as t = 0.
    for (INT_PTR i = 0; i + 3 < spline.GetSize(); i += 3) {
        CDPoint piece[4] = {spline[i], spline[i + 1], spline[i + 2], spline[i + 3]};
        InterArray found;
        CByteArray bytes;
        GetSplineInterPoint(piece, static_cast<int>(i / 3), found, bytes, a, b);
        for (INT_PTR j = 0; j < found.GetSize(); ++j) {
            out.Add(found[j]);
            onSegment.Add(bytes[j]);
        }
    }
    return static_cast<int>(out.GetSize());
}

namespace {

int SelectBySegment(PointArray& spline, InterArray& out, CDPoint a, CDPoint b, BYTE wanted)
{
    InterArray all;
    CByteArray bytes;
    GetSplineInterAllPoint(spline, all, bytes, a, b);
    Reset(out, 4);
    // bytes and all run in parallel, so the byte at i belongs to the record at i.
    for (INT_PTR i = 0; i < all.GetSize(); ++i) {
        if (bytes[i] == wanted)
            out.Add(all[i]);
    }
    return static_cast<int>(out.GetSize());
}

} // namespace

int GetSplineInterRealPoint(PointArray& spline, InterArray& out, CDPoint a, CDPoint b)
{
    return SelectBySegment(spline, out, a, b, 1);
}

int GetSplineInterVirtualPoint(PointArray& spline, InterArray& out, CDPoint a, CDPoint b)
{
    return SelectBySegment(spline, out, a, b, 0);
}

int GetSplineInterRealPoint(PointArray& spline, PointArray& out, CDPoint a, CDPoint b)
{
    InterArray records;
    int n = GetSplineInterRealPoint(spline, records, a, b);
    RecordsToPoints(records, out);
    return n;
}

int GetSplineInterVirtualPoint(PointArray& spline, PointArray& out, CDPoint a, CDPoint b)
{
    InterArray records;
    int n = GetSplineInterVirtualPoint(spline, records, a, b);
    RecordsToPoints(records, out);
    return n;
}

int GetSplineInterAllPoint(PointArray& spline, PointArray& out, CByteArray& onSegment, CDPoint a, CDPoint b)
{
    InterArray records;
    int n = GetSplineInterAllPoint(spline, records, onSegment, a, b);
    RecordsToPoints(records, out);
    return n;
}

int GetSplineInterPoint(CDPoint* piece, PointArray& out, CByteArray& onSegment, CDPoint a, CDPoint b)
{
    InterArray records;
    int n = GetSplineInterPoint(piece, 0, records, onSegment, a, b);
    RecordsToPoints(records, out);
    return n;
}

// Solves with the centre moved to the origin and shifts each point back by c. Only points that
// pass the arc test for s, e and dir are kept. Records are appended to out, so the result is the
// number added here and not the size of out.
int GetSplineCircleInterPoint(CDPoint* piece, int index, InterArray& out, CDPoint c, double r, CDPoint s, CDPoint e,
                              int dir)
{
    int inside = 0;
    CDPoint moved[4];
    for (int i = 0; i < 4; ++i) {
        inside += GetPointCirclePos(piece[i], c, r) == 1 ? 1 : 0;
        moved[i] = piece[i] - c;
    }
    CDPoint Q[4];
    double roots[kRootRoom];
    // 1, 1 and r * r are the terms of x^2 + y^2 = r^2. Q is filled by this call for the centred
    // piece, so it can't be read earlier.
    int n = CenteredSplineRoots(moved, inside, r, r, 1.0, 1.0, r * r, Q, roots);
    int added = 0;
    for (int i = 0; i < n; ++i) {
        CDPoint pt = GetSplinePoint(Q, roots[i]) + c;
        if (!IsRealInterPointOfCircleLine(pt, c, r, s, e, dir))
            continue;
        AddRecord(out, pt, RecordFlag(true), index, roots[i]);
        ++added;
    }
    return added;
}

int GetSplineCircleInterPoint(PointArray& spline, InterArray& out, CDPoint c, double r, CDPoint s, CDPoint e, int dir)
{
    Reset(out, 16);
    int total = 0;
    for (INT_PTR i = 0; i + 3 < spline.GetSize(); i += 3) {
        CDPoint piece[4] = {spline[i], spline[i + 1], spline[i + 2], spline[i + 3]};
        total += GetSplineCircleInterPoint(piece, static_cast<int>(i / 3), out, c, r, s, e, dir);
    }
    return total;
}

int GetSplineCircleInterPoint(PointArray& spline, InterArray& out, CDPoint c, double r, double startAngle,
                              double endAngle, int dir)
{
    // Turning the angles into points on the circle lets both forms share one arc test.
    return GetSplineCircleInterPoint(spline, out, c, r, CirclePoint(c, r, startAngle), CirclePoint(c, r, endAngle), dir);
}

int GetSplineCircleInterPoint(PointArray& spline, PointArray& out, CDPoint c, double r, double startAngle,
                              double endAngle, int dir)
{
    InterArray records;
    int n = GetSplineCircleInterPoint(spline, records, c, r, startAngle, endAngle, dir);
    RecordsToPoints(records, out);
    return n;
}

int GetSplineCircleInterPoint(PointArray& spline, PointArray& out, CDPoint c, double r, CDPoint s, CDPoint e, int dir)
{
    InterArray records;
    int n = GetSplineCircleInterPoint(spline, records, c, r, s, e, dir);
    RecordsToPoints(records, out);
    return n;
}

int GetSplineCircleInterPoint(CDPoint* piece, PointArray& out, CDPoint c, double r, CDPoint s, CDPoint e, int dir)
{
    InterArray records;
    int n = GetSplineCircleInterPoint(piece, 0, records, c, r, s, e, dir);
    RecordsToPoints(records, out);
    return n;
}

// Works in a frame where the ellipse is centred and its axes lie along x and y: subtract c, then
// turn by -w. The way back is the reverse, turn by w and then add c; in the other order c would be
// turned too.
int GetSplineEllipseVirtualInterPoint(CDPoint* piece, int index, InterArray& out, CDPoint c, double a, double b,
                                      double w, CDPoint s, CDPoint e, int dir)
{
    CDPoint moved[4];
    for (int i = 0; i < 4; ++i)
        moved[i] = TurnCS(piece[i] - c, -w);
    CDPoint origin(0.0, 0.0);
    int inside = 0;
    for (int i = 0; i < 4; ++i)
        inside += GetPointEllipsePos(moved[i], origin, a, b) == 1 ? 1 : 0;
    CDPoint Q[4];
    double roots[kRootRoom];
    // The arguments match b^2 x^2 + a^2 y^2 = a^2 b^2, the ellipse equation cleared of its
    // divisions.
    int n = CenteredSplineRoots(moved, inside, a, b, b * b, a * a, a * a * b * b, Q, roots);
    int added = 0;
    for (int i = 0; i < n; ++i) {
        CDPoint pt = TurnCS(GetSplinePoint(Q, roots[i]), w) + c;
        // The reverse of the circle version: a point on the arc is skipped, so the records carry
        // flag 1.
        if (IsRealInterPointOfEllipseLine(pt, c, a, b, w, s, e, dir))
            continue;
        AddRecord(out, pt, RecordFlag(false), index, roots[i]);
        ++added;
    }
    return added;
}

int GetSplineEllipseVirtualInterPoint(PointArray& spline, InterArray& out, CDPoint c, double a, double b, double w,
                                      CDPoint s, CDPoint e, int dir)
{
    Reset(out, 16);
    int total = 0;
    for (INT_PTR i = 0; i + 3 < spline.GetSize(); i += 3) {
        CDPoint piece[4] = {spline[i], spline[i + 1], spline[i + 2], spline[i + 3]};
        total += GetSplineEllipseVirtualInterPoint(piece, static_cast<int>(i / 3), out, c, a, b, w, s, e, dir);
    }
    return total;
}

int GetSplineEllipseVirtualInterPoint(PointArray& spline, InterArray& out, CDPoint c, double a, double b, double w,
                                      double startAngle, double endAngle, int dir)
{
    return GetSplineEllipseVirtualInterPoint(spline, out, c, a, b, w, EllipsePoint(c, a, b, w, startAngle),
                                             EllipsePoint(c, a, b, w, endAngle), dir);
}

int GetSplineEllipseVirtualInterPoint(PointArray& spline, PointArray& out, CDPoint c, double a, double b, double w,
                                      double startAngle, double endAngle, int dir)
{
    InterArray records;
    int n = GetSplineEllipseVirtualInterPoint(spline, records, c, a, b, w, startAngle, endAngle, dir);
    RecordsToPoints(records, out);
    return n;
}

int GetSplineEllipseVirtualInterPoint(PointArray& spline, PointArray& out, CDPoint c, double a, double b, double w,
                                      CDPoint s, CDPoint e, int dir)
{
    InterArray records;
    int n = GetSplineEllipseVirtualInterPoint(spline, records, c, a, b, w, s, e, dir);
    RecordsToPoints(records, out);
    return n;
}

int GetSplineEllipseVirtualInterPoint(CDPoint* piece, PointArray& out, CDPoint c, double a, double b, double w,
                                      CDPoint s, CDPoint e, int dir)
{
    InterArray records;
    int n = GetSplineEllipseVirtualInterPoint(piece, 0, records, c, a, b, w, s, e, dir);
    RecordsToPoints(records, out);
    return n;
}
