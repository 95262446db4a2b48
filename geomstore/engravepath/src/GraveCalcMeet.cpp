// Where three edge surfaces meet (a node of the centre line), and where two
// of them meet a vertical section plane (a point of the centre line between
// nodes). Ring neighbours share a side line, which stands in for the general
// solution wherever it applies.
#include <geomstore/GraveCalc3D.h>

#include <geomath/GeoConst.h>
#include <geomath/Solvers.h>
#include <geomath/Hypot.h>

#include <cmath>

namespace {

bool MeetAreNeighbours(const C3DSurface& a, const C3DSurface& b)
{
    // The links are read from a, so a's nNext and nPrev decide; b contributes just its index.
    return a.nNext == b.nIndex || a.nPrev == b.nIndex;
}

double MeetPlaneValue(const double plane[4], const C3DDPoint& p)
{
    return plane[0] * p.x + plane[1] * p.y + plane[2] * p.z + plane[3];
}

// The plan crossing of the unbounded lines a0-a1 and b0-b1; false when they
// are parallel.
bool MeetPlanLinesCross(CDPoint& out, const C3DDPoint& a0, const C3DDPoint& a1, const C3DDPoint& b0,
                        const C3DDPoint& b1)
{
    const double ux = a1.x - a0.x, uy = a1.y - a0.y;
    const double vx = b1.x - b0.x, vy = b1.y - b0.y;
    const double den = ux * vy - uy * vx;
    const double lu = Hypot(ux, uy), lv = Hypot(vx, vy);
    // den is lu * lv times the sine of the angle between the lines, so scaling the limit by both
    // lengths makes this a test of the angle. A line shorter than GEO_EPS has no direction and is
    // refused too.
    if (lu < GEO_EPS || lv < GEO_EPS || std::fabs(den) < GEO_EPS * lu * lv)
        return false;
    // Crossing a0 + t u = b0 + s v with v removes s. For a0 = (0, 0), u = (2, 0), b0 = (1, 1) and
    // v = (0, 2), den is 4 and t = (1 * 2 - 1 * 0) / 4 = 0.5, which gives (1, 0).
    const double t = ((b0.x - a0.x) * vy - (b0.y - a0.y) * vx) / den;
    out = CDPoint(a0.x + t * ux, a0.y + t * uy);
    return true;
}

int MeetSolvePlanes(C3DDPoint& out, const double* p1, const double* p2, const double* p3)
{
    double a[3][3] = {{p1[0], p1[1], p1[2]}, {p2[0], p2[1], p2[2]}, {p3[0], p3[1], p3[2]}};
    // Planes are kept as ax + by + cz + d = 0, so d changes sign on the right-hand side. The
    // solver leaves its answer in b.
    double b[3] = {-p1[3], -p2[3], -p3[3]};
    if (!GetAnswerofThreeElements(a, b))
        return 0;
    out = C3DDPoint(b[0], b[1], b[2]);
    return 1;
}

// The line from S1's end vertex, shared with its successor S2, down their
// common side meets plane S3.
int GetCornerLinePoint(C3DDPoint& out, const C3DSurface& s1, const C3DSurface& s2, const C3DSurface& s3)
{
    CDPoint cross;
    if (!MeetPlanLinesCross(cross, s1.ptBottomStart, s1.ptBottomEnd, s2.ptBottomStart, s2.ptBottomEnd))
        return 0;
    const C3DDPoint& v = s1.ptTopEnd;
    // The crossing of the bottom edges is placed at S2's bottom depth, so dir follows the common
    // side when both bottoms lie there. The line is not cut off at either end; MeetFilter checks
    // the bounds afterwards.
    const C3DDPoint dir(cross.x - v.x, cross.y - v.y, s2.ptBottomStart.z - v.z);
    const double den = s3.dPara[0] * dir.x + s3.dPara[1] * dir.y + s3.dPara[2] * dir.z;
    if (std::fabs(den) < GEO_EPS)
        return 0;
    const double t = -MeetPlaneValue(s3.dPara, v) / den;
    out = v + dir * t;
    return 1;
}

// Real roots of qa t^2 + qb t + qc = 0, in the numerically stable form; a
// discriminant that vanishes within rounding gives the touching root once.
// scale is the size of qa's terms, against which qa counts as zero.
int MeetQuadraticRoots(double qa, double qb, double qc, double scale, double roots[2])
{
    // Without its square term the equation is linear and has one root, or no usable one when qb
    // vanishes as well.
    if (std::fabs(qa) < GEO_EPS * scale) {
        if (std::fabs(qb) < GEO_EPS * GEO_EPS)
            return 0;
        roots[0] = -qc / qb;
        return 1;
    }
    double disc = qb * qb - 4 * qa * qc;
    const double size = qb * qb + std::fabs(4 * qa * qc);
    if (disc < 0) {
        if (disc < -1e-10 * size)
            return 0;
        disc = 0;
    }
    const double root = std::sqrt(disc);
    if (root <= 1e-7 * std::sqrt(size)) {
        roots[0] = -qb / (2 * qa);
        return 1;
    }
    // qb and root are added with equal signs, so nothing cancels, and the second root comes from
    // the product qc / qa. For t^2 - 5t + 6, root is 1, q is 3 and the roots are 3 and 6 / 3 = 2,
    // so they are not sorted. q cannot be zero here, because root is positive.
    const double q = -0.5 * (qb + (qb < 0 ? -root : root));
    roots[0] = q / qa;
    roots[1] = qc / q;
    return 2;
}

void MeetNormalise(double out[4], const double in[4])
{
    const double len = std::sqrt(in[0] * in[0] + in[1] * in[1] + in[2] * in[2]);
    // The offset is divided along with the normal, so the plane stays where it is: (0, 3, 4, 10)
    // becomes (0, 0.6, 0.8, 2). A zero normal is copied unchanged.
    for (int i = 0; i < 4; ++i)
        out[i] = len > 0 ? in[i] / len : in[i];
}

// Keeps the candidates below the top that lie within all the given surfaces.
void MeetFilter(CArray<C3DDPoint>& list, const C3DSurface* const* surfaces, int count)
{
    // Survivors move forward within the same array. kept cannot pass i, so no unread point is
    // overwritten, and their order is preserved.
    INT_PTR kept = 0;
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        const C3DDPoint p = list[i];
        // Written as a negated >= so that a NaN depth is dropped as well. Depth grows downwards,
        // so points at or above the top go here.
        if (!(p.z >= GEO_EPS) || !std::isfinite(p.x) || !std::isfinite(p.y))
            continue;
        bool within = true;
        for (int k = 0; k < count && within; ++k)
            within = surfaces[k]->IsPtRealInter(p) != 0;
        if (within)
            list[kept++] = p;
    }
    list.SetSize(kept);
}

} // namespace

int C3DGraveCalc::GetLinePlanePoint(C3DDPoint& out, const C3DDPoint& l0, const C3DDPoint& l1, const double plane[4])
{
    const C3DDPoint d = l1 - l0;
    const double den = plane[0] * d.x + plane[1] * d.y + plane[2] * d.z;
    if (std::fabs(den) < GEO_EPS)
        return 0;
    out = l0 + d * (-MeetPlaneValue(plane, l0) / den);
    return 1;
}

// Looks for a surface among the three that follows another one; their common side then meets the
// remaining plane. The indices sum to 3, so i = 0 and j = 2 leave 1. The first such pair decides,
// and a 0 sends GetMeetPoint on to the general solver.
int C3DGraveCalc::GetNeighbourPlanesPoint(C3DDPoint& out, const C3DSurface& a, const C3DSurface& b,
                                          const C3DSurface& c)
{
    const C3DSurface* s[3] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (i == j || s[i]->nNext != s[j]->nIndex)
                continue;
            const C3DSurface& third = *s[3 - i - j];
            return GetCornerLinePoint(out, *s[i], *s[j], third);
        }
    }
    return 0;
}

// 1 means that the shared side settled the question, even if it added no point, so callers then
// skip the general solution; 0 means the two are not neighbours.
int C3DGraveCalc::GetEdgeLinePlanePoint(CArray<C3DDPoint>& list, const C3DSurface& cone, const C3DSurface& plane,
                                        const double coeffs[4])
{
    C3DDPoint p;
    if (cone.nPrev == plane.nIndex) {
        if (GetLinePlanePoint(p, cone.ptTopStart, cone.ptBottomStart, coeffs))
            list.Add(p);
        return 1;
    }
    if (cone.nNext == plane.nIndex) {
        if (GetLinePlanePoint(p, cone.ptTopEnd, cone.ptBottomEnd, coeffs))
            list.Add(p);
        return 1;
    }
    return 0;
}

// z is the plane here, x and y are the cones. The side that z shares with one cone lies on both,
// so it remains to meet it with the other cone. The result has the same meaning as in
// GetEdgeLinePlanePoint.
int C3DGraveCalc::GetEdgeLineConePoints(CArray<C3DDPoint>& list, const C3DSurface& x, const C3DSurface& y,
                                        const C3DSurface& z)
{
    if (z.nPrev == x.nIndex || z.nPrev == y.nIndex) {
        GetLineConePoints(list, z.ptTopStart, z.ptBottomStart, z.nPrev == x.nIndex ? y : x);
        return 1;
    }
    if (z.nNext == x.nIndex || z.nNext == y.nIndex) {
        GetLineConePoints(list, z.ptTopEnd, z.ptBottomEnd, z.nNext == x.nIndex ? y : x);
        return 1;
    }
    return 0;
}

// Points l0 + t (l1 - l0) on the cone (both nappes) below the top.
void C3DGraveCalc::GetLineConePoints(CArray<C3DDPoint>& list, const C3DDPoint& l0, const C3DDPoint& l1,
                                     const C3DSurface& cone)
{
    // A point is on the cone where its plan distance from the axis is tan(m_dAngle) times its
    // depth from the apex; squaring this gives the quadratic. With k2 = 1, the apex at the origin
    // and a vertical line through (3, 0, 0), qa = -1, qb = 0 and qc = 9. The roots are 3 and -3,
    // and depth 3 is kept.
    const double k2 = std::tan(m_dAngle) * std::tan(m_dAngle);
    const C3DDPoint d = l1 - l0;
    const C3DDPoint e = l0 - cone.ptCentre;
    const double qa = d.x * d.x + d.y * d.y - k2 * d.z * d.z;
    const double qb = 2 * (d.x * e.x + d.y * e.y - k2 * d.z * e.z);
    const double qc = e.x * e.x + e.y * e.y - k2 * e.z * e.z;
    double roots[2];
    const int count = MeetQuadraticRoots(qa, qb, qc, d.x * d.x + d.y * d.y + d.z * d.z, roots);
    for (int i = 0; i < count; ++i) {
        const C3DDPoint p = l0 + d * roots[i];
        if (p.z > GEO_EPS)
            list.Add(p);
    }
}

// The common line of the two planes meets the cone.
void C3DGraveCalc::GetPlanesConePoints(CArray<C3DDPoint>& list, const double p1[4], const double p2[4],
                                       const C3DSurface& cone)
{
    double a[4], b[4];
    MeetNormalise(a, p1);
    MeetNormalise(b, p2);
    const C3DDPoint n1(a[0], a[1], a[2]), n2(b[0], b[1], b[2]);
    const C3DDPoint d(n1.y * n2.z - n1.z * n2.y, n1.z * n2.x - n1.x * n2.z, n1.x * n2.y - n1.y * n2.x);
    const double dd = d.x * d.x + d.y * d.y + d.z * d.z;
    if (dd < GEO_EPS * GEO_EPS)
        return;
    const double h1 = -a[3], h2 = -b[3];
    const C3DDPoint c1(n2.y * d.z - n2.z * d.y, n2.z * d.x - n2.x * d.z, n2.x * d.y - n2.y * d.x);
    const C3DDPoint c2(d.y * n1.z - d.z * n1.y, d.z * n1.x - d.x * n1.z, d.x * n1.y - d.y * n1.x);
    const double len = std::sqrt(dd);
    const C3DDPoint u = d * (1.0 / len);
    // This point satisfies both plane equations. For x = 2 and z = 5, h1 = 2, h2 = 5, d = (0, -1,
    // 0), c1 = (1, 0, 0) and c2 = (0, 0, 1), giving (2, 0, 5).
    C3DDPoint p0 = (c1 * h1 + c2 * h2) * (1.0 / dd);
    // Start from the line's point nearest the cone's apex: the quadratic is best conditioned there.
    const C3DDPoint toApex = cone.ptCentre - p0;
    p0 = p0 + u * (toApex.x * u.x + toApex.y * u.y + toApex.z * u.z);
    GetLineConePoints(list, p0, p0 + u, cone);
}

// The number of planes among the three picks the method. Unless there are three planes, the
// problem is reduced to one line meeting one cone or plane. When two candidates survive the
// filter, their order in the list decides.
int C3DGraveCalc::GetMeetPoint(C3DDPoint& out, const C3DSurface& a, const C3DSurface& b, const C3DSurface& c)
{
    CArray<C3DDPoint> list;
    const C3DSurface* s[3] = {&a, &b, &c};
    int planes = 0;
    for (const C3DSurface* p : s)
        planes += p->nType == SURFACE_PLANE ? 1 : 0;
    C3DDPoint p;
    if (planes == 3) {
        if (GetNeighbourPlanesPoint(p, a, b, c) || MeetSolvePlanes(p, a.dPara, b.dPara, c.dPara))
            list.Add(p);
    } else if (planes == 2) {
        const C3DSurface* cone = nullptr;
        const C3DSurface* pl[2];
        int k = 0;
        for (const C3DSurface* q : s) {
            if (q->nType == SURFACE_PLANE)
                pl[k++] = q;
            else
                cone = q;
        }
        if (!GetEdgeLinePlanePoint(list, *cone, *pl[0], pl[1]->dPara) &&
            !GetEdgeLinePlanePoint(list, *cone, *pl[1], pl[0]->dPara))
            GetPlanesConePoints(list, pl[0]->dPara, pl[1]->dPara, *cone);
    } else if (planes == 1) {
        const C3DSurface* plane = nullptr;
        const C3DSurface* cones[2];
        int k = 0;
        for (const C3DSurface* q : s) {
            if (q->nType == SURFACE_PLANE)
                plane = q;
            else
                cones[k++] = q;
        }
        if (!GetEdgeLineConePoints(list, *cones[0], *cones[1], *plane)) {
            double pair[4];
            // Both cones have the slope tan(m_dAngle), so subtracting their equations cancels the
            // squares and leaves a plane. That plane stands in for one of the cones.
            GetPairPlane(pair, *cones[0], *cones[1]);
            GetPlanesConePoints(list, pair, plane->dPara, *cones[0]);
        }
    } else {
        double ba[4], bc[4];
        GetPairPlane(ba, b, a);
        GetPairPlane(bc, b, c);
        // Both pair planes involve b, so a point on b and in both planes lies on the three cones.
        GetPlanesConePoints(list, ba, bc, b);
    }
    MeetFilter(list, s, 3);
    if (list.GetSize() == 0)
        return 0;
    out = list[0];
    return 1;
}

int C3DGraveCalc::GetSectionPoint(C3DDPoint& out, const C3DSurface& a, const C3DSurface& i, const double section[4])
{
    CArray<C3DDPoint> list;
    C3DDPoint p;
    if (a.nType == SURFACE_PLANE && i.nType == SURFACE_PLANE) {
        if (MeetSolvePlanes(p, a.dPara, i.dPara, section))
            list.Add(p);
    } else if (a.nType == SURFACE_PLANE || i.nType == SURFACE_PLANE) {
        const C3DSurface& plane = a.nType == SURFACE_PLANE ? a : i;
        const C3DSurface& cone = a.nType == SURFACE_PLANE ? i : a;
        if (!MeetAreNeighbours(cone, plane) || !GetEdgeLinePlanePoint(list, cone, plane, section))
            GetPlanesConePoints(list, plane.dPara, section, cone);
    } else {
        double pair[4];
        GetPairPlane(pair, a, i);
        GetPlanesConePoints(list, pair, section, a);
    }
    const C3DSurface* s[2] = {&a, &i};
    MeetFilter(list, s, 2);
    if (list.GetSize() == 0)
        return 0;
    out = list[0];
    // Of two survivors the shallower is returned, since the roots come in no fixed order of depth.
    if (list.GetSize() > 1 && list[1].z <= list[0].z)
        out = list[1];
    return 1;
}
