// Curves of the renderer: the visible parts of ellipses, arcs and Bezier
// chains, flattened to one device unit and drawn as GDI polylines.
#include <geomstore/DrawOutput.h>

#include <geomstore/FigureMeasure.h>

#include <geomath/BezierSpline.h>
#include <geomath/Clip.h>
#include <geomath/Flatten.h>
#include <geomath/ShapePoints.h>

namespace {

// Page-space threshold that DrawEllipseArc applies twice, to both radii and to the distance of
// each end point from the centre.
const double CURVE_MIN_RADIUS = 0.00001;

} // namespace

// The clipper's count steers the drawing here and in DrawEllipseArc: negative draws nothing, zero
// draws the whole curve, and a positive count gives the ends of the visible arcs. The pieces then
// go to the DrawPolyline overload without a clip, so anything outside must be gone before
// flattening.
void CDrawOutput::DrawEllipse(CDC* pDC, const CDRect& clip, CDPoint centre, double a, double b, double dAngle)
{
    // One device unit expressed in page units; outside step mode, doubling m_dShowScale halves it,
    // so an enlarged curve is flattened more finely.
    const double tolerance = GetDeviceUnit();
    CDRect rect = GeometryClip(clip);
    CArray<CDPoint, CDPoint> ends;
    const int nCount = GetClipEllipse(ends, rect, centre, a, b, dAngle);
    if (nCount < 0)
        return;
    CArray<CDPoint, CDPoint> flat;
    if (nCount == 0) {
        GetEllipsePoints(flat, centre, a, b, dAngle, tolerance);
        DrawPolyline(pDC, flat);
        return;
    }
    // Ends are taken in pairs: a count of 4 draws ends[0] to ends[1] and ends[2] to ends[3], and
    // the hidden stretch between them stays open. An unpaired last end is ignored.
    for (int i = 0; i + 1 < nCount; i += 2) {
        GetEllipseArcPoints(flat, centre, a, b, dAngle, ends[i], ends[i + 1], tolerance);
        DrawPolyline(pDC, flat);
    }
}

void CDrawOutput::DrawEllipseArc(CDC* pDC, const CDRect& clip, CDPoint centre, double a, double b,
                                 double dAngle, CDPoint start, CDPoint end)
{
    if (a < CURVE_MIN_RADIUS || b < CURVE_MIN_RADIUS)
        return;
    // An end point only has to give a direction from the centre, and one lying on the centre gives
    // none.
    if ((start - centre).GetLength() < CURVE_MIN_RADIUS || (end - centre).GetLength() < CURVE_MIN_RADIUS)
        return;
    const double tolerance = GetDeviceUnit();
    CDRect rect = GeometryClip(clip);
    CArray<CDPoint, CDPoint> ends;
    const int nCount = GetClipEllipseArc(ends, rect, centre, a, b, dAngle, start, end);
    if (nCount < 0)
        return;
    CArray<CDPoint, CDPoint> flat;
    if (nCount == 0) {
        GetEllipseArcPoints(flat, centre, a, b, dAngle, start, end, tolerance);
        DrawPolyline(pDC, flat);
        return;
    }
    for (int i = 0; i + 1 < nCount; i += 2) {
        GetEllipseArcPoints(flat, centre, a, b, dAngle, ends[i], ends[i + 1], tolerance);
        DrawPolyline(pDC, flat);
    }
}

// The clipper numbers the visible control points by the part they belong to;
// each run of one number is a chain of its own.
void CDrawOutput::DrawBezier(CDC* pDC, const CDRect& clip, CArray<CDPoint, CDPoint>& controls)
{
    const double tolerance = GetDeviceUnit();
    CDRect rect = GeometryClip(clip);
    CArray<CDPoint, CDPoint> visible;
    CWordArray parts;
    // Only the sign of the count and its being zero matter here; the loop below runs on the size
    // of visible, with parts read at the same index.
    const int nCount = GetClipSplineCut(rect, controls, visible, parts);
    if (nCount < 0)
        return;
    CArray<CDPoint, CDPoint> flat;
    if (nCount == 0) {
        GetSplinePoint(controls, flat, tolerance);
        DrawPolyline(pDC, flat);
        return;
    }
    CArray<CDPoint, CDPoint> chain;
    INT_PTR i = 0;
    while (i < visible.GetSize()) {
        chain.RemoveAll();
        const WORD nPart = parts[i];
        // Part numbers 1,1,1,1,2,2,2,2 make two chains of four points. Joining them would draw a
        // curve across the hidden gap. The first pass always matches nPart, so the outer loop
        // advances.
        for (; i < visible.GetSize() && parts[i] == nPart; ++i)
            chain.Add(visible[i]);
        // The chains share flat, so a chain with a zero result is skipped instead of drawing
        // whatever flat holds.
        if (GetSplinePoint(chain, flat, tolerance))
            DrawPolyline(pDC, flat);
    }
}

void CDrawOutput::DrawRoundRectangle(CDC* pDC, const CDRect& clip, const CDRect& box, double dAngle,
                                     double dRadius, int nKind)
{
    CDPoint tangents[8];
    CDPoint centres[4];
    GetRdRect(tangents, centres, CDPoint(box.left, box.top), CDPoint(box.right, box.bottom), dRadius, dAngle,
              nKind);
    for (int k = 0; k < 4; ++k) {
        DrawLine(pDC, clip, tangents[2 * k], tangents[2 * k + 1]);
        const CDPoint& edgeEnd = tangents[2 * k + 1];
        // Side k runs from tangent 2k to 2k+1 and its corner goes on to 2k+2; for k = 3 the index
        // 8 wraps to 0 and closes the outline.
        const CDPoint& nextStart = tangents[(2 * k + 2) % 8];
        // The order of the two ends decides which way round the arc runs, so kind 0 swaps them.
        // With equal radii the ellipse is a circle and its angle can stay 0.
        if (nKind != 0)
            DrawEllipseArc(pDC, clip, centres[k], dRadius, dRadius, 0.0, edgeEnd, nextStart);
        else
            DrawEllipseArc(pDC, clip, centres[k], dRadius, dRadius, 0.0, nextStart, edgeEnd);
    }
}

void CDrawOutput::DrawFigure(CDC* pDC, const CDRect& clip, tagFIGURE& figure)
{
    switch (figure.nType) {
    case FIGURE_LINE:
        DrawLine(pDC, clip, figure.p0, figure.p3);
        return;
    case FIGURE_ELLIPSE: {
        const tagELLIPSEOF e = EllipseOf(figure);
        DrawEllipse(pDC, clip, e.centre, e.ra, e.rb, e.theta);
        return;
    }
    case FIGURE_ARC: {
        const tagELLIPSEOF e = EllipseOf(figure);
        // A zero nDirect marks an arc running the other way, so its ends are swapped to suit the
        // single direction DrawEllipseArc takes.
        if (figure.nDirect)
            DrawEllipseArc(pDC, clip, e.centre, e.ra, e.rb, e.theta, figure.p0, figure.p3);
        else
            DrawEllipseArc(pDC, clip, e.centre, e.ra, e.rb, e.theta, figure.p3, figure.p0);
        return;
    }
    case FIGURE_BEZIER: {
        CArray<CDPoint, CDPoint> controls;
        GetBezierParas(figure, controls);
        DrawBezier(pDC, clip, controls);
        return;
    }
    default:
        return;
    }
}
