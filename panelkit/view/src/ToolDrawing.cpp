#include "ToolDrawing.h"

#include <geomath/Intersect.h>

void GetToolArcEnds(const tagTOOLELLIPSE& ellipse, CDPoint from, CDPoint to, CDPoint& start, CDPoint& end)
{
    GetEArcRealPoint(start, ellipse.centre, ellipse.a, ellipse.b, ellipse.angle, from);
    GetEArcRealPoint(end, ellipse.centre, ellipse.a, ellipse.b, ellipse.angle, to);
}

void DrawToolEllipse(CDrawOutput* pOutput, CDC* pDC, const CDRect& clip, const tagTOOLELLIPSE& ellipse)
{
    pOutput->DrawEllipse(pDC, clip, ellipse.centre, ellipse.a, ellipse.b, ellipse.angle);
}

void DrawToolArc(CDrawOutput* pOutput, CDC* pDC, const CDRect& clip, const tagTOOLELLIPSE& ellipse, CDPoint start,
                 CDPoint end)
{
    pOutput->DrawEllipseArc(pDC, clip, ellipse.centre, ellipse.a, ellipse.b, ellipse.angle, start, end);
}

void DrawSectorSides(CDrawOutput* pOutput, CDC* pDC, const CDRect& clip, CDPoint centre, CDPoint start, CDPoint end)
{
    pOutput->DrawLine(pDC, clip, centre, start);
    pOutput->DrawLine(pDC, clip, end, centre);
}
