#pragma once
// Ellipses and the figures cut from them between two directions: the open arc, the sector
// (closed through the centre) and the segment (closed by the chord). One family takes the
// ellipse from a dragged frame, the other from a centre and two radii; under rotate style 0
// each gets a drag that turns the ellipse, before the drag that picks the arc's ends.
#include <panelkit/RectOperators.h>

// An ellipse as the tools hand it to the renderer and the graph set: centre, larger
// semi-axis, smaller semi-axis, and the direction of the larger one (radians).
struct tagTOOLELLIPSE {
    CDPoint centre;
    double a;
    double b;
    double angle;
};

// The ellipse inside a dragged frame; Shift makes it a circle.
class PANELKIT_API CEllipseOperator : public CRectOperator {
public:
    CEllipseOperator();
    CEllipseOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator);

    void OnDraw(CDC* pDC) override;
    void OnPaint(CDC* pDC, CDRect clip) override;
    void EndOperator(int nFromOutside) override;

    // The ellipse of the frame: its larger semi-axis first, along the extra angle (a quarter
    // turn for a frame taller than wide, or square).
    void GetEllipseParas(CDPoint& centre, double& a, double& b, double& dExtraAngle) const;

protected:
    // The frame's ellipse, turned by the rotation angle when bTurned is set.
    void GetFrameEllipse(tagTOOLELLIPSE& ellipse, int bTurned) const;
    void DrawEllipse(CDC* pDC, const CDRect& clip, int bTurned);
    // Adds the frame's ellipse turned by the rotation angle.
    void AddEllipse();
};

// The arc of a frame's ellipse between the directions of two pointer positions.
class PANELKIT_API CArcOperator : public CEllipseOperator {
public:
    CArcOperator();
    CArcOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator);

    void SaveDownData(CDPoint point) override;
    void SaveUpData(CDPoint point) override;
    void SaveMoveData(CDPoint point) override;
    void OnDraw(CDC* pDC) override;
    void OnPaint(CDC* pDC, CDRect clip) override;
    void EndOperator(int nFromOutside) override;
    void StartTrack() override;
    void EndTrack() override;
    void JumpTrack() override;
    // The straight parts between the arc's ends and the centre, in the caller's pen.
    virtual void DrawLine(CDC* pDC, CDRect clip);

    // The turned ellipse and the arc's ends on it, where the rays from the centre through
    // the dragged points meet it.
    int GetArc(tagTOOLELLIPSE& ellipse, CDPoint& start, CDPoint& end);

protected:
    // The full ellipse when the arc's ends were never dragged, else the figure of the kind.
    void EndArc(int nKind);

    CDPoint m_ArcStart;
    CDPoint m_ArcEnd;
};

class PANELKIT_API CFanShapeOperator : public CArcOperator {
public:
    using CArcOperator::CArcOperator;

    void EndOperator(int nFromOutside) override;
    void DrawLine(CDC* pDC, CDRect clip) override;
};

class PANELKIT_API CBowShapeOperator : public CArcOperator {
public:
    using CArcOperator::CArcOperator;

    void EndOperator(int nFromOutside) override;
    void DrawLine(CDC* pDC, CDRect clip) override;
};

// The ellipse about a pressed centre: the first drag gives a circle, the second the other
// radius; before rotation the first radius lies along x.
class PANELKIT_API CEllpCenterOperator : public COperator {
public:
    CEllpCenterOperator();
    CEllpCenterOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator);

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

    // The larger radius first, along the extra angle.
    void GetEllipseParas(double& a, double& b, double& dExtraAngle) const;

protected:
    enum { SHAPE_CIRCLE, SHAPE_ELLIPSE, SHAPE_TURNED };
    // A circle of the first radius, the ellipse along the axes, or the ellipse turned.
    void GetShape(tagTOOLELLIPSE& ellipse, int nShape) const;
    void DrawShape(CDC* pDC, const CDRect& clip, int nShape);
    void AddEllipse();

    CDPoint m_Center;
    double m_dRadius1;
    double m_dRadius2;
    double m_dAngle;
};

class PANELKIT_API CArcCenterOperator : public CEllpCenterOperator {
public:
    CArcCenterOperator();
    CArcCenterOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator);

    void SaveDownData(CDPoint point) override;
    void SaveUpData(CDPoint point) override;
    void OnDraw(CDC* pDC) override;
    void OnPaint(CDC* pDC, CDRect clip) override;
    void EndOperator(int nFromOutside) override;
    void StartTrack() override;
    void EndTrack() override;
    void JumpTrack() override;
    virtual void DrawLine(CDC* pDC, CDRect clip);

    int GetArc(tagTOOLELLIPSE& ellipse, CDPoint& start, CDPoint& end);

protected:
    void EndArc(int nKind);

    CDPoint m_ArcStart;
    CDPoint m_ArcEnd;
};

class PANELKIT_API CFanCenterOperator : public CArcCenterOperator {
public:
    using CArcCenterOperator::CArcCenterOperator;

    void EndOperator(int nFromOutside) override;
    void DrawLine(CDC* pDC, CDRect clip) override;
};

class PANELKIT_API CBowCenterOperator : public CArcCenterOperator {
public:
    using CArcCenterOperator::CArcCenterOperator;

    void EndOperator(int nFromOutside) override;
    void DrawLine(CDC* pDC, CDRect clip) override;
};
