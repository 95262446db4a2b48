#pragma once
// The straight-line tool and the tools built on its two points: the page split lines that
// divide a page into cutter panels, and the base of the tools that place something where the
// button is let go. A figure tool turns each completed drag into one selected, undoable graph.
#include <panelkit/Operator.h>

#include <geomath/DPoint.h>

// One drag makes one line from the press point; Shift keeps it horizontal, Ctrl vertical.
class PANELKIT_API CLineOperator : public COperator {
public:
    CLineOperator();
    CLineOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator);

    void SaveDownData(CDPoint point) override;
    void SaveUpData(CDPoint point) override;
    void SaveMoveData(CDPoint point) override;
    void OnDraw(CDC* pDC) override;
    void OnPaint(CDC* pDC, CDRect clip) override;
    void EndOperator(int nFromOutside) override;
    void StartOperator() override;
    void StartTrack() override;
    void EndTrack() override;

protected:
    CDPoint m_StartPoint;
    CDPoint m_EndPoint;
};

// What the two page split-line tools share: the line across the page, drawn dashed in red,
// added as a line graph flagged as a panel boundary.
class PANELKIT_API CSplitLineOperator : public CLineOperator {
public:
    CSplitLineOperator();
    CSplitLineOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator);

    void SaveDownData(CDPoint point) override;
    void OnDraw(CDC* pDC) override;
    void OnPaint(CDC* pDC, CDRect clip) override;
    void EndOperator(int nFromOutside) override;

protected:
    void DrawSplitLine(CDC* pDC, const CDRect& clip, COLORREF colour);
    CDRect PageRect() const;

    CDPoint m_SplitStart;
    CDPoint m_SplitEnd;
};

// A split line from the page's left edge to its right edge at the pointer's height.
class PANELKIT_API CHCutLineOperator : public CSplitLineOperator {
public:
    using CSplitLineOperator::CSplitLineOperator;

    void SaveMoveData(CDPoint point) override;
};

// A split line from the page's top to its bottom at the pointer's x; its rubber band is black.
class PANELKIT_API CVCutLineOperator : public CSplitLineOperator {
public:
    using CSplitLineOperator::CSplitLineOperator;

    void SaveMoveData(CDPoint point) override;
    void OnDraw(CDC* pDC) override;
};

// The press and move bodies of the tools that put something at one point (the origin,
// drill points, part fill, pictures and tables, the split patterns): the current point
// follows the pointer and the press point keeps the position before it, so that a drag
// moves the marker from one pointer position to the next. The first move erases with
// OnDraw, since nothing was painted at the press.
class PANELKIT_API CPointPlaceOperator : public CLineOperator {
public:
    CPointPlaceOperator();
    CPointPlaceOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator);

    void SaveDownData(CDPoint point) override;
    void SaveMoveData(CDPoint point) override;
};
