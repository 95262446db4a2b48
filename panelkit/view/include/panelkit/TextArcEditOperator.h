#pragma once
// The text-on-curve tool: edits the layout of a text block laid along a curve by dragging
// grips: the start and end of the stretch of curve that carries the text (they slide along
// the curve), a centre grip, and a direction handle per character. Each release hands the
// changed layout to the text set, which lays the block out again.
#include <panelkit/Operator.h>

#include <classlib/Array.h>
#include <geomstore/ElementRecords.h>
#include <geomstore/FigureArray.h>

// Grips.
enum { TEXTARC_NONE = 0, TEXTARC_START = 1, TEXTARC_END = 2, TEXTARC_CENTRE = 3, TEXTARC_DIRECTION = 4 };

class PANELKIT_API CTextArcEditOperator : public COperator {
public:
    CTextArcEditOperator();
    CTextArcEditOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator);
    ~CTextArcEditOperator() override;

    void OnLButtonDown(CShowView* pView, UINT nFlags, CDPoint point) override;
    void OnMouseMove(CShowView* pView, UINT nFlags, CDPoint point) override;
    void OnLButtonUp(CShowView* pView, UINT nFlags, CDPoint point) override;
    int OnRButtonDown(CShowView* pView, UINT nFlags, CDPoint point) override;
    void OnDraw(CDC* pDC) override;
    void OnPaint(CDC* pDC, CDRect clip) override;
    int CanbeChangeView() override;
    void EndOperator(int nFromOutside) override;

    void SetInitTextID(int nElement, int nBlock);

    // The grips where they are shown, in page millimetres.
    CDPoint GetCentreGrip();
    CDPoint GetStartGrip();
    CDPoint GetEndGrip();
    // The direction handle of a character; 0 when it has none.
    int GetDirectionGrip(int nChar, CDPoint& grip);
    int GetMode() const { return m_nMode; }

private:
    void ReadCurveData();
    void GetCursorPos(CDPoint& point);
    void DrawMovePoint(CDC* pDC, CDRect& clip);
    void StartLayoutEdit();
    double GripSize();

    CFigureArray m_Curve;
    int m_nBlock;
    int m_nElement;
    CDPoint m_MovePoint;
    int m_nMode;
    int m_nChar;
    CArray<CDPoint, CDPoint> m_BasePoints;
    CArray<CDPoint, CDPoint> m_Directions;
    tagCURVELAYOUTPARA m_Layout;
};
