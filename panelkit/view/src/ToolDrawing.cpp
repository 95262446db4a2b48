/*
 * Passes a tool's ellipse record on to the draw output for display and to the graph set for the
 * figure added to a page. Both routes hand over the same centre, a, b and angle, so the shape
 * shown and the shape stored agree.
 */
#include "ToolDrawing.h"

#include <geomath/Intersect.h>

void GetToolArcEnds(const tagTOOLELLIPSE& ellipse, CDPoint from, CDPoint to, CDPoint& start, CDPoint& end)
{
    // For a circle of radius 5 about (0, 0), from = (10, 0) gives start = (5, 0).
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

void DrawArcSides(CDrawOutput* pOutput, CDC* pDC, const CDRect& clip, const tagTOOLELLIPSE& ellipse, CDPoint start,
                  CDPoint end, int nKind)
{
    if (nKind == GRAPH_SECTOR) {
        // The radii run from the centre to start and from end to the centre, so together with the
        // arc they close the outline.
        pOutput->DrawLine(pDC, clip, ellipse.centre, start);
        pOutput->DrawLine(pDC, clip, end, ellipse.centre);
    } else if (nKind == GRAPH_SEGMENT) {
        pOutput->DrawLine(pDC, clip, start, end);
    }
}

int AddToolEllipse(CGraphSet& graphs, int nPage, const tagTOOLELLIPSE& ellipse, tagELEATTRIBUTE* pAttr)
{
    // A copy, so that the call gets a centre of its own while the caller's ellipse stays const.
    CDPoint centre = ellipse.centre;
    return graphs.AddEllipse(nPage, centre, ellipse.a, ellipse.b, ellipse.angle, pAttr);
}

int AddToolArc(CGraphSet& graphs, int nPage, const tagTOOLELLIPSE& ellipse, CDPoint start, CDPoint end, int nKind,
               int nDirect, tagELEATTRIBUTE* pAttr)
{
    CDPoint centre = ellipse.centre;
    return graphs.AddArc(nPage, centre, ellipse.a, ellipse.b, ellipse.angle, start, end, nKind, nDirect, pAttr);
}
