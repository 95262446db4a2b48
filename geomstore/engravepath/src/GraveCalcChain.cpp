// The boundary chain of one edge surface: from the top of its ridge with the
// previous surface, down and along the ridge pieces that bound the part the
// tool really cuts, switching pieces where they cross, to its ridge with the
// next surface.
#include <geomstore/GraveCalc3D.h>

#include <geomath/GeoConst.h>
#include <geomath/Hypot.h>

#include <cmath>

namespace {

// Where several surfaces meet in one point, the solvers put their crossings
// and the ridges between them apart by less than this: at such a junction the
// walk goes on along any piece that leaves it, but not along one that only
// runs from one of its crossings to another.
const double JUNCTION_TOL = 1e-3;
// How near a piece's end must lie to another piece to end on it.
const double END_ON_PIECE_TOL = 1e-4;

void SwapEnds(tagSURFACEINTER& piece)
{
    const C3DDPoint t = piece.ptStart;
    piece.ptStart = piece.ptEnd;
    piece.ptEnd = t;
}

void ShallowerFirst(tagSURFACEINTER& piece)
{
    if (piece.ptEnd.z < piece.ptStart.z)
        SwapEnds(piece);
}

// Ridge pieces run monotonically in x, y and depth between their ends, and a
// crossing must lie within 2e-5 of both pieces' boxes of their ends.
bool PieceBoxesMeet(const tagSURFACEINTER& a, const tagSURFACEINTER& b)
{
    const double tol = 4e-5;
    return std::fmin(a.ptStart.x, a.ptEnd.x) <= std::fmax(b.ptStart.x, b.ptEnd.x) + tol &&
           std::fmin(b.ptStart.x, b.ptEnd.x) <= std::fmax(a.ptStart.x, a.ptEnd.x) + tol &&
           std::fmin(a.ptStart.y, a.ptEnd.y) <= std::fmax(b.ptStart.y, b.ptEnd.y) + tol &&
           std::fmin(b.ptStart.y, b.ptEnd.y) <= std::fmax(a.ptStart.y, a.ptEnd.y) + tol &&
           std::fmin(a.ptStart.z, a.ptEnd.z) <= std::fmax(b.ptStart.z, b.ptEnd.z) + tol &&
           std::fmin(b.ptStart.z, b.ptEnd.z) <= std::fmax(a.ptStart.z, a.ptEnd.z) + tol;
}

// A junction of three surfaces ends both ridges that meet there; where one
// pair's curve is split into pieces, the junction lies on one of them only.
bool InPieceBox(const C3DDPoint& pt, const tagSURFACEINTER& piece, double tol)
{
    return pt.x >= std::fmin(piece.ptStart.x, piece.ptEnd.x) - tol &&
           pt.x <= std::fmax(piece.ptStart.x, piece.ptEnd.x) + tol &&
           pt.y >= std::fmin(piece.ptStart.y, piece.ptEnd.y) - tol &&
           pt.y <= std::fmax(piece.ptStart.y, piece.ptEnd.y) + tol &&
           pt.z >= std::fmin(piece.ptStart.z, piece.ptEnd.z) - tol &&
           pt.z <= std::fmax(piece.ptStart.z, piece.ptEnd.z) + tol;
}

// How far a point lies off a surface carried on beyond its bounds, across it.
double OffSurface(const C3DSurface& s, const C3DDPoint& p)
{
    if (s.nType != SURFACE_CONE)
        return std::fabs(s.dPara[0] * p.x + s.dPara[1] * p.y + s.dPara[2] * p.z + s.dPara[3]);
    const double r = Hypot(p.x - s.ptCentre.x, p.y - s.ptCentre.y);
    return std::fabs(r - std::fabs(p.z - s.ptCentre.z) * s.dSlope);
}

double DistToSegment(const C3DDPoint& p, const C3DDPoint& a, const C3DDPoint& b)
{
    const C3DDPoint d = b - a;
    const double len2 = d.x * d.x + d.y * d.y + d.z * d.z;
    double t = len2 > 0 ? ((p.x - a.x) * d.x + (p.y - a.y) * d.y + (p.z - a.z) * d.z) / len2 : 0;
    t = std::fmax(0.0, std::fmin(1.0, t));
    return (a + d * t - p).GetLength();
}

tagSURFACEINTER PieceBetween(const tagSURFACEINTER& from, const C3DDPoint& a, const C3DDPoint& b)
{
    tagSURFACEINTER part = from;
    part.ptStart = a;
    part.ptEnd = b;
    return part;
}

// Where the walk leaves a crossing along a piece: up to the next surface's
// ridge, along any other to its end farther along the edge.
C3DDPoint FarEndOf(const tagSURFACEINTER& p, const C3DSurface& surface)
{
    if (p.nSurface2 == surface.nNext)
        return p.ptStart.z <= p.ptEnd.z ? p.ptStart : p.ptEnd;
    const double ds = surface.GetDistToStartLine(p.ptStart, p.nSurface2);
    const double de = surface.GetDistToStartLine(p.ptEnd, p.nSurface2);
    return ds > de ? p.ptStart : p.ptEnd;
}

} // namespace

void C3DGraveCalc::ChainSurfaceInters(CSurfaceInterList& chain, CSurfaceInterList& pieces, int nIndex,
                                      const C3DSurface& surface)
{
    const INT_PTR n = pieces.GetSize();
    for (INT_PTR i = 0; i < n; ++i) {
        tagSURFACEINTER& p = pieces[i];
        if (p.nSurface2 == nIndex && p.nSurface1 != nIndex) {
            p.nSurface2 = p.nSurface1;
            p.nSurface1 = nIndex;
        }
    }
    CInterCrossList crosses;
    crosses.SetSize(0, 64);
    for (INT_PTR i = 0; i < n; ++i) {
        for (INT_PTR j = i + 1; j < n; ++j)
            FindInterCrossings(crosses, pieces[i], pieces[j], static_cast<int>(i), static_cast<int>(j));
    }
    for (INT_PTR i = 0; i < crosses.GetSize(); ++i)
        crosses[i].nUsed = 0;

    int current = -1;
    for (INT_PTR i = 0; i < n && current < 0; ++i) {
        if (pieces[i].nSurface2 == surface.nPrev)
            current = static_cast<int>(i);
    }
    if (current < 0)
        return;
    tagSURFACEINTER cur = pieces[current];
    ShallowerFirst(cur);
    // Every step either uses up a crossing or takes up a piece along the
    // bottom; the bound keeps a walk that finds no way on from circling.
    const INT_PTR maxSteps = 2 * (n + crosses.GetSize()) + 4;
    // Along the bottom from a point at depth zb to the next piece, entered at that depth.
    auto alongBottom = [&](const C3DDPoint& from, double zb) {
        const int next = FindNextInter(from, cur.nSurface2, surface, crosses, pieces);
        if (next < 0)
            return false;
        current = next;
        cur = pieces[next];
        ShallowerFirst(cur);
        if (std::fabs(cur.ptStart.z - zb) > GEO_EPS && std::fabs(cur.ptEnd.z - zb) <= GEO_EPS) {
            SwapEnds(cur);
        } else if (std::fabs(cur.ptStart.z - zb) > GEO_EPS) {
            const double level[4] = {0.0, 0.0, 1.0, -zb};
            C3DDPoint x = cur.ptStart;
            IntersectInterWithPlane(x, cur, level);
            cur = PieceBetween(cur, x, cur.ptStart.z < x.z ? cur.ptStart : cur.ptEnd);
        }
        return true;
    };
    for (INT_PTR step = 0; step < maxSteps; ++step) {
        const int k = FindNextCrossing(surface, cur.ptStart, cur.nSurface2, crosses, current);
        if (k < 0) {
            if (cur.ptStart != cur.ptEnd)
                chain.Add(cur);
            // The ridge with the next surface ends the walk once nothing
            // crosses it on its way up: a hole near the corner the two
            // share can stand across it, and the walk goes round that.
            if (cur.nSurface2 == surface.nNext)
                return;
            // The walk goes on at the depth where the last piece left the bottom.
            if (std::fabs(cur.ptLower.z - m_dBottomDepth) > GEO_EPS || !alongBottom(cur.ptEnd, cur.ptLower.z))
                return;
        } else {
            const C3DDPoint x = crosses[k].ptCross;
            if (cur.ptStart != x)
                chain.Add(PieceBetween(cur, cur.ptStart, x));
            const int next = ChooseNextInter(x, cur.nSurface2, surface, crosses, pieces);
            // Ridges that meet just above the bottom leave it by pieces too
            // short to follow: the walk goes on along the bottom from there.
            if (next < 0) {
                if (std::fabs(x.z - m_dBottomDepth) > JUNCTION_TOL || !alongBottom(x, m_dBottomDepth))
                    return;
            } else {
                current = next;
                cur = PieceBetween(pieces[next], x, FarEndOf(pieces[next], surface));
            }
        }
    }
}

// Where four surfaces meet in one point, a piece may end at the point on
// another piece, found by the solvers just off that piece's end or off its
// curve; the end is where the two cross.
void C3DGraveCalc::AddEndOnPiece(CArray<C3DDPoint>& points, const tagSURFACEINTER& piece1,
                                 const tagSURFACEINTER& piece2)
{
    const tagSURFACEINTER* pieces[2] = {&piece1, &piece2};
    for (int i = 0; i < 2; ++i) {
        for (const C3DDPoint& end : {pieces[i]->ptStart, pieces[i]->ptEnd}) {
            if (IsNearPiece(end, *pieces[1 - i])) {
                points.Add(end);
                return;
            }
        }
    }
}

// A straight piece is a segment; where it is the side a corner cone shares
// with a plane, the plane touches the cone along it, so a point off the
// segment on the cone lies all but on the plane. A curved piece is where
// its two surfaces cross, within the box of its ends.
bool C3DGraveCalc::IsNearPiece(const C3DDPoint& pt, const tagSURFACEINTER& piece)
{
    if (!InPieceBox(pt, piece, END_ON_PIECE_TOL))
        return false;
    if (IsInterStraight(piece))
        return DistToSegment(pt, piece.ptStart, piece.ptEnd) <= END_ON_PIECE_TOL;
    return OffSurface(m_Surfaces[piece.nSurface1], pt) <= END_ON_PIECE_TOL &&
           OffSurface(m_Surfaces[piece.nSurface2], pt) <= END_ON_PIECE_TOL;
}

void C3DGraveCalc::FindInterCrossings(CInterCrossList& crosses, const tagSURFACEINTER& piece1,
                                      const tagSURFACEINTER& piece2, int i, int j)
{
    const C3DSurface& surface = m_Surfaces[piece1.nSurface1];
    CArray<C3DDPoint>& points = m_ChainCrossPoints;
    points.RemoveAll();
    bool clampDistance = false;
    if (piece1.ptStart == piece2.ptStart || piece1.ptStart == piece2.ptEnd) {
        points.Add(piece1.ptStart);
    } else if (piece1.ptEnd == piece2.ptStart || piece1.ptEnd == piece2.ptEnd) {
        points.Add(piece1.ptEnd);
    } else {
        const C3DSurface& t1 = m_Surfaces[piece1.nSurface2];
        const C3DSurface& t2 = m_Surfaces[piece2.nSurface2];
        if (t1.nIndex != t2.nIndex && (t1.nNext == t2.nIndex || t2.nNext == t1.nIndex)) {
            const double span1 = std::fabs(piece1.ptEnd.z - piece1.ptStart.z);
            const double span2 = std::fabs(piece2.ptEnd.z - piece2.ptStart.z);
            const tagSURFACEINTER& longer = span1 > span2 ? piece1 : piece2;
            CArray<C3DDPoint>& common = m_ChainCommonPoints;
            common.RemoveAll();
            IntersectThreeSurfaces(common, surface, t1, t2, longer.ptStart, longer.ptEnd);
            for (INT_PTR k = 0; k < common.GetSize(); ++k) {
                if (IsPtOnSurface(surface, common[k]) && InPieceBox(common[k], piece1, JUNCTION_TOL) &&
                    InPieceBox(common[k], piece2, JUNCTION_TOL))
                    points.Add(common[k]);
            }
        }
        if (points.GetSize() == 0 && PieceBoxesMeet(piece1, piece2)) {
            IntersectInters(points, piece1, piece2);
            clampDistance = true;
        }
        if (points.GetSize() == 0)
            AddEndOnPiece(points, piece1, piece2);
    }
    for (INT_PTR k = 0; k < points.GetSize(); ++k) {
        const C3DDPoint& pt = points[k];
        if (std::fabs(pt.z) <= GEO_EPS)
            continue;
        tagINTERCROSS cross;
        cross.ptCross = pt;
        cross.nInter1 = i;
        cross.nInter2 = j;
        cross.nSurface = piece1.nSurface1;
        cross.nOther1 = piece1.nSurface2;
        cross.nOther2 = piece2.nSurface2;
        cross.dDist = surface.GetDistToStartLine(pt, piece1.nSurface2);
        if (clampDistance && cross.dDist < 0)
            cross.dDist = 0;
        cross.nUsed = 0;
        crosses.Add(cross);
    }
}

// The crossings ahead along the edge that lie on the current piece are met in
// the order they lie along it, nearest first. Where the piece runs across
// the edge (the ridge from a corner), their distances along the edge differ
// by rounding alone.
int C3DGraveCalc::FindNextCrossing(const C3DSurface& surface, const C3DDPoint& pt, int nOther,
                                   CInterCrossList& crosses, int nCurrent)
{
    const double d0 = surface.GetDistToStartLine(pt, nOther);
    int best = -1;
    double bestGap = 0;
    for (INT_PTR i = 0; i < crosses.GetSize(); ++i) {
        const tagINTERCROSS& c = crosses[i];
        if (c.nUsed || (c.nInter1 != nCurrent && c.nInter2 != nCurrent) || c.dDist + GEO_EPS < d0)
            continue;
        // Up the ridge with the next surface the walk only rises to the
        // edge's end: a crossing no shallower than the point lies behind it
        // or at the junction just left, though on a cone's side every point
        // stands at one distance along the edge.
        if (nOther == surface.nNext && c.ptCross.z > pt.z - GEO_EPS)
            continue;
        const double gap = (c.ptCross - pt).GetLength();
        if (best >= 0) {
            const bool tie = std::fabs(gap - bestGap) <= GEO_EPS;
            if (tie ? c.ptCross.z >= crosses[best].ptCross.z : gap > bestGap)
                continue;
        }
        best = static_cast<int>(i);
        bestGap = gap;
    }
    if (best >= 0)
        crosses[best].nUsed = 1;
    return best;
}

int C3DGraveCalc::ChooseNextInter(const C3DDPoint& pt, int nOther, const C3DSurface& surface,
                                  CInterCrossList& crosses, CSurfaceInterList& pieces)
{
    const double d0 = surface.GetDistToStartLine(pt, nOther);
    CWordArray listed;
    CArray<int> candidates;
    CArray<C3DDPoint> farEnds;
    int toNext = -1;
    for (INT_PTR i = 0; i < crosses.GetSize(); ++i) {
        if ((crosses[i].ptCross - pt).GetLength() > JUNCTION_TOL)
            continue;
        const int both[2] = {crosses[i].nInter1, crosses[i].nInter2};
        for (int index : both) {
            bool seen = false;
            for (INT_PTR m = 0; m < listed.GetSize() && !seen; ++m)
                seen = listed[m] == index;
            if (seen)
                continue;
            listed.Add(static_cast<WORD>(index));
            const tagSURFACEINTER& p = pieces[index];
            // The ridge with the next surface is weighed like any other: a
            // shallower ridge may cross it on its way up, as round a hole
            // near the corner the two edges share.
            if (p.nSurface2 == surface.nNext)
                toNext = index;
            const double ds = surface.GetDistToStartLine(p.ptStart, p.nSurface2);
            const double de = surface.GetDistToStartLine(p.ptEnd, p.nSurface2);
            const double farDist = ds > de ? ds : de;
            const C3DDPoint& farEnd = ds > de ? p.ptStart : p.ptEnd;
            if (farDist > d0 + GEO_EPS && (farEnd - pt).GetLength() > JUNCTION_TOL) {
                candidates.Add(index);
                farEnds.Add(farEnd);
            }
        }
    }
    // With nothing running on along the edge the walk rises to its end.
    if (candidates.GetSize() == 0)
        return toNext;
    double probe = -1;
    for (INT_PTR i = 0; i < candidates.GetSize(); ++i) {
        const double d = GetLengthOnSurface(pt, surface, surface.GetVericalPoint(farEnds[i], pt.z));
        if (d >= GEO_EPS && (probe < 0 || d < probe))
            probe = d;
    }
    if (probe < 0)
        return candidates[0];
    double plane[4];
    surface.GetVerticalSurface(plane, surface.GetNextPoint(pt, probe * 0.5));
    // Pieces that meet the probe at one depth run together there, as where
    // four surfaces meet in a point and one pair's curve leaves a sliver
    // beside another's: the walk goes on along the one that reaches farther.
    int best = -1;
    double bestZ = 0;
    double bestReach = 0;
    for (INT_PTR i = 0; i < candidates.GetSize(); ++i) {
        C3DDPoint cut;
        if (!IntersectInterWithPlane(cut, PieceBetween(pieces[candidates[i]], pt, farEnds[i]), plane))
            continue;
        const double reach = GetLengthOnSurface(pt, surface, surface.GetVericalPoint(farEnds[i], pt.z));
        if (best < 0 || cut.z < bestZ - GEO_EPS || (cut.z <= bestZ + GEO_EPS && reach > bestReach)) {
            best = candidates[i];
            bestZ = cut.z;
            bestReach = reach;
        }
    }
    return best;
}

int C3DGraveCalc::FindNextInter(const C3DDPoint& pt, int nOther, const C3DSurface& surface, CInterCrossList& crosses,
                                CSurfaceInterList& pieces)
{
    const double d0 = surface.GetDistToStartLine(pt, nOther);
    int chosen = -1;
    double chosenDist = 0;
    for (INT_PTR i = 0; i < pieces.GetSize(); ++i) {
        const tagSURFACEINTER& p = pieces[i];
        if (p.nSurface2 == nOther)
            continue;
        const double ds = surface.GetDistToStartLine(p.ptStart, p.nSurface2);
        const double de = surface.GetDistToStartLine(p.ptEnd, p.nSurface2);
        if (ds < d0 - GEO_EPS || de < d0 - GEO_EPS)
            continue;
        const double nearer = ds < de ? ds : de;
        if (chosen < 0 || nearer < chosenDist) {
            chosen = static_cast<int>(i);
            chosenDist = nearer;
        }
    }
    int nearest = -1;
    for (INT_PTR i = 0; i < crosses.GetSize(); ++i) {
        const double d = crosses[i].dDist;
        if (d <= d0 || (chosen >= 0 && d >= chosenDist))
            continue;
        if (nearest < 0 || d < crosses[nearest].dDist)
            nearest = static_cast<int>(i);
    }
    if (nearest >= 0)
        return ChooseNextInter(crosses[nearest].ptCross, nOther, surface, crosses, pieces);
    return chosen;
}
