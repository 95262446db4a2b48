#pragma once
// The rectangle tools and the base of every tool that starts from a dragged box (the ellipse
// by its frame, the rectangle cut, the table sized by dragging). The box is dragged from
// corner to corner, Shift making it square; under rotate style 0 a further drag turns it.
#include <panelkit/Operator.h>

#include <geomath/DPoint.h>

class PANELKIT_API CRectOperator : public COperator {
public:
    CRectOperator();
    CRectOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator);

    void SaveDownData(CDPoint point) override;
    void SaveUpData(CDPoint point) override;
    void SaveMoveData(CDPoint point) override;
    void OnDraw(CDC* pDC) override;
    void OnPaint(CDC* pDC, CDRect clip) override;
    void EndOperator(int nFromOutside) override;
    void StartOperator() override;
    void StartTrack() override;
    void EndTrack() override;
    void JumpTrack() override;

protected:
    // The second corner at the point, squared while Shift is held.
    void SetSecondCorner(CDPoint point);
    // The direction from the box's centre to the point.
    void SetAngleTowards(CDPoint point);
    int CornersCoincide() const;
    // The box as dragged: first corner left and top, not normalised.
    CDRect DraggedBox() const;
    // The stage after which the shape is complete: one drag less when the rotate style
    // leaves out the turning stage.
    int LastStage(int nStages) const;

    CDPoint m_FirstCorner;
    CDPoint m_SecondCorner;
    double m_dAngle;
};

// A rectangle whose corners are rounded (kind 1) or cut in by quarter circles (kind 0); the
// second drag sets the corner radius from the pointer's x.
class PANELKIT_API CRoundRectOperator : public CRectOperator {
public:
    CRoundRectOperator();
    CRoundRectOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator, int nKind);

    void SaveDownData(CDPoint point) override;
    void SaveMoveData(CDPoint point) override;
    void OnDraw(CDC* pDC) override;
    void OnPaint(CDC* pDC, CDRect clip) override;
    void EndOperator(int nFromOutside) override;
    void StartTrack() override;
    void EndTrack() override;
    void JumpTrack() override;

protected:
    void SetRadiusFrom(CDPoint point);
    void TakePoint(CDPoint point);
    void DrawRounded(CDC* pDC, const CDRect& clip, double dAngle);
    void EndIfComplete();

    int m_nKind;
    double m_dRadius;
};
