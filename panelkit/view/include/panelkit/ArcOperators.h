#pragma once
// Circles and circular arcs, sectors and segments through three points, and quick arcs fitted
// to a dragged rectangle. Through three points: a drag from the first point to the second,
// then a drag that places the third; the right button after the first drag ends the figure
// on the circle that has the first two points as its diameter.
#include <panelkit/EllipseOperators.h>
#include <panelkit/LineOperators.h>

class PANELKIT_API CEllp3PtOperator : public COperator {
public:
    CEllp3PtOperator();
    CEllp3PtOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator);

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

    // The circle through the three points; for points in one line or coinciding, the circle
    // on the first two as diameter.
    void GetEllipseParas(CDPoint* pPoints, CDPoint& centre, double& radius);
    // The direction flag of the arc from the first point to the third through the second.
    int GetDirection(CDPoint centre, double radius);

protected:
    // The circle through the three points, which is the one on the first two as diameter
    // until the third is placed (it equals the second till then). Answers whether the three
    // points fix a circle.
    int GetCircle(CDPoint& centre, double& radius);

    CDPoint m_Points[3];
};

// The arc from the first point to the third that passes through the second.
class PANELKIT_API CArc3PtOperator : public CEllp3PtOperator {
public:
    using CEllp3PtOperator::CEllp3PtOperator;

    void OnDraw(CDC* pDC) override;
    void OnPaint(CDC* pDC, CDRect clip) override;
    void EndOperator(int nFromOutside) override;
    virtual void DrawLine(CDC* pDC, CDRect clip);

    void GetStartEndPoint(CDPoint& start, CDPoint& end, int nDirection);
    // The arc as the renderer draws it: its circle and its ends with growing angle; 0 when
    // the points give no circle to draw.
    int GetArc(tagTOOLELLIPSE& ellipse, CDPoint& start, CDPoint& end);

protected:
    // The arc from the first point to the end with the direction flag that makes it pass
    // through the second; 0 when its radius vanishes.
    int GetThreePointArc(CDPoint& centre, double& radius, CDPoint& end, int& nDirection);
    void EndArc(int nKind);
};

class PANELKIT_API CFan3PtOperator : public CArc3PtOperator {
public:
    using CArc3PtOperator::CArc3PtOperator;

    void EndOperator(int nFromOutside) override;
    void DrawLine(CDC* pDC, CDRect clip) override;
};

class PANELKIT_API CBow3PtOperator : public CArc3PtOperator {
public:
    using CArc3PtOperator::CArc3PtOperator;

    void EndOperator(int nFromOutside) override;
    void DrawLine(CDC* pDC, CDRect clip) override;
};

// The circular arc across a dragged rectangle: from the press point to the point at its
// height below or above the pointer, through the middle of the opposite edge.
class PANELKIT_API CArcQuickRectOperator : public CLineOperator {
public:
    using CLineOperator::CLineOperator;

    void OnDraw(CDC* pDC) override;
    void OnPaint(CDC* pDC, CDRect clip) override;
    void EndOperator(int nFromOutside) override;
    virtual void DrawLine(CDC* pDC, CDRect clip);

    // The arc's circle and its ends with growing angle; 0 for a flat rectangle.
    int GetArc(tagTOOLELLIPSE& ellipse, CDPoint& start, CDPoint& end);

protected:
    // The circle and the direction flag of the arc from the press point on.
    int GetArcParas(CDPoint& centre, double& radius);
    // The arc's ends in the order the renderer and the graph set take them (growing angle).
    void GetRealStartEndPoint(CDPoint& start, CDPoint& end, int nDirection);
    // A rectangle less than 0.00001 high or wide has no arc.
    int IsFlat() const;
    void EndArc(int nKind);
};

class PANELKIT_API CFanQuickRectOperator : public CArcQuickRectOperator {
public:
    using CArcQuickRectOperator::CArcQuickRectOperator;

    void EndOperator(int nFromOutside) override;
    void DrawLine(CDC* pDC, CDRect clip) override;
};

class PANELKIT_API CBowQuickRectOperator : public CArcQuickRectOperator {
public:
    using CArcQuickRectOperator::CArcQuickRectOperator;

    void EndOperator(int nFromOutside) override;
    void DrawLine(CDC* pDC, CDRect clip) override;
};
