// The V-carve engine's set-up, its edge and corner surfaces and the reading of its paths.
#include <geomstore/GraveCalc3D.h>

#include <geomstore/GraveRingArray.h>

#include "RingWalk.h"

#include <geomath/GeoConst.h>
#include <geomath/Hypot.h>

#include <cmath>

namespace {

// Turns outline pieces into tool faces and reads the finished paths back out. The angle and bottom
// depth set by SetCalcPara shape every face, so it has to be called before faces are built for a
// given tool. MakeEdgeSurface gives the face of one piece, and MakeCornerSurface builds on two
// such faces to fill the gap at an outward corner. The stored points form one flat list that
// m_PathCounts divides into paths. Depth is 0 at the outline and grows toward the bottom.
C3DDPoint AtDepth(const CDPoint& p, double z) { return C3DDPoint(p.x, p.y, z); }

} // namespace

C3DGraveCalc::C3DGraveCalc()
    : m_pProgressWnd(nullptr), m_dAngle(0.7853981625), m_dBottomDepth(4.0), m_dWidth(0.0), m_dFourth(0.1),
      m_dStep(0.0254), m_dRidgeDepth(1e300)
{
}

C3DGraveCalc::~C3DGraveCalc() = default;

// dAngle comes in degrees and is measured from the tool's axis. The bottom lies where the face has
// moved dWidth sideways, plus dOffset: 45 degrees, width 3 and offset 0.5 give a depth of 3.5.
void C3DGraveCalc::SetCalcPara(CWnd* pProgressWnd, double dAngle, double dOffset, double dWidth, double dFourth)
{
    m_dAngle = dAngle * 0.0174532925;
    m_pProgressWnd = pProgressWnd;
    m_dWidth = dWidth;
    m_dFourth = dFourth;
    m_dBottomDepth = dWidth / std::tan(m_dAngle) + dOffset;
}

void C3DGraveCalc::AddRings(CRingArray& rings) { m_Rings.Add(rings); }

// Lines and, for completeness, circular arcs; other curves are taken by their chord.
// An arc whose centre lies on the material side (direction flag set, since the
// material lies left of every ring) narrows toward its apex below the outline;
// one turned away widens from an apex above it.
C3DSurface C3DGraveCalc::MakeEdgeSurface(tagFIGURE figure)
{
    const double k = std::tan(m_dAngle);
    const double w = k * m_dBottomDepth;
    C3DSurface s;
    s.ptTopStart = AtDepth(figure.p0, 0.0);
    s.ptTopEnd = AtDepth(figure.p3, 0.0);
    s.dTopZ = 0.0;
    s.dSlope = k;
    if (figure.nType != FIGURE_ARC) {
        const CDPoint u = FigureTravelDirection(figure, false);
        const CDPoint n(-u.y, u.x);
        s.nType = SURFACE_PLANE;
        s.ptBottomStart = AtDepth(figure.p0 + n * w, m_dBottomDepth);
        s.ptBottomEnd = AtDepth(figure.p3 + n * w, m_dBottomDepth);
        s.dBottomZ = m_dBottomDepth;
        s.nArcDir = 0;
        s.SetParas();
        return s;
    }
    const CDPoint c = figure.p1;
    const double r = Hypot(figure.p0.x - c.x, figure.p0.y - c.y);
    double rb;
    s.nType = SURFACE_CONE;
    s.nArcDir = figure.nDirect;
    if (figure.nDirect) {
        // An arc narrower than the sideways reach w closes to a point before the bottom, and the
        // face then ends at its apex. With k 1 and bottom depth 4, radius 10 leaves 6 at depth 4,
        // while radius 3 ends at depth 3.
        rb = r > w + GEO_EPS ? r - w : 0.0;
        s.ptCentre = AtDepth(c, r / k);
    } else {
        rb = r + w;
        s.ptCentre = AtDepth(c, -(r / k));
    }
    const double scale = r >= GEO_EPS ? rb / r : rb;
    const double zb = rb > GEO_EPS ? m_dBottomDepth : r / k;
    s.ptBottomStart = AtDepth(c + (figure.p0 - c) * scale, zb);
    s.ptBottomEnd = AtDepth(c + (figure.p3 - c) * scale, zb);
    s.dBottomZ = zb;
    // Comes last because it reads the corners, type, direction and apex set above.
    s.SetParas();
    return s;
}

// Returns 1 and fills corner only where the outline turns away from the material or doubles back,
// so that the two faces leave a gap. From direction (1,0), a turn to (0,1) gives cross 1 and no
// cone, while (0,-1) gives -1 and a cone.
int C3DGraveCalc::MakeCornerSurface(tagFIGURE& figure, tagFIGURE& next, C3DSurface& corner)
{
    const C3DSurface s1 = MakeEdgeSurface(figure);
    const C3DSurface s2 = MakeEdgeSurface(next);
    const CDPoint d1 = FigureTravelDirection(figure, true);
    const CDPoint d2 = FigureTravelDirection(next, false);
    const double cross = d1.x * d2.y - d1.y * d2.x;
    const double dot = d1.x * d2.x + d1.y * d2.y;
    if (std::fabs(cross) < GEO_EPS && dot > -GEO_EPS)
        return 0;
    if (cross > GEO_EPS)
        return 0;
    // The neighbours may end at different depths when an arc closes early, so both offsets are
    // stretched to the deeper one: a face ending at 3 beside one ending at 4 has its offset scaled
    // by 4/3.
    const double z = s1.dBottomZ > s2.dBottomZ ? s1.dBottomZ : s2.dBottomZ;
    const C3DDPoint vertex = AtDepth(figure.p3, 0.0);
    corner = C3DSurface();
    corner.nType = SURFACE_CONE;
    corner.ptTopStart = vertex;
    corner.ptTopEnd = vertex;
    corner.ptCentre = vertex;
    corner.nArcDir = 0;
    corner.dTopZ = 0.0;
    corner.dBottomZ = z;
    corner.dSlope = std::tan(m_dAngle);
    corner.ptBottomStart = vertex + (s1.ptBottomEnd - s1.ptTopEnd) * (z / s1.dBottomZ);
    corner.ptBottomEnd = vertex + (s2.ptBottomStart - s2.ptTopStart) * (z / s2.dBottomZ);
    if (corner.ptBottomStart == corner.ptBottomEnd)
        return 0;
    corner.SetParas();
    return 1;
}

void C3DGraveCalc::GetResultPoints(CArray<C3DDPoint>& points, CWordArray& marks)
{
    CArray<C3DDPoint> work;
    work.SetSize(0, 2048);
    INT_PTR first = 0;
    for (INT_PTR p = 0; p < m_PathCounts.GetSize(); ++p) {
        const INT_PTR count = m_PathCounts[p];
        work.RemoveAll();
        for (INT_PTR i = first; i < first + count; ++i) {
            if (work.GetSize() == 0 || work[work.GetSize() - 1] != m_Points[i])
                work.Add(m_Points[i]);
        }
        // Must move on before the empty check, or a skipped path would shift the slices of those
        // after it.
        first += count;
        const INT_PTR n = work.GetSize();
        if (n == 0)
            continue;
        // Each path is turned to begin at its shallowest point, the first of equals.
        INT_PTR k = 0;
        for (INT_PTR i = 1; i < n; ++i) {
            if (work[i].z < work[k].z)
                k = i;
        }
        const INT_PTR start = points.GetSize();
        // Running to n inclusive repeats the first point and closes the path: with n 3 and k 2 the
        // order is 2, 0, 1, 2.
        for (INT_PTR i = 0; i <= n; ++i)
            points.Add(work[(k + i) % n]);
        EndGravePath(points, marks, start);
    }
}

// Gives the deepest stored point, or 0 when there are no points.
double C3DGraveCalc::GetMaxZ()
{
    double z = 0.0;
    for (INT_PTR i = 0; i < m_Points.GetSize(); ++i) {
        if (m_Points[i].z > z)
            z = m_Points[i].z;
    }
    return z;
}
