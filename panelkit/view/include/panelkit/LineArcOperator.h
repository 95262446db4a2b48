#pragma once
// Continuous drawing: one outline of lines and circular arcs joined end to end. The first
// press fixes the start; every further press, drag and release adds one segment of the chosen
// style. The main program's sub-commands choose the style, close the outline or end it
// (SetDrawStyle); when the tool ends, the segments become one graph.
#include <panelkit/Operator.h>

#include <geomstore/FigureArray.h>

// Segment styles, and the sub-commands of SetDrawStyle after them.
enum {
    LINEARC_AUTO = -1,
    LINEARC_HORIZONTAL = 0,
    LINEARC_VERTICAL = 1,
    LINEARC_FREE = 2,
    LINEARC_THREEPOINT = 3,
    LINEARC_TANGENT = 4,
    LINEARC_CLOSE = 5,
    LINEARC_OPEN = 6,
    LINEARC_END = 7
};

class PANELKIT_API CLineArcOperator : public COperator {
public:
    CLineArcOperator();
    CLineArcOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator);

    int OnRButtonDown(CShowView* pView, UINT nFlags, CDPoint point) override;
    void SaveDownData(CDPoint point) override;
    void SaveUpData(CDPoint point) override;
    void SaveMoveData(CDPoint point) override;
    void OnDraw(CDC* pDC) override;
    void OnPaint(CDC* pDC, CDRect clip) override;
    void EndOperator(int nFromOutside) override;
    void StartOperator() override;

    // A style (0 to 4), close (5), open (6) or end (7 and above). Nonzero: the outline is
    // complete and the main program ends the tool.
    int SetDrawStyle(int n);

    // The segment style and the close flag; the main program sets them after creating the tool.
    int m_nDrawStyle;
    int m_bClose;

protected:
    void AppendLine(const CDPoint& from, const CDPoint& to);
    // The arc from the end point through the press point to the target, or a line when the
    // three points lie in one line.
    void AppendThreePointArc();
    void AppendTangentArc();
    void DrawPath(CDC* pDC, const CDRect& clip);
    void DrawPending(CDC* pDC, const CDRect& clip);

    CFigureArray m_Path;
    CDPoint m_MovePoint;
    int m_bNewPath;
    CDPoint m_EndPoint;
    CDPoint m_TargetPoint;
    int m_bArcPending;
    CDPoint m_ThroughPoint;
};
