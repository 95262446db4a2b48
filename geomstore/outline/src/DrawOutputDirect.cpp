// Direct drawers of the renderer: they map page geometry and draw on the given
// device context at once, without the polyline buffer. Straight-edged shapes
// are drawn edge by edge, each edge clipped on its own.
#include <geomstore/DrawOutput.h>

#include <classlib/Gdi.h>
#include <geomath/Clip.h>
#include <geomath/ShapePoints.h>

namespace {

// A full turn as the shape builders write it.
const double SHAPE_FULL_TURN = 6.2831853;
const double SHAPE_HALF_TURN = 3.14159265;
const double SHAPE_MIN_RADIUS = 0.00001;

} // namespace

void CDrawOutput::DrawHandle(CDC* pDC, const CDRect& clip, CDPoint centre, double dSide)
{
    const double half = dSide / 2;
    CDRect square(centre.x - half, centre.y - half, centre.x + half, centre.y + half);
    CDRect visible;
    // A handle that crosses the clip edge is drawn as a smaller closed rectangle, not as an open
    // outline; one wholly outside is skipped.
    if (!visible.IntersectRect(square, GeometryClip(clip)))
        return;
    pDC->Rectangle(PPtoCP(visible));
}

void CDrawOutput::DrawLine(CDC* pDC, const CDRect& clip, CDPoint from, CDPoint to)
{
    // The clip moves from and to onto the visible part of the segment. Both are copies, so the
    // caller's points keep their values.
    if (!GetLineClip(GeometryClip(clip), from, to))
        return;
    const CPoint start = PPtoCP(from);
    const CPoint end = PPtoCP(to);
    pDC->MoveTo(start);
    // GDI leaves out the end pixel of LineTo, so a segment whose ends map to one device point
    // draws nothing.
    pDC->LineTo(end);
}

void CDrawOutput::DrawRectangle(CDC* pDC, const CDRect& clip, const CDRect& box)
{
    const CDPoint topLeft(box.left, box.top);
    const CDPoint bottomLeft(box.left, box.bottom);
    const CDPoint bottomRight(box.right, box.bottom);
    const CDPoint topRight(box.right, box.top);
    // Each edge starts where the last one ended, and clipping them singly adds no line along the
    // clip border.
    DrawLine(pDC, clip, topLeft, bottomLeft);
    DrawLine(pDC, clip, bottomLeft, bottomRight);
    DrawLine(pDC, clip, bottomRight, topRight);
    DrawLine(pDC, clip, topRight, topLeft);
}

void CDrawOutput::DrawFrame(CDC* pDC, const CDRect& clip, const CDRect& box)
{
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    const HPEN hOldPen = pDC->SelectObject(&pen);
    DrawRectangle(pDC, clip, box);
    // The old pen must return before the local one goes out of scope, because a pen still selected
    // into a context must not be deleted.
    pDC->SelectObject(hOldPen);
}

void CDrawOutput::DrawSlantRectangle(CDC* pDC, const CDRect& clip, const CDRect& box, double dSlant)
{
    CDPoint corners[4];
    GetSlantRectVertex(corners, CDPoint(box.left, box.top), CDPoint(box.right, box.bottom), dSlant);
    for (int i = 0; i < 4; ++i)
        DrawLine(pDC, clip, corners[i], corners[(i + 1) % 4]);
}

void CDrawOutput::DrawPolyline(CDC* pDC, const CDRect& clip, CArray<CDPoint, CDPoint>& points)
{
    for (INT_PTR i = 0; i + 1 < points.GetSize(); ++i)
        DrawLine(pDC, clip, points[i], points[i + 1]);
}

void CDrawOutput::DrawPolylon(CDC* pDC, const CDRect& clip, CArray<CDPoint, CDPoint>& points)
{
    const INT_PTR n = points.GetSize();
    // Two points pass this test and give one segment drawn there and back.
    if (n < 2)
        return;
    DrawPolyline(pDC, clip, points);
    DrawLine(pDC, clip, points[n - 1], points[0]);
}

void CDrawOutput::DrawRegPolygon(CDC* pDC, const CDRect& clip, CDPoint centre, CDPoint corner, int nCorners)
{
    CArray<CDPoint, CDPoint> points;
    points.SetSize(0, nCorners > 0 ? nCorners + 1 : 2);
    points.Add(corner);
    CDPoint v = corner - centre;
    for (int i = 1; i < nCorners; ++i) {
        // Each corner is turned from the one before, so four corners step by about 90 degrees.
        // With nCorners of 1 or less the loop, and with it the division, never runs.
        v = v.GetRotate(SHAPE_FULL_TURN / nCorners);
        points.Add(centre + v);
    }
    // The first corner is added again as given, so rounding gathered over the turns leaves no gap
    // at the close.
    points.Add(corner);
    DrawPolyline(pDC, clip, points);
}

void CDrawOutput::DrawStar(CDC* pDC, const CDRect& clip, CDPoint centre, CDPoint tip, int nTips, double dInner)
{
    CArray<CDPoint, CDPoint> points;
    points.SetSize(0, nTips > 0 ? 2 * nTips + 1 : 1);
    points.Add(tip);
    CDPoint v = tip - centre;
    const double radius = v.GetLength();
    const double half = SHAPE_HALF_TURN / nTips;
    for (int i = 0; i < nTips; ++i) {
        // Every pass adds an inner point and then the next tip: five tips turn 36 degrees at a
        // time and make 11 points, the last falling back on the first tip to within rounding.
        const CDPoint w = v.GetRotate(half);
        // w keeps the length of the tip radius, so this factor brings it to dInner: radius 10 and
        // dInner 4 give 0.4, a point 4 from the centre. The threshold avoids dividing by a radius
        // near zero.
        const double inner = radius < SHAPE_MIN_RADIUS ? dInner : dInner / radius;
        points.Add(centre + w * inner);
        v = w.GetRotate(half);
        points.Add(centre + v);
    }
    DrawPolyline(pDC, clip, points);
}

// Maps the points as they are, without clipping, and draws them in one GDI call.
void CDrawOutput::DrawPolyline(CDC* pDC, CArray<CDPoint, CDPoint>& points)
{
    const INT_PTR n = points.GetSize();
    if (n < 2)
        return;
    HGLOBAL hBlock = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<SIZE_T>(n) * sizeof(POINT));
    if (!hBlock)
        return;
    // A moveable block has no usable address until it is locked. If the lock fails nothing is
    // drawn, but the block is still freed below.
    POINT* pDevice = static_cast<POINT*>(GlobalLock(hBlock));
    if (pDevice) {
        for (INT_PTR i = 0; i < n; ++i)
            pDevice[i] = PPtoCP(points[i]);
        pDC->Polyline(pDevice, static_cast<int>(n));
        GlobalUnlock(hBlock);
    }
    GlobalFree(hBlock);
}
