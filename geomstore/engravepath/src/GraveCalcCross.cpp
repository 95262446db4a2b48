// Crossing points of ridge pieces that share a surface: where three edge
// surfaces meet.
#include <geomstore/GraveCalc3D.h>

#include <geomath/GeoConst.h>
#include <geomath/Intersect.h>
#include <geomath/LineRelation.h>
#include <geomath/Solvers.h>
#include <geomath/Hypot.h>

#include <cmath>

namespace {

// The bounds a and b may come in either order, and tol widens the range at both ends: a = 5, b =
// 2, tol = 0.1 accepts 1.9 to 5.1. With a == b a band of twice tol remains, so a piece parallel to
// an axis still has a usable box.
bool BetweenWithin(double v, double a, double b, double tol)
{
    const double lo = a < b ? a : b;
    const double hi = a < b ? b : a;
    return v >= lo - tol && v <= hi + tol;
}

// Only the box is tested, not the distance from the line, so the point must already be known to
// lie on the line of the piece.
bool InStraightPieceBox(const C3DDPoint& p, const tagSURFACEINTER& piece)
{
    const double tol = 2e-5;
    return BetweenWithin(p.x, piece.ptStart.x, piece.ptEnd.x, tol) &&
           BetweenWithin(p.y, piece.ptStart.y, piece.ptEnd.y, tol) &&
           BetweenWithin(p.z, piece.ptStart.z, piece.ptEnd.z, tol);
}

// The plane made relative to the apex: its d taken at the apex.
double ApexRelativeD(const double plane[4], const C3DDPoint& apex)
{
    // The result is the constant term of the same plane once the apex is the origin; the normal
    // does not change. For the plane z - 5 = 0 and an apex at z = 2 it is -3, which is the plane 3
    // below the apex in z.
    return plane[0] * apex.x + plane[1] * apex.y + plane[2] * apex.z + plane[3];
}

// X lies between s and e: by depth, then on equal depth by x, then by y.
bool IsBetweenEnds(const C3DDPoint& x, const C3DDPoint& s, const C3DDPoint& e)
{
    // The end e is accepted outright. The start s has no such test: a point exactly at s makes all
    // the products below zero and is refused, unless s and e coincide.
    if (x == e)
        return true;
    if ((x.z - s.z) * (e.z - x.z) > GEO_EPS)
        return true;
    if ((e.z - x.z) * std::fabs(x.z - s.z) >= GEO_EPS)
        return false;
    if ((x.x - s.x) * (e.x - x.x) > GEO_EPS)
        return true;
    return (e.x - x.x) * std::fabs(x.x - s.x) < GEO_EPS && (x.y - s.y) * (e.y - x.y) > GEO_EPS;
}

// This expects the line as a * x + b * y = c. The sign depends on the order of the points that
// gave the line, so only the product of two sides of the same line has a meaning.
double SignedSide(double a, double b, double c, const C3DDPoint& p) { return a * p.x + b * p.y - c; }

C3DDPoint Cross(const C3DDPoint& a, const C3DDPoint& b)
{
    return C3DDPoint(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

double Dot(const C3DDPoint& a, const C3DDPoint& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// A conic piece ends where its curve crosses a reference line of the conic,
// so one end may lie on the line, by rounding on either side of it: the side
// of the piece is that of the end farther from the line.
double ReferenceSide(double atP, double atQ) { return std::fabs(atP) >= std::fabs(atQ) ? atP : atQ; }

} // namespace

// The shared surface and the two unshared ones fix the candidate points. These come from whole
// lines and curves, so a point counts only after IsOnPiece accepts it for both pieces. The points
// are appended to out, which is not cleared, and the result is the number appended by this call.
int C3DGraveCalc::IntersectInters(CArray<C3DDPoint>& out, const tagSURFACEINTER& a, const tagSURFACEINTER& b)
{
    // The same pair of surfaces, in either order, leaves no third surface to cut with, so nothing
    // is reported even where the two pieces touch.
    if ((a.nSurface1 == b.nSurface1 && a.nSurface2 == b.nSurface2) ||
        (a.nSurface1 == b.nSurface2 && a.nSurface2 == b.nSurface1))
        return 0;
    // These become the surface of each piece that the other does not have. For a = (3, 7) and b =
    // (7, 9) the second branch applies: 7 is shared, otherA is 3 and otherB is 9.
    int otherA, otherB;
    if (b.nSurface1 == a.nSurface1) {
        otherA = a.nSurface2;
        otherB = b.nSurface2;
    } else if (b.nSurface1 == a.nSurface2) {
        otherA = a.nSurface1;
        otherB = b.nSurface2;
    } else if (a.nSurface1 == b.nSurface2) {
        otherA = a.nSurface2;
        otherB = b.nSurface1;
    } else {
        // This branch takes nSurface2 as shared without testing it, so the two pieces must have a
        // surface in common.
        otherA = a.nSurface1;
        otherB = b.nSurface1;
    }
    // The candidate list is a member that is reused between calls, so it must be emptied first.
    // IsOnPiece works on a different member list and leaves this one intact while it is being read
    // below.
    CArray<C3DDPoint>& cands = m_CrossCandidates;
    cands.RemoveAll();
    const int straightA = IsInterStraight(a);
    const int straightB = IsInterStraight(b);
    if (straightA && straightB) {
        IntersectStraightInters(cands, a, b);
    } else if (straightA || straightB) {
        // The straight piece already lies on both of its own surfaces, so the third surface to cut
        // it with is the unshared one of the other piece.
        const tagSURFACEINTER& line = straightA ? a : b;
        const C3DSurface& other = m_Surfaces[straightA ? otherB : otherA];
        if (other.nType == SURFACE_PLANE)
            IntersectSegmentWithPlane(cands, line.ptStart, line.ptEnd, other);
        else
            IntersectSegmentWithCone(cands, line.ptStart, line.ptEnd, other);
    } else {
        const C3DSurface& a1 = m_Surfaces[a.nSurface1];
        const C3DSurface& a2 = m_Surfaces[a.nSurface2];
        const C3DSurface& bOther = m_Surfaces[otherB];
        // IntersectThreeSurfaces filters its points on the conic in its first plane. With a
        // between two cones and bOther a plane, that first plane is bOther, which carries b and
        // not a, so the ends must then be those of b.
        const bool useB = a1.nType == SURFACE_CONE && a2.nType == SURFACE_CONE && bOther.nType == SURFACE_PLANE;
        IntersectThreeSurfaces(cands, a1, a2, bOther, useB ? b.ptStart : a.ptStart, useB ? b.ptEnd : a.ptEnd);
    }
    int count = 0;
    for (INT_PTR i = 0; i < cands.GetSize(); ++i) {
        if (IsOnPiece(cands[i], a) && IsOnPiece(cands[i], b)) {
            out.Add(cands[i]);
            ++count;
        }
    }
    return count;
}

// The point must already lie on the curve of the piece; what is decided here is whether it falls
// between the ends. A straight piece needs only its box, while for a curved one the conic is
// rebuilt from its plane and cone on each call.
int C3DGraveCalc::IsOnPiece(const C3DDPoint& pt, const tagSURFACEINTER& piece)
{
    if (IsInterStraight(piece))
        return InStraightPieceBox(pt, piece) ? 1 : 0;
    double plane[4];
    const C3DSurface* pCone;
    GetCarrier(piece, plane, pCone);
    const C3DDPoint& apex = pCone->ptCentre;
    CArray<C3DDPoint>& extremes = m_ConicExtremes;
    extremes.RemoveAll();
    tagCONICPARA conic = {};
    GetConicOfPlaneAndCone(extremes, conic, plane[0], plane[1], plane[2], ApexRelativeD(plane, apex),
                           std::tan(m_dAngle), apex);
    return IsPtOnConicPiece(pt, conic, piece.ptStart, piece.ptEnd);
}

// The crossing is found in plan and its z is then taken from a alone. The z of b is not compared,
// so the result relies on the surface that both pieces share.
void C3DGraveCalc::IntersectStraightInters(CArray<C3DDPoint>& out, const tagSURFACEINTER& a, const tagSURFACEINTER& b)
{
    CArray<tagINTERSECTPOINT, tagINTERSECTPOINT> crossings;
    CDPoint a0(a.ptStart.x, a.ptStart.y), a1(a.ptEnd.x, a.ptEnd.y);
    CDPoint b0(b.ptStart.x, b.ptStart.y), b1(b.ptEnd.x, b.ptEnd.y);
    GetPointsofLineLineIntersect(crossings, a0, a1, b0, b1);
    if (crossings.GetSize() != 1 || crossings[0].flag != 3)
        return;
    const CDPoint p = crossings[0].pt;
    const C3DDPoint d = a.ptEnd - a.ptStart;
    double t;
    // Dividing by the larger plan component avoids a zero divisor when the piece runs parallel to
    // x or y. For a from (0, 0, 0) to (10, 0, -4) and a crossing at x = 2.5, t is 0.25 and z is
    // -1.
    if (std::fabs(d.x) > std::fabs(d.y))
        t = (p.x - a.ptStart.x) / d.x;
    else
        t = (p.y - a.ptStart.y) / d.y;
    out.Add(C3DDPoint(p.x, p.y, a.ptStart.z + t * d.z));
}

// The returned 0 or 1 is read from the size of out, so out must be empty on entry. Three planes
// are solved as a linear system; any other mix is reduced to two planes and one cone.
int C3DGraveCalc::IntersectThreeSurfaces(CArray<C3DDPoint>& out, const C3DSurface& s0, const C3DSurface& s1,
                                         const C3DSurface& s2, const C3DDPoint& s, const C3DDPoint& e)
{
    // The surfaces can meet only in the depth range they all have, from the greatest top z to the
    // smallest bottom z. Tops 0, 0, 1 and bottoms 3, 2, 4 leave 1 to 2; with a top at 2.5 nothing
    // is left and the search ends.
    double top = s0.ptTopStart.z;
    if (s1.ptTopStart.z > top)
        top = s1.ptTopStart.z;
    if (s2.ptTopStart.z > top)
        top = s2.ptTopStart.z;
    double bottom = s0.ptBottomStart.z;
    if (s1.ptBottomStart.z < bottom)
        bottom = s1.ptBottomStart.z;
    if (s2.ptBottomStart.z < bottom)
        bottom = s2.ptBottomStart.z;
    if (top > bottom + GEO_EPS)
        return 0;
    const bool p0 = s0.nType == SURFACE_PLANE, p1 = s1.nType == SURFACE_PLANE, p2 = s2.nType == SURFACE_PLANE;
    if (p0 && p1 && p2) {
        double rows[3][3] = {{s0.dPara[0], s0.dPara[1], s0.dPara[2]},
                             {s1.dPara[0], s1.dPara[1], s1.dPara[2]},
                             {s2.dPara[0], s2.dPara[1], s2.dPara[2]}};
        // The constant terms move to the right-hand side, and the solver leaves the solution in
        // rhs, which is why the point is read from there.
        double rhs[3] = {-s0.dPara[3], -s1.dPara[3], -s2.dPara[3]};
        if (!GetAnswerofThreeElements(rows, rhs))
            return 0;
        const C3DDPoint x(rhs[0], rhs[1], rhs[2]);
        if (IsBetweenEnds(x, s, e))
            out.Add(x);
        return out.GetSize() > 0 ? 1 : 0;
    }
    // Cones of equal angle have the same squared terms, so the difference of their equations is a
    // plane through their common curve; this lets a pair of cones stand in as a plane. In each
    // branch plane1 must be the plane that carries the ends s and e, because the points are
    // filtered on its conic.
    double plane1[4], plane2[4];
    const C3DSurface* pCone;
    if (p0 && p1) {
        GetPairPlane(plane1, s0, s0);
        GetPairPlane(plane2, s1, s1);
        pCone = &s2;
    } else if (p0 && p2) {
        GetPairPlane(plane1, s0, s0);
        GetPairPlane(plane2, s2, s2);
        pCone = &s1;
    } else if (p0) {
        GetPairPlane(plane1, s0, s0);
        GetPairPlane(plane2, s1, s2);
        pCone = &s1;
    } else if (p1 && p2) {
        GetPairPlane(plane1, s1, s1);
        GetPairPlane(plane2, s2, s2);
        pCone = &s0;
    } else if (p1) {
        GetPairPlane(plane1, s1, s1);
        GetPairPlane(plane2, s0, s2);
        pCone = &s0;
    } else if (p2) {
        GetPairPlane(plane1, s2, s2);
        GetPairPlane(plane2, s0, s1);
        pCone = &s0;
    } else {
        GetPairPlane(plane1, s0, s1);
        GetPairPlane(plane2, s0, s2);
        pCone = &s0;
    }
    IntersectPlaneLineWithCone(out, plane1, plane2, *pCone, s, e);
    return out.GetSize() > 0 ? 1 : 0;
}

// The line common to the two planes is taken through its point nearest the
// apex, with a unit direction, and put into the cone's equation. Eliminating
// coordinates instead divides by how far the line slants from level, and a
// line nearly level lost one of its two points to the solver's tolerance.
void C3DGraveCalc::IntersectPlaneLineWithCone(CArray<C3DDPoint>& out, const double plane1[4], const double plane2[4],
                                              const C3DSurface& cone, const C3DDPoint& s, const C3DDPoint& e)
{
    const C3DDPoint& apex = cone.ptCentre;
    const double k = std::tan(m_dAngle);
    const double d1 = ApexRelativeD(plane1, apex);
    const double len1 = std::sqrt(plane1[0] * plane1[0] + plane1[1] * plane1[1] + plane1[2] * plane1[2]);
    const double len2 = std::sqrt(plane2[0] * plane2[0] + plane2[1] * plane2[1] + plane2[2] * plane2[2]);
    // A plane without a usable normal would make the divisions below meaningless.
    if (len1 < GEO_EPS || len2 < GEO_EPS)
        return;
    const C3DDPoint n1(plane1[0] / len1, plane1[1] / len1, plane1[2] / len1);
    const C3DDPoint n2(plane2[0] / len2, plane2[1] / len2, plane2[2] / len2);
    // After division by the normal's length, g1 and g2 are the signed distances of the apex from
    // the two planes.
    const double g1 = d1 / len1;
    const double g2 = ApexRelativeD(plane2, apex) / len2;
    const C3DDPoint dir = Cross(n1, n2);
    // The length of dir is the sine of the angle between the planes, so a tiny dd means they are
    // parallel and have no single common line.
    const double dd = Dot(dir, dir);
    if (dd < GEO_EPS * GEO_EPS)
        return;
    // The foot is relative to the apex. For the planes x = 2 and y = 3 in apex coordinates, g1 is
    // -2, g2 is -3, dir is (0, 0, 1) and the foot is (2, 3, 0).
    const C3DDPoint foot = (Cross(n2, dir) * g1 + Cross(dir, n1) * g2) * (-1.0 / dd);
    const C3DDPoint unit = dir * (1.0 / std::sqrt(dd));
    // These are the coefficients of x² + y² = k²z² along foot + t * unit. With the foot (2, 3, 0),
    // a vertical unit and k = 1 they are -1, 0 and 13, so t is plus or minus √13. The squared
    // equation also holds on the cone's mirror half, so each root still has to pass the test
    // against the piece.
    const double qa = unit.x * unit.x + unit.y * unit.y - k * k * unit.z * unit.z;
    const double qb = 2 * (foot.x * unit.x + foot.y * unit.y - k * k * foot.z * unit.z);
    const double qc = foot.x * foot.x + foot.y * foot.y - k * k * foot.z * foot.z;
    double roots[2];
    const int count = GetRealAnswerOfTwoTimeEquation(qa, qb, qc, roots);
    if (count == 0)
        return;
    double relPlane1[4] = {plane1[0], plane1[1], plane1[2], d1};
    CArray<C3DDPoint>& extremes = m_ConicExtremes;
    extremes.RemoveAll();
    tagCONICPARA conic = {};
    GetConicOfPlaneAndCone(extremes, conic, relPlane1[0], relPlane1[1], relPlane1[2], relPlane1[3], k, apex);
    for (int i = 0; i < count; ++i) {
        const C3DDPoint x = apex + foot + unit * roots[i];
        if (IsPtOnConicPiece(x, conic, s, e))
            out.Add(x);
    }
}

// The ends are taken by value because they are put in order of z below. Equality with either end
// is tested first, since an end may lie on a reference line, where the side tests would refuse it.
int C3DGraveCalc::IsPtOnConicPiece(const C3DDPoint& pt, const tagCONICPARA& conic, C3DDPoint p, C3DDPoint q)
{
    if (pt == p || pt == q)
        return 1;
    if (p.z > q.z) {
        const C3DDPoint t = p;
        p = q;
        q = t;
    }
    const bool inDepth = p.z - GEO_EPS <= pt.z && pt.z <= q.z + GEO_EPS;
    if (std::fabs(conic.dC) >= GEO_EPS) {
        const double tol = 2e-5;
        if (!BetweenWithin(pt.x, p.x, q.x, tol) || !BetweenWithin(pt.y, p.y, q.y, tol) ||
            !BetweenWithin(pt.z, p.z, q.z, tol))
            return 0;
        // A plane through the apex cuts the cone in straight lines, which have no sides to tell
        // apart, so the box is enough.
        if (conic.nType == CONIC_APEX_PLANE)
            return 1;
        if (!inDepth)
            return 0;
        double a, b, c;
        GetLineEquation(CDPoint(conic.ptCentre.x, conic.ptCentre.y),
                        conic.nType == CONIC_PARABOLA ? CDPoint(conic.ptAxisPoint.x, conic.ptAxisPoint.y)
                                                      : CDPoint(conic.ptVertex.x, conic.ptVertex.y),
                        a, b, c);
        // A positive product means that the point is on the same side as the piece. With the ends
        // at 0 and 4 the reference is 4: a point at 1.5 gives 6 and passes, one at -1.5 fails, and
        // so does one exactly on the line.
        if (SignedSide(a, b, c, pt) * ReferenceSide(SignedSide(a, b, c, p), SignedSide(a, b, c, q)) <= 0)
            return 0;
        // A parabola has just this one reference line; the other conics need a second test, across
        // the line through the co-vertex. The two together confine the point to one quarter of the
        // curve, so a piece must not run across a reference line.
        if (conic.nType == CONIC_PARABOLA)
            return 1;
        GetLineEquation(CDPoint(conic.ptCentre.x, conic.ptCentre.y), CDPoint(conic.ptCoVertex.x, conic.ptCoVertex.y),
                        a, b, c);
        return SignedSide(a, b, c, pt) * ReferenceSide(SignedSide(a, b, c, p), SignedSide(a, b, c, q)) > 0 ? 1 : 0;
    }
    if (!inDepth)
        return 0;
    const C3DDPoint& c0 = conic.ptCentre;
    // Here the sides are taken from two planes through the centre instead of from lines in plan.
    // The first is level and separates the part above the centre from the part below.
    const double level[4] = {0.0, 0.0, 1.0, -c0.z};
    const C3DDPoint co = conic.ptCoVertex - c0;
    // The third point is the centre plus the co-vertex offset turned by 90 degrees in plan: an
    // offset of (3, 0) becomes (0, 3). When the vertex is straight above or below the centre, the
    // plane through the three points stands at right angles to the offset.
    const C3DDPoint pts[3] = {c0, conic.ptVertex, C3DDPoint(c0.x - co.y, c0.y + co.x, c0.z)};
    double vertical[4];
    GetPlateParaBy3Pass(vertical, pts);
    const double* planes[2] = {level, vertical};
    for (const double* pl : planes) {
        const double vp = pl[0] * p.x + pl[1] * p.y + pl[2] * p.z + pl[3];
        const double vq = pl[0] * q.x + pl[1] * q.y + pl[2] * q.z + pl[3];
        if ((pl[0] * pt.x + pl[1] * pt.y + pl[2] * pt.z + pl[3]) * ReferenceSide(vp, vq) <= 0)
            return 0;
    }
    return 1;
}

void C3DGraveCalc::IntersectSegmentWithPlane(CArray<C3DDPoint>& out, const C3DDPoint& a, const C3DDPoint& b,
                                             const C3DSurface& plane)
{
    const double* p = plane.dPara;
    const double g = p[0] * (b.x - a.x) + p[1] * (b.y - a.y) + p[2] * (b.z - a.z);
    if (std::fabs(g) < GEO_EPS)
        return;
    // Here g is the change of the plane's value from a to b. With -2 at a and 6 at b, g is 8 and t
    // is 0.25. Since t is not held to 0..1, the point may lie beyond the segment, and IsOnPiece
    // has to drop it.
    const double t = -(p[0] * a.x + p[1] * a.y + p[2] * a.z + p[3]) / g;
    out.Add(a + (b - a) * t);
}

void C3DGraveCalc::IntersectSegmentWithCone(CArray<C3DDPoint>& out, const C3DDPoint& a, const C3DDPoint& b,
                                            const C3DSurface& cone)
{
    // The z limits must be passed in ascending order because the callee uses them as they are. The
    // box corners need no order, since the callee normalizes its own copy.
    IntersectLineWithCone(out, a, b - a, cone, a.z < b.z ? a.z : b.z, a.z < b.z ? b.z : a.z,
                          CDRect(CDPoint(a.x, a.y), CDPoint(b.x, b.y)), a, b);
}

int C3DGraveCalc::IntersectLineWithCone(CArray<C3DDPoint>& out, const C3DDPoint& p, C3DDPoint d,
                                        const C3DSurface& cone, double zLow, double zHigh, CDRect box,
                                        const C3DDPoint& lo, const C3DDPoint& hi)
{
    const C3DDPoint& apex = cone.ptCentre;
    const double k = std::tan(m_dAngle);
    const C3DDPoint e = p + d;
    const int inP = IsPtInsideCone(p, apex, k);
    const int inE = IsPtInsideCone(e, apex, k);
    if (inP && inE)
        return 0;
    // One end inside and one outside gives a single crossing, so the quadratic and its filters are
    // skipped.
    if (inP || inE) {
        out.Add(FindConeCrossing(p, e, apex, k));
        return 1;
    }
    const double len = d.GetLength();
    // With a unit direction the roots are lengths from p. A zero direction is left alone to avoid
    // dividing by zero.
    if (len > 0)
        d /= len;
    const double px = p.x - apex.x, py = p.y - apex.y, pz = p.z - apex.z;
    const double qa = d.x * d.x + d.y * d.y - k * k * d.z * d.z;
    const double qb = 2 * (px * d.x + py * d.y) - 2 * k * k * pz * d.z;
    const double qc = px * px + py * py - k * k * pz * pz;
    double roots[2];
    int count = GetRealAnswerOfTwoTimeEquation(qa, qb, qc, roots);
    // A line that just touches the cone can lose its double root to rounding, so the parameter
    // where the quadratic is flattest is tried instead. For 1, -4 and 4.0000001 this is 2, where
    // the value is only 1e-7. If all three coefficients vanish, the line lies on the cone and any
    // parameter will do. The distance test below drops a guess that is not on the cone.
    if (count == 0) {
        count = 1;
        if (std::fabs(qa) > GEO_EPS)
            roots[0] = -qb / (2 * qa);
        else if (std::fabs(qb) > GEO_EPS)
            roots[0] = -qc / qb;
        else if (std::fabs(qc) < GEO_EPS)
            roots[0] = 0.5;
        else
            count = 0;
    }
    box.NormalizeRect();
    // Without the margin, a segment parallel to x or y would have a box of no width and lose
    // points to rounding.
    box.InflateRect(2e-5, 2e-5);
    C3DDPoint kept[2];
    int nKept = 0;
    for (int i = 0; i < count; ++i) {
        const C3DDPoint x = p + d * roots[i];
        if (x.z < zLow - GEO_EPS || x.z > zHigh + GEO_EPS)
            continue;
        if (x.x < box.left || x.x > box.right || x.y < box.top || x.y > box.bottom)
            continue;
        if (std::fabs(Hypot(x.x - apex.x, x.y - apex.y) - k * std::fabs(x.z - apex.z)) > GEO_EPS)
            continue;
        if ((x.x - lo.x) * (hi.x - x.x) < -GEO_EPS || (x.y - lo.y) * (hi.y - x.y) < -GEO_EPS)
            continue;
        // A touching line can yield the same point twice; it is kept once.
        if (nKept == 1 && kept[0] == x)
            continue;
        kept[nKept++] = x;
    }
    for (int i = 0; i < nKept; ++i)
        out.Add(kept[i]);
    return nKept > 0 ? 1 : 0;
}
