#pragma once
// Tools that change how the design view shows the page, never the document: zoom to a
// dragged rectangle, zoom about a clicked point by a factor of 2 either way, and move a
// clicked point to the middle of the window. Each acts at the button release and stays the
// current tool for the next click. A larger show scale shows the page larger, so the
// "out" tool magnifies and the "in" tool reduces.
#include <panelkit/Operator.h>

class PANELKIT_API CZoomRectOperator : public COperator {
public:
    CZoomRectOperator();
    CZoomRectOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator);

    void SaveDownData(CDPoint point) override;
    void SaveMoveData(CDPoint point) override;
    void SaveUpData(CDPoint point) override;
    void OnDraw(CDC* pDC) override;
    void OnPaint(CDC* pDC, CDRect clip) override;
    void EndOperator(int nFromOutside) override;
    void StartOperator() override;
    void EndTrack() override;
    void JumpTrack() override;

protected:
    // The rectangle spanned by the press and the current point, normalised.
    CDRect GetDragRect() const;
    int PointsCoincide() const;

    CDPoint m_DownPoint;
    CDPoint m_CurrPoint;
};

// Halves the show scale about the release point.
class PANELKIT_API CZoomIn2Operator : public COperator {
public:
    CZoomIn2Operator();
    CZoomIn2Operator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator);

    void SaveDownData(CDPoint point) override;
    void SaveMoveData(CDPoint point) override;
    void SaveUpData(CDPoint point) override;
    void EndOperator(int nFromOutside) override;
    void EndTrack() override;

protected:
    // 1 once per finished drag: the finished flag is taken back.
    int TakeFinished();

    CDPoint m_Point;
};

// Doubles the show scale about the release point.
class PANELKIT_API CZoomOut2Operator : public CZoomIn2Operator {
public:
    using CZoomIn2Operator::CZoomIn2Operator;

    void EndOperator(int nFromOutside) override;
};

// Moves the release point to the middle of the window.
class PANELKIT_API CZoomMoveOperator : public CZoomIn2Operator {
public:
    using CZoomIn2Operator::CZoomIn2Operator;

    void EndOperator(int nFromOutside) override;
};
