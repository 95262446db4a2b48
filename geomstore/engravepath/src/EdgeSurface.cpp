// The inclined face of a pointed tool along one outline piece.
#include <geomstore/EdgeSurface.h>

#include <geomath/Flatten.h>
#include <geomath/GeoConst.h>
#include <geomath/LineRelation.h>
#include <geomath/Measure.h>
#include <geomath/ShapePoints.h>
#include <geomath/Hypot.h>

#include <cmath>

namespace {

// Models one inclined tool face, either a plane along a straight edge or a cone about a vertical
// axis, and answers where points lie on it, how far along it they are and what area it covers. The
// face shifts by dSlope in plan for each unit of depth, so a point is carried to another depth
// along the slope and then measured in plan. The corner points, type, arc direction, apex and
// slope must be set before SetParas, which derives the box, dLength and either the plane
// coefficients or the arc's axis directions. Queries that use these derived values are valid only
// after that call.
CDPoint PlanOf(const C3DDPoint& p) { return CDPoint(p.x, p.y); }

double PlanDistance(const CDPoint& a, const C3DDPoint& b) { return Hypot(b.x - a.x, b.y - a.y); }

// Scales v by k / |v|, or by k alone when v has no length to divide by.
CDPoint ScaledTo(const CDPoint& v, double k)
{
    const double len = Hypot(v.x, v.y);
    return len < GEO_EPS ? v * k : v * (k / len);
}

void GrowBox(CDRect& box, const C3DDPoint& p)
{
    if (p.x < box.left)
        box.left = p.x;
    if (p.x > box.right)
        box.right = p.x;
    if (p.y < box.top)
        box.top = p.y;
    if (p.y > box.bottom)
        box.bottom = p.y;
}

// The box of a counter-clockwise arc, or the start point when the arc has shrunk to one.
CDRect ArcBox(const CDPoint& axis, const CDPoint& s, const CDPoint& e)
{
    if (s == e)
        return CDRect(s.x, s.y, s.x, s.y);
    const double r = Hypot(s.x - axis.x, s.y - axis.y);
    return GetArcExtent(axis, r, r, 0.0, s, e, 0);
}

} // namespace

// nFirstNode starts at -1, which marks a face without a centre-line node; the centre-line walk
// skips such a face.
C3DSurface::C3DSurface()
    : nIndex(0), nType(0), nPrev(0), nNext(0), dTopZ(0.0), dBottomZ(0.0), nArcDir(0), nRing(0), dSlope(0.0),
      dPara{0.0, 0.0, 0.0, 0.0}, dLength(0.0), nSide1(0), nDone(0), nFirstNode(-1), nAxisDir(0)
{
}

// A corner cone's top edge is a single point and gives no direction, so the bottom edge stands in
// whenever the two top ends coincide.
void C3DSurface::GetReferenceEdge(CDPoint& a, CDPoint& b) const
{
    if (ptTopStart != ptTopEnd) {
        a = PlanOf(ptTopStart);
        b = PlanOf(ptTopEnd);
        return;
    }
    a = PlanOf(ptBottomStart);
    b = PlanOf(ptBottomEnd);
}

// The arc helpers measure counter-clockwise from their first point to their second. A face that
// runs clockwise (nArcDir 0) therefore hands over its ends swapped, so that the same stretch of
// arc is meant.
void C3DSurface::GetCcwBottomPair(CDPoint& s, CDPoint& e) const
{
    s = PlanOf(nArcDir ? ptBottomStart : ptBottomEnd);
    e = PlanOf(nArcDir ? ptBottomEnd : ptBottomStart);
}

void C3DSurface::SetOutRect()
{
    if (nType != SURFACE_CONE) {
        rcOut = CDRect(ptTopStart.x, ptTopStart.y, ptTopStart.x, ptTopStart.y);
        GrowBox(rcOut, ptTopEnd);
        GrowBox(rcOut, ptBottomStart);
        GrowBox(rcOut, ptBottomEnd);
        return;
    }
    // The top and bottom arcs are boxed separately because either can be the wider one, depending
    // on whether the apex lies above or below the outline.
    const CDPoint axis = GetAxis();
    const CDPoint ts = PlanOf(nArcDir ? ptTopStart : ptTopEnd);
    const CDPoint te = PlanOf(nArcDir ? ptTopEnd : ptTopStart);
    rcOut = ArcBox(axis, ts, te);
    CDPoint bs, be;
    GetCcwBottomPair(bs, be);
    rcOut |= ArcBox(axis, bs, be);
}

// Must run again after a change to the corners, apex or direction, since the values it stores are
// not refreshed elsewhere in the class. dLength is the plan length of the bottom edge and is the
// range against which GetPara judges a point.
void C3DSurface::SetParas()
{
    SetOutRect();
    if (nType != SURFACE_CONE) {
        const C3DDPoint corners[3] = {ptTopStart, ptTopEnd, ptBottomStart};
        GetPlateParaBy3Pass(dPara, corners);
        dLength = Hypot(ptBottomEnd.x - ptBottomStart.x, ptBottomEnd.y - ptBottomStart.y);
        return;
    }
    const CDPoint axis = GetAxis();
    CDPoint s, e;
    GetCcwBottomPair(s, e);
    const double r = Hypot(s.x - axis.x, s.y - axis.y);
    dLength = GetLengthArc(axis, r, s, e);
    static const CDPoint directions[4] = {CDPoint(1, 0), CDPoint(0, 1), CDPoint(-1, 0), CDPoint(0, -1)};
    // Keeps the axis directions in which the bottom arc reaches an extreme of its circle. They are
    // stored as unit vectors so that GetOutRect can scale them to the radius at another depth. The
    // count is reset first, so a repeated call cannot run past the four entries.
    nAxisDir = 0;
    for (const CDPoint& d : directions) {
        if (IsPtOnArc(axis + d * r, axis, r, s, e) == 1)
            ptAxisDir[nAxisDir++] = d;
    }
}

void C3DSurface::GetPara(double coeffs[4]) const
{
    for (int i = 0; i < 4; ++i)
        coeffs[i] = dPara[i];
}

// Gives the distance along the bottom edge from its start, after sliding the point down the face
// to the bottom depth. A negative result means the point is off the edge.
double C3DSurface::GetPara(const C3DDPoint& pt) const
{
    const C3DDPoint f = GetVericalPoint(pt, ptBottomStart.z);
    if (nType != SURFACE_CONE) {
        const double d1 = Hypot(f.x - ptBottomStart.x, f.y - ptBottomStart.y);
        const double d2 = Hypot(f.x - ptBottomEnd.x, f.y - ptBottomEnd.y);
        // A foot farther than the edge length from either end lies outside the edge. With length
        // 10, a foot 3 before the start is 13 from the end, and one 3 past the end is 13 from the
        // start; both give -10, so the sign does not tell which side was missed.
        if (d2 > dLength + GEO_EPS || d1 > dLength + GEO_EPS)
            return -dLength;
        return d1;
    }
    const CDPoint axis = GetAxis();
    const double r = PlanDistance(axis, f);
    const double t = nArcDir ? GetLengthArc(axis, r, PlanOf(ptBottomStart), PlanOf(f))
                             : GetLengthArc(axis, r, PlanOf(f), PlanOf(ptBottomStart));
    // The arc length runs round the circle from the start, so a point off the arc shows up as too
    // long and is turned negative by one full turn. With r 1 and dLength 1.5, a reading of 5
    // becomes about -1.28.
    return t > dLength + GEO_EPS ? t - r * GEO_TWO_PI : t;
}

int C3DSurface::IsPtRealInter(const C3DDPoint& pt) const
{
    const double t = GetPara(pt);
    return t >= -GEO_EPS && t <= dLength + GEO_EPS ? 1 : 0;
}

// On a plane the point shifts to the left of the reference edge by dSlope per unit of added depth,
// and to the right when z is shallower. On a cone it stays on its ray from the axis and takes the
// radius belonging to z.
C3DDPoint C3DSurface::GetVericalPoint(const C3DDPoint& pt, double z) const
{
    if (nType != SURFACE_CONE) {
        CDPoint a, b;
        GetReferenceEdge(a, b);
        const CDPoint n(-(b.y - a.y), b.x - a.x);
        const CDPoint p = PlanOf(pt) + ScaledTo(n, (z - pt.z) * dSlope);
        return C3DDPoint(p.x, p.y, z);
    }
    const CDPoint axis = GetAxis();
    const CDPoint p = axis + ScaledTo(PlanOf(pt) - axis, std::fabs(z - ptCentre.z) * dSlope);
    return C3DDPoint(p.x, p.y, z);
}

C3DDPoint C3DSurface::GetNextPoint(const C3DDPoint& pt, double dist) const { return MoveAlongEdge(pt, dist, true); }

C3DDPoint C3DSurface::GetPrevPoint(const C3DDPoint& pt, double dist) const { return MoveAlongEdge(pt, dist, false); }

// A cone's point travels at most the half circle from pt to its opposite q.
C3DDPoint C3DSurface::MoveAlongEdge(const C3DDPoint& pt, double dist, bool bForward) const
{
    if (nType != SURFACE_CONE) {
        CDPoint a, b;
        GetReferenceEdge(a, b);
        const CDPoint p = PlanOf(pt) + ScaledTo(b - a, bForward ? dist : -dist);
        return C3DDPoint(p.x, p.y, pt.z);
    }
    const CDPoint axis = GetAxis();
    const double r = PlanDistance(axis, pt);
    const CDPoint p = PlanOf(pt);
    const CDPoint q = axis * 2.0 - p;
    CDPoint out;
    // The arc helper is given a counter-clockwise half circle in both cases. To move clockwise,
    // the half circle from q to p is used and the distance is counted from its far end: with r 2
    // and dist 1, the point lies 5.28 from q, which leaves 1 to p.
    if ((nArcDir != 0) == bForward)
        GetArcPointByDistance(out, axis, r, p, q, dist);
    else
        GetArcPointByDistance(out, axis, r, q, p, r * GEO_PI - dist);
    return C3DDPoint(out.x, out.y, pt.z);
}

// Builds the upright section through pt: square to the edge for a plane, through the axis for a
// cone. On a cone pt must lie off the axis, or the three points fall in one line and define no
// plane.
void C3DSurface::GetVerticalSurface(double coeffs[4], const C3DDPoint& pt) const
{
    C3DDPoint q[3];
    if (nType != SURFACE_CONE) {
        CDPoint a, b;
        GetReferenceEdge(a, b);
        // The second point must differ in depth from pt, so the top depth is taken when pt already
        // lies at the bottom.
        const double z = std::fabs(pt.z - ptBottomStart.z) < GEO_EPS ? ptTopStart.z : ptBottomStart.z;
        q[0] = pt;
        q[1] = C3DDPoint(pt.x, pt.y, z);
        q[2] = C3DDPoint(pt.x - (b.y - a.y), pt.y + (b.x - a.x), pt.z);
    } else {
        q[0] = C3DDPoint(ptCentre.x, ptCentre.y, ptTopStart.z);
        q[1] = pt;
        q[2] = C3DDPoint(ptCentre.x, ptCentre.y, ptBottomStart.z);
    }
    GetPlateParaBy3Pass(coeffs, q);
}

void C3DSurface::GetPartBottomPts(CArray<C3DDPoint>& out, const C3DDPoint& from, const C3DDPoint& to,
                                  double precision) const
{
    if (nType != SURFACE_CONE) {
        out.Add(from);
        out.Add(to);
        return;
    }
    const CDPoint axis = GetAxis();
    const CDPoint s = PlanOf(nArcDir ? from : to);
    const CDPoint e = PlanOf(nArcDir ? to : from);
    CArray<CDPoint, CDPoint> pts;
    GetArcPoints(pts, axis, Hypot(s.x - axis.x, s.y - axis.y), s, e, precision);
    const INT_PTR n = pts.GetSize();
    // The arc points come in counter-clockwise order; a clockwise face reads them backwards so
    // that the output still runs from "from" to "to".
    for (INT_PTR i = 0; i < n; ++i) {
        const CDPoint& p = pts[nArcDir ? i : n - 1 - i];
        out.Add(C3DDPoint(p.x, p.y, from.z));
    }
}

// Shifts the reference edge sideways to its position at depth z, measuring from the depth of
// whichever edge GetReferenceEdge chose.
void C3DSurface::GetLinePara(CDPoint& a, CDPoint& b, double z) const
{
    GetReferenceEdge(a, b);
    const double z0 = ptTopStart != ptTopEnd ? ptTopStart.z : ptBottomStart.z;
    const CDPoint shift = ScaledTo(CDPoint(-(b.y - a.y), b.x - a.x), (z - z0) * dSlope);
    a += shift;
    b += shift;
}

void C3DSurface::GetCirclePara(CDPoint& centre, double& radius, double z) const
{
    centre = GetAxis();
    radius = std::fabs(z - ptCentre.z) * dSlope;
}

int C3DSurface::IsPtOnIt(C3DDPoint pt) const
{
    // The coefficients have a unit normal, so this expression is the true distance from the plane
    // and can be held against GEO_EPS directly.
    if (nType != SURFACE_CONE)
        return std::fabs(dPara[0] * pt.x + dPara[1] * pt.y + dPara[2] * pt.z + dPara[3]) < GEO_EPS ? 1 : 0;
    return std::fabs(PlanDistance(GetAxis(), pt) - std::fabs(pt.z - ptCentre.z) * dSlope) < GEO_EPS ? 1 : 0;
}

int C3DSurface::IsPtOnTheTop(const C3DDPoint& pt) const
{
    if (nType != SURFACE_CONE) {
        const double v = dPara[0] * pt.x + dPara[1] * pt.y + dPara[2] * pt.z + dPara[3];
        if (std::fabs(v) < GEO_EPS)
            return 1;
        // The point above the bottom edge at depth 0 marks the open side of the face; a product
        // greater than zero means pt lies on that same side.
        return v * (dPara[0] * ptBottomStart.x + dPara[1] * ptBottomStart.y + dPara[3]) > GEO_EPS ? 1 : 0;
    }
    return PlanDistance(GetAxis(), pt) > std::fabs(pt.z) * dSlope - GEO_EPS ? 1 : 0;
}

double C3DSurface::GetDistToStartLine(const C3DDPoint& pt, int nFrom) const
{
    if (nType != SURFACE_CONE) {
        const C3DDPoint f = GetVericalPoint(pt, ptTopStart.z);
        bool ahead;
        // The sign is read from the larger component of the edge, because the smaller one may be
        // zero and would say nothing about the direction.
        if (std::fabs(ptTopStart.y - ptTopEnd.y) >= std::fabs(ptTopStart.x - ptTopEnd.x))
            ahead = (ptTopEnd.y - ptTopStart.y) * (f.y - ptTopStart.y) > 0;
        else
            ahead = (ptTopEnd.x - ptTopStart.x) * (f.x - ptTopStart.x) > 0;
        const double d = Hypot(f.x - ptTopStart.x, f.y - ptTopStart.y);
        return ahead ? d : -d;
    }
    const CDPoint axis = GetAxis();
    const double r = std::fabs(ptBottomStart.z - ptCentre.z) * dSlope;
    // The apex of a corner has no angle of its own, so the neighbour it is reached from decides:
    // coming from the next face it counts as the end of the arc, otherwise as the start.
    if (pt == ptTopStart) {
        if (nFrom == nNext && nFrom != nPrev) {
            CDPoint s, e;
            GetCcwBottomPair(s, e);
            return GetLengthArc(axis, r, s, e);
        }
        return 0.0;
    }
    const C3DDPoint f = GetVericalPoint(pt, ptBottomStart.z);
    double t = nArcDir ? GetLengthArc(axis, r, PlanOf(ptBottomStart), PlanOf(f))
                       : GetLengthArc(axis, r, PlanOf(f), PlanOf(ptBottomStart));
    if (t < 0)
        t = 0;
    // A point off the bottom arc counts from the nearer of its two ends: it
    // lies behind the start once it is past the middle of the gap. The arc of
    // a line doubling back is a half circle, and a point on its end side
    // (found near the apex only to a small angle) must stay ahead.
    if (t > (dLength + r * GEO_TWO_PI) * 0.5)
        t -= r * GEO_TWO_PI;
    return t;
}

void C3DSurface::GetSidePoints(CDPoint& qs, CDPoint& qe, double z) const
{
    if (nType != SURFACE_CONE) {
        qs = PlanOf(ptTopStart) + (PlanOf(ptBottomStart) - PlanOf(ptTopStart)) * (z / (ptBottomStart.z - ptTopStart.z));
        qe = PlanOf(ptTopEnd) + (PlanOf(ptBottomEnd) - PlanOf(ptTopEnd)) * (z / (ptBottomEnd.z - ptTopEnd.z));
        return;
    }
    // A cone widens from its apex, which lies at the outline's depth only at a corner.
    const CDPoint axis = GetAxis();
    qs = axis + (PlanOf(ptBottomStart) - axis) * ((z - ptCentre.z) / (ptBottomStart.z - ptCentre.z));
    qe = axis + (PlanOf(ptBottomEnd) - axis) * ((z - ptCentre.z) / (ptBottomEnd.z - ptCentre.z));
}

CDRect C3DSurface::GetOutRect(const C3DDPoint& a, const C3DDPoint& b) const
{
    CDRect box = CDRect(PlanOf(a), PlanOf(b));
    if (nType != SURFACE_CONE) {
        box |= CDRect(PlanOf(GetVericalPoint(a, ptTopStart.z)), PlanOf(GetVericalPoint(b, ptTopStart.z)));
        return box;
    }
    const double h = (a.z > b.z ? a.z : b.z) * dSlope;
    box |= CDRect(ptCentre.x - h, ptCentre.y - h, ptCentre.x + h, ptCentre.y + h);
    return box;
}

CDRect C3DSurface::GetOutRect(double z) const
{
    CDPoint qs, qe;
    GetSidePoints(qs, qe, z);
    return GetOutRect(C3DDPoint(qs.x, qs.y, 0.0), C3DDPoint(qe.x, qe.y, 0.0));
}

CDRect C3DSurface::GetOutRect(double z1, double z2) const
{
    CDRect box;
    const double depths[2] = {z1, z2};
    for (int i = 0; i < 2; ++i) {
        CDPoint qs, qe;
        GetSidePoints(qs, qe, depths[i]);
        CDRect level = CDRect(qs, qe);
        if (nType == SURFACE_CONE) {
            const double r = std::fabs(depths[i] - ptCentre.z) * dSlope;
            // The side points alone miss the bulge of an arc between them, so the extremes found
            // by SetParas are added at this depth's radius.
            for (int k = 0; k < nAxisDir; ++k)
                GrowBox(level, C3DDPoint(ptCentre.x + r * ptAxisDir[k].x, ptCentre.y + r * ptAxisDir[k].y, 0.0));
        }
        if (i == 0)
            box = level;
        else
            box |= level;
    }
    return box;
}

// Tells whether the arc exceeds a half circle; an exact half circle gives 0. A corner is measured
// on its bottom arc, since its top is one point.
int C3DSurface::IsMoreArc() const
{
    if (nType != SURFACE_CONE)
        return 0;
    const bool top = ptTopStart != ptTopEnd;
    const C3DDPoint& a = top ? ptTopStart : ptBottomStart;
    const C3DDPoint& b = top ? ptTopEnd : ptBottomEnd;
    const CDPoint s = PlanOf(nArcDir ? a : b);
    const CDPoint e = PlanOf(nArcDir ? b : a);
    const CDPoint axis = GetAxis();
    const double r = Hypot(s.x - axis.x, s.y - axis.y);
    return GetLengthArc(axis, r, s, e) >= r * GEO_PI + GEO_EPS ? 1 : 0;
}

// The three points must be distinct and not in one line, because the code divides by the edge
// lengths and by the length of their cross product. Their order sets the sign of the normal.
void GetPlateParaBy3Pass(double para[4], const C3DDPoint pts[3])
{
    C3DDPoint u = pts[1] - pts[0];
    C3DDPoint v = pts[2] - pts[0];
    u /= u.GetLength();
    v /= v.GetLength();
    C3DDPoint n(u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x);
    n /= std::sqrt(std::fabs(n.x * n.x + n.y * n.y + n.z * n.z));
    para[0] = n.x;
    para[1] = n.y;
    para[2] = n.z;
    double sum = 0.0;
    for (int i = 0; i < 3; ++i)
        sum += n.x * pts[i].x + n.y * pts[i].y + n.z * pts[i].z;
    // The offset is averaged over the three points to even out rounding. For (0,0,2), (1,0,2) and
    // (0,1,2) the normal is (0,0,1), the sum 6 and the offset -2.
    para[3] = -sum * 0.3333333333333333;
}

// The foot is found in plan on the endless line through a and b, so it may lie beyond both; its
// depth is simply that of a.
C3DDPoint GetProjectPt(C3DDPoint p, C3DDPoint a, C3DDPoint b)
{
    CDPoint foot;
    GetDistPtToInfineLine(PlanOf(p), PlanOf(a), PlanOf(b), foot);
    return C3DDPoint(foot.x, foot.y, a.z);
}
