// Clipping of ridge pieces to the bounded surfaces they lie on, and the
// evaluation of a piece: its crossing with a plane, its middle, its kind.
#include <geomstore/GraveCalc3D.h>

#include "SurfaceInterPiece.h"

#include <geomath/GeoConst.h>
#include <geomath/LineRelation.h>
#include <geomath/Solvers.h>
#include <geomath/Hypot.h>

#include <cmath>

namespace {

double PlaneValue(const double plane[4], const C3DDPoint& p)
{
    return plane[0] * p.x + plane[1] * p.y + plane[2] * p.z + plane[3];
}

// Sorts the points by their distance from u, nearest first, and drops repeats.
void SortFromNearest(CArray<C3DDPoint>& pts, const C3DDPoint& u)
{
    for (INT_PTR i = 0; i < pts.GetSize(); ++i) {
        for (INT_PTR j = i + 1; j < pts.GetSize();) {
            if (pts[j] == pts[i]) {
                pts.RemoveAt(j);
                // The removal has moved the next point into slot j, so j must stay, or that point
                // would go unchecked.
                continue;
            }
            if ((pts[j] - u).GetLength() < (pts[i] - u).GetLength()) {
                const C3DDPoint t = pts[i];
                pts[i] = pts[j];
                pts[j] = t;
            }
            ++j;
        }
    }
}

// Whether a point of a cone lies on its arc at the point's depth, the arc
// running anticlockwise from s to e: on the chord's right, or at either end.
// The chord's side is read without a tolerance: where the outline turns by a
// degree at a corner the chord is so short that a tolerance across it
// reaches far past the cone's sides, and the ridge with the cone of the
// corner after next, which runs just past the side under the short edge
// between the two, passed for one of the cone's own.
bool IsOnConeArc(const CDPoint& p, const CDPoint& s, const CDPoint& e)
{
    if (GetDistPtToPt(s, p) < GEO_EPS || GetDistPtToPt(e, p) < GEO_EPS)
        return true;
    const CDPoint chord = e - s;
    // A chord this short has no direction to tell sides by, so the point passes. The test relies
    // on the caller that p already lies on the cone at this depth.
    if (Hypot(chord.x, chord.y) < GEO_EPS)
        return true;
    // With s = (1, 0) and e = (0, 1) on a unit circle, the arc point (0.71, 0.71) gives -0.71 +
    // 0.29 = -0.42 and passes, while the centre gives +1 and fails.
    return chord.x * (p.y - s.y) - chord.y * (p.x - s.x) <= 0;
}

} // namespace

// Clips to s1 first and then each surviving part to s2, so what reaches out lies on both. Results
// are pairs of points, start and end of one part after another. The list is added to, not cleared,
// so the return value also counts what it held on entry.
int C3DGraveCalc::ClipInterToPair(CArray<C3DDPoint>& out, const tagSURFACEINTER& piece, const C3DSurface& s1,
                                  const C3DSurface& s2)
{
    CArray<C3DDPoint>& parts1 = m_ClipParts1;
    parts1.RemoveAll();
    // ClipInterToSurface rewrites the ends of the piece it is given, so it gets a copy.
    tagSURFACEINTER work = piece;
    ClipInterToSurface(parts1, s1, work);
    // A second list is needed because parts1 is still being walked while this one is refilled for
    // each part.
    CArray<C3DDPoint>& parts2 = m_ClipParts2;
    for (INT_PTR i = 0; i + 1 < parts1.GetSize(); i += 2) {
        tagSURFACEINTER part = piece;
        part.ptStart = parts1[i];
        part.ptEnd = parts1[i + 1];
        parts2.RemoveAll();
        ClipInterToSurface(parts2, s2, part);
        for (INT_PTR j = 0; j < parts2.GetSize(); ++j)
            out.Add(parts2[j]);
    }
    return out.GetSize() > 0 ? 1 : 0;
}

// Trims the piece to the surface's depth range, cuts it at the surface's two sides and keeps the
// gaps whose middle lies on the surface. Depth grows with z. Once past the depth test, the
// caller's piece is left trimmed with its shallower end first.
int C3DGraveCalc::ClipInterToSurface(CArray<C3DDPoint>& out, const C3DSurface& surface, tagSURFACEINTER& piece)
{
    const bool startUpper = piece.ptStart.z < piece.ptEnd.z;
    C3DDPoint u = startUpper ? piece.ptStart : piece.ptEnd;
    C3DDPoint l = startUpper ? piece.ptEnd : piece.ptStart;
    // A piece that merely touches the top or bottom edge is dropped, as is a level one running
    // along it. Each edge is taken to be level, so either of its ends gives the depth.
    if (l.z < surface.ptTopStart.z + GEO_EPS || u.z > surface.ptBottomEnd.z - GEO_EPS)
        return 0;
    // The test above leaves the top plane between the piece's ends, so the cut finds a change of
    // sign: with the top at 0.2, a piece from depth 0 to 1 gives -0.2 and 0.8.
    if (u.z < surface.ptTopStart.z) {
        const double top[4] = {0.0, 0.0, 1.0, -surface.ptTopStart.z};
        IntersectInterWithPlane(u, piece, top);
    }
    if (l.z > surface.ptBottomStart.z) {
        const double bottom[4] = {0.0, 0.0, 1.0, -surface.ptBottomStart.z};
        IntersectInterWithPlane(l, piece, bottom);
    }
    piece.ptStart = u;
    piece.ptEnd = l;
    CArray<C3DDPoint>& crossings = m_ClipCrossings;
    crossings.RemoveAll();
    // Each side is posed as a piece shared with the neighbour on that side, which is what makes
    // IsInterStraight report it as a straight line.
    IntersectInters(crossings, MakeSurfaceInter(surface.ptTopStart, surface.ptBottomStart, surface.nIndex, surface.nPrev),
                    piece);
    IntersectInters(crossings, MakeSurfaceInter(surface.ptTopEnd, surface.ptBottomEnd, surface.nIndex, surface.nNext),
                    piece);
    // Straight distance from u gives the order along the piece as long as the piece runs
    // monotonically in x, y and z.
    SortFromNearest(crossings, u);
    if (crossings.GetSize() == 0) {
        crossings.Add(u);
        crossings.Add(l);
    } else {
        // A crossing that coincides with an end is replaced by it, so the list starts at u and
        // finishes at l without an empty gap beside either.
        if (crossings[0] == u)
            crossings[0] = u;
        else
            crossings.InsertAt(0, u);
        if (crossings[crossings.GetSize() - 1] == l)
            crossings[crossings.GetSize() - 1] = l;
        else
            crossings.Add(l);
    }
    for (INT_PTR g = 0; g + 1 < crossings.GetSize(); ++g) {
        if (crossings[g] == crossings[g + 1])
            continue;
        tagSURFACEINTER part = piece;
        part.ptStart = crossings[g];
        part.ptEnd = crossings[g + 1];
        // The piece can enter or leave the surface only at a side, so one inner point decides a
        // whole gap. For u, c1, c2, l with both sides crossed from outside, just c1 to c2 is kept.
        if (IsPtOnSurface(surface, GetInterMidPoint(part))) {
            out.Add(crossings[g]);
            out.Add(crossings[g + 1]);
        }
    }
    return out.GetSize() > 0 ? 1 : 0;
}

// Finds where the piece passes through the plane, by the kind of its two surfaces: three planes, a
// straight line, or a conic. It returns 0 when the plane does not separate the ends.
int C3DGraveCalc::IntersectInterWithPlane(C3DDPoint& cross, const tagSURFACEINTER& piece, const double plane[4])
{
    const double g = PlaneValue(plane, piece.ptStart);
    const double h = PlaneValue(plane, piece.ptEnd);
    // Zero counts as the negative side: values 0 and 0.5 make a cut, 0 and -0.5 do not. Here cross
    // is left untouched, so callers can preset it with a fallback.
    if ((g > 0 ? 1 : -1) * (h > 0 ? 1 : -1) > 0)
        return 0;
    const C3DSurface& s1 = m_Surfaces[piece.nSurface1];
    const C3DSurface& s2 = m_Surfaces[piece.nSurface2];
    if (s1.nType == SURFACE_PLANE && s2.nType == SURFACE_PLANE) {
        double rows[3][3] = {{s1.dPara[0], s1.dPara[1], s1.dPara[2]},
                             {s2.dPara[0], s2.dPara[1], s2.dPara[2]},
                             {plane[0], plane[1], plane[2]}};
        // The constants change sides in the equations, hence the signs; the solver leaves the
        // solution in rhs.
        double rhs[3] = {-s1.dPara[3], -s2.dPara[3], -plane[3]};
        if (!GetAnswerofThreeElements(rows, rhs)) {
            cross = (piece.ptStart + piece.ptEnd) * 0.5;
            return 0;
        }
        cross = C3DDPoint(rhs[0], rhs[1], rhs[2]);
        return 1;
    }
    if (IsInterStraight(piece)) {
        if (std::fabs(h - g) < GEO_EPS)
            return 0;
        // Linear interpolation between the end values: -1 and 3 put the cut a quarter of the way
        // along.
        cross = piece.ptStart + (piece.ptEnd - piece.ptStart) * (-g / (h - g));
        return 1;
    }
    // The curve lies in one plane, so the cut is where that plane's line with the cutting plane
    // meets the cone. With no candidate the chord's middle is taken and the call still returns 1.
    double carrier[4];
    const C3DSurface* pCone;
    GetCarrier(piece, carrier, pCone);
    CArray<C3DDPoint>& candidates = m_LineCandidates;
    candidates.RemoveAll();
    IntersectPlaneLineWithCone(candidates, carrier, plane, *pCone, piece.ptStart, piece.ptEnd);
    cross = candidates.GetSize() > 0 ? candidates[0] : (piece.ptStart + piece.ptEnd) * 0.5;
    return 1;
}

// At least one of the two surfaces must be a cone, or pCone would point to a plane;
// IntersectInterWithPlane deals with two planes beforehand. The pointer refers to an element of
// m_Surfaces and is good only while that array is not resized.
void C3DGraveCalc::GetCarrier(const tagSURFACEINTER& piece, double plane[4], const C3DSurface*& pCone)
{
    const C3DSurface& s1 = m_Surfaces[piece.nSurface1];
    const C3DSurface& s2 = m_Surfaces[piece.nSurface2];
    GetPairPlane(plane, s1, s2);
    pCone = s1.nType == SURFACE_PLANE ? &s2 : &s1;
}

// The point of the piece halfway along its longest axis; the chord's middle
// when the piece cannot be cut there.
C3DDPoint C3DGraveCalc::GetInterMidPoint(const tagSURFACEINTER& piece)
{
    // The longest axis puts the ends farthest from the cutting plane, at plus and minus half the
    // extent. For d = (3, -4, 1) the cut is at y = m.y; on a tie x goes before y and y before z.
    const C3DDPoint d = piece.ptEnd - piece.ptStart;
    const C3DDPoint m = (piece.ptStart + piece.ptEnd) * 0.5;
    double plane[4] = {1.0, 0.0, 0.0, -m.x};
    double extent = std::fabs(d.x);
    if (std::fabs(d.y) > extent) {
        plane[0] = 0.0;
        plane[1] = 1.0;
        plane[3] = -m.y;
        extent = std::fabs(d.y);
    }
    if (std::fabs(d.z) > extent) {
        plane[0] = 0.0;
        plane[1] = 0.0;
        plane[2] = 1.0;
        plane[3] = -m.z;
    }
    C3DDPoint mid = m;
    IntersectInterWithPlane(mid, piece, plane);
    return mid;
}

// Decides by the surfaces alone, not by the ends: two planes meet in a line, and neighbours along
// the outline meet in the side they share.
int C3DGraveCalc::IsInterStraight(const tagSURFACEINTER& piece)
{
    const C3DSurface& s1 = m_Surfaces[piece.nSurface1];
    const C3DSurface& s2 = m_Surfaces[piece.nSurface2];
    if (s1.nType == SURFACE_PLANE && s2.nType == SURFACE_PLANE)
        return 1;
    if (s2.nIndex == s1.nNext || s2.nIndex == s1.nPrev || s1.nIndex == s2.nNext || s1.nIndex == s2.nPrev)
        return 1;
    return 0;
}

// Checks the depth, then the place between the two side points at that depth. For a cone the
// distance from its wall is not tested, so the point must already lie on it.
int C3DGraveCalc::IsPtOnSurface(const C3DSurface& surface, const C3DDPoint& pt)
{
    if (pt.z < surface.ptTopStart.z - GEO_EPS || pt.z > surface.ptBottomStart.z + GEO_EPS)
        return 0;
    const C3DDPoint a = GetStartSidePoint(surface, pt.z);
    const C3DDPoint b = GetEndSidePoint(surface, pt.z);
    const CDPoint p(pt.x, pt.y);
    if (surface.nType != SURFACE_CONE)
        return IsPtOnLine(p, CDPoint(a.x, a.y), CDPoint(b.x, b.y));
    if (surface.nArcDir)
        return IsOnConeArc(p, CDPoint(a.x, a.y), CDPoint(b.x, b.y));
    // IsOnConeArc expects an anticlockwise arc, so a clockwise cone hands over its sides in
    // reverse.
    return IsOnConeArc(p, CDPoint(b.x, b.y), CDPoint(a.x, a.y));
}

// Interpolates along the side line, so the top and bottom depths must differ. From x = 0 at depth
// 0 to x = 4 at depth 2, depth 0.5 gives t = 0.25 and x = 1. A depth outside the range extends the
// line.
C3DDPoint C3DGraveCalc::GetStartSidePoint(const C3DSurface& surface, double z)
{
    const C3DDPoint& top = surface.ptTopStart;
    const C3DDPoint& bottom = surface.ptBottomStart;
    const double t = (z - top.z) / (bottom.z - top.z);
    return C3DDPoint(top.x + (bottom.x - top.x) * t, top.y + (bottom.y - top.y) * t, z);
}

C3DDPoint C3DGraveCalc::GetEndSidePoint(const C3DSurface& surface, double z)
{
    const C3DDPoint& top = surface.ptTopEnd;
    const C3DDPoint& bottom = surface.ptBottomEnd;
    const double t = (z - top.z) / (bottom.z - top.z);
    return C3DDPoint(top.x + (bottom.x - top.x) * t, top.y + (bottom.y - top.y) * t, z);
}
