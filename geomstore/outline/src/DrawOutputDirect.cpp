// Direct drawers of the renderer: they map page geometry and draw on the given
// device context at once, without the polyline buffer.
#include <geomstore/DrawOutput.h>

#include <classlib/Gdi.h>
#include <geomath/Clip.h>

void CDrawOutput::DrawHandle(CDC* pDC, const CDRect& clip, CDPoint centre, double dSide)
{
    const double half = dSide / 2;
    CDRect square(centre.x - half, centre.y - half, centre.x + half, centre.y + half);
    CDRect visible;
    if (!visible.IntersectRect(square, clip))
        return;
    pDC->Rectangle(PPtoCP(visible));
}

void CDrawOutput::DrawLine(CDC* pDC, const CDRect& clip, CDPoint from, CDPoint to)
{
    if (!GetLineClip(clip, from, to))
        return;
    const CPoint start = PPtoCP(from);
    const CPoint end = PPtoCP(to);
    pDC->MoveTo(start);
    pDC->LineTo(end);
}
