#pragma once
// Turning and slanting one element by its handles: the corner handles rotate it about the
// pivot, the side middles slant it vertically, the top and bottom middles horizontally, and
// the pivot mark can be dragged elsewhere. Each release that changed the element is one
// undo step; the handles stay up for further drags until the tool ends.
#include <panelkit/Operator.h>

#include <geomath/DRect.h>
#include <geomath/Matric.h>
#include <geomstore/RingArray.h>

// A slant steeper than this would stretch the element towards infinity: the slant factor is
// held within the tangent of this angle.
const double TRANS2D_MAX_SLANT_DEGREES = 85.0;

class PANELKIT_API CTrans2DOperator : public COperator {
public:
    CTrans2DOperator();
    CTrans2DOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator);

    void OnLButtonDown(CShowView* pView, UINT nFlags, CDPoint point) override;
    void OnMouseMove(CShowView* pView, UINT nFlags, CDPoint point) override;
    void OnLButtonUp(CShowView* pView, UINT nFlags, CDPoint point) override;
    int OnRButtonDown(CShowView* pView, UINT nFlags, CDPoint point) override;
    void OnDraw(CDC* pDC) override;
    void OnPaint(CDC* pDC, CDRect clip) override;
    int CanbeChangeView() override;
    void EndOperator(int nFromOutside) override;
    void SetCursorByPosition(CDPoint point) override;

    // The element and its bounding rectangle; the pivot goes to the rectangle's centre.
    void SetInitIDAndRect(int nID, CDRect& rect);

    // The transformation of a drag from the start point to the point for the handle.
    CMatric GetDragMatric(int nCode, CDPoint point) const;
    const CDPoint& GetPivot() const { return m_Pivot; }

protected:
    // The element's rectangle grown by a handle on every side: the handles sit on it.
    CDRect HandleRect() const;
    int HitCode(CDPoint point) const;
    void DrawBitmap(CDC* pDC, int nCode, CDPoint point);
    // The outline moved by the drag to the current point, dashed green, drawn twice to erase.
    void DrawDragOutline(CDC* pDC, const CDRect& clip);
    void ReadElement();
    void RefreshView();

    int m_nEleID;
    CDRect m_Rect;
    int m_nDragCode;
    CDPoint m_StartPoint;
    CDPoint m_CurrPoint;
    CDPoint m_Pivot;
    CRingArray m_Rings;
};
