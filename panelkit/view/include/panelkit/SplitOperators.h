#pragma once
// The split tools: the selected elements are cut into the parts that lie inside a pattern
// of parallel strips, of sectors between rays from a centre, or of concentric circles. The
// pattern follows the mouse while the button is held and is applied where it is released;
// the tool stays current for further clicks. The split commands fill the public values
// from their dialogs (angles in radians) and the selection's bounding rectangle.
#include <panelkit/LineOperators.h>

#include <geomath/DRect.h>

class CFigureArray;
class CRingArray;

// The largest distance from the point to a corner of the rectangle.
PANELKIT_API double GetDistRectToPoint(CDRect rect, CDPoint point);

// The drag of the split tools: the pattern is centred on the end point, which follows the
// mouse; a click without a drag applies it at the click.
class PANELKIT_API CSplitOperator : public CPointPlaceOperator {
public:
    CSplitOperator();
    CSplitOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator);
    ~CSplitOperator() override;

    void OnDraw(CDC* pDC) override;
    void OnPaint(CDC* pDC, CDRect clip) override;
    void EndOperator(int nFromOutside) override;

    // The pattern for the current end point; empty when its spacings cannot make one.
    virtual void GetSuitableRing(CRingArray& rings) = 0;

    CDRect slctRect;

protected:
    void DrawPattern(CDC* pDC, const CDRect& clip);
};

class PANELKIT_API CPalSplitOperator : public CSplitOperator {
public:
    CPalSplitOperator();
    CPalSplitOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator);
    ~CPalSplitOperator() override;

    void GetSuitableRing(CRingArray& rings) override;
    // The four lines of one strip given in the frame of the strips.
    void GetRealFigArray(CFigureArray& out, CDRect& strip, CDPoint& centre, double dAngle);

    double angle;
    double interval1;
    double interval2;
};

class PANELKIT_API CRaySplitOperator : public CSplitOperator {
public:
    CRaySplitOperator();
    CRaySplitOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator);
    ~CRaySplitOperator() override;

    void GetSuitableRing(CRingArray& rings) override;

    double startAngle;
    double intervalAngle1;
    double intervalAngle2;
};

class PANELKIT_API CRingSplitOperator : public CSplitOperator {
public:
    CRingSplitOperator();
    CRingSplitOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator);
    ~CRingSplitOperator() override;

    void OnPaint(CDC* pDC, CDRect clip) override;
    void GetSuitableRing(CRingArray& rings) override;

    double startRadius;
    double interval1;
    double interval2;
    int evenCount;
};
