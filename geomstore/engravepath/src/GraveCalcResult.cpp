// The tool-path points, the preview record and the exposed bottom edges of one
// surface, made from its boundary chain.
#include <geomstore/GraveCalc3D.h>

#include <geomath/GeoConst.h>
#include <geomath/Hypot.h>

#include <cmath>

namespace {

// Appends the points of from at index first and later; a caller notes the size of m_Points before
// adding, then copies just the new ones. The two arrays must differ, as GetSize is read on every
// pass and would grow with each Add.
void CopyFrom(CArray<C3DDPoint>& to, const CArray<C3DDPoint>& from, INT_PTR first)
{
    for (INT_PTR i = first; i < from.GetSize(); ++i)
        to.Add(from[i]);
}

// nPoints is the length of this surface's run in the flat surfacePts array; records and points are
// appended in the same order, so summing earlier counts finds the run.
tagSURFACEPARA MakeSurfaceRecord(const C3DSurface& surface, int nPoints)
{
    tagSURFACEPARA para;
    para.nType = surface.nType;
    const bool plane = surface.nType != SURFACE_CONE;
    para.ptTop1 = plane ? surface.ptTopStart : surface.ptCentre;
    para.ptTop2 = plane ? surface.ptTopEnd : surface.ptCentre;
    para.ptBottom1 = surface.ptBottomStart;
    para.ptBottom2 = surface.ptBottomEnd;
    para.nPoints = nPoints;
    return para;
}

} // namespace

// Walks the chain piece by piece, filling m_Points for the tool and surfacePts for the preview. An
// empty chain adds no record, so a record's index need not match its surface's index in
// m_Surfaces.
void C3DGraveCalc::BuildSurfaceResult(CSurfaceInterList& chain, const C3DSurface& surface,
                                      CArray<tagSURFACEPARA>& surfacePara, CArray<C3DDPoint>& surfacePts)
{
    if (chain.GetSize() == 0)
        return;
    const INT_PTR s0 = surfacePts.GetSize();
    for (INT_PTR i = 0; i < chain.GetSize(); ++i) {
        const tagSURFACEINTER& piece = chain[i];
        const C3DDPoint& a = piece.ptStart;
        const C3DDPoint& b = piece.ptEnd;
        if (piece.nSurface2 == surface.nPrev) {
            // The preview takes b either way; the tool path takes the piece only when b lies
            // outside the tool cone at the top corner.
            if (IsPtOutsideToolCone(surface.ptTopStart, b)) {
                m_Points.Add(a);
                m_Points.Add(b);
            }
            surfacePts.Add(b);
        } else if (piece.nSurface2 == surface.nNext) {
            if (IsPtOutsideToolCone(surface.ptTopEnd, a)) {
                m_Points.Add(a);
                m_Points.Add(b);
            }
            surfacePts.Add(a);
        } else if (IsInterStraight(piece)) {
            m_Points.Add(a);
            m_Points.Add(b);
            surfacePts.Add(a);
            surfacePts.Add(b);
        } else {
            const INT_PTR m = m_Points.GetSize();
            if (a != b)
                TraceInterPoints(m_Points, piece);
            else
                m_Points.Add(a);
            CopyFrom(surfacePts, m_Points, m);
        }
        if (i + 1 == chain.GetSize())
            break;
        const C3DDPoint& next = chain[i + 1].ptStart;
        if (b == next)
            continue;
        const INT_PTR m = m_Points.GetSize();
        AddBottomGapPoints(m_Points, surface, b, next);
        CopyFrom(surfacePts, m_Points, m);
        // Only a gap with both ends at the full depth borders the flat bottom; others end higher
        // up the slope.
        if (std::fabs(b.z - m_dBottomDepth) < GEO_EPS && std::fabs(next.z - m_dBottomDepth) < GEO_EPS) {
            const CDPoint p(b.x, b.y);
            const CDPoint q(next.x, next.y);
            if (surface.nType != SURFACE_CONE) {
                m_BottomFigures.Add(MakeLineFigure(p, q));
            } else {
                const CDPoint axis(surface.ptCentre.x, surface.ptCentre.y);
                m_BottomFigures.Add(MakeArcFigure(p, axis, axis, q, surface.nArcDir));
            }
        }
    }
    surfacePara.Add(MakeSurfaceRecord(surface, static_cast<int>(surfacePts.GetSize() - s0)));
}

// Refines a curved piece by depth: the curve point k at the chord's middle depth becomes the next
// target if it strays too far in plan. With m_dStep 0.1 and depths 0 to 1, k at 0.5 is pushed and
// the stretch 0 to 0.5 is tried first, so points come out in order from ptStart to ptEnd.
void C3DGraveCalc::TraceInterPoints(CArray<C3DDPoint>& out, const tagSURFACEINTER& piece)
{
    const C3DSurface& s1 = m_Surfaces[piece.nSurface1];
    const C3DSurface& s2 = m_Surfaces[piece.nSurface2];
    if (s1.nType == SURFACE_PLANE && s2.nType == SURFACE_PLANE) {
        out.Add(piece.ptStart);
        out.Add(piece.ptEnd);
        return;
    }
    // The stack's top is its last element.
    CArray<C3DDPoint>& stack = m_TraceStack;
    stack.RemoveAll();
    stack.Add(piece.ptEnd);
    out.Add(piece.ptStart);
    C3DDPoint last = piece.ptStart;
    // Each halving at least halves a depth gap of at least m_dStep; the bound
    // stops a piece whose cuts do not converge.
    for (int guard = 0; stack.GetSize() > 0 && guard < 1 << 16; ++guard) {
        // Held by value, because Add and SetSize below can move or remove the element.
        const C3DDPoint top = stack[stack.GetSize() - 1];
        const C3DDPoint mid = (last + top) * 0.5;
        const double level[4] = {0.0, 0.0, 1.0, -mid.z};
        C3DDPoint k = mid;
        // Without a cut at this depth the chord is accepted as it is.
        if (!IntersectInterWithPlane(k, piece, level)) {
            out.Add(top);
            stack.SetSize(stack.GetSize() - 1);
            last = top;
            continue;
        }
        const double dev = Hypot(k.x - mid.x, k.y - mid.y);
        if (dev >= m_dStep && std::fabs(last.z - top.z) >= m_dStep && std::fabs(k.z - last.z) >= m_dStep &&
            std::fabs(k.z - top.z) >= m_dStep) {
            stack.Add(k);
            continue;
        }
        out.Add(k);
        out.Add(top);
        stack.SetSize(stack.GetSize() - 1);
        last = top;
    }
}

// Runs the gap at the shallower of the two depths. For p.z = 5 and q.z = 3, p is added, then the
// bottom is followed at depth 3; for 3 and 5 the run is at 3 and the original q is added last,
// which keeps the order from p to q.
void C3DGraveCalc::AddBottomGapPoints(CArray<C3DDPoint>& out, const C3DSurface& surface, C3DDPoint p, C3DDPoint q)
{
    bool holdQ = false;
    C3DDPoint heldQ;
    if (std::fabs(p.z - q.z) > GEO_EPS) {
        if (p.z > q.z) {
            out.Add(p);
            p = surface.GetVericalPoint(p, q.z);
        } else {
            heldQ = q;
            holdQ = true;
            q = surface.GetVericalPoint(q, p.z);
        }
    }
    surface.GetPartBottomPts(out, p, q, m_dStep);
    if (holdQ)
        out.Add(heldQ);
}
