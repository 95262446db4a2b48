#pragma once
// The tool of one drag on the handles of a selected element: it moves the element, the whole
// selection or a copy of it, or stretches it from one of its eight handles, with a dashed
// rubber rectangle on the screen and the rectangle's size reported to the main window after
// every move. The view makes one per press on a handle, gives it the rectangles of the other
// selected elements to carry along, and deletes it after the release; the view's move and
// stretch hooks carry out the result.
#include <panelkit/PanelkitApi.h>

#include <geomath/DPoint.h>
#include <geomath/DRect.h>

#include <windows.h>

class CBaseDoc;
class CDC;
class CShowView;

class PANELKIT_API CRectEditTool final {
public:
    CRectEditTool();
    // nKind is the hit code of the press against the key element's rectangle.
    CRectEditTool(CShowView* pView, CBaseDoc* pDoc, int nKeyID, CDRect* pRect, int nKind);
    ~CRectEditTool();
    CRectEditTool(const CRectEditTool&) = delete;
    CRectEditTool& operator=(const CRectEditTool&) = delete;

    virtual void OnLButtonDown(CShowView* pView, UINT nFlags, CDPoint point);
    virtual void OnMouseMove(CShowView* pView, UINT nFlags, CDPoint point);
    virtual void OnLButtonUp(CShowView* pView, UINT nFlags, CDPoint point);
    virtual int OnRButtonDown(CShowView* pView, UINT nFlags, CDPoint point);
    virtual void OnDraw(CDC* pDC);
    virtual void SaveDownData(CDPoint point);
    virtual void SaveUpData(CDPoint point);
    virtual void SaveMoveData(CDPoint point);
    virtual void EndOperator(int bDone);

    // Room for n rectangles of the other selected elements; the owner writes them into
    // m_pRelativeRect and their number into m_nRelativeNum, at most n.
    void SetRelativeRectNumbers(int n);
    // Where a rectangle of another selected element goes with the drag as it stands.
    CDRect ChangeRelativeRect(CDRect& rect);
    // The fixed point and the factors of the stretch as it stands.
    void GetStretchPara(CDPoint& base, double& dScaleX, double& dScaleY);

    int m_nRelativeNum;
    int m_nRelativeMax;
    CDRect* m_pRelativeRect;

protected:
    int IsMoveKind() const;
    int IsCornerKind() const;
    void MoveCorners(CDPoint point);
    void FreeRelativeRects();
    // Draws the rubber band on the view once: a second call takes it off.
    void DrawOnView();
    void FinishDrag();
    void FinishClick();
    // The main window told what is selected now.
    void ResetViewParas();

    CShowView* m_pView;
    CBaseDoc* m_pDoc;
    int m_nKeyID;
    CDRect m_CurrRect;
    int m_nKind;
    CDPoint m_DownPoint;
    CDPoint m_CurrPoint;
    CDRect m_StartRect;
    CDPoint m_MovingCorner;
    CDPoint m_FixedCorner;
    int m_bConstrain;
    int m_bAllSelected;
};
