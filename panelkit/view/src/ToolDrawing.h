#pragma once
// What the drawing tools share in their drawing slots: the pens of the rubber band and of
// the settled state, and the ellipses, arcs and sides of the ellipse and arc families.
#include "RubberPen.h"

#include <panelkit/EllipseOperators.h>
#include <panelkit/ShowView.h>
#include <panelkit/SingleEleDoc.h>

#include <itempool/GraphSet.h>

// The rubber band of a drag: dashed black, so that drawing it again takes it off.
class CBandPen : public CRubberPen {
public:
    explicit CBandPen(CDC* pDC) : CRubberPen(pDC, PS_DASH, RGB(0, 0, 0)) {}
};

// The state after a drag: solid in the current palette colour, which on white paper looks
// like the figure that will be added.
class COverlayPen : public CRubberPen {
public:
    COverlayPen(CDC* pDC, CShowView* pView) : CRubberPen(pDC, PS_SOLID, pView->GetCurColor()) {}
};

// The points where the rays from the centre through the two given points meet the ellipse.
void GetToolArcEnds(const tagTOOLELLIPSE& ellipse, CDPoint from, CDPoint to, CDPoint& start, CDPoint& end);
void DrawToolEllipse(CDrawOutput* pOutput, CDC* pDC, const CDRect& clip, const tagTOOLELLIPSE& ellipse);
void DrawToolArc(CDrawOutput* pOutput, CDC* pDC, const CDRect& clip, const tagTOOLELLIPSE& ellipse, CDPoint start,
                 CDPoint end);
// The straight parts of an arc figure of the kind: the radii of a sector, the chord of a
// segment, none of an open arc.
void DrawArcSides(CDrawOutput* pOutput, CDC* pDC, const CDRect& clip, const tagTOOLELLIPSE& ellipse, CDPoint start,
                  CDPoint end, int nKind);
int AddToolEllipse(CGraphSet& graphs, int nPage, const tagTOOLELLIPSE& ellipse, tagELEATTRIBUTE* pAttr);
// The figure of the kind from start to end, with growing angle unless nDirect is 0.
int AddToolArc(CGraphSet& graphs, int nPage, const tagTOOLELLIPSE& ellipse, CDPoint start, CDPoint end, int nKind,
               int nDirect, tagELEATTRIBUTE* pAttr);

// The preview of an arc tool: the arc it would make (GetArc gives its ellipse and its ends
// with growing angle, or 0 when there is none), then its straight parts (DrawLine).
template <class ArcTool>
void DrawArcPreview(ArcTool& tool, CDrawOutput* pOutput, CDC* pDC, const CDRect& clip)
{
    tagTOOLELLIPSE ellipse;
    CDPoint start;
    CDPoint end;
    if (!tool.GetArc(ellipse, start, end))
        return;
    DrawToolArc(pOutput, pDC, clip, ellipse, start, end);
    tool.DrawLine(pDC, clip);
}

// The DrawLine of the sector and segment tools of every family.
template <class ArcTool>
void DrawArcToolSides(ArcTool& tool, CDrawOutput* pOutput, CDC* pDC, const CDRect& clip, int nKind)
{
    tagTOOLELLIPSE ellipse;
    CDPoint start;
    CDPoint end;
    if (tool.GetArc(ellipse, start, end))
        DrawArcSides(pOutput, pDC, clip, ellipse, start, end, nKind);
}
