// Stroke outlines of lines, rectangles, ellipses, rounded rectangles,
// polylines, polygons, arcs, stars and regular polygons, and the shape
// figures they are built from.
#include <geomstore/StrokeOutline.h>

#include <geomstore/FigureMeasure.h>
#include <geomstore/FigureBuild.h>
#include <geomstore/FigureOffset.h>
#include <geomstore/GraphSpace.h>

#include <geomath/GeoConst.h>
#include <geomath/Intersect.h>
#include <geomath/ShapePoints.h>

#include <algorithm>
#include <cmath>

namespace strokeoutline {

// Builds the outline of a stroked shape as closed rings of lines, arcs and ellipses, added to the
// caller's ring array. A line or an arc becomes one ring that runs round the stroke; rectangles,
// ellipses, stars and regular polygons become two rings, one inside and one outside the drawn
// shape by half the line width. Polylines and polygons go through a general path offset instead.
// Apart from those two, a width that counts as zero adds no ring. The shape builders at the end
// make the figures for a single ring.
bool IsThin(const tagELEATTRIBUTE* pAttr)
{
    return std::fabs(pAttr->dLineWidth) < GEO_EPS;
}

double HalfWidth(const tagELEATTRIBUTE* pAttr)
{
    return std::fabs(pAttr->dLineWidth) / 2;
}

// The point at the given distance from the centre on the ray through p.
CDPoint AtRadius(const CDPoint& centre, const CDPoint& p, double radius)
{
    const CDPoint v = p - centre;
    const double len = v.GetLength();
    // A point on the centre has no direction, and dividing by its length would fail, so the centre
    // itself is returned. The star and polygon callers pass r - h only after checking that h does
    // not exceed r, which keeps the radius from turning negative.
    return len < GEO_EPS ? centre : centre + v * (radius / len);
}

// Appends one ring even when there are too few points for a line; that ring is then empty, so the
// caller can still read a ring at index 0.
void AddPointPath(CRingArray& work, CArray<CDPoint, CDPoint>& points, bool bClose)
{
    CFigureArray path;
    for (INT_PTR i = 1; i < points.GetSize(); ++i)
        path.Add(MakeLineFigure(points[i - 1], points[i]));
    if (bClose && points.GetSize() > 0)
        path.Add(MakeLineFigure(points[points.GetSize() - 1], points[0]));
    work.AddNewRing(path);
}

// Both sides of the path at half the width; when the corners cannot be
// joined the path's spaced outline replaces the target.
void AddPathOutline(CRingArray& rings, CArray<CDPoint, CDPoint>& points, tagELEATTRIBUTE* pAttr, bool bClose)
{
    CRingArray work;
    AddPointPath(work, points, bClose);
    CFigureArray path;
    work.GetRing(path, 0);
    if (!GetFigArrayOffset(rings, path, pAttr->dLineWidth / 2))
        ChangeGraphSpace(rings, work, pAttr->dLineWidth, 0, 1);
}

void AddRdRectRing(CRingArray& rings, const CDPoint& a, const CDPoint& b, double radius, double slant, int nForm)
{
    CFigureArray figures;
    // GetSlantRdRect takes its corners by non-const reference, so it is given copies. The radius
    // is held at 0 or above, and at 0 the corner arcs are left out.
    CDPoint ca = a;
    CDPoint cb = b;
    GetSlantRdRect(figures, ca, cb, std::max(radius, 0.0), slant, nForm);
    rings.AddNewRing(figures);
}

} // namespace strokeoutline

void GetBoundaryLine(CRingArray& rings, CDPoint start, CDPoint end, tagELEATTRIBUTE* pAttr)
{
    using namespace strokeoutline;
    if (IsThin(pAttr))
        return;
    const double h = HalfWidth(pAttr);
    CFigureArray ring;
    // A stroke that does not move is a dot of the stroke's width.
    if ((end - start).GetLength() < GEO_EPS) {
        GetEllipse(ring, start, h, h, 0.0);
        rings.AddNewRing(ring);
        return;
    }
    CDPoint p1, p2, p3, p4;
    GetLineOffset(p1, p2, start, end, h);
    // The same offset taken with the ends swapped falls on the other side of the stroke, so p3
    // lies beside end and p4 beside start. The ring can then run p1 to p2, round end to p3, back
    // to p4 and round start to p1, each figure beginning where the last one stopped.
    GetLineOffset(p3, p4, end, start, h);
    ring.Add(MakeLineFigure(p1, p2));
    ring.Add(MakeArcFigure(p2, end, end, p3, 0));
    ring.Add(MakeLineFigure(p3, p4));
    ring.Add(MakeArcFigure(p4, start, start, p1, 0));
    rings.AddNewRing(ring);
}

void GetBoundaryRectangle(CRingArray& rings, CDPoint& a, CDPoint& b, double dSlant, tagELEATTRIBUTE* pAttr)
{
    using namespace strokeoutline;
    if (IsThin(pAttr))
        return;
    const double h = HalfWidth(pAttr);
    const double x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
    const double y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    CFigureArray ring;
    // Positive k shrinks the rectangle and negative k grows it. With corners (0, 0) and (10, 6)
    // and a width of 2, the rings span (1, 1) to (9, 5) and (-1, -1) to (11, 7).
    for (double k : {h, -h}) {
        CDPoint lo(x0 + k, y0 + k);
        CDPoint hi(x1 - k, y1 - k);
        GetSlantRect(ring, lo, hi, dSlant);
        rings.AddNewRing(ring);
    }
}

void GetBoundaryEllipse(CRingArray& rings, CDPoint& centre, double a, double b, double dAngle, tagELEATTRIBUTE* pAttr)
{
    using namespace strokeoutline;
    const double h = HalfWidth(pAttr);
    // The inner ellipse has semi-axes a - h and b - h, so a stroke too wide for either of them
    // gives no outline at all, not even the outer ring.
    if (IsThin(pAttr) || h > a || h > b)
        return;
    CFigureArray ring;
    for (double k : {-h, h}) {
        GetEllipse(ring, centre, a + k, b + k, dAngle);
        rings.AddNewRing(ring);
    }
}

// A corner radius that the stroke's inner or outer side would turn negative
// becomes a sharp corner.
void GetBoundaryRdRect(CRingArray& rings, CDPoint& a, CDPoint& b, double dRadius, double dSlant,
                       tagELEATTRIBUTE* pAttr, int nForm)
{
    using namespace strokeoutline;
    const double h = HalfWidth(pAttr);
    const double w = std::fabs(b.x - a.x);
    const double ht = std::fabs(b.y - a.y);
    if (IsThin(pAttr) || std::min(w, ht) / 2 < h)
        return;
    const CDPoint c((a.x + b.x) / 2, (a.y + b.y) / 2);
    // With nForm set, the radius grows outwards along with the rectangle; without it, the radius
    // shrinks outwards. For a radius of 3 and h = 1 the inner and outer radii are 2 and 4 in the
    // first case, 4 and 2 in the second.
    const double grow = nForm ? 1.0 : -1.0;
    AddRdRectRing(rings, CDPoint(c.x - w / 2 + h, c.y - ht / 2 + h), CDPoint(c.x + w / 2 - h, c.y + ht / 2 - h),
                  dRadius - grow * h, dSlant, nForm);
    AddRdRectRing(rings, CDPoint(c.x - w / 2 - h, c.y - ht / 2 - h), CDPoint(c.x + w / 2 + h, c.y + ht / 2 + h),
                  dRadius + grow * h, dSlant, nForm);
}

void GetBoundaryPolyline(CRingArray& rings, CArray<CDPoint, CDPoint>& points, tagELEATTRIBUTE* pAttr)
{
    strokeoutline::AddPathOutline(rings, points, pAttr, false);
}

void GetBoundaryPolygon(CRingArray& rings, CArray<CDPoint, CDPoint>& points, tagELEATTRIBUTE* pAttr)
{
    strokeoutline::AddPathOutline(rings, points, pAttr, true);
}

void GetBoundaryArc(CRingArray& rings, CDPoint& centre, double a, double b, double dAngle, CDPoint& start, CDPoint& end,
                    int, int nDirect, tagELEATTRIBUTE* pAttr)
{
    using namespace strokeoutline;
    const double h = HalfWidth(pAttr);
    if (IsThin(pAttr) || h > a || h > b)
        return;
    // Swapping the ends when nDirect is 0 lets the rest of the method build the ring in one fixed
    // direction.
    const CDPoint s = nDirect ? start : end;
    const CDPoint e = nDirect ? end : start;
    const CDPoint innerFocus = GetFocusPoint(centre, a - h, b - h, dAngle);
    const CDPoint outerFocus = GetFocusPoint(centre, a + h, b + h, dAngle);
    CDPoint s1, e1, s2, e2;
    GetEArcRealPoint(s1, centre, a - h, b - h, dAngle, s);
    GetEArcRealPoint(e1, centre, a - h, b - h, dAngle, e);
    GetEArcRealPoint(s2, centre, a + h, b + h, dAngle, s);
    GetEArcRealPoint(e2, centre, a + h, b + h, dAngle, e);
    CFigureArray ring;
    // The inner arc runs from s1 to e1 and the outer one back from e2 to s2, hence their opposite
    // direction flags. The two lines join the arcs at the ends, which makes the stroke's ends
    // flat.
    ring.Add(MakeArcFigure(s1, centre, innerFocus, e1, 1));
    ring.Add(MakeLineFigure(e1, e2));
    ring.Add(MakeArcFigure(e2, centre, outerFocus, s2, 0));
    ring.Add(MakeLineFigure(s2, s1));
    rings.AddNewRing(ring);
}

void GetBoundaryStar(CRingArray& rings, CDPoint& centre, CDPoint& firstOuter, int nPoints, tagELEATTRIBUTE* pAttr,
                     double dInnerRadius)
{
    using namespace strokeoutline;
    const double h = HalfWidth(pAttr);
    const double r = (firstOuter - centre).GetLength();
    if (IsThin(pAttr) || h > r)
        return;
    CFigureArray ring;
    for (double k : {-h, h}) {
        CDPoint outer = AtRadius(centre, firstOuter, r + k);
        // GetRegularStar appends to the array, so without this the second ring would also hold the
        // first one's lines.
        ring.RemoveAll();
        GetRegularStar(ring, centre, outer, nPoints, dInnerRadius + k);
        rings.AddNewRing(ring);
    }
}

// The corners move by half the width, as every other stroke's sides do.
void GetBoundaryRegularPolygon(CRingArray& rings, CDPoint& centre, CDPoint& firstVertex, int nSides,
                               tagELEATTRIBUTE* pAttr)
{
    using namespace strokeoutline;
    const double h = HalfWidth(pAttr);
    const double r = (firstVertex - centre).GetLength();
    if (IsThin(pAttr) || r < h)
        return;
    CFigureArray ring;
    for (double k : {-h, h}) {
        // Moving a corner by h moves the sides by h times the cosine of pi / nSides, which for a
        // square is about 0.71 h.
        CDPoint vertex = AtRadius(centre, firstVertex, r + k);
        ring.RemoveAll();
        GetRegularPolygon(ring, centre, vertex, nSides);
        rings.AddNewRing(ring);
    }
}

void GetEllipse(CFigureArray& figures, CDPoint& centre, double a, double b, double dAngle)
{
    // Unlike the other shape builders here, this one empties the array first, so callers can reuse
    // it without clearing it.
    figures.RemoveAll();
    figures.Add(MakeEllipseFigure(centre + GetEllipseVertex(a, dAngle), centre, GetFocusPoint(centre, a, b, dAngle), 0));
}

// A corner of radius 0 is the meeting of its sides: its arc is left out.
void GetSlantRdRect(CFigureArray& figures, CDPoint& a, CDPoint& b, double dRadius, double dSlant, int nForm)
{
    using namespace strokeoutline;
    CDPoint t[8];
    CDPoint k[4];
    GetRdRect(t, k, a, b, dRadius, dSlant, nForm);
    for (int i = 0; i < 4; ++i) {
        // Side i runs from t[2i] to t[2i + 1], and its corner arc leads on to the start of the
        // next side. For i = 3 the index 8 wraps to 0, which closes the ring.
        figures.Add(MakeLineFigure(t[2 * i], t[2 * i + 1]));
        if (dRadius > 0.0)
            figures.Add(MakeArcFigure(t[2 * i + 1], k[i], k[i], t[(2 * i + 2) % 8], nForm));
    }
}

void GetRegularPolygon(CFigureArray& figures, CDPoint& centre, CDPoint& firstVertex, int nSides)
{
    // Also keeps the division below from having a zero divisor.
    if (nSides < 1)
        return;
    CDPoint v = firstVertex - centre;
    const double step = GEO_TWO_PI / nSides;
    CDPoint prev = firstVertex;
    for (int i = 0; i < nSides; ++i) {
        v = v.GetRotate(step);
        const CDPoint next = centre + v;
        figures.Add(MakeLineFigure(prev, next));
        prev = next;
    }
}

void GetRegularStar(CFigureArray& figures, CDPoint& centre, CDPoint& firstOuter, int nPoints, double dInnerRadius)
{
    if (nPoints < 1)
        return;
    CDPoint v = firstOuter - centre;
    const double r = v.GetLength();
    // Half the angle between two tips, since outer and inner corners alternate: 5 points give
    // steps of 36 degrees and 10 lines.
    const double step = GEO_PI / nPoints;
    CDPoint prev = firstOuter;
    for (int i = 0; i < nPoints; ++i) {
        v = v.GetRotate(step);
        // Rotation keeps the length of v, so the r measured before the loop holds for every
        // corner. When r is near zero the division is skipped.
        const CDPoint inner = centre + (r < GEO_EPS ? v * dInnerRadius : v * (dInnerRadius / r));
        figures.Add(MakeLineFigure(prev, inner));
        v = v.GetRotate(step);
        const CDPoint outer = centre + v;
        figures.Add(MakeLineFigure(inner, outer));
        prev = outer;
    }
}
