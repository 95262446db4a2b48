// Ridge pieces of a pair of edge surfaces: the part of their intersection
// curve that lies on both bounded surfaces.
#include <geomstore/GraveCalc3D.h>

#include "SurfaceInterPiece.h"

#include <geomath/GeoConst.h>

#include <cmath>

namespace {

// Below this the two planes' line runs level. Edges a few millionths of a
// radian from parallel meet in a line that still slants: taken as level at
// the depth it has beside the origin, it strayed from both planes by more
// than the crossing tests allow where other ridges met it, far from there.
const double LEVEL_RIDGE_EPS = 1e-10;

// The generator from a corner apex C down to the shallower of the two bottoms.
void AddApexGenerator(CSurfaceInterList& list, const C3DDPoint& c, const C3DDPoint& lower, int s1, int s2)
{
    tagSURFACEINTER piece = MakeSurfaceInter(c, lower, s1, s2);
    // This piece does not pass through the closing loop of IntersectSurfacePair, so the curve flag
    // is set here.
    piece.nCurve = 1;
    list.Add(piece);
}

// Coplanar surfaces, or cones of one apex, meet only along a side they share.
int AddSharedSide(CSurfaceInterList& list, const C3DSurface& s1, const C3DSurface& s2)
{
    // A shared side shows as a common top vertex. The piece follows s1's side down to s1's own
    // bottom, whichever end of s2 matched.
    if (s1.ptTopStart == s2.ptTopStart || s1.ptTopStart == s2.ptTopEnd) {
        list.Add(MakeSurfaceInter(s1.ptTopStart, s1.ptBottomStart, s1.nIndex, s2.nIndex));
        return 1;
    }
    if (s1.ptTopEnd == s2.ptTopStart || s1.ptTopEnd == s2.ptTopEnd) {
        list.Add(MakeSurfaceInter(s1.ptTopEnd, s1.ptBottomEnd, s1.nIndex, s2.nIndex));
        return 1;
    }
    return 0;
}

} // namespace

// Ring neighbours that join at a corner cone, a surface whose top has shrunk to one point, get the
// generator from its apex; other pairs go to IntersectSurfacePair. s1 and s2 are tried as the cone
// in turn. The generator ends at the shallower bottom, since one of the surfaces does not reach
// deeper.
void C3DGraveCalc::TraceSurfacePair(CSurfaceInterList& list, const C3DSurface& s1, const C3DSurface& s2)
{
    // Only a neighbour along the walk meets a corner cone along a generator
    // from its apex; where rings touch, other surfaces start at the apex too
    // and meet the cone, if at all, as any two surfaces meet.
    if (s1.nNext != s2.nIndex && s1.nPrev != s2.nIndex) {
        IntersectSurfacePair(list, s1, s2);
        return;
    }
    if (s1.ptTopStart == s1.ptTopEnd) {
        const C3DDPoint& c = s1.ptTopStart;
        const bool atStart = c == s2.ptTopStart;
        if (atStart || c == s2.ptTopEnd) {
            // When s2 starts at the apex, the common side is s1's end and s2's start, otherwise
            // the reverse. Bottoms at 4 and 6 end the piece at 4, on s1; equal depths take s2.
            const C3DDPoint& lower = s1.ptBottomEnd.z < s2.ptBottomStart.z
                                         ? (atStart ? s1.ptBottomEnd : s1.ptBottomStart)
                                         : (atStart ? s2.ptBottomStart : s2.ptBottomEnd);
            AddApexGenerator(list, c, lower, s1.nIndex, s2.nIndex);
            return;
        }
    }
    if (s2.ptTopStart == s2.ptTopEnd) {
        const C3DDPoint& c = s2.ptTopStart;
        const bool atStart = c == s1.ptTopStart;
        if (atStart || c == s1.ptTopEnd) {
            // The same choice with the roles exchanged: atStart now speaks of s1.
            const C3DDPoint& lower = s1.ptBottomEnd.z < s2.ptBottomStart.z
                                         ? (atStart ? s1.ptBottomStart : s1.ptBottomEnd)
                                         : (atStart ? s2.ptBottomEnd : s2.ptBottomStart);
            AddApexGenerator(list, c, lower, s1.nIndex, s2.nIndex);
            return;
        }
    }
    IntersectSurfacePair(list, s1, s2);
}

// Traces the pair according to its types, appends the pieces, then drops those that lie too deep.
// The result tells what the tracing found, so 1 can come back although the depth tests left no
// piece.
int C3DGraveCalc::IntersectSurfacePair(CSurfaceInterList& list, const C3DSurface& s1, const C3DSurface& s2)
{
    // The depths that both surfaces cover: tops at 0 and 1 with bottoms at 5 and 3 leave 1 to 3.
    const double zLow = s1.dTopZ > s2.dTopZ ? s1.dTopZ : s2.dTopZ;
    const double zHigh = s1.dBottomZ < s2.dBottomZ ? s1.dBottomZ : s2.dBottomZ;
    if (zLow > zHigh)
        return 0;
    // list may already hold pieces of other pairs, so the loop below starts at first and leaves
    // them alone.
    const INT_PTR first = list.GetSize();
    int result = 0;
    if (s1.nType == SURFACE_PLANE && s2.nType == SURFACE_PLANE)
        result = IntersectPlanes(list, s1, s2, zLow, zHigh);
    else if (s1.nType == SURFACE_PLANE && s2.nType == SURFACE_CONE)
        result = IntersectPlaneAndCone(list, s1, s2);
    else if (s1.nType == SURFACE_CONE && s2.nType == SURFACE_PLANE)
        result = IntersectPlaneAndCone(list, s2, s1);
    else if (s1.nType == SURFACE_CONE && s2.nType == SURFACE_CONE)
        result = IntersectCones(list, s1, s2);
    const int curve = s1.nType == SURFACE_PLANE && s2.nType == SURFACE_PLANE ? 0 : 1;
    INT_PTR kept = first;
    for (INT_PTR i = first; i < list.GetSize(); ++i) {
        tagSURFACEINTER piece = list[i];
        // A piece goes when both its ends are below a limit; one that crosses the limit stays
        // whole.
        if (piece.ptStart.z > m_dBottomDepth + GEO_EPS && piece.ptEnd.z > m_dBottomDepth + GEO_EPS)
            continue;
        if (piece.ptStart.z > m_dRidgeDepth + GEO_EPS && piece.ptEnd.z > m_dRidgeDepth + GEO_EPS)
            continue;
        const bool startUpper = piece.ptEnd.z > piece.ptStart.z;
        piece.ptUpper = startUpper ? piece.ptStart : piece.ptEnd;
        piece.ptLower = startUpper ? piece.ptEnd : piece.ptStart;
        // Set again because a cone and plane pair may have been traced with the surfaces swapped.
        piece.nSurface1 = s1.nIndex;
        piece.nSurface2 = s2.nIndex;
        piece.nCurve = curve;
        list[kept++] = piece;
    }
    list.SetSize(kept);
    return result;
}

int C3DGraveCalc::IntersectPlanes(CSurfaceInterList& list, const C3DSurface& s1, const C3DSurface& s2, double zLow,
                                  double zHigh)
{
    const double a1 = s1.dPara[0], b1 = s1.dPara[1], c1 = s1.dPara[2], d1 = s1.dPara[3];
    const double a2 = s2.dPara[0], b2 = s2.dPara[1], c2 = s2.dPara[2], d2 = s2.dPara[3];
    // Up to sign, dz, dx and dy are the components of the line's direction, the cross product of
    // the two normals. When dz or dx is clearly the largest, two values are fixed on that axis and
    // the others solved for, which keeps the divisor away from zero.
    const double dz = a1 * b2 - a2 * b1;
    const double dx = c1 * b2 - b1 * c2;
    const double dy = a2 * c1 - a1 * c2;
    if (std::fabs(dz) >= LEVEL_RIDGE_EPS) {
        CDRect box;
        box.IntersectRect(s1.rcOut, s2.rcOut);
        C3DDPoint p[2];
        if (std::fabs(dz) > std::fabs(dx) && std::fabs(dz) > std::fabs(dy)) {
            // For x = 0.5 z and y = 0.5 z, dz is 1 and dx and dy are -0.5 and 0.5. At z = 4 both
            // h1 and h2 are -2, and the point is (2, 2, 4).
            const double zs[2] = {zLow, zHigh};
            for (int i = 0; i < 2; ++i) {
                const double h1 = c1 * zs[i] + d1, h2 = c2 * zs[i] + d2;
                p[i] = C3DDPoint(-(h1 * b2 - h2 * b1) / dz, (h1 * a2 - h2 * a1) / dz, zs[i]);
            }
        } else if (std::fabs(dx) > std::fabs(dz) && std::fabs(dx) > std::fabs(dy)) {
            const double xs[2] = {box.left, box.right};
            for (int i = 0; i < 2; ++i) {
                const double h1 = a1 * xs[i] + d1, h2 = a2 * xs[i] + d2;
                p[i] = C3DDPoint(xs[i], (h1 * c2 - h2 * c1) / dx, -(h1 * b2 - h2 * b1) / dx);
            }
        } else {
            const double ys[2] = {box.top, box.bottom};
            for (int i = 0; i < 2; ++i) {
                const double h1 = b1 * ys[i] + d1, h2 = b2 * ys[i] + d2;
                p[i] = C3DDPoint((h1 * c2 - h2 * c1) / dy, ys[i], -(h1 * a2 - h2 * a1) / dy);
            }
        }
        CArray<C3DDPoint>& parts = m_PairParts;
        // The two points just fix the line; clipping yields the real ends, two points to a piece.
        // The buffer is shared with AddClippedPieces, so old points must go first.
        parts.RemoveAll();
        ClipInterToPair(parts, MakeSurfaceInter(p[0], p[1], s1.nIndex, s2.nIndex), s1, s2);
        for (INT_PTR i = 0; i + 1 < parts.GetSize(); i += 2)
            list.Add(MakeSurfaceInter(parts[i], parts[i + 1], s1.nIndex, s2.nIndex));
        return 1;
    }
    if (std::fabs(dx) >= GEO_EPS || std::fabs(dy) >= GEO_EPS) {
        // Eliminating y or x leaves one fixed depth. For y - z = 0 and -y - z + 10 = 0, dx is 2
        // and z = 10 / 2 = 5.
        const double z = std::fabs(dx) > std::fabs(dy) ? -(d1 * b2 - d2 * b1) / dx : -(d1 * a2 - d2 * a1) / dy;
        const C3DDPoint a0 = GetStartSidePoint(s1, z);
        const C3DDPoint a1e = GetEndSidePoint(s1, z);
        const C3DDPoint b0 = GetStartSidePoint(s2, z);
        const C3DDPoint b1e = GetEndSidePoint(s2, z);
        CDPoint start, end;
        // At that depth each surface is a segment between its two sides, and the ridge is the
        // stretch the segments have in common.
        if (!GetLineComm(start, end, CDPoint(a0.x, a0.y), CDPoint(a1e.x, a1e.y), CDPoint(b0.x, b0.y),
                         CDPoint(b1e.x, b1e.y)))
            return 0;
        if (zLow + GEO_EPS < z && z < zHigh - GEO_EPS)
            list.Add(MakeSurfaceInter(C3DDPoint(start.x, start.y, z), C3DDPoint(end.x, end.y, z), s1.nIndex,
                                    s2.nIndex));
        return 1;
    }
    const C3DDPoint& t = s2.ptTopStart;
    // The planes are parallel here, so one vertex of s2 off s1's plane rules out a meeting.
    if (std::fabs(a1 * t.x + b1 * t.y + c1 * t.z + d1) >= GEO_EPS)
        return 0;
    return AddSharedSide(list, s1, s2);
}

int C3DGraveCalc::IntersectPlaneAndCone(CSurfaceInterList& list, const C3DSurface& plane, const C3DSurface& cone)
{
    m_PairPoints.RemoveAll();
    IntersectPlaneWithCone(m_PairPoints, plane, cone);
    return AddClippedPieces(list, m_PairPoints, plane, cone);
}

int C3DGraveCalc::IntersectCones(CSurfaceInterList& list, const C3DSurface& c1, const C3DSurface& c2)
{
    // Cones of one slope and one apex coincide, so there is no plane between them to cut with.
    if (c1.ptCentre == c2.ptCentre)
        return AddSharedSide(list, c1, c2);
    m_PairPoints.RemoveAll();
    IntersectConesByPlane(m_PairPoints, c1, c2);
    return AddClippedPieces(list, m_PairPoints, c1, c2);
}

// Each piece between two consecutive points, clipped to both surfaces; 1 when
// any part is left.
int C3DGraveCalc::AddClippedPieces(CSurfaceInterList& list, const CArray<C3DDPoint>& pts, const C3DSurface& s1,
                                   const C3DSurface& s2)
{
    int result = 0;
    CArray<C3DDPoint>& parts = m_PairParts;
    // The points come as couples, not as a chain: four of them give the pieces 0-1 and 2-3, and an
    // odd last point is left out.
    for (INT_PTR i = 0; i + 1 < pts.GetSize(); i += 2) {
        parts.RemoveAll();
        ClipInterToPair(parts, MakeSurfaceInter(pts[i], pts[i + 1], s1.nIndex, s2.nIndex), s1, s2);
        if (parts.GetSize() >= 2)
            result = 1;
        for (INT_PTR j = 0; j + 1 < parts.GetSize(); j += 2)
            list.Add(MakeSurfaceInter(parts[j], parts[j + 1], s1.nIndex, s2.nIndex));
    }
    return result;
}

// The common curve of the two cones lies in one plane, so cutting c1 with that plane gives the
// curve. The bounds of c2 come in later, when AddClippedPieces clips to both.
void C3DGraveCalc::IntersectConesByPlane(CArray<C3DDPoint>& out, const C3DSurface& c1, const C3DSurface& c2)
{
    C3DSurface plane;
    MakeConePairPlane(plane, c1, c2);
    IntersectPlaneWithCone(out, plane, c1);
}

void C3DGraveCalc::CollectSurfaceInters(CSurfaceInterList& out, const CSurfaceInterList& from, int nIndex)
{
    // out keeps what it already held. It must not be the same list as from, whose size is read
    // again at each turn and would grow with the additions.
    for (INT_PTR i = 0; i < from.GetSize(); ++i) {
        if (from[i].nSurface1 == nIndex || from[i].nSurface2 == nIndex)
            out.Add(from[i]);
    }
}
