#pragma once
// What the drawing tools share in their drawing slots and their end: the pens of the rubber
// band and of the settled state, and the graph set new figures go to.
#include "RubberPen.h"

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

inline CGraphSet* ToolGraphSet(CSingleEleDoc* pDoc)
{
    return pDoc->m_ItemPool.GetGraphSet();
}

// An ellipse as the tools hand it to the renderer and the graph set: centre, larger
// semi-axis, smaller semi-axis, and the direction of the larger one.
struct tagTOOLELLIPSE {
    CDPoint centre;
    double a;
    double b;
    double angle;
};

// The points where the rays from the centre through the two given points meet the ellipse.
void GetToolArcEnds(const tagTOOLELLIPSE& ellipse, CDPoint from, CDPoint to, CDPoint& start, CDPoint& end);
void DrawToolEllipse(CDrawOutput* pOutput, CDC* pDC, const CDRect& clip, const tagTOOLELLIPSE& ellipse);
void DrawToolArc(CDrawOutput* pOutput, CDC* pDC, const CDRect& clip, const tagTOOLELLIPSE& ellipse, CDPoint start,
                 CDPoint end);
// The sides of a sector: from the centre to the start and from the end back to the centre.
void DrawSectorSides(CDrawOutput* pOutput, CDC* pDC, const CDRect& clip, CDPoint centre, CDPoint start, CDPoint end);
