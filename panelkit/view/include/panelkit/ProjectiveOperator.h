#pragma once
// Distorting one element in perspective: a press on a corner handle of a selected element
// makes its bounding rectangle a quadrilateral whose corners are dragged one at a time as
// long as it stays convex. Each release replaces the element by the outline it had when it
// was picked, mapped into the quadrilateral, as one undo step.
#include <panelkit/Operator.h>

#include <geomstore/RingArray.h>

class PANELKIT_API CPerspectiveOperator : public COperator {
public:
    CPerspectiveOperator();
    CPerspectiveOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator);

    void OnLButtonDown(CShowView* pView, UINT nFlags, CDPoint point) override;
    void OnMouseMove(CShowView* pView, UINT nFlags, CDPoint point) override;
    void OnLButtonUp(CShowView* pView, UINT nFlags, CDPoint point) override;
    int OnRButtonDown(CShowView* pView, UINT nFlags, CDPoint point) override;
    void OnDraw(CDC* pDC) override;
    void OnPaint(CDC* pDC, CDRect clip) override;
    void EndOperator(int nFromOutside) override;

    // Picks the corner nearest to the point (the lower index on a tie) and returns its distance.
    double GetNearKeyPos(CDPoint point);

    const CDPoint* GetCorners() const { return m_Corners; }
    int GetEleID() const { return m_nNewEle; }

protected:
    // The quadrilateral stays strictly convex: each diagonal has the other two corners
    // strictly on opposite sides.
    int IsConvex() const;
    void DrawQuadrangle(CDC* pDC, const CDRect& clip);
    void ReplaceElement();

    CRingArray m_Rings;
    CDPoint m_Corners[4];
    int m_nCorner;
    int m_bDragging;
};
