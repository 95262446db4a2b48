// The conic pieces that a plane cuts from a tool cone inside the depth range
// two surfaces share, and the engine's plane and tool-cone helpers.
#include <geomstore/GraveCalc3D.h>

#include <geomath/GeoConst.h>
#include <geomath/Measure.h>
#include <geomath/Hypot.h>

#include <cmath>

namespace {

// Points of the apex frame of one plane and cone: u along the plane's
// horizontal normal, v along its level lines, w the depth below the apex.
class CConeFrame {
public:
    // The pair a, b must have unit length, otherwise u and v would not be true lengths. In this
    // frame the plane reads u + c w + d = 0 and the cone u^2 + v^2 = k^2 w^2.
    CConeFrame(double a, double b, double c, double d, double k, const C3DDPoint& apex)
        : m_a(a), m_b(b), m_c(c), m_d(d), m_k(k), m_apex(apex)
    {
    }

    C3DDPoint At(double u, double v, double w) const
    {
        return C3DDPoint(m_apex.x + m_a * u - m_b * v, m_apex.y + m_b * u + m_a * v, m_apex.z + w);
    }

    // The point of the plane's curve at depth w on the side of the sign of v.
    C3DDPoint OnCurve(double w, double sign) const
    {
        // With k = 1, c = 0.5, d = -1 and w = 1 this gives u = 0.5 and v = 0.87 either way. The
        // absolute value absorbs a root argument that rounding turns negative near a vertex. It
        // would also hide a depth the curve does not reach, so callers must keep w within the
        // curve's range.
        const double u = -(m_c * w + m_d);
        return At(u, sign * std::sqrt(std::fabs(m_k * m_k * w * w - u * u)), w);
    }

    // This point has v = 0 and lies on the cone only at a depth where k|w| equals |u|.
    C3DDPoint Vertex(double w) const { return At(-(m_c * w + m_d), 0.0, w); }

private:
    double m_a, m_b, m_c, m_d, m_k;
    C3DDPoint m_apex;
};

void AddConePiece(CArray<C3DDPoint>& out, const C3DDPoint& a, const C3DDPoint& b)
{
    out.Add(a);
    out.Add(b);
}

// The two pieces Q-(w1)->Q-(w2) and Q+(w1)->Q+(w2), split at the conic's extremes.
void AddSplitPieces(CArray<C3DDPoint>& out, const CConeFrame& frame, double w1, double w2,
                    CArray<C3DDPoint>& extremes, tagCONICPARA& conic)
{
    SplitConicPiece(out, frame.OnCurve(w1, -1), frame.OnCurve(w2, -1), extremes, conic);
    SplitConicPiece(out, frame.OnCurve(w1, 1), frame.OnCurve(w2, 1), extremes, conic);
}

// Both halves start from the one vertex handed in. Computing it with OnCurve for each sign could
// part them, since the root of a rounding residue of 1e-16 is already 1e-8.
void AddSplitPiecesFrom(CArray<C3DDPoint>& out, const CConeFrame& frame, const C3DDPoint& from, double w,
                        CArray<C3DDPoint>& extremes, tagCONICPARA& conic)
{
    SplitConicPiece(out, from, frame.OnCurve(w, -1), extremes, conic);
    SplitConicPiece(out, from, frame.OnCurve(w, 1), extremes, conic);
}

// The counterpart for halves that close on a vertex at their lower end.
void AddSplitPiecesTo(CArray<C3DDPoint>& out, const CConeFrame& frame, double w, const C3DDPoint& to,
                      CArray<C3DDPoint>& extremes, tagCONICPARA& conic)
{
    SplitConicPiece(out, frame.OnCurve(w, -1), to, extremes, conic);
    SplitConicPiece(out, frame.OnCurve(w, 1), to, extremes, conic);
}

// The quarters break where x or y turns back, so each runs monotonically in both.
void AddLevelCircle(CArray<C3DDPoint>& out, const C3DDPoint& apex, double r, double z)
{
    const C3DDPoint west(apex.x - r, apex.y, z);
    const C3DDPoint north(apex.x, apex.y + r, z);
    const C3DDPoint east(apex.x + r, apex.y, z);
    const C3DDPoint south(apex.x, apex.y - r, z);
    AddConePiece(out, west, north);
    AddConePiece(out, north, east);
    AddConePiece(out, east, south);
    AddConePiece(out, south, west);
}

// A vertical plane cuts the hyperbola v^2 = k^2 w^2 - d^2 in u = -d, with
// vertices at w = -wv above the apex and w = +wv below it.
void AddVerticalHyperbola(CArray<C3DDPoint>& out, const CConeFrame& frame, double d, double k, double lo, double hi)
{
    // The vertices are where k|w| = |d|: d = -3 and k = 1.5 give wv = 2. Across a vertical plane u
    // stays fixed and v changes one way from a vertex outward, so these pieces need no split at
    // extremes.
    const double wv = std::fabs(d) / k;
    const C3DDPoint upper = frame.Vertex(-wv);
    const C3DDPoint lower = frame.Vertex(wv);
    if (lo < -wv - GEO_EPS) {
        if (hi < -wv - GEO_EPS) {
            AddConePiece(out, frame.OnCurve(lo, -1), frame.OnCurve(hi, -1));
            AddConePiece(out, frame.OnCurve(lo, 1), frame.OnCurve(hi, 1));
            return;
        }
        AddConePiece(out, frame.OnCurve(lo, -1), upper);
        AddConePiece(out, frame.OnCurve(lo, 1), upper);
        if (hi > wv + GEO_EPS) {
            AddConePiece(out, lower, frame.OnCurve(hi, -1));
            AddConePiece(out, lower, frame.OnCurve(hi, 1));
        }
        return;
    }
    // The range ends before the lower branch begins, or reaches past its vertex by no more than
    // the tolerance, which would leave a sliver.
    if (hi <= wv + GEO_EPS)
        return;
    if (lo > wv + GEO_EPS) {
        AddConePiece(out, frame.OnCurve(lo, -1), frame.OnCurve(hi, -1));
        AddConePiece(out, frame.OnCurve(lo, 1), frame.OnCurve(hi, 1));
        return;
    }
    // The range starts between the vertices or at the lower one, so the lower branch is taken from
    // its vertex.
    AddConePiece(out, lower, frame.OnCurve(hi, -1));
    AddConePiece(out, lower, frame.OnCurve(hi, 1));
}

// A plane through the apex steeper than the cone's wall holds two of its lines.
void AddApexLines(CArray<C3DDPoint>& out, double a, double b, double c, double k, const C3DDPoint& apex, double lo,
                  double hi)
{
    // A flatter plane meets the cone in the apex alone, and at |c| = k it only touches the wall
    // along one line; neither yields a piece.
    if (std::fabs(c) >= std::fabs(k))
        return;
    // Putting u = -c w into the cone leaves v = s w either way. With k = 1 and c = 0.6, s is 0.8,
    // and at w = 2 the point (-1.2, 1.6) stands 2 from the axis, as k w demands.
    const double s = std::sqrt(std::fabs(k * k - c * c));
    const CConeFrame frame(a, b, c, 0.0, k, apex);
    auto line = [&](double w, double sign) { return frame.At(-c * w, sign * s * w, w); };
    if (lo >= -GEO_EPS) {
        // The lines start at the apex even when lo is deeper, so these pieces can begin above the
        // range.
        if (lo > -GEO_EPS && hi > GEO_EPS) {
            AddConePiece(out, apex, line(hi, -1));
            AddConePiece(out, apex, line(hi, 1));
        }
        return;
    }
    if (hi < -GEO_EPS) {
        AddConePiece(out, line(lo, -1), line(hi, -1));
        AddConePiece(out, line(lo, 1), line(hi, 1));
        return;
    }
    // The range spans the apex, so each line is broken there. As v carries the factor w, one sign
    // lies on opposite sides of v above and below the apex, unlike in OnCurve.
    AddConePiece(out, line(lo, -1), apex);
    AddConePiece(out, line(lo, 1), apex);
    if (hi > GEO_EPS) {
        AddConePiece(out, apex, line(hi, -1));
        AddConePiece(out, apex, line(hi, 1));
    }
}

// An ellipse runs from its top w1 through its widest depth w0 to its bottom w2.
// A range that begins above the top takes the whole upper half from the top vertex.
void AddEllipsePieces(CArray<C3DDPoint>& out, const CConeFrame& frame, double c, double d, double k, double lo,
                      double hi, CArray<C3DDPoint>& extremes, tagCONICPARA& conic)
{
    // The vertices are the roots of k^2 w^2 = (c w + d)^2, and w0 lies midway between them. For c
    // = 2, k = 1, d = -3 this gives w0 = 2 and e = 1, so the ellipse spans depths 1 to 3. The
    // caller ensures |c| > k, which keeps the divisor positive.
    const double w0 = -c * d / (c * c - k * k);
    const double e = k * std::fabs(d) / (c * c - k * k);
    const double w1 = w0 - e;
    const double w2 = w0 + e;
    const double bottom = hi < w2 ? hi : w2;
    if (lo <= w1) {
        if (hi <= w1)
            return;
        const C3DDPoint top = frame.Vertex(w1);
        if (hi < w0 + GEO_EPS) {
            AddSplitPiecesFrom(out, frame, top, hi, extremes, conic);
            return;
        }
        // Past w0 the halves draw together again, so they are broken there to keep v running one
        // way within a piece.
        AddSplitPiecesFrom(out, frame, top, w0, extremes, conic);
        AddSplitPieces(out, frame, w0, bottom, extremes, conic);
        return;
    }
    if (lo < w0 - GEO_EPS) {
        // A range ending within the tolerance of w0 stays in one stretch, which avoids a sliver
        // below it.
        if (hi >= w0 + GEO_EPS) {
            AddSplitPieces(out, frame, lo, w0, extremes, conic);
            AddSplitPieces(out, frame, w0, bottom, extremes, conic);
        } else if (hi > lo) {
            AddSplitPieces(out, frame, lo, hi, extremes, conic);
        }
        return;
    }
    if (lo < w2 && bottom > lo)
        AddSplitPieces(out, frame, lo, bottom, extremes, conic);
}

// A hyperbola's upper branch ends at its vertex wu and grows upward, the lower
// one starts at wl and grows downward.
void AddHyperbolaPieces(CArray<C3DDPoint>& out, const CConeFrame& frame, double c, double d, double k, double lo,
                        double hi, CArray<C3DDPoint>& extremes, tagCONICPARA& conic)
{
    // The same roots with |c| < k: c = 0.6, k = 1, d = -0.64 give w0 = -0.6 and e = 1, so wu =
    // -1.6 and wl = 0.4. One vertex lies above the apex and one below, with no curve between them.
    const double w0 = c * d / (k * k - c * c);
    const double e = std::fabs(k * d) / (k * k - c * c);
    const double wu = w0 - e;
    const double wl = w0 + e;
    if (lo >= wu - GEO_EPS) {
        const double start = lo < wl + GEO_EPS ? wl : lo;
        if (hi <= wl + GEO_EPS)
            return;
        // The exact comparison works because start is a copy of wl whenever the range begins at or
        // before the vertex.
        if (start == wl)
            AddSplitPiecesFrom(out, frame, frame.Vertex(wl), hi, extremes, conic);
        else
            AddSplitPieces(out, frame, start, hi, extremes, conic);
        return;
    }
    if (hi < wu - GEO_EPS) {
        AddSplitPieces(out, frame, lo, hi, extremes, conic);
        return;
    }
    // The range runs past the upper vertex, so that branch closes there; the lower one follows
    // only if the range reaches it.
    AddSplitPiecesTo(out, frame, lo, frame.Vertex(wu), extremes, conic);
    if (hi > wl + GEO_EPS)
        AddSplitPiecesFrom(out, frame, frame.Vertex(wl), hi, extremes, conic);
}

// A parabola lies wholly below its vertex (c d < 0) or wholly above it.
void AddParabolaPieces(CArray<C3DDPoint>& out, const CConeFrame& frame, double c, double d, double lo, double hi,
                       CArray<C3DDPoint>& extremes, tagCONICPARA& conic)
{
    // At |c| = k the squares of w cancel, leaving v^2 = -2 c d w - d^2, which is zero here. For c
    // = 1 and d = -2 the vertex is at w = 1 and the curve opens downward. Neither c nor d may be
    // zero; the caller has sorted those cases out.
    const double wv = -d / (2 * c);
    if (c * d < 0) {
        if (wv >= hi)
            return;
        if (lo < wv)
            lo = wv;
    } else {
        if (wv <= lo)
            return;
        if (wv < hi)
            hi = wv;
    }
    if (hi > lo)
        AddSplitPieces(out, frame, lo, hi, extremes, conic);
}

} // namespace

// Moves the plane into the cone's apex frame, picks the kind of conic and adds its pieces to out
// as pairs of points. The depths used are those both surfaces span, from the deeper top to the
// shallower bottom.
void C3DGraveCalc::IntersectPlaneWithCone(CArray<C3DDPoint>& out, const C3DSurface& plane, const C3DSurface& cone)
{
    const double zlo = plane.ptTopStart.z > cone.ptTopStart.z ? plane.ptTopStart.z : cone.ptTopStart.z;
    const double zhi = plane.ptBottomStart.z < cone.ptBottomStart.z ? plane.ptBottomStart.z : cone.ptBottomStart.z;
    const C3DDPoint& apex = cone.ptCentre;
    const double k = std::tan(m_dAngle);
    const double lo = zlo - apex.z;
    const double hi = zhi - apex.z;
    const double* p = plane.dPara;
    // The plane's value at the apex becomes its constant term once the origin is moved there.
    const double g = p[0] * apex.x + p[1] * apex.y + p[2] * apex.z + p[3];
    const double n = std::sqrt(std::fabs(p[0] * p[0] + p[1] * p[1]));
    // A level plane has no horizontal normal to divide by; it cuts a circle at the depth where
    // p[2] w + g = 0.
    if (n < GEO_EPS) {
        const double w0 = -g / p[2];
        if (zlo - GEO_EPS < apex.z + w0 && apex.z + w0 < zhi + GEO_EPS)
            AddLevelCircle(out, apex, std::fabs(k * w0), apex.z + w0);
        return;
    }
    // Scaling by n gives a, b unit length and makes |c| the plane's horizontal run per unit of
    // depth, directly comparable with k. A normal of (0.6, 0, 0.8) gives c = 1.33, an ellipse on a
    // cone with k = 1.
    const double a = p[0] / n, b = p[1] / n, c = p[2] / n, d = g / n;
    // This test comes before the one on d, so a vertical plane through the apex lands here too;
    // both vertices then fall on the apex.
    if (std::fabs(c) < GEO_EPS) {
        AddVerticalHyperbola(out, CConeFrame(a, b, c, d, k, apex), d, k, lo, hi);
        return;
    }
    if (std::fabs(d) < GEO_EPS) {
        AddApexLines(out, a, b, c, k, apex, lo, hi);
        return;
    }
    CArray<C3DDPoint>& extremes = m_ConicExtremes;
    extremes.RemoveAll();
    tagCONICPARA conic = {};
    GetConicOfPlaneAndCone(extremes, conic, a, b, c, d, k, apex);
    const CConeFrame frame(a, b, c, d, k, apex);
    // The parabola takes a band around |c| = k because the other two divide by the difference of
    // the squares, which vanishes there.
    if (std::fabs(std::fabs(c) - std::fabs(k)) < GEO_EPS)
        AddParabolaPieces(out, frame, c, d, lo, hi, extremes, conic);
    else if (std::fabs(c) > std::fabs(k))
        AddEllipsePieces(out, frame, c, d, k, lo, hi, extremes, conic);
    else
        AddHyperbolaPieces(out, frame, c, d, k, lo, hi, extremes, conic);
}

void C3DGraveCalc::GetPairPlane(double para[4], const C3DSurface& s1, const C3DSurface& s2)
{
    const double* src;
    // Declared outside the branches because src may point into it until the copy below is done.
    C3DSurface pair;
    if (s1.nType == SURFACE_PLANE) {
        src = s1.dPara;
    } else if (s2.nType == SURFACE_PLANE) {
        src = s2.dPara;
    } else {
        MakeConePairPlane(pair, s1, s2);
        src = pair.dPara;
    }
    for (int i = 0; i < 4; ++i)
        para[i] = src[i];
}

// Both cones have the same slope, so subtracting their equations cancels the squares and leaves a
// plane holding their common curve. Apexes at (0, 0, 0) and (4, 0, 0) give -8x + 16 = 0, the plane
// x = 2. The normal is not of unit length, and the apexes must differ or it is zero.
void C3DGraveCalc::MakeConePairPlane(C3DSurface& out, const C3DSurface& c1, const C3DSurface& c2)
{
    const double k2 = std::tan(m_dAngle) * std::tan(m_dAngle);
    const C3DDPoint& o = c1.ptCentre;
    const C3DDPoint& p = c2.ptCentre;
    out.dPara[0] = 2 * (o.x - p.x);
    out.dPara[1] = 2 * (o.y - p.y);
    out.dPara[2] = -2 * k2 * (o.z - p.z);
    out.dPara[3] = p.x * p.x - o.x * o.x + p.y * p.y - o.y * o.y - k2 * (p.z * p.z - o.z * o.z);
    out.nType = SURFACE_PLANE;
    // Only the depths of the corners are filled in, for the range both cones share;
    // IntersectPlaneWithCone reads nothing else of a plane's corners.
    const C3DSurface& top = c2.ptTopStart.z > c1.ptTopStart.z ? c2 : c1;
    const C3DSurface& bottom = c2.ptBottomStart.z < c1.ptBottomStart.z ? c2 : c1;
    out.ptTopStart.z = top.ptTopStart.z;
    out.ptTopEnd.z = top.ptTopStart.z;
    out.ptBottomStart.z = bottom.ptBottomStart.z;
    out.ptBottomEnd.z = bottom.ptBottomStart.z;
}

// On a cone the length is measured on the circle at q's depth, so p should lie at that depth too;
// ChooseNextInter brings its far ends to pt.z for this.
double C3DGraveCalc::GetLengthOnSurface(const C3DDPoint& p, const C3DSurface& surface, const C3DDPoint& q)
{
    if (surface.nType != SURFACE_CONE)
        return (q - p).GetLength();
    CDPoint centre;
    double radius;
    surface.GetCirclePara(centre, radius, q.z);
    const CDPoint pp(p.x, p.y);
    const CDPoint qq(q.x, q.y);
    // Equal ends cannot tell an empty arc from a full turn, so they are settled here.
    if (pp == qq)
        return 0.0;
    // Forward along the edge: with growing angle for a counter-clockwise cone,
    // with falling angle otherwise.
    return surface.nArcDir ? GetLengthArc(centre, radius, pp, qq) : GetLengthArc(centre, radius, qq, pp);
}

// The absolute depth difference makes the test the same with p and q exchanged. With a tangent of
// 1, a depth difference of 2 and m_dFourth at 0.5, points farther apart than 2.5 across count as
// outside; exactly 2.5 does not.
int C3DGraveCalc::IsPtOutsideToolCone(C3DDPoint p, C3DDPoint q)
{
    return Hypot(p.x - q.x, p.y - q.y) > std::fabs(p.z - q.z) * std::tan(m_dAngle) + m_dFourth ? 1 : 0;
}
